// The element tool frame as the CSS tool uses it, over a headless exchange:
// collecting by selection mode (one load, then merges), the refusals and
// their messages, writing tags back from the last record, a growth that
// fails, and the fixed and built popup menus.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/css/css_palette.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/posted_messages.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// A tool whose array refuses to grow past a given number of records.
class limited_palette : public css_palette {
 public:
  int limit = 1 << 30;

 protected:
  // The check comes before the array grows: with limit 2 the first two records are accepted and
  // the third gets ERROR_MEMORY, which leaves count at 2.
  int grow_records() override { return count >= limit ? ERROR_MEMORY : css_palette::grow_records(); }
};

const char* const DOCUMENT =
    "text before\n"
    "<p class=a style=\"color: red\">one <b>two</b> end</p>\n"
    "<p class=b style=\"color: red\"><i>three</i></p>\n"
    "<div style=\"color: red\"><span>four</span></div>";

class PaletteTool : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    // The application record handed over here is taken back in TearDown(), so it doesn't stay set
    // after the test.
    format::keep_app_record(support::app());
    load(DOCUMENT);
  }
  void TearDown() override {
    platform::ui_set_quiet(false);
    format::keep_app_record(nullptr);
  }
  void load(const char* html) {
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(html, &flags, nullptr), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
  }
  void caret(int column, int line) {
    exchange.select_mode = 0;
    exchange.caret_column = exchange.edit_column = column;
    exchange.caret_line = exchange.edit_line = line;
  }
  // The start tags collected, as the document's text of each record's area.
  std::string collected(css_palette& tool) {
    std::string out;
    for (int i = 0; i < tool.record_count(); ++i) {
      const css_palette_record_s* r = tool.element_record(i);
      std::vector<char> line(static_cast<size_t>(document.max_line_length) + 16);
      int length = 0;
      document.read_line(r->start_y, line.data(), &length);
      if (i) out += ' ';
      // The end column is exclusive: the p tag from 0 to 30 gives 30 characters. One line is read
      // per record, so this helper needs tags that start and end on the same line.
      out.append(line.data() + r->start_x, static_cast<size_t>(r->end_x - r->start_x));
    }
    return out;
  }
  mapped_data document;
  edit_data_exchange exchange;
};

TEST_F(PaletteTool, CollectingAtTheCaret) {
  struct row {
    int column, line;
    int result;
    const char* collected;
  } rows[] = {
      {2, 1, 0, "<p class=a style=\"color: red\">"},   // in a start tag
      {31, 1, 0, "<p class=a style=\"color: red\">"},  // in the paragraph's text
      {42, 1, 0, "<b>"},                               // right after </b>
      {4, 0, ERROR_CANCEL, ""},                        // before the first tag
      {0, 0, ERROR_CANCEL, ""},
      {3, 999, 0, "<span>"},  // past the end: from the end
      {-5, -5, ERROR_CANCEL, ""},
  };
  for (const row& r : rows) {
    for (int mode : {0, 4}) {
      css_palette tool;
      ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
      caret(r.column, r.line);
      // Set after caret(), which puts the mode back to 0. Modes 0 and 4 must give the same
      // answers.
      exchange.select_mode = mode;
      const uint64_t boxes = platform::ui_box_count();
      EXPECT_EQ(tool.create_element_array(), r.result) << r.column << "," << r.line;
      EXPECT_EQ(collected(tool), r.collected) << r.column << "," << r.line;
      if (r.result == ERROR_CANCEL) {
        EXPECT_EQ(platform::ui_box_count(), boxes + 1);
        EXPECT_NE(platform::ui_last_box_text().find("Unable to locate an element to adjust CSS properties."),
                  std::string::npos);
      }
    }
  }
}

TEST_F(PaletteTool, AnEmptyDocumentHasNoElement) {
  load("");
  css_palette tool;
  ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
  caret(0, 0);
  EXPECT_EQ(tool.create_element_array(), ERROR_CANCEL);
  EXPECT_EQ(tool.record_count(), 0);
}

