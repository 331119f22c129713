// variable_pool: the entry table of a script's variables, their type codes,
// name checks, prototype term lists, re-initialisation and destruction.
#include "FrameWork/Support/script/variable_pool.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/variable_pool_types.h"
#include "FrameWork/Support/strings/xstring_char_class.h"

using namespace vp_detail;

namespace {

constexpr int IMPORT_PIECE = 62;  // imported words are cut into pieces of this many
constexpr int EXPORT_ROOM = 66;   // a name, its space and the NUL, with a margin
constexpr int SMALL_POOL = 16;    // pools up to this many entries are scanned

void copy_name(char* target, int size, const char* name) {
  size_t n = strnlen(name ? name : "", size_t(size) - 1);
  if (n) std::memcpy(target, name, n);
  target[n] = 0;
}

bool is_name_blank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\b';
}

}  // namespace

// ---- Construction and life ----

variable_pool::variable_pool()
    : object_size(OBJECT_SIZE),
      class_name{},
      reserved_flags(0),
      entries{},
      strings("vp:vs"),
      shared{},
      keys{},
      key_table(nullptr),
      first_key(0),
      owner(nullptr),
      sorted_slots(0),
      taken_slots(0),
      free_string_bytes(0),
      taken_last(0) {
  copy_name(class_name, sizeof class_name, POOL_CLASS_NAME);
  strings.set_silent_memory_errors();
  // A pool takes no lock of its own, so its text has no other user.
  strings.set_owner_only();
  renew_key_epoch();
}

variable_pool::~variable_pool() {
  destroy_objects(1);
  for (int n = 0; n < spare_count; ++n) mem_object::delete_mem_object(spare_blocks[n]);
  spare_count = 0;
  object_size = 0;
  class_name[0] = 0;
  if (mem::is_allocated(&keys)) mem::release(&keys);
  if (mem::is_allocated(&shared)) mem::release(&shared);
  strings.destroy_pool();
  if (mem::is_allocated(&entries)) mem::release(&entries);
}

int variable_pool::is_valid_class(const variable_pool* pool) {
  if (pool == nullptr) return 0;
  if (pool->object_size != OBJECT_SIZE) return 0;
  return std::strncmp(pool->class_name, POOL_CLASS_NAME, sizeof pool->class_name) == 0 ? 1 : 0;
}

std::unique_ptr<variable_pool> script::new_variable_pool(script* owner) {
  auto pool = std::make_unique<variable_pool>();
  pool->owner = owner;
  return pool;
}

// The reserved first string: no value is ever stored at offset 0.
int variable_pool::store_reserved_first_string() {
  int offset = 0;
  int result = strings.put_string("---", 3, &offset);
  if (result < 0) return result;
  char* text = strings.get_string_pointer(0);
  if (text) text[0] = text[1] = 0;
  return 0;
}

namespace {

// Entries of a frame's pool started from an image: room for the image and
// the three records past it that a restart wants free, in steps of four.
constexpr int IMAGE_ROOM_STEP = 4;
// The text of such a pool starts this small. A recursion's first calls run
// on the executor, each holding a frame of its own until the deepest
// returns: a page of text and a page of entries at every level were most
// of what it took, for functions that mostly store no text at all.
constexpr int IMAGE_TEXT_SIZE = 256;

int allocate_entries(mem_acd_s* entries, int count, int32_t flags) {
  std::memset(entries, 0, sizeof *entries);
  entries->flags = flags;
  return mem::alloc(entries, sizeof(vp_entry_s), "vam", POOL_CLASS_NAME, count, 1);
}

}  // namespace

// Allocates the entry block and the string text on first use.
int variable_pool::prepare_entries() {
  if (!mem::is_allocated(&entries)) {
    int result = allocate_entries(&entries, 0, MEM_SILENT);
    if (result < 0) return result;
  }
  if (!strings.is_pool_allocated()) {
    int result = strings.init_pool(STRING_POOL_SIZE);
    if (result < 0) return result;
    result = store_reserved_first_string();
    if (result < 0) return result;
  }
  return 0;
}

// Whether the text holds the reserved first string alone, as the last reset
// left it: no string was stored since (the text only grows between resets,
// and a wipe clears the reserved string too), so there is nothing to clear.
bool variable_pool::strings_as_reset(const char* text, const char* reserved, int length) {
  return text != nullptr && strings.get_pool_size() == length &&
         strings.get_pool_allocated_size() > length + TEXT_TAIL && std::memcmp(text, reserved, size_t(length)) == 0 &&
         text[length] == 0;
}

