// The link location page's logic without its window: the HREF built from
// the parts for every link type (with the EDGAR rules, a missing file's
// question, a typed pattern), the type of an existing HREF, the type lists,
// and the anchors of a document with their texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "FrameWork/Format/inline/tests/inline_test_support.h"
#include "FrameWork/Format/links/linking.h"
#include "FrameWork/Support/documents/mapped_data.h"

using page_driver::box_answer;
using page_driver::boxes;

namespace {

// The top bit marks an input that keeps the dialog open, and the low bits carry the id of the
// control to correct. A missing anchor name gives STAY | 205, a missing file STAY | 211.
constexpr int STAY = static_cast<int>(0x80000000u);

class LinkLocation : public inline_testing::tool_test {
 protected:
  void SetUp() override {
    tool_test::SetUp();
    folder = std::string(std::getenv("TMPDIR") && *std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
             "/link_location_" + std::to_string(::getpid());
    std::string make = folder;
    ASSERT_EQ(std::system(("mkdir -p '" + make + "'").c_str()), 0);
    std::ofstream(folder + "/doc.htm") << "<p>doc</p>";
    // The line break inside the first paragraph is deliberate: the anchor's text must come out
    // with a space in its place.
    std::ofstream(folder + "/other.htm") << "<p id=\"intro\">Introduction text\nthat runs on</p>\n<a name=\"end\">The end</a>";
  }
  void TearDown() override {
    std::system(("rm -rf '" + folder + "'").c_str());
    tool_test::TearDown();
  }
  std::string folder;
};

TEST_F(LinkLocation, TheHrefOfEachType) {
  struct row {
    const char* name;
    int type;
    const char* path;
    const char* file;
    const char* anchor;
    const char* script;
    int result;
    const char* href;
    const char* message;
  } rows[] = {
      {"a name without a period", 0, "", "", "top", "", 0, "#top", nullptr},
      {"a name with a period", 0, "", "", "page.htm", "", 0, "page.htm", nullptr},
      {"a name with its #", 0, "", "", "#x", "", 0, "#x", nullptr},
      {"no name", 0, "", "", "", "", STAY | 205, "", "Value for anchor/bookmark name required."},
      {"an existing file and anchor", 1, "", "other.htm", "end", "", 0, "other.htm#end", nullptr},
      {"a file with a scheme", 1, "", "https://example.org/x.htm", "", "", 0, "https://example.org/x.htm", nullptr},
      {"no file", 1, "", "", "", "", STAY | 211, "", "Value for filename required."},
      {"a typed pattern", 1, "", "*.txt", "", "", STAY | 211, "", nullptr},
      {"http without a scheme", 2, "http://", "example.org/a", "part", "", 0, "http://example.org/a#part", nullptr},
      {"http with its own scheme", 2, "http://", "https://example.org/", "", "", 0, "https://example.org/", nullptr},
      {"http, nothing", 2, "http://", "", "", "", STAY | 211, "", "Value for URL (HTTP) required."},
      {"ftp", 3, "ftp://", "files.example.org/pub", "", "", 0, "ftp://files.example.org/pub", nullptr},
      {"mail", 4, "mailto:", "someone@example.org", "", "", 0, "mailto:someone@example.org", nullptr},
      {"mail, nothing", 4, "mailto:", "", "", "", STAY | 211, "", "Value for email address required."},
      {"other", 5, "", "news:comp.lang", "", "", 0, "news:comp.lang", nullptr},
      {"no URI", 6, "", "", "", "", 0, "", nullptr},
      {"javascript", 7, "javascript:", "", "", "go(1)", 0, "javascript:go(1)", nullptr},
      {"javascript, nothing", 7, "javascript:", "", "", "", STAY | 209, "", "Value for javascript required."},
  };
  // A real file, so that "other.htm" next to it is found and the question about a file that does
  // not exist is not asked.
  const std::string document = folder + "/doc.htm";
  for (const row& r : rows) {
    // Built anew for each row, because build_href may write to it, as the typed pattern shows.
    link_location_s parts;
    parts.type = r.type;
    parts.path = r.path;
    parts.file = r.file;
    parts.anchor = r.anchor;
    parts.script = r.script;
    parts.text = "text";
    boxes().clear();
    // Starts with a value that no row expects. The row without a URI succeeds with an empty HREF,
    // and this shows that build_href really emptied the string.
    std::string href = "unchanged";
    EXPECT_EQ(link_location::build_href(&parts, false, document.c_str(), &href), r.result) << r.name;
    if (r.result == 0) { EXPECT_EQ(href, r.href) << r.name; }
    if (r.message) {
      ASSERT_EQ(boxes().size(), 1u) << r.name;
      EXPECT_NE(boxes()[0].find(r.message), std::string::npos) << boxes()[0];
    } else {
      EXPECT_TRUE(boxes().empty()) << r.name << ": " << boxes()[0];
    }
    // A pattern is not a link. It is handed back as the filter and the dialog stays open without a
    // box.
    if (std::string(r.file) == "*.txt") { EXPECT_EQ(parts.filter, "*.txt"); }
  }
  // No link text: refused unless a row link.
  link_location_s parts;
  // The anchor is valid, so the empty link text is the only thing left to refuse. A row link
  // passes without it.
  parts.anchor = "top";
  std::string href;
  EXPECT_EQ(link_location::build_href(&parts, false, document.c_str(), &href), STAY | 214);
  parts.row_link = true;
  EXPECT_EQ(link_location::build_href(&parts, false, document.c_str(), &href), 0);
}

TEST_F(LinkLocation, AMissingFileAsksAndEdgarChecksNames) {
  const std::string document = folder + "/doc.htm";
  link_location_s parts;
  parts.type = 1;
  parts.file = "missing.htm";
  parts.text = "x";
  std::string href;
  // Answer 2 goes back to the file box, and answer 1 accepts the link even though the file does
  // not exist.
  box_answer() = 2;
  EXPECT_EQ(link_location::build_href(&parts, false, document.c_str(), &href), STAY | 211);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("Link to filename does not exists, continue?"), std::string::npos);
  box_answer() = 1;
  EXPECT_EQ(link_location::build_href(&parts, false, document.c_str(), &href), 0);
  EXPECT_EQ(href, "missing.htm");

