// The tokenizer `sgml_parse`: walks a line-based document one item at a time
// (white space, a word of text, a character entity, or markup from "<" to
// its end), writes each item's text into a caller's buffer and, with an
// element bound, decodes tags, declarations and comments into that element.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Support/strings/text_find.h"

class dtd;
class mapped_data;
class progress;
class sgml_element;
class xStringPool;
struct edx_select_s;

// Item kinds.
constexpr int SPI_TYPE_SPACE = 0;
constexpr int SPI_TYPE_TEXT = 1;
constexpr int SPI_TYPE_CHAR = 2;
constexpr int SPI_TYPE_TAG = 3;

// Item result bits.
constexpr uint32_t SPI_RC_BREAK_ELEMENT = 0x00000001u;
constexpr uint32_t SPI_RC_BREAK_CHAR = 0x00000002u;
constexpr uint32_t SPI_RC_BREAK_MASK = 0x0000000Fu;
constexpr uint32_t SPI_RC_ERROR_ELEMENT_NOT_IN_DTD = 0x00001000u;
constexpr uint32_t SPI_RC_ERROR_NAMESPACE_NOT_IN_DTD = 0x00002000u;
constexpr uint32_t SPI_RC_OVERFLOW = 0x00010000u;
constexpr uint32_t SPI_RC_ENTITY_ERROR = 0x00020000u;
constexpr uint32_t SPI_RC_TAG_ERROR = 0x00040000u;
constexpr uint32_t SPI_RC_ELEMENT_ERROR = 0x00080000u;
constexpr uint32_t SPI_RC_ELEMENT_NAMESPACE_ERROR = 0x00100000u;
constexpr uint32_t SPI_RC_ATTRIBUTE_ERROR = 0x00200000u;
constexpr uint32_t SPI_RC_ATTRIBUTE_NAMESPACE_ERROR = 0x00400000u;
constexpr uint32_t SPI_RC_QUOTE_ERROR = 0x00800000u;
constexpr uint32_t SPI_RC_NO_CLOSE_ERROR = 0x01000000u;
constexpr uint32_t SPI_RC_TO_MANY_PARAMETERS = 0x02000000u;
constexpr uint32_t SPI_RC_ELEMENT_CASE_ERROR = 0x04000000u;
constexpr uint32_t SPI_RC_ATTRIBUTE_CASE_ERROR = 0x08000000u;
constexpr uint32_t SPI_RC_VALUE_ERROR = 0x10000000u;
constexpr uint32_t SPI_RC_ERROR_MASK = 0x0FFFF000u;
constexpr uint32_t SPI_RC_ERROR_NON_ATTRIBUTE_MASK = 0x0F9FF000u;

// Parser flags.
constexpr uint32_t SPF_CALLER_DATA = 0x01;
constexpr uint32_t SPF_OWN_DATA = 0x02;
constexpr uint32_t SPF_TEXT_ONLY = 0x04;
constexpr uint32_t SPF_PROMOTE_FATAL = 0x10;
constexpr uint32_t SPF_XHTML_STRICT = 0x20;
constexpr uint32_t SPF_PLAIN_VALUES_AS_TEXT = 0x40;
constexpr uint32_t SPF_KEEP_LOADED_LINE = 0x80;
constexpr uint32_t SPF_READ_IN_PLACE = 0x100;
constexpr uint32_t SPF_TAG_NAMES_ONLY = 0x200;
constexpr uint32_t SPF_TEXT_RUNS = 0x400;

// One saved position: read x, y, range start x, y, range end x, y.
struct sgml_parse_state_s {
  int32_t x, y;
  int32_t start_x, start_y;
  int32_t end_x, end_y;
};

// Receives the formatted progress message.
using sgml_parse_progress_callback = void (*)(const char* message);

class sgml_parse {
 public:
  sgml_parse();
  ~sgml_parse();
  sgml_parse(const sgml_parse&) = delete;
  sgml_parse& operator=(const sgml_parse&) = delete;

