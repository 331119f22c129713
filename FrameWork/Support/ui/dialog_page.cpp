// The dialog page's own members: its life, ending and pressing its dialog's
// buttons, wizard buttons, the sheet's buttons, control colours and state,
// field reports, inserting text into edits, rich edits and the trackbar messages.
#include "FrameWork/Support/ui/dialog_page.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dlg.h"
#include "FrameWork/Support/ui/font_obj.h"
#include "Platform/win/message.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int EDIT_TEXT_LIMIT = 4095;

void theme_changed_of(dialog_page* page) { page->theme_changed(); }

// Pages hear of new shared fonts through the font table's notifier.
const bool notifier_installed = (font_obj_set_page_notifier(theme_changed_of), true);

int dialog_mode(const dialog_page* page) {
  return dialog::is_valid_class(page->dialog) ? page->dialog->mode : dialog::UNSUPPORTED;
}

bool dialog_quiet(const dialog_page* page) {
  return dialog::is_valid_class(page->dialog) && (page->dialog->flags & dialog::DF_QUIET);
}

}  // namespace

dialog_page::dialog_page() {
  (void)notifier_installed;
  std::memset(static_cast<void*>(&size), 0,
              reinterpret_cast<char*>(help_topic + sizeof help_topic) - reinterpret_cast<char*>(&size));
  size = sizeof(dialog_page);
  std::snprintf(class_name, sizeof class_name, "%s", "dialog_page");
  background_colour = NO_COLOUR;
}

dialog_page::~dialog_page() {
  if (background_brush) DeleteObject(background_brush);
  background_brush = nullptr;
  size = 0;
  class_name[0] = 0;
}

int dialog_page::is_valid_class(const dialog_page* page) {
  return page && page->size == sizeof(dialog_page) && std::strcmp(page->class_name, "dialog_page") == 0 ? 1 : 0;
}

int dialog_page::wiz_next_page() { return ERROR_EOD; }
int dialog_page::wiz_previous_page() { return ERROR_EOD; }
int dialog_page::wiz_can_finish() { return ERROR_EOD; }

int64_t dialog_page::ctlcolordlg() {
  if (background_colour == NO_COLOUR) return 0;
  if (!background_brush) background_brush = CreateSolidBrush(background_colour);
  return reinterpret_cast<int64_t>(background_brush);
}

int dialog_page::dialog_get_min_max_size(MINMAXINFO* info) {
  bool minimum = min_width > 0 && min_height > 0;
  bool maximum = max_width > 0 && max_height > 0;
  if (!minimum && !maximum) return 1;
  if (!info) return 0;
  if (minimum) info->ptMinTrackSize = POINT{min_width, min_height};
  if (maximum) info->ptMaxTrackSize = POINT{max_width, max_height};
  return 0;
}

namespace {

BOOL renew_child_font(HWND child, LPARAM) {
  auto old = reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0));
  if (!old) return TRUE;
  HFONT renewed = font_obj::get_new_handle(old);
  if (renewed && renewed != old) SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(renewed), FALSE);
  return TRUE;
}

}  // namespace

int dialog_page::theme_changed() {
  if (hw_page) EnumChildWindows(hw_page, renew_child_font, 0);
  return 0;
}

// Dialog control.

int dialog_page::yield_for_messages() {
  if (HWND frame = support::app()->hwFrame) SendMessageA(frame, WM_YIELD_FOR_MESSAGES, 0, 0);
  return 0;
}

int dialog_page::exit_dialog(int code) {
  switch (dialog_mode(this)) {
    case dialog::MODAL:
      dialog->result = code;
      dialog->result_set = 1;
      EndDialog(hw_page, code);
      return 0;
    case dialog::PROPERTY_SHEET:
      dialog->result = code;
      dialog->result_set = 1;
      return post_cancel();
    case dialog::WIZARD:
      return 0;
    default:
      if (!dialog_quiet(this)) mb::internal("dialog_page::exit_dialog", 1, -1);
      return ERROR_CONTEXT;
  }
}

