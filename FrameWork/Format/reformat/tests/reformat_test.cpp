// The entry points: the selections they refuse, the one edit of a run and
// its undo, the lines a selection replaces, DaruZovu on blank lines, and the
// file forms with their companion files, refusals and clean-up.
#include "FrameWork/Format/reformat/reformat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Format/reformat/tests/reformat_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/user_interface.h"

namespace {

using reformat_test::document_fixture;
using reformat_test::text_lines;

using reformat_test::P1;
using reformat_test::P2;
using reformat_test::P3;
using reformat_test::P4;

// No dialog, no information pane.
constexpr int QUIET = RT_NO_DIALOG | RT_NO_LOG;

class ReformatEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    platform::ui_reset_box_count();
    // The remembered options as built in, so no settings file is read.
    reformat::options_set_default(reformat::remembered_options());
    folder = std::filesystem::temp_directory_path() / ("reformat_entry_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string path(const char* name) const { return (folder / name).string(); }
  void write_file(const char* name, const std::string& text) const { std::ofstream(path(name)) << text; }
  std::string read_file(const char* name) const {
    std::ifstream in(path(name));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const char* name) const { return std::filesystem::exists(folder / name); }

  std::filesystem::path folder;
};

TEST_F(ReformatEntry, BoxAndRegionSelectionsAreRefused) {
  for (int mode : {2, 3}) {
    document_fixture doc({P1, P2, P3, P4});
    doc.exchange.set_select(0, 0, 5, 2, mode, 0);
    platform::ui_reset_box_count();
    reformat engine;
    EXPECT_EQ(engine.auto_format(&doc.exchange, QUIET), static_cast<int>(0x80000000u)) << mode;
    EXPECT_EQ(platform::ui_box_count(), 1u);
    EXPECT_NE(platform::ui_last_box_text().find("Select an area to reformat"), std::string::npos);
    EXPECT_EQ(doc.all(), (text_lines{P1, P2, P3, P4}));
  }
}

TEST_F(ReformatEntry, OneUndoRestoresTheDocument) {
  const text_lines original = {"", P1, P2, P3, P4, "", "Name            Jan        Feb", "Apples           10         20"};
  document_fixture doc(original);
  reformat engine;
  ASSERT_EQ(engine.auto_format(&doc.exchange, QUIET), 0);
  EXPECT_NE(doc.all(), original);
  ASSERT_EQ(doc.document.undo(1, nullptr), 0);
  EXPECT_EQ(doc.all(), original);
}

TEST_F(ReformatEntry, TinyDocumentsEndCleanly) {
  // No line at all is the internal error of an empty range; one line, an
  // empty line and control bytes are formatted (or left) without harm.
  {
    document_fixture doc({});
    reformat engine;
    EXPECT_EQ(engine.auto_format(&doc.exchange, QUIET), ERROR_CONDITION);
    EXPECT_EQ(doc.document.get_total_lines(), 0);
  }
  const text_lines cases[] = {{""}, {"word"}, {"\x01\x02\x7F\xFF\x80 \x1B[0m"}, {std::string(3000, '-')}};
  for (const text_lines& text : cases) {
    for (int html = 0; html < 2; ++html) {
      document_fixture doc(text);
      reformat engine;
      const int result = html ? engine.auto_code_html(&doc.exchange, QUIET) : engine.auto_format(&doc.exchange, QUIET);
      EXPECT_EQ(result, 0) << text[0].substr(0, 20) << " html " << html;
      // Whatever was written, one undo takes it back.
      if (doc.all() != text) {
        EXPECT_EQ(doc.document.undo(1, nullptr), 0);
      }
      EXPECT_EQ(doc.all(), text);
    }
  }
}

TEST_F(ReformatEntry, WholeDocumentRunAnalysesTheLineAfterTheLast) {
  document_fixture doc({P1, P2, P3, P4});
  reformat engine;
  ASSERT_EQ(engine.auto_format(&doc.exchange, QUIET | RT_NO_WRITE_BACK), 0);
  EXPECT_EQ(engine.line_count, 5);
  EXPECT_EQ(engine.lines[4].blk, 1);
}

TEST_F(ReformatEntry, WholeDocumentRunsKeepTheLineCount) {
  // The empty line analysed after the document's last is not written back:
  // text the run leaves alone comes back as it was, blank lines at the end
  // stay, and a second run changes nothing. One undo takes back each run.
  const std::string J1 = "The  committee  met  on  the first day of the month to talk about the plans that";
  const std::string J2 = "were  made  for  the  coming year and the work that was to be done by all of the";
  const std::string J3 = "members who had been asked to take part in the effort, and they agreed on a date";
  const std::string J4 = "for the next meeting of all.";
  const struct {
    const char* name;
    text_lines original;
    text_lines formatted;
  } cases[] = {
      {"unrecognised line", {"some lower words here"}, {"some lower words here"}},
      {"blank lines at the end", {"some lower words here", "", ""}, {"some lower words here", "", ""}},
      {"table", {"Name            Jan        Feb", "Apples           10         20"},
       {"Name            Jan        Feb", "Apples           10         20"}},
      {"paragraph", {P1, P2, P3, P4}, {J1, J2, J3, J4}},
      {"paragraph and blank line", {P1, P2, P3, P4, ""}, {J1, J2, J3, J4, ""}},
      {"paragraph and text", {"", P1, P2, P3, P4, "", "x y z"}, {"", J1, J2, J3, J4, "", "x y z"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    document_fixture doc(row.original);
    text_lines before = row.original;
    for (int run = 0; run < 2; ++run) {
      reformat engine;
      ASSERT_EQ(engine.auto_format(&doc.exchange, QUIET), 0);
      EXPECT_EQ(doc.all(), row.formatted) << "run " << run;
      if (doc.all() != before) {
        ASSERT_EQ(doc.document.undo(1, nullptr), 0);
        EXPECT_EQ(doc.all(), before) << "run " << run;
        ASSERT_EQ(doc.document.redo(1, nullptr, nullptr), 0);
      }
      before = doc.all();
    }
  }
}

// A progress window that only notes the phases it is given.
class phase_recorder : public progress {
 public:
  using progress::update;
  int set_phase(int n) override {
    phases.push_back(n);
    return progress::set_phase(n);
  }
  int set_message(const char*, ...) override { return 0; }
  int update(int) override { return 0; }
  std::vector<int> phases;
};

TEST_F(ReformatEntry, ProgressRunsThroughItsThreePhases) {
  // Analysis, statistics, then the writer: phases 0, 1 and 2 of three.
  for (int html = 0; html < 2; ++html) {
    document_fixture doc({P1, P2, P3, P4});
    reformat engine;
    phase_recorder shown;
    shown.set_number_of_phases(3);
    engine.progress_window = &shown;
    engine.set_mapped_data(&doc.document);
    engine.first_line = 0;
    engine.last_line = doc.document.get_total_lines();
    ASSERT_EQ(html ? engine.auto_code_html_process() : engine.auto_format_process(), 0);
    engine.progress_window = nullptr;
    EXPECT_EQ(shown.phases, (std::vector<int>{0, 1, 2})) << "html " << html;
  }
}

TEST_F(ReformatEntry, SelectionReplacesExactlyItsWholeLines) {
  // Lines 2 to 5 are selected, ending at the start of line 6; the lines
  // around them stay as they are, once each.
  const text_lines original = {"before one", "before two", P1, P2, P3, P4, "after one", "after two"};
  document_fixture doc(original);
  doc.exchange.set_select(0, 2, 0, 6, 1, 0);
  reformat::remembered_options()->scope = RT_SCOPE_SELECTION;
  reformat engine;
  ASSERT_EQ(engine.auto_format(&doc.exchange, QUIET), 0);
  EXPECT_EQ(engine.first_line, 2);
  EXPECT_EQ(engine.last_line, 5);
  const text_lines now = doc.all();
  ASSERT_GE(now.size(), 5u);
  EXPECT_EQ(now[0], "before one");
  EXPECT_EQ(now[1], "before two");
  EXPECT_EQ(now[now.size() - 2], "after one");
  EXPECT_EQ(now.back(), "after two");
  std::string joined;
  for (size_t i = 2; i + 2 < now.size(); ++i) joined += now[i] + " ";
  EXPECT_NE(joined.find("committee"), std::string::npos);
  EXPECT_NE(joined.find("meeting of all."), std::string::npos);
}

TEST_F(ReformatEntry, MessagesOfASelectionAreMovedToItsLines) {
  // An unrecognised block in a selection from line 3: its message is
  // placed at the document line it lands on, and the log is written.
  document_fixture doc({"one", "two", "three", "some lower words here", "", P1, P2, P3, P4});
  doc.exchange.set_select(0, 3, 0, 9, 1, 0);
  reformat::remembered_options()->scope = RT_SCOPE_SELECTION;
  reformat engine;
  ASSERT_EQ(engine.auto_format(&doc.exchange, RT_NO_DIALOG), 0);
  ASSERT_GE(engine.messages.size(), 1u);
  const log_entry_s& block = engine.messages[0];
  EXPECT_EQ(block.type, RT_LEVEL_BLOCK);
  EXPECT_EQ(block.sy, 3);
  EXPECT_EQ(block.sx, 0);
}

TEST_F(ReformatEntry, DaruZovuOnBlankLinesEmptiesThemAndSaysSo) {
  document_fixture doc({"Keep this", "", "    ", "", "Keep that"});
  doc.exchange.set_select(0, 1, 0, 4, 1, 0);
  reformat engine;
  ASSERT_EQ(engine.auto_code_html(&doc.exchange, 0), 0);
  EXPECT_NE(platform::ui_last_box_text().find("Nothing was found to process."), std::string::npos);
  EXPECT_EQ(doc.all(), (text_lines{"Keep this", "Keep that"}));
}

TEST_F(ReformatEntry, BoxSelectionIsRefusedByDaruZovuToo) {
  document_fixture doc({P1, P2});
  doc.exchange.set_select(0, 0, 3, 1, 2, 0);
  reformat engine;
  EXPECT_EQ(engine.auto_code_html(&doc.exchange, 0), static_cast<int>(0x80000000u));
  EXPECT_EQ(doc.all(), (text_lines{P1, P2}));
}

TEST_F(ReformatEntry, FileRunWritesTheReflowedText) {
  write_file("in.txt", "\n" + P1 + "\n" + P2 + "\n" + P3 + "\n" + P4 + "\n");
  reformat engine;
  ASSERT_EQ(engine.auto_format(path("in.txt").c_str(), path("out.txt").c_str(), RT_NO_DIALOG, nullptr), 0);
  const std::string out = read_file("out.txt");
  // Justified at 80 columns, with CR line ends.
  EXPECT_EQ(out.find("The  committee  met"), 1u);
  EXPECT_NE(out.find("meeting of all."), std::string::npos);
}

TEST_F(ReformatEntry, FileRunRefusesARecordStreamWithACompanion) {
  write_file("in.txt", P1 + "\n");
  reformat engine;
  EXPECT_EQ(engine.auto_format(path("in.txt").c_str(), path("out.qvx").c_str(), RT_NO_DIALOG | RT_RECORD_STREAM,
                               path("side.txt").c_str()),
            ERROR_PARAMETER);
  // Refused before anything was read or made.
  EXPECT_FALSE(exists("out.qvx"));
  EXPECT_FALSE(exists("side.txt"));
  reformat missing;
  EXPECT_EQ(missing.auto_code_html(path("none.txt").c_str(), path("out.qvx").c_str(),
                                   RT_NO_DIALOG | RT_RECORD_STREAM, path("side.txt").c_str()),
            ERROR_PARAMETER);
}

TEST_F(ReformatEntry, FailedFileRunsDeleteWhatTheyMade) {
  // A character set mode the writer does not know fails the run after the
  // companion was made, which goes again; an output that was there before
  // stays as it was.
  write_file("in.txt", P1 + "\n");
  write_file("kept.txt", "old text\n");
  reformat::remembered_options()->character_set_mode = 9;
  reformat engine;
  EXPECT_EQ(engine.auto_format(path("in.txt").c_str(), path("out.txt").c_str(), RT_NO_DIALOG, path("side.txt").c_str()),
            ERROR_CONDITION);
  EXPECT_FALSE(exists("out.txt"));
  EXPECT_FALSE(exists("side.txt"));
  reformat again;
  EXPECT_EQ(again.auto_format(path("in.txt").c_str(), path("kept.txt").c_str(), RT_NO_DIALOG | RT_RECORD_STREAM, nullptr),
            ERROR_CONDITION);
  EXPECT_EQ(read_file("kept.txt"), "old text\n");
  // A missing input makes nothing.
  reformat missing;
  EXPECT_LT(missing.auto_format(path("none.txt").c_str(), path("out.txt").c_str(), RT_NO_DIALOG, path("side.txt").c_str()),
            0);
  EXPECT_FALSE(exists("out.txt"));
  EXPECT_FALSE(exists("side.txt"));
}

TEST_F(ReformatEntry, OutputFilesAreReplacedOnlyByAWholeWrite) {
  // An output that was there is replaced by a good run, in both forms; a
  // write that fails after the output was opened (a link to a full disk)
  // is reported, and the link stays a link.
  write_file("in.txt", P1 + "\n" + P2 + "\n" + P3 + "\n" + P4 + "\n");
  for (int flags : {RT_NO_DIALOG, RT_NO_DIALOG | RT_RECORD_STREAM}) {
    write_file("out", "old text\n");
    reformat engine;
    ASSERT_EQ(engine.auto_format(path("in.txt").c_str(), path("out").c_str(), flags, nullptr), 0);
    const std::string out = read_file("out");
    EXPECT_EQ(out.find("old text"), std::string::npos) << flags;
    EXPECT_NE(out.find("meeting of all."), std::string::npos) << flags;
  }
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  std::filesystem::create_symlink("/dev/full", folder / "full");
  for (int flags : {RT_NO_DIALOG, RT_NO_DIALOG | RT_RECORD_STREAM}) {
    reformat engine;
    EXPECT_LT(engine.auto_format(path("in.txt").c_str(), path("full").c_str(), flags, nullptr), 0) << flags;
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "full"));
  }
  // Nothing was left beside the outputs.
  const auto files = std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator{});
  EXPECT_EQ(files, 3);
}

TEST_F(ReformatEntry, CompanionFileIsMadeEmptyOrOpened) {
  write_file("in.txt", P1 + "\n");
  write_file("side.txt", "companion text");
  reformat engine;
  ASSERT_EQ(engine.auto_format(path("in.txt").c_str(), path("out.txt").c_str(), RT_NO_DIALOG | RT_OPEN_COMPANION,
                               path("side.txt").c_str()),
            0);
  EXPECT_EQ(read_file("side.txt"), "companion text");
  reformat fresh;
  ASSERT_EQ(fresh.auto_format(path("in.txt").c_str(), path("out2.txt").c_str(), RT_NO_DIALOG,
                              path("side2.txt").c_str()),
            0);
  EXPECT_TRUE(exists("side2.txt"));
  EXPECT_EQ(read_file("side2.txt"), "");
}

}  // namespace
