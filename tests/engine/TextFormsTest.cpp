// SPDX-License-Identifier: MIT
#include "engine/TextForms.h"

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

namespace quelta::engine {
namespace {

using test::cp;

// One typed text and its three expected forms: userPhrase from displayForm, inputUpper from
// matchForm, and userKey from keyForm. keyForm is applied to the display form, not to the typed
// text.
struct FormsCase {
    const char* typed;
    const char* userPhrase;
    const char* inputUpper;
    const char* userKey;
};

// Prints the typed text in guillemets, so a failing case is named by its input.
void PrintTo(const FormsCase& c, std::ostream* os) {
    *os << "«" << c.typed << "»";
}

class TextFormsTable : public testing::TestWithParam<FormsCase> {};

TEST_P(TextFormsTable, typedText_givesDisplayMatchAndKeyForms) {
    const FormsCase& c = GetParam();
    const std::string typed = cp(c.typed);
    const std::string userPhrase = displayForm(typed);
    EXPECT_EQ(userPhrase, cp(c.userPhrase));
    EXPECT_EQ(matchForm(typed), cp(c.inputUpper));
    EXPECT_EQ(keyForm(userPhrase), cp(c.userKey));
}

// The display form raises only a Cyrillic letter in the first byte, so " привет" and Latin stay
// lower case. It ends in "." unless the text already ends in "!", "?" or "...", and a trailing
// comma becomes that ".", while ":" and ";" are kept with "." added. matchForm only raises
// Cyrillic.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, TextFormsTable,
    testing::Values(FormsCase{"привет", "Привет.", "ПРИВЕТ", "ПРИВЕТ."},
                    FormsCase{"как дела,", "Как дела.", "КАК ДЕЛА,", "КАК ДЕЛА."},
                    FormsCase{"ну ладно!", "Ну ладно!", "НУ ЛАДНО!", "НУ ЛАДНО!"},
                    FormsCase{"ёлка?", "Ёлка?", "ЁЛКА?", "ЁЛКА?"},
                    FormsCase{" привет", " привет.", " ПРИВЕТ", " ПРИВЕТ."},
                    FormsCase{"привет ", "Привет .", "ПРИВЕТ ", "ПРИВЕТ ."},
                    FormsCase{"hello world", "hello world.", "hello world", "hello world."},
                    FormsCase{"ok, мир", "ok, мир.", "ok, МИР", "ok, МИР."},
                    FormsCase{",", ".", ",", "."}, FormsCase{"я", "Я.", "Я", "Я."},
                    FormsCase{"...", "...", "...", "..."},
                    FormsCase{"мир:", "Мир:.", "МИР:", "МИР:."},
                    FormsCase{"всё, ясно;", "Всё, ясно;.", "ВСЁ, ЯСНО;", "ВСЁ, ЯСНО;."}));

// Tries all 256 byte values. 32 bytes map to the byte 0x20 below them and one maps 0xB8 to 0xA8,
// 33 in all, and raising any result again leaves it unchanged.
TEST(TextForms, upperCyrillic_changesExactlyTheThirtyThreeRussianLowerCaseLetters) {
    int changed = 0;
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        const char upper = upperCaseByte(c);
        if (upper == c)
            continue;
        ++changed;
        if (code == 0xB8)
            EXPECT_EQ(static_cast<unsigned char>(upper), 0xA8);
        else
            EXPECT_EQ(static_cast<unsigned char>(upper), code - 0x20) << "code " << code;
        EXPECT_EQ(upperCaseByte(upper), upper) << "upper-casing is idempotent";
    }
    EXPECT_EQ(changed, 33);
}

// None of these letters is raised, so the only difference is the trailing ".".
TEST(TextForms, otherCyrillicScriptLetters_stayLowerCaseInEveryForm) {
    const std::string typed = cp("і ї є ґ ў");
    EXPECT_EQ(matchForm(typed), typed);
    EXPECT_EQ(displayForm(typed), typed + ".");
    EXPECT_EQ(keyForm(displayForm(typed)), typed + ".");
}

// 255 bytes of 0xE0 become 256: the first is raised to 0xC0, the rest are kept, and a "." is
// appended.
TEST(TextForms, phraseOfTheInputLinesLimit_growsByOneInDisplayForm) {
    const std::string typed(255, '\xE0'); // "а" x 255
    const std::string userPhrase = displayForm(typed);
    ASSERT_EQ(userPhrase.size(), 256u);
    EXPECT_EQ(userPhrase.front(), '\xC0');
    EXPECT_EQ(userPhrase.substr(1, 254), typed.substr(1));
    EXPECT_EQ(userPhrase.back(), '.');
}

// No "." is added to empty input.
TEST(TextForms, emptyText_staysEmpty) {
    EXPECT_EQ(UpperCyrillic(""), "");
    EXPECT_EQ(displayForm(""), "");
}

} // namespace
} // namespace quelta::engine
