// The commands that hand the document on, reaching their objects: Print to
// PDF proposes the PDF beside the document, the properties sheet carries
// the document's title and status, and the proof writes the document into
// its destination, keeping the option set's flags when parameters ran it.
#include "FrameWork/TextEdit/commands/tests/tv_file_fixture.h"

#include <map>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "Platform/win/dialog.h"
#include "Platform/win/tests/modal_steps.h"

namespace fs = std::filesystem;
using namespace tv_file_test;

namespace {

// The texts of a window's controls by id, among the ids asked for.
std::map<int, std::string> control_texts(HWND window, int first, int last) {
  struct collected {
    int first, last;
    std::map<int, std::string> texts;
  } out{first, last, {}};
  win::EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        auto* into = reinterpret_cast<collected*>(data);
        const int id = win::GetDlgCtrlID(child);
        char text[512] = {};
        win::GetWindowTextA(child, text, sizeof text);
        if (id >= into->first && id <= into->last) into->texts[id] = text;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&out));
  return out.texts;
}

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
  if (HasFatalFailure()) return;
  std::string proposed;
  const int result = modal_steps::run("Generate PDF",
                                      {[&](HWND sheet) {
                                         proposed = print::po.destination;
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
  edit();
  std::map<int, std::string> texts;
  const int result = modal_steps::run("ANSI Text File Properties",
                                      {[&](HWND sheet) {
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
  tv_option_set_s& set = tv_option_sets::settings().sets[index];
  set.proof_options = 0x200;
  const tv_option_set_s before = set;
  const std::string destination = path("proof.htm").string();
  parameters("NoQuery: true; DoNotLaunch: true; Destination: " + destination);
  ASSERT_EQ(view->file_launch(11241), 0) << platform::ui_last_box_text();
  const std::string proof = read_bytes(destination);
  EXPECT_NE(proof.find("Proof me"), std::string::npos) << proof;
  EXPECT_EQ(set.proof_options, before.proof_options);
  EXPECT_EQ(set.proof_extended_options, before.proof_extended_options);
}

}  // namespace
