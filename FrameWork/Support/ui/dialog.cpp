// The dialog object and the two page procedures: dialog::open shows a modal
// or modeless dialog, a property sheet or a wizard; page_dialog_proc and
// property_page_proc turn window messages and sheet notifications into the
// virtual operations of the pages, applying the page verdicts.
#include "FrameWork/Support/ui/dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/console.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/ui/dlg.h"
#include "FrameWork/Support/ui/font_obj.h"
#include "Platform/clock.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr uint32_t RECORD_FLAG_CONSOLE = 0x1;
// The console host marks itself as a console application with this bit.
constexpr uint32_t RECORD_FLAG_CONSOLE_APPLICATION = 0x2;
constexpr uint64_t RECORD_FLAG_NO_DIALOGS = 0x100;
constexpr int TOOLS_MARGIN = 13;

// The dialog being opened as a sheet: its init callbacks get no parameter of
// their own. Nested sheets keep the outer one and put it back.
thread_local dialog* opening_sheet = nullptr;

bool console_run() {
  const dll_control_s* record = support::app();
  return (record->flags & (RECORD_FLAG_CONSOLE | RECORD_FLAG_CONSOLE_APPLICATION)) ||
         record->hResult != INVALID_HANDLE_VALUE;
}

// The page verdict's focus rule: `mask` holds the bits that must be clear
// (24 to 30, or 24 to 31 for exitpage and cancel).
void apply_focus(dialog_page* page, int verdict, uint32_t mask) {
  uint32_t v = static_cast<uint32_t>(verdict);
  if ((v & mask) == 0 && (v & 0xFFFFF) != 0) dlg::ctrl_focus(page->hw_page, static_cast<int>(v & 0xFFFF));
}
constexpr uint32_t FOCUS_MASK = 0x7F000000u;
constexpr uint32_t FOCUS_MASK_STRICT = 0xFF000000u;

// Saves the page's message context for one message and puts it back on
// every way out, so that messages sent while an operation runs leave the
// operation's context as it was.
class message_context {
 public:
  message_context(dialog_page* page, HWND window, UINT message, WPARAM wparam, LPARAM lparam)
      : page_(page),
        message_(page->message),
        wparam_(page->wparam),
        lparam_(page->lparam),
        p_ac_(page->p_ac),
        c_id_(page->c_id),
        c_ac_(page->c_ac),
        c_lp_(page->c_lp) {
    page->hw_page = window;
    page->message = message;
    page->wparam = wparam;
    page->lparam = lparam;
    page->p_ac = page->c_id = page->c_ac = 0;
    page->c_lp = 0;
  }
  ~message_context() {
    page_->message = message_;
    page_->wparam = wparam_;
    page_->lparam = lparam_;
    page_->p_ac = p_ac_;
    page_->c_id = c_id_;
    page_->c_ac = c_ac_;
    page_->c_lp = c_lp_;
  }

 private:
  dialog_page* page_;
  uint32_t message_;
  uint64_t wparam_;
  int64_t lparam_;
  int32_t p_ac_, c_id_, c_ac_;
  int64_t c_lp_;
};

dialog_page* page_of(HWND window) {
  auto* page = reinterpret_cast<dialog_page*>(GetWindowLongPtrA(window, DWLP_USER));
  return dialog_page::is_valid_class(page) ? page : nullptr;
}

void note_action() { support::app()->last_dialog_action_tick = platform::tick_count_ms(); }

void command_context(dialog_page* page, WPARAM wparam, LPARAM lparam) {
  page->c_id = LOWORD(wparam);
  page->c_ac = HIWORD(wparam);
  page->c_wparam = wparam;
  page->c_lp = lparam;
}

void scroll_context(dialog_page* page, WPARAM wparam, LPARAM lparam) {
  page->c_id = lparam ? GetDlgCtrlID(reinterpret_cast<HWND>(lparam)) : 0;
  page->c_ac = LOWORD(wparam);
  page->c_wparam = wparam;
  page->c_lp = lparam;
}

void delete_colour_brushes(dialog_page* page) {
  for (dialog_page_color_s& slot : page->colours) {
    if (slot.brush) DeleteObject(slot.brush);
    slot.brush = nullptr;
  }
}

