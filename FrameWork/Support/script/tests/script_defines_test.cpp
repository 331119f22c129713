// Tests of a script's define table (SDK import, look-ups before and after
// sorting, replacement in a lexer line, export, source info) and its atoms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_sdk_defines.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/strings/xstring_next_word.h"
#include "tests/support/scratch_folder.h"

namespace {

// ---- Atoms ----

TEST(ScriptAtoms, SamePlaceGivesSamePositionOtherPlaceANewOne) {
  script s;
  int first = s.atom_add("\"hello\"", 7, 3, 10);
  ASSERT_GE(first, 0);
  EXPECT_EQ(s.atom_add("\"hello\"", 7, 3, 10), first);
  int elsewhere = s.atom_add("\"hello\"", 7, 4, 10);
  ASSERT_GE(elsewhere, 0);
  EXPECT_NE(elsewhere, first);
  int column = s.atom_add("\"hello\"", 7, 3, 11);
  EXPECT_NE(column, first);
  EXPECT_NE(column, elsewhere);
  EXPECT_EQ(s.atom_find(3, 10), first);
  EXPECT_EQ(s.atom_find(4, 10), elsewhere);
  EXPECT_EQ(s.atom_find(9, 9), ERROR_EOD);
}

TEST(ScriptAtoms, QuotesAreDroppedOnlyWhenTheTextStartsWithOne) {
  struct row {
    const char* text;
    int length;
    const char* stored;
  } rows[] = {
      {"\"quoted\"", 8, "quoted"},
      {"plain", 5, "plain"},
      {"\"\"", 2, ""},
      {"\"", 1, ""},
      {"part of a longer text", 4, "part"},
      {"to the terminator", -1, "to the terminator"},
      {"in \"middle\"", 11, "in \"middle\""},
  };
  script s;
  int key = 0;
  for (const row& r : rows) {
    int position = s.atom_add(r.text, r.length, 1, key++);
    ASSERT_GE(position, 0) << r.text;
    EXPECT_STREQ(s.atom_get_string_pointer(position), r.stored) << r.text;
  }
}

TEST(ScriptAtoms, WideLiteralsAreStoredUnquotedToo) {
  script s;
  int narrow = s.atom_add("x", 1, 1, 1);
  int wide = s.atom_add(u"\"wide text\"", 11, 1, 2);
  ASSERT_GE(narrow, 0);
  ASSERT_GE(wide, 0);
  EXPECT_EQ(std::u16string(s.atom_get_wstring_pointer(wide)), u"wide text");
  EXPECT_EQ(s.atom_add(u"\"other\"", 7, 1, 2), wide);
  EXPECT_STREQ(s.atom_get_string_pointer(narrow), "x");
}

TEST(ScriptAtoms, BadInputIsRefused) {
  script s;
  EXPECT_EQ(s.atom_add(static_cast<const char*>(nullptr), 3, 1, 1), ERROR_PARAMETER);
  EXPECT_EQ(s.atom_find(1, 1), ERROR_EOD);
  EXPECT_EQ(s.atom_get_string_pointer(0), nullptr);
  s.atom_add("a", 1, 1, 1);
  EXPECT_EQ(s.atom_get_string_pointer(-1), nullptr);
  EXPECT_EQ(s.atom_get_string_pointer(1 << 24), nullptr);
}

TEST(ScriptAtoms, ManyLiteralsKeepTheirTextsAsThePoolGrows) {
  script s;
  std::vector<int> positions;
  for (int at = 0; at < 3000; ++at) {
    std::string text = "\"literal number " + std::to_string(at) + "\"";
    positions.push_back(s.atom_add(text.c_str(), static_cast<int>(text.size()), at, 0));
  }
  for (int at = 0; at < 3000; at += 499)
    EXPECT_EQ(std::string(s.atom_get_string_pointer(positions[at])), "literal number " + std::to_string(at));
}

// ---- Defines ----

TEST(ScriptDefines, AddFindAndTheirTexts) {
  script s;
  EXPECT_EQ(s.define_find("ANY"), ERROR_EOD);
  ASSERT_EQ(s.define_add("ONE", "1", 0, 4), 0);
  ASSERT_EQ(s.define_add("EMPTY", "", 0, 5), 0);
  ASSERT_EQ(s.define_add("NOTEXT", nullptr, 0, 6), 0);
  EXPECT_EQ(s.define_add(nullptr, "1", 0, 7), ERROR_PARAMETER);
  int one = s.define_find("ONE");
  ASSERT_GE(one, 0);
  EXPECT_STREQ(s.define_get_name(one), "ONE");
  EXPECT_STREQ(s.define_get_text(one), "1");
  EXPECT_STREQ(s.define_get_text(s.define_find("EMPTY")), "");
  EXPECT_STREQ(s.define_get_text(s.define_find("NOTEXT")), "");
  EXPECT_EQ(s.define_find("one"), ERROR_EOD);  // names keep their case
  EXPECT_EQ(s.define_find(nullptr), ERROR_EOD);
  EXPECT_EQ(s.define_get_name(99), nullptr);
}

// The define pool and rows start small and grow as defines are added: far
// more names and texts than their first page holds (each text a few
// hundred bytes, some names sorting before every SDK name and some after)
// are all found with their texts and places, before and after a look-up
// has sorted them in.
TEST(ScriptDefines, ManyDefinesOutgrowTheFirstPageAndAreAllFound) {
  script s;
  constexpr int COUNT = 1500;
  auto name_of = [](int n) { return (n % 2 ? std::string("AAA_") : std::string("zzz_")) + std::to_string(n); };
  auto text_of = [](int n) { return std::string(200 + n % 57, char('a' + n % 26)) + std::to_string(n); };
  for (int n = 0; n < COUNT; ++n) {
    ASSERT_EQ(s.define_add(name_of(n).c_str(), text_of(n).c_str(), 0, n), 0) << n;
    if (n % 500 == 0) ASSERT_GE(s.define_find(name_of(n / 2).c_str()), 0) << n;
  }
  for (int n = 0; n < COUNT; ++n) {
    const int at = s.define_find(name_of(n).c_str());
    ASSERT_GE(at, 0) << n;
    EXPECT_STREQ(s.define_get_name(at), name_of(n).c_str());
    EXPECT_EQ(s.define_get_text(at), text_of(n)) << n;
    int line = -1, file = -1;
    ASSERT_EQ(s.get_define_source_info(at, &line, nullptr, &file), 0);
    EXPECT_EQ(line, n);
    EXPECT_EQ(file, 0);
  }
}

TEST(ScriptDefines, SdkImportGivesSortedNamesFoundByBisection) {
  script s;
  ASSERT_EQ(s.define_import_sdk(), 0);
  int count = s.define_get_count();
  EXPECT_GT(count, 1000);
  for (int at = 1; at < count; ++at)
    ASSERT_LT(std::strcmp(s.define_get_name(at - 1), s.define_get_name(at)), 0) << s.define_get_name(at);
  struct row {
    const char* name;
    const char* text;
  } rows[] = {
      {"AES_MODE_ECB", "1"},
      {"APP_LOG_HANDLE", "MakeHandle(0x00001001)"},
      {"AXIS_ALL", "-1"},
      {"CADREL", ""},
      {"CSS_QUORVANE", "0x00070000"},
      {"CX_SDK_VERSION", "\"cx_sdk_16b\""},
      {"FT_CADREL", "FT_TYPE_PROGRAM  + 0x010 + FT_A"},
      {"LOG_ERROR", "0x00000004"},
      {"SOT_SGML_OBJECT", "0x5A000001"},
      {"WC_BUTTON", "\"Button\""},
      {"false", "0"},
      {"true", "1"},
  };
  for (const row& r : rows) {
    int index = s.define_find(r.name);
    ASSERT_GE(index, 0) << r.name;
    EXPECT_STREQ(s.define_get_text(index), r.text) << r.name;
  }
  EXPECT_STREQ(s.define_get_name(count - 1), "true");
  EXPECT_STREQ(s.define_get_name(count - 2), "false");
}

TEST(ScriptDefines, ScriptDefinesAfterTheSdkAreFoundBeforeAndAfterTheSort) {
  script s;
  ASSERT_EQ(s.define_import_sdk(), 0);
  int sdk = s.define_get_count();
  ASSERT_EQ(s.define_add("AAA_FIRST", "7", 0, 1), 0);  // sorts before every SDK name
  ASSERT_EQ(s.define_add("zzz_last", "8", 0, 2), 0);
  EXPECT_EQ(s.define_find("AAA_FIRST"), sdk);
  EXPECT_EQ(s.define_find("zzz_last"), sdk + 1);
  ASSERT_EQ(s.define_sort_list(), 0);
  EXPECT_EQ(s.define_find("AAA_FIRST"), 0);
  int last = s.define_find("zzz_last");
  ASSERT_GE(last, 0);
  EXPECT_STREQ(s.define_get_text(last), "8");
  // Every SDK name is still found, also those pushed out of the sorted prefix.
  EXPECT_GE(s.define_find("true"), 0);
  EXPECT_GE(s.define_find("APP_LOG_HANDLE"), 0);
}

TEST(ScriptDefines, AnImportAfterOtherDefinesStillFindsEveryName) {
  script s;
  ASSERT_EQ(s.define_add("zz_before", "1", 0, 0), 0);
  ASSERT_EQ(s.define_add("AA_BEFORE", "2", 0, 1), 0);
  ASSERT_EQ(s.define_import_sdk(), 0);
  EXPECT_EQ(s.define_get_sdk_count(), s.define_get_count());
  for (const char* name : {"zz_before", "AA_BEFORE", "LOG_INFO", "true", "AES_MODE_ECB"})
    EXPECT_GE(s.define_find(name), 0) << name;
}

// The loader asks for the SDK defines and "x64" at load start and they come
// in at the table's first use: whether the text reads the table or not, the
// table after the load holds them, sorted with the script's own.
TEST(ScriptDefines, TheStartDefinesAreThereAfterALoadThatNeverReadTheTable) {
  struct row {
    const char* text;
    const char* own;  // a script define expected beside the start defines
  } rows[] = {
      {"", nullptr},
      {"int n;\nn = LOG_INFO;\n", nullptr},
      {"#define MINE 5\n#ifdef x64\nint a;\n#endif\n", "MINE"},
  };
  script imported;
  ASSERT_EQ(imported.define_import_sdk(), 0);
  const int sdk = imported.define_get_count();
  for (const row& r : rows) {
    script s;
    xStringPool pool{"test source"};
    pool.append_string(r.text, static_cast<int>(std::strlen(r.text)));
    s.source = &pool;
    s.keyword_load();
    ASSERT_EQ(s.load(), 0) << r.text;
    EXPECT_EQ(s.define_get_sdk_count(), sdk) << r.text;
    EXPECT_EQ(s.define_get_count(), sdk + 1 + (r.own ? 1 : 0)) << r.text;
    for (const char* name : {"x64", "LOG_INFO", "true", r.own})
      if (name != nullptr) { EXPECT_GE(s.define_find(name), 0) << r.text << name; }
    for (int at = 1; at < s.define_get_count(); ++at)
      ASSERT_LT(std::strcmp(s.define_get_name(at - 1), s.define_get_name(at)), 0) << r.text << at;
  }
}

// The SDK rows are read in place and the script's defines merged in by
// their positions: after every add and sort the table must read exactly as a
// plain copied table does, where a sort sorts the unsorted tail (stably) and
// merges it after the equal names of the sorted prefix.
TEST(ScriptDefines, TheTableReadsAsACopiedTableThroughAddsAndSorts) {
  using row = std::pair<std::string, std::string>;
  struct step {
    const char* name;  // null: sort
    const char* text;
  };
  const std::vector<step> cases[] = {
      {{"AAA_FIRST", "1"}, {"zzz_last", "2"}, {"LOG_INFO_MINE", "3"}, {nullptr, nullptr}},
      // Names equal to SDK names and to each other: ties keep the table's order.
      {{"LOG_INFO", "mine"}, {"true", "2"}, {"LOG_INFO", "again"}, {nullptr, nullptr}, {"LOG_INFO", "after"},
       {nullptr, nullptr}},
      // Two rounds of sorting, the second merging into merged defines.
      {{"M_1", "a"}, {"B_1", "b"}, {nullptr, nullptr}, {"M_0", "c"}, {"C_2", "d"}, {"zz", "e"}, {nullptr, nullptr},
       {"A", ""}, {nullptr, nullptr}},
      {{nullptr, nullptr}, {"x64", ""}},
  };
  const sl_sdk_define_image_s& image = script_sdk_defines::image();
  for (const std::vector<step>& steps : cases) {
    script s;
    ASSERT_EQ(s.define_import_sdk(), 0);
    std::vector<row> copied;
    for (int n = 0; n < image.count; ++n)
      copied.emplace_back(image.text + image.places[n].name, image.text + image.places[n].text);
    size_t sorted = copied.size();
    for (const step& st : steps) {
      if (st.name == nullptr) {
        ASSERT_EQ(s.define_sort_list(), 0);
        auto by_name = [](const row& a, const row& b) { return a.first < b.first; };
        std::stable_sort(copied.begin() + sorted, copied.end(), by_name);
        std::inplace_merge(copied.begin(), copied.begin() + sorted, copied.end(), by_name);
        sorted = copied.size();
      } else {
        ASSERT_EQ(s.define_add(st.name, st.text, 0, 1), 0);
        copied.emplace_back(st.name, st.text);
      }
      ASSERT_EQ(s.define_get_count(), static_cast<int>(copied.size()));
      for (size_t at = 0; at < copied.size(); ++at) {
        ASSERT_STREQ(s.define_get_name(static_cast<int>(at)), copied[at].first.c_str()) << at;
        ASSERT_STREQ(s.define_get_text(static_cast<int>(at)), copied[at].second.c_str()) << at;
      }
      for (const step& named : steps) {
        if (&named > &st) break;  // not added yet
        if (named.name == nullptr) continue;
        int index = s.define_find(named.name);
        ASSERT_GE(index, 0) << named.name;
        EXPECT_STREQ(s.define_get_name(index), named.name);
      }
    }
  }
}

// A look-up reads only the names of its word's first byte, and must find
// what a bisection of the whole sorted prefix finds (the same index among
// equal names), then the unsorted tail in order: words of every kind of
// first byte, with the script's defines merged among the SDK rows or not.
TEST(ScriptDefines, ALookUpFindsWhatABisectionOfTheWholeTableFinds) {
  const std::vector<std::string> added = {"LOG_INFO", "\x80high", "_under", "a", "true", "~tilde", "0digit",
                                          "LOG_INFO", "AAA", "\xff", "zz", "B"};
  std::vector<std::string> words = added;
  for (const char* other : {"", "int", "main", "LOG_INFZ", "LOG_INF", "Z", "\x7f", "\x81", "false", "x64", "WC_BUTTON"})
    words.emplace_back(other);
  // A word that is no define but that the image's name filter holds, which
  // is searched for as before.
  const sl_sdk_define_image_s& image = script_sdk_defines::image();
  for (int n = 0;; ++n) {
    const std::string word = "LOG_" + std::to_string(n);
    if (script_sdk_defines::name_filter_holds(image.name_filter, word.c_str())) {
      words.push_back(word);
      break;
    }
  }
  auto bisection = [](script& s, int sorted, const std::string& word) {
    int low = 0, high = sorted - 1;
    while (low <= high) {
      const int middle = low + (high - low) / 2;
      const int order = std::strcmp(word.c_str(), s.define_get_name(middle));
      if (order == 0) return middle;
      if (order < 0)
        high = middle - 1;
      else
        low = middle + 1;
    }
    for (int at = sorted; at < s.define_get_count(); ++at)
      if (word == s.define_get_name(at)) return at;
    return static_cast<int>(ERROR_EOD);
  };
  // How many of the added names go in before each sort (all: one sort at
  // the end; 0: none sorted in, every one in the tail).
  for (size_t sort_after : {size_t(0), size_t(1), size_t(5), added.size()}) {
    script s;
    ASSERT_EQ(s.define_import_sdk(), 0);
    int sorted = s.define_get_count();
    for (size_t k = 0; k < added.size(); ++k) {
      ASSERT_EQ(s.define_add(added[k].c_str(), "v", 0, static_cast<int>(k)), 0);
      if (sort_after != 0 && (k + 1) % sort_after == 0) {
        ASSERT_EQ(s.define_sort_list(), 0);
        sorted = s.define_get_count();
      }
      for (const std::string& word : words)
        ASSERT_EQ(s.define_find(word.c_str()), bisection(s, sorted, word)) << sort_after << " " << k << " " << word;
    }
  }
}

TEST(ScriptDefines, ResetEmptiesTheTable) {
  script s;
  ASSERT_EQ(s.define_import_sdk(), 0);
  ASSERT_EQ(s.define_reset(), 0);
  EXPECT_EQ(s.define_get_count(), 0);
  EXPECT_EQ(s.define_find("true"), ERROR_EOD);
  ASSERT_EQ(s.define_add("AGAIN", "1", 0, 0), 0);
  EXPECT_EQ(s.define_find("AGAIN"), 0);
}

// The word "NAME" scanned from a line, then replaced by a define's text.
struct replace_fixture {
  char line[64];
  next_word_s word{};

