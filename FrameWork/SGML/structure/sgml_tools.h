// `sgml_tools`: the HTML code tools object. It validates a document's
// markup against its DTD and finds and replaces text as a reader sees it:
// tags left out, entities decoded, block boundaries and line breaks as
// pseudo characters. The tidy, XHTML and conformance tools run on it too.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/strings/text_find.h"

class edit_data_exchange;
class log;
class mapped_data;
class xStringPool;
class html_header;
struct html_tidy_s;
struct log_entry_s;
class progress;
class sgml_access;
class sgml_element;
struct nsd_entry_s;
struct xhtml_run_s;
struct xhtml_entry_s;

// Tidy options (the low 16 bits; the high 16 bits are the caller's).
constexpr uint32_t HTC_TIDY_CODE_BREAKS = 0x00000001;
constexpr uint32_t HTC_TIDY_CODE_LINE_ENDINGS = 0x00000002;
constexpr uint32_t HTC_TIDY_CODE_WRAP = 0x00000004;
constexpr uint32_t HTC_REPORT_TAG_ERRORS = 0x00000010;
constexpr uint32_t HTC_REPORT_CSS_ERRORS = 0x00000020;
constexpr uint32_t HTC_REWRITE_CODE = 0x00000040;
constexpr uint32_t HTC_REWRITE_CHAR_ENTITIES = 0x00000080;
constexpr uint32_t HTC_REWRITE_CASE_DTD = 0x00000000;
constexpr uint32_t HTC_REWRITE_CASE_UPPER = 0x00000100;
constexpr uint32_t HTC_REWRITE_CASE_LOWER = 0x00000200;
constexpr uint32_t HTC_REWRITE_CASE_MASK = 0x00000300;
constexpr uint32_t HTC_PRESENT_LOG = 0x00020000;
constexpr uint32_t HTC_ALL_OPTIONS = 0x0000FFFF;
constexpr uint32_t HTC_CALLER_OPTIONS = 0xFFFF0000;

// XHTML conversion options (the high 16 bits are the caller's but for the
// header and log choices).
constexpr uint32_t HTX_TIDY_CODE_BREAKS = 0x00000001;
constexpr uint32_t HTX_TIDY_CODE_LINE_ENDINGS = 0x00000002;
constexpr uint32_t HTX_TIDY_CODE_WRAP = 0x00000004;
constexpr uint32_t HTX_REPORT_TAG_ERRORS = 0x00000010;
constexpr uint32_t HTX_REPORT_CSS_ERRORS = 0x00000020;
constexpr uint32_t HTX_REPORT_NESTING_ERRORS = 0x00000040;
constexpr uint32_t HTX_NO_HEADER = 0x00000100;
constexpr uint32_t HTX_REMOVE_EDGAR_TAGS = 0x00001000;
constexpr uint32_t HTX_UPDATE_EDGAR_R_TAGS = 0x00002000;
constexpr uint32_t HTX_IXBRL_NAMESPACE = 0x00010000;
constexpr uint32_t HTX_PRESENT_LOG = 0x00020000;
constexpr uint32_t HTX_ALL_OPTIONS = 0x0000FFFF;
constexpr uint32_t HTX_CALLER_OPTIONS = 0xFFFF0000;

// Pseudo characters of markup in the character stream and in search texts.
constexpr char16_t SF_PSEUDO_BLOCK = 16;  // never delivered
constexpr char16_t SF_PSEUDO_PARAGRAPH = 17;
constexpr char16_t SF_PSEUDO_BREAK = 18;
constexpr char16_t SF_PSEUDO_CELL = 19;

// Flags of sgml_find_s.
constexpr uint32_t SF_MARK_MASK = 0xFF;
constexpr uint32_t SF_MARK_BLOCK = 5;
constexpr uint32_t SF_BLOCK_MATCH = 0x100;
constexpr uint32_t SF_WRAPPED = 0x200;
constexpr uint32_t SF_NEVER_WRAP = 0x10000;

// Flags of sgml_tools.
constexpr uint32_t ST_OWN_ACCESS = 0x1;
constexpr uint32_t ST_SILENT = 0x10000;

