// Coded output of styled text: elements or CSS by the inline element and
// the code mode, closing an outer style inside an inner one, wrapping, the
// caret and selection columns, empty blocks, and balance past 16 open
// elements.
#include <gtest/gtest.h>

#include <cstdio>

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace {

std::string pool_text(xStringPool& pool) {
  return pool.get_pool_size() > 0 ? std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()))
                                  : std::string();
}

// 1 when every opening tag is closed in order (comments and empty elements
// aside).
bool balanced(const std::string& html) {
  static const std::regex tag("<(/?)([A-Za-z0-9]+)[^>]*?(/?)>");
  std::vector<std::string> open;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), tag); it != std::sregex_iterator(); ++it) {
    std::string name = (*it)[2];
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "IMG" || name == "BR" || (*it)[3] == "/") continue;
    if ((*it)[1] == "/") {
      if (open.empty() || open.back() != name) return false;
      open.pop_back();
    } else {
      open.push_back(name);
    }
  }
  return open.empty();
}

class Coded : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui_set_quiet(true); }
  void bind(int kind) {
    ASSERT_EQ(access.set_dtd(kind), 0);
    style.set_sgml_access_class(&access);
    style.flags |= HS_QUIET;
  }
  std::string code(const char* html, int kind = 4, hs_coding_s* coding = nullptr, int empty = 0) {
    bind(kind);
    EXPECT_EQ(access.set_string(html), 0);
    EXPECT_EQ(style.reset(), 0);
    EXPECT_EQ(style.add_block(nullptr, nullptr, -1, -1), 0);
    xStringPool pool;
    EXPECT_GE(style.get_coded_block(&pool, nullptr, coding, empty, -1, -1), 0);
    const std::string out = pool_text(pool);
    EXPECT_TRUE(balanced(out)) << out;
    EXPECT_EQ(style.code_depth, 0);
    return out;
  }
  sgml_access access;
  html_style style;
};

TEST_F(Coded, ElementsOrCssByKindAndMode) {
  struct row {
    int kind, mode;
    const char* html;
    const char* expected;
  };
  const row rows[] = {
      {4, 0, "<p><b>w</b></p>", "<B>w</B>"},
      {6, 0, "<p><b>w</b></p>", "<b>w</b>"},
      {4, 2, "<p><b>w</b></p>", "<FONT STYLE=\"font-weight: bold\">w</FONT>"},
      {6, 2, "<p><b>w</b></p>", "<span style=\"font-weight: bold\">w</span>"},
      // FONT stays for EDGAR XHTML (kind 2).
      {2, 0, "<p><font color=red>w</font></p>", "<font style=\"color: red\">w</font>"},
      // Underline with line-through: two elements under FONT, one property under SPAN.
      {4, 0, "<p>a<u><s>b</s></u>c</p>", "a<U><STRIKE>b</STRIKE></U>c"},
      {6, 0, "<p>a<u><s>b</s></u>c</p>", "a<span style=\"text-decoration: underline line-through\">b</span>c"},
      {4, 0, "<p>x<sub>2</sub><sup>3</sup></p>", "x<SUB>2</SUB><SUP>3</SUP>"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.html);
    style.code_mode = r.mode;
    EXPECT_EQ(code(r.html, r.kind), r.expected);
  }
}

// The tags of a change of style are kept from block to block: coded one
// after another on one thread, blocks of other kinds, modes and changes
// give what each gives coded alone (on a thread of its own, nothing kept).
TEST_F(Coded, ChangesKeptFromOtherBlocksGiveTheSameTags) {
  struct row {
    int kind, mode;
    const char* html;
  };
  const char* many = "<p>a<b>b</b><i>c</i><u>d</u><s>e</s><b><i>f</i></b><u><b>g</b></u>h<tt>i</tt></p>";
  const row rows[] = {
      {6, 0, many},
      {4, 0, "<p>a<b>b</b>c</p>"},
      {4, 0, many},
      {6, 0, "<p>x<u>y</u>z</p>"},
      {6, 2, many},
      {6, 0, many},
      {2, 0, many},
      {4, 2, many},
      {4, 0, "<p><b>a<span style=\"color:red\">b</span>c</b>d<sup>e</sup></p>"},
      {4, 0, many},
      {6, 0, "<p><b>a<i>b</i></b>c<u>d</u></p>"},
      {4, 0, "<p><b>a<i>b</i></b>c<u>d</u></p>"},
  };
  auto alone = [](const row& r) {
    std::string out;
    std::thread([&] {
      sgml_access own_access;
      html_style own;
      platform::ui_set_quiet(true);
      if (own_access.set_dtd(r.kind) != 0) return;
      own.set_sgml_access_class(&own_access);
      own.flags |= HS_QUIET;
      own.code_mode = r.mode;
      if (own_access.set_string(r.html) != 0 || own.reset() != 0 || own.add_block(nullptr, nullptr, -1, -1) != 0) return;
      xStringPool pool;
      if (own.get_coded_block(&pool, nullptr, nullptr, 0, -1, -1) >= 0) out = pool_text(pool);
    }).join();
    return out;
  };
  for (int round = 0; round < 2; ++round)
    for (const row& r : rows) {
      SCOPED_TRACE(std::to_string(r.kind) + " " + std::to_string(r.mode) + " " + r.html);
      const std::string expected = alone(r);
      ASSERT_FALSE(expected.empty());
      style.code_mode = r.mode;
      EXPECT_EQ(code(r.html, r.kind), expected);
    }
}

