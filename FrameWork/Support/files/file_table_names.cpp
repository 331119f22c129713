// Name storage shared by the temporary-file table and the open-file cache.
#include "FrameWork/Support/files/file_table_names.h"

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"

namespace file::detail {

int store_table_name(xStringPool* pool, const char* name, int* offset) {
  if (!pool || !name || !offset) return ERROR_PARAMETER;
  int length = static_cast<int>(std::strlen(name));
  auto_mutex hold(&pool->pool_lock);
  // A run of length + 1 zeros after a terminator holds the name and its own.
  int found = 0;
  if (length > 0 && pool->find_zero_byte_area(length + 1, &found) >= 0) {
    int result = pool->layer_string(found, name, length);
    if (result < 0) return result;
    *offset = found;
    return 0;
  }
  int result = pool->put_string(name, length, offset);
  return result < 0 ? result : 0;
}

bool read_table_name(xStringPool* pool, int offset, std::string* name) {
  if (!pool) return false;
  auto_mutex hold(&pool->pool_lock);
  if (offset <= 0 || offset >= pool->get_pool_size()) return false;
  const char* text = pool->get_string_pointer(offset);
  if (!text || !*text) return false;
  if (name) name->assign(text, strnlen(text, static_cast<size_t>(pool->get_pool_size() - offset)));
  return true;
}

int erase_table_name(xStringPool* pool, int offset) {
  auto_mutex hold(&pool->pool_lock);
  std::string name;
  if (!read_table_name(pool, offset, &name)) return ERROR_CONDITION;
  std::memset(pool->get_string_pointer(offset), 0, name.size());
  return static_cast<int>(name.size());
}

}  // namespace file::detail
