// The reporting-owner library's CSV imports: whole owners with one relation
// a row (replacing the library or merging into it), the relations of one
// owner, and the owner rows made from Section 16 documents. Rows find their
// owner by CIK and their relation by issuer CIK; every value goes through
// the field checks of the submission model, their complaints into the log.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <strings.h>
#include <unordered_map>

#include "FrameWork/Database/tables/data_table.h"
#include "FrameWork/Dialog/controls/result_list.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/shell/libraries/ro_library.h"
#include "Modules/EDGAR/shell/module_control.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/validation.h"
#include "Platform/file_handle.h"

// The fields of a row, in the order of the export's columns.
enum ro_field : int {
  // The values index ro_import_s::column, so ROCOL_COUNT must stay last to give the array its
  // size.
  ROCOL_CIK, ROCOL_CCC, ROCOL_NAME, ROCOL_STREET1, ROCOL_STREET2, ROCOL_CITY, ROCOL_STATE, ROCOL_ZIP, ROCOL_ISSUER_CIK,
  ROCOL_ISSUER_NAME, ROCOL_TEN_PERCENT, ROCOL_DIRECTOR, ROCOL_OFFICER, ROCOL_OTHER, ROCOL_OFFICER_TITLE,
  ROCOL_OTHER_TEXT, ROCOL_SIGNATURE, ROCOL_TICKER, ROCOL_COUNT
};

struct ro_import_s {
  // The table column for each field, or RO_NO_COLUMN when the CSV has none.
  uint8_t column[ROCOL_COUNT];
  data_table* table;
  // The table row being imported. Row 0 holds the column names, so the data starts at 1 and log
  // messages count the same way.
  int row;
  int added;
  int replaced;
  // One check serves the whole import; ro_checked sets it up again for each value, but `truncate`
  // keeps its setting from row to row.
  std::unique_ptr<qvxedgar_validate_s> check;
  // Not owned here: it belongs to the library or to the caller that passed its own log.
  info_view_log* log;
  // The first live owner of each CIK, built as the import starts and kept
  // as owners are appended (the rows' look-up by CIK).
  std::unordered_map<std::string, int> owner_keys;
};

