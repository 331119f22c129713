// Documents carried in a submission, written back into a scratch folder:
// a disk file of the stored time and size stays untouched, a different one
// asks (its answer kept for all conflicts when chosen so), Base64 of the
// writer's lines and of one long line, confidentiality words, a load
// without a project, the project's change count, damaged contents, names
// that are not plain file names, and the Conflicting Files dialog itself
// run offscreen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/strings/encoding.h"
#include "Modules/EDGAR/submission/embedded_documents.h"
#include "Modules/EDGAR/submission/tests/reader_test_support.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

using namespace reader_testing;

// Base64 of `bytes` in lines of `line_chars` characters (a multiple of 4).
std::string base64_lines(const std::string& bytes, int line_chars) {
  // Base64 turns 3 bytes into 4 characters, so 60 characters carry 45 bytes, 76 carry 57 and 300
  // carry 225. A multiple of 4 keeps padding out of every line but the last.
  const int per_line = line_chars / 4 * 3;
  std::string out;
  for (size_t at = 0; at < bytes.size(); at += size_t(per_line)) {
    const int count = int(std::min(bytes.size() - at, size_t(per_line)));
    // Twice the byte count plus 8 leaves room for the growth by a third and the terminator: 45
    // bytes give 60 characters in a buffer of 98. The zero fill ends the string wherever the
    // encoder stops.
    std::vector<char> text(size_t(count) * 2 + 8, 0);
    encoding::base64_encode_line(reinterpret_cast<const uint8_t*>(bytes.data() + at), text.data(), count, 0);
    // The leading blanks and the CR LF are part of the contents element, so the decoder has to
    // pass over white space between the Base64 lines.
    out += "        " + std::string(text.data()) + "\r\n";
  }
  return out;
}

// One document to be placed in a submission. The default time lies between the two disk times the
// conflict tests use, 0x01C00000 (older) and 0x01E00000 (newer) in the high half, so a test can
// choose which side is newer by the disk time alone.
struct document_s {
  std::string name;
  std::string content;
  int line_chars = 60;
  bool with_time = true;
  FILETIME time{0x11111111u, 0x01D00000u};
  std::string extra;  // more children before the contents
};

std::string document_xml(const document_s& d) {
  std::string out = "<com:document>\r\n<com:conformedName>" + d.name +
                    "</com:conformedName>\r\n<com:conformedDocumentType>EX-99</com:conformedDocumentType>\r\n"
                    "<com:description>Exhibit</com:description>\r\n" + d.extra +
                    "<!-- Field: Pseudo-Tag; ID: File Size; Data: " + std::to_string(d.content.size()) + " -->\r\n";
  // The two halves of the time are written as signed 32-bit decimals: the default gives "286331153
  // 30408704". A half with its top bit set comes out negative, so a reader must take it back as
  // the same 32 bits.
  if (d.with_time)
    out += "<!-- Field: Pseudo-Tag; ID: File Time; Data: " + std::to_string(int32_t(d.time.dwLowDateTime)) + " " +
           std::to_string(int32_t(d.time.dwHighDateTime)) + " -->\r\n";
  return out + "<com:contents>\r\n" + base64_lines(d.content, d.line_chars) + "</com:contents>\r\n</com:document>\r\n";
}

std::string submission_text(const std::vector<document_s>& documents) {
  std::string inner = "<cor:submissionType>10-K</cor:submissionType>\r\n<cor:documents>\r\n";
  for (const document_s& d : documents) inner += document_xml(d);
  // The period stands after the documents on purpose. A test that finds it in the model's dPeriod
  // knows that the walk went past the documents, and an empty dPeriod shows that it stopped there.
  return body(inner + "</cor:documents>\r\n<cor:periodOfReport>2026-12-31</cor:periodOfReport>\r\n");
}

