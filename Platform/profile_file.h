// The profile-file engine behind ini files: the Windows profile semantics
// that settings rely on (sections and keys without case, trimmed values,
// quotes removed, CR LF lines, NUL-separated lists), over atomic writes.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// A value, or with a null key the key names of the section, or with a null
// section the section names, as GetPrivateProfileStringA answers them. A
// missing file, section or key gives the default (trailing blanks cut).
// Returns the characters copied; a value that does not fit is cut to
// size - 1 (returned), a list that does not fit ends in two NULs and
// returns size - 2. The last error is 2 when nothing was found.
uint32_t profile_get_string(const char* section, const char* key, const char* default_value,
                            char* buffer, uint32_t size, const char* file);

// Stores a value; a null value deletes the key and a null key the whole
// section. Creates the file when missing. False with the last error set;
// names or values holding a line break (and keys holding '=', section
// names holding ']') are refused with 87, as they would corrupt the file.
bool profile_write_string(const char* section, const char* key, const char* value, const char* file);

// The lines of a section as "name=value" strings, each ended by a NUL and
// the whole by a further NUL; the count returned excludes that last NUL.
uint32_t profile_get_section(const char* section, char* buffer, uint32_t size, const char* file);

// Replaces the lines of a section with a NUL-separated list (read within
// data_size bytes); a null list deletes the section.
bool profile_write_section(const char* section, const char* data, size_t data_size, const char* file);

// The section names of a file as a NUL-separated list.
uint32_t profile_get_section_names(char* buffer, uint32_t size, const char* file);

// Settings files past this size are not read.
constexpr size_t PROFILE_MAX_FILE_SIZE = 64u << 20;

}  // namespace platform
