// Filter lists of browse requests: the list of string 5200, pairs read by
// number, the pair a default extension selects, the extension added to a
// chosen name, and the EDGAR name test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// A list written with "|" for its NULs, ended by the second NUL.
std::string list_of(const char* bars) {
  std::string out(bars);
  for (char& c : out)
    if (c == '|') c = '\0';
  out += '\0';
  out += '\0';
  return out;
}

}  // namespace

TEST(BrowseFilters, StringFiftyTwoHundredAloneIsTheAllFilesList) {
  char list[FB_FILTER_LIST_SIZE];
  std::memset(list, 'x', sizeof list);
  ASSERT_EQ(browse::get_filter_list(dialog_module::instance(), 5200, list), 0);
  EXPECT_EQ(std::string(list, 21), std::string("All Files (*.*)\0*.*\0\0", 21));
  EXPECT_STREQ(browse::get_filter_list_description(list, 0), "All Files (*.*)");
  EXPECT_STREQ(browse::get_filter_list_extension(list, 0), "*.*");
  EXPECT_EQ(browse::get_filter_list_description(list, 1), nullptr);
  EXPECT_EQ(browse::get_filter_list_extension(list, -1), nullptr);
  // An id the table does not hold gives the empty list.
  ASSERT_EQ(browse::get_filter_list(dialog_module::instance(), 5199, list), 0);
  EXPECT_EQ(list[0], '\0');
}

// The wanted "*.ext" must be one of a pair's patterns, not a prefix of one:
// "*.htm" is not taken from "*.html".
TEST(BrowseFilters, ADefaultExtensionSelectsThePairThatListsIt) {
  struct {
    const char* list;
    const char* extension;
    const char* file_name;
    int pair;
  } cases[] = {
      {"Text (*.txt)|*.txt|Web pages|*.html;*.htm", "htm", "", 2},
      {"Text (*.txt)|*.txt|Web pages|*.html", "htm", "", 0},
      {"Web pages|*.HTM;*.html", "htm", "", 1},
      {"Text (*.txt)|*.txt|Web pages|*.html;*.htm", "", "report.txt", 1},
      {"Text (*.txt)|*.txt", "", "report", 0},
      {"Text (*.txt)|*.txt", "", "", 0},
  };
  for (const auto& k : cases) {
    const std::string list = list_of(k.list);
    EXPECT_EQ(browse::filter_index_of_extension(list.c_str(), k.extension, k.file_name), k.pair)
        << k.list << " / " << k.extension << " / " << k.file_name;
  }
}

TEST(BrowseFilters, TheSelectedPairsFirstPatternIsAddedToANameWithoutExtension) {
  struct {
    const char* name;
    const char* list;
    int32_t index;
    const char* after;
    int result;
  } cases[] = {
      {"page", "Web pages|*.htm;*.html", 1, "page.htm", 0},
      {"page", "Text|*.txt|Web pages|*.htm;*.html", 2, "page.htm", 0},
      {"page", "Text|*.txt|Web pages|*.htm", 0, "page.txt", 0},  // 0: the first pair
      {"page", "All Files (*.*)|*.*", 1, "page", 0},
      {"page.txt", "Web pages|*.htm", 1, "page.txt", 0},
      {"page", "Text|*.txt", 3, "page", ERROR_EOD},
  };
  for (const auto& k : cases) {
    file_browse_s request{};
    std::string list = list_of(k.list);
    request.filters = list.data();
    request.filter_index = k.index;
    std::snprintf(request.file_name, sizeof request.file_name, "%s", k.name);
    EXPECT_EQ(browse::add_default_extension(&request), k.result) << k.list << " " << k.index;
    EXPECT_STREQ(request.file_name, k.after) << k.list << " " << k.index;
  }
  file_browse_s none{};
  std::snprintf(none.file_name, sizeof none.file_name, "page");
  EXPECT_EQ(browse::add_default_extension(&none), ERROR_EOD);
}

TEST(BrowseFilters, EdgarNamesAndTheInternalExtensions) {
  char reason[256] = "stale";
  EXPECT_EQ(browse::is_valid_edgar_name("report.htm", reason), 1);
  EXPECT_STREQ(reason, "");
  EXPECT_EQ(browse::is_valid_edgar_name("My Report.htm", reason), 0);
  EXPECT_STRNE(reason, "");
  // The project's own files pass whatever the rule says.
  EXPECT_EQ(browse::is_valid_edgar_name("My Project.pqp", reason), 1);
  EXPECT_EQ(browse::is_valid_edgar_name("Bad Name.RC", nullptr), 1);
}
