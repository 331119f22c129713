// Reads "property<TAB>value<TAB>..." lines (a style sheet's declarations)
// and writes each with the CSS value validator's verdict under a style-sheet
// DTD: "property<TAB>value<TAB>ok|refused|unknown<TAB>rule|no-rule<TAB>stored
// text". The peer check compares it with css-tree's verdicts.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_dispatch.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "Platform/user_interface.h"

// Runs each input line through the validator on one reused element and prints the verdict.
// Properties missing from the DTD are reported as unknown without validation. For the others the
// element is reset, the value is validated into it, and the verdict is read from the parameters it
// then holds, not from the validator's return value. Lines without a tab are skipped.
int main() {
  platform::ui_set_quiet(true);
  dtd sheet;
  if (sheet.default_css() < 0) return 2;
  sgml_element e(&sheet);
  std::string line;
  while (std::getline(std::cin, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const size_t tab2 = line.find('\t', tab + 1);
    const std::string property = line.substr(0, tab);
    const std::string value = line.substr(tab + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab - 1);
    int index = -1;
    std::cout << property << '\t' << value << '\t';
    if (sheet.string_to_entry_index(&sheet.properties, property.c_str(), &index) < 0 || index < 0) {
      std::cout << "unknown\tno-rule\t\n";
      continue;
    }
    const uint32_t token = sheet.properties.entries[static_cast<size_t>(index)].token;
    e.reset(0x10000055);
    // The validator takes a writable buffer, so it gets its own copy.
    std::string text = value;
    int slot = 0;
    css_validate::validate_value(&e, token, text.data(), &slot, 0);
    bool refused = false;
    std::string stored;
    for (int i = 0; i < e.data.parameter_count; ++i) {
      const sgml_parameter_s& p = e.data.parameters[i];
      if (!p.token || (p.flags & 0x10)) continue;
      // The top five bits 0xD8000000 mark a refused value, and the low 22 bits are the offset of
      // its text in the element's heap: 0xD8000040 points at heap + 0x40. With several refused
      // parameters the last one's text is printed.
      if ((p.value & 0xF8000000u) == 0xD8000000u) {
        refused = true;
        stored = reinterpret_cast<const char*>(e.data.heap + (p.value & 0x3FFFFF));
      }
    }
    std::cout << (refused ? "refused" : "ok") << '\t' << (find_rule(token) ? "rule" : "no-rule") << '\t' << stored
              << '\n';
  }
  return 0;
}
