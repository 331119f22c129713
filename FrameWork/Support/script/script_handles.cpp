// The script's handle table: registering objects under their type, typed
// look-ups that count uses, and releasing entries one by one or all at the
// script's end, through the owning extension for extension types.
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/xml_mini_parse.h"
#include "Platform/clock.h"

// Objects enter the table through register_object, where a slot with a null object is free for
// reuse, so the index of a live entry does not move when others are released. The typed look-ups
// share find_object, which matches pointer and type, checks the object itself and counts the use.
// Release by pointer resolves to an index; the index form then picks the owning extension's
// callback, a delete written here, or the release function in the kinds row. destroy_objects runs
// that release over the whole table before clearing it.
sl_handle_kind_s sl_handles_s::kinds[SL_HANDLE_BUILT_IN_COUNT];
sl_handle_probes_s sl_handles_s::probes;

namespace {

constexpr int HANDLE_TABLE_CAPACITY = 16;

// The group byte sits on top, so a group of 0x80 or more makes the signed type negative:
// 0x80000000 is below zero, yet an extension type.
bool is_extension_type(int32_t type) { return type >= SL_HANDLE_EXTENSION_FIRST || type < 0; }

}  // namespace

int script::register_object(void* object, int type, int value, int not_owned) {
  if (object == nullptr) return ERROR_PARAMETER;
  sl_table<sl_handle_s>& table = handles.table;
  int result = table.allocate("HTM", HANDLE_TABLE_CAPACITY);
  // Room for one more entry is secured before anything is written, so a memory error leaves the
  // existing entries as they were.
  if (result >= 0) result = table.reserve(1);
  if (result < 0) return result;
  // The lowest free slot is taken first: with entries 0 to 2 and 1 released, the new object goes
  // to 1 and the count stays 3. Only a table without gaps grows.
  int index = 0;
  while (index < table.count() && table.at(index)->object != nullptr) index++;
  sl_handle_s entry{};
  entry.object = object;
  entry.type = type;
  entry.flags = not_owned ? SL_HANDLE_NOT_OWNED : 0;
  entry.age = static_cast<int64_t>(platform::tick_count_ms() - tick_run_start);
  entry.use_count = 1;
  entry.value = value;
  if (index < table.count()) {
    *table.at(index) = entry;
    return 0;
  }
  return table.append(&entry, 1, nullptr);
}

// Compares the pointer alone, without the type; if a pointer is registered twice, the lowest index
// answers.
int script::find_object_index(const void* object) {
  if (object == nullptr || !handles.table.is_allocated()) return ERROR_EOD;
  for (int n = 0; n < handles.table.count(); n++)
    if (handles.table.at(n)->object == object) return n;
  return ERROR_EOD;
}

// The default output log and the application log are answered before the table is searched, as
// they need no entry. A negative result is not always an error, since extension types can be
// negative too; compare it with ERROR_EOD.
int script::get_object_type(const void* object) {
  if (object != nullptr && object == default_output_log()) return SL_HANDLE_LOG;
  if (reinterpret_cast<uintptr_t>(object) == SL_APP_LOG_HANDLE) return SL_HANDLE_APPLICATION_LOG;
  int index = find_object_index(object);
  return index < 0 ? index : handles.table.at(index)->type;
}

int script::release_object(const void* object) {
  int index = find_object_index(object);
  return index < 0 ? index : release_object(index);
}

