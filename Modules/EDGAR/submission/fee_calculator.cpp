// The fee rate table: its two forms (the SEC's HTML page and the older text
// form that begins with '#') read into form records, the load into the
// forms library, and the check against a fresh download with its log of
// differences.
#include "Modules/EDGAR/submission/fee_calculator.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Database/tables/data_table.h"
#include "FrameWork/Dialog/controls/result_list.h"
#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/submission/edgar_access_seam.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/file_save.h"
#include "Platform/process.h"

// Turns a rate table of either form into fee and interest values on form records. The readers
// write through an frt_target_s, which is either the library's own records (load_table) or a
// cleared copy of them (compare_table, read_into), so the same readers serve both. check_table
// ties the parts together: it loads the library, holds the local file open, downloads the site's
// table to a temporary file, compares, asks, and then replaces the local file. bLoaded is the
// state they share: while it is 1 load_table returns at once, so code that changes the file or the
// records has to set it back to 0.
int fee_calculator::bLoaded = 0;

namespace {

constexpr const char* FRT_FILE_NAME = "VerivAravorAreVideDarav.htm";
constexpr int FRT_LINE_LIMIT = 512;
// Marks a record that has no fee; compare_table tells new and removed fees by it. It must stay
// outside 1 to 4, the kinds that index the name table.
constexpr uint8_t FEE_NONE = 255;
constexpr uint8_t FEE_UNRECOGNISED = 5;

const char* const fee_kind_names[] = {"Offering", "Flat", "Transactional", "Proceeds"};

// Kinds start at 1 and the array at 0, so kind 1 gives "Offering" and 4 gives "Proceeds". 0, 5 and
// 255 fall outside the range and give "Unknown Fee" instead of reading past the array.
const char* fee_kind_name(int kind) { return kind >= 1 && kind <= 4 ? fee_kind_names[kind - 1] : "Unknown Fee"; }

// The kind of a name (1 to 4), or 0.
int fee_kind_of(std::string_view text) {
  for (int kind = 1; kind <= 4; ++kind)
    if (qvxedgar_text::equal_nc(text, fee_kind_names[kind - 1])) return kind;
  return 0;
}

// The result is a view into the caller's text and lives no longer than that text.
std::string_view frt_trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' ||
                           text.front() == '\n'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

// A rate as written: a decimal number that a record can hold. Anything
// else (words, "1e308", an empty cell) is no rate, and its row is skipped
// rather than guessed at.
bool frt_parse_rate(std::string_view text, float* rate) {
  // The trim has to come first, because from_chars does not skip leading blanks.
  text = frt_trim(text);
  if (text.empty()) return false;
  double value = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "0.00927" passes, while "0.00927%" stops at the percent
  // sign and is refused. *rate is left as it was on failure.
  if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return false;
  const double size = value < 0 ? -value : value;
  // A value such as 1e308 fits a double but not the float of the record. The test is written as a
  // negated <= because a comparison with NaN is false, so NaN lands on the refusing side.
  if (!(size <= std::numeric_limits<float>::max())) return false;  // also refuses NaN
  *rate = static_cast<float>(value);
  return true;
}

// Resets the rate fields and leaves the rest of the record, its name included, so that a cleared
// record can still be found by form name.
void frt_clear_record(edgar_form_s* record) {
  record->fee_rate = 0;
  record->fee_type = FEE_NONE;
  record->interest_rate = 0;
  record->fee_validity[0] = 0;
  record->interest_validity[0] = 0;
}

// Where one read puts its rates: a run of form records in form-name order
// (the library's own or the comparison's copy) and the rule set.
struct frt_target_s {
  edgar_form_s* records;
  int count;
  bool library;  // the library's rules: kind 5 for an unknown kind, interest rows set a missing kind
  // Gives the record of a form name, or null for a blank or unknown name. The lookup runs on this
  // target's own array, so the index it returns belongs to `records` and is checked against
  // `count` before use.
  edgar_form_s* find(std::string_view name) const {
    // The view may end in the middle of a line, so a terminated copy is made for the lookup.
    const std::string key(frt_trim(name));
    if (key.empty()) return nullptr;
    const int index = qvxedgar_man::instance().lookup_form_type(key.c_str(), records, count);
    return index >= 0 && index < count ? &records[index] : nullptr;
  }
};

// ---- The text form ----

struct frt_current_rate_s {
  float rate = 0;
  std::string date;
};

// The '|'-closed fields of a labelled line; the last may run to the end.
std::vector<std::string_view> frt_split_fields(std::string_view line, size_t wanted) {
  std::vector<std::string_view> fields;
  while (fields.size() < wanted) {
    const size_t bar = line.find('|');
    if (bar == std::string_view::npos) {
      if (fields.size() + 1 == wanted) fields.push_back(line);
      break;
    }
    fields.push_back(line.substr(0, bar));
    line.remove_prefix(bar + 1);
  }
  return fields;
}

// Works in file order. Labelled lines, which begin with a letter, set the rate in force for a kind
// or the interest of one form. Numbered lines then give a form the rate in force for their kind. A
// kind's labelled line must therefore stand above the numbered lines that use it; without one the
// form gets rate 0 and an empty date.
int frt_read_text(xStringPool* pool, const frt_target_s& target) {
  frt_current_rate_s current[5];  // by kind 1 to 4
  frt_current_rate_s previous;
  pool->set_max_read_size(FRT_LINE_LIMIT);
  pool->read_line_set_position(0);
  // The buffer is a little larger than the read limit set on the pool, so a line of full length
  // and its terminator fit. Change both through FRT_LINE_LIMIT.
  std::vector<char> buffer(FRT_LINE_LIMIT + 8);
  for (;;) {
    const int read = pool->read_line(buffer.data());
    if (read == ERROR_EOD) break;
    // These two negative codes do not end the read: the text in the buffer is handled like any
    // other line. Other negative codes stop it, and the records filled so far keep their new
    // values.
    if (read < 0 && read != static_cast<int>(0x80000001u) && read != static_cast<int>(0x80000002u)) return read;
    const std::string_view line(buffer.data());
    if (line.empty() || line[0] == '#') continue;
    const char first = line[0];
    if ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) {
      // The first field is not used; the second is the key, the third the rate and the fourth the
      // date. "X|FLAT|0.5|May" sets kind 2 to 0.5 as of May.
      const std::vector<std::string_view> fields = frt_split_fields(line, 4);
      if (fields.size() < 4) continue;
      float rate = 0;
      if (!frt_parse_rate(fields[2], &rate)) continue;
      const std::string_view key = frt_trim(fields[1]);
      const std::string date(frt_trim(fields[3]));
      static const char* const keys[] = {"OFFERING", "FLAT", "TRANSACTIONAL", "PROCEEDS"};
      int kind = 0;
      for (int k = 1; k <= 4; ++k)
        if (qvxedgar_text::equal_nc(key, keys[k - 1])) kind = k;
      if (kind) {
        current[kind].rate = rate;
        // A key that is none of the four kinds is taken as a form name, and the line then carries
        // that form's interest rate. An unknown name is ignored.
        current[kind].date = date;
      } else if (edgar_form_s* record = target.find(key)) {
        record->interest_rate = rate;
        qvxedgar_text::copy(record->interest_validity, date);
      }
      continue;
    }
    const size_t bar = line.find('|');
    if (bar == std::string_view::npos) continue;
    const std::string_view number = frt_trim(line.substr(0, bar));
    int kind = 0;
    const auto parsed = std::from_chars(number.data(), number.data() + number.size(), kind);
    // The limit of 255 lets the kind fit the byte it is stored in below.
    if (parsed.ec != std::errc() || parsed.ptr != number.data() + number.size() || kind < 0 || kind > 255)
      continue;
    // A kind outside 1 to 4 has no rate of its own and takes that of the numbered line before it,
    // or 0 with no date if there was none.
    const frt_current_rate_s& rate = kind >= 1 && kind <= 4 ? current[kind] : previous;
    // Set before the form is looked up, so a line with an unknown form still counts as the one
    // before the next.
    previous = rate;
    edgar_form_s* record = target.find(line.substr(bar + 1));
    if (!record) continue;
    record->fee_rate = rate.rate;
    record->fee_type = static_cast<uint8_t>(kind);
    qvxedgar_text::copy(record->fee_validity, rate.date);
  }
  return 0;
}

