// The page view's private messages: each row's answer and its bad-argument
// codes, the navigation texts, browse mode, guides and the notices a parent
// hears when the view gains and loses the focus.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/PageControl/view/tests/pc_window_fixture.h"
#include "FrameWork/Support/script/script_sdk_defines.h"
#include "FrameWork/Support/ui/custom_control_messages.h"

namespace {

using namespace pc_window_testing;

// Private messages are sent to a page view and checked twice: by the 32-bit code they answer and
// by the fields of the view object behind the window. The fixture gives a test its own view, and
// the tests set fields directly where a message would need longer preparation. Error codes differ
// by cause, so a caller can tell an oversized number from an unknown slot or a missing pointer;
// 0x20000000 is the answer of a message that was carried out. This value is 2 to the power 33: its
// low 32 bits are all 0, so code that merely cut it down would take it for a valid 0.
constexpr WPARAM WIDE_VALUE = WPARAM{1} << 33;

// An LRESULT can be wider than 32 bits, and a code with its top bit set may arrive sign-extended.
// Keeping the low 32 bits lets 0xC6000000 compare equal either way.
uint32_t answer_bits(LRESULT answer) { return static_cast<uint32_t>(answer); }

// Holds one view and the object behind it. The object gives the tests a second way in, past the
// messages, to prepare a state or to see what a message really changed.
class PageMessagesTest : public PageWindowTest {
 protected:
  void SetUp() override {
    PageWindowTest::SetUp();
    view = open_view(300, 200);
    // Stops the set-up here when the window could not be made, before its object is looked up.
    ASSERT_NE(view, nullptr);
    object = object_of(view);
  }
  LRESULT send(UINT message, WPARAM wparam, LPARAM lparam) { return SendMessageA(view, message, wparam, lparam); }
  HWND view = nullptr;
  page_control* object = nullptr;
};

// Rows with a wide number still pass a good buffer or block where the message takes one, so the
// number alone is at fault; rows without a pointer use an acceptable number for the same reason.
// Wide numbers give 0xC6000000, unknown slots 0xC6000003 and missing pointers 0xC6000004.
TEST_F(PageMessagesTest, BadArgumentsAnswerTheTableCodes) {
  char buffer[16] = "";
  // A valid block for the rows where the view has no guides yet. They get past the pointer check
  // and fail on the index, with 0x81000000.
  guide_s guide{};
  struct bad_case {
    const char* what;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    uint32_t answer;
  };
  const bad_case cases[] = {
      {"nav uri, wide size", PCM_GET_NAV_URI, WIDE_VALUE, reinterpret_cast<LPARAM>(buffer), 0xC6000000u},
      {"nav target, wide size", PCM_GET_NAV_TARGET, WIDE_VALUE, reinterpret_cast<LPARAM>(buffer), 0xC6000000u},
      {"guide, wide index", PCM_GET_GUIDE, WIDE_VALUE, reinterpret_cast<LPARAM>(&guide), 0xC6000000u},
      {"set guide, wide index", PCM_SET_GUIDE, WIDE_VALUE, reinterpret_cast<LPARAM>(&guide), 0xC6000000u},
      {"edit delete, wide mode", PCM_EDIT_DELETE, WIDE_VALUE, 0, 0xC6000000u},
      {"render width, wide", WM_SET_RENDER_WIDTH, 0, static_cast<LPARAM>(WIDE_VALUE), 0xC6000000u},
      {"compose width, wide", PCM_SET_COMPOSE_WIDTH, 0, static_cast<LPARAM>(WIDE_VALUE), 0xC6000000u},
      {"dtd type, wide", WM_SET_DTD_TYPE, 0, static_cast<LPARAM>(WIDE_VALUE), 0xC6000000u},
      {"ruler slot 2", PCM_SET_RULER_WINDOW, 2, 0, 0xC6000003u},
      {"scroll-bar slot 2", PCM_SET_SCROLLBAR_WINDOW, 2, 0, 0xC6000003u},
      {"scroll-bar slot 17", PCM_SET_SCROLLBAR_WINDOW, 17, 0, 0xC6000003u},
      {"nav uri, no buffer", PCM_GET_NAV_URI, 5, 0, 0xC6000004u},
      {"nav target, no buffer", PCM_GET_NAV_TARGET, 5, 0, 0xC6000004u},
      {"guide, no block", PCM_GET_GUIDE, 0, 0, 0xC6000004u},
      {"guide info, no block", PCM_GET_GUIDE_INFO, 0, 0, 0xC6000004u},
      {"set guide, no block", PCM_SET_GUIDE, 0, 0, 0xC6000004u},
      {"guide defaults, no block", PCM_SET_GUIDE_DEFAULTS, 0, 0, 0xC6000004u},
      {"peer position, no pair", WM_PEER_SET_POSITION, 0, 0, 0xC6000004u},
      {"guide, none there", PCM_GET_GUIDE, 0, reinterpret_cast<LPARAM>(&guide), 0x81000000u},
      {"set guide, none there", PCM_SET_GUIDE, 0, reinterpret_cast<LPARAM>(&guide), 0x81000000u},
      {"delete guide, none there", PCM_DELETE_GUIDE, 0, 0, 0x87000000u},
      {"insert, no text", WM_INSERT_TEXT, 0, 0, 0xC8000001u},
  };
  // The view is shared by all the rows, which works because a refused message is expected to leave
  // nothing behind for the next one.
  for (const bad_case& c : cases) {
    EXPECT_EQ(answer_bits(send(c.message, c.wparam, c.lparam)), c.answer) << c.what;
  }
  // A pointer test that names its caller shows message 7001.
  platform::ui_set_quiet(false);
  // Quiet mode is off just for this one message, so that its text reaches stderr, and is switched
  // on again before the checks so that later tests stay silent.
  testing::internal::CaptureStderr();
  EXPECT_EQ(answer_bits(send(PCM_SET_GUIDE_DEFAULTS, 0, 0)), 0xC6000004u);
  const std::string said = testing::internal::GetCapturedStderr();
  platform::ui_set_quiet(true);
  EXPECT_NE(said.find("PCM_SET_GUIDE_DEFAULTS"), std::string::npos) << said;
}

// The limit is 4095 characters plus the terminator. With 4096 the message answers 0x83000000 and
// the earlier path stays whole, not cut short or emptied. A null pointer is no error here: it
// clears the path.
TEST_F(PageMessagesTest, BasePathKeepsItsOldValueWhenTooLong) {
  const std::string old_path = "/srv/pages/";
  EXPECT_EQ(answer_bits(send(WM_SET_BASE_PATH, 0, reinterpret_cast<LPARAM>(old_path.c_str()))), 0x20000000u);
  EXPECT_STREQ(object->base_path, old_path.c_str());
  const std::string longest(4095, 'p'), too_long(4096, 'p');
  EXPECT_EQ(answer_bits(send(WM_SET_BASE_PATH, 0, reinterpret_cast<LPARAM>(too_long.c_str()))), 0x83000000u);
  EXPECT_STREQ(object->base_path, old_path.c_str());
  // The longest path that fits is tried after the refusal, so the limit is tested from both sides.
  EXPECT_EQ(answer_bits(send(WM_SET_BASE_PATH, 0, reinterpret_cast<LPARAM>(longest.c_str()))), 0x20000000u);
  EXPECT_EQ(std::strlen(object->base_path), 4095u);
  EXPECT_EQ(answer_bits(send(WM_SET_BASE_PATH, 0, 0)), 0x20000000u);
  EXPECT_STREQ(object->base_path, "");
  // Through the base library's sender, which turns the answer into 0.
  EXPECT_EQ(pv_ctrl::set_base_path(parent, 101, old_path.c_str()), 0);
  EXPECT_STREQ(object->base_path, old_path.c_str());
}

// The answer is the full length of the text whatever the buffer holds, so a caller can compare it
// with the size it passed and see that the copy was cut. The address has 24 characters and the
// target 6.
TEST_F(PageMessagesTest, NavigationTextsCopyTruncatedAndAnswerTheirLength) {
  std::snprintf(object->nav_uri, sizeof object->nav_uri, "%s", "http://example.org/a.htm");
  std::snprintf(object->nav_target, sizeof object->nav_target, "%s", "_blank");
  char buffer[16];
  // The filler shows where the copy stops. With size 5, four characters and the terminator are
  // written, and the byte at index 5 must still be '#'.
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(send(PCM_GET_NAV_URI, 0, reinterpret_cast<LPARAM>(buffer)), 24);
  EXPECT_EQ(buffer[0], '#') << "size 0 writes nothing";
  EXPECT_EQ(send(PCM_GET_NAV_URI, 5, reinterpret_cast<LPARAM>(buffer)), 24);
  EXPECT_STREQ(buffer, "http");
  EXPECT_EQ(buffer[5], '#');
  EXPECT_EQ(send(PCM_GET_NAV_TARGET, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 6);
  EXPECT_STREQ(buffer, "_blank");
  EXPECT_EQ(pv_ctrl::get_nav_uri(parent, 101, buffer, sizeof buffer), 24);
  EXPECT_STREQ(buffer, "http://example.");
}

// The sense is reversed from what a flag usually means: wParam 0 turns browsing on and a nonzero
// value turns it off. Editing is the exact opposite of browsing at each step.
TEST_F(PageMessagesTest, BrowseModeOnForZeroOffForAnythingElse) {
  // The values alternate so that every step has to change the mode; a message that did nothing
  // would fail at the next row.
  const std::pair<WPARAM, bool> steps[] = {{0, true}, {1, false}, {0, true}, {7, false}};
  for (auto [wparam, on] : steps) {
    EXPECT_EQ(answer_bits(send(PCM_SET_BROWSE_MODE, wparam, 0)), 0x20000000u);
    EXPECT_EQ(object->is_browse_mode_enabled(), on) << wparam;
    EXPECT_EQ(object->is_edit_enabled(), !on) << wparam;
  }
}

// The first half sends a value and reads the field it should land in. The second half asks for
// addresses inside the view and for the change count, whose answers are the values themselves and
// not a code.
TEST_F(PageMessagesTest, SimpleRowsSetTheirFieldsAndAnswerProcessed) {
  HWND other = open_view(50, 50);
  EXPECT_EQ(answer_bits(send(PCM_SET_RULER_WINDOW, 0, reinterpret_cast<LPARAM>(other))), 0x20000000u);
  EXPECT_EQ(object->horizontal_ruler_window, other);
  EXPECT_EQ(answer_bits(send(PCM_SET_RULER_WINDOW, 1, reinterpret_cast<LPARAM>(other))), 0x20000000u);
  EXPECT_EQ(object->vertical_ruler_window, other);
  // Slots 0, 1 and 16 are the ones accepted: horizontal bar, vertical bar and the corner between
  // them. The refusal of 2 and 17 is tested with the bad arguments.
  for (auto [slot, field] : {std::pair<WPARAM, HWND*>{0, &object->hscroll_window}, {1, &object->vscroll_window},
                             {16, &object->corner_window}}) {
    EXPECT_EQ(answer_bits(send(PCM_SET_SCROLLBAR_WINDOW, slot, reinterpret_cast<LPARAM>(other))), 0x20000000u);
    EXPECT_EQ(*field, other) << slot;
  }
  EXPECT_EQ(answer_bits(send(PCM_SET_STATUS_WINDOW, 0, reinterpret_cast<LPARAM>(other))), 0x20000000u);
  EXPECT_EQ(object->position_window, other);
  // Sets the same field as the message before it, so a different window is passed to show that the
  // second one was stored too.
  EXPECT_EQ(answer_bits(send(WM_SET_POSITION_WINDOW, 0, reinterpret_cast<LPARAM>(parent))), 0x20000000u);
  EXPECT_EQ(object->position_window, parent);
  EXPECT_EQ(answer_bits(send(WM_PEER_VIEW_ATTACH, 1, reinterpret_cast<LPARAM>(other))), 0x20000000u);
  EXPECT_EQ(object->peer_view, other);
  EXPECT_EQ(object->peer_link, 1u);
  // Two sizes are packed in one number, 300 in the high word and 200 in the low word. With a low
  // word of 0 the field goes back to 0, although the high word is still 300.
  EXPECT_EQ(answer_bits(send(WM_PEER_VIEW_SIZE, 300u << 16 | 200u, 0)), 0x20000000u);
  EXPECT_EQ(object->peer_sync, 1u);
  EXPECT_EQ(answer_bits(send(WM_PEER_VIEW_SIZE, 300u << 16, 0)), 0x20000000u);
  EXPECT_EQ(object->peer_sync, 0u);
  EXPECT_EQ(answer_bits(send(PCM_SET_NAV_NOTIFY, 1, 0)), 0x20000000u);
  EXPECT_TRUE(object->view_flags & PC_VIEW_NAV_NOTIFY);
  EXPECT_EQ(answer_bits(send(PCM_SET_NAV_NOTIFY, 0, 0)), 0x20000000u);
  EXPECT_FALSE(object->view_flags & PC_VIEW_NAV_NOTIFY);
  EXPECT_EQ(answer_bits(send(WM_SET_DTD_TYPE, 0, 7)), 0x20000000u);
  EXPECT_EQ(object->dtd_type, 7);

  // These answers are pointers to the live object and its members, not copies. They are valid as
  // long as the view exists, and writing through them changes the view.
  EXPECT_EQ(send(WM_GET_WINDOW_CLASS, 0, 0), reinterpret_cast<LRESULT>(object));
  EXPECT_EQ(send(PCM_GET_OPTIONS_BLOCK, 0, 0), reinterpret_cast<LRESULT>(&object->options));
  EXPECT_EQ(send(PCM_GET_STATUS_BLOCK, 0, 0), reinterpret_cast<LRESULT>(&object->status));
  EXPECT_EQ(send(PCM_GET_MENU_CONTEXT, 0, 0), reinterpret_cast<LRESULT>(object->menu_context));
  EXPECT_EQ(send(PCM_GET_ARMED_FONT, 0, 0), reinterpret_cast<LRESULT>(&object->armed_font));

  // Set directly, so the count is known without an edit. Clearing must then bring the answer from
  // 3 to 0.
  object->document->change_counter = 3;
  EXPECT_EQ(send(PCM_GET_CHANGE_COUNT, 0, 0), 3);
  EXPECT_EQ(answer_bits(send(PCM_CLEAR_CHANGE_COUNT, 0, 0)), 0x20000000u);
  EXPECT_EQ(send(PCM_GET_CHANGE_COUNT, 0, 0), 0);

  // Unknown numbers and the type query go to the default procedure.
  for (UINT unknown : {WM_GET_WINDOW_TYPE, 2321u, 3087u, 3115u, 32767u}) EXPECT_EQ(send(unknown, 1, 2), 0) << unknown;
}

// Covers the life of a guide: read, replace, query, delete. The guides are put in place by hand
// because setting one by message replaces an existing guide and is refused when there is none.
TEST_F(PageMessagesTest, GuidesAreReadSetAndDeleted) {
  object->guides = {{0x40000000u | 1000u, 150, 0x0000FF}, {0x40000000u | 2000u, 300, 0x00FF00}};
  // Index 1 is the second guide. Asking for guide -1 below means the current one, so the position
  // read back is 300.
  object->current_guide = 1;
  guide_s got{};
  EXPECT_EQ(answer_bits(send(PCM_GET_GUIDE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&got))), 0x20000000u);
  EXPECT_EQ(got.x, 300);
  // Replaces the guide at index 0; its position changes from 150 to 450 while the list keeps its
  // two entries.
  const guide_s moved{0x40000000u | 3000u, 450, 0xFF0000};
  EXPECT_EQ(answer_bits(send(PCM_SET_GUIDE, 0, reinterpret_cast<LPARAM>(&moved))), 0x20000000u);
  EXPECT_EQ(object->guides[0].x, 450);
  int32_t info[4] = {};
  // The first two values come back unchanged as the first two of the guide information. The other
  // two returned values are the view's own: the current index, 1, and the number of guides, 2.
  const uint32_t defaults[4] = {0x40000000u | 500u, 0x123456, 0, 0};
  EXPECT_EQ(answer_bits(send(PCM_SET_GUIDE_DEFAULTS, 0, reinterpret_cast<LPARAM>(defaults))), 0x20000000u);
  EXPECT_EQ(answer_bits(send(PCM_GET_GUIDE_INFO, 0, reinterpret_cast<LPARAM>(info))), 0x20000000u);
  EXPECT_EQ(info[0], static_cast<int32_t>(0x40000000u | 500u));
  EXPECT_EQ(info[1], 0x123456);
  EXPECT_EQ(info[2], 1);
  EXPECT_EQ(info[3], 2);
  // Answers 0 with lParam 0, while the deletion with lParam 1 further down answers 0x20000000. A
  // caller that tests for one fixed success code has to take lParam into account.
  EXPECT_EQ(send(PCM_DELETE_GUIDE, 0, 0), 0);
  ASSERT_EQ(object->guides.size(), 1u);
  EXPECT_EQ(object->guides[0].x, 300) << "the following guides move down";
  // One guide is left, so index 5 does not exist. The refusal must not touch the remaining guide,
  // which the next message deletes.
  EXPECT_EQ(answer_bits(send(PCM_DELETE_GUIDE, 5, 0)), 0x87000000u);
  EXPECT_EQ(answer_bits(send(PCM_DELETE_GUIDE, 0, 1)), 0x20000000u);
  EXPECT_TRUE(object->guides.empty());
}

// The column is refused with 0x80000001 and the line with 0x80000002, so the sender learns which
// of the two was wrong.
TEST_F(PageMessagesTest, PeerPositionChecksColumnAndLine) {
  ASSERT_GE(object->document->insert_line(0, "<P>one</P>"), 0);
  // Valid lines run from 0 to one below this count, so the count itself is the first line past the
  // end.
  const int32_t lines = object->document->get_total_lines();
  struct peer_case {
    int32_t column, line;
    uint32_t answer;
    bool marker_on;
  };
  // A column of 0x100000 is too large. A column of -1 is accepted but leaves the marker off, and
  // so serves to show a peer without a position.
  const peer_case cases[] = {{0x100000, 0, 0x80000001u, false},
                             {2, lines, 0x80000002u, false},
                             {2, -5, 0x80000002u, false},
                             {3, 0, 0x20000000u, true},
                             {-1, 0, 0x20000000u, false}};
  for (const peer_case& c : cases) {
    // Put back before each row, or the marker switched on by the fourth row would still be on in
    // the fifth.
    object->peer_marker_on = false;
    int32_t pair[2] = {c.column, c.line};
    EXPECT_EQ(answer_bits(send(WM_PEER_SET_POSITION, reinterpret_cast<WPARAM>(pair), 0)), c.answer)
        << c.column << "," << c.line;
    EXPECT_EQ(object->peer_marker_on, c.marker_on) << c.column << "," << c.line;
  }
  // The caret still stands where the fourth row put it, so the last row, with column -1, did not
  // move it.
  EXPECT_EQ(object->status.caret_x, 3);
  EXPECT_EQ(object->status.caret_y, 0);
}

// wParam chooses between a plain recompose, which a busy view turns down, and a reset, which goes
// ahead and clears the state that blocked it.
TEST_F(PageMessagesTest, RecomposeAllResetsOrWaitsWhileBusy) {
  const int before = object->recompose_count;
  EXPECT_EQ(answer_bits(send(WM_RECOMPOSE_ALL, 0, 0)), 0x20000000u);
  EXPECT_EQ(object->recompose_count, before + 1);
  // Makes the view look busy. The count must stay as it was after the refusal, which shows that no
  // composition was started.
  object->is_destroyed = 1;
  EXPECT_EQ(answer_bits(send(WM_RECOMPOSE_ALL, 0, 0)), 0x80000000u);
  EXPECT_EQ(object->recompose_count, before + 1);
  // A save error puts the view into error mode; a reset leaves it.
  EXPECT_EQ(answer_bits(send(WM_SAVE_NOTIFY_ERROR, 0, 0)), 0x20000000u);
  EXPECT_EQ(object->error_mode, 1);
  EXPECT_TRUE(object->status.status_flags & PC_STATUS_SAVE_ERROR);
  // Gives the reset a selection to clear. At this point the busy mark, error mode and the
  // selection are all set, and one message with wParam 1 must undo the three and compose once.
  object->select_all_linear(0);
  EXPECT_EQ(answer_bits(send(WM_RECOMPOSE_ALL, 1, 0)), 0x20000000u);
  EXPECT_EQ(object->is_destroyed, 0);
  EXPECT_EQ(object->error_mode, 0);
  EXPECT_EQ(object->status.sel_mode, 0);
  EXPECT_EQ(object->recompose_count, before + 2);
}

TEST_F(PageMessagesTest, ParentHearsFocusNotices) {
  // Both views have the same parent, so its list of notices mixes theirs in the order they were
  // sent.
  HWND other = open_view(50, 50);
  heard_notices().clear();
  SetFocus(view);
  EXPECT_TRUE(object->view_flags & PC_VIEW_FOCUS);
  SetFocus(other);
  EXPECT_FALSE(object->view_flags & PC_VIEW_FOCUS);
  // The first two notices come from the view under test and the last from the other one. The loss
  // is reported before the gain.
  const std::vector<int> expected = {PCN_SET_FOCUS, PCN_KILL_FOCUS, PCN_SET_FOCUS};
  EXPECT_EQ(heard_notices(), expected);
  // The notice's low word is the view's identifier, lParam its window.
  EXPECT_EQ(object->notify_parent(PCN_STATUS_CHANGED, -1, 0), 0);
  EXPECT_EQ(heard_notices().back(), PCN_STATUS_CHANGED);
  // A busy view refuses the focus.
  object->is_destroyed = 1;
  // The packet is given to the handler directly because SetFocus returns a window, not the
  // handler's answer. The same packet serves for both refusals.
  wm_packet_s packet{view, WM_SETFOCUS, 0, 0, nullptr, 0, 0, 0};
  EXPECT_EQ(answer_bits(object->set_focus_message(&packet)), 0x81000000u);
  // The busy mark is taken off before error mode is set, so the second code, 0xC0000000, has error
  // mode as its one cause.
  object->is_destroyed = 0;
  object->error_mode = 1;
  EXPECT_EQ(answer_bits(object->set_focus_message(&packet)), 0xC0000000u);
  object->error_mode = 0;
}

// Scripts read the notification codes by name from the engine's defines.
TEST(PageNoticeDefines, ScriptNamesCarryTheViewsCodes) {
  // The name known to scripts is on the left and the view's constant on the right. Several differ
  // in word order or wording, such as PCN_CLICK_SINGLE for PCN_SINGLE_CLICK, so a script's name
  // cannot be derived from the constant and the pairs have to be listed.
  const std::pair<const char*, int> names[] = {
      {"PCN_UPDATE_STATUS", PCN_STATUS_CHANGED},     {"PCN_CLICK_SINGLE", PCN_SINGLE_CLICK},
      {"PCN_CLICK_DOUBLE", PCN_DOUBLE_CLICK},        {"PCN_CLICK_TRIPLE", PCN_TRIPLE_CLICK},
      {"PCN_RIGHT_CLICK", PCN_NO_CONTEXT_MENU},      {"PCN_DRAG_SELECT", PCN_DRAG_SELECT_DONE},
      {"PCN_KEYBOARD_NAVIGATE", PCN_CARET_MOVE_DONE}, {"PCN_CONTEXT_MENU_KEY", PCN_NO_CONTEXT_MENU_2},
      {"PCN_CONTEXT_MENU_OPEN", PCN_CONTEXT_MENU_SHOWN}, {"PCN_CONTEXT_MENU_CLOSE", PCN_CONTEXT_MENU_CLOSED},
      {"PCN_SET_FOCUS", PCN_SET_FOCUS},              {"PCN_KILL_FOCUS", PCN_KILL_FOCUS},
      {"PCN_CHANGE", PCN_DOCUMENT_CHANGED}};
  int count = 0;
  const sl_sdk_define_row_s* rows = script_sdk_defines::rows(&count);
  for (auto [name, code] : names) {
    const sl_sdk_define_row_s* row = nullptr;
    // A plain search that stops at the first row with the name. If none is found the pointer stays
    // null and the test ends there, before the text is read.
    for (int at = 0; at < count && row == nullptr; at++)
      if (std::strcmp(rows[at].name, name) == 0) row = &rows[at];
    ASSERT_NE(row, nullptr) << name;
    ASSERT_NE(row->text, nullptr) << name;
    // The define is stored as text, so the code is turned into decimal digits for the comparison.
    // The same number written in another form, such as hexadecimal, would not match.
    EXPECT_EQ(std::string(row->text), std::to_string(code)) << name;
  }
}

}  // namespace
