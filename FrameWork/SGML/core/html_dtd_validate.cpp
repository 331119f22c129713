// The HTML attribute value checks and their dispatcher by attribute token.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/html_dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/core/packed_texts.h"

namespace {

// Checks the text of an HTML attribute against the rule for that attribute and, in many cases,
// gives the caller a packed value word. The dispatcher finds the attribute token in a table built
// on first use and runs the check named there, mostly through shared helpers for keywords,
// numbers, lists and data: URIs. The value word is input as well as output: if it already holds a
// parsed value, the numeric checks judge that word and do not parse the text. A result of 0 means
// accepted; other results tell what failed, and some checks also write a message. The message
// buffer must be SGML_MESSAGE_SIZE bytes and hold a terminated string on entry, because most
// messages are added behind its present text.
constexpr int kept_syntax = HTML_VALUE_SYNTAX;
constexpr int kept_units = HTML_VALUE_UNITS;
constexpr int kept_range = HTML_VALUE_RANGE;
constexpr int kept_keyword = HTML_VALUE_KEYWORD;
constexpr int kept_overflow = HTML_VALUE_OVERFLOW;
constexpr int kept_whole = HTML_VALUE_WHOLE_UNITS;
constexpr int refused_syntax = HTML_REFUSED_SYNTAX;
constexpr int refused_keyword = HTML_REFUSED_KEYWORD;
constexpr int refused_required = HTML_REFUSED_REQUIRED;
// The cast makes this a negative int (0x83000000 becomes -2097152000 with 32 bits), so it passes
// an rc < 0 test. The next code is built the same way.
constexpr int refused_overflow = static_cast<int>(0x83000000u);
constexpr int refused_format = static_cast<int>(0x84000000u);

// ---- Texts ----

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
// Plain ASCII ranges, so the result does not depend on the locale and bytes above 0x7F never
// count; the letter test below works alike.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Null gives an empty string, the same as blank text. Callers that must tell the two apart test
// the pointer first.
std::string trimmed(const char* text) {
  if (!text) return {};
  // The end is measured from the untrimmed start. For text of blanks only, the first loop reaches
  // the end and the second stops at once, so the range is empty.
  const char* end = text + std::strlen(text);
  while (*text && is_blank(*text)) ++text;
  while (end > text && is_blank(end[-1])) --end;
  return std::string(text, end);
}

// Folds only A to Z, by adding 32 ('A' is 65, 'a' is 97); other bytes must match exactly. Neither
// pointer may be null.
bool equal_no_case(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a + 32) : *a;
    char y = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b + 32) : *b;
    if (x != y) return false;
    // Both texts end at the same place here. If only one had ended, its zero would have differed
    // from the other's character one line earlier.
    if (!x) return true;
  }
}

// Adds to what the message already holds, without a separator, so several findings from one check
// follow each other. A null message means that the caller wants no text.
void append(char* message, const std::string& text) {
  if (!message) return;
  const size_t used = std::strlen(message);
  // Leaves when no further character fits. It also keeps the subtraction below from wrapping
  // around, as both sizes are unsigned.
  if (used >= SGML_MESSAGE_SIZE - 1) return;
  // The text goes in through "%s" because it can quote attribute values, and a percent sign in one
  // must not be read as a format. Text that is too long is cut.
  std::snprintf(message + used, SGML_MESSAGE_SIZE - used, "%s", text.c_str());
}

// Drops any earlier message, unlike append; the data: URI checks use this one.
void replace(char* message, const std::string& text) {
  if (!message) return;
  std::snprintf(message, SGML_MESSAGE_SIZE, "%s", text.c_str());
}

// Gives at least one item: "1,,2" gives "1", "" and "2", and empty text gives one empty item.
// Callers may therefore use the first item without a test.
std::vector<std::string> split(const std::string& text, char separator, bool skip_leading_blanks) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (skip_leading_blanks) {
      // Only blanks in front go. Those behind an item stay, so in "screen , print" the first item
      // is "screen " and the media check sees its blank.
      size_t first = 0;
      while (first < item.size() && is_blank(item[first])) ++first;
      item.erase(0, first);
    }
    items.push_back(item);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return items;
}

// A run of blanks counts as one separator, so no item is empty, and blank text gives no items at
// all, unlike split.
std::vector<std::string> split_blanks(const std::string& text) {
  std::vector<std::string> items;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_blank(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    // Nothing was collected if the text ended in blanks, and this test keeps an empty last item
    // out.
    if (i > start) items.push_back(text.substr(start, i - start));
  }
  return items;
}

// Comma-separated fields as a record: quotes group text that holds commas.
std::vector<std::string> csv_fields(const std::string& text) {
  // Starts with one field so that back() is valid from the first character on; empty text thus
  // gives one empty field.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      // Inside quotes a doubled quote stands for one quote character, so "a""b" in quotes reads as
      // a"b. The second one is skipped, or it would end the quoted part.
      if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else {
        // A single quote character only switches the state and is not copied. If it is never
        // closed, the rest of the text, commas included, stays in one field.
        quoted = !quoted;
      }
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  // Trimming comes last, so blanks at the edges go even when they stood inside the quotes.
  for (std::string& field : fields) field = trimmed(field.c_str());
  return fields;
}

// ---- Tokens of the compiled-in tables, found by name once ----

using name_tokens = std::unordered_map<std::string_view, uint32_t>;

// The first row of each name (values are checked for every attribute read,
// so the tables are not scanned per check).
name_tokens tokens_by_name(const predef_token_list_s* rows) {
  // The keys are views of the names in the rows, not copies, so the rows must live as long as the
  // map; compiled-in tables do.
  name_tokens tokens;
  // emplace leaves a key that is already there alone, which is what lets the first row of a name
  // win.
  for (const predef_token_list_s* row = rows; row->name[0]; ++row) tokens.emplace(row->name, row->token);
  return tokens;
}

// Gives 0 for an unknown name, which the callers take as "no such token". The lookup is
// case-sensitive, so names are passed in upper case.
uint32_t token_of(const name_tokens& tokens, const char* name) {
  const auto found = tokens.find(name);
  return found == tokens.end() ? 0 : found->second;
}
// The map is built on the first call and shared afterwards; the language makes the setup of a
// static local thread-safe.
uint32_t element(const char* name) {
  static const name_tokens tokens = tokens_by_name(predef_elements);
  return token_of(tokens, name);
}
// Kept apart from the element map because a name can be in use on both sides, as CITE and LABEL
// are.
uint32_t attribute(const char* name) {
  static const name_tokens tokens = tokens_by_name(predef_attributes);
  return token_of(tokens, name);
}

uint32_t element_of(const sgml_element* owner) { return owner ? owner->data.element : 0; }

// False without an owner, so a check called with a null element takes its general branch.
bool element_in(const sgml_element* owner, std::initializer_list<const char*> names) {
  const uint32_t token = element_of(owner);
  // Needed because element() also gives 0 for a name that the table lacks; an owner with token 0
  // would otherwise match such a name.
  if (!token) return false;
  for (const char* name : names)
    if (element(name) == token) return true;
  return false;
}

// ---- Keyword lists ----

constexpr const char* list_clear_rows[] = {"-@implied@-", "None", "Left", "Right", "All", ""};
// Row order is part of the stored value in all these lists: a keyword's position is its ordinal,
// so "Left" is 2 in this one. Row 0 is a placeholder that the searches skip by starting at 1 or
// later, and the empty row ends the list. Inserting a row in the middle would renumber those
// behind it.
constexpr auto list_clear_packed = CADREL_PACKED_TEXTS(list_clear_rows);
const char* const* list_clear() { return packed_text_pointers<list_clear_packed>(); }
constexpr const char* list_contenteditable_rows[] = {"-@implied@-", "true", "false", ""};
constexpr auto list_contenteditable_packed = CADREL_PACKED_TEXTS(list_contenteditable_rows);
const char* const* list_contenteditable() { return packed_text_pointers<list_contenteditable_packed>(); }
constexpr const char* list_dir_rows[] = {"-@implied@-", "LTR", "RTL", "AUTO", ""};
constexpr auto list_dir_packed = CADREL_PACKED_TEXTS(list_dir_rows);
const char* const* list_dir() { return packed_text_pointers<list_dir_packed>(); }
constexpr const char* list_draggable_rows[] = {"-@implied@-", "true", "false", "auto", ""};
constexpr auto list_draggable_packed = CADREL_PACKED_TEXTS(list_draggable_rows);
const char* const* list_draggable() { return packed_text_pointers<list_draggable_packed>(); }
constexpr const char* list_dropzone_rows[] = {"-@implied@-", "COPY", "MOVE", "LINK", ""};
constexpr auto list_dropzone_packed = CADREL_PACKED_TEXTS(list_dropzone_rows);
const char* const* list_dropzone() { return packed_text_pointers<list_dropzone_packed>(); }
// Serves both ENCTYPE and FORMENCTYPE.
constexpr const char* list_enctype_rows[] = {"-@implied@-", "application/x-www-form-urlencoded", "multipart/form-data",
                                    "text/plain", ""};
