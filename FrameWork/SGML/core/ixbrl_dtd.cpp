// The Inline XBRL vocabulary: tables, value checks, keywords and the
// standard Inline XBRL DTD.
#include "FrameWork/SGML/core/ixbrl_dtd.h"

#include <cstdio>
#include <cstring>
#include <regex>
#include <string>

#include "FrameWork/SGML/core/published_uris.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/vocabularies.h"
#include "FrameWork/SGML/core/xbrl_dtd.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/core/packed_texts.h"

namespace {

// Extends a document type with the Inline XBRL elements and attributes, checks attribute values
// and turns keywords into numbers and back. The create call reads the namespaces of a root tag
// first, then appends the vocabularies one after another, stopping at the first negative result.
// Appending also registers the value check and the keyword writer with the target, which is how
// they are reached for a parsed document. Both sides share the keyword lists: a keyword is stored
// as 0x38000000 plus its position in its list, so the order of a list is part of the stored
// format. The fixed tables are constant, and this hook is the state that can change at run time.
xbrl_dtd::append_hook xbrl_append = nullptr;

// An end tag has the number of its start tag with the top digit 2 in place of 1, as in 0x10000869
// and 0x20000869 for fraction. The numbers run without gaps, and is_ixbrl_token tests the two
// ranges by their ends, so an added element must move those bounds too. The row with the empty
// name ends the table.
const predef_token_list_s ix_elements[] = {
    {"continuation", 0x10000865u, 1}, {"denominator", 0x10000866u, 1}, {"exclude", 0x10000867u, 1},
    {"footnote", 0x10000868u, 1},     {"fraction", 0x10000869u, 1},    {"header", 0x1000086Au, 1},
    {"hidden", 0x1000086Bu, 1},       {"nonFraction", 0x1000086Cu, 1}, {"nonNumeric", 0x1000086Du, 1},
    {"numerator", 0x1000086Eu, 1},    {"references", 0x1000086Fu, 1}, {"relationship", 0x10000870u, 1},
    {"resources", 0x10000871u, 1},    {"tuple", 0x10000872u, 1},
    {"/continuation", 0x20000865u, 0}, {"/denominator", 0x20000866u, 0}, {"/exclude", 0x20000867u, 0},
    {"/footnote", 0x20000868u, 0},     {"/fraction", 0x20000869u, 0},    {"/header", 0x2000086Au, 0},
    {"/hidden", 0x2000086Bu, 0},       {"/nonFraction", 0x2000086Cu, 0}, {"/nonNumeric", 0x2000086Du, 0},
    {"/numerator", 0x2000086Eu, 0},    {"/references", 0x2000086Fu, 0}, {"/relationship", 0x20000870u, 0},
    {"/resources", 0x20000871u, 0},    {"/tuple", 0x20000872u, 0},      {"", 0, 0}};

// These numbers also run without gaps, from 0x30000865 to 0x30000879. validate_value uses those
// two ends as its limits, so a new attribute beyond them would be turned away until the limit is
// moved.
const predef_token_list_s ix_attributes[] = {
    {"arcrole", 0x30000865u, 0x50000000u},    {"contextRef", 0x30000866u, 0x50000000u},
    {"continuedAt", 0x30000867u, 0x50000000u}, {"decimals", 0x30000868u, 0x50000000u},
    {"escape", 0x30000869u, 0x50000000u},     {"footnoteRole", 0x3000086Au, 0x50000000u},
    {"format", 0x3000086Bu, 0x50000000u},     {"fromRefs", 0x3000086Cu, 0x50000000u},
    {"id", 0x3000086Du, 0x50000000u},         {"linkRole", 0x3000086Eu, 0x50000000u},
    {"name", 0x3000086Fu, 0x50000000u},       {"order", 0x30000870u, 0x50000000u},
    {"precision", 0x30000871u, 0x50000000u},  {"scale", 0x30000872u, 0x50000000u},
    {"sign", 0x30000873u, 0x50000000u},       {"target", 0x30000874u, 0x50000000u},
    {"title", 0x30000875u, 0x50000000u},      {"toRefs", 0x30000876u, 0x50000000u},
    {"tupleID", 0x30000877u, 0x50000000u},    {"tupleRef", 0x30000878u, 0x50000000u},
    {"unitRef", 0x30000879u, 0x50000000u},    {"", 0, 0}};

// The nil attribute has its own table because it is entered under the schema instance namespace,
// not the Inline XBRL one.
const predef_token_list_s xs_attributes[] = {{"nil", IX_ATTRIBUTE_NIL, 0x50000000u}, {"", 0, 0}};

// Element by element, a head row then its attributes (1: required).
constexpr uint32_t arcrole = 0x30000865u, context_ref = 0x30000866u, continued_at = 0x30000867u,
                   decimals = 0x30000868u, escape = 0x30000869u, footnote_role = 0x3000086Au, format = 0x3000086Bu,
                   from_refs = 0x3000086Cu, id = 0x3000086Du, link_role = 0x3000086Eu, name = 0x3000086Fu,
                   order = 0x30000870u, precision = 0x30000871u, scale = 0x30000872u, sign = 0x30000873u,
                   target = 0x30000874u, title = 0x30000875u, to_refs = 0x30000876u, tuple_id = 0x30000877u,
                   tuple_ref = 0x30000878u, unit_ref = 0x30000879u, nil = IX_ATTRIBUTE_NIL;
// Rows of one element must stay together, directly behind its head row, whose second field is 0.
// ix_eal_find_attribute stops at the first row of another element, so an attribute placed
// elsewhere would not be found. An element without attributes, such as 0x10000867, has just the
// head row.
const dtd_eal_s ix_eal[] = {
    {0x10000865u, 0, 0}, {0x10000865u, continued_at, 0}, {0x10000865u, id, 0},
    {0x10000866u, 0, 0}, {0x10000866u, format, 0}, {0x10000866u, scale, 0}, {0x10000866u, sign, 0},
    {0x10000867u, 0, 0},
    {0x10000868u, 0, 0}, {0x10000868u, footnote_role, 0}, {0x10000868u, continued_at, 0}, {0x10000868u, id, 0},
    {0x10000868u, title, 0},
    {0x10000869u, 0, 0}, {0x10000869u, context_ref, 1}, {0x10000869u, id, 0}, {0x10000869u, name, 1},
    {0x10000869u, order, 0}, {0x10000869u, target, 0}, {0x10000869u, tuple_ref, 0}, {0x10000869u, unit_ref, 1},
    {0x1000086Au, 0, 0},
    {0x1000086Bu, 0, 0},
    {0x1000086Cu, 0, 0}, {0x1000086Cu, context_ref, 1}, {0x1000086Cu, decimals, 0}, {0x1000086Cu, format, 0},
    {0x1000086Cu, id, 0}, {0x1000086Cu, name, 1}, {0x1000086Cu, nil, 0}, {0x1000086Cu, order, 0},
    {0x1000086Cu, precision, 0}, {0x1000086Cu, target, 0}, {0x1000086Cu, tuple_ref, 0}, {0x1000086Cu, scale, 0},
    {0x1000086Cu, sign, 0}, {0x1000086Cu, unit_ref, 1},
    {0x1000086Du, 0, 0}, {0x1000086Du, context_ref, 1}, {0x1000086Du, continued_at, 0}, {0x1000086Du, escape, 0},
    {0x1000086Du, format, 0}, {0x1000086Du, id, 0}, {0x1000086Du, name, 1}, {0x1000086Du, nil, 0},
    {0x1000086Du, order, 0}, {0x1000086Du, target, 0}, {0x1000086Du, tuple_ref, 0},
    {0x1000086Eu, 0, 0}, {0x1000086Eu, format, 0}, {0x1000086Eu, scale, 0}, {0x1000086Eu, sign, 0},
    {0x1000086Fu, 0, 0}, {0x1000086Fu, id, 0}, {0x1000086Fu, target, 0},
    {0x10000870u, 0, 0}, {0x10000870u, arcrole, 0}, {0x10000870u, from_refs, 0}, {0x10000870u, link_role, 0},
    {0x10000870u, order, 0}, {0x10000870u, to_refs, 0},
    {0x10000871u, 0, 0},
    {0x10000872u, 0, 0}, {0x10000872u, id, 0}, {0x10000872u, name, 0}, {0x10000872u, order, 0},
    {0x10000872u, target, 0}, {0x10000872u, tuple_id, 0}, {0x10000872u, tuple_ref, 0}};
constexpr int ix_eal_rows = sizeof ix_eal / sizeof *ix_eal;
// Adding or removing a row breaks the build until this number is changed as well, which catches a
// row lost by accident.
static_assert(ix_eal_rows == 69);

// Position 0 holds the marker for an implied value and the empty text ends the list, so real
// keywords start at 1. INF therefore becomes 0x38000001, the same number that number_check writes
// directly.
constexpr const char* list_inf_rows[] = {"-@implied@-", "INF", ""};
constexpr auto list_inf_packed = CADREL_PACKED_TEXTS(list_inf_rows);
const char* const* list_inf() { return packed_text_pointers<list_inf_packed>(); }
// Same layout as the INF list: the minus sign is at position 1, which validate_sign relies on when
// it writes 0x38000001 without a search.
constexpr const char* list_sign_rows[] = {"-@implied@-", "-", ""};
constexpr auto list_sign_packed = CADREL_PACKED_TEXTS(list_sign_rows);
const char* const* list_sign() { return packed_text_pointers<list_sign_packed>(); }
// The transformation names of the 2015 registry and the SEC's own.
constexpr const char* list_format_rows[] = {
    "-@implied@-",
    "ixt:booleanfalse", "ixt:booleantrue", "ixt:calindaymonthyear", "ixt:date-day-month",
    "ixt:date-day-month-year", "ixt:date-day-monthname-bg", "ixt:date-day-monthname-cs",
    "ixt:date-day-monthname-cy", "ixt:date-day-monthname-da", "ixt:date-day-monthname-de",
    "ixt:date-day-monthname-el", "ixt:date-day-monthname-en", "ixt:date-day-monthname-es",
    "ixt:date-day-monthname-et", "ixt:date-day-monthname-fi", "ixt:date-day-monthname-fr",
    "ixt:date-day-monthname-hr", "ixt:date-day-monthname-it", "ixt:date-day-monthname-lv",
    "ixt:date-day-monthname-nl", "ixt:date-day-monthname-no", "ixt:date-day-monthname-pl",
    "ixt:date-day-monthname-pt", "ixt:date-day-monthname-ro", "ixt:date-day-monthname-sk",
    "ixt:date-day-monthname-sl", "ixt:date-day-monthname-sv", "ixt:date-day-monthname-year-bg",
    "ixt:date-day-monthname-year-cs", "ixt:date-day-monthname-year-cy", "ixt:date-day-monthname-year-da",
    "ixt:date-day-monthname-year-de", "ixt:date-day-monthname-year-el", "ixt:date-day-monthname-year-en",
    "ixt:date-day-monthname-year-es", "ixt:date-day-monthname-year-et", "ixt:date-day-monthname-year-fi",
    "ixt:date-day-monthname-year-fr", "ixt:date-day-monthname-year-hi", "ixt:date-day-monthname-year-hr",
    "ixt:date-day-monthname-year-it", "ixt:date-day-monthname-year-nl", "ixt:date-day-monthname-year-no",
    "ixt:date-day-monthname-year-pl", "ixt:date-day-monthname-year-pt", "ixt:date-day-monthname-year-ro",
    "ixt:date-day-monthname-year-sk", "ixt:date-day-monthname-year-sl", "ixt:date-day-monthname-year-sv",
    "ixt:date-day-monthroman", "ixt:date-day-monthroman-year", "ixt:date-ind-day-monthname-year-hi",
    "ixt:date-jpn-era-year-month", "ixt:date-jpn-era-year-month-day", "ixt:date-month-day",
    "ixt:date-month-day-year", "ixt:date-month-year", "ixt:date-monthname-day-en", "ixt:date-monthname-day-hu",
    "ixt:date-monthname-day-lt", "ixt:date-monthname-day-year-en", "ixt:date-monthname-year-bg",
    "ixt:date-monthname-year-cs", "ixt:date-monthname-year-cy", "ixt:date-monthname-year-da",
    "ixt:date-monthname-year-de", "ixt:date-monthname-year-el", "ixt:date-monthname-year-en",
    "ixt:date-monthname-year-es", "ixt:date-monthname-year-et", "ixt:date-monthname-year-fi",
    "ixt:date-monthname-year-fr", "ixt:date-monthname-year-hi", "ixt:date-monthname-year-hr",
    "ixt:date-monthname-year-it", "ixt:date-monthname-year-nl", "ixt:date-monthname-year-no",
    "ixt:date-monthname-year-pl", "ixt:date-monthname-year-pt", "ixt:date-monthname-year-ro",
    "ixt:date-monthname-year-sk", "ixt:date-monthname-year-sl", "ixt:date-monthname-year-sv",
    "ixt:date-monthroman-year", "ixt:date-year-day-monthname-lv", "ixt:date-year-month", "ixt:date-year-month-day",
    "ixt:date-year-monthname-day-hu", "ixt:date-year-monthname-day-lt", "ixt:date-year-monthname-en",
    "ixt:date-year-monthname-hu", "ixt:date-year-monthname-lt", "ixt:date-year-monthname-lv", "ixt:datedaymonth",
    "ixt:datedaymonthdk", "ixt:datedaymonthen", "ixt:datedaymonthyear", "ixt:datedaymonthyeardk",
    "ixt:datedaymonthyearen", "ixt:datedaymonthyearin", "ixt:datedoteu", "ixt:datedotus",
    "ixt:dateerayearmonthdayjp", "ixt:dateerayearmonthjp", "ixt:datelongdaymonthuk", "ixt:datelongmonthdayus",
    "ixt:datelongmonthyear", "ixt:datelonguk", "ixt:datelongus", "ixt:datelongyearmonth", "ixt:datemonthday",
    "ixt:datemonthdayen", "ixt:datemonthdayyear", "ixt:datemonthdayyearen", "ixt:datemonthyear",
    "ixt:datemonthyeardk", "ixt:datemonthyearen", "ixt:datemonthyearin", "ixt:dateshortdaymonthuk",
    "ixt:dateshortmonthdayus", "ixt:dateshortmonthyear", "ixt:dateshortuk", "ixt:dateshortus",
    "ixt:dateshortyearmonth", "ixt:dateslashdaymontheu", "ixt:dateslasheu", "ixt:dateslashmonthdayus",
    "ixt:dateslashus", "ixt:dateyearmonthcjk", "ixt:dateyearmonthday", "ixt:dateyearmonthdaycjk",
    "ixt:dateyearmonthen", "ixt:fixed-empty", "ixt:fixed-false", "ixt:fixed-true", "ixt:fixed-zero",
    "ixt:nocontent", "ixt:num-comma-decimal", "ixt:num-comma-decimal-apos", "ixt:num-dot-decimal",
    "ixt:num-dot-decimal-apos", "ixt:num-unit-decimal", "ixt:num-unit-decimal-apos", "ixt:numcomma",
    "ixt:numcommadecimal", "ixt:numcommadot", "ixt:numdash", "ixt:numdotcomma", "ixt:numdotdecimal",
    "ixt:numdotdecimalin", "ixt:numspacecomma", "ixt:numspacedot", "ixt:numunitdecimal", "ixt:numunitdecimalin",
    "ixt:zerodash", "ixt-sec:duryear", "ixt-sec:durmonth", "ixt-sec:durweek", "ixt-sec:durday", "ixt-sec:durhour",
    "ixt-sec:durwordsen", "ixt-sec:numwordsen", "ixt-sec:datequarterend", "ixt-sec:boolballotbox",
    "ixt-sec:yesnoballotbox", "ixt-sec:exchnameen", "ixt-sec:stateprovnameen", "ixt-sec:countrynameen",
    "ixt-sec:edgarprovcountryen", "ixt-sec:entityfilercategoryen", "ixt-sec:numinf", "ixt-sec:numneginf",
    "ixt-sec:numnan", ""};
constexpr auto list_format_packed = CADREL_PACKED_TEXTS(list_format_rows);
const char* const* list_format() { return packed_text_pointers<list_format_packed>(); }
// Two entries are not names: the implied marker in front and the empty text at the end. What is
// left, 173, is also the highest valid position.
constexpr int format_count = static_cast<int>(list_format_packed.size()) - 2;
// Guards the length of the list, not its order. Inserting a name in the middle would still shift
// the stored number of the names behind it, so a new name disturbs least just before the empty
// text.
static_assert(format_count == 173);

// The row starts zeroed, and snprintf cuts a text that is too long and still ends it with a zero,
// so both fields are valid strings.
nsd_entry_s declaration(const char* prefix, const char* uri) {
  nsd_entry_s row{};
  std::snprintf(row.prefix, sizeof row.prefix, "%s", prefix);
  std::snprintf(row.uri, sizeof row.uri, "%s", uri);
  return row;
}

// The rows are built on the first call and live until the program ends, so callers may keep the
// pointer. The last row is zeroed and marks the end. The prefix "(default)" stands for the
// declaration without a prefix.
const nsd_entry_s* default_declarations() {
  static const nsd_entry_s rows[] = {
      declaration("(default)", published_uri::xhtml),
      declaration("xs", published_uri::xml_schema_instance),
      declaration("xlink", published_uri::xlink),
      declaration("xbrli", published_uri::xbrl_instance),
      declaration("xbrldi", published_uri::xbrl_dimensions_instance),
      declaration("xbrldt", published_uri::xbrl_dimensions_taxonomy),
      declaration("iso4217", published_uri::iso4217),
      declaration("ix", published_uri::inline_xbrl_11),
      declaration("ixt", published_uri::ixt_2015),
      declaration("ixt-sec", published_uri::ixt_sec_2015),
      declaration("link", published_uri::xbrl_linkbase),
      nsd_entry_s{}};
  return rows;
}

// Compares plain characters instead of calling isspace, so the result does not depend on the
// locale and a negative char is no problem.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Null gives an empty string, so the checks built on this treat a missing text and a blank one
// alike unless they test for null themselves.
std::string trimmed(const char* text) {
  if (!text) return {};
  const char* end = text + std::strlen(text);
  while (*text && is_blank(*text)) ++text;
  while (end > text && is_blank(end[-1])) --end;
  // For a text of blanks the first loop has already moved text up to end, and the result is empty.
  return std::string(text, end);
}

// The kept codes are positive and the refused code is negative as an int. A test for a result
// below 0 therefore sees just the refusal as a failure, while a kept code reports a doubt about a
// value that may stay.
constexpr int kept_units = 0x00C00000;
constexpr int kept_range = 0x01000000;
constexpr int kept_keyword = 0x01800000;
constexpr int kept_syntax = 0x00400000;
constexpr int refused_required = static_cast<int>(0x81C00000u);

// A plain number within [low, high] whole units; "INF" allowed when asked.
int number_check(const char* text, uint32_t* value, long long low, long long high, bool infinite, bool required) {
  const std::string item = trimmed(text);
  if (required && item.empty()) return refused_required;
  // INF must be tested before the number parser sees the text. The match is exact, so "inf" goes
  // on to the parser.
  if (infinite && item == "INF") {
    if (value) *value = 0x38000001u;
    return 0;
  }
  uint32_t word = 0;
  int rc = xString::string_to_pvalue(item.c_str(), &word);
  // A parser failure is passed on unchanged, and *value has not been written at that point.
  if (rc < 0) return rc;
  // The parsed word is handed out before the unit and range tests, so a caller that gets
  // kept_units or kept_range still receives the number.
  if (value) *value = word;
  const uint32_t kind = word & xString::PT_MASK;
  if (kind != xString::PT_INT && kind != xString::PT_SIGNED_INT) return kept_units;
  long long number = word & xString::PT_VALUE_MASK;
  // A signed number is stored in two's complement in a narrow field, so the sign has to be
  // restored by hand. With the sign bit set, a field of 0x3FFFF38 becomes -200, which is -2 whole
  // units.
  if (kind != xString::PT_INT && (number & xString::PT_SIGN_BIT)) number -= 0x4000000LL;
  // The field counts hundredths, so the limits are multiplied by 100. With a high limit of 16, a
  // field of 1600 passes and 1700 gives kept_range.
  return number >= low * 100 && number <= high * 100 ? 0 : kept_range;
}

// The search starts at 1, so the implied marker in a document's text is not taken for a keyword,
// and 0 is free to mean not found. The comparison is case-sensitive, and the list must end with an
// empty text.
int find_in(const char* const* list, const char* text) {
  for (int i = 1; list[i][0]; ++i)
    if (std::strcmp(list[i], text) == 0) return i;
  return 0;
}

// Appending the vocabulary twice to one target must not use up a second slot for the same
// function. An entry that is already present counts as success.
int add_validator_once(dtd* target, dtd_attribute_validator fn) {
  for (dtd_attribute_validator slot : target->attribute_validator_slots())
    if (slot == fn) return 0;
  return target->add_attribute_validator(fn);
}

// Same rule as for the validators, applied to the list of functions that write keywords as text.
int add_keyword_writer_once(dtd* target, dtd_keyword_to_string fn) {
  for (dtd_keyword_to_string slot : target->keyword_to_strings)
    if (slot == fn) return 0;
  return target->add_keyword_to_string(fn);
}

}  // namespace