// ---- The HTML form ----

struct frt_columns_s {
  int form = -1, rate = -1, validity = -1, fee_or_interest = -1, kind = -1;
  bool complete() const { return form >= 0 && rate >= 0 && fee_or_interest >= 0 && kind >= 0; }
};

bool frt_header_is(std::string_view text, const char* first, const char* second) {
  return qvxedgar_text::equal_nc(text, first) || qvxedgar_text::equal_nc(text, second);
}

// Matches the cells of row 0 by name, so the columns may stand in any order. When a heading
// appears twice the first one counts.
frt_columns_s frt_find_columns(data_table& table) {
  frt_columns_s columns;
  for (int column = 0; column < table.get_cols(); ++column) {
    std::string cell;
    if (table.get_cell_no_markup(0, column, &cell) < 0) continue;
    const std::string_view name = frt_trim(cell);
    if (columns.form < 0 && frt_header_is(name, "Form Type", "FormType")) columns.form = column;
    else if (columns.rate < 0 && frt_header_is(name, "Fee Rate", "FeeRate")) columns.rate = column;
    else if (columns.validity < 0 && frt_header_is(name, "Validity Date", "ValidityDate")) columns.validity = column;
    else if (columns.fee_or_interest < 0 && frt_header_is(name, "Fee / Interest", "Fee /Interest"))
      columns.fee_or_interest = column;
    else if (columns.kind < 0 && frt_header_is(name, "Fee Type", "FeeType")) columns.kind = column;
  }
  return columns;
}

