// The project database's life: construction, initialize and destroy, the
// project options of the defaults file, the entry table's insert and delete
// and the string pool that owns every entry and dependency-record text.
#include "FrameWork/Project/database/pdb_class.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/Frame/frame/app_manager.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"

int pdb_class::project_preferences_enabled = 0;

namespace {

constexpr char PLACEHOLDER[] = "--";

// The six texts of an entry that live in the pool, in the order insert
// copies them.
template <typename Entry, typename Visit>
void visit_entry_texts(Entry& entry, Visit visit) {
  visit(entry.name);
  visit(entry.document_type);
  visit(entry.description);
  visit(entry.comment);
  visit(entry.edit_status);
  visit(entry.switches);
}

}  // namespace

pdb_class::pdb_class() : other_properties("PDB"), preferences("PDB"), strings("PDB") {
  clear_fixed();
  entry_path_mode = 0;
  server_list_enabled = 0;
  no_base_path_option = 0;
  std::memset(disabled_functions, 0, sizeof disabled_functions);
  std::memset(column_widths, 0, sizeof column_widths);
  std::memset(&hooks, 0, sizeof hooks);
  std::memset(&entries, 0, sizeof entries);
  std::memset(&dependency_chains, 0, sizeof dependency_chains);
  std::memset(&dependency_records, 0, sizeof dependency_records);
  std::memset(&distribution_list, 0, sizeof distribution_list);
  strings.set_owner_only();
  // A failure leaves the object constructed but empty.
  if (allocate_blocks() >= 0) start_strings();
  reset_view_settings();
}

pdb_class::~pdb_class() { destroy(); }

// The base path, the properties and the server slots.
void pdb_class::clear_fixed() {
  base_path[0] = 0;
  protect_virtual_entries = 0;
  for (char*& property : properties) property = nullptr;
  std::memset(properties_text, 0, sizeof properties_text);
  std::memcpy(properties_text, PLACEHOLDER, sizeof PLACEHOLDER);
  std::memset(servers, 0, sizeof servers);
  proof_options = 0;
}

int pdb_class::allocate_blocks() {
  int result = mem::alloc(&entries, sizeof(pdb_entry_s), "PM", "PDB", TABLE_GROWTH_STEP, 0);
  if (result < 0) return result;
  entries.growth_step = TABLE_GROWTH_STEP;
  entries.used = 0;
  result = mem::alloc(&dependency_chains, sizeof(int32_t), "DLM", "PDB", 64, 0);
  if (result < 0) return result;
  dependency_chains.used = 0;
  // Chain 0 is taken at once: real chains are numbered from 1.
  int first = 0;
  const int32_t none = -1;
  result = mem::list_create_new_thread(&dependency_chains, &none, &first);
  if (result < 0) return result;
  result = mem::alloc(&dependency_records, sizeof(pdl_entry_s), "DM", "PDB", 64, 0);
  if (result < 0) return result;
  dependency_records.used = 0;
  result = mem::create_slot_array(&dependency_records);
  if (result < 0) return result;
  result = mem::alloc(&distribution_list, sizeof(pdb_distribution_s), "PPM", "PDB", 8, 0);
  if (result < 0) return result;
  distribution_list.used = 0;
  return 0;
}

void pdb_class::release_blocks() {
  for (mem_acd_s* block : {&entries, &dependency_chains, &dependency_records, &distribution_list})
    if (mem::is_allocated(block)) mem::release(block);
}

int pdb_class::start_strings() {
  int result = 0;
  if (!strings.is_pool_allocated()) result = strings.init_pool(POOL_START_SIZE);
  else result = strings.reset();
  if (result < 0) return result;
  return strings.put_string(PLACEHOLDER, -1, static_cast<int*>(nullptr));
}

void pdb_class::destroy_extra_values() {
  if (!mem::is_allocated(&entries)) return;
  for (int i = 0; i < entries.used; ++i) {
    delete entry(i)->extra_values;
    entry(i)->extra_values = nullptr;
  }
}

int pdb_class::initialize() {
  close();
  current_name = "";
  clear_fixed();
  destroy_extra_values();
  release_blocks();
  int result = allocate_blocks();
  if (result < 0) return result;
  result = start_strings();
  if (result < 0) return result;
  if (other_properties.is_pool_allocated()) other_properties.reset();
  if (preferences_loaded) {
    auto* manager = static_cast<app_manager*>(support::app()->amc);
    if (app_manager::is_valid_class(manager)) manager->application_settings_load(static_cast<const char*>(nullptr));
    if (preferences.is_pool_allocated()) preferences.reset();
    preferences_loaded = 0;
  }
  change_counter = 0;
  return reset_view_settings();
}

