// The command of a completed line, and what the program makes of it.
#pragma once

#include <cstddef>

#include "complete/completion.h"

namespace digest {

struct Command {
  bool ours = false;        // it runs this program
  bool tool_given = false;  // the name that the program reads as its own is a tool's
  std::size_t word = 0;     // the index in the request's words of the word naming it
};

// The file that the command word runs (past wrappers that run the rest of
// the line as a command: env, command, exec, nice, nohup, sudo, time, with
// their options and env's assignments), found on the line's PATH, and what
// the program makes of it: the base name of the file it leads to, links
// resolved (Linux reports the executable's path so), less its last
// extension, chooses the tool. The command is this program where it is the
// same file as the adapter's digest or the digest on PATH.
Command ResolveCommand(const CompletionRequest& request);

// Only whether the command of `request` leads to this program.
bool CommandIsThisProgram(const CompletionRequest& request);

}  // namespace digest
