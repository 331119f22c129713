// The dialog library's start-up and shutdown: the default record kept from
// load, the program's record taken at start-up, the module descriptor, the
// class table and its registration, and the unload steps.
#include "FrameWork/Dialog/grid/dialog_module.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/bitmap_button.h"
#include "FrameWork/Dialog/controls/border_control.h"
#include "FrameWork/Dialog/controls/color_combo.h"
#include "FrameWork/Dialog/controls/cpicker_control.h"
#include "FrameWork/Dialog/grid/font_sample.h"
#include "FrameWork/Dialog/controls/nav_bar.h"
#include "FrameWork/Dialog/controls/status_array.h"
#include "FrameWork/Dialog/controls/symbol_picker.h"
#include "FrameWork/Dialog/controls/ribbon_controls.h"
#include "FrameWork/Dialog/controls/tool_control.h"
#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Dialog/grid/heading_controls.h"
#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/script/script_hooks.h"
#include "Platform/module_path.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

using namespace win;

sl_hook_control* dialog_module::hook_table = nullptr;
uint16_t dialog_module::tooltip_atom = 0;

namespace {

constexpr const char* LIBRARY_FILE = "qvxdialog.dll";
constexpr const char* TOOLTIP_CLASS = "dlg_tooltip_class";

// The library's module handle: the address of this mark.
const char module_mark = 0;

enum class brush_kind { none, button_face, window };

// One row of the class table. A row with `register_class` set is registered
// by the control's own function, which keeps its atom.
struct class_row {
  const char* name;
  UINT style;
  brush_kind brush;
  bool arrow_cursor;
  const char* label;
  WNDPROC procedure;
  int (*register_class)();
  uint16_t (*registered_atom)();
  int (*unregister_class)();
};

constexpr UINT GLOBAL = CS_GLOBALCLASS;
constexpr UINT GLOBAL_DBL = CS_GLOBALCLASS | CS_DBLCLKS;

// The library's classes in registration order.
const class_row class_table[] = {
    {"bitmap_button", GLOBAL_DBL, brush_kind::button_face, true, "bitmap_button::register_class",
     bitmap_button::BitmapButtonProc, nullptr, nullptr, nullptr},
    {"drag_button", GLOBAL_DBL, brush_kind::window, true, "drag_button::register_class",
     bitmap_button::DragButtonProc, nullptr, nullptr, nullptr},
    {"column_control", GLOBAL, brush_kind::button_face, false, "column_control::register_class",
     column_control::message_proc, nullptr, nullptr, nullptr},
    {"row_control", GLOBAL, brush_kind::button_face, false, "row_control::register_class",
     row_control::message_proc, nullptr, nullptr, nullptr},
    {"corner_control", GLOBAL_DBL, brush_kind::button_face, true, "corner_control::register_class",
     corner_control::message_proc, nullptr, nullptr, nullptr},
    {"data_control", GLOBAL, brush_kind::none, false, "data_control::register_class", nullptr,
     &data_control::register_class, &data_control::class_atom, &data_control::unregister_class},
    {"border_control", GLOBAL_DBL, brush_kind::button_face, true, "border_control::register_class",
     border_control::BorderControlProc, nullptr, nullptr, nullptr},
    {"border_style", GLOBAL_DBL, brush_kind::button_face, true, "border_style::register_class",
     border_style::BorderStyleProc, nullptr, nullptr, nullptr},
    {"cpicker_control", GLOBAL_DBL, brush_kind::none, true, "cpicker_control::register_class",
     cpicker_control::procedure, nullptr, nullptr, nullptr},
    {"rc_editupdown", GLOBAL_DBL, brush_kind::none, true, "edit_updown_control::register_class",
     edit_updown_control::procedure, nullptr, nullptr, nullptr},
    {"rc_bitmapcombo", GLOBAL, brush_kind::none, true, "bitmap_combo_control::register_class",
     bitmap_combo_control::procedure, nullptr, nullptr, nullptr},
    {"rc_fontface", GLOBAL, brush_kind::none, true, "font_face_control::register_class",
     font_face_control::procedure, nullptr, nullptr, nullptr},
    {"rc_fontsize", GLOBAL, brush_kind::none, true, "font_size_control::register_class",
     font_size_control::procedure, nullptr, nullptr, nullptr},
    {"rc_fontcolor", GLOBAL, brush_kind::none, true, "font_color_control::register_class",
     font_color_control::procedure, nullptr, nullptr, nullptr},
    {"color_combo", GLOBAL, brush_kind::none, true, "color_combo::register_class", color_combo::ColorComboProc,
     nullptr, nullptr, nullptr},
    {"color_select", GLOBAL, brush_kind::none, true, "color_select::register_class", color_select::procedure,
     nullptr, nullptr, nullptr},
    {"font_sample", GLOBAL, brush_kind::none, true, "font_sample::register_class", font_sample::FontSampleProc,
     nullptr, nullptr, nullptr},
    {"symbol_picker", GLOBAL_DBL, brush_kind::button_face, true, "symbol_picker::register_class",
     symbol_picker::SymbolPickerProc, nullptr, nullptr, nullptr},
    {"status_window", GLOBAL, brush_kind::none, false, "status_window::register_class", status_window::WindowProc,
     nullptr, nullptr, nullptr},
    {"nav_bar_class", GLOBAL, brush_kind::button_face, false, "nav_bar::register_class", nav_bar::NavBarClassProc,
     nullptr, nullptr, nullptr},
    {"tool_control", GLOBAL, brush_kind::button_face, true, "tool_control::register_class",
     tool_control::message_proc, nullptr, nullptr, nullptr},
};
constexpr int CLASS_COUNT = static_cast<int>(sizeof class_table / sizeof class_table[0]);
static_assert(CLASS_COUNT == 21, "the library registers 21 classes");
constexpr int NAV_BAR_ROW = 19;

// Per class: its atom and the name buffer held while it is registered.
struct class_state {
  uint16_t atom;
  char name[64];
};

// The library's state lives in static storage that is constant-initialised
// and never destroyed: loading the library runs no code for it, and the
// shutdown that runs at exit still finds the descriptor in place.
struct module_state {
  dll_control_s* record = nullptr;
  dll_control descriptor;
  bool rich_edit = false;
  bool started = false;
  bool exit_hook = false;
  class_state classes[CLASS_COUNT]{};
};

union kept_state {
  module_state value;
  constexpr kept_state() : value() {}
  ~kept_state() {}
};

constinit kept_state kept;

module_state& state() { return kept.value; }

// The default record the library works on until the program hands it its
// own. Its storage is zero from load (about 84 KB that stay untouched), and
// it is filled the first time it is read. Its size word stays 0.
constinit dll_control_s default_storage{};

void copy_text(char* target, size_t size, const char* text) {
  size_t n = std::min(size - 1, std::strlen(text));
  std::memcpy(target, text, n);
  target[n] = 0;
}

dll_control_s* default_record() {
  static dll_control_s* made = [] {
    dll_control_s& r = default_storage;
    copy_text(r.app_name, sizeof r.app_name, "Quorvane Default DLL");
    copy_text(r.app_title, sizeof r.app_title, "Quorvane Default DLL");
    copy_text(r.app_path, sizeof r.app_path, platform::module_file_name(&module_mark).c_str());
    copy_text(r.tmp_path, sizeof r.tmp_path, platform::temp_folder().c_str());
    r.hResult = INVALID_HANDLE_VALUE;
    r.hfADM = INVALID_HANDLE_VALUE;
    return &r;
  }();
  return made;
}

// The record in use: the program's once start-up took it, else the default.
dll_control_s* record_in_use() {
  dll_control_s* record = state().record;
  return record ? record : default_record();
}

HBRUSH class_brush(brush_kind kind) {
  switch (kind) {
    case brush_kind::button_face: return reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
    case brush_kind::window: return reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
    case brush_kind::none: break;
  }
  return nullptr;
}

uint16_t register_row(const class_row& row) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = row.style;
  wc.lpfnWndProc = row.procedure;
  wc.hInstance = dialog_module::instance();
  wc.hCursor = row.arrow_cursor ? LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW)) : nullptr;
  wc.hbrBackground = class_brush(row.brush);
  wc.lpszClassName = row.name;
  ATOM atom = RegisterClassExA(&wc);
  if (!atom) mb::internal(row.label, 1, static_cast<int>(GetLastError()));
  return atom;
}

