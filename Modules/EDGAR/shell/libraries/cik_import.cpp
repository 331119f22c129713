// The CIK library's imports: CSV (a text, an open file or a table) and the
// entity XML files of the older desktop product.
#include <algorithm>
#include <charconv>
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
  // The values index cik_import_s::column, so CIKCOL_COUNT has to stay last to size that array.
  CIKCOL_CIK, CIKCOL_CCC, CIKCOL_NAME, CIKCOL_STREET1, CIKCOL_STREET2, CIKCOL_CITY, CIKCOL_STATE, CIKCOL_ZIP, CIKCOL_TYPE, CIKCOL_CONTACT,
  CIKCOL_PHONE, CIKCOL_SROS, CIKCOL_EMAILS, CIKCOL_INV_TYPE, CIKCOL_ACC_STATUS, CIKCOL_WELL, CIKCOL_VOLUNTARY, CIKCOL_SHELL, CIKCOL_SMALLER,
  CIKCOL_FYE, CIKCOL_EMERGING, CIKCOL_EXTENDED, CIKCOL_IRS, CIKCOL_FILE_NUM, CIKCOL_TICKER, CIKCOL_COMMENTS, CIKCOL_GROUP, CIKCOL_COUNT
};

// What one CSV import carries from row to row. An import_csv overload sets the source, import_rows
// fills in the column map, the log and the check and then moves `row` on, and import_csv_row reads
// cells through the map and counts its results here.
struct cik_import_s {
  // For each field the source column it is read from, or CIK_NO_COLUMN when the header row names
  // none.
  uint8_t column[CIKCOL_COUNT];
  data_table* table;
  const csv_rows* rows;  // read in place of a table
  // Row 0 holds the column names, so data starts at 1.
  int row;
  int added;
  int replaced;
  info_view_log* log;
  std::unique_ptr<qvxedgar_validate_s> check;
};

