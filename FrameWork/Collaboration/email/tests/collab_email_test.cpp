// Task and notification e-mail, checked against an SMTP sink (aiosmtpd) on
// 127.0.0.1 through the postmaster's queue and its 10-second hold.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "FrameWork/Collaboration/core/tests/collab_fixture.h"
#include "FrameWork/Collaboration/store/tests/store_fixture.h"
#include "FrameWork/Comm/mail/mail.h"
#include "FrameWork/Comm/mail/postmaster.h"
#include "FrameWork/Comm/mail/postmaster_settings.h"
#include "FrameWork/Comm/mail/tests/smtp_sink_server.h"

namespace {

using namespace collab_testing;

// The tests build alert and task records by hand, pass them to the collaboration mail functions
// and compare return codes, queue contents and delivered mail. The first test runs without a
// postmaster, so it sees only return codes and an empty queue. The second starts a postmaster
// towards a local sink and does all its sends within the hold. It then waits for exactly five
// messages and looks them up by subject. Sends made before the template files are written must
// show the built-in text, so the order of the steps in that test matters.
cm_c_alert_s alert_with(const char* id, const char* email, const char* text = "Saved") {
  cm_c_alert_s alert = make_alert({"FILE_SAVE", "Post-Process Email", std::string("Subject of ") + id, text, email});
  std::strcpy(alert.alert_id, id);
  return alert;
}

// A task whose Email field is `email`.
cm_c_task_s task_with(const char* id, const char* subject, const char* status, const char* email) {
  std::vector<std::string> fields(19);
  fields[CM_TASK_SUBJECT] = subject;
  fields[CM_TASK_STATUS] = status;
  fields[CM_TASK_EMAIL] = email;
  cm_c_task_s task = make_task(fields);
  std::strcpy(task.task_id, id);
  return task;
}

// Polls every 50 ms and counts only the sleeps towards the limit, not the time spent in done().
// The last call after the loop catches a condition that came true during the final sleep. With a
// limit of 0 it is the only check.
bool eventually(const std::function<bool()>& done, int limit_ms) {
  for (int waited = 0; waited < limit_ms; waited += 50) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// The static forms take a record and answer ERROR_SOFT when its Email field is empty. The object
// forms take an identifier: an empty or null one has no location, while UT09999, which this test
// never stored, gives CM_ERROR_WRONG_TYPE.
TEST_F(StoreTest, MailNeedsRecipientsAndARecord) {
  cm_c_task_s task = task_with("UT00001", "No one to tell", "", "");
  EXPECT_EQ(collaboration::send_task_email(&task, "Update"), ERROR_SOFT);
  cm_c_alert_s alert = alert_with("UA00001", "");
  EXPECT_EQ(collaboration::send_notify_email(&alert, "Save"), ERROR_SOFT);
  collaboration object;
  EXPECT_EQ(object.send_task_email("", "Update"), CM_ERROR_NO_LOCATION);
  // The cast picks the overload that takes an identifier; a bare nullptr would fit the record
  // pointer just as well and not compile.
  EXPECT_EQ(object.send_notify_email(static_cast<const char*>(nullptr), "Save"), CM_ERROR_NO_LOCATION);
  EXPECT_EQ(object.send_task_email("UT09999", "Update"), CM_ERROR_WRONG_TYPE);
  // Without a running postmaster the message is built and nothing queued.
  alert = alert_with("UA00001", "ann@example.com");
  EXPECT_EQ(collaboration::send_notify_email(&alert, "Save"), 0);
  // The result is the number of messages removed. The key has the form that yields 1 in the next
  // test, so 0 here means the queue stayed empty.
  EXPECT_EQ(mail::remove_queued_message("UA00001S"), 0);
}

TEST_F(StoreTest, MailReachesTheSinkAfterTheHold) {
  smtp_sink_server server("plain");
  ASSERT_TRUE(server.ready());
  postmaster_settings::set_postmaster_address("Cadrel <cadrel@example.com>");
  ASSERT_EQ(comm::start_postmaster("127.0.0.1", "", "", static_cast<uint16_t>(server.port)), 0);
  const std::string templates = config_home() + "/Quorvane/Templates";
  // Templates left from an earlier run would replace the built-in ones that the first mails are
  // checked against.
  std::filesystem::remove_all(templates);
  // The user's templates written below would shape the mails of the tests
  // that follow in the same run.
  struct removed_at_end {
    std::string folder;
    // A failed ASSERT returns from the test at once, and the destructor still removes the folder
    // then.
    ~removed_at_end() { std::filesystem::remove_all(folder); }
  } templates_removed{templates};

  // A project notification with the built-in template.
  scope.open_project("/work/report.pmq");
  collab_testing::project().values["Project-Name"] = "Report";
  // The doubled backslashes put the characters \r\n into the text as written, not real line
  // breaks. The mail must show them as <BR>.
  cm_c_alert_s project_alert = alert_with("PA00003", "ann@example.com", "line one\\r\\nline two");
  ASSERT_EQ(collaboration::send_notify_email(&project_alert, "Save"), 0);
  // Its queue key is the identifier and the change's first letter.
  cm_c_alert_s keyed = alert_with("PA00009", "ann@example.com");
  ASSERT_EQ(collaboration::send_notify_email(&keyed, "Save"), 0);
  // This also takes PA00009 out of the run, so it is not among the five messages expected later.
  EXPECT_EQ(mail::remove_queued_message("PA00009S"), 1);
  // The same notification and change twice within the hold: nothing.
  cm_c_alert_s twice = alert_with("UA00001", "bob@example.com");
  ASSERT_EQ(collaboration::send_notify_email(&twice, "Save"), 0);
  // The second send also returns 0 although it leaves no mail behind. Two sends leave none and the
  // three further down leave one.
  ASSERT_EQ(collaboration::send_notify_email(&twice, "Save"), 0);
  // A task with the built-in template.
  cm_c_task_s built_in = task_with("UT00007", "Built in", "Waiting", "carl@example.com");
  ASSERT_EQ(collaboration::send_task_email(&built_in, "Update"), 0);

  // From here the user's templates replace the built-in ones.
  std::filesystem::create_directories(templates);
  // The placeholders differ in capitals on purpose: {{STATUS}} and {{task_id}} must be filled just
  // like {{Subject}}.
  peer::write_file(templates + "/CollaborationTaskEmail.htm",
                   "<html><body>USER TASK {{Subject}} {{STATUS}} {{task_id}} {{change}}</body></html>");
  peer::write_file(templates + "/CollaborationNotifyEmail.htm",
                   "<html><body>USER NOTE {{subject}} {{notify_id}}</body></html>");
  // Three times: one message.
  cm_c_alert_s thrice = alert_with("UA00002", "dan@example.com");
  for (int i = 0; i < 3; ++i) ASSERT_EQ(collaboration::send_notify_email(&thrice, "Save"), 0);
  // A status change and a deletion of one task: one message each.
  collaboration object;
  // The identifier is only the prefix "UT". Adding the task writes the full one back into the
  // record, which the calls below pass on and the subjects show as UT00001.
  cm_c_task_s task = task_with("UT", "Shared task", "Not Started", "eve@example.com; fay@example.com");
  ASSERT_EQ(object.data_store_task_add("UT", &task), 0);
  cm_c_task_s same_status = task;
  ASSERT_EQ(object.data_store_task_update(task.task_id, &same_status, 0), 0) << "no mail: the status is the same";
  // This record has no identifier of its own; the one passed to the update selects the task. Only
  // the status differs from the stored task, and that is what causes the mail.
  cm_c_task_s started = task_with("", "Shared task", "In Progress", "eve@example.com; fay@example.com");
  ASSERT_EQ(object.data_store_task_update(task.task_id, &started, 0), 0);
  ASSERT_EQ(object.data_store_task_delete(task.task_id), 0);

  // Nothing goes out before the hold ends.
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  EXPECT_EQ(server.count(), 0);
  // The five are PA00003, UA00002, UT00007, and the update and the deletion of UT00001. A mail to
  // two recipients counts once.
  ASSERT_TRUE(eventually([&] { return server.count() >= 5; }, 30000)) << server.count();
  // The sink may count the last message before the postmaster has finished with it, so the queue
  // gets time to empty before the stop.
  EXPECT_TRUE(eventually([] { return comm::postmaster_has_messages() == 0; }, 5000));
  comm::stop_postmaster();
  // The sender address is a shared setting and would carry over into later tests.
  postmaster_settings::set_postmaster_address("");
  // The wait above accepts five or more; this exact count, taken after the queue has emptied, also
  // catches a message too many.
  ASSERT_EQ(server.count(), 5);

  // Keyed by subject, so the checks don't depend on the order in which the messages arrive.
  std::map<std::string, std::pair<std::string, std::string>> by_subject;  // subject: message, envelope
  for (int n = 1; n <= 5; ++n) {
    const std::string text = server.message(n);
    const size_t at = text.find("Subject: ");
    ASSERT_NE(at, std::string::npos) << text;
    // "Subject: " is 9 characters long. With at = 100 and the line end at 140, the subject starts
    // at 109 and has 31 characters.
    by_subject[text.substr(at + 9, text.find("\r\n", at) - at - 9)] = {text, server.envelope(n)};
  }
  // The count comes first because operator[] would add an empty entry for a missing subject and
  // hide what went wrong.
  ASSERT_EQ(by_subject.count("Event Notification: Save (PA00003)"), 1u);
  const std::string& project_mail = by_subject["Event Notification: Save (PA00003)"].first;
  EXPECT_NE(project_mail.find("<title>Task Notification</title>"), std::string::npos) << project_mail;
  EXPECT_NE(project_mail.find("line one<BR>line two"), std::string::npos);
  EXPECT_NE(project_mail.find("<b>Location:</b> Project"), std::string::npos);
  ASSERT_EQ(by_subject.count("Event Notification: Save (UA00002)"), 1u);
  EXPECT_NE(by_subject["Event Notification: Save (UA00002)"].first.find("USER NOTE Subject of UA00002 UA00002"),
            std::string::npos);
  // The two sends of UA00001 within the hold must have left nothing to deliver.
  EXPECT_EQ(by_subject.count("Event Notification: Save (UA00001)"), 0u);
  ASSERT_EQ(by_subject.count("Task Status Change: Update (UT00007)"), 1u);
  const std::string& built_in_mail = by_subject["Task Status Change: Update (UT00007)"].first;
  EXPECT_NE(built_in_mail.find("Task Status Change: Update at "), std::string::npos) << built_in_mail;
  EXPECT_NE(built_in_mail.find(">Built in</p>"), std::string::npos);
  EXPECT_NE(built_in_mail.find(">Waiting</p>"), std::string::npos) << "{{Status}} in capitals is filled";
  ASSERT_EQ(by_subject.count("Task Status Change: Update (UT00001)"), 1u);
  EXPECT_NE(by_subject["Task Status Change: Update (UT00001)"].first.find(
                "USER TASK Shared task In Progress UT00001 Update"),
            std::string::npos);
  ASSERT_EQ(by_subject.count("Task Status Change: Deleted (UT00001)"), 1u);
  // The recipients are checked in the SMTP envelope, which decides delivery, not in the message
  // text. Both addresses of the semicolon list must be there.
  const std::string& envelope = by_subject["Task Status Change: Deleted (UT00001)"].second;
  EXPECT_NE(envelope.find("eve@example.com"), std::string::npos) << envelope;
  EXPECT_NE(envelope.find("fay@example.com"), std::string::npos) << envelope;
}

}  // namespace
