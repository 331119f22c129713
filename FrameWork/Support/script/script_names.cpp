// The process-wide name table and extension registry, the look-ups the
// loader makes, and the extension sessions that each script starts and ends.
#include "FrameWork/Support/script/script_names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"

namespace {

// Room for the keywords and built-in functions with the extensions' lists.
constexpr int NAME_TABLE_CAPACITY = 2048;
constexpr int TABLE_POOL_SIZE = 0x8000;

}  // namespace

// ---- script_name_table ----

script_name_table* script_name_table::process() {
  static script_name_table table;
  return &table;
}

int script_name_table::register_extension(const sl_dll_extension_s* extension) {
  if (extension == nullptr) return ERROR_PARAMETER;
  auto_mutex hold(&lock);
  if (built) return SL_DLL_TABLE_BUILT;
  if (count >= MAX_EXTENSIONS) return SL_DLL_REGISTRY_FULL;
  extensions[count] = *extension;
  extensions[count].display_name[sizeof extensions[count].display_name - 1] = 0;
  ++count;
  return 0;
}

namespace {

// One list of rows in name order: where it lies, or sorted into `own`.
struct name_run_s {
  const gtm_s_entry_s* rows = nullptr;
  size_t count = 0;
  std::vector<gtm_s_entry_s> own;
};

bool before(const gtm_s_entry_s& a, const gtm_s_entry_s& b) { return std::strcmp(a.name, b.name) < 0; }

// An extension's rows (count of them), read where they lie when they are in
// name order already (as gtm_sorted_list and an image leave them), else a
// copy sorted with equal names kept in list order.
void extension_run(const gtm_s_entry_s* list, size_t count, name_run_s* run) {
  bool in_order = true;
  for (size_t n = 1; n < count && in_order; ++n)
    if (before(list[n], list[n - 1])) in_order = false;
  if (in_order) {
    run->rows = list;
    run->count = count;
    return;
  }
  run->own.assign(list, list + count);
  std::stable_sort(run->own.begin(), run->own.end(), before);
  run->rows = run->own.data();
  run->count = count;
}

// How many names an extension hands over.
size_t extension_row_count(const sl_dll_extension_s& extension) {
  if (extension.names == nullptr) return extension.image != nullptr ? size_t(extension.image->count) : 0;
  size_t count = 0;
  while (extension.names[count].name != nullptr && extension.names[count].name[0] != 0) ++count;
  return count;
}

}  // namespace

int script_name_table::build() {
  if (built) return 0;
  auto_mutex hold(&lock);
  if (built) return 0;
  // The base table was sorted (and its entries checked) when the program
  // was compiled and is read where the program holds it.
  int result = table.load_checked_image(base_image());
  if (result < 0) {
    table.reset();
    return result;
  }
  // Each extension's names, as they lie, in a hash by name; the first row
  // of a name is the one a look-up finds when no other holds it. The names
  // stay where the extensions hold them, and an image's are hashed when the
  // program is compiled: the table is built without reading them.
  size_t total = 0;
  for (int at = 0; at < count; ++at) {
    first_rows[at] = static_cast<uint32_t>(total);
    total += extension_row_count(extensions[at]);
    if (total > ROW_BITS - 1) {
      table.reset();
      return ERROR_MEMORY;
    }
  }
  first_rows[count] = static_cast<uint32_t>(total);
  try {
    size_t size = 16;
    while (size < total * 2) size *= 2;
    slots.assign(size, 0);
  } catch (const std::bad_alloc&) {
    table.reset();
    slots.clear();
    return ERROR_MEMORY;
  }
  row_count = total;
  const size_t mask = slots.size() - 1;
  for (int at = 0; at < count; ++at) {
    const sl_dll_extension_s& extension = extensions[at];
    const uint32_t* hashes =
        extension.names == nullptr && extension.image != nullptr ? extension.image->name_hashes : nullptr;
    for (size_t n = first_rows[at]; n < first_rows[at + 1]; ++n) {
      const uint32_t hash = hashes != nullptr ? hashes[n - first_rows[at]] : gtm_name_hash(row_at(n).name);
      const uint32_t tag = hash & ~(ROW_BITS | HELD_AGAIN);
      for (size_t place = hash & mask;; place = (place + 1) & mask) {
        uint32_t& slot = slots[place];
        if (slot == 0) {
          slot = tag | static_cast<uint32_t>(n + 1);
          break;
        }
        if ((slot & ~(ROW_BITS | HELD_AGAIN)) == tag &&
            std::strcmp(row_at((slot & ROW_BITS) - 1).name, row_at(n).name) == 0) {
          slot |= HELD_AGAIN;
          break;
        }
      }
    }
  }
  built = true;
  return 0;
}

