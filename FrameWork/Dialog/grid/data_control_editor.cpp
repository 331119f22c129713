// The grid's in-place editor: an edit window opened exactly over a cell,
// the text written back when the edit ends (the parent asked first), the
// running character count in a status window, and the keys that end an
// edit. Cells keep line breaks as a single CR; the editor shows CR LF.
// HTML cells are edited as plain multi-line text until a page view window
// class exists.
#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Dialog/grid/grid_undo_step.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int EDITOR_ID = 0x8105;
constexpr uint32_t WRAP_MASK = 0xC0000;
constexpr UINT EDITOR_KEY = 3572, EDITOR_LEFT = 3574, STATUS_TEXT = 2572;
constexpr WPARAM ACCEPT = 0xB00, CANCEL = 0xB02;
constexpr size_t TEXT_LIMIT = 2 << 20;
constexpr DWORD multi_line_styles = DWORD{ES_MULTILINE} | DWORD{ES_AUTOVSCROLL} | DWORD{ES_WANTRETURN};

// The cell's text as the editor shows it: LF becomes a space, CR becomes CR LF.
std::string text_for_editor(const char* text, bool* lines) {
  std::string out;
  *lines = false;
  for (const char* p = text ? text : ""; *p && out.size() < TEXT_LIMIT; ++p) {
    if (*p == '\n') out += ' ';
    else if (*p == '\r') out += "\r\n", *lines = true;
    else out += *p;
  }
  return out;
}

// The editor's text as the cell keeps it: every LF dropped.
std::string text_for_cell(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\n') out += c;
  return out;
}

std::u16string to_wide(const std::string& utf8) {
  std::u16string out(utf8.size() + 2, u'\0');
  int n = unicode::utf_8_to_unicode(utf8.c_str(), static_cast<int>(utf8.size()), out.data(), static_cast<int>(out.size()));
  out.resize(static_cast<size_t>(std::max(n, 0)));
  return out;
}

