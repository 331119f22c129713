// The small XML reader's message texts (library-internal).
#pragma once

namespace xml_mini_parse_text {

extern const char* const unexpected_tag;
extern const char* const unexpected_text;
extern const char* const name_overflow;
extern const char* const qname_overflow;
extern const char* const content_overflow;
extern const char* const error_prefix;
extern const char* const warning_prefix;

}  // namespace xml_mini_parse_text
