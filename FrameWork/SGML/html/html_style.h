// `html_style`: one block of styled text (a paragraph's, heading's, list
// item's or cell's content) held as characters with one 26-byte attribute set
// each; built from parsed HTML, restyled through composite styles, and
// written back as nested coded HTML.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class sgml_access;
class xStringPool;
struct edit_area_s;

// One character's attribute set: keyword bytes hold a keyword's number
// (the property value being 0x38000000 plus it), atom bytes an index into
// the block's atom table; 0 means not set.
#pragma pack(push, 1)
struct hs_attribute_s {
  uint8_t flags;  // 0x1 new code line, 0x2 selected, 0x4 caret, 0x8 markup item
  uint8_t color;
  uint8_t font_family;
  uint8_t font_size;
  uint8_t font_stretch;
  uint8_t font_style;
  uint8_t font_variant;
  uint8_t font_weight;
  uint8_t decoration_line;
  uint8_t decoration_style;
  uint8_t decoration_color;
  uint8_t text_transform;
  uint8_t underline_style;
  uint8_t letter_spacing;
  uint8_t line_height;
  uint8_t vertical_align;
  uint8_t word_spacing;
  uint8_t background_color;
  uint8_t class_atom;
  uint8_t id_atom;
  uint8_t deleted;
  uint8_t inserted;
  uint8_t redline;
  uint8_t cite_atom;
  uint8_t date_time_atom;
  uint8_t box_atom;
};
#pragma pack(pop)
static_assert(sizeof(hs_attribute_s) == 26);

constexpr int HS_ATTRIBUTE_BYTES = 26;
constexpr uint8_t HSA_NEW_LINE = 0x1;
constexpr uint8_t HSA_SELECTED = 0x2;
constexpr uint8_t HSA_CARET = 0x4;
constexpr uint8_t HSA_MARKUP = 0x8;

// Borders, margins and paddings of one element, kept in a box atom.
struct hs_ex_border_s {
  uint32_t style;
  char color[32];
  uint32_t width;
};
struct hs_ex_css_s {
  int32_t has_data;
  hs_ex_border_s border[4];  // top, right, bottom, left
  uint32_t margin[4];
  uint32_t padding[4];
  // Atom of the element's other attributes (a packed copy of its data with
  // the ones the coder writes itself deleted), 0 for none.
  int32_t kept_atom;
};

// The composite style of a range as property pages show it: texts hold
// "(default)" or "(mixed)", values -1 (not set) or -2 (mixed).
struct css_inline_s {
  char font_family[128];
  uint32_t font_size;
  uint32_t font_weight;
  uint32_t font_stretch;
  uint32_t font_style;
  uint32_t font_variant;
  uint32_t decoration_line;
  char decoration_color[64];
  uint32_t decoration_style;
  uint32_t text_transform;
  uint32_t underline_style;
  char color[64];
  uint32_t letter_spacing;
  uint32_t line_height;
  uint32_t vertical_align;
  uint32_t word_spacing;
  char background_color[64];
  uint32_t redline;
};

// An open style element while a block is built.
struct hs_add_stack_s {
  uint32_t element;
  hs_attribute_s style;
  hs_attribute_s previous;
};

// In and out values of one coded output.
struct hs_coding_s {
  int32_t column;
  int32_t line;
  int32_t indent;
  int32_t code_width;
  int32_t caret_column, caret_line;
  int32_t select_start_column, select_start_line;
  int32_t select_end_column, select_end_line;
};

// A start or end tag of the document's own inline elements in the block's
// text: where it stands, the index of its partner (-1: none), and for a
// start tag the depth of the code stack it was written at (-1: not known).
struct hs_markup_item_s {
  int start = 0, end = 0, partner = -1;
  bool opening = false;
  int depth = -1;
};

struct hs_code_entry_s {
  uint32_t element;
  hs_attribute_s set;
};

// Bits of html_style::flags.
constexpr uint32_t HS_KEEP_WHITE_SPACE = 0x1;
constexpr uint32_t HS_STRING_MODE = 0x2;
constexpr uint32_t HS_HAD_ID = 0x100;
// An element's style or attributes met a full atom table: what it held is
// not all in the sets (set by the translation, cleared by reset()).
constexpr uint32_t HS_ATOMS_REFUSED = 0x200;
constexpr uint32_t HS_QUIET = 0x10000000;

