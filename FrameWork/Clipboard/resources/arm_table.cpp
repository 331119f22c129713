// The process-wide table of temporary resource files: one slot per copied
// object, its temporary copy named from the record's temporary folder and a
// running counter, and deleted with its owner, on release and at unload.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Clipboard/resources/arm_table.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "Platform/clock_seam.h"
#include "Platform/file_handle.h"
#include "Platform/file_system.h"

namespace {

mem_acd_s table;
bool table_made = false;
uint16_t name_counter = 0;
bool orphans_added = false;
bool bad_index_reported = false;

int slot_count() { return table_made ? table.used : 0; }

cb_arm_entry_s* slot(int index) { return static_cast<cb_arm_entry_s*>(table.pointer) + index; }

bool in_use(int index) { return slot(index)->temp_name[0] != 0; }

int bad_index(const char* name) {
  if (!bad_index_reported) {
    bad_index_reported = true;
    mb::internal(name, 1, -1);
  }
  return ERROR_FATAL;
}

// Deletes the slot's file and hands the slot back.
int free_slot(int index) {
  ::file::delete_file(slot(index)->temp_name);
  std::memset(slot(index), 0, sizeof(cb_arm_entry_s));
  return mem::add_slot(&table, index);
}

// Makes the next name of the counter as a new, empty file; a name taken
// by a file already there moves on to the next value.
int make_temp_file(const char* source, char* out) {
  const dll_control_s* record = clip::app();
  char extension[CB_ARM_NAME_SIZE] = {};
  ::file::get_extension(source, extension, sizeof extension);
  for (int tries = 0; tries <= 0xFFFF; ++tries) {
    name_counter = static_cast<uint16_t>(name_counter + 1);
    char counter[16];
    std::snprintf(counter, sizeof counter, "_%04x", name_counter);
    std::string name = std::string(record->tmp_path) + record->tmp_base + counter + extension;
    if (name.size() >= CB_ARM_NAME_SIZE) return ERROR_OVERFLOW;
    platform::file_open_request request;
    request.read = false;
    request.write = true;
    request.create = true;
    request.exclusive = true;
    HANDLE made = platform::file_open_shared(name.c_str(), request);
    if (made != INVALID_HANDLE_VALUE) {
      platform::file_close(made);
      std::memcpy(out, name.c_str(), name.size() + 1);
      return 0;
    }
    platform::file_status status;
    if (!platform::fs_status(name.c_str(), &status) && !platform::fs_is_symbolic_link(name.c_str()))
      return ERROR_FILE;
  }
  return ERROR_OVERFLOW;
}

}  // namespace

namespace clip_resources {

void set_name_counter(uint16_t value) { name_counter = value; }
uint16_t name_counter_value() { return name_counter; }
int slot_total() { return slot_count(); }
bool orphan_flag() { return orphans_added; }

}  // namespace clip_resources

int copy_paste::arm_add_file(cb_arm_entry_s* entry, int* index) {
  if (entry == nullptr) return ERROR_PARAMETER;
  // 1.
  if (!table_made) {
    const int made = mem::alloc(&table, sizeof(cb_arm_entry_s), "ARM", "Clipboard", 0, 0);
    if (made < 0) return made;
    table_made = true;
    name_counter = static_cast<uint16_t>(platform::seam_tick_count_ms() & 0xFFFF);
  }
  // 2.
  int taken = 0;
  if (const int result = mem::get_slot(&table, &taken); result != 0) return result;
  // 3. and 4.
  if (const int result = make_temp_file(entry->source, entry->temp_name); result < 0) {
    mem::add_slot(&table, taken);
    return result;
  }
  // 5.
  std::memcpy(slot(taken), entry, sizeof *entry);
  if (entry->owner == nullptr) orphans_added = true;
  if (index != nullptr) *index = taken;
  return 0;
}

int copy_paste::arm_find_file(HWND owner, const char* source_name, int* index) {
  if (source_name == nullptr) return ERROR_EOD;
  for (int n = 0; n < slot_count(); ++n) {
    if (!in_use(n) || slot(n)->owner != owner || !clip::equal_no_case(slot(n)->source, source_name)) continue;
    if (index != nullptr) *index = n;
    return 0;
  }
  return ERROR_EOD;
}

int copy_paste::arm_find_temp_name(const char* temp_name, int* index) {
  if (temp_name == nullptr) return ERROR_EOD;
  for (int n = 0; n < slot_count(); ++n) {
    if (!in_use(n) || !clip::equal_no_case(slot(n)->temp_name, temp_name)) continue;
    if (index != nullptr) *index = n;
    return 0;
  }
  return ERROR_EOD;
}

int copy_paste::arm_get_entry(int index, cb_arm_entry_s* out) {
  if (index < 0 || index >= slot_count()) return bad_index("copy_paste::arm_get_entry");
  if (out != nullptr) std::memcpy(out, slot(index), sizeof *out);
  return 0;
}

int copy_paste::arm_entry_to_string(const cb_arm_entry_s* entry, char* out, int size) {
  if (entry == nullptr || out == nullptr) return ERROR_PARAMETER;
  out[0] = 0;
  const int limit = size > 0 ? size : CSV_DEFAULT_LIMIT;
  // Every byte may take three when encoded.
  std::string encoded(3 * CB_ARM_NAME_SIZE + 1, '\0');
  char flag[8], owner[32];
  std::snprintf(flag, sizeof flag, "%u", static_cast<unsigned>(entry->flag));
  std::snprintf(owner, sizeof owner, "%llX",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(entry->owner)));
  int position = 0;
  for (const char* name : {entry->source, entry->temp_name}) {
    if (const int result = ::file::encode_uri_component(name, encoded.data(), 0); result < 0) return result;
    if (const int result = csvString::append_field(encoded.c_str(), out, &position, limit, CSV_APF_QUOTE_AS_REQUIRED);
        result < 0)
      return result;
  }
  for (const char* field : {flag, owner})
    if (const int result = csvString::append_field(field, out, &position, limit, CSV_APF_QUOTE_AS_REQUIRED);
        result < 0)
      return result;
  return 0;
}

int copy_paste::arm_entry_to_string(int index, char* out, int size) {
  (void)size;
  if (index < 0 || index >= slot_count()) return bad_index("copy_paste::arm_entry_to_string");
  return arm_entry_to_string(slot(index), out, 0);
}

int copy_paste::arm_delete_owner(HWND owner) {
  for (int n = 0; n < slot_count(); ++n) {
    if (!in_use(n) || slot(n)->owner != owner) continue;
    if (const int result = free_slot(n); result < 0) return result;
  }
  return 0;
}

// Entries without an owner window are what clipboard data refers to: the
// release keeps them and removes the entries whose window owns them.
int copy_paste::arm_release_orphans() {
  if (!orphans_added) return 0;
  for (int n = 0; n < slot_count(); ++n) {
    if (!in_use(n) || slot(n)->owner == nullptr) continue;
    if (const int result = free_slot(n); result < 0) return result;
  }
  orphans_added = false;
  return 0;
}

int copy_paste::arm_destroy() {
  if (!table_made) return 0;
  for (int n = 0; n < slot_count(); ++n)
    if (in_use(n)) ::file::delete_file(slot(n)->temp_name);
  mem::release(&table);
  table_made = false;
  orphans_added = false;
  return 0;
}
