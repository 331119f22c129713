// Reading an EDGAR acceptance or suspense notice: the line classifier, the
// part-by-part parser and the annotation of errors and warnings from the
// error-definition table "Help/emlist.xds".
#include "Modules/EDGAR/access/edgar_message.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <map>
#include <mutex>
#include <regex>
#include <unordered_map>
#include <string_view>

using namespace std::string_view_literals;

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "Modules/EDGAR/submission/edgar_strings.h"

// Turns the text of one notice into fields, party lists, series, items and annotated errors. A
// notice is split into lines, each line is classified as a section title, a key or plain text, and
// parse_lines hands it to the handler of the section then open. Open records are collected in a
// parse_state and appended when the next record or section begins. The error table and its index
// are static, shared by every message object, and loaded when the first one is constructed. Stored
// texts are kept as positions during parsing and become pointers in normalize_string_pointers
// afterwards.
std::unique_ptr<data_sheet> edgar_message::et;
// Row after the "Form Type" heading of the table. It stays 0 when no heading is found, and then
// every row counts as a data row for the code lookup.
int edgar_message::et_sx = 0;

namespace {

// Section types use only the bits above the low 16. parse_lines relies on this: a type of 0x10000
// or more opens a section, and masking with ~0xFFFF drops any detail in the low bits, so 0x10006
// opens section 0x10000.
constexpr int EM_SECTION_ACCESSION = 0x10000;
constexpr int EM_SECTION_FILE_NUMBERS = 0x20000;
constexpr int EM_SECTION_PASSWORD = 0x30000;
constexpr int EM_SECTION_REGISTRANTS = 0x40000;
constexpr int EM_SECTION_OWNERS = 0x50000;
constexpr int EM_SECTION_ISSUER = 0x60000;
constexpr int EM_SECTION_SUBJECTS = 0x70000;
constexpr int EM_SECTION_SERIES = 0x80000;
constexpr int EM_SECTION_ITEMS = 0x90000;
constexpr int EM_SECTION_ERRORS = 0xA0000;
constexpr int EM_SECTION_NOTICE = 0xB0000;
constexpr int EM_SECTION_FILED_BY = 0xC0000;

// Key types must stay below 0x10000. They name a field inside the open section and do not open one
// themselves.
constexpr int EM_KEY_COMPANY = 1, EM_KEY_FORM_TYPE = 2, EM_KEY_RECEIVED = 3, EM_KEY_FILING = 4, EM_KEY_TEST = 5,
              EM_KEY_ERR = 8, EM_KEY_WRN = 9, EM_KEY_MSG = 10, EM_KEY_LOC = 11;

// Character classes by table: the reader asks them of every byte it reads.
struct em_char_table {
  char upper[256];
  bool space[256];
  // Filled at compile time and independent of the locale. Bytes outside a to z map to themselves,
  // so non-ASCII text passes through unchanged.
  constexpr em_char_table() : upper(), space() {
    for (int c = 0; c < 256; ++c) {
      upper[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      space[c] = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    }
  }
};
constexpr em_char_table em_chars;

// The cast matters where char is signed: a byte above 127 would otherwise index before the start
// of the table.
[[gnu::always_inline]] inline char em_upper(char c) { return em_chars.upper[static_cast<unsigned char>(c)]; }

std::string em_upper_text(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = em_upper(c);
  return out;
}

[[gnu::always_inline]] inline bool em_space(char c) { return em_chars.space[static_cast<unsigned char>(c)]; }

// Returns a view into the same bytes, so the result lives no longer than the caller's text. A text
// of blanks only gives an empty view.
[[gnu::always_inline]] inline std::string_view em_trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && em_space(text[begin])) ++begin;
  while (end > begin && em_space(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

[[gnu::always_inline]] inline bool em_equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (em_upper(a[i]) != em_upper(b[i])) return false;
  return true;
}

bool em_begins_nocase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && em_equal_nocase(text.substr(0, prefix.size()), prefix);
}

// Position of needle in text without regard to ASCII case, or npos.
size_t em_find_nocase(std::string_view text, std::string_view needle, size_t from = 0) {
  if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
  const char first = em_upper(needle[0]);
  // The bound is written as a sum because text.size() - needle.size() would wrap around when the
  // needle is the longer one.
  for (size_t at = from; at + needle.size() <= text.size(); ++at) {
    if (em_upper(text[at]) == first && em_equal_nocase(text.substr(at, needle.size()), needle)) return at;
  }
  return std::string_view::npos;
}

// A text copied into a fixed field of `size` bytes, cut when longer.
void em_set(char* field, size_t size, std::string_view text) {
  // The field must have at least one byte, since size - 1 would wrap at 0. A field of 8 bytes
  // holds at most 7 characters and the terminator.
  const size_t n = text.size() < size - 1 ? text.size() : size - 1;
  // An empty view may carry a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (n > 0) std::memcpy(field, text.data(), n);
  field[n] = 0;
}

// The first word of a text and where it ends.
[[gnu::always_inline]] inline std::string_view em_first_word(std::string_view text, size_t* end_out) {
  size_t at = 0;
  while (at < text.size() && em_space(text[at])) ++at;
  size_t end = at;
  while (end < text.size() && !em_space(text[end])) ++end;
  // The end is counted from the start of text, leading blanks included, so a caller can go on
  // reading with text.substr(end).
  if (end_out) *end_out = end;
  return text.substr(at, end - at);
}

// The length of a leading list number with its period ("12."), or 0.
size_t em_list_number(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  // The digits must be followed by a period: "12." gives 3, while "12" and ".5" give 0. In "1.
  // 2.02" only "1." is taken, which leaves "2.02" as the word that follows.
  if (at == 0 || at >= text.size() || text[at] != '.') return 0;
  return at + 1;
}

// The first word after a leading list number ("1. 001-12345" gives
// "001-12345"); empty when the text has no list number.
std::string_view em_word_after_number(std::string_view trimmed) {
  const size_t n = em_list_number(trimmed);
  if (n == 0) return {};
  return em_first_word(trimmed.substr(n), nullptr);
}

void em_append_list(char* field, size_t size, std::string_view word, const char* separator) {
  // The list is joined in a separate string because em_set copies with memcpy, whose source and
  // target must not overlap. The separator is put only between items, and duplicates are kept.
  std::string joined = field;
  if (!joined.empty()) joined += separator;
  joined += word;
  em_set(field, size, joined);
}

const char* em_cell(const data_sheet* sheet, int row, int column) {
  // Missing sheets, cells outside the sheet and null texts all become "", so callers can build a
  // std::string from the result without a check.
  if (!sheet || !sheet->is_in_sheet_scope(row, column)) return "";
  const char* text = sheet->get_cell_text(row, column);
  return text ? text : "";
}

// A form list of the table ("10-K, 10-Q" or blank-separated) holds the
// form type as one of its items, without regard to case.
bool em_form_listed_nocase(std::string_view list, const char* form) {
  size_t at = 0;
  while (at < list.size()) {
    size_t end = at;
    while (end < list.size() && list[end] != ',' && list[end] != ';' && !em_space(list[end])) ++end;
    if (end > at && em_equal_nocase(list.substr(at, end - at), form)) return true;
    // Steps over one separator. In "10-K, 10-Q" the comma and the blank leave an empty item
    // between them, which the end > at test passes over. After the last item, at lies one past the
    // size and the loop ends.
    at = end + 1;
  }
  return false;
}

// A whole-text wildcard match: '*' any run, '?' any one character.
bool em_wildcard(const char* pattern, const char* text) {
  // Where the last '*' stood in the pattern, and where in the text its run currently ends. Going
  // back to the last star alone is enough, as an earlier star has already been matched with the
  // shortest run that works.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*text) {
    // A '*' in the pattern is kept out of the literal comparison, so it acts as a wildcard even
    // when the text holds a '*' at that place. Letters are compared with their case.
    if (*pattern == '?' || (*pattern && *pattern != '*' && *pattern == *text)) {
      ++pattern;
      ++text;
    } else if (*pattern == '*') {
      star = pattern++;
      resume = text;
    } else if (star) {
      // Lets the star take one more character and tries again. For "a*bc" against "abbc", the
      // first try fails at the second b, the star then takes the first b, and "bc" fits the rest.
      pattern = star + 1;
      text = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == 0;
}

// A regular expression of the table, compiled once; null when it cannot be read.
const std::regex* em_compiled(const std::string& source) {
  // The lock covers lookup and compilation together. Entries are never removed, so a returned
  // pointer stays valid while the program runs, even after the error table is loaded again.
  static std::mutex lock;
  static std::map<std::string, std::unique_ptr<std::regex>> compiled;
  std::lock_guard<std::mutex> hold(lock);
  auto found = compiled.find(source);
  if (found == compiled.end()) {
    std::unique_ptr<std::regex> expression;
    try {
      expression = std::make_unique<std::regex>(source, std::regex::ECMAScript);
    } catch (const std::exception&) {
      // a pattern the library cannot read accepts nothing
    }
    // A pattern that failed is stored as null, so it is not compiled again on the next request.
    found = compiled.emplace(source, std::move(expression)).first;
  }
  return found->second.get();
}

// The order of the tests decides how a table pattern is read: empty or starting with '-' accepts
// everything, then "regex:", then wildcards, then plain text. Plain text ignores case, whereas the
// regex and wildcard forms respect it.
bool em_pattern_accepts(const std::string& pattern, const std::regex* compiled, const char* text) {
  if (pattern.empty() || pattern[0] == '-') return true;
  if (pattern.compare(0, 6, "regex:") == 0) {
    try {
      // regex_match has to cover the whole message, so an expression meant to hit a part needs
      // ".*" around it. A pattern that did not compile is null and accepts nothing.
      return compiled && std::regex_match(text, *compiled);
    } catch (const std::exception&) {
      return false;  // too complex for the matcher's stack
    }
  }
  if (pattern.find_first_of("*?") != std::string::npos) return em_wildcard(pattern.c_str(), text);
  return em_equal_nocase(pattern, text);
}

// The word after `marker` (case-insensitive) in the words of a message.
std::string em_word_after(std::string_view text, const char* marker, std::string* following) {
  const size_t at = em_find_nocase(text, marker);
  if (at == std::string_view::npos) return {};
  size_t end = 0;
  const std::string_view rest = text.substr(at + std::strlen(marker));
  // With the marker " element ", the text "the element Cash is missing" gives "Cash" as the word
  // and "is" as the following one.
  const std::string_view word = em_first_word(rest, &end);
  if (following) *following = std::string(em_first_word(rest.substr(end), nullptr));
  return std::string(word);
}

// The error-definition table read once into plain rows when it is loaded,
// with what each notice asks of it: the first row holding a text in any
// column (XBRL codes), the rows of each EDGAR code without regard to case,
// and each row's message pattern compiled.
struct em_table_index {
  // Columns as translate_message reads them: 0 is the form list, 1 the EDGAR code, 2 the message
  // pattern, 3 the bits for the details to extract, and 4 to 6 the texts of the definition.
  std::vector<std::vector<std::string>> rows;
  std::unordered_map<std::string, int> first_row_of_text;
  std::unordered_map<std::string, std::vector<int>> rows_of_code;  // upper-case code; rows from the first data row
  // Kept in step with rows: entry r belongs to row r and is null when that row has no "regex:"
  // pattern. The expressions are owned by em_compiled, not by the index.
  std::vector<const std::regex*> patterns;                          // per row, for "regex:" patterns

  const std::string& cell(int row, int column) const {
    // Being static, the empty string can be returned by reference for any cell outside the table.
    static const std::string none;
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) return none;
    const std::vector<std::string>& r = rows[static_cast<size_t>(row)];
    return column >= 0 && static_cast<size_t>(column) < r.size() ? r[static_cast<size_t>(column)] : none;
  }
};
std::unique_ptr<em_table_index> em_index;

void em_build_index(const data_sheet* sheet, int first_data_row) {
  auto index = std::make_unique<em_table_index>();
  for (int row = 0; sheet && row < sheet->row_count; ++row) {
    std::vector<std::string> cells;
    for (int column = 0; column < sheet->column_count; ++column) cells.emplace_back(em_cell(sheet, row, column));
    // emplace does not replace an existing key, so the topmost row that holds a text wins. All
    // rows are entered here, headings included, unlike the code lookup below, which starts at the
    // first data row.
    for (const std::string& text : cells) index->first_row_of_text.emplace(text, row);
    if (row >= first_data_row && cells.size() > 1) index->rows_of_code[em_upper_text(cells[1])].push_back(row);
    const std::regex* pattern = nullptr;
    if (cells.size() > 2 && cells[2].compare(0, 6, "regex:") == 0) pattern = em_compiled(cells[2].substr(6));
    index->patterns.push_back(pattern);
    // The cells are moved away here, so whatever reads them has to come before this step.
    index->rows.push_back(std::move(cells));
  }
  // The finished index replaces the old one in a single step. If building throws, the previous
  // index remains in use.
  em_index = std::move(index);
}

// Whether `form` is one of the comma-separated items of `list`, case kept.
bool em_comma_listed(std::string_view list, std::string_view form) {
  // The search goes on one character after a hit that is not a whole item. For "10-K" in
  // "10-K/A,10-K" the hit at 0 is refused because '/' follows, and the one at 7 is accepted.
  for (size_t at = list.find(form); at != std::string_view::npos; at = list.find(form, at + 1)) {
    const size_t end = at + form.size();
    if ((at == 0 || list[at - 1] == ',') && (end == list.size() || list[end] == ',')) return true;
  }
  return false;
}

}  // namespace

