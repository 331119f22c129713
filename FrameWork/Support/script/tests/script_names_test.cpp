// Tests of the name table (keywords, built-in functions, extension names),
// the extension registry with its sessions, and function dispatch.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

// ---- A test extension that records what reaches it ----

struct extension_log {
  std::vector<std::string> events;
  sl_dll_session_s* last_session = nullptr;
  uint32_t last_code = 0;
  sp_call_s* last_call = nullptr;
};
extension_log journal;

const gtm_s_entry_s test_names[] = {{"TestEcho", 0x5A000001}, {"TestKeep", 0x5A008002}, {"MessageBox", 0x5A000003}, {"", 0}};
const gtm_s_entry_s other_names[] = {{"OtherCall", 0x5B000001}, {"", 0}};

int test_start(sl_dll_session_s* session) {
  journal.events.push_back("start test");
  std::memcpy(session->data, "ready", 6);
  return 0;
}
int test_end(sl_dll_session_s*) {
  journal.events.push_back("end test");
  return 0;
}
int test_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  journal.last_session = session;
  journal.last_code = code;
  journal.last_call = call;
  return 42;
}
int other_start(sl_dll_session_s*) {
  journal.events.push_back("start other");
  return 0;
}
int other_dispatch(sl_dll_session_s*, uint32_t, sp_call_s*) { return 7; }

sl_dll_extension_s make_extension(uint32_t group, const gtm_s_entry_s* names, const char* display,
                                  sl_dll_session_function start, sl_dll_session_function end,
                                  sl_dll_dispatch_function dispatch) {
  sl_dll_extension_s extension{};
  extension.group_code = group;
  extension.names = names;
  std::snprintf(extension.display_name, sizeof extension.display_name, "%s", display);
  extension.session_start = start;
  extension.session_end = end;
  extension.dispatch = dispatch;
  return extension;
}

// A name table of its own with the two test extensions, built.
class ScriptNamesWithExtensions : public ::testing::Test {
 protected:
  void SetUp() override {
    journal = extension_log{};
    sl_dll_extension_s test = make_extension(0x5A000000, test_names, "Test", test_start, test_end, test_dispatch);
    sl_dll_extension_s other = make_extension(0x5B000000, other_names, "Other", other_start, nullptr, other_dispatch);
    ASSERT_EQ(table.register_extension(&test), 0);
    ASSERT_EQ(table.register_extension(&other), 0);
    ASSERT_EQ(table.build(), 0);
  }
  script_name_table table;
};

int base_count() {
  int count = 0;
  for (const gtm_s_entry_s* row = script_name_table::base_table(); row->name[0]; ++row) ++count;
  return count;
}

// ---- The base table ----