// WM_CTLCOLORSTATIC: the first slot naming the control, searched up to the
// first free slot. Null when no slot matches.
INT_PTR slot_colour(dialog_page* page, HDC dc, HWND control, bool* matched) {
  *matched = false;
  for (dialog_page_color_s& slot : page->colours) {
    if (slot.id == 0) break;
    if (slot.window != control) continue;
    *matched = true;
    SetTextColor(dc, slot.text_colour);
    if (slot.brush) {
      SetBkColor(dc, slot.background_colour);
      return reinterpret_cast<INT_PTR>(slot.brush);
    }
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
  }
  return 0;
}

INT_PTR help_request(dialog_page* page, HWND window, int64_t info) {
  return dlg::help(window, page->help_topic, info, page->template_name);
}

// page_dialog_proc: WM_INITDIALOG.
INT_PTR init_plain_page(HWND window, LPARAM lparam) {
  auto* page = reinterpret_cast<dialog_page*>(lparam);
  if (!dialog_page::is_valid_class(page)) return 0;
  SetWindowLongPtrA(window, DWLP_USER, lparam);
  dlg::handle_add(window);
  dll_control_s* record = support::app();
  if (!record->hwFrame) record->hwFrame = window;
  page->flags |= dialog_page::PAGE_INITIALISED;
  page->hw_page = window;
  message_context context(page, window, WM_INITDIALOG, 0, lparam);
  if (int64_t early = page->pre_message()) return static_cast<INT_PTR>(early);
  ::dialog* owner = page->dialog;
  if (owner && owner->caption[0]) SetWindowTextA(window, owner->caption);
  if (!(owner && (owner->flags & dialog::DF_NO_CENTRE)) && !record->hw_active_dialog) dlg::center_dialog(window, 1);
  record->hw_active_dialog = window;
  int result = page->load();
  font_obj::notify_font_change(page);
  dlg::force_on_screen(window, 1);
  return result;
}

INT_PTR plain_command(dialog_page* page, HWND window, int id) {
  switch (id) {
    case IDOK: {
      int verdict = page->validate();
      if (verdict == 0) verdict = page->ok();
      if (verdict == 0) {
        EndDialog(window, IDOK);
        return 0;
      }
      apply_focus(page, verdict, FOCUS_MASK);
      return verdict;
    }
    case IDCANCEL:
    case IDABORT:
    case IDCLOSE:
      if (page->cancel() == 0) EndDialog(window, id);
      return 0;
    case IDHELP:
      if (page->help() != 0) dlg::help(window, page->help_topic, 0, page->template_name);
      return 0;
    default:
      return page->action();
  }
}

INT_PTR plain_message(dialog_page* page, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DESTROY: {
      delete_colour_brushes(page);
      int result = page->destroy();
      font_obj::remove_notify(page);
      dlg::handle_delete(window);
      dll_control_s* record = support::app();
      record->hw_active_dialog = nullptr;
      if (record->hwFrame == window) record->hwFrame = nullptr;
      return result;
    }
    case WM_MOVE:
      return page->dialog_moved();
    case WM_SIZE:
      return page->dialog_sized();
    case WM_PAINT:
      return page->paint();
    case WM_GETMINMAXINFO:
      return page->dialog_get_min_max_size(reinterpret_cast<MINMAXINFO*>(lparam));
    case WM_DRAWITEM:
      return page->draw_control();
    case WM_MEASUREITEM:
      return page->measure_control();
    case WM_NOTIFY: {
      note_action();
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      page->c_hdr = header;
      page->c_id = header ? static_cast<int32_t>(header->idFrom) : 0;
      page->c_ac = header ? static_cast<int32_t>(header->code) : 0;
      page->c_lp = 0;
      int result = page->notify();
      page->c_hdr = nullptr;
      return result;
    }
    case WM_HELP: {
      if (page->help() != 0) return 1;
      INT_PTR result = help_request(page, window, lparam);
      return result < 0 ? 0 : result;
    }
    case WM_DISPLAYCHANGE:
      dlg::force_on_screen(window, 1);
      return 0;
    case WM_COMMAND:
      note_action();
      command_context(page, wparam, lparam);
      return plain_command(page, window, LOWORD(wparam));
    case WM_SYSCOMMAND:
      command_context(page, wparam, lparam);
      if ((wparam & 0xFFF0) == SC_CLOSE) page->cancel();
      return 0;
    case WM_TIMER:
      return page->timer();
    case WM_HSCROLL:
    case WM_VSCROLL:
      scroll_context(page, wparam, lparam);
      return page->action();
    case WM_CTLCOLORDLG:
      return static_cast<INT_PTR>(page->ctlcolordlg());
    case WM_CTLCOLORSTATIC: {
      bool matched = false;
      INT_PTR brush = slot_colour(page, reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam), &matched);
      if (matched) return brush;
      if (page->background_brush) {
        SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
        return reinterpret_cast<INT_PTR>(page->background_brush);
      }
      return 0;
    }
    case WM_SIZING:
      return page->dialog_sizing();
    case WM_MOVING:
      return page->dialog_moving();
    case WM_DIALOG_CLOSE_REQUEST:
      page->post_cancel();
      return 0;
    default:
      return 0;
  }
}

