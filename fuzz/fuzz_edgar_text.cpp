// The EDGAR ASCII check over any bytes taken as a document's text: no
// crash, every finding written to the given log.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/edgar/edgar_validate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (char& c : text)
    if (c == 0) c = ' ';
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) return 0;
  info_view_log log;
  if (edgar_validate::validate_text(1, &document, &log, nullptr, 0) != 0) std::abort();
  if (log.get_message_count() < 1) std::abort();
  return 0;
}
