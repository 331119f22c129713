// The commands that hand the document on, reaching their objects: Print to
// PDF proposes the PDF beside the document, the properties sheet carries
// the document's title and status, the proof writes the document into its
// destination (keeping the option set's flags when parameters ran it), and
// a saved version comes back into the window.
#include "FrameWork/TextEdit/commands/tests/tv_file_fixture.h"

#include <map>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/Tools/files/versions.h"
#include "Platform/win/dialog.h"
#include "Platform/win/tests/modal_steps.h"

namespace fs = std::filesystem;
using namespace tv_file_test;

namespace {

// The texts of a window's controls by id, among the ids asked for.
std::map<int, std::string> control_texts(HWND window, int first, int last) {
  // The callback captures nothing, so that it converts to the plain function pointer the call
  // takes. The id range and the map it fills reach it through the LPARAM as this one struct, which
  // lives on the stack until the enumeration has returned.
  struct collected {
    int first, last;
    std::map<int, std::string> texts;
  } out{first, last, {}};
  win::EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        auto* into = reinterpret_cast<collected*>(data);
        const int id = win::GetDlgCtrlID(child);
        // Zeroed for each child, so a control without text gives "" and not the text of the one
        // before. Texts past 511 characters are cut.
        char text[512] = {};
        win::GetWindowTextA(child, text, sizeof text);
        if (id >= into->first && id <= into->last) into->texts[id] = text;
        // FALSE would end the enumeration at this child and leave the later ids out of the map.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&out));
  return out.texts;
}

// Lends the application record a print object for the length of a test. The record holds a bare
// pointer and the fixture owns the object, so the pointer is set after the object is made and
// cleared before it goes.
class TextViewFileOutput : public TextViewFileCommands {
 protected:
  void SetUp() override {
    TextViewFileCommands::SetUp();
    printer = std::make_unique<print>();
    textview::app()->print = printer.get();
  }
  void TearDown() override {
    textview::app()->print = nullptr;
    printer.reset();
    TextViewFileCommands::TearDown();
  }
  std::unique_ptr<print> printer;
};

TEST_F(TextViewFileOutput, PrintToPdfProposesThePdfBesideTheDocument) {
  open("a.htm", "<p>a</p>\r\n", 6401);
  // An ASSERT inside a helper leaves the helper alone, not the test. Without this check the test
  // would go on with a document that did not open.
  if (HasFatalFailure()) return;
  std::string proposed;
  const int result = modal_steps::run("Generate PDF",
                                      {[&](HWND sheet) {
                                         // The proposal is read from the static print::po while
                                         // the dialog is up, before the cancel can change
                                         // anything. For a.htm it has to be a.pdf in the same
                                         // folder.
                                         proposed = print::po.destination;
                                         // Posted, not sent: the step returns first, and the
                                         // dialog handles the cancel from its own message loop.
                                         win::PostMessageA(sheet, win::WM_COMMAND, win::IDCANCEL, 0);
                                       }},
                                      [&] { return view->file_print_to_pdf(); });
  EXPECT_LT(result, 0) << "a cancelled dialog prints nothing";
  EXPECT_EQ(proposed, path("a.pdf").string());
  EXPECT_FALSE(fs::exists(path("a.pdf")));
}

TEST_F(TextViewFileOutput, ThePropertiesSheetIsTitledByTypeAndShowsTheStatus) {
  open("notes.txt", "x\r\n", 6145);
  if (HasFatalFailure()) return;
  // The edit is what puts "Modified" into the status text checked below; it also has to come
  // before the sheet opens, since the texts are read there once.
  edit();
  std::map<int, std::string> texts;
  const int result = modal_steps::run("ANSI Text File Properties",
                                      {[&](HWND sheet) {
                                         // The texts are copied while the sheet still exists, as
                                         // its controls are gone once run returns.
                                         texts = control_texts(sheet, 201, 211);
                                         win::PostMessageA(sheet, win::WM_COMMAND, win::IDCANCEL, 0);
                                       }},
                                      [&] { return view->file_properties(); });
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_EQ(texts[201], "notes.txt");
  EXPECT_EQ(texts[204], "Open for Editing, Modified");
  EXPECT_EQ(texts[210], "Text Document (ANSI)");
}

TEST_F(TextViewFileOutput, TheProofWritesTheDocumentAndParametersLeaveTheSetAlone) {
  open("filing.txt", "<PAGE>\r\nProof me\r\n", 6145);
  if (HasFatalFailure()) return;
  const int index = tv_options::find_option_set(6145, nullptr);
  ASSERT_GE(index, 0);
  // A reference into the shared settings, so the checks at the end see what the launch left there.
  // The copy named before is taken after 0x200 is set and holds the values to compare with.
  tv_option_set_s& set = tv_option_sets::settings().sets[index];
  set.proof_options = 0x200;
  const tv_option_set_s before = set;
  const std::string destination = path("proof.htm").string();
  // The parameters have to be in place before the launch. No modal step is prepared here, so the
  // proof must run through without a dialog waiting for an answer.
  parameters("NoQuery: true; DoNotLaunch: true; Destination: " + destination);
  ASSERT_EQ(view->file_launch(11241), 0) << platform::ui_last_box_text();
  const std::string proof = read_bytes(destination);
  EXPECT_NE(proof.find("Proof me"), std::string::npos) << proof;
  EXPECT_EQ(set.proof_options, before.proof_options);
  EXPECT_EQ(set.proof_extended_options, before.proof_extended_options);
}

}  // namespace

