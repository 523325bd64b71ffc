// SPDX-License-Identifier: MIT
#pragma once

#include <QProxyStyle>

// The menus' look: the menu bar can be entered with Alt alone, as people who reach menus by
// keyboard expect, and a separator line is drawn bare, without the text or shortcut of its
// item (the Insert item of "Система" is such a line).
class MenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};
