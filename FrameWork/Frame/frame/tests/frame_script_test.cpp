// The "Frame" script group in a script host of its own: the group is
// registered over stand-ins of the shared objects (a menu object with a few
// functions, a dispatcher, a frame window, the command line, the application
// manager and one module's settings), and the scripts in tests/scripts run
// with their printed output compared to the expected one.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "FrameWork/Frame/frame/app_manager.h"
#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Frame/frame/frame_script.h"
#include "FrameWork/Frame/frame/quick_keys.h"
#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/dll_settings.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/tests/group_names.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "tests/support/scratch_folder.h"

#ifndef CADREL_FRAME_SCRIPTS
// Without a value from the build, scripts and their expected outputs are looked for in the working
// directory, because run() and expect_script() put "/" and the script's name after this text.
#define CADREL_FRAME_SCRIPTS "."
#endif

namespace {

// Serves only as a key. SetUp hands the same value to register_string_table and to
// menu.load_functions, so both calls have to go on using this one constant.
HINSTANCE const functions_module = reinterpret_cast<HINSTANCE>(0x7E5750F7);
// Both ids lie inside the range 12000 to 13000 that SetUp loads. The tests also use them as bare
// numbers: 12002 in hook_run, find_entry and dispatched(), 12001 as the idle view's key.
// Renumbering a row means changing those places too.
const std::map<int, std::string> function_strings = {
    {12001, "SCRIPT_RUN_DEBUG\t|\t|\t|Cadrel\t|\t|&Debug\t|Debug\t|\t|Run in debug mode"},
    {12002, "EDIT_REPEAT\t|\t|\t|Edit\t|\t|&Repeat\t|Repeat\t|\t|Repeat the last operation"},
};
// An id without a row gives null. The returned pointer leads into the constant map, so it stays
// valid after the call.
const char* read_function_string(int id) {
  auto it = function_strings.find(id);
  return it == function_strings.end() ? nullptr : it->second.c_str();
}

// The menu functions the dispatcher was handed, with their target windows.
std::vector<HWND> dispatched_windows;

// Records the target window before looking at the request, so even a call with the wrong command
// or parameters shows up in dispatched_windows. The answer 7 is given only for the exact text
// "Silent: true" together with command 0x26002EE2, which is 0x26000000 with 12002 (0x2EE2) in its
// low bits. Anything else, a null request included, gives -1. A script that prints 7 therefore
// proves that command and parameters arrived intact.
int dispatched(void* argument) {
  auto* request = static_cast<fw_dispatch_request_s*>(argument);
  dispatched_windows.push_back(request ? request->window : nullptr);
  return request && request->parameters && std::strcmp(request->parameters, "Silent: true") == 0 &&
                 request->command == (0x26000000u | 12002u)
             ? 7
             : -1;
}

// Settings held as one line of text. The starting value "Colour: blue" differs from the default
// "Colour: none", so a reset can be told from settings that were left untouched.
class host_settings : public dll_settings {
 public:
  int set_defaults() override {
    text = "Colour: none";
    return 0;
  }
  // Takes whatever text it is given without parsing it, so the tests can compare saved files and
  // printed settings literally.
  int set_parameters(const char* given) override {
    text = given;
    return 0;
  }
  int get_parameters(xStringPool* pool) override { return pool->append_string(text.c_str()); }
  std::string text = "Colour: blue";
};

using frame_jig::read_file;

// The frame's script group joins the process's name table once, before the
// first script of this test program runs, as the library's start-up adds it
// before any script runs: the first run closes the table to new groups, so
// a group added by each test's set-up joined only in the first test of a
// process and every later one was skipped.
class frame_group_registered : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_EQ(frame::script_register(), 0); }
};

// The initializer is what matters: it runs before main and hands the environment to GoogleTest,
// which owns and deletes it. The pointer itself is not used afterwards, hence the attribute.
[[maybe_unused]] ::testing::Environment* const frame_group =
    ::testing::AddGlobalTestEnvironment(new frame_group_registered);

