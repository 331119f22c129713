// Get Mail's API route: the query list built from the mailbox (gaps through
// the backlog, the numbers after the highest), the status reply merged and
// its notices stored as "Flags" asks, and the request against the stand-in
// (replies with notices, 204, error JSON).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <fstream>
#include <mutex>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/files/json.h"
#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Modules/EDGAR/access/edgar_message.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/tests/api_test_support.h"
#include "Platform/file_handle.h"
#include "Platform/process.h"

namespace {

namespace fs = std::filesystem;

constexpr char kMailCik[] = "0001234567";
// Read anew at every call of mail_thread_flags, so a test can change where notices go between two
// steps without setting the function again.
unsigned g_mail_flags = 0x10;
std::vector<int> g_mail_boxes;
std::string g_mail_box_text;

// Answers boxes without showing them. The numbers of all boxes are collected, but the text kept is
// that of the last one.
int mail_thread_runner(mb::mb_control_s* box) {
  g_mail_boxes.push_back(box->string_id);
  g_mail_box_text = box->text;
  return box->button_kind == 2 ? mb::IDYES : mb::IDOK;
}
unsigned mail_thread_flags() { return g_mail_flags; }
// 15 March 2027, 10:00 local time.
SYSTEMTIME mail_thread_clock() {
  // A fixed time makes the age of an entry predictable: 14-Mar-2027 is a day old and 01-Jan-2027
  // is 73 days old, past the 30 days after which entries are no longer asked for. The year also
  // gives the 27 in the accession numbers.
  SYSTEMTIME st{};
  st.wYear = 2027;
  st.wMonth = 3;
  st.wDay = 15;
  st.wHour = 10;
  return st;
}

// By default an entry is recent and already has its notice, so it is not asked for itself and
// matters to the queue just through its number. Pass 0 for has_message to have it queued.
mail_entry_s mail_thread_entry(const std::string& accession, const char* date = "14-Mar-2027 09:00",
                               int has_message = 1, const char* file = "") {
  mail_entry_s e{};
  mail_box_detail::set_field(e.accession, sizeof e.accession, accession.c_str());
  mail_box_detail::set_field(e.date, sizeof e.date, date);
  mail_box_detail::set_field(e.file, sizeof e.file, file);
  mail_box_detail::set_field(e.status, sizeof e.status, "ACCEPTED");
  e.has_message = has_message;
  return e;
}

// Builds an accession number under the test CIK, with the sequence padded to six digits: own(5) is
// 0001234567-27-000005.
std::string own(int sequence) {
  char text[32];
  std::snprintf(text, sizeof text, "%s-27-%06d", kMailCik, sequence);
  return text;
}

std::string base64_of(const std::string& text) {
  xStringPool pool;
  encoding::base64_encode_buffer(reinterpret_cast<const uint8_t*>(text.data()), &pool, static_cast<int>(text.size()), 0,
                                 nullptr);
  // The pool's size serves as the length of the encoded text. That holds because the pool is new
  // and contains nothing else.
  std::string out(pool.get_string_pointer(0), pool.get_pool_size());
  // Line breaks in the encoded text are taken out, since a raw line break is not allowed inside a
  // JSON string and the result is pasted into one.
  std::string clean;
  for (char c : out)
    if (c != '\r' && c != '\n') clean += c;
  return clean;
}

// A fixture notice under another accession number.
std::string notice_for(const char* fixture, const std::string& accession) {
  std::string text = test_files::read_file(std::string(EDGAR_NOTICE_DATA) + "/" + fixture);
  const size_t at = text.find("ACCESSION NUMBER:");
  // Stops at the first CR or LF, so the line keeps its own ending and the stored file can later be
  // compared with this text byte for byte.
  text.replace(at, text.find_first_of("\r\n", at) - at, "ACCESSION NUMBER:   " + accession);
  return text;
}

class MailThread : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process number and counter together give each test a folder of its own, even when several
    // test processes run at once. A folder left from an earlier process with the same number is
    // removed first.
    static int made = 0;
    folder_ = fs::temp_directory_path() /
              ("cadrel-getmail-" + std::to_string(platform::current_process_id()) + "-" + std::to_string(++made));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "box");
    fs::create_directories(folder_ / "filing");
    qvxedgar_pref_s& prefs = edgar_prefs::preferences();
    saved_path_ = prefs.mailbox_path;
    mail_box_detail::set_field(prefs.mailbox_path, sizeof prefs.mailbox_path, (folder_ / "box").c_str());
    std::strcpy(box_.cik, kMailCik);
    box_.running = 1;
    g_mail_flags = 0x10;
    g_mail_boxes.clear();
    // From here to the clock the hooks are process-wide, not part of box_, so TearDown must clear
    // each of them or the next fixture would run with this one's answers.
    mb::set_dialog_runner(mail_thread_runner);
    sec_man::qss_set_flags_function(mail_thread_flags);
    mail_box_detail::set_mail_clock(mail_thread_clock);
    edgar_message::load_error_table(EDGAR_MESSAGE_TABLE);
  }
  void TearDown() override {
    mail_box_detail::set_mail_clock(nullptr);
    sec_man::qss_set_flags_function(nullptr);
    mb::set_dialog_runner(nullptr);
    qvxedgar_pref_s& prefs = edgar_prefs::preferences();
    mail_box_detail::set_field(prefs.mailbox_path, sizeof prefs.mailbox_path, saved_path_.c_str());
    fs::remove_all(folder_);
  }
  fs::path folder_;
  std::string saved_path_;
  mail_box box_;
};

