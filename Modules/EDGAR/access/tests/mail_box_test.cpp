// The mailbox list against a struct model of its file (mail_list_model.py):
// new and converted lists, old and bad files, retained and dropped
// entries, the shared folder's lock between two holders, the message check
// by age, merging and the pending entry files.
#include "Modules/EDGAR/access/mail_box.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/tests/local_test_server.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Platform/process.h"

namespace {

namespace fs = std::filesystem;

constexpr char kCik[] = "0000123456";

// Message boxes in the order they came up, by string id. SetUp empties the list, and a test clears
// it again before a step whose boxes it wants to compare exactly.
std::vector<int> g_boxes_shown;
std::string g_last_box_text;
// The reply to boxes whose button_kind is 2; other boxes get IDOK whatever stands here. Tests that
// decline a question set it to IDNO, and SetUp puts IDYES back.
int g_answer = mb::IDYES;
// Read afresh at each call of mailbox_test_flags, so a test can change the mailbox's behaviour
// halfway by assigning here, with no need to install the function again.
unsigned g_flags = 0x313;

// Takes the place of the real dialogs, so no test waits for a user. It records the box before
// answering, which lets tests check both what was asked and what followed from the reply.
int mailbox_test_runner(mb::mb_control_s* box) {
  g_boxes_shown.push_back(box->string_id);
  g_last_box_text = box->text;
  return box->button_kind == 2 ? g_answer : mb::IDOK;
}
unsigned mailbox_test_flags() { return g_flags; }

// A date `days` before now in the list's form.
std::string days_ago(int days) {
  // Fixed English names rather than strftime's, which would follow the locale and could give a
  // date that the list's reader refuses.
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Days are taken as 86,400 seconds and then shown in local time, so the hour can move by one
  // across a daylight saving change. Tests should rely on the age in days, not on the exact hour.
  std::time_t t = std::time(nullptr) - static_cast<std::time_t>(days) * 86400;
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%s-%04d %02d:%02d", tm.tm_mday, months[tm.tm_mon], tm.tm_year + 1900,
                tm.tm_hour, tm.tm_min);
  return text;
}

mail_entry_s entry(const char* accession, const std::string& date = days_ago(0), const char* status = "ACCEPTED",
                   const char* mode = "LIVE", const char* form = "10-K") {
  // The fields not set below stay zero, so a fresh entry has deleted, retain and has_message at 0.
  // The default date is worked out at each call, not once for the program.
  mail_entry_s e{};
  mail_box_detail::set_field(e.accession, sizeof e.accession, accession);
  mail_box_detail::set_field(e.date, sizeof e.date, date.c_str());
  mail_box_detail::set_field(e.status, sizeof e.status, status);
  mail_box_detail::set_field(e.mode, sizeof e.mode, mode);
  mail_box_detail::set_field(e.form_type, sizeof e.form_type, form);
  mail_box_detail::set_field(e.cik, sizeof e.cik, "0000777777");
  mail_box_detail::set_field(e.user, sizeof e.user, "filer");
  mail_box_detail::set_field(e.file, sizeof e.file, "/projects/a/sub.xml");
  return e;
}

// One entry line of the model.
std::string model_line(const mail_entry_s& e) {
  // Eleven fields in the order the Python model prints them. The last three are single digits, so
  // a line ends in six characters such as "|1|1|0" (deleted, retained, no message), which several
  // tests cut off and compare. A '|' inside a text would shift the fields.
  std::ostringstream s;
  s << e.form_type << '|' << e.file << '|' << e.date << '|' << e.status << '|' << e.accession << '|' << e.mode << '|'
    << e.cik << '|' << e.user << '|' << e.deleted << '|' << e.retain << '|' << e.has_message;
  return s.str();
}

// Gives each test a mailbox folder of its own and points the process-wide preferences, dialog
// runner and flags function at it. All of these are shared state, so what SetUp replaces TearDown
// must put back, or later tests would work on a removed folder.
class MailBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter keeps tests of one process apart, and the process id keeps apart test programs
    // that run at the same time.
    static int made = 0;
    folder_ = fs::temp_directory_path() /
              ("cadrel-mail-" + std::to_string(platform::current_process_id()) + "-" + std::to_string(++made));
    // A process id can come round again, so a folder left by an earlier run is cleared first; an
    // old list in it would keep the "new list" tests from being asked anything.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    qvxedgar_pref_s& prefs = edgar_prefs::preferences();
    // Copied out before the fields are overwritten below, since prefs is a reference to the live
    // preferences and not a copy.
    saved_mailbox_path_ = prefs.mailbox_path;
    saved_cik_ = prefs.cik;
    mail_box_detail::set_field(prefs.mailbox_path, sizeof prefs.mailbox_path, folder_.c_str());
    mail_box_detail::set_field(prefs.cik, sizeof prefs.cik, kCik);
    g_boxes_shown.clear();
    g_answer = mb::IDYES;
    g_flags = 0x313;
    mb::set_dialog_runner(mailbox_test_runner);
    sec_man::qss_set_flags_function(mailbox_test_flags);
    // The box takes its list's name from its own cik, not from the preferences. Any further
    // mail_box a test makes needs the same step before open, which refuses an empty number.
    std::strcpy(box_.cik, kCik);
  }
  void TearDown() override {
    // Lets go of the list first, while the flags function, the preferences and the folder are
    // still those of the test. On a box that holds no list it does nothing harmful and returns 0.
    box_.save();
    mb::set_dialog_runner(nullptr);
    sec_man::qss_set_flags_function(nullptr);
    qvxedgar_pref_s& prefs = edgar_prefs::preferences();
    mail_box_detail::set_field(prefs.mailbox_path, sizeof prefs.mailbox_path, saved_mailbox_path_.c_str());
    mail_box_detail::set_field(prefs.cik, sizeof prefs.cik, saved_cik_.c_str());
    fs::remove_all(folder_);
  }

  // For kCik this is "0000123456.dat" in the test's folder.
  fs::path list() const { return folder_ / (std::string(kCik) + ".dat"); }

  // Runs the model; its output lines.
  std::vector<std::string> model(const std::string& arguments) const {
    // The output goes through a file because std::system hands back only an exit status. The paths
    // are put in single quotes for the shell, so a temporary folder with a quote in its name would
    // break the command.
    const fs::path out = folder_ / "model.out";
    const std::string line = "/usr/bin/python3 '" +
                             local_test_server::script_path("mail_list_model.py", "Modules/EDGAR/access/tests") +
                             "' " + arguments + " '" + out.string() + "'";
    // EXPECT and not ASSERT: the fatal form returns without a value, which does not compile in a
    // function that returns a vector.
    EXPECT_EQ(std::system(line.c_str()), 0) << line;
    std::vector<std::string> lines;
    std::istringstream in(test_files::read_file(out));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Removed so that a later run that fails before writing cannot be mistaken for a good one by
    // reading these lines again.
    fs::remove(out);
    return lines;
  }
  // The first line is the file's header and the entries follow, so a list of three entries gives
  // four lines and entry i stands in line i + 1.
  std::vector<std::string> model_read(const fs::path& file) const { return model("read '" + file.string() + "'"); }
  // Writes the test's list file in the given format version, through the model and not through
  // mail_box, so that a matching error in the library's reader and writer cannot hide itself.
  void model_write(int version, const std::vector<std::string>& lines) const {
    const fs::path in = folder_ / "model.in";
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    test_files::write_file(in, text);
    const std::string line = "/usr/bin/python3 '" +
                             local_test_server::script_path("mail_list_model.py", "Modules/EDGAR/access/tests") +
                             "' write " + std::to_string(version) + " '" + list().string() + "' '" + in.string() + "'";
    // A failure here leaves this helper only; the calling test runs on and will then fail at its
    // own open.
    ASSERT_EQ(std::system(line.c_str()), 0);
  }

  fs::path folder_;
  std::string saved_mailbox_path_;
  std::string saved_cik_;
  mail_box box_;
};

