// The record the text view library reads (its stand-by record until the
// program hands over its own) and the instance its resources live under.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

struct dll_control_s;

namespace textview {

constexpr const char* LIBRARY_FILE_NAME = "qvxtextview.dll";
constexpr uint64_t APP_EDGAR_MODE = 0x01000000;

// The library's own default record: "Quorvane Default DLL", the library's
// file, the system temporary folder and no result or log handles.
dll_control_s* standby_record();
dll_control_s* app();
void keep_app_record(dll_control_s* record);
bool is_edgar_mode();
HINSTANCE instance();

}  // namespace textview