INT_PTR page_dialog_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) return init_plain_page(window, lparam);
  dialog_page* page = page_of(window);
  if (!page) return 0;
  message_context context(page, window, message, wparam, lparam);
  if (int64_t early = page->pre_message()) return static_cast<INT_PTR>(early);
  return plain_message(page, window, message, wparam, lparam);
}

// Sheets: the extra buttons, placed once per sheet by the first page.

RECT child_rect(HWND parent, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  MapWindowPoints(nullptr, parent, corners, 2);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

HWND previous_in_z_order(HWND window) {
  HWND before = GetWindow(window, GW_HWNDPREV);
  return before ? before : HWND_TOP;
}

void place_tools_button(HWND sheet) {
  HWND tools = GetDlgItem(sheet, dialog::ID_TOOLS);
  if (!tools) return;
  RECT sheet_rect{}, button{};
  GetWindowRect(sheet, &sheet_rect);
  GetWindowRect(tools, &button);
  POINT at{sheet_rect.left + TOOLS_MARGIN, sheet_rect.bottom - TOOLS_MARGIN - (button.bottom - button.top)};
  ScreenToClient(sheet, &at);
  HWND back = GetDlgItem(sheet, IDC_PS_BACK);
  SetWindowPos(tools, back ? previous_in_z_order(back) : HWND_TOP, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void place_extra_button(HWND sheet, int id, int pitches, const char* text) {
  HWND button = GetDlgItem(sheet, id);
  HWND ok = GetDlgItem(sheet, IDOK);
  HWND cancel = GetDlgItem(sheet, IDCANCEL);
  if (!button || !ok || !cancel) return;
  RECT ok_rect = child_rect(sheet, ok), cancel_rect = child_rect(sheet, cancel);
  int pitch = cancel_rect.left - ok_rect.left;
  SetWindowPos(button, previous_in_z_order(ok), ok_rect.left - pitches * pitch, ok_rect.top, 0, 0,
               SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  EnableWindow(button, TRUE);
  if (text[0]) SetWindowTextA(button, text);
}

void place_extra_buttons(::dialog* owner, HWND sheet) {
  if (!owner || (owner->flags & dialog::DF_BUTTONS_PLACED)) return;
  if (owner->mode == dialog::WIZARD && (owner->flags & dialog::DF_TOOLS_BUTTON)) place_tools_button(sheet);
  if (owner->flags & dialog::DF_BUTTON_A) place_extra_button(sheet, dialog::ID_BUTTON_A, 2, owner->button_a_text);
  if (owner->flags & dialog::DF_BUTTON_B) place_extra_button(sheet, dialog::ID_BUTTON_B, 1, owner->button_b_text);
  owner->flags |= dialog::DF_BUTTONS_PLACED;
}

// property_page_proc: WM_INITDIALOG.
INT_PTR init_sheet_page(HWND window, LPARAM lparam) {
  auto* sheet_page = reinterpret_cast<PROPSHEETPAGEA*>(lparam);
  auto* page = sheet_page ? reinterpret_cast<dialog_page*>(sheet_page->lParam) : nullptr;
  if (!dialog_page::is_valid_class(page)) return 0;
  SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(page));
  page->flags |= dialog_page::PAGE_INITIALISED;
  page->hw_page = window;
  dlg::handle_add(window);
  HWND sheet = GetParent(window);
  page->hw_parent = sheet;
  message_context context(page, window, WM_INITDIALOG, 0, lparam);
  if (int64_t early = page->pre_message()) return static_cast<INT_PTR>(early);
  dll_control_s* record = support::app();
  if (!record->hwFrame) record->hwFrame = sheet;
  if (page->px == 0 && !record->hw_active_dialog) dlg::center_dialog(sheet, 1);
  record->hw_active_dialog = sheet;
  place_extra_buttons(page->dialog, sheet);
  int result = page->load();
  font_obj::notify_font_change(page);
  return result;
}

INT_PTR answer(HWND window, LONG_PTR message_result, INT_PTR returned) {
  SetWindowLongPtrA(window, DWLP_MSGRESULT, message_result);
  return returned;
}

INT_PTR refuse(dialog_page* page, HWND window, int verdict, uint32_t mask, LONG_PTR message_result) {
  apply_focus(page, verdict, mask);
  return answer(window, message_result, 1);
}

void show_page(HWND sheet, int index) { SendMessageA(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0); }

// The page that accepts for the sheet: the last page made so far.
dialog_page* last_initialised(::dialog* owner) {
  if (!owner) return nullptr;
  int count = owner->page_count < dialog::MAX_PAGES ? owner->page_count : dialog::MAX_PAGES;
  for (int i = count - 1; i >= 0; --i)
    if (owner->pages[i] && (owner->pages[i]->flags & dialog_page::PAGE_INITIALISED)) return owner->pages[i];
  return owner->pages[0];
}

INT_PTR sheet_apply(dialog_page* page, HWND window, HWND sheet) {
  ::dialog* owner = dialog::is_valid_class(page->dialog) ? page->dialog : nullptr;
  // 1. Every page validates.
  int verdict = page->validate();
  if (verdict != 0) {
    if ((static_cast<uint32_t>(verdict) & FOCUS_MASK) == 0) {
      int number = (verdict >> 16) & 0xFF;
      show_page(sheet, number ? number - 1 : page->px);
      // The control named is focused on the page now shown.
      dialog_page* shown = page;
      if (number && number <= dialog::MAX_PAGES && owner && owner->pages[number - 1] &&
          owner->pages[number - 1]->hw_page)
        shown = owner->pages[number - 1];
      apply_focus(shown, verdict, FOCUS_MASK);
    }
    return answer(window, PSNRET_INVALID_NOCHANGEPAGE, verdict);
  }
  // 2, 3. Only the last page made accepts.
  if (!owner || last_initialised(owner) != page) return answer(window, PSNRET_NOERROR, 0);
  verdict = page->ok();
  if (verdict != 0) {
    if ((static_cast<uint32_t>(verdict) & FOCUS_MASK) == 0) {
      show_page(sheet, page->px);
      apply_focus(page, verdict, FOCUS_MASK);
    }
    return answer(window, PSNRET_INVALID_NOCHANGEPAGE, verdict);
  }
  // 4. Every page wraps up, then the dialog as a whole.
  for (int i = 0; i < dialog::MAX_PAGES && owner->pages[i]; ++i) owner->pages[i]->wrapup();
  int result = owner->omnibus_wrapup(sheet);
  if (result < 0) {
    if (result & 0xFFFFF) show_page(sheet, result & 0xFFFFF);
    return answer(window, PSNRET_INVALID_NOCHANGEPAGE, result);
  }
  return answer(window, PSNRET_NOERROR, result);
}

// Wizard Next and Back: the page's answer is the resource id of the page to
// go to (0 the neighbour); a negative answer goes to the neighbour too.
INT_PTR wizard_step(HWND window, int target) {
  if (target >= 0) return answer(window, target & 0xFFFFF, 1);
  return answer(window, 0, target);
}

INT_PTR sheet_notify(dialog_page* page, HWND window, NMHDR* header) {
  HWND sheet = header->hwndFrom ? header->hwndFrom : page->hw_parent;
  ::dialog* owner = page->dialog;
  switch (header->code) {
    case PSN_SETACTIVE:
      if (page->enterpage() != 0) return answer(window, -1, -1);
      if (owner && owner->mode == dialog::WIZARD) page->wiz_set_buttons();
      return answer(window, 0, 0);
    case PSN_KILLACTIVE: {
      int verdict = page->exitpage(0);
      return verdict ? refuse(page, window, verdict, FOCUS_MASK_STRICT, 1) : answer(window, 0, 0);
    }
    case PSN_QUERYCANCEL: {
      int verdict = page->cancel();
      if (verdict) return refuse(page, window, verdict, FOCUS_MASK_STRICT, 1);
      verdict = page->exitpage(1);
      return verdict ? refuse(page, window, verdict, FOCUS_MASK_STRICT, 1) : answer(window, 0, 0);
    }
    case PSN_APPLY:
      return sheet_apply(page, window, sheet);
    case PSN_WIZFINISH: {
      int verdict = page->finish();
      if (verdict) {
        apply_focus(page, verdict, FOCUS_MASK);
        return answer(window, PSNRET_INVALID_NOCHANGEPAGE, verdict);
      }
      return sheet_apply(page, window, sheet);
    }
    case PSN_WIZNEXT: {
      int verdict = page->validate();
      if (verdict) return refuse(page, window, verdict, FOCUS_MASK, -1);
      return wizard_step(window, page->wiz_next_page());
    }
    case PSN_WIZBACK: {
      if (owner && (owner->flags & dialog::DF_WIZARD_FINISH)) {
        int verdict = page->validate();
        if (verdict) return refuse(page, window, verdict, FOCUS_MASK, -1);
      }
      return wizard_step(window, page->wiz_previous_page());
    }
    case PSN_HELP:
      if (page->help() != 0)
        dlg::help(window, page->help_topic, reinterpret_cast<int64_t>(header), page->template_name);
      return answer(window, 0, 0);
    default:
      return page->notify();
  }
}

INT_PTR sheet_page_message(dialog_page* page, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DESTROY: {
      delete_colour_brushes(page);
      dll_control_s* record = support::app();
      if (record->hwFrame == page->hw_parent) record->hwFrame = nullptr;
      int result = page->destroy();
      font_obj::remove_notify(page);
      dlg::handle_delete(window);
      return result;
    }
    case WM_PAINT:
      return page->paint();
    case WM_DRAWITEM:
      return page->draw_control();
    case WM_MEASUREITEM:
      return page->measure_control();
    case WM_HELP:
      if (page->help() != 0) return 0;
      return help_request(page, window, lparam) >= 0 ? 1 : 0;
    case WM_NOTIFY: {
      note_action();
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (!header) return 0;
      page->c_hdr = header;
      page->c_id = static_cast<int32_t>(header->idFrom);
      page->c_ac = static_cast<int32_t>(header->code);
      page->c_lp = 0;
      INT_PTR result = sheet_notify(page, window, header);
      page->c_hdr = nullptr;
      return result;
    }
    case WM_COMMAND: {
      note_action();
      command_context(page, wparam, lparam);
      switch (LOWORD(wparam)) {
        case IDHELP:
          if (page->help() != 0) dlg::help(window, page->help_topic, 0, page->template_name);
          return 0;
        case dialog::ID_TOOLS:
          page->tools_button();
          return 0;
        case dialog::ID_BUTTON_A:
          page->button_a();
          return 0;
        case dialog::ID_BUTTON_B:
          page->button_b();
          return 0;
        default:
          return page->action();
      }
    }
    case WM_TIMER:
      return page->timer();
    case WM_HSCROLL:
    case WM_VSCROLL:
      scroll_context(page, wparam, lparam);
      return page->action();
    case WM_CTLCOLORDLG:
      return static_cast<INT_PTR>(page->ctlcolordlg());
    case WM_CTLCOLORSTATIC: {
      bool matched = false;
      return slot_colour(page, reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam), &matched);
    }
    case WM_DIALOG_CLOSE_REQUEST:
      page->post_cancel();
      return 0;
    default:
      return 0;
  }
}

INT_PTR property_page_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) return init_sheet_page(window, lparam);
  dialog_page* page = page_of(window);
  if (!page) return 0;
  message_context context(page, window, message, wparam, lparam);
  if (int64_t early = page->pre_message()) return static_cast<INT_PTR>(early);
  return sheet_page_message(page, window, message, wparam, lparam);
}

