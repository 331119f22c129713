// The print options dialog run through print::query_options offscreen,
// driven by posted messages under a watchdog: the small printer dialog,
// the project view's captions, NoQuery, the PDF file and page-range
// checks, the paper list, the stored-settings bit, copies without copy
// support, the head and foot checks, the code dialog, the default texts,
// the printer's properties and the module and proof pages. Printers are
// the queues of a private CUPS server.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/print/print_printer.h"
#include "FrameWork/Print/print/print_strings.h"
#include "FrameWork/Print/print/tests/private_cups.h"
#include "FrameWork/Print/proof/print_query.h"
#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Print/proof/proof_options.h"
#include "FrameWork/Print/proof/tests/dialog_fixture.h"
#include "tests/support/dialog_steps.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_resource.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/library.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/printing.h"

using namespace win;
using namespace dialog_steps;

namespace {

using G = pqo_general;
using S = pqo_page;
using H = pqo_header;

// The simple renderer lays text out in table cells of a given width.
std::string cell(const std::string& text) { return "<table><tr><td style='width:4in'>" + text + "</td></tr></table>"; }

// Runs print::query_options against real dialogs and compares what the user enters with what ends
// up in print::po and in the request. print::po is one static record shared by the whole process,
// so the QueryOptions fixture saves it, sets known values and puts it back. A test adjusts that
// record and a request, gives drive its steps and caption, and checks the result, the stored
// options and the message box text afterwards. Controls are read inside steps, since they are gone
// once the dialog closes. HeadFoot adds header and footer texts, and a registered page module
// stands in for modules that add tabs.
const std::vector<int> RANGE_GROUP = {G::ID_RANGE_ALL, G::ID_RANGE_CURRENT, G::ID_RANGE_CHANGED, G::ID_RANGE_LIST};

// The application's frame for popups: keys posted to it drive the menu loop.
LRESULT frame_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Nothing is handled here: the window is needed as a target for posted keys, and the default
  // procedure answers for it.
  return DefWindowProcA(window, message, wparam, lparam);
}

// The stand-in print module below stays in the process's module table once
// a test has registered it: it offers its pages only until that test ends,
// so that a sheet of every module's pages in a later test holds none of its.
bool page_module_offers = false;

// Gives a test a known print::po, a fresh print object and a folder of its own. Tests may change
// print::po freely, as TearDown copies the saved record back. Within one test, though, a confirmed
// dialog leaves its values there for the next drive.
class QueryOptions : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The record is copied before dev_mode is cleared: the earlier pointer survives in the copy,
    // and a test that frees or replaces the device mode does not touch it.
    saved_po = print::po;
    print::po.dev_mode = nullptr;
    printer = std::make_unique<print>();
    // Set after the print object is made, so these values stand whatever its constructor does.
    // Paper size 1 is Letter, the 215.9 mm that a later test measures.
    print::po.setup.paper_size = 1;
    print::po.setup.top_margin = print::po.setup.bottom_margin = PV_INCH_075;
    print::po.setup.left_margin = print::po.setup.right_margin = PV_INCH_050;
    print::po.header_vertical = print::po.header_horizontal = PV_INCH_025;
    print::po.flags = 0;
    platform::ui_reset_box_count();
    const char* base = std::getenv("TMPDIR");
    // The process number and the test's name keep test programs running side by side, and tests
    // within one program, out of each other's folders. Without TMPDIR the folder goes under /tmp.
    folder = std::string(base ? base : "/tmp") + "/query_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    mkdir(folder.c_str(), 0700);
  }
  void TearDown() override {
    page_module_offers = false;
    // The print object goes first, while print::po still holds the test's values; the saved record
    // returns after that, and the base fixture is undone last, in the reverse order of SetUp.
    printer.reset();
    print::po = saved_po;
    print_testing::run("rm -rf '" + folder + "'");
    DialogTest::TearDown();
  }

  // query_options with the steps on the open dialog; its result.
  // `skipped` steps at the end run only when the dialog is still open then.
  int drive(query_options_s* request, const char* caption, std::vector<step> steps, size_t skipped = 0) {
    const char* name = "doc.txt";
    // Taken before the steps are moved away. With four steps and one skipped, exactly three must
    // have run: a dialog that should have closed on OK but stayed open would run the fourth and
    // fail the comparison.
    const size_t count = steps.size() - skipped;
    bool fired = false;
    // The list names the dialogs that can open on top of the main one, with the main caption last.
    // The call under test blocks inside query_options while the steps are worked through.
    const int result = posted_steps::run(caption, {"Insert Head/Foot Code", "Head/Foot Preview", "Printer Properties",
                                                   "Header: HTML Errors", "Footer: HTML Errors", "Destination PDF File",
                                                   "Proof To Default Browser Options", caption},
                                         std::move(steps), [&] { return printer->query_options(request, name); },
                                         &fired);
    EXPECT_FALSE(fired) << caption << " ran into its watchdog";
    EXPECT_EQ(posted_steps::current().next, count) << "every step ran on the open dialog";
    return result;
  }

  // The steps then OK (or Cancel) of the window.
  static std::vector<step> then(std::vector<step> steps, step last) {
    steps.push_back(std::move(last));
    return steps;
  }

  std::unique_ptr<print> printer;
  print_options_s saved_po{};
  std::string folder;
};

TEST_F(QueryOptions, ABareRequestIsTheSmallPrinterDialog) {
  PRIVATE_CUPS_OR_SKIP();
  // Filled by a step while the dialog is open and compared after it has closed, like the other
  // locals that the steps capture by reference.
  std::vector<std::string> listed;
  ASSERT_EQ(drive(nullptr, "Print",
                  then(on("Print",
                          {[&](HWND page) {
                             for (int i = 0; i < SendDlgItemMessageA(page, G::ID_PRINTER, CB_GETCOUNT, 0, 0); ++i) {
                               char name[128] = {};
                               SendDlgItemMessageA(page, G::ID_PRINTER, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name));
                               listed.push_back(name);
                             }
                             // The default printer is chosen; there is nothing but the printer.
                             EXPECT_EQ(text(page, G::ID_PRINTER), "alpha");
                             // A null handle means that the control does not exist in this dialog
                             // at all, which is stronger than the hidden or disabled controls that
                             // other tests look for.
                             EXPECT_EQ(GetDlgItem(page, G::ID_RANGE_ALL), nullptr);
                             EXPECT_EQ(GetDlgItem(page, G::ID_COPIES), nullptr);
                           },
                           choose(G::ID_PRINTER, 1),
                           [](HWND page) {
                             EXPECT_EQ(text(page, G::ID_WHERE), "Room 2");
                             EXPECT_EQ(text(page, G::ID_STATUS), "Idle ");
                           }}),
                       close("Print", IDOK))),
            0);
  EXPECT_EQ(listed, (std::vector<std::string>{"alpha", "beta"}));
  // Row 1 was chosen, so beta must replace the default alpha once OK is pressed. The document name
  // is the one that drive passes in.
  EXPECT_STREQ(print::po.printer_name, "beta");
  EXPECT_EQ(print::po.to_pdf, 0);
  EXPECT_STREQ(printer->document_name, "doc.txt");
}

