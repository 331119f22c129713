// pass_hash: length-prefixed padding, then per block a nibble exchange, a
// fixed position permutation, a key mix and a second permutation.
#include "FrameWork/Support/filetypes/pass_hash.h"

#include <cstring>
#include <vector>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/encoding.h"
#include "Platform/random.h"

namespace {

// The clear secret passes through working buffers: they are wiped before
// their memory goes back, whichever way the call ends.
struct wiped_bytes {
  unsigned char* data;
  size_t size;
  ~wiped_bytes() {
    if (data && size) explicit_bzero(data, size);
  }
};

constexpr char KEY_SECTION[] = "Password Encoding";
constexpr char KEY_NAME[] = "Default Key";
constexpr int BLOCK = 16;

// The exchanged position pairs, three before and three after the key mix,
// for each of the four round types. Pairs of one step never share a
// position, so a step is its own inverse.
const unsigned char FIRST_PAIRS[4][3][2] = {
    {{0, 5}, {3, 12}, {7, 10}}, {{1, 9}, {2, 14}, {4, 11}}, {{6, 13}, {8, 15}, {0, 10}}, {{2, 7}, {5, 11}, {9, 14}}};
const unsigned char SECOND_PAIRS[4][3][2] = {
    {{1, 8}, {4, 13}, {6, 15}}, {{0, 6}, {3, 10}, {7, 12}}, {{1, 4}, {3, 9}, {11, 14}}, {{0, 13}, {4, 8}, {10, 15}}};

const _hash_key BUILT_IN_KEY = {{0x51, 0x76, 0xA3, 0x0C, 0xE9, 0x24, 0x8F, 0x3B, 0xD2, 0x6E, 0x17, 0xC5, 0x40, 0x9A,
                                 0xF8, 0x2D}};

void exchange_pairs(unsigned char* block, const unsigned char pairs[3][2]) {
  for (int i = 0; i < 3; i++) {
    unsigned char t = block[pairs[i][0]];
    block[pairs[i][0]] = block[pairs[i][1]];
    block[pairs[i][1]] = t;
  }
}

void exchange_low_nibbles(unsigned char* block) {
  for (int i = 0; i < 8; i++) {
    unsigned char a = block[i], b = block[15 - i];
    block[i] = static_cast<unsigned char>((a & 0xF0) | (b & 0x0F));
    block[15 - i] = static_cast<unsigned char>((b & 0xF0) | (a & 0x0F));
  }
}

void mix_key(unsigned char* block, const _hash_key& key) {
  for (int k = 0; k < BLOCK; k++)
    block[k] ^= static_cast<unsigned char>(((key.bytes[k] & 0x0F) << 4) | (key.bytes[15 - k] >> 4));
}

void scramble(unsigned char* data, int length, const _hash_key& key) {
  for (int b = 0; b < length / BLOCK; b++) {
    unsigned char* block = data + b * BLOCK;
    int t = b % 4;
    exchange_low_nibbles(block);
    exchange_pairs(block, FIRST_PAIRS[t]);
    mix_key(block, key);
    exchange_pairs(block, SECOND_PAIRS[t]);
  }
}

void unscramble(unsigned char* data, int length, const _hash_key& key) {
  for (int b = 0; b < length / BLOCK; b++) {
    unsigned char* block = data + b * BLOCK;
    int t = b % 4;
    exchange_pairs(block, SECOND_PAIRS[t]);
    mix_key(block, key);
    exchange_pairs(block, FIRST_PAIRS[t]);
    exchange_low_nibbles(block);
  }
}

_hash_key key_or_default(const _hash_key* key) {
  _hash_key chosen;
  if (key)
    chosen = *key;
  else
    pass_hash::default_key(&chosen);
  return chosen;
}

}  // namespace

void pass_hash::default_key(_hash_key* key) {
  if (!key) return;
  if (!ini::get_hex_key(KEY_SECTION, KEY_NAME, key->bytes, BLOCK)) *key = BUILT_IN_KEY;
}