// A missing column or an unreadable cell gives an empty string, which the callers then treat as an
// unknown name or as no rate.
std::string frt_cell(data_table& table, int row, int column) {
  std::string text;
  if (column < 0 || table.get_cell_no_markup(row, column, &text) < 0) return {};
  return std::string(frt_trim(text));
}

// 0, a severe code of the table build, or ERROR_FILE_EXTERNAL for a table
// of an unknown shape.
int frt_read_html(mapped_data* document, const frt_target_s& target) {
  data_table table;
  const int built = table.create_table_from_html(document, nullptr, 0, 0);
  // Codes from 0xC0000000 up, read as unsigned, go to the caller unchanged. Milder failures become
  // the "unknown shape" code, which load_table_int reports as an unknown format.
  if (built < 0) return static_cast<uint32_t>(built) >= 0xC0000000u ? built : ERROR_FILE_EXTERNAL;
  if (table.get_rows() < 1) return ERROR_FILE_EXTERNAL;
  const frt_columns_s columns = frt_find_columns(table);
  if (!columns.complete()) return ERROR_FILE_EXTERNAL;
  // Row 0 is the header. A row with an unknown form or an unreadable rate is skipped without
  // failing the read, and a later row for the same form overwrites an earlier one.
  for (int row = 1; row < table.get_rows(); ++row) {
    edgar_form_s* record = target.find(frt_cell(table, row, columns.form));
    if (!record) continue;
    float rate = 0;
    if (!frt_parse_rate(frt_cell(table, row, columns.rate), &rate)) continue;
    const std::string validity = columns.validity >= 0 ? frt_cell(table, row, columns.validity) : "Unknown";
    const int named_kind = fee_kind_of(frt_cell(table, row, columns.kind));
    const uint8_t kind = named_kind ? static_cast<uint8_t>(named_kind) : target.library ? FEE_UNRECOGNISED : FEE_NONE;
    const std::string which = frt_cell(table, row, columns.fee_or_interest);
    if (qvxedgar_text::equal_nc(which, "Fee")) {
      // Rates are kept in percent, but the table may give a fraction. A fee of 0.0000927 is at or
      // below 0.001 and becomes 0.00927, while 0.00927 is kept. Either way the log shows $92.70
      // per million.
      record->fee_rate = rate > 0.001f ? rate : rate * 100;
      record->fee_type = kind;
      qvxedgar_text::copy(record->fee_validity, validity);
    } else if (qvxedgar_text::equal_nc(which, "Interest")) {
      // The same idea with another threshold: 0.05 becomes 5 percent, and 5 stays 5.
      record->interest_rate = rate < 0.1f ? rate * 100 : rate;
      qvxedgar_text::copy(record->interest_validity, validity);
      if (target.library && record->fee_type == FEE_NONE) record->fee_type = kind;
    }
  }
  return 0;
}

// The first byte decides the form. Text that does not begin with '#', empty text included, goes to
// the HTML reader.
int frt_read_any(xStringPool* pool, const frt_target_s& target) {
  const int size = pool->get_pool_size();
  const char* text = size > 0 ? pool->get_string_pointer(0) : "";
  if (size > 0 && text[0] == '#') return frt_read_text(pool, target);
  mapped_data document;
  const std::string copy(text, size > 0 ? static_cast<size_t>(size) : 0);
  if (const int mapped = document.map_string(copy.c_str(), nullptr, nullptr); mapped < 0) return mapped;
  return frt_read_html(&document, target);
}

frt_target_s frt_library_target() {
  qvxedgar_man& manager = qvxedgar_man::instance();
  return {manager.get_form(0), manager.get_form_count(), true};
}

