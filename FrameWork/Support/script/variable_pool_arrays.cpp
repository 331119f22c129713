// Arrays of the variable pool: creating lists, tables and cubes, turning a
// subscript into an element offset with bounds checks, growth and used
// depths, expansion of growing axes, clearing, and the axis accessors.
#include <algorithm>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/variable_pool_types.h"

using namespace vp_detail;

namespace {

// Starting sizes by axis position for axes flagged as growing. A growing list starts with room for
// 200 elements; a table growing on both axes starts at 200 x 10, which is 8000 bytes for a 4-byte
// type.
constexpr int DEFAULT_AXIS_SIZE[VP_MAX_AXES] = {200, 10, 10};
constexpr int GROWTH_SPARE = 4;  // a grown axis gets the index + this many positions

// Axis name for messages. "row" and "col" are used just for a two-axis array in a message that
// also states a size; other cases get the letter. The axis must be 0 to 2, as it indexes the table
// unchecked.
const char* axis_label(int axes, int axis, bool with_size) {
  static const char* const xyz[] = {"X", "Y", "Z"};
  if (with_size && axes == 2) return axis == 0 ? "row" : "col";
  return xyz[axis];
}

// Elements the current sizes make room for, used or not. One axis of size 0 makes the whole
// product 0.
int64_t element_count(const vp_array_s& array, int axes) {
  int64_t count = 1;
  for (int n = 0; n < axes; ++n) count *= array.axis[n].size;
  return count;
}

// Room in a pool's shared block for a fixed array of bytes past what it
// holds. The block is sized to what its arrays take, not to pages: each
// record of the frame list keeps its pool's block between calls, so a
// function's int v[26] held a page at every level its calls ever reached.
// A block past a page grows by half at least, so that a pool of many fixed
// arrays (the globals') is copied few times, and by at most SHARED_STEP_MOST
// past what it needs: the grown part is zeroed, and so resident, at once.
constexpr int SHARED_STEP_MOST = 64 * 1024;
// Returns 0 or the allocator's result, where a negative value is a failure. It reserves nothing:
// carve_array_storage advances the used mark afterwards.
int room_in_shared(mem_acd_s* shared, int64_t bytes) {
  const bool made = mem::is_allocated(shared);
  // The used mark is rounded up to 8 here just as carve_array_storage rounds the start of the
  // array; if the two differed, the room checked would not be the room taken. A used of 13 counts
  // as 16.
  const int64_t needed = ((made ? int64_t(shared->used) + 7 : 0) & ~int64_t(7)) + bytes + variable_pool::ARRAY_SLACK;
  if (made && needed <= shared->allocated) return 0;
  int64_t room = (needed + 15) & ~int64_t(15);
  // Tested while still 64-bit, since the size is narrowed to int for the calls below.
  if (room > INT32_MAX) return ERROR_MEMORY;
  if (!made) {
    std::memset(shared, 0, sizeof *shared);
    shared->flags = MEM_SILENT | MEM_EXACT_SIZE;
    return mem::alloc(shared, 1, "am", POOL_CLASS_NAME, static_cast<int>(room), 1);
  }
  // With 200000 bytes allocated and a smaller need, half would be 100000, so the step is cut to
  // 65536 and the block goes to 265536. Below a page the block grows to the rounded need and no
  // further.
  if (shared->allocated >= MEM_PAGE)
    room = std::min<int64_t>(std::max<int64_t>(room, shared->allocated + std::min(shared->allocated / 2, SHARED_STEP_MOST)),
                             INT32_MAX);
  // (Exact: a block the term lists made first grows the same way.)
  shared->flags |= MEM_EXACT_SIZE;
  return mem::realloc(shared, -static_cast<int>(room));
}

}  // namespace

// ---- Shared helpers ----

int variable_pool::name_error(const vp_entry_s* entry, int code) {
  // Hands the code back so that a caller can log the name and return the error in one expression.
  // A null entry logs an empty name.
  log_add_variable_name(entry ? entry->name : "");
  return code;
}

// A negative size means that no limit belongs in the message, as for a negative index; callers
// pass -1 then. The entry must not be null, because its name and axis count are read.
int variable_pool::axis_error(const vp_entry_s* entry, int axis, int index, int size, int code) {
  bool with_size = size >= 0;
  const char* label = axis_label(axis_count(entry), axis, with_size);
  if (with_size)
    log_add_extended_data("[Variable '%s', axis %d (%s), requested index %d, max size %d]", entry->name, axis, label,
                          index, size);
  else
    log_add_extended_data("[Variable '%s', axis %d (%s), requested index %d]", entry->name, axis, label, index);
  return code;
}

