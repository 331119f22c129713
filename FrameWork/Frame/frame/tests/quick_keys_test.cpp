// Quick-key tables: the sort order, look-ups by file type, the defaults
// from a module's string table (field counts, filters, the end of a load,
// conflicts), custom ".xds" sheets from the user's folder or the program's
// templates, file-type texts, script additions and chord keys.
#include "FrameWork/Frame/frame/quick_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/module_path.h"
#include "Platform/win/message.h"

namespace {

// Serves as the key under which read_string is registered. The same value must go to
// load_functions and load_default_items, or they would ask for the strings of another module.
HINSTANCE const keys_module = reinterpret_cast<HINSTANCE>(0x7E57C0DE);
// Shared by the tests through read_string. SetUp assigns key_functions to it, which also drops the
// definitions an earlier test added.
std::map<int, std::string> strings;
// Gives null for an id that has no string. The pointer it returns points into the map entry, so it
// holds until that entry is changed or removed; adding other ids does not move it.
const char* read_string(int id) {
  auto it = strings.find(id);
  return it == strings.end() ? nullptr : it->second.c_str();
}

// These ids lie inside the range 12000 to 17000 that SetUp loads into the menu, while the default
// definitions start at 30000, outside it, so they are not taken for functions.
constexpr int F4 = 16004, F5 = 16005, CTRL_K = 16100, SHIFT_CTRL_8 = 16101;
constexpr int RUN_DEBUG = 12001, REPEAT = 12002, COMMENT = 12010;
constexpr int FIRST_DEFAULT = 30000;

// Key functions and the functions they run, as a module defines them.
const std::map<int, std::string> key_functions = {
    {F4, "F4_KEY\t|K\t|\t|M\t|\t|\t|\t|F4\t|Quick Key F4"},
    {F5, "F5_KEY\t|K\t|\t|M\t|\t|\t|\t|F5\t|Quick Key F5"},
    {CTRL_K, "K_KEY_CONTROL\t|K\t|\t|M\t|\t|\t|\t|Ctrl+K\t|Quick Key Ctrl+K"},
    {SHIFT_CTRL_8, "8_KEY_SHIFT_CONTROL\t|K\t|\t|M\t|\t|\t|\t|ShCtrl+8\t|Quick Key ShCtrl+8"},
    {RUN_DEBUG, "SCRIPT_RUN_DEBUG\t|\t|\t|Cadrel\t|\t|&Debug\t|Debug\t|\t|Run in debug mode"},
    {REPEAT, "EDIT_REPEAT\t|\t|\t|Edit\t|\t|&Repeat\t|Repeat\t|\t|Repeat the last operation"},
    {COMMENT, "SCRIPT_COMMENT_SELECTION\t|\t|\t|Cadrel\t|\t|&Comment\t|Comment\t|\t|Comment"},
    {COMMENT + 1, "SCRIPT_NUMBER_LINES\t|\t|\t|Cadrel\t|\t|&Number\t|Number\t|\t|Number"},
    {COMMENT + 2, "SCRIPT_RUN_LINE\t|\t|\t|Cadrel\t|\t|&Run\t|Run\t|\t|Run"},
    {COMMENT + 3, "SCRIPT_TRACE\t|\t|\t|Cadrel\t|\t|&Trace\t|Trace\t|\t|Trace"},
    {COMMENT + 4, "SCRIPT_UNCOMMENT_SELECTION\t|\t|\t|Cadrel\t|\t|&Uncomment\t|Uncomment\t|\t|Uncomment"},
};

// The code is looked up by name at run time, so the tests do not depend on its number.
uint32_t html() { return static_cast<uint32_t>(file_types::file_code_to_file_type("FT_HTML")); }

// Builds a table entry with just the first file type slot set. A type of 0 means every file type,
// and a chord of 0 means that the key stands alone. Nothing is sorted or checked here: a test that
// pushes entries straight into the table must call sort_list before it relies on the order.
quick_key_s entry(int key, uint32_t type, char chord_a = 0, const char* class_data = "", int function = REPEAT,
                  char chord_b = 0) {
  quick_key_s e{};
  e.KeyID = key;
  e.FileTypeCodes[0] = type;
  e.ChordAKey = chord_a;
  e.ChordBKey = chord_b;
  std::snprintf(e.ClassData, sizeof e.ClassData, "%s", class_data);
  e.FunctionID = function;
  return e;
}

// Entries as "key/type/chord/class" words in table order.
std::string order(const quick_keys& table) {
  std::string out;
  for (const quick_key_s& e : table.entries) {
    out += out.empty() ? "" : " ";
    out += std::to_string(e.KeyID) + "/" + (e.FileTypeCodes[0] ? "h" : "*") + "/" +
           (e.ChordAKey ? std::string(1, e.ChordAKey) : "-") + (e.ChordBKey ? std::string(1, e.ChordBKey) : "") +
           "/" + e.ClassData;
  }
  return out;
}

// Gives each test a loaded menu, an empty log and its own user and program folders, with a table
// whose view name, module and first id are set so that load_default_items can be called without
// arguments.
class QuickKeys : public frame_jig::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    strings = key_functions;
    // Must come after the strings are filled and before load_functions, which reads the function
    // definitions of this module.
    support::register_string_table(keys_module, read_string);
    menu.load_functions(keys_module, 12000, 17000, 1);
    support::app()->menu = &menu;
    // Starts each test as an ordinary user; the conflict test switches developer logging on for
    // itself.
    support::app()->dev_flag = 0;
    // The test's own name is part of every path, so tests do not find each other's sheets or logs.
    stem = platform::temp_folder() + "qk_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    trace = stem + "_trace.log";
    std::snprintf(support::app()->fnLog, sizeof support::app()->fnLog, "%s", trace.c_str());
    // The user's and the program's folders of this test.
    std::filesystem::create_directories(stem + "_user/Quorvane/Quick Keys");
    std::filesystem::create_directories(stem + "_program/Templates/Quick Keys");
    std::snprintf(support::app()->uad_path, sizeof support::app()->uad_path, "%s", (stem + "_user/").c_str());
    std::snprintf(support::app()->app_path, sizeof support::app()->app_path, "%s", (stem + "_program/").c_str());
    // The view name is also the file name of the custom sheet: "Test View" leads to "Test
    // View.xds" in both folders.
    std::snprintf(table.view_name, sizeof table.view_name, "%s", "Test View");
    table.module = keys_module;
    table.first_id = FIRST_DEFAULT;
  }
  void TearDown() override {
    // Registering null takes read_string away again, so later tests do not see this module's
    // strings.
    support::register_string_table(keys_module, nullptr);
    std::filesystem::remove_all(stem + "_user");
    std::filesystem::remove_all(stem + "_program");
    std::filesystem::remove(trace);
    FrameTest::TearDown();
  }
  // Reads the whole log as it stands now. A log that was not written yet gives an empty string, so
  // a check that a text is absent also holds then.
  std::string logged() {
    std::ifstream in(trace, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // A custom sheet of the rows given (the first four are headings).
  void write_sheet(const std::string& path, const std::vector<std::vector<std::string>>& rows) {
    data_sheet sheet;
    sheet.initialize_sheet();
    // The ten columns are key, file types, display text and letter of the first chord, the same
    // for the second chord, function, class text, group and description.
    sheet.set_sheet_size(10, static_cast<int>(rows.size()), 0);
    // Rows may be shorter than ten cells, as the headings are; the cells left over are not set.
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        sheet.set_cell_text(static_cast<int>(r), static_cast<int>(c), rows[r][c].c_str());
    xStringPool pool;
    ds_export_s request{};
    request.pool = &pool;
    // A failed assertion here leaves just this helper, not the test that called it.
    ASSERT_EQ(sheet.export_as_xml(&request), 0);
    // The export holds the sheet without an outer element, so the declaration and the xds element
    // are put around it. Binary mode keeps the line ends as written.
    std::ofstream(path, std::ios::binary) << "<?xml version=\"1.0\"?>\r\n<xds>\r\n"
                                          << std::string(pool.get_string_pointer(0), pool.get_pool_size())
                                          << "</xds>\r\n";
  }
  std::string user_sheet() { return stem + "_user/Quorvane/Quick Keys/Test View.xds"; }
  std::string template_sheet() { return stem + "_program/Templates/Quick Keys/Test View.xds"; }
  // Four rows, so the first data row is index 4 and the loader's messages, which count from 1,
  // call it row 5.
  const std::vector<std::vector<std::string>> headings{{"Key"}, {"-"}, {"-"}, {"-"}};

  menu_support menu;
  quick_keys table;
  std::string stem, trace;
};

// An index outside an empty table gives ERROR_RANGE, and get_entry also clears the caller's entry:
// KeyID goes from 7 to 0. A search that finds nothing answers ERROR_EOD instead.
TEST(QuickKeyTable, StampAndTag) {
  quick_keys table;
  EXPECT_EQ(quick_keys::is_valid_class(&table), 1);
  EXPECT_EQ(quick_keys::is_valid_class(nullptr), 0);
  // The class check compares the size field, so one wrong value is enough to refuse the object.
  table.size = 511;
  EXPECT_EQ(quick_keys::is_valid_class(&table), 0);
  table.size = quick_keys::OBJECT_SIZE;
  EXPECT_EQ(table.unused_minus_one, -1);
  quick_key_s out;
  out.KeyID = 7;
  EXPECT_EQ(table.get_entry(0, &out), ERROR_RANGE);
  EXPECT_EQ(out.KeyID, 0);
  EXPECT_EQ(table.delete_entry(0), ERROR_RANGE);
  EXPECT_EQ(table.find_entry(F4, 0), ERROR_EOD);
}

TEST(QuickKeyTable, SortOrder) {
  quick_keys table;
  const uint32_t h = html();
  // With a type of 0 the HTML entry would count as one for every file type, and the order below
  // would prove nothing.
  ASSERT_NE(h, 0u);
  // Added in an order that is none of the sorted one.
  for (const quick_key_s& e : {entry(F5, h), entry(CTRL_K, 0, 'N'), entry(F4, 0, 0, ""), entry(CTRL_K, 0, 'C', "", REPEAT, 'B'),
                               entry(F4, 0, 0, "Text"), entry(CTRL_K, 0, 'C'), entry(F4, 0, 0, "Html"), entry(F5, 0)})
    table.entries.push_back(e);
  table.sort_list();
  // Every-type entries come before typed ones, then key ids rise, then chords, with a missing
  // second chord before 'B'. Class texts run Text, Html, empty, so a filtered entry is met before
  // the one without a filter. The typed F5 therefore ends up last, at index 7.
  EXPECT_EQ(order(table), "16004/*/-/Text 16004/*/-/Html 16004/*/-/ 16005/*/-/ 16100/*/C/ 16100/*/CB/ 16100/*/N/ "
                          "16005/h/-/");
  // The entry for every file type is found first, even for an HTML file.
  EXPECT_EQ(table.find_entry(F5, h), 3);
  // No entry has this type, yet the every-type F5 at index 3 answers for it. The exact match at
  // index 7 below refuses the same type.
  EXPECT_EQ(table.find_entry(F5, 0x1234), 3);
  EXPECT_EQ(table.find_entry(CTRL_K, h, 'N'), 6);
  EXPECT_EQ(table.find_entry(CTRL_K, h, 'X'), ERROR_EOD);
  EXPECT_EQ(table.is_entry_match(7, F5, h), 1);
  EXPECT_EQ(table.is_entry_match(7, F5, 0x1234), 0);
  EXPECT_EQ(table.is_entry_match(7, F4, h), 0);
}

// Names are matched without regard to case, and blanks or tabs separate them. An unknown name
// gives an error whose low part is its position from 0: 1 for "FT_HTML FT_NO_SUCH", 0 when it
// comes first. A seventh code overflows, but the six already read are kept.
TEST(QuickKeyTable, FileTypeTexts) {
  const struct {
    const char* text;
    int result;
    std::vector<uint32_t> types;
  } cases[] = {
      {"", 0, {}},
      {"FT_HTML", 0, {html()}},
      {"  ft_html \t 0x1F ", 0, {html(), 0x1F}},
      {"FT_HTML FT_NO_SUCH", int(0x84000001u), {html()}},
      {"FT_NO_SUCH", int(0x84000000u), {}},
      {"0x1 0x2 0x3 0x4 0x5 0x6", 0, {1, 2, 3, 4, 5, 6}},
      {"0x1 0x2 0x3 0x4 0x5 0x6 0x7", ERROR_OVERFLOW, {1, 2, 3, 4, 5, 6}},
      // An unreadable code ends the list.
      {"0x10 0xZZ FT_HTML", 0, {0x10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    uint32_t types[6] = {};
    EXPECT_EQ(quick_keys::translate_file_types(c.text, types), c.result);
    std::vector<uint32_t> got(types, types + 6);
    std::vector<uint32_t> want = c.types;
    // Pads the expected list with zeros, so the slots that were not filled are compared too.
    want.resize(6, 0);
    EXPECT_EQ(got, want);
  }
}

// Definitions have either ten fields, with the function seventh, or seven fields, with the
// function fifth. Of the seven strings, the first, third and fourth become entries.
TEST_F(QuickKeys, DefaultsLoadUntilADefinitionOfAnotherShape) {
  strings[FIRST_DEFAULT] = "F5_KEY,FT_CADREL,,,,,SCRIPT_RUN_DEBUG,,Cadrel,Run Script in Debug Mode";
  // The leading '-' switches the definition off, and loading goes on with the next id.
  strings[FIRST_DEFAULT + 1] = "-F4_KEY,,,,,,EDIT_REPEAT,,General,Skipped";
  strings[FIRST_DEFAULT + 2] = "F4_KEY,,,,EDIT_REPEAT,(reserved),Repeat Last Operation";
  // A class text in parentheses is a remark: ClassData stays empty, so the entry applies in every
  // context.
  strings[FIRST_DEFAULT + 3] = "K_KEY_CONTROL,,Press next Ctrl+key,c,SCRIPT_COMMENT_SELECTION,,Comment";
  // The chord letter is stored in upper case, so 'c' is found as 'C'.
  strings[FIRST_DEFAULT + 4] = "NO_SUCH_KEY,,,,EDIT_REPEAT,,Dropped";
  // An unknown key drops this definition without ending the load, unlike an unknown function.
  strings[FIRST_DEFAULT + 5] = "F5_KEY,,,,,,,Eight fields end the load";
  // Eight fields fit neither shape. The load stops here but still returns 0, and the F4 definition
  // after it is not read.
  strings[FIRST_DEFAULT + 6] = "F4_KEY,,,,EDIT_REPEAT,,Never read";
  ASSERT_EQ(table.load_default_items(), 0);
  ASSERT_EQ(table.get_entry_count(), 3);
  quick_key_s e;
  table.get_entry(0, &e);  // every file type first
  EXPECT_EQ(e.KeyID, F4);
  EXPECT_EQ(e.FunctionID, REPEAT);
  EXPECT_STREQ(e.ClassData, "");
  EXPECT_STREQ(e.Description, "Repeat Last Operation");
  EXPECT_STREQ(e.Source, "Application");
  table.get_entry(1, &e);
  EXPECT_EQ(e.KeyID, CTRL_K);
  EXPECT_EQ(e.ChordAKey, 'C');
  EXPECT_STREQ(e.ChordADisplay, "Press next Ctrl+key");
  // The F5 entry was defined first but has a file type, so sorting puts it behind both every-type
  // entries.
  table.get_entry(2, &e);
  EXPECT_EQ(e.KeyID, F5);
  EXPECT_EQ(e.FileTypeCodes[0], static_cast<uint32_t>(file_types::file_code_to_file_type("FT_CADREL")));
  EXPECT_STREQ(e.Group, "Cadrel");
  // The functions show their keys.
  menu_function_s record{};
  menu.find_function(RUN_DEBUG, nullptr, &record);
  EXPECT_STREQ(record.QuickKey, "F5");
  menu.find_function(COMMENT, nullptr, &record);
  EXPECT_STREQ(record.QuickKey, "Ctrl+K C");
  // Loading again appends a second copy.
  ASSERT_EQ(table.load_default_items(), 0);
  // Loading does not look for entries that are already there, as add_entry does: 3 and 3 make 6.
  EXPECT_EQ(table.get_entry_count(), 6);
}

// An unknown function stops the load with ERROR_CONDITION, while the entries read before it remain
// usable.
TEST_F(QuickKeys, AnUnknownFunctionEndsTheLoadWithAnError) {
  strings[FIRST_DEFAULT] = "F5_KEY,FT_CADREL,,,,,SCRIPT_RUN_DEBUG,,Cadrel,Kept";
  // Read second but sorted first, so the checks below would fail if the error path left without
  // sorting.
  strings[FIRST_DEFAULT + 1] = "F4_KEY,,,,EDIT_REPEAT,,Kept";
  strings[FIRST_DEFAULT + 2] = "F5_KEY,,,,NO_SUCH_FUNCTION,,Refused";
  strings[FIRST_DEFAULT + 3] = "F5_KEY,,,,EDIT_REPEAT,,Never read";
  EXPECT_EQ(table.load_default_items(), ERROR_CONDITION);
  ASSERT_EQ(table.get_entry_count(), 2);
  // What was read stays in order (found by fuzzing: the look-ups missed keys).
  quick_key_s e;
  table.get_entry(0, &e);
  EXPECT_EQ(e.KeyID, F4) << "every file type first";
  EXPECT_NE(table.translate_entry(F4, 0, "Text"), nullptr);
  // Without a menu object nothing loads.
  quick_keys other;
  // Function names are resolved through the menu object, so a load without one ends in an error
  // even though the strings are there.
  support::app()->menu = nullptr;
  EXPECT_EQ(other.load_default_items(keys_module, FIRST_DEFAULT), ERROR_CONDITION);
}

// A conflict is one function reached by two different keys. The load succeeds either way; the
// developer flag decides whether the log tells of it.
TEST_F(QuickKeys, ConflictsAreLoggedOnlyForDevelopers) {
  strings[FIRST_DEFAULT] = "F4_KEY,,,,EDIT_REPEAT,,One";
  strings[FIRST_DEFAULT + 1] = "F5_KEY,,,,EDIT_REPEAT,,Two";
  ASSERT_EQ(table.load_default_items(), 0);
  EXPECT_EQ(logged().find("Confict"), std::string::npos);
  support::app()->dev_flag = 1;
  // A second table, but the same menu: the first load left F5 on EDIT_REPEAT, so this table's F4
  // definition is reported as "defined as 'F4' already 'F5'".
  quick_keys again;
  std::snprintf(again.view_name, sizeof again.view_name, "%s", "Other View");
  ASSERT_EQ(again.load_default_items(keys_module, FIRST_DEFAULT), 0);
  const std::string text = logged();
  EXPECT_NE(text.find("Quick Key Loader Errors for 'Other View':"), std::string::npos) << text;
  EXPECT_NE(text.find("  Confict in key 'EDIT_REPEAT' defined as 'F4' already 'F5'"), std::string::npos) << text;
}

// Faulty rows in a sheet are logged and skipped, and the load still returns 0, where an unknown
// function in the string table would end it. Three rows are refused and one is a comment, so two
// entries remain, and the F4 default is not added to them.
TEST_F(QuickKeys, ACustomSheetReplacesTheDefaults) {
  strings[FIRST_DEFAULT] = "F4_KEY,,,,EDIT_REPEAT,,Default";
  auto rows = headings;
  rows.push_back({"F5_KEY", "FT_HTML", "", "", "", "", "SCRIPT_RUN_DEBUG", "(x)", "General", "Custom run"});
  // A row whose key starts with ';' is skipped but still counted, so the next one is reported as
  // row 7.
  rows.push_back({";F4_KEY", "", "", "", "", "", "EDIT_REPEAT", "", "", "comment row"});
  rows.push_back({"NO_KEY", "", "", "", "", "", "EDIT_REPEAT", "", "", ""});
  rows.push_back({"F4_KEY", "FT_NONE", "", "", "", "", "EDIT_REPEAT", "", "", ""});
  rows.push_back({"F4_KEY", "", "", "", "", "", "NO_FUNCTION", "", "", ""});
  // Both chord letters are given in lower case and stored as 'C' and 'N'. As an every-type entry
  // this last row sorts before the HTML one.
  rows.push_back({"K_KEY_CONTROL", "", "Next key", "c", "Second", "n", "SCRIPT_TRACE", "Text", "", "Chord"});
  write_sheet(user_sheet(), rows);
  ASSERT_EQ(table.load_default_items(), 0);
  ASSERT_EQ(table.get_entry_count(), 2);
  quick_key_s e;
  table.get_entry(0, &e);
  EXPECT_EQ(e.KeyID, CTRL_K);
  EXPECT_EQ(e.ChordAKey, 'C');
  EXPECT_EQ(e.ChordBKey, 'N');
  EXPECT_STREQ(e.ClassData, "Text");
  EXPECT_STREQ(e.Source, "Custom");
  table.get_entry(1, &e);
  EXPECT_EQ(e.FunctionID, RUN_DEBUG);
  EXPECT_STREQ(e.ClassData, "");
  const std::string text = logged();
  // These errors reach the log although the developer flag is 0, unlike conflicts, and the heading
  // names the sheet they came from.
  EXPECT_NE(text.find("Quick Key Loader Errors for 'Test View': " + user_sheet()), std::string::npos) << text;
  EXPECT_NE(text.find("  Key function 'NO_KEY' not defined row 7"), std::string::npos) << text;
  EXPECT_NE(text.find("  File Type 'FT_NONE' not defined row 8"), std::string::npos) << text;
  EXPECT_NE(text.find("  Mapped function 'NO_FUNCTION' not defined row 9"), std::string::npos) << text;
  // The message of a successful load is left out once any row was refused.
  EXPECT_EQ(text.find("Quick Keys Loaded for"), std::string::npos);
}

// The user's sheet wins over the template, and the string table is used just when neither file
// exists.
TEST_F(QuickKeys, SheetsComeFromTheUserFolderThenTheTemplates) {
  strings[FIRST_DEFAULT] = "F4_KEY,,,,EDIT_REPEAT,,Default";
  auto rows = headings;
  rows.push_back({"F5_KEY", "", "", "", "", "", "SCRIPT_RUN_DEBUG", "", "", "From the templates"});
  write_sheet(template_sheet(), rows);
  ASSERT_EQ(table.load_default_items(), 0);
  ASSERT_EQ(table.get_entry_count(), 1);
  EXPECT_STREQ(table.entries[0].Description, "From the templates");
  EXPECT_NE(logged().find("Quick Keys Loaded for 'Test View': " + template_sheet()), std::string::npos);
  // A sheet of headings only loads nothing, and no defaults either.
  write_sheet(user_sheet(), headings);
  quick_keys headed;
  std::snprintf(headed.view_name, sizeof headed.view_name, "%s", "Test View");
  ASSERT_EQ(headed.load_default_items(keys_module, FIRST_DEFAULT), 0);
  // The template sheet still exists at this point, so a count of 0 also shows that a user sheet
  // without data rows is not passed over for it.
  EXPECT_EQ(headed.get_entry_count(), 0);
  // No sheet at all: the defaults.
  std::filesystem::remove(user_sheet());
  std::filesystem::remove(template_sheet());
  quick_keys plain;
  std::snprintf(plain.view_name, sizeof plain.view_name, "%s", "Test View");
  // A negative result reports that no sheet was found, which is the case in which
  // load_default_items turns to the string table.
  EXPECT_LT(plain.load_custom_items(), 0);
  ASSERT_EQ(plain.load_default_items(keys_module, FIRST_DEFAULT), 0);
  EXPECT_EQ(plain.get_entry_count(), 1);
}

// The result of add_entry is the number of entries the new one displaced. A key is held either by
// one plain entry or by entries with different chords, not by both, because a plain key would
// leave no chance to read a chord.
TEST(QuickKeyTable, AddingReplacesOrRemovesEntriesOfTheSameKey) {
  quick_keys table;
  for (char chord : {'C', 'N', 'R'}) table.entries.push_back(entry(CTRL_K, 0, chord));
  // F4 has the lower id but is pushed last, so the orders checked below also show that adding an
  // entry sorts the table.
  table.entries.push_back(entry(F4, 0));
  // The same key and chord: replaced.
  quick_key_s replaced = entry(CTRL_K, 0, 'N', "", COMMENT);
  EXPECT_EQ(table.add_entry(&replaced), 1);
  EXPECT_STREQ(table.entries[table.find_entry(CTRL_K, 0, 'N')].Source, "Replaced");
  EXPECT_EQ(table.get_entry_count(), 4);
  // A plain entry takes the place of all three chord entries.
  quick_key_s plain = entry(CTRL_K, 0);
  // C, N and R all give way to the plain key, so the four entries become two.
  EXPECT_EQ(table.add_entry(&plain), 3);
  EXPECT_EQ(order(table), "16004/*/-/ 16100/*/-/");
  EXPECT_STREQ(table.entries[1].Source, "Added");
  // A chord entry removes a plain one.
  quick_key_s chord = entry(CTRL_K, 0, 'T');
  EXPECT_EQ(table.add_entry(&chord), 1);
  EXPECT_EQ(order(table), "16004/*/-/ 16100/*/T/");
  quick_key_s another = entry(CTRL_K, 0, 'U');
  std::snprintf(another.Source, sizeof another.Source, "%s", "MyScript");
  // T and U are different chords of the same key and can stand side by side, so nothing is
  // displaced.
  EXPECT_EQ(table.add_entry(&another), 0);
  // A Source set by the caller is kept; an empty one was filled with "Added" or "Replaced" above.
  EXPECT_STREQ(table.entries[2].Source, "MyScript");
  EXPECT_EQ(table.delete_entry(0), 0);
  EXPECT_EQ(order(table), "16100/*/T/ 16100/*/U/");
}

// An entry with class words applies when one of them occurs in the context: "Xml tag" meets "Html
// Xml". Blanks and '|' both separate the words. Without a context a filtered entry does not apply,
// so F4 falls to the plain REPEAT entry while F5 finds nothing.
TEST_F(QuickKeys, PlainKeysAndContextFilters) {
  for (const quick_key_s& e : {entry(F4, 0, 0, "Html Xml", COMMENT), entry(F4, 0, 0, "", REPEAT),
                               entry(F5, html(), 0, "Text|Code", RUN_DEBUG)})
    table.entries.push_back(e);
  // Needed for the F4 cases: the filtered entry has to be tried before the one that fits every
  // context.
  table.sort_list();
  const struct {
    int key;
    uint32_t type;
    const char* context;
    int function;  // 0: none
  } cases[] = {
      {F4, 0, "Xml tag", COMMENT}, {F4, 0, "Html", COMMENT}, {F4, 0, "Plain", REPEAT}, {F4, 0, nullptr, REPEAT},
      {F5, html(), "Code view", RUN_DEBUG}, {F5, html(), nullptr, 0},  {F5, 0x1234, "Code", 0},
      {SHIFT_CTRL_8, 0, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " " + (c.context ? c.context : "(none)"));
    quick_key_s* found = table.translate_entry(c.key, c.type, c.context);
    EXPECT_EQ(found ? found->FunctionID : 0, c.function);
  }
}

TEST_F(QuickKeys, ChordKeysAreReadAfterTheKey) {
  // The order matches the function ids, so C runs 12010, N 12011 and so on up to U with 12014.
  const char letters[] = {'C', 'N', 'R', 'T', 'U'};
  for (int i = 0; i < 5; ++i) {
    quick_key_s e = entry(CTRL_K, 0, letters[i], "", COMMENT + i);
    if (i == 0) std::snprintf(e.ChordADisplay, sizeof e.ChordADisplay, "%s", "Press next Ctrl+key");
    table.entries.push_back(e);
  }
  // Needs two keys after Ctrl+K; W alone is not enough to choose it.
  quick_key_s two = entry(CTRL_K, 0, 'W', "", REPEAT, 'X');
  std::snprintf(two.ChordBDisplay, sizeof two.ChordBDisplay, "%s", "Press the last key");
  table.entries.push_back(two);
  table.sort_list();
  // A Ctrl+letter arrives as the letter's place in the alphabet: 0x15 is 21, which is U. The
  // stored chord is the letter itself, so the code has to be turned back before it is compared.
  const struct {
    std::vector<WPARAM> typed;  // WM_CHAR codes waiting in the queue
    int function;
  } cases[] = {
      {{0x15}, COMMENT + 4},  // Ctrl+U
      {{0x0E}, COMMENT + 1},  // Ctrl+N
      {{0x12}, COMMENT + 2},  // Ctrl+R
      {{0x03}, COMMENT},      // Ctrl+C
      {{0x14}, COMMENT + 3},  // Ctrl+T
      {{0x1A}, 0},            // Ctrl+Z: no such chord
      {{0x17, 0x18}, REPEAT}, // Ctrl+W, Ctrl+X: two chord keys
      {{0x17, 0x11}, 0},      // Ctrl+W, Ctrl+Q
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    // The codes must be waiting before translate_entry is called, because it takes the chord keys
    // from the message queue itself.
    for (WPARAM code : c.typed) win::PostMessageA(nullptr, win::WM_CHAR, code, 0);
    quick_key_s* found = table.translate_entry(CTRL_K, 0, nullptr);
    EXPECT_EQ(found ? found->FunctionID : 0, c.function);
    // Empties the queue, so a code left unread by one case is not taken as the chord of the next.
    frame_jig::pump();
  }
}

}  // namespace
