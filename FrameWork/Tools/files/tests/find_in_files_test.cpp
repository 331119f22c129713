// Find in Files over a small folder tree: the logged lines and their marks,
// the summary and the response for scripts, the parameter errors, the
// listing switches, and the search and folder histories.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Tools/files/find_in_files.h"
#include "Platform/user_interface.h"

namespace fs = std::filesystem;

namespace {

// Runs the command over a scratch folder and checks what it logs and reports. A fixture test
// creates files with write(), calls run() with a parameter string, then reads the log through
// entries() and the summary for scripts through response(). The application record and the global
// log are process-wide, so SetUp and TearDown save, clear and restore what a test touches, and
// run() drops the old log so that entries() shows the latest search alone. The plain tests call
// the line, option and history functions directly.
class FindInFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    base = fs::temp_directory_path() / ("fif_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    fs::create_directories(base);
    record = support::app();
    kept_parameters = record->c_function_params;
    record->cf_message[0] = 0;
  }
  void TearDown() override {
    record->c_function_params = kept_parameters;
    record->cf_message[0] = 0;
    log::delete_global_log_object();
    platform::ui_set_quiet(false);
    std::error_code ignored;
    // Most tests have no such file; the error code form keeps its absence from throwing here.
    fs::permissions(base / "locked.htm", fs::perms::owner_all, ignored);
    fs::remove_all(base, ignored);
  }
  // Creates missing parent folders, so a name such as "sub/deep/inner.htm" is enough. Binary mode
  // writes the line ends as given, and the returned path is the one the log lines are compared
  // with.
  std::string write(const std::string& name, const std::string& text) {
    const fs::path path = base / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // Runs the command with these parameters (the folder is the fixture's
  // unless the text names one).
  int run(std::string parameters) {
    // An empty "Folder: " also counts as named and is passed on as it is, which is how the
    // missing-folder errors are reached.
    if (parameters.find("Folder:") == std::string::npos) parameters += "; Folder: " + base.string();
    // The record keeps a pointer to the characters, so they are copied into the member; the
    // by-value argument would be gone after the return while the record still pointed at it.
    text = parameters;
    record->c_function_params = text.data();
    record->cf_message[0] = 0;
    log::delete_global_log_object();
    return find_in_files();
  }
  std::vector<std::string> entries() {
    std::vector<std::string> lines;
    // The word class is needed because log also names the math function, which would hide the type
    // here. In front of :: functions are not considered, so log:: works without it.
    class log* kept = log::get_global_log_object();
    if (kept == nullptr) return lines;
    char buffer[8192];
    // Message numbers start at 0 and a negative result marks the end of the log.
    for (int i = 0; kept->get_message(i, buffer, sizeof buffer) >= 0; ++i) {
      std::string line = buffer;
      // Drops the indent so that tests can compare from the first character. For a line of spaces
      // alone the search gives npos and the whole line is erased.
      line.erase(0, line.find_first_not_of(' '));
      lines.push_back(line);
    }
    return lines;
  }
  std::string response() const { return record->cf_message; }

  fs::path base;
  dll_control_s* record = nullptr;
  char* kept_parameters = nullptr;
  std::string text;
};

std::string filler(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "<p>line " + std::to_string(i + 1) + "</p>\n";
  return text;
}

TEST(FindInFilesLine, MarksCutsAndEscapes) {
  struct row_s {
    const char* line;
    // Positions count from 0 and end is exclusive: in "a Net Income b" 2 to 12 covers the ten
    // characters of "Net Income". An end of -1 means the match does not end on this line.
    int start, end, cut;
    const char* expected;
  } rows[] = {
      {"a Net Income b", 2, 12, 512, "a <b><font color='black'>Net Income</b><font color='gray'> b"},
      // A match running onto the next line has only its start mark.
      {"the net", 4, -1, 512, "the <b><font color='black'>net"},
      {"x < y & net", 8, 11, 512, "x &lt; y &amp; <b><font color='black'>net</b><font color='gray'>"},
      {"<b>net</b>", 3, 6, 512, "&lt;b&gt;<b><font color='black'>net</b><font color='gray'>&lt;/b&gt;"},
      // Positions beyond the line stay at its end.
      {"ab", 5, 9, 512, "ab<b><font color='black'></b><font color='gray'>"},
      // The cut counts the marks: one character short of it nothing is cut,
      // at it the last four give way to "...", wherever the marks fall.
      {"abcde", 5, -1, 8, "abcde<b><font color='black'>"},
      {"abcdefg", 6, -1, 8, "abcd..."},
      {"abcdef", 0, 6, 8, "<b><font color='black'>abc..."},
      {"abcdefg", 2, 4, 8, "ab<b><font color='black'>c..."},
      {"abcdefghij", 9, 10, 8, "abcd..."},
  };
  // Each mark takes one place towards the cut, however long its tag text is. "abcdef" with marks
  // at 0 and 6 fills 6 + 2 = 8 places, so a cut of 8 applies: the first 8 - 4 = 4 places stay, the
  // start mark and "abc", and "..." follows.
  for (const row_s& row : rows)
    EXPECT_EQ(fif_match_line(row.line, row.start, row.end, row.cut), row.expected) << row.line;

  // A cut line ends at a NUL before the cut; one past the cut is cut away.
  EXPECT_EQ(fif_match_line(std::string_view("ab\0cdefghij", 11), 0, 1, 8),
            "<b><font color='black'>a</b><font color='gray'>b");
  // The length is given because a plain literal would end at its NUL. The NUL at index 10 lies
  // behind the cut, and the four places kept are the start mark, "a", the end mark and "b".
  EXPECT_EQ(fif_match_line(std::string_view("abcdefghij\0x", 12), 0, 1, 8),
            "<b><font color='black'>a</b><font color='gray'>b...");

  // A long line is cut to the length, the cut shown by "...".
  const std::string long_line = std::string(300, 'a') + "net";
  const std::string cut = fif_match_line(long_line, 300, 303, FIF_HTML_LINE_CUT);
  // The match begins at 300, behind the 252 characters that are kept, so neither mark appears in
  // the result.
  EXPECT_EQ(cut, std::string(252, 'a') + "...");
  const std::string kept = fif_match_line(long_line, 300, 303, FIF_TEXT_LINE_CUT);
  EXPECT_EQ(kept, std::string(300, 'a') + "<b><font color='black'>net</b><font color='gray'>");

  // Every character that is replaced, at every place of a long line (the
  // line is looked through several characters at a time).
  const std::string specials = "&<>";
  const std::string escaped[] = {"&amp;", "&lt;", "&gt;"};
  // The match lies at at + 5 to at + 7, so the bound lets it reach the end of the 40 characters
  // and the replaced character moves over places 0 to 33.
  for (size_t at = 0; at + 7 <= 40; ++at)
    for (size_t k = 0; k < specials.size(); ++k) {
      std::string line(40, 'x');
      line[at] = specials[k];
      // Positions refer to the raw line: the match still starts five characters after the replaced
      // one's place, although "&amp;" is longer than "&".
      std::string expected = line.substr(0, at) + escaped[k] + line.substr(at + 1, 4);
      expected += "<b><font color='black'>xx</b><font color='gray'>" + line.substr(at + 7);
      EXPECT_EQ(fif_match_line(line, static_cast<int>(at) + 5, static_cast<int>(at) + 7, FIF_TEXT_LINE_CUT), expected)
          << at << " " << specials[k];
    }

  // A long line thick with replaced characters, the marks on either side of
  // the places where the line is taken in pieces (every 128 characters),
  // reads the same as one replaced a character at a time.
  const auto one_by_one = [](std::string_view line, size_t start, size_t end) {
    std::string text;
    // The loop goes one past the last character so that a mark at the very end is still written.
    // The start mark is tested first, which gives an empty match its marks in the right order.
    for (size_t i = 0; i <= line.size(); ++i) {
      if (i == start) text += "<b><font color='black'>";
      if (i == end) text += "</b><font color='gray'>";
      if (i == line.size()) break;
      const char c = line[i];
      text += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    }
    return text;
  };
  std::string dense;
  for (int i = 0; i < 120; ++i) dense += i % 7 == 0 ? "ab" : "<&>";
  // The two marks count towards the cut as well; with room for them nothing is cut and the whole
  // line can be compared.
  ASSERT_LT(dense.size(), static_cast<size_t>(FIF_TEXT_LINE_CUT) - 2);
  for (size_t start : {0, 1, 126, 127, 128, 129, 255, 256, 300})
    for (size_t length : {0, 1, 2, 17}) {
      const size_t end = std::min(start + length, dense.size());
      EXPECT_EQ(fif_match_line(dense, static_cast<int>(start), static_cast<int>(end), FIF_TEXT_LINE_CUT),
                one_by_one(dense, start, end))
          << start << " " << length;
    }
}

TEST(FindInFilesOptions, HeaderTextAndResponseForm) {
  fif_control_s request{};
  EXPECT_EQ(fif_options_text(request), "");
  EXPECT_EQ(fif_requested_options(request), "");
  request.whole_words = 1;
  request.code_as_text = 1;
  // The header form puts ", " after each option, the last one too, as more text follows it; the
  // response form has it only between options.
  EXPECT_EQ(fif_options_text(request), "Whole Words Only, HTML Code as Text, ");
  EXPECT_EQ(fif_requested_options(request), "Whole Words Only, HTML Code as Text");
  // These two are set last yet appear in the middle: the order of the names does not depend on the
  // order of setting.
  request.match_case = request.word_spaces = 1;
  EXPECT_EQ(fif_requested_options(request), "Whole Words Only, Match Text Case, Word Spaces as Spaces, HTML Code as Text");
}

TEST_F(FindInFiles, HtmlMatchesAreLoggedWithTheirPlaceAndSummary) {
  const std::string report = write("report.htm", filler(11) + "<p><b>Net Income</b> for the year</p>\n"
                                                              "<p>net income &amp; more</p>\n<p>the net\nincome</p>\n");
  write("notes.htm", "<p>Nothing here</p>\n");
  write("skip.txt", "net income\n");
  // Neither LookWhere nor Types is given. The title line below shows "*.htm" as the filter in use,
  // so skip.txt is left out although it holds the text.
  ASSERT_EQ(run("NoQuery: true; NoInfoView: true; SearchText: net income"), 0);
  const std::vector<std::string> lines = entries();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "<b>Find in Files \"net income\", \"" + base.string() + "\", \"*.htm\"</b>");
  std::vector<std::string> matches;
  // Searching backwards from position 0 can match only at the start, so this picks the lines that
  // begin with the report's path.
  for (const std::string& line : lines)
    if (line.rfind(report, 0) == 0) matches.push_back(line);
  ASSERT_EQ(matches.size(), 3u);
  // Line and column are logged from 1 and count the HTML source: eleven filler lines come before,
  // and "<p><b>" takes six characters, which gives 12:7.
  EXPECT_EQ(matches[0], report + " (12:7): <font color='gray'>&lt;p&gt;&lt;b&gt;<b><font color='black'>Net Income</b>"
                                 "<font color='gray'>&lt;/b&gt; for the year&lt;/p&gt;");
  // The 9 is the length of " (13:4): ".
  EXPECT_EQ(matches[1].substr(0, report.size() + 9), report + " (13:4): ");
  // The match runs over the line end in the HTML source, so the logged line stops after "net" with
  // no end mark.
  EXPECT_EQ(matches[2], report + " (14:8): <font color='gray'>&lt;p&gt;the <b><font color='black'>net");
  // The count covers the files searched, not those with a match: notes.htm is the second one.
  EXPECT_EQ(lines.back(), "<b>3 matches in 2 files");
  // Only the beginning is compared, since the handle's value differs from run to run.
  EXPECT_EQ(response().find("RequestedOptions: ; MatchCount: 3; GlobalLogHandle: 0x"), 0u) << response();
}