// Base of the script fixtures. SetUp fills the process-wide record from support::app() with
// pointers to this object's members, so those pointers are good only while the test's fixture
// lives. Scripts go through run() or run_text(), which both end in run_source(). A test that needs
// a missing or different shared object changes the record after SetUp.
class FrameScripts : public frame_jig::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The texts are registered before load_functions asks for the id range of the same module
    // handle, so they are in place when the menu object loads.
    support::register_string_table(functions_module, read_function_string);
    menu.load_functions(functions_module, 12000, 13000, 1);
    dll_control_s* record = support::app();
    record->menu = &menu;
    record->function_dispatch = dispatched;
    record->cf_message[0] = 0;
    record->rmc_flag = 0;
    // The file history test ends with this count at 2. Starting from zero keeps later tests
    // independent of the order in which they run.
    record->file_history_disable = 0;
    // A plain "Static" window is enough here, since these tests need a live window handle for the
    // frame but none of a real frame's behaviour.
    frame_window = win::CreateWindowExA(0, "Static", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    record->hwFrame = frame_window;
    // One line covers several shapes of argument: a bare file name, /infile given twice, switches
    // without a value, and a name in mixed case. A test that needs another line resets the object
    // and parses again.
    line.parse_command_line(
        "a.txt /openfile:b.txt /infile:i1 /infile:i2 /nologo /nogui /result:r.txt /Mode:fast /Silent");
    record->command_line = &line;
    record->amc = &manager;
    // Another build tree may run the same test at once: the folder is this
    // run's own.
    scratch = test_support::scratch_folder("fs_");
    // The stem is a prefix and not a folder. Adding "_user" gives the folder created on the next
    // line, while "_program" and "_none" are only named and are not created here. The preferences
    // test relies on the missing "_none" folder for its refused load.
    stem = (scratch / "fs").string();
    std::filesystem::create_directories(stem + "_user");
    std::snprintf(record->uad_path, sizeof record->uad_path, "%s", (stem + "_user/").c_str());
    std::snprintf(record->ini_name, sizeof record->ini_name, "%s", "Host.ini");
    std::snprintf(record->app_path, sizeof record->app_path, "%s", (stem + "_program/").c_str());
    // The table is process-wide and takes a pointer to this fixture's settings member. Clearing it
    // first leaves this test's module as the one entry.
    app_settings::detail::clear_settings_table();
    app_settings::register_dll(&settings);
  }
  void TearDown() override {
    // The registered settings object is a member that dies with the fixture, so the table has to
    // let go of it before then.
    app_settings::detail::clear_settings_table();
    support::register_string_table(functions_module, nullptr);
    if (win::IsWindow(frame_window)) win::DestroyWindow(frame_window);
    std::filesystem::remove_all(scratch);
    FrameTest::TearDown();
  }
  // Runs one script of tests/scripts with the given arguments; its printed
  // output.
  std::string run(const std::string& name, int* result, sl_run_param_s* arguments = nullptr) {
    const std::string file = std::string(CADREL_FRAME_SCRIPTS) + "/" + name + ".cx";
    xStringPool source("frame_script_test");
    // An EXPECT and not an ASSERT, because the ASSERT macros return without a value and this
    // function returns a string. When the file can't be read, the failure names it and the run
    // still goes ahead with the source as it is.
    EXPECT_GE(source.append_from_file(file.c_str(), -1, -1), 0) << file;
    // The engine lives only for this call, so both the run and the engine are over by the time the
    // caller looks at shared state such as file_history_disable.
    script engine;
    return run_source(&engine, &source, file.c_str(), result, arguments);
  }
  // errors, when not null, gets the run's error log as text.
  std::string run_source(script* engine, xStringPool* source, const char* file, int* result,
                         sl_run_param_s* arguments = nullptr, std::string* errors = nullptr,
                         const char* run_name = "FrameScripts") {
    // Zero-initialised, so every member not set below is null or zero. The file name, source and
    // parameters are passed as pointers and have to outlive the run, which the callers ensure by
    // keeping them in locals of their own. The run name is copied into a fixed array and cut if it
    // is too long.
    sl_run_s request{};
    std::snprintf(request.run_name, sizeof request.run_name, "%s", run_name);
    request.file_name = file;
    request.source = source;
    request.parameters = arguments;
    ::testing::internal::CaptureStdout();
    *result = engine->run(&request);
    // When the run produced no error log, the caller's string is left as it was. A caller that
    // reuses one string for several runs could then see older text, which is why the tests that
    // loop declare a new one in each round.
    if (errors != nullptr && request.error_log != nullptr) {
      xStringPool text("frame_script_errors");
      request.error_log->export_log_text(&text);
      *errors = text.get_string_pointer(0) ? text.get_string_pointer(0) : "";
    }
    // Ends the capture begun just before the run. GoogleTest allows one stdout capture at a time,
    // so a test that captures output of its own has to start that capture outside run(),
    // run_text() and expect_script().
    return ::testing::internal::GetCapturedStdout();
  }
  // A script given as its text; file names it (null: none).
  std::string run_text(const std::string& text, script* engine, int* result, sl_run_param_s* arguments = nullptr,
                       std::string* errors = nullptr, const char* file = "statements.cx",
                       const char* run_name = "FrameScripts") {
    xStringPool source("frame_script_test");
    // The length is passed explicitly, so the source is taken by its size and not by a search for
    // its end.
    source.append_string(text.c_str(), static_cast<int>(text.size()));
    return run_source(engine, &source, file, result, arguments, errors, run_name);
  }
  // Runs a script file, replaces known window handles in its output by their names, and compares
  // the result with the ".out" file of the same name. With no names given, the printed text is
  // compared unchanged.
  void expect_script(const std::string& name, sl_run_param_s* arguments = nullptr,
                     const std::map<std::string, std::string>& names = {}) {
    int result = 0;
    std::string printed = run(name, &result, arguments);
    // Hexadecimal texts that differ from run to run (window handles) by
    // their names.
    std::string named;
    // Accepts upper-case digits only, matching the "0x%llX" format of EditWindowScripts::hex(),
    // which builds the keys of the names map. If hex() returned "0x1A2B" for v0a, a printed 0x1A2B
    // would be found and become "v0a".
    const std::regex hex("0x[0-9A-F]+");
    auto last = printed.cbegin();
    for (std::sregex_iterator it(printed.begin(), printed.end(), hex), end; it != end; ++it) {
      // Copies the text between the previous match and this one.
      named.append(last, (*it)[0].first);
      auto found = names.find(it->str());
      // A hexadecimal text without a name is kept as printed, so an unexpected handle shows up in
      // the comparison and is not hidden.
      named += found == names.end() ? it->str() : found->second;
      last = (*it)[0].second;
    }
    // Copies what follows the last match. Without any match, last still points at the beginning
    // and the whole output is copied.
    named.append(last, printed.cend());
    // The matches and last are iterators into printed, so the new text is built in a separate
    // string and assigned only after the loop has finished with them.
    printed = named;
    EXPECT_EQ(result, 0) << name;
    EXPECT_EQ(printed, read_file(std::string(CADREL_FRAME_SCRIPTS) + "/" + name + ".out")) << name;
  }
  menu_support menu;
  command_line line;
  app_manager manager;
  host_settings settings;
  HWND frame_window = nullptr;
  std::filesystem::path scratch;
  std::string stem;
};

// The names and codes scripts are compiled against, in the table's order.
const std::pair<const char*, uint32_t> group_functions[] = {
    {"MenuDeleteHook", 0x56000011},         {"MenuEnumerateHooks", 0x56000012},
    {"MenuGetHook", 0x56000013},            {"MenuIsHooked", 0x56000014},
    {"MenuSetHook", 0x56000015},            {"DisableFileHistory", 0x56000041},
    {"GetMenuFunctionLog", 0x56000042},     {"GetMenuFunctionParameters", 0x56000043},
    {"GetMenuFunctionResponse", 0x56000044}, {"IsMenuFunctionRepeated", 0x56000045},
    {"RunMenuFunction", 0x56000046},        {"SetMenuFunctionParameters", 0x56000047},
    {"SetMenuResponseParameter", 0x56000048}, {"QuickKeyDelete", 0x56000061},
    {"QuickKeyEnumerate", 0x56000062},      {"QuickKeyGetEntry", 0x56000063},
    {"QuickKeyRegister", 0x56000064},       {"StatusBarGetMessage", 0x560000F1},
    {"StatusBarMessage", 0x560000F2},       {"StatusBarSetMessage", 0x560000F3},
    {"StatusBarSetProgress", 0x560000F4},   {"AddFrameInitializeFunction", 0x560000F5},
    {"ActivateEditWindow", 0x56000100},     {"EnumerateEditFiles", 0x56000101},
    {"EnumerateEditWindows", 0x56000102},   {"FindEditWindow", 0x56000103},
    {"FindEditWindowByAlias", 0x56000104},  {"FindEditWindowView", 0x56000105},
    {"GetActiveEditObject", 0x5600010A},    {"GetActiveEditWindow", 0x56000106},
    {"GetEditWindowCount", 0x56000107},     {"GetEditWindowFilename", 0x56000108},
    {"GetEditWindowHandle", 0x56000109},    {"GetEditWindowLimit", 0x56000111},
    {"GetEditWindowType", 0x56000112},      {"GetEditObject", 0x56000113},
    {"GetMappedTextObject", 0x56000114},    {"GetCommandLineParameter", 0x56000151},
    {"GetPreferenceData", 0x56000171},      {"GetPreferenceFile", 0x56000172},
    {"LoadPreferences", 0x56000173},        {"ResetPreferences", 0x56000174},
    {"SavePreferences", 0x56000175},        {"SetPreferences", 0x56000176},
};

// Walks both tables in step, so a changed order fails as well as a changed name or code. The order
// is not by code: GetActiveEditObject (0x5600010A) stands before GetActiveEditWindow (0x56000106).
// A null or empty name ends the script table, and the ASSERT stops the walk there before a later
// row is read.
TEST(FrameScriptTable, The44NamesAndCodes) {
  const gtm_s_entry_s* row = frame::script_function_table();
  for (const auto& [name, code] : group_functions) {
    ASSERT_TRUE(row->name && row->name[0]) << "the table ends before " << name;
    EXPECT_STREQ(row->name, name);
    EXPECT_EQ(row->token, code) << name;
    ++row;
  }
  // After 44 steps the row has to be the end marker, which catches a function added to the group
  // but not to the list above.
  EXPECT_TRUE(row->name == nullptr || row->name[0] == 0) << "a 45th name: " << row->name;
}

