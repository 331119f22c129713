// The value checks of identifiers: CIK, CCC and password, accession, series,
// class and file numbers, CUSIP and ISIN, tax numbers, phone numbers, e-mail
// addresses, document and module names, and the character check alone.
#include <cstring>
#include <string_view>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_edgar.h"
#include "FrameWork/Support/filetypes/luhn.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/validation.h"
#include "Modules/EDGAR/submission/value_checks_detail.h"

using namespace value_checks;

namespace {

// Compared with a record's parent_token. A match opens the form type lookup in form_allows_new, is
// enough by itself for "NEW" in validate_subfile_name, and selects the error texts that mention
// "NEW".
constexpr uint32_t token_coregs = 0x1000008C;

// The view looks into the record's own buffer and copies nothing. Code that rewrites record->value
// must take a new view afterwards, as validate_cik does, or put the old bytes back, as
// validate_isin does.
std::string_view value_of(const qvxedgar_validate_s* record) { return {record->value, value_length(record)}; }

// Reports the reason when the test failed; PASS otherwise.
int fails(qvxedgar_validate_s* record, bool failed, const char* reason_text) {
  return failed ? reason(record, reason_text) : PASS;
}

// The standard CUSIP check digit of eight characters (digits, A-Z).
int cusip_check_digit(const char* text) {
  int sum = 0;
  for (int i = 0; i < 8; ++i) {
    char c = text[i];
    // Letters count from A = 10 to Z = 35. A lower case letter would count as 0, which is why
    // validate_cusip passes an upper-cased copy.
    int v = is_digit(c) ? c - '0' : (is_upper(c) ? c - 'A' + 10 : 0);
    if (i % 2 == 1) v *= 2;
    // A doubled value is at most 70, so tens plus units is its whole digit sum. For "03783310" the
    // terms are 0, 6, 7, 7, 3, 6, 1 and 0: the 8 doubles to 16 and adds 1 + 6.
    sum += v / 10 + v % 10;
  }
  // The outer remainder turns 10 into 0: a sum of 30 gives 10 - 0 = 10 and so the check digit 0.
  return (10 - sum % 10) % 10;
}

// A prefix check that shares one shape: id letter(s) then nine digits.
int check_letter_id(qvxedgar_validate_s* record, const char* letters, const char* reason_text) {
  int result = required_and_length(record, 10);
  if (result != PASS) return result;
  std::string_view v = value_of(record);
  // The size test comes first so that v[0] and substr(1) exist. strchr treats letters as a set,
  // which lets "SC" accept either letter, and it is case-sensitive, so "s000012345" is refused.
  bool ok = v.size() == 10 && std::strchr(letters, v[0]) && v[0] && all_digits(v.substr(1));
  if (!ok) return reason(record, reason_text);
  return characters(record);
}

// "NEW" on a co-registrant file number: stored upper-cased and passed.
bool accept_new(qvxedgar_validate_s* record, bool allowed) {
  if (!allowed || !qvxedgar_text::equal_nc(value_of(record), "NEW")) return false;
  // Four bytes carry the terminator too.
  std::memcpy(record->value, "NEW", 4);
  return true;
}

bool form_allows_new(const qvxedgar_validate_s* record) {
  const qvxedgar_man& forms = qvxedgar_man::instance();
  if (record->parent_token == token_coregs) {
    // Under this parent token the flag of the form type can allow "NEW". An unknown form name
    // (negative index) or an unset flag is not final: the serial test below still decides.
    int index = forms.lookup_form_type(record->form_name);
    if (index >= 0 && forms.is_form_coreg_new_file(index)) return true;
  }
  return forms.is_form_coreg_serial(record->form_name) == 1;
}

// The parts of a hyphenated value: before the first hyphen, to the next
// hyphen or the end, and what follows a second hyphen.
struct hyphen_parts {
  // The flags tell a missing part from an empty one: "333" has no first hyphen, while "333-" has
  // one and an empty root. A third hyphen stays inside rest, so "1-2-3-4" gives the rest "3-4",
  // which the callers' tests of that part refuse.
  bool first_hyphen = false, second_hyphen = false;
  std::string_view prefix, root, rest;
};

hyphen_parts split_hyphens(std::string_view v) {
  hyphen_parts p;
  size_t first = v.find('-');
  if (first == std::string_view::npos) {
    p.prefix = v;
    return p;
  }
  p.first_hyphen = true;
  p.prefix = v.substr(0, first);
  std::string_view after = v.substr(first + 1);
  size_t second = after.find('-');
  if (second == std::string_view::npos) {
    p.root = after;
    return p;
  }
  p.second_hyphen = true;
  p.root = after.substr(0, second);
  p.rest = after.substr(second + 1);
  return p;
}

}  // namespace

