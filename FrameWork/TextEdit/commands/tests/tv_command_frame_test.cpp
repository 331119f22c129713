// The text view's command frame: the result rules, one tool and one
// exchange per command, the repeat memory after the view's overrides, the
// message-only commands and the popups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/TextEdit/commands/tv_command_frame.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// A test sets a rule and an answer on recording_view, runs its command and then looks at what came
// back, what the tool counted, which boxes appeared and which function is remembered. Most
// commands enter through menu_function_dispatch, as the repeat memory is written there, while the
// result rules are checked on the override itself. The fixture lends one menu object and one frame
// window to the three application records and puts the records back afterwards. Popup choices are
// keys posted to that frame before the command starts.
constexpr int DOCUMENT_BOOKMARK_CHECK = 10504;
constexpr int DOCUMENT_FIELD_UPDATE = 10562;
constexpr int EDIT_REPEAT = 11088;
constexpr int EDIT_HTML_CODE_POPUP = 11132;
constexpr int EDIT_HTML_CODE_TIDY = 11041;
constexpr int TABLE_DELETE_POPUP = 14131;
constexpr int TABLE_DELETE_CELL = 14132;
constexpr int TABLE_SPACING_ROW = 14225;
// The top bit is set, so as an int this is a negative value, and the cast lets it be compared with
// int results.
constexpr int ERROR_CANCEL_DETAIL = static_cast<int>(0x82100000u);

// A tool that counts its objects, so that a test sees none outlive a command.
struct counting_tool {
  counting_tool() {
    live++;
    made++;
  }
  ~counting_tool() { live--; }
  // A default copy would skip live++ while its destructor still ran live--, and the count would
  // drift below zero.
  counting_tool(const counting_tool&) = delete;
  counting_tool& operator=(const counting_tool&) = delete;
  static int live, made;
};
int counting_tool::live = 0;
int counting_tool::made = 0;

// A view whose DOCUMENT_FIELD_UPDATE runs the counting tool through the
// standard override with the test's rule and answer.
class recording_view : public text_view {
 public:
  int document_field_update() override {
    // The rule is handed over before the tool runs, while the answer is read inside the lambda, so
    // a nested run picks up the current values.
    return tv_run_tool_command<counting_tool>(*this, rule, [this](counting_tool&, edit_data_exchange* exchange) {
      calls++;
      live_during = counting_tool::live;
      saw_document_window = exchange->window == edit_window;
      // The entry is erased before it is returned, so that a followed command which comes back
      // here gets the next answer. A standing answer of DOCUMENT_FIELD_UPDATE under the follow
      // rule would keep following itself.
      if (!next_answers.empty()) {
        int next = next_answers.front();
        next_answers.erase(next_answers.begin());
        return next;
      }
      return answer;
    });
  }
  tv_result_rule rule = tv_result_rule::pass;
  int answer = 0;
  std::vector<int> next_answers;  // answered first, in order
  int calls = 0;
  int live_during = 0;
  bool saw_document_window = false;
};

class CommandFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    // The three records are copied before the loop below writes to one of them. If two share
    // storage, a later copy would already hold the test's values.
    saved = *support::app();
    saved_view_record = *textview::app();
    saved_frame_record = *frame_module::app();
    test_boxes::box_texts().clear();
    test_boxes::box_answers().clear();
    mb::set_dialog_runner(test_boxes::answer_box<mb::IDOK>);
    // The counters are static and outlive a test, so each test starts them at zero.
    counting_tool::live = counting_tool::made = 0;
    menu.load_functions(nullptr, 0, 0, 0);
    // A real window is needed here: the popup keys are posted to it and the delete popup's
    // WM_COMMAND is read from its queue.
    frame = win::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    for (dll_control_s* record : {support::app(), textview::app(), frame_module::app()}) {
      record->menu = &menu;
      record->hwFrame = frame;
      record->l_m_id = 0;
    }
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    win::DestroyWindow(frame);
    *frame_module::app() = saved_frame_record;
    *textview::app() = saved_view_record;
    *support::app() = saved;
  }
  // The repeat memory is the frame library's: its dispatcher keeps it.
  static uint32_t& last_function() { return frame_module::app()->l_m_id; }
  // The keys must be queued before the popup opens, because the dispatch returns only once the
  // popup has its answer.
  void post_keys(std::initializer_list<WPARAM> keys) {
    for (WPARAM key : keys) win::PostMessageA(frame, win::WM_KEYDOWN, key, 0);
  }

  dll_control_s saved{}, saved_view_record{}, saved_frame_record{};
  menu_support menu;
  HWND frame = nullptr;
  recording_view view;
};