namespace {

// Column indexes are stored in a byte, and 255 is taken as the mark for "none", so the usable ones
// are 0 to 254.
constexpr uint8_t RO_NO_COLUMN = 255;
// With the NUL that ro_checked adds, a value takes at most 512 bytes.
constexpr size_t RO_CELL_LIMIT = 511;
constexpr uint32_t RO_TOKEN_CIK = 0x100000B5, RO_TOKEN_CCC = 0x100000B3, RO_TOKEN_NAME = 0x100000B7;

// Looks for the word anywhere in the name and minds case, so both must be in lower case already.
bool ro_has(const std::string& name, const char* word) { return name.find(word) != std::string::npos; }

// The field a lowered column name stands for, or -1; `section16` the rules
// of the rows made from Section 16 documents (street only, "10%", no ticker).
int ro_column_of(const std::string& n, bool section16) {
  const bool street = ro_has(n, "street") || (!section16 && ro_has(n, "address"));
  // The tests run from the telling words to the loose ones, and the first match wins. "issuer
  // name" is caught here, before any test that could see only part of it.
  if (ro_has(n, "name")) return ro_has(n, "issuer") ? ROCOL_ISSUER_NAME : ROCOL_NAME;
  if (ro_has(n, "cik")) return ro_has(n, "issuer") ? ROCOL_ISSUER_CIK : ROCOL_CIK;
  // A street name without a number is the first line: "street" and "street 1" give ROCOL_STREET1,
  // "street 2" gives ROCOL_STREET2.
  if (street) return ro_has(n, "1") || !ro_has(n, "2") ? ROCOL_STREET1 : ROCOL_STREET2;
  if (ro_has(n, "officer")) return ro_has(n, "title") || ro_has(n, "text") ? ROCOL_OFFICER_TITLE : ROCOL_OFFICER;
  if (ro_has(n, "other")) return ro_has(n, "text") ? ROCOL_OTHER_TEXT : ROCOL_OTHER;
  if (n == "city") return ROCOL_CITY;
  if (n == "state" || n == "province") return ROCOL_STATE;
  // Has to come before the test for "code", or "ccc code" would be taken for the zip.
  if (ro_has(n, "ccc")) return ROCOL_CCC;
  if (ro_has(n, "zip") || ro_has(n, "code") || ro_has(n, "postal")) return ROCOL_ZIP;
  if (ro_has(n, "director")) return ROCOL_DIRECTOR;
  if (ro_has(n, "ten percent") || ro_has(n, section16 ? "10%" : "10")) return ROCOL_TEN_PERCENT;
  if (ro_has(n, "signature")) return ROCOL_SIGNATURE;
  if (!section16 && (ro_has(n, "ticker") || ro_has(n, "stock") || ro_has(n, "symbol"))) return ROCOL_TICKER;
  return -1;
}

bool ro_flag_cell(const std::string& cell) {
  // Only these four spellings, in any case, mean yes; an empty cell and every other text mean no.
  return strcasecmp(cell.c_str(), "Y") == 0 || cell == "1" || strcasecmp(cell.c_str(), "true") == 0 ||
         strcasecmp(cell.c_str(), "on") == 0;
}

const char* ro_entries_word(int n) { return n == 1 ? "entry" : "entries"; }

// The relation texts an import cuts, with their limits and labels.
struct ro_limited_s {
  int field;
  // A pointer to the member that takes the value, so one loop can fill all the texts. The member
  // holds what strings.add returned, not the text.
  int32_t ro_relation_s::*slot;
  size_t limit;
  const char* label;
};
constexpr ro_limited_s RO_LIMITED[] = {
    {ROCOL_OFFICER_TITLE, &ro_relation_s::officer_title, ro_limits::OFFICER_TITLE, "Officer Title"},
    {ROCOL_OTHER_TEXT, &ro_relation_s::other_text, ro_limits::OTHER_TEXT, "Other Text"},
    {ROCOL_SIGNATURE, &ro_relation_s::signature, ro_limits::SIGNATURE, "Signature"},
    {ROCOL_TICKER, &ro_relation_s::ticker, ro_limits::TICKER, "Ticker"},
};

struct ro_flag_column_s {
  int field;
  int32_t ro_relation_s::*slot;
};
constexpr ro_flag_column_s RO_FLAGS[] = {{ROCOL_TEN_PERCENT, &ro_relation_s::is_ten_percent},
                                         {ROCOL_DIRECTOR, &ro_relation_s::is_director},
                                         {ROCOL_OFFICER, &ro_relation_s::is_officer},
                                         {ROCOL_OTHER, &ro_relation_s::is_other}};

// Reads the cell of `field` of the state's row into `cell`; false when the
// table has no such column.
bool ro_cell(ro_import_s* state, int field, std::string* cell) {
  // Cleared first, so callers that ignore the result get an empty text for a missing column. An
  // empty cell in an existing column still gives true.
  cell->clear();
  if (state->column[field] == RO_NO_COLUMN) return false;
  state->table->get_cell(state->row, state->column[field], cell);
  return true;
}

// The field check with the import's log; the value as the check leaves it
// (stored whatever the check says).
void ro_checked(ro_import_s* state, uint32_t token, const char* field_name, std::string* value) {
  if (value->size() > RO_CELL_LIMIT) value->resize(RO_CELL_LIMIT);
  qvxedgar_validate_s* check = state->check.get();
  check->token = token;
  // "Row %d: " and the field's name, built without a format for speed.
  char* label = check->label;
  std::memcpy(label, "Row ", 4);
  // Twelve bytes are enough for any int. The label ends up like "Row 12: Issuer CIK".
  const auto [row_end, unused] = std::to_chars(label + 4, label + 16, state->row);
  (void)unused;
  std::memcpy(row_end, ": ", 2);
  // The room left is the label's size less the row part, the two bytes of ": " and one for the NUL
  // set below.
  std::strncpy(row_end + 2, field_name, static_cast<size_t>(label + sizeof check->label - row_end - 3));
  label[sizeof check->label - 1] = 0;
  std::memcpy(check->value, value->data(), value->size());
  check->value[value->size()] = 0;
  // The check is reused, so the message, the required mark and the selection of the previous value
  // must be cleared before the next one.
  check->message[0] = 0;
  check->required = 0;
  check->log = state->log;
  for (int& s : check->selection) s = -1;
  // The return code is dropped on purpose of the contract above: complaints reach the log, and the
  // row goes on with the value the check left.
  qvxedgar::validate_by_token(check);
  *value = check->value;
}

std::unique_ptr<qvxedgar_validate_s> ro_new_check(info_view_log* log) {
  auto check = std::make_unique<qvxedgar_validate_s>();
  std::memset(check.get(), 0, sizeof *check);
  for (int& s : check->selection) s = -1;
  check->log = log;
  return check;
}

// The whole content of an open file; a NUL ends its text, as it ends a
// mapped document's.
int ro_read_file(HANDLE file, std::string* text) {
  // Reads in blocks of 64 KB until a read gives 0 bytes; a negative count ends the import before
  // anything is parsed.
  char buffer[65536];
  for (;;) {
    const int64_t got = platform::file_read(file, buffer, sizeof buffer);
    if (got < 0) return ERROR_FILE_EXTERNAL;
    if (got == 0) break;
    text->append(buffer, static_cast<size_t>(got));
  }
  text->resize(std::strlen(text->c_str()));
  return 0;
}

}  // namespace

