// Page metrics from the paper table: sizes in twips (n x 566 / 100 of the
// table's tenths of a millimetre), landscape, the codes without a size, and
// the page setup arithmetic.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Print/print/i_print.h"
#include "FrameWork/Print/print/print_strings.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"

namespace {

class Paper : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    platform::ui_reset_box_count();
    print_strings::register_tables();
  }
  void TearDown() override { platform::ui_set_quiet(false); }
};

TEST_F(Paper, TableSizesInTwips) {
  const struct {
    int code, orientation, width, height;
    uint64_t boxes;
  } cases[] = {
      {1, 1, 2159 * 566 / 100, 2794 * 566 / 100, 0},    // Letter
      {1, 2, 2794 * 566 / 100, 2159 * 566 / 100, 0},    // landscape turns it
      {9, 1, 2100 * 566 / 100, 2970 * 566 / 100, 0},    // A4
      {14, 1, 2159 * 566 / 100, 3302 * 566 / 100, 0},   // Folio
      {26, 1, 8636 * 566 / 100, 11176 * 566 / 100, 0},  // E sheet: a five-digit height
      {48, 1, 0, 0, 0},                                 // reserved: 0 x 0
      {101, 1, 2159 * 566 / 100, 2794 * 566 / 100, 1},  // above 100: Letter and 7051
      {70, 1, 2159 * 566 / 100, 2794 * 566 / 100, 1},   // no table text: Letter and 7051
      {0, 1, 2159 * 566 / 100, 2794 * 566 / 100, 1},    // custom has no size of its own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    platform::ui_reset_box_count();
    i_print engine;
    engine.options.setup.paper_size = c.code;
    engine.options.setup.orientation = c.orientation;
    ASSERT_EQ(engine.get_page_size(), 0);
    EXPECT_EQ(engine.options.paper_width, c.width);
    EXPECT_EQ(engine.options.paper_height, c.height);
    EXPECT_EQ(platform::ui_box_count(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(engine.options.setup.paper_size, 1);
      EXPECT_NE(platform::ui_last_box_text().find("Invalid or unknown paper size specified by printer."),
                std::string::npos);
    }
  }
}

TEST_F(Paper, PageSetupGivesMarginsAndContentInTwips) {
  i_print engine;
  page_setup_s setup{};
  setup.paper_size = 9;
  setup.orientation = 2;
  setup.top_margin = PV_INCH_075;
  setup.bottom_margin = PV_INCH_075;
  setup.left_margin = PV_INCH_050;
  setup.right_margin = PV_INCH_025;
  ASSERT_EQ(engine.get_page_setup(&setup), 0);
  EXPECT_EQ(setup.paper_width, 2970 * 566 / 100);
  EXPECT_EQ(setup.paper_height, 2100 * 566 / 100);
  EXPECT_EQ(setup.top_twips, 1080);
  EXPECT_EQ(setup.left_twips, 720);
  EXPECT_EQ(setup.right_twips, 360);
  EXPECT_EQ(setup.content_width, setup.paper_width - 720 - 360);
  EXPECT_EQ(setup.content_height, setup.paper_height - 1080 - 1080);

  page_setup_s beyond = setup;
  beyond.paper_size = 101;
  EXPECT_EQ(engine.get_page_setup(&beyond), ERROR_SOFT);
  EXPECT_EQ(beyond.paper_width, setup.paper_width);  // unchanged
}

TEST_F(Paper, NamesAndSourcesAreInTheStringTable) {
  EXPECT_STREQ(print_strings::text(7500), "(Custom)");
  EXPECT_STREQ(print_strings::text(7501), "Letter 8 1/2 x 11 in");
  EXPECT_STREQ(print_strings::text(7568), "A3 Extra Transverse 322 x 445 mm");
  EXPECT_STREQ(print_strings::text(7701), "Upper");
  EXPECT_STREQ(print_strings::text(7715), "Form Source");
  EXPECT_EQ(print_strings::text(7569), nullptr);
  EXPECT_STREQ(print_strings::text(7609), "2100 2970");
}

}  // namespace