namespace {

// The entry table's slot, index and list companions, ORed: none in a pool
// the frames reuse, whose reset then only clears the used records.
uintptr_t entry_companions(const mem_acd_s& acd) {
  static_assert(MEM_INDEX_COUNT == 8, "every index array is tested below");
  const auto bits = [](const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); };
  return bits(acd.slots) | bits(acd.list_records) | bits(acd.index_arrays[0]) | bits(acd.index_arrays[1]) |
         bits(acd.index_arrays[2]) | bits(acd.index_arrays[3]) | bits(acd.index_arrays[4]) |
         bits(acd.index_arrays[5]) | bits(acd.index_arrays[6]) | bits(acd.index_arrays[7]);
}

// mem::reset (mode 2) of a pool's own block without companions, the frame
// reset's case, done in place: the used elements zeroed and none used.
void reset_used(mem_acd_s* acd) {
  if (entry_companions(*acd) != 0 || acd->pointer == nullptr) {
    mem::reset(acd, 2);
    return;
  }
  std::memset(acd->pointer, 0, size_t(acd->used) * size_t(acd->element_size));
  acd->used = 0;
  acd->free_slot_count = 0;
  for (int n = 0; n < MEM_INDEX_COUNT; ++n) acd->index_used[n] = acd->index_reserved[n] = 0;
}

}  // namespace

int variable_pool::reinitialize_pool() {
  if (!mem::is_allocated(&entries)) return 0;
  reserved_flags = 0;
  forget_names();
  // Records are written only below the used count, which only adding raises
  // and zero-filled growth extends: clearing the used ones clears them all.
  // The table has no slot, index or list companions of its own, so that is
  // the whole reset; a frame's pool is reset on every call.
  if (entry_companions(entries) != 0 || entries.pointer == nullptr) {
    mem::reset(&entries, 2);
  } else {
    std::memset(entries.pointer, 0, size_t(entries.used) * size_t(entries.element_size));
    entries.used = 0;
    entries.free_slot_count = 0;
  }
  return reset_beside_entries();
}

// Everything reinitialize_pool resets but the entry table.
int variable_pool::reset_beside_entries() {
  if (!strings.is_pool_allocated()) {
    int result = strings.init_pool(STRING_POOL_SIZE);
    if (result < 0) return result;
  }
  // Past its used part and the terminators written there the text is still
  // zero: the pool's text only grows between resets and grown memory comes
  // zero-filled. Wiping just that part keeps a function call from clearing
  // the whole block each time its frame is reused.
  // The reserved first string as store_reserved_first_string leaves it.
  static constexpr char reserved_first[] = {0, 0, '-'};
  char* text = strings.get_string_pointer(0);
  if (!strings_as_reset(text, reserved_first, sizeof reserved_first)) {
    if (text) {
      int written = std::min(strings.get_pool_allocated_size(), strings.get_pool_size() + TEXT_TAIL);
      std::memset(text, 0, size_t(written));
    }
    int result = strings.reset_with(reserved_first, 3);
    if (result < 0) return result;
  }
  sorted_slots = taken_slots = free_string_bytes = taken_last = 0;
  // The shared block's used part is zeroed: the fixed arrays a frame's next
  // call declares take the same storage and would read the last call's values.
  if (mem::is_allocated(&shared)) reset_used(&shared);
  // The key records in use alone: each new one is cleared as it is made,
  // and a frame with a keyed local array would else wipe the whole table
  // (tens of kilobytes) at every call.
  if (mem::is_allocated(&keys)) reset_used(&keys);
  first_key = 0;
  key_chains.clear();
  forget_keys();
  forget_key_positions();
  renew_key_epoch();
  return 0;
}

// Whether a reset would change nothing but the entry table: the text holds
// the reserved first string alone, the shared block is empty and no key
// block was ever needed (a reset clears the records it used). Checked on every
// call of a function, so the cheap tests come first.
bool variable_pool::holds_entries_beside_shared() {
  if (entries.pointer == nullptr || entries.free_slot_count != 0 || first_key != 0 || reserved_flags != 0 ||
      (sorted_slots | taken_slots | free_string_bytes) != 0 || strings.get_pool_size() != 3 ||
      mem::is_allocated(&keys))
    return false;
  if (entry_companions(entries) != 0) return false;
  // The reserved first string as reinitialize_pool leaves it (see there).
  // The text has been allocated (its size is 3); a pool's own block is read
  // in place, without the checked accessors' calls.
  const char* text = nullptr;
  int allocated = 0;
  if (!(strings.pool_flags & xStringPool::POOL_FIXED_TEXT) && strings.memory != nullptr) {
    text = static_cast<const char*>(strings.memory->pointer);
    allocated = strings.memory->allocated;
  } else {
    text = strings.get_string_pointer(0);
    allocated = strings.get_pool_allocated_size();
  }
  return text != nullptr && text[0] == 0 && text[1] == 0 && text[2] == '-' && text[3] == 0 && allocated > 3 + TEXT_TAIL;
}

