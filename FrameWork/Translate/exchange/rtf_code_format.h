// The text of RTF code laid out one control word or group to a line, the
// work of translate::clean_rtf_code_format apart from the document.
#pragma once
#include <string>

namespace rtf_code_format {

// CR line breaks before every backslash and brace opening a group, groups
// indented two blanks a level, a break after 4096 characters on one line.
// ERROR_OVERFLOW when the text would pass 256 MiB.
int layout(const std::string& source, std::string* out);

}  // namespace rtf_code_format
