/*
 * Checks the listing of a directory's entries by typed prefix, against a real temporary directory.
 * The fixture fills it anew before each test, and the tests compare results as flat strings in
 * which a trailing slash marks a directory. Expected lists are ordered, so a change of sort order
 * fails them too.
 */
#include "complete/directory_entries.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace digest {
namespace {

std::vector<std::string> Names(const std::vector<Entry>& entries) {
  std::vector<std::string> names;
  for (const Entry& entry : entries) names.push_back(entry.name + (entry.directory ? "/" : ""));
  return names;
}

class EntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* file : {"b.txt", "a.txt", "A.txt", ".hidden", "Big"}) dir_.WriteFile(file, "");
    dir_.MakeDir("a-dir");
    // The target is relative to the link's own directory, so this leads to the a-dir made above,
    // which must count as a directory.
    ASSERT_EQ(symlink("a-dir", (dir_ / "a-link").c_str()), 0);
    // Leads to nothing, so it is expected as a plain name, and not at all among directories.
    ASSERT_EQ(symlink("nowhere", (dir_ / "a-dangling").c_str()), 0);
  }
  testing::TempDir dir_;
};

TEST_F(EntriesTest, InByteOrderDirectoriesAndLinksToThemMarked) {
  // "-" (0x2d) sorts before "." (0x2e), so a.txt comes last.
  EXPECT_EQ(Names(EntriesBeginningWith(dir_.path() + "/", "a", false, false)),
            (std::vector<std::string>{"a-dangling", "a-dir/", "a-link/", "a.txt"}));
  EXPECT_EQ(Names(EntriesBeginningWith(dir_.path() + "/", "a", true, false)),
            (std::vector<std::string>{"a-dir/", "a-link/"}));
}

TEST_F(EntriesTest, HiddenOnlyAfterADot) {
  EXPECT_EQ(Names(EntriesBeginningWith(dir_.path() + "/", "", false, false)),
            (std::vector<std::string>{"A.txt", "Big", "a-dangling", "a-dir/", "a-link/", "a.txt",
                                      "b.txt"}));
  EXPECT_EQ(Names(EntriesBeginningWith(dir_.path() + "/", ".", false, false)),
            (std::vector<std::string>{".hidden"}));
}

// Names of the typed case come alone when there are any.
TEST_F(EntriesTest, OtherCaseOnlyWhereNoneOfTheTypedCase) {
  // A.txt matches too if case is ignored, but a.txt matches as typed and keeps it out.
  EXPECT_EQ(Names(EntriesBeginningWith(dir_.path() + "/", "a.", false, true)),
            (std::vector<std::string>{"a.txt"}));
  EXPECT_EQ(Names(EntriesBeginningWith(dir_.path() + "/", "bi", false, true)),
            (std::vector<std::string>{"Big"}));
  EXPECT_TRUE(EntriesBeginningWith(dir_.path() + "/", "bi", false, false).empty());
}

TEST_F(EntriesTest, MissingDirectoryOffersNothing) {
  EXPECT_TRUE(EntriesBeginningWith(dir_.path() + "/none/", "", false, false).empty());
}

}  // namespace
}  // namespace digest
