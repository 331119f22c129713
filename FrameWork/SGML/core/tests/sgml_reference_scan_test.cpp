// The reference scan against the tokenizer's own walk: over edge documents
// (markup that hides references, tags over lines, references at line ends,
// split lines, form feeds, wide lines), over real manual pages, and over
// random documents and ranges, every reference must come with the same text
// and positions, and the walk must end with the same answer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/core/sgml_reference_scan.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

namespace fs = std::filesystem;

struct scan_range {
  int x1, y1, x2, y2;
};

std::string reference_line(const char* text, int length, int sx, int sy, int ex, int ey) {
  std::ostringstream out;
  out << std::string(text, static_cast<size_t>(length)) << " @" << sx << "," << sy << "-" << ex << "," << ey;
  return out.str();
}

class ReferenceScan : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(d.class_init(), 0);
    ASSERT_EQ(d.default_html(4, nullptr), 0);
    ASSERT_EQ(e.set_dtd(&d), 0);
    e.enable_error_reporting();
  }

  // The tokenizer's walk: every character item, then the answer that ended it.
  std::vector<std::string> by_items(mapped_data* doc, scan_range r, bool bound = true) {
    sgml_parse p;
    if (bound) p.set_sgml_element_class(&e);
    EXPECT_EQ(p.set_mapped_data(doc), 0);
    std::vector<std::string> out;
    std::vector<char> buffer(4096);
    if (const int rc = p.set_data_range(r.x1, r.y1, r.x2, r.y2); rc < 0) return {"rc " + std::to_string(rc)};
    int rc = 0;
    for (int guard = 0; guard < 2000000 && (rc = p.next_item(buffer.data(), 4096)) == 0; ++guard)
      if (p.item_type == SPI_TYPE_CHAR)
        out.push_back(reference_line(buffer.data(), p.item_length, p.item_start_x, p.item_start_y, p.item_end_x,
                                     p.item_end_y));
    out.push_back("rc " + std::to_string(rc));
    return out;
  }

  // The scan's walk, stopped after `most` references when it is given.
  std::vector<std::string> by_scan(mapped_data* doc, scan_range r, bool bound = true, int most = -1) {
    sgml_parse p;
    if (bound) p.set_sgml_element_class(&e);
    EXPECT_EQ(p.set_mapped_data(doc), 0);
    std::vector<std::string> out;
    std::vector<char> buffer(4096);
    const int rc = sgml_scan_references(&p, buffer.data(), 4096, r.x1, r.y1, r.x2, r.y2,
                                        [&](const sgml_reference_s& item) {
                                          out.push_back(reference_line(item.text, item.length, item.start_x,
                                                                       item.start_y, item.end_x, item.end_y));
                                          return most >= 0 && static_cast<int>(out.size()) >= most ? 7 : 0;
                                        });
    out.push_back("rc " + std::to_string(rc));
    return out;
  }

  static scan_range whole(mapped_data* doc) {
    const int last = doc->get_total_lines() - 1;
    std::vector<char> text(static_cast<size_t>(doc->max_line_length) + 16);
    int length = 0;
    doc->read_line(last, text.data(), &length);
    return {0, 0, length, last};
  }

  void expect_same(mapped_data* doc, const std::string& label) {
    const scan_range r = whole(doc);
    EXPECT_EQ(by_scan(doc, r), by_items(doc, r)) << label;
  }

  dtd d;
  sgml_element e;
};

// Markup that holds "&" or ">" where a search would misread it, items over
// line ends, and the tokenizer's own odd cases.
const char* const scan_documents[] = {
    "plain &#9; text &amp; more &Tab;",
    "<p class=\"a&#9;b\">x&#9;y</p>",
    "<p title='x > y &#9;'>z&#x9;</p>",
    "<p title=\"open &#9; > still\n inside\">after&#09;</p>",
    "<!-- &#9; > inside a comment -->&#9;",
    "<!-- open comment &#9;\n and on &Tab; -->x&#9;",
    "<![CDATA[ &#9; ]]>&#9;",
    "<?xml version=\"1.0\"?>&#9;<?pi &#9; ?>",
    "<% server &#9; %>&#9;<?php echo '&#9;'; ?>&#9;",
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">&#9;",
    "< p>&#9;</ p>",
    "<p=x>&#9;",
    "</>&#9;<>&#9;",
    "<1>&#9;</1>",
    "<p<b>&#9;</b>",
    "<p a<b=c>&#9;",
    "<p\nclass=x>&#9;</p\n>",
    "<br/>&#9;<img src=a.png/>&#9;<hr / >",
    "a & b &#9 c &#x; &amp<b>x</b>&nbsp&#9;",
    "line end &#9\nnext &Tab\r\nthird &#x9;",
    "&#9;",
    "&",
    "<",
    "x&#9;<p",
    "<p class=x",
    "\f&#9;\f<p>&#9;</p>\f",
    "t\xC3\xA9xt &#9; \xE2\x80\x94 &#x9; <p title=\xC3\xA9>&#9;</p>",
    "<x:y a:b=c>&#9;</x:y>",
    "\t<p>\t&#9;\t</p>\t",
    "&#00000009;&#000000000009;&#x000009;&#x0000009;",
};

