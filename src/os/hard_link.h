// Hard links.
#pragma once

#include <string>

namespace digest {

// Makes `link` a new name of the file `target` (linkat, following neither,
// never replacing an existing `link`). False when the link was not made.
bool MakeHardLink(const std::string& target, const std::string& link);

}  // namespace digest
