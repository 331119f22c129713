// xStringPool itself: construction, its memory (set-up, growth, lending and
// exchange), the room test every write passes, sizes, options and the lock.
#include "FrameWork/Support/core/string_pool.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pointer.h"
#include "Platform/win_error.h"

namespace {

void copy_name(char* target, size_t size, const char* name) {
  size_t length = strnlen(name, size - 1);
  std::memcpy(target, name, length);
  target[length] = 0;
}

// mem::realloc's count that sets the block to that size rather than
// growing it by that much (a count below zero).
int exact_size(int64_t bytes) { return -static_cast<int>(bytes); }

// From this size on a pool grows in proportion to its size.
constexpr int64_t LARGE_POOL_BYTES = 0x100000;

// A pool set up or grown with a large request takes a large growth step.
int growth_step_for(int64_t size) {
  if (size >= 0x40000) return 0x40000;
  if (size >= 0x10000) return 0x10000;
  if (size >= 0x8000) return 0x8000;
  return 0;
}

// The internal error of an address asked of a pool without text (step 1)
// or past its text (step 2).
[[gnu::cold, gnu::noinline]] char* pointer_fault(const char* owner, bool has_text, int offset, int capacity) {
  char parameter[80];
  if (!has_text) {
    std::snprintf(parameter, sizeof parameter, "id:%s (null)", owner);
    mb::internal("xStringPool::get_string_pointer", parameter, 1, -1);
  } else {
    std::snprintf(parameter, sizeof parameter, "id:%s (%d/%d)", owner, offset, capacity);
    mb::internal("xStringPool::get_string_pointer", parameter, 2, -1);
  }
  return nullptr;
}

}  // namespace

xStringPool::xStringPool(const char* owner_name)
    : object_size(OBJECT_SIZE),
      object_class{},
      owner{},
      index_memory{},
      index_grow_count(0),
      write_column(0),
      write_line(0),
      reference_writer(nullptr),
      reference_context(0),
      string_memory{},
      memory(&string_memory),
      data(nullptr),
      pool_flags(0),
      read_position(0),
      tab_size(0),
      max_read_size(1024),
      last_read_line(nullptr),
      item_title(0),
      item_section(0) {
  copy_name(object_class, sizeof object_class, "xStringPool");
  set_owner(owner_name);
  index_memory.acd_size = MEM_ACD_SIZE;
  index_memory.acd_tag = MEM_ACD_TAG;
  copy_name(index_memory.id_name, sizeof index_memory.id_name, "itm");
  copy_name(index_memory.class_name, sizeof index_memory.class_name, "xStringPool");
}

xStringPool::~xStringPool() {
  release_current();
  if (mem::is_allocated(&index_memory)) mem::release(&index_memory);
}

void xStringPool::release_current() {
  if (!(pool_flags & POOL_BORROWED) && mem::is_allocated(memory)) mem::release(memory);
}

int xStringPool::is_valid_class(const xStringPool* pool) {
  if (xString::is_bad_write_pointer(pool, static_cast<int>(OBJECT_SIZE))) return 0;
  if (pool->object_size != OBJECT_SIZE) return 0;
  return std::strncmp(pool->object_class, "xStringPool", sizeof pool->object_class) == 0 ? 1 : 0;
}

int xStringPool::set_owner(const char* owner_name) {
  copy_name(owner, sizeof owner, owner_name ? owner_name : "pool");
  return 0;
}

int xStringPool::set_silent_memory_errors() {
  pool_flags |= POOL_SILENT;
  string_memory.flags |= MEM_SILENT;
  return 0;
}

// A fixed text always shows its buffer; otherwise the current descriptor
// must still hold a block (a lender may have released it).
bool xStringPool::can_grow() const {
  return !(pool_flags & POOL_FIXED_TEXT) && mem::is_allocated(memory);
}

// ---- Addresses ----

