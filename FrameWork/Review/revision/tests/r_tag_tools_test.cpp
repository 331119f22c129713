// Translating revision marks: both modes on tag and character marks, the
// repair flag, what is no mark, the remembered settings and the sample of
// the dialog, a selection and cancelling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Review/revision/html_revision.h"
#include "FrameWork/Review/revision/tests/revision_tools_fixture.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

using revision_testing::command;
using revision_testing::dialog_step;
using revision_testing::item_text;
using revision_testing::with_steps;

// with_steps() in the fixture lists this same caption, so the two have to change together.
constexpr const char* kRTagCaption = "Translate EDGAR Revision Tags";

// A step that sets the mode and the repair flag and presses OK.
dialog_step choose(int mode, int repair) {
  // The values are captured by copy because the step runs long after choose() has returned. Both
  // controls are set before OK is posted, so the dialog finds them in place when it handles the
  // button.
  return {kRTagCaption, [mode, repair](HWND window) {
            win::SendDlgItemMessageA(window, 201, win::CB_SETCURSEL, static_cast<WPARAM>(mode), 0);
            win::SendDlgItemMessageA(window, 202, win::BM_SETCHECK, static_cast<WPARAM>(repair), 0);
            command(window, win::IDOK);
          }};
}

class RTagTools : public revision_testing::RevisionTools {
 protected:
  // Each run uses a new html_revision, so settings that survive from one run to the next can't
  // live in the object; the test of remembered settings relies on this.
  int run(std::vector<dialog_step> steps) {
    html_revision tool;
    return with_steps(std::move(steps), [&] { return tool.edgar_r_tag_tools(&exchange); });
  }
};

// Mode 0 writes character marks and mode 1 writes tags. Opening and closing marks count
// separately, so one marked word gives 2. In the lower-case row only <r> needs rewriting, since
// </R> already has its final form, hence the singular message. A run that finds nothing still
// returns 0 and says so in its box.
TEST_F(RTagTools, MarksTranslatedByModeAndRepairFlag) {
  struct row {
    const char* name;
    int mode, repair;
    const char* before;
    const char* after;
    const char* box;
  };
  const row rows[] = {
      {"tags to characters", 0, 0, "<P>a <R>b</R> c</P>", "<P>a &ltR&gtb&lt/R&gt c</P>", "2 revision marks adjusted."},
      {"characters to tags", 1, 0, "<P>a &ltR&gtb&lt/R&gt c</P>", "<P>a <R>b</R> c</P>", "2 revision marks adjusted."},
      {"already tags", 1, 0, "<P>a <R>b</R> c</P>", "<P>a <R>b</R> c</P>", "No revisions found within document."},
      {"lower-case tags are rewritten", 1, 0, "<P><r>b</R></P>", "<P><R>b</R></P>", "One revision mark adjusted."},
      {"repairable marks with the flag, to tags", 1, 1, "<P>&lt;R&gt;b&lt;/R&gt;</P>", "<P><R>b</R></P>",
       "2 revision marks adjusted."},
      {"repairable marks with the flag, to characters", 0, 1, "<P>&lt;R&gt;b&lt;/R&gt;</P>", "<P>&ltR&gtb&lt/R&gt</P>",
       "2 revision marks adjusted."},
      {"repairable marks without the flag stay", 1, 0, "<P>&lt;R&gt;b&lt;/R&gt;</P>", "<P>&lt;R&gt;b&lt;/R&gt;</P>",
       "No revisions found within document."},
      {"&lt alone is no mark", 1, 1, "<P>a &lt b &ltB&gt &lt;P&gt;</P>", "<P>a &lt b &ltB&gt &lt;P&gt;</P>",
       "No revisions found within document."},
      {"marks on several lines", 0, 0, "<P><R>a</R>\n<R>b</R></P>", "<P>&ltR&gta&lt/R&gt\n&ltR&gtb&lt/R&gt</P>",
       "4 revision marks adjusted."},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    load(r.before);
    // Boxes pile up within a test, so without this the second row would compare its one message
    // with two.
    boxes().clear();
    EXPECT_EQ(run({choose(r.mode, r.repair)}), 0);
    EXPECT_EQ(text(), r.after);
    EXPECT_EQ(boxes(), std::vector<std::string>{r.box});
  }
}

TEST_F(RTagTools, TheDialogRemembersItsSettingsAndShowsASample) {
  load("<P><R>a</R></P>");
  // The first run only stores mode 1 and the repair flag. The document already has tags, so its
  // text stays as loaded and can be checked again at the end.
  ASSERT_EQ(run({choose(1, 1)}), 0);
  std::string shown_mode, shown_sample, changed_sample;
  // Starts at a value that is neither checked nor unchecked, so a step that never ran can't pass.
  int shown_repair = -1;
  ASSERT_EQ(run({{kRTagCaption,
                  [&](HWND window) {
                    shown_mode = item_text(window, 201);
                    shown_repair = static_cast<int>(win::SendDlgItemMessageA(window, 202, win::BM_GETCHECK, 0, 0));
                    shown_sample = item_text(window, 203);
                    win::SendDlgItemMessageA(window, 201, win::CB_SETCURSEL, 0, 0);
                    // Selecting by message doesn't notify the dialog, so the change is posted by
                    // hand. It is handled only after this step returns, which is why the new
                    // sample is read in a second step.
                    command(window, 201, win::CBN_SELCHANGE);
                  }},
                 {kRTagCaption,
                  [&](HWND window) {
                    changed_sample = item_text(window, 203);
                    command(window, win::IDCANCEL);
                  }}}),
            ERROR_CANCEL);
  EXPECT_EQ(shown_mode, "Character Marking to <R> Tags");
  EXPECT_EQ(shown_repair, 1);
  EXPECT_EQ(shown_sample, "Text is <R>Revised</R>.");
  EXPECT_EQ(changed_sample, "Text is &ltR&gtRevised&lt/R&gt.");
  // Cancelled: nothing changed, and the settings stay those of the last OK.
  EXPECT_EQ(text(), "<P><R>a</R></P>");
  // The cancelled dialog had mode 0 selected, so a 1 here shows that the selection is stored on OK
  // and not while it changes.
  EXPECT_EQ(html_revision::r_tag_mode(), 1);
  EXPECT_EQ(html_revision::r_tag_repair(), 1);
}

TEST_F(RTagTools, ASelectionIsRefused) {
  load("<P><R>a</R></P>");
  exchange.set_select(0, 0, 3, 0, 1, 0);
  // Makes sure there is a selection to refuse; without one the tool would go on to a dialog that
  // no step works.
  ASSERT_GT(exchange.select_count, 0);
  // No steps are passed, because the refusal comes as a message box before any dialog opens.
  EXPECT_EQ(run({}), ERROR_CANCEL);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Deselect prior to using this function."});
  EXPECT_EQ(text(), "<P><R>a</R></P>");
}

}  // namespace
