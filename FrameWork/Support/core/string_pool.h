// xStringPool: a growable block of text owned by one object, addressed by
// byte offsets and guarded by its own re-entrant lock. Text is appended as
// one string or stored as NUL-separated entries, in 8-bit and 16-bit forms.
#pragma once
#include <cstdint>
#include <string_view>

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win_types.h"

class mapped_data;

// One item record: offsets of its strings in the pool's text (0 for none; a
// name of 0 marks a free record) and words the pool only clears and copies.
struct pool_item_entry_s {
  int32_t title;
  int32_t section;
  int32_t name;
  int32_t value;
  int32_t word1, word2, word3, word4, word5;
  int64_t qword1, qword2, qword3, qword4;
};
static_assert(sizeof(pool_item_entry_s) == 72, "an item record is 72 bytes");

// A view of one record: its strings' addresses ("" for none) and its words.
struct pool_item_s {
  char* title;
  char* section;
  char* name;
  char* value;
  int32_t word1, word2, word3, word4, word5;
  int64_t qword1, qword2, qword3, qword4;
};

// Writes the text of a character reference for a 16-bit code into buffer.
typedef int (*pool_reference_writer)(uint64_t context, uint16_t code, char* buffer);

class xStringPool {
 public:
  // pool_flags bits.
  static constexpr uint32_t POOL_BORROWED = 0x00000001;
  static constexpr uint32_t POOL_FIXED_TEXT = 0x00000002;
  static constexpr uint32_t POOL_SILENT = 0x00000004;
  // Only its owner ever reaches the pool, one call at a time (the owner
  // takes no lock of its own either): the lock is not needed to reserve.
  static constexpr uint32_t POOL_OWNER_ONLY = 0x00000008;
  static constexpr uint32_t POOL_SECURE_VALUES = 0x00000100;
  static constexpr uint32_t POOL_TAB_TRANSLATION = 0x00010000;
  static constexpr uint32_t POOL_CRLF = 0x00100000;
  static constexpr uint32_t POOL_LF = 0x00200000;
  static constexpr uint32_t POOL_WIDE = 0x00400000;
  static constexpr uint32_t POOL_TRACK_POSITION = 0x01000000;

  static constexpr uint32_t OBJECT_SIZE = 1016;

  explicit xStringPool(const char* owner = nullptr);
  ~xStringPool();
  xStringPool(const xStringPool&) = delete;
  xStringPool& operator=(const xStringPool&) = delete;

  static int is_valid_class(const xStringPool* pool);
  int set_owner(const char* owner);
  int set_silent_memory_errors();
  void set_owner_only() { pool_flags |= POOL_OWNER_ONLY; }

  // Addresses stay valid until the pool next grows.
  // (Inline: every read of a variable's text asks it; a fault is reported
  // out of line.)
  char* get_string_pointer(int offset) {
    const bool text = has_text();
    if (!text || offset < 0 || offset > capacity()) [[unlikely]]
      return pointer_fault(text, offset);
    if (!(pool_flags & POOL_FIXED_TEXT)) data = static_cast<char*>(memory->pointer);
    return data + offset;
  }
  // The same, inline wherever it is asked: for the few hot readers in
  // functions too large for the inliner to take get_string_pointer (the
  // script engine's reads and stores of a text operand in place). Kept
  // apart so that every other caller is left as the inliner finds it.
  [[gnu::always_inline]] char* text_in_place(int offset) {
    const bool text = has_text();
    if (!text || offset < 0 || offset > capacity()) [[unlikely]]
      return pointer_fault(text, offset);
    if (!(pool_flags & POOL_FIXED_TEXT)) data = static_cast<char*>(memory->pointer);
    return data + offset;
  }
  // The same, null where it would report its fault: for a caller that then
  // goes its general way, which asks again and reports it (so that a run
  // with no call at all keeps no register of its own).
  [[gnu::always_inline]] char* text_in_place_unreported(int offset) {
    if (!has_text() || offset < 0 || offset > capacity()) [[unlikely]]
      return nullptr;
    if (!(pool_flags & POOL_FIXED_TEXT)) data = static_cast<char*>(memory->pointer);
    return data + offset;
  }
  char* get_string_pointer(uint32_t offset);
  char16_t* get_w_string_pointer(int offset);