// The group hands the name table its names as a compiled image: every row of
// its table, each with its code.
TEST(FrameScriptTable, TheRegisteredNamesAreTheTablesRows) {
  // The group was already registered by the environment at program start. This second call,
  // followed by the count of 44, shows that registering again doesn't double the names.
  frame::script_register();
  const auto names = group_names::registered(frame::SCRIPT_GROUP_CODE);
  ASSERT_EQ(names.size(), 44u);
  EXPECT_EQ(names, group_names::listed(frame::script_function_table()));
}

TEST_F(FrameScripts, TheFileHistoryHoldIsGivenBackAtTheScriptsEnd) {
  expect_script("history");
  EXPECT_EQ(support::app()->file_history_disable, 0);
  // A count raised by another library is told by mode -1 and left alone.
  support::app()->file_history_disable = 2;
  int result = 0;
  // Uses run() and not expect_script(), since with the count already raised the output differs
  // from the expected file. Only its first line, the eight characters "asked 1\n", is compared.
  const std::string printed = run("history", &result);
  EXPECT_EQ(printed.substr(0, 8), "asked 1\n");
  // Still 2, so the script's end gave back nothing that the script itself had not taken.
  EXPECT_EQ(support::app()->file_history_disable, 2);
}

TEST_F(FrameScripts, MenuHooksAndMenuFunctions) {
  expect_script("menus");
}

TEST_F(FrameScripts, AHookCannotDeleteItself) {
  const std::string hook = std::string(CADREL_FRAME_SCRIPTS) + "/own_hook.cx";
  // The first script only sets the hook. Its engine is gone before the hook runs, so the hook has
  // to live in the menu object and not in the script that set it.
  const std::string set = "int main() {\n  printf(\"%d\", MenuSetHook(\"EDIT_REPEAT\", \"" + hook +
                          "\", \"on_repeat\"));\n  return 0;\n}\n";
  int result = 0;
  {
    script engine;
    ASSERT_EQ(run_text(set, &engine, &result), "0");
  }
  ::testing::internal::CaptureStdout();
  // Runs the hook directly through the menu object. The hook script tries to delete its own hook
  // and prints the id, the parameters, the refusal with its message, and whether it is still
  // hooked.
  menu.hook_run(12002, "Silent: true");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "inside 12002 'Silent: true' 8A000000 'Cannot delete hook from the hooked script being executed' hooked 1\n");
  // hook_find_id gives an index of zero or more for a hooked function and a negative value for one
  // without a hook. The check after the second script below uses the negative case.
  EXPECT_GE(menu.hook_find_id(12002), 0);
  // Another script may.
  script engine;
  EXPECT_EQ(run_text("int main() {\n  printf(\"%d\", MenuDeleteHook(\"EDIT_REPEAT\"));\n  return 0;\n}\n", &engine,
                     &result),
            "0");
  EXPECT_LT(menu.hook_find_id(12002), 0);
}

