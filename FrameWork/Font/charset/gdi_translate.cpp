// The GDI translate tables: characters that the screen fonts lack are drawn
// as a character of a named font with a scale. Each source font's sheet
// (the built-in "Generic" one, or custom sheets) gives a block of an index
// table that points to the translation records of its codes.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "FrameWork/Font/charset/charset.h"
#include "FrameWork/Font/charset/charset_sets.h"
#include "FrameWork/Font/charset/font_text.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/xstring_column_letters.h"

namespace {

// Rows are counted from 0. Both passes of gdi_translate_load start at this row, so the code range
// and the records come from the same rows.
constexpr int FIRST_DATA_ROW = 6;
constexpr int HEADER_ROWS_END = 6;  // "Source Font:" is looked for in rows 1 to 5
constexpr int MESSAGE_LOAD_ERRORS = 10000;
constexpr char LOG_FILE_NAME[] = "GDIX Load Error Log.txt";

// A font's block_start is its offset into index, and an index entry is a position in records. Zero
// there means that the code has no translation. Loads only append, and the trim at the end of a
// load touches just the newest block, so the numbers held by earlier fonts stay valid.
struct gdix_tables_s {
  std::vector<gdix_font_s> fonts;
  std::vector<gdix_record_s> records{gdix_record_s{}};  // record 0 is never used
  std::vector<uint16_t> index;
  int active = -1;  // the "Generic" font record
};

gdix_tables_s* gdix = nullptr;

// A whole cell as a number: hexadecimal with "0x" or decimal.
bool cell_number(const char* text, long* value) {
  if (!text) return false;
  std::string cell = font_text::trim(text);
  if (cell.empty()) return false;
  // A bare "0x" is too short to count as hexadecimal. It is then read as decimal and refused at
  // its 'x'.
  const bool hex = cell.size() > 2 && cell[0] == '0' && (cell[1] == 'x' || cell[1] == 'X');
  const char* digits = cell.c_str() + (hex ? 2 : 0);
  if (!*digits) return false;
  // A sign is refused like any other stray character, so an accepted value is never negative and
  // callers test only the upper bound.
  for (const char* p = digits; *p; ++p)
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(*p)) : std::isdigit(static_cast<unsigned char>(*p))))
      return false;
  // The limit counts digits, leading zeros included: 0x00002190 passes, 0x000002190 does not.
  if (std::strlen(digits) > 8) return false;
  *value = std::strtol(digits, nullptr, hex ? 16 : 10);
  return true;
}

// A scale: a plain decimal number of the C locale.
bool cell_scale(const char* text, float* scale) {
  std::string cell = font_text::trim(text ? text : "");
  // A missing or blank cell leaves *scale untouched, so the caller must set its default first.
  if (cell.empty()) return true;  // optional
  char* end = nullptr;
  double value = std::strtod(cell.c_str(), &end);
  // Text left after the number, as in "1.5x", is an error. The finite test is needed because
  // strtod also accepts "inf" and "nan".
  if (*end || !std::isfinite(value) || value <= 0 || value > 1000) return false;
  *scale = static_cast<float>(value);
  return true;
}

// Size must be at least 1, as one byte goes to the terminating zero: "Arial" in a field of 4
// becomes "Ari". A null text gives an empty field.
void copy_cut(char* target, const char* text, size_t size) {
  size_t length = text ? std::strlen(text) : 0;
  if (length >= size) length = size - 1;
  if (length) std::memcpy(target, text, length);
  target[length] = 0;
}

void syntax_error(class log* target, int row, int column) {
  if (!target) return;
  char address[24];
  xString::cell_index_to_address(row, column, address);
  target->add_message(LOG_ERROR, "Syntax Error in cell %s", address);
}

// The callers run the import while passing the arguments, so the sheet is already filled here. A
// failed import shows only in the log; the result is 0 all the same.
int import_and_load(data_sheet* sheet, int imported, class log* target) {
  if (imported < 0) {
    if (target) target->add_message(LOG_ERROR, "  Error %08X Importing Reource", static_cast<unsigned>(imported));
    return 0;
  }
  return charset::gdi_translate_load(sheet, target);
}

}  // namespace

