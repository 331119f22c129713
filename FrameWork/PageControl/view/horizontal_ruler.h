// The horizontal ruler "pc_horizontal_ruler" a host puts beside a page
// view: a scale of the page width in the view's units with the caret and
// mouse markers, drawn from the view's status and options blocks.
#pragma once
#include <cstdint>
#include <vector>

#include "FrameWork/Support/ui/wfc.h"

struct pc_status_s;
struct pc_options_s;

// The units of the view's display flags (bits 24 to 26).
enum pc_ruler_unit : int {
  PC_UNIT_PIXELS = 0,
  PC_UNIT_POINTS = 1,
  PC_UNIT_PICAS = 2,
  PC_UNIT_INCH_FRACTION = 3,
  PC_UNIT_INCH_TENTHS = 4,
  PC_UNIT_MILLIMETERS = 5,
  PC_UNIT_CHARACTERS = 6,
};

// One tick of the scale: x in page units from the page's left edge, its
// level (0 the labelled ticks; higher levels are shorter) and the label
// drawn above it (-1 none).
struct pc_ruler_tick {
  int32_t x;
  int level;
  int label;
};

// The scale's length: the larger of the composed content width and the
// compose width, 50000 when outside 0 to 50000.
int32_t pc_ruler_scale_length(int32_t content_width, int32_t compose_width_lu);
// The ticks of a scale `length` page units long at a zoom; pixel ticks stop
// past `visible` page units.
std::vector<pc_ruler_tick> pc_ruler_ticks(int unit, int zoom, int32_t length, int32_t visible);

class horizontal_ruler : public wfc {
 public:
  horizontal_ruler();
  ~horizontal_ruler() override;
  // The window procedure of the class "pc_horizontal_ruler".
  static LRESULT message_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  // The ruler bound to a window, null for any other window.
  static horizontal_ruler* from_window(HWND window);

  LRESULT private_message(wm_packet_s* packet, int* code) override;
  int create_window(win::CREATESTRUCTA* create) override;
  LRESULT destroy_class_message(wm_packet_s* packet) override;
  int mouse_move_out_region(int x, int y) override;
  int mouse_move_in_region(int x, int y, int cell_x, int cell_y, int region) override;
  int mouse_move_region_change(int region) override;
  LRESULT right_button_down_message(wm_packet_s* packet) override;
  LRESULT right_button_up_message(wm_packet_s* packet) override;
  int paint_client(gdi_object* gdi) override;

  // The page view's blocks (null until HRM_ATTACH).
  pc_status_s* status = nullptr;
  pc_options_s* options = nullptr;
  // The digits' font and the zoom it was made for.
  win::HFONT digit_font = nullptr;
  int32_t font_zoom = 0;
  int32_t right_pressed = 0;
  // The caret marker (window x, as the caret shows it) and the mouse
  // marker (page x from the page's left edge), page units; 0 not shown.
  int32_t caret_marker = 0, cursor_marker = 0;

 private:
  int make_font(int zoom, int height);
};