// The base table sorted when the program was compiled answers every name
// and code as the table filled and sorted at run time does, shared codes
// included, with its names laid out in the pool as one store per name.
TEST(ScriptNameTable, BaseTableSortedInAdvanceMatchesTheRunTimeSorts) {
  gtm sorted_here;
  ASSERT_EQ(sorted_here.alloc(2048, 0x8000), 0);
  ASSERT_EQ(sorted_here.add_list(script_name_table::base_table()), 0);
  ASSERT_EQ(sorted_here.sort(gtm::GTM_SORT_CASE), 0);
  ASSERT_EQ(sorted_here.create_token_index(), 0);
  script_name_table table;
  ASSERT_EQ(table.build(), 0);
  ASSERT_EQ(table.get_count(), sorted_here.get_item_count());
  const script_name_table::sorted_image_s& image = script_name_table::base_image();
  ASSERT_EQ(image.count, base_count());
  gtm loaded;
  ASSERT_EQ(loaded.alloc(2048, 0x8000), 0);
  ASSERT_EQ(loaded.load_sorted(image.names, image.size, image.sorted, image.count, image.token_order), 0);
  EXPECT_EQ(loaded.get_search_steps(), sorted_here.get_search_steps());
  for (int n = 0; n < image.count; ++n) {
    gtm_entry_s want{}, got{};
    ASSERT_EQ(sorted_here.get_entry_by_index(n, &want), 0);
    ASSERT_EQ(loaded.get_entry_by_index(n, &got), 0);
    ASSERT_STREQ(got.name, want.name) << n;
    EXPECT_EQ(got.token, want.token) << want.name;
    uint32_t code = 0;
    EXPECT_EQ(table.find(want.name, &code), 0) << want.name;
    EXPECT_EQ(code, want.token) << want.name;
    int at_want = -1, at_got = -1;
    ASSERT_EQ(sorted_here.token_to_index(want.token, &at_want), 0);
    ASSERT_EQ(loaded.token_to_index(want.token, &at_got), 0);
    EXPECT_EQ(at_got, at_want) << want.name;
    char name[128] = "";
    ASSERT_EQ(table.code_to_name(want.token, name, sizeof name), 0);
    gtm_entry_s shown{};
    ASSERT_EQ(sorted_here.get_entry_by_index(at_want, &shown), 0);
    EXPECT_STREQ(name, shown.name) << want.name;
  }
  // The names follow each other in table order, as one store each leaves them.
  const gtm_s_entry_s* first = script_name_table::base_table();
  gtm_entry_s entry{};
  ASSERT_EQ(loaded.string_to_entry(first[0].name, &entry), 0);
  const char* at = entry.name;
  for (const gtm_s_entry_s* row = first; row->name[0]; ++row) {
    ASSERT_STREQ(at, row->name);
    at += std::strlen(at) + 1;
  }
  // Only an empty table takes a sorted image.
  EXPECT_EQ(loaded.load_sorted(image.names, image.size, image.sorted, image.count, image.token_order),
            ERROR_CONDITION);
}

TEST(ScriptNameTable, BaseTableHoldsTheKeywordsAndEveryGroupsFunctions) {
  std::map<uint32_t, int> per_group;
  int words = 0;
  for (const gtm_s_entry_s* row = script_name_table::base_table(); row->name[0]; ++row) {
    if (row->token < 0x100000) {
      ++words;
      continue;
    }
    // Built-in codes keep the top byte 0 and name a known group; a
    // library's group keeps its code in the top byte.
    if (row->token & 0xFF000000u) {
      ++per_group[row->token >> 24 << 8];
      continue;
    }
    ++per_group[row->token >> 20];
  }
  EXPECT_EQ(words, 35);
  std::map<uint32_t, int> expected{{1, 324}, {2, 118}, {3, 227}, {4, 277}, {7, 144}, {8, 174}, {15, 26}, {0x4700, 1}};
  EXPECT_EQ(per_group, expected);
  EXPECT_EQ(base_count(), 35 + 1291);
}

TEST(ScriptNameTable, NamesAreUniqueAndOnlyTheKnownAliasesShareACode) {
  std::set<std::string> names;
  std::map<uint32_t, std::set<std::string>> by_code;
  for (const gtm_s_entry_s* row = script_name_table::base_table(); row->name[0]; ++row) {
    EXPECT_TRUE(names.insert(row->name).second) << row->name;
    by_code[row->token].insert(row->name);
  }
  std::map<uint32_t, std::set<std::string>> shared;
  for (const auto& [code, group] : by_code)
    if (group.size() > 1) shared[code] = group;
  std::map<uint32_t, std::set<std::string>> expected{
      {0x100068, {"ArrayGetAxisSize", "ArrayGetElementsAlloc"}},
      {0x100069, {"ArrayGetAxisDepth", "ArrayGetElementsUsed"}},
      {0x100101, {"AddMessage", "_DebugMessage"}},
      {0x100133, {"MessageBox", "_DebugBox"}},
      {0x300253, {"GetWorkingDirectory", "GetWorkingFolder"}},
      {0x3002A8, {"SetWorkingDirectory", "SetWorkingFolder"}},
  };
  EXPECT_EQ(shared, expected);
}