  // ---- The last item ----
  int item_start_x = 0, item_start_y = 0;
  int item_end_x = 0, item_end_y = 0;
  int item_length = 0;
  int item_type = -1;
  char* item_buffer = nullptr;
  uint32_t item_result = 0;
  // The last item is a tag whose attributes ran on without a closing '>'
  // (its text is "<" and the name): what follows it may be the rest of the
  // tag as written. Not set for a "<" that starts no name, nor for a name
  // ended by a character no name holds, which end the item where they stand.
  bool item_tag_left_open = false;
  // Counts the items read with item_tag_left_open set, for a caller that
  // reads many items and then asks whether any was such a tag.
  int tags_left_open = 0;
  int line_end_count = 0;
  int overflow_length = 0;
  int previous_item_type = -1;
  uint32_t previous_element_token = 0;  // the element of the item before
  uint32_t default_name_space = 0;

  // ---- Binding and range ----
  int set_mapped_data(mapped_data* document);
  // The parser maps the text into a document of its own.
  int set_string(const char* text);
  mapped_data* get_mapped_data() const { return document; }
  int set_data_range(const edx_select_s* select);
  int set_data_range(const edit_area_s* area);
  int set_data_range(int x1, int y1, int x2, int y2);
  int set_data_end_range(int x2, int y2);
  int get_data_range(int* x1, int* y1, int* x2, int* y2) const;
  int set_parse_position(int x, int y);
  int get_parse_position(int* x, int* y) const;
  // Leaves the parser as reading one markup item of line `y` from column
  // `start_x` up to `end_x`, after a range set at its start, would leave it:
  // for a caller that read the item from the line's text itself. The bound
  // element and the item buffer keep what they held; the next read goes on
  // at `end_x`.
  int set_item_read(int start_x, int end_x, int y);
  int save_position(sgml_parse_state_s* state) const;
  int restore_position(const sgml_parse_state_s* state);
  int reload_line_buffer();
  int get_absolute_offset_start(int* offset);
  int get_absolute_offset_end(int* offset);
  int get_absolute_position(int x, int y, int* offset);

  // ---- At a position (sgml_parse_position.cpp) ----
  // Each reads with the given buffer, else the default item buffer, else a
  // buffer of its own for the call.
  int get_tag_at_position(int x, int y, char* buffer = nullptr, int size = 0);
  int get_entity_at_position(int x, int y, char* buffer = nullptr, int size = 0);
  int get_sgml_at_position(int x, int y, char* buffer = nullptr, int size = 0);
  int get_parameter_at_position(int x, int y, uint32_t token, uint32_t* value);
  int get_parameter_at_position(int x, int y, uint32_t token, char* text, int size);
  int is_valid_pcdata_insert_position(int x, int y);

  // ---- Walking by elements ----
  int previous_element(char* buffer, int size, int x, int y);
  int look_back_for_element(char* buffer, int size, int x, int y, const uint32_t* list1, const uint32_t* list2,
                            int lines);
  int find_next_element(uint32_t token, int x, int y);
  int find_next_element(const uint32_t* list, int x, int y);
  static int scan_element_list(const uint32_t* list, uint32_t token, int type);
  int next_non_tag_element(int* x, int* y);
  int next_pcdata(int* x, int* y, int flag);
  int skip_to_text(int* x, int* y);

  // ---- Closing tags and sections ----
  int find_closing_element(int x, int y, uint32_t token, const uint32_t* stop_list, edit_area_s* area);
  int find_closing_element(edit_area_s* area, char* text, int size, uint32_t flags, edit_area_s* inner);
  int get_section_content(char* text, int size, int tags, int entities);
  int get_section_html(char* text, int size);
  int get_section_html(xStringPool* pool);
  int get_element_data(xStringPool* pool, int mode);
  int close_up_space(int* x, int* y, const char* text);

