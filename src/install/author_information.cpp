#include "install/author_information.h"

#include <unistd.h>

#include <string_view>

#include "author_config.h"
#include "platform/raw_io.h"

namespace digest {

void AuthorInformation() {
  constexpr std::string_view kLines[] = {
      "welcome to our website " DIGEST_WEBSITE "\n", "----------------------------------------\n",
      "腾讯扣扣：" DIGEST_MESSAGING_ACCOUNT "\n",    "电子邮箱：" DIGEST_EMAIL "\n",
      "----------------------------------------\n",
  };
  for (const std::string_view line : kLines) WriteAll(STDOUT_FILENO, line);
}

}  // namespace digest
