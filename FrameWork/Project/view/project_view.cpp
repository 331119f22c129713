// The project view window: its class, creation and destruction, the
// messages it answers, the grid's notifications, the keys, the focus and the
// frame's position display.
#include "FrameWork/Project/view/project_view.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/controls/status_array.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Project/database/pdb_text.h"
#include "FrameWork/Support/strings/xstring_number_format.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Or-ed into results that are not negative, so that a found index of 0 answers 0x20000000 and
// can't be mistaken for the plain 0 of a message nobody handled. Negative error codes go back
// without it.
constexpr LRESULT VIEW_HANDLED = 0x20000000;
constexpr int VIEW_ADD_FUNCTION = 13201;
constexpr int VIEW_REMOVE_FUNCTION = 13215;
// The family's private messages the view answers.
enum : UINT {
  VIEW_UNSUPPORTED = 2310,
  VIEW_GET_OBJECT = 2320,
  VIEW_GET_TYPE = 2328,
  VIEW_DOCUMENT_SAVED = 2350,
  VIEW_PRE_CLOSE = 2404,
  VIEW_QUERY_CLOSE = 2406,
  VIEW_GET_EDX = 2442,
  VIEW_SET_EDX = 2450,
  VIEW_REFRESH = 2472,
  VIEW_FIND_ENTRY = 2512,
  VIEW_NAMED_ITEM = 2514,
  VIEW_SELECT_LIST = 2516,
  VIEW_ACTIVATE = 2524,
  VIEW_SHOW_FOCUS = 2646,
  VIEW_SHOW = 2648,
  VIEW_NOTIFY_USER = 2582,
  VIEW_NEXT_FILE = 2738,
  VIEW_INSPECTOR_CLICK = 3585,
};
constexpr UINT FRAME_POSITION = 2364;
constexpr UINT FRAME_RIBBON_STATE = 2338;
constexpr UINT FRAME_KEY_STATE = 2368;
constexpr int VIEW_NEXT_FUNCTION = 11308, VIEW_PREVIOUS_FUNCTION = 11311;
constexpr int VIEW_TREE_ICON_FIRST = 13, VIEW_TREE_ICON_LAST = 20;

// Lets register_class and unregister_class be called repeatedly; it is set only after a successful
// registration, so a failed one can be tried again.
bool view_class_registered = false;

// The grid's record of its last click; a record of another size is an
// internal error with the given step.
int view_click_record(HWND view, dc_click_pos_s* click, int step = 1) {
  const int fetched = dc_ctrl::get_click_position_data(view, project_view::GRID_ID, click);
  if (fetched < 0) return fetched;
  // The size field shows that the grid filled in the same layout this code was built with; no
  // other field may be read before this test. The step tells the callers apart in the error
  // report.
  if (click->size != sizeof(dc_click_pos_s)) {
    mb::internal("project_view::wm_command", step, -1);
    return ERROR_CONDITION;
  }
  return 0;
}

// Stored handles such as the owner's or the frame's can outlive their windows, so they are tested
// here before a message is sent.
bool view_live(HWND window) { return window != nullptr && win::IsWindow(window); }

// The list ends at its first 0 or at the end of the array. With 13201, 0, 13215 in it only 13201
// counts as disabled.
bool view_function_disabled(const pdb_class* project, int id) {
  for (int listed : project->disabled_functions) {
    if (listed == 0) break;
    if (listed == id) return true;
  }
  return false;
}

}  // namespace

project_view::project_view() {}
project_view::~project_view() = default;

int project_view::register_class() {
  if (view_class_registered) return 0;
  win::WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  // CS_GLOBALCLASS lets other modules of the process create windows of this class too, not just
  // the one that registered it.
  wc.style = win::CS_GLOBALCLASS;
  wc.lpfnWndProc = project_view_window;
  wc.hInstance = project::instance();
  wc.lpszClassName = CLASS_NAME;
  if (win::RegisterClassExA(&wc) == 0) {
    const int code = static_cast<int>(win::GetLastError());
    mb::internal("project_view::register_class", 1, code);
    return ERROR_WINDOWS_API;
  }
  view_class_registered = true;
  return 0;
}

