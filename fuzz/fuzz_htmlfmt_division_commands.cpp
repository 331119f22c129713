// The division commands over hostile documents and selections: the first
// bytes choose the command (insert, properties, remove), the selection
// mode, the caret, a range and the parameter text; the rest is the
// document. Whatever the input, a command answers 0 or one of its codes
// without a dialog, a refusal leaves the document as it was, and no letter
// of the text is lost but by a removal that takes the content with it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Format/division/division.h"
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

// Gathers the ASCII letters and digits of the text items in document order. Tags, spaces and
// punctuation are left out, so a command may add markup or rewrap lines without changing the
// string. The clean flag tells whether the markup parsed without doubt.
std::string division_letters(mapped_data* document, bool* clean) {
  sgml_access access;
  *clean = true;
  // A failed setup yields no letters while clean stays true.
  if (access.setup(document, -1, -1, -1, -1) < 0) return {};
  std::string out;
  // The bound ends the walk even if the parser stops advancing.
  for (int guard = 0; guard < 1000000; ++guard) {
    if (access.parse.next_item() < 0) break;
    if (access.parse.item_result & (SPI_RC_QUOTE_ERROR | SPI_RC_TAG_ERROR | SPI_RC_NO_CLOSE_ERROR)) *clean = false;
    // Text that still holds markup characters may be read differently once a command puts tags
    // near it, so its letters can't be compared reliably.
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
  // Nine bytes, data[0] to data[8], steer the run; the document itself may be empty.
  if (size < 9) return 0;
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    format::keep_app_record(support::app());
    support::app()->flags |= 0x100;  // no dialogs
    return true;
  }();
  (void)quiet;
  // The modulus applied to data[8] must equal the number of entries here.
  static const char* const parameter_texts[] = {
      "NoQuery: 1",
      "NoQuery: 1; Level: 1",
      "NoQuery: 1; Level: 2; DeleteContent: 1",
      "NoQuery: 1; DeleteContent: 1",
      "NoQuery: 1; ID: a; Title: b; Width: 50%25; Overflow: auto; Align: center",
      "NoQuery: 1; Class: (mixed); Width: wide",
      "NoQuery: 1; Level: 3; Height: 2em"};
  const int command = data[0] % 3;
  const char* given = parameter_texts[data[8] % 7];
  // The application record outlives one input, so the parameters are set on each run. They point
  // at a literal, which must not be written through.
  support::app()->c_function_params = const_cast<char*>(given);
  const int mode = data[1] % 4;
  // The order is start line, start column, end line, end column. Lines run from 0 to 63 and
  // columns from -64 to 63, so a range may have negative columns or end before it starts.
  edx_select_s range = {data[2] % 64, static_cast<int8_t>(data[3]) / 2, data[4] % 64, static_cast<int8_t>(data[5]) / 2,
                        0};
  const int caret_x = static_cast<int8_t>(data[6]) / 2, caret_y = data[7] % 64;
  std::string text(reinterpret_cast<const char*>(data + 9), size - 9);
  // Cut at the first NUL, where the C string handed to map_string would end anyway.
  if (text.find('\0') != std::string::npos) text.resize(text.find('\0'));
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) return 0;
  const std::string before = document_text(document);
  bool clean = true;
  // Has to be read before the command runs, as the tools edit this same document.
  const std::string before_letters = division_letters(&document, &clean);
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  exchange.edit_column = exchange.caret_column = caret_x;
  exchange.edit_line = exchange.caret_line = caret_y;
  exchange.select_mode = mode;
  exchange.selection = &range;
  // In mode 0 the range stays attached but is counted as none, leaving the caret to name the
  // place.
  exchange.select_count = mode == 0 ? 0 : 1;
  division tool;
  int result = 0;
  switch (command) {
    case 0: result = tool.insert(&exchange); break;
    case 1: result = tool.properties(&exchange); break;
    default: result = tool.remove(&exchange); break;
  }
  // Positive results are not allowed: a command gives 0 or a negative code.
  require(result <= 0);
  const std::string after = document_text(document);
  if (after != before && std::getenv("DIVISION_FUZZ_DUMP") != nullptr)
    std::fprintf(stderr, "command %d mode %d result %08X parameters %s\nbefore:\n%s\nafter:\n%s\n", command, mode,
                 static_cast<unsigned>(result), given, before.c_str(), after.c_str());
  // The whole text is compared, so a refused command may not leave even a changed space behind.
  if (result < 0) require(after == before);
  // Only remove may drop text, and only when its parameters mention DeleteContent; insert and
  // properties must keep the letters even when given the same parameters.
  const bool takes_content = command == 2 && std::strstr(given, "DeleteContent") != nullptr;
  if (!takes_content) {
    bool clean_after = true;
    const std::string after_letters = division_letters(&document, &clean_after);
    // Counts how many of the earlier letters turn up again in the same order, passing over added
    // ones. "abc" against "xaybc" keeps 3 and passes; "ac" against "ca" keeps 1 and fails, so
    // reordering counts as loss.
    size_t kept = 0;
    for (size_t i = 0; i < after_letters.size() && kept < before_letters.size(); ++i)
      if (after_letters[i] == before_letters[kept]) ++kept;
    // The letter check binds only when the document parsed cleanly before the command.
    require(!clean || kept == before_letters.size());
  }
  // The range is a local that was only lent to the exchange, so the pointer is taken back before
  // both go out of scope.
  exchange.selection = nullptr;
  return 0;
}
