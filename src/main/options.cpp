#include "main/options.h"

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

ParseResult Failure(std::string message) {
  ParseResult result;
  result.kind = ParseResult::kError;
  result.error = std::move(message);
  return result;
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& arguments) {
  ParseResult result;
  Options& options = result.options;
  std::size_t index = 0;
  while (index < arguments.size()) {
    const std::string& argument = arguments[index];
    if (argument.size() < 2 || argument[0] != '-') break;
    std::size_t dashes = 1;
    if (argument[1] == '-') {
      if (argument.size() == 2) {  // "--" ends the options and is dropped
        ++index;
        break;
      }
      dashes = 2;
    }
    const std::string_view text = std::string_view(argument).substr(dashes);
    if (text.empty() || text[0] == '-' || text[0] == '=') {
      return Failure("bad flag syntax: " + argument);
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
        return Failure("invalid boolean value " + Quote(value) + " for -author: parse error");
      }
    } else if (name == "install") {
      if (has_value) {
        options.install = value;
      } else if (index < arguments.size()) {
        options.install = arguments[index++];
      } else {
        return Failure("flag needs an argument: -install");
      }
    } else if (name == "help" || name == "h") {
      result.kind = ParseResult::kHelp;
      return result;
    } else {
      return Failure("flag provided but not defined: -" + std::string(name));
    }
  }
  options.remaining.assign(arguments.begin() + static_cast<std::ptrdiff_t>(index), arguments.end());
  return result;
}

std::string UsageText(std::string_view program_name) {
  std::string text = "Usage of ";
  text += program_name;
  text += ":\n  -author\n    \t\n  -install string\n    \t\n";
  return text;
}

}  // namespace digest