char* xStringPool::pointer_fault(bool text, int offset) {
  return ::pointer_fault(owner, text, offset, text ? capacity() : 0);
}

char* xStringPool::get_string_pointer(uint32_t offset) {
  if (offset > static_cast<uint32_t>(INT_MAX)) {
    mb::internal("xStringPool::get_string_pointer", owner, 2, -1);
    return nullptr;
  }
  return get_string_pointer(static_cast<int>(offset));
}

char16_t* xStringPool::get_w_string_pointer(int offset) {
  if (!has_text()) {
    mb::internal("xStringPool::get_w_string_pointer", 1, -1);
    return nullptr;
  }
  if (offset < 0 || offset > capacity()) {
    mb::internal("xStringPool::get_w_string_pointer", 2, -1);
    return nullptr;
  }
  refresh_memory();
  return reinterpret_cast<char16_t*>(data + offset);
}

// ---- Memory ----

int xStringPool::init_pool(int size, bool exact_size) {
  // Setting up twice, or while working on another descriptor, would lose a block.
  if (mem::is_allocated(&string_memory) || memory != &string_memory ||
      (pool_flags & POOL_FIXED_TEXT)) {
    mb::internal("xStringPool::init_pool", 1, -1);
    return ERROR_CONDITION;
  }
  if (size < 0) return ERROR_PARAMETER;
  std::memset(&string_memory, 0, sizeof string_memory);
  if (pool_flags & POOL_SILENT) string_memory.flags = MEM_SILENT;
  if (exact_size) string_memory.flags |= MEM_EXACT_SIZE;
  string_memory.acd_size = MEM_ACD_SIZE;
  string_memory.acd_tag = MEM_ACD_TAG;
  string_memory.element_size = 1;
  string_memory.allocated = size;
  copy_name(string_memory.id_name, sizeof string_memory.id_name, *owner ? owner : "(default)");
  copy_name(string_memory.class_name, sizeof string_memory.class_name, "xStringPool");
  int result = mem::alloc(&string_memory);
  if (result < 0) return result;
  data = static_cast<char*>(string_memory.pointer);
  string_memory.growth_step = growth_step_for(size);
  return 0;
}

// Sets up the pool's own memory on first use and refreshes data.
int xStringPool::prepare(int first_size) {
  if (pool_flags & POOL_FIXED_TEXT) return 0;
  if (mem::is_allocated(memory)) {
    data = static_cast<char*>(memory->pointer);
    return 0;
  }
  if (memory == &string_memory) return init_pool(first_size);
  data = nullptr;  // a lent descriptor that lost its block: the room test refuses
  return 0;
}

