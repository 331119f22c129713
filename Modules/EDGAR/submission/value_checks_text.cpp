// The value checks of names, free texts, dates and choices. The serial
// company name and the series and class name checks rebuild the text word
// by word; the full-date check writes the date back in ISO form.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/validation.h"
#include "Modules/EDGAR/submission/value_checks_detail.h"
#include "Platform/clock_seam.h"

using namespace value_checks;

namespace {

// Checks one field at a time, held in a qvxedgar_validate_s record, and answers with a result code
// after reporting a refusal through reason, warning or validate_write. The text checks begin with
// presence, some with a length limit too, then test the field's own shape and hand the value to
// characters. The serial name, class name and full-date checks also rewrite record->value in
// place, so the caller finds the normalised text there. The choice checks look at
// record->selection instead, a list of non-negative entries that ends at the first negative one.
constexpr uint32_t token_effective_date = 0x1000009F;
// Names the same punctuation that is_entity_character accepts; a change to one needs the same
// change in the other, or the message misleads the filer.
constexpr const char* entity_reason =
    "may only contain letters, digits, white space, and the following: ! \\ # $ ( ) , . : ; = @ ' - { } | / &";

// A view into record->value, not a copy. Its length is fixed at the call, so take a new view after
// anything that rewrites the value.
std::string_view text_value(const qvxedgar_validate_s* record) { return {record->value, value_length(record)}; }

// Any result other than PASS from the presence and length step ends the check, so characters runs
// only on a value that got through it. The refused set is passed on to characters, and null means
// the caller adds none.
int plain_text(qvxedgar_validate_s* record, size_t limit, const char* refused = nullptr) {
  int result = required_and_length(record, limit);
  if (result != PASS) return result;
  return characters(record, refused);
}

// strchr also finds the terminating zero of its list, so a NUL character would count as accepted
// here; callers have to rule it out first, as entity_characters does.
bool is_entity_character(char c) {
  return is_alnum(c) || c == ' ' || c == '\t' || c == '\n' || c == '\r' || std::strchr("!#$&'(),-./:;=@\\{|}", c);
}

int entity_characters(qvxedgar_validate_s* record) {
  for (char c : text_value(record))
    if (!c || !is_entity_character(c)) return reason(record, entity_reason);
  return PASS;
}

constexpr bool is_space_char(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The words of the value, as the plain word scanner gives them (at most
// 255 characters each).
std::vector<std::string> words_of(std::string_view v) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < v.size()) {
    while (i < v.size() && is_space_char(v[i])) ++i;
    size_t start = i;
    while (i < v.size() && !is_space_char(v[i])) ++i;
    // A word over 255 characters is cut, and its tail is dropped rather than carried into the next
    // word, because i already stands past the whole run.
    if (i > start) words.emplace_back(v.substr(start, std::min<size_t>(i - start, 255)));
  }
  return words;
}

void put_words(qvxedgar_validate_s* record, const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  qvxedgar_text::copy(record->value, joined);
}

// The value's words joined by single blanks, each at most 255 characters:
// what put_words gives for words_of, in one pass and one string.
void put_collapsed(qvxedgar_validate_s* record, std::string_view v) {
  std::string joined;
  // The result can't outgrow the input, since each joining blank stands for at least one
  // white-space character in v, so this one reservation is enough.
  joined.reserve(v.size());
  size_t i = 0;
  while (i < v.size()) {
    while (i < v.size() && is_space_char(v[i])) ++i;
    const size_t start = i;
    while (i < v.size() && !is_space_char(v[i])) ++i;
    if (i == start) continue;
    if (!joined.empty()) joined += ' ';
    joined.append(v.substr(start, std::min<size_t>(i - start, 255)));
  }
  // The text is assembled apart and copied only now because v may point into record->value itself.
  qvxedgar_text::copy(record->value, joined);
}

// Gives the short form for a whole word, or null when the word stays as it is; "Company," with its
// comma doesn't match. "limited" is missing here because its treatment depends on the following
// word, which validate_serial_name looks at.
const char* serial_replacement(std::string_view word) {
  using qvxedgar_text::equal_nc;
  if (equal_nc(word, "company")) return "Co";
  if (equal_nc(word, "corporation")) return "Corp";
  if (equal_nc(word, "incorporated") || equal_nc(word, "incorporation")) return "Inc";
  if (equal_nc(word, "and")) return "&";
  return nullptr;
}

// The platform seam's time is used when it supplies one; only otherwise is the system clock read.
void today_utc_date(SYSTEMTIME* today) {
  if (!platform::seam_local_time(today)) date::wapi_get_system_time(today);
}

// Nothing selected: the list is empty or starts with -1.
bool nothing_selected(const qvxedgar_validate_s* record) { return record->selection[0] < 0; }

// Counts up to the first negative entry. The bound on SELECTION_SIZE comes first in the test, so a
// completely filled list needs no end mark.
int selected_count(const qvxedgar_validate_s* record) {
  int n = 0;
  while (n < qvxedgar_validate_s::SELECTION_SIZE && record->selection[n] >= 0) ++n;
  return n;
}

}  // namespace

