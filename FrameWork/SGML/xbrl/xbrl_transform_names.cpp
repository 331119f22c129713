// The word and name rules of the Inline XBRL transformations: durations and
// numbers in English words, quarter ends, ballot boxes, exchange, state,
// country and filer-category names to their codes, and the conformance of
// values to the SEC's data types.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_name_tables.h"
#include "FrameWork/SGML/xbrl/xbrl_transform_detail.h"
#include "FrameWork/SGML/xbrl/xbrl_text.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/date_duration.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring.h"
#include "FrameWork/Support/strings/xstring_regex.h"

using namespace xm_xfrm;

// Turns English words, dates, ballot box characters and names into the fixed values of the
// transformations. The rules share one shape: the text is copied into a work buffer, blanks and
// dashes are normalised, a pattern or table judges the copy, and then either result is written or
// message gets a text quoting the original input, with a negative code returned. Names go through
// table_row, whose indexes are built on first use and shared under a lock, while exchanges go
// through a set of patterns. transform_on_data_type sits on top, choosing a rule by the local part
// of a type name and often passing an unrecognised value through as it is.
int xbrl_model::load_ixbrl_xfrm_sec_durwordsen(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  // From here on message is written without a null test, so it has to be the sink's pointer and
  // not the caller's.
  message_sink sink(message);
  message = sink;
  if (text == nullptr) text = "";
  char spaced[WORK_SIZE], work[WORK_SIZE];
  nbsp_to_spaces(text, spaced, sizeof spaced);
  trim_trailing_white(spaced);
  load_ixbrl_xfrm_clean_dashes(spaced, work, sizeof work);
  // The answer has three meanings: negative means the pattern could not be applied and ends the
  // rule, 0 means no match, and above 0 means a match.
  const int matched = file_pattern_matches(DUR_WORDS_EN, work);
  if (matched < 0) return pattern_error(message, text);
  char duration[128];
  // The empty test stands beside the pattern because a pattern that the file did not give matches
  // everything, even an empty text. The conversion runs last, on words that passed both tests.
  if (!matched || xString::is_empty(work) || date::words_to_iso_duration(work, duration) < 0) {
    if (xString::is_empty(text))
      set_message(message, "Syntax error in duration, value required");
    else
      set_quoted(message, "Syntax in duration: ", text);
    return ERROR_MISFIT;
  }
  // This is the first write to result, so a failed call leaves the caller's buffer as it was.
  std::snprintf(result, WORK_SIZE, "%s", duration);
  return 0;
}

int xbrl_model::load_ixbrl_xfrm_sec_numwordsen(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  if (text == nullptr) text = "";
  // The wrap test looks at the raw text, before the cleaning below changes it. Its outcome is held
  // in bad so that this and the later failures end in one shared message.
  bool bad = load_ixbrl_xfrm_test_nbsp_wrap(text) != 0;
  char work[WORK_SIZE];
  load_ixbrl_xfrm_clean_dashes(text, work, sizeof work);
  trim_trailing_white(work);
  const int matched = file_pattern_matches(NUM_WORDS_EN, work);
  if (matched < 0) return pattern_error(message, text);
  bad = bad || !matched;
  if (!bad) {
    // A phrase for "none" is answered before the words are read as a number, because it gives "0"
    // without being a cardinal.
    const int none = file_pattern_matches(NUM_WORDS_NO, work);
    if (none < 0) return pattern_error(message, text);
    // Only a pattern that the file gave says "zero"; an absent one matches
    // everything and is no answer here.
    if (none == 1 && file_pattern_present(NUM_WORDS_NO)) {
      std::strcpy(result, "0");
      return 0;
    }
  }
  unsigned long long value = 0;
  if (!bad) {
    // Commas become blanks first, so that an "and" next to a comma still has a blank on both
    // sides. "One thousand, two hundred and five" becomes "One thousand two hundred five" and
    // gives 1205.
    blank_characters(work, ",");
    // "and" in any case: the words are read without regard to case too.
    for (const char* joiner : {" and ", " And ", " AND "}) replace_all(work, joiner, " ");
    single_spaces(work);
    trim_leading_white(work);
    trim_trailing_white(work);
    // A text such as "," is blank after the steps above, so emptiness is tested again before the
    // number is read.
    bad = work[0] == 0 || xString::cardinal_string_to_int(work, &value) < 0;
  }
  if (bad) {
    if (xString::is_empty(text))
      set_message(message, "Syntax error in Cardal Number/Name, value required");
    else
      set_quoted(message, "Invalid Cardnal Number/Name: ", text);
    return ERROR_MISFIT;
  }
  *std::to_chars(result, result + WORK_SIZE - 1, value).ptr = 0;
  return 0;
}