// ---- Table and life ----

std::string edgar_message::default_table_path() { return support::program_folder() + "Help/emlist.xds"; }

int edgar_message::load_error_table(const char* path) {
  et = std::make_unique<data_sheet>();
  et_sx = 0;
  const int rc = path ? et->import_from_xml(path, 0) : ERROR_PARAMETER;
  if (rc < 0) {
    // The sheet is replaced by an empty one, so nothing half imported remains and et is not null.
    // Later constructors therefore do not try to load again, and the empty index finds no row for
    // any code.
    et = std::make_unique<data_sheet>();
    em_build_index(nullptr, 0);
    return rc;
  }
  // The heading is looked for from the second row on, and the first match in column 0 ends the
  // search.
  for (int row = 1; row < et->row_count; ++row) {
    if (em_equal_nocase(em_cell(et.get(), row, 0), "form type"sv)) {
      et_sx = row + 1;
      break;
    }
  }
  em_build_index(et.get(), et_sx);
  return 0;
}

edgar_message::edgar_message() {
  // The result is not checked because a notice can be read without the table. Its messages then
  // simply carry no definition.
  if (!et) load_error_table(default_table_path().c_str());
}

edgar_message::~edgar_message() = default;

int edgar_message::store_text(const std::string& text, int* position) {
  // Position 0 is never a stored text: the store opens with a filler.
  if (text_store.get_pool_size() == 0) {
    // The limit keeps twice the text size plus 256 within the range of int.
    if (!text_store.is_pool_allocated() && text.size() < static_cast<size_t>(INT_MAX / 4)) {
      if (const int rc = text_store.init_pool(static_cast<int>(text.size()) * 2 + 256, true); rc < 0) return rc;
    }
    // The filler takes position 0, so that 0 can mean "no text". normalize_string_pointers depends
    // on this when it tests for positions above 0.
    if (const int rc = text_store.put_string("--"); rc < 0) return rc;
  }
  int offset = 0;
  const int rc = text_store.put_string(text.c_str(), static_cast<int>(text.size()), &offset);
  if (rc < 0) return rc;
  *position = offset;
  return 0;
}

