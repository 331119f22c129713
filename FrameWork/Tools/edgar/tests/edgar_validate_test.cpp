// The EDGAR ASCII check over small documents: the findings' texts, kinds and
// lines, the value checks and the frame of a given or an own log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/edgar/edgar_validate.h"
#include "Platform/user_interface.h"
#include "Platform/win/icons.h"

namespace {

// One message as the tests compare it: the type is already masked with IV_TYPE_MASK, and the line
// is the 0-based document line the finding points at.
struct logged {
  std::string text;
  uint32_t type;
  int line;
};

std::vector<logged> lines_of(info_view_log& log) {
  std::vector<logged> out;
  for (int i = 0; i < log.get_message_count(); ++i) {
    char text[4096] = "";
    int length = 0;
    iv_index_entry_s entry{};
    log.get_index_entry(i, &entry);
    // An unreadable message is recorded with empty text, which keeps the number of entries equal
    // to the log's message count.
    if (log.text->read_line(i, text, &length) < 0) text[0] = 0;
    out.push_back({text, entry.type & IV_TYPE_MASK, entry.start_line});
  }
  return out;
}

// Builds the document in memory, one insert for each string, so element i is document line i and
// "Line i + 1" in the findings. A failed ASSERT leaves just this helper; the calling test goes on
// with a partly filled document and a recorded failure.
void load(mapped_data& document, const std::vector<std::string>& lines) {
  ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_KEEP_TABS, 0x1801, 0), 0);
  for (size_t i = 0; i < lines.size(); ++i)
    ASSERT_EQ(document.insert_line(static_cast<int>(i), lines[i].c_str()), 0);
}

// The findings of a check into a given log, without its header line.
std::vector<logged> check(const std::vector<std::string>& lines) {
  mapped_data document;
  load(document, lines);
  info_view_log log;
  EXPECT_EQ(edgar_validate::validate_text(1, &document, &log, nullptr, 0), 0);
  std::vector<logged> out = lines_of(log);
  // Message 0 is the header of a given log. For a document without findings it is the sole line,
  // so the result is then empty.
  if (!out.empty()) out.erase(out.begin());
  return out;
}

// The findings' texts without the indent of 5 the check gives them.
std::string texts(const std::vector<logged>& found) {
  std::string out;
  for (const logged& l : found) {
    EXPECT_EQ(l.text.compare(0, 5, "     "), 0) << l.text;
    // The min() keeps substr() from throwing on a text shorter than the indent. Every finding ends
    // in a newline, so expected strings are simply joined line after line.
    out += l.text.substr(std::min<size_t>(5, l.text.size())) + "\n";
  }
  return out;
}

