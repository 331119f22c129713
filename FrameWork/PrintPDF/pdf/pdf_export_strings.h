// The PDF output library's string table, served under its module handle.
#pragma once
#include "Platform/win_types.h"

namespace pdf_export_strings {

constexpr int MSG_HARU_ERROR = 7901;

const char* text(int id);
HINSTANCE module();
void register_table();

}  // namespace pdf_export_strings
