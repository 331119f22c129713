// data_sheet styles: the shared style records, their fonts and computed
// values, style text (reading and the two writing forms), border values,
// references and use counts, and style profiles over a list of cells.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_colors.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "FrameWork/Support/strings/xstring_measure.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace {

// Null until ds_set_color_functions is called. The pointer is kept and not the table's contents,
// so the table must outlive every style read or written through it.
const ds_color_functions_s* registered_colours = nullptr;

// The position in this list is part of the stored value: a border style is KEYWORD plus the index,
// so "solid" is stored as 0x38000005. Reordering entries would change the meaning of stored
// records. Entry 0 is a placeholder that the reader and the writer both refuse.
const char* const border_styles[] = {"-@implied@-", "none",   "hidden", "dotted", "dashed", "solid",
                                     "double",      "groove", "ridge",  "inset",  "outset"};
// Same scheme as border_styles, with valid indexes 1 to 4; "thin" is stored as 0x38000002.
const char* const border_widths[] = {"-@implied@-", "-@-Auto-@-", "thin", "medium", "thick"};
// Tag for a keyword in a border's style or width. It is tested under the mask 0xF8000000, and the
// low 16 bits hold the list index. Width values without this tag are handled as measures.
constexpr uint32_t KEYWORD = 0x38000000u;
// Real colours fit in the low 24 bits, so any value with a non-zero top byte is written as
// "transparent". Zero can't mean "not set", because it is black.
constexpr uint32_t NO_COLOUR = 0xFF000000u;
// Put into a profile's text colour when the cells differ. Its top byte is non-zero too, so it
// can't collide with a real colour.
constexpr uint32_t MIXED_COLOUR = 0xFD000000u;
// Counts characters without the terminator; style_to_string copies one byte more than the text
// length.
constexpr size_t STYLE_TEXT_LIMIT = 1048575;
// Counts characters without the terminator, so a caller's error buffer needs 256 bytes.
constexpr size_t ERROR_TEXT_LIMIT = 255;

using xString::detail::ascii_lower;

bool equal_no_case(const char* a, const char* b) { return xString::detail::compare_no_case(a, b) == 0; }

// `word` is in lower case.
bool starts_no_case(const char* text, const char* word) {
  // A text shorter than the word ends the loop by itself, since its terminating zero never equals
  // a letter of the word.
  for (; *word; ++text, ++word)
    if (ascii_lower(*text) != *word) return false;
  return true;
}

// The index of a keyword in a list (placeholder at 0), or -1.
int keyword_index(const char* const* list, int count, const char* word) {
  // The placeholder is compared like the others, so 0 can come back and callers have to reject it
  // apart from -1.
  for (int i = 0; i < count; ++i)
    if (equal_no_case(list[i], word)) return i;
  return -1;
}

// Reads three or six hex digits with an optional '#', and puts red in the lowest byte. "#1af"
// gives red 0x11, green 0xAA and blue 0xFF, stored as 0xFFAA11. The output is left alone on
// failure.
int local_hex(const char* text, unsigned long* colour) {
  const char* d = text[0] == '#' ? text + 1 : text;
  size_t n = std::strlen(d);
  if (n != 3 && n != 6) return ERROR_SOFT;
  unsigned v[6];
  for (size_t i = 0; i < n; ++i) {
    const int digit = xString::hex_char_to_nybble(d[i]);
    if (digit < 0) return ERROR_SOFT;
    v[i] = static_cast<unsigned>(digit);
  }
  // In the short form, multiplying by 17 doubles the digit: 0xA * 17 is 0xAA.
  unsigned r = n == 6 ? v[0] * 16 + v[1] : v[0] * 17, g = n == 6 ? v[2] * 16 + v[3] : v[1] * 17,
           b = n == 6 ? v[4] * 16 + v[5] : v[2] * 17;
  *colour = r | (g << 8) | (b << 16);
  return 0;
}

// One colour word of a style text or border.
int read_colour(const char* word, uint32_t* colour) {
  // The first characters pick the syntax: '#' or a digit means hex, "rgb" means decimal, and the
  // rest is looked up as a name. Hex digits that start with a letter therefore need the '#'. With
  // no colour table registered, hex is the one form that can be read.
  unsigned long value = 0;
  int result = 0;
  const ds_color_functions_s* f = registered_colours;
  if (word[0] == '#' || (word[0] >= '0' && word[0] <= '9')) {
    result = f != nullptr ? f->hex_to_rgb(word, &value) : local_hex(word, &value);
    // Every hex failure is reported under this one code, whichever reader was used. As an int it
    // is negative, which is what callers test for.
    if (result < 0) return static_cast<int>(0x80400000u);
  } else if (starts_no_case(word, "rgb")) {
    result = f != nullptr ? f->decimal_to_rgb(word, &value) : static_cast<int>(0x80400000u);
  } else {
    result = f != nullptr ? f->name_to_rgb(word, &value, nullptr) : static_cast<int>(0x81800000u);
  }
  if (result < 0) return result;
  *colour = static_cast<uint32_t>(value);
  return 0;
}

