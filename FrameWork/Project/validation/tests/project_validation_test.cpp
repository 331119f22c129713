// Project validation with fake validators: registration and its table
// limits, runs over the whole project and over lists into the caller's log
// or a run's own, the results that end a file or the run, the EDGAR
// cross-reference check over a fake object table, and validator scripts.
#include "FrameWork/Support/script/script.h"  // first: its log class before the C headers
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Project/validation/project_validation.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_reference.h"
#include "Platform/user_interface.h"

namespace fs = std::filesystem;

namespace {

// File types of these tests only: the registry lives for the process.
constexpr int PAGE = 0x7A01, NOTE = 0x7A02, PLAIN = 0x7A03, NOTHING = 0x7A04, SCRIPTED = 0x7A05;
// The upper four bits, 0x3001 & 0xF000 = 0x3000, put these entries in the class that the search
// for unreferenced images looks at.
constexpr int GIF = 0x3001;  // an image class type

// One record for a call of "first" or "second". The tests compare the order of these records, so
// both validators append to the same vector.
struct call_s {
  std::string validator;
  int mode;
  std::string target;
  unsigned long flags;
  bool had_log;
};
std::vector<call_s> calls;
int first_answer = 0;   // what validator "first" answers for mode 0
int severe_at_mode = -1;  // the mode at which "first" answers a severe result

// The kind of target depends on the mode: a path for 0, an open document for 1. The begin and end
// notices (2 and 3) come with a null target, so for them it must not be read.
std::string text_of(void* target, int mode) {
  if (mode == 0) return static_cast<const char*>(target);
  if (mode == 1) return static_cast<mapped_data*>(target)->get_filename();
  return "";
}

int first_validator(int mode, void* target, void* log, progress*, unsigned long flags) {
  // Recorded before an answer is chosen, so the call that returns a severe result is itself in the
  // expected lists.
  calls.push_back({"first", mode, text_of(target, mode), flags, log != nullptr});
  if (mode == severe_at_mode) return ERROR_CONDITION;
  // The log may be null, as it is when an open document is validated. A severe answer set through
  // severe_at_mode has returned already and leaves no line.
  if (mode == 0 && log) static_cast<info_view_log*>(log)->add_printf(IV_TYPE_WARNING, "first saw %s", text_of(target, 0).c_str());
  // Modes 0 and 1 share the answer, so the open-document test can steer it too. A begin or end
  // notice answers 0 unless severe_at_mode names its mode.
  return mode <= 1 ? first_answer : 0;
}

// Answering 0 lets the run go on to the next slot, so a missing "second:0" in the records shows
// that the answer of "first" ended the file.
int second_validator(int mode, void* target, void* log, progress*, unsigned long flags) {
  calls.push_back({"second", mode, text_of(target, mode), flags, log != nullptr});
  return 0;
}

// Registered in tables of their own only: every function slot hears the
// begin and end of each run.
int unused_validator(int, void*, void*, progress*, unsigned long) { return 0; }

// The HTML validator's part in a run, faked: the run-wide table is emptied
// at the start, and each page adds the references given for it.
struct reference_s {
  std::string page, target;
  bool background;
};
std::vector<reference_s> references;
int referencing_validator(int mode, void* target, void*, progress*, unsigned long) {
  if (mode == 2) return html_tools::hv_xr_initialize(nullptr);
  if (mode != 0) return 0;
  // Pages are matched by the full path, because a run hands validators the qualified file name.
  // The references given by a test must therefore be built with path().
  const std::string page = static_cast<const char*>(target);
  for (const reference_s& r : references)
    if (r.page == page)
      hv_reference::object_add(nullptr, r.target.c_str(), 1, r.background, page.c_str(), 0, 0, 0);
  return 0;
}

// The kind is compared after masking with IV_TYPE_MASK, so other bits in an entry's type do not
// disturb the comparison. The stream operator below lets a failed EXPECT_EQ print the lines
// readably.
struct line_s {
  std::string text;
  uint32_t kind;
  bool operator==(const line_s& o) const { return text == o.text && kind == o.kind; }
};
std::ostream& operator<<(std::ostream& out, const line_s& l) { return out << "{" << l.kind << " " << l.text << "}"; }

std::vector<line_s> lines_of(info_view_log* log) {
  std::vector<line_s> lines;
  for (int i = 0; i < log->get_message_count(); ++i) {
    char line[4096] = "";
    // In: the room in the buffer, less one byte. Out: the length of the line, which is what the
    // string is built from.
    int length = sizeof line - 1;
    iv_index_entry_s entry{};
    log->get_index_entry(i, &entry);
    // A line that cannot be read still gives an element with empty text, so positions in the
    // vector stay equal to message indexes.
    if (log->text->read_line(i, line, &length) < 0) length = 0;
    lines.push_back({std::string(line, static_cast<size_t>(length)), entry.type & IV_TYPE_MASK});
  }
  return lines;
}

// What the run's own log showed when its tab was made.
std::vector<line_s> shown_lines;
std::string shown_tab;
int record_tab(info_view_log* log, const char* tab) {
  // The lines have to be copied here: the run frees its own log before validate_files returns, so
  // a kept pointer would dangle.
  shown_lines = lines_of(log);
  shown_tab = tab;
  return 0;
}

// Each test gets an empty project that is made the process's open project, and a display that
// records tabs instead of showing them. The validators registered for the suite stay, since the
// registry outlives the tests.
struct validation_fixture : ::testing::Test {
  pdb_class pdb;
  edit_manager manager;
  fs::path folder;
  pdb_class* saved_project = nullptr;
  uint64_t saved_flags = 0;

