// The format library's own record and handle, shared by every folder of the
// library: the application record the tools read (the library's stand-by
// record until format::set_app_data hands over the program's) and the
// handle under which the string table, templates and pictures are found.
#pragma once
#include "Platform/win_types.h"

class dialog_page;
struct dll_control_s;

namespace format {

// The file name the library reports itself under.
constexpr char LIBRARY_FILE_NAME[] = "qvxhtmlfmt.dll";
constexpr char MODULE_NAME[] = "Format";

// The record every tool reads.
dll_control_s* app();
// The stand-by record, filled on first use: "Quorvane Default DLL", the
// library's own path and the system's temporary folder.
dll_control_s* standby_record();
// Points the library at the program's record for the rest of the process.
void keep_app_record(dll_control_s* record);
// The library's handle; the first call registers the string table, the
// dialog templates and the pictures under it.
HINSTANCE instance();

// A modal dialog of one page under the library's handle, captioned when a
// caption is given: what the dialog answers (0 or more for OK). The page
// stays the caller's; it is taken back from the sheet before the sheet goes.
int open_one_page(dialog_page* page, const char* caption = nullptr);

// EDGAR mode of the application record's flags.
constexpr unsigned long long APP_EDGAR_MODE = 0x01000000ull;
bool is_edgar_mode();

}  // namespace format
