// The head map's rewrites on small documents: the clean head and what it
// keeps, the footer, stray head tags, default heads and bodies, tables
// written back, and documents whose body shares a line with the head.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

class HeadRewrite : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui_set_quiet(true); }
  void load(const char* text) {
    ASSERT_EQ(h.set_string(text), 0);
    ASSERT_EQ(h.map_header(static_cast<mapped_data*>(nullptr)), 0);
  }
  // The document's lines, upper-cased so that tag case does not matter.
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    std::vector<char> buffer(MD_MAX_LINE_LENGTH + 16);
    for (int i = 0; i < h.document->get_total_lines(); ++i) {
      int length = 0;
      h.document->read_line(i, buffer.data(), &length);
      std::string line(buffer.data(), static_cast<size_t>(length));
      for (char& c : line) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      out.push_back(line);
    }
    return out;
  }
  std::string text() {
    std::string all;
    for (const std::string& l : lines()) all += l + "\n";
    return all;
  }
  html_header h;
};

using lines_t = std::vector<std::string>;

TEST_F(HeadRewrite, CleanHeadKeepsTitleAndDropsTheRest) {
  load("<HTML>\r<HEAD>\r<TITLE>x</TITLE>\r<STYLE>p{}</STYLE>\r</HEAD>\r<BODY>\r<P>y");
  int x = -1, y = -1;
  ASSERT_EQ(h.write_clean_header(&x, &y, 0), 0);
  EXPECT_EQ(lines(), (lines_t{"<HTML>", "<HEAD>", "     <TITLE>X</TITLE>", "</HEAD>", "<BODY>", "<P>Y"}));
  EXPECT_EQ(y, 5);
  EXPECT_EQ(x, 0);
}

TEST_F(HeadRewrite, CommentsAroundTheHead) {
  load("<HTML><!-- note -->\r<HEAD><!-- Field: Set; Name: a -->\r<TITLE>t</TITLE></HEAD>\r<BODY>\rz");
  xStringPool pool("test");
  ASSERT_EQ(h.write_clean_header(&pool, 0), 0);
  pool.terminate();
  std::string out(pool.get_string_pointer(0));
  const size_t note = out.find("<!-- note -->"), head = out.find("<head>") != std::string::npos
                                                               ? out.find("<head>")
                                                               : out.find("<HEAD>");
  const size_t field = out.find("<!-- Field: Set"), head_end = out.find("</HEAD>") != std::string::npos
                                                                   ? out.find("</HEAD>")
                                                                   : out.find("</head>");
  ASSERT_NE(note, std::string::npos) << out;
  ASSERT_NE(field, std::string::npos) << out;
  EXPECT_LT(note, head) << out;
  EXPECT_GT(field, head_end) << out;
}

TEST_F(HeadRewrite, DoctypeNamespacesAndTables) {
  char title[64], doctype[256];
  h.title_buffer = title;
  h.title_buffer_size = sizeof title;
  h.doctype_buffer = doctype;
  h.doctype_buffer_size = sizeof doctype;
  load("<!DOCTYPE html>\r<HTML LANG=en xmlns=\"urn:d\" xmlns:ix=\"urn:ix\">\r<HEAD><TITLE>a &#8212; b</TITLE>\r"
       "<META CHARSET=utf-8><META NAME=n CONTENT=c><LINK REL=stylesheet HREF=s.css></HEAD><BODY>\rq");
  ASSERT_EQ(h.load_meta_table(), 0);
  ASSERT_EQ(h.load_link_table(), 0);
  xStringPool pool("test");
  ASSERT_EQ(h.write_clean_header(&pool, 0), 0);
  pool.terminate();
  std::string out(pool.get_string_pointer(0));
  for (char& c : out) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  EXPECT_EQ(out.find("<!DOCTYPE HTML>\r"), 0u) << out;
  EXPECT_NE(out.find("XMLNS=\"URN:D\""), std::string::npos) << out;
  EXPECT_NE(out.find("XMLNS:IX=\"URN:IX\""), std::string::npos) << out;
  EXPECT_EQ(out.find("LANG"), std::string::npos) << out;
  // The title as mapped keeps its reference.
  EXPECT_NE(out.find("A &#8212; B"), std::string::npos) << out;
  EXPECT_NE(out.find("     <META NAME=\"N\" CONTENT=\"C\""), std::string::npos) << out;
  EXPECT_NE(out.find("     <LINK"), std::string::npos) << out;
  // The declared encoding is written back too.
  EXPECT_NE(out.find("     <META CHARSET=\"UTF-8\""), std::string::npos) << out;
  // Options 0x2 and 0x4 leave the tables out.
  xStringPool bare("test");
  ASSERT_EQ(h.write_clean_header(&bare, HH_CLEAN_NO_LINKS | HH_CLEAN_NO_META), 0);
  bare.terminate();
  std::string short_head(bare.get_string_pointer(0));
  EXPECT_EQ(short_head.find("META"), std::string::npos);
  EXPECT_EQ(short_head.find("meta"), std::string::npos);
  // An edited title goes as character data.
  std::snprintf(title, sizeof title, "x < y");
  xStringPool edited("test");
  ASSERT_EQ(h.write_clean_header(&edited, 0), 0);
  edited.terminate();
  EXPECT_NE(std::string(edited.get_string_pointer(0)).find("x &lt; y"), std::string::npos);
}