// The room test. Fails without writing anything; on success the bytes from
// base up to base + reach and the margin lie inside the block.
int xStringPool::make_room(const room_request& r) {
  int64_t base = r.base < 0 ? size() : r.base;
  int64_t need = base + std::max<int64_t>(r.n + r.margin + 1, r.reach);
  if (r.n < 0) return ERROR_OVERFLOW;
  if (need <= capacity() && data) return 0;
  // A block's sizes are 32 bits: a pool that could grow but not that far is
  // out of memory, as the memory layer says of a block past them.
  if (need > INT_MAX && can_grow()) return ERROR_MEMORY | win_error::not_enough_memory;
  if (need > INT_MAX) return ERROR_OVERFLOW;
  if (!can_grow()) {
    if (pool_flags & POOL_SILENT) return ERROR_OVERFLOW;
    mb::internal(r.name, r.step, -1);
    return ERROR_CONDITION;
  }
  int64_t source_offset = -1;
  if (r.source && *r.source >= data && *r.source <= data + size())
    source_offset = static_cast<const char*>(*r.source) - data;
  int64_t shortage = need - capacity();
  int64_t grow = r.grow > 0 ? std::max(r.grow, shortage) : 0;
  // A large pool grows by half its size at least: filled a piece at a time
  // it then copies its text a bounded number of times, not once a step.
  if (grow > 0 && capacity() >= LARGE_POOL_BYTES)
    grow = std::max(grow, std::min<int64_t>(capacity() / 2, INT_MAX - int64_t{capacity()} - 4096));
  int result = 0;
  if (grow > 0 && capacity() < MEM_PAGE && (memory->flags & MEM_EXACT_SIZE)) {
    // A pool set up at an exact size below a page (a frame's texts) doubles
    // until it holds one, then takes the layer's steps as a pool set up at a
    // page would (its grow count left as it was): with the layer's step of a
    // page, a frame that stored a few short texts kept 4 KB of them, and so
    // did each frame of a recursion through it.
    const int64_t doubled = std::min<int64_t>(int64_t{capacity()} * 2, MEM_PAGE);
    const int counted = memory->flags & MEM_GROW_COUNTER_MASK;
    result = mem::realloc(memory, exact_size(std::min<int64_t>(std::max(capacity() + grow, doubled), INT_MAX)));
    memory->flags = (memory->flags & ~MEM_GROW_COUNTER_MASK) | counted;
  } else {
    result = mem::realloc(memory, static_cast<int>(grow));
  }
  // A growth step smaller than the shortage: grow once more by what is missing.
  if (result >= 0 && need > capacity()) result = mem::realloc(memory, static_cast<int>(need - capacity()));
  data = static_cast<char*>(memory->pointer);
  if (result < 0) return result;
  if (source_offset >= 0) *r.source = data + source_offset;
  return 0;
}


int xStringPool::destroy_pool() {
  release_current();
  // The pool then behaves as a new one and never reaches the released block.
  memory = &string_memory;
  data = nullptr;
  pool_flags &= ~(POOL_BORROWED | POOL_FIXED_TEXT);
  return 0;
}

int xStringPool::test_pool_realloc(int count) {
  auto_mutex hold(&pool_lock);
  return static_cast<int64_t>(size()) + count + 2 >= capacity() ? 1 : 0;
}

int xStringPool::pool_realloc(int count) {
  auto_mutex hold(&pool_lock);
  if (count < 0) return shrink_to(-(int64_t(count) + 2));
  if (count > INT_MAX - 2) return ERROR_PARAMETER;
  if (!has_text() && memory == &string_memory && !(pool_flags & POOL_FIXED_TEXT))
    return init_pool(count + 2);
  if (!can_grow()) {
    if ((pool_flags & POOL_FIXED_TEXT) && count <= capacity()) return 0;
    mb::internal("xStringPool::pool_realloc", 1, -1);
    return ERROR_CONDITION;
  }
  string_memory.growth_step = std::max(string_memory.growth_step, growth_step_for(count));
  int result = mem::realloc(memory, count + 2);
  data = static_cast<char*>(memory->pointer);
  return result < 0 ? result : 0;
}

// A negative count of pool_realloc: the block set to that many bytes, never
// fewer than the text and its terminator hold.
int xStringPool::shrink_to(int64_t bytes) {
  if (!has_text() || !can_grow() || bytes < int64_t(size()) + 2 || bytes > INT_MAX) return ERROR_PARAMETER;
  int result = mem::realloc(memory, exact_size(bytes));
  data = static_cast<char*>(memory->pointer);
  return result < 0 ? result : 0;
}

int xStringPool::set_memory(mem_acd_s* acd) {
  if (!acd) return ERROR_PARAMETER;
  if (mem::is_allocated(&string_memory)) {
    mb::internal("xStringPool::set_memory", 1, -1);
    return ERROR_CONDITION;
  }
  memory = acd;
  data = static_cast<char*>(acd->pointer);
  pool_flags = (pool_flags | POOL_BORROWED) & ~POOL_FIXED_TEXT;
  return 0;
}

