// The message log: typed entries (information to fatal) with positions,
// identifiers, field names and values, counted against limits, with an
// error summary and text, CSV, HTML and XML exports and an XML import.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "FrameWork/Support/core/chunked_array.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/win_types.h"

// The namespace of the exported XML log; file-type detection knows the
// export by it.
constexpr const char* MESSAGE_LOG_NAMESPACE = "http://schemas.quorvane.com/cadrel/log/1.0";

constexpr uint32_t LOG_TYPE_MASK = 0x0000000F;
constexpr int LOG_NONE = 0;
constexpr int LOG_INFO = 1;
constexpr int LOG_ADVISORY = 2;
constexpr int LOG_WARNING = 3;
constexpr int LOG_ERROR = 4;
constexpr int LOG_FATAL = 5;
constexpr int LOG_STRING_ONLY = 6;

// Log flags bit: the texts are HTML.
constexpr uint32_t LOG_FLAG_HTML = 0x10;

// One entry, copied whole into and out of a log.
struct log_entry_s {
  uint32_t reserved;
  uint32_t type;
  int32_t message;
  int32_t sx, sy, ex, ey;
  int32_t page;
  char id[32];
  int32_t field;
  int32_t value;
  int32_t target;
  uint32_t offset;
  char string_1[512];
  char string_2[64];
  char string_3[64];
  char string_4[64];
  uint32_t dword_1, dword_2, dword_3, dword_4;
};
static_assert(sizeof(log_entry_s) == 800, "a log entry is 800 bytes");

// Where a class named log meets the C library's log(), name it `class log`.
class log {
 public:
  static constexpr uint32_t OBJECT_SIZE = 1264;
  static constexpr int DEFAULT_LIMIT = 1000;
  static constexpr int DEFAULT_TOTAL_LIMIT = 10000;
  static constexpr int MAX_INDENT = 80;
  static constexpr int MAX_TEXT = 4095;
  static constexpr int PATH_SIZE = 4096;
  static constexpr int NAME_SIZE = 256;

  log();
  ~log();
  log(const log&) = delete;
  log& operator=(const log&) = delete;

  static log* create_log_object();
  static int delete_log_object(log* target);
  static log* create_global_log_object();
  static log* get_global_log_object();
  static int delete_global_log_object();
  static int is_valid_class(const log* target);
  int reset();

