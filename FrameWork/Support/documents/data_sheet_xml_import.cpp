// data_sheet XML import: one `s` element read into the sheet, with the
// form's defaults, limits and error reports, and the sheet index of a
// workbook text.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_document.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/documents/data_sheet_xml_scanner.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "FrameWork/Support/strings/xstring_measure.h"

namespace {

using ds_xml::item_s;
using ds_xml::scanner;

// Reads one `s` element from XML text into a data_sheet, and separately lists the sheets of a
// workbook text. The import entry points lead to import_from_xml_bounded, which finds the start
// tag, checks the stated size against the text's length, sizes the sheet and passes each child
// group to a reader method. The methods share one scanner and must leave it right behind the
// element they handled, pushing back an item that belongs to the caller. Bad attributes are logged
// and replaced or their entry dropped, while structural breaks and storage errors stop the import.
constexpr int TEXT_LIMIT = 0x1FFFFF;
// The number is repeated in the closing message of import_log_error, so both have to change
// together.
constexpr int LOG_LIMIT = 100;

// What a text can describe. Every row the form writes is a tag of at least
// four bytes, as is every column entry and every cell, so a sheet's rows and
// columns past a quarter of the text's bytes describe nothing it holds, and
// its cell map (four bytes a position) and cell texts stay within a fixed
// multiple of the text. Below the free sizes any sheet is taken, whatever
// the text, so that small hand-made sheets may declare room to grow.
constexpr int64_t FREE_ROWS = 65536;
constexpr int64_t FREE_COLUMNS = 16384;
constexpr int64_t FREE_POSITIONS = int64_t(1) << 18;
constexpr int64_t POSITIONS_PER_BYTE = 32;
constexpr int64_t FREE_TEXT_BYTES = int64_t(1) << 26;
constexpr int64_t TEXT_BYTES_PER_BYTE = 16;

// Limits sizes by what the source could plausibly hold. For a 40,000 byte text the free limits of
// 65,536 rows and 16,384 columns apply, but positions may reach 1,280,000, so 65,536 rows fit with
// 19 columns and not with 20, if DS_MAX_POSITIONS allows as much.
struct size_bound {
  int64_t bytes = 0;  // the source text's length

  bool fits(int64_t rows, int64_t columns) const {
    // rows * columns > DS_MAX_POSITIONS, asked without a product that
    // could overflow for the sizes a text may state.
    if (rows < 0 || columns < 0 || (columns > 0 && rows > DS_MAX_POSITIONS / columns)) return false;
    // The product is reached only after the division above has bounded it. Zero columns pass that
    // test without dividing.
    return rows <= std::max(FREE_ROWS, bytes / 4 + 1) && columns <= std::max(FREE_COLUMNS, bytes / 4 + 1) &&
           rows * columns <= std::max(FREE_POSITIONS, bytes * POSITIONS_PER_BYTE);
  }
  // The free 64 MiB apply until the source itself exceeds 4 MiB; from there on the factor of 16
  // decides.
  bool fits_text(int64_t stored) const { return stored <= std::max(FREE_TEXT_BYTES, bytes * TEXT_BYTES_PER_BYTE); }
};

// A column entry read from `l`, kept until the list ends so that the sheet
// grows once to the widest index instead of once per entry.
struct column_entry {
  int index;
  uint32_t flags;
  uint32_t width_spec;
  int width;
  std::string name;
};

// Number readers: false when the text is not a number of that form.
bool read_dec(const std::string& text, int64_t* value) {
  // Accepts spaces around the number and one sign, but needs at least one digit and nothing else:
  // "12a" and "" fail. The target is written only on success, so a caller's default survives a
  // failure.
  const char* p = text.c_str();
  while (*p == ' ') ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (*p < '0' || *p > '9') return false;
  int64_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    // Values past 32 bits stick at 0x100000000, which keeps the sum from overflowing on long input
    // and still fails a caller's 32-bit range check. The function returns true for them, so
    // callers must check the range.
    if (v > 0xFFFFFFFFll) v = 0x100000000ll;
  }
  while (*p == ' ') ++p;
  if (*p != 0) return false;
  *value = negative ? -v : v;
  return true;
}

// Like read_dec, with an optional 0x and no sign. Too large a value sticks at 0x100000000 and is
// still reported as read.
bool read_hex(const std::string& text, uint64_t* value) {
  const char* p = text.c_str();
  while (*p == ' ') ++p;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
  if (*p == 0) return false;
  uint64_t v = 0;
  for (; *p; ++p) {
    const int d = xString::hex_char_to_nybble(*p);
    // Stops at the first non-hex character; the checks after the loop accept only trailing spaces
    // there.
    if (d < 0) break;
    v = v * 16 + d;
    if (v > 0xFFFFFFFFull) v = 0x100000000ull;
  }
  while (*p == ' ') ++p;
  if (*p != 0) return false;
  *value = v;
  return true;
}

// The reading of one sheet: the request, the scanner and the sheet.
struct reader {
  data_sheet* sheet;
  ds_import_s* request;
  scanner& in;
  size_bound bound;
  int64_t stored_text = 0;  // bytes of cell text put into the pool
  bool ended = false;       // an error that ends the import was logged
  int result = 0;           // a storage error that ends the import

  // Logs an error without stopping. The code set here replaces the previous one, so the request
  // ends with the last error's code, while the error classes add up in the flags. The code must be
  // set before logging, which prints it.
  void fail(int code, uint32_t error_class, const char* format, ...) __attribute__((format(printf, 4, 5))) {
    request->error_code = code;
    request->flags |= error_class;
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    // The finished message is passed as an argument, so a percent sign that came from a tag name
    // is not taken as a format.
    data_sheet::import_log_error(request, "%s", message);
  }
  void end(int code, uint32_t error_class, const char* message) {
    fail(code, error_class, "%s", message);
    ended = true;
  }

  // The collected text up to the next tag, decoded; false on an overflow or
  // a bad entity (the code given is logged).
  bool collect(bool cell_mode, std::string& out, int overflow_code, const char* overflow, int syntax_code,
               const char* syntax) {
    out.clear();
    bool good = true;
    size_t total = 0;
    for (;;) {
      // Text may arrive in several items, so the limit applies to their sum. The first other item
      // is pushed back for the caller to judge.
      const item_s& item = in.next();
      if (item.kind != ds_xml::ITEM_TEXT) {
        in.push_back();
        break;
      }
      total += item.text_length;
      if (total > TEXT_LIMIT) {
        if (good) fail(overflow_code, DS_IMPORT_TOO_LONG, "%s", overflow);
        good = false;
        // Goes on reading after an overflow so that the scanner still arrives at the next tag, and
        // `good` keeps the error from being logged for each further item.
        continue;
      }
      if (!ds_xml::decode(item.text, item.text_length, cell_mode, out) && good) {
        fail(syntax_code, DS_IMPORT_BAD_CONTENT, "%s", syntax);
        good = false;
      }
    }
    // Oversized text is dropped as a whole, not cut. After a bad entity the decoded part is kept,
    // and the callers here use what is in `out` without testing the result.
    if (total > TEXT_LIMIT) out.clear();
    return good;
  }