// ---- The XBRL model's seam ----

int xbrl_dtd::append_known_schemas(dtd* target) { return xbrl_append ? xbrl_append(target) : 0; }
// There is one hook for the whole program: a later call replaces the earlier one, and null
// switches the step off. Without a hook append_known_schemas returns 0, so create_standard_dtd
// carries on without that model.
void xbrl_dtd::set_append_hook(append_hook fn) { xbrl_append = fn; }

// ---- Appending ----

int ixbrl_dtd::append_known_schema(dtd* target, const char* prefix) {
  if (!target) return ERROR_PARAMETER;
  if (!prefix || !*prefix) prefix = "ix";
  vocabulary_steps::begin_append(target, 0x3003);
  // The prefix is bound first, then the elements and attributes are entered under its namespace. A
  // negative result skips the steps that follow, and the two functions are registered after both
  // tables are in.
  int rc = vocabulary_steps::add_prefix(target, prefix, NS_INLINE_XBRL);
  if (rc >= 0) rc = vocabulary_steps::put_table(target, &target->elements, ix_elements, NS_INLINE_XBRL);
  if (rc >= 0) rc = vocabulary_steps::put_table(target, &target->attributes, ix_attributes, NS_INLINE_XBRL);
  if (rc < 0) return rc;
  if (add_validator_once(target, &ixbrl_dtd::validate_value) < 0) {
    // The second argument, 1 here and 2 below, tells the two failing registrations apart in the
    // report.
    mb::internal("ixbrl_dtd::append_known_schema", 1, -1);
    return ERROR_OVERFLOW;
  }
  if (add_keyword_writer_once(target, &ixbrl_dtd::keyword_to_string_callback) < 0) {
    mb::internal("ixbrl_dtd::append_known_schema", 2, -1);
    return ERROR_OVERFLOW;
  }
  return 0;
}

