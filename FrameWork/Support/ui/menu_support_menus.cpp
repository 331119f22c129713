// The menu side of menu_support: items appended and inserted with the
// family's owner drawing, menus built from texts or function-id lists,
// named substitutes for resource menus, popups with their return codes,
// the popup of extension functions and the buttons of a tool control.
#include <cstring>
#include <string>
#include <vector>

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

constexpr UINT TPM_VERPOSANIMATION_FLAG = 0x1000;
constexpr int MAX_OPEN_SUBMENUS = 4;
constexpr UINT TOOL_ADD_BUTTON = 3072;
constexpr char ITEM_PLACEHOLDER[] = "[..]";

int windows_error(const char* name, int step) {
  DWORD error = GetLastError();
  mb::internal(name, step, static_cast<int>(error));
  return ERROR_WINDOWS_API | static_cast<int>(error);
}

bool owner_drawn(int no_owner_draw) { return !no_owner_draw && menu_support::is_owner_draw_enabled(); }

// Makes an item (by command or position) owner-drawn, keeping its text.
void make_owner_drawn(HMENU menu, UINT item, BOOL by_position) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE;
  if (!GetMenuItemInfoA(menu, item, by_position, &info)) return;
  info.fType |= MFT_OWNERDRAW;
  SetMenuItemInfoA(menu, item, by_position, &info);
}

// A separator drawn by menu_support: it stays a separator for the loop and
// carries the separator's item data for the drawing.
BOOL insert_owner_drawn_separator(HMENU menu, UINT position, BOOL by_position, int id) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA;
  info.fType = MFT_OWNERDRAW | MFT_SEPARATOR;
  info.wID = static_cast<UINT>(id);
  info.dwItemData = MI_SEPARATOR;
  return InsertMenuItemA(menu, by_position ? position : static_cast<UINT>(-1), TRUE, &info);
}

bool same_ignoring_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
    char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

bool begins_ignoring_case(const char* text, const char* start) {
  for (; *start; ++text, ++start) {
    char x = (*text >= 'A' && *text <= 'Z') ? static_cast<char>(*text + 32) : *text;
    char y = (*start >= 'A' && *start <= 'Z') ? static_cast<char>(*start + 32) : *start;
    if (!*text || x != y) return false;
  }
  return true;
}

menu_support* application_menu() {
  auto* object = static_cast<menu_support*>(support::app()->menu);
  return object && menu_support::is_valid_class(object) ? object : nullptr;
}

// The popup-open mark of the application's menu flag word.
class popup_mark {
 public:
  popup_mark() {
    uint32_t& flags = support::app()->menu_flags;
    if (flags & MENU_MARK_POPUP) flags |= MENU_POPUP_OPEN;
  }
  ~popup_mark() { support::app()->menu_flags &= ~MENU_POPUP_OPEN; }
};

POINT point_or_cursor(const POINT* point) {
  POINT at{0, 0};
  if (point) at = *point;
  else GetCursorPos(&at);
  return at;
}

// The menus being filled while a menu is built: the innermost last.
struct menu_builder {
  HMENU result = nullptr;
  std::vector<HMENU> open;
  int no_owner_draw = 0;

  explicit menu_builder(int flags) : no_owner_draw(flags & CM_NO_OWNER_DRAW) {
    result = CreateMenu();
    if (!result) return;
    open.push_back(result);
    if (flags & CM_MENU_BAR) return;
    HMENU popup = CreatePopupMenu();
    AppendMenuA(result, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "");
    open.back() = popup;
  }
  HMENU current() const { return open.back(); }
  int open_submenu(const char* name) {
    if (static_cast<int>(open.size()) > MAX_OPEN_SUBMENUS) return ERROR_OVERFLOW;
    HMENU sub = CreatePopupMenu();
    if (!sub || !AppendMenuA(current(), MF_POPUP, reinterpret_cast<UINT_PTR>(sub), name))
      return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
    open.push_back(sub);
    return 0;
  }
  int close_submenu() {
    if (open.size() <= 1) return ERROR_OVERFLOW;
    open.pop_back();
    return 0;
  }
  HMENU fail(int code) {
    if (result) DestroyMenu(result);
    SetLastError(static_cast<DWORD>(code));
    return nullptr;
  }
};

}  // namespace

menu_object::~menu_object() {
  if (menu) DestroyMenu(menu);
  menu = nullptr;
  value = 0;
}

