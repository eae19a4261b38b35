// What one run does, chosen from the parsed command line.
#pragma once

#include "main/options.h"

namespace digest {

// The banner if -author is set; else the installer if -install is not empty;
// else a digest by the tool that the executable's name, or failing that the
// first remaining argument, names: of the files the other arguments match,
// or of standard input when there are none. Ends silently when no tool is
// named.
void Dispatch(const Options& options);

}  // namespace digest