int ixbrl_dtd::append_known_schema_xs(dtd* target, const char* prefix) {
  if (!target) return ERROR_PARAMETER;
  if (!prefix || !*prefix) prefix = "xs";
  uint32_t token = 0;
  int rc = 0;
  // A prefix already bound to the schema instance namespace is left alone. token is compared after
  // a successful lookup, and a prefix bound to something else still goes through add_prefix.
  if (target->namespace_to_token(prefix, &token) < 0 || token != NS_XML_SCHEMA_INSTANCE)
    rc = vocabulary_steps::add_prefix(target, prefix, NS_XML_SCHEMA_INSTANCE);
  if (rc >= 0) rc = vocabulary_steps::put_table(target, &target->attributes, xs_attributes, NS_XML_SCHEMA_INSTANCE);
  return rc < 0 ? rc : 0;
}

const nsd_entry_s* ixbrl_dtd::get_default_declarations() { return default_declarations(); }

// A null table selects the default declarations. The result of the underlying call is passed on,
// and create_standard_dtd reads a negative one as a buffer that is too small.
int ixbrl_dtd::create_root_element(const nsd_entry_s* table, char* buffer, int size) {
  return dtd::xmlns_create_root_element(table ? table : default_declarations(), "html", buffer, size);
}

int ixbrl_dtd::create_standard_dtd(dtd* target, const char* root) {
  if (!target) return ERROR_PARAMETER;
  // The buffer is declared outside the if block because root may point into it until the tag has
  // been read below.
  char buffer[4096];
  if (!root) {
    if (create_root_element(nullptr, buffer, sizeof buffer) < 0) return ERROR_OVERFLOW;
    root = buffer;
  }
  // The root tag has to be read before the lookup that follows, since its xmlns declarations are
  // what tell which prefix the document uses for Inline XBRL.
  if (target->xmlns_add_tag(root) < 0) {
    mb::internal("ixbrl_dtd::create_standard_dtd", 1, -1);
    return ERROR_CONDITION;
  }
  const int ix = target->xmlns_find_url(NS_INLINE_XBRL);
  // Without an Inline XBRL declaration there is no prefix to append under, so the call ends here,
  // before the doc_type fields are set.
  if (ix < 0) {
    mb::internal("ixbrl_dtd::create_standard_dtd", 2, -1);
    return ERROR_CONDITION;
  }
  // The copy carries over the other doc_type fields and is what default_html receives. The same
  // three values are also set on the target itself, because default_html is skipped when the
  // target is already an html one.
  doc_type_s record = target->doc_type;
  record.syntax = 2;
  record.version = 100;
  record.convention = 2;
  target->doc_type.syntax = 2;
  target->doc_type.version = 100;
  target->doc_type.convention = 2;
  int rc = 0;
  // A target whose class is already "html" keeps what it has, and the vocabularies are added on
  // top of it.
  if (std::strcmp(target->class_name, "html") != 0) rc = target->default_html(7, &record);
  // Uses the document's own prefix: if the root tag binds the namespace to "i", then "i" is
  // appended, not "ix". The text is copied, so later changes to the namespace table cannot alter
  // it.
  const std::string ix_prefix = target->xmlns_table()[static_cast<size_t>(ix)].prefix;
  if (rc >= 0) rc = append_known_schema(target, ix_prefix.c_str());
  if (rc >= 0) rc = xml_dtd::append_known_schema(target);
  if (rc >= 0) {
    const int xs = target->xmlns_find_url(NS_XML_SCHEMA_INSTANCE);
    // A root tag may leave out the schema instance namespace. The nil attribute is then still
    // appended, under the usual prefix "xs".
    const std::string xs_prefix = xs >= 0 ? target->xmlns_table()[static_cast<size_t>(xs)].prefix : "xs";
    rc = append_known_schema_xs(target, xs_prefix.c_str());
  }
  if (rc >= 0) rc = xbrl_dtd::append_known_schemas(target);
  if (rc >= 0) rc = xlink_dtd::append_known_schema(target, "xlink");
  // Positive results of the steps are folded into 0, so callers see either 0 or a negative code.
  return rc < 0 ? rc : 0;
}

