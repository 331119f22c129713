// Where the caret stands on a composed page: the element path, the table
// note, the link, the preformatted position, selection texts, the style
// record's slots and where the texts go (position window, callback, frame).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/PageControl/view/tests/caret_page_fixture.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Graphics/cache/image_cache.h"
#include "FrameWork/PageControl/layout/tests/test_bitmap.h"
#include "FrameWork/Support/core/app_record.h"

namespace {

using namespace caret_page_testing;

// The literals join into one text. The objects, the block table and the tests all address it by
// line and column from 0, so a character or line added here shifts the positions they use.
const char* const STATUS_PAGE_TEXT =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><HTML><BODY>\r\n"  // 0
    "<P>Plain <B>bold text</B> end</P>\r\n"                     // 1
    "<TABLE><TR><TD>cell</TD></TR></TABLE>\r\n"                 // 2
    "<P><A HREF=\"next.htm\" TARGET=\"main\">link</A></P>\r\n"  // 3
    "<P><IMG SRC=\"pic.bmp\" WIDTH=\"100\" HEIGHT=\"40\"></P>\r\n<P>5</P>\r\n<P>6</P>\r\n<P>7</P>\r\n<P>8</P>\r\n"
    "<PRE>\r\n"                                                 // 9
    "abcdefgh\r\n"                                              // 10
    "</PRE>\r\n"
    "</BODY></HTML>\r\n";

// These two codes are fixed because the tests compare against them; the codes for TD, HTML and PRE
// are looked up in the document's DTD.
constexpr uint32_t P_CODE = 0x10000055u, BODY_CODE = 0x10000011u;

std::vector<std::string>& callback_texts() {
  static std::vector<std::string> texts;
  return texts;
}
std::vector<COLORREF>& callback_colours() {
  static std::vector<COLORREF> colours;
  return colours;
}
// Text and colour go into two lists in step, so entries with the same index belong to one call.
void record_status(const char* text, COLORREF colour) {
  callback_texts().push_back(text);
  callback_colours().push_back(colour);
}

std::vector<UINT>& frame_messages() {
  static std::vector<UINT> seen;
  return seen;
}
// Records only message 2364 with a wparam of 3. The rest, and the recorded one too, goes to the
// default procedure, which window creation relies on.
LRESULT frame_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == 2364 && wparam == 3) frame_messages().push_back(message);
  return DefWindowProcA(window, message, wparam, lparam);
}

