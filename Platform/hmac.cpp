// HMAC through OpenSSL's one-shot interface; the hash is chosen by name
// without regard to case, as the platform's algorithm identifiers are.
#include "Platform/hmac.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <strings.h>

#include "Platform/win_error.h"

namespace platform {

namespace {

const EVP_MD* hash_by_name(const char* name) {
  if (!name) return nullptr;
  struct known {
    const char* name;
    const EVP_MD* (*hash)();
  };
  static const known table[] = {
      {"SHA1", EVP_sha1}, {"SHA256", EVP_sha256}, {"SHA384", EVP_sha384},
      {"SHA512", EVP_sha512}, {"MD5", EVP_md5},
  };
  for (const known& entry : table)
    if (strcasecmp(entry.name, name) == 0) return entry.hash();
  return nullptr;
}

}  // namespace

size_t hmac(const char* hash_name, const void* key, size_t key_length, const void* data,
            size_t data_length, unsigned char* digest) {
  const EVP_MD* hash = hash_by_name(hash_name);
  if (!hash || !digest || (!key && key_length) || (!data && data_length)) {
    win_error::set_last(win_error::invalid_parameter);
    return 0;
  }
  static const unsigned char empty = 0;
  unsigned int length = 0;
  if (!HMAC(hash, key ? key : &empty, static_cast<int>(key_length),
            data ? static_cast<const unsigned char*>(data) : &empty, data_length, digest, &length)) {
    win_error::set_last(win_error::not_enough_memory);
    return 0;
  }
  win_error::set_last(win_error::success);
  return length;
}

}  // namespace platform