TEST_F(QueryOptions, TheProjectViewsCaptionsAndItsDisabledChoice) {
  PRIVATE_CUPS_OR_SKIP();
  // The two values differ in the single bit 0x400. What is expected of the "current" choice is
  // worked out from QO_DISABLE_CURRENT below, so both passes run the same checks.
  for (const uint32_t flags : {0x20Fu, 0x60Fu}) {
    query_options_s request{};
    request.flags = flags;
    request.range_caption = "File Range";
    request.all_caption = "Complete Project";
    request.current_caption = "Selected Files";
    // Set again in both passes, so that the dialog opens with "current" stored whether or not that
    // choice can be made.
    print::po.range_mode = PO_RANGE_CURRENT;
    std::vector<std::string> titles;
    platform::ui_reset_box_count();
    const int result = drive(&request, "Print",
                             {on("Print",
                                 [&](HWND page) {
                                   EXPECT_EQ(text(page, G::ID_RANGE_GROUP), "File Range");
                                   EXPECT_EQ(text(page, G::ID_RANGE_ALL), "Complete Project");
                                   EXPECT_EQ(text(page, G::ID_RANGE_CURRENT), "Selected Files");
                                   const bool disabled = flags & QO_DISABLE_CURRENT;
                                   EXPECT_EQ(enabled(page, G::ID_RANGE_CURRENT), !disabled) << flags;
                                   // A stored "current" range that cannot be chosen shows as the whole.
                                   EXPECT_EQ(checked(page, G::ID_RANGE_CURRENT), !disabled) << flags;
                                   EXPECT_EQ(checked(page, G::ID_RANGE_ALL), disabled) << flags;
                                   EXPECT_FALSE(visible(page, G::ID_RANGE_CHANGED));
                                   HWND tabs =
                                       reinterpret_cast<HWND>(SendMessageA(GetParent(page), PSM_GETTABCONTROL, 0, 0));
                                   const int count = static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
                                   for (int i = 0; i < count; ++i) {
                                     char title[64] = {};
                                     TCITEMA item{};
                                     item.mask = TCIF_TEXT;
                                     // The tab control copies its title into this buffer, so the
                                     // pointer and the size have to be set for each request, and
                                     // the text is kept before the buffer goes out of scope.
                                     item.pszText = title;
                                     item.cchTextMax = sizeof title;
                                     SendMessageA(tabs, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
                                     titles.push_back(title);
                                   }
                                 }),
                              close("Print", IDCANCEL)});
    // Cancelling is reported to the caller as a result of its own, not as 0, so it cannot be taken
    // for a confirmed dialog.
    EXPECT_EQ(result, ERROR_CANCEL);
    // The copies' arrows take the widest range their control holds, without an internal error.
    EXPECT_EQ(platform::ui_box_count(), 0u) << platform::ui_last_box_text();
    EXPECT_EQ(titles, (std::vector<std::string>{"Print", "Page Setup", "Head/Foot"})) << flags;
    // Cancel stores nothing.
    EXPECT_EQ(print::po.range_mode, PO_RANGE_CURRENT);
  }
}

TEST_F(QueryOptions, NoQueryShowsNothingAndJustCreatesThePdf) {
  char parameters[] = "NoQuery: true";
  // Points the application record at a local array. The base fixture's TearDown puts the earlier
  // pointer back, so the record does not keep an address inside this finished test.
  support::app()->c_function_params = parameters;
  query_options_s request{};
  request.flags = QO_PDF | QO_RANGE | QO_PROOF;
  request.proof_options = PRF_ADD_COVER_PAGE;
  request.proof_column_limit = 25;
  // Starts from another action so that the expected PDF_ACTION_NONE shows a change made by the
  // call, not a value that was there before.
  print::po.pdf_action = PDF_ACTION_PREVIEW_LOCAL;
  // Called directly and not through drive: no dialog opens, so there would be nothing for steps to
  // work on.
  EXPECT_EQ(printer->query_options(&request, "doc.txt"), 0);
  EXPECT_EQ(print::po.pdf_action, PDF_ACTION_NONE);
  EXPECT_EQ(print::po.to_pdf, 1);
  // The request is given the address of the shared record, not a copy of it; likewise page_setup
  // below points at the setup inside that record.
  EXPECT_EQ(request.settings, &print::po);
  EXPECT_EQ(request.proof_options, PRF_ADD_COVER_PAGE);
  EXPECT_EQ(request.proof_column_limit, 25);
  EXPECT_EQ(request.page_setup, &print::po.setup);
}

TEST_F(QueryOptions, ThePdfFileMustBeQualifiedAndWritable) {
  const struct {
    std::string file;
    const char* message;  // null: accepted
  } cases[] = {
      {"out.pdf", "Filename requires a qualified path."},
      {"/nonexistent_query_folder/out.pdf", "Error accessing the destination PDF file: "},
      {folder, "Error accessing the destination PDF file: "},  // a folder
      {folder + "/new.pdf", nullptr},
  };
  for (const auto& c : cases) {
    query_options_s request{};
    request.flags = QO_PDF | QO_RANGE;
    // The count starts again for each row, because the accepted row expects that no box was shown
    // at all.
    platform::ui_reset_box_count();
    bool open_after = false;
    bool focused = false;
    const int result = drive(&request, "Generate PDF",
                             {on("Generate PDF", type(G::ID_PDF_FILE, c.file)),
                              on("Generate PDF", choose(G::ID_PDF_RESULT, PDF_ACTION_MAIL)),
                              close("Generate PDF", IDOK),
                              [&] {
                                // This step looks for the sheet itself, since the sheet may be
                                // gone. After a refusal it is still open with the focus on the
                                // file field, and the posted Cancel ends it. After an accepted
                                // name the step may stay unrun, which is why one skipped step is
                                // passed below.
                                HWND sheet = FindWindowA(nullptr, "Generate PDF");
                                open_after = sheet != nullptr;
                                if (sheet) focused = GetFocus() == GetDlgItem(page_of(sheet), G::ID_PDF_FILE);
                                if (sheet) PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
                              }},
                             c.message ? 0 : 1);
    if (c.message) {
      EXPECT_EQ(result, ERROR_CANCEL) << c.file;
      EXPECT_TRUE(open_after) << c.file;
      EXPECT_TRUE(focused) << c.file;
      EXPECT_NE(platform::ui_last_box_text().find(c.message), std::string::npos)
          << c.file << ": " << platform::ui_last_box_text();
    } else {
      EXPECT_EQ(result, 0) << c.file;
      EXPECT_FALSE(open_after);
      EXPECT_EQ(platform::ui_box_count(), 0u) << platform::ui_last_box_text();
      // The row's file lies in the test's own folder, so the name is both fully qualified and in a
      // place that can be written to.
      EXPECT_EQ(print::po.destination, c.file);
      EXPECT_EQ(print::po.pdf_action, PDF_ACTION_MAIL);
      struct stat info {};
      EXPECT_NE(stat(c.file.c_str(), &info), 0) << "checking the file does not make it";
    }
  }
}

TEST_F(QueryOptions, BrowseChoosesThePdfFileInTheSaveDialog) {
  query_options_s request{};
  request.flags = QO_PDF | QO_RANGE;
  // The stored destination supplies the folder. Just "chosen.pdf" is typed in the save dialog, yet
  // the result must be that name inside this folder.
  std::snprintf(print::po.destination, sizeof print::po.destination, "%s/start.pdf", folder.c_str());
  constexpr int NAME_FIELD = 105;  // the file dialog's name
  std::string chosen;
  ASSERT_EQ(drive(&request, "Generate PDF",
                  {on("Generate PDF", press(G::ID_BROWSE)), posted_steps::wait_for("Destination PDF File"),
                   on("Destination PDF File", type(NAME_FIELD, "chosen.pdf")), close("Destination PDF File", IDOK),
                   on("Generate PDF", [&](HWND page) { chosen = text(page, G::ID_PDF_FILE); }),
                   close("Generate PDF", IDOK)}),
            0);
  EXPECT_EQ(chosen, folder + "/chosen.pdf");
  // The field held the new name as soon as the save dialog closed; the stored option is compared
  // after OK has confirmed the sheet as well.
  EXPECT_EQ(print::po.destination, folder + "/chosen.pdf");
}

TEST_F(QueryOptions, PageRangesAreCheckedByTheRangeGrammar) {
  const struct {
    const char* text;  // null: no choice checked
    bool accepted;
    const char* message;
  } cases[] = {
      {"1,3,5,7", true, nullptr},
      {"10-", true, nullptr},
      {"1-15, 20-35", true, nullptr},
      {"abc", false, "Error in specified Page Range: "},
      {"0", false, "Error in specified Page Range: "},
      {"", false, "Page Range"},
      {nullptr, false, "Select a Page Range to continue."},
  };
  for (const auto& c : cases) {
    query_options_s request{};
    request.flags = QO_PDF | QO_RANGE;
    std::snprintf(print::po.destination, sizeof print::po.destination, "%s/out.pdf", folder.c_str());
    // Reset for each row, because an accepted row stores PO_RANGE_LIST. A refused row must leave
    // this value as it was, which the last check of the loop compares.
    print::po.range_mode = PO_RANGE_ALL;
    platform::ui_reset_box_count();
    const char* entered = c.text;
    const int result =
        drive(&request, "Generate PDF",
              {on("Generate PDF",
                  [entered](HWND page) {
                    // The check marks are set by message without a click, and the four buttons are
                    // cleared first. With a null text they all stay clear, a state in which OK
                    // must ask for a choice; with an empty text the list button is checked but has
                    // no pages.
                    for (int id : RANGE_GROUP) SendDlgItemMessageA(page, id, BM_SETCHECK, BST_UNCHECKED, 0);
                    if (entered) {
                      SendDlgItemMessageA(page, G::ID_RANGE_LIST, BM_SETCHECK, BST_CHECKED, 0);
                      SetDlgItemTextA(page, G::ID_RANGE_TEXT, entered);
                    }
                  }),
               close("Generate PDF", IDOK),
               [] {
                 // Needed for the refused rows, where OK leaves the sheet open. For an accepted
                 // row the sheet is already closed, so this last step counts as skipped.
                 if (HWND sheet = FindWindowA(nullptr, "Generate PDF")) PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
               }},
              c.accepted ? 1 : 0);
    // A null pointer must not be made into a string, so the row without a choice gets a name of
    // its own for the messages.
    const std::string shown = c.text ? c.text : "(none)";
    if (c.accepted) {
      EXPECT_EQ(result, 0) << shown << ": " << platform::ui_last_box_text();
      EXPECT_EQ(print::po.range_mode, PO_RANGE_LIST) << shown;
      EXPECT_STREQ(print::po.range_text, c.text);
    } else {
      EXPECT_EQ(result, ERROR_CANCEL) << shown;
      EXPECT_NE(platform::ui_last_box_text().find(c.message), std::string::npos)
          << shown << ": " << platform::ui_last_box_text();
      EXPECT_EQ(print::po.range_mode, PO_RANGE_ALL);
    }
  }
  // The grammar's message comes with the examples of the help text.
  EXPECT_NE(std::string(print_strings::text(print_strings::MSG_BAD_RANGE)).find("1,3,5,7"), std::string::npos);
}

TEST_F(QueryOptions, ThePaperListIsSortedWithoutCaseAndDropsTheOrderingZero) {
  query_options_s request{};
  request.flags = QO_PDF | QO_RANGE | QO_PAGE_SETUP;
  // Paper 9 is A4, so the chosen text shows that the entry is found by its code although the list
  // is sorted by name.
  print::po.setup.paper_size = 9;
  std::vector<std::string> papers;
  std::string chosen;
  drive(&request, "Generate PDF",
        {tab("Generate PDF", 1), on("Generate PDF",
                                    [&](HWND page) {
                                      const int count = static_cast<int>(SendDlgItemMessageA(page, S::ID_SIZE, CB_GETCOUNT, 0, 0));
                                      for (int i = 0; i < count; ++i) {
                                        char name[80] = {};
                                        SendDlgItemMessageA(page, S::ID_SIZE, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name));
                                        papers.push_back(name);
                                      }
                                      chosen = text(page, S::ID_SIZE);
                                      // A PDF has no paper source to choose.
                                      EXPECT_FALSE(enabled(page, S::ID_SOURCE));
                                      EXPECT_EQ(text(page, S::ID_SOURCE), "Default (printer settings)");
                                    }),
         close("Generate PDF", IDCANCEL)});
  ASSERT_EQ(papers.size(), 66u);  // codes 1 to 68 without the two reserved ones
  EXPECT_EQ(chosen, "A4 210 x 297 mm");
  auto lower = [](std::string s) {
    for (char& ch : s)
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    return s;
  };
  auto position = [&](const std::string& name) {
    for (size_t i = 0; i < papers.size(); ++i)
      if (papers[i] == name) return static_cast<int>(i);
    // Not found is -1, so the check for the name with its zero can ask for exactly that value. The
    // name without it is first required to be at 0 or above, as -1 would also pass the "less than"
    // check.
    return -1;
  };
  // "09 x 11 in" orders before "10 x 11 in" and is shown without its zero.
  ASSERT_GE(position("9 x 11 in"), 0);
  EXPECT_EQ(position("09 x 11 in"), -1);
  EXPECT_LT(position("9 x 11 in"), position("10 x 11 in"));
  EXPECT_EQ(position("6 3/4 Envelope 3 5/8 x 6 1/2 in"), 0);
  for (size_t i = 1; i < papers.size(); ++i) {
    // The list is ordered with a leading zero that it does not show, so the zero is put back
    // before comparing. "9 x 11 in" becomes "09 x 11 in" and sorts before "10 x 11 in"; compared
    // as shown, the 9 would come after the 1.
    const std::string a = papers[i - 1][0] == '9' || papers[i - 1][0] == '6' ? "0" + papers[i - 1] : papers[i - 1];
    const std::string b = papers[i][0] == '9' || papers[i][0] == '6' ? "0" + papers[i] : papers[i];
    EXPECT_LE(lower(a), lower(b)) << a << " / " << b;
  }
}

