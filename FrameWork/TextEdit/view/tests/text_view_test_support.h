// The view tests' start: boxes quiet, the offscreen toolkit and the default
// option sets, and a text_view window made at a given size with its view.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "Platform/user_interface.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

inline void quiet_offscreen_defaults() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  tv_option_sets::settings().set_defaults();
}

// A fatal failure when the window or its view is missing: callers return on
// HasFatalFailure().
inline void make_text_view(int width, int height, HWND* window, text_view** view) {
  *window = win::CreateWindowExA(0, "text_view", "", win::WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr, nullptr,
                                 textview::instance(), nullptr);
  ASSERT_NE(*window, nullptr);
  *view = text_view::from_window(*window);
  ASSERT_NE(*view, nullptr);
}

// The window told its client size, as a shown window is, so that the view
// lays out its visible lines and columns.
inline void size_to_client(HWND window) {
  win::RECT client{};
  win::GetClientRect(window, &client);
  win::SendMessageA(window, win::WM_SIZE, 0, win::MAKELPARAM(client.right, client.bottom));
}
