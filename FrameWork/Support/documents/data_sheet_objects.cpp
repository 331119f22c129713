// data_sheet list-box objects: the object store that list-box cells refer to
// through their control data, copies for cloned cells, and the grid's item
// lists ("list memory") read from and written back to attribute text.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_attributes.h"
#include "FrameWork/Support/strings/csv_string.h"

namespace {

// The item text follows the header directly, so this is also the distance from a record's offset
// to its items.
constexpr int OBJECT_HEADER = static_cast<int>(sizeof(ds_object_s));
// Room reserved behind a new list box's items beyond the item text.
constexpr int OBJECT_SPARE_ROOM = 513;
constexpr int VISIBLE_LINES_LIMIT = 15;
constexpr int LIST_TEXT_LIMIT = 2097151;
// Records start on four-byte boundaries so their header words are aligned.
inline int64_t aligned(int64_t offset) { return (offset + 3) & ~int64_t(3); }

// Copies item text, bars becoming zeros and backslash-bar a bar; returns the
// bytes written (no closing zeros) and the item count.
size_t split_items(const char* text, char* out, int* count) {
  // "a|b\|c|" becomes a, zero, b, bar, c, zero: 6 bytes and 3 items, the last one empty. An empty
  // text gives 0 bytes and 1 item. The output is never longer than the input, so a buffer of the
  // text's length plus the closing zeros is enough. A backslash before any other character is
  // kept.
  char* start = out;
  *count = 1;
  for (const char* p = text; *p != 0; ++p) {
    if (p[0] == '\\' && p[1] == '|') {
      *out++ = '|';
      ++p;
    } else if (*p == '|') {
      *out++ = 0;
      ++*count;
    } else {
      *out++ = *p;
    }
  }
  return static_cast<size_t>(out - start);
}

// Null and empty texts are refused, as are signs and blanks, so strtol can be used on an accepted
// text without further checks of its form.
bool is_all_digits(const char* text) {
  if (text == nullptr || *text == 0) return false;
  for (const char* p = text; *p != 0; ++p)
    if (*p < '0' || *p > '9') return false;
  return true;
}

// The first CSV field of a text, at most the attribute field limit.
std::string first_csv_field(const char* text) {
  csvString reader;
  reader.set_record(text);
  std::unique_ptr<char[]> field(new char[DS_ATTRIBUTE_FIELD_LIMIT + 1]);
  field[0] = 0;
  // A negative result from the reader gives an empty string, which object_load_list_memory treats
  // as a list without items.
  if (reader.get_field(field.get(), DS_ATTRIBUTE_FIELD_LIMIT + 1) < 0) return std::string();
  return std::string(field.get());
}

}  // namespace

// Makes every object index held by a cell meaningless, so it belongs where the cells go as well,
// as in reset_content. object_used must return to 0 because new offsets are worked out from it.
void data_sheet::object_release() {
  objects.clear();
  objects.shrink_to_fit();
  object_offsets.clear();
  object_offsets.shrink_to_fit();
  object_used = 0;
}