  // Memory.
  // exact_size keeps the block at size bytes instead of whole pages, for a
  // pool that mostly holds a few short texts.
  int init_pool(int size, bool exact_size = false);
  int is_pool_allocated() { return mem::is_allocated(&string_memory) ? 1 : 0; }  // hot: inline
  int destroy_pool();
  // A negative count sets the block to -(count + 2) bytes (not below the text).
  int pool_realloc(int count);
  int test_pool_realloc(int count);
  int set_memory(mem_acd_s* acd);
  int give_memory(mem_acd_s* acd);
  int get_memory(mem_acd_s* acd);
  mem_acd_s* get_memory();
  int refresh_memory();
  int take_ownership_of_memory(mem_acd_s* acd);
  int clone_from(xStringPool* source);
  int swap_pool(xStringPool* other);
  int set_pool_pointer(char* text, int length, int capacity);

  // Sizes and positions.
  int get_pool_size() { return has_text() ? size() : 0; }  // hot: inline
  int get_pool_allocated_size();
  int get_remaining_pool_space();
  int get_last_position();
  int get_next_offset(int* offset);
  int set_next_offset(int offset);
  int is_data_available();
  int set_last_position(int position);
  // (Inline: every statement that used the working pool ends with it.)
  int set_last_position_and_truncate(int position) {
    if (!has_text()) return prepare(0);
    if (position < 0 || position > size()) return ERROR_SOFT;
    if (!(pool_flags & POOL_FIXED_TEXT)) data = static_cast<char*>(memory->pointer);
    memory->used = position;
    if (position < capacity()) data[position] = 0;
    return 0;
  }
  int reset();
  // reset, then the pool holds just these bytes (NULs allowed) at offset 0,
  // as put_string would leave them; without the room search when they fit.
  int reset_with(const char* text, int length);

  // Options.
  int set_new_lines_flag(int mode);
  int get_new_lines_flag();
  int track_xy_write_position();
  int set_max_read_size(int size);
  int set_tab_translation(int size);

  // Lock: try 0 waits; otherwise 0 when taken, ERROR_SOFT when held elsewhere.
  int mutex_lock(int try_only = 0);
  int mutex_unlock();

  // Appending 8-bit text: each string continues the text before it.
  int append_string(const char* text, int length = -1, int* offset = nullptr);
  int append_string(const char* text, int length, char** address);
  int append_pad(int count, int* offset = nullptr);
  int append_pad(int count, char** address);
  int append_delimiter(const char* delimiter);
  int append_string_line_ending();
  int print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int insert_string(const char* text, int position, int length);

  // Appending 16-bit text (counts in units).
  int append_string(const char16_t* text, int count = -1, int* offset = nullptr);
  int append_w_string(const char16_t* text, int count = -1, int* offset = nullptr);
  int append_w_string(const char16_t* text, int count, char16_t** address);
  int append_w_pad(int count, int* offset = nullptr);
  int append_w_pad(int count, char16_t** address);
  int append_w_delimiter(const char16_t* delimiter);
  int append_w_string_line_ending();

