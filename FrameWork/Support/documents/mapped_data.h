// The line-based text document mapped_data: a file, a text or a new document
// held as a table of line entries that point into the source file, a working
// file of its own or a memory image; with edit transactions and change
// notices, dirty areas for background workers, segments, undo, a recovery
// journal and saving.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/documents/mapped_data_change_log.h"
#include "FrameWork/Support/documents/mapped_data_line_table.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/strings/text_find.h"
#include "Platform/file_image.h"
#include "Platform/growing_memory.h"
#include "Platform/win_types.h"

class text_buffer;
class progress;
class xStringPool;
class mem_object;
class edit_data_exchange;
class mapped_data;
namespace platform {
class file_save;
}
class xObject;
struct edx_select_s;

// Map flags of an open request (some are outputs).
constexpr uint64_t MD_MAP_GIVEN_HANDLE = 0x1;
constexpr uint64_t MD_MAP_PROGRESS = 0x4;
constexpr uint64_t MD_MAP_READ_ONLY = 0x8;
constexpr uint64_t MD_MAP_RETRY_READ_ONLY = 0x10;
constexpr uint64_t MD_MAP_ASK_READ_ONLY = 0x20;
constexpr uint64_t MD_MAP_COPY_TEXT = 0x40;
constexpr uint64_t MD_MAP_OPEN_MODE_HIGH = 0x80;
constexpr uint64_t MD_MAP_NO_INDEX = 0x100;
constexpr uint64_t MD_MAP_REMAP = 0x400;
constexpr uint64_t MD_MAP_WORKING_FILE = 0x800;
constexpr uint64_t MD_MAP_JOURNAL = 0x1000;
constexpr uint64_t MD_MAP_UNDO = 0x2000;
constexpr uint64_t MD_MAP_KEEP_TABS = 0x4000;
constexpr uint64_t MD_MAP_SET_UP_ONLY = 0x8000;
constexpr uint64_t MD_MAP_OPEN_STATUS = 0x10000;
constexpr uint64_t MD_MAP_MEMORY_IMAGE = 0x20000;
constexpr uint64_t MD_MAP_SILENT = 0x80000;
constexpr uint64_t MD_MAP_EDIT_LOG = 0x100000;
constexpr uint64_t MD_MAP_LINES_SPLIT = 1ull << 40;
constexpr uint64_t MD_MAP_HAS_TABS = 1ull << 41;
constexpr uint64_t MD_MAP_SHARE_SETTING = 1ull << 44;
constexpr uint64_t MD_MAP_SHARE_WRITE = 1ull << 45;

// Document state flags.
constexpr uint64_t MD_STATE_MODE_MASK = 0x0F;
constexpr uint64_t MD_STATE_READ_ONLY = 0x10;
constexpr uint64_t MD_STATE_SHARE_OPEN = 0x20;
constexpr uint64_t MD_STATE_SOURCE_RELEASED = 0x40;
constexpr uint64_t MD_STATE_GIVEN_HANDLE = 0x80;
constexpr uint64_t MD_STATE_WRITE_MARK = 0x100;
constexpr uint64_t MD_STATE_TRANSACTIONS_ONLY = 0x200;
constexpr uint64_t MD_STATE_LINES_SPLIT = 0x4000000000ull;
constexpr uint64_t MD_STATE_EXPAND_TABS = 0x20000000000ull;
constexpr uint64_t MD_STATE_BINARY = 0x40000000000ull;
constexpr uint64_t MD_STATE_ERROR = 0x80000000000ull;
constexpr uint64_t MD_STATE_ENCODING_UTF_8 = 0x100000000000ull;
constexpr uint64_t MD_STATE_ENCODING_BIG_ENDIAN = 0x200000000000ull;
constexpr uint64_t MD_STATE_ENCODING_UNICODE = 0x400000000000ull;
constexpr uint64_t MD_STATE_WIDE_CHARACTERS = 0x800000000000ull;
constexpr uint64_t MD_STATE_ENCODING_MASK = 0xF00000000000ull;

// The plain attribute that pads a line's stored attributes.
constexpr uint32_t MD_DEFAULT_ATTRIBUTE = 0x40000000u;

// Window messages of the document layer.
constexpr UINT WM_MD_CHANGE_NOTICE = 2408;
constexpr UINT WM_MD_SAVE_FAILED = 2314;
constexpr UINT WM_MD_CLOSE_WINDOW = 2402;
constexpr UINT WM_MD_SAVED_APP = 2350;
constexpr UINT WM_MD_SAVED = 2472;
constexpr int MD_NOTICE_OPENER = 0x10000000;