// Views have to be destroyed first, since Windows refuses to unregister a class that still has
// windows.
int project_view::unregister_class() {
  if (view_class_registered) win::UnregisterClassA(CLASS_NAME, project::instance());
  view_class_registered = false;
  return 0;
}

// The caller's buffer must hold at least 13 bytes, the 12 characters of the name and its end. A
// null buffer is accepted and still answers 0.
int project_view::get_edit_class(char* out) {
  if (out != nullptr) std::strcpy(out, CLASS_NAME);
  return 0;
}

project_view* project_view::from_window(HWND window) {
  if (!view_live(window)) return nullptr;
  auto* object = static_cast<project_view*>(wfc::get_window_user_pointer(window));
  return vic::is_valid_class(object) ? object : nullptr;
}

// Mode 0 only recomputes the set numbers, any other mode also presents the ribbon on the frame,
// and mode 1 first loads the defaults and, unless bit 46 of the flags is set, sends the group
// message.
int project_view::ribbon_setup(int mode) {
  ribbon_set = project::edgar_filing_mode() ? 20 : 14;
  ribbon_mode = ribbon_set;
  dll_control_s* record = project::app();
  HWND frame = record->hwFrame;
  if (mode == 1) {
    ribbon_setup_defaults();
    if (!(record->flags & (uint64_t{1} << 46)) && frame != nullptr) win::SendMessageA(frame, WM_RIBBON_GROUP, 1, 14);
  }
  if (mode != 0 && frame != nullptr) win::SendMessageA(frame, WM_PRESENT_RIBBON, 0, ribbon_set);
  return 0;
}

// Each failure reports its own step number and answers an error; the window procedure then
// detaches and deletes the object, so nothing is freed here.
int project_view::wm_create(HWND window, HWND parent) {
  owner = parent;
  view = window;
  project = project::database();
  ribbon_set = project::edgar_filing_mode() ? 20 : 14;
  dll_control_s* record = project::app();
  record->hwProjectMDI = window;
  // Attached before the children are created: whatever they send to their parent while being
  // created already finds this object through from_window.
  wfc::set_window_user_pointer(window, this);
  // The 1 by 1 size is a placeholder until WM_SIZE reaches resize_child_windows. The id matters
  // more: wm_command filters notifications by it and the dc_ctrl calls address the grid with it.
  grid = win::CreateWindowExA(0, "data_control", "Sheet", win::WS_CHILD | win::WS_VISIBLE | 1, 0, 0, 1, 1, window,
                              reinterpret_cast<win::HMENU>(static_cast<intptr_t>(GRID_ID)), project::instance(), nullptr);
  if (grid == nullptr) {
    mb::internal("project_view::wm_create", 2, static_cast<int>(win::GetLastError()));
    return ERROR_CONDITION;
  }
  // 3. The grid's sheet, checked.
  data_sheet_pointer = reinterpret_cast<data_sheet*>(win::SendMessageA(grid, 2312, 0, 0));
  if (data_sheet::is_valid_class(data_sheet_pointer) == 0) {
    mb::internal("project_view::wm_create", 3, -1);
    return ERROR_CONDITION;
  }
  status = win::CreateWindowExA(0, "status_window", "status", win::WS_CHILD | win::WS_VISIBLE, 0, 0, 1, 1, window,
                                reinterpret_cast<win::HMENU>(static_cast<intptr_t>(GRID_ID)), project::instance(),
                                nullptr);
  if (status == nullptr) {
    mb::internal("project_view::wm_create", 4, static_cast<int>(win::GetLastError()));
    return ERROR_CONDITION;
  }
  // 5. The grid's own selection list.
  dc_pointer_request_s request{sizeof(dc_pointer_request_s), nullptr};
  const LRESULT answered = win::SendMessageA(grid, 3244, 0, reinterpret_cast<LPARAM>(&request));
  // Only the top byte is compared, so 0x20000005 passes, while the 0 of a window that doesn't know
  // the message fails and the pointer is not used.
  if ((static_cast<uint32_t>(answered) & 0xFF000000u) != 0x20000000u) {
    mb::internal("project_view::wm_create", 5, -1);
    return ERROR_CONDITION;
  }
  grid_selection = request.pointer;
  // The grid's settings: the icon list, row height, grid lines, multiple row selection.
  win::SendMessageA(grid, 3342, ICON_SLOTS, reinterpret_cast<LPARAM>(icon_list()));
  win::SendMessageA(grid, 3361, 0, 17);
  win::SendMessageA(grid, 3336, 0, (project->view_flags & 0x001) ? DCC_GRID_BOTH : DCC_GRID_NONE);
  win::SendMessageA(grid, 3372, 0, 0x7000);
  // Sent last, so a view that failed in one of the steps above is never announced to the owner as
  // its active view.
  if (view_live(owner)) win::SendMessageA(owner, WM_MDI_SET_ACTIVE_VIEW, reinterpret_cast<WPARAM>(window), 0);
  return 0;
}

