// Conforming a cell or fact text to its XBRL data type: the type is
// classified by its local name, the text cleaned of its HTML once, and the
// instance model's transformation rules that fit the class are tried in
// turn; the first that reads the text gives the value and its format.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/ixbrl/vtq_data_type.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_decimal_arithmetic.h"
#include "FrameWork/Support/strings/xstring_leader.h"
#include "FrameWork/Support/strings/xstring_number.h"
#include "FrameWork/Support/strings/xstring_sgml.h"
#include "FrameWork/Support/strings/xstring_word.h"

namespace {

using rule_fn = int (*)(const char*, char*, char*);

// Pairs a type's local name, without prefix, with the class that picks the branch in
// conform_to_data_type. Names are compared whole and by case, so a form without the "ItemType"
// ending, such as "nonNegativeInteger", needs a row of its own.
struct type_class {
  const char* name;
  uint32_t data_class;
};

// Tested in this order; the first exact name wins.
constexpr type_class type_classes[] = {
    {"byteItemType", VTQ_CLASS_NUMERIC},
    {"decimalItemType", VTQ_CLASS_NUMERIC},
    {"doubleItemType", VTQ_CLASS_NUMERIC},
    {"floatItemType", VTQ_CLASS_NUMERIC},
    {"fractionItemType", VTQ_CLASS_NUMERIC},
    {"integerItemType", VTQ_CLASS_NUMERIC},
    {"intItemType", VTQ_CLASS_NUMERIC},
    {"longItemType", VTQ_CLASS_NUMERIC},
    {"monetaryItemType", VTQ_CLASS_NUMERIC},
    {"negativeIntegerItemType", VTQ_CLASS_NUMERIC},
    {"nonNegativeInteger", VTQ_CLASS_NUMERIC},
    {"nonNegativeIntegerItemType", VTQ_CLASS_NUMERIC},
    {"nonPositiveIntegerItemType", VTQ_CLASS_NUMERIC},
    {"perShareItemType", VTQ_CLASS_NUMERIC},
    {"percentItemType", VTQ_CLASS_NUMERIC},
    {"positiveIntegerItemType", VTQ_CLASS_NUMERIC},
    {"pureItemType", VTQ_CLASS_NUMERIC},
    {"sharesItemType", VTQ_CLASS_NUMERIC},
    {"shortItemType", VTQ_CLASS_NUMERIC},
    {"unsignedByteItemType", VTQ_CLASS_NUMERIC},
    {"unsignedIntItemType", VTQ_CLASS_NUMERIC},
    {"unsignedLongItemType", VTQ_CLASS_NUMERIC},
    {"unsignedShortItemType", VTQ_CLASS_NUMERIC},
    {"normalizedStringItemType", VTQ_CLASS_STRING},
    {"stringItemType", VTQ_CLASS_STRING},
    {"textBlockItemType", VTQ_CLASS_TEXT_BLOCK},
    {"accountingStandardItemType", VTQ_CLASS_MODEL_RULES},
    {"centralIndexKeyItemType", VTQ_CLASS_MODEL_RULES},
    {"conformedNameItemType", VTQ_CLASS_MODEL_RULES},
    {"countryCodeItemType", VTQ_CLASS_MODEL_RULES},
    {"currencyItemType", VTQ_CLASS_MODEL_RULES},
    {"dateOrAsapItemType", VTQ_CLASS_MODEL_RULES},
    {"edgarExchangeCodeItemType", VTQ_CLASS_MODEL_RULES},
    {"edgarStateCountryItemType", VTQ_CLASS_MODEL_RULES},
    {"employerIdItemType", VTQ_CLASS_MODEL_RULES},
    {"fileNumberItemType", VTQ_CLASS_MODEL_RULES},
    {"filerCategoryItemType", VTQ_CLASS_MODEL_RULES},
    {"fiscalPeriodItemType", VTQ_CLASS_MODEL_RULES},
    {"formTypeItemType", VTQ_CLASS_MODEL_RULES},
    {"internationalNameItemType", VTQ_CLASS_MODEL_RULES},
    {"invCompanyType", VTQ_CLASS_MODEL_RULES},
    {"legalEntityIdentifierItemType", VTQ_CLASS_MODEL_RULES},
    {"nineDigitItemType", VTQ_CLASS_MODEL_RULES},
    {"nonemptySequenceNumberItemType", VTQ_CLASS_MODEL_RULES},
    {"otherReportingStandardItemNumberItemType", VTQ_CLASS_MODEL_RULES},
    {"securityReportingObligationItemType", VTQ_CLASS_MODEL_RULES},
    {"securityTitleItemType", VTQ_CLASS_MODEL_RULES},
    {"sequenceNumberItemType", VTQ_CLASS_MODEL_RULES},
    {"sicNumberItemType", VTQ_CLASS_MODEL_RULES},
    {"stateOrProvinceItemType", VTQ_CLASS_MODEL_RULES},
    {"submissionTypeItemType", VTQ_CLASS_MODEL_RULES},
    {"tradingSymbolItemType", VTQ_CLASS_MODEL_RULES},
    {"trueItemType", VTQ_CLASS_MODEL_RULES},
    {"yesNoItemType", VTQ_CLASS_MODEL_RULES},
    {"boolean", VTQ_CLASS_BOOLEAN},
    {"booleanItemType", VTQ_CLASS_BOOLEAN},
    {"dateItemType", VTQ_CLASS_DATE},
    {"durationItemType", VTQ_CLASS_DATE},
    {"gMonthDayItemType", VTQ_CLASS_DATE},
    {"gYearItemType", VTQ_CLASS_DATE},
};

// 4,194,303 bytes. It bounds both the cleaned copy of the text and the XHTML written for a text
// block, so a value buffer passed for a text block must hold this many bytes, terminator included.
constexpr int WORK_SIZE = 0x3FFFFF;
// The message buffer the model's rules write into.
constexpr int RULE_MESSAGE_SIZE = 1024;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Cuts padding from both ends in place.
void trim(char* text) {
  size_t length = std::strlen(text);
  while (length > 0 && is_blank(text[length - 1])) --length;
  // Ending the text here, before the leading scan, makes that scan stop on a text of nothing but
  // blanks: the length is then 0 and the text is already empty.
  text[length] = 0;
  size_t start = 0;
  while (is_blank(text[start])) ++start;
  // The ranges overlap, hence memmove; the extra byte carries the terminator. For " ab " the
  // length is 3 after the first cut and start is 1, so three bytes move: "ab" and its null.
  if (start > 0) std::memmove(text, text + start, length - start + 1);
}

// The fallback used when no rule reads the text: it passes into the value as it stands, cut to
// VTQ_VALUE_SIZE - 1 bytes. The two buffers must not overlap, because memcpy does the work.
void copy_value(const char* text, char* value) {
  const size_t length = std::strlen(text);
  const size_t kept = length < static_cast<size_t>(VTQ_VALUE_SIZE - 1) ? length : VTQ_VALUE_SIZE - 1;
  std::memcpy(value, text, kept);
  value[kept] = 0;
}

// Runs the rule; on a reading the value and the format are kept.
bool try_rule(rule_fn rule, int format, const char* text, char* value, vtq_conform_s& r) {
  char message[RULE_MESSAGE_SIZE] = "";
  // A negative answer means the rule could not read the text. The value is emptied so that nothing
  // half-written reaches the next rule, and r.format keeps what it had; the rule's message is
  // dropped.
  if (rule(text, value, message) < 0) {
    value[0] = 0;
    return false;
  }
  r.format = format;
  return true;
}

// Only booleanItemType is interpreted; the plain "boolean" type has its text copied. The ballot
// box rules get the first claim, then the text is compared as words. Each format number belongs to
// the rule or answer beside it and must move with it.
void conform_boolean(const char* local, const char* text, char* value, vtq_conform_s& r) {
  if (std::strcmp(local, "booleanItemType") != 0) {
    copy_value(text, value);
    return;
  }
  if (try_rule(xbrl_model::load_ixbrl_xfrm_sec_boolballotbox, 164, text, value, r)) return;
  if (try_rule(xbrl_model::load_ixbrl_xfrm_sec_yesnoballotbox, 165, text, value, r)) return;
  // The words, with their white space reduced to single blanks.
  char words[256];
  int length = 0;
  bool blank = false;
  // A run of blanks is only remembered here and written as one blank when another character
  // follows, so leading and trailing runs vanish: " not \t true " becomes "not true". Text beyond
  // 255 characters is not looked at.
  for (const char* p = text; *p && length < static_cast<int>(sizeof words) - 1; ++p) {
    if (is_blank(*p)) {
      blank = length > 0;
      continue;
    }
    // The tighter limit leaves room for the character that follows and the null. At length 254 the
    // blank is dropped, the character takes the last free place and the terminator lands at index
    // 255.
    if (blank && length < static_cast<int>(sizeof words) - 2) words[length++] = ' ';
    blank = false;
    words[length++] = *p;
  }
  words[length] = 0;
  if (xString::is_false(words) || std::strcmp(words, "o") == 0 || std::strcmp(words, "&#168;") == 0) {
    std::strcpy(value, "false");
    r.format = 1;
  } else if (xString::is_true(words) || std::strcmp(words, "&#120;") == 0) {
    std::strcpy(value, "true");
    r.format = 2;
  } else {
    // The original text is kept here, not the collapsed words, and the format is left unset by
    // this call, which is how a caller can tell it from a recognised answer.
    copy_value(text, value);
  }
}

// The first place after the text's first character where the word stands,
// in any case; null for none.
const char* find_unit_word(const char* text, const char* word) {
  // The word must be given in lower case, since only the text's side is lowered. Nothing checks
  // where the word ends, so "year" is also found in "years".
  const size_t length = std::strlen(word);
  if (text[0] == 0) return nullptr;
  // Starting at the second character guarantees that something stands before the unit, as the
  // duration rules are given only that part. The test for empty text above keeps this start from
  // passing the terminator.
  for (const char* p = text + 1; *p; ++p) {
    size_t i = 0;
    while (i < length && p[i] && std::tolower(static_cast<unsigned char>(p[i])) == word[i]) ++i;
    if (i == length) return p;
  }
  return nullptr;
}

// Tries the rules that fit the exact type, in order, and stops at the first that reads the whole
// text; only durations fall back to reading a part of it. A type with no branch here, such as
// gYearItemType, goes straight to the copy at the end.
void conform_date(const char* local, const char* text, char* value, vtq_conform_s& r) {
  if (xString::is_nil(text) || xString::is_nil_pcdata(text)) {
    // The value stays empty because conform_to_data_type cleared it before calling; only the nil
    // mark tells this result from an empty text.
    r.nil = 1;
    r.format = 0;
    return;
  }
  if (std::strcmp(local, "dateItemType") == 0) {
    if (try_rule(xbrl_model::load_ixbrl_xfrm_datemonthdayyear, 56, text, value, r)) return;
    if (try_rule(xbrl_model::load_ixbrl_xfrm_datemonthdayyearen, 61, text, value, r)) return;
    if (try_rule(xbrl_model::load_ixbrl_xfrm_sec_datequarterend, 163, text, value, r)) return;
  } else if (std::strcmp(local, "gMonthDayItemType") == 0) {
    if (try_rule(xbrl_model::load_ixbrl_xfrm_datemonthday, 55, text, value, r)) return;
    if (try_rule(xbrl_model::load_ixbrl_xfrm_datemonthdayen, 58, text, value, r)) return;
  } else if (std::strcmp(local, "durationItemType") == 0) {
    if (try_rule(xbrl_model::load_ixbrl_xfrm_sec_durwordsen, 161, text, value, r)) return;
    static const struct {
      const char* word;
      rule_fn rule;
      int format;
    } units[] = {
        {"year", xbrl_model::load_ixbrl_xfrm_sec_duryear, 156},
        {"month", xbrl_model::load_ixbrl_xfrm_sec_durmonth, 157},
        {"week", xbrl_model::load_ixbrl_xfrm_sec_durweek, 158},
        {"day", xbrl_model::load_ixbrl_xfrm_sec_durday, 159},
        {"hour", xbrl_model::load_ixbrl_xfrm_sec_durhour, 160},
    };
    // Reached only when the worded duration rule has refused the whole text. For "18 months" no
    // "year" is found, "month" is found at index 3, and the month rule is given "18 ". If a unit's
    // rule refuses its part, the next unit is tried.
    for (const auto& unit : units) {
      const char* at = find_unit_word(text, unit.word);
      if (at == nullptr) continue;
      const std::string before(text, static_cast<size_t>(at - text));
      if (try_rule(unit.rule, unit.format, before.c_str(), value, r)) {
        // Marks that the rule read only the part before the unit word and not the full text.
        r.adjusted = 1;
        return;
      }
    }
  }
  copy_value(text, value);
}

// Reads the text into a magnitude, applies scale and percent to it as decimal strings, and puts
// the sign back last. The text is edited in place, so the caller must pass a writable copy.
// Returns 1 with a value, a copied text or a nil, and a negative code on failure.
int conform_numeric(char* text, char* value, vtq_conform_s& r) {
  // Closing parentheses go; an opening one still marks the number negative.
  char* out = text;
  // Writing into the same buffer works because out never gets ahead of p.
  for (const char* p = text; *p; ++p)
    if (*p != ')') *out++ = *p;
  *out = 0;
  xString::is_financial_s reading{};
  const int financial = xString::is_financial(text, &reading);
  if (financial && (reading.flags & xString::FINANCIAL_BADLY_FORMED)) {
    if (r.log) r.log->add_message(&r.entry, "Error: Syntax issue with numeric value '%.32s'", text);
    value[0] = 0;
    return ERROR_SYNTAX;
  }
  // Tested before the check for a non-number, so a nil reading counts whatever is_financial
  // returned.
  if (reading.nil) {
    r.nil = 1;
    value[0] = 0;
    return 1;
  }
  if (!financial) {
    // Text that is no figure may still be a number in words. If that rule fails too, the text is
    // copied and the result is still 1, with no format set.
    if (!try_rule(xbrl_model::load_ixbrl_xfrm_sec_numwordsen, 162, text, value, r)) copy_value(text, value);
    return 1;
  }
  char number[xString::SM_MAX + 1] = "";
  {
    char plain[4096];
    char message[RULE_MESSAGE_SIZE] = "";
    // Brings the figure to the plain form that sm_multiply is given below. The length test must
    // come before the strcpy, since plain is a buffer of a different size from number, which holds
    // SM_MAX characters.
    if (xbrl_model::load_ixbrl_xfrm_numdotdecimal(reading.number, plain, message) < 0 ||
        std::strlen(plain) > static_cast<size_t>(xString::SM_MAX)) {
      copy_value(text, value);
      return ERROR_SYNTAX;
    }
    std::strcpy(number, plain);
  }
  if (r.scale != 0) {
    int scale = r.scale;
    // The limit also protects factor: at 20 it takes 21 digits and a null, at -20 it takes 22
    // characters and a null, both within 32 bytes. The clamped scale is still applied, and r.scale
    // itself is not changed.
    if (scale > 20 || scale < -20) {
      r.entry.type = LOG_WARNING;
      if (r.log) r.log->add_message(&r.entry, "Warning: Excessive scale value %d", scale);
      scale = scale > 0 ? 20 : -20;
    }
    char factor[32];
    // Builds the power of ten as text. Scale 3 gives "1" and three zeros, "1000"; scale -2 gives
    // "0.", one zero and the "1" at index 3, so "0.01".
    if (scale > 0) {
      factor[0] = '1';
      std::memset(factor + 1, '0', static_cast<size_t>(scale));
      factor[scale + 1] = 0;
    } else {
      std::strcpy(factor, "0.");
      std::memset(factor + 2, '0', static_cast<size_t>(-scale - 1));
      factor[2 - scale - 1] = '1';
      factor[2 - scale] = 0;
    }
    char product[xString::SM_MAX + 1];
    const int multiplied = xString::sm_multiply(number, factor, product);
    // On failure the value holds the text, not a partly scaled figure, and the arithmetic's code
    // is returned.
    if (multiplied < 0) {
      copy_value(text, value);
      return multiplied;
    }
    std::strcpy(number, product);
  }
  // The percent sign is no part of the value, so the figure is divided by a hundred: "5%" becomes
  // 0.05. This comes after the scale, so a figure that has both gets both.
  if (reading.percent) {
    char product[xString::SM_MAX + 1];
    const int multiplied = xString::sm_multiply(number, "0.01", product);
    if (multiplied < 0) {
      copy_value(text, value);
      return multiplied;
    }
    std::strcpy(number, product);
    // The field is unsigned, so -2 is stored as 4,294,967,294 and has to be cast back to a signed
    // int to be read.
    r.decimals = static_cast<uint32_t>(-2);
    r.adjusted = 1;
  }
  std::snprintf(value, VTQ_VALUE_SIZE, "%s%s", reading.negative ? "-" : "", number);
  r.format = 140;
  return 1;
}

}  // namespace