TEST_F(MailBoxTest, NewListIsAskedForAndRoundTripsThroughTheModel) {
  // The middle argument allows a missing list to be made. The runner answers question 6138 with
  // IDYES.
  ASSERT_EQ(box_.open(0, 1, 0), 0);
  EXPECT_EQ(g_boxes_shown, std::vector<int>{6138});
  // A new list counts as changed before anything is merged into it.
  EXPECT_EQ(box_.changed, 1);
  std::vector<mail_entry_s> made = {entry("0000777777-27-000001"), entry("0000777777-27-000002"),
                                    entry("0000777777-27-000003", days_ago(1), "SUSPENDED", "TEST")};
  for (const mail_entry_s& e : made) box_.merge_entry(e);
  ASSERT_EQ(box_.save(), 0);

  std::vector<std::string> lines = model_read(list());
  ASSERT_EQ(lines.size(), 4u);
  // The header holds the marker, printed in decimal (0x10101010 is 269488144), then the version,
  // 2.
  EXPECT_EQ(lines[0], std::to_string(0x10101010) + " 2 0");
  for (size_t i = 0; i < made.size(); ++i) {
    mail_entry_s expected = made[i];
    // entry() leaves retain at 0 and merge_entry sets it to 1 for an entry it adds, so the
    // expected line has to be adjusted.
    expected.retain = 1;
    EXPECT_EQ(lines[i + 1], model_line(expected));
  }

  mail_box again;
  std::strcpy(again.cik, kCik);
  ASSERT_EQ(again.open(1, 0, 0), 0);
  ASSERT_EQ(again.entries.size(), 3u);
  // Compares the whole record, including the bytes behind each text's end, which the field by
  // field lines of the model would not show.
  EXPECT_EQ(std::memcmp(&again.entries[2], &box_.entries[2], sizeof(mail_entry_s)), 0);
  // The result is the zero-based position in entries, so the second one gives 1; a number not in
  // the list gives ERROR_EOD and not -1 or a position.
  EXPECT_EQ(again.find_accession("0000777777-27-000002"), 1);
  EXPECT_EQ(again.find_accession("0000777777-27-000009"), ERROR_EOD);
  // Gives the list up again; an open box keeps it locked for other holders.
  again.save();
}

TEST_F(MailBoxTest, NoAnswerToCreatingLeavesNoListAndSaysWhy) {
  g_answer = mb::IDNO;
  EXPECT_EQ(box_.open(0, 1, 0), ERROR_CANCEL);
  EXPECT_STREQ(box_.last_error, "Mailbox not set up.");
  EXPECT_FALSE(fs::exists(list()));
  // Without create a missing list is no failure unless the caller needs it.
  EXPECT_EQ(box_.open(0, 0, 0), 0);
  EXPECT_EQ(box_.open(1, 0, 0), ERROR_CANCEL);
}

// Versions 0 and 1 are converted after question 6140 and saved as version 2;
// the long status is cut to its new field, and CIK and user stay empty.
TEST_F(MailBoxTest, OldListsAreConvertedToTheCurrentVersion) {
  // Each version gets a box of its own, and model_write replaces the list that the round before
  // had converted.
  for (int version : {0, 1}) {
    SCOPED_TRACE(version);
    mail_box box;
    std::strcpy(box.cik, kCik);
    const std::string today = days_ago(0);
    model_write(version, {"10-Q|/p/one.xml|" + today + "|A STATUS LONGER THAN SIXTEEN|0000777777-26-000010|Live|||0|1|0",
                          "8-K|/p/two.xml|" + today + "|ACCEPTED|0000777777-26-000011|Test|||1|0|0"});
    g_boxes_shown.clear();
    ASSERT_EQ(box.open(0, 0, 0), 0);
    EXPECT_EQ(g_boxes_shown, std::vector<int>{6140});
    ASSERT_EQ(box.entries.size(), 2u);
    // "A STATUS LONGER" is 15 characters, which with the closing zero fills 16 bytes; " THAN
    // SIXTEEN" is lost.
    EXPECT_STREQ(box.entries[0].status, "A STATUS LONGER");
    EXPECT_STREQ(box.entries[0].file, "/p/one.xml");
    EXPECT_STREQ(box.entries[0].cik, "");
    // Conversion itself loses no entry. The deleted one is still in memory here and goes at the
    // save below, because its retain is 0.
    EXPECT_EQ(box.entries[1].deleted, 1);
    // Nothing was merged or marked by the test, yet the file is rewritten: the conversion alone is
    // enough for save to write.
    ASSERT_EQ(box.save(), 0);
    std::vector<std::string> lines = model_read(list());
    ASSERT_EQ(lines.size(), 2u) << "the deleted entry without retain is dropped";
    EXPECT_EQ(lines[0], std::to_string(0x10101010) + " 2 0");
    EXPECT_EQ(lines[1], "10-Q|/p/one.xml|" + today + "|A STATUS LONGER|0000777777-26-000010|Live|||0|1|0");
  }
}

