// The console host: joining the arguments, the help text, the options and
// the exit codes of the runner, and the record the application root fills.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Applications/Console/app_root.h"
#include "Applications/Console/console_host.h"
#include "Applications/Console/modules/linked_modules.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/cl_parameters.h"
#include "FrameWork/Support/files/file_cache.h"
#include "FrameWork/Support/core/support_module.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/script/script_names.h"
#include "Platform/process.h"

namespace {

// Puts a program name in front, as argv has it, because join_arguments leaves the first word out:
// no words at all must give an empty line. The vector is taken by value, so the caller's row stays
// unchanged.
std::string join(std::vector<const char*> words) {
  words.insert(words.begin(), "CadrelBasic");
  return console_host::join_arguments(static_cast<int>(words.size()), words.data());
}

// What the linked modules' first start in this process left. The program
// starts them once, before its script runs, and the first run closes the
// process's name table to the script groups a later start would bring (and
// a later start adds its descriptors and groups again), so every test here
// that needs the modules started shares this one start, whatever their order.
struct modules_start_s {
  int code = 0;
  std::string output;
  std::vector<std::string> groups;       // the linked script groups
  std::vector<dll_control*> modules;     // the module table, slot by slot
};

// The function-local static runs the lambda on the first call only; later calls return the same
// snapshot. The groups and modules are copied right after that run, before a later start in this
// process can add to them.
const modules_start_s& modules_started() {
  static const modules_start_s start = [] {
    modules_start_s made;
    root_functions& root = console_root();
    root.record.flags |= app_root::FLAG_CONSOLE_MODE | app_root::FLAG_CONSOLE_BOXES;
    root.console = 1;
    ::testing::internal::CaptureStdout();
    // With "/?" the runner returns after the help text and before it looks for a script, so the
    // whole start and unload run without a script file.
    made.code = console_host::init_static_modules(console_host::module(), "/?");
    made.output = ::testing::internal::GetCapturedStdout();
    for (int at = 0; at < console_host::linked_script_group_count(); ++at)
      made.groups.push_back(console_host::linked_script_groups()[at].name);
    // The table is read up to its first empty slot, so a module behind a gap would not be seen;
    // 128 only bounds the loop.
    for (int slot = 0; slot < 128; ++slot) {
      dll_control* module = app_control::get_dll_control_class(slot);
      if (module == nullptr) break;
      made.modules.push_back(module);
    }
    return made;
  }();
  return start;
}

// The runner against one command line, with the record in console mode.
class ConsoleRunner : public ::testing::Test {
 protected:
  // The fixture's runs call the runner directly, without init_static_modules, so what the runner
  // reads is set up here: console mode, the string table behind messages 50011 and 50012, the
  // shared record, and the version that the help text prints.
  static void SetUpTestSuite() {
    modules_started();
    root_functions& root = console_root();
    root.record.flags |= app_root::FLAG_CONSOLE_MODE | app_root::FLAG_CONSOLE_BOXES;
    root.console = 1;
    console_host::register_strings();
    root.record.cs_size = APP_RECORD_SIZE;
    support::set_app_record(&root.record);
    root.set_titles_and_version();
  }
  void SetUp() override {
    // One folder per test and process: CTest runs the tests of this fixture
    // at once, and each one's TearDown removes its folder.
    folder = std::filesystem::temp_directory_path() /
             ("cadrel_console_test_" + std::to_string(platform::current_process_id()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  // The packaging areas belong to the process, not to the fixture. A NUL first byte makes an area
  // count as empty again; without it a later test would run the embedded script or find its help
  // disabled.
  void TearDown() override {
    std::filesystem::remove_all(folder);
    console_host::packaging_area('a')[0] = 0;
    console_host::packaging_area('d')[0] = 0;
  }
  // Loads the line into the process's one parser and runs only the runner, so each call has to
  // replace the options of the call before. The captured text overwrites output; a test that needs
  // two outputs must copy the first.
  int run(const std::string& line) {
    console_host::parameters().load_parameters(line.c_str());
    ::testing::internal::CaptureStdout();
    int code = console_host::run_console_script();
    output = ::testing::internal::GetCapturedStdout();
    return code;
  }
  // Binary mode keeps control bytes and line ends exactly as given. The stream is a temporary that
  // closes at the end of its statement, so the script is complete on disk before the path is
  // returned.
  std::string write_script(const char* name, const std::string& text) {
    std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::filesystem::path folder;
  std::string output;
};

// Each row pairs the words after the program name with the line they must give. In an option only
// the value is quoted, starting after the first colon: in "-output:a b:c.xml" the second colon
// stays inside the quotes.
TEST(ConsoleCommandLine, ArgumentsAreJoinedAndQuotedWhereTheyHoldBlanks) {
  struct row {
    std::vector<const char*> words;
    const char* line;
  } rows[] = {
      {{}, ""},
      {{"a.cx", "/showlog"}, "a.cx /showlog"},
      {{"my script.cx"}, "\"my script.cx\""},
      {{"/log:my log.txt"}, "/log:\"my log.txt\""},
      {{"-output:a b:c.xml"}, "-output:\"a b:c.xml\""},
      // A path that starts with '/' is not an option: quoted whole.
      {{"/home/u/a:b c.cx"}, "\"/home/u/a:b c.cx\""},
      {{"/trace:x", "two words"}, "/trace:x \"two words\""},
  };
  for (const row& r : rows) EXPECT_EQ(join(r.words), r.line);
}

TEST(ConsoleCommandLine, ArgumentsThatWouldPassTheLimitAreDropped) {
  std::string big(4000, 'x'), medium(200, 'y'), small = "z.cx";
  // 4000 characters, a blank and 200 more would pass 4096, so the middle word is dropped. The last
  // one still fits at 4000 + 1 + 4 = 4005, which shows that a dropped word does not end the
  // joining.
  std::string line = join({big.c_str(), medium.c_str(), small.c_str()});
  EXPECT_EQ(line, big + " " + small);
  std::string huge(5000, 'w');
  // The blank forces quoting, which costs two more characters than the bare word would need.
  huge[10] = ' ';
  // Cut to 4093 characters and quoted: 4095 with the blank's line, too long.
  EXPECT_EQ(join({huge.c_str()}), "");
  // One argument may take 4093 characters: with the blank's room and the
  // NUL it reaches the 4096 bytes.
  std::string fits(4093, 'v'), over(4094, 'v');
  EXPECT_EQ(join({fits.c_str()}).size(), 4093u);
  EXPECT_EQ(join({over.c_str()}), "");
}

// Uses a parser of its own, so the runner's shared one is untouched. The first word starts with
// '/' and must still be taken as the script, "/log:" must keep the slashes of its value, '-' must
// work like '/', and option names must match in either case ("LOG", "runscript").
TEST(ConsoleCommandLine, PathsAndOptionsAreToldApart) {
  cl_parameters line;
  line.load_parameters("/home/u/x.cx /log:/tmp/a.txt /showlog -RunScript:/b/c.cx");
  ASSERT_NE(line.first, nullptr);
  EXPECT_STREQ(line.first, "/home/u/x.cx");
  EXPECT_STREQ(line.get_parameter_value("LOG"), "/tmp/a.txt");
  EXPECT_GE(line.find_parameter("showlog", 0), 0);
  EXPECT_STREQ(line.get_parameter_value("runscript"), "/b/c.cx");
}

TEST(ConsoleHelp, TextHasItsFixedLinesAndIdentification) {
  std::string text = console_host::help_text("Basic Console x64", "1.6b");
  EXPECT_EQ(text.find("Cadrel Script Engine Command Line Help\r\n--------------------------------------\r\n\r\n"
                      "Form:\r\n"),
            0u);
  EXPECT_NE(text.find("   Cadrel script [/log:name] [/output:name] [/trace:name] \r\n"), std::string::npos);
  EXPECT_NE(text.find("   /log\t\t Program log filename for errors and run time information.\r\n"), std::string::npos);
  EXPECT_NE(text.find("console. Log format is text (.txt), HTML (.htm) or default as XML.\r\n"), std::string::npos);
  // The last line is 31 characters from bracket to bracket, and its "\r\n" makes 33.
  EXPECT_EQ(text.substr(text.size() - 33), "(Cadrel Basic Console x64 1.6b)\r\n");
}

// The second half shows what a disabled help leads to: the runner goes on to look for a script,
// the line names none, and the run ends with the message for a missing source file and code 1.
TEST_F(ConsoleRunner, HelpEndsWithCodeZeroUnlessThePackageDisablesIt) {
  EXPECT_EQ(run("/?"), 0);
  EXPECT_EQ(output.find("\r\nCadrel Script Engine Command Line Help\r\n"), 0u);
  // Ten bytes are nine characters and the NUL, which ends the text before the rest of the area's
  // marker. The leading "x" shows that the word is found anywhere in the area, not just at its
  // start.
  std::memcpy(console_host::packaging_area('d'), "x -NOHELP", 10);
  EXPECT_EQ(run("/?"), 1);
  EXPECT_NE(output.find("Source file required. Use /? parameter for Help."), std::string::npos);
}

// Covers the two ways to fail before a script runs: no name at all, and a name whose file cannot
// be read, given once as the plain word and once through /RunScript. The messages reach the
// captured output because the record is in console mode.
TEST_F(ConsoleRunner, NoScriptAndUnreadableScriptEndWithCodeOne) {
  EXPECT_EQ(run(""), 1);
  EXPECT_NE(output.find("Source file required."), std::string::npos);
  EXPECT_EQ(run((folder / "absent.cx").string()), 1);
  EXPECT_NE(output.find("Error loading script: "), std::string::npos);
  EXPECT_EQ(run("/RunScript:" + (folder / "absent.cx").string()), 1);
  EXPECT_NE(output.find("Error loading script: "), std::string::npos);
}

// A bare name is looked for in the current folder.
TEST_F(ConsoleRunner, ABareNameIsReadFromTheCurrentFolder) {
  // A single control byte is enough to tell the cases apart. Both runs end with code 1, but
  // "contains binary data" can only come from a file that was found and read, while a missing one
  // gives "Error loading script".
  write_script("here.cx", std::string("\x02", 1));
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  int found = run("here.cx");
  std::string found_output = output;
  int missing = run("elsewhere.cx");
  // The current folder is shared by the whole process, so it is put back before anything is
  // checked and before TearDown removes the folder it pointed to.
  std::filesystem::current_path(previous);
  EXPECT_EQ(found, 1);
  EXPECT_NE(found_output.find("contains binary data"), std::string::npos) << found_output;
  EXPECT_EQ(missing, 1);
  EXPECT_NE(output.find("Error loading script: "), std::string::npos);
}

TEST_F(ConsoleRunner, ScriptErrorsArePrintedOrExported) {
  // The length is given because the text is raw bytes. The byte 0x01 is the second character,
  // reported as column 2, counted from one, and as byte 1, counted from zero.
  std::string script = write_script("s.cx", std::string("x\x01y", 3));
  EXPECT_EQ(run(script), 1);
  EXPECT_NE(output.find("Error 1009: [Char 0x01 line 1 col 2 byte 1] Source file/image contains binary data."),
            std::string::npos);
  EXPECT_NE(output.find("Startup at "), std::string::npos);

  // Exported into a writable log file: code 0 even with errors.
  std::string log_file = (folder / "errors.xml").string();
  // A log that reaches its file ends the run with 0 whatever errors it holds, and nothing is
  // printed. The /trace option is there to show that it is accepted without changing the outcome.
  EXPECT_EQ(run(script + " /log:" + log_file + " /trace:anything"), 0);
  EXPECT_TRUE(output.empty());
  std::ifstream exported(log_file);
  std::string text((std::istreambuf_iterator<char>(exported)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Source file/image contains binary data."), std::string::npos);

  // A log file that cannot be written: noted in the printed log, code 1.
  EXPECT_EQ(run(script + " /log:" + (folder / "no" / "such" / "e.txt").string()), 1);
  // The folders "no/such" do not exist, so the export fails; the runner then adds this note to the
  // log, prints the log instead and returns 1.
  EXPECT_NE(output.find("Could not write to log file ("), std::string::npos);
}

TEST_F(ConsoleRunner, PreprocessReportsItsOutcome) {
  std::string script = write_script("p.cx", "\xEF\xBB\xBFx");
  // A printed preprocess log gives code 1 with or without problems, so the closing message, not
  // the code, tells the outcome. Exporting the same log below gives 0, although it reports errors.
  EXPECT_EQ(run(script + " /preprocess"), 1);
  EXPECT_NE(output.find("Preprocess Completed -- ERRORS DETECTED"), std::string::npos);
  EXPECT_NE(output.find("Preprocess/Compile at "), std::string::npos);
  std::string log_file = (folder / "p.txt").string();
  EXPECT_EQ(run(script + " /preprocess /log:" + log_file), 0);
}

// /RunScript is read only when the line has no plain word. If it won here, the absent file would
// give a loading error instead of the complaint about the content of bad.cx.
TEST_F(ConsoleRunner, PrimaryWordWinsOverRunScript) {
  std::string bad = write_script("bad.cx", std::string("\x02", 1));
  EXPECT_EQ(run(bad + " /RunScript:" + (folder / "absent.cx").string()), 1);
  EXPECT_NE(output.find("contains binary data"), std::string::npos);
}

TEST_F(ConsoleRunner, EmbeddedScriptRunsInsteadOfTheCommandLine) {
  // The third byte is the NUL that ends the script, so its length is 2. The line names an absent
  // file on purpose: reading it would fail, so a message about character 0x03 proves that area a
  // was used.
  std::memcpy(console_host::packaging_area('a'), "a\x03", 3);
  EXPECT_EQ(run((folder / "absent.cx").string()), 1);
  EXPECT_NE(output.find("[Char 0x03 line 1 col 2 byte 1]"), std::string::npos);
}

// Calls initialize directly on the shared root, without starting the modules. The expected version
// 1.6 and the titles come from the overrides in root_functions; the base class would leave 6.0 and
// no titles.
TEST(ConsoleRoot, RecordGetsIdentityFoldersAndSettingsNames) {
  root_functions& root = console_root();
  console_host::register_strings();
  support::set_app_record(&root.record);
  ASSERT_EQ(root.initialize(console_host::module(), "x.cx /showlog"), 0);
  const dll_control_s& r = root.record;
  EXPECT_EQ(r.cs_size, APP_RECORD_SIZE);
  EXPECT_STREQ(r.app_name, "Cadrel Basic");
  // The program name and the OEM name are both filled from string 40000, hence the same text.
  EXPECT_STREQ(r.app_oem, "Cadrel Basic");
  EXPECT_STREQ(r.app_title, "Cadrel Basic 1.6b");
  EXPECT_STREQ(r.app_version, "1.6b");
  EXPECT_EQ(r.app_major, 1);
  EXPECT_EQ(r.app_minor, 6);
  EXPECT_EQ(r.app_letter, 'b');
  EXPECT_STREQ(r.vendor_name, "Quorvane");
  EXPECT_NE(r.vendor_uri[0], 0);
  EXPECT_EQ(std::string(r.tmp_base, 3), "cx_");
  EXPECT_STREQ(r.ini_name, "Cadrel.ini");
  EXPECT_STREQ(r.command_line_text, "x.cx /showlog");
  std::string style = r.style_path;
  // "/Cadrel Basic Style.ini" has 23 characters. The name is built from app_name, so this also
  // fails if the settings names are set before the titles.
  EXPECT_EQ(style.substr(style.size() - 23), "/Cadrel Basic Style.ini");
  std::string app_path = r.app_path;
  EXPECT_EQ(app_path.back(), '/');
  EXPECT_EQ(std::string(r.template_path), app_path + "Templates/");
  EXPECT_NE(r.tmp_path[0], 0);
  EXPECT_TRUE(r.flags & app_root::FLAG_SETTINGS_NAMED);
}

// Works on records of its own, zeroed by make_unique, so the shared record keeps its folders. The
// two halves separate a file that lacks a key, which empties that folder, from a missing file,
// which changes nothing.
TEST(ConsoleRoot, AevIniOverridesTheFoldersItNames) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "cadrel_console_aev_test";
  std::filesystem::create_directories(folder);
  std::ofstream((folder / "aev.ini").string()) << "[Paths]\r\nTemp Path=/srv/tmp/\r\nWindows Font Folder Path=/f/\r\n";
  auto record = std::make_unique<dll_control_s>();
  app_root root(*record);
  std::strcpy(root.record.lad_path, "stale");
  // The folder must end in '/', as read_aev_ini expects.
  root.read_aev_ini(folder.string() + "/");
  EXPECT_TRUE(root.record.flags & app_root::FLAG_AEV_INI);
  EXPECT_STREQ(root.record.tmp_path, "/srv/tmp/");
  EXPECT_STREQ(root.record.wff_path, "/f/");
  EXPECT_STREQ(root.record.lad_path, "");  // a key the file lacks leaves its folder empty
  std::filesystem::remove_all(folder);

  auto other_record = std::make_unique<dll_control_s>();
  // The same folder name is used again after its removal, so there is no "aev.ini" to read: the
  // flag stays clear and the old value stays.
  app_root without(*other_record);
  std::strcpy(without.record.lad_path, "kept");
  without.read_aev_ini(folder.string() + "/");
  EXPECT_FALSE(without.record.flags & app_root::FLAG_AEV_INI);
  EXPECT_STREQ(without.record.lad_path, "kept");
}

// Checks the snapshot of the first start rather than starting again, since a later start would add
// its descriptors a second time.
TEST(ConsoleStartup, ModulesStartInOrderAndBringTheirScriptGroups) {
  const modules_start_s& start = modules_started();
  root_functions& root = console_root();
  EXPECT_EQ(start.code, 0);
  EXPECT_NE(start.output.find("Command Line Help"), std::string::npos);

  // Only add_linked_script_group fills this list, so an entry here would mean that a module
  // brought its group by that way.
  EXPECT_TRUE(start.groups.empty());
  // The font, SGML, image and EDGAR libraries register their own groups
  // with the script engine.
  script_name_table* table = script_name_table::process();
  // The group codes differ in their top byte, and the mask 0xFF000000 selects that byte. Each
  // index is asserted before use because a negative one means that the group was not found.
  int edgar_group = table->find_extension(0x61000000, 0xFF000000);
  ASSERT_GE(edgar_group, 0);
  EXPECT_STREQ(table->extension(edgar_group)->display_name, "EDGAR Data Support (qvxedgar)");
  int font_group = table->find_extension(0x55000000, 0xFF000000);
  ASSERT_GE(font_group, 0);
  EXPECT_STREQ(table->extension(font_group)->display_name, "Font");
  int sgml_group = table->find_extension(0x5A000000, 0xFF000000);
  ASSERT_GE(sgml_group, 0);
  EXPECT_STREQ(table->extension(sgml_group)->display_name, "SGML");
  int graphics_group = table->find_extension(0x57000000, 0xFF000000);
  ASSERT_GE(graphics_group, 0);
  EXPECT_STREQ(table->extension(graphics_group)->display_name, "Graphics");
  int comm_group = table->find_extension(0x52000000, 0xFF000000);
  ASSERT_GE(comm_group, 0);
  EXPECT_STREQ(table->extension(comm_group)->display_name, "Comm");

  std::vector<std::string> names;
  for (dll_control* module : start.modules) {
    names.push_back(module->name);
    if (names.back() == "Dialog") {
      // The dialog library's own start-up: its module handle.
      EXPECT_STREQ(module->file_name, "cadrel_console_tests");
      EXPECT_EQ(module->instance, dialog_module::instance());
      EXPECT_EQ(module->version[0], 6);
      EXPECT_EQ(module->version[1], 0);
    }
  }
  std::vector<std::string> expected_modules = {"Font", "Dialog", "SGML", "JPEG Library", "Graphics",
                                               "Page Control", "Communications"};
  ASSERT_GE(names.size(), expected_modules.size());
  // Only the last seven names are compared, in start order, so modules entered before the linked
  // ones do not matter. The size check above keeps end() - 7 inside the vector.
  EXPECT_EQ(std::vector<std::string>(names.end() - 7, names.end()), expected_modules);
  EXPECT_EQ(root.record.hAppInst, console_host::module());
  EXPECT_EQ(root.record.asd_a, console_host::packaging_area('a'));
  EXPECT_STREQ(root.record.app_code, "CBE");

  // The SGML module's start gives every HTML DTD the CSS validator, so style
  // attributes are checked here as in the shared library.
  dtd html;
  ASSERT_EQ(html.default_html(48, nullptr), 0);
  EXPECT_NE(html.css_validator, nullptr);
}

// The record is zeroed except for a size 8 bytes too small, which the record check must refuse.
// Both modules return an error, each shows one box, and the group count stays the same because a
// refused module returns before adding its group.
TEST(ConsoleStartup, AModuleWithAWrongRecordIsSkippedAfterItsBox) {
  box_counter boxes;
  dll_control_s* wrong = new dll_control_s{};
  wrong->cs_size = APP_RECORD_SIZE - 8;
  int groups = console_host::linked_script_group_count();
  EXPECT_LT(font_dll::set_app_data(wrong), 0);
  EXPECT_LT(comm::set_app_data(wrong), 0);
  EXPECT_EQ(console_host::linked_script_group_count(), groups);
  EXPECT_EQ(boxes.count(), 2u);
  delete wrong;
}

// Start-up sweeps what an ended run left in the temporary folder, and the
// base library's unload step (which ends the temporary and open-file
// tables) runs once when the program is done.
int unload_steps = 0;
// Takes the place of the real step but still calls it, so the file tables are released as usual
// while the calls are counted.
int counting_unload_step() {
  ++unload_steps;
  return file::release_file_tables();
}

TEST(ConsoleStartup, LeftoversAreSweptAndTheUnloadStepRunsOnce) {
  modules_started();  // this test's start is a later one
  uint32_t ended = 0;
  // Runs a program that ends at once and waits for it, to get the id of a process that is no
  // longer running.
  ASSERT_TRUE(platform::start_process("true", {"true"}, INVALID_HANDLE_VALUE, &ended));
  int exit_code = 0;
  platform::wait_process(ended, true, &exit_code);
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("cadrel_console_sweep_" + std::to_string(platform::current_process_id()));
  std::filesystem::create_directories(folder);
  // The sweep has to judge by the process id in the name: a file with the ended process's id must
  // go, one with this process's id must stay. The "cx_" in front is the prefix that the root puts
  // into the record.
  std::string crashed = (folder / ("cx_-" + std::to_string(ended) + "-1A2B.tmp")).string();
  std::string live = (folder / ("cx_-" + std::to_string(platform::current_process_id()) + "-1A2C.htm")).string();
  std::ofstream(crashed) << "left over";
  std::ofstream(live) << "in use";

  root_functions& root = console_root();
  root.record.flags |= app_root::FLAG_CONSOLE_MODE | app_root::FLAG_CONSOLE_BOXES;
  root.console = 1;
  // initialize asks for the system's temporary folder only when tmp_path is empty, so setting it
  // beforehand points the sweep at this test's folder. The path needs its closing '/'.
  std::snprintf(root.record.tmp_path, sizeof root.record.tmp_path, "%s/", folder.string().c_str());
  unload_steps = 0;
  support::set_base_hook(support::base_hook::release_file_history, &counting_unload_step);
  ::testing::internal::CaptureStdout();
  int code = console_host::init_static_modules(console_host::module(), "/?");
  ::testing::internal::GetCapturedStdout();
  // The real step is put back before the checks, so that later runs in this process do not go
  // through the counter.
  support::set_base_hook(support::base_hook::release_file_history, &file::release_file_tables);

  EXPECT_EQ(code, 0);
  EXPECT_EQ(unload_steps, 1);
  EXPECT_FALSE(std::filesystem::exists(crashed));
  EXPECT_TRUE(std::filesystem::exists(live));
  // Emptied so that a later initialize looks up the temporary folder again instead of keeping the
  // one removed on the next line.
  root.record.tmp_path[0] = 0;
  std::filesystem::remove_all(folder);
}

}  // namespace
