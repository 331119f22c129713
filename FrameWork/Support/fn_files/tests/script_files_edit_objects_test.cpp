// Edit objects against a stand-in edit window on the in-process message bus:
// it fills a block with its document, caret and selection when asked with
// 0x98A and records the 0x992 updates it is sent. Handles that no edit
// window owns are only ever compared and sent, never read through.
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/script/script_handles.h"
#include "Platform/message_bus.h"

namespace {

constexpr uint32_t GET_EXCHANGE = 0x98A;
constexpr uint32_t UPDATE = 0x992;
constexpr int32_t TEXT_VIEW_TYPE = 0x28201090;

struct update_s {
  WPARAM wparam;
  LPARAM lparam;
};

// The stand-in window: one document, a caret right after the tab of line 0
// (display x 8, stored x 1) and one selection from display x 8 of line 0 to
// x 2 of line 1.
struct stand_in_window {
  static stand_in_window* current;
  HWND handle = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5EED0));
  mapped_data* document = nullptr;
  std::vector<HWND> asked;
  std::vector<update_s> updates;

  static LRESULT receive(HWND window, UINT message, WPARAM wparam, LPARAM lparam, bool) {
    stand_in_window* self = current;
    if (message == GET_EXCHANGE) self->asked.push_back(window);
    if (window != self->handle) return 0;
    if (message == UPDATE) self->updates.push_back({wparam, lparam});
    if (message != GET_EXCHANGE) return 0;
    auto* block = reinterpret_cast<edit_data_exchange*>(lparam);
    self->fill(block);
    return 0x20000A38;
  }
  void fill(edit_data_exchange* block) const {
    block->window = handle;
    block->caller_word_1 = TEXT_VIEW_TYPE;
    block->document = document;
    block->caret_column = 8;
    block->caret_line = 0;
    block->edit_column = 1;
    block->edit_line = 0;
    block->set_select(8, 0, 2, 1, 1, 0);
    block->flags &= ~EDX_SELECT_CHANGED;
  }
};
stand_in_window* stand_in_window::current = nullptr;

class EditObjects : public functions_test {
 protected:
  mapped_data document;
  stand_in_window window;
  platform::message_handler previous = nullptr;
  // A value that names nothing: reading through it would fault.
  void* stray = reinterpret_cast<void*>(static_cast<uintptr_t>(0xDEAD0));

  void SetUp() override {
    ASSERT_EQ(document.map_string("\tab\nline two\n\nlast", nullptr, nullptr), 0);
    document.state |= MD_MAP_KEEP_TABS | MD_MAP_SILENT;  // realized positions, tab 8
    window.document = &document;
    ASSERT_EQ(document.register_window(window.handle), 0);  // as an edit window does
    stand_in_window::current = &window;
    previous = platform::set_message_handler(&stand_in_window::receive);
  }
  void TearDown() override {
    s.destroy_objects();
    platform::set_message_handler(previous);
    stand_in_window::current = nullptr;
  }
  // A registered Edit Object filled as the window fills one.
  edit_data_exchange* edit_object() {
    auto* exchange = new edit_data_exchange;
    window.fill(exchange);
    EXPECT_EQ(s.register_object(exchange, SL_HANDLE_EDIT, 0, 0), 0);
    return exchange;
  }
  int call_code(uint32_t code) { return s.file_group_dispatch(code, call.get()); }
};

TEST_F(EditObjects, AHandleNoEditWindowOwnsGivesEachFunctionsNeutralValue) {
  enum kind { MINUS_ONE, ZERO, TEXT, NULL_HANDLE, CODE };
  struct case_s {
    uint32_t code;
    kind value;
  } cases[] = {
      {0x300401, MINUS_ONE}, {0x300402, MINUS_ONE},   {0x300403, CODE}, {0x300404, CODE},      {0x300405, TEXT},
      {0x300406, ZERO},      {0x300407, TEXT},        {0x300408, ZERO}, {0x300409, NULL_HANDLE}, {0x300411, MINUS_ONE},
      {0x300412, MINUS_ONE}, {0x300413, MINUS_ONE},   {0x300414, CODE}, {0x300415, CODE},      {0x300416, CODE},
      {0x300417, CODE},      {0x300418, CODE},        {0x300419, CODE}, {0x300425, CODE},
  };
  for (const case_s& c : cases) {
    start().handle(stray);
    call->result.handle_result = this;
    ASSERT_EQ(call_code(c.code), 0) << std::hex << c.code;
    EXPECT_EQ(last_error(), 0x85000006u) << std::hex << c.code;
    switch (c.value) {
      case MINUS_ONE: EXPECT_EQ(number(), -1) << std::hex << c.code; break;
      case ZERO: EXPECT_EQ(number(), 0) << std::hex << c.code; break;
      case TEXT: EXPECT_EQ(text(), "") << std::hex << c.code; break;
      case NULL_HANDLE: EXPECT_EQ(handle_result(), nullptr) << std::hex << c.code; break;
      case CODE: EXPECT_EQ(code(), 0x85000006u) << std::hex << c.code; break;
    }
  }
  // The stray value was sent, never read; nothing reached the window.
  EXPECT_EQ(window.asked.size(), std::size(cases));
  EXPECT_EQ(window.asked.front(), static_cast<HWND>(stray));
  EXPECT_TRUE(window.updates.empty());
  start().handle(stray).integer(1).integer(1);
  ASSERT_EQ(call_code(0x300421), 0);
  EXPECT_EQ(code(), 0x85000006u);
}