TEST_F(CommandFrame, ResultRules) {
  struct rule_case {
    tv_result_rule rule;
    int answer;
    int result;
  };
  // The rule zero turns 7 into 0 but lets the negative 0x82100000 through, whereas ignore drops
  // errors too. The rule follow runs the plain number 10504 as a function and returns that
  // function's 0, yet hands 0x20000000 | 11041 back untouched.
  const rule_case cases[] = {
      {tv_result_rule::pass, 0, 0},
      {tv_result_rule::pass, 7, 7},
      {tv_result_rule::pass, 0x20000000 | EDIT_HTML_CODE_TIDY, 0x20000000 | EDIT_HTML_CODE_TIDY},
      {tv_result_rule::pass, ERROR_CANCEL, ERROR_CANCEL},
      {tv_result_rule::zero, 7, 0},
      {tv_result_rule::zero, 0x20000000 | EDIT_HTML_CODE_TIDY, 0},  // nothing further runs
      {tv_result_rule::zero, ERROR_CANCEL_DETAIL, ERROR_CANCEL_DETAIL},
      {tv_result_rule::ignore, ERROR_CANCEL, 0},
      {tv_result_rule::ignore, 9, 0},
      {tv_result_rule::follow, 0, 0},
      {tv_result_rule::follow, ERROR_CANCEL, ERROR_CANCEL},
      // the followed function runs on the view: a message-only command
      {tv_result_rule::follow, DOCUMENT_BOOKMARK_CHECK, 0},
      {tv_result_rule::follow, 0x20000000 | EDIT_HTML_CODE_TIDY, 0x20000000 | EDIT_HTML_CODE_TIDY},
  };
  for (const rule_case& c : cases) {
    view.rule = c.rule;
    view.answer = c.answer;
    test_boxes::box_texts().clear();
    EXPECT_EQ(c.result, view.document_field_update()) << static_cast<int>(c.rule) << " " << std::hex << c.answer;
    // A result of 0 alone cannot show that the function ran. DOCUMENT_BOOKMARK_CHECK shows one
    // message box when it runs, so one box proves the follow and zero boxes prove that nothing was
    // followed.
    const bool followed = c.rule == tv_result_rule::follow && c.answer == DOCUMENT_BOOKMARK_CHECK;
    EXPECT_EQ(followed ? 1u : 0u, test_boxes::box_texts().size()) << std::hex << c.answer;
  }
}

TEST_F(CommandFrame, OneToolAndExchangePerCommand) {
  // The view still has its defaults, rule pass and answer 0, so the three runs make three tools,
  // with one alive during each.
  for (int i = 0; i < 3; i++) EXPECT_EQ(0, view.document_field_update());
  EXPECT_EQ(3, view.calls);
  EXPECT_EQ(1, view.live_during);
  EXPECT_EQ(3, counting_tool::made);
  EXPECT_EQ(0, counting_tool::live);
  EXPECT_TRUE(view.saw_document_window);
  // A followed function runs after the tool is gone.
  view.rule = tv_result_rule::follow;
  // The first run takes 10562 from the queue and the rule follows it into this same override. The
  // second run finds the queue empty and answers 0, which ends the chain after two calls.
  view.next_answers = {DOCUMENT_FIELD_UPDATE};
  view.answer = 0;
  view.calls = 0;
  view.document_field_update();
  EXPECT_EQ(2, view.calls);
  // This value comes from the second, followed run. Had the first tool still been alive, it would
  // be 2.
  EXPECT_EQ(1, view.live_during);
  EXPECT_EQ(0, counting_tool::live);
}

