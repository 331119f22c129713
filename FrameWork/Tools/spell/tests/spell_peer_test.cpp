// The walker's raw words of a python3.11-doc page, as text and as HTML,
// against a peer that implements the same rules in Python
// (tools/spell_peer/spell_words.py, its output beside the pages): the words
// that only one side finds are the known differences listed beside them
// (rewritten with CADREL_SPELL_PEER_UPDATE=1).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/spell/spell_check.h"

namespace {

// Each page is split into lines, loaded into a document and walked with get_next_word, giving one
// record per word: line, colon, column, tab, word. The peer's file holds records of the same form,
// so both sides are compared as counted sets of lines, not in walk order. What is left over on
// either side is written with an "ours" or "peer" prefix and must equal the page's ".differences"
// file.
std::string peer_path(const std::string& name) { return std::string(CADREL_TEST_DATA) + "/spell/peers/" + name; }

std::string read_peer_file(const std::string& name) {
  std::ifstream in(peer_path(name), std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Bytes outside 0x21 to 0x7E become escapes, so 0xE9 is written as \xE9. A tab or line feed inside
// a word therefore cannot split its record.
std::string shown(const std::string& word) {
  std::string out;
  // The unsigned type matters: as a signed char, 0xE9 would be negative and would not print as two
  // hex digits.
  for (unsigned char c : word) {
    if (c > 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

// Each line of a word list counted.
std::map<std::string, int> counted(const std::string& list) {
  // The map is sorted, so the differences come out in the same order on each run and can be
  // compared as text.
  std::map<std::string, int> lines;
  std::istringstream in(list);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) ++lines[line];
  return lines;
}

TEST(spell_peer, RawWordsAgreeWithThePeerBarTheListedDifferences) {
  struct row_s {
    const char* source;
    bool html;
  } rows[] = {{"introduction.rst.txt", false}, {"introduction.html", true}, {"string.rst.txt", false}, {"string.html", true}};
  for (const row_s& r : rows) {
    SCOPED_TRACE(r.source);
    const std::string text = read_peer_file(r.source);
    mapped_data document;
    ASSERT_EQ(document.map_new(MD_MAP_SILENT, 0, 0), 0);
    if (r.html) document.file_type = 0x00001901u;
    int number = 0;
    // A line feed at the very end of the text adds no empty last line, because start then equals
    // the size and the loop stops.
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      ASSERT_GE(document.insert_line(number++, line.c_str()), 0);
      start = end + 1;
    }
    spell_check walk;
    // After the loop number is the count of lines, so the last line of the run is one less.
    ASSERT_EQ(walk.reset(&document, 0, number - 1), 0);
    std::ostringstream ours;
    while (walk.get_next_word() == 0)
      ours << walk.range.start_line << ":" << walk.range.start_column << "\t" << shown(walk.word) << "\n";
    const std::map<std::string, int> mine = counted(ours.str());
    const std::map<std::string, int> peer = counted(read_peer_file(std::string(r.source) + ".peer"));
    std::ostringstream differences;
    int agreed = 0, total = 0;
    for (const auto& [line, count] : mine) {
      auto found = peer.find(line);
      // Repeats match one for one: with 3 of ours and 2 of the peer's, 2 agree and one "ours" line
      // is written.
      const int both = found != peer.end() ? std::min(count, found->second) : 0;
      agreed += both;
      for (int i = both; i < count; ++i) differences << "ours\t" << line << "\n";
    }
    for (const auto& [line, count] : peer) {
      total += count;
      auto found = mine.find(line);
      const int both = found != mine.end() ? std::min(count, found->second) : 0;
      for (int i = both; i < count; ++i) differences << "peer\t" << line << "\n";
    }
    const std::string listed = std::string(r.source) + ".differences";
    // In update mode the list is rewritten and the comparison skipped, so the page cannot fail on
    // its differences.
    if (std::getenv("CADREL_SPELL_PEER_UPDATE") != nullptr) {
      std::ofstream(peer_path(listed), std::ios::binary) << differences.str();
      continue;
    }
    EXPECT_EQ(differences.str(), read_peer_file(listed));
    std::printf("%s: %d of the peer's %d words agree\n", r.source, agreed, total);
  }
}

}  // namespace
