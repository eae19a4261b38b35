// Making sure the three standard streams are open.
#pragma once

namespace digest {

// Opens each of standard input, output and error that is closed on the null
// device, so that a closed input reads as empty and no file the program opens
// later lands on descriptor 1 or 2 by accident.
void OpenMissingStandardStreams();

}  // namespace digest
