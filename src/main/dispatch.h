// What one run does, chosen from the parsed command line.
#pragma once

#include <string_view>

#include "main/options.h"

namespace digest {

// The banner if -author is set; else the installer if -install is not empty;
// else a digest by the tool that the executable's name, or failing that the
// first remaining argument, names: of the files the other arguments match,
// or of standard input when there are none. Ends silently when no tool is
// named. `program_name` is the name the process was started under. Returns
// the run's exit status: 0, or 1 where the installer cannot find the file
// it runs from, and so links nothing.
int Dispatch(const Options& options, std::string_view program_name);

}  // namespace digest
