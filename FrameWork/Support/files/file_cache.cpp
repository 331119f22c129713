// The open-file cache: one record per downloaded address with its local
// copy, the one handle all opens share and the count of its users. Guarded
// by its own lock; the temporary-file table's lock is taken inside it when
// a copy is deleted.
#include "FrameWork/Support/files/file_cache.h"

#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path_detail.h"
#include "FrameWork/Support/files/file_table_names.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace file {

namespace {

struct icm_entry_s {
  int32_t source_name;  // 0: a free record
  uint32_t flags;
  int32_t cache_name;
  int32_t reserved;
  HANDLE handle;
  int32_t references;
  int32_t reserved2;
};
static_assert(sizeof(icm_entry_s) == 32, "a cache record is 32 bytes");

constexpr int ICM_INITIAL_ENTRIES = 32;
using detail::MAX_PATH_TEXT;

xStringPool* table = nullptr;
int free_text = 0;  // bytes of zeroed names waiting in the pool's text

mutex& table_lock() {
  static mutex lock;
  return lock;
}

// The built-in download: the address split into its parts and fetched by
// the URI layer's download into a new registered temporary file.
int download_by_http(const char* url, char* name_out, int no_cache) {
  auto components = std::make_unique<uri_components_s>();
  int result = get_uri_components(url, components.get());
  if (result < 0) {
    *name_out = 0;
    return result;
  }
  return http_get_file(components.get(), name_out, 0, no_cache);
}

icm_downloader downloader = &download_by_http;

icm_entry_s* entry_at(int index) {
  int used = 0;
  auto* all = static_cast<icm_entry_s*>(table->index_get_pointer(&used));
  return index >= 0 && index < used ? &all[index] : nullptr;
}

int entry_count() { return table->index_get_last_position(); }

// The checks every indexed operation starts with: steps 1 and 2.
icm_entry_s* checked_entry(const char* function, int index, int* result) {
  if (!table) {
    mb::internal(function, 1, ERROR_CONDITION);
    *result = ERROR_CONDITION;
    return nullptr;
  }
  icm_entry_s* entry = entry_at(index);
  if (!entry) {
    mb::internal(function, 2, ERROR_PARAMETER);
    *result = ERROR_PARAMETER;
  }
  return entry;
}

// Closes the copy's handle without consulting the cache, deletes the copy
// and drops its temporary-file registration (when the delete has not).
int delete_copy(const std::string& name, HANDLE handle) {
  int result = delete_file(name.c_str(), handle ? handle : INVALID_HANDLE_VALUE, FO_ICM_EXCLUDE | FO_TEMP_FILE);
  if (result < 0) return result;
  auto_mutex hold(tfm_get_lock());
  int index = 0;
  int found = tfm_find_file(name.c_str(), &index);
  if (IsSevere(found)) return found;
  return found < 0 ? 0 : tfm_delete_entry(index);
}

void copy_out(const std::string& text, char* name) {
  size_t length = std::min(text.size(), static_cast<size_t>(MAX_PATH_TEXT - 1));
  std::memcpy(name, text.data(), length);
  name[length] = 0;
}

// The handle's entry, its chosen name copied into `name`; the index or a code.
int handle_to_name(HANDLE handle, char* name, bool cache) {
  if (!name) return ERROR_PARAMETER;
  *name = 0;
  auto_mutex hold(&table_lock());
  int index = icm_find_handle(handle);
  if (index < 0) return index;
  icm_entry_s* entry = entry_at(index);
  std::string text;
  if (!detail::read_table_name(table, cache ? entry->cache_name : entry->source_name, &text))
    return ERROR_CONDITION;
  copy_out(text, name);
  return index;
}

int create_table() {
  auto pool = std::make_unique<xStringPool>("ICM");
  int result = pool->index_initialize(sizeof(icm_entry_s), ICM_INITIAL_ENTRIES);
  if (result >= 0) result = pool->put_string("ICM");
  if (result < 0) {
    pool->destroy_pool();
    return result;
  }
  table = pool.release();
  free_text = 0;
  return 0;
}

// Every record has gone: the text and the free list start over.
int reset_table() {
  table->index_memory.free_slot_count = 0;
  int result = table->reset();
  if (result >= 0) result = table->put_string("ICM");
  free_text = 0;
  return result < 0 ? result : 0;
}

bool any_entry_left() {
  for (int index = 0; index < entry_count(); ++index)
    if (entry_at(index)->source_name) return true;
  return false;
}

}  // namespace

