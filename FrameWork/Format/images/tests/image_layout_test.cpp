// The picture tool's layout commands, headless where they take parameters
// and offscreen where they ask: size with the aspect lock against a 200 by
// 100 picture, the clip kept, wrapping by function id, and the border from
// BORDER and from the remembered picture border.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Format/images/image_tokens.h"
#include "FrameWork/Format/images/tests/image_fixture.h"
#include "Platform/win/controls.h"

namespace it = image_tokens;
using image_testing::lowered;
using image_testing::scratch_folder;

namespace {

// Runs the picture layout commands of html_image on a page holding one picture and searches the
// rewritten tag for the expected CSS. A test loads a page with the caret in the tag, then hands
// page_driver::run a list of steps, which act on the dialog of the given caption while the command
// is running and end with ok or cancel. After that, text() gives the document as the command left
// it. The lock and the border kept by image_layout outlive a single tool, so the order of commands
// within a test matters.
constexpr const char* size_caption = "Picture Size";

class ImageLayout : public image_testing::image_test {
 protected:
  void SetUp() override {
    image_test::SetUp();
    // Without this, a lock or border confirmed in one test would change what the next one starts
    // from.
    image_layout::forget();
  }
  // A page in a folder with the 200 by 100 picture "wide.png".
  void load_page(const std::string& body) {
    // The page names the picture without a folder, so the file has to lie beside the page before a
    // command looks up its size.
    folder.write("wide.png", image_testing::data_bytes("wide.png"));
    folder.write("page.htm", body);
    load_file(folder.file("page.htm"));
    // The commands work on the tag around the caret, so it is put one character into the first
    // "<img".
    caret("<img", 1);
  }
  // Looked up again in each step, because the dialog does not exist yet when the list of steps is
  // built.
  static HWND size_page() { return page_of(size_caption); }
  // Text typed into a combo's edit, told to the page as typing.
  static page_driver::step type(int control, const char* text) {
    // Only the pointer is captured, so the text must live until the run is over; string literals
    // do.
    return [control, text] {
      HWND page = size_page();
      cb::set_edit_text(page, control, text);
      // Setting the text from code sends no edit notification, so it is sent by hand. The low word
      // is the control and the high word the notification: 301 with CBN_EDITCHANGE (5) gives
      // 0x0005012D. SendMessageA returns after the page has handled it, so a following read sees
      // the computed side.
      win::SendMessageA(page, win::WM_COMMAND, static_cast<WPARAM>(control | (win::CBN_EDITCHANGE << 16)),
                        reinterpret_cast<LPARAM>(win::GetDlgItem(page, control)));
    };
  }
  static page_driver::step read(int control, std::string* out) {
    // The result is written when the step runs, not when it is made, so the target must outlive
    // the run and is valid only after it.
    return [control, out] {
      char text[128] = "";
      tc::get(size_page(), control, text, sizeof text);
      *out = text;
    };
  }
  static page_driver::step check(int control, int* out) {
    return [control, out] { *out = bc::get(size_page(), control); };
  }
  int run_size(std::vector<page_driver::step> steps) {
    // A new tool for each run, so a later dialog can take its state only from the page and from
    // image_layout.
    html_image tool;
    return page_driver::run(size_caption, std::move(steps), [&] { return tool.image_size(&exchange); });
  }
  scratch_folder folder{"image_layout"};
};

TEST_F(ImageLayout, WidthAndHeightAttributesBecomeCss) {
  load_page("<p><img src=\"wide.png\" width=\"120\" height=\"60\" alt=\"w\"></p>");
  std::string width, height;
  // 302 is the width and 301 the height. The attributes carry bare numbers, and the page shows
  // them with the unit added: 120 becomes 120px.
  ASSERT_EQ(run_size({read(302, &width), read(301, &height), page_driver::ok()}), 0);
  EXPECT_EQ(width, "120px");
  EXPECT_EQ(height, "60px");
  const std::string written = image_testing::lowered(text());
  EXPECT_NE(written.find("width: 120px"), std::string::npos) << written;
  EXPECT_NE(written.find("height: 60px"), std::string::npos) << written;
  // The quote in the pattern keeps it from matching an attribute alone from CSS: "width: 120px"
  // passes, width="120" does not.
  EXPECT_EQ(written.find("width=\""), std::string::npos) << written;
  EXPECT_EQ(written.find("height=\""), std::string::npos) << written;
}

TEST_F(ImageLayout, PercentagesAreScaledToPixelsOrKept) {
  struct row {
    int choice;  // 406 percentage of the parent box, 407 scale and set pixels
    // Half of the 200 by 100 picture is 100px by 50px; with 406 the percentages stay as they were.
    const char *width, *height;
  } rows[] = {{407, "width: 100px", "height: 50px"}, {406, "width: 50%", "height: 50%"}};
  for (const row& r : rows) {
    // Loaded again for each row, since the OK of the row before has rewritten the tag.
    load_page("<p><img src=\"wide.png\" style=\"width: 50%; height: 50%\"></p>");
    ASSERT_EQ(run_size({[&] {
                          // Both buttons are set, so exactly one is on whatever the page chose at
                          // first.
                          bc::set(size_page(), 406, r.choice == 406);
                          bc::set(size_page(), 407, r.choice == 407);
                        },
                        page_driver::ok()}),
              0);
    const std::string written = image_testing::lowered(text());
    EXPECT_NE(written.find(r.width), std::string::npos) << r.choice << ": " << written;
    EXPECT_NE(written.find(r.height), std::string::npos) << r.choice << ": " << written;
  }
}

TEST_F(ImageLayout, TheAspectLockComputesTheOtherSide) {
  // The picture is twice as wide as high. A height of 80px gives 80 * 2 = 160px; a width of 1.5in
  // gives 0.75in, shown as the whole number 1in in the same unit; a percentage is the same for
  // both sides.
  struct row {
    int control;
    const char* typed;
    int other;
    const char* expected;
  } rows[] = {
      {301, "80px", 302, "160px"},
      {302, "1.5in", 301, "1in"},
      {301, "30%", 302, "30%"},
      {302, "1px", 301, "1px"},  // half a pixel rounds up; 0 becomes 1
  };
  for (const row& r : rows) {
    load_page("<p><img src=\"wide.png\"></p>");
    std::string shown;
    // Neither on nor off, so a step that did not run cannot pass for a result.
    int locked = -1;
    // The lock is read before typing, as the computed side depends on it. Cancel ends the run
    // because only the shown text matters here.
    run_size({check(405, &locked), type(r.control, r.typed), read(r.other, &shown), page_driver::cancel()});
    EXPECT_EQ(locked, 1) << r.typed;
    EXPECT_EQ(shown, r.expected) << r.typed;
  }
}

TEST_F(ImageLayout, TheLockIsRememberedForImagesWithoutASize) {
  load_page("<p><img src=\"wide.png\"></p>");
  int first = -1, second = -1;
  // The lock starts on after forget(); it is turned off and confirmed with OK, which is what makes
  // it remembered.
  ASSERT_EQ(run_size({check(405, &first), [] { bc::set(size_page(), 405, 0); }, page_driver::ok()}), 0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(image_layout::aspect_lock(), 0);
  load_page("<p><img src=\"wide.png\"></p>");
  run_size({check(405, &second), page_driver::cancel()});
  EXPECT_EQ(second, 0);
  // A set size decides by its proportions instead.
  int proportional = -1, stretched = -1;
  // 100 by 50 has the picture's 2 to 1 proportions, so the lock is on although it was off just
  // before; 100 by 90 has not, so it is off.
  load_page("<p><img src=\"wide.png\" style=\"width: 100px; height: 50px\"></p>");
  run_size({check(405, &proportional), page_driver::cancel()});
  load_page("<p><img src=\"wide.png\" style=\"width: 100px; height: 90px\"></p>");
  run_size({check(405, &stretched), page_driver::cancel()});
  EXPECT_EQ(proportional, 1);
  EXPECT_EQ(stretched, 0);
}

TEST_F(ImageLayout, AMissingFileLeavesThePageUsable) {
  load_page("<p><img src=\"gone.png\"></p>");
  std::string beside_width, beside_height;
  int percentage = -1;
  // Starts as true, so only the step can make the check below hold.
  bool lock_enabled = true;
  // Scaling and the lock both need the picture's real size, which a missing file cannot give. A
  // typed height needs neither and is still written.
  ASSERT_EQ(run_size({read(502, &beside_width), read(501, &beside_height), check(406, &percentage),
                      [&] { lock_enabled = win::IsWindowEnabled(win::GetDlgItem(size_page(), 405)); },
                      type(301, "40px"), page_driver::ok()}),
            0);
  EXPECT_EQ(beside_width, "File");
  EXPECT_EQ(beside_height, "error");
  EXPECT_EQ(percentage, 1);
  EXPECT_FALSE(lock_enabled);
  EXPECT_NE(image_testing::lowered(text()).find("height: 40px"), std::string::npos) << text();
}

// The hidden clipping group no longer rewrites an existing clip: it stays
// as an unchanged rewrite of the tag (the style command) leaves it.
TEST_F(ImageLayout, AnExistingClipSurvivesTheSizeDialog) {
  const std::string source = "<p><img src=\"wide.png\" style=\"clip: rect(1px, 20px, 30px, 2px); overflow: hidden\"></p>";
  load_page(source);
  html_image styled;
  // Confirmed without a change, this gives the clip in the form the tool writes it, so the test
  // does not fix the spelling itself.
  ASSERT_EQ(page_driver::run("Picture Style", {page_driver::ok()}, [&] { return styled.image_style(&exchange); }), 0);
  const std::string unchanged = image_testing::lowered(text());
  const size_t clip_at = unchanged.find("clip:");
  // Must stop the test here: substr from npos would throw.
  ASSERT_NE(clip_at, std::string::npos) << unchanged;
  // Runs from "clip:" up to the next ';', or to the end of the text if there is none.
  const std::string clip = unchanged.substr(clip_at, unchanged.find(';', clip_at) - clip_at);
  // Back to the source, so the size dialog meets the original style and not the rewritten one.
  load_page(source);
  ASSERT_EQ(run_size({type(301, "40px"), page_driver::ok()}), 0);
  const std::string written = image_testing::lowered(text());
  EXPECT_NE(written.find(clip), std::string::npos) << written;
  EXPECT_NE(written.find("overflow: hidden"), std::string::npos) << written;
  EXPECT_NE(written.find("height: 40px"), std::string::npos) << written;
}

TEST_F(ImageLayout, WrapFunctionsSetFloatAndVerticalAlign) {
  // Holds alignment and spacing both as attributes and as CSS, so each function has something of
  // every kind to remove.
  const std::string source =
      "<p><img src=\"wide.png\" align=\"left\" hspace=\"5\" vspace=\"2\" "
      "style=\"padding-top: 3px; margin-left: 4px\"></p>";
  struct row {
    int function;
    std::vector<const char*> present;
  } rows[] = {
      {it::WRAP_TOP, {"vertical-align: top"}},       {it::WRAP_MIDDLE, {"vertical-align: middle"}},
      {it::WRAP_BOTTOM, {"vertical-align: baseline"}}, {it::WRAP_LEFT, {"float: left"}},
      {it::WRAP_RIGHT, {"float: right"}},            {it::WRAP_DEFAULT, {}},
  };
  for (const row& r : rows) {
    load_page(source);
    html_image tool;
    // These ids are applied at once, without a dialog to drive; WRAP_TEXT is the one that asks.
    ASSERT_EQ(tool.image_wrap_text(&exchange, r.function), 0) << r.function;
    const std::string written = image_testing::lowered(text());
    for (const char* piece : r.present) EXPECT_NE(written.find(piece), std::string::npos) << r.function << written;
    // "align=" with the equals sign does not match the "vertical-align:" that some rows expect.
    for (const char* gone : {"align=", "hspace", "vspace", "padding", "margin"})
      EXPECT_EQ(written.find(gone), std::string::npos) << r.function << ": " << written;
    // With nothing to add, the style attribute goes as well and only SRC is left.
    if (r.present.empty()) { EXPECT_EQ(written, "<p><img src=\"wide.png\" /></p>") << written; }
    // The caret just inside the tag.
    EXPECT_EQ(exchange.caret_column, 4) << r.function;
  }
}

TEST_F(ImageLayout, TheWrapDialogKeepsAlignAndSpaceAsCss) {
  load_page("<p><img src=\"wide.png\" align=\"left\" hspace=\"5\"></p>");
  html_image tool;
  // Confirmed untouched, so the CSS written is what the dialog read from the attributes.
  ASSERT_EQ(page_driver::run("Wrap Text", {page_driver::ok()},
                             [&] { return tool.image_wrap_text(&exchange, it::WRAP_TEXT); }),
            0);
  const std::string written = image_testing::lowered(text());
  EXPECT_NE(written.find("float: left"), std::string::npos) << written;
  EXPECT_NE(written.find("margin-right: 5px"), std::string::npos) << written;
  EXPECT_NE(written.find("margin-left: 5px"), std::string::npos) << written;
  // HSPACE stands for the left and right margins only; without VSPACE no top or bottom margin may
  // appear.
  for (const char* gone : {"margin-top", "margin-bottom", "align=", "hspace"})
    EXPECT_EQ(written.find(gone), std::string::npos) << written;
}

TEST_F(ImageLayout, BorderFromTheAttributeAndFromTheRememberedBorder) {
  load_page("<p><img src=\"wide.png\" border=\"2\"></p>");
  html_image tool;
  // This OK also stores the border that the second part of the test relies on.
  ASSERT_EQ(page_driver::run("Picture Border", {page_driver::ok()}, [&] { return tool.image_border(&exchange); }), 0);
  std::string written = image_testing::lowered(text());
  EXPECT_EQ(written.find("border=\""), std::string::npos) << written;
  EXPECT_NE(written.find("solid"), std::string::npos) << written;
  EXPECT_NE(written.find("2px"), std::string::npos) << written;
  EXPECT_NE(written.find("black"), std::string::npos) << written;
  // With parameter text and no Query: no dialog, the remembered border.
  load_page("<p><img src=\"wide.png\" alt=\"second\"></p>");
  // The 2px expected below is the width confirmed in the dialog above, not a number from this
  // text.
  params("Border: 1");
  const size_t boxes_before = page_driver::boxes().size();
  html_image again;
  ASSERT_EQ(again.image_border(&exchange), 0);
  EXPECT_EQ(page_driver::boxes().size(), boxes_before);
  written = image_testing::lowered(text());
  EXPECT_NE(written.find("solid"), std::string::npos) << written;
  EXPECT_NE(written.find("2px"), std::string::npos) << written;
  // Before any confirmed border dialog, nothing is remembered.
  image_layout::forget();
  load_page("<p><img src=\"wide.png\" alt=\"third\"></p>");
  html_image fresh;
  ASSERT_EQ(fresh.image_border(&exchange), 0);
  EXPECT_EQ(image_testing::lowered(text()).find("border"), std::string::npos) << text();
}

TEST_F(ImageLayout, PositionStyleAndMapRewriteTheTag) {
  load_page("<p><img src=\"wide.png\" style=\"position: absolute; top: 4px\"></p>");
  html_image tool;
  ASSERT_EQ(page_driver::run("Picture Position",
                             {[] {
                                // On this page 303 is the left offset and 302 the top one. No edit
                                // notification is needed, as the values are taken at OK.
                                // "(default)" removes the property from the style.
                                cb::set_edit_text(page_of("Picture Position"), 303, "7px");
                                cb::set_edit_text(page_of("Picture Position"), 302, "(default)");
                              },
                              page_driver::ok()},
                             [&] { return tool.image_position(&exchange); }),
            0);
  const std::string written = image_testing::lowered(text());
  EXPECT_NE(written.find("position: absolute"), std::string::npos) << written;
  EXPECT_NE(written.find("left: 7px"), std::string::npos) << written;
  EXPECT_EQ(written.find("top:"), std::string::npos) << written;
  // Confirmed without changes, one after the other on the same tag, neither command may alter the
  // text.
  html_image styled, mapped;
  EXPECT_EQ(page_driver::run("Picture Style", {page_driver::ok()}, [&] { return styled.image_style(&exchange); }), 0);
  EXPECT_EQ(page_driver::run("Image Map Properties", {page_driver::ok()}, [&] { return mapped.image_map(&exchange); }),
            0);
  EXPECT_EQ(image_testing::lowered(text()), written);
  // Without SRC the size page is refused.
  load_page("<p><img alt=\"none\"></p>");
  html_image nosource;
  // Called without the driver, since the refusal comes as a message box before any page opens.
  EXPECT_EQ(nosource.image_size(&exchange), ERROR_CANCEL);
  EXPECT_TRUE(last_box_has("Could not locate an external reference."));
}

}  // namespace
