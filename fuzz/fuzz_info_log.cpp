// Hostile messages into the log tab model, chosen by the first byte: HTML
// text, string-pool records and their texts, or an XML log imported and
// then exported in every form. Lines stay within the model's bounds, the
// index stays one record a line and every export comes back.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

void check_lines(info_view_log& model) {
  require(model.text->get_total_lines() == model.get_message_count());
  std::vector<char> text(8192);
  for (int line = 0; line < model.get_message_count(); ++line) {
    int length = static_cast<int>(text.size()) - 1;
    require(model.text->read_line(line, text.data(), &length) >= 0);
    require(length <= info_view_log::MAX_PLAIN_LINE);
    iv_index_entry_s entry{};
    require(model.get_index_entry(line, &entry) == 0);
  }
}

void exports(info_view_log& model) {
  for (int form = 0; form < 4; ++form) {
    xStringPool pool;
    const int rc = form == 0   ? model.export_csv(&pool)
                   : form == 1 ? model.export_text(&pool)
                   : form == 2 ? model.export_xml(&pool)
                               : model.export_html(&pool);
    require(rc >= 0 || (static_cast<uint32_t>(rc) & 0x80000000u));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 64 * 1024) return 0;
  platform::ui_set_quiet(true);
  const uint8_t mode = data[0] % 3;
  std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  info_view_log model;
  model.indent = data[0] >> 4;
  if (mode == 0) {
    // Lines of HTML text, each a message of the kind its first byte gives.
    size_t start = 0;
    while (start <= body.size()) {
      size_t end = body.find('\n', start);
      if (end == std::string::npos) end = body.size();
      std::string line = body.substr(start, end - start);
      iv_index_entry_s entry{};
      entry.type = line.empty() ? 0 : static_cast<unsigned char>(line[0]) & 0x0F;
      line.erase(std::remove(line.begin(), line.end(), '\0'), line.end());
      require(model.add_html_string(&entry, line.c_str()) == 0);
      start = end + 1;
    }
  } else if (mode == 1) {
    // The NUL-separated strings of a pool: records and texts.
    xStringPool pool;
    if (pool.append_string(body.data(), static_cast<int>(body.size())) < 0) return 0;
    pool.terminate();
    require(model.add_from_pool(&pool) >= 0);
  } else {
    body.erase(std::remove(body.begin(), body.end(), '\0'), body.end());
    class log source;
    if (source.import_log_xml(body.c_str()) < 0) return 0;
    const int rc = model.import_log(&source, nullptr, 0, nullptr);
    require(rc >= 0 || (static_cast<uint32_t>(rc) & 0x80000000u));
  }
  check_lines(model);
  exports(model);
  char summary[256] = "";
  require(model.cat_error_summary(summary, -1, -1, -1) == 0);
  return 0;
}