std::string read_editor(HWND editor, int kind) {
  if (kind == 2) {
    int length = GetWindowTextLengthA(editor);
    std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    GetWindowTextA(editor, text.data(), static_cast<int>(text.size()));
    text.resize(std::strlen(text.c_str()));
    return text;
  }
  int length = GetWindowTextLengthW(editor);
  std::u16string wide(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  GetWindowTextW(editor, wide.data(), static_cast<int>(wide.size()));
  std::string text(wide.size() * 3 + 4, '\0');
  unicode::unicode_to_utf_8(wide.c_str(), text.data(), static_cast<int>(text.size()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

// The count display: "%d" takes the length, then the maximum; "%%" is "%".
std::string format_count(const char* format, int length, int maximum) {
  std::string out;
  int used = 0;
  for (const char* p = format; *p && out.size() < 511; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    if (p[1] == '%') {
      out += '%';
      ++p;
    } else if (p[1] == 'd') {
      out += std::to_string(used++ == 0 ? length : maximum);
      ++p;
    }
  }
  return out;
}

}  // namespace

int data_control::edit_control_check_status_string(const char* format) {
  if (!format || !*format) return 0;
  int count = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') ++p;
    else if (p[1] == 'd') ++count, ++p;
    else return ERROR_SYNTAX;
  }
  return count == 2 ? 0 : ERROR_SYNTAX;
}

int data_control::edit_control_activate() {
  if (!(grid_flags & DC_TEMPLATE_LOCAL_EDIT_MASK) || selection.size() > 1) return ERROR_EOD;
  ds_cell_s cell{};
  int result = sheet->get_cell_record(caret_row, caret_column, &cell);
  if (result < 0) return result;
  if (cell.flags & (DS_CF_READ_ONLY | DS_CF_DISABLED)) return ERROR_EOD;
  uint32_t type = cell.flags & DS_CF_DISPLAY_TYPE_MASK;
  if (type == DS_CF_DISPLAY_TEXT || type == DS_CF_DISPLAY_HTML || type == DS_CF_DISPLAY_NUMERIC)
    return edit_control_open(caret_row, caret_column, 0);
  return 0;
}

// The editor's rectangle over its cell, by the placement rules.
int data_control::editor_rect(int row, int column, RECT* r) {
  int result = get_cell_edit_rect(row, column, r, 0);
  if (result < 0) return result;
  if (in_dialog()) {
    r->left += 3;
    if (r->bottom + 1 - r->top >= 17) r->top += 2;
  } else {
    r->top += 1;
    r->right += 1;
  }
  r->bottom += 1;
  return 0;
}

int data_control::edit_control_open(int row, int column, int key) {
  if (edit_window) edit_control_destroy();
  edit_no_update = 0;
  if (notify_parent(DCN_EDIT_CONTROL_ACTIVATE, -1) != 0) return ERROR_CANCEL;
  int size = notify_parent(DCN_GET_EDIT_CONTROL_SIZE, -1);
  if (size >= 0) edit_maximum = size;
  ds_cell_s cell{};
  int result = sheet->get_cell_record(row, column, &cell);
  if (result < 0) return result;
  edit_row = row;
  edit_column = column;
  bool lines = false;
  std::string text = text_for_editor(cell.text, &lines);
  RECT r{};
  if ((result = editor_rect(row, column, &r)) < 0) {
    edit_row = edit_column = -1;
    return result;
  }
  const uint32_t type = cell.flags & DS_CF_DISPLAY_TYPE_MASK;
  const ds_style_s* style =
      sheet->styles.empty() ? nullptr : &sheet->styles[std::min<size_t>(cell.style_index, sheet->styles.size() - 1)];
  DWORD styles = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  edit_multi_line = 0;
  if (type == DS_CF_DISPLAY_HTML) {
    styles |= DWORD{WS_VSCROLL} | multi_line_styles;
    edit_multi_line = 1;
  } else {
    COLORREF back = style && !(style->background_color & 0xFF000000u) ? style->background_color : background_color;
    edit_back_color = back;
    edit_back_brush = CreateSolidBrush(back);
    const uint32_t wrap = cell.control_data & WRAP_MASK;
    if (wrap == 0 && !lines) {
      styles |= ES_AUTOHSCROLL;
    } else {
      styles |= DWORD{WS_VSCROLL} | multi_line_styles;
      if (wrap == WRAP_MASK) styles |= DWORD{WS_HSCROLL} | DWORD{ES_AUTOHSCROLL};
      edit_multi_line = 1;
    }
    uint32_t align = style ? style->align_bits & 0x1C00 : 0;
    if (align == 0 && sheet->has_column_array() && column < static_cast<int>(sheet->column_store().size()))
      align = sheet->column_store()[static_cast<size_t>(column)].flags & DS_CC_TEXT_MODE_MASK;
    if (type == DS_CF_DISPLAY_NUMERIC || align == 0xC00 || align == 0x1400) styles |= ES_RIGHT;
    else if (align == 0x800) styles |= ES_CENTER;
  }
  if (grid_flags & DC_TEMPLATE_EDIT_CONTROL_BORDER) {
    styles |= WS_BORDER;
    --r.top;
  } else {
    ++r.left;
    --r.right;
  }
  if ((grid_flags & DC_TEMPLATE_LOCAL_EDIT_OVERWRITE) && key >= 32) text.clear();
  edit_window = CreateWindowExA(0, "edit", "", styles, r.left, r.top, r.right - r.left, r.bottom - r.top, hwnd,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(EDITOR_ID)), nullptr, nullptr);
  if (!edit_window) {
    DWORD error = GetLastError();
    mb::internal("data_control::edit_control_open", type == DS_CF_DISPLAY_HTML ? 2 : 1, static_cast<int>(error));
    edit_row = edit_column = -1;
    if (edit_back_brush) DeleteObject(edit_back_brush), edit_back_brush = nullptr;
    return ERROR_WINDOWS_API | static_cast<int>(error & 0xFFFF);
  }
  edit_old_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(edit_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&data_control::edit_subclass_proc)));
  if (type == DS_CF_DISPLAY_HTML) {
    edit_kind = 2;
    SetWindowTextA(edit_window, text.c_str());
  } else {
    edit_kind = 1;
    if (font) SendMessageA(edit_window, WM_SETFONT, reinterpret_cast<WPARAM>(font), 1);
    SendMessageA(edit_window, EM_LIMITTEXT, 0, 0);
    std::u16string wide = to_wide(text);
    SetWindowTextW(edit_window, wide.c_str());
  }
  SetFocus(edit_window);
  if (key >= 32) PostMessageA(edit_window, WM_CHAR, static_cast<WPARAM>(key), 1);
  else if ((grid_flags & DC_TEMPLATE_LOCAL_EDIT_SELECT_ALL) || in_dialog()) SendMessageA(edit_window, EM_SETSEL, 0, -1);
  return 0;
}

