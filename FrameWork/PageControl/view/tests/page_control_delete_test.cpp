// Deleting on a composed page: Delete and Backspace at table cells, block
// boundaries, placeholders, inline tags and anchors; selections with their
// clean-ups and refusals; overtype; PCM_EDIT_DELETE; and a selected image
// whose source file goes only after an OK.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/PageControl/view/tests/typing_page_fixture.h"
#include "Platform/clock_seam.h"

namespace {

using namespace typing_page_testing;

const char* const DELETE_PAGE =
    "<HTML><BODY>\r\n"
    "<P>one two</P>\r\n"
    "<P>three</P>\r\n"
    "<UL><LI>item</LI></UL>\r\n"
    "<P>&nbsp;</P>\r\n"
    "<P>four</P>\r\n"
    "<TABLE><TR><TD>ab</TD><TD>cd</TD></TR></TABLE>\r\n"
    "<P>x <B>y</B> z &amp; w</P>\r\n"
    "<P>a<A HREF=\"q\">link</A> b c</P>\r\n"
    "</BODY></HTML>\r\n";

constexpr WPARAM KEY_DELETE = 46;

class Deleting : public TypingPage {
 protected:
  void SetUp() override {
    TypingPage::SetUp();
    open_document(DELETE_PAGE);
    original = text();
  }
  void press_delete() { SendMessageA(window, WM_KEYDOWN, KEY_DELETE, 1); }
  void backspace() { SendMessageA(window, WM_CHAR, 8, 1); }
  std::string original;
};

struct boundary_case {
  const char* what;
  const char* before;
  int line;
  int offset;
  bool backward;
  const char* warning;
};

TEST_F(Deleting, BoundariesAreNotCrossedAndSayWhy) {
  const boundary_case cases[] = {
      {"Delete at a cell's end", "</TD><TD>", 6, 0, false, "Cannot delete across table boundary"},
      {"Backspace at a cell's start", "cd", 6, 0, true, "Crossed table boundary"},
      {"paragraph into a list item", "</P>", 2, 0, false, "Cannot cross different block types"},
      {"Delete before an anchor", "<A", 8, 0, false, "Cannot cross anchor boundary"},
  };
  for (const boundary_case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(caret_before(c.before, c.line));
    status_texts().clear();
    const int beeps = view->beep_count;
    if (c.backward)
      backspace();
    else
      press_delete();
    EXPECT_EQ(text(), original);
    EXPECT_EQ(last_status(), c.warning);
    EXPECT_EQ(view->beep_count, beeps + 1);
  }
  // Over a cell's end the caret goes on to the next cell.
  ASSERT_TRUE(caret_before("</TD><TD>", 6));
  press_delete();
  EXPECT_EQ(view->status.caret_x, static_cast<int>(line(6).find("cd")));
}

TEST_F(Deleting, CharactersGoAndParagraphsOfOneKindJoin) {
  const struct {
    const char* what;
    const char* before;
    int line;
    bool backward;
    int changed_line;
    const char* after;
  } cases[] = {
      {"Delete a letter", "ne", 1, false, 1, "<P>oe two</P>"},
      {"Backspace a letter", "e two", 1, true, 1, "<P>e two</P>"},
      {"Delete at a paragraph's end joins the next", "</P>", 1, false, 1, "<P>e twothree</P>"},
      {"the placeholder goes with the next step", "&nbsp;", 3, false, 3, "<P>four</P>"},
      {"the only letter of a bold: the block is re-coded without the empty bold", "y</B>", 5, false, 5,
       "<P>x z &amp; w</P>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(caret_before(c.before, c.line));
    if (c.backward)
      backspace();
    else
      press_delete();
    EXPECT_EQ(line(c.changed_line), c.after);
  }
  // Each deletion was one undo step: undoing them all gives the original bytes.
  md_undo_entry_s selection{};
  for (int i = 0; i < 5; ++i) ASSERT_GE(document.undo(1, &selection), 0) << i;
  EXPECT_EQ(text(), original);
}

TEST_F(Deleting, AFieldInTheWayGoesWhole) {
  // Forward into its opening comment and back over its closing one; the page
  // shows a field's comments as text, with caret places inside them.
  const struct {
    const char* before;
    bool backward;
  } cases[] = {{"<!-- Field: Mark", false}, {"c</P>", true}, {"Field: Mark", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    document.close();
    open_document("<HTML><BODY>\r\n<P>a<!-- Field: Mark -->b<!-- Field: /Mark -->c</P>\r\n</BODY></HTML>\r\n");
    ASSERT_TRUE(caret_before(c.before, 1));
    if (c.backward)
      backspace();
    else
      press_delete();
    EXPECT_EQ(line(1), "<P>ac</P>");
    md_undo_entry_s selection{};
    ASSERT_GE(document.undo(1, &selection), 0);
    EXPECT_EQ(line(1), "<P>a<!-- Field: Mark -->b<!-- Field: /Mark -->c</P>");
  }
}

TEST_F(Deleting, OvertypeRemovesAWholeEntity) {
  int32_t overtype = 0;
  view->keyboard_state = reinterpret_cast<int64_t>(&overtype);
  ASSERT_TRUE(caret_before("&amp;", 7));
  SendMessageA(window, WM_CHAR, 'Q', 1);
  EXPECT_EQ(line(7), "<P>x <B>y</B> z Q w</P>");
  // A tag is not overtyped: the character goes in before it.
  ASSERT_TRUE(caret_before("<A", 8));
  SendMessageA(window, WM_CHAR, 'R', 1);
  EXPECT_EQ(line(8), "<P>aR<A HREF=\"q\">link</A> b c</P>");
  view->keyboard_state = 0;
}

TEST_F(Deleting, SelectionsCollapseOrphanSpacesOrAreRefused) {
  const std::string l = line(8);
  const int b = static_cast<int>(l.find(" b ")) + 1;
  ASSERT_EQ(view->select_linear_area(b, 8, b + 1, 8, 0), 0);
  press_delete();
  EXPECT_EQ(line(8), "<P>a<A HREF=\"q\">link</A> c</P>");
  EXPECT_EQ(view->status.sel_mode, 0);
  // From inside the link to beyond it.
  const std::string m = line(8);
  ASSERT_EQ(view->select_linear_area(static_cast<int>(m.find("ink")), 8, static_cast<int>(m.find(" c")), 8, 0), 0);
  status_texts().clear();
  press_delete();
  EXPECT_EQ(line(8), m);
  EXPECT_EQ(last_status(), "Cannot cross unresolved anchor tags");
}

TEST_F(Deleting, ASelectionAcrossBlocksJoinsOnlyBlocksOfOneKind) {
  // From "two" in the first paragraph into "three" in the second: joined.
  ASSERT_EQ(view->select_linear_area(7, 1, 5, 2, 0), 0);
  press_delete();
  EXPECT_EQ(line(1), "<P>one ree</P>");
  EXPECT_EQ(line(2), "<UL><LI>item</LI></UL>");
  // From that paragraph into the list item: refused.
  const std::string joined = text();
  ASSERT_EQ(view->select_linear_area(8, 1, 10, 2, 0), 0);
  status_texts().clear();
  press_delete();
  EXPECT_EQ(text(), joined);
  EXPECT_EQ(last_status(), "Cannot cross different block types");
}

TEST_F(Deleting, SelectAllThenDeleteLeavesTheNewFileTemplate) {
  ASSERT_EQ(view->select_all_linear(0), 0);
  press_delete();
  EXPECT_EQ(line(0), "<HTML><BODY>");
  EXPECT_EQ(line(1), "<P STYLE=\"margin: 0pt\">&nbsp;</P>");
  EXPECT_EQ(line(3), "</BODY></HTML>");
  EXPECT_EQ(view->status.caret_y, 1);
  EXPECT_EQ(view->status.caret_x, static_cast<int>(std::string("<P STYLE=\"margin: 0pt\">").size()));
}

TEST_F(Deleting, TheDeleteMessageWithoutSelectionAnswersEndOfData) {
  ASSERT_TRUE(caret_before("hree", 2));
  EXPECT_EQ(SendMessageA(window, PCM_EDIT_DELETE, 0, 0), static_cast<LRESULT>(ERROR_EOD));
  EXPECT_EQ(line(2), "<P>tree</P>");
  // A block selection is not this message's.
  view->status.sel_mode = 2;
  EXPECT_EQ(SendMessageA(window, PCM_EDIT_DELETE, 0, 0), static_cast<LRESULT>(static_cast<int32_t>(0x80000000u)));
  view->status.sel_mode = 0;
}

// Two documents in one view one after the other, as a host (or the typing
// fuzz target) hands them over: the click series of all views goes on into
// the second, whose fourth click selects its only block. Deleting that
// leaves a document without a single character, whose one box has nowhere
// to carry its stamp: its store still passes the check, in this view and
// composed afresh.
TEST_F(TypingPage, DeletingTheOnlyBlockOfTheNextDocumentLeavesASoundStore) {
  struct fixed_clock {
    fixed_clock() { platform::seam_fix(100000, nullptr, 1); }
    ~fixed_clock() { platform::seam_release(); }
  } clock;  // every press within the double-click time
  const POINT at{3, 5};
  auto press = [&] {
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  };
  page_control::click_series_reset();
  SetFocus(window);
  open_document("<HTML><BODY><P>first page</P></BODY></HTML>");
  for (int i = 0; i < 3; ++i) press();
  ASSERT_EQ(view->click_level, 4);
  SendMessageA(window, WM_SET_MAP_CLASS, 1, 0);

  mapped_data next;
  uint64_t flags = MD_MAP_KEEP_TABS | MD_MAP_UNDO;
  ASSERT_GE(next.map_string("Line 89 of 102", &flags, nullptr), 0);
  next.state |= MD_MAP_UNDO;
  ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&next)), 0);
  view->repaint_view(false);
  view->status.caret_x = view->status.caret_y = 0;
  ASSERT_GE(view->set_caret_position(0, 0, 0), 0);
  press();
  EXPECT_EQ(view->click_level, 5);
  ASSERT_EQ(view->status.sel_mode, 1);
  SendMessageA(window, WM_KEYDOWN, 46, 1);  // Delete
  ASSERT_EQ(next.get_total_lines(), 1);
  int size = -1, attributes = 0;
  ASSERT_GE(next.get_native_data_size(0, &size, &attributes), 0);
  ASSERT_EQ(size, 0);
  ASSERT_NE(view->compose_object, nullptr);
  EXPECT_EQ(view->compose_object->check_object_thread(), 0);

