// Word and marker tables of the token classifiers (see xstring_classify_data.cpp).
#pragma once

namespace xString::classify_data {

// Arrays ended by an empty text, for scan_list_nc.
extern const char* const month_names[];
extern const char* const day_names[];
extern const char* const honorifics[];
extern const char* const check_boxes[];  // the marked forms are the last two

extern const unsigned char bullets[];     // Windows-1252, ended by 0
extern const char16_t bullets_wide[];     // their UTF-16 values, ended by 0

}  // namespace xString::classify_data