TEST_F(FindInFiles, TextSearchAcrossLinesAndOptions) {
  const std::string path = write("a.txt", "x < y & the net\nincome here\nNet Income\nnetincome\n");
  struct row_s {
    const char* options;
    int matches;
  } rows[] = {
      {"", 1},
      {"MatchTextCase: true", 0},
      {"WholeWordsOnly: true", 1},
      {"WholeWordsOnly: true; MatchTextCase: true", 0},
  };
  for (const row_s& row : rows) {
    ASSERT_EQ(run(std::string("NoQuery: true; NoInfoView: true; Types: *.txt; SearchText: net income; ") + row.options),
              0);
    EXPECT_NE(response().find("MatchCount: " + std::to_string(row.matches)), std::string::npos)
        << row.options << " -> " << response();
  }
  // An escaped line end runs the find over the line end; a tab stays in
  // its line.
  write("b.txt", "a\tnet income\nnone\n");
  struct escaped_s {
    const char* text;
    int matches;
  } escaped[] = {{"the net\\rincome", 1}, {"a\\tnet", 1}, {"net\\q", 0}};
  // The doubled backslashes put a backslash and a letter into the parameter, so the command itself
  // has to read the escape. The unknown "\q" is no error: the run returns 0 with no matches.
  for (const escaped_s& row : escaped) {
    ASSERT_EQ(run(std::string("NoQuery: true; NoInfoView: true; Types: *.txt; SearchText: ") + row.text), 0);
    EXPECT_NE(response().find("MatchCount: " + std::to_string(row.matches)), std::string::npos)
        << row.text << " -> " << response();
  }
  fs::remove(base / "b.txt");
  ASSERT_EQ(run("NoQuery: true; NoInfoView: true; Types: *.txt; SearchText: the net"), 0);
  const std::vector<std::string> lines = entries();
  ASSERT_GE(lines.size(), 3u);
  // The first entry is the title, so the match is the second. Its column counts raw characters: "x
  // < y & " is eight long, hence 9, although the escaped text shown is longer.
  EXPECT_EQ(lines[1], path + " (1:9): <font color='gray'>x &lt; y &amp; <b><font color='black'>the net</b>"
                             "<font color='gray'>");
}

