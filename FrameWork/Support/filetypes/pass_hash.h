// The system's reversible encoding of short secrets into scrambled buffers
// of a multiple of 16 bytes. It is obfuscation, not protection: anyone with
// the program and the key (a setting with a fixed default) can reverse it.
// Stored data relies on its format, so the format stays as it is.
#pragma once
#include <cstdint>

union _hash_key {
  unsigned char bytes[16];
  uint32_t words[4];
};

class pass_hash {
 public:
  // Encodes length bytes (in: n; out: the encoded length n + p + 4) into
  // output, or over the input when output is null (the input must then
  // hold the encoded length). A null key takes the default key. 0,
  // ERROR_EOD for a null length pointer, or an error.
  static int encode(unsigned char* input, int* length, unsigned char* output, const _hash_key* key);
  static int encode(char* input, int* length, char* output, const _hash_key* key);
  // The reverse (length in: the encoded length; out: n). ERROR_PARAMETER
  // when the length is not a positive multiple of 16, ERROR_SYNTAX when the
  // stored length does not fit the buffer.
  static int decode(unsigned char* input, int* length, unsigned char* output, const _hash_key* key);
  static int decode(char* input, int* length, char* output, const _hash_key* key);
  // Decodes base64 text of an encoded buffer into output (output_size bytes
  // with the NUL). The text's length when it consists of printable bytes,
  // tab, CR and LF; ERROR_SOFT with an empty output otherwise.
  static int decode_from_base64(const char* text, char* output, const _hash_key* key, int output_size = 257);

  // The default key: the setting "Default Key" (32 hexadecimal digits) in
  // section "Password Encoding" of "Cadrel Settings.ini", else the
  // built-in value.
  static void default_key(_hash_key* key);
};
