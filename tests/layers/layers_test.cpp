// The folders of src/ are layers. src/text holds pure functions, src/os
// every system call, src/tools the table; src/digest and src/install build
// on those three, and src/main on all. A folder includes its own headers
// and those of layers below it, never one of its own layer or above (so no
// two include each other), and only src/os includes a system header: so
// that nothing else can make a system call, and text can be fuzzed as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace digest {
namespace {

struct Layer {
  int level;
  // Headers in <...> with ".h" or "/" that the folder may include besides
  // the C++ library's: libcrypto's, and the compiler's own CPU test.
  std::vector<std::string> libraries;
};

const std::map<std::string, Layer> kLayers = {
    {"text", {0, {}}},    {"os", {0, {}}},
    {"tools", {0, {}}},   {"digest", {1, {"openssl/", "cpuid.h"}}},
    {"install", {1, {}}}, {"main", {2, {}}},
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
        EXPECT_TRUE(allowed || name == "os") << where << line;
      }
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace digest