TEST(EdgarValidate, AsciiFindings) {
  // Strings exactly at the two line limits, 80 outside a TABLE and 132 inside, and one character
  // beyond each.
  const std::string l80(80, 'x'), l81(81, 'x'), l132(132, 'x'), l133(133, 'x');
  // Some rows rest on how findings combine. One "<S><C>" line satisfies the rule of two tags,
  // while a lone "<S>" is reported at the closing TABLE. The cut "<TABLE" opens no block, so its
  // "</TABLE>" brings two more errors. Outside a MODULE, a repeated NAME, CIK or CCC is counted
  // against the SEGMENT, and its warning comes before an error in its value.
  struct row {
    const char* name;
    std::vector<std::string> lines;
    // The order counts as well: findings follow the document, and blocks still open at its end are
    // reported as TABLE, MODULE, FN, R, whatever order they were opened in.
    const char* expected;  // the findings, one a line
  } rows[] = {
      {"80 characters pass, 81 fail outside a TABLE", {l80, l81}, "Error: Line 2 is too long. (80 maximum)\n"},
      {"inside a TABLE 132 pass, 133 fail",
       {"<TABLE>", "<S><C>", l132, l133, "</TABLE>"},
       "Error: Line 4 is too long. (132 maximum)\n"},
      {"S outside a TABLE", {"<S>"}, "Error: \"S\" can only be inside a \"TABLE\" block.\n"},
      {"a TABLE with one S", {"<TABLE>", "<S>", "</TABLE>"},
       "Error: \"TABLE\" block should contain at least two \"S\" and/or \"C\" tags. (Line 3)\n"},
      {"a bell character", {"ab", "x\ay"}, "Error: Character '0x07', value 7, is invalid. (Line 2, Character 2)\n"},
      {"a character above 126", {"caf\xE9"}, "Error: Character '\xE9', value 233, is invalid. (Line 1, Character 4)\n"},
      {"a TABLE tag cut at the line end", {"one", "<TABLE", "</TABLE>"},
       "Error: Improperly formatted \"TABLE\" tag found (Line 2)\n"
       "Error: Ending \"TABLE\" found without matching opening. (Line 3)\n"
       "Error: \"TABLE\" block should contain at least two \"S\" and/or \"C\" tags. (Line 3)\n"},
      {"the first tab only", {"a\tb", "\t"}, "Warning: Tab characters will be ignored by EDGAR. (Line 1)\n"},
      {"blocks left open, in order", {"<R>", "<MODULE>", "<TABLE>", "<S><C>", "<FN>"},
       "Error: \"TABLE\" cannot be inside a \"MODULE\" block.\n"
       "Error: \"FN\" cannot be inside a \"MODULE\" block.\n"
       "Error: No ending \"TABLE\" found.\n"
       "Error: No ending \"MODULE\" found.\n"
       "Error: No ending \"FN\" found.\n"
       "Error: No ending \"R\" found.\n"},
      {"a closing without an opening", {"</R>", "</FN>"},
       "Error: Ending \"R\" found without matching opening. (Line 1)\n"
       "Error: Ending \"FN\" found without matching opening. (Line 2)\n"},
      {"R inside R", {"<R>", "<R>", "</R>"}, "Error: \"R\" cannot be inside a \"R\" block.\n"},
      {"footnote references need an FN; CAPTION a TABLE", {"<F1> <F12>", "<CAPTION>"},
       "Error: \"F1\" can only be inside a \"FN\" block.\n"
       "Error: \"F12\" can only be inside a \"FN\" block.\n"
       "Error: \"CAPTION\" can only be inside a \"TABLE\" block.\n"},
      {"unknown and badly spaced tags", {"<B> < S >", "<PAGE>"},
       "Warning: Non-EDGAR tag \"B\" found (Line 1)\nError: Improperly formatted \"S\" tag found (Line 1)\n"},
      {"a stub line with other text", {"<TABLE>", "<S> text <C>", "<S><C>", "</TABLE>"},
       "Warning: Stub/Column line should only have <S> and <C> tags.  (Line 2)\n"},
      {"text after MODULE and a second NAME", {"<MODULE> x", "<NAME>A1_B", "<NAME>ABC", "</MODULE>"},
       "Error: Improperly formatted \"MODULE\" tag found (Line 1)\n"
       "Warning: More than one \"NAME\" found within a \"MODULE\" block.\n"},
      {"NAME, CIK and CCC values",
       {"<NAME>abc", "<NAME>ABCDEFGHIJKLMNOP", "<CIK>12345678901", "<CIK>12a4", "<CCC>abcdefgh", "<CCC>a1#b",
        "<CIK>1234", "<CCC>ab1#cdef"},
       "Error: Value for \"Name\" is invalid. \"abc\" must begin with an uppercase letter and contain only digits, "
       "underscores, hyphens, and uppercase letters.\n"
       "Warning: More than one \"NAME\" found within a \"SEGMENT\" block.\n"
       "Error: Value for \"Name\" is invalid. \"Name\" can only be 15 characters.\n"
       "Error: Value for \"CIK\" is invalid. \"12345678901\" must be 10 digits. (Line 3)\n"
       "Warning: More than one \"CIK\" found within a \"SEGMENT\" block.\n"
       "Error: Value for \"CIK\" is invalid. \"12a4\" must contain only digits. (Line 4)\n"
       "Error: Value for \"CCC\" is invalid. \"abcdefgh\" must contain one digit and one special character (@, #, $, "
       "or *). (Line 5)\n"
       "Warning: More than one \"CCC\" found within a \"SEGMENT\" block.\n"
       "Error: Value for \"CCC\" is invalid. \"a1#b\" must be 8 characters. (Line 6)\n"
       "Warning: More than one \"CIK\" found within a \"SEGMENT\" block.\n"
       "Warning: More than one \"CCC\" found within a \"SEGMENT\" block.\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Comparing the whole text makes a missing, additional or reordered finding fail the row, not
    // merely a wrong wording.
    EXPECT_EQ(texts(check(r.lines)), r.expected);
  }
}

TEST(EdgarValidate, FindingsCarryKindAndLine) {
  const std::vector<logged> found = check({"ok", "<S>", "<X>"});
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].type, IV_TYPE_FATAL);
  EXPECT_EQ(found[0].line, 1);
  EXPECT_EQ(found[1].type, IV_TYPE_WARNING);
  EXPECT_EQ(found[1].line, 2);
}

