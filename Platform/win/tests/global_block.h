// A movable global-memory block holding given bytes, as the clipboard tests
// of every layer post it.
#pragma once
#include <cstring>
#include <string>

#include "Platform/win/clipboard.h"

namespace win_testing {

inline win::HGLOBAL block_with(const std::string& bytes) {
  win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE, bytes.size());
  std::memcpy(win::GlobalLock(block), bytes.data(), bytes.size());
  win::GlobalUnlock(block);
  return block;
}

}  // namespace win_testing
