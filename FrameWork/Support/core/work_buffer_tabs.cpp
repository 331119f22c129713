// The tab tools of the text work buffers: expansion of tabs to tab stops,
// removal of backspaces, and re-tabbing of blank runs that end at a stop.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mem_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/core/work_buffers_detail.h"

using namespace work_buffer_detail;

namespace {

constexpr int BACKSPACE = 0x08;

template <typename C>
int bounded_length(const C* text, int capacity) {
  int n = 0;
  while (n < capacity && text[n]) n++;
  return n;
}

// Length of the text once its tabs are expanded; -1 when it has no tab.
template <typename C>
int64_t expanded_length(const C* text, int length, int width) {
  bool had_tab = false;
  int64_t column = 0, n = 0;
  for (int i = 0; i < length; i++) {
    C c = text[i];
    int64_t cells = c == '\t' ? width - column % width : 1;
    had_tab |= c == '\t';
    n += cells;
    column = (c == '\r' || c == '\n') ? 0 : column + cells;
  }
  return had_tab ? n : -1;
}

template <typename C>
int expand_into(const C* text, const uint32_t* attributes, int length, int width, C fill, C* out,
                uint32_t* out_attributes) {
  C tab_cell = (fill && fill != ' ') ? C('\t') : C(' ');
  C pad = fill ? fill : C(' ');
  int column = 0, n = 0;
  for (int i = 0; i < length; i++) {
    C c = text[i];
    if (out_attributes) out_attributes[n] = attributes[i];
    if (c != '\t') {
      out[n++] = c;
      column = (c == '\r' || c == '\n') ? 0 : column + 1;
      continue;
    }
    int cells = width - column % width;
    out[n++] = tab_cell;
    for (int k = 1; k < cells; k++) {
      if (out_attributes) out_attributes[n] = PLAIN_ATTRIBUTE;
      out[n++] = pad;
    }
    column += cells;
  }
  out[n] = 0;
  if (out_attributes) out_attributes[n] = 0;
  return n;
}

// The shared expansion: a temporary buffer of the same class receives the
// text and, when a tab was expanded, the two exchange their blocks.
template <class buffer, typename C>
int expand_buffer(buffer* self, uint32_t* attributes, int capacity, int width, C fill) {
  auto_mutex hold(&table_lock(LBC));
  if (!self->text) return ERROR_CONDITION;
  if (width <= 0) width = 8;
  int length = bounded_length(self->text, capacity);
  int64_t expanded = expanded_length(self->text, length, width);
  if (expanded < 0) return length;
  if (expanded > TAB_TEXT_LIMIT) return ERROR_OVERFLOW;
  buffer temporary;
  if (!temporary.text) return ERROR_MEMORY;
  int n = expand_into(self->text, attributes, length, width, fill, temporary.text, nullptr);
  std::swap(self->text, temporary.text);
  std::swap(self->slot, temporary.slot);
  return n;
}

template <class buffer, typename C>
int expand_line(buffer* self, int width, C fill) {
  auto_mutex hold(&table_lock(LBC));
  if (!self->text || !self->attributes) return ERROR_CONDITION;
  if (width <= 0) width = 8;
  int length = bounded_length(self->text, TEXT_UNICODE_CHARS - 1);
  int64_t expanded = expanded_length(self->text, length, width);
  if (expanded < 0) return length;
  if (expanded > TAB_TEXT_LIMIT) return ERROR_OVERFLOW;
  buffer temporary;
  if (!temporary.text || !temporary.attributes) return ERROR_MEMORY;
  int n = expand_into(self->text, self->attributes, length, width, fill, temporary.text, temporary.attributes);
  std::swap(self->text, temporary.text);
  std::swap(self->slot, temporary.slot);
  std::swap(self->attributes, temporary.attributes);
  std::swap(self->attribute_slot, temporary.attribute_slot);
  return n;
}

bool is_tab_filler(char c) { return c == ' ' || c == '\t' || c == BACKSPACE || c == '\n' || c == '\f' || c == '\r'; }

// Step 3 of tabify: positions inside single- or double-quoted text.
std::vector<bool> quoted_regions(const char* text, int length) {
  std::vector<bool> quoted(size_t(length), false);
  for (int i = 0; i < length; i++) {
    char quote = text[i];
    if (quote != '\'' && quote != '"') continue;
    quoted[size_t(i)] = true;
    for (i++; i < length && text[i] != quote; i++) {
      quoted[size_t(i)] = true;
      if (text[i] == '\\' && i + 1 < length) quoted[size_t(++i)] = true;
    }
  }
  return quoted;
}

// Step 4 at one tab stop c: blanks before it become backspaces and a tab.
// Returns the position the walk goes on from.
int tab_run_before(char* text, int c, int width) {
  int replaced = 0;
  for (int k = c - 1; k >= 0 && replaced < width - 1 && is_tab_filler(text[k]); k--, replaced++) text[k] = BACKSPACE;
  if (replaced == 0) return c - 1;
  int before = c - 1 - replaced;
  if (before >= 0 && is_tab_filler(text[before]))
    text[before] = '\t';
  else
    text[before + 1] = '\t';
  return before;
}

}  // namespace

