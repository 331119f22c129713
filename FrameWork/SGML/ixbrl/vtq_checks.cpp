// Checking a decoded VTQ code against the rules of its kind: which
// parameters it needs, in which order, and whether their values parse,
// with one fixed message for the user.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/SGML/ixbrl/vtq_detail.h"
#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/xstring_regex.h"

namespace {

// The messages, as users read them.
constexpr const char* too_many = "Too many parameters.";
// Same words without the full stop; rule_no_param uses this form.
constexpr const char* too_many_bare = "Too many parameters";
constexpr const char* missing_parameter = "Missing required parameter.";
constexpr const char* missing_parameters = "Missing required parameters.";
constexpr const char* missing_some = "Missing required parameter(s).";
constexpr const char* missing_presentation_type = "Missing presentation type parameter.";
constexpr const char* missing_presentation = "Missing presentation parameters.";
constexpr const char* missing_group = "Missing group parameters.";
// The number shown to the user counts from 1, while slots count from 0; fail_at adds the one.
constexpr const char* incorrect_type = "Parameter %d incorrect type.";
constexpr const char* bad_context = "Syntax error in context parameter.";
constexpr const char* bad_precision = "Syntax error in precision parameter.";
constexpr const char* bad_display = "Syntax error in display parameter.";
constexpr const char* element_letter = "Element Names must start with a letter.";
constexpr const char* element_capital = "Element Names must start with a capital letter.";

// Kept apart from ERROR_SYNTAX, the default of fail, so that a caller can tell the two results
// apart.
constexpr int too_many_code = VTQ_ERROR_TOO_MANY;

const char* const presentation_types[] = {"0",   "101", "111", "112", "113", "114", "121", "122",
                                          "123", "124", "131", "132", "133", "134", "135"};

// The record as the rules see it.
struct view {
  // Borrowed, not owned: the view must not outlive the record it is made from.
  const vtq_data* record;
  // A slot is in use when its text is not empty. Positions outside the array count as unused,
  // which lets the rules ask for slot i + 1 while standing on the last one.
  bool used(int i) const { return i >= 0 && i < VTQ_MAX_PARAMS && record->params[i].text[0]; }
  // -1 for an unused slot equals no parameter kind, so a rule can compare kinds without asking
  // first whether the slot is in use.
  int kind(int i) const { return used(i) ? record->params[i].kind : -1; }
  const char* text(int i) const { return i < VTQ_MAX_PARAMS ? record->params[i].text : ""; }
  // No range check here, unlike the tests above: call it with a slot already known to be in use.
  const vtq_param_s* slot(int i) const { return &record->params[i]; }
  bool unique(int i) const { return kind(i) == VTQ_PARAM_UNIQUE_ID; }
  // A record with nothing but a unique id has no real parameter, and several rules treat it like
  // an empty one.
  bool unique_alone() const { return unique(0) && !used(1); }
};

// Returns the code it is given, so a rule can set the message and leave in one statement. The
// message may be null; otherwise it needs 64 bytes, and longer texts are cut to 63 characters.
int fail(char* message, const char* text, int code = ERROR_SYNTAX) {
  if (message) std::snprintf(message, 64, "%s", text);
  return code;
}

int fail_at(char* message, int slot) {
  if (message) std::snprintf(message, 64, incorrect_type, slot + 1);
  return ERROR_SYNTAX;
}

// Turns the text of an id into its plain form: "20231231__dei--LegalEntityAxis__X" becomes
// "20231231_dei:LegalEntityAxis_X".
std::string prepared(std::string text) {
  vtq_detail::replace_all(text, "__", "_");
  vtq_detail::replace_all(text, "--", ":");
  return text;
}

// The scan stops at the first empty slot, a unique id or the 20th slot; a
// slot in use after a unique id is one too many.
int trailing_check(const view& v, int from, char* message) {
  // From is the first slot the calling rule has not yet judged. With a unique id in slot 1 and a
  // unit in slot 2, the scan stops at 1 and finds slot 2 in use, which is one too many.
  int i = from;
  while (i < VTQ_MAX_PARAMS && v.used(i) && !v.unique(i)) ++i;
  if (v.unique(i) && v.used(i + 1)) return fail(message, too_many, too_many_code);
  return 0;
}

bool precision_parses(const vtq_param_s* slot) {
  // The values are thrown away; only the result of the conversion matters here.
  char a[8], b[8];
  return vtq_support::precision_to_values(slot, a, b) >= 0;
}

bool display_parses(const vtq_param_s* slot) {
  uint32_t value = 0;
  return vtq_support::display_type_to_value(slot, &value) >= 0;
}

bool is_compact_date(const char* text, SYSTEMTIME* st) {
  *st = SYSTEMTIME{};
  return date::compact_string_to_date(text, st) >= 0;
}

bool date_after(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  // Builds numbers such as 20231231, which sort like the dates. The time of day is ignored, and
  // equal dates are not after each other.
  const long long x = a.wYear * 10000LL + a.wMonth * 100 + a.wDay, y = b.wYear * 10000LL + b.wMonth * 100 + b.wDay;
  return x > y;
}

// Dimension/member pairs from at; true when they follow the pair rules.
bool check_pairs(const std::string& text, size_t at) {
  // At stands on the start of a dimension. For "a:X_b:Y" the dimension ends at 3, the member runs
  // from 4 to 7, the end of the text, and the answer is true. The loop looks at ten pairs at most.
  for (int pair = 0; pair < 10; ++pair) {
    const size_t dimension_end = text.find('_', at);
    // A dimension must be followed by an underscore, so one without a member fails here. Names may
    // have up to 511 characters.
    if (dimension_end == std::string::npos || dimension_end - at > 511) return false;
    at = dimension_end + 1;
    if (at == text.size()) return false;  // a text may not end in "_"
    // find gives npos for the last member; taking the smaller value turns that into the end of the
    // text.
    const size_t member_end = std::min(text.find('_', at), text.size());
    if (member_end - at > 511) return false;
    if (member_end == text.size()) return true;
    at = member_end + 1;
    if (at == text.size()) return false;
  }
  return true;
}

// ---- The rules ----

int rule_no_param(const view& v, char* message) {
  // A unique id alone is accepted, since cep_is_empty does not count it as a parameter.
  return vtq_support::cep_is_empty(v.record) ? 0 : fail(message, too_many_bare, too_many_code);
}

int rule_taxonomy(const view& v, char* message) {
  if (vtq_support::cep_is_empty(v.record)) return fail(message, missing_parameter);
  // Runs over all the slots, not just those in use, so an empty slot has to have the plain kind as
  // well. A unique id is refused here.
  for (int i = 0; i < VTQ_MAX_PARAMS; ++i)
    if (v.record->params[i].kind != VTQ_PARAM_PLAIN) return fail_at(message, i);
  // The pattern is compiled on the first call and kept. A name needs a hyphen and four digits,
  // with an optional tail: "us-gaap-2023" matches, "us-gaap" does not.
  static const xString::trusted_regex* name_pattern = xString::regex_trusted("^.+-[0-9]{4}(-.+)?$", 1);
  if (xString::regex_match(name_pattern, v.text(0)) != 1) return fail(message, "Taxonomy name is non-standard.");
  for (int i = 1; v.used(i); ++i) {
    const char* option = v.text(i);
    // Each further parameter is either one of four fixed options or a prefix the taxonomy tables
    // know, for which the lookup returns 0.
    const bool known = std::strcmp(option, "gaap") == 0 || std::strcmp(option, "dislvls") == 0 ||
                       std::strcmp(option, "rempres") == 0 || std::strcmp(option, "emblnk") == 0 ||
                       xbrl_dts::is_namespace_prefix_known(option) == 0;
    if (!known) return fail(message, "Extended taxonomy not allowed.");
  }
  return 0;
}

int rule_namespace(const view& v, char* message) {
  // Slots by position: the id, the URI part, then an optional date. A fourth parameter is too
  // many.
  if (vtq_support::cep_is_empty(v.record)) return fail(message, missing_parameters);
  const char* id = v.text(0);
  if (std::strlen(id) > 30) return fail(message, "Namespace ID is too large.");
  if (!vtq_detail::is_ascii_letter(id[0])) return fail(message, "Namespace ID must start with a letter.");
  for (const char* p = id; *p; ++p)
    if (!vtq_detail::is_ascii_alnum(*p) && *p != '-') return fail(message, "Namespace ID must be alphanumeric.");
  // An empty second slot passes this test, as it holds none of the characters.
  if (std::strpbrk(v.text(1), ":\\/")) return fail(message, "Namespace URI should not contain : \\ or /.");
  SYSTEMTIME st;
  if (v.used(2) && !is_compact_date(v.text(2), &st)) return fail(message, "Taxonomy date is not correctly formatted.");
  if (v.used(3)) return fail(message, too_many, too_many_code);
  return 0;
}

// The period comes either as one context parameter or as two plain dates. Both ways fill start and
// end, and the date checks below are shared.
int rule_report_period(const view& v, char* message) {
  if (!v.used(0)) return fail(message, missing_parameters);
  // A unique id alone is accepted here, unlike in rule_dei_fact.
  if (v.unique(0)) return v.used(1) ? fail_at(message, 0) : 0;
  std::string start, end;
  int after;  // the slot that must be empty
  if (v.kind(0) == VTQ_PARAM_CONTEXT) {
    const std::string context = prepared(v.text(0));
    if (vtq_support::cep_check_context(context.c_str()) < 0) return fail(message, bad_context);
    // Two dates of eight digits and the underscore make 17 characters. A context with a dimension
    // can have that length too, but its second half then fails the date test below.
    if (context.size() != 17 || context[8] != '_')
      return fail(message, "Context is not non-dimensional and a duration.");
    start = context.substr(0, 8);
    end = context.substr(9);
    // One context parameter may be followed by a unique id, so the slot that must be empty moves
    // from 1 to 2.
    after = v.unique(1) ? 2 : 1;
  } else if (v.kind(0) != VTQ_PARAM_PLAIN) {
    return fail_at(message, 0);
  } else {
    if (v.used(1) && v.kind(1) != VTQ_PARAM_PLAIN) return fail_at(message, 1);
    start = v.text(0);
    end = v.text(1);
    after = 2;
  }
  SYSTEMTIME a, b;
  if (!is_compact_date(start.c_str(), &a)) return fail(message, "Start date is not correctly formatted.");
  if (!is_compact_date(end.c_str(), &b)) return fail(message, "End date is not correctly formatted.");
  // A period that starts and ends on the same day passes.
  if (date_after(a, b)) return fail(message, "End date is before start date.");
  if (v.used(after)) return fail(message, too_many, too_many_code);
  return 0;
}

int rule_dei_fact(const view& v, char* message) {
  if (!v.used(0)) return fail(message, missing_parameters);
  // A unique id in the first slot is reported as missing parameters when it stands alone, and as a
  // wrong type when something follows it.
  if (v.unique(0)) return v.used(1) ? fail_at(message, 0) : fail(message, missing_parameters);
  if (v.kind(0) != VTQ_PARAM_ELEMENT) return fail_at(message, 0);
  // The second parameter is optional, but must be plain. Anything in the third slot is refused, a
  // unique id included.
  if (v.used(1) && v.kind(1) != VTQ_PARAM_PLAIN) return fail_at(message, 1);
  if (const int rc = vtq_support::cep_check_element(v.text(0), message); rc < 0) return rc;
  if (v.used(2)) return fail(message, too_many, too_many_code);
  return 0;
}

int rule_unit_define(const view& v, char* message) {
  if (vtq_support::cep_is_empty(v.record)) return fail(message, missing_parameters);
  const char* name = v.text(0);
  if (std::strlen(name) > 64) return fail(message, "Unit Name is too large.");
  for (const char* p = name; *p; ++p)
    if (!vtq_detail::is_ascii_alnum(*p)) return fail(message, "Unit Name must be alphanumeric.");
  const std::string decimals = v.text(1);
  // At most three digits are let through, so stoi below gets neither an empty text nor a number
  // too large for it. "016" passes as 16, "17" fails the range.
  bool numeric = !decimals.empty() && decimals.size() <= 3;
  for (char c : decimals) numeric = numeric && vtq_detail::is_ascii_digit(c);
  if (!numeric || std::stoi(decimals) > 16) return fail(message, "Default for must be a number between 0 and 16.");
  if (!v.used(2)) return fail(message, "Numerator must have a value.");
  // The fourth slot may be used but is not tested; the fifth must be empty.
  if (v.used(4)) return fail(message, too_many, too_many_code);
  return 0;
}

int rule_presentation(const view& v, char* message) {
  if (!v.used(0) || v.unique_alone()) return fail(message, missing_presentation_type, too_many_code);
  if (v.kind(0) != VTQ_PARAM_PLAIN) return fail_at(message, 0);
  // After the type comes a precision, a unique id, or a precision followed by a unique id.
  if (v.used(1) && v.kind(1) != VTQ_PARAM_PRECISION && v.kind(1) != VTQ_PARAM_UNIQUE_ID) return fail_at(message, 1);
  bool known = false;
  // The types are compared as texts, so "0101" is not taken for "101".
  for (const char* type : presentation_types) known = known || std::strcmp(type, v.text(0)) == 0;
  if (!known) return fail(message, "Unknown presentation type.");
  if (v.unique(1)) return v.used(2) ? fail(message, too_many, too_many_code) : 0;
  if (!v.used(1)) return 0;
  if (!precision_parses(v.slot(1))) return fail(message, bad_precision);
  if (v.used(2) && !v.unique(2)) return fail(message, too_many);
  if (v.used(3)) return fail(message, too_many, too_many_code);
  return 0;
}

// The scan shared by row and column elements, date rows and complete facts.
enum class scan_rule { element, date_row, complete_fact };

int rule_scan(const view& v, scan_rule rule, char* message) {
  // One bit for each parameter kind the rule accepts. The five set here are common to the three
  // rules; the lines below add what each rule allows beyond them.
  uint32_t allowed = (1u << VTQ_PARAM_PRECISION) | (1u << VTQ_PARAM_DISPLAY) | (1u << VTQ_PARAM_ELEMENT) |
                     (1u << VTQ_PARAM_ROW_DISPLAY) | (1u << VTQ_PARAM_UNIT);
  if (rule != scan_rule::date_row) allowed |= 1u << VTQ_PARAM_CALCULATION;
  if (rule == scan_rule::element) allowed |= 1u << VTQ_PARAM_DIMENSION;
  if (rule != scan_rule::element) allowed |= 1u << VTQ_PARAM_CONTEXT;
  if (rule == scan_rule::complete_fact) allowed |= (1u << VTQ_PARAM_FOOTNOTES) | (1u << VTQ_PARAM_CONTINUATION);
  // Counts by kind. The range test on kind further down keeps the index within these twelve
  // entries.
  int seen[12] = {};
  int element = -1, row_display = -1, context = -1, precision = -1, display = -1, plain = 0;
  int i = 0;
  for (; i < VTQ_MAX_PARAMS && v.used(i) && !v.unique(i); ++i) {
    const int kind = v.kind(i);
    if (kind == VTQ_PARAM_PLAIN) {
      // Unmarked parameters get their meaning from their order: the first is the element, the
      // second the row display. The element rule takes none, the other rules two at most.
      if (rule == scan_rule::element || plain == 2) return fail_at(message, i);
      int& role = plain++ == 0 ? element : row_display;
      // Refuses a plain text whose role a marked parameter has already filled, for example a
      // marked element followed by a first plain text.
      if (role >= 0) return fail_at(message, i);
      role = i;
      continue;
    }
    // The range is tested first, so the shift below it is defined for every kind that reaches it.
    if (kind < 0 || kind > 11 || !(allowed & (1u << kind))) return fail_at(message, i);
    // Up to ten calculations may appear; the other kinds may appear once.
    const int limit = kind == VTQ_PARAM_CALCULATION ? 10 : 1;
    if (++seen[kind] > limit) return fail_at(message, i);
    int* role = kind == VTQ_PARAM_ELEMENT ? &element : kind == VTQ_PARAM_ROW_DISPLAY ? &row_display
                : kind == VTQ_PARAM_CONTEXT ? &context : kind == VTQ_PARAM_PRECISION ? &precision
                : kind == VTQ_PARAM_DISPLAY ? &display : nullptr;
    // The reverse of the test for plain texts: here the plain text came first and the marked
    // parameter repeats its role. The seen counter misses this, as it counts marked kinds only.
    if (role && *role >= 0) return fail_at(message, i);
    if (role) *role = i;
  }
  // A row or column element needs an element, a date row a context, and a complete fact both. This
  // is tested after the scan, so a parameter of a wrong type is reported before a missing one.
  const bool missing = rule == scan_rule::element ? element < 0
                       : rule == scan_rule::date_row ? context < 0
                       : element < 0 || context < 0;
  if (missing) return fail(message, rule == scan_rule::element ? missing_parameter : missing_some);
  if (element >= 0) {
    if (const int rc = vtq_support::cep_check_element(v.text(element), message); rc < 0) return rc;
  }
  if (precision >= 0 && !precision_parses(v.slot(precision))) return fail(message, bad_precision);
  if (display >= 0 && !display_parses(v.slot(display))) return fail(message, bad_display);
  if (context >= 0 && vtq_support::cep_check_context(prepared(v.text(context)).c_str()) < 0)
    return fail(message, bad_context);
  // The scan stopped at i, on an empty slot, a unique id or the end, so only what follows a unique
  // id is left to judge.
  return trailing_check(v, i, message);
}

// The parameters as one text of the id, from the first parameter up to
// the unique-id field.
std::string parameter_text(const vtq_data* record, const char* id) {
  // A context may hold underscores, which split it over several slots, so it is taken from the id
  // itself. The id must be the one the record was decoded from, or the offset points elsewhere. A
  // null or too short id gives an empty text.
  std::string text = id && record->param_offset > 0 && std::strlen(id) >= static_cast<size_t>(record->param_offset)
                         ? id + record->param_offset
                         : "";
  if (const size_t z = text.find("_z"); z != std::string::npos) text.resize(z);
  return text;
}

int rule_cell_context(const view& v, const char* id, char* message) {
  if (vtq_support::cep_is_empty(v.record)) return fail(message, missing_parameter);
  std::string text = parameter_text(v.record, id);
  // A context starts with a date, so a c in front can only be the letter that marks the parameter.
  if (!text.empty() && text[0] == 'c') text.erase(0, 1);
  // An empty text, as from a null id, fails here because its first part is not eight characters
  // long.
  if (vtq_support::cep_check_context(prepared(text).c_str()) < 0) return fail(message, bad_context);
  return 0;
}

int rule_dimension(const view& v, const char* id, char* message) {
  // No parameters is acceptable for a dimension, whereas rule_cell_context refuses it.
  if (vtq_support::cep_is_empty(v.record)) return 0;
  std::string text = parameter_text(v.record, id);
  if (v.kind(0) == VTQ_PARAM_DIMENSION && !text.empty()) {
    std::string rest = text.substr(1);
    vtq_detail::replace_all(rest, "__", "_");
    // The marking letter stays in front of the text. That does no harm to the check, which looks
    // at separators and lengths but not at letters; the name just counts as one character longer.
    text = text.substr(0, 1) + rest;
  }
  if (vtq_support::cep_check_context_partial(text.c_str()) < 0) return fail(message, bad_context);
  return 0;
}

// The slots after the element, up to a unique id: a display must parse, a
// dimension passes, any other slot goes to other; then the trailing check.
template <typename Other>
int check_following(const view& v, char* message, Other other) {
  // Starts at 1 because slot 0 is the element, which the calling rule has already checked.
  int i = 1;
  for (; v.used(i) && !v.unique(i); ++i) {
    const int kind = v.kind(i);
    if (kind == VTQ_PARAM_DISPLAY) {
      if (!display_parses(v.slot(i))) return fail(message, bad_display);
    } else if (kind != VTQ_PARAM_DIMENSION) {
      // The callback returns 0 to go on or a negative result, with the message set, which ends the
      // check.
      if (const int rc = other(i); rc < 0) return rc;
    }
  }
  return trailing_check(v, i, message);
}

int rule_level_text(const view& v, char* message) {
  if (!v.used(0) || v.unique_alone()) return fail(message, missing_parameters);
  // A unique id standing alone was caught above, so here it is followed by other parameters and is
  // in the wrong place.
  if (v.unique(0)) return fail_at(message, 0);
  if (v.kind(0) != VTQ_PARAM_PLAIN && v.kind(0) != VTQ_PARAM_ELEMENT) return fail_at(message, 0);
  if (const int rc = vtq_support::cep_check_element(v.text(0), message); rc < 0) return rc;
  return check_following(v, message, [&](int i) {
    return v.kind(i) == VTQ_PARAM_CONTINUATION ? 0 : fail_at(message, i);
  });
}

// The first step of the level 3 rules.
int level_3_head(const view& v, char* message) {
  // Shared by the table and block rules, which both go on to check the element in slot 0 once this
  // returns 0.
  if (!v.used(0) || v.unique_alone()) return fail(message, missing_presentation);
  if (v.kind(0) != VTQ_PARAM_ELEMENT) return fail_at(message, 0);
  return 0;
}

int rule_level_3_table(const view& v, char* message) {
  if (const int rc = level_3_head(v, message); rc < 0) return rc;
  if (const int rc = vtq_support::cep_check_element(v.text(0), message); rc < 0) return rc;
  // Slots other than display and dimension have to parse as a precision; the kind of the slot is
  // not consulted first.
  return check_following(v, message, [&](int i) {
    return precision_parses(v.slot(i)) ? 0 : fail(message, bad_precision);
  });
}

int rule_level_3_block(const view& v, char* message) {
  if (const int rc = level_3_head(v, message); rc < 0) return rc;
  const int second = v.kind(1);
  // A second parameter of another kind is reported only if its text has at least two characters.
  if (v.used(1) && std::strlen(v.text(1)) >= 2 && second != VTQ_PARAM_PRECISION && second != VTQ_PARAM_UNIQUE_ID &&
      second != VTQ_PARAM_DIMENSION && second != VTQ_PARAM_CONTINUATION)
    return fail_at(message, 1);
  if (const int rc = vtq_support::cep_check_element(v.text(0), message); rc < 0) return rc;
  int i = 1;
  // The optional parts have a fixed order: precision, dimension, continuation, unique id. With a
  // precision, a continuation and a unique id, i moves from 1 to 2, stays there for the dimension,
  // moves to 3 and finds the unique id, so slot 4 must be empty.
  if (v.kind(i) == VTQ_PARAM_PRECISION) {
    if (!precision_parses(v.slot(i))) return fail(message, bad_precision);
    ++i;
  }
  if (v.kind(i) == VTQ_PARAM_DIMENSION) ++i;
  if (v.kind(i) == VTQ_PARAM_CONTINUATION) ++i;
  if (!v.used(i) || !v.unique(i)) return 0;
  return v.used(i + 1) ? fail(message, too_many, too_many_code) : 0;
}

int rule_group_part(const view& v, char* message) {
  if (!v.used(0) || v.unique_alone()) return fail(message, missing_group);
  if (v.kind(0) != VTQ_PARAM_CONTINUATION) return fail_at(message, 0);
  // Only the slot after a unique id is tested; without one, further parameters are not judged by
  // this rule.
  if (v.unique(1) && v.used(2)) return fail(message, too_many, too_many_code);
  return 0;
}

}  // namespace

