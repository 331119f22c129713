// Pictures of the block properties dialog over a styled paragraph, of the
// reflow settings page with the defaults and of the list insert page, saved
// beside the test program for a person to look at
// (format.block_snapshots_match compares them with their references); the
// test checks that each is a picture of the dialog and not an empty one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/block/block_tokens.h"
#include "FrameWork/Format/block/tests/block_test_support.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/library.h"
#include "Platform/win/gdi.h"

namespace {

class BlockSnapshots : public page_driver::pages_test {
 protected:
  void SetUp() override {
    pages_test::SetUp();
    saved_parameters = support::app()->c_function_params;
    support::app()->c_function_params = nullptr;
    saved_format = format::block_format();
    block::set_format_defaults(&format::block_format());
  }
  void TearDown() override {
    support::app()->c_function_params = saved_parameters;
    format::block_format() = saved_format;
    pages_test::TearDown();
  }
  char* saved_parameters = nullptr;
  html_format_s saved_format{};
};

TEST_F(BlockSnapshots, ThePropertiesDialogAndTheReflowPage) {
  block_testing::document_fixture doc;
  doc.load("<p class=\"note\" style=\"margin-top: 6pt; margin-left: 20pt; text-indent: -10pt; text-align: justify\">"
           "A styled paragraph</p>\n");
  doc.caret(static_cast<int>(doc.text().find("styled")), 0);
  struct row {
    const char* name;
    const char* caption;
    std::function<int(block&)> open;
  } rows[] = {
      {"block_properties_dialog", "Properties for One Block <p>",
       [&](block& tool) { return tool.block_properties(&doc.exchange); }},
      {"block_reflow_page", "HTML Block Reflow Settings",
       [](block& tool) { return tool.html_block_options_dialog(); }},
      {"list_insert_page", "Insert Ordered List",
       [&](block& tool) { return tool.list_insert(&doc.exchange, block_tokens::FN_LIST_INSERT_OL); }},
  };
  for (const row& r : rows) {
    block tool;
    page_driver::dialog_picture_s picture;
    EXPECT_EQ(page_driver::run(r.caption, {page_driver::save_dialog_picture(r.caption, r.name, &picture), page_driver::cancel()},
                               [&] { return r.open(tool); }),
              ERROR_CANCEL)
        << r.name;
    EXPECT_TRUE(picture.saved) << r.name;
    EXPECT_GT(picture.width, 100) << r.name;
    EXPECT_GT(picture.height, 100) << r.name;
    EXPECT_GT(picture.colours, 3) << r.name << ": the dialog's controls are drawn";
  }
}

}  // namespace