constexpr auto list_enctype_packed = CADREL_PACKED_TEXTS(list_enctype_rows);
const char* const* list_enctype() { return packed_text_pointers<list_enctype_packed>(); }
// Serves METHOD and FORMMETHOD, which answer an unlisted word differently: kept_keyword for the
// first, refused_keyword for the second.
constexpr const char* list_method_rows[] = {"-@implied@-", "GET", "POST", ""};
constexpr auto list_method_packed = CADREL_PACKED_TEXTS(list_method_rows);
const char* const* list_method() { return packed_text_pointers<list_method_packed>(); }
constexpr const char* list_http_equiv_rows[] = {"-@implied@-", "content-type", "default-style", "refresh", ""};
constexpr auto list_http_equiv_packed = CADREL_PACKED_TEXTS(list_http_equiv_rows);
const char* const* list_http_equiv() { return packed_text_pointers<list_http_equiv_packed>(); }
constexpr const char* list_track_kind_rows[] = {"-@implied@-", "captions", "chapters", "descriptions", "metadata", "subtitles", ""};
constexpr auto list_track_kind_packed = CADREL_PACKED_TEXTS(list_track_kind_rows);
const char* const* list_track_kind() { return packed_text_pointers<list_track_kind_packed>(); }
constexpr const char* list_preload_rows[] = {"-@implied@-", "none", "metadata", "auto", ""};
constexpr auto list_preload_packed = CADREL_PACKED_TEXTS(list_preload_rows);
const char* const* list_preload() { return packed_text_pointers<list_preload_packed>(); }
constexpr const char* list_scope_rows[] = {"-@implied@-", "Row", "Col", "Rowgroup", "Colgroup", ""};
constexpr auto list_scope_packed = CADREL_PACKED_TEXTS(list_scope_rows);
const char* const* list_scope() { return packed_text_pointers<list_scope_packed>(); }
constexpr const char* list_scrolling_rows[] = {"-@implied@-", "yes", "no", "auto", ""};
constexpr auto list_scrolling_packed = CADREL_PACKED_TEXTS(list_scrolling_rows);
const char* const* list_scrolling() { return packed_text_pointers<list_scrolling_packed>(); }
constexpr const char* list_shape_rows[] = {"-@implied@-", "Rect", "Circle", "Poly", "Default", ""};
constexpr auto list_shape_packed = CADREL_PACKED_TEXTS(list_shape_rows);
const char* const* list_shape() { return packed_text_pointers<list_shape_packed>(); }
constexpr const char* list_spellcheck_rows[] = {"-@implied@-", "True", "False", ""};
constexpr auto list_spellcheck_packed = CADREL_PACKED_TEXTS(list_spellcheck_rows);
const char* const* list_spellcheck() { return packed_text_pointers<list_spellcheck_packed>(); }
constexpr const char* list_translate_rows[] = {"-@implied@-", "yes", "no", ""};
constexpr auto list_translate_packed = CADREL_PACKED_TEXTS(list_translate_rows);
const char* const* list_translate() { return packed_text_pointers<list_translate_packed>(); }
constexpr const char* list_valign_rows[] = {"-@implied@-", "top", "middle", "bottom", "baseline", ""};
constexpr auto list_valign_packed = CADREL_PACKED_TEXTS(list_valign_rows);
const char* const* list_valign() { return packed_text_pointers<list_valign_packed>(); }
constexpr const char* list_valuetype_rows[] = {"-@implied@-", "DATA", "REF", "OBJECT", ""};
constexpr auto list_valuetype_packed = CADREL_PACKED_TEXTS(list_valuetype_rows);
const char* const* list_valuetype() { return packed_text_pointers<list_valuetype_packed>(); }
constexpr const char* list_wrap_rows[] = {"-@implied@-", "soft", "hard", ""};
constexpr auto list_wrap_packed = CADREL_PACKED_TEXTS(list_wrap_rows);
const char* const* list_wrap() { return packed_text_pointers<list_wrap_packed>(); }
// One numbering for the TYPE keywords of BUTTON (1-3), INPUT (4-13), OL
// (14-18, compared exactly) and UL and LI (19-21).
constexpr const char* list_type_rows[] = {"-@implied@-", "Submit", "Reset", "Button", "Button", "Checkbox", "File", "Hidden",
                                 "Image", "Password", "Radio", "Reset", "Submit", "Text", "1", "a", "A", "i", "I",
                                 "Disc", "Square", "Circle", ""};
// Submit, Reset and Button occur twice (Reset at 2 and 11), so this list must be searched between
// bounds. A search over all of it would give INPUT the ordinals of BUTTON.
constexpr auto list_type_packed = CADREL_PACKED_TEXTS(list_type_rows);
const char* const* list_type() { return packed_text_pointers<list_type_packed>(); }
constexpr const char* list_rel_rows[] = {"-@implied@-", "alternate", "archives", "appendix", "author", "bookmark",
                                "canonical", "chapter", "contents", "copyright", "dns-prefetch", "external", "first",
                                "glossary", "help", "icon", "index", "last", "license", "modulepreload", "next",
                                "nofollow", "noreferrer", "pingback", "preconnect", "prefetch", "preload",
                                "prerender", "prev", "search", "section", "sidebar", "start", "stylesheet",
                                "subsection", "tag", "up", "xref", "shortcut icon", ""};
// "shortcut icon" is one row although it holds a blank; it can match because the whole attribute
// value is compared, not single words.
constexpr auto list_rel_packed = CADREL_PACKED_TEXTS(list_rel_rows);
const char* const* list_rel() { return packed_text_pointers<list_rel_packed>(); }
constexpr const char* list_autocomplete_rows[] = {
    "-@implied@-", "ON", "OFF", "NAME", "HONORIFIC-PREFIX", "GIVEN-NAME", "ADDITIONAL-NAME", "FAMILY-NAME",
    "HONORIFIC-SUFFIX", "NICKNAME", "ORGANIZATION-TITLE", "USERNAME", "NEW-PASSWORD", "CURRENT-PASSWORD",
    "ORGANIZATION", "STREET-ADDRESS", "ADDRESS-LINE1", "ADDRESS-LINE2", "ADDRESS-LINE3", "ADDRESS-LEVEL4",
    "ADDRESS-LEVEL3", "ADDRESS-LEVEL2", "ADDRESS-LEVEL1", "COUNTRY", "COUNTRY-NAME", "POSTAL-CODE", "CC-NAME",
    "CC-GIVEN-NAME", "CC-ADDITIONAL-NAME", "CC-FAMILY-NAME", "CC-NUMBER", "CC-EXP", "CC-EXP-MONTH", "CC-EXP-YEAR",
    "CC-CSC", "CC-TYPE", "TRANSACTION-CURRENCY", "TRANSACTION-AMOUNT", "LANGUAGE", "BDAY", "BDAY-DAY",
    "BDAY-MONTH", "BDAY-YEAR", "SEX", "URL", "PHOTO", "TEL", "TEL-COUNTRY-CODE", "TEL-NATIONAL", "TEL-AREA-CODE",
    "TEL-LOCAL", "TEL-LOCAL-PREFIX", "TEL-LOCAL-SUFFIX", "TEL-EXTENSION", "EMAIL", "IMPP", ""};
