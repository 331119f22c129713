// The page view's document and compose object: attaching a host's document
// or falling back to the private one, the compose object the view makes,
// borrows and releases, and the full recompose with its progress window.
#include <algorithm>
#include <cstring>
#include <new>

#include "FrameWork/Graphics/cache/image_cache.h"
#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/page_control_detail.h"
#include "FrameWork/PageControl/view/pc_view_strings.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/win/window.h"

using namespace win;
using namespace pc_detail;

namespace {

constexpr const char* EMPTY_PARAGRAPH = "<P STYLE=\"margin: 0pt\">&nbsp;</P>";
constexpr uint32_t DEFAULT_COMPOSE_PX = 600;
// Compose request bits.
constexpr uint32_t COMPOSE_BASE_FLAGS = 0x60;
constexpr uint32_t COMPOSE_BROWSER = 0x80;
// Display switches of the second option word.
// The progress window.
constexpr int PROGRESS_DELAY_MS = 500;
constexpr uint32_t PROGRESS_FLAGS = 256;
constexpr uint32_t PROGRESS_FLAGS_NO_CANCEL = 258;

bool is_cancel(int result) { return (static_cast<uint32_t>(result) >> 24) == 0x82; }

// A full compose: the whole document as one section, from column 0 of
// line 0 to column 0 of the line past the last, shown in the progress window.
int layout_full_compose(compose* object, progress* window) {
  object->section_start_x = object->section_start_y = 0;
  object->section_end_x = 0;
  object->section_end_y = object->document ? object->document->get_total_lines() : 0;
  object->progress_window = window;
  int result = object->compose_section();
  object->progress_window = nullptr;
  return result;
}

}  // namespace

pc_compose_entry page_control::compose_entry = layout_full_compose;

// ---- What the compose object asks of the view ----

bool page_control::compose_link::is_valid_view() const { return view_->is_valid_virtual_class() && !view_->is_destroyed; }
// A view composing is marked busy through is_destroyed; it is still a page view.
bool page_control::compose_link::is_page_view() const { return view_->is_valid_virtual_class(); }
void page_control::compose_link::set_default_background(uint32_t color, int32_t image, int32_t x, int32_t y,
                                                        uint32_t bits, uint8_t cursor) {
  view_->background_color = color;
  view_->page_background.image = image;
  view_->page_background.x = x;
  view_->page_background.y = y;
  view_->page_background.flags = static_cast<uint8_t>(bits);
  view_->page_background.cursor = cursor;
}
int32_t page_control::compose_link::visible_top() const { return view_->scroll_y; }
int32_t page_control::compose_link::visible_height() const { return view_->view_height_lu; }
void page_control::compose_link::mrt_reset() { view_->mrt_reset(); }
void page_control::compose_link::mrt_remove_object(int32_t ox) { view_->mrt_remove_object(ox); }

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
        if (packet->wparam == 2) status.status_flags |= PC_STATUS_HANDED_OVER;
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
  // A selection names positions of the document it was made in.
  if (given != document) select_reset(0);
  // 2. and 3.
  if (document != nullptr && document != given) document->remove_window(hwnd);
  document = status.document = given;
  given->view_kind |= DOCUMENT_IN_PAGE_VIEW;
  given->register_window(hwnd);
  setup_access();
  // 4. Borrowed when another view made it; without one the attach stops.
  int result = create_compose_class();
  if (result < 0) return result;
  // 5. and 6.
  if (is_track_width()) size_setup_width();
  const int column = status.caret_x, line = status.caret_y;
  result = invalidate_all(INVALIDATE_RECOMPOSE);
  if (result < 0) return result;
  set_caret_position(column, line, 0);
  return 0;
}

