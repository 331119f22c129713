// Hostile bytes through the spelling word rules: the raw-word walk of a
// plain and of an HTML document made of the input's lines, over lines and
// from a caret the input chooses, and both forms of conditioning of each
// word with entity entries taken from the input. Nothing may fault or hang;
// a conditioned word is a part of the raw word, its range lies inside the
// raw word's source, and each walk ends within a bound of steps.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/spell/spell_check.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

int fuzz_spell_quiet_box(mb::mb_control_s*) { return mb::IDOK; }

struct fuzz_spell_setup {
  fuzz_spell_setup() {
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(fuzz_spell_quiet_box);
  }
};

// Conditions a raw word whose source is its length plus what its entities add.
void fuzz_spell_condition(spell_check& check, const std::string& raw, const uint8_t* entity_bytes, size_t count) {
  check.word = raw;
  check.clear_entities();
  int extra = 0;
  for (size_t i = 0; i + 2 < count && i < 3 * spell_check::ENTITY_SLOTS; i += 3) {
    if (raw.empty()) break;
    const int index = entity_bytes[i] % static_cast<int>(raw.size());
    const int length = 2 + entity_bytes[i + 1] % 10;
    const unsigned char character = static_cast<unsigned char>(raw[static_cast<size_t>(index)]);
    if (check.add_entity(length, character, index)) extra += length - 1;
  }
  const int source = static_cast<int>(raw.size()) + extra;
  check.range = {0, 0, source, 0};
  const int result = check.condition_word();
  if (result == ERROR_SYNTAX) {
    require(check.word == raw);
    return;
  }
  require(result == 0);
  require(!check.word.empty());
  require(check.word.size() <= raw.size());
  require(check.range.start_column >= 0);
  require(check.range.start_column <= check.range.end_column);
  require(check.range.end_column <= source);
  (void)check.skipped_by_options(0x1000F);
  // The narrower form of Change All, on the same raw word.
  check.word = raw;
  sc_range_s segment{0, 0, source, 0};
  if (check.condition_word(&segment) == 0) {
    require(!check.word.empty());
    require(check.word.size() <= raw.size());
    require(segment.start_column >= 0 && segment.start_column <= segment.end_column);
  }
}

// Walks a run to its end; the steps stay within a bound (a caret run wraps
// round the document once).
void fuzz_spell_walk(spell_check& walk, spell_check& check, const uint8_t* data, size_t size) {
  int steps = 0;
  for (; walk.get_next_word() == 0; ++steps) {
    require(steps <= 2 * static_cast<int>(size) + 4);
    require(walk.range.start_column <= walk.range.end_column || walk.range.start_line < walk.range.end_line);
    fuzz_spell_condition(check, walk.word, data, size);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz_spell_setup setup;
  if (size < 2 || size > 1 << 16) return 0;
  const size_t split = data[0] % (size - 1) + 1;
  const std::string text(reinterpret_cast<const char*>(data + 1), split - 1);

  // The first part as a raw word straight to conditioning.
  spell_check check;
  fuzz_spell_condition(check, text, data + split, size - split);

  // The whole input as a plain document, walked from line to line.
  mapped_data document;
  if (document.map_new(MD_MAP_SILENT, 0, 0) < 0) return 0;
  std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  int line = 0;
  for (size_t start = 0; start <= body.size() && line < 256;) {
    size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    if (document.insert_line(line, body.substr(start, end - start).c_str()) < 0) return 0;
    ++line;
    start = end + 1;
  }
  const int first = data[0] % line;
  for (uint32_t type : {0u, 0x00001901u}) {
    document.file_type = type;
    spell_check over_lines;
    if (over_lines.reset(&document, first, first + data[size - 1] % 4) >= 0)
      fuzz_spell_walk(over_lines, check, data, size);
    // From a caret anywhere, past the line's end included.
    edit_data_exchange exchange;
    if (exchange.setup_from_mapped_data(&document) < 0) return 0;
    exchange.caret_line = data[size - 1] % line;
    exchange.caret_column = data[size / 2] % 64;
    spell_check at_caret;
    if (at_caret.reset(&exchange) >= 0) fuzz_spell_walk(at_caret, check, data, size);
    exchange.close();
  }
  return 0;
}