// ---- Tokens and the element-attribute table ----

int ixbrl_dtd::is_ixbrl_token(uint32_t token) {
  return (token >= 0x10000865u && token <= 0x10000872u) || (token >= 0x20000865u && token <= 0x20000872u) ? 1 : 0;
}

// Returns 1 for a start tag and 2 for an end tag of fraction, nonFraction and nonNumeric, so the
// caller can tell the two apart without looking at the token again. Other tokens give 0.
int ixbrl_dtd::is_inline_element(uint32_t token) {
  switch (token) {
    case 0x10000869u: case 0x1000086Cu: case 0x1000086Du: return 1;
    case 0x20000869u: case 0x2000086Cu: case 0x2000086Du: return 2;
    default: return 0;
  }
}

// Looks for the head row, and its index is the start that ix_eal_find_attribute expects. For
// denominator, 0x10000866, that is 3.
int ixbrl_dtd::ix_eal_find_element(uint32_t element) {
  for (int i = 0; i < ix_eal_rows; ++i)
    if (ix_eal[i].element == element && ix_eal[i].second == 0) return i;
  return ERROR_EOD;
}

// Begins behind the head row and stays within its element. For fraction the head is row 13, and a
// search for name returns 16, whose flag, read with ix_eal_get_flags, is 1: required. A start
// outside the table gives ERROR_EOD, so a negative result of a failed element search can be passed
// in directly.
int ixbrl_dtd::ix_eal_find_attribute(int start, uint32_t attribute) {
  if (start < 0 || start >= ix_eal_rows) return ERROR_EOD;
  const uint32_t element = ix_eal[start].element;
  for (int i = start + 1; i < ix_eal_rows && ix_eal[i].element == element; ++i)
    if (ix_eal[i].second == attribute) return i;
  return ERROR_EOD;
}