  // A missing attribute gives an empty string, which the number readers reject, so defaults hold
  // with or without a look at `present`.
  std::string value(const item_s& item, const char* name, bool* present) {
    const std::string* raw = ds_xml::find(item, name);
    *present = raw != nullptr;
    std::string out;
    if (raw != nullptr) ds_xml::decode(raw->data(), raw->size(), false, out);
    return out;
  }

  void read_row(const item_s& tag, int* next_row);
  void read_cell(const item_s& tag, int row, int* next_column, uint32_t row_cf, int row_sx);
  void read_styles();
  void read_columns();
  void store_columns(const std::vector<column_entry>& entries);
  void read_information();
  void skip_to_close(const char* name);
};

// Called behind the opening tag. Inner elements of the same name are counted: in <r><r></r></r>
// the first close only lowers the depth from 1 to 0 and the second one returns.
void reader::skip_to_close(const char* name) {
  int depth = 0;
  for (;;) {
    const item_s& item = in.next();
    if (item.kind == ds_xml::ITEM_END) return;
    if (item.kind == ds_xml::ITEM_START && item.name == name) ++depth;
    if (item.kind == ds_xml::ITEM_CLOSE && item.name == name && depth-- == 0) return;
  }
}

// Reads a row's attributes, makes the sheet tall enough, fills the row record and then reads the
// cells. A bad attribute is logged and its default used, so the row itself is kept unless its
// position is out of bounds.
void reader::read_row(const item_s& tag, int* next_row) {
  bool present = false;
  int64_t index = *next_row;
  std::string text = value(tag, "p", &present);
  if (present && (!read_dec(text, &index) || index < 0)) {
    fail(0x84001102, DS_IMPORT_UNEXPECTED, "Syntax error <r p='' ...>");
    // Restored because read_dec may have succeeded with a negative number and overwritten the
    // default.
    index = *next_row;
  }
  // These flags hold for a row without an `f`; the writer leaves it out only when the flags are
  // zero or there is no row record.
  uint64_t flags = DS_RC_ALLOW_SELECT | DS_RC_ALLOW_PRESS | DS_RC_LABEL_CENTER, height_spec = 0, caller = 0,
           height_px = 0, cf = 0;
  int64_t sx = 0;
  text = value(tag, "f", &present);
  if (present && (!read_hex(text, &flags) || flags > 0xFFFFFFFFull)) {
    fail(0x84001104, DS_IMPORT_BAD_ATTRIBUTE, "Syntax error <r f='' ...>");
    flags = DS_RC_ALLOW_SELECT | DS_RC_ALLOW_PRESS | DS_RC_LABEL_CENTER;
  }
  text = value(tag, "sh", &present);
  if (present && (!read_hex(text, &height_spec) || height_spec > 0xFFFFFFFFull)) {
    fail(0x84001106, DS_IMPORT_BAD_ATTRIBUTE, "Syntax error <r sh='' ...>");
    height_spec = 0;
  }
  text = value(tag, "c", &present);
  if (present && (!read_hex(text, &caller) || caller > 0xFFFFFFFFull)) {
    fail(0x8400110A, DS_IMPORT_UNEXPECTED, "Syntax error <r c='' ...>");
    caller = 0;
  }
  bool has_rh = false;
  text = value(tag, "rh", &has_rh);
  // Limited to 16 bits, the width of the height field. Clearing has_rh lets the height computed
  // from `sh` stand.
  if (has_rh && (!read_hex(text, &height_px) || height_px >= 0x10000)) {
    fail(0x84001108, DS_IMPORT_BAD_ATTRIBUTE, "Syntax error <r rh='' ...>");
    has_rh = false;
  }
  text = value(tag, "sx", &present);
  // The range is tested against the styles held at this moment, so the style group has to come
  // before rows that refer to it.
  if (present && (!read_dec(text, &sx) || sx < 0 || sx >= sheet->style_get_record_count())) {
    fail(0x8400110C, DS_IMPORT_BAD_ATTRIBUTE, "Syntax error <r sx='' ...>");
    sx = 0;
  }
  text = value(tag, "cf", &present);
  if (present && (!read_hex(text, &cf) || cf > 0xFFFFFFFFull)) {
    fail(0x8400110E, DS_IMPORT_BAD_ATTRIBUTE, "Syntax error <r cf='' ...> cell flags");
    cf = 0;
  }
  *next_row = static_cast<int>(std::min<int64_t>(index + 1, 0x7FFFFFFF));
  // Rows past what the text can describe are read over without being stored.
  if (!bound.fits(index + 1, std::max(sheet->column_count, 1))) {
    fail(0x84001102, DS_IMPORT_UNEXPECTED, "Syntax error <r p='' ...>");
    // Only an opening tag has content to pass over; after a self-closed row a search for </r>
    // would swallow a following row.
    if (tag.kind == ds_xml::ITEM_START) skip_to_close("r");
    return;
  }
  int row = static_cast<int>(index);
  if (row >= sheet->row_count) {
    // Rows are added as positions demand, beyond the declared count: with 5 rows and position 9
    // this adds 5.
    if ((result = sheet->row_insert_empty_rows(-1, row + 1 - sheet->row_count, 0)) < 0) return;
  }
  // The row array is made on the first row element, with two rows to spare; a sheet without such
  // elements gets none from here.
  if (!sheet->has_row_array() && (result = sheet->row_array_alloc(sheet->row_count + 2)) < 0) return;
  sheet->row_array_initialize(row, row + 1);
  ds_row_s* record = sheet->row_record(row);
  if (record != nullptr) {
    // Height in pixels is 16 unless `sh` converts or `rh` is given, with `rh` taking precedence.
    // At 15 twips a pixel, 300 twips become 20 pixels, and the result is capped to fit 16 bits.
    int twips = 0;
    int pixels = 16;
    if (height_spec != 0 && xString::pv_to_twips(static_cast<uint32_t>(height_spec), &twips, 0, 0) >= 0)
      pixels = std::min(twips / 15, 0xFFFF);
    if (has_rh) pixels = static_cast<int>(height_px);
    record->height = static_cast<uint16_t>(pixels);
    record->height_spec = static_cast<uint32_t>(height_spec);
    record->flags = static_cast<uint32_t>(flags) | DS_RC_DIRTY;
    record->caller_data = static_cast<uint32_t>(caller);
  }
  if (tag.kind == ds_xml::ITEM_EMPTY) return;
  int next_column = 0;
  for (;;) {
    const item_s& item = in.next();
    switch (item.kind) {
      case ds_xml::ITEM_END:
      case ds_xml::ITEM_BAD:
        end(0x84001202, DS_IMPORT_ENDED_EARLY, "Expected <r> <c...>");
        return;
      case ds_xml::ITEM_TEXT:
        if (!ds_xml::is_blank(item)) fail(0x84001102, DS_IMPORT_UNEXPECTED, "Expected <r> <c...>");
        continue;
      case ds_xml::ITEM_CLOSE:
        if (item.name == "r") return;
        // A dropped cell can leave its closing tag behind, since read_cell pushes back the item
        // that surprised it. Such a </c> is passed over without a second error.
        if (item.name == "c") continue;
        fail(0x84001206, DS_IMPORT_UNEXPECTED, "Expected <r> <c...> or </r> (%s)", item.name.c_str());
        continue;
      default:
        if (item.name != "c") {
          // Only the tag is skipped: what an unknown element contains is examined by this same
          // loop.
          fail(0x84001206, DS_IMPORT_UNEXPECTED, "Expected <r> <c...> or </r> (%s)", item.name.c_str());
          continue;
        }
        // The tag is copied because read_cell asks the scanner for further items while it still
        // works with the tag.
        read_cell(item_s(item), row, &next_column, static_cast<uint32_t>(cf), static_cast<int>(sx));
        if (ended || result < 0) return;
    }
  }
}

