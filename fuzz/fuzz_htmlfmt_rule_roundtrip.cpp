// A composite rule read from hostile text (a "Rule-Page" field, broken or
// not) and written again: whatever reads as a rule writes a text that reads
// back as the same style, and writing that style again gives the same text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/page_rule.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

bool read_rule(const std::string& text, rule_style_s* style) {
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) return false;
  sgml_access access;
  if (access.setup(&document, -1, -1, -1, -1) < 0) return false;
  access.parse.set_comment_mode(2);
  page_rule reader;
  reader.access = &access;
  return reader.read_rule_text(style, nullptr) >= 0;
}

std::string write_rule(rule_style_s style) {
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string("<p>x</p>", &flags, nullptr) != 0) return {};
  sgml_access access;
  if (access.setup(&document, -1, -1, -1, -1) < 0) return {};
  std::vector<char> out(static_cast<size_t>(RULE_TEXT_SIZE) + 1, 0);
  page_rule writer;
  writer.access = &access;
  if (writer.create_rule_text(&style, out.data(), &access) < 0) return {};
  return out.data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    return true;
  }();
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
  rule_style_s first{};
  if (!read_rule(text, &first)) return 0;
  const std::string written = write_rule(first);
  if (written.empty()) return 0;
  rule_style_s second{};
  require(read_rule(written, &second));
  const std::string rewritten = write_rule(second);
  require(rewritten == written);
  return 0;
}
