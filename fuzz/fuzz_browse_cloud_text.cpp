// Typed texts of the cloud browser's OK press: patterns with and without a
// folder, quoted texts, environment variables, drives, UNC texts, URIs,
// ".." and names, with a URI location or a local one. The reading never
// fails, keeps its texts within a path buffer, and sorts by shape alone: a
// pattern splits into its folder and pattern, a drive is two characters, a
// text from the root is one only a URI location can have.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Dialog/controls/browse_cloud.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool uri_location = (data[0] & 1) != 0, csv = (data[0] & 2) != 0;
  std::string typed(reinterpret_cast<const char*>(data + 1), size - 1);
  typed = typed.c_str();
  const vfc_text_s read = vfc_browse_page::classify_text(typed.c_str(), uri_location, csv);
  require(read.text.size() < static_cast<size_t>(vfc_browse_page::PATH_SIZE));
  require((read.kind == vfc_text_kind::empty) == read.text.empty());
  switch (read.kind) {
    case vfc_text_kind::wildcard:
      require(read.text.find_first_of("*?") != std::string::npos);
      require(read.folder + read.pattern == read.text);
      require(read.pattern.find_first_of("/\\") == std::string::npos);
      break;
    case vfc_text_kind::drive:
      require(read.text.size() == 2 && read.text[0] >= 'A' && read.text[0] <= 'Z' && read.text[1] == ':');
      break;
    case vfc_text_kind::up: require(read.text == ".."); break;
    case vfc_text_kind::rooted:
      require(uri_location && (read.text[0] == '/' || read.text[0] == '\\'));
      break;
    case vfc_text_kind::qualified:
      require(!(uri_location && read.text[0] == '/'));
      break;
    case vfc_text_kind::name:
      require(read.text[0] != '/' && read.text[0] != '\\');
      break;
    case vfc_text_kind::empty: break;
  }
  if (read.kind != vfc_text_kind::wildcard) require(read.folder.empty() && read.pattern.empty());
  return 0;
}
