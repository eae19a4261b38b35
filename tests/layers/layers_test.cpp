// The folders of src/ are layers. src/text holds pure functions, src/os
// every system call; src/hash the digest algorithms, on text; src/tools the
// table, which names their algorithms; src/digest and src/install build on
// those, src/main on all, and src/complete, the shells' completion engine,
// on the program's own tables. A folder includes its own headers
// and those of layers below it, never one of its own layer or above (so no
// two include each other), and only src/os's sources include a system
// header (its headers do not, which would hand the system to every layer
// that includes them): so that nothing else can make a system call, and
// text can be fuzzed as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "hash/keccak_test_helper.h"
#include "support/temp_dir.h"

namespace digest {
namespace {

struct Layer {
  int level;
  // Headers in <...> with ".h" or "/" that the folder may include besides
  // the C++ library's: libcrypto's, and the compiler's own CPU test.
  std::vector<std::string> libraries;
};

const std::map<std::string, Layer> kLayers = {
    {"text", {0, {}}},  {"os", {0, {}}},       {"hash", {1, {"openssl/", "cpuid.h"}}},
    {"tools", {2, {}}}, {"digest", {3, {}}},   {"install", {3, {}}},
    {"main", {4, {}}},  {"complete", {5, {}}},
};

TEST(LayersTest, EachFolderIncludesOnlyLayersBelowItAndOnlyOsIncludesTheSystem) {
  int files = 0;
  for (const auto& folder : std::filesystem::directory_iterator(DIGEST_SOURCE_DIR "/src")) {
    const std::string name = folder.path().filename();
    ASSERT_TRUE(kLayers.contains(name)) << "src/" << name << " is in no layer";
    const Layer& layer = kLayers.at(name);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      ++files;
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("#include ")) continue;
        const std::string where = "src/" + name + "/" + entry.path().filename().string() + ": ";
        const std::string header = line.substr(10, line.size() - 11);
        if (line[9] == '"') {
          const std::string other = header.substr(0, header.find('/'));
          if (other == header) continue;  // generated in the build tree
          ASSERT_TRUE(kLayers.contains(other)) << where << line;
          EXPECT_TRUE(other == name || kLayers.at(other).level < layer.level) << where << line;
          continue;
        }
        bool allowed = header.find(".h") == std::string::npos &&
                       header.find('/') == std::string::npos;  // the C++ library
        for (const std::string& library : layer.libraries) {
          allowed = allowed || header.starts_with(library);
        }
        // An os header hands what it includes to every layer above: only
        // its sources may include the system's.
        const bool os_source = name == "os" && entry.path().extension() == ".cpp";
        EXPECT_TRUE(allowed || os_source) << where << line;
      }
    }
  }
  EXPECT_GT(files, 0);
}

// The Keccak variants' test hook is built into the tests' hash library
// alone: the program's symbols name none of it, while a program that uses
// the hook, this one, holds it.
TEST(LayersTest, TheProgramHoldsNoTestHook) {
  const ScopedKeccakVariant portable(SupportedKeccakVariants().front());
  const std::string program = testing::ReadFile(DIGEST_EXECUTABLE);
  const std::string self = testing::ReadFile("/proc/self/exe");
  ASSERT_NE(program.find("ChosenKeccakVariant"), std::string::npos)
      << "the program holds no symbols to look at";
  for (const char* hook :
       {"ScopedKeccakVariant", "SupportedKeccakVariants", "variant_for_testing"}) {
    EXPECT_EQ(program.find(hook), std::string::npos) << hook;
    EXPECT_NE(self.find(hook), std::string::npos) << hook;
  }
}

}  // namespace
}  // namespace digest
