// The image view's share of the frame: the status bar texts (the tool's
// description, the pixel under the mouse with the zoom, the selection's
// corners and size), the ribbon controls of the current tool, and the reset
// every tool change goes through.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FrameWork/Dialog/controls/ribbon_controls.h"
#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// A null control is skipped, so callers pass their control fields without testing them, even for
// controls the frame did not hand out. The text is cut to the item's buffer. The item lives on the
// stack, which works because SendMessage returns only after the control has handled the message; a
// posted message would outlive it.
void select_entry(HWND control, const char* text) {
  if (control == nullptr) return;
  rc_bitmap_item_s item{};
  item.operation = bitmap_combo_control::SELECT;
  std::snprintf(item.text, sizeof item.text, "%s", text);
  SendMessageA(control, WM_TOOL_CONTROL_SET, reinterpret_cast<WPARAM>(&item), 0);
}

// The brush tools know two shapes where the shape tool knows three: a round rectangle reads
// "Rectangle" for a brush and "Round Rectangle" for a shape. The default branch also takes flags
// with no shape set, so those read "Circle" or "Ellipse".
const char* shape_name(uint32_t flags, bool brush_tool) {
  switch (flags & TF_SHAPE) {
    case TF_SHAPE_RECT: return "Rectangle";
    case TF_SHAPE_ROUND_RECT: return brush_tool ? "Rectangle" : "Round Rectangle";
    default: return brush_tool ? "Circle" : "Ellipse";
  }
}

// Flags without a draw mode fall to "Outline", so the freshly cleared flags of a tool still give a
// valid entry.
const char* mode_name(uint32_t flags) {
  switch (flags & TF_DRAW_MODE) {
    case TF_DRAW_FILL: return "Fill";
    case TF_DRAW_BOTH: return "Outline and Fill";
    default: return "Outline";
  }
}

// As with the modes, flags that carry no style give the default, "Solid".
const char* style_name(uint32_t flags) {
  switch (flags & TF_STYLE) {
    case TF_STYLE_DOTS: return "Dots";
    case TF_STYLE_DASHES: return "Dashes";
    case TF_STYLE_DASH_DOT: return "Dash, Dot";
    default: return "Solid";
  }
}

bool is_one_of(int tool, std::initializer_list<int> tools) {
  for (int t : tools)
    if (t == tool) return true;
  return false;
}

}  // namespace