// Padding is done in the control's own value buffer: "1234" gains six zeros to become
// "0000001234". An empty value is accepted and stays empty, and a refused value is left as it was
// given.
TEST(EdgarValidate, CikIsPaddedToTenDigits) {
  struct row {
    const char* value;
    int result;
    const char* held;
  } rows[] = {{"1234", 0, "0000001234"}, {"1234567890", 0, "1234567890"}, {"", 0, ""},
              {"12345678901", ERROR_SYNTAX, "12345678901"}, {"12x4", ERROR_SYNTAX, "12x4"}};
  for (const row& r : rows) {
    // A fresh zeroed control for every row keeps a message or count from an earlier value out of
    // this one.
    ev_control_s control{};
    std::snprintf(control.field_name, sizeof control.field_name, "CIK");
    std::snprintf(control.value, sizeof control.value, "%s", r.value);
    EXPECT_EQ(edgar_validate::validate_cik(&control), r.result) << r.value;
    EXPECT_STREQ(control.value, r.held);
  }
}

TEST(EdgarValidate, ValueCharactersAndTags) {
  ev_control_s control{};
  std::snprintf(control.field_name, sizeof control.field_name, "CCC");
  // The literal is split because "\x01f" would be read as one hex escape. The value has 8
  // characters, with a digit and a "#", so length and content are in order and the control
  // character alone causes the error.
  std::snprintf(control.value, sizeof control.value, "ab1#cd\x01" "f");
  EXPECT_EQ(edgar_validate::validate_ccc(&control), ERROR_SYNTAX);
  EXPECT_STREQ(control.message, "Value for \"CCC\" is invalid. Character '\x01' is not allowed.");
  struct row {
    const char* tag;
    // Case is ignored and a leading slash is accepted. A footnote tag is F with one or two digits,
    // so "f99" passes while "F", "FX" and "F100" do not.
    int valid;
  } tags[] = {{"module", 1}, {"/Segment", 1}, {"F1", 1}, {"f99", 1}, {"F100", 0}, {"F", 0}, {"FX", 0},
              {"PAGE", 1}, {"B", 0}, {"", 0}};
  for (const row& t : tags) EXPECT_EQ(edgar_validate::is_valid_edgar_tag(t.tag), t.valid) << t.tag;
  struct character {
    int c;
    // Tab, form feed and the range up to 126 pass. Line feed and carriage return are refused as
    // characters, as are 7, 127 and 233.
    int valid;
  } characters[] = {{9, 1}, {12, 1}, {32, 1}, {126, 1}, {10, 0}, {13, 0}, {7, 0}, {127, 0}, {233, 0}};
  for (const character& c : characters) EXPECT_EQ(edgar_validate::is_valid_edgar_char(c.c), c.valid) << c.c;
}

TEST(EdgarValidate, GivenLogGetsHeaderAndNoErrorsNote) {
  mapped_data document;
  load(document, {});
  info_view_log log;
  ASSERT_EQ(edgar_validate::validate_text(1, &document, &log, nullptr, 0), 0);
  const std::vector<logged> found = lines_of(log);
  ASSERT_EQ(found.size(), 1u);
  // The document was never given a file name, so nothing stands between "for: " and the suffix.
  // The suffix is added to the header itself, which is why there is one message and not two.
  EXPECT_EQ(found[0].text, "EDGAR ASCII Errors for: , completed with no errors");
  // Modes 2 and 3 do nothing; a dead log is refused.
  EXPECT_EQ(edgar_validate::validate_text(2, &document, &log, nullptr, 0), 0);
  // The count is still 1, so mode 2 added not even a header to the given log.
  EXPECT_EQ(log.get_message_count(), 1);
  // Zero bytes of a log's size, never constructed as a log, must be recognised and refused before
  // anything is written to them.
  std::vector<char> junk(sizeof(info_view_log), 0);
  EXPECT_EQ(edgar_validate::validate_text(1, &document, reinterpret_cast<info_view_log*>(junk.data()), nullptr, 0),
            ERROR_PARAMETER);
}

