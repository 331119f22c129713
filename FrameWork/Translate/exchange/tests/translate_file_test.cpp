// translate_file: the conversion found by formats, the destination and its
// refusal when it names the source, the pre- and post-process hooks with
// the answers a pre-process hook may give, and the script conversions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/script/script_hooks.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "tests/support/scratch_folder.h"

namespace {

// Returns the name whether or not the file could be opened, so SetUp can create a file and keep
// its path in one expression. Binary mode keeps each "\n" a single byte on any platform.
std::string write_file(const std::string& name, const std::string& content) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f) {
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
  }
  return name;
}

// Existence is judged by opening for reading, so a file that cannot be read counts as absent.
bool file_exists(const std::string& name) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// The record is emptied first, so no field of an earlier hook survives into the new one. A script
// path longer than its field is cut, still terminated.
void set_hook(sl_hook_s* hook, const std::string& script, const char* function) {
  *hook = sl_hook_s{};
  std::snprintf(hook->script_name, sizeof hook->script_name, "%s", script.c_str());
  std::snprintf(hook->hook_function, sizeof hook->hook_function, "%s", function);
}

// The hook scripts the tests run.
const char hook_script[] =
    "string cancel(string name, string source, string destination, string folder, int flags, string options) {\n"
    "  return \"ResultCode: ERROR_CANCEL\";\n"
    "}\n"
    "string to_ansi(string name, string source, string destination, string folder, int flags, string options) {\n"
    "  return \"OutFormat: 6145\";\n"
    "}\n"
    "int returns_error(string name, string source, string destination, string folder, int flags, string options) {\n"
    "  return 0x82000000;\n"
    "}\n"
    "int convert(string source, string destination, string folder, int flags, string options) {\n"
    "  return 0x80000123;\n"
    "}\n";

