// The caret object's character map: the text positions of one display object
// with the window x where each begins, built from the document's text and the
// compose object's width tables. It turns a mouse x into a text position and a
// text position into a caret x.
#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/line_measure.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_char_class.h"

namespace {

// Keeps, for one display object at a time, a list of entries that pair a source column and line
// with a window x, and searches that list in both directions. caret_map_positions reads the
// object's record, stores its geometry in the caret fields and hands the record to a mapper for
// text, image-like objects or rules. The mappers append through cm_add_entry in document order,
// and both searches are linear scans that rely on that order. caret_ox names the object the list
// belongs to; asking for the same object again returns at once, so caret_map_remap is the way to
// force a rebuild.
constexpr size_t CM_GROWTH_STEP = 64;

// Record flags of text runs and replaced objects the map reads.
constexpr uint32_t RECORD_SPACE_BEFORE = 0x2;
constexpr uint32_t RECORD_SPACE_AFTER = 0x8;
constexpr uint32_t RECORD_KEEP_WHITE = 0x1000;

bool is_source_white(char c) { return c == ' ' || c == '\t' || c == '\b'; }
bool is_ascii_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_ascii_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_ascii_letter(char c) { return is_ascii_lower(c) || is_ascii_upper(c); }
char ascii_upper(char c) { return is_ascii_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char ascii_lower(char c) { return is_ascii_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// The text of a document line; empty for a line outside the document.
std::string line_text(mapped_data* document, int line) {
  if (document == nullptr || line < 0 || line >= document->get_total_lines()) return {};
  // A UTF-16 line reads as at most three bytes a unit.
  int size = 0, attributes = 0;
  document->get_native_data_size(line, &size, &attributes);
  // Before the cap, a reported size of 100 gives 316 bytes; a negative size counts as 0 and still
  // leaves 16.
  std::string text(std::min<size_t>(static_cast<size_t>(std::max(size, 0)) * 3 + 16, MD_MAX_LINE_LENGTH + 1u), '\0');
  int length = 0;
  if (document->read_line(line, text.data(), &length) < 0) return {};
  // The text ends at its first zero byte; the length from read_line is not used. The callers
  // depend on the trimmed size, because they find the line end by comparing a column with
  // text.size().
  text.resize(std::strlen(text.c_str()));
  return text;
}

// The widths a run is measured with: its table, letter spacing, the space
// advance and, for small caps, the table lower-case letters are read from.
struct run_widths {
  // Borrowed, not owned: a run_widths must not outlive the compose object it was made from.
  const compose* object;
  line_measure_s m;
  // -1 means there is no small-caps table, and width then reads lower-case letters from the run's
  // own table.
  int32_t small_table = -1;
  // Expects the character after the text transform. With small caps, 'a' is measured as 'A' in the
  // small table, while a real 'A' stays with the ordinary table. Letter spacing is added to each
  // character, the last one included.
  int32_t width(char c) const {
    if (small_table >= 0 && is_ascii_lower(c))
      return line_char_width(*object, small_table, static_cast<unsigned char>(ascii_upper(c))) + m.letter;
    return line_char_width(*object, m.table, static_cast<unsigned char>(c)) + m.letter;
  }
};

run_widths widths_of(compose* object, int32_t style) {
  run_widths w{object, line_measure_of(*object, style)};
  if (w.m.style.at & AT_SMALL_CAPS) {
    font_spec_s spec = w.m.style.font;
    spec.style |= FONT_STYLE_SMALL_CAPS;
    // A failed load is not an error for the caller: lower-case letters fall back to the ordinary
    // widths.
    if (object->font_load_widths(spec, 0, &w.small_table) < 0) w.small_table = -1;
  }
  return w;
}

// The text transform of a style applied to one character; `after_letter`
// says whether a letter came before it in the word.
char transformed(char c, uint32_t at, bool after_letter) {
  // Only ASCII letters change. Under AT_CAPITALIZE "heLLo" is measured as "Hello": the first
  // letter arrives with after_letter false, the others with it true.
  switch (at & AT_TRANSFORM_MASK) {
    case AT_CAPITALIZE: return after_letter ? ascii_lower(c) : ascii_upper(c);
    case AT_UPPERCASE: return ascii_upper(c);
    case AT_LOWERCASE: return ascii_lower(c);
    default: return c;
  }
}

}  // namespace

// ---- Entries ----

int page_control::cm_reset() {
  // Only the count goes back to 0; the vector keeps its storage for the next object, so entries at
  // or beyond cm.last are stale and must not be read.
  cm.last = 0;
  return 0;
}

int page_control::cm_add_entry(int x, int y, int x_pos, short flags) {
  // Grows ahead of need: an empty vector gets 64 slots on the first entry, and the next growth
  // comes when cm.last reaches 62.
  if (static_cast<size_t>(cm.last) + 2 >= cm.entries.size()) {
    try {
      cm.entries.resize(cm.entries.size() + CM_GROWTH_STEP);
    } catch (const std::bad_alloc&) {
      // A failed resize leaves the vector as it was, so the entries already added stay valid.
      return ERROR_MEMORY;
    }
  }
  cm.entries[static_cast<size_t>(cm.last++)] = {x, y, x_pos, flags};
  return 0;
}

int page_control::cm_find_entry(int x_pos, int* index) {
  if (cm.last == 0) {
    *index = 0;
    return ERROR_EOD;
  }
  // Finds the first entry to the right of x_pos, which works only while x never decreases along
  // the map. An x beyond either end is clamped to the first or last entry.
  int i = 0;
  while (i < cm.last && cm.entries[static_cast<size_t>(i)].x_pos <= x_pos) ++i;
  if (i == cm.last) {
    *index = cm.last - 1;
    return 0;
  }
  if (i == 0) {
    *index = 0;
    return 0;
  }
  // The nearer neighbour wins and a tie goes right: with entries at 10 and 20, x 14 gives the left
  // one, and x 15 (5 against 5) the right one.
  const int before = x_pos - cm.entries[static_cast<size_t>(i) - 1].x_pos;
  const int after = cm.entries[static_cast<size_t>(i)].x_pos - x_pos;
  *index = after <= before ? i : i - 1;
  return 0;
}

int page_control::cm_find_entry_xy(int x, int y, int* index) {
  if (cm.last == 0) {
    *index = 0;
    return ERROR_EOD;
  }
  // An exact match wins; otherwise the first entry beyond the position ends the scan and the one
  // before it is taken. A column inside collapsed white space therefore maps to the space's entry,
  // and a position before the whole map to entry 0.
  for (int i = 0; i < cm.last; ++i) {
    const cm_entry_s& e = cm.entries[static_cast<size_t>(i)];
    if (e.y_file == y && e.x_file == x) {
      *index = i;
      return 0;
    }
    if (e.y_file > y || (e.y_file == y && e.x_file > x)) {
      *index = std::max(i - 1, 0);
      return 0;
    }
  }
  *index = cm.last - 1;
  return 0;
}

// ---- Word spaces and entities in the source ----

int page_control::cm_locate_word_space(int* x, int* y) {
  const std::string text = line_text(document, *y);
  for (size_t i = static_cast<size_t>(std::max(*x, 0)); i < text.size(); ++i) {
    if (xString::is_word_space(static_cast<unsigned char>(text[i]))) {
      *x = static_cast<int>(i) + 1;
      return 0;
    }
  }
  *x = 0;
  // Without a word space on the line, the position becomes the start of the next line. The caller
  // in cm_map_text_object_end ignores the error code and uses this position.
  ++*y;
  return ERROR_EOD;
}

int page_control::cm_locate_word_space_rev(int* x, int* y, int ox) {
  // Objects that start a parse from their own end are found by the line walk
  // as well: the space before them stands in the source before their start.
  (void)ox;
  int line = *y;
  std::string text = line_text(document, line);
  // Starts on the character before *x, so a space at *x itself is not found. With *x at 0 the
  // inner loop is skipped and the line start is handled below.
  int i = std::min(*x, static_cast<int>(text.size())) - 1;
  for (;;) {
    while (i >= 0) {
      const char c = text[static_cast<size_t>(i)];
      if (c == '>') {
        // Skip the whole tag, on earlier lines too.
        while (i >= 0 && text[static_cast<size_t>(i)] != '<') {
          if (--i < 0 && line > 0) {
            text = line_text(document, --line);
            i = static_cast<int>(text.size()) - 1;
          }
        }
        --i;
        continue;
      }
      if (xString::is_word_space(static_cast<unsigned char>(c))) {
        *x = i, *y = line;
        return 0;
      }
      --i;
    }
    // The line start: the end of the previous line stands for the space.
    if (line == 0) return ERROR_EOD;
    // The column set here is one past the previous line's last character, the same position a
    // CM_LINE_END entry has. On ERROR_EOD neither *x nor *y has been changed.
    text = line_text(document, --line);
    *x = static_cast<int>(text.size()), *y = line;
    return 0;
  }
}

int page_control::cm_locate_entity_end(int* x, int* y) {
  const std::string text = line_text(document, *y);
  if (*x < 0 || static_cast<size_t>(*x) >= text.size()) return ERROR_EOD;
  const auto first = static_cast<unsigned char>(text[static_cast<size_t>(*x)]);
  if (first == '&') {
    const size_t end = text.find(';', static_cast<size_t>(*x));
    // No ';' on this line means no entity; *x stays put and the caller steps over a single byte
    // instead. For "&amp;" at column 3 the ';' is at 7 and *x becomes 8.
    if (end == std::string::npos) return ERROR_EOD;
    *x = static_cast<int>(end) + 1;
    return 0;
  }
  if (first >= 0xC0) {
    // The lead byte of a UTF-8 sequence gives its length, for example 0xE2 gives 3. The step is
    // clipped to the line end in case the sequence is cut short.
    int length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    *x = std::min(*x + length, static_cast<int>(text.size()));
    return 0;
  }
  return ERROR_EOD;
}

// ---- Mapping one object ----

int page_control::caret_map_positions(int ox) {
  // 1.
  if (ox == caret_ox) return 0;
  if (compose_object == nullptr) return ERROR_EOD;
  ro_box_s record{};
  record.size = RO_BOX_SIZE;
  // The caret fields are written only after this call succeeds, so a failure leaves the previous
  // object's map and fields in place.
  int result = compose_object->get_object(ox, &record);
  if (result < 0) return result;
  // 2.
  caret_n_ox = record.n_ox;
  caret_l_ox = record.l_ox;
  caret_p_ox = record.p_ox;
  caret_type = record.type;
  // Set before the mapper runs, so the object counts as mapped even if a mapper fails part of the
  // way; caret_map_remap gets past that.
  caret_ox = ox;
  caret_height = record.height == 10 && record.table_depth > 0 ? 225 : record.height;
  caret_top = record.a_y - scroll_y;
  cm_reset();
  // 3.
  switch (record.type & RO_KIND_MASK) {
    case RO_TEXT_RUN: return cm_map_text_object(&record);
    case RO_IMAGE:
    case RO_FORM_CONTROL:
    case RO_IFRAME:
    case RO_EMBED: return cm_map_image_object(&record);
    case RO_RULE: return cm_map_rule_object(&record);
    default: return 0;
  }
}

int page_control::caret_map_remap() {
  if (caret_ox == -1) return ERROR_EOD;
  const int ox = caret_ox;
  // Clearing the key defeats the early return in caret_map_positions. Entries hold window x with
  // scroll_x already subtracted, so they go out of date when the view scrolls sideways.
  caret_ox = -1;
  return caret_map_positions(ox);
}

int page_control::cm_map_rule_object(ro_box_s* box) {
  const int x = content_origin() + box->a_x - scroll_x;
  int result = cm_add_entry(box->s_pos, box->s_line, x, CM_OBJECT_START);
  if (result < 0) return result;
  return cm_add_entry(box->e_pos, box->e_line, x + box->width, CM_OBJECT_END);
}

int page_control::cm_map_image_object(ro_box_s* box) {
  const int x = content_origin() + box->a_x - scroll_x;
  int result = 0;
  // The space before the object belongs to no run of its own here, so it gets an entry one space
  // width left of the object. If its source position is not found, the entry is left out and the
  // mapping goes on.
  if (box->flags & RECORD_SPACE_BEFORE) {
    int space_x = box->s_pos, space_y = box->s_line;
    if (cm_locate_word_space_rev(&space_x, &space_y, box->ox) >= 0) {
      int at = x - line_measure_of(*compose_object, box->style).space;
      if (box->justify_left > 0) ++at, --box->justify_left;
      if ((result = cm_add_entry(space_x, space_y, at, CM_WORD_SPACE)) < 0) return result;
    }
  }
  if ((result = cm_add_entry(box->s_pos, box->s_line, x, CM_OBJECT_START)) < 0) return result;
  return cm_add_entry(box->e_pos, box->e_line, x + box->width, CM_OBJECT_END);
}

int page_control::cm_map_text_object_end(char ch, int x, int y, int x_pos, int space, unsigned flags) {
  // The end entry, then the word space that follows the run.
  int result = cm_add_entry(x, y, x_pos, ch == '&' ? CM_ENTITY_END : CM_OBJECT_END);
  if (result < 0 || !(flags & RECORD_SPACE_AFTER)) return result;
  int space_x = x, space_y = y;
  cm_locate_word_space(&space_x, &space_y);
  return cm_add_entry(space_x, space_y, x_pos + space, CM_WORD_SPACE);
}

int page_control::cm_map_text_object(ro_box_s* box) {
  const run_widths w = widths_of(compose_object, box->style);
  const int32_t space = w.m.space;
  int32_t remainder = box->justify_left;
  // Justification gives each word space justify_extra, and the first `remainder` of them one unit
  // more. With space 100, extra 5 and remainder 2 the advances are 106, 106, 105. The space before
  // the run uses up one of those units if there is one.
  auto word_space_advance = [&] {
    int32_t advance = space + box->justify_extra;
    if (remainder > 0) ++advance, --remainder;
    return advance;
  };
  // 1.
  int x_pos = content_origin() + box->a_x - scroll_x;
  int result = 0;
  // 2.
  if (box->flags & RECORD_SPACE_BEFORE) {
    int space_x = box->s_pos, space_y = box->s_line;
    if (cm_locate_word_space_rev(&space_x, &space_y, 0) >= 0) {
      int at = x_pos - space;
      if (remainder > 0) ++at, --remainder;
      if ((result = cm_add_entry(space_x, space_y, at, CM_WORD_SPACE)) < 0) return result;
    }
  }
  // 3. One character (a symbol or an entity) makes the run.
  if (box->char_code != 0) {
    if ((result = cm_add_entry(box->s_pos, box->s_line, x_pos, CM_SINGLE_START)) < 0) return result;
    int32_t width = 0;
    const auto code = static_cast<uint32_t>(box->char_code);
    // Codes above 0xFF are looked up in the width table of their own 256-character page: 0x2013
    // loads page 0x2000 and reads index 0x13. If the page does not load, the width stays 0.
    if (code > 0xFF) {
      int32_t page_table = -1;
      if (compose_object->font_load_widths(w.m.style.font, static_cast<int32_t>(code & ~0xFFu), &page_table) >= 0)
        width = line_char_width(*compose_object, page_table, static_cast<unsigned char>(code & 0xFF));
    } else {
      width = line_char_width(*compose_object, w.m.table, static_cast<unsigned char>(code));
    }
    int end_x = box->s_pos, end_y = box->s_line;
    if (cm_locate_entity_end(&end_x, &end_y) < 0) end_x = box->s_pos + 1;
    return cm_map_text_object_end(0, end_x, end_y, x_pos + width + w.m.letter, space, box->flags);
  }
  // 4. The run's source text from its start to its end.
  const bool keep_white = (box->flags & RECORD_KEEP_WHITE) != 0;
  int x = box->s_pos, y = box->s_line;
  std::string text = line_text(document, y);
  bool in_white = false, after_letter = false;
  while (y <= box->e_line) {
    // The end is tested before the line end, so a run that stops exactly at the end of its line
    // gets its end entry and not a CM_LINE_END.
    if (y == box->e_line && x == box->e_pos) {
      const char at = static_cast<size_t>(x) < text.size() ? text[static_cast<size_t>(x)] : 0;
      return cm_map_text_object_end(at, x, y, x_pos, space, box->flags);
    }
    if (static_cast<size_t>(x) >= text.size()) {
      // A source line ends inside the run: it counts as a space.
      if (!in_white) {
        // Skipped when white space came just before, so trailing blanks and the line end together
        // advance by one space. in_white also carries over to swallow the next line's leading
        // blanks.
        if ((result = cm_add_entry(x, y, x_pos, CM_LINE_END)) < 0) return result;
        x_pos += word_space_advance();
        in_white = true;
      }
      after_letter = false;
      if (++y > box->e_line) break;
      x = 0;
      text = line_text(document, y);
      continue;
    }
    const char c = text[static_cast<size_t>(x)];
    if (is_source_white(c)) {
      // Without RECORD_KEEP_WHITE a series of blanks makes one entry: "a  b" gives entries for a,
      // the first blank and b.
      if (!in_white || keep_white) {
        if ((result = cm_add_entry(x, y, x_pos, CM_WORD_SPACE)) < 0) return result;
        x_pos += word_space_advance();
      }
      in_white = true;
      after_letter = false;
      ++x;
      continue;
    }
    in_white = false;
    if ((result = cm_add_entry(x, y, x_pos, CM_CHARACTER)) < 0) return result;
    // The entry holds the source character's position, but the advance uses the transformed
    // character. after_letter must still describe the previous character here, so it is updated
    // afterwards.
    x_pos += w.width(transformed(c, w.m.style.at, after_letter));
    after_letter = is_ascii_letter(c);
    ++x;
  }
  return 0;
}

// ---- The listing ----

int page_control::cm_dump() {
  support::adm_printf("cm_dump() -> cm.last=%d", cm.last);
  std::string file, index, x_file, y_file, x_pos, flags;
  char cell[32];
  std::string text;
  int text_line = -1;
  for (int i = 0; i < cm.last; ++i) {
    const cm_entry_s& e = cm.entries[static_cast<size_t>(i)];
    // The line is read again only when the entry's line changes, since neighbouring entries mostly
    // share one.
    if (e.y_file != text_line) text = line_text(document, text_line = e.y_file);
    const char c = e.x_file >= 0 && static_cast<size_t>(e.x_file) < text.size() ? text[static_cast<size_t>(e.x_file)] : ' ';
    std::snprintf(cell, sizeof cell, "   %c    ", c);
    file += cell;
    std::snprintf(cell, sizeof cell, "-%3d    ", i);
    index += cell;
    std::snprintf(cell, sizeof cell, "%4d   ", e.x_file);
    x_file += cell;
    std::snprintf(cell, sizeof cell, "%4d   ", e.y_file);
    y_file += cell;
    std::snprintf(cell, sizeof cell, "%4d   ", e.x_pos);
    x_pos += cell;
    // The cast to uint16_t keeps a flag value with its top bit set to four hex digits instead of a
    // sign-extended eight.
    std::snprintf(cell, sizeof cell, "%04X  ", static_cast<unsigned>(static_cast<uint16_t>(e.flags)));
    flags += cell;
  }
  support::adm_printf("  File  : %s", file.c_str());
  support::adm_printf("  Map IX: %s", index.c_str());
  support::adm_printf("  X File: %s", x_file.c_str());
  support::adm_printf("  Y File: %s", y_file.c_str());
  support::adm_printf("  X Pos : %s", x_pos.c_str());
  support::adm_printf("  Flags : %s", flags.c_str());
  return 0;
}
