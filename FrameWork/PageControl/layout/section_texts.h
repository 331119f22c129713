// The diagnostics the section compose writes through the diagnostic hook,
// kept as the page view has always worded them.
#pragma once

namespace section_texts {

constexpr int ENTITY_LEVEL = 4;
// Entity texts are cut to this many characters in the messages.
constexpr int ENTITY_TEXT_CUT = 32;
constexpr const char* INVALID_ENTITY = "Invalid character entity \"%.32s\"";
constexpr const char* RANGE_ERROR = "Range error in entity \"%.32s\"";
constexpr const char* UTF16_CONFLICT = "UTF-16 conflict with entity \"%.32s\"";
constexpr const char* CONTROL_CHARACTER = "Control char '%s' ignored in most browsers";
// The progress window's line of a full compose.
constexpr const char* PROGRESS_LINE = "Line %d of %d";

}  // namespace section_texts
