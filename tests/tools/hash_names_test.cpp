#include "tools/hash_names.h"

#include <gtest/gtest.h>

#include <string>

namespace digest {
namespace {

TEST(HashNamesTest, FindsEachNameAsItsTableEntry) {
  for (const auto& [name, index] : {std::pair{"md5sum", 0}, {"sha256sum", 2}, {"sha3sum512", 8}}) {
    const std::optional<Tool> tool = FindTool(name);
    ASSERT_TRUE(tool) << name;
    // The table's own bytes, never the caller's copy of them.
    EXPECT_EQ(tool->name.data(), HashNames[index].name.data()) << name;
    EXPECT_EQ(tool->algorithm, HashNames[index].algorithm) << name;
  }
}

// No other name reaches a digest: there is no entry to hand over.
TEST(HashNamesTest, OnlyExactBytesMatch) {
  for (const char* name : {"MD5SUM", "Md5sum", " md5sum", "md5sum ", "md5", "sha256", "sha224sum",
                           "sha3sum", "sha3-256sum", "", "md5sum\n"}) {
    EXPECT_FALSE(FindTool(name)) << '"' << name << '"';
  }
  EXPECT_FALSE(FindTool(std::string_view("md5sum\0", 7)));
}

}  // namespace
}  // namespace digest
