// The HTML commands with the real editing tools over real documents (a
// Python manual page and an SEC exhibit): the document written back is as
// valid for tidy as before, and the only change is the one asked for.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/TextEdit/commands/html/tests/tv_html_test_support.h"

namespace {

namespace fs = std::filesystem;

// tidy's messages without their line and column, so that a message moved by
// the edit is not new.
std::set<std::string> tidy_messages(const fs::path& file) {
  const fs::path out = file.string() + ".tidy";
  const std::string command = "tidy -q -e '" + file.string() + "' > '" + out.string() + "' 2>&1";
  (void)std::system(command.c_str());
  std::set<std::string> messages;
  const std::string text = test_files::read_file(out);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    const size_t dash = line.find(" - ");
    if (line.rfind("line ", 0) == 0 && dash != std::string::npos) line = line.substr(dash + 3);
    if (!line.empty()) messages.insert(line);
  }
  return messages;
}

// The changed middle of two texts: what `before` had and `after` has there.
void changed_middle(std::string before, std::string after, std::string* removed, std::string* added) {
  // The save writes the document's own line ends.
  for (std::string* text : {&before, &after}) std::erase(*text, '\r');
  size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) head++;
  size_t tail = 0;
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    tail++;
  *removed = before.substr(head, before.size() - head - tail);
  *added = after.substr(head, after.size() - head - tail);
}

class real_documents : public html_command_jig {
 protected:
  void SetUp() override {
    if (std::system("command -v tidy > /dev/null 2>&1") != 0) GTEST_SKIP() << "tidy is not installed";
    html_command_jig::SetUp();
    if (HasFatalFailure()) return;
    tv_set_tool_stand_in(nullptr);
    folder = fs::temp_directory_path() / ("tv_html_documents_" + std::to_string(getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    if (window) html_command_jig::TearDown();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  // The document at `source` copied and opened in the view as HTML.
  void open_copy(const char* source) {
    win::SendMessageA(window, WM_SET_MAP_CLASS, 3, 0);
    document.close();
    original = folder / "original.htm";
    fs::copy_file(fs::path(CADREL_TEST_DATA) / source, original, fs::copy_options::overwrite_existing);
    ASSERT_EQ(0, document.map_file(original.string().c_str(), MD_MAP_SILENT));
    document.file_type = FILE_TYPE_HTML;
    ASSERT_EQ(win::SendMessageA(window, WM_SET_MAP_CLASS, 3, reinterpret_cast<LPARAM>(&document)), 0);
  }
  // Written back, checked with tidy against the original; the change.
  void written(std::string* removed, std::string* added) {
    const fs::path saved = folder / "saved.htm";
    ASSERT_GE(document.save(saved.string().c_str(), 0, nullptr), 0);
    const std::set<std::string> before = tidy_messages(original), after = tidy_messages(saved);
    for (const std::string& message : after) EXPECT_TRUE(before.count(message)) << "new from tidy: " << message;
    changed_middle(test_files::read_file(original), test_files::read_file(saved), removed, added);
  }
  // The first column of `text` on `line` of the open document.
  int column_of(int line, const char* text) {
    std::string read;
    view->read_realized(line, &read);
    const size_t at = read.find(text);
    return at == std::string::npos ? -1 : static_cast<int>(at);
  }
  fs::path folder, original;
};

TEST_F(real_documents, BoldOverASelection) {
  ASSERT_NO_FATAL_FAILURE(open_copy("fields/bisect.html"));
  const int line = 181;  // "<p>The following functions are provided:</p>"
  const int start = column_of(line, "functions");
  ASSERT_GT(start, 0);
  view->select_mode = EDO_LINEAR_SELECT;
  *view->areas() = edx_select_s{line, start, line, start + 9, 0};
  view->select_area_count = 1;
  view->caret_column = start + 9;
  view->caret_line = line;
  ASSERT_EQ(0, dispatch(11463));
  std::string removed, added;
  ASSERT_NO_FATAL_FAILURE(written(&removed, &added));
  EXPECT_EQ("functions", removed);
  EXPECT_EQ("<b>functions</b>", added);
}

TEST_F(real_documents, RowInserted) {
  ASSERT_NO_FATAL_FAILURE(open_copy("ixbrl/workiva-2023-8-K/exhibit31bbylawsofworkivai.htm"));
  const int line = 3;
  const int cell = column_of(line, ">Page</font>");
  ASSERT_GT(cell, 0);
  view->select_mode = EDO_NOT_SELECTED;
  view->caret_column = cell + 2;
  view->caret_line = line;
  // A row below the caret's.
  ASSERT_EQ(0, dispatch(14161));
  std::string removed, added;
  ASSERT_NO_FATAL_FAILURE(written(&removed, &added));
  EXPECT_EQ("", removed);
  EXPECT_NE(std::string::npos, added.find("<tr")) << added.substr(0, 200);
  EXPECT_NE(std::string::npos, added.find("</tr>")) << added.substr(0, 200);
}

TEST_F(real_documents, TableCentred) {
  ASSERT_NO_FATAL_FAILURE(open_copy("ixbrl/workiva-2023-8-K/exhibit31bbylawsofworkivai.htm"));
  const int line = 3;
  const int cell = column_of(line, ">Page</font>");
  ASSERT_GT(cell, 0);
  view->select_mode = EDO_NOT_SELECTED;
  view->caret_column = cell + 2;
  view->caret_line = line;
  ASSERT_EQ(0, dispatch(14011));
  std::string removed, added;
  ASSERT_NO_FATAL_FAILURE(written(&removed, &added));
  EXPECT_NE(std::string::npos, (removed + "|" + added).find("center")) << removed << " -> " << added;
  EXPECT_EQ(std::string::npos, added.find("<tr")) << "only the table's own tag changes";
}

}  // namespace