// Collects one year and one quarter from the words in whichever order they come, then picks the
// last day of that quarter. "Third Quarter 2023" gives quarter 3 and year 2023, so the result is
// "2023-09-30". The pattern decides which other words may stand around them.
int xbrl_model::load_ixbrl_xfrm_sec_datequarterend(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  if (text == nullptr) text = "";
  // Failures are gathered in this flag while the words are still scanned, and are reported once
  // after the loop.
  bool invalid = load_ixbrl_xfrm_test_nbsp_wrap(text) != 0;
  char work[WORK_SIZE];
  nbsp_to_spaces(text, work, sizeof work);
  trim_trailing_white(work);
  const int matched = file_pattern_matches(DATE_QUARTER_END, work);
  if (matched < 0) return pattern_error(message, text);
  invalid = invalid || !matched;
  // Apostrophe entities are replaced whole, before single punctuation marks are blanked. Otherwise
  // "quarter&#8217;2023" would stay one word and its year would not be seen.
  for (const char* mark : {"&#8217;", "&#x2019;", "&apos;"}) replace_all(work, mark, " ");
  blank_characters(work, ",.'/");
  // The position in a list is the quarter, counted from 0. A list must therefore hold four names
  // in calendar order, since a fifth would index past the table of quarter ends below.
  static const char* const quarter_lists[] = {"first second third fourth", "1 2 3 4", "1st 2nd 3rd 4th",
                                              "1q 2q 3q 4q", "q1 q2 q3 q4"};
  int year = 0, quarter = 0;
  for (const std::string& word : words_of(work)) {
    // Exactly four digits are required, which also means that std::stoi has a small number to read
    // and cannot throw. A two-digit year is passed over here and ends as a missing year.
    if (word.size() == 4 && word.find_first_not_of("0123456789") == std::string::npos) {
      const int value = std::stoi(word);
      // A second year is an error even when it repeats the first. Zero can stand for "no year yet"
      // because accepted years start at 1900.
      if (year != 0 || value < 1900 || value > 2199) invalid = true;
      year = value;
      continue;
    }
    int found = 0;
    if (xm_text::equal_nc(word.c_str(), "last")) found = 4;
    for (const char* list : quarter_lists) {
      if (found) break;
      const word_list names = words_of(list);
      for (size_t i = 0; i < names.size() && !found; ++i)
        if (xm_text::equal_nc(word.c_str(), names[i].c_str())) found = static_cast<int>(i) + 1;
    }
    // Words that name no quarter, such as "quarter" or "ended", are skipped, as the pattern has
    // already judged the text as a whole.
    if (!found) continue;
    // A quarter named twice is refused even if both names agree, as in "first quarter Q1 2023".
    if (quarter != 0) invalid = true;
    quarter = found;
  }
  // This test must come before the look-up in ends, because an unset quarter would give the index
  // -1.
  if (invalid || quarter == 0 || year == 0) {
    if (xString::is_empty(text))
      set_message(message, "Value required for Quarter End");
    else
      set_quoted(message, "Invalid Quarter End Text: ", text);
    return ERROR_MISFIT;
  }
  static const char* const ends[] = {"%04d-03-31", "%04d-06-30", "%04d-09-30", "%04d-12-31"};
  std::snprintf(result, 48, ends[quarter - 1], year);
  return 0;
}

