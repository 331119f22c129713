// Character tests and URI shape helpers shared by the path functions of the
// file library (library-internal).
#pragma once
#include <cstddef>
#include <cstring>

namespace file::detail {

constexpr int MAX_PATH_TEXT = 4096;

inline bool is_delimiter(char c) { return c == '\\' || c == '/'; }
inline bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Length of a leading "letters:" scheme (2 to 14 letters and the colon), 0
// when the text has none; one letter and a colon is a drive. These three and
// path_component_start ask file::get_uri_scheme / get_uri_components.
int scheme_length(const char* text);
// True for a text with a scheme, known or not, or beginning with "//".
bool has_uri_scheme(const char* text);
// True for a text whose scheme is "file:".
bool is_file_scheme(const char* text);
// Where the path component of a URL or path begins (after the authority and
// the delimiter that ends it), or -1 when there is no path.
int path_component_start(const char* text);
// Drive letter, colon and a delimiter; or two leading backslashes.
bool is_drive_path(const char* text);
bool is_unc(const char* text);
// Windows text (drive letters, UNC names) compares without case; names of
// this system's own file system compare with case.
bool folds_case(const char* a, const char* b);
bool same_char(char a, char b, bool fold, bool delimiters_alike);
// Index of the last '\\' or '/' in the first `length` bytes, or -1.
int last_delimiter(const char* text, size_t length);
// Copies text into a buffer of `size` bytes (0: MAX_PATH_TEXT): its length,
// or ERROR_OVERFLOW with the text cut at size - 1. memmove-safe.
int copy_text(const char* text, size_t length, char* out, int size);

}  // namespace file::detail
