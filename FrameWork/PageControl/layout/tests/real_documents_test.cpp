// Whole real documents composed: the Clorox 10-K in Inline XBRL (its
// tables and page breaks) and pages of the Python, PostgreSQL and Git
// manuals as Debian installs them (skipped when they are not installed).
// Each composes with a consistent object thread and every text byte of its
// body in exactly one run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/tests/section_fixture.h"

namespace {

namespace fs = std::filesystem;
using compose_test::SectionFixture;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class RealDocuments : public SectionFixture {
 protected:
  // Composes a file as the page view would, 600 pixels wide.
  void compose_file(const fs::path& path) {
    const std::string text = read_file(path);
    ASSERT_FALSE(text.empty()) << path;
    ASSERT_EQ(open(text), 0) << path;
    object->compose_width = 9000;
    ASSERT_EQ(object->setup_document(nullptr), 0);
    ASSERT_EQ(compose_document(), 0) << path;
    expect_consistent();
    expect_text_in_one_run();
  }
  int page_breaks() {
    int count = 0;
    for (const box_state_s& box : thread())
      if (box.box_flags & (BOXF_BREAK_BEFORE | BOXF_BREAK_AFTER)) ++count;
    return count;
  }
};

TEST_F(RealDocuments, TheCloroxAnnualReport) {
  const fs::path path = fs::path(CADREL_TEST_DATA) / "ixbrl/clorox-2022-10-K/clx-20220630_d2.htm";
  if (!fs::exists(path)) GTEST_SKIP() << path << " is missing";
  compose_file(path);
  EXPECT_EQ(boxes_of("TABLE").size(), 76u);
  EXPECT_EQ(page_breaks(), 61);
  EXPECT_EQ(object->table_mode, 0u);
  EXPECT_GT(runs().size(), 1000u);
  RecordProperty("tables", static_cast<int>(boxes_of("TABLE").size()));
  RecordProperty("page_breaks", page_breaks());
}

TEST_F(RealDocuments, PagesOfTheDebianManuals) {
  const char* pages[] = {
      "/usr/share/doc/python3.11/html/library/functions.html",
      "/usr/share/doc/python3.11/html/library/stdtypes.html",
      "/usr/share/doc/python3.11/html/tutorial/introduction.html",
      "/usr/share/doc/postgresql-doc-15/html/sql-select.html",
      "/usr/share/doc/postgresql-doc-15/html/datatype-numeric.html",
      "/usr/share/doc/postgresql-doc-15/html/functions-string.html",
      "/usr/share/doc/git-doc/git-commit.html",
      "/usr/share/doc/git-doc/git-rebase.html",
      "/usr/share/doc/git-doc/user-manual.html",
  };
  int composed = 0;
  for (const char* page : pages) {
    if (!fs::exists(page)) continue;
    SCOPED_TRACE(page);
    compose_file(page);
    EXPECT_GT(runs().size(), 50u);
    ++composed;
  }
  if (composed == 0) GTEST_SKIP() << "python3.11-doc, postgresql-doc-15 and git-doc are not installed";
}

}  // namespace
