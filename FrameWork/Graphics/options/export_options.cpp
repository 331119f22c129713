// The three export option pages: a number box tied to a trackbar (JPEG
// quality, PNG level), the transparent colour with its picker, eyedropper
// and switch (PNG, GIF), and the GIF palette choice.
#include "FrameWork/Graphics/options/export_options.h"

#include <algorithm>
#include <cstdint>

#include "FrameWork/Dialog/controls/bitmap_button.h"
#include "FrameWork/Dialog/controls/color_mixer.h"
#include "FrameWork/Dialog/controls/ribbon_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int JPEG_SHOWN_QUALITY = 75, JPEG_SHOWN_DPI = 96;
// The eyedropper's looks in the function's icon set: small, and small grayed.
constexpr uint32_t ICON_NORMAL = 0x1, ICON_DISABLED = 0x10000001;
// The grey copy keeps the colour of the picture's top-left pixel.
constexpr COLORREF AUTOMATIC_KEY = 0xFF000000u;

// A box's number as typed: digits with an optional sign, held to the int
// range so that a long run of digits cannot wrap into the allowed range.
int64_t box_number(dialog_page* page, int id) {
  char text[64] = {};
  page->tc_get(id, text, sizeof text);
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) value = std::min<int64_t>(value * 10 + (*p - '0'), INT32_MAX);
  return negative ? -value : value;
}

// The trackbar moved: its position goes into the box as it is, the guard
// keeping the box's change notification from moving the trackbar back.
void trackbar_into_box(dialog_page* page, int trackbar, int box, int* guard) {
  if (page->message != WM_HSCROLL) return;
  if (reinterpret_cast<HWND>(page->lparam) != GetDlgItem(page->hw_page, trackbar)) return;
  *guard = 1;
  page->tc_set(box, page->tb_get_position(trackbar));
  *guard = 0;
}

// The box changed by typing: its number, held to the range, moves the
// trackbar; the box keeps what was typed.
bool box_into_trackbar(dialog_page* page, int box, int trackbar, int guard, int minimum, int maximum) {
  if (page->c_id != box || page->c_ac != EN_CHANGE || guard) return false;
  page->tb_set_position(trackbar, static_cast<int>(std::clamp<int64_t>(box_number(page, box), minimum, maximum)));
  return true;
}

// A range check of the box's text; 0, or the refusal already reported.
int check_box(dialog_page* page, int id, const char* name, int minimum, int maximum, int* value) {
  char text[64] = {};
  page->tc_get(id, text, sizeof text);
  return page->tc_range_check(id, name, text, minimum, maximum, value);
}

}  // namespace

// JPEG page.

int img_expjpg_opt::load() {
  const image_jpeg_settings_s* s = image_jpeg_settings();
  const int quality = s->quality ? s->quality : JPEG_SHOWN_QUALITY;
  guard = 1;
  tc_set(ID_QUALITY, quality);
  guard = 0;
  tb_set_range(ID_TRACKBAR, 1, 100);
  tb_set_position(ID_TRACKBAR, quality);
  tc_set(ID_DPI, s->dpi ? static_cast<int>(s->dpi) : JPEG_SHOWN_DPI);
  // The switch shows what it is: OK writes it back.
  bc_set(ID_EACH_TIME, s->each_time ? BST_CHECKED : BST_UNCHECKED);
  return 1;
}

int64_t img_expjpg_opt::pre_message() {
  trackbar_into_box(this, ID_TRACKBAR, ID_QUALITY, &guard);
  return 0;
}

int img_expjpg_opt::action() {
  box_into_trackbar(this, ID_QUALITY, ID_TRACKBAR, guard, 1, 100);
  return 0;
}

int img_expjpg_opt::validate() {
  int value = 0;
  if (int refused = check_box(this, ID_QUALITY, "Quality", 1, 100, &value)) return refused;
  return check_box(this, ID_DPI, "DPI", 1, 65535, &value);
}

int img_expjpg_opt::ok() {
  image_jpeg_settings_s* s = image_jpeg_settings();
  s->quality = static_cast<int>(std::clamp<int64_t>(box_number(this, ID_QUALITY), 1, 100));
  s->dpi = static_cast<unsigned short>(std::clamp<int64_t>(box_number(this, ID_DPI), 1, 65535));
  s->each_time = bc_get(ID_EACH_TIME) == BST_CHECKED;
  return 0;
}

// The transparent colour, shared by the PNG and GIF pages.

img_exp_colour_opt::~img_exp_colour_opt() {
  // The cursor is the module's shared one (the layer keeps named cursors
  // for the module's life); the pictures are deleted when they are ours.
  if (own_bitmaps) {
    if (dropper_disabled) DeleteObject(dropper_disabled);
    if (dropper_normal) DeleteObject(dropper_normal);
  }
  dropper_cursor = nullptr;
}

void img_exp_colour_opt::show_picker(uint32_t colour) {
  uint32_t pair[2] = {colour, colour};
  SendDlgItemMessageA(hw_page, ID_PICKER, ribbon_control::SET_VALUE, reinterpret_cast<WPARAM>(pair), 0);
}

