// Dialog window helpers: the process-wide table of open dialogs and the
// close-all request, the modal runners from templates, placement on the
// screen, captions, control ids and properties, runs of controls, the
// eleven shared control fonts and font samples, the More button and the
// bridge to the host's help function.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/window_message.h"  // WM_YIELD_FOR_MESSAGES (2570)
#include "Platform/win/dialog.h"
#include "Platform/win/win_defs.h"

// Private messages of the dialog framework.
enum : UINT {
  WM_MESSAGE_HANDLE_ADD = 2566,     // the frame adds a modeless dialog to its dispatch
  WM_MESSAGE_HANDLE_DELETE = 2568,  // and removes it
  WM_DIALOG_CLOSE_REQUEST = 2742,   // a dialog is asked to close
};

// One control's properties (get_ctrl_props).
struct dlg_cp_props_s {
  HWND hwnd;
  int32_t id;
  char class_name[64];
  int32_t class_index;  // 0 button ... 7 static, -1 another class
  win::RECT window_rect;
  int32_t left, top, right, bottom;  // relative to the dialog's window rectangle
  uint8_t enabled;
  uint8_t visible;
  uint32_t style;
  uint32_t ex_style;
};

// What the record's help function receives from dlg::help.
struct dlg_help_request_s {
  const char* topic;  // null for the general help
  int64_t info;       // a HELPINFO pointer or 0
};

// The part of Windows' HELPINFO that dlg::help reads.
struct HELPINFO {
  uint32_t cbSize;
  int32_t iContextType;  // 1 a window, 2 a menu item
  int32_t iCtrlId;
  void* hItemHandle;
  uint64_t dwContextId;
  win::POINT MousePos;
};
constexpr int HELPINFO_WINDOW = 1;

// Record-based dialogs (dlg::advanced): the caller's record names the
// pages and their handlers; every handler gets the message block.
struct advance_dialog_s;
struct adv_dlg_message_s {
  HWND hwnd;
  uint32_t message;
  uint64_t wparam;
  int64_t lparam;
  int32_t ctrl_id;
  int32_t ctrl_action;
  advance_dialog_s* dialog;
  int32_t page_index;
};
typedef int (*adv_dlg_handler)(adv_dlg_message_s* message);

struct adv_dlg_page_s {
  char text[256];
  char template_name[256];
  HWND hwnd;
  uint32_t flags;  // 0x1: initialised
  char help_topic[256];
  adv_dlg_handler init, destroy, ok, cancel, help, command, validate, set_active, kill_active, paint, pre_message;
};

struct adv_dlg_control_s {
  char name[16];
  void* pointer;
  int32_t key;
};

struct advance_dialog_s {
  HINSTANCE hinstance;
  char text[256];
  int32_t mode;  // 0 modal, 2 property sheet; 1 and 3 show nothing
  HWND hw_parent;
  char caption[256];
  adv_dlg_page_s* pages;
  adv_dlg_page_s page;
  int32_t page_count;
  void* user_data;
  adv_dlg_control_s controls[8];
};

class dlg {
 public:
  static constexpr int TABLE_SIZE = 64;

  // Open-dialog table.
  static int handle_add(HWND window);
  static int handle_delete(HWND window);
  static int handle_find(HWND window);
  static int handle_find_slot();
  static int has_open_dialogs();
  // Posts the close request to every open dialog, last first, and waits for
  // each to go (100 ms steps, the frame dispatching meanwhile), at most
  // `limit_ms` for each: a dialog still open then is left open and the
  // answer is ERROR_TIME_OUT.
  static int close_all_dialogs();
  static int close_all_dialogs(uint32_t limit_ms);

  // Modal runners: the value given to EndDialog, or the failure codes below.
  static int basic(const char* name, win::DLGPROC procedure, int64_t param);
  static int basic(HINSTANCE module, const char* name, win::DLGPROC procedure, int64_t param, int quiet);
  static int basic(HINSTANCE module, int id, win::DLGPROC procedure, int64_t param, int quiet);
  static int basic(const win::DLGTEMPLATE* dialog_template, const char* name, win::DLGPROC procedure, int64_t param,
                   int quiet);
  static int basic(HINSTANCE module, const win::DLGTEMPLATE* dialog_template, const char* name,
                   win::DLGPROC procedure, int64_t param, int quiet);