// ---- items ----

int menu_support::append_item(HMENU menu, int id, const char* text, int no_owner_draw) {
  if (!AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(id), text ? text : ""))
    return windows_error("menu_support::append_item", 1);
  if (owner_drawn(no_owner_draw)) make_owner_drawn(menu, static_cast<UINT>(GetMenuItemCount(menu) - 1), TRUE);
  return 0;
}

int menu_support::append_item(HMENU menu, int id, int no_owner_draw) {
  BOOL done = owner_drawn(no_owner_draw) ? insert_owner_drawn_separator(menu, 0, FALSE, id)
                                         : AppendMenuA(menu, MF_SEPARATOR, static_cast<UINT_PTR>(id), nullptr);
  if (!done) {
    mb::internal("menu_support::append_item", 2, -1);
    return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  }
  return 0;
}

int menu_support::append_item_popup(HMENU menu, const char* text) {
  HMENU popup = CreatePopupMenu();
  if (!popup || !AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text ? text : "")) {
    int result = windows_error("menu_support::append_item_popup", 1);
    if (popup) DestroyMenu(popup);
    return result;
  }
  return 0;
}

int menu_support::insert_item(HMENU menu, int position, int id, const char* text, int no_owner_draw) {
  if (!InsertMenuA(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, static_cast<UINT_PTR>(id),
                   text ? text : ""))
    return windows_error("menu_support::insert_item", 1);
  if (owner_drawn(no_owner_draw)) {
    int count = GetMenuItemCount(menu);
    UINT at = position >= 0 && position < count ? static_cast<UINT>(position) : static_cast<UINT>(count - 1);
    make_owner_drawn(menu, at, TRUE);
  }
  return 0;
}

int menu_support::insert_item(HMENU menu, int position, int id, int no_owner_draw) {
  BOOL done = owner_drawn(no_owner_draw)
                  ? insert_owner_drawn_separator(menu, static_cast<UINT>(position), TRUE, id)
                  : InsertMenuA(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_SEPARATOR,
                                static_cast<UINT_PTR>(id), nullptr);
  if (!done) {
    mb::internal("menu_support::insert_item", 2, -1);
    return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  }
  return 0;
}

int menu_support::insert_item_popup(HMENU menu, int position, const char* text) {
  HMENU popup = CreatePopupMenu();
  if (!popup || !InsertMenuA(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP,
                             reinterpret_cast<UINT_PTR>(popup), text ? text : "")) {
    int result = windows_error("menu_support::insert_item_popup", 1);
    if (popup) DestroyMenu(popup);
    return result;
  }
  return 0;
}

int menu_support::delete_item(HMENU menu, int id) {
  return DeleteMenu(menu, static_cast<UINT>(id), MF_BYCOMMAND) ? 0 : ERROR_EOD;
}

int menu_support::enable_item(HMENU menu, int id) {
  EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | MF_ENABLED);
  return 0;
}

int menu_support::disable_item(HMENU menu, int id) {
  EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | MF_GRAYED);
  return 0;
}

int menu_support::delete_duplicate_separators(HMENU menu) {
  auto is_separator = [menu](int position) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    return GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info) && info.fType == MFT_SEPARATOR;
  };
  while (GetMenuItemCount(menu) > 0 && is_separator(0)) DeleteMenu(menu, 0, MF_BYPOSITION);
  for (int i = 1; i < GetMenuItemCount(menu);) {
    if (is_separator(i) && is_separator(i - 1)) DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
    else ++i;
  }
  int last = GetMenuItemCount(menu) - 1;
  if (last >= 0 && is_separator(last)) DeleteMenu(menu, static_cast<UINT>(last), MF_BYPOSITION);
  return 0;
}

int menu_support::find_command(HMENU menu, int id) {
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i)
    if (!GetSubMenu(menu, i) && GetMenuItemID(menu, i) == static_cast<UINT>(id)) return i;
  return ERROR_EOD;
}

int menu_support::find_submenu(HMENU menu, const char* name) {
  int count = GetMenuItemCount(menu);
  char text[256];
  for (int i = 0; i < count; ++i) {
    if (!GetSubMenu(menu, i)) continue;
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    if (same_ignoring_case(text, name ? name : "")) return i;
  }
  return 0;
}

// ---- building ----

