// Peer-check driver of the head map: maps each HTML file named on the
// command line and prints, one JSON object per line, what the map read
// (title, base, META and LINK attributes, STYLE contents), for
// tools/html_header_peer_check.py to compare with lxml.
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/SGML/html/html_header.h"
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

}  // namespace

int main(int argc, char** argv) {
  platform::ui_set_quiet(true);
  int failures = 0;
  for (int i = 1; i < argc; ++i) failures += map_one(argv[i]);
  return failures ? 1 : 0;
}
