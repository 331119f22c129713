// Scheduling a queued filing: Eastern time from tzdata checked against
// Python's zoneinfo across both changes of daylight time (and the built-in
// description when the zone is missing), the questions of EDGAR's hours and
// deadlines, and the dialog run offscreen with a fixed clock: its Eastern
// display, the checks of a chosen time, the past with and without "QSS Allow
// Past", and the delay prompt's TEST confirmation and LIVE warning.
#include "Modules/EDGAR/access/submit_schedule_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/qss_messages.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/subwarn_dialog.h"
#include "Platform/process.h"
#include "Platform/time_zone.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace submit_schedule_page_test {

namespace fs = std::filesystem;

// Wednesday 10 March 2027, 12:00 UTC (07:00 in New York, before daylight time).
constexpr SYSTEMTIME NOW_UTC = {2027, 3, 3, 10, 12, 0, 0, 0};

// Shared by the dialog tests and recording_prompt, which appends to `asked` and reads `answers`.
// Being a global, it outlives a test, so SetUp and the loops over cases assign a new prompts_s to
// it; otherwise one case's questions would show up in the next one's comparison.
struct prompts_s {
  std::vector<std::string> asked;
  std::vector<int> answers;  // in turn; IDYES once they run out
} prompts;

// The question is recorded before the answer is looked up, so the size of `asked` is the
// question's number counted from one. With answers {IDNO}, the first question finds 1 <= 1 and
// gets answers[0], which is IDNO; a second finds 2 <= 1 false and gets IDYES. The button argument
// is ignored.
int recording_prompt(const std::string& text, int) {
  prompts.asked.push_back(text);
  if (prompts.asked.size() <= prompts.answers.size()) return prompts.answers[prompts.asked.size() - 1];
  return mb::IDYES;
}

// Gives the same instant on every call, so which times count as past, and the time the dialog
// offers at the start, do not depend on when the test runs.
void fixed_clock(SYSTEMTIME* utc) { *utc = NOW_UTC; }

// The buffer starts as zeros, so a control whose text cannot be read gives an empty string. Text
// longer than 255 characters would come back cut.
std::string text_of(HWND dialog, int id) {
  char text[256] = {};
  win::GetWindowTextA(win::GetDlgItem(dialog, id), text, sizeof text);
  return text;
}

// Uses the same layout as the Python script's output lines, weekday included, so a converted time
// can be compared as one string. Seconds are left out and take no part in any comparison.
std::string shown(const SYSTEMTIME& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u dow %u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                t.wDayOfWeek);
  return text;
}

// The schedule's fields as a user leaves them: radio 301 or 302 (0 none),
// the date and the time text.
void choose(HWND dialog, int radio, WORD month, WORD day, const char* time) {
  // Sends the check to the one button and does not clear the other, so it relies on a newly opened
  // dialog. With radio 0 both buttons stay as the dialog set them.
  if (radio != 0) win::SendMessageA(win::GetDlgItem(dialog, radio), win::BM_SETCHECK, win::BST_CHECKED, 0);
  SYSTEMTIME date = {2027, month, 0, day, 0, 0, 0, 0};
  win::SendMessageA(win::GetDlgItem(dialog, 401), win::DTM_SETSYSTEMTIME, win::GDT_VALID,
                    reinterpret_cast<LPARAM>(&date));
  // The time goes in as plain text rather than as a value, which lets the cases type things that
  // are no time at all, such as "half past".
  win::SetWindowTextA(win::GetDlgItem(dialog, 402), time);
}

// Posted, not sent: the call returns at once and the dialog handles the button after the step has
// finished. A question or second dialog that the button brings up therefore does not run inside
// the step.
void press(HWND dialog, int button) { win::PostMessageA(dialog, win::WM_COMMAND, static_cast<WPARAM>(button), 0); }