TEST_F(FrameScripts, RunMenuFunctionChecksItsWindowTheFrameAndTheDispatcher) {
  // Creating a window and destroying it at once gives a handle that was once valid, a more
  // realistic bad handle than an arbitrary number.
  HWND closed = win::CreateWindowExA(0, "Static", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  win::DestroyWindow(closed);
  // This script passes its own argument as the target window, then prints the returned value
  // beside the last error, so that the two can be seen to agree on a refusal.
  const std::string text =
      "int main(handle w) {\n  handle h;\n  int r;\n  r = RunMenuFunction(w, \"EDIT_REPEAT\", \"Silent: true\");\n"
      "  printf(\"%08X %08X\", r, GetLastError());\n  return 0;\n}\n";
  // Names no window, so the call depends on the frame window in the record. The result goes into a
  // handle, and the test is that it is null.
  const std::string frameless =
      "int main() {\n  handle h;\n  h = RunMenuFunction(\"EDIT_REPEAT\");\n"
      "  printf(\"%d %08X\", h == 0, GetLastError());\n  return 0;\n}\n";
  const struct {
    const char* name;
    HWND window;
    bool with_frame, with_dispatcher;
    const std::string* script_text;
    const char* printed;
    std::vector<HWND> dispatched;
  } cases[] = {
      {"a live window", frame_window, true, true, &text, "00000007 00000000", {frame_window}},
      {"a closed window", closed, true, true, &text, "87000006 87000006", {}},
      {"no frame", nullptr, false, true, &frameless, "1 8A000000", {}},
      {"no dispatcher", frame_window, true, false, &text, "86000000 86000000", {}},
  };
  dll_control_s* record = support::app();
  // Each round sets the frame and the dispatcher anew and empties the list of windows, so no case
  // depends on the one before it.
  for (const auto& c : cases) {
    record->hwFrame = c.with_frame ? frame_window : nullptr;
    record->function_dispatch = c.with_dispatcher ? dispatched : nullptr;
    dispatched_windows.clear();
    sl_run_param_s block{};
    // The entry fills the handle parameter of the script's main. The script for the case without a
    // frame has a main without parameters, and the entry is then simply a null handle.
    block.entry[0].kind = SL_RUN_PARAM_HANDLE;
    block.entry[0].handle = c.window;
    script engine;
    int result = 0;
    EXPECT_EQ(run_text(*c.script_text, &engine, &result, &block), c.printed) << c.name;
    // The refused cases expect an empty list, which shows that the call was turned down before the
    // dispatcher was reached. The first case expects exactly one call with the frame window.
    EXPECT_EQ(dispatched_windows, c.dispatched) << c.name;
  }
}

TEST_F(FrameScripts, CommandLineParameters) {
  expect_script("command_line");
}

TEST_F(FrameScripts, ALongValueIsCutAndBothProjectNamesGiveTheProject) {
  // Replaces the arguments parsed in SetUp, so the project and the long result come from this line
  // alone.
  line.reset_class();
  ASSERT_EQ(line.parse_command_line(("/project:p.prj /result:" + std::string(1500, 'r')).c_str()), 0);
  script engine;
  int result = 0;
  // The value of 1500 characters comes back as 1023 with last error 83000000. The script stores
  // the error in r straight after the call, before further library calls can change it. The
  // command line holds only /project, yet the name openprojectfile gives the same value.
  EXPECT_EQ(run_text("int main() {\n  string s;\n  int r;\n  s = GetCommandLineParameter(\"result\");\n"
                     "  r = GetLastError();\n  printf(\"%d %08X \", GetStringLength(s), r);\n"
                     "  printf(\"%s %s\", GetCommandLineParameter(\"project\"), GetCommandLineParameter(\"openprojectfile\"));\n"
                     "  return 0;\n}\n",
                     &engine, &result),
            "1023 83000000 p.prj p.prj");
}

TEST_F(FrameScripts, PreferencesInAFileOfTheirOwnAndWithoutTheManager) {
  const std::string file = stem + "_user/saved.ini";
  // The reset between saving and loading is what makes the check meaningful: without a working
  // load the text would be "Colour: none". The refused load that follows has to leave "Colour:
  // red" in place. The expected output also relies on printf's arguments being evaluated from left
  // to right, as the data is read after the load in the same call.
  const std::string body =
      "  SetPreferences(\"Colour: red\");\n  r = SavePreferences(\"" + file + "\");\n"
      "  ResetPreferences();\n  printf(\"save %d load %d [%s]\\n\", r, LoadPreferences(\"" + file +
      "\"), GetPreferenceData());\n"
      "  r = LoadPreferences(\"" + stem + "_none/x/y.ini\");\n  printf(\"refused %X [%s]\\n\", r, GetPreferenceData());\n"
      "  s = GetPreferenceFile();\n  printf(\"file %d %d\\n\", GetLastError(), GetStringLength(s) > 0);\n";
  const std::string text = "int main() {\n  int r;\n  string s;\n" + body + "  return 0;\n}\n";
  int result = 0;
  {
    // In a block of its own, so this engine is gone before the saved file is read and the manager
    // is taken away.
    script engine;
    EXPECT_EQ(run_text(text, &engine, &result), "save 0 load 0 [Colour: red]\nrefused 85400003 [Colour: red]\nfile 0 1\n");
  }
  EXPECT_EQ(read_file(file), "Colour: red");
  // Without the application manager only the settings themselves are read.
  support::app()->amc = nullptr;
  script engine;
  // The four functions that need the manager return 86000000, so SetPreferences changes nothing
  // here. The "Colour: red" printed at the end is what the first script left in the settings
  // object, and reading it clears the last error to 0.
  EXPECT_EQ(run_text("int main() {\n  printf(\"%X %X %X %X [%s] %X [%s] %X\", LoadPreferences(), ResetPreferences(),"
                     " SavePreferences(), SetPreferences(\"Colour: red\"), GetPreferenceFile(), GetLastError(),"
                     " GetPreferenceData(), GetLastError());\n  return 0;\n}\n",
                     &engine, &result),
            "86000000 86000000 86000000 86000000 [] 86000000 [Colour: red] 0");
}

TEST_F(FrameScripts, Preferences) {
  expect_script("preferences");
  // Looks at the file on disk below the user folder that SetUp put into uad_path, so the test
  // covers the saved content as well as what the script printed.
  EXPECT_EQ(read_file(stem + "_user/Quorvane/Host Settings.ini"), "Colour: green");
}

// ---- Quick keys, the status bar and the frame initialize functions ----

// Two views' tables in modules of their own: "Script View", empty, and
// "Idle View", whose one entry translates to no function.
class quick_key_module : public dll_control {};

class QuickKeyScripts : public FrameScripts {
 protected:
  void SetUp() override {
    FrameScripts::SetUp();
    // Static because the modules are registered once for the whole process, while a new fixture is
    // made for each test. The registered objects have to outlive every fixture.
    static quick_keys script_view, idle_view;
    static quick_key_module script_module, idle_module;
    // The lambda runs for the first test only. If either registration fails, once stays false and
    // the ASSERT below fails in each test of this fixture.
    static const bool once = [] {
      std::snprintf(script_view.view_name, sizeof script_view.view_name, "%s", "Script View");
      script_view.view_class = 0x56000001;
      std::snprintf(idle_view.view_name, sizeof idle_view.view_name, "%s", "Idle View");
      idle_view.view_class = 0x56000002;
      // Only the key is set. The function stays zero from the initialisation, which makes this the
      // entry without a function.
      quick_key_s idle{};
      idle.KeyID = 12001;
      idle_view.add_entry(&idle);
      script_module.quick_keys = &script_view;
      idle_module.quick_keys = &idle_view;
      return app_control::register_dll(&script_module) >= 0 && app_control::register_dll(&idle_module) >= 0;
    }();
    ASSERT_TRUE(once);
    // The table keeps its entries from test to test, so it is emptied here. Deleting index 0 until
    // the count reaches zero avoids having to follow indices while entries are removed.
    scripts_table = &script_view;
    while (script_view.get_entry_count() > 0) script_view.delete_entry(0);
  }
  quick_keys* scripts_table = nullptr;
};

TEST_F(QuickKeyScripts, RegisterAndEnumerate) {
  expect_script("quick_keys");
}

TEST_F(QuickKeyScripts, TheEntrysSourceAndTheFrameInfrastructure) {
  const std::string named =
      "int main() {\n  string key[];\n  key[\"KeyCode\"] = \"SCRIPT_RUN_DEBUG\";\n"
      "  key[\"FunctionCode\"] = \"EDIT_REPEAT\";\n  key[\"Source\"] = \"Given\";\n"
      "  printf(\"%d\", QuickKeyRegister(\"Script View\", key));\n  return 0;\n}\n";
  // Not loaded from a file and not named: the source given.
  int result = 0;
  {
    script engine;
    // The last argument is the file name, null here, so the entry can't take its source from a
    // file and the "Source" given in the key array is used.
    EXPECT_EQ(run_text(named, &engine, &result, nullptr, nullptr, nullptr), "0");
  }
  quick_key_s entry{};
  // Index 0 is the entry just registered, because SetUp emptied the table.
  ASSERT_EQ(scripts_table->get_entry(0, &entry), 0);
  EXPECT_STREQ(entry.Source, "Given");
  // A script's own name is its entries' source whatever the run is called.
  const std::string own_name = "int main() {\n  SetScriptName(\"Macro Keys\");\n"
                               "  printf(\"%d\", QuickKeyRegister(\"Script View\", \"EDIT_REPEAT\", \"EDIT_REPEAT\"));\n"
                               "  return 0;\n}\n";
  // SetScriptName decides the source under both run names. Each round uses a new engine and
  // deletes its entry, so the second round registers afresh.
  for (const char* run_name : {"", "Cadrel Script"}) {
    script engine;
    EXPECT_EQ(run_text(own_name, &engine, &result, nullptr, nullptr, "keys.cx", run_name), "0") << run_name;
    // EDIT_REPEAT is both key and function of this entry. The entry left from the first script has
    // SCRIPT_RUN_DEBUG as its key, so the search for 12002 finds the one added in this round.
    ASSERT_EQ(scripts_table->get_entry(scripts_table->find_entry(12002, 0), &entry), 0);
    EXPECT_STREQ(entry.Source, "Macro Keys") << "run name '" << run_name << "'";
    scripts_table->delete_entry(scripts_table->find_entry(12002, 0));
  }
  // Without the menu object, then without the application manager.
  const std::string enumerate =
      "int main() {\n  string rows[][];\n  rows = QuickKeyEnumerate(\"Script View\");\n"
      "  printf(\"%08X %s %d\", GetLastError(), GetLastErrorMessage(), ArrayGetAxisDepth(rows));\n"
      "  printf(\" %08X\", QuickKeyRegister(\"Script View\", \"SCRIPT_RUN_DEBUG\", \"EDIT_REPEAT\"));\n"
      "  return 0;\n}\n";
  dll_control_s* record = support::app();
  record->menu = nullptr;
  {
    script engine;
    // The two missing objects share one message but have different codes: 86000001 without the
    // menu object and 86000002 without the application manager. Both functions, enumerating and
    // registering, give the same code.
    EXPECT_EQ(run_text(enumerate, &engine, &result), "86000001 No frame infrastructure 0 86000001");
  }
  // The menu object is put back first, so the second run lacks the application manager alone.
  record->menu = &menu;
  record->amc = nullptr;
  script engine;
  EXPECT_EQ(run_text(enumerate, &engine, &result), "86000002 No frame infrastructure 0 86000002");
}

// The status bar of a frame of its own: each row's statements run in a
// script of their own, one after the other, with what the script printed
// and the bar's state after them.
class StatusBarScripts : public FrameScripts {
 protected:
  void SetUp() override {
    FrameScripts::SetUp();
    // A real frame with a status bar replaces the plain window in the record. The plain one still
    // belongs to the base fixture, which destroys it in TearDown.
    HWND window = make_frame(1 | FW_STATUS_BAR, 700, 300);
    ASSERT_NE(window, nullptr);
    dll_control_s* record = support::app();
    record->hwFrame = window;
    // Scripts reach the bar through this pointer. Setting it to null later is enough to make the
    // bar unavailable to them, although the bar object itself still exists.
    record->status_bar = &status_bar::bar();
    // The process has one bar, whose texts outlive a frame: each test starts
    // from an empty one, as a program's first frame does.
    status_bar::bar().set_left_message("", COLORREF(0));
    status_bar::bar().set_right_message("", COLORREF(0));
    // A progress of -1 means that none is shown. The rows below expect it again after a new left
    // message and after a negative value.
    status_bar::bar().set_progress(-1);
  }
};

TEST_F(StatusBarScripts, MessagesColoursAndProgress) {
  // The rows build on each other: the bar keeps its state from one to the next, so moving or
  // removing a row changes what later rows expect. A plain message returns 0 and a formatted one
  // its length: "3 of 7" gives 6 and "Right side" gives 10.
  const struct {
    const char* statements;
    const char* printed;
    const char* left;
    // A COLORREF holds red in its lowest byte, so the script's 0x0000FF is red and reads back as
    // 0xFF.
    COLORREF left_colour;
    const char* right;
    // A new left message ends the progress, so 40 followed by "Stop" leaves -1 after two updates.
    // A right message leaves it alone, so 30 stays. Values above 100 are shown as 100 and negative
    // ones as -1.
    int progress;
    // Setting what is already shown costs no update, as the second "Waiting" shows. Progress 150
    // updates the bar twice in a row although 100 is shown both times, while a following 100 does
    // not: the given value is compared with the one shown before it is limited.
    int repaints;  // how many times the bar was updated
  } rows[] = {
      {"r = StatusBarMessage(\"Waiting\");", "0", "Waiting", 0, "", -1, 1},
      {"r = StatusBarMessage(\"Waiting\");", "0", "Waiting", 0, "", -1, 0},
      {"StatusBarSetProgress(40); r = StatusBarMessage(0x0000FF, \"Stop\");", "0", "Stop", 0xFF, "", -1, 2},
      {"r = StatusBarMessage(\"%d of %d\", 3, 7);", "6", "3 of 7", 0, "", -1, 1},
      {"StatusBarSetProgress(30); r = StatusBarSetMessage(1, 0x00FF00, \"Right %s\", \"side\");", "10", "3 of 7", 0,
       "Right side", 30, 2},
      {"s = StatusBarGetMessage(1); r = GetLastError(); printf(\"%s %X \", s, r); r = StatusBarSetMessage(0, \"Left\");",
       "Right side FF00 0", "Left", 0, "Right side", -1, 1},
      {"r = StatusBarSetProgress(150);", "0", "Left", 0, "Right side", 100, 1},
      {"r = StatusBarSetProgress(150);", "0", "Left", 0, "Right side", 100, 1},
      {"r = StatusBarSetProgress(100);", "0", "Left", 0, "Right side", 100, 0},
      {"r = StatusBarSetProgress(-5);", "0", "Left", 0, "Right side", -1, 1},
  };
  for (const auto& row : rows) {
    script engine;
    int result = 0;
    // The counter runs on for the life of the bar, so only the difference across one row says
    // anything.
    const int repaints = status_bar::bar().repaint_count();
    const std::string printed = run_text(std::string("int main() {\n  int r;\n  string s;\n  ") + row.statements +
                                             "\n  printf(\"%d\", r);\n  return 0;\n}\n",
                                         &engine, &result);
    EXPECT_EQ(printed, row.printed) << row.statements;
    char text[SB_TEXT_SIZE] = {};
    COLORREF colour = 0;
    status_bar::bar().get_left_message(text, &colour);
    EXPECT_STREQ(text, row.left) << row.statements;
    EXPECT_EQ(colour, row.left_colour) << row.statements;
    // A null colour pointer is accepted. The colour of the right text is checked by the script in
    // the row that prints FF00.
    status_bar::bar().get_right_message(text, nullptr);
    EXPECT_STREQ(text, row.right) << row.statements;
    EXPECT_EQ(status_bar::bar().get_progress(), row.progress) << row.statements;
    EXPECT_EQ(status_bar::bar().repaint_count() - repaints, row.repaints) << row.statements;
  }
}

TEST_F(StatusBarScripts, AFormatTooLongForTheBufferIsWarnedAndShownAsFarAsItGoes) {
  // The loop builds 3000 characters, 300 times ten digits, and "%s%s" doubles them to 6000, more
  // than the formatting buffer takes. The warning code 84001093 is expected as both return value
  // and last error.
  const std::string text =
      "int main() {\n  int r, i;\n  string a;\n  for (i = 0; i < 300; i++) {\n    a = a + \"0123456789\";\n  }\n"
      "  r = StatusBarMessage(\"%s%s\", a, a);\n  printf(\"%08X %08X\", r, GetLastError());\n"
      "  r = StatusBarSetMessage(1, \"%s%s\", a, a);\n  printf(\" %08X\", r);\n  return 0;\n}\n";
  script engine;
  int result = 0;
  std::string errors;
  EXPECT_EQ(run_text(text, &engine, &result, nullptr, &errors), "84001093 84001093 84001093");
  EXPECT_EQ(result, 0) << "a warning does not stop the script";
  EXPECT_NE(errors.find("Resulting string result exceeds size of internal buffer."), std::string::npos) << errors;
  char shown[SB_TEXT_SIZE] = {};
  status_bar::bar().get_left_message(shown, nullptr);
  // Only the beginning is compared, so the test does not depend on where exactly the text is cut.
  EXPECT_EQ(std::string(shown).substr(0, 20), "01234567890123456789");
  status_bar::bar().get_right_message(shown, nullptr);
  EXPECT_EQ(std::string(shown).substr(0, 10), "0123456789");
  // Without the published bar: ERROR_FUNCTION_NOT_SUPPORTED as value and last error.
  support::app()->status_bar = nullptr;
  script again;
  EXPECT_EQ(run_text("int main() {\n  int r;\n  r = StatusBarMessage(\"x\");\n"
                     "  printf(\"%08X %08X\", r, GetLastError());\n  return 0;\n}\n",
                     &again, &result),
            "86000000 86000000");
}

// The list of initialize functions is shared by the process, so it is emptied both before and
// after each test. Registration is possible only while the record has no frame window, which is
// why SetUp takes away the one the base fixture made.
class FrameInitializeScripts : public FrameScripts {
 protected:
  void SetUp() override {
    FrameScripts::SetUp();
    frame::clear_frame_initialize_functions();
    frame::set_initialize_runner(nullptr);
    support::app()->hwFrame = nullptr;  // the frame is still to come
  }
  void TearDown() override {
    frame::clear_frame_initialize_functions();
    FrameScripts::TearDown();
  }
  // A statement of a script that is not loaded from a file.
  std::string statement(const std::string& body, int* result, std::string* errors = nullptr, const char* file = nullptr) {
    // Prints the value r and the last error in one line. A script that is stopped by the call does
    // not get as far as that printf. With the default null file the script has no location of its
    // own.
    script engine;
    return run_text("int main() {\n  int r;\n  " + body + "\n  printf(\"%X %X\", r, GetLastError());\n  return 0;\n}\n",
                    &engine, result, nullptr, errors, file);
  }
};

TEST_F(FrameInitializeScripts, EntriesRunByOrderWithTheirParameters) {
  expect_script("frame_initialize");
  ::testing::internal::CaptureStdout();
  // The registering script and its engine are gone by now, so the printed 7, 2.5 and text show
  // that each entry keeps its parameters itself until it runs.
  EXPECT_EQ(frame::run_frame_initialize_functions(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "early\nfirst 7 2.5 text\nsecond\nmain\n");
}

TEST_F(FrameInitializeScripts, RefusedRegistrations) {
  const std::string functions = std::string(CADREL_FRAME_SCRIPTS) + "/init_functions.cx";
  // Deliberately left open after the function name. Each use below adds its own parameters and the
  // closing bracket.
  const std::string add = "r = AddFrameInitializeFunction(\"" + functions + "\", \"early\"";
  int result = 0;
  // A relative name needs the calling script's own file.
  EXPECT_EQ(statement("r = AddFrameInitializeFunction(\"init_functions.cx\");", &result), "84000FEE 84000FEE");
  // A seventeenth parameter stops the script.
  std::string errors;
  EXPECT_EQ(statement(add + ", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17);", &result, &errors), "");
  EXPECT_NE(result, 0);
  EXPECT_NE(errors.find("Too many parameters."), std::string::npos) << errors;
  // Sixteen parameters are taken; sixteen entries fill the registry.
  EXPECT_EQ(statement(add + ", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);", &result), "0 0");
  // The registration just above is the first entry and this loop adds fifteen more, making
  // sixteen. The next attempt is then refused with 83000000. The ASSERT stops at the first
  // failure, because the count would be wrong from there on.
  for (int i = 1; i < 16; ++i) ASSERT_EQ(statement(add + ");", &result), "0 0") << i;
  EXPECT_EQ(statement(add + ");", &result), "83000000 83000000");
  // Once the frame window exists it is too late.
  frame::clear_frame_initialize_functions();
  // The list was emptied just before, so the refusal below comes from the existing window and not
  // from a full list.
  support::app()->hwFrame = frame_window;
  EXPECT_EQ(statement(add + ");", &result), "8A000000 8A000000");
}

// ---- The edit-window functions over a table of documents ----

// What the host's windows answer: a window type, a container's active
// view, a view's object, and the document a view fills exchanges with.
struct edit_window_s {
  int type = 0;
  HWND active = nullptr;
  vic* view = nullptr;
  // Null in containers and other windows without a document. The window procedure then answers 0
  // to the exchange message.
  mapped_data* document = nullptr;
};
// Answers are looked up by window handle. A window not entered here gets the default handling,
// which also applies to the messages sent while make() is still creating one.
std::map<HWND, edit_window_s> edit_windows;
// Kept in the order of the messages, so a test can check which window was activated when.
std::vector<HWND> views_shown, containers_activated;

// Answers the host's private messages from edit_windows and passes everything else on. It only
// looks windows up and does not change that map, which lets TearDown destroy windows while walking
// it.
LRESULT edit_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto found = edit_windows.find(hwnd);
  if (found != edit_windows.end()) {
    const edit_window_s& window = found->second;
    switch (message) {
      case WM_GET_WINDOW_TYPE: return window.type;
      case WM_MDI_GET_ACTIVE_VIEW: return reinterpret_cast<LRESULT>(window.active);
      case WM_PRIVATE_CLASS_QUERY: return reinterpret_cast<LRESULT>(window.view);
      case WM_PRIVATE_GET_EDIT_EXCHANGE: {
        if (window.document == nullptr) return 0;
        // The sender passes a pointer to its own exchange object, which is filled in place. The
        // return value carries MESSAGE_HANDLED to set this apart from the 0 of a window without a
        // document.
        auto* exchange = reinterpret_cast<edit_data_exchange*>(lparam);
        exchange->setup_from_mapped_data(window.document);
        exchange->window = hwnd;
        return MESSAGE_HANDLED | 0xA38;
      }
      case WM_MDI_SHOW_VIEW_QUIET: views_shown.push_back(hwnd); return 0;
      // The message goes to the MDI client with the container to activate in wparam, so that
      // container is recorded and not the receiving window.
      case 0x0222: containers_activated.push_back(reinterpret_cast<HWND>(wparam)); return 0;  // WM_MDIACTIVATE
    }
  }
  return win::DefWindowProcA(hwnd, message, wparam, lparam);
}

// Four slots: 0 "/docs/one.txt" ("First") in c0 with the views v0a (the
// active one, holding a control) and v0b, edited; 1 empty; 2
// "/docs/two.htm" ("Second") in c2 with v2, never edited; 3 a container
// without a document. The frame's last document view is c0.
class EditWindowScripts : public FrameScripts {
 protected:
  void SetUp() override {
    FrameScripts::SetUp();
    // A window class can be registered only once per process under one name, so the registration
    // happens in a static initializer and its result is kept for later tests.
    static const bool registered_class = [] {
      win::WNDCLASSEXA wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = edit_window_proc;
      wc.lpszClassName = "frame_script_edit_window";
      return win::RegisterClassExA(&wc) != 0;
    }();
    ASSERT_TRUE(registered_class);
    edit_windows.clear();
    views_shown.clear();
    containers_activated.clear();
    ASSERT_EQ(documents.init(), 0);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(documents.new_entry(nullptr), 0);
    // Leaves a gap at slot 1. The entries after it keep their indices, as the use of slots 2 and 3
    // below shows.
    ASSERT_EQ(documents.delete_entry(1), 0);
    // The values are type, active view and view object. Each type here is different, so a printed
    // type tells which window answered.
    c0 = make({0x100}), v0a = make({0x111, nullptr, &view}), v0b = make({0x112, nullptr, &view});
    win::SetWindowTextA(v0a, "Upper");
    win::SetWindowTextA(v0b, "Lower");
    // Made directly and not through make(), so it has no answers of its own. As a child of v0a it
    // is destroyed together with it.
    child = win::CreateWindowExA(0, "Static", "", win::WS_CHILD, 0, 0, 5, 5, v0a, nullptr, nullptr, nullptr);
    c2 = make({0x200}), v2 = make({0, nullptr, &view}), c3 = make({0x300}), stranger = make({0x400});
    // Set only now because v0a did not exist when c0 was made.
    edit_windows[c0].active = v0a;
    fill(0, c0, {v0a, v0b}, "/docs/one.txt", "First", 6145);
    fill(2, c2, {v2}, "/docs/two.htm", "Second", 6401);
    mapped_data* one = documents.entries[0].data;
    // The edit lies 600 seconds and the last view 900 seconds after opening, so the three times
    // can't be mistaken for one another in the output.
    one->time_opened = 1700000000, one->last_edit_time = 1700000600, one->last_view_time = 1700000900;
    one->total_edits = 5, one->edits_since_save = 2;
    documents.entries[2].data->time_opened = 1700001000;
    // Both views share one document, as two views of the same file do.
    edit_windows[v0a].document = edit_windows[v0b].document = one;
    edit_windows[v2].document = documents.entries[2].data;
    // The entry keeps its container while its document is deleted and the pointer set to null.
    // Without the null the entry would still point at freed memory.
    documents.entries[3].container = c3;
    delete documents.entries[3].data;
    documents.entries[3].data = nullptr;
    frame = frame_window_s{};
    // Made through make() so that the window procedure records activations sent to it and TearDown
    // destroys it with the others.
    frame.mdi_client = make({});
    frame.last_document_view = c0;
    frame.active_view = v0a;
    dll_control_s* record = support::app();
    record->frame = &frame;
    record->edit_manager = &documents;
    record->hwMDIClient = frame.mdi_client;
  }
  void TearDown() override {
    // The windows go before the map is cleared, so messages sent during their destruction still
    // find their answers.
    for (auto& [window, _] : edit_windows) win::DestroyWindow(window);
    edit_windows.clear();
    FrameScripts::TearDown();
  }
  HWND make(const edit_window_s& answers) {
    HWND window = win::CreateWindowExA(0, "frame_script_edit_window", "", 0, 0, 0, 20, 20, nullptr, nullptr, nullptr,
                                       nullptr);
    // Entered only after creation, since the handle is the key.
    edit_windows[window] = answers;
    return window;
  }
  // Gives a slot its container, views and a document with the single line "text of " plus the
  // name. Later tests rely on that one line to see that a document is unharmed. A failing ASSERT
  // leaves only this helper, and SetUp goes on after it.
  void fill(int index, HWND container, std::vector<HWND> views, const char* name, const char* alias, int type) {
    em_entry_s& entry = documents.entries[index];
    entry.container = container;
    for (size_t i = 0; i < views.size(); ++i) entry.views[i] = views[i];
    ASSERT_EQ(entry.data->map_new(0, type, 0), 0);
    entry.data->file_type = static_cast<uint32_t>(type);
    entry.data->current_name = name;
    std::snprintf(entry.data->title, sizeof entry.data->title, "%s", alias);
    ASSERT_EQ(entry.data->insert_line(0, (std::string("text of ") + name).c_str()), 0);
  }
  static std::string hex(HWND window) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
    return text;
  }
  // The handles as the script's arguments, in the order of its main.
  sl_run_param_s arguments() {
    sl_run_param_s block{};
    // This order has to match the parameters of main in run_statements() and in the script files
    // that take the handles.
    const HWND handles[] = {c0, v0a, v0b, child, c2, v2, c3, stranger};
    for (size_t i = 0; i < std::size(handles); ++i) {
      block.entry[i].kind = SL_RUN_PARAM_HANDLE;
      block.entry[i].handle = handles[i];
    }
    return block;
  }
  // Statements run in a main of their own that gets the handles; what they
  // printed.
  std::string run_statements(const std::string& body, script* engine, int* result, std::string* errors = nullptr) {
    // The declared variables are there for the statements to use: r for numbers, h for handles, s
    // for strings, and e and t for the one- and two-dimensional arrays.
    const std::string text =
        "int main(handle c0, handle v0a, handle v0b, handle child, handle c2, handle v2, handle c3, handle stranger) {\n"
        "  int r;\n  handle h;\n  string s;\n  string e[];\n  string t[][];\n  " + body + "\n  return 0;\n}\n";
    sl_run_param_s block = arguments();
    return run_text(text, engine, result, &block, errors);
  }
  std::map<std::string, std::string> handle_names() {
    // Only these five handles get names. Any other one printed by a script stays a number and
    // makes the comparison fail.
    return {{hex(c0), "c0"}, {hex(v0a), "v0a"}, {hex(v0b), "v0b"}, {hex(c2), "c2"}, {hex(v2), "v2"}};
  }

  edit_manager documents;
  frame_window_s frame{};
  vic view;
  HWND c0 = nullptr, v0a = nullptr, v0b = nullptr, child = nullptr, c2 = nullptr, v2 = nullptr, c3 = nullptr,
       stranger = nullptr;
};

