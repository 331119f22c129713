// Feeds arbitrary bytes as a VTQ transaction log: reading never fails on
// the text itself, and every record's values and header texts read back
// within their fields.
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/SGML/ixbrl/vtq_log.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
  mapped_data document;
  if (document.map_string(text.c_str(), nullptr, nullptr) < 0) return 0;
  class log messages;
  vtq_log reader;
  require(reader.read_log(&document, &messages, nullptr) == 0);
  require(reader.record_count() <= document.get_total_lines());
  for (int i = 0; i < reader.record_count(); ++i) {
    const vtq_log_command_s* r = reader.record(i);
    require(r->command >= 0 && r->command < VTQ_LOG_COMMAND_COUNT);
    require(r->parameter_count >= 0 && r->parameter_count <= 4);
    require(r->line >= 0 && r->line < document.get_total_lines());
    for (int p = 0; p < 20; ++p) require(reader.parameter(r, p) != nullptr);
  }
  require(std::strlen(reader.period) < sizeof reader.period);
  require(std::strlen(reader.source) < sizeof reader.source);
  return 0;
}
