// Reading mapped cells: a cell's content as the document holds it, as plain
// text with a summary of what it holds, as HTML under the cell write flags,
// and its content class, pushed onto its row and column.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/SGML/structure/html_table_map_text.h"
#include "FrameWork/SGML/structure/structure_detail.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/dictionary.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/unicode_tables.h"
#include "FrameWork/Support/strings/xstring_classify.h"

using namespace tmap;

namespace {

// The walk stops only at the closing nullptr, so a list passed here must end in one. The whole
// word has to match, letter case aside.
bool in_list(const char* word, const char* const* list) {
  for (; *list; ++list)
    if (equal_no_case(word, *list)) return true;
  return false;
}

// A cell's word is tried against these as written and again with its punctuation scrubbed, so
// "ended," is found through "ended".
constexpr const char* period_words[] = {"month", "months", "period", "ended", "ending", "three", "six.",
                                        "nine",  "as",     "of",     nullptr};
constexpr const char* share_words[] = {"average", "weight", "weighted", "price", "exercise", "shares.", nullptr};
// The header list as the tables of filings spell it.
constexpr const char* header_words[] = {"unauditied", "audited", "thousands", "millions", "shares.", "page", nullptr};

// A token outside the cases gives 0, so the caller can or the answer into its flags without
// testing it first.
uint32_t style_bit_of(uint32_t token) {
  switch (token) {
    case HT_B: return MAP_GCCT_STYLE_B;
    case HT_I: return MAP_GCCT_STYLE_I;
    case HT_U: return MAP_GCCT_STYLE_U;
    case HT_S:
    case HT_STRIKE: return MAP_GCCT_STYLE_S;
    case HT_SUP: return MAP_GCCT_STYLE_SUP;
    case HT_SUB: return MAP_GCCT_STYLE_SUB;
    case HT_FONT: return MAP_GCCT_STYLE_FONT;
    case HT_EM:
    case HT_STRONG: return MAP_GCCT_STYLE_OTHER;
    default: return 0;
  }
}

// Compares the spelling of the entity, not the character it decodes to. Case is ignored, so
// "&#X2026;" matches as well.
bool is_ellipsis_entity(const char* text) {
  static const char* const forms[] = {"&hellip;", "&#8230;", "&#133;", "&#x2026;", "&#x97;", nullptr};
  for (const char* const* f = forms; *f; ++f)
    if (equal_no_case(text, *f)) return true;
  return false;
}

}  // namespace

// ---- Index checks ----

int html_table_map::check_cell_index(int index) {
  // Has to pass before a caller's index is used on entries[]. A cell whose content range was not
  // filled in (a negative coordinate) is refused as a range error, an entry that is not a cell as
  // a context error.
  const map_entry_s* e = entry(index);
  if (!e || e->data_sx < 0 || e->data_sy < 0 || e->data_ex < 0 || e->data_ey < 0) return ERROR_RANGE | 1;
  if ((e->flags & ME_TYPE_MASK) != ME_TYPE_CELL) return ERROR_CONTEXT | 1;
  return 0;
}

// Scans from the first entry and returns the first TD or TH that sits at exactly this row and
// column. The answer is an entry index, or the negative ERROR_SOFT, which the row and column
// overloads pass straight back.
int html_table_map::find_cell_entry(int row, int column) {
  for (int i = 0; i < entry_count(); ++i) {
    const map_entry_s& e = entries[static_cast<size_t>(i)];
    if ((e.token == HT_TD || e.token == HT_TH) && e.y == row && e.x == column) return i;
  }
  return ERROR_SOFT;
}

// ---- As the document holds it ----

int html_table_map::get_cell_content_as_html(int row, int column, char* out, int size) {
  const int index = find_cell_entry(row, column);
  if (index < 0) return index;
  return get_cell_content_as_html(index, out, size);
}

int html_table_map::get_cell_content_as_html(int index, char* out, int size) {
  // Emptied before the checks, so a caller that ignores the error code still finds a terminated,
  // empty string.
  if (out && size > 0) out[0] = 0;
  if (const int rc = check_cell_index(index); rc < 0) return rc;
  const map_entry_s& e = entries[static_cast<size_t>(index)];
  // The range is set on the map's one shared parser. A call made while another read is stepping
  // through its items would move that read as well.
  if (const int rc = access.parse.set_data_range(e.data_sx, e.data_sy, e.data_ex, e.data_ey); rc < 0) return rc;
  return access.parse.get_section_html(out, size);
}

