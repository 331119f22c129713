// Keyed hashes (HMAC) for one-time codes and signatures, by the hash names
// the system uses ("SHA1", "SHA256", "SHA384", "SHA512", "MD5").
#pragma once
#include <cstddef>

namespace platform {

constexpr size_t HMAC_MAX_DIGEST = 64;

// The HMAC of data under key into digest (HMAC_MAX_DIGEST bytes of room);
// the digest's length, or 0 with the last error set (87 for a hash name
// that is not known, 8 when the library fails).
size_t hmac(const char* hash_name, const void* key, size_t key_length, const void* data,
            size_t data_length, unsigned char* digest);

}  // namespace platform