TEST_F(MailBoxTest, DecliningTheConversionLeavesTheOldFile) {
  model_write(0, {"10-Q|/p/one.xml|" + days_ago(0) + "|ACCEPTED|0000777777-26-000010|Live|||0|1|0"});
  // Taken before the attempt, so the comparison at the end covers the file byte by byte and not
  // just its entries.
  const std::string before = test_files::read_file(list());
  g_answer = mb::IDNO;
  EXPECT_EQ(box_.open(0, 0, 0), ERROR_CANCEL);
  EXPECT_EQ(box_.is_open, 0);
  EXPECT_EQ(test_files::read_file(list()), before);
}

// The number's four bytes, lowest first, as the list file stores them: 3 becomes 03 00 00 00.
// Written out by shifts so the result does not depend on the machine's byte order.
std::string le32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

TEST_F(MailBoxTest, BadListFilesAreRefusedWithoutLosingTheFile) {
  const std::string record(444, 'A');
  struct bad_case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // The first three cases fail at the header and the fourth inside the records. The last has no
  // marker at all, as a version 0 list. A null reason means the wording of the box is not checked.
  const bad_case cases[] = {
      {"version 3", le32(0x10101010) + le32(3) + record, "Could not determine file version."},
      {"huge version", le32(0x10101010) + le32(0xFFFFFFFF), "Could not determine file version."},
      {"marker without version", le32(0x10101010), "Could not determine file version."},
      {"short last record", le32(0x10101010) + le32(2) + record + record.substr(0, 100), nullptr},
      {"short version 0 record", std::string(403, 'x'), nullptr},
  };
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.name);
    test_files::write_file(list(), c.bytes);
    mail_box box;
    std::strcpy(box.cik, kCik);
    g_boxes_shown.clear();
    EXPECT_EQ(box.open(0, 0, 0), ERROR_FILE_EXTERNAL);
    EXPECT_EQ(box.is_open, 0);
    // Holds for the short last record too, where 444 bytes stand before the cut piece: a list that
    // fails partway must not leave the entries read so far.
    EXPECT_TRUE(box.entries.empty());
    ASSERT_FALSE(g_boxes_shown.empty());
    // Looks at the last box alone, since another question may come before the failure is reported.
    EXPECT_EQ(g_boxes_shown.back(), 6136);
    if (c.reason) {
      EXPECT_NE(g_last_box_text.find(c.reason), std::string::npos) << g_last_box_text;
    }
    // TearDown and other callers save without asking whether open worked, so save after a refused
    // open has to succeed and leave the damaged file as it was.
    EXPECT_EQ(box.save(), 0);
    EXPECT_EQ(test_files::read_file(list()), c.bytes);
  }
}

// A long list is read a piece at a time, or copied from the file's image
// when it holds a megabyte or more: every entry arrives once and in order,
// across the pieces' edges.
TEST_F(MailBoxTest, ALongListIsReadWholeAndInOrder) {
  // The two counts lie on either side of the megabyte: at 444 bytes a record, 2,100 entries make
  // 932,400 bytes and 5,000 make 2,220,000.
  for (const int count : {2100, 5000}) {
    SCOPED_TRACE(count);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
      char line[160];
      // The position is written into both the path and the accession number, so a lost, doubled or
      // swapped record shows up at its own index.
      std::snprintf(line, sizeof line,
                    "10-K|/p/%d.xml|01-Jan-2020 10:00|ACCEPTED|0000777777-20-%06d|LIVE|0000777777|u%d|0|1|0", i, i,
                    i % 97);
      lines.push_back(line);
    }
    model_write(2, lines);
    mail_box box;
    std::strcpy(box.cik, box_.cik);
    ASSERT_EQ(box.open(0, 0, 1), 0);
    ASSERT_EQ(box.entries.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      char accession[32], file[32];
      std::snprintf(accession, sizeof accession, "0000777777-20-%06d", i);
      std::snprintf(file, sizeof file, "/p/%d.xml", i);
      // Fatal, because one shifted record would otherwise report a failure for each of the
      // thousands behind it.
      ASSERT_STREQ(box.entries[i].accession, accession) << i;
      ASSERT_STREQ(box.entries[i].file, file) << i;
    }
  }
}

