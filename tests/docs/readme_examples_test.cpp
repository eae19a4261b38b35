// The usage examples of README.md, each run by a shell in a temporary tree
// where the nine tool names lead to the built program, so that the examples
// cannot drift from what the program does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/known_answers.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

using testing::AnswersFor;

// The indented lines that follow "Examples, one per tool", up to the next
// line that is not indented.
std::vector<std::string> ReadmeExamples() {
  std::ifstream in(DIGEST_SOURCE_DIR "/README.md");
  std::vector<std::string> examples;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("Examples, one per tool")) {
      inside = true;
    } else if (inside && line.starts_with("    ")) {
      examples.push_back(line.substr(4));
    } else if (inside && !line.empty()) {
      break;
    }
  }
  return examples;
}

// The command of an example, without its comment.
std::string CommandOf(const std::string& example) {
  std::string command = example.substr(0, example.find(" #"));
  while (command.ends_with(' ')) command.pop_back();
  return command;
}

// True when every line of `out` is a SHA3-224 digest, two spaces and
// "/etc/host" followed by one character.
bool EtcHostLines(const std::string& out) {
  const std::string suffix = "  /etc/host";
  std::size_t pos = 0;
  while (pos < out.size()) {
    const std::size_t end = out.find('\n', pos);
    if (end == std::string::npos || end - pos != 56 + suffix.size() + 1) return false;
    for (std::size_t i = pos; i < pos + 56; ++i) {
      if (!std::isxdigit(static_cast<unsigned char>(out[i])) || std::isupper(out[i])) return false;
    }
    if (out.compare(pos + 56, suffix.size(), suffix) != 0) return false;
    pos = end + 1;
  }
  return true;
}

// "hex  path" lines of the digest of "abc", as published, for each path.
std::string AbcLines(const char* tool, const std::vector<std::string>& paths) {
  std::string lines;
  for (const std::string& path : paths)
    lines += std::string(AnswersFor(tool).abc) + "  " + path + "\n";
  return lines;
}

TEST(ReadmeExamplesTest, EachExampleDoesWhatItsCommentSays) {
  // Every file holds "abc" but x1.txt, which the escaped bracket must skip.
  testing::TempDir dir;
  for (const char* d : {"bin", "src", "src/x", "data", "data/d1", "data/d2"}) dir.MakeDir(d);
  for (const char* f : {"notes.txt", "a.log", "b.log", "src/x/y.c", "README.md", "-odd-name",
                        "x[1].txt", "data/d1/z.bin", "data/d2/w.bin"}) {
    dir.WriteFile(f, "abc");
  }
  dir.WriteFile("x1.txt", "");
  testing::PlaceExecutable(dir / "bin/digest");
  for (const Tool& tool : HashNames)
    testing::PlaceExecutable(dir / ("bin/" + std::string(tool.name)));

  const std::map<std::string, std::string> expected = {
      {"digest md5sum notes.txt", AbcLines("md5sum", {"notes.txt"})},
      {"sha1sum '*.log'", AbcLines("sha1sum", {"a.log", "b.log"})},
      {"printf 'abc' | sha256sum", std::string(AnswersFor("sha256sum").abc) + "\n"},
      {"sha384sum 'src/*/*.c' README.md", AbcLines("sha384sum", {"README.md", "src/x/y.c"})},
      {"digest -- sha512sum -odd-name", AbcLines("sha512sum", {"-odd-name"})},
      {"sha512sum -- -odd-name", AbcLines("sha512sum", {"-odd-name"})},
      {"sha3sum224 '/etc/host?'", ""},  // whatever this machine has; checked by form below
      {"echo '  abc  ' | sha3sum256", std::string(AnswersFor("sha3sum256").abc) + "\n"},
      {"sha3sum384 'x[[]1].txt'", AbcLines("sha3sum384", {"x[1].txt"})},
      {"digest sha3sum512 'data/*/*.bin'",
       AbcLines("sha3sum512", {"data/d1/z.bin", "data/d2/w.bin"})},
  };
  const std::vector<std::string> examples = ReadmeExamples();
  ASSERT_EQ(examples.size(), expected.size()) << "an example was added or removed";
  for (const std::string& example : examples) {
    const std::string command = CommandOf(example);
    const auto it = expected.find(command);
    ASSERT_NE(it, expected.end()) << "no expected output for the example: " << example;
    testing::Invocation inv;
    inv.executable = "/bin/sh";
    inv.argv = {"sh", "-c", command};
    inv.working_directory = dir.path();
    inv.environment = {{"PATH", dir / "bin" + ":/usr/bin:/bin"}};
    const testing::Outcome outcome = testing::Run(inv);
    EXPECT_EQ(outcome.status, 0) << example;
    EXPECT_EQ(outcome.err, "") << example;
    if (command.starts_with("sha3sum224")) {
      EXPECT_TRUE(EtcHostLines(outcome.out)) << outcome.out;
    } else {
      EXPECT_EQ(outcome.out, it->second) << example;
    }
  }
}

}  // namespace
}  // namespace digest
