// Base32 (RFC 4648 alphabet) without padding, and the descriptor set-up the
// decoders share.
#include <algorithm>
#include <cstring>

#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/strings/encoding_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace encoding {

namespace detail {

// Turns bytes into Base32 text and back by shifting them through a small bit accumulator, five
// bits to a character. The plain forms work in caller-sized memory, while the buffer forms first
// find room in a string pool or a memory descriptor and then share the same conversion. This
// helper readies a descriptor: it allocates when there is no handle, grows a block that is too
// small, and locks it if it has no pointer yet.
int prepare_block(mem_acd_s* acd, const char* id_name, const char* class_name, int size) {
  if (!acd->handle) return mem::alloc(acd, 1, id_name, class_name, size, 0);
  if (acd->allocated < size) {
    int result = mem::realloc(acd, -size);
    if (result < 0) return result;
  }
  return acd->pointer ? 0 : mem::lock(acd);
}

}  // namespace detail

namespace {

// Rounds up to whole characters: 1 byte gives 12 / 5 = 2, and 5 bytes give 44 / 5 = 8. The 64-bit
// product cannot overflow for any int count.
int64_t encoded_length(int count) { return (int64_t(count) * 8 + 4) / 5; }

void encode_into(const uint8_t* bytes, int count, char* text) {
  uint32_t bits = 0;
  int held = 0;
  for (int i = 0; i < count; ++i) {
    // At most 4 bits are left over from the previous byte, so no more than 12 matter here; older
    // ones drift off the top and are masked out.
    bits = (bits << 8) | bytes[i];
    held += 8;
    while (held >= 5) {
      held -= 5;
      *text++ = static_cast<char>(base32_val_to_char(static_cast<int>((bits >> held) & 31)));
    }
  }
  // Left-over bits are padded with zeros on the right. The byte 0xFF gives 31, then its last three
  // bits as 28, which is the text "74".
  if (held > 0) *text++ = static_cast<char>(base32_val_to_char(static_cast<int>((bits << (5 - held)) & 31)));
  *text = 0;
}

}  // namespace

int base32_char_to_val(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= '2' && c <= '7') return c - '2' + 26;
  return ERROR_SYNTAX;
}

int base32_val_to_char(int value) {
  if (value < 0 || value > 31) return ERROR_SYNTAX;
  return value < 26 ? 'A' + value : '2' + value - 26;
}

int base32_encode(const uint8_t* bytes, int count, char* text, int size) {
  if (!text || count < 0 || (count > 0 && !bytes)) return ERROR_PARAMETER;
  int64_t length = encoded_length(count);
  // The caller's size must include the terminator, though the returned length does not: one byte
  // needs a size of 3.
  if (int64_t(size) < length + 1) return ERROR_OVERFLOW;
  encode_into(bytes, count, text);
  return static_cast<int>(length);
}

int base32_encode_buffer(const uint8_t* bytes, int count, xStringPool* pool) {
  if (!pool || count < 0 || (count > 0 && !bytes)) return ERROR_PARAMETER;
  int64_t length = encoded_length(count);
  // Keeps the length plus its terminator within an int.
  if (length >= INT32_MAX) return ERROR_MEMORY;
  int offset = 0;
  char* text = pool->alloc_n_get_pointer(static_cast<int>(length) + 1, &offset);
  if (!text) return ERROR_MEMORY;
  encode_into(bytes, count, text);
  // The terminator stays beyond the text, not in it.
  pool->set_last_position(offset + static_cast<int>(length));
  return static_cast<int>(length);
}

int base32_decode(const char* text, uint8_t* bytes, int size) {
  if (!text || !bytes || size < 0) return ERROR_PARAMETER;
  size_t length = std::strlen(text);
  // Padding signs count towards the room asked for, although they are skipped below: "74======"
  // needs a size of 5 yet yields one byte.
  if (int64_t(length) * 5 / 8 > size) return ERROR_OVERFLOW;
  uint32_t bits = 0;
  int held = 0;
  int count = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == '=') continue;
    int value = base32_char_to_val(text[i]);
    if (value < 0) return ERROR_SYNTAX;
    bits = (bits << 5) | static_cast<uint32_t>(value);
    held += 5;
    if (held >= 8) {
      held -= 8;
      bytes[count++] = static_cast<uint8_t>(bits >> held);
    }
  }
  // Left-over bits go into the byte after the result when there is room, but are not counted, so
  // that byte may change.
  if (held > 0 && count < size) bytes[count] = static_cast<uint8_t>(bits << (8 - held));
  return count;
}

int base32_decode_buffer(const char* text, mem_acd_s* acd) {
  if (!text || !acd) return ERROR_PARAMETER;
  int64_t room = int64_t(std::strlen(text)) * 5 / 8;
  // The margin keeps size + 50 below from overflowing an int.
  if (room > INT32_MAX - 64) return ERROR_MEMORY;
  int size = static_cast<int>(room);
  // Empty text still asks for one byte when a new block is made.
  int result = detail::prepare_block(acd, "DM", "BASE32", acd->handle ? size + 50 : std::max(size, 1));
  if (result < 0) return result;
  result = base32_decode(text, static_cast<uint8_t*>(acd->pointer), acd->allocated);
  // On an error the used count keeps its earlier value, though bytes may already have been
  // written.
  if (result >= 0) acd->used = result;
  return result;
}

}  // namespace encoding