// The inspector takes a fixed strip at the bottom and the grid the rest. In a client area 500 high
// the grid gets 320 and the inspector starts at 320; when it is hidden its height is 0 and the
// grid fills everything.
int project_view::resize_child_windows() {
  const bool inspector_shown = status != nullptr && project != nullptr && (project->view_flags & 0x004);
  const int inspector_height = inspector_shown ? INSPECTOR_HEIGHT : 0;
  if (grid) win::MoveWindow(grid, 0, 0, client_width, client_height - inspector_height, 0);
  if (status) win::MoveWindow(status, 0, client_height - inspector_height, client_width, inspector_height, 0);
  return 0;
}

// Counts from 0, and stays 0 when the grid reports no position.
int project_view::caret_row() const {
  int row = 0, column = 0;
  dc_ctrl::get_caret_position(view, GRID_ID, &row, &column);
  return row;
}

// Includes the grid's last row, which is not treated as an entry; callers leave it out by testing
// row + 1 against this count.
int project_view::row_count() const { return dc_ctrl::get_row_count(view, GRID_ID); }

// Imitates a child control's notification: the code in the high word, this window's id in the low
// word. The codes used, 0x100 and 0x200, are those an edit control sends on gaining and losing the
// focus.
void project_view::focus_notice(int code) {
  if (!view_live(owner)) return;
  const int id = static_cast<int>(win::GetDlgCtrlID(view));
  win::SendMessageA(owner, win::WM_COMMAND, static_cast<WPARAM>((code << 16) | (id & 0xFFFF)),
                    reinterpret_cast<LPARAM>(view));
}

// Without a live frame this returns before the refresh, so code that depends on a current
// grid_state must call refresh_data_control_set itself, as the open notification in wm_command
// does.
int project_view::update_frame_status(int refresh) {
  HWND frame = project::app()->hwFrame;
  if (!view_live(frame)) return 0;
  if (refresh)
    if (const int fetched = refresh_data_control_set(); fetched < 0) return fetched;
  // The position is sent only while the view has the focus, so callers set HAS_FOCUS before coming
  // here. Caret row 0 is shown as "Entry 1".
  if (display_flags & HAS_FOCUS) {
    char number[64] = "";
    xString::number_with_comma(static_cast<int64_t>(caret_row()) + 1, number);
    char text[96];
    std::snprintf(text, sizeof text, "Entry %s", number);
    win::SendMessageA(frame, FRAME_POSITION, 2, reinterpret_cast<LPARAM>(text));
  }
  win::SendMessageA(frame, FRAME_RIBBON_STATE, 0, 0);
  win::SendMessageA(frame, FRAME_KEY_STATE, 0, reinterpret_cast<LPARAM>(""));
  return 0;
}

// Takes virtual key codes, not characters: 32 is Space, 45 Insert, 46 Delete and 13 Enter.
int project_view::wm_key_char(int code) {
  switch (code) {
    case 32: {
      // Space clears an existing selection and marks the caret row only when there was none. With
      // 5 rows, rows 0 to 3 can be marked and row 4, the last, can't.
      if (update_select_array() > 0) return select_reset();
      const int row = caret_row();
      if (row + 1 < row_count()) {
        dc_ctrl::set_row_multiselect_state(view, GRID_ID, row, 1);
        update_frame_status(1);
      }
      return 0;
    }
    case 45:
      if (view_function_disabled(project, VIEW_ADD_FUNCTION)) return 0;
      return project_entry_add(nullptr);
    case 46:
      if (view_function_disabled(project, VIEW_REMOVE_FUNCTION)) return 0;
      // The high bit of GetKeyState means the key is down, so Ctrl+Delete deletes and Delete alone
      // removes. The one disabled id above blocks both.
      return (win::GetKeyState(win::VK_CONTROL) & 0x8000) ? project_entry_delete(-1) : project_entry_remove(-1);
    case 13: return project_entry_edit(-1);
    default: return 0;
  }
}