// A null record counts as empty, as does a record with a unique id alone.
int vtq_support::cep_is_empty(const vtq_data* record) {
  if (!record) return 1;
  const view v{record};
  return !v.used(0) || v.unique_alone() ? 1 : 0;
}

// Tests just the first character of the local name: for "us-gaap:Assets" the A after the colon,
// for a name without prefix its first character. A null text, or nothing after the colon, gives
// the letter message.
int vtq_support::cep_check_element(const char* text, char* message) {
  if (!text) return fail(message, element_letter);
  const char* colon = std::strchr(text, ':');
  const char first = colon ? colon[1] : text[0];
  if (!vtq_detail::is_ascii_letter(first)) return fail(message, element_letter);
  // The character is known to be a letter by now, so failing this range means a lower-case one.
  if (first < 'A' || first > 'Z') return fail(message, element_capital);
  return 0;
}

// Accepts a date, two dates, or either of these followed by dimension and member pairs, with
// colons and single underscores already in place. The dates are judged by their length of eight,
// not by their digits.
int vtq_support::cep_check_context(const char* text) {
  if (!text) return ERROR_SYNTAX;
  const std::string context = text;
  size_t end = std::min(context.find('_'), context.size());
  if (end != 8) return ERROR_SYNTAX;
  if (end == context.size()) return 0;
  size_t at = end + 1;
  if (at == context.size()) return ERROR_SYNTAX;
  // A digit after the first underscore means a second date; any other character starts the first
  // dimension. "20231231_dei:LegalEntityAxis_X" skips this block and goes to the pairs at position
  // 9.
  if (vtq_detail::is_ascii_digit(context[at])) {
    end = std::min(context.find('_', at), context.size());
    if (end - at != 8) return ERROR_SYNTAX;
    if (end == context.size()) return 0;
    at = end + 1;
    if (at == context.size()) return ERROR_SYNTAX;
  }
  return check_pairs(context, at) ? 0 : ERROR_SYNTAX;
}

