// The seam to the XBRL model's vocabularies: the XBRL model registers its
// appender at start-up; until then appending them does nothing.
#pragma once

#include <cstdint>

class dtd;

class xbrl_dtd {
 public:
  using append_hook = int (*)(dtd* target);
  // Appends the XBRL vocabularies (instance, dimensions, linkbase...); 0
  // while no XBRL model is registered.
  static int append_known_schemas(dtd* target);
  static void set_append_hook(append_hook fn);

  // The rest is the XBRL model's (FrameWork/SGML/xbrl/xbrl_dtd.cpp);
  // append_standard_schemas is the appender this seam is made for.
  static int append_standard_schemas(dtd* target);
  // One base schema each, under the prefix given or its default.
  static int append_link_schema(dtd* target, const char* prefix);
  static int append_xbrli_schema(dtd* target, const char* prefix);
  static int append_data_types_schema(dtd* target, const char* prefix);
  static int append_dimension_schema(dtd* target, const char* prefix);
  static int append_taxonomy_schema(dtd* target, const char* prefix);
  static int append_ugt_schema(dtd* target, const char* prefix);
  // One namespace's token lists, re-sorted; no prefix token.
  static int append_xbrli_tokens(dtd* target);
  static int append_link_tokens(dtd* target);
  static int append_xbrldt_tokens(dtd* target);
  static int append_xbrldi_tokens(dtd* target);
  static int append_reference_2004_tokens(dtd* target);
  static int append_enumeration_tokens(dtd* target);
  static int append_enumeration_2_tokens(dtd* target);
  // Item-type codes in the low 12 bits of a flag word; out holds 128 bytes.
  static int xbrli_type_to_flag(const char* type, uint32_t* flags, dtd* target);
  static int flag_to_xbrli_type(uint32_t flags, char* out);
};