// Alt+Up moves the selected entries up and Alt+Down moves them down; message() lets only these two
// codes through.
int project_view::wm_sys_key_char(int code) {
  if (code == 0x26) return move_entries(1);
  if (code == 0x28) return move_entries(0);
  return ERROR_SOFT;
}

// The low word of wparam is the control's id and the high word its notification code. The result
// matters only to direct callers, as message() drops it and answers 0.
int project_view::wm_command(WPARAM wparam, LPARAM) {
  if ((wparam & 0xFFFF) != static_cast<WPARAM>(GRID_ID)) return 0;
  switch ((wparam >> 16) & 0xFFFF) {
    case 1:
      select_adjust_end_point();
      return update_frame_status(1);
    case 2: {
      dc_click_pos_s click{};
      if (const int fetched = view_click_record(view, &click); fetched < 0) return fetched;
      // The row count must be fetched before the comparison below, which would otherwise use the
      // last fetched state. With 4 rows, a click on rows 0 to 2 opens and one on row 3 does
      // nothing.
      if (const int fetched = refresh_data_control_set(); fetched < 0) return fetched;
      if (click.r_x + 1 < grid_state.rows) return open_entries();
      return 0;
    }
    case 3: return update_frame_status(1);
    case 6:
    case 12: {
      dc_click_pos_s click{};
      if (const int fetched = view_click_record(view, &click); fetched < 0) return fetched;
      update_frame_status(1);
      return display_popup_menu(&click);
    }
    case 7: {
      dc_click_pos_s click{};
      if (const int fetched = view_click_record(view, &click, 2); fetched < 0) return fetched;
      int result = 0;
      // Only a click on one of the tree icons, 13 to 20 inclusive, changes the expansion. The
      // status update follows it, so that it reads the grid after the change, and the result is
      // kept for the return.
      if (click.i_tx >= VIEW_TREE_ICON_FIRST && click.i_tx <= VIEW_TREE_ICON_LAST) result = dependency_change(&click);
      update_frame_status(1);
      return result;
    }
    case 4:
      focus_notice(0x100);
      display_flags |= HAS_FOCUS;
      return update_frame_status(1);
    case 5:
      focus_notice(0x200);
      display_flags &= ~HAS_FOCUS;
      if (view_live(project::app()->hwFrame)) win::SendMessageA(project::app()->hwFrame, FRAME_POSITION, 3, 0);
      return 0;
    case 24: {
      const int columns = dc_ctrl::get_column_count(view, GRID_ID);
      // Widths are stored in the project rather than in the view, and columns past the first 20
      // are not recorded.
      for (int i = 0; i < columns && i < 20; ++i) project->column_widths[i] = dc_ctrl::measure_column(view, GRID_ID, i);
      return 0;
    }
    default: return 0;
  }
}

