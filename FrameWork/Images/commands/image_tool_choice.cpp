// The twelve tool commands: the old tool ends, the new one takes its
// cursor and remembered options, and the ribbon's picture lists get the
// entries the tool offers. Pictures are given to a list once per process;
// later the index the list gave them is enough.
#include <cstdio>

#include "FrameWork/Dialog/controls/ribbon_controls.h"
#include "FrameWork/Images/view/image_view.h"
#include "Platform/win/gdi.h"
#include "Platform/win/images.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// One entry of a ribbon picture list.
struct list_entry {
  // Must not be empty: `selected_entry` takes an item with empty text to mean that nothing is
  // selected.
  const char* caption;
  // Name of a bitmap resource in the images module.
  const char* picture;
  // Comes back as `data` when the entry is selected; `tool_option` copies its bits into
  // `tool_flags`.
  uint64_t value;
  // Where the picture's index is kept, -1 until a list has been given the picture. It points at a
  // static of `image_view`, so all views share it.
  int* cached;
};

// The values have to lie inside `TF_STYLE`, since `tool_option` masks off anything else.
const list_entry STYLE_ENTRIES[] = {
    {"Solid", "SOLID_BMP", TF_STYLE_SOLID, &image_view::ixSolid},
    {"Dots", "DOTTED_BMP", TF_STYLE_DOTS, &image_view::ixDotted},
    {"Dashes", "DASHED_BMP", TF_STYLE_DASHES, &image_view::ixDashed},
    {"Dash, Dot", "DASHDOT_BMP", TF_STYLE_DASH_DOT, &image_view::ixDashedDot},
};
// The values are a plain 1 and 0, not flag bits; `image_tool_set_antialiasing` tests them for
// nonzero and sets the flag itself.
const list_entry ANTIALIAS_ENTRIES[] = {
    {"Anti-Aliasing", "AAON_BMP", 1, &image_view::ixAAOn},
    {"No Anti-Aliasing", "AAOFF_BMP", 0, &image_view::ixAAOff},
};
const list_entry SHAPE_ENTRIES[] = {
    {"Rectangle", "SHAPERECT_BMP", TF_SHAPE_RECT, &image_view::ixShapeRect},
    {"Ellipse", "SHAPEELL_BMP", TF_SHAPE_ELLIPSE, &image_view::ixShapeEllipse},
    {"Round Rectangle", "SHAPERND_BMP", TF_SHAPE_ROUND_RECT, &image_view::ixShapeRndRect},
};
// Shares pictures and index slots with the first two rows of `SHAPE_ENTRIES`, so whichever table
// is used first loads them for both. Only the second caption differs.
const list_entry BRUSH_SHAPE_ENTRIES[] = {
    {"Rectangle", "SHAPERECT_BMP", TF_SHAPE_RECT, &image_view::ixShapeRect},
    {"Circle", "SHAPEELL_BMP", TF_SHAPE_ELLIPSE, &image_view::ixShapeEllipse},
};
const list_entry MODE_ENTRIES[] = {
    {"Outline", "FILLOUT_BMP", TF_DRAW_OUTLINE, &image_view::ixFillOutline},
    {"Fill", "FILLFILL_BMP", TF_DRAW_FILL, &image_view::ixFillFill},
    {"Outline and Fill", "FILLFILLOUT_BMP", TF_DRAW_BOTH, &image_view::ixFillFillOutline},
};

// One entry added: its picture the first time, its cached index after.
void add_entry(HWND list, const list_entry& entry) {
  rc_bitmap_item_s item{};
  item.operation = bitmap_combo_control::ADD;
  item.index = *entry.cached;
  // If loading fails, `bitmap` stays null and the slot stays -1, so the next call tries the
  // picture again.
  if (*entry.cached == -1)
    item.bitmap = static_cast<HBITMAP>(LoadImageA(images::instance(), entry.picture, IMAGE_BITMAP, 0, 0, 0));
  std::snprintf(item.text, sizeof item.text, "%s", entry.caption);
  item.data = entry.value;
  // `SendMessageA` returns after the control has handled the item, so a local can be passed by
  // address and the index the control wrote into it read back below.
  SendMessageA(list, WM_TOOL_CONTROL_SET, reinterpret_cast<WPARAM>(&item), 0);
  if (item.bitmap != nullptr) {
    // The loaded bitmap is owned here and released once the list has answered. With a cached index
    // no bitmap was loaded, and the slot is left alone.
    DeleteObject(item.bitmap);
    *entry.cached = item.index;
  }
}

// The lists that keep their entries: only entries never given yet.
template <size_t N>
void add_uncached(HWND list, const list_entry (&entries)[N]) {
  if (list == nullptr) return;
  // A second choice of the same tool finds the slots filled and adds no duplicate rows.
  for (const list_entry& entry : entries)
    if (*entry.cached == -1) add_entry(list, entry);
}