// ---- The content callback ----

int html_table_map::set_content_callback(table_content_callback callback, void* caller) {
  // A null callback turns the hook off, since get_cell_content tests the pointer before calling.
  // The caller value is kept in the control block, which is rebuilt before each callback.
  content_callback = callback;
  callback_control.caller = caller;
  return 0;
}

int html_table_map::callback_control_initialize() {
  // Saved first because the reset on the next line wipes the whole block, and this is the one
  // field that belongs to the user of the map.
  void* caller = callback_control.caller;
  callback_control = table_callback_control_s{};
  callback_control.map = this;
  callback_control.parse = &access.parse;
  callback_control.item_buffer = access.get_item_buffer();
  // The array pointers are taken anew on each call, since growth of the arrays may have moved
  // their storage since the last one.
  callback_control.entries = entries.empty() ? nullptr : entries.data();
  callback_control.columns = columns.empty() ? nullptr : columns.data();
  // Index and coordinates stand at -1, meaning no cell, until get_cell_content fills them in for
  // the cell it is about to write.
  callback_control.index = -1;
  callback_control.tag_sx = callback_control.tag_sy = callback_control.tag_ex = callback_control.tag_ey = -1;
  callback_control.data_sx = callback_control.data_sy = callback_control.data_ex = callback_control.data_ey = -1;
  callback_control.caller = caller;
  return 0;
}

// ---- Plain text ----

int html_table_map::get_cell_content_as_text(int row, int column, char* out, int size, uint32_t* flags) {
  if (out && size > 0) out[0] = 0;
  const int index = find_cell_entry(row, column);
  if (index < 0) return index;
  return get_cell_content_as_text(index, out, size, flags);
}

int html_table_map::get_cell_content_as_text(int index, char* out, int size, uint32_t* flags, uint32_t options) {
  if (out && size > 0) out[0] = 0;
  if (const int rc = check_cell_index(index); rc < 0) return rc;
  const map_entry_s& e = entries[static_cast<size_t>(index)];
  return get_cell_content_as_text(e.data_sx, e.data_sy, e.data_ex, e.data_ey, out, size, flags, options);
}

// Works on the element the parser has just read and only adds bits, so one flags word gathers the
// styles of the whole cell. It says that a style occurs somewhere, not that it covers all the
// text.
int html_table_map::get_cell_content_as_text_add_style(uint32_t* flags) {
  sgml_element& element = access.element;
  const uint32_t token = element.data.element;
  *flags |= style_bit_of(token);
  if (token == HT_APPLET || token == HT_IMG || token == HT_OBJECT) *flags |= MAP_GCCT_OBJECTS;
  char color[128] = {};
  if (element.get_parameter(HP_COLOR, color, sizeof color) >= 0 && color[0]) {
    uint32_t rgb = 0;
    // The mask drops the top byte, so only the colour itself counts: FFFFFF sets the flag, FFFFFE
    // does not.
    if (sgml_element::string_to_rgb(color, &rgb, 0) >= 0 && (rgb & 0xFFFFFFu) == 0xFFFFFFu)
      *flags |= MAP_GCCT_WHITE_TEXT;
  }
  return 0;
}

// Needs room for at least 8 bytes: "[image]" and its terminator. An empty answer means the tag
// leaves no trace in the text. Of the block answers only 1 makes a line end; the 2 that
// get_cell_content also tests for does not.
int html_table_map::get_cell_content_as_text_process_tag(char* out) {
  const uint32_t token = access.element.data.element;
  out[0] = 0;
  if (token == HT_IMG)
    std::strcpy(out, "[image]");
  else if (token == HT_BR || sgml_code::is_block_element(token) == 1)
    std::strcpy(out, "\r");
  return 0;
}

// A size of zero or less is read as 0xFFFFF, so the caller must then own a buffer that large. The
// buffer is written at once and may not be null.
cell_text_reader::cell_text_reader(html_table_map& map, char* out, int size, uint32_t options)
    : map_(map), out_(out), limit_(size > 0 ? size : 0xFFFFF), options_(options) {
  out_[0] = 0;
}

