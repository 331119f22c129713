// tab_index: the vertical tab list ("tab_index_tool"), a twin of the tab
// rack that answers the same TM messages with its own title, theme record,
// hidden and disabled tabs and a border that sets its width.
#pragma once
#include <cstdint>
#include <vector>

#include "FrameWork/Frame/views/tab_rack.h"

// The theme record of TM_SET_THEME (colours of 0xFF000000 keep the default).
struct tab_theme_s {
  uint32_t size;  // 464
  uint32_t look;
  COLORREF background, active, normal, hot, active_2, normal_2, separator;
  uint32_t font_size;  // 0: 900; the font height is -(size / 15)
  COLORREF active_text;
  char active_face[64];
  uint32_t active_flags;  // 1 bold, 2 italic
  COLORREF normal_text;
  char normal_face[64];
  uint32_t normal_flags;
  COLORREF hot_text;
  char hot_face[64];
  uint32_t hot_flags;
  int32_t title_height;
  COLORREF title_background, title_text;
  char title_face[64];
  uint32_t title_flags;
  uint32_t title_font_size;
  uint32_t title_alignment;  // 2 right, 6 centred, else left
  uint8_t reserved[120];
};
static_assert(sizeof(tab_theme_s) == 464, "the theme record's size is its stamp");

class tab_index : public tab_rack {
 public:
  tab_index();
  ~tab_index() override;

  LRESULT message(UINT message, WPARAM wparam, LPARAM lparam, bool* answered) override;
  int tab_close(int index) override;
  void measure(tab_entry_s* tab) override;
  void layout() override;
  void bring_into_view(int index) override;
  int paint() override;
  int size(int width, int height) override;
  int left_button_down(int x, int y, bool right_button) override;
  int right_button_down(int x, int y) override;
  int mouse_move(int x, int y) override;
  int mouse_leave() override;
  int tab_at(int x) override;
  void reset_scroll_range() override;
  const char* control_name() const override { return "tab_index"; }

  // The shown tab at a client y, or -1 (the title band belongs to none).
  int hit(int y);
  int apply_theme(const tab_theme_s* theme);
  // Scroll bars made or removed as the content needs them, placed, and
  // given their ranges and positions.
  void rebuild_scroll_bars();
  // WM_HSCROLL / WM_VSCROLL with a scroll code and a tracked position.
  int scroll(bool vertical, int code, int tracked);
  // WM_MOUSEWHEEL: a notch scrolls two lines, with Ctrl a page; Shift
  // scrolls sideways.
  int wheel(int delta, uint32_t keys);
  // The largest offset along one axis.
  int scroll_limit(bool vertical) const;

  int32_t index_width;
  int32_t h_offset = 0, v_offset = 0;
  uint32_t look = 0;
  COLORREF active_text = 0, normal_text = 0, hot_text = 0, disabled_text = 0x808080;
  COLORREF title_background = 0xFFFFFF, title_text = 0;
  int32_t title_height = 0;
  uint32_t title_alignment = 0;
  win::HBRUSH background_brush = nullptr, active_brush = nullptr, normal_brush = nullptr, hot_brush = nullptr,
              active_brush_2 = nullptr, normal_brush_2 = nullptr;
  win::HPEN separator_pen = nullptr;
  win::HFONT active_font = nullptr, normal_font = nullptr, hot_font = nullptr, title_font = nullptr;
  tab_theme_s theme_record{};
  char title[64] = {};
  int32_t hot_tab;
  int32_t content_width = 0, content_height = 0;
  // The scroll bars and their corner (null until needed), and the part of
  // the client area the list is drawn in.
  HWND h_scroll = nullptr, v_scroll = nullptr, corner = nullptr;
  int32_t visible_width = 0, visible_height = 0;
  // The record's colours that the look-1 gradients use.
  COLORREF active_colour = 0xFF000000u, active_colour_2 = 0xFF000000u, hot_colour = 0xFF000000u;

 protected:
  int track_own_menu(tab_entry_s* tab, win::POINT screen) override;

 private:
  void default_theme();
  void free_theme_objects();
  bool owned_brush(win::HBRUSH brush) const;
  static win::HFONT make_font(const char* face, uint32_t flags, uint32_t size);
  std::vector<win::HBRUSH> owned;
  bool owns_separator = false;
};