constexpr auto list_autocomplete_packed = CADREL_PACKED_TEXTS(list_autocomplete_rows);
const char* const* list_autocomplete() { return packed_text_pointers<list_autocomplete_packed>(); }
constexpr const char* list_mime_rows[] = {
    "-@implied@-", "application/envoy", "application/fractals", "application/futuresplash", "application/hta",
    "application/internet-property-stream", "application/mac-binhex40", "application/msword",
    "application/octet-stream", "application/oda", "application/olescript", "application/pdf",
    "application/pics-rules", "application/pkcs10", "application/pkix-crl", "application/postscript",
    "application/rtf", "application/set-payment-initiation", "application/set-registration-initiation",
    "application/vnd.ms-excel", "application/vnd.ms-outlook", "application/vnd.ms-pkicertstore",
    "application/vnd.ms-pkiseccat", "application/vnd.ms-pkistl", "application/vnd.ms-powerpoint",
    "application/vnd.ms-project", "application/vnd.ms-works", "application/winhlp", "application/x-bcpio",
    "application/x-cdf", "application/x-compress", "application/x-compressed", "application/x-cpio",
    "application/x-csh", "application/x-director", "application/x-dvi", "application/x-gtar", "application/x-gzip",
    "application/x-hdf", "application/x-internet-signup", "application/x-iphone", "application/x-javascript",
    "application/x-latex", "application/x-msaccess", "application/x-mscardfile", "application/x-msclip",
    "application/x-msdownload", "application/x-msmediaview", "application/x-msmetafile", "application/x-msmoney",
    "application/x-mspublisher", "application/x-msschedule", "application/x-msterminal", "application/x-mswrite",
    "application/x-netcdf", "application/x-netcdf", "application/x-perfmon", "application/x-pkcs12",
    "application/x-pkcs7-certificates", "application/x-pkcs7-certreqresp", "application/x-pkcs7-mime",
    "application/x-pkcs7-signature", "application/x-sh", "application/x-shar", "application/x-shockwave-flash",
    "application/x-stuffit", "application/x-sv4cpio", "application/x-sv4crc", "application/x-tar",
    "application/x-tcl", "application/x-tex", "application/x-texinfo", "application/x-troff",
    "application/x-troff-man", "application/x-troff-me", "application/x-troff-ms", "application/x-ustar",
    "application/x-wais-source", "application/x-x509-ca-cert", "application/ynd.ms-pkipko", "application/zip",
    "audio/basic", "audio/mid", "audio/mpeg", "audio/x-aiff", "audio/x-mpegurl", "audio/x-pn-realaudio",
    "audio/x-wav", "image/bmp", "image/cis-cod", "image/gif", "image/ief", "image/jpeg", "image/pipeg", "image/png",
    "image/svg+xml", "image/tiff", "image/x-cmu-raster", "image/x-cmx", "image/x-icon", "image/x-portable-anymap",
    "image/x-portable-bitmap", "image/x-portable-graymap", "image/x-portable-pixmap", "image/x-rgb",
    "image/x-xbitmap", "image/x-xpixmap", "image/x-xwindowdump", "message/rfc822", "text/css", "text/h323",
    "text/html", "text/iuls", "text/plain", "text/richtext", "text/scriptlet", "text/tab-separated-values",
    "text/webviewhtml", "text/x-component", "text/x-setext", "text/x-vcard", "video/mpeg", "video/quicktime",
    "video/x-la-asf", "video/x-ms-asf", "video/x-msvideo", "video/x-sgi-movie", "x-world/x-vrml", ""};
// Used for CODETYPE and for the header of data: URIs, and handed out by get_mime_type_list. A mime
// index reported by validate_uri is a position in this list.
constexpr auto list_mime_packed = CADREL_PACKED_TEXTS(list_mime_rows);
const char* const* list_mime() { return packed_text_pointers<list_mime_packed>(); }

// Ordinal of a keyword between two positions of a list, 0 when absent.
int find_keyword(const char* const* list, const std::string& text, int first, int last, bool exact) {
  // Both bounds are inclusive and the empty end row stops the loop early, so 0x7FFFFFFF as the
  // last position means "to the end of the list".
  for (int i = first; i <= last && list[i][0]; ++i) {
    // The exact form is needed where case carries meaning, as for the OL types "a" and "A".
    if (exact ? std::strcmp(list[i], text.c_str()) == 0 : equal_no_case(list[i], text.c_str())) return i;
  }
  // 0 is free to mean "not found" because the callers start at position 1 or later.
  return 0;
}

// Null and blank text give refused_required, and a word that is not in the list gives the code the
// caller passed as unknown. The value is written only on a match.
int keyword_check(const char* const* list, const char* text, uint32_t* value, int unknown) {
  const std::string item = trimmed(text);
  if (item.empty()) return refused_required;
  int ordinal = find_keyword(list, item, 1, 0x7FFFFFFF, false);
  if (!ordinal) return unknown;
  // The ordinal goes into the low bits: "none" for CLEAR is 1 and gives 0x38000001.
  if (value) *value = 0x38000000u | static_cast<uint32_t>(ordinal);
  return 0;
}

// ---- Numbers ----

// A parsed value: its class and its signed number in hundredths.
struct number_s {
  uint32_t kind;
  // 250 stands for 2.5, which is why limits in whole units are multiplied by 100 before they are
  // compared.
  long long hundredths;
};

// Splits a value word into its class bits and its number, turning the field into a signed value
// where the class has a sign.
number_s read_number(uint32_t word) {
  const uint32_t kind = word & xString::PT_MASK;
  long long field = word & xString::PT_VALUE_MASK;
  // Taking off 0x4000000 undoes the two's complement of the field: with the sign bit set,
  // 0x3FFFF9C becomes -100, that is -1.00. PT_INT is left out because its field has no sign and a
  // large number would turn negative.
  if (kind != xString::PT_INT && (field & xString::PT_SIGN_BIT)) field -= 0x4000000LL;
  return {kind, field};
}

// Unsigned and signed integers are two classes but both count as numbers without a unit.
bool is_plain(const number_s& n) { return n.kind == xString::PT_INT || n.kind == xString::PT_SIGNED_INT; }
bool is_percent(const number_s& n) { return n.kind == xString::PT_PERCENT; }

// The value word of a check: parsed from the text unless the caller's word
// already holds a parsed value. A parse failure is returned as it stands.
int parse_word(const char* text, uint32_t* value, uint32_t* word) {
  // Without a value pointer the word counts as 0, so the text is parsed.
  uint32_t given = value ? *value : 0;
  // 0 and the words from 0xF8000000 up count as "nothing parsed yet". Any other word is used as it
  // is and the text is not looked at.
  if (given == 0 || given >= 0xF8000000u) {
    const std::string item = trimmed(text);
    uint32_t parsed = 0;
    int rc = xString::string_to_pvalue(item.c_str(), &parsed);
    if (rc < 0) return rc;
    given = parsed;
    // The parsed word goes back to the caller before any limit is tested, so it stays stored even
    // if the check then reports a range or unit problem. After a parse failure it is left
    // unchanged.
    if (value) *value = parsed;
  }
  *word = given;
  return 0;
}

// A plain number within [low, high] (in whole units); percentages within
// [percent_low, percent_high] when allowed (percent_low < 0: any
// non-negative one). Negative numbers give negative_code, other classes
// units_code, out of range HTML_VALUE_RANGE.
struct numeric_rule {
  // Only concerns blank text: when false, blank text goes on to the parser. Null text is refused
  // either way.
  bool required;
  long long low, high;
  bool percent;
  long long percent_low, percent_high;
  // Lets rules differ for numbers below zero: -1 gives kept_units for BORDER but kept_range for
  // HSPACE.
  int negative_code;
  int units_code;
  // Rejects fractions: 1.5 is 150 hundredths, which leaves 50 after division by 100.
  bool whole;
};

// The first test that fails decides the answer: missing text, parsing, percentage, unit class,
// sign, range, then fraction. Null text is refused even when the value word already holds a parsed
// number.
int numeric_check(const numeric_rule& rule, const char* text, uint32_t* value) {
  if (!text) return refused_required;
  if (rule.required && trimmed(text).empty()) return refused_required;
  uint32_t word = 0;
  int rc = parse_word(text, value, &word);
  if (rc < 0) return rc;
  const number_s n = read_number(word);
  if (is_percent(n) && rule.percent) {
    if (rule.percent_low < 0) return n.hundredths >= 0 ? 0 : kept_range;
    // With limits of 1 and 100, as for CELLPADDING, the percentage must lie between 100 and 10000
    // hundredths, both included.
    return n.hundredths >= rule.percent_low * 100 && n.hundredths <= rule.percent_high * 100 ? 0 : kept_range;
  }
  // Has to follow the percentage branch. A percentage that the rule does not allow falls through
  // to here and gets the units code.
  if (!is_plain(n)) return rule.units_code;
  // Comes before the range test, which would otherwise answer kept_range for negative numbers and
  // leave the rule's own code unused.
  if (n.hundredths < 0) return rule.negative_code;
  if (n.hundredths < rule.low * 100 || n.hundredths > rule.high * 100) return kept_range;
  if (rule.whole && n.hundredths % 100) return kept_whole;
  return 0;
}

