// Tests of the compiled-in SDK defines: every name in byte order and the
// defines text made from the rows that carry a value.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/data_sheet_types.h"
#include "FrameWork/Support/documents/edit_window_types.h"
#include "FrameWork/Support/script/script_sdk_defines.h"

namespace {

TEST(ScriptSdkDefines, RowsAreInByteOrderAndTheTextHasOneLinePerValuedRow) {
  int count = 0;
  const sl_sdk_define_row_s* rows = script_sdk_defines::rows(&count);
  EXPECT_EQ(count, 6154);
  int valued = 0;
  for (int at = 0; at < count; ++at) {
    if (at > 0) {
      ASSERT_LT(std::strcmp(rows[at - 1].name, rows[at].name), 0) << rows[at].name;
    }
    if (rows[at].text != nullptr) ++valued;
  }
  int size = 0;
  std::string text(script_sdk_defines::text(&size));
  EXPECT_EQ(static_cast<int>(text.size()), size);
  int lines = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, valued);
  EXPECT_EQ(text.substr(text.size() - 17), "false 0\r\ntrue 1\r\n");
}

// The compiled image is the defines text read in place, line by line: each
// name cut at its first blank and each text at its line end.
TEST(ScriptSdkDefines, ImageIsTheTextReadLineByLine) {
  int size = 0;
  std::string text(script_sdk_defines::text(&size));
  std::vector<sl_sdk_define_place_s> places;
  auto line_end = [](char c) { return c == '\r' || c == '\n' || c == '\f' || c == 0; };
  auto name_end = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '\b'; };
  for (int at = 0; at < size;) {
    int start = at;
    while (at < size && !line_end(text[size_t(at)])) ++at;
    int end = at;
    while (at < size && line_end(text[size_t(at)])) ++at;
    if (end == start) continue;
    text[size_t(end)] = 0;
    int cut = start;
    while (cut < end && !name_end(text[size_t(cut)])) ++cut;
    text[size_t(cut)] = 0;
    int value = cut < end ? cut + 1 : cut;
    places.push_back({start, value, end - value});
  }
  const sl_sdk_define_image_s& image = script_sdk_defines::image();
  ASSERT_EQ(image.count, static_cast<int>(places.size()));
  // The text's CR LF is the image's NUL and line feed.
  ASSERT_EQ(image.size, size);
  EXPECT_EQ(std::string(image.text, size_t(image.size)), text);
  for (int n = 0; n < image.count; ++n) {
    EXPECT_EQ(image.places[n].name, places[size_t(n)].name) << n;
    EXPECT_EQ(image.places[n].text, places[size_t(n)].text) << n;
    EXPECT_EQ(image.places[n].text_length, places[size_t(n)].text_length) << n;
  }
}

// The filter must hold every name of the image (one it turned away would be
// an undefined symbol) and turn away most other words, which is what keeps
// a look-up off the image's pages: names with a letter changed or added,
// and a script's own words.
TEST(ScriptSdkDefines, TheNameFilterHoldsEveryNameAndFewOthers) {
  const sl_sdk_define_image_s& image = script_sdk_defines::image();
  std::set<std::string> names;
  for (int n = 0; n < image.count; ++n) {
    const char* name = image.text + image.places[n].name;
    names.insert(name);
    ASSERT_TRUE(script_sdk_defines::name_filter_holds(image.name_filter, name)) << name;
  }
  std::vector<std::string> others = {"int", "main", "string", "FormatString", "GetStringSegment", "total", "i"};
  for (const std::string& name : names) {
    others.push_back(name + "_X");
    others.push_back(name.substr(0, name.size() - 1));
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    others.push_back(lower);
  }
  int others_held = 0, others_counted = 0;
  for (const std::string& word : others) {
    if (names.count(word) != 0) continue;
    ++others_counted;
    if (script_sdk_defines::name_filter_holds(image.name_filter, word.c_str())) ++others_held;
  }
  ASSERT_GT(others_counted, 2 * image.count);
  EXPECT_LT(others_held * 25, others_counted) << others_held << " of " << others_counted;
}