namespace {

// The highest value of a byte in the column map, which is why import_rows looks at no more than
// 255 columns, numbers 0 to 254.
constexpr uint8_t CIK_NO_COLUMN = 255;

bool cik_has(const std::string& name, const char* word) { return name.find(word) != std::string::npos; }

// The field a lower-cased column name stands for, or -1.
int cik_column_of(const std::string& n) {
  // The order of the tests decides names that hold several known words. "Company name" ends here
  // as the entry's name and "contact name" as the contact; neither gets to the "company" test or
  // the tables below.
  if (cik_has(n, "name")) return cik_has(n, "entry") || cik_has(n, "item") || cik_has(n, "company") ? CIKCOL_NAME : CIKCOL_CONTACT;
  if (cik_has(n, "number")) {
    if (cik_has(n, "phone")) return CIKCOL_PHONE;
    if (cik_has(n, "irs")) return CIKCOL_IRS;
    if (cik_has(n, "file")) return CIKCOL_FILE_NUM;
    return CIKCOL_PHONE;
  }
  // The words beside "company" are tried first, so "shell company" is the shell flag and "company
  // type" the investment type; only a name with none of them is the entry's name.
  if (cik_has(n, "company")) {
    if (cik_has(n, "type") || cik_has(n, "investment")) return CIKCOL_INV_TYPE;
    if (cik_has(n, "shell")) return CIKCOL_SHELL;
    if (cik_has(n, "reporting") || cik_has(n, "smaller")) return CIKCOL_SMALLER;
    if (cik_has(n, "emerging") || cik_has(n, "growth")) return CIKCOL_EMERGING;
    return CIKCOL_NAME;
  }
  // "Address 2" is the second street line; a name with a 1, or without any 2, is the first.
  if (cik_has(n, "street") || cik_has(n, "address")) return cik_has(n, "1") || !cik_has(n, "2") ? CIKCOL_STREET1 : CIKCOL_STREET2;
  static const struct {
    const char* word;
    int column;
  } exact[] = {{"item", CIKCOL_NAME},     {"entry", CIKCOL_NAME},       {"cik", CIKCOL_CIK},       {"ccc", CIKCOL_CCC},
               {"city", CIKCOL_CITY},     {"state", CIKCOL_STATE},      {"province", CIKCOL_STATE}, {"type", CIKCOL_TYPE},
               {"contact", CIKCOL_PHONE}, {"irs", CIKCOL_IRS},          {"file", CIKCOL_FILE_NUM}, {"ticker", CIKCOL_TICKER},
               {"symbol", CIKCOL_TICKER}, {"stock", CIKCOL_TICKER},     {"comments", CIKCOL_COMMENTS}, {"group", CIKCOL_GROUP},
               {"grouping", CIKCOL_GROUP}, {"fye", CIKCOL_FYE}};
  // These words must be the whole name, because they are short enough to turn up inside others:
  // "city" is also part of "capacity".
  for (const auto& e : exact)
    if (n == e.word) return e.column;
  static const struct {
    const char* word;
    int column;
  } contained[] = {{"zip", CIKCOL_ZIP},           {"code", CIKCOL_ZIP},          {"postal", CIKCOL_ZIP},
                   {"phone", CIKCOL_PHONE},       {"sros", CIKCOL_SROS},         {"e-mail", CIKCOL_EMAILS},
                   {"email", CIKCOL_EMAILS},      {"investment", CIKCOL_INV_TYPE}, {"voluntary", CIKCOL_VOLUNTARY},
                   {"well-known", CIKCOL_WELL},   {"wellknown", CIKCOL_WELL},    {"known", CIKCOL_WELL},
                   {"seasoned", CIKCOL_WELL},     {"shell", CIKCOL_SHELL},       {"reporting", CIKCOL_SMALLER},
                   {"emerging", CIKCOL_EMERGING}, {"growth", CIKCOL_EMERGING},   {"accelerated", CIKCOL_ACC_STATUS},
                   {"fiscal year", CIKCOL_FYE},   {"transition", CIKCOL_EXTENDED}, {"extended", CIKCOL_EXTENDED},
                   {"period", CIKCOL_EXTENDED}};
  // Tried last, anywhere in the name, and the first hit in table order wins.
  for (const auto& e : contained)
    if (cik_has(n, e.word)) return e.column;
  return -1;
}

// Turns each pair of double quotes into one, for text quoted a second time inside its cell. A
// single quote mark stays as it is.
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
  // The block is shared by all checks of the import, so every field set here is set anew for each
  // value. Label and value are cut to their buffers and ended by hand.
  qvxedgar_validate_s* check = state->check.get();
  check->token = token;
  const size_t label_length = std::min(std::strlen(label), sizeof check->label - 1);
  std::memcpy(check->label, label, label_length);
  check->label[label_length] = 0;
  const size_t length = std::min<size_t>(value->size(), qvxedgar_validate_s::VALUE_LIMIT);
  std::memcpy(check->value, value->data(), length);
  check->value[length] = 0;
  check->message[0] = 0;
  check->required = 0;
  check->log = state->log;
  std::memset(check->selection, 0xFF, sizeof check->selection);  // every entry -1
  const int result = qvxedgar::validate_by_token(check);
  // `value` is left untouched on a refusal, and the callers then store nothing.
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

// -1 stands for an unknown list as well as for a text not in the list.
int cik_list_lookup(int first_id, const std::string& text) {
  const edgar_strings::code_list* list = edgar_strings::find_code_list(first_id);
  return list == nullptr ? -1 : edgar_strings::lookup(*list, text.c_str());
}

// The two usual values are settled without a call; for other texts only a parse result of exactly
// 1 sets the flag.
bool cik_flag_of(const std::string& text) {
  if (text == "Y") return true;
  if (text == "N") return false;
  return qvxedgar_man::parse_flag(text.c_str()) == 1;
}

const char* cik_entries_word(int n) { return n == 1 ? "entry" : "entries"; }

// The one place that knows which source is in use: `rows` when set, otherwise `table`.
void cik_cell(const cik_import_s* state, int row, int column, std::string* out) {
  if (state->rows != nullptr)
    state->rows->cell(row, column, out);
  else
    state->table->get_cell(row, column, out);
}

}  // namespace