// Values in order: required, low, high, percent, percent_low, percent_high, negative_code,
// units_code, whole. This rule takes 0 to 10000 and no percentage.
constexpr numeric_rule rule_border{false, 0, 10000, false, 0, 0, kept_units, kept_units, false};
// Also applied to CELLSPACING and CHAROFF; takes 0 to 10000 or 1% to 100%.
constexpr numeric_rule rule_cellpadding{false, 0, 10000, true, 1, 100, kept_units, kept_units, false};
// Differs from the BORDER rule only in the answer for negative numbers.
constexpr numeric_rule rule_hspace{false, 0, 10000, false, 0, 0, kept_range, kept_units, false};
// The -1 removes the upper limit for percentages, so 250% is accepted.
constexpr numeric_rule rule_height{true, 0, 10000, true, -1, 0, kept_units, kept_units, false};
// Also used for MAXLENGTH and ROWSPAN, and for COLS and ROWS when the element is not a FRAMESET.
constexpr numeric_rule rule_colspan{false, 1, 10000, false, 0, 0, kept_range, kept_units, false};
// The COLSPAN limits, but blank text is refused before parsing; TABINDEX uses it too.
constexpr numeric_rule rule_span{true, 1, 10000, false, 0, 0, kept_range, kept_units, false};
// The only rule here that insists on whole numbers: 2.5 gives kept_whole.
constexpr numeric_rule rule_start{true, 1, 10000, false, 0, 0, kept_range, kept_units, true};
constexpr numeric_rule rule_frameborder{true, 0, 1, false, 0, 0, kept_range, kept_units, false};

// ---- Lists stored in the element ----

enum class list_kind { coords, media, headers, frameset };

// Splits the text, turns each item into one word, stores the words as a block in the element, and
// packs their count and the block's reference into the value. Blank text is refused for coords and
// headers; for media it becomes one empty item and for a frameset no items.
int list_check(sgml_element* owner, const char* text, uint32_t* value, char* message, list_kind kind) {
  if (!text) return refused_required;
  const std::string whole = trimmed(text);
  if (whole.empty() && (kind == list_kind::coords || kind == list_kind::headers)) return refused_required;
  std::vector<std::string> items;
  if (kind == list_kind::coords) {
    // Blanks around the numbers are kept here and trimmed item by item further down.
    items = split(whole, ',', false);
  } else if (kind == list_kind::media) {
    items = split(whole, ',', true);
  } else {
    items = split_blanks(whole);
  }
  // Header names may have 127 characters, items of the other kinds 255.
  const size_t item_limit = kind == list_kind::headers ? 127 : 255;
  // The size tests run before the first put_string, so an overflow leaves the element's data
  // untouched.
  if (items.size() > 255) return kept_overflow;
  for (const std::string& item : items)
    if (item.size() > item_limit) return kept_overflow;
  int answer = 0;
  // One word for each item in the order of the text; an item that fails puts in 0, so later items
  // keep their positions.
  std::vector<uint32_t> words;
  for (const std::string& item : items) {
    uint32_t word = 0;
    switch (kind) {
      case list_kind::coords:
      case list_kind::frameset: {
        std::string number = trimmed(item.c_str());
        // A frame's relative length ("*", "2*") is its multiplier.
        if (kind == list_kind::frameset && !number.empty() && number.back() == '*') {
          number.pop_back();
          // A lone "*" has no digits left once the star is removed and counts as one share; "2*"
          // simply becomes "2".
          if (number.empty()) number = "1";
        }
        // A bad number does not end the loop. Each one adds its own message, and the answer
        // remembers that at least one failed.
        if (xString::string_to_pvalue(number.c_str(), &word) < 0) {
          append(message, kind == list_kind::coords ? "Value \"" + item + "\" is invalid."
                                                    : "Value " + item + " is invalid.");
          answer = kept_syntax;
          word = 0;
        }
        break;
      }
      case list_kind::media:
        for (char c : item) {
          if (is_blank(c)) {
            append(message, "Spaces not allowed. \"" + item + "\" is invalid.");
            answer = kept_syntax;
            // Leaves only the loop over the characters, so an item with several blanks is reported
            // once. The item is still stored by the next case.
            break;
          }
        }
        [[fallthrough]];
      case list_kind::headers:
        // Without an owner there is nowhere to put the string and the word stays 0; a failed store
        // gives 0 too.
        if (owner && sgml_data::put_string(&owner->data, item.c_str(), &word) < 0) word = 0;
        break;
    }
    words.push_back(word);
  }
  // The count is placed from bit 22 up, and the coords base already uses bit 25, so three bits are
  // free and 7 is the highest count. Longer lists are not stored: coords are refused, while the
  // other kinds return their answer and leave the value alone.
  if (words.size() >= 8) return kind == list_kind::coords ? refused_overflow : answer;
  uint32_t reference = 0;
  // The size is in bytes, four for each word. With no owner or a failed store, the outcome is the
  // same as for a list that is too long.
  if (!owner || sgml_data::put_data(&owner->data, reinterpret_cast<const unsigned char*>(words.data()),
                                    static_cast<int>(words.size() * 4), &reference) < 0)
    return kind == list_kind::coords ? refused_overflow : answer;
  const uint32_t base = kind == list_kind::coords ? 0xEA000000u : 0xE8000000u;
  // Three coordinates stored under reference 5 give 0xEA000000 | 0xC00000 | 5, that is 0xEAC00005.
  // The value is also set when some items were invalid and the answer is kept_syntax.
  if (value) *value = base | (static_cast<uint32_t>(words.size()) << 22) | (reference & 0xFFFFu);
  return answer;
}

// ---- Data URIs ----

// Steps 1-3 of a data: URI after its "data:" (blanks skipped). Gives the
// position after the "," or a refusal with its message.
int read_data_header(const char* text, char* message, size_t* after, int* mime_index, int* encoding) {
  // Jumps over the five characters of "data:" without looking at them, so starts_with_data must
  // have accepted the text first.
  size_t p = 5;
  while (text[p] && is_blank(text[p])) ++p;
  size_t end = p;
  while (text[end] && text[end] != ',' && text[end] != ')' && end - p <= 247) ++end;
  // The scan can stop at a comma with 248 characters in front of it; the second test refuses that
  // case, which leaves 247 as the longest header.
  if (text[end] != ',' || end - p > 247) {
    replace(message, "syntax error or overflow in mine type/encoding");
    return refused_syntax;
  }
  const std::string header(text + p, end - p);
  const std::vector<std::string> parts = split(header, ';', false);
  // The type may be left out: "data:,abc" passes and mime_index keeps the caller's value. The
  // first part exists even for an empty header.
  if (!parts[0].empty()) {
    int ordinal = find_keyword(list_mime(), trimmed(parts[0].c_str()), 1, 0x7FFFFFFF, false);
    if (!ordinal) {
      replace(message, "invalid or unknown mime type");
      return refused_syntax;
    }
    if (mime_index) *mime_index = ordinal;
  }
  // Each part after the type must be "base64" or a known charset, and anything else fails the
  // header. If several set the encoding, the last one counts. In "image/png;base64" the one
  // parameter gives HTML_URI_BASE64.
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string parameter = trimmed(parts[i].c_str());
    if (equal_no_case(parameter.c_str(), "base64")) {
      if (encoding) *encoding = HTML_URI_BASE64;
      continue;
    }
    // Nine characters at least, so "charset=" with nothing behind it is a syntax error and not a
    // lookup of an empty name.
    if (parameter.size() > 8 && equal_no_case(parameter.substr(0, 8).c_str(), "charset=")) {
      int type = charencoding::get_encoding_type(parameter.c_str() + 8);
      // An unknown charset is not answered here; it falls through to the common error below.
      if (type > 0) {
        if (encoding) *encoding = type;
        continue;
      }
    }
    replace(message, "syntax error in encoding");
    return refused_syntax;
  }
  *after = end + 1;
  return 0;
}