HMENU menu_support::create_menu(const char* const* texts, int flags, const int* ids) {
  menu_builder build(flags);
  if (!build.result) return build.fail(ERROR_WINDOWS_API | static_cast<int>(GetLastError()));
  int running_id = MS_TEXT_MENU_FIRST_ID;
  for (int position = 0; texts && texts[position]; ++position, ++running_id) {
    const char* text = texts[position];
    int id = ids ? ids[position] : running_id;
    int result = 0;
    if (std::strncmp(text, "popup ", 6) == 0) result = build.open_submenu(text + 6);
    else if (std::strcmp(text, "popup") == 0) result = build.open_submenu("");
    else if (std::strcmp(text, "endpopup") == 0) result = build.close_submenu();
    else if (std::strcmp(text, "separator") == 0) result = append_item(build.current(), 1, build.no_owner_draw);
    else if (text[0] == '-') {
      result = append_item(build.current(), id, text + 1, build.no_owner_draw);
      if (result == 0) disable_item(build.current(), id);
    } else {
      result = append_item(build.current(), id, text, build.no_owner_draw);
    }
    if (result < 0) return build.fail(result);
  }
  return build.result;
}

HMENU menu_support::create_menu(const int* ids, int flags) {
  menu_builder build(flags);
  if (!build.result) return build.fail(ERROR_WINDOWS_API | static_cast<int>(GetLastError()));
  for (const int* p = ids; p && *p; ++p) {
    int result = 0;
    if (*p == CM_SEPARATOR) {
      result = append_item(build.current(), CM_SEPARATOR, build.no_owner_draw);
    } else if (*p == CM_POPUP) {
      // The submenu's name is the menu text of the function that follows.
      menu_function_s record;
      if (!p[1] || find_function(p[1], nullptr, &record) < 0) break;
      ++p;
      result = build.open_submenu(record.MenuEntryText);
    } else if (*p == CM_END_POPUP) {
      result = build.close_submenu();
    } else {
      result = append_item(build.current(), *p, ITEM_PLACEHOLDER, build.no_owner_draw);
    }
    if (result < 0) return build.fail(result);
  }
  return build.result;
}

// ---- resources and substitutes ----

HMENU menu_support::load_menu_object(HINSTANCE module, const char* name) {
  int entry = find_substitute_menu(name);
  if (entry >= 0) return create_menu(&substitute_ids_[static_cast<size_t>(substitutes_[entry].start)], 0);
  HMENU menu = LoadMenuA(module, name);
  if (!menu) {
    DWORD error = GetLastError();
    mb::internal("menu_support::load_menu_object", name, static_cast<int>(error), -1);
    SetLastError(static_cast<DWORD>(ERROR_WINDOWS_API | static_cast<int>(error)));
  }
  return menu;
}

int menu_support::find_substitute_menu(const char* name) {
  if (!substitutes_ready_ || !name) return ERROR_EOD;
  for (size_t i = 0; i < substitutes_.size(); ++i)
    if (substitutes_[i].name[0] && std::strcmp(substitutes_[i].name, name) == 0) return static_cast<int>(i);
  return ERROR_EOD;
}

int menu_support::find_substitute_slot() {
  for (size_t i = 0; i < substitutes_.size(); ++i)
    if (!substitutes_[i].name[0]) return static_cast<int>(i);
  return ERROR_EOD;
}

int menu_support::add_substitute_menu(const char* name, const int* ids) {
  if (!name || !ids) return ERROR_PARAMETER;
  substitutes_ready_ = true;
  int entry = find_substitute_menu(name);
  if (entry < 0) entry = find_substitute_slot();
  if (entry < 0) {
    substitutes_.push_back(substitute_menu_s{});
    entry = static_cast<int>(substitutes_.size() - 1);
  }
  substitute_menu_s& slot = substitutes_[static_cast<size_t>(entry)];
  if (std::strlen(name) >= sizeof slot.name) {
    slot.name[0] = 0;
    return ERROR_OVERFLOW;
  }
  std::strcpy(slot.name, name);
  slot.start = static_cast<int32_t>(substitute_ids_.size());
  const int* p = ids;
  do substitute_ids_.push_back(*p);
  while (*p++);
  return 0;
}

int menu_support::delete_substitute_menu(const char* name) {
  int entry = find_substitute_menu(name);
  if (entry < 0) return ERROR_EOD;
  substitutes_[static_cast<size_t>(entry)].name[0] = 0;
  return 0;
}

// ---- popups ----