// Every entry's date is read when a list opens; the month's name is taken
// in any case, and only as one of the twelve.
TEST(MailEntryDate, DatesAreReadInTheListsForm) {
  // The time may be missing and then reads as 00:00. An hour of 24 becomes 0 on the same day, not
  // the next one. "anf" is refused although it lies across "JanFeb", so a plain search in the
  // joined month names would wrongly accept it.
  const struct {
    const char* text;
    bool read;
    int year, month, day, hour, minute;
  } cases[] = {
      {"14-Mar-2027 09:15", true, 2027, 3, 14, 9, 15},  {"1-jan-2020", true, 2020, 1, 1, 0, 0},
      {" 31-DEC-1999 23:59", true, 1999, 12, 31, 23, 59}, {"05-sEp-2026 24:00", true, 2026, 9, 5, 0, 0},
      {"14-Mrz-2027 09:15", false},                      {"14-anf-2027", false},
      {"14-Ma1-2027", false},                            {"32-Jan-2027", false},
      {"14-Jan-1899", false},                            {"Jan-14-2027", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SYSTEMTIME st{};
    ASSERT_EQ(mail_box_detail::read_entry_date(c.text, &st), c.read);
    // For a refused text the test makes no claim about what st holds.
    if (!c.read) continue;
    EXPECT_EQ(st.wYear, c.year);
    EXPECT_EQ(st.wMonth, c.month);
    EXPECT_EQ(st.wDay, c.day);
    EXPECT_EQ(st.wHour, c.hour);
    EXPECT_EQ(st.wMinute, c.minute);
  }
}

TEST_F(MailBoxTest, UnterminatedTextsOfAForeignFileAreCutAtTheirField) {
  mail_entry_s e{};
  // Fills the record up to the first number, so no text has a closing zero anywhere and a reader
  // that trusts them would run on into the next field. The numbers behind stay 0.
  std::memset(&e, 'Z', offsetof(mail_entry_s, deleted));
  e.retain = 1;
  // One entry read, and 3,000 copied from the file's image.
  for (const size_t count : {size_t{1}, size_t{3000}}) {
    SCOPED_TRACE(count);
    std::string body;
    // A version 2 record is the memory image of mail_entry_s, so the struct's bytes can be
    // appended as they are. Changing the struct's layout changes the file format.
    for (size_t i = 0; i < count; ++i) body.append(reinterpret_cast<char*>(&e), sizeof e);
    test_files::write_file(list(), le32(0x10101010) + le32(2) + body);
    mail_box box;
    std::strcpy(box.cik, box_.cik);
    ASSERT_EQ(box.open(0, 0, 0), 0);
    ASSERT_EQ(box.entries.size(), count);
    // Samples the list: for one entry the step is 1 and index 0 is checked; for 3,000 the step is
    // 1501, giving 0 and 1501. The last entry is checked after the loop.
    for (size_t i = 0; i < count; i += count / 2 + 1) {
      EXPECT_EQ(std::strlen(box.entries[i].form_type), 31u);
      EXPECT_EQ(std::strlen(box.entries[i].user), 54u);
      EXPECT_EQ(box.entries[i].has_message, 0);
    }
    EXPECT_EQ(std::strlen(box.entries.back().file), sizeof e.file - 1);
  }
}

// Deleted entries with retain stay in the file; without it they are
// dropped, and their message files go only with "Delete Removed Messages".
TEST_F(MailBoxTest, DeletedEntriesAreKeptOrDroppedByRetain) {
  for (unsigned flags : {0x313u, 0x313u | MAIL_FLAG_DELETE_REMOVED}) {
    SCOPED_TRACE(flags);
    g_flags = flags;
    const std::string today = days_ago(0);
    // One entry deleted and retained, one deleted without retain, and one in use. Only the middle
    // one may leave the list.
    model_write(2, {"10-K|/p/a.xml|" + today + "|ACCEPTED|0000777777-27-000001|LIVE|0000777777|u|1|1|1",
                    "10-K|/p/b.xml|" + today + "|ACCEPTED|0000777777-27-000002|LIVE|0000777777|u|1|0|1",
                    "10-K|/p/c.xml|" + today + "|ACCEPTED|0000777777-27-000003|LIVE|0000777777|u|0|0|1"});
    for (const char* n : {"0000777777-27-000001", "0000777777-27-000002"}) {
      test_files::write_file(folder_ / (std::string(n) + ".txt"), "notice");
    }
    mail_box box;
    std::strcpy(box.cik, kCik);
    ASSERT_EQ(box.open(0, 0, 0), 0);
    // Set by hand, since the test alters no entry and still needs save to write the list.
    box.changed = 1;
    ASSERT_EQ(box.save(), 0);
    std::vector<std::string> lines = model_read(list());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find("0000777777-27-000001"), std::string::npos);
    EXPECT_EQ(lines[1].substr(lines[1].size() - 6), "|1|1|1");
    EXPECT_NE(lines[2].find("0000777777-27-000003"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder_ / "0000777777-27-000001.txt"));
    // The dropped entry's message survives the first round and is gone after the second. The
    // retained entry's message, checked above, stays in both.
    EXPECT_EQ(fs::exists(folder_ / "0000777777-27-000002.txt"), (flags & MAIL_FLAG_DELETE_REMOVED) == 0);
  }
}

TEST_F(MailBoxTest, WithoutTheGlobalMailboxSaveNeverWritesAndKeepsTheListHeld) {
  g_flags = 0x313 & ~MAIL_FLAG_GLOBAL_MAILBOX;
  ASSERT_EQ(box_.open(0, 1, 0), 0);
  box_.merge_entry(entry("0000777777-27-000001"));
  // Read after open has made the list, so the comparison shows that the merged entry never reached
  // the disk.
  const std::string before = test_files::read_file(list());
  EXPECT_EQ(box_.save(), 0);
  EXPECT_EQ(box_.is_open, 1);
  EXPECT_EQ(test_files::read_file(list()), before);
  mail_box other;
  std::strcpy(other.cik, kCik);
  // The save above returned 0 but kept the list, and so a second holder is still turned away.
  EXPECT_EQ(other.open(1, 0, 0), MAIL_BUSY);
  // TearDown saves box_ while this flag is in force; without the global mailbox that save would
  // keep the list held while its folder is removed.
  g_flags = 0x313;
}