  // Storing: each string is its own NUL-terminated entry.
  int put_string(const char* text, int length = -1, int* offset = nullptr);
  int put_string(const char* text, int length, char** address);
  int put_string(const char* text, int length, uint64_t* offset);
  int put_string(const char16_t* text, int count = -1, int* offset = nullptr);
  int put_string(const char16_t* text, int count, char16_t** address);
  int put_string(const char16_t* text, int count, uint64_t* offset);
  int put_w_string(const char16_t* text, int count = -1, int* offset = nullptr);
  int put_w_string(const char16_t* text, int count, char16_t** address);
  int put_string_for_segment(const char* text, int length = -1, int* offset = nullptr);
  int put_w_string_for_segment(const char16_t* text, int count = -1, int* offset = nullptr);
  int put_string_alloc_slot(const char* text, int slot_size, int length, int* offset);
  int put_w_string_alloc_slot(const char16_t* text, int slot_units, int count, int* offset);
  int put_string_expand_end(const char* text, int slot_size, int length, int offset);
  int put_w_string_expand_end(const char16_t* text, int slot_units, int count, int offset);

  int terminate(int* offset = nullptr);
  int w_terminate(int* offset = nullptr);

  // In-place writers: no lock, no growth, no separator.
  int write_string(int offset, const char* text, int length = -1);
  int layer_string(int offset, const char* text, int length = -1);
  int write_w_string(int offset, const char16_t* text, int count = -1);
  int layer_w_string(int offset, const char16_t* text, int count = -1);

  // Reserving bytes at the end without writing them.
  int alloc_n_get_offset(int count, int* offset);
  char* alloc_n_get_pointer(int count, int* offset);
  // alloc_n_get_offset's common case for an owner-only pool whose block has
  // room: the reserved bytes' address, with their offset in *offset; null,
  // with nothing done, when the block would have to grow (or the pool is
  // shared, fixed or not set up), for alloc_n_get_offset to do it.
  char* reserve_in_room(int count, int* offset) {
    if ((pool_flags & (POOL_OWNER_ONLY | POOL_FIXED_TEXT)) != POOL_OWNER_ONLY || count < 0 ||
        !mem::is_allocated(memory))
      return nullptr;
    const int64_t start = memory->used;
    // The room test of every write: the bytes, a margin of two and a terminator.
    if (start + count + 3 > memory->allocated) return nullptr;
    data = static_cast<char*>(memory->pointer);
    if (data == nullptr) return nullptr;
    memory->used = static_cast<int>(start + count);
    *offset = static_cast<int>(start);
    return data + start;
  }

  int trim();
  int w_trim();

  // ---- Markup escaping: text as character data or as an XML string ----

  // Options of the character-data members (which bits each reads differs).
  static constexpr int PCDATA_BREAK_TAGS = 0x0001;       // CR becomes a line-break tag
  static constexpr int PCDATA_CLOSED_TAG = 0x0002;       // "<br />" instead of "<BR>"
  static constexpr int PCDATA_DROP_CONTROLS = 0x0004;    // controls dropped, not referenced
  static constexpr int PCDATA_KEEP_LEADING = 0x0008;     // leading spaces stay visible
  static constexpr int PCDATA_UNICODE_REFS = 0x0010;     // 8-bit bytes by their Unicode value
  static constexpr int PCDATA_RAW_MARKUP = 0x0020;       // < > & and quote copied
  static constexpr int PCDATA_NORMALISE_ENDS = 0x0040;   // CR, LF, CR LF become the pool's end
  static constexpr int PCDATA_ESCAPE_QUOTES = 0x0100;    // the double quote as &quot;
  static constexpr int PCDATA_UTF_8 = 0x0200;            // the text is UTF-8
  static constexpr int PCDATA_WRAP = 0x1000;             // a space past column 4,096 ends the line
  static constexpr int PCDATA_KEEP_8_BIT = 0x2000;       // bytes from 0x20 up copied
  // A reference writer writes at most this many bytes, terminator included.
  static constexpr int REFERENCE_SIZE = 128;

  int append_string_as_pcdata(const char* text, int length = -1, int* offset = nullptr, int options = 0);
  int put_string_as_pcdata(const char* text, int length = -1, int* offset = nullptr, int options = 0);
  int append_w_string_as_pcdata(const char16_t* text, int count = -1, int* offset = nullptr, int options = 0);
  int put_w_string_as_pcdata(const char16_t* text, int count = -1, int* offset = nullptr, int options = 0);
  int append_string_as_xstring(const char* text, int length = -1, int* offset = nullptr, int options = 0);
  int append_w_string_as_xstring(const char16_t* text, int count = -1, int* offset = nullptr);

