// Inside the drawing objects: what their sources share and callers do not
// need.
#pragma once
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/window.h"

// The thread's last Windows error as a result code.
inline int gdi_windows_error() { return ERROR_WINDOWS_API | static_cast<int>(win::GetLastError() & 0xFFFF); }