bool variable_pool::holds_texts_alone() {
  if (entries.pointer == nullptr || entries.free_slot_count != 0 || first_key != 0 || reserved_flags != 0 ||
      (sorted_slots | taken_slots | free_string_bytes) != 0 || mem::is_allocated(&keys) ||
      (strings.pool_flags & xStringPool::POOL_FIXED_TEXT) || strings.memory == nullptr ||
      !mem::is_allocated(strings.memory))
    return false;
  if (entry_companions(entries) != 0 || !block_as_reset(&shared)) return false;
  return strings.get_pool_size() >= 3 && text_block_from_reserved();
}

bool variable_pool::restart_after_texts(const vp_entry_s* image, int count) {
  // The frame that gave the pool back found it holding texts alone, its
  // text block its own and longer than the reserved first string and the
  // tail (kept_since_entries_alone), and a free pool is not touched: only
  // the block's pointers are looked at again.
  if (strings.memory == nullptr || strings.memory->pointer == nullptr || !restart_entries(image, count)) return false;
  wipe_texts();
  return true;
}

namespace {

// The shared block as reset_used clears it in place: used, without companions.
bool shared_in_place(const mem_acd_s& shared) {
  if (!mem::is_allocated(&shared) || shared.pointer == nullptr || shared.used <= 0 || shared.free_slot_count != 0 ||
      entry_companions(shared) != 0)
    return false;
  for (int n = 0; n < MEM_INDEX_COUNT; ++n)
    if (shared.index_used[n] != 0 || shared.index_reserved[n] != 0) return false;
  return true;
}

}  // namespace

bool variable_pool::holds_fixed_arrays_alone() { return shared_in_place(shared) && holds_entries_beside_shared(); }

bool variable_pool::restart_after_fixed_arrays(const vp_entry_s* image, int count) {
  // The frame that gave the pool back found it holding fixed arrays alone,
  // and a free pool is not touched: only what the zeroing reads is checked
  // again (reset_used takes the general way for a block with companions).
  if (!mem::is_allocated(&shared) || shared.pointer == nullptr || shared.used <= 0 ||
      shared.used > shared.allocated || !restart_entries(image, count))
    return false;
  reset_used(&shared);
  return true;
}

bool variable_pool::holds_texts_and_fixed_arrays() {
  if (entries.pointer == nullptr || entries.free_slot_count != 0 || first_key != 0 || reserved_flags != 0 ||
      (sorted_slots | taken_slots | free_string_bytes) != 0 || mem::is_allocated(&keys) ||
      (strings.pool_flags & xStringPool::POOL_FIXED_TEXT) || strings.memory == nullptr ||
      !mem::is_allocated(strings.memory) || entry_companions(entries) != 0 || !shared_in_place(shared))
    return false;
  return strings.get_pool_size() > 3 && text_block_from_reserved();
}

bool variable_pool::restart_after_texts_and_arrays(const vp_entry_s* image, int count) {
  // What restart_after_texts and restart_after_fixed_arrays each look at
  // again, both checked before anything is done.
  if (strings.memory == nullptr || strings.memory->pointer == nullptr || !mem::is_allocated(&shared) ||
      shared.pointer == nullptr || shared.used <= 0 || shared.used > shared.allocated || !restart_entries(image, count))
    return false;
  wipe_texts();
  reset_used(&shared);
  return true;
}

int variable_pool::reinitialize_with_entries(const vp_entry_s* image, int count) {
  if (image != nullptr && count > 0) {
    if (holds_entries_alone() && restart_with_entries(image, count)) return count;
    // The image overwrites the records a reset would clear, then the rest
    // is reset: what reinitialize_pool and import_entries leave, in one pass.
    if (mem::is_allocated(&entries) && entries.pointer != nullptr && entry_companions(entries) == 0 &&
        restart_with_entries(image, count)) {
      reserved_flags = 0;
      entries.free_slot_count = 0;
      int result = reset_beside_entries();
      return result < 0 ? result : count;
    }
  }
  int result = reinitialize_pool();
  if (result < 0) return result;
  return import_entries(image, count);
}

