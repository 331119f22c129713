// The dialog library's start-up and shutdown in their order: a bad record
// leaves the default record, a good one registers the descriptor once and
// the 21 classes in table order, the shutdown unregisters everything once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/script/script_hooks.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

struct class_expectation {
  const char* name;
  UINT style;
  uintptr_t brush;  // COLOR_ index + 1, or 0
  bool cursor;
};

constexpr UINT G = CS_GLOBALCLASS, GD = CS_GLOBALCLASS | CS_DBLCLKS;
constexpr uintptr_t FACE = COLOR_BTNFACE + 1, WIN = COLOR_WINDOW + 1;

const class_expectation table[] = {
    {"bitmap_button", GD, FACE, true},  {"drag_button", GD, WIN, true},     {"column_control", G, FACE, false},
    {"row_control", G, FACE, false},    {"corner_control", GD, FACE, true}, {"data_control", G, 0, false},
    {"border_control", GD, FACE, true}, {"border_style", GD, FACE, true},   {"cpicker_control", GD, 0, true},
    {"rc_editupdown", GD, 0, true},     {"rc_bitmapcombo", G, 0, true},     {"rc_fontface", G, 0, true},
    {"rc_fontsize", G, 0, true},        {"rc_fontcolor", G, 0, true},       {"color_combo", G, 0, true},
    {"color_select", G, 0, true},       {"font_sample", G, 0, true},        {"symbol_picker", GD, FACE, true},
    {"status_window", G, 0, false},     {"nav_bar_class", G, FACE, false},  {"tool_control", G, FACE, true},
};

int modules_named(const char* name) {
  int found = 0;
  for (int slot = 0; slot < 128; ++slot) {
    dll_control* module = app_control::get_dll_control_class(slot);
    if (!module) break;
    if (std::strcmp(module->name, name) == 0 && module->instance == dialog_module::instance()) ++found;
  }
  return found;
}

LRESULT tooltip_procedure(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

}  // namespace