int cik_library::import_csv(const char* text, int replace) {
  // The records are read straight from the text: no table is built.
  csv_rows rows;
  if (const int code = csv_rows_of(text, &rows); code < 0) return code;
  cik_import_s state{};
  // Only a pointer is kept, so `rows` has to live until import_rows returns, as this local does.
  state.rows = &rows;
  // The texts taken are about as long as the CSV text.
  strings.reserve(std::strlen(text != nullptr ? text : ""));
  return import_rows(&state, rows.rows(), rows.columns(), replace);
}

int cik_library::import_csv_file(HANDLE file, int replace) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const int64_t got = platform::file_read(file, buffer, sizeof buffer);
    // A failed read gives up before any parsing, so part of a file is never imported.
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
  state.table = table;
  return import_rows(&state, rows, table->get_cols(), replace);
}

// The common part of the CSV imports: maps the header row to fields, prepares the index, the log
// and the check, then imports row by row. Everything that can refuse the source comes before the
// first change to the library, so a source without the needed columns leaves the entries alone.
int cik_library::import_rows(cik_import_s* source, int rows, int all_columns, int replace) {
  const int quiet = silent;
  if (rows <= 0) {
    if (quiet == 0) mb::ok(edgar_strings::instance(), 6110);
    return ERROR_SYNTAX;
  }
  cik_import_s& state = *source;
  // The map is an array of bytes, so memset gives each element the value 255.
  std::memset(state.column, CIK_NO_COLUMN, sizeof state.column);
  const int columns = std::min(all_columns, 255);
  for (int c = 0; c < columns; ++c) {
    std::string name;
    cik_cell(&state, 0, c, &name);
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const int field = cik_column_of(name);
    // When two columns stand for the same field, the later one is used.
    if (field >= 0) state.column[field] = static_cast<uint8_t>(c);
  }
  // Without a CIK and a name column every row would be skipped, so the source is refused as a
  // whole.
  if (state.column[CIKCOL_CIK] == CIK_NO_COLUMN || state.column[CIKCOL_NAME] == CIK_NO_COLUMN) {
    if (quiet == 0) mb::ok(edgar_strings::instance(), 6111);
    return ERROR_SYNTAX;
  }
  if (replace == 1)
    for (cik_entry_s& e : entries) e.deleted = 1;
  // After the marking above, so entries just deleted are not indexed and the rows cannot match
  // them. False makes CIK and file number together the key.
  index_entries(false);
  // Room for one new entry per row, in the index and in `entries`, so neither has to grow while
  // the rows are stored.
  index_reserve(static_cast<size_t>(rows));
  entries.reserve(entries.size() + static_cast<size_t>(rows));
  import_log = std::make_unique<info_view_log>();
  state.log = import_log.get();
  state.check = cik_new_check();
  // The header row is not counted.
  state.log->add_printf(replace == 1 ? "Importing %d row(s)..." : "Merging %d row(s)...", rows - 1);
  for (state.row = 1; state.row < rows; ++state.row) import_csv_row(&state);
  return finish_import(state.log, state.added, state.replaced, false, replace);
}

// Ends both the CSV and the XML import: writes the totals and frees the index. The index is valid
// only during an import, since it holds positions and hashes that later edits of the entries would
// not update; index_entries builds it afresh each time. The log stays with the library in
// import_log.
int cik_library::finish_import(info_view_log* log, int added, int replaced, bool xml, int replace) {
  log->add_printf("%d %s added.", added, cik_entries_word(added));
  log->add_printf("%d %s replaced.", replaced, cik_entries_word(replaced));
  import_slots.clear();
  import_slots.shrink_to_fit();
  import_used = 0;
  (void)xml;
  (void)replace;
  return 0;
}