  // ---- Modes ----
  int set_sgml_element_class(sgml_element* element) {
    bound = element;
    return 0;
  }
  sgml_element* get_sgml_element_class() const { return bound; }
  // The buffer used when a read names none, and its size in bytes.
  int set_default_item_buffer(char* buffer, int size);
  int get_default_item_buffer(char** buffer) const;
  int get_default_item_buffer_size() const { return default_buffer_size; }
  int get_parse_line_buffer(char** buffer);
  // A cap on the item length for every buffer (each buffer's own size holds too).
  int set_item_buffer_size(int size);
  int get_item_buffer_size() const { return item_buffer_size; }
  int set_text_only(int flag);
  int set_xhtml_strict();
  // While on, the attribute values of elements outside any namespace keep
  // their text instead of being checked and turned into value words, but
  // for the elements listed (up to eight): for walks that read the
  // attributes of only a few plain elements.
  int set_plain_values_as_text(int on, const uint32_t* checked = nullptr, int count = 0);
  // The elements whose values are still checked while that is on (up to
  // eight into `checked`) and their number; -1 while it is off.
  int get_plain_values_checked(uint32_t* checked) const;
  // While on, moving within the line already read does not read it again:
  // for walks that go back and forth on long lines of a document nobody
  // changes meanwhile.
  int set_keep_loaded_line(int on);
  // While on, lines are read where the document holds them instead of
  // being copied: only for a caller that does not write the document (nor
  // map or close it) while the parser reads it. Turning it off or on
  // drops the line read so far: the next read loads it again.
  int set_read_in_place(int on);
  // While on, a tag's element name is decoded (its token, namespace and
  // errors) and its attributes are read to the tag's end as ever, but not
  // looked up, checked or stored: the element holds no parameters (an
  // empty-tag "/" still sets its flag). For walks that want only which
  // elements are met, where the items begin and end.
  int set_tag_names_only(int on);
  // While on, a text item goes on over the blanks (spaces and tabs) inside
  // a line to the words after them: "a  b c" is one item where it would be
  // five. The run begins where a word would and ends where a word would or
  // after the blanks before markup or a reference; other white space that
  // ends it (before a line end, another kind of white space or the range
  // end) is still an item of its own, and
  // so is a word that would not fit the buffer, or that reaches the range's
  // end or a stored line's end the text goes on past. For readers that fold
  // blanks themselves (the styled-text buffer).
  int set_text_runs(int on);
  int set_promote_fatal_error_report();
  // On by default: a tag whose bytes equal those of a tag this parser read
  // lately, read on one line under the same DTD, element settings and
  // modes, takes a copy of that read (the same item, record, positions and
  // result) instead of being read again. Off reads every tag afresh.
  int set_tag_copies(int on);
  int set_comment_mode(int mode);
  int get_comment_mode() const { return comment_mode; }
  // Mode 1 empties the caller's space buffer and skips space items; any
  // non-zero mode reads white space as text.
  int set_space_mode(int mode, char* buffer = nullptr, int* length = nullptr);
  int set_injection_buffer(char* text);
  // The injected text not read yet, or null when none is being read.
  const char* get_injection_rest() const { return injection ? injection + injection_index : nullptr; }
  int set_progress_mode(progress* object, const char* format, sgml_parse_progress_callback callback);
  int set_progress_sub_phase(int phase, int count);
  int soft_reset() {
    pushed = false;
    return 0;
  }
  uint32_t get_parser_flags() const { return parser_flags; }

  // ---- Reading: every buffer comes with its size in bytes ----
  int next_item(char* buffer, int size);
  int next_item() { return next_item(nullptr, 0); }
  int next_element(char* buffer, int size, int x = -1, int y = -1);
  int next_element(int x = -1, int y = -1) { return next_element(nullptr, 0, x, y); }
  int next_non_space_item(char* buffer, int size, int x = -1, int y = -1);

