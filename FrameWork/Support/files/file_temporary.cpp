// The temporary file manager: every temporary file of the process is entered
// here with its owner, so that unload can delete what is left, and the
// start-up sweep removes the leftovers of runs that have ended.
#include "FrameWork/Support/files/file_temporary.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_table_names.h"
#include "FrameWork/Support/files/file_wide.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/file_system.h"
#include "Platform/process.h"

namespace file {

namespace {

struct tfm_entry_s {
  int32_t name_offset;
  char owner_id[TFM_OWNER_SIZE];  // empty: a free entry
};

constexpr int TFM_INITIAL_ENTRIES = 64;
constexpr const char* DEFAULT_OWNER = "(default)";

xStringPool* table = nullptr;

mutex& table_lock() {
  static mutex lock;
  return lock;
}

tfm_entry_s* entries(int* used) {
  return static_cast<tfm_entry_s*>(table->index_get_pointer(used));
}

// The entry at `index`, or null when the index is outside the table.
tfm_entry_s* entry_at(int index) {
  int used = 0;
  tfm_entry_s* all = entries(&used);
  return index >= 0 && index < used ? &all[index] : nullptr;
}

// The name without its folder, as the questions and the trace show it.
std::string file_part(const char* name) {
  std::string part(PATH_BUFFER_SIZE, '\0');
  if (get_filename(name, part.data(), PATH_BUFFER_SIZE) < 0) return name;
  part.resize(std::strlen(part.c_str()));
  return part;
}

}  // namespace

int tfm_get_stats(int* index_last, int* index_slots, int* pool_last, int* free_bytes) {
  if (!index_last || !index_slots || !pool_last || !free_bytes) return ERROR_PARAMETER;
  auto_mutex hold(&table_lock());
  if (!table) return ERROR_CONDITION;
  table->index_get_params(index_last, index_slots);
  *pool_last = table->get_pool_size();
  *free_bytes = 0;
  return 0;
}

mutex* tfm_get_lock() { return &table_lock(); }

int tfm_init() {
  auto_mutex hold(&table_lock());
  if (table) return 0;
  auto pool = std::make_unique<xStringPool>("TFM");
  int result = pool->index_initialize(sizeof(tfm_entry_s), TFM_INITIAL_ENTRIES);
  if (result >= 0) result = pool->put_string("TFM");
  if (result < 0) {
    pool->destroy_pool();
    return result;
  }
  table = pool.release();
  return 0;
}

int tfm_add_entry(const char* name, const char* owner_id) {
  if (!owner_id || !*owner_id) owner_id = DEFAULT_OWNER;
  size_t owner_length = strnlen(owner_id, TFM_OWNER_SIZE);
  if (owner_length >= TFM_OWNER_SIZE) {
    mb::internal("file::tfm_add_entry", 1, ERROR_PARAMETER);
    return ERROR_PARAMETER;
  }
  if (!name || !*name) return ERROR_PARAMETER;
  auto_mutex hold(&table_lock());
  int result = tfm_init();
  if (result < 0) return result;
  int offset = 0;
  if ((result = detail::store_table_name(table, name, &offset)) < 0) return result;
  int index = 0;
  if ((result = table->index_get_slot(&index)) < 0) {
    detail::erase_table_name(table, offset);
    return result;
  }
  tfm_entry_s* entry = entry_at(index);
  entry->name_offset = offset;
  std::memcpy(entry->owner_id, owner_id, owner_length);
  entry->owner_id[owner_length] = 0;
  return 0;
}

int tfm_find_file(const char* name, int* index_out) {
  auto_mutex hold(&table_lock());
  if (!table || !name) return ERROR_EOD;
  int used = 0;
  tfm_entry_s* all = entries(&used);
  std::string stored;
  for (int index = 0; index < used; ++index) {
    if (!all[index].owner_id[0]) continue;
    if (!detail::read_table_name(table, all[index].name_offset, &stored)) return ERROR_CONDITION;
    if (stored != name) continue;
    if (index_out) *index_out = index;
    return index;
  }
  return ERROR_EOD;
}

int tfm_get_owner(int index, char* owner) {
  auto_mutex hold(&table_lock());
  if (!table) return ERROR_EOD;
  tfm_entry_s* entry = entry_at(index);
  if (!entry || !entry->owner_id[0] || !owner) return ERROR_PARAMETER;
  std::memcpy(owner, entry->owner_id, TFM_OWNER_SIZE);
  return 0;
}

int tfm_delete_entry(int index) {
  auto_mutex hold(&table_lock());
  if (!table) {
    mb::internal("file::tfm_delete_entry", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  tfm_entry_s* entry = entry_at(index);
  if (!entry) {
    mb::internal("file::tfm_delete_entry", 2, ERROR_PARAMETER);
    return ERROR_PARAMETER;
  }
  if (!entry->owner_id[0]) {
    mb::internal("file::tfm_delete_entry", 3, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  detail::erase_table_name(table, entry->name_offset);
  std::memset(entry, 0, sizeof *entry);
  int result = table->index_add_slot(index);
  return result < 0 ? result : 0;
}

int tfm_destroy() {
  auto_mutex hold(&table_lock());
  if (!table) return ERROR_EOD;
  int used = 0;
  entries(&used);
  std::string name;
  for (int index = 0; index < used; ++index) {
    tfm_entry_s* entry = entry_at(index);
    if (!entry->owner_id[0] || !detail::read_table_name(table, entry->name_offset, &name)) continue;
    if (support::app()->dev_flag)
      support::adm_printf("file::tfm_destroy - ID %s, File: %s", entry->owner_id, file_part(name.c_str()).c_str());
    // Cloud copies go with the cloud connector's own handle table, which
    // this layer cannot reach; a file that cannot be deleted now is left
    // for the next start-up sweep.
    if (is_file_cloud(name.c_str())) continue;
    if (wapi_delete_file(name.c_str())) tfm_delete_entry(index);
  }
  table->destroy_pool();
  delete table;
  table = nullptr;
  return 0;
}

// ---- Start-up sweep ----

namespace {

// The process id in a leftover's name "<base>-<id>-...", or 0 when the name
// does not carry one.
uint32_t owner_process(const std::string& name, const std::string& base) {
  size_t at = base.size();
  if (name.size() <= at + 1 || name[at] != '-') return 0;
  uint64_t id = 0;
  size_t digits = 0;
  for (at++; at < name.size() && name[at] >= '0' && name[at] <= '9' && digits < 10; ++at, ++digits)
    id = id * 10 + static_cast<uint64_t>(name[at] - '0');
  if (!digits || at + 1 >= name.size() || name[at] != '-' || id == 0 || id > UINT32_MAX) return 0;
  return static_cast<uint32_t>(id);
}

// "<base>-<id>-<anything>": every temporary name the library makes has
// this form, whatever extension its caller gave it (a page made as .htm is
// as much a leftover as a .tmp), so the extension is not looked at.
bool is_leftover_name(const std::string& name, const std::string& base) {
  return name.compare(0, base.size(), base) == 0 && name.size() > base.size();
}

// Whether the owner of a leftover has ended; each owner is asked once. An
// owner that cannot be told about counts as running, so its files stay.
bool owner_ended(uint32_t owner, std::map<uint32_t, bool>* known) {
  auto found = known->find(owner);
  if (found != known->end()) return found->second;
  const bool ended = platform::process_exists(owner) == 0;
  known->emplace(owner, ended);
  return ended;
}

}  // namespace

namespace {
std::atomic<tfm_keep_filter> keep_filter{nullptr};
}  // namespace

int tfm_cleanup() {
  auto_mutex hold(&table_lock());
  if (table) {
    mb::internal("file::tfm_cleanup", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  const dll_control_s* record = support::app();
  if (!record->tmp_path[0]) {
    mb::internal("file::tfm_cleanup", 2, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  if (!record->tmp_base[0]) {
    mb::internal("file::tfm_cleanup", 3, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  std::string base(record->tmp_base, strnlen(record->tmp_base, sizeof record->tmp_base));
  std::string folder(record->tmp_path, strnlen(record->tmp_path, sizeof record->tmp_path));
  // The files named as ours with their owners. The folder's names are read
  // without a status or a path made for each, and only those that begin
  // with the prefix are kept: a shared temporary folder may hold many files
  // of others.
  std::vector<std::string> names;
  platform::fs_regular_file_names(folder.c_str(), &names, base.c_str());
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::vector<std::pair<std::string, uint32_t>> candidates;
  for (const std::string& name : names) {
    if (!is_leftover_name(name, base)) continue;
    uint32_t owner = owner_process(name, base);
    if (owner != 0) candidates.emplace_back(folder + name, owner);
  }
  if (candidates.empty()) return 0;
  // Only the owners named are asked about, not the whole process list: a
  // shared temporary folder may hold files of many live runs.
  std::map<uint32_t, bool> ended;
  std::vector<std::string> leftovers;
  for (auto& [path, owner] : candidates)
    if (owner_ended(owner, &ended)) leftovers.push_back(std::move(path));
  // Files a layer above still needs (recovery journals and their side
  // files) stay; everything else goes.
  std::set<std::string> kept;
  if (tfm_keep_filter filter = keep_filter.load()) {
    for (const std::string& name : leftovers) {
      std::vector<std::string> also;
      if (filter(name.c_str(), &also)) kept.insert(name);
      for (std::string& other : also) kept.insert(std::filesystem::path(other).lexically_normal().string());
    }
  }
  for (const std::string& name : leftovers) {
    if (kept.count(name) || kept.count(std::filesystem::path(name).lexically_normal().string())) continue;
    wapi_delete_file(name.c_str());  // failures are ignored
  }
  return 0;
}

void tfm_set_keep_filter(tfm_keep_filter filter) { keep_filter = filter; }

std::string tfm_name_stem() {
  const dll_control_s* record = support::app();
  std::string stem(record->tmp_path, strnlen(record->tmp_path, sizeof record->tmp_path));
  if (!stem.empty() && stem.back() != '/' && stem.back() != '\\') stem += '/';
  stem.append(record->tmp_base, strnlen(record->tmp_base, sizeof record->tmp_base));
  return stem + "-" + std::to_string(platform::current_process_id()) + "-";
}

// ---- Questions before overwriting ----

int query_overwrite(const char* name) {
  if (!name || !*name) return ERROR_PARAMETER;
  int result = 0;
  HANDLE handle = file::open(name, 0, &result);
  if (handle == INVALID_HANDLE_VALUE) {
    if ((result & 0xFFFF) == 2) return 0;  // nothing there to overwrite
    return ERROR_FILE | (result & 0xFFFF);
  }
  file::close(handle);
  return mb::ok_cancel(nullptr, 7034, file_part(name).c_str());
}

int query_save_read_only(const char* name) {
  if (!name) return ERROR_PARAMETER;
  return mb::ok_cancel(nullptr, 7031, file_part(name).c_str());
}

}  // namespace file
