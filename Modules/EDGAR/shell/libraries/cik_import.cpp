// The CIK library's imports: CSV (a text, an open file or a table) and the
// entity XML files of the older desktop product.
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>

#include "FrameWork/Database/tables/data_table.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/validation.h"
#include "Platform/file_handle.h"

// The columns an import knows, in the order of their positions.
enum cik_column : int {
  COL_CIK, COL_CCC, COL_NAME, COL_STREET1, COL_STREET2, COL_CITY, COL_STATE, COL_ZIP, COL_TYPE, COL_CONTACT,
  COL_PHONE, COL_SROS, COL_EMAILS, COL_INV_TYPE, COL_ACC_STATUS, COL_WELL, COL_VOLUNTARY, COL_SHELL, COL_SMALLER,
  COL_FYE, COL_EMERGING, COL_EXTENDED, COL_IRS, COL_FILE_NUM, COL_TICKER, COL_COMMENTS, COL_GROUP, COL_COUNT
};

struct cik_import_s {
  uint8_t column[COL_COUNT];
  data_table* table;
  int row;
  int added;
  int replaced;
  info_view_log* log;
  std::unique_ptr<qvxedgar_validate_s> check;
};

namespace {

constexpr uint8_t NO_COLUMN = 255;

bool cik_has(const std::string& name, const char* word) { return name.find(word) != std::string::npos; }

// The field a lower-cased column name stands for, or -1.
int cik_column_of(const std::string& n) {
  if (cik_has(n, "name")) return cik_has(n, "entry") || cik_has(n, "item") || cik_has(n, "company") ? COL_NAME : COL_CONTACT;
  if (cik_has(n, "number")) {
    if (cik_has(n, "phone")) return COL_PHONE;
    if (cik_has(n, "irs")) return COL_IRS;
    if (cik_has(n, "file")) return COL_FILE_NUM;
    return COL_PHONE;
  }
  if (cik_has(n, "company")) {
    if (cik_has(n, "type") || cik_has(n, "investment")) return COL_INV_TYPE;
    if (cik_has(n, "shell")) return COL_SHELL;
    if (cik_has(n, "reporting") || cik_has(n, "smaller")) return COL_SMALLER;
    if (cik_has(n, "emerging") || cik_has(n, "growth")) return COL_EMERGING;
    return COL_NAME;
  }
  if (cik_has(n, "street") || cik_has(n, "address")) return cik_has(n, "1") || !cik_has(n, "2") ? COL_STREET1 : COL_STREET2;
  static const struct {
    const char* word;
    int column;
  } exact[] = {{"item", COL_NAME},     {"entry", COL_NAME},       {"cik", COL_CIK},       {"ccc", COL_CCC},
               {"city", COL_CITY},     {"state", COL_STATE},      {"province", COL_STATE}, {"type", COL_TYPE},
               {"contact", COL_PHONE}, {"irs", COL_IRS},          {"file", COL_FILE_NUM}, {"ticker", COL_TICKER},
               {"symbol", COL_TICKER}, {"stock", COL_TICKER},     {"comments", COL_COMMENTS}, {"group", COL_GROUP},
               {"grouping", COL_GROUP}, {"fye", COL_FYE}};
  for (const auto& e : exact)
    if (n == e.word) return e.column;
  static const struct {
    const char* word;
    int column;
  } contained[] = {{"zip", COL_ZIP},           {"code", COL_ZIP},          {"postal", COL_ZIP},
                   {"phone", COL_PHONE},       {"sros", COL_SROS},         {"e-mail", COL_EMAILS},
                   {"email", COL_EMAILS},      {"investment", COL_INV_TYPE}, {"voluntary", COL_VOLUNTARY},
                   {"well-known", COL_WELL},   {"wellknown", COL_WELL},    {"known", COL_WELL},
                   {"seasoned", COL_WELL},     {"shell", COL_SHELL},       {"reporting", COL_SMALLER},
                   {"emerging", COL_EMERGING}, {"growth", COL_EMERGING},   {"accelerated", COL_ACC_STATUS},
                   {"fiscal year", COL_FYE},   {"transition", COL_EXTENDED}, {"extended", COL_EXTENDED},
                   {"period", COL_EXTENDED}};
  for (const auto& e : contained)
    if (cik_has(n, e.word)) return e.column;
  return -1;
}

std::string cik_single_quotes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') ++i;
  }
  return out;
}