int qvxedgar::validate_company_name(qvxedgar_validate_s* record) { return plain_text(record, 150, "<>"); }
int qvxedgar::validate_contact_name(qvxedgar_validate_s* record) { return plain_text(record, 30); }
int qvxedgar::validate_depository(qvxedgar_validate_s* record) { return plain_text(record, 50); }
int qvxedgar::validate_description(qvxedgar_validate_s* record) { return plain_text(record, 255); }
int qvxedgar::validate_description_l(qvxedgar_validate_s* record) { return plain_text(record, 256); }
int qvxedgar::validate_description_b(qvxedgar_validate_s* record) { return plain_text(record, 1000); }

// The value has to pass both the entity character set and the general characters check; the first
// refusal decides the message.
int qvxedgar::validate_entity_name(qvxedgar_validate_s* record) {
  int result = required_and_length(record, 150);
  if (result != PASS) return result;
  if ((result = entity_characters(record)) != PASS) return result;
  return characters(record);
}

int qvxedgar::validate_group_name(qvxedgar_validate_s* record) { return validate_entity_name(record); }

// Normalises the name after checking it. "The Acme Company Limited Partnership" loses its article,
// keeps "Acme" as typed and becomes "Acme Co Limited Partnership", while "Smith and Sons Limited"
// becomes "Smith & Sons Ltd".
int qvxedgar::validate_serial_name(qvxedgar_validate_s* record) {
  int result = required_and_length(record, 150);
  if (result != PASS) return result;
  if ((result = entity_characters(record)) != PASS) return result;
  result = characters(record, "<>");
  // Only a negative result stops here; a positive one still lets the name be rebuilt, and the
  // method then returns 0.
  if (result < 0) return result;
  std::vector<std::string> words = words_of(text_value(record));
  std::vector<std::string> rebuilt;
  size_t i = 0;
  if (!words.empty()) {
    // The first word is kept as typed; after a dropped article, the word
    // that follows it is.
    using qvxedgar_text::equal_nc;
    const std::string& first = words[0];
    if (equal_nc(first, "a") || equal_nc(first, "an") || equal_nc(first, "the")) {
      if (words.size() > 1) rebuilt.push_back(words[1]);
      // Words 0 and 1 are both dealt with, so the loop starts at the third. In "The Company Store"
      // the word "Company" is therefore not shortened.
      i = 2;
    } else {
      rebuilt.push_back(first);
      i = 1;
    }
  }
  for (; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (qvxedgar_text::equal_nc(word, "limited")) {
      // The index test guards the look at the next word when "limited" is the last one.
      bool partnership = i + 1 < words.size() && qvxedgar_text::equal_nc(words[i + 1], "partnership");
      rebuilt.push_back(partnership ? word : "Ltd");
      continue;
    }
    const char* replacement = serial_replacement(word);
    rebuilt.push_back(replacement ? replacement : word);
  }
  put_words(record, rebuilt);
  return 0;
}

int qvxedgar::validate_class_name(qvxedgar_validate_s* record) {
  int result = required_and_length(record, 150);
  if (result != PASS) return result;
  result = characters(record, "<>");
  if (result < 0) return result;
  std::string_view v = text_value(record);
  // Matches a capital C or S followed by nine digits, such as C000012345. This is a warning, so
  // the name is still accepted and collapsed unless warning returns a negative result.
  if (v.size() == 10 && (v[0] == 'C' || v[0] == 'S') && all_digits(v.substr(1))) {
    result = warning(record, "Name should not be a Series or Class ID.");
    if (result < 0) return result;
  }
  put_collapsed(record, text_value(record));
  return 0;
}

int qvxedgar::validate_security_name(qvxedgar_validate_s* record) {
  int result = required_and_length(record, 112);
  if (result != PASS) return result;
  const edgar_strings::code_list* list = edgar_strings::find_code_list(edgar_strings::offering_security_type);
  // A predefined value is accepted at once, without the characters check. When no list is found,
  // only the "Other." form can pass.
  if (list && edgar_strings::lookup(*list, record->value) >= 0) return 0;
  std::string_view v = text_value(record);
  // More than six characters means that at least one follows the period; the prefix is compared
  // case-sensitively.
  if (v.size() > 6 && v.substr(0, 6) == "Other.") return characters(record);
  return reason(record, "Must be a predefined value or \"Other\" followed by a period and text.");
}

