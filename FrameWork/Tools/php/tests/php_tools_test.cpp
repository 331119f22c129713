// The PHP validator with stub interpreters (shell scripts that print what a
// PHP interpreter prints, sleep, or print a megabyte) and, when it is
// installed, Debian's php-cli: entries and their kinds and lines, names
// mapped back to the document, the time-out, untitled documents, the HTML
// check, and the temporary copy gone after every path.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/php/php_settings.h"
#include "FrameWork/Tools/php/php_tools.h"
#include "Platform/module_path.h"
#include "Platform/user_interface.h"

namespace fs = std::filesystem;

namespace {

// One log entry copied into plain values. The kind holds only the bits under IV_TYPE_MASK, the
// line is the entry's start line as the log stores it (counted from zero, -1 for none), and the
// target is empty when the entry has none.
struct line_s {
  std::string text;
  uint32_t kind;
  int line;
  std::string target;
};

// Walks the index and the text side by side, so position i in the result is message i of the log.
std::vector<line_s> lines_of(info_view_log* log) {
  std::vector<line_s> lines;
  for (int i = 0; i < log->get_message_count(); ++i) {
    char text[4096] = "";
    // The length goes in as the room in the buffer and comes back as the length of the text. A
    // failed read sets it to 0, which gives an empty line rather than a missing one and keeps the
    // positions in step.
    int length = sizeof text - 1;
    iv_index_entry_s entry{};
    log->get_index_entry(i, &entry);
    if (log->text->read_line(i, text, &length) < 0) length = 0;
    lines.push_back({std::string(text, static_cast<size_t>(length)), entry.type & IV_TYPE_MASK, entry.start_line,
                     entry.target ? entry.target : ""});
  }
  return lines;
}

// The settings and the poll interval belong to the whole process, not to a test, so each test
// saves and puts back the settings. The folder name carries the process id and the test's name,
// which keeps runs at the same time apart.
struct php_fixture : ::testing::Test {
  fs::path folder;
  php_settings_s saved;
  void SetUp() override {
    platform::ui_set_quiet(true);
    saved = php_settings::get();
    folder = fs::temp_directory_path() / ("php-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Set before and after each test, so the interval of the time-out test does not carry over
    // into another one.
    php_tools::set_poll_interval(0);
  }
  void TearDown() override {
    php_settings::set(saved);
    php_tools::set_poll_interval(0);
    fs::remove_all(folder);
  }
  std::string path(const std::string& name) const { return (folder / name).string(); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(folder / name, std::ios::binary) << text;
  }
  // A stub interpreter: a shell script called as "stub -l copy".
  std::string stub(const std::string& name, const std::string& body) const {
    const std::string file = path(name);
    // The stream is a temporary that closes at the end of this statement. The script is therefore
    // complete on disk before it is made executable and run.
    std::ofstream(file) << "#!/bin/sh\n" << body;
    ::chmod(file.c_str(), 0755);
    return file;
  }
  // Starts from the defaults, so a test depends on nothing but the interpreter and the HTML switch
  // it names. An empty interpreter stands for none.
  void use(const std::string& interpreter, bool check_html) {
    php_settings_s settings = php_settings::defaults();
    std::snprintf(settings.interpreter, sizeof settings.interpreter, "%s", interpreter.c_str());
    settings.check_html = check_html ? 1 : 0;
    php_settings::set(settings);
  }
  // No temporary copy left beside the document or in the private folder.
  void expect_no_copies(const std::string& name) const {
    // A search from the back that may start only at position 0 is a test for the prefix: a name
    // with "vqvx_" further in does not count as a copy.
    for (const auto& item : fs::directory_iterator(folder))
      EXPECT_EQ(item.path().filename().string().rfind("vqvx_", 0), std::string::npos) << item.path();
    // For "index.php" this looks for "vqvx_index.php.php"; the empty name of an untitled document
    // gives "vqvx_.php".
    EXPECT_FALSE(fs::exists(fs::path(platform::temp_folder()) / ("vqvx_" + name + ".php")));
  }
};

// The stub puts its second argument, the path of the copy, into its messages. The expected texts
// hold the document's path instead, which proves the mapping back.
TEST_F(php_fixture, StubOutputBecomesEntriesNamedAfterTheDocument) {
  write("index.php", "<?php echo 1;\n");
  const std::string parse_error = stub("php-stub", R"(echo "PHP Parse error:  syntax error, unexpected '}' in $2 on line 12"
echo "PHP Warning:  Module loaded twice in Unknown on line 0"
echo "   "
echo "Errors parsing $2"
)");
  use(parse_error, false);
  info_view_log log;
  ASSERT_EQ(php_tools::php_validator(0, const_cast<char*>(path("index.php").c_str()), &log, nullptr, 0), 0);
  const auto lines = lines_of(&log);
  // Two headings and three of the four printed lines: the line of three spaces makes no entry.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].text, "Validating PHP for: index.php ");
  EXPECT_EQ(lines[1].text, "     Validating PHP Code...");
  EXPECT_EQ(lines[2].text, "          PHP Parse error:  syntax error, unexpected '}' in " + path("index.php") + " on line 12");
  EXPECT_EQ(lines[2].kind, IV_TYPE_ERROR);
  EXPECT_EQ(lines[2].line, 11);
  EXPECT_EQ(lines[2].target, path("index.php"));
  EXPECT_EQ(lines[3].kind, IV_TYPE_WARNING);
  EXPECT_EQ(lines[3].line, -1);  // "Unknown on line", not "php on line"
  EXPECT_EQ(lines[4].text, "          Errors parsing " + path("index.php"));
  EXPECT_EQ(lines[4].kind, IV_TYPE_INFO);
  expect_no_copies("index.php");
}

// Feeds text straight to phpv_add_output without starting a process. The copy's path has other
// letter case than the rows use, since names are matched without regard to case.
TEST_F(php_fixture, OutputLinesAndTheirKinds) {
  struct row {
    std::string output;
    std::vector<std::pair<uint32_t, int>> kinds_and_lines;
  };
  const std::string copy = "/tmp/Folder/vqvx_a.php";
  const row rows[] = {
      {"No syntax errors detected in /tmp/folder/VQVX_A.PHP\n", {{IV_TYPE_INFO, -1}}},
      {"PHP Warning: x in a.php on line 7\r\nPHP Fatal error: y in a.php on line 9\r\n",
       {{IV_TYPE_WARNING, 6}, {IV_TYPE_ERROR, 8}}},
      {"warning: and error: both\n", {{IV_TYPE_ERROR, -1}}},
      {"\n\n  \t \n", {}},
      {std::string("nul\0byte", 8) + "\n", {{IV_TYPE_INFO, -1}}},
      {"x.PHP ON LINE 3 and php on line 4\n", {{IV_TYPE_INFO, 2}}},
      {std::string(0x100005, 'w') + "\n", {{IV_TYPE_INFO, -1}, {IV_TYPE_INFO, -1}}},
  };
  for (const row& r : rows) {
    // Cut to 60 characters, or a failure would print the whole of the longest row.
    SCOPED_TRACE(r.output.substr(0, 60));
    info_view_log log;
    ASSERT_EQ(php_tools::phpv_add_output(&log, r.output, copy.c_str(), "/docs/a.php"), 0);
    const auto lines = lines_of(&log);
    ASSERT_EQ(lines.size(), r.kinds_and_lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].kind, r.kinds_and_lines[i].first);
      EXPECT_EQ(lines[i].line, r.kinds_and_lines[i].second);
    }
  }
  info_view_log log;
  // With an empty document name the copy's path is replaced by "Untitled PHP".
  ASSERT_EQ(php_tools::phpv_add_output(&log, "in /TMP/folder/vqvx_a.php on line 2\n", copy.c_str(), ""), 0);
  EXPECT_EQ(lines_of(&log)[0].text, "in Untitled PHP on line 2");
}

