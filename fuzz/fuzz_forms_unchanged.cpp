// Hostile documents through the forms tools with nothing changed: the
// elements of the core-attribute tool and the controls of the forms tool
// are collected at a caret or over a selection taken from the input, every
// value is left "(mixed)" and the tags are written back. Nothing may fault,
// and the document's text must stay as it was, byte for byte, and read as
// it did.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/Forms/core/html_core.h"
#include "FrameWork/Forms/forms/html_forms.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return text;
}

// The document as the tokenizer reads it: each tag as its name and its
// attributes, every other item as its text.
std::vector<std::string> reading(mapped_data& document) {
  std::vector<std::string> items;
  sgml_access access;
  if (access.setup(&document, -1, -1, -1, -1) < 0) return items;
  std::vector<char> buffer(1 << 20), value(1 << 20);
  while (access.parse.next_element(buffer.data(), static_cast<int>(buffer.size())) >= 0) {
    if (access.parse.item_type != SPI_TYPE_TAG) {
      items.push_back(std::string("T") + buffer.data());
      continue;
    }
    sgml_element& e = access.element;
    char name[256] = "";
    e.token_to_element(e.data.element, name);
    std::map<std::string, std::string> attributes;
    for (int i = 0; i < e.data.parameter_count; ++i) {
      const sgml_parameter_s& slot = e.data.parameters[i];
      if (!slot.token || (slot.flags & SGML_PARAM_DELETED) || slot.token == SGML_EMPTY_TAG_MARKER) continue;
      char attribute[256] = "";
      e.token_to_attribute(slot.token, attribute);
      value[0] = 0;
      e.get_parameter(slot.token, value.data(), static_cast<int>(value.size()));
      attributes[upper(attribute) + "#" + std::to_string(slot.token)] = value.data();
    }
    std::string item = "<" + upper(name) + std::to_string(e.data.element);
    for (const auto& [key, text] : attributes) item += " " + key + "=" + text;
    items.push_back(item);
  }
  return items;
}

// A caret or a linear region from the picks.
void choose_selection(edit_data_exchange& exchange, mapped_data& document, const uint8_t* picks) {
  const int lines = std::max(1, document.get_total_lines());
  const int y1 = picks[1] % lines, x1 = picks[2];
  exchange.caret_column = exchange.edit_column = x1;
  exchange.caret_line = exchange.edit_line = y1;
  exchange.select_mode = 0;
  if (picks[0] & 1) {
    const int y2 = std::min(lines, y1 + picks[3] % 8);
    exchange.set_select(x1, y1, picks[3], y2, 1, 0);
  }
}

void core_unchanged(edit_data_exchange& exchange) {
  html_core tool;
  if (tool.setup_sgml_stuff(&exchange) < 0 || tool.create_core_array() < 0) return;
  core_values_s values{};
  for (char* text : {values.css_class, values.id, values.language, values.title}) std::strcpy(text, "(mixed)");
  values.direction = CORE_DIR_MIXED;
  tool.write_core_values(values, CORE_ALL);
}

void controls_unchanged(edit_data_exchange& exchange) {
  html_forms tool;
  if (tool.setup_sgml_stuff(&exchange) < 0 || tool.create_control_array() < 0) return;
  if (tool.class_count != 1 || tool.class_mask == CLASS_SELECT || tool.class_mask == CLASS_TEXTAREA) return;
  if (tool.merge_control_values() < 0) return;
  // Merged with a control that has nothing, every value reads "(mixed)".
  sgml_element blank(tool.access.element.sgml_dtd);
  blank.reset(tool.record(0)->element);
  const uint32_t token = tool.merged.element_token;
  tool.merged.merge_from_sgml_element(&blank);
  tool.merged.element_token = token;
  if (tool.class_mask == CLASS_BUTTON) tool.button_text = "(mixed)";
  tool.write_control_values();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5 || size > 64 * 1024) return 0;
  platform::ui_set_quiet(true);
  std::string text(reinterpret_cast<const char*>(data) + 5, size - 5);
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) < 0) return 0;
  const std::vector<std::string> before = reading(document);
  const std::string original = document_text(document);
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) < 0) return 0;
  choose_selection(exchange, document, data + 1);
  if (data[0] & 1)
    controls_unchanged(exchange);
  else
    core_unchanged(exchange);
  require(document_text(document) == original);
  require(reading(document) == before);
  return 0;
}
