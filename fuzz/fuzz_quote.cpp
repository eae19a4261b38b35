// The quoted rendering: valid UTF-8 between double quotes that decodes back
// to exactly the input bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "support/utf8_encode.h"
#include "text/quote.h"
#include "text/utf8.h"

namespace {

// Tests that quoting is reversible by undoing it independently. The target quotes the input, walks
// the result to see that it is valid UTF-8, then has Unquote decode it, with Hex reading the
// digits of numeric escapes, and compares the bytes. Unquote answers nullopt for an escape or bare
// quote it does not accept, so malformed output fails the check instead of passing unnoticed.
std::optional<unsigned long> Hex(std::string_view text, std::size_t pos, std::size_t digits) {
  if (pos + digits > text.size()) return std::nullopt;
  unsigned long value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = text[pos + i];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned long>(digit);
  }
  return value;
}

// The inverse of Quote for the escapes it writes.
std::optional<std::string> Unquote(std::string_view quoted) {
  // The size test comes first because a lone quote is both front and back, and size() - 2 would
  // then wrap around.
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return std::nullopt;
  const std::string_view body = quoted.substr(1, quoted.size() - 2);
  std::string out;
  for (std::size_t pos = 0; pos < body.size();) {
    if (body[pos] == '"') return std::nullopt;
    if (body[pos] != '\\') {
      out += body[pos++];
      continue;
    }
    if (++pos >= body.size()) return std::nullopt;
    const char kind = body[pos++];
    const std::string_view simple = "abfnrtv\\\"";
    const std::string_view value = "\a\b\f\n\r\t\v\\\"";
    // The two strings run in parallel: n is at index 3 in simple, and value[3] is a newline.
    if (const std::size_t i = simple.find(kind); i != std::string_view::npos) {
      out += value[i];
      continue;
    }
    const std::size_t digits = kind == 'x' ? 2 : kind == 'u' ? 4 : kind == 'U' ? 8 : 0;
    const std::optional<unsigned long> code = digits ? Hex(body, pos, digits) : std::nullopt;
    if (!code) return std::nullopt;
    pos += digits;
    if (kind == 'x') {
      out += static_cast<char>(*code);
    } else {
      digest::testing::AppendUtf8(out, static_cast<char32_t>(*code));
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string quoted = digest::Quote(input);
  for (std::size_t pos = 0; pos < quoted.size();) {
    const digest::Utf8Unit unit = digest::DecodeUtf8(quoted, pos);
    FUZZ_CHECK(unit.valid);
    pos += unit.length;
  }
  const std::optional<std::string> back = Unquote(quoted);
  FUZZ_CHECK(back.has_value() && *back == input);
  return 0;
}
