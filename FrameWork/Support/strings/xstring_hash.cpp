// Small hashes of 8-bit text; the EDGAR writer stamps its saved files with
// hash_string_16.
#include "FrameWork/Support/strings/xstring_hash.h"

namespace xString {

int hash_string_16(const char* text, uint16_t seed) {
  uint16_t hash = seed;
  if (text == nullptr) return hash;
  for (const unsigned char* at = reinterpret_cast<const unsigned char*>(text); *at != 0; ++at)
    hash = static_cast<uint16_t>(hash * 33u + *at);
  return hash;
}

}  // namespace xString
