// The page view's document and compose object: attaching a host's document
// or falling back to the private one, the compose object the view makes and
// releases, recomposing and repainting, the compose width and the simple
// selections of the edit-control messages.
#include <algorithm>
#include <cstring>
#include <new>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/page_control_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr const char* EMPTY_PARAGRAPH = "<P STYLE=\"margin: 0pt\">&nbsp;</P>";
constexpr uint32_t PIXEL_VALUE_LIMIT = 0x8000000;
constexpr int INVALIDATE_RECOMPOSE = 1;
constexpr int INVALIDATE_RESTORE_CARET = 4;
constexpr int INVALIDATE_CLEAR_ERROR = 16;

}  // namespace

// ---- What the compose object asks of the view ----

bool page_control::compose_link::is_valid_view() const { return view_->is_valid_virtual_class() && !view_->is_destroyed; }
int32_t page_control::compose_link::visible_top() const { return view_->scroll_y; }
int32_t page_control::compose_link::visible_height() const { return view_->view_height_lu; }
void page_control::compose_link::mrt_reset() { view_->mrt_reset(); }
void page_control::compose_link::mrt_remove_object(int32_t) { view_->mrt_reset(); }

// ---- Binding a document ----

int page_control::set_map_control_pointer(wm_packet_s* packet) {
  if (packet == nullptr) {
    release_compose_class();
    return fall_back_to_own_document();
  }
  auto* given = reinterpret_cast<mapped_data*>(packet->lparam);
  switch (packet->wparam) {
    case 0:
    case 2:
      if (given == nullptr) {
        // Detach: the compose object stays bound.
        status.status_flags |= PC_STATUS_ATTACHED | PC_STATUS_DETACHED;
        if (document != nullptr) document->remove_window(hwnd);
        document = status.document = nullptr;
        return 0;
      } else {
        int result = attach_document(given);
        if (result >= 0 && packet->wparam == 2) status.status_flags |= PC_STATUS_HANDED_OVER;
        return result;
      }
    case 1:
      release_compose_class();
      return fall_back_to_own_document();
    default: return ERROR_PARAMETER | 1;
  }
}

int page_control::attach_document(mapped_data* given) {
  // 1. A document handed over earlier and now replaced goes with its view.
  status.status_flags |= PC_STATUS_ATTACHED;
  status.status_flags &= ~PC_STATUS_DETACHED;
  if (given != document) wm_ncdestroy();
  release_compose_class();
  // 2. and 3.
  if (document != nullptr && document != given) document->remove_window(hwnd);
  document = status.document = given;
  given->register_window(hwnd);
  // 4. to 6.
  int result = create_compose_class();
  if (result < 0) return result;
  size_setup_width();
  return invalidate_all(INVALIDATE_RECOMPOSE);
}

int page_control::fall_back_to_own_document() {
  if (document != nullptr && document != &own_document) {
    wm_ncdestroy();
    if (document != &own_document) document->remove_window(hwnd);
  }
  document = status.document = &own_document;
  own_document.file_type = 6401;
  own_document.register_window(hwnd);
  int result = own_document.insert_line(0, EMPTY_PARAGRAPH);
  if (result < 0) return result;
  result = create_compose_class();
  if (result < 0) return result;
  return invalidate_all(INVALIDATE_RECOMPOSE);
}

int page_control::create_compose_class() {
  // 1. One compose object per view at a time.
  if (compose_object != nullptr) {
    mb::internal("page_control::create_compose_class", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // 2. and 3. The document's compose object, shared with its other views
  // (made when it has none); the last view to let it go frees it.
  int result = compose::acquire(document, &link_, &compose_object);
  if (result < 0 || compose_object == nullptr) {
    mb::internal("page_control::create_compose_class", 2, ERROR_CONDITION);
    compose_object = nullptr;
    return ERROR_CONDITION;
  }
  return 0;
}

int page_control::release_compose_class() {
  if (compose_object == nullptr) return 0;
  compose::release(compose_object, &link_);
  compose_object = nullptr;
  return 0;
}

// ---- Recomposing and repainting ----

int page_control::invalidate_all(uint32_t flags) {
  if (flags & INVALIDATE_CLEAR_ERROR) {
    error_mode = 0;
    view_flags &= ~PC_VIEW_PAINTING;
  }
  if ((flags & INVALIDATE_RECOMPOSE) && compose_object != nullptr) {
    // The layout has nothing to lay out yet: the store starts again empty.
    compose_object->clear_store();
    ++recompose_count;
  }
  if (hwnd != nullptr) InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

int page_control::set_compose_width(uint32_t width, int skip_recompose) {
  using namespace pc_detail;
  // 3. Pixels are kept as a measure (held to what its number field takes);
  // a measure of another unit waits for the SGML layer's conversion and is
  // taken as tracking the window.
  int pixels = 0;
  if (width < PIXEL_VALUE_LIMIT) {
    const uint32_t kept = std::min<uint32_t>(width, MEASURE_NUMBER_MASK / 100);
    options.compose_width = kept * 100 | PIXEL_MEASURE;
    pixels = static_cast<int>(kept);
  } else {
    options.compose_width = width;
    pixels = std::max(measure_to_pixels(width), 0);
  }
  // 4. A pixel width, or tracking the window's width.
  if (pixels != 0) {
    options.compose_width_px = pixels;
    options.display_flags &= ~PC_DISPLAY_TRACK_WIDTH;
    options.compose_width_lu = pixels * pixel_lu;
    page_left = 150;
  } else {
    view_flags |= PC_VIEW_TRACK_PENDING;
    options.display_flags |= PC_DISPLAY_TRACK_WIDTH;
    page_left = is_dialog_control() ? 60 : 75;
    options.compose_width_px = client_width + 10;
    size_setup_width();
  }
  // 5.
  if (skip_recompose) return 0;
  return invalidate_all(INVALIDATE_RECOMPOSE | INVALIDATE_RESTORE_CARET);
}

// ---- The selections of EM_SETSEL ----

int page_control::select_reset(int redraw) {
  status.sel_mode = status.sel_type = 0;
  sm_last = 0;
  if (redraw && hwnd != nullptr) InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

int page_control::select_all_linear(int redraw) {
  if (document == nullptr) return select_reset(redraw);
  const int lines = document->get_total_lines();
  edx_select_s whole{};
  whole.start_line = whole.start_column = 0;
  whole.end_line = lines > 0 ? lines - 1 : 0;
  int size = 0, attributes = 0;
  if (lines > 0 && document->get_native_data_size(whole.end_line, &size, &attributes) >= 0) whole.end_column = size;
  whole.word = ~uint64_t{0};
  sm.assign(1, whole);
  sm_last = 1;
  status.sel_mode = 1;
  status.sel_type = 0;
  if (redraw && hwnd != nullptr) InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}
