// The layout beside weasyprint: small documents of blocks, margins,
// percentages, auto-centred boxes, tables and lines broken at a fixed width
// are laid out here and compared with weasyprint's boxes as
// tools/page_layout_peer/record_weasyprint_boxes.py recorded them
// (tests/data/page_layout/weasyprint_boxes.txt): each element box's border
// x, y and width within one pixel, and the words of each line. Where the
// two layouts differ by design, the difference is listed with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/line_records.h"
#include "FrameWork/PageControl/layout/tests/document_compose.h"

namespace {

constexpr int32_t PEER_PIXEL = 15;

// One element box as a layout placed it, with the words of its lines.
struct peer_box {
  std::string element;
  int32_t x = 0, y = 0, width = 0;
  std::vector<std::string> lines;
};

struct peer_fixture {
  std::string name, html;
  std::vector<peer_box> boxes;
};

std::vector<peer_fixture> read_weasyprint_boxes() {
  std::vector<peer_fixture> fixtures;
  std::ifstream in(std::string(CADREL_TEST_DATA) + "/page_layout/weasyprint_boxes.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("fixture ", 0) == 0) {
      fixtures.push_back({line.substr(8), {}, {}});
    } else if (fixtures.empty() || line.empty() || line[0] == '#') {
      continue;
    } else if (line.rfind("html ", 0) == 0) {
      fixtures.back().html = line.substr(5);
    } else if (line.rfind("box ", 0) == 0) {
      std::istringstream fields(line.substr(4));
      peer_box box;
      fields >> box.element >> box.x >> box.y >> box.width;
      fixtures.back().boxes.push_back(box);
    } else if (line.rfind("line ", 0) == 0 && !fixtures.back().boxes.empty()) {
      fixtures.back().boxes.back().lines.push_back(line.substr(5));
    }
  }
  return fixtures;
}

// A difference of the two layouts that is theirs by design: in this
// fixture, these fields (of "x y width lines") of the n-th box of this
// element are not compared.
struct known_difference {
  const char* fixture;
  const char* element;
  int nth;
  const char* fields;
  const char* reason;
};

constexpr const char* PEER_MARGINS_STAY_INSIDE =
    "a child's top margin stays inside a parent without border or padding: the child's border y is "
    "its parent's content y plus its margin, where CSS collapses the margin through the parent";
constexpr const char* PEER_AUTO_TABLE =
    "a table without WIDTH is as wide as the available width, its columns stretched by their widest "
    "lines, where CSS's automatic table layout shrinks it to its content";
constexpr const char* PEER_CELL_SPACING =
    "CELLSPACING stands only around the columns (the first column starts at the table's x plus the "
    "spacing, each next one where the last ends) and is added outside the WIDTH request, where CSS "
    "puts it between the cells as well and inside the width";

const known_difference known_differences[] = {
    {"margins_borders_padding", "DIV", 0, "y", PEER_MARGINS_STAY_INSIDE},
    {"auto_table", "TABLE", 0, "width", PEER_AUTO_TABLE},
    {"auto_table", "TR", 0, "width", PEER_AUTO_TABLE},
    {"auto_table", "TD", 0, "width", PEER_AUTO_TABLE},
    {"auto_table", "TD", 1, "x width", PEER_AUTO_TABLE},
    {"spaced_table", "TABLE", 0, "width", PEER_CELL_SPACING},
    {"spaced_table", "TR", 0, "width", PEER_CELL_SPACING},
    {"spaced_table", "TD", 1, "x width", PEER_CELL_SPACING},
};

// The entry that lists this field, or nullptr.
const known_difference* known_entry(const std::string& fixture, const std::string& element, int nth,
                                    const std::string& field) {
  for (const known_difference& known : known_differences) {
    if (fixture != known.fixture || element != known.element || nth != known.nth) continue;
    std::istringstream fields(known.fields);
    std::string name;
    while (fields >> name)
      if (name == field) return &known;
  }
  return nullptr;
}

