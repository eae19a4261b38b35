// bash's writing: what it inserts, and what its adapter reads.
#pragma once

#include <string>
#include <string_view>

#include "complete/shell_word.h"

namespace digest {

// `value` written for bash so that bash reads it back as `value`: inside the
// quote `context` when one is open there (the text stays inside it), bare
// otherwise. bash's history expansion is kept off any "!".
std::string QuoteForBash(std::string_view value, ShellQuote context);

}  // namespace digest
