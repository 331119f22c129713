// Inside the toolkit back end: the application object and the window side.
#pragma once
#include "Platform/win/backend.h"

namespace qvxwin {

// Makes the toolkit's application object on first need (qt_backend.cpp).
void ensure_application();

// The window side: top-level layer windows mirrored as toolkit windows
// (qt_windows.cpp).
win::window_backend* make_window_backend(const win::layer_calls* layer);

}  // namespace qvxwin