// Writes a piece whole or not at all, with the pending space in front of it. With a limit of 6 and
// "ab" held, a pending space and "cd" just fit as "ab cd" plus the terminator; "cde" overflows and
// leaves "ab ". No space is put at the start of the text or after a line end.
int cell_text_reader::append(const char* text, int length) {
  if (length <= 0) return 0;
  if (pending_ && written_ && out_[used_ - 1] != '\r') {
    if (used_ + 2 > limit_) return ERROR_OVERFLOW;
    out_[used_++] = ' ';
  }
  pending_ = false;
  if (used_ + length + 1 > limit_) {
    out_[used_] = 0;
    return ERROR_OVERFLOW;
  }
  std::memcpy(out_ + used_, text, static_cast<size_t>(length));
  used_ += length;
  out_[used_] = 0;
  written_ = true;
  return 0;
}

// Does nothing once an append has failed, so the first error is the one finish reports. White
// space is only noted as pending, which folds a run of it into one space and drops it at the end
// of the cell.
void cell_text_reader::take(const char* item) {
  if (error_) return;
  sgml_access& access = *map_.get_access();
  int step = 0;
  switch (access.parse.item_type) {
    case SPI_TYPE_SPACE: pending_ = true; break;
    case SPI_TYPE_CHAR: {
      uint32_t code = 0;
      int length = 0;
      char byte = 0;
      const bool decoded = character_entities::entity_to_dchar(item, &code, 0, &length) >= 0;
      // These characters stay spelled as entities: "&lt;" is copied as "&lt;" and sets
      // MAP_GCCT_CHAR_ENTITIES, while "&amp;" becomes a plain "&" unless the option keeps it. An
      // entity that can't be decoded, or has no single ANSI byte, is copied as written too.
      const bool kept = code == '<' || code == '>' || (code == '&' && (options_ & MAP_GCCT_OPT_KEEP_AMPERSAND)) ||
                        (code >= 0x80 && (options_ & MAP_GCCT_OPT_KEEP_NON_ASCII));
      const bool single = decoded && code <= 0xFFFF && !kept &&
                          unicode::unicode_char_to_ansi(static_cast<char16_t>(code), &byte) >= 0;
      if (single) {
        step = append(&byte, 1);
      } else {
        found_ |= MAP_GCCT_CHAR_ENTITIES;
        step = append(item, static_cast<int>(std::strlen(item)));
      }
      // A non-breaking space (160) is written but not counted as a word, so a cell padded with
      // them still counts as having no words.
      if (!decoded || code != 160) ++words_;
      break;
    }
    case SPI_TYPE_TEXT:
      step = append(item, static_cast<int>(std::strlen(item)));
      ++words_;
      break;
    default: {
      const uint32_t token = access.element.data.element;
      // Lets through only the two token classes that are element tags; other markup adds neither
      // text nor style.
      if ((token & 0xF0000000u) != 0x10000000u && (token & 0xF0000000u) != 0x20000000u) break;
      access.element.normalize_to_css(0);
      map_.get_cell_content_as_text_add_style(&found_);
      char piece[16];
      map_.get_cell_content_as_text_process_tag(piece);
      if (piece[0] == '\r') {
        // The line end replaces the space before it, and append adds none after it, so "a <br> b"
        // reads "a\rb". Before the first text nothing is written, which keeps the cell from
        // starting with empty lines.
        pending_ = false;
        if (written_) step = append(piece, 1);
      } else if (piece[0]) {
        step = append(piece, static_cast<int>(std::strlen(piece)));
      }
    }
  }
  if (step < 0) error_ = step;
}

int cell_text_reader::finish(int rc, uint32_t* flags) const {
  // The word count shares the flags word with the style bits and is capped at 15 to stay within
  // the low four bits. It is or-ed in, so flags should start at 0: a count of 3 over an old 4
  // would read as 7.
  const uint32_t summary = found_ | static_cast<uint32_t>(words_ > 15 ? 15 : words_);
  // An overflow still reports its summary, because the text up to that point is in the buffer. A
  // severe parser error leaves the flags untouched.
  if (error_) {
    if (flags) *flags |= summary;
    return error_;
  }
  if (IsSevere(rc)) return rc;
  if (flags) *flags |= summary;
  return used_;
}