// The length is tested first because the five-character copy would otherwise read past the end of
// a short text. Blanks in front are not skipped, so " data:" does not count.
bool starts_with_data(const char* text) {
  return text && std::strlen(text) >= 5 && equal_no_case(std::string(text, 5).c_str(), "data:");
}

// ---- The dispatcher's table ----

enum class check {
  // Attributes with the same rule share one entry. A row with none accepts any text, just as an
  // attribute without a row does.
  none, cdata, face, cdata_title, accept, accept_charset, accesskey, uri_prechecked, uri, archive, boolean,
  autocomplete, axis, border, cellpadding, hspace, height_dispatch, colspan, maxlength, span, start,
  frameborder, cols, size, value_a, width, character, charset, class_name, clear, codetype, keyword, dir_scrolling,
  scope, shape, coords, name, content, frame, rules, headers, id, media, method, rel, sizes, type
};

struct dispatch_row {
  check what;
  // Set for the rows whose check searches a keyword list, null for the others; this is how one
  // check serves many attributes.
  const char* const* list;
};

using dispatch_table = std::unordered_map<uint32_t, dispatch_row>;

// Filled on the first call and only read afterwards, so later checks cost one hash lookup.
const dispatch_table& table() {
  static const dispatch_table rows = [] {
    dispatch_table t;
    auto put = [&](std::initializer_list<const char*> names, check what, const char* const* list = nullptr) {
      for (const char* name : names) {
        // A name that predef_attributes does not hold gives 0 and is left out, so no row is ever
        // filed under token 0.
        uint32_t token = attribute(name);
        // Assignment replaces an earlier row. The single names are entered after the ranges, so
        // they win wherever a range covers them as well.
        if (token) t[token] = {what, list};
      }
    };
    // Event handlers by ranges of the table.
    auto put_range = [&](const char* first, const char* last) {
      // Relies on the tokens between the two names being numbered in sequence: every number from
      // the first to the last, ends included, gets a cdata row.
      uint32_t a = attribute(first), b = attribute(last);
      // If the first name were missing, its 0 would start the loop at token 0 and fill a huge run
      // of rows.
      if (!a || !b) return;
      for (uint32_t token = a; token <= b; ++token) t[token] = {check::cdata, nullptr};
    };
    put_range("ONABORT", "ONBLUR");
    put_range("ONCANPLAY", "ONCLICK");
    put_range("ONCONTEXTMENU", "ONDRAGENTER");
    put_range("ONDRAGLEAVE", "ONKEYUP");
    put_range("ONLOAD", "ONLOADSTART");
    put_range("ONMOUSEDOWN", "ONMOUSEDOWN");
    put_range("ONMOUSEMOVE", "ONSELECT");
    put_range("ONSTALLED", "ONWHEEL");
    // Event handlers that are not checked.
    put({"ONCANCEL", "ONCLOSE", "ONDRAGEXIT", "ONLANGUAGECHANGE", "ONMESSAGE", "ONMOUSEENTER", "ONMOUSELEAVE",
         "ONSHOW", "ONSORT"},
        check::none);
    put({"ABBR", "ALT", "HREFLANG", "LABEL", "LANGUAGE", "PROMPT", "SCHEME", "STANDBY", "TARGET", "VERSION", "LANG",
         "SRCLANG", "PATTERN", "PLACEHOLDER", "SRCDOC", "SUMMARY", "PROPERTY", "STYLE"},
        check::cdata);
    put({"FACE"}, check::face);
    put({"TITLE"}, check::cdata_title);
    put({"ACCEPT"}, check::accept);
    put({"ACCEPT-CHARSET"}, check::accept_charset);
    put({"ACCESSKEY"}, check::accesskey);
    put({"ACTION", "BACKGROUND", "CITE", "CLASSID", "CODE", "CODEBASE", "DATA", "HREF", "LONGDESC", "OBJECT",
         "PROFILE", "SRC"},
        check::uri_prechecked);
    // Same URI check as the group above, but without the shortcut by value type.
    put({"FORMACTION", "POSTER"}, check::uri);
    put({"ARCHIVE"}, check::archive);
    put({"ASYNC", "AUTOFOCUS", "AUTOPLAY", "CHECKED", "COMPACT", "CONTROLS", "DECLARE", "DEFAULT", "DEFER",
         "DISABLED", "DOWNLOAD", "FORMNOVALIDATE", "HIDDEN", "ISMAP", "LOOP", "MULTIPLE", "MUTED", "NOHREF",
         "NORESIZE", "NOSHADE", "NOVALIDATE", "NOWRAP", "READONLY", "REQUIRED", "REVERSED", "SANDBOX", "SELECTED"},
        check::boolean);
    put({"AUTOCOMPLETE"}, check::autocomplete);
    put({"AXIS"}, check::axis);
    put({"BORDER"}, check::border);
    put({"CELLPADDING", "CELLSPACING", "CHAROFF"}, check::cellpadding);
    put({"HSPACE", "VSPACE", "MARGINHEIGHT", "MARGINWIDTH"}, check::hspace);
    put({"HEIGHT"}, check::height_dispatch);
    put({"COLSPAN"}, check::colspan);
    put({"MAXLENGTH", "ROWSPAN"}, check::maxlength);
    put({"SPAN", "TABINDEX"}, check::span);
    put({"START"}, check::start);
    put({"FRAMEBORDER"}, check::frameborder);
    put({"COLS", "ROWS"}, check::cols);
    put({"CHAR"}, check::character);
    put({"CHARSET"}, check::charset);
    put({"CLASS"}, check::class_name);
    put({"CLEAR"}, check::clear, list_clear());
    put({"CODETYPE"}, check::codetype);
    put({"CONTENTEDITABLE"}, check::keyword, list_contenteditable());
    put({"DRAGGABLE"}, check::keyword, list_draggable());
    put({"DROPZONE"}, check::keyword, list_dropzone());
    put({"ENCTYPE", "FORMENCTYPE"}, check::keyword, list_enctype());
    put({"FORMMETHOD"}, check::keyword, list_method());
    put({"HTTP-EQUIV"}, check::keyword, list_http_equiv());
    put({"KIND"}, check::keyword, list_track_kind());
    put({"PRELOAD"}, check::keyword, list_preload());
    put({"SPELLCHECK"}, check::keyword, list_spellcheck());
    put({"TRANSLATE"}, check::keyword, list_translate());
    put({"VALIGN"}, check::keyword, list_valign());
    put({"VALUETYPE"}, check::keyword, list_valuetype());
    put({"WRAP"}, check::keyword, list_wrap());
    // DIR and SCROLLING have one check in common; the list in the row is what tells them apart.
    put({"DIR"}, check::dir_scrolling, list_dir());
    put({"SCROLLING"}, check::dir_scrolling, list_scrolling());
    put({"SCOPE"}, check::scope, list_scope());
    put({"SHAPE"}, check::shape, list_shape());
    put({"COORDS"}, check::coords);
    put({"DIRNAME", "FOR", "FORM", "FORMTARGET", "LIST", "NAME"}, check::name);
    put({"CONTENT"}, check::content);
    put({"FRAME"}, check::frame);
    put({"RULES"}, check::rules);
    put({"HEADERS"}, check::headers);
    put({"ID"}, check::id);
    put({"MEDIA"}, check::media);
    put({"METHOD"}, check::method);
    put({"REL", "REV"}, check::rel);
    put({"SIZE"}, check::size);
    put({"SIZES"}, check::sizes);
    put({"TYPE"}, check::type);
    put({"VALUE"}, check::value_a);
    put({"WIDTH"}, check::width);
    return t;
  }();
  return rows;
}

// Gives 0 as soon as there is one character that is not blank; null counts as blank.
int required(const char* text) { return trimmed(text).empty() ? refused_required : 0; }

}  // namespace

// ---- Dispatcher ----

