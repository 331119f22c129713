// Maps one Inline XBRL file and prints what the lxml check compares: the
// counts of each entry kind, every continuation chain from its fact, and
// the numeric content of every nonFraction, in document order.
#include <cstdio>
#include <string>

#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  platform::ui_set_quiet(true);
  ixbrl_support map;
  map.set_silent(1);
  if (const int rc = map.map_ixbrl_data(argv[1], MD_MAP_READ_ONLY); rc < 0) {
    std::printf("error 0x%08X\n", static_cast<unsigned>(rc));
    return 1;
  }
  int counts[256] = {};
  for (int i = 0; i < map.map_get_count(); ++i) ++counts[map.map_get_entry(i)->type & 0xFF];
  std::printf("count context %d\ncount unit %d\ncount nonFraction %d\ncount nonNumeric %d\n", counts[IXM_KIND_CONTEXT],
              counts[IXM_KIND_UNIT], counts[IXM_KIND_NON_FRACTION], counts[IXM_KIND_NON_NUMERIC]);
  std::printf("count continuation %d\ncount footnote %d\ncount exclude %d\n", counts[IXM_KIND_CONTINUATION],
              counts[IXM_KIND_FOOTNOTE], counts[IXM_KIND_EXCLUDE]);
  int members = 0;
  for (int i = 0; i < map.element_list_get_count(); ++i) members += map.element_list_get(i)->kind == IXE_DIMENSION;
  std::printf("count member %d\n", members);
  for (int i = 0; i < map.map_get_count(); ++i) {
    const int kind = map.map_get_entry(i)->type & 0xFF;
    int continued_at = 0, id = 0, name = 0;
    if (kind == IXM_KIND_NON_NUMERIC) {
      ix_non_numeric_s r{};
      map.get_map_entry(i, &r);
      continued_at = r.continued_at, id = r.id, name = r.name;
    } else if (kind == IXM_KIND_FOOTNOTE) {
      ix_footnote_s r{};
      map.get_map_entry(i, &r);
      continued_at = r.continued_at, id = r.id;
    } else if (kind == IXM_KIND_NON_FRACTION) {
      ix_non_fraction_s r{};
      map.get_map_entry(i, &r);
      ix_gnc_pos_s numeric{};
      map.get_adjusted_numeric_content(&r.position, &numeric);
      std::string text;
      for (int c = 0; c < numeric.count; ++c) text += numeric.text[c] < 128 ? static_cast<char>(numeric.text[c]) : '?';
      std::printf("numeric %s\n", text.c_str());
      continue;
    } else {
      continue;
    }
    if (!continued_at) continue;
    std::string chain;
    for (int at = map.map_cm_find(map.get_map_string_pointer(continued_at)); at >= 0; at = map.map_cm_get(at)->next)
      chain += std::string(" ") + map.get_map_string_pointer(map.map_cm_get(at)->id);
    std::printf("chain %s%s\n", map.get_map_string_pointer(id ? id : name), chain.c_str());
  }
  return 0;
}
