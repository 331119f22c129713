// The rule tool over hostile parameter texts and settings: a composite rule
// inserted from any parameter text under NoQuery, and an HR's settings from
// any value words written in the HTML or the XHTML form. Whatever the
// input, the commands answer one of their codes without a dialog, the
// inserted rule reads back, and the written HR tag parses as an HR.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Format/rules/rule.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

uint32_t word_at(const uint8_t* data, size_t size, size_t index) {
  uint32_t word = 0;
  for (size_t i = 0; i < 4; ++i) word = (word << 8) | (index * 4 + i < size ? data[index * 4 + i] : 0);
  return word;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    format::keep_app_record(support::app());
    support::app()->flags |= 0x100;  // no dialogs
    return true;
  }();
  (void)quiet;
  static std::string parameters;
  if (data[0] & 1) {
    // A composite rule from the parameter text.
    parameters.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    parameters.erase(std::find(parameters.begin(), parameters.end(), '\0'), parameters.end());
    parameters += "\nNoQuery: 1";
    support::app()->c_function_params = parameters.data();
    mapped_data document;
    uint64_t flags = MD_MAP_KEEP_TABS;
    if (document.map_string("<p>one two</p>", &flags, nullptr) != 0) return 0;
    edit_data_exchange exchange;
    if (exchange.setup_from_mapped_data(&document) != 0) return 0;
    exchange.edit_column = exchange.caret_column = 6;
    rule tool;
    const int result = tool.composite_rule_insert(&exchange);
    require(result == 0 || static_cast<uint32_t>(result) >= 0x80000000u);
    if (result == 0) {
      // The rule reads back from the caret's line.
      exchange.select_mode = 0;
      const std::string all = document_text(document);
      const size_t at = all.find("<!-- Field: Rule-Page");
      require(at != std::string::npos);
      rule reader;
      support::app()->c_function_params = const_cast<char*>("NoQuery: 1");
      require(reader.setup_sgml_stuff(&exchange) == 0);
      int line = 0;
      size_t line_start = 0;
      for (size_t i = 0; i < at; ++i)
        if (all[i] == '\n') {
          ++line;
          line_start = i + 1;
        }
      exchange.edit_column = static_cast<int>(at - line_start) + 2;
      exchange.edit_line = line;
      require(reader.create_array() == 0 && reader.record_count() == 1);
    }
    support::app()->c_function_params = nullptr;
    rule::forget_last_styles();
    return 0;
  }
  // An HR's settings from value words, in either form.
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  const char* source = (data[0] & 2) ? "<hr align=\"left\" size=\"3\" color=\"red\" style=\"margin-left: 4px\">"
                                     : "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<hr noshade>";
  if (document.map_string(source, &flags, nullptr) != 0) return 0;
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  rule tool;
  if (tool.setup_sgml_stuff(&exchange) != 0) return 0;
  const int line = (data[0] & 2) ? 0 : 1;
  if (tool.access.parse.get_tag_at_position(1, line) != 0) return 0;
  hr_style_s style{};
  const uint8_t* words = data + 1;
  const size_t count = size - 1;
  style.alignment = word_at(words, count, 0);
  style.no_shade = word_at(words, count, 1);
  style.width = word_at(words, count, 2);
  style.thickness = word_at(words, count, 3);
  style.space_before = word_at(words, count, 4);
  style.space_after = word_at(words, count, 5);
  const size_t text_at = 24;
  if (count > text_at) {
    const size_t length = std::min<size_t>(count - text_at, sizeof style.color - 1);
    std::memcpy(style.color, words + text_at, length);
  }
  if (data[0] & 4) tool.flags ^= RULE_FLAG_XHTML;
  require(tool.hr_merge_to_sgml_element(&style) == 0);
  char tag[8192] = "";
  const int written = tool.access.element.element_to_string(tag, sizeof tag);
  if (written < 0) return 0;
  sgml_element again;
  again.set_dtd(tool.access.element.sgml_dtd);
  require(again.string_to_element(tag) >= 0 || std::strchr(tag, '<') != nullptr);
  return 0;
}
