// The IDE's own functions: ribbon and menu-state requests of the frame, new
// and open, help, exit, and the start-up's recovery and permission posts.
#include "Applications/IDE/app_functions.h"
#include "Applications/IDE/ide_open.h"
#include "FrameWork/Frame/frame/app_about.h"
#include "FrameWork/Frame/frame/app_manager.h"
#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/upl_control.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/exception_report.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/TextEdit/module/text_view_control.h"
#include "FrameWork/Tools/files/find_in_files.h"
#include "FrameWork/Tools/files/history.h"
#include "FrameWork/Tools/files/open.h"
#include "FrameWork/Tools/help/help_tools.h"
#include "FrameWork/Tools/report/error_report.h"
#include "Platform/key_state.h"
#include "Platform/win/message.h"

namespace {

// Maps a command id to the code that carries it out. program_function is the entry: its switch
// handles the id here or hands it to the view, the MDI object, another bound object or a free
// function, and passes the result back. ERROR_FUNCTION_NOT_SUPPORTED means the command was not
// taken, though some cases answer it even after doing their work. The view and the bound pointers
// have to be set before a call; of the bound objects only applications and upl are tested for null
// here.
constexpr int TAB_STRIP_CODE = 258;
constexpr UINT TAB_IS_OPTION_SET = 2281;
constexpr char UPDATE_VERSION[] = "0.9wq";
// Compared with the low 32 bits of b, so a b of -1 matches whether it was posted as a 32-bit or a
// 64-bit value.
constexpr uint32_t POSTED_AT_START = 0xFFFFFFFFu;

bool shift_down() { return platform::key_is_down(win::VK_SHIFT); }
bool control_down() { return platform::key_is_down(win::VK_CONTROL); }

// The file types of FILE_NEW_CSS to FILE_NEW_TEXT and FILE_NEW_HTML.
int new_file_type(int id) {
  // Each id here also stands in the matching case list of program_function; an id added only there
  // would open a window of type 0.
  switch (id) {
    case 11254: return 6405;   // FILE_NEW_CSS
    case 11258: return 6401;   // FILE_NEW_HTML
    case 11262: return 26631;  // FILE_NEW_JAVASCRIPT
    case 11263: return 26630;  // FILE_NEW_JAVA
    case 11264: return 26640;  // FILE_NEW_CADREL_SCRIPT
    case 11265: return 26632;  // FILE_NEW_PERL
    case 11266: return 26633;  // FILE_NEW_PHP
    case 11271: return 6145;   // FILE_NEW_TEXT
    default: return 0;
  }
}

}  // namespace

int menu_functions::new_text_window(int file_type) {
  int result = text_view_control::mdi_new_window(file_type, 0, nullptr);
  // Failures are negative and pass through; a positive result, say 3, becomes 0.
  return result < 0 ? result : 0;
}

