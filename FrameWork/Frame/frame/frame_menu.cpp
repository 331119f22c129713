// The frame's menu object: its function list and status table, the status
// of a function from the frame, the docks and the active view, menu states
// applied to whole menus, and the status line.
#include "FrameWork/Frame/frame/frame_menu.h"

#include <cstring>

#include "FrameWork/Frame/frame/bar_resources.h"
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
// frame window, the others conditions on the shared record or a pane shown.
// Each row's id is the function id of its code name.
const menu_status_s frame_status[] = {
    {10210, 0},                       // COLLABORATE_CALENDAR_NEW
    {10211, 0},                       // COLLABORATE_CALENDAR
    {10201, 0},                       // COLLABORATE_FILE_OPEN
    {10261, MSR_PROJECT},             // COLLABORATE_LOCK_LOCK
    {10262, MSR_PROJECT},             // COLLABORATE_LOCK_UNLOCK
    {10241, 0},                       // COLLABORATE_NOTE_NEW
    {10244, 0},                       // COLLABORATE_NOTE_LIST
    {10221, 0},                       // COLLABORATE_NOTIFY_NEW
    {10223, MSR_EDGAR},               // COLLABORATE_NOTIFY_NEW_ENTERPRISE
    {10224, MSR_PROJECT_ITEM},        // COLLABORATE_NOTIFY_NEW_ENTRY
    {10225, MSR_PROJECT},             // COLLABORATE_NOTIFY_NEW_PROJECT
    {10226, 0},                       // COLLABORATE_NOTIFY_NEW_USER
    {10227, 0},                       // COLLABORATE_NOTIFY_LIST
    {10231, 0},                       // COLLABORATE_RISK_NEW
    {10232, 0},                       // COLLABORATE_RISK_LIST
    {10251, 0},                       // COLLABORATE_ROLES_NEW
    {10252, 0},                       // COLLABORATE_ROLES_MANAGE
    {10282, 0},                       // COLLABORATE_TASK_NEW
    {10284, MSR_EDGAR},               // COLLABORATE_TASK_NEW_ENTERPRISE
    {10285, MSR_PROJECT_ITEM},        // COLLABORATE_TASK_NEW_ENTRY
    {10286, MSR_PROJECT},             // COLLABORATE_TASK_NEW_PROJECT
    {10287, 0},                       // COLLABORATE_TASK_NEW_USER
    {10281, 0},                       // COLLABORATE_TASK_LIST
    {10291, 0},                       // COLLABORATE_TOOLS_POPUP
    {10292, 0},                       // COLLABORATE_TOOLS_TASK_TMP
    {10293, 0},                       // COLLABORATE_TOOLS_NOTIFY_TMP
    {10297, 0},                       // COLLABORATE_UAC
    {11205, MSR_FRAME},               // FILE_CLOSE
    {11206, MSR_FRAME},               // FILE_CLOSE_ALL_BUT
    {11208, MSR_FRAME},               // FILE_DOWNLOAD
    {11209, 0},                       // FILE_EXIT
    {11231, 0},                       // FILE_IMPORT_POPUP
    {11233, 0},                       // FILE_IMPORT_TO_FILE
    {11251, 0},                       // FILE_NEW
    {11252, 0},                       // FILE_NEW_POPUP
    {11253, 0},                       // FILE_NEW_BROWSE_TAB
    {11254, 0},                       // FILE_NEW_CSS
    {11255, 0},                       // FILE_NEW_DATA_VIEW
    {11256, 0},                       // FILE_NEW_FEE_EXHIBIT
    {11258, 0},                       // FILE_NEW_HTML
    {11259, 0},                       // FILE_NEW_HTML_TEMPLATE
    {11260, 0},                       // FILE_NEW_IMAGE
    {11262, 0},                       // FILE_NEW_JAVASCRIPT
    {11263, 0},                       // FILE_NEW_JAVA
    {11264, 0},                       // FILE_NEW_CADREL_SCRIPT
    {11265, 0},                       // FILE_NEW_PERL
    {11266, 0},                       // FILE_NEW_PHP
    {11267, 0},                       // FILE_NEW_PROJECT
    {11268, 0},                       // FILE_NEW_PROJECT_WIZARD
    {11271, 0},                       // FILE_NEW_TEXT
    {11272, 0},                       // FILE_NEW_TEXT_TEMPLATE
    {11273, 0},                       // FILE_NEW_XBRL
    {11274, 0},                       // FILE_NEW_SUBMISSION
    {11275, 0},                       // FILE_NEW_XML_FORM_13F
    {11276, 0},                       // FILE_NEW_XML_FORM_13H
    {11277, 0},                       // FILE_NEW_XML_FORM_144
    {11278, 0},                       // FILE_NEW_XML_FORM_17A
    {11279, 0},                       // FILE_NEW_XML_FORM_17H
    {11280, 0},                       // FILE_NEW_XML_FORM_24F
    {11281, 0},                       // FILE_NEW_XML_FORM_ABS
    {11282, 0},                       // FILE_NEW_XML_FORM_ATS
    {11283, 0},                       // FILE_NEW_XML_FORM_C
    {11284, 0},                       // FILE_NEW_XML_FORM_D
    {11285, 0},                       // FILE_NEW_XML_FORM_MA
    {11286, 0},                       // FILE_NEW_XML_FORM_N_CEN
    {11287, 0},                       // FILE_NEW_XML_FORM_N_CR
    {11288, 0},                       // FILE_NEW_XML_FORM_N_MFP
    {11289, 0},                       // FILE_NEW_XML_FORM_N_PORT
    {11290, 0},                       // FILE_NEW_XML_FORM_N_PX
    {11291, 0},                       // FILE_NEW_XML_FORM_SDR
    {11292, 0},                       // FILE_NEW_XML_FORM_SDR_EXHIBIT
    {11293, 0},                       // FILE_NEW_XML_FORM_SHO
    {11294, 0},                       // FILE_NEW_XML_FORM_TA
    {11295, 0},                       // FILE_NEW_XML_REGULATION_A
    {11296, 0},                       // FILE_NEW_XML_SCHED_13DG
    {11297, 0},                       // FILE_NEW_XML_SECTION_16
    {11302, 0},                       // FILE_OPEN
    {11303, 0},                       // FILE_OPEN_CLOUD
    {11304, 0},                       // FILE_OPEN_DASHBOARD
    {11305, 0},                       // FILE_OPEN_FAST_OPEN
    {11306, MSR_FRAME},               // FILE_OPEN_FOLDER
    {11307, MSR_FRAME},               // FILE_OPEN_FROM_FOLDER
    {11309, MSR_APP_WINDOW},          // FILE_OPEN_QSS
    {11312, 0},                       // FILE_OPEN_POPUP
    {11320, 0},                       // FILE_OPEN_SHARE
    {11321, 0},                       // FILE_OPEN_URL
    {11336, 0},                       // FILE_PUBLISH_POPUP
    {11327, 0},                       // FILE_PRINT_SETUP
    {11344, MSR_FRAME},               // FILE_SAVE_ALL
    {11365, 0},                       // FILE_SETTINGS_POPUP
    {11366, 0},                       // FILE_SETTINGS_QUERY
    {11367, 0},                       // FILE_SETTINGS_SAVE
    {11382, 0},                       // FILE_TOOLS_EXT_POPUP
    {11018, 0},                       // EDIT_FIND
    {11019, 0},                       // EDIT_FIND_POPUP
    {11021, 0},                       // EDIT_FIND_IN_FILES
    {11042, 0},                       // EDIT_PASTE
    {11043, 0},                       // EDIT_PASTE_POPUP
    {11068, 0},                       // EDIT_PASTE_TO_NEW_FILE
    {10802, MSR_APP_WINDOW},          // EDGAR_CHECK_MAIL_MESSAGES
    {10821, 0},                       // EDGAR_LIB_EDIT_CIK
    {10822, 0},                       // EDGAR_LIB_EDIT_POPUP
    {10823, 0},                       // EDGAR_LIB_EDIT_RO
    {10824, 0},                       // EDGAR_LIB_EDIT_SERIES
    {10831, 0},                       // EDGAR_LIB_TOOLS_PASSWORD
    {10832, 0},                       // EDGAR_LIB_TOOLS_EXPCLIP
    {10833, 0},                       // EDGAR_LIB_TOOLS_EXPFILE
    {10834, MSR_APP_WINDOW},          // EDGAR_LIB_TOOLS_IMPCLIP
    {10835, 0},                       // EDGAR_LIB_TOOLS_IMPFILE
    {10837, 0},                       // EDGAR_LIB_TOOLS_IMPDAT
    {10836, 0},                       // EDGAR_LIB_TOOLS_IMPSEC
    {10838, MSR_APP_WINDOW},          // EDGAR_LIB_TOOLS_MERCLIP
    {10839, 0},                       // EDGAR_LIB_TOOLS_MERFILE
    {10840, 0},                       // EDGAR_LIB_TOOLS_MERDAT
    {10841, 0},                       // EDGAR_LIB_TOOLS_GETCIK
    {10929, 0},                       // EDGAR_PREFERENCE_LOGIN
    {10928, 0},                       // EDGAR_PREFERENCE_API
    {10930, 0},                       // EDGAR_PREFERENCE_GET_TKN
    {10898, 0},                       // EDGAR_SCDB_LOCATE
    {14600, 0},                       // VIEW_POPUP
    {14702, MSR_INFO_VIEW},           // VIEW_SHOW_INFO_WINDOW
    {14703, MSR_MGMT_VIEW},           // VIEW_SHOW_MANAGE_WINDOW
    {14708, MSR_APP_WINDOW},          // VIEW_SHOW_XBRLTREE_WINDOW
    {14774, MSR_FRAME},               // VIEW_WINDOW_CLOSE
    {14775, MSR_FRAME},               // VIEW_WINDOW_CLOSE_ALL
    {11600, 0},                       // HELP_POPUP
    {11601, 0},                       // HELP_ABOUT
    {11602, 0},                       // HELP_BUGS
    {11604, 0},                       // HELP_EXTENSION_MANAGER
    {11661, 0},                       // HELP_FIRST_RUN
    {11691, 0},                       // HELP_GENERATE_CH
    {11606, 0},                       // HELP_INDEX
    {11608, 0},                       // HELP_NEWS
    {11609, 0},                       // HELP_NEWS_SETTINGS
    {11613, 0},                       // HELP_ONLINE
    {11622, 0},                       // HELP_SEC_MAIN
    {11623, 0},                       // HELP_SEC_EDGAR
    {11624, 0},                       // HELP_SEC_ONLINEFORMS
    {11625, 0},                       // HELP_SEC_LOGIN_EDGAR
    {11626, 0},                       // HELP_SEC_LOGIN_ONLINEFORMS
    {11627, 0},                       // HELP_SEC_LOGIN_STATUS
    {11628, 0},                       // HELP_SEC_SEARCH
    {11629, 0},                       // HELP_SEC_COMPANY
    {11631, 0},                       // HELP_SEC_FUNDS
    {11632, 0},                       // HELP_SEC_XBRL
    {11642, 0},                       // HELP_TUTORIAL
    {11645, 0},                       // HELP_UPDATES
    {11643, 0},                       // HELP_UPLOAD_ERROR_REPORT
    {11644, 0},                       // HELP_UPLOAD_PROJECT
    {11663, 0},                       // HELP_WELCOME_PAGE
    {11664, 0},                       // HELP_GEN_XBRL_LIB
    {14805, MSR_APP_WINDOW},          // TAB_POPUP_REMEMBER_ACTIVE
    {14806, MSR_APP_WINDOW},          // TAB_POPUP_STAY_ACTIVE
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
  // The definitions' pictures are the frame module's own bitmaps.
  resource_module_2_ = bar_resources();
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
