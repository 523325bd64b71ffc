// SPDX-License-Identifier: MIT
#include "LogClock.h"
#include "TextEdge.h"
#include "Unit1.h"
#include "ViewColors.h"
#include "engine/Colors.h"
#include "store/BaseFiles.h"
#include "store/PhraseFile.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

using quelta::engine::blackIndex;
using quelta::engine::blueIndex;
using quelta::engine::redIndex;
using quelta::engine::silverIndex;
using quelta::engine::startCpuColor;
using quelta::engine::startUserColor;
using quelta::engine::whiteIndex;
using quelta::engine::yellowIndex;

namespace {

constexpr int closingAnimationTicks = 80;

} // namespace

void TForm1::FormCreate() {
    guarded([this] {
        // Not a slip: creation loads the knowledge base under the lower-case spelling, so a
        // failure here names "Words.dat", while the start-up load names "Words.Dat".
        dialogue_.loadKnowledgeBase(
            quelta::store::phraseFilePath(quelta::store::knowledgeBaseLowerCaseSpelling));
        dialogue_.state.UserColor = startUserColor;
        dialogue_.state.CpuColor = startCpuColor;
    });
}

void TForm1::SpeedButton1Click() {
    guarded([this] {
        const quelta::engine::ExchangeOutcome outcome =
            dialogue_.exchange(quelta::edge::toCp1251(Edit1->text()));
        syncView();
        if (outcome.shown)
            Edit1->clear();
        if (outcome.startFarewell && !Timer4->isActive())
            Timer4->start();
    });
}

void TForm1::N2Click() {
    guarded([this] {
        dialogue_.newDialog();
        syncView();
        Edit1->clear();
    });
}

// Insert: says the phrase exactly as a click of the Say button does.
void TForm1::N3Click() {
    SpeedButton1Click();
}

void TForm1::N4Click() {
    guarded([this] {
        const QLocale locale = QLocale::system();
        const QString date = quelta::edge::logDateText(locale, QDate::currentDate());
        const QString time = quelta::edge::logTimeText(locale, QTime::currentTime());
        dialogue_.appendLogBlock(quelta::edge::toCp1251(date), quelta::edge::toCp1251(time));
        close();
    });
}

void TForm1::Window1Click() {
    chooseBackground(Window1);
}
void TForm1::N8Click() {
    chooseBackground(N8);
}
void TForm1::N9Click() {
    chooseBackground(N9);
}

void TForm1::Window2Click() {
    chooseUserColor(Window2, silverIndex);
}
void TForm1::Black1Click() {
    chooseUserColor(Black1, blackIndex);
}
void TForm1::White1Click() {
    chooseUserColor(White1, whiteIndex);
}
void TForm1::Yellow1Click() {
    chooseUserColor(Yellow1, yellowIndex);
}
void TForm1::Red1Click() {
    chooseUserColor(Red1, redIndex);
}
void TForm1::Blue1Click() {
    chooseUserColor(Blue1, blueIndex);
}

void TForm1::Window3Click() {
    chooseCpuColor(Window3, silverIndex);
}
void TForm1::N10Click() {
    chooseCpuColor(N10, blackIndex);
}
void TForm1::N11Click() {
    chooseCpuColor(N11, whiteIndex);
}
void TForm1::N12Click() {
    chooseCpuColor(N12, yellowIndex);
}
void TForm1::N13Click() {
    chooseCpuColor(N13, redIndex);
}
void TForm1::N14Click() {
    chooseCpuColor(N14, blueIndex);
}

void TForm1::Timer1Timer() {
    const bool hasText = !Edit1->text().isEmpty();
    if (SpeedButton1->isEnabled() != hasText)
        SpeedButton1->setEnabled(hasText);
    if (N3->isEnabled() != hasText)
        N3->setEnabled(hasText);
    // People reach the menus by keyboard too: an open menu, the menu bar entered with Alt or a
    // message box keeps the keys.
    if (!keyboardIsElsewhere() && !Edit1->hasFocus())
        Edit1->setFocus(Qt::OtherFocusReason);
}

void TForm1::Timer2Timer() {
    guarded([this] {
        if (dialogue_.idleTick())
            syncView();
    });
}

void TForm1::Timer3Timer() {
    // One tick only. Switched off first, so that a failed load is reported once rather than
    // tried again, and reported again, on every tick.
    Timer3->stop();
    guarded([this] {
        showStatus(0, QStringLiteral("Идёт загрузка подождите..."));
        Edit1->setReadOnly(true);
        SpeedButton1->setEnabled(false);
        showLearnedCount();
        Edit1->setReadOnly(false);
        SpeedButton1->setEnabled(true);
        showStatus(0, QStringLiteral("Загрузка окончена"));
    });
}

void TForm1::showLearnedCount() {
    const int learned = dialogue_.loadKnowledgeBase(
        quelta::store::phraseFilePath(quelta::store::knowledgeBaseFile));
    showStatus(1,
               QStringLiteral("Загружено фраз выученных программой: ") + QString::number(learned));
}

void TForm1::Timer4Timer() {
    ++Tag;
    if (Tag >= closingAnimationTicks) {
        // Switched off before the exit click: an exit that fails is reported once, and the
        // window stays open without trying again on every tick.
        Timer4->stop();
        N4->trigger();
    }
    // Up 2 and left 3, 10 narrower and 8 lower, in one request: four separate ones leave the
    // window manager behind, smearing the client area. The size stops at the window's minimum.
    setGeometry(geometry().adjusted(-3, -2, -3 - 10, -2 - 8));
}

void TForm1::Timer5Timer() {
    if (Window1->isChecked())
        setBackground(silverIndex);
    if (N8->isChecked())
        setBackground(blackIndex);
    if (N9->isChecked())
        setBackground(whiteIndex);
    Timer5->stop();
}
