// The series and class library's CSV import: columns found by the words in
// their names, each row a trust, a series and/or a class, existing entries
// with the same key replaced, every value through the field checks of the
// submission model with their complaints in the import log.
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
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/shell/libraries/password_dlg.h"
#include "Modules/EDGAR/shell/libraries/sc_library.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/validation.h"
#include "Platform/file_handle.h"
#include "Platform/win/images.h"

// The roles of the columns, in the order of the state's column bytes.
enum sc_role : int {
  SCCOL_TRUST_NAME, SCCOL_SERIES_NAME, SCCOL_CLASS_NAME, SCCOL_CLASS_ID, SCCOL_SERIES_ID, SCCOL_FYE, SCCOL_TRUST_CIK,
  SCCOL_TRUST_CCC, SCCOL_TICKER, SCCOL_COUNT
};

struct sc_import_s {
  uint8_t column[SCCOL_COUNT];
  data_table* table;       // the rows as a table, or
  const csv_rows* rows;    // read straight from the CSV text
  sc_import_tree* tree;
  int trust;   // current trust index, -1 none
  int series;  // current series index, -1 none
  int row;
  int added;
  int replaced;
  info_view_log* log;
  std::unique_ptr<qvxedgar_validate_s> check;
  // The first live entry of each key an import replaces by (trust name;
  // series ID and trust name; class ID and series ID), built as the import
  // starts and kept as entries are appended.
  std::unordered_map<std::string, int> trust_keys, series_keys, class_keys;
};

namespace {

constexpr uint8_t SC_NO_COLUMN = 255;
constexpr size_t SC_CELL_LIMIT = 511;

void sc_cell(const sc_import_s* state, int row, int column, std::string* out) {
  if (state->rows != nullptr)
    state->rows->cell(row, column, out);
  else
    state->table->get_cell(row, column, out);
}

bool sc_has(const std::string& name, const char* word) { return name.find(word) != std::string::npos; }

bool sc_has_any(const std::string& name, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (sc_has(name, w)) return true;
  return false;
}

// Assigns column `c` with the lowered name `n` to its roles; a later
// column replaces an earlier one.
void sc_assign_column(uint8_t* column, const std::string& n, uint8_t c) {
  auto set = [&](int role) { column[role] = c; };
  if (sc_has(n, "trust")) {
    set(sc_has(n, "cik") ? SCCOL_TRUST_CIK : sc_has(n, "ccc") ? SCCOL_TRUST_CCC : SCCOL_TRUST_NAME);
    return;
  }
  if (sc_has(n, "series")) {
    if (sc_has_any(n, {"fye", "fiscal", "year", "end"}))
      set(SCCOL_FYE);
    else if (sc_has(n, "id"))
      set(SCCOL_SERIES_ID);
    else if (sc_has(n, "name"))
      set(SCCOL_SERIES_NAME);
    else
      set(column[SCCOL_SERIES_ID] == SC_NO_COLUMN ? SCCOL_SERIES_ID : SCCOL_SERIES_NAME);
    return;
  }
  if (sc_has(n, "class") || sc_has(n, "contract")) {
    if (sc_has_any(n, {"ticker", "symbol"}))
      set(SCCOL_TICKER);
    else if (sc_has(n, "id"))
      set(SCCOL_CLASS_ID);
    else if (sc_has(n, "name"))
      set(SCCOL_CLASS_NAME);
    else
      set(column[SCCOL_CLASS_ID] == SC_NO_COLUMN ? SCCOL_CLASS_ID : SCCOL_CLASS_NAME);
    return;
  }
  if (sc_has(n, "cid")) return set(SCCOL_CLASS_ID);
  if (sc_has(n, "sid")) return set(SCCOL_SERIES_ID);
  if (sc_has(n, "cik")) return set(SCCOL_TRUST_CIK);
  if (sc_has(n, "ccc")) return set(SCCOL_TRUST_CCC);
  if (sc_has_any(n, {"fye", "fiscal", "year", "end"})) return set(SCCOL_FYE);
  if (sc_has_any(n, {"ticker", "symbol"})) return set(SCCOL_TICKER);
  if (n == "id") {
    set(SCCOL_CLASS_ID);
    set(SCCOL_SERIES_ID);
  } else if (n == "name") {
    set(SCCOL_TRUST_NAME);
    set(SCCOL_SERIES_NAME);
    set(SCCOL_CLASS_NAME);
  }
}

bool sc_ambiguous(const uint8_t* column) {
  const uint8_t t = column[SCCOL_TRUST_NAME], s = column[SCCOL_SERIES_NAME], c = column[SCCOL_CLASS_NAME];
  if (c == t) return !(s == t && column[SCCOL_CLASS_ID] == column[SCCOL_SERIES_ID]);
  return s == c || s == t;
}

const char* sc_entries_word(int n) { return n == 1 ? "entry" : "entries"; }

std::string sc_pair_key(const char* a, const char* b) {
  std::string key = a;
  key.push_back('\0');
  key += b;
  return key;
}

// The summary of an import or merge in the result list, with the
// library's import or merge picture.
int sc_show_summary_list(info_view_log* entries, int replace) {
  static HICON pictures[2] = {};
  HICON& picture = pictures[replace == 1 ? 0 : 1];
  if (picture == nullptr)
    picture = static_cast<HICON>(win::LoadImageA(library_dialogs::module(), replace == 1 ? "IMPCLIP_ICON" : "MERCLIP_ICON",
                                                      win::IMAGE_ICON, 16, 16, win::LR_DEFAULTCOLOR));
  class log lines;
  entries->export_log(&lines);
  return result_list::display_list(&lines, replace == 1 ? "Import CSV Data" : "Merge CSV Data", 0, picture);
}

}  // namespace

