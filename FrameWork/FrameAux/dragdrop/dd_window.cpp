// The drag-and-drop record and the table of view windows over file drops.
#include "FrameWork/FrameAux/dragdrop/dd_window.h"

#include <mutex>
#include <sys/stat.h>

#include "FrameWork/Support/core/result_codes.h"

dd_window::dd_window() : target(nullptr), cursor{0, 0}, item_count(0), names("dd_window"), view(nullptr) {}

dd_window::~dd_window() = default;

int dd_window::reset() {
  items.clear();
  item_count = 0;
  return names.reset();
}

int dd_window::add_item(const char* name, uint8_t flags) {
  int offset = 0;
  // Offset 0 means none, so the pool's first byte is a spare terminator.
  if (names.get_pool_size() == 0) {
    int result = names.put_string("", 0, &offset);
    if (result < 0) return result;
  }
  int result = names.put_string(name ? name : "", -1, &offset);
  if (result < 0) return result;
  items.push_back({static_cast<uint32_t>(offset), flags});
  item_count = static_cast<int32_t>(items.size());
  return 0;
}

const char* dd_window::item_name(int index) {
  if (index < 0 || index >= item_count) return nullptr;
  return names.get_string_pointer(static_cast<int>(items[index].name));
}

namespace dragdrop {

namespace {

struct listed_window {
  HWND window;
  void* view;
};

std::mutex table_lock;
std::vector<listed_window> table;
dd_view_operations_s operations{};

bool is_folder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

void set_view_operations(const dd_view_operations_s& given) { operations = given; }

int add_vic_window(HWND window, void* view) {
  if (!window || !view) return ERROR_PARAMETER;
  std::lock_guard hold(table_lock);
  for (auto& entry : table)
    if (entry.window == window) {
      entry.view = view;
      return 0;
    }
  table.push_back({window, view});
  return 0;
}

int remove_vic_window(HWND window) {
  std::lock_guard hold(table_lock);
  for (auto it = table.begin(); it != table.end(); ++it)
    if (it->window == window) {
      table.erase(it);
      return 0;
    }
  return ERROR_EOD;
}

void* find_vic_window(HWND window) {
  std::lock_guard hold(table_lock);
  for (auto& entry : table)
    if (entry.window == window) return entry.view;
  return nullptr;
}

int deliver_file_drop(HWND window, win::POINT point, const std::vector<std::string>& paths) {
  void* view = find_vic_window(window);
  if (!view || !operations.drag_target_enter) return ERROR_EOD;
  dd_window drag;
  drag.target = window;
  drag.cursor = point;
  drag.view = view;
  for (const auto& path : paths) {
    int result = drag.add_item(path.c_str(), is_folder(path) ? DD_ITEM_FOLDER : 0);
    if (result < 0) return result;
  }
  int accepted = operations.drag_target_enter(view, &drag);
  if (accepted > 0 && operations.drag_target_over) accepted = operations.drag_target_over(view, &drag);
  if (accepted <= 0) {
    if (operations.drag_target_leave) operations.drag_target_leave(view, &drag);
    return 0;
  }
  return operations.drag_target_drop ? operations.drag_target_drop(view, &drag) : 0;
}

}  // namespace dragdrop
