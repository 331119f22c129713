// The opening of a file shared by mdi_open_file and the script function:
// the display name and the new edit window travel beside the request.
#pragma once

#include "Platform/win_types.h"

struct md_map_control_s;

namespace tv_open_detail {

// mdi_open_file with a display name for the document (null: none); *window
// (may be null) receives the new edit window. The entry index or the code.
int open_file(md_map_control_s* request, int file_type, HICON icon, const char* display_name, HWND* window);

}  // namespace tv_open_detail
