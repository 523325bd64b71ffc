// SPDX-License-Identifier: MIT
#include "FormFixture.h"
#include "engine/Colors.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

namespace quelta::apptest {
namespace {

// Checks what TForm1 sets up on construction and on the first ticks of its timers: the knowledge
// base load, start colours, which timers run, and the status panels filled by Timer3Timer. Most
// tests use FormFixture's form and call timer slots directly instead of waiting for them, with
// errors collecting the boxes shown. StartupCountTest checks the learned-phrase count for several
// Words.Dat contents. MissingKnowledgeBaseTest removes Words.Dat before the form is built, to
// check the error path of construction.
class StartupTest : public FormFixture {};

TEST_F(StartupTest, formCreate_loadsKnowledgeBaseAndSetsStartColours) {
    EXPECT_EQ(form->dialogue().state.UserColor, engine::startUserColor);
    EXPECT_EQ(form->dialogue().state.CpuColor, engine::startCpuColor);
    EXPECT_EQ(form->dialogue().RichEdit2.count(), 2);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Form1, form.get());
}

TEST_F(StartupTest, timersStartAsLaidOut) {
    // The fixture's form is destroyed first so only the fresh window exists. That window is built
    // with the same directory and scripted random source.
    form.reset();
    FormSetup setup;
    setup.workDir = dir;
    setup.random = &random;
    TForm1 fresh(std::move(setup));
    EXPECT_TRUE(fresh.Timer1->isActive());
    EXPECT_TRUE(fresh.Timer2->isActive());
    EXPECT_TRUE(fresh.Timer3->isActive());
    EXPECT_FALSE(fresh.Timer4->isActive());
    EXPECT_FALSE(fresh.Timer5->isActive());
    EXPECT_EQ(fresh.Timer2->interval(), 1000);
    // Four timers share shortTimerIntervalMs; only Timer2 ticks once a second.
    for (QTimer* shortTimer : {fresh.Timer1, fresh.Timer3, fresh.Timer4, fresh.Timer5})
        EXPECT_EQ(shortTimer->interval(), TForm1::shortTimerIntervalMs);
    // The closing animation's 80 ticks take about one to one and a half seconds.
    EXPECT_GE(80 * TForm1::shortTimerIntervalMs, 1000);
    // The bounds allow intervals from 13 to 18 ms: 80 × 13 = 1040 and 80 × 18 = 1440 fall inside,
    // while 12 gives 960 and 19 gives 1520.
    EXPECT_LE(80 * TForm1::shortTimerIntervalMs, 1500);
}

TEST_F(StartupTest, statusPanelsStartEmptyAndShowTheLoadAfterTheFirstTick) {
    EXPECT_EQ(statusText(0), QString());
    EXPECT_EQ(statusText(1), QString());
    // Timer3 is started only so the tick can be seen to stop it; the slot is then called directly.
    form->Timer3->start();
    form->Timer3Timer();
    EXPECT_EQ(statusText(0), QStringLiteral("Загрузка окончена"));
    EXPECT_EQ(statusText(1), QStringLiteral("Загружено фраз выученных программой: 1"));
    EXPECT_FALSE(form->Edit1->isReadOnly());
    EXPECT_FALSE(form->Timer3->isActive());
}

// A screen reader asks the panel's accessible interface: its name says what the panel is, its
// description what it shows now.
TEST_F(StartupTest, statusPanelsValues_reachAScreenReaderWithTheirNames) {
    // The panels are filled first so their descriptions have text to report.
    form->Timer3Timer();
    const std::pair<QString, QString> panels[] = {
        {QStringLiteral("Состояние загрузки"), QStringLiteral("Загрузка окончена")},
        {QStringLiteral("Выученные фразы"),
         QStringLiteral("Загружено фраз выученных программой: 1")}};
    for (int i = 0; i < 2; ++i) {
        QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(form->statusPanel(i));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->text(QAccessible::Name), panels[i].first);
        EXPECT_EQ(panel->text(QAccessible::Description), panels[i].second);
    }
}

TEST_F(StartupTest, startupLoad_enablesTheButtonUntilTheNextInputTick) {
    // The enabling done by the load lasts only until Timer1Timer next runs, which turns the button
    // off again here.
    form->Timer3Timer();
    EXPECT_TRUE(form->SpeedButton1->isEnabled());
    form->Timer1Timer();
    EXPECT_FALSE(form->SpeedButton1->isEnabled());
}