void write_colour(uint32_t colour, std::string& out) {
  char text[64];
  if ((colour & 0xFF000000u) != 0) {
    out += "transparent";
    return;
  }
  if (registered_colours != nullptr && registered_colours->rgb_to_name(colour, text, 3) == 0) {
    // Colour names are put in lower case; a text that came back in "rgb(" form is left as it is.
    if (std::strncmp(text, "rgb(", 4) != 0)
      for (char* c = text; *c; ++c) *c = ascii_lower(*c);
    out += text;
    return;
  }
  // Written without blanks, because string_to_border_style splits its text at blanks and needs the
  // colour to be one word. Red, 0x0000FF, becomes "rgb(255,0,0)".
  std::snprintf(text, sizeof(text), "rgb(%u,%u,%u)", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  out += text;
}

// Appends the measure and returns true, or appends nothing and returns false when the value is 0,
// one of the two highest values, or can't be converted. Callers use false to leave the property
// out or choose a fallback.
bool measure_text(uint32_t value, std::string& out) {
  if (value == 0 || value == 0xFFFFFFFFu || value == 0xFFFFFFFEu) return false;
  char text[64];
  if (xString::pvalue_to_string(value, text) != 0) return false;
  out += text;
  return true;
}

// Builds the "name: value; name: value" text that string_to_style can split again.
struct item_writer {
  std::string text;
  void add(const char* name, const std::string& value) {
    // Counts the "; " before every item but the first and the ": " after the name. An item that
    // would pass the limit is dropped whole, so the text never ends in half a property, and a
    // shorter later item may still fit.
    size_t grow = (text.empty() ? 0 : 2) + std::strlen(name) + 2 + value.size();
    if (text.size() + grow > STYLE_TEXT_LIMIT) return;
    if (!text.empty()) text += "; ";
    text += name;
    text += ": ";
    text += value;
  }
};

void trim_right(std::string& s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
}

// Collects messages in the caller's buffer, which may be null. `any` is set even when a message is
// dropped for lack of room or buffer, so the result code doesn't depend on what was stored.
struct error_list {
  char* text;
  size_t length = 0;
  bool any = false;
  void add(const std::string& entry) {
    any = true;
    if (text == nullptr) return;
    size_t grow = (length ? 2 : 0) + entry.size();
    if (length + grow > ERROR_TEXT_LIMIT) return;
    if (length) {
      std::memcpy(text + length, ", ", 2);
      length += 2;
    }
    // The terminator is rewritten after each entry, so the buffer holds a complete string between
    // calls.
    std::memcpy(text + length, entry.data(), entry.size());
    length += entry.size();
    text[length] = 0;
  }
};

// Sides run top, right, bottom, left as 0 to 3. The mask bits 0x100000 << side and
// border_width_twips use the same order. The index isn't checked, so callers must stay within 0 to
// 3.
ds_border_s* border_of(ds_style_info_s* info, int side) {
  ds_border_s* list[4] = {&info->border_top, &info->border_right, &info->border_bottom, &info->border_left};
  return list[side];
}

const ds_border_s* border_of(const ds_style_info_s* info, int side) {
  // The cast lets both overloads share one list; the result is const again and nothing is written
  // through it.
  return border_of(const_cast<ds_style_info_s*>(info), side);
}

}  // namespace

void ds_set_color_functions(const ds_color_functions_s* functions) { registered_colours = functions; }
const ds_color_functions_s* ds_color_functions() { return registered_colours; }

// ---- Records and fonts.

int data_sheet::style_realloc(int count) {
  // Reserves room for at least two more records without changing the number of styles. A reserve
  // can move the records, so pointers into `styles` must not be held across this call.
  if (count < 2) count = 2;
  if (styles.capacity() < styles.size() + count) {
    styles.reserve(styles.size() + count);
    ++style_grow_count;
  }
  return 0;
}

// Frees the fonts but keeps the records. Clearing each handle prevents a second delete and makes
// style_get_font fall back to the default font.
int data_sheet::style_destroy_resources() {
  for (size_t i = 0; i < styles.size(); ++i) {
    platform::delete_font(styles[i].font);
    styles[i].font = nullptr;
  }
  return 0;
}

// Tries the style's own font, then the sheet's default, then the platform's. An index out of range
// is allowed, and style_get_font_metrics passes -1 to ask for the default.
platform::HFONT_M data_sheet::style_get_font(int index) const {
  if (index >= 0 && index < static_cast<int>(styles.size()) && styles[index].font != nullptr) return styles[index].font;
  return default_font != nullptr ? default_font : platform::default_font();
}

int data_sheet::style_get_font_metrics(ds_style_s* style, platform::HFONT_M font) {
  // A null font means the style's own font, or the default when it has none.
  if (font == nullptr) font = style->font != nullptr ? style->font : style_get_font(-1);
  platform::font_info_s info{};
  platform::get_font_info(font, nullptr, &info);
  style->font_ascent = static_cast<int16_t>(info.ascent);
  style->font_height = static_cast<int16_t>(info.height);
  return 0;
}

// Makes a font from the style's name, size and style bits. A style that sets none of these gets no
// font of its own and returns 0, and style_get_font then supplies the default.
int data_sheet::style_create_font(ds_style_s* style) {
  std::string face(style->font_name, strnlen(style->font_name, sizeof(style->font_name)));
  // A font list is cut at its first comma: "Arial, Helvetica" asks for "Arial".
  face = face.substr(0, face.find(','));
  trim_right(face);
  bool size_set = style->font_size != 0 && style->font_size != 0xFFFFFFFFu && style->font_size != 0xFFFFFFFEu;
  // 0x3F covers bold, italic, line-through, super and sub. The underline bits 0x700 lie outside
  // it, so underlining alone doesn't create a font.
  if (face.empty() && !size_set && (style->font_style_bits & 0x3F) == 0) return 0;
  if (default_font == nullptr) default_font = platform::default_font();
  platform::font_request_s base{};
  platform::font_info_s base_info{};
  if (platform::get_font_info(default_font, &base, &base_info) < 0) {
    mb::internal("data_sheet::style_create_font", 1, -1);
    return ERROR_WINDOWS_API;
  }
  platform::font_request_s request{};
  int twips = 0;
  if (size_set) xString::pv_to_twips(style->font_size, &twips, 0, 0);
  // There are 15 twips to a pixel here, so a 240 twip size requests a height of -16. Without a
  // usable size the default font's height is taken.
  request.height = twips != 0 ? -(twips / 15) : base.height;
  request.weight = (style->font_style_bits & 1) ? 700 : 400;
  request.italic = (style->font_style_bits & 2) ? 1 : 0;
  const std::string& name = (face.empty() || equal_no_case(face.c_str(), "(default)")) ? std::string(base.face) : face;
  std::snprintf(request.face, sizeof(request.face), "%s", name.c_str());
  platform::HFONT_M font = platform::create_font(&request);
  if (font == nullptr) {
    mb::internal("data_sheet::style_create_font", 2, -1);
    return ERROR_WINDOWS_API;
  }
  // The old font is deleted after the new one exists, so a failed creation leaves the style with
  // the font it had. The style must own that handle; a copy of another record has to clear it
  // first.
  if (style->font != nullptr) platform::delete_font(style->font);
  style->font = font;
  return 0;
}

