// The option pages of the tidy and the XHTML conversion, run as the modal
// dialogs their queries open: a timer reads the boxes inside the modal
// loop, clicks, and presses OK or Cancel; a watchdog ends a loop that
// hangs.
#include "FrameWork/SGML/structure/sgml_tools_pages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

const char* caption = nullptr;
std::function<void(HWND)> script;
int shown_message = 0;

int checked(HWND page, int id) { return static_cast<int>(SendMessageA(GetDlgItem(page, id), BM_GETCHECK, 0, 0)); }
int enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)) ? 1 : 0; }
// A click as the user makes it: the box's new state, then the command.
void click(HWND page, int id, int state) {
  SendMessageA(GetDlgItem(page, id), BM_SETCHECK, static_cast<WPARAM>(state), 0);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}
void press(HWND page, int id) { PostMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

void run_script(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND page = FindWindowA(nullptr, caption);
  if (!page) return;
  KillTimer(nullptr, timer);
  script(page);
}

void watchdog_fired(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); }

int message_seen(mb::mb_control_s* box) {
  shown_message = box->string_id;
  return IDOK;
}

// Opens the query over `word` while `steps` drives the page.
int query(int (*open)(uint32_t*), const char* title, uint32_t* word, std::function<void(HWND)> steps) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  caption = title;
  script = std::move(steps);
  UINT_PTR watchdog = SetTimer(nullptr, 0, 5000, watchdog_fired);
  SetTimer(nullptr, 0, 20, run_script);
  const int result = open(word);
  KillTimer(nullptr, watchdog);
  return result;
}