int ixbrl_dtd::ix_eal_get_record(int index, dtd_eal_s* row) {
  if (!row || index < 0 || index >= ix_eal_rows) return ERROR_PARAMETER;
  *row = ix_eal[index];
  return 0;
}

int ixbrl_dtd::ix_eal_get_flags(int index, uint32_t* value) {
  if (!value || index < 0 || index >= ix_eal_rows) return ERROR_PARAMETER;
  *value = ix_eal[index].value;
  return 0;
}

// Gives the upper limit for callers that walk the rows by index with ix_eal_get_record.
int ixbrl_dtd::ix_eal_count() { return ix_eal_rows; }

// ---- Value checks ----

int ixbrl_dtd::validate_value(sgml_element*, uint32_t attribute, const char* text, uint32_t* value, uint32_t,
                              char* message) {
  // ERROR_CONTEXT says that the attribute does not belong to this vocabulary, which differs from a
  // bad value.
  if (attribute < 0x30000865u || attribute > 0x30000879u) return ERROR_CONTEXT;
  switch (attribute) {
    case IX_ATTRIBUTE_DECIMALS: return validate_decimals(text, value, message);
    case IX_ATTRIBUTE_PRECISION: return validate_precision(text, value, message);
    case IX_ATTRIBUTE_SCALE: return validate_scale(text, value, message);
    case IX_ATTRIBUTE_ORDER: return validate_order(text, value, message);
    case IX_ATTRIBUTE_SIGN: return validate_sign(text, value, message);
    case IX_ATTRIBUTE_FORMAT: return validate_format(text, value, message);
    // Both are accepted as they are, even when empty, so they must not fall into the default case,
    // which refuses blank text.
    case IX_ATTRIBUTE_ESCAPE: case IX_ATTRIBUTE_TITLE: return 0;
    // The remaining attributes, such as contextRef or name, are checked for presence alone. *value
    // is left untouched, because there is no number or keyword to report.
    default: return trimmed(text).empty() ? refused_required : 0;
  }
}

