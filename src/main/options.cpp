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

ParseResult Failure(std::string_view before, std::string_view subject, std::string_view after = "",
                    bool quoted = false) {
  ParseResult result;
  result.kind = ParseResult::kError;
  result.error = {before, subject, after, quoted};
  return result;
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

ParseResult ParseOptions(std::span<const char* const> arguments) {
  ParseResult result;
  Options& options = result.options;
  std::size_t index = 0;
  while (index < arguments.size()) {
    const std::string_view argument = arguments[index];
    if (argument.size() < 2 || argument[0] != '-') break;
    std::size_t dashes = 1;
    if (argument[1] == '-') {
      if (argument.size() == 2) {  // "--" ends the options and is dropped
        ++index;
        break;
      }
      dashes = 2;
    }
    const std::string_view text = argument.substr(dashes);
    if (text.empty() || text[0] == '-' || text[0] == '=') {
      return Failure("bad flag syntax: ", argument);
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
    if (option == nullptr) return Failure("flag provided but not defined: -", name);
    switch (option->kind) {
      case OptionSpec::kHelp: result.kind = ParseResult::kHelp; return result;
      case OptionSpec::kBoolean:
        // One boolean option: -author.
        if (!has_value) {
          options.author = true;
        } else if (!ParseBool(value, options.author)) {
          return Failure("invalid boolean value ", value, " for -author: parse error", true);
        }
        break;
      case OptionSpec::kString:
        // One string option: -install.
        if (has_value) {
          options.install = value;
        } else if (index < arguments.size()) {
          options.install = arguments[index++];
        } else {
          return Failure("flag needs an argument: -", "install");
        }
        break;
    }
  }
  options.remaining = arguments.subspan(index);
  return result;
}

void ReportToStandardError(const ParseResult& result, std::string_view program_name) {
  if (result.kind == ParseResult::kError) {
    const OptionError& e = result.error;
    // Only a quoted value needs memory: the other lines go out as they are.
    if (e.quoted) {
      WriteAll(kStandardError, {e.before, Quote(e.subject), e.after, "\n"});
    } else {
      WriteAll(kStandardError, {e.before, e.subject, e.after, "\n"});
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