// Fills the fields derived from the style info: font, metrics, twips and pixels. With `recreate` 0
// an existing font is kept, so pass 1 after changing a font property.
int data_sheet::style_calculate_values(ds_style_s* style, int recreate) {
  int twips = 0;
  style->font_size_twips = xString::pv_to_twips(style->font_size, &twips, 0, 0) >= 0 ? twips : 0;
  if (style->font == nullptr || recreate) {
    style_create_font(style);
    // Runs even if no font was made, since the metrics then come from the default font.
    style_get_font_metrics(style, nullptr);
  }
  for (int side = 0; side < 4; ++side) {
    const ds_border_s* b = border_of(static_cast<const ds_style_info_s*>(style), side);
    twips = 0;
    // Keyword widths such as "thin" have no measure to convert and give 0 twips, as do failed
    // conversions.
    style->border_width_twips[side] =
        (b->width & 0xF8000000u) != KEYWORD && xString::pv_to_twips(b->width, &twips, 0, 0) >= 0 ? twips : 0;
  }
  uint32_t measures[5] = {style->first_indent, style->left_indent, style->right_indent, style->top_padding,
                          style->bottom_padding};
  int32_t* pixels[5] = {&style->first_indent_px, &style->left_indent_px, &style->right_indent_px,
                        &style->top_padding_px, &style->bottom_padding_px};
  for (int i = 0; i < 5; ++i) {
    twips = 0;
    // Pixels are twips divided by 15 and cut to a whole number: 100 twips become 6 pixels.
    if (measures[i] != 0 && xString::pv_to_twips(measures[i], &twips, 0, 0) >= 0) *pixels[i] = twips / 15;
  }
  return 0;
}

int data_sheet::style_add_record(const ds_style_info_s* info) {
  ds_style_s record{};
  // Copies the info part alone. The rest of the record stays zeroed, so there is no font yet and
  // the calculation below makes one although `recreate` is 0.
  static_cast<ds_style_info_s&>(record) = *info;
  record.info_size = 0;
  style_calculate_values(&record, 0);
  return style_add_record(&record);
}

// Stores the record as given, font handle included, so the list takes over that font. Freed slots
// are reused first, the latest freed one before the others. No check for duplicates is made here;
// callers look with style_find_record first.
int data_sheet::style_add_record(const ds_style_s* style) {
  if (!free_styles.empty()) {
    int index = free_styles.back();
    free_styles.pop_back();
    styles[index] = *style;
    return index;
  }
  // A cell keeps its style index in 16 bits, so 65535 is the highest index that can be used.
  if (styles.size() >= 65536) return ERROR_MEMORY;
  styles.push_back(*style);
  return static_cast<int>(styles.size()) - 1;
}

// Writes to a chosen index and grows the list if needed. With 3 styles, setting index 5 creates
// blank records 3 and 4 as well. The caller's record is changed too, because its font and
// calculated values are filled in.
int data_sheet::style_set_record(int index, ds_style_s* style) {
  if (index < 0 || index > 65535) return ERROR_RANGE;
  if (index >= static_cast<int>(styles.size())) {
    ds_style_s blank{};
    // A zeroed colour would be black, so the filler records are given no colour explicitly.
    blank.text_color = blank.background_color = NO_COLOUR;
    styles.resize(index + 1, blank);
  }
  // The incoming handle may belong to another record, for example after get_style. Left in place,
  // it would be deleted by style_create_font.
  style->font = nullptr;
  style_calculate_values(style, 1);
  // Every style owns its font, the base style 0 too once a record is set there.
  platform::delete_font(styles[index].font);
  styles[index] = *style;
  // An index set directly must leave the free list, or the next style_add_record could overwrite
  // it.
  free_styles.erase(std::remove(free_styles.begin(), free_styles.end(), index), free_styles.end());
  return index;
}

// Compares the info part byte by byte and ignores info_size, the font and the calculated values.
// Bytes behind the end of a name count as well, so records to be matched should start zeroed. The
// first match wins.
int data_sheet::style_find_record(const ds_style_s* style) const {
  for (size_t i = 0; i < styles.size(); ++i) {
    // Freed slots may still hold their old contents and must not be handed out as a match.
    if (std::find(free_styles.begin(), free_styles.end(), static_cast<int>(i)) != free_styles.end()) continue;
    ds_style_info_s a = styles[i], b = *style;
    a.info_size = b.info_size = 0;
    if (std::memcmp(&a, &b, sizeof(ds_style_info_s)) == 0) return static_cast<int>(i);
  }
  return ERROR_EOD;
}

int data_sheet::style_find_record(const char* name) const {
  if (name == nullptr) return ERROR_EOD;
  for (size_t i = 0; i < styles.size(); ++i)
    if (std::strcmp(styles[i].style_name, name) == 0) return static_cast<int>(i);
  return ERROR_EOD;
}