// The dialog_answers the dialog gives, and what it was shown.
struct shown_s {
  std::string file_name, submission_info, disk_folder;
  bool time_known;
};
// State shared between a test and the runner below, which is a plain function and can capture
// nothing. SetUp resets it; a test that needs other answers halfway through resets it again, which
// also empties the list of shown dialogs.
struct answers_s {
  std::vector<shown_s> shown;
  uint32_t choice = CONFLICT_DISK;
  bool for_all = false;
  int result = 0;
} dialog_answers;

// Stands in for the dialog: it copies what the page was given, since the page belongs to the
// caller, then fills in the choice. A result of 0 counts as an answered dialog; the tests use
// other results for a cancel and for a dialog that cannot open.
int answering_runner(qvxedgar_cf_dlg* page) {
  dialog_answers.shown.push_back({page->file_name, page->submission_info, page->disk_folder, page->time_known});
  page->choice = dialog_answers.choice;
  page->for_all = dialog_answers.for_all;
  return dialog_answers.result;
}

// Joins the halves into one count of 100-nanosecond units, so that two times can be divided and
// compared as numbers.
uint64_t ticks(FILETIME t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

class EmbeddedDocuments : public reader_fixture {
 protected:
  void SetUp() override {
    reader_fixture::SetUp();
    dialog_answers = answers_s{};
    // From here a conflict calls answering_runner and opens no window. TearDown takes the runner
    // out again, so no later test reaches it through this fixture.
    embedded_documents::set_conflict_runner(answering_runner);
    pdb.set_project_filename((folder + "/in.xml").c_str());
    pdb.set_base_path((folder + "/").c_str());
  }
  void TearDown() override { embedded_documents::set_conflict_runner(nullptr); }

  // A disk file beside the submission, with a modified time.
  void on_disk(const std::string& name, const std::string& bytes, FILETIME time) {
    // The write must come before the time is set, because writing gives the file the current time.
    // A failed ASSERT here leaves only this helper; the calling test runs on and shows the failure
    // in its own checks.
    write_file(folder + "/" + name, bytes);
    ASSERT_EQ(file::set_file_times((folder + "/" + name).c_str(), nullptr, &time), 0);
  }
  std::string disk(const std::string& name) { return read_file(folder + "/" + name); }

  pdb_class pdb;
};

TEST_F(EmbeddedDocuments, TheStoredTimeAndSizeLeaveTheDiskFileAlone) {
  project_scope scope(&pdb);
  document_s d{"a.htm", "<p>new</p>"};
  // Both texts are 10 bytes long, so size and time agree and only the bytes differ. The old bytes
  // left on disk show that the contents are not compared when size and time match.
  on_disk("a.htm", "<p>old</p>", d.time);  // same size, same time, other bytes
  EXPECT_EQ(load(submission_text({d})), 0);
  EXPECT_TRUE(dialog_answers.shown.empty());
  EXPECT_EQ(disk("a.htm"), "<p>old</p>");
  EXPECT_TRUE(logged.empty()) << joined(logged);
  ASSERT_EQ(pdb.entry_count(), 1);
  EXPECT_STREQ(pdb.entry(0)->name, "a.htm");
  EXPECT_STREQ(pdb.entry(0)->document_type, "EX-99");
  EXPECT_EQ(pdb.entry(0)->member_flags, 8u);
  // The entry is added to the project, yet the counter stays at 0, so opening a submission does
  // not by itself make the project look edited.
  EXPECT_EQ(pdb.change_counter, 0) << "loading is no change of the project";
}

TEST_F(EmbeddedDocuments, MissingFilesAreWrittenWithTheirTime) {
  project_scope scope(&pdb);
  std::string big;
  // Steps of 7 run through all 256 byte values before they repeat, because 7 and 256 share no
  // factor. The content therefore holds zero bytes, CR and LF, which a decoder working on text
  // strings would damage.
  for (int i = 0; i < 700; ++i) big += char(i * 7);
  // The three line lengths split the 700 bytes differently: 57 bytes a line leave 16 for the last,
  // 225 and 45 both leave 25. Each remainder is one more than a multiple of 3, so every last line
  // ends in "==" padding.
  const document_s docs[] = {{"lines.htm", big, 76}, {"long.htm", big, 300}, {"writer.htm", big, 60}};
  EXPECT_EQ(load(submission_text({docs[0], docs[1], docs[2]})), 0);
  EXPECT_TRUE(logged.empty()) << joined(logged);
  for (const document_s& d : docs) {
    SCOPED_TRACE(d.name);
    EXPECT_EQ(disk(d.name), big);
    FILETIME written{};
    ASSERT_EQ(file::get_modified_time((folder + "/" + d.name).c_str(), &written), 0);
    // Ten million units make one second. Comparing whole seconds lets the test pass on file
    // systems that keep times less finely than 100 nanoseconds.
    EXPECT_EQ(ticks(written) / 10000000u, ticks(d.time) / 10000000u);
  }
  EXPECT_EQ(pdb.entry_count(), 3);
  EXPECT_EQ(pdb.change_counter, 0);
}

TEST_F(EmbeddedDocuments, AConflictAsksAndItsAnswerMayHoldForAll) {
  project_scope scope(&pdb);
  // No stored time: "Unknown", and "Use Newer *" is not offered.
  document_s unknown{"u.htm", "<p>submission</p>"};
  // Leaves the File Time comment out of the XML, so the load has a size but no time to compare.
  // The sizes differ as well: 17 bytes in the submission, 11 on disk.
  unknown.with_time = false;
  on_disk("u.htm", "<p>disk</p>", FILETIME{1u, 0x01D00000u});
  dialog_answers.choice = CONFLICT_DISK;
  EXPECT_EQ(load(submission_text({unknown})), 0);
  ASSERT_EQ(dialog_answers.shown.size(), 1u);
  EXPECT_EQ(dialog_answers.shown[0].submission_info, "Unknown");
  EXPECT_FALSE(dialog_answers.shown[0].time_known);
  EXPECT_EQ(dialog_answers.shown[0].file_name, "u.htm");
  EXPECT_EQ(disk("u.htm"), "<p>disk</p>");

  // "Use Newer *" for all conflicts: asked once, then decided by the times.
  dialog_answers = answers_s{};
  dialog_answers.choice = CONFLICT_NEWER;
  // The answer is to be kept for the rest of the load, so the second and third conflicts must be
  // settled without calling the runner.
  dialog_answers.for_all = true;
  document_s older_on_disk{"o.htm", "<p>submission o</p>"}, newer_on_disk{"n.htm", "<p>submission n</p>"},
      third{"t.htm", "<p>submission t</p>"};
  // The stored time has 0x01D00000 in its high half. This disk copy is older and gets replaced;
  // the next two, at 0x01E00000, are newer and stay.
  on_disk("o.htm", "<p>disk o</p>", FILETIME{0u, 0x01C00000u});
  on_disk("n.htm", "<p>disk n</p>", FILETIME{0u, 0x01E00000u});
  on_disk("t.htm", "<p>disk t</p>", FILETIME{0u, 0x01E00000u});
  EXPECT_EQ(load(submission_text({older_on_disk, newer_on_disk, third})), 0);
  EXPECT_EQ(dialog_answers.shown.size(), 1u);
  EXPECT_EQ(disk("o.htm"), "<p>submission o</p>");
  EXPECT_EQ(disk("n.htm"), "<p>disk n</p>");
  EXPECT_EQ(disk("t.htm"), "<p>disk t</p>");
  // The low four bits of conflict_choice hold the kept answer. It lives in the model and not in
  // the dialog, which is why it still counts in the next load of the same object.
  EXPECT_EQ(model.conflict_choice & 0xFu, CONFLICT_NEWER);
  // The same object asks no more.
  dialog_answers.shown.clear();
  on_disk("o.htm", "<p>changed again</p>", FILETIME{0u, 0x01C00000u});
  EXPECT_EQ(load(submission_text({older_on_disk})), 0);
  EXPECT_TRUE(dialog_answers.shown.empty());
  EXPECT_EQ(disk("o.htm"), "<p>submission o</p>");

  // Cancel ends the whole load.
  qvxedgar fresh;
  // The cancel needs a new qvxedgar: `model` still holds the kept "newer" answer and would settle
  // the conflict without asking, so the result set here would never be returned.
  dialog_answers = answers_s{};
  dialog_answers.result = int(0x82000000u);
  on_disk("o.htm", "<p>disk o</p>", FILETIME{0u, 0x01C00000u});
  mapped_data document;
  ASSERT_EQ(map_text(document, folder + "/in.xml", submission_text({older_on_disk}), 11026), 0);
  info_view_log log;
  // The runner's cancel result comes back unchanged as the result of the load, so a caller can
  // tell a cancel from other failures.
  EXPECT_EQ(fresh.load_eis_file(&document, &log, nullptr), int(0x82000000u));
  EXPECT_STREQ(fresh.dPeriod, "") << "nothing read after the cancel";
  EXPECT_EQ(disk("o.htm"), "<p>disk o</p>");
}

TEST_F(EmbeddedDocuments, ConfidentialityAndEntries) {
  project_scope scope(&pdb);
  struct Case {
    const char* value;
    const char* stored;
  };
  // Of the values tried, "false" and the empty one are stored as "No". Any case of "true" is not
  // the test: even the word "x" gives "Yes", so an unclear value errs towards confidential.
  const Case cases[] = {{"x", "Yes"}, {"false", "No"}, {"TRUE", "Yes"}, {"", "No"}};
  std::vector<document_s> docs;
  for (const Case& c : cases) {
    // Names c0.htm to c3.htm are all different, so no document conflicts with one before it, and
    // entry i belongs to case i.
    document_s d{"c" + std::to_string(docs.size()) + ".htm", "x"};
    d.extra = std::string("<com:confidentiality>") + c.value + "</com:confidentiality>\r\n";
    docs.push_back(d);
  }
  EXPECT_EQ(load(submission_text(docs)), 0);
  // An ASSERT, because the loop below would otherwise ask for entries the project does not have.
  ASSERT_EQ(pdb.entry_count(), int(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].value);
    EXPECT_STREQ(pdb.entry(int(i))->edit_status, cases[i].stored);
  }
}