int qvxedgar::validate_accession_number(qvxedgar_validate_s* record) {
  // The limit is 10 + 1 + 2 + 1 + 6. "0001234567-24-000123" splits into "0001234567", "24" and
  // "000123".
  int result = required_and_length(record, 20);
  if (result != PASS) return result;
  hyphen_parts p = split_hyphens(value_of(record));
  // The tests run from left to right, and a part is measured only once its closing hyphen is known
  // to exist. Without that order a missing hyphen would be reported as a wrong length, since the
  // part then holds all that follows.
  if ((result = fails(record, !p.first_hyphen, "must have two hyphens.")) != PASS) return result;
  if ((result = fails(record, p.prefix.size() != 10, "CIK must be 10 digits in length.")) != PASS) return result;
  if ((result = fails(record, !p.second_hyphen, "must have two hyphens.")) != PASS) return result;
  if ((result = fails(record, p.root.size() != 2, "year must be 2 digits in length.")) != PASS) return result;
  if ((result = fails(record, p.rest.size() != 6, "end number must be 6 digits in length.")) != PASS) return result;
  // This also refuses a further hyphen inside a last part of the right length, such as "12-456".
  if (!all_digits(p.prefix) || !all_digits(p.root) || !all_digits(p.rest))
    return reason(record,
                  "must be in NNNNNNNNNN-YY-NNNNNN format.  Check the EDGAR reference manual for more information.");
  // Digits and hyphens are printable, so this scan can only find something when the record asks
  // for its alternate text.
  return characters(record);
}

int qvxedgar::validate_cik(qvxedgar_validate_s* record) {
  int result = required(record);
  if (result != PASS) return result;
  size_t n = value_length(record);
  if (n > 10) {
    // A value over ten characters fails with the CIK's own reason instead of the general length
    // message; cut then applies the shared truncation rule.
    result = reason(record, "must be 10 digits.");
    cut(record, 10);
    return result;
  }
  if (n < 10) {
    // Shorter values are padded in place: "12345" moves right by 5 and becomes "0000012345". The
    // ranges can overlap, hence memmove, and n + 1 bytes take the terminator along. The move must
    // come before the fill, which would overwrite the digits.
    std::memmove(record->value + (10 - n), record->value, n + 1);
    std::memset(record->value, '0', 10 - n);
  }
  // The padded text is what gets tested, so a refused "12A" stays in the record as "000000012A".
  if (!all_digits(value_of(record))) return reason(record, "must contain only digits.");
  return characters(record);
}

namespace {

int check_access_code(qvxedgar_validate_s* record, size_t size, const char* length_text) {
  int result = required(record);
  if (result != PASS) return result;
  if (value_length(record) != size) {
    result = reason(record, length_text);
    // Only a value that is too long can be cut; a short one stays as typed. The check fails in
    // both cases.
    if (value_length(record) > size) cut(record, size);
    return result;
  }
  std::string_view v = value_of(record);
  bool digit = false, special = false;
  for (char c : v) {
    // One digit and one special character anywhere are enough, and more of them do no harm. Other
    // characters are not judged here; unprintable ones are left to the final scan.
    digit |= is_digit(c);
    special |= (c == '@' || c == '#' || c == '$' || c == '*');
  }
  if (!digit || !special)
    return reason(record, "must contain one digit and one special character (@, #, $, or *).");
  return characters(record);
}

}  // namespace

