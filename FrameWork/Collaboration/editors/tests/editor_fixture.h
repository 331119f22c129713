// What the editor tests share: the offscreen toolkit, silent message boxes
// (their text kept), a menu of a few functions in three groups, a record of
// the test's own with a template folder, readers of a dialog's controls and
// of a record's fields.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/tests/collab_fixture.h"
#include "tests/support/posted_steps.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/window.h"

namespace editor_testing {

using namespace win;

struct function_entry {
  int id;
  const char* code;
  const char* group;
  const char* menu_text;
  uint32_t flags;
};

// 0x2000000 marks the common functions, 0x800000 a pop-up.
inline const std::vector<function_entry>& functions() {
  static const std::vector<function_entry> all = {
      {5001, "FILE_OPEN", "File", "&Open...", 0x2000000}, {5002, "FILE_SAVE", "File", "&Save", 0x2000000},
      {5003, "FILE_CLOSE", "File", "&Close", 0},          {5101, "EDIT_COPY", "Edit", "&Copy", 0x2000000},
      {5102, "EDIT_PASTE", "Edit", "&Paste", 0},          {5201, "TOOLS_RUN", "Tools", "&Run Script...", 0},
      {5202, "TOOLS_MENU", "Tools", "Tools Menu", 0x800000},
  };
  return all;
}

inline menu_support& menu() {
  static menu_support* made = [] {
    auto* object = new menu_support;
    object->load_functions(nullptr, 0, 0, 1);
    for (const function_entry& each : functions()) {
      menu_function_s record{};
      record.FunctionID = each.id;
      record.ControlFlags = each.flags;
      std::strcpy(record.FunctionCode, each.code);
      std::strcpy(record.FunctionClass, each.group);
      std::strcpy(record.MenuEntryText, each.menu_text);
      std::strcpy(record.LongDescription, each.menu_text);
      std::strcpy(record.ShortDescription, each.code);
      object->add_function_record(&record);
    }
    return object;
  }();
  return *made;
}

inline std::string test_name() { return testing::UnitTest::GetInstance()->current_test_info()->name(); }

using strings = std::vector<std::string>;

// A record's field as its text.
inline std::string field(const cm_c_task_s& task, int which) { return collaboration::task_field(&task, which); }
inline std::string field(const cm_c_alert_s& alert, int which) { return collaboration::alert_field(&alert, which); }

class EditorTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    dialog_module::register_window_classes();
    support::app()->menu = &menu();
    folder = std::filesystem::path(collab_testing::config_home()) / ("editor-" + test_name());
    std::filesystem::create_directories(folder);
    std::strcpy(scope.record->template_path, folder.c_str());
  }
  void TearDown() override {
    platform::ui_set_quiet(false);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // "Task Settings.ini" of the template folder.
  void write_settings(const std::string& text) { std::ofstream(folder / "Task Settings.ini") << text; }
  // Runs open() with the steps under the watchdog; the dialog must end by them.
  int run(const char* caption, std::vector<std::function<void()>> steps, const std::function<int()>& open) {
    bool fired = false;
    const int result = posted_steps::run(caption, {"Edit Functions...", "Set Events That Task Blocks", caption},
                                         std::move(steps), open, &fired);
    EXPECT_FALSE(fired) << "the watchdog ended the dialog";
    return result;
  }

  collab_testing::record_scope scope;
  std::filesystem::path folder;
};

// A test whose items go to the user's data file, which it starts without
// and removes again; `object` is the collaboration object it works on.
class UserStoreTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    user_file = collab_testing::config_home() + "/Quorvane/Cadrel Collaboration.dat";
    std::filesystem::remove(user_file);
  }
  void TearDown() override {
    object.data_store_destroy_all();
    std::filesystem::remove(user_file);
    EditorTest::TearDown();
  }
  collaboration object;
  std::string user_file;
};

inline HWND window(const char* caption) { return FindWindowA(nullptr, caption); }

// Steps over several dialogs that follow one another: each step waits for
// its own window. The watchdog cancels every window named by a step.
struct window_step {
  std::string caption;
  std::function<void()> action;
};
struct window_steps_state {
  std::vector<window_step> steps;
  size_t next = 0;
  bool fired = false;
};
inline window_steps_state& window_steps() {
  static window_steps_state state;
  return state;
}
inline int run_window_steps(std::vector<window_step> steps, const std::function<int()>& open, bool* fired) {
  window_steps() = window_steps_state{std::move(steps), 0, false};
  UINT_PTR stepper = SetTimer(nullptr, 0, 60, [](HWND, UINT, UINT_PTR, DWORD) {
    window_steps_state& s = window_steps();
    if (s.next < s.steps.size() && window(s.steps[s.next].caption.c_str())) s.steps[s.next++].action();
  });
  UINT_PTR dog = SetTimer(nullptr, 0, 8000, [](HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    for (const window_step& step : window_steps().steps)
      if (HWND open_window = window(step.caption.c_str())) PostMessageA(open_window, WM_COMMAND, IDCANCEL, 0);
    window_steps().fired = true;
  });
  const int result = open();
  KillTimer(nullptr, stepper);
  KillTimer(nullptr, dog);
  *fired = window_steps().fired;
  return result;
}
// The page of a property sheet shown now.
inline HWND current_page(const char* caption) {
  return reinterpret_cast<HWND>(SendMessageA(window(caption), PSM_GETCURRENTPAGEHWND, 0, 0));
}
inline std::string text_of(HWND dialog, int id) {
  char text[8192] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}
inline void set_text(HWND dialog, int id, const std::string& text) { SetDlgItemTextA(dialog, id, text.c_str()); }
inline std::vector<std::string> combo_items(HWND dialog, int id) {
  std::vector<std::string> items;
  const int count = static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[512] = {};
    SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}
inline std::vector<std::string> list_items(HWND dialog, int id) {
  std::vector<std::string> items;
  const int count = static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[512] = {};
    SendDlgItemMessageA(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}
inline bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }
inline void press(HWND dialog, int id) { PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0); }
// A notification of a control to its dialog, as the control sends it.
inline void notify(HWND dialog, int id, int code) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}
inline void press_sheet(const char* caption, int button) { PostMessageA(window(caption), PSM_PRESSBUTTON, button, 0); }

}  // namespace editor_testing
