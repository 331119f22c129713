// The HTML command tests' jig: a text view over an HTML document whose
// tools are a recording stand-in that answers by call name, and the boxes
// the commands show.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/TextEdit/commands/html/tv_html_tools.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "FrameWork/TextEdit/view/tv_messages.h"

// One call a command made of a tool.
struct tv_recorded_call {
  std::string name;
  bool exchange = false;
  const win::POINT* point = nullptr;
  std::vector<int64_t> arguments;
  bool has_text = false;
  std::string text;
};

class html_command_jig : public ::testing::Test {
 protected:
  static constexpr uint32_t FILE_TYPE_HTML = 6401;

  void SetUp() override {
    quiet_offscreen_defaults();
    saved_view_record = *textview::app();
    saved_frame_record = *frame_module::app();
    test_boxes::box_texts().clear();
    test_boxes::box_answers().clear();
    mb::set_dialog_runner(test_boxes::answer_box<mb::IDOK>);
    make_text_view(600, 300, &window, &view);
    if (HasFatalFailure()) return;
    open_document(FILE_TYPE_HTML, {"<html><body>", "<p>Text</p>", "</body></html>"});
    tv_set_tool_stand_in([this](const tv_tool_call_s& call, edit_data_exchange* exchange) {
      tv_recorded_call made{call.name, call.exchange, call.point, call.arguments, call.text != nullptr,
                            call.text ? call.text : ""};
      if (exchange) exchange_document = exchange->document;
      calls.push_back(made);
      std::vector<int>& queued = answers[call.name];
      if (queued.empty()) return 0;
      const int answer = queued.front();
      if (queued.size() > 1) queued.erase(queued.begin());
      return answer;
    });
  }
  void TearDown() override {
    tv_set_tool_stand_in(nullptr);
    if (window != nullptr && win::IsWindow(window)) {
      win::SendMessageA(window, WM_SET_MAP_CLASS, 3, 0);
      win::DestroyWindow(window);
    }
    document.close();
    mb::set_dialog_runner(nullptr);
    *frame_module::app() = saved_frame_record;
    *textview::app() = saved_view_record;
    platform::ui_set_quiet(false);
  }
  void open_document(uint32_t file_type, std::initializer_list<const char*> lines) {
    if (window) win::SendMessageA(window, WM_SET_MAP_CLASS, 3, 0);
    document.close();
    ASSERT_GE(document.map_new(0, static_cast<int>(file_type), 0), 0);
    int line = 0;
    for (const char* text : lines) ASSERT_GE(document.insert_line(line++, text), 0);
    ASSERT_EQ(win::SendMessageA(window, WM_SET_MAP_CLASS, 3, reinterpret_cast<LPARAM>(&document)), 0);
  }
  int dispatch(int id, win::POINT* point = nullptr) { return view->menu_function_dispatch(id, point, 0, 0); }
  // The names of the calls made, in order.
  std::vector<std::string> call_names() const {
    std::vector<std::string> names;
    for (const tv_recorded_call& call : calls) names.push_back(call.name);
    return names;
  }
  void reset() {
    calls.clear();
    answers.clear();
    test_boxes::box_texts().clear();
    exchange_document = nullptr;
  }

  dll_control_s saved_view_record{}, saved_frame_record{};
  HWND window = nullptr;
  text_view* view = nullptr;
  mapped_data document;
  std::vector<tv_recorded_call> calls;
  std::map<std::string, std::vector<int>> answers;  // the last answer repeats
  mapped_data* exchange_document = nullptr;
  win::POINT at{20, 30};
};

// One row of a routing table: a function id and the one tool call it makes.
struct tv_route_case {
  int id;
  const char* call;
  std::vector<int64_t> arguments;
  char rule;              // 'p' pass, 'z' zero, 'i' ignore
  bool popup = false;     // reached with a point
  bool exchange = true;   // the call gets the command's exchange
};

// Runs every row twice, with a positive answer and with a soft failure, and
// checks the call, its arguments and the result the rule makes.
inline void check_routes(html_command_jig& jig, text_view* view, std::vector<tv_recorded_call>& calls,
                         std::map<std::string, std::vector<int>>& answers, win::POINT* at,
                         const std::vector<tv_route_case>& cases) {
  for (const tv_route_case& c : cases) {
    for (int answer : {5, static_cast<int>(0x80001000u)}) {
      calls.clear();
      answers.clear();
      answers[c.call] = {answer};
      const int result = view->menu_function_dispatch(c.id, c.popup ? at : nullptr, 0, 0);
      ASSERT_EQ(1u, calls.size()) << c.id;
      EXPECT_EQ(c.call, calls[0].name) << c.id;
      EXPECT_EQ(c.arguments, calls[0].arguments) << c.id;
      EXPECT_EQ(c.exchange, calls[0].exchange) << c.id;
      EXPECT_EQ(c.popup ? at : nullptr, calls[0].point) << c.id;
      int expected = answer;
      if (c.rule == 'i' || (c.rule == 'z' && answer >= 0)) expected = 0;
      EXPECT_EQ(expected, result) << c.id << " answered " << std::hex << answer;
    }
  }
  (void)jig;
}