// Starts from the row's defaults, lets the cell's attributes replace them, reads the content and
// stores the cell once per repeat. The content is taken before anything is stored, so a cell with
// broken structure leaves the sheet unchanged.
void reader::read_cell(const item_s& tag, int row, int* next_column, uint32_t row_cf, int row_sx) {
  bool present = false;
  int64_t column = *next_column, repeat = 0, across = 0, down = 0;
  uint64_t flags = row_cf, control = 0, style = static_cast<uint64_t>(row_sx);
  std::string text = value(tag, "p", &present);
  if (present && (!read_dec(text, &column) || column < 0)) {
    fail(0x84001207, DS_IMPORT_BAD_ATTRIBUTE, "Error <r> <c p='' ...> ");
    column = *next_column;
  }
  text = value(tag, "r", &present);
  if (present && (!read_dec(text, &repeat) || repeat < 0)) {
    fail(0x84001214, DS_IMPORT_BAD_ATTRIBUTE, "Error <r> <c r='' ...> ");
    repeat = 0;
  }
  text = value(tag, "f", &present);
  // A cell's `f` replaces the row's default flags as a whole; the two are not merged.
  if (present && !read_hex(text, &flags)) {
    fail(0x84001208, DS_IMPORT_BAD_ATTRIBUTE, "Error <r> <c f='' ...>");
    flags = row_cf;
  }
  text = value(tag, "d", &present);
  if (present && (!read_hex(text, &control) || control > 0xFFFFFFFFull)) {
    fail(0x84001209, DS_IMPORT_BAD_ATTRIBUTE, "Error <r> <c d='' ...>");
    control = 0;
  }
  text = value(tag, "cs", &present);
  if (present) {
    if (!read_dec(text, &across) || across < 0) {
      fail(0x8400120A, DS_IMPORT_BAD_ATTRIBUTE, "Error <r> <c cs='' ...> ");
      // Unreadable or negative spans become 0, while too large ones are cut to 255, the most a
      // stored span byte holds: "300" gives 255.
      across = 0;
    } else if (across > 255) {
      fail(0x84001207, DS_IMPORT_BAD_ATTRIBUTE, "Error <r> <c cs...> overflow");
      across = 255;
    }
  }
  text = value(tag, "rs", &present);
  if (present) {
    if (!read_dec(text, &down) || down < 0) {
      fail(0x8400120E, DS_IMPORT_BAD_ATTRIBUTE, "Error <r> <c rs='' ...> ");
      down = 0;
    } else if (down > 255) {
      fail(0x84001210, DS_IMPORT_BAD_ATTRIBUTE, "Error <r> <c rs=...> overflow");
      down = 255;
    }
  }
  text = value(tag, "sx", &present);
  // The index is hex, as the writer puts it: "1f" is style 31.
  if (present && !read_hex(text, &style)) {
    fail(0x84001212, DS_IMPORT_BAD_ATTRIBUTE, "Error <r> <c sx='' ...> ");
    style = static_cast<uint64_t>(row_sx);
  }
  // Checks the row's default as well as the cell's own value. An index that is not defined falls
  // back to style 0, which also keeps the later cast to 16 bits exact.
  if (style >= 0x10000 || style >= static_cast<uint64_t>(sheet->style_get_record_count())) {
    fail(0x84001213, DS_IMPORT_BAD_ATTRIBUTE, "Error <r> <c sx=...> range");
    style = 0;
  }
  *next_column = static_cast<int>(std::min<int64_t>(column + 1, 0x7FFFFFFF));
  std::string cell_text, attributes;
  if (tag.kind == ds_xml::ITEM_START) {
    collect(true, cell_text, 0x84001215, "Error <r> <c>...</c> overflow", 0x84001216, "Error <r> <c>...</c> syntax");
    const item_s* item = &in.next();
    bool dropped = false;
    // An attribute element is accepted only directly after the text. Without one, the item already
    // fetched must be the closing </c>.
    if (item->kind == ds_xml::ITEM_START && item->name == "a") {
      collect(true, attributes, 0x84001215, "Error <r> <c><a>...</a> overflow", 0x84001216,
              "Error <r> <c><a>...</a> syntax");
      item = &in.next();
      if (item->kind != ds_xml::ITEM_CLOSE || item->name != "a") {
        fail(0x84001218, DS_IMPORT_UNEXPECTED, "Expected <a>... </a>");
        in.push_back();
        return;
      }
      item = &in.next();
      if (item->kind == ds_xml::ITEM_END) {
        end(0x8400121A, DS_IMPORT_UNEXPECTED, "Expected <c> <c...></a></c>");
        return;
      }
    } else if (item->kind == ds_xml::ITEM_END) {
      fail(0x84001217, DS_IMPORT_UNEXPECTED, "Expected <r> <c> ... </c>|<a>");
      // Pushed back so that the row loop meets the end of the text itself and ends the import
      // there.
      in.push_back();
      return;
    }
    if (item->kind != ds_xml::ITEM_CLOSE || item->name != "c") {
      fail(0x8400121C, DS_IMPORT_UNEXPECTED, "Expected <c>... </c>");
      // With a missing </c> this cell is given up, but the item is returned to the row loop, so a
      // <c> found here is still read as the next cell.
      in.push_back();
      dropped = true;
    }
    if (dropped) return;
  }
  // Bits above the low 16 are never taken from the text. The two open-as bits are turned into the
  // live disabled and hidden states here.
  uint32_t stored_flags = (static_cast<uint32_t>(flags) & 0xFFFF) | DS_CF_DIRTY;
  if (stored_flags & DS_CF_OPEN_AS_DISABLED) stored_flags |= DS_CF_DISABLED;
  if (stored_flags & DS_CF_OPEN_AS_HIDDEN) stored_flags |= DS_CF_HIDDEN;
  if (stored_flags & DS_CF_NON_CELL) cell_text.clear(), attributes.clear();
  // The count is of additional cells, hence the inclusive end: `p` 2 with `r` 3 fills columns 2 to
  // 5.
  for (int64_t k = 0; k <= repeat; ++k) {
    int64_t c = column + k;
    // Cells do not widen the sheet as rows lengthen it. The error is logged once and the remaining
    // repeats are dropped, but copies already stored stay.
    if (c >= sheet->column_count) {
      fail(0x8400121E, DS_IMPORT_UNEXPECTED, "Cell position exceeds columns");
      return;
    }
    ds_cell_s cell{};
    cell.flags = stored_flags;
    cell.control_data = static_cast<uint32_t>(control);
    cell.span_across = static_cast<uint8_t>(across);
    cell.span_down = static_cast<uint8_t>(down);
    cell.style_index = static_cast<uint16_t>(style);
    // Each repeat stores its own copy of the text, so a short tag can ask for a lot of memory. The
    // sum is tested before storing: 1 MiB of text in a source of about that size stops at the 65th
    // copy.
    stored_text += static_cast<int64_t>(cell_text.size() + attributes.size());
    if (!bound.fits_text(stored_text)) {
      end(ERROR_OVERFLOW, DS_IMPORT_TOO_LONG, "Repeated cell text exceeds what the data can hold");
      return;
    }
    if (!cell_text.empty()) {
      // Empty strings are not put in the pool, so such cells keep the null pointers that the
      // writer tests for.
      if ((result = sheet->add_string_to_pool(cell_text.data(), static_cast<int>(cell_text.size()), &cell.text)) < 0)
        return;
      cell.text_length = static_cast<uint32_t>(cell_text.size());
    }
    if (!attributes.empty() &&
        (result = sheet->add_string_to_pool(attributes.data(), static_cast<int>(attributes.size()), &cell.attributes)) < 0)
      return;
    if ((result = sheet->set_cell_record(sheet->get_index_position(row, static_cast<int>(c)), &cell, nullptr)) < 0)
      return;
  }
}