TEST_F(PaletteTool, ModesTheToolDoesNotServe) {
  struct row {
    int mode;
    int result;
    const char* message;
  } rows[] = {
      {2, ERROR_CANCEL, "Select mode not supported."},
      {5, ERROR_CONDITION, "css_palette::create_element_array"},
  };
  for (const row& r : rows) {
    css_palette tool;
    ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
    exchange.set_select(0, 1, 10, 3, 1, 0);
    // Set after set_select(), so the range is a real one and the mode alone causes the refusal.
    // Mode 2 is refused with ERROR_CANCEL and a message for the user; mode 5 gives
    // ERROR_CONDITION, and its message names the method.
    exchange.select_mode = r.mode;
    const uint64_t boxes = platform::ui_box_count();
    EXPECT_EQ(tool.create_element_array(), r.result) << r.mode;
    EXPECT_EQ(tool.record_count(), 0);
    EXPECT_EQ(platform::ui_box_count(), boxes + 1) << r.mode;
    EXPECT_NE(platform::ui_last_box_text().find(r.message), std::string::npos) << platform::ui_last_box_text();
  }
}

TEST_F(PaletteTool, RangesAreCollectedInOrderAndMerged) {
  css_palette tool;
  ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
  // Three ranges of two start tags each (closing tags and text skipped).
  edx_select_s ranges[3] = {{1, 0, 1, 40, 0}, {2, 0, 2, 34, 0}, {3, 0, 3, 40, 0}};
  exchange.selection = ranges;
  exchange.select_count = 3;
  exchange.select_mode = 3;
  ASSERT_EQ(tool.create_element_array(), 0);
  EXPECT_EQ(collected(tool),
            "<p class=a style=\"color: red\"> <b> <p class=b "
            "style=\"color: red\"> <i> "
            "<div style=\"color: red\"> <span>");
  // Loaded from the first, merged with the five others: the colour only
  // some of them set is mixed, and so is the class.
  EXPECT_STREQ(tool.merged.css_color, tool.merged.mixed_marker);
  EXPECT_STREQ(tool.merged.attr_class, tool.merged.mixed_marker);

  // One range: the first only.
  css_palette single;
  ASSERT_EQ(single.setup_sgml_stuff(&exchange), 0);
  exchange.selection = ranges;
  exchange.select_count = 1;
  exchange.select_mode = 1;
  ASSERT_EQ(single.create_element_array(), 0);
  EXPECT_EQ(collected(single), "<p class=a style=\"color: red\"> <b>");
  EXPECT_STREQ(single.merged.attr_class, single.merged.mixed_marker) << "P and B differ";
  exchange.selection = nullptr;
  exchange.select_count = 0;
}

TEST_F(PaletteTool, AFailingGrowthKeepsWhatWasCollectedAndTheDocument) {
  limited_palette tool;
  tool.limit = 2;
  ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
  exchange.set_select(0, 1, 40, 3, 1, 0);
  const std::string before = document_text(document);
  EXPECT_EQ(tool.create_element_array(), 0) << "mode 1 ignores the append's result";
  EXPECT_EQ(tool.record_count(), 2);
  edx_select_s ranges[2] = {{1, 0, 1, 40, 0}, {2, 0, 2, 34, 0}};
  exchange.selection = ranges;
  exchange.select_count = 2;
  exchange.select_mode = 3;
  limited_palette other;
  // The two ranges hold four start tags: three are kept and the fourth stops the collecting, this
  // time with the error returned.
  other.limit = 3;
  ASSERT_EQ(other.setup_sgml_stuff(&exchange), 0);
  EXPECT_EQ(other.create_element_array(), ERROR_MEMORY) << "mode 3 returns it";
  EXPECT_EQ(other.record_count(), 3);
  EXPECT_EQ(document_text(document), before);
  exchange.selection = nullptr;
  exchange.select_count = 0;
}