// Runs two passes over one mailbox. With entries 100 and 104 the first pass asks for the gap 101
// to 103 and the five numbers after the highest, 105 to 109. The second repeats just those five.
// Without an entry of the CIK the numbers start at 0 and run to 5.
TEST_F(MailThread, QueueHoldsRecentEntriesGapsAndTheNextNumbers) {
  const struct {
    const char* name;
    std::vector<mail_entry_s> entries;
    // In the third case entry 60 comes first and in both passes, because it is recent and still
    // lacks its notice. Entry 50 lacks one too but is too old to be asked for. The gap between
    // them, 51 to 59, is still queued once.
    std::vector<std::string> first, second;  // the queue of two passes
  } cases[] = {
      {"gaps once, the numbers after every pass",
       {mail_thread_entry(own(100)), mail_thread_entry(own(104))},
       {own(101), own(102), own(103), own(105), own(106), own(107), own(108), own(109)},
       {own(105), own(106), own(107), own(108), own(109)}},
      {"no entry of the CIK",
       {mail_thread_entry("0009999999-27-000007")},
       {own(0), own(1), own(2), own(3), own(4), own(5)},
       {own(0), own(1), own(2), own(3), own(4), own(5)}},
      {"entries without a notice are asked for; one past 30 days stops the walk",
       {mail_thread_entry(own(50), "01-Jan-2027 09:00", 0), mail_thread_entry(own(60), "14-Mar-2027 09:00", 0)},
       {own(60), own(51), own(52), own(53), own(54), own(55), own(56), own(57), own(58), own(59), own(61),
        own(62), own(63), own(64), own(65)},
       {own(60), own(61), own(62), own(63), own(64), own(65)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same mailbox serves both passes, because it has to remember which gaps were already
    // asked for. A new one would queue them a second time.
    mail_box box;
    std::strcpy(box.cik, kMailCik);
    box.entries = c.entries;
    ASSERT_EQ(box.queue_recent_numbers(), 0);
    EXPECT_EQ(box.api_queue, c.first);
    // Empties the queue as an answered request would. Otherwise the numbers of the first pass
    // would still be waiting and hide what the second one adds.
    box.api_queue.clear();
    ASSERT_EQ(box.queue_recent_numbers(), 0);
    EXPECT_EQ(box.api_queue, c.second);
  }
}

// The backlog file holds one number a line; a line too long for a number,
// whatever its last characters, is no number of it.
TEST_F(MailThread, BacklogKeepsOnlyWholeLinesThatAreNumbers) {
  fs::create_directories(folder_ / "box");
  const fs::path backlog = folder_ / "box" / (std::string("api backlog ") + kMailCik + ".dat");
  // The 63 filler characters match a 64-byte buffer with its closing zero, so a reader that took
  // each piece for a line would find a perfect number in the second piece.
  const std::string long_line = std::string(63, 'x') + own(102);  // read in pieces: the last is the number
  {
    std::ofstream out(backlog, std::ios::binary);
    // Two of the five lines count: the first, and the last although it has no line end. A number
    // followed by other text is refused, and so are 200 digits in a row.
    out << own(101) << "\r\n" << long_line << "\r\n" << own(103) << " trailing\r\n" << std::string(200, '9') << "\n"
        << own(104);
  }
  mail_box box;
  std::strcpy(box.cik, kMailCik);
  // The second argument is 1 here, where no list exists yet, and 0 further down, where the save
  // has made one.
  ASSERT_EQ(box.open(0, 1, 1), 0);
  EXPECT_EQ(box.backlog, (std::vector<std::string>{own(101), own(104)}));
  // Marks the list as changed so that the save has something to write. The second mailbox then
  // shows that the refused lines did not survive the round trip.
  box.changed = 1;
  ASSERT_EQ(box.save(), 0);
  mail_box again;
  std::strcpy(again.cik, kMailCik);
  ASSERT_EQ(again.open(0, 0, 1), 0);
  EXPECT_EQ(again.backlog, (std::vector<std::string>{own(101), own(104)}));
  again.save();
}

// A save of the list writes the backlog only where its file does not hold
// the same numbers already; a file left alone is still the same file.
TEST_F(MailThread, BacklogIsWrittenOnlyWhenItsFileDiffers) {
  const fs::path backlog = folder_ / "box" / (std::string("api backlog ") + kMailCik + ".dat");
  // A hard link keeps the old file reachable. If the save puts a new file in place, the two names
  // no longer mean the same file; if it leaves the file alone, they still do. Comparing contents
  // could not tell these apart.
  const fs::path kept = folder_ / "box" / "kept";  // a second name of the file before the save
  const std::string clean = own(101) + "\r\n" + own(104) + "\r\n";
  const struct {
    const char* name;
    bool has_file;
    std::string file;
    bool add_number;  // a number joins the backlog before the save
    // Tells whether the name must lead to a new file afterwards. An empty file already holds the
    // same empty backlog and stays, while a missing file is created even with no numbers to write.
    bool replaced;
    std::string after;
  } cases[] = {
      {"the same numbers", true, clean, false, false, clean},
      {"a line that is no number", true, clean + "junk\r\n", false, true, clean},
      {"no end of line after the last", true, own(101) + "\r\n" + own(104), false, true, clean},
      {"a number added", true, clean, true, true, clean + own(105) + "\r\n"},
      {"an empty file", true, "", false, false, ""},
      {"no file", false, "", false, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both names go before each case, since a hard link cannot be created over an existing name.
    fs::remove(backlog);
    fs::remove(kept);
    if (c.has_file) {
      std::ofstream(backlog, std::ios::binary) << c.file;
      fs::create_hard_link(backlog, kept);
    }
    mail_box box;
    std::strcpy(box.cik, kMailCik);
    ASSERT_EQ(box.open(0, 1, 1), 0);
    // Added in memory after the file was read, so the file is now one number behind and has to be
    // written.
    if (c.add_number) box.backlog.push_back(own(105));
    box.changed = 1;
    ASSERT_EQ(box.save(), 0);
    ASSERT_TRUE(fs::exists(backlog));
    EXPECT_EQ(test_files::read_file(backlog), c.after);
    // Without a file beforehand there is no second name to compare, so that case is checked by
    // existence and content.
    if (c.has_file) EXPECT_EQ(!fs::equivalent(backlog, kept), c.replaced);
  }
}

TEST_F(MailThread, QueryListDropsAnsweredBatches) {
  // A number that is new to the queue returns 0, while one already waiting returns its place and
  // is not added again, as own(3) shows below.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(box_.queue_query(own(i).c_str()), 0);
  EXPECT_EQ(box_.queue_query(own(3).c_str()), 3);  // already there
  EXPECT_EQ(box_.find_query(own(29).c_str()), 29);
  EXPECT_EQ(box_.find_query(own(99).c_str()), ERROR_EOD);
  // Drops a batch of 25 from the front, which leaves own(25) to own(29). The next call finds fewer
  // than 25 and takes them all.
  box_.drop_queried();
  ASSERT_EQ(box_.api_queue.size(), 5u);
  EXPECT_EQ(box_.api_queue[0], own(25));
  box_.drop_queried();
  EXPECT_TRUE(box_.api_queue.empty());
}

TEST_F(MailThread, NoticesGoWhereTheFlagsSay) {
  // The filing file is named but not created. What counts is its folder, which is where flag 0x20
  // stores the notice.
  const std::string filing = (folder_ / "filing" / "sub.xml").string();
  const struct {
    // Bit 0x10 stands for the mailbox folder, 0x20 for the filing's folder, and 0x200 adds an .htm
    // wherever a .txt is stored. Alone, 0x200 has no place to store to, so the last case writes
    // nothing.
    unsigned flags;
    bool box_txt, box_htm, filing_txt, filing_htm;
  } cases[] = {
      {0x10, true, false, false, false},
      {0x20, false, false, true, false},
      {0x230, true, true, true, true},
      {0x200, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    g_mail_flags = c.flags;
    // Both folders are emptied for each case because a notice already on disk is left alone, and
    // files of the case before would also spoil the existence checks.
    fs::remove_all(folder_ / "box");
    fs::remove_all(folder_ / "filing");
    fs::create_directories(folder_ / "box");
    fs::create_directories(folder_ / "filing");
    mail_box box;
    std::strcpy(box.cik, kMailCik);
    box.entries = {mail_thread_entry(own(7), "14-Mar-2027 09:00", 0, filing.c_str())};
    const std::string notice = notice_for("test_accepted_xbrl.txt", own(7));
    ASSERT_EQ(box.store_message(base64_of(notice).c_str(), 0), 0);
    // The entry is marked and takes the status of the notice when at least one text file was
    // written. Otherwise it keeps ACCEPTED and stays open for a later try.
    const bool stored = c.box_txt || c.filing_txt;
    EXPECT_EQ(box.entries[0].has_message, stored ? 1 : 0);
    EXPECT_STREQ(box.entries[0].status, stored ? "XBRL Truncated" : "ACCEPTED");
    EXPECT_EQ(fs::exists(folder_ / "box" / (own(7) + ".txt")), c.box_txt);
    EXPECT_EQ(fs::exists(folder_ / "box" / (own(7) + ".htm")), c.box_htm);
    EXPECT_EQ(fs::exists(folder_ / "filing" / (own(7) + ".txt")), c.filing_txt);
    EXPECT_EQ(fs::exists(folder_ / "filing" / (own(7) + ".htm")), c.filing_htm);
    if (c.box_txt) EXPECT_EQ(test_files::read_file(folder_ / "box" / (own(7) + ".txt")), notice);
  }
}

TEST_F(MailThread, StoredNoticesKeepWhatIsThereAndEndTheirLines) {
  // Three entries for three outcomes: a normal store, a file that already exists, and an accession
  // that would lead out of the mailbox folder if it were used as a file name.
  box_.entries = {mail_thread_entry(own(8), "14-Mar-2027 09:00", 0), mail_thread_entry(own(9), "14-Mar-2027 09:00", 0),
                  mail_thread_entry("../../escape", "14-Mar-2027 09:00", 0)};
  // "\r"-only line ends become "\r\n".
  ASSERT_EQ(box_.store_message(base64_of("LINE ONE\rLINE TWO\r").c_str(), 0), 0);
  EXPECT_EQ(test_files::read_file(folder_ / "box" / (own(8) + ".txt")), "LINE ONE\r\nLINE TWO\r\n");
  // A file already there is left alone, and nothing is marked.
  test_files::write_file(folder_ / "box" / (own(9) + ".txt"), "kept");
  ASSERT_EQ(box_.store_message(base64_of("NEW").c_str(), 1), 0);
  EXPECT_EQ(test_files::read_file(folder_ / "box" / (own(9) + ".txt")), "kept");
  EXPECT_EQ(box_.entries[1].has_message, 0);
  // No file is named after anything but an accession number.
  EXPECT_EQ(box_.store_message(base64_of("X").c_str(), 2), ERROR_PARAMETER);
  EXPECT_FALSE(fs::exists(folder_ / "escape.txt"));
  // An empty notification is not an error, so a reply without one does not end the pass.
  EXPECT_EQ(box_.store_message("", 0), 0);
}

TEST_F(MailThread, StatusReplyIsMergedAndItsNoticesStored) {
  // Three elements: one with a notice, one in progress without mode or notification, and a bare 7.
  // The number is no object and has to be skipped without failing the reply.
  const std::string reply =
      "{\"responses\": [{\"accessionNumber\": \"" + own(11) +
      "\", \"formType\": \"10-K\", \"receivedDate\": \"2027-03-14T21:30:00Z\", \"mode\": \"LIVE\", \"status\": "
      "\"ACCEPTED\", \"notification\": \"" + base64_of(notice_for("live_accepted_series.txt", own(11))) +
      "\"}, {\"accessionNumber\": \"" + own(12) +
      "\", \"formType\": \"8-K\", \"receivedDate\": \"2027-03-14T09:05:00\", \"status\": \"In-Progress\"}, 7]}";
  json document;
  ASSERT_GE(document.load_string(reply.c_str()), 0);
  // None of these numbers occurs in the reply. The queue still loses 25, so numbers are dropped by
  // batch and not by matching them with the answers.
  for (int i = 0; i < 30; ++i) box_.queue_query(own(100 + i).c_str());
  // The time zone has to be set for the conversion: 21:30 UTC becomes 17:30 on this day, the first
  // of daylight time in 2027, where standard time would give 16:30. The second date has no zone
  // and is taken as it stands.
  setenv("TZ", "America/New_York", 1);
  tzset();
  EXPECT_EQ(box_.read_status_response(&document), 0);
  unsetenv("TZ");
  tzset();
  ASSERT_EQ(box_.entries.size(), 2u);
  EXPECT_STREQ(box_.entries[0].accession, own(11).c_str());
  EXPECT_STREQ(box_.entries[0].date, "14-Mar-2027 17:30");  // Eastern daylight time
  EXPECT_STREQ(box_.entries[0].form_type, "10-K");
  EXPECT_EQ(box_.entries[0].has_message, 1);
  EXPECT_TRUE(fs::exists(folder_ / "box" / (own(11) + ".txt")));
  EXPECT_STREQ(box_.entries[1].date, "14-Mar-2027 09:05");
  EXPECT_STREQ(box_.entries[1].status, "In-Progress");
  EXPECT_EQ(box_.entries[1].has_message, 0);
  EXPECT_EQ(box_.api_queue.size(), 5u);  // the first 25 were answered
}

TEST_F(MailThread, IsoDates) {
  // With UTC as local time the expected values show the effect of the offset alone: 16:21 at
  // -05:00 is 21:21, and 23:30 at +0100 is 22:30. Fractions of a second are ignored, seconds may
  // be missing, and a month of 13 is refused.
  setenv("TZ", "UTC", 1);
  tzset();
  const struct {
    const char* iso;
    const char* date;  // null: refused
  } cases[] = {
      {"2027-01-05T16:21:00Z", "05-Jan-2027 16:21"},
      {"2027-01-05T16:21:00.123-05:00", "05-Jan-2027 21:21"},
      {"2027-12-31T23:30:00+0100", "31-Dec-2027 22:30"},
      {"2027-01-05T16:21", "05-Jan-2027 16:21"},
      {"not a date", nullptr},
      {"2027-13-05T16:21:00Z", nullptr},
  };
  for (const auto& c : cases) {
    char out[32] = {};
    EXPECT_EQ(mail_box_detail::iso_to_entry_date(c.iso, out, sizeof out), c.date != nullptr) << c.iso;
    if (c.date) EXPECT_STREQ(out, c.date) << c.iso;
  }
  unsetenv("TZ");
  tzset();
}

// The request against the stand-in API.
class MailThreadApi : public api_test {
 protected:
  void SetUp() override {
    api_test::SetUp();
    settings_file_ = server->folder / "getmail.ini";
    saved_ini_ = support::app()->ini_name;
    test_files::write_file(settings_file_, "[EDGAR API Options]\r\nAPI URL=" + server->end_point() + "\r\n");
    // The application record is shared, so the old name was saved above and TearDown puts it back.
    // Without that, later tests would read this fixture's settings.
    support::set_record_text(support::app()->ini_name, settings_file_.string());
    static int made = 0;
    // The server's folder is used by several tests, so each gets a numbered mailbox folder and
    // does not see the files of another.
    folder_ = server->folder / ("getmail-box-" + std::to_string(++made));
    fs::create_directories(folder_);
    qvxedgar_pref_s& prefs = edgar_prefs::preferences();
    saved_path_ = prefs.mailbox_path;
    mail_box_detail::set_field(prefs.mailbox_path, sizeof prefs.mailbox_path, folder_.c_str());
    g_mail_flags = 0x10;
    g_mail_boxes.clear();
    mb::set_dialog_runner(mail_thread_runner);
    sec_man::qss_set_flags_function(mail_thread_flags);
    mail_box_detail::set_mail_clock(mail_thread_clock);
    std::strcpy(box_.cik, kMailCik);
    box_.running = 1;
  }
  void TearDown() override {
    mail_box_detail::set_mail_clock(nullptr);
    sec_man::qss_set_flags_function(nullptr);
    mb::set_dialog_runner(nullptr);
    edgar_prefs::preferences().mailbox_path[0] = 0;
    mail_box_detail::set_field(edgar_prefs::preferences().mailbox_path, sizeof edgar_prefs::preferences().mailbox_path,
                               saved_path_.c_str());
    support::set_record_text(support::app()->ini_name, saved_ini_);
  }
  fs::path settings_file_, folder_;
  std::string saved_ini_, saved_path_;
  mail_box box_;
};

TEST_F(MailThreadApi, RequestsTheQueuedNumbersAndReadsTheReply) {
  // These two entries queue 101 to 103 and 105 to 109, eight numbers. With an answer for each, the
  // list grows from two entries to ten.
  box_.entries = {mail_thread_entry(own(100)), mail_thread_entry(own(104))};
  ASSERT_EQ(box_.check_status_api(), 0);
  const std::string request = last_request();
  EXPECT_NE(request.find("/submission/status"), std::string::npos);
  // The stand-in answers every number: each becomes an entry.
  EXPECT_EQ(box_.entries.size(), 10u);
  EXPECT_GE(box_.find_accession(own(101).c_str()), 0);
  EXPECT_GE(box_.find_accession(own(109).c_str()), 0);
  // Eight numbers fit into one request, so the answer clears the queue completely.
  EXPECT_TRUE(box_.api_queue.empty());
  EXPECT_TRUE(g_mail_boxes.empty());
}

TEST_F(MailThreadApi, ThirtyNumbersGoTwentyFiveARequest) {
  // None of these has its notice and all are recent, so there is more to ask for than one request
  // may carry.
  for (int i = 0; i < 30; ++i) box_.entries.push_back(mail_thread_entry(own(200 + i), "14-Mar-2027 09:00", 0));
  ASSERT_EQ(box_.check_status_api(), 0);
  EXPECT_EQ(box_.api_queue.size(), 5u);  // 30 waiting, 25 asked for and answered
  const std::string body = member(last_request(), "obj.body");
  size_t quotes = 0;
  // Counts the quote marks to learn how many numbers were sent. Accession numbers contain none
  // themselves, so 25 of them and the key give 52.
  for (char ch : body) quotes += ch == '"';
  EXPECT_EQ(quotes, 2u + 2u * 25u) << body;  // the key and 25 numbers
}

TEST_F(MailThreadApi, NoContentDropsTheQueriedAndErrorsAreShown) {
  box_.entries = {mail_thread_entry(own(100))};
  // No content is still an answer: the numbers asked for are dropped and no box appears.
  server->set_scenario("{\"status\": 204}");
  ASSERT_EQ(box_.check_status_api(), 0);
  EXPECT_TRUE(box_.api_queue.empty());
  EXPECT_TRUE(g_mail_boxes.empty());

  // A failed request, by contrast, leaves the queue as it was and shows the server's own message
  // inside the box text.
  server->set_scenario("{\"status\": 500, \"message\": \"Service down\"}");
  EXPECT_LT(box_.check_status_api(), 0);
  EXPECT_EQ(g_mail_boxes, std::vector<int>{6153});
  EXPECT_NE(g_mail_box_text.find("Service down"), std::string::npos) << g_mail_box_text;
  EXPECT_FALSE(box_.api_queue.empty());  // asked again next pass
}

// Builds a page like that of the status query. A row needs six strings: five cell texts, then the
// link's query with & already written as &amp;. The header row and the second table are there as
// traps, since neither may be read as a submission.
std::string status_page(const std::vector<std::vector<std::string>>& rows) {
  std::string html = "<html><body><table><tr><th>Accession</th><th>Form</th><th>Date</th><th>Mode</th><th>Status</th></tr>";
  for (const auto& r : rows) {
    html += "<tr><td><A HREF=\"/servlet/MultiHandlerServlet?" + r[5] + "\">" + r[0] + "</A></td>";
    for (int i = 1; i < 5; ++i) html += "<td>" + r[i] + "</td>";
    html += "</tr>";
  }
  return html + "</table><table><tr><td>second</td></tr></table></body></html>";
}

struct fetch_log_s {
  std::vector<std::string> queries;
  std::string page;
};
// Plays the part of the site for read_status_page. The query is logged and the same page returned
// whatever was asked, so the log shows which notices were wanted. The context must point to a
// fetch_log_s.
int fetch_from_log(void* context, const std::string& query, std::string* page) {
  auto* log = static_cast<fetch_log_s*>(context);
  log->queries.push_back(query);
  *page = log->page;
  return 0;
}

TEST_F(MailThread, StatusPageRowsAreMergedAndOnlyFinishedNoticesFetched) {
  const std::string page = status_page({
      {own(21), "10-K", "14-Mar-2027 09:00", "LIVE", "ACCEPTED", "handler=notice&amp;acc=21"},
      {own(22), "8-K", "14-Mar-2027 09:10", "TEST", "In-Progress", "handler=notice&amp;acc=22"},
      {own(23), "4", "14-Mar-2027 09:20", "LIVE", "SUSPENDED", "handler=notice&amp;acc=23"},
  });
  std::vector<mail_box_detail::mail_status_row_s> rows;
  ASSERT_EQ(mail_box_detail::read_status_rows(page.c_str(), &rows), 0);
  // Three rows although the page has more: the header and the table after the first are left out.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_STREQ(rows[1].entry.status, "In-Progress");
  EXPECT_STREQ(rows[2].entry.form_type, "4");
  // The entity in the link has to be decoded, or the site would receive a parameter called
  // amp;acc.
  EXPECT_EQ(rows[0].query, "handler=notice&acc=21");

  // SUSPENDED is a finished status, but this entry has its notice already, so it must not be
  // fetched again.
  box_.entries = {mail_thread_entry(own(23), "14-Mar-2027 09:20", 1)};  // already has its notice
  fetch_log_s log;
  log.page = "<HTML><BODY><PRE>\n" + notice_for("live_suspended.txt", own(21)) + "</PRE></BODY></HTML>";
  ASSERT_EQ(box_.read_status_page(page.c_str(), fetch_from_log, &log), 0);
  // One query out of three rows: 22 is still in progress and 23 has its notice.
  EXPECT_EQ(log.queries, std::vector<std::string>{"handler=notice&acc=21"});
  // Row 23 is merged into the entry already there, so the count is three and not four.
  ASSERT_EQ(box_.entries.size(), 3u);
  EXPECT_EQ(box_.entries[box_.find_accession(own(21).c_str())].has_message, 1);
  EXPECT_EQ(box_.entries[box_.find_accession(own(22).c_str())].has_message, 0);
  EXPECT_TRUE(fs::exists(folder_ / "box" / (own(21) + ".txt")));

  // With both notice flags clear nothing is fetched.
  g_mail_flags = 0x200;
  // A new mailbox, because the entries of box_ already have notices and would not be fetched for
  // that reason alone.
  mail_box bare;
  std::strcpy(bare.cik, kMailCik);
  bare.running = 1;
  fetch_log_s none;
  ASSERT_EQ(bare.read_status_page(page.c_str(), fetch_from_log, &none), 0);
  EXPECT_TRUE(none.queries.empty());
  // The rows are still merged when no notice is wanted; they just stay without a message.
  EXPECT_EQ(bare.entries[0].has_message, 0);
}

TEST_F(MailThread, NoticePages) {
  const struct {
    const char* name;
    std::string page;
    // Zero lets the pass go on and an error ends it. An access failure concerns one notice and
    // gives 0, while login trouble and a page without submissions affect the whole pass.
    int rc;           // of fetch_message
    // Entities are decoded to single bytes, so &eacute; becomes 0xE9, and tags are removed but
    // their text kept. The line break right after PRE is not part of the notice. Lone CRs become
    // CR LF, while lone LFs stay.
    const char* txt;  // the stored text, null for none
    // Both of the last two cases end with the same error, and this field tells them apart: login
    // trouble shows nothing, the missing submissions show one box.
    std::vector<int> boxes;
  } cases[] = {
      {"notice with entities and markup", "<PRE>\nA &amp; B <B>C</B> &eacute;\n</PRE>", 0, "A & B C \xE9\n", {}},
      {"CR-only notice", "<PRE>\nLINE\rNEXT\r", 0, "LINE\r\nNEXT\r\n", {}},
      {"no PRE", "<html>nothing</html>", static_cast<int>(0x8200000Du), nullptr, {}},
      {"access failure is skipped quietly", "Notification Access Failure", 0, nullptr, {}},
      {"login trouble ends the thread quietly", "<b>Invalid Login</b>", ERROR_CONDITION, nullptr, {}},
      {"no submissions is shown", "No Submissions Are Available", ERROR_CONDITION, nullptr, {6145}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_mail_boxes.clear();
    // A stored file would be left alone by the next case and make its content check compare old
    // text.
    fs::remove(folder_ / "box" / (own(30) + ".txt"));
    box_.entries = {mail_thread_entry(own(30), "14-Mar-2027 09:00", 0)};
    EXPECT_EQ(box_.fetch_message(0, c.page), c.rc);
    const fs::path stored = folder_ / "box" / (own(30) + ".txt");
    EXPECT_EQ(fs::exists(stored), c.txt != nullptr);
    if (c.txt) EXPECT_EQ(test_files::read_file(stored), c.txt);
    EXPECT_EQ(g_mail_boxes, c.boxes);
  }
}

int mail_route_api() { return 1; }

// Waits (bounded) until the condition holds.
template <typename Condition>
bool mail_eventually(Condition condition, int ms = 20000) {
  // Counts the sleeps and not the clock, so on a busy machine the wait may last longer than ms.
  // The condition is looked at once more after the last sleep, so a change during it is not
  // missed.
  for (int waited = 0; waited < ms; waited += 10) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

// What the thread showed in the status bar's indicator, in order.
std::mutex g_indicator_lock;
// Filled from the mail thread while the test reads it, so every access takes g_indicator_lock.
std::vector<std::string> g_indicator;
void mail_indicator_seen(const char* event) {
  std::lock_guard<std::mutex> hold(g_indicator_lock);
  g_indicator.push_back(event);
}
std::vector<std::string> mail_indicator_events() {
  std::lock_guard<std::mutex> hold(g_indicator_lock);
  // Returns a copy made under the lock, so callers can walk through it while the thread goes on
  // adding events.
  return g_indicator;
}
// The events with each tip cut down to its mode and status ("Active Mode|Idle").
std::vector<std::string> mail_indicator_outline() {
  std::vector<std::string> out;
  for (const std::string& e : mail_indicator_events()) {
    const size_t open = e.find("<B>Get Mail ("), close = e.find(")</B>"), status = e.find("\rStatus: ");
    // Plain events such as start or pause have no tip to cut and are passed on as they are.
    if (open == std::string::npos || close == std::string::npos || status == std::string::npos) {
      out.push_back(e);
      continue;
    }
    // The offsets are the lengths of the two search texts: 13 characters up to and including the
    // bracket, and 9 for the carriage return with the status label.
    out.push_back(e.substr(open + 13, close - open - 13) + "|" + e.substr(status + 9));
  }
  return out;
}
// Whether `wanted` occurs in `seen` in order (other events between).
bool mail_in_order(const std::vector<std::string>& seen, const std::vector<std::string>& wanted) {
  // Takes the earliest match for each wanted event, which is enough to decide whether the order
  // occurs. An event wanted twice must also be seen twice, and an empty list is always found.
  size_t next = 0;
  for (const std::string& e : seen)
    if (next < wanted.size() && e == wanted[next]) ++next;
  return next == wanted.size();
}

class MailThreadRun : public MailThreadApi {
 protected:
  void SetUp() override {
    MailThreadApi::SetUp();
    mail_box_detail::set_mail_api_route(mail_route_api);
    // Without content in the reply a pass adds nothing to the list, which suits the tests that
    // look at timing and locking. A test that needs entries sets its own scenario.
    server->set_scenario("{\"status\": 204}");
    {
      std::lock_guard<std::mutex> hold(g_indicator_lock);
      // Cleared before the observer is set, so the events of an earlier test do not count for this
      // one.
      g_indicator.clear();
    }
    mail_box_detail::set_mail_indicator_observer(mail_indicator_seen);
  }
  void TearDown() override {
    // The thread has to end first. It uses box_, the route and the observer, and would otherwise
    // run on with hooks taken away and a mailbox about to be destroyed.
    box_.stop_thread(30, 1000);
    mail_box_detail::set_mail_indicator_observer(nullptr);
    mail_box_detail::set_mail_api_route(nullptr);
    MailThreadApi::TearDown();
  }
  // Whoever holds this file open for writing is the active one for the CIK; other threads on the
  // same mailbox stay passive.
  fs::path lock_file() const { return folder_ / (std::string("mail") + kMailCik + ".chk"); }
};

TEST_F(MailThreadRun, OnePassWithRunOnceSavesTheListAndEnds) {
  server->set_scenario("{}");
  box_.entries.clear();
  // Makes the thread end by itself after one pass, so the test can wait for ended instead of
  // stopping it at some point in between.
  box_.run_once = 1;
  ASSERT_EQ(box_.start_thread(), 0);
  ASSERT_TRUE(mail_eventually([&] { return box_.ended.load() == 1; }));
  EXPECT_EQ(box_.stop_thread(30, 1000), 0);
  EXPECT_EQ(box_.pass_count.load(), 1);
  EXPECT_EQ(box_.running.load(), 0);
  EXPECT_FALSE(fs::exists(lock_file()));  // given back at the end
  // A new list was made and the stand-in's answers for 000000 to 000005 saved in it.
  mail_box again;
  std::strcpy(again.cik, kMailCik);
  ASSERT_EQ(again.open(0, 0, 1), 0);
  // No list existed, so the pass asked for the numbers 0 to 5 and stored one entry for each
  // answer.
  EXPECT_EQ(again.entries.size(), 6u);
  EXPECT_GE(again.find_accession(own(5).c_str()), 0);
  again.save();
  // The indicator ran through the pass and went idle, then stopped with the thread.
  EXPECT_TRUE(mail_in_order(mail_indicator_outline(), {"start", "resume", "Active Mode|Processing Pending Actions...",
                                                       "pause", "Active Mode|Idle", "stop"}))
      << testing::PrintToString(mail_indicator_outline());
  for (const std::string& e : mail_indicator_events()) {
    if (e.find("Active Mode") == std::string::npos) continue;
    // "CIK: " and the ten digits of the login CIK (the mailbox's without a manager).
    const size_t at = e.find("\r\rCIK: ");
    ASSERT_NE(at, std::string::npos) << e;
    // The label after the two carriage returns makes up 7 characters, so the first character that
    // is no digit must stand 10 further on.
    EXPECT_EQ(e.find_first_not_of("0123456789", at + 7), at + 17) << e;
    EXPECT_EQ(e.rfind("<B>Get Mail (Active Mode)</B>\r\rCIK: ", 0), 0u) << e;
  }
}

TEST_F(MailThreadRun, StopsAtItsFlagWithinASecond) {
  ASSERT_EQ(box_.start_thread(), 0);
  // Waits until the first pass is over and the list closed again, so the stop meets the thread in
  // its pause between passes.
  ASSERT_TRUE(mail_eventually([&] { return box_.pass_count.load() >= 1 && !box_.is_open; }));
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(box_.stop_thread(30, 1000), 0);
  // The pause must therefore look at the stop flag while it lasts; a single long sleep would
  // exceed this limit.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1500));
  EXPECT_EQ(box_.ended.load(), 1);
  EXPECT_EQ(box_.start_thread(), 0);  // and starts again
}

TEST_F(MailThreadRun, PassiveWhileAnotherHolderHasTheLockFile) {
  platform::file_open_request request;
  request.write = true;
  // Opened without sharing for writing, so the thread cannot open the lock file for itself and has
  // to take the passive role.
  request.share_write = false;
  request.create = true;
  const HANDLE other = platform::file_open_shared(lock_file().c_str(), request);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  // Shortens the thread's waits to 5 ms, so it looks at the lock file many times within the 300 ms
  // below and takes over soon after the file is released.
  mail_box_detail::set_mail_sleep([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
  box_.wake = 1;  // a filing here: the passive thread reloads the list at once
  ASSERT_EQ(box_.start_thread(), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(box_.pass_count.load(), 0);  // passive: no pass of its own
  const std::string passive = std::string("<B>Get Mail (Passive Mode)</B>\r\rCIK: ") + kMailCik + "\rStatus: ";
  EXPECT_TRUE(mail_in_order(mail_indicator_events(),
                            {"start", passive + "Reloading List...", passive + "Idle", "pause"}))
      << testing::PrintToString(mail_indicator_events());
  // The reload takes back the request. If the flag stayed set, the list would be reloaded at every
  // look.
  EXPECT_EQ(box_.wake.load(), 0);
  platform::file_close(other);
  platform::file_delete(lock_file().c_str());
  // The holder has gone: the next look makes this one active.
  ASSERT_TRUE(mail_eventually([&] { return box_.pass_count.load() >= 1; }));
  EXPECT_EQ(box_.stop_thread(30, 1000), 0);
  // Reset after the stop, because the running thread still calls the sleep function.
  mail_box_detail::set_mail_sleep(nullptr);
}

TEST_F(MailThreadRun, WaitsForAFilingInProgressBeforeOpeningTheList) {
  {
    std::lock_guard<std::mutex> hold(box_.submit_lock);
    // Set under the lock that goes with submit_done, before the thread starts, so the thread finds
    // the filing in progress on its first pass.
    box_.submitting = 1;
  }
  ASSERT_EQ(box_.start_thread(), 0);
  // The pass is counted before the thread waits for the filing, so a count of 1 with a closed list
  // shows that it has arrived at the wait.
  ASSERT_TRUE(mail_eventually([&] { return box_.pass_count.load() >= 1; }));
  // Leaves time for a list opened too early to show itself in the two checks that follow.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(box_.is_open, 0);
  EXPECT_FALSE(fs::exists(folder_ / (std::string(kMailCik) + ".dat")));
  {
    std::lock_guard<std::mutex> hold(box_.submit_lock);
    box_.submitting = 0;
  }
  // The flag has to be cleared before this call, since a woken thread looks at it again and would
  // go back to waiting if it were still 1.
  box_.submit_done.notify_all();
  EXPECT_TRUE(mail_eventually([&] { return fs::exists(folder_ / (std::string(kMailCik) + ".dat")); }));
  EXPECT_EQ(box_.stop_thread(30, 1000), 0);
}

}  // namespace
