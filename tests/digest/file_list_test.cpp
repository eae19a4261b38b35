/*
 * Checks how literal paths and patterns become one list in byte order without repeated spellings,
 * and that a quick existence check for escaped paths agrees with that expansion. Each test builds
 * a small tree in a temporary directory and passes GetFileList relative arguments, which resolve
 * there because the fixture has made it the working directory. Literal paths come back as written,
 * while pattern matches come back in cleaned form. The working directory belongs to the whole
 * process, so these tests cannot run side by side in threads.
 */
#include "digest/file_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "text/pattern.h"

namespace digest {
namespace {

using Paths = std::vector<std::string>;

// Expands patterns from inside a fresh temporary directory.
class FileListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Given a null buffer, glibc's getcwd allocates one that the caller must free, hence the copy
    // into old_cwd_ first.
    char* old = getcwd(nullptr, 0);
    old_cwd_ = old;
    free(old);
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  // TearDown runs before the fixture's members are destroyed, so the process has left the
  // directory by the time dir_ goes away.
  void TearDown() override { ASSERT_EQ(chdir(old_cwd_.c_str()), 0); }

  void Touch(const std::string& name) { dir_.WriteFile(name, "x"); }

  testing::TempDir dir_;
  std::string old_cwd_;
};

TEST_F(FileListTest, SortsAndDropsIdenticalPaths) {
  Touch("a.txt");
  Touch("b.txt");
  EXPECT_EQ(GetFileList({"b.txt", "a.txt"}), (Paths{"a.txt", "b.txt"}));
  EXPECT_EQ(GetFileList({"a.txt", "a.txt"}), (Paths{"a.txt"}));
  EXPECT_EQ(GetFileList({"a.txt", "./a.txt"}), (Paths{"./a.txt", "a.txt"}));
  EXPECT_EQ(GetFileList({"a.txt", "*.txt"}), (Paths{"a.txt", "b.txt"}));
}

TEST_F(FileListTest, ByteOrderNotLocaleOrder) {
  dir_.MakeDir("a");
  for (const char* name : {"a/b", "a-b", "a.b", "a0", "Zeta", ".profile", "alpha"}) Touch(name);
  // The neighbours differ only in their second byte: "-" 0x2d, "." 0x2e, "/" 0x2f, "0" 0x30. A
  // locale's collation may give punctuation little weight and order them otherwise.
  EXPECT_EQ(GetFileList({"a0", "a/b", "a.b", "a-b", "a"}), (Paths{"a", "a-b", "a.b", "a/b", "a0"}));
  // Unlike in a shell, "*" also matches a name with a leading dot. It does not cross a "/", so a/b
  // is absent though its directory is listed.
  EXPECT_EQ(GetFileList({"*"}), (Paths{".profile", "Zeta", "a", "a-b", "a.b", "a0", "alpha"}));
}

TEST_F(FileListTest, LiteralPathsStayAsWritten) {
  dir_.MakeDir("dir");
  Touch("dir/f");
  ASSERT_EQ(symlink("missing", "dangling"), 0);
  EXPECT_EQ(GetFileList({"dir/", "./dir//f", "dangling"}), (Paths{"./dir//f", "dangling", "dir/"}));
  // An argument that names no entry is dropped silently. "-" has no special meaning: it is found
  // below once a file of that name exists.
  EXPECT_EQ(GetFileList({"missing.txt", "", "-"}), Paths{});
  Touch("-");
  EXPECT_EQ(GetFileList({"-"}), (Paths{"-"}));
}

TEST_F(FileListTest, PatternMatchesAreCleaned) {
  dir_.MakeDir("src");
  Touch("a.txt");
  Touch("src/b.txt");
  EXPECT_EQ(GetFileList({"./*.txt"}), (Paths{"a.txt"}));
  EXPECT_EQ(GetFileList({"./src//*.txt"}), (Paths{"src/b.txt"}));
  EXPECT_EQ(GetFileList({"src/../*.txt"}), (Paths{"a.txt"}));
  EXPECT_EQ(GetFileList({dir_.path() + "//sr?/*"}), (Paths{dir_.path() + "/src/b.txt"}));
}

TEST_F(FileListTest, DirectoryLevelsWithPatterns) {
  dir_.MakeDir("d1");
  dir_.MakeDir("d2");
  dir_.MakeDir("d2/deep");
  Touch("d1/a.txt");
  Touch("d2/b.txt");
  Touch("d2/deep/c.txt");
  Touch("file");
  ASSERT_EQ(symlink("d1", "link"), 0);
  ASSERT_EQ(mkfifo("pipe", 0644), 0);  // must not block the listing
  // The link is followed as a directory level, while file and pipe also match the first "*" but
  // have nothing beneath them.
  EXPECT_EQ(GetFileList({"*/*.txt"}), (Paths{"d1/a.txt", "d2/b.txt", "link/a.txt"}));
  EXPECT_EQ(GetFileList({"d?/*/*"}), (Paths{"d2/deep/c.txt"}));
  EXPECT_EQ(GetFileList({"*/"}), Paths{});      // empty name pattern
  EXPECT_EQ(GetFileList({"file/*"}), Paths{});  // not a directory
  EXPECT_EQ(GetFileList({"nothing*/x"}), Paths{});
}

TEST_F(FileListTest, MalformedPatternsYieldNothing) {
  Touch("x1.txt");
  Touch("x[1].txt");
  Touch("file1");
  // Brackets form a class even when a file of that literal name exists: "[1]" matches the single
  // character "1". In the next pattern "[[]" stands for "[", and the later "]" is an ordinary
  // character.
  EXPECT_EQ(GetFileList({"x[1].txt"}), (Paths{"x1.txt"}));
  EXPECT_EQ(GetFileList({"x[[]1].txt"}), (Paths{"x[1].txt"}));
  for (const char* bad : {"[", "file[1-]", "a[/]b", "x\\/*", "*/[", "[/*"}) {
    EXPECT_EQ(GetFileList({bad}), Paths{}) << bad;
  }
}

TEST_F(FileListTest, NamesThatAreNotUtf8) {
  Touch("\xff.txt");
  Touch("\xc3\xa9.txt");
  // "?" takes the two bytes of a valid UTF-8 character as one, and a stray byte such as 0xff as
  // one as well.
  EXPECT_EQ(GetFileList({"?.txt"}), (Paths{"\xc3\xa9.txt", "\xff.txt"}));
}

// Paths from many arguments are merged into the list in batches; the result
// is the same as one sort of everything.
TEST_F(FileListTest, ManyArgumentsMergeIntoOneSortedList) {
  Paths expected;
  for (int i = 0; i < 10000; ++i) {
    char name[16];
    // Zero padding to five digits makes numeric order equal byte order, so expected is sorted as
    // it is built.
    std::snprintf(name, sizeof name, "f%05d", i);
    Touch(name);
    expected.push_back(name);
  }
  Paths arguments = {"f0*", "missing"};
  for (int i = 9999; i >= 0; i -= 3) arguments.push_back(expected[i]);
  // Each of the five patterns matches all 10000 files, since even f09999 starts with "f0", so
  // every name arrives at least five times and must be listed once.
  arguments.insert(arguments.end(), {"*", "./f00001", "f?????", "f0*", "*"});
  for (int i = 0; i < 10000; i += 7) arguments.push_back(expected[i]);
  // This has to follow the loops above, because inserting at the front shifts every index into
  // expected. "." sorts before "f", so the front is its sorted place.
  expected.insert(expected.begin(), "./f00001");
  EXPECT_EQ(GetFileList(arguments), expected);
}

TEST_F(FileListTest, NestingLimit) {
  std::string deep = "*";
  for (int i = 0; i < 10000; ++i) deep += "/x";
  EXPECT_EQ(GetFileList({deep}), Paths{});
  // A real tree many levels down is walked level by level.
  std::string path = "n";
  std::string pattern = "?";
  // Each directory is made before the path grows, so its parent exists. After 40 rounds path and
  // pattern both have 41 components, the last being the file.
  for (int i = 0; i < 40; ++i) {
    dir_.MakeDir(path);
    path += "/n";
    pattern += "/?";
  }
  Touch(path);
  EXPECT_EQ(GetFileList({pattern}), (Paths{path}));
}

// ExactPatternFinds says, without listing anything, whether the escaped
// path finds its file: held here against what the expansion itself finds.
TEST_F(FileListTest, ExactPatternFindsWhatTheExpansionFinds) {
  dir_.MakeDir("d[1]");
  dir_.MakeDir("plain");
  Touch("d[1]/f");
  Touch("plain/f");
  Touch("x*");
  for (const std::string path : {"d[1]/f", "d[1]/./f", "d[1]//f", "d[1]/../x*", "./d[1]/f",
                                 "plain/./f", "plain/../x*", "x*", "./x*", "d[1]/.", "plain/f"}) {
    // The expansion gets the escaped path, so "[" and "*" stand for themselves, while
    // ExactPatternFinds takes the path unescaped.
    const bool found = !GetFileList({EscapeForPattern(path)}).empty();
    EXPECT_EQ(ExactPatternFinds(path), found) << path;
  }
  // A directory offered with its "/" is found as the directory.
  EXPECT_TRUE(ExactPatternFinds("d[1]/"));
  EXPECT_FALSE(ExactPatternFinds("d[1]/./"));
}

}  // namespace
}  // namespace digest