// The block moves into the pool's own descriptor, so the pool never keeps
// the address of a descriptor that its caller may let go.
int xStringPool::give_memory(mem_acd_s* acd) {
  if (!acd) return ERROR_PARAMETER;
  if (has_text() || mem::is_allocated(&string_memory)) {
    mb::internal("xStringPool::give_memory", 1, -1);
    return ERROR_CONDITION;
  }
  string_memory = *acd;
  std::memset(acd, 0, sizeof *acd);
  memory = &string_memory;
  data = static_cast<char*>(string_memory.pointer);
  pool_flags &= ~(POOL_BORROWED | POOL_FIXED_TEXT);
  return 0;
}

int xStringPool::get_memory(mem_acd_s* acd) {
  if (!acd) return ERROR_PARAMETER;
  if (!mem::is_allocated(memory)) {
    if (!(pool_flags & POOL_SILENT)) mb::internal("xStringPool::get_memory", 1, -1);
    return ERROR_CONDITION;
  }
  *acd = *memory;
  return 0;
}

mem_acd_s* xStringPool::get_memory() { return memory; }

int xStringPool::refresh_memory() {
  if (!(pool_flags & POOL_FIXED_TEXT)) data = static_cast<char*>(memory->pointer);
  return 0;
}

int xStringPool::take_ownership_of_memory(mem_acd_s* acd) {
  if (!acd) return ERROR_PARAMETER;
  if (!mem::is_allocated(&string_memory)) {
    mb::internal("xStringPool::take_ownership_of_memory", 1, -1);
    return ERROR_CONDITION;
  }
  *acd = string_memory;
  std::memset(&string_memory, 0, sizeof string_memory);
  pool_flags |= POOL_BORROWED;
  memory = acd;
  data = static_cast<char*>(acd->pointer);
  return 0;
}

int xStringPool::clone_from(xStringPool* source) {
  if (!is_valid_class(source) || source == this) return ERROR_PARAMETER;
  if (has_text()) {
    mb::internal("xStringPool::clone_from", 1, -1);
    return ERROR_CONDITION;
  }
  if (!mem::is_allocated(source->memory)) {
    if (!(source->pool_flags & POOL_SILENT)) mb::internal("xStringPool::get_memory", 1, -1);
    return ERROR_CONDITION;
  }
  auto_mutex hold(&source->pool_lock);
  int result = mem::clone(source->memory, memory);
  if (result < 0) return result;
  pool_flags &= ~POOL_FIXED_TEXT;
  data = static_cast<char*>(memory->pointer);
  return 0;
}

// Only pools working on their own memory are exchanged: a lent descriptor
// stays with the pool it was lent to.
int xStringPool::swap_pool(xStringPool* other) {
  if (!is_valid_class(other)) return ERROR_PARAMETER;
  if (memory != &string_memory || !mem::is_allocated(memory) || data != memory->pointer) {
    mb::internal("xStringPool::swap_pool", 1, -1);
    return ERROR_CONDITION;
  }
  if (other->memory != &other->string_memory || !mem::is_allocated(other->memory) ||
      other->data != other->memory->pointer) {
    mb::internal("xStringPool::swap_pool", 2, -1);
    return ERROR_CONDITION;
  }
  auto_mutex hold_this(&pool_lock);
  auto_mutex hold_other(&other->pool_lock);
  std::swap(index_memory, other->index_memory);
  std::swap(write_column, other->write_column);
  std::swap(string_memory, other->string_memory);
  std::swap(pool_flags, other->pool_flags);
  std::swap(read_position, other->read_position);
  std::swap(tab_size, other->tab_size);
  std::swap(max_read_size, other->max_read_size);
  data = static_cast<char*>(memory->pointer);
  other->data = static_cast<char*>(other->memory->pointer);
  return 0;
}

