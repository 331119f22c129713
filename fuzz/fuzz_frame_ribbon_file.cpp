// Fuzz target: ribbon files. The input is written to a private file and
// loaded twice into a ribbon manager whose menu object defines a few
// functions; the groups are laid out and their overflow worked out. The
// manager never holds more ribbons, groups, tools or sub-groups than its
// tables, and every tool has a known kind.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Frame/frame/ribbon_manager.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/user_interface.h"

namespace {

std::string ribbon_file() {
  static std::string name = [] {
    auto folder = std::filesystem::temp_directory_path() / ("fuzz_frame_ribbon_file_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return (folder / "ribbon.dat").string();
  }();
  return name;
}

menu_support& menus() {
  static menu_support* object = [] {
    platform::ui_set_quiet(true);
    auto* m = new menu_support();
    m->load_functions(nullptr, 0, 0, 1);
    const char* codes[] = {"FILE_SAVE", "FILE_SAVE_ALL", "FILE_OPEN", "FILE_OPEN_POPUP", "HELP_POPUP", "EDIT_CUT"};
    for (int i = 0; i < 6; ++i) {
      menu_function_s r{};
      r.FunctionID = 11000 + i;
      std::snprintf(r.FunctionCode, sizeof r.FunctionCode, "%s", codes[i]);
      std::snprintf(r.RibbonText, sizeof r.RibbonText, "Tool %d", i);
      std::snprintf(r.RibbonShortcut, sizeof r.RibbonShortcut, "%c", 'A' + i);
      m->add_function_record(&r);
    }
    return m;
  }();
  return *object;
}

void check(const ribbonmanager& m) {
  if (m.count() < 0 || m.count() > RB_MAX_RIBBONS) __builtin_trap();
  for (int r = 0; r < m.count(); ++r) {
    ribbon_tab* tab = m.ribbon(r);
    if (tab->group_count > RB_MAX_GROUPS) __builtin_trap();
    for (int g = 0; g < tab->group_count; ++g) {
      ribbon_group* group = tab->groups[g];
      if (group->tool_count > RB_MAX_TOOLS || group->sub_group_count > RB_MAX_SUB_GROUPS) __builtin_trap();
      for (int s = 0; s < group->sub_group_count; ++s)
        if (group->sub_groups[s].count > RB_MAX_SUB_GROUP_TOOLS) __builtin_trap();
      for (int t = 0; t < group->tool_count; ++t)
        if (group->tools[t]->description.kind < RT_SMALL || group->tools[t]->description.kind > RT_CUSTOM)
          __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  support::app()->menu = &menus();
  std::ofstream(ribbon_file(), std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                       static_cast<std::streamsize>(size));
  ribbonmanager manager;
  manager.on_settings_change();
  manager.load(ribbon_file().c_str());
  manager.load(ribbon_file().c_str());
  check(manager);
  manager.layout_groups(false);
  for (int r = 0; r < manager.count(); ++r) manager.ribbon(r)->activate(size % 900);
  manager.show_shortcuts();
  for (size_t i = 0; i < size && i < 16; ++i) manager.shortcut_key_down(static_cast<char>(data[i]), nullptr);
  manager.shortcut_escape();
  check(manager);
  return 0;
}
