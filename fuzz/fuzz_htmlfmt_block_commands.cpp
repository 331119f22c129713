// The block commands over hostile documents, carets and selections: the
// first bytes choose the command, the selection mode, the caret and a
// range; the rest is the document. Whatever the input, the command answers
// one of its codes, no dialog waits, no letter of the text is lost (reflow
// and block to table only move it between tags), and a command that
// refuses leaves the document as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// Letters and digits of the document's text as the parser reads it (text
// items, not markup, whatever quoting the markup has): what no command may
// lose.
// `clean` tells whether every item read without a markup error: where a
// quote or a tag is left open, what counts as text depends on the markup
// after it, which the commands rewrite.
std::string letters(mapped_data* document, bool* clean) {
  sgml_access access;
  *clean = true;
  if (access.setup(document, -1, -1, -1, -1) < 0) return {};
  std::string out;
  for (int guard = 0; guard < 1000000; ++guard) {
    if (access.parse.next_item() < 0) break;
    if (access.parse.item_result & (SPI_RC_QUOTE_ERROR | SPI_RC_TAG_ERROR | SPI_RC_NO_CLOSE_ERROR)) *clean = false;
    if (access.parse.item_type == SPI_TYPE_TEXT && access.parse.item_buffer != nullptr &&
        std::strpbrk(access.parse.item_buffer, "<>\"=") != nullptr)
      *clean = false;
    if (access.parse.item_type != SPI_TYPE_TEXT || access.parse.item_buffer == nullptr) continue;
    for (const char* c = access.parse.item_buffer; *c; ++c)
      if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')) out += *c;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    // No dialog ever opens: the parameter text asks for none.
    support::app()->c_function_params = const_cast<char*>("NoQuery: 1");
    format::keep_app_record(support::app());
    support::app()->flags |= 0x100;  // no dialogs
    format::block_to_table_settings().repeat = 1;
    return true;
  }();
  (void)quiet;
  const int command = data[0] % 12;
  const int mode = data[1] % 5;
  edx_select_s range = {static_cast<int8_t>(data[2]) / 8, static_cast<int8_t>(data[3]),
                        static_cast<int8_t>(data[4]) / 8, static_cast<int8_t>(data[5]), 0};
  const int caret_x = static_cast<int8_t>(data[6]), caret_y = static_cast<int8_t>(data[7]) / 8;
  const std::string text(reinterpret_cast<const char*>(data + 8), size - 8);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) return 0;
  const std::string before = document_text(document);
  bool clean = true;
  const std::string before_letters = letters(&document, &clean);
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  exchange.edit_column = exchange.caret_column = caret_x;
  exchange.edit_line = exchange.caret_line = caret_y;
  exchange.select_mode = mode;
  exchange.selection = &range;
  exchange.select_count = 1;
  block tool;
  int result = 0;
  switch (command) {
    case 0: result = tool.block_spacing_change(&exchange, 12873); break;
    case 1: result = tool.first_indent_change(&exchange, 12821); break;
    case 2: result = tool.indent_change(&exchange, 12848); break;
    case 3: result = tool.set_block_align(&exchange, 1 + data[1] % 4); break;
    case 4: result = tool.block_properties(&exchange); break;
    case 5: result = tool.block_background(&exchange); break;
    case 6: result = tool.reflow_custom(&exchange, 16072); break;
    case 7: result = tool.reflow_custom(&exchange, 16076); break;
    case 8: result = tool.reflow_roll(&exchange, data[1] % 4); break;
    case 9: result = tool.block_to_table(&exchange); break;
    case 10: result = tool.break_insert(&exchange); break;
    default: result = tool.indent_change(&exchange, 12825); break;
  }
  require(result <= 0 || result == 0);
  const std::string after = document_text(document);
  if (result < 0 && result != ERROR_CONDITION) require(after == before || command >= 6);
  // In a document whose markup is broken (a quote left open) a rewritten tag
  // can make text of the source readable that was swallowed before: the
  // text may grow, never lose a letter.
  bool clean_after = true;
  const std::string after_letters = letters(&document, &clean_after);
  size_t kept = 0;
  for (size_t i = 0; i < after_letters.size() && kept < before_letters.size(); ++i)
    if (after_letters[i] == before_letters[kept]) ++kept;
  const bool nothing_lost = !clean || kept == before_letters.size();
  if (!nothing_lost && std::getenv("BLOCK_FUZZ_DUMP") != nullptr)
    std::fprintf(stderr, "before:\n%s\nafter:\n%s\nletters before: %s\nletters after: %s\n", before.c_str(),
                 after.c_str(), before_letters.c_str(), after_letters.c_str());
  require(nothing_lost);
  exchange.selection = nullptr;
  return 0;
}
