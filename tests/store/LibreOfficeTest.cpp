// SPDX-License-Identifier: MIT
// A saved phrase file opens in LibreOffice as the same paragraphs. Runs only where LibreOffice
// is installed.
#include "StoreTestSupport.h"
#include "store/Cp1251.h"
#include "store/PhraseFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quelta::store {
namespace {

namespace fs = std::filesystem;

TEST(LibreOfficeTest, savedDocument_opensAsTheSameParagraphs) {
    if (std::system("command -v soffice > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";

    // Every printable character of the code page, an empty paragraph inside and one at the end.
    std::string printable;
    for (const char c : test::everyByteButLineBreaks())
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F && c != '\x98')
            printable += c;
    const std::vector<std::string> lines = {utf8ToCp1251("Первая строка"), "", printable,
                                            utf8ToCp1251("\tтаб {скобки} \\ косая"), ""};

    const test::TempFolder dir;
    savePhraseFile("Words.Dat", lines, dir.path());
    const std::string command =
        "cd '" + dir.path().string() + "' && soffice -env:UserInstallation=file://" +
        dir.path().string() +
        "/profile --headless --convert-to 'txt:Text (encoded):UTF8,LF,,,' --outdir out "
        "Words.Dat > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::string text = test::readFile(dir / "out/Words.txt");
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    std::string expected;
    for (const auto& line : lines)
        expected += cp1251ToUtf8(line) + "\n";
    EXPECT_EQ(text, expected);
}

} // namespace
} // namespace quelta::store