// Common entry check of the methods that report errors. On null, *error holds ERROR_RANGE for a
// missing record or VP_ERROR_NOT_DIMENSIONAL, with the name logged, for one that is no array; on
// success *error is 0.
vp_entry_s* variable_pool::array_entry(int entry, int* error) {
  vp_entry_s* record = entry_at(entry);
  if (record == nullptr) {
    *error = ERROR_RANGE;
    return nullptr;
  }
  if (!is_array_entry(record)) {
    *error = name_error(record, VP_ERROR_NOT_DIMENSIONAL);
    return nullptr;
  }
  *error = 0;
  return record;
}

// The address is worked out afresh on each call from the block and a stored offset, because
// growing a block can move it. Don't keep the result across a call that may create or expand an
// array.
uint8_t* variable_pool::array_storage(vp_entry_s* entry) {
  vp_array_s& array = entry->value.array;
  void* base = array.block ? array.block->get_pointer() : shared.pointer;
  if (base == nullptr) return nullptr;
  return static_cast<uint8_t*>(base) + array.storage_offset;
}

// The item number of a subscript that lies inside the current sizes.
int variable_pool::item_of(const vp_entry_s* entry, const vp_subscript_s* subscript, uint32_t* item) {
  // Walks the axes of the array, not the subscript's count, so callers compare the two counts
  // first. On ERROR_RANGE *item is left as it was.
  const vp_array_s& array = entry->value.array;
  int axes = axis_count(entry);
  int64_t position = 0;
  for (int n = 0; n < axes; ++n) {
    int index = subscript->index[n];
    if (index < 0 || index >= array.axis[n].size) return ERROR_RANGE;
    // The last axis varies fastest. In a 200 x 10 table, (3, 4) gives 3 * 10 + 4 = 34. The size of
    // axis 0 doesn't affect the result, which is why that axis can grow without moving elements.
    position = position * array.axis[n].size + index;
  }
  *item = static_cast<uint32_t>(position);
  return 0;
}

// ---- Creating ----

// Step 5 of create_array: storage from the private block or the shared one.
int variable_pool::carve_array_storage(vp_entry_s* entry, int64_t bytes) {
  // Takes bytes from the end of what the block has in use and records where they start. An array
  // with a block of its own uses that block; the others share one, so their storage lies one after
  // the other in it.
  vp_array_s& array = entry->value.array;
  mem_acd_s* block = array.block ? static_cast<mem_acd_s*>(*array.block) : &shared;
  if (block == &shared) {
    int result = room_in_shared(&shared, bytes);
    if (result < 0) return result;
  } else {
    // A block from take_spare_block may come with memory already allocated, so allocation and the
    // room check are separate steps.
    if (!mem::is_allocated(block)) {
      block->flags |= MEM_SILENT;
      int result = mem::alloc(block, 1, "am", POOL_CLASS_NAME, static_cast<int>(std::max<int64_t>(bytes, 1)), 1);
      if (result < 0) return result;
    }
    if (int64_t(block->used) + bytes + ARRAY_SLACK > block->allocated) {
      int result = mem::realloc(block, static_cast<int>(std::max<int64_t>(bytes + 8, 1)));
      if (result < 0) return result;
    }
  }
  // Shared storage stays 8-byte aligned for the 64-bit element types.
  int start = block == &shared ? (block->used + 7) & ~7 : block->used;
  array.storage_offset = start;
  array.storage_bytes = static_cast<int32_t>(bytes);
  // With 13 bytes used and 100 wanted, the shared array starts at 16 and the mark moves to 116;
  // the next array then starts at 120.
  block->used = start + static_cast<int>(bytes);
  return 0;
}

