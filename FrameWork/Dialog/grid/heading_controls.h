// The grid's heading windows: "column_control" (column captions),
// "row_control" (row captions) and "corner_control" (where they meet).
// They paint from the grid's sheet, highlight its selection, let the user
// resize and press columns and rows, and tell the grid with WM_COMMAND
// (code in the high word): column 0 click, 1 sort, 2 to 4 resize, 6 right
// button; row 0 click, 2 and 3 resize, 5 then 4 resize end, 6 right button;
// corner 2 press, 0 and 3 release, 1 double click, 4 right button.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Support/documents/data_sheet_types.h"
#include "FrameWork/Support/ui/wfc.h"

class data_control;


// Heading state bits.
constexpr uint32_t HC_MOVING = 0x2, HC_RESIZING = 0x4, HC_DIALOG_LOOK = 0x10000;
// Entry flags a heading sets while it paints or is pressed.
constexpr uint32_t HC_COLUMN_SELECTED = 0x80, HC_COLUMN_PRESSED = 0x2000000, HC_ROW_PRESSED = 0x20000;
constexpr uint32_t DS_CC_NO_RESIZE = 0x1, DS_CC_SORT_TYPE_MASK = 0xF0000, DS_CC_SORT_ACTIVE = 0x400000,
                   DS_CC_SORT_DESCEND = 0x800000;
constexpr uint32_t DS_RC_LABEL_MASK = 0xC00, DS_RC_LABEL_RIGHT = 0x800, DS_RC_TEXT_VERT_MASK = 0x300;

// What the three windows share: colours, the grid they belong to, the link.
class grid_heading : public wfc {
 public:
  grid_heading();
  data_control* grid() const;
  int notify(int code, int64_t value);
  LRESULT colour_message(wm_packet_s* p, bool corner);
  void fill_background(gdi_object* gdi, const win::RECT& all);
  void frame(gdi_object* gdi, const win::RECT& r, bool pressed);
  // Sets up a paint with the background filled; false when nothing more is drawn.
  bool start_paint(gdi_object* gdi, bool has_array);
  void highlight(gdi_object* gdi, const win::RECT& cell, int line, bool rows);
  LRESULT link_message(wm_packet_s* p);
  bool highlighting() const { return link.legend_highlight && *link.legend_highlight; }
  LRESULT get_font_message(wm_packet_s*) override { return reinterpret_cast<LRESULT>(font); }
  LRESULT set_font_message(wm_packet_s* p) override;
  LRESULT destroy_class_message(wm_packet_s* packet) override;

  uint32_t heading_state = 0;
  COLORREF text_color = 0, back_color = 0xFF000000u, third_color = 0;
  dc_header_link_s link{};
};

class column_control : public grid_heading {
 public:
  static LRESULT message_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT private_message(wm_packet_s* packet, int* code) override;
  LRESULT paint_message(wm_packet_s* packet) override;
  LRESULT mouse_move_message(wm_packet_s* packet) override;
  LRESULT left_button_down_message(wm_packet_s* packet) override;
  LRESULT right_button_down_message(wm_packet_s* packet) override;

  int column_count() const;
  int layout();
  // The column under x (client pixels) and the zone: 1 near its left edge,
  // 2 near its right end, else 0; -1 when none.
  int hit_test(int x, int* zone) const;
  void caption_of(int column, char* out, size_t size) const;

  std::vector<ds_column_s>* columns = nullptr;
  int32_t offset = 0, right_edge = 0;
  int32_t moving_offset = 0, moving_column = -1;
  int32_t total_width = 0, caption_height = 0;
};

class row_control : public grid_heading {
 public:
  static LRESULT message_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT private_message(wm_packet_s* packet, int* code) override;
  LRESULT paint_message(wm_packet_s* packet) override;
  LRESULT mouse_move_message(wm_packet_s* packet) override;
  LRESULT left_button_down_message(wm_packet_s* packet) override;
  LRESULT right_button_down_message(wm_packet_s* packet) override;

  int row_count() const;
  // The row under y and the zone (3-pixel edges), from the row paint list.
  int hit_test(int y, int* zone) const;
  int row_y(int row) const;

  std::vector<ds_row_s>* rows = nullptr;
  std::vector<dc_row_paint_s> own_paint_list;
  std::vector<dc_row_paint_s>* paint_list = &own_paint_list;
  std::vector<std::string> captions;  // by row; empty: the row number
  int32_t offset = 0, top_row = 0, frozen_rows = 0, frozen_height = 0;
  int32_t moving_offset = 0, moving_row = -1;
};

class corner_control : public grid_heading {
 public:
  static LRESULT message_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT private_message(wm_packet_s* packet, int* code) override;
  LRESULT paint_message(wm_packet_s* packet) override;
  LRESULT left_button_down_message(wm_packet_s* packet) override;
  LRESULT left_button_up_message(wm_packet_s* packet) override;
  int left_button_double_click(wm_packet_s* packet) override;
  LRESULT right_button_down_message(wm_packet_s* packet) override;
  int left_button_hold_move(win::POINT* point, int inside) override;
  bool pressed = false;
};
