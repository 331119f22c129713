// The text styles of page headers and footers: their defaults, their
// one-line text form, the default header and footer kept in a settings
// section, simple CSS turned into a style, and the merging and applying of
// records that a property dialog edits for several breaks at once.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>

#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/SGML/html/html_page_break_detail.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/xstring_css.h"
#include "FrameWork/Support/strings/xstring_next_word.h"
#include "FrameWork/Support/strings/xstring_sgml_tag.h"
#include "FrameWork/Support/ui/color_palette.h"

namespace {

using xString::PT_IMPLIED;
using xString::PT_NULL_COLOR;
// Marks a number that differs between merged breaks. The signed fields use -2 for the same
// purpose, which has the same 32 bits.
constexpr uint32_t MIXED = 0xFFFFFFFEu;
// Stands for "not set", the same value that the page break reader stores for a missing property.
constexpr uint32_t DEFAULT = 0xFFFFFFFFu;
constexpr uint32_t TEN_POINTS = 0x800003E8u;
// Needs eight bytes with its terminator. A shorter field would cut it, and is_mixed would no
// longer recognize it.
constexpr char MIXED_TEXT[] = "(mixed)";
constexpr int COLLECT_SIZE = 4096;

bool is_mixed(const char* text) { return text && std::strcmp(text, MIXED_TEXT) == 0; }

// Taking the array by reference lets the compiler supply its real size. Longer text is cut and
// still terminated, and null becomes an empty text.
template <size_t N>
void copy_text(char (&to)[N], const char* from) {
  std::snprintf(to, N, "%s", from ? from : "");
}

// The comma depends on the output being non-empty, so a record has to start from an empty string.
// Inner quotes are doubled: a"b is written as "a""b", and commas inside a font list stay part of
// the field.
void quoted_field(const char* text, std::string* out) {
  if (!out->empty()) *out += ',';
  *out += '"';
  for (const char* c = text; *c; ++c) {
    if (*c == '"') *out += '"';
    *out += *c;
  }
  *out += '"';
}

// Eight digits without a 0x prefix, as read_hex expects: 10 becomes "0000000A".
void hex_field(uint32_t value, std::string* out) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", value);
  quoted_field(text, out);
}

void decimal_field(int value, std::string* out) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  quoted_field(text, out);
}

// Folds positive results of get_field into 0, so that callers have only zero or a negative code to
// deal with.
int read_text(csvString* reader, char* out, int size) {
  const int rc = reader->get_field(out, size);
  return rc < 0 ? rc : 0;
}

// Only a failed field read is an error; text that is not hexadecimal gives 0. The value is
// untouched on failure.
int read_hex(csvString* reader, uint32_t* value) {
  char text[32];
  if (int rc = read_text(reader, text, sizeof text); rc < 0) return rc;
  *value = static_cast<uint32_t>(std::strtoul(text, nullptr, 16));
  return 0;
}

int read_decimal(csvString* reader, int32_t* value) {
  char text[32];
  if (int rc = read_text(reader, text, sizeof text); rc < 0) return rc;
  *value = static_cast<int32_t>(std::strtol(text, nullptr, 10));
  return 0;
}

// The eight texts of a record.
struct record_texts {
  // Holds the addresses of the record's own pointers, so an assignment through a slot changes the
  // record. Slots 0 to 3 are the footer's free-form, A, B and C texts, and 4 to 7 the header's.
  char** slot[8];
  explicit record_texts(hpb_entry_s* r) { hpb_detail::texts_of(r, slot); }
};

// One settings number: decimal or "0x" hexadecimal.
bool read_number(ini& settings, const char* key, uint32_t* value) {
  // Leaves the value alone when the key is missing or empty, so callers store their default first.
  // Base 0 lets the prefix decide: "16" and "0x10" both give 16.
  char text[64];
  if (settings.read(key, text, sizeof text) < 0 || !text[0]) return false;
  *value = static_cast<uint32_t>(std::strtoul(text, nullptr, 0));
  return true;
}

}  // namespace