int html_table_map::get_cell_content_as_text(int sx, int sy, int ex, int ey, char* out, int size, uint32_t* flags,
                                             uint32_t options) {
  if (!document) {
    mb::internal("html_table_map::get_cell_content_as_text", 1, -1);
    return ERROR_CONDITION;
  }
  if (!out) return ERROR_PARAMETER;
  out[0] = 0;
  sgml_parse& parse = access.parse;
  if (const int rc = parse.set_data_range(sx, sy, ex, ey); rc < 0) return rc;
  char* item = access.get_item_buffer();
  cell_text_reader reader(*this, out, size, options);
  int rc = 0;
  // The end of the range is a nonzero answer too. The loop does not tell it from a failure; finish
  // does, through IsSevere.
  while ((rc = parse.next_item(item, access.get_item_buffer_size())) == 0) {
    reader.take(item);
    if (reader.failed()) break;  // the text ends at its first overflow
  }
  return reader.finish(rc, flags);
}

// ---- HTML under the cell write flags ----

int html_table_map::restore_ansi_cell_string(const char* text, char* out, int size) {
  if (!text || !out) return ERROR_PARAMETER;
  // Two bytes are held back, so the terminator always has a place: with a size of 10 at most 8
  // bytes of text are written, and the terminator goes to out[8] at the latest.
  const int limit = (size > 0 ? size : 0xFFFFF) - 2;
  int used = 0;
  out[0] = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    char piece[character_entities::CE_MAX_ENTITY_SIZE + 1];
    int length = 1;
    if (*p >= 0x80) {
      char16_t unit = 0;
      unicode::ansi_char_to_unicode(static_cast<char>(*p), &unit);
      length = character_entities::value_to_entity(unit, piece, 0);
    } else {
      // ASCII bytes go through unchanged, "&" and "<" included, so entities and tags already in
      // the text survive.
      piece[0] = static_cast<char>(*p);
    }
    if (used + length > limit) {
      out[used] = 0;
      return ERROR_OVERFLOW;
    }
    std::memcpy(out + used, piece, static_cast<size_t>(length));
    used += length;
  }
  out[used] = 0;
  return used;
}

namespace {

// Text bytes of 0x80 and above as character entities: each byte a
// Windows-1252 character, or UTF-8 sequences with `utf8`.
std::string text_to_entities(sgml_element& element, const char* text, bool utf8, bool no_leaders) {
  std::string out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    if (*p < 0x80) {
      out += static_cast<char>(*p++);
      continue;
    }
    uint32_t code = 0;
    if (utf8) {
      int extra = (*p & 0xE0) == 0xC0 ? 1 : (*p & 0xF0) == 0xE0 ? 2 : (*p & 0xF8) == 0xF0 ? 3 : -1;
      bool valid = extra > 0;
      // A terminator is not a continuation byte, so a sequence cut off at the end of the string
      // fails here before anything beyond it is read.
      for (int i = 1; valid && i <= extra; ++i) valid = (p[i] & 0xC0) == 0x80;
      if (!valid) {
        char bad[16];
        // Only the one bad byte is written, as a number, and decoding resumes at the next byte, so
        // damage in one place does not swallow the text after it.
        std::snprintf(bad, sizeof bad, "&#%d;", *p);
        out += bad;
        ++p;
        continue;
      }
      // The shift leaves just the payload bits of the lead byte. E2 80 94 has extra = 2, so the
      // mask is 0F: 2, then 0x80, then 0x2014.
      code = *p & (0x3F >> extra);
      for (int i = 1; i <= extra; ++i) code = (code << 6) | (p[i] & 0x3F);
      p += extra + 1;
      // The library's substitutions (hyphens, symbol-font characters).
      for (const unicode::tables::code_pair* s = unicode::tables::substitutions; s->from; ++s)
        if (s->from == code) {
          code = s->to;
          break;
        }
      // A substitution can turn the character into plain ASCII, which needs no entity.
      if (code < 0x80) {
        out += static_cast<char>(code);
        continue;
      }
    } else {
      char16_t unit = 0;
      unicode::ansi_char_to_unicode(static_cast<char>(*p++), &unit);
      code = unit;
    }
    // The soft hyphen is only a hint for line breaking and is dropped.
    if (code == 173) continue;
    if (no_leaders && (code == 8230 || code == 133)) {
      out += "...";
      continue;
    }
    char entity[character_entities::CE_MAX_ENTITY_SIZE + 1] = {};
    // The numeric form is the fallback for a code that got no entity, so the character is not
    // lost.
    if (element.value_to_char_entity(code, entity) < 0 && !entity[0]) std::snprintf(entity, sizeof entity, "&#%u;", code);
    out += entity;
  }
  return out;
}

