// The peer check's driver: reads an HTML file, sets one core attribute of
// every element of the whole document as the core-attribute tool writes it
// (no dialog), and writes the result. tools/forms_html5lib_check.py
// compares both files through html5lib.
// Usage: forms_edit_peer IN OUT CLASS|TITLE|LANG VALUE
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameWork/Forms/core/html_core.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: forms_edit_peer IN OUT CLASS|TITLE|LANG VALUE\n");
    return 2;
  }
  platform::ui_set_quiet(true);
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) < 0) return 1;
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) < 0) return 1;
  exchange.set_select(0, 0, 0, document.get_total_lines(), 1, 0);
  html_core tool;
  if (tool.setup_sgml_stuff(&exchange) < 0 || tool.create_core_array() < 0) return 1;
  core_values_s values{};
  for (char* field : {values.css_class, values.id, values.language, values.title}) std::strcpy(field, "(mixed)");
  values.direction = CORE_DIR_MIXED;
  uint32_t mask = 0;
  if (std::strcmp(argv[3], "CLASS") == 0) {
    std::snprintf(values.css_class, sizeof values.css_class, "%s", argv[4]);
    mask = CORE_CLASS;
  } else if (std::strcmp(argv[3], "TITLE") == 0) {
    std::snprintf(values.title, sizeof values.title, "%s", argv[4]);
    mask = CORE_TITLE;
  } else {
    std::snprintf(values.language, sizeof values.language, "%s", argv[4]);
    mask = CORE_LANG;
  }
  if (const int rc = tool.write_core_values(values, mask); rc < 0) {
    std::fprintf(stderr, "write failed: 0x%08X\n", static_cast<unsigned>(rc));
    return 1;
  }
  std::printf("%d elements\n", tool.record_count());
  // Saved as the editor saves it: a line cut at the longest line a
  // document holds goes on without a line end.
  if (const int rc = document.save(argv[2], MD_SAVE_SILENT, nullptr); rc < 0) {
    std::fprintf(stderr, "save failed: 0x%08X\n", static_cast<unsigned>(rc));
    return 1;
  }
  return 0;
}