// Returns the index of a style equal to the text, adding one if there is none, so equal texts
// share a record. Properties that could be read are used even if others were faulty; error_text
// holds the complaints.
int data_sheet::style_index_for_text(const char* text, char* error_text) {
  ds_style_s record{};
  int result = string_to_style(text, &record, error_text, nullptr);
  record.info_size = 0;
  int found = style_find_record(&record);
  if (found >= 0) return found;
  // The cast chooses the overload that calculates the font and values. Passing the ds_style_s
  // pointer would store the record without them.
  int added = style_add_record(static_cast<const ds_style_info_s*>(&record));
  return added < 0 ? added : (result < 0 ? added : added);
}

// Walks all rows and columns, so the cost grows with the sheet and not with the number of hits.
// The list is emptied first, and its final length is returned. The low bits of an error code give
// the position of the wrong argument.
int data_sheet::style_get_references(int index, std::vector<ds_select_s>* list) const {
  if (index < 0 || index >= static_cast<int>(styles.size())) return ERROR_RANGE | 1;
  if (list == nullptr) return ERROR_PARAMETER | 2;
  list->clear();
  for (int r = 0; r < row_count; ++r) {
    for (int c = 0; c < column_count; ++c) {
      ds_cell_s cell;
      get_cell_record(get_index_position(r, c), &cell);
      if (cell.style_index == index) list->push_back(ds_select_s{r, c});
    }
  }
  return static_cast<int>(list->size());
}

int data_sheet::style_get_references(const char* reference, std::vector<ds_select_s>* list) const {
  if (reference == nullptr) return ERROR_PARAMETER | 1;
  int index = 0;
  // "#12" means style index 12; a reference without '#' is taken as a style name.
  if (reference[0] == '#') {
    const char* d = reference + 1;
    bool negative = *d == '-';
    if (negative) ++d;
    if (*d == 0) return ERROR_PARAMETER | 1;
    int64_t value = 0;
    for (; *d; ++d) {
      if (*d < '0' || *d > '9') return ERROR_PARAMETER | 1;
      value = value * 10 + (*d - '0');
      // Checked after each digit, so the 64-bit value can't overflow however long the number is.
      if (value > 0x7FFFFFFF) return ERROR_PARAMETER | 1;
    }
    // "#-5" is well formed but out of range, while "#-" and "#5x" have already been refused as bad
    // parameters.
    if (negative || value >= static_cast<int64_t>(styles.size())) return ERROR_RANGE | 1;
    index = static_cast<int>(value);
  } else {
    index = style_find_record(reference);
    if (index < 0) return ERROR_EOD | 1;
  }
  return style_get_references(index, list);
}

// Counts the cells that use each style at the moment of the call, for is_style_referenced. Call it
// again after cells or styles change, before relying on the counts.
int data_sheet::style_create_use_table() {
  style_use.assign(styles.size() + 2, 0);
  for (int p = 0; p < row_count * column_count; ++p) {
    // A map position of -1 has no cell record behind it, so it doesn't count as a use.
    if (get_map_position(p) == -1) continue;
    ds_cell_s cell;
    if (get_cell_record(p, &cell) < 0) continue;
    if (cell.style_index < styles.size()) ++style_use[cell.style_index];
  }
  return 0;
}

// Returns the number of uses found by the last style_create_use_table, not just 0 or 1. A style
// added since then reports 0.
int data_sheet::is_style_referenced(int index) const {
  if (index < 0 || index >= static_cast<int>(styles.size()) || index >= static_cast<int>(style_use.size())) return 0;
  return style_use[index];
}

// The output is cleared first, so it is a zeroed record on failure, including for freed indexes.
// On success the copy carries the sheet's font handle, which the caller must not delete.
int data_sheet::get_style(int index, ds_style_s* out) const {
  *out = ds_style_s{};
  if (styles.empty() || index < 0 || index >= static_cast<int>(styles.size())) return ERROR_EOD;
  if (std::find(free_styles.begin(), free_styles.end(), index) != free_styles.end()) return ERROR_EOD;
  *out = styles[index];
  return 0;
}

int data_sheet::get_style_name(int index, char* text) const {
  text[0] = 0;
  ds_style_s style;
  int result = get_style(index, &style);
  if (result < 0) return result;
  // Copies the whole name field whatever the length of the name, so the buffer must be as large as
  // that field.
  std::memcpy(text, style.style_name, sizeof(style.style_name));
  return 0;
}

int data_sheet::style_to_string(int index, char* text, int form) const {
  text[0] = 0;
  if (styles.empty() || index < 0 || index >= static_cast<int>(styles.size())) return ERROR_EOD;
  return style_to_string(static_cast<const ds_style_info_s*>(&styles[index]), text, form);
}

// ---- Style text.

int data_sheet::style_to_string_border(const ds_border_s* border, char* text) {
  // Writes colour, width and style, the order that string_to_border_style expects, for example
  // "rgb(255,0,0) thin solid".
  text[0] = 0;
  uint32_t style = border->style;
  // A border with no style keyword is refused, and style_to_string then leaves that side out.
  if ((style & 0xF8000000u) != KEYWORD || (style & 0xFFFF) < 1 || (style & 0xFFFF) > 10) return ERROR_SYNTAX;
  std::string out;
  write_colour(border->colour, out);
  out += ' ';
  uint32_t width = border->width;
  // The width is a keyword if tagged as one, otherwise a measure, and "medium" if neither can be
  // written.
  if ((width & 0xF8000000u) == KEYWORD && (width & 0xFFFF) >= 1 && (width & 0xFFFF) <= 4)
    out += border_widths[width & 0xFFFF];
  else if (!measure_text(width, out))
    out += "medium";
  out += ' ';
  out += border_styles[style & 0xFFFF];
  std::memcpy(text, out.c_str(), out.size() + 1);
  return 0;
}