TEST_F(QueryOptions, ChangedPaperSettingsMarkTheStoredOptions) {
  const struct {
    const char* what;
    std::vector<page_step> changes;
    bool marked;
    int paper_size, orientation;
  } cases[] = {
      {"nothing", {}, false, 1, 1},
      {"paper size", {[](HWND page) {
                        // The row is found by its text because its place depends on the sorting; a
                        // start of -1 searches the list from the top. choose then makes a step
                        // that is run at once on this page.
                        const int a4 = static_cast<int>(
                            SendDlgItemMessageA(page, S::ID_SIZE, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>("A4 210 x 297 mm")));
                        choose(S::ID_SIZE, a4)(page);
                      }},
       true, 9, 1},
      {"orientation by the picture", {press(S::ID_PICTURE)}, true, 1, 2},
      {"paper source", {choose(S::ID_SOURCE, 4)}, true, 1, 1},
  };
  for (const auto& c : cases) {
    query_options_s request{};
    request.flags = QO_RANGE | QO_PAGE_SETUP | QO_PDF;
    // Each row starts from the same unmarked Letter portrait page, as the confirmed sheet of the
    // row before has stored its changes here.
    print::po.flags = 0;
    print::po.setup.paper_size = 1;
    print::po.setup.orientation = 1;
    print::po.setup.paper_source = 0;
    std::snprintf(print::po.destination, sizeof print::po.destination, "%s/out.pdf", folder.c_str());
    page_setup_s seen{};
    std::vector<step> steps = {tab("Generate PDF", 1)};
    for (const page_step& change : c.changes) steps.push_back(on("Generate PDF", change));
    // Copied while the sheet is still open, after the row's changes and before OK, so it shows
    // what a module's page would find through the request at that moment.
    steps.push_back(on("Generate PDF", [&](HWND) { seen = *request.page_setup; }));
    steps.push_back(close("Generate PDF", IDOK));
    ASSERT_EQ(drive(&request, "Generate PDF", steps), 0) << c.what << ": " << platform::ui_last_box_text();
    // The comparison with 0 turns the flag bit into a true or false value that can be compared
    // with the row's. The row without changes confirms the sheet too, so pressing OK by itself
    // must not set the mark.
    EXPECT_EQ((print::po.flags & PO_OVERRIDE_DEVICE) != 0, c.marked) << c.what;
    EXPECT_EQ(print::po.setup.paper_size, c.paper_size) << c.what;
    EXPECT_EQ(print::po.setup.orientation, c.orientation) << c.what;
    // Module pages see the page being edited, measured in twips.
    EXPECT_EQ(seen.paper_width, 12219) << c.what;  // 215.9 mm
    EXPECT_GT(print::po.setup.left_twips, 0) << c.what;
  }
}

