// Shared by the steps of translate_file: the entry copied out of the list,
// the hook records' state, the same-file test and the quiet message boxes.
#pragma once
#include <cstdint>

#include "FrameWork/Translate/exchange/translate.h"

struct dll_control_s;

namespace translate_detail {

// The hook's script file (or a conversion's script) could not be read.
constexpr int HOOK_SCRIPT_UNREADABLE = static_cast<int>(0xC8000101u);
constexpr int CONVERSION_SCRIPT_UNREADABLE = static_cast<int>(0xC8000001u);

// A copy of list entry `index` when it is in use; false otherwise.
bool copy_entry(int index, xlcl_entry_s* entry);
bool hook_is_set(const sl_hook_s* hook);
// True when the two names stand for one file: the same path once both are
// made absolute and normalised, or one existing file (links, hard links).
bool names_same_file(const char* a, const char* b);
dll_control_s* app_record();
// Whether a project is open (its path is not empty); this host keeps none.
bool project_path_set(const dll_control_s* record);
// Shows a message of the library's table unless the flags ask for no boxes.
int message_unless_quiet(uint32_t conversion_flags, int id);
// The progress message of a built-in conversion code; null for the others.
const char* conversion_message(uint32_t code);
// A pre-process hook's result text applied to the request: 1 when it ends
// the conversion with *result, else 0.
int apply_pre_process_answer(const char* text, translate_select_s* select, int* result);

}  // namespace translate_detail