class WeasyprintPeer : public compose_test::DocumentCompose {
 protected:
  // The name of a box's element among those the peer records, or "".
  std::string recorded_name(uint32_t element) {
    for (const char* name : {"DIV", "P", "TABLE", "TR", "TD", "TH"})
      if (element == code(name)) return name;
    return {};
  }
  std::string source(const ro_box_s& run) {
    if (run.s_line < 0 || run.s_line != run.e_line) return {};
    int size = 0, attribute_count = 0;
    if (document.get_native_data_size(run.s_line, &size, &attribute_count) < 0) return {};
    std::vector<char> text(static_cast<size_t>(size) + 16);
    if (document.read_line(run.s_line, text.data(), &size) < 0) return {};
    const int from = std::clamp(run.s_pos, 0, size), to = std::clamp(run.e_pos, from, size);
    return std::string(text.data() + from, static_cast<size_t>(to - from));
  }
  // The words of each line of a box, from the text runs chained on it.
  std::vector<std::string> lines_of(const box_state_s& box) {
    std::map<int32_t, std::string> by_y;
    int runs = 0;
    for (int32_t ox = box.r_ox; ox >= 1 && runs < 10000; ++runs) {
      ro_box_s run{};
      run.size = RO_BOX_SIZE;
      if (object->get_object(ox, &run) < 0) break;
      ox = run.n_ox;
      if ((run.type & RO_KIND_MASK) != RO_TEXT_RUN) continue;
      std::string& line = by_y[run.a_y];
      line += source(run);
      if (run.flags & RUN_SPACE_AFTER) line += ' ';
    }
    std::vector<std::string> out;
    for (auto& entry : by_y) {
      std::istringstream words(entry.second);
      std::string word, joined;
      while (words >> word) joined += (joined.empty() ? "" : " ") + word;
      if (!joined.empty()) out.push_back(joined);
    }
    return out;
  }
  // The composed element boxes of the kinds the peer records, in the
  // order of the object thread (the order the elements open).
  std::vector<peer_box> composed_boxes() {
    std::vector<peer_box> out;
    for (const box_state_s& box : thread()) {
      const std::string name = recorded_name(box.element);
      if (!name.empty()) out.push_back({name, box.border.x, box.border.y, box.border.width, lines_of(box)});
    }
    return out;
  }
};

TEST_F(WeasyprintPeer, BoxesAndLinesAgreeWithWeasyprint) {
  const std::vector<peer_fixture> fixtures = read_weasyprint_boxes();
  ASSERT_FALSE(fixtures.empty()) << "tests/data/page_layout/weasyprint_boxes.txt";
  for (const peer_fixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    ASSERT_EQ(compose_document(fixture.html), 0);
    EXPECT_EQ(check_thread(), 0) << ::testing::PrintToString(check_report);
    const std::vector<peer_box> ours = composed_boxes();
    ASSERT_EQ(ours.size(), fixture.boxes.size());
    std::map<std::string, int> seen;
    for (size_t i = 0; i < ours.size(); ++i) {
      const peer_box& peer = fixture.boxes[i];
      const peer_box& box = ours[i];
      const int nth = seen[peer.element]++;
      SCOPED_TRACE(peer.element + " " + std::to_string(nth));
      ASSERT_EQ(box.element, peer.element);
      struct {
        const char* field;
        int32_t ours, theirs;
      } fields[] = {{"x", box.x, peer.x}, {"y", box.y, peer.y}, {"width", box.width, peer.width}};
      for (const auto& f : fields) {
        const bool agrees = std::abs(f.ours - f.theirs) <= PEER_PIXEL;
        if (const known_difference* known = known_entry(fixture.name, peer.element, nth, f.field)) {
          // A listed difference that has gone is taken off the list.
          EXPECT_FALSE(agrees) << f.field << " agrees now (" << f.ours << "): " << known->reason;
          continue;
        }
        EXPECT_TRUE(agrees) << f.field << ": ours " << f.ours << ", weasyprint " << f.theirs;
      }
      if (const known_difference* known = known_entry(fixture.name, peer.element, nth, "lines")) {
        EXPECT_NE(box.lines, peer.lines) << "the lines agree now: " << known->reason;
      } else {
        EXPECT_EQ(box.lines, peer.lines);
      }
    }
  }
}

}  // namespace
