#include <cstdlib>
#include <span>
#include <string_view>

#include "main/dispatch.h"
#include "main/options.h"
#include "os/out_of_memory.h"
#include "os/standard_streams.h"

int main(int argc, char** argv) {
  // A start without even a program name counts as an empty name.
  const std::string_view program_name = argc > 0 ? argv[0] : "";
  const std::span<const char* const> arguments(argv + (argc > 0), argc > 0 ? argc - 1 : 0);

  // Parsing needs no memory and makes no system call, so an option error
  // ends with status 2 even when memory runs out while it is reported. A
  // run cut short for want of memory otherwise ends with 1, so that a
  // script can tell a truncated list or usage text from a whole one.
  const digest::ParseResult parsed = digest::ParseOptions(arguments);
  if (parsed.kind != digest::ParseResult::kOk) {
    const bool help = parsed.kind == digest::ParseResult::kHelp;
    digest::SetOutOfMemoryExitStatus(help ? EXIT_FAILURE : 2);
    digest::ReportToStandardError(parsed, program_name);
    return help ? EXIT_SUCCESS : 2;
  }
  digest::SetOutOfMemoryExitStatus(EXIT_FAILURE);
  digest::OpenMissingStandardStreams();
  return digest::Dispatch(parsed.options, program_name);
}
