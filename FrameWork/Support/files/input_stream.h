// iStream: a forward reader over a file, a memory block or a caller's
// string, by lines or by characters, with byte-order-mark detection. Files
// are read through a 32,768-byte window that moves along the file.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win_types.h"

// Source kinds and options of iStream's flags.
constexpr int IS_KIND_MASK = 0x0000000F;
constexpr int IS_KIND_NONE = 0;
constexpr int IS_KIND_POINTER = 1;
constexpr int IS_KIND_MEMORY = 2;
constexpr int IS_KIND_FILE = 4;
constexpr int IS_SILENT = 0x00000010;
constexpr int IS_UTF_16 = 0x00010000;
constexpr int IS_BIG_ENDIAN = 0x00020000;
constexpr int IS_UTF_8_MARK = 0x00040000;
constexpr int IS_CALLER_HANDLE = 0x00080000;

constexpr int IS_WINDOW_SIZE = 32768;
// A line limit of 0 (or no size at all) means this many characters.
constexpr int IS_DEFAULT_LINE_LIMIT = 65535;

class iStream {
 public:
  iStream();
  ~iStream();
  iStream(const iStream&) = delete;
  iStream& operator=(const iStream&) = delete;

  int set_silent();
  int close();

  // Sources; each refuses a stream that already has one.
  int give_pointer(const char* text, int length);
  int give_memory(HANDLE memory, int size);
  int give_memory(mem_acd_s* acd);
  int give_file(HANDLE file, int caller_keeps);
  int give_file(const char* name, int quiet);

  // 0x00010000 (UTF-16), 0x00030000 (big-endian UTF-16), 0x00040000
  // (UTF-8 mark) or 0.
  int detect_unicode();

  // One line without its end; *size gives the buffer's capacity in
  // characters (0 or null: 65,535) and receives the line's length.
  int read_line(char* text, int* size);
  int read_line(char16_t* text, int* size);

  int get_next_char(char* c, int* at = nullptr) {
    if (position >= size) return ERROR_EOD;
    int offset = position - window_start;
    if (offset < 0 || offset >= window_length) {
      if (const int result = load_window_for(position); result < 0) return result;
      offset = position - window_start;
    }
    *c = window[offset];
    if (at) *at = position;
    ++position;
    return 0;
  }
  int get_next_char(char16_t* c, int* at = nullptr);
  // The bytes from the position to the end of the loaded window (the
  // window is loaded first when needed): their count, or ERROR_EOD at the
  // end. skip then moves over as many of them as were used.
  int get_span(const char** data) {
    if (position >= size) return ERROR_EOD;
    int offset = position - window_start;
    if (offset < 0 || offset >= window_length) {
      if (const int result = load_window_for(position); result < 0) return result;
      offset = position - window_start;
    }
    *data = window + offset;
    const int in_window = window_length - offset;
    return in_window < size - position ? in_window : size - position;
  }
  void skip(int count) { position += count; }
  int get_previous_char(char* c, int* at = nullptr);
  int get_previous_char(char16_t* c, int* at = nullptr);

  int get_position(int* out) const;
  int get_size(int* out) const;
  int set_position(int new_position);
  HANDLE get_handle() const { return handle; }
  // Copies the source's name into `out` (4096 bytes at most); its length.
  int get_filename(char* out) const;

  int get_flags() const { return flags; }

 private:
  bool refuse_second_source(const char* label);
  bool silent() const { return (flags & IS_SILENT) != 0; }
  int kind() const { return flags & IS_KIND_MASK; }
  void use_block(const char* data, int length, int kind_flag);
  int load_window_for(int offset);
  int read_window(int start, bool seek);
  int next_unit(char16_t* c, int* at, bool wide_units);
  template <typename C>
  int read_line_of(C* text, int* size_in_out, bool wide_units);

  const char* source_name = nullptr;
  int flags = 0;
  HANDLE handle = INVALID_HANDLE_VALUE;
  mem_acd_s own_buffer{};
  mem_acd_s* active = nullptr;
  int window_start = 0;
  int position = 0;
  int size = 0;
  // The active descriptor's data and length, kept at hand for the readers.
  const char* window = nullptr;
  int window_length = 0;
};
