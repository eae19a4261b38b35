// The digest families that the hash layer computes.
#pragma once

namespace digest {

// SHA-3's members differ by their digest length alone.
enum class Algorithm { kMd5, kSha1, kSha256, kSha384, kSha512, kSha3 };

}  // namespace digest
