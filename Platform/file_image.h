// A read-only image of an open regular file: its pages are the system's
// file cache itself, so a pass over a large file reads it where it lies
// instead of copying it into a buffer first.
//
// Another program may cut the file shorter while it is mapped (Linux has no
// way to refuse that). A read past the new end then finds zeros instead of
// faulting: the pages from there on are replaced by empty ones and the
// image reports itself cut, which its reader turns into a read error.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

namespace platform {

class file_image {
 public:
  file_image() = default;
  ~file_image() { unmap(); }
  file_image(const file_image&) = delete;
  file_image& operator=(const file_image&) = delete;

  // Maps the first `size` bytes of the regular file `handle` holds; false
  // (the last error set) when it cannot, which leaves the image empty.
  bool map(HANDLE handle, uint64_t size);
  void unmap();
  bool mapped() const { return base != nullptr; }
  const char* data() const { return base; }
  uint64_t size() const { return bytes; }
  // True once a read met the end of a file cut shorter since it was mapped.
  bool cut() const;

 private:
  const char* base = nullptr;
  uint64_t bytes = 0;
  int slot = -1;
};

// Puts the images' fault guard back in front of a fault handler installed
// after it (Platform/exception_signals.h calls it); the guard hands every
// fault outside an image on to that handler.
void file_image_keep_guard();

}  // namespace platform