// Save flags.
constexpr int MD_SAVE_BACKUP_COUNT_MASK = 0x0000000F;
constexpr int MD_SAVE_REOPEN_SHARED = 0x00000020;
constexpr int MD_SAVE_NUMBERED_BACKUPS = 0x00000100;
constexpr int MD_SAVE_HIDE_BACKUP = 0x00000200;
constexpr int MD_SAVE_NO_BACKUP = 0x00000400;
constexpr int MD_SAVE_CR_ONLY = 0x00010000;
constexpr int MD_SAVE_OVER_READ_ONLY = 0x00040000;
constexpr int MD_SAVE_EDIT_LOG = 0x00080000;
constexpr int MD_SAVE_NO_APP_NOTICE = 0x00100000;
constexpr int MD_SAVE_SILENT = 0x01000000;
// The user agreed to lose the characters Windows-1252 cannot hold (the
// editor asked before saving a document read or edited as UTF-16).
constexpr int MD_SAVE_ACCEPT_ANSI_LOSS = 0x02000000;

// Segment flags.
constexpr uint32_t MD_SEGMENT_CR = 0x1;
constexpr uint32_t MD_SEGMENT_CRLF = 0x2;
constexpr uint32_t MD_SEGMENT_ATTRIBUTES = 0x4;
constexpr uint32_t MD_SEGMENT_OWN_BUFFERS = 0x8;
constexpr uint32_t MD_SEGMENT_FIRST_64K = 0x10;
constexpr uint32_t MD_SEGMENT_FIRST_512K = 0x20;
constexpr uint32_t MD_SEGMENT_EXACT = 0x80;
constexpr uint32_t MD_SEGMENT_CUT = 0x100;
constexpr uint32_t MD_SEGMENT_UNDO_WRITE = 0x100000;
constexpr uint32_t MD_SEGMENT_REDO_WRITE = 0x200000;


// The open request; zero it before use.
struct md_map_control_s {
  char file_name[4096];
  HANDLE handle;
  uint64_t map_flags;
  char title[64];
  const char* owner_id;
  int32_t max_line_length;
  int32_t result;
  progress* progress_object;
  const char* progress_text;
  void (*status)(const char* text);
  uint32_t file_type;
  uint32_t owner_code;
};

// Owner of one zeroed open request.
class md_map_control {
 public:
  md_map_control() : request(new md_map_control_s{}) {}
  md_map_control_s* get() { return request.get(); }
  md_map_control_s* operator->() { return request.get(); }

 private:
  std::unique_ptr<md_map_control_s> request;
};

// A region (edit_area_s, from the string library's find): start column and
// line, end column and line; the end point is not part of it.

// The record of one open edit transaction, owned by its caller.
struct md_change_s {
  int32_t write_count;
  uint32_t change_number;
  HWND window;
  uint32_t lines_at_opening;
  uint32_t longest_at_opening;
  uint32_t lines_now;
  uint32_t longest_now;
  int32_t changed_start_column, changed_start_line;
  int32_t changed_end_column, changed_end_line;
  const char* text;
  const uint32_t* attributes;
  int32_t region_start_column, region_start_line, region_end_column, region_end_line;
  uint32_t callback_argument_1;
  int32_t callback_argument_2;
  uint64_t callback_argument_3;
  int (*undo_callback)(mapped_data* document, uint32_t a1, int32_t a2, uint64_t a3);
  int (*redo_callback)(mapped_data* document, uint32_t a1, int32_t a2, uint64_t a3);
};

// One dirty area of a background worker's list.
struct md_dirty_area_s {
  int32_t kind;  // 0 prefill, 1 opened, 2 segment write, 3 closed after writes
  uint32_t change_number;
  uint32_t lines_before;
  uint32_t lines_after;
  int32_t first_line;  // -1: a deleted entry
  int32_t last_line;
};

// A stretch of the document with its text.
struct md_segment_s {
  edit_area_s region;
  int32_t end_column_after, end_line_after;
  uint32_t caller_word_1, caller_word_2;
  char* text;
  uint32_t* attributes;
  std::vector<char> text_block;           // owned text buffer (flag 0x8)
  std::vector<uint32_t> attribute_block;  // owned attribute buffer
  uint32_t flags;
  int32_t size;
  progress* progress_object;
};

// One write of a run a command hands over together (write_line_run): the
// region it replaces and its new text (terminated, `text_size` bytes).
struct md_line_write_s {
  edit_area_s region;
  const char* text;
  uint32_t text_size;
  int32_t end_column_after, end_line_after;  // where the new text ends, once written
};

// One undo list entry: a text write, a selection or a callback.
struct md_undo_entry_s {
  uint32_t change_number;
  uint16_t kind;  // top 4 bits: 0 text, 0x1000 selection, 0x2000 callback
  int32_t start_column, end_column, start_line, end_line;
  int32_t new_end_column, new_end_line;
  uint32_t word_1, word_2;
  int32_t caret_column_after, caret_line_after;
  uint32_t new_text_position;
  int32_t new_text_size;
  uint32_t old_text_position;
  int32_t old_text_size;
  uint32_t flags_position;
  int32_t flags_size;
  uint64_t redo_function;
};
constexpr uint16_t MD_UNDO_KIND_MASK = 0xF000;
constexpr uint16_t MD_UNDO_SELECT = 0x1000;
constexpr uint16_t MD_UNDO_CALLBACK = 0x2000;
// A text entry whose old text is UTF-8 for lines held in 16-bit units.
constexpr uint16_t MD_UNDO_WIDE_OLD_TEXT = 0x0001;