TEST_F(EditWindowScripts, FindActivateAndDescribeTheOpenDocuments) {
  sl_run_param_s block = arguments();
  expect_script("edit_windows", &block, handle_names());
  // Activating shows the container, then the view asked for.
  const std::vector<HWND> activated = {c2, c0, c0};
  // The two lists match by position: c2 was activated for v2, then c0 twice for v0b, although v0a
  // is the active view that c0 reports.
  EXPECT_EQ(containers_activated, activated);
  const std::vector<HWND> shown = {v2, v0b, v0b};
  EXPECT_EQ(views_shown, shown);
}

TEST_F(EditWindowScripts, DocumentsAsScriptObjects) {
  sl_run_param_s block = arguments();
  expect_script("edit_objects", &block);
  // Releasing a Mapped Text Object left the document with its window.
  char text[64] = {};
  int length = 0;
  // An ASSERT, because the lines below read through this document and make no sense if the window
  // has lost it.
  ASSERT_TRUE(edit_windows[v0a].document == documents.entries[0].data);
  EXPECT_EQ(documents.entries[0].data->read_line(0, text, &length), 0);
  EXPECT_STREQ(text, "text of /docs/one.txt");
}

TEST_F(EditWindowScripts, ParametersOfTheWrongKind) {
  // The statements, whether the call stops the script, what the script
  // printed and the parameter error (in the error log of a stopped script).
  const struct {
    const char* statements;
    bool stops;
    const char* printed;
    const char* parameter_error;
  } cases[] = {
      {"h = GetEditObject(1.5);", true, "", "Parameter 1, must be compatible HANDLE."},
      {"h = GetMappedTextObject(2.5);", true, "", "Parameter 1, must be compatible HANDLE."},
      {"r = ActivateEditWindow(1.5, 0); printf(\"%X %X\", r, GetLastError());", false, "87000001 87000001",
       "Parameter 1, must be a handle or index."},
      {"r = ActivateEditWindow(stranger); printf(\"%X %X\", r, GetLastError());", false, "87000001 87000001",
       "Parameter 1, unknown window handle."},
      {"r = FindEditWindow(child); printf(\"%X %X\", r, GetLastError());", false, "81000006 81000006",
       "Parameter 1, unknown window handle."},
      {"h = FindEditWindowView(1.5, 0); printf(\"%d %X\", h == 0, GetLastError());", false, "1 87000001",
       "Parameter 1, must be index, handle, string."},
      {"h = FindEditWindowView(0, 2.5); printf(\"%d %X\", h == 0, GetLastError());", false, "1 87000002",
       "Parameter 2, must be index or string."},
      // The view of the index form is required; no function takes more than it reads.
      {"r = ActivateEditWindow(0);", true, "", ""},
      {"r = GetEditWindowCount(1);", true, "", ""},
      {"r = GetEditWindowType(c0, 1);", true, "", ""},
  };
  for (const auto& c : cases) {
    script engine;
    int result = 0;
    std::string errors;
    const std::string printed = run_statements(c.statements, &engine, &result, &errors);
    EXPECT_EQ(result != 0, c.stops) << c.statements;
    EXPECT_EQ(printed, c.printed) << c.statements;
    // A stopping call is checked through the error log. One that returns leaves its text in the
    // engine, so the engine is created here and not inside the helper.
    if (c.stops) {
      EXPECT_NE(errors.find(c.parameter_error), std::string::npos) << c.statements << "\n" << errors;
    } else {
      EXPECT_STREQ(engine.extended_error_text, c.parameter_error) << c.statements;
    }
  }
}