TEST_F(FindInFiles, ParameterErrorsAndEmptyLists) {
  write("a.htm", "<p>text</p>\n");
  struct row_s {
    const char* parameters;
    int result;
  } rows[] = {
      {"NoQuery: true; SearchText: x; LookWhere: Folders; Folder: ", FIF_NO_FOLDER},
      {"NoQuery: true; SearchText: x; LookWhere: Folder; Folder: ", FIF_NO_FOLDER},
      {"NoQuery: true; SearchText: x; LookWhere: Drives", FIF_BAD_LOOK_WHERE},
      {"NoQuery: true; SearchText: x; LookWhere: FOLDERS; Types: *.none", FIF_NO_FILES},
      // No project is open: its list is empty.
      {"NoQuery: true; SearchText: x; LookWhere: project", FIF_NO_FILES},
  };
  // "FOLDERS" and "project" get as far as an empty file list, so the case of a LookWhere word does
  // not matter, while the unknown "Drives" is refused even though run() adds a valid folder.
  for (const row_s& row : rows) EXPECT_EQ(run(row.parameters), row.result) << row.parameters;
  // The bad "LookWhere" is refused before the folder is asked for.
  text = "NoQuery: true; SearchText: x; LookWhere: Everywhere";
  // Set by hand because run() would add a folder, and then the order of the two checks would not
  // show.
  record->c_function_params = text.data();
  EXPECT_EQ(find_in_files(), FIF_BAD_LOOK_WHERE);
}