// A null or unlisted name gives VTQ_CLASS_UNKNOWN, for which conform_to_data_type returns 0 with
// an empty value.
uint32_t vtq_data_type::classify_data_type(const char* local_name) {
  if (local_name == nullptr) return VTQ_CLASS_UNKNOWN;
  for (const type_class& entry : type_classes)
    if (std::strcmp(entry.name, local_name) == 0) return entry.data_class;
  return VTQ_CLASS_UNKNOWN;
}

// The fragment as XHTML body code: EDGAR tags removed, revision marks as
// redline spans, no header, code breaks, folded and rewrapped lines.
int vtq_data_type::make_xhtml_code(const char* fragment, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return ERROR_PARAMETER;
  // Emptied before any step that can fail, so each later error leaves an empty string in the
  // buffer.
  buffer[0] = 0;
  if (fragment == nullptr || !fragment[0]) return 0;
  mapped_data document;
  uint64_t map_flags = MD_MAP_KEEP_TABS;
  if (int rc = document.map_string(fragment, &map_flags, nullptr); rc < 0) return rc;
  xStringPool pool;
  sgml_tools tools;
  if (int rc = tools.make_xhtml(&document, &pool, nullptr, 0x3147); rc < 0) return rc;
  const int length = pool.get_pool_size();
  // Equality is refused too, because the terminator needs a byte. An oversized result is never
  // cut, since a cut could fall inside a tag.
  if (length >= size) return ERROR_OVERFLOW;
  // The pool was created for this call, so the output begins at offset 0.
  if (length > 0) std::memcpy(buffer, pool.get_string_pointer(0), static_cast<size_t>(length));
  buffer[length] = 0;
  return 0;
}