// For texts without dates: the pairs start at the first character. An empty text is an error here.
int vtq_support::cep_check_context_partial(const char* text) {
  if (!text || !text[0]) return ERROR_SYNTAX;
  return check_pairs(text, 0) ? 0 : ERROR_SYNTAX;
}

// Picks the rule by the type of the record. The message is cleared first, so it is empty when the
// result is 0. The id is used by the context and dimension rules only, and check_mode by types 65
// and 73 only.
int vtq_support::check_engram_parameters(const vtq_data* record, char* message, const char* id, int check_mode) {
  if (message) message[0] = 0;
  if (!record) return ERROR_PARAMETER;
  const view v{record};
  switch (record->type) {
    case 0: case 1: case 7: case 8: case 16: case 32: case 33: case 34: case 35: case 66: case 74:
    case 130: case 134: case 139: case 145: case 160: case 162: case 165: case 168: case 176:
      // These types are accepted without a look at their parameters.
      return 0;
    case 2: return rule_taxonomy(v, message);
    case 3: return rule_namespace(v, message);
    case 4: return rule_report_period(v, message);
    case 5: return rule_dei_fact(v, message);
    case 6: return rule_unit_define(v, message);
    case 48: return rule_presentation(v, message);
    case 64: case 72: return rule_scan(v, scan_rule::element, message);
    case 65: case 73:
      // In mode 2 the text is judged as dimension pairs without dates, and no parameters at all is
      // accepted. In other modes it must start with a date.
      return check_mode == 2 ? rule_dimension(v, id, message) : rule_cell_context(v, id, message);
    case 17: case 75: return rule_dimension(v, id, message);
    case 67: return rule_scan(v, scan_rule::date_row, message);
    case 128: case 132: return rule_level_text(v, message);
    case 129: case 133: case 138: case 161: case 169: case 240: case 241: case 242: case 244: case 245: case 246:
      return rule_no_param(v, message);
    case 136: return rule_level_3_table(v, message);
    case 137: return rule_level_3_block(v, message);
    case 144: case 152: return rule_scan(v, scan_rule::complete_fact, message);
    case 192: return rule_group_part(v, message);
    // A type with no rule is an error, so a new code has to be added to this switch before its
    // records can pass.
    default: return fail(message, "Unknown engram code.");
  }
}
