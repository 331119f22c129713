// The validator's findings for peer checks: each document named on the
// command line is validated with a caller's log, and the log's lines are
// written as "line<TAB>column<TAB>severity<TAB>text" (line and column from
// 0), after a "FILE <name>" line and before "RESULT <code>".
//   hv_peer [--edgar] [--flags N] document...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_options.h"
#include "Platform/user_interface.h"

namespace {

constexpr uint32_t HV_PEER_EDGAR = 0x1000000u;

int hv_peer_validate(const char* path, unsigned long flags) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return -1;
  std::stringstream read;
  read << in.rdbuf();
  const std::string text = read.str();
  mapped_data document;
  uint64_t map_flags = MD_MAP_KEEP_TABS;
  md_map_control request;
  std::snprintf(request->file_name, sizeof request->file_name, "%s", path);
  if (const int rc = document.map_string(text.c_str(), &map_flags, request.get()); rc < 0) return rc;
  info_view_log log;
  const int rc = html_tools::html_validator(1, &document, &log, nullptr, flags);
  std::printf("FILE %s\n", path);
  for (int i = 0; i < log.get_message_count(); ++i) {
    char line[8192] = "";
    int length = sizeof line - 1;
    iv_index_entry_s entry{};
    log.get_index_entry(i, &entry);
    if (log.text->read_line(i, line, &length) < 0) length = 0;
    std::printf("%d\t%d\t%u\t%.*s\n", entry.start_line, entry.start_column, entry.type, length, line);
  }
  std::printf("RESULT %d\n", rc);
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  platform::ui_set_quiet(true);
  static dll_control_s record{};
  record.cs_size = APP_RECORD_SIZE;
  html_tools::keep_app_record(&record);
  // The peers never reach the network.
  hv_options_s options = hv_options::get();
  options.external_links = 0;
  hv_options::set(options);
  unsigned long flags = 0;
  int failed = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--edgar") == 0) {
      record.flags |= HV_PEER_EDGAR;
    } else if (std::strcmp(argv[i], "--flags") == 0 && i + 1 < argc) {
      flags = std::strtoul(argv[++i], nullptr, 0);
    } else if (hv_peer_validate(argv[i], flags) < 0) {
      failed = 1;
    }
  }
  html_tools::keep_app_record(nullptr);
  return failed;
}
