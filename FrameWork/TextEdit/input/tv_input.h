// What the keyboard, pointer and mouse-selection files of the text view
// share: refusals, the status bar, the guide tooltip and the record of the
// view operations they hand work to.
#pragma once
#include <cstdint>

#include "Platform/win/win_defs.h"

class text_view;

constexpr int TV_NOT_USED = static_cast<int>(0x80000000u);
constexpr int TV_GUIDE_TOOLTIP = 0x8000;
constexpr int TV_CALL_HINT_TOOLTIP = 202;
constexpr unsigned TV_SCROLL_TIMER = 256;

namespace tv_input {

// MessageBeep(MB_OK) and the refusal's code.
int beep();
void status(const char* text);
// Closes a tooltip by its id.
void close_tooltip(int id);
// The guide tooltip at the pointer with its text; shown first, moved later.
void guide_tooltip(HWND window, const char* text, bool create);
// Whether the key is held now.
bool key_down(int virtual_key);

// View operations the mouse and keys hand work to (the item properties at a
// tag, zooming, the guide display, copying for a drag) are recorded by name
// first when a recorder is set, so that tests see them without their
// commands.
using operation_recorder = void (*)(text_view* view, const char* operation);
void set_operation_recorder(operation_recorder recorder);
void record_operation(text_view* view, const char* operation);

}  // namespace tv_input