int page_control::fall_back_to_own_document() {
  if (document != &own_document) select_reset(0);
  if (document != nullptr && document != &own_document) {
    wm_ncdestroy();
    if (document != &own_document) document->remove_window(hwnd);
  }
  document = status.document = &own_document;
  own_document.file_type = HTML_FILE_TYPE;
  own_document.register_window(hwnd);
  setup_access();
  int result = own_document.insert_line(0, EMPTY_PARAGRAPH);
  if (result < 0) return result;
  if (compose_object == nullptr && (result = create_compose_class()) < 0) return result;
  const int column = status.caret_x, line = status.caret_y;
  result = invalidate_all(INVALIDATE_RECOMPOSE);
  if (result < 0) return result;
  set_caret_position(column, line, 0);
  return 0;
}

int page_control::setup_access() {
  if (!access) access.reset(new (std::nothrow) sgml_access());
  if (!access || document == nullptr) return ERROR_MEMORY;
  int result = access->setup(document, -1, -1, -1, -1);
  if (result < 0) return result;
  access->parse.set_comment_mode(2);
  return 0;
}

int page_control::create_compose_class() {
  // 1. One compose object per view at a time.
  if (compose_object != nullptr) {
    mb::internal("page_control::create_compose_class", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // 2. The document's compose object, made when it has none. The object
  // counts its views and the last to let go frees it, so a borrower never
  // holds a freed object.
  int result = compose::acquire(document, &link_, &compose_object);
  if (result < 0 || compose_object == nullptr) {
    mb::internal("page_control::create_compose_class", 2, ERROR_CONDITION);
    compose_object = nullptr;
    return ERROR_CONDITION;
  }
  // 3. The creator's window is the owner's.
  status.content_width = &compose_object->composed_width;
  if (compose_object->creator == &link_) {
    compose_object->window = hwnd;
    compose_object->compose_width = options.compose_width_lu;
  }
  return 0;
}

int page_control::get_compose_class() {
  return compose::of_document(document) != nullptr ? 0 : ERROR_EOD;
}

int page_control::release_compose_class() {
  if (compose_object == nullptr) return 0;
  if (status.content_width == &compose_object->composed_width) status.content_width = nullptr;
  compose::release(compose_object, &link_);
  compose_object = nullptr;
  return 0;
}

int page_control::reset_control_data() {
  cm.last = 0;
  caret_ox = caret_l_ox = caret_n_ox = caret_p_ox = -1;
  status.caret_x = status.caret_y = -1;
  caret_region = caret_region_type = caret_cm_index = caret_cm_index2 = -1;
  return 0;
}

// ---- Recomposing ----

namespace {

// The compose request from the view's options (step 6.4).
void set_compose_request(compose* object, const pc_options_s& options) {
  uint32_t request = COMPOSE_BASE_FLAGS;
  if (options.display_flags & DISPLAY_UNCODED) request |= COMPOSE_PLAIN_TEXT;
  if (options.display_flags & PC_DISPLAY_BROWSER) request = (request | COMPOSE_BROWSER) & ~COMPOSE_PLAIN_TEXT;
  uint32_t switches = 0;
  // The layout's second option word: tabs as spaces when spaces are not
  // shown, revision marks in magenta, hidden content composed.
  if (!(options.display_flags & DISPLAY_SPACES)) switches |= COMPOSE_TAB_AS_SPACE;
  if (options.display_flags & DISPLAY_REVISIONS) switches |= COMPOSE_REDLINE_MAGENTA;
  if (options.display_flags & DISPLAY_NONE_SHOWN) switches |= COMPOSE_SHOW_HIDDEN;
  object->options = request;
  object->options2 = switches;
  object->composed_width = object->composed_height = 0;
  object->compose_width = options.compose_width_lu;
}

}  // namespace

int page_control::recompose_document(uint32_t flags, int was_busy) {
  // 1. "Composing...", then the store and palette emptied.
  status_bar_write("Composing...", options.colors[COLOR_READY]);
  compose_object->clear_store();
  int result = compose_object->reset_palette();
  if (result < 0) return result;
  // 3. The images of this view that failed to load are tried again.
  if (flags & INVALIDATE_RETRY_IMAGES) {
    if ((result = compose::shared_images().retry_image_cache_load(hwnd)) < 0) return result;
  }
  // 4. and 5.
  set_compose_request(compose_object, options);
  if ((result = compose_object->setup_document(nullptr)) < 0) return result;
  // 6. The progress window; nothing waits on it without a display.
  progress window;
  window.set_flags((flags & INVALIDATE_NO_CANCEL) || is_dialog_control() ? PROGRESS_FLAGS_NO_CANCEL : PROGRESS_FLAGS);
  window.create("Composing", PROGRESS_DELAY_MS, nullptr, nullptr);
  window.set_message("%s", "Creating Page View");
  // 7.
  compose_object->state_flags |= COMPOSE_COMPOSING;
  result = compose_entry(compose_object, &window);
  compose_object->state_flags &= ~(COMPOSE_COMPOSING | COMPOSE_RECOMPOSE_REQUEST);
  compose_object->options = compose_object->options2 = 0;
  window.destroy();
  ++recompose_count;
  // 8. A cancel keeps what was composed.
  if (result < 0 && !is_cancel(result)) {
    is_destroyed = was_busy;
    return result;
  }
  if (result < 0) pc_view_strings::show(MSG_COMPOSE_CANCELLED);
  // 9.
  compose_object->build_active_index();
  compose_object->collect_ranges_from(view_height_lu);
  return 0;
}

int page_control::invalidate_all(uint32_t flags) {
  // 1. Another view of the document is composing it: ask for one more.
  if (compose_object != nullptr && (compose_object->state_flags & COMPOSE_COMPOSING)) {
    compose_object->state_flags |= COMPOSE_RECOMPOSE_REQUEST;
    return 0;
  }
  // 2.
  const int was_busy = is_destroyed;
  is_destroyed = 1;
  const int caret_column = status.caret_x, caret_line = status.caret_y;
  // 3. Errors from here leave the view busy until WM_RECOMPOSE_ALL resets it.
  if (options.compose_width_px == 0 || options.compose_width_lu == 0) {
    const uint32_t width = options.compose_width != 0 ? options.compose_width : DEFAULT_COMPOSE_PX;
    int result = set_compose_width(width, 1);
    if (result < 0) return result;
  }
  // 4. The document's own DTD is left as it is: the compose object's parser
  // chooses its DTD when it is set up, and making one here would replace the
  // release callback a host gave the document.
  // 5.
  if (flags & INVALIDATE_CLEAR_ERROR) {
    if (document != nullptr) document->reset_error_state();
    error_mode = 0;
    view_flags &= ~PC_VIEW_PAINTING;
  }
  // 6.
  if ((flags & INVALIDATE_RECOMPOSE) && compose_object != nullptr) {
    int result = recompose_document(flags, was_busy);
    if (result < 0) return result;
  }
  // 7.
  is_destroyed = was_busy;
  reset_control_data();
  mrt_invalidate_position();
  if (hwnd != nullptr) InvalidateRect(hwnd, nullptr, FALSE);
  status.caret_x = caret_column;
  status.caret_y = caret_line;
  // 8.
  if (!is_destroyed && hwnd != nullptr) {
    UpdateWindow(hwnd);
    if ((flags & INVALIDATE_RESTORE_CARET) && caret_column >= 0 && caret_line >= 0)
      set_caret_position(caret_column, caret_line, 0);
    status.scroll_x = scroll_x;
    status.scroll_y = scroll_y;
    for (HWND ruler : {horizontal_ruler_window, vertical_ruler_window}) {
      if (ruler == nullptr) continue;
      InvalidateRect(ruler, nullptr, TRUE);
      UpdateWindow(ruler);
    }
  }
  // 9.
  status_bar_write("", options.colors[COLOR_READY]);
  return 0;
}