int ro_library::show_import_results(info_view_log* log_in, int replace) {
  class log plain;
  log_in->export_log(&plain);
  // Only 0 means merge here; import_table passes 1 for a relation import, which therefore shows
  // the import title and icon.
  const bool merge = replace == 0;
  return result_list::display_list(
      &plain, merge ? "Merge CSV Data" : "Import CSV Data", RL_COLOR_BY_TYPE,
      qvxedgar_shell::icon(merge ? qvxedgar_shell::ICON_MERGE_CLIPBOARD : qvxedgar_shell::ICON_IMPORT_CLIPBOARD));
}

info_view_log* ro_library::new_import_log() {
  // The library keeps the log and frees the previous one here, so a pointer from an earlier import
  // is no longer valid after this call.
  import_log = std::make_unique<info_view_log>();
  return import_log.get();
}

int ro_library::import_csv(HANDLE file, int replace) {
  std::string text;
  if (ro_read_file(file, &text) < 0) {
    if (silent == 0) mb::ok(edgar_strings::instance(), 6110);
    return ERROR_FILE_EXTERNAL;
  }
  return import_csv(text.c_str(), replace);
}

int ro_library::import_csv(const char* text, int replace) {
  data_table table;
  if (const int code = csv_table(text, &table); code < 0) return code;
  return import_csv(&table, replace);
}

int ro_library::import_csv(data_table* table, int replace) {
  // No outside log or meter, and owner -1 for whole owners; the library's `silent` setting decides
  // whether boxes and the list appear.
  return import_table(table, replace, false, nullptr, nullptr, -1, silent != 0);
}

int ro_library::import_csv_internal(xStringPool* text, info_view_log* log_in, progress* meter, int replace) {
  data_table table;
  const int code = table.create_table_from_csv(text, nullptr, nullptr);
  if (code < 0) {
    mb::ok(edgar_strings::instance(), 6110);
    return code;
  }
  // Passes the caller's log and meter on, so no window is opened and no list is shown here, though
  // error boxes still are.
  return import_table(&table, replace, true, log_in, meter, -1, false);
}

int ro_library::import_csv_relation(HANDLE file, int owner) {
  std::string text;
  if (ro_read_file(file, &text) < 0) {
    mb::ok(edgar_strings::instance(), 6110);
    return ERROR_FILE_EXTERNAL;
  }
  return import_csv_relation(text.c_str(), owner);
}

int ro_library::import_csv_relation(const char* text, int owner) {
  if (owner < 0 || static_cast<size_t>(owner) >= owners.size()) return ERROR_PARAMETER;
  data_table table;
  xStringPool pool;
  const int length = text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
  // The pool works directly on the caller's text, without a copy; the size is one more than the
  // length, for the NUL. A null text counts as empty.
  int code = pool.set_pool_pointer(const_cast<char*>(text != nullptr ? text : ""), length, length + 1);
  if (code >= 0) code = table.create_table_from_csv(&pool, nullptr, nullptr);
  // Takes the borrowed text away again before the pool is destroyed, on failure as well, because
  // the text is still the caller's.
  pool.set_pool_pointer(nullptr, 0, 0);
  if (code < 0) {
    mb::ok(edgar_strings::instance(), 6110);
    return code;
  }
  return import_csv_relation(&table, owner);
}

int ro_library::import_csv_relation(data_table* table, int owner, int show) {
  if (owner < 0 || static_cast<size_t>(owner) >= owners.size()) return ERROR_PARAMETER;
  // `show` sets two things: 0 silences the boxes and also keeps the result list away.
  return import_table(table, 0, false, nullptr, nullptr, owner, show == 0, show != 0);
}

