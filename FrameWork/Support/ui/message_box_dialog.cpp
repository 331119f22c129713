// The message boxes' dialog procedure and runner: the text, code field,
// hint behind the More button and the remember check boxes of a prepared
// box; the button pressed is the answer.
#include "FrameWork/Support/ui/message_box_dialog.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "FrameWork/Support/ui/dlg.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

// The message-box templates, compiled from message_box_templates.rc.
int register_message_box_templates(HINSTANCE module);

using namespace win;
using mb::mb_control_s;

namespace {

enum : int { ID_TEXT = 201, ID_CODE = 202, ID_HINT = 203, ID_MORE = 204, ID_DO_NOT_SHOW = 205, ID_REMEMBER = 206 };
constexpr int TEXT_LIMIT = 4096;
constexpr INT_PTR NO_BOX = static_cast<INT_PTR>(static_cast<int>(0xC0000000u));

void ensure_templates() {
  static const bool registered = register_message_box_templates(support::base_module()) == 0;
  (void)registered;
}

RECT rect_in(HWND dialog, int id) {
  RECT r{};
  HWND control = GetDlgItem(dialog, id);
  GetWindowRect(control, &r);
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  MapWindowPoints(nullptr, dialog, corners, 2);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void place(HWND dialog, int id, const RECT& r) {
  MoveWindow(GetDlgItem(dialog, id), r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
}

void set_text_with_crlf(HWND dialog, int id, const char* text) {
  static char converted[TEXT_LIMIT];
  xString::copy_add_newlines(text ? text : "", converted, sizeof converted);
  SetDlgItemTextA(dialog, id, converted);
}

// The code field: the caller's label for a text box, else the message's
// number, starred when it comes from the application's own table.
void fill_code(HWND dialog, const mb_control_s* box) {
  char code[160] = "";
  if (box->string_id == -1)
    std::snprintf(code, sizeof code, "%s", box->code_label);
  else
    std::snprintf(code, sizeof code, "%05d", box->string_id);
  if (code[0] && box->string_instance && box->string_instance == support::app()->hAppInst)
    std::strncat(code, "*", sizeof code - std::strlen(code) - 1);
  SetDlgItemTextA(dialog, ID_CODE, code);
  dlg::ctrl_small_font(dialog, ID_CODE);
  if (box->type_letter != 'S' && box->type_letter != 'X') ShowWindow(GetDlgItem(dialog, ID_CODE), SW_HIDE);
}

void init_box(HWND dialog, mb_control_s* box) {
  SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(box));
  dlg::handle_add(dialog);
  const dll_control_s* app = support::app();
  SetWindowTextA(dialog, app->ais_alternate[0] ? app->ais_alternate : app->app_name);
  set_text_with_crlf(dialog, ID_TEXT, box->text);
  if (!box->icon) {
    RECT text = rect_in(dialog, ID_TEXT), hint = rect_in(dialog, ID_HINT);
    place(dialog, ID_TEXT, RECT{hint.left, text.top, hint.right, text.bottom});
  }
  set_text_with_crlf(dialog, ID_HINT, box->hint);
  fill_code(dialog, box);
  if (box->remember || box->remember_choice) {
    int check = box->remember_choice ? ID_REMEMBER : ID_DO_NOT_SHOW;
    if (HWND check_box = GetDlgItem(dialog, check)) {
      ShowWindow(check_box, SW_SHOW);
      EnableWindow(check_box, TRUE);
      RECT text = rect_in(dialog, ID_TEXT);
      text.bottom = rect_in(dialog, check).top;
      place(dialog, ID_TEXT, text);
    }
  }
  if (box->hint && box->hint[0]) {
    dlg::more_button_setup(dialog, ID_MORE);
  } else {
    dlg::more_button_close(dialog, ID_MORE);
    dlg::ctrl_hide(dialog, ID_MORE);
  }
  dlg::center_dialog(dialog, 1);
}

bool ticked(HWND dialog, int id) {
  HWND check_box = GetDlgItem(dialog, id);
  return check_box && SendMessageA(check_box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

INT_PTR press(HWND dialog, mb_control_s* box, int id) {
  // Ctrl alone shows the code field and keeps the box open.
  if ((GetKeyState(VK_CONTROL) & 0x8000) && !(GetKeyState(VK_SHIFT) & 0x8000)) {
    ShowWindow(GetDlgItem(dialog, ID_CODE), SW_SHOW);
    return TRUE;
  }
  box->remember_choice = ticked(dialog, ID_REMEMBER) ? 1 : 0;
  // Cancel keeps the caller's earlier choice: the tick of "Remember choice"
  // stays in the box so that query_remember leaves that choice as it was.
  if (id == IDCANCEL) {
    box->remember = 0;
  } else if (id == IDOK || id == IDYES || id == IDNO) {
    box->remember = ticked(dialog, ID_DO_NOT_SHOW) ? 1 : 0;
  } else {
    box->remember = 0;
  }
  EndDialog(dialog, id);
  return TRUE;
}

// The host's help function, as dlg::help calls it; the box stays open.
void ask_for_help(const mb_control_s* box) {
  app_callback help = support::app()->help;
  if (!help) return;
  dlg_help_request_s request{box->help, 0};
  help(&request);
}

INT_PTR box_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    auto* box = reinterpret_cast<mb_control_s*>(lparam);
    if (box) init_box(dialog, box);
    return TRUE;
  }
  auto* box = reinterpret_cast<mb_control_s*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_COMMAND: {
      int id = LOWORD(wparam);
      if (!box) {
        EndDialog(dialog, NO_BOX);
        return TRUE;
      }
      if (id == IDHELP) {
        ask_for_help(box);
        return TRUE;
      }
      if (id >= IDOK && id <= IDCLOSE) return press(dialog, box, id);
      if (id == ID_MORE) dlg::more_button_toggle(dialog, ID_MORE);
      return TRUE;
    }
    case 0x0053:  // WM_HELP
      if (box) ask_for_help(box);
      return TRUE;
    case WM_DIALOG_CLOSE_REQUEST:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    case WM_DESTROY:
      dlg::handle_delete(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

namespace message_box_dialog {

int run(mb_control_s* box) {
  ensure_templates();
  dll_control_s* app = support::app();
  HWND owner = GetActiveWindow();
  if (!owner && app->hwFrame) {
    FlashWindow(app->hwFrame, TRUE);
    owner = app->hwFrame;
  }
  HINSTANCE module = box->dialog_instance ? box->dialog_instance : support::base_module();
  INT_PTR answer = DialogBoxParamA(module, box->dialog_name, owner, box_proc, reinterpret_cast<LPARAM>(box));
  return static_cast<int>(answer);
}

void install() { mb::set_dialog_runner(run); }

}  // namespace message_box_dialog
