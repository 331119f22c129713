// Find in Files' search of a file in its bytes against the find engine over
// the file's document: the first byte picks case and whole words, the
// input's first line after it is the search text, the rest is the file (the
// first byte's next bits pick the piece the file is read in). The
// count, every match's place and every log line must be the engine's.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/text_find.h"
#include "FrameWork/Tools/files/find_in_files.h"
#include "Platform/user_interface.h"

namespace {

struct found_s {
  int sx, sy, ex, ey;
  std::string text;
  bool operator==(const found_s& o) const {
    return sx == o.sx && sy == o.sy && ex == o.ex && ey == o.ey && text == o.text;
  }
};

// The engine's matches over the mapped file, each with the log line its
// document line gives.
bool engine_matches(const std::string& path, const fif_control_s& request, std::vector<found_s>* found) {
  mapped_data document;
  if (document.map_file(path.c_str(), MD_MAP_SILENT) < 0) return false;
  text_tools tools;
  tools.document = &document;
  tools.flags = TT_SILENT;
  text_find_s find{};
  find.text = request.text;
  find.whole_word = request.whole_words;
  find.match_case = request.match_case;
  find.flags = TF_NO_WRAP;
  static std::vector<char> line(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 1);
  int result = tools.find_string_loop(&find, 0, 0);
  while (result == 0 && found->size() < static_cast<size_t>(FIF_MATCH_LIMIT)) {
    int length = 0;
    if (document.read_line(find.found.start_y, line.data(), &length) < 0) return false;
    const int end = find.found.end_y == find.found.start_y ? find.found.end_x : -1;
    found->push_back({find.found.start_x, find.found.start_y, find.found.end_x, find.found.end_y,
                      fif_match_line(std::string_view(line.data(), static_cast<size_t>(length)), find.found.start_x,
                                     end, FIF_TEXT_LINE_CUT)});
    if (find.found.start_x == find.found.end_x && find.found.start_y == find.found.end_y) break;
    result = tools.find_string_loop(&find, -1, -1);
  }
  return result == 0 || result == ERROR_EOD;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    platform::ui_set_quiet(true);
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/fuzz_file_find_bytes_" + std::to_string(getpid()) +
           ".txt";
  }();
  if (size < 2) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t cut = input.find('\n');
  if (cut == std::string_view::npos || cut == 0 || cut > 64) return 0;
  const std::string search(input.substr(0, cut));
  if (search.find('\0') != std::string::npos) return 0;
  const std::string_view body = input.substr(cut + 1);
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(body.data(), static_cast<std::streamsize>(body.size()));
  fif_control_s request{};
  request.text = search.c_str();
  request.whole_words = data[0] & 1;
  request.match_case = (data[0] & 2) >> 1;
  // The next bits pick the piece the file is read in: small ones put the
  // pieces' edges everywhere in the input.
  static constexpr size_t pieces[] = {0, 1, 2, 3, 7, 16, 64, 4096};
  fif_set_read_piece(pieces[(data[0] >> 2) & 7]);
  std::vector<found_s> expected;
  if (!engine_matches(path, request, &expected)) return 0;
  class log entries;
  const int count = find_in_file_text(path.c_str(), &request, &entries);
  if (count < 0) return 0;
  std::vector<found_s> logged;
  for (int i = 0;; ++i) {
    log_entry_s entry{};
    if (entries.get_message_entry(i, &entry) < 0) break;
    const char* message = entries.get_message_pointer(i);
    std::string line = message != nullptr ? message : "";
    const size_t at = line.find("<font color='gray'>");
    logged.push_back({entry.sx, entry.sy, entry.ex, entry.ey,
                      at == std::string::npos ? line : line.substr(at + std::strlen("<font color='gray'>"))});
  }
  // The log keeps a message up to its longest text: an escaped line may be
  // longer than that, and the expected line is cut where its message is.
  for (found_s& match : expected) {
    const size_t prefix = path.size() + std::strlen(" (:): <font color='gray'>") +
                          std::to_string(match.sy + 1).size() + std::to_string(match.sx + 1).size();
    const size_t room = static_cast<size_t>(log::MAX_TEXT) > prefix ? log::MAX_TEXT - prefix : 0;
    if (match.text.size() > room) match.text.resize(room);
  }
  if (entries.total < entries.total_limit && !(logged == expected)) std::abort();
  if (count != static_cast<int>(expected.size()) && expected.size() < static_cast<size_t>(FIF_MATCH_LIMIT)) std::abort();
  return 0;
}
