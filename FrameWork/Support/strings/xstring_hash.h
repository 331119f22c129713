// Small hashes of 8-bit text.
#pragma once
#include <cstdint>

namespace xString {

// 16-bit multiplicative hash: from seed, hash = hash * 33 + byte (mod 65536)
// for every byte; the empty (or null) text gives the seed.
int hash_string_16(const char* text, uint16_t seed);

}  // namespace xString
