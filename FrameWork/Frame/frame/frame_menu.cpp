// The frame's menu object: its function list and status table, the status
// of a function from the frame, the docks and the active view, menu states
// applied to whole menus, and the status line.
#include "FrameWork/Frame/frame/frame_menu.h"

#include <cstring>

#include "FrameWork/Frame/frame/frame_detail.h"
#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/window_message.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"

using namespace win;

namespace {

constexpr UINT GET_ICON_MESSAGE = 0x007F;
constexpr WPARAM SMALL_ICON = 0;

// The functions the frame carries out whatever view is active.
const int frame_function_list[] = {
    11205, 11206, 11208, 11209, 11251, 11252, 11302, 11303, 11305, 11306, 11307, 11312, 11321, 11344,
    11365, 11366, 11367, 11382, 14600, 14702, 14703, 14708, 14774, 14775, 11600, 11601, 11602, 11604,
    11661, 11691, 11606, 11608, 11609, 11613, 11642, 11645, 11643, 11644, 11663, 14805, 14806, 0};

// Where the status of the frame's functions comes from: 0 always enabled,
// MSR_FRAME the frame (an active view), MSR_APP_WINDOW a question to the
// frame window, the others conditions on the shared record.
const menu_status_s frame_status[] = {
    {10261, MSR_PROJECT},        // COLLABORATE_LOCK_LOCK
    {10262, MSR_PROJECT},        // COLLABORATE_LOCK_UNLOCK
    {10223, MSR_EDGAR},          // COLLABORATE_NOTIFY_NEW_ENTERPRISE
    {10224, MSR_PROJECT_ITEM},   // COLLABORATE_NOTIFY_NEW_ENTRY
    {10225, MSR_PROJECT},        // COLLABORATE_NOTIFY_NEW_PROJECT
    {10284, MSR_EDGAR},          // COLLABORATE_TASK_NEW_ENTERPRISE
    {10285, MSR_PROJECT_ITEM},   // COLLABORATE_TASK_NEW_ENTRY
    {10286, MSR_PROJECT},        // COLLABORATE_TASK_NEW_PROJECT
    {11205, MSR_FRAME},          // FILE_CLOSE
    {11206, MSR_FRAME},          // FILE_CLOSE_ALL_BUT
    {11208, MSR_FRAME},          // FILE_DOWNLOAD
    {11209, 0},                  // FILE_EXIT
    {11251, 0},                  // FILE_NEW
    {11252, 0},                  // FILE_NEW_POPUP
    {11254, 0},                  // FILE_NEW_CSS
    {11262, 0},                  // FILE_NEW_JAVASCRIPT
    {11263, 0},                  // FILE_NEW_JAVA
    {11264, 0},                  // FILE_NEW_CADREL_SCRIPT
    {11265, 0},                  // FILE_NEW_PERL
    {11266, 0},                  // FILE_NEW_PHP
    {11271, 0},                  // FILE_NEW_TEXT
    {11302, 0},                  // FILE_OPEN
    {11303, 0},                  // FILE_OPEN_CLOUD
    {11305, 0},                  // FILE_OPEN_FAST_OPEN
    {11306, MSR_FRAME},          // FILE_OPEN_FOLDER
    {11307, MSR_FRAME},          // FILE_OPEN_FROM_FOLDER
    {11309, MSR_APP_WINDOW},     // FILE_OPEN_QSS
    {11312, 0},                  // FILE_OPEN_POPUP
    {11321, 0},                  // FILE_OPEN_URL
    {11344, MSR_FRAME},          // FILE_SAVE_ALL
    {11365, 0},                  // FILE_SETTINGS_POPUP
    {11366, 0},                  // FILE_SETTINGS_QUERY
    {11367, 0},                  // FILE_SETTINGS_SAVE
    {11382, 0},                  // FILE_TOOLS_EXT_POPUP
    {10802, MSR_APP_WINDOW},     // EDGAR_CHECK_MAIL_MESSAGES
    {10834, MSR_APP_WINDOW},     // EDGAR_LIB_TOOLS_IMPCLIP
    {10838, MSR_APP_WINDOW},     // EDGAR_LIB_TOOLS_MERCLIP
    {14600, 0},                  // VIEW_POPUP
    {14702, MSR_INFO_VIEW},      // VIEW_SHOW_INFO_WINDOW
    {14703, MSR_MGMT_VIEW},      // VIEW_SHOW_MANAGE_WINDOW
    {14708, MSR_APP_WINDOW},     // VIEW_SHOW_XBRLTREE_WINDOW
    {14774, MSR_FRAME},          // VIEW_WINDOW_CLOSE
    {14775, MSR_FRAME},          // VIEW_WINDOW_CLOSE_ALL
    {11600, 0},                  // HELP_POPUP
    {11601, 0},                  // HELP_ABOUT
    {11602, 0},                  // HELP_BUGS
    {11604, 0},                  // HELP_EXTENSION_MANAGER
    {11661, 0},                  // HELP_FIRST_RUN
    {11691, 0},                  // HELP_GENERATE_CH
    {11606, 0},                  // HELP_INDEX
    {11608, 0},                  // HELP_NEWS
    {11609, 0},                  // HELP_NEWS_SETTINGS
    {11613, 0},                  // HELP_ONLINE
    {11642, 0},                  // HELP_TUTORIAL
    {11645, 0},                  // HELP_UPDATES
    {11643, 0},                  // HELP_UPLOAD_ERROR_REPORT
    {11644, 0},                  // HELP_UPLOAD_PROJECT
    {11663, 0},                  // HELP_WELCOME_PAGE
    {14805, MSR_APP_WINDOW},     // TAB_POPUP_REMEMBER_ACTIVE
    {14806, MSR_APP_WINDOW},     // TAB_POPUP_STAY_ACTIVE
    {16401, 0}, {16402, 0}, {16403, 0}, {16404, 0}, {16405, 0},  // CADREL_FUNCTION_01 to 10
    {16406, 0}, {16407, 0}, {16408, 0}, {16409, 0}, {16410, 0},
    {16421, 0}, {16422, 0}, {16423, 0}, {16424, 0}, {16425, 0},  // CADREL_POPUP_01 to 10
    {16426, 0}, {16427, 0}, {16428, 0}, {16429, 0}, {16430, 0},
    {0, 0}};

vic* active_vic() {
  frame_window_s* frame = frame_detail::description();
  HWND window = frame ? frame->active_view : nullptr;
  if (!window || !IsWindow(window)) return nullptr;
  auto* view = static_cast<vic*>(message::get_vic_class(window));
  return vic::is_valid_class(view) ? view : nullptr;
}

}  // namespace

