// The ribbon controls of the dialog library: the font face, size and colour
// boxes ("rc_fontface", "rc_fontsize", "rc_fontcolor"), the edit up-down
// ("rc_editupdown") and the bitmap combo ("rc_bitmapcombo"), each a label
// with one child, on the protocol of ribbon_control.h.
#pragma once
#include <cstdint>

#include "FrameWork/Dialog/controls/ribbon_control.h"
#include "Platform/win/image_list.h"
#include "Platform/win/win_defs.h"

// The record of 3124 for the face, size and colour boxes.
struct rc_font_request_s {
  uint32_t operation;  // 1 fill the list, 100 send a message to the child
  uint64_t unused;
  uint32_t message;
  int64_t value_a;
  int64_t value_b;
};

// The edit up-down's value record (also 3124's argument).
struct rc_updown_value_s {
  int32_t value;
  int32_t upper;
  int32_t lower;
  int32_t use_limits;  // 1: apply the limits
};

struct rc_font_control_s {
  ribbon_control::common_s common;
  HWND child;
  int32_t child_width;
  uint64_t value[4];  // the value record whose address 3126 answers
  char accepted[256];  // face and size: the last accepted text
  win::WNDPROC combo_procedure;
  win::WNDPROC edit_procedure;
  HWND edit;
  int kind;  // 0 face, 1 size, 2 colour
};

struct rc_updown_control_s {
  ribbon_control::common_s common;
  HWND edit;
  HWND spin;
  rc_updown_value_s value;
};

// The bitmap combo's item record (3124's argument and 3126's answer).
struct rc_bitmap_item_s {
  uint32_t operation;  // 0 add, 1 remove, 2 empty, 3 select (3124); 0 (3126)
  win::HBITMAP bitmap;  // added to the image list when given
  int32_t index;       // the image index
  char text[260];
  uint64_t data;
};

struct rc_bitmap_combo_s {
  ribbon_control::common_s common;
  HWND combo;
  int32_t combo_width;
  rc_bitmap_item_s value;
  win::HIMAGELIST images;
};

namespace font_face_control {
constexpr uint32_t CHANGED = 0x10000;  // typed and not yet reported
constexpr uint32_t SETTING = 0x20000;  // the control writes the text itself
LRESULT procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
}  // namespace font_face_control
namespace font_size_control {
LRESULT procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
}
namespace font_color_control {
LRESULT procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
}
namespace edit_updown_control {
LRESULT procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
}
namespace bitmap_combo_control {
constexpr uint32_t ADD = 0, REMOVE = 1, EMPTY = 2, SELECT = 3;
LRESULT procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
}

namespace ribbon_controls {
// The record of a control window, or null.
rc_font_control_s* font_record(HWND window);
rc_updown_control_s* updown_record(HWND window);
rc_bitmap_combo_s* bitmap_combo_record(HWND window);
// The combo child's width for a client width: face and colour three
// quarters less 2 (160 once a quarter is 55 or more), size the width less
// 35 up to 160.
int child_width(int kind, int client_width);
}  // namespace ribbon_controls