int charset::gdi_translate_initialize() {
  // The tables are created before the sheet is read, so later calls return here even if that load
  // logged errors. After gdi_translate_clear the next call loads again.
  if (gdix) return 0;
  gdix = new gdix_tables_s;  // kept for the life of the process
  class log messages;
  char stamp[64];
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  messages.add_message(LOG_INFO, "GDI Character Translate Load (%s)", stamp);
  messages.add_message(LOG_INFO, "Import resource: %s", "Generic");
  data_sheet sheet;
  const char* xml = charset_sets::gdix_generic_table();
  import_and_load(&sheet, sheet.import_from_xml_text(xml, -1, 0), &messages);

  char folder[4096];
  // Without a data folder only the log file and the message are skipped; the loaded tables stay in
  // use.
  if (file::get_application_data_path(folder, 0) < 0) return 0;
  std::string path = std::string(folder) + LOG_FILE_NAME;
  if (messages.has_messages(0)) {
    messages.add_error_summary(1);
    messages.export_log(path.c_str());
    mb::ok(charset_sets::module(), MESSAGE_LOAD_ERRORS, path.c_str());
  } else {
    // Removes the log of an earlier run, which would otherwise still suggest errors.
    file::delete_file(path.c_str(), file::FO_NO_ERROR_REPORT);
  }
  return 0;
}

// Works in two passes: the first finds the range of codes to size the block, the second stores the
// records and points the block at them. The columns are source code, result code, result font,
// font code, scale and name. A bad row is logged and left out, and the load still returns 0.
int charset::gdi_translate_load(data_sheet* sheet, class log* target) {
  if (!sheet) return ERROR_PARAMETER;
  if (!gdix) gdix = new gdix_tables_s;
  gdix_font_s font{};
  for (int row = 1; row < HEADER_ROWS_END && row < sheet->row_count; ++row) {
    const char* label = sheet->get_cell_text(row, 0);
    // The label must match exactly, case included. Without it the font name stays empty.
    if (label && std::strcmp(label, "Source Font:") == 0) {
      copy_cut(font.source_font, sheet->get_cell_text(row, 1), sizeof font.source_font);
      break;
    }
  }
  // The block: the lowest and highest codes of the rows that hold one.
  long lowest = -1, highest = -1;
  for (int row = FIRST_DATA_ROW; row < sheet->row_count; ++row) {
    long code = 0;
    // Bad codes are passed over silently here because the second pass reports them.
    if (!cell_number(sheet->get_cell_text(row, 0), &code) || code > 0x10FFFF) continue;
    if (lowest < 0 || code < lowest) lowest = code;
    if (code > highest) highest = code;
  }
  // A sheet without codes gets the range 0 to -1, which no character can fall into.
  font.lowest = static_cast<int32_t>(lowest < 0 ? 0 : lowest);
  font.highest = static_cast<int32_t>(highest < 0 ? -1 : highest);
  font.block_start = static_cast<int32_t>(gdix->index.size());
  // The new entries are zero, so gaps between the codes read as untranslated. Codes 0x2190 to
  // 0x2199 take 9 + 100 = 109 entries here, and the resize after the second pass trims them to 19.
  if (highest >= 0) gdix->index.resize(gdix->index.size() + static_cast<size_t>(highest - lowest + 100), 0);

  for (int row = FIRST_DATA_ROW; row < sheet->row_count; ++row) {
    const char* first = sheet->get_cell_text(row, 0);
    std::string cell = font_text::trim(first ? first : "");
    // Rows with a blank first cell or one that starts with a dash are skipped without an error.
    if (cell.empty() || cell[0] == '-') continue;
    gdix_record_s record{};
    long source = 0, result = 0, code = 0;
    record.scale = 1.0f;
    if (!cell_number(cell.c_str(), &source) || source > 0x10FFFF) {
      syntax_error(target, row, 0);
      continue;
    }
    if (!cell_number(sheet->get_cell_text(row, 1), &result) || result > 0x10FFFF) {
      syntax_error(target, row, 1);
      continue;
    }
    const char* code_text = sheet->get_cell_text(row, 3);
    // The font code is optional and stays 0 when blank. The limit is that of the 16-bit font_code
    // field.
    if (code_text && !font_text::trim(code_text).empty() && (!cell_number(code_text, &code) || code > 0xFFFF)) {
      syntax_error(target, row, 3);
      continue;
    }
    if (!cell_scale(sheet->get_cell_text(row, 4), &record.scale)) {
      syntax_error(target, row, 4);
      continue;
    }
    record.source = static_cast<int32_t>(source);
    record.result = static_cast<int32_t>(result);
    copy_cut(record.result_font, sheet->get_cell_text(row, 2), sizeof record.result_font);
    record.font_code = static_cast<uint16_t>(code);
    copy_cut(record.name, sheet->get_cell_text(row, 5), sizeof record.name);
    if (gdix->records.size() >= 0xFFFF) break;  // the index holds 16-bit record numbers
    gdix->records.push_back(record);
    // The source passed the same test as in the first pass, so it lies inside the block. With
    // lowest 0x2190, source 0x2192 sets the block's entry 2. When a code is repeated, the last row
    // wins.
    gdix->index[static_cast<size_t>(font.block_start + source - font.lowest)] =
        static_cast<uint16_t>(gdix->records.size() - 1);
  }
  // The next font's block starts highest - lowest + 10 entries further.
  if (highest >= 0) gdix->index.resize(static_cast<size_t>(font.block_start + highest - lowest + 10));
  gdix->fonts.push_back(font);
  // Only the active font is used for translation, so a later sheet that is also named "Generic"
  // takes over from the earlier one.
  if (font_text::equal_no_case(font.source_font, "Generic")) gdix->active = static_cast<int>(gdix->fonts.size() - 1);
  return 0;
}

