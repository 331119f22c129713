// The command bars' and permission prompts' resources (pictures and dialog
// templates), put into the frame module's tables on first use.
#pragma once
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

// The frame module, with those resources registered.
HINSTANCE bar_resources();

// WM_CREATE of the bars' windows: the creation parameter becomes the
// window's user pointer; a failure is reported under `name` (step 1) and
// the creation fails (-1).
LRESULT keep_creation_pointer(HWND window, LPARAM lparam, const char* name);