namespace {

// The text of a ballot box without its tags and the white space around it.
std::string ballot_text(const char* text) {
  char work[4096];
  std::string out;
  bool in_tag = false;
  for (const char* p = text; *p && out.size() + 1 < sizeof work; ++p) {
    // The flag is set before the copy and cleared after it, so both brackets go with the tag:
    // "<span>&#9746;</span>" leaves "&#9746;". A "<" that is never closed drops the rest of the
    // text.
    if (*p == '<') in_tag = true;
    if (!in_tag) out.push_back(*p);
    if (*p == '>') in_tag = false;
  }
  copy_cut(out.c_str(), work, sizeof work);
  trim_trailing_white(work);
  trim_leading_white(work);
  return work;
}

// The comparison is exact, so the text must be one box and nothing else once tags and outer white
// space are gone. Each box is known as a decimal entity, a hexadecimal entity and UTF-8 bytes. A
// ticked and a crossed box both count as checked. Both result and message must be non-null here.
int ballot_box(const char* text, char* result, char* message, const char* yes, const char* no) {
  const std::string box = ballot_text(text ? text : "");
  static const char* const unchecked[] = {"&#9744;", "&#x2610;", "\xE2\x98\x90"};
  static const char* const checked[] = {"&#9745;", "&#x2611;", "\xE2\x98\x91", "&#9746;", "&#x2612;", "\xE2\x98\x92"};
  for (const char* c : unchecked)
    if (box == c) return std::strcpy(result, no), 0;
  for (const char* c : checked)
    if (box == c) return std::strcpy(result, yes), 0;
  std::snprintf(message, MESSAGE_LIMIT, "Invalid character(s): %s", box.empty() ? "-enpty-" : quoted(box.c_str()).c_str());
  return ERROR_SYNTAX;
}

// The prepared copy of a name: 256 bytes, no-break spaces as blanks, no
// white space at either end.
void prepare_name(const char* text, char* work) {
  // The buffer passed as work must hold WORK_SIZE bytes. No-break spaces become blanks first so
  // that the trims remove them at the ends too.
  nbsp_to_spaces(text ? text : "", work, WORK_SIZE);
  trim_trailing_white(work);
  trim_leading_white(work);
}

// Shared by the state rule and the country rules. An empty input gets its own wording, since there
// would be nothing to quote.
int name_failure(char* message, const char* input) {
  if (xString::is_empty(input))
    set_message(message, "State/Province name required");
  else
    set_quoted(message, "Invalid State/Province name: ", input);
  return ERROR_MISFIT;
}

// The row of a name in a table, without regard to ASCII case, the first
// of equal names, as the table scan finds it: through an index of the
// table's names made on the table's first look-up.
int table_row(const xm_names::name_table_s& table, const char* name) {
  using index = std::unordered_map<std::string, int>;
  // Folds A to Z by hand, which keeps the result independent of the locale and leaves the bytes of
  // UTF-8 letters unchanged. Table names and looked-up names must both pass through it, or equal
  // names would miss each other.
  auto lowered = [](const char* text) {
    std::string out(text);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  };
  // The lock covers the map of indexes, which grows when a new table is first used. The key is the
  // table's address, so a table has to stay in place for as long as the program looks names up.
  static std::mutex lock;
  static std::unordered_map<const xm_names::name_table_s*, index> indexes;
  const index* rows;
  {
    std::lock_guard<std::mutex> hold(lock);
    auto found = indexes.find(&table);
    if (found == indexes.end()) {
      index made;
      // emplace leaves an existing key alone, which is what lets the earlier row win: if rows 3
      // and 9 had the same name, the index would hold 3.
      for (int i = 0; i < table.count; ++i) made.emplace(lowered(table.name(i)), i);
      found = indexes.emplace(&table, std::move(made)).first;
    }
    // The pointer outlives the lock because an unordered_map does not move its elements when
    // others are added, even when it rehashes.
    rows = &found->second;  // never changed once made
  }
  const auto row = rows->find(lowered(name));
  return row == rows->end() ? ERROR_EOD : row->second;
}

// On a miss result is not touched, so a caller can try several tables in turn with the same
// buffer. A code is cut to fit 32 bytes.
int table_code(const xm_names::name_table_s& table, const char* name, char* result) {
  const int row = table_row(table, name);
  if (row < 0) return row;
  copy_cut(table.code(row), result, 32);
  return 0;
}

// The exchange table's row of the first pattern that matches, or -1.
int exchange_row(const char* name) {
  // The set is built once, on the first call. Pattern i comes from table row i, so the index of
  // the match is also the row of the exchange code, and the order of the rows decides between
  // patterns that both match.
  static const xString::trusted_regex_set* const rows = [] {
    const char* patterns[xm_names::EXCHANGE_ROWS];
    for (int i = 0; i < xm_names::EXCHANGE_ROWS; ++i) patterns[i] = xm_names::exchanges.name(i);
    return xString::regex_trusted_set(patterns, xm_names::EXCHANGE_ROWS, 1);
  }();
  return xString::regex_match_first(rows, name);
}

}  // namespace

int xbrl_model::load_ixbrl_xfrm_sec_boolballotbox(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  return ballot_box(text, result, message, "true", "false");
}

int xbrl_model::load_ixbrl_xfrm_sec_yesnoballotbox(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  return ballot_box(text, result, message, "Yes", "No");
}