  // Adding: the new entry's number (its index + 1), 0 when a limit dropped
  // the message, or the pool's error.
  int add_string(const log_entry_s* entry, const char* text);
  int add_message(const log_entry_s* entry, const char* format, ...) __attribute__((format(printf, 3, 4)));
  int add_message(const log_entry_s* entry, int id, ...);
  int add_message(int type, const char* format, ...) __attribute__((format(printf, 3, 4)));
  int add_message(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int add_message(int x, int y, int type, const char* format, ...) __attribute__((format(printf, 5, 6)));
  int add_message(int sx, int sy, int ex, int ey, int type, const char* format, ...)
      __attribute__((format(printf, 7, 8)));
  int add_error_summary(int force);

  // Entry details and shared strings (indexes from 1; 0 is none).
  int set_target(log_entry_s* entry, const char* text);
  int set_field(log_entry_s* entry, const char* text);
  int set_value(log_entry_s* entry, const char* text);
  int get_shared_string(int index, char* buffer, int size);
  int get_target(const log_entry_s* entry, char* buffer, int size);
  const char* get_target(const log_entry_s* entry);
  int get_shared_string_count() const { return static_cast<int>(shared.size()); }
  // Stores a text among the shared strings (once) and gives its index, for
  // the field, value and target words of entries.
  int set_shared_string(const char* text, int* index);

  // Reading (indexes from 0) and adjusting.
  int get_message_count(int type);
  // 1 once the log holds its entry store (made by the first message).
  int has_entry_store() const { return pool ? 1 : 0; }
  // Room for `count` more entries, so that adding many does not move the
  // ones held again and again; 0 or ERROR_MEMORY (the entries stay usable).
  int reserve_entries(int count);
  int has_messages(int any);
  int get_message(int index, char* buffer, int size);
  int get_message_entry(int index, log_entry_s* entry);
  // The stored text of an entry, indentation included; null outside.
  const char* get_message_pointer(int index);
  int update_target_position(int index, int sx, int sy, int ex, int ey);
  // The target file of a stored entry.
  int update_target(int index, const char* text);
  int adjust_positions(int x, int y, int lines, int new_x);

  // Export and import.
  int export_log(const char* file_name);
  int export_log_text(xStringPool* pool);
  int export_log_csv(xStringPool* pool);
  int export_log_html(xStringPool* pool);
  int export_log_html(HANDLE file);
  int export_log_xml(xStringPool* pool);
  int import_log(const char* file_name);
  int import_log_xml(const char* text);
  int import_log(log* source);

  uint32_t object_size;
  char class_name[28];
  int32_t indent;
  uint32_t advisories, warnings, errors;
  int32_t total;
  int32_t error_limit, warning_limit, advisory_limit;
  int32_t total_limit;
  HINSTANCE string_module;
  uint32_t log_flags;
  char name[NAME_SIZE];
  char* default_target;  // PATH_SIZE bytes
  char* base_path;       // PATH_SIZE bytes
  log_entry_s prepared;
  // Where the log is shown and saved: the file type of its target file, its
  // window, the key of its information tab and whether it is on display.
  uint32_t file_type = 0;
  HWND window = nullptr;
  char tab_key[32] = {};
  int32_t display = 0;

 private:
  int log_clear_class();
  int create_pool();
  int tally_and_check(uint32_t type);
  int add_limit_entry(const char* kind, int limit);
  int store_entry(const log_entry_s* entry, const char* text);
  int add_formatted(const log_entry_s* entry, const char* format, va_list args);
  const char* shared_string(int index);
  int set_detail(int32_t* slot, const char* text);

  int export_xml_header(xStringPool* pool);
  int export_xml_entry(xStringPool* pool, int index);
  int export_csv_entry(xStringPool* pool, int index);
  int export_html_entry(xStringPool* pool, int index);
  int add_meta_entry(xStringPool* pool, const char* key, const char* value);
  int add_attribute(xStringPool* pool, const char* attribute, const char* text);
  int add_attribute(xStringPool* pool, const char* attribute, int value);

  // An entry as held: its fixed fields as they came, and each of its four
  // strings in the pool as far as its last nonzero byte (most are empty and
  // take no room), so that a search logging thousands of hits writes a
  // tenth of the bytes it would as whole entries.
  struct stored_entry_s {
    uint32_t reserved;
    uint32_t type;
    int32_t message;
    int32_t sx, sy, ex, ey;
    int32_t page;
    char id[32];
    int32_t field;
    int32_t value;
    int32_t target;
    uint32_t offset;
    uint32_t dword_1, dword_2, dword_3, dword_4;
    int32_t text_at[4];
    uint16_t text_length[4];
  };
  // The entry whole again, its strings padded with zeros.
  void load_entry(size_t index, log_entry_s* entry);

  std::unique_ptr<xStringPool> pool;
  // 512 entries (61,440 bytes) to a chunk.
  chunked_array<stored_entry_s, 512> entries;
  std::vector<int32_t> shared;  // pool positions; element 0 stands for none
  // Each shared string's index by its text, for a look-up that does not
  // walk every string already held; looked up by the caller's text without
  // making a string of it (a search sets one target for each of its hits).
  struct text_hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, int32_t, text_hash, std::equal_to<>> shared_index;
};

// The type's names in the XML and CSV forms; null outside 0 to 6.
const char* log_type_xml_name(uint32_t type);
const char* log_type_csv_name(uint32_t type);
