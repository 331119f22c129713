// The log view window: creation, the document hand-over, fonts, layout,
// scrolling, focus, the edit exchange and closing. Painting is in
// iv_log_paint.cpp.
#include "FrameWork/InfoView/pane/iv_log_proc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/InfoView/pane/info_view_detail.h"
#include "FrameWork/Support/core/live_objects.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/caret.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Ties one iv_log_proc object to one window: wm_create stores it in the window's user pointer,
// iv_log_proc_window looks it up and passes messages to message(), and WM_NCDESTROY deletes it.
// Layout flows one way: the fonts give line_height and char_width, recompute_layout derives the
// visible lines and columns from those and the client size, and the scroll bars and caret follow.
// A change of top_line, left_column or the size therefore needs a recompute before the bars are
// updated. The view has a document of its own and can show a given one instead, which it may own.
constexpr const char* LOG_VIEW_CLASS = "info_view_log";
using info_view_detail::HANDLED;
using info_view_detail::MAX_COLUMN;
using info_view_detail::windows_error;

// The sixteen HTML colours as COLORREF values, Black first.
constexpr COLORREF HTML_COLORS[16] = {0x000000, 0xFFFF00, 0xFF0000, 0xFF00FF, 0x808080, 0x008000,
                                      0x00FF00, 0x000080, 0x800000, 0x008080, 0x800080, 0x0000FF,
                                      0xC0C0C0, 0x808000, 0xFFFFFF, 0x00FFFF};

// The live log views. A window's user pointer may be any class's object, so
// is_valid_class checks the raw pointer here before reading the stamps through it.
live_objects& live_logs() {
  static live_objects& live = live_objects::make();
  return live;
}

}  // namespace

iv_log_proc::iv_log_proc() : size_stamp(sizeof(iv_log_proc)), class_name{}, window_type(IV_LOG_WINDOW_TYPE) {
  std::snprintf(class_name, sizeof class_name, "%s", LOG_VIEW_CLASS);
  for (int i = 0; i < 16; i++) palette[i] = HTML_COLORS[i];
  own_document = new mapped_data();
  // Added last, once the stamps that is_valid_class compares are set.
  live_logs().add(this);
}

iv_log_proc::~iv_log_proc() {
  // Taken out of the live set first, so is_valid_class rejects the object while it is being torn
  // down.
  live_logs().remove(this);
  delete_fonts();
  free_memory_dc();
  delete own_document;
  size_stamp = 0;
  class_name[0] = 0;
}

int iv_log_proc::is_valid_class(const iv_log_proc* object) {
  return live_logs().holds(object, [object] {
           return object->size_stamp == sizeof(iv_log_proc) && std::strcmp(object->class_name, LOG_VIEW_CLASS) == 0;
         })
             ? 1
             : 0;
}

iv_log_proc* iv_log_proc::of_window(HWND window) {
  if (!window || !IsWindow(window)) return nullptr;
  auto* object = static_cast<iv_log_proc*>(wfc::get_window_user_pointer(window));
  return is_valid_class(object) ? object : nullptr;
}

// ---- The document ----

int iv_log_proc::line_count() const { return document ? document->get_total_lines() : 0; }

int iv_log_proc::longest_line() const { return document ? document->longest_line : 0; }

xStringPool* iv_log_proc::index_pool() const { return document ? iv_attached_index(document) : nullptr; }

// Returns the number of characters read. For a line that doesn't exist or can't be read, text
// still holds a single zero, so its size is not the count then; a negative result is the
// document's error.
int iv_log_proc::read_line(int line, std::vector<char>* text, std::vector<uint32_t>* attributes) const {
  text->assign(1, 0);
  if (attributes) attributes->assign(1, 0);
  if (!document || line < 0 || line >= document->get_total_lines()) return 0;
  int length = 0;
  document->get_native_data_size(line, &length, nullptr);
  text->assign(static_cast<size_t>(length) + 2, 0);
  if (attributes) attributes->assign(static_cast<size_t>(length) + 2, 0);
  int got = 0;
  int rc = document->read_line(line, text->data(), attributes ? attributes->data() : nullptr, &got);
  if (rc < 0) {
    text->assign(1, 0);
    return rc;
  }
  text->resize(static_cast<size_t>(got));
  if (attributes) attributes->resize(static_cast<size_t>(got));
  return got;
}

