// The project lock's commands offscreen: the event boxes, the hard lock's
// question, refusals of unknown events and past expiry, the access code on
// unlocking and re-locking, and the refusals without a compatible project.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Collaboration/editors/editor_support.h"
#include "FrameWork/Collaboration/editors/tests/editor_fixture.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace editor_testing;

namespace {

// Works the project lock through its dialogs and checks the lock kept in the project's
// ProjectInfoLock value. store() puts a lock there as a starting point, stored() reads the raw
// text back, and the commands of the collaboration object run in between. Steps are tied to window
// captions, so one list can follow a command from the code prompt to the lock page. Two steps with
// the same caption test a refusal: the second can run only if the page stayed open after OK.
constexpr char LOCK[] = "Lock Project";
constexpr char UNLOCK[] = "Unlock Project";
constexpr char PASS_CODE[] = "Pass Code Required";

class LockPages : public EditorTest {
 protected:
  // The project is opened after the base set-up. Its .pqp name makes it one the lock commands
  // accept; the last test shows .xml being refused.
  void SetUp() override {
    EditorTest::SetUp();
    scope.open_project("/work/report.pqp");
  }
  // "(none)" tells a deleted value from one that is present but empty.
  std::string stored() {
    auto found = collab_testing::project().values.find("ProjectInfoLock");
    return found == collab_testing::project().values.end() ? std::string("(none)") : found->second;
  }
  // Saves a lock without any dialog. The code is given in plain text and stored as its digest; an
  // empty code leaves Authority empty, so the lock has no code.
  void store(const char* action, const char* code = "", const char* until = "") {
    cm_lock_info_s lock{};
    std::snprintf(lock.Action, sizeof lock.Action, "%s", action);
    std::snprintf(lock.Authority, sizeof lock.Authority, "%s", code[0] ? collaboration::lock_code_digest(code).c_str() : "");
    std::snprintf(lock.Until, sizeof lock.Until, "%s", until);
    std::strcpy(lock.LockedBy, "Ann");
    // On failure ASSERT_EQ leaves only store(); the calling test goes on.
    ASSERT_EQ(collaboration::data_store_lock_save(&lock), 0);
  }
  // Runs project_lock() with the steps and returns its result: 0 when the lock was stored,
  // ERROR_CANCEL when the user backed out.
  int lock_with(std::vector<window_step> steps) {
    bool fired = false;
    const int result = run_window_steps(std::move(steps), [&] { return object.project_lock(0); }, &fired);
    EXPECT_FALSE(fired) << "the watchdog ended a dialog";
    return result;
  }
  collaboration object;
};

bool checked(HWND page, int id) { return SendDlgItemMessageA(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
// BM_SETCHECK changes the box silently, so the click is reported afterwards, when the page can
// already read the new state. Both messages are sent, not posted, so the page has reacted by the
// time this returns.
void click(HWND page, int id) {
  SendDlgItemMessageA(page, id, BM_SETCHECK, checked(page, id) ? BST_UNCHECKED : BST_CHECKED, 0);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

// One event box at a time, each writing its function into the events.
TEST_F(LockPages, EventBoxesReplaceEachOther) {
  std::vector<bool> boxes;
  std::string events;
  EXPECT_EQ(lock_with({{LOCK,
                        [&] {
                          HWND page = window(LOCK);
                          click(page, 204);
                          // The second click must clear box 204 and put its own function in place
                          // of the first one's.
                          click(page, 205);
                          for (int id : {201, 204, 205, 206, 221}) boxes.push_back(checked(page, id));
                          events = text_of(page, 207);
                          press(page, IDCANCEL);
                        }}}),
            ERROR_CANCEL);
  // In the order 201, 204, 205, 206, 221, only 205 is left checked.
  EXPECT_EQ(boxes, (std::vector<bool>{false, false, true, false, false}));
  EXPECT_EQ(events, "EDGAR_SUBMIT_TEST");
  EXPECT_EQ(stored(), "(none)") << "a cancel stores nothing";
}

// "Open" empties the events and disables the first three boxes; OK asks the
// question (answered OK without a terminal) and stores a hard lock.
TEST_F(LockPages, AHardLockAsksAndIsStored) {
  std::vector<bool> enabled_boxes;
  std::string events;
  EXPECT_EQ(lock_with({{LOCK,
                        [&] {
                          HWND page = window(LOCK);
                          // Filled first so that the empty text read below proves the click on
                          // "Open" cleared it.
                          set_text(page, 207, "FILE_SAVE");
                          click(page, 201);
                          for (int id : {204, 205, 206, 221}) enabled_boxes.push_back(enabled(page, id));
                          events = text_of(page, 207);
                          press(page, IDOK);
                        }}}),
            0);
  EXPECT_EQ(enabled_boxes, (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(events, "");
  // Message boxes are silent in these tests, but the text of the last one is kept, so the question
  // can be checked afterwards.
  EXPECT_NE(platform::ui_last_box_text().find("the project cannot be reopened once saved and closed"),
            std::string::npos);
  const std::string text = stored();
  // rfind() with position 0 matches only at the start, so the hard lock must be the first thing in
  // the text.
  EXPECT_EQ(text.rfind("HardLock: TRUE", 0), 0u) << text;
  // A hard lock names no events, and the empty Action is left out of the text.
  EXPECT_EQ(text.find("Action"), std::string::npos) << text;
  cm_lock_info_s back{};
  collaboration::data_store_lock_load(&back);
  EXPECT_STREQ(back.LockedBy, collab_editors::user_display_name().c_str());
  // The closing Z marks the time as UTC.
  EXPECT_EQ(std::string(back.LockedOn).back(), 'Z') << back.LockedOn;
}

TEST_F(LockPages, TheLockPageRefuses) {
  // Each case is refused with its own message: no event at all, a code missing from the menu, and
  // a valid code with an expiry in 2001.
  const struct {
    std::string events;
    bool past_expiry;
    const char* message;
  } cases[] = {
      {"", false, "No event is locked. Select an item or specify an event."},
      {"FILE_SAVE NOT_A_FUNCTION", false, "Function event code 'NOT_A_FUNCTION' does not exist"},
      {"FILE_SAVE", true, "The lock expire date has already gone passed."},
  };
  for (const auto& c : cases) {
    // Reset for each case, so an earlier refusal can't stand in for a later one.
    bool still_open = false;
    EXPECT_EQ(lock_with({{LOCK,
                          [&] {
                            HWND page = window(LOCK);
                            set_text(page, 207, c.events);
                            if (c.past_expiry) {
                              SYSTEMTIME day{};
                              day.wYear = 2001;
                              day.wMonth = 2;
                              day.wDay = 3;
                              SendDlgItemMessageA(page, 210, DTM_SETSYSTEMTIME, GDT_VALID,
                                                  reinterpret_cast<LPARAM>(&day));
                            }
                            press(page, IDOK);
                          }},
                         {LOCK,
                          [&] {
                            // The posted OK is handled before the next timer tick. Had the page
                            // accepted, its window would be gone, this step would not run and the
                            // result would be 0.
                            still_open = true;
                            press(window(LOCK), IDCANCEL);
                          }}}),
              ERROR_CANCEL)
        << c.message;
    EXPECT_TRUE(still_open) << c.message;
    EXPECT_NE(platform::ui_last_box_text().find(c.message), std::string::npos) << platform::ui_last_box_text();
  }
  // An expiry ahead and the events of the stored lock checked on load; the
  // access code is kept as its digest, the times in UTC.
  store("FILE_LAUNCH EDGAR_SUBMIT_TEST");
  std::vector<bool> boxes;
  EXPECT_EQ(lock_with({{LOCK,
                        [&] {
                          HWND page = window(LOCK);
                          // Box 204 stands for FILE_LAUNCH and 205 for EDGAR_SUBMIT_TEST. A loaded
                          // lock may check both, although clicking one clears the other.
                          for (int id : {204, 205, 206}) boxes.push_back(checked(page, id));
                          // The fixture's menu knows neither of the stored codes, and unknown
                          // codes are refused, so the events are replaced with one it has before
                          // OK.
                          set_text(page, 207, "FILE_SAVE");
                          SYSTEMTIME day{};
                          day.wYear = 2999;
                          day.wMonth = 1;
                          day.wDay = 1;
                          SendDlgItemMessageA(page, 210, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
                          set_text(page, 211, "9:30 AM");
                          set_text(page, 220, "Secret");
                          press(page, IDOK);
                        }}}),
            0);
  EXPECT_EQ(boxes, (std::vector<bool>{true, true, false}));
  cm_lock_info_s back{};
  collaboration::data_store_lock_load(&back);
  EXPECT_STREQ(back.Action, "FILE_SAVE");
  EXPECT_EQ(std::string(back.Until).back(), 'Z') << back.Until;
  // The stored digest can't be compared with the typed code directly; lock_code_accepts() does the
  // matching.
  EXPECT_TRUE(collaboration::lock_code_accepts(back.Authority, "Secret"));
  EXPECT_EQ(std::string(back.Authority).find("Secret"), std::string::npos) << "the code is not stored as typed";
}

// Unlocking a coded lock takes the exact code; a code differing in case is
// refused with 1016 and the lock stays.
TEST_F(LockPages, UnlockingTakesTheExactCode) {
  store("FILE_SAVE", "Open Sesame");
  bool still_open = false;
  bool fired = false;
  EXPECT_EQ(run_window_steps({{UNLOCK,
                               [] {
                                 // Differs from the stored code only in the case of two letters.
                                 set_text(window(UNLOCK), 209, "open sesame");
                                 press(window(UNLOCK), IDOK);
                               }},
                              {UNLOCK,
                               [&] {
                                 // Reached only because the wrong code left the dialog open.
                                 still_open = true;
                                 press(window(UNLOCK), IDCANCEL);
                               }}},
                             [&] { return object.project_unlock(); }, &fired),
            ERROR_CANCEL);
  EXPECT_TRUE(still_open);
  EXPECT_NE(platform::ui_last_box_text().find("Access Denied. The authority code must match."), std::string::npos);
  EXPECT_NE(stored(), "(none)");
  // The same lock is still stored, so the second attempt needs no new set-up.
  EXPECT_EQ(run_window_steps({{UNLOCK,
                               [] {
                                 set_text(window(UNLOCK), 209, "Open Sesame");
                                 press(window(UNLOCK), IDOK);
                               }}},
                             [&] { return object.project_unlock(); }, &fired),
            0);
  EXPECT_EQ(stored(), "(none)") << "the variable is deleted";
  EXPECT_FALSE(fired);
}

// Re-locking a coded lock asks for the code first; Cancel there leaves the
// lock as it was.
TEST_F(LockPages, ReLockingACodedLockAsksForTheCode) {
  store("FILE_SAVE", "pin");
  // The whole text is kept, so any change to the lock shows, not just its removal.
  const std::string before = stored();
  // Cancelling at the code prompt ends the command; the lock page is not shown.
  EXPECT_EQ(lock_with({{PASS_CODE, [] { press(window(PASS_CODE), IDCANCEL); }}}), ERROR_CANCEL);
  EXPECT_EQ(stored(), before);
  std::string code_shown;
  EXPECT_EQ(lock_with({{PASS_CODE,
                        [] {
                          set_text(window(PASS_CODE), 209, "pin");
                          press(window(PASS_CODE), IDOK);
                        }},
                       {LOCK,
                        [&] {
                          // The project holds only the digest, so the plain text in box 220 must
                          // come from what was typed at the prompt.
                          code_shown = text_of(window(LOCK), 220);
                          press(window(LOCK), IDCANCEL);
                        }}}),
            ERROR_CANCEL);
  EXPECT_EQ(code_shown, "pin") << "the code typed is offered again";
}

TEST_F(LockPages, RefusalsWithoutAProjectOrALock) {
  // The codes have the top bit set and come back as negative ints, so the results are cast to
  // uint32_t before comparing.
  const struct {
    const char* project;
    uint32_t code;
    const char* message;
  } cases[] = {{"", 0x82100001u, "A project must be open to use this function."},
               {"/work/plain.xml", 0x82100002u, "A compatible project must be open to use this function."}};
  for (const auto& c : cases) {
    // An empty path stands for no open project.
    scope.open_project(c.project);
    // Called without steps, as the command returns before it opens a dialog.
    EXPECT_EQ(static_cast<uint32_t>(object.project_lock(0)), c.code);
    EXPECT_NE(platform::ui_last_box_text().find(c.message), std::string::npos) << c.project;
    EXPECT_EQ(static_cast<uint32_t>(object.project_unlock()), c.code);
  }
  scope.open_project("/work/report.pqp");
  // The project is compatible now but holds no lock, which gives a code of its own.
  EXPECT_EQ(static_cast<uint32_t>(object.project_unlock()), 0x82100000u);
  EXPECT_NE(platform::ui_last_box_text().find("The project does not contain a lock."), std::string::npos);
  bool fired = false;
  // Signing off needs no lock: the page opens on this project and OK returns 0.
  EXPECT_EQ(run_window_steps({{"Project Sign-Off", [] { press(window("Project Sign-Off"), IDOK); }}},
                             [&] { return object.project_sign_off(); }, &fired),
            0);
  EXPECT_FALSE(fired);
}

}  // namespace