int edgar_message::normalize_string_pointers() {
  // Runs after all texts are stored, so no entry depends on the pool staying in place while it
  // grows. A missing definition becomes null, whereas a missing message becomes an empty string.
  for (em_error_s& e : messages) {
    e.definition = e.definition_position > 0 ? text_store.get_string_pointer(e.definition_position) : nullptr;
    e.message = e.message_position > 0 ? text_store.get_string_pointer(e.message_position) : "";
  }
  return 0;
}

int edgar_message::get_result_string(int code, char* buffer, int size) {
  if (!buffer || size <= 0) return ERROR_PARAMETER;
  // The texts of the result codes lie in sequence in the string table: code 0 reads 10011 and code
  // 2 reads 10013. A code without a text gives an empty buffer, and a long text is cut to size.
  const char* text = edgar_strings::get_string(10011 + code);
  std::snprintf(buffer, static_cast<size_t>(size), "%s", text ? text : "");
  return 0;
}

int edgar_message::dump_message() {
  support::log_print("Accession Number     : %s", accession_number);
  support::log_print("Company Name         : %s", company_name);
  support::log_print("Form Type            : %s", form_type);
  support::log_print("Result Code          : %d", result_code);
  support::log_print("Test Flag            : %d", test_flag);
  support::log_print("Confirming Copy Flag : %d", confirming_copy);
  support::log_print("Receipt Date         : %s", received_date);
  support::log_print("Accept Date          : %s", accepted_date);
  support::log_print("Number of Documents  : %d", number_of_documents);
  if (!messages.empty()) {
    support::log_print("Messages             :");
    for (size_t i = 0; i < messages.size(); ++i) {
      const em_error_s& e = messages[i];
      support::log_print("\t%3d  %08X  %-32s %s", static_cast<int>(i), e.flags, e.edgar_code,
                         e.message ? e.message : "");
    }
  }
  return 0;
}

// ---- Line classification ----

namespace {

// A search for one fixed needle, case-blind or exact, skipping by the
// needle's characters (Horspool): long lines are passed over a needle's
// length at a time instead of byte by byte.
class em_needle_finder {
 public:
  // The needle is held as a view and not copied, so its characters must outlive the finder. The
  // finders in this code are built from literals.
  em_needle_finder(std::string_view needle, bool case_blind) : needle_(needle), blind_(case_blind) {
    const size_t n = needle_.size();
    // A byte that is not in the needle allows a jump of the full needle length. The cap of 255
    // fits the one-byte table, and a shorter jump costs time but cannot miss a match.
    for (size_t c = 0; c < 256; ++c) skip_[c] = static_cast<uint8_t>(n < 255 ? n : 255);
    for (size_t i = 0; i + 1 < n; ++i) {
      const auto shift = static_cast<uint8_t>(n - 1 - i < 255 ? n - 1 - i : 255);
      const char c = needle_[i];
      skip_[static_cast<unsigned char>(c)] = shift;
      // The search looks up the raw byte of the text, so both cases of a letter need the same
      // shift.
      if (blind_) {
        skip_[static_cast<unsigned char>(em_upper(c))] = shift;
        skip_[static_cast<unsigned char>(em_lower_of(c))] = shift;
      }
    }
  }
  size_t find(std::string_view text) const {
    const size_t n = needle_.size();
    if (n == 0) return 0;
    if (text.size() < n) return std::string_view::npos;
    const char* const base = text.data();
    const char* const needle = needle_.data();
    const char last = blind_ ? em_upper(needle[n - 1]) : needle[n - 1];
    for (size_t at = 0; at + n <= text.size();) {
      const char c = base[at + n - 1];
      // The last byte of the window is compared first, and the same byte then decides how far the
      // window moves, whether or not it matched.
      if ((blind_ ? em_upper(c) : c) == last && matches_at(base + at)) return at;
      at += skip_[static_cast<unsigned char>(c)];
    }
    return std::string_view::npos;
  }

