// The colour picker ("cpicker_control"): a foreground and a background
// swatch overlapping, a swap icon and a default-colours icon, on the
// ribbon control protocol. A press on a swatch opens the colour chooser
// for it when released over it.
#pragma once
#include <cstdint>

#include "FrameWork/Dialog/controls/ribbon_control.h"
#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"

struct cpicker_control_s {
  ribbon_control::common_s common;
  win::RECT foreground_rect, background_rect, swap_rect, default_rect;
  int32_t single;       // single-colour mode: only the foreground swatch
  uint32_t colours[2];  // foreground, background (3126 answers their address)
};

namespace cpicker_control {

constexpr uint32_t HOT_FOREGROUND = 0x2, HOT_BACKGROUND = 0x4, HOT_SWAP = 0x8, HOT_DEFAULT = 0x100;
constexpr uint32_t PRESSED_FOREGROUND = 0x10, PRESSED_BACKGROUND = 0x20, PRESSED_SWAP = 0x40,
                   PRESSED_DEFAULT = 0x200;
constexpr int BN_PUSHED_CODE = 2, BN_UNPUSHED_CODE = 3;

// Asks the user for a colour starting from *colour: 0 with *colour set, or
// the cancel or error code. The default is the colour mixer "ACT02Dlg"
// with its name field disabled; an owner may install another (null puts
// the mixer back).
typedef int (*colour_chooser)(HWND owner, uint32_t* colour);
void set_colour_chooser(colour_chooser chooser);

LRESULT procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
cpicker_control_s* record(HWND window);
// The parts' rectangles for a client width in tool mode.
void layout(cpicker_control_s* r, int width);

}  // namespace cpicker_control