// Bits of the edit windows' text-attribute word.
constexpr uint32_t TA_CI_MASK = 0x1F;
constexpr uint32_t TA_BOLD = 0x20;
constexpr uint32_t TA_ITALIC = 0x40;
constexpr uint32_t TA_HIDDEN = 0x80;
constexpr uint32_t TA_UL_MASK = 0x700;
constexpr uint32_t TA_UL_SINGLE = 0x100;
constexpr uint32_t TA_UL_DOUBLE = 0x200;
constexpr uint32_t TA_UL_THICK = 0x300;
constexpr uint32_t TA_UL_DOTTED = 0x400;
constexpr uint32_t TA_UL_DASHED = 0x500;
constexpr uint32_t TA_UL_WAVE = 0x600;
constexpr uint32_t TA_UL_OVERLINE = 0x700;
constexpr uint32_t TA_LT_MASK = 0x1800;
constexpr uint32_t TA_LT_SINGLE = 0x800;
constexpr uint32_t TA_LT_DOUBLE = 0x1000;
constexpr uint32_t TA_LT_OVER = 0x1800;
constexpr uint32_t TA_TC_MASK = 0xE000;
constexpr uint32_t TA_TC_CAPITALIZE = 0x2000;
constexpr uint32_t TA_TC_UPPER = 0x4000;
constexpr uint32_t TA_TC_LOWER = 0x6000;
constexpr uint32_t TA_TC_SMALL_CAPS = 0x8000;
constexpr uint32_t TA_VP_MASK = 0x30000;
constexpr uint32_t TA_VP_SUPERSCRIPT = 0x10000;
constexpr uint32_t TA_VP_SUBSCRIPT = 0x20000;

// A run of characters sharing one attribute set.
struct hs_attribute_run_s {
  uint32_t count;
  hs_attribute_s set;
};

// What html_style holds after reading a block (its characters, their
// attribute sets as runs, atoms and the reading's own state), kept to be
// set back later instead of reading the block again.
struct hs_reading_s {
  std::vector<char> text;
  std::vector<hs_attribute_run_s> attribute_runs;
  std::vector<unsigned char> atoms;
  std::vector<uint32_t> atom_index;
  std::vector<hs_add_stack_s> style_stack;
  hs_attribute_s current{};
  int pending_space = 0, text_seen = 0, pending_break = 0;
  uint32_t last_element = 0;
  // Bytes held, for a caller that bounds how much it keeps.
  size_t bytes() const;
};

// The readings of many blocks kept together: each one's parts lie in a few
// shared arrays, found by its number, so that keeping a document's blocks
// costs a few growing arrays rather than arrays of its own for each block.
class hs_reading_book {
 public:
  // The number of readings kept, and the bytes they hold.
  size_t size() const { return entries.size(); }
  size_t bytes() const;
  // The bytes of room its arrays hold, used or not.
  size_t capacity() const;
  void clear();
  void swap(hs_reading_book& other) noexcept;
  // Takes the last reading kept out of the book.
  void drop_last();

 private:
  friend class html_style;
  struct entry_s {
    size_t text_at, text_count;
    size_t runs_at, runs_count;
    size_t atoms_at, atoms_count;
    size_t index_at, index_count;
    size_t stack_at, stack_count;
    hs_attribute_s current;
    int pending_space, text_seen, pending_break;
    uint32_t last_element;
  };
  std::vector<entry_s> entries;
  std::vector<char> text;
  std::vector<hs_attribute_run_s> attribute_runs;
  std::vector<unsigned char> atoms;
  std::vector<uint32_t> atom_index;
  std::vector<hs_add_stack_s> style_stack;
};

// The styles a composite taken over many blocks has merged so far that
// name no atom (the same in every block), so that each is merged once.
struct hs_composite_memo_s {
  hs_attribute_s sets[8] = {};
  int count = 0, next = 0;
};

class html_style {
 public:
  html_style();
  ~html_style();
  html_style(const html_style&) = delete;
  html_style& operator=(const html_style&) = delete;

  static int is_valid_class(const html_style* object);