// Buttons the sheet callbacks add, sized as the button they measure.
void add_sheet_button(HWND sheet, int measured_id, int id, const char* text, DWORD style) {
  HWND measured = GetDlgItem(sheet, measured_id);
  RECT r{};
  if (measured) GetWindowRect(measured, &r);
  HWND button = CreateWindowExA(WS_EX_NOPARENTNOTIFY, "Button", text, WS_CHILD | WS_TABSTOP | style, 0, 0,
                                r.right - r.left, r.bottom - r.top, sheet,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), support::base_module(), nullptr);
  if (!button) return;
  SendMessageA(button, WM_SETFONT, static_cast<WPARAM>(SendMessageA(sheet, WM_GETFONT, 0, 0)), FALSE);
}

int sheet_init_callback(HWND sheet, UINT message, LPARAM) {
  if (message != PSCB_INITIALIZED) return 0;
  add_sheet_button(sheet, IDOK, dialog::ID_BUTTON_A, "[A]", WS_DISABLED);
  add_sheet_button(sheet, IDOK, dialog::ID_BUTTON_B, "[B]", WS_DISABLED);
  return 1;
}

int wizard_init_callback(HWND sheet, UINT message, LPARAM) {
  if (message != PSCB_INITIALIZED) return 0;
  add_sheet_button(sheet, IDC_PS_BACK, dialog::ID_TOOLS, "Tools...", WS_VISIBLE);
  return 1;
}

