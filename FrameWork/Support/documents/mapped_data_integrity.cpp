// Diagnostic passes over a document, written to the diagnostic file: every
// byte of the working file belongs to exactly one line's text or attributes
// or one free place, and no two lines point at the same place.
#include <algorithm>
#include <map>
#include <new>
#include <unordered_map>
#include <vector>

#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/mapped_data_detail.h"

int mapped_data::check_tf_integrity() {
  if (!working_file.is_file_open() && !working_in_memory) return 0;
  auto_mutex hold(&lock);
  support::adm_printf("Temp File Check:");

  // The map covers the file and any place that claims to lie past its end.
  uint64_t extent = working_end;
  for (size_t i = 0; i < lines.size(); ++i) {
    const md_data_entry_s entry = lines[i];
    if ((entry.length & MD_PLACE_MASK) == MD_PLACE_WORKING)
      extent = std::max(extent, entry.text_location + md_detail::text_bytes(entry));
    if ((entry.attribute_count & MD_PLACE_MASK) == MD_PLACE_WORKING)
      extent = std::max(extent, entry.attribute_location + uint64_t{entry.attribute_count & MD_COUNT_MASK} * 4);
  }
  std::vector<std::pair<uint32_t, uint64_t>> free_places;  // size, position
  for (uint32_t size = 0; size < free_small.size(); ++size)
    for (const uint64_t at : free_small[size]) free_places.push_back({size, at});
  for (const auto& bucket : free_large)
    for (const uint64_t at : bucket.second) free_places.push_back({bucket.first, at});
  for (const auto& place : free_places) extent = std::max(extent, place.second + place.first);

  std::vector<uint8_t> counters;  // one per byte, held at 255
  try {
    counters.assign(static_cast<size_t>(extent), 0);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  bool failed = false;
  // Counts a place; the position of the first byte already counted, or -1.
  auto count = [&counters](uint64_t at, uint64_t bytes) {
    int64_t lapped = -1;
    for (uint64_t k = at; k < at + bytes; ++k) {
      if (counters[k] != 0 && lapped < 0) lapped = static_cast<int64_t>(k);
      if (counters[k] < 255) ++counters[k];
    }
    return lapped;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const md_data_entry_s& entry = lines[i];
    if ((entry.length & MD_PLACE_MASK) == MD_PLACE_WORKING) {
      const int64_t lapped = count(entry.text_location, md_detail::text_bytes(entry));
      if (lapped >= 0) {
        support::adm_printf("\tText %d Lapped at %d", static_cast<int>(i), static_cast<int>(lapped));
        failed = true;
      }
    }
    if ((entry.attribute_count & MD_PLACE_MASK) == MD_PLACE_WORKING) {
      const int64_t lapped =
          count(entry.attribute_location, uint64_t{entry.attribute_count & MD_COUNT_MASK} * 4);
      if (lapped >= 0) {
        support::adm_printf("\tAttr %d Lapped at %d", static_cast<int>(i), static_cast<int>(lapped));
        failed = true;
      }
    }
  }
  // Free places: each position may stand in the lists once.
  std::map<uint64_t, int> slots;
  for (const auto& place : free_places) {
    ++slots[place.second];
    const int64_t lapped = count(place.second, place.first);
    if (lapped >= 0) {
      support::adm_printf("\t  Error %d Lapped at %d", static_cast<int>(place.first), static_cast<int>(lapped));
      failed = true;
    }
  }

  // Runs of bytes not used exactly once. Text indexed in the working file
  // itself leaves its line ends unclaimed; bytes there may be unused.
  for (uint64_t k = 0; k < extent;) {
    const uint8_t value = counters[k];
    uint64_t end = k + 1;
    while (end < extent && counters[end] == value) ++end;
    const bool tolerated = value == 0 && end <= mapped_end;
    if (value != 1 && !tolerated) {
      support::adm_printf("\tEntry Error at %08X for %d bytes - %d", static_cast<unsigned>(k),
                          static_cast<int>(end - k), static_cast<int>(value));
      failed = true;
    }
    k = end;
  }
  if (extent > working_end) failed = true;
  support::adm_printf("\tChecked %d bytes of file", static_cast<int>(extent));
  int slot = 0;
  for (const auto& entry : slots) {
    if (entry.second > 1) {
      support::adm_printf("\tThread List Lap %d - %d", slot, entry.second);
      failed = true;
    }
    ++slot;
  }
  support::adm_printf("\tChecked %d list slots", static_cast<int>(free_places.size()));
  if (failed && !quiet()) mb::internal("mapped_data::check_tf_integrity() - FAIL", 1, -1);
  return 0;
}

int mapped_data::check_map_integrity() {
  auto_mutex hold(&lock);
  support::adm_printf("\tMap Integrity:");
  // Lines seen so far by the place of their attributes and of their text.
  std::unordered_map<uint64_t, std::vector<int>> attribute_places, text_places;
  for (int k = 0; k < line_count; ++k) {
    const md_data_entry_s& entry = lines[static_cast<size_t>(k)];
    if ((entry.attribute_count & MD_PLACE_MASK) == MD_PLACE_WORKING && (entry.attribute_count & MD_COUNT_MASK)) {
      // The entries are packed: read the place out before using it as a key.
      const uint64_t place = entry.attribute_location;
      auto& earlier = attribute_places[place];
      for (const int i : earlier) support::adm_printf("\t\ta_pos conflict %d - %d", i, k);
      earlier.push_back(k);
    }
    if ((entry.length & MD_PLACE_MASK) == MD_PLACE_WORKING && (entry.length & MD_COUNT_MASK)) {
      const uint64_t place = entry.text_location;
      auto& earlier = text_places[place];
      for (const int i : earlier) support::adm_printf("\t\tt_pos conflict %d - %d", i, k);
      earlier.push_back(k);
    }
  }
  return 0;
}