// The steps every import shares. `owner` -1 imports owners, else the
// relations of that owner; `outside_log` is the Section 16 import's log
// (its caller shows it); `quiet` keeps the boxes and the list away.
int ro_library::import_table(data_table* table, int replace, bool section16, info_view_log* outside_log,
                             progress* outside_meter, int owner, bool quiet, bool show) {
  const bool relations_only = owner >= 0;
  const int rows = table->get_rows();
  if (rows <= 0) {
    if (!quiet) mb::ok(edgar_strings::instance(), 6110);
    return ERROR_SYNTAX;
  }
  if (const int code = table->create_column_names(1); code < 0) {
    if (!quiet) mb::ok(edgar_strings::instance(), 6110);
    return code;
  }
  ro_import_s state{};
  std::memset(state.column, RO_NO_COLUMN, sizeof state.column);
  // The cap keeps the highest index at 254, so no real column can be mistaken for RO_NO_COLUMN.
  const int columns = std::min(table->get_cols(), 255);
  for (int c = 0; c < columns; ++c) {
    std::string name;
    table->get_cell(0, c, &name);
    for (char& ch : name)
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    const int field = ro_column_of(name, section16);
    // When two columns stand for the same field, the one further right is used.
    if (field >= 0) state.column[field] = static_cast<uint8_t>(c);
  }
  const bool columns_missing =
      relations_only ? state.column[ROCOL_ISSUER_CIK] == RO_NO_COLUMN || state.column[ROCOL_ISSUER_NAME] == RO_NO_COLUMN
                     : state.column[ROCOL_CIK] == RO_NO_COLUMN || state.column[ROCOL_NAME] == RO_NO_COLUMN;
  if (columns_missing) {
    if (!quiet) mb::ok(edgar_strings::instance(), 6111);
    return ERROR_SYNTAX;
  }
  // Old owners are only marked deleted, and only once the columns have been accepted, so a CSV
  // without the needed columns leaves the library as it was. Marked owners are left out of the
  // look-up below, and a row with the same CIK makes a new owner.
  if (replace == 1 && !relations_only)
    for (ro_owner_s& o : owners) o.deleted = 1;
  info_view_log* target = outside_log;
  if (target == nullptr) target = new_import_log();
  state.log = target;
  state.table = table;
  state.check = ro_new_check(target);
  // The row of column names is not counted: a table of 11 rows reports 10.
  target->add_printf(IV_TYPE_INFO, replace == 1 || relations_only ? "Importing %d row(s)..." : "Merging %d row(s)...",
                     rows - 1);
  if (!relations_only) {
    state.owner_keys.reserve(owners.size() + static_cast<size_t>(rows));
    // emplace keeps an entry that is already there, so when two live owners share a CIK the first
    // one gets the rows.
    for (size_t i = 0; i < owners.size(); ++i)
      if (!owners[i].deleted) state.owner_keys.emplace(strings.get(owners[i].cik), static_cast<int>(i));
    try {
      // Room for one new owner per row is made up front, so the owners do not move in memory while
      // rows are added.
      owners.reserve(owners.size() + static_cast<size_t>(rows));
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
  }
  // The window of a long import; a quiet import (the script functions)
  // shows none.
  std::unique_ptr<progress> own_meter;
  std::unique_ptr<auto_wait_cursor> waiting;
  progress* meter = outside_meter;
  if (!quiet && outside_log == nullptr) {
    waiting = std::make_unique<auto_wait_cursor>();
    waiting->set_wait();
    own_meter = std::make_unique<progress>();
    own_meter->create(replace == 1 || relations_only ? "Importing Data..." : "Merging Data...", 2000, nullptr, nullptr);
    meter = own_meter.get();
  }
  for (state.row = 1; state.row < rows; ++state.row) {
    if (meter) {
      meter->set_message("Row %d of %d", state.row, rows);
      // Whole percent, rounded down: row 50 of 201 gives 24.
      meter->update(state.row * 100 / rows);
    }
    const int code = relations_only ? import_csv_relation_row(&state, owner) : import_csv_row(&state);
    // A negative code ends the import at this row; rows before it stay in the library.
    if (code < 0) return code;
  }
  // Both counts are of relations, not owners: a new owner with its first relation adds one entry.
  target->add_printf(IV_TYPE_INFO, "%d %s added.", state.added, ro_entries_word(state.added));
  target->add_printf(IV_TYPE_INFO, "%d %s replaced.", state.replaced, ro_entries_word(state.replaced));
  // The progress window goes before the result list can open.
  if (own_meter) own_meter->destroy();
  // The relation import always shows its list; the owner import unless
  // quiet; the Section 16 import leaves it to its caller.
  if (show && outside_log == nullptr && (relations_only || !quiet)) show_import_results(target, relations_only ? 1 : replace);
  return 0;
}

int ro_library::import_csv_row(ro_import_s* state) {
  std::string cell;
  ro_cell(state, ROCOL_CIK, &cell);
  int position = -1;
  if (const auto found = state->owner_keys.find(cell); found != state->owner_keys.end()) position = found->second;
  // Only a CIK not found makes an owner. For a known one the row's name, codes and address are
  // ignored, and just its relation is taken.
  if (position < 0) {
    ro_owner_s fresh = ro_owner_s::blank();
    // From the first new owner on, values too long for their field are cut.
    state->check->truncate = 1;
    ro_checked(state, RO_TOKEN_CIK, "Reporting Owner CIK", &cell);
    fresh.cik = strings.add(cell);
    if (ro_cell(state, ROCOL_CCC, &cell)) {
      ro_checked(state, RO_TOKEN_CCC, "CCC", &cell);
      fresh.ccc = strings.add(cell);
    }
    // Needs no test for the column, since import_table refuses an owner import without a name
    // column.
    ro_cell(state, ROCOL_NAME, &cell);
    ro_checked(state, RO_TOKEN_NAME, "Reporting Owner Name", &cell);
    fresh.name = strings.add(cell);
    // These address fields are stored as they stand, without a field check; one with no column
    // keeps the value blank() gave it.
    for (auto [field, slot] : {std::pair{ROCOL_STREET1, &ro_owner_s::street1}, std::pair{ROCOL_STREET2, &ro_owner_s::street2},
                               std::pair{ROCOL_CITY, &ro_owner_s::city}, std::pair{ROCOL_STATE, &ro_owner_s::state},
                               std::pair{ROCOL_ZIP, &ro_owner_s::zip}})
      if (ro_cell(state, field, &cell)) fresh.*slot = strings.add(cell);
    try {
      owners.push_back(fresh);
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    position = static_cast<int>(owners.size() - 1);
    // Later rows can now find this owner: two rows with the same CIK and different issuers make
    // one owner with two relations.
    state->owner_keys.emplace(strings.get(fresh.cik), position);
  }
  return import_csv_relation_row(state, position);
}

int ro_library::import_csv_relation_row(ro_import_s* state, int position) {
  // The reference stays valid through the whole function, as no owner is added in it.
  ro_owner_s& o = owners[static_cast<size_t>(position)];
  const int row = state->row;
  std::string cell;
  ro_cell(state, ROCOL_ISSUER_CIK, &cell);
  // Ends at the matching relation, or at relation_count when there is none, which is also the slot
  // a new relation takes.
  int k = 0;
  for (; k < o.relation_count; ++k)
    if (cell == strings.get(o.relations[k].issuer_cik)) break;
  const bool adding = k == o.relation_count;
  if (adding && o.relation_count >= RO_MAX_RELATIONS) {
    state->log->add_printf(IV_TYPE_ERROR,
                           "Error: Row %d Exceeds relationship limit.  There is a maximum of %d relations for issuer.",
                           row, RO_MAX_RELATIONS);
    // Returns 0, so this row is dropped with an error in the log and the import goes on with the
    // next one.
    return 0;
  }
  if (!adding) {
    state->log->add_printf(IV_TYPE_WARNING, "Warning: Row %d Issuer CIK matches entry %d.  Replacing entry with CSV data.",
                           row, k + 1);
    ++state->replaced;
  }
  ro_relation_s& r = o.relations[k];
  // A new slot starts from zero. A matched relation is written over in place, so it keeps its
  // values for fields the CSV has no column for.
  if (adding) std::memset(&r, 0, sizeof r);
  if (state->column[ROCOL_ISSUER_CIK] != RO_NO_COLUMN) {
    // `cell` still holds the issuer CIK read for the search above, so it is not read again.
    ro_checked(state, RO_TOKEN_CIK, "Issuer CIK", &cell);
    r.issuer_cik = strings.add(cell);
  }
  if (ro_cell(state, ROCOL_ISSUER_NAME, &cell)) {
    ro_checked(state, RO_TOKEN_NAME, "Issuer Name", &cell);
    r.issuer_name = strings.add(cell);
  }
  for (const ro_flag_column_s& f : RO_FLAGS)
    if (ro_cell(state, f.field, &cell) && ro_flag_cell(cell)) r.*f.slot = 1;
  for (const ro_limited_s& l : RO_LIMITED) {
    if (!ro_cell(state, l.field, &cell)) continue;
    // A text that is too long is cut and still stored; the error in the log tells the user that
    // the end is missing.
    if (cell.size() > l.limit) {
      cell.resize(l.limit);
      state->log->add_printf(IV_TYPE_ERROR, "Error: Value for \"Row %d %s\" is invalid. \"Row %d %s\" can only be %d characters.",
                             row, l.label, row, l.label, static_cast<int>(l.limit));
    }
    r.*l.slot = strings.add(cell);
  }
  if (adding) {
    // Counted only after the slot is filled, so relation_count never covers a half-written
    // relation.
    ++o.relation_count;
    ++state->added;
  }
  return 0;
}
