// SPDX-License-Identifier: MIT
#pragma once

#include "engine/Dialogue.h"
#include "engine/Random.h"

#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

class MenuStyle;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTextEdit;
class QTimer;
class QToolButton;

// Shows a failure to the user: the box's title and its text.
using ErrorBox = std::function<void(const QString& title, const QString& text)>;

// What the window is built with; the defaults are the program's own.
struct FormSetup {
    std::filesystem::path workDir;            // folder holding "Base"; empty: the working directory
    quelta::engine::Random* random = nullptr; // null: the generator seeded from the clock
    ErrorBox errorBox;                        // empty: a modal message box
};

// The program's one window: the conversation view, the input line, the Say button, the menus,
// the status bar and the timers. Every handler hands its work to the dialogue engine and
// shows any failure in an error box; no exception leaves a handler.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window from its layout, runs FormCreate and starts the timers that run from
    // the start. The window is shown by the caller.
    explicit TForm1(FormSetup setup = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // The program's title, the title of every error box.
    static const QString applicationTitle;
    // The "1 ms" timers tick as often as this, about 64 times a second.
    static constexpr int shortTimerIntervalMs = 16;
    static constexpr int idleTimerIntervalMs = 1000;

    // Status bar panel 0 (loading state) or 1 (learned phrases).
    QLabel* statusPanel(int index) const;
    // Loads the knowledge base again and shows how many phrases it holds in status bar panel 1,
    // as at start and after a change made from the conversation's menu.
    void showLearnedCount();

    // Controls.
    QFrame* TabControl1 = nullptr;
    QTextEdit* RichEdit1 = nullptr; // the conversation view
    QFrame* TabControl2 = nullptr;
    QLineEdit* Edit1 = nullptr; // the input line
    QToolButton* SpeedButton1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // Main menu.
    QMenuBar* MainMenu1 = nullptr;
    QMenu* N1 = nullptr; // "Система"
    QAction* N2 = nullptr;
    QAction* N3 = nullptr;
    QAction* N4 = nullptr;
    QMenu* N5 = nullptr; // "Настройки"
    QMenu* N6 = nullptr; // "Цвет фона"
    QAction* Window1 = nullptr;
    QAction* N8 = nullptr;
    QAction* N9 = nullptr;
    QMenu* N7 = nullptr; // "Цвет шрифта"
    QMenu* User1 = nullptr;
    QAction* Window2 = nullptr;
    QAction* Black1 = nullptr;
    QAction* White1 = nullptr;
    QAction* Yellow1 = nullptr;
    QAction* Red1 = nullptr;
    QAction* Blue1 = nullptr;
    QMenu* Cpu1 = nullptr;
    QAction* Window3 = nullptr;
    QAction* N10 = nullptr;
    QAction* N11 = nullptr;
    QAction* N12 = nullptr;
    QAction* N13 = nullptr;
    QAction* N14 = nullptr;

    QTimer* Timer1 = nullptr; // Say button and Insert follow the input line; focus
    QTimer* Timer2 = nullptr; // idle remarks
    QTimer* Timer3 = nullptr; // start-up load
    QTimer* Timer4 = nullptr; // closing animation
    QTimer* Timer5 = nullptr; // applies the background colour

    // The closing animation's tick count; never reset.
    std::int32_t Tag = 0;

    // Conversation state and every line list.
    quelta::engine::Dialogue& dialogue() { return dialogue_; }

public slots:
    void FormCreate();
    void SpeedButton1Click();
    void N2Click();
    void N3Click();
    void N4Click();

    void Window1Click();
    void N8Click();
    void N9Click();

    void Window2Click();
    void Black1Click();
    void White1Click();
    void Yellow1Click();
    void Red1Click();
    void Blue1Click();

    void Window3Click();
    void N10Click();
    void N11Click();
    void N12Click();
    void N13Click();
    void N14Click();

    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void Timer5Timer();

public:
    // Wakes Timer1 on any event of the program but its own tick.
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void nameForScreenReaders();
    void buildMenu();
    QMenu* subMenu(QWidget* parent, const char* objectName, const QString& caption);
    QAction* menuItem(QMenu* menu, const char* objectName, const QString& caption,
                      void (TForm1::*click)());
    void buildTimers();

    // Runs one handler's work; a failure stops it and is shown in the error box.
    void guarded(const std::function<void()>& work) noexcept;
    void reportError(const QString& message) noexcept;

    // Brings the visible view in line with the engine's conversation view.
    void syncView();
    // Shows `text` in status bar panel `index`, and tells it to screen readers as well.
    void showStatus(int index, const QString& text);

    void chooseBackground(QAction* item);
    void chooseUserColor(QAction* item, int colorIndex);
    void chooseCpuColor(QAction* item, int colorIndex);
    void setBackground(int colorIndex);
    // Whether the keyboard belongs to an open menu, the menu bar or a dialog box just now.
    bool keyboardIsElsewhere() const;

    std::unique_ptr<quelta::engine::Random> ownRandom_;
    std::unique_ptr<MenuStyle> menuStyle_;
    quelta::engine::Dialogue dialogue_;
    ErrorBox errorBox_;
    QLabel* statusPanels_[2] = {nullptr, nullptr};
    int shownLines_ = 0;
    bool centred_ = false;
    // Centred before the window manager framed the window: centred again once it has.
    bool frameCentrePending_ = false;
    void centreFrame();
    QMargins frameMargins() const;
};

// The single instance of the window.
extern TForm1* Form1;
