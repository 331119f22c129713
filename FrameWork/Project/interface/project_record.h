// The application record the project library works with: its own default
// record until the host hands over the program's (project::set_app_data),
// and the library's module handle for its string tables and dialogs.
#pragma once

#include "Platform/win_types.h"

struct dll_control_s;
class ini;

namespace project {

// The record in use: the library's default record until the host's is kept.
dll_control_s* app();
// The default record, filled on first use: both application names
// "Quorvane Default DLL", the program path the library's own file, the
// temporary folder, no windows, the result handle -1.
dll_control_s* default_record();
// Keeps the host's record (checked by the caller); null goes back to the
// default record.
void keep_app_record(dll_control_s* record);
// The library's string tables, dialogs and icons.
HINSTANCE instance();
// EDGAR filing mode: bit 0x01000000 of the record's flags.
bool edgar_filing_mode();

// The project defaults file "Project Defaults.ini" in `settings`: for
// reading the program's "Templates/" copy when it exists (answer 1), else
// the user's (0); for writing always the user's.
constexpr const char* DEFAULTS_FILE = "Project Defaults.ini";
constexpr const char* DEFAULTS_TEMPLATE = "Templates/Project Defaults.ini";
int open_defaults_for_reading(ini* settings);
int open_defaults_for_writing(ini* settings);

}  // namespace project