int dialog_page::post_ok() {
  switch (dialog_mode(this)) {
    case dialog::MODAL:
      PostMessageA(hw_page, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(hw_page, IDOK)));
      return 0;
    case dialog::PROPERTY_SHEET:
      PostMessageA(hw_parent, PSM_PRESSBUTTON, PSBTN_OK, 0);
      return 0;
    case dialog::WIZARD:
      PostMessageA(hw_parent, PSM_PRESSBUTTON, PSBTN_FINISH, 0);
      return 0;
    default:
      mb::internal("dialog_page::post_ok", 1, -1);
      return 0;
  }
}

int dialog_page::post_cancel() {
  switch (dialog_mode(this)) {
    case dialog::MODAL:
      PostMessageA(hw_page, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(hw_page, IDCANCEL)));
      return 0;
    case dialog::PROPERTY_SHEET:
    case dialog::WIZARD:
      PostMessageA(hw_parent, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
      return 0;
    default:
      mb::internal("dialog_page::post_cancel", 1, -1);
      return 0;
  }
}

int dialog_page::wiz_set_buttons() {
  int count = dialog::is_valid_class(dialog) ? dialog->page_count : 1;
  DWORD buttons;
  if (px + 1 >= count)
    buttons = px == 0 ? PSWIZB_NEXT : PSWIZB_BACK | PSWIZB_FINISH;
  else
    buttons = px == 0 ? PSWIZB_NEXT : PSWIZB_BACK | PSWIZB_NEXT;
  if (dialog::is_valid_class(dialog) && (dialog->flags & dialog::DF_WIZARD_FINISH))
    buttons |= wiz_can_finish() < 0 ? PSWIZB_DISABLEDFINISH : PSWIZB_FINISH;
  if (wiz_allow_next() < 0) buttons &= ~static_cast<DWORD>(PSWIZB_NEXT);
  PostMessageA(hw_parent, PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(buttons));
  return 0;
}

HWND dialog_page::get_page_handle(int index) {
  if (index < 0 || index >= dialog::MAX_PAGES || !dialog::is_valid_class(dialog)) return nullptr;
  dialog_page* page = dialog->pages[index];
  return page ? page->hw_page : nullptr;
}

// Buttons of the sheet.

int dialog_page::button_state(int id, int change) {
  HWND button = hw_parent ? GetDlgItem(hw_parent, id) : nullptr;
  if (!button) return 0;
  switch (change) {
    case BUTTON_ENABLE:
      EnableWindow(button, TRUE);
      break;
    case BUTTON_DISABLE:
      EnableWindow(button, FALSE);
      break;
    case BUTTON_SHOW:
      ShowWindow(button, SW_SHOW);
      EnableWindow(button, TRUE);
      break;
    default:
      EnableWindow(button, FALSE);
      ShowWindow(button, SW_HIDE);
  }
  return 0;
}

namespace {

int set_sheet_text(HWND sheet, int id, const char* text) {
  if (HWND button = sheet ? GetDlgItem(sheet, id) : nullptr) SetWindowTextA(button, text ? text : "");
  return 0;
}

}  // namespace

int dialog_page::set_prop_sheet_button_a(const char* text) {
  return set_sheet_text(hw_parent, dialog::ID_BUTTON_A, text);
}
int dialog_page::set_prop_sheet_button_b(const char* text) {
  return set_sheet_text(hw_parent, dialog::ID_BUTTON_B, text);
}
int dialog_page::set_prop_sheet_ok_text(const char* text) { return set_sheet_text(hw_parent, IDOK, text); }
int dialog_page::set_prop_sheet_cancel_text(const char* text) { return set_sheet_text(hw_parent, IDCANCEL, text); }
int dialog_page::button_ok_enable() { return button_state(IDOK, BUTTON_ENABLE); }
int dialog_page::button_ok_disable() { return button_state(IDOK, BUTTON_DISABLE); }
int dialog_page::button_ok_show() { return button_state(IDOK, BUTTON_SHOW); }
int dialog_page::button_ok_hide() { return button_state(IDOK, BUTTON_HIDE); }
int dialog_page::button_a_enable() { return button_state(dialog::ID_BUTTON_A, BUTTON_ENABLE); }
int dialog_page::button_a_disable() { return button_state(dialog::ID_BUTTON_A, BUTTON_DISABLE); }
int dialog_page::button_a_show() { return button_state(dialog::ID_BUTTON_A, BUTTON_SHOW); }
int dialog_page::button_a_hide() { return button_state(dialog::ID_BUTTON_A, BUTTON_HIDE); }
int dialog_page::button_b_enable() { return button_state(dialog::ID_BUTTON_B, BUTTON_ENABLE); }
int dialog_page::button_b_disable() { return button_state(dialog::ID_BUTTON_B, BUTTON_DISABLE); }
int dialog_page::button_b_show() { return button_state(dialog::ID_BUTTON_B, BUTTON_SHOW); }
int dialog_page::button_b_hide() { return button_state(dialog::ID_BUTTON_B, BUTTON_HIDE); }
int dialog_page::button_cancel_enable() { return button_state(IDCANCEL, BUTTON_ENABLE); }
int dialog_page::button_cancel_disable() { return button_state(IDCANCEL, BUTTON_DISABLE); }

