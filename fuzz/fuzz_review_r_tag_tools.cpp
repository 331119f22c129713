// Fuzzes the translation of revision marks without its dialog: the first
// byte gives the repair flag, the rest is the document. Each mode runs to
// its end or a clear error, and a second run of the same mode finds nothing
// left to change and leaves the text as the first run wrote it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Review/revision/html_revision.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

std::string document_text(mapped_data& document) {
  std::string out;
  std::string line(1 << 16, '\0');
  for (int i = 0; i < document.get_total_lines(); ++i) {
    int size = static_cast<int>(line.size());
    if (document.read_line(i, line.data(), &size) < 0) size = 0;
    if (i > 0) out += '\n';
    out.append(line.data(), static_cast<size_t>(size > 0 ? size : 0));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  if (size < 1) return 0;
  const int repair = data[0] & 1;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  mapped_data document;
  if (document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 6401, 0) < 0) return 0;
  size_t at = 0;
  for (int line = 0;; ++line) {
    const size_t end = text.find('\n', at);
    if (document.insert_line(line, text.substr(at, end - at).c_str()) < 0) return 0;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) < 0) return 0;
  for (int mode : {1, 0}) {
    html_revision tool;
    int changed = 0;
    if (tool.translate_revision_marks(&exchange, mode, repair, nullptr, &changed) < 0) return 0;
    require(changed >= 0);
    const std::string first = document_text(document);
    int again = 0;
    if (tool.translate_revision_marks(&exchange, mode, repair, nullptr, &again) < 0) return 0;
    require(again == 0);
    require(document_text(document) == first);
  }
  return 0;
}