TEST(ScriptNameTable, LookUpsByNameAreExactAndCaseSensitive) {
  script_name_table table;
  uint32_t code = 0;
  EXPECT_EQ(table.find("while", &code), ERROR_EOD);  // nothing before the build
  ASSERT_EQ(table.build(), 0);
  struct row {
    const char* word;
    int result;
    uint32_t code;
  } rows[] = {
      {"struct", 0, 0x10002},
      {"handle", 0, 0x10013},
      {"void", 0, 0x10014},
      {"break", 0, 0x20001},
      {"elseif", 0, 0x20007},
      {"while", 0, 0x20011},
      {"GetLibraryFunction", 0, 0xFF},
      {"_CrashApp", 0, 0x100001},
      {"GetLastError", 0, 0x108022},
      {"GetName", 0, 0x100025},
      {"GetComputerName", 0, 0x200001},
      {"CSVAppendField", 0, 0x700001},
      {"DialogGetCaption", 0, 0x800112},
      {"AddPathDelimiter", 0, 0x300001},
      {"GetWorkingFolder", 0, 0x300253},
      {"CompareStrings", 0, 0x40000A},
      {"XMLParseGetItem", 0, 0x400606},
      {"ArrayToIPv4", 0, 0xF00011},
      {"TextViewOpenFile", 0, 0x47000011},
      {"While", ERROR_EOD, 0},
      {"getlasterror", ERROR_EOD, 0},
      {"GetLastErro", ERROR_EOD, 0},
      {"GetLastErrorX", ERROR_EOD, 0},
      {"", ERROR_EOD, 0},
      {nullptr, ERROR_EOD, 0},
  };
  for (const row& r : rows) {
    code = 0;
    EXPECT_EQ(table.find(r.word, &code), r.result) << (r.word ? r.word : "(null)");
    if (r.result == 0) {
      EXPECT_EQ(code, r.code) << r.word;
    }
  }
  EXPECT_EQ(table.get_count(), base_count());
}

TEST(ScriptNameTable, LookUpsByCode) {
  script_name_table table;
  ASSERT_EQ(table.build(), 0);
  char name[64];
  struct row {
    uint32_t code;
    const char* name;
  } rows[] = {{0x108022, "GetLastError"}, {0x20011, "while"}, {0x300001, "AddPathDelimiter"}, {0xF00011, "ArrayToIPv4"}};
  for (const row& r : rows) {
    ASSERT_EQ(table.code_to_name(r.code, name, sizeof name), 0) << r.name;
    EXPECT_STREQ(name, r.name);
  }
  ASSERT_EQ(table.code_to_name(0x100068, name, sizeof name), 0);
  EXPECT_TRUE(std::strcmp(name, "ArrayGetAxisSize") == 0 || std::strcmp(name, "ArrayGetElementsAlloc") == 0);
  EXPECT_EQ(table.code_to_name(0x1FFFFF, name, sizeof name), ERROR_EOD);
  EXPECT_STREQ(name, "");
  ASSERT_EQ(table.code_to_name(0x108022, name, 4), 0);  // cut to fit
  EXPECT_STREQ(name, "Get");
  EXPECT_EQ(table.code_to_name(0x108022, nullptr, 4), ERROR_PARAMETER);
}

// ---- The registry ----

TEST(ScriptNameTable, RegistrationIsRefusedWhenLateOrFull) {
  script_name_table table;
  sl_dll_extension_s extension = make_extension(0x60000000, nullptr, "Empty", nullptr, nullptr, nullptr);
  for (int at = 0; at < script_name_table::MAX_EXTENSIONS; ++at) ASSERT_EQ(table.register_extension(&extension), 0);
  EXPECT_EQ(table.register_extension(&extension), SL_DLL_REGISTRY_FULL);
  EXPECT_EQ(table.register_extension(nullptr), ERROR_PARAMETER);
  ASSERT_EQ(table.build(), 0);  // lists that are null add nothing
  EXPECT_EQ(table.get_count(), base_count());

  script_name_table late;
  ASSERT_EQ(late.build(), 0);
  EXPECT_EQ(late.register_extension(&extension), SL_DLL_TABLE_BUILT);
  EXPECT_EQ(late.extension_count(), 0);
}

