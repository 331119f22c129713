// The namespace editor's root tag over random declarations and old tags:
// the first byte chooses how many declarations repeat (up to hundreds), the
// rest is "prefix URL" lines, a blank line, then the old tag. Whatever the
// input, the rebuilt tag is one "<html ...>" tag or the builder's error,
// and, when the texts are plain names, reading its declarations back gives
// the list in its order, however many there are.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/namespace/doc_namespace.h"
#include "FrameWork/SGML/core/dtd.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

bool plain(const char* text) {
  if (!*text) return false;
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c <= ' ' || c == '"' || c == '\'' || c == '>' || c == '<' || c == '=' || c == '/' || c >= 0x7F) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int repeats = 1 + data[0] % 200;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t blank = text.find("\n\n");
  const std::string list = text.substr(0, blank);
  const std::string old_tag = blank == std::string::npos ? "<html>" : text.substr(blank + 2);
  std::vector<nsd_entry_s> declarations;
  size_t at = 0;
  while (at < list.size()) {
    size_t end = list.find('\n', at);
    if (end == std::string::npos) end = list.size();
    const std::string line = list.substr(at, end - at);
    at = end + 1;
    const size_t space = line.find(' ');
    nsd_entry_s entry{};
    std::snprintf(entry.prefix, sizeof entry.prefix, "%s", line.substr(0, space).c_str());
    std::snprintf(entry.uri, sizeof entry.uri, "%s", space == std::string::npos ? "" : line.c_str() + space + 1);
    declarations.push_back(entry);
  }
  std::vector<nsd_entry_s> many;
  for (int r = 0; r < repeats; ++r) many.insert(many.end(), declarations.begin(), declarations.end());
  std::string tag;
  const int result = format::rebuild_root_tag(many, old_tag.c_str(), &tag);
  if (result < 0) return 0;
  require(tag.compare(0, 5, "<html") == 0 && tag.back() == '>');
  require(tag.size() < 0xFFFFF);
  // The builder stops at the first declaration without a URL.
  size_t used = 0;
  while (used < many.size() && many[used].uri[0]) ++used;
  bool all_plain = true;
  for (size_t i = 0; i < used; ++i)
    all_plain = all_plain && plain(many[i].uri) && (many[i].prefix[0] == 0 || plain(many[i].prefix));
  if (!all_plain || old_tag.find_first_of("\"'") != std::string::npos) return 0;
  std::vector<nsd_entry_s> read;
  if (format::root_declarations(tag.c_str(), &read) < 0) return 0;
  // The old tag's own declarations are not kept; read back are the list's.
  require(read.size() == used);
  for (size_t i = 0; i < used; ++i) {
    require(std::strcmp(read[i].uri, many[i].uri) == 0);
    const bool default_namespace = many[i].prefix[0] == 0 || many[i].prefix[0] == '(';
    require(default_namespace ? std::strcmp(read[i].prefix, "(default)") == 0
                              : std::strcmp(read[i].prefix, many[i].prefix) == 0);
  }
  return 0;
}
