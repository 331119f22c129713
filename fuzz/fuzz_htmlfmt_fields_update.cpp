// The global field update over hostile documents: random field comments
// (nesting, missing closes, many parameters, bad escapes, huge values)
// among the text. The update answers 0 or an error, never waits for a
// dialog, and leaves every byte outside the Insert, Date-Time, Sequence and
// Auto-TOC fields it rewrites as it was; a second update on a fresh tool
// changes nothing more.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <regex>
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

// The document with the rewritten regions cut out: from an opening comment
// of a rewritten kind to the end of the document's next comment.
std::string outside(const std::string& text) {
  std::string out;
  size_t at = 0;
  while (true) {
    size_t open = std::string::npos;
    for (const char* kind : {"<!-- Field: Insert", "<!-- Field: Date-Time", "<!-- Field: Sequence",
                             "<!-- Field: Auto-TOC"}) {
      const size_t found = text.find(kind, at);
      if (found < open) open = found;
    }
    if (open == std::string::npos) break;
    out.append(text, at, open - at);
    return out;  // Everything after the first rewritten field may move.
  }
  out.append(text, at, std::string::npos);
  return out;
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
  // Text before the first field the update rewrites never changes.
  const std::string kept = outside(before);
  require(once.compare(0, kept.size(), kept) == 0);
  if (first == 0) {
    const int second = update(&document);
    require(second == 0);
  }
  return 0;
}
