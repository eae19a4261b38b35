// The text folder holds pure functions: it includes the C++ standard
// library and its own headers, never a system header, so that none of it can
// make a system call and every piece can be fuzzed as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace digest {
namespace {

TEST(TextLayerTest, IncludesNoSystemHeader) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(DIGEST_SOURCE_DIR "/src/text")) {
    ++files;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (!line.starts_with("#include")) continue;
      // "text/..." of our own, or <name> of the C++ library: no ".h", no "/".
      const bool own = line.starts_with("#include \"text/");
      const bool standard = line.starts_with("#include <") &&
                            line.find(".h>") == std::string::npos &&
                            line.find('/') == std::string::npos;
      EXPECT_TRUE(own || standard) << entry.path().filename() << ": " << line;
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace digest