menu::menu() { set_status_table(frame_status); }

void menu::register_frame_functions() { app_control::register_view_functions(0, frame_function_list); }

const int* menu::frame_functions() { return frame_function_list; }

const menu_status_s* menu::frame_status_table() { return frame_status; }

int menu::is_valid_class(menu* object) { return menu_support::is_valid_class(object); }

int menu::load_frame_functions(int first, int last) {
  if (first < 0) first = 10000;
  if (last < 0) last = 20000;
  resource_module_1_ = frame_detail::app()->hAppInst;
  resource_module_2_ = frame_module::instance();
  return load_functions(frame_module::instance(), first, last + 1, 1);
}

int menu::get_function_status_for_frame(int, uint32_t) { return active_vic() ? 1 : 0; }

int menu::get_function_status_for_dock(int id, uint32_t) { return frame::get_mdi_class()->get_function_status_docks(id); }

int menu::get_function_status_for_view(int id, uint32_t) {
  vic* view = active_vic();
  return view ? view->is_function_available(id) : 0;
}

HICON menu::draw_window_item_get_icon(int index) {
  mdi_control_s* entry = frame::get_mdi_class()->entry(index);
  if (!entry || !entry->hwnd) return nullptr;
  return reinterpret_cast<HICON>(SendMessageA(entry->hwnd, GET_ICON_MESSAGE, SMALL_ICON, 0));
}

int menu::set_menu_state(HMENU target) {
  if (vic* view = active_vic()) view->is_function_available_setup();
  return set_menu_state_recurse(target);
}

int menu::set_menu_state_recurse(HMENU target) {
  int count = GetMenuItemCount(target);
  if (count <= 0) return 0;
  for (int position = 0; position < count; position++) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_SUBMENU;
    if (!GetMenuItemInfoA(target, static_cast<UINT>(position), TRUE, &info)) continue;
    if (info.hSubMenu) {
      int result = set_menu_state(info.hSubMenu);
      if (result < 0) return result;
      continue;
    }
    int status = get_function_status(static_cast<int>(info.wID), 0);
    EnableMenuItem(target, info.wID, MF_BYCOMMAND | ((status & 0x01) ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(target, info.wID, MF_BYCOMMAND | ((status & 0x10) ? MF_CHECKED : MF_UNCHECKED));
  }
  return 0;
}

int menu::set_status(const char* text) {
  status_bar& bar = status_bar::bar();
  char current[SB_TEXT_SIZE];
  bar.get_left_message(current, nullptr);
  if (std::strcmp(current, text ? text : "") == 0) return 0;
  bar.set_left_message(text);
  return 0;
}

int menu::present_popup_menu(HINSTANCE module, const char* menu_name, HWND window, int control_id,
                             unsigned long flags) {
  return menu_support::present_popup_menu(module, menu_name, window, control_id, static_cast<int>(flags));
}

int menu::present_popup_menu(HINSTANCE module, const char* menu_name, POINT* point, unsigned long flags) {
  return menu_support::present_popup_menu(module, menu_name, point, static_cast<int>(flags));
}
