// The code and the plain text of a copied range: the cut at a block left
// open at the end, the stack of open elements, the widths dropped from
// cells, and the reader's text with its line breaks, tabs and words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Clipboard/copy/html_post.h"
#include "FrameWork/Clipboard/paste/tests/html_paste_support.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/file_system.h"
#include "Platform/module_path.h"
#include "Platform/user_interface.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/ui/clipboard.h"

namespace {

using paste_test::page;

// The low digits name the element and the top digit tells an opening tag (1) from a closing one
// (2), so P_OPEN and P_CLOSE differ only there.
constexpr uint32_t P_OPEN = 0x10000055, P_CLOSE = 0x20000055, DIV_OPEN = 0x10000023, BR_OPEN = 0x10000012;

// A one-line document "<html><body>" + body + "</body></html>" and the
// columns of its body's first and last characters.
struct one_line {
  // Column 12 is the length of "<html><body>". The end is exclusive: for the body "<p>x</p>" of 8
  // characters, begin is 12 and end is 20, the column of the "<" of "</body>".
  explicit one_line(const std::string& body)
      : text("<html><body>" + body + "</body></html>"), doc(text.c_str()), begin(12),
        end(12 + static_cast<int>(body.size())) {
    // A constructor cannot use ASSERT_GE, which returns from the function, so a failed setup is
    // recorded and the test goes on.
    EXPECT_GE(copy.parser.setup(&doc.document, -1, -1, -1, -1), 0);
  }
  // Finds the first occurrence, searching from the head of the document, so a part must occur in
  // the text and must not appear earlier than the place that is meant.
  int at(const std::string& part) const { return static_cast<int>(text.find(part)); }
  int after(const std::string& part) const { return at(part) + static_cast<int>(part.size()); }
  // The order of these members matters: they are built in the order declared, and doc is made from
  // text.c_str().
  std::string text;
  page doc;
  int begin, end;
  html_post copy;
};

// Takes the length from the pool's size, not from a terminator, so zero bytes in the output would
// show up in a comparison. An empty pool is never asked for a pointer.
std::string pool_text(xStringPool& pool) {
  return pool.get_pool_size() > 0 ? std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()))
                                  : std::string();
}

// The pool counts bytes and the text is in units of two bytes, so the size is halved: "x?y" takes
// 6 bytes and gives 3 units.
std::u16string pool_units(xStringPool& pool) {
  const int size = pool.get_pool_size();
  return size > 0 ? std::u16string(reinterpret_cast<const char16_t*>(pool.get_string_pointer(0)),
                                   static_cast<size_t>(size) / 2)
                  : std::u16string();
}

