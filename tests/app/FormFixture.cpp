// SPDX-License-Identifier: MIT
#include "FormFixture.h"

#include "app/TextEdge.h"
#include "store/BaseFiles.h"
#include "store/Cp1251.h"
#include "store/PhraseFile.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace quelta::apptest {

using quelta::store::utf8ToCp1251;

// The Base is written in the constructor, before SetUp builds the window, so the window loads
// these files. Words.Dat holds one record, which is why the loaded-phrase count reads 1.
FormFixture::FormFixture() {
    writeBaseFile(store::knowledgeBaseFile, {"База знаний", "ПРИВЕТ^Здравствуй!;"});
    writeBaseFile(store::questionListFile, {"Почему?"});
    writeBaseFile(store::otherListFile, {"Понятно."});
    writeBaseFile(store::repeatAnswersFile, {"Ты повторяешься."});
    writeBaseFile(store::insultAnswersFile, {"Не груби."});
    writeBaseFile(store::longPhraseAnswersFile, {"Длинно."});
    writeBaseFile(store::idleRemarksFile, {"Ты здесь?"});
    writeBaseFile(store::dialogueLogFile, {"Журнал диалогов"});
}

// Resetting here destroys the window while random, errors and the working folder it uses still
// exist.
FormFixture::~FormFixture() {
    form.reset();
}

// A derived fixture can clear createInSetUp to change the Base first and then call createForm
// itself.
void FormFixture::SetUp() {
    if (createInSetUp)
        createForm();
}

void FormFixture::createForm() {
    FormSetup setup;
    setup.workDir = dir;
    setup.random = &random;
    // Error boxes are recorded instead of shown, so a failing handler never blocks the test, and
    // each test can check exactly what was reported.
    setup.errorBox = [this](const QString& title, const QString& text) {
        errors.push_back({title, text});
    };
    form = std::make_unique<TForm1>(std::move(setup));
    // The timers are stopped right after the window is built, so no tick runs unless a test calls
    // it.
    stopTimers();
}

void FormFixture::stopTimers() {
    for (QTimer* timer : {form->Timer1, form->Timer2, form->Timer3, form->Timer4, form->Timer5})
        timer->stop();
}

void FormFixture::writeBaseFile(std::string_view name, const QStringList& lines) const {
    std::vector<std::string> cp1251Lines;
    // Each UTF-8 line is converted to Windows-1251 before writing, as the phrase files are kept in
    // that code page.
    for (const QString& line : lines)
        cp1251Lines.push_back(utf8ToCp1251(line.toStdString()));
    base.writePlain(name, cp1251Lines);
}

void FormFixture::removeBaseFile(std::string_view name) const {
    base.remove(name);
}

QStringList FormFixture::readBaseFile(std::string_view name) const {
    QStringList lines;
    for (const std::string& line : base.read(name))
        lines.append(edge::fromCp1251(line));
    return lines;
}

void FormFixture::pressKeys(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An emoji is two UTF-16 units. Sending the high surrogate with its partner as one key
        // event delivers it as one character, and i += width - 1 with the loop's ++i skips the
        // partner.
        const qsizetype width = text.at(i).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, width),
                            Qt::NoModifier);
        i += width - 1;
    }
}

void FormFixture::type(const QString& text) {
    pressKeys(form->Edit1, text);
    // The button and Insert follow the text only on a tick, so the tick is run at once after
    // typing.
    form->Timer1Timer();
}

void FormFixture::say(const QString& text, const std::vector<int>& draws) {
    type(text);
    // The draws are scripted after typing so that only the exchange can consume them; any left
    // over fail the test.
    random.script(draws);
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    EXPECT_TRUE(random.allDrawn()) << "not every scripted draw was used";
}

void FormFixture::showActive() {
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The timers are stopped again once the window is shown and active, so no tick runs unless a
    // test calls it.
    stopTimers();
}

std::vector<ViewLine> FormFixture::viewLines() const {
    std::vector<ViewLine> lines;
    const QTextDocument* document = form->RichEdit1->document();
    // An empty document still has one block, so without this check an empty view would yield one
    // blank line.
    if (document->isEmpty())
        return lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const auto fragment = block.begin();
        // An empty block has no fragment, so the colour is taken from the block's own format
        // instead.
        const QTextCharFormat format =
            fragment.atEnd() ? block.charFormat() : fragment.fragment().charFormat();
        lines.push_back({block.text(), format.foreground().color()});
    }
    return lines;
}

QString FormFixture::statusText(int panel) const {
    return form->statusPanel(panel)->text();
}

} // namespace quelta::apptest
