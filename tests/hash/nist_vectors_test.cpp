// NIST CAVP byte-oriented vectors (ShortMsg, LongMsg, Monte Carlo) and the
// RFC 1321 suite, from the files of python3-cryptography-vectors.
#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "hash/keccak_test_helper.h"
#include "support/str_hash.h"
#include "text/hex.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

// Turns each pair of hex digits into one byte, so "616263" gives "abc". The bound i + 1 < size()
// leaves out an unpaired last digit: "616" gives just "a", and empty text gives no bytes.
std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

// The digest by every Keccak variant that this machine runs, for SHA-3:
// they must all agree with the first, the portable one, which is returned.
std::string Digest(const char* name, const std::string& message) {
  const Tool tool = *FindTool(name);
  const std::span<const KeccakVariant> variants = KeccakVariantsFor(tool.algorithm);
  std::string first;
  for (const KeccakVariant& variant : variants) {
    const ScopedKeccakVariant use(variant);
    const std::string digest = testing::StrHash(tool, message);
    // The first round sets the reference and compares it with itself; differences can show from
    // the second variant on.
    if (first.empty()) first = digest;
    EXPECT_EQ(digest, first) << "Keccak " << variant.name;
  }
  return first;
}

// The "key = value" lines of a response file, in order.
std::vector<std::pair<std::string, std::string>> ReadFields(const std::string& file) {
  std::ifstream in(std::string(DIGEST_VECTOR_DIR) + "/" + file);
  // EXPECT, since gtest's ASSERT macros need a function returning void. After a failed open the
  // result is an empty list, which the callers' counts of checked digests also reject.
  EXPECT_TRUE(in.good()) << "missing vector file " << file;
  std::vector<std::pair<std::string, std::string>> fields;
  std::string line;
  while (std::getline(in, line)) {
    // getline keeps the carriage return of a CRLF line, and left in place it would become part of
    // the value and spoil the digest comparison.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t equals = line.find(" = ");
    // Section headers such as "[L = 20]" contain " = " too, so the bracket test is what keeps them
    // out. For "Len = 24", equals is 3: the key is "Len" and the value starts at index 6.
    if (line.empty() || line[0] == '#' || line[0] == '[' || equals == std::string::npos) continue;
    fields.emplace_back(line.substr(0, equals), line.substr(equals + 3));
  }
  return fields;
}

struct MessageFile {
  const char* tool;
  const char* file;
};

// Names the case by its file in test listings, not by its bytes.
void PrintTo(const MessageFile& p, std::ostream* os) { *os << p.file; }

class MessageVectorTest : public ::testing::TestWithParam<MessageFile> {};

