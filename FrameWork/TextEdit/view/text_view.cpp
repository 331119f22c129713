// The text_view object's construction, its creation and destruction with
// its window, and the attachment of a document (WM_SET_MAP_CLASS).
#include "FrameWork/TextEdit/view/text_view.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/ui/color_palette.h"
#include "FrameWork/Support/ui/wfc.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The document model keeps no line text in mode 2, so that an own document
// of that mode could not take typing: it is made in mode 0.
constexpr uint64_t OWN_DOCUMENT_MODE = 0;
constexpr uint32_t CREATE_EDIT_FLAGS =
    TVE_SHOW_LINE_NUMBERS | TVE_SHOW_LINE_MARKERS | TVE_SHOW_REVISIONS | TVE_COLOR_CODE | TVE_SPELL_CHECK;
// One selection area: start line and column, end line and column, table
// row and column.
constexpr int SELECT_AREA_SIZE = 24;

// (kind, value) of the 32 syntax classes.
constexpr int32_t class_colours[32][2] = {
    {0, 0},  {1, 11}, {2, 4096}, {3, 11}, {1, 2},  {1, 11}, {1, 13}, {1, 11}, {1, 2},  {1, 11}, {1, 13},
    {1, 11}, {0, 0},  {0, 0},    {1, 13}, {1, 11}, {1, 10}, {1, 11}, {1, 4},  {1, 11}, {1, 5},  {1, 11},
    {1, 2},  {1, 11}, {1, 7},    {1, 11}, {1, 13}, {1, 11}, {1, 4},  {1, 11}, {1, 10}, {1, 11},
};

}  // namespace

text_view::text_view() : object_size(static_cast<int32_t>(sizeof(text_view))), function_names("tv:bfp") {
  ribbon_mode = 1;
  load_guide_cursors();
  for (int i = 0; i < 32; ++i) colour_classes[i] = {class_colours[i][0], class_colours[i][1], 0};
  unsigned long html_colours[32] = {};
  color_palette::load_html_16_color_palette(html_colours);
  for (int i = 0; i < 16; ++i) palette[i] = static_cast<COLORREF>(html_colours[i]);
}

text_view::~text_view() {
  // The worker first: it reads the document until it has stopped. The
  // fonts, memory and documents are released by their own destructors.
  hint_stop();
  create_fonts(-1);
  if (mem::is_allocated(&select_areas_memory)) mem::release(&select_areas_memory);
  if (mem::is_allocated(&screen_map_memory)) mem::release(&screen_map_memory);
}

text_view* text_view::from_window(HWND window) {
  auto* view = static_cast<text_view*>(wfc::get_window_user_pointer(window));
  return view != nullptr && view->own_window == window ? view : nullptr;
}

int text_view::create_screen_map() {
  const int64_t cells = static_cast<int64_t>(visible_columns + 1) * (visible_lines + 1);
  const int count = cells < TV_SCREEN_MAP_MINIMUM ? TV_SCREEN_MAP_MINIMUM : static_cast<int>(cells);
  if (mem::is_allocated(&screen_map_memory)) {
    if (screen_map_memory.allocated >= count) return 0;
    return mem::realloc(&screen_map_memory, count - screen_map_memory.allocated);
  }
  return mem::alloc(&screen_map_memory, 1, "CM", "text_view", count, 0);
}

int text_view::ribbon_page_for_type(int file_type) {
  const dll_control_s* record = textview::app();
  if (record != nullptr && (record->app_bits & 0x100)) return 1;
  if ((file_type & 0xF000) == 0x6000) return 13;
  if ((file_type >= 6145 && file_type <= 6149) || file_type == 6161 || file_type == 6162) return 10;
  if (file_type >= 6401 && file_type <= 6403) return 7;
  return 1;
}