void img_exp_colour_opt::load_colour_controls() {
  SendDlgItemMessageA(hw_page, ID_PICKER, ribbon_control::SINGLE_COLOUR, 0, 0);
  show_picker(color);
  // The eyedropper's pictures are the icons of its function definition;
  // a program without one (no menu functions loaded) uses the library's
  // own picture and a grey copy of it.
  int function = 0;
  if (menu_support::is_valid_class(static_cast<const menu_support*>(support::app()->menu)) &&
      menu_static::find_function("IMAGE_EYEDROPPER", &function, nullptr) >= 0) {
    menu_static::get_icon(function, ICON_DISABLED, &dropper_disabled);
    menu_static::get_icon(function, ICON_NORMAL, &dropper_normal);
  }
  if (!dropper_normal) {
    dropper_normal = static_cast<HBITMAP>(LoadImageA(export_options::module(), "IMAGE_EYEDROPPER", IMAGE_BITMAP, 0, 0, 0));
    dropper_disabled = dropper_normal ? gdi_object::create_grayed_bitmap(dropper_normal, AUTOMATIC_KEY) : nullptr;
    own_bitmaps = true;
  }
  bc_set_bitmap(ID_DROPPER, dropper_normal);
  dropper_cursor = LoadCursorA(export_options::module(), "EYEDROP_CUR");
  if (dropper_cursor)
    SendDlgItemMessageA(hw_page, ID_DROPPER, DB_SET_DRAG_CURSOR, 0, reinterpret_cast<LPARAM>(dropper_cursor));
  if (transparency)
    bc_set(ID_TRANSPARENCY, BST_CHECKED);
  else
    enable_colour_controls(false);
}

void img_exp_colour_opt::enable_colour_controls(bool on) {
  if (on) {
    ctrl_enable(ID_PICKER);
    ctrl_enable(ID_DROPPER);
    bc_set_bitmap(ID_DROPPER, dropper_normal);
    ctrl_show(ID_DROPPER_HINT);
  } else {
    ctrl_disable(ID_PICKER);
    ctrl_disable(ID_DROPPER);
    bc_set_bitmap(ID_DROPPER, dropper_disabled);
    ctrl_hide(ID_DROPPER_HINT);
  }
}

bool img_exp_colour_opt::colour_action() {
  if (c_id == ID_DROPPER && c_ac == BN_CLICKED) {
    // A drag ended: the colour under the point where it was let go. Only
    // the program's own windows can be read; elsewhere nothing changes.
    POINT at{};
    SendDlgItemMessageA(hw_page, ID_DROPPER, DB_GET_RELEASE_POINT, 0, reinterpret_cast<LPARAM>(&at));
    COLORREF picked = 0;
    if (color_mixer_read_screen_pixel(at, &picked)) {
      color = picked;
      show_picker(color);
    }
    return true;
  }
  if (c_id == ID_TRANSPARENCY && c_ac == BN_CLICKED) {
    transparency = bc_get(ID_TRANSPARENCY) == BST_CHECKED ? 1 : 0;
    enable_colour_controls(transparency != 0);
    return true;
  }
  return false;
}

int img_exp_colour_opt::read_picker() {
  const auto* pair =
      reinterpret_cast<const uint32_t*>(SendDlgItemMessageA(hw_page, ID_PICKER, ribbon_control::GET_VALUE, 0, 0));
  if (!pair) return ERROR_CONDITION;
  color = pair[0];
  return 0;
}

// PNG page.

int img_exppng_opt::load() {
  const int level = std::clamp(image_export_settings()->png_level, 1, 9);
  guard = 1;
  tc_set(ID_LEVEL, level);
  guard = 0;
  tb_set_range(ID_TRACKBAR, 1, 9);
  tb_set_position(ID_TRACKBAR, level);
  load_colour_controls();
  return 1;
}

int64_t img_exppng_opt::pre_message() {
  trackbar_into_box(this, ID_TRACKBAR, ID_LEVEL, &guard);
  return 0;
}

int img_exppng_opt::action() {
  if (!colour_action()) box_into_trackbar(this, ID_LEVEL, ID_TRACKBAR, guard, 1, 9);
  return 0;
}

int img_exppng_opt::validate() {
  int value = 0;
  return check_box(this, ID_LEVEL, "Compression", 1, 9, &value);
}

int img_exppng_opt::ok() {
  image_export_settings()->png_level = static_cast<int>(std::clamp<int64_t>(box_number(this, ID_LEVEL), 1, 9));
  transparency = bc_get(ID_TRANSPARENCY) == BST_CHECKED ? 1 : 0;
  if (!transparency) {
    color = 0xFFFFFFFFu;
    return 0;
  }
  return read_picker();
}

// GIF page.

int img_expgif_opt::load() {
  load_colour_controls();
  switch (image_export_settings()->gif_mode) {
    case 0x100: bc_set(ID_WEB, BST_CHECKED); break;
    case 0x200: bc_set(ID_332, BST_CHECKED); break;
    case 0x400: bc_set(ID_ADAPTIVE, BST_CHECKED); break;
    default: break;
  }
  return 1;
}

int img_expgif_opt::action() {
  colour_action();
  return 0;
}

int img_expgif_opt::ok() {
  if (int failed = read_picker()) return failed;
  int mode = 0x100;
  if (bc_get(ID_332) == BST_CHECKED) mode = 0x200;
  if (bc_get(ID_ADAPTIVE) == BST_CHECKED) mode = 0x400;
  image_export_settings()->gif_mode = mode;
  return 0;
}
