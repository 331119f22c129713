// The information pane library's start-up and unload: the kept record, the
// two view classes, the tab icons, the module object "Info View" with the
// file type it opens, its string table and the menu functions of its views.
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Frame/frame/quick_keys.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/InfoView/pane/info_view_detail.h"
#include "FrameWork/InfoView/pane/iv_log_proc.h"
#include "FrameWork/InfoView/pane/iv_table_proc.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/files/file_data.h"
#include "Platform/win/gdi.h"
#include "Platform/win/icons.h"
#include "Platform/win/window.h"

using namespace win;
using info_view_detail::windows_error;

int register_info_view_menus(HINSTANCE module);
int register_info_view_cursors(HINSTANCE module);

namespace {

constexpr const char* LIBRARY_FILE_NAME = "qvxinfo.dll";
constexpr const char* MODULE_NAME = "Info View";
constexpr uint32_t MODULE_VERSION = 0x00620006;

// The module object: it opens saved XML logs as tabs.
class iv_dll_control : public dll_control {
 public:
  using dll_control::mdi_open_file;
  int mdi_open_file(file_data_s* file, HICON) override {
    if (!file) return ERROR_PARAMETER;
    return info_view::mdi_open_tab(file->f_name, file->f_type);
  }
};

iv_dll_control module_object;
dll_control_s* kept_record = nullptr;
bool classes_registered = false;
HICON icons[3] = {};
quick_keys* key_table = nullptr;
bool keys_loaded = false;

const char module_mark = 0;

// Sorted by id.
const support::string_table_entry strings[] = {
    {1001, "|X||File format is not supported to be loaded into an Infomation View tab."},
    {1011, "|Q||Search string \"%s\" not found. Continue from document start?"},
    {1012, "|X||Search string \"%s\" not found."},
    {1021, "|ID||\"%s\" had %s."},
    {1051, "|X||Select an item to open its target."},
    {1052, "|X||Only one entry can be opened at a time.|Deselect and select a single entry before performing the "
           "operation."},
    {1053, "|I||A target file is not specified for this entry."},
    {1054, "|X||At end of messages."},
    {1055, "|X||At start of messages."},
    {1101, "|I||A target file is not specified for this entry.|The log may contain messages for an untitled window or "
           "the operation that placed messages in the log did not supply a target file."},
    {1102, "|X||Select text prior to attempting to cut or copy.|Text can be selected by using the Shift key and "
           "arrows, by dragging with the mouse or by using multiple mouse clicks."},
    {1103, "|X||At end of messages."},
    {1104, "|X||At start of messages."},
    {1200, "Export Log As..."},
    {1201, "XML Data (*.xml)|*.xml|Comma Delimited (*.csv)|*.csv|HTML Files (*.htm, *.html)|*.htm;*.html|Text "
           "(*.txt)|*.txt"},
    {1250, "A_KEY_CONTROL,,,,,,EDIT_SELECT_ALL,,General|Editing,Select All Text"},
};

const char* read_string(int id) { return support::find_table_string(strings, id); }

// A 16 x 16 icon of one colour with a lighter centre: the pane's own, the
// information tab's (blue) and the error tab's (red).
HICON make_icon(COLORREF edge, COLORREF centre) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP colour = CreateCompatibleBitmap(screen, 16, 16);
  HBITMAP mask = CreateCompatibleBitmap(screen, 16, 16);
  HGDIOBJ old = SelectObject(dc, colour);
  RECT all{0, 0, 16, 16}, inner{4, 4, 12, 12};
  HBRUSH b1 = CreateSolidBrush(edge), b2 = CreateSolidBrush(centre);
  FillRect(dc, &all, b1);
  FillRect(dc, &inner, b2);
  DeleteObject(b1);
  DeleteObject(b2);
  SelectObject(dc, mask);
  HBRUSH black = CreateSolidBrush(0);
  FillRect(dc, &all, black);
  DeleteObject(black);
  SelectObject(dc, old);
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(colour);
  DeleteObject(mask);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return icon;
}

int register_class(const char* name, WNDPROC procedure) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = 0x4000;  // CS_GLOBALCLASS
  wc.lpfnWndProc = procedure;
  wc.hInstance = info_view::instance();
  wc.lpszClassName = name;
  return RegisterClassExA(&wc) ? 0 : -1;
}

}  // namespace

HINSTANCE info_view::instance() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark)); }

dll_control_s* info_view::app() { return kept_record ? kept_record : support::app(); }

