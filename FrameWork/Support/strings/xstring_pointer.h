// Pointer tests that guard buffers handed in by other modules and scripts.
// Memory is never probed: a pointer is bad when it is null or its size is
// out of range; the forms with a caller name also report a bad pointer.
#pragma once
#include <cstdint>

namespace xString {

int is_bad_write_pointer(const void* pointer, uint64_t size);
int is_bad_write_pointer(const void* pointer, int size);
int is_bad_write_pointer(uint64_t address, uint64_t size);
int is_bad_write_pointer(const void* pointer, const char* caller, int size);

int is_bad_pointer(const void* pointer, const char* caller, int size);
int is_bad_pointer(const void* pointer, int size);

int is_bad_read_pointer(const void* pointer, int size);
int is_bad_read_pointer(uint64_t address, int size);
int is_bad_read_pointer(const void* pointer, const char* caller, int size);

int is_bad_string_pointer(const char* text, int length);
int is_bad_string_pointer(const char16_t* text, int length);
int is_bad_string_pointer(uint64_t address, int length);
int is_bad_string_pointer(const char* text, const char* caller, int length);

int is_pointer_in_scope(const void* block, int size, const void* pointer);

}  // namespace xString
