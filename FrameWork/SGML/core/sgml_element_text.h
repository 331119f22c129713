// An element's tag written into a buffer that grows until the tag fits.
#pragma once
#include <cstddef>
#include <new>
#include <vector>

#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/result_codes.h"

namespace sgml_text {

// The room a tag starts with and a bound far above any tag a document holds.
constexpr size_t FIRST_TAG_ROOM = 4096;
constexpr size_t TAG_ROOM_LIMIT = size_t{1} << 30;

// Writes the element's tag into `room`, made four times larger while the tag
// does not fit: the writer's result (the length, or its code), or
// ERROR_MEMORY when the room cannot grow.
inline int element_to_room(sgml_element& element, std::vector<char>* room) {
  if (room->empty()) room->resize(FIRST_TAG_ROOM);
  while (true) {
    const int written = element.element_to_string(room->data(), static_cast<int>(room->size()));
    if (written != ERROR_OVERFLOW || room->size() >= TAG_ROOM_LIMIT) return written;
    try {
      room->resize(room->size() * 4);
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
  }
}

}  // namespace sgml_text