// Form 0 puts horizontal alignment, wrap and vertical alignment together in one text-align item.
// Other forms write text-align and vertical-align separately and leave wrap out. The caller's
// buffer must have room for the whole text, as no size is passed.
int data_sheet::style_to_string(const ds_style_info_s* info, char* text, int form) {
  text[0] = 0;
  item_writer w;
  auto flush = [&]() { std::memcpy(text, w.text.c_str(), w.text.size() + 1); };
  std::string value;
  if (info->text_color != 0 && info->text_color < 0x1000000u) {
    write_colour(info->text_color, value);
    w.add("color", value);
  }
  if (info->background_color != NO_COLOUR) {
    value.clear();
    write_colour(info->background_color < 0x1000000u ? info->background_color : NO_COLOUR, value);
    w.add("background-color", value);
  }
  const char* border_names[4] = {"border-top", "border-right", "border-bottom", "border-left"};
  for (int side = 0; side < 4; ++side) {
    const ds_border_s* b = border_of(info, side);
    char border[256];
    if (b->width != 0 && style_to_string_border(b, border) == 0) w.add(border_names[side], border);
  }
  // One byte larger than the 64 copied, so a name that fills its field is still terminated.
  char font[65] = {};
  std::memcpy(font, info->font_name, 64);
  if (font[0] != 0 && !equal_no_case(font, "(default)")) w.add("font-family", font);
  value.clear();
  if (measure_text(info->font_size, value)) w.add("font-size", value);
  if (info->font_style_bits & 0x1) w.add("font-weight", "bold");
  if (info->font_style_bits & 0x2) w.add("font-style", "italic");
  value.clear();
  if (info->font_style_bits & 0x4) value += "line-through ";
  // 0x500 becomes "underline accounting", which string_to_style turns back into 0x500.
  if (info->font_style_bits & 0x700) {
    value += (info->font_style_bits & 0x100) ? "underline " : "double-underline ";
    if (info->font_style_bits & 0x400) value += "accounting ";
  }
  trim_right(value);
  if (!value.empty()) w.add("text-decoration", value);
  // Super and sub share the vertical-align name with the cell alignment below, so other forms than
  // 0 can write this property twice.
  if (info->font_style_bits & 0x30) w.add("vertical-align", (info->font_style_bits & 0x20) ? "sub" : "super");
  uint32_t align = info->align_bits;
  uint32_t horizontal = align & 0x1C00, vertical = align & 0x300;
  const char* h_word = nullptr;
  char character[32] = {};
  switch (horizontal) {
    case 0: break;
    case 0x400: h_word = "left"; break;
    case 0x800: h_word = "center"; break;
    case 0xC00: h_word = "right"; break;
    case 0x1000: h_word = "justify"; break;
    // Alignment on a character: the low byte is the character and bits 24 to 29 are the digits.
    // 0x0200142E gives "align(2,.)". Other forms write plain "right" instead.
    case 0x1400:
      if (form != 0) {
        h_word = "right";
      } else {
        int digits = static_cast<int>((align >> 24) & 0x3F);
        if ((align & 0xFF) != 0)
          std::snprintf(character, sizeof(character), "align(%d,%c)", digits, static_cast<char>(align & 0xFF));
        else
          std::snprintf(character, sizeof(character), "align(%d)", digits);
        h_word = character;
      }
      break;
    default:
      // Reached for 0x1800 and 0x1C00. The properties gathered so far are still handed to the
      // caller along with the error.
      flush();
      mb::internal("data_sheet::style_to_string", 5, -1);
      return ERROR_CONDITION;
  }
  // Indexed by the two vertical bits moved down by 8: 0x100 is "middle", 0x200 "top" and 0x300
  // "bottom".
  const char* v_words[4] = {nullptr, "middle", "top", "bottom"};
  const char* v_word = v_words[vertical >> 8];
  if (form != 0) {
    if (h_word != nullptr) w.add("text-align", h_word);
    if (v_word != nullptr) w.add("vertical-align", v_word);
  } else {
    value.clear();
    if (h_word != nullptr) value += std::string(h_word) + " ";
    if (align & 0x2000) value += "wrap ";
    if (v_word != nullptr) value += v_word;
    trim_right(value);
    if (!value.empty()) w.add("text-align", value);
  }
  const char* measure_names[5] = {"text-indent", "padding-left", "padding-right", "padding-top", "padding-bottom"};
  uint32_t measures[5] = {info->first_indent, info->left_indent, info->right_indent, info->top_padding,
                          info->bottom_padding};
  for (int i = 0; i < 5; ++i) {
    value.clear();
    if (measure_text(measures[i], value)) w.add(measure_names[i], value);
  }
  flush();
  return 0;
}

