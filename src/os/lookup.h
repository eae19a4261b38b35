// What the system says of names: users' home directories, commands on
// PATH, where a path leads.
#pragma once

#include <optional>
#include <string>

namespace digest {

// The home directory of the user `name` (the password database); nullopt
// for no such user.
std::optional<std::string> HomeOfUser(const std::string& name);

// The file that the command `name` (no "/" in it) runs: the first
// executable regular file of that name in the directories of `search_path`
// (PATH's syntax: an empty directory is the working one); nullopt for none.
std::optional<std::string> FindCommand(const std::string& name, const std::string& search_path);

// `path` with every symbolic link, "." and ".." resolved, as an absolute
// path; nullopt when it leads nowhere.
std::optional<std::string> ResolvedPath(const std::string& path);

}  // namespace digest