// Body content on the line where the body starts stays in the document.
TEST_F(HeadRewrite, BodyOnTheHeadsLineIsKept) {
  struct keep_case {
    const char* text;
    const char* kept;
  } cases[] = {
      {"<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><P>x", "<P>X"},
      {"<HEAD><TITLE>t</TITLE></HEAD>\r<P>first\r<P>second", "<P>FIRST"},
      {"<TITLE>t</TITLE>hello there", "HELLO THERE"},
      {"<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r<P>x", "<P>X"},
  };
  for (const keep_case& c : cases) {
    load(c.text);
    ASSERT_EQ(h.write_clean_header(nullptr, nullptr, 0), 0) << c.text;
    const std::string all = text();
    EXPECT_NE(all.find(c.kept), std::string::npos) << c.text << "\n" << all;
    EXPECT_NE(all.find("<TITLE>T</TITLE>"), std::string::npos) << all;
  }
}

// Broken heads are rewritten without losing the text that follows them.
TEST_F(HeadRewrite, BrokenHeadsKeepTheirBodyText) {
  struct broken_case {
    const char* text;
    const char* kept;
  } cases[] = {
      {"<HTML><HEAD><!-- never closed\r<P>body one", "BODY ONE"},
      {"<HEAD><STYLE>p { color: red\r<P>body two", "BODY TWO"},
      {"<HTML><BODY>body three", "BODY THREE"},
      {"text first<META NAME=a>\r<P>more", "TEXT FIRST"},
      {"<HEAD><META CONTENT=\"unterminated>\rbody four", "BODY FOUR"},
      {"<BODY><BASEFONT SIZE=2>body five", "BODY FIVE"},
  };
  for (const broken_case& c : cases) {
    load(c.text);
    int x = 0, y = 0;
    EXPECT_EQ(h.write_clean_header(&x, &y, 0), 0) << c.text;
    int fx = 0, fy = 0;
    EXPECT_GE(h.write_clean_footer(&fx, &fy), 0) << c.text;
    EXPECT_GE(h.write_clean_header_tags(x, y, fx, fy), 0) << c.text;
    EXPECT_NE(text().find(c.kept), std::string::npos) << c.text << "\n" << text();
  }
}

