// The tool control ("tool_control"): a one-row strip of image buttons,
// spacers and separators. A click sends the button's command id to the
// parent and records where a pop-up menu for it opens.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/gdi.h"

struct tc_item_s {
  int32_t x, y;
  int32_t height, width;
  uint32_t kind;  // BUTTON, SPACER or SEPARATOR
  win::HBITMAP bitmap;
  win::HBITMAP grayed;
  win::RECT rect;
  int32_t state;    // 0 normal, 1 disabled, 2 hot, 3 pressed
  int32_t tooltip;  // index of the text; 0 none
  int32_t id;
};

// The lParam of 3072 when its wParam carries no kind.
struct tc_add_request_s {
  uint32_t size;  // the stamp 64
  uint32_t kind;
  uint32_t id;
  uint32_t make_grayed;
  int32_t spacer_width;
  win::HBITMAP bitmap;
  const char* path;
  const char* tooltip;
};

class tool_control : public wfc {
 public:
  static constexpr UINT ADD = 3072, NOTHING_1 = 3074, POPUP_POSITION = 3076, NOTHING_2 = 3078, PADDING = 3080;
  static constexpr uint32_t FROM_FILE = 0x10000, BUTTON = 0x20000, UNSUPPORTED_KIND = 0x30000, SPACER = 0x50000,
                            SEPARATOR = 0x60000;
  static constexpr uint32_t REQUEST_SIZE = 64;
  static constexpr LRESULT HANDLED = 0x20000000;

  static LRESULT message_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static tool_control* of(HWND window);

  LRESULT private_message(wm_packet_s* packet, int* code) override;
  int create_window(win::CREATESTRUCTA* create) override;
  LRESULT destroy_class_message(wm_packet_s* packet) override;
  int enable_window() override;
  int disable_window() override;
  int mouse_move_out_region(int x, int y) override;
  int mouse_move_in_region(int x, int y, int cell_x, int cell_y, int region) override;
  int mouse_move_region_change(int region) override;
  int mouse_drag_general() override;
  int left_button_up(int cell_x, int cell_y, int region) override;
  int left_click_in_region(int clicks) override;
  int tool_tip_close() override;
  int paint_client(gdi_object* gdi) override;

  int add_item(const tc_add_request_s* request);
  void layout();

  std::vector<tc_item_s> items;
  std::vector<std::string> tips;  // "--" first once a text is added
  int32_t padding_x = 0, padding_y = 0;
  bool layout_needed = false;
  int32_t pressed = -1;
  int32_t shown_tip = -1;
  bool disabled = false;

 private:
  int item_of_region(int region) const;
  void clear_hot();
};
