// SPDX-License-Identifier: MIT
// The window on a Base that another program holds: the exchange waits a few seconds, then the
// error box says so, and nothing of the exchange is shown or saved.
#include "FormFixture.h"
#include "store/BaseLock.h"

#include <QLineEdit>

namespace quelta::apptest {
namespace {

class SharedBaseWindowTest : public FormFixture {};

TEST_F(SharedBaseWindowTest, baseHeldByAnotherProgram_showsTheBusyBox_andKeepsThePhrase) {
    const QStringList wordsBefore = readBaseFile("Words.Dat");
    {
        const store::BaseLock other(dir, store::LockMode::Exclusive);
        say(QStringLiteral("как жизнь"), {});
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, QStringLiteral("База занята другой программой (Base/.quelta.lock). "
                                             "Попробуйте ещё раз."));
    EXPECT_TRUE(viewLines().empty());
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("как жизнь"));
    EXPECT_EQ(readBaseFile("Words.Dat"), wordsBefore);

    // Once the other program lets go, the same phrase is said.
    random.script({1, 0});
    form->SpeedButton1Click();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(viewLines().size(), 2u);
}

} // namespace
} // namespace quelta::apptest
