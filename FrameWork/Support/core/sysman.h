// sysman: questions about the machine and its user (version, user and
// computer names, elevation, group membership, account identifiers), asked of
// the platform afresh on every call. On this platform:
// - the "Windows class" of the record is 13, the class of a current system
//   that offers every feature callers test for; the "kernel32 version" is the
//   running kernel's release ("6.8.0-45" gives 6, 8, 0, 45);
// - local accounts belong to the domain named like the computer; their
//   identifiers are "S-1-22-1-<uid>" for users and "S-1-22-2-<gid>" for groups;
// - administrator and elevated both mean effective user id 0;
// - password log-ons and starting programs elevated are refused with
//   ERROR_WINDOWS_API | 50 ("The request is not supported.").
#pragma once
#include <cstdint>
#include <string>

#include "Platform/win_types.h"

struct dll_control_s;
class xStringPool;

namespace support {

// Writes the Windows class into record->win_major (0 first); 0, or
// ERROR_PARAMETER for a null record.
int get_os_version(dll_control_s* record);

}  // namespace support

namespace sysman {

// Name buffers of callers hold at least this many bytes; names are cut to
// one less.
constexpr int SYSMAN_NAME_SIZE = 256;
// Full account names ("domain\\name") written out are cut to fit this size.
constexpr int SYSMAN_FULL_NAME_SIZE = 512;
// Account and group names passed in are at most this long.
constexpr int SYSMAN_ACCOUNT_NAME_MAX = 511;
// The Windows class of the running system (see the file comment).
constexpr int SYSMAN_WINDOWS_CLASS = 13;

int get_kernel32_version(uint32_t* major, uint32_t* minor, uint32_t* build, uint32_t* revision);
// Splits a version text at its dots (and the dash of a kernel release) into
// up to four decimal numbers; missing parts are 0.
void split_version_text(const char* text, uint32_t* major, uint32_t* minor, uint32_t* build, uint32_t* revision);

int get_user_name_basic(char* name);
int get_user_name(char* name, char* domain, char* display_name);
// Splits "domain\name" at its first backslash; without one the whole text is
// the name and the domain is emptied. Each part is cut to 255 characters.
void split_account_name(const char* account, char* name, char* domain);

int get_computer_name_basic(char* name);
int get_computer_name(char* name, char* dns_domain, char* dns_name);

int is_elevated();
int is_administrator();
int runelevated(HWND owner, const char* file, const char* parameters, const char* folder, int show);
HANDLE getelevatedprocess(HWND owner, const char* file, const char* parameters, const char* folder, int show);

int is_user_in_group(const char* group, const char* user, const char* password);
int name_to_sid(const char* name, char* sid_text, char* full_name);
int sid_to_name(const char* sid_text, char* full_name);

// The platform text of the running machine: "x64" on x86-64, "arm64" on
// 64-bit ARM, else the machine name the kernel reports.
std::string platform_text();

// Appends a plain-text description of the machine to the pool; always 0.
int get_system_data(xStringPool* pool);

}  // namespace sysman