// The display value must be a keyword before its low 16 bits are compared; otherwise a value of
// another class with the same low bits would pass for "none".
bool has_display_none(sgml_element& element) {
  uint32_t word = PV_DEFAULT;
  return sgml_element::get_parameter(&element.data, HP_DISPLAY, &word) == 0 && (word & PV_CLASS_MASK) == PT_KEYWORD &&
         ((word & 0xFFFF) == KW_DISPLAY_NONE || (word & 0xFFFF) == KW_NONE);
}

}  // namespace

// Builds the HTML in a local string and appends it to the pool in one go at the end, so a parser
// failure halfway leaves no partial cell there. The return value counts the bytes of text and
// entities alone, without tags, joining spaces or padding: 0 means that no text was written.
int html_table_map::get_cell_content(int index, xStringPool* pool, int flags) {
  if (!pool) return ERROR_PARAMETER;
  if (const int rc = check_cell_index(index); rc < 0) return rc;
  const map_entry_s& e = entries[static_cast<size_t>(index)];
  if (e.flags & ME_AS_EMPTY) return 0;
  const uint32_t f = static_cast<uint32_t>(flags);
  if (content_callback) {
    callback_control_initialize();
    table_callback_control_s& c = callback_control;
    c.index = index;
    c.tag_sx = e.tag_sx;
    c.tag_sy = e.tag_sy;
    c.tag_ex = e.tag_ex;
    c.tag_ey = e.tag_ey;
    c.data_sx = e.data_sx;
    c.data_sy = e.data_sy;
    c.data_ex = e.data_ex;
    c.data_ey = e.data_ey;
    c.entry = &entries[static_cast<size_t>(index)];
    c.flags = f;
    const int answer = content_callback(&c, pool);
    // A negative answer or 1 ends the cell here and becomes the return value. Any other answer
    // lets the normal writing follow, after whatever the callback put into the pool.
    if (answer < 0 || answer == 1) return answer;
  }
  sgml_parse& parse = access.parse;
  sgml_element& element = access.element;
  // Set after the callback, which is handed the same parser and may have moved it.
  if (const int rc = parse.set_data_range(e.data_sx, e.data_sy, e.data_ex, e.data_ey); rc < 0) return rc;
  char* item = access.get_item_buffer();
  const int item_size = access.get_item_buffer_size();
  const char* nbsp = access.get_nbsp();
  std::string out;
  int result = 0;
  bool pending = false, word_written = false;
  size_t last_text_start = std::string::npos;
  auto put_text = [&](const std::string& text, bool is_nbsp) {
    // A leading non-breaking space is dropped until a real word has been written; tags in between
    // do not count as a word.
    if ((f & MAP_WRITE_CELL_NO_LEADING_NBSP) && is_nbsp && !word_written) return;
    // Taken before the joining space, so that trimming leaders later can remove that space along
    // with the dots.
    last_text_start = out.size();
    if (pending && !out.empty()) out += ' ';
    pending = false;
    out += text;
    result += static_cast<int>(text.size());
    if (!is_nbsp) word_written = true;
  };
  int rc = 0;
  while ((rc = parse.next_item(item, item_size)) == 0) {
    if (parse.item_type == SPI_TYPE_SPACE) {
      pending = true;
      continue;
    }
    if (parse.item_type == SPI_TYPE_CHAR) {
      uint32_t code = 0;
      int length = 0;
      const bool is_nbsp = character_entities::entity_to_dchar(item, &code, 0, &length) >= 0 && code == 160;
      if ((f & MAP_WRITE_CELL_NO_LEADERS) && is_ellipsis_entity(item))
        put_text("...", false);
      else
        put_text(item, is_nbsp);
      continue;
    }
    if (parse.item_type == SPI_TYPE_TEXT) {
      put_text(text_to_entities(element, item, f & MAP_WRITE_PROCESS_UTF, f & MAP_WRITE_CELL_NO_LEADERS),
               std::strcmp(item, "\xA0") == 0);
      continue;
    }
    const uint32_t token = element.data.element;
    const uint32_t kind = token & 0xF0000000u;
    if (kind != 0x10000000u && kind != 0x20000000u) continue;  // comments and other markup
    if (parse.item_result & SPI_RC_ELEMENT_ERROR) continue;
    if (token == closing(HT_BR) || token == closing(HT_HR) || token == closing(HT_IMG)) continue;
    const int block = sgml_code::is_block_element(token);
    if (is_table_structure(token) && (f & MAP_WRITE_CELL_NO_TABLES)) continue;
    if (block && (f & MAP_WRITE_CELL_NO_BLOCKS)) continue;
    if (sgml_code::is_inline_element(token) && (f & MAP_WRITE_CELL_NO_STYLE)) continue;
    element.normalize_errors();
    element.normalize_to_css(0);
    if (kind == 0x10000000u && has_display_none(element) && !(f & MAP_WRITE_CELL_DISPLAY_NONE)) {
      // Skip the element with its content.
      int level = 1;
      // Counts nested elements of the same kind, so a hidden span that contains another span ends
      // at its own closing tag and not at the inner one. The end of the cell also stops the skip.
      while (level > 0 && parse.next_item(item, item_size) == 0)
        if (parse.item_type == SPI_TYPE_TAG) {
          if (element.data.element == token) ++level;
          else if (element.data.element == closing(token)) --level;
        }
      continue;
    }
    // Must come before element_to_string, since it edits the parsed element from which the tag is
    // written.
    if (f & MAP_WRITE_CELL_NO_PAGE_BREAKS)
      for (uint32_t p : {HP_BREAK_BEFORE, HP_BREAK_INSIDE, HP_BREAK_AFTER, HP_PAGE_BREAK_BEFORE,
                         HP_PAGE_BREAK_INSIDE, HP_PAGE_BREAK_AFTER})
        sgml_data::delete_parameter(&element.data, p, 0);
    char tag[4096];
    if (element.element_to_string(tag, sizeof tag) < 0) continue;
    // White space before a block tag is dropped, while before an inline tag it is written ahead of
    // the tag, so "a <b>c" keeps its space.
    if (block) pending = false;
    else if (pending && !out.empty()) out += ' ';
    pending = false;
    out += tag;
    if (block == 2) out += "\r\r";
  }
  if (IsSevere(rc)) return rc;
  // Trims dots and spaces off the end, but no further back than the last piece of text. For
  // "Total" followed by "....." that piece starts at offset 5 with its space, and "Total" remains.
  if ((f & MAP_WRITE_CELL_NO_LEADERS) && last_text_start != std::string::npos) {
    size_t end = out.size();
    while (end > last_text_start && (out[end - 1] == '.' || out[end - 1] == ' ')) --end;
    if (end < out.size()) {
      size_t word_start = end;
      while (word_start > last_text_start && out[word_start - 1] != ' ') --word_start;
      // The last dot may belong to an abbreviation. With "Inc....." the trim stops after "Inc",
      // and if the dictionary holds "Inc." one dot is put back. The word has to be shorter than 16
      // characters and touch the dot.
      const std::string word = out.substr(word_start, end - word_start) + ".";
      if (end - word_start > 0 && end - word_start < 16 && out[end] == '.' &&
          dictionary::is_string_in_abbr(word.c_str(), nullptr) > 0)
        ++end;
      out.resize(end);
    }
  }
  // Runs after the trim, so "12..." without leaders ends in a digit and is padded. Output that
  // ends in a tag is not.
  if ((f & MAP_WRITE_CELL_RIGHT_PAD_NUMBER) && !out.empty() && out.back() >= '0' && out.back() <= '9') out += nbsp;
  if (const int a = pool->append_string(out.c_str(), static_cast<int>(out.size())); a < 0) return a;
  return result;
}