TEST_F(QueryOptions, APaperThatIsNotListedMustBeChosen) {
  // A custom paper (code 0) matches no entry of the list: nothing is selected.
  const struct {
    int paper_size, paper_source;
    const char* message;
  } cases[] = {{0, 0, "Select \"Paper Size\" value to continue."},
               {1, -1, "Select \"Paper Source\" value to continue."}};
  for (const auto& c : cases) {
    query_options_s request{};
    request.flags = QO_RANGE | QO_PAGE_SETUP | QO_PDF;
    // One row spoils the size and leaves the source valid, the other does the reverse, so each
    // message can come from one cause alone.
    print::po.setup.paper_size = c.paper_size;
    print::po.setup.paper_source = c.paper_source;
    std::snprintf(print::po.destination, sizeof print::po.destination, "%s/out.pdf", folder.c_str());
    platform::ui_reset_box_count();
    bool focused = false;
    const int result = drive(&request, "Generate PDF",
                             {tab("Generate PDF", 1),
                              on("Generate PDF",
                                 [&](HWND page) { EXPECT_EQ(selected(page, S::ID_SIZE) < 0, c.paper_size == 0); }),
                              close("Generate PDF", IDOK),
                              on("Generate PDF",
                                 [&](HWND page) {
                                   // (A PDF's source list is disabled and cannot take the focus.)
                                   focused = c.paper_size != 0 || GetFocus() == GetDlgItem(page, S::ID_SIZE);
                                 }),
                              close("Generate PDF", IDCANCEL)});
    // OK was refused, so the sheet was still there for the two steps after it, and the closing
    // Cancel decides the result.
    EXPECT_EQ(result, ERROR_CANCEL) << c.message;
    EXPECT_NE(platform::ui_last_box_text().find(c.message), std::string::npos) << platform::ui_last_box_text();
    EXPECT_TRUE(focused) << c.message;
    EXPECT_EQ(print::po.setup.paper_size, c.paper_size);
  }
}

TEST_F(QueryOptions, MarginsAreMeasurementsThatMustBeValid) {
  query_options_s request{};
  request.flags = QO_RANGE | QO_PAGE_SETUP | QO_PDF;
  std::snprintf(print::po.destination, sizeof print::po.destination, "%s/out.pdf", folder.c_str());
  std::string shown;
  ASSERT_EQ(drive(&request, "Generate PDF",
                  {tab("Generate PDF", 1), on("Generate PDF", [&](HWND page) { shown = text(page, S::ID_TOP); }),
                   on("Generate PDF", type(S::ID_LEFT, "2cm")), close("Generate PDF", IDOK)}),
            0);
  // The field shows the 0.75 inch margin of the fixture; the test is for the start of the text, so
  // a unit after the number is allowed.
  EXPECT_EQ(shown.rfind("0.75", 0), 0u) << shown;
  EXPECT_EQ(print::po.setup.top_margin, PV_INCH_075);
  EXPECT_NE(print::po.setup.left_margin, PV_INCH_050);
  // 2 cm divided by 2.54 and multiplied by 1440 is about 1133.9. The bounds leave room for the
  // rounding between the units but not for a value taken as inches.
  EXPECT_GT(print::po.setup.left_twips, 1100);  // 2 cm is 1134 twips
  EXPECT_LT(print::po.setup.left_twips, 1140);

  platform::ui_reset_box_count();
  // A second sheet on the same record. "wide" is no measurement, so OK shows a box and keeps the
  // sheet open for the Cancel after it, and the stored top margin stays.
  const int result = drive(&request, "Generate PDF",
                           {tab("Generate PDF", 1), on("Generate PDF", type(S::ID_TOP, "wide")),
                            close("Generate PDF", IDOK), close("Generate PDF", IDCANCEL)});
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_GE(platform::ui_box_count(), 1u);
  EXPECT_EQ(print::po.setup.top_margin, PV_INCH_075);
}