int pass_hash::encode(unsigned char* input, int* length, unsigned char* output, const _hash_key* key) {
  if (!length) return ERROR_EOD;
  int n = *length;
  if (n < 0 || (!input && n) || n > 0x7FFFFF00) return ERROR_PARAMETER;
  int padding = (BLOCK - (n + 4) % BLOCK) % BLOCK;
  int total = n + padding + 4;
  std::vector<unsigned char> work;
  try {
    work.resize(size_t(total));
  } catch (...) {
    return ERROR_MEMORY;
  }
  const wiped_bytes wipe_work{work.data(), work.size()};
  if (n) std::memcpy(work.data(), input, size_t(n));
  if (padding) {
    if (!platform::random_bytes(work.data() + n, size_t(padding))) return ERROR_WINDOWS_API;
    for (int i = 0; i < padding; i++) work[size_t(n + i)] = static_cast<unsigned char>(work[size_t(n + i)] % 255);
  }
  for (int i = 0; i < 4; i++) work[size_t(n + padding + i)] = static_cast<unsigned char>(uint32_t(n) >> (8 * i));
  scramble(work.data(), total, key_or_default(key));
  unsigned char* target = output ? output : input;
  if (!target) return ERROR_PARAMETER;
  std::memcpy(target, work.data(), size_t(total));
  *length = total;
  return 0;
}

int pass_hash::encode(char* input, int* length, char* output, const _hash_key* key) {
  return encode(reinterpret_cast<unsigned char*>(input), length, reinterpret_cast<unsigned char*>(output), key);
}

int pass_hash::decode(unsigned char* input, int* length, unsigned char* output, const _hash_key* key) {
  if (!length) return ERROR_EOD;
  int total = *length;
  if (total <= 0 || total % BLOCK || !input) return ERROR_PARAMETER;
  std::vector<unsigned char> work(input, input + total);
  const wiped_bytes wipe_work{work.data(), work.size()};
  unscramble(work.data(), total, key_or_default(key));
  const unsigned char* stored = work.data() + total - 4;
  int32_t n = int32_t(uint32_t(stored[0]) | uint32_t(stored[1]) << 8 | uint32_t(stored[2]) << 16 |
                      uint32_t(stored[3]) << 24);
  if (n < 0 || n > total - 4) return ERROR_SYNTAX;
  unsigned char* target = output ? output : input;
  if (n) std::memcpy(target, work.data(), size_t(n));
  *length = n;
  return 0;
}

int pass_hash::decode(char* input, int* length, char* output, const _hash_key* key) {
  return decode(reinterpret_cast<unsigned char*>(input), length, reinterpret_cast<unsigned char*>(output), key);
}

int pass_hash::decode_from_base64(const char* text, char* output, const _hash_key* key, int output_size) {
  if (!output || output_size <= 0) return ERROR_PARAMETER;
  output[0] = 0;
  if (!text) return ERROR_SOFT;
  constexpr int BUFFER = 256;
  // Three bytes per four characters must fit the 256-byte buffer.
  if (std::strlen(text) > BUFFER / 3 * 4) return ERROR_SOFT;
  unsigned char buffer[BUFFER + 4] = {};
  const wiped_bytes wipe_buffer{buffer, sizeof buffer};
  int count = 0;
  if (encoding::base64_decode_line(text, buffer, &count) < 0) return ERROR_SOFT;
  int length = count;
  if (decode(buffer, &length, nullptr, key) < 0) return ERROR_SOFT;
  buffer[length] = 0;
  int used = 0;
  for (; used < length && buffer[used]; used++) {
    unsigned char c = buffer[used];
    if (!((c >= 32 && c <= 126) || c == '\t' || c == '\n' || c == '\r')) return ERROR_SOFT;
  }
  if (used >= output_size) return ERROR_OVERFLOW;
  std::memcpy(output, buffer, size_t(used));
  output[used] = 0;
  return used;
}