// ---- Content classification ----

int html_table_map::get_cell_content_scrub_word(char* word) {
  // Scrubs in place: the write position never passes the read position, so no unread character is
  // overwritten. At most 63 letters and digits are kept, and "(audited)" becomes "audited".
  int kept = 0;
  for (const char* p = word; *p && kept < 63; ++p)
    if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9')) word[kept++] = *p;
  word[kept] = 0;
  return kept;
}

// Catches a currency symbol joined to a nil mark or ruler, such as "$-", when the word as a whole
// is not classified. The first byte alone is tried as the symbol and the rest as the mark.
int html_table_map::is_currency_nill_exception(const char* word) {
  if (!word || !word[0]) return 0;
  const uint32_t first = xString::get_item_type(std::string(word, 1).c_str());
  const uint32_t rest = xString::get_item_type(word + 1);
  const uint32_t whole = xString::get_item_type(word);
  if ((whole & WT_TYPE_ITEM_MASK) == WT_TYPE_NIL && (whole & WT_NUMBER_CURRENCY)) return 1;
  return (first & WT_TYPE_ITEM_MASK) == WT_TYPE_CURRENCY_LEADER && ((rest & WT_TYPE_ITEM_MASK) == WT_TYPE_NIL ||
                                                                    (rest & WT_TYPE_ITEM_MASK) == WT_TYPE_RULER)
             ? 1
             : 0;
}