void copy_name(char* target, size_t size, const char* text) { std::snprintf(target, size, "%s", text ? text : ""); }

}  // namespace

dialog::dialog() {
  std::memset(static_cast<void*>(&size), 0,
              reinterpret_cast<char*>(button_b_text + BUTTON_TEXT_SIZE) - reinterpret_cast<char*>(&size));
  size = sizeof(dialog);
  copy_name(class_name, sizeof class_name, "dialog");
}

dialog::~dialog() {
  if (mode == MODELESS && pages[0]) {
    if (HWND frame = support::app()->hwFrame)
      SendMessageA(frame, WM_MESSAGE_HANDLE_DELETE, 0, reinterpret_cast<LPARAM>(pages[0]->hw_page));
  }
  destory_pages();
  size = 0;
  class_name[0] = 0;
}

int dialog::is_valid_class(const dialog* object) {
  return object && object->size == sizeof(dialog) && std::strcmp(object->class_name, "dialog") == 0 ? 1 : 0;
}

int dialog::destory_pages() {
  int count = page_count < MAX_PAGES ? page_count : MAX_PAGES;
  // A dialog that never opened has no count yet; its pages still belong to it.
  if (count == 0)
    while (count < MAX_PAGES && pages[count]) ++count;
  for (int i = 0; i < count; ++i) {
    dialog_page* page = pages[i];
    if (!page) continue;
    if (page->release)
      page->release(page);
    else
      delete page;
    pages[i] = nullptr;
  }
  return 0;
}

