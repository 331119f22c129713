// The page library's start-up and unload: the record it reads, the two
// window classes, the cursor table and the module object "Page Control".
#include "FrameWork/PageControl/view/pc_control.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "FrameWork/PageControl/view/horizontal_ruler.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_cursor_table.h"
#include "FrameWork/PageControl/view/pc_key_table.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/module_path.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

// The menus of page_control_menus.rc, compiled in at build time.
int register_page_control_menus(HINSTANCE module);

namespace {

constexpr const char* PAGE_LIBRARY_FILE = "qvxpage.dll";
constexpr const char* PAGE_MODULE_NAME = "Page Control";
constexpr const char* PAGE_CONTROL_CLASS = "page_control";
constexpr const char* RULER_CLASS = "pc_horizontal_ruler";
// The name dialog templates and the grid's HTML cells give the page view.
constexpr const char* PAGE_VIEW_CLASS = "page_view";
constexpr uint32_t PAGE_MODULE_VERSION = 0x00620006;

const char page_library_mark = 0;

void copy_record_text(char* out, size_t size, const char* text) {
  std::snprintf(out, size, "%s", text != nullptr ? text : "");
}

// The record a page view reads before the program hands over its own: no
// application window and no shared objects.
dll_control_s* page_default_record() {
  static dll_control_s* made = [] {
    static dll_control_s record{};
    copy_record_text(record.app_name, sizeof record.app_name, "Quorvane Default DLL");
    copy_record_text(record.app_title, sizeof record.app_title, "Quorvane Default DLL");
    copy_record_text(record.app_path, sizeof record.app_path, platform::module_file_name(&page_library_mark).c_str());
    copy_record_text(record.tmp_path, sizeof record.tmp_path, platform::temp_folder().c_str());
    record.hResult = INVALID_HANDLE_VALUE;
    return &record;
  }();
  return made;
}

struct page_library_state {
  dll_control_s* record = nullptr;
  char class_name[PC_CLASS_NAME_SIZE] = {};
  win::ATOM page_atom = 0;
  win::ATOM ruler_atom = 0;
  win::ATOM view_atom = 0;
  win::HCURSOR cursors[PC_CURSOR_COUNT] = {};
  // The cursors are made when a view first asks for one, so that a program
  // that shows no page view never draws their pictures.
  std::atomic<bool> cursors_wanted{false};
  std::once_flag cursors_made;
  dll_control module;
};

page_library_state& page_state() {
  static page_library_state state;
  return state;
}

win::WNDCLASSEXA page_class_record(const char* name, win::WNDPROC proc) {
  win::WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = win::CS_GLOBALCLASS;
  window_class.lpfnWndProc = proc;
  window_class.hInstance = pc_control::instance();
  window_class.lpszClassName = name;
  return window_class;
}

// Step 6: a slot that fails to load stays empty.
void load_page_cursors(page_library_state& state) {
  pc_add_cursor_pictures(pc_control::instance());
  for (int slot = 0; slot < PC_CURSOR_COUNT; slot++) {
    pc_cursor_slot entry = pc_cursor_table_slot(slot);
    if (entry.name != nullptr)
      state.cursors[slot] = win::LoadCursorA(pc_control::instance(), entry.name);
    else if (entry.system_shape != 0)
      state.cursors[slot] = win::LoadCursorA(nullptr, reinterpret_cast<const char*>(entry.system_shape));
  }
}

// The library's load and unload. The state is made first, so that it
// outlives this; the stand-by record is laid out only when something reads
// the record before the program hands over its own (pc_control::app).
struct page_library_life {
  page_library_life() { page_state(); }
  ~page_library_life() { pc_control::dll_destroy(); }
} page_life;

}  // namespace