// ---- Defaults ----

int html_page_break::html_pba_style_default(hpb_style_s* style) {
  // Everything is zeroed first, which leaves bold, italic, the borders and the background color
  // empty; only the fields that need another value follow.
  if (!style) return ERROR_PARAMETER;
  *style = hpb_style_s{};
  copy_text(style->font_family, "Times New Roman, Times, Serif");
  style->font_size = TEN_POINTS;
  style->padding_top = style->padding_right = style->padding_bottom = style->padding_left = DEFAULT;
  return 0;
}

// Only the block's common style gets a real font; the three cell styles are left without a font
// family and with size and padding unset. Format, space and texts are not touched, and
// html_pba_load_default relies on that, having set the format just before.
int html_page_break::html_pba_group_default(hpb_group_s* group) {
  if (!group) return ERROR_PARAMETER;
  html_pba_style_default(&group->style_default);
  for (hpb_style_s* cell : {&group->style_left, &group->style_center, &group->style_right}) {
    *cell = hpb_style_s{};
    cell->font_size = DEFAULT;
    cell->padding_top = cell->padding_right = cell->padding_bottom = cell->padding_left = DEFAULT;
  }
  return 0;
}

// ---- The text form ----

int html_page_break::html_pba_border_to_string(const hpb_border_s* border, std::string* out) {
  // The length is bounded by the array, so a color that fills it without a terminator is not read
  // past its end.
  if (!border || !out) return ERROR_PARAMETER;
  quoted_field(std::string(border->color, strnlen(border->color, sizeof border->color)).c_str(), out);
  hex_field(border->style, out);
  hex_field(border->width, out);
  return 0;
}