static void free_owned(mapped_data* document) {
  // The index is looked up through the document, so it has to be detached before the document
  // goes.
  delete iv_detach_index(document);
  delete document;
}

int iv_log_proc::set_map_class(WPARAM mode, mapped_data* given) {
  // Mode 1 goes back to the view's own document and ignores the given one. Otherwise a document
  // given with mode 2 becomes the view's to free, and a null one leaves the view empty, with
  // line_count 0.
  if (mode == 1) {
    if (document && document != own_document) {
      document->remove_window(view);
      if (document_flags & IV_DOC_OWNED) free_owned(document);
    }
    if (own_document->get_total_lines() == 0) own_document->map_new(0, 0, 0);
    document = own_document;
    document_flags = 0;
  } else if (given) {
    // Handing over the document already shown must not free it, hence the comparison with given;
    // its ownership is then taken from the new mode.
    if (document && document != own_document && document != given) {
      document->remove_window(view);
      if (document_flags & IV_DOC_OWNED) free_owned(document);
    }
    document_flags = IV_DOC_GIVEN | (mode == 2 ? IV_DOC_OWNED : 0);
    document = given;
    document->state |= 0x200;
    document->register_window(view);
    // Positions in the previous document mean nothing in this one.
    caret_line = caret_column = 0;
    top_line = 0;
    horizontal_offset = left_column = 0;
    select_mode = IV_SELECT_NONE;
  } else {
    if (document) document->remove_window(view);
    document_flags |= IV_DOC_REMOVED;
    document = nullptr;
  }
  recompute_layout();
  update_scroll_bars();
  repaint();
  return 0;
}

// ---- Fonts ----

void iv_log_proc::delete_fonts() {
  for (HFONT& font : fonts) {
    if (font) DeleteObject(font);
    font = nullptr;
  }
}

int iv_log_proc::create_fonts(const char* new_face, int new_size) {
  delete_fonts();
  // Size -1 just frees the fonts. Otherwise a null face or a size of 0 or less keeps the current
  // setting, and a size under 40 ends up as 80.
  if (new_size == -1) return 0;
  // Copying face onto itself with snprintf would be an overlapping copy, which is undefined.
  if (new_face && new_face != face) std::snprintf(face, sizeof face, "%s", new_face);
  if (new_size > 0) font_size = new_size;
  if (!face[0]) std::snprintf(face, sizeof face, "%s", "Tahoma");
  if (font_size < 40) font_size = 80;
  // A negative height asks CreateFontA for character height without internal leading. Size 80
  // gives 13 after the integer division, so -11. font_height is replaced by the measured height
  // below.
  requested_height = font_height = 2 - font_size * 17 / 100;
  struct {
    int weight;
    DWORD italic;
    const char* face;
  } made[5] = {{400, 0, face}, {700, 0, face}, {400, 1, face}, {700, 1, face}, {400, 0, "Arial Narrow"}};
  // The order matches font_of: 0 regular, 1 bold, 2 italic, 3 both. The fifth font draws the marks
  // and gets no width table. On failure the fonts made so far stay until delete_fonts runs.
  for (int i = 0; i < 5; i++) {
    fonts[i] = CreateFontA(requested_height, 0, 0, 0, made[i].weight, made[i].italic, 0, 0, 0, 0, 0, 0, 0, made[i].face);
    if (!fonts[i]) {
      int code = windows_error();
      mb::internal("iv_log_proc::create_fonts", i + 1, code);
      return ERROR_WINDOWS_API | code;
    }
  }
  HDC hdc = GetDC(view);
  if (!hdc) return ERROR_WINDOWS_API | windows_error();
  HGDIOBJ old = SelectObject(hdc, fonts[0]);
  TEXTMETRICA metrics{};
  GetTextMetricsA(hdc, &metrics);
  // The regular face alone sets the grid. Both line_height and char_width are at least 1, since
  // they serve as divisors elsewhere.
  line_height = std::max(1, static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading));
  font_height = metrics.tmHeight;
  char_width = std::max(1, static_cast<int>(metrics.tmAveCharWidth));
  SelectObject(hdc, old);
  int rc = create_font_widths(hdc);
  ReleaseDC(view, hdc);
  recompute_layout();
  return rc;
}