  struct row {
    const char* path;
    const char* file;
    int result;
    const char* message;
  } edgar[] = {
      {"sub/", "other.htm", STAY | 211, "Path not allowed for EDGAR documents."},
      {"", "Bad Name!.htm", STAY | 211, "is not a valid EDGAR filename ("},
      {"", "other.htm", 0, nullptr},
  };
  for (const row& r : edgar) {
    // Type and text stay as set above, so only path and file differ between the rows.
    parts.path = r.path;
    parts.file = r.file;
    boxes().clear();
    EXPECT_EQ(link_location::build_href(&parts, true, document.c_str(), &href), r.result) << r.file;
    if (r.message) {
      ASSERT_FALSE(boxes().empty()) << r.file;
      // The first box is the one checked. "Bad Name!.htm" does not exist either, so this also
      // shows that the name is judged before the question about the file.
      EXPECT_NE(boxes()[0].find(r.message), std::string::npos) << boxes()[0];
    }
  }
  // The type lists: eight, or three in EDGAR mode while the last type is below 3.
  EXPECT_EQ(link_location::type_list(false, 0).size(), 8u);
  const std::vector<std::string> short_list = link_location::type_list(true, 2);
  ASSERT_EQ(short_list.size(), 3u);
  EXPECT_EQ(short_list[0], "Local Reference (#name)");
  // A last type of 5 would lie beyond the end of a list of three, so the full list is given even
  // in EDGAR mode.
  EXPECT_EQ(link_location::type_list(true, 5).size(), 8u);
}

TEST_F(LinkLocation, TheTypeOfAnExistingLink) {
  // An address that starts with "//" counts as a web link although it names no scheme. An unknown
  // scheme and a bare query both fall to type 5. The same mail address is type 4 normally and type
  // 0 in EDGAR mode.
  struct row {
    const char* href;
    bool edgar;
    int type;
  } rows[] = {
      {"#top", false, 0},          {"page.htm#x", false, 1},       {"http://a.org/", false, 2},
      {"//a.org/x", false, 2},     {"https://a.org/", false, 2},   {"ftp://f.org/p", false, 3},
      {"mailto:x@y.org", false, 4}, {"javascript:go()", false, 7}, {"news:x", false, 5},
      {"", false, 6},              {"?q=1", false, 5},             {"mailto:x@y.org", true, 0},
  };
  for (const row& r : rows) EXPECT_EQ(link_location::derive_type(r.href, r.edgar, nullptr), r.type) << r.href;
  link_location_s parts;
  // The scheme goes to the path, the part after "#" to the anchor, and the query stays with the
  // file. These are the pieces build_href joins again.
  link_location::split_href("http://example.org/dir/page.htm?q=2#part", false, &parts);
  EXPECT_EQ(parts.type, 2);
  EXPECT_EQ(parts.path, "http://");
  EXPECT_EQ(parts.file, "example.org/dir/page.htm?q=2");
  EXPECT_EQ(parts.anchor, "part");
  link_location_s script;
  link_location::split_href("javascript:alert('x')", false, &script);
  // Only the code after "javascript:" is kept, since the prefix is the path part of that type.
  EXPECT_EQ(script.script, "alert('x')");
}

TEST_F(LinkLocation, TheAnchorsOfAFile) {
  std::vector<std::string> entries;
  ASSERT_EQ(link_location::file_anchors(folder + "/other.htm", false, &entries), 0);
  // Two anchors and the entry for the top of the file, which comes first.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0], " (no anchor, top of file)");
  // Nine characters cover the name, the tab and the "ID " mark that an anchor made by an id
  // attribute carries.
  EXPECT_EQ(entries[1].substr(0, 9), "intro\tID ");
  EXPECT_EQ(entries[2].substr(0, 4), "end\t");
  // Only the text up to the first line break becomes link text.
  std::string text;
  ASSERT_EQ(link_location::anchor_link_text(entries[1], false, &text), 0);
  EXPECT_EQ(text, "Introduction text that runs on");
  // The "ID " mark is dropped and the text ends at the carriage return, so "second <b>" is not
  // copied.
  ASSERT_EQ(link_location::anchor_link_text("n\tID first line\rsecond <b>", false, &text), 0);
  EXPECT_EQ(text, "first line");
  ASSERT_EQ(link_location::anchor_link_text("n\tx & <y>\r", false, &text), 0);
  // The text is going into HTML, so the ampersand and the angle brackets come back as entities.
  EXPECT_EQ(text, "x &amp; &lt;y&gt;");
  boxes().clear();
  // Only blanks stand before the break. That leaves nothing to copy, so the user is asked to pick
  // a bookmark.
  EXPECT_EQ(link_location::anchor_link_text("n\t  \r", false, &text), ERROR_CANCEL);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("Select a bookmark to copy text."), std::string::npos);
  // A single matching anchor is chosen; two that match are none.
  EXPECT_EQ(link_location::matching_anchor(entries, "The end"), 2);
  // Case is ignored, so "Same" and "same" both match and the result is -1. A match that minded
  // case would have returned 2.
  EXPECT_EQ(link_location::matching_anchor({" (no anchor)", "a\tSame", "b\tsame"}, "same"), -1);
  EXPECT_EQ(link_location::matching_anchor(entries, "nothing like it"), -1);
  // Files that give no anchors say why.
  struct row {
    std::string path;
    const char* entry;
  } notes[] = {{folder + "/none.htm", " (file not found)"}, {folder + "/doc.txt", " (file not found)"}};
  std::ofstream(folder + "/notes.txt") << "text";
  for (const row& r : notes) {
    // A file that cannot be found is not an error for the caller. The call returns 0 and the
    // single entry carries the reason, replacing what the vector held before.
    ASSERT_EQ(link_location::file_anchors(r.path, false, &entries), 0);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], r.entry) << r.path;
  }
  // This file exists but is no HTML, so the list has only the entry for the top of the file,
  // worded differently from the one for a file with anchors.
  ASSERT_EQ(link_location::file_anchors(folder + "/notes.txt", false, &entries), 0);
  EXPECT_EQ(entries, std::vector<std::string>{" (no anchors, top of file)"});
  // EDGAR leaves out "vtq" names and namespaced elements.
  doc.load(
      "<?xml version='1.0'?><html xmlns=\"http://www.w3.org/1999/xhtml\" "
      "xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\"><body><p id=\"vtq_1\">a</p><p id=\"keep\">b</p>"
      "<ix:nonNumeric id=\"f1\" name=\"x\">c</ix:nonNumeric></body></html>");
  ASSERT_EQ(link_location::scan_anchors(&doc.document, true, &entries), 0);
  // The top entry and "keep" remain. Without the EDGAR rules "vtq_1" and "f1" are listed too,
  // which makes the four entries expected below.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].substr(0, 5), "keep\t");
  ASSERT_EQ(link_location::scan_anchors(&doc.document, false, &entries), 0);
  // Joined only so that a wrong count prints the entries that were found.
  std::string all;
  for (const std::string& e : entries) all += e + "|";
  EXPECT_EQ(entries.size(), 4u) << all;
}

}  // namespace