// Text goes to the pool without its NULs and 0x1A marks; the marks are
// counted.
TEST_F(Coded, AppendedTextLeavesOutNulsAndMarks) {
  bind(4);
  const std::string texts[] = {std::string("plain"),         std::string("\x1A" "ab"),   std::string("ab" "\x1A"),
                               std::string("a\0b\x1A" "c"), std::string("\x1A\x1A\0\0"), std::string(""),
                               std::string("x\0\x1Ay\x1A\0z"), std::string(300, 'w') + "\x1A" + std::string(5, '\0') + "v"};
  for (const std::string& text : texts) {
    std::string wanted;
    int marks = 0;
    for (const char c : text) {
      if (c == 0x1A) ++marks;
      if (c != 0 && c != 0x1A) wanted += c;
    }
    xStringPool pool;
    ASSERT_EQ(pool.append_string("<"), 0);
    EXPECT_EQ(style.code_append_string(&pool, text.data(), static_cast<int>(text.size())), marks);
    EXPECT_EQ(pool_text(pool), "<" + wanted) << text.size();
  }
}

TEST_F(Coded, AnOuterStyleEndsInsideAnInnerOne) {
  // The colour ends inside the bold word: B closes, FONT closes, B opens again.
  hs_attribute_s red{}, red_bold{}, bold{};
  bind(4);
  ASSERT_EQ(style.reset(), 0);
  ASSERT_EQ(style.set_atom("red", &red.color), 0);
  red_bold = red;
  red_bold.font_weight = 2;
  bold.font_weight = 2;
  ASSERT_EQ(style.add_item("red ", red, 0), 0);
  ASSERT_EQ(style.add_item("bo", red_bold, 0), 0);
  ASSERT_EQ(style.add_item("ld", bold, 0), 0);
  xStringPool pool;
  ASSERT_GT(style.get_coded_block(&pool, nullptr, nullptr, 0, -1, -1), 0);
  EXPECT_EQ(pool_text(pool), "<FONT STYLE=\"color: red\">red <B>bo</B></FONT><B>ld</B>");
}

TEST_F(Coded, TheSameChangeOverAnotherStackGivesItsOwnTags) {
  // Red bold to bold twice: first inside B (FONT closes), then inside FONT
  // (both close, B opens again). The whole run twice over: a change coded
  // before gives the same tags when it comes again over the same stack.
  hs_attribute_s plain{}, red{}, bold{};
  bind(4);
  ASSERT_EQ(style.reset(), 0);
  ASSERT_EQ(style.set_atom("red", &red.color), 0);
  hs_attribute_s red_bold = red;
  red_bold.font_weight = 2;
  bold.font_weight = 2;
  const hs_attribute_s* sets[] = {&plain, &bold, &red_bold, &bold, &plain, &red, &red_bold, &bold};
  const std::string letters = "abcdefghijklmnop";
  for (size_t i = 0; i < letters.size(); ++i)
    ASSERT_EQ(style.add_item(letters.substr(i, 1).c_str(), *sets[i % 8], 0), 0);
  xStringPool pool;
  ASSERT_GT(style.get_coded_block(&pool, nullptr, nullptr, 0, -1, -1), 0);
  const char* once = "<B>%c<FONT STYLE=\"color: red\">%c</FONT>%c</B>%c<FONT STYLE=\"color: red\">%c<B>%c</B></FONT><B>%c</B>";
  char first[200], second[200];
  std::snprintf(first, sizeof first, once, 'b', 'c', 'd', 'e', 'f', 'g', 'h');
  std::snprintf(second, sizeof second, once, 'j', 'k', 'l', 'm', 'n', 'o', 'p');
  EXPECT_EQ(pool_text(pool), "a" + std::string(first) + "i" + second);
  EXPECT_EQ(style.code_depth, 0);
}