TEST_F(ReferenceScan, EdgeDocumentsWalkAsTheTokenizerDoes) {
  for (const char* text : scan_documents) {
    mapped_data doc;
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(doc.map_string(text, &flags, nullptr), 0) << text;
    expect_same(&doc, text);
    // Unbound, the tokenizer reads markup to its first ">": the scan leaves
    // the whole walk to it.
    const scan_range r = whole(&doc);
    EXPECT_EQ(by_scan(&doc, r, false), by_items(&doc, r, false)) << text;
  }
}

TEST_F(ReferenceScan, RangesAndAnEarlyStop) {
  const char* text = "<p>a&#9;b</p>\n<p title=\"&#9;\">c&Tab;d</p>\n<!-- &#9; -->e&#x9;f\n&#9;";
  mapped_data doc;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(doc.map_string(text, &flags, nullptr), 0);
  const scan_range ranges[] = {
      {0, 0, 0, 0}, {4, 0, 5, 0}, {5, 0, 13, 0}, {0, 1, 3, 2}, {20, 1, 0, 3}, {0, 2, 14, 2}, {14, 2, 4, 3},
      {3, 0, 1, 3},
  };
  for (const scan_range& r : ranges)
    EXPECT_EQ(by_scan(&doc, r), by_items(&doc, r)) << r.x1 << "," << r.y1 << "-" << r.x2 << "," << r.y2;
  // A visit's answer ends the walk with that answer.
  const std::vector<std::string> first_two = by_scan(&doc, whole(&doc), true, 2);
  ASSERT_EQ(first_two.size(), 3u);
  EXPECT_EQ(first_two.back(), "rc 7");
  std::vector<std::string> all = by_items(&doc, whole(&doc));
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(first_two[0], all[0]);
  EXPECT_EQ(first_two[1], all[1]);
}

// Documents read from files: lines split at a small length, at places that
// fall inside tags, comments and references (a split line goes on without
// a line end), and a UTF-16 file whose lines are held wide.
TEST_F(ReferenceScan, SplitAndWideLinesWalkAsTheTokenizerDoes) {
  char name[] = "/tmp/sgml_scan_XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const fs::path folder = name;
  std::string long_text;
  for (int i = 0; i < 200; ++i)
    long_text += "<p class=x>w" + std::to_string(i) + "&#9;<b>&Tab;</b><!-- &#9; --> &amp;&#x9</p>";
  long_text += "\r\nend&#9;";
  const fs::path narrow = folder / "split.htm";
  std::ofstream(narrow, std::ios::binary) << long_text;
  for (int max_line : {1000, 1001, 1003, 1007, 1013, 1019, 1031, 1049}) {
    mapped_data doc;
    md_map_control_s request{};
    std::snprintf(request.file_name, sizeof request.file_name, "%s", narrow.c_str());
    request.max_line_length = max_line;
    request.map_flags = MD_MAP_READ_ONLY | MD_MAP_KEEP_TABS;
    ASSERT_EQ(doc.map_file(&request), 0);
    ASSERT_GT(doc.get_total_lines(), 10) << max_line;
    expect_same(&doc, "split at " + std::to_string(max_line));
  }
  std::u16string wide = u"<p title=\"\u00e9&#9;\">\u00e9&#9;\u2014&Tab;</p>\r\n<p>&#x9;</p>";
  std::string bytes = "\xFF\xFE";
  for (char16_t c : wide) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  const fs::path utf16 = folder / "wide.htm";
  std::ofstream(utf16, std::ios::binary) << bytes;
  {
    mapped_data doc;
    ASSERT_EQ(doc.map_file(utf16.c_str(), MD_MAP_READ_ONLY | MD_MAP_KEEP_TABS), 0);
    expect_same(&doc, "UTF-16");
  }
  fs::remove_all(folder);
}