// Reads entries until </sd>. An entry with a bad index, name or text is dropped, while an
// unreadable style description is logged and its record stored all the same.
void reader::read_styles() {
  for (;;) {
    const item_s& item = in.next();
    if (item.kind == ds_xml::ITEM_END || item.kind == ds_xml::ITEM_BAD) {
      end(0x84001602, DS_IMPORT_ENDED_EARLY, "Expected <sd> <e...>");
      return;
    }
    if (item.kind == ds_xml::ITEM_TEXT) {
      if (!ds_xml::is_blank(item)) fail(0x84001604, DS_IMPORT_UNEXPECTED, "Expected <sd> <e...>");
      continue;
    }
    if (item.kind == ds_xml::ITEM_CLOSE) {
      if (item.name == "sd") return;
      // The close of an entry written as <e ...></e> is expected here and passed over.
      if (item.name != "e") fail(0x84001606, DS_IMPORT_UNEXPECTED, "Expected <sd> <e...> or </sd>");
      continue;
    }
    if (item.name != "e") {
      fail(0x84001606, DS_IMPORT_UNEXPECTED, "Expected <sd> <e...> or </sd>");
      continue;
    }
    bool has_sx = false, has_p = false, has_n = false, has_s = false;
    std::string sx = value(item, "sx", &has_sx), p = value(item, "p", &has_p);
    std::string name = value(item, "n", &has_n), text = value(item, "s", &has_s);
    uint64_t index = 0;
    int64_t p_index = 0;
    // A hex `sx` wins over a decimal `p`, and one of them must be there. With `sx` present but
    // unreadable, `p` is not tried.
    bool good = has_sx ? read_hex(sx, &index) : has_p && read_dec(p, &p_index) && p_index >= 0;
    if (!has_sx) index = static_cast<uint64_t>(p_index);
    // Cells hold the style index in 16 bits, so a higher one could not be referred to.
    if (!good || index > 65535) {
      fail(0x84001608, DS_IMPORT_BAD_ATTRIBUTE, "Error <sd> <e [sx|p]='' ...> ");
      continue;
    }
    if (name.size() > 255) {
      fail(0x8400160A, DS_IMPORT_BAD_ATTRIBUTE, "Error <sd> <e n='' ...> ");
      continue;
    }
    if (!has_s || text.size() > 511) {
      fail(0x8400160C, DS_IMPORT_BAD_ATTRIBUTE, "Error <sd> <e s='' ...> ");
      continue;
    }
    ds_style_s record{};
    char errors[256];
    if (data_sheet::string_to_style(text.c_str(), &record, errors, nullptr) < 0)
      fail(0x8400160E, DS_IMPORT_BAD_ATTRIBUTE, "Error in style entry [%s]", errors);
    record.info_size = 0;
    // Names of 64 to 255 bytes are cut to 63 and reported; longer ones have already cost the entry
    // above.
    if (name.size() > 63) {
      fail(0x84001610, DS_IMPORT_TOO_LONG, "Error <sd> <e n''> overflow");
      name.resize(63);
    }
    // The size plus one takes the terminator along, at most 64 bytes after the cut.
    std::memcpy(record.style_name, name.c_str(), name.size() + 1);
    if ((result = sheet->style_set_record(static_cast<int>(index), &record)) < 0) return;
  }
}