 private:
  struct tag_copy_s;
  struct tag_setting_s;

 public:
  struct tag_copies_s;  // public for the thread's kept set only (sgml_parse_copies.h)

 private:

  // Position helpers (sgml_parse_position.cpp).
  int read_one_at(int x, int y, char* buffer, int size);
  int read_from_to_end(int x, int y);
  int line_text(int y, const char** text, int* length);

  // Character reader: the common case (a character of the loaded line, no
  // injected text, no range end in the way) inline, the rest out of line.
  int next_character() {
    if (!injection && loaded_line == read_y && read_x < line_length && read_y >= 0 && read_y < line_count &&
        ((item_type != SPI_TYPE_SPACE && item_type != SPI_TYPE_TEXT) || read_y < range_end_y ||
         (read_y == range_end_y && read_x < range_end_x))) {
      current_x = read_x;
      current_y = read_y;
      current = static_cast<unsigned char>(line_data[read_x++]);
      return 0;
    }
    return next_character_slow();
  }
  int next_character_slow();
  // For a walk that wants tags only: moves the reader to the next '<' (or
  // the range end) at once, over text, spaces and references that would
  // each have been read as an item and dropped. Every tag begins at a '<'
  // and no other item takes one, so the walk meets the same tags; skipped
  // only where nothing else watches the items (no injected text, no error
  // reporting, no space mode, markup read).
  void skip_to_markup();
  // Takes the characters after `current` that the loaded line holds, up to
  // the first one the run kind stops at or the room left, as a loop of
  // next_character and a store would; `current` is then the last one
  // taken. How many. A kind may stop at more than the loop stops at.
  template <class Run>
  int take_run(char* buffer, int* length);
  int next_character_reset(int x, int y);
  int load_line(int y);
  int load_held_line(int y);
  bool line_goes_on(int y);
  int report_progress();
  int skip_spaces(char* buffer, int* length);
  bool room(int length) const { return length < capacity - 2; }
  int extend_text_run(char* buffer, int* length);
  void push_back() { pushed = true; }
  // The item ends before the current character, which is read again next.
  void end_item_here(int length) {
    push_back();
    item_end_x = current_x;
    item_end_y = current_y;
    item_length = length;
  }
  // The item ends after the last character read.
  void end_item_at_read(int length) {
    item_end_x = read_x;
    item_end_y = read_y;
    item_length = length;
  }

  // Items.
  int read_space(char* buffer, int* length);
  int read_entity(char* buffer, int* length);
  int read_text(char* buffer, int* length);
  int read_markup(char* buffer, int* length);
  int read_raw_markup(char* buffer, int* length);
  // Reads a tag from its name at `current`; or, with `name_read` 0 or more,
  // from the character after a name already stored (`current`), whose
  // first ":" is at `name_read` - 1 past the "<" (0 for none).
  int read_tag(char* buffer, int* length, int name_read = -1);
  bool read_name_only_tag(char* buffer, int* length);
  // read_tag, or a copy of a read of the same bytes kept from before
  // (sgml_parse_copies.h): the tag's name begins at `current`, read straight
  // from its "<" on the loaded line (read_markup's one look).
  int read_tag_or_copy(char* buffer, int* length);
  bool tag_setting_holds(const tag_setting_s& setting) const;
  void tag_setting_take(tag_setting_s* setting) const;
  // Makes the setting as it stands the one the kept reads belong to,
  // forgetting them if it is another.
  void tag_setting_bind();
  // The kept reads a parser gone left on this thread, or a new set; and
  // leaving this parser's for the next.
  static std::unique_ptr<tag_copies_s> adopt_tag_copies();
  void leave_tag_copies();
  bool take_tag_copy(const tag_copy_s& k, char* buffer, int* length, int start);
  void keep_tag_copy(tag_copy_s* k, const char* buffer, int length, int start, uint16_t flags_before,
                     int noted);
  bool same_tag_read(tag_copy_s* k, int length, int start, uint16_t flags_before, int noted);
  // A read with more error entries than this is not kept.
  static constexpr int tag_copy_errors_kept = 16;
  int get_parameters(char* buffer, int* length, uint32_t name_space, int processing_instruction);
  int parse_entity(char* buffer, int* length);
  int parse_comment(char* buffer, int* length);
  int parse_erb_container(char* buffer, int* length);
  int parse_php_container(char* buffer, int* length);
  int read_container(char* buffer, int* length, const char* close);
  int add_declaration_slot(char* buffer, int length, uint32_t token, int offset, int x, int y, int content_end);
  int add_comment_pair(std::string_view name, std::string_view value, int x, int y);
  void clear_element();