// (With the lock held, by merge.)
int script_name_table::sort_added() {
  if (added_sorted) return 0;
  // Each extension's list in name order, merged with the others: equal names
  // stay in registration order.
  try {
    std::vector<gtm_s_entry_s> sorted, next, held;
    sorted.reserve(row_count);
    next.reserve(row_count);
    for (int at = 0; at < count; ++at) {
      // (A list is read where it lies; only an image's rows are put into
      // one.)
      const gtm_s_entry_s* list = extensions[at].names;
      if (list == nullptr) {
        held.clear();
        sl_for_each_extension_name(extensions[at], [&held](const gtm_s_entry_s& row) { held.push_back(row); });
        list = held.data();
      }
      name_run_s run;
      extension_run(list, first_rows[at + 1] - first_rows[at], &run);
      next.resize(sorted.size() + run.count);
      std::merge(sorted.begin(), sorted.end(), run.rows, run.rows + run.count, next.begin(), before);
      sorted.swap(next);
    }
    added.swap(sorted);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  added_sorted = true;
  return 0;
}

int script_name_table::merge() {
  if (merged_built) return 0;
  auto_mutex hold(&lock);
  if (merged_built) return 0;
  // The base rows (in name order in the image) and the extensions' rows,
  // equal names in the order the lists were added: the base first, then the
  // extensions in registration order.
  int result = sort_added();
  if (result < 0) return result;
  result = merged.alloc(NAME_TABLE_CAPACITY, TABLE_POOL_SIZE);
  if (result < 0) return result;
  try {
    const sorted_image_s& image = base_image();
    std::vector<gtm_s_entry_s> base;
    base.reserve(static_cast<size_t>(image.count));
    for (int n = 0; n < image.count; ++n) base.push_back({image.names + image.sorted[n].name, image.sorted[n].token});
    std::vector<gtm_s_entry_s> rows(base.size() + added.size());
    std::merge(base.begin(), base.end(), added.begin(), added.end(), rows.begin(), before);
    result = merged.load_rows(rows.data(), static_cast<int>(rows.size()));
  } catch (const std::bad_alloc&) {
    result = ERROR_MEMORY;
  }
  if (result < 0) {
    merged.reset();
    return result;
  }
  merged_built = true;
  return 0;
}

bool script_name_table::is_built() { return built; }

int script_name_table::find(const char* word, uint32_t* code) {
  if (word == nullptr || !built) return ERROR_EOD;
  uint32_t found = 0;
  int held = table.string_to_token(word, &found) < 0 ? 0 : 1;
  if (!slots.empty()) {
    const uint32_t hash = gtm_name_hash(word);
    const uint32_t tag = hash & ~(ROW_BITS | HELD_AGAIN);
    const size_t mask = slots.size() - 1;
    for (size_t at = hash & mask; slots[at] != 0; at = (at + 1) & mask) {
      const uint32_t slot = slots[at];
      if ((slot & ~(ROW_BITS | HELD_AGAIN)) != tag) continue;
      const gtm_s_entry_s row = row_at((slot & ROW_BITS) - 1);
      if (std::strcmp(row.name, word) != 0) continue;
      const bool again = (slot & HELD_AGAIN) != 0;
      if (held == 0 && !again) found = row.token;
      held += again ? 2 : 1;
      break;
    }
  }
  if (held == 0) return ERROR_EOD;
  // A name held more than once is found as the one table of all the names
  // finds it.
  if (held > 1 && (merge() < 0 || merged.string_to_token(word, &found) < 0)) return ERROR_EOD;
  if (code != nullptr) *code = found;
  return 0;
}

int script_name_table::code_to_name(uint32_t code, char* out, int size) {
  if (out == nullptr || size <= 0) return ERROR_PARAMETER;
  out[0] = 0;
  if (!built) return ERROR_EOD;
  gtm* source = &table;
  if (row_count != 0) {
    if (merge() < 0) return ERROR_EOD;
    source = &merged;
  }
  if (!indexed) {
    // The index by code is made on the first look-up by code.
    auto_mutex hold(&lock);
    if (!indexed) {
      if (source->token_index_missing() && source->create_token_index() < 0) return ERROR_EOD;
      indexed = true;
    }
  }
  int position = 0;
  gtm_entry_s entry{};
  if (source->token_to_index(code, &position) < 0 || source->get_entry_by_index(position, &entry) < 0) return ERROR_EOD;
  std::strncpy(out, entry.name, size - 1);
  out[size - 1] = 0;
  return 0;
}

int script_name_table::get_count() { return built ? table.get_item_count() + static_cast<int>(row_count) : 0; }

const sl_dll_extension_s* script_name_table::extension(int index) const {
  if (index < 0 || index >= count) return nullptr;
  return &extensions[index];
}

int script_name_table::find_extension(uint32_t code, uint32_t mask) const {
  for (int at = 0; at < count; ++at)
    if (extensions[at].group_code == (code & mask)) return at;
  return -1;
}

// ---- script: names and sessions ----

int script::dll_register(const sl_dll_extension_s* extension) {
  return script_name_table::process()->register_extension(extension);
}

int script::dll_register_group(const sl_dll_group_s& group) {
  script_name_table* table = script_name_table::process();
  if (table->find_extension(group.group_code, 0xFFFFFFFFu) >= 0) return 0;
  sl_dll_extension_s extension{};
  extension.group_code = group.group_code;
  extension.names = group.names;
  std::snprintf(extension.display_name, sizeof extension.display_name, "%s",
                group.display_name != nullptr ? group.display_name : "");
  extension.session_start = group.session_start;
  extension.session_end = group.session_end;
  extension.object_release = group.object_release;
  extension.object_description = group.object_description;
  extension.dispatch = group.dispatch;
  extension.image = group.image;
  return table->register_extension(&extension);
}

void script::use_name_table(script_name_table* table) {
  // The sessions already started belong to the table in use.
  if (table == nullptr || sessions->started) return;
  names = table;
}

int script::keyword_load() { return names->build(); }

int script::keyword_to_token(const char* word, uint32_t* code) { return names->find(word, code); }

int script::is_sctipt_api_function(const char* word) {
  return script_name_table::process()->find(word, nullptr) == 0 ? 1 : 0;
}

int script::dll_session_initialize() {
  if (sessions->started) return 0;
  int count = names->extension_count();
  for (int at = 0; at < count; ++at) {
    const sl_dll_extension_s* extension = names->extension(at);
    sessions->slots[at].owner = this;
    if (extension->session_start != nullptr) extension->session_start(&sessions->slots[at]);
  }
  sessions->started_count = count;
  sessions->started = true;
  return 0;
}

int script::dll_session_destroy() {
  if (!sessions->started) return 0;
  for (int at = 0; at < sessions->started_count; ++at) {
    const sl_dll_extension_s* extension = names->extension(at);
    if (extension != nullptr && extension->session_end != nullptr) extension->session_end(&sessions->slots[at]);
  }
  sessions->started = false;
  sessions->started_count = 0;
  return 0;
}

sl_dll_session_s* script::dll_session(int extension_index) {
  if (extension_index < 0 || extension_index >= names->extension_count()) return nullptr;
  return &sessions->slots[extension_index];
}
