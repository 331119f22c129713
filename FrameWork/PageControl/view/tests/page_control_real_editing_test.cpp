// Editing real documents on the page: typing, Enter, Backspace and Delete in
// paragraphs, list items and table cells of a Debian manual page and of the
// Clorox 10-K. Tidy finds the result no worse, the text outside the edits
// is untouched, and undoing every step gives back the original.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/PageControl/view/tests/typing_page_fixture.h"

namespace {

using namespace typing_page_testing;
namespace fs = std::filesystem;

constexpr uint32_t P = 0x10000055u, LI = 0x10000044u, TD = 0x1000006Fu;
constexpr int CARET_CENTRED = 2;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The warnings and errors tidy reports for a text, one a line.
int tidy_reports(const std::string& html, const fs::path& scratch) {
  { std::ofstream(scratch, std::ios::binary) << html; }
  const std::string command = "tidy -q -e '" + scratch.string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  int lines = 0;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) ++lines;
  pclose(pipe);
  return lines;
}

struct site {
  const char* kind;
  int x, y;
  int block_sx, block_sy, block_ex, block_ey;  // the source of the run's block
};

// A position of text() (lines joined by "\n") as a byte offset.
size_t offset_of(const std::vector<std::string>& lines, int x, int y) {
  size_t at = 0;
  for (int i = 0; i < y && i < static_cast<int>(lines.size()); ++i) at += lines[static_cast<size_t>(i)].size() + 1;
  return at + static_cast<size_t>(std::max(x, 0));
}

size_t common_prefix(const std::string& a, const std::string& b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

size_t common_suffix(const std::string& a, const std::string& b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[a.size() - 1 - n] == b[b.size() - 1 - n]) ++n;
  return n;
}

class RealEditing : public TypingPage {
 protected:
  // The first run, from line `from` on, of at least eight plain letters on
  // one line whose block (or an ancestor) is `element`.
  bool find_site(uint32_t element, bool ancestor, int from, site* out) {
    compose* object = view->compose_object;
    for (int32_t ox = 1; object != nullptr && ox <= object->object_count(); ++ox) {
      ro_box_s run{};
      run.size = RO_BOX_SIZE;
      if (object->get_object(ox, &run) < 0 || (run.type & RO_KIND_MASK) != RO_TEXT_RUN) continue;
      if (run.s_line != run.e_line || run.e_pos - run.s_pos < 8 || run.s_line < from) continue;
      if (run.flags & 0x1000) continue;
      const std::string l = line(run.s_line);
      bool plain = true;
      for (int i = run.s_pos; i < run.s_pos + 8 && i < static_cast<int>(l.size()); ++i)
        plain = plain && ((l[i] >= 'a' && l[i] <= 'z') || (l[i] >= 'A' && l[i] <= 'Z'));
      if (!plain) continue;
      bool match = false;
      box_state_s block{};
      block.size = BOX_STATE_SIZE;
      if (object->get_object(run.p_ox, &block) < 0) continue;
      for (int32_t at = run.p_ox, depth = 0; at >= 1 && depth < 64 && !match; ++depth) {
        box_state_s box{};
        box.size = BOX_STATE_SIZE;
        if (object->get_object(at, &box) < 0) break;
        match = box.element == element;
        if (!ancestor && box.element != 0x10008000u) break;
        at = box.p_ox;
      }
      if (!match) continue;
      out->x = run.s_pos + 4, out->y = run.s_line;
      out->block_sx = block.s_x, out->block_sy = block.s_y, out->block_ex = block.e_x, out->block_ey = block.e_y;
      return true;
    }
    return false;
  }
  void key(char c) { SendMessageA(window, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1); }
  void press_delete() { SendMessageA(window, WM_KEYDOWN, 46, 1); }
  // The script at one place: two letters, Enter, a letter, Backspace, Delete.
  void edit_at(const site& s) {
    SCOPED_TRACE(s.kind);
    view->status.caret_x = s.x, view->status.caret_y = s.y;
    ASSERT_GE(view->set_caret_position(s.x, s.y, CARET_CENTRED), 0);
    ASSERT_EQ(view->status.caret_y, s.y);
    ASSERT_EQ(view->status.caret_x, s.x);
    key('A'), key('b'), key('\r'), key('c'), key('\b');
    press_delete();
  }
  void edit_document(const fs::path& path, const std::vector<std::function<bool(site*)>>& finders) {
    if (!fs::exists(path)) GTEST_SKIP() << path << " is missing";
    if (std::system("command -v tidy >/dev/null 2>&1") != 0) GTEST_SKIP() << "tidy is not installed";
    open_document(read_file(path));
    const std::string original = text();
    std::vector<std::string> before;
    for (int y = 0; y < document.get_total_lines(); ++y) before.push_back(line(y));
    ASSERT_EQ(offset_of(before, 0, static_cast<int>(before.size())), original.size());
    std::vector<site> sites;
    for (const auto& find : finders) {
      site s{};
      ASSERT_TRUE(find(&s));
      for (const site& other : sites) ASSERT_FALSE(other.x == s.x && other.y == s.y) << s.kind << " is " << other.kind;
      sites.push_back(s);
    }
    // The last first, so that the places before it keep their positions.
    std::sort(sites.begin(), sites.end(),
              [](const site& a, const site& b) { return a.y > b.y || (a.y == b.y && a.x > b.x); });
    for (const site& s : sites) edit_at(s);
    // Outside the edited blocks nothing changed.
    const std::string edited = text();
    EXPECT_NE(edited, original);
    const site& top = sites.back();
    const site& bottom = sites.front();
    EXPECT_GE(common_prefix(original, edited), offset_of(before, top.block_sx, top.block_sy));
    EXPECT_GE(common_suffix(original, edited), original.size() - offset_of(before, bottom.block_ex, bottom.block_ey));
    // Tidy finds nothing new.
    const fs::path scratch = fs::path(::testing::TempDir()) / "pc_real_editing.htm";
    const int reports_before = tidy_reports(original, scratch);
    const int reports_after = tidy_reports(text(), scratch);
    fs::remove(scratch);
    EXPECT_LE(reports_after, reports_before);
    // Undoing every step gives back the original text.
    md_undo_entry_s selection{};
    for (int steps = 0; steps < 200 && document.undo(1, &selection) >= 0; ++steps) {
    }
    EXPECT_EQ(text(), original);
  }
};

TEST_F(RealEditing, AManualPagesParagraphsAndListItems) {
  int from = 0;
  edit_document(fs::path(CADREL_TEST_DATA) / "manuals" / "git-init.html",
                {[&](site* s) { s->kind = "paragraph"; return find_site(P, false, from, s); },
                 [&](site* s) { s->kind = "list item"; return find_site(LI, true, from, s); }});
}

TEST_F(RealEditing, The10KsParagraphsAndCells) {
  edit_document(fs::path(CADREL_TEST_DATA) / "ixbrl" / "clorox-2022-10-K" / "clx-20220630_d2.htm",
                {[&](site* s) { s->kind = "paragraph"; return find_site(0x10000023u, false, 0, s); },
                 [&](site* s) { s->kind = "cell"; return find_site(TD, true, 0, s); }});
}

}  // namespace
