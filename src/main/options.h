// The command line: the options -author and -install, then the rest.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace digest {

// The options that the command line takes, each with one or two dashes; the
// parser, its usage text and the shells' completion read them here.
struct OptionSpec {
  std::string_view name;
  enum Kind {
    kBoolean,  // set without a value, or with =WORD of the boolean words
    kString,   // a value attached with "=" or the next argument
    kHelp,     // asks for the usage text
  } kind;
  bool takes_directory;  // its value names a directory
};
inline constexpr OptionSpec kOptionTable[] = {
    {"author", OptionSpec::kBoolean, false},
    {"install", OptionSpec::kString, true},
    {"help", OptionSpec::kHelp, false},
    {"h", OptionSpec::kHelp, false},
};

// The entry of kOptionTable named `name`; nullptr for none.
const OptionSpec* FindOption(std::string_view name);

// Views into the arguments that were parsed: nothing is copied, so that
// parsing needs no memory and its outcome stands whatever runs out later.
struct Options {
  bool author = false;
  std::string_view install;                // a directory; empty when not given
  std::span<const char* const> remaining;  // the arguments after the options
};

// The message line of an option error, in three parts: `subject` comes from
// the command line and is shown between double quotes when `quoted`.
struct OptionError {
  std::string_view before;
  std::string_view subject;
  std::string_view after;
  bool quoted = false;
};

struct ParseResult {
  enum Kind { kOk, kHelp, kError } kind = kOk;
  OptionError error;  // for kError
  Options options;
};

// Parses the arguments after the program name. Options come first, with one
// or two dashes; a value is attached with "=" or, for -install only, taken
// from the next argument. Parsing stops at "--" (which is dropped), at "-"
// or an empty argument, and at the first argument not starting with "-".
// -h and -help ask for help.
ParseResult ParseOptions(std::span<const char* const> arguments);

// Writes the message line of `error` (when it is one) and the usage text,
// naming the program as it was invoked, to standard error.
void ReportToStandardError(const ParseResult& result, std::string_view program_name);

}  // namespace digest
