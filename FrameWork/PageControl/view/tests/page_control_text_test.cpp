// The edit-control messages of a page view (replacing, reading, measuring
// and inserting text, EM_SETSEL) and the options text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/PageControl/view/tests/pc_window_fixture.h"

namespace {

using namespace pc_window_testing;

// The view is opened with DIALOG_STYLE, because a view without it refuses a new text. The helpers
// call the message handlers directly with packets built by hand.
class PageText : public PageWindowTest {
 protected:
  void SetUp() override {
    PageWindowTest::SetUp();
    window = open_view(300, 200, DIALOG_STYLE);
    view = object_of(window);
    ASSERT_NE(view, nullptr);
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    // One buffer is sized from the longest line allowed and used again for each line.
    std::vector<char> buffer(static_cast<size_t>(MD_MAX_LINE_LENGTH) * 3 + 8);
    for (int i = 0; i < view->document->get_total_lines(); ++i) {
      int length = 0;
      view->document->read_line(i, buffer.data(), &length);
      // The string is built from the returned length, not from a terminator.
      out.emplace_back(buffer.data(), static_cast<size_t>(length));
    }
    return out;
  }
  LRESULT get_text(char* buffer, WPARAM size) {
    wm_packet_s packet{window, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer), nullptr, 0, 0, 0};
    return view->get_text_message(&packet);
  }
  LRESULT text_length() {
    wm_packet_s packet{window, WM_GETTEXTLENGTH, 0, 0, nullptr, 0, 0, 0};
    return view->get_text_length_message(&packet);
  }
  std::string options_text() {
    char out[PC_OPTIONS_TEXT_SIZE];
    EXPECT_EQ(view->edit_get_options(out), 0);
    return out;
  }
  void set_options(const char* text) {
    // The setter takes a writable buffer, so it gets a copy and not the literal.
    std::string copy = text;
    EXPECT_EQ(view->edit_set_options(copy.data()), 0);
  }

  HWND window = nullptr;
  page_control* view = nullptr;
};

TEST_F(PageText, AnEmptyTextLeavesThePlaceholderOfTheDtd) {
  // The DTD number decides both the case of the tags and how the space is written. Number 48 takes
  // lower case with the named entity, 7 and 144 lower case with the numeric one, and 4 upper case
  // with the named one.
  struct {
    int32_t dtd;
    const char* first;
  } cases[] = {
      {48, "<p style=\"margin: 0pt\">&nbsp;</p>"},
      {7, "<p style=\"margin: 0pt\">&#160;</p>"},
      {144, "<p style=\"margin: 0pt\">&#160;</p>"},
      {4, "<P STYLE=\"margin: 0pt\">&nbsp;</P>"},
  };
  for (const auto& c : cases) {
    SendMessageA(window, 2520, 0, c.dtd);  // WM_SET_DTD_TYPE
    ASSERT_EQ(view->set_text_message(""), 0) << c.dtd;
    // The placeholder is followed by an empty last line, as any other text is.
    EXPECT_EQ(lines(), (std::vector<std::string>{c.first, ""})) << c.dtd;
  }
}

TEST_F(PageText, LinesAreAppendedWithAnEmptyLineAtTheEnd) {
  // Both a bare line feed and a carriage return with line feed end a line; the second text below
  // mixes them. Each new text replaces the old one completely.
  ASSERT_EQ(view->set_text_message("a\r\nb"), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{"a", "b", ""}));
  // Through WM_SETTEXT, which answers TRUE.
  EXPECT_EQ(SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("one\ntwo\r\nthree")), 1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"one", "two", "three", ""}));
  EXPECT_EQ(view->status.sel_mode, 0);
}