int pdb_class::destroy() {
  destroy_extra_values();
  close();
  release_blocks();
  return 0;
}

int pdb_class::is_function_disabled(int function_id) const {
  for (int id : disabled_functions) {
    if (id == 0) break;
    if (id == function_id) return 1;
  }
  return 0;
}

// ---- Project options ----

int pdb_class::load_project_options_from_ini() {
  ini settings;
  const std::string program = support::program_folder() + "Templates/Project Defaults.ini";
  settings.set_filename(program.c_str(), "Project Defaults.ini");
  settings.set_section("Project Options");
  int value = 0;
  if (settings.read("Entry Path Mode", &value) >= 0) entry_path_mode = value;
  if (settings.read("Enable Server List", &value) >= 0) server_list_enabled = value ? 1 : 0;
  if (settings.read("No Base Path Option", &value) >= 0) no_base_path_option = value ? 1 : 0;
  const struct {
    const char* key;
    uint32_t bit;
  } view_keys[] = {{"View Gridlines", PDB_VIEW_GRIDLINES},
                   {"View All Columns", PDB_VIEW_ALL_COLUMNS},
                   {"View File Path", PDB_VIEW_FILE_PATH},
                   {"View Property Inspector", PDB_VIEW_PROPERTY_INSPECTOR}};
  for (const auto& key : view_keys) {
    if (settings.read(key.key, &value) < 0) continue;
    if (value) view_flags |= key.bit;
    else view_flags &= ~key.bit;
  }
  if (settings.read("Project Preferences", &value) >= 0) project_preferences_enabled = value ? 1 : 0;
  return 0;
}

// ---- The string pool ----

// Calls visit with a reference to every pointer into `strings` that entries
// and dependency records hold.
template <typename Visit>
void pdb_class::for_each_pooled_pointer(Visit visit) {
  if (mem::is_allocated(&entries))
    for (int i = 0; i < entries.used; ++i) visit_entry_texts(*entry(i), visit);
  if (mem::is_allocated(&dependency_records))
    for (int i = 0; i < dependency_records.used; ++i) visit(record(i)->name);
}

// Room for `bytes` more bytes in the pool. Growing may move the pool, so
// every held pointer becomes an offset first and a pointer again after.
int pdb_class::make_room(int64_t bytes) {
  if (!strings.is_pool_allocated()) {
    int result = start_strings();
    if (result < 0) return result;
  }
  if (strings.get_remaining_pool_space() > bytes + 3) return 0;
  if (bytes > INT32_MAX / 2) return ERROR_MEMORY;
  char* start = strings.get_string_pointer(0);
  if (start == nullptr) return ERROR_CONDITION;
  const intptr_t base = reinterpret_cast<intptr_t>(start);
  const intptr_t limit = base + strings.get_pool_allocated_size();
  for_each_pooled_pointer([&](char*& text) {
    const intptr_t at = reinterpret_cast<intptr_t>(text);
    // Pointers outside the pool (none expected) are left alone.
    if (text != nullptr && at >= base && at < limit) text = reinterpret_cast<char*>(at - base + 1);
  });
  // Growing by half the pool at least keeps the rebasing of all the texts
  // to a few times while a project is read.
  const int64_t step = std::max<int64_t>(bytes + 256, strings.get_pool_allocated_size() / 2);
  const int grown = strings.pool_realloc(static_cast<int>(std::min<int64_t>(step, INT32_MAX / 2)));
  char* now = strings.get_string_pointer(0);
  if (now == nullptr) now = start;  // a failed growth leaves the block where it was
  const intptr_t new_base = reinterpret_cast<intptr_t>(now);
  const intptr_t new_limit = 1 + (grown < 0 ? limit - base : strings.get_pool_allocated_size());
  for_each_pooled_pointer([&](char*& text) {
    const intptr_t at = reinterpret_cast<intptr_t>(text);
    if (text != nullptr && at >= 1 && at < new_limit) text = reinterpret_cast<char*>(new_base + at - 1);
  });
  return grown < 0 ? grown : 0;
}