int icm_get_stats(int* index_last, int* index_slots, int* pool_last, int* free_bytes) {
  if (!index_last || !index_slots || !pool_last || !free_bytes) return ERROR_PARAMETER;
  auto_mutex hold(&table_lock());
  if (!table) return ERROR_CONDITION;
  table->index_get_params(index_last, index_slots);
  *pool_last = table->get_pool_size();
  *free_bytes = free_text;
  return 0;
}

mutex* icm_get_lock() { return &table_lock(); }

int icm_init() {
  auto_mutex hold(&table_lock());
  return table ? 0 : create_table();
}

int icm_add_entry(const char* source_name, const char* cache_name, HANDLE handle, uint32_t flags) {
  if (!source_name || !*source_name || !cache_name || !*cache_name) return ERROR_PARAMETER;
  auto_mutex hold(&table_lock());
  int result = icm_init();
  if (result < 0) return result;
  int source = 0;
  int cache = 0;
  if ((result = detail::store_table_name(table, source_name, &source)) < 0) return result;
  if ((result = detail::store_table_name(table, cache_name, &cache)) < 0) {
    detail::erase_table_name(table, source);
    return result;
  }
  int index = 0;
  if ((result = table->index_get_slot(&index)) < 0) {
    detail::erase_table_name(table, source);
    detail::erase_table_name(table, cache);
    return result;
  }
  icm_entry_s* entry = entry_at(index);
  entry->source_name = source;
  entry->cache_name = cache;
  entry->flags = flags | ICM_IN_USE;
  entry->handle = handle;
  entry->references = 1;
  return 0;
}

int icm_find_file(const char* source_name, int* index) {
  auto_mutex hold(&table_lock());
  if (!table || !source_name) return ERROR_EOD;
  std::string stored;
  for (int at = 0; at < entry_count(); ++at) {
    const icm_entry_s* entry = entry_at(at);
    if (!entry->source_name || (entry->flags & (ICM_IN_USE | ICM_FLUSHED)) != ICM_IN_USE) continue;
    if (!detail::read_table_name(table, entry->source_name, &stored)) return ERROR_CONDITION;
    if (stored != source_name) continue;
    if (index) *index = at;
    return at;
  }
  return ERROR_EOD;
}

int icm_find_handle(HANDLE handle, int* index) {
  auto_mutex hold(&table_lock());
  if (!table) return ERROR_EOD;
  for (int at = 0; at < entry_count(); ++at) {
    const icm_entry_s* entry = entry_at(at);
    if (!entry->source_name || entry->handle != handle) continue;
    if (index) *index = at;
    return at;
  }
  return ERROR_EOD;
}

int icm_handle_to_cache_name(HANDLE handle, char* name) { return handle_to_name(handle, name, true); }

int icm_handle_to_source_name(HANDLE handle, char* name) { return handle_to_name(handle, name, false); }

HANDLE icm_get_file_handle(int index) {
  if (!table) return INVALID_HANDLE_VALUE;
  const icm_entry_s* entry = entry_at(index);
  return entry && entry->source_name ? entry->handle : INVALID_HANDLE_VALUE;
}

bool icm_get_entry_state(int index, int* references, uint32_t* flags) {
  auto_mutex hold(&table_lock());
  const icm_entry_s* entry = table ? entry_at(index) : nullptr;
  if (!entry || !entry->source_name) return false;
  if (references) *references = entry->references;
  if (flags) *flags = entry->flags;
  return true;
}

