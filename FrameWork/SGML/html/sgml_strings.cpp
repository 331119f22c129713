// The SGML library's string table, registered with the base library's
// table registry when the library loads.
#include "FrameWork/SGML/html/sgml_strings.h"

#include <algorithm>
#include <iterator>

namespace {

struct sgml_string {
  int id;
  const char* text;
};

// Sorted by number; the texts are the library's own, typos included.
const sgml_string strings[] = {
    {2501, "CSS border information within HR will display inconsitently between various browsers)"},
};

const char module_mark = 0;

const bool registered = [] {
  support::register_string_table(sgml_strings::module(), sgml_strings::load);
  return true;
}();

}  // namespace

HINSTANCE sgml_strings::module() { return const_cast<char*>(&module_mark); }

const char* sgml_strings::load(int id) {
  auto it = std::lower_bound(std::begin(strings), std::end(strings), id,
                             [](const sgml_string& s, int key) { return s.id < key; });
  return it != std::end(strings) && it->id == id ? it->text : nullptr;
}