// The field check of the submission model with the import's log: the
// value as the check leaves it, or false when it must not be stored.
bool cik_checked(cik_import_s* state, uint32_t token, const char* label, std::string* value) {
  qvxedgar_validate_s* check = state->check.get();
  check->token = token;
  std::snprintf(check->label, sizeof check->label, "%s", label);
  const size_t length = std::min<size_t>(value->size(), qvxedgar_validate_s::VALUE_LIMIT);
  std::memcpy(check->value, value->data(), length);
  check->value[length] = 0;
  check->message[0] = 0;
  check->required = 0;
  check->log = state->log;
  for (int& s : check->selection) s = -1;
  const int result = qvxedgar::validate_by_token(check);
  if (result < 0) return false;
  *value = check->value;
  return true;
}

std::unique_ptr<qvxedgar_validate_s> cik_new_check() {
  auto check = std::make_unique<qvxedgar_validate_s>();
  std::memset(check.get(), 0, sizeof *check);
  for (int& s : check->selection) s = -1;
  return check;
}

int cik_list_lookup(int first_id, const std::string& text) {
  const edgar_strings::code_list* list = edgar_strings::find_code_list(first_id);
  return list == nullptr ? -1 : edgar_strings::lookup(*list, text.c_str());
}

bool cik_flag_of(const std::string& text) {
  if (text == "Y") return true;
  if (text == "N") return false;
  return qvxedgar_man::parse_flag(text.c_str()) == 1;
}

const char* cik_entries_word(int n) { return n == 1 ? "entry" : "entries"; }

}  // namespace

int cik_library::import_csv(const char* text, int replace) {
  const int quiet = silent;
  xStringPool pool;
  const int length = text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
  data_table table;
  int code = pool.set_pool_pointer(const_cast<char*>(text != nullptr ? text : ""), length, length + 1);
  if (code >= 0) code = table.create_table_from_csv(&pool, nullptr, nullptr);
  // The pool only borrowed the text.
  pool.set_pool_pointer(nullptr, 0, 0);
  if (code < 0) {
    if (quiet == 0) mb::ok(edgar_strings::instance(), 6110);
    return code;
  }
  return import_csv(&table, replace);
}

int cik_library::import_csv_file(HANDLE file, int replace) {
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
  return import_csv(text.c_str(), replace);
}

int cik_library::import_csv(data_table* table, int replace) {
  const int quiet = silent;
  const int rows = table->get_rows();
  if (rows <= 0) {
    if (quiet == 0) mb::ok(edgar_strings::instance(), 6110);
    return ERROR_SYNTAX;
  }
  if (const int code = table->create_column_names(rows > 1 ? 1 : 0); code < 0) {
    if (quiet == 0) mb::ok(edgar_strings::instance(), 6110);
    return code;
  }
  cik_import_s state{};
  std::memset(state.column, NO_COLUMN, sizeof state.column);
  const int columns = std::min(table->get_cols(), 255);
  for (int c = 0; c < columns; ++c) {
    std::string name;
    table->get_cell(0, c, &name);
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const int field = cik_column_of(name);
    if (field >= 0) state.column[field] = static_cast<uint8_t>(c);
  }
  if (state.column[COL_CIK] == NO_COLUMN || state.column[COL_NAME] == NO_COLUMN) {
    if (quiet == 0) mb::ok(edgar_strings::instance(), 6111);
    return ERROR_SYNTAX;
  }
  if (replace == 1)
    for (cik_entry_s& e : entries) e.deleted = 1;
  index_entries(false);
  import_log = std::make_unique<info_view_log>();
  state.log = import_log.get();
  state.table = table;
  state.check = cik_new_check();
  state.log->add_printf(replace == 1 ? "Importing %d row(s)..." : "Merging %d row(s)...", rows - 1);
  for (state.row = 1; state.row < rows; ++state.row) import_csv_row(&state);
  return finish_import(state.log, state.added, state.replaced, false, replace);
}

