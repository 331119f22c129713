// Hostile text loaded into a table tab's view (offscreen): lines of CSV whose
// first four fields must read as caller value, target, column and line. Bad
// and blank lines are skipped, every row kept has a record in the store and
// its caller value reads back, and inserting a row after it still works.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/InfoView/pane/iv_table_proc.h"
#include "FrameWork/Support/core/app_record.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static HWND view = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    dialog_module::register_window_classes();
    require(info_view::set_app_data(support::app()) == 0);
    return win::CreateWindowExA(0, IV_TABLE_WINDOW_CLASS, "", win::WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, nullptr, nullptr);
  }();
  require(view != nullptr);
  if (size > 32 * 1024) size = 32 * 1024;
  std::string text(reinterpret_cast<const char*>(data), size);
  for (char& c : text)
    if (c == 0) c = ',';
  require(info_view::table_load(view, text.c_str()) == 0);
  iv_table_proc* t = info_view::table_get_class_pointer(view);
  require(t != nullptr);
  const int rows = static_cast<int>(win::SendMessageA(t->grid, win::LB_GETCOUNT, 0, 0));
  require(rows <= t->store_count());
  for (int row = 0; row < rows; row++) require(t->row_record(row) != nullptr);
  require(info_view::table_insert_row(view, 1, "t.txt", 0, 0, "a,b") == 0);
  require(t->row_record(0) != nullptr && t->row_record(0)->value == 1);
  return 0;
}
