// The code colourers against pygments (Debian's python3-pygments): the
// keyword, string, comment and preprocessor classes of every non-blank
// character of real sources (a libc6-dev header, the Sphinx script of the
// python3.11-doc pages, a PHP page of our own). The peer's classes were
// written by tools/colour_peer/pygments_classes.py; the runs where the two
// differ are kept in <source>.differences beside them, so that a change to
// a colourer shows as a changed list (CADREL_COLOUR_PEER_UPDATE=1 rewrites
// the lists after a change that is meant to show).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Tools/colour/bg_color_code.h"

namespace {

std::string read_peer_file(const std::string& name) {
  std::ifstream in(std::string(CADREL_TEST_DATA) + "/colour/peers/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

char letter_of(uint32_t word) {
  switch ((word >> 24) & 0xF) {
    case 0xB: return 'K';
    case 0xC: return 'S';
    case 0xE: return 'C';
    case 0xF: return 'P';
    default: return '.';
  }
}

TEST(BccPeer, CodeClassesAgreeWithPygmentsBarTheListedRuns) {
  struct row {
    const char* source;
    uint32_t file_type;
  };
  const row rows[] = {{"string.h", FT_C}, {"doctools.js", FT_JAVASCRIPT}, {"shop.php", FT_HTML}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.source);
    const std::string text = read_peer_file(r.source);
    const std::string peer = read_peer_file(std::string(r.source) + ".pygments");
    ASSERT_EQ(text.size(), peer.size());
    mapped_data document;
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(text.c_str(), &flags, nullptr), 0);
    document.file_type = r.file_type;
    bg_color_code colour(&document);
    ASSERT_EQ(colour.create_eda(), 0);
    ASSERT_EQ(colour.read_lines(0, document.get_total_lines() - 1), 0);
    // The segment holds the text with "\r" for each "\n" (and one more
    // line end for the empty line after the last).
    const size_t size = std::min(colour.segment_text.size(), text.size());
    ASSERT_GE(size + 1, text.size());
    std::ostringstream differences;
    int line = 1, column = 1;
    size_t agreed = 0, compared = 0;
    for (size_t i = 0; i < size; ++i, ++column) {
      if (text[i] == '\n') {
        ++line;
        column = 0;
        continue;
      }
      if (text[i] == ' ' || text[i] == '\t') continue;
      const char ours = letter_of(colour.segment_attributes[i]);
      ++compared;
      if (ours == peer[i]) {
        ++agreed;
        continue;
      }
      // One entry a run of characters that differ in the same way.
      size_t end = i + 1;
      while (end < size && text[end] != '\n' &&
             letter_of(colour.segment_attributes[end]) == ours && peer[end] == peer[i])
        ++end;
      differences << line << ":" << column << " ours " << ours << " pygments " << peer[i] << " \""
                  << text.substr(i, end - i) << "\"\n";
      column += static_cast<int>(end - i - 1);
      i = end - 1;
    }
    const std::string listed = std::string(r.source) + ".differences";
    if (std::getenv("CADREL_COLOUR_PEER_UPDATE") != nullptr) {
      std::ofstream(std::string(CADREL_TEST_DATA) + "/colour/peers/" + listed, std::ios::binary) << differences.str();
      continue;
    }
    EXPECT_EQ(differences.str(), read_peer_file(listed));
    std::printf("%s: %zu of %zu characters agree\n", r.source, agreed, compared);
  }
}

}  // namespace