int pc_control::set_app_data(dll_control_s* record) {
  page_library_state& state = page_state();
  // 1. and 2. The record's size stamp, then the record kept.
  int result = support::check_app_record(record, PAGE_LIBRARY_FILE);
  if (result < 0) return result;
  state.record = record;
  // 3. Set up by an earlier call: only the record changes.
  if (state.class_name[0] != 0) return 0;
  // 4. The page view class.
  std::snprintf(state.class_name, sizeof state.class_name, "%s", PAGE_CONTROL_CLASS);
  win::WNDCLASSEXA page_class = page_class_record(state.class_name, &page_control::message_proc);
  state.page_atom = win::RegisterClassExA(&page_class);
  if (state.page_atom == 0) {
    mb::internal("pc_control::set_app_data", 2, static_cast<int>(win_error::get_last()));
    return ERROR_WINDOWS_API;
  }
  // The same class under the name templates use; a failure is reported.
  if (state.view_atom == 0) {
    win::WNDCLASSEXA view_class = page_class_record(PAGE_VIEW_CLASS, &page_control::message_proc);
    state.view_atom = win::RegisterClassExA(&view_class);
    if (state.view_atom == 0) mb::internal("pc_control::set_app_data", 3, static_cast<int>(win_error::get_last()));
  }
  // 5. The ruler class; a failure is reported and set-up goes on.
  if (state.ruler_atom == 0) {
    win::WNDCLASSEXA ruler_class = page_class_record(RULER_CLASS, &horizontal_ruler::message_proc);
    state.ruler_atom = win::RegisterClassExA(&ruler_class);
    if (state.ruler_atom == 0) mb::internal("page_vmii::register_class", 1, static_cast<int>(win_error::get_last()));
  }
  // 6. to 8. Cursors (made on first use), the view's own menus, the module
  // object and the script group.
  state.cursors_wanted = true;
  register_page_control_menus(instance());
  state.module.identify(PAGE_MODULE_NAME, reinterpret_cast<const void*>(&pc_control::set_app_data), PAGE_MODULE_VERSION);
  state.module.instance = instance();
  // The default key table, which the frame's quick-key manager reads by the
  // module's handle.
  support::register_string_table(instance(), pc_key_table::row);
  app_control::register_dll(&state.module);
  script_register();
  return 0;
}

int pc_control::get_page_control_class(char* buffer) {
  if (buffer != nullptr) std::memcpy(buffer, page_state().class_name, PC_CLASS_NAME_SIZE);
  return 0;
}

void pc_control::dll_destroy() {
  page_library_state& state = page_state();
  if (state.page_atom == 0) return;
  win::UnregisterClassA(PAGE_CONTROL_CLASS, instance());
  state.page_atom = 0;
  if (state.view_atom != 0) win::UnregisterClassA(PAGE_VIEW_CLASS, instance());
  state.view_atom = 0;
}

dll_control_s* pc_control::app() {
  dll_control_s* record = page_state().record;
  return record != nullptr ? record : page_default_record();
}

HINSTANCE pc_control::instance() { return const_cast<char*>(&page_library_mark); }

win::HCURSOR pc_control::cursor(int slot) {
  if (slot < 0 || slot >= PC_CURSOR_COUNT) return nullptr;
  page_library_state& state = page_state();
  if (!state.cursors_wanted) return nullptr;
  std::call_once(state.cursors_made, [&state] { load_page_cursors(state); });
  return state.cursors[slot];
}

const char* pc_control::cursor_name(int slot) {
  const char* name = pc_cursor_table_slot(slot).name;
  return name != nullptr ? name : "";
}

int pc_control::css_cursor_slot(int css_cursor, bool over_text) {
  if (css_cursor < PC_CSS_CURSOR_FIRST || css_cursor > PC_CSS_CURSOR_LAST) return -1;
  return css_cursor + (over_text ? PC_CURSOR_OVER_TEXT : PC_CURSOR_ELSEWHERE);
}

win::ATOM pc_control::page_control_atom() { return page_state().page_atom; }

win::ATOM pc_control::ruler_atom() { return page_state().ruler_atom; }
