// The option parser: an argument vector from the input, split at NUL bytes.
// What it leaves is always a suffix of its input, less one "--".
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "main/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\0') {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  const digest::ParseResult result = digest::ParseOptions(argv);
  if (result.kind == digest::ParseResult::kError) {
    // One of the four messages, about part of one argument.
    const digest::OptionError& e = result.error;
    FUZZ_CHECK((e.before == "bad flag syntax: " && !e.quoted) ||
               (e.before == "flag provided but not defined: -" && !e.quoted) ||
               (e.before == "flag needs an argument: -" && e.subject == "install") ||
               (e.before == "invalid boolean value " && e.quoted && e.after == " for -" &&
                e.option == "author" && e.end == ": parse error"));
    bool inside = e.subject == "install";
    for (const std::string& arg : args) {
      const std::string_view whole = arg;
      inside = inside || (e.subject.data() >= whole.data() &&
                          e.subject.data() + e.subject.size() <= whole.data() + whole.size());
    }
    FUZZ_CHECK(inside);
    return 0;
  }
  if (result.kind == digest::ParseResult::kHelp) return 0;

  const std::span<const char* const> rest = result.options.remaining;
  FUZZ_CHECK(rest.size() <= args.size());
  const std::size_t start = args.size() - rest.size();
  for (std::size_t i = 0; i < rest.size(); ++i) FUZZ_CHECK(rest[i] == args[start + i]);
  // Everything before the rest was options and their values, or one "--".
  if (!rest.empty() && start > 0 && args[start - 1] != "--") {
    const std::string_view first = rest[0];
    FUZZ_CHECK(first.size() < 2 || first[0] != '-');
  }
  return 0;
}