// The list file is the lock between computers: a second holder is told the
// list is busy, or reads it only, and gets it once the first has saved.
TEST_F(MailBoxTest, TwoHoldersOfOneSharedFolderShareTheListByItsLock) {
  ASSERT_EQ(box_.open(0, 1, 0), 0);
  box_.merge_entry(entry("0000777777-27-000001"));
  ASSERT_EQ(box_.save(), 0);
  // The first save closed the list, so box_ has to take it again before the other holder tries.
  ASSERT_EQ(box_.open(1, 1, 0), 0);

  mail_box other;
  std::strcpy(other.cik, kCik);
  EXPECT_EQ(other.open(1, 1, 0), MAIL_BUSY);
  // With 0 as the first argument a held list is no failure: the entries are loaded as a copy,
  // read_only is set and is_open stays 0, so no lock is taken.
  EXPECT_EQ(other.open(0, 0, 0), 0);
  EXPECT_EQ(other.read_only, 1);
  EXPECT_EQ(other.is_open, 0);
  ASSERT_EQ(other.entries.size(), 1u);
  EXPECT_EQ(other.is_changed(), 0);

  // Merged after the other holder made its copy. Its next open must read the file again and find
  // two entries; reusing the copy would leave one.
  box_.merge_entry(entry("0000777777-27-000002"));
  ASSERT_EQ(box_.save(), 0);
  EXPECT_EQ(other.open(1, 1, 0), 0);
  EXPECT_EQ(other.read_only, 0);
  EXPECT_EQ(other.entries.size(), 2u);
  // The roles are now reversed, which shows that the second holder really owns the list and does
  // not just read it.
  EXPECT_EQ(box_.open(1, 1, 0), MAIL_BUSY);
  other.save();
}

// The other computer: run by the test below as a process of its own, it
// opens the list named in the environment and writes what open answered.
TEST(MailBoxOtherProcess, DISABLED_OpensTheSharedList) {
  const char* folder = std::getenv("CADREL_MAIL_OTHER_FOLDER");
  // The variable is set by AnotherProcessFindsTheInboxInUse; started by hand without it, the test
  // stops here before touching a mailbox.
  ASSERT_NE(folder, nullptr);
  qvxedgar_pref_s& prefs = edgar_prefs::preferences();
  // There is no fixture in this process, so the preferences, flags and dialog runner are set here.
  // Nothing is put back, as the process ends with the test.
  mail_box_detail::set_field(prefs.mailbox_path, sizeof prefs.mailbox_path, folder);
  g_flags = 0x313;
  sec_man::qss_set_flags_function(mailbox_test_flags);
  mb::set_dialog_runner(mailbox_test_runner);
  mail_box box;
  std::strcpy(box.cik, kCik);
  // The strict open comes first and the tolerant one second, on the same box. If the first gets
  // the list, the second finds it already open and also answers 0.
  const int busy = box.open(1, 0, 0);
  const int reader = box.open(0, 0, 1);
  char line[128];
  // The two results, then read_only and the number of entries; the parent compares this line as a
  // whole.
  std::snprintf(line, sizeof line, "%d %d %d %zu", busy, reader, box.read_only, box.entries.size());
  test_files::write_file(fs::path(folder) / "other.out", line);
}

TEST_F(MailBoxTest, AnotherProcessFindsTheInboxInUse) {
  ASSERT_EQ(box_.open(0, 1, 0), 0);
  box_.merge_entry(entry("0000777777-27-000001"));
  ASSERT_EQ(box_.save(), 0);
  ASSERT_EQ(box_.open(1, 0, 0), 0);
  char self[4096] = {};
  file::get_module_filename(self);
  // The test program starts itself again. The variable is set for that one command, the disabled
  // test has to be allowed explicitly, and the filter keeps the child from running the other
  // tests, this one included, which would start yet another child.
  const std::string command = "CADREL_MAIL_OTHER_FOLDER='" + folder_.string() + "' '" + self +
                              "' --gtest_also_run_disabled_tests --gtest_filter=MailBoxOtherProcess.* >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // Read in order: the strict open is refused, the tolerant one answers 0, the copy is read-only,
  // and it holds one entry.
  EXPECT_EQ(test_files::read_file(folder_ / "other.out"), std::to_string(MAIL_BUSY) + " 0 1 1");
  ASSERT_EQ(box_.save(), 0);
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(test_files::read_file(folder_ / "other.out"), "0 0 0 1") << "free once saved";
}

TEST_F(MailBoxTest, ChangesOnDiskAreSeenWhileTheListIsClosed) {
  ASSERT_EQ(box_.open(0, 1, 0), 0);
  EXPECT_EQ(box_.is_changed(), 0) << "open lists are never reported";
  ASSERT_EQ(box_.save(), 0);
  EXPECT_EQ(box_.is_changed(), 0);
  // Moves the file's time by five seconds instead of writing it again, because a quick second
  // write could get the same time stamp and go unseen.
  fs::last_write_time(list(), fs::last_write_time(list()) + std::chrono::seconds(5));
  EXPECT_EQ(box_.is_changed(), 1);
  fs::remove(list());
  // A list that has disappeared counts as a change, not as an error.
  EXPECT_EQ(box_.is_changed(), 1);
}

