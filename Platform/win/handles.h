// Opaque handles for the window layer: one table hands out pointer-sized
// values tagged by kind with a generation, so that stale or garbage values are
// refused instead of reaching freed memory. Never a toolkit pointer.
#pragma once
#include <cstdint>
#include <memory>

namespace win {

enum class handle_kind : uint32_t {
  none = 0,
  window = 1,
  menu = 2,
  dc = 3,
  pen = 4,
  brush = 5,
  font = 6,
  bitmap = 7,
  region = 8,
  cursor = 9,
  icon = 10,
  monitor = 11,
  palette = 12,
  metafile = 13,
  font_resource = 14,
  image_list = 15,
  accelerator = 16,
  event = 17,
};

// What a handle stands for; each kind derives its own record.
struct handle_object {
  virtual ~handle_object() = default;
};

// A handle value: bits 0-17 the slot, 18-25 the generation, 26-30 the kind.
// Values stay below 2^31 so that they survive a trip through 32 bits, and
// every live value is at least 0x10000.
namespace handles {

uintptr_t add(handle_kind kind, std::shared_ptr<handle_object> object);
// The live object behind a value of the given kind, or null.
std::shared_ptr<handle_object> find(uintptr_t value, handle_kind kind);
// The kind of a live value (none for stale or garbage values).
handle_kind kind_of(uintptr_t value);
// Frees the slot; the value and every copy of it go stale. False when the
// value was not live.
bool remove(uintptr_t value);
// How many handles of a kind are live (tests and leak checks).
size_t count(handle_kind kind);

template <typename T>
std::shared_ptr<T> find_as(uintptr_t value, handle_kind kind) {
  return std::static_pointer_cast<T>(find(value, kind));
}

}  // namespace handles
}  // namespace win