// Needs three words in the order colour, width, style; text behind the third is ignored. The
// result is built in a local border, so the caller's border stays unchanged on failure.
int data_sheet::string_to_border_style(const char* text, ds_border_s* border) {
  if (text == nullptr) return ERROR_SYNTAX;
  char words[3][64] = {};
  const char* at = text;
  for (int i = 0; i < 3; ++i) {
    while (*at == ' ' || *at == '\t') ++at;
    if (*at == 0) return ERROR_SYNTAX;
    int n = 0;
    while (*at != 0 && *at != ' ' && *at != '\t') {
      // Longer words are cut at 62 characters but read to their end, so the next word still starts
      // in the right place. The zeroed array supplies the terminator.
      if (n < 62) words[i][n++] = *at;
      ++at;
    }
  }
  ds_border_s b{};
  int result = read_colour(words[0], &b.colour);
  if (result < 0) return result;
  // A leading digit marks a measure; other words must be width keywords.
  if (words[1][0] >= '0' && words[1][0] <= '9') {
    if ((result = xString::string_to_pvalue(words[1], &b.width)) < 0) return result;
  } else {
    int index = keyword_index(border_widths, 5, words[1]);
    // An unknown word and the placeholder give different codes; the same holds for the style word
    // below.
    if (index < 0) return ERROR_EOD;
    if (index == 0) return ERROR_SYNTAX;
    b.width = KEYWORD | static_cast<uint32_t>(index);
  }
  int style = keyword_index(border_styles, 11, words[2]);
  if (style < 0) return ERROR_EOD;
  if (style == 0) return ERROR_SYNTAX;
  b.style = KEYWORD | static_cast<uint32_t>(style);
  *border = b;
  return 0;
}

namespace {

// The text-align words: horizontal, wrap, vertical.
void read_alignment(const std::string& name, const char* value, ds_style_info_s* info, unsigned long* mask,
                    error_list& errors) {
  // Takes the words in any order. "center wrap top" sets 0x800, 0x2000 and 0x200, together 0x2A00,
  // and adds 0x3000000 to the mask.
  std::string word;
  bool h_set = false, v_set = false;
  auto take = [&](const std::string& w) {
    static const struct {
      const char* word;
      uint32_t bits;
      int kind;  // 0 horizontal, 1 wrap, 2 vertical
    } words[] = {{"left", 0x400, 0},  {"center", 0x800, 0}, {"right", 0xC00, 0},  {"justify", 0x1000, 0},
                 {"wrap", 0x2000, 1}, {"top", 0x200, 2},    {"middle", 0x100, 2}, {"bottom", 0x300, 2}};
    for (const auto& entry : words) {
      if (!equal_no_case(w.c_str(), entry.word)) continue;
      // Within one value the first horizontal and the first vertical word stand, and a second is
      // reported. "wrap" may be repeated.
      if ((entry.kind == 0 && h_set) || (entry.kind == 2 && v_set)) {
        errors.add("'" + name + "' " + w);
        return;
      }
      if (entry.kind == 0) {
        // The group is cleared first, so a later text-align item replaces an earlier one instead
        // of mixing their bits.
        info->align_bits = (info->align_bits & ~0x1C00u) | entry.bits;
        h_set = true;
      } else if (entry.kind == 2) {
        info->align_bits = (info->align_bits & ~0x300u) | entry.bits;
        v_set = true;
      } else {
        info->align_bits |= entry.bits;
      }
      *mask |= entry.kind == 2 ? 0x2000000ul : 0x1000000ul;
      return;
    }
    errors.add("'" + name + "' " + w);
  };
  for (const char* c = value;; ++c) {
    // The terminating zero also counts as a separator, so the last word is taken before the loop
    // ends.
    if (*c == ' ' || *c == '\t' || *c == 0) {
      if (!word.empty()) take(word);
      word.clear();
      if (*c == 0) break;
    } else {
      word.push_back(*c);
    }
  }
}

}  // namespace