TEST_F(Coded, WrappingAndPositions) {
  hs_coding_s coding{};
  coding.code_width = 10;
  coding.indent = 2;
  EXPECT_EQ(code("<p>aaaa bbbb cccc dddd</p>", 4, &coding), "aaaa bbbb cccc\n  dddd");
  EXPECT_EQ(coding.line, 1);
  // An indent that three times would not fit is cut to a third of the width.
  coding = hs_coding_s{};
  coding.code_width = 60;
  coding.indent = 30;
  code("<p>x</p>", 4, &coding);
  EXPECT_EQ(coding.indent, 20);

  // A blank written before opening tags counts in the column, as it will
  // when the code is read again.
  coding = hs_coding_s{};
  EXPECT_EQ(code("<p>x<b> <i>y</i></b></p>", 4, &coding), "x <B><I>y</I></B>");
  EXPECT_EQ(coding.column, 17);

  // A visible character marked for a new line gets the break and stays.
  bind(4);
  ASSERT_EQ(style.reset(), 0);
  ASSERT_EQ(style.add_item("a", 0), 0);
  style.pending_break = 1;
  ASSERT_EQ(style.add_item("b", 0), 0);
  xStringPool lines;
  ASSERT_GT(style.get_coded_block(&lines, nullptr, nullptr, 0, -1, -1), 0);
  EXPECT_EQ(pool_text(lines), "a\nb");

  // The caret and selection columns count the tags written before them.
  bind(4);
  edit_area_s select{7, 0, 9, 0};
  ASSERT_EQ(access.set_string("<p>a<b>bc</b>d</p>"), 0);
  ASSERT_EQ(style.reset(), 0);
  ASSERT_EQ(style.add_block(nullptr, &select, 8, 0), 0);
  coding = hs_coding_s{};
  xStringPool pool;
  ASSERT_GT(style.get_coded_block(&pool, nullptr, &coding, 0, -1, -1), 0);
  ASSERT_EQ(pool_text(pool), "a<B>bc</B>d");
  EXPECT_EQ(coding.caret_column, 5);
  EXPECT_EQ(coding.select_start_column, 1);
  EXPECT_EQ(coding.select_end_column, 6);
  EXPECT_EQ(coding.select_end_line, 0);
}

TEST_F(Coded, EmptyBlocks) {
  bind(4);
  ASSERT_EQ(style.reset(), 0);
  xStringPool pool;
  ASSERT_EQ(pool.append_string("<P>  "), 0);
  EXPECT_EQ(style.get_coded_block(&pool, nullptr, nullptr, 1, -1, -1), 4);
  EXPECT_EQ(pool_text(pool), "<P>&nbsp;");
  pool.reset();
  EXPECT_EQ(style.get_coded_block(&pool, nullptr, nullptr, 0, -1, -1), 0);
  EXPECT_EQ(pool_text(pool), "");
}

