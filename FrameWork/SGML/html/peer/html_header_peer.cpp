// Peer-check driver of the head map: maps each HTML file named on the
// command line and prints, one JSON object per line, what the map read
// (title, base, META and LINK attributes, STYLE contents), for
// tools/html_header_peer_check.py to compare with lxml; with --rewrite and
// pairs of input and output files, rewrites each head and end into the
// output for tools/html_header_rewrite_check.py.
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

void json_string(const char* text) {
  if (!text) {
    std::fputs("null", stdout);
    return;
  }
  std::fputc('"', stdout);
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p == '"' || *p == '\\') {
      std::fputc('\\', stdout);
      std::fputc(*p, stdout);
    } else if (*p < 0x20) {
      std::printf("\\u%04x", *p);
    } else {
      std::fputc(*p, stdout);  // UTF-8 bytes pass as they are
    }
  }
  std::fputc('"', stdout);
}

void json_list(const std::vector<const char*>& texts) {
  std::fputc('[', stdout);
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i) std::fputc(',', stdout);
    json_string(texts[i]);
  }
  std::fputc(']', stdout);
}

int map_one(const char* path) {
  html_header map;
  std::vector<char> title(4096);
  map.title_buffer = title.data();
  map.title_buffer_size = static_cast<int>(title.size());
  const int rc = map.map_header(path);
  std::printf("{\"file\":");
  json_string(path);
  std::printf(",\"result\":%d", rc);
  if (rc >= 0) {
    std::vector<char> raw(1 << 16);
    const int title_rc = map.load_title(raw.data(), static_cast<int>(raw.size()));
    std::printf(",\"title\":");
    json_string(title_rc == 0 ? raw.data() : nullptr);
    std::printf(",\"title_buffer\":");
    json_string(map.has_title() ? title.data() : nullptr);
    std::printf(",\"base\":");
    json_string(map.base_href.empty() ? nullptr : map.base_href.c_str());
    map.load_meta_table();
    map.load_link_table();
    std::printf(",\"meta\":[");
    for (size_t i = 0; i < map.meta_table.size(); ++i) {
      const hh_meta_entry_s& m = map.meta_table[i];
      if (i) std::fputc(',', stdout);
      json_list({m.http_equiv, m.name, m.property, m.content, m.scheme});
    }
    std::printf("],\"link\":[");
    for (size_t i = 0; i < map.link_table.size(); ++i) {
      const hh_link_entry_s& l = map.link_table[i];
      if (i) std::fputc(',', stdout);
      json_list({l.charset, l.href, l.hreflang, l.type, l.rel, l.rev, l.media, l.target, l.title});
    }
    std::printf("],\"style\":[");
    for (size_t i = 0; i < map.style_table.size(); ++i) {
      if (i) std::fputc(',', stdout);
      json_string(map.style_table[i].content);
    }
    std::printf("],\"flags\":%u,\"conditions\":%d", map.flags, map.conditions);
  }
  std::printf("}\n");
  return rc < 0 ? 1 : 0;
}

// Rewrites one file as the property pages do (clean head, clean footer, then
// the stray head tags between the two) and writes the result to `out`.
int rewrite_one(const char* path, const char* out_path) {
  html_header map;
  int rc = map.map_header(path);
  int head_x = 0, head_y = 0, foot_x = 0, foot_y = 0, footer = 0, removed = 0;
  if (rc >= 0) rc = map.write_clean_header(&head_x, &head_y, 0);
  if (rc >= 0) rc = footer = map.write_clean_footer(&foot_x, &foot_y);
  if (rc >= 0) rc = removed = map.write_clean_header_tags(head_x, head_y, foot_x, foot_y);
  std::printf("{\"file\":");
  json_string(path);
  std::printf(",\"out\":");
  json_string(out_path);
  std::printf(",\"result\":%d,\"footer\":%d,\"removed\":%d}\n", rc < 0 ? rc : 0, footer, removed);
  if (rc < 0) return 1;
  std::FILE* file = std::fopen(out_path, "wb");
  if (!file) return 1;
  std::vector<char> line(MD_MAX_LINE_LENGTH + 16);
  const int lines = map.document->get_total_lines();
  for (int y = 0; y < lines; ++y) {
    int length = 0;
    if (map.document->read_line(y, line.data(), &length) < 0) length = 0;
    std::fwrite(line.data(), 1, static_cast<size_t>(length), file);
    std::fputc('\n', file);
  }
  return std::fclose(file) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  platform::ui_set_quiet(true);
  int failures = 0;
  if (argc > 1 && std::string(argv[1]) == "--rewrite") {
    for (int i = 2; i + 1 < argc; i += 2) failures += rewrite_one(argv[i], argv[i + 1]);
    return failures ? 1 : 0;
  }
  for (int i = 1; i < argc; ++i) failures += map_one(argv[i]);
  return failures ? 1 : 0;
}
