// Going to a message's target: the owner window or the target text (a file,
// or a document embedded in another window and known by its alias) gives the
// target view, and the message's file type says how the position is shown.
#include "FrameWork/InfoView/pane/iv_targets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/InfoView/pane/info_view_detail.h"
#include "FrameWork/InfoView/pane/iv_log_proc.h"
#include "FrameWork/Print/print/print.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Turns a log message's index entry into a view and a position in it. go_to_target finds the edit
// manager's entry by owner window, alias or file name, opening the file through the application's
// callback only when its open argument is set. Text and HTML targets then get a line selection or
// a caret; other types get a numbered view with a text search or a caret. The popup menu function
// stands apart and shares only the view object and the application record.
constexpr int FILE_TYPE_TEXT = 6145;
using info_view_detail::FILE_TYPE_HTML;

// "file::window:line:column::alias": a document embedded in another window.
struct alias_target {
  std::string file;
  HWND window = nullptr;
  int line = 0, column = 0;
  std::string alias;
};

bool parse_alias(const char* text, alias_target* out) {
  const char* first = std::strstr(text, "::");
  if (!first || first == text) return false;
  const char* p = first + 2;
  char* end = nullptr;
  const unsigned long long window = std::strtoull(p, &end, 16);
  if (end == p || *end != ':') return false;
  p = end + 1;
  const long line = std::strtol(p, &end, 10);
  if (end == p || *end != ':') return false;
  p = end + 1;
  const long column = std::strtol(p, &end, 10);
  if (end == p || std::strncmp(end, "::", 2) != 0 || !end[2]) return false;
  out->file.assign(text, static_cast<size_t>(first - text));
  out->window = reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
  out->line = static_cast<int>(line);
  out->column = static_cast<int>(column);
  out->alias = end + 2;
  return true;
}

// Opens a file through the application's open-file callback and looks it up
// again: the entry, or a negative code.
int open_and_find(edit_manager* manager, const std::string& file, uint32_t flags) {
  // The callback's result only tells success or failure; the entry number has to come from a
  // second lookup. A file that opened but is not listed by the manager counts as ERROR_SOFT.
  dll_control_s* app = info_view::app();
  if (!app->open_file) return ERROR_SOFT;
  print_open_file_s request{file.c_str(), 0, flags};
  if (int rc = app->open_file(&request); rc < 0) return rc;
  const int entry = manager->find_entry(file.c_str());
  return entry < 0 ? ERROR_SOFT : entry;
}

void set_caret(HWND view, int column, int line) {
  SendMessageA(view, WM_EDIT_SET_CARET_POS, 1, static_cast<LPARAM>((static_cast<uint64_t>(static_cast<uint32_t>(line)) << 32) |
                                                                     static_cast<uint32_t>(column)));
}

}  // namespace