// The rich-edit step: the window layer serves the rich edit classes itself,
// registered with the other standard classes when a window first needs one.
void find_rich_edit() {
  if (rich_edit_available()) {
    state().rich_edit = true;
    return;
  }
  mb::internal("QVXDIALOG DLL_PROCESS_ATTACH", 1, static_cast<int>(GetLastError()));
}

void unregister(class_state& entry, const char* name) {
  if (entry.atom == 0) return;
  UnregisterClassA(name, dialog_module::instance());
  entry.atom = 0;
  entry.name[0] = 0;
}

void run_shutdown_at_exit() { dialog_module::dlg_dll_destroy(); }

bool same_name(const char* a, const char* b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (; *a && lower(*a) == lower(*b); ++a, ++b) {
  }
  return lower(*a) == lower(*b);
}

bool names_library_class(const char* name) {
  if (reinterpret_cast<uintptr_t>(name) < 0x10000) return false;
  for (const class_row& row : class_table)
    if (same_name(row.name, name)) return true;
  return false;
}

void register_library_classes() { dialog_module::register_window_classes(); }

// The library's classes, registered by the window layer when a window or a
// lookup first needs one: a run that shows no window registers none of
// them, and its shutdown has none to unregister.
constexpr class_family library_classes{&names_library_class, &register_library_classes};

}  // namespace

