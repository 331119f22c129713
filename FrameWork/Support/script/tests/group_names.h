// The names a script group registered with the process's name table, and
// the rows of its table, each put in name order (equal names kept in their
// list's order), so that a test can hold one against the other: a group
// that hands over its names as a compiled image must hand over exactly the
// rows its table lists.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Support/script/script_names.h"

namespace group_names {

using named_code = std::pair<std::string, uint32_t>;

inline void put_in_name_order(std::vector<named_code>* rows) {
  std::stable_sort(rows->begin(), rows->end(),
                   [](const named_code& a, const named_code& b) { return a.first < b.first; });
}

// Empty when no group of the code is registered.
inline std::vector<named_code> registered(uint32_t group_code) {
  std::vector<named_code> names;
  const script_name_table* table = script_name_table::process();
  const int at = table->find_extension(group_code, 0xFFFFFFFFu);
  if (at < 0) return names;
  sl_for_each_extension_name(*table->extension(at),
                             [&names](const gtm_s_entry_s& row) { names.emplace_back(row.name, row.token); });
  put_in_name_order(&names);
  return names;
}

// The names an image holds, read as the name table reads them.
inline std::vector<named_code> in_image(const gtm::sorted_image_s* image) {
  std::vector<named_code> names;
  sl_dll_extension_s extension{};
  extension.image = image;
  sl_for_each_extension_name(extension, [&names](const gtm_s_entry_s& row) { names.emplace_back(row.name, row.token); });
  put_in_name_order(&names);
  return names;
}

// A table ended by an empty (or null) name.
inline std::vector<named_code> listed(const gtm_s_entry_s* rows) {
  std::vector<named_code> names;
  for (; rows != nullptr && rows->name != nullptr && rows->name[0] != 0; ++rows)
    names.emplace_back(rows->name, rows->token);
  put_in_name_order(&names);
  return names;
}

}  // namespace group_names
