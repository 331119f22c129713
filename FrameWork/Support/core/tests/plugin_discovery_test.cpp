// Plug-in discovery over a temporary program folder: files that are not
// libraries, script modules and their "#pragma c" headers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_control_detail.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/settings_test_folder.h"

namespace {

// A stand-in for the file-type library's name table, without case.
uint32_t test_file_types(const char* name) {
  // The name is folded to upper case, ASCII letters alone, so "ft_text" finds FT_TEXT. An unknown
  // name gives 0, which the discovery must not store as a type.
  std::string upper(name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  if (upper == "FT_HTML") return 0x100;
  if (upper == "FT_TEXT") return 0x200;
  return 0;
}

// Points the application path at a temporary folder for one test and puts it back afterwards. The
// module table, the type lookup and the application record are shared by the whole process, so
// they are set up before the test body and restored after it. The folder is a member and therefore
// exists before SetUp and until after TearDown.
class PluginDiscoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Slots are checked by number, so modules left by an earlier test would shift them.
    app_control::detail::clear_module_table();
    app_control::set_file_type_lookup(test_file_types);
    dll_control_s* record = support::app();
    // Has to be read before the path is overwritten below, since TearDown restores from it.
    saved_path = record->app_path;
    std::string folder = settings.folder.string() + "/";
    std::strncpy(record->app_path, folder.c_str(), sizeof record->app_path - 1);
  }
  void TearDown() override {
    // The table holds pointers to modules, some of which belong to the test that has just ended.
    app_control::detail::clear_module_table();
    app_control::set_file_type_lookup(nullptr);
    std::strncpy(support::app()->app_path, saved_path.c_str(), sizeof support::app()->app_path - 1);
  }
  void put(const char* name, const char* text) { settings_test_folder::put(settings.path(name), text); }

  settings_test_folder settings;
  std::string saved_path;
};

TEST(ScriptPragmaTest, HeaderLinesAreCutAndTrimmed) {
  settings_test_folder folder;
  std::string file = folder.path("header.cx");
  settings_test_folder::put(file,
                            "#pragma c  Module: Letters   // the name\r\n"
                            "  #PRAGMA C New Title: A letter /* old */\n"
                            "#pragma cx Not: this\n"
                            "#pragma once\n"
                            "// #pragma c Not: a comment\n"
                            "int main() { return 0; }\n"
                            "#pragma\tc\tNew Types: FT_HTML");
  // Lines end as the output pool ends its lines.
  xStringPool lines;
  lines.set_new_lines_flag(1);
  ASSERT_EQ(script::pragma_get_comments(file.c_str(), &lines), 0);
  EXPECT_STREQ(lines.get_string_pointer(0), "Module: Letters\r\nNew Title: A letter\r\nNew Types: FT_HTML\r\n");
  xStringPool none;
  // A missing file gives a negative result, a null name the parameter error.
  EXPECT_LT(script::pragma_get_comments(folder.path("missing.cx").c_str(), &none), 0);
  EXPECT_EQ(script::pragma_get_comments(static_cast<const char*>(nullptr), &none), ERROR_PARAMETER);
}