int pdb_class::add_string_to_pool(const char* text, int length, char** out) {
  if (length == -1) {
    if (text == nullptr) {
      mb::internal("pdb_class::add_string_to_pool", 1, -1);
      return ERROR_PARAMETER;
    }
    length = static_cast<int>(strnlen(text, INT32_MAX / 2));
  }
  if (length < 0) return ERROR_PARAMETER;
  // The text may itself lie in the pool, which growing moves.
  std::string copy;
  if (text) copy.assign(text, strnlen(text, static_cast<size_t>(length)));
  int result = make_room(static_cast<int64_t>(length) + 3);
  if (result < 0 || text == nullptr) return result;
  char* stored = nullptr;
  result = strings.put_string(copy.c_str(), static_cast<int>(copy.size()), &stored);
  if (result < 0) return result;
  if (out) *out = stored;
  return 0;
}

// Stores a text whose room is already made.
int pdb_class::store_text(const char* text, char** out) {
  char* stored = nullptr;
  const int result = strings.put_string(text, -1, &stored);
  if (result < 0) return result;
  *out = stored;
  return 0;
}

int pdb_class::release_pool_string(char* text) {
  if (text == nullptr) return 0;
  char* start = strings.get_string_pointer(0);
  if (start == nullptr || text < start || text >= start + strings.get_pool_size()) return ERROR_PARAMETER;
  std::memset(text, 0, std::strlen(text));
  return 0;
}

// ---- Insert and delete ----

int pdb_class::insert_entry(const pdb_entry_s* source, int index) {
  if (source == nullptr) return ERROR_PARAMETER;
  if (!mem::is_allocated(&entries)) return ERROR_CONDITION;
  if (index == -1) index = entries.used;
  if (index < 0 || index > entries.used) {
    mb::internal("pdb_class::insert_entry", 1, index);
    return ERROR_PARAMETER | 1;
  }
  if (entries.used + 2 >= entries.allocated) {
    const int result = mem::realloc(&entries, 0);
    if (result < 0) return result;
  }
  // The caller's texts are copied first: they may lie in the pool, and one
  // growth makes room for all six so storing them cannot move it.
  pdb_entry_s copy = *source;
  std::string texts[6];
  int64_t room = 0;
  int slot = 0;
  visit_entry_texts(copy, [&](char* text) {
    if (text) {
      texts[slot] = text;
      room += static_cast<int64_t>(texts[slot].size()) + 3;
    }
    ++slot;
  });
  int result = make_room(room);
  if (result < 0) return result;
  slot = 0;
  visit_entry_texts(copy, [&](char*& text) {
    if (text && result >= 0) result = store_text(texts[slot].c_str(), &text);
    ++slot;
  });
  if (result < 0) return result;
  pdb_entry_s* table = entry(0);
  std::memmove(table + index + 1, table + index, sizeof(pdb_entry_s) * (entries.used - index));
  table[index] = copy;
  ++entries.used;
  ++change_counter;
  return index;
}

int pdb_class::delete_entry(int index) {
  if (!mem::is_allocated(&entries) || index < 0 || index >= entries.used) {
    mb::internal("pdb_class::delete_entry", 1, index);
    return ERROR_PARAMETER | 1;
  }
  pdb_entry_s* table = entry(0);
  delete table[index].extra_values;
  std::memmove(table + index, table + index + 1, sizeof(pdb_entry_s) * (entries.used - index - 1));
  std::memset(table + entries.used - 1, 0, sizeof(pdb_entry_s));
  --entries.used;
  ++change_counter;
  return 0;
}

int pdb_class::reset_change_count() {
  change_counter = 0;
  return 0;
}

// ---- Property update ----

int pdb_class::update_entry_properties(int index, const pdb_entry_edit_s* edit) {
  int result = check_index(index, 0, "pdb_class::update_entry_properties");
  if (result < 0) return result;
  if (edit == nullptr) return ERROR_PARAMETER;
  const char* given[] = {edit->document_type, edit->description, edit->comment, edit->edit_status,
                         edit->switches};
  std::string texts[5];
  int64_t room = 0;
  for (int i = 0; i < 5; ++i)
    if (given[i]) {
      texts[i] = given[i];
      room += static_cast<int64_t>(texts[i].size()) + 3;
    }
  result = make_room(room);
  if (result < 0) return result;
  pdb_entry_s* target = entry(index);
  char** fields[] = {&target->document_type, &target->description, &target->comment, &target->edit_status,
                     &target->switches};
  for (int i = 0; i < 5; ++i) {
    if (!given[i]) continue;
    release_pool_string(*fields[i]);
    result = store_text(texts[i].c_str(), fields[i]);
    if (result < 0) return result;
  }
  if (edit->member_flags) string_to_member(edit->member_flags, &target->member_flags);
  ++change_counter;
  return 0;
}