// Collects the entries first and hands them to store_columns at </l>. Entries without a position
// follow the previous one, starting at 0.
void reader::read_columns() {
  int next_index = 0;
  std::vector<column_entry> entries;
  for (;;) {
    const item_s& item = in.next();
    if (item.kind == ds_xml::ITEM_END || item.kind == ds_xml::ITEM_BAD) {
      // Entries read before the text broke off are still stored, and only then is the import
      // ended.
      store_columns(entries);
      end(0x84001802, DS_IMPORT_ENDED_EARLY, "Expected <l> <e...>");
      return;
    }
    if (item.kind == ds_xml::ITEM_TEXT) {
      if (!ds_xml::is_blank(item)) fail(0x84001804, DS_IMPORT_UNEXPECTED, "Expected <l> <e...>");
      continue;
    }
    if (item.kind == ds_xml::ITEM_CLOSE) {
      if (item.name == "l") return store_columns(entries);
      if (item.name != "e") fail(0x84001806, DS_IMPORT_UNEXPECTED, "Expected <l> <e...> or </l>");
      continue;
    }
    if (item.name != "e") {
      fail(0x84001806, DS_IMPORT_UNEXPECTED, "Expected <l> <e...> or </l>");
      continue;
    }
    // Copied because collect moves the scanner on while the remaining attributes are still to be
    // read.
    item_s entry = item;
    bool present = false;
    int64_t index = next_index, width = 0;
    uint64_t flags = 0, width_spec = 0;
    std::string text = value(entry, "p", &present);
    if (present && (!read_dec(text, &index) || index < 0)) {
      fail(0x84001808, DS_IMPORT_BAD_ATTRIBUTE, "Error <l> <e p='' ...> ");
      continue;
    }
    // Advanced before the other attributes are checked, so an entry dropped below leaves a gap and
    // the later ones keep their columns. A bad `p` is dropped before this and uses up no place.
    next_index = static_cast<int>(std::min<int64_t>(index + 1, 0x7FFFFFFF));
    std::string name = value(entry, "n", &present);
    // A name written as the entry's content is taken as well.
    if (entry.kind == ds_xml::ITEM_START) {
      std::string content;
      collect(false, content, 0x84001804, "Expected <l> <e...>", 0x84001804, "Expected <l> <e...>");
      const item_s& close = in.next();
      if (close.kind != ds_xml::ITEM_CLOSE || close.name != "e") in.push_back();
      // The `n` attribute wins, even when it is empty; the content counts only without it.
      if (!present && !content.empty()) name = content;
    }
    if (name.size() > 255) {
      fail(0x8400180A, DS_IMPORT_BAD_ATTRIBUTE, "Error <l> <e n='' ...> name too long");
      continue;
    }
    text = value(entry, "f", &present);
    if (present && (!read_hex(text, &flags) || flags > 0xFFFFFFFFull)) {
      fail(0x8400180C, DS_IMPORT_BAD_ATTRIBUTE, "Error <l> <e f='' ...>");
      continue;
    }
    text = value(entry, "sw", &present);
    if (present && (!read_hex(text, &width_spec) || width_spec > 0xFFFFFFFFull)) {
      fail(0x8400180E, DS_IMPORT_BAD_ATTRIBUTE, "Error <l> <e sw='' ...>");
      continue;
    }
    bool has_cw = false;
    text = value(entry, "cw", &has_cw);
    if (has_cw && (!read_dec(text, &width) || width < 0 || width > 0x7FFFFFFF)) {
      fail(0x84001810, DS_IMPORT_BAD_ATTRIBUTE, "Error <l> <e cw='' ...>");
      continue;
    }
    // Checked per entry, before it is kept, so the widest index that reaches store_columns has
    // passed the bound.
    if (!bound.fits(std::max(sheet->row_count, 1), index + 1)) {
      fail(0x84001808, DS_IMPORT_BAD_ATTRIBUTE, "Error <l> <e p='' ...> ");
      continue;
    }
    int pixels = 0, twips = 0;
    if (width_spec != 0 && xString::pv_to_twips(static_cast<uint32_t>(width_spec), &twips, 0, 0) >= 0)
      pixels = twips / 15;
    // A pixel width given as `cw` overrides the one converted from `sw`, though `sw` is still
    // stored as the specification.
    if (has_cw) pixels = static_cast<int>(width);
    // With pixels alone a specification is derived from them: 80 pixels give 8000, stored as
    // 0x40001F40.
    if (width_spec == 0 && pixels != 0) width_spec = (uint64_t(pixels) * 100) | 0x40000000u;
    entries.push_back(column_entry{static_cast<int>(index), static_cast<uint32_t>(flags) | DS_CC_DIRTY,
                                   static_cast<uint32_t>(width_spec), pixels, std::move(name)});
  }
}

// Grows the sheet at most once and never narrows it. Entries are applied in order, so of two for
// the same column the later one replaces the whole record.
void reader::store_columns(const std::vector<column_entry>& entries) {
  int widest = sheet->column_count;
  for (const column_entry& entry : entries) widest = std::max(widest, entry.index + 1);
  if (widest > sheet->column_count && (result = sheet->set_sheet_size(widest, sheet->row_count, 0)) < 0) return;
  for (const column_entry& entry : entries) {
    ds_column_s* column = sheet->column_record(entry.index);
    if (column == nullptr) continue;
    *column = ds_column_s{};
    std::snprintf(column->name, sizeof(column->name), "%s", entry.name.c_str());
    column->flags = entry.flags;
    column->width_spec = entry.width_spec;
    column->width = entry.width;
  }
}

// Puts one entry into the field named by its key. The sheet name is set even without an
// information record, and unknown keys are ignored. The sheet index passes no reader, and then
// nothing is reported.
void store_information(data_sheet* sheet, const std::string& key, const std::string& text, reader* r) {
  ds_sheet_information_s* info = static_cast<ds_sheet_information_s*>(sheet->sheet_information);
  if (key == "_name") std::snprintf(sheet->sheet_name, sizeof(sheet->sheet_name), "%s", text.c_str());
  if (info == nullptr) return;
  struct field {
    const char* key;
    char* target;
    size_t size;
  } fields[] = {{"_name", info->name, sizeof(info->name)},
                {"_description", info->description, sizeof(info->description)},
                {"_comment", info->comment, sizeof(info->comment)},
                {"_tip", info->tip, sizeof(info->tip)},
                {"_refid", info->ref_id, sizeof(info->ref_id)},
                {"_display", info->display, sizeof(info->display)},
                {"_userdata", info->user_data, sizeof(info->user_data)}};
  for (const field& f : fields) {
    if (key != f.key) continue;
    // A text as long as the field is already too long, as the terminator needs a byte. It is
    // reported and then cut to the field's size less one.
    if (text.size() >= f.size && r != nullptr)
      r->fail(0x84001410, DS_IMPORT_TOO_LONG, "Overflow <i> <e>...</e> %s", key.c_str());
    size_t n = std::min(text.size(), f.size - 1);
    std::memcpy(f.target, text.data(), n);
    f.target[n] = 0;
    return;
  }
  uint32_t* words[] = {&info->caller_data_1, &info->caller_data_2, &info->caller_data_3, &info->caller_data_4};
  for (int k = 0; k < 4; ++k) {
    // Compares with "_cdw1" to "_cdw4"; the value is hex, and one that is unreadable or wider than
    // 32 bits is stored as 0.
    if (key != "_cdw" + std::to_string(k + 1)) continue;
    uint64_t v = 0;
    if (!read_hex(text, &v) || v > 0xFFFFFFFFull) {
      if (r != nullptr) r->fail(0x84001410, DS_IMPORT_TOO_LONG, "Overflow <i> <e>...</e> %s", key.c_str());
      v = 0;
    }
    *words[k] = static_cast<uint32_t>(v);
  }
}

