// The Page field text of a page break: the opening comment with its
// parameters, the footer of the page that ends, the header that carries the
// page break, the closing comment; and the cell table by layout code.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"

namespace {

std::string written(html_page_break& breaks, const hpb_entry_s* entry) {
  std::string out(HPB_TEXT_SIZE + 1, '\0');
  EXPECT_EQ(breaks.create_break_string(entry, out.data()), 0);
  return out.c_str();
}

TEST(PageBreak, FieldTextByFlags) {
  platform::ui_set_quiet(true);
  html_page_break breaks;
  ASSERT_EQ(breaks.set_up_local_sgml(48), 0);
  const std::string footer = "    <div style=\"margin-bottom: 6pt\">";
  const std::string header = "    <div style=\"break-before: page; margin-top: 6pt\">";
  const std::string first_header = "    <div style=\"margin-top: 6pt\">";
  struct row {
    int first, last;
    const char* section;
    int new_section, page_no;
    const char* opening;
    bool has_footer, has_header, has_break;
  };
  const row rows[] = {
      {0, 0, "", 0, 0, "<!-- Field: Page; Sequence: 1 -->\r", true, true, true},
      {1, 0, "", 0, 0, "<!-- Field: Page; Sequence: 1; Options: First -->\r", false, true, false},
      {0, 1, "Notes", 0, 7, "<!-- Field: Page; Sequence: 1; Section: Notes; Options: Last; Value: 7 -->\r", true,
       false, false},
      {1, 1, "", 1, 0, "<!-- Field: Page; Sequence: 1; Options: NewSection First Last -->\r", false, false, false},
  };
  for (const row& r : rows) {
    hpb_entry_s entry{};
    entry.sequence = 1;
    entry.first_flag = r.first;
    entry.last_flag = r.last;
    entry.sns_flag = r.new_section;
    entry.page_no = r.page_no;
    std::snprintf(entry.section, sizeof entry.section, "%s", r.section);
    const std::string text = written(breaks, &entry);
    EXPECT_EQ(text.rfind(r.opening, 0), 0u) << text;
    EXPECT_EQ(text.find(footer) != std::string::npos, r.has_footer) << text;
    EXPECT_EQ(text.find(header) != std::string::npos, r.has_break) << text;
    EXPECT_EQ(text.find(header) != std::string::npos || text.find(first_header) != std::string::npos, r.has_header)
        << text;
    EXPECT_EQ(text.size() - text.rfind("    <!-- Field: /Page -->"), 25u) << text;
  }
}

TEST(PageBreak, CellTablesByLayout) {
  html_page_break breaks;
  ASSERT_EQ(breaks.set_up_local_sgml(48), 0);
  char a[] = "Left", b[] = "Middle", c[] = "Right";
  struct row {
    int format;
    char *text_a, *text_b, *text_c;
    const char* cells;
  };
  const row rows[] = {
      {HPB_FORMAT_LEFT_RIGHT, a, nullptr, c,
       "<td style=\"text-align: left; width: 50%\">Left</td><td style=\"text-align: right; width: 50%\">Right</td>"},
      {HPB_FORMAT_THREE, a, b, nullptr,
       "<td style=\"text-align: left; width: 33%\">Left</td><td style=\"text-align: center; width: 34%\">Middle</td>"
       "<td style=\"text-align: right; width: 33%\">&nbsp;</td>"},
      // No known layout: the texts present decide; two show as left and right.
      {9, nullptr, b, c,
       "<td style=\"text-align: left; width: 50%\">&nbsp;</td><td style=\"text-align: right; width: 50%\">Right</td>"},
  };
  for (const row& r : rows) {
    hpb_entry_s entry{};
    entry.last_flag = 1;
    entry.footer.format = r.format;
    entry.footer.text_a = r.text_a;
    entry.footer.text_b = r.text_b;
    entry.footer.text_c = r.text_c;
    const std::string text = written(breaks, &entry);
    EXPECT_NE(text.find(r.cells), std::string::npos) << text;
  }
  // Without a bundle nothing can be composed.
  html_page_break bare;
  char out[16];
  EXPECT_EQ(bare.create_break_string(nullptr, out), ERROR_CONDITION);
}

}  // namespace
