#include "install/author_information.h"

#include <unistd.h>

#include <string_view>

#include "author_config.h"
#include "os/raw_io.h"

namespace digest {

void AuthorInformation() {
  constexpr std::string_view kRule = "----------------------------------------\n";
  WriteAll(STDOUT_FILENO, "welcome to our website " DIGEST_WEBSITE "\n");
  WriteAll(STDOUT_FILENO, kRule);
  WriteAll(STDOUT_FILENO, "腾讯扣扣：" DIGEST_MESSAGING_ACCOUNT "\n");
  WriteAll(STDOUT_FILENO, "电子邮箱：" DIGEST_EMAIL "\n");
  WriteAll(STDOUT_FILENO, kRule);
}

}  // namespace digest
