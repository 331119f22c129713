// The small XML reader's message texts, as the logs show them.
#include "FrameWork/Support/core/xml_mini_parse_data.h"

namespace xml_mini_parse_text {

const char* const unexpected_tag = "Unexpected or incorrectly placed tag on line %d: %s";
const char* const unexpected_text = "Unexpected text on line %d: %s";
const char* const name_overflow = "Element name overflows internal buffer: %s";
const char* const qname_overflow = "Breaking QName overflows internal buffer: %s";
const char* const content_overflow = "Internal buffer overflow";
const char* const error_prefix = "Error: ";
const char* const warning_prefix = "Warning: ";

}  // namespace xml_mini_parse_text