// Reads items separated by ';' or line breaks and carries on after a bad one, so `info` holds what
// could be read even when ERROR_SYNTAX is returned. The mask tells which properties the text set,
// using the bits that style_set_cell_profile applies. A null text gives an unset style and a mask
// of 0.
int data_sheet::string_to_style(const char* text, ds_style_info_s* info, char* error_text, unsigned long* mask_out) {
  *info = ds_style_info_s{};
  info->text_color = NO_COLOUR;
  info->background_color = NO_COLOUR;
  unsigned long mask = 0;
  if (error_text != nullptr) error_text[0] = 0;
  error_list errors{error_text};
  const char* at = text != nullptr ? text : "";
  while (*at != 0) {
    while (*at == ' ' || *at == '\t' || *at == ';' || *at == '\r' || *at == '\n') ++at;
    if (*at == 0) break;
    const char* item_end = at;
    while (*item_end != 0 && *item_end != ';' && *item_end != '\r' && *item_end != '\n') ++item_end;
    const char* colon = static_cast<const char*>(std::memchr(at, ':', item_end - at));
    if (colon == nullptr) {
      at = item_end;
      continue;
    }
    // An overlong item ends the reading, and the properties before it stand. The 16 extra
    // characters leave room for blanks that are trimmed below, after which the value is held to
    // 255.
    if (colon - at > 255 || item_end - colon - 1 > 255 + 16) break;
    std::string name(at, colon);
    for (char& c : name) c = ascii_lower(c);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    const char* v = colon + 1;
    while (v < item_end && (*v == ' ' || *v == '\t')) ++v;
    std::string value(v, item_end);
    trim_right(value);
    at = item_end;
    if (value.size() > 255) break;
    // "color:" without a value sets neither the property nor its mask bit.
    if (value.empty()) continue;
    const char* val = value.c_str();
    auto bad = [&]() { errors.add("'" + name + "'"); };
    if (name == "color" || name == "background-color") {
      uint32_t* target = name == "color" ? &info->text_color : &info->background_color;
      // Set before the value is read, so "transparent" counts as a given colour and can clear a
      // cell's colour when the mask is applied.
      mask |= name == "color" ? 0x40000 : 0x80000;
      if (equal_no_case(val, "transparent")) continue;
      uint32_t colour = 0;
      if (read_colour(val, &colour) < 0)
        errors.add("'" + name + "' color syntax");
      else
        *target = colour;
    } else if (name.compare(0, 7, "border-") == 0 &&
               (name == "border-top" || name == "border-right" || name == "border-bottom" || name == "border-left")) {
      int side = name == "border-top" ? 0 : name == "border-right" ? 1 : name == "border-bottom" ? 2 : 3;
      if (string_to_border_style(val, border_of(info, side)) < 0)
        bad();
      else
        mask |= 0x100000ul << side;
    } else if (name == "font-family") {
      std::snprintf(info->font_name, sizeof(info->font_name), "%s", val);
      mask |= 0x10000;
    } else if (name == "font-size") {
      mask |= 0x20000;
      if (xString::string_to_pvalue(val, &info->font_size) < 0) {
        // Zero means no measure, so a faulty size is left out when the style is written again.
        info->font_size = 0;
        bad();
      }
    } else if (name == "font-weight") {
      if (equal_no_case(val, "bold")) {
        info->font_style_bits |= 1;
        mask |= 1;
      } else {
        bad();
      }
    } else if (name == "font-style") {
      if (equal_no_case(val, "italic")) {
        info->font_style_bits |= 2;
        mask |= 2;
      } else {
        bad();
      }
    } else if (name == "text-decoration") {
      static const struct {
        const char* word;
        uint32_t bits;
      } kinds[] = {{"line-through", 0x4},
                   {"underline", 0x100},
                   {"double-underline", 0x200},
                   {"underline accounting", 0x500},
                   {"double-underline accounting", 0x600}};
      bool found = false;
      // The whole value is compared, so word order and the single blank matter.
      for (const auto& k : kinds) {
        if (!equal_no_case(val, k.word)) continue;
        // Separate items add up: "line-through" followed by "underline" gives 0x104.
        info->font_style_bits |= k.bits;
        // The mask covers the full underline group, so applying the style also clears the
        // underline bits it doesn't use.
        mask |= k.bits == 0x4 ? 0x4 : 0x700;
        found = true;
      }
      if (!found) bad();
    } else if (name == "vertical-align") {
      // This property does two jobs: super and sub go to the font bits, top, middle and bottom to
      // the cell alignment.
      if (equal_no_case(val, "super")) {
        info->font_style_bits |= 0x10;
        mask |= 0x30;
      } else if (equal_no_case(val, "sub")) {
        info->font_style_bits |= 0x20;
        mask |= 0x30;
      } else {
        uint32_t bits = equal_no_case(val, "top") ? 0x200 : equal_no_case(val, "middle") ? 0x100
                        : equal_no_case(val, "bottom")                                   ? 0x300
                                                                                         : 0;
        if (bits == 0) {
          bad();
        } else {
          // A vertical alignment that is already set stays. A text-align item read later does
          // replace it.
          if ((info->align_bits & 0x300) == 0) info->align_bits |= bits;
          mask |= 0x2000000;
        }
      }
    } else if (name == "text-align") {
      read_alignment(name, val, info, &mask, errors);
    } else if (name == "text-indent" || name == "padding-left" || name == "padding-right" || name == "padding-top" ||
               name == "padding-bottom") {
      uint32_t* target = name == "text-indent"     ? &info->first_indent
                         : name == "padding-left"  ? &info->left_indent
                         : name == "padding-right" ? &info->right_indent
                         : name == "padding-top"   ? &info->top_padding
                                                   : &info->bottom_padding;
      if (xString::string_to_pvalue(val, target) < 0) {
        *target = 0;
        bad();
      }
    } else if (name == "word-wrap") {
      if (equal_no_case(val, "normal"))
        info->text_wrap = 1;
      else
        bad();
    } else {
      errors.add("'" + name + "' unknown property");
    }
  }
  if (mask_out != nullptr) *mask_out = mask;
  return errors.any ? ERROR_SYNTAX : 0;
}

// ---- Profiles.

int data_sheet::style_to_style_set(const ds_style_s* style, ds_set_style_s* profile) {
  *profile = ds_set_style_s{};
  // The mask is still 0, so style_set_cell_profile changes no property until the caller sets bits.
  profile->size = sizeof(ds_set_style_s);
  profile->style = *style;
  return 0;
}