// The fixture composes a page of hand-placed objects, then rewrites its block boxes so that their
// elements and parents match the source text. The position texts are built from both, so the two
// must agree.
class PositionInfo : public CaretPage {
 protected:
  void SetUp() override {
    CaretPage::SetUp();
    // P, BODY, HTML, TD, the link's P, PRE.
    page_blocks() = {{0}, {0}, {0}, {0}, {0}, {0}};
    page_object bold{RO_TEXT_RUN, 12, 1, 21, 1, 0, 300, 2000, 240};
    bold.block = 0;
    page_object after_bold{RO_TEXT_RUN, 25, 1, 29, 1, 2000, 300, 1000, 240};
    after_bold.block = 0;
    page_object cell{RO_TEXT_RUN, 15, 2, 19, 2, 0, 600, 3000, 240};
    // The block numbers are indexes into page_blocks. Row 1 and column 0 belong to the cell that
    // the text calls "Row-1, Col-1", so only the column is shown one higher.
    cell.block = 3, cell.table_depth = 1, cell.table_row = 1, cell.table_column = 0;
    page_object link{RO_TEXT_RUN, 37, 3, 41, 3, 0, 900, 3000, 240};
    link.block = 4, link.region = MR_LINK_TEXT;
    page_object pre{RO_TEXT_RUN, 0, 10, 8, 10, 0, 1200, 3000, 240};
    pre.block = 5, pre.flags = 0x1000;
    page_object picture{RO_IMAGE, 3, 4, 48, 4, 0, 1500, 300, 300};
    picture.block = 4;
    open_page(STATUS_PAGE_TEXT, {bold, after_bold, cell, link, pre, picture}, 3000);
    const int html_x = static_cast<int>(std::string(STATUS_PAGE_TEXT).find("<HTML>"));
    uint32_t table_cell = 0, html = 0, pre_code = 0;
    sgml_access names;
    // The DTD comes from the document, so this has to follow open_page.
    ASSERT_GE(names.setup(&document, -1, -1, -1, -1), 0);
    dtd* grammar = names.get_dtd();
    ASSERT_NE(grammar, nullptr);
    grammar->element_to_token("TD", &table_cell);
    grammar->element_to_token("HTML", &html);
    grammar->element_to_token("PRE", &pre_code);
    // The parent is an index into this same table, and -1 puts the box under object 1. The first P
    // leads to entry 1, BODY, and on to entry 2, HTML, which is the chain the tests expect. Rows
    // must stay in the order of page_blocks.
    const struct { uint32_t element; int parent; int32_t s_x, s_y; } blocks[] = {
        {P_CODE, 1, 0, 1}, {BODY_CODE, 2, html_x + 6, 0}, {html, -1, html_x, 0},
        {table_cell, 1, 11, 2}, {P_CODE, 1, 0, 3}, {pre_code, 1, 0, 9}};
    for (size_t i = 0; i < std::size(blocks); ++i) {
      // The box is read, changed in a few fields and written back, so that its other fields keep
      // what composing gave them. The size is filled in before the record is handed over.
      box_state_s box{};
      box.size = BOX_STATE_SIZE;
      ASSERT_GE(view->compose_object->get_object(page_blocks()[i].ox, &box), 0);
      box.element = blocks[i].element;
      box.p_ox = blocks[i].parent >= 0 ? page_blocks()[static_cast<size_t>(blocks[i].parent)].ox : 1;
      box.s_x = blocks[i].s_x, box.s_y = blocks[i].s_y;
      ASSERT_GE(view->compose_object->put_object(&box), 0);
    }
    view->pi_saved_ox = -1;  // the boxes changed under the array the paint built
    // The lists outlive a test, so entries of the previous one are removed before the callback is
    // installed.
    callback_texts().clear();
    callback_colours().clear();
    SendMessageA(window, PCM_SET_STATUS_CALLBACK, 0, reinterpret_cast<LPARAM>(&record_status));
  }
  std::string status_at(int x, int y) {
    // A selection would turn the text into a "Selected" one, so it is dropped before the caret
    // moves.
    view->select_reset(0);
    EXPECT_EQ(view->set_caret_position(x, y, 0), 0) << x << ":" << y;
    EXPECT_EQ(view->update_position_info(0), 0);
    return view->position_text;
  }
};

bool ends_with(const std::string& text, const std::string& end) {
  // The length is compared first, because the subtraction would wrap around for a text shorter
  // than the end.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(PositionInfo, TheTextSaysWhereTheCaretStands) {
  struct {
    const char* what;
    int x, y;
    std::string text;
    bool whole;  // else the text's end
  } cases[] = {
      {"inside bold text", 14, 1, "<B>HTML</B> <B>BODY</B> <B>P</B> <B>B</B> ", true},
      {"in a first table cell", 16, 2, " (Table 1, Row-1, Col-1)", false},
      {"in a link", 38, 3, " (Hyperlink to: <U>next.htm</U>, Target: main)", false},
      {"in preformatted text", 4, 10, "Preformatted Position: 11:5", true},
  };
  for (const auto& c : cases) {
    const std::string text = status_at(c.x, c.y);
    if (c.whole)
      EXPECT_EQ(text, c.text) << c.what;
    else
      EXPECT_TRUE(ends_with(text, c.text)) << c.what << ": " << text;
  }
  // The callback heard each text in the position colour.
  ASSERT_FALSE(callback_colours().empty());
  EXPECT_EQ(callback_colours().back(), view->options.colors[32]);
  // The last case is the last text heard, so this depends on the order of the cases.
  EXPECT_EQ(callback_texts().back(), "Preformatted Position: 11:5");
}

