// The timer procedure of the dialog tests' watchdogs: a modal loop the test
// fails to end stops with 99 when the timer fires first.
#pragma once
#include "Platform/win/message.h"

namespace ui_testing {

inline void watchdog_fired(HWND, UINT, win::UINT_PTR, DWORD) { win::PostQuitMessage(99); }

}  // namespace ui_testing