int iv_log_proc::create_font_widths(HDC hdc) {
  for (int f = 0; f < 4; f++) {
    HGDIOBJ old = SelectObject(hdc, fonts[f]);
    ABC abc[256];
    // GetCharABCWidthsA works for TrueType fonts; if it fails, each character is measured by
    // itself. A and C may be negative for overhanging glyphs, so B is made signed before the sum.
    if (GetCharABCWidthsA(hdc, 0, 255, abc)) {
      for (int c = 0; c < 256; c++) widths[f][c] = abc[c].abcA + static_cast<int>(abc[c].abcB) + abc[c].abcC;
    } else {
      for (int c = 0; c < 256; c++) {
        const char byte = static_cast<char>(c);
        SIZE size{};
        if (!GetTextExtentPoint32A(hdc, &byte, 1, &size)) {
          SelectObject(hdc, old);
          int code = windows_error();
          mb::internal("iv_log_proc::create_font_widths", 1, code);
          return ERROR_WINDOWS_API | code;
        }
        widths[f][c] = size.cx;
      }
    }
    SelectObject(hdc, old);
  }
  return 0;
}

// ---- Layout and scrolling ----

void iv_log_proc::recompute_layout() {
  // Until the fonts are measured there is nothing to divide by.
  if (line_height <= 0 || char_width <= 0) return;
  // Counts whole lines; bottom_line then names the one that may be cut off below them.
  page_lines = client_height / line_height;
  visible_columns = std::max(0, (client_width - partition - IV_TEXT_MARGIN) / char_width);
  bottom_line = top_line + page_lines;
  right_column = left_column + visible_columns;
}

void iv_log_proc::size(int width, int height) {
  // The bitmap has the old client size; the next paint makes one that fits.
  free_memory_dc();
  client_width = width;
  client_height = height;
  recompute_layout();
  update_scroll_bars();
}

void iv_log_proc::find_scroll_bars() {
  if (scroll_bars_found || !container) return;
  // Set before asking, so a container without bars is asked once. A new container clears it.
  scroll_bars_found = true;
  for (int part : {MDI_CODE_VSCROLL, MDI_CODE_HSCROLL}) {
    LRESULT answer = SendMessageA(container, WM_GET_CONTAINER_WINDOW, static_cast<WPARAM>(part),
                                  reinterpret_cast<LPARAM>(view));
    HWND bar = answer == static_cast<LRESULT>(ERROR_PARAMETER) || answer < 0 ? nullptr : reinterpret_cast<HWND>(answer);
    (part == MDI_CODE_VSCROLL ? vscroll_bar : hscroll_bar) = bar && IsWindow(bar) ? bar : nullptr;
  }
}

void iv_log_proc::update_scroll_bars() {
  find_scroll_bars();
  if (vscroll_bar) {
    // Windows lets the thumb go to maximum - page + 1, which here is line_count() + 5 -
    // page_lines, the limit clamp_top uses. With 100 lines and 20 visible both stop at 85.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, line_count() + 4, static_cast<UINT>(std::max(0, page_lines)),
                    top_line, 0};
    SetScrollInfo(vscroll_bar, SB_CTL, &info, TRUE);
  }
  if (hscroll_bar) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, longest_line() * char_width,
                    static_cast<UINT>(std::max(0, client_width)), horizontal_offset, 0};
    SetScrollInfo(hscroll_bar, SB_CTL, &info, TRUE);
  }
}

void iv_log_proc::clamp_top() {
  // The lower limit comes last: 3 lines with 20 visible give -12 first, and then 0.
  top_line = std::min(top_line, line_count() - page_lines + 5);
  top_line = std::max(top_line, 0);
  recompute_layout();
}

void iv_log_proc::vscroll(int code, int track) {
  switch (code) {
    case SB_LINEUP: top_line -= 1; break;
    case SB_LINEDOWN: top_line += 1; break;
    case SB_PAGEUP: top_line -= page_lines; break;
    case SB_PAGEDOWN: top_line += page_lines; break;
    case SB_THUMBTRACK: top_line = track; break;
    case SB_TOP: top_line = 0; break;
    // Too far down by itself; clamp_top brings it back to the last allowed position.
    case SB_BOTTOM: top_line = line_count(); break;
    default: return;
  }
  clamp_top();
  repaint();
  update_scroll_bars();
  // The caret isn't part of the painted text, so scrolling has to move it separately.
  if (state & IV_STATE_FOCUS) place_caret();
}

