// Shows two text edit windows on the X display of the windowed tests, each
// over the same 200-line HTML document with line numbers, colour coding and
// attribute words (palette colours, underlines, revision marks and class
// underlines on spaces): "Text View Linear" with a linear selection and
// "Text View Block" with a block selection. Both are painted as focused.
// When both have painted, it prints for each window "window TITLE" and then
// "geometry SIDEBAR CHAR_WIDTH LINE_HEIGHT CLIENT_WIDTH CLIENT_HEIGHT" and
// "mask X0,Y0 X1,Y1" for every run of glyphs and for the line-number field
// (text is checked through the document, never as glyph pixels), then
// "ready"; it ends after 120 s or once the file STOP exists.
// Usage: text_view_snapshot STOP
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_attributes.h"
#include "Platform/user_interface.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int SNAPSHOT_WIDTH = 640, SNAPSHOT_HEIGHT = 400, SNAPSHOT_LINES = 200;

// The document's lines: markup with elements, attributes, references and
// comments; every seventh line carries a run of decorated spaces.
std::string snapshot_line(int i) {
  if (i == 0) return "<html>";
  if (i == 1) return "<body bgcolor=\"white\">";
  if (i == SNAPSHOT_LINES - 1) return "</body></html>";
  switch (i % 5) {
    case 0: return "<p class=\"row\">Row " + std::to_string(i) + " &amp; more</p>";
    case 1: return "<!-- comment " + std::to_string(i) + " -->";
    case 2: return "  <td align=right>cell          end</td>";
    case 3: return "<b>bold</b> text &nosuch; tail";
    default: return "plain words on line " + std::to_string(i);
  }
}

// Palette colours on the words of line 4 and decorated spaces in the gap of
// the table lines (i % 5 == 2): underline, revision added and deleted, class
// underline.
std::vector<uint32_t> snapshot_attributes(int i, const std::string& text) {
  std::vector<uint32_t> words(text.size() + 1, TA_NULL);
  words[text.size()] = 0;
  if (i % 5 == 4)
    for (size_t c = 0; c < 5 && c < text.size(); ++c) words[c] = TA_NULL | 11;  // red
  if (i % 5 == 2) {
    const uint32_t decorations[] = {TA_UL_SINGLE, TA_UL_DOUBLE, TA_RT_ADDED, TA_RT_DELETED, 0x01000000};
    const size_t gap = text.find("cell") + 5;
    for (size_t c = 0; c < 5; ++c) words[gap + c * 2] = words[gap + c * 2 + 1] = TA_NULL | decorations[c];
  }
  return words;
}

struct shown_view {
  const char* title;
  HWND window = nullptr;
  text_view* view = nullptr;
};

// The glyph runs of every shown row and the line-number field, in client
// pixels.
void print_masks(const shown_view& shown, const mapped_data& document) {
  text_view* view = shown.view;
  std::printf("window %s\n", shown.title);
  std::printf("geometry %d %d %d %d %d\n", view->sidebar_width, view->char_width, view->line_height,
              view->client_width, view->client_height);
  // The number field and the sidebar's glyphs.
  std::printf("mask 0,0 %d,%d\n", view->sidebar_width - 4, view->client_height);
  for (int row = 0; row <= view->visible_lines; ++row) {
    const int line = view->view_area.top_line + row;
    if (line >= document.line_count) break;
    const std::string text = snapshot_line(line);
    const int y = 2 + row * view->line_height;
    for (size_t c = 0; c < text.size();) {
      if (text[c] == ' ') {
        ++c;
        continue;
      }
      size_t end = c;
      while (end < text.size() && text[end] != ' ') ++end;
      const int x0 = view->sidebar_width + 4 + (static_cast<int>(c) - view->view_area.left_column) * view->char_width;
      const int x1 = x0 + static_cast<int>(end - c) * view->char_width - 1;
      if (x1 >= 0) std::printf("mask %d,%d %d,%d\n", x0, y, x1, y + view->line_height - 1);
      c = end;
    }
  }
}

// Both views stay painted as focused whatever the display does with the
// keyboard focus, so that their selections show in the focused colours.
void keep_focused(HWND window, UINT, UINT_PTR, DWORD) {
  text_view* view = text_view::from_window(window);
  if (view != nullptr && !(view->window_flags & TVW_FOCUSED)) {
    view->window_flags |= TVW_FOCUSED;
    InvalidateRect(window, nullptr, TRUE);
  }
}


}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: text_view_snapshot STOP\n");
    return 2;
  }
  const std::filesystem::path stop = argv[1];
  platform::ui_set_quiet(true);
  tv_option_sets::settings().set_defaults();
  if (text_view::register_classes() != 0) {
    std::fprintf(stderr, "the window classes were not registered\n");
    return 1;
  }
  auto document = std::make_unique<mapped_data>();
  if (document->map_new(0x3000, 6401, 0) < 0) return 1;
  document->file_type = 6401;
  for (int i = 0; i < SNAPSHOT_LINES; ++i) {
    const std::string text = snapshot_line(i);
    if (document->insert_line(i, text.c_str(), snapshot_attributes(i, text).data()) < 0) return 1;
  }
  document->set_line_user_flags(6, 0x10);  // a line marker

  shown_view shown[] = {{"Text View Linear"}, {"Text View Block"}};
  for (int i = 0; i < 2; ++i) {
    shown_view& s = shown[i];
    s.window = CreateWindowExA(0, "text_view", s.title, WS_OVERLAPPEDWINDOW, 20, 20 + i * 440, SNAPSHOT_WIDTH,
                               SNAPSHOT_HEIGHT, nullptr, nullptr, textview::instance(), nullptr);
    s.view = text_view::from_window(s.window);
    if (s.view == nullptr) {
      std::fprintf(stderr, "no window %s\n", s.title);
      return 1;
    }
    SendMessageA(s.window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(document.get()));
    s.view->edit_flags |= TVE_SHOW_LINE_NUMBERS | TVE_SHOW_LINE_MARKERS | TVE_COLOR_CODE;
    s.view->edit_flags &= ~(TVE_CARET_HIGHLIGHT | TVE_SHOW_GUIDES | TVE_SPELL_CHECK);
    s.view->window_flags |= TVW_NO_FRAME_NOTICES;
  }
  // A linear selection from the middle of line 3 to the middle of line 6,
  // a block over lines 2 to 8 and columns 10 to 30 (past the short lines).
  shown[0].view->select_mode = EDO_LINEAR_SELECT;
  *shown[0].view->areas() = edx_select_s{3, 6, 6, 12, 0};
  shown[1].view->select_mode = EDO_BLOCK_SELECT;
  *shown[1].view->areas() = edx_select_s{2, 10, 8, 30, 0};
  for (shown_view& s : shown) {
    s.view->select_area_count = 1;
    ShowWindow(s.window, SW_SHOW);
    SetTimer(s.window, 1, 100, keep_focused);
    keep_focused(s.window, 0, 0, 0);
    UpdateWindow(s.window);
  }
  // Let the display settle, then announce.
  MSG message;
  bool announced = false;
  for (int tick = 0; tick < 1200; ++tick) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (!announced && tick == 10) {
      for (const shown_view& s : shown) print_masks(s, *document);
      std::printf("ready\n");
      std::fflush(stdout);
      announced = true;
    }
    std::error_code error;
    if (announced && std::filesystem::exists(stop, error)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  for (shown_view& s : shown) {
    KillTimer(s.window, 1);
    SendMessageA(s.window, WM_SET_MAP_CLASS, 0, 0);
    DestroyWindow(s.window);
  }
  return 0;
}