int cik_library::finish_import(info_view_log* log, int added, int replaced, bool xml, int replace) {
  log->add_printf("%d %s added.", added, cik_entries_word(added));
  log->add_printf("%d %s replaced.", replaced, cik_entries_word(replaced));
  import_index.clear();
  (void)xml;
  (void)replace;
  return 0;
}

std::string cik_library::import_key(const cik_entry_s& entry, bool xml) const {
  std::string key = strings.get(entry.cik);
  if (!xml) {
    key.push_back('\0');
    key += strings.get(entry.file_num);
  }
  return key;
}

void cik_library::index_entries(bool xml) {
  import_index.clear();
  for (size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].deleted) import_index.emplace(import_key(entries[i], xml), i);
}

int cik_library::store_entry(const cik_entry_s& entry, int row, bool xml, info_view_log* log, int* added,
                             int* replaced) {
  const std::string key = import_key(entry, xml);
  const auto found = import_index.find(key);
  if (found != import_index.end()) {
    const size_t i = found->second;
    entries[i] = entry;
    if (xml)
      log->add_printf("Warning: File entry %d CIK matches entry %d.  Replacing entry with File data.", row,
                      static_cast<int>(i + 1));
    else
      log->add_printf("Warning: Row %d CIK and file number combination matches entry %d.  Replacing entry with CSV data.",
                      row, static_cast<int>(i + 1));
    ++*replaced;
    add_group(entry.group);
    return 0;
  }
  import_index.emplace(key, entries.size());
  entries.push_back(entry);
  add_group(entry.group);
  ++*added;
  return 0;
}

