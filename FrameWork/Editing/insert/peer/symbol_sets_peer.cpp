// Prints the library's symbol sets and group lists as the symbol picker
// reads them from the library's string tables, one "id<TAB>text" line per
// string; tools/symbol_sets.py check compares them with unicodedata,
// html.entities, Windows-1252 and the Symbol font's glyph names.
#include <cstdio>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/core/string_table.h"

int main() {
  HINSTANCE module = nullptr;
  int first = 0;
  editing::get_unicode_symbol_set(&module, &first);
  if (first != 2000) return 1;
  for (int id = 1200; id < 3300; ++id)
    if (const char* text = support::load_module_string(module, id)) std::printf("%d\t%s\n", id, text);
  return 0;
}
