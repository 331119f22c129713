/*
 * Turns the stored bytes of the control file into one header layout in memory, and back. decode
 * picks the field positions by the format version, undoes the encoding of password and key and
 * puts them where format 9 has them; encode writes that format alone. In memory the password and
 * key are plain where the file has them encoded, so header bytes must go through encode before
 * they are stored. Both functions work in a scratch buffer that is wiped after use.
 */
#include "Modules/EDGAR/shell/libraries/library_control_file.h"

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"

namespace library_control {

namespace {

struct old_layout_s {
  int length_at;
  int password_at;
  int key_at;
};

// The encoded key takes 32 bytes and ends the header: 72 + 32 = 104 from format 2 on, 136 + 32 =
// 168 in format 1.
old_layout_s layout_of(int version) {
  if (version >= 6) return {AT_PASSWORD_LENGTH, AT_PASSWORD, AT_KEY};
  if (version >= 2) return {2, 3, AT_KEY};
  return {2, 3, 136};
}

}  // namespace

_hash_key header_s::key() const {
  _hash_key key;
  std::memcpy(key.bytes, bytes + AT_KEY, sizeof key.bytes);
  return key;
}

void header_s::set_key(const unsigned char* key16) { std::memcpy(bytes + AT_KEY, key16, 16); }

void header_s::set_password(const char* text) {
  // The whole field is cleared first, so the text copied in is always followed by a NUL and
  // nothing of a longer old password remains. `text` must therefore not point into this field. A
  // null text clears the password. The length byte stays as it was, since encode measures the text
  // itself.
  char* field = password();
  wipe(field, PASSWORD_SIZE);
  if (text == nullptr) return;
  const size_t n = strnlen(text, MAX_PASSWORD);
  std::memcpy(field, text, n);
}

int stored_size(int version) {
  if (version <= 0 || version > CURRENT_VERSION) return 0;
  return version == 1 ? OLDEST_HEADER_SIZE : HEADER_SIZE;
}

int decode(const unsigned char* stored, size_t size, header_s* header) {
  std::memset(header->bytes, 0, sizeof header->bytes);
  if (size < 2) return ERROR_SYNTAX;
  const int version = stored[AT_VERSION];
  header->bytes[AT_SIZE] = HEADER_SIZE;
  header->bytes[AT_VERSION] = static_cast<unsigned char>(version);
  // Format 0 has no password or key to read: the result is an empty header whose version is 0.
  if (version == 0) return 0;
  if (version > CURRENT_VERSION) return ERROR_SYNTAX;
  if (size < static_cast<size_t>(stored_size(version))) return ERROR_SYNTAX;
  const old_layout_s at = layout_of(version);
  if (version >= 6) {
    std::memcpy(header->bytes + AT_CIK_VERSION, stored + AT_CIK_VERSION, 3);
  } else {
    // Formats 1 to 5 have no version byte per library, so each library takes the format's number:
    // a format 4 file gives 4, 4 and 4.
    for (int i = AT_CIK_VERSION; i <= AT_RO_VERSION; ++i) header->bytes[i] = static_cast<unsigned char>(version);
  }
  // The password: its encoded length, at most the room before the key.
  int length = stored[at.length_at];
  const int room = at.key_at - at.password_at;
  unsigned char work[OLDEST_HEADER_SIZE];
  if (length > 0) {
    if (length > room || length > PASSWORD_SIZE + 2) return ERROR_SYNTAX;
    std::memcpy(work, stored + at.password_at, static_cast<size_t>(length));
    int code = pass_hash::decode(work, &length, nullptr, nullptr);
    // At most 63 characters pass, so the NUL written behind them lands at offset 69 at the latest,
    // still before the key at 72.
    if (code < 0 || length > MAX_PASSWORD + 3) {
      wipe(work, sizeof work);
      return ERROR_SYNTAX;
    }
    std::memcpy(header->bytes + AT_PASSWORD, work, static_cast<size_t>(length));
    header->bytes[AT_PASSWORD + length] = 0;
    header->bytes[AT_PASSWORD_LENGTH] = static_cast<unsigned char>(length);
    wipe(work, sizeof work);
  }
  // The key: 32 encoded bytes give the 16.
  std::memcpy(work, stored + at.key_at, 32);
  int key_length = 32;
  if (pass_hash::decode(work, &key_length, nullptr, nullptr) < 0) {
    wipe(work, sizeof work);
    return ERROR_SYNTAX;
  }
  // Clears all 32 bytes of the key field, as the decoded key fills only the first half.
  std::memset(header->bytes + AT_KEY, 0, 32);
  std::memcpy(header->bytes + AT_KEY, work, static_cast<size_t>(std::min(key_length, 16)));
  wipe(work, sizeof work);
  return 0;
}

int encode(const header_s& header, std::string* stored) {
  unsigned char out[HEADER_SIZE] = {};
  out[AT_SIZE] = HEADER_SIZE;
  out[AT_VERSION] = CURRENT_VERSION;
  std::memcpy(out + AT_CIK_VERSION, header.bytes + AT_CIK_VERSION, 3);
  const char* text = header.password();
  int length = static_cast<int>(strnlen(text, MAX_PASSWORD));
  unsigned char work[PASSWORD_SIZE + 16] = {};
  if (length > 0) {
    std::memcpy(work, text, static_cast<size_t>(length));
    if (const int code = pass_hash::encode(work, &length, nullptr, nullptr); code < 0) {
      wipe(work, sizeof work);
      return code;
    }
    std::memcpy(out + AT_PASSWORD, work, static_cast<size_t>(length));
  }
  out[AT_PASSWORD_LENGTH] = static_cast<unsigned char>(length);
  // The key: 16 bytes give 32 encoded ones.
  std::memset(work, 0, sizeof work);
  std::memcpy(work, header.bytes + AT_KEY, 16);
  int key_length = 16;
  if (const int code = pass_hash::encode(work, &key_length, nullptr, nullptr); code < 0) {
    wipe(work, sizeof work);
    return code;
  }
  std::memcpy(out + AT_KEY, work, 32);
  wipe(work, sizeof work);
  stored->assign(reinterpret_cast<const char*>(out), sizeof out);
  wipe(out, sizeof out);
  return 0;
}

void wipe(void* bytes, size_t size) {
  // Writes through a volatile pointer count as visible effects, so they stay even when the buffer
  // is never read again.
  volatile unsigned char* p = static_cast<volatile unsigned char*>(bytes);
  for (size_t i = 0; i < size; ++i) p[i] = 0;
}

bool same_password(const char* a, const char* b) {
  unsigned char differ = 0;
  bool a_ended = false, b_ended = false;
  // Runs all 64 rounds and gathers the differences. Once a text has ended it counts as zeros and
  // is not read further: "ab" against "abc" differs in the third round, 0 against 'c'.
  for (int i = 0; i < PASSWORD_SIZE; ++i) {
    const unsigned char ca = a_ended ? 0 : static_cast<unsigned char>(a[i]);
    const unsigned char cb = b_ended ? 0 : static_cast<unsigned char>(b[i]);
    differ |= static_cast<unsigned char>(ca ^ cb);
    a_ended = a_ended || ca == 0;
    b_ended = b_ended || cb == 0;
  }
  return differ == 0;
}

}  // namespace library_control
