// Lists turned into paragraphs or tables over hostile documents and deeply
// nested lists: the first bytes choose paragraphs or tables, the caret, and
// whether the rest is the document itself or the items of a list nested
// as deep as the second byte says. Whatever the input, the conversion
// answers 0 or one of its codes, a refusal leaves the document as it was,
// and a conversion loses no letter of the list's text (markers only add).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

// Letters and digits of the text items, and whether the markup read cleanly.
std::string list_letters(mapped_data* document, bool* clean) {
  sgml_access access;
  *clean = true;
  if (access.setup(document, -1, -1, -1, -1) < 0) return {};
  std::string out;
  for (int guard = 0; guard < 1000000; ++guard) {
    if (access.parse.next_item() < 0) break;
    if (access.parse.item_result & (SPI_RC_QUOTE_ERROR | SPI_RC_TAG_ERROR | SPI_RC_NO_CLOSE_ERROR)) *clean = false;
    if (access.parse.item_type == SPI_TYPE_TEXT && access.parse.item_buffer != nullptr &&
        std::strpbrk(access.parse.item_buffer, "<>\"=&") != nullptr)
      *clean = false;
    if (access.parse.item_type != SPI_TYPE_TEXT || access.parse.item_buffer == nullptr) continue;
    for (const char* c = access.parse.item_buffer; *c; ++c)
      if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')) out += *c;
  }
  return out;
}

// A list nested `depth` deep whose items are the pieces of `text` between
// line ends, with kinds and numbering from the bytes.
std::string nested_list(const std::string& text, int depth) {
  static const char* const opens[] = {"<ol>", "<ul>", "<ol start=\"3\" style=\"list-style-type: lower-roman\">",
                                      "<ul style=\"list-style-type: square\">",
                                      "<ol style=\"list-style-type: upper-greek; margin-left: 36pt\">", "<dl>"};
  std::string out = "<body>\n";
  std::string closes;
  size_t at = 0;
  for (int level = 0; level < depth; ++level) {
    const int kind = at < text.size() ? static_cast<unsigned char>(text[at]) % 6 : 0;
    out += opens[kind];
    out += "\n";
    const size_t end = text.find('\n', at);
    const std::string item = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    out += kind == 5 ? "<dt>" : "<li>";
    out += item;
    out += "\n";
    closes = std::string(kind == 5 ? "</dt></dl>\n" : kind % 2 == 0 || kind == 4 ? "</li></ol>\n" : "</li></ul>\n") +
             closes;
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return out + closes + "</body>";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    support::app()->c_function_params = const_cast<char*>("NoQuery: 1");
    format::keep_app_record(support::app());
    support::app()->flags |= 0x100;  // no dialogs
    return true;
  }();
  (void)quiet;
  const int flag = data[0] & 1;
  const bool generated = (data[0] & 2) != 0;
  const int caret_x = static_cast<int8_t>(data[2]) / 4, caret_y = data[3] % 64;
  std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
  if (text.find('\0') != std::string::npos) text.resize(text.find('\0'));
  // Item texts without markup make a list whose outcome is known.
  const bool plain = text.find_first_of("<>&") == std::string::npos;
  if (generated) text = nested_list(text, 1 + data[1] % 40);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) return 0;
  const std::string before = document_text(document);
  bool clean = true;
  const std::string before_letters = list_letters(&document, &clean);
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  exchange.edit_column = exchange.caret_column = generated ? 0 : caret_x;
  exchange.edit_line = exchange.caret_line = generated ? 2 : caret_y;
  exchange.select_mode = 0;
  block tool;
  const int result = tool.list_to_text(&exchange, flag);
  require(result <= 0);
  const std::string after = document_text(document);
  if (result < 0) require(after == before);
  if (generated && plain) {
    // Up to 31 levels the list converts; deeper it is refused.
    const int depth = 1 + data[1] % 40;
    require(depth <= block::LIST_MAP_DEEPEST ? result == 0 : result == block::LIST_MAP_TOO_DEEP);
  }
  bool clean_after = true;
  const std::string after_letters = list_letters(&document, &clean_after);
  size_t kept = 0;
  for (size_t i = 0; i < after_letters.size() && kept < before_letters.size(); ++i)
    if (after_letters[i] == before_letters[kept]) ++kept;
  require(!clean || kept == before_letters.size());
  return 0;
}
