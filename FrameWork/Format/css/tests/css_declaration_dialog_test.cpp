// The CSS declaration dialog offscreen: every style of a 10-K through all
// its pages and back unchanged, the pages the flags choose, and the gap
// properties reconciled.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/css/css_palette.h"
#include "FrameWork/Format/css/tests/css_page_driver.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace page_driver;
using namespace css_controls;

namespace {

// Puts CSS declarations through the tabbed properties dialog under scripted steps and compares the
// text before and after. Text is loaded into an html_element, declaration_dialog edits that
// element, and the same declaration object writes it out again. The expected text takes the same
// load and write without the dialog, so rewording done by the parser is not blamed on a page. The
// flag test has the dialog refused and looks at the page count and caption left behind.
class DeclarationDialog : public pages_test {
 protected:
  // The declaration after the dialog with the given pages was accepted
  // unchanged.
  std::string through_dialog(const std::string& text, uint32_t flags, std::vector<step> steps = {ok()}) {
    html_element values;
    declaration form;
    form.load(text, &values);
    css_palette palette;
    char caption[256] = "Round Trip";
    const int result = run("Round Trip", std::move(steps),
                           [&] { return palette.declaration_dialog(caption, &values, flags, 1, nullptr); });
    EXPECT_EQ(result, 0) << text;
    // Without this check a dialog that never opened would pass, because untouched values compare
    // equal.
    EXPECT_TRUE(state().seen) << text;
    return form.write(&values);
  }
  std::string unchanged(const std::string& text) {
    html_element values;
    declaration form;
    form.load(text, &values);
    return form.write(&values);
  }
};

// The style attributes of the 10-K, each once.
std::set<std::string> ten_k_styles() {
  std::ifstream in(std::string(CADREL_TEST_DATA) + "/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm");
  std::stringstream text;
  text << in.rdbuf();
  const std::string html = text.str();
  std::set<std::string> styles;
  // The backslash before the last quote is needed: a bare quote after the group's parenthesis
  // would end the raw string there. Group 1 is the value without its quotes.
  const std::regex style(R"(style="([^"]*)\")");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), style); it != std::sregex_iterator(); ++it)
    styles.insert((*it)[1].str());
  return styles;
}

TEST_F(DeclarationDialog, EveryStyleOfTheTenKComesBackUnchanged) {
  const std::set<std::string> styles = ten_k_styles();
  // Also catches a missing test document: the stream is then empty, no style is found, and the
  // loop below would pass without testing anything.
  ASSERT_GT(styles.size(), 300u);
  int differing = 0;
  for (const std::string& style : styles) {
    const std::string expected = unchanged(style);
    const std::string written = through_dialog(style, 0, {visit_pages(11), ok()});
    // Counts each difference but prints the first ten: with 12 differing styles there are ten
    // messages and a final count of 12.
    if (written != expected && ++differing <= 10) ADD_FAILURE() << style << "\n  " << expected << "\n  " << written;
  }
  EXPECT_EQ(differing, 0);
  // What is typed on a page does come back through the same path.
  const std::string typed = through_dialog(
      "color: red", 0,
      {visit_pages(11),
       [] {
         HWND sheet = win::FindWindowA(nullptr, state().caption.c_str());
         HWND shown = reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
         cb::set_edit_text(shown, FONT_SIZE, "14pt");
       },
       ok()});
  EXPECT_EQ(typed, "color: red; font-size: 14pt");
}

// ---- The declaration dialog ----

TEST_F(DeclarationDialog, PageFlagsChooseThePages) {
  support::app()->flags |= 0x100;  // the dialog is refused: only its making counts
  // The declaration can add a page as well as the flags: text-underline-style raises 11 to 12, and
  // -sec-extract raises flag 0x2000000 from no page to one.
  struct row {
    uint32_t flags;
    const char* declaration;
    int pages;
    const char* caption;
  } rows[] = {
      {0x40, "", 1, "Edit"},
      {0x20000000, "", 1, "Edit"},
      {0, "", 11, "Edit"},
      {0, "text-underline-style: single", 12, "Edit"},
      {0x2000000, "", 0, "Edit"},
      {0x2000000, "-sec-extract: exhibit", 1, "Edit"},
      {0x4000000, "", 1, "SEC Specific Edit"},
  };
  for (const row& r : rows) {
    html_element values;
    declaration form;
    form.load(r.declaration, &values);
    css_palette palette;
    // A fresh writable buffer for each row, since the dialog may change the caption in place, as
    // the last row expects.
    char caption[256] = "Edit";
    EXPECT_EQ(palette.declaration_dialog(caption, &values, r.flags, 1, nullptr), ERROR_CANCEL);
    EXPECT_EQ(palette.last_page_count, r.pages) << std::hex << r.flags << " " << r.declaration;
    EXPECT_STREQ(caption, r.caption);
  }
}

TEST_F(DeclarationDialog, GapsTakeTheNewerForm) {
  // An old name alone is renamed silently. Where both names are given the newer one wins, so 4px
  // and 5px beat 6px and 8px, and two conflicts still raise one box.
  struct row {
    const char* declaration;
    const char* written;
    uint64_t boxes;
  } rows[] = {
      {"grid-row-gap: 10px", "row-gap: 10px", 0},
      {"column-gap: 5px; grid-column-gap: 8px; row-gap: 4px; grid-row-gap: 6px", "gap: 4px 5px", 1},
      {"column-gap: 5px; grid-column-gap: 8px", "column-gap: 5px", 1},
  };
  for (const row& r : rows) {
    const size_t before = boxes().size();
    const std::string written = through_dialog(r.declaration, CSS_PAGE_FLEX);
    EXPECT_EQ(written, r.written) << r.declaration;
    EXPECT_EQ(boxes().size() - before, r.boxes) << r.declaration;
  }
}

}  // namespace