  // ---- Lifecycle and binding ----
  int set_sgml_access_class(sgml_access* bound);
  int reset();
  char* get_text_buffer() { return text.data(); }
  // The sets may be written through the buffer handed out: the style
  // buffer stops trusting its runs of equal sets until the next reset().
  hs_attribute_s* get_attribute_buffer() {
    forget_set_runs();
    return attributes.data();
  }
  int get_buffer_size(int* out = nullptr) const;
  int set_buffer_size(int n);

  // ---- Building ----
  int add_block(edit_area_s* area, edit_area_s* select, int caret_x, int caret_y);
  // The reading so far into `out`, and a kept reading set back in place of
  // the buffers (as if the same block had just been added again).
  int keep_reading(hs_reading_s* out) const;
  int set_reading(const hs_reading_s& kept);
  // The same into and out of a book of readings: keeping appends the
  // reading as the book's next, and setting takes the reading numbered
  // `number` (ERROR_PARAMETER when there is none).
  int keep_reading(hs_reading_book* book) const;
  int set_reading(const hs_reading_book& book, size_t number);
  // apply_composite_style(record, start, end) over a reading just set back
  // from the book, a run of one set at a time: the buffer must hold the
  // reading numbered `number` as set_reading left it.
  int apply_composite_style_to_reading(const css_inline_s* record, int start, int end, const hs_reading_book& book,
                                       size_t number);
  // set_reading(book, number) and then apply_composite_style(&keep, &add,
  // start, end) at once: the sets of [start, end) are set back as
  // (set & keep) | add, each run's worked out once. The masks are those
  // shared_style_masks gives.
  int set_reading(const hs_reading_book& book, size_t number, const hs_attribute_s& keep, const hs_attribute_s& add,
                  int start, int end);
  int add_parsed_element();
  int add_parsed_element(const char* item);
  int add_element();
  int add_word(const char* word, int length);
  int add_item(const char* item, uint8_t item_flags);
  int add_item(const char* item, hs_attribute_s set, int length);
  int add_tag();
  int get_stack_record(hs_add_stack_s* record) const;
  int clear_current_attributes();
  static int style_initialize(hs_attribute_s* set);

  // ---- Attribute sets (bytewise over 26 bytes) ----
  static int attribute_mask_and_add(hs_attribute_s* set, const hs_attribute_s* mask, const hs_attribute_s* add);
  static int attribute_remove_selected_items(hs_attribute_s* set, const hs_attribute_s* selection);
  int attribute_is_empty(const hs_attribute_s* set) const;
  static int attribute_is_same(const hs_attribute_s* a, const hs_attribute_s* b);

  // ---- Composite styles ----
  static int clear_composite_style(css_inline_s* record);
  static int mixed_composite_style(css_inline_s* record);
  int get_composite_style(css_inline_s* out, int accumulate, int start, int end);
  // The same over a reading just kept in (or set back from) the book: the
  // buffer must hold the reading numbered `number`.
  int get_composite_style_of_reading(css_inline_s* out, int accumulate, int start, int end,
                                     const hs_reading_book& book, size_t number);
  // The same, a style the memo holds taken as merged already (the memo
  // goes with `out`, and starts anew where `accumulate` is 0).
  int get_composite_style_of_reading(css_inline_s* out, int accumulate, int start, int end,
                                     const hs_reading_book& book, size_t number, hs_composite_memo_s* memo);
  int get_composite_apply(css_inline_s* out, int index);
  int get_composite_merge(css_inline_s* out, int index);
  int get_style_masks(const css_inline_s* record, hs_attribute_s* keep, hs_attribute_s* add);
  // The masks apply_composite_style(record, ...) puts on characters (the
  // flags kept whole) where they are the same in every block: ERROR_SOFT
  // when the record names a text or a measure, held in each block's own
  // atom table.
  static int shared_style_masks(const css_inline_s* record, hs_attribute_s* keep, hs_attribute_s* add);
  int apply_composite_style(const css_inline_s* record, int start, int end);
  int apply_composite_style(const hs_attribute_s* overlay, int start, int end);
  int apply_composite_style(const hs_attribute_s* mask, const hs_attribute_s* add, int start, int end);
  int normalize_none_normal_styles();
  int normalize_text_decoration(unsigned long line);
  int normalize_underline_style();
  int normalize_font_style();
  int normalize_remove_background();

