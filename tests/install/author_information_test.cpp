/*
 * Runs the program once with -author ahead of a tool name and a file, and checks that the banner
 * is all that comes out: five lines, the second and last being equal rules of 40 hyphens, with
 * nothing on standard error and status 0.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"

namespace digest {
namespace {

TEST(AuthorInformationTest, FiveLinesWithFullWidthColons) {
  testing::Invocation inv;
  inv.argv = {"digest", "-author", "md5sum", "/etc/passwd"};
  const testing::Outcome outcome = testing::Run(inv);
  ASSERT_EQ(outcome.status, 0);
  // Checked on the raw output, because getline below would hide a missing final newline.
  ASSERT_TRUE(outcome.out.ends_with("\n"));
  std::vector<std::string> lines;
  std::istringstream in(outcome.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(lines[0].starts_with("welcome to our website "));
  EXPECT_EQ(lines[1], std::string(40, '-'));
  EXPECT_TRUE(lines[2].starts_with("\xe8\x85\xbe\xe8\xae\xaf\xe6\x89\xa3\xe6\x89\xa3\xef\xbc\x9a"));
  EXPECT_TRUE(lines[3].starts_with("\xe7\x94\xb5\xe5\xad\x90\xe9\x82\xae\xe7\xae\xb1\xef\xbc\x9a"));
  EXPECT_EQ(lines[4], lines[1]);
  EXPECT_EQ(outcome.err, "");
}

}  // namespace
}  // namespace digest