TEST_F(HeadRewrite, Footer) {
  int x = -1, y = -1;
  load("<BODY>x\r</BODY>\r</HTML>");
  EXPECT_EQ(h.write_clean_footer(&x, &y), 0);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(lines(), (lines_t{"<BODY>X", "</BODY>", "</HTML>"}));

  load("<BODY>x\r</BODY>\r</HTML>\rafter");
  EXPECT_EQ(h.write_clean_footer(&x, &y), 1);
  EXPECT_EQ(lines(), (lines_t{"<BODY>X", "AFTER", "", "</BODY>", "</HTML>", "", ""}));
  EXPECT_EQ(y, 1);

  load("<BODY>x");
  EXPECT_EQ(h.write_clean_footer(&x, &y), 1);
  EXPECT_EQ(lines(), (lines_t{"<BODY>X", "", "</BODY>", "</HTML>", "", ""}));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 0);

  // The end tags in the wrong order, or twice.
  load("<BODY>x</HTML></BODY>");
  EXPECT_EQ(h.write_clean_footer(&x, &y), 1);
  EXPECT_EQ(lines()[0], "<BODY>X");
  load("<BODY>x</BODY></BODY></HTML>");
  EXPECT_EQ(h.write_clean_footer(&x, &y), 1);
  EXPECT_EQ(lines(), (lines_t{"<BODY>X", "", "</BODY>", "</HTML>", "", ""}));
}

TEST_F(HeadRewrite, StrayHeadTags) {
  load("<HEAD></HEAD><BODY>\r<P>a\r<META NAME=x>\r<TITLE>t</TITLE>\r<SCRIPT>s</SCRIPT>\r<P>b");
  EXPECT_EQ(h.write_clean_header_tags(0, 1, 3, 5), 2);
  EXPECT_EQ(lines(), (lines_t{"<HEAD></HEAD><BODY>", "<P>A", "<SCRIPT>S</SCRIPT>", "<P>B"}));
  // A TITLE start tag without its end tag before the next tag goes alone.
  load("<BODY>\r<TITLE>keep<B>x</B>\r<P>b");
  EXPECT_EQ(h.write_clean_header_tags(0, 1, 0, 2), 1);
  EXPECT_EQ(lines(), (lines_t{"<BODY>", "KEEP<B>X</B>", "<P>B"}));
  // Nothing outside the range is touched.
  load("<BODY>\r<META NAME=x>\r<P>b");
  EXPECT_EQ(h.write_clean_header_tags(0, 2, 0, 3), 0);
  EXPECT_EQ(lines().size(), 3u);
}

// Several stray tags a line: the text between them stays, a line they
// leave blank goes unless it is the last, and a STYLE element's content
// goes with it across lines.
TEST_F(HeadRewrite, StrayHeadTagsSharingLines) {
  struct stray_case {
    const char* text;
    int removed;
    lines_t after;
  } cases[] = {
      {"<BODY>\r<META NAME=a> <LINK REL=x>\t<META NAME=b>\r<P>b", 3, {"<BODY>", "<P>B"}},
      {"<BODY>\rx<META NAME=a>y<META NAME=b>z\r<P>b", 2, {"<BODY>", "XYZ", "<P>B"}},
      {"<BODY>\r<P>a\r<META NAME=a><META NAME=b>", 2, {"<BODY>", "<P>A", ""}},
      {"<BODY>\r<STYLE>p {\r}</STYLE> <META NAME=a>\rq<BASE HREF=x>\r<P>b", 3, {"<BODY>", "Q", "<P>B"}},
      {"<BODY>\r<META NAME=a>\r\r<META NAME=b>\r<P>b", 2, {"<BODY>", "", "<P>B"}},
  };
  for (const stray_case& c : cases) {
    load(c.text);
    const int last = h.document->get_total_lines() - 1;
    EXPECT_EQ(h.write_clean_header_tags(0, 1, 1000, last), c.removed) << c.text;
    EXPECT_EQ(lines(), c.after) << c.text;
  }
  // Stray tags over megabytes of lines, removed a stretch of lines at a
  // time: every line keeps its text, and every line a tag held alone goes.
  std::string big = "<BODY>";
  lines_t kept{"<BODY>"};
  for (int i = 0; i < 40; ++i) {
    if (i % 3 == 0) {
      big += "\r<META NAME=a>";
      continue;
    }
    const std::string text(60000, static_cast<char>('A' + i % 26));
    big += "\r" + text + "<META NAME=b>Z";
    kept.push_back(text + "Z");
  }
  big += "\r<P>END";
  kept.push_back("<P>END");
  load(big.c_str());
  EXPECT_EQ(h.write_clean_header_tags(0, 1, 0, 41), 40);
  EXPECT_EQ(lines(), kept);

  // The end tags of a document share one line with its text.
  load("<BODY>x</BODY></HTML></BODY>y</HTML>\r<P>z");
  int x = -1, y = -1;
  EXPECT_EQ(h.write_clean_footer(&x, &y), 1);
  EXPECT_EQ(lines(), (lines_t{"<BODY>XY", "<P>Z", "", "</BODY>", "</HTML>", "", ""}));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 0);
}