// The script would run for 5 seconds and the test allows less than 4, so the validator must give
// up on it rather than wait for its end. The time-out shows in the log, and the result is still 0.
TEST_F(php_fixture, AHungInterpreterTimesOutOnce) {
  write("slow.php", "<?php\n");
  use(stub("sleeper", "sleep 5\n"), false);
  php_tools::set_poll_interval(20);
  info_view_log log;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(php_tools::php_validator(0, const_cast<char*>(path("slow.php").c_str()), &log, nullptr, 0), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  int timeouts = 0;
  // Each comparison adds 0 or 1, so the sum counts the lines with the message. One is wanted, not
  // one for each poll.
  for (const line_s& line : lines_of(&log)) timeouts += line.text.find("Timeout while validating PHP") != std::string::npos;
  EXPECT_EQ(timeouts, 1);
  expect_no_copies("slow.php");
}

// 20000 lines of about 50 bytes are far more than a pipe usually holds. If the validator waited
// for the script to end before reading, both would wait for each other.
TEST_F(php_fixture, AMegabyteOfOutputIsReadWhileItComes) {
  write("big.php", "<?php\n");
  use(stub("chatty", "i=0\nwhile [ $i -lt 20000 ]; do echo \"line $i of a long report with padding to fifty\"; i=$((i+1)); done\n"),
      false);
  info_view_log log;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(php_tools::php_validator(0, const_cast<char*>(path("big.php").c_str()), &log, nullptr, 0), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  const auto lines = lines_of(&log);
  ASSERT_EQ(lines.size(), 2u + 20000u);
  EXPECT_EQ(lines.back().text, "          line 19999 of a long report with padding to fifty");
}

TEST_F(php_fixture, UntitledDocumentsAndTheCopysPlace) {
  // The stub reports the path it was given and its working folder, the two things this test is
  // about.
  const std::string echo_name = stub("echo-name", "echo \"checked $2\"\necho \"cwd $(pwd)\"\n");
  use(echo_name, false);
  // Untitled: the copy in the private temporary folder, the entries say so.
  mapped_data untitled;
  // Mode 1 takes a mapped_data instead of a path. This one is made from a string and has no file
  // name.
  ASSERT_EQ(untitled.map_string("<?php\n", nullptr, nullptr), 0);
  info_view_log log;
  ASSERT_EQ(php_tools::php_validator(1, &untitled, &log, nullptr, 0), 0);
  auto lines = lines_of(&log);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2].text, "          checked Untitled PHP");
  EXPECT_EQ(lines[3].text, "          cwd " + folder.string());  // the interpreter's folder
  expect_no_copies("");
  // A file of the copy's name beside the document is left alone.
  write("page.php", "<?php\n");
  // Takes the name a copy would have beside the document. expect_no_copies cannot be used from
  // here on, because this file itself starts with "vqvx_".
  write("vqvx_page.php.php", "keep me");
  info_view_log beside;
  ASSERT_EQ(php_tools::php_validator(0, const_cast<char*>(path("page.php").c_str()), &beside, nullptr, 0), 0);
  lines = lines_of(&beside);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2].text, "          checked " + path("page.php"));
  std::ifstream kept(path("vqvx_page.php.php"));
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), "keep me");
  EXPECT_FALSE(fs::exists(fs::path(platform::temp_folder()) / "vqvx_page.php.php"));
}

