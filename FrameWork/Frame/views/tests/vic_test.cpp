// The view base class: routing of telling function ids to their operations
// with the arguments the table gives, the repeat memory, preprocess and
// repeat, quick keys, the default bodies, the stamp, function parameters,
// function groups and the ribbon set-up sent to a stand-in frame.
#include "FrameWork/Frame/views/vic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/vic_route_table.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Writes a null point as "null", so an operation that got no point can be told from one that got
// (0,0).
std::string point_text(const POINT* point) {
  if (point == nullptr) return "null";
  return "(" + std::to_string(point->x) + "," + std::to_string(point->y) + ")";
}

// Quotes real text, so an empty string logs as two quote marks and only a null pointer logs as
// null.
std::string text_of(const char* text) { return text ? std::string("\"") + text + "\"" : "null"; }

// A view that serves a dozen functions and writes down each call.
class recording_view : public vic {
 public:
  using vic::document_field_insert;
  // Grows with each noted call. The tests clear it before a dispatch whose calls they want to
  // check alone.
  std::vector<std::string> calls;
  int result = 0;               // what the recording operations answer
  // The default declines the offer, which sends the dispatch on to the routing table. With any
  // other value the dispatch ends there and returns that value.
  int preprocess_result = ERROR_FUNCTION_NOT_SUPPORTED;
  // Starts at -1 because the dispatches here pass 0 or 1 as the repeat argument, so -1 still
  // standing means the preprocess was not asked.
  int preprocess_flag = -1;     // the flag the last preprocess saw
  // Sampled inside the call, since edit_repeat puts the flag back to 0 before the test gets
  // control again.
  uint32_t rmc_during_call = 0;

  void note(const std::string& call) {
    calls.push_back(call);
    rmc_during_call = support::app()->rmc_flag;
  }
  // Stores the flag even when it declines, but notes the call only when it handles the id. A
  // function that goes on to the table therefore leaves just its own operation in calls.
  int menu_function_preprocess(int id, int64_t, int flag) override {
    preprocess_flag = flag;
    if (preprocess_result != ERROR_FUNCTION_NOT_SUPPORTED) note("preprocess(" + std::to_string(id) + ")");
    return preprocess_result;
  }
  int edit_case_change(int mode, POINT* point) override {
    note("edit_case_change(" + std::to_string(mode) + "," + point_text(point) + ")");
    return result;
  }
  int data_cell_align(int value) override {
    char text[64];
    // Printed in hexadecimal so the log reads like the expected strings, for example 0x30003 for
    // id 10311.
    std::snprintf(text, sizeof text, "data_cell_align(0x%X)", value);
    note(text);
    return result;
  }
  int data_cell_toggle_attribute(int a, int b) override {
    note("data_cell_toggle_attribute(" + std::to_string(a) + "," + std::to_string(b) + ")");
    return result;
  }
  int data_style_popup(POINT* point) override {
    note("data_style_popup(" + point_text(point) + ")");
    return result;
  }
  int edit_undo() override {
    note("edit_undo()");
    return result;
  }
  int edit_find_again() override {
    note("edit_find_again()");
    return result;
  }
  int edit_clear(int value) override {
    note("edit_clear(" + std::to_string(value) + ")");
    return result;
  }
  // A positive result from here is treated specially: the dispatcher returns it with an extra bit
  // set and leaves the repeat memory alone.
  int quick_key(int id) override {
    note("quick_key(" + std::to_string(id) + ")");
    return result;
  }
  // The two overloads log under one name and differ only in the argument, a number here and a
  // point or null in the other. The text thus shows which overload a route picked: 10546 logs its
  // own id, 10545 logs (12,34).
  int document_field_insert(int id) override {
    note("document_field_insert(" + std::to_string(id) + ")");
    return result;
  }
  int document_field_insert(POINT* point) override {
    note("document_field_insert(" + point_text(point) + ")");
    return result;
  }
  int file_save_as(int mode, char* name) override {
    note("file_save_as(" + std::to_string(mode) + "," + text_of(name) + ")");
    return result;
  }
  int project_entry_check_for_errors(char* name, int index) override {
    note("project_entry_check_for_errors(" + text_of(name) + "," + std::to_string(index) + ")");
    return result;
  }
  int file_versions_wrapup(int64_t value) override {
    // The table hands this operation the point's address as a 64-bit number. Turning it back into
    // a pointer and printing the coordinates proves that the address arrived whole.
    note("file_versions_wrapup(" + point_text(reinterpret_cast<POINT*>(static_cast<intptr_t>(value))) + ")");
    return result;
  }
  int view_pv_width(uint32_t width) override {
    note("view_pv_width(" + std::to_string(width) + ")");
    return result;
  }
  int edit_find_and_replace(char* find, char* replace) override {
    note("edit_find_and_replace(" + text_of(find) + "," + text_of(replace) + ")");
    return result;
  }
  int font_style_bold(int value) override {
    note("font_style_bold(" + std::to_string(value) + ")");
    return result;
  }
};