bool variable_pool::restart_with_entries(const vp_entry_s* image, int count) {
  if (count < 0 || int64_t(count) + 2 >= entries.allocated || (count > 0 && image == nullptr)) return false;
  forget_names();
  auto* table = static_cast<vp_entry_s*>(entries.pointer);
  if (count > 0) std::memcpy(table, image, sizeof(vp_entry_s) * size_t(count));
  // Entries past the image were added by the last call.
  if (entries.used > count) std::memset(table + count, 0, sizeof(vp_entry_s) * size_t(entries.used - count));
  entries.used = count;
  return true;
}

int variable_pool::destroy_objects(int wipe) {
  int count = get_entry_count();
  for (int n = 0; n < count; ++n) {
    vp_entry_s* entry = entry_at(n);
    uint32_t storage = entry->class_word & VP_CLASS_MASK;
    // Step 1: handles the pool owns go back to the owner's handle registry.
    if (storage == VP_CLASS_HANDLE && owner && !(entry->class_word & VP_HANDLE_NOT_OWNED) &&
        entry->value.handle.object && !entry->value.handle.not_owned) {
      release_handle_object(entry->value.handle.object);
      entry->value.handle.object = nullptr;
    }
    // Step 2: private array blocks. Freed with or without an owner, since
    // nothing else would ever free them.
    if (entry->class_word == VP_CLASS_ARRAY && entry->value.array.block) {
      mem_object* block = entry->value.array.block;
      if (wipe || !keep_spare_block(block)) {
        if (wipe && block->get_pointer()) std::memset(block->get_pointer(), 0, size_t(block->acd.allocated));
        mem_object::delete_mem_object(block);
      }
      // Without storage the array has no positions: later references fail
      // their bounds checks instead of reaching the shared block.
      vp_array_s& array = entry->value.array;
      array.block = nullptr;
      array.storage_bytes = 0;
      for (vp_axis_s& axis : array.axis) axis = vp_axis_s{0, -1};
    }
  }
  // Step 3: the string values.
  if (wipe && strings.is_pool_allocated()) {
    char* text = strings.get_string_pointer(0);
    if (text) std::memset(text, 0, size_t(strings.get_pool_size()));
  }
  return 0;
}

// Past its used part a block is zero: it came zero-filled, grew zero-filled,
// and an array writes only inside the storage it carved, which is used.
bool variable_pool::keep_spare_block(mem_object* block) {
  mem_acd_s* acd = *block;
  if (spare_count >= SPARE_BLOCKS || !mem::is_allocated(acd) || acd->pointer == nullptr ||
      acd->allocated > SPARE_BLOCK_BYTES || acd->element_size != 1 || acd->free_slot_count != 0 || acd->used < 0 ||
      acd->used > acd->allocated || entry_companions(*acd) != 0)
    return false;
  std::memset(acd->pointer, 0, size_t(acd->used));
  acd->used = 0;
  spare_blocks[spare_count++] = block;
  return true;
}

mem_object* variable_pool::take_spare_block() {
  return spare_count > 0 ? spare_blocks[--spare_count] : nullptr;
}

// ---- Entries ----

int variable_pool::add(const char* name, uint32_t type) {
  if (name == nullptr) return ERROR_PARAMETER;
  int result = prepare_entries();
  if (result < 0) return result;
  if (int64_t(entries.used) + 2 >= entries.allocated) {
    // By half the table at least: a pool of many globals grows in few copies.
    result = mem::realloc(&entries, std::max(2, entries.allocated / 2));
    if (result < 0) return result;
  }
  int index = entries.used;
  vp_entry_s* entry = static_cast<vp_entry_s*>(entries.pointer) + index;
  std::memset(entry, 0, sizeof *entry);
  copy_name(entry->name, VP_NAME_SIZE, name);
  entry->native_type = type;
  entries.used = index + 1;
  return index;
}

int variable_pool::add_variable(const char* name, char value) {
  int index = add(name, VP_TYPE_INT);
  if (index < 0) return index;
  vp_entry_s* entry = entry_at(index);
  entry->class_word = VP_CLASS_INTEGER;
  entry->value.integer = static_cast<uint8_t>(value);
  return index;
}

int variable_pool::add_variable(const char* name, int value) {
  int index = add(name, VP_TYPE_INT);
  if (index < 0) return index;
  vp_entry_s* entry = entry_at(index);
  entry->class_word = VP_CLASS_INTEGER;
  entry->value.integer = static_cast<uint16_t>(value);
  return index;
}