int xbrl_model::load_ixbrl_xfrm_sec_exchnameen(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  char work[WORK_SIZE];
  prepare_name(text, work);
  const int row = exchange_row(work);
  // No pattern from the file is consulted for exchanges; the table's own patterns are the whole
  // test, so a miss here is the final answer.
  if (row < 0) {
    set_quoted(message, "Invalid exchanged name name: ", text ? text : "");
    return ERROR_MISFIT;
  }
  copy_cut(xm_names::exchanges.code(row), result, 32);
  return 0;
}

int xbrl_model::load_ixbrl_xfrm_sec_stateprovnameen(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  char work[WORK_SIZE], decoded[WORK_SIZE];
  prepare_name(text, work);
  // If the entities cannot be decoded, the undecoded copy goes on to the pattern and the table, so
  // a decoding failure is not an error by itself.
  if (character_entities::entities_to_string(work, decoded, sizeof decoded) < 0) copy_cut(work, decoded, WORK_SIZE);
  const int matched = file_pattern_matches(STATE_PROV_NAME, decoded);
  if (matched < 0) return pattern_error(message, text ? text : "");
  // The pattern and the table must both accept the name. The table is searched second and writes
  // result only when it has the name.
  if (!matched || table_code(xm_names::states_and_provinces, decoded, result) < 0)
    return name_failure(message, text ? text : "");
  return 0;
}

namespace {

// The common body of the two country rules, which differ in their pattern and table. It expects
// result and message to be non-null already.
int country_rule(const char* text, char* result, char* message, file_pattern pattern, const xm_names::name_table_s& table) {
  char work[WORK_SIZE];
  prepare_name(text, work);
  // Both entity spellings of the curly apostrophe become a plain one before the pattern and the
  // table see the name, as in "d&#8217;Ivoire" to "d'Ivoire".
  replace_all(work, "&#8217;", "'");
  replace_all(work, "&#x2019;", "'");
  const int matched = file_pattern_matches(pattern, work);
  if (matched < 0) return pattern_error(message, text ? text : "");
  if (!matched || table_code(table, work, result) < 0) return name_failure(message, text ? text : "");
  return 0;
}

}  // namespace

int xbrl_model::load_ixbrl_xfrm_sec_countrynameen(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  return country_rule(text, result, message, COUNTRY_NAME, xm_names::countries);
}

int xbrl_model::load_ixbrl_xfrm_sec_edgarprovcountryen(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  return country_rule(text, result, message, EDGAR_PROV_COUNTRY_NAME, xm_names::edgar_states_and_countries);
}

int xbrl_model::load_ixbrl_xfrm_sec_entityfilercategoryen(const char* text, char* result, char* message) {
  if (result == nullptr) return ERROR_PARAMETER;
  message_sink sink(message);
  message = sink;
  char work[WORK_SIZE];
  nbsp_to_spaces(text ? text : "", work, sizeof work);
  // Carriage returns become blanks before the runs of blanks are reduced, so a name broken over
  // two lines does not keep one in its middle.
  blank_characters(work, "\r");
  trim_trailing_white(work);
  trim_leading_white(work);
  single_spaces(work);
  // The digits of a dash entity are word characters, which the "[^\w]+" after "Non" cannot cross.
  // "Non&#8209;accelerated Filer" therefore has to become "Non-accelerated Filer" first.
  for (const char* dash : {"&#8209;", "&#x2011;", "&#8211;", "&#x2013;"}) replace_all(work, dash, "-");
  static const xString::trusted_regex* const pattern = xString::regex_trusted("(([Ll]arge\\s+[Aa]ccelerated\\s+[Ff]iler)|([Aa]ccelerated\\s+[Ff]iler)|([Nn]on[^\\w]+[Aa]ccelerated\\s+[Ff]iler))", 1);
  const int matched = matches(pattern, work);
  if (matched < 0) return pattern_error(message, text ? text : "");
  if (!matched || table_code(xm_names::filer_categories, work, result) < 0) {
    if (xString::is_empty(text ? text : ""))
      set_message(message, "State/Province name required");
    else
      set_quoted(message, "Invalid Filer Category name: ", text);
    return ERROR_MISFIT;
  }
  return 0;
}

// ---- Conformance to the SEC's data types ----

