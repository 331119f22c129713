// The dependency-record store of the project database and the chains of
// record slots that primary entries own, with the placeholder names and the
// project's newest file time.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/database/pdb_text.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_format.h"

namespace {

// The longest placeholder kind between the two pairs of colons.
constexpr size_t PLACEHOLDER_KIND_LIMIT = 126;
// Local time in the form YYYY-MM-DDTHH:MM:SS.
constexpr int NEWEST_TIME_FLAGS = 0x05010028;

}  // namespace

int pdb_class::da_add_entry(const pdl_entry_s* source) {
  if (source == nullptr) return ERROR_PARAMETER;
  if (!mem::is_allocated(&dependency_records)) return ERROR_CONDITION;
  const std::string name = source->name ? source->name : "";
  int result = make_room(static_cast<int64_t>(name.size()) + 3);
  if (result < 0) return result;
  char* stored = nullptr;
  result = store_text(name.c_str(), &stored);
  if (result < 0) return result;
  int slot = 0;
  result = mem::get_slot(&dependency_records, &slot);
  if (result < 0) return result;
  pdl_entry_s* target = record(slot);
  *target = *source;
  target->name = stored;
  return slot;
}

int pdb_class::da_delete_entry(int slot) {
  if (!mem::is_allocated(&dependency_records) || slot < 0 || slot >= dependency_records.used) {
    mb::internal("pdb_class::da_delete_entry", 1, slot);
    return ERROR_PARAMETER | 1;
  }
  std::memset(record(slot), 0, sizeof(pdl_entry_s));
  const int result = mem::add_slot(&dependency_records, slot);
  return result < 0 ? result : slot;
}

int pdb_class::da_find_entry(const char* name) {
  if (name == nullptr) return ERROR_PARAMETER;
  for (int i = 0; i < dependency_records.used; ++i)
    if (record(i)->name && std::strcmp(record(i)->name, name) == 0) return i;
  return ERROR_EOD;
}

int pdb_class::clear_dependecy_thread(int chain) {
  int result = mem::list_set_index(&dependency_chains, chain);
  if (result < 0) return result;
  int element = 0;
  const auto* slots = static_cast<const int32_t*>(dependency_chains.pointer);
  for (result = mem::list_first_item(&dependency_chains, &element); result >= 0;
       result = mem::list_next_item(&dependency_chains, &element)) {
    const int slot = slots[element];
    if (slot >= 0 && slot < dependency_records.used && record(slot)->reference_count > 0)
      --record(slot)->reference_count;
  }
  if (result != ERROR_EOD) return result;
  result = mem::list_delete_thread(&dependency_chains, chain);
  return result < 0 ? result : 0;
}

int pdb_class::append_dependency_list(int index, xStringPool* names) {
  int result = check_index(index, 0, "pdb_class::append_dependency_list");
  if (result < 0) return result;
  pdb_entry_s* target = entry(index);
  if (target->dependency_link > 0) {
    result = clear_dependecy_thread(target->dependency_link);
    if (result < 0) return result;
    target->dependency_link = 0;
  }
  if (names == nullptr) return 0;
  int used = 0;
  const auto* offsets = static_cast<const int32_t*>(names->index_get_pointer(&used));
  for (int i = 0; offsets && i < used; ++i)
    if (names->get_string_pointer(offsets[i]) == nullptr) return ERROR_CONDITION;
  return 0;
}

int pdb_class::append_dependency(int*, char*) { return 0; }

int pdb_class::clear_all_dependecy_threads() { return 0; }

// ---- Placeholders ----

int pdb_class::get_placeholder_type(const char* name, char* text, int size) {
  if (text) {
    if (size <= 0) size = 256;
    text[0] = 0;
  }
  if (name == nullptr || name[0] != ':' || name[1] != ':') return 0;
  const char* kind = name + 2;
  const char* close = std::strstr(kind, "::");
  if (close == nullptr || static_cast<size_t>(close - kind) > PLACEHOLDER_KIND_LIMIT) return 0;
  const bool title = pdb_text::equal_nc(std::string_view(kind, close - kind), "title");
  if (text == nullptr) return title ? static_cast<int>(PDB_FLAG_TITLE_PLACEHOLDER) : 0;
  if (title) std::snprintf(text, static_cast<size_t>(size), "%s", close + 2);
  return 0;
}

// ---- The newest file time ----

int pdb_class::get_last_modified_time(FILETIME* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  *out = FILETIME{0, 0};
  if (entries.used == 0) return ERROR_SOFT;
  FILETIME newest = entry(0)->modified_time;
  for (int i = 1; i < entries.used; ++i)
    if (date::compare_file_times(entry(i)->modified_time, newest) > 0) newest = entry(i)->modified_time;
  *out = newest;
  return 0;
}

int pdb_class::get_last_modified_time(char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  out[0] = 0;
  FILETIME newest{};
  const int result = get_last_modified_time(&newest);
  if (result < 0) return result;
  return date::file_time_to_string(newest, out, NEWEST_TIME_FLAGS) < 0 ? ERROR_SOFT : 0;
}