int html_dtd::validate_value(sgml_element* element, uint32_t attribute, const char* text, uint32_t* value,
                             uint32_t value_type, char* message) {
  // Accepts attribute tokens up to 0x300001F4 and answers anything else with ERROR_CONTEXT before
  // the table is used.
  if ((attribute & TOKEN_KIND_MASK) != TOKEN_KIND_ATTRIBUTE || attribute > 0x300001F4u) return ERROR_CONTEXT;
  const auto& rows = table();
  auto found = rows.find(attribute);
  // An attribute without a row is accepted as it stands, with its value and the message untouched.
  if (found == rows.end()) return 0;
  const dispatch_row& row = found->second;
  // When the caller's value type is the one a case names, the value is accepted without a look at
  // the text. The number differs from case to case.
  auto prechecked = [&](uint32_t type) { return value_type == type; };
  switch (row.what) {
    case check::none: return 0;
    case check::cdata: return validate_cdata(text, 0, message, 0);
    case check::face:
      // Run only for the message it may add; its result is dropped. FACE fails only when the text
      // is null or blank.
      validate_cdata(text, 0, message, 0);
      return text ? required(text) : refused_required;
    case check::cdata_title:
      // Bit 0x08 of the element's flags is passed on and makes the title be checked as UTF-8
      // instead of printable ASCII.
      return validate_cdata(text, 0, message, element && (element->element_flags & 0x08) ? 0x08 : 0);
    case check::accept: return validate_accept(element, text, value, message);
    case check::accept_charset: return validate_accept_charset(element, text, value, message);
    case check::accesskey: return validate_accesskey(element, text, value, message);
    case check::uri_prechecked:
      if (prechecked(0x50000078u)) return 0;
      [[fallthrough]];
    // Only the verdict is wanted here, so the outputs for position, mime type and encoding are
    // null.
    case check::uri: return validate_uri(text, message, 0, nullptr, nullptr, nullptr);
    case check::archive: return validate_archive(element, text, value, message);
    case check::boolean: return validate_bool(text, value, 0, message);
    case check::autocomplete: return validate_autocomplete(element, text, value, message);
    case check::axis: return validate_axis(element, text, value, message);
    case check::border: return validate_border(element, text, value, message);
    case check::cellpadding: return validate_cellpadding_spacing(element, text, value, message);
    case check::hspace: return validate_hspace(element, text, value, message);
    case check::height_dispatch: return numeric_check(rule_height, text, value);
    case check::colspan: return validate_colspan(element, text, value, message);
    case check::maxlength: return numeric_check(rule_colspan, text, value);
    case check::span: return validate_span(element, text, value, message);
    case check::start: return validate_start(element, text, value, message);
    case check::frameborder: return validate_frameborder(element, text, value, message);
    case check::cols: return validate_cols(element, text, value, message);
    case check::size: return validate_size(element, text, value, message);
    case check::value_a: return validate_value_a(element, text, value, message);
    case check::width: return validate_width(element, text, value, message);
    case check::character: return validate_char(element, text, value, message);
    case check::charset: return validate_charset(element, text, value, message);
    case check::class_name: return validate_class(text, message);
    case check::clear:
      if (prechecked(0x50000064u)) return 0;
      return keyword_check(row.list, text, value, refused_keyword);
    case check::codetype:
      if (prechecked(0x5000006Au)) return 0;
      return validate_codetype(element, text, value, message);
    case check::keyword: return keyword_check(row.list, text, value, refused_keyword);
    case check::dir_scrolling:
      if (prechecked(0x50000064u)) return 0;
      return keyword_check(row.list, text, value, refused_keyword);
    case check::scope:
      if (prechecked(0x500000CEu)) return 0;
      return keyword_check(row.list, text, value, refused_keyword);
    case check::shape:
      if (prechecked(0x500000CFu)) return 0;
      return keyword_check(row.list, text, value, refused_keyword);
    case check::coords:
      if (prechecked(0x50000069u)) return 0;
      return validate_coords(element, text, value, message);
    case check::name: return validate_name(element, text, value, message);
    case check::content: return validate_content(element, text, value, message);
    case check::frame:
      if (prechecked(0x500000D2u)) return 0;
      // FRAME and RULES have no keyword search here: unless the value type matches, any text that
      // is not blank passes.
      return validate_content(element, text, value, message);
    case check::rules:
      if (prechecked(0x500000D3u)) return 0;
      return validate_content(element, text, value, message);
    case check::headers: return validate_headers(element, text, value, message);
    // The trimmed string is a temporary that lives until the call returns, so validate_id must not
    // keep the pointer. Null is passed on as null.
    case check::id: return validate_id(text ? trimmed(text).c_str() : nullptr, message);
    case check::media: return validate_media(element, text, value, message);
    case check::method:
      if (prechecked(0x50000064u)) return 0;
      return validate_method(element, text, value, message);
    case check::rel: return validate_rel(element, text, value, message);
    case check::sizes: return validate_sizes(element, text, value, message);
    case check::type: return validate_type(element, text, value, message);
  }
  return 0;
}

// ---- Texts ----

int html_dtd::validate_cdata(const char* text, int, char* message, uint32_t flags) {
  // Null and empty text are accepted, so attributes that need a value must test for it themselves.
  if (!text || !*text) return 0;
  int bad = 0;
  unsigned char first = 0;
  if (flags & 0x08) {
    // A negative result carries the position of the offending byte in its low 24 bits, and that
    // byte is picked for the message. The count is fixed at 1 on this path.
    int rc = unicode::check_as_utf_8_compliant(text);
    if (rc < 0) {
      bad = 1;
      first = static_cast<unsigned char>(text[rc & 0x00FFFFFF]);
    }
  } else {
    for (const char* p = text; *p; ++p) {
      const unsigned char c = static_cast<unsigned char>(*p);
      // Allows 0x20 to 0x7E, so tabs, line ends and bytes from 0x7F up count as bad. "a", a tab
      // and "b" give one bad character starting with 0x09.
      if (c >= 0x20 && c <= 0x7E) continue;
      // Later bad characters only raise the count; the message names the first.
      if (!bad) first = c;
      ++bad;
    }
  }
  if (!bad) return 0;
  char line[96];
  std::snprintf(line, sizeof line, "%d bad character(s) in value (starting with 0x%02X)", bad, first);
  append(message, line);
  return kept_syntax;
}

// Differs from validate_cdata in refusing null and blank text; the characters are then checked on
// the untrimmed value.
int html_dtd::validate_class(const char* text, char* message) {
  if (!text || trimmed(text).empty()) return refused_required;
  return validate_cdata(text, 0, message, 0);
}

// Returns 0 whatever it finds, so bad characters show up only in the message.
int html_dtd::validate_axis(sgml_element*, const char* text, uint32_t*, char* message) {
  if (!text) return 0;
  for (std::string item : split(text, ',', false)) {
    // The item is a copy of the list's entry, so cutting it changes nothing else; characters
    // beyond the first 255 are not checked.
    if (item.size() > 255) item.resize(255);
    validate_cdata(item.c_str(), 0, message, 0);
  }
  return 0;
}

int html_dtd::validate_name(sgml_element*, const char* text, uint32_t*, char* message) {
  if (!text) return refused_required;
  const std::string name = trimmed(text);
  if (name.empty()) return refused_required;
  if (name.size() > 2048) return kept_overflow;
  // Blanks get a loop of their own ahead of the character test, so "a$b c" is reported for its
  // space and not for the "$".
  for (char c : name) {
    if (is_blank(c)) {
      append(message, "Cannot contain spaces");
      return kept_syntax;
    }
  }
  for (char c : name) {
    // No rule for the first character: a name may begin with a digit or a hyphen.
    if (is_letter(c) || is_digit(c) || c == '-' || c == '.' || c == ':' || c == '_') continue;
    append(message, "Must only contain letters, numbers, '_', '-' and/or '.'.");
    return kept_syntax;
  }
  return 0;
}

// Exactly one ASCII letter or digit after trimming; blank text gives kept_range, not
// refused_required. "A" is stored as 0x48000041.
int html_dtd::validate_accesskey(sgml_element*, const char* text, uint32_t* value, char*) {
  const std::string key = trimmed(text);
  if (key.size() != 1 || !(is_letter(key[0]) || is_digit(key[0]))) return kept_range;
  if (value) *value = 0x48000000u + static_cast<unsigned char>(key[0]);
  return 0;
}