  HWND fresh = open_view(600, 400);
  mapped_data emptied;
  flags = MD_MAP_KEEP_TABS;
  ASSERT_GE(emptied.map_string("", &flags, nullptr), 0);
  ASSERT_EQ(SendMessageA(fresh, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&emptied)), 0);
  ASSERT_NE(object_of(fresh)->compose_object, nullptr);
  EXPECT_EQ(object_of(fresh)->compose_object->check_object_thread(), 0);
  SendMessageA(fresh, WM_SET_MAP_CLASS, 1, 0);
  SendMessageA(window, WM_SET_MAP_CLASS, 1, 0);
}

// A selection names positions of the document it was made in: handed the
// next document (after a release, or directly), the view has none, and
// Delete takes one character of the new text, not the old selection's range.
TEST_F(TypingPage, ASelectionDoesNotOutliveItsDocument) {
  const std::string next_text = "<HTML><BODY><P>second page</P></BODY></HTML>";
  for (const bool release : {true, false}) {
    SCOPED_TRACE(release ? "after a release" : "directly");
    mapped_data first, next;
    uint64_t flags = MD_MAP_KEEP_TABS | MD_MAP_UNDO;
    ASSERT_GE(first.map_string("<HTML><BODY><P>first page</P><P>more</P></BODY></HTML>", &flags, nullptr), 0);
    ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&first)), 0);
    ASSERT_EQ(view->select_all_linear(0), 0);
    ASSERT_NE(view->status.sel_mode, 0);
    if (release) SendMessageA(window, WM_SET_MAP_CLASS, 1, 0);
    flags = MD_MAP_KEEP_TABS | MD_MAP_UNDO;
    ASSERT_GE(next.map_string(next_text.c_str(), &flags, nullptr), 0);
    ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&next)), 0);
    view->repaint_view(false);
    EXPECT_EQ(view->status.sel_mode, 0);
    EXPECT_EQ(view->sm_last, 0);
    const int at = static_cast<int>(next_text.find("second"));
    view->status.caret_x = at, view->status.caret_y = 0;
    ASSERT_GE(view->set_caret_position(at, 0, 0), 0);
    SendMessageA(window, WM_KEYDOWN, 46, 1);  // Delete
    std::vector<char> buffer(256);
    int length = 0;
    ASSERT_GE(next.read_line(0, buffer.data(), &length), 0);
    EXPECT_EQ(std::string(buffer.data(), static_cast<size_t>(length)), "<HTML><BODY><P>econd page</P></BODY></HTML>");
    SendMessageA(window, WM_SET_MAP_CLASS, 1, 0);
  }
}

