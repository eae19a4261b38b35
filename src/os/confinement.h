// Giving up, once a run knows what it does, every right its job does not
// need: a fault anywhere in the process (ours, a library's) can then do no
// more than the run itself would.
#pragma once

#include <string>

namespace digest {

// What a run still needs besides reading files and listing directories,
// which every run keeps.
struct RunNeeds {
  // Where the installer links: regular files made beneath `links_in`, each
  // a hard link to a file beneath `links_from` (its executable's
  // directory). Empty: no link.
  std::string links_in;
  std::string links_from;
};

// Restricts this process, and whatever it starts, with Landlock to what
// `needs` says: no executing, writing or truncating a file opened from now
// on, no making, removing, renaming or linking an entry (but the links
// asked for), no device ioctl, no TCP bind or connect, no abstract socket or
// signal outside the process, as far as the kernel and this build know those
// rights. Descriptors already open (the standard streams) keep theirs.
// Where Landlock is missing, disabled or refused, or cannot allow what
// `needs` asks, the run goes on unconfined: silently, with the same result.
void Confine(const RunNeeds& needs = {});

}  // namespace digest
