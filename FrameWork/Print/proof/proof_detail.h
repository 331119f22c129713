// Helpers the proof's writers share: ASCII comparisons without case, text
// replacement, the page-total text, the page break, and whole-file reads and
// writes on the proof's handle.
#pragma once
#include <cstddef>
#include <string>

#include "Platform/win_types.h"

namespace proof_detail {

// What starts a new page in a proof's HTML.
inline constexpr char BREAK_DIV[] = "<DIV STYLE=\"Page-Break-Before: Always\"></DIV>\r\n";

bool same_no_case(const char* a, const char* b, size_t length);
// The text (remaining characters left) starts with prefix, without case.
bool starts_no_case(const char* text, size_t remaining, const char* prefix);
std::string replace_no_case(const std::string& text, const char* what, const std::string& with);
std::string replace_exact(const std::string& text, const char* what, const std::string& with);
// A page count as the 17 characters that replace a marker.
std::string total_text(int count);
// The file-name part of a path ("\" or "/" delimiters), empty for null.
std::string file_name_part(const char* path);
// The whole file from its start; the position is kept. False on failure.
bool read_whole(HANDLE file, std::string* text);
// Writes the text over the file from its start; the position is kept.
bool write_at_start(HANDLE file, const std::string& text);
// Appends text at the file's current position. 0 or the write's result.
int write_text(HANDLE file, const std::string& text);

}  // namespace proof_detail