TEST_F(PluginDiscoveryTest, ScriptModulesJoinTheTableAfterLinkedModules) {
  // Registered before discovery, so it takes slot 0 and the scripts follow from slot 1.
  dll_control linked;
  ASSERT_EQ(app_control::register_dll(&linked), 0);
  // It has the name of a library but cannot be loaded as one. Discovery passes over it and still
  // returns 0.
  put("not_a_library.so", "plain text, not a shared library");
  // The lines carry what a module is built from. An unknown type word stands between two known
  // ones on purpose.
  put("letters.cx",
      "#pragma c Module: Letters\n"
      "#pragma c New Title: Letter\n"
      "#pragma c New Description: A business letter\n"
      "#pragma c New Types: FT_HTML\n"
      "#pragma c New Function: letter new_letter\n"
      "#pragma c New Sort Code: 0100\n"
      "#pragma c Open Types: FT_HTML FT_UNKNOWN_WORD ft_text\n"
      "#pragma c Open Function: open_letter\n");
  // "(none)" gives the file type 0, and the module is accepted all the same.
  put("memo.cx",
      "#pragma c Module: Memo\n#pragma c New Title: Memo\n#pragma c New Types: (none)\n"
      "#pragma c New Function: memo\n");
  // Has a title and an open function, but lacks the "New Function" line and so gets no slot.
  put("no_function.cx",
      "#pragma c Module: Broken\n#pragma c New Title: Broken\n#pragma c New Types: FT_TEXT\n"
      "#pragma c Open Function: open_it\n");
  put("no_header.cx", "int main() { return 0; }\n");
  ASSERT_EQ(app_control::discover_and_initialize(nullptr, nullptr), 0);

  dll_control* letters = app_control::get_dll_control_class(1);
  ASSERT_NE(letters, nullptr);
  EXPECT_STREQ(letters->name, "Letters");
  EXPECT_STREQ(letters->file_name, "letters.cx");
  EXPECT_EQ(letters->flags, DLL_SCRIPT_MODULE_FLAGS);
  EXPECT_EQ(letters->library, nullptr);
  EXPECT_STREQ(letters->description, "A business letter");
  // The words of "New Function" are split at the blank into two names. Memo gives one word, so its
  // second name is empty.
  EXPECT_STREQ(letters->script_module.new_function[0], "letter");
  EXPECT_STREQ(letters->script_module.new_function[1], "new_letter");
  EXPECT_STREQ(letters->script_module.open_function, "open_letter");
  EXPECT_EQ(letters->new_views[0].file_type, 0x100u);
  EXPECT_STREQ(letters->new_views[0].title, "Letter");
  EXPECT_STREQ(letters->new_views[0].sort_code, "0100");
  EXPECT_EQ(letters->open_types[0], 0x100u);
  // The unknown word leaves no gap: FT_TEXT moves up to index 1, and a 0 follows the last type.
  // Had the 0 been stored for the unknown word, the list would seem to end there.
  EXPECT_EQ(letters->open_types[1], 0x200u);
  EXPECT_EQ(letters->open_types[2], 0u);
  // The module is also found by the type it can create, not just by its slot.
  EXPECT_EQ(app_control::get_dll_control_class_for_new(0x100), letters);

  dll_control* memo = app_control::get_dll_control_class(2);
  ASSERT_NE(memo, nullptr);
  EXPECT_STREQ(memo->name, "Memo");
  EXPECT_EQ(memo->new_views[0].file_type, 0u);
  EXPECT_STREQ(memo->script_module.new_function[1], "");
  // Neither the script without "New Function" nor the one without a header.
  EXPECT_EQ(app_control::get_dll_control_class(3), nullptr);
}

TEST_F(PluginDiscoveryTest, FullTableStopsTheScripts) {
  // Static, because the table keeps the addresses of these objects until TearDown, after the
  // locals of the test body are gone.
  static dll_control fillers[app_control::MODULE_TABLE_SIZE];
  for (auto& filler : fillers) ASSERT_GE(app_control::register_dll(&filler), 0);
  put("memo.cx", "#pragma c Module: Memo\n#pragma c New Title: Memo\n#pragma c New Types: (none)\n"
                 "#pragma c New Function: memo\n");
  // A full table is no failure: discovery still returns 0, the script finds no slot, and slot 127
  // keeps the module registered there.
  EXPECT_EQ(app_control::discover_and_initialize(nullptr, nullptr), 0);
  EXPECT_EQ(app_control::get_dll_control_class(127), &fillers[127]);
}

TEST_F(PluginDiscoveryTest, LibrariesStayOnlyWhenTheyRegisterAModule) {
  namespace fs = std::filesystem;
  // Two real libraries are copied in, one that registers a module when loaded and one that does
  // not. Nothing is registered beforehand, so the first takes slot 0.
  fs::copy_file(TEST_PLUGIN_REGISTER, settings.folder / "a_registers.so");
  fs::copy_file(TEST_PLUGIN_DECLINE, settings.folder / "b_declines.so");
  put("c_not_a_library.so", "plain text, not a shared library");
  ASSERT_EQ(app_control::discover_and_initialize(nullptr, nullptr), 0);

  dll_control* plugin = app_control::get_dll_control_class(0);
  ASSERT_NE(plugin, nullptr);
  EXPECT_STREQ(plugin->name, "Test Plug-in");
  EXPECT_NE(plugin->library, nullptr);  // kept loaded for the module's life
  // Slot 1 stays empty: neither the library that declined nor the text file posing as one leaves
  // an entry.
  EXPECT_EQ(app_control::get_dll_control_class(1), nullptr);
}

}  // namespace
