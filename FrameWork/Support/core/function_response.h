// The function response: a short text of "name: value" entries joined by
// "; " that an operation leaves in the application record for its caller,
// and the reading of the parameters given to the function being run.
#pragma once
#include <cstdint>

namespace support {

int clear_function_response();
// Appends "name: value" (the entry cut to 1023 characters); ERROR_OVERFLOW
// leaves the response alone when the entry does not fit in 4095 characters.
int set_function_response(const char* name, const char* format, ...) __attribute__((format(printf, 2, 3)));
int set_function_response(const char* name, int value);                 // "%d"
int set_function_response(const char* name, uint16_t value);            // "0x%04X"
int set_function_response(const char* name, uint32_t value);            // "0x%08X"
int set_function_response(const char* name, unsigned long long value);  // "0x%X" in 64 bits
int set_function_response(const char* name, const void* pointer);       // as the 64-bit form

// The named value of the function's parameters (";"-separated items; size 0
// means 256): its length, or ERROR_EOD.
int get_function_parameter_string(const char* name, char* out, int size);
// 1 when the named parameter reads as true, else 0.
int is_function_parameter_true(const char* name);

}  // namespace support
