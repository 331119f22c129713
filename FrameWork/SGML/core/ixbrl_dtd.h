// The Inline XBRL vocabulary of a dtd: its elements, attributes and their
// element-attribute table, the value checks and keyword lists of the ix
// attributes, the standard Inline XBRL DTD with its default namespace
// declarations, and the EDGAR validation callbacks of the EDGAR kinds.
#pragma once
#include <cstdint>

#include "FrameWork/SGML/core/dtd.h"

class sgml_element;
class sgml_parse;

constexpr uint32_t IX_ATTRIBUTE_ARCROLE = 0x30000865u;
constexpr uint32_t IX_ATTRIBUTE_CONTEXT_REF = 0x30000866u;
constexpr uint32_t IX_ATTRIBUTE_CONTINUED_AT = 0x30000867u;
constexpr uint32_t IX_ATTRIBUTE_DECIMALS = 0x30000868u;
constexpr uint32_t IX_ATTRIBUTE_ESCAPE = 0x30000869u;
constexpr uint32_t IX_ATTRIBUTE_FOOTNOTE_ROLE = 0x3000086Au;
constexpr uint32_t IX_ATTRIBUTE_FORMAT = 0x3000086Bu;
constexpr uint32_t IX_ATTRIBUTE_FROM_REFS = 0x3000086Cu;
constexpr uint32_t IX_ATTRIBUTE_ID = 0x3000086Du;
constexpr uint32_t IX_ATTRIBUTE_LINK_ROLE = 0x3000086Eu;
constexpr uint32_t IX_ATTRIBUTE_NAME = 0x3000086Fu;
constexpr uint32_t IX_ATTRIBUTE_ORDER = 0x30000870u;
constexpr uint32_t IX_ATTRIBUTE_PRECISION = 0x30000871u;
constexpr uint32_t IX_ATTRIBUTE_SCALE = 0x30000872u;
constexpr uint32_t IX_ATTRIBUTE_SIGN = 0x30000873u;
constexpr uint32_t IX_ATTRIBUTE_TARGET = 0x30000874u;
constexpr uint32_t IX_ATTRIBUTE_TITLE = 0x30000875u;
constexpr uint32_t IX_ATTRIBUTE_TO_REFS = 0x30000876u;
constexpr uint32_t IX_ATTRIBUTE_TUPLE_ID = 0x30000877u;
constexpr uint32_t IX_ATTRIBUTE_TUPLE_REF = 0x30000878u;
constexpr uint32_t IX_ATTRIBUTE_UNIT_REF = 0x30000879u;
constexpr uint32_t IX_ATTRIBUTE_NIL = 0x300008C9u;

class ixbrl_dtd {
 public:
  // Appends the ix names under the prefix (default "ix") with token
  // 0x600000A3 and installs the ix value check and keyword writer.
  static int append_known_schema(dtd* target, const char* prefix = nullptr);
  // The XML Schema instance prefix (default "xs") and its "nil" attribute.
  static int append_known_schema_xs(dtd* target, const char* prefix = nullptr);
  // An Inline XBRL DTD from a root start tag (null: the default root).
  static int create_standard_dtd(dtd* target, const char* root = nullptr);
  // The root start tag "html" with the table's declarations (null: the
  // eleven defaults).
  static int create_root_element(const nsd_entry_s* table, char* buffer, int size);
  static const nsd_entry_s* get_default_declarations();

  static int is_ixbrl_token(uint32_t token);
  static int is_inline_element(uint32_t token);

  // The ix element-attribute table (head rows with attribute 0).
  static int ix_eal_find_element(uint32_t element);
  static int ix_eal_find_attribute(int start, uint32_t attribute);
  static int ix_eal_get_record(int index, dtd_eal_s* row);
  static int ix_eal_get_flags(int index, uint32_t* value);
  static int ix_eal_count();

  static int validate_value(sgml_element* element, uint32_t attribute, const char* text, uint32_t* value,
                            uint32_t value_type, char* message);
  static int validate_decimals(const char* text, uint32_t* value, char* message);
  static int validate_format(const char* text, uint32_t* value, char* message);
  static int validate_order(const char* text, uint32_t* value, char* message);
  static int validate_precision(const char* text, uint32_t* value, char* message);
  static int validate_scale(const char* text, uint32_t* value, char* message);
  static int validate_sign(const char* text, uint32_t* value, char* message);
  static int validate_lang(const char* text, uint32_t* value, char* message);
  static int validate_unit_ref(const char* text, uint32_t* value, char* message);

  static int keyword_to_string_callback(sgml_element* element, uint32_t attribute, uint32_t value, char* buffer);
  static int keyword_to_string(uint32_t attribute, uint32_t value, char* buffer);
  static int string_to_keyword(uint32_t attribute, const char* text, uint32_t* value);
  static const char* const* get_keyword_list(uint32_t attribute);

  // The EDGAR validation callbacks. Their TABLE and revision counts belong
  // to the calling thread; a call without element or parser resets them.
  static int edgar_element_callback(sgml_element* element, char* message, int* severity);
  static int edgar_text_callback(sgml_parse* parser, char* message, int* severity);
  // The flags word of the calling thread's validation: bit 0 a revision tag
  // as markup or an escaped closing one, bit 1 an escaped opening one.
  static uint32_t edgar_flags();
};
