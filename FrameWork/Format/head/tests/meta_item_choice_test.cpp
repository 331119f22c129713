// The New Meta Item dialog's refresh: the purpose shown, the enabled state
// and the suggestions for each kind of keyword choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Format/head/meta_item_choice.h"

namespace {

// Each row is one state of the dialog's two keyword fields. A placeholder "(make a selection)"
// counts as an empty field, so placeholder plus "refresh" is one valid choice, while "Author" plus
// "Refresh" is two and turns the entry off.
TEST(MetaItemChoice, PurposeEnabledAndSuggestions) {
  SYSTEMTIME today = {};
  today.wYear = 2026;
  today.wMonth = 3;
  today.wDay = 7;
  today.wHour = 9;
  today.wMinute = 5;
  today.wSecond = 1;
  using texts = std::vector<std::string>;
  struct row {
    const char* name;
    const char* equiv;
    bool enabled;
    const char* purpose;
    int help_id;
    texts contents;
    const char* content;
    const char* scheme;
  } rows[] = {
      {"Author", "Refresh", false, "(make only one keyword selection)", 0, {}, "", ""},
      {"(make a selection)", "(make a selection)", false, "(make keyword selection)", 0, {}, "", ""},
      {"", "", false, "(make keyword selection)", 0, {}, "", ""},
      {"my-own", "", true, "(unknown custom keyword)", 0, {}, "", ""},
      {"(make a selection)", "refresh", true, nullptr, 3724, {}, "", ""},
      {"author", "", true, nullptr, 3701, {}, "", ""},
      {"Generator", "", true, nullptr, 3707, {"Cadrel"}, "Cadrel", ""},
      {"", "Content-Type", true, nullptr, 3718, {"text/html; charset=iso-8859-1"}, "", ""},
      {"", "PRAGMA", true, nullptr, 3723, {"No-Cache"}, "", ""},
      {"Robots", "", true, nullptr, 3712,
       {"Index, Follow", "Index, NoFollow", "NoIndex, Follow", "NoIndex, NoFollow", "NoArchive", "NoSnippet", "NoODP",
        "All", "None"},
       "", ""},
  };
  for (const row& r : rows) {
    // The date is handed in, so the result does not depend on the clock.
    const meta_item_choice_s choice = choose_meta_item(r.name, r.equiv, today, "Cadrel");
    const std::string where = std::string(r.name) + " / " + r.equiv;
    EXPECT_EQ(choice.enabled, r.enabled) << where;
    // A null purpose marks a known keyword. Custom, missing and double choices carry a text
    // instead, with help id 0.
    if (r.purpose) {
      EXPECT_STREQ(choice.purpose, r.purpose) << where;
    } else {
      EXPECT_EQ(choice.purpose, nullptr) << where;
    }
    // Known keywords number their help from 3701 by table index: refresh has index 23, so 3701 +
    // 23 = 3724.
    EXPECT_EQ(choice.help_id, r.help_id) << where;
    EXPECT_EQ(choice.contents, r.contents) << where;
    EXPECT_EQ(choice.content, r.content) << where;
    EXPECT_EQ(choice.scheme, r.scheme) << where;
  }
}

// The single-digit fields check the zero padding: month 3, day 7 and 09:05:01 must each take two
// digits, or the text is not valid ISO 8601. This is also the row that fills a scheme, both as
// value and as its one suggestion.
TEST(MetaItemChoice, DateOffersTodayInIso8601) {
  SYSTEMTIME today = {};
  today.wYear = 2026;
  today.wMonth = 3;
  today.wDay = 7;
  today.wHour = 9;
  today.wMinute = 5;
  today.wSecond = 1;
  const meta_item_choice_s choice = choose_meta_item("date", "", today, "Cadrel");
  EXPECT_TRUE(choice.enabled);
  EXPECT_EQ(choice.content, "2026-03-07T09:05:01");
  EXPECT_EQ(choice.contents, std::vector<std::string>{"2026-03-07T09:05:01"});
  EXPECT_EQ(choice.scheme, "ISO8601");
  EXPECT_EQ(choice.schemes, std::vector<std::string>{"ISO8601"});
}

}  // namespace
