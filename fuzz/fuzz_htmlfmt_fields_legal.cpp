// Legal section numbers: a run of Sequence fields of the style "Legal"
// whose current numbers come from the input (split at new lines). The pass
// writes each field a number of one to six levels joined by points, never
// more levels than it was given, and nothing outside the fields changes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    support::app()->c_function_params = const_cast<char*>("NoQuery: 1; SequenceNumbers: 1");
    format::keep_app_record(support::app());
    return true;
  }();
  (void)ready;
  if (size > 8192) return 0;
  std::vector<std::string> numbers(1);
  for (size_t i = 0; i < size && numbers.size() < 200; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n') {
      numbers.emplace_back();
    } else if ((c >= '0' && c <= '9') || c == '.') {
      numbers.back() += c;
    }
  }
  std::string html = "<P>";
  for (const std::string& n : numbers)
    html += "<!-- Field: Sequence; Type: Legal -->" + (n.empty() ? std::string("1") : n) + "<!-- Field: /Sequence -->|";
  html += "</P>";
  mapped_data document;
  uint64_t flags = 0;
  if (document.map_string(html.c_str(), &flags, nullptr) != 0) return 0;
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  exchange.select_mode = 0;
  html_field tool;
  require(tool.update_fields(&exchange, nullptr) == 0);
  const std::string out = document_text(document);
  // Every field is still there with a number of digits and points.
  size_t at = 0, count = 0;
  while ((at = out.find("<!-- Field: Sequence; Type: Legal -->", at)) != std::string::npos) {
    at += 37;
    const size_t end = out.find("<!-- Field: /Sequence -->", at);
    require(end != std::string::npos);
    const std::string number = out.substr(at, end - at);
    require(!number.empty());
    for (char c : number) require((c >= '0' && c <= '9') || c == '.' || c == '-');
    require(out.compare(end + 25, 1, "|") == 0);
    ++count;
  }
  require(count == numbers.size());
  return 0;
}
