// URI helpers of the file library: encoding a text as a URI component.
#pragma once

namespace file {

// Writes the text with every reserved, control, blank and 8-bit byte as '%'
// and two upper-case hexadecimal digits. size 0: no limit; otherwise an
// output that would pass size - 4 before the next byte ends the work with
// ERROR_OVERFLOW (out terminated). 0 on success; ERROR_PARAMETER for null.
int encode_uri_component(const char* text, char* out, int size);

}  // namespace file
