// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include "ConversationMenu.h"
#include "InputLineRules.h"
#include "MenuStyle.h"
#include "TextEdge.h"
#include "ViewColors.h"
#include "engine/Colors.h"
#include "store/FileError.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <exception>
#include <new>

// Set by the constructor and cleared by the destructor only while it still points to that window,
// so an older window going does not clear a newer one.
TForm1* Form1 = nullptr;

const QString TForm1::applicationTitle = QStringLiteral("Quelta");

namespace {

// The layout is drawn for 96 dots per inch; the sizes below are its pixels.
constexpr int clientWidth = 561;
// The top panel spans rows 0–312 and the bottom one rows 312–341, overlapping by one: 312 + 30 =
// 342, and the 19-pixel status bar makes 361.
constexpr int clientHeight = 361; // below the menu bar, status bar included
constexpr int statusBarHeight = 19;
constexpr int statusPanel0Width = 150;

// The window's face: a sans-serif with Cyrillic glyphs, 11 pixels high (8 points at 96 dpi).
QFont windowFont() {
    QFont font;
    // The families are tried in order; the style hint picks some sans-serif when none of them is
    // installed.
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // A pixel size rather than a point size, so the face stays 11 pixels high at any screen
    // density.
    font.setPixelSize(11);
    return font;
}

// The panels are placed by absolute geometry with no layout, so they keep their place and size
// when the window is resized.
QFrame* framedPanel(QWidget* parent, const QRect& geometry) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(geometry);
    return panel;
}

// Only the Base role changes: the background of text views and line edits. The other roles keep
// the widget's current palette.
void setWidgetBackground(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, color);
    widget->setPalette(palette);
}

// A status bar panel that asks for `preferredWidth` (its text's width when 0) but yields down to
// nothing, cutting its text, so that a long status never holds the window wide.
class StatusPanel : public QLabel {
public:
    StatusPanel(int preferredWidth, QWidget* parent)
        : QLabel(parent), preferredWidth_(preferredWidth) {}

    QSize sizeHint() const override {
        QSize hint = QLabel::sizeHint();
        if (preferredWidth_ > 0)
            hint.setWidth(preferredWidth_);
        return hint;
    }
    // A minimum width of 0 lets the status bar squeeze the panel to nothing, while the height
    // stays the label's own.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

private:
    int preferredWidth_;
};

// A mark that shows only while set: unmarked items draw no empty check box.
void setMarked(QAction* item, bool marked) {
    // Checkable is switched with the mark, so an unmarked item loses its check box entirely; a
    // marked one becomes checkable before setChecked, which otherwise would have no effect.
    item->setCheckable(marked);
    item->setChecked(marked);
}

} // namespace

// Members are built in declaration order: ownRandom_, then menuStyle_, then dialogue_, then
// errorBox_. So ownRandom_ exists before dialogue_ is handed a reference to it. It is made only
// when no generator is passed in.
TForm1::TForm1(FormSetup setup, QWidget* parent)
    : QMainWindow(parent),
      ownRandom_(setup.random ? nullptr : std::make_unique<quelta::engine::ClockSeededRandom>()),
      dialogue_(setup.workDir, setup.random ? *setup.random : *ownRandom_),
      errorBox_(std::move(setup.errorBox)) {
    Form1 = this;
    // Only when the setup gave no box; a given box is used as it is.
    if (!errorBox_) {
        errorBox_ = [this](const QString& title, const QString& text) {
            // Over the window once it is shown; centred on the desktop before that.
            QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok,
                            isVisible() ? this : nullptr);
            box.setObjectName(QStringLiteral("ErrorBox"));
            box.exec();
        };
    }
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Разработчик: Ундрович Квелта. v1.25"));
    setFont(windowFont());

    // The controls come first, so RichEdit1, Edit1 and the status panels exist before the
    // conversation menu and FormCreate are run. The menu's work is run through guarded, so its
    // failures reach the same error box.
    buildControls();
    new ConversationMenu(*this, [this](const std::function<void()>& work) { guarded(work); });
    buildMenu();
    // The menu is built by now, so its hint height is known. The client area under the menu bar
    // gets exactly clientHeight pixels.
    resize(clientWidth, MainMenu1->sizeHint().height() + clientHeight);
    buildTimers();
    FormCreate();
    // Their ticks come once the event loop runs, not while an error box of FormCreate is open.
    QApplication::instance()->installEventFilter(this);
    // Timer1 to Timer3 run from the start; Timer4 and Timer5 are built stopped, and
    // chooseBackground starts Timer5.
    Timer1->start();
    Timer2->start();
    Timer3->start();
}

