#include "FormFixture.h"

#include "app/TextEdge.h"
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

#include <fstream>
#include <unistd.h>

namespace quelta::apptest {

using quelta::store::loadPhraseFile;
using quelta::store::phraseFilePath;
using quelta::store::utf8ToCp1251;

namespace {

std::filesystem::path freshFolder() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("quelta-app-") + info->test_suite_name() + "-" + info->name() +
                       "-" + std::to_string(::getpid());
    for (char& c : name)
        if (c == '/')
            c = '_';
    const auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Base");
    return dir;
}

} // namespace

FormFixture::FormFixture() : dir(freshFolder()) {
    writeBaseFile("Words.Dat", {"База знаний", "ПРИВЕТ^Здравствуй!;"});
    writeBaseFile("W1.Dat", {"Почему?"});
    writeBaseFile("W2.Dat", {"Понятно."});
    writeBaseFile("Povtor.Dat", {"Ты повторяешься."});
    writeBaseFile("X.Dat", {"Не груби."});
    writeBaseFile("BigString.Dat", {"Длинно."});
    writeBaseFile("Pause.Dat", {"Ты здесь?"});
    writeBaseFile("Log.Quelta", {"Журнал диалогов"});
}

FormFixture::~FormFixture() {
    form.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

void FormFixture::SetUp() {
    if (createInSetUp)
        createForm();
}

void FormFixture::createForm() {
    FormSetup setup;
    setup.workDir = dir;
    setup.random = &random;
    setup.errorBox = [this](const QString& title, const QString& text) {
        errors.push_back({title, text});
    };
    form = std::make_unique<TForm1>(std::move(setup));
    stopTimers();
}

void FormFixture::stopTimers() {
    for (QTimer* timer : {form->Timer1, form->Timer2, form->Timer3, form->Timer4, form->Timer5})
        timer->stop();
}

void FormFixture::writeBaseFile(const std::string& name, const QStringList& lines) const {
    std::ofstream out(dir / "Base" / name, std::ios::binary | std::ios::trunc);
    for (const QString& line : lines)
        out << utf8ToCp1251(line.toStdString()) << "\r\n";
}

void FormFixture::removeBaseFile(const std::string& name) const {
    std::filesystem::remove(dir / "Base" / name);
}

QStringList FormFixture::readBaseFile(const std::string& name) const {
    QStringList lines;
    for (const std::string& line : loadPhraseFile(phraseFilePath(name), dir))
        lines.append(edge::fromCp1251(line));
    return lines;
}

void FormFixture::pressKeys(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype width = text.at(i).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, width),
                            Qt::NoModifier);
        i += width - 1;
    }
}

void FormFixture::type(const QString& text) {
    pressKeys(form->Edit1, text);
    form->Timer1Timer();
}

void FormFixture::say(const QString& text) {
    type(text);
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
}

void FormFixture::showActive() {
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    stopTimers();
}

std::vector<ViewLine> FormFixture::viewLines() const {
    std::vector<ViewLine> lines;
    const QTextDocument* document = form->RichEdit1->document();
    if (document->isEmpty())
        return lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const auto fragment = block.begin();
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
