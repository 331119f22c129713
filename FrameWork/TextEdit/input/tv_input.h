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

namespace tv_input {

// Word moves of the HTML, XML and program modes (1 to 3) come from the go-to
// and word-move commands, which register them here; the text mode (0), and
// any mode while none is registered, uses the view's own rule. `forward`
// moves to the start of the next word, else back to just after the previous
// one; 0, or TV_NOT_USED when there is nowhere to go.
using word_move_function = int (*)(text_view* view, int skip_mode, bool forward, int* column, int* line);
void set_word_move(word_move_function function);
int word_move(text_view* view, int skip_mode, bool forward, int* column, int* line);
// The text mode's rule; `same_line` stops at column 0 of the start line.
int text_word_move(text_view* view, bool forward, bool same_line, int* column, int* line);

}  // namespace tv_input