#pragma pack(push, 1)
// The recovery journal's header, as it lies in the file (8,744 bytes).
struct md_frj_header_s {
  char signature[256];
  uint8_t has_source;
  char side_file_name[4096];
  char current_name[4096];
  uint8_t zero_1[3];
  uint32_t modified_low, modified_high;
  uint32_t source_size;
  uint32_t file_type;
  uint32_t owner_code;
  uint64_t state;
  uint32_t max_line_length;
  char recovery_owner[256];
  uint32_t zero_2;
};
#pragma pack(pop)
static_assert(sizeof(md_frj_header_s) == 8744, "the journal header is a file format");

// One recoverable document found by recover_get_list.
struct md_recovery_record_s {
  char document_name[4096];
  char journal_name[4096];
  char side_file_name[4096];
  uint32_t entry_count;
  uint32_t file_type;
  uint32_t owner_code;
  uint64_t source_modified_time;
};

// A background task's slot: its context and the function that stops it.
struct md_background_slot_s {
  void* context;
  void (*stop)(mapped_data* document);
};

// The undo entries of a document, in a block that grows in place: the
// entries already kept are neither copied nor touched again as it grows, so
// a command of many writes (an entry a write) adds each at the cost of its
// own bytes. A growth the system cannot give throws std::bad_alloc, as a
// vector's does.
class md_undo_entries {
 public:
  size_t size() const { return count_; }
  md_undo_entry_s& operator[](size_t i) { return entries()[i]; }
  const md_undo_entry_s& operator[](size_t i) const {
    return reinterpret_cast<const md_undo_entry_s*>(memory_.data())[i];
  }
  void clear() { count_ = 0; }
  // Entries past `n` are dropped; entries added read as zero.
  void resize(size_t n) {
    if (n > count_ && !memory_.resize(n * sizeof(md_undo_entry_s))) throw std::bad_alloc();
    count_ = n;
  }
  void push_back(const md_undo_entry_s& entry) {
    const size_t at = count_ * sizeof(md_undo_entry_s);
    if (!memory_.resize_to_write(at + sizeof(md_undo_entry_s), at)) throw std::bad_alloc();
    std::memcpy(memory_.data() + at, &entry, sizeof entry);
    ++count_;
  }

 private:
  md_undo_entry_s* entries() { return reinterpret_cast<md_undo_entry_s*>(memory_.data()); }
  platform::growing_memory memory_;
  size_t count_ = 0;
};

class mapped_data {
 public:
  mapped_data();
  ~mapped_data();
  mapped_data(const mapped_data&) = delete;
  mapped_data& operator=(const mapped_data&) = delete;

  // ---- The object (identity, lock, views, background tasks, state) ----
  static int is_valid_class(const mapped_data* document);
  int mutex_lock(int try_only = 0);
  int mutex_conditional_lock(int change_count, int try_only);
  int mutex_unlock();
  int register_window(HWND window);
  int remove_window(HWND window);
  // The window registered in a slot (0 to 47), null for an empty slot.
  HWND get_window(int slot) const { return slot >= 0 && slot < 48 ? windows[slot] : nullptr; }
  int shut_down_background_tasks();
  int is_shutting_down() const { return shutting_down; }
  int is_in_error_state() const { return file.is_in_error_state(); }
  int reset_error_state();
  int close();
  int map_close() { return close(); }
  int init_control();
  int init_mac(int capacity);
  int is_untitled() const;
  int is_empty() const;
  int is_tabbed() const { return (state & MD_MAP_KEEP_TABS) ? 1 : 0; }
  int get_total_lines() const { return line_count; }
  // The memory the line table holds, in bytes.
  size_t line_table_bytes() const { return lines.memory_bytes(); }
  int is_valid_index(int line) const { return line >= 0 && line < line_count; }
  int is_line_range_ok(int line, int mode) const;
  int is_unicode_file() const { return (state & MD_STATE_ENCODING_MASK) ? 1 : 0; }
  int does_file_contain_unicode() const;
  int set_owner_id(const char* id);
  // Waits on the background condition (for workers); 0 when signalled.
  int background_wait(int milliseconds);
  condition* background_condition() { return &background; }