// The application record is shared by the whole process, so each test works on it directly and the
// fixture puts the earlier contents back afterwards.
class VicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A copy of the record's own fields: pointers are saved as pointers, not what they point to.
    saved = *support::app();
    platform::ui_set_quiet(true);
    // With no last function and no repeat running, each test starts from a state in which
    // edit_repeat has nothing to do.
    support::app()->l_m_id = 0;
    support::app()->rmc_flag = 0;
  }
  void TearDown() override {
    // Drops the pool a test may have made, so the next one starts without a pool. The record's
    // pointer into it is replaced when the saved record is restored.
    vic::destroy_function_parameter_memory();
    platform::ui_set_quiet(false);
    *support::app() = saved;
  }
  dll_control_s saved;
  // Built with the fixture object, before SetUp runs, so its ribbon mode comes from the ribbon
  // word as it stood at that moment.
  recording_view view;
  POINT point{12, 34};
};

TEST_F(VicTest, TellingIdsReachTheirOperationsWithTheTablesArguments) {
  // Matches none of the ids below, so a kept value cannot be mistaken for a recorded one.
  const uint32_t earlier = 777;
  struct {
    int id;
    // Whether the dispatch gets the point. Row 11003 gets one and still expects null, which shows
    // that the argument comes from the table and not from the caller.
    bool with_point;
    const char* call;
    // False where the table marks the function as not to be repeated: the call succeeds, yet
    // l_m_id must still be 777.
    bool recorded;
  } cases[] = {
      {11003, true, "edit_case_change(2,null)", true},
      {11004, true, "edit_case_change(1,(12,34))", false},
      {10311, false, "data_cell_align(0x30003)", true},
      {10319, false, "data_cell_align(0x10002)", true},
      {10328, false, "data_cell_toggle_attribute(10328,-1)", true},
      {10445, true, "data_style_popup((12,34))", true},
      {11121, false, "edit_undo()", false},
      {11020, false, "edit_find_again()", false},
      {11008, false, "edit_clear(-1)", true},
      {10546, false, "document_field_insert(10546)", true},
      {10545, true, "document_field_insert((12,34))", false},
      {11343, false, "file_save_as(-1,null)", true},
      {13204, false, "project_entry_check_for_errors(null,-1)", true},
      {11351, true, "file_versions_wrapup((12,34))", false},
      {14660, false, "view_pv_width(600)", true},
      {11089, false, "edit_find_and_replace(null,null)", true},
      {16011, false, "quick_key(16011)", true},
      {16348, false, "quick_key(16348)", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    view.calls.clear();
    support::app()->l_m_id = earlier;
    // The last two arguments say that this is no repeat and that the preprocess has not been
    // asked. The view therefore declines first, and then the table is used. The quick key rows
    // return 0 here, so they are recorded like the others.
    EXPECT_EQ(view.menu_function_dispatch(c.id, c.with_point ? &point : nullptr, 0, 0), 0);
    // Must stop the test on failure, because the next line reads the first element.
    ASSERT_EQ(view.calls.size(), 1u);
    EXPECT_EQ(view.calls[0], c.call);
    EXPECT_EQ(support::app()->l_m_id, c.recorded ? static_cast<uint32_t>(c.id) : earlier);
  }
}

// Zero and positive results record the id, exactly ERROR_CANCEL keeps the earlier one, and the
// other negative results clear it. 0x82001000 has its top bit set, so it is negative as an int,
// and it is not equal to ERROR_CANCEL.
TEST_F(VicTest, TheResultDecidesWhatIsRepeatedNext) {
  struct {
    int result;
    uint32_t l_m_id_after;  // 0x777: the earlier function is kept
  } cases[] = {
      {0, 11463},
      {5, 11463},
      {ERROR_CANCEL, 0x777},
      {ERROR_FUNCTION_NOT_SUPPORTED, 0},
      {ERROR_PARAMETER, 0},
      {ERROR_SOFT, 0},
      {static_cast<int>(0x82001000u), 0},  // a cancel with a reason is a failure here
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    // Set again on each pass, since the case before may have recorded its id or cleared the
    // memory.
    support::app()->l_m_id = 0x777;
    view.result = c.result;
    EXPECT_EQ(view.menu_function_dispatch(11463, nullptr, 0, 0), c.result);
    EXPECT_EQ(support::app()->l_m_id, c.l_m_id_after);
  }
}

TEST_F(VicTest, AQuickKeyNamingAFunctionAsksForItWithoutTouchingTheRepeat) {
  support::app()->l_m_id = 11003;
  view.result = 11009;
  // 11009 lies far below bit 29, so the caller can test the bit for "dispatch this next" and mask
  // it off to get the id back. The dispatcher returns before its wrap-up, which is why 11003
  // survives.
  EXPECT_EQ(view.menu_function_dispatch(16100, nullptr, 0, 0), 0x20000000 | 11009);
  EXPECT_EQ(support::app()->l_m_id, 11003u);
  // A failing quick key goes through the repeat memory as any function.
  view.result = ERROR_PARAMETER;
  EXPECT_EQ(view.menu_function_dispatch(16100, nullptr, 0, 0), ERROR_PARAMETER);
  EXPECT_EQ(support::app()->l_m_id, 0u);
}

TEST_F(VicTest, PreprocessRunsOnlyForMenuFunctionsNotYetOffered) {
  // Anything but ERROR_FUNCTION_NOT_SUPPORTED counts as handled, so 5 ends the dispatch and comes
  // back unchanged.
  view.preprocess_result = 5;
  vic::set_function_parameters("name:value");
  // Both fields get values that the handled path must change: c_m_id goes to 0 and l_m_id becomes
  // 10311.
  support::app()->c_m_id = 10311;
  support::app()->l_m_id = 1;
  EXPECT_EQ(view.menu_function_dispatch(10311, nullptr, 0, 0), 5);
  EXPECT_EQ(view.calls, std::vector<std::string>{"preprocess(10311)"});
  EXPECT_EQ(support::app()->l_m_id, 10311u);
  EXPECT_EQ(support::app()->c_m_id, 0u);
  EXPECT_EQ(support::app()->c_function_params, nullptr);
  // The pool is emptied but still exists, so it can be asked for its size.
  EXPECT_EQ(vic::function_parameter_pool()->get_pool_size(), 0);

  // Already offered: straight to the table.
  view.calls.clear();
  // The last argument says the preprocess was already asked. It would still answer 5, so the 0 and
  // the logged call prove that it was skipped.
  EXPECT_EQ(view.menu_function_dispatch(10311, nullptr, 0, 1), 0);
  EXPECT_EQ(view.calls, std::vector<std::string>{"data_cell_align(0x30003)"});

  // Outside 10000 to 19999 the preprocess is never asked.
  view.calls.clear();
  // Back to the "not asked" mark, because the first dispatch of this test left a 0 here.
  view.preprocess_flag = -1;
  EXPECT_EQ(view.menu_function_dispatch(9001, nullptr, 0, 0), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(view.preprocess_flag, -1);
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(VicTest, RepeatDispatchesTheLastFunctionAgainAsARepeat) {
  EXPECT_EQ(view.is_edit_repeat_available(), 0);
  // 11088 is routed to edit_repeat, which refuses because no function has been recorded yet.
  EXPECT_EQ(view.menu_function_dispatch(11088, nullptr, 0, 0), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_TRUE(view.calls.empty());

  ASSERT_EQ(view.menu_function_dispatch(11003, nullptr, 0, 0), 0);
  EXPECT_EQ(view.is_edit_repeat_available(), 1);
  view.calls.clear();
  EXPECT_EQ(view.menu_function_dispatch(11088, nullptr, 0, 0), 0);
  // The replay passes no point and starts a full dispatch of 11003, so the log looks the same as
  // for the first call.
  EXPECT_EQ(view.calls, std::vector<std::string>{"edit_case_change(2,null)"});
  EXPECT_EQ(view.preprocess_flag, 1);  // the repeat reaches the preprocess
  EXPECT_EQ(view.rmc_during_call, 1u);
  EXPECT_EQ(support::app()->rmc_flag, 0u);
  // The inner dispatch runs with repeat 1 and records nothing, and the outer one returns before
  // its wrap-up. 11003 therefore stays and can be repeated again.
  EXPECT_EQ(support::app()->l_m_id, 11003u);

  // A repeated call is not recorded: after a repeat of a function that is
  // no longer the last one, the last one stays.
  support::app()->l_m_id = 11008;
  view.calls.clear();
  // Passes repeat 1 directly, without edit_repeat, to show that the argument alone keeps 11003 out
  // of the repeat memory.
  EXPECT_EQ(view.menu_function_dispatch(11003, nullptr, 1, 0), 0);
  EXPECT_EQ(support::app()->l_m_id, 11008u);
}

TEST_F(VicTest, ARepeatNeverRepeatsItself) {
  // A preprocess that handles the repeat id leaves it as the last function.
  view.preprocess_result = 0;
  EXPECT_EQ(view.menu_function_dispatch(11088, nullptr, 0, 0), 0);
  // The handled path stores the id without looking at the table, which is the one way shown here
  // for 11088 to become the last function.
  EXPECT_EQ(support::app()->l_m_id, 11088u);
  view.preprocess_result = ERROR_FUNCTION_NOT_SUPPORTED;
  // Now the preprocess declines and edit_repeat finds its own id as the last function. Without its
  // check it would dispatch itself without end.
  EXPECT_EQ(view.menu_function_dispatch(11088, nullptr, 0, 0), ERROR_FUNCTION_NOT_SUPPORTED);
  // Nor does a repeat start inside another.
  support::app()->l_m_id = 11003;
  // Stands for a repeat that is already running. The last function is a valid one, so the flag
  // alone must cause the refusal.
  support::app()->rmc_flag = 1;
  view.calls.clear();
  EXPECT_EQ(view.edit_repeat(), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(VicTest, UnfinishedAndUnroutedIdsAreNotHandled) {
  // Counting starts here, so the 1 expected below is the box of this one dispatch.
  platform::ui_reset_box_count();
  support::app()->l_m_id = 11003;
  EXPECT_EQ(view.menu_function_dispatch(12624, nullptr, 0, 0), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(platform::ui_box_count(), 1u);
  EXPECT_NE(platform::ui_last_box_text().find("Function not complete"), std::string::npos);
  // An unfinished function counts as refused, so the wrap-up clears the 11003 set above.
  EXPECT_EQ(support::app()->l_m_id, 0u);

  platform::ui_reset_box_count();
  // Takes in both ends of the menu range, gaps inside it, and the extremes of int, where careless
  // arithmetic in the table search would overflow.
  for (int id : {10000, 10300, 10999, 16569 + 2, 19999, 0, -5, 70000, INT32_MIN, INT32_MIN + 1, INT32_MAX}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(view.menu_function_dispatch(id, &point, 0, 0), ERROR_FUNCTION_NOT_SUPPORTED);
  }
  // The menu ids among these were offered to the preprocess, but a declining preprocess notes
  // nothing.
  EXPECT_TRUE(view.calls.empty());
  EXPECT_EQ(platform::ui_box_count(), 0u);
}

TEST_F(VicTest, TheBaseClassRefusesWhatAViewDoesNotServe) {
  // No overrides, so the answers below come from vic itself.
  vic plain;
  EXPECT_EQ(plain.menu_function_dispatch(10301, nullptr, 0, 0), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(plain.menu_function_dispatch(16421 - 400, nullptr, 0, 0), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(plain.is_function_available(11003), 0);
  // Questions answer 0 or 1 instead of an error code, so a caller can use them as conditions.
  EXPECT_EQ(plain.edit_undo_is_available(), 0);
  EXPECT_EQ(plain.project_can_safely_close(), 1);
  EXPECT_EQ(plain.ddw_drop_source_start(nullptr), 1);
  EXPECT_EQ(plain.ddw_drop_source_query(0, 0), 1);
  // The same value as DRAG_DEFAULT_CURSORS in vic.cpp.
  EXPECT_EQ(plain.ddw_drop_source_feedback(0), 0x00040102);
  EXPECT_EQ(plain.ddw_drag_render_clip_format(1), nullptr);
  EXPECT_EQ(plain.edgar_lib_get_cik(), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(plain.qss_view_admin(), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(plain.xbrl_get_current_dtd(nullptr), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(plain.html_form_issert_combo(), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(plain.font_style_stike(1), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(plain.html_daruzovu(), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(plain.debug_function(), 0);  // no script named
}

TEST_F(VicTest, EveryRoutedIdLiesInOneRowAndEveryRowHasAnOperation) {
  int ids = 0;
  for (int row = 0; row < vic_routes::row_count(); row++) {
    const vic_routes::route_s& r = vic_routes::rows()[row];
    ASSERT_LE(r.first, r.last);
    // Compares addresses, not contents: if two rows shared an id, the search could return only one
    // of them and the other row would fail here.
    for (int id = r.first; id <= r.last; id++, ids++) EXPECT_EQ(vic_routes::find(id), &r) << id;
    // The dispatcher shows a message for such a row and never calls through it, so it needs no
    // operation.
    if (r.how != vic_routes::form_not_complete) {
      EXPECT_NE(r.op.op_none, nullptr) << r.first;
    }
  }
  // Pins the total at 1378 ids. Adding or removing routed ids means changing this sum as well.
  EXPECT_EQ(ids, 1326 + 52);
}

TEST_F(VicTest, TheStampTellsALiveViewFromAnythingElse) {
  EXPECT_EQ(vic::is_valid_class(&view), 1);
  EXPECT_EQ(vic::is_valid_class(nullptr), 0);
  EXPECT_EQ(view.get_class_pointer(), &view);

  // The storage outlives the object built in it, so the stamp can still be read after the
  // destructor has run.
  alignas(vic) unsigned char storage[sizeof(vic)];
  vic* gone = new (storage) vic();
  ASSERT_EQ(vic::is_valid_class(gone), 1);
  gone->~vic();
  EXPECT_EQ(vic::is_valid_class(gone), 0);

  // Copies only the vic part of the recording view, stamp included, so the copy passes the check
  // by itself.
  vic copy(view);
  EXPECT_EQ(vic::is_valid_class(&copy), 1);
  copy.class_tag[7] = 'x';  // the terminator is part of the tag
  EXPECT_EQ(vic::is_valid_class(&copy), 0);
  // Assignment copies the tag too, which repairs the byte changed above.
  copy = view;
  EXPECT_EQ(vic::is_valid_class(&copy), 1);
}

TEST_F(VicTest, ANewViewTakesItsRibbonModeFromTheApplicationsRibbonWord) {
  // Only the lowest bit counts: 1 & 1 gives mode 1, while 2 & 1 gives mode 0. The word is read at
  // construction, so the first view keeps its 1 after the word changes.
  frame_module::set_ribbon_disable(1);
  vic first;
  frame_module::set_ribbon_disable(2);
  vic second;
  EXPECT_EQ(first.ribbon_mode, 1);
  EXPECT_EQ(second.ribbon_mode, 0);
  EXPECT_EQ(first.drop_opens_files, 1);
  EXPECT_EQ(first.drag_window, nullptr);
  EXPECT_EQ(second.ribbon_change(7), 0);
  EXPECT_EQ(second.ribbon_mode, 7);
  // Later fixtures build their view from this word, so it must not stay at 2.
  frame_module::set_ribbon_disable(0);
}

TEST_F(VicTest, FunctionParametersLiveInTheirPoolUntilReleased) {
  EXPECT_EQ(vic::function_parameter_pool(), nullptr);
  EXPECT_EQ(vic::set_function_parameters("file:a.htm;mode:2"), 0);
  ASSERT_NE(support::app()->c_function_params, nullptr);
  EXPECT_STREQ(support::app()->c_function_params, "file:a.htm;mode:2");
  // The pool is emptied before each new text, so the second text replaces the first instead of
  // joining it.
  EXPECT_EQ(vic::set_function_parameters("second"), 0);
  EXPECT_STREQ(support::app()->c_function_params, "second");
  EXPECT_EQ(vic::release_function_parameter_pointer(), 0);
  EXPECT_EQ(support::app()->c_function_params, nullptr);
  ASSERT_NE(vic::function_parameter_pool(), nullptr);
  // Releasing empties the pool and keeps it. Only the destroy call below removes it.
  EXPECT_EQ(vic::function_parameter_pool()->get_pool_size(), 0);
  EXPECT_EQ(vic::destroy_function_parameter_memory(), 0);
  EXPECT_EQ(vic::function_parameter_pool(), nullptr);
  EXPECT_EQ(vic::release_function_parameter_pointer(), 0);  // no pool: nothing to empty
}

// Needs no fixture, as the lookups are given nothing but the id. A module group of -1 has two
// meanings: the id lies in no group (10300), or its group has no module group (11001 in group 1).
// Neighbours such as 12749, 12750 and 12751 (52, none, 53) check that ranges end and start exactly
// where they should.
TEST(VicFunctionGroups, EveryRangeEdge) {
  struct {
    int id;
    int group;
    int module_group;
  } cases[] = {
      {10200, ERROR_EOD, -1}, {10201, 26, 1},       {10299, 26, 1},  {10300, ERROR_EOD, -1},
      {10301, 11, 2},         {10499, 11, 2},       {10500, ERROR_EOD, -1}, {11001, 1, -1},
      {11201, 0, -1},         {11401, 6, 5},        {12001, 12, 3},  {12749, 52, -1},
      {12750, ERROR_EOD, -1}, {12751, 53, -1},      {13801, 13, 4},  {14301, 10, 7},
      {15301, 16, 8},         {15549, 28, 8},       {15550, ERROR_EOD, -1}, {15551, 57, -1},
      {15799, 18, 9},         {15800, 58, 9},       {15899, 58, 9},  {15900, ERROR_EOD, -1},
      {15901, 27, 6},         {15999, 27, 6},       {16000, ERROR_EOD, -1}, {15201, 25, 8},
      {11801, 17, 5},         {0, ERROR_EOD, -1},   {-1, ERROR_EOD, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(vic::get_function_group(c.id), c.group);
    EXPECT_EQ(vic::function_to_module_group(c.id), c.module_group);
  }
}

// A stand-in frame window that writes down the ribbon messages it gets.
std::vector<std::pair<WPARAM, LPARAM>> ribbon_messages;
// Filled together with ribbon_messages, so the same index in both lists describes one message.
std::vector<UINT> ribbon_numbers;
LRESULT ribbon_frame_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PRESENT_RIBBON || message == WM_RIBBON_GROUP) {
    ribbon_numbers.push_back(message);
    ribbon_messages.emplace_back(wparam, lparam);
    return 0;
  }
  // Creation messages must get their default answers, or the window would not be created.
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

TEST_F(VicTest, RibbonSetUpSendsItsGroupsByTheRecordsFlagBits) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ribbon_frame_proc;
  wc.lpszClassName = "vic_test_ribbon_frame";
  RegisterClassExA(&wc);
  // A message-only window: it is never shown but still receives messages sent to it.
  HWND frame = CreateWindowExA(0, "vic_test_ribbon_frame", "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
  support::app()->hwFrame = frame;
  using pairs = std::vector<std::pair<WPARAM, LPARAM>>;
  struct {
    // Bit 21 puts {1,26} between {1,0} and {1,1}. Bits 46 and 47 add {1,20} and {1,16} at the end.
    // The other four groups are sent in each case.
    uint64_t flags;
    pairs groups;
  } cases[] = {
      {0, {{0, -1}, {1, 0}, {1, 1}, {1, 2}}},
      {1ull << 21, {{0, -1}, {1, 0}, {1, 26}, {1, 1}, {1, 2}}},
      {(1ull << 46) | (1ull << 47), {{0, -1}, {1, 0}, {1, 1}, {1, 2}, {1, 20}, {1, 16}}},
      {(1ull << 21) | (1ull << 46) | (1ull << 47), {{0, -1}, {1, 0}, {1, 26}, {1, 1}, {1, 2}, {1, 20}, {1, 16}}},
  };
  // Differs from the 99 passed below, so the last message shows which of the two was used.
  view.ribbon_mode = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    support::app()->flags = c.flags;
    ribbon_messages.clear();
    ribbon_numbers.clear();
    // SendMessage returns only after the window procedure has run, so both lists are complete when
    // this call returns.
    EXPECT_EQ(view.ribbon_setup(99), 0);
    pairs expected = c.groups;
    expected.emplace_back(0, 3);  // the view's own mode, whatever it was given
    EXPECT_EQ(ribbon_messages, expected);
    // Guards the next two lines: back() needs an element.
    ASSERT_FALSE(ribbon_numbers.empty());
    EXPECT_EQ(ribbon_numbers.back(), WM_PRESENT_RIBBON);
    // Written as i + 1 < size so that nothing is subtracted from an unsigned size.
    for (size_t i = 0; i + 1 < ribbon_numbers.size(); i++) EXPECT_EQ(ribbon_numbers[i], WM_RIBBON_GROUP);
  }
  DestroyWindow(frame);
}

}  // namespace
