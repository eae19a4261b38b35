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

}  // namespace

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

    if (name == "author") {
      if (!has_value) {
        options.author = true;
      } else if (!ParseBool(value, options.author)) {
        return Failure("invalid boolean value ", value, " for -author: parse error", true);
      }
    } else if (name == "install") {
      if (has_value) {
        options.install = value;
      } else if (index < arguments.size()) {
        options.install = arguments[index++];
      } else {
        return Failure("flag needs an argument: -", "install");
      }
    } else if (name == "help" || name == "h") {
      result.kind = ParseResult::kHelp;
      return result;
    } else {
      return Failure("flag provided but not defined: -", name);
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
  WriteAll(kStandardError, "  -author\n    \t\n");
  WriteAll(kStandardError, "  -install string\n    \t\n");
}

}  // namespace digest
