// Link insertion and removal over hostile documents, carets and
// selections, the link's parts given as parameter text so that no dialog
// opens: the command answers one of its codes, a refusal leaves the
// document as it was, and no letter of the text is lost.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Format/links/linking.h"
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

std::string letters_of(mapped_data* document, bool* clean) {
  sgml_access access;
  *clean = true;
  if (access.setup(document, -1, -1, -1, -1) < 0) return {};
  std::string out;
  for (int guard = 0; guard < 1000000; ++guard) {
    if (access.parse.next_item() < 0) break;
    if (access.parse.item_result & (SPI_RC_QUOTE_ERROR | SPI_RC_TAG_ERROR | SPI_RC_NO_CLOSE_ERROR)) *clean = false;
    if (access.parse.item_type != SPI_TYPE_TEXT || access.parse.item_buffer == nullptr) continue;
    if (std::strpbrk(access.parse.item_buffer, "<>\"=") != nullptr) *clean = false;
    for (const char* c = access.parse.item_buffer; *c; ++c)
      if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')) out += *c;
  }
  return out;
}

// A link at the caret takes its text from the parameters; over a selection
// the selected text stays the link's text.
const char* const parameter_texts[] = {
    "NoQuery: 1; LinkType: 0; Anchor: top",
    "NoQuery: 1; LinkType: 2; Path: http://; File: example.org/x",
    "NoQuery: 1; LinkType: 7; Script: go()",
    "NoQuery: 1; LinkType: 1; File: *.htm",
    "NoQuery: 1; LinkType: 2; Path: http://; File: example.org/x; Text: t",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    format::keep_app_record(support::app());
    support::app()->flags |= 0x100;
    return true;
  }();
  (void)quiet;
  const int command = data[0] % 3;
  const int mode = data[1] % 5;
  support::app()->c_function_params = const_cast<char*>(parameter_texts[mode == 0 ? data[0] / 3 % 5 : data[0] / 3 % 4]);
  edx_select_s range = {static_cast<int8_t>(data[2]) / 8, static_cast<int8_t>(data[3]),
                        static_cast<int8_t>(data[4]) / 8, static_cast<int8_t>(data[5]), 0};
  const int caret_x = static_cast<int8_t>(data[6]), caret_y = static_cast<int8_t>(data[7]) / 8;
  const std::string text(reinterpret_cast<const char*>(data + 8), size - 8);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) return 0;
  const std::string before = document_text(document);
  bool clean = true;
  const std::string before_letters = letters_of(&document, &clean);
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  exchange.edit_column = exchange.caret_column = caret_x;
  exchange.edit_line = exchange.caret_line = caret_y;
  exchange.select_mode = mode;
  exchange.select_sub_mode = data[1] & 0x80 ? 5 : 0;
  exchange.selection = &range;
  exchange.select_count = 1;
  int result = 0;
  {
    linking tool;
    switch (command) {
      case 0: result = tool.link_insert(&exchange); break;
      case 1: result = tool.link_remove(&exchange); break;
      default: result = tool.link_properties(&exchange); break;
    }
  }
  require(result <= 0);
  const std::string after = document_text(document);
  if (result < 0 && result != ERROR_CONDITION) require(after == before);
  // A link adds its text ("t", "x") when it is made at the caret.
  bool clean_after = true;
  const std::string after_letters = letters_of(&document, &clean_after);
  size_t kept = 0;
  for (size_t i = 0; i < after_letters.size() && kept < before_letters.size(); ++i)
    if (after_letters[i] == before_letters[kept]) ++kept;
  if (std::getenv("LINKS_FUZZ_DUMP") != nullptr)
    std::fprintf(stderr, "result %08X\nbefore:\n%s\nafter:\n%s\n", static_cast<unsigned>(result), before.c_str(), after.c_str());
  require(!clean || kept == before_letters.size());
  exchange.selection = nullptr;
  return 0;
}