  explicit replace_fixture(const char* text) {
    std::snprintf(line, sizeof line, "%s", text);
    word.data = line;
    word.flags = NW_OPTION_PROGRAM;
    word.word = buffer;
    word.word_size = sizeof buffer;
  }
  int scan() { return xString::next_word(&word, 0); }
  char buffer[64];
};

TEST(ScriptDefines, ReplaceSwapsTheWordForItsTextInTheLine) {
  struct row {
    const char* line;
    const char* text;
    const char* result;
  } rows[] = {
      {"x = NAME + 1;", "0x10", "x = 0x10 + 1;"},
      {"x = NAME + 1;", "", "x =  + 1;"},
      {"x = NAME + 1;", "(LONGER_TEXT + 2)", "x = (LONGER_TEXT + 2) + 1;"},
      {"x = NAME", "1", "x = 1"},
  };
  for (const row& r : rows) {
    script s;
    ASSERT_EQ(s.define_add("NAME", r.text, 0, 0), 0);
    replace_fixture f(r.line);
    while (f.scan() > 0 && std::strcmp(f.buffer, "NAME") != 0) {
    }
    ASSERT_STREQ(f.buffer, "NAME") << r.line;
    int before = f.word.position;
    ASSERT_EQ(s.define_replace(&f.word, s.define_find("NAME"), sizeof f.line), 0) << r.line;
    EXPECT_STREQ(f.line, r.result);
    EXPECT_EQ(f.word.position, before + static_cast<int>(std::strlen(r.text)) - 4) << r.line;
  }
}

TEST(ScriptDefines, ReplaceRefusesALineTooSmallAndBadArguments) {
  script s;
  ASSERT_EQ(s.define_add("N", "a text far longer than the line can take", 0, 0), 0);
  replace_fixture f("y = N;");
  ASSERT_GT(f.scan(), 0);
  ASSERT_GT(f.scan(), 0);
  ASSERT_GT(f.scan(), 0);
  ASSERT_STREQ(f.buffer, "N");
  EXPECT_EQ(s.define_replace(&f.word, 0, 16), ERROR_OVERFLOW);
  EXPECT_STREQ(f.line, "y = N;");
  EXPECT_EQ(s.define_replace(&f.word, 5, sizeof f.line), ERROR_PARAMETER);
  EXPECT_EQ(s.define_replace(nullptr, 0, sizeof f.line), ERROR_PARAMETER);
  EXPECT_EQ(s.define_replace(&f.word, 0, 0), ERROR_PARAMETER);
}

TEST(ScriptDefines, ExportListsEveryDefineInByteOrder) {
  namespace fs = std::filesystem;
  fs::path folder = test_support::scratch_folder("cadrel_defines_");
  std::string path = (folder / "defines.txt").string();
  script s;
  ASSERT_EQ(s.define_add("b_second", "2", 0, 0), 0);
  ASSERT_EQ(s.define_add("B_FIRST", "", 0, 1), 0);
  ASSERT_EQ(s.define_add("c_third", "\"text\"", 1, 0), 0);
  ASSERT_EQ(s.define_export(path.c_str()), 0);
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "B_FIRST \r\nb_second 2\r\nc_third \"text\"\r\n");
  EXPECT_LT(s.define_export((folder / "missing" / "x.txt").string().c_str()), 0);
  fs::remove_all(folder);
}

