// The project tab in the management view: opened with a view of class
// "project_view", closed, switched to and refreshed; the view object behind
// it; and the entry-properties set-up its pages use.
#include <cstdio>
#include <cstring>
#include <memory>

#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Frame/views/tab_rack.h"
#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Tools/view/tool_view.h"
#include "Platform/win/images.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Manages the project tab, which consists of a view window inside the management view and an entry
// in its tab strip. open_project_tab() creates both and stores the window in the application
// record; the other methods find it again through get_tab_handle() and mostly do nothing when
// there is no tab. Windows are reached by sent messages, and handles are checked before use
// because a window may have been destroyed meanwhile. The menu, the icon and the entry-properties
// set-up are shared statics.
constexpr const char* TAB_VIEW_CLASS = "project_view";
constexpr UINT TAB_REFRESH = 2472;
constexpr int TAB_STRIP_CODE = 258;
constexpr int TAB_CLOSE_BY_WINDOW = 4;

win::HMENU tab_popup = nullptr;
HICON tab_icon = nullptr;
pv_ep_setup_s* tab_entry_setup = nullptr;

bool tab_live(HWND window) { return window != nullptr && win::IsWindow(window); }

// Asks the management view for its strip at each call instead of storing the handle. Null means
// that either window is missing.
HWND tab_strip() {
  HWND view = project::app()->hwMgmtView;
  if (!tab_live(view)) return nullptr;
  auto strip = reinterpret_cast<HWND>(win::SendMessageA(view, WM_GET_CONTAINER_WINDOW, TAB_STRIP_CODE, 0));
  return tab_live(strip) ? strip : nullptr;
}

// Step 4 of open_project_tab: a container with room for one more view.
int tab_check_room(HWND view) {
  // With a capacity of 8, a count of 7 passes and a count of 8 is refused. An answer of 0 or less
  // is treated as an unusable container.
  const LRESULT capacity = win::SendMessageA(view, WM_MDI_GET_MAX_VIEW_COUNT, 0, 0);
  if (capacity <= 0) {
    mb::internal("project::open_project_tab", 2, -1);
    return ERROR_CONDITION;
  }
  const LRESULT count = win::SendMessageA(view, WM_MDI_GET_VIEW_COUNT, 0, 0);
  if (count >= capacity) {
    mb::internal("no available tab slot", 2, -1);
    return ERROR_CONDITION;
  }
  return 0;
}

int tab_insert(HWND strip, HWND window) {
  // Loaded on first use and kept for later tabs.
  if (tab_icon == nullptr)
    tab_icon = static_cast<HICON>(win::LoadImageA(project::instance(), "PV_ICON", win::IMAGE_ICON, 16, 16, 0));
  // The record is freed when this method returns, so it is valid for the strip just while the
  // message is being sent.
  auto record = std::make_unique<tab_entry_s>();
  std::memset(record.get(), 0, sizeof(tab_entry_s));
  std::snprintf(record->name, sizeof record->name, "%s", "Project");
  record->name_length = static_cast<int32_t>(std::strlen(record->name));
  record->window = window;
  record->icon = tab_icon;
  record->menu = tab_popup;
  const LRESULT answer = win::SendMessageA(strip, TM_TAB_INSERT, 0, reinterpret_cast<LPARAM>(record.get()));
  // A negative answer is the error; zero and positive answers both become 0.
  return answer < 0 ? static_cast<int>(answer) : 0;
}

}  // namespace