TEST(ScriptNameTable, TheProcessTableIsFrozenByTheFirstScript) {
  script s;
  ASSERT_EQ(s.keyword_load(), 0);
  sl_dll_extension_s extension = make_extension(0x61000000, test_names, "Late", nullptr, nullptr, test_dispatch);
  EXPECT_EQ(script::dll_register(&extension), SL_DLL_TABLE_BUILT);
  EXPECT_EQ(script::is_sctipt_api_function("MessageBox"), 1);
  EXPECT_EQ(script::is_sctipt_api_function("messagebox"), 0);
  EXPECT_EQ(script::is_sctipt_api_function("TestEcho"), 0);
  uint32_t code = 0;
  ASSERT_EQ(s.keyword_to_token("Sleep", &code), 0);
  EXPECT_EQ(code & SL_CODE_GROUP_MASK, SL_GROUP_GENERAL);
  EXPECT_EQ(s.keyword_to_token("NoSuchFunction", &code), ERROR_EOD);
}

// Libraries may start more than once; their group must not be listed twice.
TEST(ScriptNameTable, ALibraryGroupIsRegisteredOncePerProcess) {
  script_name_table* table = script_name_table::process();
  // The first script of the process freezes its table; in a run of the
  // whole test program an earlier test has done so.
  if (table->get_count() > 0) GTEST_SKIP() << "the process's name table is already built";
  const int before = table->extension_count();
  sl_dll_group_s group{0x62000000, test_names, "A group name longer than thirty-one characters", nullptr, nullptr,
                       nullptr, nullptr, test_dispatch};
  EXPECT_EQ(script::dll_register_group(group), 0);
  EXPECT_EQ(script::dll_register_group(group), 0);
  ASSERT_EQ(table->extension_count(), before + 1);
  EXPECT_STREQ(table->extension(before)->display_name, "A group name longer than thirty");
  EXPECT_EQ(table->extension(before)->dispatch, &test_dispatch);
}

TEST_F(ScriptNamesWithExtensions, ExtensionNamesJoinTheTableBesideTheBuiltIns) {
  EXPECT_EQ(table.get_count(), base_count() + 4);
  uint32_t code = 0;
  ASSERT_EQ(table.find("TestEcho", &code), 0);
  EXPECT_EQ(code, 0x5A000001u);
  ASSERT_EQ(table.find("OtherCall", &code), 0);
  EXPECT_EQ(code, 0x5B000001u);
  // Both MessageBox rows stay; a look-up finds one of them.
  ASSERT_EQ(table.find("MessageBox", &code), 0);
  EXPECT_TRUE(code == 0x100133u || code == 0x5A000003u);
}

// The table holds every entry at the index, and every code at the index,
// that filling one table from the base table source and then the lists, in
// that order, and sorting it stably gives, equal names too.
static void expect_filled_from(script_name_table& table, std::initializer_list<const gtm_s_entry_s*> lists) {
  gtm filled;
  ASSERT_EQ(filled.alloc(2048, 0x8000), 0);
  ASSERT_EQ(filled.add_list(script_name_table::base_table()), 0);
  for (const gtm_s_entry_s* list : lists) ASSERT_EQ(filled.add_list(list), 0);
  ASSERT_EQ(filled.sort(gtm::GTM_SORT_CASE), 0);
  ASSERT_EQ(filled.create_token_index(), 0);
  ASSERT_EQ(table.get_count(), filled.get_item_count());
  for (int n = 0; n < filled.get_item_count(); ++n) {
    gtm_entry_s want{};
    ASSERT_EQ(filled.get_entry_by_index(n, &want), 0);
    char name[128] = "";
    ASSERT_EQ(table.code_to_name(want.token, name, sizeof name), 0) << want.name;
    int at = -1;
    ASSERT_EQ(filled.token_to_index(want.token, &at), 0);
    gtm_entry_s shown{};
    ASSERT_EQ(filled.get_entry_by_index(at, &shown), 0);
    EXPECT_STREQ(name, shown.name) << want.name;
    uint32_t code = 0;
    ASSERT_EQ(table.find(want.name, &code), 0) << want.name;
    uint32_t filled_code = 0;
    ASSERT_EQ(filled.string_to_token(want.name, &filled_code), 0);
    EXPECT_EQ(code, filled_code) << want.name;
  }
}