TForm1::~TForm1() {
    // The filter goes first, so events sent while the window is torn down no longer reach
    // eventFilter, which touches Timer1.
    QApplication::instance()->removeEventFilter(this);
    // The menus go before the style that draws them.
    delete MainMenu1;
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::buildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

    // TabControl1 and TabControl2 overlap by one row (312), which is why the client height adds up
    // to 342 above the status bar.
    TabControl1 = framedPanel(client, QRect(0, 0, 561, 313));
    TabControl1->setObjectName(QStringLiteral("TabControl1"));

    RichEdit1 = new QTextEdit(TabControl1);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(3, 5, 554, 304);
    RichEdit1->setReadOnly(true);
    // Without wrapping and with both scroll bars always shown, each conversation line is one block
    // on one visual row; a line that is too long scrolls sideways.
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Plain text only; colours come per line from syncView, not from pasted markup.
    RichEdit1->setAcceptRichText(false);
    RichEdit1->document()->setDocumentMargin(1);
    setWidgetBackground(RichEdit1, quelta::edge::viewColor(quelta::engine::silverIndex));

    TabControl2 = framedPanel(client, QRect(0, 312, 561, 30));
    TabControl2->setObjectName(QStringLiteral("TabControl2"));

    Edit1 = new QLineEdit(TabControl2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(3, 5, 462, 21);
    applyInputLineRules(Edit1);
    Edit1->setFont(windowFont());
    QPalette editPalette = Edit1->palette();
    editPalette.setColor(QPalette::Base, quelta::edge::viewColor(quelta::engine::silverIndex));
    // The input line's text is fixed to black, whatever the palette's Text role; the view's text
    // colours are set per line in syncView.
    editPalette.setColor(QPalette::Text, Qt::black);
    Edit1->setPalette(editPalette);

    SpeedButton1 = new QToolButton(TabControl2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(469, 5, 89, 22);
    SpeedButton1->setText(QStringLiteral("Сказать"));
    SpeedButton1->setAutoRaise(true);
    // NoFocus, so clicking «Сказать» leaves the keyboard in the input line.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(statusBarHeight);
    for (int i = 0; i < 2; ++i) {
        // Panel 0 asks for 150 pixels and is capped there; panel 1 asks for its text's width and,
        // with stretch 1 below, takes whatever is left.
        statusPanels_[i] = new StatusPanel(i == 0 ? statusPanel0Width : 0, StatusBar1);
        statusPanels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusPanels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    statusPanels_[0]->setMaximumWidth(statusPanel0Width);
    StatusBar1->addWidget(statusPanels_[0]);
    StatusBar1->addWidget(statusPanels_[1], 1);
    setStatusBar(StatusBar1);
    nameForScreenReaders();
}

void TForm1::nameForScreenReaders() {
    RichEdit1->setAccessibleName(QStringLiteral("Диалог"));
    RichEdit1->setAccessibleDescription(
        QStringLiteral("Ваши фразы и ответы программы, по одной строке на фразу"));
    Edit1->setAccessibleName(QStringLiteral("Ваша фраза"));
    SpeedButton1->setAccessibleName(QStringLiteral("Сказать"));
    statusPanels_[0]->setAccessibleName(QStringLiteral("Состояние загрузки"));
    statusPanels_[1]->setAccessibleName(QStringLiteral("Выученные фразы"));
}

// Every menu shares menuStyle_, which must already exist, so this is called only from buildMenu
// after it is made. setStyle does not take ownership: the unique_ptr owns the style, which is why
// the destructor deletes the menu bar first.
QMenu* TForm1::subMenu(QWidget* parent, const char* objectName, const QString& caption) {
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(QString::fromLatin1(objectName));
    menu->setFont(windowFont());
    menu->setStyle(menuStyle_.get());
    return menu;
}

QAction* TForm1::menuItem(QMenu* menu, const char* objectName, const QString& caption,
                          void (TForm1::*click)()) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(objectName));
    // `click` is a member-function pointer, so one helper wires each item to its own TForm1
    // handler.
    connect(item, &QAction::triggered, this, click);
    return item;
}

void TForm1::buildMenu() {
    // Made here rather than in the initializer list, so nothing may call subMenu before buildMenu.
    menuStyle_ = std::make_unique<MenuStyle>();
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setStyle(menuStyle_.get());
    setMenuBar(MainMenu1);

    N1 = subMenu(MainMenu1, "N1", QStringLiteral("Система"));
    MainMenu1->addMenu(N1);
    N2 = menuItem(N1, "N2", QStringLiteral("Новый диалог"), &TForm1::N2Click);
    // Drawn as a separator line, so the mouse cannot choose it; it exists for its shortcut.
    N3 = N1->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    // WindowShortcut lets Insert fire wherever the focus is in this window, with the menu closed.
    N3->setShortcut(QKeySequence(Qt::Key_Insert));
    N3->setShortcutContext(Qt::WindowShortcut);
    connect(N3, &QAction::triggered, this, &TForm1::N3Click);
    N4 = menuItem(N1, "N4", QStringLiteral("Выход"), &TForm1::N4Click);

    N5 = subMenu(MainMenu1, "N5", QStringLiteral("Настройки"));
    MainMenu1->addMenu(N5);
    N6 = subMenu(N5, "N6", QStringLiteral("Цвет фона"));
    N5->addMenu(N6);
    Window1 = menuItem(N6, "Window1", QStringLiteral("Window"), &TForm1::Window1Click);
    N8 = menuItem(N6, "N8", QStringLiteral("Чёрный"), &TForm1::N8Click);
    N9 = menuItem(N6, "N9", QStringLiteral("Белый"), &TForm1::N9Click);
    // Window1 starts as the marked background; every font colour item starts unmarked.
    setMarked(Window1, true);

    N7 = subMenu(N5, "N7", QStringLiteral("Цвет шрифта"));
    N5->addMenu(N7);
    User1 = subMenu(N7, "User1", QStringLiteral("User"));
    N7->addMenu(User1);
    Window2 = menuItem(User1, "Window2", QStringLiteral("Window"), &TForm1::Window2Click);
    Black1 = menuItem(User1, "Black1", QStringLiteral("Чёрный"), &TForm1::Black1Click);
    White1 = menuItem(User1, "White1", QStringLiteral("Белый"), &TForm1::White1Click);
    Yellow1 = menuItem(User1, "Yellow1", QStringLiteral("Жёлтый"), &TForm1::Yellow1Click);
    Red1 = menuItem(User1, "Red1", QStringLiteral("Красный"), &TForm1::Red1Click);
    Blue1 = menuItem(User1, "Blue1", QStringLiteral("Синий"), &TForm1::Blue1Click);

    Cpu1 = subMenu(N7, "Cpu1", QStringLiteral("Cpu"));
    N7->addMenu(Cpu1);
    Window3 = menuItem(Cpu1, "Window3", QStringLiteral("Window"), &TForm1::Window3Click);
    N10 = menuItem(Cpu1, "N10", QStringLiteral("Чёрный"), &TForm1::N10Click);
    N11 = menuItem(Cpu1, "N11", QStringLiteral("Белый"), &TForm1::N11Click);
    N12 = menuItem(Cpu1, "N12", QStringLiteral("Жёлтый"), &TForm1::N12Click);
    N13 = menuItem(Cpu1, "N13", QStringLiteral("Красный"), &TForm1::N13Click);
    N14 = menuItem(Cpu1, "N14", QStringLiteral("Синий"), &TForm1::N14Click);
}

void TForm1::buildTimers() {
    // Each timer is a child of the window, so Qt deletes it with the window; none starts here.
    const auto timer = [this](const char* objectName, int intervalMs, void (TForm1::*tick)()) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(objectName));
        t->setInterval(intervalMs);
        connect(t, &QTimer::timeout, this, tick);
        return t;
    };
    Timer1 = timer("Timer1", shortTimerIntervalMs, &TForm1::Timer1Timer);
    // A tick of Timer1 only repeats the last one until something happens: it pauses after each
    // tick and any event of the program wakes it (see eventFilter), so the program sleeps
    // while nothing happens instead of waking 64 times a second.
    Timer1->setSingleShot(true);
    Timer2 = timer("Timer2", idleTimerIntervalMs, &TForm1::Timer2Timer);
    // PreciseTimer keeps the one-second idle tick at millisecond accuracy, where the default
    // coarse type may drift by up to 5%.
    Timer2->setTimerType(Qt::PreciseTimer);
    Timer3 = timer("Timer3", shortTimerIntervalMs, &TForm1::Timer3Timer);
    Timer4 = timer("Timer4", shortTimerIntervalMs, &TForm1::Timer4Timer);
    Timer5 = timer("Timer5", shortTimerIntervalMs, &TForm1::Timer5Timer);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application object, so it sees every event sent to any object. Events
    // to Timer1 itself are skipped, so its own tick never rearms it and it stays stopped while
    // nothing else happens. The event is passed on unchanged.
    if (watched != Timer1 && !Timer1->isActive())
        Timer1->start();
    return QMainWindow::eventFilter(watched, event);
}

