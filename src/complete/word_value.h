// What the shell makes of a typed word: its variables' values and a leading
// ~'s directory, taken from what the adapter passed and the password
// database, never by running anything.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "complete/request.h"
#include "complete/shell_word.h"

namespace digest {

// Looks up in the user database the home of every user that a leading
// ~user of the request's words names, into `request.homes`.
void LookUpHomes(CompletionRequest& request);

// The directory that a leading ~, ~user, ~+ or ~- stands for; nullopt
// where the shell leaves it as typed (no such user).
std::optional<std::string> TildeValue(const CompletionRequest& request, const std::string& user);

// The value that the shell makes of pieces [first, last) of a word read
// whole; nullopt where it cannot be told.
std::optional<std::string> ValueOf(const CompletionRequest& request,
                                   const std::vector<WordPiece>& pieces, std::size_t first,
                                   std::size_t last);

// The value of a whole typed word; nullopt where it holds what cannot be
// read.
std::optional<std::string> WordValue(const CompletionRequest& request, std::string_view typed);

}  // namespace digest