TEST_F(CommandFrame, RepeatMemory) {
  struct repeat_case {
    const char* name;
    int answer;
    uint32_t before;
    uint32_t after;
  };
  // The failing rows start from 10504 rather than 0, so that a cleared memory and an untouched one
  // can be told apart: ERROR_CANCEL leaves 10504, the other two leave 0.
  const repeat_case cases[] = {
      {"success", 0, 0, DOCUMENT_FIELD_UPDATE},
      {"a positive result", 3, 0, DOCUMENT_FIELD_UPDATE},
      {"nothing to do", ERROR_CANCEL_DETAIL, DOCUMENT_BOOKMARK_CHECK, 0},
      {"refused after a message", ERROR_CANCEL, DOCUMENT_BOOKMARK_CHECK, DOCUMENT_BOOKMARK_CHECK},
      {"a soft failure", ERROR_SOFT, DOCUMENT_BOOKMARK_CHECK, 0},
  };
  for (const repeat_case& c : cases) {
    last_function() = c.before;
    view.answer = c.answer;
    EXPECT_EQ(c.answer, view.menu_function_dispatch(DOCUMENT_FIELD_UPDATE, nullptr, 0, 0)) << c.name;
    EXPECT_EQ(c.after, last_function()) << c.name;
  }
  // EDIT_REPEAT runs the last function again and keeps it.
  view.answer = 0;
  view.calls = 0;
  ASSERT_EQ(0, view.menu_function_dispatch(DOCUMENT_FIELD_UPDATE, nullptr, 0, 0));
  // One call comes from the direct dispatch and one from the repeat. The memory must still hold
  // 10562 and not 11088, or a second repeat would name itself.
  EXPECT_EQ(0, view.menu_function_dispatch(EDIT_REPEAT, nullptr, 0, 0));
  EXPECT_EQ(2, view.calls);
  EXPECT_EQ(static_cast<uint32_t>(DOCUMENT_FIELD_UPDATE), last_function());
}

TEST_F(CommandFrame, MessageOnlyCommandsCountAsDone) {
  struct message_case {
    int id;
    const char* text;
  };
  const message_case cases[] = {
      {DOCUMENT_BOOKMARK_CHECK, "Function not complete"},
      {TABLE_SPACING_ROW, "Not Supported"},
  };
  for (const message_case& c : cases) {
    test_boxes::box_texts().clear();
    // Starting from 0 shows that the id found afterwards was stored by this dispatch.
    last_function() = 0;
    EXPECT_EQ(0, view.menu_function_dispatch(c.id, nullptr, 0, 0)) << c.id;
    ASSERT_EQ(1u, test_boxes::box_texts().size()) << c.id;
    EXPECT_EQ(c.text, test_boxes::box_texts()[0]) << c.id;
    EXPECT_EQ(static_cast<uint32_t>(c.id), last_function()) << c.id;
  }
  // These two are called on the view itself, so their 0 does not depend on the dispatcher.
  EXPECT_EQ(0, view.edit_clipboard_is_available());
  EXPECT_EQ(0, view.review_spell_lookup());
}

TEST_F(CommandFrame, PopupsAnswerTheChosenFunction) {
  win::POINT at{10, 10};
  // EDIT_HTML_CODE_POPUP is no marked popup: it becomes the last function.
  last_function() = 77;
  post_keys({win::VK_DOWN, win::VK_RETURN});
  // The choice is returned with 0x20000000 set beside the id 11041. It is not run here.
  EXPECT_EQ(0x20000000 | EDIT_HTML_CODE_TIDY, view.menu_function_dispatch(EDIT_HTML_CODE_POPUP, &at, 0, 0));
  EXPECT_EQ(static_cast<uint32_t>(EDIT_HTML_CODE_POPUP), last_function());
  // The table's delete popup is tracked by the application's menu object,
  // which sends the choice to the frame; a marked popup, it leaves the last
  // function.
  last_function() = 77;
  post_keys({win::VK_DOWN, win::VK_RETURN});
  // The 0 says nothing about the choice, which has to be read from the frame's queue below.
  EXPECT_EQ(0, view.menu_function_dispatch(TABLE_DELETE_POPUP, &at, 0, 0));
  EXPECT_EQ(77u, last_function());
  win::MSG sent{};
  // The filter takes only WM_COMMAND, so other messages waiting for the frame cannot be mistaken
  // for the choice.
  ASSERT_TRUE(win::PeekMessageA(&sent, frame, win::WM_COMMAND, win::WM_COMMAND, win::PM_REMOVE));
  // The low 16 bits of wParam hold the command id. The upper half tells menus from accelerators
  // and is masked off.
  EXPECT_EQ(static_cast<WPARAM>(TABLE_DELETE_CELL), sent.wParam & 0xFFFF);
  // Nothing chosen.
  post_keys({win::VK_ESCAPE});
  // Called without the dispatcher, the popup reports a cancelled choice as this negative value and
  // not as 0.
  EXPECT_EQ(static_cast<int>(0xA2000000u), view.edit_html_code_popup(&at));
}

}  // namespace
