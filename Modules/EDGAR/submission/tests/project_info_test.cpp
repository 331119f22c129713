// The project information block: the record of an empty project, the
// items of each value, the lock as the collaboration store writes it, and
// the keys a filing record goes under for queued and direct, LIVE and
// TEST filings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Support/core/app_record.h"
#include "Modules/EDGAR/submission/project_info.h"
#include "Modules/EDGAR/submission/submit_request.h"
#include "Modules/EDGAR/submission/tests/reader_test_support.h"

namespace {

using namespace reader_testing;

// Works on the value store of the test support. Project information lies there under "ProjectInfo"
// plus the key, for example "ProjectInfoSubmission0001", and stored() reads it raw, past the code
// under test.
class ProjectInfo : public ::testing::Test {
 protected:
  // The store outlives a test; clearing it also makes the submission numbers start at 1 again.
  void SetUp() override { values().values.clear(); }
  std::string stored(const std::string& key) {
    auto found = values().values.find("ProjectInfo" + key);
    // "(none)" tells a key that was never written from one with an empty value.
    return found == values().values.end() ? "(none)" : found->second;
  }
};

// Matches the form "2026-12-01T09:30:00", 19 characters with no zone at the end. Ranges are not
// checked, so a month 13 would pass.
bool is_local_time_text(const std::string& text) {
  if (text.size() != 19) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool separator = i == 4 || i == 7 ? c == '-' : i == 10 ? c == 'T' : i == 13 || i == 16 ? c == ':' : false;
    if (!(separator || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

TEST_F(ProjectInfo, AnEmptyProjectGivesAnEmptyRecord) {
  qvxedgar_meta_info_s info;
  // Filled with junk so that any byte get_meta_info leaves untouched shows up. The memcmp below
  // covers padding too, so the whole record has to be zeroed, not just its fields.
  std::memset(&info, 0x5A, sizeof info);
  EXPECT_EQ(qvxedgar::get_meta_info(&info), 0);
  qvxedgar_meta_info_s empty;
  std::memset(&empty, 0, sizeof empty);
  EXPECT_EQ(std::memcmp(&info, &empty, sizeof info), 0);
}

// A value is a row of "Name: text" items parted by "; ", and get_meta_info spreads them over the
// record's fields.
TEST_F(ProjectInfo, TheItemsOfEachValue) {
  ASSERT_EQ(qvxedgar::set_project_info("LastValidate", "Time: 2026-12-01T09:30:00; Fatal: 1; Error: 2; Warning: 3"), 0);
  ASSERT_EQ(qvxedgar::set_project_info("SubmissionCount", "4"), 0);
  ASSERT_EQ(qvxedgar::set_project_info("LastSubmission",
                                       "Accession: 0000021076-26-000004; Date: 2026-12-02T10:00:00; Type: Live; User: ann"),
            0);
  ASSERT_EQ(qvxedgar::set_project_info("AutoFile", "ReleaseTime: 2026-12-03T08:00:00; User: bob; Queue: Q1; Accession: A"),
            0);
  // A lock with a HardLock item is the hard lock whatever its action says.
  cm_lock_info_s lock{};
  lock.hard = 1;
  std::strcpy(lock.Action, "EDGAR_SUBMIT_LIVE");
  std::strcpy(lock.Until, "2027-01-31T23:00:00Z");
  std::strcpy(lock.LockedBy, "Ann Smith");
  // The notes contain both separators, ';' and ':', and must still come back whole. Saving through
  // the collaboration store makes the test read the lock in the form the store really writes.
  std::strcpy(lock.Notes, "Filed: wait; then check");
  ASSERT_EQ(collaboration::data_store_lock_save(&lock), 0);
  qvxedgar_meta_info_s info;
  ASSERT_EQ(qvxedgar::get_meta_info(&info), 0);
  EXPECT_STREQ(info.last_validation_time, "2026-12-01T09:30:00");
  EXPECT_EQ(info.fatal_count, 1);
  EXPECT_EQ(info.error_count, 2);
  EXPECT_EQ(info.warning_count, 3);
  EXPECT_EQ(info.submission_count, 4);
  EXPECT_STREQ(info.last_accession, "0000021076-26-000004");
  EXPECT_STREQ(info.last_type, "Live");
  EXPECT_STREQ(info.last_user, "ann");
  EXPECT_STREQ(info.lock_action, "EDGAR_PROJECT_HARD_LOCK");
  EXPECT_STREQ(info.lock_until, "2027-01-31T23:00:00Z");
  EXPECT_STREQ(info.locked_by, "Ann Smith");
  EXPECT_STREQ(info.lock_notes, "Filed: wait; then check");
  EXPECT_STREQ(info.auto_queue, "Q1");
  // Stays empty although LastSubmission says "Type: Live": this field is filled from the
  // LiveSubmission key, which is not set here.
  EXPECT_STREQ(info.live_accession, "");
  // A lock without it keeps its action.
  lock.hard = 0;
  ASSERT_EQ(collaboration::data_store_lock_save(&lock), 0);
  ASSERT_EQ(qvxedgar::get_meta_info(&info), 0);
  EXPECT_STREQ(info.lock_action, "EDGAR_SUBMIT_LIVE");
  // A value past its field is cut, not written past it.
  ASSERT_EQ(qvxedgar::set_project_info("LastSubmission", ("Type: " + std::string(40, 'L')).c_str()), 0);
  ASSERT_EQ(qvxedgar::get_meta_info(&info), 0);
  // Of the 40 letters 7 are kept, followed by the terminating NUL.
  EXPECT_EQ(std::string(info.last_type), std::string(7, 'L'));
}

// Three filings in a row share the store. Each takes the next number and becomes LastSubmission;
// only a LIVE one also replaces LiveSubmission, and only a queued LIVE one QueuedSubmission.
TEST_F(ProjectInfo, FilingRecordsGoUnderTheirKeys) {
  std::strcpy(support::app()->user_name, "ann");
  qvxedgar_submit_s request{};
  request.live = 1;
  request.qss_queued = 1;
  ASSERT_EQ(qvxedgar::append_filing_info(&request), 0);
  EXPECT_EQ(stored("SubmissionCount"), "1");
  const std::string first = stored("Submission0001");
  EXPECT_EQ(first.rfind("Queued: Immediate; Date: ", 0), 0u) << first;
  // "Queued: Immediate; Date: " is 25 characters long and the time 19, so the rest of the record
  // starts at 44.
  EXPECT_TRUE(is_local_time_text(first.substr(25, 19))) << first;
  EXPECT_EQ(first.substr(44), "; Type: Live; User: ann");
  for (const char* key : {"LastSubmission", "LiveSubmission", "QueuedSubmission"}) EXPECT_EQ(stored(key), first) << key;

  // A queued TEST filing leaves the LIVE keys.
  request.live = 0;
  request.scheduled = 1;
  // SYSTEMTIME puts the day of the week third: this is Wednesday, 10 March 2027, 15:30.
  request.scheduled_time = SYSTEMTIME{2027, 3, 3, 10, 15, 30, 0, 0};
  ASSERT_EQ(qvxedgar::append_filing_info(&request), 0);
  EXPECT_EQ(stored("SubmissionCount"), "2");
  const std::string second = stored("Submission0002");
  EXPECT_EQ(second.find("Queued: 2027-03-"), 0u) << second;
  EXPECT_NE(second.find("; Type: Test; User: ann"), std::string::npos) << second;
  EXPECT_EQ(stored("LastSubmission"), second);
  EXPECT_EQ(stored("LiveSubmission"), first);
  EXPECT_EQ(stored("QueuedSubmission"), first);

  // A direct LIVE filing names its accession number and is not queued.
  request = qvxedgar_submit_s{};
  request.live = 1;
  std::strcpy(request.accession, "0000021076-27-000003");
  ASSERT_EQ(qvxedgar::append_filing_info(&request), 0);
  const std::string third = stored("Submission0003");
  EXPECT_EQ(third.find("Accession: 0000021076-27-000003; Date: "), 0u) << third;
  // The keys now part: LiveSubmission holds the third record while QueuedSubmission still holds
  // the first, because this filing was not queued.
  EXPECT_EQ(stored("LiveSubmission"), third);
  EXPECT_EQ(stored("QueuedSubmission"), first);
  qvxedgar_meta_info_s info;
  ASSERT_EQ(qvxedgar::get_meta_info(&info), 0);
  EXPECT_EQ(info.submission_count, 3);
  // The accession number comes from the third record and "Immediate" below from the first, so one
  // block of information joins two filings.
  EXPECT_STREQ(info.live_accession, "0000021076-27-000003");
  EXPECT_STREQ(info.queued, "Immediate");
}

}  // namespace