// The caret request carries the column in wParam's place when the view
// expects it so: the column and line travel as (wParam 1, lParam line << 32 |
// column) here, the form the text views read.
int go_to_target(iv_log_proc* v, int line, bool open) {
  dll_control_s* app = info_view::app();
  xStringPool* index = v->index_pool();
  auto* manager = static_cast<edit_manager*>(app->edit_manager);
  if (!index || !manager || !app->frame) return ERROR_SOFT;
  iv_index_entry_s e{};
  if (info_view_log::get_index_entry(index, line, &e) < 0) return ERROR_SOFT;
  // GetKeyState is negative while a key is down, so the flag needs F2 and Shift held together. It
  // reaches only the open-file callback and has no effect on documents already open.
  const uint32_t flags = (GetKeyState(0x71 /* F2 */) < 0 && GetKeyState(VK_SHIFT) < 0) ? 0x10000 : 0;
  int entry = -1;
  HWND target_view = nullptr;
  // Set by the lookup through the owner window and used again further down as the view number.
  int slot = 0;
  // 3. The owner window, when the edit manager knows it.
  if (e.owner_window && (entry = manager->find_entry(e.owner_window, &slot)) >= 0) {
    target_view = e.owner_window;
  } else {
    // 4. The target text.
    const char* text = e.target ? e.target : "";
    alias_target alias;
    if (!*text) return ERROR_SOFT;
    if (parse_alias(text, &alias)) {
      // The alias is tried first: when the embedded document is already listed, its containing
      // file is neither looked up nor opened.
      entry = manager->find_entry_by_alias(alias.alias.c_str());
      if (entry < 0) {
        entry = manager->find_entry(alias.file.c_str());
        if (entry < 0) {
          if (!open) return 0;
          entry = open_and_find(manager, alias.file, flags);
          if (entry < 0) return entry;
        }
        // Without open, the entry of the containing file is kept and its own view becomes the
        // target.
        if (open) {
          const LRESULT answer = SendMessageA(alias.window, WM_EDIT_SHOW_EMBEDDED, static_cast<WPARAM>(alias.column),
                                              static_cast<LPARAM>(alias.line));
          // Success is a top byte of 0x20, as in 0x20000000; other answers go back to the caller
          // unchanged.
          if ((static_cast<uint32_t>(answer) >> 24) != 0x20) return static_cast<int>(answer);
          // The entry so far is the containing file's, so the alias is looked up again to move on
          // to the embedded document.
          entry = manager->find_entry_by_alias(alias.alias.c_str());
          if (entry < 0) return entry;
        }
      }
    } else {
      entry = manager->find_entry(text);
      if (entry < 0) {
        if (!open) return 0;
        entry = open_and_find(manager, text, flags);
        if (entry < 0) return entry;
      }
    }
    target_view = manager->get_view_handle(entry, 0);
  }
  if (!target_view) return ERROR_SOFT;
  // 5. An end line of -1 is the start position.
  const int start_line = e.start_line, start_column = e.start_column;
  const int end_line = e.end_line == -1 ? e.start_line : e.end_line;
  // 6. By file type.
  if (e.file_type == FILE_TYPE_TEXT || e.file_type == FILE_TYPE_HTML) {
    if (e.file_type == FILE_TYPE_HTML) {
      HWND container = manager->get_container_handle(entry);
      HWND first = manager->get_view_handle(entry, 0), second = manager->get_view_handle(entry, 1);
      if (e.type & IV_TYPE_HTML_CONTAINER) {
        target_view = container ? container : target_view;
      } else {
        auto type_of = [](HWND w) { return w ? static_cast<uint32_t>(SendMessageA(w, WM_GET_WINDOW_TYPE, 0, 0)) : 0u; };
        const uint32_t t1 = type_of(first), t2 = type_of(second);
        // The second view wins only when its type ends in 0x090 and the first one's does not;
        // otherwise the first is taken if it exists.
        if (second && (t2 & 0xFFF) == 0x090 && (t1 & 0xFFF) != 0x090) target_view = second;
        else if (first) target_view = first;
        if (second && t1 != t2 && container) SendMessageA(container, WM_MDI_SET_PARTITION, 1, 0);
      }
    }
    if (!open) {
      // A range such as 12 to 15 selects nothing here and still returns 0. The focus stays where
      // it was.
      if (start_line == end_line) SendMessageA(target_view, WM_EDIT_SELECT_LINE, 0, start_line);
      return 0;
    }
    SendMessageA(target_view, WM_EDIT_SELECT, 0, 0);
    set_caret(target_view, start_column, start_line);
    if (e.file_type == FILE_TYPE_HTML) manager->show_view(entry, -1, 1);
    SetFocus(target_view);
    return 0;
  }
  // The slot is valid only when the owner window itself was found; a target reached by its text
  // uses the entry's view index.
  const int view_number = e.owner_window && target_view == e.owner_window ? slot : e.view_index;
  HWND shown = manager->get_view_handle(entry, view_number);
  // A view number without a window keeps the view found earlier.
  if (shown) target_view = shown;
  manager->show_view(entry, view_number, 0);
  SendMessageA(target_view, WM_EDIT_SELECT, 0, 0);
  if (open) {
    // A search text takes the place of the stored position, so the caret is set only without one.
    // wParam is 1 here and 0 in the branch that does not open.
    if (e.find_flag) SendMessageA(target_view, WM_EDIT_FIND_TEXT, 1, reinterpret_cast<LPARAM>(e.find_text));
    else set_caret(target_view, start_column, start_line);
    manager->show_view(entry, view_number, 1);
  } else if (e.find_flag) {
    SendMessageA(target_view, WM_EDIT_FIND_TEXT, 0, reinterpret_cast<LPARAM>(e.find_text));
  } else if (start_column >= 0 || start_line >= 0) {
    // One coordinate of 0 or more is enough to get here; with both at -1 the position is left
    // alone.
    set_caret(target_view, start_column, start_line);
    SendMessageA(target_view, WM_EDIT_SHOW_POSITION, static_cast<WPARAM>(start_column), start_line);
  }
  return 0;
}

int display_popup_menu(iv_log_proc* v, const POINT* screen) {
  auto* menus = static_cast<menu_support*>(info_view::app()->menu);
  if (!menus) {
    mb::internal("iv_log_proc::display_popup_menu", 1, -1);
    return ERROR_CONDITION;
  }
  // Loaded on first use and kept in the view, so later calls reuse the same menu handle.
  if (!v->popup_menu) v->popup_menu = LoadMenuA(info_view::instance(), "InfoViewLogMenu");
  if (!v->popup_menu) {
    mb::internal("iv_log_proc::display_popup_menu", 2, -1);
    return ERROR_CONDITION;
  }
  HMENU sub = GetSubMenu(v->popup_menu, 0);
  if (!sub) {
    // Read before the message is put up, since later calls could replace the thread's last error.
    int code = static_cast<int>(GetLastError());
    mb::internal("iv_log_proc::display_popup_menu", 3, code);
    return ERROR_WINDOWS_API | code;
  }
  return menus->track_popup(sub, screen, v->view, 0);
}