TEST_F(PageText, OnlyADialogViewTakesANewText) {
  HWND plain = open_view(300, 200);
  page_control* other = object_of(plain);
  ASSERT_NE(other, nullptr);
  const int before = other->document->get_total_lines();
  // The refusal comes before the document is touched, which the line count then confirms.
  EXPECT_EQ(static_cast<uint32_t>(other->set_text_message("x")), 0x86000000u);
  EXPECT_EQ(other->document->get_total_lines(), before);
  // A text pointer that is no text changes nothing either.
  ASSERT_EQ(view->set_text_message("keep"), 0);
  // The packet carries a null text. The call answers 0, as it does on success, so only the lines
  // show that nothing was replaced.
  wm_packet_s packet{window, WM_SETTEXT, 0, 0, nullptr, 0, 0, 0};
  EXPECT_EQ(view->set_text_message(&packet), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{"keep", ""}));
}

TEST_F(PageText, TheLengthCountsLineEndsBetweenLinesAndOneMore) {
  HWND plain = open_view(300, 200);
  wm_packet_s packet{plain, WM_GETTEXTLENGTH, 0, 0, nullptr, 0, 0, 0};
  ASSERT_EQ(object_of(plain)->document->get_total_lines(), 0);
  EXPECT_EQ(object_of(plain)->get_text_length_message(&packet), 1) << "an empty document";
  ASSERT_EQ(view->set_text_message("ab\r\nc"), 0);  // "ab", "c", ""
  // 2 for "ab", 2 for a line end, 1 for "c", 2 for a line end, 0 for the empty last line and one
  // more: 8. An empty document gives just the one.
  EXPECT_EQ(text_length(), 8);
}

TEST_F(PageText, GetTextStopsAtThePieceThatDoesNotFit) {
  ASSERT_EQ(view->set_text_message("abc\r\nd"), 0);  // "abc", "d", ""
  // The size includes the terminator, and a line or line end is copied whole or not at all. "abc"
  // needs 4, so a size of 3 gives an empty string; 6 holds "abc", its line end and the terminator.
  struct {
    WPARAM size;
    LRESULT count;
    const char* text;
  } cases[] = {
      {64, 8, "abc\r\nd\r\n"},
      {4, 3, "abc"},
      {6, 5, "abc\r\n"},
      {3, 0, ""},
  };
  for (const auto& c : cases) {
    char buffer[64];
    // The filler would show up in the comparison if the terminator were not written.
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(get_text(buffer, c.size), c.count) << c.size;
    EXPECT_STREQ(buffer, c.text) << c.size;
  }
  char buffer[8];
  // A size of 0 and a null buffer are refused with different codes.
  EXPECT_EQ(static_cast<uint32_t>(get_text(buffer, 0)), 0x86000000u);
  EXPECT_EQ(static_cast<uint32_t>(get_text(nullptr, 8)), 0xC6000002u);
}

TEST_F(PageText, InsertedTextGoesAtTheCaretAndTheCaretAfterIt) {
  ASSERT_EQ(view->set_text_message("abc"), 0);
  view->status.caret_x = 1;
  view->status.caret_y = 0;
  // The position -1, -1 stands for the caret. Two characters inserted at column 1 move it to
  // column 3, where the message below then puts its "-".
  ASSERT_EQ(view->insert_text_message("XY", -1, -1), 0);
  EXPECT_EQ(lines()[0], "aXYbc");
  EXPECT_EQ(view->status.caret_x, 3);
  EXPECT_EQ(view->status.caret_y, 0);
  // The private message, without a position.
  EXPECT_EQ(SendMessageA(window, WM_INSERT_TEXT, 0, reinterpret_cast<LPARAM>("-")), PC_HANDLED);
  EXPECT_EQ(lines()[0], "aXY-bc");
}

TEST_F(PageText, SetSelClearsOrSelectsAllAndIgnoresTheRest) {
  ASSERT_EQ(view->set_text_message("<HTML><BODY>\r\n<P>text</P>\r\n</BODY></HTML>"), 0);
  // Message 177 is EM_SETSEL, and the pair 0 and -1 asks for everything.
  wm_packet_s packet{window, 177, 0, -1, nullptr, 0, 0, 0};
  EXPECT_EQ(view->dialog_control_message(&packet), 0);
  EXPECT_EQ(view->status.sel_mode, 1);
  EXPECT_EQ(view->status.sel_type, 1);
  EXPECT_EQ(view->em_set_select(2, 7), 0);
  EXPECT_EQ(view->status.sel_mode, 1) << "other pairs change nothing";
  // Equal values clear the selection whatever the number is, so 5 names no position here.
  EXPECT_EQ(view->em_set_select(5, 5), 0);
  EXPECT_EQ(view->status.sel_mode, 0);
  EXPECT_EQ(view->dialog_control_menu_function(3), 0);
}