TEST_F(php_fixture, WithoutAnInterpreter) {
  write("page.php", "<html><head><title>x</title></head><body><p>x</p></body></html>\n");
  struct row {
    bool html;
    std::vector<std::string> texts;
  };
  // With no check to run, the closing words are added to the heading's own line. With the HTML
  // check on, the heading stays as it is and the next step follows on a new line.
  const row rows[] = {
      {false, {"Validating PHP for: page.php , completed with no errors"}},
      {true, {"Validating PHP for: page.php ", "     Validating HTML Code..."}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.html);
    use("", r.html);
    info_view_log log;
    ASSERT_EQ(php_tools::php_validator(0, const_cast<char*>(path("page.php").c_str()), &log, nullptr, 0), 0);
    const auto lines = lines_of(&log);
    ASSERT_GE(lines.size(), r.texts.size());
    // Only the start of each line is compared, so text that follows the expected part does not
    // matter.
    for (size_t i = 0; i < r.texts.size(); ++i) EXPECT_EQ(lines[i].text.substr(0, r.texts[i].size()), r.texts[i]);
    if (r.html) {
      EXPECT_GT(lines.size(), 2u);  // the HTML validator's own lines
    }
  }
  // A program that cannot be started, a missing file and a broken log.
  use(path("no-such-php"), false);
  info_view_log log;
  ASSERT_EQ(php_tools::php_validator(0, const_cast<char*>(path("page.php").c_str()), &log, nullptr, 0), 0);
  EXPECT_EQ(lines_of(&log).back().text, "          Could not start PHP");
  info_view_log missing;
  EXPECT_LT(php_tools::php_validator(0, const_cast<char*>(path("gone.php").c_str()), &missing, nullptr, 0), 0);
  EXPECT_EQ(lines_of(&missing).back().text.rfind("    Unable to open file: ", 0), 0u);
  EXPECT_EQ(lines_of(&missing).back().kind, IV_TYPE_ERROR);
  info_view_log broken;
  // A wrong size stamp makes the log fail its class check; the value is put back before the log is
  // destroyed.
  broken.size_stamp = 0;
  EXPECT_EQ(php_tools::php_validator(0, const_cast<char*>(path("page.php").c_str()), &broken, nullptr, 0),
            ERROR_PARAMETER);
  broken.size_stamp = 192;
  // Modes 2 and 3 work on no document, so null pointers are accepted.
  EXPECT_EQ(php_tools::php_validator(3, nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(php_tools::php_validator(2, nullptr, nullptr, nullptr, 0), 0);
  expect_no_copies("page.php");
}

TEST_F(php_fixture, DebiansInterpreter) {
  const char* interpreter = "/usr/bin/php";
  if (access(interpreter, X_OK) != 0) GTEST_SKIP() << "php-cli is not installed";
  std::string source = "<?php\n";
  for (int line = 2; line < 12; ++line) source += "$a" + std::to_string(line) + " = " + std::to_string(line) + ";\n";
  source += "function broken( {\n";  // line 12
  write("index.php", source);
  use(interpreter, false);
  info_view_log log;
  ASSERT_EQ(php_tools::php_validator(0, const_cast<char*>(path("index.php").c_str()), &log, nullptr, 0), 0);
  bool found = false;
  for (const line_s& line : lines_of(&log)) {
    if (line.kind != IV_TYPE_ERROR) continue;
    found = true;
    EXPECT_EQ(line.line, 11) << line.text;
    EXPECT_NE(line.text.find(path("index.php")), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("vqvx_"), std::string::npos) << line.text;
  }
  // Without this the test would pass when the loop met no error entry at all.
  EXPECT_TRUE(found);
  expect_no_copies("index.php");
}

}  // namespace