int menu_functions::menu_item_state(const char* parameters) {
  // The request travels as a const char* but is both input and output: state is written into the
  // caller's record, so that record must be writable.
  auto* request = reinterpret_cast<menu_item_state_s*>(const_cast<char*>(parameters));
  if (request == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  if (request->function_id != app_function_ids::TAB_POPUP_REMEMBER_ACTIVE &&
      request->function_id != app_function_ids::TAB_POPUP_STAY_ACTIVE)
    return ERROR_FUNCTION_NOT_SUPPORTED;
  // Set before the tab strip is asked, so 1 stays the answer when there is no management window,
  // no strip or a reply other than 1.
  request->state = 1;
  HWND management = bound.record->hwMgmtView;
  // -1 stands for a missing management window, 0 for a window that names no strip; neither may be
  // used as a handle below.
  LRESULT tabs = management != nullptr ? win::SendMessageA(management, WM_GET_CONTAINER_WINDOW, TAB_STRIP_CODE, 0) : -1;
  if (tabs != -1 && tabs != 0 &&
      win::SendMessageA(reinterpret_cast<HWND>(tabs), TAB_IS_OPTION_SET, request->function_id, 0) == 1)
    request->state = 17;
  return 0;
}

int menu_functions::program_function(int id, const char* parameters, uint64_t a, int64_t b) {
  // b is a pointer for the popup commands but a plain number for 11643, so point is only used in
  // cases that expect a position.
  auto* point = reinterpret_cast<win::POINT*>(b);
  switch (id) {
    case app_function_ids::RIBBON_SETUP: {
      int result = view->ribbon_setup(1);
      bound.mdi->ribbon_setup_docks();
      return result;
    }
    case app_function_ids::RIBBON_CHANGE: return view->ribbon_change(static_cast<int>(a));
    case app_function_ids::MENU_ITEM_STATE: return menu_item_state(parameters);
    case app_function_ids::DRAG_TO_OPEN: return vic::drag_to_open();
    case app_function_ids::FILE_RECOVERY: {
      int result = ide::recover_files();
      ide::delete_recovery_files();
      return result;
    }
    case app_function_ids::PERMISSION_EDITOR:
      if (bound.upl != nullptr) bound.upl->run_permission_editor();
      return ERROR_FUNCTION_NOT_SUPPORTED;
    case 11021: return find_in_files();
    case 11200: case 11391:  // FILE_POPUP, FILE_WEB_UPDATE
      mb::ok("Function not complete", "I");
      return ERROR_FUNCTION_NOT_SUPPORTED;
    case 11209:  // FILE_EXIT
      // Control counts only together with Shift: Control alone still closes the frame, Shift with
      // Control reaches crash_frame, and Shift alone saves the settings.
      if (!shift_down()) {
        frame::close_frame();
      } else if (control_down()) {
        frame::crash_frame();
      } else if (bound.applications != nullptr) {
        bound.applications->application_settings_save(0);
      }
      return ERROR_FUNCTION_NOT_SUPPORTED;
    case 11233: return ERROR_FUNCTION_NOT_SUPPORTED;
    case 11251: return ide::file_new();
    case 11252: return ide::file_new_popup(nullptr, point);
    case 11254: case 11258: case 11262: case 11263: case 11264: case 11265: case 11266: case 11271:
      return new_text_window(new_file_type(id));
    case 11267: return project::project_new();
    case 11302: return ide::file_open(nullptr);
    case 11303: return ide::file_open_cloud();
    case 11305: return open_history(nullptr);
    case 11312: return open_popup(nullptr, point ? point->x : 0, point ? point->y : 0);
    case 11321: return open_url(nullptr);
    case 11600: return help_tools::open_main_popup(point);
    case 11601: return shift_down() ? help_tools::open_beta_dialog() : app_about::about();
    case 11602: return help_tools::bug_report();
    case 11606:
      mb::beta_message("General Help", 0);
      return help_tools::help_index();
    case 11607: return help_tools::help_sdk_index();
    case 11608: return help_tools::launch_news();
    case 11609: return help_tools::news_settings();
    case 11611: case 11612: return view->help_on_item();
    case 11613: return help_tools::online_support();
    case 11642: return help_tools::tutorials();
    case 11643:
      // Both must hold for the background report; a start-up post with automatic upload off takes
      // the line below, as a menu choice does.
      if (static_cast<uint32_t>(b) == POSTED_AT_START && support::log_is_auto_upload())
        return error_report::report_error_data_in_background();
      return error_report::report_error_data(0);
    case 11645: return help_tools::check_updates(UPDATE_VERSION);
    case 11661: return bound.applications != nullptr ? bound.applications->first_run_wizard() : ERROR_FUNCTION_NOT_SUPPORTED;
    case 11663: return help_tools::welcome_page();
    case 11691: return help_tools::generate_context_help();
    default: return ERROR_FUNCTION_NOT_SUPPORTED;
  }
}
