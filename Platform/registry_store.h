// The registry as a file-backed tree: one hive file per predefined root,
// HKEY_CURRENT_USER (and its local settings) under the user's configuration
// folder, the other roots read-only from the all-users folder (/etc/xdg).
// Subkey and value names compare without case; results are Windows errors.
#pragma once
#include <cstdint>

struct HKEY__;
typedef HKEY__* HKEY;

#define PREDEFINED_HKEY(value) (reinterpret_cast<HKEY>(static_cast<uintptr_t>(value)))
#define HKEY_CLASSES_ROOT PREDEFINED_HKEY(0x80000000u)
#define HKEY_CURRENT_USER PREDEFINED_HKEY(0x80000001u)
#define HKEY_LOCAL_MACHINE PREDEFINED_HKEY(0x80000002u)
#define HKEY_USERS PREDEFINED_HKEY(0x80000003u)
#define HKEY_PERFORMANCE_DATA PREDEFINED_HKEY(0x80000004u)
#define HKEY_CURRENT_CONFIG PREDEFINED_HKEY(0x80000005u)
#define HKEY_DYN_DATA PREDEFINED_HKEY(0x80000006u)
#define HKEY_CURRENT_USER_LOCAL_SETTINGS PREDEFINED_HKEY(0x80000007u)
#define HKEY_PERFORMANCE_TEXT PREDEFINED_HKEY(0x80000050u)
#define HKEY_PERFORMANCE_NLSTEXT PREDEFINED_HKEY(0x80000060u)

constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_EXPAND_SZ = 2;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;
constexpr uint32_t REG_DWORD_BIG_ENDIAN = 5;
constexpr uint32_t REG_MULTI_SZ = 7;
constexpr uint32_t REG_QWORD = 11;

constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr uint32_t KEY_SET_VALUE = 0x0002;
constexpr uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr uint32_t KEY_DELETE = 0x00010000;  // the standard right DELETE
constexpr uint32_t KEY_READ = 0x00020019;
constexpr uint32_t KEY_WRITE = 0x00020006;

// Windows error numbers the store answers besides those of win_error.h.
constexpr uint32_t REG_ERROR_MORE_DATA = 234;
constexpr uint32_t REG_ERROR_NO_MORE_ITEMS = 259;
constexpr uint32_t REG_ERROR_KEY_DELETED = 1018;

namespace platform {

// The folders of the writable and the read-only hives; null restores the
// default (the configuration folder's "Quorvane/registry" and
// "/etc/xdg/Quorvane/registry").
void reg_set_folders(const char* user_folder, const char* machine_folder);

// Every call answers 0 or a Windows error number. A null or empty subkey
// opens the parent itself. Opened keys are released by reg_close_key.
uint32_t reg_open_key(HKEY parent, const char* subkey, uint32_t access, HKEY* result);
// Opens a key, creating it and every missing key above it; *created tells
// whether it was new.
uint32_t reg_create_key(HKEY parent, const char* subkey, uint32_t access, HKEY* result, bool* created);
uint32_t reg_close_key(HKEY key);

// Name number index into name (name_size characters with the terminator on
// entry, the length without it on return): 259 past the last, 234 when
// the name does not fit. Subkeys come in name order, values as stored.
uint32_t reg_enum_key(HKEY key, uint32_t index, char* name, uint32_t* name_size);
uint32_t reg_enum_value(HKEY key, uint32_t index, char* name, uint32_t* name_size);

// A value's type and data (data may be null to ask the size); 2 when it is
// missing, 234 (with the size needed) when the data do not fit.
uint32_t reg_query_value(HKEY key, const char* name, uint32_t* type, void* data, uint32_t* data_size);
uint32_t reg_set_value(HKEY key, const char* name, uint32_t type, const void* data, uint32_t data_size);
// Deletes a subkey that has no subkeys of its own (5 when it has).
uint32_t reg_delete_key(HKEY key, const char* subkey);
uint32_t reg_delete_value(HKEY key, const char* name);

}  // namespace platform