// The conversion list, both hooks, the save dialog and the box runner are shared by the whole
// process rather than held by a translate object. SetUp therefore puts them in a known state and
// TearDown undoes what a test set, so tests in one process do not depend on their order.
struct translating : ::testing::Test {
  // One folder per test: ctest runs the tests side by side.
  std::string folder = test_support::scratch_folder("translate_file_").string();
  std::string source, destination, hooks, broken;
  void SetUp() override {
    std::filesystem::create_directories(folder);
    source = write_file(folder + "/a.csv", "a,b\n1,2\n");
    destination = folder + "/b.csv";
    // A destination left by an earlier run would make the file_exists checks meaningless.
    std::remove(destination.c_str());
    hooks = write_file(folder + "/hooks.cx", hook_script);
    // A script that does not compile.
    broken = write_file(folder + "/broken.cx", "int fails(string name {\n  return 1 +;\n");
    translate::initialize_conversion_list();
    *translate::pre_process_hook() = sl_hook_s{};
    *translate::post_process_hook() = sl_hook_s{};
    support::app()->c_function_params = nullptr;
    support::app()->cf_message[0] = 0;
    test_boxes::box_texts().clear();
    // Boxes are answered without a user, and their texts gather in box_texts, where the tests
    // count them.
    mb::set_dialog_runner(test_boxes::answer_box<1>);
  }
  void TearDown() override {
    // With an error_code the removal reports failure instead of throwing out of TearDown.
    std::error_code left;
    std::filesystem::remove_all(folder, left);
    mb::set_dialog_runner(nullptr);
    *translate::pre_process_hook() = sl_hook_s{};
    *translate::post_process_hook() = sl_hook_s{};
    translate::save_dialog = nullptr;
    // Built again because a test may have written its own entry into the shared list.
    translate::initialize_conversion_list();
  }
  // The conversion index stays 0, which makes translate_file look the conversion up by the two
  // formats. Tests that need another destination overwrite or empty it afterwards.
  translate_select_s request(uint32_t from, uint32_t to) {
    translate_select_s select{};
    std::snprintf(select.source, sizeof select.source, "%s", source.c_str());
    std::snprintf(select.destination, sizeof select.destination, "%s", destination.c_str());
    select.source_format = from;
    select.destination_format = to;
    return select;
  }
  // Reads messages by index until get_message answers below zero, which marks the end of the log.
  // The type is written "class ::log" because the C library's log function hides the plain name.
  static bool log_holds(class ::log& l, const std::string& text) {
    char line[4096];
    for (int i = 0; l.get_message(i, line, sizeof line) >= 0; ++i)
      if (std::string(line).find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(translating, ConversionFoundByFormatsOrRefused) {
  translate object;
  translate_select_s select = request(FT_CSV, FT_CSV);
  EXPECT_EQ(object.translate_file(&select, nullptr), 0);
  // The index that was found is written back into the request: CSV to CSV is entry 1.
  EXPECT_EQ(select.conversion, 1);
  EXPECT_STREQ(support::app()->cf_message, ("Destination: " + destination).c_str());
  EXPECT_STREQ(object.destination_folder, folder.c_str());
  // A fresh request brings the index back to 0; with the 1 left by the first call the formats
  // would not be what selects the conversion.
  select = request(FT_PDF, FT_CSV);
  EXPECT_EQ(object.translate_file(&select, nullptr), ERROR_FUNCTION_NOT_SUPPORTED);
  // The placeholder converts nothing; an index outside the list is refused.
  select = request(0, 0);
  EXPECT_EQ(object.translate_file(&select, nullptr), ERROR_FUNCTION_NOT_SUPPORTED);
  select.conversion = 40;
  EXPECT_EQ(object.translate_file(&select, nullptr), ERROR_PARAMETER);
}

TEST_F(translating, WordToUnicodeAnswersAsWordToAnsi) {
  translate object;
  translate_select_s ansi = request(FT_WORD, FT_ANSI);
  translate_select_s unicode = request(FT_WORD, FT_UNICODE);
  // Just the equality is checked, so the test does not depend on which result a Word conversion
  // gives here.
  EXPECT_EQ(object.translate_file(&unicode, nullptr), object.translate_file(&ansi, nullptr));
}

TEST_F(translating, DestinationNamingTheSourceIsRefused) {
  translate object;
  object.flags = XLF_NO_MESSAGE_BOXES;
  // Three spellings of one file: the plain path, one with a "." step, and one that leaves the
  // folder and enters it again by name. Comparing the strings would catch the first alone.
  const std::string same[] = {source, folder + "/./a.csv", folder + "/../" + std::filesystem::path(folder).filename().string() + "/a.csv"};
  for (const std::string& name : same) {
    translate_select_s select = request(FT_CSV, FT_CSV);
    std::snprintf(select.destination, sizeof select.destination, "%s", name.c_str());
    EXPECT_EQ(object.translate_file(&select, nullptr), ERROR_PARAMETER) << name;
  }
  EXPECT_TRUE(log_holds(object.log, "Source and destination filenames must be different."));
  EXPECT_TRUE(test_boxes::box_texts().empty());
  // A hard link is the same file under another name.
  const std::string link = folder + "/linked.csv";
  // create_hard_link throws when the name already exists.
  std::remove(link.c_str());
  std::filesystem::create_hard_link(source, link);
  translate_select_s select = request(FT_CSV, FT_CSV);
  std::snprintf(select.destination, sizeof select.destination, "%s", link.c_str());
  EXPECT_EQ(object.translate_file(&select, nullptr), ERROR_PARAMETER);
  std::remove(link.c_str());
}

// Answers for the save dialog, taken from the front. They stand outside the fixture because
// answer_save receives nothing but the request.
std::vector<std::string> save_answers;
// Each call uses up one answer; an empty queue acts as the user's cancel.
int answer_save(file_browse_s* request) {
  if (save_answers.empty()) return ERROR_CANCEL;
  std::snprintf(request->file_name, sizeof request->file_name, "%s", save_answers.front().c_str());
  save_answers.erase(save_answers.begin());
  return 0;
}

TEST_F(translating, ChoosingTheSourceRepeatsTheSaveDialog) {
  translate::save_dialog = answer_save;
  // The first answer names the source, so one box appears and the dialog is asked again; the
  // second answer is accepted.
  save_answers = {source, destination};
  translate object;
  translate_select_s select = request(FT_CSV, FT_HTML);
  select.destination[0] = 0;
  EXPECT_EQ(object.translate_file(&select, nullptr), 0);
  EXPECT_STREQ(select.destination, destination.c_str());
  EXPECT_TRUE(file_exists(destination));
  ASSERT_EQ(test_boxes::box_texts().size(), 1u);
  EXPECT_NE(test_boxes::box_texts()[0].find("Source and destination filenames must be different."), std::string::npos);
  // A cancel ends the conversion with the destination flag.
  save_answers.clear();
  select = request(FT_CSV, FT_HTML);
  select.destination[0] = 0;
  // The added bit tells this cancel from the plain ERROR_CANCEL that a pre-process hook can
  // return.
  EXPECT_EQ(object.translate_file(&select, nullptr), ERROR_CANCEL | 0x200000);
}

TEST_F(translating, TemporaryDestinationForANewWindow) {
  translate object;
  translate_select_s select = request(FT_CSV, FT_CSV);
  select.destination[0] = 0;
  // With this set, an empty destination gets a temporary name instead of a save dialog.
  select.import_to_window = 1;
  EXPECT_EQ(object.translate_file(&select, nullptr), 0);
  EXPECT_EQ(select.temp_made, 1u);
  EXPECT_NE(std::string(select.destination).find(".csv"), std::string::npos);
  // Deleted by the name put in the request, since TearDown clears just the fixture's folder.
  std::remove(select.destination);
}

TEST_F(translating, PreProcessResultCodeEndsTheConversion) {
  set_hook(translate::pre_process_hook(), hooks, "cancel");
  translate object;
  translate_select_s select = request(FT_CSV, FT_CSV);
  EXPECT_EQ(object.translate_file(&select, nullptr), ERROR_CANCEL);
  EXPECT_FALSE(file_exists(destination));
  // The hook stays set: it did not fail.
  EXPECT_STREQ(translate::pre_process_hook()->hook_function, "cancel");
}

TEST_F(translating, PreProcessOutFormatLooksTheConversionUpAgain) {
  set_hook(translate::pre_process_hook(), hooks, "to_ansi");
  translate object;
  translate_select_s select = request(FT_HTML, FT_HTML);
  // The hook's 6145 is FT_ANSI, so a request for HTML to HTML becomes HTML to ANSI, for which the
  // list has no entry yet.
  EXPECT_EQ(object.translate_file(&select, nullptr), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(select.destination_format, FT_ANSI);
  // With an HTML-to-text script conversion in the list, that one runs.
  xlcl_entry_s& added = translate::conversion_list()[1 + XLCL_BUILT_IN_COUNT];
  // This slot follows the placeholder at 0 and the built-in entries at 1 to XLCL_BUILT_IN_COUNT.
  // Writing through the reference changes the live list.
  added = xlcl_entry_s{};
  added.code = XLCL_SCRIPT | 1;
  std::snprintf(added.name, sizeof added.name, "%s", "HTMLtoText");
  added.source_format = FT_HTML;
  added.destination_format = FT_ANSI;
  std::snprintf(added.script_file, sizeof added.script_file, "%s", hooks.c_str());
  std::snprintf(added.script_function, sizeof added.script_function, "%s", "convert");
  // The request is made anew because the hook's answer replaced its destination format.
  select = request(FT_HTML, FT_HTML);
  // The script's own return value comes back unchanged; the cast is needed because it is negative
  // as an int.
  EXPECT_EQ(static_cast<uint32_t>(object.translate_file(&select, nullptr)), 0x80000123u);
  EXPECT_EQ(select.conversion, 1 + XLCL_BUILT_IN_COUNT);
}

TEST_F(translating, FailingHookRunsOnceAndIsRemoved) {
  set_hook(translate::pre_process_hook(), broken, "fails");
  translate object;
  translate_select_s select = request(FT_CSV, FT_CSV);
  EXPECT_EQ(object.translate_file(&select, nullptr), 0);
  EXPECT_TRUE(log_holds(object.log, "Pre process script execution error"));
  // An empty script name means that no hook is set.
  EXPECT_EQ(translate::pre_process_hook()->script_name[0], 0);
  // A second object has its own log, so the message of the first run cannot be found in it.
  translate again;
  select = request(FT_CSV, FT_CSV);
  EXPECT_EQ(again.translate_file(&select, nullptr), 0);
  EXPECT_FALSE(log_holds(again.log, "Pre process script"));
}

TEST_F(translating, PostProcessFailuresKeepTheResult) {
  const struct {
    const char* function;
    const char* logged;
  } rows[] = {{"fails", "Post process script execution error"}, {"returns_error", "Post process script returned an error 82000000"}};
  for (const auto& r : rows) {
    // Set for each row: "fails" is in the script that does not compile, "returns_error" in the one
    // that does.
    set_hook(translate::post_process_hook(), std::strcmp(r.function, "fails") == 0 ? broken : hooks, r.function);
    translate object;
    translate_select_s select = request(FT_CSV, FT_CSV);
    EXPECT_EQ(object.translate_file(&select, nullptr), 0) << r.function;
    EXPECT_TRUE(log_holds(object.log, r.logged)) << r.function;
  }
}

TEST_F(translating, UnreadableHookScript) {
  set_hook(translate::pre_process_hook(), folder + "/missing.cx", "cancel");
  translate object;
  translate_select_s select = request(FT_CSV, FT_CSV);
  // Unlike a script that fails to compile, one that cannot be read ends in an error code.
  EXPECT_EQ(static_cast<uint32_t>(object.translate_file(&select, nullptr)), 0xC8000101u);
  *translate::pre_process_hook() = sl_hook_s{};
  // The pre-process hook was cleared just before, so this second result can come from the
  // post-process hook alone.
  set_hook(translate::post_process_hook(), folder + "/missing.cx", "cancel");
  select = request(FT_CSV, FT_CSV);
  EXPECT_EQ(static_cast<uint32_t>(object.translate_file(&select, nullptr)), 0xC8000101u);
}

}  // namespace
