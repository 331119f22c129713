// The EDGAR lists of the validator: the elements each rule set allows, the
// attributes each prohibits, the prohibited attribute names and the words
// that count as active content in anchors and images.
#pragma once

namespace hv_edgar_lists {

// Null-terminated lists of names (upper case; compared without case).
extern const char* const edgar_html_elements[];
extern const char* const ixbrl_elements[];
extern const char* const edgar_html_prohibited_attributes[];
extern const char* const ixbrl_prohibited_attributes[];
extern const char* const prohibited_attribute_names[];
// In this order; the first found is reported.
extern const char* const prohibited_anchor_words[];
extern const char* const anchor_active_words[];
extern const char* const image_active_words[];

}  // namespace hv_edgar_lists
