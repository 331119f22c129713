// The data stores: the file format both ways, the counters and identifiers
// of adds, reads, updates and deletes in files and in the project, the
// failures, and two processes sharing one file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/tests/collab_fixture.h"
#include "FrameWork/Collaboration/store/tests/store_fixture.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"

namespace {

using namespace collab_testing;

// Opening with 0 still creates the file, at zero bytes. The name "User" therefore cannot come from
// the file, and the store counts as loaded although there was nothing to read.
TEST_F(StoreTest, MissingFileIsCreatedEmpty) {
  std::filesystem::remove(user_file());
  collaboration object;
  ASSERT_EQ(object.data_store_open(CM_LOCATION_USER, 0), 0);
  EXPECT_TRUE(std::filesystem::exists(user_file()));
  EXPECT_EQ(std::filesystem::file_size(user_file()), 0u);
  const cm_data_store_s* store = object.data_store(CM_LOCATION_USER);
  EXPECT_STREQ(store->name, "User");
  EXPECT_TRUE(store->tasks.empty());
  EXPECT_EQ(store->last_serial_task_id, 0);
  EXPECT_EQ(object.data_store_is_loaded(CM_LOCATION_USER), 1);
  EXPECT_EQ(object.data_store_is_exclusive(CM_LOCATION_USER), 0);
  // An empty store counts 0, which is distinct from ERROR_EOD, the answer TaskChangesReachTheFile
  // gets for 5.
  EXPECT_EQ(object.data_store_task_get_task_count(1), 0);
}

// The text holds what a save could easily lose: a task without a stamp, doubled quotes, commas
// inside a field, and event and note lines that must come back as they were. The task subject
// already contains pairs of quotes, and task_text doubles them again, so ""x"" stands in the file
// as four quotes, x, four quotes.
TEST_F(StoreTest, FileRoundTripsByteForByte) {
  const std::string text = control_block("User", 2, 0, 7, 12) +
                           "[Notifications]\r"
                           "UA00007@2024-01-02T03:04:05: \"v1.0\",\"FILE_SAVE\",\"Post-Process Email\",\"S\",\"\",\"a@b.c\","
                           "\"\",\"\",\"\"\r"
                           "\r[Tasks]\r"
                           "UT00003: \"v1.0\",\"No stamp\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                           "\"\",\"\",\"\",\"\"\r"
                           "UT00012@2024-05-06T07:08:09: " + task_text({"Quotes \"\"x\"\", commas ,", "In Progress"}) + "\r"
                           "\r[Events]\rUC00001@2024-01-01T00:00:00: anything, kept\r\r"
                           "[Notes]\rUN00002: \"a note\"\r\r";
  peer::write_file(user_file(), text);
  collaboration object;
  // Opened with 1, the store stays held across the save until the release below, so the file is
  // compared only after this object has let go of it.
  ASSERT_EQ(object.data_store_open(CM_LOCATION_USER, 1), 0);
  ASSERT_EQ(object.data_store(CM_LOCATION_USER)->tasks.size(), 2u);
  ASSERT_EQ(object.data_store_save(CM_LOCATION_USER), 0);
  object.data_store_release(CM_LOCATION_USER);
  // A save writes a new "Updated On" time, so that value is cut from both sides. "Updated By" can
  // stay, because control_block already puts in the current user.
  EXPECT_EQ(without_update_time(peer::read_file(user_file())), without_update_time(text));
  // Once changed, the record without a stamp is written with one.
  cm_c_task_s changed = make_task({"Now stamped"});
  // The update takes the identifier in lower case and opens the released store again by itself.
  ASSERT_EQ(object.data_store_task_update("ut00003", &changed, 0), 0);
  const std::string file = peer::read_file(user_file());
  // The leading \r ties the search to the start of a line. An unstamped record has ": " right
  // after the identifier, a stamped one has "@" there.
  EXPECT_EQ(file.find("\rUT00003: "), std::string::npos);
  EXPECT_TRUE(std::regex_search(file, std::regex("\rUT00003@\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d: \"v1.0\",\"Now stamped\"")))
      << file;
}

// Both adds draw on one notification counter and store their record under UA, even the one asked
// for as "UN": they become UA00001 and UA00002.
TEST_F(StoreTest, NotificationChanges) {
  collaboration object;
  cm_c_alert_s alert = make_alert({"FILE_SAVE", "Pre-Process Popup", "First"});
  ASSERT_EQ(object.data_store_alert_add("UN", &alert), 0);
  ASSERT_EQ(object.data_store_alert_add("UA", &alert), 0);
  cm_c_alert_s changed = make_alert({"FILE_PRINT", "Post-Process Popup", "Changed"});
  ASSERT_EQ(object.data_store_alert_update("UA00002", &changed, 1), 0);
  cm_c_alert_s read{};
  ASSERT_EQ(object.data_store_alert_get("UA00002", &read), 0);
  EXPECT_STREQ(read.alert_id, "UA00002");
  EXPECT_STREQ(collaboration::alert_field(&read, CM_ALERT_SUBJECT), "Changed");
  // The lower-case identifier finds the record that was added with "UN".
  EXPECT_EQ(object.data_store_find_alerts(object.data_store(CM_LOCATION_USER), "ua00001"), 0);
  ASSERT_EQ(object.data_store_alert_delete("UA00001"), 0);
  // A second delete of the same identifier answers ERROR_EOD, while a get or an update of an
  // unknown one answers ERROR_SOFT.
  EXPECT_EQ(object.data_store_alert_delete("UA00001"), ERROR_EOD);
  EXPECT_EQ(object.data_store_alert_get("UA00001", &read), ERROR_SOFT);
  // Despite its ERROR_SOFT, this update saves the record as a new one. It gets the next number,
  // UA00003, not the UA00040 asked for, which is why the reader below finds two records and a
  // counter of 3. The number of the deleted UA00001 is not used again.
  EXPECT_EQ(object.data_store_alert_update("UA00040", &changed, 0), ERROR_SOFT);
  // A second object has nothing in memory, so it shows what really reached the file.
  collaboration reader;
  ASSERT_EQ(reader.data_store_open(CM_LOCATION_USER, 0), 0);
  std::vector<std::string> ids;
  for (const cm_c_alert_s& each : reader.data_store(CM_LOCATION_USER)->alerts) ids.push_back(each.alert_id);
  EXPECT_EQ(ids, (std::vector<std::string>{"UA00002", "UA00003"}));
  EXPECT_EQ(reader.data_store(CM_LOCATION_USER)->last_serial_notification_id, 3);
}

// CR, LF and both pairs of them end a line. Lines before the first section, lines without a colon,
// and records under an unknown section such as UT00009 are passed over. So are a key that is too
// long and a record with an overlong stamp, UT00006. Damaged text alone does not drop a record:
// the two-megabyte subject of UT00003 reads as empty, the unclosed quote of UT00004 ends with its
// line, and UT00005 ends at its NUL.
TEST_F(StoreTest, ReaderSkipsWhatIsNotARecord) {
  // Lines of every kind the reader must pass over, around two good records.
  std::string text = "before any section: x\r[Tasks]\rno colon here\r" +
                     std::string("UT00001: ") + task_text({"one"}) + "\n" + "[Other]\rUT00009: " + task_text({"skip"}) +
                     "\r\n[Tasks]\n\rUT00002: " + task_text({"two"}) + "\n\r" +
                     "UT00003: \"v1.0\",\"" + std::string(2 * 1024 * 1024, 'm') + "\"\r" +
                     "UT00004: \"v1.0\",\"unclosed\r" + "UT00005: " + std::string("\"v1.0\",\"nul") + '\0' + "after\"\r" +
                     "ThisIdentifierIsTooLong@x: " + task_text({"long key"}) + "\r" +
                     "UT00006@" + std::string(30, '9') + ": " + task_text({"long stamp"}) + "\r" +
                     "[Control]\rLast Serial Task ID: twelve\rLast Serial Notification ID:    41\r";
  peer::write_file(user_file(), text);
  collaboration object;
  // Standard error is captured and the text dropped, so that anything the open prints about these
  // lines stays out of the test's output.
  testing::internal::CaptureStderr();
  ASSERT_EQ(object.data_store_open(CM_LOCATION_USER, 0), 0);
  testing::internal::GetCapturedStderr();
  const cm_data_store_s* store = object.data_store(CM_LOCATION_USER);
  std::vector<std::string> subjects;
  for (const cm_c_task_s& task : store->tasks)
    subjects.push_back(std::string(task.task_id) + "=" + std::string(collaboration::task_field(&task, CM_TASK_SUBJECT)).substr(0, 8));
  // Subjects are cut to 8 characters above, so "unclosed" is compared in full and a failure
  // message stays short.
  const std::vector<std::string> expected = {"UT00001=one", "UT00002=two", "UT00003=", "UT00004=unclosed", "UT00005=nul"};
  EXPECT_EQ(subjects, expected);
  // A counter that is not a number reads as 0 and is not raised to the highest identifier in the
  // table, here UT00005. Spaces before a number are skipped, so the other counter is 41.
  EXPECT_EQ(store->last_serial_task_id, 0);
  EXPECT_EQ(store->last_serial_notification_id, 41);
}

// The stored counter is 4 but EA00005 already exists. The add tries 5, finds it taken and settles
// on 6, and the counter is saved as 6 so that the next add starts behind it.
TEST_F(StoreTest, EnterpriseAddSkipsIdentifiersInUse) {
  peer::write_file(enterprise_file(), control_block("Enterprise", 0, 0, 4, 0) + "[Notifications]\r" +
                                          "EA00005@2024-01-01T00:00:00: " + alert_text({"E"}) + "\r\r[Tasks]\r\r");
  collaboration object;
  cm_c_alert_s alert = make_alert({"FILE_SAVE", "Post-Process Email", "Subject"});
  ASSERT_EQ(object.data_store_alert_add("EA", &alert), 0);
  EXPECT_STREQ(alert.alert_id, "") << "the caller's record is not given the identifier";
  const cm_data_store_s* store = object.data_store(CM_LOCATION_GLOBAL);
  ASSERT_EQ(store->alerts.size(), 2u);
  // The new record goes behind the one already in the table.
  EXPECT_STREQ(store->alerts[1].alert_id, "EA00006");
  EXPECT_EQ(store->last_serial_notification_id, 6);
  EXPECT_TRUE(std::regex_match(std::string(store->alerts[1].time_stamp), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")));
  const std::string file = peer::read_file(enterprise_file());
  EXPECT_NE(file.find("Last Serial Notification ID: 6\r"), std::string::npos);
  EXPECT_NE(file.find("\rEA00006@"), std::string::npos);
  EXPECT_EQ(object.data_store_is_exclusive(CM_LOCATION_GLOBAL), 0) << "released after the save";
  cm_c_alert_s read{};
  ASSERT_EQ(object.data_store_alert_get("ea00006", &read), 0);
  EXPECT_STREQ(collaboration::alert_field(&read, CM_ALERT_SUBJECT), "Subject");
}

// Task adds, updates and deletes are each saved at once, so other objects see them through the
// file without an explicit save here.
TEST_F(StoreTest, TaskChangesReachTheFile) {
  collaboration object;
  cm_c_task_s task = make_task({"First", "Not Started"});
  // The identifier field holds only the two-letter prefix before the add and the full identifier
  // after it. The second task leaves the field empty and gets its identifier all the same.
  std::strcpy(task.task_id, "UT");
  ASSERT_EQ(object.data_store_task_add("UT", &task), 0);
  EXPECT_STREQ(task.task_id, "UT00001") << "the task add gives the caller the identifier";
  cm_c_task_s second = make_task({"Second"});
  // A lower-case prefix still yields an upper-case identifier.
  ASSERT_EQ(object.data_store_task_add("ut", &second), 0);
  EXPECT_STREQ(second.task_id, "UT00002");
  // A key without a stamp gets one at its change.
  cm_c_task_s changed = make_task({"First, changed", "Not Started"});
  ASSERT_EQ(object.data_store_task_update("UT00001", &changed, 0), 0);
  collaboration reader;
  cm_c_task_s read{};
  // No open comes first: the get loads the store that the identifier's first letter names.
  ASSERT_EQ(reader.data_store_task_get("UT00001", &read), 0);
  EXPECT_STREQ(collaboration::task_field(&read, CM_TASK_SUBJECT), "First, changed");
  EXPECT_STREQ(read.task_id, "UT00001");
  // Deleted: gone from the file at that save.
  ASSERT_EQ(object.data_store_task_delete("UT00002"), 0);
  EXPECT_EQ(peer::read_file(user_file()).find("UT00002"), std::string::npos);
  EXPECT_EQ(object.data_store_task_delete("UT00002"), ERROR_EOD);
  collaboration later;
  ASSERT_EQ(later.data_store_open(CM_LOCATION_USER, 0), 0);
  EXPECT_EQ(later.data_store_task_get_task_count(1), 1);
  EXPECT_EQ(later.data_store_task_get("UT00002", &read), ERROR_SOFT);
  // With -1 the counts of the loaded stores are added up. Only the user store is loaded here, so
  // the sum is 1.
  EXPECT_EQ(later.data_store_task_get_task_count(-1), 1);
  EXPECT_EQ(later.data_store_task_get_task_count(5), ERROR_EOD);
}

// The record is saved under the next free number, UT00001, and not under UT00044. The caller
// learns of it only through ERROR_SOFT, and this object no longer has the store loaded, so its
// next use must read the file again.
TEST_F(StoreTest, UpdateOfAMissingTaskAddsItAndDropsTheStore) {
  collaboration object;
  cm_c_task_s task = make_task({"Orphan"});
  EXPECT_EQ(object.data_store_task_update("UT00044", &task, 0), ERROR_SOFT);
  EXPECT_EQ(object.data_store_is_loaded(CM_LOCATION_USER), 0);
  collaboration reader;
  ASSERT_EQ(reader.data_store_open(CM_LOCATION_USER, 0), 0);
  ASSERT_EQ(reader.data_store(CM_LOCATION_USER)->tasks.size(), 1u);
  EXPECT_STREQ(reader.data_store(CM_LOCATION_USER)->tasks[0].task_id, "UT00001");
}

// Project records are kept one to a variable, with names numbered from 0001. Reading goes up from
// 1 and stops at the first number that is not there.
TEST_F(StoreTest, ProjectStoreLivesInTheProjectsVariables) {
  auto& project = collab_testing::project();
  collaboration object;
  cm_c_task_s task = make_task({"Project task"});
  // No project: the store has no name to open.
  EXPECT_EQ(object.data_store_task_add("PT", &task), CM_ERROR_NO_LOCATION_NAME);
  EXPECT_EQ(object.data_store_save(CM_LOCATION_PROJECT), ERROR_FUNCTION_NOT_SUPPORTED);
  scope.open_project("/work/p.pmq");
  project.values["ProjectInfoTask0001"] = "PT00001@2024-01-01T00:00:00: " + task_text({"one"});
  project.values["ProjectInfoTask0002"] = "PT00003: " + task_text({"three"});
  project.values["ProjectInfoAlert0001"] = "PA00001: " + alert_text({"E1"});
  project.values["ProjectInfoAlert0002"] = "PA00002: " + alert_text({"E2"});
  // Number 0003 is left out on purpose, so this record is never loaded. The save then removes its
  // variable as well.
  project.values["ProjectInfoAlert0004"] = "PA00004: " + alert_text({"after the gap"});
  project_window window;
  // The save tells this window about the change, and one add must cause exactly one refresh.
  scope.record->hwProjectTab = window.handle;
  ASSERT_EQ(object.data_store_task_add("PT", &task), 0);
  // From 0 the add tries 1, which PT00001 holds, then takes 2, although PT00003 exists.
  EXPECT_STREQ(task.task_id, "PT00002") << "the counters restart at 0 on every load";
  EXPECT_EQ(window.refreshes(), 1);
  // Written back in table order, numbered from 1; the gap's record is gone.
  ASSERT_EQ(project.values.count("ProjectInfoTask0003"), 1u);
  EXPECT_EQ(project.values["ProjectInfoTask0003"].rfind("PT00002@", 0), 0u);
  // PT00003 was loaded second and keeps its place and its lack of a stamp: saving one record does
  // not stamp the others.
  EXPECT_EQ(project.values["ProjectInfoTask0002"].rfind("PT00003: ", 0), 0u);
  EXPECT_EQ(project.values.count("ProjectInfoAlert0003"), 0u);
  EXPECT_EQ(project.values.count("ProjectInfoAlert0004"), 0u);
  EXPECT_EQ(project.values["ProjectInfoAlert0002"].rfind("PA00002: ", 0), 0u);
  // A value longer than the first read buffer is read whole.
  project.values["ProjectInfoTask0001"] = "PT00001: " + task_text({std::string(4000, 's'), "", std::string(40, '"')});
  collaboration reader;
  ASSERT_EQ(reader.data_store_open(CM_LOCATION_PROJECT, 0), 0);
  EXPECT_EQ(std::strlen(collaboration::task_field(&reader.data_store(CM_LOCATION_PROJECT)->tasks[0], 0)), 4000u);
}

// Records of a project entry share the project's variables but carry the entry's name in front, as
// in "Main.htm|EntryInfoTask0001". The two stores must not touch each other's records.
TEST_F(StoreTest, ProjectEntryRecordsStayWithTheirEntry) {
  auto& project = collab_testing::project();
  collaboration object;
  cm_c_task_s task = make_task({"Entry task"});
  scope.open_project("/work/p.pmq");
  // No entry is current: nothing is read, and nothing can be saved.
  EXPECT_EQ(object.data_store_open(CM_LOCATION_PROJECT_ENTRY, 1), 0);
  EXPECT_STREQ(object.data_store(CM_LOCATION_PROJECT_ENTRY)->name, "Document");
  // The open above succeeds with an empty store, so it is the add, which has to save, that reports
  // the lack of an entry.
  EXPECT_EQ(object.data_store_task_add("FT", &task), ERROR_FUNCTION_NOT_SUPPORTED);
  // With one, the records are the entry's variables; the project's stay.
  collab_app::set_project_entry_source([] { return "Main.htm"; });
  project.values["ProjectInfoTask0001"] = "PT00001: " + task_text({"project's own"});
  project.values["Main.htm|EntryInfoTask0001"] = "FT00001: " + task_text({"entry's first"});
  char name[4096];
  EXPECT_EQ(collaboration::get_location_name(CM_LOCATION_PROJECT_ENTRY, name), 0);
  EXPECT_STREQ(name, "ProjectEntryInfo");
  ASSERT_EQ(object.data_store_task_add("FT", &task), 0);
  // Number 1 is taken by the record planted above, which shows that the add read the entry's
  // variables once there was an entry.
  EXPECT_STREQ(task.task_id, "FT00002");
  EXPECT_EQ(project.values["Main.htm|EntryInfoTask0002"].rfind("FT00002@", 0), 0u);
  EXPECT_EQ(project.values["ProjectInfoTask0001"], "PT00001: " + task_text({"project's own"}));
  collaboration reader;
  cm_c_task_s read{};
  ASSERT_EQ(reader.data_store_task_get("ft00001", &read), 0);
  EXPECT_STREQ(collaboration::task_field(&read, 0), "entry's first");
  // This get also loads the project store, so the sum below covers both stores.
  EXPECT_EQ(reader.data_store_task_get("PT00001", &read), 0);
  EXPECT_EQ(reader.data_store_task_get_task_count(-1), 3);  // two of the entry, one of the project
  // The source is set for the whole process, so it is taken out again before other tests run.
  collab_app::set_project_entry_source(nullptr);
}

// The first letter of an identifier picks the store and the second the kind of record. An unknown
// store, a wrong kind and a store without a place each have their own error.
TEST_F(StoreTest, Failures) {
  collaboration object;
  cm_c_task_s task = make_task({"x"});
  testing::internal::CaptureStderr();
  // Locations 0 and 6 lie outside the valid range. The result is a signed int with its top bit
  // set, hence the cast before comparing it with the hexadecimal code.
  EXPECT_EQ(static_cast<uint32_t>(object.data_store_open(0, 0)), 0xC6000001u);
  EXPECT_EQ(static_cast<uint32_t>(object.data_store_save(6)), 0xC6000001u);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(object.data_store_task_add("XT", &task), CM_ERROR_NO_LOCATION);
  EXPECT_EQ(object.data_store_task_add("UA", &task), CM_ERROR_WRONG_TYPE);
  // One letter names a store but no kind, so it is refused as a wrong type.
  EXPECT_EQ(object.data_store_task_get("U", &task), CM_ERROR_WRONG_TYPE);
  cm_c_alert_s alert = make_alert({"E"});
  EXPECT_EQ(object.data_store_alert_add("UZ", &alert), CM_ERROR_WRONG_TYPE);
  EXPECT_EQ(object.data_store_alert_add("UC", &alert), 0) << "C, N and T are notification letters too";
  // No shared folder configured, then one that is missing.
  scope.set_shared_folder("");
  EXPECT_EQ(object.data_store_task_add("ET", &task), CM_ERROR_NO_LOCATION_NAME);
  scope.set_shared_folder(folder.path() + "/missing");
  EXPECT_EQ(static_cast<uint32_t>(object.data_store_task_add("ET", &task)), 0x85000003u);
  // An open may create the data file, but not the folder it belongs in.
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/missing"));
  // The template location has no file name.
  EXPECT_LT(object.data_store_open(CM_LOCATION_TEMPLATE, 0), 0);
}

// Two objects of the same process shut each other out just as two processes would.
TEST_F(StoreTest, AFileHeldByAnotherIsWaitedForThenRefused) {
  collaboration holder;
  ASSERT_EQ(holder.data_store_open(CM_LOCATION_USER, 1), 0);
  // The fake clock runs on from test to test, so only the difference between two readings means
  // anything.
  const uint64_t before = waited_ms();
  collaboration other;
  cm_c_task_s task = make_task({"x"});
  EXPECT_EQ(other.data_store_task_add("UT", &task), CM_ERROR_IN_USE);
  EXPECT_GE(waited_ms() - before, 15000u) << "tried for 15 seconds";
  holder.data_store_release(CM_LOCATION_USER);
  // The refused add leaves nothing behind that stops the same object from succeeding once the file
  // is free.
  EXPECT_EQ(other.data_store_task_add("UT", &task), 0);
}

// The second open loads the record and holds the file, so the save has the whole table in memory
// and can create the file anew.
TEST_F(StoreTest, AFileRemovedWhileHeldIsWrittenAgainBySave) {
  collaboration object;
  cm_c_task_s task = make_task({"survives"});
  ASSERT_EQ(object.data_store_task_add("UT", &task), 0);
  ASSERT_EQ(object.data_store_open(CM_LOCATION_USER, 1), 0);
  std::filesystem::remove(user_file());
  ASSERT_EQ(object.data_store_save(CM_LOCATION_USER), 0);
  object.data_store_release(CM_LOCATION_USER);
  EXPECT_NE(peer::read_file(user_file()).find("UT00001@"), std::string::npos);
}

TEST_F(StoreTest, AFailedWriteLeavesThePreviousFileWhole) {
  collaboration object;
  cm_c_task_s task = make_task({"kept"});
  ASSERT_EQ(object.data_store_task_add("UT", &task), 0);
  const std::string before = peer::read_file(user_file());
  // A worker whose files may not grow past 4 KB adds a task of 4 KB.
  EXPECT_EQ(run_worker("AddLargeTask", 4096), 0);
  EXPECT_EQ(peer::read_file(user_file()), before);
  EXPECT_EQ(worker_said(), "refused");
}

// Each worker adds 200 tasks, so the file must end with 400. An add that did not hold the file
// from reading to writing would lose records or give a number twice.
TEST_F(StoreTest, TwoProcessesShareOneFile) {
  std::filesystem::remove(user_file());
  const uint32_t first = start_worker("AddTasks", 0);
  const uint32_t second = start_worker("AddTasks", 0);
  // Meanwhile every read sees a whole file.
  int reads = 0;
  size_t last_count = 0;
  // Once the first worker has ended, it is asked about again on each further round; worker_ended
  // allows for that.
  while (!worker_ended(first) || !worker_ended(second)) {
    collaboration reader;
    if (reader.data_store_open(CM_LOCATION_USER, 0) == 0) {
      const size_t count = reader.data_store(CM_LOCATION_USER)->tasks.size();
      // The workers only add, so a count that drops would mean that a save overwrote another's
      // records.
      EXPECT_GE(count, last_count);
      last_count = count;
      ++reads;
    }
    const std::string raw = peer::read_file(user_file());
    // The file does not exist at first and is created with no bytes, so an empty read is allowed.
    // Any other read must end with the blank line that closes the last section.
    if (!raw.empty()) {
      EXPECT_EQ(raw.substr(raw.size() - 2), "\r\r") << "a half-written file was seen";
    }
    platform::sleep_milliseconds(5);
  }
  EXPECT_EQ(worker_exit(first), 0);
  EXPECT_EQ(worker_exit(second), 0);
  collaboration reader;
  ASSERT_EQ(reader.data_store_open(CM_LOCATION_USER, 0), 0);
  std::set<std::string> ids;
  for (const cm_c_task_s& task : reader.data_store(CM_LOCATION_USER)->tasks) ids.insert(task.task_id);
  // The set drops duplicates, so 400 entries mean 400 different identifiers. Together with a
  // counter of 400, no number was skipped either.
  EXPECT_EQ(ids.size(), 400u);
  EXPECT_EQ(reader.data_store(CM_LOCATION_USER)->last_serial_task_id, 400);
  // Failed opens are not counted, so this makes sure that the checks in the loop ran at least
  // once.
  EXPECT_GT(reads, 0);
}

// The workers the tests above start: each runs only when asked to.
TEST(StoreWorker, AddTasks) {
  // In an ordinary run of the test program COLLAB_WORKER is not set, and the worker is skipped.
  if (!is_worker("AddTasks")) GTEST_SKIP();
  worker_setup();
  collaboration object;
  for (int i = 0; i < 200; ++i) {
    cm_c_task_s task = make_task({"worker " + std::to_string(i)});
    // A failed add fails this test, and the parent sees that as an exit code other than 0.
    ASSERT_EQ(object.data_store_task_add("UT", &task), 0);
  }
}

TEST(StoreWorker, AddLargeTask) {
  if (!is_worker("AddLargeTask")) GTEST_SKIP();
  worker_setup();
  collaboration object;
  cm_c_task_s task = make_task({std::string(4000, 'L')});
  const int result = object.data_store_task_add("UT", &task);
  // The result goes into the note and not into an assertion, since a refusal is what the parent
  // expects. The note is far smaller than the size limit, so it can still be written.
  worker_say(result < 0 ? "refused" : "written");
}

}  // namespace

namespace {

using namespace collab_testing;

TEST_F(StoreTest, TaskListHoldsTheTasksOfEveryStore) {
  std::string html;
  // The list is made by a static function that is handed no store object, so each call shows what
  // has been saved by then.
  const auto list = [&html] {
    xStringPool pool;
    EXPECT_EQ(collaboration::get_task_list_as_html(&pool, "Columns=fl"), 0);
    html.assign(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
  };
  list();
  EXPECT_NE(html.find("(No Entries)"), std::string::npos) << html;
  EXPECT_NE(html.find("<table"), std::string::npos) << html;
  collaboration object;
  cm_c_task_s task = make_task({"User's task", "Waiting"});
  ASSERT_EQ(object.data_store_task_add("UT", &task), 0);
  // Assigning a fresh record also clears the identifier that the add above wrote into the old one.
  task = make_task({"Enterprise <task>"});
  ASSERT_EQ(object.data_store_task_add("ET", &task), 0);
  scope.open_project("/work/p.pmq");
  collab_testing::project().values["ProjectInfoTask0001"] = "PT00001: " + task_text({"Project task"});
  list();
  EXPECT_EQ(html.find("(No Entries)"), std::string::npos);
  // The positions give the order of the stores: enterprise, user, project. The angle brackets of
  // the subject must arrive escaped.
  const size_t enterprise = html.find("Enterprise &lt;task&gt;"), user = html.find("User's task"),
               project = html.find("Project task");
  ASSERT_NE(enterprise, std::string::npos) << html;
  ASSERT_NE(user, std::string::npos);
  ASSERT_NE(project, std::string::npos);
  EXPECT_LT(enterprise, user);
  EXPECT_LT(user, project);
  EXPECT_NE(html.find(">Project</span>"), std::string::npos);
}

}  // namespace
