// Word lists of the address and name helpers (see xstring_names_data.cpp).
#pragma once

namespace xString::names_data {

// Arrays ended by an empty text.
extern const char* const capitalised_words[];
extern const char* const lower_case_words[];
extern const char* const company_endings[];
extern const char* const company_words[];
extern const char* const name_suffixes[];

}  // namespace xString::names_data