// Writes 22 quoted fields: version, font family, size, bold, italic, four paddings, three for each
// of four borders, and the background color. html_pba_string_to_style reads them back by position
// alone, so any change of order has to be made in both.
int html_page_break::html_pba_style_to_string(const hpb_style_s* style, char* out, int size) {
  if (!style || !out || size <= 0) return ERROR_PARAMETER;
  std::string text;
  quoted_field("v1.0", &text);
  quoted_field(std::string(style->font_family, strnlen(style->font_family, sizeof style->font_family)).c_str(),
               &text);
  hex_field(style->font_size, &text);
  decimal_field(style->bold, &text);
  decimal_field(style->italic, &text);
  for (uint32_t padding : {style->padding_top, style->padding_right, style->padding_bottom, style->padding_left})
    hex_field(padding, &text);
  for (const hpb_border_s& border : style->borders) html_pba_border_to_string(&border, &text);
  quoted_field(std::string(style->background_color, strnlen(style->background_color, sizeof style->background_color))
                   .c_str(),
               &text);
  // The extra byte is the terminator. A text that does not fit is given up whole, as a cut record
  // could not be read back.
  if (text.size() + 1 > static_cast<size_t>(size)) {
    out[0] = 0;
    return ERROR_OVERFLOW;
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 0;
}

// Fields must be read in the order html_pba_border_to_string writes them. A failure midway leaves
// the border partly filled, so pass a scratch copy if the old value matters.
int html_page_break::html_pba_string_to_border(csvString* reader, hpb_border_s* border) {
  if (!reader || !border) return ERROR_PARAMETER;
  if (int rc = read_text(reader, border->color, sizeof border->color); rc < 0) return rc;
  if (int rc = read_hex(reader, &border->style); rc < 0) return rc;
  return read_hex(reader, &border->width);
}

// The version is checked before anything else, ignoring case.
int html_page_break::html_pba_string_to_style(const char* text, hpb_style_s* style) {
  if (!text || !style) return ERROR_PARAMETER;
  csvString reader;
  reader.set_record(text);
  char version[16];
  if (int rc = read_text(&reader, version, sizeof version); rc < 0) return rc;
  if (!hpb_detail::equal_no_case(version, "v1.0")) return ERROR_SYNTAX;
  // Parsed into a local style and copied out only when every field was read, so a damaged text
  // leaves the caller's style as it was. Once rc is negative, the remaining reads are skipped.
  hpb_style_s read{};
  int rc = read_text(&reader, read.font_family, sizeof read.font_family);
  if (rc >= 0) rc = read_hex(&reader, &read.font_size);
  if (rc >= 0) rc = read_decimal(&reader, &read.bold);
  if (rc >= 0) rc = read_decimal(&reader, &read.italic);
  for (uint32_t* padding : {&read.padding_top, &read.padding_right, &read.padding_bottom, &read.padding_left})
    if (rc >= 0) rc = read_hex(&reader, padding);
  for (hpb_border_s& border : read.borders)
    if (rc >= 0) rc = html_pba_string_to_border(&reader, &border);
  if (rc >= 0) rc = read_text(&reader, read.background_color, sizeof read.background_color);
  if (rc < 0) return rc;
  *style = read;
  return 0;
}

// ---- The settings section ----

int html_page_break::html_pba_load_default(hpb_entry_s* record, int /*reserved*/, xStringPool* pool,
                                           const char* section, const char* file, int free_size, int cell_size) {
  // Works in two ways. With a pool, the texts are stored there and the record's pointers are set
  // to them. Without one, the texts are copied into buffers the record already points to, and the
  // two sizes tell how large those are.
  if (!record) return ERROR_PARAMETER;
  if (!pool && (free_size <= 0 || cell_size <= 0)) return ERROR_PARAMETER;
  ini settings;
  if (file && file[0]) {
    if (int rc = settings.set_filename(file, nullptr); rc < 0) return rc;
  }
  if (int rc = settings.set_section(section && section[0] ? section : HPB_DEFAULT_SECTION); rc < 0) return rc;
  // Read in the order of the record's texts: free-form, then A, B, C.
  static const char* const keys[8] = {"Footer", "Footer A (Left)", "Footer B (Center)", "Footer C (Right)",
                                      "Header", "Header A (Left)", "Header B (Center)", "Header C (Right)"};
  std::string values[8];
  for (int i = 0; i < 8; ++i) {
    // Indexes 0 and 4 are the free-form texts, which have their own limit; the other six are
    // cells.
    const int limit = (i % 4 == 0) ? HPB_DEFAULT_FREE_SIZE : HPB_DEFAULT_CELL_SIZE;
    std::string value(static_cast<size_t>(limit) + 1, '\0');
    // A missing key is no error and gives an empty text.
    if (settings.read(keys[i], value.data(), limit + 1) < 0) value[0] = 0;
    values[i] = value.c_str();
  }
  record_texts texts(record);
  if (pool) {
    // Each text needs its length plus a terminator, with 10 bytes to spare: eight empty texts ask
    // for 18.
    int total = 10;
    for (const std::string& value : values) total += static_cast<int>(value.size()) + 1;
    if (int rc = pool->test_pool_realloc(pool->get_pool_size() + total); rc < 0) return rc;
    // Offsets are kept while storing because a pool that grows may move its memory. They are
    // turned into pointers only after the last text is in.
    int offsets[8];
    for (int i = 0; i < 8; ++i) {
      if (int rc = pool->put_string(values[i].c_str(), static_cast<int>(values[i].size()), &offsets[i]); rc < 0)
        return rc;
    }
    for (int i = 0; i < 8; ++i) *texts.slot[i] = pool->get_string_pointer(offsets[i]);
  } else {
    for (int i = 0; i < 8; ++i) {
      // A null slot means the caller has no buffer for that text, so it is passed over.
      if (!*texts.slot[i]) continue;
      const int limit = (i % 4 == 0) ? free_size : cell_size;
      std::snprintf(*texts.slot[i], static_cast<size_t>(limit), "%s", values[i].c_str());
    }
  }
  // Set before the reads, which change a value only when its key is present.
  record->footer.space = record->header.space = hpb_detail::SIX_POINTS;
  read_number(settings, "Footer Space Before", &record->footer.space);
  read_number(settings, "Header Space After", &record->header.space);
  struct {
    hpb_group_s* group;
    const char* table_key;
    const char* style_key;
  } blocks[2] = {{&record->footer, "Footer Table Style", "Footer Style"},
                 {&record->header, "Header Table Style", "Header Style"}};
  for (auto& block : blocks) {
    uint32_t format = 0;
    read_number(settings, block.table_key, &format);
    block.group->format = static_cast<int32_t>(format);
    // The defaults go in ahead of the stored style, so a missing or unusable style entry still
    // leaves a complete one.
    html_pba_group_default(block.group);
    char style[HPB_STYLE_TEXT_SIZE] = "";
    if (settings.read(block.style_key, style, HPB_STYLE_TEXT_SIZE - 1) < 0 || !style[0]) continue;
    // The settings reader drops the outer quotes of a quoted value.
    const std::string text = style[0] == '"' ? std::string(style) : "\"" + std::string(style) + "\"";
    // The result is ignored on purpose of the defaults: a text that cannot be parsed leaves them
    // in place and loading goes on.
    html_pba_string_to_style(text.c_str(), &block.group->style_default);
  }
  return 0;
}

// A null record writes the object's current one. Keys are written one by one and the first failure
// returns at once, so those already written stay in the settings.
int html_page_break::html_pba_write(const hpb_entry_s* record, const char* section, const char* file) {
  if (!record) record = &current;
  ini settings;
  if (file && file[0]) {
    if (int rc = settings.set_filename(file, nullptr); rc < 0) return rc;
  }
  if (int rc = settings.set_section(section && section[0] ? section : HPB_DEFAULT_SECTION); rc < 0) return rc;
  if (int rc = settings.write("First Page Flag", record->first_flag); rc < 0) return rc;
  if (int rc = settings.write("Last Page Flag", record->last_flag); rc < 0) return rc;
  struct {
    const hpb_group_s* group;
    const char* name;
    const char* space_key;
  } blocks[2] = {{&record->footer, "Footer", "Footer Space Before"},
                 {&record->header, "Header", "Header Space After"}};
  // Key names are put together from the block name, "Footer" and " A (Left)" giving "Footer A
  // (Left)". They must match the full names that html_pba_load_default reads.
  for (const auto& block : blocks) {
    const std::string name = block.name;
    char style[HPB_STYLE_TEXT_SIZE];
    if (int rc = html_pba_style_to_string(&block.group->style_default, style, sizeof style); rc < 0) return rc;
    const char* cells[3] = {block.group->text_a, block.group->text_b, block.group->text_c};
    const char* cell_keys[3] = {" A (Left)", " B (Center)", " C (Right)"};
    char space[16];
    // The 0x prefix is required, since read_number takes the base from it; without it the digits
    // would not be read as hexadecimal.
    std::snprintf(space, sizeof space, "0x%08X", block.group->space);
    int rc = settings.write((name + " Style").c_str(), style);
    if (rc >= 0) rc = settings.write((name + " Table Style").c_str(), block.group->format);
    // Null texts are written as empty values, which also replaces a text stored earlier under that
    // key.
    if (rc >= 0) rc = settings.write(name.c_str(), block.group->text_free ? block.group->text_free : "");
    for (int i = 0; i < 3 && rc >= 0; ++i)
      rc = settings.write((name + cell_keys[i]).c_str(), cells[i] ? cells[i] : "");
    if (rc >= 0) rc = settings.write(block.space_key, space);
    if (rc < 0) return rc;
  }
  return 0;
}

// ---- CSS declarations ----

int html_page_break::css_simple_to_page_style(const xString::css_simple_s* css, hpb_style_s* style,
                                              char* message) {
  // The style is filled before unsupported properties are looked for, so it is usable even when
  // ERROR_SYNTAX comes back. Colors that the CSS does not set keep the value already in the style,
  // while the other fields are overwritten.
  if (!css || !style) return ERROR_PARAMETER;
  copy_text(style->font_family, css->font_family);
  style->font_size = css->font_size;
  style->bold = css->bold;
  style->italic = css->italic;
  style->padding_top = css->padding_top;
  style->padding_right = css->padding_right;
  style->padding_bottom = css->padding_bottom;
  style->padding_left = css->padding_left;
  const xString::css_s_border_s* borders[4] = {&css->border_top, &css->border_right, &css->border_bottom,
                                               &css->border_left};
  for (int side = 0; side < 4; ++side) {
    hpb_border_s& border = style->borders[side];
    if (borders[side]->color != PT_NULL_COLOR)
      color_palette::rgb_to_name(borders[side]->color, border.color, 3);
    border.style = borders[side]->width_or_style;
    border.width = borders[side]->width_keyword;
  }
  if (css->background_color != PT_NULL_COLOR) color_palette::rgb_to_name(css->background_color, style->background_color, 3);
  // Properties that a page style has no field for. Each counts as given when it differs from its
  // "not set" value, PT_IMPLIED or PT_NULL_COLOR.
  const struct {
    bool set;
    const char* name;
  } unsupported[] = {
      {css->text_decoration != PT_IMPLIED, "'text-decoration'"}, {css->color != PT_NULL_COLOR, "'color'"},
      {css->text_align != PT_IMPLIED, "'text-align'"},           {css->vertical_align != PT_IMPLIED, "'vertical-align'"},
      {css->text_indent != PT_IMPLIED, "'text-indent'"},         {css->margin_top != PT_IMPLIED, "'margin-top'"},
      {css->margin_right != PT_IMPLIED, "'margin-right'"},       {css->margin_bottom != PT_IMPLIED, "'margin-bottom'"},
      {css->margin_left != PT_IMPLIED, "'margin-left'"},
  };
  std::string names;
  for (const auto& property : unsupported) {
    if (!property.set) continue;
    if (!names.empty()) names += ", ";
    names += property.name;
  }
  // Cleared on success too, so the caller never shows an old message. The buffer may be null;
  // otherwise it must hold 256 bytes. With two such properties it reads: Unsupported properties
  // 'color', 'margin-top'
  if (message) message[0] = 0;
  if (names.empty()) return 0;
  if (message) std::snprintf(message, 256, "Unsupported properties %s", names.c_str());
  return ERROR_SYNTAX;
}

// ---- Merging and applying ----

int html_page_break::map_aggregate_style(hpb_border_s* merged, const hpb_border_s* other) {
  // Folds one more border into the merged one. A mark once set stays, because a real value from a
  // later break differs from it and sets it again.
  if (!merged || !other) return ERROR_PARAMETER;
  if (std::strcmp(merged->color, other->color) != 0) copy_text(merged->color, MIXED_TEXT);
  if (merged->style != other->style) merged->style = MIXED;
  if (merged->width != other->width) merged->width = MIXED;
  return 0;
}

// Start with a copy of the first break's style and call this for each further one. Sizes
// 0x800003E8 and 0x800004B0 merge to MIXED, equal ones stay, and apply_to_break_style later reads
// the marks as "leave this alone".
int html_page_break::map_aggregate_style(hpb_style_s* merged, const hpb_style_s* other) {
  if (!merged || !other) return ERROR_PARAMETER;
  if (std::strcmp(merged->font_family, other->font_family) != 0) copy_text(merged->font_family, MIXED_TEXT);
  if (merged->font_size != other->font_size) merged->font_size = MIXED;
  if (merged->bold != other->bold) merged->bold = -2;
  if (merged->italic != other->italic) merged->italic = -2;
  uint32_t* mine[4] = {&merged->padding_top, &merged->padding_right, &merged->padding_bottom, &merged->padding_left};
  const uint32_t theirs[4] = {other->padding_top, other->padding_right, other->padding_bottom, other->padding_left};
  for (int i = 0; i < 4; ++i)
    if (*mine[i] != theirs[i]) *mine[i] = MIXED;
  for (int side = 0; side < 4; ++side) map_aggregate_style(&merged->borders[side], &other->borders[side]);
  if (std::strcmp(merged->background_color, other->background_color) != 0)
    copy_text(merged->background_color, MIXED_TEXT);
  return 0;
}

// Compares word by word and returns 0 for equal content and ERROR_EOD for any difference. Null
// counts as empty text.
int html_page_break::map_compare_html(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  // Copied because the cursors take a writable pointer. The copies must outlive the loop, as the
  // cursors point into them.
  std::string text_a = a, text_b = b;
  std::string word_a(COLLECT_SIZE + 1, '\0'), word_b(COLLECT_SIZE + 1, '\0');
  next_word_s left{}, right{};
  // Sets both cursors up alike. The word buffers have one byte more than the size given to the
  // cursor.
  for (auto [cursor, text, word] : {std::tuple{&left, &text_a, &word_a}, std::tuple{&right, &text_b, &word_b}}) {
    cursor->flags = NW_OPTION_SGML;
    cursor->data = text->data();
    cursor->length = static_cast<int32_t>(text->size());
    cursor->word = word->data();
    cursor->word_size = COLLECT_SIZE;
  }
  std::string skip(COLLECT_SIZE + 1, '\0');
  for (;;) {
    const int rc_a = xString::next_word(&left, 0);
    const int rc_b = xString::next_word(&right, 0);
    // Equal only if both texts run out in the same step. For "a b" against "a b c" the third step
    // ends one side only, and any other error, even on both sides, counts as a difference.
    if (rc_a < 0 || rc_b < 0) return rc_a == rc_b && rc_a == ERROR_EOD ? 0 : ERROR_EOD;
    if (rc_a != rc_b || left.result != right.result || std::strcmp(left.word, right.word) != 0) return ERROR_EOD;
    // The opening field comments have just been compared like any other word, so two fields that
    // differ in their own text are already told apart.
    if (std::strncmp(left.word, "<!-- Field: ", 12) != 0) continue;
    // The text a field shows (a page number) differs from page to page.
    int bad = 0;
    // Moves each cursor past the text its field shows. Both calls share one buffer because the
    // collected text is never looked at; a field showing 3 equals one showing 12.
    const int skip_a = xString::sgml_collect_text(&left, skip.data(), COLLECT_SIZE, 0, &bad);
    const int skip_b = xString::sgml_collect_text(&right, skip.data(), COLLECT_SIZE, 0, &bad);
    // If only one side could be collected, the cursors no longer stand at matching places and the
    // texts count as different.
    if ((skip_a < 0) != (skip_b < 0)) return ERROR_EOD;
  }
}

int html_page_break::apply_to_break_style(hpb_border_s* target, const hpb_border_s* edited) {
  if (!target || !edited) return ERROR_PARAMETER;
  if (!is_mixed(edited->color)) *target = *edited;
  return 0;
}

// The counterpart of the merge: a marked field keeps the target's own value. If breaks of
// different font sizes are edited only to become bold, font_size is still MIXED and each keeps its
// size.
int html_page_break::apply_to_break_style(hpb_style_s* target, const hpb_style_s* edited) {
  if (!target || !edited) return ERROR_PARAMETER;
  if (!is_mixed(edited->font_family)) copy_text(target->font_family, edited->font_family);
  if (edited->font_size != MIXED) target->font_size = edited->font_size;
  if (edited->bold != -2) target->bold = edited->bold;
  if (edited->italic != -2) target->italic = edited->italic;
  uint32_t* mine[4] = {&target->padding_top, &target->padding_right, &target->padding_bottom, &target->padding_left};
  const uint32_t theirs[4] = {edited->padding_top, edited->padding_right, edited->padding_bottom,
                              edited->padding_left};
  for (int i = 0; i < 4; ++i)
    if (theirs[i] != MIXED) *mine[i] = theirs[i];
  for (int side = 0; side < 4; ++side) apply_to_break_style(&target->borders[side], &edited->borders[side]);
  if (!is_mixed(edited->background_color)) copy_text(target->background_color, edited->background_color);
  return 0;
}

// Covers the four styles only. Texts, format and space are left to apply_to_break, because the
// texts can change only while the text area is rebuilt.
int html_page_break::apply_to_break_style(hpb_group_s* target, const hpb_group_s* edited) {
  if (!target || !edited) return ERROR_PARAMETER;
  apply_to_break_style(&target->style_default, &edited->style_default);
  apply_to_break_style(&target->style_left, &edited->style_left);
  apply_to_break_style(&target->style_center, &edited->style_center);
  return apply_to_break_style(&target->style_right, &edited->style_right);
}

int html_page_break::apply_to_break(hpb_entry_p_s* record, const hpb_entry_s* edited) {
  if (!record || !edited) return ERROR_PARAMETER;
  // 1: the break's own texts and the edited ones (which may live in the
  // same area) kept aside while the area is rebuilt.
  record_texts mine(record);
  // The const is dropped only to collect the slot addresses; nothing is written through them.
  record_texts theirs(const_cast<hpb_entry_s*>(edited));
  std::string saved[8], wanted[8];
  bool mixed[8];
  for (int i = 0; i < 8; ++i) {
    saved[i] = *mine.slot[i] ? *mine.slot[i] : "";
    wanted[i] = *theirs.slot[i] ? *theirs.slot[i] : "";
    // Noted now, as the edited pointers may lead into the area that is wiped below.
    mixed[i] = is_mixed(*theirs.slot[i]);
  }
  // The edited entry may be the record itself, so its values are copied before the record changes.
  // The text pointers in this copy may be stale once the area is reset; use wanted instead.
  const hpb_entry_s edits = *edited;
  edited = &edits;
  xStringPool pool;
  if (int rc = hpb_text_area_pool(record, &pool); rc < 0) return rc;
  hpb_entry_s& target = *record;
  // 2: per block, the styles, the layout with its texts, the space.
  const hpb_group_s* edited_groups[2] = {&edited->footer, &edited->header};
  hpb_group_s* groups[2] = {&target.footer, &target.header};
  for (int g = 0; g < 2; ++g) {
    apply_to_break_style(groups[g], edited_groups[g]);
    // A format of -2 means that the breaks had different layouts. The block then keeps its format
    // and all four texts, even where an edited text is at hand, since texts and layout belong
    // together.
    const bool keep_all = edited_groups[g]->format == -2;
    if (!keep_all) groups[g]->format = edited_groups[g]->format;
    // Block g owns slots 4g to 4g + 3: 0 to 3 for the footer, 4 to 7 for the header.
    for (int i = 4 * g; i < 4 * g + 4; ++i) {
      // Texts that are kept have to be stored again as well, because resetting the area erased
      // them.
      const std::string& text = keep_all || mixed[i] ? saved[i] : wanted[i];
      *mine.slot[i] = nullptr;
      // The slot was set to null first, so if the area is full, read_break_correct_nulls can give
      // it an empty text before the error is returned.
      if (int rc = pool.put_string(text.c_str(), static_cast<int>(text.size()), mine.slot[i]); rc < 0) {
        read_break_correct_nulls(&pool, record);
        return rc;
      }
    }
    // The space is taken over independently of the format, so it can change even for a block that
    // keeps its layout.
    if (edited_groups[g]->space != MIXED) groups[g]->space = edited_groups[g]->space;
  }
  return 0;
}
