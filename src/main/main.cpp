#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "main/dispatch.h"
#include "main/options.h"
#include "os/out_of_memory.h"
#include "os/raw_io.h"
#include "os/standard_streams.h"

int main(int argc, char** argv) {
  digest::OpenMissingStandardStreams();
  digest::EndQuietlyWhenOutOfMemory();

  // A start without even a program name counts as an empty name.
  const std::string program_name = argc > 0 ? argv[0] : "";
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);

  digest::ParseResult parsed = digest::ParseOptions(arguments);
  if (parsed.kind != digest::ParseResult::kOk) {
    if (parsed.kind == digest::ParseResult::kError) {
      digest::WriteAll(STDERR_FILENO, parsed.error + "\n");
    }
    digest::WriteAll(STDERR_FILENO, digest::UsageText(program_name));
    return parsed.kind == digest::ParseResult::kHelp ? EXIT_SUCCESS : 2;
  }
  digest::Dispatch(std::move(parsed.options));
  return EXIT_SUCCESS;
}