// The shape list, which differs between the tools: emptied and refilled.
template <size_t N>
void refill(HWND list, const list_entry (&entries)[N]) {
  if (list == nullptr) return;
  rc_bitmap_item_s empty{};
  empty.operation = bitmap_combo_control::EMPTY;
  SendMessageA(list, WM_TOOL_CONTROL_SET, reinterpret_cast<WPARAM>(&empty), 0);
  // Every entry is added again, cached or not, because the list was just emptied; the cache spares
  // only the pictures.
  for (const list_entry& entry : entries) add_entry(list, entry);
}

}  // namespace

const char* image_view::shape_cursor_name(uint32_t flags) {
  switch (flags & TF_SHAPE) {
    case TF_SHAPE_ELLIPSE: return "SHAPEELL_CUR";
    case TF_SHAPE_ROUND_RECT: return "SHAPERND_CUR";
    // Covers the rectangle and any bit pattern that is neither of the other two.
    default: return "SHAPERECT_CUR";
  }
}

// The order matters: `tool_cleanup` must run while `current_tool` and `tool_flags` still belong to
// the old tool, since its options are remembered as it ends. Only then are the new tool's flags
// loaded, and the shape tool's cursor is picked from them.
int image_view::choose_tool(int tool) {
  // 1.
  tool_cleanup();
  // 2.
  current_tool = tool;
  const int* kept = remembered_flags(tool);
  // Tools that keep no options have no slot and start from 0.
  tool_flags = kept != nullptr ? static_cast<uint32_t>(*kept) : 0;
  switch (tool) {
    case TOOL_SELECT: tool_cursor = images::load_cursor("SELECT_CUR"); break;
    case TOOL_COLOR_FILL:
      tool_cursor = images::load_cursor("FILL_CUR");
      // Colour fill gets this fixed flag on every choice, in place of what was loaded above.
      tool_flags = TF_ANTI_ALIAS;
      break;
    case TOOL_DRAW_LINE: tool_cursor = images::load_cursor("LINE_CUR"); break;
    case TOOL_DRAW_SHAPE: tool_cursor = images::load_cursor(shape_cursor_name(tool_flags)); break;
    case TOOL_ERASER: tool_cursor = images::load_cursor("ERASER_CUR"); break;
    // This cursor and the next two are held by the view and not loaded by name here.
    case TOOL_DROPPER: tool_cursor = dropper_cursor; break;
    case TOOL_MOVE_PIXELS: tool_cursor = move_pixels_cursor; break;
    case TOOL_MOVE_SELECTION: tool_cursor = move_selection_cursor; break;
    case TOOL_PAINTBRUSH: tool_cursor = images::load_cursor("BRUSH_CUR"); break;
    case TOOL_PENCIL: tool_cursor = images::load_cursor("PENCIL_CUR"); break;
    case TOOL_ZOOM: tool_cursor = images::load_cursor("ZOOMIN_CUR"); break;
    case TOOL_DRAW_TEXT: tool_cursor = images::load_cursor("TEXT_CUR"); break;
    default: break;
  }
  // 3.
  switch (tool) {
    case TOOL_DRAW_LINE:
      add_uncached(style_ctrl, STYLE_ENTRIES);
      add_uncached(antialias_ctrl, ANTIALIAS_ENTRIES);
      break;
    case TOOL_DRAW_SHAPE:
      refill(shape_ctrl, SHAPE_ENTRIES);
      add_uncached(mode_ctrl, MODE_ENTRIES);
      add_uncached(antialias_ctrl, ANTIALIAS_ENTRIES);
      break;
    case TOOL_ERASER:
    case TOOL_PAINTBRUSH:
      refill(shape_ctrl, BRUSH_SHAPE_ENTRIES);
      add_uncached(antialias_ctrl, ANTIALIAS_ENTRIES);
      break;
    case TOOL_DRAW_TEXT: add_uncached(antialias_ctrl, ANTIALIAS_ENTRIES); break;
    default: break;
  }
  // 4.
  update_frame_status(nullptr, nullptr);
  // The whole client area is repainted without erasing the background first.
  if (tool == TOOL_SELECT && window != nullptr) InvalidateRect(window, nullptr, FALSE);
  return 0;
}

int image_view::image_tool_select() { return choose_tool(TOOL_SELECT); }
int image_view::image_tool_color_fill() { return choose_tool(TOOL_COLOR_FILL); }
int image_view::image_tool_draw_line() { return choose_tool(TOOL_DRAW_LINE); }
int image_view::image_tool_draw_shape() { return choose_tool(TOOL_DRAW_SHAPE); }
int image_view::image_tool_eraser() { return choose_tool(TOOL_ERASER); }
int image_view::image_tool_eyedropper() { return choose_tool(TOOL_DROPPER); }
int image_view::image_tool_move_picture() { return choose_tool(TOOL_MOVE_PIXELS); }
int image_view::image_tool_move_selection() { return choose_tool(TOOL_MOVE_SELECTION); }
int image_view::image_tool_paintbrush() { return choose_tool(TOOL_PAINTBRUSH); }
int image_view::image_tool_pencil() { return choose_tool(TOOL_PENCIL); }
int image_view::image_tool_zoom() { return choose_tool(TOOL_ZOOM); }
int image_view::image_tool_draw_text() { return choose_tool(TOOL_DRAW_TEXT); }
