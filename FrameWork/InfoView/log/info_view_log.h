// info_view_log: the messages of one log tab, collected before the tab
// exists. One line of a text document per message, each character with a
// colour and style attribute, beside an index pool whose records say where
// each message points (target file, position, field and value). Also the
// source and sink of the log exchanges with the support library's `log`.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/win_types.h"

class mapped_data;
class xStringPool;
class log;
class progress;
class dtd;
class iv_log_proc;
class sgml_element;

// Message kinds: the low four bits of an index record's type.
constexpr uint32_t IV_TYPE_MASK = 0x0000000F;
constexpr uint32_t IV_TYPE_NONE = 0;
constexpr uint32_t IV_TYPE_INFO = 1;
constexpr uint32_t IV_TYPE_ADVISORY = 2;
constexpr uint32_t IV_TYPE_WARNING = 3;
constexpr uint32_t IV_TYPE_ERROR = 4;
constexpr uint32_t IV_TYPE_FATAL = 5;
constexpr uint32_t IV_TYPE_STRING = 6;
// Position requests for an HTML target go to its container window.
constexpr uint32_t IV_TYPE_HTML_CONTAINER = 0x00080000;

// Character attributes of the message text: a colour index (the sixteen HTML
// colours, Black first), bold, italic, and "plain" for HTML text of no style.
constexpr uint32_t IV_ATTR_COLOR_MASK = 0x0000001F;
constexpr uint32_t IV_ATTR_BOLD = 0x00000020;
constexpr uint32_t IV_ATTR_ITALIC = 0x00000040;
constexpr uint32_t IV_ATTR_PLAIN = 0x40000000;

// Where a message points. Callers zero one on the stack and pass it to the
// add operations, which copy it; inside the index pool the three texts are
// held as offsets into the pool (see info_view_log::get_index_entry).
struct iv_index_entry_s {
  uint64_t reserved;
  int32_t view_index;
  int32_t start_column, start_line, end_column, end_line;
  uint32_t type;
  const char* field;
  const char* value;
  uint8_t find_flag;
  char find_text[135];
  const char* target;
  uint64_t reserved_2;
  HWND owner_window;
  int32_t file_type;
};

class info_view_log {
 public:
  static constexpr int BASE_PATH_SIZE = 4096;
  static constexpr int NAME_SIZE = 32;
  static constexpr int FORMAT_SIZE = 2048;
  // Longest line kept, indent included: plain text and HTML text.
  static constexpr int MAX_PLAIN_LINE = 4095;
  static constexpr int MAX_HTML_LINE = 2047;

  info_view_log();
  ~info_view_log();
  info_view_log(const info_view_log&) = delete;
  info_view_log& operator=(const info_view_log&) = delete;

  static int is_valid_class(const info_view_log* object);

  // Adding messages: 0 or an error code.
  int add_string(const iv_index_entry_s* entry, const char* text);
  int add_printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int add_printf(uint32_t type, const char* format, ...) __attribute__((format(printf, 3, 4)));
  int add_printf(const iv_index_entry_s* entry, const char* format, ...) __attribute__((format(printf, 3, 4)));
  int add_html_string(const iv_index_entry_s* entry, const char* html);
  int add_html_printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int add_html_printf(const iv_index_entry_s* entry, const char* format, ...) __attribute__((format(printf, 3, 4)));
  int append_string(const char* text);
  int add_error_summary(const iv_index_entry_s* entry, int advisories, int warnings, int errors);
  int cat_error_summary(char* buffer, int advisories, int warnings, int errors);
  // Pairs of strings: a record "sx,sy,ex,ey,type,field,value,target,window"
  // and the message's HTML text, until an empty one.
  int add_from_pool(xStringPool* pool);
  // The data records of a document's lines first_line to end_line - 1 (0:
  // the line count), each a message at its line and column. A record is its
  // size, a word tagged 0xAE in its top byte, the column, the flags word and
  // the text. The kind is the flags' low four bits (bit 0x40000: HTML text);
  // with whole_flags the type is the whole flags word and the text plain.
  int add_from_mapped_data(mapped_data* document, const char* target, HWND owner, int first_line, int end_line,
                           bool whole_flags = false);
  // The message objects of the document's object list; ERROR_EOD without one.
  int add_from_object_list(mapped_data* document, const char* target, HWND owner, int line_offset, int end_line);
  int bias_message_array(int offset);

