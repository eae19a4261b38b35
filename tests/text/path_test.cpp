/*
 * Checks path cleaning, base names and extension removal against tables of input and expected
 * output. The strings alone decide the results; no file has to exist.
 */
#include "text/path.h"

#include <gtest/gtest.h>

#include <string>

namespace digest {
namespace {

// A ".." cancels the element before it, is kept when a relative path has none left, and is dropped
// at the root: "a/../.." gives "..", "/../a" gives "/a".
TEST(CleanPathTest, LexicalRules) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "."},
      {".", "."},
      {"/", "/"},
      {"//", "/"},
      {"a", "a"},
      {"a/", "a"},
      {"./a", "a"},
      {"./src//a.txt", "src/a.txt"},
      {"a/./b", "a/b"},
      {"a/b/..", "a"},
      {"a/..", "."},
      {"a/../..", ".."},
      {"../a", "../a"},
      {"../../a/../b", "../../b"},
      {"/..", "/"},
      {"/../a", "/a"},
      {"/usr//local/./bin/../bin", "/usr/local/bin"},
      {"/usr/local/bin/", "/usr/local/bin"},
      {"a/b/../../..", ".."},
      {"..a/b", "..a/b"},
      {"a/.../b", "a/.../b"},
  };
  for (const auto& [input, output] : cases) {
    EXPECT_EQ(CleanPath(input), output) << input;
  }
}

// Trailing slashes are ignored, so "/a/b/" gives "b".
TEST(BaseNameTest, LastElement) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "."},
      {"/", "/"},
      {"///", "/"},
      {"md5sum", "md5sum"},
      {"/a/b", "b"},
      {"/a/b/", "b"},
      {"/opt/tools/digest", "digest"},
  };
  for (const auto& [input, output] : cases) {
    EXPECT_EQ(BaseName(input), output) << input;
  }
}

// The cut is at the last dot, even a leading one: ".md5sum" leaves nothing.
TEST(StripExtensionTest, OnlyTheLastExtension) {
  const std::pair<std::string, std::string> cases[] = {
      {"md5sum", "md5sum"},
      {"md5sum.exe", "md5sum"},
      {"md5sum.", "md5sum"},
      {"sha1sum.tar.gz", "sha1sum.tar"},
      {".md5sum", ""},
      {".", ""},
      {"/", "/"},
      {"", ""},
  };
  for (const auto& [input, output] : cases) {
    EXPECT_EQ(StripExtension(input), output) << input;
  }
}

}  // namespace
}  // namespace digest