TEST_F(HeadRewrite, DefaultHeadAndBody) {
  load("<P>x");
  const hh_def_header_s request{nullptr, nullptr, "http://www.w3.org/1999/xhtml", "T & U"};
  ASSERT_EQ(h.insert_default_header(&request), 0);
  EXPECT_EQ(lines(), (lines_t{"<HTML XMLNS=\"HTTP://WWW.W3.ORG/1999/XHTML\">", "<HEAD>", "<TITLE>T & U</TITLE>",
                              "</HEAD>", "<BODY>", "<P>X"}));
  EXPECT_TRUE(h.flags & HH_HM_BODY);

  load("<HTML>\r<HEAD>\r<TITLE>t</TITLE>\r\r\r</HEAD>\r<P>x");
  ASSERT_EQ(h.insert_default_body(), 0);
  EXPECT_EQ(lines()[6], "<BODY>");
  EXPECT_EQ(lines()[7], "<P>X");

  load("<P>x");
  ASSERT_EQ(h.insert_default_body(), 0);
  EXPECT_EQ(lines().front(), "<HTML>");
}

TEST_F(HeadRewrite, TablesWrittenBack) {
  load("<HTML>\r<HEAD>\r<TITLE>t</TITLE>\r<META NAME=a CONTENT=1>\r<LINK REL=next HREF=n.html TARGET=_top "
       "TITLE=Next>\r</HEAD>\r<BODY>");
  ASSERT_EQ(h.load_link_table(), 0);
  ASSERT_EQ(h.write_link_table(), 0);
  const std::string all = text();
  EXPECT_NE(all.find("TARGET=\"_TOP\""), std::string::npos) << all;
  EXPECT_NE(all.find("TITLE=\"NEXT\""), std::string::npos) << all;
  EXPECT_EQ(lines()[3].find("     <LINK"), 0u) << all;  // right after the title

  // An empty table removes the elements and inserts nothing.
  load("<HTML>\r<HEAD>\r<TITLE>t</TITLE>\r<META NAME=a CONTENT=1>\r<META NAME=b>\r</HEAD>");
  ASSERT_EQ(h.load_meta_table(), 0);
  h.meta_table.clear();
  ASSERT_EQ(h.write_meta_table(), 0);
  EXPECT_EQ(lines(), (lines_t{"<HTML>", "<HEAD>", "<TITLE>T</TITLE>", "</HEAD>"}));

  // Without any anchor a default head comes first.
  load("<META NAME=a CONTENT=1>");
  ASSERT_EQ(h.load_meta_table(), 0);
  ASSERT_EQ(h.write_meta_table(), 0);
  const lines_t result = lines();
  ASSERT_GE(result.size(), 4u);
  EXPECT_EQ(result[2], "<TITLE></TITLE>");
  EXPECT_EQ(result[3].find("     <META NAME=\"A\""), 0u);
}

TEST_F(HeadRewrite, DeletingComponentsMovesLaterOnes) {
  load("<HEAD>\r<META NAME=a>\r<META NAME=b><META NAME=c>\r<TITLE>t</TITLE>\r</HEAD>");
  ASSERT_EQ(h.delete_existing_elements(0x1000004B), 0);
  EXPECT_EQ(lines(), (lines_t{"<HEAD>", "<TITLE>T</TITLE>", "</HEAD>"}));
  const int title = h.find(0x10000076);
  ASSERT_GE(title, 0);
  EXPECT_EQ(h.components[static_cast<size_t>(title)].start_line, 1);
  EXPECT_TRUE(h.components[1].flags & HH_COMPONENT_DELETED);
}

}  // namespace