// Gives the entry a new shape, with its depths at -1. From the class change on, a failure doesn't
// bring back the entry's former value.
int variable_pool::create_array(vp_entry_s* entry, vp_subscript_s* shape) {
  if (entry == nullptr || shape == nullptr || shape->count < 1 || shape->count > VP_MAX_AXES) return ERROR_PARAMETER;
  int item = get_type_size(static_cast<int>(entry->native_type));
  vp_array_s& array = entry->value.array;
  // Step 1; a block of an earlier shape would otherwise be lost.
  if (is_array_entry(entry) && array.block) mem_object::delete_mem_object(array.block);
  entry->class_word = VP_CLASS_ARRAY;
  // Also clears the pointer to the block deleted above, so that nothing can reach it through the
  // entry.
  std::memset(&array, 0, sizeof array);
  // Step 3, ahead of any allocation.
  if (item <= 0) return VP_SYNTAX_NOT_ARRAY_TYPE;
  bool growing = false;
  // One growing axis gives the whole array a private block, and later growth is decided by that
  // block, not by axis. In a shape with a growing X and a Y of 5, index 5 on Y therefore expands
  // the array too.
  for (int n = 0; n < shape->count; ++n) growing |= (shape->axis_flags[n] & VP_AXIS_GROWING) != 0;
  // Steps 2 and 4: the shape.
  array.axis_byte = static_cast<uint8_t>(shape->count);
  int64_t bytes = item;
  for (int n = 0; n < VP_MAX_AXES; ++n) {
    // A depth is the highest index used on the axis, so -1 means none and depth + 1 is the used
    // count. The loop runs over unused axes as well, which keep size 0 and depth -1.
    array.axis[n].depth = -1;
    if (n >= shape->count) continue;
    // A negative size is taken as 0, which gives an array without elements.
    int size = (shape->axis_flags[n] & VP_AXIS_GROWING) ? DEFAULT_AXIS_SIZE[n] : std::max(shape->index[n], 0);
    array.axis[n].size = size;
    bytes *= size;
    // Tested after each factor: the product is at most INT32_MAX / 2 before the next int is
    // multiplied in, so the 64-bit value can't overflow.
    if (bytes > INT32_MAX / 2) return name_error(entry, VP_SYNTAX_ARRAY_MEMORY);
  }
  if (growing) {
    // The array owns this block from here on. It is deleted when the entry is given a new shape or
    // when relayout_array replaces it.
    array.block = take_spare_block();
    if (array.block == nullptr) array.block = mem_object::new_mem_object("am", POOL_CLASS_NAME);
    if (array.block == nullptr) return name_error(entry, VP_SYNTAX_ARRAY_MEMORY);
  }
  // Step 5.
  if (carve_array_storage(entry, bytes) < 0) return name_error(entry, VP_SYNTAX_ARRAY_MEMORY);
  return 0;
}

// ---- Offsets ----

int variable_pool::get_array_offset(int entry, vp_subscript_s* subscript, uint32_t* item, int read) {
  // Yields an element number, not a byte offset. With read set, an index past the used depth
  // returns ERROR_RANGE without logging; without it, the subscript is treated as about to be
  // written, so a growing array expands and the depths rise to it.
  int error = 0;
  vp_entry_s* record = array_entry(entry, &error);
  if (record == nullptr) return error;
  if (subscript == nullptr || item == nullptr) return ERROR_PARAMETER;
  vp_array_s& array = record->value.array;
  int axes = axis_count(record);
  // Step 1.
  if (subscript->count != axes) return name_error(record, VP_ERROR_NEEDS_SUBSCRIPT);
  // Step 2.
  for (int n = 0; n < axes; ++n)
    if (subscript->index[n] < 0) return axis_error(record, n, subscript->index[n], -1, VP_ERROR_SUBSCRIPT_RANGE);
  // Step 3: reading where nothing was written.
  if (read)
    for (int n = 0; n < axes; ++n)
      if (subscript->index[n] > array.axis[n].depth) return ERROR_RANGE;
  // Step 4: bounds, growing a growing array for the whole subscript.
  for (int n = 0; n < axes; ++n) {
    // array_expand takes the whole subscript, so after one expansion the remaining axes pass this
    // test as well.
    if (subscript->index[n] < array.axis[n].size) continue;
    if (array.block == nullptr)
      return axis_error(record, n, subscript->index[n], array.axis[n].size, VP_ERROR_OUTSIDE_SPACE);
    int result = array_expand(entry, subscript);
    if (result < 0) return result;
    record = entry_at(entry);
  }
  // Steps 5 and 6.
  vp_array_s& grown = record->value.array;
  // Depths are kept per axis, so the used part is a box. After writes to (5, 0) and (0, 5),
  // reading (5, 5) passes step 3 although nothing was written there.
  for (int n = 0; n < axes; ++n) grown.axis[n].depth = std::max(grown.axis[n].depth, subscript->index[n]);
  return item_of(record, subscript, item);
}

// Counterpart of the overload above that doesn't expand: an index at or past the size is an error
// even for an array with a block of its own. It does raise the depths, so it suits elements about
// to be written.
int variable_pool::get_array_offset(vp_entry_s* entry, vp_subscript_s* subscript, uint32_t* item) {
  if (!is_array_entry(entry)) return name_error(entry, VP_ERROR_NOT_DIMENSIONAL);
  if (subscript == nullptr || item == nullptr) return ERROR_PARAMETER;
  vp_array_s& array = entry->value.array;
  int axes = axis_count(entry);
  if (subscript->count != axes) return name_error(entry, VP_ERROR_NEEDS_SUBSCRIPT);
  for (int n = 0; n < axes; ++n)
    if (subscript->index[n] >= array.axis[n].size)
      return axis_error(entry, n, subscript->index[n], array.axis[n].size, VP_ERROR_OUTSIDE_SPACE);
  // Negative indexes are the caller's to exclude; they are refused here all the same.
  for (int n = 0; n < axes; ++n)
    if (subscript->index[n] < 0) return axis_error(entry, n, subscript->index[n], -1, VP_ERROR_SUBSCRIPT_RANGE);
  uint32_t position = 0;
  // The result needs no check, because both loops above have already confined each index to 0 up
  // to size - 1.
  item_of(entry, subscript, &position);
  for (int n = 0; n < axes; ++n) array.axis[n].depth = std::max(array.axis[n].depth, subscript->index[n]);
  *item = position;
  return 0;
}

