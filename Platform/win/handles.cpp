// The handle table: slots reused oldest first, each reuse a new generation.
#include "Platform/win/handles.h"

#include <deque>
#include <mutex>
#include <vector>

namespace win::handles {

namespace {

constexpr uintptr_t slot_bits = 18;
constexpr uintptr_t generation_bits = 8;
constexpr uintptr_t slot_mask = (uintptr_t{1} << slot_bits) - 1;
constexpr uintptr_t generation_mask = (uintptr_t{1} << generation_bits) - 1;
constexpr uintptr_t kind_shift = slot_bits + generation_bits;
constexpr size_t max_slots = size_t{1} << slot_bits;

struct slot {
  std::shared_ptr<handle_object> object;
  handle_kind kind = handle_kind::none;
  uint32_t generation = 0;
};

struct table {
  std::mutex lock;
  std::vector<slot> slots;
  std::deque<uint32_t> free_slots;
  size_t live[32] = {};  // by kind (5 bits)
};

table& the_table() {
  static table* instance = new table;  // lives until exit: handles may be freed from static destructors
  return *instance;
}

uintptr_t make_value(handle_kind kind, uint32_t generation, uint32_t index) {
  return (static_cast<uintptr_t>(kind) << kind_shift) | (static_cast<uintptr_t>(generation) << slot_bits) | index;
}

// The slot a value names when it is live, else null; the table lock is held.
slot* live_slot(table& t, uintptr_t value) {
  if (value < 0x10000 || (value >> (kind_shift + 5)) != 0) return nullptr;
  uintptr_t index = value & slot_mask;
  if (index >= t.slots.size()) return nullptr;
  slot& s = t.slots[index];
  if (s.kind == handle_kind::none || static_cast<uintptr_t>(s.kind) != (value >> kind_shift)) return nullptr;
  if (s.generation != ((value >> slot_bits) & generation_mask)) return nullptr;
  return &s;
}

}  // namespace

uintptr_t add(handle_kind kind, std::shared_ptr<handle_object> object) {
  if (kind == handle_kind::none || !object) return 0;
  table& t = the_table();
  std::lock_guard guard(t.lock);
  uint32_t index;
  // Slot 0 is never used, so that no value of kind 1 lies below 0x10000
  // after masking and a zeroed slot field never names a live handle.
  if (t.slots.empty()) t.slots.emplace_back();
  // Keep a reserve of free slots before reusing one, so that a freed value
  // stays stale for a while rather than naming the next object at once.
  if (t.free_slots.size() > 1024 || (t.slots.size() >= max_slots && !t.free_slots.empty())) {
    index = t.free_slots.front();
    t.free_slots.pop_front();
  } else if (t.slots.size() < max_slots) {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  } else {
    return 0;
  }
  slot& s = t.slots[index];
  s.object = std::move(object);
  s.kind = kind;
  t.live[static_cast<uint32_t>(kind) & 31]++;
  return make_value(kind, s.generation, index);
}

std::shared_ptr<handle_object> find(uintptr_t value, handle_kind kind) {
  table& t = the_table();
  std::lock_guard guard(t.lock);
  slot* s = live_slot(t, value);
  if (!s || s->kind != kind) return nullptr;
  return s->object;
}

handle_kind kind_of(uintptr_t value) {
  table& t = the_table();
  std::lock_guard guard(t.lock);
  slot* s = live_slot(t, value);
  return s ? s->kind : handle_kind::none;
}

bool remove(uintptr_t value) {
  std::shared_ptr<handle_object> released;  // destroyed after the lock is dropped
  table& t = the_table();
  {
    std::lock_guard guard(t.lock);
    slot* s = live_slot(t, value);
    if (!s) return false;
    released = std::move(s->object);
    t.live[static_cast<uint32_t>(s->kind) & 31]--;
    s->kind = handle_kind::none;
    s->generation = (s->generation + 1) & generation_mask;
    t.free_slots.push_back(static_cast<uint32_t>(value & slot_mask));
  }
  return true;
}

size_t count(handle_kind kind) {
  table& t = the_table();
  std::lock_guard guard(t.lock);
  return t.live[static_cast<uint32_t>(kind) & 31];
}

}  // namespace win::handles
