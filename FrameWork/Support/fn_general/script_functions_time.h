// Time functions of the scripts: the window message that repaints, beside
// the frame window's yield message of window_message.h.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/window_message.h"
#include "Platform/win_types.h"

// Sent to a window to have it repaint what is invalid (as UpdateWindow).
constexpr UINT SL_WM_PAINT = 0x000F;