TEST_F(PositionInfo, TheArrayHoldsTheChainInnermostFirst) {
  status_at(14, 1);
  // The four entries are B, P, BODY and HTML, the reverse of the order in the text.
  ASSERT_EQ(view->status.pi_count, 4);
  EXPECT_EQ(view->status.pi_entries[0].kind, 1);  // B, inline
  // The column is that of the B tag itself, not of the text behind it at 12.
  EXPECT_EQ(view->status.pi_entries[0].x, 9);
  EXPECT_EQ(view->status.pi_entries[1].element, P_CODE);
  EXPECT_EQ(view->status.pi_entries[1].kind, 2);
  EXPECT_EQ(view->status.pi_entries[2].element, BODY_CODE);
  // Past the closed B the inline part is gone again.
  status_at(26, 1);
  EXPECT_EQ(view->status.pi_count, 3);
}

TEST_F(PositionInfo, SelectionsNameWhatTheyHold) {
  ASSERT_EQ(view->set_caret_position(14, 1, 0), 0);
  // The caret at 14 lies inside the selected range. The range stays the same for all cases; only
  // click_level changes the text.
  ASSERT_EQ(view->select_linear_area(12, 1, 21, 1, 0), 0);
  // The low number picks the kind of text and the higher bits add names. With 5, the bit 0x100
  // adds "P", while 0x10000, 0x80000 and 0x20000000 together add "TD/TH TABLE A (link)" in that
  // order. Level 0 leaves just "Selected " with its space.
  struct { int level; const char* text; } cases[] = {
      {3, "Selected word"},
      {5 | 0x100, "Selected block P"},
      {5 | 0x10000 | 0x80000 | 0x20000000, "Selected block TD/TH TABLE A (link)"},
      {7, "Selected all (with headers)"},
      {0, "Selected "},
  };
  for (const auto& c : cases) {
    view->click_level = c.level;
    // The caret stays on the same object, so the saved one is forgotten to make the update build
    // its array anew.
    view->pi_saved_ox = -1;
    EXPECT_EQ(view->update_position_info(0), 0);
    EXPECT_EQ(view->position_text, c.text) << c.level;
  }
}

TEST_F(PositionInfo, WithoutTextOnlyTheArrayAndTheNoticeFollow) {
  status_at(16, 2);
  // The text and the count get values that the update would not produce, so it shows which of the
  // two it touched.
  view->position_text = "kept";
  view->status.pi_count = 0;
  view->pi_saved_ox = -1;
  const size_t heard_texts = callback_texts().size();
  heard_notices().clear();
  // The flag 0x20000 holds back the text for both the callback and position_text, but not the
  // array or the notice.
  EXPECT_EQ(view->update_position_info(0x20000), 0);
  EXPECT_EQ(callback_texts().size(), heard_texts);
  EXPECT_EQ(view->position_text, "kept");
  ASSERT_GT(view->status.pi_count, 0);  // rebuilt all the same
  // In a table cell the innermost entry is the cell, with a kind of its own; a B has 1 and a P has
  // 2.
  EXPECT_EQ(view->status.pi_entries[0].kind, 128);
  EXPECT_EQ(std::count(heard_notices().begin(), heard_notices().end(), PCN_STATUS_CHANGED), 1);
  // Without a caret object the count is cleared.
  view->caret_ox = -1;
  // The earlier entries would describe a place the caret has left, so the count goes to 0 even
  // though the call fails.
  EXPECT_EQ(view->update_position_info(0), static_cast<int>(ERROR_EOD));
  EXPECT_EQ(view->status.pi_count, 0);
}

