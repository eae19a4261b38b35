/*
 * Writes a fixed banner to standard output, one WriteAll call per line, with each text joined from
 * string literals at compile time so nothing is formatted at run time.
 */
#include "install/author_information.h"

#include <string_view>

#include "author_config.h"
#include "os/raw_io.h"
#include "os/standard_streams.h"

namespace digest {

void AuthorInformation() {
  constexpr std::string_view kRule = "----------------------------------------\n";
  WriteAll(kStandardOutput, "welcome to our website " DIGEST_WEBSITE "\n");
  WriteAll(kStandardOutput, kRule);
  WriteAll(kStandardOutput, "腾讯扣扣：" DIGEST_MESSAGING_ACCOUNT "\n");
  WriteAll(kStandardOutput, "电子邮箱：" DIGEST_EMAIL "\n");
  WriteAll(kStandardOutput, kRule);
}

}  // namespace digest