namespace {

// Types whose values are copied without a check. The local name must match exactly, case included;
// a type that is neither here nor handled by a branch of transform_on_data_type is answered with
// ERROR_EOD.
constexpr const char* unchanged_types[] = {
    "accountingStandardItemType", "conformedNameItemType", "currencyItemType", "dateOrAsapItemType",
    "employerIdItemType", "fileNumberItemType", "fiscalPeriodItemType", "formTypeItemType",
    "internationalNameItemType", "invCompanyType", "legalEntityIdentifierItemType", "nineDigitItemType",
    "nonemptySequenceNumberItemType", "otherReportingStandardItemNumberItemType",
    "securityReportingObligationItemType", "securityTitleItemType", "sequenceNumberItemType", "sicNumberItemType",
    "submissionTypeItemType", "tradingSymbolItemType", "trueItemType", "yesNoItemType"};

}  // namespace

// Converts a value by its data type. result must have room for NUMBER_WORK_SIZE bytes, the bound
// used when a value is copied through. rule may be null; it is set to 0 and gets another number
// only when a country or state name was recognised.
int xbrl_model::transform_on_data_type(const char* data_type, const char* value, char* result, char* message,
                                       int* rule) {
  if (result == nullptr) return ERROR_PARAMETER;
  char lost[MESSAGE_LIMIT];
  if (message == nullptr) message = lost;
  char prefix[128], local[256];
  // The prefix is split off and then ignored, so the same local name under two prefixes is treated
  // alike.
  const int split = xString::sgml_get_qname_parts(data_type ? data_type : "", prefix, sizeof prefix, local, sizeof local);
  if (split < 0) return split;
  if (value == nullptr) value = "";
  result[0] = 0;
  message[0] = 0;
  if (rule) *rule = 0;
  const std::string type = local;
  if (type == "centralIndexKeyItemType") {
    const size_t length = std::strlen(value);
    // One to ten digits are required, so std::stoull below can neither throw nor overflow. "12345"
    // is padded to "0000012345".
    if (length == 0 || length > 10 || std::strspn(value, "0123456789") != length) {
      std::snprintf(message, MESSAGE_LIMIT, "Syntax error in CIK value: '%s'", quoted(value).c_str());
      return ERROR_SYNTAX;
    }
    std::snprintf(result, 48, "%010llu", std::stoull(value));
    return 0;
  }
  if (type == "countryCodeItemType" || type == "stateOrProvinceItemType") {
    const bool country = type == "countryCodeItemType";
    std::string input = value;
    // Only states are decoded here. The country rule replaces the apostrophe entities itself, and
    // a failed decoding keeps the value as given.
    if (!country) {
      char decoded[512];
      if (unicode::entities_to_utf_8(value, decoded, sizeof decoded) >= 0) input = decoded;
    }
    const int answer = country ? load_ixbrl_xfrm_sec_countrynameen(input.c_str(), result, message)
                               : load_ixbrl_xfrm_sec_stateprovnameen(input.c_str(), result, message);
    if (answer >= 0) {
      if (rule) *rule = country ? 168 : 167;
      return 0;
    }
    // A value that is no known name, perhaps because it is a code already, is copied and counts as
    // success, with rule left at 0.
    copy_cut(value, result, NUMBER_WORK_SIZE);
    return 0;
  }
  if (type == "edgarExchangeCodeItemType") {
    char work[WORK_SIZE];
    prepare_name(value, work);
    const int row = exchange_row(work);
    if (row >= 0)
      copy_cut(xm_names::exchanges.code(row), result, 32);
    else
      copy_cut(value, result, NUMBER_WORK_SIZE);
    return 0;
  }
  if (type == "edgarStateCountryItemType") {
    char work[WORK_SIZE];
    prepare_name(value, work);
    // The order sets the priority: a name listed in more than one table gets its country code
    // first, then its state code. The value itself is copied only after all three have missed.
    if (table_code(xm_names::countries, work, result) < 0 &&
        table_code(xm_names::states_and_provinces, work, result) < 0 &&
        table_code(xm_names::edgar_states_and_countries, work, result) < 0)
      copy_cut(value, result, NUMBER_WORK_SIZE);
    return 0;
  }
  // Unlike the other name types, an unknown filer category is an error here and is not copied
  // through.
  if (type == "filerCategoryItemType") return load_ixbrl_xfrm_sec_entityfilercategoryen(value, result, message);
  for (const char* name : unchanged_types) {
    if (type == name) {
      copy_cut(value, result, NUMBER_WORK_SIZE);
      return 0;
    }
  }
  // Distinguishes a type that has no handling from a value that was refused; result and message
  // are both still empty.
  return ERROR_EOD;
}