int script::release_object(int index) {
  if (!handles.table.is_allocated() || index < 0 || index >= handles.table.count()) return ERROR_SOFT;
  sl_handle_s* entry = handles.table.at(index);
  // A slot already free counts as released, so a repeated release by index returns 0.
  if (entry->object == nullptr) return 0;
  // SL_HANDLE_NOT_OWNED is not consulted for extension types: the callback runs either way and is
  // given the index, through which it can reach the entry. That is why the entry is wiped after
  // the callback here, not before it.
  if (is_extension_type(entry->type)) {
    int extension = names->find_extension(static_cast<uint32_t>(entry->type), SL_HANDLE_EXTENSION_GROUP_MASK);
    // With no extension for the group, nobody can free the object, and the entry stays in the
    // table.
    if (extension < 0) {
      mb::internal("script::release_object", 1, entry->type);
      return ERROR_CONDITION;
    }
    const sl_dll_extension_s* owner = names->extension(extension);
    // The extension's slot is this script's even before its session starts
    // (objects registered outside a run), and its release finds the entry
    // through it; without the owner the object would stay unfreed.
    sl_dll_session_s* session = dll_session(extension);
    if (session != nullptr) session->owner = this;
    if (owner->object_release != nullptr) owner->object_release(session, index);
    // The callback may have used the table; the entry is found again.
    *handles.table.at(index) = sl_handle_s{};
    return 0;
  }
  // The entry is copied and cleared before the object is freed, so a release function that comes
  // back to the table no longer finds the object and cannot free it twice.
  sl_handle_s kept = *entry;
  *entry = sl_handle_s{};
  if (kept.flags & SL_HANDLE_NOT_OWNED) return 0;
  switch (kept.type) {
    case SL_HANDLE_MAPPED_TEXT:
      delete static_cast<mapped_data*>(kept.object);
      break;
    case SL_HANDLE_POOL:
      delete static_cast<xStringPool*>(kept.object);
      break;
    case SL_HANDLE_LOG:
      // The default output log is only forgotten here, because default_output_log() still hands it
      // out.
      if (kept.object != default_output_log()) delete_log_class(static_cast<log*>(kept.object));
      break;
    case SL_HANDLE_DATA: {
      auto* block = static_cast<mem_acd_s*>(kept.object);
      // The block's memory is released while its descriptor still exists; the descriptor itself
      // goes second.
      mem::release(block);
      delete block;
      break;
    }
    case SL_HANDLE_XML_PARSE:
      delete static_cast<xml_mini_parse*>(kept.object);
      break;
    case SL_HANDLE_IMAGE: {
      auto* image = static_cast<sl_resource_object*>(kept.object);
      image->release();
      delete image;
      break;
    }
    case SL_HANDLE_CONSOLE:
    case SL_HANDLE_APPLICATION_LOG:
      break;
    default:
      // Only the upper bound needs a test, as negative types took the extension branch above. A
      // type from 22 up to 0x00FFFFFF has no row and is just forgotten.
      if (kept.type < SL_HANDLE_BUILT_IN_COUNT && sl_handles_s::kinds[kept.type].release != nullptr)
        sl_handles_s::kinds[kept.type].release(this, kept.object);
      break;
  }
  return 0;
}

int script::destroy_objects() {
  if (handles.table.is_allocated()) {
    // The count is read again on each pass, so an entry that a release callback appends is
    // released as well.
    for (int n = 0; n < handles.table.count(); n++)
      if (handles.table.at(n)->object != nullptr) release_object(n);
    handles.table.clear();
  }
  // The included files' text goes with the script's objects.
  for (int n = 1; n < program.efm.count(); n++) {
    // Entry 0 is left alone. Nulling the pointer lets destroy_objects run again, since deleting
    // null does nothing.
    delete program.efm.at(n)->pool;
    program.efm.at(n)->pool = nullptr;
  }
  return 0;
}

// ---- Typed look-ups ----