// Position and caption.

int dialog_page::center_dialog() { return dlg::center_dialog(hw_page, 0); }
int dialog_page::right_dialog() { return dlg::right_dialog(hw_page); }
int dialog_page::position_at_mouse() { return dlg::position_at_mouse(hw_page); }

int dialog_page::get_caption(char* buffer, int buffer_size) {
  if (!buffer || buffer_size <= 0) return 0;
  int limit = buffer_size < 128 ? buffer_size : 128;
  return GetWindowTextA(hw_page, buffer, limit);
}

int dialog_page::set_caption(const char* text) {
  SetWindowTextA(hw_page, text ? text : "");
  return 0;
}

// Control colours and state.

int dialog_page::ctrl_set_text_color(int id, uint32_t text_colour, uint32_t background) {
  for (dialog_page_color_s& slot : colours) {
    if (slot.id != 0) continue;
    slot.id = id;
    slot.window = GetDlgItem(hw_page, id);
    slot.text_colour = text_colour;
    slot.background_colour = background;
    slot.brush = background != NO_COLOUR ? CreateSolidBrush(background) : nullptr;
    return 0;
  }
  return ERROR_OVERFLOW;
}

int dialog_page::ctrl_focus(int id) { return dlg::ctrl_focus(hw_page, id); }
int dialog_page::ctrl_enable(int id) { return dlg::ctrl_enable(hw_page, id); }
int dialog_page::ctrl_disable(int id) { return dlg::ctrl_disable(hw_page, id); }
int dialog_page::ctrl_show(int id) { return dlg::ctrl_show(hw_page, id); }
int dialog_page::ctrl_hide(int id) { return dlg::ctrl_hide(hw_page, id); }
int dialog_page::ctrl_set_enable(int id) { return dlg::ctrl_set_enable(hw_page, id); }
int dialog_page::ctrl_set_disable(int id) { return dlg::ctrl_set_disable(hw_page, id); }
int dialog_page::ctrl_set_show(int id) { return dlg::ctrl_set_show(hw_page, id); }
int dialog_page::ctrl_set_hide(int id) { return dlg::ctrl_set_hide(hw_page, id); }

int dialog_page::ctrl_get_window_styles(int id, uint32_t* style, uint32_t* ex_style) {
  if (style) *style = 0;
  if (ex_style) *ex_style = 0;
  HWND control = GetDlgItem(hw_page, id);
  if (!control) return ERROR_SOFT | 6;
  if (style) *style = static_cast<uint32_t>(GetWindowLongA(control, GWL_STYLE));
  if (ex_style) *ex_style = static_cast<uint32_t>(GetWindowLongA(control, GWL_EXSTYLE));
  return 0;
}

