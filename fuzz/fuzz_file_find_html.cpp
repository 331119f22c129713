// Find in Files' HTML mode over arbitrary bytes written to a file: the search
// text is the input's first line, the file the rest. Every logged match
// lies in the file as the document model reads it (its lines exist and its
// columns are within them), and the count answered is the number of
// entries logged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/files/find_in_files.h"
#include "Platform/user_interface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    platform::ui_set_quiet(true);
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/fuzz_file_find_html_" + std::to_string(getpid()) + ".htm";
  }();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\n');
  if (cut == std::string_view::npos || cut == 0 || cut > 64) return 0;
  const std::string search(input.substr(0, cut));
  const std::string_view body = input.substr(cut + 1);
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(body.data(), static_cast<std::streamsize>(body.size()));
  // The file's lines as the document model splits them.
  std::vector<int> lengths;
  {
    mapped_data document;
    if (document.map_file(path.c_str(), MD_MAP_SILENT) < 0) return 0;
    auto line = std::make_unique<char[]>(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 1);
    for (int l = 0; l < document.get_total_lines(); ++l) {
      int length = 0;
      if (document.read_line(l, line.get(), &length) < 0) return 0;
      lengths.push_back(length);
    }
  }
  fif_control_s request{};
  request.text = search.c_str();
  request.whole_words = (data[0] & 1);
  request.match_case = (data[0] & 2) >> 1;
  request.word_spaces = (data[0] & 4) >> 2;
  class log entries;
  const int found = find_in_file_html(path.c_str(), &request, &entries);
  if (found < 0) return 0;
  int logged = 0;
  const auto line_length = [&lengths](int line) { return lengths[static_cast<size_t>(line)]; };
  for (int i = 0;; ++i) {
    log_entry_s entry{};
    if (entries.get_message_entry(i, &entry) < 0) break;
    ++logged;
    if (entry.sy < 0 || entry.ey < entry.sy || static_cast<size_t>(entry.ey) >= lengths.size()) std::abort();
    if (entry.sx < 0 || entry.sx > line_length(entry.sy)) std::abort();
    if (entry.ex < 0 || entry.ex > line_length(entry.ey)) std::abort();
  }
  if (logged != found && entries.total < entries.total_limit) std::abort();
  return 0;
}