TEST_F(QueryOptions, CopiesFollowThePrintersSupportAndMarkWhenChanged) {
  PRIVATE_CUPS_OR_SKIP();
  std::snprintf(print::po.printer_name, sizeof print::po.printer_name, "alpha");
  print::po.copies = 1;
  // The printer's device mode without copies: the field is disabled.
  DEVMODEA* plain = nullptr;
  ASSERT_EQ(print_printer::open_device_mode("alpha", &plain), 0u);
  // dmFields tells which members of a device mode count. With the copies and collate bits cleared,
  // the printer appears to support neither, and the count, its arrows, the collate box and its
  // picture must be disabled.
  plain->dmFields &= ~(DM_COPIES | DM_COLLATE);
  print::po.dev_mode = plain;
  query_options_s request{};
  request.flags = QO_RANGE;
  ASSERT_EQ(drive(&request, "Print",
                  {on("Print",
                      [](HWND page) {
                        EXPECT_FALSE(enabled(page, G::ID_COPIES));
                        EXPECT_FALSE(enabled(page, G::ID_COPIES_UPDOWN));
                        EXPECT_FALSE(enabled(page, G::ID_COLLATE));
                        EXPECT_FALSE(enabled(page, G::ID_COLLATE_PICTURE));
                      }),
                   close("Print", IDOK)}),
            0);
  EXPECT_EQ(print::po.flags & PO_OVERRIDE_DEVICE, 0u);
  // With copy support: the same count leaves the mark off, another sets it.
  print_printer::free_device_mode(print::po.dev_mode);
  print::po.dev_mode = nullptr;
  for (const char* copies : {"1", "3"}) {
    // The flags are cleared for each pass while the stored count carries over. Typing 1 over a
    // stored 1 must leave the mark off; typing 3 over it must set the mark.
    print::po.flags = 0;
    ASSERT_EQ(drive(&request, "Print",
                    {on("Print",
                        [](HWND page) {
                          EXPECT_TRUE(enabled(page, G::ID_COPIES));
                          EXPECT_TRUE(enabled(page, G::ID_COLLATE));
                        }),
                     on("Print", type(G::ID_COPIES, copies)), close("Print", IDOK)}),
              0);
    EXPECT_EQ(print::po.copies, std::atoi(copies));
    EXPECT_EQ((print::po.flags & PO_OVERRIDE_DEVICE) != 0, std::strcmp(copies, "3") == 0) << copies;
  }
  // A count of 0 is refused.
  platform::ui_reset_box_count();
  // The refused 0 leaves the sheet open for Cancel, and the 3 from the last pass of the loop must
  // still be stored.
  EXPECT_EQ(drive(&request, "Print", {on("Print", type(G::ID_COPIES, "0")), close("Print", IDOK), close("Print", IDCANCEL)}),
            ERROR_CANCEL);
  EXPECT_GE(platform::ui_box_count(), 1u);
  EXPECT_EQ(print::po.copies, 3);
}

