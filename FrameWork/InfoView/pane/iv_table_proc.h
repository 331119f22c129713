// The table tab's view window ("info_view_table_window"). This first form
// answers its window type, hands its close to the container and logs its
// end; the grid of rows and the table operations come with it later.
#pragma once
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

LRESULT iv_table_proc_window(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
