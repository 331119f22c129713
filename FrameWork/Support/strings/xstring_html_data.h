// The HTML element list shared by the HTML text tests (library-internal).
#pragma once

namespace xString::detail {

// Element names separated by single blanks, lower case.
extern const char* const html_element_list;

}  // namespace xString::detail