int cik_library::import_csv_row(cik_import_s* state) {
  cik_entry_s entry = cik_entry_s::blank();
  const int row = state->row;
  std::string cell;
  char label[128];
  auto read = [&](int field) {
    cell.clear();
    if (state->column[field] == NO_COLUMN) return false;
    state->table->get_cell(row, state->column[field], &cell);
    return true;
  };
  static const struct {
    int field;
    uint32_t token;
    const char* label;
    int32_t cik_entry_s::*slot;
  } checked[] = {
      {COL_CIK, 0x100000b5, "Row %d: CIK", &cik_entry_s::cik},
      {COL_CCC, 0x100000b3, "Row %d: CCC", &cik_entry_s::ccc},
      {COL_NAME, 0x100000b7, "Row %d: Entry Name", &cik_entry_s::name},
      {COL_CONTACT, 0x100000e3, "Row %d: Name", &cik_entry_s::contact},
      {COL_PHONE, 0x100000f6, "Row %d: Phone", &cik_entry_s::phone},
      {COL_IRS, 0x100000ca, "Row %d: IRS Number", &cik_entry_s::irs},
      {COL_FILE_NUM, 0x100000b0, "Row %d: File Number", &cik_entry_s::file_num},
      {COL_FYE, 0x100000bc, "Row %d: Fiscal Year End", &cik_entry_s::fye},
  };
  // "Row %d: " once a row; each check's label adds its field's name.
  char row_prefix[32];
  const int prefix_length = std::snprintf(row_prefix, sizeof row_prefix, "Row %d: ", row);
  for (const auto& c : checked) {
    if (!read(c.field)) continue;
    const char* field_name = std::strchr(c.label, ':') + 2;
    std::memcpy(label, row_prefix, static_cast<size_t>(prefix_length));
    std::strncpy(label + prefix_length, field_name, sizeof label - static_cast<size_t>(prefix_length) - 1);
    label[sizeof label - 1] = 0;
    if (cik_checked(state, c.token, label, &cell)) entry.*c.slot = strings.add(cell);
  }
  static const struct {
    int field;
    int32_t cik_entry_s::*slot;
    bool single_quotes;
  } plain[] = {{COL_STREET1, &cik_entry_s::street1, false}, {COL_STREET2, &cik_entry_s::street2, false},
               {COL_CITY, &cik_entry_s::city, false},       {COL_STATE, &cik_entry_s::state, false},
               {COL_ZIP, &cik_entry_s::zip, false},         {COL_TICKER, &cik_entry_s::ticker, false},
               {COL_COMMENTS, &cik_entry_s::comments, true}, {COL_GROUP, &cik_entry_s::group, true}};
  for (const auto& p : plain)
    if (read(p.field)) entry.*p.slot = strings.add(p.single_quotes ? cik_single_quotes(cell) : cell);
  if (read(COL_TYPE)) {
    if (strcasecmp(cell.c_str(), "Company") == 0 || strcasecmp(cell.c_str(), "C") == 0)
      entry.type = 1;
    else if (strcasecmp(cell.c_str(), "Individual") == 0 || strcasecmp(cell.c_str(), "I") == 0)
      entry.type = 2;
    else if (strcasecmp(cell.c_str(), "Agent") == 0 || strcasecmp(cell.c_str(), "A") == 0)
      entry.type = 3;
  }
  if (read(COL_SROS)) {
    const std::string list = cik_single_quotes(cell);
    csvString reader;
    reader.set_record(list.c_str());
    char name[256];
    int n = 0;
    while (n < CIK_SROS_SLOTS && reader.get_field(name, sizeof name) > 0) {
      const int index = cik_list_lookup(edgar_strings::sro, name);
      if (index < 0) {
        state->log->add_printf("Warning: %s not valid SROS (Row %d)", name, row);
        continue;
      }
      entry.sros[n++] = index;
    }
  }
  if (read(COL_EMAILS)) {
    for (char& c : cell)
      if (c == ';') c = ',';
    csvString reader;
    reader.set_record(cell.c_str());
    char address[1024];
    std::string kept;
    int position = 0;
    while (reader.get_field(address, sizeof address) > 0) {
      std::string value = address;
      std::snprintf(label, sizeof label, "Row %d: E-mail %d", row, ++position);
      if (!cik_checked(state, 0x100000c5, label, &value)) continue;
      if (!kept.empty()) kept.push_back(',');
      kept += value;
    }
    entry.emails = strings.add(kept);
  }
  if (read(COL_INV_TYPE)) entry.inv_type = cik_list_lookup(edgar_strings::investment_type, cell);
  if (read(COL_ACC_STATUS)) entry.acc_status = cik_list_lookup(edgar_strings::accelerated_status, cell);
  static const struct {
    int field;
    uint8_t cik_entry_s::*slot;
  } flags[] = {{COL_WELL, &cik_entry_s::flag_well},         {COL_VOLUNTARY, &cik_entry_s::flag_voluntary},
               {COL_SHELL, &cik_entry_s::flag_shell},       {COL_SMALLER, &cik_entry_s::flag_smaller},
               {COL_EMERGING, &cik_entry_s::flag_emerging}, {COL_EXTENDED, &cik_entry_s::flag_extended}};
  for (const auto& f : flags)
    if (read(f.field)) entry.*f.slot = cik_flag_of(cell) ? 1 : 0;
  if (strings.empty_at(entry.cik) || strings.empty_at(entry.name)) {
    state->log->add_printf("Warning: Row %d does not contain enough information to add an entry.  Row skipped.", row);
    return 0;
  }
  store_entry(entry, row, false, state->log, &state->added, &state->replaced);
  return 0;
}
