// SPDX-License-Identifier: MIT
#include "FormFixture.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>

namespace quelta::apptest {
namespace {

// Checks the main window's caption, sizes, widget places, accessible names, text view settings,
// font and menus against fixed expected values, each test on a fresh form from FormFixture. Tests
// that read geometry or scrolling call showActive first, so layout and event handling have run.
// LayoutTest adds placeInClientArea, which gives a widget's rectangle relative to the client area
// below the menu bar. MenuTest is parameterised by MenuCase: a pointer to the TForm1 member
// holding a QMenu, and the captions that menu must list in order, with separators written as "-".
class LayoutTest : public FormFixture {
protected:
    // Position and size within the area below the menu bar.
    QRect placeInClientArea(const QWidget* widget) const {
        // mapTo gives the widget's top-left in form coordinates, which still include the menu bar.
        // Subtracting MainMenu1's height puts y 0 at the top of the client area: a widget at form
        // y 20 under a 20-pixel menu gives y 0. The size is kept as it is.
        return QRect(widget->mapTo(form.get(), QPoint(0, 0)) - QPoint(0, form->MainMenu1->height()),
                     widget->size());
    }
};

TEST_F(LayoutTest, windowHasItsCaptionAndTheClientAreaBelowTheMenu) {
    showActive();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Разработчик: Ундрович Квелта. v1.25"));
    EXPECT_EQ(form->width(), 561);
    // The client height is found by subtracting whatever height the menu bar took, so 361 holds
    // whatever the menu's height is.
    EXPECT_EQ(form->height() - form->MainMenu1->height(), 361);
}

TEST_F(LayoutTest, controlsSitWhereTheLayoutPutsThem) {
    showActive();
    // The three bands stack down the client area. TabControl1 covers rows 0 to 312. TabControl2
    // starts at 312, one row over it, and ends at 342. The status bar runs from 342 to 361, the
    // client height.
    const std::vector<std::pair<QWidget*, QRect>> places = {
        {form->TabControl1, QRect(0, 0, 561, 313)},
        {form->TabControl2, QRect(0, 312, 561, 30)},
        {form->StatusBar1, QRect(0, 342, 561, 19)},
    };
    for (const auto& [widget, place] : places)
        EXPECT_EQ(placeInClientArea(widget), place) << widget->objectName().toStdString();
    // These are parent-relative geometries; the parentWidget checks below tie them to the tab
    // controls. Edit1 ends at 3 + 462 = 465, leaving a 4-pixel gap before the button at 469, which
    // ends at 558.
    EXPECT_EQ(form->RichEdit1->geometry(), QRect(3, 5, 554, 304));
    EXPECT_EQ(form->Edit1->geometry(), QRect(3, 5, 462, 21));
    EXPECT_EQ(form->SpeedButton1->geometry(), QRect(469, 5, 89, 22));
    EXPECT_EQ(form->RichEdit1->parentWidget(), form->TabControl1);
    EXPECT_EQ(form->Edit1->parentWidget(), form->TabControl2);
    EXPECT_EQ(form->SpeedButton1->parentWidget(), form->TabControl2);
    // Only the first panel has a fixed width. The second is checked only to be wider than 300.
    EXPECT_EQ(form->statusPanel(0)->width(), 150);
    EXPECT_GT(form->statusPanel(1)->width(), 300);
}

// No showActive here, because accessible names hold without the window being shown.
TEST_F(LayoutTest, controlsAScreenReaderReaches_haveRussianNames) {
    const std::vector<std::pair<QWidget*, QString>> names = {
        {form->RichEdit1, QStringLiteral("Диалог")},
        {form->Edit1, QStringLiteral("Ваша фраза")},
        {form->SpeedButton1, QStringLiteral("Сказать")},
        {form->statusPanel(0), QStringLiteral("Состояние загрузки")},
        {form->statusPanel(1), QStringLiteral("Выученные фразы")},
    };
    for (const auto& [widget, name] : names)
        EXPECT_EQ(widget->accessibleName(), name) << widget->objectName().toStdString();
    EXPECT_EQ(form->RichEdit1->accessibleDescription(),
              QStringLiteral("Ваши фразы и ответы программы, по одной строке на фразу"));
}

TEST_F(LayoutTest, longStatusText_isCutInsteadOfWideningTheWindow) {
    showActive();
    // Both texts are far wider than their panels. The window must stay 561 wide, the first panel
    // 150, and the second below 561 - 150 = 411.
    form->statusPanel(1)->setText(QString(300, QChar(u'ж')));
    form->statusPanel(0)->setText(QString(100, QChar(u'ж')));
    // processEvents lets the label's new size hint pass through the layout before widths are read.
    QApplication::processEvents();
    EXPECT_EQ(form->width(), 561);
    EXPECT_EQ(form->statusPanel(0)->width(), 150);
    EXPECT_LT(form->statusPanel(1)->width(), 561 - 150);
}

TEST_F(LayoutTest, resizingMovesOnlyTheStatusBar) {
    showActive();
    // After the resize to 700x500 both tab controls keep their rectangles. The status bar
    // stretches to 700 and sits at the bottom: with menu height m, its top is 500 - m - 19.
    form->resize(700, 500);
    EXPECT_EQ(placeInClientArea(form->TabControl1), QRect(0, 0, 561, 313));
    EXPECT_EQ(placeInClientArea(form->TabControl2), QRect(0, 312, 561, 30));
    EXPECT_EQ(placeInClientArea(form->StatusBar1),
              QRect(0, 500 - form->MainMenu1->height() - 19, 700, 19));
}

TEST_F(LayoutTest, windowOpensCentredOnTheDesktop) {
    showActive();
    const QRect desktop = form->screen()->availableGeometry();
    const QRect frame = form->frameGeometry();
    // A tolerance of one pixel is allowed because halving an odd width or height can put one
    // centre a pixel off the other.
    EXPECT_LE(std::abs(frame.center().x() - desktop.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - desktop.center().y()), 1);
}

TEST_F(LayoutTest, viewIsReadOnlyUnwrappedWithBothScrollBars) {
    EXPECT_TRUE(form->RichEdit1->isReadOnly());
    EXPECT_EQ(form->RichEdit1->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_EQ(form->RichEdit1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(form->RichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(LayoutTest, longLineStaysOneLine) {
    showActive();
    // The first block must lay out as a single line, and the horizontal bar must get a range.
    // Together these show the long text runs past the viewport rather than wrapping.
    say(QString(200, QChar(u'ж')), {1, 0});
    EXPECT_EQ(form->RichEdit1->document()->blockCount(), 2);
    EXPECT_EQ(form->RichEdit1->document()->firstBlock().layout()->lineCount(), 1);
    EXPECT_GT(form->RichEdit1->horizontalScrollBar()->maximum(), 0);
}

TEST_F(LayoutTest, viewFollowsTheConversationDown) {
    showActive();
    // Fifteen exchanges are enough to give the vertical bar a range. Its value then equal to the
    // maximum shows the view was scrolled to the end.
    for (int i = 0; i < 15; ++i)
        say(QStringLiteral("фраза номер %1").arg(i), {1, 0});
    QApplication::processEvents();
    const QScrollBar* scroll = form->RichEdit1->verticalScrollBar();
    EXPECT_GT(scroll->maximum(), 0);
    EXPECT_EQ(scroll->value(), scroll->maximum());
}

TEST_F(LayoutTest, inputLineAndButtonAreSetUp) {
    EXPECT_EQ(form->Edit1->maxLength(), 255);
    EXPECT_EQ(form->SpeedButton1->text(), QStringLiteral("Сказать"));
    EXPECT_TRUE(form->SpeedButton1->autoRaise());
    EXPECT_EQ(form->SpeedButton1->focusPolicy(), Qt::NoFocus);
}

TEST_F(LayoutTest, fontIsAnElevenPixelSansSerifWithCyrillic) {
    // QFontInfo reports the face actually resolved. If Liberation Sans is missing and another face
    // is substituted, the family check fails. inFontUcs4 confirms the face covers Cyrillic.
    const QFontInfo face(form->font());
    EXPECT_EQ(face.pixelSize(), 11);
    EXPECT_EQ(face.family(), QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(QFontMetrics(form->font()).inFontUcs4(U'Ж'));
}

// name labels the generated test. menu is dereferenced on the fixture's form to reach the menu.
// captions are the expected item texts in order.
struct MenuCase {
    const char* name;
    QMenu* TForm1::*menu;
    QStringList captions;
};

// gtest prints only the case name for a failing parameter instead of the raw bytes of the struct.
void PrintTo(const MenuCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuTest : public FormFixture, public testing::WithParamInterface<MenuCase> {};

TEST_P(MenuTest, menuHoldsItsItemsInOrder) {
    QStringList captions;
    // form.get()->*menu reads the named QMenu member of the live form, so one test body serves
    // every menu.
    for (const QAction* item : (form.get()->*GetParam().menu)->actions())
        captions.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(captions, GetParam().captions);
}

// The name generator uses each case's name, so test names end in /N1, /User1 and so on.
INSTANTIATE_TEST_SUITE_P(
    MainMenu, MenuTest,
    testing::Values(MenuCase{"N1", &TForm1::N1, {"Новый диалог", "-", "Выход"}},
                    MenuCase{"N5", &TForm1::N5, {"Цвет фона", "Цвет шрифта"}},
                    MenuCase{"N6", &TForm1::N6, {"Window", "Чёрный", "Белый"}},
                    MenuCase{"N7", &TForm1::N7, {"User", "Cpu"}},
                    MenuCase{"User1",
                             &TForm1::User1,
                             {"Window", "Чёрный", "Белый", "Жёлтый", "Красный", "Синий"}},
                    MenuCase{"Cpu1",
                             &TForm1::Cpu1,
                             {"Window", "Чёрный", "Белый", "Жёлтый", "Красный", "Синий"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, menuBarHoldsSystemAndSettings) {
    const QList<QAction*> top = form->MainMenu1->actions();
    // ASSERT stops the test before top[0] and top[1] are indexed if the bar holds any other count.
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0], form->N1->menuAction());
    EXPECT_EQ(top[0]->text(), QStringLiteral("Система"));
    EXPECT_EQ(top[1], form->N5->menuAction());
    EXPECT_EQ(top[1]->text(), QStringLiteral("Настройки"));
}

} // namespace
} // namespace quelta::apptest
