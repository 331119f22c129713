// Registry access by text paths whose first part names a root key
// ("HKEY_CURRENT_USER\Software\..." or "HKCU\Software\..."): each call
// opens its key, does one thing and closes it again.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/string_pool.h"
#include "Platform/registry_store.h"

namespace registry {

constexpr int ROOT_NAME_LIMIT = 64;
constexpr int SUBKEY_SIZE = 1024;

// Splits path into its root key and subkey (size characters with the
// terminator, 0 meaning 1,048,575): the subkey's length, ERROR_SYNTAX for
// a path without a backslash, ERROR_SYNTAX | 1 for an unknown root name,
// ERROR_OVERFLOW for a subkey cut to fit.
int crack_key(const char* path, char* subkey, HKEY* root, int size);

// The names of the key's subkeys (or values) stored in pool with an index
// of their 32-bit offsets; the count.
int enumerate_keys(const char* path, xStringPool* pool);
int enumerate_names(const char* path, xStringPool* pool);

// Creates a key and the missing keys above it; an existing key gives
// ERROR_CANCEL | 80.
int create_key(const char* path);
// Deletes subkey (which has no subkeys) of the key at path.
int delete_key(const char* path, const char* subkey);
int delete_value(const char* path, const char* name);

// The value's registry type number.
int get_value_type(const char* path, const char* name);
// The value as text: REG_SZ as stored, numbers as "0x%08X" or
// "0x%08X%08X". size 0 means 1,024; a null text reads into a scratch
// buffer (size then at most 4,096) so that only the result counts.
int get_value(const char* path, const char* name, char* text, int size);
// A REG_BINARY value: *size is the capacity on entry, the length on return
// (the length it needs when the value does not fit).
int get_value(const char* path, const char* name, unsigned char* data, uint32_t* size);
int get_value(const char* path, const char* name, uint32_t* value);
int get_value(const char* path, const char* name, uint64_t* value, int* type);

// Stores a value, creating the key and those above it when needed.
int set_value(const char* path, const char* name, const char* text);
int set_value(const char* path, const char* name, const unsigned char* data, int count);
int set_value(const char* path, const char* name, uint32_t value);
int set_value(const char* path, const char* name, uint64_t value);

}  // namespace registry
