// The menu-function checks: what each kind of entry does before and after a
// function, which tasks, notifications and locks make entries, when the
// store is rebuilt, and how many file times a check reads.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Collaboration/checks/function_store.h"
#include "FrameWork/Collaboration/editors/tests/editor_fixture.h"
#include "FrameWork/Collaboration/store/tests/store_fixture.h"
#include "FrameWork/Comm/mail/postmaster.h"
#include "FrameWork/Comm/mail/postmaster_settings.h"
#include "FrameWork/Comm/mail/tests/smtp_sink_server.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_names.h"
#include "Platform/file_save.h"

using namespace editor_testing;

namespace {

constexpr int FILE_SAVE = 5002, FILE_CLOSE = 5003, EDIT_COPY = 5101;

int time_reads = 0;
int counting_reader(const char* name, FILETIME* time) {
  ++time_reads;
  return file::get_modified_time(name, time);
}

class MenuChecks : public UserStoreTest {
 protected:
  void SetUp() override {
    UserStoreTest::SetUp();
    collab_checks::reset();
    collab_checks::set_file_time_reader(counting_reader);
    time_reads = 0;
    project_file = (folder / "report.pqp").string();
    std::ofstream(project_file) << "project";
  }
  void TearDown() override {
    collaboration::function_release_store();
    collab_checks::reset();
    collab_checks::set_file_time_reader(nullptr);
    UserStoreTest::TearDown();
  }
  void open_project() { scope.open_project(project_file.c_str()); }
  void add_project_task(const char* subject, const char* status, const char* block) {
    collaboration adder;
    cm_c_task_s task = collab_testing::make_task({subject, status, "", "", "", "", "", "", block});
    ASSERT_EQ(adder.data_store_task_add("PT", &task), 0);
  }
  void add_user_alert(const char* events, const char* mode, const char* subject = "Heads up") {
    collaboration adder;
    cm_c_alert_s alert = collab_testing::make_alert({events, mode, subject, "Look first"});
    ASSERT_EQ(adder.data_store_alert_add("UA", &alert), 0);
  }
  void lock(const char* action, const std::string& until = "") {
    cm_lock_info_s record{};
    std::snprintf(record.Action, sizeof record.Action, "%s", action);
    std::snprintf(record.Until, sizeof record.Until, "%s", until.c_str());
    std::strcpy(record.LockedBy, "Ann");
    ASSERT_EQ(collaboration::data_store_lock_save(&record), 0);
  }
  std::vector<std::pair<uint32_t, uint32_t>> entries() {
    int count = 0;
    const cm_fxm_entry_s* all = collab_checks::entries(&count);
    std::vector<std::pair<uint32_t, uint32_t>> shown;
    for (int i = 0; i < count; ++i) shown.emplace_back(all[i].function_id, all[i].flags);
    return shown;
  }
  // A check that shows a dialog: the steps close it.
  int check(int id, int phase, const char* caption, std::vector<std::function<void()>> steps) {
    return run(caption, std::move(steps), [&] { return collaboration::process_menu_function(id, phase); });
  }
  std::string project_file;
};

using entry_list = std::vector<std::pair<uint32_t, uint32_t>>;

TEST_F(MenuChecks, WithoutSourcesNothingIsBuiltAndEverythingRuns) {
  for (int phase : {0, 1}) EXPECT_EQ(collaboration::process_menu_function(FILE_SAVE, phase), 0);
  EXPECT_TRUE(entries().empty());
  EXPECT_LE(time_reads, 2);
}

// Open tasks of the project block what they name; completed ones do not,
// cancelled ones still do; a task naming an unknown code ends the task pass
// at that task while notifications are still collected.
TEST_F(MenuChecks, WhichTasksBlock) {
  open_project();
  add_project_task("Done", "Completed", "FILE_CLOSE");
  add_project_task("Also done", "complete", "FILE_CLOSE");
  add_project_task("Open", "Cancelled", "FILE_SAVE");
  add_project_task("Broken", "", "NO_SUCH_CODE EDIT_COPY");
  add_project_task("After broken", "", "FILE_CLOSE");
  add_user_alert("EDIT_COPY", "Post-Process Popup");
  EXPECT_EQ(collaboration::process_menu_function(FILE_CLOSE, 0), 0) << "no dialog: nothing blocks FILE_CLOSE";
  EXPECT_EQ(entries(), (entry_list{{FILE_SAVE, CM_FXM_TASK_BLOCK}, {EDIT_COPY, CM_FXM_POST_POPUP}}));
  std::string subject;
  EXPECT_EQ(check(FILE_SAVE, 0, "FILE_SAVE Blocked",
                  {[&] {
                    subject = text_of(window("FILE_SAVE Blocked"), 201);
                    press(window("FILE_SAVE Blocked"), IDOK);
                  }}),
            ERROR_CANCEL);
  EXPECT_EQ(subject, "Open");
}

// The pre-process pop-up lets the function run on OK and stops it on
// Cancel; the post-process pop-up comes after it, whatever its answer.
TEST_F(MenuChecks, PopupsBeforeAndAfter) {
  add_user_alert("FILE_SAVE", "Pre-Process Popup", "Before");
  add_user_alert("FILE_SAVE", "post-process popup", "After");
  std::string before_subject, after_subject;
  EXPECT_EQ(check(FILE_SAVE, 0, "FILE_SAVE",
                  {[&] {
                    before_subject = text_of(window("FILE_SAVE"), 201);
                    press(window("FILE_SAVE"), IDOK);
                  }}),
            0);
  EXPECT_EQ(before_subject, "Before");
  EXPECT_EQ(check(FILE_SAVE, 0, "FILE_SAVE", {[] { press(window("FILE_SAVE"), IDCANCEL); }}), ERROR_CANCEL);
  EXPECT_EQ(check(FILE_SAVE, 1, "FILE_SAVE Completed",
                  {[&] {
                    after_subject = text_of(window("FILE_SAVE Completed"), 201);
                    press(window("FILE_SAVE Completed"), IDCANCEL);
                  }}),
            0);
  EXPECT_EQ(after_subject, "After");
}

// E-mail entries do nothing before the function; modes that match none of
// the three add nothing.
TEST_F(MenuChecks, EmailEntriesAndUnknownModes) {
  add_user_alert("FILE_SAVE", "Post-Process Email");
  add_user_alert("FILE_CLOSE", "Whenever");
  EXPECT_EQ(collaboration::process_menu_function(FILE_SAVE, 0), 0);
  EXPECT_EQ(entries(), (entry_list{{FILE_SAVE, CM_FXM_POST_EMAIL}}));
}

// A post-process e-mail entry mails its notification once the function has
// run, through the postmaster's queue to an SMTP sink; the check before the
// run sends nothing (a second message within the hold would withdraw the
// first, and none would arrive).
TEST_F(MenuChecks, APostProcessEmailEntryMailsItsNotificationAfterTheRun) {
  smtp_sink_server server("plain");
  ASSERT_TRUE(server.ready());
  postmaster_settings::set_postmaster_address("Cadrel <cadrel@example.com>");
  ASSERT_EQ(comm::start_postmaster("127.0.0.1", "", "", static_cast<uint16_t>(server.port)), 0);
  collaboration adder;
  cm_c_alert_s alert =
      collab_testing::make_alert({"FILE_SAVE", "Post-Process Email", "Saved", "The report was saved", "ann@example.com"});
  ASSERT_EQ(adder.data_store_alert_add("UA", &alert), 0);
  EXPECT_EQ(collaboration::process_menu_function(FILE_SAVE, 0), 0);
  EXPECT_EQ(collaboration::process_menu_function(EDIT_COPY, 1), 0) << "another function mails nothing";
  EXPECT_EQ(collaboration::process_menu_function(FILE_SAVE, 1), 0);
  char description[1024] = {};
  collaboration::function_get_description(FILE_SAVE, description);
  bool arrived = false;
  for (int waited = 0; waited < 30000 && !arrived; waited += 100) {
    arrived = server.count() > 0 && comm::postmaster_has_messages() == 0;
    if (!arrived) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  comm::stop_postmaster();
  postmaster_settings::set_postmaster_address("");
  ASSERT_TRUE(arrived);
  ASSERT_EQ(server.count(), 1);
  const std::string mail = server.message(1);
  EXPECT_NE(mail.find(std::string("Subject: Event Notification: ") + description + " (UA00001)"), std::string::npos)
      << mail;
  EXPECT_NE(mail.find("The report was saved"), std::string::npos) << mail;
  EXPECT_NE(server.envelope(1).find("ann@example.com"), std::string::npos) << server.envelope(1);
}

// An unexpired lock shows its notice and stops the function; an expired one
// adds nothing once the store is built again.
TEST_F(MenuChecks, LocksStopTheirFunctionsUntilTheyExpire) {
  open_project();
  lock("FILE_SAVE EDIT_COPY", "2999-01-01T00:00:00Z");
  std::string functions;
  EXPECT_EQ(check(FILE_SAVE, 0, "Function Locked",
                  {[&] {
                    functions = text_of(window("Function Locked"), 202);
                    press(window("Function Locked"), IDOK);
                  }}),
            ERROR_CANCEL);
  EXPECT_EQ(functions, "FILE_SAVE EDIT_COPY\r") << "two codes: no single description";
  lock("FILE_SAVE", "2000-01-01T00:00:00Z");
  std::filesystem::last_write_time(project_file, std::filesystem::last_write_time(project_file) +
                                                     std::chrono::seconds(5));  // the project was saved
  EXPECT_EQ(collaboration::process_menu_function(FILE_SAVE, 0), 0);
  EXPECT_TRUE(entries().empty());
}

// The store is built again only when a source's time changed; an up-to-date
// check reads at most three file times.
TEST_F(MenuChecks, TheStoreIsRebuiltOnlyWhenASourceChanged) {
  scope.set_shared_folder((folder / "shared").string());
  std::filesystem::create_directories(folder / "shared");
  open_project();
  add_user_alert("FILE_SAVE", "Post-Process Email");
  EXPECT_EQ(collaboration::process_menu_function(EDIT_COPY, 0), 0);
  EXPECT_EQ(entries().size(), 1u);
  for (int i = 0; i < 3; ++i) {
    time_reads = 0;
    EXPECT_EQ(collaboration::process_menu_function(EDIT_COPY, i % 2), 0);
    EXPECT_LE(time_reads, 3) << "an up-to-date check";
  }
  // A notification added by someone else changes the user file: rebuilt.
  std::filesystem::last_write_time(user_file, std::filesystem::last_write_time(user_file) - std::chrono::seconds(30));
  add_user_alert("FILE_CLOSE", "Post-Process Email");
  time_reads = 0;
  EXPECT_EQ(collaboration::process_menu_function(EDIT_COPY, 0), 0);
  EXPECT_LE(time_reads, 3) << "a check that rebuilds reads no more";
  EXPECT_EQ(entries().size(), 2u);
  // Another project file is another source.
  const std::string other = (folder / "other.pqp").string();
  std::ofstream(other) << "x";
  scope.open_project(other.c_str());
  EXPECT_EQ(collaboration::process_menu_function(EDIT_COPY, 0), 0);
  EXPECT_EQ(entries().size(), 2u) << "built again from the same data files";
}

// A change made to the stores by someone else (another thread here, as
// another program would) between two commands is seen by the check of the
// next one, however soon it comes: appended, replaced whole by an older
// copy, or only its time moved while the content stayed.
TEST_F(MenuChecks, AChangeMadeElsewhereBetweenTwoCommandsIsSeenByTheNext) {
  open_project();
  EXPECT_EQ(collaboration::process_menu_function(EDIT_COPY, 0), 0);
  EXPECT_TRUE(entries().empty());
  std::string one_alert;
  struct round {
    const char* what;
    std::function<void()> change;
    entry_list expected;
  } rounds[] = {
      {"a notification added",
       [&] {
         add_user_alert("FILE_SAVE", "Post-Process Email");
         std::ifstream in(user_file, std::ios::binary);
         one_alert.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
       },
       {{FILE_SAVE, CM_FXM_POST_EMAIL}}},
      {"another one", [&] { add_user_alert("FILE_CLOSE", "Pre-Process Popup"); },
       {{FILE_SAVE, CM_FXM_POST_EMAIL}, {FILE_CLOSE, CM_FXM_PRE_POPUP}}},
      {"the store saved whole from the older copy",
       [&] { ASSERT_TRUE(platform::save_whole_file(user_file.c_str(), one_alert.data(), one_alert.size())); },
       {{FILE_SAVE, CM_FXM_POST_EMAIL}}},
      {"a notification added after the save", [&] { add_user_alert("EDIT_COPY", "Post-Process Email"); },
       {{FILE_SAVE, CM_FXM_POST_EMAIL}, {EDIT_COPY, CM_FXM_POST_EMAIL}}},
  };
  for (int phase : {0, 1}) {
    collab_checks::reset();
    std::filesystem::remove(user_file);
    EXPECT_EQ(collaboration::process_menu_function(EDIT_COPY, phase), 0);
    for (const round& r : rounds) {
      SCOPED_TRACE(r.what);
      // The checks go by the store's time, which the file system keeps in
      // ticks of a few milliseconds: a change in the tick of the one before
      // is given the later time a later change would have.
      std::error_code missing;
      const auto earlier = std::filesystem::last_write_time(user_file, missing);
      std::thread(r.change).join();
      if (!missing && std::filesystem::last_write_time(user_file) <= earlier)
        std::filesystem::last_write_time(user_file, earlier + std::chrono::milliseconds(10));
      EXPECT_EQ(collaboration::process_menu_function(EDIT_COPY, phase), 0);
      EXPECT_EQ(entries(), r.expected);
    }
  }
  // Only the time moved: the store is built again (its entries are the
  // same, but a lock's expiry or a task's state may hang on it).
  const int before = time_reads;
  std::thread([&] {
    std::filesystem::last_write_time(user_file, std::filesystem::last_write_time(user_file) - std::chrono::seconds(9));
  }).join();
  collab_checks::fail_next_build(ERROR_MEMORY);
  EXPECT_EQ(collaboration::process_menu_function(EDIT_COPY, 1), 0);
  EXPECT_GT(time_reads, before);
  EXPECT_EQ(collab_checks::load_error(), ERROR_MEMORY) << "the moved time made the check build again";
}

// A failed build is logged once and turns every later check off.
TEST_F(MenuChecks, AFailedBuildIsLoggedOnceAndDisablesTheChecks) {
  add_user_alert("FILE_SAVE", "Pre-Process Popup");
  collab_checks::fail_next_build(ERROR_MEMORY);
  const std::string log_file = (folder / "checks.log").string();
  std::ofstream(log_file).close();
  char saved_log[sizeof support::app()->fnLog];
  std::memcpy(saved_log, support::app()->fnLog, sizeof saved_log);
  std::snprintf(support::app()->fnLog, sizeof support::app()->fnLog, "%s", log_file.c_str());
  EXPECT_EQ(collaboration::process_menu_function(FILE_SAVE, 0), 0);
  EXPECT_EQ(collaboration::process_menu_function(FILE_SAVE, 0), 0) << "no pop-up: checks are off";
  std::memcpy(support::app()->fnLog, saved_log, sizeof saved_log);
  std::ifstream in(log_file, std::ios::binary);
  const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(collab_checks::load_error(), ERROR_MEMORY);
  char line[64];
  std::snprintf(line, sizeof line, "    Collaboration Load Error %08X", static_cast<unsigned>(ERROR_MEMORY));
  const size_t first = logged.find(line);
  EXPECT_NE(first, std::string::npos) << logged;
  EXPECT_EQ(logged.find(line, first + 1), std::string::npos) << "once";
}

}  // namespace