TEST(ScriptDefines, SourceInfoOfSdkAndScriptDefines) {
  script s;
  ASSERT_EQ(s.define_import_sdk(), 0);
  std::snprintf(s.file_path, sizeof s.file_path, "%s", "/scripts/main.cx");
  ASSERT_EQ(s.define_add("MINE", "1", 0, 12), 0);
  char name[script::PATH_SIZE];
  int line = 0, file = 0;
  ASSERT_EQ(s.get_define_source_info(s.define_find("LOG_INFO"), &line, name, &file), 0);
  EXPECT_EQ(line, -1);
  EXPECT_EQ(file, -1);
  EXPECT_NE(std::string(name).find("Scripts/Includes/SDK/CadrelDefaultSDK.h"), std::string::npos);
  ASSERT_EQ(s.get_define_source_info(s.define_find("MINE"), &line, name, &file), 0);
  EXPECT_EQ(line, 12);
  EXPECT_EQ(file, 0);
  EXPECT_STREQ(name, "/scripts/main.cx");
  box_counter boxes;
  EXPECT_EQ(s.get_define_source_info(-1, &line, name, &file), ERROR_CONDITION);
  EXPECT_EQ(s.get_define_source_info(s.define_get_count(), &line, nullptr, nullptr), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 2u);
}

}  // namespace
