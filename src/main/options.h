// The command line: the options -author and -install, then the rest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace digest {

struct Options {
  bool author = false;
  std::string install;                 // a directory; empty when not given
  std::vector<std::string> remaining;  // the arguments after the options
};

struct ParseResult {
  enum Kind { kOk, kHelp, kError } kind = kOk;
  std::string error;  // the message line for kError, without its newline
  Options options;
};

// Parses the arguments after the program name. Options come first, with one
// or two dashes; a value is attached with "=" or, for -install only, taken
// from the next argument. Parsing stops at "--" (which is dropped), at "-"
// or an empty argument, and at the first argument not starting with "-".
// -h and -help ask for help.
ParseResult ParseOptions(const std::vector<std::string>& arguments);

// The usage text, naming the program as it was invoked.
std::string UsageText(std::string_view program_name);

}  // namespace digest