TEST_F(QueryOptions, PropertiesEditThePrintersDeviceMode) {
  PRIVATE_CUPS_OR_SKIP();
  std::snprintf(print::po.printer_name, sizeof print::po.printer_name, "beta");
  query_options_s request{};
  request.flags = QO_RANGE;
  std::string orientation;
  ASSERT_EQ(drive(&request, "Print",
                  {on("Print", press(G::ID_PROPERTIES)), posted_steps::wait_for("Printer Properties"),
                   on("Printer Properties",
                      [](HWND page) {
                        using P = printer_properties;
                        EXPECT_TRUE(checked(page, P::ID_PORTRAIT));
                        EXPECT_EQ(text(page, P::ID_PAPER), "Letter 8 1/2 x 11 in");
                        EXPECT_EQ(text(page, P::ID_COPIES), "1");
                        choose_radio({P::ID_PORTRAIT, P::ID_LANDSCAPE}, P::ID_LANDSCAPE)(page);
                        const int a4 = static_cast<int>(
                            SendDlgItemMessageA(page, P::ID_PAPER, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>("A4 210 x 297 mm")));
                        // Selecting by message sends the dialog no change notice, so the paper and
                        // the copies typed below are taken up when its OK is pressed.
                        SendDlgItemMessageA(page, P::ID_PAPER, CB_SETCURSEL, a4, 0);
                        SetDlgItemTextA(page, P::ID_COPIES, "2");
                      }),
                   close("Printer Properties", IDOK),
                   on("Print", [&](HWND page) { orientation = text(page, G::ID_ORIENTATION); }),
                   close("Print", IDCANCEL)}),
            ERROR_CANCEL);
  // The device mode stays even when the options are cancelled.
  ASSERT_NE(print::po.dev_mode, nullptr);
  EXPECT_EQ(print::po.dev_mode->dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(print::po.dev_mode->dmPaperSize, 9);
  EXPECT_EQ(print::po.dev_mode->dmCopies, 2);
  EXPECT_EQ(orientation, "Landscape");
  // Another printer does not inherit it.
  request.flags = QO_RANGE;
  // Row 0 is alpha, while the device mode edited above belongs to beta. Merely choosing the other
  // printer must replace it, even though this sheet is cancelled too, and the landscape setting
  // must not carry over.
  ASSERT_EQ(drive(&request, "Print", {on("Print", choose(G::ID_PRINTER, 0)), close("Print", IDCANCEL)}),
            ERROR_CANCEL);
  ASSERT_NE(print::po.dev_mode, nullptr);
  EXPECT_STREQ(print::po.dev_mode->dmDeviceName, "alpha");
  EXPECT_EQ(print::po.dev_mode->dmOrientation, DMORIENT_PORTRAIT);
}

TEST_F(QueryOptions, APrinterThatCannotBeOpenedIsAnInternalErrorAndThePageStays) {
  PRIVATE_CUPS_OR_SKIP();
  auto& server = print_testing::private_cups::get();
  server.lp("lpadmin -p gamma -E -v file:///dev/null");
  std::snprintf(print::po.printer_name, sizeof print::po.printer_name, "gamma");
  query_options_s request{};
  request.flags = QO_RANGE;
  // Starts as true so that the check fails if the step that looks for the window does not run.
  bool properties_opened = true;
  std::string status;
  ASSERT_EQ(drive(&request, "Print",
                  {on("Print", [&](HWND page) { EXPECT_EQ(text(page, G::ID_PRINTER), "gamma"); }),
                   [&] {
                     // The queue is deleted while the open sheet still shows it as chosen, which
                     // leaves a name that the server no longer knows. The box count is reset after
                     // that, so what is counted later comes from pressing Properties.
                     server.lp("lpadmin -x gamma");
                     platform::ui_reset_box_count();
                   },
                   on("Print", press(G::ID_PROPERTIES)),
                   [&] { properties_opened = FindWindowA(nullptr, "Printer Properties") != nullptr; },
                   on("Print", [&](HWND page) { status = text(page, G::ID_STATUS); }), close("Print", IDCANCEL)}),
            ERROR_CANCEL);
  EXPECT_FALSE(properties_opened);
  EXPECT_GE(platform::ui_box_count(), 1u);
  // The box has to name the function that failed, which tells this internal error from an ordinary
  // message to the user.
  EXPECT_NE(platform::ui_last_box_text().find("i_print::query_printer_settings"), std::string::npos)
      << platform::ui_last_box_text();
  EXPECT_EQ(status, "Idle ");  // as it was
}

// ---- Head/Foot ----

class HeadFoot : public QueryOptions {
 protected:
  void SetUp() override {
    QueryOptions::SetUp();
    // A qualified file in an existing folder, since OK on a PDF sheet checks the destination as
    // well; without it the header and footer tests could be stopped by that check.
    std::snprintf(print::po.destination, sizeof print::po.destination, "%s/out.pdf", folder.c_str());
    std::snprintf(print::po.header_data, sizeof print::po.header_data, "%s", cell("Page [page-no]").c_str());
    std::snprintf(print::po.footer_data, sizeof print::po.footer_data, "%s", cell("End").c_str());
  }
  // Head/Foot is tab 1 with these flags. Adding QO_PAGE_SETUP puts Page Setup before it and moves
  // it to tab 2, so the tab numbers in a test depend on what it passes as extra.
  query_options_s request_with(uint32_t extra = 0) {
    query_options_s request{};
    request.flags = QO_PDF | QO_RANGE | QO_HEAD_FOOT | extra;
    return request;
  }
};

TEST_F(HeadFoot, AnUnknownCodeCannotBeConfirmedAndTheCaretMarksIt) {
  auto request = request_with();
  int caret = -1;
  const int result = drive(&request, "Generate PDF",
                           {tab("Generate PDF", 1), on("Generate PDF", type(H::ID_HEAD, "<P>Page [page-no] of [nonsense]</P>")),
                            close("Generate PDF", IDOK),
                            on("Generate PDF",
                               [&](HWND page) {
                                 DWORD start = 0, end = 0;
                                 // The edit control writes the ends of its selection through the
                                 // two pointers; the start is where the refusal put the caret.
                                 SendDlgItemMessageA(page, H::ID_HEAD, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                                     reinterpret_cast<LPARAM>(&end));
                                 caret = static_cast<int>(start);
                               }),
                            close("Generate PDF", IDCANCEL)});
  EXPECT_EQ(result, ERROR_CANCEL);
  // The paragraph tag takes positions 0 to 2, "Page " 3 to 7, "[page-no]" 8 to 16 and " of " 17 to
  // 20, so the second code begins at 21. The valid code before it must not be marked.
  EXPECT_EQ(caret, 21);  // the "[" of "[nonsense]"
  EXPECT_NE(platform::ui_last_box_text().find("Invalid substitution code in \"Head\":"), std::string::npos)
      << platform::ui_last_box_text();
  EXPECT_EQ(print::po.header_data, cell("Page [page-no]"));
}

TEST_F(HeadFoot, HtmlErrorsAreListedAndKeepThePageOpen) {
  auto request = request_with();
  bool listed = false;
  // The footer leaves its table open and closes tags that were not opened. OK then brings up the
  // error list over the sheet, so the steps wait for that window, close it, and find the sheet
  // still open to be cancelled.
  const int result = drive(&request, "Generate PDF",
                           {tab("Generate PDF", 1), on("Generate PDF", type(H::ID_FOOT, "<TABLE><TR><TD>x</TD></P></BOGUS>")),
                            close("Generate PDF", IDOK), posted_steps::wait_for("Footer: HTML Errors"),
                            [&] { listed = true; }, close("Footer: HTML Errors", IDOK),
                            close("Generate PDF", IDCANCEL)});
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_TRUE(listed);
}

TEST_F(HeadFoot, ConfirmedTextsAndTheProofHeaderBoxAreStored) {
  auto request = request_with();
  // Starts at 0 so that one click on the box must bring 1. The click is made on the first tab
  // before the sheet moves to Head/Foot, and OK has to store the entries of both tabs.
  print::po.header_flag = 0;
  ASSERT_EQ(drive(&request, "Generate PDF",
                  {on("Generate PDF", [](HWND page) { EXPECT_TRUE(visible(page, G::ID_PROOF_HEAD)); }),
                   on("Generate PDF", click(G::ID_PROOF_HEAD)), tab("Generate PDF", 1),
                   on("Generate PDF", type(H::ID_FOOT, cell("[seq-no]/[seq-pages]"))),
                   on("Generate PDF", type(H::ID_VERTICAL, "0.5in")), close("Generate PDF", IDOK)}),
            0);
  EXPECT_EQ(print::po.footer_data, cell("[seq-no]/[seq-pages]"));
  // "0.5in" is converted to the same unit as the constant, so the two can be compared exactly.
  EXPECT_EQ(print::po.header_vertical, PV_INCH_050);
  EXPECT_EQ(print::po.header_flag, 1);
  // Without the tab the box is not offered.
  query_options_s plain{};
  plain.flags = QO_PDF | QO_RANGE;
  ASSERT_EQ(drive(&plain, "Generate PDF",
                  {on("Generate PDF", [](HWND page) { EXPECT_FALSE(visible(page, G::ID_PROOF_HEAD)); }),
                   close("Generate PDF", IDCANCEL)}),
            ERROR_CANCEL);
}

TEST_F(HeadFoot, TheChosenCodeReplacesTheSelectionAtTheCaret) {
  auto request = request_with();
  std::string after;
  int caret = -1;
  // Starts as true, so the step must have run and found the button disabled for the check to pass.
  bool code_enabled_before = true;
  // The place of the two letters is worked out from the full cell text, because the table tags
  // stand before them.
  const int marked = static_cast<int>(cell("Page XX").find("XX"));
  ASSERT_EQ(drive(&request, "Generate PDF",
                  {tab("Generate PDF", 1),
                   on("Generate PDF",
                      [&](HWND page) {
                        code_enabled_before = enabled(page, H::ID_CODE);
                        SetDlgItemTextA(page, H::ID_FOOT, cell("Page XX").c_str());
                        // The focus decides which of the two fields receives the code, and until
                        // one has it the code button is disabled. The selection covers just the
                        // two letters, so the code must replace them and leave the text around
                        // them.
                        SetFocus(GetDlgItem(page, H::ID_FOOT));
                        SendDlgItemMessageA(page, H::ID_FOOT, EM_SETSEL, marked, marked + 2);
                      }),
                   on("Generate PDF", [](HWND page) { EXPECT_TRUE(enabled(page, H::ID_CODE)); }),
                   on("Generate PDF", press(H::ID_CODE)), posted_steps::wait_for("Insert Head/Foot Code"),
                   on("Insert Head/Foot Code",
                      [](HWND page) {
                        pick(pqo_code_select::ID_LIST, 1)(page);
                        EXPECT_EQ(text(page, pqo_code_select::ID_HELP_TEXT).rfind("Inserts the page number", 0), 0u);
                      }),
                   close("Insert Head/Foot Code", IDOK),
                   on("Generate PDF",
                      [&](HWND page) {
                        after = text(page, H::ID_FOOT);
                        DWORD start = 0, end = 0;
                        SendDlgItemMessageA(page, H::ID_FOOT, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                            reinterpret_cast<LPARAM>(&end));
                        caret = static_cast<int>(start);
                        EXPECT_EQ(GetFocus(), GetDlgItem(page, H::ID_FOOT));
                      }),
                   close("Generate PDF", IDOK)}),
            0);
  EXPECT_FALSE(code_enabled_before);  // no field had the focus yet
  EXPECT_EQ(after, cell("Page [page-no]"));
  // "[page-no]" has nine characters, so the caret stands right after the inserted code and typing
  // could go on from there.
  EXPECT_EQ(caret, marked + 9);
  EXPECT_EQ(print::po.footer_data, cell("Page [page-no]"));
}

TEST_F(HeadFoot, TheDefaultButtonFillsBothFieldsFromTheChosenTemplate) {
  // The application's menus, and a frame the menu loop takes its keys from.
  static const bool registered = [] {
    // A window class name can be registered once in a process; the static keeps the result, so
    // that a repeated run of this test does not try again and fail.
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = frame_proc;
    wc.lpszClassName = "query_test_frame";
    return RegisterClassExA(&wc) != 0;
  }();
  ASSERT_TRUE(registered);
  menu_support menus;
  // The record will point at a local object, so the earlier pointer is kept and put back before
  // that object goes away.
  void* saved_menu = support::app()->menu;
  support::app()->menu = &menus;
  // A message-only window: it is not shown, but it can receive the posted keys.
  HWND frame = CreateWindowExA(0, "query_test_frame", "", 0, 0, 0, 100, 100, HWND_MESSAGE, nullptr, nullptr, nullptr);
  auto request = request_with();
  std::string head, foot;
  // A popup loop that the keys do not end is ended here.
  UINT_PTR menu_dog = SetTimer(nullptr, 0, 4000, [](HWND, UINT, UINT_PTR timer, DWORD) {
    // A timer goes on firing until it is removed, so this one removes itself before it ends the
    // menu. It fires after 4 seconds if the keys have not closed the popup, and the test then
    // fails in its comparisons instead of hanging.
    KillTimer(nullptr, timer);
    EndMenu();
  });
  const int result = drive(&request, "Generate PDF",
                           {tab("Generate PDF", 1),
                            [frame] {
                              // The click opens the popup; the keys after it reach its loop.
                              support::app()->hwFrame = frame;
                              // The click is posted and not sent, so this step returns before the
                              // popup takes over. The keys are posted behind it and wait in the
                              // queue until the menu's own loop reads them.
                              if (HWND sheet = FindWindowA(nullptr, "Generate PDF"))
                                PostMessageA(page_of(sheet), WM_COMMAND, MAKEWPARAM(H::ID_DEFAULT, BN_CLICKED), 0);
                              // The first Down lights up the first entry and the second Down the
                              // next; Return takes it. This is why the texts numbered 02 are
                              // expected below.
                              for (WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) PostMessageA(frame, WM_KEYDOWN, key, 0);
                            },
                            on("Generate PDF",
                               [&](HWND page) {
                                 head = text(page, H::ID_HEAD);
                                 foot = text(page, H::ID_FOOT);
                               }),
                            close("Generate PDF", IDCANCEL)});
  KillTimer(nullptr, menu_dog);
  support::app()->menu = saved_menu;
  DestroyWindow(frame);
  EXPECT_EQ(result, ERROR_CANCEL);
  xStringPool expected_head("head"), expected_foot("foot");
  ASSERT_GE(xString::get_html_string(print_strings::module(), "PRINT_HEADER_02", &expected_head, 1), 0);
  ASSERT_GE(xString::get_html_string(print_strings::module(), "PRINT_FOOTER_02", &expected_foot, 1), 0);
  auto plain = [](std::string s) {  // the field's line ends
    std::string out;
    for (char c : s)
      if (c != '\r' && c != '\n') out += c;
    return out;
  };
  EXPECT_EQ(plain(head), plain(expected_head.get_string_pointer(0)));
  EXPECT_EQ(plain(foot), plain(expected_foot.get_string_pointer(0)));
}

// ---- Pages of the modules and the proof ----

class print_page_module : public dll_control {
 public:
  print_page_module() {
    std::snprintf(name, sizeof name, "Print Page Module");
    print_types[0] = 0x7E31;
  }
  // With every module's pages asked for: two pages, then the end of its list.
  void* print_get_options_page_by_index(int index, void* query) override {
    if (!page_module_offers) return nullptr;
    // Recorded before the limit is tested, so the call that gets null is in the list too: two
    // pages give the indexes 0, 1 and 2. The pages themselves come from the function below with
    // type 0, which also sets seen_type.
    seen_indexes.push_back(index);
    seen_query = static_cast<query_options_s*>(query);
    return index < 2 ? print_get_options_page_by_type(0, query) : nullptr;
  }
  void* print_get_options_page_by_type(int type, void* query) override {
    if (!page_module_offers) return nullptr;
    seen_type = type;
    seen_query = static_cast<query_options_s*>(query);
    // Made new for each call, so the two pages offered by index are separate objects that can be
    // on one sheet together.
    auto* page = new prfp_options();  // any page of the library's own
    page->release = nullptr;
    std::snprintf(page->template_name, sizeof page->template_name, "QueryProofOptDlg");
    return page;
  }
  int seen_type = 0;
  query_options_s* seen_query = nullptr;
  std::vector<int> seen_indexes;
};

print_page_module* registered_page_module() {
  // Made and registered on the first call; later calls return the same object and just switch its
  // pages on again. TearDown switches them off.
  static print_page_module* module = [] {
    auto* made = new print_page_module;
    app_control::register_dll(made);
    return made;
  }();
  page_module_offers = true;
  return module;
}

TEST_F(QueryOptions, TheFileTypesModulePageAndTheProofTabJoinTheSheet) {
  print_page_module* module = registered_page_module();
  query_options_s request{};
  request.flags = QO_PDF | QO_RANGE | QO_PROOF;
  request.file_type = 0x7E31;
  // The file header option starts set, so the single click in the options dialog must clear it,
  // and the request must show that after both dialogs are confirmed.
  request.proof_options = PRF_TEXT_VIEW_AVAILABLE | PRF_ADD_FILE_HEADER;
  std::snprintf(print::po.destination, sizeof print::po.destination, "%s/out.pdf", folder.c_str());
  int pages = 0;
  ASSERT_EQ(drive(&request, "Generate PDF",
                  {on("Generate PDF",
                      [&](HWND page) { pages = tab_count(page); }),
                   tab("Generate PDF", 2), on("Generate PDF", press(prfp_options::ID_OPTIONS)),
                   posted_steps::wait_for("Proof To Default Browser Options"),
                   on("Proof To Default Browser Options", click(prf_options::ID_FILE_HEADERS)),
                   close("Proof To Default Browser Options", IDOK), close("Generate PDF", IDOK)}),
            0);
  // The general tab, the module's page and the proof tab, in that order: the steps reach the proof
  // options on tab 2. The module is asked by the request's file type and receives the request
  // itself.
  EXPECT_EQ(pages, 3);
  EXPECT_EQ(module->seen_type, 0x7E31);
  EXPECT_EQ(module->seen_query, &request);
  EXPECT_EQ(request.proof_options & PRF_ADD_FILE_HEADER, 0u);
  EXPECT_EQ(request.page_setup, &print::po.setup);
}

TEST_F(QueryOptions, EveryModuleOffersItsPagesByIndexUntilItsListEnds) {
  print_page_module* module = registered_page_module();
  module->seen_indexes.clear();
  query_options_s request{};
  request.flags = QO_PDF | QO_RANGE | QO_ALL_MODULES;
  std::snprintf(print::po.destination, sizeof print::po.destination, "%s/out.pdf", folder.c_str());
  int pages = 0;
  ASSERT_EQ(drive(&request, "Generate PDF",
                  {on("Generate PDF",
                      [&](HWND page) { pages = tab_count(page); }),
                   close("Generate PDF", IDCANCEL)}),
            ERROR_CANCEL);
  EXPECT_EQ(pages, 3);  // the first tab and the module's two
  // Asking must begin at 0, go up by one and stop at the first null.
  EXPECT_EQ(module->seen_indexes, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(module->seen_query, &request);
}

// ---- Pictures of the dialogs, beside the test program, for a person to look at ----

namespace snapshots {

// Every window of the tree painted now, parents before their children.
void paint_tree(HWND window) {
  // UpdateWindow paints just what is marked as needing it, so the whole window is marked first. A
  // parent painted after its children could cover them, hence the order; hidden children are left
  // out with everything below them.
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (IsWindowVisible(child)) paint_tree(child);
}

// Saves the window's surface as a PNG file beside the test program and
// checks that it is one.
void save(const char* caption, const std::string& name) {
  HWND window = FindWindowA(nullptr, caption);
  // A failed assertion leaves this function alone, not the test that called it, so the remaining
  // steps still run and close the dialogs.
  ASSERT_NE(window, nullptr) << caption;
  paint_tree(window);
  const std::string path = platform::program_folder() + "/" + name + ".png";
  // An old picture is removed first; otherwise a save that wrote nothing would pass the check with
  // the file from an earlier run.
  std::remove(path.c_str());
  EXPECT_TRUE(save_bitmap_png(window_surface(window), path.c_str())) << path;
  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr) << path;
  unsigned char signature[8] = {};
  EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
  // These eight bytes open every PNG file. They are compared as memory and not as text, because
  // the first lies outside ASCII and line ends are among them.
  EXPECT_EQ(std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8), 0) << path;
  std::fclose(file);
}

step picture(const char* caption, const char* name) {
  // The two pointers are copied into the step and used later, so they must outlive it; the callers
  // pass string literals.
  return [caption, name] { save(caption, name); };
}

}  // namespace snapshots