  int add_parse_error(uint32_t bits, int index, const char* text, int parameter, int x, int y);
  int add_parse_error(uint32_t bits, int index, const char* text, int length, int parameter, int x, int y);

  mapped_data* document = nullptr;
  std::unique_ptr<mapped_data> own_document;
  sgml_element* bound = nullptr;
  uint32_t parser_flags = 0;
  uint32_t checked_plain[8] = {};
  int checked_plain_count = 0;
  // One bit of 64 for each element listed: a tag of an element whose bit is
  // clear is none of them, without going through the list.
  uint64_t checked_plain_marks = 0;
  static uint64_t checked_plain_mark(uint32_t element) { return uint64_t{1} << ((element * 0x9E3779B1u) >> 26); }
  // The list's number in the process: the same list the same number, in
  // whichever parser and on whichever thread (0 while values are read as
  // usual).
  uint64_t checked_plain_changes = 0;

  // Buffers.
  char* default_buffer = nullptr;
  int default_buffer_size = 0;
  int item_buffer_size = 0xFFFFF;
  int capacity = 0;  // of the current item's buffer
  std::unique_ptr<char[]> line_buffer;
  // The loaded line's text: the line buffer, or the document's own store
  // while reading in place.
  const char* line_data = "";
  int line_buffer_size = 0;
  int line_length = 0;
  int loaded_line = -1;
  int line_count = 0;
  const mapped_data* loaded_document = nullptr;  // what the loaded line was read from
  // The document's change count when line_text last read or checked the
  // loaded line: while it stands, the loaded line is the document's text.
  uint64_t line_text_count = 0;
  // While reading in place: the lines after the loaded one, read as a run
  // and checked with the document before each is used (sgml_parse.cpp).
  struct held_run_s;
  std::unique_ptr<held_run_s> held_run;
  // The element names of tags read so far with what the DTD gave for them
  // (sgml_parse_markup.cpp).
  struct element_name_s;
  struct element_names_s;
  std::unique_ptr<element_names_s> element_names;
  // The attribute names likewise (sgml_parse_markup.cpp).
  struct attribute_name_s;
  struct attribute_names_s;
  std::unique_ptr<attribute_names_s> attribute_names;
  bool loaded_from_run = false;  // the loaded line and its flags came from the run
  // Tags of a short name alone ("<tr>", "</td>") and what their read gave,
  // by the name's bytes in one word, while the DTD (object and change
  // number) and the default namespace stay those they were read under.
  struct name_only_s {
    uint64_t name = 0;  // the bytes, "/" included, low byte first; 0 for none
    uint32_t element = 0, name_space = 0;
    bool from_dtd = false;
  };
  static constexpr size_t name_only_places = 16;
  name_only_s name_only[name_only_places];
  const dtd* name_only_vocabulary = nullptr;
  uint64_t name_only_changes = 0;
  uint32_t name_only_space = 0;
  // The tags read lately with what each read gave (sgml_parse_copies.h).
  std::unique_ptr<tag_copies_s> tag_copies;
  uint8_t tag_read_marks = 0;  // what the tag being read set (TAG_READ_*)
  bool tag_copies_on = true;