// The coordinates are image pixels, not client pixels, and are only read. Passing null for either
// one means that no pixel is under the mouse. Without a status bar the texts are skipped, but the
// ribbon controls are still brought up to date.
int image_view::update_frame_status(int* x, int* y) {
  dll_control_s* record = images::app();
  auto* bar = static_cast<status_bar*>(record->status_bar);
  if (bar != nullptr) {
    // 1. The tool's description.
    menu_function_s function{};
    // Stays empty when there is no menu or the tool's function is not found, so the text of the
    // previous tool is cleared rather than left standing.
    const char* description = "";
    if (record->menu != nullptr &&
        menu_static::find_function(tool_function_id(current_tool), nullptr, &function) >= 0)
      description = function.LongDescription[0] != 0 ? function.LongDescription : function.ShortDescription;
    bar->set_left_message(description);
    // 2. The pixel under the mouse, or the zoom alone.
    if (x != nullptr && y != nullptr && image_dc != nullptr) {
      const COLORREF c = GetPixel(image_dc, *x, *y);
      bar->set_file_info("%d, %d RGB(%d, %d, %d) [%d%%]", *x, *y, GetRValue(c), GetGValue(c), GetBValue(c), zoom);
    } else {
      bar->set_file_info("[%d%%]", zoom);
    }
    // 3. The selection.
    if (selection.kind == SEL_AREA) {
      char text[128];
      // The corners appear as stored, unsorted, so a selection dragged up and to the left shows
      // its larger numbers first. The sizes need the absolute value: left 30 and right 5 give
      // W:25.
      std::snprintf(text, sizeof text, "(%d, %d)->(%d, %d) W:%d H:%d", selection.left, selection.top,
                    selection.right, selection.bottom, std::abs(selection.left - selection.right),
                    std::abs(selection.top - selection.bottom));
      bar->set_key_info(text);
    } else {
      bar->set_key_info("");
    }
  }
  // 4.
  if (record->hwFrame != nullptr) SendMessageA(record->hwFrame, WM_UPDATE_RIBBON_AVAILABILITY, 0, 0);
  // 5. The ribbon controls of the tool.
  if (color_ctrl != nullptr) {
    // The control gets both colours in one message, foreground first.
    int colours[2] = {static_cast<int>(cForeColor), static_cast<int>(cBackColor)};
    SendMessageA(color_ctrl, WM_TOOL_CONTROL_SET, reinterpret_cast<WPARAM>(colours), 0);
  }
  const int tool = current_tool;
  if (size_ctrl != nullptr &&
      is_one_of(tool, {TOOL_DRAW_LINE, TOOL_DRAW_SHAPE, TOOL_ERASER, TOOL_PAINTBRUSH, TOOL_PENCIL})) {
    rc_updown_value_s value{};
    // The flags hold half the size plus a bit for odd sizes: a half of 3 with the odd bit gives 7,
    // a half of 9 without it gives 18.
    value.value = static_cast<int>(2 * (tool_flags & TF_HALF_SIZE) + ((tool_flags & TF_ODD_SIZE) ? 1 : 0));
    value.upper = 500;
    value.lower = 1;
    value.use_limits = 1;
    SendMessageA(size_ctrl, WM_TOOL_CONTROL_SET, reinterpret_cast<WPARAM>(&value), 0);
  }
  if (tool == TOOL_DRAW_SHAPE) select_entry(shape_ctrl, shape_name(tool_flags, false));
  // The same control serves the shape tool and the brushes; only the list of names differs.
  if (tool == TOOL_ERASER || tool == TOOL_PAINTBRUSH) select_entry(shape_ctrl, shape_name(tool_flags, true));
  if (tool == TOOL_DRAW_SHAPE) select_entry(mode_ctrl, mode_name(tool_flags));
  if (tool == TOOL_DRAW_LINE) select_entry(style_ctrl, style_name(tool_flags));
  if (is_one_of(tool, {TOOL_DRAW_LINE, TOOL_DRAW_SHAPE, TOOL_ERASER, TOOL_PAINTBRUSH, TOOL_DRAW_TEXT}))
    select_entry(antialias_ctrl, (tool_flags & TF_ANTI_ALIAS) ? "Anti-Aliasing" : "No Anti-Aliasing");
  // Sent for any tool, since transparency is a field of the view and not one of the tool's flags.
  select_entry(transparency_ctrl, transparent ? "Transparency" : "No Transparency");
  return 0;
}

// Works on current_tool as the tool being left, so it must run before that field changes.
int image_view::tool_cleanup() {
  // 1. and 2. The tool's own cursor goes; grips and outlines with it.
  if (is_one_of(current_tool, {TOOL_SELECT, TOOL_ERASER, TOOL_PAINTBRUSH, TOOL_PENCIL}) && window != nullptr)
    InvalidateRect(window, nullptr, FALSE);
  // 2.
  if (current_tool == TOOL_DRAW_TEXT) tool_font_finish();
  // 3.
  if (int* kept = remembered_flags(current_tool)) *kept = static_cast<int>(tool_flags);
  // 4. A pending paste ends and the selection is recorded.
  const int paste = edit_paste_end();
  // Taken after the paste has ended, so source matches the selection as the paste left it. A
  // cancelled paste records no undo step, nor does a view whose undo log is not allocated.
  source = selection;
  if (paste != ERROR_CANCEL && undo_log_allocated) undo_select_transaction();
  // 5.
  tool_cursor = LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW));
  // Cleared only after the flags were stored for the tool above; done earlier, the remembered
  // options would be zero.
  tool_flags = 0;
  return 0;
}
