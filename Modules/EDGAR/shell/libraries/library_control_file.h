// "libctrl.bin", the control file of the library folder: the header size,
// its format version, one data version byte per library, the encoded
// password and the encoded 16-byte library key. Format 9 is written; the
// formats 0 to 8 are read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Support/filetypes/pass_hash.h"

namespace library_control {

constexpr int HEADER_SIZE = 104;
constexpr int OLDEST_HEADER_SIZE = 168;  // format 1
constexpr int CURRENT_VERSION = 9;
constexpr int PASSWORD_SIZE = 64;
constexpr int MAX_PASSWORD = 60;

// Offsets of the format-9 image.
enum : int {
  AT_SIZE = 0,
  AT_VERSION = 1,
  AT_CIK_VERSION = 2,
  AT_SC_VERSION = 3,
  AT_RO_VERSION = 4,
  AT_PASSWORD_LENGTH = 5,
  AT_PASSWORD = 6,
  AT_KEY = 72,
};

// The decoded header in the layout of the format-9 file: the password
// field holds the password as NUL-terminated text, the key field starts
// with the 16 key bytes.
struct header_s {
  unsigned char bytes[HEADER_SIZE];

  int version() const { return bytes[AT_VERSION]; }
  const char* password() const { return reinterpret_cast<const char*>(bytes + AT_PASSWORD); }
  char* password() { return reinterpret_cast<char*>(bytes + AT_PASSWORD); }
  _hash_key key() const;
  void set_key(const unsigned char* key16);
  // The password, cut at MAX_PASSWORD characters.
  void set_password(const char* text);
};

// How many bytes a header of this format version takes (0 for format 0 and
// for versions above 9).
int stored_size(int version);

// Decodes a stored header of `size` bytes (byte 1 its version, at most 9)
// into the format-9 image. ERROR_SYNTAX when the file is shorter than its
// format or a field does not decode; a version above 9 is the caller's to
// refuse before.
int decode(const unsigned char* stored, size_t size, header_s* header);

// The 104 bytes of a format-9 file for `header` (its three library version
// bytes as they are).
int encode(const header_s& header, std::string* stored);

// Overwrites the bytes; the compiler may not leave it out.
void wipe(void* bytes, size_t size);

// Equal passwords (NUL-terminated, at most PASSWORD_SIZE bytes looked at),
// compared in a time that does not depend on where they differ.
bool same_password(const char* a, const char* b);

}  // namespace library_control
