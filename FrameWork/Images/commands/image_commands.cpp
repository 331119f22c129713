// The image view's answers to the dispatcher: which commands are available
// (and which tool shows as pressed), the ribbon set-up, the commands with
// no behaviour of their own, the colour picker, crop, rotate, the filter
// front end and the quick keys.
#include "FrameWork/Frame/frame/quick_keys.h"
#include "FrameWork/Images/view/image_functions.h"
#include "FrameWork/Images/tools/iv_font_props.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Works out which commands the view offers and carries out the smaller ones, all on shared view
// state: the selection, the floating pixels in `float_dc`, the current tool and the document.
// Availability is computed afresh on every call, so no cached answer has to be dropped when that
// state changes. Rotate, like the two resize commands, first calls `drop_floating_for_transform`
// so that a pending paste is settled before the picture is transformed. Crop instead refuses while
// pixels float. `quick_key` runs nothing itself; it hands back a function id or an error.
constexpr int AVAILABLE = 1, PRESSED = 17;

bool tool_in(int tool, std::initializer_list<int> tools) {
  for (int t : tools)
    if (t == tool) return true;
  return false;
}

// The tool a tool command chooses, or -1.
int tool_of_function(int function) {
  // Searches `tool_function_id` backwards, so the pairing of tools and functions is kept in one
  // place; the first match wins.
  for (int tool = 0; tool < TOOL_COUNT; ++tool)
    if (image_view::tool_function_id(tool) == function) return tool;
  return -1;
}

}  // namespace

// Tool commands are settled before the switch, so they need no case there. The answer is 0 for
// unavailable, 1 for available and 17 for available and pressed; a caller that tests for nonzero
// accepts both of the last two.
int image_view::is_function_available(int function) {
  if (const int tool = tool_of_function(function); tool >= 0) return tool == current_tool ? PRESSED : AVAILABLE;
  const bool selected = selection.kind != SEL_NONE;
  switch (function) {
    case image_fn::EDIT_CLEAR:
    case image_fn::EDIT_COPY:
    case image_fn::EDIT_CUT: return selected ? AVAILABLE : 0;
    case image_fn::EDIT_PASTE: return clipboard::is_format_available(CF_DIB) ? AVAILABLE : 0;
    case image_fn::EDIT_PASTE_SPECIAL:
    case image_fn::EDIT_SELECT_ALL: return AVAILABLE;
    case image_fn::EDIT_REDO: return document != nullptr && document->is_redo_available(nullptr, 1024) != 0 ? AVAILABLE : 0;
    // Transaction 1 is the base state with nothing before it: an id of 1 answers 0, an id of 2
    // answers 1.
    case image_fn::EDIT_UNDO: return transaction_id > 1 ? AVAILABLE : 0;
    case image_fn::FILE_COPY_PATH:
      return document != nullptr && document->get_filename()[0] != 0 ? AVAILABLE : 0;
    case image_fn::FILE_SAVE: return document != nullptr && document->edits_since_save != 0 ? AVAILABLE : 0;
    case image_fn::FILE_PRINT:
    case image_fn::FILE_PRINT_DEF_HEAD_01:
    case image_fn::FILE_PRINT_DEF_HEAD_02:
    case image_fn::FILE_PRINT_DEF_HEAD_03:
    case image_fn::FILE_PRINT_TO_PDF:
    case image_fn::FILE_PROPERTIES:
    case image_fn::FILE_SAVE_AS:
    case image_fn::IMAGE_COLOR_PALETTE:
    case image_fn::IMAGE_COLOR_PICKER:
    case image_fn::IMAGE_CREATE_TRANSPARENCY: return AVAILABLE;
    // The same two conditions that `image_tool_crop` tests; change them together, or the ribbon
    // offers a crop that the command declines.
    case image_fn::IMAGE_CROP: return selected && float_dc == nullptr ? AVAILABLE : 0;
    case image_fn::IMAGE_FILTER:
    case image_fn::IMAGE_FILTER_COLORS:
    case image_fn::IMAGE_FILTER_CONTRAST:
    case image_fn::IMAGE_FILTER_GRAYSCALE:
    case image_fn::IMAGE_FILTER_INVERT:
    case image_fn::IMAGE_FILTER_USER:
    case image_fn::IMAGE_RESIZE_CANVAS:
    case image_fn::IMAGE_RESIZE_IMAGE:
    case image_fn::IMAGE_ROTATE: return AVAILABLE;
    case image_fn::IMAGE_TOOL_ANTIALIASING:
      // The tool is tested before the flag because colour fill also carries `TF_ANTI_ALIAS` and
      // must still answer 0.
      if (!tool_in(current_tool, {TOOL_DRAW_LINE, TOOL_DRAW_SHAPE, TOOL_ERASER, TOOL_PAINTBRUSH, TOOL_DRAW_TEXT}))
        return 0;
      return (tool_flags & TF_ANTI_ALIAS) ? PRESSED : AVAILABLE;
    case image_fn::IMAGE_TOOL_SHAPE:
      return tool_in(current_tool, {TOOL_DRAW_SHAPE, TOOL_ERASER, TOOL_PAINTBRUSH}) ? AVAILABLE : 0;
    case image_fn::IMAGE_TOOL_SHAPE_DRAW: return current_tool == TOOL_DRAW_SHAPE ? AVAILABLE : 0;
    case image_fn::IMAGE_TOOL_SIZE:
      return tool_in(current_tool, {TOOL_DRAW_LINE, TOOL_DRAW_SHAPE, TOOL_ERASER, TOOL_PAINTBRUSH, TOOL_PENCIL})
                 ? AVAILABLE
                 : 0;
    case image_fn::IMAGE_TOOL_STYLE: return current_tool == TOOL_DRAW_LINE ? AVAILABLE : 0;
    case image_fn::IMAGE_TOOL_TRANS: return transparent == 1 ? PRESSED : AVAILABLE;
    case image_fn::VIEW_ZOOM_IN:
    case image_fn::VIEW_ZOOM_OUT: return AVAILABLE;
    default: return 0;
  }
}