// ---- The options text ----

TEST_F(PageText, TheOptionsTextNamesTheBitsAndTheUnit) {
  // The unit number starts at bit 24, and bit 28 is again an option word. Unit 0 is still written,
  // as "Pixels", while 7 lies past the last name and drops the whole unit part. Without any option
  // bit the first group is left out too.
  struct {
    uint32_t flags;
    const char* text;
  } cases[] = {
      {0x20 | 0x200 | (1u << 24), "EnableDisplayOption:Blocks Tables;Units:Points"},
      {0, "Units:Pixels"},
      {7u << 24, ""},
      {0x1 | 0x10000 | 0x10000000 | (7u << 24), "EnableDisplayOption:DisplayNone Browser TrackWidth"},
      {0x1000 | (5u << 24), "EnableDisplayOption:BnW;Units:Millimeters"},
  };
  for (const auto& c : cases) {
    view->options.display_flags = c.flags;
    EXPECT_EQ(options_text(), c.text) << std::hex << c.flags;
  }
  // The position in this list is the unit number.
  const char* units[] = {"Pixels", "Points", "Picas", "InchFraction", "InchTenths", "Millimeters", "Characters"};
  for (uint32_t u = 0; u < 7; ++u) {
    view->options.display_flags = u << 24;
    EXPECT_EQ(options_text(), std::string("Units:") + units[u]);
  }
}

TEST_F(PageText, SettingOptionsTakesOnlyTheSettableWords) {
  heard_notices().clear();
  view->options.display_flags = 0;
  // Words match in any case, and an unknown one is skipped without stopping the rest.
  set_options("EnableDisplayOption:blocks TABLES nonsense");
  EXPECT_EQ(view->options.display_flags, 0x20u | 0x200u);
  // Two words took effect, but only one notice is sent for the call.
  EXPECT_EQ(heard_notices(), std::vector<int>{PCN_STATUS_CHANGED});
  set_options("DisableDisplayOption:Browser");
  set_options("EnableDisplayOption:Browser DisplayNone TrackWidth;Units:Points");
  // Browser, DisplayNone, TrackWidth and the unit are written by the options text but not taken
  // back from it.
  EXPECT_EQ(view->options.display_flags, 0x20u | 0x200u);
  set_options("DisableDisplayOption:Blocks");
  EXPECT_EQ(view->options.display_flags, 0x200u);
  set_options("");
  EXPECT_EQ(view->options.display_flags, 0x200u);
  // A null text is accepted without effect, whereas reading into a null buffer is an error.
  EXPECT_EQ(view->edit_set_options(nullptr), 0);
  EXPECT_EQ(view->options.display_flags, 0x200u);
  EXPECT_EQ(static_cast<uint32_t>(view->edit_get_options(nullptr)), 0xC6000001u);
}

TEST_F(PageText, EverySettableBitRoundTrips) {
  const uint32_t settable[] = {0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000};
  uint32_t all = 0;
  for (uint32_t bit : settable) {
    // Unit 3 puts a unit part into the text. After the text is set again only the option bit may
    // return, which shows that this part is ignored.
    view->options.display_flags = bit | (3u << 24);
    const std::string text = options_text();
    view->options.display_flags = 0;
    set_options(text.c_str());
    EXPECT_EQ(view->options.display_flags, bit) << text;
    all |= bit;
  }
  view->options.display_flags = all;
  const std::string text = options_text();
  view->options.display_flags = 0;
  set_options(text.c_str());
  EXPECT_EQ(view->options.display_flags, all) << text;
  // The same words clear them again.
  std::string disable = "DisableDisplayOption:" + text.substr(std::string("EnableDisplayOption:").size());
  set_options(disable.c_str());
  EXPECT_EQ(view->options.display_flags, 0u) << disable;
}

}  // namespace