  // Placement.
  static int center_dialog(HWND window, int on_frame);
  static int left_dialog(HWND window);
  static int right_dialog(HWND window);
  static int position(HWND window, int x, int y);
  static int position_at_mouse(HWND window);
  static int force_on_screen(HWND window, int flags);
  static int is_window_frame_child(HWND window);

  // Captions.
  static int get_caption(HWND window, char* buffer, int size);
  static int set_caption(HWND window, const char* text);

  // Controls.
  static int get_ctrl_id(uint64_t wparam);
  static int get_ctrl_action(uint64_t wparam);
  static int get_ctrl_id(HWND control);
  static int set_ctrl_id(HWND dialog, int id, int new_id);
  static int get_ctrl_props(HWND dialog, dlg_cp_props_s* props, HWND control);
  static int get_ctrl_list(HWND dialog, dlg_cp_props_s* list);
  static int ctrl_focus(HWND dialog, int id);
  static int ctrl_enable(HWND dialog, int id);
  static int ctrl_disable(HWND dialog, int id);
  static int ctrl_show(HWND dialog, int id);
  static int ctrl_hide(HWND dialog, int id);
  static int ctrl_set_enable(HWND dialog, int id);
  static int ctrl_set_disable(HWND dialog, int id);
  static int ctrl_set_show(HWND dialog, int id);
  static int ctrl_set_hide(HWND dialog, int id);
  static int ctrl_is_enabled(HWND dialog, int id);
  static int ctrl_is_visible(HWND dialog, int id);
  static int ctrl_show_border(HWND dialog, int id);
  static int ctrl_hide_border(HWND dialog, int id);

  // The eleven control fonts, for one control or a list of ids ended by 0.
  static int ctrl_normal_font(HWND dialog, int id);
  static int ctrl_normal_font(HWND dialog, int* ids);
  static int ctrl_console_font(HWND dialog, int id);
  static int ctrl_console_font(HWND dialog, int* ids);
  static int ctrl_bold_font(HWND dialog, int id);
  static int ctrl_bold_font(HWND dialog, int* ids);
  static int ctrl_italic_font(HWND dialog, int id);
  static int ctrl_italic_font(HWND dialog, int* ids);
  static int ctrl_small_font(HWND dialog, int id);
  static int ctrl_small_font(HWND dialog, int* ids);
  static int ctrl_small_narrow_font(HWND dialog, int id);
  static int ctrl_small_narrow_font(HWND dialog, int* ids);
  static int ctrl_mono_font(HWND dialog, int id);
  static int ctrl_mono_font(HWND dialog, int* ids);
  static int ctrl_small_mono_font(HWND dialog, int id);
  static int ctrl_small_mono_font(HWND dialog, int* ids);
  static int ctrl_x_small_mono_font(HWND dialog, int id);
  static int ctrl_x_small_mono_font(HWND dialog, int* ids);
  static int ctrl_wingding_font(HWND dialog, int id);
  static int ctrl_wingding_font(HWND dialog, int* ids);
  static int ctrl_webding_font(HWND dialog, int id);
  static int ctrl_webding_font(HWND dialog, int* ids);
  static int ctrl_font_sample(HWND dialog, int id, const char* face, int size, uint32_t style, int slot);

  // The More button.
  static int more_button_setup(HWND dialog, int id);
  static int more_button_toggle(HWND dialog, int id);
  static int more_button_open(HWND dialog, int id);
  static int more_button_close(HWND dialog, int id);

  static int help(HWND dialog, const char* topic, int64_t info, const char* name);

  // Record-based dialogs (dlg_advanced.cpp).
  static int advanced(advance_dialog_s* record);
  static int advanced(advance_dialog_s* record, HINSTANCE module);
  static int exit_dialog(adv_dlg_message_s* message, int result);
  static int set_control_pointer(advance_dialog_s* record, const char* name, void* pointer, int key);
  static void* get_control_pointer(adv_dlg_message_s* message, const char* name, int key);
};