// With extensions the base rows come from the compiled image, not from the
// table source: the table is what filling it from the table source gives.
TEST_F(ScriptNamesWithExtensions, TheBaseRowsFromTheImageFillTheTableAsTheTableSourceDoes) {
  expect_filled_from(table, {test_names, other_names});
}

// A list handed over in name order is merged where it lies; one out of
// order is sorted first. Either way every name and code is found, and the
// table's names stay in name order for the bisection.
TEST(ScriptNameTable, ListsInNameOrderAndOutOfOrderJoinAlike) {
  static constexpr gtm_s_entry_s rows[] = {
      {"ZedLast", 0x62000003}, {"AaFirst", 0x62000001}, {"MidName", 0x62000002}, {"", 0}};
  static constexpr auto in_order = gtm_sorted_list(rows);
  for (const gtm_s_entry_s* list : {rows, in_order.data()}) {
    script_name_table table;
    sl_dll_extension_s extension = make_extension(0x62000000, list, "Rows", nullptr, nullptr, nullptr);
    ASSERT_EQ(table.register_extension(&extension), 0);
    ASSERT_EQ(table.build(), 0);
    EXPECT_EQ(table.get_count(), base_count() + 3);
    for (const gtm_s_entry_s& row : {rows[0], rows[1], rows[2], gtm_s_entry_s{"while", 0x20011}}) {
      uint32_t code = 0;
      ASSERT_EQ(table.find(row.name, &code), 0) << row.name;
      EXPECT_EQ(code, row.token) << row.name;
      char name[64] = "";
      ASSERT_EQ(table.code_to_name(row.token, name, sizeof name), 0) << row.name;
      EXPECT_STREQ(name, row.name);
    }
    EXPECT_EQ(table.find("Zed", nullptr), ERROR_EOD);
  }
}

// Names shared by several extensions, and with the base table, keep the
// order the lists were added in: the base first, then the extensions in
// registration order.
TEST(ScriptNameTable, EqualNamesOfSeveralExtensionsKeepTheirRegistrationOrder) {
  static constexpr gtm_s_entry_s first[] = {{"Shared", 0x63000001}, {"MessageBox", 0x63000002}, {"", 0}};
  static constexpr gtm_s_entry_s second[] = {{"Alone", 0x64000001}, {"Shared", 0x64000002}, {"", 0}};
  static constexpr gtm_s_entry_s third[] = {{"Shared", 0x65000001}, {"MessageBox", 0x65000002}, {"Zz", 0x65000003},
                                            {"", 0}};
  const gtm_s_entry_s* const lists[] = {first, second, third};
  script_name_table table;
  for (int n = 0; n < 3; ++n) {
    sl_dll_extension_s extension =
        make_extension(0x63000000u + (uint32_t(n) << 24), lists[n], "Shares", nullptr, nullptr, nullptr);
    ASSERT_EQ(table.register_extension(&extension), 0);
  }
  ASSERT_EQ(table.build(), 0);
  EXPECT_EQ(table.get_count(), base_count() + 7);
  expect_filled_from(table, {first, second, third});
}