TEST_F(EditObjects, RangeChecksComeBeforeTheHandle) {
  for (uint32_t function : {0x300423u, 0x300424u}) {
    start().handle(stray).integer(14);
    ASSERT_EQ(call_code(function), 0);
    EXPECT_EQ(code(), 0x87000000u);
    EXPECT_EQ(last_error(), 0x87000000u);
  }
  EXPECT_TRUE(window.asked.empty());
}

TEST_F(EditObjects, TheWindowsHandleReadsWhatTheWindowFills) {
  void* handle = window.handle;
  struct case_s {
    uint32_t code;
    int64_t argument;  // -1: none
    int64_t value;
  } cases[] = {
      {0x300401, -1, 1},  {0x300401, 1, 8},       {0x300402, -1, 0},  {0x300408, -1, TEXT_VIEW_TYPE},
      {0x300415, -1, 1},  {0x300414, -1, 1},      {0x300413, -1, 0},
      // The selection's display x 8 on the tab's line is stored x 1.
      {0x300418, -1, 1},  {0x300419, -1, 0},      {0x300416, -1, 2},  {0x300417, -1, 1},
  };
  for (const case_s& c : cases) {
    start().handle(handle);
    if (c.argument >= 0) integer(c.argument);
    ASSERT_EQ(call_code(c.code), 0) << std::hex << c.code;
    EXPECT_EQ(number(), c.value) << std::hex << c.code;
  }
  start().handle(handle);
  ASSERT_EQ(call_code(0x300409), 0);
  EXPECT_EQ(handle_result(), handle);
  // Changes made through the handle stay with the call's own block.
  start().handle(handle).integer(0).integer(0).integer(1).integer(0);
  ASSERT_EQ(call_code(0x300422), 0);
  start().handle(handle);
  ASSERT_EQ(call_code(0x300425), 0);
  EXPECT_TRUE(window.updates.empty());
  EXPECT_EQ(document.line_count, 4);
}

TEST_F(EditObjects, OnlySelectionAndCaretChangesAreSentToTheWindow) {
  edit_data_exchange* exchange = edit_object();
  start().handle(exchange).integer(2);
  ASSERT_EQ(call_code(0x300424), 0);  // SetSelectMode marks no change
  start().handle(exchange);
  ASSERT_EQ(call_code(0x300425), 0);
  EXPECT_TRUE(window.updates.empty());
  start().handle(exchange).integer(1).integer(1).integer(3).integer(1);
  ASSERT_EQ(call_code(0x300422), 0);
  start().handle(exchange);
  ASSERT_EQ(call_code(0x300425), 0);
  ASSERT_EQ(window.updates.size(), 1u);
  EXPECT_EQ(window.updates[0].wparam, 8u);
  EXPECT_EQ(window.updates[0].lparam, reinterpret_cast<LPARAM>(exchange));
  // SetSelectArea stores its positions as given, in one linear entry.
  EXPECT_EQ(exchange->select_mode, 1);
  EXPECT_EQ(exchange->selection[0].start_column, 1);
  EXPECT_EQ(exchange->selection[0].end_column, 3);
  // A pending caret goes when the handle is released; the document stays.
  start().handle(exchange).integer(2).integer(1);
  ASSERT_EQ(call_code(0x300421), 0);
  start().handle(exchange);
  ASSERT_EQ(call_code(0x300202), 0);
  ASSERT_EQ(window.updates.size(), 2u);
  EXPECT_EQ(window.updates[1].wparam, 4u);
  EXPECT_EQ(document.line_count, 4);
}

