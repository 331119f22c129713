// oStream options: the 148-byte header record that marks the family's own
// data at the start of the output, and the word count of written text.
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

namespace {

// The shifts work on the value, not on memory, so the low byte comes first on any host: 0x5E5F5EFF
// is stored as FF 5E 5F 5E.
void put_u32(uint8_t* at, uint32_t value) {
  for (int b = 0; b < 4; ++b) at[b] = uint8_t(value >> (8 * b));
}

// Each byte is widened to unsigned before its shift; a top byte of 0x80 or more would otherwise be
// shifted into the sign bit of an int.
uint32_t get_u32(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// Only text is folded, so the prefix must already be lower case. No terminator is looked for: the
// caller makes sure that text has length characters.
bool equal_no_case(const char* text, const char* lower_prefix, size_t length) {
  for (size_t n = 0; n < length; ++n) {
    char c = text[n];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != lower_prefix[n]) return false;
  }
  return true;
}

}  // namespace

namespace ostream_header {

// The offsets follow from the sizes: 4 + 4 + 128 = 136 for reserved_a, then 140 and 144, ending at
// 148. decode uses the same ones, so both change together.
void encode(const md_qvx_header_s& header, uint8_t* bytes) {
  put_u32(bytes, header.magic);
  put_u32(bytes + 4, header.signature);
  memcpy(bytes + 8, header.application, sizeof header.application);
  put_u32(bytes + 136, header.reserved_a);
  put_u32(bytes + 140, header.wide_text);
  put_u32(bytes + 144, header.reserved_b);
}

void decode(const uint8_t* bytes, md_qvx_header_s* header) {
  header->magic = get_u32(bytes);
  header->signature = get_u32(bytes + 4);
  memcpy(header->application, bytes + 8, sizeof header->application);
  header->reserved_a = get_u32(bytes + 136);
  header->wide_text = get_u32(bytes + 140);
  header->reserved_b = get_u32(bytes + 144);
}

}  // namespace ostream_header

int oStream::set_flags(int options) {
  // The low half, with the target kind and OS_SILENT, stays; the upper half is replaced whole, so
  // an option not passed again is cleared. Flags 0x00020004 with options 0x00080000 become
  // 0x00080004.
  flags = (flags & 0xFFFFu) | (uint32_t(options) & 0xFFFF0000u);
  if (!(flags & OS_QVX_HEADER)) return 0;
  return write_header();
}

// Steps 2 to 4 of the header record.
int oStream::write_header() {
  // This test comes first because active starts as null and is read just below.
  if (kind() == OS_KIND_NONE) {
    refuse("oStream::set_flags", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // The record must open the output, so bytes already waiting in the block or buffer rule it out.
  if (active->used > 0) {
    refuse("oStream::set_flags", 2, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  md_qvx_header_s header{};
  header.magic = QVX_HEADER_MAGIC;
  header.signature = QVX_HEADER_SIGNATURE;
  const char* title = support::app() ? support::app()->app_title : "";
  // At most 127 characters are copied into the zeroed record, so a longer title is cut and the
  // field still ends with a zero.
  memcpy(header.application, title, strnlen(title, sizeof header.application - 1));
  header.wide_text = (flags & OS_UNICODE) ? 1 : 0;
  uint8_t bytes[QVX_HEADER_SIZE];
  ostream_header::encode(header, bytes);
  // A file gets the record at once, past the buffer, which was just found empty; text buffered
  // later lands behind it.
  if (kind() == OS_KIND_FILE) return file::write(handle, bytes, QVX_HEADER_SIZE);
  if (active->allocated - active->used < QVX_HEADER_SIZE) {
    // A caller's block too small for the header is grown rather than overrun.
    if (const int result = make_room(QVX_HEADER_SIZE, QVX_HEADER_SIZE); result < 0) return result;
  }
  return store_bytes(bytes, QVX_HEADER_SIZE);
}

int oStream::get_qvx_header(md_qvx_header_s* header) {
  if (!header) return ERROR_PARAMETER;
  return header_access(false, header);
}

int oStream::set_qvx_header(const md_qvx_header_s* header) {
  if (!header) return ERROR_PARAMETER;
  // header_access writes to the record only when reading, so the cast does not let it change the
  // caller's data.
  return header_access(true, const_cast<md_qvx_header_s*>(header));
}

int oStream::header_access(bool write, md_qvx_header_s* header) {
  const char* label = write ? "oStream::set_qvx_header" : "oStream::get_qvx_header";
  if (!(flags & OS_QVX_HEADER) || !active) {
    refuse(label, 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  uint8_t bytes[QVX_HEADER_SIZE] = {};
  if (write) ostream_header::encode(*header, bytes);
  if (kind() == OS_KIND_FILE) {
    int at = 0;
    // The position is kept so that the stream can go on where it was once the record has been read
    // or replaced.
    if (const int result = file::get_position(handle, &at, silent() ? 1 : 0); result < 0) return result;
    if (write && at <= 7) {
      refuse(label, 3, ERROR_CONDITION);
      return ERROR_CONDITION;
    }
    const int result = write ? file::write(handle, bytes, QVX_HEADER_SIZE, 0)
                             : file::read(handle, bytes, QVX_HEADER_SIZE, nullptr, uint32_t(0));
    if (IsSevere(result)) return result;
    if (result < 0) {
      refuse(label, 2, ERROR_CONDITION);
      return ERROR_CONDITION;
    }
    if (!write) ostream_header::decode(bytes, header);
    return file::set_position(handle, at, silent() ? 1 : 0);
  }
  if (active->used <= 7) {
    refuse(label, 3, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // Only the bytes written so far are read or replaced.
  const int count = active->used < QVX_HEADER_SIZE ? active->used : QVX_HEADER_SIZE;
  if (write) {
    memcpy(buffer_data(), bytes, size_t(count));
  } else {
    // bytes starts zeroed, so fields beyond a short block decode as 0: with 8 bytes used, only
    // magic and signature are filled.
    memcpy(bytes, buffer_data(), size_t(count));
    ostream_header::decode(bytes, header);
  }
  return 0;
}

// Words of written markup text: an image tag counts one, other tags none,
// and a non-breaking space entity standing alone is no word.
void oStream::count_text(const char* text, int length) {
  // The copy gives the cursor a terminated text; a length of 0 or less means that text ends at its
  // own zero.
  std::string data = length > 0 ? std::string(text, size_t(length)) : std::string(text);
  char token[256];
  next_word_s cursor{};
  cursor.flags = NW_OPTION_SGML;
  cursor.data = data.data();
  cursor.word = token;
  cursor.word_size = sizeof token;
  while (xString::next_word(&cursor, 0) > 0) {
    if (token[0] == '<') {
      // The blank belongs to the match: "<IMG src=x>" counts, while "<img>" has five characters
      // but fails at the last one. The length test keeps the comparison inside the token.
      if (strlen(token) >= 5 && equal_no_case(token, "<img ", 5)) ++word_count;
    } else if (strcmp(token, "&nbsp;") != 0) {
      ++word_count;
    }
  }
}
