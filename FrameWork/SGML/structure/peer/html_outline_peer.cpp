// Peer-check driver of the outline and the link pass, one JSON object per
// line for tools/html_outline_peer_check.py:
//   outline FILE...  the headings (H1 to H6 items with their level and text)
//                    and the joined dates of each page;
//   toc FILE         the page after the link pass and the table of contents
//                    built from it (all levels);
//   index FILE       the titles of the page's index bookmarks in index order.
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/structure/html_linking.h"
#include "FrameWork/SGML/structure/html_outline.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/SGML/structure/peer/peer_output.h"
#include "Platform/user_interface.h"

namespace {

using peer::document_text;
using peer::json_string;
using peer::read_page;

int outline(const char* path) {
  html_outline map;
  if (map.set_string(read_page(path).c_str()) < 0) return 1;
  if (map.scan_section(HO_RECORD_MONTHS | HO_WORD_ARRAY | HO_KEEP_EMPTY) < 0) return 1;
  map.word_array_consolidate_dates();
  std::printf("{\"file\":");
  json_string(path);
  std::printf(",\"headings\":[");
  bool first = true;
  for (size_t i = 0; i < map.items.size(); ++i) {
    const uint32_t token = map.items[i].block_token;
    if (token < 0x10000030u || token > 0x10000035u) continue;
    std::printf("%s[%d,", first ? "" : ",", static_cast<int>(token - 0x10000030u + 1));
    json_string(map.get_outline_string(static_cast<int>(i)));
    std::fputc(']', stdout);
    first = false;
  }
  std::printf("],\"dates\":[");
  first = true;
  for (size_t i = 0; i < map.words.size(); ++i) {
    const ho_word_s& w = map.words[i];
    if ((w.class_word & 0x0F000000u) != HO_WORD_DATE || (w.class_word & HO_WORD_CONSUMED)) continue;
    const std::string text = map.get_word_string(static_cast<int>(i));
    if (text.find(' ') == std::string::npos) continue;  // a month name alone
    if (!first) std::fputc(',', stdout);
    json_string(text);
    first = false;
  }
  std::printf("]}\n");
  return 0;
}

int toc(const char* path) {
  sgml_access access;
  if (access.set_string(read_page(path).c_str()) < 0) return 1;
  html_linking linking;
  linking.set_sgml_access(&access);
  xStringPool bookmarks;
  html_rel_ctrl_s request;
  request.file = path;
  request.bookmarks = &bookmarks;
  if (linking.update_relative_links(&request) < 0) return 1;
  html_linking::normalize_bookmark_array(&bookmarks);
  xStringPool out;
  html_toc_build_s build;
  build.bookmarks = &bookmarks;
  build.out = &out;
  const int rc = linking.build_toc(&build);
  std::printf("{\"result\":%d,\"page\":", rc);
  json_string(document_text(access.own_document));
  std::printf(",\"toc\":");
  json_string(out.get_pool_size() ? out.get_string_pointer(0) : "");
  std::printf("}\n");
  return 0;
}

int index(const char* path) {
  sgml_access access;
  if (access.set_string(read_page(path).c_str()) < 0) return 1;
  html_linking linking;
  linking.set_sgml_access(&access);
  xStringPool bookmarks;
  html_rel_ctrl_s request;
  request.bookmarks = &bookmarks;
  if (linking.update_relative_links(&request) < 0) return 1;
  const int rc = linking.create_index_index(&bookmarks);
  std::printf("{\"result\":%d,\"titles\":[", rc);
  bool first = true;
  html_bookmark_s* records = html_linking::records(&bookmarks, nullptr);
  for (int i : linking.get_index_index()) {
    if (!first) std::fputc(',', stdout);
    json_string(html_linking::record_text(&bookmarks, records[i].title));
    first = false;
  }
  std::printf("]}\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::ui_set_quiet(true);
  if (argc < 3) {
    std::fprintf(stderr, "usage: html_outline_peer outline FILE... | toc FILE | index FILE\n");
    return 2;
  }
  const std::string mode = argv[1];
  if (mode == "toc") return toc(argv[2]);
  if (mode == "index") return index(argv[2]);
  int failures = 0;
  for (int i = 2; i < argc; ++i) failures += outline(argv[i]);
  return failures ? 1 : 0;
}