namespace {

int set_button_text(char* target, const char* text, uint32_t* flags, uint32_t flag) {
  if (!text) text = "";
  std::snprintf(target, dialog::BUTTON_TEXT_SIZE, "%s", text);
  if (std::strlen(text) >= static_cast<size_t>(dialog::BUTTON_TEXT_SIZE)) return ERROR_OVERFLOW;
  *flags |= flag;
  return 0;
}

}  // namespace

int dialog::set_left_button(const char* text) { return set_button_text(button_a_text, text, &flags, DF_BUTTON_A); }

int dialog::set_right_button(const char* text) { return set_button_text(button_b_text, text, &flags, DF_BUTTON_B); }

int dialog::omnibus_wrapup(HWND) { return 0; }

int dialog::application_log_open() {
  std::string names;
  for (int i = 0; i < MAX_PAGES && pages[i]; ++i) {
    const char* name = pages[i]->template_name;
    size_t extra = names.empty() ? 0 : 2;
    if (names.size() + extra + std::strlen(name) + 3 >= 1024) continue;
    if (extra) names += ", ";
    names += name;
  }
  if (!(support::app()->log_flags & 0x1)) support::log_message(nullptr, 0);
  return support::log_print(1, "    Dialog: %s - ", names.c_str());
}

int dialog::application_log_close(int code) { return support::log_wrap_up_entry(code, "Exit Dialog"); }