TEST_F(ReferenceScan, ManualPagesWalkAsTheTokenizerDoes) {
  const fs::path folder = fs::path(CADREL_TEST_DATA) / "manuals";
  int pages = 0;
  size_t references = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".html") continue;
    mapped_data doc;
    ASSERT_EQ(doc.map_file(entry.path().c_str(), MD_MAP_READ_ONLY | MD_MAP_KEEP_TABS), 0) << entry.path();
    const scan_range r = whole(&doc);
    const std::vector<std::string> items = by_items(&doc, r);
    EXPECT_EQ(by_scan(&doc, r), items) << entry.path();
    references += items.size() - 1;
    ++pages;
  }
  EXPECT_GE(pages, 5);
  EXPECT_GT(references, 100u);
}

// Long lines whose items start, end or straddle every place of the 64-byte
// stretches the scan reads marks in, and of the 16 bytes before a line's or
// a range's end; ranges end at every column of such a line.
TEST_F(ReferenceScan, ItemsAtEveryPlaceOfALongLineWalkAsTheTokenizerDoes) {
  static const char* const items[] = {"<b>",         "&#9;",        "&amp;", "<p class=x>",      "&Tab;",
                                      "<!-- &#9; -->", "<a href='&#9;'>", "&#9",   "<br/>&#x9;</br>", "&"};
  for (const char* item : items) {
    std::string text;
    for (int pad = 0; pad < 140; ++pad) {
      text += std::string(static_cast<size_t>(pad), 'a') + item + std::string(static_cast<size_t>(pad % 17), 'z') +
              item + "\n";
      text += std::string(static_cast<size_t>(pad % 5), ' ') + item + "\n";
    }
    text += std::string(70, 'q') + item;
    mapped_data doc;
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(doc.map_string(text.c_str(), &flags, nullptr), 0);
    expect_same(&doc, item);
    for (int x2 = 0; x2 < 170; x2 += 3) {
      const scan_range r{x2 % 7, 20, x2, 200};
      EXPECT_EQ(by_scan(&doc, r), by_items(&doc, r)) << item << " to column " << x2;
    }
  }
}

// Random documents of the pieces that matter, with random ranges.
TEST_F(ReferenceScan, RandomDocumentsAndRangesWalkAsTheTokenizerDoes) {
  static const char* const pieces[] = {
      "<p>", "</p>", "<b>", "<p class=x>", "<p class=\"a>b\">", "<a href='x&#9;y'>", "<!-- c &#9; > -->", "<!-- ",
      "-->", "<![CDATA[ &#9; ]]>", "<?xml v?>", "<% a &#9; %>", "<!DOCTYPE html>", "< p>", "<p=x>", "</>", "<",
      ">", "&", "&#9;", "&#x9;", "&#09;", "&Tab;", "&#9", "&amp;", "&nbsp", "&#x;", "text", " ", "\n", "\r\n",
      "\f", "\t", "w&#9;w", "<br/>", "<img src=a/>", "<p\nclass=y>", "\xC3\xA9", "\"", "'", "<x:y>", "<1>", "=",
      "/", "?", "%", "!", "-", "<p a<b>", "&#", "&T", "ab;", ";"};
  std::mt19937 random(20270102);
  for (int round = 0; round < 1500; ++round) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
    mapped_data doc;
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(doc.map_string(text.c_str(), &flags, nullptr), 0);
    expect_same(&doc, text);
    const int lines = doc.get_total_lines();
    const scan_range r{static_cast<int>(random() % 12), static_cast<int>(random() % lines),
                       static_cast<int>(random() % 30), static_cast<int>(random() % lines)};
    if (r.y2 < r.y1 || (r.y2 == r.y1 && r.x2 < r.x1)) continue;
    EXPECT_EQ(by_scan(&doc, r), by_items(&doc, r)) << text << " range " << r.x1 << "," << r.y1 << "-" << r.x2 << ","
                                                     << r.y2;
  }
}

}  // namespace
