// Pictures of the picture size page over the 200 by 100 test picture and of
// the composite rule dialog with the first rule's style, saved beside the
// test program for a person to look at (format.image_snapshots_match
// compares them with their references); the test checks that each is a
// picture of the dialog and not an empty one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FrameWork/Format/images/tests/image_fixture.h"
#include "FrameWork/Format/rules/rule.h"
#include "Platform/library.h"
#include "Platform/win/gdi.h"

namespace {

class ImageSnapshots : public image_testing::image_test {
 protected:
  image_testing::scratch_folder folder{"image_snapshots"};
};

TEST_F(ImageSnapshots, TheSizePageAndTheCompositeRuleDialog) {
  folder.write("wide.png", image_testing::data_bytes("wide.png"));
  folder.write("page.htm", "<p><img src=\"wide.png\" style=\"width: 100px; height: 50px\"></p>");
  load_file(folder.file("page.htm"));
  caret("<img", 1);
  image_layout::forget();
  rule::forget_last_styles();
  struct row {
    const char* name;
    const char* caption;
    std::function<int()> open;
  } rows[] = {
      {"image_size_page", "Picture Size", [&] { html_image tool; return tool.image_size(&exchange); }},
      {"composite_rule_dialog", "Composite Rule/Line Properties",
       [&] { rule tool; return tool.composite_rule_insert(&exchange); }},
  };
  for (const row& r : rows) {
    page_driver::dialog_picture_s picture;
    EXPECT_EQ(page_driver::run(r.caption, {page_driver::save_dialog_picture(r.caption, r.name, &picture), page_driver::cancel()},
                               r.open),
              ERROR_CANCEL)
        << r.name;
    EXPECT_TRUE(picture.saved) << r.name;
    EXPECT_GT(picture.width, 100) << r.name;
    EXPECT_GT(picture.height, 100) << r.name;
    EXPECT_GT(picture.colours, 3) << r.name << ": the dialog's controls are drawn";
  }
}

}  // namespace
