// MD5 and HMAC-MD5: the published algorithms, and file digests read in
// 32 KB blocks.
#include "FrameWork/Support/filetypes/md5.h"

#include <bit>
#include <cstring>
#include <memory>
#include <new>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"

namespace {

// Turns a byte sequence into a 16-byte digest in a fixed order of calls: init_code sets up the
// context, update_code takes the data in pieces of any size, and finish_code pads and writes the
// result. Between calls the context carries the bit count, four state words and the bytes of an
// unfinished block, while each full block goes through transform_code. The string, file and HMAC
// functions run this sequence on contexts of their own.
inline uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Picks y's bit where x is 1 and z's bit where x is 0, without needing a complement: for x=1, y=0,
// z=1 it gives 1 ^ (1 & 1) = 0, which is y.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
// The word and constant are added first: they do not wait for the previous
// step, so each step's chain is only the function, the rotation and the add.
#define MD5_STEP(f, a, b, c, d, x, s, ac) (a) = (b) + rotl((a) + (x) + (ac) + f((b), (c), (d)), (s))
// G's two halves never share a bit, so they are added one at a time, and
// the half that needs only d and c starts before b is known.
#define MD5_STEP_G(a, b, c, d, x, s, ac) \
  (a) = (b) + rotl((a) + (x) + (ac) + (~(d) & (c)) + ((d) & (b)), (s))

// The initializer leaves the other 63 bytes zero. finish_code takes between 1 and 64 bytes from
// here, so the array must not be shorter.
const unsigned char PADDING[64] = {0x80};

}  // namespace

// Must run before the first update_code and again before a context is reused, since finish_code
// does not restore the starting state.
int md5::init_code(md5_context_s* context) {
  if (!context) return ERROR_PARAMETER;
  context->count[0] = context->count[1] = 0;
  context->state[0] = 0x67452301;
  context->state[1] = 0xEFCDAB89;
  context->state[2] = 0x98BADCFE;
  context->state[3] = 0x10325476;
  return 0;
}

// Writes words low byte first on a machine of either byte order. length counts bytes, and a tail
// shorter than four is left out: 10 would write only 8 bytes.
int md5::encode_code(unsigned char* output, const uint32_t* input, unsigned int length) {
  for (unsigned int i = 0, j = 0; j + 3 < length; i++, j += 4) {
    output[j] = static_cast<unsigned char>(input[i]);
    output[j + 1] = static_cast<unsigned char>(input[i] >> 8);
    output[j + 2] = static_cast<unsigned char>(input[i] >> 16);
    output[j + 3] = static_cast<unsigned char>(input[i] >> 24);
  }
  return 0;
}

int md5::decode_code(uint32_t* output, const unsigned char* input, unsigned int length) {
  for (unsigned int i = 0, j = 0; j + 3 < length; i++, j += 4)
    output[i] = uint32_t(input[j]) | uint32_t(input[j + 1]) << 8 | uint32_t(input[j + 2]) << 16 |
                uint32_t(input[j + 3]) << 24;
  return 0;
}

