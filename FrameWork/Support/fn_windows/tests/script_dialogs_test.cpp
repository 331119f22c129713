// The group 8 dispatcher and table, the control guard outside a dialog, and
// the refusal of messages that carry pointers. Running dialogs are covered
// by the windowed scripts in tests/scripts/dialogs.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/fn_windows/script_controls.h"
#include "FrameWork/Support/fn_windows/script_dialogs.h"
#include "FrameWork/Support/script/script_group_rows.h"

namespace {

using DialogDispatch = functions_test;

// Each row is checked three ways: codes rise strictly, find reaches the row by its code, and the
// name table turns the row's name back into the same code.
TEST_F(DialogDispatch, TableIsSortedAndAgreesWithTheNameTable) {
  const std::vector<sl_dialog_function_s> rows = sl_all_rows(sl_dialogs::row_count(), sl_dialogs::row);
  const int count = static_cast<int>(rows.size());
  sl_dialog_handler handler = nullptr;
  ASSERT_EQ(s.keyword_load(), 0);
  std::set<std::string> names;
  for (int i = 0; i < count; ++i) {
    // Strictly less also rules out two rows with the same code.
    if (i > 0) { EXPECT_LT(rows[i - 1].code, rows[i].code); }
    EXPECT_TRUE(sl_dialogs::find(rows[i].code, &handler)) << rows[i].name;
    names.insert(rows[i].name);
    uint32_t code = 0;
    EXPECT_EQ(s.keyword_to_token(rows[i].name, &code), 0) << rows[i].name;
    // The token carries more than the code, so only its low 24 bits are compared with the row.
    EXPECT_EQ(code & 0xFFFFFF, rows[i].code) << rows[i].name;
  }
  // A name used twice would shrink the set below the number of rows. The figure has to follow when
  // a function is added or removed.
  EXPECT_EQ(names.size(), 174u);
  // Codes without a row, some of them between codes that have one: find must say no instead of
  // giving a neighbour's handler.
  for (uint32_t gap : {0x800100u, 0x800103u, 0x800382u, 0x800444u, 0x800484u, 0x800505u})
    EXPECT_FALSE(sl_dialogs::find(gap, &handler)) << std::hex << gap;
}

TEST_F(DialogDispatch, SharedHandlersAreTheSameMethod) {
  const struct {
    uint32_t code, shares_with;
  } pairs[] = {{0x800212, 0x800201}, {0x800214, 0x800202}, {0x800216, 0x800203}, {0x800343, 0x800341}};
  for (const auto& pair : pairs) {
    sl_dialog_handler a = nullptr, b = nullptr;
    ASSERT_TRUE(sl_dialogs::find(pair.code, &a)) << std::hex << pair.code;
    ASSERT_TRUE(sl_dialogs::find(pair.shares_with, &b)) << std::hex << pair.shares_with;
    // Two null handlers would compare equal, so null is ruled out first.
    EXPECT_TRUE(a != nullptr && a == b) << std::hex << pair.code;
  }
}

TEST_F(DialogDispatch, CodesWithoutAHandlerAreAnInternalError) {
  for (uint32_t code : {0x800100u, 0x800382u, 0x8FFFFFu}) {
    start();
    // The 7 is a marker: a dispatcher that cleared or wrote the result before finding no handler
    // would be caught.
    call->result.integer_result = 7;
    EXPECT_EQ(s.dialog_group_dispatch(code, call.get()), ERROR_CONDITION) << std::hex << code;
    EXPECT_EQ(call->result.integer_result, 7) << "the call record is left as it was";
  }
}

TEST_F(DialogDispatch, ToolControlSetStateIgnoresItsParameters) {
  // Three values of mixed types, which a handler that checks its parameters would refuse. The 9
  // set beforehand shows that the 0 is really written.
  integer(5).astring("ignored").integer(-1);
  call->result.integer_result = 9;
  EXPECT_EQ(s.dialog_group_dispatch(0x800504, call.get()), 0);
  EXPECT_EQ(number(), 0);
}

// Outside an event function every guard refuses with ERROR_CONTEXT, the
// id 0 included, and the value is the code with the script going on.
TEST_F(DialogDispatch, GuardWithoutARunningDialog) {
  // The cast gives the braced list one element type; a bare nullptr next to string literals would
  // not compile.
  for (const char* class_name : {static_cast<const char*>(nullptr), "Button", "edit"}) {
    // Cleared on each pass, so the error read below comes from this pass's check and not from the
    // one before.
    s.set_last_error(0);
    EXPECT_EQ(s.check_dialog_control(101, class_name), ERROR_CONTEXT);
    EXPECT_EQ(last_error(), 0x8A000000u);
    EXPECT_EQ(s.check_dialog_control(0, class_name), ERROR_CONTEXT);
  }
  integer(101);
  // The dispatcher still returns 0: a refused guard is an ordinary result for the script, not an
  // error that stops it.
  EXPECT_EQ(s.dialog_group_dispatch(0x800174, call.get()), 0);  // ControlEnable
  EXPECT_EQ(code(), 0x8A000000u);
  start().integer(101);
  EXPECT_EQ(s.dialog_group_dispatch(0x800183, call.get()), 0);  // ControlIsHidden answers 0
  EXPECT_EQ(number(), 0);
  EXPECT_EQ(last_error(), 0x8A000000u);
  start();
  // This one answers -1, and its last error ends in 6 where the control functions give 0.
  EXPECT_EQ(s.dialog_group_dispatch(0x800113, call.get()), 0);  // DialogGetFrameHeight
  EXPECT_EQ(number(), -1);
  EXPECT_EQ(last_error(), 0x8A000006u);
}

TEST_F(DialogDispatch, ResourcePoolNeedsAPage) {
  // With no page to add to, the pool reports itself full, and adding an object is refused with
  // ERROR_CONTEXT.
  EXPECT_EQ(s.dialog_is_resource_pool_full(), 1);
  EXPECT_EQ(s.dialog_add_resource_object(nullptr), ERROR_CONTEXT);
}

// There is no dialog here either, so a guard that ran first would make every call return 0 with
// 0x8A000000. Parameter errors come back from the dispatcher itself instead, one each for a wrong
// type, a missing, an extra and an out of range value.
TEST_F(DialogDispatch, ControlParametersAreCheckedBeforeTheGuard) {
  astring("101");
  EXPECT_EQ(s.dialog_group_dispatch(0x800174, call.get()), SP_ERROR_TYPE);
  start();
  EXPECT_EQ(s.dialog_group_dispatch(0x800174, call.get()), SP_ERROR_MISSING);
  start().integer(101).integer(1);
  EXPECT_EQ(s.dialog_group_dispatch(0x800174, call.get()), SP_ERROR_EXTRA);
  // 2 to the power 40 does not fit in 32 bits, so the integer has the right type but the wrong
  // range.
  start().integer(int64_t{1} << 40);
  EXPECT_EQ(s.dialog_group_dispatch(0x800174, call.get()), SP_ERROR_RANGE);
}

TEST(ControlSendMessagePointers, OnlyPointerParametersThatAreNotZeroAreRefused) {
  const struct {
    uint32_t message;
    // The first two flags say whether that parameter is not zero. A message is refused only when a
    // parameter it uses as a pointer is set: WM_SETTEXT passes with a zero lparam, and
    // CB_SETCURSEL passes with a wparam set because that is an index.
    bool wparam, lparam, refused;
  } cases[] = {
      {0x000C, false, true, true},    // WM_SETTEXT with a text
      {0x000C, false, false, false},  // WM_SETTEXT with a null text
      {0x000D, true, true, true},     // WM_GETTEXT
      {0x000E, false, false, false},  // WM_GETTEXTLENGTH takes none
      {0x00B0, true, false, true},    // EM_GETSEL: both are pointers
      {0x0143, false, true, true},    // CB_ADDSTRING
      {0x014E, true, false, false},   // CB_SETCURSEL takes an index
      {0x0189, true, true, true},     // LB_GETTEXT
      {0x1307, true, true, true},     // TCM_INSERTITEMA
      {0x0C00, true, true, true},     // the tool control's add button by name
      {0x0405, true, true, false},    // TBM_SETPOS takes values
  };
  for (const auto& c : cases)
    EXPECT_EQ(sl_controls::takes_pointer(c.message, c.wparam, c.lparam), c.refused) << std::hex << c.message;
}

}  // namespace