int qvxedgar::validate_category(qvxedgar_validate_s* record) {
  int result = required_and_length(record, 50);
  if (result != PASS) return result;
  if (text_value(record) != "HFCAA-GOV") return reason(record, "must be HFCAA-GOV.");
  return characters(record);
}

int qvxedgar::validate_rel_form(qvxedgar_validate_s* record) {
  int result = required(record);
  if (result != PASS) return result;
  if (qvxedgar_man::lookup_related_form(record->value) < 0) return validate_write(6076, record);
  return characters(record);
}

// Returns the date flags combined with the characters result, so a non-negative answer can be
// other than 0 and callers should test for a negative one. The flags are tried in the order 1, 2,
// 16, 4, and the first one set decides the branch.
int qvxedgar::validate_date(qvxedgar_validate_s* record, char delimiter) {
  int result = required_and_length(record, 20);
  if (result != PASS) return result;
  char iso[16] = {};
  int flags = string_to_date(record->value, iso);
  if (flags < 0) return reason(record, "has invalid date format.");
  // Runs after parsing, so a date that string_to_date understands is still refused if it holds
  // anything but digits and the given delimiter.
  for (char c : text_value(record))
    if (!is_digit(c) && c != delimiter) return reason(record, "must contain only delimeters and digits.");
  std::string_view form = record->form_name;
  if (flags & 1) {
    if (form.find("ATS-") != std::string_view::npos) {
      qvxedgar_text::copy(record->value, iso);
      return reason(record, "must be no earlier than 01-01-1980.");
    }
  } else if (flags & 2) {
    // The forms named here may go past 2050; for them the future-date test below is not reached.
    if (form != "D" && form != "Allow 2050" && form != "N-MFP") {
      qvxedgar_text::copy(record->value, iso);
      return reason(record, "must be no later than 12-31-2050.");
    }
  } else if (flags & 16) {
    qvxedgar_text::copy(record->value, iso);
    return reason(record, "must be no later than 12-31-2500.");
  } else if (flags & 4) {
    qvxedgar_text::copy(record->value, iso);
    const qvxedgar_man& forms = qvxedgar_man::instance();
    // A future date passes without a warning for section 16 forms, for forms that take a future
    // period, for the effective date field and for records whose token is 0.
    bool allowed = forms.is_form_sec_16(record->form_name) == 1 || record->token == 0 ||
                   record->token == token_effective_date || forms.is_form_future_period(record->form_name) == 1;
    if (!allowed) return warning(record, "Future dates are not accepted for this form type.");
  } else {
    qvxedgar_text::copy(record->value, iso);
  }
  result = characters(record);
  // A negative characters result stays negative, as OR can't clear the sign bit.
  return flags | result;
}

// Adds a strict month-day-year shape to validate_date and returns 0 on success, so the date flags
// don't reach the caller.
int qvxedgar::validate_date_type(qvxedgar_validate_s* record) {
  char kept[256];
  // validate_date may replace the value with its ISO form, whose parts stand in another order, so
  // the typed text is kept and put back before its hyphens are measured.
  qvxedgar_text::copy(kept, text_value(record));
  int result = validate_date(record, '-');
  if (result < 0) return result;
  qvxedgar_text::copy(record->value, kept);
  std::string_view v = text_value(record);
  if (v.empty()) return 0;
  size_t first = v.find('-');
  size_t month = first == std::string_view::npos ? v.size() : first;
  if (month < 1 || month > 2) return reason(record, "month must be 1 or 2 digits in length.");
  if (first == std::string_view::npos) return reason(record, "must have at two hyphens");
  size_t second = v.find('-', first + 1);
  // For "3-7-2024" the hyphens are at 1 and 3: month length 1, day length 3 - 1 - 1 = 1, year
  // length 8 - 3 - 1 = 4.
  size_t day = (second == std::string_view::npos ? v.size() : second) - first - 1;
  if (day < 1 || day > 2) return reason(record, "day must be 1 or 2 digits in length.");
  if (second == std::string_view::npos) return reason(record, "must have at two hyphens");
  if (v.size() - second - 1 != 4) return reason(record, "year must be 4 digits in length.");
  return 0;
}

