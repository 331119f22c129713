// The inline style commands over hostile documents and selections: the
// first bytes choose the command, the selection mode and a range; the rest
// is the document. Whatever the input, the command answers one of its codes,
// no dialog waits, no letter of the text is lost or gained, and a command
// that refuses leaves the document as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Format/inline/font_arm.h"
#include "FrameWork/Format/inline/html_inline.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

// Letters and digits of the text items, and whether every item read clean.
std::string letters_of(mapped_data* document, bool* clean) {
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
    // A bogus declaration ("<!-x", "<?x") runs to the next ">": a tag written
    // after it moves its end, so what counts as text depends on the rewrite.
    const char* item = access.parse.item_buffer;
    if (access.parse.item_type == SPI_TYPE_TAG && item != nullptr && item[0] == '<' &&
        (item[1] == '!' || item[1] == '?') && std::strncmp(item, "<!--", 4) != 0 &&
        std::strncmp(item, "<!DOCTYPE", 9) != 0 && std::strncmp(item, "<!doctype", 9) != 0)
      *clean = false;
    if (access.parse.item_buffer == nullptr) continue;
    // A reference the entity table cannot resolve ("&", "&nb") is text to a
    // browser: the style coder may write its "&" as "&amp;".
    if (access.parse.item_type == SPI_TYPE_CHAR) {
      std::string ended(access.parse.item_buffer);
      if (ended.empty() || ended.back() != ';') ended += ';';
      uint32_t code = 0;
      int used = 0;
      if (ended.size() > 2 && character_entities::entity_to_dchar(ended, &code, 0, &used) >= 0 &&
          used == static_cast<int>(ended.size()))
        continue;
    } else if (access.parse.item_type != SPI_TYPE_TEXT) {
      continue;
    }
    for (const char* c = access.parse.item_buffer; *c; ++c)
      if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')) out += *c;
  }
  return out;
}

const int functions[] = {inline_function::FONT_STYLE_BOLD,      inline_function::FONT_STYLE_ITALIC,
                         inline_function::FONT_STYLE_UNDER,     inline_function::FONT_STYLE_STRIKE,
                         inline_function::FONT_STYLE_SUPER,     inline_function::FONT_STYLE_SUB,
                         inline_function::FONT_STYLE_CLEAR_ALL, inline_function::EDGAR_REVISION_INSERT,
                         inline_function::FONT_COLOR_LIST,      inline_function::FONT_SIZE_LIST,
                         inline_function::FONT_STYLE_SMALL_CAPS, inline_function::FONT_STYLE_ALL_UPPER};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    support::app()->c_function_params = const_cast<char*>("NoQuery: 1");
    format::keep_app_record(support::app());
    support::app()->flags |= 0x100;
    return true;
  }();
  (void)quiet;
  const int function = functions[data[0] % (sizeof functions / sizeof *functions)];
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
  const std::string before_letters = letters_of(&document, &clean);
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  exchange.edit_column = exchange.caret_column = caret_x;
  exchange.edit_line = exchange.caret_line = caret_y;
  exchange.select_mode = mode;
  exchange.selection = &range;
  exchange.select_count = 1;
  int result = 0;
  {
    html_inline tool;
    if (data[1] & 0x80) {
      font_arm_s arm;
      html_inline::arm_style_reset(&arm);
      result = tool.arm_style(&exchange, function, &arm, "Red");
      require(arm.column == caret_x && arm.line == caret_y);
    } else {
      const char* texts[] = {"red", "x-large", "14pt", "nonsense!"};
      result = tool.set_style(&exchange, function, texts[data[7] % 4]);
    }
  }
  require(result <= 0);
  const std::string after = document_text(document);
  if (result < 0 && result != ERROR_CONDITION) require(after == before);
  bool clean_after = true;
  const std::string after_letters = letters_of(&document, &clean_after);
  if (std::getenv("INLINE_FUZZ_DUMP") != nullptr)
    std::fprintf(stderr, "result %08X\nbefore:\n%s\nafter:\n%s\n", static_cast<unsigned>(result), before.c_str(), after.c_str());
  require(!clean || after_letters == before_letters);
  exchange.selection = nullptr;
  return 0;
}
