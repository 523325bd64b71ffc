// SPDX-License-Identifier: MIT
// Only what our own saves leave behind counts as a leftover: the names a save gives its temporary
// file and the one fixed name older versions used for the Base's files, and nothing else.
#include "store/SaveLeftovers.h"

#include "StoreTestSupport.h"
#include "store/BaseLock.h"

#include <gtest/gtest.h>

#include <string>

namespace quelta::store {
namespace {

TEST(SaveLeftoversTest, onlyTheNamesOurSavesUse_areLeftovers) {
    struct Case {
        std::string name;
        bool ours;
    };
    const Case cases[] = {
        {".Words.Dat.a1b2c3d4e5.saving", true},
        {".W1.Dat.0123456789.saving", true},
        {".notes.txt.zzzzzzzzzz.saving", true}, // a save of any file names its temporary so
        {"." + std::string(236, 'n') + ".k1l2e3d4x5.saving", true}, // a long name, shortened
        {".Words.Dat.saving", true},  // older versions, for the Base's files only
        {".words.dat.saving", true},  // ... in any letter case
        {".Log.Quelta.saving", true}, // ... the log too
        {".notes.saving", false},
        {"notes.saving", false},
        {".Words.Dat.A1B2C3D4E5.saving", false}, // capitals are never drawn
        {".W1.Dat.x7gq2.saving", false},         // too short a random part
        {".W1.Dat.a1b2c3d4e5f.saving", false},   // too long
        {".W1.Dat-a1b2c3d4e5.saving", false},    // no dot before it
        {"..a1b2c3d4e5.saving", false},          // no target
        {".Words.Dat.a1b2c3d4e5.saving.bak", false},
        {".Words.Dat.a1b2c3d4e5.SAVING", false},
        {".saving", false},
        {".W3.Dat.saving", false},                                   // not a Base file
        {"." + std::string(237, 'n') + ".k1l2e3d4x5.saving", false}, // longer than a name may be
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSaveLeftoverName(c.name), c.ours) << c.name;
}

class SaveLeftoversFolderTest : public test::BaseFolderTest {};

// A writer's lock clears the leftovers of killed saves, and a user's own files stay as they are.
TEST_F(SaveLeftoversFolderTest, usersFileNamedLikeALeftover_isKept) {
    test::writeFile(dir / "Base/.notes.saving", "notes");
    test::writeFile(dir / "Base/.W2.Dat.q1w2e3r4t5.saving", "half a save");
    EXPECT_EQ(findSaveLeftovers(dir / "Base"),
              std::vector<std::filesystem::path>{dir / "Base/.W2.Dat.q1w2e3r4t5.saving"});
    { const BaseLock writer(dir.path(), LockMode::Exclusive); }
    save("Base/W2.Dat", {"new"});
    EXPECT_EQ(namesIn(dir / "Base"),
              (std::vector<std::string>{".notes.saving", ".quelta.lock", "W2.Dat"}));
    EXPECT_EQ(test::readFile(dir / "Base/.notes.saving"), "notes");
}

} // namespace
} // namespace quelta::store