// Mixes one 64-byte block into the state. The work happens on copies because the old state is
// needed again at the end.
int md5::transform_code(uint32_t state[4], const unsigned char block[64]) {
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], x[16];
  // The words are little-endian: on such a machine they are the bytes as they lie.
  if constexpr (std::endian::native == std::endian::little)
    std::memcpy(x, block, sizeof x);
  else
    decode_code(x, block, 64);
  // The argument order rotates from step to step, so a, d, c and b are overwritten in turn and
  // each step uses the result of the one before. The steps cannot be reordered.
  MD5_STEP(MD5_F, a, b, c, d, x[0], 7, 0xd76aa478);
  MD5_STEP(MD5_F, d, a, b, c, x[1], 12, 0xe8c7b756);
  MD5_STEP(MD5_F, c, d, a, b, x[2], 17, 0x242070db);
  MD5_STEP(MD5_F, b, c, d, a, x[3], 22, 0xc1bdceee);
  MD5_STEP(MD5_F, a, b, c, d, x[4], 7, 0xf57c0faf);
  MD5_STEP(MD5_F, d, a, b, c, x[5], 12, 0x4787c62a);
  MD5_STEP(MD5_F, c, d, a, b, x[6], 17, 0xa8304613);
  MD5_STEP(MD5_F, b, c, d, a, x[7], 22, 0xfd469501);
  MD5_STEP(MD5_F, a, b, c, d, x[8], 7, 0x698098d8);
  MD5_STEP(MD5_F, d, a, b, c, x[9], 12, 0x8b44f7af);
  MD5_STEP(MD5_F, c, d, a, b, x[10], 17, 0xffff5bb1);
  MD5_STEP(MD5_F, b, c, d, a, x[11], 22, 0x895cd7be);
  MD5_STEP(MD5_F, a, b, c, d, x[12], 7, 0x6b901122);
  MD5_STEP(MD5_F, d, a, b, c, x[13], 12, 0xfd987193);
  MD5_STEP(MD5_F, c, d, a, b, x[14], 17, 0xa679438e);
  MD5_STEP(MD5_F, b, c, d, a, x[15], 22, 0x49b40821);
  MD5_STEP_G(a, b, c, d, x[1], 5, 0xf61e2562);
  MD5_STEP_G(d, a, b, c, x[6], 9, 0xc040b340);
  MD5_STEP_G(c, d, a, b, x[11], 14, 0x265e5a51);
  MD5_STEP_G(b, c, d, a, x[0], 20, 0xe9b6c7aa);
  MD5_STEP_G(a, b, c, d, x[5], 5, 0xd62f105d);
  MD5_STEP_G(d, a, b, c, x[10], 9, 0x02441453);
  MD5_STEP_G(c, d, a, b, x[15], 14, 0xd8a1e681);
  MD5_STEP_G(b, c, d, a, x[4], 20, 0xe7d3fbc8);
  MD5_STEP_G(a, b, c, d, x[9], 5, 0x21e1cde6);
  MD5_STEP_G(d, a, b, c, x[14], 9, 0xc33707d6);
  MD5_STEP_G(c, d, a, b, x[3], 14, 0xf4d50d87);
  MD5_STEP_G(b, c, d, a, x[8], 20, 0x455a14ed);
  MD5_STEP_G(a, b, c, d, x[13], 5, 0xa9e3e905);
  MD5_STEP_G(d, a, b, c, x[2], 9, 0xfcefa3f8);
  MD5_STEP_G(c, d, a, b, x[7], 14, 0x676f02d9);
  MD5_STEP_G(b, c, d, a, x[12], 20, 0x8d2a4c8a);
  MD5_STEP(MD5_H, a, b, c, d, x[5], 4, 0xfffa3942);
  MD5_STEP(MD5_H, d, a, b, c, x[8], 11, 0x8771f681);
  MD5_STEP(MD5_H, c, d, a, b, x[11], 16, 0x6d9d6122);
  MD5_STEP(MD5_H, b, c, d, a, x[14], 23, 0xfde5380c);
  MD5_STEP(MD5_H, a, b, c, d, x[1], 4, 0xa4beea44);
  MD5_STEP(MD5_H, d, a, b, c, x[4], 11, 0x4bdecfa9);
  MD5_STEP(MD5_H, c, d, a, b, x[7], 16, 0xf6bb4b60);
  MD5_STEP(MD5_H, b, c, d, a, x[10], 23, 0xbebfbc70);
  MD5_STEP(MD5_H, a, b, c, d, x[13], 4, 0x289b7ec6);
  MD5_STEP(MD5_H, d, a, b, c, x[0], 11, 0xeaa127fa);
  MD5_STEP(MD5_H, c, d, a, b, x[3], 16, 0xd4ef3085);
  MD5_STEP(MD5_H, b, c, d, a, x[6], 23, 0x04881d05);
  MD5_STEP(MD5_H, a, b, c, d, x[9], 4, 0xd9d4d039);
  MD5_STEP(MD5_H, d, a, b, c, x[12], 11, 0xe6db99e5);
  MD5_STEP(MD5_H, c, d, a, b, x[15], 16, 0x1fa27cf8);
  MD5_STEP(MD5_H, b, c, d, a, x[2], 23, 0xc4ac5665);
  MD5_STEP(MD5_I, a, b, c, d, x[0], 6, 0xf4292244);
  MD5_STEP(MD5_I, d, a, b, c, x[7], 10, 0x432aff97);
  MD5_STEP(MD5_I, c, d, a, b, x[14], 15, 0xab9423a7);
  MD5_STEP(MD5_I, b, c, d, a, x[5], 21, 0xfc93a039);
  MD5_STEP(MD5_I, a, b, c, d, x[12], 6, 0x655b59c3);
  MD5_STEP(MD5_I, d, a, b, c, x[3], 10, 0x8f0ccc92);
  MD5_STEP(MD5_I, c, d, a, b, x[10], 15, 0xffeff47d);
  MD5_STEP(MD5_I, b, c, d, a, x[1], 21, 0x85845dd1);
  MD5_STEP(MD5_I, a, b, c, d, x[8], 6, 0x6fa87e4f);
  MD5_STEP(MD5_I, d, a, b, c, x[15], 10, 0xfe2ce6e0);
  MD5_STEP(MD5_I, c, d, a, b, x[6], 15, 0xa3014314);
  MD5_STEP(MD5_I, b, c, d, a, x[13], 21, 0x4e0811a1);
  MD5_STEP(MD5_I, a, b, c, d, x[4], 6, 0xf7537e82);
  MD5_STEP(MD5_I, d, a, b, c, x[11], 10, 0xbd3af235);
  MD5_STEP(MD5_I, c, d, a, b, x[2], 15, 0x2ad7d2bb);
  MD5_STEP(MD5_I, b, c, d, a, x[9], 21, 0xeb86d391);
  // Adding to the old state, modulo 2^32, chains this block to all earlier ones.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  return 0;
}

