// The command line: the options -author and -install, then the rest.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace digest {

// Views into the arguments that were parsed: nothing is copied, so that
// parsing needs no memory and its outcome stands whatever runs out later.
struct Options {
  bool author = false;
  std::string_view install;                // a directory; empty when not given
  std::span<const char* const> remaining;  // the arguments after the options
};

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
  // Where its value goes: `flag` for a boolean, `text` for a string.
  bool Options::* flag = nullptr;
  std::string_view Options::* text = nullptr;
};
inline constexpr OptionSpec kOptionTable[] = {
    {"author", OptionSpec::kBoolean, false, &Options::author, nullptr},
    {"install", OptionSpec::kString, true, nullptr, &Options::install},
    {"help", OptionSpec::kHelp, false},
    {"h", OptionSpec::kHelp, false},
};

// The entry of kOptionTable named `name`; nullptr for none.
const OptionSpec* FindOption(std::string_view name);

// The words that name the options on a command line, each name with one
// dash and with two, in the table's order.
std::vector<std::string> OptionSpellings();

// Whether `typed`, a word being typed where options may still come, can
// become one: it begins with "-".
bool MayBecomeOption(std::string_view typed);

// Where, in `word` as typed ("-install=DIR"), the attached value of an
// option whose value names a directory begins; 0 where `word` is no such
// option with a value attached.
std::size_t DirectoryValueStart(std::string_view word);

// The message line of an option error, in parts: `subject` comes from the
// command line and is shown between double quotes when `quoted`; `option`,
// the table's name of the option, and `end` follow `after`.
struct OptionError {
  std::string_view before;
  std::string_view subject;
  std::string_view after;
  bool quoted = false;
  std::string_view option;
  std::string_view end;
};

struct ParseResult {
  enum Kind { kOk, kHelp, kError } kind = kOk;
  OptionError error;  // for kError
  Options options;
};

// The arguments to read options from: the process's, or the words of a
// command line being typed, as the shell will pass them.
class Arguments {
 public:
  Arguments(std::span<const char* const> argv) : argv_(argv) {}     // NOLINT: either kind
  Arguments(std::span<const std::string> words) : words_(words) {}  // NOLINT
  std::size_t size() const { return argv_.empty() ? words_.size() : argv_.size(); }
  std::string_view operator[](std::size_t i) const {
    return argv_.empty() ? std::string_view(words_[i]) : std::string_view(argv_[i]);
  }

 private:
  std::span<const char* const> argv_;
  std::span<const std::string> words_;
};

// How far the options of a command line reach, and what they make of the
// run: the one reading of the grammar, by the parser and by the shells'
// completion alike.
struct OptionScan {
  enum State {
    kEnded,      // the options end before `end`, the first remaining argument
    kValueNext,  // the last argument is `awaiting`, whose value is still to come
    kHelp,       // a help request: the run ends at the options
    kError,      // an option error (`error`): the run ends at the options
  } state = kEnded;
  std::size_t end = 0;
  bool by_double_dash = false;  // kEnded by "--"
  const OptionSpec* awaiting = nullptr;
  OptionError error;
  // What the options set (`remaining` aside).
  Options options;
};

// Reads options from `arguments`, with one or two dashes; a value is
// attached with "=" or, for a string option, taken from the next argument.
// Reading stops at "--" (which is dropped), at "-" or an empty argument,
// and at the first argument not starting with "-". -h and -help ask for
// help.
OptionScan ScanOptions(const Arguments& arguments);

// Parses the arguments after the program name, as ScanOptions reads them;
// a string option with no value to come is an error.
ParseResult ParseOptions(std::span<const char* const> arguments);

// Writes the message line of `error` (when it is one) and the usage text,
// naming the program as it was invoked, to standard error.
void ReportToStandardError(const ParseResult& result, std::string_view program_name);

}  // namespace digest