int text_view::wm_create(HWND window, const CREATESTRUCTA* create) {
  // 1. The file type travels in the frame's creation record.
  int file_type = 0;
  const auto* request = create != nullptr ? static_cast<const fw_create_window_s*>(create->lpCreateParams) : nullptr;
  if (frame::is_valid_create_window_control(request))
    file_type = static_cast<int>(reinterpret_cast<uintptr_t>(request->creation_parameter));
  own_window = edit_window = window;
  parent_window = create != nullptr ? create->hwndParent : GetParent(window);
  int result = wfc::set_window_user_pointer(window, this);
  if (result < 0) return result;
  edit_flags |= CREATE_EDIT_FLAGS;
  sidebar_width = TV_DEFAULT_SIDEBAR;
  guides[0] = {80, 0xFF0000, GUIDE_EXISTS};
  guides[1] = {132, 0x0000FF, GUIDE_EXISTS};
  if ((result = create_fonts(0)) < 0) return result;
  if ((result = own_document.map_new(OWN_DOCUMENT_MODE, 0, 0)) < 0) return result;
  document = &own_document;
  // 5.
  ribbon_mode = ribbon_page_for_type(file_type);
  // 8. The frame's insert/overwrite state.
  const dll_control_s* record = textview::app();
  if (record != nullptr && record->hwFrame != nullptr && !(window_flags & TVW_NO_FRAME_NOTICES))
    insert_state = reinterpret_cast<int*>(SendMessageA(record->hwFrame, WM_KEYBOARD_STATE_REQUEST, 0, 0));
  result = mem::alloc(&select_areas_memory, SELECT_AREA_SIZE, "SM", "text_view", 1, 0);
  if (result < 0) return result;
  select_area = select_areas_memory.pointer;
  select_area_count = 1;
  return create_screen_map();
}

int text_view::wm_ncdestroy() {
  hide_caret();
  release_paint_bitmap();
  release_colour_map();
  if (document != nullptr && document != &own_document) document->remove_window(own_window);
  if ((document_flags & TVD_OWNED) && document != nullptr && document != &own_document) {
    document->close();
    delete document;
  }
  document = nullptr;
  create_fonts(-1);
  if (mem::is_allocated(&select_areas_memory)) mem::release(&select_areas_memory);
  if (mem::is_allocated(&screen_map_memory)) mem::release(&screen_map_memory);
  select_area = nullptr;
  delete drop_saved_area;
  drop_saved_area = nullptr;
  own_document.close();
  wfc::set_window_user_pointer(own_window, nullptr);
  return 0;
}

int text_view::wm_size(int width, int height) {
  release_paint_bitmap();
  client_width = width;
  client_height = height;
  visible_lines = line_height > 0 ? client_height / line_height : 0;
  const int text_width = client_width - sidebar_width - 4;
  visible_columns = char_width > 0 ? (text_width > 0 ? text_width : 0) / char_width : 0;
  view_area.bottom_line = view_area.top_line + visible_lines;
  view_area.right_column = view_area.left_column + visible_columns;
  const int result = create_screen_map();
  reset_scroll_bars(true);
  return result;
}

bool text_view::workers_allowed() const {
  if (document == nullptr || document == &own_document || document->get_filename()[0] == 0) return true;
  uint64_t size = 0;
  if (const_cast<file_object&>(document->file).get_size(&size) < 0) return true;
  return size <= TV_LARGEST_WORKED_FILE;
}

int text_view::set_map_control_pointer(int mode, mapped_data* attached) {
  release_colour_map();
  // 1.
  if (mode == 1) {
    hint_stop();
    document = &own_document;
    document_flags = 0;
    if (own_document.line_count == 0 && own_document.state == 0) own_document.map_new(OWN_DOCUMENT_MODE, 0, 0);
    InvalidateRect(own_window, nullptr, TRUE);
    return 0;
  }
  // 2.
  document_flags |= TVD_ATTACHED;
  if (attached == nullptr) {
    hint_stop();
    if (document != nullptr && document != &own_document) document->remove_window(own_window);
    document_flags |= TVD_DETACHED;
    document = nullptr;
    return 0;
  }
  // 3.
  document_flags &= ~TVD_DETACHED;
  document = attached;
  document->state |= 0x200;
  document->register_window(own_window);
  if (mode == 2) document_flags |= TVD_OWNED;
  // 4. The set the document was opened with: the same choice by its type.
  apply_display_options(tv_options::find_option_set(static_cast<int>(document->file_type), nullptr));
  // 6 to 9. Spell checking and colouring belong to libraries this one
  // does not link yet; a document past the size limit starts no worker.
  if (!workers_allowed()) edit_flags &= ~TVE_SPELL_STARTED;
  // 8. and 10. The bracket and call-tip worker of a code document.
  if (workers_allowed()) {
    const int started = hint_start();
    if (started < 0) return started;
  } else {
    hint_stop();
  }
  // 11. The caret inside the document, no selection, a repaint.
  const int lines = document->line_count;
  if (caret_line >= lines) caret_line = lines > 0 ? lines - 1 : 0;
  if (caret_line < 0) caret_line = 0;
  int length = 0;
  const char* text = nullptr;
  if (lines > 0 && document->read_line_in_place(caret_line, &text, &length) >= 0 && caret_column > length)
    caret_column = length;
  if (lines == 0) caret_column = 0;
  select_mode = 0;
  InvalidateRect(own_window, nullptr, TRUE);
  return 0;
}