sc_library::summary_display sc_library::show_summary = sc_show_summary_list;

int sc_library::import_csv(const char* text, sc_import_tree* tree, int replace, int summary_off) {
  // The records are read straight from the text; a text of a header alone
  // (or nothing) goes through the table, whose answers it keeps.
  csv_rows rows;
  if (const int code = csv_rows_of(text, &rows); code < 0) return code;
  if (rows.rows() > 1) {
    sc_import_s state{};
    state.rows = &rows;
    return import_rows(&state, rows.rows(), rows.columns(), tree, replace, summary_off);
  }
  data_table table;
  if (const int code = csv_table(text, &table); code < 0) return code;
  return import_csv(&table, tree, replace, summary_off);
}

int sc_library::import_csv(HANDLE file, sc_import_tree* tree, int replace, int summary_off) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const int64_t got = platform::file_read(file, buffer, sizeof buffer);
    if (got < 0) {
      if (silent == 0) mb::ok(edgar_strings::instance(), 6110);
      return ERROR_FILE_EXTERNAL;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  // A NUL inside the file ends its text, as it ends a mapped document's.
  return import_csv(text.c_str(), tree, replace, summary_off);
}

int sc_library::import_csv(data_table* table, sc_import_tree* tree, int replace, int summary_off) {
  const int rows = table->get_rows();
  if (rows <= 0) {
    if (silent == 0) mb::ok(edgar_strings::instance(), 6110);
    return ERROR_SYNTAX;
  }
  if (const int code = table->create_column_names(1); code < 0) {
    if (silent == 0) mb::ok(edgar_strings::instance(), 6110);
    return code;
  }
  sc_import_s state{};
  state.table = table;
  return import_rows(&state, rows, table->get_cols(), tree, replace, summary_off);
}

