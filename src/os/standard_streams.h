// The three standard streams: their descriptors, and making sure they are
// open.
#pragma once

namespace digest {

// STDIN_FILENO, STDOUT_FILENO and STDERR_FILENO, for the folders that
// include no system header.
inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// Opens each of standard input, output and error that is closed on the null
// device, so that a closed input reads as empty and no file the program opens
// later lands on descriptor 1 or 2 by accident.
void OpenMissingStandardStreams();

}  // namespace digest
