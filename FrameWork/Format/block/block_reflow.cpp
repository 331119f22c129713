// Paragraph reflow: paragraphs found by their source lines, read into the
// style buffer (plain text, a coded block, or a hanging table read back as
// its number and its text) and coded again over the same lines in one of
// the layouts: a P with indents, or a one-row, three-cell hanging table.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/block/block_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Format/tools/segment_batch.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_element_text.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/thread_kept_room.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace bt = block_tokens;

namespace {

constexpr int AS_SPECIFIED_ID = 12856;
constexpr uint32_t REFLOW_FULL_WIDTH = 0x18002710u;  // 100%

// Roll memory, one for the process.
struct roll_memory_s {
  int mode = -1;
  HWND window = nullptr;
  int range[4] = {-1, -1, -1, -1};  // start line, column, end line, column
  int level = 0;
};
roll_memory_s& roll_memory() {
  static roll_memory_s kept;
  return kept;
}

// ---- Source lines ----

// A line's text, where the document stores it when it holds it as 8-bit
// text, else read into a buffer kept per thread: good until the next line
// is read or the document is written. Finding a selection's paragraphs
// reads every line of it, some twice; a copy of each cost more than the
// search.
std::string_view source_line(mapped_data* document, int line) {
  if (line < 0 || line >= document->get_total_lines()) return {};
  const char* held = nullptr;
  int held_length = 0;
  if (document->read_line_in_place(line, &held, &held_length) == 1 && held_length >= 0)
    return std::string_view(held, static_cast<size_t>(held_length));
  // One buffer for every read: a buffer of the longest line allowed, made
  // and cleared for each line, cost more than all else of a reflow.
  thread_local std::vector<char> text;
  const size_t room = static_cast<size_t>(document->max_line_length) + 16;
  if (text.size() < room) text.resize(room);
  int length = 0;
  if (document->read_line(line, text.data(), &length) < 0 || length < 0) return {};
  return std::string_view(text.data(), static_cast<size_t>(length));
}

bool is_blank_line(std::string_view line) {
  for (char c : line)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

// Where the first of `markers` (upper case, each starting with '<') stands
// in the line from column `from` on, ASCII case folded, and its length; -1
// when none does. Only the places of a '<' are tried.
int find_marker_no_case(std::string_view line, size_t from, std::initializer_list<const char*> markers,
                        int* length = nullptr) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  const char* text = line.data();
  const size_t size = line.size();
  if (from >= size) return -1;
  for (const char* at = static_cast<const char*>(std::memchr(text + from, '<', size - from)); at != nullptr;
       at = static_cast<const char*>(std::memchr(at + 1, '<', size - static_cast<size_t>(at + 1 - text)))) {
    const size_t left = size - static_cast<size_t>(at - text);
    for (const char* m : markers) {
      size_t i = 1;
      while (m[i] != 0 && i < left && upper(at[i]) == m[i]) ++i;
      if (m[i] == 0) {
        if (length != nullptr) *length = static_cast<int>(i);
        return static_cast<int>(at - text);
      }
    }
  }
  return -1;
}

bool has_marker_no_case(std::string_view line, std::initializer_list<const char*> markers) {
  return find_marker_no_case(line, 0, markers) >= 0;
}

constexpr std::initializer_list<const char*> OPENING_MARKERS = {"<TABLE", "<P ", "<P>", "<DIV ", "<DIV>"};
constexpr std::initializer_list<const char*> CLOSING_MARKERS = {"</TABLE>", "</P>", "</DIV>"};

// The column a paragraph whose first line this is starts at: its opening
// marker's when other text stands before it, else 0 (the line is its own).
int reflow_start_column(std::string_view line) {
  const int at = find_marker_no_case(line, 0, OPENING_MARKERS);
  if (at <= 0) return 0;
  for (int i = 0; i < at; ++i)
    if (line[static_cast<size_t>(i)] != ' ' && line[static_cast<size_t>(i)] != '\t') return at;
  return 0;
}

// Past the first closing marker at or after `from`, or -1.
int closing_marker_end(std::string_view line, size_t from) {
  int length = 0;
  const int at = find_marker_no_case(line, from, CLOSING_MARKERS, &length);
  return at < 0 ? -1 : at + length;
}

bool has_opening_marker(std::string_view line) { return has_marker_no_case(line, OPENING_MARKERS); }

// From `line` forward: the line after the paragraph (after a line with a
// closing marker, before a blank line, or the document's end). On `line`
// itself only the text from `column` on counts.
int scan_end(mapped_data* document, int line, int column = 0) {
  const int lines = document->get_total_lines();
  for (int y = line; y < lines; ++y) {
    const std::string_view text = source_line(document, y);
    const size_t from = y == line ? static_cast<size_t>(column) : 0;
    if (from == 0 && is_blank_line(text)) return y;
    if (closing_marker_end(text, from) >= 0) return y + 1;
  }
  return lines;
}

// From `line` back to line 1: the paragraph's first line.
int scan_start(mapped_data* document, int line) {
  for (int y = line; y >= 1; --y) {
    const std::string_view text = source_line(document, y);
    if (has_opening_marker(text)) return y;
    if (is_blank_line(text)) return y + 1;
  }
  return 0;
}

// ---- Space entities and words of the style buffer's text ----

int space_entity_length(const char* text) {
  for (const char* e : {"&nbsp;", "&#160;", "&#9;"}) {
    const size_t n = std::strlen(e);
    if (std::strncmp(text, e, n) == 0) return static_cast<int>(n);
  }
  return 0;
}
bool is_blank_char(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The first position from `at` that is neither a blank nor a space entity.
int skip_space_entities(const char* text, int at, int end) {
  while (at < end) {
    if (is_blank_char(text[at])) {
      ++at;
      continue;
    }
    const int n = space_entity_length(text + at);
    if (n == 0) break;
    at += n;
  }
  return at;
}
// The end of the word at `at`. Markup the buffer keeps as text (a link's
// start tag) is part of its word: its blanks split nothing.
int styled_word_end(const char* text, int at, int end) {
  while (at < end && !is_blank_char(text[at]) && space_entity_length(text + at) == 0) {
    if (text[at] == '<') {
      while (at < end && text[at] != '>') ++at;
      if (at < end) ++at;
      continue;
    }
    ++at;
  }
  return at;
}

// The length of the pool's current (last) line.
int pool_line_length(xStringPool* pool) {
  const int size = pool->get_pool_size();
  if (size <= 0) return 0;
  const char* text = pool->get_string_pointer(0);
  int at = size;
  while (at > 0 && text[at - 1] != '\n') --at;
  return size - at;
}

uint32_t word_magnitude(uint32_t word) { return word & bt::MAGNITUDE_MASK; }

// The coded texts of a reflow's paragraphs, held until all are coded: a
// room kept per thread between commands (let go beyond 64 MB), or one of
// its own for a reflow inside another's (a script run from a notice).
class coded_room_s {
 public:
  coded_room_s() : holder(size_t{64} << 20) { text().clear(); }
  ~coded_room_s() { text().clear(); }
  coded_room_s(const coded_room_s&) = delete;
  coded_room_s& operator=(const coded_room_s&) = delete;
  std::string& text() { return holder.room(); }

 private:
  thread_kept_room<std::string, coded_room_s> holder;
};

}  // namespace

// ---- The set ----

int block::normalize_html_set(html_set_s* set) {
  if (set == nullptr) return ERROR_PARAMETER;
  if (set->width == bt::NOT_SET) set->width = format->width;
  if (set->space_before == bt::NOT_SET) set->space_before = format->space_before;
  if (set->space_after == bt::NOT_SET) set->space_after = format->space_after;
  if (set->justify == -1) set->justify = format->full_justify;
  if (set->gutter == bt::NOT_SET) set->gutter = format->gutter_space;
  return 0;
}

void block::clear_paragraph_font() {
  paragraph_font = paragraph_font_s{};
  paragraph_font.size = paragraph_font.weight = paragraph_font.style = bt::NOT_SET;
  paragraph_font.line_height = paragraph_font.letter_spacing = paragraph_font.word_spacing = bt::NOT_SET;
}

// ---- Finding paragraphs ----

int block::find_paragragh_end_points(int* start_line, int* end_line) {
  if (start_line == nullptr || end_line == nullptr || document == nullptr) return ERROR_PARAMETER;
  const int caret = *start_line;
  if (caret < 0 || caret >= document->get_total_lines() || is_blank_line(source_line(document, caret))) return ERROR_EOD;
  *start_line = scan_start(document, caret);
  // A paragraph starting on the line after other text ends where its own
  // text from its start says.
  const int column = reflow_start_column(source_line(document, *start_line));
  *end_line = scan_end(document, caret, caret == *start_line ? column : 0);
  return 0;
}

int block::find_paragraghs(int* start_line, int* end_line) {
  if (exchange == nullptr || exchange->selection == nullptr || exchange->select_count < 1) return ERROR_EOD;
  const edx_select_s& range = exchange->selection[0];
  const int lines = document->get_total_lines();
  // 1.
  int from = range.end_line;
  if (range.end_column == 0 && from > 0 && is_blank_line(source_line(document, from - 1))) --from;
  if (from >= lines) from = lines - 1;
  int end = scan_end(document, from < 0 ? 0 : from);
  if (end <= range.start_line) return ERROR_EOD;
  // 2.
  int start = scan_start(document, range.start_line < lines ? range.start_line : lines - 1);
  while (start < end && is_blank_line(source_line(document, start))) ++start;
  // 3. A paragraph may start on the line another one ends on, after its
  // closing marker: it starts at its opening marker there, and is taken when
  // the selection reaches that place.
  paragraph_ranges.clear();
  int y = start;
  int column = start < end ? reflow_start_column(source_line(document, start)) : 0;
  while (y < end) {
    const int first = y;
    const int first_column = column;
    int last = end;
    column = 0;
    int next_column = -1;
    for (; y < end; ++y) {
      const std::string_view text = source_line(document, y);
      const size_t at = y == first ? static_cast<size_t>(first_column) : 0;
      if (at == 0 && is_blank_line(text)) {
        last = y;
        break;
      }
      if (const int closed = closing_marker_end(text, at); closed >= 0) {
        last = y + 1;
        next_column = find_marker_no_case(text, static_cast<size_t>(closed), OPENING_MARKERS);
        if (next_column < 0) ++y;
        break;
      }
    }
    if (y >= end && last == end) last = end;
    paragraph_ranges.push_back({first, first_column, last, 0});
    if (next_column >= 0) {
      const bool reached = y < range.end_line || (y == range.end_line && range.end_column > next_column);
      if (!reached) break;
      column = next_column;
      const int next_end = scan_end(document, y, next_column);
      if (next_end > end) end = next_end;
      continue;
    }
    while (y < end && is_blank_line(source_line(document, y))) ++y;
  }
  *start_line = start;
  *end_line = end;
  return paragraph_ranges.empty() ? ERROR_EOD : 0;
}

// ---- Loading a paragraph ----

int block::load_paragragh_body(int start_line, int end_line, int start_column) {
  loaded_end_x = loaded_end_y = -1;
  // 1.
  if (!style_buffer) style_buffer = std::make_unique<html_style>();
  style_buffer->set_sgml_access_class(&access);
  style_buffer->reset();
  html_style& style = *style_buffer;
  sgml_parse& parse = access.parse;
  const uint32_t& token = access.element.data.element;
  // 2. The style buffer folds the blanks of a text run itself; nothing
  // writes the document while a paragraph is read, so its lines are read
  // where they are stored.
  sgml_parse_text_runs runs(&parse);
  sgml_parse_reads_in_place in_place(&parse);
  parse.set_data_range(start_column, start_line, -1, -1);
  int r = parse.next_item();
  if (r >= 0 && parse.item_type == SPI_TYPE_SPACE) r = parse.next_item();
  if (r < 0) return r;
  // 3.
  if (parse.item_type != SPI_TYPE_TAG && parse.item_type != SPI_TYPE_CHAR)
    return load_paragragh_body_text(start_line, end_line);
  // 4.
  const uint32_t first = token;
  clear_paragraph_font();
  if (parse.item_type == SPI_TYPE_TAG) {
    sgml_element& element = access.element;
    element.normalize_to_css(0);
    element.get_parameter(bt::P_FONT_FAMILY, paragraph_font.family, sizeof paragraph_font.family);
    element.get_parameter(bt::P_COLOR, paragraph_font.color, sizeof paragraph_font.color);
    const struct {
      uint32_t token;
      uint32_t* field;
    } words[] = {{bt::P_FONT_SIZE, &paragraph_font.size},           {bt::P_FONT_WEIGHT, &paragraph_font.weight},
                 {bt::P_FONT_STYLE, &paragraph_font.style},         {bt::P_LINE_HEIGHT, &paragraph_font.line_height},
                 {bt::P_LETTER_SPACING, &paragraph_font.letter_spacing}, {bt::P_WORD_SPACING, &paragraph_font.word_spacing}};
    for (const auto& w : words)
      if (element.get_parameter(w.token, w.field) < 0) *w.field = bt::NOT_SET;
  }
  // 5.
  if (first == bt::TABLE) return load_paragragh_body_hang();
  // 6.
  bool adding = false;
  for (;;) {
    r = parse.next_item();
    if (r == ERROR_EOD) break;
    if (r < 0) return r;
    if (parse.item_start_y >= end_line) break;
    if (parse.item_type == SPI_TYPE_TAG && sgml_code::is_block_element(token) != 0) break;
    if (!adding) {
      if (parse.item_type == SPI_TYPE_SPACE) continue;
      if (parse.item_type == SPI_TYPE_TAG && (token & 0xF0000000u) == 0x40000000u) continue;
      if (parse.item_type == SPI_TYPE_CHAR && space_entity_length(parse.item_buffer ? parse.item_buffer : "") > 0)
        continue;
      adding = true;
    }
    if (const int added = style.add_parsed_element(); added < 0) return added;
  }
  // 7.
  if (parse.item_type != SPI_TYPE_TAG || token != bt::closing(first) || r == ERROR_EOD) return ERROR_SYNTAX;
  loaded_end_x = parse.item_end_x;
  loaded_end_y = parse.item_end_y;
  style.set_buffer_size(style.move_backward_to_text(style.get_buffer_size()));
  return 0;
}

int block::load_paragragh_body_text(int start_line, int end_line) {
  html_style& style = *style_buffer;
  bool first_word = true;
  for (int y = start_line; y < end_line; ++y) {
    const std::string line(source_line(document, y));
    size_t at = 0;
    while (at < line.size()) {
      while (at < line.size() && is_blank_char(line[at])) ++at;
      const size_t from = at;
      while (at < line.size() && !is_blank_char(line[at])) ++at;
      if (at == from) break;
      if (!first_word) style.pending_space = 1;
      first_word = false;
      if (const int added = style.add_word(line.substr(from, at - from).c_str(), 0); added < 0) return added;
    }
  }
  style.set_buffer_size(style.move_backward_to_text(style.get_buffer_size()));
  return 0;
}

int block::load_paragragh_body_hang() {
  constexpr int NOT_THE_FORM = static_cast<int>(0x80000001u);
  html_style& style = *style_buffer;
  sgml_parse& parse = access.parse;
  const uint32_t& token = access.element.data.element;
  auto next_non_space = [&]() {
    int r;
    do r = parse.next_item();
    while (r >= 0 && parse.item_type == SPI_TYPE_SPACE);
    return r;
  };
  // 1.
  if (next_non_space() < 0 || parse.item_type != SPI_TYPE_TAG || token != bt::TR) return NOT_THE_FORM;
  if (next_non_space() < 0 || parse.item_type != SPI_TYPE_TAG || token != bt::TD) return NOT_THE_FORM;
  // 2. The first cell.
  int r;
  for (;;) {
    r = parse.next_item();
    if (r < 0) return NOT_THE_FORM;
    if (parse.item_type == SPI_TYPE_TAG && sgml_code::is_block_element(token) != 0) break;
    if (parse.item_type == SPI_TYPE_SPACE && style.get_buffer_size() == 0) continue;
    if (const int added = style.add_parsed_element(); added < 0) return added;
  }
  style.pending_space = 1;
  if (token != bt::closing(bt::TD)) return NOT_THE_FORM;
  if (next_non_space() < 0 || parse.item_type != SPI_TYPE_TAG || token != bt::TD) return NOT_THE_FORM;
  // 3. Up to the text.
  for (;;) {
    r = parse.next_item();
    if (r == ERROR_EOD) {
      style.set_buffer_size(style.move_backward_to_text(style.get_buffer_size()));
      return 0;
    }
    if (r < 0) return r;
    if (parse.item_type == SPI_TYPE_SPACE) continue;
    if (parse.item_type == SPI_TYPE_CHAR && space_entity_length(parse.item_buffer ? parse.item_buffer : "") > 0)
      continue;
    if (parse.item_type == SPI_TYPE_TAG) {
      if (token == bt::TABLE) return NOT_THE_FORM;
      if (token == bt::closing(bt::TABLE)) {
        loaded_end_x = parse.item_end_x;
        loaded_end_y = parse.item_end_y;
        return 0;
      }
      if (!sgml_code::is_inline_element(token)) continue;
    }
    break;
  }
  // 4. The text, to the table's end.
  for (;;) {
    if (parse.item_type == SPI_TYPE_TAG && token == bt::closing(bt::TABLE)) {
      loaded_end_x = parse.item_end_x;
      loaded_end_y = parse.item_end_y;
      break;
    }
    if (parse.item_type == SPI_TYPE_TAG &&
        (sgml_code::is_block_element(token) != 0 || sgml_code::is_table_element(token) != 0)) {
      style.pending_space = 1;
    } else if (const int added = style.add_parsed_element(); added < 0) {
      return added;
    }
    r = parse.next_item();
    if (r == ERROR_EOD) break;
    if (r < 0) return r;
  }
  style.set_buffer_size(style.move_backward_to_text(style.get_buffer_size()));
  return 0;
}

// ---- Coding ----

int block::get_default_font_size(uint32_t* size) {
  *size = bt::NOT_SET;
  sgml_parse& parse = access.parse;
  const uint32_t& token = access.element.data.element;
  parse.set_data_range(0, 0, -1, -1);
  for (;;) {
    const int r = parse.next_element();
    if (r < 0) return 0;
    if (parse.item_type != SPI_TYPE_TAG) continue;
    if (token == bt::BODY) {
      access.element.normalize_to_css(0);
      if (access.element.get_parameter(bt::P_FONT_SIZE, size) < 0) *size = bt::NOT_SET;
      return 0;
    }
    if (!sgml_code::is_head_element(token) && token != bt::HTML && token != bt::HEAD) return 0;
  }
}

namespace {

// What a reflow's tag is made of besides its place: the paragraph's font
// and the layout.
// Built in a text kept per thread (`key_room`: which of the keys of one
// coding it is), as each paragraph of a command needs one.
const std::string& reflow_tag_key(const void* font, size_t font_size, const html_set_s& set, int key_room = 0,
                                  char suffix = 0) {
  thread_local std::string keys[2];
  std::string& key = keys[key_room];
  key.assign(static_cast<const char*>(font), font_size);
  key.append(reinterpret_cast<const char*>(&set), sizeof set);
  if (suffix) key.push_back(suffix);
  return key;
}

// A tag of the given element with `apply` setting its values, appended; a
// tag made of the same things is coded once per command: `tags` holds what
// was coded, by `site` and `key`.
template <class Apply>
int append_reflow_tag(sgml_access& access, xStringPool* pool, uint32_t token, Apply&& apply,
                      std::vector<std::pair<std::string, std::string>>* tags, char site, const std::string& key) {
  for (const auto& [made_of, text] : *tags)
    if (made_of.size() == key.size() + 1 && made_of[0] == site && made_of.compare(1, std::string::npos, key) == 0)
      return pool->append_string(text.c_str(), static_cast<int>(text.size()));
  access.element.clear_element(token, 0);
  apply(access.element);
  std::vector<char> room;
  const int written = sgml_text::element_to_room(access.element, &room);
  if (written < 0) return written;
  if (tags->size() >= 64) tags->clear();
  tags->emplace_back(std::string(1, site) + key, std::string(room.data()));
  return pool->append_string(room.data());
}

// Closing tags in the document's case, appended to the pool; those coded
// before in the command are taken from `tags`.
int append_closings(sgml_access& access, xStringPool* pool, std::initializer_list<uint32_t> tokens,
                    std::vector<std::pair<std::string, std::string>>* tags, const char* after = "") {
  std::string made_of(1, 'C');
  for (uint32_t token : tokens) made_of.append(reinterpret_cast<const char*>(&token), sizeof token);
  made_of += after;
  for (const auto& [key, text] : *tags)
    if (key == made_of) return pool->append_string(text.c_str(), static_cast<int>(text.size()));
  std::string text;
  for (uint32_t token : tokens)
    if (const int r = bt::append_closing_tag(access, token, &text); r < 0) return r;
  text += after;
  if (tags->size() >= 64) tags->clear();
  tags->emplace_back(made_of, text);
  return pool->append_string(text.c_str());
}

void set_if_given(sgml_element& element, uint32_t token, uint32_t word) {
  if (word != bt::NOT_SET) element.set_parameter(token, word);
}

}  // namespace

int block::code_buffer(xStringPool* pool, const html_set_s* set) {
  const paragraph_font_s& font = paragraph_font;
  auto font_to = [&](sgml_element& e, bool all) {
    if (font.family[0]) e.set_parameter(bt::P_FONT_FAMILY, font.family);
    set_if_given(e, bt::P_FONT_SIZE, font.size);
    set_if_given(e, bt::P_FONT_WEIGHT, font.weight);
    set_if_given(e, bt::P_FONT_STYLE, font.style);
    if (font.color[0]) e.set_parameter(bt::P_COLOR, font.color);
    if (!all) return;
    set_if_given(e, bt::P_LINE_HEIGHT, font.line_height);
    set_if_given(e, bt::P_LETTER_SPACING, font.letter_spacing);
    set_if_given(e, bt::P_WORD_SPACING, font.word_spacing);
  };
  int r = 0;
  // 1. A hanging table.
  if (set->first_indent < set->left_indent) {
    if (paragraph_font.size == bt::NOT_SET) get_default_font_size(&paragraph_font.size);
    const std::string& key = reflow_tag_key(&paragraph_font, sizeof paragraph_font, *set);
    r = append_reflow_tag(access, pool, bt::TABLE, [&](sgml_element& e) {
      font_to(e, true);
      e.set_parameter(bt::A_CELLPADDING, "0");
      e.set_parameter(bt::A_CELLSPACING, "0");
      set_if_given(e, bt::P_MARGIN_TOP, set->space_before);
      set_if_given(e, bt::P_MARGIN_BOTTOM, set->space_after);
      e.set_parameter(bt::P_WIDTH, set->width != bt::NOT_SET ? set->width : REFLOW_FULL_WIDTH);
    }, &coded_tags, 'T', key);
    if (r >= 0)
      r = append_reflow_tag(access, pool, bt::TR, [&](sgml_element& e) {
        e.set_parameter(bt::P_VERTICAL_ALIGN, bt::keyword(1));
        if (set->justify == 1) e.set_parameter(bt::P_TEXT_ALIGN, bt::keyword(4));
      }, &coded_tags, 'R', key);
    if (r >= 0) r = pool->append_string("\n");
    if (r >= 0) r = word_magnitude(set->gutter) != 0 ? code_hang_line_a(pool, set) : code_hang_line_b(pool, set);
    if (r >= 0) r = append_closings(access, pool, {bt::TR, bt::TABLE}, &coded_tags);
  } else {
    // 2. A paragraph.
    r = append_reflow_tag(access, pool, bt::P, [&](sgml_element& e) {
      font_to(e, false);
      set_if_given(e, bt::P_MARGIN_TOP, set->space_before);
      set_if_given(e, bt::P_MARGIN_BOTTOM, set->space_after);
      set_if_given(e, bt::P_MARGIN_LEFT, set->left_indent);
      if (set->first_indent != bt::NOT_SET) {
        uint32_t indent = set->first_indent;
        if (set->left_indent != bt::NOT_SET) {
          const int difference = static_cast<int>(word_magnitude(set->first_indent)) -
                                 static_cast<int>(word_magnitude(set->left_indent));
          indent = (set->first_indent & bt::UNIT_MASK) | (static_cast<uint32_t>(difference) & bt::MAGNITUDE_MASK);
        }
        e.set_parameter(bt::P_TEXT_INDENT, indent);
      }
      if (set->justify == 1) e.set_parameter(bt::P_TEXT_ALIGN, bt::keyword(4));
      set_if_given(e, bt::P_WIDTH, set->width);
    }, &coded_tags, 'P', reflow_tag_key(&paragraph_font, sizeof paragraph_font, *set));
    if (r >= 0) {
      const char* text = style_buffer->get_text_buffer();
      const int end = style_buffer->get_buffer_size();
      const int from = skip_space_entities(text, 0, end);
      hs_coding_s coding{};
      coding.column = pool_line_length(pool);
      r = style_buffer->get_coded_block(pool, nullptr, &coding, 0, from, end);
    }
    if (r >= 0) r = append_closings(access, pool, {bt::P}, &coded_tags);
  }
  // 3.
  if (r >= 0) r = pool->append_string("\n");
  return r < 0 ? r : 0;
}

int block::code_hang_line_a(xStringPool* pool, const html_set_s* set) { return code_cells(pool, set, true); }
int block::code_hang_line_b(xStringPool* pool, const html_set_s* set) { return code_cells(pool, set, false); }

int block::code_cells(xStringPool* pool, const html_set_s* set, bool right_gutter) {
  html_style& style = *style_buffer;
  const char* text = style.get_text_buffer();
  const int end = style.get_buffer_size();
  // The number and where the text cell starts.
  const int first = skip_space_entities(text, 0, end);
  const int first_end = styled_word_end(text, first, end);
  const int next = skip_space_entities(text, first_end, end);
  const bool has_number = first < end && next < end;
  const int number_end = has_number ? first_end : first;
  const int text_start = has_number ? next : first;
  const char* filler = access.get_nbsp() != nullptr ? access.get_nbsp() : "&nbsp;";
  hs_coding_s coding{};
  std::string reopenings;
  int r = 0;
  const std::string& key =
      reflow_tag_key(&paragraph_font, sizeof paragraph_font, *set, 1, right_gutter ? 'a' : 'b');
  auto number_cell = [&](uint32_t width, uint32_t align) {
    r = append_reflow_tag(access, pool, bt::TD, [&](sgml_element& e) {
      e.set_parameter(bt::P_WIDTH, width);
      e.set_parameter(bt::P_TEXT_ALIGN, bt::keyword(align));
    }, &coded_tags, 'N', key);
    if (r < 0) return;
    if (has_number) {
      coding.column = pool_line_length(pool);
      r = style.get_coded_block(pool, nullptr, &coding, 0, first, number_end);
      // A link around the number and the text is closed in the number's
      // cell and opened again in the text's.
      std::string closings;
      bt::split_open_markup(text, first, number_end, &closings, &reopenings);
      if (r >= 0 && !closings.empty()) r = pool->append_string(closings.c_str());
    } else {
      r = pool->append_string(filler);
    }
    if (r >= 0) r = append_closings(access, pool, {bt::TD}, &coded_tags);
  };
  auto empty_cell = [&](uint32_t width) {
    r = append_reflow_tag(access, pool, bt::TD, [&](sgml_element& e) { e.set_parameter(bt::P_WIDTH, width); },
                          &coded_tags, 'E', key);
    if (r >= 0) r = append_closings(access, pool, {bt::TD}, &coded_tags);
  };
  if (right_gutter) {
    const uint32_t width = (set->left_indent & bt::UNIT_MASK) |
                           ((word_magnitude(set->left_indent) - word_magnitude(set->gutter)) & bt::MAGNITUDE_MASK);
    number_cell(width, 2);
    if (r >= 0) empty_cell(set->gutter);
  } else {
    empty_cell(set->first_indent);
    if (r >= 0) {
      const bool same_unit = (set->left_indent & bt::UNIT_MASK) == (set->first_indent & bt::UNIT_MASK);
      const uint32_t width = same_unit ? sgml_element::pv_subtract(set->left_indent, set->first_indent) : 0;
      number_cell(width, 1);
    }
  }
  if (r >= 0)
    r = append_reflow_tag(access, pool, bt::TD, [&](sgml_element& e) {
      if (set->justify == 1) e.set_parameter(bt::P_TEXT_ALIGN, bt::keyword(4));
    }, &coded_tags, 'X', key);
  if (r >= 0 && !reopenings.empty()) r = pool->append_string(reopenings.c_str());
  if (r >= 0) {
    coding.column = pool_line_length(pool);
    r = style.get_coded_block(pool, nullptr, &coding, 0, skip_space_entities(text, text_start, end), end);
  }
  if (r >= 0) r = append_closings(access, pool, {bt::TD}, &coded_tags, "\n");
  return r < 0 ? r : 0;
}

// ---- One paragraph, and the commands ----

edit_area_s block::reflow_region(int start_line, int start_column, int end_line, std::string_view* text) {
  const int lines = document->get_total_lines();
  auto drop_line_end = [text]() {
    if (!text->empty() && text->back() == '\n') text->remove_suffix(1);
  };
  // Text after the closing tag on its line (or lines after it in the range)
  // stays: the new text ends at the tag, and the line goes on as it was.
  if (loaded_end_y >= start_line && loaded_end_y < lines) {
    const std::string_view last = source_line(document, loaded_end_y);
    const size_t past = static_cast<size_t>(loaded_end_x) < last.size() ? static_cast<size_t>(loaded_end_x) : last.size();
    if (loaded_end_y != end_line - 1 || !is_blank_line(last.substr(past))) {
      drop_line_end();
      return {start_column, start_line, static_cast<int>(past), loaded_end_y};
    }
  }
  if (end_line >= lines) {
    // The last paragraph of the document: to the end of its last line.
    drop_line_end();
    return {start_column, start_line, static_cast<int>(source_line(document, lines - 1).size()), lines - 1};
  }
  return {start_column, start_line, 0, end_line};
}

int block::reflow_paragraph(xStringPool* pool, html_set_s* set, int start_line, int end_line) {
  coded_tags.clear();
  const int loaded = load_paragragh_body(start_line, end_line);
  if (bt::severe(loaded)) return loaded;
  if (style_buffer->flags & HS_ATOMS_REFUSED) return ERROR_OVERFLOW;
  if (loaded < 0) {
    mb::ok(format::instance(), bt::MESSAGE_NOT_READABLE);
    return ERROR_SYNTAX;
  }
  pool->reset();
  if (const int coded = code_buffer(pool, set); coded < 0) return coded;
  md_segment_s& segment = exchange->segment;
  segment = md_segment_s{};
  const std::string coded = pool->get_pool_size() > 0 ? pool->get_string_pointer(0) : "";
  std::string_view view = coded;
  segment.region = reflow_region(start_line, 0, end_line, &view);
  std::string text(view);
  segment.text = text.data();
  const int written = exchange->write_segment();
  return written < 0 ? written : 0;
}

int block::find_paragraphs_for_command() {
  paragraph_ranges.clear();
  int start = 0, end = 0;
  if (exchange->select_mode == 1) return find_paragraghs(&start, &end);
  start = exchange->caret_line;
  const int found = find_paragragh_end_points(&start, &end);
  if (found < 0) {
    if (!bt::severe(found)) mb::ok(format::instance(), bt::MESSAGE_NO_REFLOW_BLOCK);
    return found;
  }
  paragraph_ranges.push_back({start, reflow_start_column(source_line(document, start)), end, 0});
  return 0;
}

int block::reflow_ranges(const html_set_s& given, bool linear) {
  // 5.
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  const int lines_before = document->get_total_lines();
  html_set_s set = given;
  normalize_html_set(&set);
  clear_paragraph_font();
  coded_tags.clear();
  // 6. The paragraphs are written through one batch: those with only
  // plain lines between them go to the document as one write.
  xStringPool pool("reflow");
  segment_batch batch(exchange);
  // A paragraph read without all its attributes writes nothing of any: the
  // coded paragraphs are held until every one is read, their texts one
  // after another in a room kept from command to command (one allocation
  // per paragraph, and fresh memory each time, cost more than the copy).
  struct coded_paragraph_s {
    edit_area_s region;
    size_t at, size;
  };
  std::vector<coded_paragraph_s> coded;
  coded.reserve(paragraph_ranges.size());
  coded_room_s room;
  bool refused = false;
  for (int i = static_cast<int>(paragraph_ranges.size()) - 1; i >= 0; --i) {
    const paragraph_range_s& range = paragraph_ranges[static_cast<size_t>(i)];
    const int loaded = load_paragragh_body(range.start_line, range.end_line, range.start_column);
    if ((refused = (style_buffer->flags & HS_ATOMS_REFUSED) != 0)) break;
    if (loaded < 0) {
      if (!bt::severe(loaded)) mb::ok(format::instance(), bt::MESSAGE_NOT_READABLE);
      break;
    }
    pool.reset();
    if (code_buffer(&pool, &set) < 0) break;
    // The coded text as the pool holds it (up to a zero byte, which the
    // coding never writes).
    std::string_view text;
    if (pool.get_pool_size() > 0) {
      const char* coded = pool.get_string_pointer(0);
      text = std::string_view(coded, static_cast<size_t>(pool.get_pool_size()));
      if (const size_t zero = text.find('\0'); zero != std::string_view::npos) text = text.substr(0, zero);
    }
    // The region is read while the document is as the paragraph was loaded:
    // nothing is written before every paragraph is coded.
    const edit_area_s region = reflow_region(range.start_line, range.start_column, range.end_line, &text);
    coded.push_back({region, room.text().size(), text.size()});
    // The room is made once for what the paragraphs coded so far say all
    // of them will take (fresh memory is faulted in page by page, and a
    // room doubled step by step is written twice over).
    std::string& all = room.text();
    if (all.size() + text.size() > all.capacity()) {
      const size_t so_far = all.size() + text.size();
      const size_t expected = so_far / coded.size() * paragraph_ranges.size();
      all.reserve(std::max(so_far, expected + expected / 8) + 4096);
    }
    all.append(text);
  }
  if (refused) coded.clear();
  // The texts, and the blank lines between them, go to the batch's room.
  if (!coded.empty()) batch.reserve(room.text().size() + room.text().size() / 16 + 4096);
  for (const coded_paragraph_s& one : coded)
    if (batch.write(one.region, std::string_view(room.text()).substr(one.at, one.size)) < 0) break;
  batch.flush();
  // 7.
  if (!refused && linear && !paragraph_ranges.empty() && exchange->selection != nullptr) {
    const int moved = document->get_total_lines() - lines_before;
    edx_select_s& range = exchange->selection[0];
    range.start_line = paragraph_ranges.front().start_line;
    range.start_column = 0;
    range.end_line = paragraph_ranges.back().end_line + moved;
    range.end_column = 0;
    exchange->select_count = 1;
  }
  // 8.
  exchange->transaction_close();
  return refused ? ERROR_OVERFLOW : 0;
}

int block::reflow_popup(const win::POINT* point) {
  std::vector<std::string> texts;
  std::vector<popup_item_s> items;
  texts.reserve(HTML_FORMAT_LAYOUTS);
  for (const html_set_s& layout : format::block_format().layouts) {
    if (layout.key == 0) continue;
    char key[16];
    format::layout_key_text(layout.key, key, sizeof key);
    char name[16];
    std::snprintf(name, sizeof name, "%.15s", layout.description);
    texts.push_back(std::string(name[0] ? name : "Untitled") + std::string(20, ' ') + "\t" + key);
    items.push_back({layout.key, nullptr});
  }
  for (size_t i = 0; i < items.size(); ++i) items[i].text = texts[i].c_str();
  const int chosen = track_built_popup(items, point, "block::reflow_popup");
  if (chosen < 0) return chosen;
  return chosen == 0 ? ERROR_CANCEL : chosen | TOOL_POPUP_CHOSEN;
}

int block::reflow_custom(edit_data_exchange* given, int function) {
  // 1.
  if (given != nullptr && given->select_mode >= 2) {
    mb::ok(format::instance(), bt::MESSAGE_REFLOW_SELECT);
    return ERROR_CANCEL;
  }
  // 2.
  setup(given);
  if (exchange == nullptr) return ERROR_CONDITION;
  int id = function & 0xFFFFFF;
  if (id >= 16551 && id <= 16560) id = id - 16551 + 16070;
  if (id >= 16561 && id <= 16570) id = id - 16561 + 16090;
  // 3.
  html_set_s set{};
  if (id == AS_SPECIFIED_ID) {
    set.first_indent = format->specified_first;
    set.left_indent = format->specified_left;
    set.width = format->width;
    set.justify = format->full_justify;
    set.gutter = set.space_before = set.space_after = 0;
  } else {
    const html_set_s* found = nullptr;
    for (const html_set_s& layout : format->layouts)
      if (layout.key == id) {
        found = &layout;
        break;
      }
    if (found == nullptr) {
      mb::ok(format::instance(), bt::MESSAGE_NO_LAYOUT);
      return ERROR_CANCEL;
    }
    set = *found;
  }
  // 4.
  if (const int found = find_paragraphs_for_command(); found < 0) return found;
  return reflow_ranges(set, exchange->select_mode == 1);
}

int block::reflow_roll(edit_data_exchange* given, int mode) {
  // 1.
  if (given != nullptr && given->select_mode >= 2) {
    mb::ok(format::instance(), bt::MESSAGE_REFLOW_SELECT);
    return ERROR_CANCEL;
  }
  setup(given);
  if (exchange == nullptr) return ERROR_CONDITION;
  const bool linear = exchange->select_mode == 1 && exchange->selection != nullptr && exchange->select_count > 0;
  // 2.
  html_set_s set{};
  set.gutter = format->gutter_space;
  set.width = format->width;
  set.space_before = format->space_before;
  set.space_after = format->space_after;
  set.justify = format->full_justify;
  // 3.
  int range[4];
  if (linear) {
    const edx_select_s& s = exchange->selection[0];
    range[0] = s.start_line, range[1] = s.start_column, range[2] = s.end_line, range[3] = s.end_column;
  } else {
    range[0] = range[2] = exchange->caret_line;
    range[1] = range[3] = exchange->caret_column;
  }
  roll_memory_s& memory = roll_memory();
  if (memory.mode == mode && memory.window == exchange->window && std::memcmp(memory.range, range, sizeof range) == 0)
    memory.level = memory.level >= 4 ? 0 : memory.level + 1;
  memory.mode = mode;
  memory.window = exchange->window;
  std::memcpy(memory.range, range, sizeof range);
  // 4.
  const uint32_t s = format->auto_indent & bt::MAGNITUDE_MASK;
  const uint32_t u = format->auto_indent & bt::UNIT_MASK;
  const uint32_t r = static_cast<uint32_t>(memory.level);
  auto steps = [&](uint32_t n) { return u | ((n * s) & bt::MAGNITUDE_MASK); };
  switch (mode) {
    case 0: set.first_indent = steps(r + 1), set.left_indent = steps(r); break;
    case 1: set.first_indent = steps(r), set.left_indent = steps(r); break;
    case 2: set.first_indent = steps(r), set.left_indent = steps(r + 1); break;
    case 3: set.first_indent = steps(r + 1), set.left_indent = u; break;
    default: mb::internal("block::reflow_roll", 1, -1); return ERROR_PARAMETER;
  }
  // 5.
  if (const int found = find_paragraphs_for_command(); found < 0) return found;
  const int result = reflow_ranges(set, linear);
  // 6. The reselected paragraphs roll on with the next command.
  if (linear) {
    const edx_select_s& sel = exchange->selection[0];
    memory.range[0] = sel.start_line, memory.range[1] = 0, memory.range[2] = sel.end_line, memory.range[3] = 0;
    if (sel.end_line < exchange->caret_line) exchange->caret_line = sel.end_line;
  }
  // 7.
  const int lines = document->get_total_lines();
  if (exchange->caret_line >= lines) exchange->caret_line = lines > 0 ? lines - 1 : 0;
  const int length = static_cast<int>(source_line(document, exchange->caret_line).size());
  if (exchange->caret_column > length) exchange->caret_column = length;
  return result;
}