TEST_F(EditObjects, CaretMovesKeepTheStoredFieldsAndFollowTheLastWrite) {
  edit_data_exchange* exchange = edit_object();
  start().handle(exchange).integer(1).integer(0);
  ASSERT_EQ(call_code(0x300421), 0);
  start().handle(exchange).integer(1);
  call_code(0x300401);
  EXPECT_EQ(number(), 8);  // the display x of stored x 1 after the tab
  start().handle(exchange);
  call_code(0x300401);
  EXPECT_EQ(number(), 1);  // the stored x as the window filled it
  // -1 and -1 take the end of the last segment written.
  start().handle(exchange).astring("XY").integer(0).integer(3);
  ASSERT_EQ(call_code(0x3002A5), 0);
  EXPECT_EQ(last_error(), 0u);
  start().handle(exchange);
  call_code(0x300411);
  EXPECT_EQ(number(), 2);
  start().handle(exchange).integer(-1).integer(-1);
  ASSERT_EQ(call_code(0x300421), 0);
  EXPECT_EQ(exchange->caret_line, 3);
  EXPECT_EQ(exchange->caret_column, 2);
}

TEST_F(EditObjects, SelectionIndexesFollowTheMode) {
  edit_data_exchange* exchange = edit_object();
  start().handle(exchange).integer(0);
  ASSERT_EQ(call_code(0x300419), 0);
  EXPECT_EQ(number(), -1);
  EXPECT_EQ(last_error(), 0x8A000000u);
  ASSERT_EQ(exchange->set_working_select_array(2), 0);
  ASSERT_EQ(exchange->add_select_entry(0, 3, 4, 3), 0);
  exchange->select_mode = 3;
  struct case_s {
    int64_t index;  // -1: none
    int64_t value;
    uint32_t error;
  } cases[] = {{-1, -1, 0x8A000000u}, {1, 3, 0}, {2, -1, 0x87000000u}, {-5, -1, 0x87000000u}};
  for (const case_s& c : cases) {
    start().handle(exchange);
    if (c.index != -1) integer(c.index);
    s.last_error_code = 0;
    ASSERT_EQ(call_code(0x300419), 0);
    EXPECT_EQ(number(), c.value) << c.index;
    EXPECT_EQ(last_error(), c.error) << c.index;
  }
}

TEST_F(EditObjects, NamesOfUntitledDocuments) {
  edit_data_exchange* exchange = edit_object();
  struct case_s {
    uint32_t number;
    const char* name;
  } cases[] = {{3, "Untitled: 3"}, {0, "(untitled)"}};
  for (const case_s& c : cases) {
    document.untitled_number = c.number;
    start().handle(exchange);
    ASSERT_EQ(call_code(0x300407), 0);
    EXPECT_EQ(text(), c.name);
  }
}

TEST_F(EditObjects, DocumentFunctionsReadTheEditObjectsDocument) {
  edit_data_exchange* exchange = edit_object();
  start().handle(exchange).integer(1);
  ASSERT_EQ(call_code(0x300283), 0);  // ReadLine
  EXPECT_EQ(text(), "line two");
  start().handle(exchange).integer(7);
  ASSERT_EQ(call_code(0x300283), 0);
  EXPECT_EQ(last_error(), 0x87000000u);
  // ReadSegment with no positions reads the selection, its display x 8
  // being stored x 1.
  start().handle(window.handle);
  ASSERT_EQ(call_code(0x300284), 0);
  EXPECT_EQ(text(), "ab\rli");
  start().handle(exchange);
  ASSERT_EQ(call_code(0x300234), 0);  // GetLineCount
  EXPECT_EQ(number(), 4);
  start().handle(exchange);
  ASSERT_EQ(call_code(0x300265), 0);  // MappedTextGetEditWindow
  EXPECT_EQ(handle_result(), static_cast<void*>(window.handle));
  // WriteSegment over the selection; its result is the last error even at 0.
  s.last_error_code = 77;
  start().handle(exchange).astring("-");
  ASSERT_EQ(call_code(0x3002A5), 0);
  EXPECT_EQ(code(), 0u);
  EXPECT_EQ(last_error(), 0u);
  EXPECT_EQ(document.line_count, 3);
  // A mode other than one range is refused.
  exchange->select_mode = 2;
  start().handle(exchange).astring("-");
  ASSERT_EQ(call_code(0x3002A5), 0);
  EXPECT_EQ(last_error(), 0x8A000000u);
  // InsertLine takes Mapped Text Objects only.
  start().handle(exchange).integer(0).astring("x");
  ASSERT_EQ(call_code(0x300254), 0);
  EXPECT_EQ(code(), 0x85000006u);
}

}  // namespace