// Tallies the words by kind, then picks one type in a fixed order of tests. The old type in
// cf_flags is replaced, but hints are only added, so those of an earlier call remain.
int html_table_map::get_cell_content_type(const char* text, uint32_t* cf_flags) {
  if (!text || !cf_flags) return ERROR_PARAMETER;
  int words = 0, word_items = 0, period_count = 0, numbers = 0, nil_length = 0, currency = 0, nbsps = 0;
  uint32_t hints = 0;
  const char* p = text;
  while (*p) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    if (!*p) break;
    char word[257];
    int n = 0;
    while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
      // A word over 256 bytes is cut for classification but still consumed whole, so its tail is
      // not counted as a second word.
      if (n < 256) word[n++] = *p;
      ++p;
    }
    word[n] = 0;
    ++words;
    const uint32_t type = xString::get_item_type(word);
    const uint32_t kind = type & WT_TYPE_ITEM_MASK;
    const uint32_t sub = (type >> 20) & 7;
    if (kind == 0) {
      if (is_currency_nill_exception(word)) {
        ++currency;
        // Leaves out the symbol itself: "$-" adds 1 to the nil length.
        nil_length += n - 1;
      } else {
        ++nbsps;
      }
    } else if (kind == WT_TYPE_NIL && (type & WT_NUMBER_CURRENCY)) {
      // A currency symbol led nil mark ("$-").
      ++currency;
      nil_length += n - 1;
    } else if (kind == WT_TYPE_NIL) {
      nil_length += n;
    } else if (kind == 0x10000) {
      const uint32_t lexicon = (type >> 28) & 7;
      char scrubbed[257];
      std::strcpy(scrubbed, word);
      get_cell_content_scrub_word(scrubbed);
      // Share words count as period words too, so captions such as "weighted average" lean towards
      // a header. The header list is tried only when none of these match.
      if (lexicon == 1 || lexicon == 2 || in_list(word, period_words) || in_list(scrubbed, period_words) ||
          in_list(word, share_words) || in_list(scrubbed, share_words))
        ++period_count;
      else if (in_list(word, header_words) || in_list(scrubbed, header_words))
        hints |= ME_CF_HINT_HEADER;
      ++word_items;
    } else if (kind == 0x20000) {
      ++numbers;
      if (sub == 2) hints |= ME_CF_HINT_DATE;
      if (sub == 1) hints |= ME_CF_HINT_YEAR;
    } else if (kind == 0x30000) {
      if (sub == 1 || sub == 2) ++period_count;
      if (sub == 1) hints |= ME_CF_HINT_YEAR;
      ++word_items;
    } else if (kind == 0x50000) {
      nil_length += n;
    } else if (kind == 0x60000) {
      ++currency;
    }
  }
  uint32_t type = ME_CF_TYPE_UNKNOWN;
  // Holds for a text without words as well, where both counts are 0.
  if (words == nbsps) {
    type = ME_CF_TYPE_EMPTY;
  } else if (words == 1 && currency == 1 && nil_length == 0) {
    // A currency symbol alone keeps the unknown type and is marked only by the hint.
    hints |= ME_CF_HINT_CURRENCY;
  } else if (word_items > 0) {
    if (period_count > 0) hints |= ME_CF_HINT_DATE;
    // Half is enough for a header: one period word in two gives 2 < 2, false, so a header; one in
    // three gives 2 < 3, so text.
    type = period_count * 2 < word_items ? ME_CF_TYPE_TEXT : ME_CF_TYPE_HEADER;
  } else if (numbers == 1) {
    type = ME_CF_TYPE_FINANCIAL;
  } else if (nil_length >= 1 && nil_length <= 3 && (words == 1 || (words == 2 && currency == 1))) {
    // The mark may be up to three characters long, alone or beside a currency symbol: "$ ---" has
    // two words, one currency and a nil length of 3.
    type = ME_CF_TYPE_NIL;
  }
  *cf_flags = (*cf_flags & ~ME_CF_TYPE_MASK) | type | hints;
  return 0;
}

