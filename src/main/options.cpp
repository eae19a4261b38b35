#include "main/options.h"

#include "os/raw_io.h"
#include "os/standard_streams.h"
#include "text/quote.h"

namespace digest {
namespace {

// The words a boolean option accepts as an attached value.
bool ParseBool(std::string_view text, bool& value) {
  for (std::string_view word : {"1", "t", "T", "TRUE", "true", "True"}) {
    if (text == word) return value = true, true;
  }
  for (std::string_view word : {"0", "f", "F", "FALSE", "false", "False"}) {
    if (text == word) return value = false, true;
  }
  return false;
}

OptionError Message(std::string_view before, std::string_view subject) {
  return {before, subject, "", false, "", ""};
}

OptionScan Failure(OptionScan scan, const OptionError& error) {
  scan.state = OptionScan::kError;
  scan.error = error;
  return scan;
}

// One option word as written: "-NAME" or "--NAME", either with "=VALUE"
// (an "=" after the name's first byte).
struct OptionWord {
  std::string_view name;
  std::string_view value;
  bool has_value = false;
  std::size_t value_start = 0;  // where the value begins in the word
};

// The reading of `argument`, which begins with "-" and is neither "-" nor
// "--"; nullopt where its syntax is bad.
std::optional<OptionWord> ReadOptionWord(std::string_view argument) {
  const std::size_t dashes = argument[1] == '-' ? 2 : 1;
  const std::string_view text = argument.substr(dashes);
  if (text.empty() || text[0] == '-' || text[0] == '=') return std::nullopt;
  OptionWord word{text, "", false, 0};
  if (const std::size_t equals = text.find('=', 1); equals != std::string_view::npos) {
    word.name = text.substr(0, equals);
    word.value = text.substr(equals + 1);
    word.has_value = true;
    word.value_start = dashes + equals + 1;
  }
  return word;
}

// Whether `argument` is read as an option: two bytes or more, the first
// "-" ("--" ends the options).
bool IsOptionWord(std::string_view argument) {
  return argument.size() >= 2 && argument[0] == '-' && argument != "--";
}

// The usage text lists the options in byte order of their names.
constexpr bool InByteOrder() {
  std::string_view last;
  for (const OptionSpec& option : kOptionTable) {
    if (option.kind == OptionSpec::kHelp) continue;
    if (option.name <= last) return false;
    last = option.name;
  }
  return true;
}
static_assert(InByteOrder());

}  // namespace

const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& option : kOptionTable) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

OptionScan ScanOptions(const Arguments& arguments) {
  OptionScan scan;
  Options& options = scan.options;
  std::size_t& index = scan.end;
  while (index < arguments.size()) {
    const std::string_view argument = arguments[index];
    if (argument == "--") {  // ends the options and is dropped
      ++index;
      scan.by_double_dash = true;
      break;
    }
    if (!IsOptionWord(argument)) break;
    const std::optional<OptionWord> word = ReadOptionWord(argument);
    if (!word) return Failure(scan, Message("bad flag syntax: ", argument));
    ++index;
    const std::string_view name = word->name;
    const std::string_view value = word->value;
    const bool has_value = word->has_value;

    const OptionSpec* option = FindOption(name);
    if (option == nullptr) return Failure(scan, Message("flag provided but not defined: -", name));
    switch (option->kind) {
      case OptionSpec::kHelp: scan.state = OptionScan::kHelp; return scan;
      case OptionSpec::kBoolean:
        if (!has_value) {
          options.*option->flag = true;
        } else if (!ParseBool(value, options.*option->flag)) {
          return Failure(scan, {"invalid boolean value ", value, " for -", true, option->name,
                                ": parse error"});
        }
        break;
      case OptionSpec::kString:
        if (has_value) {
          options.*option->text = value;
        } else if (index < arguments.size()) {
          options.*option->text = arguments[index++];
        } else {
          scan.state = OptionScan::kValueNext;
          scan.awaiting = option;
          return scan;
        }
        break;
    }
  }
  return scan;
}

std::vector<std::string> OptionSpellings() {
  std::vector<std::string> words;
  for (const OptionSpec& option : kOptionTable) {
    for (const std::string_view dashes : {"-", "--"}) {
      words.push_back(std::string(dashes) + std::string(option.name));
    }
  }
  return words;
}

bool MayBecomeOption(std::string_view typed) { return typed.starts_with('-'); }

std::size_t DirectoryValueStart(std::string_view word) {
  if (!IsOptionWord(word)) return 0;
  const std::optional<OptionWord> read = ReadOptionWord(word);
  if (!read || !read->has_value) return 0;
  const OptionSpec* option = FindOption(read->name);
  return option != nullptr && option->takes_directory ? read->value_start : 0;
}

ParseResult ParseOptions(std::span<const char* const> arguments) {
  const OptionScan scan = ScanOptions(arguments);
  ParseResult result;
  switch (scan.state) {
    case OptionScan::kEnded:
      result.options = scan.options;
      result.options.remaining = arguments.subspan(scan.end);
      break;
    case OptionScan::kHelp: result.kind = ParseResult::kHelp; break;
    case OptionScan::kError:
      result.kind = ParseResult::kError;
      result.error = scan.error;
      break;
    case OptionScan::kValueNext:
      result.kind = ParseResult::kError;
      result.error = Message("flag needs an argument: -", scan.awaiting->name);
      break;
  }
  return result;
}

void ReportToStandardError(const ParseResult& result, std::string_view program_name) {
  if (result.kind == ParseResult::kError) {
    const OptionError& e = result.error;
    // Only a quoted value needs memory: the other lines go out as they are.
    if (e.quoted) {
      WriteAll(kStandardError, {e.before, Quote(e.subject), e.after, e.option, e.end, "\n"});
    } else {
      WriteAll(kStandardError, {e.before, e.subject, e.after, e.option, e.end, "\n"});
    }
  }
  WriteAll(kStandardError, {"Usage of ", program_name, ":\n"});
  // In byte order of the names, as the table has them; the value's kind
  // after a string option; each with its usage text, which is empty.
  for (const OptionSpec& option : kOptionTable) {
    if (option.kind == OptionSpec::kHelp) continue;
    WriteAll(kStandardError, {"  -", option.name,
                              option.kind == OptionSpec::kString ? " string" : "", "\n    \t\n"});
  }
}

}  // namespace digest