int qvxedgar::validate_date_mm_yyyy_type(qvxedgar_validate_s* record, char delimiter) {
  int result = required(record);
  if (result != PASS) return result;
  std::string_view v = text_value(record);
  bool shape = v.size() == 7 && all_digits(v.substr(0, 2)) && v[2] == delimiter && all_digits(v.substr(3));
  if (!shape) {
    char reason_text[32];
    std::snprintf(reason_text, sizeof reason_text, "must be mm%cyyyy format.", delimiter);
    return reason(record, reason_text);
  }
  int month = (v[0] - '0') * 10 + (v[1] - '0');
  int year = std::atoi(std::string(v.substr(3)).c_str());
  if (month < 1 || month > 12 || year < 1800 || year > 2200)
    return reason(record, "month must be 1-12, year must be 1800-2200.");
  result = characters(record);
  // Flags 1 and 2 mark years before 1980 and after 2050, flags 4 and 8 a month after the present
  // one and the present month itself. They inform the caller and don't refuse the value; 2 and 4
  // can come together.
  int flags = year < 1980 ? 1 : (year > 2050 ? 2 : 0);
  SYSTEMTIME today{};
  today_utc_date(&today);
  // Year times 100 plus month makes one number that sorts by time: March 2024 gives 202403, below
  // 202404 for April.
  long a = year * 100L + month, b = today.wYear * 100L + today.wMonth;
  if (a > b) flags |= 4;
  if (a == b) flags |= 8;
  return flags | result;
}

int qvxedgar::validate_date_yyyy(qvxedgar_validate_s* record) {
  int result = required(record);
  if (result != PASS) return result;
  std::string_view v = text_value(record);
  if (v.size() != 4 || !all_digits(v)) return reason(record, "must be yyyy format.");
  int year = std::atoi(record->value);
  if (year < 1800 || year > 2200) return reason(record, "year must be 1800-2200.");
  return characters(record);
}

int qvxedgar::validate_fiscal_year(qvxedgar_validate_s* record) {
  int result = required_and_length(record, 5);
  if (result != PASS) return result;
  std::string_view v = text_value(record);
  size_t slash = v.find('/');
  std::string_view month = v.substr(0, slash == std::string_view::npos ? v.size() : slash);
  // Without a slash the day is empty, and the value is refused at the latest by the two-digit test
  // on the day.
  std::string_view day = slash == std::string_view::npos ? std::string_view{} : v.substr(slash + 1);
  constexpr const char* digits_only = "can only contain digits in mm/dd format.";
  if (!all_digits(month)) return reason(record, digits_only);
  // The value is tested before the width, which decides the message: "123/1" is told of an invalid
  // month, "9/30" that the month needs 2 digits.
  if (std::atoi(std::string(month).c_str()) >= 13) return reason(record, "must be in mm/dd format. Invalid month value.");
  if (month.size() != 2) return reason(record, "must be in mm/dd format.  Month must be 2 digits.");
  if (!all_digits(day)) return reason(record, digits_only);
  if (std::atoi(std::string(day).c_str()) >= 32) return reason(record, "must be in mm/dd format. Invalid day value");
  if (day.size() != 2) return reason(record, "must be in mm/dd format.  Day must be 2 digits.");
  return characters(record);
}

int qvxedgar::validate_selection(qvxedgar_validate_s* record) {
  if (record->required && nothing_selected(record)) {
    char text[qvxedgar_validate_s::MESSAGE_SIZE];
    const char* format = edgar_strings::get_string(6023);
    // String 6023 serves as the format itself, so its text may use no argument beyond the one
    // string, the label.
    std::snprintf(text, sizeof text, format ? format : "", record->label);
    return validate_write(text, record);
  }
  return 0;
}

int qvxedgar::validate_item_id(qvxedgar_validate_s* record) {
  if (nothing_selected(record) && record->required == 1) return reason(record, "field requires data to be set.");
  if (selected_count(record) > 20) return reason(record, "cannot have more than 20 selections.");
  return characters(record);
}

int qvxedgar::validate_item_id2(qvxedgar_validate_s* record) {
  if (nothing_selected(record) && record->required == 1) return reason(record, "field requires data to be set.");
  return characters(record);
}

int qvxedgar::validate_sros(qvxedgar_validate_s* record) {
  if (nothing_selected(record) && record->required == 1) return reason(record, "field requires data to be set.");
  // Entry 0 stands for "NONE". Alone it is fine, but a list of 0, 3, -1 counts two selections and
  // is refused.
  if (record->selection[0] == 0 && selected_count(record) > 1)
    return reason(record, "value \"NONE\" conflicts with other entries.");
  return characters(record);
}