// One test: the module's state is process-wide and each step builds on the
// one before it.
TEST(DialogModule, StartsUpAndShutsDownInOrder) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(false);
  // Run with the other tests of this program in one process, the grids'
  // tests before this one have registered the classes and the tooltip's
  // class already (none of them starts the library up): the shutdown takes
  // the library back to its state at load.
  dialog_module::dlg_dll_destroy();

  // Before start-up the default record is in use.
  auto copy = std::make_unique<dll_control_s>();
  ASSERT_EQ(dialog_module::get_app_data(copy.get()), 0);
  EXPECT_STREQ(copy->app_name, "Quorvane Default DLL");
  EXPECT_STREQ(copy->app_title, "Quorvane Default DLL");
  EXPECT_EQ(copy->cs_size, 0u);
  EXPECT_EQ(copy->hResult, INVALID_HANDLE_VALUE);
  EXPECT_NE(std::string(copy->app_path).find('/'), std::string::npos);

  // A record whose first word is not the record size: the box's text on
  // stderr, ERROR_PARAMETER, and nothing registered.
  auto bad = std::make_unique<dll_control_s>();
  std::memset(bad.get(), 0, sizeof *bad);
  std::strcpy(bad->app_name, "Bad");
  testing::internal::CaptureStderr();
  EXPECT_EQ(static_cast<uint32_t>(dialog_module::set_app_data(bad.get())), 0xC6000000u);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Internal Error #1 \"set_app_data()\""), std::string::npos) << said;
  ASSERT_EQ(dialog_module::get_app_data(copy.get()), 0);
  EXPECT_STREQ(copy->app_name, "Quorvane Default DLL");
  EXPECT_EQ(modules_named("Dialog"), 0);
  for (int i = 0; i < dialog_module::window_class_count(); ++i) EXPECT_EQ(dialog_module::window_class_atom(i), 0);

  // A good record: taken, the descriptor registered, every class in order.
  // A program's record outlives the library's use of it: the library keeps
  // it after the shutdown, and tests after this one read the record in use.
  static dll_control_s* const good = new dll_control_s;
  std::memset(good, 0, sizeof *good);
  good->cs_size = APP_RECORD_SIZE;
  std::strcpy(good->app_name, "Program");
  platform::ui_reset_box_count();
  ASSERT_EQ(dialog_module::set_app_data(good), 0);
  EXPECT_EQ(platform::ui_box_count(), 0u) << "a normal start reports nothing";
  EXPECT_EQ(dialog_module::app(), good);
  EXPECT_EQ(dialog_module::rich_edit_loaded(), 1);
  EXPECT_EQ(modules_named("Dialog"), 1);
  ASSERT_EQ(dialog_module::window_class_count(), 21);
  uint16_t previous = 0;
  for (int i = 0; i < 21; ++i) {
    SCOPED_TRACE(table[i].name);
    EXPECT_STREQ(dialog_module::window_class_name(i), table[i].name);
    uint16_t atom = dialog_module::window_class_atom(i);
    EXPECT_GT(atom, previous) << "registered in table order";
    previous = atom;
    WNDCLASSEXA wc{};
    ASSERT_TRUE(GetClassInfoExA(nullptr, table[i].name, &wc));
    EXPECT_EQ(wc.style, table[i].style);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wc.hbrBackground), table[i].brush);
    EXPECT_EQ(wc.hCursor != nullptr, table[i].cursor);
    EXPECT_EQ(wc.cbClsExtra, 0);
    EXPECT_EQ(wc.cbWndExtra, 0);
    EXPECT_EQ(wc.hInstance, dialog_module::instance());
  }

  // Registering again registers nothing; a second start-up registers the
  // descriptor no second time.
  uint16_t atoms[21];
  for (int i = 0; i < 21; ++i) atoms[i] = dialog_module::window_class_atom(i);
  EXPECT_EQ(dialog_module::register_window_classes(), 0);
  ASSERT_EQ(dialog_module::set_app_data(good), 0);
  for (int i = 0; i < 21; ++i) EXPECT_EQ(dialog_module::window_class_atom(i), atoms[i]);
  EXPECT_EQ(modules_named("Dialog"), 1);
  ASSERT_EQ(dialog_module::get_app_data(copy.get()), 0);
  EXPECT_STREQ(copy->app_name, "Program");

  // A control opens and closes with its record.
  HWND picker = CreateWindowExA(0, "cpicker_control", "", 0, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(picker, nullptr);
  EXPECT_NE(GetWindowLongPtrA(picker, GWLP_USERDATA), 0);
  EXPECT_TRUE(DestroyWindow(picker));

  // The shutdown: the tooltip class and the hook table go with the rest.
  WNDCLASSEXA tip{};
  tip.cbSize = sizeof tip;
  tip.lpfnWndProc = tooltip_procedure;
  tip.lpszClassName = "dlg_tooltip_class";
  dialog_module::tooltip_atom = RegisterClassExA(&tip);
  ASSERT_NE(dialog_module::tooltip_atom, 0);
  dialog_module::hook_table = new sl_hook_control;
  dialog_module::dlg_dll_destroy();
  WNDCLASSEXA wc{};
  for (const class_expectation& row : table) EXPECT_FALSE(GetClassInfoExA(nullptr, row.name, &wc)) << row.name;
  EXPECT_FALSE(GetClassInfoExA(nullptr, "dlg_tooltip_class", &wc));
  EXPECT_EQ(dialog_module::tooltip_atom, 0);
  EXPECT_EQ(dialog_module::hook_table, nullptr);
  EXPECT_EQ(dialog_module::rich_edit_loaded(), 0);
  for (int i = 0; i < 21; ++i) EXPECT_EQ(dialog_module::window_class_atom(i), 0);

  // Twice does nothing.
  dialog_module::dlg_dll_destroy();
  EXPECT_EQ(dialog_module::hook_table, nullptr);

  // register_window_classes may run again after the shutdown.
  EXPECT_EQ(dialog_module::register_window_classes(), 0);
  EXPECT_NE(dialog_module::window_class_atom(5), 0);
  dialog_module::dlg_dll_destroy();
}