int qvxedgar::validate_ccc(qvxedgar_validate_s* record) { return check_access_code(record, 8, "must be 8 characters."); }

int qvxedgar::validate_password(qvxedgar_validate_s* record) {
  return check_access_code(record, 12, "must be 12 characters.");
}

int qvxedgar::validate_class_id(qvxedgar_validate_s* record) {
  return check_letter_id(record, "C", "must start with 'C' and then have nine digits.");
}

int qvxedgar::validate_series_id(qvxedgar_validate_s* record) {
  return check_letter_id(record, "S", "must start with 'S' and then have nine digits.");
}

int qvxedgar::validate_shares_id(qvxedgar_validate_s* record) {
  return check_letter_id(record, "SC", "must start with 'S' or 'C' and then have nine digits.");
}

int qvxedgar::validate_cusip(qvxedgar_validate_s* record) {
  int result = required_and_length(record, 9);
  if (result != PASS) return result;
  std::string_view v = value_of(record);
  for (char c : v)
    if (!is_alnum(c)) return reason(record, "must be only numbers and the characters A-Z.");
  char copy[10];
  // A short value is filled with zeros on the left, so "37833100" is tested as "037833100".
  // Padding and upper-casing happen in copy only; the record keeps what was typed.
  size_t pad = 9 - v.size();
  std::memset(copy, '0', pad);
  for (size_t i = 0; i < v.size(); ++i) {
    char c = v[i];
    copy[pad + i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
  copy[9] = 0;
  // The ninth character must be the check digit of the first eight, so a letter there cannot
  // match. The | 3 sets the two lowest bits of the result, which the failures above leave as
  // reason returned them.
  if (copy[8] != '0' + cusip_check_digit(copy))
    return reason(record, "check code does not calculate.  Check value.") | 3;
  return characters(record);
}

int qvxedgar::validate_isin(qvxedgar_validate_s* record) {
  int result = required_and_length(record, 12);
  if (result != PASS) return result;
  std::string_view v = value_of(record);
  for (char c : v)
    if (!is_alnum(c)) return reason(record, "must be only numbers and the characters A-Z.");
  char country[4] = {};
  qvxedgar_text::copy(country, v.substr(0, 2));
  char name[256];
  int index = qvxedgar_man::iso3166_1_code2_to_country(country, name);
  if (index < 0) return reason(record, "must start with a 2 letter ISO country code.") | 3;
  // This failure sets only the second lowest bit, while an unknown country and a wrong check digit
  // set the lowest two.
  if (qvxedgar_man::iso3166_1_code2_reserved(index) == 1)
    return reason(record, "uses a removed or reserved 2 letter ISO country code.") | 2;
  if (v.size() > 2) {
    // The CUSIP check runs on the record with the inner nine characters as
    // its value; the value and the message are put back afterwards, as if
    // it had run on a copy (which would cost a whole record each time).
    char kept_value[16], kept_message[qvxedgar_validate_s::MESSAGE_SIZE];
    // The length step has held the value to 12 characters, so with its terminator it takes at most
    // 13 of the 16 bytes.
    std::memcpy(kept_value, record->value, v.size() + 1);
    std::memcpy(kept_message, record->message, sizeof kept_message);
    char inner[10];
    qvxedgar_text::copy(inner, v.substr(2, 9));  // v is the record's own value
    qvxedgar_text::copy(record->value, qvxedgar_validate_s::VALUE_SIZE, inner);
    // The result is not used, so an inner part that is no CUSIP does not by itself refuse the
    // ISIN. The country tests, the Luhn test and the character scan decide that.
    validate_cusip(record);
    // The value must be back before the Luhn step, because v still looks into this buffer.
    std::memcpy(record->value, kept_value, v.size() + 1);
    std::memcpy(record->message, kept_message, sizeof kept_message);
  }
  char upper[16];
  // The last round, where i equals the size, writes the terminator. The record itself keeps its
  // upper and lower case as typed.
  for (size_t i = 0; i <= v.size(); ++i) upper[i] = i < v.size() ? to_upper(v[i]) : 0;
  if (luhn::valid_string(upper) == 0) return reason(record, "check code does not calculate.  Check value.") | 3;
  return characters(record);
}

int qvxedgar::validate_irs_number(qvxedgar_validate_s* record, int hyphen_required, int allow_na) {
  // "N/A" must match exactly in upper case. It is accepted ahead of the required test and skips
  // the character scan.
  if (allow_na == 1 && value_of(record) == "N/A") return 0;
  int result = required(record);
  if (result != PASS) return result;
  char reason_text[96] = "must be 9 digits in the format of XX-XXXXXXX";
  // With both additions the text is 64 characters long, so it fits the 96 bytes. Longer wording
  // must keep within them, as strcat does not check.
  if (hyphen_required == 0) std::strcat(reason_text, " or XXXXXXXXX");
  if (allow_na) std::strcat(reason_text, " or N/A");
  std::string_view v = value_of(record);
  // length is called only for values already known to be too long, so it reports them and applies
  // the cut. The tenth character is there for the hyphen: "1234567890" is held to 9, "12-34567890"
  // to 10.
  if (v.size() > 10) return length(record, 10);
  if (v.find('-') == std::string_view::npos && v.size() > 9) return length(record, 9);
  int digits = 0, hyphens = 0;
  bool placed = true;
  for (size_t i = 0; i < v.size(); ++i) {
    if (is_digit(v[i])) {
      ++digits;
    } else if (v[i] == '-') {
      ++hyphens;
      // A hyphen is in place only after exactly two digits. "12-3456789" meets it at digits == 2
      // and ends with 9; "123-456789" meets it at 3 and is refused.
      if (digits != 2) placed = false;
    } else {
      placed = false;
    }
  }
  // Without a hyphen nine bare digits pass, unless hyphen_required is 1.
  bool ok = digits == 9 && hyphens <= 1 && placed && (hyphen_required != 1 || hyphens == 1);
  if (!ok) return reason(record, reason_text);
  return characters(record);
}

int qvxedgar::validate_ss_number(qvxedgar_validate_s* record) {
  // The limit is 3 + 1 + 2 + 1 + 4. The parts are then tested from left to right as in
  // validate_accession_number, so the message names the first one that is wrong.
  int result = required_and_length(record, 11);
  if (result != PASS) return result;
  hyphen_parts p = split_hyphens(value_of(record));
  if ((result = fails(record, !p.first_hyphen, "must be in the form of XXX-XX-XXXX.")) != PASS) return result;
  if ((result = fails(record, p.prefix.size() != 3, "prefix must be 3 digits in length.")) != PASS) return result;
  if ((result = fails(record, !p.second_hyphen, "must be in the form of XXX-XX-XXXX.")) != PASS) return result;
  if ((result = fails(record, p.root.size() != 2, "middle must be 2 digits in length.")) != PASS) return result;
  if ((result = fails(record, p.rest.size() != 4, "suffix must be 4 digits in length.")) != PASS) return result;
  if (!all_digits(p.prefix) || !all_digits(p.root) || !all_digits(p.rest))
    return reason(record, "must contain only digits and two hyphens.");
  return characters(record);
}

int qvxedgar::validate_tin_number(qvxedgar_validate_s* record) {
  int result = required_and_length(record, 11);
  if (result != PASS) return result;
  hyphen_parts p = split_hyphens(value_of(record));
  constexpr const char* ssn_form = "social security numbers must be in the form of XXX-XX-XXXX.";
  constexpr const char* digits_only = "must contain only digits and up to two hyphens.";
  if (!p.first_hyphen)
    return reason(record,
                  "must have at least one hyphen in the form of XX-XXXXXXX for an IRS number or XXX-XX-XXXX for "
                  "a social security number.");
  // The length of the prefix alone chooses the form: two characters mean an IRS number
  // (XX-XXXXXXX), three a social security number (XXX-XX-XXXX). The tests below follow that
  // choice.
  bool irs = p.prefix.size() == 2;
  if (!irs && p.prefix.size() != 3)
    return reason(record,
                  "prefix must be 2 digits in length for IRS number or 3 digits in length for a social security "
                  "number.");
  if (irs && p.root.size() != 7) return reason(record, "IRS number must have 7 digits after the hyphen.");
  if (!irs && p.root.size() != 2) return reason(record, ssn_form);
  if (!all_digits(p.prefix) || !all_digits(p.root)) return reason(record, digits_only);
  if (irs) {
    // The shared limit of 11 lets "12-3456789-" come this far with seven digits in root; the
    // second hyphen is what refuses it.
    if (p.second_hyphen) return reason(record, "tax identification number should be in the form of XX-XXXXXXX.");
  } else {
    if (!p.second_hyphen || p.rest.size() != 4) return reason(record, ssn_form);
    if (!all_digits(p.rest)) return reason(record, digits_only);
  }
  return characters(record);
}

int qvxedgar::validate_phone(qvxedgar_validate_s* record, int mode) {
  int result = required_and_length(record, 20);
  if (result != PASS) return result;
  // Mode 0 allows letters, digits and hyphens; mode 1 adds space, '#', parentheses, comma and
  // point. In another mode only the final scan applies. So "(555) 0100" passes in mode 1, while
  // mode 0 reports '(' at position 1.
  const char* extra = mode == 0 ? "-" : (mode == 1 ? " #(),-." : nullptr);
  if (extra) {
    std::string_view v = value_of(record);
    for (size_t i = 0; i < v.size(); ++i)
      if (!is_alnum(v[i]) && !std::strchr(extra, v[i]))
        return bad_character(record, static_cast<unsigned char>(v[i]), i + 1);
  }
  return characters(record);
}

namespace {

// Letters of the 8-bit character set: ASCII and the accented ones.
bool is_email_letter(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  // The codes 215 and 247 are the multiplication and division signs in Latin-1, which sit among
  // the accented letters.
  return is_alpha(c) || (u >= 192 && u != 215 && u != 247);
}

}  // namespace

int qvxedgar::validate_email(qvxedgar_validate_s* record) {
  int result = required_and_length(record, 80);
  if (result != PASS) return result;
  std::string_view v = value_of(record);
  size_t at = v.find('@');
  if ((result = fails(record, at == 0, "must have at least one character before the '@'.")) != PASS) return result;
  // This must come before the search for the point: npos + 1 wraps to 0, and the search would then
  // run from the start of the value.
  if ((result = fails(record, at == std::string_view::npos, "must have an '@'.")) != PASS) return result;
  size_t dot = v.find('.', at + 1);
  if ((result = fails(record, dot == at + 1, "must have at least one character after the '@' but before the '.'.")) !=
      PASS)
    return result;
  if ((result = fails(record, dot == std::string_view::npos, "must have a '.' after the '@'.")) != PASS) return result;
  if ((result = fails(record, dot + 1 == v.size(), "must have at least one character after the '.'.")) != PASS)
    return result;
  for (size_t i = 0; i < v.size(); ++i) {
    char c = v[i];
    // Only the first '@' is skipped; a second one matches none of the allowed characters and is
    // refused.
    if (i == at) continue;
    bool ok = is_email_letter(c) || is_digit(c) || c == '_' || c == '-';
    if (i < at || i > dot) ok = ok || c == '.';
    if (i == dot) ok = true;
    if (!ok) return reason(record, "can only contain letters, digits, '.', '_', '-', and one '@'.");
  }
  return characters(record);
}

int qvxedgar::validate_file_name(qvxedgar_validate_s* record) {
  // The two extra bytes leave room for the full stop that is appended to the message.
  char message[file::EDGAR_MESSAGE_SIZE + 2] = {};
  // There is no required or length step here: the file name check gets the value as it is, and its
  // own message becomes the reason text.
  if (file::check_edgar_file_name(record->value, message, 1) < 0) {
    std::strcat(message, ".");
    return reason(record, message);
  }
  return characters(record);
}

int qvxedgar::validate_file_number(qvxedgar_validate_s* record) {
  // The limit is 3 + 1 + 8 + 1 + 4, as in "333-12345678-0001".
  int result = required_and_length(record, 17);
  if (result != PASS) return result;
  // "NEW" has no hyphen, so it must be accepted before the split and the hyphen test.
  if (accept_new(record, form_allows_new(record))) return 0;
  hyphen_parts p = split_hyphens(value_of(record));
  if ((result = fails(record, !p.first_hyphen, "must have at least one hyphen")) != PASS) return result;
  // Emptiness needs its own test, because all_digits is true for an empty text. The same holds for
  // the root below.
  if ((result = fails(record, p.prefix.empty(), "prefix must be between 1 and 3 digits in length or 24R.")) != PASS)
    return result;
  if ((result = fails(record, p.prefix.size() > 3, "prefix can be between 1 and 3 digits in length or 24R.")) != PASS)
    return result;
  if (!all_digits(p.prefix) && p.prefix != "24R")
    return reason(record, record->parent_token == token_coregs
                              ? "prefix can be between 1 and 3 digits in length or \"24R\" or field must be only the "
                                "word \"NEW\"."
                              : "prefix can be between 1 and 3 digits in length or \"24R\"");
  if ((result = fails(record, p.root.empty(), "root must be between 1 and 8 digits in length.")) != PASS) return result;
  if ((result = fails(record, p.root.size() > 8 || !all_digits(p.root),
                      "root can be between 1 and 8 digits in length.")) != PASS)
    return result;
  if (p.second_hyphen) {
    // A second hyphen makes the suffix compulsory: "333-12345" passes, "333-12345-" does not.
    // Letters are allowed, but a third hyphen is not, since it is neither letter nor digit.
    bool ok = !p.rest.empty() && p.rest.size() <= 4;
    for (char c : p.rest) ok = ok && is_alnum(c);
    if (!ok) return reason(record, "suffix can be between 1 and 4 characters in length.");
  }
  return characters(record);
}

int qvxedgar::validate_rega_file_number(qvxedgar_validate_s* record) {
  int result = required_and_length(record, 17);
  if (result != PASS) return result;
  if (accept_new(record, form_allows_new(record))) return 0;
  hyphen_parts p = split_hyphens(value_of(record));
  if ((result = fails(record, !p.first_hyphen, "must have at least one hyphen")) != PASS) return result;
  // Unlike validate_file_number, this check takes no numeric prefix. The comparison is exact, so
  // "24r" is refused too.
  if ((result = fails(record, p.prefix != "24R", "prefix must be 24R.")) != PASS) return result;
  if ((result = fails(record, p.root.empty(), "root must be between 1 and 8 digits in length.")) != PASS) return result;
  if ((result = fails(record, p.root.size() > 8, "root can be between 1 and 8 digits in length.")) != PASS) return result;
  // The wording depends on the parent token alone, although form_allows_new can also admit "NEW"
  // by the form's serial flag.
  if (!all_digits(p.root))
    return reason(record, record->parent_token == token_coregs
                              ? "must contain only digits and up to two hyphens or \"NEW\"."
                              : "must contain only digits and up to two hyphens.");
  if (p.second_hyphen) {
    if (p.rest.empty() || p.rest.size() > 4) return reason(record, "suffix can be between 1 and 4 characters in length.");
    for (char c : p.rest)
      if (!is_alnum(c)) return reason(record, "suffix must be only letters and numbers.");
  }
  return characters(record);
}

int qvxedgar::validate_subfile_name(qvxedgar_validate_s* record) {
  int result = required_and_length(record, 17);
  if (result != PASS) return result;
  // Here the parent token alone decides whether "NEW" is accepted; the form name is not looked at.
  if (accept_new(record, record->parent_token == token_coregs)) return 0;
  hyphen_parts p = split_hyphens(value_of(record));
  if ((result = fails(record, !p.first_hyphen, "must have at least one hyphen")) != PASS) return result;
  if ((result = fails(record, p.prefix.empty(), "prefix must be between 1 and 3 digits in length.")) != PASS)
    return result;
  if ((result = fails(record, p.prefix.size() > 3, "prefix can be between 1 and 3 digits in length.")) != PASS)
    return result;
  if ((result = fails(record, p.root.empty(), "root must be between 1 and 8 digits in length.")) != PASS) return result;
  if ((result = fails(record, p.root.size() > 8, "root can be between 1 and 8 digits in length.")) != PASS) return result;
  if ((result = fails(record, p.rest.size() > 4, "suffix can be between 1 and 4 digits in length.")) != PASS)
    return result;
  // Without a second hyphen rest is empty and the search gives npos, so the suffix is optional.
  // When present it must be digits, unlike the suffix of validate_file_number.
  if (!all_digits(p.prefix) || !all_digits(p.root) || p.rest.find_first_not_of("0123456789") != std::string_view::npos)
    return reason(record, record->parent_token == token_coregs
                              ? "must contain only digits and up to two hyphens or \"NEW\"."
                              : "must contain only digits and up to two hyphens.");
  return characters(record);
}

int qvxedgar::validate_module_name(qvxedgar_validate_s* record) {
  int result = required_and_length(record, 15);
  if (result != PASS) return result;
  std::string_view v = value_of(record);
  // v[0] exists, because the required step has already ended the check for an empty value. The
  // first character has its own test since digits, '_' and '-' are allowed only after it.
  if (!is_upper(v[0]))
    return reason(record,
                  "must begin with an uppercase letter and contain only digits, underscores, hyphens, and uppercase "
                  "letters.");
  for (char c : v.substr(1))
    if (!is_digit(c) && !is_upper(c) && c != '_' && c != '-')
      return reason(record, "must contain only digits, underscores, hyphens, and uppercase letters.");
  return characters(record);
}

int qvxedgar::validate_characters(qvxedgar_validate_s* record, int no_angle_brackets, int no_caret) {
  // At most three characters are set, so the zero fill keeps refused terminated for strchr.
  char refused[4] = {};
  int n = 0;
  if (no_angle_brackets == 1) {
    refused[n++] = '<';
    refused[n++] = '>';
  }
  if (no_caret == 1) refused[n++] = '^';
  // An empty value passes with 0, as this check has no required step.
  return characters(record, n ? refused : nullptr);
}

int qvxedgar::validate_get_filenum_prefix(const char* file_number, char* prefix_out) {
  // The answer is in prefix_out, which must hold four bytes; the return value is 0 in all cases.
  // An empty text there means that no prefix was found.
  if (!prefix_out) return 0;
  prefix_out[0] = 0;
  if (!file_number) return 0;
  const char* hyphen = std::strchr(file_number, '-');
  if (!hyphen) return 0;
  size_t n = static_cast<size_t>(hyphen - file_number);
  // A prefix that is empty or longer than three characters counts as none, which also keeps the
  // subtraction below from wrapping.
  if (n == 0 || n > 3) return 0;
  // "33-12345" has n = 2 and pad = 1 and gives "033". The characters are not tested, so
  // "24R-00012" gives "24R".
  size_t pad = 3 - n;
  std::memset(prefix_out, '0', pad);
  std::memcpy(prefix_out + pad, file_number, n);
  prefix_out[3] = 0;
  return 0;
}
