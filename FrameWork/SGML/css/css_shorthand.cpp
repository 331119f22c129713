// Shorthand expansion: a shorthand's value is split, each component is
// classified, and the longhands are stored through the dispatcher, so each
// is validated by its own rule. Checks that can refuse the whole value run
// before anything is stored.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_keyword_lists.h"
#include "FrameWork/SGML/css/css_shorthand.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/css/css_validate_detail.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace css_detail;

// A linear search, which is why the fixed names below go through TOKEN and are looked up once. An
// unknown name gives 0.
uint32_t css_property_token(const char* name) {
  for (int i = 0; i < predef_css_properties_count; ++i)
    if (equal_nc(predef_css_properties[i].name, name)) return predef_css_properties[i].token;
  return 0;
}

namespace {

constexpr uint32_t FROM_SHORTHAND = 0x08000000u;
constexpr int WORK = 2048;

// "!important" after a shorthand's components belongs to every longhand:
// it is cut from the value and given to each longhand's text.
thread_local bool important_shorthand = false;

// Works in place: "red !important" becomes "red" and the result is true. On false the value has
// only been trimmed.
bool cut_important(char* work) {
  int length = trim(work);
  if (length < 10) return false;
  // Searches from the last '!' and compares all that follows, so the mark has to close the value,
  // and a blank after the '!' is not accepted.
  char* bang = std::strrchr(work, '!');
  if (!bang || !equal_nc(bang, "!important")) return false;
  *bang = 0;
  trim(work);
  return true;
}

// Copies text, then tail, into out of the given size, cut at the size as
// snprintf would cut it: the copies made before each validation are many.
void shorthand_copy(char* out, size_t size, const char* text, const char* tail = "") {
  size_t used = 0;
  for (const char* piece : {text, tail}) {
    const size_t length = std::strlen(piece);
    // One byte is kept back for the NUL, so size must be at least 1, and the result is terminated
    // even when text fills the buffer and tail no longer fits.
    const size_t room = size - 1 - used;
    const size_t taken = length < room ? length : room;
    std::memcpy(out + used, piece, taken);
    used += taken;
  }
  out[used] = 0;
}

// Each use has its own static, filled at the first pass. The lambda captures nothing, so name has
// to be a literal; code that loops over names calls css_property_token directly.
#define TOKEN(name) []() { static const uint32_t t = css_property_token(name); return t; }()

// A longhand stored through the dispatcher from a copy of its text; the
// slot index (or 0) and, for font, the shorthand mark on the slot.
int store(sgml_element* e, uint32_t token, const char* text, int* slot, bool mark = false) {
  // The copy keeps work intact while one component is stored for several longhands, and gives room
  // to append the "!important" that cut_important removed.
  char copy[WORK];
  shorthand_copy(copy, sizeof copy, text, important_shorthand ? " !important" : "");
  // The callers here drop this result, so a refusal by a longhand's own validator does not stop
  // the expansion. Whatever should refuse the whole shorthand has to be tested before the first
  // store.
  const int index = css_validate::validate_value(e, token, copy, slot, nullptr, 0);
  if (mark && slot && index >= 0 && index < e->data.parameter_count) e->data.parameters[index].flags |= FROM_SHORTHAND;
  return index;
}

bool is_global(const char* text) { return css_validate::is_inherit(text) >= 0; }

// A component copied to a scratch buffer before a validator trims it.
template <typename F>
bool passes(const char* text, F check) {
  // Asks no more than whether the text is accepted: the scratch copy and the message are thrown
  // away, so a reader can try several validators on the same part.
  char scratch[WORK];
  shorthand_copy(scratch, sizeof scratch, text);
  char message[256] = "";
  return check(scratch, message) >= 0;
}

bool is_colour(sgml_element* e, const char* text) {
  return passes(text, [&](char* v, char* m) { return css_validate::color(e, v, nullptr, m); });
}

bool on_list(const char* const* list, const char* text) { return keyword(list, text, nullptr); }

// Border widths: a keyword, a variable, or a non-negative length.
bool is_border_width(sgml_element* e, const char* text) {
  // A variable passes this test and the style tests alike, so the order of the tests in a reader
  // decides which field it fills: border tries the style first, outline the width.
  return on_list(css_lists::border_width, text) || sass(e, text) || is_length_measure(text, e, nullptr, false);
}

int duplicate(char* detail, const char* text) {
  css_validate::shorthand_append_es(detail, text);
  return fail(KIND_DUPLICATE);
}

int unknown(char* detail, const char* text) {
  css_validate::shorthand_append_es(detail, text);
  return fail(KIND_SHORTHAND);
}

// A part of a shorthand fills the field of its kind once: a part of no kind
// (no field) or a second part of one kind is refused with its text.
int claim(int32_t* field, int32_t value, char* detail, const char* text) {
  if (field == nullptr) return unknown(detail, text);
  // Fields start at -1 and hold indexes or offsets from 0 up, so 0 already means filled. In "red
  // blue" as a border, red sets color to 0 and blue is refused as a duplicate.
  if (*field >= 0) return duplicate(detail, text);
  *field = value;
  return 0;
}

// ---- Box shorthands ----

int expand_box(sgml_element* e, uint32_t token, char* work, int* slot, char* detail, const uint32_t sides[4]) {
  char* parts[16];
  int count = 0;
  const bool colours = token == 0x70000025u;
  if (colours) {
    count = css_validate::split_on_char(work, parts, 16, ',');
    if (count < 0) count = 0;
    for (int i = 0; i < count; ++i) parts[i] = trim_both(parts[i]);
  } else {
    count = css_validate::shorthand_parse_values(work, parts);
    if (count < 0) return count;
  }
  if (count == 0) return fail(KIND_REQUIRED);
  int used = count;
  if (token == 0x700000CDu && count > 4 && (e->element_flags & 0x00010000u)) used = 4;
  // These four ignore the values after the fourth; margin, padding and inset are refused for them
  // further down, except that padding is cut to four when the element carries the flag tested
  // above. "1px 2px 3px 4px 5px" as a border width therefore stores four sides, while the same
  // text as a margin fails.
  const bool limited = token == 0x70000025u || token == 0x70000036u || token == 0x7000003Du || token == 0x70000030u;
  if (limited && used > 4) used = 4;
  // Checks the used parts before the first store, so a bad fourth value leaves the element without
  // the first three too.
  for (int i = 0; i < used; ++i) {
    char* part = parts[i];
    switch (token) {
      case 0x700000ACu:  // margin
        if (!*part) return fail(KIND_REQUIRED);
        if (css_validate::is_auto_inherit(part) >= 0 || sass(e, part)) break;
        {
          uint32_t w = 0;
          int rc = css_validate::css_string_to_pvalue(part, &w);
          if (rc < 0) return rc;
          rc = css_validate::length_unit_check(w, e);
          if (rc < 0) return rc;
        }
        break;
      case 0x700000CDu: case 0x70000137u: {  // padding, inset
        const int rc = [&] {
          char scratch[WORK], message[256] = "";
          shorthand_copy(scratch, sizeof scratch, part);
          return css_validate::padding(e, scratch, nullptr, message);
        }();
        if (rc < 0) return rc;
        break;
      }
      case 0x7000003Du: case 0x70000030u:  // border-width, border-radius
        if (on_list(css_lists::border_width, part) || sass(e, part)) break;
        {
          uint32_t w = 0;
          int rc = css_validate::css_string_to_pvalue(part, &w);
          if (rc < 0) return rc;
          rc = css_validate::length_unit_check(w, e);
          if (rc < 0) return rc;
          if (is_negative(w)) {
            css_validate::shorthand_append_es(detail, "cannot be negative");
            return fail(KIND_RANGE);
          }
        }
        break;
      case 0x70000036u:  // border-style
        if (!on_list(css_lists::border_style, part) && !sass(e, part)) return fail(KIND_KEYWORD);
        break;
      default: {  // border-color
        char scratch[WORK], message[256] = "";
        shorthand_copy(scratch, sizeof scratch, part);
        const int rc = css_validate::color(e, scratch, nullptr, message);
        if (rc < 0) return rc;
      }
    }
  }
  // Past this test used is 1 to 4, which the index used - 1 into map depends on. The count is
  // tested after the loop, so a bad part is reported before a wrong number of parts.
  if (!limited && used > 4) {
    // 512 is the size detail is taken to have, the same as own_detail in expand_shorthand, so a
    // caller that passes its own buffer must give at least that.
    std::snprintf(detail + std::strlen(detail), 512 - std::strlen(detail), "incorrect number of parameters");
    return fail(KIND_SYNTAX);
  }
  // The box rule: top, right, bottom, left.
  static const int map[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
  // Row used - 1 names the part for each side. "1px 2px 3px" uses row {0, 1, 2, 1}: top 1px, right
  // 2px, bottom 3px and left 2px again.
  for (int side = 0; side < 4; ++side) store(e, sides[side], parts[map[used - 1][side]], slot);
  return 0;
}

// ---- Record readers ----

}  // namespace

// Sorts the parts into fields that hold an index into parts, or -1 when absent. "red left top"
// gives color 0, position_1 1 and position_2 2. A value with no parts returns 0 with the fields at
// -1, which the caller turns into a refusal.
int css_validate::shorthand_get_background_values(sgml_element* e, char* work, char** parts, css_background_s* r,
                                                  char* detail) {
  *r = {-1, -1, -1, -1, -1, -1};
  const int count = shorthand_parse_values(work, parts);
  if (count < 0) return count;
  for (int i = 0; i < count; ++i) {
    parts[i] = trim_both(parts[i]);
    const char* part = parts[i];
    enum { none, position, image, colour, attachment } kind = none;
    // The first test that passes settles the kind, so a text that several validators would take
    // counts as a position before an image, a colour or an attachment.
    if (passes(part, [&](char* v, char* m) { return background_position(e, v, nullptr, m); })) kind = position;
    else if (passes(part, [&](char* v, char* m) {
               return validate_uri(v, nullptr, m, nullptr, nullptr, nullptr, nullptr, nullptr);
             }))
      kind = image;
    else if (is_colour(e, part)) kind = colour;
    else if (sass(e, part) || on_list(css_lists::background_attachment, part)) kind = attachment;
    int32_t* field = nullptr;
    if (sass(e, part) || on_list(css_lists::background_repeat, part)) {
      field = &r->repeat;
    } else {
      switch (kind) {
        case none: return unknown(detail, part);
        case position:
          // Two positions such as "left top" arrive as separate parts and fill two fields;
          // expand_shorthand joins them again. A third is a duplicate.
          if (r->position_1 < 0) field = &r->position_1;
          else if (r->position_2 < 0) field = &r->position_2;
          else return duplicate(detail, part);
          break;
        case image: field = &r->image; break;
        case colour: field = &r->color; break;
        case attachment: field = &r->attachment; break;
      }
    }
    if (const int rc = claim(field, i, detail, part); rc < 0) return rc;
  }
  return 0;
}

int css_validate::shorthand_get_border_values(sgml_element* e, char* work, char** parts, css_border_s* r,
                                              char* detail) {
  *r = {-1, -1, -1};
  const int count = shorthand_parse_values(work, parts);
  if (count < 0) return count;
  for (int i = 0; i < count; ++i) {
    const char* part = parts[i];
    int32_t* field = nullptr;
    // The order in the value does not matter: "1px solid red" gives width 0, style 1 and color 2,
    // and "red 1px solid" gives color 0, width 1 and style 2. A part that passes none of the tests
    // leaves field null, which claim refuses.
    if (sass(e, part) || on_list(css_lists::border_style, part)) field = &r->style;
    else if (is_colour(e, part)) field = &r->color;
    else if (is_border_width(e, part)) field = &r->width;
    if (const int rc = claim(field, i, detail, part); rc < 0) return rc;
  }
  return 0;
}

int css_validate::shorthand_get_outline_values(sgml_element* e, char* work, char** parts, css_outline_s* r,
                                               char* detail) {
  *r = {-1, -1, -1};
  const int count = shorthand_parse_values(work, parts);
  if (count < 0) return count;
  for (int i = 0; i < count; ++i) {
    const char* part = parts[i];
    int32_t* field = nullptr;
    if (is_border_width(e, part)) {
      field = &r->width;
    } else {
      const bool style = is_auto_inherit(part) >= 0 || sass(e, part) || on_list(css_lists::border_style, part);
      const bool colour = is_colour(e, part);
      if (!style && !colour) return unknown(detail, part);
      // A text can pass both tests; colour then wins, and the style gets a part only when it is no
      // colour.
      field = style && !colour ? &r->style : &r->color;
    }
    if (const int rc = claim(field, i, detail, part); rc < 0) return rc;
  }
  return 0;
}

namespace {

// A number with a unit fails here, which is how the flex reader tells "2" from "2px".
bool non_negative_plain(sgml_element* e, const char* text) {
  if (sass(e, text)) return true;
  uint32_t w = 0;
  return css_validate::css_string_to_pvalue(text, &w) >= 0 && is_plain_number(w) && !is_negative(w);
}

bool is_grow(sgml_element* e, const char* text) {
  return css_validate::is_auto_inherit(text) >= 0 || non_negative_plain(e, text);
}

// A flex basis: the word content, a keyword, a variable or a non-negative length.
int basis_check(sgml_element* e, const char* text, char* detail) {
  if (sass(e, text) || css_validate::is_auto_inherit(text) >= 0 || equal_nc(text, "content")) return 0;
  uint32_t w = 0;
  if (css_validate::css_string_to_pvalue(text, &w) < 0 || !is_length_class(w)) return fail(KIND_SYNTAX);
  if (is_negative(w)) {
    css_validate::shorthand_append_es(detail, "cannot be negative");
    return fail(KIND_SYNTAX);
  }
  return 0;
}

}  // namespace

// The flex record holds texts: components of the value or the constants.
int css_validate::shorthand_get_flex_values(sgml_element* e, char* work, char** parts, css_flex_s* r, char* detail) {
  *r = {-1, -1, -1};
  // The record's order is grow, shrink, basis. A field is either an index into parts or one of the
  // CONST_ values, which stand for texts that the value did not contain. expand_flex turns both
  // into text, so the constants must not equal 0, 1 or 2.
  const int count = shorthand_parse_values(work, parts);
  if (count < 0) return count;
  if (count == 0) return fail(KIND_REQUIRED);
  if (count > 3) return fail(KIND_SYNTAX);
  if (count == 1) {
    const char* part = parts[0];
    // "initial" is one part given to all three longhands, so each gets the word itself; "auto" and
    // "none" are rewritten as 1 1 Auto and 0 0 Auto.
    if (equal_nc(part, "initial")) {
      *r = {0, 0, 0};
    } else if (equal_nc(part, "auto")) {
      *r = {CONST_ONE, CONST_ONE, CONST_AUTO};
    } else if (equal_nc(part, "none")) {
      *r = {CONST_ZERO, CONST_ZERO, CONST_AUTO};
    } else if (non_negative_plain(e, part)) {
      *r = {0, CONST_ONE, CONST_ZERO};
    } else {
      // Reached when the part is none of the words above and no plain number: "10px" becomes grow
      // 1, shrink 1, basis 10px, while "2" was already taken as grow 2, shrink 1, basis 0.
      const int rc = basis_check(e, part, detail);
      if (rc < 0) return rc;
      *r = {CONST_ONE, CONST_ONE, 0};
    }
    return 0;
  }
  if (!is_grow(e, parts[0])) return fail(KIND_SYNTAX);
  if (count == 2) {
    // A plain number in second place is the shrink, and anything else must be a basis: "2 3" gives
    // 2 3 0, and "2 10px" gives 2 1 10px.
    if (non_negative_plain(e, parts[1])) {
      *r = {0, 1, CONST_ZERO};
    } else {
      const int rc = basis_check(e, parts[1], detail);
      if (rc < 0) return rc;
      *r = {0, CONST_ONE, 1};
    }
    return 0;
  }
  if (!is_grow(e, parts[1])) return fail(KIND_SYNTAX);
  const int rc = basis_check(e, parts[2], detail);
  if (rc < 0) return rc;
  *r = {0, 1, 2};
  return 0;
}

int css_validate::shorthand_get_flex_flow_values(sgml_element* e, char* work, char** parts, css_flex_flow_s* r,
                                                 char* detail) {
  *r = {-1, -1};
  const int count = shorthand_parse_values(work, parts);
  if (count < 0) return count;
  if (count > 2) return fail(KIND_SYNTAX);
  for (int i = 0; i < count; ++i) {
    parts[i] = trim_both(parts[i]);
    const char* part = parts[i];
    int32_t* field = nullptr;
    if (sass(e, part) || on_list(css_lists::flex_wrap, part)) field = &r->wrap;
    else if (on_list(css_lists::flex_direction, part)) field = &r->direction;
    else return fail(KIND_SYNTAX);
    if (const int rc = claim(field, i, detail, part); rc < 0) return rc;
  }
  return 0;
}

// normal holds an index into parts, but the other fields hold offsets into work, because the text
// from the size on is cut anew here and no longer matches parts. "bold 12px Arial" gives weight 0,
// size 5 and family 10.
int css_validate::shorthand_get_font_values(sgml_element* e, char* work, char** parts, css_font_s* r, char* detail) {
  *r = {-1, -1, -1, -1, -1, -1, -1};
  // Taken before the split, which ends the parts with NULs; afterwards strlen would stop at the
  // end of the first part.
  char* const end = work + std::strlen(work);
  // The splitter drops the closing quotes; the family list gets them back.
  const std::string written(work, end);
  const int count = shorthand_parse_values(work, parts);
  if (count < 0) return count;
  for (int i = 0; i < count; ++i) {
    const char* part = parts[i];
    // "normal" suits style, variant and weight alike, so it is only noted here, and expand_font
    // gives it to those of the three that are not set otherwise. Repeating it is no duplicate.
    if (equal_nc(part, "normal")) {
      r->normal = i;
      continue;
    }
    enum { none, weight, variant, style } kind = none;
    if (sass(e, part) || on_list(css_lists::font_weight, part)) kind = weight;
    else if (on_list(css_lists::font_variant, part)) kind = variant;
    else if (on_list(css_lists::font_style, part)) kind = style;
    char size[1024];
    // The line height is cut off for the test, so "12px/1.5" is tried as "12px".
    shorthand_copy(size, sizeof size, part);
    if (char* slash = std::strchr(size, '/')) *slash = 0;
    const bool is_size = passes(size, [&](char* v, char* m) { return font_size(e, v, nullptr, m); });
    // The size ends the scan. A part that also reads as a weight is not taken as the size, and
    // that includes a variable, which is given the weight kind above.
    if (is_size && kind != weight) {
      // 4: the size and everything after it.
      shorthand_join_values(parts[i], end);
      // Joining turned the tail into one text again, so the rest is read character by character
      // and not from parts.
      char* p = parts[i];
      r->size = static_cast<int32_t>(p - work);
      while (*p && *p != ' ' && *p != '/') ++p;
      const char stop = *p;
      *p = 0;
      if (!stop) return 0;
      ++p;
      while (*p == ' ') ++p;
      // The slash may follow the size directly or after blanks. If stop was the slash, p is
      // already past it; otherwise it still has to be skipped. "12px/1.5 Arial" gives size 0, line
      // height 5 and family 9.
      if (stop == '/' || *p == '/') {
        if (*p == '/') {
          ++p;
          while (*p == ' ') ++p;
        }
        r->line_height = static_cast<int32_t>(p - work);
        while (*p && *p != ' ') ++p;
        if (!*p) return 0;
        *p++ = 0;
        while (*p == ' ') ++p;
      }
      // The family list is read as font-family reads it: a quoted name
      // loses its quotes, unless it holds a comma (then it would read as two).
      const char* in = written.data() + (p - work);
      // written and work share their offsets, so p - work marks the same place in both; the copy
      // is read for its quotes while work is overwritten.
      const char* const stop_at = written.data() + written.size();
      // Writes back over work from p. Each turn of the loop writes no more characters than it
      // reads, so the result fits where the tail stood.
      char* out = p;
      while (in < stop_at) {
        if (*in != '"' && *in != '\'') {
          *out++ = *in++;
          continue;
        }
        const char* close = in + 1;
        bool comma = false;
        while (close < stop_at && *close != *in) {
          // Passes over the character after a backslash, so an escaped quote does not close the
          // name.
          if (*close == '\\' && close + 1 < stop_at) ++close;
          comma = comma || *close == ',';
          ++close;
        }
        if (comma && close < stop_at) {
          while (in <= close) *out++ = *in++;
          continue;
        }
        const char quote = *in++;
        for (; in < close; ++in) {
          // Drops the backslash before a quote of the same sort or before another backslash; other
          // escapes keep theirs.
          if (*in == '\\' && in + 1 < close && (in[1] == quote || in[1] == '\\')) ++in;
          *out++ = *in;
        }
        if (in < stop_at) ++in;
      }
      *out = 0;
      if (*p) r->family = static_cast<int32_t>(p - work);
      return 0;
    }
    if (!is_size && kind == none) return unknown(detail, part);
    int32_t* field = kind == weight ? &r->weight : kind == variant ? &r->variant : &r->style;
    if (const int rc = claim(field, static_cast<int32_t>(part - work), detail, part); rc < 0) return rc;
  }
  return 0;
}

int css_validate::shorthand_get_text_dec_values(sgml_element* e, char* work, char** parts, css_text_decor_s* r,
                                                char* detail) {
  *r = {-1, -1, -1, -1};
  const int count = shorthand_parse_values(work, parts);
  if (count < 0) return count;
  auto is_line = [&](const char* text) {
    return passes(text, [&](char* v, char* m) { return text_decoration_line(e, v, nullptr, m); });
  };
  for (int i = 0; i < count; ++i) {
    char* part = parts[i];
    enum { none, line, style, colour, thickness } kind = none;
    const bool line_ok = is_line(part);
    // Line words that stand next to each other, two or three of them, become one value; a word on
    // its own is handled below, after style and colour have been tried.
    if (line_ok && i + 1 < count && is_line(parts[i + 1])) {
      // Joined in place: the NULs between become blanks.
      int last = i + 1;
      if (last + 1 < count && is_line(parts[last + 1])) ++last;
      shorthand_join_values(part, parts[last]);
      i = last;
      kind = line;
    } else if (sass(e, part) || on_list(css_lists::text_decoration_style, part)) {
      kind = style;
    } else if (is_colour(e, part)) {
      kind = colour;
    } else if (line_ok) {
      kind = line;
    }
    // Comes last and overrides the kind found so far, so a text that is_thickness_text accepts,
    // such as a length or a variable, goes to thickness.
    if (is_thickness_text(e, part)) kind = thickness;
    if (kind == none) return unknown(detail, part);
    int32_t* field = kind == line ? &r->line : kind == style ? &r->style : kind == colour ? &r->color : &r->thickness;
    if (const int rc = claim(field, static_cast<int32_t>(part - work), detail, part); rc < 0) return rc;
  }
  return 0;
}

bool css_validate::is_thickness_text(sgml_element* e, const char* text) {
  if (is_auto_inherit(text) >= 0 || sass(e, text) || equal_nc(text, "From-Font")) return true;
  uint32_t w = 0;
  return css_string_to_pvalue(text, &w) >= 0 && !is_negative(w) && is_length_class(w);
}

int css_validate::shorthand_get_text_line_values(sgml_element* e, char* work, char** parts, css_text_line_s* r,
                                                 char* detail) {
  *r = {-1, -1, -1, -1};
  const int count = shorthand_parse_values(work, parts);
  if (count < 0) return count;
  for (int i = 0; i < count; ++i) {
    const char* part = parts[i];
    const bool style = sass(e, part) || is_none_inherit(part) >= 0 || on_list(css_lists::text_line_style, part);
    int32_t* field = is_colour(e, part) ? &r->color : style ? &r->style : nullptr;
    // The tests are not exclusive, and a later one replaces the field chosen before: position goes
    // over mode, and both go over colour and style. A part that passes none leaves the field null
    // and is refused by claim.
    if (sass(e, part) || on_list(css_lists::text_line_mode, part)) field = &r->mode;
    if (sass(e, part) || on_list(css_lists::text_line_position, part)) field = &r->position;
    if (const int rc = claim(field, i, detail, part); rc < 0) return rc;
  }
  return 0;
}

int css_validate::shorthand_get_transition_values(sgml_element* e, char* work, char** parts, css_transition_s* r,
                                                  char* detail) {
  *r = {-1, -1, -1, -1};
  const int count = shorthand_parse_values(work, parts);
  if (count < 0) return count;
  int since_duration = 0;
  for (int i = 0; i < count; ++i) {
    const char* part = parts[i];
    if (r->duration >= 0) ++since_duration;
    uint32_t w = 0;
    const bool time_value = css_string_to_pvalue(part, &w) >= 0 && is_time(w) && !is_negative(w);
    const bool keyword_or_variable = is_auto_inherit(part) >= 0 || sass(e, part);
    int32_t* field = nullptr;
    if (passes(part, [&](char* v, char* m) { return transition_property(e, v, nullptr, m); })) field = &r->property;
    // The first time value fills the duration and one directly after it the delay, so "opacity 1s
    // 2s" gives property 0, duration 1 and delay 2. A later test replaces the field chosen by an
    // earlier one, so the order of these tests matters.
    if (r->duration < 0 && (keyword_or_variable || time_value)) field = &r->duration;
    if (passes(part, [&](char* v, char* m) { return transition_timing_function(e, v, nullptr, m); }))
      field = &r->timing;
    if (since_duration == 1 && (time_value || keyword_or_variable)) field = &r->delay;
    if (const int rc = claim(field, i, detail, part); rc < 0) return rc;
  }
  return 0;
}

int css_validate::shorthand_not_specified(sgml_element* e, uint32_t token, int* slot) {
  if (!slot) return 0;
  sgml_data_s* record = &e->data;
  // slot has three forms: null stores nothing and returns 0, the address 1 is a sign to go through
  // set_parameter, and another pointer receives the index of a newly taken slot. The sign is
  // tested first because it must not be dereferenced.
  if (slot == reinterpret_cast<int*>(1)) {
    const int index = sgml_element::set_parameter(record, token, NOT_SPECIFIED);
    if (index < 0) return index;
    record->parameters[index].flags = FROM_SHORTHAND;
    return index;
  }
  const int index = sgml_data::get_parameter_slot(record);
  if (index < 0) return index;
  // Other slots with this token get the bit 0x10 unless they already have it; the new slot is
  // passed over by its index.
  for (int i = 0; i < record->parameter_count; ++i) {
    sgml_parameter_s& old = record->parameters[i];
    if (i != index && old.token == token && !(old.flags & 0x10)) old.flags |= 0x10;
  }
  record->parameters[index].token = token;
  record->parameters[index].value = NOT_SPECIFIED;
  record->parameters[index].flags = FROM_SHORTHAND;
  *slot = index;
  return index;
}

namespace {

const char* part_at(char* work, int32_t offset) { return offset >= 0 ? work + offset : nullptr; }

// Stores the record's components that are present, in the given order.
void store_indexed(sgml_element* e, char** parts, const int32_t* fields, const uint32_t* tokens, int count,
                   int* slot) {
  // fields and tokens run in parallel, and a field of -1 leaves its longhand as it was.
  for (int i = 0; i < count; ++i)
    if (fields[i] >= 0) store(e, tokens[i], parts[fields[i]], slot);
}

int expand_font(sgml_element* e, char* work, int* slot, char* detail) {
  char* parts[16];
  css_font_s r;
  int rc = css_validate::shorthand_get_font_values(e, work, parts, &r, detail);
  if (rc < 0) return rc;
  if (r.style < 0 && r.variant < 0 && r.weight < 0 && r.size < 0 && r.line_height < 0) {
    if (r.family >= 0) css_validate::shorthand_append_es(detail, "font size");
    return fail(KIND_REQUIRED);
  }
  if (r.family < 0) {
    css_validate::shorthand_append_es(detail, "font family");
    return fail(KIND_REQUIRED);
  }
  if (r.size < 0) {
    css_validate::shorthand_append_es(detail, "font size");
    return fail(KIND_REQUIRED);
  }
  // Still intact at this point, because "normal" is noted before the size is met and the joining
  // starts at the size.
  const char* normal = r.normal >= 0 ? parts[r.normal] : nullptr;
  store(e, TOKEN("Font-Family"), part_at(work, r.family), slot, true);
  store(e, TOKEN("Font-Size"), part_at(work, r.size), slot, true);
  const struct { int32_t field; uint32_t token; } rest[] = {
      {r.style, TOKEN("Font-Style")}, {r.variant, TOKEN("Font-Variant")}, {r.weight, TOKEN("Font-Weight")}};
  // Each of the three gets its own text, else "normal" if that was written, else NOT_SPECIFIED, so
  // an omitted one is recorded and not skipped. With "normal bold 12px Arial" the weight is bold,
  // and style and variant are normal.
  for (const auto& one : rest) {
    const char* text = one.field >= 0 ? part_at(work, one.field) : normal;
    if (text) {
      store(e, one.token, text, slot, true);
    } else {
      css_validate::shorthand_not_specified(e, one.token, slot);
    }
  }
  if (r.line_height >= 0) store(e, TOKEN("Line-Height"), part_at(work, r.line_height), slot, true);
  return 0;
}

int expand_flex(sgml_element* e, char* work, int* slot, char* detail) {
  char* parts[16];
  css_flex_s r;
  int rc = css_validate::shorthand_get_flex_values(e, work, parts, &r, detail);
  if (rc < 0) return rc;
  auto text = [&](int32_t field) -> const char* {
    return field == css_validate::CONST_ONE ? "1" : field == css_validate::CONST_ZERO ? "0"
                                                   : field == css_validate::CONST_AUTO ? "Auto" : parts[field];
  };
  store(e, TOKEN("Flex-Basis"), text(r.basis), slot);
  store(e, TOKEN("Flex-Grow"), text(r.grow), slot);
  store(e, TOKEN("Flex-Shrink"), text(r.shrink), slot);
  return 0;
}

// One or two components, each checked, then stored to a pair of longhands.
int expand_pair(sgml_element* e, char* work, int* slot, uint32_t first, uint32_t second, css_validate::validator check,
                bool none_required) {
  char* parts[16];
  const int count = css_validate::shorthand_parse_values(work, parts);
  if (count < 0) return count;
  // An empty value is KIND_REQUIRED for the callers that ask for it and KIND_SYNTAX for the
  // others.
  if (count == 0 && none_required) return fail(KIND_REQUIRED);
  if (count < 1 || count > 2) return fail(KIND_SYNTAX);
  for (int i = 0; i < count; ++i) {
    char scratch[WORK], message[256] = "";
    shorthand_copy(scratch, sizeof scratch, parts[i]);
    const int rc = check(e, scratch, nullptr, message);
    if (rc < 0) return rc;
  }
  store(e, first, parts[0], slot);
  // With one part count - 1 is 0, so "10px" goes to both longhands; "10px 20px" gives the first
  // 10px and the second 20px.
  store(e, second, parts[count - 1], slot);
  return 0;
}

}  // namespace

int css_validate::expand_shorthand(sgml_element* e, uint32_t token, char* value, int* slot, char* detail) {
  if (!e) return ERROR_PARAMETER;
  char own_detail[512];
  // The helpers append to detail and take it to be 512 bytes, so it must exist and start empty
  // even for a caller that wants no text.
  if (!detail) detail = own_detail;
  detail[0] = 0;
  char work[WORK];
  if (!value) value = const_cast<char*>("");
  // A value longer than the working copy is refused, never cut.
  if (!copy_fits(value, work, sizeof work)) return fail(KIND_TOO_LARGE);
  trim(work);
  // Cut before the test for a global word, so that "inherit !important" still counts as one.
  const bool important = cut_important(work);
  const bool whole_global = is_global(work);
  // Puts the earlier flag back on each way out, error returns included. The guard takes the old
  // value before the assignment below changes it; the other order would save the new one.
  struct restore {
    bool saved;
    ~restore() { important_shorthand = saved; }
  } restore_important{important_shorthand};
  important_shorthand = important;
  char* parts[16];

  // The side tables share the order top, right, bottom, left, which expand_box maps values to and
  // the border cases index by side.
  static const uint32_t sides_margin[4] = {TOKEN("Margin-Top"), TOKEN("Margin-Right"), TOKEN("Margin-Bottom"),
                                           TOKEN("Margin-Left")};
  static const uint32_t sides_padding[4] = {TOKEN("Padding-Top"), TOKEN("Padding-Right"), TOKEN("Padding-Bottom"),
                                            TOKEN("Padding-Left")};
  static const uint32_t sides_inset[4] = {TOKEN("Top"), TOKEN("Right"), TOKEN("Bottom"), TOKEN("Left")};
  static const uint32_t colours[4] = {TOKEN("Border-Top-Color"), TOKEN("Border-Right-Color"),
                                      TOKEN("Border-Bottom-Color"), TOKEN("Border-Left-Color")};
  static const uint32_t styles[4] = {TOKEN("Border-Top-Style"), TOKEN("Border-Right-Style"),
                                     TOKEN("Border-Bottom-Style"), TOKEN("Border-Left-Style")};
  static const uint32_t widths[4] = {TOKEN("Border-Top-Width"), TOKEN("Border-Right-Width"),
                                     TOKEN("Border-Bottom-Width"), TOKEN("Border-Left-Width")};
  // Corners run clockwise from the top left, so the box rule gives each of two values to a pair of
  // opposite corners.
  static const uint32_t radii[4] = {TOKEN("Border-Top-Left-Radius"), TOKEN("Border-Top-Right-Radius"),
                                    TOKEN("Border-Bottom-Right-Radius"), TOKEN("Border-Bottom-Left-Radius")};

  switch (token) {
    case 0x700000ACu: return expand_box(e, token, work, slot, detail, sides_margin);
    case 0x700000CDu: return expand_box(e, token, work, slot, detail, sides_padding);
    case 0x70000137u: return expand_box(e, token, work, slot, detail, sides_inset);
    case 0x70000025u: return expand_box(e, token, work, slot, detail, colours);
    case 0x70000036u: return expand_box(e, token, work, slot, detail, styles);
    case 0x7000003Du: return expand_box(e, token, work, slot, detail, widths);
    case 0x70000030u: return expand_box(e, token, work, slot, detail, radii);

    case 0x70000012u: {  // background
      static const uint32_t tokens[5] = {TOKEN("Background-Attachment"), TOKEN("Background-Color"),
                                         TOKEN("Background-Image"), TOKEN("Background-Position"),
                                         TOKEN("Background-Repeat")};
      if (whole_global) {
        for (uint32_t t : tokens) store(e, t, work, slot);
        return 0;
      }
      css_background_s r;
      int rc = shorthand_get_background_values(e, work, parts, &r, detail);
      if (rc < 0) return rc;
      // position_2 needs no test, as it is filled only after position_1.
      if (r.attachment < 0 && r.color < 0 && r.image < 0 && r.position_1 < 0 && r.repeat < 0)
        return fail(KIND_REQUIRED);
      // Matches the first three tokens; the position is stored apart since it may have to be
      // joined from two parts.
      const int32_t first[3] = {r.attachment, r.color, r.image};
      store_indexed(e, parts, first, tokens, 3, slot);
      if (r.position_1 >= 0) {
        char position[256];
        std::snprintf(position, sizeof position, "%s%s%s", parts[r.position_1], r.position_2 >= 0 ? " " : "",
                      r.position_2 >= 0 ? parts[r.position_2] : "");
        store(e, tokens[3], position, slot);
      }
      if (r.repeat >= 0) store(e, tokens[4], parts[r.repeat], slot);
      return 0;
    }

    case 0x7000001Du: case 0x70000037u: case 0x70000031u: case 0x7000001Eu: case 0x7000002Cu: {  // border, sides
      // The side doubles as the index into colours, styles and widths; -1 stands for the border
      // itself and makes the range below 0 to 3.
      int side = token == 0x70000037u ? 0 : token == 0x70000031u ? 1 : token == 0x7000001Eu ? 2 : token == 0x7000002Cu ? 3 : -1;
      const int first = side < 0 ? 0 : side, last = side < 0 ? 3 : side;
      if (whole_global && !std::strchr(work, ' ')) {
        for (int s = first; s <= last; ++s) {
          store(e, colours[s], work, slot);
          store(e, styles[s], work, slot);
          store(e, widths[s], work, slot);
        }
        return 0;
      }
      css_border_s r;
      int rc = shorthand_get_border_values(e, work, parts, &r, detail);
      if (rc < 0) return rc;
      if (r.color < 0 && r.width < 0 && r.style < 0) return fail(KIND_REQUIRED);
      if (side < 0) {
        for (int s = 0; s < 4; ++s)
          if (r.color >= 0) store(e, colours[s], parts[r.color], slot);
        for (int s = 0; s < 4; ++s)
          if (r.style >= 0) store(e, styles[s], parts[r.style], slot);
        for (int s = 0; s < 4; ++s)
          if (r.width >= 0) store(e, widths[s], parts[r.width], slot);
      } else {
        if (r.color >= 0) store(e, colours[side], parts[r.color], slot);
        if (r.style >= 0) store(e, styles[side], parts[r.style], slot);
        if (r.width >= 0) store(e, widths[side], parts[r.width], slot);
      }
      return 0;
    }

    case 0x700000C4u: {  // outline
      css_outline_s r;
      int rc = shorthand_get_outline_values(e, work, parts, &r, detail);
      if (rc < 0) return rc;
      if (r.color < 0 && r.width < 0 && r.style < 0) return fail(KIND_REQUIRED);
      const int32_t fields[3] = {r.color, r.style, r.width};
      static const uint32_t tokens[3] = {TOKEN("Outline-Color"), TOKEN("Outline-Style"), TOKEN("Outline-Width")};
      store_indexed(e, parts, fields, tokens, 3, slot);
      return 0;
    }

    case 0x70000069u: return expand_flex(e, work, slot, detail);

    case 0x7000006Cu: {  // flex-flow
      static const uint32_t tokens[2] = {TOKEN("Flex-Direction"), TOKEN("Flex-Wrap")};
      if (whole_global && !std::strchr(work, ' ')) {
        for (uint32_t t : tokens) store(e, t, work, slot);
        return 0;
      }
      css_flex_flow_s r;
      int rc = shorthand_get_flex_flow_values(e, work, parts, &r, detail);
      if (rc < 0) return rc;
      if (r.direction < 0 && r.wrap < 0) return fail(KIND_REQUIRED);
      const int32_t fields[2] = {r.direction, r.wrap};
      store_indexed(e, parts, fields, tokens, 2, slot);
      return 0;
    }

    case 0x70000071u: {  // font
      if (whole_global && !std::strchr(work, ' ')) {
        for (const char* name : {"Font-Family", "Font-Size", "Font-Style", "Font-Variant", "Font-Weight", "Line-Height"})
          store(e, css_property_token(name), work, slot, true);
        return 0;
      }
      return expand_font(e, work, slot, detail);
    }

    case 0x70000083u: return expand_pair(e, work, slot, TOKEN("Row-Gap"), TOKEN("Column-Gap"), gap_value, false);
    case 0x7000008Fu:
      return expand_pair(e, work, slot, TOKEN("Grid-Row-Gap"), TOKEN("Grid-Column-Gap"), gap_value, false);
    case 0x700000D6u:
      return expand_pair(e, work, slot, TOKEN("Pause-Before"), TOKEN("Pause-After"), pause_generic, true);

    case 0x700000FEu: {  // text-decoration
      static const uint32_t tokens[4] = {TOKEN("Text-Decoration-Color"), TOKEN("Text-Decoration-Line"),
                                         TOKEN("Text-Decoration-Style"), TOKEN("Text-Decoration-Thickness")};
      if (whole_global) {
        for (uint32_t t : tokens) store(e, t, work, slot);
        return 0;
      }
      css_text_decor_s r;
      int rc = shorthand_get_text_dec_values(e, work, parts, &r, detail);
      if (rc < 0) return rc;
      if (r.color < 0 && r.line < 0 && r.style < 0) return fail(KIND_REQUIRED);
      const int32_t fields[4] = {r.color, r.line, r.style, r.thickness};
      // The fields are offsets into work and not indexes into parts, so store_indexed cannot be
      // used.
      for (int i = 0; i < 4; ++i)
        if (fields[i] >= 0) store(e, tokens[i], work + fields[i], slot);
      return 0;
    }

    case 0x70000116u: {  // text-underline
      css_text_line_s r;
      int rc = shorthand_get_text_line_values(e, work, parts, &r, detail);
      if (rc < 0) return rc;
      if (r.style < 0 && r.color < 0 && r.mode < 0 && r.position < 0) return fail(KIND_REQUIRED);
      const int32_t fields[4] = {r.style, r.color, r.mode, r.position};
      static const uint32_t tokens[4] = {TOKEN("Text-Underline-Style"), TOKEN("Text-Underline-Color"),
                                         TOKEN("Text-Underline-Mode"), TOKEN("Text-Underline-Position")};
      store_indexed(e, parts, fields, tokens, 4, slot);
      return 0;
    }

    case 0x70000120u: {  // transition
      css_transition_s r;
      int rc = shorthand_get_transition_values(e, work, parts, &r, detail);
      if (rc < 0) return rc;
      if (r.property < 0 && r.duration < 0 && r.timing < 0 && r.delay < 0) return fail(KIND_REQUIRED);
      const int32_t fields[4] = {r.property, r.duration, r.timing, r.delay};
      static const uint32_t tokens[4] = {TOKEN("Transition-Property"), TOKEN("Transition-Duration"),
                                         TOKEN("Transition-Timing-Function"), TOKEN("Transition-Delay")};
      store_indexed(e, parts, fields, tokens, 4, slot);
      return 0;
    }

    default:
      // Passes on the value as it came and not work, so the grid code sees the text uncut, with
      // its "!important" if it had one.
      return expand_grid_shorthand(e, token, value, slot, detail);
  }
}