int variable_pool::add_variable(const char* name, void* object) {
  int index = add(name, VP_TYPE_HANDLE);
  if (index < 0) return index;
  vp_entry_s* entry = entry_at(index);
  entry->class_word = VP_CLASS_HANDLE;
  entry->value.handle.object = object;
  return index;
}

int variable_pool::add_variable(const char* name, const char* text, int reserve) {
  if (text == nullptr) text = "";
  int length = static_cast<int>(std::strlen(text));
  int index = add(name, VP_TYPE_STRING);
  if (index < 0) return index;
  // A reserve smaller than the text would leave the text without room.
  int allocated = reserve > 0 ? std::max(reserve + 1, length + 1) : length + 1;
  int offset = 0;
  int result = add_empty_string(allocated, &offset, VP_TYPE_STRING);
  if (result < 0) return result;
  std::memcpy(get_string_pointer(offset), text, size_t(length));
  vp_entry_s* entry = entry_at(index);
  entry->class_word = VP_CLASS_STRING;
  entry->value.string = vp_string_s{offset, length, allocated, 0, 0, 0};
  return index;
}

int variable_pool::find(const char* name) {
  if (name == nullptr) return ERROR_EOD;
  int count = get_entry_count();
  // A local frame holds a few names: a scan costs less than a hash.
  if (count <= SMALL_POOL) {
    for (int n = 0; n < count; ++n)
      if (std::strncmp(entry_at(n)->name, name, VP_NAME_SIZE) == 0) return n;
    return ERROR_EOD;
  }
  return find_by_hash(name);
}

namespace {

// FNV-1a over the name as find compares it (at most VP_NAME_SIZE bytes).
uint32_t name_hash(const char* name) {
  uint32_t hash = 2166136261u;
  for (int n = 0; n < VP_NAME_SIZE && name[n]; ++n) hash = (hash ^ static_cast<unsigned char>(name[n])) * 16777619u;
  return hash;
}

}  // namespace

// Adds entries indexed_entries..count-1; the first of equal names keeps
// its place, as the scan in entry order would find it.
void variable_pool::index_names(int count) {
  if (indexed_entries > count) forget_names();
  size_t wanted = 64;
  while (wanted < size_t(count) * 2) wanted *= 2;
  if (name_slots.size() < wanted) {
    name_slots.assign(wanted, -1);
    indexed_entries = 0;
  }
  const size_t mask = name_slots.size() - 1;
  for (int n = indexed_entries; n < count; ++n) {
    const char* entry_name = entry_at(n)->name;
    size_t slot = name_hash(entry_name) & mask;
    for (;; slot = (slot + 1) & mask) {
      int32_t held = name_slots[slot];
      if (held < 0) {
        name_slots[slot] = n;
        break;
      }
      if (std::strncmp(entry_at(held)->name, entry_name, VP_NAME_SIZE) == 0) break;
    }
  }
  indexed_entries = count;
}

int variable_pool::find_by_hash(const char* name) {
  const int count = get_entry_count();
  if (indexed_entries != count || name_slots.empty()) index_names(count);
  const size_t mask = name_slots.size() - 1;
  for (size_t slot = name_hash(name) & mask;; slot = (slot + 1) & mask) {
    int32_t held = name_slots[slot];
    if (held < 0) return ERROR_EOD;
    if (std::strncmp(entry_at(held)->name, name, VP_NAME_SIZE) == 0) return held;
  }
}

int variable_pool::get_record(int entry, vp_entry_s* copy) {
  vp_entry_s* record = entry_at(entry);
  if (record == nullptr) return ERROR_RANGE;
  if (copy == nullptr) return ERROR_PARAMETER;
  std::memcpy(copy, record, sizeof *copy);
  return 0;
}

vp_entry_s* variable_pool::get_record(const char* name) {
  int index = find(name);
  return index < 0 ? nullptr : entry_at(index);
}

int variable_pool::get_variable_name(int entry, char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  out[0] = 0;
  vp_entry_s* record = entry_at(entry);
  if (record == nullptr) return ERROR_RANGE;
  copy_name(out, VP_NAME_SIZE, record->name);
  return 0;
}

int variable_pool::get_type(int entry) {
  vp_entry_s* record = entry_at(entry);
  return record ? static_cast<int>(record->native_type) : ERROR_RANGE;
}