dll_control_s* dialog_module::app() { return record_in_use(); }

HINSTANCE dialog_module::instance() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark)); }

int dialog_module::set_app_data(dll_control_s* record) {
  module_state& s = state();
  int result = support::check_app_record(record, LIBRARY_FILE);
  if (result < 0) return result;
  copy_text(s.descriptor.name, sizeof s.descriptor.name, "Dialog");
  s.record = record;
  char file_name[4096];
  file::get_filename(platform::module_file_name(&module_mark).c_str(), file_name, sizeof file_name);
  copy_text(s.descriptor.file_name, sizeof s.descriptor.file_name, file_name);
  s.descriptor.instance = instance();
  s.descriptor.set_version(DLL_VERSION_WORD);
  bool first = !s.started;
  if (first) app_control::register_dll(&s.descriptor);
  if (!s.rich_edit) find_rich_edit();
  add_class_family(&library_classes);
  if (first) script_register();
  s.started = true;
  // Linked into a program, the library has no unload of its own: its
  // shutdown runs at exit, before the window layer's tables go.
  if (!s.exit_hook) {
    s.exit_hook = true;
    std::atexit(run_shutdown_at_exit);
  }
  return 0;
}

int dialog_module::get_app_data(dll_control_s* record) {
  if (!record) return ERROR_PARAMETER;
  std::memcpy(record, record_in_use(), sizeof(dll_control_s));
  return 0;
}

int dialog_module::register_window_classes() {
  module_state& s = state();
  // Registered now, the classes are no longer the layer's to register.
  withdraw_class_family(&library_classes);
  for (int i = 0; i < CLASS_COUNT; ++i) {
    class_state& entry = s.classes[i];
    if (entry.atom != 0) continue;
    const class_row& row = class_table[i];
    if (row.register_class) {
      row.register_class();
      entry.atom = row.registered_atom();
    } else {
      entry.atom = register_row(row);
    }
    if (entry.atom != 0) copy_text(entry.name, sizeof entry.name, row.name);
  }
  return 0;
}

void dialog_module::dlg_dll_destroy() {
  module_state& s = state();
  withdraw_class_family(&library_classes);
  s.rich_edit = false;
  for (int i = 0; i < CLASS_COUNT; ++i) {
    if (class_table[i].register_class) {
      if (s.classes[i].atom != 0) class_table[i].unregister_class();
      s.classes[i].atom = 0;
      s.classes[i].name[0] = 0;
    } else {
      unregister(s.classes[i], class_table[i].name);
    }
    if (i == NAV_BAR_ROW) {
      if (tooltip::is_setup() || tooltip::ttClass) tooltip::destroy();
      if (tooltip_atom != 0) UnregisterClassA(TOOLTIP_CLASS, instance());
      tooltip_atom = 0;
    }
  }
  if (hook_table) {
    delete hook_table;
    hook_table = nullptr;
  }
}

int dialog_module::window_class_count() { return CLASS_COUNT; }

const char* dialog_module::window_class_name(int index) {
  return index >= 0 && index < CLASS_COUNT ? class_table[index].name : nullptr;
}

uint16_t dialog_module::window_class_atom(int index) {
  if (index < 0 || index >= CLASS_COUNT) return 0;
  // A class still to be registered on first need is registered now.
  WNDCLASSEXA wc{};
  if (state().classes[index].atom == 0) GetClassInfoExA(nullptr, class_table[index].name, &wc);
  return state().classes[index].atom;
}

int dialog_module::rich_edit_loaded() { return state().rich_edit ? 1 : 0; }
