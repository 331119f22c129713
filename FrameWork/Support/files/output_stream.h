// oStream: a buffered writer into a file, a caller's fixed buffer or
// memory block, or a block of its own that can be handed over; 8-bit or
// 16-bit text with line-end translation, raw bytes, length-prefixed records
// and the 148-byte header record that marks the family's own data.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win_types.h"

// Target kinds (set by the stream) and options (set by set_flags).
constexpr uint32_t OS_KIND_MASK = 0x0000000F;
constexpr uint32_t OS_KIND_NONE = 0;
constexpr uint32_t OS_KIND_POINTER = 1;
constexpr uint32_t OS_KIND_MEMORY = 2;
constexpr uint32_t OS_KIND_OWN = 3;
constexpr uint32_t OS_KIND_FILE = 4;
constexpr uint32_t OS_SILENT = 0x00000010;
constexpr uint32_t OS_BINARY = 0x00010000;
constexpr uint32_t OS_UNICODE = 0x00020000;
constexpr uint32_t OS_ASCII = 0x00040000;  // 8-bit text limited to ASCII, read by the writers
constexpr uint32_t OS_QVX_HEADER = 0x00080000;
constexpr uint32_t OS_LINE_END_MASK = 0x00300000;
constexpr uint32_t OS_LINE_END_CR = 0x00100000;
constexpr uint32_t OS_LINE_END_LF = 0x00200000;
constexpr uint32_t OS_WORD_COUNT = 0x01000000;

constexpr int OS_FILE_BUFFER_SIZE = 32768;

constexpr uint32_t QVX_HEADER_MAGIC = 0x5E5F5EFF;
constexpr uint32_t QVX_HEADER_SIGNATURE = 0x5E585651;  // "QVX^"
constexpr int QVX_HEADER_SIZE = 148;

// The header record at the start of the output; stored little-endian.
struct md_qvx_header_s {
  uint32_t magic;
  uint32_t signature;
  char application[128];
  uint32_t reserved_a;
  uint32_t wide_text;
  uint32_t reserved_b;
};
static_assert(sizeof(md_qvx_header_s) == QVX_HEADER_SIZE, "the header record is 148 bytes");

class oStream {
 public:
  oStream();
  ~oStream();
  oStream(const oStream&) = delete;
  oStream& operator=(const oStream&) = delete;

  int clear();
  int close();
  int set_silent();
  int set_flags(int options);

  // Targets; each refuses a stream that already has one.
  int give_pointer(void* buffer, int capacity);
  int give_memory(HANDLE memory);
  int give_memory(mem_acd_s* acd);
  int take_memory(mem_acd_s* out);
  int give_file(HANDLE file, int unused);
  int give_file(const char* name, int create);

  int put_string(const char* text, int length = 0);
  int put_string(const char16_t* text, int length = 0);
  int put_char(char c);
  int put_char(char16_t c);
  int put_padding(int count, char fill);
  int put_record(const char* text, int text_length, const uint32_t* words, int word_count_in, const void* data,
                 int data_length);
  int put_record(const char16_t* text, int text_length, const uint32_t* words, int word_count_in,
                 const void* data, int data_length);

  int flush();
  int get_position(int* out);
  int set_position(int new_position);

  int get_qvx_header(md_qvx_header_s* header);
  int set_qvx_header(const md_qvx_header_s* header);

  uint32_t get_flags() const { return flags; }
  int get_line_count() const { return line_count; }
  int get_column() const { return column; }
  int get_put_count() const { return put_count; }
  int get_word_count() const { return word_count; }
  // The file a file stream writes to (its buffer flushed first by the
  // caller), for data appended behind the stream; else INVALID_HANDLE_VALUE.
  HANDLE get_file() const { return (flags & OS_KIND_MASK) == OS_KIND_FILE ? handle : INVALID_HANDLE_VALUE; }

 private:
  bool silent() const { return (flags & OS_SILENT) != 0; }
  uint32_t kind() const { return flags & OS_KIND_MASK; }
  bool refuse(const char* label, int step, int result);
  bool refuse_second_target(const char* label);
  void wrap(void* data, int capacity, uint32_t kind_flag);
  int own_block_on_demand(int bytes, int element_size);
  int make_room(int needed_bytes, int grow_by);
  int store_byte(char c);
  int store_bytes(const void* data, int count);
  int store_run(const char* data, int count);
  template <typename C>
  int put_line_end();
  int write_buffered();
  char* buffer_data() const { return static_cast<char*>(active->pointer); }
  int header_access(bool write, md_qvx_header_s* header);
  int write_header();
  void count_text(const char* text, int length);
  template <typename C>
  int put_text(const C* text, int length);
  int put_record_bytes(const void* text, int text_count, int text_bytes, const uint32_t* words, int word_total,
                       const void* data, int data_length);
  int write_wide_straight(const char16_t* text, int length);

  const char* target_name = nullptr;
  HANDLE handle = INVALID_HANDLE_VALUE;
  mem_acd_s own_buffer{};
  mem_acd_s* active = nullptr;
  int column = 0;
  int line_count = 0;
  uint32_t flags = 0;
  int put_count = 0;
  int word_count = 0;
};

namespace ostream_header {
// The record as its 148 bytes, and back.
void encode(const md_qvx_header_s& header, uint8_t* bytes);
void decode(const uint8_t* bytes, md_qvx_header_s* header);
}  // namespace ostream_header
