// SPDX-License-Identifier: MIT
#include "MenuStyle.h"

#include <QStyleOptionMenuItem>

namespace {

// True only for a menu item option whose item type is Separator; an option of any other class
// fails the cast, gives null, and so gives false.
bool isSeparator(const QStyleOption* option) {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    return item && item->menuItemType == QStyleOptionMenuItem::Separator;
}

// Precondition: `option` is a menu item option, as both callers check isSeparator first, because
// the cast result is dereferenced unchecked. The copy keeps everything but the text, so the base
// style sees a plain line.
QStyleOptionMenuItem bareSeparator(const QStyleOption* option) {
    QStyleOptionMenuItem bare = *qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    bare.text.clear();
    return bare;
}

} // namespace

int MenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    // Returning 1 lets a lone Alt press enter the menu bar whatever the base style would answer;
    // every other hint is left to it.
    if (hint == SH_MenuBar_AltKeyNavigation)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void MenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    if (element == CE_MenuItem && isSeparator(option)) {
        const QStyleOptionMenuItem bare = bareSeparator(option);
        QProxyStyle::drawControl(element, &bare, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const {
    // Sizing uses the same bare copy as drawing, so the separator's height fits the line drawn
    // rather than the room its text or shortcut would take.
    if (type == CT_MenuItem && isSeparator(option)) {
        const QStyleOptionMenuItem bare = bareSeparator(option);
        return QProxyStyle::sizeFromContents(type, &bare, size, widget);
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}
