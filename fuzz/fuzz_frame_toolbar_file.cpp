// Fuzz target: "toolbar.dat". The input is written to a private file and
// read by a toolbar manager (no windows): never more toolbars or items than
// its tables, every dock side and item type known; the sizes of each
// toolbar and where a point docks are worked out for every toolbar.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Frame/frame/toolbar_manager.h"
#include "Platform/user_interface.h"

namespace {

std::string toolbar_file() {
  static std::string name = [] {
    platform::ui_set_quiet(true);
    auto folder = std::filesystem::temp_directory_path() / ("fuzz_frame_toolbar_file_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return (folder / "toolbar.dat").string();
  }();
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(toolbar_file(), std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                        static_cast<std::streamsize>(size));
  toolbarmanager manager;
  manager.read_file(toolbar_file().c_str());
  if (manager.toolbar_count < 0 || manager.toolbar_count > TB_MAX_TOOLBARS) __builtin_trap();
  manager.client_rect = win::RECT{0, 0, 640, 480};
  for (int i = 0; i < manager.toolbar_count; ++i) {
    toolbar* bar = manager.toolbars[i];
    if (bar->side < TB_TOP || bar->side > TB_FLOATING || bar->item_count > TB_MAX_ITEMS) __builtin_trap();
    for (int t = 0; t < bar->item_count; ++t)
      if (bar->items[t]->item.type < TB_BUTTON || bar->items[t]->item.type > TB_TOGGLE) __builtin_trap();
    int w = 0, h = 0;
    bar->natural_size(&w, &h);
    bar->width = w, bar->height = h;
    bar->y = bar->home_y % 1000, bar->x = bar->home_x % 1000;
    win::RECT r{bar->x, bar->y, bar->x + w, bar->y + h};
    int side = manager.can_dock(win::POINT{bar->x, bar->y}, &r);
    if (side < TB_TOP || side > TB_FLOATING) __builtin_trap();
  }
  return 0;
}