LRESULT project_view::message(UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case win::WM_DESTROY: {
      // A hook that answers nonzero keeps the project's data; without a hook, or on 0, the project
      // is reset. The object itself lives on until WM_NCDESTROY.
      const project::file_close_hook keep = project::hooks().file_close;
      if (keep == nullptr || keep(16, 0) == 0) project->initialize();
      return 0;
    }
    case win::WM_SIZE:
      // The low word is the width and the high word the height: 0x01F40320 gives 800 by 500.
      client_width = static_cast<int>(l & 0xFFFF);
      client_height = static_cast<int>((l >> 16) & 0xFFFF);
      resize_child_windows();
      return win::DefWindowProcA(view, m, w, l);
    case win::WM_SETFOCUS:
      // SetFocus sends this window WM_KILLFOCUS before it returns, and that handler clears
      // HAS_FOCUS. The flag must therefore be set after this call, or it would be lost while the
      // grid has the focus.
      if (grid) win::SetFocus(grid);
      focus_notice(0x100);
      display_flags |= HAS_FOCUS;
      update_frame_status(1);
      return win::DefWindowProcA(view, m, w, l);
    case win::WM_KILLFOCUS:
      focus_notice(0x200);
      display_flags &= ~HAS_FOCUS;
      if (view_live(project::app()->hwFrame)) win::SendMessageA(project::app()->hwFrame, FRAME_POSITION, 3, 0);
      return win::DefWindowProcA(view, m, w, l);
    case win::WM_GETTEXT: {
      // The title is worked out from the project's path on each request, so it follows a change of
      // name by itself. "C:\work\site.x" gives "site.x".
      const char* name = project->current_name != nullptr ? project->current_name : "";
      const char* part = name;
      for (const char* c = name; *c; ++c)
        if (*c == '/' || *c == '\\') part = c + 1;
      const char* text = name[0] ? part : "Untitled Project";
      if (l == 0 || w == 0) return 0;
      // A short buffer gets a cut, terminated text, and the answer is the length actually copied.
      std::snprintf(reinterpret_cast<char*>(l), static_cast<size_t>(w), "%s", text);
      return static_cast<LRESULT>(std::strlen(reinterpret_cast<char*>(l)));
    }
    case win::WM_CLOSE:
      if (view_live(owner))
        win::SendMessageA(owner, WM_MDI_DELETE_VIEW, 0x80000000u, reinterpret_cast<LPARAM>(view));
      return win::DefWindowProcA(view, m, w, l);
    case win::WM_KEYDOWN:
      wm_key_char(static_cast<int>(w));
      return win::DefWindowProcA(view, m, w, l);
    case win::WM_CHAR:
      // The grid passes both the key and its character on: acting on both
      // would toggle Space twice and open twice on Enter, and the characters
      // '-' and '.' share their codes with Insert and Delete.
      return win::DefWindowProcA(view, m, w, l);
    case win::WM_SYSKEYDOWN:
      // Bit 24 marks an extended key. The arrows of the numeric pad lack it and go to the default
      // handling, which keeps Alt with pad digits usable for entering characters.
      if (!(l & (1 << 24))) return win::DefWindowProcA(view, m, w, l);
      if (w == 0x26 || w == 0x28) wm_sys_key_char(static_cast<int>(w));
      return 0;
    case win::WM_COMMAND: wm_command(w, l); return 0;
    case win::WM_HSCROLL:
    case win::WM_VSCROLL: return grid ? win::SendMessageA(grid, m, w, l) : 0;
    case VIEW_UNSUPPORTED: return ERROR_FUNCTION_NOT_SUPPORTED;
    // The answer is the address of the vic base, so a receiver must cast it back from vic.
    case VIEW_GET_OBJECT: return reinterpret_cast<LRESULT>(static_cast<vic*>(this));
    case VIEW_GET_TYPE: return static_cast<LRESULT>(WINDOW_TYPE);
    case VIEW_DOCUMENT_SAVED: {
      const char* saved = reinterpret_cast<const char*>(l);
      const char* own = project->current_name != nullptr ? project->current_name : "";
      // The project's own file is skipped, and so is a null or empty path: a null passed on to
      // view_refresh would refresh every entry.
      if (saved != nullptr && saved[0] != 0 && !pdb_text::equal_nc(saved, own, true)) view_refresh(0, saved);
      return 0;
    }
    case VIEW_PRE_CLOSE: return 0;
    case VIEW_QUERY_CLOSE: {
      // The first rule that applies decides: a nonzero hook answer, filing mode, a nonzero w,
      // which sets state bit 0x100, then that bit from an earlier query. Otherwise the change
      // count is the answer, so 3 changes answer 3, but 0 once a query with nonzero w has been
      // made.
      if (const project::file_close_hook hook = project::hooks().file_close) {
        if (const int answer = hook(static_cast<int>(VIEW_QUERY_CLOSE), static_cast<int>(w))) return answer;
      }
      if (project::edgar_filing_mode()) return 0;
      if (w != 0) {
        project->state |= 0x100;
        return 0;
      }
      if (project->state & 0x100) return 0;
      return project::change_count(project);
    }
    case VIEW_GET_EDX: {
      const int described = emx_get_edx(reinterpret_cast<edit_data_exchange*>(l));
      return described < 0 ? described : (described | VIEW_HANDLED);
    }
    case VIEW_SET_EDX: return VIEW_HANDLED;
    case VIEW_REFRESH:
      // A nonzero w starts afresh, dropping selection, content and caret before the rows are
      // rebuilt; with 0 they are rebuilt without that reset.
      if (w != 0) {
        select_reset();
        dc_ctrl::reset_content(view, GRID_ID, 0);
        set_caret_position(0);
      }
      update_display_map();
      update_frame_status(0);
      return 1;
    case VIEW_FIND_ENTRY: {
      const char* name = reinterpret_cast<const char*>(l);
      if (name == nullptr) return ERROR_EOD;
      int found = project->find_entry(name);
      if (found < 0) found = project->find_entry_absolute(name);
      return found < 0 ? ERROR_EOD : (found | VIEW_HANDLED);
    }
    case VIEW_NAMED_ITEM:
      return get_named_item(reinterpret_cast<const char*>(w), reinterpret_cast<char*>(l));
    case VIEW_SELECT_LIST: return get_project_select_list(reinterpret_cast<char*>(l), static_cast<int>(w));
    case VIEW_ACTIVATE:
      project::activate_tab();
      return VIEW_HANDLED;
    case VIEW_SHOW_FOCUS:
      // The owner has to agree first with a nonzero answer. The focus given to this window is then
      // handed on to the grid by WM_SETFOCUS.
      if (view_live(owner) && win::SendMessageA(owner, m, w, l) != 0) {
        win::SetFocus(view);
        return reinterpret_cast<LRESULT>(view);
      }
      return 0;
    case VIEW_SHOW:
      return view_live(owner) && win::SendMessageA(owner, m, w, l) != 0 ? reinterpret_cast<LRESULT>(view) : 0;
    case VIEW_NOTIFY_USER: return notify_user(static_cast<int>(w), reinterpret_cast<const char*>(l));
    case VIEW_NEXT_FILE: {
      const int id = static_cast<int>(l);
      if (id != VIEW_NEXT_FUNCTION && id != VIEW_PREVIOUS_FUNCTION) return ERROR_FUNCTION_NOT_SUPPORTED;
      const int stepped = open_next(id);
      return stepped < 0 ? stepped : (stepped | VIEW_HANDLED);
    }
    case VIEW_INSPECTOR_CLICK:
      control_window_action(w, l);
      return VIEW_HANDLED;
    default: return win::DefWindowProcA(view, m, w, l);
  }
}