// ---- Pointers, sizes and counts ----

uint8_t* variable_pool::storage_handed_out(vp_entry_s* entry) {
  // For storage passed to a caller that may write into it. The nul_free mark of each string record
  // is dropped first, since the pool would not see a change to the texts. The count comes from
  // storage_bytes, so spare records past the current sizes are included.
  uint8_t* const storage = array_storage(entry);
  if (storage != nullptr && is_complex_type(static_cast<int>(entry->native_type)) != 0) {
    const int64_t count = entry->value.array.storage_bytes / int64_t(sizeof(vp_string_s));
    for (int64_t n = 0; n < count; ++n) reinterpret_cast<vp_string_s*>(storage)[n].nul_free = 0;
  }
  return storage;
}

// Without a subscript it gives the start of the storage, otherwise one element; for string types
// that is the text itself, not its record. It neither expands the array nor raises a depth, and a
// subscript outside the sizes gives null.
void* variable_pool::get_array_item_pointer(vp_entry_s* entry, vp_subscript_s* subscript) {
  if (!is_array_entry(entry) || (entry->value.array.axis_byte & VP_AXIS_NO_POINTER)) return nullptr;
  uint8_t* storage = array_storage(entry);
  const bool texts = is_complex_type(static_cast<int>(entry->native_type)) != 0;
  // Covers missing storage too: storage_handed_out finds the same null and returns it.
  if (storage == nullptr || subscript == nullptr || subscript->count == 0) return storage_handed_out(entry);
  uint32_t item = 0;
  if (subscript->count != axis_count(entry) || item_of(entry, subscript, &item) < 0) return nullptr;
  int size = get_type_size(static_cast<int>(entry->native_type));
  uint8_t* element = storage + int64_t(item) * size;
  if (texts) {
    vp_string_s string;
    std::memcpy(&string, element, sizeof string);
    string.nul_free = 0;  // its text handed out writable
    std::memcpy(element, &string, sizeof string);
    return get_string_pointer(string.offset);
  }
  return element;
}

void* variable_pool::get_array_item_pointer(int entry, vp_subscript_s* subscript) {
  return get_array_item_pointer(entry_at(entry), subscript);
}

// Size in bytes of the whole array by its axis sizes, whatever has been used: 8000 for an empty
// 200 x 10 table of 4-byte items. A subscript that names an axis gives 0, and results past
// INT32_MAX are capped.
int variable_pool::get_array_item_size(vp_entry_s* entry, vp_subscript_s* subscript) {
  if (!is_array_entry(entry) || (subscript && subscript->count)) return 0;
  int64_t bytes = element_count(entry->value.array, axis_count(entry)) * get_type_size(int(entry->native_type));
  return static_cast<int>(std::min<int64_t>(bytes, INT32_MAX));
}

int variable_pool::get_array_item_size(int entry, vp_subscript_s* subscript) {
  return get_array_item_size(entry_at(entry), subscript);
}

int variable_pool::get_array_item_elements(vp_entry_s* entry, vp_subscript_s* subscript) {
  if (!is_array_entry(entry) || (subscript && subscript->count)) return 0;
  return static_cast<int>(std::min<int64_t>(element_count(entry->value.array, axis_count(entry)), INT32_MAX));
}

int variable_pool::get_array_item_elements(int entry, vp_subscript_s* subscript) {
  return get_array_item_elements(entry_at(entry), subscript);
}

// A negative axis asks for the total over all axes, otherwise the size of that axis is returned.
// Failures come back as error codes, unlike the subscript overloads, which give 0 for an entry
// that isn't an array.
int variable_pool::get_array_item_elements(vp_entry_s* entry, int axis) {
  if (entry == nullptr) return ERROR_RANGE;
  if (!is_array_entry(entry)) return name_error(entry, VP_ERROR_NOT_DIMENSIONAL);
  int axes = axis_count(entry);
  if (axis >= axes) return ERROR_RANGE;
  if (axis >= 0) return entry->value.array.axis[axis].size;
  return static_cast<int>(std::min<int64_t>(element_count(entry->value.array, axes), INT32_MAX));
}

int variable_pool::get_array_item_elements(int entry, int axis) { return get_array_item_elements(entry_at(entry), axis); }