  // ---- Reading ----

  // read_line results besides 0 and ERROR_EOD.
  static constexpr int READ_LINE_FULL = static_cast<int>(0x80000001u);      // the buffer filled exactly
  static constexpr int READ_LINE_NO_END = static_cast<int>(0x80000002u);    // ended at a NUL or the end

  // Entries by offset. A size of 0 copies the whole entry.
  int get_string(int offset, char* buffer, int size);
  int get_string_length(int offset);
  int get_w_string(int offset, char16_t* buffer, int count);
  int get_w_string_length(int offset);
  // The text at offset as a URI component; size 0 trusts the buffer, as
  // callers that size it for the worst case (three bytes a character) do.
  int get_string_as_encoded_url(int offset, char* buffer, int size = 0);
  int get_w_string_as_encoded_url(int offset, char16_t* buffer);

  // Comparisons give -1, 0 or 1; an offset outside the text stands for "".
  int compare(const char* text, int offset);
  int compare(int first, int second);
  int compare_async(int first, int second);
  int compare_nc(const char* text, int offset);
  int compare_nc(int first, int second);

  // Searches over stored entries.
  int find_string(const char* text, int* offset, int exact);
  // The position of text inside the entry at offset, or ERROR_EOD.
  int in_string(const char* text, int offset, int exact);
  int find_zero_byte_area(int count, int* offset);

  // Columns: characters back to the start of the line.
  int get_x_position(int offset);
  int get_w_x_position(int offset);

  // The line reader. A buffer holds max_read_size bytes (units when wide).
  int read_line(char* buffer, int* length = nullptr, char* terminator = nullptr, int* line_start = nullptr);
  int read_line(char16_t* buffer, int* length = nullptr, char* terminator = nullptr);
  int read_line_get_position();
  int read_line_set_position(int position);
  int read_line_get_size();
  char* read_line_get_last_pointer();
  int get_line_count(int* last_length = nullptr);
  int get_w_line_count(int* last_length = nullptr);

  // Files and string tables.
  int append_from_file(const char* file_name, int open_mode = -1, int end = -1);
  int append_from_file(HANDLE file_handle, int start, int end);
  // Replaces the text with the document's lines, each ended by a CR.
  int append_from_file(mapped_data* document);
  int write_to_file(const char* file_name);
  int write_to_file(HANDLE file_handle, int start, int count);
  int append_from_resource(HINSTANCE module, int first_id, int store);

  // ---- Offset index (no lock) ----

  int index_initialize(int element_size, int count);
  int index_is_initialized() { return mem::is_allocated(&index_memory) ? 1 : 0; }  // hot: inline
  int index_reset(int element_size);
  int index_realloc(int count);
  int index_test_and_realloc(int count);
  void* index_get_pointer(int* used = nullptr);
  int index_get_params(int* used, int* allocated);
  int index_get_last_position();
  int index_set_last_position(int count);
  int index_create_slot_array();
  int index_add_slot(int element);
  int index_get_slot(int* element);
  int index_get_slot_array_size();

  // ---- Item records: names and values under a title and a section ----
  // No lock of their own; the text operations they call lock.

  int item_initialize_pool(int count);
  int item_is_initialized();
  int item_realloc(int count);
  int item_get_count();
  int item_get_last_position();
  int item_set_title(const char* title, int* offset = nullptr);
  int item_set_section(const char* section, int* offset = nullptr);
  int item_add_entry(const char* name, const char* value);
  int item_set_entry(const char* name, const char* value);
  int item_delete_entry(const char* name);
  int item_delete_entry(int record);
  int item_find_entry(const char* name, const char* section, const char* title);
  int item_find_title(const char* title, int* position);
  int item_find_section(const char* section, int* position);
  int item_get_name(int record, char* buffer, int size);
  int item_get_data(int record, char* buffer, int size);
  char* item_get_name(int record);
  char* item_get_data(int record);
  char* item_get_data(const char* name);
  int item_get_data(const char* name, char* buffer, int size);
  int item_get_data(int record, pool_item_s* view);
  pool_item_entry_s* item_get_record_pointer(int record);
  int item_dump_array();
  // For qsort_r-style sorting of 32-bit record numbers by title, section, name.
  static int item_compare_index_record(void* pool, const void* first, const void* second);