// Only makes room: object_used and the offset list are advanced by the caller once its record is
// written. The store may move here, so pointers into it taken before the call are no longer valid
// after it.
int data_sheet::object_alloc(int bytes) {
  if (bytes < 0) return ERROR_PARAMETER;
  try {
    if (objects.empty()) {
      objects.resize(std::max(bytes, 65536));
      object_offsets.reserve(4096);
      ++object_grow_count;
    } else if (int64_t(object_used) + bytes + 2 + 3 >= static_cast<int64_t>(objects.size())) {
      // Grows by 32768 bytes more than asked, so that a run of small objects does not move the
      // store each time. The limit below keeps offsets within 32 bits.
      int64_t capacity = static_cast<int64_t>(objects.size()) + 32768 + bytes;
      if (capacity > 0x7FFF0000) return ERROR_MEMORY;
      objects.resize(capacity);
      ++object_grow_count;
    }
    // At least two free entries are kept, so the push_back in the caller needs no new memory after
    // its record has been written.
    if (object_offsets.size() + 2 >= object_offsets.capacity())
      object_offsets.reserve(object_offsets.capacity() + 4096);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

// Appends a record made of header, zero-separated items and spare room, and returns its index or a
// negative error. Null items count as an empty text, which makes a list box with one empty item.
int data_sheet::object_create_list_box(const char* items, const char* selection, int row, int column) {
  if (items == nullptr) items = "";
  // Item text that lives in the store itself would move when the store grows.
  std::string held;
  if (!objects.empty() && items >= reinterpret_cast<const char*>(objects.data()) &&
      items < reinterpret_cast<const char*>(objects.data()) + objects.size()) {
    held = items;
    items = held.c_str();
  }
  size_t length = std::strlen(items);
  // Checked in size_t, before the length is narrowed to int for the request below.
  if (length > size_t(0x7FFF0000) - OBJECT_HEADER - OBJECT_SPARE_ROOM) return ERROR_MEMORY;
  // The new index equals the present count and must fit the index bits of a cell's control data.
  if (object_offsets.size() > DS_CD_OBJECT_INDEX_MASK) return ERROR_MEMORY;
  int result = object_alloc(static_cast<int>(length) + OBJECT_HEADER + OBJECT_SPARE_ROOM + 3);
  if (result < 0) return result;
  // Taken only after the allocation. A used size of 65 is rounded up to 68; the 3 extra bytes in
  // the request pay for this.
  int offset = static_cast<int>(aligned(object_used));
  ds_object_s head{};
  head.marker = DS_OBJECT_MARKER;
  head.type = DS_OBJECT_LIST_BOX;
  head.hot_item = -1;
  head.column = column;
  head.row = row;
  // An offset from the start of the store and not a pointer, so it stays right when the store
  // moves.
  head.item_offset = static_cast<uint32_t>(offset + OBJECT_HEADER);
  head.reserved_room = static_cast<uint32_t>(length + OBJECT_SPARE_ROOM);
  head.selected = -1;
  char* out = reinterpret_cast<char*>(objects.data()) + offset + OBJECT_HEADER;
  int count = 0;
  size_t written = split_items(items, out, &count);
  // The first zero ends the last item, the second ends the list. For "a|b" 3 bytes were written,
  // so item_bytes is 4 and size is the header plus 5.
  out[written] = 0;
  out[written + 1] = 0;
  head.item_count = static_cast<uint32_t>(count);
  head.visible_lines = static_cast<uint32_t>(std::min(count, VISIBLE_LINES_LIMIT));
  head.item_bytes = static_cast<uint32_t>(written + 1);
  head.size = static_cast<uint32_t>(OBJECT_HEADER + written + 2);
  // Fewer than ten digits keep the value at 999999999 or less, which fits 32 bits. With 3 items
  // "2" selects the last one; "3" leaves the selection at -1.
  if (is_all_digits(selection) && std::strlen(selection) < 10) {
    long value = std::strtol(selection, nullptr, 10);
    if (value < count) head.selected = static_cast<int32_t>(value);
  }
  std::memcpy(objects.data() + offset, &head, sizeof head);
  // The spare room is counted as used, so the next object starts behind it and the items can grow
  // in place.
  object_used = offset + OBJECT_HEADER + static_cast<int32_t>(length) + OBJECT_SPARE_ROOM;
  object_offsets.push_back(offset);
  return static_cast<int>(object_offsets.size()) - 1;
}

// Index -2 is answered as a list box without a lookup. Other indexes outside the store give
// ERROR_EOD.
int data_sheet::object_get_type(int index) const {
  if (index == -2) return static_cast<int>(DS_OBJECT_LIST_BOX);
  if (index < 0 || index >= static_cast<int>(object_offsets.size())) return ERROR_EOD;
  const ds_object_s* record = reinterpret_cast<const ds_object_s*>(objects.data() + object_offsets[index]);
  return static_cast<int>(record->type);
}

// The pointers handed out point into the store and hold only until it next grows. For an object of
// another type the call fails, but `record` is already set while `items` stays null.
int data_sheet::object_get_list_box(int index, ds_object_s** record, char** items) {
  if (record != nullptr) *record = nullptr;
  if (items != nullptr) *items = nullptr;
  if (index < 0 || index >= static_cast<int>(object_offsets.size())) {
    mb::internal("data_sheet::object_get_list_box", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  ds_object_s* found = reinterpret_cast<ds_object_s*>(objects.data() + object_offsets[index]);
  if (record != nullptr) *record = found;
  if (found->type != DS_OBJECT_LIST_BOX) {
    mb::internal("data_sheet::object_get_list_box", 2, -1);
    return ERROR_CONDITION;
  }
  if (items != nullptr) *items = reinterpret_cast<char*>(objects.data()) + found->item_offset;
  return 0;
}

// Appends a copy of the object named by the index bits and returns its index. The new reference
// keeps the control bits of the old one. Row and column in the copy are still those of the source;
// object_clean_up_references sets them to the cell that holds it.
int data_sheet::object_copy(uint32_t reference, uint32_t* new_reference) {
  int index = static_cast<int>(reference & DS_CD_OBJECT_INDEX_MASK);
  if (index >= static_cast<int>(object_offsets.size())) {
    mb::internal("data_sheet::object_copy", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  if (object_offsets.size() > DS_CD_OBJECT_INDEX_MASK) return ERROR_MEMORY;
  // Read as a value before the allocation, since a pointer to the source record might not survive
  // it.
  uint32_t size = reinterpret_cast<const ds_object_s*>(objects.data() + object_offsets[index])->size;
  int result = object_alloc(static_cast<int>(size) + 3);
  if (result < 0) return result;
  int offset = static_cast<int>(aligned(object_used));
  // The store may have moved: read the source again.
  std::memmove(objects.data() + offset, objects.data() + object_offsets[index], size);
  ds_object_s* copy = reinterpret_cast<ds_object_s*>(objects.data() + offset);
  // The copied header still holds the source's item offset; without this line both records would
  // share one item text.
  copy->item_offset = static_cast<uint32_t>(offset + OBJECT_HEADER);
  // The copy has no room beyond its own items.
  copy->reserved_room = size > uint32_t(OBJECT_HEADER) ? size - OBJECT_HEADER : 0;
  object_used = offset + static_cast<int32_t>(size);
  object_offsets.push_back(offset);
  int made = static_cast<int>(object_offsets.size()) - 1;
  if (new_reference != nullptr) *new_reference = static_cast<uint32_t>(made) | (reference & DS_CD_OBJECT_CONTROL_MASK);
  return made;
}

// The display type alone does not prove that a cell has an object: the callers test
// DS_CD_OBJECT_FLAG in the control data as well.
int data_sheet::object_is_type_object(uint32_t flags) {
  uint32_t type = flags & DS_CF_DISPLAY_TYPE_MASK;
  return type == DS_CF_DISPLAY_LISTBOX || type == DS_CF_DISPLAY_IMAGE || type == DS_CF_DISPLAY_HTML ? 1 : 0;
}

// Writes into each referenced list box the row and column of its cell. If two cells name one
// object, the later in row order wins. The first reference that is not a valid list box ends the
// walk with its error.
int data_sheet::object_clean_up_references() {
  if (object_used == 0) return 0;
  for (int row = 0; row < row_count; ++row) {
    for (int column = 0; column < column_count; ++column) {
      int32_t entry = get_map_position(row, column);
      // Only a plain entry is an index into cell_store: -1 marks an empty position, and entries
      // with type bits set are passed over.
      if (entry == -1 || (static_cast<uint32_t>(entry) & DS_MAP_TYPE_MASK) != 0) continue;
      if (entry >= static_cast<int>(cell_store.size())) continue;
      const ds_cell_s& cell = cell_store[entry];
      if ((cell.control_data & DS_CD_OBJECT_FLAG) == 0 || !object_is_type_object(cell.flags)) continue;
      ds_object_s* record = nullptr;
      int result = object_get_list_box(static_cast<int>(cell.control_data & DS_CD_OBJECT_INDEX_MASK), &record, nullptr);
      if (result < 0) return result;
      record->column = column;
      record->row = row;
    }
  }
  return 0;
}

// ---- List memory.

int data_sheet::object_load_list_memory(const char* text, mem_object* list) {
  if (list == nullptr) return ERROR_PARAMETER;
  // Emptied before the text is looked at, so that an empty text leaves an empty list and not the
  // old items.
  if (list->is_allocated()) {
    list->acd.used = 0;
    list->acd.index_used[0] = 0;
  }
  if (text == nullptr || *text == 0) return 0;
  std::string field = first_csv_field(text);
  if (field.empty()) return 0;
  int needed = static_cast<int>(field.size()) + 2;
  int result = 0;
  if (!list->is_allocated()) {
    if ((result = list->alloc(1, "LMM", "data_sheet", needed)) < 0) return result;
  } else if (list->acd.allocated < needed) {
    if ((result = list->realloc(-needed)) < 0) return result;
  }
  if (list->acd.index_handles[0] == nullptr && (result = list->create_index_array(0, 0)) < 0) return result;
  // Fetched only after the allocation above, which may have moved the block.
  char* block = static_cast<char*>(list->get_pointer());
  int count = 0;
  size_t written = split_items(field.c_str(), block, &count);
  block[written] = 0;
  int at = 0;
  // Records where each item starts. "red|green" is stored as red, zero, green, zero: the index
  // holds 0 and 4, and used becomes 10.
  for (int item = 0; item < count; ++item) {
    if (list->acd.index_used[0] + 2 >= list->acd.index_capacity[0] &&
        (result = list->realloc_index_array(0, 0)) < 0)
      return result;
    list->acd.index_arrays[0][item] = at;
    list->acd.index_used[0] = item + 1;
    at += static_cast<int>(std::strlen(block + at)) + 1;
  }
  list->acd.used = static_cast<int32_t>(written + 1);
  return 0;
}

// Exact, case-sensitive comparison; the first match wins and -1 means none. An empty text is not
// looked for, even if the list has an empty item.
int data_sheet::object_find_item_in_list_box(const char* text, mem_object* list) {
  if (text == nullptr || *text == 0 || list == nullptr || !list->is_allocated()) return -1;
  const char* block = static_cast<const char*>(list->get_pointer());
  for (int item = 0; item < list->acd.index_used[0]; ++item)
    if (std::strcmp(block + list->acd.index_arrays[0][item], text) == 0) return item;
  return -1;
}

int data_sheet::object_list_memory_to_edit_attribute(mem_object* list, char* output, int size) {
  if (output == nullptr) return ERROR_PARAMETER;
  // One byte is kept for the closing zero. "red|green" has 9 characters, so a size of 10 holds it,
  // while a size of 9 clears the output and gives ERROR_OVERFLOW. A size of 0 or less applies only
  // the general limit.
  int limit = size > 0 ? std::min(size - 1, LIST_TEXT_LIMIT) : LIST_TEXT_LIMIT;
  output[0] = 0;
  if (list == nullptr || !list->is_allocated()) return 0;
  const char* block = static_cast<const char*>(list->get_pointer());
  int at = 0;
  for (int item = 0; item < list->acd.index_used[0]; ++item) {
    const char* text = block + list->acd.index_arrays[0][item];
    int length = static_cast<int>(std::strlen(text));
    if (int64_t(at) + length + (item > 0 ? 1 : 0) > limit) {
      output[0] = 0;
      return ERROR_OVERFLOW;
    }
    if (item > 0) output[at++] = '|';
    std::memcpy(output + at, text, length);
    at += length;
  }
  output[at] = 0;
  return 0;
}