// Option of validate: positions in the messages.
constexpr uint32_t ST_VALIDATE_POSITIONS = 0x20000000;

// Longest search or replacement text after translation.
constexpr int SF_TEXT_LIMIT = 1021;
constexpr int SF_REPLACE_SIZE = 1024;

// A find request; the caller zeroes it and fills what it needs.
struct sgml_find_s {
  char* search;
  char* replace;
  int32_t wrap_x, wrap_y;    // both 0: no wrap
  int32_t start_x, start_y;  // range start
  int32_t end_x, end_y;      // range end; both 0: the document end
  int32_t match_sx, match_sy, match_ex, match_ey;
  uint32_t flags;
  int32_t whole_words;
  int32_t match_case;
  int32_t equivalent;  // typographic quotes and dashes match plain ones
  int32_t nbsp;        // a no-break space matches a space; runs count once
};

struct sgml_replace_s {
  int32_t replaced;
  int32_t skipped;
  int32_t last_x, last_y;
};

// The character reader's state. Flags: 1 markup passed, 2 an inline
// element passed, 4 a block element passed.
struct sgml_find_char_s {
  char16_t current;
  char16_t previous;
  int32_t sx, sy, ex, ey;
  int32_t flags;
  int32_t position;  // in the current text item; -1: none
  int32_t nbsp;
};

struct sgml_stack_s;
class sgml_stack;
// The element stack of a validation.
struct sgml_validate_s {
  sgml_stack* stack;
};

using sgml_tools_status_callback = void (*)(char* text);

class sgml_tools {
 public:
  sgml_tools() = default;
  ~sgml_tools();
  sgml_tools(const sgml_tools&) = delete;
  sgml_tools& operator=(const sgml_tools&) = delete;

  // A bundle the caller keeps; the owner bit is not touched.
  int set_sgml_access(sgml_access* bundle);
  int set_log(class log* target);

  // Validates the bound document's markup; findings go to the log.
  int validate(uint32_t options);

  // The next match from (column, line), or after the last match when
  // column is -1: 0 with the match in the request, ERROR_EOD, ERROR_CANCEL.
  int find_string_loop(sgml_find_s* request, int column, int line);
  // Replaces every match of the range through the exchange.
  int find_replace_string_loop(sgml_find_s* request, sgml_replace_s* counters, uint32_t* unused);

  // Tidies the whole document into the pool (appended): the log's count of
  // warnings and errors (0 without a log), or an error. One run per object.
  int code_tidy_html(mapped_data* document, xStringPool* pool, uint32_t options);
  // The tidy's options dialog over the word: 0 when confirmed (the word
  // holds the choice), ERROR_CANCEL, or the dialog layer's refusal (no
  // display, no dialogs).
  static int code_tidy_html_query_options(uint32_t* options);

  // Converts the whole document to XHTML into the pool (appended), under a
  // clean header with the caller's namespaces (null: the built-in XHTML or
  // Inline XBRL lists). The log's count of warnings and errors (0 without a
  // log), or an error. One run per object.
  int make_xhtml(mapped_data* document, xStringPool* pool, nsd_entry_s* namespaces, uint32_t options);
  // The conversion's options dialog, answered as the tidy's.
  static int make_xhtml_query_options(uint32_t* options);

  // The code (text, or the pool's own content when null) rewritten for a
  // DTD kind into the emptied pool; option 0x1 makes it a whole document.
  // The log's count of warnings and errors (else the overflows), ERROR_EOD
  // for no code at all.
  int conform_code_to_dtd(xStringPool* pool, int dtd_kind, uint32_t options, const char* text);

