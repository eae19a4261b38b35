#include "complete/shell_quote.h"

namespace digest {
namespace {

// Bytes that bash reads as themselves wherever they stand in a bare word.
bool PlainInBash(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_-+.,/:@%").find(c) != std::string_view::npos ||
         static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

std::string QuoteForBash(std::string_view value, Quote context) {
  std::string text;
  for (const char c : value) {
    switch (context) {
      case Quote::kSingle:
        text += c == '\'' ? std::string_view("'\\''") : std::string_view(&c, 1);
        break;
      case Quote::kDouble:
        if (c == '!') {
          text += "\"\\!\"";  // history expansion reaches inside double quotes
        } else {
          if (std::string_view("\\$`\"").find(c) != std::string_view::npos) text += '\\';
          text += c;
        }
        break;
      case Quote::kNone:
        if (c == '\n') {
          text += "$'\\n'";  // a backslash before a newline would join lines
        } else {
          if (!PlainInBash(c)) text += '\\';
          text += c;
        }
        break;
    }
  }
  return text;
}

}  // namespace digest
