// SPDX-License-Identifier: MIT
#include "FormFixture.h"
#include "app/Cp1251Validator.h"
#include "app/TextEdge.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

namespace quelta::apptest {
namespace {

class InputLineTest : public FormFixture {};

TEST_F(InputLineTest, typedCharactersOutsideTheCodePage_doNotEnter) {
    // Characters Windows-1251 lacks are rejected key by key: 中, 文 and 😀 vanish, while ё, €, the
    // dash and № are kept.
    pressKeys(form->Edit1, QStringLiteral("ёж€ — 中文😀№ok"));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("ёж€ — №ok"));
}

// The paste goes in between '<' and '>'. The emoji is dropped, CRLF becomes one space and ǅ is
// dropped, while the space before it stays. The cursor ends after "<привет мир ", at 1+6+1+3+1 =
// 12.
TEST_F(InputLineTest, pastedTextKeepsOnlyWhatTheCodePageHas) {
    form->Edit1->setText(QStringLiteral("<>"));
    form->Edit1->setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral("при😀вет\r\nмир ǅ"));
    form->Edit1->paste();
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("<привет мир >"));
    EXPECT_EQ(form->Edit1->cursorPosition(), 12);
}

struct PasteCase {
    const char* name;
    QString pasted;
    QString shown;
};

void PrintTo(const PasteCase& c, std::ostream* out) {
    *out << c.name;
}

class PasteTest : public FormFixture, public testing::WithParamInterface<PasteCase> {};

// Each break becomes one space: CRLF counts as one break, two LFs give two spaces, and U+2029
// gives one space. A tab is not a break and is simply dropped.
TEST_P(PasteTest, eachLineBreakOfAPaste_becomesOneSpace) {
    QApplication::clipboard()->setText(GetParam().pasted);
    form->Edit1->paste();
    EXPECT_EQ(form->Edit1->text(), GetParam().shown);
    EXPECT_EQ(form->Edit1->cursorPosition(), GetParam().shown.size());
}

INSTANTIATE_TEST_SUITE_P(
    LineBreaks, PasteTest,
    testing::Values(
        PasteCase{"lf", QStringLiteral("первая\nвторая"), QStringLiteral("первая вторая")},
        PasteCase{"crlf", QStringLiteral("первая\r\nвторая"), QStringLiteral("первая вторая")},
        PasteCase{"cr", QStringLiteral("первая\rвторая"), QStringLiteral("первая вторая")},
        PasteCase{"emptyLineBetween", QStringLiteral("а\n\nб"), QStringLiteral("а  б")},
        PasteCase{"trailingBreak", QStringLiteral("а\r\n"), QStringLiteral("а ")},
        PasteCase{"paragraphSeparator", QStringLiteral("а\u2029б"), QStringLiteral("а б")},
        PasteCase{"tabStillDropped", QStringLiteral("а\tб"), QStringLiteral("аб")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputLineTest, holdsAtMost255Characters) {
    form->Edit1->setText(QString(300, QChar(u'я')));
    EXPECT_EQ(form->Edit1->text().size(), 255);
}

TEST_F(InputLineTest, everyAllowedCharacterSurvivesTheTripToThePhraseFiles) {
    QString all;
    // Every code point of the Basic Multilingual Plane is tried, and each allowed one is gathered
    // into one string.
    for (char32_t c = 0; c < 0x10000; ++c)
        if (Cp1251Validator::isAllowed(c))
            all.append(QChar(static_cast<char16_t>(c)));
    // Every byte but the control codes and the code page's one gap.
    EXPECT_EQ(all.size(), 256 - 32 - 1 - 1);
    // The round trip through the code page must give back the same string, so every allowed
    // character can be stored in the phrase files and read back.
    EXPECT_EQ(edge::fromCp1251(edge::toCp1251(all)), all);
}

TEST(ErrorBoxText, addsAFullStopUnlessTheMessageEndsInOne) {
    EXPECT_EQ(edge::errorBoxText(QStringLiteral("Cannot open file Base/X.Dat")),
              QStringLiteral("Cannot open file Base/X.Dat."));
    EXPECT_EQ(edge::errorBoxText(QStringLiteral("Stopped.")), QStringLiteral("Stopped."));
    // Only a trailing full stop prevents the extra one, so "Really?" becomes "Really?.".
    EXPECT_EQ(edge::errorBoxText(QStringLiteral("Really?")), QStringLiteral("Really?."));
}

} // namespace
} // namespace quelta::apptest
