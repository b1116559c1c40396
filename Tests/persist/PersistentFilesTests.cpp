/*
 * Exercises whole-file writes, reads and deletion in a temporary folder, first through
 * PersistentFiles and then through WriteFileAtomic with a rename step supplied by the test. New
 * content reaches the target name only through the rename, so the tests look both at the target
 * and at what is left beside it.
 */
#include <gtest/gtest.h>

#include "Engine/persist/PersistentFiles.h"
#include "Tests/testkit/TempFolder.h"

namespace engine {
namespace {

TEST(PersistentFiles, WriteReadExistsAndDeleteAFileInNestedFolders) {
    test::TempFolder folder;
    // Neither saves nor slot1 exists yet, so the write has to create both folders before it can
    // succeed.
    auto path = folder / "saves/slot1/data.json";
    EXPECT_FALSE(PersistentFiles::Exists(path));
    ASSERT_TRUE(PersistentFiles::WriteAllText(path, "{\"a\": 1}"));
    EXPECT_TRUE(PersistentFiles::Exists(path));
    EXPECT_EQ(PersistentFiles::ReadAllText(path), "{\"a\": 1}");

    // A second write replaces the whole content.
    ASSERT_TRUE(PersistentFiles::WriteAllText(path, "x"));
    EXPECT_EQ(PersistentFiles::ReadAllText(path), "x");
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

    EXPECT_TRUE(PersistentFiles::Delete(path));
    EXPECT_FALSE(PersistentFiles::Exists(path));
    // Deleting what is not there is not an error.
    EXPECT_TRUE(PersistentFiles::Delete(path));
}

TEST(PersistentFiles, ReadingAMissingFileSaysWhy) {
    test::TempFolder folder;
    std::string error;
    EXPECT_FALSE(PersistentFiles::ReadAllText(folder / "none.json", &error).has_value());
    EXPECT_NE(error.find("none.json"), std::string::npos);
    EXPECT_FALSE(PersistentFiles::Exists(folder.path()));  // a folder is not a file
}

TEST(PersistentFiles, AFailedRenameKeepsTheOldContentAndRemovesTheTemporaryFile) {
    test::TempFolder folder;
    auto path = folder / "data.txt";
    ASSERT_TRUE(PersistentFiles::WriteAllText(path, "old"));
    std::string error;
    // Moves nothing and reports failure, so the write gets as far as its last step and then has to
    // clean up. The text put in e must come back unchanged in error.
    auto failing = [](const std::filesystem::path&, const std::filesystem::path&, std::string& e) {
        e = "power cut";
        return false;
    };
    EXPECT_FALSE(WriteFileAtomic(path, "new", failing, error));
    EXPECT_EQ(error, "power cut");
    EXPECT_EQ(PersistentFiles::ReadAllText(path), "old");
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

}  // namespace
}  // namespace engine