// Which stored has_message values a load looks at again, by age, mode and
// status; a message found in the filed file's folder counts too.
TEST_F(MailBoxTest, MessagesAreCheckedAgainByAgeAndStatus) {
  struct age_case {
    const char* accession;
    int days;
    const char* status;
    const char* mode;
    int stored;
    bool message_file;
    int expected;
  };
  // In each row the stored value contradicts the folder: 1 without a file, or 0 with one. An
  // expected value that differs from the stored one therefore means the load looked again, and an
  // equal one means it did not. At 10 days, for instance, the accepted Live filing turns from 0 to
  // 1 while the TEST one keeps 0.
  const age_case cases[] = {
      {"0000777777-27-000001", 0, "ACCEPTED", "LIVE", 0, true, 1},
      {"0000777777-27-000002", 2, "ACCEPTED", "TEST", 1, false, 0},
      {"0000777777-27-000003", 5, "ACCEPTED", "LIVE", 1, false, 1},
      {"0000777777-27-000004", 5, "SUSPENDED", "LIVE", 1, false, 0},
      {"0000777777-27-000005", 10, "ACCEPTED", "Live", 0, true, 1},
      {"0000777777-27-000006", 10, "ACCEPTED", "TEST", 0, true, 0},
      {"0000777777-27-000007", 10, "Suspended", "LIVE", 0, true, 0},
      {"0000777777-27-000008", 40, "ACCEPTED", "LIVE", 1, false, 1},
      {"0000777777-27-000009", -1, "ACCEPTED", "LIVE", 0, true, 1},
  };
  std::vector<std::string> lines;
  for (const age_case& c : cases) {
    // Days of -1 stand for a date that cannot be read; such an entry is looked at again like a
    // recent one.
    mail_entry_s e = entry(c.accession, c.days < 0 ? "not a date" : days_ago(c.days), c.status, c.mode);
    e.retain = 1;
    e.has_message = c.stored;
    lines.push_back(model_line(e));
    if (c.message_file) test_files::write_file(folder_ / (std::string(c.accession) + ".txt"), "notice");
  }
  model_write(2, lines);
  // A message beside the filed file (not in the mailbox folder).
  const fs::path project = folder_ / "project";
  fs::create_directories(project);
  // Placed in a subfolder the mailbox folder does not search by itself, so the message can be
  // found only through the path in the entry's file field.
  test_files::write_file(project / "0000777777-27-000010.txt", "notice");
  mail_entry_s beside = entry("0000777777-27-000010");
  mail_box_detail::set_field(beside.file, sizeof beside.file, (project / "sub.xml").c_str());
  lines.push_back(model_line(beside));
  // A number that is no accession number names no file, not even one that
  // its path would reach from the filed file's folder.
  test_files::write_file(folder_ / "0000777777-27-1.txt", "notice");
  // Its filed file lies in project, so "../0000777777-27-1" with ".txt" added would lead to the
  // notice just written. The stored 1 has to become 0, which shows that the number was refused and
  // not merely skipped.
  mail_entry_s crafted = beside;
  mail_box_detail::set_field(crafted.accession, sizeof crafted.accession, "../0000777777-27-1");
  crafted.has_message = 1;
  lines.push_back(model_line(crafted));
  model_write(2, lines);

  ASSERT_EQ(box_.open(0, 0, 0), 0);
  ASSERT_EQ(box_.entries.size(), std::size(cases) + 2);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(box_.entries[i].has_message, cases[i].expected) << cases[i].accession;
  }
  // The index just behind the table's rows is the entry whose message lies beside its filed file;
  // the malformed number comes last.
  EXPECT_EQ(box_.entries[std::size(cases)].has_message, 1);
  EXPECT_EQ(box_.entries.back().has_message, 0);
}

TEST_F(MailBoxTest, MergingKeepsWhatTheNewEntryDoesNotKnow) {
  ASSERT_EQ(box_.open(0, 1, 0), 0);
  // This status is chosen because a later plain "ACCEPTED" must not replace it.
  mail_entry_s first = entry("0000777777-27-000001", days_ago(0), "XBRL Truncated");
  EXPECT_EQ(box_.merge_entry(first), 0);
  // Cleared by hand, since adding the entry had set it; otherwise the next check could not tell
  // whether the repeated merge changed anything.
  box_.changed = 0;
  mail_entry_s same = first;
  EXPECT_EQ(box_.merge_entry(same), 0);
  EXPECT_EQ(box_.changed, 0) << "nothing differs";

  // Knows only four fields; the rest are empty and must not wipe what the list already has, such
  // as the user.
  mail_entry_s update{};
  mail_box_detail::set_field(update.accession, sizeof update.accession, "0000777777-27-000001");
  mail_box_detail::set_field(update.status, sizeof update.status, "ACCEPTED");
  mail_box_detail::set_field(update.form_type, sizeof update.form_type, "unknown");
  mail_box_detail::set_field(update.mode, sizeof update.mode, "TEST");
  EXPECT_EQ(box_.merge_entry(update), 0);
  EXPECT_EQ(box_.changed, 1);
  EXPECT_STREQ(box_.entries[0].status, "XBRL Truncated");
  // "unknown" is treated as no information and leaves the form type alone, while the mode, a real
  // value, is taken over.
  EXPECT_STREQ(box_.entries[0].form_type, "10-K");
  EXPECT_STREQ(box_.entries[0].mode, "TEST");
  EXPECT_STREQ(box_.entries[0].user, "filer");
  // The return value is the entry's position, both for one that was found and for one that was
  // added at the end.
  EXPECT_EQ(box_.merge_entry(entry("0000777777-27-000002")), 1);
  EXPECT_EQ(box_.entries[1].retain, 1);
  EXPECT_EQ(box_.find_accession("0000777777-27-000002"), 1);
}

TEST_F(MailBoxTest, PendingEntriesAreMergedAndTheirFilesRemoved) {
  mail_entry_s pending = entry("0000777777-27-000005");
  // Works without an open list: the entry waits in a file of its own until a holder of the list
  // merges it.
  ASSERT_EQ(box_.write_pending(pending), 0);
  // The name starts with the CIK from the preferences, which is how process_pending tells its own
  // files from another filer's in the same folder.
  const fs::path file = folder_ / "Pending" / (std::string(kCik) + " - 0000777777-27-000005.bin");
  ASSERT_TRUE(fs::exists(file));
  std::vector<std::string> lines = model_read(file);
  ASSERT_EQ(lines.size(), 2u);
  // Pending files carry a marker other than the list's, so neither kind can be read as the other.
  EXPECT_EQ(lines[0], std::to_string(0x12131415) + " 2 0");
  EXPECT_EQ(lines[1], model_line(pending));

  // Files another program left: a wrong marker, a short one, a newer
  // version, another CIK's; all stay where they are.
  const std::string body(reinterpret_cast<const char*>(&pending), sizeof pending);
  // Each file has one thing wrong. The first carries the list's marker, and the last is well
  // formed inside and differs only in the CIK of its name.
  const std::vector<std::pair<std::string, std::string>> foreign = {
      {std::string(kCik) + " - wrong marker.bin", le32(0x10101010) + le32(2) + body},
      {std::string(kCik) + " - short.bin", le32(0x12131415) + le32(2) + body.substr(0, 200)},
      {std::string(kCik) + " - newer.bin", le32(0x12131415) + le32(3) + body},
      {"0000999999 - 0000777777-27-000005.bin", le32(0x12131415) + le32(2) + body},
  };
  for (const auto& [name, bytes] : foreign) test_files::write_file(folder_ / "Pending" / name, bytes);

  ASSERT_EQ(box_.open(0, 1, 0), 0);
  EXPECT_EQ(box_.process_pending(), 0);
  EXPECT_FALSE(fs::exists(file));
  for (const auto& [name, bytes] : foreign) EXPECT_TRUE(fs::exists(folder_ / "Pending" / name)) << name;
  ASSERT_EQ(box_.entries.size(), 1u);
  EXPECT_STREQ(box_.entries[0].accession, "0000777777-27-000005");
  // The pending file was written with retain 0; the value comes from the merge.
  EXPECT_EQ(box_.entries[0].retain, 1);

  // A second pending entry for the same filing updates who filed it.
  mail_box_detail::set_field(pending.user, sizeof pending.user, "second");
  ASSERT_EQ(box_.write_pending(pending), 0);
  EXPECT_EQ(box_.process_pending(), 0);
  // The same accession number finds the existing entry, so the list does not grow.
  ASSERT_EQ(box_.entries.size(), 1u);
  EXPECT_STREQ(box_.entries[0].user, "second");
}