namespace {

// Step 2 of open: a console run shows no dialog and says so in its result file.
int refuse_console_dialog(const dialog_page* first) {
  std::string text = "Error: Attempt to Open Dialog in non-GUI Mode";
  if (first) text += std::string(" (") + first->template_name + ")";
  HANDLE out = support::app()->hResult;
  if (out != INVALID_HANDLE_VALUE) {
    if (file::write(out, text.data(), static_cast<int>(text.size())) == 0) file::write(out, "\r\n", 2);
  } else if (support::app()->flags & RECORD_FLAG_CONSOLE_APPLICATION) {
    console::write_string((text + "\n").c_str());
  }
  return ERROR_FUNCTION_NOT_SUPPORTED;
}

bool has_template(const dialog_page* page) { return page->template_name[0] || page->template_id || page->template_; }

// The record's odb_name and hw_active_dialog while a sheet is shown.
class sheet_scope {
 public:
  explicit sheet_scope(const char* name, dialog* opening) : outer_sheet_(opening_sheet) {
    dll_control_s* record = support::app();
    std::snprintf(saved_name_, sizeof saved_name_, "%s", record->odb_name);
    std::snprintf(record->odb_name, 64, "%.63s", name);
    if (record->hw_active_dialog && !IsWindow(record->hw_active_dialog)) record->hw_active_dialog = nullptr;
    saved_active_ = record->hw_active_dialog;
    opening_sheet = opening;
  }
  ~sheet_scope() {
    dll_control_s* record = support::app();
    std::snprintf(record->odb_name, sizeof record->odb_name, "%s", saved_name_);
    record->hw_active_dialog = saved_active_;
    opening_sheet = outer_sheet_;
  }
  HWND saved_active() const { return saved_active_; }

 private:
  char saved_name_[80];
  HWND saved_active_;
  dialog* outer_sheet_;
};

int open_sheet(dialog* d, HINSTANCE module) {
  sheet_scope scope(d->pages[0]->template_name, d);
  dll_control_s* record = support::app();
  bool wizard = d->mode == dialog::WIZARD;
  PROPSHEETPAGEA sheet_pages[dialog::MAX_PAGES];
  int count = 0;
  for (; count < dialog::MAX_PAGES && d->pages[count]; ++count) {
    dialog_page* page = d->pages[count];
    page->px = count;
    page->dialog = d;
    PROPSHEETPAGEA& p = sheet_pages[count];
    std::memset(static_cast<void*>(&p), 0, sizeof p);
    p.dwSize = sizeof p;
    p.dwFlags = PSP_USECALLBACK;
    p.hInstance = page->module ? page->module : module;
    if (page->template_ && !wizard) {
      p.dwFlags |= PSP_DLGINDIRECT;
      p.pResource = page->template_;
    } else {
      p.pszTemplate = page->template_name[0] ? page->template_name : MAKEINTRESOURCEA(page->template_id);
    }
    p.pfnDlgProc = property_page_proc;
    p.lParam = reinterpret_cast<LPARAM>(page);
  }
  d->page_count = count;
  PROPSHEETHEADERA header;
  std::memset(static_cast<void*>(&header), 0, sizeof header);
  header.dwSize = sizeof header;
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_USECALLBACK;
  if (wizard) {
    header.dwFlags |= PSH_WIZARD_LITE;
    if (d->flags & dialog::DF_WIZARD_FINISH) header.dwFlags |= PSH_WIZARDHASFINISH;
    if (record->help) header.dwFlags |= PSH_WIZARDCONTEXTHELP;
    if (d->flags & dialog::DF_TOOLS_BUTTON) header.pfnCallback = wizard_init_callback;
  } else if (d->flags & (dialog::DF_BUTTON_A | dialog::DF_BUTTON_B)) {
    header.pfnCallback = sheet_init_callback;
  }
  HWND owner = scope.saved_active();
  if (!owner) owner = GetActiveWindow();
  if (!owner) owner = record->hwFrame;
  header.hwndParent = owner;
  header.hInstance = module;
  header.pszCaption = d->caption;
  header.nPages = static_cast<UINT>(count);
  header.ppsp = sheet_pages;
  INT_PTR outcome = PropertySheetA(&header);
  if (outcome == -1) {
    // The sheet was never shown (no display, a page that cannot be made):
    // a failure, not the user's cancel.
    const int error = static_cast<int>(GetLastError());
    if (!(d->flags & dialog::DF_QUIET)) mb::internal("dialog::open", 8, error);
    return error | ERROR_WINDOWS_API;
  }
  if (!wizard && d->result_set) return d->result;
  return outcome == 1 ? 0 : ERROR_CANCEL;
}

int open_modal(dialog* d, dialog_page* page) {
  bool quiet = (d->flags & dialog::DF_QUIET) != 0;
  auto param = reinterpret_cast<int64_t>(page);
  int ended;
  if (page->template_)
    ended = dlg::basic(support::app()->hAppInst, page->template_, page->template_name, page_dialog_proc, param, quiet);
  else if (page->template_name[0])
    ended = dlg::basic(page->module ? page->module : d->hinstance, page->template_name, page_dialog_proc, param, quiet);
  else
    ended = dlg::basic(page->module ? page->module : d->hinstance, page->template_id, page_dialog_proc, param, quiet);
  if (d->result_set) return d->result;
  if (ended == IDOK) return 0;
  if (ended == IDCANCEL) return ERROR_CANCEL;
  return ended;
}

int open_modeless(dialog* d, dialog_page* page) {
  HINSTANCE module = page->module ? page->module : d->hinstance;
  auto param = reinterpret_cast<LPARAM>(page);
  HWND window;
  if (page->template_name[0])
    window = CreateDialogParamA(module, page->template_name, d->parent, page_dialog_proc, param);
  else if (page->template_)
    window = CreateDialogIndirectParamA(module, page->template_, d->parent, page_dialog_proc, param);
  else
    window = CreateDialogParamA(module, MAKEINTRESOURCEA(page->template_id), d->parent, page_dialog_proc, param);
  if (!window) {
    int error = static_cast<int>(GetLastError());
    mb::internal("dialog::open", 5, error);
    return error | ERROR_WINDOWS_API;
  }
  page->hw_page = window;
  if (HWND frame = support::app()->hwFrame)
    SendMessageA(frame, WM_MESSAGE_HANDLE_ADD, 0, reinterpret_cast<LPARAM>(window));
  return 0;
}

// Modal and modeless dialogs take one page; the count is checked here.
bool single_page(dialog* d) {
  if (d->page_count == 0) d->page_count = 1;
  return d->page_count == 1;
}

}  // namespace