// Like get_array_item_elements, but counting up to the used depths.
int variable_pool::get_array_used_elements(vp_entry_s* entry, int axis) {
  if (entry == nullptr) return ERROR_RANGE;
  if (!is_array_entry(entry)) return name_error(entry, VP_ERROR_NOT_DIMENSIONAL);
  int axes = axis_count(entry);
  if (axis >= axes) return ERROR_RANGE;
  const vp_array_s& array = entry->value.array;
  if (axis >= 0) return array.axis[axis].depth + 1;
  int64_t used = 1;
  // An axis with depth -1 contributes 0, so the total is 0 until all axes have been used. Depths
  // of 4 and 2 give 5 * 3 = 15, the full box, written or not.
  for (int n = 0; n < axes; ++n) used *= array.axis[n].depth + 1;
  return static_cast<int>(std::min<int64_t>(used, INT32_MAX));
}

int variable_pool::get_array_used_elements(int entry, int axis) { return get_array_used_elements(entry_at(entry), axis); }

int variable_pool::get_array_axes(vp_entry_s* entry) { return is_array_entry(entry) ? axis_count(entry) : 0; }

int variable_pool::get_array_axes(int entry) { return get_array_axes(entry_at(entry)); }

int variable_pool::array_get_dimension_count(int entry) { return get_array_axes(entry); }

// Answers 1 for an array whatever the subscript holds. *missing gets the number of axes the
// subscript leaves open, and stays untouched without a subscript or when the entry is no array.
int variable_pool::is_reference_array(int entry, vp_subscript_s* subscript, int* missing) {
  vp_entry_s* record = entry_at(entry);
  if (!is_array_entry(record)) return 0;
  if (subscript && missing) *missing = axis_count(record) - subscript->count;
  return 1;
}

// Returns how many axes the subscript leaves open and puts the given indexes in out, with -1 for
// those that don't apply. For a cube, (4, 7) gives outer 4, inner 7 and returns 1, while (4) alone
// gives inner 4 and returns 2.
int variable_pool::get_array_list_axis(int entry, vp_subscript_s* subscript, vp_axes_s* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  out->position = out->inner = out->outer = -1;
  vp_entry_s* record = entry_at(entry);
  if (!is_array_entry(record)) return ERROR_EOD;
  int axes = axis_count(record);
  int given = subscript ? std::clamp(subscript->count, 0, VP_MAX_AXES) : 0;
  if (given == axes) return 0;
  // Must come before the next branch: a list with nothing given also has one open axis, but there
  // given is 0 and the subscript may be null, so index[given - 1] could not be read.
  if (axes == 1) return 1;
  if (axes - given == 1) {
    out->inner = subscript->index[given - 1];
    if (axes == 3) out->outer = subscript->index[0];
    return 1;
  }
  if (given >= 1) out->inner = subscript->index[0];
  return axes - given;
}

int variable_pool::get_array_item_key(vp_entry_s* entry, int axis, int element, char* out) {
  (void)entry, (void)axis, (void)element;
  if (out) out[0] = 0;
  return 0;
}

// ---- Growth ----

int variable_pool::array_is_expand_required(int entry, vp_subscript_s* subscript) {
  // Compares with the sizes alone, so it can answer 1 for a fixed array as well, where
  // array_expand then fails with VP_ERROR_FIXED_ARRAY.
  vp_entry_s* record = entry_at(entry);
  if (!is_array_entry(record) || subscript == nullptr) return 0;
  int given = std::min(subscript->count, axis_count(record));
  for (int n = 0; n < given; ++n)
    if (subscript->index[n] >= record->value.array.axis[n].size) return 1;
  return 0;
}

// Step 4 of array_expand: only axis 0 grows, so the layout stays.
int variable_pool::grow_first_axis(vp_entry_s* entry, const int* sizes, int64_t needed) {
  // Item numbers don't depend on the size of axis 0, so the elements keep their positions in the
  // block and only the end of it is extended. The reallocation is skipped when the storage is
  // already larger than needed.
  vp_array_s& array = entry->value.array;
  mem_acd_s* block = *array.block;
  int item = get_type_size(static_cast<int>(entry->native_type));
  if (array.storage_bytes <= needed) {
    needed += ARRAY_SPARE_BYTES;
    if (needed > INT32_MAX / 2) return name_error(entry, VP_ERROR_ARRAY_MEMORY);
    int result = mem::realloc(block, -static_cast<int>(needed));
    if (result < 0) return is_memory_class(result) ? name_error(entry, VP_ERROR_ARRAY_MEMORY) : result;
  }
  // The private block serves this one array, so all of its memory is counted as the array's
  // storage.
  array.storage_bytes = block->allocated;
  block->used = block->allocated;
  int axes = axis_count(entry);
  if (axes == 1) {
    // A list takes the whole block as its size, so it usually ends up with more than the index +
    // GROWTH_SPARE positions asked for, and the next few appends need no growth.
    array.axis[0].size = block->allocated / item;
  } else {
    // An inner axis of size 0 holds nothing, so the spare bytes add no rows.
    int64_t row = int64_t(item) * sizes[1] * (axes == 3 ? sizes[2] : 1);
    // Bytes beyond needed become further whole rows. For 4-byte items and 10 columns a row is 40
    // bytes, so 400 bytes over add 10 rows.
    array.axis[0].size = sizes[0] + (row > 0 ? static_cast<int>((block->allocated - needed) / row) : 0);
  }
  return 0;
}

