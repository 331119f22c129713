// Hostile XML for the small reader: walking, cracking tags, attribute
// look-ups and the three content loaders must stay inside their buffers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/xml_mini_parse.h"

namespace {

// One reader for the whole run: its 4 MB token buffer is made once.
xml_mini_parse& shared_reader() {
  static xml_mini_parse reader;
  static class log messages;
  reader.message_log = &messages;
  return reader;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  xml_mini_parse& reader = shared_reader();
  reader.message_log->reset();
  if (reader.initialize_parse(text.c_str()) != 0) return 0;
  char out[48];
  for (int step = 0; step < 10000; ++step) {
    int result = reader.next_item(step % 5 == 4);
    if (GetErrorClass(result) == ERROR_EOD) break;
    if (reader.element_name()[0] && reader.element_name()[0] != '/' && !reader.is_empty_element()) {
      reader.find_attribute("id");
      reader.find_attribute_by_value("*a?", 0);
      int pos = 0;
      switch (step % 3) {
        case 0: reader.load_content(out, sizeof out, &pos); break;
        case 1: reader.load_content_no_tags(out, sizeof out, &pos); break;
        default: reader.load_html_content(out, sizeof out, &pos); break;
      }
    } else if (reader.token()[0] != '<') {
      reader.log_unexpected_text();
    } else {
      reader.log_unexpected_tag();
    }
  }
  return 0;
}