namespace project {

// A handle left in the record after its window was destroyed reads as null here, which lets
// open_project_tab() create a new tab.
HWND get_tab_handle() {
  HWND tab = app()->hwProjectTab;
  return tab_live(tab) ? tab : nullptr;
}

void* get_project_view_object() {
  HWND tab = get_tab_handle();
  if (tab == nullptr) return nullptr;
  // The window answers with an object pointer, which is checked before it is given out. It leaves
  // as a void pointer made from a vic pointer, so callers must cast it back to vic.
  auto* object = reinterpret_cast<vic*>(win::SendMessageA(tab, WM_GET_WINDOW_CLASS, 0, 0));
  return vic::is_valid_class(object) ? object : nullptr;
}

int get_project_view_class(char* out) {
  // The buffer needs at least 13 bytes: twelve characters and the string end.
  if (out != nullptr) std::strcpy(out, TAB_VIEW_CLASS);
  return 0;
}

int open_project_tab() {
  dll_control_s* record = app();
  // 1.
  if (get_tab_handle() != nullptr) return 0;
  // 2.
  if (tab_popup == nullptr) {
    // The menu is loaded once, so the filing mode at the first opening decides which one the tab
    // keeps.
    tab_popup = win::LoadMenuA(instance(), edgar_filing_mode() ? "EDGARProjectViewTabPopup" : "ProjectViewTabPopup");
    if (tab_popup == nullptr) {
      const int code = static_cast<int>(win::GetLastError());
      mb::internal("project::open_project_tab", 1, code);
      return ERROR_WINDOWS_API | code;
    }
  }
  // 3.
  if (!tab_live(record->hwMgmtView)) {
    if (const int result = tool_view::open_view(); result < 0) return result;
  }
  // Read after open_view(), which may have just created the window.
  HWND view = record->hwMgmtView;
  // 4.
  HWND strip = tab_strip();
  if (const int room = tab_check_room(view); room < 0) return room;
  // 5.
  mdi_add_view_s add{sizeof(mdi_add_view_s), TAB_VIEW_CLASS, win::WS_CHILD, 0, 0};
  // The request is a local structure, so the message must be sent and not posted.
  HWND window = reinterpret_cast<HWND>(win::SendMessageA(view, WM_MDI_ADD_VIEW, 0, reinterpret_cast<LPARAM>(&add)));
  if (!tab_live(window)) {
    mb::internal("project::open_project_tab", 3, static_cast<int>(win::GetLastError()));
    return ERROR_CONDITION;
  }
  // Has to be stored before step 7, because get_project_view_object() finds the window through the
  // record.
  record->hwProjectTab = window;
  // 6.
  if (strip != nullptr) {
    // Without a strip the view still opens, just with no tab entry.
    if (const int result = tab_insert(strip, window); result < 0) return result;
  }
  // 7.
  if (auto* object = static_cast<vic*>(get_project_view_object())) object->ribbon_setup(1);
  return 0;
}

int close_project_tab() {
  HWND tab = get_tab_handle();
  if (tab == nullptr) return 0;
  HWND strip = tab_strip();
  if (strip == nullptr) {
    mb::internal("project::close_project_tab", 1, -1);
    return ERROR_CONDITION;
  }
  // The entry is named by its window handle, not by its position in the strip.
  win::SendMessageA(strip, TM_TAB_CLOSE, TAB_CLOSE_BY_WINDOW, reinterpret_cast<LPARAM>(tab));
  return 0;
}

int switch_to_tab() {
  HWND tab = get_tab_handle();
  if (tab == nullptr) return 0;
  HWND strip = tab_strip();
  if (strip == nullptr) {
    mb::internal("project::close_project_tab", 1, -1);
    return ERROR_CONDITION;
  }
  // An answer of 1 ends the work here; otherwise the tab is looked up and selected.
  if (win::SendMessageA(strip, TM_RESTORE_FOCUS, 0, 0) == 1) return 0;
  const LRESULT found = win::SendMessageA(strip, TM_FIND_ENTRY, 0, reinterpret_cast<LPARAM>(tab));
  // The answer carries a flag bit and, in its low 20 bits, the entry number: 0x20000003 switches
  // to entry 3. A negative answer or one without the bit switches nothing.
  if (found >= 0 && (found & 0x20000000))
    win::SendMessageA(strip, TM_SWITCH_TO_TAB, static_cast<WPARAM>(found & 0xFFFFF), 0);
  return 0;
}

int activate_tab() {
  HWND tab = get_tab_handle();
  if (tab == nullptr) return 0;
  // The tab is brought forward before it gets the focus. The result is not checked, so the focus
  // is set even when the switch fails.
  switch_to_tab();
  win::SetFocus(tab);
  return 0;
}

int update_tab(int reset) {
  HWND tab = get_tab_handle();
  if (tab == nullptr) return 0;
  win::SendMessageA(tab, TAB_REFRESH, 0, 0);
  // The tab is refreshed in either case with reset 0; the MDI window is refreshed just when
  // `reset` is nonzero, and then with reset 1.
  if (reset && tab_live(app()->hwProjectMDI)) win::SendMessageA(app()->hwProjectMDI, TAB_REFRESH, 1, 0);
  return 0;
}

pv_ep_setup_s* entry_properties_setup() { return tab_entry_setup; }

int setup_pv_entry_properties(pv_ep_setup_s* setup) {
  if (get_project_view_object() == nullptr) {
    mb::internal("project::setup_pv_entry_properties", 1, -1);
    return ERROR_CONDITION;
  }
  // The pointer is stored without a copy, so the caller's structure must outlive its use by the
  // pages. Null removes the set-up.
  tab_entry_setup = setup;
  return 0;
}

int load_static_settings() {
  if (get_tab_handle() == nullptr || edgar_filing_mode()) return ERROR_SOFT;
  // Static because tab_entry_setup keeps pointing to it after the return. It is filled on the
  // first successful pass, so later changes to the defaults file are not picked up in the same
  // process.
  static pv_ep_setup_s setup{};
  static bool filled = false;
  if (!filled) {
    setup.instance = instance();
    setup.first_string_id = 2450;
    ini settings;
    open_defaults_for_reading(&settings);
    settings.set_section("Project Entry Options");
    // The list's last name needs two string ends after it.
    char value[sizeof setup.list_buffer - 1] = "";
    // A missing or empty value keeps the string table names that start at 2450.
    if (settings.read("Edit Status", value, sizeof value) >= 0 && value[0] != 0) {
      std::memset(setup.list_buffer, 0, sizeof setup.list_buffer);
      std::memcpy(setup.list_buffer, value, std::strlen(value));
      // Turns "Draft|Final" into two names, each with its own string end; the cleared buffer
      // supplies the empty name that closes the list. The loop moves on before testing again, so
      // the ends it writes do not stop it.
      for (char* c = setup.list_buffer; *c; ++c)
        if (*c == '|') *c = 0;
      setup.replacement_list = setup.list_buffer;
      setup.first_string_id = 0;
    }
    filled = true;
  }
  if (get_project_view_object() == nullptr) {
    mb::internal("project::setup_pv_entry_properties", 1, -1);
    return 0;
  }
  // Replaces a set-up installed earlier through setup_pv_entry_properties(), since both store into
  // the same pointer.
  tab_entry_setup = &setup;
  return 0;
}

}  // namespace project
