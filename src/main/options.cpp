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
    if (argument.size() < 2 || argument[0] != '-') break;
    std::size_t dashes = 1;
    if (argument[1] == '-') {
      if (argument.size() == 2) {  // "--" ends the options and is dropped
        ++index;
        scan.by_double_dash = true;
        break;
      }
      dashes = 2;
    }
    const std::string_view text = argument.substr(dashes);
    if (text.empty() || text[0] == '-' || text[0] == '=') {
      return Failure(scan, Message("bad flag syntax: ", argument));
    }
    ++index;
    std::string_view name = text;
    std::string_view value;
    bool has_value = false;
    if (const std::size_t equals = text.find('=', 1); equals != std::string_view::npos) {
      name = text.substr(0, equals);
      value = text.substr(equals + 1);
      has_value = true;
    }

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
