// What the cloud browser's tests share: the request they open it with, the
// settings file the places read, and what they read of its file grid (the
// names shown, without their icon and sort markup, and a name's row).
#pragma once
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse_cloud.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/app_record.h"

namespace browse_cloud_test {

inline std::vector<std::string> grid_names(HWND dialog, int grid) {
  std::vector<std::string> out;
  const int count = dc_ctrl::get_row_count(dialog, grid);
  for (int row = 0; row < count; ++row) {
    char cell[4096] = {};
    dc_ctrl::get_cell_text(dialog, grid, row, 0, cell);
    const char* at = std::strchr(cell + 1, '\x01');
    out.emplace_back(at && at[1] == '\x02' ? at + 3 : cell);
  }
  return out;
}

inline int grid_row_of(HWND dialog, int grid, const std::string& name) {
  const std::vector<std::string> names = grid_names(dialog, grid);
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

// An open request for `caption` starting in `folder`, answering into `result`.
inline void prepare_request(vfc_browse_s* request, const char* caption, std::string* start, const std::string& folder,
                            std::vector<char>* result) {
  result->assign(4096, '\0');
  *request = vfc_browse_s{};
  request->title = const_cast<char*>(caption);
  request->result = result->data();
  request->result_size = static_cast<uint32_t>(result->size());
  *start = folder + "/";
  request->start_path = start->data();
}

// The places read their settings from the application's settings file: one
// is made in `folder`; the name it replaced is returned.
inline std::string use_settings_file(const std::string& file) {
  std::ofstream(file) << "[Folder Settings]\r\n";
  std::string kept = support::app()->ini_name;
  std::snprintf(support::app()->ini_name, sizeof support::app()->ini_name, "%s", file.c_str());
  return kept;
}

inline void restore_settings_file(const std::string& kept) {
  std::snprintf(support::app()->ini_name, sizeof support::app()->ini_name, "%s", kept.c_str());
}

}  // namespace browse_cloud_test
