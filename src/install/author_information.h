// The author banner.
#pragma once

namespace digest {

// Prints five lines: the web address, a rule, the messaging account, the
// e-mail address and the rule again. The values are fixed at build time.
void AuthorInformation();

}  // namespace digest
