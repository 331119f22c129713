// Parameter text: items of a name, a colon and a value, separated by line
// ends or delimiter characters ("Format: HTML; Size: 5"). Values are read
// and written as they stand; the `parameter` class adds percent escapes.
#pragma once
#include <cstdint>

namespace xString {

// Copies the value of the first item called `name` (0 for size means
// 0xFFFFF). 0, or ERROR_EOD with an empty output when the item is absent,
// the text null, or the value longer than size - 1 characters.
int get_parameter_value(const char* text, const char* name, char* output, int size, const char* delimiters);
// The value read as a strict decimal int (at most 63 characters).
int get_parameter_value(const char* text, const char* name, int* value, const char* delimiters);

// Readers with the delimiter set ";".
int apply_parameter_value(const char* text, const char* name, int* value);
int apply_parameter_as_bool(const char* text, const char* name, int* value);
// A hexadecimal word ("ff", "0xFF"; an empty value is 0), else a packed
// measure with the result of its reader.
int apply_parameter_value(const char* text, const char* name, uint32_t* value);
// The value's length, or ERROR_OVERFLOW with the output cut to size - 1.
int apply_parameter_value(const char* text, const char* name, char* output, int size);
int is_parameter_true(const char* text, const char* name);

// Reads the item at *position (0 when the pointer is null) and moves the
// position past it: 1 for an item with a value, 0 for a bare name,
// ERROR_EOD at the end, ERROR_OVERFLOW when the name or value does not fit.
int split_parameter_value(const char* text, char* name, char* value, int* position, int name_size,
                          int value_size, const char* delimiters);

// Appends "; " (unless the text is empty), the name, ": " and the value to
// a text buffer of 0xFFFFF bytes; ERROR_OVERFLOW leaves the text alone.
int append_parameter(char* text, const char* name, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int append_parameter(char* text, const char* name, int value);       // "%d"
int append_parameter(char* text, const char* name, uint16_t value);  // "0x%04X"
int append_parameter(char* text, const char* name, uint32_t value);  // "0x%08X"
int append_parameter(char* text, const char* name, uint64_t value);  // "0x%08X%08X"

// name=value items.
// Splits the text in place at ';' outside double quotes; at most
// capacity - 2 items, the list ended by a null. The number of items.
int split_semicolon_parameter_list(char* text, char** items, int capacity);
// The index of the first item whose name (the part before '=') begins the
// given name, or ERROR_EOD. The list ends with a null.
int find_parameter_name_in_list(const char* name, const char* const* items);
// The value after the first '=' (double quotes removed); the characters
// written, or ERROR_OVERFLOW with the output cut to size - 1.
int get_parameter_equal_value(const char* text, char* output, int size);

}  // namespace xString