TEST_F(MailBoxTest, PendingFilesAreNamedOnlyByWellFormedNumbers) {
  // A path, a last group one digit short, a slash in place of a dash, and an empty text. The
  // number becomes part of a file name, so it is checked before any path is built.
  for (const char* accession : {"../../escape", "0000777777-27-00000", "0000777777/27-000001", ""}) {
    SCOPED_TRACE(accession);
    EXPECT_EQ(box_.write_pending(entry(accession)), ERROR_PARAMETER);
  }
  qvxedgar_pref_s& prefs = edgar_prefs::preferences();
  mail_box_detail::set_field(prefs.cik, sizeof prefs.cik, "12/../34");
  EXPECT_EQ(box_.write_pending(entry("0000777777-27-000001")), ERROR_PARAMETER);
  // Either outcome is accepted for the folder itself: it may be missing or present, as long as no
  // file was left in it.
  EXPECT_FALSE(fs::exists(folder_ / "Pending") && !fs::is_empty(folder_ / "Pending"));
}

TEST_F(MailBoxTest, DeletingMarksTheEntriesAndSaves) {
  ASSERT_EQ(box_.open(0, 1, 0), 0);
  box_.merge_entry(entry("0000777777-27-000001"));
  box_.merge_entry(entry("0000777777-27-000002"));
  // Positions outside the list, here 7 and -1 with two entries, are passed over and do not make
  // the call fail.
  ASSERT_EQ(box_.delete_entries({1, 7, -1}), 0);
  EXPECT_EQ(box_.is_open, 0);
  std::vector<std::string> lines = model_read(list());
  ASSERT_EQ(lines.size(), 3u) << "retained entries stay as deleted";
  EXPECT_EQ(lines[2].substr(lines[2].size() - 6), "|1|1|0");
}

// Uses the pool's size and not a closing zero, and asks for no pointer when the pool is empty.
std::string pool_text(xStringPool& pool) {
  return pool.get_pool_size() > 0 ? std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()))
                                  : std::string();
}

TEST_F(MailBoxTest, TheSummaryListsTheNewestEntriesNewestFirst) {
  ASSERT_EQ(box_.open(0, 1, 0), 0);
  // Five entries; the last two appended are taken and shown newest first.
  const int ages[] = {9, 1, 20, 3, 0};
  const char* const modes[] = {"LIVE", "TEST", "LIVE", "LIVE", "TEST"};
  const char* const statuses[] = {"ACCEPTED", "SUSPENDED", "ACCEPTED", "ACCEPTED", "ACCEPTED"};
  for (int i = 0; i < 5; ++i) {
    char accession[32];
    std::snprintf(accession, sizeof accession, "0000777777-27-00000%d", i + 1);
    mail_entry_s e = entry(accession, days_ago(ages[i]), statuses[i], modes[i]);
    mail_box_detail::set_field(e.file, sizeof e.file, (std::string("/projects/f") + char('1' + i) + ".xml").c_str());
    box_.merge_entry(e);
  }
  xStringPool pool;
  ASSERT_EQ(box_.get_list_as_html(&pool, "Format: HTML; Size: 2;"), 0);
  const std::string html = pool_text(pool);
  const size_t newest = html.find("f5.xml");
  const size_t older = html.find("f4.xml");
  ASSERT_NE(newest, std::string::npos) << html;
  ASSERT_NE(older, std::string::npos) << html;
  EXPECT_LT(newest, older);
  EXPECT_EQ(html.find("f2.xml"), std::string::npos);
  EXPECT_NE(html.find("file:///projects/f4.xml"), std::string::npos);
  EXPECT_NE(html.find("10-K (TEST) <BR>ACCEPTED"), std::string::npos);
  EXPECT_NE(html.find("10-K (LIVE) <BR>ACCEPTED"), std::string::npos);
  EXPECT_NE(html.find("#267F00"), std::string::npos) << "a LIVE acceptance is green";
  EXPECT_NE(html.find("#0026FF"), std::string::npos) << "a TEST acceptance is blue";
  EXPECT_NE(html.find("Not Checking Mail"), std::string::npos);
  // A line break with a backslash in its tag would show up as text in a browser.
  EXPECT_EQ(html.find("<\\BR>"), std::string::npos);

  xStringPool refused;
  EXPECT_EQ(box_.get_list_as_html(&refused, "Format: PDF; Size: 2;"), ERROR_PARAMETER);
}

