// Helpers shared by the document's own source files and nowhere else.
#pragma once
#include <cstdint>

namespace md_detail {

// Switches of the shared application record's flag word.
constexpr uint64_t APP_EDIT_LOG = 0x4000000;
constexpr uint64_t APP_OPEN_STATUS = 0x2000000;

// The process-wide "No Memory Image" setting, read once.
bool no_memory_image();
// Tests and benchmarks: 1 or 0 replaces the setting, -1 restores it.
void force_no_memory_image(int value);
uint32_t now_seconds();
// The share setting of the application record (0 to 2).
int share_setting();

// The document's string-table messages.
int show_message(bool silent, int id, const char* argument = nullptr);
int show_message_code(bool silent, int id, int code);

}  // namespace md_detail