  // ---- Steps ----
  int find_string(edit_area_s* area, edit_area_s* match, sgml_find_s* request);
  int find_get_char(sgml_find_char_s* state);
  static int find_is_block_pseudo_code(char16_t c);
  static int find_is_word_boundary(char16_t c);
  // Bytes outside 32-126 as "^%03d^"; 1 when the text changed (1023 bytes).
  static int find_normalize_string(char* text);
  // The plain form of a typographic quote or dash.
  static int find_normalize_character(char16_t* text);
  // Escape notation to characters: 0, 0x80000000 | the offending position,
  // ERROR_OVERFLOW; out holds SF_TEXT_LIMIT + 2 units.
  int find_translate_string(const char* text, char16_t* out);
  // Escape notation to markup; out holds SF_REPLACE_SIZE bytes.
  int find_translate_replace_string(const char* text, char* out);
  int validate_tag_open(sgml_validate_s* state);
  int validate_tag_close(sgml_validate_s* state);
  // 1 when the current TABLE floats (aligned left or right, not cleared).
  int is_table_float();
  // The end of what precedes the next block start from the current item.
  int get_next_block_start(int* column, int* line);

  // 1 when entities are read in their XML form (only the five XML names):
  // the strict XML kinds; HTML5, though it may be written as XML, keeps the
  // HTML names.
  static int xml_entities(const sgml_access* bundle);
  // The flags of the entities the tools write: the five XML names, else
  // the HTML 4 names that every reader knows (HTML5's later names are not).
  static uint32_t entity_flags(int xml);
  // 1 when the document is UTF-8: its encoding bits, or an XML declaration
  // or meta charset of its head that says so.
  static int is_document_utf8(mapped_data* document);

  sgml_access* access = nullptr;
  edit_data_exchange* exchange = nullptr;
  class log* message_log = nullptr;
  uint32_t flags = 0;
  uint32_t error_limit_reached = 0;
  progress* progress_window = nullptr;
  sgml_tools_status_callback status_callback = nullptr;
  int progress_lines = 0;
  int progress_first_line = 0;
  int progress_line = 0;
  int percentage = 0;
  int percentage_shown = 0;
  int replaced_count = 0;
  uint64_t progress_bytes_done = 0;
  uint64_t progress_bytes_total = 0;

 private:
  // The tidy (sgml_tools_tidy.cpp).
  int conform_write_skeleton(sgml_access& local, xStringPool* pool);
  int code_tidy_block_spacing(html_tidy_s* tidy);
  int code_tidy_track(html_tidy_s* tidy);
  int code_tidy_report_tag_errors(log_entry_s* entry, int keep);
  int code_tidy_report_css_errors(log_entry_s* entry, int keep);
  int code_tidy_report_errors(log_entry_s* entry, int keep, bool css);
  int code_tidy_raw_block(html_tidy_s* tidy, uint32_t end_token);
  // A text item with the bytes that must be references made ones; with a
  // position text (the XHTML conversion) always, control characters dropped.
  int code_tidy_text(log_entry_s* entry, uint32_t options, std::string* text, const char* where = nullptr);
  int32_t code_point_at(const std::string& text, size_t i, int* length) const;

  // The XHTML conversion (sgml_tools_xhtml.cpp).
  int log_make_original_position(char* text, int x, int y);
  void xhtml_log(xhtml_run_s* run, int level, const char* format, const char* text);
  std::string xhtml_closing_tag(const xhtml_entry_s& entry);
  int xhtml_keep_prefixed(xhtml_run_s* run);
  int xhtml_end_revision(xhtml_run_s* run);
  std::string xhtml_style_text(const char* text, bool attribute);
  std::string xhtml_safe_markup(const std::string& text);
  std::string xhtml_utf8(const std::string& text) const;
  std::string xhtml_text_content(const std::string& raw);
  std::string xhtml_clean_head(const std::string& written);
  // Takes from the head the comments that never end.
  int drop_open_comments(html_header* header);
  int xhtml_close_to(xhtml_run_s* run, int index);
  int xhtml_close_paragraph(xhtml_run_s* run);
  int xhtml_close_all(xhtml_run_s* run);
  int xhtml_revision_mark();
  int xhtml_item(xhtml_run_s* run);
  int xhtml_element(xhtml_run_s* run);
  void xhtml_rule_hr();
  void xhtml_rule_img(int align);
  static int css(sgml_element* element, const char* declaration);
  std::string text_scratch;

  int misuse(const char* name, int step);
  int report_progress();
  // The reader skips the head until the BODY start tag.
  bool skipping_head = false;
  // Non-ASCII text of the document being rewritten is UTF-8.
  int utf8_document = 0;
};