TEST_F(Coded, TheStackHoldsSixteen) {
  bind(4);
  ASSERT_EQ(style.reset(), 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(style.code_stack_push(0x1000000A, nullptr), 0);
  EXPECT_EQ(style.code_stack_push(0x1000000A, nullptr), ERROR_OVERFLOW);

  // Twenty nested runs, each adding a property, stay balanced and keep
  // every run's style.
  std::string html = "<p>";
  const char* properties[] = {"color:red",        "font-weight:bold",      "font-style:italic",
                              "font-size:12pt",   "letter-spacing:1px",    "word-spacing:2px",
                              "line-height:2",    "background-color:blue", "font-family:Arial",
                              "font-variant:small-caps", "text-transform:uppercase", "font-stretch:condensed"};
  for (int i = 0; i < 20; ++i)
    html += std::string("<u><b><i><sub><span style='") + properties[i % 12] + "'>" + std::to_string(i);
  html += "</p>";
  const std::string out = code(html.c_str());
  EXPECT_NE(out.find("19"), std::string::npos);
}

TEST_F(Coded, MoreColoursThanAtoms) {
  // Past 254 distinct texts a run keeps the colour it is inside of.
  std::string html = "<p><font color=red>";
  for (int i = 0; i < 300; ++i) html += "<font color=#" + std::to_string(100000 + i) + ">w</font>";
  html += "</font></p>";
  const std::string out = code(html.c_str());
  EXPECT_NE(out.find("#100252"), std::string::npos);
  EXPECT_EQ(out.find("#100253"), std::string::npos);
  EXPECT_EQ(style.get_buffer_size(), 300);
}

TEST_F(Coded, ChangesOfClassIdAndBoxStayBalanced) {
  const char* fragments[] = {
      "<p><span class=a style='color:red'>x<span class=b>y</span>z</span></p>",
      "<p><span id=a style='margin-top:2px'>x</span><span id=b>y</span></p>",
      "<p><font color=red><u style='text-decoration-style:dotted'>a</u>b</font></p>",
      "<p><r>a<del cite=c.html datetime=2020>b<ins>c</ins></del></r>d</p>",
  };
  for (const char* html : fragments) {
    SCOPED_TRACE(html);
    code(html, 4);
    code(html, 6);
  }
  // An underline opened with a style as one property ends with it, although
  // no U element stands for it.
  EXPECT_EQ(code("<p><font color=red><u style='text-decoration-style:dotted'>a</u>b</font></p>", 4),
            "<FONT STYLE=\"text-decoration: underline dotted; color: red\">a</FONT><FONT STYLE=\"color: red\">b</FONT>");
}

TEST_F(Coded, NormalizeBlockIsIdempotent) {
  const char* fragments[] = {
      "a <b>b <i>c</b> d</i> e",
      "<font color=red size=+1>x <u>y</u></font><img src=q.png> <s>z</s>",
      "<span style='color:red;font-weight:bold'>one</span> two <!-- note --> <sup>3</sup>",
  };
  for (const char* html : fragments) {
    SCOPED_TRACE(html);
    bind(4);
    xStringPool pool;
    ASSERT_EQ(pool.append_string(html), 0);
    ASSERT_EQ(style.normalize_block(&pool), 0);
    const std::string once = pool_text(pool);
    EXPECT_TRUE(balanced(once)) << once;
    ASSERT_EQ(style.normalize_block(&pool), 0);
    EXPECT_EQ(pool_text(pool), once);
  }
  // A block element in the fragment is refused and the pool kept.
  xStringPool pool;
  ASSERT_EQ(pool.append_string("a<p>b"), 0);
  EXPECT_EQ(style.normalize_block(&pool), ERROR_PARAMETER + 1);
  EXPECT_EQ(pool_text(pool), "a<p>b");
}

TEST_F(Coded, NonStackedBlock) {
  bind(4);
  ASSERT_EQ(access.set_string("<p>a<b>b</b><font color=red>c</font></p>"), 0);
  ASSERT_EQ(style.reset(), 0);
  ASSERT_EQ(style.add_block(nullptr, nullptr, -1, -1), 0);
  xStringPool pool;
  ASSERT_EQ(style.get_coded_non_stacked_block(&pool), 0);
  EXPECT_EQ(pool_text(pool), "a<SPAN STYLE=\"font-weight: bold\">b</SPAN><SPAN STYLE=\"color: red\">c</SPAN>");
}

// The runs written as SPANs keep what the document's own SPANs held: their
// other attributes, an outer one's inside an inner one, and the box.
TEST_F(Coded, NonStackedBlockKeepsTheDocumentsAttributes) {
  bind(4);
  ASSERT_EQ(access.set_string("<p><span lang=fr>a<span title=t style=\"padding-left:2px\">b</span></span>"
                              "<b style=\"border-top-style:solid\">c</b></p>"),
            0);
  ASSERT_EQ(style.reset(), 0);
  ASSERT_EQ(style.add_block(nullptr, nullptr, -1, -1), 0);
  xStringPool pool;
  ASSERT_EQ(style.get_coded_non_stacked_block(&pool), 0);
  const std::string out = pool_text(pool);
  EXPECT_NE(out.find("<SPAN LANG=\"fr\">a</SPAN>"), std::string::npos) << out;
  const size_t b = out.find(">b</SPAN>");
  ASSERT_NE(b, std::string::npos) << out;
  const std::string b_tag = out.substr(out.rfind("<SPAN", b), b - out.rfind("<SPAN", b));
  for (const char* wanted : {"LANG=\"fr\"", "TITLE=\"t\"", "padding-left: 2px"})
    EXPECT_NE(b_tag.find(wanted), std::string::npos) << wanted << " in " << b_tag;
  EXPECT_NE(out.find("font-weight: bold; border-top-style: solid\">c</SPAN>"), std::string::npos) << out;
}

}  // namespace