int data_control::edit_control_update_cell() {
  if (!edit_window || changing_text || edit_no_update) return 0;
  std::string text = text_for_cell(read_editor(edit_window, edit_kind));
  ds_cell_s cell{};
  int result = sheet->get_cell_record(edit_row, edit_column, &cell);
  if (result < 0) return result;
  if (text == (cell.text ? cell.text : "")) return 0;
  changing_text = text.data();
  int answer = notify_parent(DCN_EDIT_CHANGING, -1);
  changing_text = nullptr;
  if (answer < 0) return answer;
  edit_no_update = 1;
  {
    bool opened = sheet->is_undo_enabled() && !sheet->is_transaction_open();
    if (opened) sheet->transaction_open(0x10000);
    result = set_cell_text(edit_row, edit_column, text.c_str());
    if (opened) sheet->transaction_close();
  }
  edit_row = edit_column = -1;
  if (result < 0) return result;
  notify_parent(DCN_EDIT_CHANGE, -1);
  update_window(0, 1);
  return 0;
}

int data_control::edit_control_destroy() {
  if (edit_window) {
    HWND editor = edit_window;
    edit_window = nullptr;
    DestroyWindow(editor);
  }
  if (edit_back_brush) DeleteObject(edit_back_brush);
  edit_back_brush = nullptr;
  if (edit_maximum > 0 || edit_status_text[0]) {
    if (edit_status_window) SetWindowTextA(edit_status_window, "");
    else if (!in_dialog() && support::app() && support::app()->hwFrame)
      SendMessageA(support::app()->hwFrame, STATUS_TEXT, 0, reinterpret_cast<LPARAM>(""));
  }
  edit_kind = 0;
  changing_text = nullptr;
  return 0;
}

int data_control::edit_control_reposition() {
  if (!edit_window) return 0;
  edit_top_row = viewport.top_row;
  RECT r{};
  if (editor_rect(edit_row, edit_column, &r) < 0) r = RECT{};
  MoveWindow(edit_window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  return 0;
}

LRESULT data_control::edit_control_command_message(uint64_t wparam) {
  const WPARAM code = (wparam >> 16) & 0xFFFF;
  switch (code) {
    case EN_SETFOCUS:
      if (edit_kind == 2) return 0;
      [[fallthrough]];
    case EN_CHANGE: {
      if (edit_maximum <= 0 || !edit_status_text[0] || !edit_window) return 0;
      const int length = GetWindowTextLengthW(edit_window);
      std::string shown = format_count(edit_status_text, length, edit_maximum);
      if (edit_status_window) SetWindowTextA(edit_status_window, shown.c_str());
      COLORREF colour = length > edit_maximum ? 0xFF : (length > edit_maximum - 20 && edit_maximum > 40) ? 0x137DFF : 0;
      edit_status_color = colour;
      HWND frame = support::app() ? support::app()->hwFrame : nullptr;
      // Without a frame window there is no status bar to tell.
      if (frame && !(edit_status_window == nullptr && in_dialog()))
        SendMessageA(frame, STATUS_TEXT, colour, reinterpret_cast<LPARAM>(shown.c_str()));
      return 0;
    }
    case EN_KILLFOCUS:
      // The editor posted its end-of-focus message (3574) as it lost the
      // focus: the grid writes and closes it there, once the focus change is over.
      return 0;
    case ACCEPT:
      edit_control_update_cell();
      edit_control_destroy();
      return 0;
    case CANCEL:
      edit_no_update = 1;
      edit_control_destroy();
      return 0;
    default: return 0;
  }
}

LRESULT data_control::edit_key_message(WPARAM key) {
  if (!edit_window) return ERROR_CANCEL;
  if (key == VK_ESCAPE) {
    edit_no_update = 1;
    edit_control_destroy();
    return 0x20000000;
  }
  int result = edit_control_update_cell();
  edit_control_destroy();
  if (result >= 0 && (key == VK_RETURN || key == VK_TAB)) PostMessageA(hwnd, WM_KEYDOWN, VK_TAB, 1);
  return 0x20000000;
}

LRESULT data_control::edit_subclass_proc(HWND editor, UINT message, WPARAM wparam, LPARAM lparam) {
  data_control* grid = from_window(GetParent(editor));
  if (!grid || !grid->edit_old_proc) return DefWindowProcA(editor, message, wparam, lparam);
  switch (message) {
    case WM_KILLFOCUS:
      PostMessageA(grid->hwnd, EDITOR_LEFT, 8, reinterpret_cast<LPARAM>(editor));
      break;
    case WM_CONTEXTMENU: {
      POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      menu_static::present_popup_menu(dialog_templates::module(), "DataControlEditPopupMenu", &at, PP_SEND_COMMAND);
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_CHAR:
      if (wparam == VK_RETURN && grid->edit_multi_line) break;
      if (wparam == VK_RETURN || wparam == VK_TAB || wparam == VK_ESCAPE) {
        SendMessageA(grid->hwnd, EDITOR_KEY, wparam, reinterpret_cast<LPARAM>(editor));
        return 1;
      }
      break;
    default: break;
  }
  return CallWindowProcA(grid->edit_old_proc, editor, message, wparam, lparam);
}