// Step 5 of array_expand: axis 1 or 2 grows, so the used part moves to a
// new block laid out with the new sizes.
int variable_pool::relayout_array(vp_entry_s* entry, const int* sizes, int64_t needed) {
  // Reached with two or three axes, as a list has no inner axis to grow. If a 200 x 10 table gets
  // 14 columns, row 1 moves from item 10 to item 14, so each used run has to be copied to its new
  // place.
  vp_array_s& array = entry->value.array;
  int item = get_type_size(static_cast<int>(entry->native_type));
  needed += ARRAY_SPARE_BYTES;
  mem_object* fresh = mem_object::new_mem_object("a.m", "array_expand");
  if (fresh == nullptr || needed > INT32_MAX / 2) {
    mem_object::delete_mem_object(fresh);
    return name_error(entry, VP_ARRAY_MEMORY);
  }
  fresh->acd.flags |= MEM_SILENT;
  if (fresh->alloc(1, "a.m", "array_expand", static_cast<int>(needed)) < 0) {
    mem_object::delete_mem_object(fresh);
    return name_error(entry, VP_ARRAY_MEMORY);
  }
  const uint8_t* from = array_storage(entry);
  uint8_t* to = static_cast<uint8_t*>(fresh->get_pointer());
  int axes = axis_count(entry);
  int old1 = array.axis[1].size, old2 = axes == 3 ? array.axis[2].size : 1;
  int new1 = sizes[1], new2 = axes == 3 ? sizes[2] : 1;
  // Used elements that lie next to each other on the last axis, copied in one go. With depth -1 it
  // is 0 and the copy is skipped.
  int run = axes == 3 ? array.axis[2].depth + 1 : array.axis[1].depth + 1;
  for (int i = 0; i <= array.axis[0].depth && run > 0; ++i) {
    for (int j = 0; j <= (axes == 3 ? array.axis[1].depth : 0); ++j) {
      int64_t old_item = axes == 3 ? (int64_t(i) * old1 + j) * old2 : int64_t(i) * old1;
      int64_t new_item = axes == 3 ? (int64_t(i) * new1 + j) * new2 : int64_t(i) * new1;
      // String records can be copied as bytes: they refer to their text by an offset into the
      // pool's strings, not into this block.
      std::memcpy(to + new_item * item, from + old_item * item, size_t(run) * size_t(item));
    }
  }
  fresh->acd.used = fresh->acd.allocated;
  // The old block goes only after the copy, so the failures above leave the array as it was.
  mem_object::delete_mem_object(array.block);
  array.block = fresh;
  for (int n = 0; n < axes; ++n) array.axis[n].size = sizes[n];
  array.storage_bytes = fresh->acd.allocated;
  return 0;
}

// Enlarges the axes whose index lies at or past the size, and leaves the depths to the caller.
// When nothing has to grow it returns 0, even for a fixed array. Pointers into the storage taken
// before the call may no longer hold.
int variable_pool::array_expand(int entry, vp_subscript_s* subscript) {
  int error = 0;
  vp_entry_s* record = array_entry(entry, &error);
  if (record == nullptr) return error;
  if (subscript == nullptr) return ERROR_PARAMETER;
  vp_array_s& array = record->value.array;
  int axes = axis_count(record);
  // Step 1: the new sizes.
  int sizes[VP_MAX_AXES] = {array.axis[0].size, array.axis[1].size, array.axis[2].size};
  bool grows[VP_MAX_AXES] = {false, false, false};
  int given = std::min(subscript->count, axes);
  for (int n = 0; n < given; ++n) {
    if (subscript->index[n] < array.axis[n].size) continue;
    // Keeps the addition on the next line from overflowing. Index 200 on an axis of 200 asks for
    // 204.
    if (subscript->index[n] > INT32_MAX - GROWTH_SPARE) return name_error(record, VP_ERROR_ARRAY_MEMORY);
    sizes[n] = subscript->index[n] + GROWTH_SPARE;
    grows[n] = true;
  }
  if (!grows[0] && !grows[1] && !grows[2]) return 0;
  // Step 2.
  if (array.block == nullptr) return name_error(record, VP_ERROR_FIXED_ARRAY);
  // Step 3.
  int64_t needed = int64_t(get_type_size(static_cast<int>(record->native_type))) * (int64_t(sizes[0]) + 1);
  // Sizes are counted one higher on each axis, and an inner size of 0 is left out so that it adds
  // no factor. For 4-byte items, 204 x 10 gives 4 * 205 * 11 = 9020 bytes, against 8160 that the
  // elements take.
  if (axes >= 2 && sizes[1] != 0) needed *= int64_t(sizes[1]) + 1;
  if (axes == 3 && sizes[2] != 0) needed *= int64_t(sizes[2]) + 1;
  if (needed > INT32_MAX / 2) return name_error(record, grows[1] || grows[2] ? VP_ARRAY_MEMORY : VP_ERROR_ARRAY_MEMORY);
  // Steps 4 and 5.
  if (!grows[1] && !grows[2]) return grow_first_axis(record, sizes, needed);
  return relayout_array(record, sizes, needed);
}