  // ---- Opening ----
  // An empty document without lines; mode (flags & 0xF) 0 to 2.
  int map_new(uint64_t flags, int file_type, int owner_code);
  int map_new_add_share_flags(uint64_t* flags);
  int map_file(md_map_control_s* request);
  int map_file(const char* name, uint64_t map_flags);
  int map_file_report_error(md_map_control_s* request);
  // Opens the source with the read-only and sharing rules of map_file and
  // builds nothing: 0, ERROR_SOFT (result in the request) or ERROR_CANCEL.
  int map_file_open_only(md_map_control_s* request);
  // The working file becomes the text: copied from a file (by name, file
  // object or handle, from its current position) or taken as it is, and
  // indexed in place.
  int map_to_temp_file(const char* name);
  int map_to_temp_file(file_object* from);
  int map_to_temp_file(HANDLE from);
  int map_to_temp_file();
  // Opens a file with write access as the working file and indexes it in
  // place; the file is closed, not deleted, when the document closes.
  int map_as_temp_file(const char* name, uint64_t map_flags);
  // The text indexed in a copy of its own; a request's file name, when
  // given, is the name the document stands for.
  int map_string(const char* text, uint64_t* flags, md_map_control_s* request);
  int map_clear_contents();
  int map_no_recovery_journal();
  int map_reset_recovery_journal() { return frj_reset(); }
  int map_add_entry_recovery_journal();
  int correct_tab_characters(md_map_control_s* request);
  int get_file_encoding(char* text);
  // The name of the file the document was loaded from; empty when none.
  const char* get_filename() const { return current_name; }
  // The folder override, when set (null otherwise).
  const char* get_path() const { return folder_override.empty() ? nullptr : folder_override.c_str(); }
  void set_path(const char* path) { folder_override = path ? path : ""; }
  int get_filename(char* buffer);
  int get_qualified_filename(char* buffer);
  int get_path(char* buffer);

  // ---- Lines and the working file ----
  int get_entry(int line, md_data_entry_s* entry);
  int is_overflow_flag_set(int line);
  int get_line_flags(int line, uint16_t* flags);
  int clear_overflow_flags();
  int get_line_user_flags(int line, uint16_t* flags);
  int set_line_user_flags(int line, uint16_t value);
  int and_line_user_flags(int line, uint16_t mask);
  int or_line_user_flags(int line, uint16_t mask);
  int get_line_data_word(int line, uint16_t* word);
  int set_line_data_word(int line, uint16_t word);
  // Inserts before `line` (0 to the line count); attributes end with 0.
  int insert_line(int line, const char* text, const uint32_t* attributes = nullptr);
  int insert_line(int line, const char16_t* text, const uint32_t* attributes = nullptr);
  int insert_lines(int line, int count);
  int delete_lines(int first, int count);
  int delete_line(int line) { return delete_lines(line, 1); }
  // Line reads: the line count itself reads as an empty line; a line
  // outside gives an empty text and 0xC6000001.
  int read_line(int line, char* text, uint32_t* attributes, int* length);
  int read_line(int line, char* text, int* length) { return read_line(line, text, nullptr, length); }
  int read_line(int line, char16_t* text, uint32_t* attributes, int* length);
  int read_line(int line, char16_t* text, int* length) { return read_line(line, text, nullptr, length); }
  // The first `limit` units of a line (at most) with their attributes:
  // `text` and `attributes` hold limit + 1 entries; `length` is what was
  // read and `count` the whole line's length. What a window shows of a
  // long line is read without the rest of it.
  int read_line_prefix(int line, int limit, char16_t* text, uint32_t* attributes, int* length, int* count);
  // An 8-bit line's stored text without a copy: 1 with the text (not ended
  // by a 0) and its length; 0 when the line is not held that way (wide
  // lines, lines still in the source file, a binary document's source),
  // and read_line gives it. The line count reads as an empty line. The
  // text stays valid until the document is next written, mapped or closed.
  int read_line_in_place(int line, const char** text, int* length);
  // A run of lines from `first` read without copies under one lock: up to
  // `count` texts and lengths, ending before the first line that is not held
  // as 8-bit text in memory or in the window of the source file (a line of
  // the source outside the window starts a run by moving the window there,
  // and a run ends at the window's end). Gives the number of lines read (0
  // when `first` itself cannot be read so, and read_line gives it) or an
  // error; the line count ends a run as an empty line. The texts stay valid
  // until the document is next read any other way, written, mapped or closed.
  int read_lines_in_place(int first, int count, const char** texts, int* lengths);
  // A run of lines from `first` held as read_line_in_place gives them (text
  // in memory or in the file's image, never the source window), with each
  // line's flags, under one lock: up to `count` texts, lengths and flags,
  // ending before the first line read_line_in_place would not give (0 when
  // that is `first`) or would refuse; the error when `first` itself is
  // refused. `held` notes the stores they lie in and the text's change
  // count: while lines_still_held says so, the texts are those
  // read_line_in_place would give now, and the flags those the lines were
  // written with (marks set apart from the text, the user flags or
  // clear_overflow_flags, are not watched). lines_still_held takes no lock:
  // it is for the thread that writes the document, or while none writes it
  // (texts read in place are not safe to read while another thread writes).
  struct held_lines_s {
    uint64_t changes = 0;
    uint64_t state = 0;
    const void* memory = nullptr;
    const void* working = nullptr;
    const void* image = nullptr;
  };
  int read_lines_held(int first, int count, const char** texts, int* lengths, uint16_t* flags, held_lines_s* held);
  // Whether the lines [first, first + count) carry no line flags beyond
  // `allowed` and no attributes, under one lock: 1 when none does, 0 when
  // one does or the range leaves the document.
  int lines_without_marks(int first, int count, uint16_t allowed);
  bool lines_still_held(const held_lines_s& held) const {
    return change_log.count() == held.changes && state == held.state && memory_image.data() == held.memory &&
           working_memory.data() == held.working && source_image.data() == held.image;
  }
  int read_text_ansi(const md_data_entry_s* line, char* text);
  int read_text_unicode(const md_data_entry_s* line, char16_t* text);
  int get_native_end_of_file(edit_area_s* area);
  int get_native_end_of_file(int* column, int* line);
  // The stored length: 0 when an output was given, else the length.
  int get_native_data_size(int line, int* size, int* attribute_count);
  // Replaces a line; length 0xFFFFFFFF means the text's length.
  int write_line(int line, const char* text, const uint32_t* attributes, uint32_t length = 0xFFFFFFFFu);
  int write_line(int line, const char16_t* text, const uint32_t* attributes, uint32_t length = 0xFFFFFFFFu);
  int write_attribute(int line, const uint32_t* values, int count);
  // The character at a column (0 to 255), 13 at or past the line's end.
  int get_char(int position, int line, text_buffer* buffer);
  int is_blank_line(int line);
  int move_to_non_blank_line(int* line, int direction);
  int get_data_record(int line, int* cursor, void* buffer, int* buffer_size);
  int overlay_segment_attribute(int first_column, int first_line, int last_column, int last_line,
                                const uint32_t* values);
  static int ta_compress(const uint32_t* source, uint32_t* destination);
  static int ta_decompress(const uint32_t* source, uint32_t* destination);
  int make_unicode_to_utf();
  int has_source_file_changed(int* detail);
  int map_attempt_reopen();
  int get_open_tf_slot(int size, uint64_t* place);
  int add_tf_slot(int size, uint64_t place);
  // Give a line's working-file places back (the caller holds the lock).
  int add_tf_slot_text(int line);
  int add_tf_slot_attribute(int line);
  int initialize_tf_slot_table();
  // NUL characters among the first count become "~" (8-bit: count & 0x3FFFFFFF).
  static int clean_binary(char* text, int count);
  static int clean_binary(char16_t* text, int count);
  // The line's length with its tabs expanded; returns it.
  int get_realized_data_size(int line, int* length);
  // Deletes a blank line that is not the last through a segment write: 1, else 0.
  int delete_blank_line(int line);
  // Diagnostic passes written to the diagnostic file: every working-file
  // byte is used once (by a line or a free place); no two lines share a place.
  int check_tf_integrity();
  int check_map_integrity();
  // Working data up to this many bytes is kept in memory; the first store
  // past it moves the data into a working file, where later stores go.
  static uint64_t memory_working_limit;
  // Whether the working data is held in memory (no working file yet).
  bool is_working_in_memory() const { return working_in_memory; }
  // How far the working places reach: what the working file would hold.
  uint64_t get_working_size() const { return working_end; }
  // The reference objects of a line-record stream, or null.
  xObject* get_reference_objects() const { return reference_objects.get(); }

