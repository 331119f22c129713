// The drag of a selection out of the text view: the clipboard writes of the
// copy are redirected into the drag's record, the drag-and-drop module runs
// the drag, and a move deletes the source areas (in this view or, when the
// drop landed here, the areas the drop handler kept).
#include "FrameWork/TextEdit/input/tv_drop_source.h"

#include <string>

#include "FrameWork/FrameAux/dragdrop/dd_window.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/TextEdit/input/tv_edit.h"
#include "FrameWork/TextEdit/input/tv_input.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int DROP_START_HALF = 3;  // the 6-pixel start square
constexpr int DROP_COPY_OR_MOVE = 3;
constexpr int DROP_MOVED = 2;

// The redirected clipboard's writes: the data go into the drag's record,
// which takes the block over.
void* drop_source_set_data(unsigned format, void* block, void* param) {
  auto* drag = static_cast<dd_window*>(param);
  if (drag == nullptr || block == nullptr) return nullptr;
  const void* bytes = GlobalLock(block);
  const uint64_t size = GlobalSize(block);
  if (bytes != nullptr) drag->put_data(format, bytes, static_cast<size_t>(size));
  GlobalUnlock(block);
  GlobalFree(block);
  return block;
}

// The selection's text as the clipboard's text format, written through the
// redirected clipboard.
int drop_source_copy(text_view* view) {
  tv_input::record_operation(view, "edit_clipboard_copy");
  const edx_select_s* a = view->areas();
  if (a == nullptr) return 0;
  std::string text;
  if (view->select_mode == EDO_BLOCK_SELECT) {
    for (int line = a->start_line; line <= a->end_line; ++line) {
      const std::string row = tv_edit::line_text(view, line);
      if (line != a->start_line) text += "\r\n";
      if (a->start_column < static_cast<int>(row.size()))
        text += row.substr(static_cast<size_t>(a->start_column),
                           static_cast<size_t>(a->end_column - a->start_column));
    }
  } else {
    md_segment_s segment{};
    segment.region = {a->start_column, a->start_line, a->end_column, a->end_line};
    segment.flags = MD_SEGMENT_OWN_BUFFERS | MD_SEGMENT_CR | MD_SEGMENT_CRLF;
    if (const int r = view->document->read_segment_realized_position(&segment); r < 0) return r;
    text.assign(segment.text_block.data(), segment.text_block.size());
    if (!text.empty() && text.back() == '\0') text.pop_back();
  }
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (block == nullptr) return ERROR_MEMORY;
  if (char* place = static_cast<char*>(GlobalLock(block))) {
    text.copy(place, text.size());
    place[text.size()] = 0;
    GlobalUnlock(block);
  }
  clipboard::hk_set_data(CF_TEXT, block, clipboard::hk_param);
  // The control record names the document, so that a view of the same file
  // takes the drop as a move.
  cb_control_s record{};
  clipboard::setup_control(&record, 0, view->document->get_filename() ? view->document->get_filename() : "");
  clipboard writer;
  if (writer.create_new(nullptr) == 0) {
    writer.post_control(&record);
    writer.close();
  }
  return 0;
}

// A move out of this view: its selection goes in one transaction.
int drop_source_delete(text_view* view) {
  tv_input::record_operation(view, "edit_clear");
  tv_edit::action edit(view);
  if (const int r = tv_edit::delete_selection(view, &edit, "edit_clear"); r < 0) return r;
  return edit.close();
}

}  // namespace

namespace tv_drop_source {

int drag_selection(text_view* view, POINT point) {
  dd_window drag;
  if (view->document == nullptr || drag.setup_dropsource(view->own_window, view) < 0) return 0;
  clipboard::hk_fake_open = 1;
  clipboard::hk_param = &drag;
  clipboard::hk_set_data = &drop_source_set_data;
  const int copied = drop_source_copy(view);
  POINT screen = point;
  ClientToScreen(view->own_window, &screen);
  const RECT start{screen.x - DROP_START_HALF, screen.y - DROP_START_HALF, screen.x + DROP_START_HALF,
                   screen.y + DROP_START_HALF};
  const int result = copied < 0 ? 0 : drag.perform_drag_event(DROP_COPY_OR_MOVE, &start);
  const int self = drag.dd_source_is_self;
  drag.cleanup_dropsource();
  clipboard::hk_fake_open = 0;
  clipboard::hk_param = nullptr;
  clipboard::hk_set_data = nullptr;
  if (result != DROP_MOVED) return result;
  if (self == 0) {
    if (const int r = drop_source_delete(view); r < 0) return r;
    return result;
  }
  if (self == 3) {
    // Dropped here: the deletion joins the drop's transaction, on the area
    // the drop handler kept (its text may have moved), then the dropped
    // text's selection comes back.
    view->document->transaction_adjust_edit_action();
    const int mode = view->select_mode, clue = view->select_sub_mode;
    edx_select_s* current = view->areas();
    const edx_select_s kept = current != nullptr ? *current : edx_select_s{};
    if (view->drop_saved_area != nullptr && view->drop_saved_mode != EDO_NOT_SELECTED && current != nullptr) {
      *current = *view->drop_saved_area;
      view->select_mode = view->drop_saved_mode;
      view->select_sub_mode = view->drop_saved_clue;
      const int r = drop_source_delete(view);
      current = view->areas();
      *current = kept;
      view->select_mode = mode;
      view->select_sub_mode = clue;
      if (r < 0) return r;
    }
    delete view->drop_saved_area;
    view->drop_saved_area = nullptr;
    view->drop_saved_mode = 0;
    view->drag_point[0] = view->drag_point[1] = -12354;
    view->ddw_drag_target_over();
  }
  return result;
}

}  // namespace tv_drop_source