int html_dtd::validate_char(sgml_element*, const char* text, uint32_t* value, char*) {
  const std::string item = trimmed(text);
  // Blank text passes, and the value then stays as it was. Unlike an access key, the single
  // character may be of any sort.
  if (item.size() > 1) return kept_range;
  if (value && item.size() == 1) *value = 0x48000000u + static_cast<unsigned char>(item[0]);
  return 0;
}

// Tests only that something other than blanks is there.
int html_dtd::validate_content(sgml_element*, const char* text, uint32_t*, char*) {
  return text ? required(text) : refused_required;
}

// ---- Character sets ----

int html_dtd::validate_char_set(const char* text, char* message) {
  const std::string name = trimmed(text);
  const int type = charencoding::get_encoding_type(name.c_str());
  if (type > 0) return 0;
  // The lookup has three outcomes: above 0 is a known set, 0 is reported as a missing value, and
  // below 0 as an unknown name.
  if (type == 0) {
    append(message, "Missing value for character set");
  } else {
    // At most 64 characters of the name are quoted, to leave room in the message.
    append(message, "Unknown character set '" + name.substr(0, 64) + "'");
  }
  return refused_keyword;
}

// Blank text is caught first and gives refused_required without a message.
int html_dtd::validate_charset(sgml_element*, const char* text, uint32_t*, char* message) {
  if (!text || trimmed(text).empty()) return refused_required;
  return validate_char_set(text, message);
}

// Goes on after an unknown name so that each one gets its message, and returns the code of the
// first failure. A field over 1023 characters ends the check at once.
int html_dtd::validate_accept_charset(sgml_element*, const char* text, uint32_t*, char* message) {
  if (!text) return refused_required;
  int answer = 0;
  for (const std::string& field : csv_fields(text)) {
    if (field.size() > 1023) return refused_required;
    int rc = validate_char_set(field.c_str(), message);
    if (rc && !answer) answer = rc;
  }
  return answer;
}

// Looks only at the length of the fields, at most 1023 characters each; the types themselves are
// not compared with the mime list.
int html_dtd::validate_accept(sgml_element*, const char* text, uint32_t*, char*) {
  if (!text || trimmed(text).empty()) return refused_required;
  for (const std::string& field : csv_fields(text))
    if (field.size() >= 1024) return refused_required;
  return 0;
}

// ---- Keywords ----

int html_dtd::validate_enumerated(sgml_element*, const char* text, uint32_t* value, char*, const char* const* list) {
  // The list comes from the caller and must be built like those above, with a placeholder in row 0
  // and an empty row at the end.
  if (!list) return ERROR_PARAMETER;
  return keyword_check(list, text, value, refused_keyword);
}

int html_dtd::validate_autocomplete(sgml_element*, const char* text, uint32_t* value, char*) {
  return keyword_check(list_autocomplete(), text, value, refused_keyword);
}

int html_dtd::validate_clear(sgml_element*, const char* text, uint32_t* value, char*) {
  return keyword_check(list_clear(), text, value, refused_keyword);
}

int html_dtd::validate_enctype(sgml_element*, const char* text, uint32_t* value, char*) {
  return keyword_check(list_enctype(), text, value, refused_keyword);
}

int html_dtd::validate_method(sgml_element*, const char* text, uint32_t* value, char*) {
  // An unlisted word gives kept_keyword here, where most keyword attributes give refused_keyword.
  return keyword_check(list_method(), text, value, kept_keyword);
}

int html_dtd::validate_rel(sgml_element*, const char* text, uint32_t*, char*) {
  // Passes null for the value, so the caller's word does not receive the ordinal of the match.
  return keyword_check(list_rel(), text, nullptr, kept_keyword);
}

// Searches the list itself instead of using keyword_check and likewise leaves the caller's value
// unchanged.
int html_dtd::validate_codetype(sgml_element*, const char* text, uint32_t*, char*) {
  const std::string item = trimmed(text);
  if (item.empty()) return refused_required;
  return find_keyword(list_mime(), item, 1, 0x7FFFFFFF, false) ? 0 : refused_keyword;
}

// Positions count from 1, since row 0 is the placeholder, and an empty row marks the end.
const char* const* html_dtd::get_mime_type_list() { return list_mime(); }

// The meaning of TYPE depends on the element: plain text for one group, a keyword from a certain
// stretch of the list for the form controls and lists. For other elements any text that is not
// blank is accepted.
int html_dtd::validate_type(sgml_element* element, const char* text, uint32_t* value, char* message) {
  if (!text) return refused_required;
  const std::string item = trimmed(text);
  if (item.empty()) return refused_required;
  if (element_in(element, {"A", "LINK", "OBJECT", "PARAM", "SCRIPT", "STYLE"}))
    return validate_cdata(item.c_str(), 64, message, 0);
  int ordinal = 0;
  if (element_in(element, {"BUTTON"})) {
    // The bounds keep the elements apart: "Reset" is 2 for BUTTON and 11 for INPUT.
    ordinal = find_keyword(list_type(), item, 1, 3, false);
  } else if (element_in(element, {"INPUT"})) {
    ordinal = find_keyword(list_type(), item, 4, 13, false);
  } else if (element_in(element, {"UL"})) {
    ordinal = find_keyword(list_type(), item, 19, 21, false);
  } else if (element_in(element, {"OL"})) {
    // Compared exactly because "a" (15) and "A" (16) are different numbering styles.
    ordinal = find_keyword(list_type(), item, 14, 18, true);
  } else if (element_in(element, {"LI"})) {
    ordinal = find_keyword(list_type(), item, 19, 21, false);
    // An LI can stand in either kind of list, so the numbering styles are tried once the bullet
    // words have failed. No word is in both stretches, so the order does not change the result.
    if (!ordinal) ordinal = find_keyword(list_type(), item, 14, 18, true);
  } else {
    return 0;
  }
  if (!ordinal) return kept_keyword;
  // "reset" on an INPUT is ordinal 11 and gives 0x3800000B.
  if (value) *value = 0x38000000u | static_cast<uint32_t>(ordinal);
  return 0;
}

// ---- Booleans ----

int html_dtd::validate_bool(const char* text, uint32_t* value, int, char*) {
  // Without a value pointer the word is taken as one of the "nothing parsed" values from
  // 0xF8000000 up, so the test below does not apply.
  const uint32_t word = value ? *value : 0xFFFFFFFDu;
  // With text and a parsed word, the top five bits must be those of 0x58000000; a word of another
  // class gives kept_units. A word of 0 counts as parsed here, unlike in parse_word.
  if (text && *text && word < 0xF8000000u) return (word & 0xF8000000u) == 0x58000000u ? 0 : kept_units;
  // A boolean attribute is true by being there, so empty text or an unparsed word is stored as
  // 0x58000001 whatever the text says.
  if (value) *value = 0x58000001u;
  return 0;
}

// ---- Numbers ----

int html_dtd::validate_border(sgml_element*, const char* text, uint32_t* value, char*) {
  return numeric_check(rule_border, text, value);
}

int html_dtd::validate_cellpadding_spacing(sgml_element*, const char* text, uint32_t* value, char*) {
  return numeric_check(rule_cellpadding, text, value);
}

int html_dtd::validate_hspace(sgml_element*, const char* text, uint32_t* value, char*) {
  return numeric_check(rule_hspace, text, value);
}

// Applies the same rule that the dispatcher uses directly for HEIGHT.
int html_dtd::validate_height(sgml_element*, const char* text, uint32_t* value, char*) {
  return numeric_check(rule_height, text, value);
}

int html_dtd::validate_colspan(sgml_element*, const char* text, uint32_t* value, char*) {
  return numeric_check(rule_colspan, text, value);
}

int html_dtd::validate_span(sgml_element*, const char* text, uint32_t* value, char*) {
  return numeric_check(rule_span, text, value);
}

int html_dtd::validate_start(sgml_element*, const char* text, uint32_t* value, char*) {
  return numeric_check(rule_start, text, value);
}

int html_dtd::validate_frameborder(sgml_element*, const char* text, uint32_t* value, char*) {
  return numeric_check(rule_frameborder, text, value);
}

int html_dtd::validate_cols(sgml_element* element, const char* text, uint32_t* value, char* message) {
  // On a FRAMESET the value is a list of lengths kept in the element; elsewhere it is a single
  // number. ROWS comes through here as well.
  if (element_in(element, {"FRAMESET"})) return list_check(element, text, value, message, list_kind::frameset);
  return numeric_check(rule_colspan, text, value);
}