int dialog_page::ctrl_normal_font(int id) { return dlg::ctrl_normal_font(hw_page, id); }
int dialog_page::ctrl_normal_font(int* ids) { return dlg::ctrl_normal_font(hw_page, ids); }
int dialog_page::ctrl_console_font(int id) { return dlg::ctrl_console_font(hw_page, id); }
int dialog_page::ctrl_console_font(int* ids) { return dlg::ctrl_console_font(hw_page, ids); }
int dialog_page::ctrl_bold_font(int id) { return dlg::ctrl_bold_font(hw_page, id); }
int dialog_page::ctrl_bold_font(int* ids) { return dlg::ctrl_bold_font(hw_page, ids); }
int dialog_page::ctrl_italic_font(int id) { return dlg::ctrl_italic_font(hw_page, id); }
int dialog_page::ctrl_italic_font(int* ids) { return dlg::ctrl_italic_font(hw_page, ids); }
int dialog_page::ctrl_small_font(int id) { return dlg::ctrl_small_font(hw_page, id); }
int dialog_page::ctrl_small_font(int* ids) { return dlg::ctrl_small_font(hw_page, ids); }
int dialog_page::ctrl_small_narrow_font(int id) { return dlg::ctrl_small_narrow_font(hw_page, id); }
int dialog_page::ctrl_small_narrow_font(int* ids) { return dlg::ctrl_small_narrow_font(hw_page, ids); }
int dialog_page::ctrl_mono_font(int id) { return dlg::ctrl_mono_font(hw_page, id); }
int dialog_page::ctrl_mono_font(int* ids) { return dlg::ctrl_mono_font(hw_page, ids); }
int dialog_page::ctrl_small_mono_font(int id) { return dlg::ctrl_small_mono_font(hw_page, id); }
int dialog_page::ctrl_small_mono_font(int* ids) { return dlg::ctrl_small_mono_font(hw_page, ids); }
int dialog_page::ctrl_x_small_mono_font(int id) { return dlg::ctrl_x_small_mono_font(hw_page, id); }
int dialog_page::ctrl_x_small_mono_font(int* ids) { return dlg::ctrl_x_small_mono_font(hw_page, ids); }
int dialog_page::ctrl_wingding_font(int id) { return dlg::ctrl_wingding_font(hw_page, id); }
int dialog_page::ctrl_wingding_font(int* ids) { return dlg::ctrl_wingding_font(hw_page, ids); }
int dialog_page::ctrl_webding_font(int id) { return dlg::ctrl_webding_font(hw_page, id); }
int dialog_page::ctrl_webding_font(int* ids) { return dlg::ctrl_webding_font(hw_page, ids); }
int dialog_page::ctrl_font_sample(int id, const char* face, int points, uint32_t style, int slot) {
  return dlg::ctrl_font_sample(hw_page, id, face, points, style, slot);
}
int dialog_page::ctrl_show_border(int id) { return dlg::ctrl_show_border(hw_page, id); }
int dialog_page::ctrl_hide_border(int id) { return dlg::ctrl_hide_border(hw_page, id); }
int dialog_page::more_button_setup(int id) { return dlg::more_button_setup(hw_page, id); }
int dialog_page::more_button_toggle(int id) { return dlg::more_button_toggle(hw_page, id); }
int dialog_page::more_button_open(int id) { return dlg::more_button_open(hw_page, id); }
int dialog_page::more_button_close(int id) { return dlg::more_button_close(hw_page, id); }

// Field reports.

int dialog_page::report_syntax_error(int code, const char* field) {
  mb::ok(nullptr, 7083, field ? field : "");
  return static_cast<int>(static_cast<uint32_t>(code) | 0x80000000u);
}

int dialog_page::report_required_error(int code, const char* field) {
  mb::ok(nullptr, 7084, field ? field : "");
  return static_cast<int>(static_cast<uint32_t>(code) | 0x80000000u);
}

// Inserting text at the selection of an edit or a combo box's edit field.

namespace {

int insert_into_edit(HWND edit, const char* text, bool combo, HWND combo_box) {
  char buffer[EDIT_TEXT_LIMIT + 1] = "";
  GetWindowTextA(combo ? combo_box : edit, buffer, sizeof buffer);
  std::string content = buffer;
  while (!content.empty() && (content.back() == ' ' || content.back() == '\t')) content.pop_back();
  DWORD start = 0, end = 0;
  if (edit) SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  size_t length = content.size();
  size_t from = start < length ? start : length, to = end < length ? end : length;
  if (from < to) content.erase(from, to - from);
  std::string inserted = text ? text : "";
  content.insert(from, inserted);
  if (content.size() > EDIT_TEXT_LIMIT) content.resize(EDIT_TEXT_LIMIT);
  SetWindowTextA(combo ? combo_box : edit, content.c_str());
  auto caret = static_cast<int>(from + inserted.size());
  if (combo)
    SendMessageA(combo_box, CB_SETEDITSEL, 0, MAKELPARAM(caret, caret));
  else
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(caret), caret);
  return 0;
}

}  // namespace