int variable_pool::array_expand(int entry, int axis, int index) {
  int error = 0;
  vp_entry_s* record = array_entry(entry, &error);
  if (record == nullptr) return error;
  int axes = axis_count(record);
  if (axis < 0 || axis >= axes) return ERROR_RANGE;
  vp_subscript_s subscript{};
  subscript.count = axes;
  // Index 0 stands for the first position past the end, so it asks for one more step of growth.
  // The other axes keep index 0, which makes them grow just when their size is 0.
  subscript.index[axis] = index == 0 ? record->value.array.axis[axis].size : index;
  return array_expand(entry, &subscript);
}

// ---- Clearing ----

int variable_pool::clear_array_part(vp_entry_s* entry, uint32_t first, int64_t count) {
  // Clears count elements in a row from item first; both must lie inside the storage, as nothing
  // is checked here.
  int item = get_type_size(static_cast<int>(entry->native_type));
  uint8_t* element = array_storage(entry) + int64_t(first) * item;
  if (entry->native_type != VP_TYPE_STRING) {
    std::memset(element, 0, size_t(count) * size_t(item));
    return 0;
  }
  for (int64_t n = 0; n < count; ++n, element += item) {
    vp_string_s string;
    std::memcpy(&string, element, sizeof string);
    // A zeroed record owns no text, so there is no slot to give back. Zeroing each record after
    // its slot is returned also keeps a second clear from returning the same slot again.
    if (string.offset > 0 && string.allocated > 0) {
      int result = add_string_slot(string.offset, string.allocated);
      if (result < 0) return result;
    }
    std::memset(element, 0, sizeof string);
  }
  return 0;
}

// Both arguments negative clear the whole array, a row alone clears that row, and row and column
// clear the third axis of a cube at that place. In a 200 x 10 table, row 3 means 10 elements from
// item 30.
int variable_pool::array_clear(int entry, int row, int column) {
  vp_entry_s* record = entry_at(entry);
  if (!is_array_entry(record)) {
    mb::internal("variable_pool::array_clear", 1, -1);
    return ERROR_CONDITION;
  }
  int axes = axis_count(record);
  // Step 1: nothing used yet. Key names may still be there (a table that
  // has its column keys and no rows), and the whole array loses them too.
  if (record->value.array.axis[0].depth == -1 || (axes >= 2 && record->value.array.axis[1].depth == -1)) {
    if (row < 0 && column < 0) {
      for (int n = 0; n < VP_MAX_AXES; ++n) record->value.array.axis[n].depth = -1;
      drop_keys(entry);
    }
    return 0;
  }
  // Step 2: the part, from (row or 0, column or 0, 0) over the axes not given.
  int given = row < 0 ? 0 : column < 0 ? 1 : 2;
  // At least one axis must remain open, so a single element of a list or table is refused, as is a
  // column without a row.
  if (given >= axes || (row < 0 && column >= 0)) {
    mb::internal("variable_pool::array_clear", 1, -1);
    return ERROR_CONDITION;
  }
  vp_subscript_s start{};
  start.count = axes;
  start.index[0] = std::max(row, 0);
  if (axes >= 2) start.index[1] = std::max(column, 0);
  uint32_t first = 0;
  // Called with read 0, so the position counts as written: a row at or past the size expands a
  // growing array and is an error in a fixed one, and the depths rise to the start position.
  int result = get_array_offset(entry, &start, &first, 0);
  if (result < 0) return result;
  record = entry_at(entry);
  vp_array_s& array = record->value.array;
  int64_t count = 1;
  // Uses the sizes, not the depths. The open axes are the last ones, so their elements lie in one
  // unbroken run.
  for (int n = given; n < axes; ++n) count *= array.axis[n].size;
  // Step 3.
  result = clear_array_part(record, first, count);
  if (result < 0) return result;
  // Step 4.
  if (given == 0) {
    // After a full clear the array counts as unused, while its sizes and storage stay for new
    // values. Clearing a part leaves the depths alone, so a cleared row still counts as used.
    for (int n = 0; n < VP_MAX_AXES; ++n) array.axis[n].depth = -1;
    drop_keys(entry);
  }
  return 0;
}