TEST_F(EditWindowScripts, WithoutTheEditManagerOrTheFrame) {
  // Each function with a null handle (an empty result for the two
  // enumerations) and ERROR_FUNCTION_NOT_SUPPORTED.
  const char* const calls[] = {
      "h = ActivateEditWindow(0, 0)", "e = EnumerateEditFiles()", "t = EnumerateEditWindows()",
      "h = FindEditWindow(\"/docs/one.txt\")", "h = FindEditWindowByAlias(\"First\")", "h = FindEditWindowView(0, 0)",
      "h = GetEditWindowCount()", "h = GetEditWindowFilename(0)", "h = GetEditWindowHandle(0)",
      "h = GetEditWindowLimit()", "h = GetEditWindowType(0)", "h = GetEditObject(0)", "h = GetMappedTextObject(0)",
  };
  dll_control_s* record = support::app();
  // The first pass takes away the edit manager and keeps the frame, the second does the opposite,
  // so each is shown to be required by itself.
  for (const bool manager_missing : {true, false}) {
    record->edit_manager = manager_missing ? nullptr : &documents;
    record->frame = manager_missing ? &frame : nullptr;
    for (const std::string call : calls) {
      // The first letter of a call names the variable that takes its result. A call starting with
      // h is tested by "h == 0", one starting with e by "ArrayGetAxisDepth(e) == 0".
      const std::string empty = call[0] == 'h' ? "h == 0" : "ArrayGetAxisDepth(" + call.substr(0, 1) + ") == 0";
      script engine;
      int result = 0;
      const std::string printed =
          run_statements(call + "; r = GetLastError(); printf(\"%d %08X\", " + empty + ", r);", &engine, &result);
      EXPECT_EQ(result, 0) << call;
      EXPECT_EQ(printed, "1 86000000") << call << (manager_missing ? " without the manager" : " without the frame");
    }
  }
  // The active window's two functions need the frame alone; without an
  // active document they give ERROR_SOFT, as they do with the MDI client as
  // the last document view.
  const char* const active[] = {"h = GetActiveEditWindow();", "h = GetActiveEditObject();"};
  for (const char* call : active) {
    const std::string body = std::string(call) + " printf(\"%d %08X\", h == 0, GetLastError());";
    script engine;
    int result = 0;
    // The edit manager stays away for all four runs, so the successful second one shows that the
    // frame is enough.
    record->edit_manager = nullptr;
    record->frame = nullptr;
    EXPECT_EQ(run_statements(body, &engine, &result), "1 86000000") << call;
    record->frame = &frame;
    EXPECT_EQ(run_statements(body, &engine, &result), "0 00000000") << call;
    frame.last_document_view = frame.mdi_client;
    EXPECT_EQ(run_statements(body, &engine, &result), "1 80000000") << call;
    frame.last_document_view = nullptr;
    EXPECT_EQ(run_statements(body, &engine, &result), "1 80000000") << call;
    // Put back because the next call in the loop expects to find the active document again.
    frame.last_document_view = c0;
  }
}

