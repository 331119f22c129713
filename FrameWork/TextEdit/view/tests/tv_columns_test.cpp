// Realized columns of the view against coreutils' expand: every line of
// Debian's git-doc text files and a tab-heavy text of our own, at several
// tab widths, with the native <-> realized conversion going both ways.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
namespace fs = std::filesystem;

namespace {

// Checks how tab-keeping documents turn native columns into realized ones, with the expand program
// as an outside reference. compare() loads a file's raw lines into a document, hands it to the
// fixture's view by message and sets the text read back against expand's output; then it takes the
// characters through both position conversions. The window outlives the documents, which are local
// to compare(), so a document has to be taken off the view before it is closed. The tests are
// skipped when expand cannot be run.
std::vector<std::string> read_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // A last line without a newline still counts, and a final newline adds no empty line: "a\n\nb"
    // and "a\n\nb\n" both give "a", "" and "b".
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What `expand -t tab` makes of the file (bytes, C locale).
bool expanded_by_coreutils(const fs::path& path, int tab, std::string* out) {
  // The C locale makes expand count bytes, as the native positions in compare() do; the quotes
  // keep a path with blanks in one piece.
  const std::string command = "LC_ALL=C expand -t " + std::to_string(tab) + " '" + path.string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out->append(buffer, n);
  // The shell's exit status is nonzero when expand is missing or cannot read the file, so SetUp
  // can use this call as its probe. Output is appended, so callers pass an empty string.
  return pclose(pipe) == 0;
}

class TextViewColumns : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    make_text_view(600, 300, &window, &view);
    if (HasFatalFailure()) return;
    std::string probe;
    if (!expanded_by_coreutils(fs::path(CADREL_TEST_DATA) / "textview" / "tabs.txt", 8, &probe))
      GTEST_SKIP() << "coreutils' expand is not installed";
  }
  void TearDown() override {
    if (window != nullptr && IsWindow(window)) {
      SendMessageA(window, WM_SET_MAP_CLASS, 3, 0);
      DestroyWindow(window);
    }
    platform::ui_set_quiet(false);
  }
  // Compares every line of the file at the tab width; the number of lines
  // that differ, with the first few reported.
  void compare(const fs::path& path, int tab) {
    std::string expected_text;
    ASSERT_TRUE(expanded_by_coreutils(path, tab, &expected_text)) << path;
    const std::vector<std::string> native = read_lines(file_text(path));
    const std::vector<std::string> expected = read_lines(expected_text);
    // Both lists are indexed by the same line number below, so unequal counts must stop here.
    ASSERT_EQ(native.size(), expected.size()) << path;
    mapped_data document;
    ASSERT_GE(document.map_new(MD_MAP_KEEP_TABS, 0, 0), 0);
    for (size_t i = 0; i < native.size(); ++i)
      ASSERT_GE(document.insert_line(static_cast<int>(i), native[i].c_str()), 0);
    ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 3, reinterpret_cast<LPARAM>(&document)), 0);
    document.tab_size = static_cast<uint32_t>(tab);
    ASSERT_TRUE(document.is_tabbed());
    int reported = 0;
    for (size_t i = 0; i < native.size() && reported < 5; ++i) {
      const int line = static_cast<int>(i);
      std::string realized;
      ASSERT_GE(view->read_realized(line, &realized), 0);
      std::string shown = realized;
      // The cells a tab covers may hold a tab or character 8 in the realized text, where expand
      // writes blanks.
      for (char& c : shown)
        if (c == '\t' || c == 8) c = ' ';
      if (shown != expected[i]) {
        ADD_FAILURE() << path.filename() << " -t " << tab << " line " << line + 1 << ": \"" << shown << "\" vs \""
                      << expected[i] << "\"";
        ++reported;
        continue;
      }
      int length = -1;
      document.get_realized_data_size(line, &length);
      EXPECT_EQ(length, static_cast<int>(realized.size())) << path.filename() << " line " << line + 1;
      // Every native character lands where expand put it and comes back.
      int column = 0;
      for (size_t p = 0; p < native[i].size(); ++p) {
        int realized_column = -1, back = -1;
        ASSERT_GE(document.native_to_realized_position(line, static_cast<int>(p), &realized_column), 0);
        if (realized_column != column) {
          ADD_FAILURE() << path.filename() << " line " << line + 1 << " native " << p << ": " << realized_column
                        << " vs " << column;
          ++reported;
          // The later characters of the line would be off as well, so one report is enough.
          break;
        }
        ASSERT_GE(document.realized_to_native_position(line, realized_column, &back), 0);
        EXPECT_EQ(back, static_cast<int>(p)) << path.filename() << " line " << line + 1;
        column = native[i][p] == '\t' ? (column / tab + 1) * tab : column + 1;
      }
    }
    SendMessageA(window, WM_SET_MAP_CLASS, 3, 0);
    document.close();
  }
  HWND window = nullptr;
  text_view* view = nullptr;
};

TEST_F(TextViewColumns, ATabHeavyTextAtSeveralWidths) {
  // At width 1 a tab takes one cell like any other character; width 3 covers stops that are not
  // powers of two.
  for (int tab : {8, 4, 3, 1, 32}) compare(fs::path(CADREL_TEST_DATA) / "textview" / "tabs.txt", tab);
}

TEST_F(TextViewColumns, EveryLineOfGitDocsTextFiles) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(CADREL_TEST_DATA) / "textview" / "git-doc")) {
    if (entry.path().extension() != ".txt") continue;
    compare(entry.path(), 8);
    ++files;
  }
  // Without this count, a folder with no text files would pass with nothing compared.
  EXPECT_GT(files, 200);
}

}  // namespace