// Reads entries up to </i> and passes each to store_information. The key is taken before the
// content, because reading the content moves the scanner on.
void reader::read_information() {
  for (;;) {
    const item_s& item = in.next();
    if (item.kind == ds_xml::ITEM_END || item.kind == ds_xml::ITEM_BAD) {
      end(0x84001402, DS_IMPORT_UNEXPECTED, "Expected <i> <e...>");
      return;
    }
    if (item.kind == ds_xml::ITEM_TEXT) {
      if (!ds_xml::is_blank(item)) fail(0x84001404, DS_IMPORT_UNEXPECTED, "Expected <i> <e...>");
      continue;
    }
    if (item.kind == ds_xml::ITEM_CLOSE) {
      if (item.name == "i") return;
      fail(0x84001406, DS_IMPORT_UNEXPECTED, "Expected <i> <e...> or </i>");
      continue;
    }
    if (item.name != "e") {
      fail(0x84001406, DS_IMPORT_UNEXPECTED, "Expected <i> <e...> or </i>");
      continue;
    }
    bool present = false;
    std::string key = value(item, "n", &present);
    // A self-closed entry has no content or close to fetch; it is stored with empty text and so
    // clears its field.
    bool empty_element = item.kind == ds_xml::ITEM_EMPTY;
    std::string text;
    if (!empty_element) {
      collect(false, text, 0x84001410, "Overflow <i> <e>...</e> value", 0x84001404, "Expected <i> <e...>");
      const item_s& close = in.next();
      if (close.kind != ds_xml::ITEM_CLOSE || close.name != "e") {
        fail(0x8400140A, DS_IMPORT_UNEXPECTED, "Expected <i> <e> ... </e>");
        // An entry without its </e> is dropped, and the item found instead is examined again as a
        // possible next entry or the end of the table.
        in.push_back();
        continue;
      }
    }
    // Tested only after the content has been consumed, so a rejected entry leaves the scanner at
    // the next one.
    if (!present || key.empty() || key.size() > 255) {
      fail(0x84001408, DS_IMPORT_BAD_ATTRIBUTE, "Error <i> <e n='' ...> expected");
      continue;
    }
    store_information(sheet, key, text, this);
  }
}

// Moves the scanner to the wanted `s` start tag; 0 or the code that ends.
int find_sheet(scanner& in, ds_import_s* request, item_s* tag) {
  if (request->flags & DS_IMPORT_FIND_SHEET) {
    // The number counts from 0, so 2 takes the third `s`. The counter stands last in the condition
    // and thus advances only on sheet tags.
    uint32_t wanted = request->flags & DS_IMPORT_SHEET_NUMBER_MASK, seen = 0;
    for (;;) {
      const item_s& item = in.next();
      if (item.kind == ds_xml::ITEM_END) break;
      if ((item.kind == ds_xml::ITEM_START || item.kind == ds_xml::ITEM_EMPTY) && item.name == "s" && seen++ == wanted) {
        *tag = item;
        return 0;
      }
    }
    request->error_code = static_cast<int>(0x84001001);
    request->flags |= DS_IMPORT_ENDED_EARLY;
    data_sheet::import_log_error(request, "Expected <s ...> sheet start");
    return request->error_code;
  }
  for (;;) {
    const item_s& item = in.next();
    // Without the search flag the sheet has to start at the request's position, with nothing but
    // blank text before it.
    if (item.kind == ds_xml::ITEM_TEXT && ds_xml::is_blank(item)) continue;
    if ((item.kind == ds_xml::ITEM_START || item.kind == ds_xml::ITEM_EMPTY) && item.name == "s") {
      *tag = item;
      return 0;
    }
    request->error_code = static_cast<int>(0x84001002);
    request->flags |= DS_IMPORT_NOT_RECOGNISED;
    data_sheet::import_log_error(request, "Expected <s ...> sheet start (%s)",
                                 item.kind == ds_xml::ITEM_END ? "" : item.name.c_str());
    return request->error_code;
  }
}

}  // namespace

// Writes to the request's log, if there is one, and keeps the first message in error_text, while
// error_code follows the latest error. The caller sets error_code beforehand: 0x84001102 shows as
// [1102].
int data_sheet::import_log_error(ds_import_s* request, const char* format, ...) {
  char message[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof(message), format, args);
  va_end(args);
  if (request->error_log != nullptr && request->logged < LOG_LIMIT) {
    log_entry_s entry{};
    entry.type = 4;
    entry.sy = request->line;
    entry.sx = static_cast<int32_t>(request->position - request->line_start);
    request->error_log->add_message(&entry, "Error [%04X]: %s", request->error_code & 0xFFFF, message);
    // The 100th error is followed by the notice, after which only the log falls silent; codes and
    // flags are still recorded.
    if (++request->logged == LOG_LIMIT) request->error_log->add_message(&entry, "Stopped recording at 100 errors.");
  }
  if (request->error_text[0] == 0) {
    size_t n = std::min(std::strlen(message), sizeof(request->error_text) - 1);
    std::memcpy(request->error_text, message, n);
    request->error_text[n] = 0;
  }
  return 0;
}

int data_sheet::import_from_xml(ds_import_s* request) {
  // The reader's own bounds keep a sheet within what its text describes;
  // memory that still runs out is a result, never an exception.
  try {
    return import_from_xml_bounded(request);
  } catch (const std::bad_alloc&) {
    if (request != nullptr) {
      request->error_code = ERROR_MEMORY;
      data_sheet::import_log_error(request, "Not enough memory for the sheet");
    }
    return ERROR_MEMORY;
  }
}