  // ---- Positions ----
  int move_forward_to_text(int pos) const;
  int move_backward_to_text(int pos) const;
  int shift_text(int start, int count);
  int get_select_positions(int* start, int* end) const;
  int get_caret_position(int* pos) const;

  // ---- Atoms ----
  int set_atom(const char* value, uint8_t* index);
  int set_atom(unsigned long value, uint8_t* index);
  int set_atom(const hs_ex_css_s* box, uint8_t* index);
  int set_atom_bytes(const void* bytes, int size, uint8_t* index);
  int get_atom_bytes(int index, std::vector<unsigned char>* out);
  int get_atom(int index, char* out, int size);
  int get_atom(int index, unsigned long* value);
  int get_atom(int index, hs_ex_css_s* box);
  int find_atom(const char* value) const;
  int find_atom(unsigned long value) const;
  int set_atom_position(int size, uint8_t* index);

  // ---- Diagnostics ----
  int dump_buffer(int label);
  int dump_buffer_area(int start, int end);
  int normalize_blocks(char* unused_text, xStringPool* unused_pool);
  int normalize_blocks(xStringPool* unused_pool);

  // ---- Translation between elements and attribute sets ----
  int style_translate(hs_attribute_s* set);
  int set_text_style(unsigned long word);
  int set_text_style(const css_inline_s* record);
  int element_to_style(css_inline_s* record);
  int style_to_element(const css_inline_s* record, unsigned long style_flags);
  int style_to_element(const hs_attribute_s* set, sgml_access* target);

  // ---- Coded output ----
  int get_coded_block(xStringPool* pool, const hs_attribute_s* initial, hs_coding_s* coding, int empty_block,
                      int start, int end);
  int get_coded_non_stacked_block(xStringPool* pool);
  // The tags go to the end of `output`.
  int code_close_sequence(hs_attribute_s* in_force, const hs_attribute_s* next, std::string* output);
  int code_open_sequence(hs_attribute_s* in_force, const hs_attribute_s* next, std::string* output);
  int code_open_sequence(const css_inline_s* record, std::string* unused_output);
  int code_add_style_parameters(const hs_attribute_s* set);
  int translate_inherit_box(hs_ex_css_s* box, uint8_t inherited, std::vector<uint64_t>* own_kept);
  int translate_pack_kept(const std::vector<bool>& taken, std::vector<uint64_t>* packed);
  int translate_store_kept(const std::vector<uint64_t>& packed, hs_ex_css_s* box);
  int translate_store_box(const hs_ex_css_s& box, uint8_t* index);
  int code_put_kept_attributes(int kept_atom);
  int code_stack_push(uint32_t element, const hs_attribute_s* set);
  int code_append_string(xStringPool* pool, const char* from, int count);
  int normalize_block(xStringPool* pool);
  int code_stack_dump(const char* label);

  uint32_t object_size = 0;
  char class_name[11] = {};
  int code_mode = 0;
  sgml_access* access = nullptr;
  hs_attribute_s current_attributes{};
  uint32_t flags = 0;
  uint32_t inline_element = 0;
  int pending_space = 0;
  int text_seen = 0;
  int pending_break = 0;
  uint32_t last_element = 0;
  int code_width = 0;
  hs_code_entry_s code_stack[16] = {};
  int code_depth = 0;
  sgml_access* own_access = nullptr;
  xStringPool* own_pool = nullptr;

