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

// Restricts this process, and whatever it starts, to what `needs` says,
// as far as the kernel and this build know the rights. With Landlock: no
// executing, writing or truncating a file opened from now on, no making,
// removing, renaming or linking an entry (but the links asked for), no
// ioctl on a device opened from now on (ABI 5), no TCP bind or connect
// (ABI 4), no abstract UNIX socket or signal outside the process (ABI 6),
// no connecting or sending to a pathname UNIX socket made outside it
// (ABI 9), no UDP bind, connect or send (ABI 10). Where a standard stream
// is a terminal, a seccomp filter refuses typing into it (TIOCSTI) and
// pasting (TIOCLINUX), and every system call of another architecture's
// entry. What stays: reading files and listing directories; the calls no
// Landlock right covers (chmod, chown, utimensat, setxattr on what the user
// owns, flock, status); writing to the descriptors already open, such as
// the standard streams; sockets of other families. Where Landlock or
// seccomp is missing, disabled or refused, or cannot allow what `needs`
// asks, the run goes on without it: silently, with the same result.
void Confine(const RunNeeds& needs = {});

}  // namespace digest
