// file_tools: deleting the segment files of a document (to the Trash),
// with the status of each file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "FrameWork/Tools/files/file_tools_pages.h"

std::string split_status_text(int status) {
  if (status == 0) return "OK\t";
  const int detail = status & 0xFFFF;
  if (detail == 32) return "In Use\t";
  char text[32];
  std::snprintf(text, sizeof text, "Error %d\t", detail);
  return text;
}

int file_tools::split_delete_files(edit_data_exchange* given) {
  if (given == nullptr || given->document == nullptr) return ERROR_PARAMETER;
  mapped_data* master = given->document;
  // 1.
  const char* name = master->get_filename();
  if (name == nullptr || *name == 0 || master->is_untitled() || std::strstr(name, "://") != nullptr) {
    show_message(file_tools_messages::DELETE_UNTITLED);
    return ERROR_CANCEL;
  }
  const std::string wildcard = split_segment_wildcard(name);
  if (wildcard.empty()) return ERROR_PARAMETER;
  struct progress_guard {
    file_tools* tools;
    ~progress_guard() { tools->progress_close(); }
  } guard{this};
  // 2. The segment files (not their backups), sorted.
  progress_open("Delete Files ...", 2, "Finding Files ...");
  std::vector<std::string> names;
  {
    folder list;
    const int listed = list.append_to_list(wildcard.c_str(), ~0x10, 0, 0);
    if (listed < 0 && static_cast<uint32_t>(listed) >= 0xC0000000u) return listed;
    for (int i = 0; i < list.count(); ++i) {
      char path[4096] = "";
      if (list.is_folder(i) || list.get_qualified_filename(i, path) < 0) continue;
      names.push_back(path);
    }
  }
  std::sort(names.begin(), names.end());
  if (names.empty()) {
    progress_close();
    show_message(file_tools_messages::DELETE_NO_SEGMENTS);
    return ERROR_EOD;
  }
  // 3. Their status, and the question.
  progress_phase(nullptr);
  folder bin;
  for (const std::string& file : names) bin.add_entry(file.c_str());
  const int unavailable = bin.check_status(file::FO_WRITE, 0xFFFFFFFFu);
  if (unavailable < 0 && static_cast<uint32_t>(unavailable) >= 0xC0000000u) return unavailable;
  std::vector<std::string> rows;
  for (int i = 0; i < bin.count(); ++i) {
    const std::string& path = names[static_cast<size_t>(i)];
    const size_t slash = path.find_last_of("\\/");
    rows.push_back(split_status_text(bin.entry(i)->status) +
                   (slash == std::string::npos ? path : path.substr(slash + 1)));
  }
  if (unavailable > 0) show_message(file_tools_messages::DELETE_UNAVAILABLE);
  const int answer = confirm ? confirm("Delete Split Segment Files", rows) : split_delete_dialog_run(rows);
  if (answer != 0) return answer;
  // 4.
  progress_phase("Delete/Recycle Files ...");
  bin.recycle_files(0xFFFFFFFFu);
  return 0;
}