int menu_support::load_first_popup(HINSTANCE module, const char* name, const char* where, HMENU* menu,
                                   HMENU* popup) {
  *popup = nullptr;
  *menu = LoadMenuA(module, name);
  if (!*menu) {
    const int code = static_cast<int>(GetLastError());
    mb::internal(where, 1, code);
    return ERROR_WINDOWS_API | (code & 0xFFFF);
  }
  *popup = GetSubMenu(*menu, 0);
  if (!*popup) {
    const int code = static_cast<int>(GetLastError());
    DestroyMenu(*menu);
    *menu = nullptr;
    mb::internal(where, 2, code);
    return ERROR_WINDOWS_API | (code & 0xFFFF);
  }
  return 0;
}

int menu_support::present_popup_menu(HINSTANCE module, const char* name, HWND dialog, int control_id, int flags) {
  HWND control = GetDlgItem(dialog, control_id);
  RECT place{};
  GetWindowRect(control, &place);
  POINT at{place.left, place.bottom};
  // A split button opens its menu under its arrow part.
  if (GetWindowLongA(control, GWL_STYLE) & 0xC) at.x = place.left + ((place.right - place.left) / 5) * 4;
  return present_popup_menu(module, name, &at, flags);
}

int menu_support::present_popup_menu(HINSTANCE module, const char* name, const POINT* point, int flags) {
  menu_support* self = application_menu();
  if (!self) {
    mb::internal("menu_support::present_popup_menu", name, 1, -1);
    return ERROR_EOD;
  }
  popup_mark mark;
  POINT at = point_or_cursor(point);
  HMENU loaded = self->load_menu_object(module, name);
  if (!loaded) {
    SetLastError(static_cast<DWORD>(GetLastError() & 0xFFFF));
    return windows_error("menu_support::present_popup_menu", 2);
  }
  HMENU sub = GetSubMenu(loaded, 0);
  if (!sub) {
    int result = windows_error("menu_support::present_popup_menu", 3);
    DestroyMenu(loaded);
    return result;
  }
  if (!(flags & PP_NO_MENU_STATE)) self->set_menu_state(sub);
  self->setup_owner_draw(sub, 0, 0);
  self->current_popup_ = sub;
  UINT track = TPM_VERPOSANIMATION_FLAG | ((flags & PP_SEND_COMMAND) ? 0u : UINT{TPM_RETURNCMD});
  int chosen = TrackPopupMenuEx(sub, track, at.x, at.y, support::app()->hwFrame, nullptr);
  self->current_popup_ = nullptr;
  DestroyMenu(loaded);
  if (flags & PP_SEND_COMMAND) return 0;
  return chosen ? (chosen | 0x20000000) : (ERROR_CANCEL | 0x20000000);
}

int menu_support::track_popup(const char* name, const POINT* point, HWND window) {
  return track_popup(support::app()->hAppInst, name, point, window);
}

int menu_support::track_loaded(HMENU menu, const POINT* point, HWND owner, unsigned track_flags, bool menu_state) {
  popup_mark mark;
  POINT at = point_or_cursor(point);
  if (menu_state) set_menu_state(menu);
  setup_owner_draw(menu, 0, 0);
  current_popup_ = menu;
  int chosen = TrackPopupMenuEx(menu, track_flags, at.x, at.y, owner, nullptr);
  current_popup_ = nullptr;
  return chosen;
}

int menu_support::track_popup(HINSTANCE module, const char* name, const POINT* point, HWND window) {
  HMENU loaded = LoadMenuA(module, name);
  if (!loaded) return windows_error("menu_support::track_popup", 1);
  HMENU sub = GetSubMenu(loaded, 0);
  if (!sub) {
    int result = windows_error("menu_support::track_popup", 2);
    DestroyMenu(loaded);
    return result;
  }
  track_loaded(sub, point, window ? window : support::app()->hwFrame, TPM_VERPOSANIMATION_FLAG, true);
  DestroyMenu(loaded);
  return 0;
}

int menu_support::track_popup(HMENU menu, const POINT* point, HWND window, int flags) {
  UINT track = TPM_VERPOSANIMATION_FLAG | ((flags & PP_RETURN_COMMAND) ? UINT{TPM_RETURNCMD} : 0u);
  int chosen = track_loaded(menu, point, window ? window : support::app()->hwFrame, track,
                            !(flags & PP_NO_MENU_STATE));
  return (flags & PP_RETURN_COMMAND) ? chosen : 0;
}