TEST_F(FindInFiles, TreeHiddenAndUnreadableFiles) {
  write("top.htm", "<p>alpha</p>\n");
  write("sub/deep/inner.htm", "<p>alpha alpha</p>\n");
  write(".hidden/secret.htm", "<p>alpha</p>\n");
  write(".dot.htm", "<p>alpha</p>\n");
  // A link back to the top does not make the walk go round.
  fs::create_directory_symlink(base, base / "sub" / "loop");
  struct row_s {
    const char* parameters;
    const char* count;
  } rows[] = {
      {"LookWhere: Folder", "MatchCount: 1"},
      {"LookWhere: Folders", "MatchCount: 3"},
      {"LookWhere: Folders; IncludeHiddenFiles: true", "MatchCount: 5"},
      {"LookWhere: Folders; IncludeSystemFiles: true", "MatchCount: 3"},
  };
  // The top folder alone has 1 match. The tree adds the 2 in inner.htm for 3, and the hidden files
  // add secret.htm and .dot.htm for 5. Following the link would count files again and raise these
  // numbers.
  for (const row_s& row : rows) {
    ASSERT_EQ(run(std::string("NoQuery: true; NoInfoView: true; SearchText: alpha; ") + row.parameters), 0)
        << row.parameters;
    EXPECT_NE(response().find(row.count), std::string::npos) << row.parameters << " -> " << response();
  }
  if (geteuid() == 0) return;  // the owner of everything reads a locked file
  const std::string locked = write("locked.htm", "<p>alpha</p>\n");
  fs::permissions(locked, fs::perms::none);
  // A file that cannot be opened does not fail the run: the result is still 0 and the match in
  // top.htm is counted.
  ASSERT_EQ(run("NoQuery: true; NoInfoView: true; SearchText: alpha"), 0);
  EXPECT_NE(response().find("MatchCount: 1"), std::string::npos) << response();
  bool reported = false;
  for (const std::string& line : entries())
    if (line.rfind(locked + ": Unable to open -- ", 0) == 0) reported = true;
  EXPECT_TRUE(reported);
  // The locked file counts among the files although nothing in it was read.
  EXPECT_EQ(entries().back(), "<b>1 matches in 2 files");
}

