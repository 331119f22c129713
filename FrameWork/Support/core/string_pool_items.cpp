// Item records of an xStringPool: 72-byte records in the index memory that
// give names and values stored in the text a title and a section, making a
// pool an in-memory settings table. With secure values, values are wiped
// when replaced or deleted and their space reused.
#include <algorithm>
#include <cstring>

#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

constexpr int ITEM_SIZE = static_cast<int>(sizeof(pool_item_entry_s));

// The entry at offset 0 of an item pool, so that offset 0 can mean "none".
constexpr char NO_STRING[] = "--";
constexpr int NO_STRING_SIZE = sizeof NO_STRING;  // with its terminator

char empty_text[1] = "";

int order_of(std::string_view first, std::string_view second) {
  int order = first.compare(second);  // unsigned byte order for char
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace

// ---- Records and their strings ----

pool_item_entry_s* xStringPool::record_at(int record) {
  if (index_memory.element_size != ITEM_SIZE || !index_memory.pointer || record < 0 || record >= index_memory.used)
    return nullptr;
  return static_cast<pool_item_entry_s*>(index_memory.pointer) + record;
}

std::string_view xStringPool::item_view(int string_offset) const {
  return string_offset > 0 ? entry_view(string_offset) : std::string_view();
}

char* xStringPool::item_string(int string_offset) {
  if (string_offset <= 0 || !has_text() || string_offset > size()) return empty_text;
  refresh_memory();
  return data + string_offset;
}

int xStringPool::copy_item_string(int string_offset, char* buffer, int buffer_size) {
  std::string_view text = item_view(string_offset);
  int length = static_cast<int>(text.size());
  int copied = buffer_size == 0 ? length : std::min(length, buffer_size - 1);
  std::memcpy(buffer, text.data(), static_cast<size_t>(copied));
  buffer[copied] = 0;
  if (buffer_size == 0) return 0;
  return length > buffer_size - 1 ? ERROR_OVERFLOW : length;
}

// Item operations work only on an index of item records (or none yet).
int xStringPool::item_check(const char* name) {
  if (mem::is_allocated(&index_memory) && index_memory.element_size != ITEM_SIZE) {
    mb::internal(name, 1, -1);
    return ERROR_CONDITION;
  }
  return 0;
}

int xStringPool::ensure_no_string_entry() {
  return is_data_available() ? 0 : put_string(NO_STRING, -1, static_cast<int*>(nullptr));
}

// An empty string points at the terminator of "--" instead of a stored
// empty entry: that would be a lone zero byte inside a run of zeros, where
// a secure value laid later would overwrite it.
int xStringPool::store_item_string(const char* text, int* offset) {
  if (text && !*text && has_text() && size() >= NO_STRING_SIZE - 1 && capacity() >= NO_STRING_SIZE &&
      std::memcmp(get_string_pointer(0), NO_STRING, NO_STRING_SIZE) == 0) {
    *offset = NO_STRING_SIZE - 1;
    return 0;
  }
  return put_string(text ? text : "", -1, offset);
}

bool xStringPool::item_in_current_group(const pool_item_entry_s& record) const {
  if (item_title && item_view(record.title) != item_view(item_title)) return false;
  if (item_section && item_view(record.section) != item_view(item_section)) return false;
  return true;
}

// The first record in use under the current title and section with this
// name. Free records never match, whatever their name is compared as.
int xStringPool::item_match(const char* name) {
  if (!name) return ERROR_PARAMETER;
  for (int record = 0; record < index_memory.used; ++record) {
    pool_item_entry_s* entry = record_at(record);
    if (!entry) return ERROR_EOD;
    if (entry->name && item_in_current_group(*entry) && item_view(entry->name) == name) return record;
  }
  return ERROR_EOD;
}

void xStringPool::wipe_item_value(int value_offset) {
  std::string_view old = item_view(value_offset);
  if (!old.empty()) std::memset(item_string(value_offset), 0, old.size());
}

// A secure value goes into the old value's place when it is shorter, else
// into a run of zeros long enough for it, else at the end.
int xStringPool::lay_secure_value(const char* value, int old_offset, int* offset) {
  int length = static_cast<int>(std::strlen(value));
  int old_length = static_cast<int>(item_view(old_offset).size());
  wipe_item_value(old_offset);
  if (length == 0) return store_item_string(value, offset);
  if (old_offset > 0 && length < old_length) {
    *offset = old_offset;
    return layer_string(old_offset, value, length);
  }
  int found = 0;
  if (find_zero_byte_area(length + 1, &found) >= 0) {
    *offset = found;
    return layer_string(found, value, length);
  }
  return put_string(value, length, offset);
}

// ---- Set-up ----

int xStringPool::item_initialize_pool(int count) {
  int result = 0;
  if (mem::is_allocated(&index_memory)) {
    if ((result = item_check("xStringPool::item_initialize_pool")) < 0) return result;
  } else if ((result = index_initialize(ITEM_SIZE, count)) < 0) {
    return result;
  }
  // "--" must stand at offset 0, so earlier text goes.
  if (is_data_available() && (result = reset()) < 0) return result;
  return put_string(NO_STRING, -1, static_cast<int*>(nullptr));
}

int xStringPool::item_is_initialized() {
  return mem::is_allocated(&index_memory) && index_memory.element_size == ITEM_SIZE ? 1 : 0;
}

int xStringPool::item_realloc(int count) {
  if (!item_is_initialized()) {
    mb::internal("xStringPool::item_realloc", 1, -1);
    return ERROR_CONDITION;
  }
  if (static_cast<int64_t>(count) + index_memory.used + 2 < index_memory.allocated) return 0;
  ++index_grow_count;
  int result = mem::realloc(&index_memory, 0);
  return result < 0 ? result : 0;
}

int xStringPool::item_get_count() {
  int count = 0;
  for (int record = 0; record < index_memory.used; ++record) {
    pool_item_entry_s* entry = record_at(record);
    if (entry && entry->name) ++count;
  }
  return count;
}

// ---- Current title and section ----

int xStringPool::item_set_title(const char* title, int* offset) {
  if (!title) {
    item_title = 0;
    if (offset) *offset = 0;
    return 0;
  }
  int found = -1;
  for (int record = 0; record < index_memory.used && found < 0; ++record) {
    pool_item_entry_s* entry = record_at(record);
    if (entry && entry->title > 0 && item_view(entry->title) == title) found = entry->title;
  }
  int result = 0;
  if (found < 0 && ((result = ensure_no_string_entry()) < 0 || (result = store_item_string(title, &found)) < 0))
    return result;
  item_title = found;
  if (offset) *offset = found;
  return 0;
}

int xStringPool::item_set_section(const char* section, int* offset) {
  if (!section) {
    item_section = 0;
    if (offset) *offset = 0;
    return 0;
  }
  int found = -1;
  for (int record = 0; record < index_memory.used && found < 0; ++record) {
    pool_item_entry_s* entry = record_at(record);
    if (entry && entry->section > 0 && item_view(entry->section) == section) found = entry->section;
  }
  int result = 0;
  if (found < 0 && ((result = ensure_no_string_entry()) < 0 || (result = store_item_string(section, &found)) < 0))
    return result;
  item_section = found;
  if (offset) *offset = found;
  return 0;
}

// ---- Adding, replacing, deleting ----

int xStringPool::item_add_entry(const char* name, const char* value) {
  if (!name) return ERROR_PARAMETER;
  int result = item_check("xStringPool::item_add_entry");
  if (result < 0 || (result = ensure_no_string_entry()) < 0) return result;
  if (!mem::is_allocated(&index_memory) && (result = index_initialize(ITEM_SIZE, 0)) < 0) return result;
  int record = 0;
  if ((result = mem::get_slot(&index_memory, &record)) < 0) return result;
  int name_offset = 0, value_offset = 0;
  result = store_item_string(name, &name_offset);
  if (result >= 0 && value)
    result = (pool_flags & POOL_SECURE_VALUES) ? lay_secure_value(value, 0, &value_offset)
                                               : store_item_string(value, &value_offset);
  if (result < 0) {
    mem::add_slot(&index_memory, record);  // the record goes back rather than stay half made
    return result;
  }
  pool_item_entry_s* entry = record_at(record);
  entry->name = name_offset;
  entry->value = value_offset;
  entry->title = item_title;
  entry->section = item_section;
  return 0;
}

int xStringPool::item_set_entry(const char* name, const char* value) {
  int result = item_check("xStringPool::item_set_entry");
  if (result < 0) return result;
  int record = item_match(name);
  if (record == ERROR_PARAMETER) return record;
  if (record < 0) return item_add_entry(name, value);
  int old_offset = record_at(record)->value;
  int value_offset = 0;
  if (!value) {
    if (pool_flags & POOL_SECURE_VALUES) wipe_item_value(old_offset);
  } else if (pool_flags & POOL_SECURE_VALUES) {
    result = lay_secure_value(value, old_offset, &value_offset);
  } else {
    result = store_item_string(value, &value_offset);
  }
  if (result < 0) return result;
  record_at(record)->value = value_offset;
  return 0;
}

int xStringPool::item_delete_entry(const char* name) {
  int result = item_check("xStringPool::item_delete_entry");
  if (result < 0) return result;
  int record = item_match(name);
  return record < 0 ? record : item_delete_entry(record);
}

int xStringPool::item_delete_entry(int record) {
  int result = item_check("xStringPool::item_delete_entry");
  if (result < 0) return result;
  pool_item_entry_s* entry = record_at(record);
  if (!entry) return ERROR_RANGE;
  if (!entry->name) return ERROR_EOD;
  if (pool_flags & POOL_SECURE_VALUES) wipe_item_value(entry->value);
  std::memset(entry, 0, sizeof *entry);
  result = mem::add_slot(&index_memory, record);
  return result < 0 ? result : 0;
}

// ---- Finding ----

int xStringPool::item_find_entry(const char* name, const char* section, const char* title) {
  if (!name) return ERROR_PARAMETER;
  for (int record = 0; record < index_memory.used; ++record) {
    pool_item_entry_s* entry = record_at(record);
    if (!entry) return ERROR_EOD;
    if (!entry->name) continue;
    if (title && item_view(entry->title) != title) continue;
    if (section && item_view(entry->section) != section) continue;
    if (item_view(entry->name) == name) return record;
  }
  return ERROR_EOD;
}

int xStringPool::item_find_title(const char* title, int* position) {
  if (!title) return ERROR_PARAMETER;
  for (int record = std::max(position ? *position : 0, 0); record < index_memory.used; ++record) {
    pool_item_entry_s* entry = record_at(record);
    if (entry && entry->title > 0 && item_view(entry->title) == title) {
      if (position) *position = record;
      return record;
    }
  }
  if (position) *position = index_memory.used;
  return ERROR_EOD;
}

int xStringPool::item_find_section(const char* section, int* position) {
  if (!section) return ERROR_PARAMETER;
  for (int record = std::max(position ? *position : 0, 0); record < index_memory.used; ++record) {
    pool_item_entry_s* entry = record_at(record);
    if (entry && entry->section > 0 && item_view(entry->section) == section) {
      if (position) *position = record;
      return record;
    }
  }
  if (position) *position = index_memory.used;
  return ERROR_EOD;
}

// ---- Reading records ----

int xStringPool::item_get_name(int record, char* buffer, int buffer_size) {
  if (!buffer || buffer_size < 0) return ERROR_PARAMETER;
  *buffer = 0;
  pool_item_entry_s* entry = record_at(record);
  if (!entry || !entry->name) return ERROR_EOD;
  return copy_item_string(entry->name, buffer, buffer_size);
}

int xStringPool::item_get_data(int record, char* buffer, int buffer_size) {
  if (!buffer || buffer_size < 0) return ERROR_PARAMETER;
  *buffer = 0;
  pool_item_entry_s* entry = record_at(record);
  if (!entry || !entry->name || entry->value <= 0) return ERROR_EOD;
  return copy_item_string(entry->value, buffer, buffer_size);
}

char* xStringPool::item_get_name(int record) {
  pool_item_entry_s* entry = record_at(record);
  return entry && entry->name ? item_string(entry->name) : nullptr;
}

char* xStringPool::item_get_data(int record) {
  pool_item_entry_s* entry = record_at(record);
  return entry && entry->name && entry->value > 0 ? item_string(entry->value) : nullptr;
}

char* xStringPool::item_get_data(const char* name) {
  int record = item_match(name);
  return record < 0 ? nullptr : item_get_data(record);
}

int xStringPool::item_get_data(const char* name, char* buffer, int buffer_size) {
  if (!buffer || buffer_size < 0) return ERROR_PARAMETER;
  *buffer = 0;
  int record = item_match(name);
  return record < 0 ? ERROR_EOD : item_get_data(record, buffer, buffer_size);
}

int xStringPool::item_get_data(int record, pool_item_s* view) {
  if (!view) return ERROR_PARAMETER;
  std::memset(view, 0, sizeof *view);
  view->title = view->section = view->name = view->value = empty_text;
  pool_item_entry_s* entry = record_at(record);
  if (!entry) return ERROR_EOD;
  pool_item_entry_s copy = *entry;
  view->title = item_string(copy.title);
  view->section = item_string(copy.section);
  view->name = item_string(copy.name);
  view->value = item_string(copy.value);
  view->word2 = copy.word2;
  view->word3 = copy.word3;
  view->word4 = copy.word4;
  view->word5 = copy.word5;
  view->qword1 = copy.qword1;
  view->qword2 = copy.qword2;
  view->qword3 = copy.qword3;
  view->qword4 = copy.qword4;
  return 0;
}

pool_item_entry_s* xStringPool::item_get_record_pointer(int record) { return record_at(record); }

int xStringPool::item_dump_array() {
  for (int record = 0; record < index_memory.used; ++record) {
    pool_item_entry_s* entry = record_at(record);
    if (!entry) break;
    support::adm_printf("%3d %-24s %-24s %-24s %-24s", record, item_string(entry->title),
                           item_string(entry->section), item_string(entry->name), item_string(entry->value));
  }
  return 0;
}

int xStringPool::item_compare_index_record(void* pool, const void* first, const void* second) {
  auto* self = static_cast<xStringPool*>(pool);
  if (!self || !first || !second) return 0;
  pool_item_entry_s none{};
  const pool_item_entry_s* a = self->record_at(*static_cast<const int32_t*>(first));
  const pool_item_entry_s* b = self->record_at(*static_cast<const int32_t*>(second));
  if (!a) a = &none;
  if (!b) b = &none;
  int order = order_of(self->item_view(a->title), self->item_view(b->title));
  if (!order) order = order_of(self->item_view(a->section), self->item_view(b->section));
  if (!order) order = order_of(self->item_view(a->name), self->item_view(b->name));
  return order;
}