int variable_pool::get_type(const char* name) {
  vp_entry_s* record = get_record(name);
  return record ? static_cast<int>(record->native_type) : ERROR_EOD;
}

int variable_pool::get_variable_native_type(int entry) { return get_type(entry); }

int variable_pool::set_type(int entry, int type, vp_subscript_s* shape) {
  (void)shape;  // the shape is given to create_array by the declaration
  vp_entry_s* record = entry_at(entry);
  if (record == nullptr) return ERROR_RANGE;
  record->native_type = static_cast<uint32_t>(type) & 0xFFFF;
  return 0;
}

int variable_pool::set_line_defined(int entry, int statement, int state) {
  vp_entry_s* record = entry_at(entry);
  if (record == nullptr) return ERROR_RANGE;
  record->definition = statement;
  record->class_word |= static_cast<uint32_t>(state) & VP_DEFINITION_MASK;
  return 0;
}

int variable_pool::mark_as_referenced(int entry) {
  vp_entry_s* record = entry_at(entry);
  if (record == nullptr) return ERROR_RANGE;
  record->class_word |= VP_REFERENCED;
  return 0;
}

// ---- Types ----

int variable_pool::get_base_type(int type) { return is_known_type(type) ? vp_type_table[type].base_type : 0; }

int variable_pool::get_type_size(int type) { return is_known_type(type) ? vp_type_table[type].size : -1; }

int variable_pool::is_complex_type(int type) { return type == VP_TYPE_STRING || type == VP_TYPE_WSTRING ? 1 : 0; }

int variable_pool::is_signed_type(int type) { return is_known_type(type) ? vp_type_table[type].is_signed : -1; }

int variable_pool::is_unsigned_type(int type) {
  return is_known_type(type) ? vp_type_table[type].is_unsigned : -1;
}

int variable_pool::type_to_string(int type, char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  if (!is_known_type(type)) {
    std::strcpy(out, vp_type_table[VP_TYPE_ERROR].name);
    return ERROR_RANGE;
  }
  std::strcpy(out, vp_type_table[type].name);
  return 0;
}

int variable_pool::get_variable_base_type(int entry, int subscripts) {
  vp_entry_s* record = entry_at(entry);
  if (record == nullptr) return ERROR_RANGE;
  if (subscripts < 0) return ERROR_PARAMETER;
  int type = static_cast<int>(record->native_type);
  int base = get_base_type(type);
  bool string_type = is_complex_type(type) != 0;
  if (!is_array_entry(record)) {
    if (subscripts == 0) return base;
    if (string_type) return subscripts == 1 ? VP_BASE_INTEGER : VP_SYNTAX_OUTSIDE_SPACE;
    return VP_SYNTAX_NOT_DIMENSIONAL;
  }
  int axes = axis_count(record);
  if (subscripts == axes) return base;
  if (subscripts == axes - 1 && type == VP_TYPE_CHAR) return VP_BASE_ASTRING;
  if (subscripts == axes - 1 && type == VP_TYPE_WCHAR) return VP_BASE_WSTRING;
  if (subscripts < axes) return VP_BASE_CLUSTER;
  if (subscripts == axes + 1 && string_type) return VP_BASE_INTEGER;
  return VP_SYNTAX_OUTSIDE_SPACE;
}

int variable_pool::is_reference_signed(int entry) {
  int type = get_type(entry);
  return type == VP_TYPE_SHORT || type == VP_TYPE_INT || type == VP_TYPE_LONG ? 1 : 0;
}

int variable_pool::is_reference_integer(int entry) {
  int type = get_type(entry);
  return type >= 0 && get_base_type(type) == VP_BASE_INTEGER ? 1 : 0;
}

int variable_pool::is_reference_float(int entry) {
  int type = get_type(entry);
  return type >= 0 && get_base_type(type) == VP_BASE_FLOAT ? 1 : 0;
}

int variable_pool::is_reference_astring(int entry) { return get_type(entry) == VP_TYPE_STRING ? 1 : 0; }

int variable_pool::is_base_int_overflow(int type, int64_t value) {
  switch (type) {
    case VP_TYPE_CHAR:
    case VP_TYPE_BYTE: return value > 255 ? 1 : 0;
    case VP_TYPE_WCHAR:
    case VP_TYPE_WORD: return value > 65535 ? 1 : 0;
    case VP_TYPE_DWORD: return value > 4294967295LL ? 1 : 0;
    case VP_TYPE_SHORT: return value < -32768 || value > 32767 ? 1 : 0;
    // The dword range is accepted for int.
    case VP_TYPE_INT: return value < INT32_MIN || value > 4294967295LL ? 1 : 0;
    default: return 0;
  }
}

