// Named cursors that are stock shapes: a module names a shape (the CSS
// cursor shapes of the page view) and LoadCursorA serves the stock cursor,
// which the back end wears as the toolkit's pointer of that shape.
#pragma once
#include "Platform/win/input.h"

namespace win {

// The help pointer, beside the stock shapes of input.h.
constexpr uintptr_t IDC_HELP = 32651;
// The highest stock shape LoadCursorA serves.
constexpr uintptr_t IDC_LAST_STOCK = IDC_HELP;

// LoadCursorA(module, name) then answers the stock cursor of `shape`. False
// for a bad name or an unknown shape.
BOOL add_cursor_shape_resource(HINSTANCE module, const char* name, uintptr_t shape);

}  // namespace win