// Covers exactly the texts import_same compares; entries equal there must hash alike here, or a
// duplicate would be missed. The file number is mixed in with a multiplier and shifts of the first
// hash, so that two equal texts do not cancel out as they would under a plain exclusive or.
size_t cik_library::import_hash(const cik_entry_s& entry) const {
  const std::hash<std::string_view> hash;
  size_t h = hash(strings.get(entry.cik));
  if (!import_by_cik_only) h ^= hash(strings.get(entry.file_num)) * 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

// Texts are compared and not their pool positions, so equal texts match wherever they lie in the
// pool. Case counts.
bool cik_library::import_same(const cik_entry_s& a, const cik_entry_s& b) const {
  if (std::strcmp(strings.get(a.cik), strings.get(b.cik)) != 0) return false;
  return import_by_cik_only || std::strcmp(strings.get(a.file_num), strings.get(b.file_num)) == 0;
}

// Makes room for `more` further keys. The size is a power of two, so a mask can replace a
// division, and at least twice the number of keys, so probing stays short and always meets an
// empty slot. With no keys and 100 more, 216 slots are wanted and 256 are made.
void cik_library::index_reserve(size_t more) {
  const size_t wanted = (import_used + more) * 2 + 16;
  if (import_slots.size() >= wanted) return;
  size_t size = 16;
  while (size < wanted) size <<= 1;
  std::vector<uint64_t> old;
  old.swap(import_slots);
  import_slots.assign(size, 0);
  const size_t mask = size - 1;
  for (uint64_t slot : old) {
    if (slot == 0) continue;
    // The upper half of a slot is the hash it was placed by, so moving to the larger table needs
    // neither the entries nor their texts.
    size_t at = static_cast<size_t>(slot >> 32) & mask;
    while (import_slots[at] != 0) at = (at + 1) & mask;
    import_slots[at] = slot;
  }
}

// Returns the position of an indexed entry with the same key, or adds the key for `position` and
// returns -1. Collisions move on to the next slot, wrapping at the end of the table.
int64_t cik_library::index_find_or_add(const cik_entry_s& entry, size_t position) {
  // Grows before probing, as the loop below ends only at a match or an empty slot. With 256 slots,
  // 120 keys fit: the next call needs 121 * 2 + 16 = 258 and doubles the table.
  if ((import_used + 1) * 2 + 16 > import_slots.size()) index_reserve(1);
  const size_t mask = import_slots.size() - 1;
  // Only the low 32 bits of the hash are kept; they both choose the first slot and serve as the
  // quick comparison.
  const uint64_t tag = static_cast<uint32_t>(import_hash(entry));
  for (size_t at = static_cast<size_t>(tag) & mask;; at = (at + 1) & mask) {
    const uint64_t slot = import_slots[at];
    if (slot == 0) {
      // Hash in the upper half, position plus one in the lower. Position 0 is stored as 1, so a
      // used slot is never 0, even when its hash is.
      import_slots[at] = tag << 32 | static_cast<uint32_t>(position + 1);
      ++import_used;
      return -1;
    }
    // The entry's texts are read only when the hashes agree.
    const size_t other = static_cast<uint32_t>(slot) - 1u;
    if ((slot >> 32) == tag && import_same(entries[other], entry)) return static_cast<int64_t>(other);
  }
}

// Starts the index anew from the entries not deleted. Where several of them share a key, the first
// is indexed and the others are not, so an import replaces the first. `xml` selects the key and
// must be set before anything is hashed.
void cik_library::index_entries(bool xml) {
  import_slots.clear();
  import_used = 0;
  import_by_cik_only = xml;
  // The position of an entry about to be added is checked against the
  // entries before it only.
  index_reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].deleted) index_find_or_add(entries[i], i);
}