// These are globals because edgar_validate::display is a plain function pointer, so its
// replacement can't carry state of its own. The test clears them before use.
std::vector<std::string> shown_tabs;
std::vector<std::string> shown_lines;
std::vector<intptr_t> shown_icons;
// Takes the place of the information pane. It copies the tab name, icon and lines during the call,
// so the test needs no access to the log afterwards. Returning 0 reports the tab as shown.
int capture(info_view_log* log, const char* tab_name) {
  shown_tabs.push_back(tab_name);
  shown_icons.push_back(log->tab_icon);
  for (const logged& l : lines_of(*log)) shown_lines.push_back(l.text);
  return 0;
}

TEST(EdgarValidate, OwnLogIsShownAsNumberedTab) {
  platform::ui_set_quiet(true);
  auto saved = edgar_validate::display;
  edgar_validate::display = capture;
  shown_tabs.clear();
  shown_lines.clear();
  shown_icons.clear();
  mapped_data document;
  load(document, {"<S>"});
  // A null log makes the check create its own log and hand it to display; running it twice shows
  // how the tab number advances.
  ASSERT_EQ(edgar_validate::validate_text(1, &document, nullptr, nullptr, 0), 0);
  ASSERT_EQ(edgar_validate::validate_text(1, &document, nullptr, nullptr, 0), 0);
  edgar_validate::display = saved;
  ASSERT_EQ(shown_tabs.size(), 2u);
  int first = 0, second = 0;
  ASSERT_EQ(std::sscanf(shown_tabs[0].c_str(), "ASCII Errors %d", &first), 1);
  ASSERT_EQ(std::sscanf(shown_tabs[1].c_str(), "ASCII Errors %d", &second), 1);
  // The number depends on how many own logs the process has already shown, so the test compares
  // the two tabs with each other and not with fixed values.
  EXPECT_EQ(second, first + 1);
  ASSERT_GE(shown_lines.size(), 3u);
  // An own log opens with two lines, a title and the file name, where a given log has the single
  // "Errors for:" header. The name is empty for this in-memory document.
  EXPECT_EQ(shown_lines[0], "EDGAR ASCII Error Check");
  EXPECT_EQ(shown_lines[1], "File: ");
  // Both tabs carry the one 16 x 16 icon of the process.
  ASSERT_EQ(shown_icons.size(), 2u);
  EXPECT_NE(shown_icons[0], 0);
  // The same handle on both tabs shows that the icon is loaded once and shared, not loaded again
  // for the second log.
  EXPECT_EQ(shown_icons[1], shown_icons[0]);
  int width = 0, height = 0;
  EXPECT_TRUE(win::icon_size(reinterpret_cast<HICON>(shown_icons[0]), &width, &height));
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 16);
}

// A file open in an edit window is checked as the window holds it, not as
// it lies on disk; the window's document stays open afterwards.
TEST(EdgarValidate, FileOpenInAWindowIsCheckedThere) {
  const std::string name = ::testing::TempDir() + "edgar_open_in_window.txt";
  {
    FILE* file = std::fopen(name.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // The text on disk has no findings. The window's copy below adds an "<S>", so the presence of
    // that error tells which of the two was checked.
    std::fputs("plain text\n", file);
    std::fclose(file);
  }
  edit_manager manager;
  ASSERT_EQ(manager.init(), 0);
  int index = -1;
  ASSERT_EQ(manager.new_entry(&index), 0);
  mapped_data* window = manager.get_mapped_data(index);
  ASSERT_NE(window, nullptr);
  load(*window, {"plain text", "<S>"});
  // The check is given just a file name, so the window's document must bear the same name to be
  // found.
  window->current_name = name.c_str();
  const struct {
    const char* name;
    bool open;
    const char* expected;
  } cases[] = {
      {"no window: the file on disk", false, ""},
      {"open in a window: its text", true, "Error: \"S\" can only be inside a \"TABLE\" block.\n"},
  };
  // The edit manager hangs on the process-wide application record, so the former pointer is kept
  // and put back. Otherwise later tests would see the address of a local object that is gone.
  void* saved = support::app()->edit_manager;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With a null manager the check has no windows to look through and reads the file from disk.
    support::app()->edit_manager = c.open ? &manager : nullptr;
    info_view_log log;
    EXPECT_EQ(edgar_validate::validate_text(0, const_cast<char*>(name.c_str()), &log, nullptr, 0), 0);
    std::vector<logged> found = lines_of(log);
    ASSERT_FALSE(found.empty());
    found.erase(found.begin());
    EXPECT_EQ(texts(found), c.expected);
  }
  support::app()->edit_manager = saved;
  // Both lines are still there, so the check borrowed the window's document and did not close or
  // empty it.
  EXPECT_EQ(window->get_total_lines(), 2);
  std::remove(name.c_str());
}

