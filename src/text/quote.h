// Double-quoted rendering of arbitrary bytes for messages.
#pragma once

#include <string>
#include <string_view>

namespace digest {

// Returns `text` between double quotes, escaping `"` and `\`; \a \b \f \n \r
// \t \v for those controls; \xNN for other ASCII controls, DEL and bytes that
// are not valid UTF-8; \uNNNN or \UNNNNNNNN for other unprintable characters.
// Printable characters, non-ASCII ones included, appear as they are.
std::string Quote(std::string_view text);

}  // namespace digest