TEST_F(FindInFiles, HtmlCodeAsTextSearchesTheTags) {
  write("a.htm", "<p class=\"net\">gross</p>\n");
  // The word stands only inside a tag, which the default search skips. Finding nothing is a
  // success with a count of 0, not an error.
  ASSERT_EQ(run("NoQuery: true; NoInfoView: true; SearchText: net"), 0);
  EXPECT_NE(response().find("MatchCount: 0"), std::string::npos) << response();
  EXPECT_EQ(entries().back(), "<b>No matches in 1 files");
  ASSERT_EQ(run("NoQuery: true; NoInfoView: true; SearchText: net; SearchHTMLAsCode: true"), 0);
  EXPECT_NE(response().find("RequestedOptions: HTML Code as Text; MatchCount: 1"), std::string::npos) << response();
}

TEST(FindInFilesHistory, NewestFirstAndTheHundredAndFirstDropsTheOldest) {
  std::vector<std::string>& history = fif_search_history();
  // The list is shared by the whole process, so it is emptied before the test and again after it.
  history.clear();
  for (int i = 1; i <= 101; ++i) fif_add_search_text("text " + std::to_string(i));
  ASSERT_EQ(history.size(), 100u);
  EXPECT_EQ(history.front(), "text 101");
  EXPECT_EQ(history.back(), "text 2");
  // A text already listed trades places with the newest.
  fif_add_search_text("text 50");
  EXPECT_EQ(history.front(), "text 50");
  // After 101 additions "text 101" is at 0 and "text 50" at 101 - 50 = 51. The two swap, and the
  // entries between them do not move.
  EXPECT_EQ(history[51], "text 101");
  EXPECT_EQ(history.size(), 100u);
  history.clear();
}

TEST(FindInFilesHistory, FolderHistoryAndLastFilterRoundTrip) {
  const fs::path ini = fs::temp_directory_path() / ("fif_history_" + std::to_string(getpid()) + ".ini");
  fs::remove(ini);
  std::vector<std::string> folders;
  for (int i = 0; i < 12; ++i) {
    // Each round passes in the list just read back, as the function takes the earlier folders from
    // its caller. The first round starts with an empty list and no ini file.
    ASSERT_EQ(fif_write_folder_history(ini.c_str(), folders, "/work/f" + std::to_string(i), "*.htm;*.txt"), 0);
    folders = fif_read_folder_history(ini.c_str());
  }
  // Twelve folders were added and ten are kept, so f0 and f1 have dropped off and f2 is the oldest
  // left.
  ASSERT_EQ(folders.size(), 10u);
  EXPECT_EQ(folders.front(), "/work/f11");
  EXPECT_EQ(folders.back(), "/work/f2");
  EXPECT_EQ(fif_read_last_filter(ini.c_str()), "*.htm;*.txt");
  // A folder already listed keeps its place.
  ASSERT_EQ(fif_write_folder_history(ini.c_str(), folders, "/work/f5", "*.cx"), 0);
  // Unlike the search texts, a repeated folder is not moved to the front: f5 stays where it was.
  EXPECT_EQ(fif_read_folder_history(ini.c_str()), folders);
  fs::remove(ini);
}

TEST_F(FindInFiles, DialogChecksOfARequest) {
  fif_control_s request{};
  request.text = "x";
  request.where = FIF_FOLDER;
  std::snprintf(request.types, sizeof request.types, "*.htm");
  struct row_s {
    std::string folder;
    int message;
  } rows[] = {
      {base.string(), 0},
      {base.string() + "/", 0},
      {"relative/path", find_in_files_messages::FOLDER_NOT_QUALIFIED},
      {(base / "missing").string(), find_in_files_messages::FOLDER_NOT_QUALIFIED},
      {"", find_in_files_messages::FOLDER_NOT_QUALIFIED},
  };
  for (const row_s& row : rows) {
    std::snprintf(request.folder, sizeof request.folder, "%s", row.folder.c_str());
    // Starting at -1 shows that the check itself writes 0 for a valid folder.
    int message = -1, control = 0;
    fif_validate_request(request, &message, &control);
    EXPECT_EQ(message, row.message) << row.folder;
    if (row.message) {
      // 208 is the dialog's folder field, so the error points at the control to correct; a missing
      // project below points at 206, the box that chooses where to look.
      EXPECT_EQ(control, 208);
    }
  }
  request.where = FIF_PROJECT;
  // An empty project name stands for no open project. The request still holds the empty folder of
  // the last row, and the message shows that the folder is not what is refused here.
  record->fnProject[0] = 0;
  int message = 0, control = 0;
  EXPECT_LT(fif_validate_request(request, &message, &control), 0);
  EXPECT_EQ(message, find_in_files_messages::PROJECT_NOT_OPEN);
  EXPECT_EQ(control, 206);
}

}  // namespace