int icm_increment(int index) {
  auto_mutex hold(&table_lock());
  int result = 0;
  icm_entry_s* entry = checked_entry("file::icm_increment", index, &result);
  if (!entry) return result;
  if (!(entry->flags & ICM_IN_USE)) {
    mb::internal("file::icm_increment", 3, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  entry->references++;
  return 0;
}

int icm_decrement(int index) {
  auto_mutex hold(&table_lock());
  int result = 0;
  icm_entry_s* entry = checked_entry("file::icm_decrement", index, &result);
  if (!entry) return result;
  if (entry->references <= 0) {
    mb::internal("file::icm_decrement", 3, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // Without the removal mark the copy stays open for the next open.
  if (--entry->references > 0 || !(entry->flags & ICM_REMOVE_AT_RELEASE)) return 0;
  if (!detail::read_table_name(table, entry->cache_name, nullptr)) return ERROR_CONDITION;
  return icm_delete_entry(index);
}

int icm_delete_entry(int index) {
  auto_mutex hold(&table_lock());
  int result = 0;
  icm_entry_s* entry = checked_entry("file::icm_delete_entry", index, &result);
  if (!entry) return result;
  if (!entry->source_name) {
    mb::internal("file::icm_delete_entry", 2, ERROR_PARAMETER);
    return ERROR_PARAMETER;
  }
  std::string copy;
  if (!detail::read_table_name(table, entry->cache_name, &copy)) return ERROR_CONDITION;
  int source = entry->source_name;
  int cache = entry->cache_name;
  HANDLE handle = entry->handle;
  std::memset(entry, 0, sizeof *entry);
  table->index_add_slot(index);
  if ((result = delete_copy(copy, handle)) < 0) return result;
  for (int offset : {source, cache}) {
    int length = detail::erase_table_name(table, offset);
    if (length > 0) free_text += length;
  }
  return 0;
}

int icm_flush_file(const char* source_name) {
  auto_mutex hold(&table_lock());
  if (!table) return ERROR_EOD;
  if (!source_name) return ERROR_PARAMETER;
  std::string stored;
  for (int at = 0; at < entry_count(); ++at) {
    icm_entry_s* entry = entry_at(at);
    if (!entry->source_name || !(entry->flags & ICM_IN_USE)) continue;
    if (detail::read_table_name(table, entry->source_name, &stored) && stored == source_name)
      entry->flags |= ICM_FLUSHED;
  }
  // Downloads here keep no internet cache of their own to clear.
  return 0;
}

int icm_flush() {
  auto_mutex hold(&table_lock());
  if (!table) return ERROR_EOD;
  for (int at = 0; at < entry_count(); ++at) {
    icm_entry_s* entry = entry_at(at);
    if (!entry->source_name || !(entry->flags & ICM_IN_USE)) continue;
    if (entry->references > 0) {
      entry->flags = (entry->flags & ~ICM_IN_USE) | ICM_REMOVE_AT_RELEASE;
      continue;
    }
    int result = icm_delete_entry(at);
    if (result < 0) return result;
  }
  return any_entry_left() ? 0 : reset_table();
}

int icm_destroy() {
  auto_mutex hold(&table_lock());
  if (!table) return ERROR_EOD;
  // Every copy is tried, so one failure does not leave the rest on disk.
  int first_failure = 0;
  for (int at = 0; at < entry_count(); ++at) {
    if (!entry_at(at)->source_name) continue;
    int result = icm_delete_entry(at);
    if (result < 0 && first_failure == 0) first_failure = result;
  }
  table->destroy_pool();
  delete table;
  table = nullptr;
  free_text = 0;
  return first_failure;
}

// ---- Opening and closing an address ----

void icm_set_downloader(icm_downloader routine) { downloader = routine ? routine : &download_by_http; }

namespace {

HANDLE fail_open(int* result, int code) {
  if (result) *result = code;
  return INVALID_HANDLE_VALUE;
}

// A hit: one more user of the shared handle, which starts again at 0.
HANDLE reuse_entry(int index, int* result) {
  int code = icm_increment(index);
  if (code < 0) return fail_open(result, code);
  HANDLE handle = icm_get_file_handle(index);
  if (handle != INVALID_HANDLE_VALUE) set_position(handle, 0, 1);
  if (result) *result = 0;
  return handle;
}

}  // namespace

HANDLE icm_open_url(const char* url, uint32_t flags, int* result) {
  if (!url || !*url) return fail_open(result, ERROR_PARAMETER);
  {
    auto_mutex hold(&table_lock());
    int index = icm_find_file(url);
    if (IsSevere(index)) return fail_open(result, index);
    if (index >= 0) return reuse_entry(index, result);
  }
  int no_cache = (flags & FO_NO_HTTP_CACHE) ? 1 : 0;
  auto copy = std::make_unique<char[]>(MAX_PATH_TEXT);
  copy[0] = 0;
  int code = downloader(url, copy.get(), no_cache);
  if (code < 0) return fail_open(result, code);
  HANDLE handle = open(copy.get(), FO_READ | FO_SHARE_READ, &code);
  if (handle == INVALID_HANDLE_VALUE) {
    mb::internal("file::open", 1, ERROR_CONDITION);
    delete_copy(copy.get(), INVALID_HANDLE_VALUE);
    return fail_open(result, ERROR_CONDITION);
  }
  code = icm_add_entry(url, copy.get(), handle, no_cache ? ICM_REMOVE_AT_RELEASE : 0);
  if (code < 0) {
    delete_copy(copy.get(), handle);  // nobody could ever close or find it
    return fail_open(result, code);
  }
  if (result) *result = 0;
  return handle;
}

int icm_release_handle(HANDLE handle) {
  auto_mutex hold(&table_lock());
  int index = icm_find_handle(handle);
  return index < 0 ? index : icm_decrement(index);
}

}  // namespace file

namespace file {

int release_file_tables() {
  icm_destroy();
  tfm_destroy();
  return 0;
}

}  // namespace file
