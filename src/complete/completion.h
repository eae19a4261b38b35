// What a TAB offers on the command line of digest or of one of its tool
// names: options, then a tool name after digest, then paths, each offered
// as the pattern that matches exactly that path (the program reads every
// path argument as a pattern); directories alone after -install. Each
// candidate is written as the shell must insert it. Nothing a word holds is
// run: variables are read from what the shell passed, users' homes from the
// user database, looked up before anything else.
#pragma once

#include "complete/request.h"

namespace digest {

struct Command;

// What to offer for `request`, whose command is `command`
// (ResolveCommand), from the directory it runs in.
CompletionAnswer Complete(const CompletionRequest& request, const Command& command);
CompletionAnswer Complete(const CompletionRequest& request);

}  // namespace digest
