// What the folder-listing sources share (library-internal): the folder bit
// of a file's attributes and a file time as one count of ticks.
#pragma once
#include <cstdint>

#include "Platform/file_system.h"
#include "Platform/win_types.h"

namespace folder_detail {

constexpr uint32_t ATTRIBUTE_DIRECTORY = platform::FILE_ATTRIBUTE_DIRECTORY;

inline uint64_t ticks_of(const FILETIME& time) {
  return (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace folder_detail
