// Inside the simple HTML renderer: its message texts and small helpers
// its files share.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/result_codes.h"

namespace hr {

// Messages of the renderer's log; each quotes the item it is about.
inline constexpr const char* msg_invalid_entity = "Invalid character entity: '%s'";
inline constexpr const char* msg_entity_range = "Character entity out of range: '%s'";
inline constexpr const char* msg_text_position = "Text in invalid position: '%s'";
inline constexpr const char* msg_table_in_table = "Table in table not allowed";
inline constexpr const char* msg_out_of_context = "Tag out of context: '%s'";
inline constexpr const char* msg_too_many_columns = "Too many columns: '%s'";
inline constexpr const char* msg_improper_width = "Improper value for width: '%s'";
inline constexpr const char* msg_conflicting_width = "Conflicting value for width: '%s'";
inline constexpr const char* msg_no_width = "Failure to set width: '%s'";
inline constexpr const char* msg_stack_overflow = "Stack overflow, to complex: '%s'";
inline constexpr const char* msg_stack_underflow = "Stack underflow, coding error: '%s'";
inline constexpr const char* msg_nesting = "Nesting coding error: '%s'";
inline constexpr const char* msg_border = "Invalid border parameter";

constexpr uint32_t opening(uint32_t token) { return (token & 0x0FFFFFFFu) | 0x10000000u; }
constexpr uint32_t closing(uint32_t token) { return (token & 0x0FFFFFFFu) | 0x20000000u; }

}  // namespace hr