// Groups that hand over no names (an empty list, or neither a list nor an
// image: a group that only dispatches) registered first, between and after
// groups with names take no row numbers: every name of the others is found
// with its own code, and one shared by the groups on either side of them as
// the one table of all the names finds it.
TEST(ScriptNameTable, GroupsWithoutNamesAmongOthersShiftNoName) {
  static constexpr gtm_s_entry_s none[] = {{"", 0}};
  static constexpr gtm_s_entry_s first[] = {{"Shared", 0x6C000001}, {"Early", 0x6C000002}, {"", 0}};
  static constexpr gtm_s_entry_s last[] = {{"Late", 0x6F000001}, {"Shared", 0x6F000002}, {"Zulu", 0x6F000003},
                                           {"", 0}};
  const gtm_s_entry_s* const lists[] = {nullptr, first, none, nullptr, last, none};
  script_name_table table;
  for (int n = 0; n < 6; ++n) {
    sl_dll_extension_s extension =
        make_extension(0x6B000000u + (uint32_t(n) << 24), lists[n], "Gaps", nullptr, nullptr, nullptr);
    ASSERT_EQ(table.register_extension(&extension), 0);
  }
  ASSERT_EQ(table.build(), 0);
  EXPECT_EQ(table.get_count(), base_count() + 5);
  for (const gtm_s_entry_s& row : {first[1], last[0], last[2]}) {
    uint32_t code = 0;
    ASSERT_EQ(table.find(row.name, &code), 0) << row.name;
    EXPECT_EQ(code, row.token) << row.name;
  }
  EXPECT_EQ(table.find("Zul", nullptr), ERROR_EOD);
  expect_filled_from(table, {first, last});
}

// A group may hand over its names as an image made when the program is
// compiled: among lists that share names with it and with the base table
// (and a list of its own out of name order, equal names inside it), the
// table is what filling it from the lists gives, as when every group hands
// over a list, whether the image carries its names' hashes or the table
// hashes them itself; the enumeration lists the image's names too.
TEST(ScriptNameTable, NamesHandedOverAsAnImageJoinAsTheirList) {
  static constexpr gtm_s_entry_s first[] = {{"Shared", 0x69000001}, {"MessageBox", 0x69000002}, {"", 0}};
  static constexpr gtm_s_entry_s second[] = {{"Zulu", 0x6A000001}, {"Shared", 0x6A000002}, {"Alpha", 0x6A000003},
                                             {"Twice", 0x6A000004}, {"Twice", 0x6A000005}, {"MessageBox", 0x6A000006},
                                             {"", 0}};
  static constexpr gtm_s_entry_s third[] = {{"Twice", 0x6B000001}, {"Shared", 0x6B000002}, {"", 0}};
  static constexpr auto second_image = gtm_make_image<gtm_image_names_size(second)>(second);
  static constexpr gtm::sorted_image_s second_view = second_image.view();
  ASSERT_NE(second_view.name_hashes, nullptr);
  gtm::sorted_image_s unhashed_view = second_view;
  unhashed_view.name_hashes = nullptr;
  const gtm_s_entry_s* const lists[] = {first, second, third};
  script_name_table by_image, by_unhashed_image, by_list;
  for (int n = 0; n < 3; ++n) {
    sl_dll_extension_s extension =
        make_extension(0x69000000u + (uint32_t(n) << 24), lists[n], "Image", nullptr, nullptr, nullptr);
    ASSERT_EQ(by_list.register_extension(&extension), 0);
    if (n == 1) {
      extension.names = nullptr;
      extension.image = &second_view;
    }
    ASSERT_EQ(by_image.register_extension(&extension), 0);
    if (n == 1) extension.image = &unhashed_view;
    ASSERT_EQ(by_unhashed_image.register_extension(&extension), 0);
  }
  ASSERT_EQ(by_image.build(), 0);
  ASSERT_EQ(by_unhashed_image.build(), 0);
  ASSERT_EQ(by_list.build(), 0);
  for (const char* name : {"Zulu", "Alpha", "Shared", "Twice", "MessageBox"}) {
    uint32_t from_image = 0, from_unhashed = 0, from_list = 0;
    ASSERT_EQ(by_image.find(name, &from_image), 0) << name;
    ASSERT_EQ(by_unhashed_image.find(name, &from_unhashed), 0) << name;
    ASSERT_EQ(by_list.find(name, &from_list), 0) << name;
    EXPECT_EQ(from_image, from_list) << name;
    EXPECT_EQ(from_unhashed, from_list) << name;
  }
  for (const char* name : {"Zul", "Zulux", "twice", ""}) {
    EXPECT_NE(by_image.find(name, nullptr), 0) << name;
    EXPECT_NE(by_unhashed_image.find(name, nullptr), 0) << name;
  }
  for (script_name_table* table : {&by_image, &by_unhashed_image, &by_list}) {
    EXPECT_EQ(table->get_count(), base_count() + 10);
    expect_filled_from(*table, {first, second, third});
  }
  std::vector<gtm_s_entry_s> handed;
  sl_for_each_extension_name(*by_image.extension(1), [&handed](const gtm_s_entry_s& row) { handed.push_back(row); });
  ASSERT_EQ(handed.size(), 6u);
  EXPECT_STREQ(handed[0].name, "Alpha");
  EXPECT_STREQ(handed[3].name, "Twice");
  EXPECT_EQ(handed[3].token, 0x6A000004u);
  EXPECT_EQ(handed[4].token, 0x6A000005u);
  EXPECT_STREQ(handed[5].name, "Zulu");
}