int sc_library::import_rows(sc_import_s* source, int rows, int all_columns, sc_import_tree* tree, int replace,
                            int summary_off) {
  sc_import_s& state = *source;
  std::memset(state.column, SC_NO_COLUMN, sizeof state.column);
  const int columns = std::min(all_columns, 255);
  for (int c = 0; c < columns; ++c) {
    std::string name;
    sc_cell(&state, 0, c, &name);
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    sc_assign_column(state.column, name, static_cast<uint8_t>(c));
  }
  if (state.column[SCCOL_TRUST_NAME] == SC_NO_COLUMN || state.column[SCCOL_CLASS_ID] == SC_NO_COLUMN ||
      state.column[SCCOL_SERIES_ID] == SC_NO_COLUMN) {
    if (silent == 0) mb::ok(edgar_strings::instance(), 6111);
    return ERROR_SYNTAX;
  }
  const bool ambiguous = sc_ambiguous(state.column);
  if (ambiguous && silent == 0 && mb::query_yes_no(edgar_strings::instance(), 6112) != mb::IDYES) return ERROR_CANCEL;
  if (replace == 1) {
    for (sc_class_s& c : classes) c.deleted = 1;
    for (sc_trust_s& t : trusts) t.deleted = 1;
    for (sc_series_s& s : series) s.deleted = 1;
  }
  import_log = std::make_unique<info_view_log>();
  state.log = import_log.get();
  const char* verb = replace == 1 ? "Importing" : "Merging";
  if (rows - 1 == 1)
    state.log->add_printf("%s 1 row...", verb);
  else
    state.log->add_printf("%s %d rows...", verb, rows - 1);
  bool several = ambiguous;
  if (state.column[SCCOL_CLASS_ID] != state.column[SCCOL_SERIES_ID]) {
    state.log->add_printf(IV_TYPE_ADVISORY, "Advisory: A row may contain more than one entry.");
    several = true;
  }
  state.tree = tree;
  state.trust = state.series = -1;
  state.check = std::make_unique<qvxedgar_validate_s>();
  std::memset(state.check.get(), 0, sizeof *state.check);
  state.check->truncate = 1;
  state.check->log = state.log;
  // Room for every row's entries at once: the tables do not move while the
  // rows come in (pages not written are never touched). When the room
  // cannot be had the tables grow row by row.
  try {
    classes.reserve(classes.size() + static_cast<size_t>(rows));
    series.reserve(series.size() + static_cast<size_t>(rows));
    trusts.reserve(trusts.size() + static_cast<size_t>(rows));
  } catch (const std::bad_alloc&) {
  }
  state.trust_keys.reserve(trusts.size() + static_cast<size_t>(rows));
  state.series_keys.reserve(series.size() + static_cast<size_t>(rows));
  state.class_keys.reserve(classes.size() + static_cast<size_t>(rows));
  for (size_t i = 0; i < trusts.size(); ++i)
    if (!trusts[i].deleted) state.trust_keys.emplace(trusts[i].name, static_cast<int>(i));
  for (size_t i = 0; i < series.size(); ++i)
    if (!series[i].deleted) state.series_keys.emplace(sc_pair_key(series[i].id, series[i].trust_name), static_cast<int>(i));
  for (size_t i = 0; i < classes.size(); ++i)
    if (!classes[i].deleted) state.class_keys.emplace(sc_pair_key(classes[i].id, classes[i].series_id), static_cast<int>(i));
  // Shown only when the import takes longer than two seconds; its Cancel
  // does not stop the rows.
  progress window;
  window.set_cursor_wait();
  window.create(replace == 1 ? "Importing Data..." : "Merging Data...", 2000, nullptr, nullptr);
  for (state.row = 1; state.row < rows; ++state.row) {
    // The line is written when the window's tick allows, the bar when its
    // percentage moves.
    if (window.is_message_tick()) window.set_message("Row %d of %d", state.row, rows);
    window.update(state.row, rows);
    if (import_csv_row(&state, several ? 1 : 0) != 0) break;
  }
  if (summary_off != 1) {
    state.log->add_printf("%d %s added.", state.added, sc_entries_word(state.added));
    state.log->add_printf("%d %s replaced.", state.replaced, sc_entries_word(state.replaced));
    if (show_summary != nullptr) show_summary(state.log, replace);
  }
  window.destroy();
  return 0;
}

