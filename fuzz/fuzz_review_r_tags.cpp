// Fuzzes the R-tag normalisation: any text, marked with INS and DEL or not,
// is rewritten or refused with the pool unchanged; every log line is a change
// line within the logged length; and pointing the lines at the R tags of the
// result succeeds with positions inside the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Review/revision/html_revision.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

// Lines as the document model cuts them.
int line_count(const std::string& text) {
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) < 0) return 0;
  return document.get_total_lines();
}

bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  xStringPool pool;
  pool.append_string(text.c_str(), -1);
  const std::string before(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
  class log changes;
  html_revision revision;
  const int rc = revision.normalize_to_r_tags(&pool, &changes);
  const std::string after(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
  if (rc < 0) {
    require(after == before);
    return 0;
  }
  char line[4096];
  for (int i = 0; changes.get_message(i, line, sizeof line) >= 0; ++i) {
    const std::string message(line);
    require(starts_with(message, "INSERTED:   ") || starts_with(message, "DELETED:   "));
    require(message.size() <= 12 + html_revision::LOGGED_TEXT_LIMIT);
  }
  require(revision.normalize_log_positions(&pool, &changes) == 0);
  const int lines = line_count(after);
  log_entry_s entry{};
  for (int i = 0; changes.get_message_entry(i, &entry) >= 0; ++i) {
    require(entry.dword_1 == html_revision::CHANGE_ENTRY_MARKER);
    require(entry.sy == -1 || (entry.sy >= 0 && entry.sy < lines && entry.sx >= 3));
  }
  return 0;
}