class DeletingImages : public TypingPage {
 protected:
  void SetUp() override {
    TypingPage::SetUp();
    folder = std::filesystem::path(::testing::TempDir()) / "pc_delete_image";
    std::filesystem::create_directories(folder);
    picture = folder / "picture.gif";
    // A 1 by 1 GIF.
    const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00,
                                 0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
                                 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(gif), sizeof gif);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    TypingPage::TearDown();
  }
  // The image selected as an object; false when the page has none.
  bool select_image() {
    compose* object = view->compose_object;
    for (int32_t ox = 1; object != nullptr && ox <= object->object_count(); ++ox) {
      ro_display_s record{};
      record.size = sizeof record;
      if (object->get_object(ox, &record) < 0 || (record.type & RO_KIND_MASK) != RO_IMAGE) continue;
      view->caret_mode = CARET_OBJECT_SELECTED;
      view->caret_ox = ox;
      view->status.sel_mode = 4;
      return true;
    }
    return false;
  }
  std::filesystem::path folder, picture;
};

TEST_F(DeletingImages, TheSourceFileGoesOnlyAfterAnOk) {
  const std::string page = "<HTML><BODY>\r\n<P>a<IMG SRC=\"" + picture.string() + "\">b</P>\r\n</BODY></HTML>\r\n";
  open_document(page);
  const std::string original = text();
  // With nobody to answer, the question answers Cancel: nothing goes.
  mb::set_dialog_runner(nullptr);
  ASSERT_TRUE(select_image());
  EXPECT_EQ(view->delete_object(nullptr, 1), static_cast<int>(ERROR_CANCEL));
  EXPECT_TRUE(std::filesystem::exists(picture));
  EXPECT_EQ(text(), original);
  // A Cancel keeps both.
  test_boxes::box_answers() = {2};
  mb::set_dialog_runner(test_boxes::answer_box<1>);
  ASSERT_TRUE(select_image());
  EXPECT_EQ(view->delete_object(nullptr, 1), static_cast<int>(ERROR_CANCEL));
  EXPECT_TRUE(std::filesystem::exists(picture));
  EXPECT_EQ(text(), original);
  // An OK deletes the image's source and its file.
  test_boxes::box_answers() = {1};
  ASSERT_TRUE(select_image());
  test_boxes::box_texts().clear();
  EXPECT_EQ(view->delete_object(nullptr, 1), 0);
  ASSERT_EQ(test_boxes::box_texts().size(), 1u);
  EXPECT_EQ(test_boxes::box_texts()[0],
            "The action will also delete the Image source file which may be used elsewhere or in other files.");
  EXPECT_FALSE(std::filesystem::exists(picture));
  EXPECT_EQ(line(1), "<P>ab</P>");
}