int dialog::open() {
  dll_control_s* record = support::app();
  // 1, 2.
  if (record->flags & RECORD_FLAG_NO_DIALOGS) return ERROR_CANCEL;
  if (console_run()) return refuse_console_dialog(pages[0]);
  // 3.
  if (!pages[0]) {
    mb::internal("dialog::open", 1, -1);
    return ERROR_PARAMETER;
  }
  if (!has_template(pages[0])) {
    mb::internal("dialog::open", 2, -1);
    return ERROR_PARAMETER;
  }
  // 4.
  HINSTANCE module = pages[0]->module ? pages[0]->module : (hinstance ? hinstance : record->hAppInst);
  if (pages[1] && mode == MODAL) mode = PROPERTY_SHEET;
  if (!hinstance) hinstance = record->hAppInst;
  if (!parent) parent = record->hwFrame;
  // 5.
  if (record->fnLog[0]) application_log_open();
  // 6.
  int outcome;
  switch (mode) {
    case MODAL:
      pages[0]->dialog = this;
      if (!single_page(this)) {
        mb::internal("dialog::open", 3, -1);
        outcome = ERROR_PARAMETER;
        break;
      }
      outcome = open_modal(this, pages[0]);
      break;
    case MODELESS:
      pages[0]->dialog = this;
      if (!single_page(this)) {
        mb::internal("dialog::open", 4, -1);
        return ERROR_PARAMETER;
      }
      return open_modeless(this, pages[0]);
    case PROPERTY_SHEET:
    case WIZARD:
      outcome = open_sheet(this, module);
      break;
    case UNSUPPORTED:
      outcome = ERROR_FUNCTION_NOT_SUPPORTED;
      break;
    default:
      mb::internal("dialog::open", 6, -1);
      return ERROR_PARAMETER;
  }
  // 7.
  application_log_close(outcome);
  return outcome;
}
