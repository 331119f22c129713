// data_sheet cell access: reading and writing cell records, texts, flags,
// attribute strings and names, merges, the basis record, edit status, and
// replace_cells, the one writer that records undo and sends notices.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_attributes.h"
#include "FrameWork/Support/strings/csv_string.h"

namespace {

// Lets the pointer-returning get_cell_attributes report why it gave an empty string. It is kept
// per thread, and last_error hands it out.
thread_local int pointer_read_error = 0;

// The longest text replace_cell_text writes over the old one in place; a longer one is stored
// anew.
constexpr int COPY_LIMIT = 1048574;

}  // namespace

int data_sheet::last_error() { return pointer_read_error; }

// ---- Records.

int data_sheet::get_cell_record(int position, ds_cell_s* out) const {
  *out = ds_cell_s{};
  int32_t entry = get_map_position(position);
  // An empty cell gives a blank record and 1, not a negative code, so callers that test for less
  // than 0 treat it as a blank cell they can fill. The test comes before the mask because -1 has
  // the type bits set too.
  if (entry == -1) return 1;
  uint32_t type = static_cast<uint32_t>(entry) & DS_MAP_TYPE_MASK;
  if (type == 0 && entry < static_cast<int>(cell_store.size())) {
    *out = cell_store[entry];
    return 0;
  }
  // A basis entry keeps no record of its own: the fields come from basis_cell, and the bits below
  // the type are the text's offset in the pool, with 0 for no text.
  if (type == DS_MAP_BASIS) {
    *out = basis_cell;
    uint32_t offset = static_cast<uint32_t>(entry) & ~DS_MAP_TYPE_MASK;
    out->text = offset != 0 ? pool.at(offset) : nullptr;
    out->text_length = out->text != nullptr ? static_cast<uint32_t>(std::strlen(out->text)) : 0;
    return 0;
  }
  mb::internal("data_sheet::get_cell_record", 1, -1);
  return ERROR_CONDITION;
}

int data_sheet::get_cell_record(int row, int column, ds_cell_s* out) const {
  if (!is_in_sheet_scope(row, column)) {
    *out = ds_cell_s{};
    return ERROR_RANGE;
  }
  return get_cell_record(get_index_position(row, column), out);
}