int64_t variable_pool::truncate_value(int type, int64_t value) {
  switch (type) {
    case VP_TYPE_CHAR:
    case VP_TYPE_BYTE: return value == -1 ? -1 : (value & 0xFF);
    case VP_TYPE_WCHAR:
    case VP_TYPE_WORD: return value == -1 ? -1 : (value & 0xFFFF);
    case VP_TYPE_DWORD: return value == -1 ? -1 : (value & 0xFFFFFFFFLL);
    case VP_TYPE_SHORT: return std::clamp<int64_t>(value, -32768, 32767);
    case VP_TYPE_INT: return std::clamp<int64_t>(value, INT32_MIN, INT32_MAX);
    case VP_TYPE_BOOL: return 0;
    default: return value;
  }
}

// ---- Names ----

int variable_pool::is_valid_name_segment(const char* name) {
  if (name == nullptr) return VP_ERROR_NAME_CHARACTER;
  if (xString::is_digit(name[0])) return VP_ERROR_NAME_CHARACTER;
  for (int n = 0; name[n]; ++n) {
    if (n >= VP_NAME_SIZE - 1) return VP_ERROR_NAME_TOO_LONG;
    char c = name[n];
    bool allowed = xString::is_alpha_strict(c) || xString::is_digit(c) || c == '#' || c == '$' || c == '@' || c == '_';
    if (!allowed) return VP_ERROR_NAME_CHARACTER;
  }
  return 1;
}

int variable_pool::is_valid_key_name(const char* key) {
  if (key == nullptr || key[0] == 0) return 0;
  size_t length = strnlen(key, VP_KEY_SIZE);
  if (length >= size_t(VP_KEY_SIZE)) return 0;
  if (is_name_blank(static_cast<unsigned char>(key[0])) || is_name_blank(static_cast<unsigned char>(key[length - 1])))
    return 0;
  for (size_t n = 0; n < length; ++n)
    if (static_cast<unsigned char>(key[n]) < 32) return 0;
  return 1;
}

int variable_pool::is_key_name_alpha(const char* key) {
  if (key == nullptr) return 0;
  for (const char* c = key; *c; ++c)
    if (!xString::is_alpha_strict(*c) && *c != '-') return 0;
  return 1;
}

int variable_pool::export_names(char* out, int size) {
  if (out == nullptr || size < 0) return ERROR_PARAMETER;
  int used = 0;
  if (size > 0) out[0] = 0;
  int count = get_entry_count();
  for (int n = 0; n < count; ++n) {
    const char* name = entry_at(n)->name;
    if (!name[0]) break;
    if (size != 0 && used + EXPORT_ROOM >= size) return ERROR_OVERFLOW;
    if (used > 0) out[used++] = ' ';
    size_t length = strnlen(name, VP_NAME_SIZE - 1);
    std::memcpy(out + used, name, length);
    used += static_cast<int>(length);
    out[used] = 0;
  }
  return 0;
}

int variable_pool::import_names(const char* text) {
  if (text == nullptr) return 0;
  int added = 0;
  const char* c = text;
  while (*c) {
    while (*c && is_name_blank(static_cast<unsigned char>(*c))) ++c;
    const char* start = c;
    while (*c && !is_name_blank(static_cast<unsigned char>(*c))) ++c;
    for (const char* piece = start; piece < c; piece += IMPORT_PIECE) {
      char name[VP_NAME_SIZE];
      int length = static_cast<int>(std::min<ptrdiff_t>(c - piece, IMPORT_PIECE));
      std::memcpy(name, piece, size_t(length));
      name[length] = 0;
      int result = add(name, VP_TYPE_ERROR);
      if (result < 0) return result;
      ++added;
    }
  }
  return added;
}

