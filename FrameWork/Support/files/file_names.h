// Questions about one file and names for new ones: temporary and numbered
// names, corrected long names, attributes and their text, creation and
// last-write times, sizes and existence. Names are UTF-8 in 4096-byte
// buffers unless said otherwise.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

namespace file {

// The state of a numbered file sequence (page0001.htm, page0002.htm ...).
struct file_sequence_s {
  char name[4096];           // the sample, then the next free name
  char base_name[4096];      // the sample without extension and trailing digits
  char extension[4096];      // a dot and the sample's extension, or a dot alone
  char number_format[32];    // "%0Nd", N the count of the sample's digits
  int number;                // the sample's number, then the last one found
};

// Makes, creates (empty) and registers a unique temporary file; `extension`
// may be null or empty.
int get_temp_filename(char* name, const char* extension, const char* owner);

// Creates the first free numbered file; its handle, or -1 with the code in
// *result.
HANDLE sequential_create(const char* base, const char* extension, char* name, int* number, int* result,
                         const char* format);
// The first free numbered name from *number on (1 without a pointer): the
// number, or ERROR_SOFT (ORed with a Windows error when a name could not
// be tried; ERROR_SOFT | 80 when every number up to 99998 is taken).
int sequential_get_next_name(const char* base, const char* extension, char* name, int* number, const char* format);
int sequential_get_next_name(file_sequence_s* sequence);
// Splits a sample name into base, extension, format and number: the number,
// or ERROR_SOFT for a sample without 1 to 9 trailing digits.
int sequential_create_image(const char* sample, char* base, char* extension, char* format, int* number);
int sequential_create_image(file_sequence_s* sequence);

// The long form of a name with its stored letter case; `corrected` null
// works in place.
int get_corrected_filename(char* name, char* corrected);
int get_file_long_name(const char* name, char* file_name);
int get_path_long_name(const char* path, char* long_path);
// 1 when there is an 8.3 alternate name (never here), else 0 with the long
// name.
int get_file_short_name(const char* name, char* file_name);
int get_path_short_name(const char* path, char* short_path);

int get_file_attributes(HANDLE handle, uint32_t* attributes);
int get_file_attributes(const char* name, uint32_t* attributes);
int set_file_attributes(const char* name, uint32_t attributes);
// "Archive, Hidden, Read Only" or, short, "A H R".
int attribute_to_string(uint32_t attributes, char* text, int short_form);

int get_create_time(HANDLE handle, FILETIME* time, int silent);
int get_create_time(const char* name, FILETIME* time);
int get_modified_time(HANDLE handle, FILETIME* time, int silent);
int get_modified_time(const char* name, FILETIME* time);
// A null time is left unchanged; the creation time cannot be set here.
int set_file_times(HANDLE handle, const FILETIME* created, const FILETIME* modified);
int set_file_times(const char* name, const FILETIME* created, const FILETIME* modified);

int get_size(const char* name, uint32_t* size);
int get_size(HANDLE handle, uint64_t* size, int local_only);
int get_size(const char* name, uint64_t* size);

// 1 when a file or folder of that name exists, else 0.
int does_file_exist(const char* name);
// 0 only when the folder `path` is plainly not there (path not found); an
// existing but unreadable folder, or any other answer, gives 1.
int does_path_exist(const char* path);

}  // namespace file