// Extension names found through their hash among many that agree on eight
// bytes and more: names of seven, eight and nine bytes, one a prefix of
// another, lists in name order and out of it. The table is what one sort
// of them all gives, and a name no list holds (a prefix of those it holds,
// one longer) is not found.
TEST(ScriptNameTable, NamesSharingLongPrefixesAreFoundAsOneSortHasThem) {
  static constexpr gtm_s_entry_s first[] = {{"PageCont", 0x66000001},        {"PageControlGetZoom", 0x66000002},
                                            {"PageControlSet", 0x66000003},  {"PageControlSetZoom", 0x66000004},
                                            {"PageZone", 0x66000005},        {"PageZones", 0x66000006},
                                            {"", 0}};
  static constexpr gtm_s_entry_s second[] = {{"PageContr", 0x67000001},         {"PageControlGet", 0x67000002},
                                             {"PageControlSetZoomed", 0x67000003}, {"PageCont_", 0x67000004},
                                             {"PageConu", 0x67000005},           {"", 0}};
  static constexpr gtm_s_entry_s third[] = {{"PageControlSetA", 0x68000001}, {"PageCon", 0x68000002},
                                            {"PageControlGetZoo", 0x68000003}, {"", 0}};
  const gtm_s_entry_s* const lists[] = {first, second, third};
  script_name_table table;
  for (int n = 0; n < 3; ++n) {
    sl_dll_extension_s extension =
        make_extension(0x66000000u + (uint32_t(n) << 24), lists[n], "Prefixes", nullptr, nullptr, nullptr);
    ASSERT_EQ(table.register_extension(&extension), 0);
  }
  ASSERT_EQ(table.build(), 0);
  EXPECT_EQ(table.get_count(), base_count() + 14);
  expect_filled_from(table, {first, second, third});
  for (const char* missing : {"PageControl", "PageContro", "PageZon", "PageZonesX", "Page"})
    EXPECT_EQ(table.find(missing, nullptr), ERROR_EOD) << missing;
}

// ---- Sessions ----