// The system error of a failed read as text.
std::string frt_error_text(int code) {
  char text[support::WINDOWS_ERROR_TEXT_SIZE] = {};
  support::translate_windows_error(code, text, 1);
  return text;
}

// With a buffer the text goes there and no message box appears, so a caller can load without
// stopping for the user.
void frt_report(char* error_buffer, size_t size, const char* verb, const std::string& text) {
  if (error_buffer && size) {
    qvxedgar_text::copy(error_buffer, size, text);
    return;
  }
  mb::ok(edgar_strings::instance(), 6155, verb, text.c_str());
}

// ---- The check's steps ----

int frt_default_update_question(class log* differences) {
  return result_list::display_list(differences, "Update Fee Rate Table", 3, nullptr);
}
// Held as a pointer so that set_update_question can put another decision in place of the dialog.
// Passing null there brings the default back.
fee_calculator::update_question frt_update_question = frt_default_update_question;

// Opens the local table shared for reading only; a sharing violation is
// waited out five times (500 ms each), then the check is cancelled.
HANDLE frt_open_local(const std::string& path, int* result) {
  int code = 0;
  HANDLE handle = file::open(path.c_str(), file::FO_WRITE | file::FO_SHARE_READ | file::FO_NO_ERROR_REPORT, &code);
  // The low 16 bits of the code hold the Windows error, and 32 is a sharing violation. Other
  // errors leave the loop at once. The first try and five more make six opens, with at most 2.5
  // seconds of sleep between them.
  for (int retry = 0; handle == INVALID_HANDLE_VALUE && (code & 0xFFFF) == 32; ++retry) {
    if (retry == 5) {
      *result = ERROR_CANCEL;
      return INVALID_HANDLE_VALUE;
    }
    platform::sleep_milliseconds(500);
    handle = file::open(path.c_str(), file::FO_READ | file::FO_NO_ERROR_REPORT, &code);
  }
  *result = handle == INVALID_HANDLE_VALUE ? (code < 0 ? code : ERROR_FILE_EXTERNAL) : 0;
  return handle;
}

void frt_reset_library() {
  qvxedgar_man& manager = qvxedgar_man::instance();
  for (int index = 0; index < manager.get_form_count(); ++index) frt_clear_record(manager.get_form(index));
}

// Puts the downloaded table in place of the local one as a whole file.
int frt_replace_local(const std::string& local, const std::string& download) {
  xStringPool pool("Fee Rate Table");
  if (const int read = pool.append_from_file(download.c_str()); read < 0) return read;
  const int size = pool.get_pool_size();
  const char* bytes = size > 0 ? pool.get_string_pointer(0) : "";
  if (!platform::save_whole_file(local.c_str(), bytes, size > 0 ? static_cast<size_t>(size) : 0))
    return ERROR_FILE_EXTERNAL;
  return 0;
}

void frt_log_fee(info_view_log* out, const char* prefix, const edgar_form_s& record) {
  // The rate is a percentage, so the fee on a million dollars is rate / 100 * 1,000,000, or rate *
  // 10000: 0.00927 prints as $92.70.
  out->add_printf("%s%s fee $%.02f per $1,000,000.00 valid as of %s", prefix, fee_kind_name(record.fee_type),
                  static_cast<double>(record.fee_rate) * 10000, record.fee_validity);
}

}  // namespace

fee_calculator::fee_calculator() = default;
fee_calculator::~fee_calculator() = default;

std::string fee_calculator::get_default_table_path() {
  char folder[file::PATH_BUFFER_SIZE] = {};
  file::get_application_data_path(folder, 0);
  // The name is joined on directly, so the folder text has to end in a separator already.
  return std::string(folder) + FRT_FILE_NAME;
}

std::string fee_calculator::get_table_path() {
  char path[file::PATH_BUFFER_SIZE] = {};
  qvxedgar_access::get_setting("FRT", path, sizeof path);
  return path[0] ? std::string(path) : get_default_table_path();
}

void fee_calculator::set_update_question(update_question question) {
  frt_update_question = question ? question : frt_default_update_question;
}

// Clears just the flag. The records keep their values until the next load_table writes over them.
int fee_calculator::unload_table() {
  bLoaded = 0;
  return 0;
}

