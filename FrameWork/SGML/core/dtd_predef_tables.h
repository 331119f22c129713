// The compiled-in HTML vocabulary: the token tables (elements, attributes,
// CSS properties, character entities) and the element-attribute and
// element-context map sets that every HTML-family DTD is loaded from.
#pragma once
#include <cstdint>

// One row of a compiled-in token table; a table ends with an empty name.
// The name lies in the row, not behind a pointer, so that the tables need
// no relocation when the program is loaded; a longer name stops the build.
constexpr int PREDEF_NAME_SIZE = 36;
struct predef_token_list_s {
  char name[PREDEF_NAME_SIZE];
  uint32_t token;
  uint32_t flags;
};

extern const predef_token_list_s predef_elements[];        // 300 rows
extern const int predef_elements_count;
extern const predef_token_list_s predef_attributes[];      // 289 rows
extern const int predef_attributes_count;
extern const predef_token_list_s predef_css_properties[];  // 410 rows
extern const int predef_css_properties_count;
extern const predef_token_list_s predef_char_entities[];   // 253 rows
extern const int predef_char_entities_count;

// One row of a map set, in the layout of the maps' own rows: element token,
// second token (an attribute, or a permitted parent; 0 on the element's head
// row) and value (attribute bits 1 required, 2 one-of group, 4 deprecated;
// head-row context bits 0x10 end tag optional, 0x20 empty, 0x01 top only).
// Rows are sorted by element, then second token.
struct predef_map_row_s {
  uint32_t element;
  uint32_t second;
  uint32_t value;
};

// Element-attribute sets (generated into dtd_predef_maps_generated.cpp).
extern const predef_map_row_s predef_eal_html32_edgar[];   // EDGAR HTML 3.2 hybrid
extern const int predef_eal_html32_edgar_count;
extern const predef_map_row_s predef_eal_xhtml_edgar[];    // XHTML/XBRL EDGAR
extern const int predef_eal_xhtml_edgar_count;
extern const predef_map_row_s predef_eal_ixbrl[];          // iXBRL EDGAR
extern const int predef_eal_ixbrl_count;
extern const predef_map_row_s predef_eal_html32[];         // HTML 3.2 and 2.0
extern const int predef_eal_html32_count;
extern const predef_map_row_s predef_eal_html401_strict[]; // HTML 4.01 strict and XHTML
extern const int predef_eal_html401_strict_count;
extern const predef_map_row_s predef_eal_html401_loose[];  // HTML 4.01 transitional
extern const int predef_eal_html401_loose_count;
extern const predef_map_row_s predef_eal_html5[];          // HTML 5
extern const int predef_eal_html5_count;

// Element-context sets.
extern const predef_map_row_s predef_ecl_html32[];         // HTML 3.2
extern const int predef_ecl_html32_count;
extern const predef_map_row_s predef_ecl_xhtml[];          // XHTML
extern const int predef_ecl_xhtml_count;