  static void SetUpTestSuite() {
    platform::ui_set_quiet(true);
    // The order of these two calls matters: slots are visited in table order, and the expected
    // call lists have "first" ahead of "second".
    project::register_validator(PAGE, first_validator, nullptr, 0);
    project::register_validator(PAGE, second_validator, nullptr, 0);
    project::register_validator(NOTE, nullptr, "Notes are not checked: <b>%s</b>", 3);
    // Without a function and without a message, this type gets the default text "Not Validating
    // File: %s".
    project::register_validator(PLAIN, nullptr, nullptr, 0);
    project::register_validator(6145, nullptr, "Text Not Checked", 0);  // as the IDE registers text
  }
  void SetUp() override {
    // The process id and the test name keep test processes running side by side out of each
    // other's folder.
    folder = fs::temp_directory_path() / ("pv-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    pdb.set_project_filename((folder / "site.kvf").string().c_str());
    // The previous project is kept for TearDown. It has to be put back before the fixture's own
    // pdb is destroyed, or the process would be left pointing at a dead object.
    saved_project = project::set_pdb_class(&pdb);
    saved_flags = support::app()->flags;
    project::set_validation_tab_display(record_tab);
    calls.clear();
    first_answer = 0;
    severe_at_mode = -1;
    shown_lines.clear();
    shown_tab.clear();
  }
  void TearDown() override {
    project::set_validation_tab_display(nullptr);
    support::app()->flags = saved_flags;
    project::set_pdb_class(saved_project);
    fs::remove_all(folder);
  }
  std::string path(const std::string& name) const { return (folder / name).string(); }
  // Position -1 appends, so the index of an entry is the number of add calls before it. The index
  // lists in the tests count on that.
  int add(const char* name, int type, uint32_t flags = 0, const char* document_type = nullptr) {
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(name);
    entry.file_type = static_cast<uint32_t>(type);
    entry.flags = flags;
    entry.document_type = const_cast<char*>(document_type);
    return pdb.insert_entry(&entry, -1);
  }
  // Flattens the records to strings such as "first:2" or "first:0 /folder/a.htm". The target is
  // given for mode 0 alone, since the notices have none.
  std::vector<std::string> modes() const {
    std::vector<std::string> out;
    for (const call_s& c : calls) out.push_back(c.validator + ":" + std::to_string(c.mode) + (c.mode == 0 ? " " + c.target : ""));
    return out;
  }
};

// Five registrations end in three slots: the function once with its second message, and two
// scripts whose paths differ in one letter's case.
TEST_F(validation_fixture, RegistrationKeepsOneSlotPerTypeAndValidator) {
  auto slots_of = [](int type) {
    std::vector<validator_entry_s> found;
    for (int i = 0; i < VALIDATOR_SLOTS; ++i) {
      validator_entry_s entry{};
      project::get_validator(i, &entry);
      if (entry.file_type == type) found.push_back(entry);
    }
    return found;
  };
  // A type of its own, so the count of slots is not disturbed by what the suite or another test
  // has registered.
  constexpr int TYPE = 0x7A10;
  ASSERT_EQ(project::register_validator(TYPE, unused_validator, "one", 1), 0);
  ASSERT_EQ(project::register_validator(TYPE, unused_validator, "two", 4), 0);
  ASSERT_EQ(project::register_validator(TYPE, "/scripts/check.cx"), 0);
  ASSERT_EQ(project::register_validator(TYPE, "/scripts/check.cx"), 0);
  ASSERT_EQ(project::register_validator(TYPE, "/scripts/Check.cx"), 0);  // bytes compared
  const auto slots = slots_of(TYPE);
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots[0].function, &unused_validator);
  EXPECT_STREQ(slots[0].message, "two");
  EXPECT_EQ(slots[0].message_type, 4);
  EXPECT_STREQ(slots[1].script, "/scripts/check.cx");
  EXPECT_EQ(slots[1].function, nullptr);
  EXPECT_STREQ(slots[2].script, "/scripts/Check.cx");
  // The valid indexes are 0 to 127, so 128 is the first one refused.
  validator_entry_s entry{};
  EXPECT_EQ(project::get_validator(VALIDATOR_SLOTS, &entry), ERROR_RANGE);
}

// The child begins with the suite's registrations in its table, so fewer than 128 new ones fit
// before the loop breaks. Both kinds of registration must then overflow, while a repeated type and
// function needs no free slot. The child leaves through _exit, which skips static destructors and
// exit handlers.
TEST_F(validation_fixture, The129thRegistrationOverflows) {
  // The table is the process's: filled in a child so the other tests keep room.
  EXPECT_EXIT(
      {
        int added = 0;
        for (int type = 0x6000; added < VALIDATOR_SLOTS + 5; ++type, ++added)
          if (project::register_validator(type, unused_validator, nullptr, 0) < 0) break;
        const bool full = project::register_validator(0x5FFF, unused_validator, nullptr, 0) == ERROR_OVERFLOW &&
                          project::register_validator(0x5FFF, "/x.cx") == ERROR_OVERFLOW;
        // A registration that matches a used slot still succeeds.
        const bool again = project::register_validator(PAGE, first_validator, nullptr, 0) == 0;
        _exit(full && again && added < VALIDATOR_SLOTS ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The seven entries cover the cases of one run: two validated pages, a message with a file name,
// the default message, a type without a slot, a virtual entry that leaves neither a call nor a
// line, and a message without a placeholder.
TEST_F(validation_fixture, AWholeProjectIntoTheRunsOwnLog) {
  add("index.htm", PAGE);
  add("notes.txt", NOTE);
  add("plain.txt", PLAIN);
  add("other.bin", NOTHING);
  add("virtual.htm", PAGE, PDB_FLAG_VIRTUAL);
  add("about.htm", PAGE);
  add("readme.txt", 6145);
  ASSERT_EQ(project::validate_files(nullptr, nullptr, nullptr, 1, 0x44), 0);
  EXPECT_EQ(modes(), (std::vector<std::string>{"first:2", "second:2", "first:0 " + path("index.htm"),
                                               "second:0 " + path("index.htm"), "first:0 " + path("about.htm"),
                                               "second:0 " + path("about.htm"), "first:3", "second:3"}));
  // Records 0 and 1 are the begin notices, so record 2 is the first file. The caller's flags must
  // reach it unchanged, together with the run's own log.
  EXPECT_EQ(calls[2].flags, 0x44u);
  EXPECT_TRUE(calls[2].had_log);
  // rfind with position 0 tests for a prefix. The number after it depends on how many own runs
  // came before in this process, so it is not compared.
  EXPECT_EQ(shown_tab.rfind("Project Validation ", 0), 0u);
  // An ASSERT, because the indexing below would read past the vector if lines were missing.
  ASSERT_GE(shown_lines.size(), 7u);
  EXPECT_EQ(shown_lines[0], (line_s{"Validate Complete Project for: site.kvf", IV_TYPE_INFO}));
  EXPECT_EQ(shown_lines[1], (line_s{"     first saw " + path("index.htm"), IV_TYPE_WARNING}));
  // The markup in the registered message is gone from the text, and the file name comes without
  // its folder.
  EXPECT_EQ(shown_lines[2], (line_s{"     Notes are not checked: notes.txt", 3}));
  EXPECT_EQ(shown_lines[3], (line_s{"     Not Validating File: plain.txt", IV_TYPE_NONE}));
  EXPECT_EQ(shown_lines[4], (line_s{"     No validator available for file: other.bin", IV_TYPE_ADVISORY}));
  EXPECT_EQ(shown_lines[5], (line_s{"     first saw " + path("about.htm"), IV_TYPE_WARNING}));
  EXPECT_EQ(shown_lines[6], (line_s{"     Text Not Checked", IV_TYPE_NONE}));
  EXPECT_GT(shown_lines.size(), 7u);  // the summary
  // The next own run takes the next tab number.
  const std::string first_tab = shown_tab;
  ASSERT_EQ(project::validate_files(nullptr, nullptr, nullptr, 0, 0), 0);
  EXPECT_NE(shown_tab, first_tab);
}

TEST_F(validation_fixture, ACallersLogGetsOnlyTheEntries) {
  add("index.htm", PAGE);
  add("other.bin", NOTHING);
  add("about.htm", PAGE);
  info_view_log log;
  const int items[] = {2, -1};
  ASSERT_EQ(project::validate_files(items, &log, nullptr, 1, 0), 0);
  // No heading, no indent and no summary: those belong to a run's own log. Entry 1 has no
  // validator but is not listed, so it leaves no line either.
  EXPECT_EQ(lines_of(&log), (std::vector<line_s>{{"first saw " + path("about.htm"), IV_TYPE_WARNING}}));
  EXPECT_TRUE(shown_tab.empty());
  // An empty list still tells the validators that a run begins and ends.
  calls.clear();
  const int none[] = {-1};
  ASSERT_EQ(project::validate_files(none, &log, nullptr, 1, 0), 0);
  EXPECT_EQ(modes(), (std::vector<std::string>{"first:2", "second:2", "first:3", "second:3"}));
  // An index past the table ends the file loop; the run still ends.
  calls.clear();
  // The project has three entries, so 9 is out of range. The loop stops there and entry 0 behind
  // it is not validated, yet the end notices are sent and the result is 0.
  const int past[] = {9, 0, -1};
  ASSERT_EQ(project::validate_files(past, &log, nullptr, 1, 0), 0);
  EXPECT_EQ(modes(), (std::vector<std::string>{"first:2", "second:2", "first:3", "second:3"}));
}

// An answer that ends a file skips its remaining slots and goes on with the next entry. A severe
// one is returned at once, and the missing "first:3" in that row shows that the end notices are
// then not sent.
TEST_F(validation_fixture, ResultsThatEndAFileOrTheRun) {
  add("a.htm", PAGE);
  add("b.htm", PAGE);
  struct row {
    const char* what;
    int answer;
    int severe_mode;
    int result;
    std::vector<std::string> modes;
  };
  const std::string a = path("a.htm"), b = path("b.htm");
  const std::vector<row> rows = {
      {"2 ends the file", 2, -1, 0, {"first:2", "second:2", "first:0 " + a, "first:0 " + b, "first:3", "second:3"}},
      {"cancel ends the file", ERROR_CANCEL | 5, -1, 0,
       {"first:2", "second:2", "first:0 " + a, "first:0 " + b, "first:3", "second:3"}},
      {"severe ends the run", ERROR_CONDITION, -1, ERROR_CONDITION, {"first:2", "second:2", "first:0 " + a}},
      {"severe at the start", 0, 2, ERROR_CONDITION, {"first:2"}},
      {"severe at the end", 0, 3, ERROR_CONDITION,
       {"first:2", "second:2", "first:0 " + a, "second:0 " + a, "first:0 " + b, "second:0 " + b, "first:3"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    calls.clear();
    first_answer = r.answer;
    severe_at_mode = r.severe_mode;
    info_view_log log;
    EXPECT_EQ(project::validate_files(nullptr, &log, nullptr, 0, 0), r.result);
    EXPECT_EQ(modes(), r.modes);
  }
  // A log that is not an information log, and no project at all.
  info_view_log broken;
  // With a wrong stamp the object no longer passes as an information log, and the run refuses it
  // before a validator is called.
  broken.size_stamp = 0;
  EXPECT_EQ(project::validate_files(nullptr, &broken, nullptr, 0, 0), ERROR_PARAMETER);
  broken.size_stamp = 192;
  // The project is checked before a log is created, so this call fails without showing a tab.
  project::set_pdb_class(nullptr);
  EXPECT_EQ(project::validate_files(nullptr, nullptr, nullptr, 0, 0), ERROR_SOFT);
}

// The single-file and single-document calls use the first slot of a type and send no begin or end
// notice, so one call is recorded where a run would make several.
TEST_F(validation_fixture, SingleFilesAndOpenDocuments) {
  EXPECT_EQ(project::validate_file("/x/a.bin", NOTHING), VALIDATE_NO_VALIDATOR);
  EXPECT_EQ(project::validate_file("/x/a.txt", PLAIN), VALIDATE_NO_VALIDATOR);  // message-only
  first_answer = 7;
  info_view_log log;
  // The answer 7 comes back as it is, and "second" is not asked although it is registered for the
  // same type.
  EXPECT_EQ(project::validate_file("/x/a.htm", PAGE, &log, nullptr), 7);  // the first slot alone, as answered
  EXPECT_EQ(modes(), (std::vector<std::string>{"first:0 /x/a.htm"}));
  EXPECT_EQ(calls[0].flags, 0u);

  mapped_data document;
  ASSERT_EQ(document.map_string("<p>x</p>", nullptr, nullptr), 0);
  document.file_type = NOTHING;
  EXPECT_EQ(project::validate_mapped_data(&document), ERROR_FUNCTION_NOT_SUPPORTED);
  document.file_type = PLAIN;
  EXPECT_EQ(project::validate_mapped_data(&document), ERROR_FUNCTION_NOT_SUPPORTED);
  document.file_type = PAGE;
  calls.clear();
  first_answer = 5;
  // Here 5 turns into 0, unlike with validate_file, which hands the validator's answer on.
  EXPECT_EQ(project::validate_mapped_data(&document), 0);  // any result that is not severe
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].mode, 1);
  EXPECT_FALSE(calls[0].had_log);
  first_answer = ERROR_CONDITION;
  EXPECT_EQ(project::validate_mapped_data(&document), ERROR_CONDITION);
}

// Each image stands for one outcome. logo.gif is used by a public page and gives no finding,
// unused.gif is used nowhere, back.gif is used as a background alone, and private.gif is used by
// the cover alone. The address is skipped as a URI, and missing.gif has no entry.
TEST_F(validation_fixture, TheCrossReferenceCheckOfEdgarFilingMode) {
  constexpr int HTML_WITH_REFERENCES = 0x7A20;
  project::register_validator(HTML_WITH_REFERENCES, referencing_validator, nullptr, 0);
  add("page.htm", HTML_WITH_REFERENCES);
  // Written "Cover" while the check compares with "COVER", so the test also covers that case is
  // ignored.
  add("cover.htm", HTML_WITH_REFERENCES, 0, "Cover");
  add("logo.gif", GIF);
  add("unused.gif", GIF);
  add("back.gif", GIF);
  add("private.gif", GIF);
  references = {
      {path("page.htm"), path("logo.gif"), false},     {path("page.htm"), path("missing.gif"), false},
      {path("page.htm"), "https://example.com/x.gif", false}, {path("page.htm"), path("back.gif"), true},
      {path("cover.htm"), path("logo.gif"), false},    {path("cover.htm"), path("private.gif"), false},
  };
  support::app()->flags |= 0x01000000;
  info_view_log log;
  ASSERT_EQ(project::validate_files(nullptr, &log, nullptr, 1, 0), 0);
  // The images have no validator, so their advisories come first, while the entries are visited.
  // The findings follow in the order of the three parts of the check, indented by five under the
  // heading.
  EXPECT_EQ(lines_of(&log),
            (std::vector<line_s>{
                {"No validator available for file: logo.gif", IV_TYPE_ADVISORY},
                {"No validator available for file: unused.gif", IV_TYPE_ADVISORY},
                {"No validator available for file: back.gif", IV_TYPE_ADVISORY},
                {"No validator available for file: private.gif", IV_TYPE_ADVISORY},
                {"File Cross Reference Check:", IV_TYPE_INFO},
                {"     Referenced object \"missing.gif\" not a member of the project", IV_TYPE_FATAL},
                {"     Object \"unused.gif\" not referenced in any HTML files", IV_TYPE_FATAL},
                {"     Object \"back.gif\" not referenced as a SRC in any HTML files (background images must be "
                 "referenced by an IMG tag)",
                 IV_TYPE_FATAL},
                {"     Image \"private.gif\" is only referenced by a private file (type COVER or CORRESP).  This image "
                 "will be disseminated.",
                 IV_TYPE_ADVISORY},
            }));
  // A list of entries runs the first part only; a clean project says OK.
  info_view_log listed;
  // The images are not listed, but membership is tested against the whole project, so logo.gif
  // does not count as missing.
  const int items[] = {0, 1, -1};
  ASSERT_EQ(project::validate_files(items, &listed, nullptr, 1, 0), 0);
  auto lines = lines_of(&listed);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "     Referenced object \"missing.gif\" not a member of the project");
  // The begin notice of the next run empties the reference table, so missing.gif from the earlier
  // runs cannot show up again.
  references = {{path("page.htm"), path("logo.gif"), false}};
  info_view_log clean;
  ASSERT_EQ(project::validate_files(items, &clean, nullptr, 1, 0), 0);
  // With no finding, " OK" is added to the heading itself, which leaves a single line.
  EXPECT_EQ(lines_of(&clean), (std::vector<line_s>{{"File Cross Reference Check: OK", IV_TYPE_INFO}}));
  // Out of EDGAR filing mode there is no check.
  support::app()->flags &= ~uint64_t(0x01000000);
  info_view_log plain;
  ASSERT_EQ(project::validate_files(items, &plain, nullptr, 1, 0), 0);
  EXPECT_TRUE(lines_of(&plain).empty());
}

// Covers a script slot from a project run, called directly for an open document, and through the
// first slot of its type, followed by a script without the function and one whose file does not
// exist.
TEST_F(validation_fixture, ValidatorScripts) {
  const std::string script_path = path("check.cx");
  // The script runs once (its main) before its function is called.
  std::ofstream(script_path) << "int main() {\n  return 0;\n}\n"
                                "int validate_file(string type, string name) {\n"
                                "  AddMessage(\"checked %s as %s\", name, type);\n"
                                "  return 0;\n"
                                "}\n"
                                "int validate_mapped_text(string type, handle text) {\n"
                                "  AddMessage(\"document as %s\", type);\n"
                                "  return 0;\n"
                                "}\n";
  const std::string no_function = path("empty.cx");
  std::ofstream(no_function) << "int main() {\n  return 0;\n}\nint helper() {\n  return 1;\n}\n";
  ASSERT_EQ(project::register_validator(SCRIPTED, script_path.c_str()), 0);
  add("page.scr", SCRIPTED);
  info_view_log log;
  ASSERT_EQ(project::validate_files(nullptr, &log, nullptr, 0, 0), 0);
  auto lines = lines_of(&log);
  ASSERT_FALSE(lines.empty());
  // The text is compared up to " as ", leaving the type string that the script receives open.
  EXPECT_NE(lines.back().text.find("checked " + path("page.scr") + " as "), std::string::npos) << lines.back().text;

  // The slot number depends on what was registered earlier in the process, so it is looked up and
  // not assumed.
  int slot = -1;
  for (int i = 0; i < VALIDATOR_SLOTS && slot < 0; ++i) {
    validator_entry_s entry{};
    project::get_validator(i, &entry);
    if (entry.file_type == SCRIPTED) slot = i;
  }
  ASSERT_GE(slot, 0);
  mapped_data document;
  ASSERT_EQ(document.map_string("text", nullptr, nullptr), 0);
  info_view_log document_log;
  // The empty path selects the document, and with it the script's validate_mapped_text in place of
  // validate_file.
  EXPECT_EQ(project::validate_file_via_script(slot, "", &document, &document_log, nullptr), 0);
  lines = lines_of(&document_log);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().text.find("document as "), std::string::npos);
  // The same script through the first slot of its type.
  info_view_log single;
  EXPECT_EQ(project::validate_file(path("x.scr").c_str(), SCRIPTED, &single, nullptr), 0);
  EXPECT_FALSE(lines_of(&single).empty());

  constexpr int BARE = 0x7A06;
  ASSERT_EQ(project::register_validator(BARE, no_function.c_str()), 0);
  // The script has a main and a helper but no validate_file, which gives a code of its own,
  // distinct from a script that cannot be found.
  EXPECT_EQ(project::validate_file(path("x.bare").c_str(), BARE, &single, nullptr), VALIDATE_SCRIPT_NO_FUNCTION);
  // Another new type is needed, because validate_file asks the first slot of a type and would
  // otherwise run the script registered before.
  constexpr int GONE = 0x7A07;
  ASSERT_EQ(project::register_validator(GONE, path("missing.cx").c_str()), 0);
  EXPECT_LT(project::validate_file(path("x.gone").c_str(), GONE, &single, nullptr), 0);
}

}  // namespace