// Unlike the row and column overload, this one logs a bad point and adds the number of the failing
// check to the code: 1 for y, the row, and 2 for x, the column.
int data_sheet::get_cell_record(ds_point_s point, ds_cell_s* out) const {
  *out = ds_cell_s{};
  if (point.y < 0 || point.y >= row_count) {
    mb::internal("data_sheet::get_cell_record", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  if (point.x < 0 || point.x >= column_count) {
    mb::internal("data_sheet::get_cell_record", 2, -1);
    return ERROR_PARAMETER | 2;
  }
  return get_cell_record(get_index_position(point.y, point.x), out);
}

// Cells already stored as basis entries are read through this one record, so replacing it changes
// what they return. Text and attributes are dropped because an entry carries its own text and
// basis cells have no attributes.
int data_sheet::set_basis_cell_record(const ds_cell_s* record) {
  basis_cell = *record;
  basis_cell.text = nullptr;
  basis_cell.attributes = nullptr;
  basis_cell.text_length = 0;
  basis_on = true;
  sheet_state |= 1;
  return 0;
}

// Text is not compared, since the entry can hold it. Text height and width are not compared
// either, so a matching cell reads back those of the basis. The dirty bit is part of flags and
// must match as well.
int data_sheet::is_basis_cell_match(const ds_cell_s* record) const {
  if (!basis_on || record == nullptr) return 0;
  return record->flags == basis_cell.flags && record->span_across == basis_cell.span_across &&
         record->span_down == basis_cell.span_down && record->style_index == basis_cell.style_index &&
         record->control_data == basis_cell.control_data && record->attributes == nullptr;
}

namespace {

// The basis reference of a record's text: its offset in the store (the text
// is stored when it lies outside), or a negative code.
int64_t basis_offset(ds_text_pool& pool, const char* text) {
  if (text == nullptr || *text == 0) return 0;
  // A text already in the pool is referred to where it lies, so rewriting a cell with its own text
  // adds no second copy.
  int64_t offset = pool.offset_of(text);
  if (offset >= 0) return offset;
  int stored = 0;
  if (pool.store(text, static_cast<int>(std::strlen(text)), &stored) == nullptr) return ERROR_MEMORY;
  return stored;
}

}  // namespace

int data_sheet::set_cell_record(int position, const ds_cell_s* record, int* slot_out) {
  // A matching record takes no slot: the map entry itself becomes the type bits plus the text
  // offset. A negative position has no map entry, so it goes on to take a slot.
  if (position >= 0 && is_basis_cell_match(record)) {
    int64_t offset = basis_offset(pool, record->text);
    if (offset < 0) return static_cast<int>(offset);
    if (position >= static_cast<int>(map.size())) map.resize(position + 1, -1);
    map[position] = static_cast<int32_t>(DS_MAP_BASIS | static_cast<uint32_t>(offset));
    if (slot_out != nullptr) *slot_out = map[position];
    return 0;
  }
  int32_t entry = get_map_position(position);
  int slot = -1;
  // A cell with a slot is written over in that slot, so whoever else holds the slot number sees
  // the new record. Empty and basis cells need a slot first.
  if (position >= 0 && entry != -1 && (static_cast<uint32_t>(entry) & DS_MAP_TYPE_MASK) == 0) {
    slot = entry;
  } else {
    // The slot is taken before the map is touched, so a failure leaves the cell as it was.
    int result = take_slot(&slot);
    if (result < 0) return result;
    // With a negative position the record is stored but no cell refers to it; slot_out is then the
    // way to learn its slot.
    if (position >= 0) {
      if (position >= static_cast<int>(map.size())) map.resize(position + 1, -1);
      map[position] = slot;
    }
  }
  // The pointers are copied, not the texts, so text and attributes must already be in the pool.
  // Setters call store_cell_text or add_string_to_pool before they come here.
  cell_store[slot] = *record;
  if (slot_out != nullptr) *slot_out = slot;
  return 0;
}

int data_sheet::set_cell_record(int row, int column, const ds_cell_s* record, int flag) {
  if (!is_in_sheet_scope(row, column)) return ERROR_RANGE;
  int position = get_index_position(row, column);
  // A nonzero flag puts the record in a fresh slot and leaves the contents of the old slot as they
  // were. A basis match needs no slot and takes the usual way.
  if (flag == 0 || is_basis_cell_match(record)) return set_cell_record(position, record, nullptr);
  int slot = 0;
  int result = take_slot(&slot);
  if (result < 0) return result;
  cell_store[slot] = *record;
  map[position] = slot;
  return 0;
}

// ---- State tests and slot-level writes.

int data_sheet::cell_flag(int row, int column, uint32_t bit) const {
  if (!is_in_sheet_scope(row, column)) return 0;
  ds_cell_s cell;
  // An empty cell returns 1 and so counts as having no flag set.
  if (get_cell_record(get_index_position(row, column), &cell) != 0) return 0;
  return (cell.flags & bit) != 0 ? 1 : 0;
}

// Passes the "keep" value for each argument, so only the dirty bit is cleared.
int data_sheet::reset_dirty_cell_flag(int row, int column) {
  return set_cell_dimensions(row, column, -1, -1, 0xFFFFFFFFu, 0xFFFFFFFFu);
}

int data_sheet::set_cell_dimensions(int row, int column, int text_height, int text_width, uint32_t control_data,
                                    uint32_t flags) {
  int32_t entry = is_in_sheet_scope(row, column) ? get_map_position(row, column) : -1;
  // A basis cell is refused along with an empty one: its record is shared, and a size written
  // there would show in every basis cell.
  if (entry == -1 || (static_cast<uint32_t>(entry) & DS_MAP_TYPE_MASK) == DS_MAP_BASIS) return ERROR_EOD;
  if ((static_cast<uint32_t>(entry) & DS_MAP_TYPE_MASK) != 0 || entry >= static_cast<int>(cell_store.size())) {
    mb::internal("data_sheet::reset_cell_dirty", 1, -1);
    return ERROR_CONDITION;
  }
  ds_cell_s& cell = cell_store[entry];
  cell.flags &= ~DS_CF_DIRTY;
  // The two sizes are written as a pair. If just one is given, -1 is stored for the other, so pass
  // both or neither.
  if (text_height != -1 || text_width != -1) {
    cell.text_height = static_cast<int16_t>(text_height);
    cell.text_width = static_cast<int16_t>(text_width);
  }
  if (control_data != 0xFFFFFFFFu) cell.control_data = control_data;
  // The dirty bit is masked out again so that the caller's flags cannot bring it back.
  if (flags != 0xFFFFFFFFu) cell.flags = flags & ~DS_CF_DIRTY;
  return 0;
}

// ---- Type, text and flags.

int data_sheet::get_cell_type(int row, int column, int* type) const {
  *type = 0;
  if (!is_in_sheet_scope(row, column)) return ERROR_RANGE;
  ds_cell_s cell;
  // An empty cell succeeds with type 0, taken from the blank record.
  int result = get_cell_record(get_index_position(row, column), &cell);
  if (result < 0) return result;
  *type = static_cast<int>(cell.flags & DS_CF_DISPLAY_TYPE_MASK);
  return 0;
}

// Reads the whole record, changes a part and writes it back, as the setters below do. This way
// records no undo and sends no notice. On an empty cell it starts from the blank record and so
// creates the cell.
int data_sheet::set_cell_type(int row, int column, int type) {
  if (!is_in_sheet_scope(row, column)) return ERROR_RANGE;
  ds_cell_s cell;
  int result = get_cell_record(row, column, &cell);
  if (result < 0) return result;
  cell.flags = (cell.flags & ~DS_CF_DISPLAY_TYPE_MASK) | (static_cast<uint32_t>(type) & DS_CF_DISPLAY_TYPE_MASK) |
               DS_CF_DIRTY;
  return set_cell_record(get_index_position(row, column), &cell, nullptr);
}

int data_sheet::get_cell_text(ds_point_s point, char* buffer) const {
  // Only the upper bounds give ERROR_EOD here; negative coordinates are left to the scope test of
  // the overload called next.
  if (point.y >= row_count || point.x >= column_count) return ERROR_EOD;
  return get_cell_text(point.y, point.x, buffer, 0);
}

// With a null buffer it only returns the length. With size 0 or less it copies without a limit, so
// the buffer must be large enough.
int data_sheet::get_cell_text(int row, int column, char* buffer, int size) const {
  if (buffer != nullptr) buffer[0] = 0;
  if (!is_in_sheet_scope(row, column)) return ERROR_RANGE;
  ds_cell_s cell;
  int result = get_cell_record(get_index_position(row, column), &cell);
  if (result < 0) return result;
  int length = cell.text != nullptr ? static_cast<int>(std::strlen(cell.text)) : 0;
  if (buffer == nullptr) return length;
  if (size <= 0) {
    if (length > 0) std::memcpy(buffer, cell.text, length);
    buffer[length] = 0;
    return length;
  }
  // One byte is kept for the closing zero. A text of 5 with size 4 gives 3 characters and
  // ERROR_OVERFLOW; with size 6 it gives all 5 and returns 5.
  int n = std::min(length, size - 1);
  if (n > 0) std::memcpy(buffer, cell.text, n);
  buffer[n] = 0;
  return n < length ? ERROR_OVERFLOW : length;
}

const char* data_sheet::get_cell_text(ds_point_s point) const {
  if (point.y >= row_count || point.x >= column_count) return nullptr;
  return get_cell_text(point.y, point.x);
}

// Null means the cell could not be read, while an empty string means it has no text. The pointer
// is to the cell's own text and not to a copy, so an in-place replace_cell_text changes what it
// shows.
const char* data_sheet::get_cell_text(int row, int column) const {
  if (!is_in_sheet_scope(row, column)) return nullptr;
  ds_cell_s cell;
  if (get_cell_record(get_index_position(row, column), &cell) < 0) return nullptr;
  return cell.text != nullptr ? cell.text : "";
}

int data_sheet::store_cell_text(ds_cell_s* record, const char* text) {
  // Null and "" are both kept as a null pointer with length 0, so a record has one form for no
  // text.
  if (text == nullptr || *text == 0) {
    record->text = nullptr;
    record->text_length = 0;
    return 0;
  }
  char* copy = nullptr;
  int length = static_cast<int>(std::strlen(text));
  // The record is changed only after the copy succeeds; on failure it keeps its old text.
  int result = add_string_to_pool(text, length, &copy);
  if (result < 0) return result;
  record->text = copy;
  record->text_length = static_cast<uint32_t>(length);
  return 0;
}

int data_sheet::set_cell_text(int row, int column, const char* text) {
  if (!is_in_sheet_scope(row, column)) return ERROR_RANGE;
  ds_cell_s cell;
  int result = get_cell_record(row, column, &cell);
  if (result < 0) return result;
  if ((result = store_cell_text(&cell, text)) < 0) return result;
  cell.flags |= DS_CF_DIRTY;
  // The width belonged to the old text, so it is zeroed along with the text change.
  cell.text_width = 0;
  return set_cell_record(get_index_position(row, column), &cell, nullptr);
}

int data_sheet::set_cell_text(ds_point_s point, const char* text) {
  if (point.y >= row_count || point.x >= column_count) return ERROR_EOD;
  return set_cell_text(point.y, point.x, text);
}

int data_sheet::set_cell_text_wrap(int row, int column, uint32_t mode) {
  if (!is_in_sheet_scope(row, column)) return ERROR_RANGE;
  ds_cell_s cell;
  int result = get_cell_record(row, column, &cell);
  if (result < 0) return result;
  // The wrap bits are set only on cells of the text display type; on others control_data is left
  // alone and ERROR_CONTEXT returned.
  if ((cell.flags & DS_CF_DISPLAY_TYPE_MASK) != DS_CF_DISPLAY_TEXT) return ERROR_CONTEXT;
  cell.control_data = (cell.control_data & ~DS_CD_TEXT_WRAP_MASK) | (mode & DS_CD_TEXT_WRAP_MASK);
  cell.flags |= DS_CF_DIRTY;
  return set_cell_record(get_index_position(row, column), &cell, nullptr);
}

// Replaces only the text. With `undo` it goes through replace_cells and so sends a notice;
// without, it writes the record quietly like set_cell_text.
int data_sheet::replace_cell_text(int row, int column, const char* text, int capacity, int undo) {
  if (!is_in_sheet_scope(row, column)) return ERROR_RANGE;
  if (text == nullptr) text = "";
  ds_cell_s cell;
  int result = get_cell_record(row, column, &cell);
  if (result < 0) return result;
  int length = static_cast<int>(std::strlen(text));
  // Clearing a cell that has no text changes nothing, so it adds no undo step and does not mark
  // the cell dirty.
  if (length == 0 && cell.text == nullptr) return 0;
  if (undo) {
    // The undo entries are added before any change, while the cell still holds its old contents.
    ds_select_s one{row, column};
    if ((result = undo_add_select_state(0x20000)) < 0) return result;
    if ((result = undo_add_cells(DS_SELECT_CELLS, 1, &one)) < 0) return result;
  }
  int present = cell.text != nullptr ? static_cast<int>(std::strlen(cell.text)) : 0;
  // A negative capacity means the room of the present text. A larger value is taken at the
  // caller's word, so it must not exceed the space really there.
  if (capacity < 0) capacity = present;
  // In-place reuse would change a text that undo or a basis reference still
  // reads, so it is done only for a slot's own text while undo is off.
  bool in_place = cell.text != nullptr && length <= capacity && length <= COPY_LIMIT && !undo_on &&
                  cell_has_record(row, column) && pool.contains(cell.text);
  if (in_place) {
    // memmove, because the new text may be a part of the old one, such as its tail.
    std::memmove(cell.text, text, length);
    cell.text[length] = 0;
    cell.text_length = static_cast<uint32_t>(length);
  } else if ((result = store_cell_text(&cell, text)) < 0) {
    return result;
  }
  // Bit 1 says the text is already in the pool and need not be copied again. Bit 2 leaves out a
  // second undo record, since undo_add_cells was called above.
  if (undo) return replace_cells(row, column, &cell, 1, 1 | 2);
  cell.flags |= DS_CF_DIRTY;
  cell.text_width = 0;
  return set_cell_record(get_index_position(row, column), &cell, nullptr);
}

int data_sheet::replace_cell_text(ds_point_s point, const char* text, int capacity, int undo) {
  if (point.y >= row_count || point.x >= column_count) return ERROR_EOD;
  return replace_cell_text(point.y, point.x, text, capacity, undo);
}

int data_sheet::get_cell_flags(int row, int column, uint32_t* control_data, uint32_t* flags) const {
  // Both outputs are zeroed first, so a caller that ignores the result reads 0. Either pointer may
  // be null.
  if (control_data != nullptr) *control_data = 0;
  if (flags != nullptr) *flags = 0;
  if (!is_in_sheet_scope(row, column)) return ERROR_RANGE;
  ds_cell_s cell;
  int result = get_cell_record(get_index_position(row, column), &cell);
  if (result < 0) return result;
  if (control_data != nullptr) *control_data = cell.control_data;
  if (flags != nullptr) *flags = cell.flags;
  return 0;
}

int data_sheet::set_cell_flags(int row, int column, const uint32_t* control_data, const uint32_t* flags) {
  if (!is_in_sheet_scope(row, column)) return ERROR_RANGE;
  ds_cell_s cell;
  int result = get_cell_record(row, column, &cell);
  if (result < 0) return result;
  if (control_data != nullptr) cell.control_data = *control_data;
  // Replaces the whole flag word, not just some bits; only the dirty bit is then added whatever
  // the caller passed. A null pointer keeps the present value.
  if (flags != nullptr) cell.flags = *flags;
  cell.flags |= DS_CF_DIRTY;
  return set_cell_record(get_index_position(row, column), &cell, nullptr);
}

int data_sheet::get_cell_style_index(int row, int column) const {
  if (!is_in_sheet_scope(row, column)) return ERROR_RANGE;
  ds_cell_s cell;
  int result = get_cell_record(get_index_position(row, column), &cell);
  if (result < 0) return result;
  // An empty cell has no style, and the blank record's 0 would look like a real index, so it gets
  // its own code.
  if (result == 1) return ERROR_SOFT;
  return cell.style_index;
}

int data_sheet::set_cell_style_index(int row, int column, int index) {
  if (!is_in_sheet_scope(row, column)) return ERROR_RANGE;
  ds_cell_s cell;
  int result = get_cell_record(row, column, &cell);
  if (result < 0) return result;
  // The index is kept in 16 bits, so it must lie from 0 to 65535; 65536 would read back as 0.
  cell.style_index = static_cast<uint16_t>(index);
  cell.flags |= DS_CF_DIRTY;
  cell.text_width = 0;
  return set_cell_record(get_index_position(row, column), &cell, nullptr);
}

// ---- Attribute strings and names.

int data_sheet::get_cell_attributes(ds_point_s point, char* buffer) const {
  if (point.y >= row_count || point.x >= column_count) {
    if (buffer != nullptr) buffer[0] = 0;
    return ERROR_EOD;
  }
  return get_cell_attributes(point.y, point.x, buffer);
}

int data_sheet::get_cell_attributes(int row, int column, char* buffer) const {
  if (buffer != nullptr) buffer[0] = 0;
  if (!is_in_sheet_scope(row, column)) return ERROR_RANGE;
  ds_cell_s cell;
  int result = get_cell_record(get_index_position(row, column), &cell);
  if (result < 0) return result;
  int length = cell.attributes != nullptr ? static_cast<int>(std::strlen(cell.attributes)) : 0;
  // No size is passed, so the buffer must hold the whole string and its zero. Calling with a null
  // buffer first gives the length.
  if (buffer != nullptr && length > 0) std::memcpy(buffer, cell.attributes, length + 1);
  return length;
}

const char* data_sheet::get_cell_attributes(ds_point_s point) const {
  if (point.y >= row_count || point.x >= column_count) {
    pointer_read_error = ERROR_EOD;
    return "";
  }
  return get_cell_attributes(point.y, point.x);
}

// Never returns null: a failure and a cell without attributes both give "", and last_error tells
// them apart. The error is cleared on entry, so it describes the latest call on this thread.
const char* data_sheet::get_cell_attributes(int row, int column) const {
  pointer_read_error = 0;
  if (!is_in_sheet_scope(row, column)) {
    pointer_read_error = ERROR_RANGE;
    return "";
  }
  ds_cell_s cell;
  int result = get_cell_record(get_index_position(row, column), &cell);
  if (result < 0) {
    pointer_read_error = result;
    return "";
  }
  return cell.attributes != nullptr ? cell.attributes : "";
}

int data_sheet::set_cell_attributes(int row, int column, const char* text) {
  if (!is_in_sheet_scope(row, column)) return ERROR_RANGE;
  ds_cell_s cell;
  int result = get_cell_record(row, column, &cell);
  if (result < 0) return result;
  // An empty string is kept as null, which also lets the record match the basis again, as that
  // requires null attributes.
  cell.attributes = nullptr;
  if (text != nullptr && *text != 0 && (result = add_string_to_pool(text, -1, &cell.attributes)) < 0) return result;
  cell.flags |= DS_CF_DIRTY;
  return set_cell_record(get_index_position(row, column), &cell, nullptr);
}

int data_sheet::set_cell_attributes(ds_point_s point, const char* text) {
  if (point.y >= row_count || point.x >= column_count) return ERROR_EOD;
  return set_cell_attributes(point.y, point.x, text);
}

int data_sheet::is_attribute_empty(const char* text) {
  if (text == nullptr || *text == 0) return 1;
  csvString reader;
  reader.set_record(text);
  // Room for one character is enough, as only the presence of text matters. For ,,"x" the results
  // are 0, 0 and 1, and the third ends the loop with 0.
  char field[2];
  for (;;) {
    int result = reader.get_field(field, sizeof(field));
    // A read failure other than overflow counts like the end of the record: no text was found, so
    // the string is empty.
    if (result == ERROR_EOD || (result < 0 && (result & ERROR_CLASS_MASK) != ERROR_OVERFLOW)) return 1;
    if (result != 0) return 0;  // a length, or an overflow: the field holds text
  }
}

// Changes one field by unpacking the cell's attribute string into a ds_attributes, setting the
// field and writing the string anew. A non-null `text` replaces the cell's text in the same step.
int data_sheet::set_attribute(const ds_set_attribute_s* request, const char* text) {
  if (request == nullptr) return ERROR_PARAMETER;
  int row = request->row, column = request->column;
  bool no_undo = (request->field_and_flags & DS_SA_NO_UNDO) != 0;
  int result = 0;
  // The cells are saved for undo only when the address is valid; the scope test after this block
  // then returns the error for a bad one.
  if (!no_undo && is_in_sheet_scope(row, column)) {
    ds_select_s one{row, column};
    if ((result = undo_add_select_state(0x20000)) < 0) return result;
    if ((result = undo_add_cells(DS_SELECT_CELLS, 1, &one)) < 0) return result;
  }
  if (!is_in_sheet_scope(row, column)) return ERROR_RANGE;
  ds_cell_s cell;
  if (get_cell_record(row, column, &cell) < 0) cell = ds_cell_s{};
  ds_attributes set;
  set.set_attribute_string(cell.attributes != nullptr ? cell.attributes : "");
  // The low four bits can give 0 to 15, so 10 to 15 are refused along with the two private fields.
  int field = static_cast<int>(request->field_and_flags & 0xF);
  if (field == DS_AF_PRIVATE_A || field == DS_AF_PRIVATE_B || field > 9) {
    mb::internal("data_sheet::set_aggregate_attributes", 1, -1);
    return ERROR_PARAMETER;
  }
  if ((result = set.set_field(field, request->value)) < 0) return result;
  std::string written;
  {
    std::vector<char> buffer(1);
    size_t need = 64;
    // The same worst case that get_attribute_string computes, but starting from 64 instead of 1,
    // so its size check passes. Ten empty fields give 94 here against 31 there.
    for (int i = 0; i < DS_ATTRIBUTE_FIELDS; ++i) need += 2 * std::strlen(set.get_string(set.field_offset(i))) + 3;
    buffer.resize(need);
    // When all fields are empty the result is ERROR_EOD, `written` stays empty and the cell ends
    // up with null attributes.
    if (set.get_attribute_string(buffer.data(), static_cast<int>(need)) == 0) written = buffer.data();
  }
  const char* present = cell.attributes != nullptr ? cell.attributes : "";
  // Compares with the newly written form, in which each text is quoted. A present string without
  // quotes therefore differs and is rewritten even if its fields are the same.
  if (written == present && text == nullptr) return 0;
  // Points into a local string, which is valid only because the replace_cells call below leaves
  // bit 1 clear and so copies the texts into the pool.
  cell.attributes = written.empty() ? nullptr : const_cast<char*>(written.c_str());
  if (text != nullptr) {
    cell.text = const_cast<char*>(text);
    cell.text_length = static_cast<uint32_t>(std::strlen(text));
  }
  return replace_cells(row, column, &cell, 1, no_undo ? 2 : 0);
}

int data_sheet::get_cell_name(int row, int column, char* buffer, int size) {
  // With size 0 or less the buffer is taken to hold 1024 bytes.
  if (size <= 0) size = 1024;
  buffer[0] = 0;
  ds_cell_s cell;
  int result = get_cell_record(row, column, &cell);
  // Only codes with both top bits set are passed on; other failures read as a cell without a name.
  if (result < 0 && (static_cast<uint32_t>(result) & 0xC0000000u) == 0xC0000000u) return result;
  if (result < 0 || cell.attributes == nullptr) return 0;
  ds_attributes set;
  set.set_attribute_string(cell.attributes);
  const char* name = set.get_string(set.field_offset(DS_AF_NAME));
  int length = static_cast<int>(std::strlen(name));
  // A name that does not fit is cut to size - 1 characters and 0 is returned, so the result alone
  // does not tell it from a missing name.
  if (length > size - 1) {
    std::memcpy(buffer, name, size - 1);
    buffer[size - 1] = 0;
    return 0;
  }
  std::memcpy(buffer, name, length + 1);
  return length;
}

int data_sheet::set_cell_name(int row, int column, const char* name) {
  if (row < 0 || row >= row_count) {
    mb::internal("data_sheet::set_cell_name", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  if (column < 0 || column >= column_count) {
    mb::internal("data_sheet::set_cell_name", 2, -1);
    return ERROR_PARAMETER | 2;
  }
  // No flag is set beside the field number, so a name change can be undone. The null text in the
  // call leaves the cell's text alone.
  ds_set_attribute_s request{sizeof(ds_set_attribute_s), DS_AF_NAME, name, row, column};
  return set_attribute(&request, nullptr);
}

// ---- Merges.

int data_sheet::get_cell_merge(int row, int column, int* columns_out, int* rows_out) const {
  *columns_out = 1;
  *rows_out = 1;
  if (!is_in_sheet_scope(row, column)) return 0;
  ds_cell_s cell;
  int result = get_cell_record(get_index_position(row, column), &cell);
  // Spans count the cells beyond the first, hence the 1 added below: a span_across of 2 is a merge
  // of 3 columns, and an unmerged cell reads as 1 by 1.
  if (result < 0) return (static_cast<uint32_t>(result) & 0xC0000000u) == 0xC0000000u ? result : 0;
  *columns_out = cell.span_across + 1;
  *rows_out = cell.span_down + 1;
  return 0;
}

int data_sheet::get_cell_merge(ds_point_s point, int* columns_out, int* rows_out) const {
  if (point.y >= row_count || point.x >= column_count) return ERROR_PARAMETER;
  return get_cell_merge(point.y, point.x, columns_out, rows_out);
}

int data_sheet::set_cell_merge(ds_point_s point, int columns_in, int rows_in) {
  if (point.y >= row_count || point.x >= column_count) return ERROR_PARAMETER;
  return set_cell_merge(point.y, point.x, columns_in, rows_in);
}

// Joins the texts of a run of cells into the first one, gives that cell the span and turns the
// rest into covered cells.
int data_sheet::set_cell_merge(int row, int column, int columns_in, int rows_in) {
  if (columns_in < 1) return ERROR_SOFT | 2;
  // span_across is written as one byte holding columns - 1, so 256 columns, stored as 255, is the
  // most it can take.
  if (columns_in > 256 || rows_in > 256) return ERROR_SOFT | 3;
  // Only one-row merges are kept: the structure edits re-merge one row.
  if (rows_in > 1) return ERROR_SOFT | 2;
  int last_column = column + columns_in - 1, last_row = row;
  if (!is_in_sheet_scope(row, column) || !is_in_sheet_scope(last_row, last_column)) return ERROR_RANGE;
  ds_cell_s corner;
  // If the last cell heads a merge itself, the new merge takes in all of it. Three columns from
  // column 2 end at 4; if cell 4 spans 2 more, the end moves to 6, but not past the sheet.
  if (get_cell_record(last_row, last_column, &corner) >= 0 && corner.span_across != 0)
    last_column = std::min(last_column + corner.span_across, column_count - 1);
  // Tested after the extension, so one column is accepted when the cell already heads a merge. The
  // width limit is checked again for the same reason.
  if (last_column == column) return ERROR_SOFT | 4;
  if (last_column - column + 1 > 256) return ERROR_SOFT | 3;
  bool opened = false;
  int result = 0;
  // The merge makes several replace_cells calls, so it opens a transaction to hold them together,
  // unless the caller already has one open.
  if (is_ok_to_add_undo_action() && !is_transaction_open()) {
    if ((result = transaction_open(0x20000)) < 0) return result;
    // transaction_open can succeed without leaving a transaction open; the selection state is then
    // added directly and nothing is closed at the end.
    opened = is_transaction_open();
    if (!opened) undo_add_select_state(0x20000);
  }
  std::string joined;
  for (int c = column; c <= last_column; ++c) {
    const char* text = get_cell_text(row, c);
    if (text == nullptr || *text == 0) continue;
    // One space goes between texts unless the joined text already ends in one: "ab", an empty
    // cell, "cd " and "ef" give "ab cd ef".
    if (!joined.empty() && joined.back() != ' ') joined.push_back(' ');
    joined += text;
  }
  ds_cell_s first;
  get_cell_record(row, column, &first);
  // The joined text is local, so the call below passes 0 for the flags to have it copied into the
  // pool.
  first.text = joined.empty() ? nullptr : const_cast<char*>(joined.c_str());
  first.text_length = static_cast<uint32_t>(joined.size());
  first.span_across = static_cast<uint8_t>(last_column - column);
  first.span_down = 0;
  result = replace_cells(row, column, &first, 1, 0);
  for (int c = column + 1; result >= 0 && c <= last_column; ++c) {
    ds_cell_s covered{};
    // A covered cell keeps nothing of its old record, neither text, style nor attributes. Having
    // no texts to copy, it is passed with bit 1.
    covered.flags = DS_CF_NON_CELL;
    result = replace_cells(row, c, &covered, 1, 1);
  }
  // Closed after a failure too, but only if opened here; a caller's transaction stays open.
  if (opened) transaction_close();
  return result < 0 ? result : 0;
}

int data_sheet::split_cell(int row, int column) {
  if (!is_in_sheet_scope(row, column)) return ERROR_SOFT | 2;
  ds_cell_s cell;
  if (get_cell_record(row, column, &cell) < 0 || cell.span_across == 0) return ERROR_SOFT | 1;
  // The span is read before the loop, because the first pass sets it to 0.
  int last = column + cell.span_across;
  bool opened = false;
  int result = 0;
  if (is_ok_to_add_undo_action() && !is_transaction_open()) {
    if ((result = transaction_open(0x20000)) < 0) return result;
    opened = is_transaction_open();
  }
  // Each cell gets its own record back without span and covered mark. The joined text stays in the
  // first cell and is not shared out again.
  for (int c = column; c <= last; ++c) {
    if (!is_in_sheet_scope(row, c)) {
      result = ERROR_RANGE;
      break;
    }
    ds_cell_s part;
    get_cell_record(row, c, &part);
    part.span_across = 0;
    part.span_down = 0;
    part.flags &= ~DS_CF_NON_CELL;
    // Bit 1 is right here because the texts come from the sheet's own records and are in the pool
    // already.
    if ((result = replace_cells(row, c, &part, 1, 1)) < 0) break;
  }
  if (opened) transaction_close();
  return result < 0 ? result : 0;
}

// ---- Edit status.

uint32_t data_sheet::get_edit_status_for_cell(int row, int column) const {
  if (!is_in_sheet_scope(row, column)) return 0;
  ds_cell_s cell;
  int result = get_cell_record(get_index_position(row, column), &cell);
  // The top bit marks an empty cell, which has no flags of its own. The functions for several
  // cells mask it out, so they return only the read-only and protected bits.
  if (result == 1) return 0x80000000u;
  if (result < 0) return 0;
  return cell.flags & (DS_CF_READ_ONLY | DS_CF_PROTECTED);
}

uint32_t data_sheet::get_edit_status_for_cells(const ds_select_s* cells, int count) const {
  uint32_t status = 0;
  for (int i = 0; cells != nullptr && i < count; ++i)
    status |= get_edit_status_for_cell(cells[i].row, cells[i].column) & (DS_CF_READ_ONLY | DS_CF_PROTECTED);
  return status;
}

namespace {
// Rows and columns name read-only and protected 0x1000 and 0x2000; the
// status word names them as cells do.
uint32_t line_status(uint32_t flags) {
  return ((flags & DS_RC_READ_ONLY) ? DS_CF_READ_ONLY : 0) | ((flags & DS_RC_PROTECTED) ? DS_CF_PROTECTED : 0);
}
}  // namespace

uint32_t data_sheet::get_edit_status_for_rows(int first, int end) const {
  // `end` is exclusive, and a negative one means a single row: first 3 with end -1 checks row 3
  // only.
  if (end < 0) end = first + 1;
  uint32_t status = 0;
  for (int r = std::max(first, 0); r < end && r < row_count; ++r) {
    // The row's own flags are added to those of its cells. The row array may be off or shorter
    // than the sheet, so it is checked before it is read.
    if (row_array_on && r < static_cast<int>(rows.size())) status |= line_status(rows[r].flags);
    for (int c = 0; c < column_count; ++c)
      status |= get_edit_status_for_cell(r, c) & (DS_CF_READ_ONLY | DS_CF_PROTECTED);
  }
  return status;
}

uint32_t data_sheet::get_edit_status_for_columns(int first, int end) const {
  if (end < 0) end = first + 1;
  uint32_t status = 0;
  for (int c = std::max(first, 0); c < end && c < column_count; ++c) {
    // Works as for rows, with the column's own flags first and then every cell down the column.
    if (column_array_on && c < static_cast<int>(columns.size())) status |= line_status(columns[c].flags);
    for (int r = 0; r < row_count; ++r)
      status |= get_edit_status_for_cell(r, c) & (DS_CF_READ_ONLY | DS_CF_PROTECTED);
  }
  return status;
}

// ---- replace_cells.

int data_sheet::replace_cells(int row, int column, const ds_cell_s* records, int count, uint32_t flags) {
  if (count <= 0) return 0;
  if (records == nullptr || !is_in_sheet_scope(row, column)) return ERROR_RANGE;
  int64_t start = get_index_position(row, column);
  if (start + count > int64_t(row_count) * column_count) return ERROR_RANGE;
  // The map may be shorter than the sheet. It is grown before the undo record reads `count`
  // entries from `start`, and the new entries read as empty cells.
  if (static_cast<int64_t>(map.size()) < start + count) map.resize(start + count, -1);
  int result = 0;
  if ((flags & 2) == 0 && is_ok_to_add_undo_action()) {
    ds_undo_s record{};
    record.type = 0x20003;
    record.first_row = row;
    record.last_row = row;
    record.first_column = column;
    record.last_column = column;
    // The undo data is the old map entries, 4 bytes for each cell, and not the cell records
    // themselves.
    record.size = static_cast<uint32_t>(count) * 4;
    if ((result = undo_add_record(&record, map.data() + start)) < 0) return result;
  }
  ds_notify_s notice{};
  std::string old_text, old_attributes;
  ds_cell_s old_record;
  notice.data = notify_value;
  notice.kind = DS_NOTIFY_REPLACED;
  notice.row = row;
  notice.column = column;
  notice.count = 1;
  for (int i = 0; i < count; ++i) {
    int position = static_cast<int>(start + i);
    int32_t entry = map[position];
    bool has_slot = entry != -1 && (static_cast<uint32_t>(entry) & DS_MAP_TYPE_MASK) == 0;
    if (notify_function != nullptr) {
      notice.old_record = nullptr;
      if (entry != -1 && get_cell_record(position, &old_record) == 0) {
        // The old texts are copied to local strings and the old record pointed at them, so the
        // notice can still show them after the slot is overwritten. They last until the next cell,
        // so a listener must copy what it wants to keep.
        old_text = old_record.text != nullptr ? old_record.text : "";
        old_attributes = old_record.attributes != nullptr ? old_record.attributes : "";
        if (old_record.text != nullptr) old_record.text = old_text.data();
        if (old_record.attributes != nullptr) old_record.attributes = old_attributes.data();
        notice.old_record = &old_record;
      }
    }
    ds_cell_s cell = records[i];
    // This request empties the cell's text, attributes and flags; style, spans and control data
    // are still taken from the record passed in.
    if (cell.flags == DS_CF_EMPTY_REQUEST) {
      cell.text = nullptr;
      cell.text_length = 0;
      cell.attributes = nullptr;
      cell.flags = 0;
    } else if ((flags & 1) == 0) {
      // Works on a copy of the record, so the caller's pointers are not changed. A failure in this
      // loop returns at once, with the cells before this one already replaced.
      const char* text = cell.text;
      const char* attributes = cell.attributes;
      if ((result = store_cell_text(&cell, text)) < 0) return result;
      cell.attributes = nullptr;
      if (attributes != nullptr && *attributes != 0 &&
          (result = add_string_to_pool(attributes, -1, &cell.attributes)) < 0)
        return result;
    }
    cell.text_width = 0;
    cell.flags |= DS_CF_DIRTY;
    int slot = 0;
    // Bit 2 allows writing over the cell's own slot. Otherwise the new slot is taken before the
    // old one is released, so the two cannot be the same.
    if ((flags & 2) != 0 && has_slot) {
      slot = entry;
    } else {
      if ((result = take_slot(&slot)) < 0) return result;
      if (has_slot) release_slot(entry);
    }
    cell_store[slot] = cell;
    if (notify_function != nullptr) {
      notice.new_record = &cell_store[slot];
      notify_function(&notice);
    }
    // Keeps the notice's address in step with `position`: in a sheet of 4 columns the record after
    // row 1, column 3 is row 2, column 0.
    if (++notice.column >= column_count) {
      notice.column = 0;
      ++notice.row;
    }
    map[position] = slot;
  }
  return 0;
}