int menu_support::track_popup_return_code(HINSTANCE module, const char* name, const POINT* point) {
  HMENU loaded = LoadMenuA(module, name);
  if (!loaded) return windows_error("track_popup_return_code", 1);
  HMENU sub = GetSubMenu(loaded, 0);
  if (!sub) {
    int result = windows_error("track_popup_return_code", 2);
    DestroyMenu(loaded);
    return result;
  }
  int result = track_popup_return_code(sub, point);
  DestroyMenu(loaded);
  return result;
}

int menu_support::track_popup_return_code(HMENU menu, const POINT* point) {
  HWND owner = support::app()->hwFrame;
  if (!owner) {
    mb::internal("track_popup_return_code", 1, -1);
    return ERROR_CONTEXT;
  }
  int chosen = track_loaded(menu, point, owner, TPM_VERPOSANIMATION_FLAG | TPM_RETURNCMD, false);
  return chosen ? chosen : ERROR_CANCEL;
}

// ---- extension functions ----

int menu_support::display_extensions_popup(const POINT* point, const char* function_class) {
  const char* wanted = function_class ? function_class : "Extension";
  HMENU popup = CreatePopupMenu();
  if (!popup) return windows_error("menu_support::display_extensions_popup", 1);
  int entries = 0;
  for (const menu_function_s& r : functions_)
    if (begins_ignoring_case(r.FunctionClass, wanted) && append_item(popup, r.FunctionID, ITEM_PLACEHOLDER, 0) == 0)
      ++entries;
  if (!entries) append_item(popup, EXTENSION_NONE, ITEM_PLACEHOLDER, 0);
  track_loaded(popup, point, support::app()->hwFrame, TPM_VERPOSANIMATION_FLAG, true);
  DestroyMenu(popup);
  return 0;
}

int menu_support::append_extensions_popup(HMENU menu, const char* function_class, int separator_first) {
  const char* wanted = function_class ? function_class : "Extension";
  bool first = true;
  for (const menu_function_s& r : functions_) {
    if (!begins_ignoring_case(r.FunctionClass, wanted)) continue;
    if (first && separator_first) append_item(menu, 0, 0);  // a failure is reported there and ignored
    first = false;
    if (!AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(r.FunctionID), ITEM_PLACEHOLDER))
      return windows_error("menu_support::append_extensions_popup", 1);
    if (is_owner_draw_enabled()) make_owner_drawn(menu, static_cast<UINT>(GetMenuItemCount(menu) - 1), TRUE);
  }
  return 0;
}

// ---- tool control ----

namespace {

// The request a tool control takes with message 3072 and wParam 0.
struct tool_request_s {
  int32_t size;
  int32_t kind;
  int32_t function_id;
  int32_t options;
  int32_t spacer_value;
  int32_t spare;
  HBITMAP bitmap;
  const char* file_name;
  uint64_t reserved[2];
  const char* description;
};
static_assert(sizeof(tool_request_s) == 64, "the tool control checks a 64-byte request");

}  // namespace

int menu_support::tool_control_load(HWND tool_control, const int* ids) {
  int sent = 0;
  for (const int* p = ids; p && *p; ++p, ++sent) {
    tool_request_s request{};
    request.size = sizeof request;
    int kind = (*p >> 16) & 0xF;
    if (kind == 0) {
      int position = find_function(*p, nullptr, nullptr);
      if (position < 0) return ERROR_SOFT | sent;
      HBITMAP bitmap = nullptr;
      if (get_icon(*p, 0x1, &bitmap) < 0) return ERROR_SOFT | sent;
      request.kind = 0x20000;
      request.function_id = *p;
      request.bitmap = bitmap;
      request.description = functions_[static_cast<size_t>(position)].LongDescription;
    } else if (kind == 5 || kind == 6) {
      request.kind = kind << 16;
      request.spacer_value = *p & 0xFFFF;
    } else {
      return ERROR_SOFT | sent;
    }
    int32_t answer =
        static_cast<int32_t>(SendMessageA(tool_control, TOOL_ADD_BUTTON, 0, reinterpret_cast<LPARAM>(&request)));
    if (answer < 0) return answer;
    if ((static_cast<uint32_t>(answer) & 0xFF000000u) != 0x20000000u) return ERROR_SOFT;
  }
  return 0;
}
