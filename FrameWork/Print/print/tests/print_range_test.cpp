// Page ranges and the page index: the range grammar, the current page, and
// the module pages a range selects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Print/print/i_print.h"
#include "FrameWork/Print/print/page_list.h"
#include "FrameWork/Print/print/print_strings.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"

namespace {

struct range_case {
  const char* text;
  std::vector<uint32_t> pages;  // page numbers; an open range's first page ends with its flag
  bool open_end;
};

std::vector<uint32_t> numbers(int first, int last) {
  std::vector<uint32_t> out;
  for (int n = first; n <= last; ++n) out.push_back(uint32_t(n));
  return out;
}

TEST(PageRange, ValidTextsSelectTheirPages) {
  std::vector<uint32_t> spans = numbers(1, 15);
  for (uint32_t n : numbers(20, 35)) spans.push_back(n);
  const range_case cases[] = {
      {"", {}, false},
      {"1,3,5", {1, 3, 5}, false},
      {"1-15, 20-35", spans, false},
      {"7 9", {7, 9}, false},
      {" 2 - 4 ,6", {2, 3, 4, 6}, false},
      {"10-", {10}, true},
      {"3, 10 - ", {3, 10}, true},
      {"9999", {9999}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    i_print engine;
    mem_acd_s list{};
    char error[256] = "x";
    ASSERT_EQ(engine.parse_page_range(c.text, &list, error), 0);
    EXPECT_STREQ(error, "");
    int count = 0;
    print_page_s* pages = page_list::pages(&list, &count);
    ASSERT_EQ(size_t(count), c.pages.size());
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(pages[i].page_number, c.pages[i]);
      const bool flagged = (pages[i].flags & PP_RANGE_TO_END) != 0;
      EXPECT_EQ(flagged, c.open_end && i == count - 1);
    }
    page_list::release(&list);
  }
}

TEST(PageRange, FaultyTextsFailWithTheirTexts) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"0", "page 0 not allowed"},
      {"5-3", "invalid range"},
      {"5-5", "invalid range"},
      {"12345", "error in page specified (12345)"},
      {"3,x", "page sequence required (x)"},
      {"-4", "page sequence required (-4)"},
      {"1,", "page sequence required ()"},
      {"4-x", "page sequence required (x)"},
      {"10- 2-", "invalid range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    i_print engine;
    mem_acd_s list{};
    char error[256] = {};
    EXPECT_EQ(engine.parse_page_range(c.text, &list, error), ERROR_EOD);
    EXPECT_STREQ(error, c.error);
    EXPECT_EQ(engine.parse_page_range(c.text, &list, nullptr), ERROR_EOD);  // no text wanted
    page_list::release(&list);
  }
}

class PageIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    platform::ui_reset_box_count();
    print_strings::register_tables();
    for (uint32_t n = 1; n <= 30; ++n) {
      print_page_s page{};
      page.page_number = n;
      page.module_words_0[0] = 1000 + n;  // the module's own word travels with the page
      page_list::append(&module_pages, page);
    }
  }
  void TearDown() override {
    page_list::release(&module_pages);
    platform::ui_set_quiet(false);
  }

  std::vector<uint32_t> selected() {
    int count = 0;
    print_page_s* pages = engine.selected_pages(&count);
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(pages[i].module_words_0[0], 1000 + pages[i].page_number);
      EXPECT_EQ(pages[i].index + 1, pages[i].page_number);
      out.push_back(pages[i].page_number);
    }
    return out;
  }

  mem_acd_s module_pages{};
  i_print engine;
};

TEST_F(PageIndex, AllPagesAreTheModulesList) {
  engine.options.range_mode = PO_RANGE_ALL;
  ASSERT_EQ(engine.build_page_index(&module_pages), 0);
  EXPECT_EQ(selected(), numbers(1, 30));
}

TEST_F(PageIndex, ARangeCopiesTheModulesRecordsAndAnOpenEndRunsToTheLastPage) {
  engine.options.range_mode = PO_RANGE_LIST;
  std::strcpy(engine.options.range_text, "2, 5-6, 28-");
  ASSERT_EQ(engine.build_page_index(&module_pages), 0);
  EXPECT_EQ(selected(), (std::vector<uint32_t>{2, 5, 6, 28, 29, 30}));
}

TEST_F(PageIndex, APageBeyondTheDocumentShowsItsNumberAndPrintsNothing) {
  engine.options.range_mode = PO_RANGE_LIST;
  std::strcpy(engine.options.range_text, "3, 40");
  EXPECT_EQ(engine.build_page_index(&module_pages), ERROR_EOD);
  EXPECT_EQ(platform::ui_box_count(), 1u);
  EXPECT_NE(platform::ui_last_box_text().find("Page 40 is not within the range of available pages."),
            std::string::npos);
  EXPECT_TRUE(selected().empty());
}

TEST_F(PageIndex, TheCurrentPageIsTheFirstMarkedOne) {
  int count = 0;
  print_page_s* pages = page_list::pages(&module_pages, &count);
  pages[11].flags |= PP_CURRENT;
  pages[20].flags |= PP_CURRENT;
  engine.options.range_mode = PO_RANGE_CURRENT;
  ASSERT_EQ(engine.build_page_index(&module_pages), 0);
  EXPECT_EQ(selected(), (std::vector<uint32_t>{12}));
}

TEST_F(PageIndex, NoCurrentPageIsAnInternalError) {
  engine.options.range_mode = PO_RANGE_CURRENT;
  EXPECT_EQ(engine.build_page_index(&module_pages), ERROR_FATAL);
  EXPECT_GE(platform::ui_box_count(), 1u);
  mem_acd_s empty{};
  EXPECT_EQ(engine.build_page_index(&empty), ERROR_FATAL);
}

TEST_F(PageIndex, AnUnknownModePrintsNothing) {
  engine.options.range_mode = 2;
  ASSERT_EQ(engine.build_page_index(&module_pages), 0);
  EXPECT_TRUE(selected().empty());
}

}  // namespace