// Ties the object's life to the window's: created in WM_CREATE, deleted in WM_NCDESTROY. Messages
// outside that span find no object and get the default handling.
LRESULT project_view_window(HWND window, UINT m, WPARAM w, LPARAM l) {
  if (m == win::WM_CREATE) {
    if (project_view::from_window(window) != nullptr) {
      mb::internal("ProjectViewProc", 1, -1);
      return -1;
    }
    auto* object = new (std::nothrow) project_view();
    if (object == nullptr) {
      mb::internal("ProjectViewProc", 2, -1);
      return -1;
    }
    const auto* create = reinterpret_cast<const win::CREATESTRUCTA*>(l);
    if (object->wm_create(window, create != nullptr ? create->hwndParent : win::GetParent(window)) < 0) {
      // Answering -1 makes Windows destroy the window, which brings further messages. With the
      // pointer cleared first they find no object instead of a deleted one.
      wfc::set_window_user_pointer(window, nullptr);
      delete object;
      return -1;
    }
    object->update_display_map();
    return 0;
  }
  project_view* object = project_view::from_window(window);
  if (object == nullptr) return win::DefWindowProcA(window, m, w, l);
  // Handled here and not in message(), so that no method of the object is still running when it is
  // deleted. WM_NCDESTROY is the last message a window gets.
  if (m == win::WM_NCDESTROY) {
    wfc::set_window_user_pointer(window, nullptr);
    delete object;
    dll_control_s* record = project::app();
    // The handles are compared first, so that closing this view leaves the record of another
    // project window alone.
    if (record->hwProjectTab == window) record->hwProjectTab = nullptr;
    if (record->hwProjectMDI == window) record->hwProjectMDI = nullptr;
    record->fnProject[0] = 0;
    return 0;
  }
  return object->message(m, w, l);
}
