// Work buffers: fixed-size scratch blocks lent from process-wide recycling
// tables. Constructing one takes a free block of its kind (making one only
// when none is free); destroying it gives the block back for reuse.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

constexpr int SMALL_BUFFER_SIZE = 4097;
constexpr int TEXT_BUFFER_SIZE = 1048576;
constexpr int TEXT_UNICODE_CHARS = 1048576;
constexpr int BIG_BUFFER_SIZE = 2097152;
constexpr int SUPER_BUFFER_SIZE = 4194304;
constexpr int MEGA_BUFFER_SIZE = 8388608;
// The longest text the tab tools produce in a text block.
constexpr int TAB_TEXT_LIMIT = 1048572;
// The attribute of a cell that tab expansion inserts.
constexpr uint32_t PLAIN_ATTRIBUTE = 0x40000000u;

// Single-block buffers share this layout: the lending slot, the block and
// the three cache words that the document reader keeps there.
#define WORK_BUFFER_FIELDS(char_type) \
  int32_t slot;                       \
  char_type* text;                    \
  int32_t cached_line;                \
  int32_t cached_length;              \
  int32_t cached_reserved

class small_buffer {
 public:
  small_buffer();
  ~small_buffer();
  small_buffer(const small_buffer&) = delete;
  small_buffer& operator=(const small_buffer&) = delete;
  void clear();
  operator char*() { return text; }
  char& operator[](int index) { return text[index]; }
  WORK_BUFFER_FIELDS(char);
};

class text_buffer {
 public:
  text_buffer();
  ~text_buffer();
  text_buffer(const text_buffer&) = delete;
  text_buffer& operator=(const text_buffer&) = delete;
  void clear();
  operator char*() { return text; }
  char& operator[](int index) { return text[index]; }
  // Tabs to tab stops every `width` columns (0 means 8): the new length or
  // ERROR_OVERFLOW with the text unchanged.
  int expand_tabs(int width, char fill);
  // Removes every backspace: the new length or ERROR_OVERFLOW.
  int collapse_tabs();
  // Runs of blanks that end at a tab stop become tabs; flag 0x2 leaves
  // quoted text alone. 0 or the error of expand_tabs.
  int tabify(int column_limit, int width, uint32_t flags);
  WORK_BUFFER_FIELDS(char);
};

class text_unicode {
 public:
  text_unicode();
  ~text_unicode();
  text_unicode(const text_unicode&) = delete;
  text_unicode& operator=(const text_unicode&) = delete;
  void clear();
  operator wchar16*() { return text; }
  wchar16& operator[](int index) { return text[index]; }
  int expand_tabs(int width, wchar16 fill);
  WORK_BUFFER_FIELDS(wchar16);
};

class big_buffer {
 public:
  big_buffer();
  ~big_buffer();
  big_buffer(const big_buffer&) = delete;
  big_buffer& operator=(const big_buffer&) = delete;
  void clear();
  operator char*() { return text; }
  char& operator[](int index) { return text[index]; }
  WORK_BUFFER_FIELDS(char);
};

class super_buffer {
 public:
  super_buffer();
  ~super_buffer();
  super_buffer(const super_buffer&) = delete;
  super_buffer& operator=(const super_buffer&) = delete;
  void clear();
  operator char*() { return text; }
  char& operator[](int index) { return text[index]; }
  WORK_BUFFER_FIELDS(char);
};

class mega_buffer {
 public:
  mega_buffer();
  ~mega_buffer();
  mega_buffer(const mega_buffer&) = delete;
  mega_buffer& operator=(const mega_buffer&) = delete;
  void clear();
  operator char*() { return text; }
  char& operator[](int index) { return text[index]; }
  WORK_BUFFER_FIELDS(char);
};

#undef WORK_BUFFER_FIELDS

// A line with one 32-bit attribute word per character position.
class line_buffer {
 public:
  line_buffer();
  ~line_buffer();
  line_buffer(const line_buffer&) = delete;
  line_buffer& operator=(const line_buffer&) = delete;
  void clear();
  operator char*() { return text; }
  int expand_tabs(int width, char fill);
  int dump_line(int line_number);
  int32_t slot;
  int32_t attribute_slot;
  char* text;
  uint32_t* attributes;
  int32_t cached_line;
  int32_t cached_length;
  int32_t cached_reserved;
};

class line_unicode {
 public:
  line_unicode();
  ~line_unicode();
  line_unicode(const line_unicode&) = delete;
  line_unicode& operator=(const line_unicode&) = delete;
  void clear();
  operator wchar16*() { return text; }
  int expand_tabs(int width, wchar16 fill);
  int dump_line(int line_number);
  int32_t slot;
  int32_t attribute_slot;
  wchar16* text;
  uint32_t* attributes;
  int32_t cached_line;
  int32_t cached_length;
  int32_t cached_reserved;
};

namespace support {
// Frees the recycling tables and every block in them; for the base
// library's unload, when no buffer is alive any more.
void release_work_buffers();
}  // namespace support