TEST_F(HeadFoot, SnapshotsOfThePdfSheetAndTheCodeDialog) {
  // Page setup and proof are added to the head and foot tab, which makes four tabs numbered 0 to
  // 3, with Head/Foot at 2. After the last picture the steps go back to that tab and set the focus
  // in the head field, since the code button is disabled without it.
  auto request = request_with(QO_PAGE_SETUP | QO_PROOF);
  ASSERT_EQ(drive(&request, "Generate PDF",
                  {snapshots::picture("Generate PDF", "print_options_pdf"), tab("Generate PDF", 1),
                   snapshots::picture("Generate PDF", "print_options_page_setup"), tab("Generate PDF", 2),
                   snapshots::picture("Generate PDF", "print_options_head_foot"), tab("Generate PDF", 3),
                   snapshots::picture("Generate PDF", "print_options_proof"), tab("Generate PDF", 2),
                   on("Generate PDF", [](HWND page) { SetFocus(GetDlgItem(page, H::ID_HEAD)); }),
                   on("Generate PDF", press(H::ID_CODE)), posted_steps::wait_for("Insert Head/Foot Code"),
                   on("Insert Head/Foot Code", pick(pqo_code_select::ID_LIST, 0)),
                   snapshots::picture("Insert Head/Foot Code", "print_head_foot_code"),
                   close("Insert Head/Foot Code", IDCANCEL), close("Generate PDF", IDCANCEL)}),
            ERROR_CANCEL);
}

TEST_F(QueryOptions, SnapshotsOfThePrinterDialogs) {
  PRIVATE_CUPS_OR_SKIP();
  // Without a request the small dialog opens. The second part asks for the full sheet without
  // QO_PDF, so its caption is "Print" too, but the Properties button leads on to the printer's own
  // dialog.
  ASSERT_EQ(drive(nullptr, "Print", {snapshots::picture("Print", "print_printer_small"), close("Print", IDCANCEL)}),
            ERROR_CANCEL);
  query_options_s request{};
  request.flags = QO_RANGE | QO_PAGE_SETUP | QO_HEAD_FOOT;
  ASSERT_EQ(drive(&request, "Print",
                  {snapshots::picture("Print", "print_options_printer"), on("Print", press(G::ID_PROPERTIES)),
                   posted_steps::wait_for("Printer Properties"),
                   snapshots::picture("Printer Properties", "print_printer_properties"),
                   close("Printer Properties", IDCANCEL), close("Print", IDCANCEL)}),
            ERROR_CANCEL);
}

}  // namespace