 private:
  static char em_lower_of(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
  // The needle but its last character at `at`.
  bool matches_at(const char* at) const {
    for (size_t i = 0; i + 1 < needle_.size(); ++i)
      if (blind_ ? em_upper(at[i]) != em_upper(needle_[i]) : at[i] != needle_[i]) return false;
    return true;
  }
  std::string_view needle_;
  bool blind_;
  uint8_t skip_[256];
};

// Whether "first second" (joined by one blank) equals key without regard to case.
inline bool em_joined_equal_nocase(std::string_view first, std::string_view second, std::string_view key) {
  // Compares the two words with the key in place, without building a joined string. The length
  // test comes first and keeps key[first.size()] within the key.
  return key.size() == first.size() + 1 + second.size() && key[first.size()] == ' ' &&
         em_equal_nocase(key.substr(0, first.size()), first) && em_equal_nocase(key.substr(first.size() + 1), second);
}

// The kind of a line already trimmed of blanks: a section that begins, a
// key of the header or of the error list, or 0. Only what a line can be is
// compared: a section title ends in ':', a key needs a colon, and the
// error list's headings are long.
int em_boundary_of(std::string_view line, size_t colon) {
  // The line must come trimmed, with colon as the position of its first ':' or npos. The empty
  // case is settled here because the code below reads the first and last characters.
  if (line.empty()) return 0;
  static const struct {
    std::string_view text;
    int type;
  } sections[] = {{"FILE NUMBER(S):", EM_SECTION_FILE_NUMBERS},
                  {"REGISTRANT(S):", EM_SECTION_REGISTRANTS},
                  {"REPORTING OWNER(S):", EM_SECTION_OWNERS},
                  {"ISSUER:", EM_SECTION_ISSUER},
                  {"FILED BY:", EM_SECTION_FILED_BY},
                  {"SUBJECT COMPANY(S):", EM_SECTION_SUBJECTS},
                  {"SERIES AND CLASSES (CONTRACTS) SUMMARY:", EM_SECTION_SERIES},
                  {"ITEM(S):", EM_SECTION_ITEMS}};
  // A section title must be the whole line. "ISSUER:" opens its section, while "ISSUER: x" does
  // not.
  if (line.back() == ':') {
    for (const auto& sec : sections)
      if (em_equal_nocase(line, sec.text)) return sec.type;
  }
  // The test of one letter spares most lines the longer comparison.
  if (em_upper(line[0]) == 'T' && em_begins_nocase(line, "THE PASSWORD FOR LOGIN CIK"sv)) return EM_SECTION_PASSWORD;
  // The banner is matched with its case, and may stand anywhere in the line.
  static const em_needle_finder notice_banner("----- NOTICE -----"sv, false);
  if (notice_banner.find(line) != std::string_view::npos) return EM_SECTION_NOTICE;

  // The key: the first word, or the first two when only the second holds
  // ':'. Either way it ends in ':', so a line without one has no key.
  if (colon != std::string_view::npos) {
    size_t first_end = 0;
    // In "FORM TYPE: 10-K" the first word has no colon and the second is "TYPE:", so the key is
    // "FORM TYPE:". In "COMPANY: X" the first word is the key by itself and second stays empty.
    const std::string_view first = em_first_word(line, &first_end);
    std::string_view second;
    if (first.find(':') == std::string_view::npos) {
      second = em_first_word(line.substr(first_end), nullptr);
      if (second.find(':') == std::string_view::npos) second = {};
    }
    static const struct {
      std::string_view key;
      int type;
    } keys[] = {{"COMPANY:", EM_KEY_COMPANY},   {"FORM TYPE:", EM_KEY_FORM_TYPE}, {"RECEIVED DATE:", EM_KEY_RECEIVED},
                {"FILING DATE:", EM_KEY_FILING}, {"TEST FILING:", EM_KEY_TEST},    {"REGISTRANT(S):", 7},
                {"ERR:", EM_KEY_ERR},           {"WRN:", EM_KEY_WRN},             {"MSG:", EM_KEY_MSG},
                {"LOC:", EM_KEY_LOC},           {"ACCESSION NUMBER:", EM_SECTION_ACCESSION | 6}};
    // The colon must end the word. "ERR:5" has no blank after the colon, so it is not taken for a
    // key.
    if (second.empty() ? first.back() == ':' : second.back() == ':') {
      for (const auto& k : keys) {
        if (second.empty() ? em_equal_nocase(first, k.key) : em_joined_equal_nocase(first, second, k.key))
          return k.type;
      }
    }
  }
  const std::string_view head = line.substr(0, 255);
  // The shorter of the two headings below has 32 characters, so a shorter line cannot hold either.
  // Both contain "CONTAIN", which lets one quick search rule out nearly all other text.
  if (head.size() < 32) return 0;
  static const em_needle_finder contain("CONTAIN"sv, true);
  if (contain.find(head) == std::string_view::npos) return 0;
  // Both headings open the same error section. Their low bits differ but are masked off when
  // parse_lines enters the section.
  if (em_find_nocase(head, "CONTAINED THE FOLLOWING WARNINGS:"sv) != std::string_view::npos) return EM_SECTION_ERRORS | 0xC;
  if (em_find_nocase(head, "COULD CONTAIN ADDITIONAL ERRORS."sv) != std::string_view::npos) return EM_SECTION_ERRORS | 0xD;
  return 0;
}

inline int em_boundary_of(std::string_view line) { return em_boundary_of(line, line.find(':')); }

inline int em_boundary(std::string_view raw) { return em_boundary_of(em_trim(raw)); }

}  // namespace

// A null line is treated as an empty one and gives 0.
int edgar_message::get_boundary_type(const char* raw) { return em_boundary(raw ? raw : ""); }

// ---- Parsing ----

// The state of one pass over a notice's lines.
struct edgar_message::parse_state {
  // Views into the text given to parse_lines, which must stay in place during the whole pass.
  std::vector<std::string_view> lines;
  // Index of the first line not yet read. error_line moves it forward as well when a message runs
  // over several lines.
  size_t next = 0;
  int section = 0;  // 0: the header part
  // Party sections.
  std::vector<em_party_s>* parties = nullptr;
  em_party_s party{};
  bool in_party_numbers = false;
  // Series.
  em_series_s record{};
  // The kind set by the last group heading, copied into each series that follows until the section
  // changes.
  uint32_t group_kind = 0;
  // Errors and warnings.
  em_error_s entry{};
};

namespace {

// A line split at its first ':' into name and value, both trimmed.
void em_split(std::string_view line, size_t colon, std::string_view* name, std::string_view* value) {
  // Only the first colon splits, so "RECEIVED DATE: 10:05" keeps "10:05" as its value. A line
  // without a colon becomes a name with an empty value.
  if (colon == std::string_view::npos) {
    *name = em_trim(line);
    *value = {};
  } else {
    *name = em_trim(line.substr(0, colon));
    *value = em_trim(line.substr(colon + 1));
  }
}

inline void em_split(std::string_view line, std::string_view* name, std::string_view* value) {
  em_split(line, line.find(':'), name, value);
}

}  // namespace

int edgar_message::load_message_from_string(const char* text) {
  if (!text) return ERROR_PARAMETER;
  const std::string_view whole(text);
  // The raw text is stored only when the pool is empty. load_message_from_file has filled it
  // already, and the text would otherwise be kept twice.
  if (received_text.get_pool_size() == 0) {
    // A block of the notice's own size: a page-rounded, zero-filled one
    // costs more than reading a notice does.
    if (!received_text.is_pool_allocated() && whole.size() < static_cast<size_t>(INT_MAX / 2)) {
      if (const int rc = received_text.init_pool(static_cast<int>(whole.size()) + 16, true); rc < 0) return rc;
    }
    if (const int rc = received_text.append_string(text, static_cast<int>(whole.size())); rc < 0) return rc;
  }
  try {
    int rc = parse_lines(whole);
    // On failure the message pointers are not set, since normalize_string_pointers has not run
    // yet.
    if (rc < 0) return rc;
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  normalize_string_pointers();
  // An accepted notice that carries an XBRL entry moves on to the next result code. This relies on
  // each accepted code being directly followed by its variant with XBRL errors, and the break
  // keeps the step to one however many entries there are.
  if (result_code == EM_RESULT_TEST_ACCEPTED || result_code == EM_RESULT_LIVE_ACCEPTED) {
    for (const em_error_s& e : messages) {
      if ((e.flags & EM_KIND_MASK) == EM_KIND_XBRL) {
        ++result_code;
        break;
      }
    }
  }
  // Success needs both a known outcome and an accession number. Otherwise ERROR_SYNTAX is
  // returned, though the fields read so far keep their values.
  return result_code != EM_RESULT_UNKNOWN && accession_number[0] ? 0 : ERROR_SYNTAX;
}

int edgar_message::load_message_from_file(const char* path) {
  const int before = received_text.get_pool_size();
  if (const int rc = received_text.append_from_file(path); rc < 0) return rc;
  // A file that added nothing to the pool is reported as an error instead of being parsed as an
  // empty notice.
  if (received_text.get_pool_size() <= before) return ERROR_CONDITION;
  // The lines become views into this copy and do not depend on the pool. The copy also supplies
  // the terminator that load_message_from_string needs.
  const std::string text(received_text.get_string_pointer(0), static_cast<size_t>(received_text.get_pool_size()));
  return load_message_from_string(text.c_str());
}

namespace {

// Splits a notice into its lines: each line ends at CR LF, LF or CR. A line
// longer than the limit, and a last line with no line end, end the list.
std::vector<std::string_view> em_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  lines.reserve(text.size() / 32 + 1);
  // The next CR and the next LF, each looked for again only once passed.
  const char* const base = text.data();
  const size_t size = text.size();
  // Returns size when the character does not occur again, so "none left" compares as later than
  // any real position.
  auto next_of = [&](char c, size_t from) -> size_t {
    const void* hit = from < size ? std::memchr(base + from, c, size - from) : nullptr;
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - base) : size;
  };
  size_t next_cr = next_of('\r', 0), next_lf = next_of('\n', 0);
  size_t at = 0;
  while (at < size) {
    // A position is renewed only after it has been passed. In a text without CR, next_cr stays at
    // size and the text is not scanned again for every line.
    if (next_cr < at) next_cr = next_of('\r', at);
    if (next_lf < at) next_lf = next_of('\n', at);
    const size_t end = next_cr < next_lf ? next_cr : next_lf;
    if (end == size) break;
    if (end - at > static_cast<size_t>(EM_LINE_LIMIT)) break;
    lines.push_back(text.substr(at, end - at));
    // CR LF counts as one line end. "A\r\nB\n" gives two lines, while "A\n\rB\n" gives three with
    // an empty one in the middle.
    at = end + ((text[end] == '\r' && end + 1 < size && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

}  // namespace

int edgar_message::parse_lines(std::string_view text) {
  parse_state s;
  s.lines = em_lines(text);
  int rc = 0;

  auto finish_party = [&]() {
    // A party without a CIK is dropped. The record is cleared in either case, so nothing carries
    // over into the next party.
    if (s.parties && s.party.cik[0]) s.parties->push_back(s.party);
    s.party = em_party_s{};
    s.in_party_numbers = false;
  };
  auto finish_series = [&]() {
    // A record without a series ID is not kept.
    if (s.record.series_id[0]) series.push_back(s.record);
    s.record = em_series_s{};
  };
  auto finish_entry = [&]() {
    // Flags are set when an ERR or WRN key opens an entry, so zero flags mean that there is
    // nothing to store.
    if (s.entry.flags) messages.push_back(s.entry);
    s.entry = em_error_s{};
  };
  // Ends the open section; the lists it was filling take their last record.
  auto leave_section = [&]() {
    if (s.section == EM_SECTION_REGISTRANTS || s.section == EM_SECTION_OWNERS || s.section == EM_SECTION_SUBJECTS)
      finish_party();
    if (s.section == EM_SECTION_SERIES) finish_series();
    if (s.section == EM_SECTION_ERRORS) finish_entry();
    // Reset only after the open records are flushed, because the tests above read the section and
    // finish_party needs the list pointer.
    s.section = 0;
    s.parties = nullptr;
  };
  auto enter_section = [&](int type) {
    // Must come first: it flushes the old section's record and then sets the section and the list
    // pointer back, which would undo the assignments below.
    leave_section();
    s.section = type & ~0xFFFF;
    if (s.section == EM_SECTION_REGISTRANTS) s.parties = &registrants;
    if (s.section == EM_SECTION_OWNERS) s.parties = &reporting_owners;
    if (s.section == EM_SECTION_SUBJECTS) s.parties = &subject_companies;
    s.group_kind = 0;
  };

  while (s.next < s.lines.size()) {
    const std::string_view line = s.lines[s.next++];
    const std::string_view trimmed = em_trim(line);
    // The colon is looked for once: the kind of the line and its name and value both need it.
    const size_t colon = trimmed.find(':');
    const int type = em_boundary_of(trimmed, colon);
    std::string_view name, value;
    em_split(trimmed, colon, &name, &value);

    const bool party_section =
        s.section == EM_SECTION_REGISTRANTS || s.section == EM_SECTION_OWNERS || s.section == EM_SECTION_SUBJECTS;
    // A party's own file-number list runs until a line that is not a numbered one.
    if (party_section && s.in_party_numbers) {
      // A numbered line such as "1. 001-12345" adds "001-12345" to the party's list. A line with a
      // value after a colon, or one that opens a section, ends the list and is then read normally.
      const std::string_view word = em_word_after_number(trimmed);
      if (!trimmed.empty() && value.empty() && !word.empty() && type < 0x10000) {
        em_append_list(s.party.file_numbers, sizeof s.party.file_numbers, word, ", ");
        continue;
      }
      s.in_party_numbers = false;
      if (trimmed.empty()) continue;
    }
    // Inside a party, "FILE NUMBER(S):" introduces that party's own list. Treating it as a section
    // title would close the party and send the numbers to the list of the whole notice.
    if (type >= 0x10000 && !(party_section && type == EM_SECTION_FILE_NUMBERS)) {
      enter_section(type);
      // The accession number stands on the line that opens its section. Lines after it are no
      // longer passed to header_line, so the header keys have to come earlier in the notice.
      if (type == (EM_SECTION_ACCESSION | 6)) em_set(accession_number, sizeof accession_number, value);
      continue;
    }

    switch (s.section) {
      case 0:
        // The header gets the untrimmed line, since header_line allows for a few characters before
        // the outcome phrase.
        header_line(line, type);
        break;
      case EM_SECTION_FILE_NUMBERS:
        if (trimmed.empty()) break;
        if (const std::string_view word = em_word_after_number(trimmed); !word.empty())
          em_append_list(file_numbers, sizeof file_numbers, word, " ");
        else
          leave_section();  // the line that ended the list is passed over
        break;
      case EM_SECTION_REGISTRANTS:
      case EM_SECTION_OWNERS:
      case EM_SECTION_SUBJECTS: {
        // A CIK line begins a new party, so the one being filled is stored first. The name, form
        // type and numbers that follow belong to the new party.
        if (em_find_nocase(name, "cik"sv) != std::string::npos) {
          finish_party();
          em_set(s.party.cik, sizeof s.party.cik, value);
        } else if (em_find_nocase(name, s.section == EM_SECTION_OWNERS ? "owner" : "company") != std::string::npos) {
          em_set(s.party.name, sizeof s.party.name, value);
        } else if (em_find_nocase(name, "form type"sv) != std::string::npos) {
          em_set(s.party.form_type, sizeof s.party.form_type, value);
        } else if (em_find_nocase(name, "file number(s)"sv) != std::string::npos) {
          s.in_party_numbers = true;
        }
        break;
      }
      case EM_SECTION_ISSUER:
      case EM_SECTION_FILED_BY: {
        // Both sections share this code, and the sizes used are those of the issuer fields. The
        // filed-by fields must therefore be at least as large.
        const bool issuer = s.section == EM_SECTION_ISSUER;
        if (em_find_nocase(name, "cik"sv) != std::string::npos)
          em_set(issuer ? issuer_cik : filed_by_cik, sizeof issuer_cik, value);
        else if (em_find_nocase(name, issuer ? "company" : "filer") != std::string::npos)
          em_set(issuer ? issuer_name : filed_by_name, sizeof issuer_name, value);
        break;
      }
      case EM_SECTION_SERIES:
        series_line(trimmed, name, value, &s);
        break;
      case EM_SECTION_ITEMS:
        if (trimmed.empty()) break;
        // The first line that is not an item closes the list and is itself passed over. Blank
        // lines between items do not close it.
        if (!item_line(trimmed, name, value)) leave_section();
        break;
      case EM_SECTION_ERRORS:
        if ((rc = error_line(type, value, &s)) < 0) return rc;
        break;
      default:
        break;  // the password notice, the notice banner: skipped
    }
  }
  // No line marks the end of the last section, so its open record is stored here.
  leave_section();
  return 0;
}

void edgar_message::header_line(std::string_view line, int type) {
  // The phrase begins within the first five characters.
  constexpr std::string_view outcome_phrase = "THE FOLLOWING SUBMISSION HAS BEEN";
  size_t phrase = 0;
  while (phrase < 5 && phrase < line.size() && !em_begins_nocase(line.substr(phrase), outcome_phrase)) ++phrase;
  if (phrase < 5 && phrase < line.size()) {
    // The phrase has 33 characters, and having matched it the line is long enough for this cut.
    // The word after it is compared with its case.
    const std::string_view word = em_first_word(line.substr(phrase + 33), nullptr);
    // Only remembered here. The result code needs the test flag as well and is set on the TEST
    // FILING line, which therefore has to come after this one.
    if (word == "ACCEPTED") outcome_ = 1;
    if (word == "SUSPENDED") outcome_ = 2;
  }
  // A second field further right on the line.
  // Each key ends in ':', so only the text before each colon is compared.
  static constexpr std::string_view second_keys[] = {"NUMBER OF DOCUMENTS:", "ACCEPTED DATE:", "CONFIRMING COPY:"};
  size_t first_at[3] = {std::string_view::npos, std::string_view::npos, std::string_view::npos};
  for (size_t colon = line.find(':'); colon != std::string_view::npos; colon = line.find(':', colon + 1)) {
    for (int k = 0; k < 3; ++k) {
      const size_t n = second_keys[k].size();
      // The length test comes first so that colon + 1 - n cannot wrap below zero. Only the first
      // place of each key is kept.
      if (first_at[k] == std::string_view::npos && colon + 1 >= n &&
          em_equal_nocase(line.substr(colon + 1 - n, n), second_keys[k]))
        first_at[k] = colon + 1 - n;
    }
  }
  std::string_view second_key, second_value;
  for (int k = 0; k < 3; ++k) {
    const size_t at = first_at[k];
    // A second field counts only when something other than blanks stands to its left. "FORM TYPE:
    // 10-K   NUMBER OF DOCUMENTS: 3" is cut into "FORM TYPE: 10-K" and the value "3".
    if (at != std::string_view::npos && !em_trim(line.substr(0, at)).empty()) {
      second_key = second_keys[k];
      second_value = em_trim(line.substr(at + second_keys[k].size()));
      line = line.substr(0, at);
      // Classified again, so that the type describes only the left part that remains.
      type = em_boundary(line);
      break;
    }
  }
  std::string_view name, value;
  em_split(line, &name, &value);
  switch (type) {
    case EM_KEY_COMPANY:
      em_set(company_name, sizeof company_name, value);
      break;
    case EM_KEY_FORM_TYPE:
      em_set(form_type, sizeof form_type, value);
      break;
    case EM_KEY_RECEIVED:
      em_set(received_date, sizeof received_date, value);
      break;
    case EM_KEY_FILING:
      em_set(filing_date, sizeof filing_date, value);
      break;
    case EM_KEY_TEST:
      // Any value that does not begin with Y or y, an empty one included, counts as a live filing.
      test_flag = !value.empty() && em_upper(value[0]) == 'Y' ? 1 : 0;
      if (outcome_ == 1) result_code = test_flag ? EM_RESULT_TEST_ACCEPTED : EM_RESULT_LIVE_ACCEPTED;
      if (outcome_ == 2) result_code = test_flag ? EM_RESULT_TEST_SUSPENDED : EM_RESULT_LIVE_SUSPENDED;
      break;
    default:
      break;
  }
  if (second_key == "NUMBER OF DOCUMENTS:") {
    // strtol needs a terminated string, which a view does not give, hence the copy. Text that is
    // not a number gives 0.
    number_of_documents = static_cast<int32_t>(std::strtol(std::string(second_value).c_str(), nullptr, 10));
  } else if (second_key == "ACCEPTED DATE:") {
    em_set(accepted_date, sizeof accepted_date, second_value);
  } else if (second_key == "CONFIRMING COPY:") {
    if (!second_value.empty() && em_upper(second_value[0]) == 'Y') confirming_copy = 1;
  }
}

void edgar_message::series_line(std::string_view trimmed, std::string_view name, std::string_view value,
                                 parse_state* s) {
  // Group headings are recognised by their opening words alone, so the rest of the heading may
  // vary. They set the kind for the series below and store nothing.
  if (em_begins_nocase(trimmed, "EXISTING SERIES AND CL"sv)) {
    s->group_kind = EM_GROUP_EXISTING;
    return;
  }
  if (em_begins_nocase(trimmed, "NEW SERIES AND ASSOCI"sv)) {
    s->group_kind = EM_GROUP_NEW;
    return;
  }
  if (em_begins_nocase(trimmed, "MERGER SERIES AND CLASSES "sv)) {
    s->group_kind = EM_GROUP_MERGED;
    return;
  }
  if (value.empty()) return;
  // Removes a list number from the label, so "1. SERIES ID" is read as "SERIES ID".
  if (const size_t n = em_list_number(name); n > 0) name = em_trim(name.substr(n));
  em_series_s& r = s->record;
  if (em_equal_nocase(name, "SERIES ID"sv)) {
    // A new series ID closes the record before it, which is the last class of the previous series.
    if (r.series_id[0]) series.push_back(r);
    r = em_series_s{};
    r.flags = s->group_kind | EM_SERIES_OPENS;
    em_set(r.series_id, sizeof r.series_id, value == "[NEW SERIES ID]" ? std::string_view("[NEW ID]") : value);
  } else if (em_equal_nocase(name, "SERIES NAME"sv)) {
    em_set(r.series_name, sizeof r.series_name, value);
  } else if (em_equal_nocase(name, "CLASS (CONTRACT) ID"sv)) {
    // Each class gets its own record. A second class ID stores the first one and goes on with the
    // same series ID and name, so a series with two classes gives two records, and only the first
    // has EM_SERIES_OPENS.
    if (r.class_id[0]) {
      series.push_back(r);
      r.flags &= ~EM_SERIES_OPENS;
      // Cleared so that a class without a name or ticker does not take over those of the class
      // before it.
      r.class_name[0] = 0;
      r.ticker[0] = 0;
    }
    em_set(r.class_id, sizeof r.class_id, value == "[NEW CLASS (CONTRACT) ID]" ? std::string_view("[NEW ID]") : value);
  } else if (em_equal_nocase(name, "CLASS (CONTRACT) NAME"sv)) {
    em_set(r.class_name, sizeof r.class_name, value);
  } else if (em_equal_nocase(name, "TICKER SYMBOL"sv)) {
    em_set(r.ticker, sizeof r.ticker, value);
  }
}

namespace {

// The 8-K items of the string table ("2.02 Results of ..."), split once
// into code and description; the table is fixed in the program.
const std::vector<std::pair<std::string_view, std::string_view>>& em_form_8k_items() {
  static const std::vector<std::pair<std::string_view, std::string_view>> items = [] {
    std::vector<std::pair<std::string_view, std::string_view>> out;
    // Reads at most 50 entries and stops at the first missing ID, so the items must be numbered
    // without a gap. The views point into the string table's own text.
    for (int id = 6650; id < 6700; ++id) {
      const char* entry = edgar_strings::get_string(id);
      if (!entry) break;
      const std::string_view text = entry;
      const size_t blank = text.find(' ');
      out.emplace_back(text.substr(0, blank),
                       blank == std::string_view::npos ? std::string_view() : em_trim(text.substr(blank)));
    }
    return out;
  }();
  return items;
}

}  // namespace

bool edgar_message::item_line(std::string_view trimmed, std::string_view name, std::string_view value) {
  em_item_s item{};
  if (trimmed.find(':') != std::string_view::npos) {
    // A line with a colon is an item only under this label. Any other one returns false, which
    // makes parse_lines close the section.
    if (!em_begins_nocase(name, "ITEM SUBMISSION"sv)) return false;
    em_set(item.code, sizeof item.code, name);
    em_set(item.description, sizeof item.description, value);
  } else {
    const std::string_view code = em_word_after_number(trimmed);
    if (code.empty()) return false;
    em_set(item.code, sizeof item.code, code);
    // The code must match exactly. An unknown code is still stored, with an empty description.
    for (const auto& [known, description] : em_form_8k_items()) {
      if (known == code) {
        em_set(item.description, sizeof item.description, description);
        break;
      }
    }
  }
  items.push_back(item);
  return true;
}

int edgar_message::error_line(int type, std::string_view value, parse_state* s) {
  em_error_s& e = s->entry;
  if (type == EM_KEY_ERR || type == EM_KEY_WRN) {
    // The previous entry is still open when it had no LOC line, so it is stored before the new one
    // begins.
    if (e.flags) messages.push_back(e);
    e = em_error_s{};
    e.flags = type == EM_KEY_ERR ? EM_ERROR : EM_WARNING;
    em_set(e.edgar_code, sizeof e.edgar_code, value);
    // Blanks become underscores and letters upper case, so "XBRL error" turns into the
    // "XBRL_ERROR" that translate_message looks for.
    for (char* c = e.edgar_code; *c; ++c) *c = em_space(*c) ? '_' : em_upper(*c);
  } else if (type == EM_KEY_MSG) {
    std::string joined;
    auto add_words = [&](std::string_view part) {
      size_t at = 0;
      // The limit is tested between words, so the last word may run past it. The resize further
      // down cuts the message to the exact length.
      while (at < part.size() && joined.size() < static_cast<size_t>(EM_MESSAGE_LIMIT)) {
        while (at < part.size() && em_space(part[at])) ++at;
        size_t end = at;
        while (end < part.size() && !em_space(part[end])) ++end;
        if (end > at) {
          if (!joined.empty()) joined += ' ';
          joined.append(part.data() + at, end - at);
        }
        at = end;
      }
    };
    // The words of all continuation lines are joined by single blanks. Reading stops before the
    // next section or key line, which is left for parse_lines, while blank lines are consumed.
    add_words(value);
    while (s->next < s->lines.size() && em_boundary(s->lines[s->next]) == 0) add_words(s->lines[s->next++]);
    if (joined.size() > static_cast<size_t>(EM_MESSAGE_LIMIT)) joined.resize(EM_MESSAGE_LIMIT);
    // Needs the code from the ERR or WRN line and the form type from the header, both read
    // earlier. Its result is not checked, as a message without a matching table row is kept all
    // the same.
    translate_message(joined.c_str(), &e);
    if (const int rc = store_text(joined, &e.message_position); rc < 0) return rc;
  } else if (type == EM_KEY_LOC) {
    std::string_view name, number;
    // The value has a name and number of its own: "LOC: LINE NUMBER: 12" arrives here as "LINE
    // NUMBER: 12" and gives 12.
    em_split(value, &name, &number);
    if (em_equal_nocase(name, "LINE NUMBER"sv))
      e.line_number = static_cast<int32_t>(std::strtol(std::string(number).c_str(), nullptr, 10));
    // A LOC line completes the entry. The cleared record has no flags, so it is not stored a
    // second time when the section ends.
    if (e.flags) messages.push_back(e);
    e = em_error_s{};
  }
  return 0;
}

// ---- Annotation ----

int edgar_message::translate_message(const char* text, em_error_s* entry) {
  const em_table_index* table = em_index.get();
  const std::string_view message = text ? text : "";
  int row = -1;
  if (std::strstr(entry->edgar_code, "XBRL_ERROR")) {
    // Set before any lookup, so load_message_from_string can recognise the entry even when no
    // table row is found. EM_ERROR is set whether an ERR or a WRN key opened it.
    entry->flags = (entry->flags & 0x0FFFFFF0u) | EM_ERROR | EM_KIND_XBRL;
    size_t first_end = 0;
    em_first_word(message, &first_end);
    const std::string_view second = em_first_word(message.substr(first_end), nullptr);
    // The code is expected in brackets as the second word: "Error [ABC] text" gives "ABC". Without
    // it the entry keeps its flags but gets no details.
    if (second.empty() || second[0] != '[') return ERROR_SOFT;
    std::string code(second.substr(1));
    if (!code.empty() && code.back() == ']') code.pop_back();
    em_set(entry->xbrl_code, sizeof entry->xbrl_code, code);
    if (table) {
      const auto found = table->first_row_of_text.find(code);
      if (found != table->first_row_of_text.end()) row = found->second;
    }
    if (row < 0) return ERROR_EOD;
    const std::string& forms = table->cell(row, 0);
    const bool form_ok = forms.empty() || em_comma_listed(forms, form_type);
    // Decides only about the definition text. The details below are extracted even when the form
    // is not listed for this row.
    const bool with_definition = !table->cell(row, 6).empty() && form_ok;
    // The column is read as a set of bits: 1 for the element, 2 for the label, 4 for a file name
    // and 8 for a line number. A value of 5 asks for element and file name, and an empty cell for
    // nothing.
    const long fields = std::strtol(table->cell(row, 3).c_str(), nullptr, 10);
    std::string following;
    if (fields & 1) {
      std::string name = em_word_after(message, " element ", &following);
      // A name broken by a blank is put together again: "us-gaap:" followed by "Cash" gives
      // "us-gaap:Cash". The word "is" marks the end of the name.
      if (!following.empty() && following != "is") name += following;
      em_set(entry->element, sizeof entry->element, name);
    }
    if (fields & 2) {
      std::string name = em_word_after(message, " label ", &following);
      if (!following.empty() && following != "is") name += following;
      // Written to the same field as the element, so the label takes precedence when both bits are
      // set.
      em_set(entry->element, sizeof entry->element, name);
    }
    if (fields & 4) {
      for (const char* extension : {".xml", ".xsd"}) {
        const size_t at = message.find(extension);
        if (at == std::string_view::npos) continue;
        // Widens the hit on the extension to the blanks on both sides to get the whole file name,
        // from which one quote at each end is then removed.
        size_t begin = at, end = at;
        while (begin > 0 && !em_space(message[begin - 1])) --begin;
        while (end < message.size() && !em_space(message[end])) ++end;
        std::string_view file = message.substr(begin, end - begin);
        if (!file.empty() && file.front() == '"') file.remove_prefix(1);
        if (!file.empty() && file.back() == '"') file.remove_suffix(1);
        em_set(entry->file_name, sizeof entry->file_name, file);
        break;
      }
    }
    if (fields & 8) {
      std::string number = em_word_after(message, " line ", nullptr);
      if (!number.empty() && number.back() == '.') number.pop_back();
      entry->line_number = static_cast<int32_t>(std::strtol(number.c_str(), nullptr, 10));
    }
    if (!with_definition) return 0;
  } else {
    const std::vector<int>* rows = nullptr;
    if (table) {
      const auto found = table->rows_of_code.find(em_upper_text(entry->edgar_code));
      if (found != table->rows_of_code.end()) rows = &found->second;
    }
    // Rows are tried in table order and the first that fits both form and message wins, so
    // specific rows must stand above general ones. An empty form list fits every form.
    for (size_t i = 0; rows && i < rows->size() && row < 0; ++i) {
      const int r = (*rows)[i];
      const std::string& forms = table->cell(r, 0);
      if (!forms.empty() && !em_form_listed_nocase(forms, form_type)) continue;
      if (!em_pattern_accepts(table->cell(r, 2), table->patterns[static_cast<size_t>(r)], text ? text : "")) continue;
      row = r;
    }
    if (row < 0) return ERROR_EOD;
  }
  static const struct {
    const char* label;
    int column;
  } parts[] = {{"EFM Definition: ", 4}, {"EFM Solution: ", 5}, {"Penmarq Resolution: ", 6}};
  std::string definition;
  for (const auto& p : parts) {
    const std::string& cell = table->cell(row, p.column);
    // Empty parts are left out together with their label, and the separator is placed only between
    // parts that exist.
    if (cell.empty()) continue;
    if (!definition.empty()) definition += "\r\r";
    definition += p.label;
    definition += cell;
  }
  // The position is left unset, so an entry without any text gets a null definition instead of an
  // empty one.
  if (definition.empty()) return 0;
  return store_text(definition, &entry->definition_position);
}