  // ---- Where the text changed ----
  // The count of text changes: line inserts, deletes and writes, segment
  // writes (undo and redo among them) count one each; mapping, clearing and
  // closing make every earlier count unknown.
  uint64_t get_text_change_count();
  // For a count get_text_change_count gave: 1 with the earliest position
  // (column, line) changed since, in the text as it now is (the text before
  // it is as it was then); 0 when nothing changed since; -1 when unknown
  // (an older count than the document keeps, or another document's).
  int get_earliest_change_since(uint64_t count, int* column, int* line);

  // ---- Transactions and dirty areas ----
  int transaction_open(HWND window, md_change_s* change);
  int transaction_open_with_edx(void* exchange, md_change_s* change);
  int transaction_close();
  int transaction_split_edit_action();
  int transaction_adjust_edit_action();
  int transaction_edit_action(const char* text, const uint32_t* attributes, int code, int start_column,
                              int start_line, int end_column, int end_line);
  int transaction_send_message(md_change_s* change, int code);
  md_change_s* get_open_transaction() const { return open_change; }
  int tickle_view_activity();
  int tickle_edit_activity();
  int dirty_list_create(int list, int prefill, int granularity);
  int dirty_list_destroy(int list);
  int dirty_list_peek_next_item(int list, md_dirty_area_s* area);
  int dirty_list_delete_item(int list, const md_dirty_area_s* area);
  int dirty_list_pop_item(int list, md_dirty_area_s* area);
  int dirty_list_add_region(const md_dirty_area_s* area);
  int dirty_list_insert_lines(int line, int count);