void iv_log_proc::hscroll(int code, int track) {
  const int right_edge = longest_line() * char_width;
  switch (code) {
    case SB_LINEUP: horizontal_offset -= char_width; break;
    case SB_LINEDOWN: horizontal_offset += char_width; break;
    case SB_PAGEUP: horizontal_offset -= visible_columns * char_width; break;
    case SB_PAGEDOWN: horizontal_offset += visible_columns * char_width; break;
    case SB_THUMBTRACK: horizontal_offset = track; break;
    case SB_TOP: horizontal_offset = 0; break;
    case SB_BOTTOM: horizontal_offset = right_edge; break;
    default: return;
  }
  horizontal_offset = std::clamp(horizontal_offset, 0, std::max(0, right_edge));
  // The offset is in pixels and left_column is the whole columns in it: an offset of 50 with
  // characters of 7 gives 7. The limit keeps right_column below MAX_COLUMN.
  left_column = std::min(horizontal_offset / std::max(1, char_width), MAX_COLUMN - visible_columns - 1);
  recompute_layout();
  repaint();
  update_scroll_bars();
  if (state & IV_STATE_FOCUS) place_caret();
}

void iv_log_proc::mouse_wheel(int delta, bool ctrl, bool shift, bool alt) {
  if (ctrl || shift) return;
  const int half = std::max(1, page_lines / 2);
  // The distance doesn't grow with delta, and a delta under 120 either way does nothing.
  if (delta >= 120) top_line -= alt ? half : 2;
  else if (delta <= -120) top_line += alt ? 2 * half : 4;
  else return;
  clamp_top();
  repaint();
  update_scroll_bars();
  place_caret();
}

void iv_log_proc::repaint() {
  // Just marks the window; the drawing, and with it the new x table, follows with WM_PAINT.
  if (view) InvalidateRect(view, nullptr, TRUE);
}

// ---- Focus, caret and the selected message ----

void iv_log_proc::report_position() {
  HWND frame = info_view::app()->hwFrame;
  if (!frame) return;
  // Column and line from 1, no character number.
  fw_position_s at{caret_column + 1, 0, caret_line + 1};
  // The address of a local is enough, since SendMessageA returns after the frame has handled it.
  SendMessageA(frame, WM_POSITION_NOTIFY, 0, reinterpret_cast<LPARAM>(&at));
}

// The x of a column on a visible row, from the last paint's table (the
// measured widths when the column was not drawn).
static int column_x(const iv_log_proc* v, int row, int column) {
  // A negative row wraps to a huge index here; the row test below rejects it before the table is
  // read.
  const size_t at = static_cast<size_t>(row) * static_cast<size_t>(v->x_row_length) + static_cast<size_t>(column);
  if (row >= 0 && column >= 0 && column < v->x_row_length && at < v->x_positions.size() && v->x_positions[at])
    return v->x_positions[at];
  // Counts each column as the average width, so for a proportional font this is an estimate.
  return v->partition - v->horizontal_offset + IV_TEXT_MARGIN + column * v->char_width;
}

void iv_log_proc::place_caret() {
  if (!view || !(state & IV_STATE_FOCUS) || select_mode == IV_SELECT_MESSAGE) return;
  const int row = caret_line - top_line;
  // Outside the client area, where the caret waits while its line is scrolled out of view.
  int x = -20, y = -20;
  if (row >= 0 && row <= page_lines) {
    x = column_x(this, row, caret_column);
    y = row * line_height + 2;
  }
  if (!caret_created) {
    CreateCaret(view, nullptr, std::max(1, char_width / 2), line_height);
    caret_created = true;
  }
  SetCaretPos(x, y);
  // ShowCaret undoes one hide at a time and a new caret starts hidden, so one call is due after
  // each CreateCaret.
  if (!caret_shown) {
    ShowCaret(view);
    caret_shown = true;
  }
}

void iv_log_proc::hide_caret() {
  if (caret_created) DestroyCaret();
  caret_created = caret_shown = false;
}