QLabel* TForm1::statusPanel(int index) const {
    // `index` must be 0 or 1; the array has two entries and is not range-checked.
    return statusPanels_[index];
}

void TForm1::showStatus(int index, const QString& text) {
    statusPanels_[index]->setText(text);
    // A screen reader reads a panel by its name ("Выученные фразы"); the text itself, the value
    // it wants, follows as the description.
    statusPanels_[index]->setAccessibleDescription(text);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Centred on the first show only; later shows keep wherever the window was left.
    if (centred_)
        return;
    centred_ = true;
    centreFrame();
    // A window manager frames the window (a title bar above all) only after it is shown, so
    // the first centring takes the bare window for the frame and leaves the whole framed
    // window too high; once the frame is known, by the time the window is first activated,
    // it is centred again.
    frameCentrePending_ = frameMargins().isNull();
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && frameCentrePending_ && isActiveWindow()) {
        frameCentrePending_ = false;
        // Pending is cleared at the first activation either way; if the margins are still null
        // then, the first centring stands.
        if (!frameMargins().isNull())
            centreFrame();
    }
}

QMargins TForm1::frameMargins() const {
    // Before the native window exists there is no handle, and the margins are empty.
    const QWindow* window = windowHandle();
    return window ? window->frameMargins() : QMargins();
}