  // ---- Segments and positions ----
  int read_segment(md_segment_s* segment);
  int read_segment(int start_column, int start_line, int end_column, int end_line, char* text, int* size,
                   uint32_t flags);
  int release_segment_memory(md_segment_s* segment);
  int write_segment(md_segment_s* segment);
  // Writes a command hands over together, from the last to the first (each
  // ending at or before the start of the one before), as write_segment
  // would write each in turn (undo records, journal entries and counts
  // alike), with one notice before and one after, one change in the change
  // log and the dirty lines as runs. Writes inside one line held in memory
  // go this way; *done receives how many were written. The first write that
  // cannot go this way ends the run with 0 and *done short of `count`: it is
  // the caller's to write by write_segment. An error ends the run too; the
  // writes before it stay.
  int write_line_run(md_line_write_s* writes, size_t count, size_t* done);
  int append_segment_to_end(md_segment_s* segment);
  int realized_to_native_position(int line, int realized, int* native);
  int native_to_realized_position(int line, int native, int* realized);
  // A region: a start inside a tab's expansion takes the tab (when the
  // region is not empty).
  int realized_to_native_position(edit_area_s* area);
  // Selection entries: start column on the start line, end column on the
  // end line; an entry that cannot be converted keeps its columns. 0.
  int realized_to_native_position(edx_select_s* entries, int count);
  int native_to_realized_position(edx_select_s* entries, int count);
  int convert_select_columns(edx_select_s* entries, int count, bool to_native, bool strict);
  int edit_area_to_segment(const edit_area_s* area, md_segment_s* segment);
  int edit_select_to_segment(const edx_select_s* entry, md_segment_s* segment);
  int read_segment_realized_position(md_segment_s* segment);
  int write_segment_realized_position(md_segment_s* segment);
  // The byte position of a character in the file holding its line: 1 for
  // the working file, 0 for the source (or memory image), else an error.
  int get_abs_file_position(int column, int line, uint64_t* result);
  int get_abs_file_position(int column, int line, uint32_t* result);
  // Bytes of whole lines, one for each line break; a negative last line
  // means the document's last line.
  int get_region_size(int first_line, int last_line, int64_t* result);
  static int realized_to_native_position(const char* expanded, int realized, int* native);
  static int native_to_realized_position(const char* expanded, int native, int* realized);
  int get_abs_character_position(int column, int line, int64_t* result, int line_end_size);
  int get_x_y_position_from_abs(int64_t offset, int* column, int* line, int line_end_size);
  int get_region_size(const edit_area_s* area, int64_t* result);

  // ---- Undo and redo ----
  int undo(int steps, md_undo_entry_s* selection);
  int redo(int steps, int* caret_column, int* caret_line);
  int undo_add_select(md_undo_entry_s* entry);
  int undo_add_callback();
  int undo_add_new_caret_pos(int column, int line);
  int is_undo_available(char* descriptions, int size);
  int is_redo_available(char* descriptions, int size);
  int is_redo_available_notice();
  int append_undo_menu(HANDLE menu, int item_id);
  int add_to_change_count(int n);

  // ---- Recovery journal ----
  int frj_is_running() const { return journal_file.is_file_open(); }
  int frj_create_journal();
  int frj_reset();
  int frj_add_entry(uint32_t position, int32_t size, int start_column, int start_line, int end_column,
                    int end_line);
  static int frj_get_signature(char* buffer);
  static int recover_get_list(std::vector<md_recovery_record_s>* list);
  static int recover_is_ok(const char* journal, md_frj_header_s* header);
  int recover_file(const char* journal, xStringPool* pool);
  int recover_file_start(const char* journal, md_frj_header_s* header);
  int recover_file_finish(md_frj_header_s* header, xStringPool* pool);

  // ---- Saving and export ----
  int save(const char* target, int flags, progress* progress_object);
  int save_notify_error(int code);
  int save_force_close();
  int export_file(const char* name, int flags);
  int export_file(HANDLE handle, int flags);
  int export_to_pool(xStringPool* pool);

  // ---- Named items: meta data kept with the document ----
  // Makes the item pool on first use: 0 or the memory error.
  int make_named_item_pool();
  // The pool, null until made.
  xStringPool* get_named_item_pool() const { return named_items.get(); }

  // ---- Copies an owner keeps with the document ----
  // A zeroed copy of data (size 0: the text's length + 1) kept in slot a or
  // b, or null when memory runs out; owners point current_name at one to
  // give the document a name of their own. A copy stays valid until the
  // document is destroyed, also when the slot is given a new one.
  char* caller_local_alloc_data_a(const void* data, int size);
  char* caller_local_alloc_data_b(const void* data, int size);