void* script::find_object(const void* object, int type) {
  if (object == nullptr || !handles.table.is_allocated()) return nullptr;
  for (int n = 0; n < handles.table.count(); n++) {
    sl_handle_s* entry = handles.table.at(n);
    // Until an entry matches, the handle is only compared, never dereferenced, so a script may
    // pass a meaningless number here.
    if (entry->object != object || entry->type != type) continue;
    // Kinds without a check of their own pass on the table match alone.
    bool valid = true;
    switch (type) {
      case SL_HANDLE_POOL: valid = xStringPool::is_valid_class(static_cast<const xStringPool*>(object)) != 0; break;
      case SL_HANDLE_LOG: valid = log::is_valid_class(static_cast<const log*>(object)) != 0; break;
      case SL_HANDLE_XML_PARSE:
        valid = xml_mini_parse::is_valid_class(static_cast<const xml_mini_parse*>(object)) != 0;
        break;
      case SL_HANDLE_WORD_PARSE: valid = is_valid_structure(object, SL_WORD_PARSE_SIZE, "sl_word_parse_s") != 0; break;
      case SL_HANDLE_CSV: valid = is_valid_structure(object, SL_CSV_SIZE, "sl_csv_s") != 0; break;
      // The data functions fill in the sheet and workbook class checks; the
      // stamps serve until they have.
      case SL_HANDLE_DATA_SHEET:
        valid = sl_handles_s::kinds[type].is_valid != nullptr
                    ? sl_handles_s::kinds[type].is_valid(object) != 0
                    : is_valid_structure(object, SL_DATA_SHEET_STAMP, "data_sheet") != 0;
        break;
      case SL_HANDLE_WORKBOOK:
        valid = sl_handles_s::kinds[type].is_valid != nullptr
                    ? sl_handles_s::kinds[type].is_valid(object) != 0
                    : is_valid_structure(object, SL_DATA_WORKBOOK_STAMP, "data_workbook") != 0;
        break;
      default:
        // Extension types reach this point too, negative ones included, so both bounds guard the
        // index into kinds.
        if (type >= 0 && type < SL_HANDLE_BUILT_IN_COUNT && sl_handles_s::kinds[type].is_valid != nullptr)
          valid = sl_handles_s::kinds[type].is_valid(object) != 0;
        break;
    }
    // A failed check ends the search and leaves use_count unchanged; the caller sees the same null
    // as for an unknown handle.
    if (!valid) return nullptr;
    entry->use_count++;
    return entry->object;
  }
  return nullptr;
}

// The void pointer is cast back unadjusted, so an object must be registered through a pointer to
// the very class its look-up returns. The same holds for the look-ups below.
xStringPool* script::find_pool_object(const void* object) {
  return static_cast<xStringPool*>(find_object(object, SL_HANDLE_POOL));
}

// The default output log is returned without a validity check or a use count.
log* script::find_log_object(const void* object) {
  // The default output log is every script's without registration.
  if (object != nullptr && object == default_output_log()) return default_output_log();
  return static_cast<log*>(find_object(object, SL_HANDLE_LOG));
}

mapped_data* script::find_mapped_text_object(const void* object) {
  return static_cast<mapped_data*>(find_object(object, SL_HANDLE_MAPPED_TEXT));
}

mem_acd_s* script::find_mem_object(const void* object) {
  return static_cast<mem_acd_s*>(find_object(object, SL_HANDLE_DATA));
}

xml_mini_parse* script::find_xml_parse_object(const void* object) {
  return static_cast<xml_mini_parse*>(find_object(object, SL_HANDLE_XML_PARSE));
}

data_sheet* script::find_data_sheet_object(const void* object) {
  return static_cast<data_sheet*>(find_object(object, SL_HANDLE_DATA_SHEET));
}

data_workbook* script::find_data_workbook_object(const void* object) {
  return static_cast<data_workbook*>(find_object(object, SL_HANDLE_WORKBOOK));
}

sl_resource_object* script::find_resource_object(const void* object) {
  return static_cast<sl_resource_object*>(find_object(object, SL_HANDLE_IMAGE));
}

// Expects a 4-byte size stamp at the start of the record and a NUL-terminated class name right
// behind it: a CSV record begins with 64, then "sl_csv_s" at byte 4. The name is read only once
// the stamp agrees.
int script::is_valid_structure(const void* record, uint32_t size, const char* name) {
  if (record == nullptr || name == nullptr) return 0;
  uint32_t stamp = 0;
  std::memcpy(&stamp, record, sizeof stamp);
  if (stamp != size) return 0;
  const char* text = static_cast<const char*>(record) + sizeof stamp;
  return std::strcmp(text, name) == 0 ? 1 : 0;
}

// ---- Logs ----

int script::delete_log_class(log* target) {
  delete target;
  return 0;
}

// While RF_CALLER_OUTPUT_LOG is set the log is not replaced, and the caller gets ERROR_SOFT.
int script::set_caller_default_log_class(log* target) {
  if (run_flags & RF_CALLER_OUTPUT_LOG) return ERROR_SOFT;
  use_default_output_log(target);
  return 0;
}
