// Resources by module handle: the base library's own and those that other
// libraries register at start-up.
#include "FrameWork/Support/core/resource_table.h"

#include <array>
#include <mutex>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/strings/xstring_ascii.h"

namespace support {

// The base library's own table (resource_table_data.cpp).
const resource_entry_s* find_base_resource(const char* type, const char* name);

namespace {
struct module_resources {
  HINSTANCE module;
  resource_reader reader;
};
std::array<module_resources, 32> tables{};
std::mutex tables_lock;
}  // namespace

const resource_entry_s* find_resource_in(const resource_entry_s* table, int count, const char* type,
                                         const char* name) {
  if (table == nullptr || type == nullptr || name == nullptr) return nullptr;
  for (int i = 0; i < count; ++i)
    if (xString::detail::equal_no_case(type, table[i].type) && xString::detail::equal_no_case(name, table[i].name)) return &table[i];
  return nullptr;
}

int register_resource_table(HINSTANCE module, resource_reader reader) {
  std::lock_guard<std::mutex> hold(tables_lock);
  module_resources* free_slot = nullptr;
  for (module_resources& entry : tables) {
    if (entry.module == module && module) {
      entry.reader = reader;
      if (!reader) entry.module = nullptr;
      return 0;
    }
    if (!entry.module && !free_slot) free_slot = &entry;
  }
  if (!reader || !module) return 0;
  if (!free_slot) return ERROR_OVERFLOW;
  *free_slot = {module, reader};
  return 0;
}

const resource_entry_s* find_resource(HINSTANCE module, const char* type, const char* name) {
  if (type == nullptr || name == nullptr) return nullptr;
  if (!module || module == base_module()) return find_base_resource(type, name);
  std::lock_guard<std::mutex> hold(tables_lock);
  for (const module_resources& entry : tables)
    if (entry.module == module) return entry.reader(type, name);
  return nullptr;
}

}  // namespace support