int variable_pool::import_entries(const vp_entry_s* image, int count) {
  if (count == 0) return 0;
  if (image == nullptr || count < 0) return ERROR_PARAMETER;
  // A frame's new pool: sized to the function's locals (a call that adds
  // more grows the table, a text stored grows the text).
  if (!mem::is_allocated(&entries)) {
    const int room = (count + 2 + IMAGE_ROOM_STEP) / IMAGE_ROOM_STEP * IMAGE_ROOM_STEP;
    int result = allocate_entries(&entries, room, MEM_SILENT | MEM_EXACT_SIZE);
    if (result < 0) return result;
  }
  if (!strings.is_pool_allocated()) {
    int result = strings.init_pool(IMAGE_TEXT_SIZE, /*exact_size=*/true);
    if (result < 0) return result;
    result = store_reserved_first_string();
    if (result < 0) return result;
  }
  int result = prepare_entries();
  if (result < 0) return result;
  if ((entries.flags & MEM_EXACT_SIZE) && int64_t(entries.used) + count + 2 >= entries.allocated) {
    const int64_t room = (int64_t(entries.used) + count + 2 + IMAGE_ROOM_STEP) / IMAGE_ROOM_STEP * IMAGE_ROOM_STEP;
    if (room > INT_MAX / int64_t(sizeof(vp_entry_s))) return ERROR_MEMORY;
    result = mem::realloc(&entries, -static_cast<int>(room));
    if (result < 0) return result;
  }
  while (int64_t(entries.used) + count + 2 >= entries.allocated) {
    result = mem::realloc(&entries, std::max(2, entries.allocated / 2));
    if (result < 0) return result;
  }
  std::memcpy(static_cast<vp_entry_s*>(entries.pointer) + entries.used, image, sizeof(vp_entry_s) * size_t(count));
  entries.used += count;
  return count;
}

int variable_pool::report_unreferenced_variables() {
  if (owner == nullptr) return 0;
  const int code = result_code(0x80000000u | VP_MESSAGE_UNREFERENCED);
  int count = get_entry_count();
  for (int n = 0; n < count; ++n) {
    vp_entry_s* entry = entry_at(n);
    if ((entry->class_word & VP_DEFINITION_MASK) != VP_DEFINED_BY_DECLARATION) continue;
    if (entry->class_word & (VP_REFERENCED | VP_REPORTED_UNDEFINED)) continue;
    owner->set_extended_error_data("[Variable: '%s']", entry->name);
    if (entry->definition >= 0)
      owner->log_error(entry->definition, code);
    else
      owner->log_error(0, -1, code);
  }
  return 0;
}

// ---- Prototype term lists ----

int variable_pool::add_term_list(const vp_term_s* terms, int count) {
  if (terms == nullptr || count < 0) return ERROR_PARAMETER;
  int bytes = (count + 1) * static_cast<int>(sizeof(vp_term_s));
  if (!mem::is_allocated(&shared)) {
    std::memset(&shared, 0, sizeof shared);
    shared.flags = MEM_SILENT;
    int result = mem::alloc(&shared, 1, "vd", POOL_CLASS_NAME, bytes + 2, 1);
    if (result < 0) return result;
  }
  int offset = (shared.used + 7) & ~7;
  if (int64_t(offset) + bytes + 2 > shared.allocated) {
    int result = mem::realloc(&shared, bytes + 8);
    if (result < 0) return result;
  }
  std::memcpy(static_cast<char*>(shared.pointer) + offset, terms, size_t(bytes));
  shared.used = offset + bytes;
  return offset;
}

vp_term_s* variable_pool::get_term_list(int offset) {
  if (!shared.pointer || offset < 0 || offset >= shared.used) return nullptr;
  return reinterpret_cast<vp_term_s*>(static_cast<char*>(shared.pointer) + offset);
}

// ---- Extended error texts ----

int variable_pool::log_add_type_mismatch(int entry) {
  log_add_variable_name(entry);
  vp_entry_s* record = entry_at(entry);
  int base = record ? get_base_type(static_cast<int>(record->native_type)) : 0;
  switch (base) {
    case VP_BASE_DATE: return VP_ERROR_MUST_BE_UNSIGNED;
    case VP_BASE_FLOAT: return VP_ERROR_MUST_BE_FLOAT;
    case VP_BASE_ASTRING:
    case VP_BASE_WSTRING: return VP_ERROR_MUST_BE_STRING;
    case VP_BASE_HANDLE: return VP_ERROR_MUST_BE_HANDLE;
    case VP_BASE_CLUSTER: return VP_ERROR_MUST_BE_CLUSTER;
    default: return VP_ERROR_MUST_BE_INTEGER;
  }
}

int variable_pool::log_add_variable_name(int entry) {
  vp_entry_s* record = entry_at(entry);
  return log_add_variable_name(record ? record->name : "");
}

int variable_pool::log_add_variable_name(const char* name) {
  if (owner == nullptr) return 0;
  return owner->log_add_variable_name(name);
}

int variable_pool::log_add_extended_data(const char* format, ...) {
  if (owner == nullptr || format == nullptr) return 0;
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return owner->set_extended_error_data("%s", text);
}