int xStringPool::set_pool_pointer(char* text, int length, int capacity_bytes) {
  if (!text) return ERROR_PARAMETER;
  release_current();
  std::memset(&string_memory, 0, sizeof string_memory);
  memory = &string_memory;
  data = text;
  string_memory.used = length < 0 ? static_cast<int>(std::strlen(text)) : length;
  // A capacity below the size would let writes run past the caller's text.
  string_memory.allocated = std::max(capacity_bytes, string_memory.used);
  pool_flags |= POOL_BORROWED | POOL_FIXED_TEXT;
  return 0;
}

// ---- Sizes and positions ----

int xStringPool::get_pool_allocated_size() { return has_text() ? capacity() : 0; }

int xStringPool::get_remaining_pool_space() { return get_pool_allocated_size() - get_pool_size(); }

int xStringPool::get_last_position() { return get_pool_size(); }

int xStringPool::get_next_offset(int* offset) {
  if (!offset) return ERROR_PARAMETER;
  *offset = get_pool_size();
  return 0;
}

int xStringPool::set_next_offset(int offset) {
  if (!has_text()) {
    mb::internal("xStringPool::set_next_offset", 1, -1);
    return ERROR_CONDITION;
  }
  if (offset < 0 || offset > capacity()) return ERROR_RANGE;
  memory->used = offset;
  return 0;
}

int xStringPool::is_data_available() { return has_text() && size() != 0 ? 1 : 0; }

int xStringPool::set_last_position(int position) {
  int result = prepare(0);
  if (result < 0) return result;
  if (!has_text()) return ERROR_CONDITION;
  if (position < 0 || position >= capacity()) return ERROR_RANGE;
  memory->used = position;
  return 0;
}

int xStringPool::reset() {
  int result = prepare(0);
  if (result < 0) return result;
  if (!has_text()) return ERROR_CONDITION;
  if (capacity() > 0) data[0] = 0;
  memory->used = 0;
  if (mem::is_allocated(&index_memory)) mem::reset(&index_memory, 0);
  write_column = 0;
  read_position = 0;
  item_title = 0;
  item_section = 0;
  return 0;
}

int xStringPool::reset_with(const char* text, int length) {
  int result = reset();
  if (result < 0) return result;
  if (text == nullptr || length < 0 || data == nullptr || int64_t(length) + 1 > capacity()) {
    int offset = 0;
    return put_string(text, length, &offset);
  }
  std::memcpy(data, text, size_t(length));
  memory->used = length;
  data[length] = 0;
  write_column = length;
  pool_flags &= ~POOL_WIDE;
  return 0;
}

// ---- Options ----

int xStringPool::set_new_lines_flag(int mode) {
  pool_flags &= ~(POOL_CRLF | POOL_LF);
  if (mode == 1) pool_flags |= POOL_CRLF;
  if (mode == 2) pool_flags |= POOL_LF;
  return 0;
}

int xStringPool::get_new_lines_flag() {
  if (pool_flags & POOL_CRLF) return 1;
  if (pool_flags & POOL_LF) return 2;
  return 0;
}

int xStringPool::track_xy_write_position() {
  pool_flags |= POOL_TRACK_POSITION;
  return 0;
}

int xStringPool::set_max_read_size(int size_bytes) {
  max_read_size = size_bytes;
  return 0;
}

int xStringPool::set_tab_translation(int size_units) {
  if (size_units == 0) {
    pool_flags &= ~POOL_TAB_TRANSLATION;
    return 0;
  }
  if (size_units < 0 || size_units > max_read_size / 8) {
    mb::internal("xStringPool::set_tab_translation", 1, -1);
    return ERROR_PARAMETER;
  }
  pool_flags |= POOL_TAB_TRANSLATION;
  tab_size = size_units;
  return 0;
}

// ---- Lock ----

int xStringPool::mutex_lock(int try_only) {
  if (!try_only) {
    pool_lock.lock();
    return 0;
  }
  return pool_lock.trylock() ? 0 : ERROR_SOFT;
}

int xStringPool::mutex_unlock() {
  pool_lock.unlock();
  return 0;
}