TEST_F(PaletteTool, TagsWrittenFromTheLastRecordKeepTheEarlierAreas) {
  load("<p><b>x</b><i>y</i></p>");
  css_palette tool;
  ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
  // The text is 23 characters long, so the range covers the whole line with its three start tags.
  exchange.set_select(0, 0, 23, 0, 1, 0);
  ASSERT_EQ(tool.create_element_array(), 0);
  ASSERT_EQ(tool.record_count(), 3);
  ASSERT_EQ(exchange.transaction_open(0), 0);
  // Last to first, because a rewritten tag gets longer and moves what follows it on the line. The
  // new attribute takes 26 characters with its leading blank: had the p tag been written first,
  // the b tag recorded at column 3 would now be at 29.
  for (int i = tool.record_count() - 1; i >= 0; --i) {
    const css_palette_record_s* r = tool.element_record(i);
    // One column past the start lies inside the tag. This call makes that tag the current one; the
    // declaration is then put into its element and written back, so the three calls must stay in
    // this order.
    ASSERT_EQ(tool.access.parse.get_tag_at_position(r->start_x + 1, r->start_y), 0);
    tool.access.element.css_string_to_declaration("margin-left: 12px", nullptr, nullptr, 0);
    ASSERT_EQ(tool.write_adjusted_tag(), 0) << i;
  }
  // A text given by the caller replaces the tag as it stands.
  ASSERT_EQ(tool.access.parse.get_tag_at_position(1, 0), 0);
  exchange.transaction_close();
  std::string written = document_text(document);
  for (char& c : written) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  EXPECT_EQ(written,
            "<p style=\"margin-left: 12px\"><b style=\"margin-left: 12px\">x</b>"
            "<i style=\"margin-left: 12px\">y</i></p>");
}

TEST_F(PaletteTool, CharactersOfAUtf8DocumentAreNeverLost) {
  // "Café" and characters outside Windows-1252 in a UTF-8 document: beside
  // a rewritten tag, and in values the element keeps as written.
  struct row {
    const char* html;
    int result;
  } rows[] = {
      {"<p class=a>Caf\xC3\xA9 \xE2\x82\xAC\xE4\xB8\xAD</p>", 0},
      {"<p style=\"font-family: Caf\xC3\xA9 \xE2\x82\xAC\xE4\xB8\xAD\">x</p>", 0},
      {"<p title=\"Caf\xC3\xA9 \xE2\x82\xAC\xE4\xB8\xAD\">x</p>", 0},
  };
  for (const row& r : rows) {
    load(r.html);
    document.state |= MD_STATE_ENCODING_UTF_8;
    css_palette tool;
    ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
    caret(2, 0);
    ASSERT_EQ(tool.create_element_array(), 0);
    ASSERT_EQ(tool.access.parse.get_tag_at_position(0, 0), 0);
    tool.access.element.css_string_to_declaration("color: red", nullptr, nullptr, 0);
    ASSERT_EQ(exchange.transaction_open(0), 0);
    EXPECT_EQ(tool.write_adjusted_tag(), r.result) << r.html;
    exchange.transaction_close();
    const std::string written = document_text(document);
    // Characters, or one reference per character: never one per byte.
    EXPECT_EQ(written.find("&#195;"), std::string::npos) << written;
    EXPECT_EQ(written.find("&#226;"), std::string::npos) << written;
    const bool as_characters = written.find("Caf\xC3\xA9 \xE2\x82\xAC\xE4\xB8\xAD") != std::string::npos;
    const bool as_references =
        written.find("&#233;") != std::string::npos && written.find("&#20013;") != std::string::npos;
    EXPECT_TRUE(as_characters || as_references) << written;
    if (r.result == 0) {
      EXPECT_NE(written.find("color: red"), std::string::npos) << written;
    }
  }
}

// ---- Popups ----

// A menu template: "Popup" > { "&Cut" 301, "&Copy" 302 }.
std::vector<uint8_t> popup_template() {
  // The four zero bytes are the header: version and header size, both 0. After it come 16-bit
  // words, low byte first: 301 is 0x012D and is stored as 2D 01.
  std::vector<uint8_t> bytes{0, 0, 0, 0};
  auto word = [&](uint16_t w) {
    bytes.push_back(static_cast<uint8_t>(w & 0xFF));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
  };
  auto text = [&](const char* t) {
    for (; *t; ++t) word(static_cast<uint8_t>(*t));
    word(0);
  };
  // A popup entry has flags and text but no id, while an item has its id between them. MF_END
  // marks the last entry of a level: Popup at the top, Copy inside it.
  word(MF_POPUP | MF_END);
  text("Popup");
  word(0);
  word(301);
  text("&Cut");
  word(MF_END);
  word(302);
  text("&Copy");
  return bytes;
}