TEST(EdgarValidate, FileThatCannotBeOpened) {
  info_view_log log;
  const int r = edgar_validate::validate_text(0, const_cast<char*>("/nonexistent/edgar.txt"), &log, nullptr, 0);
  EXPECT_LT(r, 0);
  const std::vector<logged> found = lines_of(log);
  ASSERT_EQ(found.size(), 2u);
  // This line is indented by 4, not by the 5 of a finding, so it is compared directly and not
  // through texts(), which expects 5.
  EXPECT_EQ(found[1].text, "    Unable to open file: /nonexistent/edgar.txt)");
}

}  // namespace

namespace {

TEST(EdgarValidate, UnicodeFilesAndCharacters) {
  // A document read from a UTF-16 file, one holding a character above 255.
  mapped_data utf16;
  load(utf16, {"plain"});
  // The text is plain ASCII and the state bit is set by hand, so the finding must come from the
  // document's recorded encoding and not from its characters.
  utf16.state |= MD_STATE_ENCODING_UNICODE;
  info_view_log log;
  ASSERT_EQ(edgar_validate::validate_text(1, &utf16, &log, nullptr, 0), 0);
  std::vector<logged> found = lines_of(log);
  ASSERT_FALSE(found.empty());
  found.erase(found.begin());
  EXPECT_EQ(texts(found),
            "Error: File encoding can only be ASCII, current is UNICODE, open the file and 'save as' to overwrite and "
            "change the encoding\n");
  mapped_data wide;
  load(wide, {});
  // U+0416 is 1046, above 255, and so can't be held in one byte. Here the encoding bit is not set
  // by the test, and the character itself has to trigger the finding.
  ASSERT_EQ(wide.insert_line(0, u"x\u0416y"), 0);
  info_view_log wide_log;
  ASSERT_EQ(edgar_validate::validate_text(1, &wide, &wide_log, nullptr, 0), 0);
  found = lines_of(wide_log);
  found.erase(found.begin());
  // A search is used instead of an exact match, so other findings for the same line do not matter
  // to this test.
  EXPECT_NE(texts(found).find(
                "Error: File contains UNICODE characters.  UNICODE is not accepted by EDGAR.\n"),
            std::string::npos);
}

}  // namespace

namespace {

// A progress window that counts its updates and cancels at a percentage.
class cancelling_progress : public progress {
 public:
  // The parameter hides the member in the body, but the initializer at(at) sets the member from
  // the parameter.
  explicit cancelling_progress(int at) : at(at) {}
  int update(int percentage) override {
    ++updates;
    highest = std::max(highest, percentage);
    // The comparison is >=, so a check that skipped the exact percentage would still be cancelled
    // at the next one.
    return percentage >= at ? ERROR_CANCEL : 0;
  }
  int get_state() override { return 0; }
  int at;
  int updates = 0;
  // Starting at -1 makes "highest + 1" the expected number of updates even if there were none: -1
  // + 1 = 0.
  int highest = -1;
};

TEST(EdgarValidate, ProgressAdvancesByPercentAndACancelEndsTheCheck) {
  std::vector<std::string> lines(1000, "plain line");
  mapped_data document;
  load(document, lines);
  struct row {
    int cancel_at;
    int result;
    int highest;
  };
  const row rows[] = {{101, 0, 99}, {50, ERROR_CANCEL, 50}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.cancel_at);
    cancelling_progress report(r.cancel_at);
    info_view_log log;
    platform::ui_set_quiet(true);
    // The box count belongs to the process, so it is reset for each row; otherwise a box from an
    // earlier check would be counted here.
    platform::ui_reset_box_count();
    EXPECT_EQ(edgar_validate::validate_text(1, &document, &log, &report, 0), r.result);
    EXPECT_EQ(report.highest, r.highest);
    EXPECT_EQ(report.updates, r.highest + 1) << "one update a whole percent";
    if (r.result == ERROR_CANCEL) {
      // Quiet mode still counts the message box and keeps its text, which lets the test confirm
      // that a cancel is announced once and a completed check announces nothing.
      EXPECT_EQ(platform::ui_box_count(), 1u);
      EXPECT_NE(platform::ui_last_box_text().find("Validation canceled."), std::string::npos);
    } else {
      EXPECT_EQ(platform::ui_box_count(), 0u);
    }
  }
}

}  // namespace
