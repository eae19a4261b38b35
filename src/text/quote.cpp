/*
 * Renders arbitrary bytes as a double-quoted string. Quote decodes one unit at a time and copies
 * it, puts a backslash before it, or hands it to AppendEscaped. Both append to the same string, so
 * the output keeps the order of the input.
 */
#include "text/quote.h"

#include "text/hex.h"
#include "text/printable.h"
#include "text/utf8.h"

namespace digest {
namespace {

void AppendEscaped(std::string& out, const Utf8Unit& unit, unsigned char byte) {
  switch (unit.code_point) {
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\v': out += "\\v"; return;
    default: break;
  }
  // An invalid unit carries U+FFFD as its code point, so the raw byte is written instead: a stray
  // 0xFF gives \xff, while a real U+FFFD never takes this branch.
  if (!unit.valid || unit.code_point < 0x20 || unit.code_point == 0x7F) {
    out += "\\x";
    AppendHex(out, byte, 2);
  } else if (unit.code_point < 0x10000) {
    out += "\\u";
    AppendHex(out, unit.code_point, 4);
  } else {
    out += "\\U";
    AppendHex(out, unit.code_point, 8);
  }
}

}  // namespace

std::string Quote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Unit unit = DecodeUtf8(text, pos);
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (unit.valid && (unit.code_point == '"' || unit.code_point == '\\')) {
      out += '\\';
      out += static_cast<char>(unit.code_point);
    } else if (unit.valid && IsPrintable(unit.code_point)) {
      out.append(text.substr(pos, unit.length));
    } else {
      AppendEscaped(out, unit, byte);
    }
    // An invalid unit has length 1, so decoding resumes at the very next byte.
    pos += unit.length;
  }
  out += '"';
  return out;
}

}  // namespace digest