namespace {

// Answers in place of the versions dialog with entry 0. An empty list gives ERROR_CANCEL, so a
// save that kept no version fails the test at its result.
int choose_first_version(const char*, const std::vector<version_entry_s>& list, int) {
  return list.empty() ? ERROR_CANCEL : 0;
}

TEST_F(TextViewFileOutput, AVersionTheSaveKeptComesBackIntoTheWindow) {
  // The view shows a document of the edit manager's, as an opened file is.
  write_bytes(path("kept.txt"), "first\r\n");
  edit_manager manager;
  ASSERT_EQ(manager.init(), 0);
  int index = -1;
  ASSERT_EQ(manager.new_entry(&index), 0);
  // The manager keeps the document and this is a borrowed pointer. The manager is a local of the
  // test, so the view has to let go of the document before the test ends.
  mapped_data* document = manager.get_mapped_data(index);
  ASSERT_EQ(document->map_file(path("kept.txt").c_str(), MD_MAP_UNDO | MD_MAP_SILENT), 0);
  document->file_type = 6145;
  ASSERT_EQ(view->set_map_control_pointer(0, document), 0);
  // Puts the test's manager into the application record and the former one back on leaving the
  // scope, also when an ASSERT returns early. Declared after the manager, it is destroyed first,
  // so the record does not keep a pointer to a dead manager.
  struct manager_in_record {
    void* kept = support::app()->edit_manager;
    explicit manager_in_record(edit_manager* m) { support::app()->edit_manager = m; }
    ~manager_in_record() { support::app()->edit_manager = kept; }
  } in_record(&manager);
  edit("second");
  ASSERT_EQ(view->file_save(0), 0) << "saved with its backup";
  versions_set_dialog_runner(choose_first_version);
  const int result = view->file_versions();
  // Cleared before the result is asserted, so a failure cannot leave the runner behind for later
  // tests.
  versions_set_dialog_runner(nullptr);
  ASSERT_EQ(result, 0) << platform::ui_last_box_text();
  std::vector<char> line(64);
  int length = 0;
  ASSERT_EQ(view->document->read_line(0, line.data(), &length), 0);
  EXPECT_EQ(std::string(line.data(), static_cast<size_t>(length)), "first");
  EXPECT_NE(view->document->edits_since_save, 0u) << "a restored version shows modified";
  EXPECT_EQ(read_bytes(path("kept.txt")), "second\r\nfirst\r\n") << "the file waits for the next save";
  view->set_map_control_pointer(0, nullptr);
}

}  // namespace