// Parses once and then applies one of three sets of limits, chosen by the element. The parsed word
// is stored even if the limits are not met.
int html_dtd::validate_width(sgml_element* element, const char* text, uint32_t* value, char*) {
  if (!text || trimmed(text).empty()) return refused_required;
  uint32_t word = 0;
  int rc = parse_word(text, value, &word);
  if (rc < 0) return rc;
  const number_s n = read_number(word);
  if (element_in(element, {"APPLET", "COL", "COLGROUP", "HR", "IFRAME", "IMG", "INPUT", "OBJECT", "TABLE", "TD",
                           "TH"})) {
    // This group has no upper limit for percentages, while the last group stops at 100%.
    if (is_percent(n)) return n.hundredths >= 0 ? 0 : kept_range;
    if (!is_plain(n)) return kept_units;
    // 1000000 hundredths are 10000 whole units.
    return n.hundredths >= 0 && n.hundredths <= 1000000 ? 0 : kept_range;
  }
  if (element_in(element, {"PRE"})) {
    // On PRE only a plain number counts, from 1 up and with no upper limit; a percentage gives
    // kept_units.
    if (!is_plain(n)) return kept_units;
    return n.hundredths >= 100 ? 0 : kept_range;
  }
  // Other elements take percentages from 1 to 100, that is 100 to 10000 hundredths.
  if (is_percent(n)) return n.hundredths >= 100 && n.hundredths <= 10000 ? 0 : kept_range;
  if (is_plain(n) && n.hundredths >= 0) return n.hundredths <= 1000000 ? 0 : kept_range;
  // Values of other unit classes end up here and are accepted, where the two groups above answer
  // kept_units.
  return 0;
}

int html_dtd::validate_size(sgml_element* element, const char* text, uint32_t* value, char*) {
  if (!text || trimmed(text).empty()) return refused_required;
  uint32_t word = 0;
  int rc = parse_word(text, value, &word);
  if (rc < 0) return rc;
  const number_s n = read_number(word);
  // Applies to all elements, so a percentage never reaches the limits below.
  if (!is_plain(n)) return kept_units;
  if (element_in(element, {"BASEFONT", "FONT"})) {
    // Font sizes run from 1 to just under 8, in hundredths 100 to 799.
    if (n.hundredths >= 0) return n.hundredths >= 100 && n.hundredths < 800 ? 0 : kept_range;
    // Negative numbers are allowed as far as -7, which is -700 hundredths.
    return n.hundredths >= -700 ? 0 : kept_range;
  }
  // A rule's thickness must be at least 1 and has no upper limit.
  if (element_in(element, {"HR"})) return n.hundredths >= 100 ? 0 : kept_range;
  if (element_in(element, {"INPUT", "SELECT"})) return n.hundredths >= 100 && n.hundredths <= 1000000 ? 0 : kept_range;
  return 0;
}

int html_dtd::validate_value_a(sgml_element* element, const char* text, uint32_t* value, char* message) {
  if (!text) return refused_required;
  // On a list item VALUE is a number from 1 up, so the text is parsed and the word stored; on
  // other elements it is only checked as text.
  if (element_in(element, {"LI"})) {
    if (trimmed(text).empty()) return refused_required;
    uint32_t word = 0;
    int rc = parse_word(text, value, &word);
    if (rc < 0) return rc;
    const number_s n = read_number(word);
    if (!is_plain(n)) return kept_units;
    return n.hundredths >= 100 ? 0 : kept_range;
  }
  // Only asks that the text is not empty: a single blank is enough, since nothing is trimmed here.
  if (element_in(element, {"PROGRESS"})) return *text ? 0 : refused_required;
  return validate_cdata(text, 0, message, 0);
}

// ---- Lists ----

int html_dtd::validate_coords(sgml_element* element, const char* text, uint32_t* value, char* message) {
  return list_check(element, text, value, message, list_kind::coords);
}

int html_dtd::validate_media(sgml_element* element, const char* text, uint32_t* value, char* message) {
  return list_check(element, text, value, message, list_kind::media);
}

int html_dtd::validate_headers(sgml_element* element, const char* text, uint32_t* value, char* message) {
  return list_check(element, text, value, message, list_kind::headers);
}

int html_dtd::validate_sizes(sgml_element*, const char* text, uint32_t*, char*) {
  if (!text) return refused_required;
  const std::string whole = trimmed(text);
  if (whole.empty()) return refused_required;
  // Quotes are looked for in the whole value before it is split, so one anywhere fails it.
  if (whole.find('"') != std::string::npos || whole.find('\'') != std::string::npos) return refused_format;
  // "any" counts only when it is the entire value; as one item among sizes it fails the tests
  // below.
  if (equal_no_case(whole.c_str(), "any")) return 0;
  for (const std::string& item : split_blanks(whole)) {
    size_t x = item.find_first_of("xX");
    // Needs at least one character on each side of the x: "16x16" has it at position 2 of 5, while
    // "x16" and "16x" are refused.
    if (x == std::string::npos || x == 0 || x + 1 >= item.size()) return refused_format;
    // Only the first x is exempt from the digit test, so "16x16x16" fails at the second one.
    for (size_t i = 0; i < item.size(); ++i)
      if (i != x && !is_digit(item[i])) return refused_format;
  }
  return 0;
}

// ---- URIs ----

int html_dtd::validate_uri(const char* text, char* message, int in_parentheses, const char** rest, int* mime_index,
                           int* encoding) {
  // Lets the caller read the outcome from rest: null means that the text is no data: URI and was
  // not examined.
  if (rest) *rest = nullptr;
  if (!starts_with_data(text)) return 0;
  // Points to the start of the text until the header has been read, and stays there if the header
  // fails.
  if (rest) *rest = text;
  size_t after = 0;
  int rc = read_data_header(text, message, &after, mime_index, encoding);
  if (rc < 0) return rc;
  // From here on it points to the data behind the comma.
  if (rest) *rest = text + after;
  if (in_parentheses) {
    // Starts at 1 for the parenthesis that was opened before this text. For "data:,a(b)) " the
    // depth goes 2, 1, 0 and the scan stops at the last parenthesis.
    int depth = 1;
    size_t p = after;
    for (; text[p]; ++p) {
      if (text[p] == '(') ++depth;
      if (text[p] == ')' && --depth == 0) break;
    }
    bool closed = depth == 0;
    if (closed) {
      // Once the outer parenthesis is closed, only blanks may follow; any other character makes
      // the structure bad.
      for (++p; text[p]; ++p)
        if (!is_blank(text[p])) closed = false;
    }
    if (!closed) {
      replace(message, "badly structured data field");
      return refused_syntax;
    }
  }
  return 0;
}

int html_dtd::validate_archive(sgml_element*, const char* text, uint32_t*, char* message) {
  if (!text) return 0;
  // Items that are not data: URIs are passed over. The first data: URI with a bad header ends the
  // check, and those behind it are not read.
  for (const std::string& item : split_blanks(text)) {
    if (!starts_with_data(item.c_str())) continue;
    size_t after = 0;
    int rc = read_data_header(item.c_str(), message, &after, nullptr, nullptr);
    if (rc < 0) return rc;
  }
  return 0;
}

// ---- Kind tests ----

int html_dtd::is_dtd_type_lower_case(uint32_t kind) {
  uint32_t code = kind & 0xFF;
  // A low byte of 0 stands for the default HTML type, which is looked up at the time of the call.
  // Bits above the low byte play no part.
  if (code == 0) code = static_cast<uint32_t>(dtd::get_default_html()) & 0xFF;
  switch (code) {
    // 48 is the one code that is in this list but not in the one of is_dtd_type_xhtml; a change to
    // either list should keep that difference in mind.
    case 2: case 6: case 7: case 48: case 80: case 96: case 128: case 144: return 1;
    default: return 0;
  }
}

// Picks the code as is_dtd_type_lower_case does, including the default for 0. Each type that
// passes here is also lower case.
int html_dtd::is_dtd_type_xhtml(uint32_t kind) {
  uint32_t code = kind & 0xFF;
  if (code == 0) code = static_cast<uint32_t>(dtd::get_default_html()) & 0xFF;
  switch (code) {
    case 2: case 6: case 7: case 80: case 96: case 128: case 144: return 1;
    default: return 0;
  }
}