TEST_F(EmbeddedDocuments, WithoutAProjectFilesAreWrittenAndNothingEntered) {
  // The null scope leaves the load without a current project. `pdb` still exists with its base
  // path set, so its count of 0 shows that it is not used behind the scope's back.
  project_scope scope(nullptr);
  EXPECT_EQ(load(submission_text({{"alone.htm", "<p>alone</p>"}})), 0);
  EXPECT_EQ(disk("alone.htm"), "<p>alone</p>");
  EXPECT_EQ(pdb.entry_count(), 0);
  EXPECT_EQ(model.get_project(), nullptr);
}

TEST_F(EmbeddedDocuments, DamagedContentsAndUnsafeNames) {
  project_scope scope(&pdb);
  // Invalid Base64: logged, the new file keeps what was decoded, the walk goes on.
  const std::string bad = body("<cor:documents><com:document><com:conformedName>bad.htm</com:conformedName>"
                               "<com:contents>\r\nPGh0bWw+\r\n!!!!\r\n</com:contents></com:document></cor:documents>"
                               "<cor:periodOfReport>2026-12-31</cor:periodOfReport>");
  // The first Base64 line is sound and gives the "<html>" checked below; "!" is not in the Base64
  // alphabet, so the second line fails. The load still returns 0: a damaged document costs a
  // message, not the submission.
  EXPECT_EQ(load(bad), 0);
  EXPECT_EQ(count_containing(logged, "    Could not decode file bad.htm"), 1) << joined(logged);
  EXPECT_EQ(disk("bad.htm"), "<html>");
  EXPECT_STREQ(model.dPeriod, "2026-12-31");
  // A damaged copy replaces no file that was there.
  on_disk("bad.htm", "<p>kept</p>", FILETIME{0u, 0x01C00000u});
  dialog_answers.choice = CONFLICT_SUBMISSION;
  // The document carries no stored time, so the load asks, and the answer is to take the
  // submission's copy. The decoding fails again, and the file that was there must come through
  // even so.
  EXPECT_EQ(load(bad), 0);
  EXPECT_EQ(disk("bad.htm"), "<p>kept</p>");

  // A file that cannot be created (a folder stands there): its content is
  // passed over and the walk goes on without more messages.
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "/taken.htm'").c_str()), 0);
  // The second document proves that the walk goes on: it can only be on disk if the contents of
  // the one that could not be created were passed over correctly.
  EXPECT_EQ(load(submission_text({{"taken.htm", "<p>x</p>"}, {"after.htm", "<p>after</p>"}})), 0);
  EXPECT_TRUE(logged.empty()) << joined(logged);
  EXPECT_EQ(disk("after.htm"), "<p>after</p>");
  EXPECT_STREQ(model.dPeriod, "2026-12-31");

  // Names that would leave the folder are never written nor entered.
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "/sub'").c_str()), 0);
  pdb_class other;
  // A second, empty project is made current, because `pdb` already holds entries from the loads
  // above and could not show a count of 0. This scope ends before the outer one, as locals are
  // destroyed in reverse order.
  project_scope inner(&other);
  // The list covers a step to the parent folder, both kinds of slash, "..", Windows device names
  // with and without an extension, a drive prefix and a control character. In "tab\there.htm" the
  // \t is a real tab, followed by "here.htm".
  for (const char* name : {"../escape.htm", "sub/inner.htm", "sub\\inner.htm", "..", "CON", "lpt1.txt", "c:x.htm",
                           "tab\there.htm"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(load(submission_text({{name, "<p>x</p>"}})), 0);
    EXPECT_EQ(count_containing(logged, "not a plain file name"), 1) << joined(logged);
    EXPECT_EQ(other.entry_count(), 0);
  }
  EXPECT_EQ(read_file(folder + "/../escape.htm"), "");
  // The folder "sub" was created above so that this check means something: without it a write to
  // sub/inner.htm would fail by itself and the name rule would not be tested.
  EXPECT_EQ(disk("sub/inner.htm"), "");
  // A name against the EDGAR rules is written, and said so.
  EXPECT_EQ(load(submission_text({{"Upper Case.htm", "<p>x</p>"}})), 0);
  EXPECT_EQ(disk("Upper Case.htm"), "<p>x</p>");
  // One message and one entry: the naming rules only warn, while the plain-file-name rule above
  // refuses the document altogether.
  EXPECT_EQ(logged.size(), 1u) << joined(logged);
  EXPECT_EQ(other.entry_count(), 1);
}