int text_buffer::expand_tabs(int width, char fill) { return expand_buffer(this, nullptr, TEXT_BUFFER_SIZE - 1, width, fill); }

int text_unicode::expand_tabs(int width, wchar16 fill) {
  return expand_buffer(this, nullptr, TEXT_UNICODE_CHARS - 1, width, fill);
}

int line_buffer::expand_tabs(int width, char fill) { return expand_line(this, width, fill); }

int line_unicode::expand_tabs(int width, wchar16 fill) { return expand_line(this, width, fill); }

int text_buffer::collapse_tabs() {
  auto_mutex hold(&table_lock(LBC));
  if (!text) return ERROR_CONDITION;
  int length = bounded_length(text, TEXT_BUFFER_SIZE - 1);
  if (length > TAB_TEXT_LIMIT) return ERROR_OVERFLOW;
  int n = 0;
  for (int i = 0; i < length; i++)
    if (text[i] != BACKSPACE) text[n++] = text[i];
  text[n] = 0;
  return n;
}

int text_buffer::tabify(int column_limit, int width, uint32_t flags) {
  if (width < 2 || width > 64) width = 8;
  // Step 1: every character takes one column.
  int length = expand_tabs(width, BACKSPACE);
  if (length < 0) return length;
  // Step 2: the end column.
  int d = (column_limit > 0 && column_limit > width && column_limit < length) ? column_limit : length;
  while (d > 0 && text[d] == BACKSPACE) d--;
  std::vector<bool> quoted;
  if (flags & 0x2) quoted = quoted_regions(text, length);
  // Step 4: down from d, tab stop by tab stop.
  for (int c = d; c >= width;) {
    if (c % width != 0 || !is_tab_filler(text[c - 1]) || !is_tab_filler(text[c - 2]) ||
        (!quoted.empty() && quoted[size_t(c - 1)])) {
      c--;
      continue;
    }
    c = tab_run_before(text, c, width);
  }
  collapse_tabs();
  return 0;
}

namespace {

template <typename C>
int dump_any_line(const C* text, const uint32_t* attributes, int line_number) {
  if (!text || !attributes) return 0;
  int positions = bounded_length(text, 999) + 1;
  std::string characters;
  for (int i = 0; i < positions; i++) {
    unsigned c = static_cast<unsigned>(text[i]);
    characters += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : (c ? '?' : ' ');
    characters += "  ";
  }
  support::adm_printf("\t%4d :%s", line_number, characters.c_str());
  for (int shift = 24; shift >= 0; shift -= 8) {
    std::string bytes;
    char cell[8];
    for (int i = 0; i < positions; i++) {
      snprintf(cell, sizeof(cell), "%02X ", (attributes[i] >> shift) & 0xFF);
      bytes += cell;
    }
    support::adm_printf("\t     :%s", bytes.c_str());
  }
  return 0;
}

}  // namespace

int line_buffer::dump_line(int line_number) { return dump_any_line(text, attributes, line_number); }

int line_unicode::dump_line(int line_number) { return dump_any_line(text, attributes, line_number); }