// With a document and no text, it joins the lines and calls itself through import_from_xml;
// otherwise it reads the text directly. The return value is the last logged error's code, so a
// negative result can come with a sheet that was read to its end.
int data_sheet::import_from_xml_bounded(ds_import_s* request) {
  if (request == nullptr) return ERROR_PARAMETER;
  if (request->text == nullptr && request->document != nullptr) {
    // From a document: its lines from the cursor's line, for the sheet at the
    // cursor only up to that sheet's end. The text lives for this call only.
    std::string text;
    int first = request->line;
    int result = ds_document::join_lines(request->document, first,
                                         (request->flags & DS_IMPORT_FIND_SHEET) == 0, text);
    if (result < 0) return result;
    request->text = text.c_str();
    request->text_size = static_cast<int64_t>(text.size());
    // The position is an offset into the text, so it starts anew for the joined text, while the
    // document line is kept in first_line for messages.
    request->position = 0;
    request->line_start = 0;
    request->first_line = first;
    // Goes through the catching entry, so that running out of memory also returns here and the
    // borrowed text pointer is cleared before the string is destroyed.
    result = import_from_xml(request);
    request->text = nullptr;
    request->text_size = 0;
    request->first_line = 0;
    return result;
  }
  if (request->text == nullptr) return ERROR_PARAMETER;
  // Cleared before reading, as error_text accepts a message only while empty and the names of a
  // previously held sheet must not remain.
  request->error_code = 0;
  request->error_text[0] = 0;
  version_text[0] = 0;
  sheet_name[0] = 0;
  if (sheet_information != nullptr) std::memset(sheet_information, 0, sizeof(ds_sheet_information_s));
  // A negative size means the text ends at its zero byte; the bound below then measures the length
  // itself.
  scanner in(request->text + request->position, request->text_size < 0 ? -1 : request->text_size - request->position);
  item_s tag;
  int result = find_sheet(in, request, &tag);
  if (result < 0) return result;
  bool present = false;
  reader r{this, request, in, size_bound{}};
  r.bound.bytes = request->text_size < 0 ? static_cast<int64_t>(std::strlen(request->text + request->position))
                                         : request->text_size - request->position;
  int64_t rows = 0, columns = 0, size_hint = 0;
  // A missing, unreadable or non-positive size becomes 1 row or 10 columns. Rows and columns found
  // later can still extend it.
  if (!read_dec(r.value(tag, "rows", &present), &rows) || rows < 1) rows = 1;
  if (!read_dec(r.value(tag, "cols", &present), &columns) || columns < 1) columns = 10;
  read_dec(r.value(tag, "size", &present), &size_hint);
  // Checked before anything is allocated, so a tiny text that states a huge sheet is refused here.
  if (!r.bound.fits(rows, columns)) {
    r.end(ERROR_OVERFLOW, DS_IMPORT_TOO_LONG, "Sheet size exceeds what the data can hold <s rows='' cols='' ...>");
    return ERROR_OVERFLOW;
  }
  size_hint = std::min(size_hint, std::max<int64_t>(FREE_TEXT_BYTES, r.bound.bytes));
  // The hint comes from the text and is only trusted from 0 to 16 MiB: a stated 500,000,000 is
  // passed on as 16,777,216.
  if ((result = initialize_sheet(0, static_cast<int>(std::clamp<int64_t>(size_hint, 0, 1 << 24)))) < 0) return result;
  if ((result = set_sheet_size(static_cast<int>(columns), static_cast<int>(rows), 0)) < 0) return result;
  std::snprintf(sheet_name, sizeof(sheet_name), "%s", r.value(tag, "name", &present).c_str());
  std::snprintf(version_text, sizeof(version_text), "%s", r.value(tag, "version", &present).c_str());
  uint64_t flags = 0;
  // Without a readable `f` the flags stay as they were after initialization.
  if (read_hex(r.value(tag, "f", &present), &flags)) sheet_flags = static_cast<uint32_t>(flags);
  if (request->progress_window != nullptr && request->progress_window->set_submessage != nullptr) {
    char message[160];
    std::snprintf(message, sizeof(message), "Sheet: %s:", sheet_name);
    request->progress_window->set_submessage(request->progress_window->context, message);
  }
  if (tag.kind == ds_xml::ITEM_EMPTY) return request->error_code;
  int next_row = 0;
  for (;;) {
    const item_s& item = in.next();
    // Updated once per item at this level, so errors inside a group are logged with the line
    // reached when the group was opened.
    request->line = request->first_line + in.line();
    if (item.kind == ds_xml::ITEM_END || item.kind == ds_xml::ITEM_BAD) {
      r.end(0x84001010, DS_IMPORT_NOT_RECOGNISED, "Expected next group open");
    } else if (item.kind == ds_xml::ITEM_TEXT) {
      if (!ds_xml::is_blank(item)) r.end(0x84001011, DS_IMPORT_NOT_RECOGNISED, "Tag expected");
    } else if (item.kind == ds_xml::ITEM_CLOSE) {
      // Other closing tags are passed over, such as the one left by an unknown element reported
      // below.
      if (item.name == "s") break;
    } else if (item.kind == ds_xml::ITEM_EMPTY && item.name != "r") {
      r.end(0x84001011, DS_IMPORT_NOT_RECOGNISED, "Tag expected");
    } else if (item.name == "r") {
      r.read_row(item_s(item), &next_row);
    } else if (item.name == "sd") {
      r.read_styles();
    } else if (item.name == "l") {
      r.read_columns();
    } else if (item.name == "i") {
      r.read_information();
    } else {
      // An unknown element does not stop the import, and its children are treated as if they stood
      // directly in the sheet.
      r.fail(0x84001901, DS_IMPORT_UNEXPECTED, "Unexpected tag <s> ... <%s ...>", item.name.c_str());
    }
    // A storage error takes precedence over a logged one, also when read_columns met both at the
    // end of the text.
    if (r.result < 0) return r.result;
    if (r.ended) return request->error_code;
  }
  // Extends an existing row array over declared rows that follow the last row element.
  if (has_row_array()) grow_row_array_to(row_count);
  return request->error_code;
}

int data_sheet::import_from_xml_text(const char* text, int64_t length, int sheet) {
  ds_import_s request{};
  request.text = text;
  request.text_size = length;
  // `sheet` counts from 0, and the search flag lets the text start with other content such as a
  // declaration or enclosing element.
  request.flags = (static_cast<uint32_t>(sheet) & DS_IMPORT_SHEET_NUMBER_MASK) | DS_IMPORT_FIND_SHEET;
  return import_from_xml(&request);
}