int cik_library::store_entry(const cik_entry_s& entry, int row, bool xml, info_view_log* log, int* added,
                             int* replaced) {
  // One look-up: the key is either new (and indexed at the entry about to
  // be added) or names the entry replaced.
  if (entries.size() >= UINT32_MAX) return ERROR_OVERFLOW;
  const int64_t found = index_find_or_add(entry, entries.size());
  if (found >= 0) {
    const size_t i = static_cast<size_t>(found);
    // The new entry takes the old one's position and has the same key, so the index stays right
    // without a change. Fields the file did not supply are not merged from the old entry; it is
    // overwritten whole.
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
  // The index already names this position for the key, so the entry has to be appended before the
  // next look-up.
  entries.push_back(entry);
  add_group(entry.group);
  ++*added;
  return 0;
}

// Builds an entry from one row and stores it. A refused value leaves its field as blank() set it
// and the rest of the row goes on; only a missing CIK or name drops the row. The result is 0 in
// either case, and the log tells what happened.
int cik_library::import_csv_row(cik_import_s* state) {
  cik_entry_s entry = cik_entry_s::blank();
  const int row = state->row;
  std::string cell;
  char label[128];
  // False when the source has no column for the field, which keeps the blank entry's default. An
  // empty cell in an existing column still gives true.
  auto read = [&](int field) {
    cell.clear();
    if (state->column[field] == CIK_NO_COLUMN) return false;
    cik_cell(state, row, state->column[field], &cell);
    return true;
  };
  static const struct {
    int field;
    uint32_t token;
    const char* label;
    int32_t cik_entry_s::*slot;
  } checked[] = {
      {CIKCOL_CIK, 0x100000b5, "Row %d: CIK", &cik_entry_s::cik},
      {CIKCOL_CCC, 0x100000b3, "Row %d: CCC", &cik_entry_s::ccc},
      {CIKCOL_NAME, 0x100000b7, "Row %d: Entry Name", &cik_entry_s::name},
      {CIKCOL_CONTACT, 0x100000e3, "Row %d: Name", &cik_entry_s::contact},
      {CIKCOL_PHONE, 0x100000f6, "Row %d: Phone", &cik_entry_s::phone},
      {CIKCOL_IRS, 0x100000ca, "Row %d: IRS Number", &cik_entry_s::irs},
      {CIKCOL_FILE_NUM, 0x100000b0, "Row %d: File Number", &cik_entry_s::file_num},
      {CIKCOL_FYE, 0x100000bc, "Row %d: Fiscal Year End", &cik_entry_s::fye},
  };
  // "Row %d: " once a row; each check's label adds its field's name.
  char row_prefix[32] = "Row ";
  // The three bytes held back are for the colon, the blank and the NUL copied next. Row 12 gives
  // "Row 12: " and a prefix length of 8.
  char* const number_end = std::to_chars(row_prefix + 4, row_prefix + sizeof row_prefix - 3, row).ptr;
  std::memcpy(number_end, ": ", 3);
  const int prefix_length = static_cast<int>(number_end + 2 - row_prefix);
  for (const auto& c : checked) {
    if (!read(c.field)) continue;
    // The table's labels are not used as formats here: the name after the colon and blank is
    // joined to the prefix, so "Row %d: CIK" in row 12 becomes "Row 12: CIK".
    const char* field_name = std::strchr(c.label, ':') + 2;
    const size_t name_length =
        std::min(std::strlen(field_name), sizeof label - static_cast<size_t>(prefix_length) - 1);
    std::memcpy(label, row_prefix, static_cast<size_t>(prefix_length));
    std::memcpy(label + prefix_length, field_name, name_length);
    label[static_cast<size_t>(prefix_length) + name_length] = 0;
    // `cell` now holds the value as the check left it, and that is what is stored.
    if (cik_checked(state, c.token, label, &cell)) entry.*c.slot = strings.add(cell);
  }
  // Fields stored without a check. Comments and group are free text, in which doubled quotes are
  // reduced to single ones.
  static const struct {
    int field;
    int32_t cik_entry_s::*slot;
    bool single_quotes;
  } plain[] = {{CIKCOL_STREET1, &cik_entry_s::street1, false}, {CIKCOL_STREET2, &cik_entry_s::street2, false},
               {CIKCOL_CITY, &cik_entry_s::city, false},       {CIKCOL_STATE, &cik_entry_s::state, false},
               {CIKCOL_ZIP, &cik_entry_s::zip, false},         {CIKCOL_TICKER, &cik_entry_s::ticker, false},
               {CIKCOL_COMMENTS, &cik_entry_s::comments, true}, {CIKCOL_GROUP, &cik_entry_s::group, true}};
  for (const auto& p : plain)
    if (read(p.field))
      entry.*p.slot = strings.add(p.single_quotes && cell.find('"') != std::string::npos ? cik_single_quotes(cell) : cell);
  // Any other word leaves the type as blank() set it, without a message.
  if (read(CIKCOL_TYPE)) {
    if (strcasecmp(cell.c_str(), "Company") == 0 || strcasecmp(cell.c_str(), "C") == 0)
      entry.type = 1;
    else if (strcasecmp(cell.c_str(), "Individual") == 0 || strcasecmp(cell.c_str(), "I") == 0)
      entry.type = 2;
    else if (strcasecmp(cell.c_str(), "Agent") == 0 || strcasecmp(cell.c_str(), "A") == 0)
      entry.type = 3;
  }
  if (read(CIKCOL_SROS)) {
    // The cell is itself a CSV record, so its doubled quotes are undone before it is split.
    const std::string list = cik_single_quotes(cell);
    csvString reader;
    reader.set_record(list.c_str());
    char name[256];
    int n = 0;
    // `n` moves only for a valid name: of three names with a bad one in the middle, the others
    // fill slots 0 and 1. Names after the last slot is filled are not read.
    while (n < CIK_SROS_SLOTS && reader.get_field(name, sizeof name) > 0) {
      const int index = cik_list_lookup(edgar_strings::sro, name);
      if (index < 0) {
        state->log->add_printf("Warning: %s not valid SROS (Row %d)", name, row);
        continue;
      }
      entry.sros[n++] = index;
    }
  }
  if (read(CIKCOL_EMAILS)) {
    // Both separators are accepted; the record reader below is given commas only.
    for (char& c : cell)
      if (c == ';') c = ',';
    csvString reader;
    reader.set_record(cell.c_str());
    char address[1024];
    std::string kept;
    int position = 0;
    while (reader.get_field(address, sizeof address) > 0) {
      std::string value = address;
      // Counts refused addresses too, so the number in a message is the address's place in the
      // cell.
      std::snprintf(label, sizeof label, "Row %d: E-mail %d", row, ++position);
      if (!cik_checked(state, 0x100000c5, label, &value)) continue;
      if (!kept.empty()) kept.push_back(',');
      kept += value;
    }
    entry.emails = strings.add(kept);
  }
  // A text not in the list is stored as -1.
  if (read(CIKCOL_INV_TYPE)) entry.inv_type = cik_list_lookup(edgar_strings::investment_type, cell);
  if (read(CIKCOL_ACC_STATUS)) entry.acc_status = cik_list_lookup(edgar_strings::accelerated_status, cell);
  static const struct {
    int field;
    uint8_t cik_entry_s::*slot;
  } flags[] = {{CIKCOL_WELL, &cik_entry_s::flag_well},         {CIKCOL_VOLUNTARY, &cik_entry_s::flag_voluntary},
               {CIKCOL_SHELL, &cik_entry_s::flag_shell},       {CIKCOL_SMALLER, &cik_entry_s::flag_smaller},
               {CIKCOL_EMERGING, &cik_entry_s::flag_emerging}, {CIKCOL_EXTENDED, &cik_entry_s::flag_extended}};
  // A flag changes only if its column exists; then any text not understood as yes clears it.
  for (const auto& f : flags)
    if (read(f.field)) entry.*f.slot = cik_flag_of(cell) ? 1 : 0;
  // Tested after the checks, so a refused CIK or name counts as missing, and before store_entry,
  // so a skipped row leaves no key in the index.
  if (strings.empty_at(entry.cik) || strings.empty_at(entry.name)) {
    state->log->add_printf("Warning: Row %d does not contain enough information to add an entry.  Row skipped.", row);
    return 0;
  }
  store_entry(entry, row, false, state->log, &state->added, &state->replaced);
  return 0;
}