// Both limits are included: 128 passes, while 129 is kept with kept_range. INF is allowed, and
// blank text is refused.
int ixbrl_dtd::validate_decimals(const char* text, uint32_t* value, char*) {
  return number_check(text, value, -128, 128, true, true);
}

int ixbrl_dtd::validate_precision(const char* text, uint32_t* value, char*) {
  return number_check(text, value, 0, 16, true, true);
}

// INF is not a keyword here, so that text goes to the number parser like other text. Blank text is
// refused.
int ixbrl_dtd::validate_scale(const char* text, uint32_t* value, char*) {
  return number_check(text, value, -100, 110, false, true);
}

// The one number check that does not refuse blank text itself: the empty string goes to the number
// parser, whose result decides.
int ixbrl_dtd::validate_order(const char* text, uint32_t* value, char*) {
  return number_check(text, value, -100, 100, false, false);
}

int ixbrl_dtd::validate_sign(const char* text, uint32_t* value, char*) {
  const std::string item = trimmed(text);
  if (item.empty()) return refused_required;
  // A plus sign or another text is kept with kept_keyword, and *value is not written.
  if (item != "-") return kept_keyword;
  if (value) *value = 0x38000001u;
  return 0;
}

int ixbrl_dtd::validate_format(const char* text, uint32_t* value, char*) {
  const std::string item = trimmed(text);
  if (item.empty()) return refused_required;
  // The full name is tried first, so the usual prefixes need no further work: "ixt-sec:numnan" is
  // entry 173 and gives 0x380000AD.
  int index = find_in(list_format(), item.c_str());
  if (!index) {
    // The transformation namespaces may be bound to other prefixes.
    const size_t colon = item.find(':');
    // A name can be tried under another prefix if it has text on both sides of the first colon and
    // the prefix is at most 63 characters long.
    if (colon == std::string::npos || colon == 0 || colon > 63 || colon + 1 >= item.size()) return kept_keyword;
    const std::string prefix = item.substr(0, colon), local = item.substr(colon + 1);
    // The two usual prefixes have already failed in the full search. Trying them again would let
    // "ixt:duryear" pass as "ixt-sec:duryear", which is a different name.
    if (local.size() > 255 || prefix == "ixt" || prefix == "ixt-sec" || local.size() > 236) return kept_keyword;
    // The document's prefix is swapped for a listed one, first ixt, then ixt-sec. With
    // "t:numdotdecimal" the search is for "ixt:numdotdecimal", and the stored number is the same
    // as for the listed spelling.
    index = find_in(list_format(), ("ixt:" + local).c_str());
    if (!index) index = find_in(list_format(), ("ixt-sec:" + local).c_str());
    if (!index) return kept_keyword;
  }
  if (value) *value = 0x38000000u | static_cast<uint32_t>(index);
  return 0;
}

