// The HTML DTD's attribute value checks: the dispatcher that every HTML
// family DTD carries in an attribute-validator slot, the single checks it
// forwards to (exported for the CSS model and the editors), the kind tests
// by letter case, and direct reads of the compiled-in HTML tables.
#pragma once
#include <cstdint>

#include "FrameWork/SGML/core/dtd_predef_tables.h"

class sgml_element;

// Answers of the checks: 0 valid; a value-error code (bits 22-26) keeps
// the value and marks it; the same code with the error class bits refuses it.
constexpr int HTML_VALUE_SYNTAX = 0x00400000;
constexpr int HTML_VALUE_UNITS = 0x00C00000;
constexpr int HTML_VALUE_RANGE = 0x01000000;
constexpr int HTML_VALUE_KEYWORD = 0x01800000;
constexpr int HTML_VALUE_OVERFLOW = 0x02400000;
constexpr int HTML_VALUE_WHOLE_UNITS = 0x02800000;
constexpr int HTML_REFUSED_SYNTAX = static_cast<int>(0x80400000u);
constexpr int HTML_REFUSED_KEYWORD = static_cast<int>(0x81800000u);
constexpr int HTML_REFUSED_REQUIRED = static_cast<int>(0x81C00000u);

// The encoding a data: URI names with ";base64".
constexpr int HTML_URI_BASE64 = 32;

class html_dtd {
 public:
  // An ID value: a letter or "_" first, then letters, digits, "_", "-" and
  // ".". 0, or ERROR_SOFT with the error kind in bits 22-26 (7 for an empty
  // value, 1 otherwise) and the reason appended to the message (1,024 bytes)
  // when one is given.
  static int validate_id(const char* text, char* message);

  // The dispatcher: picks the check by attribute token. A value type equal
  // to an attribute's pre-checked type skips the check. ERROR_CONTEXT for a
  // token that is no HTML attribute.
  static int validate_value(sgml_element* element, uint32_t attribute, const char* text, uint32_t* value,
                            uint32_t value_type, char* message);

  // Single checks: element, text, value word (may be null), message buffer
  // of SGML_MESSAGE_SIZE bytes (may be null; explanations are appended).
  static int validate_accept(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_accept_charset(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_accesskey(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_archive(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_autocomplete(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_axis(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_border(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_cellpadding_spacing(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_charoffset(sgml_element* element, const char* text, uint32_t* value, char* message) {
    return validate_cellpadding_spacing(element, text, value, message);
  }
  static int validate_char(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_charset(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_clear(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_codetype(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_cols(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_colspan(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_maxlength(sgml_element* element, const char* text, uint32_t* value, char* message) {
    return validate_colspan(element, text, value, message);
  }
  static int validate_content(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_face(sgml_element* element, const char* text, uint32_t* value, char* message) {
    return validate_content(element, text, value, message);
  }
  static int validate_frame(sgml_element* element, const char* text, uint32_t* value, char* message) {
    return validate_content(element, text, value, message);
  }
  static int validate_rules(sgml_element* element, const char* text, uint32_t* value, char* message) {
    return validate_content(element, text, value, message);
  }
  static int validate_coords(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_enctype(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_frameborder(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_headers(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_height(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_hspace(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_marginheight(sgml_element* element, const char* text, uint32_t* value, char* message) {
    return validate_hspace(element, text, value, message);
  }
  static int validate_marginwidth(sgml_element* element, const char* text, uint32_t* value, char* message) {
    return validate_hspace(element, text, value, message);
  }
  static int validate_media(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_method(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_name(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_rel(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_rev(sgml_element* element, const char* text, uint32_t* value, char* message) {
    return validate_rel(element, text, value, message);
  }
  static int validate_size(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_sizes(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_span(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_tabindex(sgml_element* element, const char* text, uint32_t* value, char* message) {
    return validate_span(element, text, value, message);
  }
  static int validate_start(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_type(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_value_a(sgml_element* element, const char* text, uint32_t* value, char* message);
  static int validate_width(sgml_element* element, const char* text, uint32_t* value, char* message);

  static int validate_bool(const char* text, uint32_t* value, int ignored, char* message);
  // Printable text: bytes 0x20-0x7E, or with flag 0x08 valid UTF-8. The size
  // is not used.
  static int validate_cdata(const char* text, int size, char* message, uint32_t flags);
  static int validate_class(const char* text, char* message);
  static int validate_char_set(const char* text, char* message);
  // A keyword of a list whose entry 0 is "-@implied@-" and that ends with an
  // empty text; the value word becomes the ordinal with 0x38000000.
  static int validate_enumerated(sgml_element* element, const char* text, uint32_t* value, char* message,
                                 const char* const* list);
  // A data: URI (any other text is valid, rest null): the media type must be
  // a known MIME type and its parameters base64 or a known charset. In
  // parentheses (a CSS url()), the data must close the url's parenthesis.
  // rest points after the ","; the MIME ordinal and the encoding (32 for
  // base64, else the charset's encoding type) are given back. Every output
  // may be null; messages replace the buffer's content.
  static int validate_uri(const char* text, char* message, int in_parentheses, const char** rest, int* mime_index,
                          int* encoding);

  // Exported and accepting everything.
  static int validate_align(sgml_element*, const char*, uint32_t*, char*) { return 0; }
  static int validate_content_type(sgml_element*, const char*, uint32_t*, char*) { return 0; }
  static int validate_datetime(sgml_element*, const char*, uint32_t*, char*) { return 0; }
  static int validate_float(sgml_element*, const char*, uint32_t*, char*) { return 0; }
  static int validate_ids(sgml_element*, const char*, uint32_t*, char*) { return 0; }
  static int validate_name(const char*, char*) { return 0; }
  static int create_standard_dtd() { return 0; }

  // The keyword lists of the checks (entry 0 "-@implied@-", ending with "").
  static const char* const* get_mime_type_list();

  // Kind tests by letter case and syntax (kind 0: the process default).
  static int is_dtd_type_lower_case(uint32_t kind);
  static int is_dtd_type_xhtml(uint32_t kind);

  // The stored name of an element or closing tag, attribute or CSS property
  // of the compiled-in HTML tables; the description of an element start tag.
  // Unknown tokens give an empty buffer and ERROR_EOD.
  static int get_token_name(uint32_t token, char* buffer);
  static int get_token_description(uint32_t token, char* buffer);
  static const predef_token_list_s* get_css_property_list() { return predef_css_properties; }
};