void iv_log_proc::make_caret_visible() {
  if (caret_line < top_line) top_line = caret_line;
  else if (caret_line >= top_line + page_lines) top_line = caret_line - std::max(1, page_lines) + 1;
  clamp_top();
  if (caret_column < left_column) left_column = caret_column;
  else if (caret_column >= left_column + visible_columns) left_column = caret_column - std::max(1, visible_columns) + 1;
  left_column = std::max(0, left_column);
  // A pixel offset left by hscroll is rounded down to a whole column here.
  horizontal_offset = left_column * char_width;
  recompute_layout();
  update_scroll_bars();
}

int iv_log_proc::select_line(int line) {
  if (line < 0 || line >= std::max(1, line_count())) return ERROR_SOFT;
  caret_line = line;
  caret_column = 0;
  desired_column = 0;
  select_mode = IV_SELECT_MESSAGE;
  hide_caret();
  make_caret_visible();
  repaint();
  report_position();
  return 0;
}

void iv_log_proc::set_focus() {
  // Has to come first, as place_caret does nothing without this flag.
  state |= IV_STATE_FOCUS;
  if (!caret_shown && select_mode != IV_SELECT_MESSAGE) place_caret();
  const int id = GetDlgCtrlID(view);
  // WM_COMMAND carries the control's id in the low word and a notification in the high word: 0x100
  // here, 0x200 when the focus goes.
  if (container)
    SendMessageA(container, WM_COMMAND, static_cast<WPARAM>(id) | 0x1000000, reinterpret_cast<LPARAM>(view));
  repaint();
  if (info_view::app()->hwFrame) SendMessageA(info_view::app()->hwFrame, WM_KEY_STATE_CHAR, 0, reinterpret_cast<LPARAM>(""));
}

void iv_log_proc::kill_focus() {
  hide_caret();
  state &= ~IV_STATE_FOCUS;
  const int id = GetDlgCtrlID(view);
  if (container)
    SendMessageA(container, WM_COMMAND, static_cast<WPARAM>(id) | 0x2000000, reinterpret_cast<LPARAM>(view));
  // The highlight's colour depends on the focus, so a selection has to be drawn again.
  if (select_mode != IV_SELECT_NONE) repaint();
}

// ---- The edit exchange ----

static int exchange_get(iv_log_proc* v, LPARAM lparam) {
  auto* edx = reinterpret_cast<edit_data_exchange*>(lparam);
  if (!edit_data_exchange::is_valid_class(edx)) {
    mb::internal("iv_log_proc::emx_get_edx", 2, -1);
    return ERROR_CONDITION;
  }
  edx->file_name = v->document ? v->document->current_name : "";
  edx->document_state = 0;
  if (v->document && (v->document->state & 0x10)) edx->document_state |= 1;
  if (v->document && v->document->is_undo_available(nullptr, 0) > 0) edx->document_state |= 2;
  edx->window = v->view;
  edx->caller_word_1 = static_cast<int32_t>(IV_LOG_WINDOW_TYPE);
  edx->caller_word_2 = reinterpret_cast<uintptr_t>(v);
  edx->view_word_1 = static_cast<uint32_t>(v->top_line);
  edx->view_word_2 = static_cast<uint32_t>(v->left_column);
  edx->document = v->document;
  edx->caret_column = edx->edit_column = v->caret_column;
  edx->caret_line = edx->edit_line = v->caret_line;
  if (v->select_mode != IV_SELECT_NONE)
    edx->set_select(v->select_start_column, v->select_start_line, v->select_end_column, v->select_end_line,
                    v->select_mode, 0);
  else
    edx->select_mode = 0;
  return static_cast<int>(EDX_SIZE_STAMP) | 0x20000000;
}

static int exchange_set(iv_log_proc* v, WPARAM wparam, LPARAM lparam) {
  auto* edx = reinterpret_cast<edit_data_exchange*>(lparam);
  if (!edit_data_exchange::is_valid_class(edx)) {
    mb::internal("iv_log_proc::emx_set_edx", 2, -1);
    return ERROR_CONDITION;
  }
  // Bit 8 takes the selection, bit 4 the caret, and 0x100 holds back the repaint. The selection
  // goes first because place_caret looks at select_mode. The caller must give a start at or before
  // the end.
  if (wparam & 8) {
    v->select_mode = edx->select_mode;
    if (edx->selection && edx->select_count > 0) {
      v->select_start_line = edx->selection[0].start_line;
      v->select_start_column = edx->selection[0].start_column;
      v->select_end_line = edx->selection[0].end_line;
      v->select_end_column = edx->selection[0].end_column;
    }
  }
  if (wparam & 4) {
    v->caret_line = edx->caret_line;
    v->caret_column = edx->caret_column;
    if (v->state & IV_STATE_FOCUS) v->place_caret();
  }
  if (!(wparam & 0x100)) v->repaint();
  return 0x20000000;
}

