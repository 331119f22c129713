// Pictures of the font, border and background pages as they open over a
// declaration, saved beside the test program for a person to look at; the
// test checks that each is a picture of the page and not an empty one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <cstring>
#include <string>

#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/css/tests/css_page_driver.h"
#include "Platform/library.h"
#include "Platform/win/gdi.h"

using namespace page_driver;

namespace {

class CssPageSnapshots : public pages_test {};

TEST_F(CssPageSnapshots, TheFontBorderAndBackgroundPages) {
  // The background page over a folder of images, one of them chosen.
  static image_folder folder;
  static const std::string base = folder.document();
  struct row {
    const char* name;
    const char* caption;
    const char* declaration;
    css_page* (*make)(html_element*);
  } rows[] = {
      {"css_font_page", "Font Style",
       "font-family: Georgia; font-weight: bold; font-size: 12pt; color: #993300; text-decoration: underline",
       [](html_element* v) -> css_page* { return css_font_page::create_page(v); }},
      {"css_border_page", "Border", "border-top: 2px solid red; border-left: 3px dotted navy",
       [](html_element* v) -> css_page* {
         css_border_page* page = css_border_page::create_page(v);
         page->flags |= css_border_page::ALL_PRESETS;
         return page;
       }},
      {"css_background_page", "Background", "background-color: #ccffcc; background-image: url(a.png)",
       [](html_element* v) -> css_page* { return css_backgnd_page::create_page(v, base.c_str()); }},
  };
  for (const row& r : rows) {
    html_element values;
    declaration form;
    form.load(r.declaration, &values);
    css_page* page = r.make(&values);
    dialog_picture_s picture;
    EXPECT_EQ(run_page(page, r.caption, {save_dialog_picture(r.caption, r.name, &picture), cancel()}), ERROR_CANCEL);
    EXPECT_TRUE(picture.saved) << r.name;
    EXPECT_GT(picture.width, 100) << r.name;
    EXPECT_GT(picture.height, 100) << r.name;
    EXPECT_GT(picture.colours, 3) << r.name << ": the page's controls are drawn";
  }
}

}  // namespace