  // ---- Members read directly by the document's users ----
  int32_t line_count = 0;    // lines 0 to line_count - 1
  int32_t longest_line = 0;  // the widest line in characters
  uint64_t state = 0;        // MD_STATE_ and copied MD_MAP_ bits
  uint32_t file_type = 0;
  uint32_t owner_code = 0;
  int32_t max_line_length = MD_MAX_LINE_LENGTH;
  uint32_t tab_size = 8;
  uint32_t untitled_number = 0;
  uint32_t view_kind = 0;
  char title[64] = {};
  char recovery_owner[256] = {};
  int32_t change_counter = 0;
  uint32_t total_edits = 0;
  uint32_t edits_since_save = 0;
  uint32_t time_opened = 0;
  uint32_t last_edit_time = 0;
  uint32_t last_view_time = 0;
  const char* current_name = "";
  // The frame library's edit_object whose source (a data-sheet cell, ...)
  // the document edits; null for a document of its own.
  void* edit_object = nullptr;
  void (*save_line_hook)(mapped_data* document, int line, const char* text) = nullptr;
  // The document's own DTD (an SGML library object) and the callback that
  // releases it; the document calls it with itself when it is destroyed.
  void* document_dtd = nullptr;
  int (*dtd_release)(mapped_data* document) = nullptr;
  void (*change_notice_hook)(mapped_data* document, int count) = nullptr;
  md_background_slot_s background_slots[4] = {};
  file_object file;  // the source file
  // Test seam: after this many more stores of line data the next one fails
  // as a full disk does (-1: never).
  int store_failures_after = -1;
  // Whether the source is read through its file image.
  bool reads_file_image() const { return source_image.mapped(); }

 private:
  // A line's text and attributes stored before the line table changes.
  struct stored_line_s {
    uint64_t text_at = 0, attributes_at = 0;
    uint32_t length = 0, attribute_count = 0;
  };
  int store_line_ahead(const char* text, const uint32_t* attributes, uint32_t length, stored_line_s* out);
  void release_stored_line(const stored_line_s& stored);
  // A line of a run stored at once: its text and attributes (null for
  // none), and whether it goes on in the next line (the overflow mark).
  struct line_to_store_s {
    const char* text;
    const uint32_t* attributes;
    uint32_t length;
    bool continues;
  };
  // The lines of a run, each stored as store_line_ahead stores it and in
  // the place it would take (a free place of its size, else the store's
  // end, the lines in order); while the working store is in memory and
  // takes the run the store grows once and each line is copied once.
  // 0, or an error with nothing of the run kept.
  int store_lines_ahead(const line_to_store_s* texts, size_t count, stored_line_s* out);
  // Puts the stored lines in place of the lines from `first` on (whose own
  // places are given back), as write_line would for 8-bit text but without
  // a store that could fail, their overflow marks set as `texts` gives
  // them: one pass over the line table under one lock.
  int write_stored_lines(int first, const stored_line_s* stored, const line_to_store_s* texts, size_t count);
  std::unique_ptr<xStringPool> named_items;
  std::vector<std::unique_ptr<char[]>> caller_copies[2];
  char* keep_caller_copy(int slot, const void* data, int size);
  int entry_to_read(int line, md_data_entry_s* entry) const;
  // read_line_in_place for a line whose entry the caller holds (and the lock).
  int entry_text_in_place(const md_data_entry_s& entry, const char** text, int* length);
  held_lines_s held_lines_now() const;
  bool quiet() const { return (state & MD_MAP_SILENT) != 0; }
  bool is_mode_0() const { return (state & MD_STATE_MODE_MASK) == 0; }
  bool conversions_refused() const;
  int refuse_line(const char* name, int step);
  int check_line(int line, const char* name);
  void raise_longest(uint32_t length);
  int make_working_file(const char* description);
  // An empty working store: in memory, or a new working file when no
  // memory is allowed for it.
  int start_working_store(const char* description);
  // Moves working data held in memory into a new working file; 0 when there
  // was none.
  int spill_working_memory(const char* description);
  // Reads and writes of working places, in memory or in the working file.
  int working_read(void* out, uint64_t bytes, uint64_t location, int* done);
  int working_write(const void* data, uint64_t bytes, uint64_t location);
  int make_side_file(const char* description);
  // The side file's last bytes gather in memory and go out a block at a
  // time: a command writing many lines adds three undo records a line.
  // side_flush writes what is gathered; side_read reads either part.
  int side_flush();
  int side_read(void* out, int bytes, int* done, uint64_t position);
  int index_bytes(md_map_control_s* request, const unsigned char* data, uint64_t size, uint32_t place,
                  uint64_t base);
  int index_file(md_map_control_s* request, file_object* source, bool wide);
  int map_qvx_format_file(md_map_control_s* request, file_object* source);
  int open_source(md_map_control_s* request, bool open_only);
  int index_working_file();
  int read_place(uint32_t place, uint64_t location, void* out, uint64_t bytes, int step);
  int read_stored_attributes(const md_data_entry_s& entry, uint32_t* attributes, int length);
  int store_place(uint32_t old_word, uint64_t old_location, uint64_t old_bytes, const void* data,
                  uint64_t bytes, uint64_t* location);
  void give_back(uint32_t word, uint64_t location, uint64_t bytes);
  template <typename Unit>
  int insert_units(int line, const Unit* text, const uint32_t* attributes);
  template <typename Unit>
  int write_units(int line, const Unit* text, const uint32_t* attributes, uint32_t length);
  void send_notice(md_change_s* change, int code);
  int side_append(const void* data, uint64_t bytes, uint32_t* position);
  int apply_undo_entry(const md_undo_entry_s& entry, bool redo);
  // A segment write that replaces a span of one line held in memory with
  // text without breaks: the line is stored once, its head and tail read
  // where they lie. 1 when done, 0 when the write is not of that kind (and
  // nothing was done), or an error.
  int write_segment_in_line(md_segment_s* segment, const edit_area_s& area, const char* text, size_t text_size);
  // What the in-line write found of its line: the entry, its text where it
  // lies, and the span replaced.
  struct md_in_line_s {
    md_data_entry_s entry;
    const char* stored;
    size_t length, start_x, end_x, new_length;
  };
  int in_line_check(const edit_area_s& area, const uint32_t* attributes, const char* text, size_t text_size,
                    md_in_line_s* out);
  int in_line_store(md_in_line_s* write, const edit_area_s& area, const char* text, size_t text_size,
                    bool record_undo, uint32_t word_1, uint32_t word_2, md_undo_entry_s* undo);
  int push_undo_entry(const md_undo_entry_s& undo);
  // The segment write over lines of which one or more hold 16-bit units:
  // the lines are rebuilt in 16-bit units, so that characters without an
  // 8-bit form are kept. `wide_text` is the text to write when it comes in
  // 16-bit units (an undo putting back such text), else the segment's 8-bit
  // text is widened through the Windows-1252 table.
  int write_segment_wide(md_segment_s* segment, const edit_area_s& area, const std::u16string* wide_text,
                         md_change_s* change);
  int write_segment(md_segment_s* segment, const std::u16string* wide_text);
  // The steps every segment write shares: the text into the recovery
  // journal, the change counts (the caller holds the change group), and the
  // last steps after the lines are written.
  int journal_segment_write(const edit_area_s& area, const char* text, size_t text_size);
  void count_segment_write(const edit_area_s& area, md_change_s* change);
  int finish_segment_write(const md_undo_entry_s* undo, md_change_s* change, int end_column_after, int end_line_after,
                           const char* text, const uint32_t* attributes);
  int save_write_lines(HANDLE output, int flags, std::vector<uint32_t>* written, std::string* kept);
  void save_place_lines(const std::vector<uint32_t>& written, int flags);
  int save_own_file(platform::file_save* own_save, const std::string& base, const std::string& extension, int flags,
                    int reopen_mode);

