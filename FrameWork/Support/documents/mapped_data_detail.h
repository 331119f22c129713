// Helpers shared by the document's own source files and nowhere else.
#pragma once
#include <cstdint>

#include "FrameWork/Support/documents/mapped_data.h"

namespace md_detail {

// Switches of the shared application record's flag word.
constexpr uint64_t APP_EDIT_LOG = 0x4000000;
constexpr uint64_t APP_OPEN_STATUS = 0x2000000;

// The process-wide "No Memory Image" setting, read once.
bool no_memory_image();
// Tests and benchmarks: 1 or 0 replaces the setting, -1 restores it.
void force_no_memory_image(int value);
// The least size of a file opened only for reading that is read through a
// file image rather than windows of it; tests lower it (0 restores it).
uint64_t file_image_from();
void force_file_image_from(uint64_t bytes);
uint32_t now_seconds();
// The share setting of the application record (0 to 2).
int share_setting();

// The document's string-table messages.
int show_message(bool silent, int id, const char* argument = nullptr);
int show_message_code(bool silent, int id, int code);

// The bytes a line's text takes where it is kept (two a unit when wide).
inline uint64_t text_bytes(const md_data_entry_s& entry) {
  return uint64_t{entry.length & MD_COUNT_MASK} * ((entry.line_flags & MD_LINE_WIDE) ? 2 : 1);
}

}  // namespace md_detail