int ixbrl_dtd::validate_lang(const char* text, uint32_t*, char*) {
  // Null is refused but blank text is accepted, so a language that is present and empty differs
  // here from one that is absent.
  if (!text) return refused_required;
  const std::string item = trimmed(text);
  if (item.empty()) return 0;
  // Being static, the pattern is compiled once, on the first call that gets this far. "en-US"
  // matches as language and region; "english" does not, since the first part may have just two or
  // three letters. The single-character class leaves out x, which introduces the last group.
  static const std::regex pattern(
      "^[A-Za-z]{2,3}(-[A-Za-z]{3}){0,1}(-[A-Za-z]{4}){0,1}(-(([A-Za-z]{2})|([0-9]{3}))){0,1}"
      "(-(([0-9A-Za-z]{5,8})|([0-9][0-9A-Za-z]{3})))*(-[0-9A-WY-Za-wy-z](-([0-9A-Za-z]{2,8}))*)*"
      "(-x(-([0-9A-Za-z]{2,8}))*)*$");
  // Language tags are short; a long text cannot match and is not handed to
  // the matcher.
  if (item.size() > 256 || !std::regex_match(item, pattern)) return kept_syntax;
  return 0;
}

int ixbrl_dtd::validate_unit_ref(const char* text, uint32_t*, char*) {
  return trimmed(text).empty() ? refused_required : 0;
}

