// The command of a completed line, and what the program makes of it.
#pragma once

#include <cstddef>
#include <string>

#include "complete/request.h"

namespace digest {

struct Command {
  bool ours = false;     // it runs this program
  std::string name;      // the executable name that the program reads as its own
  std::size_t word = 0;  // the index in the request's words of the word naming it
  // Where it runs, as a wrapper sets it (env -C DIR), from the shell's
  // directory; empty: there.
  std::string directory;
};

// The file that the command word runs (past wrappers that run the rest of
// the line as a command, src/complete/wrappers.def: env, command, exec,
// nice, nohup, sudo, time, read as each runs its command: the PATH it looks
// it up in, cleared, set, unset or the default one, and the directory it
// runs it in), and what
// the program makes of it: the base name of the file it leads to, links
// resolved (Linux reports the executable's path so), less its last
// extension, chooses the tool. The command is this program where it is the
// same file as the adapter's digest or the digest on PATH; not where what
// runs cannot be told (sudo's own path for a bare name, env -S).
Command ResolveCommand(const CompletionRequest& request);

}  // namespace digest
