// Header and footer codes: every keyword, the date formats with and without
// "Z", the literal bracket, the error texts and the position of a faulty
// code.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Print/print/i_print.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "Platform/user_interface.h"
#include "tests/support/scratch_folder.h"

namespace {

// Runs header and footer texts through head_translate and compares the output, the result code,
// the error text and the position. SetUp fills a job with fixed numbers, a fixed UTC start time
// and a real file, and hands it to the engine by pointer; a test then changes the job's fields
// before it translates. translate resets the error and position before each call, so nothing is
// left over from the last one.
class HeadTranslate : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    // A folder of each test's own: CTest runs this fixture's tests at once,
    // and one's TearDown would remove the file another reads the dates of.
    folder = test_support::scratch_folder("cadrel_head_");
    // The ampersand in the name lets the tests see that file names are escaped for HTML.
    file_path = (folder / "head & tail.htm").string();
    std::ofstream(file_path) << "x";
    // The third value is the weekday, not the day; the day of the month is the fourth.
    job.start_time = SYSTEMTIME{2024, 3, 0, 5, 14, 7, 9, 0};  // 2024-03-05 14:07:09 UTC
    // The job keeps a pointer into file_path, so that string must stay unchanged while the job
    // uses it.
    job.file_name = file_path.c_str();
    job.page_number = 3;
    job.page_count = 12;
    job.sequence_number = 7;
    job.sequence_count = 40;
    engine.job = &job;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    platform::ui_set_quiet(false);
  }

  // A caller that passes no result pointer expects success, and the check is made here. A test of
  // a failing text passes one and checks the code itself.
  std::string translate(const char* source, int* result = nullptr) {
    char out[4096];
    error[0] = 0;
    // Starts at -1 because 0 is a real answer: a faulty code may open the text.
    position = -1;
    const int r = engine.head_translate(source, out, error, &position);
    if (result) *result = r;
    else EXPECT_EQ(r, 0) << source;
    return out;
  }

  // The job's start in local time, written with the given flags.
  std::string local_start(int flags) {
    SYSTEMTIME local{};
    date::utc_to_local_time(&job.start_time, &local);
    char text[64];
    date::date_to_string(local, text, flags);
    return text;
  }

  std::filesystem::path folder;
  std::string file_path;
  job_info_s job{};
  i_print engine;
  char error[256];
  int position = 0;
};

TEST_F(HeadTranslate, JobAndFileCodes) {
  // A doubled bracket writes one bracket and leaves what follows as plain text, so page-no is not
  // replaced there. A closing bracket on its own is plain text too.
  const struct {
    const char* source;
    std::string expected;
  } cases[] = {
      {"[page-no]", "3"},
      {"[pages]", "12"},
      {"[seq-no] of [seq-pages]", "7 of 40"},
      {"[filename]", "head &amp; tail.htm"},
      {"[[page-no]", "[page-no]"},
      {"a ] b", "a ] b"},
      {"[ page-no ]", ""},  // a blank before the keyword: an empty keyword
  };
  for (const auto& c : cases) {
    int result = 0;
    const std::string out = translate(c.source, &result);
    if (std::string(c.source) == "[ page-no ]") {
      EXPECT_EQ(result, ERROR_SYNTAX);
      continue;
    }
    EXPECT_EQ(result, 0) << c.source;
    EXPECT_EQ(out, c.expected) << c.source;
  }
  const std::string path = translate("[path]");
  EXPECT_EQ(file_path.rfind(path, 0), 0u) << path;
  EXPECT_NE(translate("[file-modified Z mm/dd/yyyy]"), "");
  EXPECT_NE(translate("[file-create]"), "");
}

TEST_F(HeadTranslate, PageLabelWinsOverTheNumberAndMissingValuesWriteNothing) {
  job.page_label = "iv <b>";
  EXPECT_EQ(translate("[page-no]"), "iv &lt;b&gt;");
  job.page_label = nullptr;
  // A page number of 0 counts as not known and prints nothing.
  job.page_number = 0;
  job.file_name = nullptr;
  EXPECT_EQ(translate("<td>[page-no]</td><td>[filename][path][file-modified][file-type]</td>"),
            "<td></td><td></td>");
}