// Fixture for the tests that open the dialog. The prompt, clock, flags and zone settings belong to
// the whole process, so TearDown puts them back even after a failed assertion. The
// eastern_time_test cases do not use it and must clean up after themselves.
class schedule_test : public ::testing::Test {
 protected:
  // The last argument 0 keeps a QT_QPA_PLATFORM that is already set, so a developer can still run
  // these tests on a real display.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    platform::ui_set_quiet(true);
    // With the machine's zone set to New York, a time typed into the dialog is also the Eastern
    // time. That is why "10:00 AM" on 10 March, five hours behind UTC, is expected as 15:00 UTC in
    // the cases below.
    ASSERT_EQ(platform::set_system_time_zone("America/New_York"), 0u);
    prompts = prompts_s{};
    sec_man::qss_set_prompt_function(recording_prompt);
    sec_man::qss_set_clock_function(fixed_clock);
    edgar_prefs::preferences().qss_allow_past = 0;
  }
  void TearDown() override {
    sec_man::qss_set_prompt_function(nullptr);
    sec_man::qss_set_clock_function(nullptr);
    sec_man::qss_set_flags_function(nullptr);
    // The LIVE warning test sets a tick of its own; 0 is put back here so that the value does not
    // reach later tests.
    sec_man::subwarn_set_tick(0);
    qss_schedule::set_eastern_zone_name(nullptr);
    platform::set_system_time_zone(nullptr);
    edgar_prefs::preferences().qss_allow_past = 0;
    platform::ui_set_quiet(false);  // later tests read the boxes on stderr
  }
};

