// Block to table: the summary defaults, the split at a tab entity or a
// blank, blocks left alone, the repeat setting with Shift reopening the
// dialog, the caption for several blocks and the percentage checks.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/block/block_tokens.h"
#include "FrameWork/Format/block/tests/block_test_support.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/key_state.h"
#include "Platform/win/input.h"

namespace bt = block_tokens;
using block_testing::lowered;
using page_driver::boxes;

namespace {

// The conversion settings are shared and a confirmed dialog writes to them, so each test keeps a
// copy and puts it back. Keys are released as well, because a held Shift changes whether the
// dialog opens.
class BlockToTable : public page_driver::pages_test {
 protected:
  void SetUp() override {
    pages_test::SetUp();
    saved = format::block_to_table_settings();
    platform::release_all_keys();
  }
  void TearDown() override {
    format::block_to_table_settings() = saved;
    platform::release_all_keys();
    pages_test::TearDown();
  }
  // The document after a conversion without a dialog.
  std::string converted(const char* html, int column, int line) {
    doc.load(html);
    doc.caret(column, line);
    // With `repeat` at 1 and Shift up, the conversion uses the stored settings and opens no
    // dialog, so no steps have to be posted. Only this setting is changed; a mode set by the
    // caller stays in force.
    format::block_to_table_settings().repeat = 1;
    block tool;
    EXPECT_EQ(tool.block_to_table(&doc.exchange), 0) << html;
    return lowered(doc.text());
  }
  block_testing::document_fixture doc;
  btt_settings_s saved{};
};

// The block is split at its first tab entity or blank, and that separator is dropped: "1.2 The
// title" becomes "1.2" and "The title". A block of one word still gets two cells, the right one
// holding a non-breaking space so that it is not empty. Inline tags open at the split are closed
// on the left and opened again on the right.
TEST_F(BlockToTable, SummaryDefaultsAndTheSplit) {
  struct row {
    const char* html;
    std::vector<const char*> parts;
  } rows[] = {
      {"<p>Label&#9;100.00</p>\n",
       {"<table cellpadding=\"0\" cellspacing=\"0\" border=\"0\" style=\"width: 100%\">\n",
        "<tr style=\"vertical-align: top\">\n",
        "<td style=\"padding-left: 10pt; text-indent: -10pt; width: 15pc\">label</td>\n",
        "<td style=\"padding-left: 10pt; text-indent: -10pt\">100.00</td></tr>\n</table>\n"}},
      {"<p>1.2 The title</p>\n", {">1.2</td>", ">the title</td></tr>"}},
      {"<p>alone</p>\n", {">alone</td>", ">&nbsp;</td></tr>"}},
      // A blank inside a link's start tag splits nothing.
      {"<p><a href=\"a.html\" title=\"x y\">one</a> two</p>\n", {"title=\"x y\">one</a></td>", ">two</td></tr>"}},
      // A link around both halves is closed in the left cell and opened again
      // in the right, so neither cell is left with half a link.
      {"<p><a href=\"a.html\">3. The title</a> more</p>\n",
       {">3.</a></td>", "<td style=\"padding-left: 10pt; text-indent: -10pt\"><a href=\"a.html\">the title</a> more</td>"}},
      {"<p><A HREF=\"a.html\"><b>3. The</b> title</A></p>\n", {"<b>3.</b></a></td>", "<a href=\"a.html\"><b>the</b> title</a></td>"}},
  };
  for (const row& r : rows) {
    const std::string written = converted(r.html, 4, 0);
    // Each part is looked for on its own, so a row can check just the pieces it is about; the
    // order of the parts is not checked.
    for (const char* part : r.parts) EXPECT_NE(written.find(part), std::string::npos) << part << "\n" << written;
    EXPECT_EQ(written.find("<p"), std::string::npos) << written;
  }
  // The heading mode's widths.
  format::block_to_table_settings().mode = 1;
  const std::string heading = converted("<h2>2 Scope</h2>\n", 5, 0);
  EXPECT_NE(heading.find("<td style=\"width: 3pc\">2</td>"), std::string::npos) << heading;
}

// A non-breaking space, by name or by number, does not count as text. Such a block is skipped
// without an error: converted() still expects 0, and the document must be equal to its source.
TEST_F(BlockToTable, BlocksWithoutTextStay) {
  for (const char* html : {"<p>&nbsp;</p>\n", "<p></p>\n", "<p>&#160;</p>\n"}) {
    const std::string written = converted(html, 3, 0);
    EXPECT_EQ(written, html);
  }
}

TEST_F(BlockToTable, TwoBlocksTheLaterFirst) {
  doc.load("<p>a 1</p>\n<p>b 2</p>\n");
  doc.select(0, 0, 0, 2);
  format::block_to_table_settings().repeat = 0;
  block tool;
  ASSERT_EQ(page_driver::run("Block to Table (2 Blocks)", {page_driver::ok()},
                             [&] { return tool.block_to_table(&doc.exchange); }),
            0);
  const std::string written = lowered(doc.text());
  EXPECT_NE(written.find(">a</td>"), std::string::npos) << written;
  EXPECT_NE(written.find(">2</td>"), std::string::npos) << written;
  // The two tables must stand in the order of their paragraphs.
  EXPECT_LT(written.find(">a</td>"), written.find(">b</td>"));
}

TEST_F(BlockToTable, RepeatAndShift) {
  doc.load("<p>a 1</p>\n<p>b 2</p>\n");
  format::block_to_table_settings().repeat = 0;
  // OK with the repeat box checked: message 2015.
  doc.caret(4, 0);
  block first;
  ASSERT_EQ(page_driver::run("Block to Table (One Block)",
                             {[] {
                                HWND page = win::FindWindowA(nullptr, "Block to Table (One Block)");
                                // Control 206 is the repeat box. Confirming with it checked stores
                                // the setting, which the next call relies on to convert without a
                                // dialog.
                                bc::set(page, 206, 1);
                              },
                              page_driver::ok()},
                             [&] { return first.block_to_table(&doc.exchange); }),
            0);
  ASSERT_FALSE(boxes().empty());
  EXPECT_NE(boxes().back().find("Hold down the Shift key"), std::string::npos) << boxes().back();
  EXPECT_EQ(format::block_to_table_settings().repeat, 1);
  // The next call converts at once.
  const std::string before = doc.text();
  const int line = 5;  // the second paragraph, after the first table's lines
  doc.caret(4, line);
  block second;
  EXPECT_EQ(second.block_to_table(&doc.exchange), 0);
  EXPECT_EQ(lowered(doc.text()).find("<p>"), std::string::npos) << doc.text();
  // With Shift held the dialog opens again (and may be cancelled).
  doc.load("<p>c 3</p>\n");
  doc.caret(4, 0);
  // Key 16 is Shift. `repeat` is still 1 from the first dialog, so only the held key can bring the
  // dialog up here; `seen` proves that it opened.
  platform::set_key_down(16, true);
  block third;
  bool seen = false;
  const int result = page_driver::run("Block to Table (One Block)",
                                      {[&] { seen = true; }, page_driver::cancel()},
                                      [&] { return third.block_to_table(&doc.exchange); });
  EXPECT_TRUE(seen);
  EXPECT_LT(result, 0);
  EXPECT_EQ(doc.text(), "<p>c 3</p>\n") << "cancelled: nothing changes";
  EXPECT_EQ(format::block_to_table_settings().repeat, 1) << "a cancelled dialog keeps the settings";
  (void)before;
}

// Widths of 50% and 50% pass, as do 40%, 10% and 50%, since a gutter left at its default adds
// nothing to the sum. 50%, 10% and 50% make 110% and are refused, and so is 50% beside 3in, which
// mixes units.
TEST_F(BlockToTable, PercentagesMustAddUp) {
  struct row {
    const char* left;
    const char* gutter;
    const char* right;
    bool accepted;
  } rows[] = {
      {"50%", "(default, none)", "50%", true},
      {"50%", "10%", "50%", false},
      {"50%", "(default, none)", "3in", false},
      {"40%", "10%", "50%", true},
  };
  for (const row& r : rows) {
    doc.load("<p>a 1</p>\n");
    doc.caret(4, 0);
    // An accepted dialog may have stored new widths, so each row starts again from the saved
    // settings before the dialog is opened.
    format::block_to_table_settings() = saved;
    format::block_to_table_settings().repeat = 0;
    boxes().clear();
    block tool;
    const char* caption = "Block to Table (One Block)";
    std::string focus_after;
    const int result = page_driver::run(
        caption,
        {[&] {
           HWND page = win::FindWindowA(nullptr, caption);
           cb::set_edit_text(page, 202, r.left);
           cb::set_edit_text(page, 204, r.gutter);
           cb::set_edit_text(page, 203, r.right);
         },
         page_driver::ok(),
         [&] {
           // The focus is in the combo box's edit part.
           HWND focus = win::GetFocus();
           // Inside a combo box the focus is on its edit child, whose id is 1001 whichever box it
           // belongs to. Going up to the parent gives the id of the combo box itself.
           if (focus != nullptr && win::GetDlgCtrlID(focus) == 1001) focus = win::GetParent(focus);
           focus_after = focus != nullptr ? std::to_string(win::GetDlgCtrlID(focus)) : "none";
         },
         page_driver::cancel()},
        [&] { return tool.block_to_table(&doc.exchange); });
    if (r.accepted) {
      EXPECT_EQ(result, 0) << r.left << " " << r.gutter << " " << r.right << (boxes().empty() ? "" : boxes()[0]);
      EXPECT_NE(lowered(doc.text()).find("<table"), std::string::npos);
    } else {
      EXPECT_LT(result, 0);
      ASSERT_FALSE(boxes().empty()) << r.left << " " << r.gutter << " " << r.right;
      EXPECT_NE(boxes()[0].find("When using percentages for widths, all must be percentage and should add to 100%."),
                std::string::npos)
          << boxes()[0];
      // After a refusal the dialog stays open with the focus on the left width, control 202. The
      // cancel step then closes it, which is why the result is negative and the document
      // unchanged.
      EXPECT_EQ(focus_after, "202");
      EXPECT_EQ(doc.text(), "<p>a 1</p>\n");
    }
  }
}

}  // namespace
