// The ribbon's tool options read into `tool_flags` (size, shape, drawing
// mode, line style, antialiasing) and the transparency switch; what a tool
// keeps is remembered for its next choice.
#include "FrameWork/Dialog/controls/ribbon_controls.h"
#include "FrameWork/Images/tools/iv_font_props.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The selected entry of a picture list; null when none is selected.
const rc_bitmap_item_s* selected_entry(HWND list) {
  // The message result carries a pointer to the control's item.
  const auto* item = reinterpret_cast<const rc_bitmap_item_s*>(SendMessageA(list, WM_TOOL_CONTROL_GET, 0, 0));
  return item != nullptr && item->text[0] != 0 ? item : nullptr;
}

}  // namespace

// Stores the flags in the current tool's slot, if it has one, so that `choose_tool` can restore
// them. Refocusing returns the keyboard from the ribbon to the picture.
int image_view::tool_option_done(bool refocus) {
  if (int* kept = remembered_flags(current_tool)) *kept = static_cast<int>(tool_flags);
  if (refocus && window != nullptr) SetFocus(window);
  return 0;
}

int image_view::tool_size() {
  if (size_ctrl == nullptr) return 0;
  const LRESULT answer = SendMessageA(size_ctrl, WM_TOOL_CONTROL_GET, 0, 0);
  const auto* value = reinterpret_cast<const rc_updown_value_s*>(answer);
  if (value == nullptr) return ERROR_CONDITION;
  const int size = value->value;
  // Size is stored as a half plus an odd bit: 5 becomes 2 with `TF_ODD_SIZE`, 4 becomes 2 without
  // it. Both fields are cleared first so that no bits of the old size survive.
  tool_flags = (tool_flags & ~(TF_HALF_SIZE | TF_ODD_SIZE)) | (static_cast<uint32_t>(size / 2) & TF_HALF_SIZE) |
               ((size & 1) ? TF_ODD_SIZE : 0);
  // The focus is left where it is, unlike with the picture lists.
  return tool_option_done(false);
}

// Replaces just the bits named by the mask. With nothing selected it returns before the flags, the
// remembered slot or the focus are touched.
int image_view::tool_option(HWND list, uint32_t bits) {
  if (list == nullptr) return tool_option_done(true);
  const rc_bitmap_item_s* item = selected_entry(list);
  if (item == nullptr) return ERROR_CONDITION;
  tool_flags = (tool_flags & ~bits) | (static_cast<uint32_t>(item->data) & bits);
  // Eraser and paintbrush use the same shape list but keep their own cursors. `SetCursor` shows
  // the new one at once.
  if (bits == TF_SHAPE && current_tool == TOOL_DRAW_SHAPE) {
    tool_cursor = images::load_cursor(shape_cursor_name(tool_flags));
    SetCursor(tool_cursor);
  }
  return tool_option_done(true);
}

int image_view::image_tool_set_size() { return tool_size(); }
int image_view::image_tool_set_shape() { return tool_option(shape_ctrl, TF_SHAPE); }
int image_view::image_tool_set_shape_draw() { return tool_option(mode_ctrl, TF_DRAW_MODE); }
int image_view::image_tool_set_style() { return tool_option(style_ctrl, TF_STYLE); }

int image_view::image_tool_set_antialiasing() {
  if (antialias_ctrl == nullptr) return tool_option_done(true);
  const rc_bitmap_item_s* item = selected_entry(antialias_ctrl);
  if (item == nullptr) return ERROR_CONDITION;
  if (item->data != 0) tool_flags |= TF_ANTI_ALIAS;
  else tool_flags &= ~TF_ANTI_ALIAS;
  // Called after the flag has changed, so that the font is made with the new setting.
  if (iv_font_props* page = open_text_page(this)) page->make_font();
  return tool_option_done(true);
}

int image_view::image_tool_set_trans() {
  // `transparent` belongs to the view, not to `tool_flags`, so nothing is remembered per tool.
  // Without a list the value stays and the redraw still happens.
  if (transparency_ctrl != nullptr) {
    const rc_bitmap_item_s* item = selected_entry(transparency_ctrl);
    if (item == nullptr) return ERROR_CONDITION;
    transparent = item->data != 0 ? 1 : 0;
  }
  if (iv_font_props* page = open_text_page(this)) page->redraw();
  if (window != nullptr) SetFocus(window);
  return 0;
}