// The resource name is used for the log line only; the sheet is read from the pool.
int charset::gdi_translate_load(xStringPool* pool, const char* resource_name, class log* target) {
  if (target) target->add_message(LOG_INFO, "Import resource: %s", resource_name ? resource_name : "");
  data_sheet sheet;
  return import_and_load(&sheet, pool ? sheet.import_from_xml(pool, 0) : ERROR_PARAMETER, target);
}

int charset::gdi_translate_load(const char* file_name, class log* target) {
  data_sheet sheet;
  return import_and_load(&sheet, file_name ? sheet.import_from_xml(file_name, 0) : ERROR_PARAMETER, target);
}

int charset::gdi_translate_find_font(const char*) { return 0; }

// Returns the record's font code. Zero can mean no translation or a record without a font code, so
// a caller has to look at *character to tell them apart. Without a translation the font name and
// scale keep their values.
int charset::gdi_translate_character(uint32_t* character, char* font_name, float* scale) {
  if (!character) return ERROR_PARAMETER;
  gdi_translate_initialize();
  // The zero width no-break space becomes U+2060, the word joiner. This comes before the table
  // tests, so it works without a "Generic" font too.
  if (*character == 0xFEFF) {
    *character = 0x2060;
    return 0;
  }
  if (!gdix || gdix->active < 0) return 0;
  const gdix_font_s& font = gdix->fonts[static_cast<size_t>(gdix->active)];
  // The comparison is made in 64 bits so that a character above 0x7FFFFFFF does not turn negative.
  if (static_cast<int64_t>(*character) < font.lowest || static_cast<int64_t>(*character) > font.highest) return 0;
  const uint16_t entry = gdix->index[static_cast<size_t>(font.block_start + *character - font.lowest)];
  if (entry == 0) return 0;
  const gdix_record_s& record = gdix->records[entry];
  *character = static_cast<uint32_t>(record.result);
  // The caller's buffer must have room for a whole result_font field. A record without a font
  // leaves the caller's name as it is.
  if (font_name && record.result_font[0]) std::strcpy(font_name, record.result_font);
  if (scale) *scale = record.scale;
  return record.font_code;
}

// The pointer leads into a vector that a later load may move and gdi_translate_clear frees, so it
// must not be kept across either.
const gdix_font_s* charset::gdi_translate_font(int index) {
  if (!gdix || index < 0 || index >= static_cast<int>(gdix->fonts.size())) return nullptr;
  return &gdix->fonts[static_cast<size_t>(index)];
}

int charset::gdi_translate_font_count() { return gdix ? static_cast<int>(gdix->fonts.size()) : 0; }

void charset::gdi_translate_clear() {
  delete gdix;
  gdix = nullptr;
}