// Fills the library once and returns 0 at once while bLoaded is 1. The flag is set only after a
// read that succeeded, so the call after a failure tries again. Records are not cleared here
// first; check_table does that when it has replaced the table.
int fee_calculator::load_table(char* error_buffer, size_t size) {
  if (bLoaded == 1) return 0;
  const std::string path = get_table_path();
  xStringPool pool("Fee Rate Table");
  pool.set_max_read_size(FRT_LINE_LIMIT);
  if (const int read = pool.append_from_file(path.c_str()); read < 0) {
    frt_report(error_buffer, size, "open", frt_error_text(read));
    return read;
  }
  const int pool_size = pool.get_pool_size();
  int result = 0;
  // The size is tested first because an empty file has no first byte. Such a file takes the HTML
  // branch with an empty string.
  if (pool_size > 0 && pool.get_string_pointer(0)[0] == '#') {
    result = load_table_int(&pool);
  } else {
    mapped_data document;
    const std::string copy(pool_size > 0 ? pool.get_string_pointer(0) : "",
                           pool_size > 0 ? static_cast<size_t>(pool_size) : 0);
    result = document.map_string(copy.c_str(), nullptr, nullptr);
    if (result >= 0) result = load_table_int(&document, error_buffer, size);
  }
  if (result < 0) return result;
  bLoaded = 1;
  return 0;
}

int fee_calculator::load_table_int(xStringPool* pool) { return frt_read_text(pool, frt_library_target()); }

int fee_calculator::load_table_int(mapped_data* document, char* error_buffer, size_t size) {
  const int result = frt_read_html(document, frt_library_target());
  // Only the unknown format gets a message here; other failures reach the caller as a code alone.
  if (result == ERROR_FILE_EXTERNAL) frt_report(error_buffer, size, "load", "Unknown format encountered.");
  return result;
}

int fee_calculator::ct_load(xStringPool* pool, edgar_form_s* records, int count) {
  return frt_read_text(pool, {records, count, false});
}

int fee_calculator::ct_load(mapped_data* document, edgar_form_s* records, int count) {
  return frt_read_html(document, {records, count, false});
}

int fee_calculator::read_into(const char* text, size_t length, edgar_form_s* records, int count) {
  // Cleared before anything can fail, so after an error no record holds a rate from an earlier
  // read.
  for (int index = 0; index < count; ++index) frt_clear_record(&records[index]);
  xStringPool pool("Fee Rate Table");
  if (length > 0) {
    // `text` comes with a length and need not end in a null, so a terminated copy is handed on.
    const std::string copy(text, length);
    if (const int added = pool.append_string(copy.c_str(), static_cast<int>(copy.size())); added < 0) return added;
  }
  return frt_read_any(&pool, {records, count, false});
}

int fee_calculator::compare_table(const char* path, info_view_log* out) {
  qvxedgar_man& manager = qvxedgar_man::instance();
  const int count = manager.get_form_count();
  // The copy keeps the library's names and order, so the reader can look forms up in it and index
  // i means the same form on both sides. With the rates cleared, a form the download lacks shows
  // up as removed.
  std::vector<edgar_form_s> copy(manager.get_form(0), manager.get_form(0) + count);
  for (edgar_form_s& record : copy) frt_clear_record(&record);
  xStringPool pool("Fee Rate Table");
  pool.set_max_read_size(FRT_LINE_LIMIT);
  if (const int read = pool.append_from_file(path); read < 0) return read;
  if (const int loaded = frt_read_any(&pool, {copy.data(), count, false}); loaded < 0) return loaded;

  int differed = 0;
  for (int index = 0; index < count; ++index) {
    const edgar_form_s& old = *manager.get_form(index);
    const edgar_form_s& now = copy[static_cast<size_t>(index)];
    // Exact comparison of floats works because the same written rate, parsed and scaled the same
    // way, gives the same value. A new date with an unchanged rate counts as a difference too.
    const bool fee_same = old.fee_rate == now.fee_rate && old.fee_type == now.fee_type &&
                          std::strcmp(old.fee_validity, now.fee_validity) == 0;
    const bool interest_same =
        old.interest_rate == now.interest_rate && std::strcmp(old.interest_validity, now.interest_validity) == 0;
    if (fee_same && interest_same) continue;
    if (!differed) out->add_printf("The current Fee Rate Table does not match the SEC Website");
    differed = 1;
    // These flags keep "new" and "removed" lines from being followed by a "changed" line for the
    // same rate.
    bool fee_written = false, interest_written = false;
    if (old.fee_type == FEE_NONE) {
      out->add_printf("  Form %s new fee: %s fee $%.02f per $1,000,000.00 valid as of %s", old.name,
                      fee_kind_name(now.fee_type), static_cast<double>(now.fee_rate) * 10000, now.fee_validity);
      fee_written = true;
    }
    if (!old.interest_validity[0] && now.interest_validity[0]) {
      out->add_printf("  Form %s added interest: %0.2f%% per year as of %s", old.name,
                      static_cast<double>(now.interest_rate), now.interest_validity);
      interest_written = true;
    }
    if (now.fee_type == FEE_NONE && !fee_written) {
      out->add_printf("  Form %s removed %s fee", old.name, fee_kind_name(old.fee_type));
      fee_written = true;
    }
    if (old.interest_validity[0] && !now.interest_validity[0]) {
      out->add_printf("  Form %s removed interest", old.name);
      interest_written = true;
    }
    if (!fee_written && !fee_same) {
      out->add_printf("  Form %s fee changed:", old.name);
      frt_log_fee(out, "    OLD: ", old);
      frt_log_fee(out, "    NEW: ", now);
    }
    if (!interest_written && !interest_same) {
      out->add_printf("  Form %s interest changed:", old.name);
      out->add_printf("    OLD: %0.2f%% per year as of %s", static_cast<double>(old.interest_rate),
                      old.interest_validity);
      out->add_printf("    NEW: %0.2f%% per year as of %s", static_cast<double>(now.interest_rate),
                      now.interest_validity);
    }
  }
  return differed;
}