TEST_F(ScriptNamesWithExtensions, SessionsStartOnceInRegistryOrderAndEndWithTheScript) {
  {
    script s;
    s.use_name_table(&table);
    ASSERT_EQ(s.dll_session_initialize(), 0);
    ASSERT_EQ(s.dll_session_initialize(), 0);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"start test", "start other"}));
    ASSERT_NE(s.dll_session(0), nullptr);
    EXPECT_EQ(s.dll_session(0)->owner, &s);
    EXPECT_EQ(s.dll_session(1)->owner, &s);
    EXPECT_STREQ(reinterpret_cast<const char*>(s.dll_session(0)->data), "ready");
    EXPECT_EQ(s.dll_session(2), nullptr);
    EXPECT_EQ(s.dll_session(-1), nullptr);
  }
  // The other extension has no end callback.
  EXPECT_EQ(journal.events, (std::vector<std::string>{"start test", "start other", "end test"}));
}

TEST_F(ScriptNamesWithExtensions, ASessionNeverStartedIsNotEnded) {
  { script s; s.use_name_table(&table); }
  EXPECT_TRUE(journal.events.empty());
}

// ---- Dispatch ----

TEST_F(ScriptNamesWithExtensions, ExtensionCodesReachTheirExtensionWithItsSession) {
  script s;
  s.use_name_table(&table);
  s.dll_session_initialize();
  int call_record = 0;
  sp_call_s* call = reinterpret_cast<sp_call_s*>(&call_record);
  EXPECT_EQ(s.function_dispatch(0x5A000001, call), 42);
  EXPECT_EQ(journal.last_session, s.dll_session(0));
  EXPECT_EQ(journal.last_code, 0x5A000001u);
  EXPECT_EQ(journal.last_call, call);
  EXPECT_EQ(s.function_dispatch(0x5B0000FF, call), 7);
}

TEST_F(ScriptNamesWithExtensions, CodesWithoutADestinationAreInternalErrors) {
  script s;
  s.use_name_table(&table);
  s.dll_session_initialize();
  const uint32_t codes[] = {
      0x5A100001,  // bits 20 to 23 set: no group matches
      0x5C000001,  // no such extension
      0x00000001,  // a language word
      0x00500001,  // no built-in group 5
      0x80000001,  // neither built-in nor extension
      0xC0000001,
  };
  for (uint32_t code : codes) {
    box_counter boxes;
    EXPECT_EQ(s.function_dispatch(code, nullptr), ERROR_CONDITION) << std::hex << code;
    EXPECT_EQ(boxes.count(), 1u) << std::hex << code;
  }
  EXPECT_EQ(journal.last_code, 0u);
}

TEST_F(ScriptNamesWithExtensions, BuiltInGroupsGoToTheirDispatchers) {
  // The groups are not built here yet: each answers an unknown code.
  script s;
  s.use_name_table(&table);
  for (uint32_t code : {0x100016u, 0x200001u, 0x300001u, 0x40000Au, 0x700001u, 0x800111u, 0xF00011u}) {
    box_counter boxes;
    EXPECT_EQ(s.function_dispatch(code, nullptr), ERROR_CONDITION) << std::hex << code;
    EXPECT_EQ(boxes.count(), 1u) << std::hex << code;
  }
}

TEST_F(ScriptNamesWithExtensions, OnlyTheErrorQueriesKeepTheLastError) {
  script s;
  s.use_name_table(&table);
  s.dll_session_initialize();
  struct row {
    uint32_t code;
    bool kept;
  } rows[] = {{0x5A008002, true}, {0x5A000001, false}, {0x5B000001, false}};
  for (const row& r : rows) {
    s.last_error_code = ERROR_RANGE;
    s.set_last_error("%s", "failed before");
    s.function_dispatch(r.code, nullptr);
    EXPECT_EQ(s.last_error_code, r.kept ? ERROR_RANGE : 0) << std::hex << r.code;
    EXPECT_STREQ(s.last_error_text, r.kept ? "failed before" : "") << std::hex << r.code;
  }
  box_counter boxes;
  s.last_error_code = ERROR_RANGE;
  s.function_dispatch(0x108022, nullptr);  // GetLastError
  EXPECT_EQ(s.last_error_code, ERROR_RANGE);
  s.function_dispatch(0x100016, nullptr);
  EXPECT_EQ(s.last_error_code, 0);
}

}  // namespace