  int add_log_message(const char* message, int type, int a, int b, int c, int d, const char* s1,
                      const char* s2, const char* s3, HWND window);

  // Fields in the system's order; owners reach some of them directly.
  uint32_t object_size;
  char object_class[24];
  char owner[24];
  mem_acd_s index_memory;
  int32_t index_grow_count;
  int32_t write_column;
  int32_t write_line;
  pool_reference_writer reference_writer;
  uint64_t reference_context;
  mem_acd_s string_memory;
  mem_acd_s* memory;
  char* data;
  uint32_t pool_flags;
  int32_t read_position;
  int32_t tab_size;
  int32_t max_read_size;
  char* last_read_line;
  int32_t item_title;
  int32_t item_section;
  mutex pool_lock;

 private:
  // What a write needs: the room test base + n + margin < capacity, and at
  // least `reach` bytes from base for everything the write puts down.
  struct room_request {
    const char* name;
    int64_t n = 0;
    int margin = 2;
    int64_t reach = 0;
    int64_t grow = 0;  // count for mem::realloc; 0 grows by the growth step
    int64_t base = -1;  // -1: the size
    const void** source = nullptr;  // re-addressed when it lies in the pool
    int step = 1;  // of the internal error when the memory cannot grow
  };
  // The internal error of an address asked of a pool without text or past
  // its text: null.
  [[gnu::cold, gnu::noinline]] char* pointer_fault(bool text, int offset);
  bool has_text() const {
    if (pool_flags & POOL_FIXED_TEXT) return data != nullptr;
    return mem::is_allocated(memory) != 0;
  }
  bool can_grow() const;
  int shrink_to(int64_t bytes);
  int size() const { return memory->used; }
  int capacity() const { return memory->allocated; }
  int prepare(int first_size);
  int make_room(const room_request& request);
  void track_position(const char* text, int length);
  const char* line_end() const;
  int append_bytes(const char* text, int length, int* offset);
  int append_bytes_named(const char* text, int length, int* offset, const char* name);
  int append_units(const char16_t* text, int count, int* offset, bool align, const char* name);
  int store_bytes(const char* text, int length, int* offset, const char* name, int tail);
  int store_units(const char16_t* text, int count, int* offset, const char* name);
  int store_w_units(const char16_t* text, int count, int* offset, const char* name, int tail);
  int terminate_with(int width, int* offset, const char* name);
  int write_in_place(int offset, const void* text, int bytes, int terminator, const char* name);
  int reserve(int count, int* offset, const char* name);
  void release_current();
  int text_length(int offset, int limit) const;
  int text_units(int offset, int limit) const;
  std::string_view entry_view(int offset) const;
  int compare_offsets(int first, int second, bool exact, bool lock);
  int size_for_file(int64_t bytes);
  int emit(room_request room, int start, int* written, const void* piece, int bytes);
  int begin_markup(room_request& room, int separators, int* start);
  pool_item_entry_s* record_at(int record);
  int item_check(const char* name);
  int item_match(const char* name);
  int store_item_string(const char* text, int* offset);
  int lay_secure_value(const char* value, int old_offset, int* offset);
  int copy_item_string(int string_offset, char* buffer, int size);
  std::string_view item_view(int string_offset) const;
  char* item_string(int string_offset);
  bool item_in_current_group(const pool_item_entry_s& record) const;
  void wipe_item_value(int value_offset);
  int ensure_no_string_entry();
};