TEST(TidyQueryPage, LoadsActsAndValidates) {
  // Load: the boxes from the word; the case radio only under "Rewrite".
  uint32_t word = HTC_TIDY_CODE_BREAKS | HTC_REWRITE_CODE | HTC_REWRITE_CASE_UPPER | HTC_PRESENT_LOG | 0x12340000u;
  std::map<int, int> seen, enable;
  int result = query(sgml_tools::code_tidy_html_query_options, "HTML Code Tidy", &word, [&](HWND page) {
    for (int id = 201; id <= 211; ++id) seen[id] = checked(page, id);
    for (int id : {203, 205}) enable[id] = enabled(page, id);
    press(page, IDCANCEL);
  });
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_EQ(word, HTC_TIDY_CODE_BREAKS | HTC_REWRITE_CODE | HTC_REWRITE_CASE_UPPER | HTC_PRESENT_LOG | 0x12340000u);
  EXPECT_EQ(seen, (std::map<int, int>{{201, 1}, {202, 0}, {203, 0}, {204, 1}, {205, 0}, {206, 1}, {207, 0},
                                      {208, 0}, {209, 0}, {210, 1}, {211, 0}}));
  EXPECT_EQ(enable, (std::map<int, int>{{203, 0}, {205, 1}}));

  // Actions: line endings bring the wrap along; the case radios exclude
  // each other; OK rebuilds the word, the caller's high bits cleared.
  word = 0;
  result = query(sgml_tools::code_tidy_html_query_options, "HTML Code Tidy", &word, [&](HWND page) {
    click(page, 202, 1);
    seen[203] = checked(page, 203);
    enable[203] = enabled(page, 203);
    click(page, 204, 1);
    seen[205] = checked(page, 205);
    click(page, 207, 1);
    seen[2050] = checked(page, 205);
    press(page, IDOK);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(seen[203], 1);
  EXPECT_EQ(enable[203], 1);
  EXPECT_EQ(seen[205], 1);
  EXPECT_EQ(seen[2050], 0);
  EXPECT_EQ(word, HTC_TIDY_CODE_LINE_ENDINGS | HTC_TIDY_CODE_WRAP | HTC_REWRITE_CODE | HTC_REWRITE_CASE_LOWER);

  // Clearing "Rewrite" clears the radios and drops the case bits.
  word = HTC_REWRITE_CODE | HTC_REWRITE_CASE_LOWER;
  result = query(sgml_tools::code_tidy_html_query_options, "HTML Code Tidy", &word, [&](HWND page) {
    click(page, 204, 0);
    seen[207] = checked(page, 207);
    enable[207] = enabled(page, 207);
    press(page, IDOK);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(seen[207], 0);
  EXPECT_EQ(enable[207], 0);
  EXPECT_EQ(word, 0u);

  // A tag-error report without the log: message 1116 and the page stays
  // open until the log is chosen.
  mb::set_dialog_runner(message_seen);
  shown_message = 0;
  word = 0;
  int still_open = 0;
  result = query(sgml_tools::code_tidy_html_query_options, "HTML Code Tidy", &word, [&](HWND page) {
    click(page, 208, 1);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    still_open = IsWindow(page) ? 1 : 0;
    click(page, 210, 1);
    press(page, IDOK);
  });
  mb::set_dialog_runner(nullptr);
  EXPECT_EQ(shown_message, 1116);
  EXPECT_EQ(still_open, 1);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(word, HTC_REPORT_TAG_ERRORS | HTC_PRESENT_LOG);
}

TEST(XhtmlQueryPage, LoadsActsAndValidates) {
  struct row {
    uint32_t word;
    int ixbrl, basic;  // boxes 207, 208 as loaded
  } rows[] = {
      {0, 0, 1},
      {HTX_IXBRL_NAMESPACE, 1, 0},
      {HTX_NO_HEADER, 0, 0},
  };
  for (const row& r : rows) {
    uint32_t word = r.word | HTX_REMOVE_EDGAR_TAGS;
    std::map<int, int> seen;
    const int result = query(sgml_tools::make_xhtml_query_options, "HTML to XHTML", &word, [&](HWND page) {
      for (int id : {207, 208, 209, 211}) seen[id] = checked(page, id);
      press(page, IDOK);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(seen, (std::map<int, int>{{207, r.ixbrl}, {208, r.basic}, {209, 1}, {211, 0}})) << r.word;
    EXPECT_EQ(word, r.word | HTX_REMOVE_EDGAR_TAGS) << r.word;  // rebuilt to the same word
  }
  // The two headers exclude each other; neither means no header.
  uint32_t word = 0;
  std::map<int, int> seen;
  int result = query(sgml_tools::make_xhtml_query_options, "HTML to XHTML", &word, [&](HWND page) {
    click(page, 207, 1);
    seen[208] = checked(page, 208);
    click(page, 207, 0);
    click(page, 211, 1);
    press(page, IDOK);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(seen[208], 0);
  EXPECT_EQ(word, HTX_NO_HEADER | HTX_UPDATE_EDGAR_R_TAGS);
  // CSS error reports without the log: message 1116.
  mb::set_dialog_runner(message_seen);
  shown_message = 0;
  word = HTX_REPORT_CSS_ERRORS;
  result = query(sgml_tools::make_xhtml_query_options, "HTML to XHTML", &word, [&](HWND page) {
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    press(page, IDCANCEL);
  });
  mb::set_dialog_runner(nullptr);
  EXPECT_EQ(shown_message, 1116);
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_EQ(word, HTX_REPORT_CSS_ERRORS);
}

TEST(CodeToolQueries, WithoutADisplayAnswerAtOnce) {
  dll_control_s* app = support::app();
  const uint32_t saved = app->flags;
  app->flags |= 0x1;  // a console run: no dialogs
  uint32_t word = HTC_TIDY_CODE_BREAKS;
  EXPECT_EQ(sgml_tools::code_tidy_html_query_options(&word), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(sgml_tools::make_xhtml_query_options(&word), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(word, HTC_TIDY_CODE_BREAKS);
  app->flags = saved;
  EXPECT_EQ(sgml_tools::code_tidy_html_query_options(nullptr), ERROR_PARAMETER);
}

}  // namespace