// The result does not depend on how the data is cut into calls, because leftover bytes wait in the
// context's buffer for the next one.
int md5::update_code(md5_context_s* context, const void* data, size_t length) {
  if (!context || (!data && length)) return ERROR_PARAMETER;
  const unsigned char* input = static_cast<const unsigned char*>(data);
  // The count is in bits, so >> 3 gives bytes and the mask gives the fill of the buffer: after 100
  // bytes it is 800, and 36 bytes are waiting.
  size_t index = (context->count[0] >> 3) & 0x3F;
  // The two halves are joined so that a carry out of the low word reaches the high one.
  uint64_t bits = (uint64_t(context->count[1]) << 32 | context->count[0]) + uint64_t(length) * 8;
  context->count[0] = uint32_t(bits);
  context->count[1] = uint32_t(bits >> 32);
  size_t part = 64 - index;
  size_t i = 0;
  // With 36 bytes waiting and 200 arriving, 28 complete the buffered block, two blocks are hashed
  // directly from the input, and the last 44 are kept.
  if (length >= part) {
    std::memcpy(context->buffer + index, input, part);
    transform_code(context->state, context->buffer);
    for (i = part; i + 63 < length; i += 64) transform_code(context->state, input + i);
    index = 0;
  }
  // Without a completed block, i is 0 and index is unchanged, so the bytes are appended to those
  // waiting. The test also keeps memcpy from being called with null data when length is 0.
  if (length > i) std::memcpy(context->buffer + index, input + i, length - i);
  return 0;
}

int md5::finish_code(md5_context_s* context, unsigned char digest[16]) {
  if (!context || !digest) return ERROR_PARAMETER;
  unsigned char bits[8];
  // The count must be saved before padding, because update_code adds the padding to it as well.
  encode_code(bits, context->count, 8);
  size_t index = (context->count[0] >> 3) & 0x3F;
  // Padding stops 8 bytes short of a block boundary to leave room for the count. A 3-byte message
  // gets 53 bytes and ends in one block; with 56 bytes waiting the count no longer fits, so 64 are
  // added and a second block follows.
  size_t pad = index < 56 ? 56 - index : 120 - index;
  update_code(context, PADDING, pad);
  update_code(context, bits, 8);
  encode_code(digest, context->state, 16);
  return 0;
}

int md5::digest_string(const char* text, unsigned char digest[16], int length) {
  if (!digest) return ERROR_PARAMETER;
  // With a negative length, null text gives the digest of the empty message.
  if (!text) text = "";
  md5_context_s context;
  init_code(&context);
  update_code(&context, text, length < 0 ? std::strlen(text) : size_t(length));
  return finish_code(&context, digest);
}

int md5::digest_file(const char* name, unsigned char digest[16]) {
  int result = 0;
  HANDLE handle = file::open(name, 16, &result);
  if (handle == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_FILE;
  // The overload taking a handle leaves it open, so it is closed here whether or not the digest
  // succeeded.
  result = digest_file(handle, digest);
  file::close(handle);
  return result;
}

int md5::digest_file(HANDLE handle, unsigned char digest[16]) {
  constexpr int BLOCK = 32 * 1024;
  std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[BLOCK]);
  if (!buffer) return ERROR_MEMORY;
  md5_context_s context;
  init_code(&context);
  for (;;) {
    int done = 0;
    int result = file::read(handle, buffer.get(), BLOCK, &done);
    // End of data is let through so that bytes delivered along with it are still hashed below.
    if (result < 0 && result != ERROR_EOD) return result;  // the read error, after its box
    if (done > 0) update_code(&context, buffer.get(), size_t(done));
    // Only a short block ends the loop, so a file of exactly 32768 bytes takes a second read.
    if (done < BLOCK) break;
  }
  return finish_code(&context, digest);
}

int md5::hmac_digest(const void* key, const void* message, int key_length, int message_length,
                     unsigned char digest[16]) {
  if (!digest || key_length < 0 || message_length < 0 || (!key && key_length) || (!message && message_length))
    return ERROR_PARAMETER;
  // Starts zeroed because a shorter key must be extended with zeros to 64 bytes.
  unsigned char block[64] = {};
  // A longer key is replaced by its digest, which fills the first 16 bytes and leaves 48 zeros. A
  // key of exactly 64 bytes is used as it is.
  if (key_length > 64) {
    md5_context_s context;
    init_code(&context);
    update_code(&context, key, size_t(key_length));
    finish_code(&context, block);
  } else if (key_length) {
    std::memcpy(block, key, size_t(key_length));
  }
  unsigned char pad[64], inner[16];
  for (int i = 0; i < 64; i++) pad[i] = block[i] ^ 0x36;
  md5_context_s context;
  init_code(&context);
  update_code(&context, pad, 64);
  update_code(&context, message, size_t(message_length));
  finish_code(&context, inner);
  // The outer pad is made from the key block again, not from the inner pad, which already has 0x36
  // mixed in.
  for (int i = 0; i < 64; i++) pad[i] = block[i] ^ 0x5C;
  init_code(&context);
  update_code(&context, pad, 64);
  // The outer pass covers the 16-byte inner digest, not the message, so the message is read only
  // once.
  update_code(&context, inner, 16);
  return finish_code(&context, digest);
}
