// The per-user protection of stored secrets on OpenSSL's AES-256-GCM. The
// library is opened by absolute path on first use, as for the network code,
// so programs that keep no secret never load it.
#include "Platform/user_protection.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "Platform/library.h"
#include "Platform/settings_storage.h"
#include "Platform/file_save.h"
#include "Platform/win_error.h"

namespace platform {
namespace {

// Seals a secret as text and opens it again, with one 32-byte key per user. Both directions first
// take the libcrypto table from crypto(), then the key from user_key, which reads the key file or
// creates it, so the first use of either may write that file. The mutex from key_lock covers the
// path override and the whole read-or-create step. Values sealed under a key file that is later
// lost or replaced no longer open.
constexpr size_t KEY_BYTES = 32;
constexpr size_t NONCE_BYTES = 12;
constexpr size_t TAG_BYTES = 16;

// The few libcrypto functions the cipher needs.
struct crypto_calls {
  EVP_CIPHER_CTX* (*ctx_new)();
  void (*ctx_free)(EVP_CIPHER_CTX*);
  const EVP_CIPHER* (*aes_256_gcm)();
  int (*encrypt_init)(EVP_CIPHER_CTX*, const EVP_CIPHER*, ENGINE*, const unsigned char*, const unsigned char*);
  int (*encrypt_update)(EVP_CIPHER_CTX*, unsigned char*, int*, const unsigned char*, int);
  int (*encrypt_final)(EVP_CIPHER_CTX*, unsigned char*, int*);
  int (*decrypt_init)(EVP_CIPHER_CTX*, const EVP_CIPHER*, ENGINE*, const unsigned char*, const unsigned char*);
  int (*decrypt_update)(EVP_CIPHER_CTX*, unsigned char*, int*, const unsigned char*, int);
  int (*decrypt_final)(EVP_CIPHER_CTX*, unsigned char*, int*);
  int (*ctx_ctrl)(EVP_CIPHER_CTX*, int, int, void*);
  int (*rand_bytes)(unsigned char*, int);
  // True only when all the pointers above were found; callers test it before they call through any
  // of them.
  bool ready = false;
};

const crypto_calls& crypto() {
  // A function-local static runs the load once, even when several threads arrive together. A
  // failed load is kept too, so the process does not try again.
  static const crypto_calls calls = [] {
    crypto_calls c{};
    HMODULE module = load_library(CADREL_LIBCRYPTO_PATH);
    if (module == nullptr) return c;
    auto take = [&](auto& target, const char* name) {
      target = reinterpret_cast<std::remove_reference_t<decltype(target)>>(library_symbol(module, name));
      return target != nullptr;
    };
    // The chain stops at the first missing name, leaving ready false and the later pointers null.
    c.ready = take(c.ctx_new, "EVP_CIPHER_CTX_new") && take(c.ctx_free, "EVP_CIPHER_CTX_free") &&
              take(c.aes_256_gcm, "EVP_aes_256_gcm") && take(c.encrypt_init, "EVP_EncryptInit_ex") &&
              take(c.encrypt_update, "EVP_EncryptUpdate") && take(c.encrypt_final, "EVP_EncryptFinal_ex") &&
              take(c.decrypt_init, "EVP_DecryptInit_ex") && take(c.decrypt_update, "EVP_DecryptUpdate") &&
              take(c.decrypt_final, "EVP_DecryptFinal_ex") && take(c.ctx_ctrl, "EVP_CIPHER_CTX_ctrl") &&
              take(c.rand_bytes, "RAND_bytes");
    return c;
  }();
  return calls;
}

std::mutex& key_lock() {
  static std::mutex lock;
  return lock;
}
std::string& key_file_override() {
  static std::string path;
  return path;
}

constexpr char BASE64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64_encode(const std::string& bytes) {
  std::string out;
  size_t i = 0;
  // Written as i + 2 < size because size() - 2 would wrap round for an input shorter than two
  // bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    for (int shift : {18, 12, 6, 0}) out += BASE64[(n >> shift) & 63];
  }
  // One or two bytes are left over. The single byte 'M' (0x4D) becomes n = 0x4D0000, whose top two
  // groups are 19 and 16, giving "TQ==".
  if (i < bytes.size()) {
    uint32_t n = uint8_t(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= uint8_t(bytes[i + 1]) << 8;
    out += BASE64[(n >> 18) & 63];
    out += BASE64[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? BASE64[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Strict decoder: line breaks, blanks and missing padding are refused. After a false return the
// output may hold the groups decoded so far. Empty text decodes to no bytes and true.
bool base64_decode(const std::string& text, std::string* bytes) {
  bytes->clear();
  if (text.size() % 4 != 0) return false;
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t n = 0;
    int pads = 0;
    for (size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      // strchr also finds the terminating null, so a null character is ruled out first; it would
      // otherwise count as digit 64.
      const char* at = c ? std::strchr(BASE64, c) : nullptr;
      // Padding is accepted only in the last two places of the last group. Once one '=' was seen,
      // the check below refuses a digit after it, as in "TQ=A".
      if (c == '=' && i + 4 == text.size() && j >= 2) {
        ++pads;
        n <<= 6;
        continue;
      }
      if (at == nullptr || pads) return false;
      n = (n << 6) | uint32_t(at - BASE64);
    }
    // Each '=' drops one byte of the three: "TQ==" has two pads and yields only 'M'.
    bytes->push_back(char(n >> 16));
    if (pads < 2) bytes->push_back(char((n >> 8) & 0xFF));
    if (pads < 1) bytes->push_back(char(n & 0xFF));
  }
  return true;
}

// The user's key: read, or made at random and written with mode 0600.
bool user_key(unsigned char* key) {
  // Held over all the file work, so threads of this process cannot create the key twice or see the
  // path change midway. The mutex is not recursive: nothing called from here, protection_key_file
  // included, may lock it.
  std::lock_guard<std::mutex> hold(key_lock());
  const std::string path = protection_key_file();
  std::string text;
  if (read_whole_file(path.c_str(), &text, 4096)) {
    // A key file of the wrong size is an error and is not replaced, since a new key could not open
    // what was sealed under the old one.
    if (text.size() != KEY_BYTES) {
      win_error::set_last(win_error::no_data);
      return false;
    }
    std::memcpy(key, text.data(), KEY_BYTES);
    return true;
  }
  const crypto_calls& c = crypto();
  if (!c.ready || c.rand_bytes(key, int(KEY_BYTES)) != 1) {
    win_error::set_last(win_error::invalid_function);
    return false;
  }
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos) create_folders(path.substr(0, slash));
  // O_EXCL makes creation the test for an existing file, so a key that another process wrote after
  // the read above is not overwritten. O_NOFOLLOW refuses a symbolic link as the last part of the
  // path.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    // Another process made it first: take its key.
    if (errno == EEXIST && read_whole_file(path.c_str(), &text, 4096) && text.size() == KEY_BYTES) {
      std::memcpy(key, text.data(), KEY_BYTES);
      return true;
    }
    win_error::set_last(win_error::access_denied);
    return false;
  }
  // The key counts as usable only once it is written and flushed; a secret sealed under a key that
  // a crash then lost could not be opened.
  const bool written = write_whole(fd, reinterpret_cast<const char*>(key), KEY_BYTES) && ::fsync(fd) == 0;
  ::close(fd);
  return written;
}

}  // namespace

void set_protection_key_file(const std::string& path) {
  std::lock_guard<std::mutex> hold(key_lock());
  key_file_override() = path;
}

std::string protection_key_file() {
  if (!key_file_override().empty()) return key_file_override();
  return user_config_folder() + "cadrel-protection.key";
}

bool is_protected_secret(const std::string& text) {
  // Text shorter than the marker compares unequal, so empty text counts as clear.
  return text.compare(0, std::strlen(PROTECTED_SECRET_MARKER), PROTECTED_SECRET_MARKER) == 0;
}

bool protect_secret(const std::string& secret, std::string* sealed) {
  const crypto_calls& c = crypto();
  unsigned char key[KEY_BYTES];
  if (!c.ready || !user_key(key)) return false;
  unsigned char nonce[NONCE_BYTES];
  // GCM cipher text is as long as its input, so the size is known beforehand: an 8-byte secret
  // takes 12 + 8 + 16 = 36 bytes, or 48 Base64 characters after the marker.
  std::string out(NONCE_BYTES + secret.size() + TAG_BYTES, '\0');
  // Each call draws a new nonce, because GCM loses its protection when a nonce repeats under one
  // key. Sealing the same secret twice therefore gives different texts.
  bool ok = c.rand_bytes(nonce, int(NONCE_BYTES)) == 1;
  EVP_CIPHER_CTX* ctx = ok ? c.ctx_new() : nullptr;
  int length = 0, tail = 0;
  auto* cipher = reinterpret_cast<unsigned char*>(out.data()) + NONCE_BYTES;
  // The order matters: the tag exists only after encrypt_final, and is then stored right behind
  // the cipher text.
  ok = ctx && c.encrypt_init(ctx, c.aes_256_gcm(), nullptr, key, nonce) == 1 &&
       c.encrypt_update(ctx, cipher, &length, reinterpret_cast<const unsigned char*>(secret.data()),
                        int(secret.size())) == 1 &&
       c.encrypt_final(ctx, cipher + length, &tail) == 1 &&
       c.ctx_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, int(TAG_BYTES), cipher + secret.size()) == 1;
  if (ctx) c.ctx_free(ctx);
  std::memset(key, 0, sizeof key);
  if (!ok) {
    win_error::set_last(win_error::invalid_function);
    return false;
  }
  std::memcpy(out.data(), nonce, NONCE_BYTES);
  *sealed = std::string(PROTECTED_SECRET_MARKER) + base64_encode(out);
  return true;
}

int unprotect_secret(const std::string& text, std::string* secret) {
  if (!is_protected_secret(text)) {
    *secret = text;
    return 0;
  }
  std::string bytes;
  // The shortest valid value is 28 bytes, an empty secret's nonce and tag; this check also keeps
  // the size subtraction below from wrapping.
  if (!base64_decode(text.substr(std::strlen(PROTECTED_SECRET_MARKER)), &bytes) ||
      bytes.size() < NONCE_BYTES + TAG_BYTES)
    return -1;
  const crypto_calls& c = crypto();
  unsigned char key[KEY_BYTES];
  // With no key file yet, user_key makes a new key even here, and a value sealed under another key
  // then fails the tag check.
  if (!c.ready || !user_key(key)) return -1;
  const size_t size = bytes.size() - NONCE_BYTES - TAG_BYTES;
  std::string out(size, '\0');
  auto* data = reinterpret_cast<unsigned char*>(bytes.data());
  auto* clear = reinterpret_cast<unsigned char*>(out.data());
  EVP_CIPHER_CTX* ctx = c.ctx_new();
  int length = 0, tail = 0;
  // decrypt_update delivers clear text before anything is verified; decrypt_final compares the
  // tag, which must be set by then. The caller's string is therefore assigned only after all steps
  // succeed, and a failed attempt's output is zeroed.
  const bool ok = ctx && c.decrypt_init(ctx, c.aes_256_gcm(), nullptr, key, data) == 1 &&
                  c.decrypt_update(ctx, clear, &length, data + NONCE_BYTES, int(size)) == 1 &&
                  c.ctx_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, int(TAG_BYTES), data + NONCE_BYTES + size) == 1 &&
                  c.decrypt_final(ctx, clear + length, &tail) == 1;
  if (ctx) c.ctx_free(ctx);
  std::memset(key, 0, sizeof key);
  if (!ok) {
    std::memset(out.data(), 0, out.size());
    return -1;
  }
  *secret = std::move(out);
  return 1;
}

}  // namespace platform
