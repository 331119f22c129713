// The copy of a selection of HTML code and of the object at the caret: the
// CF_HTML block with its context fields, the text, the refusals, the image
// files copied to temporary resources, and the copies pasted back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Clipboard/copy/html_post.h"
#include "FrameWork/Clipboard/copy/tests/clipboard_reading.h"
#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/Clipboard/paste/tests/html_paste_support.h"
#include "FrameWork/Clipboard/resources/arm_table.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "FrameWork/Support/core/app_record.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/window.h"

namespace {

using copy_test::clipboard_format;
using copy_test::control_read;
using copy_test::format_present;
using copy_test::put_marker;
using copy_test::read_control;
using paste_test::page;
using paste_test::shown_text;

// The result of a copy that finds only tags and blanks. The value has its top bit set, so the cast
// makes it negative and callers that test for less than 0 see a failure.
constexpr int NOTHING_SELECTED = static_cast<int>(0x82100000u);

// A 2 x 2 picture.
const std::string PNG_BYTES(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x02\x00"
    "\x00\x00\xfd\xd4\x9a\x73\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x44\x0c\x60\xf2\x3f\x00"
    "\x1b\xf2\x03\xfd\xf3\xe7\x4b\xb1\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    74);

// The CF_HTML block of the clipboard, cut at its first NUL, and its header.
struct posted_html {
  // Filled by the constructor, so an object must be made after the copy it is to show and does not
  // follow later changes of the clipboard.
  std::string block;
  cb_html_header header;
  posted_html() {
    block = clipboard_format(clipboard::registered_id(CBF_HTML));
    // Cut at the NUL so that the size of the block can be compared with end_html.
    block = std::string(block.c_str());
    clipboard::html_load_header(&header, block.data(), static_cast<int>(block.size()));
  }
  std::string between(int from, int to) const {
    // Offsets that are negative, reversed or past the end give a marker text. The comparison then
    // fails with something readable, where substr could throw.
    return from >= 0 && to >= from && static_cast<size_t>(to) <= block.size()
               ? block.substr(static_cast<size_t>(from), static_cast<size_t>(to - from))
               : std::string("<bad offsets>");
  }
};

std::u16string posted_unicode() {
  const std::string bytes = clipboard_format(win::CF_UNICODETEXT);
  std::u16string units(bytes.size() / 2, u'\0');
  std::memcpy(units.data(), bytes.data(), units.size() * 2);
  // Ends at the first NUL, since the block can hold more units than the text.
  return std::u16string(units.c_str());
}

// Cuts each unit down to a char, which is enough for the ASCII texts compared here.
std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Copies a linear selection of one line of a document.
int copy_range(page* p, int line, int from, int to, int clue = 0) {
  // Mode 1 is the linear selection, and the end column is exclusive. The copy object is gone when
  // this returns, before the tests read the clipboard.
  p->exchange.set_select(from, line, to, line, 1, clue);
  html_post copy;
  return copy.copy_text(&p->exchange);
}

// The temporary image entries outlive a copy object, so TearDown destroys them. Without that,
// entries of one test would still be there when the image test counts its own.
class LinearCopy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { clipboard::register_formats(); }
  void SetUp() override { platform::ui_set_quiet(true); }
  void TearDown() override {
    platform::ui_set_quiet(false);
    copy_paste::arm_destroy();
  }
};

// The selection lies inside a div and a p. Their start tags must come before it and their end tags
// after it, marked as context, so that a reader can tell them from what was selected.
TEST_F(LinearCopy, SelectionInsideAParagraphCarriesItsContext) {
  const std::string line = "<div class=\"d\"><p id=\"x\">Hello <b>world</b> again</p></div>";
  page p(("<html><body>\r" + line + "\r</body></html>").c_str());
  const std::string selected = "Hello <b>world</b> again";
  const int from = static_cast<int>(line.find("Hello"));
  ASSERT_EQ(copy_range(&p, 1, from, from + static_cast<int>(selected.size())), 0);

  posted_html html;
  EXPECT_EQ(html.header.end_html, static_cast<int>(html.block.size()));
  // The selection offsets hold exactly the selected code, while the fragment begins earlier, with
  // the context's start tags.
  EXPECT_EQ(html.between(html.header.start_selection, html.header.end_selection), selected);
  EXPECT_EQ(html.between(html.header.start_fragment, html.header.start_selection),
            "<!-- Field: OpenElements -->\r\n<div class=\"d\"><p id=\"x\"><!-- Field: /OpenElements -->\r\n");
  // Both end together, because the closing tags of the context come after the fragment.
  EXPECT_EQ(html.header.end_fragment, html.header.end_selection);
  const std::string after = html.between(html.header.end_fragment, html.header.end_html);
  EXPECT_EQ(after.find("<!--EndFragment-->\r\n<!-- Field: CloseElements -->\r\n"), 0u) << after;
  const size_t close_p = after.find("</p>"), close_div = after.find("</div>");
  EXPECT_NE(close_p, std::string::npos) << after;
  // The end tags come innermost first: p was opened last and is closed before div.
  EXPECT_LT(close_p, close_div) << after;
  EXPECT_NE(after.find("</BODY>\r\n</HTML>\r\n"), std::string::npos) << after;
  EXPECT_NE(html.between(html.header.start_html, html.header.start_fragment).find("<TITLE>Selected Text</TITLE>"),
            std::string::npos);
  EXPECT_NE(html.header.source_url.find("page.htm"), std::string::npos);
  // The plain text has the words of the selection without its tags.
  EXPECT_EQ(narrow(posted_unicode()), "Hello world again");

  control_read control;
  ASSERT_EQ(read_control(&control), 0);
  EXPECT_EQ(control.record.type, CB_OP_HTML);
  EXPECT_EQ(control.record.flags, 0x40000u);  // a phrase element, no block
  // String 3 is the list of copied images, empty for code without any.
  EXPECT_STREQ(control.strings[3], "");
}

// Each row selects one piece of a line and compares the complete flags word, so a bit too many
// fails as well as one missing. The row and the cell differ by 0x400000 alone, which appears only
// when the tr itself is selected.
TEST_F(LinearCopy, ControlFlagsFollowWhatTheSelectionHolds) {
  struct row {
    const char* name;
    std::string line;
    std::string selected;
    uint32_t flags;
  } rows[] = {
      {"plain text", "<p>one two</p>", "one", 0},
      {"a block", "<p>a</p><p>b</p>", "<p>b</p>", 0x1020000},
      {"a list item", "<ul><li>a</li><li>b</li></ul>", "<li>b</li>", 0x4020000},
      {"a table row", "<table><tr><td>a</td></tr><tr><td>b</td></tr></table>", "<tr><td>b</td></tr>",
       0x120000 | 0x400000 | 0x800000},
      {"a cell", "<table><tr><td>a</td><td>b</td></tr></table>", "<td>b</td>", 0x120000 | 0x800000},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    page p(("<html><body>\r" + r.line + "\r</body></html>").c_str());
    // The same string gives start and length, so the selection takes the piece and nothing around
    // it.
    const int from = static_cast<int>(r.line.rfind(r.selected));
    ASSERT_EQ(copy_range(&p, 1, from, from + static_cast<int>(r.selected.size())), 0);
    control_read control;
    ASSERT_EQ(read_control(&control), 0);
    EXPECT_EQ(control.record.flags, r.flags) << std::hex << control.record.flags;
  }
}

// A selection that contains html, head and body needs no frame around it. The document's title is
// T, so the title "Selected Text" could come only from an added head.
TEST_F(LinearCopy, WholeDocumentAddsNoHeadOrEndCode) {
  const char* text = "<html><head><title>T</title></head><body><p>all</p></body></html>";
  page p(text);
  ASSERT_EQ(copy_range(&p, 0, 0, static_cast<int>(std::strlen(text))), 0);
  posted_html html;
  EXPECT_EQ(html.block.find("<TITLE>Selected Text"), std::string::npos) << html.block;
  EXPECT_EQ(html.block.find("</BODY>\r\n</HTML>"), std::string::npos) << html.block;
  // The selection is the complete document, unchanged.
  EXPECT_EQ(html.between(html.header.start_selection, html.header.end_selection), text);
  EXPECT_EQ(html.header.end_html, static_cast<int>(html.block.size()));
  control_read control;
  ASSERT_EQ(read_control(&control), 0);
  // Only this bit is tested here; the others depend on what the document holds.
  EXPECT_NE(control.record.flags & 0x10000u, 0u);
}

// The selected part holds tags and blanks but no text. That counts as nothing selected, and one
// message says so.
TEST_F(LinearCopy, TagsOnlyPostNothing) {
  const std::string line = "<p>x</p><b> </b> <i></i><p>y</p>";
  page p(("<html><body>\r" + line + "\r</body></html>").c_str());
  put_marker();
  const uint64_t boxes = platform::ui_box_count();
  // Starts at the b tag and ends before the last paragraph, so neither x nor y is part of it.
  const int from = static_cast<int>(line.find("<b>"));
  EXPECT_EQ(copy_range(&p, 1, from, static_cast<int>(line.rfind("<p>"))), NOTHING_SELECTED);
  EXPECT_EQ(platform::ui_box_count(), boxes + 1);
  EXPECT_NE(platform::ui_last_box_text().find("Nothing selected to copy."), std::string::npos);
  // No copy format was posted, and the marker's text is gone too: the clipboard ends up empty and
  // does not keep its old contents.
  EXPECT_FALSE(format_present(clipboard::registered_id(CBF_CONTROL)));
  EXPECT_FALSE(format_present(clipboard::registered_id(CBF_HTML)));
  EXPECT_FALSE(format_present(win::CF_TEXT));
}

// Tries both sides of the limit. The 62 divs are counted besides html and body; one more and the
// copy is refused.
TEST_F(LinearCopy, EnclosingElementsFillTheStackUpTo62) {
  for (const int depth : {62, 63}) {
    SCOPED_TRACE(depth);
    std::string line;
    for (int n = 0; n < depth; ++n) line += "<div>";
    const int from = static_cast<int>(line.size());
    line += "deep";
    for (int n = 0; n < depth; ++n) line += "</div>";
    page p(("<html><body>\r" + line + "\r</body></html>").c_str());
    const uint64_t boxes = platform::ui_box_count();
    const int result = copy_range(&p, 1, from, from + 4);
    if (depth == 62) {
      EXPECT_EQ(result, 0);
      posted_html html;
      EXPECT_EQ(html.between(html.header.start_selection, html.header.end_selection), "deep");
      size_t closings = 0;
      for (size_t at = html.block.find("</div>"); at != std::string::npos; at = html.block.find("</div>", at + 1))
        ++closings;
      // The selected word has no tags, so each of these end tags comes from the context, and one
      // too few would show a level lost at the limit.
      EXPECT_EQ(closings, 62u);
    } else {
      // The copy is cancelled with one message and not posted with part of its context.
      EXPECT_EQ(result, ERROR_CANCEL);
      EXPECT_EQ(platform::ui_box_count(), boxes + 1);
      EXPECT_NE(platform::ui_last_box_text().find("Too many nested elements to stack."), std::string::npos);
    }
  }
}

// Tables nested 50 deep hold more elements than the stack has room for.
TEST_F(LinearCopy, DeeplyNestedTablesAreRefused) {
  // Each level opens a table, a tr and a td, so 50 levels make 150 open elements, far over the
  // limit.
  std::string line;
  for (int n = 0; n < 50; ++n) line += "<table><tr><td>";
  const int from = static_cast<int>(line.size());
  line += "inside";
  for (int n = 0; n < 50; ++n) line += "</td></tr></table>";
  page p(("<html><body>\r" + line + "\r</body></html>").c_str());
  EXPECT_EQ(copy_range(&p, 1, from, from + 6), ERROR_CANCEL);
  EXPECT_NE(platform::ui_last_box_text().find("Too many nested elements"), std::string::npos);
}

TEST_F(LinearCopy, BlockSelectionLeavesTheClipboardEmpty) {
  page p("<html><body>\r<p>one</p>\r<p>two</p>\r</body></html>");
  put_marker();
  // Mode 2 is the block selection. The copy reports success, yet the marker is gone and no format
  // takes its place.
  p.exchange.set_select(3, 1, 5, 2, 2, 0);
  {
    html_post copy;
    EXPECT_EQ(copy.copy_text(&p.exchange), 0);
  }
  EXPECT_FALSE(format_present(win::CF_TEXT));
  EXPECT_FALSE(format_present(clipboard::registered_id(CBF_HTML)));
  // With no selection at all the same call answers with a soft error.
  p.exchange.select_mode = 0;
  html_post copy;
  EXPECT_EQ(copy.copy_text(&p.exchange), ERROR_SOFT);
}

TEST_F(LinearCopy, WholeTableAlsoGoesAsCsv) {
  const std::string line = "<table><tr><td>a</td><td>1,5</td></tr><tr><td>b</td><td>c</td></tr></table>";
  page p(("<html><body>\r" + line + "\r</body></html>").c_str());
  // Puts the caret into the first cell. copy_range then sets only the selection, with clue 7 for a
  // whole table.
  p.caret(static_cast<int>(line.find(">a<")) + 1, 1);
  ASSERT_EQ(copy_range(&p, 1, 0, static_cast<int>(line.size()), 7), 0);
  control_read control;
  ASSERT_EQ(read_control(&control), 0);
  // The clue changes the operation from plain HTML to a table, the kind for which the CSV is
  // expected.
  EXPECT_EQ(control.record.type, CB_OP_TABLE);
  const std::string csv = std::string(clipboard_format(clipboard::registered_id(CBF_CSV)).c_str());
  // The comma in 1,5 stays inside its quotes, so it does not part the cell in two.
  EXPECT_EQ(csv, "\"a\",\"1,5\"\r\n\"b\",\"c\"\r\n");
  // The same cells in the text are parted by tabs, where the comma needs no quoting.
  EXPECT_EQ(narrow(posted_unicode()).find("a\t1,5\t"), 0u);
}

// A folder with a picture and a page that refers to it.
struct picture_folder {
  // Unique for each object: the clock tells runs apart and the counter tells apart objects made
  // within one tick.
  std::filesystem::path folder;
  picture_folder() {
    static int made = 0;
    folder = std::filesystem::temp_directory_path() /
             ("cadrel_linear_copy_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "_" + std::to_string(++made));
    test_files::write_file_with_folders(folder / "pic.png", PNG_BYTES);
    test_files::write_file(folder / "bg.png", PNG_BYTES);
    // Has the name of a picture but not the content, for the case where only reading the file can
    // tell.
    test_files::write_file(folder / "text.png", "not a picture at all");
  }
  ~picture_folder() {
    std::error_code ignored;
    // The error code overload reports a failure instead of throwing, which a destructor must not
    // do.
    std::filesystem::remove_all(folder, ignored);
  }
  // A page name inside the folder, against which relative references such as pic.png are found.
  std::string page_name() const { return (folder / "page.htm").string(); }
};

// Copies the same code twice. Each time the two local pictures must be listed, and the http
// address and the missing file must not.
TEST_F(LinearCopy, ImagesOfTheCodeGoToTemporaryCopies) {
  picture_folder files;
  const std::string line =
      "<p><img src=\"pic.png\"> and <img src=\"http://example.com/x.png\"> and "
      "<span style=\"background-image: url(bg.png)\">t</span> and <img src=\"gone.png\"></p>";
  const std::string text = "<html><body>\r" + line + "\r</body></html>";
  std::string first_list;
  for (int copy_number = 0; copy_number < 2; ++copy_number) {
    SCOPED_TRACE(copy_number);
    page p(text.c_str(), files.page_name().c_str());
    // Starts after "<p>" and stops before "</p>", so only the paragraph's content is selected.
    ASSERT_EQ(copy_range(&p, 1, 3, static_cast<int>(line.size()) - 4), 0);
    control_read control;
    ASSERT_EQ(read_control(&control), 0);
    const std::string list = control.strings[3];
    EXPECT_EQ(list.find("\"pic.png\","), 0u) << list;
    // Entries are parted by the two characters backslash and r and not by a real carriage return,
    // hence the +2 below and the check that no \r occurs.
    const size_t parted = list.find("\\r");
    ASSERT_NE(parted, std::string::npos) << list;
    EXPECT_EQ(list.find("\"bg.png\","), parted + 2) << list;
    EXPECT_EQ(list.find("example.com"), std::string::npos) << list;
    EXPECT_EQ(list.find("gone.png"), std::string::npos) << list;
    EXPECT_EQ(list.find('\r'), std::string::npos);
    // Each copy made entries of its own, whose temporary files hold the
    // picture and are named in the list.
    copy_paste table;
    int copies = 0;
    // Goes through all slots, passing over those without an entry or a temporary file, and counts
    // the entries made for pic.png.
    for (int n = 0; n < clip_resources::slot_total(); ++n) {
      cb_arm_entry_s entry{};
      if (table.arm_get_entry(n, &entry) < 0 || entry.temp_name[0] == 0) continue;
      if (std::filesystem::path(entry.source) != files.folder / "pic.png") continue;
      ++copies;
      EXPECT_EQ(entry.flag, 1);
      EXPECT_EQ(test_files::read_file(entry.temp_name), PNG_BYTES);
      char listed[16384] = {};
      ASSERT_EQ(table.arm_entry_to_string(&entry, listed, sizeof listed), 0);
      // After the second copy there are two entries for the picture. The count picks the later
      // one, whose text must be in the list just read.
      if (copies == copy_number + 1) EXPECT_NE(list.find(listed), std::string::npos) << list << "\n" << listed;
    }
    // One entry after the first copy and two after the second: a repeated copy does not reuse the
    // earlier temporary file.
    EXPECT_EQ(copies, copy_number + 1);
    if (copy_number == 0) first_list = list;
    else EXPECT_NE(list, first_list);  // a copy's own entries are never matched again
  }
  page untitled(text.c_str(), "");
  // The same code from a page without a name: there is no folder to find the pictures in, so the
  // list stays empty.
  ASSERT_EQ(copy_range(&untitled, 1, 3, static_cast<int>(line.size()) - 4), 0);
  control_read control;
  ASSERT_EQ(read_control(&control), 0);
  EXPECT_STREQ(control.strings[3], "");
}

// Mode 4 copies the element at the caret. Each row gives the result, the message if one is due,
// and the formats expected; even the refused elements leave their tag as text.
TEST_F(LinearCopy, ObjectAtTheCaret) {
  picture_folder files;
  struct row {
    const char* name;
    std::string tag;
    int result;
    const char* box;  // null: no message
    int operation;    // -1: no control record
    uint32_t flags;
    bool picture;
  } rows[] = {
      {"a PNG picture", "<img src=\"pic.png\" alt=\"p\">", 0, nullptr, CB_OP_IMAGE, 0xD, true},
      {"a missing picture", "<img src=\"gone.png\">", 0, nullptr, 11, 0x5, false},
      {"a select control", "<select name=\"s\">", ERROR_EOD, "Cannot copy form select control data type", -1, 0,
       false},
      {"a form button", "<button name=\"b\">", ERROR_SOFT, "Cannot copy form button data type", -1, 0, false},
      {"an input", "<input type=\"text\" name=\"i\">", ERROR_EOD, nullptr, -1, 0, false},
      {"a paragraph", "<p class=\"c\">", 0, nullptr, 11, 0x5, false},
      {"a picture file that holds no picture", "<img src=\"text.png\">", 0, nullptr, 11, 0x5, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string line = "<div>" + r.tag + "x</div>";
    page p(("<html><body>\r" + line + "\r</body></html>").c_str(), files.page_name().c_str());
    // The tag starts at column 5, behind "<div>", so column 7 lies within it in each row.
    p.caret(7, 1);
    p.exchange.select_mode = 4;
    // The marker makes sure that the text read below comes from this copy: left in place, it would
    // not equal the tag.
    put_marker();
    const uint64_t boxes = platform::ui_box_count();
    {
      html_post copy;
      EXPECT_EQ(copy.copy_text(&p.exchange), r.result);
    }
    // Exactly one message where a text is given and none otherwise.
    EXPECT_EQ(platform::ui_box_count(), boxes + (r.box ? 1 : 0));
    if (r.box) EXPECT_NE(platform::ui_last_box_text().find(r.box), std::string::npos) << platform::ui_last_box_text();
    EXPECT_EQ(std::string(clipboard_format(win::CF_TEXT).c_str()), r.tag);
    EXPECT_EQ(format_present(win::CF_DIB), r.picture);
    // The PNG format has the bytes of the file as they are, while the bitmap is checked only for
    // its presence.
    EXPECT_EQ(clipboard_format(clipboard::registered_id(CBF_PNG)), r.picture ? PNG_BYTES : "");
    // Only the input element is expected to post the HTML format.
    EXPECT_EQ(format_present(clipboard::registered_id(CBF_HTML)), r.tag.find("<input") == 0);
    control_read control;
    if (r.operation < 0) {
      // Those that end in an error leave no control record, so the checks below do not apply to
      // them.
      EXPECT_FALSE(format_present(clipboard::registered_id(CBF_CONTROL)));
      continue;
    }
    ASSERT_EQ(read_control(&control), 0);
    // A picture that is missing or cannot be read gives the same operation and flags as the
    // paragraph: the element is copied as code, not as an image.
    EXPECT_EQ(control.record.type, r.operation);
    EXPECT_EQ(control.record.flags, r.flags);
    const std::string objects = clipboard_format(clipboard::registered_id(CBF_OBJECTS));
    if (!r.picture) {
      EXPECT_EQ(objects, "");
      continue;
    }
    EXPECT_EQ(std::filesystem::path(control.strings[0]), files.folder / "pic.png");
    // One picture makes one record. The size is asserted before the memcpy, which would otherwise
    // read past a shorter block.
    ASSERT_EQ(objects.size(), sizeof(cb_object_s));
    cb_object_s record{};
    std::memcpy(&record, objects.data(), sizeof record);
    EXPECT_EQ(std::filesystem::path(record.path), files.folder / "pic.png");
    // The record keeps the reference as written in the page next to the full path of the file.
    EXPECT_STREQ(record.reference, "pic.png");
    EXPECT_EQ(record.element, 0x1000003C);
    EXPECT_EQ(record.flags, 0x80000001u);
  }
}

// A frame window of the test's own owns the clipboard, as the program's
// frame does: it would render the announced formats on request.
struct owner_frame {
  // Taken before the constructor's body replaces the frame, so that the destructor can put it
  // back.
  HWND saved = support::app()->hwFrame;
  HWND frame = nullptr;
  owner_frame() {
    // The window class is registered once per process, since a second registration of the same
    // name would fail. The static keeps the first answer for later objects.
    static const bool registered = [] {
      win::WNDCLASSEXA wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = win::DefWindowProcA;
      wc.lpszClassName = "linear_copy_owner_frame";
      return win::RegisterClassExA(&wc) != 0;
    }();
    if (registered)
      frame = win::CreateWindowExA(0, "linear_copy_owner_frame", "", 0, 0, 0, 10, 10, win::HWND_MESSAGE, nullptr, nullptr,
                              nullptr);
    // If no window was made this is null, which the test asserts against before it copies.
    support::app()->hwFrame = frame;
  }
  ~owner_frame() {
    if (frame != nullptr) win::DestroyWindow(frame);
    // The program's frame is put back, so that later tests do not use the destroyed window.
    support::app()->hwFrame = saved;
  }
};

// A delayed copy only announces its formats and leaves their data for later, which needs a window
// that owns the clipboard. Each row gives the selection, the operation to be remembered and the
// formats to be announced.
TEST_F(LinearCopy, DelayedCopiesAnnounceTheirFormats) {
  const std::string line = "<div><img src=\"pic.png\"></div><table><tr><td>a</td></tr></table>";
  const int table = static_cast<int>(line.find("<table"));
  struct row {
    const char* name;
    int mode, clue;
    int caret;  // column on line 1
    int operation;
    std::vector<unsigned> announced;
  } rows[] = {
      {"a whole table", 1, 7, table + 1, CB_OP_TABLE,
       {clipboard::registered_id(CBF_CONTROL), clipboard::registered_id(CBF_HTML), win::CF_TEXT,
        clipboard::registered_id(CBF_CSV)}},
      {"code", 1, 0, 1, CB_OP_HTML,
       {clipboard::registered_id(CBF_CONTROL), clipboard::registered_id(CBF_HTML), win::CF_TEXT}},
      {"table cells", 3, 3, table + 1, CB_OP_TABLE_CELLS,
       {clipboard::registered_id(CBF_CONTROL), clipboard::registered_id(CBF_DATA),
        clipboard::registered_id(CBF_HTML), win::CF_TEXT, clipboard::registered_id(CBF_CSV)}},
      {"an image", 4, 0, 8, CB_OP_IMAGE,
       {win::CF_DIB, clipboard::registered_id(CBF_PNG), win::CF_TEXT, clipboard::registered_id(CBF_CONTROL)}},
  };
  owner_frame owner;
  ASSERT_NE(owner.frame, nullptr);
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    page p(("<html><body>\r" + line + "\r</body></html>").c_str());
    // All rows select the whole line; mode, clue and caret decide what is copied. For the image,
    // column 8 lies inside the img tag, which follows the 5 characters of "<div>".
    p.exchange.set_select(0, 1, static_cast<int>(line.size()), 1, r.mode, r.clue);
    p.caret(r.caret, 1);
    html_post copy;
    // The image case is given its document here before the delayed copy; the other modes start
    // without this call.
    if (r.mode == 4) ASSERT_GE(copy.setup_sgml_stuff(&p.exchange), 0);
    EXPECT_EQ(copy.copy_text_delayed(&p.exchange), 0);
    // Presence is all that can be checked, as asking for the data would call for the rendering
    // that the plain test window does not do.
    for (const unsigned format : r.announced) EXPECT_TRUE(format_present(format)) << format;
    EXPECT_FALSE(format_present(win::CF_UNICODETEXT));
    cb_delaycon_s delayed{};
    EXPECT_EQ(copy.clip.get_delay_control(&delayed), 0);
    // The copy's clipboard object keeps the pending operation, so it has to be alive when this is
    // read.
    EXPECT_EQ(delayed.type, r.operation);
  }
}

// Copied code pasted into another document by the family's HTML paste.
TEST_F(LinearCopy, CopyPastesBack) {
  // Two paragraphs in a div, of which only the first is copied, so the source has both context and
  // a neighbour around the selection.
  const std::string line = "<div class=\"d\"><p id=\"x\">Hello <b>world</b> again</p><p>next</p></div>";
  page source(("<html><body>\r" + line + "\r</body></html>").c_str());
  const std::string selected = "<p id=\"x\">Hello <b>world</b> again</p>";
  const int from = static_cast<int>(line.find(selected));
  ASSERT_EQ(copy_range(&source, 1, from, from + static_cast<int>(selected.size())), 0);
  page target("<html><body>\r<p>before</p>\r</body></html>");
  // Column 13 is right behind "<p>before</p>".
  target.caret(13, 1);
  {
    html_paste paste;
    EXPECT_EQ(paste.paste_qvx_dispatch(&target.exchange), 0);
  }
  const std::string result = target.text();
  // The paragraph must arrive as one unbroken piece with its id and the b element, and the
  // paragraph already there must remain.
  EXPECT_NE(result.find(selected), std::string::npos) << shown_text(result);
  EXPECT_NE(result.find("<p>before</p>"), std::string::npos) << shown_text(result);
}

}  // namespace