TEST_F(HeadTranslate, ProjectCodesPrintNothingWithoutAProjectAndEscapeTheirValues) {
  const char* codes =
      "[project-create][project-modified][project-filename][project-path][project-name][project-description]"
      "[project-application][project-matter][project-client-name][project-agent-name][project-revision]"
      "[project-comments][project-entry-type][project-entry-description][project-entry-comment]"
      "[project-entry-edit-status]";
  EXPECT_EQ(translate(codes), "");
  job.project_name = "A&B";
  job.project_description = "d";
  job.project_application = "app";
  job.project_matter = "m";
  job.project_client_name = "c";
  job.project_agent_name = "ag";
  job.project_revision = "r2";
  job.project_comments = "<x>";
  job.entry_type = "t";
  job.entry_description = "ed";
  job.entry_comments = "ec";
  job.entry_edit_status = "es";
  job.project_file = file_path.c_str();
  const std::string out = translate(codes);
  // The two dates at the front depend on when the file was made, so the comparison starts from the
  // file name.
  const size_t name = out.find("head &amp; tail.htm");
  ASSERT_NE(name, std::string::npos) << out;
  // The values run together in the order of the codes: A&B escaped, d, app, m, c, ag, r2, the
  // escaped comment, then t, ed, ec and es.
  EXPECT_NE(out.find("A&amp;Bdappmcagr2&lt;x&gt;tedeces", name), std::string::npos) << out;
}

TEST_F(HeadTranslate, DateFormatsLocalAndUtc) {
  // Z alone changes the time zone and leaves the default format, mm/dd/yy. With Z the expected
  // text can be fixed, whatever zone the machine is in.
  EXPECT_EQ(translate("[date-time Z]"), "03/05/24");
  EXPECT_EQ(translate("[date-time Z hh:mm]"), "14:07");
  EXPECT_EQ(translate("[date-time Z mm.dd.yyyy hh:mmpm]"), "03.05.2024 02:07 PM");
  const struct {
    const char* word;
    const char* expected;
  } formats[] = {
      {"mm/dd/yy", "03/05/24"},   {"mm/dd/yyyy", "03/05/2024"}, {"mm-dd-yy", "03-05-24"},
      {"mm-dd-yyyy", "03-05-2024"}, {"mm.dd.yy", "03.05.24"},   {"mm.dd.yyyy", "03.05.2024"},
      {"hh:mm", "14:07"},         {"hh:mmpm", "02:07 PM"},
  };
  for (const auto& f : formats)
    EXPECT_EQ(translate(("[date-time Z " + std::string(f.word) + "]").c_str()), f.expected) << f.word;
  // Without Z the time is local, so the expected text is worked out through the same zone
  // conversion instead of being written down.
  EXPECT_EQ(translate("[date-time]"), local_start(0));
  EXPECT_EQ(translate("[date-time mm.dd.yyyy hh:mmpm]"), local_start(0x40001) + " " + local_start(0x1000010));
  EXPECT_EQ(translate("[page-no hh:mm]"), "3");  // format words change only dates
}

TEST_F(HeadTranslate, FaultyCodesFailWithTheirTextAndPosition) {
  const std::string long_word(64, 'k');
  // The position is that of the opening bracket, not of the wrong word. In the fourth case the
  // first code takes 9 characters and the blank one more, so the second code starts at 10. A long
  // keyword is cut in the message, while a long date word is given whole.
  const struct {
    std::string source;
    std::string error;
    int position;
  } cases[] = {
      {"ok [page-number]", "Invalid keyword: page-number", 3},
      {"[page-no", "Premature end of data", 0},
      {"ab [Page-No]", "Invalid keyword: Page-No", 3},
      {"[page-no] [date-time mm/dd/yy", "Premature end of data", 10},
      {"[date-time dd/mm/yy]", "Invalid keyword: dd/mm/yy", 0},
      {"x[" + long_word + "]", "Invalid keyword: kkkkkkkkk...", 1},
      {"[date-time " + long_word + "]", "Invalid keyword: " + long_word, 0},
  };
  for (const auto& c : cases) {
    int result = 0;
    translate(c.source.c_str(), &result);
    EXPECT_EQ(result, ERROR_SYNTAX) << c.source;
    EXPECT_EQ(std::string(error), c.error) << c.source;
    EXPECT_EQ(position, c.position) << c.source;
  }
}

TEST_F(HeadTranslate, OutputStopsAt4095Characters) {
  const std::string big(5000, 'a');
  // Text that is too long is cut and still counts as success, because translate is called without
  // a result pointer.
  EXPECT_EQ(translate(big.c_str()).size(), 4095u);
}

TEST(HeadTranslateNoJob, IsAnInternalError) {
  platform::ui_set_quiet(true);
  i_print engine;
  char out[16];
  // Also shows that the error and position pointers may be null. The fixture is not used, since it
  // would give the engine a job.
  EXPECT_EQ(engine.head_translate("[page-no]", out, nullptr, nullptr), ERROR_CONDITION);
  platform::ui_set_quiet(false);
}

}  // namespace