  // Shows the messages as a new log tab of the information pane, which then
  // owns them (null name: the model's own); the tab's view through view_out.
  int display_tab(const char* tab_name, HWND* view_out);

  int has_messages() const;
  // Hands the text and the index to the caller; the model owns neither after.
  int take_log_contents(mapped_data** text_out, xStringPool** index_out);

  // Reading back: the number of messages, and message n's record with its
  // texts as pointers into the index pool (valid until the next add).
  int get_message_count() const;
  int get_index_entry(int message, iv_index_entry_s* entry) const;
  static int get_index_entry(xStringPool* index, int message, iv_index_entry_s* entry);

  // The exchange with the support library's message log.
  int import_log(class log* source, const iv_index_entry_s* entry_template, int as_html, progress* report);
  int export_log(class log* destination);
  // The messages of a text and its index pool into a log, targets relative
  // to the base path; the view form also copies the view number and gives a
  // message ending at (0, 0) no end. Used by export_log and export_view_log.
  static int export_messages(mapped_data* text, xStringPool* index, const char* base_path, class log* destination,
                             bool view_form);
  // The messages a log tab's view holds, with its tab name and base path.
  static int export_view_log(iv_log_proc* view, class log* destination);
  int export_html(xStringPool* pool, dtd* vocabulary = nullptr);
  int export_html(const char* file_name);
  int export_html(HANDLE file);
  int export_csv(xStringPool* pool);
  int export_csv(const char* file_name);
  int export_csv(HANDLE file);
  int export_text(xStringPool* pool);
  int export_text(const char* file_name);
  int export_text(HANDLE file);
  int export_xml(xStringPool* pool);
  int export_xml(const char* file_name);
  int export_xml(HANDLE file);
  // One cell of the HTML results table: a TD with an optional TITLE, the
  // text or "&nbsp;", the closing TD.
  int export_html_cell(xStringPool* pool, sgml_element* element, const char* title, const char* text);

  uint32_t size_stamp;
  char class_name[20];
  char* base_path;  // BASE_PATH_SIZE bytes, owned
  mapped_data* text;
  xStringPool* index;
  char name[NAME_SIZE];
  const char* last_target;
  int32_t none_count = 0, info_count = 0, advisory_count = 0, warning_count = 0, error_count = 0, fatal_count = 0,
          string_count = 0, total_count = 0;
  int32_t no_summary_box = 0;
  intptr_t tab_icon = 0;
  int32_t keep_tab = 0;
  const char* font_face = nullptr;
  int32_t font_size = 0;
  int32_t indent = 0;
  const char* summary_prefix = nullptr;

 private:
  int add_index_item(const iv_index_entry_s* entry);
  int add_string_to_pool(const char* text, int length, int* offset);
  int find_target_string(const char* target);
  int insert_message(const char* line, const uint32_t* attributes, uint32_t type);
  int vadd_printf(const iv_index_entry_s* entry, bool html, const char* format, va_list args);
  int check_owned(const char* name);
  // The CSV (0), text (1) or XML (2) form through a temporary log, into the
  // pool or, without one, into the named or the open file.
  int export_form(int form, xStringPool* pool, const char* file_name, HANDLE file);
  // Offset of last_target in the index pool (0: none).
  int last_target_offset = 0;
  // Each stored target by its lower-case form: the first copy's offset, so
  // a log of many targets finds them without a walk over every record.
  std::unordered_map<std::string, int> target_offsets;
  // The lower-case form of the target being looked up, and the line and
  // attributes of the plain message being added.
  std::string target_key;
  std::string line_buffer;
  std::vector<uint32_t> attribute_buffer;
};