// Classifies each cell and adds the result to its column's flags and to the row entry last passed.
// Row and column flags are not cleared first, so a second call builds on the first.
int html_table_map::get_cell_content_profile() {
  // Not zeroed: each cell's text is terminated where it is written, and a
  // table of a few cells should not clear a megabyte first.
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[0xFFFFF + 1]);
  if (!buffer) return ERROR_MEMORY;
  char* text = buffer.get();
  int last_row = -1;
  // As for the cell profiles: the document does not change while the cells
  // are read, so a table on one long line is loaded once, not once a cell.
  // Its lines are read where the document holds them.
  const tmap::reads_in_place in_place(&access.parse);
  // Remembered so that a caller's own setting survives. The flag is put back only after the loop,
  // so a return added in between would leave it switched on.
  const bool was_kept = (access.parse.get_parser_flags() & SPF_KEEP_LOADED_LINE) != 0;
  if (!was_kept) access.parse.set_keep_loaded_line(1);
  for (int i = 0; i < entry_count(); ++i) {
    map_entry_s& e = entries[static_cast<size_t>(i)];
    // Closing row entries are skipped. Until the first row is met last_row is -1, and the null
    // test on entry() below then leaves the row part out.
    if ((e.flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == ME_TYPE_ROW) last_row = i;
    if (e.token != HT_TD && e.token != HT_TH) continue;
    text[0] = 0;
    // A cell that can't be read, or whose text overflows, counts as empty and does not stop the
    // profile of the others.
    if (get_cell_content_as_text(i, text, 0xFFFFF, nullptr) < 0) text[0] = 0;
    text[0xFFFFF] = 0;
    get_cell_content_type(text, &e.cf_flags);
    const uint32_t type = e.cf_flags & ME_CF_TYPE_MASK;
    if (table_cell_s* record = column(e.dcx)) {
      static const uint32_t type_bits[8] = {0, 0, 0x1, 0x2, 0x4, 0x8, 0x10, 0x20};
      // Each bit stands for a type seen somewhere in the column, so mixed columns keep them all.
      // The first two types set no bit, and the test keeps the index inside the table.
      if (type < 8) record->flags |= type_bits[type];
      if (e.cf_flags & ME_CF_HINT_CURRENCY) record->flags |= 0x100;
      if (e.cf_flags & ME_CF_HINT_DATE) record->flags |= 0x200;
      if (e.cf_flags & ME_CF_HINT_YEAR) record->flags |= 0x400;
      if (e.cf_flags & ME_CF_HINT_HEADER) record->flags |= 0x800;
    }
    if (map_entry_s* r = entry(last_row)) {
      const uint32_t have = r->cf_flags & ME_CF_TYPE_MASK;
      // The row takes the type of its first typed cell, and a cell of another type, even an empty
      // one, turns it to conflicted for good. The hints below are added regardless, so a row of
      // text and figures still shows both.
      if (have == ME_CF_TYPE_UNKNOWN)
        r->cf_flags |= type;
      else if (have != type)
        r->cf_flags = (r->cf_flags & ~ME_CF_TYPE_MASK) | ME_CF_TYPE_CONFLICTED;
      if (type == ME_CF_TYPE_TEXT) r->cf_flags |= ME_CF_HINT_STUB_TEXT;
      if (type == ME_CF_TYPE_HEADER) r->cf_flags |= ME_CF_HINT_HEADER_ROW;
      if (type == ME_CF_TYPE_NIL || type == ME_CF_TYPE_FINANCIAL || type == ME_CF_TYPE_NUMERIC ||
          type == ME_CF_TYPE_FOOTNOTE)
        r->cf_flags |= ME_CF_HINT_DATA;
    }
  }
  if (!was_kept) access.parse.set_keep_loaded_line(0);
  return 0;
}