int dialog_page::tc_get_size(int id) {
  return static_cast<int>(SendDlgItemMessageA(hw_page, id, WM_GETTEXTLENGTH, 0, 0));
}

int dialog_page::tc_insert_string(int id, const char* text) {
  HWND edit = GetDlgItem(hw_page, id);
  if (!edit) return ERROR_SOFT | 6;
  return insert_into_edit(edit, text, false, nullptr);
}

int dialog_page::cb_edit_insert_string(int id, const char* text) {
  HWND combo = GetDlgItem(hw_page, id);
  if (!combo) return ERROR_SOFT | 6;
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  HWND edit = SendMessageA(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)) ? info.hwndItem : nullptr;
  return insert_into_edit(edit, text, true, combo);
}

// Rich edit controls.

namespace {

// The buffer that re_get_rtf gathers the streamed RTF in.
struct rtf_sink {
  char* buffer;
  int capacity;  // bytes, the terminator included
  int used;
  int failure;
};

}  // namespace

int dialog_page::re_get_text(int id, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  int length = GetDlgItemTextA(hw_page, id, buffer, size);
  while (length > 0 && (buffer[length - 1] == ' ' || buffer[length - 1] == '\t')) buffer[--length] = '\0';
  return length;
}

uint32_t dialog_page::re_get_rtf_callback(uint64_t cookie, uint8_t* data, int32_t count, int32_t* done) {
  auto* sink = reinterpret_cast<rtf_sink*>(cookie);
  if (done) *done = count;
  if (!sink || sink->failure || count <= 0) return 0;
  if (int64_t{sink->used} + count + 1 > sink->capacity) {
    sink->failure = ERROR_OVERFLOW;
    return 0;
  }
  std::memcpy(sink->buffer + sink->used, data, static_cast<size_t>(count));
  sink->used += count;
  sink->buffer[sink->used] = '\0';
  return 0;
}

