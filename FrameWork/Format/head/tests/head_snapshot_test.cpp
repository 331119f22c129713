// Pictures of the Meta Data page over a head of four META entries and of
// the Meta Search Keywords dialog over its keywords, saved beside the test
// program for a person to look at (format.head_snapshots_match compares
// them with their references); the test checks each is a drawn dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FrameWork/Format/head/doc_props_pages.h"
#include "FrameWork/Format/head/meta_pages.h"
#include "FrameWork/Format/head/tests/head_test_support.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"

namespace {

using namespace page_driver;

class HeadSnapshots : public pages_test {};

TEST_F(HeadSnapshots, TheMetaDataPageAndTheKeywordsDialog) {
  head_testing::head_document doc;
  doc.load(
      "<html><head><title>T</title>\n<meta name=\"author\" content=\"Ann Example\">\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\n"
      "<meta name=\"date\" content=\"2026-11-30\" scheme=\"ISO8601\">\n"
      "<meta name=\"keywords\" content=\"alpha, beta gamma, delta\">\n</head><body></body></html>");
  meta_item_s item;
  item.store(&item.content, "alpha, beta gamma, delta, epsilon");
  struct row {
    const char* name;
    const char* caption;
    std::function<int()> open;
  } rows[] = {
      {"head_meta_data_page", "Document Meta Properties",
       [&] {
         auto* page = doc_props_page_b::create_page(nullptr, &doc.document);
         dialog sheet;
         sheet.hinstance = format::instance();
         sheet.mode = dialog::PROPERTY_SHEET;
         std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "Document Meta Properties");
         sheet.pages[0] = page;
         return sheet.open();
       }},
      {"head_meta_keywords_dialog", "Search/Indexing Keywords", [&] { return show_meta_keywords(&item); }},
  };
  for (const row& r : rows) {
    dialog_picture_s picture;
    EXPECT_EQ(run(r.caption, {save_dialog_picture(r.caption, r.name, &picture), cancel()}, r.open), ERROR_CANCEL)
        << r.name;
    EXPECT_TRUE(picture.saved) << r.name;
    EXPECT_GT(picture.width, 100) << r.name;
    EXPECT_GT(picture.height, 100) << r.name;
    EXPECT_GT(picture.colours, 3) << r.name << ": the dialog's controls are drawn";
  }
}

}  // namespace