// Returns 1 when the value was set or the text found nil, 0 when the type is unknown or the
// model's rules refuse the text, and a negative code on failure. A 1 does not prove that a rule
// matched, as several branches fall back to copying the text.
int vtq_data_type::conform_to_data_type(const char* data_type, const char* text, char* value,
                                        vtq_conform_s* record) {
  if (value == nullptr) return ERROR_PARAMETER;
  value[0] = 0;
  if (data_type == nullptr) return ERROR_PARAMETER;
  if (text == nullptr) text = "";
  vtq_conform_s local{};
  // The record carries settings in (class, scale, log) and findings out. Findings such as nil and
  // adjusted are only ever set here, never cleared, so a record used again must be reset by the
  // caller.
  vtq_conform_s& r = record ? *record : local;
  char prefix[128], local_name[256];
  const int split = xString::sgml_get_qname_parts(data_type, prefix, sizeof prefix, local_name, sizeof local_name);
  if (split < 0) return split;
  // A class already in the record is kept, and then the numeric and text_block flags also stay as
  // the caller left them. Reusing a record for another type without resetting the class would
  // apply the earlier type's rules.
  if (r.data_class == VTQ_CLASS_UNKNOWN) {
    r.data_class = classify_data_type(local_name);
    if (r.data_class == VTQ_CLASS_NUMERIC) r.numeric = 1;
    if (r.data_class == VTQ_CLASS_TEXT_BLOCK) r.text_block = 1;
  }
  // The text is cleaned once; every rule reads the cleaned copy.
  super_buffer work;
  const char* prepared = text;
  // A text block skips the cleaning because its markup is the content, which make_xhtml_code needs
  // to see. Other texts lose their HTML and outer blanks first.
  if (!(r.numeric == 0 && r.text_block == 1 && std::strstr(local_name, "textBlockItemType"))) {
    const int cleaned = clean_out_html_code(text, work, WORK_SIZE);
    if (cleaned < 0) return cleaned;
    trim(work);
    prepared = work;
  }
  switch (r.data_class) {
    case VTQ_CLASS_BOOLEAN:
      conform_boolean(local_name, prepared, value, r);
      return 1;
    case VTQ_CLASS_DATE:
      conform_date(local_name, prepared, value, r);
      return 1;
    case VTQ_CLASS_MODEL_RULES: {
      char message[RULE_MESSAGE_SIZE] = "";
      int format = 0;
      // This call takes the full type name with its prefix, whereas the other branches work from
      // the local name.
      const int answer = xbrl_model::transform_on_data_type(data_type, prepared, value, message, &format);
      std::snprintf(r.message, sizeof r.message, "%s", message);
      if (answer < 0) {
        // A refusal is an answer of 0 and not an error code; what the rule wrote stays in
        // r.message.
        value[0] = 0;
        return 0;
      }
      r.format = format;
      return 1;
    }
    case VTQ_CLASS_NUMERIC:
      // The numeric reading edits the text; a text used as given is copied.
      if (prepared == text) {
        copy_value(text, work);
        prepared = work;
      }
      return conform_numeric(work, value, r);
    case VTQ_CLASS_STRING:
      copy_value(prepared, value);
      return 1;
    case VTQ_CLASS_TEXT_BLOCK:
      make_xhtml_code(prepared, value, WORK_SIZE);
      return 1;
    default:
      return 0;
  }
}