int dialog_page::re_get_rtf(int id, char* buffer, int size) {
  if (!buffer) return ERROR_PARAMETER;
  rtf_sink sink{buffer, size > 0 ? size : 0xFFFFF, 0, 0};
  buffer[0] = '\0';
  EDITSTREAM stream{reinterpret_cast<uintptr_t>(&sink), 0, &dialog_page::re_get_rtf_callback};
  SendDlgItemMessageA(hw_page, id, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  return sink.failure;
}

int dialog_page::re_set_rtf(int id, const char* text) { return SetDlgItemTextA(hw_page, id, text ? text : ""), 0; }
int dialog_page::re_set_text(int id, const char* text) { return SetDlgItemTextA(hw_page, id, text ? text : ""), 0; }

int dialog_page::re_set_text_mode(int id, int mode) {
  SetLastError(0);
  if (SendDlgItemMessageA(hw_page, id, EM_SETTEXTMODE, static_cast<WPARAM>(mode), 0) == 0) return 0;
  return static_cast<int>(GetLastError() | 0x80000000u);
}

int dialog_page::ss_set_icon(int id, void* icon) {
  SendDlgItemMessageA(hw_page, id, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
  return 0;
}

int dialog_page::ss_set_image(int id, HBITMAP bitmap) {
  SendDlgItemMessageA(hw_page, id, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
  return 0;
}

// Trackbars.

namespace {

int track(HWND page, int id, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  return static_cast<int>(SendDlgItemMessageA(page, id, message, wparam, lparam));
}

}  // namespace

int dialog_page::tb_get_position(int id) { return track(hw_page, id, TBM_GETPOS); }
int dialog_page::tb_set_position(int id, int position) { return track(hw_page, id, TBM_SETPOS, 1, position), 0; }
int dialog_page::tb_get_range_min(int id) { return track(hw_page, id, TBM_GETRANGEMIN); }
int dialog_page::tb_get_range_max(int id) { return track(hw_page, id, TBM_GETRANGEMAX); }
int dialog_page::tb_set_range(int id, int minimum, int maximum) {
  return track(hw_page, id, TBM_SETRANGE, 1, MAKELPARAM(minimum, maximum)), 0;
}
int dialog_page::tb_set_tick_frequency(int id, int frequency) {
  return track(hw_page, id, TBM_SETTICFREQ, static_cast<WPARAM>(frequency)), 0;
}
int dialog_page::tb_get_line_size(int id) { return track(hw_page, id, TBM_GETLINESIZE); }
int dialog_page::tb_set_line_size(int id, int line) { return track(hw_page, id, TBM_SETLINESIZE, 0, line), 0; }
int dialog_page::tb_get_page_size(int id) { return track(hw_page, id, TBM_GETPAGESIZE); }
int dialog_page::tb_set_page_size(int id, int page) { return track(hw_page, id, TBM_SETPAGESIZE, 0, page), 0; }

int dialog_page::tb_get_select_range(int id, int* start, int* end) {
  if (start) *start = track(hw_page, id, TBM_GETSELSTART);
  if (end) *end = track(hw_page, id, TBM_GETSELEND);
  return 0;
}
int dialog_page::tb_set_select_range(int id, int start, int end) {
  return track(hw_page, id, TBM_SETSEL, 1, MAKELPARAM(start, end)), 0;
}
int dialog_page::tb_clear_select_range(int id) { return track(hw_page, id, TBM_CLEARSEL, 1), 0; }
int dialog_page::tb_clear_ticks(int id) { return track(hw_page, id, TBM_CLEARTICS, 1), 0; }
int dialog_page::tb_set_tick_mark(int id, int position) { return track(hw_page, id, TBM_SETTIC, 0, position), 0; }
int dialog_page::tb_get_number_of_ticks(int id) { return track(hw_page, id, TBM_GETNUMTICS); }
uint32_t* dialog_page::tb_get_tick_array(int id) {
  return reinterpret_cast<uint32_t*>(SendDlgItemMessageA(hw_page, id, TBM_GETPTICS, 0, 0));
}
int dialog_page::tb_get_tick_position(int id, int index) {
  return track(hw_page, id, TBM_GETTICPOS, static_cast<WPARAM>(index));
}
int dialog_page::tb_get_slider_size(int id) { return track(hw_page, id, TBM_GETTHUMBLENGTH); }
int dialog_page::tb_set_slider_size(int id, int length) {
  return track(hw_page, id, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(length)), 0;
}
int dialog_page::tb_get_slider_rect(int id, RECT* rect) {
  if (!rect) return 0;
  *rect = RECT{};
  return track(hw_page, id, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(rect)), 0;
}
int dialog_page::tb_get_channel_rect(int id, RECT* rect) {
  if (!rect) return 0;
  *rect = RECT{};
  return track(hw_page, id, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(rect)), 0;
}
HWND dialog_page::tb_get_buddy(int id, int which) {
  return reinterpret_cast<HWND>(SendDlgItemMessageA(hw_page, id, TBM_GETBUDDY, static_cast<WPARAM>(which), 0));
}
int dialog_page::tb_set_buddy(int id, int which, HWND buddy) {
  return track(hw_page, id, TBM_SETBUDDY, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(buddy)), 0;
}
HWND dialog_page::tb_get_tip_window(int id) {
  return reinterpret_cast<HWND>(SendDlgItemMessageA(hw_page, id, TBM_GETTOOLTIPS, 0, 0));
}
int dialog_page::tb_set_tip_window(int id, HWND tip) {
  return track(hw_page, id, TBM_SETTOOLTIPS, reinterpret_cast<WPARAM>(tip)), 0;
}
int dialog_page::tb_set_tip_position(int id, int side) {
  return track(hw_page, id, TBM_SETTIPSIDE, static_cast<WPARAM>(side)), 0;
}