// Returns 0 when the table matches or was replaced, ERROR_CANCEL when the user declines or the
// file stays in use, and another negative code on failure.
int fee_calculator::check_table() {
  char location[file::PATH_BUFFER_SIZE] = {};
  qvxedgar_access::get_setting("FRT", location, sizeof location);
  // With no location set there is nothing to compare: the table is downloaded, the default path is
  // stored as the setting, and the next load_table reads it.
  if (!location[0]) {
    const int downloaded = qvxedgar_access::download_frt(nullptr);
    if (downloaded < 0) return downloaded;
    qvxedgar_access::put_setting("FRT", get_default_table_path().c_str());
    mb::ok(edgar_strings::instance(), 6157);
    bLoaded = 0;
    return 0;
  }
  const std::string local(location);
  status_bar::static_set_left_message("Checking Fee Rate Table...");
  auto_wait_cursor waiting;
  // compare_table measures the download against the library's records, so these are filled from
  // the local table first.
  load_table();

  int result = 0;
  // This handle stays open through the download and the question, so the file is held while the
  // user decides. Each return below has to close it and delete the temporary file.
  HANDLE held = frt_open_local(local, &result);
  if (held == INVALID_HANDLE_VALUE) return result;

  // The site's copy goes to a temporary file of its own, so that two checks
  // at once (two programs, two users of one machine) never share one.
  std::string download;
  HANDLE made = platform::create_temporary_file("feerate", "htm", &download);
  if (made == INVALID_HANDLE_VALUE) {
    file::close(held);
    return ERROR_FILE_EXTERNAL;
  }
  // Just the name is needed from here on; the download is written to that path.
  file::close(made);
  if (qvxedgar_access::download_frt(download.c_str()) < 0) {
    file::delete_file(download.c_str(), file::FO_NO_ERROR_REPORT);
    file::close(held);
    return ERROR_FILE_EXTERNAL;
  }
  info_view_log differences;
  const int compared = compare_table(download.c_str(), &differences);
  // No difference and a failed comparison need the same cleanup, so they share this branch and
  // part after it.
  if (compared <= 0) {
    file::delete_file(download.c_str(), file::FO_NO_ERROR_REPORT);
    file::close(held);
    if (compared < 0) return compared;
    mb::ok(edgar_strings::instance(), 6156);
    return 0;
  }
  differences.add_printf("Download new Table?");
  class log exported;
  differences.export_log(&exported);
  const int answer = frt_update_question(&exported);
  if (answer != mb::IDYES) {
    file::delete_file(download.c_str(), file::FO_NO_ERROR_REPORT);
    file::close(held);
    return ERROR_CANCEL;
  }
  // Closed before the replacement, which writes to the same path that this handle holds open.
  file::close(held);
  result = frt_replace_local(local, download);
  file::delete_file(download.c_str(), file::FO_NO_ERROR_REPORT);
  // On failure the flag and the records are left alone, so the rates already loaded stay in use.
  if (result < 0) return result;
  bLoaded = 0;
  // A load writes only to the forms its table names. Without this reset, a form dropped from the
  // new table would keep its old rate.
  frt_reset_library();
  return 0;
}