  // Reading state.
  int read_x = 0, read_y = 0;
  int range_start_x = 0, range_start_y = 0;
  int range_end_x = 0, range_end_y = 0;
  int current = 0;
  int current_x = 0, current_y = 0;
  bool pushed = false;
  int comment_mode = 0;
  int space_mode = 0;
  char* space_buffer = nullptr;
  int* space_length = nullptr;
  char* injection = nullptr;
  int injection_index = 0;

  // Progress.
  progress* progress_object = nullptr;
  std::string progress_format;
  sgml_parse_progress_callback progress_callback = nullptr;
  int progress_percent = 0;
  int progress_last = -1;
  int sub_phases = 0;
  int sub_phase = 0;
  char progress_message[256] = {};
};

// Saves tokenizer positions and puts the parser back at the first one when
// it goes: push on entry, and whatever happens in between the parser ends
// where it started.
// Reading lines where the document stores them for a scope, and letting
// go of them at its end (a write may move the stored lines: a reader that
// writes sets its position again before it reads on).
class sgml_parse_reads_in_place {
 public:
  explicit sgml_parse_reads_in_place(sgml_parse* parse)
      : held(parse), was_on((parse->get_parser_flags() & SPF_READ_IN_PLACE) != 0) {
    if (!was_on) held->set_read_in_place(1);
  }
  ~sgml_parse_reads_in_place() {
    if (!was_on) held->set_read_in_place(0);
  }
  sgml_parse_reads_in_place(const sgml_parse_reads_in_place&) = delete;
  sgml_parse_reads_in_place& operator=(const sgml_parse_reads_in_place&) = delete;

 private:
  sgml_parse* held;
  bool was_on;
};

// Reading text runs for a scope, and putting back what the parser did
// before at its end.
class sgml_parse_text_runs {
 public:
  explicit sgml_parse_text_runs(sgml_parse* parse)
      : held(parse), was_on((parse->get_parser_flags() & SPF_TEXT_RUNS) != 0) {
    if (!was_on) held->set_text_runs(1);
  }
  ~sgml_parse_text_runs() {
    if (!was_on) held->set_text_runs(0);
  }
  sgml_parse_text_runs(const sgml_parse_text_runs&) = delete;
  sgml_parse_text_runs& operator=(const sgml_parse_text_runs&) = delete;

 private:
  sgml_parse* held;
  bool was_on;
};

// Keeping plain elements' values as text for a scope, but for the elements
// listed, and putting back what the parser did before at its end.
class sgml_parse_plain_values_as_text {
 public:
  sgml_parse_plain_values_as_text(sgml_parse* parse, const uint32_t* checked, int count)
      : held(parse), was_count(parse->get_plain_values_checked(was)) {
    held->set_plain_values_as_text(1, checked, count);
  }
  ~sgml_parse_plain_values_as_text() {
    if (was_count < 0) held->set_plain_values_as_text(0);
    else held->set_plain_values_as_text(1, was, was_count);
  }
  sgml_parse_plain_values_as_text(const sgml_parse_plain_values_as_text&) = delete;
  sgml_parse_plain_values_as_text& operator=(const sgml_parse_plain_values_as_text&) = delete;

 private:
  sgml_parse* held;
  uint32_t was[8] = {};
  int was_count;
};

class sgml_parse_state {
 public:
  sgml_parse_state() = default;
  ~sgml_parse_state();
  sgml_parse_state(const sgml_parse_state&) = delete;
  sgml_parse_state& operator=(const sgml_parse_state&) = delete;

  int set_sgml_parse_class(sgml_parse* parser);
  int push(sgml_parse* parser = nullptr);
  int pop();
  int get_count() const { return count; }

  static constexpr int max_saved = 7;

 private:
  sgml_parse* parser = nullptr;
  int count = 0;
  sgml_parse_state_s saved[max_saved] = {};
};