  mutex lock;
  uint32_t object_size = 0;
  char class_name[12] = {};
  uint32_t serial = 0;
  // Set by the closing thread, read by every background task's loop.
  std::atomic<int32_t> shutting_down{0};
  condition background;
  HWND windows[48] = {};
  md_change_s* open_change = nullptr;

  file_object working_file;
  // The working places while no working file exists.
  platform::growing_memory working_memory;
  bool working_in_memory = false;
  file_object side_file;
  file_object journal_file;
  std::string memory_image;  // the text a file was read into
  std::string folder_override;
  std::string source_name;  // the name the document stands for
  std::unique_ptr<md_map_control_s> saved_request;
  bool has_table = false;
  md_line_table lines;
  md_change_log change_log;  // where the lines changed lately
  uint64_t working_end = 0;             // where the next new working place goes
  uint64_t mapped_end = 0;              // the end of text indexed in the working file itself
  uint64_t side_end = 0;
  // The line the in-line segment write wrote last, and the change count
  // after it: while the count stands, the line is known to hold no 0.
  uint64_t in_line_clean_count = 0;
  int in_line_clean_line = -1;
  // Side bytes from side_pending_at up to side_end, not yet in the file.
  std::string side_pending;
  uint64_t side_pending_at = 0;
  std::vector<std::vector<uint64_t>> free_small;  // free working places by size below 1,024
  std::vector<std::pair<uint32_t, std::vector<uint64_t>>> free_large;
  // A window of the source file kept for line reads.
  // Moves the window of the source file over [location, location + bytes).
  int load_source_window(uint64_t location, uint64_t bytes, int step);
  std::vector<char> source_cache;
  uint64_t source_cache_start = 0;
  uint64_t source_cache_size = 0;
  // A large file opened only for reading is read where it lies in the file
  // cache instead, through its image (dropped with the window).
  platform::file_image source_image;

  struct dirty_list_s {
    bool exists = false;
    std::vector<md_dirty_area_s> ring;
    uint32_t head = 0, tail = 0;
    int32_t granularity = 10;
  };
  dirty_list_s dirty[4];
  md_undo_entries undo_list;
  uint32_t undo_position = 0;
  std::unique_ptr<xObject> reference_objects;
};