// ---- Accessors ----

vp_string_s* variable_pool::array_get_string_control(int entry, uint32_t item) {
  // Gives the string record itself, not its text. The pointer leads into the array's storage, so
  // it holds until that storage moves. An item past the sizes gives null without a report, whereas
  // a wrong entry or type is reported.
  vp_entry_s* record = entry_at(entry);
  if (!is_array_entry(record) || !is_complex_type(static_cast<int>(record->native_type))) {
    mb::internal("variable_pool::array_get_string_control", 2, -1);
    return nullptr;
  }
  if (int64_t(item) >= element_count(record->value.array, axis_count(record))) return nullptr;
  uint8_t* storage = array_storage(record);
  return storage ? reinterpret_cast<vp_string_s*>(storage + int64_t(item) * sizeof(vp_string_s)) : nullptr;
}

// Bytes reserved for the array, which after growth include spare ones, so this can exceed
// get_array_item_size.
int variable_pool::array_get_allocated_size(int entry) {
  vp_entry_s* record = entry_at(entry);
  return is_array_entry(record) ? record->value.array.storage_bytes : 0;
}

// Having no private block is what makes an array fixed. An entry that is no array answers 1 too.
int variable_pool::array_is_fixed_size(int entry) {
  vp_entry_s* record = entry_at(entry);
  return is_array_entry(record) && record->value.array.block ? 0 : 1;
}

int variable_pool::array_get_axis_depth(int entry, int axis) {
  vp_entry_s* record = entry_at(entry);
  if (!is_array_entry(record)) return ERROR_CONTEXT;
  if (axis < 0 || axis >= axis_count(record)) return ERROR_RANGE;
  return record->value.array.axis[axis].depth + 1;
}

int variable_pool::array_get_axis_size(int entry, int axis) {
  vp_entry_s* record = entry_at(entry);
  if (!is_array_entry(record)) return ERROR_CONTEXT;
  if (axis < 0 || axis >= axis_count(record)) return ERROR_RANGE;
  return record->value.array.axis[axis].size;
}

// The depth setters keep the depth inside the axis: a depth past the size
// would send readers of the used part beyond the storage.
int variable_pool::array_set_axis_depth(int entry, int axis, int count) {
  vp_entry_s* record = entry_at(entry);
  if (!is_array_entry(record)) return ERROR_CONTEXT;
  if (axis < 0 || axis >= axis_count(record)) return ERROR_RANGE;
  vp_axis_s& target = record->value.array.axis[axis];
  // A count of 12 on an axis of 10 gives depth 9, and a count of 0 gives -1. The limits stay in
  // order even for size 0, where both are -1.
  target.depth = std::clamp(count - 1, -1, target.size - 1);
  return 0;
}

int variable_pool::array_expand_axis_depth(int entry, int axis, int count) {
  vp_entry_s* record = entry_at(entry);
  if (!is_array_entry(record)) return ERROR_CONTEXT;
  if (axis < 0 || axis >= axis_count(record)) return ERROR_RANGE;
  vp_axis_s& target = record->value.array.axis[axis];
  // Raises the depth but doesn't lower it: with depth 4, a count of 3 changes nothing.
  if (count - 1 > target.depth) target.depth = std::min(count - 1, target.size - 1);
  return 0;
}

// Raises the depth of one axis so that its elements cover the given bytes. The bytes are counted
// in single elements, not whole rows, and string types are refused.
int variable_pool::array_expand_axis_bytes(int entry, int axis, int bytes) {
  vp_entry_s* record = entry_at(entry);
  if (!is_array_entry(record) || is_complex_type(static_cast<int>(record->native_type))) return ERROR_CONTEXT;
  if (axis < 0 || axis >= axis_count(record)) return ERROR_RANGE;
  int item = get_type_size(static_cast<int>(record->native_type));
  vp_axis_s& target = record->value.array.axis[axis];
  if (int64_t(item) * (target.depth + 1) < bytes) {
    // Rounds up to whole elements: 10 bytes of a 4-byte type make 3 elements, so depth 2. The axis
    // size still limits the result.
    int64_t depth = (int64_t(bytes) + item - 1) / item - 1;
    target.depth = static_cast<int>(std::min<int64_t>(depth, target.size - 1));
  }
  return 0;
}
