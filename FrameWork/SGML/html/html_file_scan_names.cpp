// The context scanner's name pools: ids and names, class names and
// referenced files met during a scan, as records whose texts live in one
// string pool. The records hold real pointers into that pool, so its growth
// turns them into offsets and back.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Records are added until two free ones remain; then the block grows by
// half its size (at least this many records).
constexpr int min_pool_growth = 64;

struct compare_context_s {
  const cfs_name_s* records;
  uint32_t flags;
};

cfs_name_s* records_of(mem_object* pool, int* count) {
  const bool allocated = pool->is_allocated();
  if (count) *count = allocated ? pool->acd.used : 0;
  return allocated ? static_cast<cfs_name_s*>(pool->get_pointer()) : nullptr;
}

}  // namespace

int html_file_scan::namespace_add(const char* text, uint32_t attribute) {
  return pool_add(&name_pool, text, attribute, true);
}

int html_file_scan::object_add(const char* text, uint32_t attribute) {
  return pool_add(&object_pool, text, attribute, true);
}

int html_file_scan::class_add(const char* text) { return pool_add(&class_pool, text, 0, false); }

int html_file_scan::pool_add(mem_object* pool, const char* text, uint32_t attribute, bool keep_attribute) {
  if (!text) text = "";
  if (!pool->is_allocated()) {
    const char* tag = pool == &name_pool ? "nsm" : pool == &class_pool ? "ccm" : "orm";
    if (const int rc = pool->alloc(sizeof(cfs_name_s), tag, "html_file_scan", 0); rc < 0) return rc;
  }
  // 1: room for this record and the zeroed one after it.
  if (pool->acd.used + 2 >= pool->acd.allocated) {
    const int more = std::max(min_pool_growth, pool->acd.allocated / 2);
    if (const int rc = pool->realloc(more); rc < 0) return rc;
  }
  // 2: the string pool grows (and the names move) before the record exists.
  const int length = static_cast<int>(std::strlen(text));
  if (!strings.is_data_available() || strings.test_pool_realloc(length)) {
    if (const int rc = add_string_to_pool(nullptr, length, nullptr); rc < 0) return rc;
  }
  // 3, 4: the record.
  cfs_name_s* records = static_cast<cfs_name_s*>(pool->get_pointer());
  cfs_name_s& record = records[pool->acd.used];
  std::memset(&record, 0, sizeof record);
  if (const int rc = add_string_to_pool(text, length, &record.name); rc < 0) {
    record.name = nullptr;
    return rc;
  }
  pool->acd.used++;
  record.x = access ? access->parse.item_start_x : 0;
  record.y = access ? access->parse.item_start_y : 0;
  record.element_token = access ? access->element.data.element : 0;
  if (keep_attribute) record.attribute_token = attribute;
  if (pool == &object_pool && record.name) std::memset(&records[pool->acd.used], 0, sizeof(cfs_name_s));
  return 0;
}

// Every name of the three pools becomes an offset from `delta` (to_offsets)
// or a pointer again.
void html_file_scan::shift_names(intptr_t delta, bool to_offsets) {
  for (mem_object* pool : {&name_pool, &class_pool, &object_pool}) {
    int count = 0;
    cfs_name_s* records = records_of(pool, &count);
    for (int i = 0; i < count; ++i) {
      if (!records[i].name) continue;
      const intptr_t value = reinterpret_cast<intptr_t>(records[i].name);
      records[i].name = reinterpret_cast<char*>(to_offsets ? value - delta : value + delta);
    }
  }
}

int html_file_scan::add_string_to_pool(const char* text, int length, char** out) {
  if (length < 0) length = text ? static_cast<int>(std::strlen(text)) : 0;
  // The pool's string 0 is "--", so no collected name stands at offset 0.
  if (!strings.is_data_available()) {
    char* first = nullptr;
    if (const int rc = strings.put_string("--", -1, &first); rc < 0) return rc;
  }
  if (strings.test_pool_realloc(length)) {
    char* base = strings.get_string_pointer(0);
    if (!base) return ERROR_CONDITION;
    shift_names(reinterpret_cast<intptr_t>(base), true);
    // Geometric growth keeps the re-pointing rare.
    const int grow = std::max(length + 64, strings.get_pool_size() / 2);
    const int rc = strings.pool_realloc(grow);
    char* moved = strings.get_string_pointer(0);
    if (rc < 0 || !moved) {
      // A failed growth leaves the block where it was.
      shift_names(reinterpret_cast<intptr_t>(moved ? moved : base), false);
      return rc < 0 ? rc : ERROR_CONDITION;
    }
    shift_names(reinterpret_cast<intptr_t>(moved), false);
  }
  if (!text) return 0;
  return strings.put_string(text, length, out);
}

cfs_name_s* html_file_scan::namespace_get_array(int* count) { return records_of(&name_pool, count); }
cfs_name_s* html_file_scan::class_get_array(int* count) { return records_of(&class_pool, count); }
cfs_name_s* html_file_scan::object_get_array(int* count) { return records_of(&object_pool, count); }

int html_file_scan::pool_index(mem_object* pool, std::vector<int>* index, int** out) {
  int count = 0;
  records_of(pool, &count);
  try {
    index->resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  for (int i = 0; i < count; ++i) (*index)[static_cast<size_t>(i)] = i;
  if (out) *out = index->data();
  return count;
}

int html_file_scan::namespace_get_index(int** index, int) { return pool_index(&name_pool, &name_index, index); }

int html_file_scan::class_get_index(int** index, int) { return pool_index(&class_pool, &class_index, index); }

int html_file_scan::object_get_index(int** index, uint32_t flags) {
  const int count = pool_index(&object_pool, &object_index, index);
  if (count <= 1 || !(flags & HFS_SORT_MASK)) return count;
  compare_context_s context{object_get_array(nullptr), flags};
  std::stable_sort(object_index.begin(), object_index.end(),
                   [&](const int& a, const int& b) { return object_data_compare(&context, &a, &b) < 0; });
  return count;
}

int html_file_scan::object_data_compare(void* context, const void* a, const void* b) {
  const auto* c = static_cast<const compare_context_s*>(context);
  const char* x = c->records[*static_cast<const int*>(a)].name;
  const char* y = c->records[*static_cast<const int*>(b)].name;
  const int order = std::strcmp(x ? x : "", y ? y : "");  // strcmp compares bytes as unsigned
  return (c->flags & HFS_SORT_DESCENDING) ? -order : order;
}

int html_file_scan::object_find(const char* text, int start) {
  int count = 0;
  const cfs_name_s* records = object_get_array(&count);
  if (!text || start < 0 || start >= count) return ERROR_EOD;
  for (int i = start; i < count; ++i)
    if (records[i].name && std::strcmp(records[i].name, text) == 0) return i;
  return ERROR_EOD;
}