// lines become the content of Words.Dat; shown is the count text the second panel must end with.
struct LearnedCountCase {
    const char* name;
    QStringList lines;
    const char* shown;
};

void PrintTo(const LearnedCountCase& c, std::ostream* out) {
    *out << c.name;
}

class StartupCountTest : public FormFixture,
                         public testing::WithParamInterface<LearnedCountCase> {};

// The count is the number of lines minus one header line. An empty file shows -1, a header alone
// 0, and a header with three records 3.
TEST_P(StartupCountTest, learnedCountIsLinesMinusHeader) {
    writeBaseFile("Words.Dat", GetParam().lines);
    form->Timer3Timer();
    EXPECT_EQ(statusText(1), QStringLiteral("Загружено фраз выученных программой: ") +
                                 QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    KnowledgeBases, StartupCountTest,
    testing::Values(LearnedCountCase{"empty", {}, "-1"},
                    LearnedCountCase{"headerOnly", {"База"}, "0"},
                    LearnedCountCase{"threeRecords", {"База", "А^б;", "В^г;", "Д^е;"}, "3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, failedStartupLoad_isReportedOnceAndLeavesTheInputLocked) {
    removeBaseFile("Words.Dat");
    // Timer3 is started so the failing tick can be seen to stop it rather than retry.
    form->Timer3->start();
    form->Timer3Timer();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].title, QStringLiteral("Quelta"));
    EXPECT_EQ(errors[0].text, QStringLiteral("Cannot open file Base/Words.Dat."));
    EXPECT_EQ(statusText(0), QStringLiteral("Идёт загрузка подождите..."));
    EXPECT_EQ(statusText(1), QString());
    EXPECT_TRUE(form->Edit1->isReadOnly());
    EXPECT_FALSE(form->SpeedButton1->isEnabled());
    // Not tried again on every tick.
    EXPECT_FALSE(form->Timer3->isActive());
}

class MissingKnowledgeBaseTest : public FormFixture {
protected:
    MissingKnowledgeBaseTest() {
        // With creation deferred, Words.Dat can be removed before the form is built by createForm
        // in the test.
        createInSetUp = false;
        removeBaseFile("Words.Dat");
    }
};

TEST_F(MissingKnowledgeBaseTest, formCreate_reportsTheFileAndLeavesColoursUnset) {
    createForm();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].title, QStringLiteral("Quelta"));
    EXPECT_EQ(errors[0].text, QStringLiteral("Cannot open file Base/Words.dat."));
    // Both colours stay 0, which is outside the 1 to 6 index range.
    EXPECT_EQ(form->dialogue().state.UserColor, 0);
    EXPECT_EQ(form->dialogue().state.CpuColor, 0);

    // Lines then take the view's initial text colour until a colour is chosen.
    writeBaseFile("Words.Dat", {"База знаний", "ПРИВЕТ^Здравствуй!;"});
    // Words.Dat is written after construction so the exchange can run. Both lines come out black,
    // the view's initial colour, because index 0 chooses no colour.
    say(QStringLiteral("привет"), {1, 0});
    const auto lines = viewLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].color, QColor(Qt::black));
    EXPECT_EQ(lines[1].color, QColor(Qt::black));
}

TEST_F(MissingKnowledgeBaseTest, errorBox_isAMessageBoxTitledWithTheProgram) {
    std::vector<ShownError> boxes;
    // Reads and closes every message box that opens while the window is being built.
    QTimer closer;
    // A zero-interval timer fires whenever an event loop runs, including the modal box's own loop
    // inside the constructor. It can therefore read and accept that box; without it construction
    // would wait on the box.
    QObject::connect(&closer, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes.push_back({box->windowTitle(), box->text()});
            box->accept();
        }
    });
    closer.start(0);
    FormSetup setup;
    setup.workDir = dir;
    setup.random = &random;
    TForm1 window(std::move(setup));
    closer.stop();
    // Timer3 is stopped so the start-up tick cannot open another box once the window exists.
    window.Timer3->stop();
    // One box: the start-up load does not tick while the box of FormCreate is open.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Quelta"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Cannot open file Base/Words.dat."));
}

} // namespace
} // namespace quelta::apptest