// Without a window system the dialog cannot open: the file on disk stays,
// the walk goes on, and the reason goes to stderr.
TEST_F(EmbeddedDocuments, NoWindowKeepsTheDiskFileAndSaysSo) {
  project_scope scope(&pdb);
  on_disk("w.htm", "<p>disk</p>", FILETIME{1u, 0x01D00000u});
  // A failure that is not the cancel. The load treats the two differently: a cancel ends it with
  // that result, while this one keeps the disk file and the load returns 0.
  dialog_answers.result = int(0x85000000u | 1400u);
  testing::internal::CaptureStderr();
  EXPECT_EQ(load(submission_text({{"w.htm", "<p>submission</p>"}})), 0);
  // Ends the capture begun above, and must come before the checks, so that their own output is not
  // swallowed.
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("w.htm"), std::string::npos) << said;
  EXPECT_NE(said.find("the file on disk is kept"), std::string::npos) << said;
  EXPECT_EQ(disk("w.htm"), "<p>disk</p>");
  EXPECT_STREQ(model.dPeriod, "2026-12-31");
  EXPECT_EQ(pdb.entry_count(), 1);
}

// Runs the same submissions through the real dialog, on Qt's offscreen platform, so no display is
// needed.
class ConflictDialog : public EmbeddedDocuments {
 protected:
  static void SetUpTestSuite() {
    EmbeddedDocuments::SetUpTestSuite();
    // The last argument 0 leaves a platform that is already set in the environment alone, so the
    // test can also be watched in a real window.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
  void SetUp() override {
    EmbeddedDocuments::SetUp();
    // The base SetUp has just installed answering_runner, so this must follow it. With no runner
    // set, a conflict opens the dialog itself.
    embedded_documents::set_conflict_runner(nullptr);
  }
};

// Reads at most 511 characters; longer text is cut and still terminated. The zero fill gives an
// empty string when nothing is read.
std::string text_of(HWND dialog, int id) {
  char text[512] = {};
  win::GetWindowTextA(win::GetDlgItem(dialog, id), text, sizeof text);
  return text;
}

bool checked(HWND dialog, int id) {
  return win::SendMessageA(win::GetDlgItem(dialog, id), win::BM_GETCHECK, 0, 0) == win::BST_CHECKED;
}

TEST_F(ConflictDialog, ShowsBothCopiesAndTakesTheChoice) {
  project_scope scope(&pdb);
  document_s unknown{"u.htm", "<p>submission</p>"};
  unknown.with_time = false;
  document_s second{"v.htm", "<p>submission v</p>"};
  on_disk("u.htm", "<p>disk</p>", FILETIME{1u, 0x01D00000u});
  on_disk("v.htm", "<p>disk v</p>", FILETIME{1u, 0x01D00000u});
  std::vector<std::string> seen;
  // Both start as the opposite of what is expected, so the test fails if the step inside the
  // dialog never runs.
  bool newer_enabled = true, disk_checked = false;
  const int result = modal_steps::run(
      "Conflicting Files",
      {[&](HWND w) {
         // In this dialog 201 is the file name, 202 the folder on disk and 204 the submission's
         // time. The buttons are 301 for the submission's copy, 302 for the disk's, 303 for the
         // newer one and 304 for all conflicts.
         seen = {text_of(w, 201), text_of(w, 202), text_of(w, 204)};
         newer_enabled = win::IsWindowEnabled(win::GetDlgItem(w, 303)) != 0;
         disk_checked = checked(w, 302);
         // BM_SETCHECK changes one button and does not clear its neighbours as a click would. The
         // disk choice is checked at the start, so it has to be cleared by hand before 301 is set.
         win::SendMessageA(win::GetDlgItem(w, 302), win::BM_SETCHECK, win::BST_UNCHECKED, 0);
         win::SendMessageA(win::GetDlgItem(w, 301), win::BM_SETCHECK, win::BST_CHECKED, 0);
         win::SendMessageA(win::GetDlgItem(w, 304), win::BM_SETCHECK, win::BST_CHECKED, 0);
         // Posted, not sent, so this step can return before the dialog handles OK and closes.
         win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
       }},
      [&] { return load(submission_text({unknown, second})); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"u.htm", folder + "/", "Unknown"}));
  EXPECT_FALSE(newer_enabled);
  EXPECT_TRUE(disk_checked);
  // The submission's copies, the second without asking again.
  EXPECT_EQ(disk("u.htm"), "<p>submission</p>");
  // Only one step was given, for one dialog. The second conflict takes the answer kept through
  // button 304.
  EXPECT_EQ(disk("v.htm"), "<p>submission v</p>");
  EXPECT_EQ(model.conflict_choice & 0xFu, CONFLICT_SUBMISSION);
}

}  // namespace