// Each row captures a range with its own pool and stack and compares both the code and the number
// of elements still open. In "<div>x</div><p>  " the DIV is opened and closed, then only blanks
// follow the P, so the code stops before "<p>" and no entry is left. With "y" in place of the
// blanks the P stays and one entry is left.
TEST(SegmentCapture, CodeOfARange) {
  struct row {
    const char* name;
    std::string body;
    std::string ends_after;  // the range ends after this part (empty: the body's end)
    int flags;
    std::string code;
    // For "<div><p>" this is 1: the cut takes the P and its entry, while the DIV before it stays
    // open though it is just as empty.
    int open_after;  // entries left on the stack
  };
  // Rows that share a body and differ in flags belong together: "<td></td>" gives nothing under 0
  // and the whole cell under 0x4, so a change to the cut has to keep both results.
  const row rows[] = {
      {"a dangling P is cut with its entry", "<div>x</div><p>  ", "", 0, "<div>x</div>", 0},
      {"an open block with content stays", "<div>x</div><p>y", "", 0, "<div>x</div><p>y", 1},
      {"a closing TABLE counts as content", "<table><tr><td></td></tr></table>", "", 0,
       "<table><tr><td></td></tr></table>", 0},
      {"widths removed under flag 0x2",
       "<table><tr><td width=\"5\" style=\"width: 3px\">x</td><td>y</td></tr></table>", "", 0x2,
       "<table><tr><td>x</td><td>y</td></tr></table>", 0},
      {"widths kept without the flag", "<table><tr><td width=\"5\" style=\"width: 3px\">x</td></tr></table>", "", 0,
       "<table><tr><td width=\"5\" style=\"width: 3px\">x</td></tr></table>", 0},
      {"a cell with no width keeps its tag", "<table><tr><td  class=\"k\">x</td></tr></table>", "", 0x2,
       "<table><tr><td  class=\"k\">x</td></tr></table>", 0},
      {"an image counts as content", "<p><img src=\"a.png\" alt=\"a\">", "", 0, "<p><img src=\"a.png\" alt=\"a\">", 1},
      {"only the last block start is cut", "<div><p>", "", 0, "<div>", 1},
      {"a part of a range", "<p>one</p><p>two</p>", "<p>one</p>", 0, "<p>one</p>", 0},
      {"an empty cell is cut", "<td></td>", "", 0, "", 0},
      {"an empty cell kept whole under flag 0x4", "<td></td>", "", 0x4, "<td></td>", 0},
      {"an empty paragraph in a cell kept whole", "<td><p></p></td>", "", 0x4, "<td><p></p></td>", 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    one_line doc(r.body);
    xStringPool pool;
    // Zeroed at the start because the loop below expects a zero in every slot from count upwards,
    // including those that were never used.
    unsigned long stack[64] = {};
    int count = 0;
    const int end = r.ends_after.empty() ? doc.end : doc.after(r.ends_after);
    // A result of zero or more is success. It is a count of items, which this test leaves to
    // CountsTextItemsAndKeepsCode.
    EXPECT_GE(doc.copy.capture_html_segment(&pool, doc.begin, 0, end, 0, r.flags, stack, &count), 0);
    std::string code = pool_text(pool);
    // Flag 0x2 rewrites a cell's tag from the element: compare without case.
    if (r.flags & 0x2)
      for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(code, r.code);
    EXPECT_EQ(count, r.open_after);
    // An entry that was popped or cut must also be cleared, not just left above the count.
    for (int n = count; n < 64; ++n) EXPECT_EQ(stack[n], 0u);
  }
}

// Words, entities and BR count one each, while the DIV tags add nothing. The code itself comes out
// unchanged, the tab and the undecoded "&amp;" included. The null stack and count show that a
// caller may do without them.
TEST(SegmentCapture, CountsTextItemsAndKeepsCode) {
  one_line doc("<div class=\"a\">one two&amp;<br>\tthree</div>");
  xStringPool pool;
  const int captured = doc.copy.capture_html_segment(&pool, doc.begin, 0, doc.end, 0, 0, nullptr, nullptr);
  // one, two, &amp;, <br>, three.
  EXPECT_EQ(captured, 5);
  EXPECT_EQ(pool_text(pool), "<div class=\"a\">one two&amp;<br>\tthree</div>");
  xStringPool empty;
  // Start and end at the same column make an empty range: it succeeds with 0 items and writes
  // nothing.
  EXPECT_EQ(doc.copy.capture_html_segment(&empty, doc.begin, 0, doc.begin, 0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(pool_text(empty), "");
}

TEST(SegmentCapture, LinesOfARangeEndInCrLf) {
  page doc("<html><body>\r<p>one\rtwo</p>\r</body></html>");
  html_post copy;
  ASSERT_GE(copy.parser.setup(&doc.document, -1, -1, -1, -1), 0);
  xStringPool pool;
  // The braces zero the whole area, so the start column is 0 without being set.
  edx_select_s area{};
  area.start_line = 1;
  area.end_line = 2;
  // Column 6 is the ">" that ends the seven characters of "two</p>", and the expected code
  // includes it. The calls that take loose numbers are given the column after the last character
  // instead.
  area.end_column = 6;
  EXPECT_GE(copy.capture_html_segment(&pool, &area, 0), 0);
  // The break between the two lines grows from "\r" to "\r\n", and no break is added after the
  // last line.
  EXPECT_EQ(pool_text(pool), "<p>one\r\ntwo</p>");
}

// Drives the stack by hand: each step writes an element code into the parser and calls the stack
// method, so the document's own text plays no part. The steps build on each other through stack
// and count, so their order cannot be changed.
TEST(SegmentCapture, StackOfOpenElements) {
  one_line doc("<p>x</p>");
  html_post& copy = doc.copy;
  unsigned long stack[64] = {};
  int count = 0;
  // A closing tag with nothing on the stack is the one mismatch that returns an error. With
  // another element on top, as further down, the result is 0 and nothing is popped.
  copy.parser.element.data.element = P_CLOSE;
  EXPECT_EQ(copy.capture_html_segment_stack(stack, &count), ERROR_EOD);
  copy.parser.element.data.element = BR_OPEN;
  EXPECT_EQ(copy.capture_html_segment_stack(stack, &count), 0);
  EXPECT_EQ(count, 0) << "an empty element is not pushed";
  copy.parser.element.data.element = DIV_OPEN;
  EXPECT_EQ(copy.capture_html_segment_stack(stack, &count), 0);
  copy.parser.element.data.element = P_CLOSE;
  EXPECT_EQ(copy.capture_html_segment_stack(stack, &count), 0);
  EXPECT_EQ(count, 1) << "a closing tag that does not match leaves the stack";
  EXPECT_EQ(stack[0], DIV_OPEN);
  copy.parser.element.data.element = P_OPEN;
  // One entry, the DIV, is already there, so 61 pushes bring the count to 62. ASSERT stops at the
  // first push that fails, before the counts below lose their meaning.
  for (int n = 1; n < 62; ++n) ASSERT_EQ(copy.capture_html_segment_stack(stack, &count), 0) << n;
  EXPECT_EQ(count, 62);
  // The limit is 62 entries though the array has 64 slots, and a refused push leaves the count as
  // it was.
  EXPECT_EQ(copy.capture_html_segment_stack(stack, &count), ERROR_OVERFLOW) << "the 63rd push";
  EXPECT_EQ(count, 62);
  copy.parser.element.data.element = P_CLOSE;
  EXPECT_EQ(copy.capture_html_segment_stack(stack, &count), 0);
  EXPECT_EQ(count, 61);
  // Popping the 62nd entry clears its slot, index 61.
  EXPECT_EQ(stack[61], 0u);
}

// Each row fixes the exact line breaks, tabs and blanks. Every cell ends in a tab, the last one
// too, and the row ends in a line break, hence "a\tb c\t\r\n". Outside PRE a run of blanks shrinks
// to one, and to none at the start or after a break, so "  <br>   y  z" gives "\r\ny z".
TEST(SegmentCapture, PlainText) {
  struct row {
    const char* name;
    std::string body;
    std::u16string text;
  };
  const row rows[] = {
      {"paragraph, entity and list", "<p>a&amp;b</p><ul><li>x</li></ul>", u"\r\na&b\r\n\r\n\r\n o x"},
      {"a table row", "<table><tr><td>a</td><td>b c</td></tr></table>", u"a\tb c\t\r\n"},
      {"white space at the start and after a break", "  <br>   y  z", u"\r\ny z"},
      {"PRE keeps its white space", "<pre>a   b</pre> c", u"a   b c"},
      {"an unknown entity", "x&bogus;y", u"x?y"},
      {"objects as words",
       "<img src=\"a.png\"><input><textarea></textarea><select></select><button></button><object></object>",
       u"[IMAGE][INPUT][INPUT][LIST][BUTTON][OBJECT]"},
      {"headings and blocks", "<h2>T</h2><div>d</div>", u"\r\nT\r\n\r\nd"},
      {"bytes of the code page", "caf\xe9", u"caf\u00e9"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    one_line doc(r.body);
    xStringPool pool;
    // Success is exactly 0 here, not a count of items as in capture_html_segment.
    EXPECT_EQ(doc.copy.translate_segment_to_text(&pool, doc.begin, 0, doc.end, 0), 0);
    EXPECT_EQ(pool_units(pool), r.text);
  }
}

TEST(SegmentCapture, PreformattedLinesEndInCrLf) {
  page doc("<html><body><pre>a\r  b</pre>\r</body></html>");
  html_post copy;
  ASSERT_GE(copy.parser.setup(&doc.document, -1, -1, -1, -1), 0);
  xStringPool pool;
  edx_select_s area{};
  area.start_column = 12;
  area.end_line = 1;
  area.end_column = 9;
  EXPECT_EQ(copy.translate_segment_to_text(&pool, &area), 0);
  EXPECT_EQ(pool_units(pool), u"a\r\n  b");
}

// Named entities of HTML read as their characters in documents of every
// type, an HTML5 page (read with an XML vocabulary) included.
TEST(SegmentCapture, NamedEntitiesInEveryKindOfPage) {
  for (const char* start : {"<html><body>", "<!DOCTYPE html>\r<html><body>",
                            "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r<html><body>"}) {
    SCOPED_TRACE(start);
    const std::string head = start;
    const std::string body = "caf&eacute; &amp; &bogus; &#233;";
    page doc((head + body + "</body></html>").c_str());
    html_post copy;
    ASSERT_GE(copy.parser.setup(&doc.document, -1, -1, -1, -1), 0);
    // Line and column of the body follow from the head. For "<!DOCTYPE html>\r<html><body>" there
    // is one "\r", so the line is 1, and 28 characters less the 16 up to and including the "\r"
    // give column 12.
    const int line = static_cast<int>(std::count(head.begin(), head.end(), '\r'));
    const int column = static_cast<int>(head.size() - (head.rfind('\r') == std::string::npos ? 0 : head.rfind('\r') + 1));
    xStringPool pool;
    EXPECT_EQ(copy.translate_segment_to_text(&pool, column, line, column + static_cast<int>(body.size()), line), 0);
    // The named and the decimal reference both give U+00E9, and the unknown name becomes a single
    // question mark.
    EXPECT_EQ(pool_units(pool), u"caf\u00e9 & ? \u00e9");
  }
}

TEST(SegmentCapture, ObjectType) {
  // Has to come before the checks, which compare with the ids that registered_id returns.
  clipboard::register_formats();
  html_post copy;
  // Starts at a value other than 0, so that an output left unwritten would not pass for "no
  // format".
  unsigned long format = 1;
  int type = 0;
  EXPECT_EQ(copy.get_object_type("/pictures/chart.png", &format, &type), 0);
  EXPECT_EQ(type, 12295);
  EXPECT_EQ(format, clipboard::registered_id(CBF_PNG));
  EXPECT_EQ(copy.get_object_type("/pictures/chart.bmp", &format, &type), 0);
  EXPECT_EQ(static_cast<uint32_t>(type), FT_BITMAP);
  // A bitmap is given no registered format: the id left by the PNG call must be overwritten with
  // 0.
  EXPECT_EQ(format, 0u);
  // No extension: the content tells.
  const std::string path = ::testing::TempDir() + "segment_capture_picture";
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'};
    std::fwrite(gif, 1, sizeof gif, file);
    // Closed before the call below, so that the bytes are in the file when its content is read.
    std::fclose(file);
  }
  EXPECT_EQ(copy.get_object_type(path.c_str(), &format, &type), 0);
  EXPECT_EQ(static_cast<uint32_t>(type), FT_GIF);
  EXPECT_EQ(format, clipboard::registered_id(CBF_GIF));
  std::remove(path.c_str());
}

// References of copied objects pointed at their temporary copies: only
// copies made for this purpose (flag 0) are taken, URIs are left alone.
class ObjectSubstitution : public ::testing::Test {
 protected:
  // Starts from an empty list of copied files and a record of its own: a byte copy of the
  // application's record in which only the temporary path and base name change, so temporary
  // copies land in the test's folder. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    copy_paste::arm_destroy();
    folder = platform::temp_folder() + "segment_capture_test/";
    platform::fs_make_directory(folder.c_str());
    std::memcpy(&record, support::app(), sizeof record);
    support::set_record_text(record.tmp_path, folder);
    support::set_record_text(record.tmp_base, "sc");
    platform::ui_set_quiet(true);
    ASSERT_EQ(copy_paste::set_app_data(&record), 0);
  }
  // The list is emptied while the test's record is still set, and only then is the application's
  // own record put back.
  void TearDown() override {
    copy_paste::arm_destroy();
    copy_paste::set_app_data(support::app());
    platform::ui_set_quiet(false);
  }
  // Registers a source file and returns the temporary name that arm_add_file wrote into the entry,
  // which the test later looks for in the tag.
  std::string add(const char* source, uint8_t flag) {
    cb_arm_entry_s entry{};
    std::snprintf(entry.source, sizeof entry.source, "%s", source);
    entry.flag = flag;
    EXPECT_EQ(copy_paste().arm_add_file(&entry, nullptr), 0) << source;
    return entry.temp_name;
  }
  // Static, so the record handed to set_app_data does not go away with the fixture object.
  static dll_control_s record;
  std::string folder;
};
dll_control_s ObjectSubstitution::record;

// The same picture is added twice, first with flag 1 and then with flag 0 and other letter case.
// The image row must find the second entry, so the relative "pics/a.png" has to be resolved,
// compared without case, and matched past the entry with the wrong flag.
TEST_F(ObjectSubstitution, ReferenceToTheTemporaryCopy) {
  const std::string copied = add("/docs/pics/a.png", 1);
  const std::string fresh = add("/DOCS/pics/A.png", 0);
  add("/docs/pics/b.png", 1);
  struct row {
    const char* name;
    std::string tag;
    // A URI gives ERROR_SOFT, while a missing reference or a missing copy gives ERROR_EOD, so a
    // caller can tell them apart.
    int result;
    std::string url;  // what the reference becomes (empty: not written)
  };
  const row rows[] = {
      {"an image with a copy of its own", "<img src=\"pics/a.png\" alt=\"x\">", 0, "file://" + fresh},
      {"an object by its HREF", "<object href=\"/docs/pics/a.png\">", 0, "file://" + fresh},
      {"only copies of a copy", "<img src=\"pics/b.png\">", ERROR_EOD, ""},
      {"a URI", "<img src=\"http://example.com/a.png\">", ERROR_SOFT, ""},
      {"no reference", "<img alt=\"a\">", ERROR_EOD, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string text = "<html><body>" + r.tag + "</body></html>";
    page doc(text.c_str());
    html_post copy;
    ASSERT_GE(copy.parser.setup(&doc.document, -1, -1, -1, -1), 0);
    copy.md = &doc.document;
    ASSERT_GE(copy.parser.element.read_tag(&doc.document, 12, 0, 0), 0);
    // A known text in the buffer shows that a refusal writes nothing to it.
    char tag[8192] = "unchanged";
    EXPECT_EQ(copy.substitute_object(tag, sizeof tag), r.result);
    if (r.url.empty()) {
      EXPECT_STREQ(tag, "unchanged");
    } else {
      // The quotes are part of the search, so the new address must be the whole value of the
      // attribute.
      EXPECT_NE(std::string(tag).find("\"" + r.url + "\""), std::string::npos) << tag;
      EXPECT_EQ(std::string(tag).find(copied), std::string::npos) << tag;
    }
  }
}

}  // namespace
