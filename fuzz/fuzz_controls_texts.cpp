// Fuzz target: the texts the dialog controls read from outside. The first
// byte picks the reader: a symbol table with a group filter, tabbed status
// lines with tab definitions from the input, or a colour chosen by text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/color_select.h"
#include "FrameWork/Dialog/controls/status_array.h"
#include "FrameWork/Dialog/controls/symbol_picker.h"

namespace {

// Splits the input into two arguments for the parser. Every fixed-width field of a symbol it
// returns must have a zero last byte, or the run traps.
void symbol_table(const uint8_t* data, size_t size) {
  // The filter is the text up to the first NUL, the table the rest.
  const char* text = reinterpret_cast<const char*>(data);
  // The fuzzer's bytes carry no terminator, so the search for a NUL is bounded by size.
  size_t cut = strnlen(text, size);
  std::string filter(text, cut);
  std::vector<sp_symbol_s> out;
  // Without a NUL the table is empty and starts at the end of the input. For "ab", NUL, "xyz", cut
  // is 2 and the table is the 3 bytes from offset 3.
  const char* table = cut < size ? text + cut + 1 : text + size;
  symbol_picker::parse_table(table, size - static_cast<size_t>(table - text), filter.c_str(), &out);
  for (const sp_symbol_s& s : out) {
    if (s.name[sizeof s.name - 1] || s.groups[sizeof s.groups - 1] || s.extra[sizeof s.extra - 1] ||
        s.description[sizeof s.description - 1] || s.glyph[7])
      __builtin_trap();
  }
}

void status_lines(const uint8_t* data, size_t size) {
  status_array array;
  size_t at = 0;
  // Bytes are read as signed, so 0xFF gives -1 and setters also see negative numbers; once the
  // input runs out it gives 0.
  auto next = [&]() -> int { return at < size ? static_cast<int8_t>(data[at++]) : 0; };
  array.set_window_width(static_cast<uint8_t>(next()) * 8);
  array.set_split_position(next());
  for (int i = 0; i < 6; ++i) array.set_default_tab_data(next() % 7, next() * 3, next() % 8, 0);
  // The setup above takes up to 20 bytes. Later next() calls go on from the same position, so
  // bytes of this text also serve as numbers.
  std::string rest(reinterpret_cast<const char*>(data) + std::min(at, size), size - std::min(at, size));
  for (const std::string& line : {rest, rest + "\t" + rest}) {
    array.set_tabbed_item(line.c_str());
    // Applied while the entry is still being built, so the check below sees its effect before
    // finish_entry.
    array.set_tab_data(next() % 7, next() * 5, next() % 8, 0);
    for (const status_array::tab_place& p : array.tab_places(array.building))
      if (p.text.size() > 255 || p.start > p.end) __builtin_trap();
    array.finish_entry(next() % 5);
    array.set_tabbed_rule(line.c_str());
    array.tab_places(array.building);
    array.finish_entry(0);
    array.set_line_item(line.c_str(), line.c_str(), static_cast<unsigned long>(next()));
    array.set_caller_data(next(), next() % 8);
    array.finish_entry(next());
  }
  array.reset();
}

void colour_text(const uint8_t* data, size_t size) {
  // The recent colours outlive a call, so they are cleared to make each input's result independent
  // of earlier ones.
  std::memset(color_select::recent_colors(), 0, sizeof(csc_color_s) * color_select::RECENT_COUNT);
  color_select select;
  if (size && (data[0] & 1)) select.enable_mixed();
  std::string text(reinterpret_cast<const char*>(data), size);
  text.resize(strnlen(text.c_str(), text.size()));
  select.select_text(text.c_str());
  if (select.selected < -1 || select.selected >= color_select::SEARCHED) __builtin_trap();
  uint32_t color = 0;
  // First byte highest: 01 02 03 04 gives 0x01020304, and the history below gets 0x020304.
  for (size_t i = 0; i < 4 && i < size; ++i) color = color << 8 | data[i];
  select.select_color(color);
  color_select::add_to_history(color & 0xFFFFFF, text.c_str());
  for (int i = 0; i < color_select::RECENT_COUNT; ++i)
    if (color_select::recent_colors()[i].description[47]) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  switch (data[0] % 3) {
    case 0: symbol_table(data + 1, size - 1); break;
    case 1: status_lines(data + 1, size - 1); break;
    default: colour_text(data + 1, size - 1); break;
  }
  return 0;
}
