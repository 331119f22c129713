// String tables by module handle: the base library's own and those that other
// libraries register at start-up, so that boxes can load any module's message.
#include <algorithm>
#include <array>
#include <mutex>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"

namespace support {

namespace {
struct module_table {
  HINSTANCE module;
  string_table_reader reader;
};
std::array<module_table, 64> tables{};
std::mutex tables_lock;
const char base_module_mark = 0;
}  // namespace

HINSTANCE base_module() { return const_cast<char*>(&base_module_mark); }

int register_string_table(HINSTANCE module, string_table_reader reader) {
  std::lock_guard<std::mutex> hold(tables_lock);
  if (!module) return 0;
  if (!reader) {
    for (module_table& entry : tables)
      if (entry.module == module) entry = {};
    return 0;
  }
  module_table* free_slot = nullptr;
  for (module_table& entry : tables) {
    if (entry.module == module && entry.reader == reader) return 0;
    if (!entry.module && !free_slot) free_slot = &entry;
  }
  if (!free_slot) return ERROR_OVERFLOW;
  *free_slot = {module, reader};
  return 0;
}

const char* load_module_string(HINSTANCE module, int id) {
  if (!module || module == base_module()) return load_string(id);
  std::lock_guard<std::mutex> hold(tables_lock);
  for (const module_table& entry : tables)
    if (entry.module == module)
      if (const char* text = entry.reader(id)) return text;
  return nullptr;
}

const char* find_table_string(const string_table_entry* table, size_t count, int id) {
  const string_table_entry* end = table + count;
  const string_table_entry* found =
      std::lower_bound(table, end, id, [](const string_table_entry& e, int wanted) { return e.id < wanted; });
  return found != end && found->id == id ? found->text : nullptr;
}

}  // namespace support