// The expected values come from a separate Python process and not from a table. It prints one line
// per instant in the order of its arguments, and the second loop reads them back in that same
// order.
TEST(eastern_time_test, MatchesZoneinfoAcrossDaylightChanges) {
  // UTC instants around the changes of 2027 and of 2006 (the older rules:
  // first Sunday of April, last Sunday of October).
  const SYSTEMTIME instants[] = {
      {2027, 3, 0, 14, 6, 59, 0, 0}, {2027, 3, 0, 14, 7, 0, 0, 0},  {2027, 3, 0, 14, 7, 1, 0, 0},
      {2027, 11, 0, 7, 5, 59, 0, 0}, {2027, 11, 0, 7, 6, 0, 0, 0},  {2027, 11, 0, 7, 6, 30, 0, 0},
      {2027, 7, 0, 4, 21, 27, 0, 0}, {2027, 1, 0, 1, 3, 0, 0, 0},   {2006, 4, 0, 2, 6, 59, 0, 0},
      {2006, 4, 0, 2, 7, 0, 0, 0},   {2006, 10, 0, 29, 5, 59, 0, 0}, {2006, 10, 0, 29, 6, 0, 0, 0},
  };
  // The process id in the name keeps test processes running at the same time from overwriting each
  // other's script and output.
  const fs::path out = fs::temp_directory_path() / ("cadrel-eastern-" + std::to_string(platform::current_process_id()));
  // The script reads its instants from argv[2] on. Python's weekday() counts from Monday as 0
  // while SYSTEMTIME counts from Sunday, hence the shift: Sunday is 6, and (6 + 1) % 7 gives 0.
  std::string script =
      "import sys\nfrom datetime import datetime, timezone\nfrom zoneinfo import ZoneInfo\n"
      "for a in sys.argv[2:]:\n"
      "    t = datetime.strptime(a, '%Y%m%d%H%M').replace(tzinfo=timezone.utc).astimezone(ZoneInfo('America/New_York'))\n"
      "    print(t.strftime('%Y-%m-%d %H:%M dow ') + str((t.weekday() + 1) % 7))\n";
  // The unnamed stream is closed at the end of this statement, so the script is completely written
  // before Python is started.
  std::ofstream(out.string() + ".py") << script;
  // The "x" only fills argv[1], which the script skips.
  std::string command = "/usr/bin/python3 '" + out.string() + ".py' x";
  for (const SYSTEMTIME& t : instants) {
    char stamp[32];
    // Twelve digits without blanks, for example 202703140659, so the shell sees one argument and
    // strptime can split it by fixed widths.
    std::snprintf(stamp, sizeof stamp, "%04u%02u%02u%02u%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
    command += std::string(" ") + stamp;
  }
  // Stops the test when Python or its zone data is not available, since there would be nothing to
  // compare with.
  ASSERT_EQ(std::system((command + " > '" + out.string() + "'").c_str()), 0);
  std::ifstream expected(out);
  for (const SYSTEMTIME& t : instants) {
    std::string line;
    ASSERT_TRUE(std::getline(expected, line));
    SYSTEMTIME eastern{};
    qss_schedule::eastern_from_utc(t, &eastern);
    // The instants carry weekday 0, so the right weekday has to come from the conversion. 14 March
    // 06:59 UTC must give 01:59 and one minute later 03:00; 1 January 2027 03:00 UTC falls on 31
    // December 2026 at 22:00, a Thursday, so day, month, year and weekday all change.
    EXPECT_EQ(shown(eastern), line) << "UTC " << shown(t);
  }
  fs::remove(out);
  fs::remove(out.string() + ".py");
}

// The expected strings are written out here because the zone lookup is what has been taken away.
// In November 05:59 UTC gives 01:59 and 06:00 gives 01:00: the hour repeats when daylight time
// ends.
TEST(eastern_time_test, BuiltInDescriptionWithoutTheZone) {
  qss_schedule::set_eastern_zone_name("Nowhere/Missing_Zone");
  struct built_in_case {
    SYSTEMTIME utc;
    const char* eastern;
  } cases[] = {
      {{2027, 3, 0, 14, 6, 59, 0, 0}, "2027-03-14 01:59 dow 0"},
      {{2027, 3, 0, 14, 7, 0, 0, 0}, "2027-03-14 03:00 dow 0"},
      {{2027, 11, 0, 7, 5, 59, 0, 0}, "2027-11-07 01:59 dow 0"},
      {{2027, 11, 0, 7, 6, 0, 0, 0}, "2027-11-07 01:00 dow 0"},
      {{2027, 3, 0, 10, 22, 27, 0, 0}, "2027-03-10 17:27 dow 3"},
  };
  for (const built_in_case& c : cases) {
    SYSTEMTIME eastern{};
    qss_schedule::eastern_from_utc(c.utc, &eastern);
    EXPECT_EQ(shown(eastern), c.eastern) << "UTC " << shown(c.utc);
  }
  // There is no fixture here to restore the name. The checks above are EXPECTs, which do not leave
  // the function, so this line is reached even when one of them fails.
  qss_schedule::set_eastern_zone_name(nullptr);
}

TEST(eastern_time_test, HoursAndDeadlines) {
  // Most rows sit on either side of a border. Without after_cob, 17:24 gives 0, 17:25 gives 6208
  // and 17:30 gives 6207. With it, 17:30 gives 0, and 21:49 and 21:50 part 0 from 6208. 22:00,
  // 05:59 and the weekend give 6206 for both kinds of form.
  struct question_case {
    WORD day, hour, minute;  // March 2027: the 10th a Wednesday, the 13th a Saturday
    int after_cob;
    int question;
  } cases[] = {
      {10, 17, 27, 0, 6208}, {10, 17, 25, 0, 6208}, {10, 17, 24, 0, 0},    {10, 17, 30, 0, 6207},
      {10, 21, 0, 0, 6207},  {10, 17, 27, 1, 0},    {10, 17, 30, 1, 0},    {10, 21, 49, 1, 0},
      {10, 21, 50, 1, 6208}, {10, 21, 55, 1, 6208}, {10, 21, 59, 1, 6208}, {10, 22, 0, 1, 6206},
      {10, 22, 0, 0, 6206},  {10, 5, 59, 1, 6206},  {10, 6, 0, 1, 0},      {13, 12, 0, 1, 6206},
      {14, 12, 0, 0, 6206},  {12, 21, 55, 1, 6208},
  };
  for (const question_case& c : cases) {
    SYSTEMTIME eastern = {2027, 3, 0, c.day, c.hour, c.minute, 0, 0};
    // Counts on from the 10th, a Wednesday (3): the 13th gives 6, Saturday, and the 14th gives 7 %
    // 7 = 0, Sunday. Days before the 7th would make the sum negative, so new rows need later days.
    eastern.wDayOfWeek = static_cast<WORD>((3 + c.day - 10) % 7);
    SCOPED_TRACE(shown(eastern) + (c.after_cob ? " after-cob form" : ""));
    EXPECT_EQ(qss_schedule::time_question(eastern, c.after_cob), c.question);
  }
}

TEST(eastern_time_test, TimesOfDay) {
  // With AM or PM the hour must lie in 1 to 12, so "13:00 PM" and "0:10 AM" fail, while 12 AM
  // becomes hour 0 and 12 PM stays 12. Without a marker the text is read as a 24-hour time: "0:00"
  // passes and "24:00" does not. A leading blank and small letters are accepted, trailing
  // characters are not.
  struct time_case {
    const char* text;
    bool ok;
    int hour, minute;
  } cases[] = {{"9:07 PM", true, 21, 7},   {"09:07 PM", true, 21, 7},  {"12:00 AM", true, 0, 0},
               {"12:30 PM", true, 12, 30}, {" 5:27 pm", true, 17, 27}, {"21:55", true, 21, 55},
               {"0:00", true, 0, 0},       {"13:00 PM", false, 0, 0},  {"0:10 AM", false, 0, 0},
               {"9:60 AM", false, 0, 0},   {"24:00", false, 0, 0},     {"noon", false, 0, 0},
               {"9:07 PMX", false, 0, 0},  {"", false, 0, 0}};
  for (const time_case& c : cases) {
    SCOPED_TRACE(c.text);
    // -1 is no valid hour or minute, so a parse that reports success without setting both values
    // fails the checks. After a refusal the two values are not looked at.
    int hour = -1, minute = -1;
    EXPECT_EQ(qss_schedule::parse_time_of_day(c.text, &hour, &minute), c.ok);
    if (c.ok) {
      EXPECT_EQ(hour, c.hour);
      EXPECT_EQ(minute, c.minute);
    }
  }
}

TEST_F(schedule_test, ShowsTheTimeInEasternTime) {
  ASSERT_EQ(platform::set_system_time_zone("Europe/London"), 0u);
  std::vector<std::string> seen;
  // Starts at a value the dialog has no reason to store, so the check after the run shows that
  // cancelling left the caller's variable alone.
  int live = -1;
  SYSTEMTIME utc{};
  const int result = modal_steps::run(
      "Schedule Filing",
      {[&](HWND w) {
         // An hour from now: 13:00 in London is 08:00 in New York.
         seen = {text_of(w, 101), text_of(w, 102), text_of(w, 402), text_of(w, 105), text_of(w, 501), text_of(w, 502)};
         choose(w, 0, 3, 15, "2:30 PM");  // London still in winter time, New York already in summer time
         // The text was set by code, so the step sends the edit notification itself. It is sent
         // and not posted, so the dialog has handled it before the Eastern fields 501 and 502 are
         // read on the next lines.
         win::SendMessageA(w, win::WM_COMMAND, win::MAKEWPARAM(402, win::CBN_EDITCHANGE),
                           reinterpret_cast<LPARAM>(win::GetDlgItem(w, 402)));
         seen.push_back(text_of(w, 501));
         seen.push_back(text_of(w, 502));
         press(w, win::IDCANCEL);
       }},
      [&] { return sec_man::run_schedule_dialog("10-K", "", &live, &utc); });
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_EQ(live, -1);
  // The last pair shows why each date needs its own offset. On 10 March the two cities are five
  // hours apart, 13:00 and 08:00; on 15 March they are four apart, so 14:30 in London is 10:30 in
  // New York.
  EXPECT_EQ(seen, (std::vector<std::string>{"10-K", "Not available", "01:00 PM", "GMT", " 3/10/2027", " 08:00 AM",
                                            " 3/15/2027", " 10:30 AM"}));
}

TEST_F(schedule_test, ChosenTimesAndTheirQuestions) {
  // `asked` must match the recorded questions completely and in order, and empty `answers` means
  // Yes to everything. The clock stands at 07:00 Eastern, so "6:59 AM" is one minute in the past.
  // An evening time moves to the next UTC day: 21:55 on Wednesday the 10th is 02:55 on Thursday
  // the 11th.
  struct choice_case {
    const char* name;
    const char* form;
    int radio;
    WORD day;
    const char* time;
    int allow_past;
    std::vector<int> answers;
    std::vector<const char*> asked;
    bool accepted;          // else the dialog stays open and is cancelled
    SYSTEMTIME utc;         // when accepted
  } cases[] = {
      {"plain", "10-K", 302, 10, "10:00 AM", 0, {}, {}, true, {2027, 3, 3, 10, 15, 0, 0, 0}},
      {"17:27 before close", "10-K", 302, 10, "5:27 PM", 0, {}, {qss_messages::near_deadline}, true,
       {2027, 3, 3, 10, 22, 27, 0, 0}},
      {"17:30 after close", "10-K", 301, 10, "5:30 PM", 0, {}, {qss_messages::after_close}, true,
       {2027, 3, 3, 10, 22, 30, 0, 0}},
      {"21:55 for a form filed after close", "4", 302, 10, "9:55 PM", 0, {}, {qss_messages::near_deadline}, true,
       {2027, 3, 4, 11, 2, 55, 0, 0}},
      {"22:00 on a weekday", "4", 302, 10, "10:00 PM", 0, {}, {qss_messages::outside_hours}, true,
       {2027, 3, 4, 11, 3, 0, 0, 0}},
      {"a Saturday, declined", "10-K", 302, 13, "11:00 AM", 0, {mb::IDNO}, {qss_messages::outside_hours}, false, {}},
      {"no LIVE or TEST", "10-K", 0, 10, "10:00 AM", 0, {}, {qss_messages::pick_live_or_test}, false, {}},
      {"the past, refused", "10-K", 302, 10, "6:59 AM", 0, {}, {qss_messages::past_refused}, false, {}},
      {"the past, allowed, then outside the hours", "10-K", 302, 10, "5:00 AM", 1, {},
       {qss_messages::past_allowed, qss_messages::outside_hours}, true, {2027, 3, 3, 10, 10, 0, 0, 0}},
      {"the past, allowed, declined", "10-K", 302, 9, "10:00 AM", 1, {mb::IDNO}, {qss_messages::past_allowed}, false,
       {}},
      {"not a time", "10-K", 302, 10, "half past", 0, {}, {"|X||Enter the time as hours and minutes, such as \"9:30 AM\"."},
       false, {}},
  };
  for (const choice_case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole table, so the questions, answers and preference are set anew
    // for each case.
    prompts = prompts_s{};
    prompts.answers = c.answers;
    edgar_prefs::preferences().qss_allow_past = c.allow_past;
    bool still_open = false;
    int live = -1;
    SYSTEMTIME utc{};
    std::vector<std::function<void(HWND)>> steps = {[&](HWND w) {
      choose(w, c.radio, 3, c.day, c.time);
      press(w, win::IDOK);
    }};
    // A refused choice must leave the dialog on screen. This second step then finds it, notes that
    // in still_open and cancels, which also lets the modal run end.
    if (!c.accepted)
      steps.push_back([&](HWND w) {
        still_open = true;
        press(w, win::IDCANCEL);
      });
    const int result = modal_steps::run(
        "Schedule Filing", steps, [&] { return sec_man::run_schedule_dialog(c.form, "0001234567", &live, &utc); });
    // Turned into strings so that the comparison looks at the characters and not at the addresses
    // of the message constants.
    std::vector<std::string> asked(c.asked.begin(), c.asked.end());
    EXPECT_EQ(prompts.asked, asked);
    if (c.accepted) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(live, c.radio == 301 ? 1 : 0);
      EXPECT_EQ(shown(utc), shown(c.utc));
    } else {
      EXPECT_TRUE(still_open);
      EXPECT_EQ(result, ERROR_CANCEL);
    }
  }
}

