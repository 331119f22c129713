// Maps one Inline XBRL file and prints what the lxml check compares: the
// counts of each entry kind, every continuation chain from its fact, and
// the numeric content of every nonFraction, in document order.
// "--commit IN OUT" adds one hidden fact to the map of IN, commits it and
// writes the document to OUT; "--remove IN OUT" removes the Inline XBRL
// layer and writes the plain HTML to OUT.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"

namespace {

int write_document(mapped_data& document, const char* path) {
  std::ofstream out(path, std::ios::binary);
  std::vector<char> line;
  for (int y = 0; y < document.get_total_lines(); ++y) {
    int length = 0;
    document.get_native_data_size(y, &length, nullptr);
    line.assign(static_cast<size_t>(length) * 3 + 8, 0);
    int got = 0;
    document.read_line(y, line.data(), &got);
    out << line.data() << '\n';
  }
  return out ? 0 : 1;
}

int edit(const char* mode, const char* in, const char* out) {
  std::ifstream file(in, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) < 0) return 1;
  ixbrl_support map;
  map.set_silent(1);
  if (const int rc = map.map_ixbrl_data(&document); rc < 0) {
    std::printf("error 0x%08X\n", static_cast<unsigned>(rc));
    return 1;
  }
  int rc = 0;
  if (std::strcmp(mode, "--commit") == 0) {
    ix_context_s context{};
    map.get_map_entry(map.find_map_item_by_type(IXM_KIND_CONTEXT, nullptr), &context);
    ix_non_numeric_s fact;
    ixbrl_support::clear_fact_structure(&fact);
    map.set_map_string("dei:AddedByCommit", &fact.name);
    fact.context_ref = context.id;
    map.set_map_string("added", &fact.content_text);
    if ((rc = map.add_fact_to_map(fact)) >= 0) rc = map.commit_changes(nullptr, nullptr, nullptr);
  } else {
    rc = map.remove_ixbrl(nullptr, nullptr);
  }
  if (rc < 0) {
    std::printf("error 0x%08X\n", static_cast<unsigned>(rc));
    return 1;
  }
  return write_document(document, out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  platform::ui_set_quiet(true);
  if (argc == 4) return edit(argv[1], argv[2], argv[3]);
  // The file is mapped from a private copy: a map of a shared file is
  // refused while any other process holds it open for writing or unshared.
  const std::filesystem::path copy =
      std::filesystem::temp_directory_path() / ("cadrel_ixbrl_map_driver_" + std::to_string(platform::current_process_id()) +
                                              std::filesystem::path(argv[1]).extension().string());
  std::error_code failed;
  std::filesystem::copy_file(argv[1], copy, std::filesystem::copy_options::overwrite_existing, failed);
  if (failed) {
    std::printf("error copying %s\n", argv[1]);
    return 1;
  }
  struct removed {
    std::filesystem::path file;
    ~removed() {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
    }
  } held{copy};
  ixbrl_support map;
  map.set_silent(1);
  if (const int rc = map.map_ixbrl_data(copy.string().c_str(), MD_MAP_READ_ONLY); rc < 0) {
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
