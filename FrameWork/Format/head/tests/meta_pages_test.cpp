// The three meta item dialogs run offscreen: input posted into their modal
// loops, boxes recorded, and the record they fill read back.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Format/head/meta_pages.h"
#include "FrameWork/Format/head/tests/head_test_support.h"
#include "Platform/clock_seam.h"
#include "Platform/win/dialog.h"

namespace {

using namespace page_driver;
using namespace head_testing;

// The returned step reads the control when the dialog's loop reaches it, not when the list of
// steps is built. It keeps the pointers it was given, so out has to outlive the run.
step read_enabled(const char* caption, int control, bool* out) {
  return [caption, control, out] { *out = win::IsWindowEnabled(win::GetDlgItem(page_of(caption), control)) != 0; };
}

class MetaPages : public pages_test {
 protected:
  // The clock is released after every test, including those that never fixed it, so that a fixed
  // time cannot carry over into the next one.
  void TearDown() override {
    platform::seam_release();
    pages_test::TearDown();
  }
};

// These captions are also how the steps find their window, so they must match the dialog's title
// exactly.
constexpr char NEW_ITEM[] = "New Meta Item";
constexpr char KEYWORDS[] = "Search/Indexing Keywords";

// Every set_text is followed by the edit-change notification, which is what makes the page
// refresh. Both flags start as true, so a false result can come only from the steps that read the
// controls. The dialog is left by Cancel, which show_new_meta_item reports as a negative result.
TEST_F(MetaPages, NewItemWithTwoKeywordsTurnsOkOff) {
  meta_item_s item;
  std::string purpose;
  bool ok_on = true, content_on = true;
  const int result = run(NEW_ITEM,
                         {set_text(NEW_ITEM, 201, "Author"), notify(NEW_ITEM, 201, win::CBN_EDITCHANGE),
                          set_text(NEW_ITEM, 202, "Refresh"), notify(NEW_ITEM, 202, win::CBN_EDITCHANGE),
                          read_text(NEW_ITEM, 203, &purpose), read_enabled(NEW_ITEM, win::IDOK, &ok_on),
                          read_enabled(NEW_ITEM, 204, &content_on), cancel()},
                         [&] { return show_new_meta_item(&item); });
  EXPECT_LT(result, 0);
  EXPECT_EQ(purpose, "(make only one keyword selection)");
  EXPECT_FALSE(ok_on);
  EXPECT_FALSE(content_on);
}

TEST_F(MetaPages, NewItemDateOffersTodayAndIso8601) {
  SYSTEMTIME today{};
  today.wYear = 2026;
  today.wMonth = 11;
  today.wDay = 30;
  today.wHour = 8;
  // The clock has to be fixed before the dialog runs, because the page takes today's date itself.
  // Minute and second were left at zero, hence 08:00:00 in the expected text.
  platform::seam_fix(1000, &today, 1);
  meta_item_s item;
  std::string content, scheme;
  // The fields are read before OK and the record after it, so the test covers both the suggestion
  // shown and its way into the item. The user typed nothing but "date"; content and scheme come
  // from the refresh.
  const int result = run(NEW_ITEM,
                         {set_text(NEW_ITEM, 201, "date"), notify(NEW_ITEM, 201, win::CBN_EDITCHANGE),
                          read_text(NEW_ITEM, 204, &content), read_text(NEW_ITEM, 205, &scheme), ok()},
                         [&] { return show_new_meta_item(&item); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(content, "2026-11-30T08:00:00");
  EXPECT_EQ(scheme, "ISO8601");
  EXPECT_STREQ(item.name, "date");
  EXPECT_STREQ(item.http_equiv, "");
  EXPECT_STREQ(item.content, "2026-11-30T08:00:00");
  EXPECT_STREQ(item.scheme, "ISO8601");
}

TEST_F(MetaPages, NewItemRefusesNoKeywordAndNoValue) {
  meta_item_s item;
  const int result = run(NEW_ITEM,
                         {ok(), set_text(NEW_ITEM, 202, "Pragma"), notify(NEW_ITEM, 202, win::CBN_EDITCHANGE),
                          set_text(NEW_ITEM, 204, ""), ok(), cancel()},
                         [&] { return show_new_meta_item(&item); });
  EXPECT_LT(result, 0);
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_NE(boxes()[0].find("Select or enter either a keyword Name, Property or HTTP-Equiv value."), std::string::npos);
  EXPECT_NE(boxes()[1].find("Provide either and content value or scheme value."), std::string::npos);
}

// The last argument, 1, is the kind the keyword table gives for Refresh; it selects the HTTP-Equiv
// label and the http_equiv field as the source of the keyword. Only the content is edited: the
// keyword stays as stored and name stays empty.
TEST_F(MetaPages, GeneralEntryEditsAnHttpEquivValue) {
  meta_item_s item;
  item.store(&item.http_equiv, "Refresh");
  item.store(&item.content, "5");
  std::string label, keyword, shown_value;
  const int result = run("Refresh Page",
                         {read_text("Refresh Page", 201, &label), read_text("Refresh Page", 203, &keyword),
                          read_text("Refresh Page", 207, &shown_value), set_text("Refresh Page", 207, "10; url=a.htm"),
                          ok()},
                         [&] { return show_general_meta_entry(&item, "Refresh Page", 3724, 1); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(label, "&HTTP-Equiv:");
  EXPECT_EQ(keyword, "Refresh");
  EXPECT_EQ(shown_value, "5");
  EXPECT_STREQ(item.http_equiv, "Refresh");
  EXPECT_STREQ(item.name, "");
  EXPECT_STREQ(item.content, "10; url=a.htm");
}

// The item has a name but no content, so OK shows one box and the dialog stays open until Cancel.
TEST_F(MetaPages, GeneralEntryRequiresAValue) {
  meta_item_s item;
  item.store(&item.name, "Author");
  const int result = run("Document Author", {ok(), cancel()},
                         [&] { return show_general_meta_entry(&item, "Document Author", 3701, 0); });
  EXPECT_LT(result, 0);
  EXPECT_EQ(boxes().size(), 1u);
}

// The boxes are checked by position, so the order of the steps matters: two syntax refusals, one
// duplicate, then the question about unapplied text twice. The count is read before the first edit
// and the size after "omega" was added.
TEST_F(MetaPages, KeywordListEditsAndJoins) {
  meta_item_s item;
  item.store(&item.content, "alpha,   beta  gamma  , delta");
  std::string count, size;
  doc_props_page_b3* live = nullptr;
  const int result = run(
      KEYWORDS,
      {read_text(KEYWORDS, 209, &count),
       // Two spaces, a comma, and a duplicate of an unselected item.
       set_text(KEYWORDS, 208, "x  y"), press(KEYWORDS, 202), set_text(KEYWORDS, 208, "x,y"), press(KEYWORDS, 202),
       set_text(KEYWORDS, 208, "ALPHA"), press(KEYWORDS, 202),
       set_text(KEYWORDS, 208, "omega"), press(KEYWORDS, 202), read_text(KEYWORDS, 210, &size),
       // Unapplied text: Cancel on the question keeps the dialog open.
       [] { box_answer() = 2; }, set_text(KEYWORDS, 208, "pending"), ok(), [] { box_answer() = 1; }, ok()},
      [&] {
        doc_props_page_b3 page(&item);
        live = &page;
        // The page is a local object here, so its release function is replaced by one that does
        // nothing; the dialog must not free it.
        page.release = [](dialog_page*) {};
        dialog shown;
        shown.hinstance = format::instance();
        shown.pages[0] = &page;
        return shown.open();
      });
  (void)live;
  EXPECT_EQ(result, 0);
  EXPECT_EQ(count, "3");
  // "omega" went to the top (nothing selected): 5 + 2 + 5 + 2 + 10 + 2 + 5.
  EXPECT_EQ(size, "31");
  // The unapplied-text question comes once for each OK. Answer 2 keeps the dialog open, and answer
  // 1 lets the second OK go through.
  ASSERT_EQ(boxes().size(), 5u);
  for (int i = 0; i < 2; ++i) EXPECT_NE(boxes()[i].find("Invalid keyword syntax"), std::string::npos) << i;
  EXPECT_NE(boxes()[2].find("Action creates a duplicate keyword \"ALPHA\"."), std::string::npos);
  for (int i = 3; i < 5; ++i) EXPECT_NE(boxes()[i].find("unapplied data"), std::string::npos) << i;
  // "pending" is missing because it was never added, and the spaces inside "beta gamma" were
  // joined when the content was loaded. The record also receives the name "Keywords", though it
  // started without one.
  EXPECT_STREQ(item.content, "omega, alpha, beta gamma, delta");
  EXPECT_STREQ(item.name, "Keywords");
}

// The page stands outside the run so that the steps can call it directly while the dialog is open.
TEST_F(MetaPages, KeywordToolsRotateCaseAndSort) {
  meta_item_s item;
  item.store(&item.content, "big Apple,cherry pie");
  meta_keyword_tools_s tools;
  std::vector<std::string> seen;
  doc_props_page_b3 page(&item);
  page.release = [](dialog_page*) {};
  // A fresh tools object starts both rotations at their beginning, so the first case change gives
  // lower case and the first sort ascends.
  page.tools = &tools;
  // Each step applies one function and records the items at once, as the next step changes them
  // again. The "|" after each item keeps "big apple" one keyword in the record, and an empty list
  // gives an empty string.
  auto tool = [&](int function) {
    return [&, function] {
      page.apply_tool(function);
      std::string joined;
      for (const std::string& k : page.keywords.items) joined += k + "|";
      seen.push_back(joined);
    };
  };
  const int result = run(KEYWORDS,
                         {tool(DOCUMENT_META_TOOLS_CASE), tool(DOCUMENT_META_TOOLS_CASE),
                          tool(DOCUMENT_META_TOOLS_CASE), tool(DOCUMENT_META_TOOLS_SORT),
                          tool(DOCUMENT_META_TOOLS_SORT), tool(DOCUMENT_META_TOOLS_CLEAR), ok()},
                         [&] {
                           dialog shown;
                           shown.hinstance = format::instance();
                           shown.pages[0] = &page;
                           return shown.open();
                         });
  EXPECT_EQ(result, 0);
  // The first sort changes nothing because the items are already ascending; the second one shows
  // the reversal.
  const std::vector<std::string> expected = {"big apple|cherry pie|", "BIG APPLE|CHERRY PIE|",
                                             "Big Apple|Cherry Pie|", "Big Apple|Cherry Pie|",
                                             "Cherry Pie|Big Apple|", ""};
  EXPECT_EQ(seen, expected);
  EXPECT_STREQ(item.content, "");
}

}  // namespace
