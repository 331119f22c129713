// States and countries: the SEC's EDGAR state and country codes, the US
// and Canadian lists, and the two ISO reference lists ("ISO States.dat",
// subdivisions and countries; "ISO 3166-1.dat", the country table) loaded
// from the program folder on first use, with the name and code look-ups
// and the US / Canada / foreign classifications built on them.
#include <algorithm>
#include <utility>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace {

using qvxedgar_text::equal_nc;

// A row's name can be null; the look-ups that read the name test for that first.
struct edgar_state_row {
  const char* code;
  const char* name;
};

// The position of a row is the index that statecode_to_index and index_to_statecode exchange, so
// reordering the included rows changes those numbers.
constexpr edgar_state_row edgar_states[] = {
#define EDGAR_STATE(code, name) {code, name},
#include "Modules/EDGAR/submission/edgar_state_codes.inc"
#undef EDGAR_STATE
};

// Full names and two-letter codes share one list, so "TEXAS" and "TX" are both accepted by a
// single search. The District of Columbia is in it and therefore passes as a state.
constexpr const char* us_state_names[] = {
    "ALABAMA",        "ALASKA",       "ARIZONA",      "ARKANSAS",       "CALIFORNIA",     "COLORADO",
    "CONNECTICUT",    "DELAWARE",     "DISTRICT OF COLUMBIA", "FLORIDA", "GEORGIA",       "HAWAII",
    "IDAHO",          "ILLINOIS",     "INDIANA",      "IOWA",           "KANSAS",         "KENTUCKY",
    "LOUISIANA",      "MAINE",        "MARYLAND",     "MASSACHUSETTS",  "MICHIGAN",       "MINNESOTA",
    "MISSISSIPPI",    "MISSOURI",     "MONTANA",      "NEBRASKA",       "NEVADA",         "NEW HAMPSHIRE",
    "NEW JERSEY",     "NEW MEXICO",   "NEW YORK",     "NORTH CAROLINA", "NORTH DAKOTA",   "OHIO",
    "OKLAHOMA",       "OREGON",       "PENNSYLVANIA", "RHODE ISLAND",   "SOUTH CAROLINA", "SOUTH DAKOTA",
    "TENNESSEE",      "TEXAS",        "UTAH",         "VERMONT",        "VIRGINIA",       "WASHINGTON",
    "WEST VIRGINIA",  "WISCONSIN",    "WYOMING",
    "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "HI", "ID", "IL", "IN", "IA", "KS",
    "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC",
    "ND", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY"};

constexpr const char* us_territories[] = {
    "DISTRICT OF COLUMBIA", "AMERICAN SAMOA", "GUAM", "NORTHERN MARIANA ISLANDS", "PUERTO RICO",
    "UNITED STATES MINOR OUTLYING ISLANDS", "VIRGIN ISLANDS, U.S.", "DC", "AS", "GU", "MP", "PR", "UM", "VI"};

// These entries carry the ", CANADA" ending and have no codes beside them, so a bare "ONTARIO" or
// "ON" does not match.
constexpr const char* ca_province_names[] = {
    "ALBERTA, CANADA",     "BRITISH COLUMBIA, CANADA", "MANITOBA, CANADA",
    "NEW BRUNSWICK, CANADA", "NEWFOUNDLAND, CANADA",   "NOVA SCOTIA, CANADA",
    "ONTARIO, CANADA",     "PRINCE EDWARD ISLAND, CANADA", "QUEBEC, CANADA",
    "SASKATCHEWAN, CANADA", "YUKON, CANADA"};

template <size_t N>
bool iso_in_list_nc(const char* const (&list)[N], std::string_view text) {
  for (const char* entry : list)
    if (equal_nc(entry, text)) return true;
  return false;
}

// Changes the ASCII letters a to z only and does not depend on the locale.
constexpr char iso_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Turns null into an empty text, so callers need no check of their own, and looks at no more than
// 1024 characters. The view points into the caller's text and must not outlive it.
std::string_view iso_text(const char* text) { return text ? std::string_view(text, strnlen(text, 1024)) : ""; }

// The limit counts characters without the terminator: a caller passing 127 needs a buffer of 128
// bytes, and one passing 255 needs 256. A null buffer is skipped, which lets callers ask for the
// index alone.
void iso_copy_cut(char* buffer, std::string_view text, size_t most) {
  if (buffer) qvxedgar_text::copy(buffer, most + 1, text.substr(0, most));
}

// When one text is the start of the other, the shorter comes first, so "US" sorts before "US-NY".
// The name order of the states is built with this comparison and searched with it; the two must
// stay the same or the binary search misses records.
int iso_compare_nc(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char x = qvxedgar_text::lower(a[i]), y = qvxedgar_text::lower(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// ---- The ISO lists ----

struct iso_state_s {
  // Room for five characters and the terminator, enough for a subdivision such as "US-NY".
  char code[6];
  char name[256];
};

struct iso3166_s {
  char code2[4];
  char code3[5];
  char number[6];
  char name[256];
  // Text in this field marks the record's alpha-2 code as reserved; empty means assigned.
  char reserved[256];
};

// One loaded list: its records and the orders it is searched in. A list
// that was tried counts as loaded even when its file was missing.
struct iso_lists_s {
  // Held by every function that reads or fills the lists. It is not recursive, so a function
  // holding it must not call another one that takes it.
  std::mutex lock;
  bool states_loaded = false, countries_loaded = false;
  std::vector<iso_state_s> states;
  // The order vectors hold positions in the record vectors. The records stay in file order, and
  // those positions are what the look-ups return.
  std::vector<int> states_by_name;
  std::vector<iso3166_s> countries;
  std::vector<int> countries_by_code2, countries_by_name;
};

iso_lists_s& iso_lists() {
  // Built on first use; the language makes this initialisation safe when several threads arrive
  // together.
  static iso_lists_s lists;
  return lists;
}

// The file's text (at most 0xFFFFF bytes), split into lines.
bool read_reference_lines(const std::string& path, std::vector<std::string>* lines) {
  xStringPool pool("EDGAR Reference");
  if (pool.append_from_file(path.c_str()) < 0) return false;
  // A size of zero or less ends as an empty text, which gives no lines but still counts as a
  // successful read.
  int size = std::min(pool.get_pool_size(), 0xFFFFF);
  std::string_view text(size > 0 ? pool.get_string_pointer(0) : "", size > 0 ? static_cast<size_t>(size) : 0);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines->emplace_back(text.substr(start, end - start));
    start = end;
    // Takes CR, LF or CR LF as one line end. "A\r\nB\n" gives "A" and "B" with no empty line after
    // them, while two line ends in a row give an empty line between.
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return true;
}

std::string reference_path(const char* given, const char* first, const char* second) {
  // A given path is used as it stands, without looking for the other two.
  if (given) return given;
  std::string folder = support::program_folder();
  std::string path = folder + first;
  // The second name is returned without being tested, so when both files are absent it is the one
  // named in the missing-file message. Both names are appended without a separator, so the folder
  // text has to end in one.
  if (!file::does_file_exist(path.c_str())) path = folder + second;
  return path;
}

int report_missing(const std::string& path) {
  mb::ok(edgar_strings::instance(), 6001, path.c_str());
  return ERROR_CONDITION;
}

// The caller must hold lists.lock. The path in given matters only for the call that really loads;
// once the list counts as loaded it is ignored.
int load_states_locked(iso_lists_s& lists, const char* given) {
  if (lists.states_loaded) return 0;
  // Set before the read, so the missing file is reported once. That call returns ERROR_CONDITION,
  // and later ones return 0 and search an empty list.
  lists.states_loaded = true;
  std::string path = reference_path(given, "Reference/EDGAR/ISO States.dat", "isostates.dat");
  std::vector<std::string> lines;
  if (!read_reference_lines(path, &lines)) return report_missing(path);
  for (const std::string& line : lines) {
    size_t bar = line.find('|');
    // A code longer than five characters would not fit its field, so such a line is dropped, as is
    // one without a bar. "US-NY|NEW YORK" has its bar at 5 and is kept.
    if (bar == std::string::npos || bar > 5) continue;
    iso_state_s record{};
    qvxedgar_text::copy(record.code, std::string_view(line).substr(0, bar));
    qvxedgar_text::copy(record.name, std::string_view(line).substr(bar + 1, 255));
    lists.states.push_back(record);
  }
  lists.states_by_name.resize(lists.states.size());
  for (size_t i = 0; i < lists.states.size(); ++i) lists.states_by_name[i] = static_cast<int>(i);
  std::stable_sort(lists.states_by_name.begin(), lists.states_by_name.end(), [&](int a, int b) {
    const iso_state_s &x = lists.states[a], &y = lists.states[b];
    if (int c = iso_compare_nc(x.name, y.name)) return c < 0;
    size_t lx = std::strlen(x.code), ly = std::strlen(y.code);
    // Among equal names the longer code comes first. If GEORGIA is listed as both "US-GA" and
    // "GE", the subdivision precedes the country, and state_country_to_iso_code_strict relies on
    // this when it takes the first match.
    if (lx != ly) return lx > ly;
    return iso_compare_nc(x.code, y.code) < 0;
  });
  return 0;
}

// Needs lists.lock held, like the loader of the states, and likewise reads the file only once
// until the lists are unloaded.
int load_countries_locked(iso_lists_s& lists, const char* given) {
  if (lists.countries_loaded) return 0;
  lists.countries_loaded = true;
  std::string path = reference_path(given, "Reference/EDGAR/ISO 3166-1.dat", "iso3166-1.dat");
  std::vector<std::string> lines;
  if (!read_reference_lines(path, &lines)) return report_missing(path);
  for (std::string& line : lines) {
    if (line.empty()) continue;
    // Zeroed so that fields absent from a short line stay empty. A line holding France, FR, FRA
    // and 250 leaves reserved blank, which makes the code an assigned one.
    iso3166_s record{};
    csvString reader;
    reader.set_record(line.c_str());
    // The order is that of the columns in the file, not that of the members. The sizes below run
    // in parallel and must match the member arrays.
    char* fields[] = {record.name, record.code2, record.code3, record.number, record.reserved};
    const int sizes[] = {256, 4, 5, 6, 256};
    for (int f = 0; f < 5; ++f) {
      char field[1024] = {};
      int result = reader.get_field(field, sizeof field);
      // Compared as unsigned, so -1 (0xFFFFFFFF) ends the load, while 0x80000001, also negative as
      // an int, does not.
      if (static_cast<uint32_t>(result) >= 0xC0000000u) return result;
      qvxedgar_text::copy(fields[f], static_cast<size_t>(sizes[f]), field);
      if (reader.is_last_field()) break;
    }
    lists.countries.push_back(record);
  }
  const size_t n = lists.countries.size();
  lists.countries_by_code2.resize(n);
  lists.countries_by_name.resize(n);
  for (size_t i = 0; i < n; ++i) lists.countries_by_code2[i] = lists.countries_by_name[i] = static_cast<int>(i);
  std::stable_sort(lists.countries_by_code2.begin(), lists.countries_by_code2.end(), [&](int a, int b) {
    const iso3166_s &x = lists.countries[a], &y = lists.countries[b];
    bool rx = x.reserved[0] != 0, ry = y.reserved[0] != 0;
    // Assigned records go ahead of reserved ones before the code is looked at.
    // iso3166_1_code2_to_country needs this split for its partition point.
    if (rx != ry) return !rx;
    if (int c = std::strcmp(x.code2, y.code2)) return c < 0;
    return std::strcmp(x.name, y.name) < 0;
  });
  std::stable_sort(lists.countries_by_name.begin(), lists.countries_by_name.end(), [&](int a, int b) {
    const iso3166_s &x = lists.countries[a], &y = lists.countries[b];
    // This order is case-sensitive while the name search ignores case, which is why
    // iso3166_1_country_to_code2 walks it instead of using a binary search.
    if (int c = std::strcmp(x.name, y.name)) return c < 0;
    return std::strcmp(x.code3, y.code3) < 0;
  });
  return 0;
}

// The first record in name order with this name whose code has (or, with
// want_five false, has not) five characters.
int find_state_record(const char* name, bool want_five, char* buffer) {
  iso_lists_s& lists = iso_lists();
  std::lock_guard<std::mutex> hold(lists.lock);
  int result = load_states_locked(lists, nullptr);
  if (result < 0) return result;
  std::string_view key = iso_text(name);
  // The caller's own text goes into the buffer first, cut to 127 characters, so a name that is not
  // found comes back as it was given. If loading fails the buffer is left untouched.
  iso_copy_cut(buffer, key, 127);
  if (key.size() > 255) return ERROR_EOD;  // no name of the list is longer
  auto first = std::lower_bound(lists.states_by_name.begin(), lists.states_by_name.end(), key,
                                [&](int a, std::string_view k) { return iso_compare_nc(lists.states[a].name, k) < 0; });
  // One name can belong to several records, so the whole run of equal names is checked for a code
  // of the wanted length.
  for (auto it = first; it != lists.states_by_name.end() && iso_compare_nc(lists.states[*it].name, key) == 0; ++it) {
    const iso_state_s& record = lists.states[*it];
    if ((std::strlen(record.code) == 5) == want_five) {
      iso_copy_cut(buffer, record.code, 127);
      return *it;
    }
  }
  return ERROR_EOD;
}

// Tests the form only: "US-" and any two characters pass, so callers still have to look up the
// last two.
bool is_us_code(std::string_view text) { return text.size() == 5 && text.substr(0, 3) == "US-"; }
bool is_ca_code(std::string_view text) { return text.size() == 5 && text.substr(0, 3) == "CA-"; }

// A "CA-" code's province or territory through the ISO States file: a
// subdivision record of that exact code.
bool is_known_ca_subdivision(std::string_view code, bool territories) {
  static constexpr const char* territory_codes[] = {"CA-NT", "CA-NU", "CA-YT"};
  bool territory = false;
  for (const char* t : territory_codes) territory |= code == t;
  // The three territories are refused before the list is touched unless the caller asks for them.
  // Every other code, and a territory when asked for, needs a record with exactly this text,
  // capitals included.
  if (territory && !territories) return false;
  iso_lists_s& lists = iso_lists();
  // Taken here, so no caller may already hold the lock.
  std::lock_guard<std::mutex> hold(lists.lock);
  if (load_states_locked(lists, nullptr) < 0) return false;
  for (const iso_state_s& record : lists.states)
    if (code == record.code) return true;
  return false;
}

}  // namespace

// ---- EDGAR codes ----

int qvxedgar_man::state_to_code(const char* name, char* buffer) {
  // On a match the buffer gets the code and the result is 0. Otherwise the input is copied back
  // with ERROR_SYNTAX, two-letter texts in capitals: "ny", if it matches no name, leaves "NY" in
  // the buffer.
  std::string_view text = iso_text(name);
  for (const edgar_state_row& row : edgar_states)
    if (row.name && equal_nc(row.name, text)) return iso_copy_cut(buffer, row.code, 127), 0;
  iso_copy_cut(buffer, text, 127);
  if (buffer && text.size() == 2) {
    buffer[0] = iso_upper(buffer[0]);
    buffer[1] = iso_upper(buffer[1]);
  }
  return ERROR_SYNTAX;
}

int qvxedgar_man::code_to_state(const char* code, char* buffer) {
  std::string_view text = iso_text(code);
  // Rows without a name are passed over, so their codes end in ERROR_SYNTAX here although
  // statecode_to_index can still find them.
  for (const edgar_state_row& row : edgar_states)
    if (row.name && equal_nc(row.code, text)) return iso_copy_cut(buffer, row.name, 127), 0;
  iso_copy_cut(buffer, text, 127);
  return ERROR_SYNTAX;
}

int qvxedgar_man::statecode_to_index(const char* code) {
  std::string_view text = iso_text(code);
  for (size_t i = 0; i < std::size(edgar_states); ++i)
    if (equal_nc(edgar_states[i].code, text)) return static_cast<int>(i);
  return ERROR_EOD;
}

int qvxedgar_man::index_to_statecode(int index, char* buffer) {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  // An index outside the table leaves an empty text and still returns 0, so callers have to test
  // the text and not the result. The buffer must have room for the longest code in the table.
  if (index >= 0 && index < static_cast<int>(std::size(edgar_states))) std::strcpy(buffer, edgar_states[index].code);
  return 0;
}

int qvxedgar_man::is_us_state(const char* text) { return iso_in_list_nc(us_state_names, iso_text(text)) ? 1 : 0; }

int qvxedgar_man::is_us_state_or_ter(const char* text) {
  return is_us_state(text) || iso_in_list_nc(us_territories, iso_text(text)) ? 1 : 0;
}

int qvxedgar_man::is_ca_state(const char* text) { return iso_in_list_nc(ca_province_names, iso_text(text)) ? 1 : 0; }

// ---- ISO states ----

int qvxedgar_man::load_iso_states(const char* path) {
  iso_lists_s& lists = iso_lists();
  std::lock_guard<std::mutex> hold(lists.lock);
  // Loads ahead of the first look-up, and from a chosen path if one is given. To read another file
  // later, unload_iso_lists has to be called first.
  return load_states_locked(lists, path);
}

int qvxedgar_man::state_to_iso_code(const char* name, char* buffer) { return find_state_record(name, true, buffer); }

int qvxedgar_man::country_to_iso_code(const char* name, char* buffer) {
  return find_state_record(name, false, buffer);
}

int qvxedgar_man::state_country_to_iso_code(const char* name, char* buffer) {
  int result = state_to_iso_code(name, buffer);
  // The country search runs only when no five-character code was found. ERROR_CONDITION is
  // returned at once, since it reports that the list could not be read and not that the name is
  // unknown.
  return result >= 0 || result == ERROR_CONDITION ? result : country_to_iso_code(name, buffer);
}

int qvxedgar_man::state_country_to_iso_code_strict(const char* name, char* buffer) {
  // Unlike the other name look-ups, this one leaves the buffer empty on failure instead of echoing
  // the input.
  if (buffer) buffer[0] = 0;
  iso_lists_s& lists = iso_lists();
  std::lock_guard<std::mutex> hold(lists.lock);
  int result = load_states_locked(lists, nullptr);
  if (result < 0) return result;
  std::string_view key = iso_text(name);
  auto it = std::lower_bound(lists.states_by_name.begin(), lists.states_by_name.end(), key,
                             [&](int a, std::string_view k) { return iso_compare_nc(lists.states[a].name, k) < 0; });
  // lower_bound gives the first name not below the key, which may be a different one, so equality
  // is checked separately. Only this first record is used, whatever the length of its code.
  if (it == lists.states_by_name.end() || iso_compare_nc(lists.states[*it].name, key) != 0) return ERROR_EOD;
  iso_copy_cut(buffer, lists.states[*it].code, 127);
  return *it;
}

int qvxedgar_man::iso_code_to_country(const char* code, char* buffer) {
  iso_lists_s& lists = iso_lists();
  std::lock_guard<std::mutex> hold(lists.lock);
  int result = load_states_locked(lists, nullptr);
  if (result < 0) return result;
  // Cut to the five characters that a code field can hold.
  std::string_view key = iso_text(code).substr(0, 5);
  for (size_t i = 0; i < lists.states.size(); ++i)
    if (iso_compare_nc(lists.states[i].code, key) == 0) return iso_copy_cut(buffer, lists.states[i].name, 255), static_cast<int>(i);
  return ERROR_EOD;
}

int qvxedgar_man::is_iso_us(const char* text) { return iso_text(text) == "US" ? 1 : 0; }
int qvxedgar_man::is_iso_ca(const char* text) { return iso_text(text) == "CA" ? 1 : 0; }

int qvxedgar_man::is_iso_us_state(const char* text) {
  std::string t(iso_text(text));
  // Reduces "US-NY" to "NY", which the state list contains; names and bare codes go through
  // unchanged.
  if (is_us_code(t)) t = t.substr(3);
  return is_us_state(t.c_str());
}

int qvxedgar_man::is_iso_us_state_or_ter(const char* text) {
  std::string t(iso_text(text));
  // The country itself counts here, but only in these two exact spellings.
  if (t == "US" || t == "UNITED STATES OF AMERICA") return 1;
  if (is_us_code(t)) t = t.substr(3);
  return is_us_state_or_ter(t.c_str());
}

int qvxedgar_man::is_iso_ca_state(const char* text) {
  std::string t(iso_text(text));
  // These two texts are accepted directly, since neither list would recognise them.
  if (t == "E6" || t == "MONTREAL, CANADA") return 1;
  // Province codes are recognised through the ISO States file's subdivision
  // records; the province list itself holds names only.
  if (is_ca_code(t)) return is_known_ca_subdivision(t, false) ? 1 : is_ca_state(t.substr(3).c_str());
  return is_ca_state(t.c_str());
}

int qvxedgar_man::is_iso_ca_state_or_ter(const char* text) {
  // Everything accepted as a province is accepted here too; the list below only adds the
  // territories, compared exactly and with capitals.
  if (is_iso_ca_state(text)) return 1;
  static constexpr const char* territories[] = {"CA-NT", "NORTHWEST TERRITORIES, CANADA", "CA-NU",
                                                "NUNAVUT, CANADA", "CA-YT", "YUKON, CANADA"};
  for (const char* t : territories)
    if (iso_text(text) == t) return 1;
  return 0;
}

int qvxedgar_man::is_iso_us_or_ca(const char* text) {
  return is_iso_us_state_or_ter(text) || is_iso_ca_state_or_ter(text) ? 1 : 0;
}

int qvxedgar_man::is_iso_foreign(const char* text) {
  char buffer[256];
  // The text may be a country name or a code; the buffer is scratch space and its content is not
  // used. A text unknown to the list gives 0, so this is not the reverse of the US and Canadian
  // tests.
  bool known = country_to_iso_code(text, buffer) >= 0 || iso_code_to_country(text, buffer) >= 0;
  if (!known) return 0;
  if (is_iso_us_state_or_ter(text)) return 0;
  if (!is_iso_ca_state_or_ter(text)) return 1;
  return iso_text(text) == "CA" || iso_text(text) == "CANADA" ? 1 : 0;
}

// A plain negation: unknown or empty text counts as non-US, whereas is_iso_foreign answers 0 for
// text it does not know.
int qvxedgar_man::is_iso_non_us(const char* text) { return is_iso_us_state_or_ter(text) ? 0 : 1; }

int qvxedgar_man::is_iso_code_us_state(const char* code) {
  std::string_view c = iso_text(code);
  // Accepts the full code form only, so "NY" gives 0 here although is_iso_us_state gives 1. The
  // prefix is not enough either: "US-XX" fails because XX is not in the state list.
  return is_us_code(c) && is_us_state(std::string(c.substr(3)).c_str()) ? 1 : 0;
}

int qvxedgar_man::is_iso_code_us_state_or_ter(const char* code) {
  std::string_view c = iso_text(code);
  // The wider list makes the difference for codes such as "US-PR": 1 here, 0 from
  // is_iso_code_us_state.
  return is_us_code(c) && is_us_state_or_ter(std::string(c.substr(3)).c_str()) ? 1 : 0;
}

int qvxedgar_man::is_iso_code_ca_state(const char* code) {
  std::string_view c = iso_text(code);
  if (!is_ca_code(c)) return 0;
  // "CA-ON" is recognised if the ISO States file has a record for it. "CA-YT" gives 0 with or
  // without one, as territories are excluded.
  return is_known_ca_subdivision(c, false) || is_ca_state(std::string(c.substr(3)).c_str()) ? 1 : 0;
}

int qvxedgar_man::is_iso_code_ca_state_or_ter(const char* code) {
  std::string_view c = iso_text(code);
  if (!is_ca_code(c)) return 0;
  // Passing true admits the territories, so "CA-YT" gives 1 when the file lists it.
  return is_known_ca_subdivision(c, true) || is_iso_ca_state_or_ter(std::string(c.substr(3)).c_str()) ? 1 : 0;
}

int qvxedgar_man::is_iso_code_us_or_ca(const char* code) {
  int result = is_iso_code_us_state_or_ter(code);
  return result ? result : is_iso_code_ca_state_or_ter(code);
}

int qvxedgar_man::is_iso_code_foreign(const char* code) {
  char buffer[256];
  // A code missing from the ISO States list is not called foreign; is_iso_code_non_us would answer
  // 1 for it.
  if (iso_code_to_country(code, buffer) < 0) return 0;
  if (is_iso_code_us_state_or_ter(code)) return 0;
  if (is_iso_code_ca_state_or_ter(code)) return 0;
  return 1;
}

int qvxedgar_man::is_iso_code_non_us(const char* code) { return is_iso_code_us_state_or_ter(code) ? 0 : 1; }

// ---- ISO 3166-1 ----

int qvxedgar_man::iso3166_1_load(const char* path) {
  iso_lists_s& lists = iso_lists();
  std::lock_guard<std::mutex> hold(lists.lock);
  return load_countries_locked(lists, path);
}

int qvxedgar_man::iso3166_1_country_to_code2(const char* name, char* buffer) {
  iso_lists_s& lists = iso_lists();
  std::lock_guard<std::mutex> hold(lists.lock);
  int result = load_countries_locked(lists, nullptr);
  if (result < 0) return result;
  std::string_view key = iso_text(name);
  iso_copy_cut(buffer, key, 127);
  if (key.size() > 255) return ERROR_EOD;
  for (int i : lists.countries_by_name)
    if (iso_compare_nc(lists.countries[i].name, key) == 0) return iso_copy_cut(buffer, lists.countries[i].code2, 3), i;
  return ERROR_EOD;
}

int qvxedgar_man::iso3166_1_code2_to_country(const char* code, char* buffer) {
  iso_lists_s& lists = iso_lists();
  std::lock_guard<std::mutex> hold(lists.lock);
  int result = load_countries_locked(lists, nullptr);
  if (result < 0) return result;
  std::string_view key = iso_text(code);
  iso_copy_cut(buffer, key, 127);
  // This check also protects the four-byte array below, which keeps its terminating zero for keys
  // of up to three characters.
  if (key.size() > 3) return ERROR_EOD;  // no alpha-2 field holds more
  // Assigned codes come first in the alpha-2 order, so the search of the
  // assigned group finds them before a reserved record of the same text.
  char upper[4] = {};
  for (size_t i = 0; i < key.size(); ++i) upper[i] = iso_upper(key[i]);
  const auto& order = lists.countries_by_code2;
  auto reserved_start = std::partition_point(order.begin(), order.end(),
                                             [&](int i) { return lists.countries[i].reserved[0] == 0; });
  // Each half is sorted by code, but the two together are not, so each needs its own binary
  // search. For "fr" the assigned half is searched for "FR" first, and the reserved half only if
  // that fails.
  for (auto [first, last] : {std::pair{order.begin(), reserved_start}, std::pair{reserved_start, order.end()}}) {
    auto it = std::lower_bound(first, last, upper,
                               [&](int i, const char* k) { return std::strcmp(lists.countries[i].code2, k) < 0; });
    if (it != last && iso_compare_nc(lists.countries[*it].code2, key) == 0)
      return iso_copy_cut(buffer, lists.countries[*it].name, 255), *it;
  }
  // Codes written in lower case in the file are found by a walk.
  for (int i : order)
    if (iso_compare_nc(lists.countries[i].code2, key) == 0) return iso_copy_cut(buffer, lists.countries[i].name, 255), i;
  return ERROR_EOD;
}

int qvxedgar_man::iso3166_1_code2_reserved(int index) {
  iso_lists_s& lists = iso_lists();
  std::lock_guard<std::mutex> hold(lists.lock);
  // Does not load the list: before a load it is empty, so every index is out of range and gives 0.
  if (index < 0 || index >= static_cast<int>(lists.countries.size())) return 0;
  return lists.countries[index].reserved[0] ? 1 : 0;
}

int qvxedgar_man::iso3166_1_code2_reserved(const char* code) {
  char buffer[256];
  // A code that has both an assigned and a reserved record yields the assigned one, hence 0. Each
  // of the two calls takes the lock for itself, so it must not be held here.
  int index = iso3166_1_code2_to_country(code, buffer);
  return index < 0 ? 0 : iso3166_1_code2_reserved(index);
}

namespace {

// which: 3 for the alpha-3 code, else the numeric code.
int find_country_by(const char* key_text, char* buffer, size_t width, int which) {
  iso_lists_s& lists = iso_lists();
  std::lock_guard<std::mutex> hold(lists.lock);
  int result = load_countries_locked(lists, nullptr);
  if (result < 0) return result;
  std::string_view key = iso_text(key_text);
  iso_copy_cut(buffer, key, 127);
  // The width counts characters without the terminator: 4 for code3 and 5 for number.
  if (key.size() > width) return ERROR_EOD;  // wider than the field
  for (size_t i = 0; i < lists.countries.size(); ++i) {
    const iso3166_s& record = lists.countries[i];
    // Numbers are compared as text, so "4" does not find "004". The first match in file order is
    // returned.
    if (iso_compare_nc(which == 3 ? record.code3 : record.number, key) == 0)
      return iso_copy_cut(buffer, record.name, 255), static_cast<int>(i);
  }
  return ERROR_EOD;
}

}  // namespace

int qvxedgar_man::iso3166_1_code3_to_country(const char* code, char* buffer) {
  return find_country_by(code, buffer, 4, 3);
}

int qvxedgar_man::iso3166_1_number_to_country(const char* number, char* buffer) {
  return find_country_by(number, buffer, 5, 0);
}

int qvxedgar_man::iso3166_1_get_codes(int index, char* code2, char* code3, char* number) {
  iso_lists_s& lists = iso_lists();
  std::lock_guard<std::mutex> hold(lists.lock);
  // The index is one returned by an earlier look-up. The list is not loaded here, so with nothing
  // loaded every index gives ERROR_EOD.
  if (index < 0 || index >= static_cast<int>(lists.countries.size())) return ERROR_EOD;
  const iso3166_s& record = lists.countries[index];
  // Each output may be null if it is not wanted. The buffers need room for the full fields: 4
  // bytes for code2, 5 for code3 and 6 for number.
  if (code2) std::strcpy(code2, record.code2);
  if (code3) std::strcpy(code3, record.code3);
  if (number) std::strcpy(number, record.number);
  return 0;
}

void qvxedgar_man::unload_iso_lists() {
  iso_lists_s& lists = iso_lists();
  std::lock_guard<std::mutex> hold(lists.lock);
  // With the flags reset, the next look-up reads the files again, also after an earlier failure.
  // Indexes handed out before this call must not be used afterwards, since a reloaded file may
  // order its records differently.
  lists.states_loaded = lists.countries_loaded = false;
  lists.states.clear();
  // The orders are cleared together with their records, because their entries would otherwise
  // point past the end of the emptied vectors.
  lists.states_by_name.clear();
  lists.countries.clear();
  lists.countries_by_code2.clear();
  lists.countries_by_name.clear();
}
