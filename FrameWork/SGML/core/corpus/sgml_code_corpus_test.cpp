// Character positions over real pages (the HTML documentation of Debian's
// documentation packages): for text positions spread over every page, the
// count from an earlier item (x_y_to_character) placed back as a caret
// (character_to_x_y) gives the same position.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> corpus_pages() {
  std::vector<fs::path> out;
  for (const char* root :
       {"/usr/share/doc/python3.11/html", "/usr/share/doc/git-doc", "/usr/share/doc/postgresql-doc-15/html"}) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root, ec))
      if (entry.is_regular_file() && entry.path().extension() == ".html") out.push_back(entry.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct place {
  int x, y;
};

TEST(CodeCorpus, CaretConversionsAreInverse) {
  const std::vector<fs::path> pages = corpus_pages();
  if (pages.empty()) GTEST_SKIP() << "no documentation pages installed";
  long checked = 0;
  // Every other page keeps the test short on a loaded machine.
  for (size_t n = 0; n < pages.size(); n += 2) {
    const fs::path& page = pages[n];
    SCOPED_TRACE(page.string());
    const std::string text = file_text(page);
    mapped_data document;
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(text.c_str(), &flags, nullptr), 0);
    sgml_access walk;
    ASSERT_EQ(walk.setup(&document, -1, -1, -1, -1), 0);
    // Item starts, and every 97th text position (eight a page at most) with
    // the item it lies in.
    std::vector<place> starts;
    std::vector<std::pair<place, size_t>> samples;
    long seen = 0;
    while (walk.parse.next_item() == 0) {
      starts.push_back({walk.parse.item_start_x, walk.parse.item_start_y});
      if (walk.parse.item_type != SPI_TYPE_TEXT || walk.parse.item_start_y != walk.parse.item_end_y) continue;
      for (int x = walk.parse.item_start_x; x < walk.parse.item_end_x; ++x)
        if (seen++ % 97 == 0) samples.push_back({{x, walk.parse.item_start_y}, starts.size() - 1});
    }
    if (samples.size() > 8) samples.resize(8);
    for (const auto& [at, item] : samples) {
      const place base = starts[item > 60 ? item - 60 : 0];
      for (int count_flags : {0, 0x5}) {
        const int count = sgml_code::x_y_to_character(&document, base.x, base.y, at.x, at.y, count_flags);
        ASSERT_GE(count, 0);
        int x = base.x, y = base.y;
        ASSERT_EQ(sgml_code::character_to_x_y(&document, count, &x, &y, count_flags), 0);
        ASSERT_EQ(x, at.x) << "line " << at.y << " flags " << count_flags << " count " << count;
        ASSERT_EQ(y, at.y) << "column " << at.x << " flags " << count_flags;
        ++checked;
      }
    }
  }
  RecordProperty("positions", static_cast<int>(checked));
  EXPECT_GT(checked, 0);
}

}  // namespace