// A manager without its entry array matches no window, and says so once.
TEST_F(EditWindowScripts, AManagerWithoutItsTable) {
  // Without init() the manager has no entries, unlike the documents member that SetUp filled.
  edit_manager bare;
  support::app()->edit_manager = &bare;
  script engine;
  int result = 0;
  const std::string printed = run_statements(
      "s = GetEditWindowFilename(child); printf(\"'%s' %08X\\n\", s, GetLastError());"
      " r = GetEditWindowType(c0); printf(\"%d %08X %s\\n\", r, GetLastError(), GetLastErrorMessage());"
      " r = FindEditWindow(\"/docs/one.txt\"); printf(\"%08X\\n\", r);",
      &engine, &result);
  EXPECT_EQ(printed, "'' C8000000\n0 C8000000 Unable to locate window handle\n87000001\n");
  // The jig collects the texts of message boxes. Three failing lookups may add up to one box at
  // most.
  EXPECT_LE(frame_jig::box_texts().size(), 1u);
}

// Every function of the group with arguments of every wrong kind and
// count: each call ends, stopping the script or answering, and the
// windows, the table and the documents stay as they were.
TEST_F(EditWindowScripts, EveryFunctionTakesBadArgumentsWithoutHarm) {
  const std::string file = stem + "_user/argument.ini";
  // In order: nothing, a fraction, a handle that is no known window, a live window outside the
  // table, a string, an array, negative numbers, very large ones, and eighteen parameters. The
  // string is a path in the scratch folder, so a function that writes to the file it is given
  // stays within this run's own folder.
  const std::string arguments[] = {
      "",
      "1.5",
      "MakeHandle(1)",
      "stranger",
      "\"" + file + "\"",
      "e",
      "-1, -1, -1",
      "2147483647, 600",
      "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18",
  };
  // Makes 44 times 9, or 396 calls in a single test. The fixture is set up only once, so damage
  // would carry over, and the state is therefore checked after each call and not just at the end.
  for (const auto& [name, code] : group_functions) {
    for (const std::string& given : arguments) {
      const std::string call = std::string(name) + "(" + given + ")";
      script engine;
      int result = 0;
      // "called" is printed before the call, so it appears whether or not the call stops the
      // script. The result is left unchecked because both outcomes are allowed.
      const std::string printed =
          run_statements("e[\"KeyCode\"] = \"x\"; printf(\"called\"); " + call + ";", &engine, &result);
      SCOPED_TRACE(call);
      ASSERT_EQ(printed, "called") << "the script did not reach the call";
      ASSERT_TRUE(win::IsWindow(c0) && win::IsWindow(v0a) && win::IsWindow(child));
      // Four counts the slots and not the documents: the emptied slot 1 and the slot without a
      // document are included.
      ASSERT_EQ(documents.entry_count, 4);
      ASSERT_EQ(documents.entries[0].data->line_count, 1);
      ASSERT_EQ(documents.entries[2].data->line_count, 1);
    }
  }
}

}  // namespace
