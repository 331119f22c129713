// The program's own string table: its titles and the two messages of the
// console runner ("|X||" error boxes, shown as console text).
#include <algorithm>
#include <iterator>

#include "Applications/Console/console_host.h"
#include "FrameWork/Support/core/string_table.h"

namespace console_host {

namespace {

// The texts lie in the rows, so that the table needs no relocation at load.
struct console_string {
  int id;
  char text[56];
};

// Sorted by id.
constexpr console_string console_strings[] = {
    {40000, "Cadrel Basic"},
    {40001, "Cadrel Basic 1.6b"},
    {50011, "|X||Source file required. Use /? parameter for Help."},
    {50012, "|X||Error loading script: %s."},
};

const char module_mark = 0;

}  // namespace

HINSTANCE module() { return const_cast<char*>(&module_mark); }

const char* load_string(int id) {
  auto it = std::lower_bound(std::begin(console_strings), std::end(console_strings), id,
                             [](const console_string& s, int key) { return s.id < key; });
  return it != std::end(console_strings) && it->id == id ? it->text : nullptr;
}

void register_strings() { support::register_string_table(module(), load_string); }

}  // namespace console_host
