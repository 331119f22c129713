// Debian's HTML manuals (python3.11-doc, git-doc) through the validator, page
// by page: no fault, every run answers 0, and the document is unchanged.
// Skipped where the packages are not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/tests/hv_test_jig.h"

namespace {

class HvPages : public hv_test_jig {};

// Gathers the .html files below both roots. A root that does not exist is passed over, and the
// error_code overloads keep file system errors from throwing; an error while walking ends that
// root with the pages found so far.
std::vector<std::string> hv_pages_list() {
  std::vector<std::string> pages;
  for (const char* root : {"/usr/share/doc/python3.11/html", "/usr/share/doc/git/html"}) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) continue;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file() && it->path().extension() == ".html") pages.push_back(it->path().string());
  }
  // Directory order is unspecified; sorting makes the runs repeatable.
  std::sort(pages.begin(), pages.end());
  return pages;
}

TEST_F(HvPages, ManualPagesValidate) {
  const auto pages = hv_pages_list();
  if (pages.empty()) GTEST_SKIP() << "python3.11-doc and git-doc are not installed";
  const auto start = std::chrono::steady_clock::now();
  size_t bytes = 0;
  for (const std::string& page : pages) {
    std::ifstream in(page, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    bytes += text.str().size();
    mapped_data document;
    // Passed by address, so it is set afresh for each page.
    uint64_t flags = MD_MAP_KEEP_TABS;
    // A page that cannot be mapped ends the test, since the checks below need the document; those
    // checks let the remaining pages run on.
    ASSERT_GE(document.map_string(text.str().c_str(), &flags, nullptr), 0) << page;
    const int lines = document.line_count;
    // A new log per page, so the message count below belongs to this page alone.
    info_view_log target;
    EXPECT_EQ(html_tools::html_validator(1, &document, &target, nullptr, 0), 0) << page;
    EXPECT_EQ(document.line_count, lines) << page;
    EXPECT_GE(target.get_message_count(), 2) << page;
  }
  // The time is printed for information and has no limit to meet.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu pages, %zu bytes, %.2f s\n", pages.size(), bytes, seconds);
}

}  // namespace
