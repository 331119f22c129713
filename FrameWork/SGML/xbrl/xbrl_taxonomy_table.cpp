// The vocabularies around taxonomy loading: the default taxonomy table with
// its nicknames and prefix groups, the search of the schema list, and the
// base taxonomy type of an address (kind, year, quarter, date) with its
// display text.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_qjk.h"
#include "FrameWork/SGML/xbrl/xbrl_text.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/files/file_path.h"

namespace {

// Serves two lookups: rows of a default table kept in a sheet file, and a 32-bit type code packed
// from an address. The table is read by the first lookup that finds it empty; its texts go into
// the model's pool, its rows keep pool offsets, and a row with a nickname opens a group of
// prefixes. For a type code, an address is tested against marker lists in a fixed order and its
// year, quarter or date is added below the kind. Without an address, the loaded schemas are
// searched for one to classify, and base_type_to_string unpacks a code for display.
constexpr const char* TABLE_FILE = "XBRL Default Taxonomies Table.xds";
// A type code holds the year in bits 0 to 11, the quarter in bits 12 to 14 or the day in bits 12
// to 16, the month in bits 17 to 20, and the kind from bit 24 up. Kind 0x21 with the year 2023
// gives 0x210007E7.
constexpr uint32_t KIND_SHIFT = 24;
// The day, the quarter and the FERC form all begin at bit 12, so this flag and QUARTER_FOUND tell
// a reader how those bits were meant.
constexpr uint32_t DATE_FOUND = 0x400000;
constexpr uint32_t QUARTER_FOUND = 0x800000;

// Where `part` occurs in `text` at `start` or later (npos when it does
// not); case is folded when asked.
size_t find_from(const std::string& text, const char* part, bool fold, size_t start) {
  return fold ? xm_text::find_nc(text, part, start) : text.find(part, start);
}
// The markers of an address count only after its first character.
size_t find_after_first(const std::string& text, const char* part, bool fold) {
  return text.size() < 2 ? std::string::npos : find_from(text, part, fold, 1);
}
bool has(const std::string& text, const char* part) { return find_after_first(text, part, true) != std::string::npos; }

std::string forward_slashes(const char* address, size_t limit) {
  // A null address becomes an empty text, which matches no marker.
  std::string out = address ? address : "";
  if (out.size() > limit) out.resize(limit);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

struct kind_pattern_s {
  const char* pattern;
  uint32_t kind;
};

// The lists are tried in the order FIRST, FERC, THIRD, SASB, LAST, and the first marker found
// decides the kind, so moving an entry can change the type of an address that holds several
// markers.
const kind_pattern_s FIRST_KINDS[] = {{"/cef-", 0x02}, {"/ecd-", 0x03}, {"/ffd/", 0x05}, {"/oef-", 0x07}, {"/vip-", 0x0A}};
const kind_pattern_s THIRD_KINDS[] = {{"/ffd", 0x05}, {"ifrs-", 0x11}, {"/rr-", 0x08}};
// Order matters within the list too: "/us-gaap/2023/elts/us-roles-2023.xsd" holds both
// "/us-roles-20" and "/us-gaap", and gets 0x38 only because the roles marker is tested first.
const kind_pattern_s LAST_KINDS[] = {
    {"/srt-20", 0x31},       {"/srt-roles", 0x32},          {"/srt-types", 0x33},
    {"/us-roles-20", 0x38},  {"/us-types-20", 0x39},        {"/us-gaap", 0x21},
    {"/country-20", 0x51},   {"/currency-20", 0x52},        {"/dei-20", 0x53},
    {"/exch-20", 0x54},      {"/sic-20", 0x56},             {"/stpr-20", 0x57},
    {"/dtr/type/", 0x71},    {"/lrr/role/negated-20", 0x77}, {"/lrr/role/net-20", 0x78},
    {"/arcrole/esma-arcrole-20", 0x79}, {"/arcrole/factExplanatory-20", 0x7A}};

struct kind_name_s {
  uint32_t kind;
  const char* name;
};
// A kind without a row here, such as 0x38, displays as its year part alone.
const kind_name_s KIND_NAMES[] = {
    {0x02, "CEF"},  {0x03, "ECD"},        {0x04, "FERC"},      {0x05, "FFD"},       {0x06, "FND"},
    {0x07, "OEF"},  {0x08, "RR"},         {0x0A, "VIP"},       {0x11, "IFRS"},      {0x18, "SASB"},
    {0x21, "US-GAAP"}, {0x31, "SRT"},     {0x32, "SRT Roles"}, {0x33, "SRT Types"}, {0x51, "COUNTRY"},
    {0x52, "CURRENCY"}, {0x53, "DEI"},    {0x54, "EXCH"},      {0x56, "SIC"},       {0x57, "SPTR"},
    {0x71, "DTR"},  {0x72, "DTR Numeric"}, {0x73, "DTR Non-Numeric"}, {0x74, "DTR Types"},
    {0x77, "Link Role Negated"}, {0x78, "Link Role Net"}, {0x79, "Arcrole ESMA"},
    {0x7A, "Arcrole Fact Explanatory"}};

const kind_name_s FERC_FORMS[] = {
    {0x1000, "Form 1"}, {0x2000, "Form 2"}, {0x3000, "Form 6"}, {0x4000, "Form 60"}, {0x5000, "Form 714 "}};

// A form marker such as "/form1" or "/form 1", after the first character.
bool has_form(const std::string& text, const char* number) {
  return has(text, (std::string("/form") + number).c_str()) || has(text, (std::string("/form ") + number).c_str());
}

// Form 6: "/form6" or "/form 6" not followed by "0".
bool has_form_6(const std::string& text) {
  // Folded once here so that the plain find below ignores case and the following character can be
  // read at the same offset.
  const std::string folded = xm_text::folded(text);
  for (const char* marker : {"/form6", "/form 6"}) {
    const size_t length = std::strlen(marker);
    // Looks past a hit followed by "0" to later ones: in "/ferc/form60/form6" the first hit is
    // refused and the second, at the end of the text, counts.
    for (size_t at = folded.find(marker, 1); at != std::string::npos; at = folded.find(marker, at + 1))
      if (at + length >= folded.size() || folded[at + length] != '0') return true;
  }
  return false;
}

uint32_t ferc_form_code(const std::string& text) {
  uint32_t code = 0;
  // Form 6 takes the place of forms 1 and 2: once it is found, neither of them is looked for.
  if (has_form_6(text)) {
    code = 0x3000;
  } else {
    if (has_form(text, "2")) code = 0x2000;
    if (has_form(text, "1")) code |= 0x1000;
  }
  // An address with only "/form60" reaches this line with code still 0, because has_form_6 refuses
  // a 6 followed by "0"; the result is 0x4000.
  if (has_form(text, "60")) code |= 0x4000;
  if (has_form(text, "714")) code |= 0x5000;
  return code;
}

int two_digits(const std::string& text, size_t at) {
  // Gives -1 when fewer than two characters remain or either is not a digit, so 0 stays a real
  // reading of "00".
  if (at + 2 > text.size() || text[at] < '0' || text[at] > '9' || text[at + 1] < '0' || text[at + 1] > '9') return -1;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

// ---- The default taxonomy table ----

int xbrl_model::load_default_taxonomy_table() {
  const std::string folder = support::program_folder();
  data_sheet sheet;
  int result = sheet.import_from_xml((folder + "XBRL/XM/" + TABLE_FILE).c_str(), 0);
  // The XBRL/XM folder comes first; the program folder itself is tried only when that import
  // fails.
  if (result < 0) result = sheet.import_from_xml((folder + TABLE_FILE).c_str(), 0);
  // Keeps the low 16 bits of the second import's error and puts them under the resource class.
  if (result < 0) return ERROR_RESOURCE | (result & 0xFFFF);
  char cell[1024];
  int header = -1;
  // The heading is looked for in the first nine rows only, by "Nickname" in column 0 with that
  // exact case; everything above it is ignored.
  for (int row = 0; row < 9 && row < sheet.row_count && header < 0; ++row) {
    sheet.get_cell_text(row, 0, cell, 128);
    if (std::strstr(cell, "Nickname")) header = row;
  }
  if (header < 0) return ERROR_RESOURCE;
  // Offset 0 must be the pool's empty text before any row is stored.
  if (!pool.is_pool_allocated() && (result = initialize_instance_data()) < 0) return result;
  if ((result = default_taxonomies.prepare("dttm", 0)) < 0) return result;
  auto column = [&sheet](int row, int index, int size) {
    char buffer[1024];
    sheet.get_cell_text(row, index, buffer, size);
    return std::string(buffer);
  };
  for (int row = header + 1; row < sheet.row_count; ++row) {
    const std::string prefix = column(row, 1, 128), schema = column(row, 2, 1024);
    // The prefix and the schema location are required; a row lacking either is skipped, which also
    // passes over blank rows.
    if (prefix.empty() || schema.empty()) continue;
    const std::string nickname = column(row, 0, 128), url = column(row, 3, 1024), kind = column(row, 4, 128);
    // Zeroed fields matter: an absent nickname or address keeps offset 0, the pool's empty text,
    // and find_taxonomy_dtt_prefix reads a nickname of 0 as "same group as the row above".
    xm_dtt_entry_s entry{};
    if ((!nickname.empty() && (result = put_text(nickname.c_str(), &entry.nickname)) < 0) ||
        (result = put_text(prefix.c_str(), &entry.prefix)) < 0 ||
        (result = put_text(schema.c_str(), &entry.schema_location)) < 0 ||
        (!url.empty() && (result = put_text(url.c_str(), &entry.namespace_url)) < 0))
      return result;
    // Only the first letter of the kind column is kept, in lower case; an empty cell gives 0.
    entry.dtt_flags = static_cast<unsigned char>(xm_text::fold(static_cast<unsigned char>(kind.empty() ? 0 : kind[0])));
    if ((result = default_taxonomies.append(entry, "dttm")) < 0) return result;
  }
  return 0;
}

int xbrl_model::find_taxonomy_nickname(const char* nickname) {
  if (nickname == nullptr) return ERROR_EOD;
  int result;
  // An empty table is the sign that it has not been loaded, so the first lookup pays for reading
  // the file and passes on its error.
  if (default_taxonomies.count() == 0 && (result = load_default_taxonomy_table()) < 0) return result;
  auto find = [this](const std::string& wanted) {
    for (int i = 0; i < default_taxonomies.count(); ++i) {
      const uint32_t name = default_taxonomies.at(i)->nickname;
      if (name != 0 && wanted == text(name)) return i;
    }
    return ERROR_EOD;
  };
  // The name as given is tried first, so a row whose nickname itself contains "-(with" can still
  // be found.
  const int found = find(nickname);
  if (found >= 0) return found;
  std::string shortened(nickname, strnlen(nickname, 255));
  const size_t with = shortened.find("-(with");
  if (with == std::string::npos) return ERROR_EOD;
  const size_t close = shortened.find(')', with);
  // Cuts from "-(with" through the closing parenthesis, or to the end if there is none: "abc-(with
  // dei)-2023" is looked up again as "abc-2023".
  shortened.erase(with, close == std::string::npos ? std::string::npos : close - with + 1);
  return find(shortened);
}

int xbrl_model::find_taxonomy_dtt_prefix(int row, const char* prefix) {
  int result;
  if (default_taxonomies.count() == 0 && (result = load_default_taxonomy_table()) < 0) return result;
  if (prefix == nullptr || row < 0) return ERROR_EOD;
  for (int i = row; i < default_taxonomies.count(); ++i) {
    const xm_dtt_entry_s* entry = default_taxonomies.at(i);
    // The next nickname begins another group and ends the search; the starting row is exempt
    // because it normally carries its own group's nickname.
    if (i > row && entry->nickname != 0) break;
    if (std::strcmp(text(entry->prefix), prefix) == 0) return i;
  }
  return ERROR_EOD;
}

const char* xbrl_model::qjk_custom_prefix() const { return qjk_state ? qjk_state->custom_prefix : nullptr; }

// ---- Schema search and base types ----

int xbrl_model::scan_schemas(const char* pattern) {
  // Returns the lowest index whose address holds the pattern. Unlike the has() tests, a match at
  // the very first character counts here.
  if (pattern == nullptr) return ERROR_EOD;
  for (int i = 0; i < schemas.count(); ++i)
    if (find_from(forward_slashes(schemas.at(i)->url, 511), pattern, true, 0) != std::string::npos) return i;
  return ERROR_EOD;
}

uint32_t xbrl_model::get_base_taxonomy_type() {
  if (schemas.count() == 0) return static_cast<uint32_t>(ERROR_EOD);
  // Pattern order outranks schema order: with a "/dei-20" schema loaded before a "us-gaap" one,
  // the second is classified. The first pattern found settles the answer and later ones are not
  // tried.
  for (const char* pattern : {"/cef-", "/ecd-", "/ffd", ".ferc.", "ifrs", "/rr", "/sasb", "us-gaap", "/dei-20"}) {
    const int index = scan_schemas(pattern);
    if (index >= 0) return get_base_taxonomy_type(schemas.at(index)->url);
  }
  return 0;
}

uint32_t xbrl_model::get_base_taxonomy_type(const char* address) {
  const std::string text = forward_slashes(address, 4095);
  // The version part stays within 24 bits, so it cannot spill into the kind.
  auto typed = [address](uint32_t kind) { return (kind << KIND_SHIFT) | get_base_type_version(address); };
  for (const kind_pattern_s& k : FIRST_KINDS)
    if (has(text, k.pattern)) return typed(k.kind);
  if (has(text, ".ferc.")) return typed(0x04) | ferc_form_code(text);
  for (const kind_pattern_s& k : THIRD_KINDS)
    if (has(text, k.pattern)) return typed(k.kind);
  if (has(text, "/sasb-")) {
    const bool dated = find_after_first(text, "2021", false) != std::string::npos &&
                       find_after_first(text, "08-23", false) != std::string::npos;
    return typed(0x11) | (dated ? 0x2000u : 0u);
  }
  for (const kind_pattern_s& k : LAST_KINDS)
    if (has(text, k.pattern)) return typed(k.kind);
  return 0;
}

uint32_t xbrl_model::get_base_type_version(const char* address) {
  const std::string text = address ? address : "";
  uint32_t code = 0;
  size_t year_at = std::string::npos;
  // Tries the years upward, so the lowest year present wins wherever it stands: an address with
  // 2021 before 2019 yields 2019.
  for (int year = 2009; year <= 2039 && year_at == std::string::npos; ++year) {
    year_at = find_after_first(text, std::to_string(year).c_str(), false);
    if (year_at != std::string::npos) code = static_cast<uint32_t>(year);
  }
  // The lowest quarter found wins, in either case: "2024q2" gives 0x800000 + 0x2000 + 0x7E8 =
  // 0x8027E8.
  for (int quarter = 1; quarter <= 4; ++quarter)
    if (has(text, ("Q" + std::to_string(quarter)).c_str())) {
      code |= QUARTER_FOUND | (static_cast<uint32_t>(quarter) << 12);
      break;
    }
  // A date counts only as YYYY-MM-DD beginning at the year found above. "2021-08-23" gives
  // 0x400000 + 0x100000 + 0x17000 + 0x7E5 = 0x5177E5.
  if (year_at != std::string::npos && year_at + 10 <= text.size() && text[year_at + 4] == '-' && text[year_at + 7] == '-') {
    const int month = two_digits(text, year_at + 5), day = two_digits(text, year_at + 8);
    if (month >= 0 && day >= 0)
      code |= (static_cast<uint32_t>(month & 0xF) << 17) | (static_cast<uint32_t>(day & 0x1F) << 12) | DATE_FOUND;
  }
  return code & 0xFFFFFF;
}

// No size is passed, so the caller's buffer must take the longest result: a 24-character name, a
// space, four year digits, a quarter and a date, 37 characters plus the terminator.
int xbrl_model::base_type_to_string(unsigned long code, char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  out[0] = 0;
  std::string text;
  const uint32_t kind = (code >> KIND_SHIFT) & 0x7F;
  for (const kind_name_s& k : KIND_NAMES)
    if (k.kind == kind) text = k.name;
  // The mask covers bits 12 to 23, so a form is named only when no quarter or date flag is set
  // beside it.
  if (kind == 0x04)
    for (const kind_name_s& form : FERC_FORMS)
      if ((code & 0xFFF000) == form.kind) text += std::string(" ") + form.name;
  const uint32_t year = code & 0xFFF;
  // Quarter and date are shown only behind a year; a code without one displays as its kind alone.
  if (year > 1970) {
    if (!text.empty()) text += ' ';
    text += std::to_string(year);
    const uint32_t quarter = (code >> 12) & 0x7;
    if ((code & QUARTER_FOUND) && quarter >= 1 && quarter <= 4) text += "Q" + std::to_string(quarter);
    const uint32_t month = (code >> 17) & 0xF, day = (code >> 12) & 0x1F;
    // Months outside 1 to 12 and day 0 are left out. 0x215177E5 becomes "US-GAAP 2021-08-23".
    if ((code & DATE_FOUND) && day != 0 && month >= 1 && month <= 12) {
      char date[16];
      std::snprintf(date, sizeof date, "-%02u-%02u", month, day);
      text += date;
    }
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 0;
}