// Ends a popup that is still open after 3 seconds, so keys that miss their menu fail the test
// instead of hanging it.
void end_menu_watchdog(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

class ToolPopups : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "format_popup_frame";
    RegisterClassExA(&wc);
    auto bytes = popup_template();
    add_menu_resource(format::instance(), "FormatTestPopup", bytes.data(), bytes.size());
  }
  void SetUp() override {
    // The whole record is copied because the tests change it: hwFrame and menu are pointed at this
    // fixture's window and member, and one test sets menu to null. TearDown() puts the copy back,
    // so the next user of the record doesn't meet pointers to things that are gone.
    saved = *support::app();
    format::keep_app_record(support::app());
    platform::ui_set_quiet(true);
    frame = CreateWindowExA(0, "format_popup_frame", "", 0, 0, 0, 300, 200, HWND_MESSAGE, nullptr, nullptr, nullptr);
    support::app()->hwFrame = frame;
    support::app()->menu = &menus;
    watchdog = SetTimer(nullptr, 0, 3000, end_menu_watchdog);
  }
  void TearDown() override {
    KillTimer(nullptr, watchdog);
    DestroyWindow(frame);
    // Keys that a popup didn't use would otherwise wait in the queue for the next test.
    win_testing::drop_posted_messages();
    platform::ui_set_quiet(false);
    *support::app() = saved;
    format::keep_app_record(nullptr);
  }
  void post_keys(std::initializer_list<WPARAM> keys) {
    // The popup calls return when the menu closes, so the keys are posted beforehand and wait in
    // the queue for the menu's own loop.
    for (WPARAM key : keys) PostMessageA(frame, WM_KEYDOWN, key, 0);
  }
  dll_control_s saved;
  menu_support menus;
  HWND frame = nullptr;
  UINT_PTR watchdog = 0;
};

TEST_F(ToolPopups, FixedPopupsAnswerTheChoiceForTheDispatcher) {
  POINT at{10, 10};
  post_keys({VK_DOWN, VK_DOWN, VK_RETURN});
  // The first Down selects Cut, the second Copy, and Return takes it: id 302 combined with the
  // chosen flag. Escape, below, gives a value of its own without an id.
  EXPECT_EQ(element_tool::present_popup("FormatTestPopup", &at), TOOL_POPUP_CHOSEN | 302);
  post_keys({VK_ESCAPE});
  EXPECT_EQ(element_tool::present_popup("FormatTestPopup", &at), TOOL_POPUP_DISMISSED);
  const uint64_t boxes = platform::ui_box_count();
  EXPECT_EQ(element_tool::present_popup("FormatMissingPopup", &at), static_cast<int>(ERROR_WINDOWS_API | 1814));
  EXPECT_GT(platform::ui_box_count(), boxes);
  EXPECT_NE(platform::ui_last_box_text().find("menu_support::present_popup_menu"), std::string::npos)
      << platform::ui_last_box_text();
}

TEST_F(ToolPopups, BuiltPopupsNeedTheMenuSupport) {
  POINT at{10, 10};
  const std::vector<element_tool::popup_item_s> items = {{501, "First"}, {502, "Second"}};
  post_keys({VK_DOWN, VK_DOWN, VK_RETURN});
  // Here the answer is the bare id, without the flag that present_popup() adds.
  EXPECT_EQ(element_tool::track_built_popup(items, &at, "test_tool::block_popup"), 502);
  support::app()->menu = nullptr;
  // No keys are posted this time, since no menu opens to take them. The caller's name, passed as
  // the last argument, turns up in the message.
  EXPECT_EQ(element_tool::track_built_popup(items, &at, "test_tool::block_popup"), ERROR_CONDITION);
  EXPECT_NE(platform::ui_last_box_text().find("test_tool::block_popup"), std::string::npos);
}

}  // namespace