TEST_F(schedule_test, DelayPromptConfirmsTestFilingsByTheFlag) {
  // The flags 0x311 and 0x313 differ in the bit 0x2 alone: without it no question is asked, with
  // it the TEST confirmation appears. The last row has just that bit, answers No, and has an empty
  // CIK, which the text shows as "Not available".
  struct flag_case {
    unsigned flags;
    const char* cik;
    int answer;
    int result;
    std::vector<std::string> asked;
  } cases[] = {
      {0x311, "0001234567", mb::IDYES, 0, {}},
      {0x313, "0001234567", mb::IDYES, 0,
       {"|Q||This will schedule a TEST filing of form type \"10-K\" for CIK 0001234567. Continue?|EDGAR will give an "
        "accession number for each received submission.  Please note that this does not mean EDGAR accepted the "
        "submission.  Use the QSS Monitoring function to check the status of each submission."}},
      {0x2, "", mb::IDNO, ERROR_CANCEL,
       {"|Q||This will schedule a TEST filing of form type \"10-K\" for CIK Not available. Continue?|EDGAR will give "
        "an accession number for each received submission.  Please note that this does not mean EDGAR accepted the "
        "submission.  Use the QSS Monitoring function to check the status of each submission."}},
  };
  // Static so that the lambda on the next line can read it without a capture; a lambda without
  // captures still converts to a plain function pointer.
  static unsigned flags_now = 0;
  sec_man::qss_set_flags_function([] { return flags_now; });
  for (const flag_case& c : cases) {
    SCOPED_TRACE(c.flags);
    flags_now = c.flags;
    prompts = prompts_s{};
    prompts.answers = {c.answer};
    // Starts at zero for each case, so after a No the checks below show that the prompt stored
    // neither the scheduled mark nor the time.
    qvxedgar_submit_s request{};
    std::snprintf(request.form_type, sizeof request.form_type, "%s", "10-K");
    std::snprintf(request.primary_cik, sizeof request.primary_cik, "%s", c.cik);
    const int result = modal_steps::run("Schedule Filing",
                                        {[](HWND w) {
                                          choose(w, 302, 3, 10, "10:00 AM");
                                          press(w, win::IDOK);
                                        }},
                                        [&] { return sec_man::submit_file_delay_prompt(&request); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(prompts.asked, c.asked);
    EXPECT_EQ(request.scheduled, c.result == 0 ? 1 : 0);
    // 10:00 AM Eastern on 10 March is 15:00 UTC, so the request holds the time in UTC. After a
    // refusal the hour is still the initial 0.
    EXPECT_EQ(request.scheduled_time.wHour, c.result == 0 ? 15 : 0);
    EXPECT_EQ(request.live, 0);
  }
}

TEST_F(schedule_test, ScheduledLiveFilingShowsTheWarning) {
  qvxedgar_submit_s request{};
  std::snprintf(request.form_type, sizeof request.form_type, "%s", "8-K");
  std::snprintf(request.primary_cik, sizeof request.primary_cik, "%s", "0001234567");
  std::snprintf(request.filer_text, sizeof request.filer_text, "%s", "Example Corp");
  std::vector<std::string> seen;
  bool disabled_at_first = false, enabled_after_click = false;
  // Each step names the dialog it belongs to, because the LIVE choice opens a second one: the
  // schedule first, then the warning.
  const int result = modal_steps::run(
      {{"Schedule Filing",
        [](HWND w) {
          choose(w, 301, 3, 10, "10:00 AM");
          press(w, win::IDOK);
        }},
       {"Schedule LIVE Filing",
        [&](HWND w) {
          HWND yes = win::GetDlgItem(w, win::IDOK);
          // Read before the click, while the label still carries its count, "&Yes (3)"; the label
          // is read again afterwards, when the count must be gone.
          seen = {text_of(w, 101), text_of(w, 102), text_of(w, 104), text_of(w, win::IDOK)};
          disabled_at_first = !win::IsWindowEnabled(yes);
          // A click on the waiting Yes button ends the countdown.
          win::RECT box{};
          // The rectangle comes in screen coordinates, but a button message carries coordinates
          // relative to the window that gets it. The message goes to the dialog and not to the
          // disabled button, so the middle is converted to the dialog's client area.
          win::GetWindowRect(yes, &box);
          win::POINT middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
          win::ScreenToClient(w, &middle);
          win::SendMessageA(w, win::WM_LBUTTONDOWN, 0, win::MAKELPARAM(middle.x, middle.y));
          // SendMessage returns after the dialog has handled the click, so the button's new state
          // can be read without waiting.
          enabled_after_click = win::IsWindowEnabled(yes) != 0;
          seen.push_back(text_of(w, win::IDOK));
          press(w, win::IDOK);
        }}},
      [&] { return sec_man::submit_file_delay_prompt(&request); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"8-K", "0001234567", "(Example Corp)", "&Yes (3)", "&Yes"}));
  EXPECT_TRUE(disabled_at_first);
  EXPECT_TRUE(enabled_after_click);
  // The warning is a dialog of its own and does not pass through the prompt function, and the
  // default flags bring no question here.
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_EQ(request.scheduled, 1);
  EXPECT_EQ(request.live, 1);

  // No at the warning leaves the request as it was.
  qvxedgar_submit_s declined{};
  std::snprintf(declined.form_type, sizeof declined.form_type, "%s", "8-K");
  sec_man::subwarn_set_tick(10);
  const int refused = modal_steps::run({{"Schedule Filing",
                                         [](HWND w) {
                                           choose(w, 301, 3, 10, "10:00 AM");
                                           press(w, win::IDOK);
                                         }},
                                        {"Schedule LIVE Filing", [](HWND w) { press(w, win::IDCANCEL); }}},
                                       [&] { return sec_man::submit_file_delay_prompt(&declined); });
  EXPECT_EQ(refused, ERROR_CANCEL);
  EXPECT_EQ(declined.scheduled, 0);
  EXPECT_EQ(declined.live, 0);
}

}  // namespace submit_schedule_page_test