TEST(ScriptSdkDefines, NamesInTextsAreDefinesWithAValue) {
  int count = 0;
  const sl_sdk_define_row_s* rows = script_sdk_defines::rows(&count);
  std::set<std::string> valued;
  for (int at = 0; at < count; ++at)
    if (rows[at].text != nullptr) valued.insert(rows[at].name);
  // Expressions such as "CBA_TYPE_APPLICATION + 0x0100" must expand fully.
  for (int at = 0; at < count; ++at) {
    const char* text = rows[at].text;
    if (text == nullptr || text[0] == '"') continue;
    for (const char* p = text; *p;) {
      if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        while (std::isxdigit(static_cast<unsigned char>(*p))) ++p;
      } else if (std::isalpha(static_cast<unsigned char>(*p)) || *p == '_') {
        const char* start = p;
        while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_') ++p;
        std::string word(start, p);
        if (word != "MakeHandle") {
          EXPECT_TRUE(valued.count(word)) << rows[at].name << " uses " << word;
        }
      } else {
        ++p;
      }
    }
  }
}

}  // namespace

namespace {

// The sheet's flag defines carry the values the sheet itself uses.
TEST(ScriptSdkDefines, SheetFlagsMatchTheSheet) {
  int count = 0;
  const sl_sdk_define_row_s* rows = script_sdk_defines::rows(&count);
  auto value_of = [&](const char* name) -> std::string {
    for (int at = 0; at < count; ++at)
      if (std::strcmp(rows[at].name, name) == 0) return rows[at].text != nullptr ? rows[at].text : "";
    return "(missing)";
  };
  const struct {
    const char* name;
    uint32_t value;
  } cases[] = {{"DS_RC_LABEL_CENTER", DS_RC_LABEL_CENTER},
               {"DS_RC_HIDDEN", DS_RC_HIDDEN},
               {"DS_CF_NON_CELL", DS_CF_NON_CELL},
               {"DS_CC_DEFAULT_NAME", DS_CC_DEFAULT_NAME},
               {"DS_CD_OBJECT_FLAG", DS_CD_OBJECT_FLAG},
               {"DS_CD_OBJECT_INDEX_MASK", DS_CD_OBJECT_INDEX_MASK},
               {"DS_CD_OBJECT_CONTROL_MASK", DS_CD_OBJECT_CONTROL_MASK},
               {"DS_CD_LIST_COMBO_NOTIFY", DS_CD_LIST_COMBO_NOTIFY},
               {"DS_CD_LIST_MULTI_SELECT", DS_CD_LIST_MULTI_SELECT},
               {"DS_CD_LIST_STORE_SELECT_INDEX", DS_CD_LIST_STORE_SELECT_INDEX}};
  for (const auto& c : cases) EXPECT_EQ(std::stoul(value_of(c.name), nullptr, 0), c.value) << c.name;
}

}  // namespace

namespace {

// Every view kind a script can name lies in the type word's view field, and
// no two views share one, so that a window's word masked with
// EDX_TYPE_ID_MASK tells its view apart.
TEST(ScriptSdkDefines, ViewKindsAreDistinctViewFields) {
  int count = 0;
  const sl_sdk_define_row_s* rows = script_sdk_defines::rows(&count);
  std::set<unsigned long> kinds;
  int views = 0;
  for (int at = 0; at < count; ++at) {
    const std::string name = rows[at].name;
    if (name.rfind("EDX_TYPE_", 0) != 0 || name.size() < 5 || name.compare(name.size() - 5, 5, "_VIEW") != 0 ||
        name == "EDX_TYPE_VIEW" || name == "EDX_TYPE_TAB_VIEW" || rows[at].text == nullptr)
      continue;
    const unsigned long kind = std::stoul(rows[at].text, nullptr, 0);
    EXPECT_EQ(kind & ~static_cast<unsigned long>(EDX_TYPE_ID_MASK), 0u) << name;
    EXPECT_NE(kind, 0u) << name;
    EXPECT_TRUE(kinds.insert(kind).second) << name << " shares " << rows[at].text;
    ++views;
  }
  // At least the text and data views and the EDGAR project views.
  EXPECT_GE(views, 24);
}

}  // namespace