TEST_F(MailBoxTest, TheSummaryOfAMailboxThatCannotBeOpenedSaysSo) {
  qvxedgar_pref_s& prefs = edgar_prefs::preferences();
  mail_box_detail::set_field(prefs.mailbox_path, sizeof prefs.mailbox_path, (folder_ / "missing").c_str());
  mail_box fresh;
  xStringPool pool;
  // The call succeeds although the mailbox cannot be opened, because the page itself carries the
  // error. Null options are allowed and stand for the defaults.
  ASSERT_EQ(fresh.get_list_as_html(&pool, nullptr), 0);
  const std::string html = pool_text(pool);
  EXPECT_NE(html.find("No messages"), std::string::npos) << html;
  EXPECT_NE(html.find("Unable to open mailbox."), std::string::npos) << html;
  EXPECT_NE(html.find("#9D0000"), std::string::npos);
  EXPECT_TRUE(g_boxes_shown.empty()) << "a start page asks nothing";
  mail_box_detail::set_field(prefs.mailbox_path, sizeof prefs.mailbox_path, folder_.c_str());
}

TEST_F(MailBoxTest, AListIsNamedOnlyByATenDigitCik) {
  // Empty, too short, a path, and one digit too many.
  for (const char* bad : {"", "123", "../00001234", "00001234567"}) {
    SCOPED_TRACE(bad);
    mail_box box;
    std::snprintf(box.cik, sizeof box.cik, "%s", bad);
    EXPECT_EQ(box.open(0, 1, 0), ERROR_PARAMETER);
  }
  // The refusal comes before anything is created, even though create was asked for and the runner
  // would have agreed.
  EXPECT_TRUE(fs::is_empty(folder_));
}

// The entry points over the library's mailbox.
class MailEntryPointTest : public MailBoxTest {
 protected:
  void SetUp() override {
    // Has to come first: it points the preferences at this test's folder, and the library's
    // mailbox works from them.
    MailBoxTest::SetUp();
    qvxedgar_pref_s& prefs = edgar_prefs::preferences();
    mail_box_detail::set_field(prefs.ccc, sizeof prefs.ccc, "ccc1234@");
    mail_box_detail::set_field(prefs.password, sizeof prefs.password, "secret");
    mail_box& box = the_mail_box();
    // the_mail_box() is one object for the whole process, so whatever an earlier test left open or
    // running is ended here.
    box.save();
    box.running = 0;
    // Emptied so that a test can see check_mail fill it from the preferences.
    box.cik[0] = 0;
  }
  void TearDown() override {
    // The library's mailbox must let go of its list before the base class takes away the flags
    // function and the folder.
    the_mail_box().save();
    the_mail_box().running = 0;
    the_mail_box().cik[0] = 0;
    the_mail_box().list_time = 0;
    qvxedgar_pref_s& prefs = edgar_prefs::preferences();
    prefs.ccc[0] = prefs.password[0] = 0;
    MailBoxTest::TearDown();
  }
};

TEST_F(MailEntryPointTest, GetMailStopsARunningThreadAndChecksTheSettingsBeforeStarting) {
  EXPECT_EQ(sec_man::check_mail("a", "b"), 0);
  // Only the flag is set and no thread exists, so this checks that a second call to check_mail
  // means stop, without depending on timing.
  the_mail_box().running = 1;
  EXPECT_EQ(sec_man::is_mail_running(), 1);
  EXPECT_EQ(sec_man::check_mail(nullptr, nullptr), 0);
  EXPECT_EQ(sec_man::is_mail_running(), 0);

  // Without a password the login route cannot run.
  edgar_prefs::preferences().password[0] = 0;
  // Declines any question about the missing password, so the call has to come back with an error
  // and leave nothing running.
  g_answer = mb::IDNO;
  EXPECT_LT(sec_man::check_mail(nullptr, nullptr), 0);
  EXPECT_EQ(sec_man::is_mail_running(), 0);

  mail_box_detail::set_field(edgar_prefs::preferences().password, 32, "secret");
  // The thread starts (no session manager: its pass ends at once) and is stopped at its flag.
  EXPECT_EQ(sec_man::check_mail(nullptr, nullptr), 0);
  EXPECT_STREQ(the_mail_box().cik, kCik);
  EXPECT_STREQ(the_mail_box().ccc, "ccc1234@");
  EXPECT_EQ(sec_man::mail_shutdown(), 0);
  EXPECT_EQ(sec_man::is_mail_running(), 0);
  // The flag running alone would not prove it; ended shows that the thread itself has finished.
  EXPECT_EQ(the_mail_box().ended.load(), 1);

  the_mail_box().running = 1;
  EXPECT_EQ(sec_man::mail_stop(), 0);
  EXPECT_EQ(sec_man::is_mail_running(), 0);
  // With no tab on display there is no selection to delete.
  EXPECT_EQ(sec_man::mail_can_delete(), 0);
}

TEST_F(MailEntryPointTest, DeletingAllMarksEveryEntryOrSaysTheInboxIsInUse) {
  {
    mail_box writer;
    std::strcpy(writer.cik, kCik);
    ASSERT_EQ(writer.open(0, 1, 0), 0);
    writer.merge_entry(entry("0000777777-27-000001"));
    writer.merge_entry(entry("0000777777-27-000002"));
    ASSERT_EQ(writer.save(), 0);

    // Takes the list again and holds it, so that delete_mail meets a busy inbox and must leave the
    // entries unmarked.
    ASSERT_EQ(writer.open(1, 0, 0), 0);
    g_boxes_shown.clear();
    EXPECT_EQ(sec_man::delete_mail(1), MAIL_BUSY);
    EXPECT_EQ(g_boxes_shown, std::vector<int>{6141});
    // Releases the list; the same call then goes through below.
    writer.save();
  }
  EXPECT_EQ(sec_man::delete_mail(1), 0);
  std::vector<std::string> lines = model_read(list());
  ASSERT_EQ(lines.size(), 3u);
  // Starts at 1 to pass over the header. Both entries stay in the file because merging had set
  // their retain.
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].substr(lines[i].size() - 6), "|1|1|0") << lines[i];

  xStringPool pool;
  // The options may leave out the format; only one that is named and not supported is refused.
  ASSERT_EQ(sec_man::get_mail_summary(&pool, "Size: 3"), 0);
  EXPECT_NE(pool_text(pool).find("Not Checking Mail"), std::string::npos);
}

}  // namespace
