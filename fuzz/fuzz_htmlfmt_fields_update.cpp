// The global field update over hostile documents: random field comments
// (nesting, missing closes, many parameters, bad escapes, huge values)
// among the text. The update answers 0 or an error, never waits for a
// dialog and leaves the text before the first field as it was; after a
// successful update a second one succeeds too.
#include <cstddef>
#include <cstdint>
#include <cctype>
#include <cstring>
#include <string>

#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

void fixed_clock(SYSTEMTIME* time, int) { *time = SYSTEMTIME{2026, 1, 4, 1, 2, 3, 4, 0}; }

// The text before the document's first field comment (a "<!--", blanks and
// the word "Field:"): no phase writes there.
std::string before_fields(const std::string& text) {
  for (size_t at = text.find("<!--"); at != std::string::npos; at = text.find("<!--", at + 1)) {
    size_t p = at + 4;
    if (p >= text.size() || !std::isspace(static_cast<unsigned char>(text[p]))) continue;
    while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
    if (text.compare(p, 6, "Field:") == 0) return text.substr(0, at);
  }
  return text;
}

int update(mapped_data* document) {
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(document) != 0) return ERROR_CONDITION;
  exchange.select_mode = 0;
  html_field tool;
  return tool.update_fields(&exchange, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    support::app()->c_function_params = const_cast<char*>("NoQuery: 1; UpdateAll: 1");
    format::keep_app_record(support::app());
    html_field::clock() = fixed_clock;
    return true;
  }();
  (void)ready;
  if (size > 65536) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  for (char& c : text)
    if (c == 0) c = ' ';
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) return 0;
  const std::string before = document_text(document);
  const int first = update(&document);
  require(first == 0 || first < 0);
  const std::string once = document_text(document);
  // Text before the first field never changes.
  const std::string kept = before_fields(before);
  require(once.compare(0, kept.size(), kept) == 0);
  if (first == 0) {
    const int second = update(&document);
    require(second == 0);
  }
  return 0;
}