// ---- Closing ----

LRESULT iv_log_proc::close() {
  if (container)
    SendMessageA(container, WM_MDI_DELETE_VIEW, MDI_DELETE_KEEP_WINDOW, reinterpret_cast<LPARAM>(view));
  // A non-zero answer from the callback leaves the window open.
  if (close_callback && close_callback(view, 0)) return 0;
  // Destroying the window reaches WM_NCDESTROY, which deletes this object, so no member may be
  // used after this call.
  DestroyWindow(view);
  return 0;
}

void iv_log_proc::nc_destroy() {
  // The view's own document is left for the destructor.
  if (document && document != own_document) {
    document->remove_window(view);
    if (document_flags & IV_DOC_OWNED) free_owned(document);
  }
  document = nullptr;
  hide_caret();
  free_memory_dc();
}

// ---- Messages ----

LRESULT iv_log_proc::message(UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_SIZE: size(static_cast<int>(l & 0xFFFF), static_cast<int>((l >> 16) & 0xFFFF)); return 0;
    case WM_PAINT: paint(); return 0;
    // Claims the erase, since paint_into fills the background itself; a separate erase would
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS: set_focus(); return 0;
    case WM_KILLFOCUS: kill_focus(); return 0;
    case WM_CLOSE: return close();
    case WM_VSCROLL: {
      SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
      if (vscroll_bar) GetScrollInfo(vscroll_bar, SB_CTL, &info);
      const int track = (w & 0xFFFF) == SB_THUMBTRACK && !vscroll_bar ? static_cast<int>((w >> 16) & 0xFFFF) : info.nTrackPos;
      vscroll(static_cast<int>(w & 0xFFFF), track);
      return 0;
    }
    case WM_HSCROLL: {
      SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
      if (hscroll_bar) GetScrollInfo(hscroll_bar, SB_CTL, &info);
      const int track = (w & 0xFFFF) == SB_THUMBTRACK && !hscroll_bar ? static_cast<int>((w >> 16) & 0xFFFF) : info.nTrackPos;
      hscroll(static_cast<int>(w & 0xFFFF), track);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      const int delta = static_cast<int16_t>((w >> 16) & 0xFFFF);
      mouse_wheel(delta, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_MENU) < 0);
      return 0;
    }
    case WM_SYSKEYDOWN:
    case WM_COMMAND: return 0;
    case WM_SET_MAP_CLASS: return set_map_class(w, reinterpret_cast<mapped_data*>(l)) < 0 ? ERROR_CONDITION : HANDLED;
    case WM_GET_WINDOW_TYPE_IV: return static_cast<LRESULT>(IV_LOG_WINDOW_TYPE);
    // Once WM_DESTROY has come, the object is no longer given out. The cast goes through vic
    // first, as the receiver gets the address as a plain number.
    case WM_GET_WINDOW_CLASS: return being_destroyed ? 0 : reinterpret_cast<LRESULT>(static_cast<vic*>(this));
    case WM_VIEW_PRE_CLOSE:
    case WM_VIEW_QUERY_CLOSE: return 0;
    case WM_SET_FONT_REQUEST: {
      if (w > 0x7FFFFFFF) return ERROR_PARAMETER | 1;
      int rc = create_fonts(reinterpret_cast<const char*>(l), static_cast<int>(w));
      recompute_layout();
      update_scroll_bars();
      repaint();
      return rc < 0 ? rc : HANDLED;
    }
    case WM_SET_VIEW_CONTAINER_HANDLE:
      container = reinterpret_cast<HWND>(l);
      scroll_bars_found = false;
      return 1;
    case WM_EDIT_GET_EDX: return exchange_get(this, l);
    case WM_EDIT_SET_EDX: return exchange_set(this, w, l);
    case WM_EDIT_SELECT_LINE: {
      // LPARAM is wider than int on 64-bit Windows.
      if (l < INT32_MIN || l > INT32_MAX) return ERROR_PARAMETER | 1;
      return wm_edit_select_line(static_cast<int>(l));
    }
    case WM_MDI_SHOW_VIEW: {
      if (!container) return 0;
      if (SendMessageA(container, m, w, l)) {
        SetFocus(view);
        return reinterpret_cast<LRESULT>(view);
      }
      return 0;
    }
    case WM_SET_CALLER_NOFIFY:
      close_callback = reinterpret_cast<int (*)(HWND, int)>(l);
      return HANDLED;
    case WM_KEYDOWN: {
      LRESULT r = key_down(static_cast<int>(w));
      DefWindowProcA(view, m, w, l);
      return r;
    }
    case WM_LBUTTONDOWN:
      // The coordinates are signed: left of the client area, 0xFFFB has to become -5.
      left_button_down(static_cast<int16_t>(l & 0xFFFF), static_cast<int16_t>((l >> 16) & 0xFFFF));
      return DefWindowProcA(view, m, w, l);
    case WM_LBUTTONUP:
      left_button_up();
      return DefWindowProcA(view, m, w, l);
    case WM_RBUTTONDOWN: right_button_down(static_cast<int16_t>(l & 0xFFFF), static_cast<int16_t>((l >> 16) & 0xFFFF)); return 0;
    case WM_MOUSEMOVE:
      mouse_move(static_cast<int16_t>(l & 0xFFFF), static_cast<int16_t>((l >> 16) & 0xFFFF), (w & MK_LBUTTON) != 0);
      return DefWindowProcA(view, m, w, l);
    case WM_DESTROY:
      being_destroyed = true;
      support::log_print("    InfoView: Log Destroy");
      return 0;
    default: return DefWindowProcA(view, m, w, l);
  }
}