int data_sheet::import_from_xml(xStringPool* source, int sheet) {
  if (source == nullptr || source->get_pool_size() <= 0) return ERROR_PARAMETER;
  return import_from_xml_text(source->get_string_pointer(0), source->get_pool_size(), sheet);
}

int data_sheet::import_from_xml(const char* file_name, int sheet) {
  xStringPool source;
  // The whole file is loaded before parsing. An empty one ends as ERROR_PARAMETER in the pool
  // overload.
  int result = source.append_from_file(file_name);
  if (result < 0) return result;
  return import_from_xml(&source, sheet);
}

// Appends one record per sheet to the list, which is not cleared first. Unlike the import it stops
// at the first structural error, and sheets listed up to then remain.
int data_sheet::import_from_xml_sheet_index(ds_import_s* request, std::vector<ds_sheet_information_s>* list) {
  if (request == nullptr || list == nullptr) return ERROR_PARAMETER;
  if (request->document != nullptr) {
    std::string text;
    int result = ds_document::join_lines(request->document, 0, false, text);
    if (result < 0) return result;
    // Works on a copy so that the caller's request never points at the local text; with the
    // document removed the inner call takes the text path. The error fields are copied back
    // afterwards.
    ds_import_s copy = *request;
    copy.document = nullptr;
    copy.text = text.c_str();
    copy.text_size = static_cast<int64_t>(text.size());
    result = import_from_xml_sheet_index(&copy, list);
    std::memcpy(request->error_text, copy.error_text, sizeof(request->error_text));
    request->error_code = copy.error_code;
    return result;
  }
  if (request->text == nullptr) return ERROR_PARAMETER;
  request->error_code = 0;
  request->error_text[0] = 0;
  // Reads from the start of the text, whatever the request's position.
  scanner in(request->text, request->text_size);
  auto fail = [request](const char* message) {
    std::snprintf(request->error_text, sizeof(request->error_text), "%s", message);
    request->error_code = ERROR_SYNTAX;
    return ERROR_SYNTAX;
  };
  auto next_tag = [&in]() -> const item_s& {
    for (;;) {
      const item_s& item = in.next();
      if (item.kind != ds_xml::ITEM_TEXT) return item;
    }
  };
  // The declaration is read as a special item by the scanner; look for it.
  const char* head = request->text;
  // Skips blanks and the bytes of a UTF-8 byte order mark, so the declaration may follow either.
  while (*head == ' ' || *head == '\t' || *head == '\r' || *head == '\n' || *head == '\xEF' || *head == '\xBB' ||
         *head == '\xBF')
    ++head;
  if (std::strncmp(head, "<?xml", 5) != 0) return fail("Not an XML file");
  const item_s* item = &next_tag();
  if (item->kind != ds_xml::ITEM_START || item->name != "xds") return fail("Not an XDS file");
  item = &next_tag();
  // An information table directly under the root belongs to no sheet and is read over.
  if (item->kind == ds_xml::ITEM_START && item->name == "i") {
    for (;;) {
      item = &next_tag();
      if (item->kind == ds_xml::ITEM_END) return fail("Filed to find of information table");
      if (item->kind == ds_xml::ITEM_CLOSE && item->name == "i") break;
    }
    item = &next_tag();
  }
  if (!((item->kind == ds_xml::ITEM_START || item->kind == ds_xml::ITEM_EMPTY) && item->name == "s"))
    return fail("Expected a sheet definition");
  // Returned to the scanner so that the loop below handles the first sheet like the others.
  in.push_back();
  ds_sheet_information_s record{};
  bool inside = false;
  for (;;) {
    item = &next_tag();
    // A text that ends without </xds> is accepted, but a sheet still open at that point is not
    // listed.
    if (item->kind == ds_xml::ITEM_END) return 0;
    if ((item->kind == ds_xml::ITEM_START || item->kind == ds_xml::ITEM_EMPTY) && item->name == "s") {
      if (inside) return fail("Tag 's' out of context");
      record = ds_sheet_information_s{};
      // The attribute gives a first name, which a `_name` entry in the sheet's own table replaces.
      const std::string* name = ds_xml::find(*item, "name");
      if (name != nullptr) {
        std::string decoded;
        ds_xml::decode(name->data(), name->size(), false, decoded);
        std::snprintf(record.name, sizeof(record.name), "%s", decoded.c_str());
      }
      inside = item->kind == ds_xml::ITEM_START;
      // A self-closed sheet has no table to wait for and is listed at once; others are listed at
      // </s>, when their entries have been read.
      if (!inside) list->push_back(record);
    } else if (item->kind == ds_xml::ITEM_CLOSE && item->name == "s") {
      if (!inside) return fail("Tag '/s' out of context");
      list->push_back(record);
      inside = false;
    } else if (item->kind == ds_xml::ITEM_START && item->name == "i") {
      if (!inside) return fail("Tag 'i' out of context");
      for (;;) {
        item = &next_tag();
        if (item->kind == ds_xml::ITEM_CLOSE && item->name == "i") break;
        // Between <i> and </i> only opening or self-closed `e` tags are accepted; the proper end
        // has been tested just before.
        if (item->kind == ds_xml::ITEM_END || item->name != "e" || item->kind == ds_xml::ITEM_CLOSE)
          return fail("Expected 'e' in infor table 'i'");
        const std::string* key = ds_xml::find(*item, "n");
        if (key == nullptr) return fail("Expected 'n' attribute for 'e' tag");
        // The key is copied because it belongs to the item, and the scanner is about to be asked
        // for the next one.
        std::string k = *key, text;
        if (item->kind == ds_xml::ITEM_START) {
          const item_s& content = in.next();
          if (content.kind == ds_xml::ITEM_TEXT)
            ds_xml::decode(content.text, std::min<size_t>(content.text_length, 1024), false, text);
          else
            in.push_back();
          const item_s& close = in.next();
          // Any closing tag is taken as the end of the entry; another item goes back to the loop.
          if (close.kind != ds_xml::ITEM_CLOSE) in.push_back();
        }
        // A temporary sheet lends the record to store_information, which writes through a sheet's
        // information pointer. The pointer is cleared again before the holder is destroyed, as the
        // record is a local variable it does not own.
        data_sheet holder;
        holder.sheet_information = &record;
        store_information(&holder, k, text, nullptr);
        holder.sheet_information = nullptr;
      }
    } else if (item->kind == ds_xml::ITEM_CLOSE && item->name == "xds") {
      if (inside) return fail("Tag '/xds' out of context");
      return 0;
    }
  }
}