// The first real cell supplies the values and the others are compared with it. A mask bit here
// means that the cells differ in that property, whereas in style_set_cell_profile it means that
// the property is to be applied. Clear or choose the bits before passing the same profile on.
int data_sheet::style_get_cell_profile(ds_set_style_s* profile) {
  profile->mask = 0;
  uint32_t mask = 0;
  bool first = true;
  for (int i = 0; i < profile->cell_count && profile->cell_list != nullptr; ++i) {
    ds_cell_s cell;
    // A cell that can't be read counts as a default cell instead of ending the scan.
    if (get_cell_record(profile->cell_list[i].row, profile->cell_list[i].column, &cell) < 0) cell = ds_cell_s{};
    if (cell.flags & DS_CF_NON_CELL) continue;
    ds_style_s style{};
    if (cell.style_index < styles.size()) style = styles[cell.style_index];
    const ds_style_info_s& s = style;
    int type = static_cast<int>(cell.flags & DS_CF_DISPLAY_TYPE_MASK);
    int is_protected = (cell.flags & DS_CF_PROTECTED) != 0, read_only = (cell.flags & DS_CF_READ_ONLY) != 0;
    if (first) {
      profile->style = s;
      profile->display_type = type;
      profile->is_protected = is_protected;
      profile->read_only = read_only;
      first = false;
      continue;
    }
    ds_style_info_s& p = profile->style;
    if (s.text_color != p.text_color) {
      mask |= 0x40000;
      // Later cells then differ from this marker as well, which has no further effect because the
      // bit is already set.
      p.text_color = MIXED_COLOUR;
    }
    if (s.background_color != p.background_color) mask |= 0x80000;
    for (int side = 0; side < 4; ++side)
      if (std::memcmp(border_of(&s, side), border_of(&p, side), sizeof(ds_border_s)) != 0) mask |= 0x100000u << side;
    if (!equal_no_case(s.font_name, p.font_name)) mask |= 0x10000;
    if (s.font_size != p.font_size) mask |= 0x20000;
    // Each group doubles as its own mask bits, so a difference in one underline bit marks all of
    // 0x700.
    for (uint32_t group : {0x1u, 0x2u, 0x4u, 0x30u, 0x700u})
      if ((s.font_style_bits & group) != (p.font_style_bits & group)) mask |= group;
    // Covers the horizontal bits, wrap, and the alignment character and digits. The vertical bits
    // 0x300 are left out and compared on their own line.
    if ((s.align_bits & 0x3FF03CFFu) != (p.align_bits & 0x3FF03CFFu)) mask |= 0x1000000;
    if ((s.align_bits & 0x300) != (p.align_bits & 0x300)) mask |= 0x2000000;
    if (type != profile->display_type) mask |= 0x1000;
    if (s.caller_options != p.caller_options) mask |= 0x2000;
    if (is_protected != profile->is_protected) mask |= 0x4000;
    if (read_only != profile->read_only) mask |= 0x8000;
    if (s.first_indent != p.first_indent) mask |= 0x8000000;
    if (s.left_indent != p.left_indent) mask |= 0x10000000;
    if (s.right_indent != p.right_indent) mask |= 0x20000000;
    if (s.top_padding != p.top_padding) mask |= 0x40000000;
    if (s.bottom_padding != p.bottom_padding) mask |= 0x80000000u;
  }
  // Bottom padding uses the top bit, so the signed mask can be negative; test its bits and not its
  // sign.
  profile->mask = static_cast<int32_t>(mask);
  profile->is_protected = profile->is_protected != 0;
  profile->read_only = profile->read_only != 0;
  return 0;
}

// Applies the masked properties to a copy of each cell's own style, so the others stay as they
// were cell by cell. Shared records aren't edited, and cells outside the list keep their look.
int data_sheet::style_set_cell_profile(ds_set_style_s* profile) {
  uint32_t mask = static_cast<uint32_t>(profile->mask);
  const ds_style_info_s& p = profile->style;
  for (int i = 0; i < profile->cell_count && profile->cell_list != nullptr; ++i) {
    int row = profile->cell_list[i].row, column = profile->cell_list[i].column;
    ds_cell_s cell;
    if (get_cell_record(row, column, &cell) < 0) cell = ds_cell_s{};
    if (cell.flags & DS_CF_NON_CELL) continue;
    ds_style_s copy{};
    if (cell.style_index < styles.size()) copy = styles[cell.style_index];
    // The handle belongs to the stored record. Without this, style_calculate_values would delete a
    // font that other cells still use.
    copy.font = nullptr;
    if (mask & 0x40000) copy.text_color = p.text_color;
    if (mask & 0x80000) copy.background_color = p.background_color;
    for (int side = 0; side < 4; ++side)
      if (mask & (0x100000u << side)) *border_of(&copy, side) = *border_of(&p, side);
    if (mask & 0x10000) std::memcpy(copy.font_name, p.font_name, sizeof(copy.font_name));
    if (mask & 0x20000) copy.font_size = p.font_size;
    // Clears the group before copying, so the profile can switch bits off as well as on.
    for (uint32_t group : {0x1u, 0x2u, 0x4u, 0x30u, 0x700u})
      if (mask & group) copy.font_style_bits = (copy.font_style_bits & ~group) | (p.font_style_bits & group);
    if (mask & 0x1000000) copy.align_bits = (copy.align_bits & ~0x1C00u) | (p.align_bits & 0x1C00u);
    if (mask & 0x2000000) copy.align_bits = (copy.align_bits & ~0x300u) | (p.align_bits & 0x300u);
    if (mask & 0x2000) copy.caller_options = p.caller_options;
    if (mask & 0x8000000) copy.first_indent = p.first_indent;
    if (mask & 0x10000000) copy.left_indent = p.left_indent;
    if (mask & 0x20000000) copy.right_indent = p.right_indent;
    if (mask & 0x40000000) copy.top_padding = p.top_padding;
    if (mask & 0x80000000u) copy.bottom_padding = p.bottom_padding;
    copy.info_size = 0;
    // Looking first keeps the list small: 100 cells that share a style add at most one record,
    // since the second cell finds what the first added. It also avoids creating fonts for records
    // that already exist.
    int index = style_find_record(&copy);
    if (index < 0) {
      style_calculate_values(&copy, 1);
      // Stopping here, or on a failed cell write below, leaves the earlier cells with their new
      // style.
      if ((index = style_add_record(&copy)) < 0) return index;
    }
    cell.style_index = static_cast<uint16_t>(index);
    // The new style may use another font, so the stored text width no longer holds.
    cell.text_width = 0;
    if (mask & 0x4000) cell.flags = profile->is_protected ? cell.flags | DS_CF_PROTECTED : cell.flags & ~DS_CF_PROTECTED;
    if (mask & 0x8000) cell.flags = profile->read_only ? cell.flags | DS_CF_READ_ONLY : cell.flags & ~DS_CF_READ_ONLY;
    if (mask & 0x1000)
      cell.flags = (cell.flags & ~DS_CF_DISPLAY_TYPE_MASK) | (profile->display_type & DS_CF_DISPLAY_TYPE_MASK);
    int result = set_cell_record(row, column, &cell, 1);
    if (result < 0) return result;
    // Rows with a height_spec of their own aren't marked.
    if (ds_row_s* r = row_record(row))
      if (r->height_spec == 0) r->flags |= DS_RC_DIRTY;
  }
  return 0;
}
