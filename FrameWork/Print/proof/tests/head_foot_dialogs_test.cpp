// The head and foot code dialog and the preview, each run modally
// offscreen by posted messages under a watchdog: the codes and their help
// texts, a double click, a line without a code; the preview's three
// choices, its sample data and its painting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/proof/print_query.h"
#include "FrameWork/Print/proof/proof_options.h"
#include "FrameWork/Print/proof/tests/dialog_fixture.h"
#include "tests/support/dialog_steps.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "Platform/library.h"
#include "Platform/win/gdi.h"

using namespace win;
using namespace dialog_steps;

namespace {

using C = pqo_code_select;
using V = pqo_preview;

// Opens the code list and the preview as real modal dialogs and works them with queued steps,
// because their controls can be read just while they are open. A test makes the page on its stack,
// gives drive the steps, lets them copy texts or pixel counts into locals, and checks those locals
// and the page's own members after the dialog has closed. Preview adds a header block with known
// codes and a print object without pages, against which the three choices are compared.
constexpr const char* CODE_TITLE = "Insert Head/Foot Code";
constexpr const char* PREVIEW_TITLE = "Head/Foot Preview";

class HeadFootDialogs : public DialogTest {
 protected:
  int drive(dialog_page* page, const char* caption, std::vector<step> steps) {
    // Counted before the steps are moved away. Comparing the count with the number run afterwards
    // catches a dialog that closed too early and left steps over, which its result alone would not
    // show.
    const size_t count = steps.size();
    bool fired = false;
    const int result = posted_steps::run(caption, {caption}, std::move(steps),
                                         [&] { return proof_dialogs::open_modal(page, nullptr); }, &fired);
    EXPECT_FALSE(fired) << caption << " ran into its watchdog";
    EXPECT_EQ(posted_steps::current().next, count) << "every step ran on the open dialog";
    return result;
  }
  static page_step pick(int index) { return dialog_steps::pick(C::ID_LIST, index); }
};

TEST_F(HeadFootDialogs, TheCodeListShowsEachCodesHelpAndChoosesItInBrackets) {
  const struct {
    // Rows are addressed by position, so a code inserted into the list shifts the rows after it
    // and changes the 26 expected below. The last row is therefore 25.
    int index;
    const char* code;
    const char* help_start;
  } cases[] = {
      {1, "[page-no]", "Inserts the page number (if available)"},
      {0, "[date-time]", "Inserts the date and time at the start of the print session. Dates can be formatted"},
      // The empty field before the help text shows as a leading tab.
      {22, "[project-entry-type]", "\tInserts the Document Type field for the project entry."},
      {25, "[project-entry-edit-status]", "Inserts the Edit Status for the project entry."},
  };
  for (const auto& c : cases) {
    pqo_code_select page;
    // The page is a local that is read after the dialog has ended, so its release function is set
    // before it opens.
    page.release = &proof_dialogs::keep_page;
    int lines = 0;
    std::string help;
    ASSERT_EQ(drive(&page, CODE_TITLE,
                    then_ok(CODE_TITLE, {[&](HWND p) {
                                              lines = static_cast<int>(SendDlgItemMessageA(p, C::ID_LIST, LB_GETCOUNT, 0, 0));
                                            },
                                            pick(c.index), [&](HWND p) { help = text(p, C::ID_HELP_TEXT); }})),
              0);
    EXPECT_EQ(lines, 26);
    EXPECT_STREQ(page.code, c.code);
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test; the rest of the help text is left open.
    EXPECT_EQ(help.rfind(c.help_start, 0), 0u) << c.index << ": " << help;
  }
}

TEST_F(HeadFootDialogs, TheDateCodesHelpListsTheFormatsOnePerLine) {
  pqo_code_select page;
  page.release = &proof_dialogs::keep_page;
  std::string help;
  ASSERT_EQ(drive(&page, CODE_TITLE, then_ok(CODE_TITLE, {pick(5), [&](HWND p) { help = text(p, C::ID_HELP_TEXT); }})), 0);
  // The two formats are looked for together with their line ends, so a list run together on one
  // line would fail although the formats were there.
  EXPECT_NE(help.find("Acceptable date formats are as follows:\r\nmm/dd/yy\r\nmm/dd/yyyy\r\n"), std::string::npos) << help;
  EXPECT_NE(help.find("\r\nhh:mmpm (for 12-hour AM/PM)."), std::string::npos) << help;
}

TEST_F(HeadFootDialogs, ADoubleClickClosesWithTheCodeAndALineWithoutATabChoosesNothing) {
  pqo_code_select page;
  page.release = &proof_dialogs::keep_page;
  ASSERT_EQ(drive(&page, CODE_TITLE,
                  on(CODE_TITLE, {pick(3), [](HWND p) {
                                    // Sends the notice that a list box gives its parent on a
                                    // double click. No OK step follows: the dialog has to close by
                                    // this message, with result 0 and the code of row 3.
                                    SendMessageA(p, WM_COMMAND, MAKEWPARAM(C::ID_LIST, LBN_DBLCLK),
                                                 reinterpret_cast<LPARAM>(GetDlgItem(p, C::ID_LIST)));
                                  }})),
            0);
  EXPECT_STREQ(page.code, "[seq-no]");

  pqo_code_select plain;
  plain.release = &proof_dialogs::keep_page;
  // A value the dialog would not give, so that the empty text expected at the end proves that the
  // last step ran and read the field.
  std::string help = "unset";
  ASSERT_EQ(drive(&plain, CODE_TITLE,
                  then_ok(CODE_TITLE, {pick(1),
                                          [](HWND p) {
                                            // The list holds rows 0 to 25, so the added line is
                                            // picked as row 26. Row 1 is picked first to fill the
                                            // code and the help text, which the line without a tab
                                            // must then clear. OK still ends the dialog with 0.
                                            SendDlgItemMessageA(p, C::ID_LIST, LB_ADDSTRING, 0,
                                                                reinterpret_cast<LPARAM>("no code here"));
                                          },
                                          pick(26), [&](HWND p) { help = text(p, C::ID_HELP_TEXT); }})),
            0);
  EXPECT_STREQ(plain.code, "");
  EXPECT_EQ(help, "");
}

class Preview : public HeadFootDialogs {
 protected:
  void SetUp() override {
    HeadFootDialogs::SetUp();
    header.header_flag = 1;
    // The text goes through a "%s" format, so a percent sign in it would not be read as a format,
    // and a text that is too long is cut to the field.
    std::snprintf(header.header_data, sizeof header.header_data, "%s",
                  cell("Page [page-no] of [pages], sequence [seq-no]/[seq-pages]").c_str());
    std::snprintf(header.footer_data, sizeof header.footer_data, "%s",
                  cell("Matter [project-matter] for [project-name]").c_str());
  }
  // The simple renderer lays text out in table cells of a given width.
std::string cell(const std::string& text) { return "<table><tr><td style='width:4in'>" + text + "</td></tr></table>"; }

// Pixels of the dialog inside the frame that are neither white nor the frame's.
  static int inked(HWND page, int id) {
    RECT frame{};
    GetWindowRect(GetDlgItem(page, id), &frame);
    // The frame's rectangle comes in screen coordinates and GetPixel needs those of the page, so
    // both corners are mapped. The loops stay 2 pixels inside: a frame from 10 to 110 is read from
    // 12 to 107, which leaves its border out.
    POINT corners[2] = {{frame.left, frame.top}, {frame.right, frame.bottom}};
    MapWindowPoints(nullptr, page, corners, 2);
    HDC dc = GetDC(page);
    int count = 0;
    for (int y = corners[0].y + 2; y < corners[1].y - 2; ++y)
      for (int x = corners[0].x + 2; x < corners[1].x - 2; ++x)
        if ((GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF) ++count;
    ReleaseDC(page, dc);
    return count;
  }
  print owner;
  print_header_block_s header{};
};

TEST_F(Preview, TheChoicesShowTheCodesSampleDataOrTheDocumentsOwn) {
  owner.document_name = "/docs/report.txt";
  pqo_preview page(&owner, header);
  page.release = &proof_dialogs::keep_page;
  std::string code_head, sample_head, sample_foot, actual_head;
  int code_ink = 0, sample_ink = 0;
  ASSERT_EQ(drive(&page, PREVIEW_TITLE,
                  then_ok(PREVIEW_TITLE,
                             {[&](HWND p) {
                                EXPECT_TRUE(checked(p, V::ID_SHOW_CODE));
                                code_head = page.head_text;
                                // Painting waits for a message otherwise; it is forced here so
                                // that the pixels counted next belong to the present choice.
                                UpdateWindow(p);
                                code_ink = inked(p, V::ID_HEAD_FRAME);
                                EXPECT_TRUE(save_bitmap_png(window_surface(p), (platform::program_folder() + "/head_foot_preview_code.png").c_str()));
                              },
                              choose_radio({V::ID_SHOW_CODE, V::ID_SAMPLE, V::ID_ACTUAL}, V::ID_SAMPLE),
                              [&](HWND p) {
                                sample_head = page.head_text;
                                sample_foot = page.foot_text;
                                UpdateWindow(p);
                                sample_ink = inked(p, V::ID_HEAD_FRAME);
                                EXPECT_TRUE(save_bitmap_png(window_surface(p), (platform::program_folder() + "/head_foot_preview_sample.png").c_str()));
                              },
                              choose_radio({V::ID_SHOW_CODE, V::ID_SAMPLE, V::ID_ACTUAL}, V::ID_ACTUAL),
                              [&](HWND) { actual_head = page.head_text; }})),
            0);
  EXPECT_EQ(code_head, header.header_data);
  EXPECT_EQ(sample_head, cell("Page 1 of 100, sequence 1/100"));
  EXPECT_EQ(sample_foot, cell("Matter 123456-78 for Project Name"));
  // The document's own job has no pages yet.
  EXPECT_EQ(actual_head, cell("Page  of , sequence /"));
  // Both renderings put text into the frame, and they differ.
  EXPECT_GT(code_ink, 0);
  EXPECT_GT(sample_ink, 0);
  // Equal counts would suggest that the second choice did not repaint the frame.
  EXPECT_NE(code_ink, sample_ink);
}

TEST_F(Preview, ABadCodeLeavesTheTextAsFarAsItWasExpanded) {
  std::snprintf(header.header_data, sizeof header.header_data, "<td>[page-no] then [nonsense] after</td>");
  pqo_preview page(&owner, header);
  // No dialog is opened: the choice is set by hand and the texts are built directly. Expansion
  // turns the first code into 1, copies " then " and stops at the unknown code, so " after" and
  // the closing cell tag are missing from the result.
  page.choice = V::ID_SAMPLE;
  page.build_texts();
  EXPECT_STREQ(page.head_text, "<td>1 then ");
}

}  // namespace