int image_view::ribbon_setup(int activate) {
  ribbon_setup_defaults();
  HWND frame = images::app()->hwFrame;
  if (frame == nullptr) return 0;
  // The ribbon group is sent before the page is presented. `ribbon_setup_defaults` has already
  // run, even when there is no frame to tell.
  SendMessageA(frame, WM_RIBBON_GROUP, 1, IMAGE_RIBBON);
  if (activate == 1) SendMessageA(frame, WM_PRESENT_RIBBON, 0, ribbon_mode);
  return 0;
}

// ---- Commands offered without a behaviour of their own ----

int image_view::answer_none() { return 0; }
int image_view::edit_redo() { return answer_none(); }
int image_view::image_color_palette() { return answer_none(); }
int image_view::image_create_transparency() { return answer_none(); }

// A fixed 1, whatever the history or clipboard holds; the answer that weighs those comes from
// `is_function_available`.
int image_view::answer_available() { return 1; }
int image_view::edit_clipboard_is_available() { return answer_available(); }
int image_view::edit_redo_is_available() { return answer_available(); }
int image_view::edit_undo_is_available() { return answer_available(); }

int image_view::edit_clear(int) {
  key_delete();
  return 0;
}

// ---- Colours, crop, rotate, filters ----

int image_view::image_color_picker() {
  if (color_ctrl == nullptr) return 0;
  // The control answers with the address of two colours, foreground first. Both are copied at once
  // and the pointer is not kept.
  const auto* colours = reinterpret_cast<const uint32_t*>(SendMessageA(color_ctrl, WM_TOOL_CONTROL_GET, 0, 0));
  if (colours == nullptr) return ERROR_CONDITION;
  cForeColor = colours[0];
  cBackColor = colours[1];
  // An open text page shows text in these colours, so it is redrawn after both have been stored.
  if (iv_font_props* page = open_text_page(this)) page->redraw();
  return 0;
}

int image_view::image_tool_crop() {
  if (selection.kind == SEL_NONE) return 0;
  if (float_dc != nullptr) return ERROR_CANCEL;
  // The size is passed as 0 by 0 because a crop takes its area from the selection.
  tool_resize(0, 0, RESIZE_CROP);
  update_frame_status(nullptr, nullptr);
  return 0;
}

int image_view::drop_floating_for_transform() {
  // When ending the paste is cancelled, the selection and its source stay as they were and the
  // answer is 0. Otherwise both are reset together, so neither refers to an area of the picture
  // before the transform.
  if (edit_paste_end() == ERROR_CANCEL) return 0;
  selection = source = ie_select_s{};
  repaint_and_status();
  return 1;
}

int image_view::image_tool_rotate_image() {
  drop_floating_for_transform();
  tool_rotate(0.0, -1, 0);
  update_frame_status(nullptr, nullptr);
  return 0;
}

int image_view::image_tool_filter(int function, POINT* point) { return tool_filter(function, point); }

// ---- Quick keys ----

int image_view::quick_key(int key) {
  auto* table = static_cast<quick_keys*>(images::module() != nullptr ? images::module()->quick_keys : nullptr);
  if (table == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  // Without a document the lookup uses file type 0.
  const quick_key_s* entry = table->translate_entry(key, document != nullptr ? document->file_type : 0, nullptr);
  return entry != nullptr ? entry->FunctionID : ERROR_FUNCTION_NOT_SUPPORTED;
}
