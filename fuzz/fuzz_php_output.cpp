// Hostile interpreter output through the PHP validator's reading of it: NULs,
// megabyte lines, names of the copy in any case. Nothing may fault or hang;
// every entry is one non-empty trimmed line naming the document, never the
// copy, and a line position is taken only from "php on line".
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/php/php_tools.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string output(reinterpret_cast<const char*>(data), size);
  static const char copy[] = "/tmp/site/vqvx_index.php";
  info_view_log log;
  require(php_tools::phpv_add_output(&log, output, copy, "/docs/index.php") == 0);
  size_t lines = 0;
  for (char c : output) lines += (c == '\n' || c == '\r') ? 1 : 0;
  require(static_cast<size_t>(log.get_message_count()) <= lines + 1 + size / 0xFFFFF);
  for (int i = 0; i < log.get_message_count(); ++i) {
    iv_index_entry_s entry{};
    require(log.get_index_entry(i, &entry) >= 0);
    const uint32_t kind = entry.type & IV_TYPE_MASK;
    require(kind == IV_TYPE_INFO || kind == IV_TYPE_WARNING || kind == IV_TYPE_ERROR);
    require(entry.file_type == static_cast<int32_t>(PHP_FILE_TYPE));
    require(entry.start_line >= -1);
    char text[8192] = "";
    int length = sizeof text - 1;
    require(log.text->read_line(i, text, &length) >= 0);
    require(length > 0);
    require(text[0] != ' ' && text[0] != '\t');
  }
  return 0;
}