static int wm_create(HWND hwnd, const CREATESTRUCTA* create) {
  // A window that already has an object is refused; -1 makes its creation fail.
  if (wfc::get_window_user_pointer(hwnd)) {
    mb::internal("InfoViewLogProc", 1, -1);
    return -1;
  }
  auto* v = new iv_log_proc();
  v->view = hwnd;
  v->container = GetParent(hwnd);
  if (wfc::set_window_user_pointer(hwnd, v) < 0) {
    mb::internal("wm_create", 1, windows_error());
    delete v;
    return -1;
  }
  v->double_click_time = GetDoubleClickTime();
  if (v->double_click_time == 0) v->double_click_time = 250;
  v->double_click_width = std::max(1, GetSystemMetrics(SM_CXDOUBLECLK));
  v->double_click_height = std::max(1, GetSystemMetrics(SM_CYDOUBLECLK));
  // No delete here: the user pointer is set, so WM_NCDESTROY frees the object.
  if (v->create_fonts(nullptr, 0) < 0) return -1;
  v->client_width = create ? create->cx : 0;
  v->client_height = create ? create->cy : 0;
  v->recompute_layout();
  if (v->container) SendMessageA(v->container, WM_MDI_SET_ACTIVE_VIEW, 0, reinterpret_cast<LPARAM>(hwnd));
  v->own_document->map_new(0, 0, 0);
  v->own_document->register_window(hwnd);
  v->document = v->own_document;
  return 0;
}

LRESULT iv_log_proc_window(HWND hwnd, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CREATE) return wm_create(hwnd, reinterpret_cast<const CREATESTRUCTA*>(l));
  auto* v = static_cast<iv_log_proc*>(wfc::get_window_user_pointer(hwnd));
  // Messages before WM_CREATE, such as WM_NCCREATE, find no object yet and take the default path.
  if (!iv_log_proc::is_valid_class(v)) return DefWindowProcA(hwnd, m, w, l);
  if (m == WM_NCDESTROY) {
    // The documents let go of the window first, while the object still exists, and the user
    // pointer is cleared before the delete so that no later message reaches a dead object.
    v->nc_destroy();
    v->own_document->remove_window(hwnd);
    wfc::set_window_user_pointer(hwnd, nullptr);
    delete v;
    return DefWindowProcA(hwnd, m, w, l);
  }
  return v->message(m, w, l);
}
