// color_palette: reading and writing colour texts (names, hexadecimal and the
// CSS functional forms) and the nearest of the 16 standard HTML colours.
#include "FrameWork/Support/ui/color_palette.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet_colors.h"
#include "FrameWork/Support/strings/colour_text.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/ui/color_palette_detail.h"

namespace {

struct standard_colour {
  const char* name;
  uint32_t value;
};

// Values carry red in the low byte, so Red is 0x0000FF and Blue is 0xFF0000. The position of an
// entry is itself a result: color_to_standard_index returns it and ta_color_to_name takes it, so
// reordering the table changes what stored indexes mean.
const standard_colour standard[16] = {
    {"Black", 0x000000},  {"Aqua", 0xFFFF00},   {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF},
    {"Gray", 0x808080},   {"Green", 0x008000},  {"Lime", 0x00FF00},   {"Maroon", 0x000080},
    {"Navy", 0x800000},   {"Olive", 0x008080},  {"Purple", 0x800080}, {"Red", 0x0000FF},
    {"Silver", 0xC0C0C0}, {"Teal", 0x808000},   {"White", 0xFFFFFF},  {"Yellow", 0x00FFFF},
};

// Counts the terminator, so the longest functional text accepted has 127 characters.
constexpr int FUNCTIONAL_LIMIT = 128;
constexpr int FIELD_SIZE = 1024;

using xString::detail::ascii_lower;
using xString::detail::compare_no_case;

// Only the text is lowered, so the word must be given in lower case. A text shorter than the word
// fails at its terminator, before anything past its end is read.
bool starts_no_case(const char* text, const char* word) {
  for (; *word; ++text, ++word)
    if (ascii_lower(*text) != *word) return false;
  return true;
}

// 0x123456 becomes 0x563412. Bits 24-31 are dropped, and a second call restores the first 24-bit
// value.
uint32_t swap_red_blue(uint32_t rrggbb) {
  return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

// The table is prepared once: counted, converted, and its probe limit set.
struct prepared_table {
  int count = 0;
  // Upper limit on the steps of the search in name_to_rgb, which has no other stop for a name that
  // is absent.
  int probes = 0;
  bool in_order = true;
};

const prepared_table& table() {
  // The static initialiser runs once even when several threads arrive together. That matters
  // because the swap below changes the table in place, and a second pass would turn the values
  // back to 0xRRGGBB.
  static const prepared_table prepared = [] {
    prepared_table t;
    while (color_palette_names[t.count].name[0] != 0) {
      // The search by halves needs names in the order compare_no_case gives. At the first name
      // that sorts before its neighbour the count stops, and check_table passes that position on.
      // Equal neighbours are accepted.
      if (t.count > 0 && compare_no_case(color_palette_names[t.count].name, color_palette_names[t.count - 1].name) < 0) {
        t.in_order = false;
        break;
      }
      ++t.count;
    }
    for (int i = 0; i < t.count; ++i) color_palette_names[i].value = swap_red_blue(color_palette_names[i].value);
    // One probe for each halving of the count and two to spare: 16 entries give 16, 8, 4, 2, 1, so
    // 5 + 2 = 7.
    t.probes = 2;
    for (int n = t.count; n > 0; n /= 2) ++t.probes;
    return t;
  }();
  return prepared;
}

int check_table() {
  const prepared_table& t = table();
  if (t.in_order) return 0;
  mb::internal("color_palette::name_to_rgb", 1, t.count);
  return ERROR_CONDITION;
}

// The first name the palette's table gives a colour.
const char* palette_name(uint32_t colour) {
  // The table is sorted by name, so a colour with several names gets the alphabetically first.
  // Prepared values have bits 24-31 clear, so a colour with any of those bits set finds nothing.
  for (int i = 0; i < table().count; ++i)
    if (color_palette_names[i].value == colour) return color_palette_names[i].name;
  return nullptr;
}

// A functional form's text lowered, its keyword checked, and the reader set
// after its opening parenthesis.
int open_functional(const char* text, char* copy, const char* keyword, csvString& reader) {
  // The caller supplies the copy, with room for FUNCTIONAL_LIMIT characters, so the record handed
  // to the reader outlasts this call.
  size_t length = std::strlen(text);
  if (length >= FUNCTIONAL_LIMIT) return CP_ERROR_TOO_LONG;
  for (size_t i = 0; i <= length; ++i) copy[i] = ascii_lower(text[i]);
  size_t at = std::strlen(keyword);
  if (std::strncmp(copy, keyword, at) != 0) return CP_ERROR_FORM;
  while (copy[at] == ' ') ++at;
  // This also tells the keywords apart: "rgba(" passes the comparison with "rgb", but the
  // character that follows is then 'a' and the form is refused.
  if (copy[at] != '(') return CP_ERROR_FORM;
  reader.set_record(copy + at + 1);
  return 0;
}

// Reads the next field; an absent field is the empty text.
int next_field(csvString& reader, char* field) {
  // Callers may ignore the result, because the empty text left in the field makes read_component
  // and read_real return CP_ERROR_EMPTY.
  int result = reader.get_field(field, FIELD_SIZE);
  if (result < 0) {
    field[0] = 0;
    return result;
  }
  return 0;
}

bool cut_closing(char* field) {
  size_t n = std::strlen(field);
  if (n == 0 || field[n - 1] != ')') return false;
  field[n - 1] = 0;
  return true;
}

// After the last component: an explicit ")" field unless the component held
// it, then nothing more.
int close_functional(csvString& reader, bool closed) {
  char field[FIELD_SIZE];
  if (!closed) {
    if (next_field(reader, field) < 0 || std::strcmp(field, ")") != 0) return CP_ERROR_FORM;
  }
  // A field that can still be read here means text after the closing parenthesis, so success of
  // the reader is the failure case.
  if (reader.get_field(field, FIELD_SIZE) >= 0) return CP_ERROR_FORM;
  return 0;
}

// One rgb() component: digits up to 255, or digits and "%" up to 100.
int read_component(char* field) {
  if (field[0] == 0) return CP_ERROR_EMPTY;
  size_t n = std::strlen(field);
  bool percent = field[n - 1] == '%';
  // The percent sign is left out of the digit check. A lone "%" leaves no digits and is a form
  // error, not an empty one.
  if (percent) --n;
  if (n == 0) return CP_ERROR_FORM;
  int value = 0;
  for (size_t i = 0; i < n; ++i) {
    if (field[i] < '0' || field[i] > '9') return CP_ERROR_FORM;
    value = value * 10 + (field[i] - '0');
    // Holding the value at 100000 keeps a long row of digits from overflowing int, while it still
    // stays above both limits tested below.
    if (value > 100000) value = 100000;
  }
  if (percent) {
    // The sign is cut from the caller's own text, so a field read as a percentage comes back
    // changed.
    field[n] = 0;
    if (value > 100) return ERROR_EOD;
    // Integer division rounds down: "50%" gives 50 * 255 / 100 = 127.
    return value * 255 / 100;
  }
  return value > 255 ? ERROR_EOD : value;
}

// A decimal number field: trailing white space cut, leading blanks skipped,
// only digits, '-' and '.' allowed.
int read_real(char* field, double* value) {
  size_t n = std::strlen(field);
  while (n > 0 && (field[n - 1] == ' ' || field[n - 1] == '\t' || field[n - 1] == '\r' || field[n - 1] == '\n')) --n;
  field[n] = 0;
  char* at = field;
  while (*at == ' ') ++at;
  if (*at == 0) return CP_ERROR_EMPTY;
  // The check comes before strtod because strtod would also take exponents, hexadecimal, "inf" and
  // "nan". A leading '+' is refused as well.
  for (char* c = at; *c; ++c)
    if (!((*c >= '0' && *c <= '9') || *c == '-' || *c == '.')) return CP_ERROR_FORM;
  *value = std::strtod(at, nullptr);
  return 0;
}

double limit(double v, double low, double high) { return v < low ? low : (v > high ? high : v); }

// A saturation or lightness field: cut at its last '%', then read as a number.
int read_percentage(char* field, double* value) {
  if (field[0] == 0) return CP_ERROR_EMPTY;
  // Cutting at the last '%' also removes what follows it, so the field "50%)" ending an hsl() text
  // needs no cut_closing.
  char* percent = std::strrchr(field, '%');
  if (percent == nullptr) return CP_ERROR_FORM;
  *percent = 0;
  int result = read_real(field, value);
  if (result < 0) return result;
  *value = limit(*value, 0, 100);
  return 0;
}

// The array needs four places: three components, then a flag telling close_functional whether the
// last field already held the ")".
int read_rgb_components(csvString& reader, int* bytes) {
  char field[FIELD_SIZE];
  for (int i = 0; i < 3; ++i) {
    next_field(reader, field);
    bool closed = i == 2 && cut_closing(field);
    int value = read_component(field);
    if (value < 0) return value;
    bytes[i] = value;
    if (i == 2) bytes[3] = closed ? 1 : 0;
  }
  return 0;
}

}  // namespace

const color_name_s* color_palette::name_table(int* count) {
  if (count != nullptr) *count = table().count;
  return color_palette_names;
}

int color_palette::load_html_16_color_palette(unsigned long* palette) {
  for (int i = 0; i < 16; ++i) palette[i] = standard[i].value;
  return 0;
}

int color_palette::ta_color_to_name(unsigned long index, char* name) {
  name[0] = 0;
  // Only the low five bits count, so 0x25 is read as 5 and gives "Green". Values 16 to 31 return
  // ERROR_RANGE with the name left empty. The buffer needs 8 bytes for "Fuchsia".
  index &= 0x1F;
  if (index >= 16) return ERROR_RANGE;
  std::strcpy(name, standard[index].name);
  return 0;
}

int color_palette::color_to_standard_index(unsigned long colour) {
  uint32_t c = static_cast<uint32_t>(colour) & 0xFFFFFF;
  for (int i = 0; i < 16; ++i)
    if (standard[i].value == c) return i;
  // Without an exact match, the smallest sum of the three channel differences wins: 0x0000F0 is 15
  // from Red and 112 from Maroon, so the result is 11. The starting distance exceeds the largest
  // possible sum, 765.
  int best = 0, best_distance = 1 << 30;
  for (int i = 0; i < 16; ++i) {
    int distance = 0;
    for (int shift = 0; shift < 24; shift += 8)
      distance += std::abs(int((c >> shift) & 0xFF) - int((standard[i].value >> shift) & 0xFF));
    // The strict comparison gives a tie to the lower index: 0x404040 is 192 from both Black and
    // Gray, and Black is returned.
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  return best;
}

int color_palette::string_to_rgb(const char* text, unsigned long* colour, int mode) {
  if (text == nullptr) return CP_ERROR_FORM;
  // The first character picks the reader, and a failure in the hexadecimal one becomes
  // CP_ERROR_FORM. Hexadecimal digits without '#' that begin with a letter go to the name lookup
  // instead, as does "rgb(...)" in modes other than 2.
  if (text[0] == '#' || (text[0] >= '0' && text[0] <= '9'))
    return hex_to_rgb(text, colour) < 0 ? CP_ERROR_FORM : 0;
  if (mode == 2 && starts_no_case(text, "rgb")) return decimal_to_rgb(text, colour);
  return name_to_rgb(text, colour, nullptr);
}

int color_palette::string_to_rgba(const char* text, unsigned long* colour) {
  if (text == nullptr || std::strlen(text) <= 3 || !starts_no_case(text, "rgba")) return CP_ERROR_FORM;
  return decimal_to_rgba(text, colour);
}

int color_palette::name_to_rgb(const char* name, unsigned long* colour, int* index) {
  int result = check_table();
  if (result < 0) return result;
  if (name == nullptr) return CP_ERROR_UNKNOWN_NAME;
  const prepared_table& t = table();
  int low = 0, high = t.count;
  // The interval is low inclusive, high exclusive. Because low moves to middle and not past it, an
  // interval of one entry no longer shrinks, and the probe limit ends the search. On failure
  // neither output is written.
  for (int probe = 0; probe < t.probes; ++probe) {
    int middle = (low + high) / 2;
    // Reached when the table is empty: middle is then 0 and there is no entry to compare.
    if (middle >= t.count) break;
    int order = compare_no_case(name, color_palette_names[middle].name);
    if (order == 0) {
      if (index != nullptr) *index = middle;
      if (colour != nullptr) *colour = color_palette_names[middle].value;
      return 0;
    }
    if (order > 0)
      low = middle;
    else
      high = middle;
  }
  return CP_ERROR_UNKNOWN_NAME;
}

// The text is written by the string library's colour writer, with names from
// the palette's own table; the palette adds its result codes.
int color_palette::rgb_to_name(unsigned long colour, char* text, int type) {
  uint32_t c = static_cast<uint32_t>(colour);
  bool none = c > 0xFFFFFF;
  if (type == 3 && !none) {
    // Type 3 is refused with an empty text when the table is out of order, before the writer can
    // ask palette_name for a name.
    int result = check_table();
    if (result < 0) {
      text[0] = 0;
      return result;
    }
  }
  sl_colour::rgb_to_name(c, type, text, palette_name);
  // The result is chosen after the writer has been called, so a type outside 0 to 3 still reaches
  // it.
  if (type < 0 || type > 3) return ERROR_PARAMETER | 3;
  return none && type == 0 ? ERROR_SOFT : 0;
}

// The string library's reader; the palette also checks a text without
// taking its colour.
int color_palette::hex_to_rgb(const char* text, unsigned long* colour) {
  if (text == nullptr) return ERROR_SOFT;
  uint32_t value = 0;
  int result = sl_colour::hex_to_rgb(text, &value);
  if (result == 0 && colour != nullptr) *colour = value;
  return result;
}

int color_palette::decimal_to_rgb(const char* text, unsigned long* colour) {
  if (text == nullptr) return CP_ERROR_FORM;
  char copy[FUNCTIONAL_LIMIT];
  csvString reader;
  int result = open_functional(text, copy, "rgb", reader);
  if (result < 0) return result;
  int bytes[4];
  if ((result = read_rgb_components(reader, bytes)) < 0) return result;
  if ((result = close_functional(reader, bytes[3] != 0)) < 0) return result;
  // "rgb(255,128,0)" gives 0x0080FF. A null colour makes the call a check of the text.
  if (colour != nullptr) *colour = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
  return 0;
}

int color_palette::decimal_to_rgba(const char* text, unsigned long* colour) {
  if (text == nullptr) return CP_ERROR_FORM;
  char copy[FUNCTIONAL_LIMIT];
  csvString reader;
  int result = open_functional(text, copy, "rgba", reader);
  if (result < 0) return result;
  char field[FIELD_SIZE];
  int bytes[3];
  for (int i = 0; i < 3; ++i) {
    next_field(reader, field);
    if ((bytes[i] = read_component(field)) < 0) return bytes[i];
  }
  next_field(reader, field);
  bool closed = cut_closing(field);
  double alpha = 0;
  if ((result = read_real(field, &alpha)) < 0) return result;
  if ((result = close_functional(reader, closed)) < 0) return result;
  // Alpha is limited to 0 to 1 and rounded: 0.5 gives 127.5 + 0.5 = 128, so "rgba(255,0,0,0.5)"
  // becomes 0x800000FF. Here bits 24-31 hold alpha, not the mark for "no colour".
  uint32_t a = static_cast<uint32_t>(limit(alpha, 0, 1) * 255 + 0.5);
  if (colour != nullptr) *colour = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (a << 24);
  return 0;
}

int color_palette::decimal_to_rgb_color(char* text) {
  if (text == nullptr) return CP_ERROR_EMPTY;
  return read_component(text);
}

int color_palette::string_to_hsl(const char* text, color_hsl_s* hsl) {
  if (text == nullptr) return CP_ERROR_FORM;
  char copy[FUNCTIONAL_LIMIT];
  csvString reader;
  // "hsla" has to be tried first, since "hsl" is its beginning and would then fail at the 'a'
  // where the parenthesis is expected.
  bool with_alpha = starts_no_case(text, "hsla");
  int result = open_functional(text, copy, with_alpha ? "hsla" : "hsl", reader);
  if (result < 0) return result;
  char field[FIELD_SIZE];
  double hue = 0, saturation = 0, lightness = 0, alpha = 1;
  next_field(reader, field);
  if ((result = read_real(field, &hue)) < 0) return result;
  // h - 360 * trunc(h / 360), taken exactly: the product rounds for a hue
  // of many digits and would leave it far outside 0 to 360.
  hue = std::fmod(hue, 360.0);
  // fmod keeps the sign of the hue, so -30 stays -30 and becomes 330 here.
  if (hue < 0) hue += 360;
  next_field(reader, field);
  if ((result = read_percentage(field, &saturation)) < 0) return result;
  next_field(reader, field);
  if ((result = read_percentage(field, &lightness)) < 0) return result;
  if (with_alpha) {
    next_field(reader, field);
    if (field[0] == 0) return CP_ERROR_EMPTY;
    if (!cut_closing(field)) return CP_ERROR_FORM;
    if ((result = read_real(field, &alpha)) < 0) return result;
    alpha = limit(alpha, 0, 1);
  }
  // The structure is filled after the last check, so a text that fails leaves it as it was.
  hsl->hue = static_cast<float>(hue);
  hsl->saturation = static_cast<float>(saturation);
  hsl->lightness = static_cast<float>(lightness);
  hsl->alpha = static_cast<float>(alpha);
  return 0;
}

int color_palette::hsl_to_rgb(const color_hsl_s* hsl, unsigned long* colour) {
  if (hsl == nullptr || colour == nullptr) return ERROR_SOFT;
  float l = hsl->lightness / 100.0f, s = hsl->saturation / 100.0f, h = hsl->hue / 60.0f;
  // A hue of exactly 360 is accepted and gives the same colour as 0, because x is 0 at both ends
  // of the circle.
  if (h < 0.0f || h > 6.0f) return ERROR_SOFT;
  // c is the spread between the strongest and weakest channel, x the middle channel and m the
  // amount added to all three to reach the lightness. Hue 120, saturation 100, lightness 50 give c
  // = 1, x = 0, m = 0, so the result is 0x00FF00.
  float c = (1.0f - std::fabs(2.0f * l - 1.0f)) * s;
  float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
  float m = l - c / 2.0f;
  float r, g, b;
  if (h <= 1)
    r = c, g = x, b = 0;
  else if (h <= 2)
    r = x, g = c, b = 0;
  else if (h <= 3)
    r = 0, g = c, b = x;
  else if (h <= 4)
    r = 0, g = x, b = c;
  else if (h <= 5)
    r = x, g = 0, b = c;
  else
    r = c, g = 0, b = x;
  auto to_byte = [m](float v) { return static_cast<uint32_t>(static_cast<int>((v + m) * 255.0f + 0.5f)) & 0xFF; };
  *colour = to_byte(r) | (to_byte(g) << 8) | (to_byte(b) << 16);
  return 0;
}

int color_palette::rgb_to_hsl(const unsigned long* colour, color_hsl_s* hsl) {
  if (colour == nullptr || hsl == nullptr) return ERROR_SOFT;
  uint32_t c = static_cast<uint32_t>(*colour);
  float r = (c & 0xFF) / 255.0f, g = ((c >> 8) & 0xFF) / 255.0f, b = ((c >> 16) & 0xFF) / 255.0f;
  float max = std::fmax(r, std::fmax(g, b)), min = std::fmin(r, std::fmin(g, b));
  float l = (max + min) / 2.0f, h = 0, s = 0;
  // Greys keep hue and saturation 0, which also avoids dividing by a zero difference.
  if (max != min) {
    float d = max - min;
    s = l > 0.5f ? d / (2.0f - max - min) : d / (max + min);
    if (max == r)
      h = (g - b) / d + (g < b ? 6.0f : 0.0f);
    else if (max == g)
      h = (b - r) / d + 2.0f;
    else
      h = (r - g) / d + 4.0f;
    // The hue is in sixths of the circle up to here. The 6 added when green is below blue keeps it
    // from going negative: 0xFF00FF gives -1 + 6 = 5, which ends as 300 degrees.
    h /= 6.0f;
  }
  hsl->hue = h * 360.0f;
  hsl->saturation = s * 100.0f;
  hsl->lightness = l * 100.0f;
  hsl->alpha = 1.0f;
  return 0;
}

namespace {

// The next pair of 0xFF bytes from `at`; a single 0xFF skips the byte after it.
const char* find_pair(const char* at) {
  for (; *at; ++at) {
    if (static_cast<unsigned char>(*at) != 0xFF) continue;
    if (static_cast<unsigned char>(at[1]) == 0xFF) return at;
    // A lone 0xFF as the last byte ends the search, since skipping the byte after it would step
    // over the terminator.
    if (at[1] == 0) return nullptr;
    ++at;
  }
  return nullptr;
}

// Texts longer than 63 characters are cut.
void copy_cut(char* to, const char* from, size_t n) {
  if (n > 63) n = 63;
  std::memcpy(to, from, n);
  to[n] = 0;
}

}  // namespace

int color_palette::parse_color(const char* record, act_ent_s* entry) {
  // Clearing comes before the null check, so a refused record still leaves an entry of empty texts
  // and zeros. The entry itself must not be null.
  std::memset(entry, 0, sizeof(*entry));
  if (record == nullptr) return ERROR_EOD;
  const char* first = find_pair(record);
  if (first == nullptr) return ERROR_EOD;
  copy_cut(entry->name, record, first - record);
  const char* value = first + 2;
  const char* second = find_pair(value);
  // The third part is optional. Without a second pair the value runs to the end of the record and
  // standard stays 0.
  if (second == nullptr) {
    copy_cut(entry->value, value, std::strlen(value));
    return 0;
  }
  copy_cut(entry->value, value, second - value);
  if (second[2] != 0) entry->standard = second[2] - '0';
  return 0;
}

namespace {

// Sheet styles read and write colours through the palette.
const ds_color_functions_s sheet_colours = {color_palette::name_to_rgb, color_palette::hex_to_rgb,
                                            color_palette::decimal_to_rgb, color_palette::rgb_to_name};
// Registration happens while statics are initialised. The comma discards the call's result and
// gives the constant a value, and the function table is itself static, so its address stays valid.
const bool sheet_colours_registered = (ds_set_color_functions(&sheet_colours), true);

}  // namespace
