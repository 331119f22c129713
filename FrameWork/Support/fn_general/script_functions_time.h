// Time functions of the scripts: the per-script stopwatch and the frame
// window message that lets the user interface breathe during a script.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

// Sent to the frame window: it dispatches the messages that are waiting.
constexpr UINT WM_YIELD_FOR_MESSAGES = 2570;
// Sent to a window to have it repaint what is invalid (as UpdateWindow).
constexpr UINT SL_WM_PAINT = 0x000F;

// The script's elapsed-time base; 0 until ResetElapsedTime, when the run's
// start tick serves.
struct sl_time_state_s {
  uint64_t elapsed_base = 0;
};