// Len, Msg and MD lines are handled as they come, with the length and message kept between them.
// Len has to precede its Msg, which is decoded and checked by it, and MD closes the case.
TEST_P(MessageVectorTest, EveryVectorMatches) {
  std::size_t length_bits = 0, checked = 0;
  std::string message;
  for (const auto& [key, value] : ReadFields(GetParam().file)) {
    if (key == "Len") {
      length_bits = std::stoul(value);
    } else if (key == "Msg") {
      // "Len = 0" comes with "Msg = 00": the empty message.
      message = length_bits == 0 ? "" : FromHex(value);
      // Len counts bits: "616263" is 3 bytes and needs Len = 24. A mismatch stops the test, as the
      // digest would be of the wrong message.
      ASSERT_EQ(message.size() * 8, length_bits);
    } else if (key == "MD") {
      EXPECT_EQ(Digest(GetParam().tool, message), value) << "Len = " << length_bits;
      ++checked;
    }
  }
  // Without this a file yielding no MD line would pass with nothing compared.
  EXPECT_GT(checked, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cavp, MessageVectorTest,
                         ::testing::Values(MessageFile{"md5sum", "MD5/rfc-1321.txt"},
                                           MessageFile{"sha1sum", "SHA1/SHA1ShortMsg.rsp"},
                                           MessageFile{"sha1sum", "SHA1/SHA1LongMsg.rsp"},
                                           MessageFile{"sha256sum", "SHA2/SHA256ShortMsg.rsp"},
                                           MessageFile{"sha256sum", "SHA2/SHA256LongMsg.rsp"},
                                           MessageFile{"sha384sum", "SHA2/SHA384ShortMsg.rsp"},
                                           MessageFile{"sha384sum", "SHA2/SHA384LongMsg.rsp"},
                                           MessageFile{"sha512sum", "SHA2/SHA512ShortMsg.rsp"},
                                           MessageFile{"sha512sum", "SHA2/SHA512LongMsg.rsp"},
                                           MessageFile{"sha3sum224", "SHA3/SHA3_224ShortMsg.rsp"},
                                           MessageFile{"sha3sum224", "SHA3/SHA3_224LongMsg.rsp"},
                                           MessageFile{"sha3sum256", "SHA3/SHA3_256ShortMsg.rsp"},
                                           MessageFile{"sha3sum256", "SHA3/SHA3_256LongMsg.rsp"},
                                           MessageFile{"sha3sum384", "SHA3/SHA3_384ShortMsg.rsp"},
                                           MessageFile{"sha3sum384", "SHA3/SHA3_384LongMsg.rsp"},
                                           MessageFile{"sha3sum512", "SHA3/SHA3_512ShortMsg.rsp"},
                                           MessageFile{"sha3sum512", "SHA3/SHA3_512LongMsg.rsp"}),
                         [](const auto& info) {
                           // The file's name without its folder and extension.
                           std::string name = info.param.file;
                           name = name.substr(name.find('/') + 1);
                           name = name.substr(0, name.find('.'));
                           for (char& c : name) {
                             // gtest accepts only letters, digits and underscores here, so
                             // "rfc-1321" becomes "rfc_1321". The cast matters because isalnum is
                             // undefined for negative char values.
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

struct MonteFile {
  const char* tool;
  const char* file;
  bool sha3;  // SHA-3 chains single digests; SHA-1/2 hash three at a time
};

void PrintTo(const MonteFile& p, std::ostream* os) { *os << p.file; }

class MonteCarloTest : public ::testing::TestWithParam<MonteFile> {};

// The seed runs through the whole file: an MD line stands for 1000 chained digests, and its result
// is the starting seed of the next. Digests are decoded from hex each time, so raw bytes are
// hashed, not their text.
TEST_P(MonteCarloTest, EveryCheckpointMatches) {
  const MonteFile& p = GetParam();
  std::string seed;
  std::size_t checked = 0;
  for (const auto& [key, value] : ReadFields(p.file)) {
    if (key == "Seed") {
      seed = FromHex(value);
    } else if (key == "MD") {
      if (p.sha3) {
        for (int i = 0; i < 1000; ++i) seed = FromHex(Digest(p.tool, seed));
      } else {
        // The window starts as three copies of the seed; i from 3 to 1002 makes 1000 rounds, each
        // hashing the last three values joined, oldest first.
        std::string md[3] = {seed, seed, seed};
        for (int i = 3; i < 1003; ++i) {
          std::string next = FromHex(Digest(p.tool, md[0] + md[1] + md[2]));
          // The window slides by one. next is computed beforehand, as it needs the old md[0], and
          // moving from oldest to newest passes each value on before it is overwritten.
          md[0] = std::move(md[1]);
          md[1] = std::move(md[2]);
          md[2] = std::move(next);
        }
        seed = md[2];
      }
      // A wrong checkpoint ends the test, since the later ones are all computed from it.
      ASSERT_EQ(HexEncode(reinterpret_cast<const unsigned char*>(seed.data()), seed.size()), value)
          << "checkpoint " << checked;
      ++checked;
    }
  }
  // An exact count, so a truncated file fails even if its checkpoints match.
  EXPECT_EQ(checked, 100u);
}

INSTANTIATE_TEST_SUITE_P(Cavp, MonteCarloTest,
                         ::testing::Values(MonteFile{"sha1sum", "SHA1/SHA1Monte.rsp", false},
                                           MonteFile{"sha256sum", "SHA2/SHA256Monte.rsp", false},
                                           MonteFile{"sha384sum", "SHA2/SHA384Monte.rsp", false},
                                           MonteFile{"sha512sum", "SHA2/SHA512Monte.rsp", false},
                                           MonteFile{"sha3sum224", "SHA3/SHA3_224Monte.rsp", true},
                                           MonteFile{"sha3sum256", "SHA3/SHA3_256Monte.rsp", true},
                                           MonteFile{"sha3sum384", "SHA3/SHA3_384Monte.rsp", true},
                                           MonteFile{"sha3sum512", "SHA3/SHA3_512Monte.rsp", true}),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           // Once cut, these file names hold only letters, digits and underscores,
                           // so no replacement is needed.
                           name = name.substr(name.find('/') + 1);
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace digest