// The clean-up after a deletion next to an inline tag codes the block
// again; a block of more attributed elements than its table of stored values
// holds is left as it stands rather than written without some of them.
TEST_F(TypingPage, ABlockWhoseAttributesDoNotFitIsNotCodedAgain) {
  auto spans = [](int count) {
    std::string html = "<P><SPAN LANG=\"fr\">a  ";
    for (int i = 0; i < count; ++i)
      html += "<SPAN TITLE=\"t" + std::to_string(i) + "\">w" + std::to_string(i) + "</SPAN> ";
    return html + "z</SPAN></P>";
  };
  auto titles = [](const std::string& text) {
    int n = 0;
    for (const char* name : {"TITLE=", "title="})
      for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) ++n;
    return n;
  };
  for (const int count : {126, 127}) {
    SCOPED_TRACE(count);
    const std::string block = spans(count);
    open_document("<HTML><BODY>\r\n" + block + "\r\n</BODY></HTML>\r\n");
    const int coded = view->normalize_block_style(0, 1);
    const std::string after = text();
    if (count == 126) {
      EXPECT_EQ(coded >= 0, true) << coded;
      EXPECT_EQ(after.find(block), std::string::npos) << "coded again";
      EXPECT_EQ(titles(after), count) << after.substr(0, 300);
    } else {
      EXPECT_EQ(coded, 0);
      EXPECT_NE(after.find(block), std::string::npos) << after.substr(0, 200);
    }
  }
}

}  // namespace