int sc_library::import_csv_row(sc_import_s* state, int several) {
  // The row's new entries are built apart and appended only when stored;
  // the tables are made ready to take them first.
  try {
    if (trusts.size() == trusts.capacity()) trusts.reserve(trusts.size() * 2 + 10);
    if (series.size() == series.capacity()) series.reserve(series.size() * 2 + 30);
    if (classes.size() == classes.capacity()) classes.reserve(classes.size() * 2 + 50);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  const int row = state->row;
  auto cell = [&](int role) {
    std::string text;
    if (state->column[role] == SC_NO_COLUMN) return text;
    sc_cell(state, row, state->column[role], &text);
    if (text.size() > SC_CELL_LIMIT) text.resize(SC_CELL_LIMIT);
    return text;
  };
  auto has = [&](int role) { return state->column[role] != SC_NO_COLUMN; };
  // "Row %d: " once a row; each check's label adds its field's name.
  char row_prefix[32] = "Row ";
  char* const number_end = std::to_chars(row_prefix + 4, row_prefix + sizeof row_prefix - 3, row).ptr;
  std::memcpy(number_end, ": ", 3);
  const size_t prefix_length = static_cast<size_t>(number_end + 2 - row_prefix);
  const std::string series_id = cell(SCCOL_SERIES_ID);
  const std::string class_id = cell(SCCOL_CLASS_ID);
  auto checked = [&](int role, uint32_t token, const char* field) {
    std::string value = role == SCCOL_SERIES_ID ? series_id : role == SCCOL_CLASS_ID ? class_id : cell(role);
    qvxedgar_validate_s* check = state->check.get();
    check->token = token;
    std::memcpy(check->label, row_prefix, prefix_length);
    std::strncpy(check->label + prefix_length, field, sizeof check->label - prefix_length - 1);
    check->label[sizeof check->label - 1] = 0;
    std::memcpy(check->value, value.data(), value.size());
    check->value[value.size()] = 0;
    check->message[0] = 0;
    check->required = 0;
    for (int& s : check->selection) s = -1;
    qvxedgar::validate_by_token(check);
    // A rejected value is logged and stored as the check leaves it.
    return std::string(check->value);
  };

  auto trust_step = [&] {
    sc_trust_s fresh{};
    const std::string name = cell(SCCOL_TRUST_NAME);
    if (name.empty()) return;
    sc_records::set_text(fresh.name, name);
    if (has(SCCOL_TRUST_CIK)) sc_records::set_text(fresh.cik, checked(SCCOL_TRUST_CIK, 0x100000B5, "Trust CIK"));
    if (has(SCCOL_TRUST_CCC)) sc_records::set_text(fresh.ccc, checked(SCCOL_TRUST_CCC, 0x100000B3, "Trust CCC"));
    if (several && state->trust >= 0 && strcasecmp(trusts[static_cast<size_t>(state->trust)].name, fresh.name) == 0) return;
    if (const auto found = state->trust_keys.find(fresh.name); found != state->trust_keys.end()) {
      trusts[static_cast<size_t>(found->second)] = fresh;
      state->trust = found->second;
      state->log->add_printf(IV_TYPE_WARNING, "Warning: Row %d Trust CIK matches entry %s.  Replacing entry with CSV data.",
                             row, fresh.name);
      ++state->replaced;
      if (state->tree != nullptr) state->tree->entry_replaced(0, state->trust);
      return;
    }
    trusts.push_back(fresh);
    state->trust = static_cast<int>(trusts.size() - 1);
    state->trust_keys.emplace(fresh.name, state->trust);
    ++state->added;
    if (state->tree != nullptr) state->tree->entry_added(0, state->trust);
  };

  auto series_step = [&] {
    if (state->trust < 0) {
      state->log->add_printf(IV_TYPE_WARNING, "Warning: Row %d has no owner.  Row skipped.", row);
      return;
    }
    sc_series_s fresh{};
    sc_records::set_text(fresh.id, checked(SCCOL_SERIES_ID, 0x1000012C, "Series ID"));
    if (has(SCCOL_SERIES_NAME)) sc_records::set_text(fresh.name, checked(SCCOL_SERIES_NAME, 0x1000012D, "Series Name"));
    if (has(SCCOL_FYE)) sc_records::set_text(fresh.fye, checked(SCCOL_FYE, 0x100000BC, "Fiscal Year End"));
    std::fill(std::begin(fresh.sros), std::end(fresh.sros), 0);
    if (several && state->series >= 0 && strcasecmp(series[static_cast<size_t>(state->series)].name, fresh.name) == 0)
      return;
    const char* owner = trusts[static_cast<size_t>(state->trust)].name;
    sc_records::set_text(fresh.trust_name, owner);
    // One look-up: the key taken for the new entry, or the entry it names.
    const auto [found, fresh_key] = state->series_keys.try_emplace(sc_pair_key(fresh.id, owner), static_cast<int>(series.size()));
    if (!fresh_key) {
      series[static_cast<size_t>(found->second)] = fresh;
      state->series = found->second;
      state->log->add_printf(IV_TYPE_WARNING, "Warning: Row %d Series ID matches entry %s.  Replacing entry with CSV data.",
                             row, fresh.id);
      ++state->replaced;
      if (state->tree != nullptr) state->tree->entry_replaced(1, state->series);
      return;
    }
    series.push_back(fresh);
    state->series = static_cast<int>(series.size() - 1);
    ++state->added;
    if (state->tree != nullptr) state->tree->entry_added(1, state->series);
  };

  auto class_step = [&] {
    if (state->series < 0) {
      state->log->add_printf(IV_TYPE_WARNING, "Warning: Row %d has no owner.  Row skipped.", row);
      return;
    }
    sc_class_s fresh{};
    sc_records::set_text(fresh.id, checked(SCCOL_CLASS_ID, 0x1000007E, "Class ID"));
    if (has(SCCOL_CLASS_NAME)) sc_records::set_text(fresh.name, checked(SCCOL_CLASS_NAME, 0x1000007F, "Class Name"));
    if (has(SCCOL_TICKER)) {
      std::string ticker = cell(SCCOL_TICKER);
      if (ticker.size() > 32) ticker.resize(31);
      sc_records::set_text(fresh.ticker, ticker);
    }
    const char* owner = series[static_cast<size_t>(state->series)].id;
    sc_records::set_text(fresh.series_id, owner);
    const auto [found, fresh_key] = state->class_keys.try_emplace(sc_pair_key(fresh.id, owner), static_cast<int>(classes.size()));
    if (!fresh_key) {
      classes[static_cast<size_t>(found->second)] = fresh;
      state->log->add_printf(IV_TYPE_WARNING, "Warning: Row %d Class ID matches entry %s.  Replacing entry with CSV data.",
                             row, fresh.id);
      ++state->replaced;
      return;
    }
    classes.push_back(fresh);
    ++state->added;
    if (state->tree != nullptr) state->tree->entry_added(2, static_cast<int>(classes.size() - 1));
  };

  if (several) {
    trust_step();
    if (!series_id.empty() && series_id[0] == 'S') series_step();
    if (!class_id.empty() && class_id[0] == 'C') class_step();
  } else if (!class_id.empty() && class_id[0] == 'C') {
    class_step();
  } else if (!series_id.empty() && series_id[0] == 'S') {
    series_step();
  } else {
    trust_step();
  }
  return 0;
}
