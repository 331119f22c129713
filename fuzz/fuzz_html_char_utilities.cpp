// Hostile documents through the quote, UTF and character entity utilities,
// silent and without dialogs. Nothing may fault or hang; each run answers 0
// or a code; no line is added or lost; the UTF utility, the straight-quote conversion
// and the entity utility with its fix on leave nothing to do for a second
// run (so text outside entities and quotes came through unchanged).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

std::string fuzz_char_utility_lines(mapped_data& document) {
  std::string all;
  std::vector<char> line(MD_MAX_LINE_LENGTH + 1);
  for (int i = 0; i < document.get_total_lines(); ++i) {
    int length = 0;
    if (document.read_line(i, line.data(), &length) < 0) break;
    all.append(line.data(), static_cast<size_t>(std::max(length, 0)));
    all += '\n';
  }
  return all;
}

int fuzz_char_utility_run(int mode, edit_data_exchange* exchange) {
  html_tools tool;
  switch (mode) {
    case 0:
    case 1:
      return tool.quote_utility(exchange);
    case 2:
      return tool.utf_utility(exchange);
    default:
      return tool.char_entity_utility(exchange);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 64 * 1024) return 0;
  platform::ui_set_quiet(true);
  static char words[] = "Silent: true; NoQuery: true";
  static dll_control_s record = [] {
    dll_control_s r{};
    r.cs_size = APP_RECORD_SIZE;
    r.c_function_params = words;
    return r;
  }();
  html_tools::keep_app_record(&record);
  const int mode = data[0] & 3;
  const int extra = data[1];
  std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());

  html_tools::set_quote_options(html_quote_options_s{mode == 0 ? 1 : 0, extra % 3, 0});
  html_tools::set_entity_options(html_entity_options_s{extra & 1, (extra >> 1) & 1, 1});

  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) < 0) return 0;
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) < 0) return 0;
  const int lines = document.get_total_lines();
  // A document whose type the DTD set-up refuses answers its code.
  const int first = fuzz_char_utility_run(mode, &exchange);
  require(first == 0 || first < 0);
  require(document.get_total_lines() == lines);
  if (first < 0) return 0;
  if (mode != 1) {
    const std::string once = fuzz_char_utility_lines(document);
    require(fuzz_char_utility_run(mode, &exchange) == 0);
    require(fuzz_char_utility_lines(document) == once);
  }
  return 0;
}