HICON info_view::pane_icon() { return icons[0]; }
HICON info_view::info_icon() { return icons[1]; }
HICON info_view::error_icon() { return icons[2]; }

quick_keys* info_view::quick_key_table() {
  if (!key_table) {
    key_table = new quick_keys();
    std::snprintf(key_table->view_name, sizeof key_table->view_name, "%s", "Info View");
    key_table->view_class = IV_LOG_WINDOW_TYPE;
    key_table->module = instance();
    key_table->first_id = 1250;
  }
  // The definitions name menu functions, which the menu object knows.
  if (!keys_loaded && app()->menu) keys_loaded = key_table->load_default_items() >= 0;
  return key_table;
}

int info_view::set_app_data(dll_control_s* record) {
  if (int rc = support::check_app_record(record, LIBRARY_FILE_NAME); rc < 0) return rc;
  kept_record = record;
  support::register_string_table(instance(), read_string);
  static std::once_flag menus;
  std::call_once(menus, [] {
    register_info_view_menus(instance());
    register_info_view_cursors(instance());
  });
  // The table tabs' grids.
  dialog_module::register_window_classes();
  if (!classes_registered) {
    if (register_class(IV_LOG_WINDOW_CLASS, iv_log_proc_window) < 0 ||
        register_class(IV_TABLE_WINDOW_CLASS, iv_table_proc_window) < 0) {
      int code = windows_error();
      mb::internal("info_view::set_app_data", 1, code);
      return ERROR_WINDOWS_API;
    }
    classes_registered = true;
  }
  const COLORREF colours[3][2] = {{0x808000, 0xFFFFC0}, {0xC00000, 0xFFE0C0}, {0x0000C0, 0xC0C0FF}};
  for (int i = 0; i < 3; i++) {
    if (!icons[i]) icons[i] = make_icon(colours[i][0], colours[i][1]);
    if (!icons[i]) {
      mb::internal("info_view::set_app_data", i == 0 ? 2 : 3, windows_error());
      return ERROR_WINDOWS_API;
    }
  }
  static std::once_flag started;
  int result = 0;
  std::call_once(started, [&] {
    result = module_object.start(record, LIBRARY_FILE_NAME, MODULE_NAME,
                                 reinterpret_cast<const void*>(&info_view::set_app_data), MODULE_VERSION);
    module_object.view_type = 3;
    module_object.open_types[0] = IV_XML_LOG_FILE_TYPE;
    script_register();
    static const int table_functions[] = {11009, 11018, 11019, 11020, 11092, 11091, 11343, 12401, 12402, 12403,
                                          12404, 12405, 12406, 12407, 12408, 12409, 12410, 14721, 10847, 10848, 0};
    static const int log_functions[] = {11009, 11018, 11019, 11020, 11092, 11091, 11207, 11322, 11326, 11342, 11343,
                                        12401, 12402, 12403, 12404, 12405, 12406, 12407, 12408, 12409, 12410, 0};
    app_control::register_view_functions(IV_TABLE_WINDOW_TYPE, table_functions);
    app_control::register_view_functions(IV_LOG_WINDOW_TYPE, log_functions);
  });
  return result < 0 ? result : 0;
}

void info_view::dll_destroy() {
  if (classes_registered) {
    UnregisterClassA(IV_LOG_WINDOW_CLASS, instance());
    UnregisterClassA(IV_TABLE_WINDOW_CLASS, instance());
    classes_registered = false;
  }
  for (HICON& icon : icons) {
    if (icon) DestroyIcon(icon);
    icon = nullptr;
  }
  delete key_table;
  key_table = nullptr;
  keys_loaded = false;
}

int info_view::get_container_class(char* buffer) {
  if (buffer) std::strcpy(buffer, IV_LOG_WINDOW_CLASS);
  return 0;
}

int info_view::close_view() { return 0; }

// ---- The index pools attached to log documents ----

namespace {
std::map<const mapped_data*, xStringPool*>& attachments() {
  static std::map<const mapped_data*, xStringPool*> table;
  return table;
}
}  // namespace

void iv_attach_index(mapped_data* document, xStringPool* index) {
  if (!document) return;
  if (index) attachments()[document] = index;
  else attachments().erase(document);
}

xStringPool* iv_attached_index(mapped_data* document) {
  auto found = attachments().find(document);
  return found == attachments().end() ? nullptr : found->second;
}

xStringPool* iv_detach_index(mapped_data* document) {
  auto found = attachments().find(document);
  if (found == attachments().end()) return nullptr;
  xStringPool* index = found->second;
  attachments().erase(found);
  return index;
}
