// The stored option sets: their defaults, copies in and out, comparisons,
// the three parameter-string parsers and the font-size bands' text form.
#include "FrameWork/Translate/exchange/translate_options.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_parameter.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Translate/exchange/translate_module.h"
#include "FrameWork/Translate/exchange/translate_options_detail.h"

// Keeps one process-wide record of each option kind, built with defaults the first time any of
// them is asked for. The getters, setters and comparisons work on whole records through two
// templates, so a caller changes a setting by fetching a copy, editing it and storing it back. The
// parameter-string parsers work on the caller's record instead: they reset it if asked, then let a
// keyword table say which bytes each keyword writes. The number readers serve both those tables
// and the font-size text, and they write their result only when the whole text was readable.
uint32_t translate_options::upgrade_flags = 0;

namespace {

// The low digits hold the measure scaled up and the high bits differ by unit. Points and pixels
// count hundredths, so 6 pt is 600 or 0x258; inches count ten-thousandths, so 6 in is 60000 or
// 0xEA60.
constexpr uint32_t TX_PT_6PT = 0x80000258u;
constexpr uint32_t TX_PT_8PT = 0x80000320u;
constexpr uint32_t TX_PT_10PT = 0x800003E8u;
constexpr uint32_t TX_PT_11PT = 0x8000044Cu;
constexpr uint32_t TX_PT_12PT = 0x800004B0u;
constexpr uint32_t TX_PT_13PT = 0x80000514u;
constexpr uint32_t TX_PT_18PT = 0x80000708u;
constexpr uint32_t TX_PT_24PT = 0x80000960u;
constexpr uint32_t TX_PT_1PX = 0x40000064u;
constexpr uint32_t TX_PT_6IN = 0x6800EA60u;
constexpr uint32_t FT_JPEG_CODE = 12294;
// Application flag: programs that keep images beside the document.
constexpr uint64_t APP_FLAG_NO_IMAGE_FOLDER = 0x1000000u;

// "graphics", or nothing for programs that keep images beside the document.
const char* default_image_folder() {
  // Without an application record the answer is "graphics". The stored sets ask only once, when
  // they are built, so a flag that changes later affects only records reset after that.
  const dll_control_s* record = translate_module::app();
  return record && (record->flags & APP_FLAG_NO_IMAGE_FOLDER) ? "" : "graphics";
}

// N is deduced from the array, so longer text is cut and the field always ends in a NUL. Bytes
// after that NUL keep their old content, which counts when records are compared byte by byte.
template <size_t N>
void tx_set_text(char (&field)[N], const char* text) {
  std::snprintf(field, N, "%s", text);
}

// A field of the bands' text: hexadecimal after "0x", else decimal.
bool read_fsr_number(const char* field, uint32_t* word) {
  // The prefix must be at the very start of the field: " 0x10" goes to the decimal reader, which
  // stops at the x and refuses it.
  if (field[0] == '0' && (field[1] == 'x' || field[1] == 'X')) return translate_detail::read_hex(field, word);
  int32_t number;
  if (!translate_detail::read_decimal(field, &number)) return false;
  *word = static_cast<uint32_t>(number);
  return true;
}

// Compares raw bytes, including whatever follows the NUL in text fields. Two records with the same
// visible strings can therefore still count as different.
template <typename Record>
int tx_compare_record(const Record* caller, const Record& stored) {
  if (!caller) return ERROR_PARAMETER;
  return std::memcmp(caller, &stored, sizeof(Record)) == 0 ? 0 : ERROR_SOFT;
}

template <typename Record>
int tx_copy_record(Record* to, const Record* from) {
  if (!to || !from) return ERROR_PARAMETER;
  // A caller may pass the stored record itself; memcpy must not be given overlapping ranges, so
  // that case is skipped.
  if (to != from) std::memcpy(to, from, sizeof(Record));
  return 0;
}

// Step 2 of a parameter string: each keyword present sets its field.
void tx_apply_keywords(const char* text, const translate_detail::option_keyword_s* table, void* record) {
  char* base = static_cast<char*>(record);
  // The table ends at the entry with a null keyword. Offsets are relative to the record type the
  // table was made for, so table and record must belong together.
  for (const auto* k = table; k->keyword; ++k) {
    char* field = base + k->offset;
    switch (k->kind) {
      case translate_detail::fk_flag:
      case translate_detail::fk_int: {
        int32_t value;
        // The current value is loaded first and written back only on result 0, so a keyword that
        // yields nothing leaves the field as it was. memcpy is used because the field is reached
        // through a plain byte offset.
        std::memcpy(&value, field, sizeof value);
        int number = value;
        const int result = k->kind == translate_detail::fk_flag
                               ? xString::apply_parameter_as_bool(text, k->keyword, &number)
                               : xString::apply_parameter_value(text, k->keyword, &number);
        if (result == 0) std::memcpy(field, &number, sizeof number);
        break;
      }
      case translate_detail::fk_word: {
        char value[64];
        if (xString::get_parameter_value(text, k->keyword, value, sizeof value, ";") != 0) break;
        uint32_t word;
        // An unreadable value leaves the field unchanged and is not reported to the caller.
        if (translate_detail::read_word(value, &word)) std::memcpy(field, &word, sizeof word);
        break;
      }
      case translate_detail::fk_text: {
        // Absent keywords leave the field alone; present ones are cut to fit.
        char value[4096];
        // The request is limited to the smaller of field and buffer: a 256-byte field asks for
        // 256, a 5000-byte one for 4096.
        const int size = k->size < static_cast<int>(sizeof value) ? k->size : static_cast<int>(sizeof value);
        const int result = xString::apply_parameter_value(text, k->keyword, value, size);
        // An overflow still counts as a value, so the part that fitted is stored.
        if (result >= 0 || result == ERROR_OVERFLOW) translate_detail::copy_cut(field, k->size, value);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace

namespace translate_detail {

void set_rpi_defaults(rpi_options_s* o) {
  // Read before the record is cleared, because this setting survives a reset. The record must
  // therefore be initialised before the call.
  const int32_t keep = o->insert_headers_and_footers;
  *o = rpi_options_s{};
  o->horizontal_scaling = 3;
  o->vertical_scaling = 3;
  o->right_align_to_decimal = 1;
  o->default_page_width = TX_PT_6IN;
  o->insert_headers_and_footers = keep;
  o->page_depth_pad_lines = 60;
  o->add_soft_page_breaks = 1;
}

void set_ppi_defaults(ppi_options_s* o) {
  *o = ppi_options_s{};
  o->horizontal_scaling = 3;
  o->text_snap = 3;
  o->use_lexicon = 1;
  o->reduce_leaders = 1;
}

void set_pth_defaults(pth_options_s* o) {
  // These two fields outlive the reset, so they are saved before the clearing and put back at the
  // end.
  const int32_t reserved_3 = o->reserved_3;
  const uint32_t flags = o->flags;
  *o = pth_options_s{};
  // The same word that read_css_measure gives for "(default)".
  o->maximum_margin_size = 0xFFFFFFFFu;
  o->maximum_indent_size = 0xFFFFFFFFu;
  o->image_type = FT_JPEG_CODE;
  o->jpeg_quality = 75;
  o->jpeg_dpi = 96;
  tx_set_text(o->image_sub_path, default_image_folder());
  tx_set_text(o->image_base_filename, "image_001");
  o->preserve_background_colors = 1;
  o->preserve_text_colors = 1;
  o->reserved_3 = reserved_3;
  o->flags = flags;
}

void set_eii_defaults(eii_options_s* o) {
  tx_set_text(o->image_sub_path, default_image_folder());
  tx_set_text(o->image_base_filename, "image_001");
  o->reserved = 0;
  o->text[0] = 0;
}

// The initialiser runs once, even if several threads arrive together. The records start zeroed, so
// the fields that the default functions preserve begin as 0. Those functions must not call
// stored() themselves, since re-entering the initialisation is undefined.
stored_sets_s& stored() {
  static stored_sets_s* sets = [] {
    static stored_sets_s made{};
    translate_options::set_hth_defaults(&made.hth);
    translate_options::set_mth_defaults(&made.mth);
    translate_options::set_tth_defaults(&made.tth);
    set_rpi_defaults(&made.rpi);
    set_ppi_defaults(&made.ppi);
    set_pth_defaults(&made.pth);
    set_eii_defaults(&made.eii);
    return &made;
  }();
  return *sets;
}

// Accepts the signed and the unsigned 32-bit range and keeps the bit pattern: "4294967295" gives
// -1. Blanks around the number are allowed, but "12pt" is refused because text remains after the
// digits.
bool read_decimal(const char* text, int32_t* value) {
  while (*text == ' ' || *text == '\t') ++text;
  if (!*text) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an old ERANGE would otherwise reject a
  // good number.
  errno = 0;
  const long long number = std::strtoll(text, &end, 10);
  while (*end == ' ' || *end == '\t') ++end;
  if (end == text || *end || errno == ERANGE || number < INT32_MIN || number > UINT32_MAX) return false;
  *value = static_cast<int32_t>(static_cast<uint32_t>(number));
  return true;
}

bool read_hex(const char* text, uint32_t* value) {
  while (*text == ' ' || *text == '\t') ++text;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
  if (!*text) return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long number = std::strtoull(text, &end, 16);
  while (*end == ' ' || *end == '\t') ++end;
  // The sign test is needed because strtoull accepts a minus and negates the result as unsigned.
  if (end == text || *end || errno == ERANGE || number > UINT32_MAX || *text == '-' || *text == '+') return false;
  *value = static_cast<uint32_t>(number);
  return true;
}

bool read_css_measure(const char* text, uint32_t* value) {
  while (*text == ' ' || *text == '\t') ++text;
  // The measure writer's text for "default".
  if (std::strcmp(text, "(default)") == 0) {
    *value = 0xFFFFFFFFu;
    return true;
  }
  // Converted into a local first, so a failed conversion leaves the caller's word untouched.
  uint32_t word = 0;
  if (xString::string_to_pvalue(text, &word) != 0) return false;
  *value = word;
  return true;
}

// The order decides the meaning. "12" is stored as the raw word 12, while "12pt" fails as a
// decimal and is then tried as a measure. Text starting with 0x is never tried as anything but
// hexadecimal.
bool read_word(const char* text, uint32_t* value) {
  while (*text == ' ' || *text == '\t') ++text;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return read_hex(text, value);
  int32_t number;
  if (read_decimal(text, &number)) {
    *value = static_cast<uint32_t>(number);
    return true;
  }
  return read_css_measure(text, value);
}

// The capacity includes the NUL: "image" into 4 bytes becomes "ima".
void copy_cut(char* field, int capacity, const char* text) {
  if (capacity <= 0) return;
  std::snprintf(field, static_cast<size_t>(capacity), "%s", text);
}

}  // namespace translate_detail

using translate_detail::stored;

// Each band starts where the one before ends: up to 13 pt becomes 10 pt, 13 to 18 becomes 12, 18
// to 24 becomes 18, and from 24 upwards, with upper bound 0, becomes 24.
int translate_options::set_default_fsr(hth_font_size_s* bands) {
  if (!bands) return ERROR_PARAMETER;
  *bands = hth_font_size_s{{{0, TX_PT_13PT, TX_PT_10PT}, {TX_PT_13PT, TX_PT_18PT, TX_PT_12PT}, {TX_PT_18PT, TX_PT_24PT, TX_PT_18PT},
                            {TX_PT_24PT, 0, TX_PT_24PT}}};
  return 0;
}

// Clears the record, then sets the fields whose default is not zero. The reserved words,
// default_dtd and flags are carried across, so the caller must have initialised them.
int translate_options::set_hth_defaults(hth_options_s* o) {
  if (!o) return ERROR_PARAMETER;
  uint32_t reserved[7];
  std::memcpy(reserved, o->reserved, sizeof reserved);
  const uint32_t default_dtd = o->default_dtd;
  const uint32_t flags = o->flags;
  *o = hth_options_s{};
  o->translate_font_names = 1;
  o->css_palette_to_inline = 1;
  o->process_background_colors = 1;
  o->import_picture_data = 1;
  tx_set_text(o->image_sub_path, default_image_folder());
  tx_set_text(o->image_base_filename, "image_001");
  o->deltaview_revisions = 1;
  o->remove_negative_margins = 1;
  o->remove_cell_height = 1;
  o->fill_empty_cells = 1;
  o->table_widths_as_percentages = 1;
  o->convert_hangs_to_tables = 1;
  o->convert_lists_to_tables = 1;
  o->right_align_financial_cells = 1;
  o->para_spacing_value = TX_PT_6PT;
  o->multiple_paragraphs_after = 1;
  o->add_soft_page_breaks = 1;
  o->convert_typed_soft_hyphens = 1;
  set_default_fsr(&o->font_size_range);
  o->include_html_header = 1;
  o->selected_area_only = 1;
  std::memcpy(o->reserved, reserved, sizeof reserved);
  o->default_dtd = default_dtd;
  o->flags = flags;
  return 0;
}

int translate_options::set_mth_defaults(mth_options_s* o) {
  if (!o) return ERROR_PARAMETER;
  // Both values are kept over the reset and have to be read before the record is cleared.
  const int32_t single = o->convert_single_file_only;
  const uint32_t default_dtd = o->default_dtd;
  *o = mth_options_s{};
  o->add_page_breaks = 1;
  o->include_html_header = 1;
  o->create_images = 1;
  o->image_type = FT_JPEG_CODE;
  tx_set_text(o->image_sub_path, default_image_folder());
  tx_set_text(o->image_base_filename, "image_001");
  o->image_width = 600;
  o->image_quality = 75;
  o->create_text = 1;
  o->text_font_size = TX_PT_1PX;
  tx_set_text(o->text_font_color, "White");
  o->convert_single_file_only = single;
  o->default_dtd = default_dtd;
  return 0;
}

// Nothing is carried over here, so the record may be uninitialised on entry.
int translate_options::set_tth_defaults(tth_options_s* o) {
  if (!o) return ERROR_PARAMETER;
  *o = tth_options_s{};
  o->tab_size = 8;
  o->preformatted_font_size = TX_PT_8PT;
  o->simple_font_size = TX_PT_11PT;
  return 0;
}

// The getters hand out a full copy; later edits to it do not reach the stored set until it is
// passed to the matching setter.
int translate_options::get_hth_options(hth_options_s* o) { return tx_copy_record(o, &stored().hth); }
int translate_options::get_mth_options(mth_options_s* o) { return tx_copy_record(o, &stored().mth); }
int translate_options::get_tth_options(tth_options_s* o) { return tx_copy_record(o, &stored().tth); }
int translate_options::get_rpi_options(rpi_options_s* o) { return tx_copy_record(o, &stored().rpi); }
int translate_options::get_ppi_options(ppi_options_s* o) { return tx_copy_record(o, &stored().ppi); }
int translate_options::get_pth_options(pth_options_s* o) { return tx_copy_record(o, &stored().pth); }
int translate_options::get_eii_options(eii_options_s* o) { return tx_copy_record(o, &stored().eii); }

// The setters replace the whole set without checking its values. A null record gives
// ERROR_PARAMETER and leaves the stored set as it was.
int translate_options::set_hth_options(const hth_options_s* o) { return tx_copy_record(&stored().hth, o); }
int translate_options::set_mth_options(const mth_options_s* o) { return tx_copy_record(&stored().mth, o); }
int translate_options::set_tth_options(const tth_options_s* o) { return tx_copy_record(&stored().tth, o); }
int translate_options::set_rpi_options(const rpi_options_s* o) { return tx_copy_record(&stored().rpi, o); }
int translate_options::set_ppi_options(const ppi_options_s* o) { return tx_copy_record(&stored().ppi, o); }
int translate_options::set_pth_options(const pth_options_s* o) { return tx_copy_record(&stored().pth, o); }
int translate_options::set_eii_options(const eii_options_s* o) { return tx_copy_record(&stored().eii, o); }

int translate_options::compare_hth_options(const hth_options_s* o) { return tx_compare_record(o, stored().hth); }
int translate_options::compare_mth_options(const mth_options_s* o) { return tx_compare_record(o, stored().mth); }
int translate_options::compare_rpi_options(const rpi_options_s* o) { return tx_compare_record(o, stored().rpi); }
int translate_options::compare_ppi_options(const ppi_options_s* o) { return tx_compare_record(o, stored().ppi); }
int translate_options::compare_pth_options(const pth_options_s* o) { return tx_compare_record(o, stored().pth); }
int translate_options::compare_eii_options(const eii_options_s* o) { return tx_compare_record(o, stored().eii); }

// The reset comes before any keyword, so "Defaults" may stand anywhere in the text without undoing
// the other settings. Null text is accepted and changes nothing; keywords with unreadable values
// do not alter the 0 result.
int translate_options::set_hth_options(const char* text, hth_options_s* o) {
  if (!o) return ERROR_PARAMETER;
  if (!text) return 0;
  if (xString::is_parameter_true(text, "Defaults")) set_hth_defaults(o);
  tx_apply_keywords(text, translate_detail::hth_keywords(), o);
  return 0;
}

// Works like the HTH parser; with "Defaults", convert_single_file_only and default_dtd still keep
// the caller's values unless a keyword sets them.
int translate_options::set_mth_options(const char* text, mth_options_s* o) {
  if (!o) return ERROR_PARAMETER;
  if (!text) return 0;
  if (xString::is_parameter_true(text, "Defaults")) set_mth_defaults(o);
  tx_apply_keywords(text, translate_detail::mth_keywords(), o);
  return 0;
}

int translate_options::set_tth_options(const char* text, tth_options_s* o) {
  if (!o) return ERROR_PARAMETER;
  if (!text) return 0;
  if (xString::is_parameter_true(text, "Defaults")) set_tth_defaults(o);
  tx_apply_keywords(text, translate_detail::tth_keywords(), o);
  return 0;
}

int translate_options::string_to_fsr(const char* text, hth_font_size_s* bands) {
  if (!text || !bands) return ERROR_PARAMETER;
  constexpr char stamp[] = "v1.0-4";
  // sizeof counts the NUL, so one is taken off to compare only the six visible characters.
  if (std::strncmp(text, stamp, sizeof stamp - 1) != 0) return ERROR_SYNTAX;
  const char* p = text + sizeof stamp - 1;
  uint32_t words[3 * HTH_FONT_SIZE_BANDS];
  // Every number must be introduced by a comma, including the first one after the stamp. The words
  // fill in the order lower, upper, size, band after band.
  for (uint32_t& word : words) {
    while (*p == ' ') ++p;
    if (*p != ',') return ERROR_SYNTAX;
    ++p;
    const char* start = p;
    while (*p && *p != ',') ++p;
    char field[32];
    const size_t length = static_cast<size_t>(p - start);
    // Rejects an empty field, as in ",,", and one longer than 31 characters, which would leave no
    // room for the NUL.
    if (length == 0 || length >= sizeof field) return ERROR_SYNTAX;
    std::memcpy(field, start, length);
    field[length] = 0;
    if (!read_fsr_number(field, &word)) return ERROR_SYNTAX;
  }
  while (*p == ' ' || *p == '\r' || *p == '\n') ++p;
  // A thirteenth field leaves its comma here and fails the whole text.
  if (*p) return ERROR_SYNTAX;
  // Twelve words are exactly the four bands of three, so the array copies straight over the
  // structure.
  std::memcpy(bands, words, sizeof words);
  return 0;
}

int translate_options::fsr_to_string(const hth_font_size_s* bands, char* text) {
  if (!bands || !text) return ERROR_PARAMETER;
  int length = std::snprintf(text, FSR_TEXT_SIZE, "v1.0-4");
  // Each number takes a fixed 11 characters, so length stays below FSR_TEXT_SIZE and the remaining
  // size stays positive. The first default band is written as ",0x00000000,0x80000514,0x800003E8",
  // which string_to_fsr reads back to the same words.
  for (const hth_font_size_band_s& b : bands->band)
    length += std::snprintf(text + length, static_cast<size_t>(FSR_TEXT_SIZE - length), ",0x%08X,0x%08X,0x%08X",
                            b.lower, b.upper, b.size);
  return 0;
}