void TForm1::centreFrame() {
    const QScreen* desktop = screen();
    if (!desktop)
        return;
    // The frame as the window system knows it now: QWidget::frameGeometry can lag behind.
    const QRect frame = geometry().marginsAdded(frameMargins());
    const QPoint centre = desktop->availableGeometry().center();
    // move places the frame's top-left corner, hence the framed size. Example: available area
    // 0,0–1920×1040 has centre (959,519); a 561×400 frame moves to (679,319).
    move(centre.x() - frame.width() / 2, centre.y() - frame.height() / 2);
}

void TForm1::guarded(const std::function<void()>& work) noexcept {
    try {
        work();
    } catch (const quelta::store::FileError& error) {
        reportError(quelta::edge::fromCp1251(error.what()));
    } catch (const std::bad_alloc&) {
        reportError(QStringLiteral("Out of memory"));
    } catch (const std::exception& error) {
        reportError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        reportError(QStringLiteral("Unknown error"));
    }
}

void TForm1::reportError(const QString& message) noexcept {
    try {
        // The catch-all keeps the noexcept promise: anything the box itself throws is dropped.
        errorBox_(applicationTitle, quelta::edge::errorBoxText(message));
    } catch (...) {
        // Nothing is left to tell the user with.
    }
}

void TForm1::syncView() {
    const quelta::engine::ConversationView& view = dialogue_.RichEdit1;
    if (view.count() < shownLines_) {
        RichEdit1->clear();
        shownLines_ = 0;
    }
    if (view.count() == shownLines_)
        return;
    QTextCursor cursor(RichEdit1->document());
    cursor.movePosition(QTextCursor::End);
    for (int i = shownLines_; i < view.count(); ++i) {
        QTextCharFormat format;
        format.setForeground(quelta::edge::viewColor(view.colorOf(i)));
        if (i == 0)
            cursor.setBlockCharFormat(format);
        else
            cursor.insertBlock(QTextBlockFormat(), format);
        cursor.insertText(quelta::edge::fromCp1251(view.line(i)), format);
    }
    shownLines_ = view.count();
    QScrollBar* scroll = RichEdit1->verticalScrollBar();
    // After new lines the view scrolls to its bottom, so the latest line is in sight.
    scroll->setValue(scroll->maximum());
}

void TForm1::chooseBackground(QAction* item) {
    for (QAction* background : {Window1, N8, N9})
        setMarked(background, background == item);
    if (!Timer5->isActive())
        Timer5->start();
}

void TForm1::chooseUserColor(QAction* item, int colorIndex) {
    for (QAction* color : {Window2, Black1, White1, Yellow1, Red1, Blue1})
        setMarked(color, color == item);
    // Kept as one byte, so the index must lie in 0–255.
    dialogue_.state.UserColor = static_cast<std::uint8_t>(colorIndex);
}

void TForm1::chooseCpuColor(QAction* item, int colorIndex) {
    for (QAction* color : {Window3, N10, N11, N12, N13, N14})
        setMarked(color, color == item);
    dialogue_.state.CpuColor = static_cast<std::uint8_t>(colorIndex);
}

void TForm1::setBackground(int colorIndex) {
    const QColor color = quelta::edge::viewColor(colorIndex);
    // The view and the input line always get the same background.
    setWidgetBackground(RichEdit1, color);
    setWidgetBackground(Edit1, color);
}

bool TForm1::keyboardIsElsewhere() const {
    // True while a popup such as an open menu or a modal dialog is active, or while the menu bar
    // has a highlighted item or the focus.
    return QApplication::activePopupWidget() != nullptr ||
           QApplication::activeModalWidget() != nullptr || MainMenu1->activeAction() != nullptr ||
           MainMenu1->hasFocus();
}