 private:
  // Coded output helpers (html_style_code.cpp).
  int code_block_into(xStringPool* pool, std::string* output, const hs_attribute_s* initial, hs_coding_s* coding,
                      int empty_block, int start, int end);
  hs_attribute_s code_in_force() const;
  int code_write_tag(std::string* output, uint32_t token);
  int code_close_all(std::string* output);
  int code_reopen(int index, std::string* output);
  hs_attribute_s reopened_set(int index) const;
  int code_inline_properties(const hs_attribute_s* open, bool all_css, hs_attribute_s* recorded, hs_attribute_s* carried);
  bool code_put_box_fields(const hs_ex_css_s& box);
  int grow_buffers(int extra);
  int internal_error(const char* name, int code) const;
  int add_parsed_text(const char* item);
  int add_parsed_run(const char* run, size_t count);
  int add_pending_blank();
  int add_text_run(const char* word, size_t count, bool blank_first);
  void mark_new_characters(int n, bool blank_expected, const edit_area_s* select, int caret_x, int caret_y);
  // A text run of the tokenizer read into a block (add_block with the
  // parser's text runs on), its characters marked as its words and blanks
  // read one by one would mark them.
  int add_block_text_run(const edit_area_s* select, int caret_x, int caret_y);
  // A kept reading's parts wherever they are stored, for setting it back.
  struct reading_parts_s {
    const char* text;
    size_t text_count;
    const hs_attribute_run_s* runs;
    size_t run_count;
    const unsigned char* atoms;
    size_t atom_count;
    const uint32_t* index;
    size_t index_count;
    const hs_add_stack_s* stack;
    size_t stack_count;
  };
  // With masks given, the sets of [from, to) are restored as
  // (set & keep) | add.
  int restore_reading(const reading_parts_s& parts, const hs_attribute_s* keep = nullptr,
                      const hs_attribute_s* add = nullptr, int from = 0, int to = 0);
  int composite_style_over(css_inline_s* out, int accumulate, int start, int end, const hs_attribute_run_s* runs,
                           size_t run_count, hs_composite_memo_s* memo = nullptr);
  void append_reading_parts(std::vector<char>* kept_text, std::vector<hs_attribute_run_s>* runs,
                            std::vector<unsigned char>* kept_atoms, std::vector<uint32_t>* index,
                            std::vector<hs_add_stack_s>* stack) const;
  void mark_new_characters_from(int n, bool blank_expected, const edit_area_s* select, int caret_x, int caret_y, int x,
                                int y, bool reference);
  void mark_run_characters(int n, bool blank_expected, const edit_area_s* select, int caret_x, int caret_y);
  bool marking_columns(int* n, bool blank_expected, const edit_area_s* select, int x, int y, int caret_y, int* from,
                       int* to);
  int add_style_element(uint32_t token, bool blank_regardless);
  int selection_range(int* start, int* end) const;
  int style_masks_over(const css_inline_s* record, hs_attribute_s* keep, hs_attribute_s* add, int* start, int* end);
  int atom_kind(int index) const;
  int put_keyword_or_value(css_inline_s* out, int index);
  int write_coded_text(xStringPool* pool, int from, int to, int* column);
  int code_run_end(int from, int to, int column, int width) const;
  // The document's own elements the coded tags must nest with
  // (html_style_nesting.cpp).
  void code_pair_markup(int start, int end, std::vector<hs_markup_item_s>* items) const;
  bool code_span_keeps(int from, int to, const hs_attribute_s& set) const;
  int code_close_down_to(int depth, std::string* output, std::vector<hs_code_entry_s>* closed);
  int code_reopen_closed(const std::vector<hs_code_entry_s>& closed, hs_attribute_s* in_force, std::string* output);

  // Runs of equal sets: every character from one start to the next (the
  // last to the length) has the same set, though two runs side by side may
  // share one too. Adding, truncating and setting back a reading keep them;
  // whatever else writes the sets forgets them up to the next reset(), and
  // the readers compare set by set again.
  void note_set_run(int at, int count, int new_line_at);
  void forget_set_runs() { set_runs_known = false; }
  int set_run_end(int from, int limit) const;
  std::vector<int> set_run_starts;
  bool set_runs_known = true;
  // The run set_run_end found last (a place to start looking, nothing more).
  mutable size_t set_run_hint = 0;

  std::vector<char> work_buffer;
  std::vector<char> text;                 // "TAM": capacity in elements, NUL-terminated
  std::vector<hs_attribute_s> attributes;  // "AAM": one set per character
  int length = 0;
  std::vector<unsigned char> atom_area;   // "APM"
  uint32_t atom_index[256] = {};
  int atom_used = 0;
  int atom_count = 1;
  std::vector<hs_add_stack_s> style_stack;  // "SSM"
  // What each code stack entry put in force (its recorded set leaves out
  // CLASS, ID and boxes), and the set in force around the output.
  hs_attribute_s code_carried[16] = {};
  hs_attribute_s code_base{};
  std::vector<char> tag_buffer;
  bool allocated = false;
};