// ---- Keywords ----

const char* const* ixbrl_dtd::get_keyword_list(uint32_t attribute) {
  switch (attribute) {
    case IX_ATTRIBUTE_DECIMALS: case IX_ATTRIBUTE_PRECISION: return list_inf();
    case IX_ATTRIBUTE_SIGN: return list_sign();
    case IX_ATTRIBUTE_FORMAT: return list_format();
    default: return nullptr;
  }
}

// Unlike the value checks, this neither trims the text nor tries other prefixes, so the text must
// match a list entry exactly.
int ixbrl_dtd::string_to_keyword(uint32_t attribute, const char* text, uint32_t* value) {
  // Set before the tests, so that after a failure the caller holds 0xFFFFFFFF and not an old
  // keyword.
  if (value) *value = 0xFFFFFFFFu;
  const char* const* list = get_keyword_list(attribute);
  if (!list) return ERROR_CONTEXT;
  if (!text) return ERROR_EOD;
  const int index = find_in(list, text);
  if (index <= 0) return ERROR_EOD;
  if (value) *value = 0x38000000u | static_cast<uint32_t>(index);
  return 0;
}

int ixbrl_dtd::keyword_to_string(uint32_t attribute, uint32_t value, char* buffer) {
  if (buffer) buffer[0] = 0;
  const char* const* list = get_keyword_list(attribute);
  if (!list) return ERROR_CONTEXT;
  // The low half is the position in the list: 0x38000001 gives 1. The upper half is dropped
  // without a test.
  const uint32_t index = value & 0xFFFFu;
  // Position 0, the implied marker, and the end of the list must not be written out, so the index
  // has to lie between 1 and the last real keyword: 173 for format, 1 for the short lists.
  const uint32_t last = attribute == IX_ATTRIBUTE_FORMAT ? static_cast<uint32_t>(format_count) : 1u;
  if (index < 1 || index > last) return ERROR_SOFT;
  // No size is passed in, so the buffer must hold the longest entry,
  // "ixt:date-ind-day-monthname-year-hi", with its 34 characters and the closing zero. A null
  // buffer turns the call into a test of the value.
  if (buffer) std::strcpy(buffer, list[index]);
  return 0;
}

// Has the signature that the target's list of keyword writers needs; the element plays no part in
// the conversion.
int ixbrl_dtd::keyword_to_string_callback(sgml_element*, uint32_t attribute, uint32_t value, char* buffer) {
  return keyword_to_string(attribute, value, buffer);
}