TEST_F(PositionInfo, ThePositionWindowShowsTheTextWithoutTags) {
  // A window without a parent and never shown; only its title is read.
  HWND position = CreateWindowExA(0, "pc_test_parent", "", 0, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(position, nullptr);
  SendMessageA(window, PCM_SET_STATUS_WINDOW, 0, reinterpret_cast<LPARAM>(position));
  char shown[256] = "";
  status_at(14, 1);
  GetWindowTextA(position, shown, sizeof shown);
  EXPECT_STREQ(shown, "HTML BODY P B ");
  // A "<" followed by a space opens no tag, so "1 < 2" comes through whole while B and U
  // disappear.
  view->status_window_set_message("<B>a</B> b<U>c</U> 1 < 2");
  GetWindowTextA(position, shown, sizeof shown);
  EXPECT_STREQ(shown, "a bc 1 < 2");
  DestroyWindow(position);
}

TEST_F(PositionInfo, AFocusedViewTellsTheFrame) {
  WNDCLASSEXA frame_class{};
  frame_class.cbSize = sizeof frame_class;
  frame_class.lpfnWndProc = frame_procedure;
  frame_class.lpszClassName = "pc_status_test_frame";
  // The result is not checked: when the tests are repeated in one process the class already
  // exists, and the window can still be created from it.
  RegisterClassExA(&frame_class);
  HWND frame = CreateWindowExA(0, "pc_status_test_frame", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // The application record is shared by the whole process, so its frame handle is kept and put
  // back before this window is destroyed.
  HWND kept = pc_control::app()->hwFrame;
  pc_control::app()->hwFrame = frame;
  ASSERT_EQ(view->set_caret_position(14, 1, 0), 0);
  // Only the flag in view_flags is switched; the real input focus plays no part.
  for (bool focused : {false, true}) {
    if (focused)
      view->view_flags |= PC_VIEW_FOCUS;
    else
      view->view_flags &= ~PC_VIEW_FOCUS;
    frame_messages().clear();
    EXPECT_EQ(view->update_position_info(0), 0);
    // No message loop runs between the update and this check, so the frame must have been called
    // directly by a sent message.
    EXPECT_EQ(frame_messages().size(), focused ? 1u : 0u);
  }
  pc_control::app()->hwFrame = kept;
  DestroyWindow(frame);
}

TEST_F(PositionInfo, ASelectedImageGivesItsSizes) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pc_status_test";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "pic.bmp";
  // The file is 3 by 2 while the tag asks for 100 by 40, so the text must take each pair from its
  // own source.
  compose_test::write_bmp(file, 3, 2);
  // The image goes into the shared cache, where the view looks it up by the index stored in the
  // page object.
  image_cache& cache = compose::shared_images();
  int cached = -1;
  ASSERT_EQ(cache.add_file(file.string().c_str(), &cached), 0);
  const std::string image_text = "Selected <B> Selected Image</B> (pic.bmp, Size: 3 x 2, Specified: 100 x 40, File: " +
                                 file.string() + ")";
  struct { int index; std::string text; } cases[] = {
      {cached, image_text},
      {-1, "Selected <B> Selected Image</B> (ERROR 1)"},  // no cache entry
  };
  for (const auto& c : cases) {
    ro_display_s image{};
    image.size = RO_BOX_SIZE;
    // The picture is the sixth object handed to open_page, so its index is 5.
    ASSERT_GE(view->compose_object->get_object(ox_of(5), &image), 0);
    // The cache index is copied as raw bytes to the start of the object's data, and takes effect
    // only once the object is put back.
    std::memcpy(image.object_data, &c.index, sizeof c.index);
    ASSERT_GE(view->compose_object->put_object(&image), 0);
    // The object selected, the caret at its source start.
    view->caret_ox = ox_of(5);
    view->status.caret_x = 3, view->status.caret_y = 4;
    view->status.sel_mode = 4;
    view->pi_saved_ox = -1;
    EXPECT_EQ(view->update_position_info(0), 0);
    EXPECT_EQ(view->position_text, c.text);
  }
  // The cache is shared by the process, so the entry is removed before its file goes.
  cache.destroy_image(cached);
  std::filesystem::remove_all(folder);
}

TEST_F(PositionInfo, TheStyleRecordFillsItsSlots) {
  sgml_access parser;
  mapped_data tag;
  uint64_t flags = 0;
  ASSERT_GE(tag.map_string("<P A1=1 A2=2 A3=3 A4=4 A5=5 A6=6 A7=7 A8=8 A9=9 A10=10 CLASS=\"note\" ALIGN=center>\r\n",
                           &flags, nullptr),
            0);
  ASSERT_GE(parser.setup(&tag, -1, -1, -1, -1), 0);
  // The parser fills the element it was given, so this has to come before the tag is read.
  parser.parse.set_sgml_element_class(&parser.element);
  ASSERT_GE(parser.parse.get_tag_at_position(0, 0), 0);
  // The load is called directly, so the test sets up the text pool itself: one first entry, behind
  // which new texts get their own numbers. Slots hold such numbers, and pi_text turns them back
  // into text.
  view->pi_pool.assign(1, "--");
  pc_pi_style_s style{};
  ASSERT_EQ(view->load_position_info_array_style(&parser.element, &style), 0);
  // Eight further parameters, four slots each, then the mark for more.
  for (int i = 0; i < PC_PI_FURTHER_COUNT; ++i) {
    // In each group of four, slot 1 is the name in brackets, slot 2 the value and slot 3 the
    // number 2. A1 to A8 fill the eight groups; A9 and A10 find no room and only set the mark for
    // more.
    const uint32_t* entry = &style.slots[PC_PI_FURTHER_FIRST + 4 * i];
    EXPECT_EQ(view->pi_text(entry[1]), "[A" + std::to_string(i + 1) + "]") << i;
    EXPECT_EQ(view->pi_text(entry[2]), std::to_string(i + 1)) << i;
    EXPECT_EQ(entry[3], 2u) << i;
  }
  EXPECT_EQ(style.slots[PC_PI_MORE_SLOT], 1u);
  EXPECT_STREQ(view->pi_text(style.slots[115]), "note");  // CLASS, a text slot
  EXPECT_NE(style.slots[20], 0xFFFFFFFFu);               // ALIGN of a P is Text-Align
  // The record starts out zeroed, so this value comes from the load, which marks slots without a
  // parameter with it.
  EXPECT_EQ(style.slots[124], 0xFFFFFFFFu);
  EXPECT_EQ(style.slots[0], 0xFFFFFFFFu);
}

// A parameter named as long as the SGML layer keeps a name is listed whole.
TEST_F(PositionInfo, ALongUnknownParameterNameIsKeptWhole) {
  // Two hundred characters, so a shorter limit on the way into the pool would cut the name. The
  // brackets are added on top of it.
  const std::string name(200, 'Z');
  sgml_access parser;
  mapped_data tag;
  uint64_t flags = 0;
  ASSERT_GE(tag.map_string(("<P " + name + "=1>\r\n").c_str(), &flags, nullptr), 0);
  ASSERT_GE(parser.setup(&tag, -1, -1, -1, -1), 0);
  parser.parse.set_sgml_element_class(&parser.element);
  ASSERT_GE(parser.parse.get_tag_at_position(0, 0), 0);
  view->pi_pool.assign(1, "--");
  pc_pi_style_s style{};
  ASSERT_EQ(view->load_position_info_array_style(&parser.element, &style), 0);
  const uint32_t* entry = &style.slots[PC_PI_FURTHER_FIRST];
  EXPECT_EQ(view->pi_text(entry[1]), "[" + name + "]");
  EXPECT_STREQ(view->pi_text(entry[2]), "1");
}


}  // namespace
