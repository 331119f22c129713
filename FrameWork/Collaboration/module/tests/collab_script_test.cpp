// The "Collaboration" task functions run by scripts on the engine, with the
// library started through set_app_data over a user folder of the test's own:
// the scripts in tests/scripts with their printed output, the parameter
// errors, the task editor opened by EditTask and EditTaskData (offscreen,
// worked by posted steps), and the conversion of property texts.
#include "FrameWork/Support/script/script.h"  // first: its log class before the C headers
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Collaboration/editors/tests/editor_fixture.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "FrameWork/Support/script/tests/script_call_fixture.h"
#include "FrameWork/Support/script/tests/script_host.h"

#ifndef CADREL_COLLAB_SCRIPTS
// Used when the build gives no folder: expect_script then looks for its files in the working
// directory, for example "./tasks.cx".
#define CADREL_COLLAB_SCRIPTS "."
#endif

using namespace editor_testing;

namespace {

using script_testing::script_run;

// The test's name is part of the script's path, so tests running side by side do not overwrite
// each other's source.
script_run run_source(const std::string& source) {
  return script_testing::run_keeping_errors(source, "CollabScripts", "/tmp/collab_" + test_name() + ".cx");
}

class CollabScripts : public UserStoreTest {
 protected:
  void SetUp() override {
    UserStoreTest::SetUp();
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no script runs against a
    // library that did not start.
    ASSERT_GE(collaboration::set_app_data(scope.record.get()), 0);
  }
  // A script of tests/scripts and what it must print.
  void expect_script(const std::string& name) {
    const std::string folder = std::string(CADREL_COLLAB_SCRIPTS) + "/";
    const script_run run = run_source(peer::read_file(folder + name + ".cx"));
    EXPECT_EQ(run.result, 0) << run.log;
    // The whole output is compared, line ends included, so a change to a printf in the .cx file
    // needs the same change in the .out file.
    EXPECT_EQ(run.printed, peer::read_file(folder + name + ".out")) << name;
  }
  // The body lands at the top of main, so it brings its own declarations. The closing return gives
  // result 0 only when the body ran to its end, which ParameterErrorsEndTheCallAndStoreNothing
  // relies on.
  static script_run run_main(const std::string& body) { return run_source("int main() {\n" + body + "  return 0;\n}\n"); }
  // Runs the script while the steps work the sheet of that caption.
  script_run run_with_sheet(const char* caption, std::vector<std::function<void()>> steps, const std::string& body) {
    script_run run;
    bool fired = false;
    // The steps are handed over before the script starts, because the script's call stays inside
    // the sheet until a step closes it. The script's outcome comes out through the captured run;
    // the callback's own 0 carries nothing.
    posted_steps::run(caption, {"Set Events That Task Blocks", caption}, std::move(steps),
                      [&] {
                        run = run_main(body);
                        return 0;
                      },
                      &fired);
    EXPECT_FALSE(fired) << "the watchdog ended the sheet";
    return run;
  }
};

TEST_F(CollabScripts, TasksCreatedListedReadChangedAndDeleted) { expect_script("tasks"); }

}  // namespace

namespace {

TEST_F(CollabScripts, ParameterErrorsEndTheCallAndStoreNothing) {
  // One element is assigned per array so that it has its dimensions when passed: table has two,
  // cube three, list and numbers one. The loop makes long_id 64 characters, far beyond the 15 an
  // ID can have.
  const std::string declarations =
      "  string table[][], cube[][][], list[], long_id;\n  int numbers[];\n  int i;\n"
      "  table[0][\"Subject\"] = \"x\";\n  cube[0][0][0] = \"x\";\n  list[\"Subject\"] = \"x\";\n  numbers[0] = 1;\n"
      "  for (i = 0; i < 64; i++) { long_id = long_id + \"U\"; }\n";
  const char* const extra = "Unexpected extra parameter not allowed";
  struct {
    const char* call;
    // Searched for as a substring of the log, letter for letter. A bare "Parameter 1" checks only
    // which parameter was blamed.
    const char* logged;
  } cases[] = {
      {"CreateTask(5)", "Parameter 1, must be ANSI string or array"},
      {"CreateTask(numbers)", "Parameter 1, must be ANSI string or array"},
      {"CreateTask(cube)", "Parameter 1, array must be list or table"},
      {"CreateTask(table)", "Parameter 1, array must resove to list"},
      {"UpdateTask(cube[0])", "Parameter 1, array must be list or table"},
      {"CreateTask()", "Parameter 1, expected ANSI string"},
      {"CreateTask(\"Location: UT\", 1)", extra},
      {"UpdateTask(list, list)", extra},
      {"EditTaskData(\"Title\")", "Parameter 2, expected ANSI string"},
      {"EditTaskData(\"Title\", 4)", "Parameter 2, must be ANSI string or array"},
      {"EditTaskData(\"Title\", list, 1)", extra},
      {"DeleteTask(long_id)", "Parameter 1"},
      {"DeleteTask(\"UT00001\", 1)", extra},
      {"EditTask()", "Parameter 1"},
      {"GetTaskCount(\"2\")", "Parameter 1"},
      {"GetTaskIDs(1, 2)", extra},
      {"GetTaskProperties(2)", "Parameter 2"},
      {"GetTaskProperties(\"UT00001\", 0)", extra},
  };
  // Each case needs a run of its own, since the error ends the script. The printf after the call
  // would show "went on" if the script had continued.
  for (const auto& c : cases) {
    const script_run run = run_main(declarations + "  " + c.call + ";\n  printf(\"went on\\n\");\n");
    EXPECT_NE(run.result, 0) << c.call;
    EXPECT_EQ(run.printed.find("went on"), std::string::npos) << c.call;
    EXPECT_NE(run.log.find(c.logged), std::string::npos) << c.call << "\n" << run.log;
  }
  // Opening a store creates its file when missing, even for reading, so an absent file also shows
  // that none of these calls got as far as opening the user store.
  EXPECT_FALSE(std::filesystem::exists(user_file)) << "nothing was stored";
}

}  // namespace

namespace {

std::string field(const cm_c_task_s& task, int which) { return collaboration::task_field(&task, which); }

// A property text through the conversion, as a call's first parameter.
struct converted {
  int result = 0;
  // Goes in as 0, the index of the first parameter, and comes back as 1 once the text has been
  // taken.
  int moved_to = 0;
  cm_c_task_s task{};
  std::string unknown;
};
converted convert(const std::string& text) {
  call_fixture f;
  f.astring(text.c_str());
  // Only the script handle is set: the conversion is exercised without set_app_data or a store.
  collaboration object;
  object.script_handle = &f.s;
  converted out;
  // With this fill, a field the conversion forgot to clear shows up as a non-zero offset, stamp or
  // location instead of passing by luck.
  std::memset(&out.task, 0x5A, sizeof out.task);  // cleared by the conversion
  char unknown[256];
  // No terminator is left in the buffer, so the conversion has to write one even when it has no
  // unknown name to report.
  std::memset(unknown, 'x', sizeof unknown);
  out.result = object.sk_task_params_to_struct(f.call.get(), &out.moved_to, &out.task, unknown);
  // strnlen keeps the read inside the buffer if the terminator is missing. The length is then 256,
  // which the size check in UnknownNamesStayUnder256Bytes rejects.
  out.unknown = std::string(unknown, strnlen(unknown, sizeof unknown));
  return out;
}

TEST(TaskProperties, TextsFillTheClearedRecord) {
  // Pairs end at a semicolon or a line end. Names are case-sensitive, so "subject" is reported as
  // unknown and leaves Subject alone, while "Owner" without a colon is passed over and not
  // reported.
  const converted a = convert("ID: UT00007\nSubject:   Blanks after the colon\r\nStatus: Open; Status: Waiting;"
                              "Notes:; subject: small; : no name; Location: ET; Owner");
  EXPECT_EQ(a.result, 0);
  EXPECT_EQ(a.moved_to, 1);
  EXPECT_STREQ(a.task.task_id, "UT00007") << "Location gives way to an ID given first";
  EXPECT_EQ(field(a.task, CM_TASK_SUBJECT), "Blanks after the colon");
  EXPECT_EQ(field(a.task, CM_TASK_STATUS), "Waiting") << "a later pair replaces the field";
  // Offset 0 means the field has no text, so an empty value and an absent field look the same in
  // the record.
  EXPECT_EQ(a.task.field_offset[CM_TASK_NOTES], 0) << "an empty value";
  EXPECT_EQ(a.task.field_offset[CM_TASK_OWNER], 0) << "a name without a value";
  EXPECT_EQ(a.unknown, "subject,[empty name]");
  for (int f = 0; f < CM_TASK_FIELD_COUNT; ++f) {
    if (f == CM_TASK_SUBJECT || f == CM_TASK_STATUS) continue;
    EXPECT_EQ(a.task.field_offset[f], 0) << f;
  }
  EXPECT_EQ(a.task.time_stamp[0], 0);
  EXPECT_EQ(a.task.location, 0);

  EXPECT_STREQ(convert("Location: ET; ID: UT1").task.task_id, "UT1") << "an ID after Location replaces it";
  EXPECT_EQ(convert("").result, 0);
  // Separators alone form no pair, so they do not count as an "[empty name]".
  EXPECT_EQ(convert(";;\r\n").unknown, "");
}

TEST(TaskProperties, WhatDoesNotFitTheRecordIsAnOverflow) {
  // The limit is 15 characters because the ID field also holds the terminator.
  const std::string fifteen(15, 'U'), sixteen(16, 'U');
  // With its terminator each text takes 2,045 bytes, so two take 4,090 of the 4,093 that one text
  // of 4,092 would fill. "a@b" needs four bytes and only three remain.
  const std::string half(2044, 'h');  // two of them leave the area three bytes
  struct {
    std::string text;
    int result;
  } cases[] = {
      {"ID: " + fifteen, 0},
      {"ID: " + sixteen, ERROR_OVERFLOW},
      {"Location: " + sixteen, ERROR_OVERFLOW},
      {"ID: UT; Location: " + sixteen, 0},  // not used, so not read
      {"Description: " + half + "; Notes: " + half, 0},
      {"Description: " + half + "; Notes: " + half + "; Email: a@b", ERROR_OVERFLOW},
      {"Description: " + std::string(4093, 'd'), ERROR_OVERFLOW},  // the area holds 4,092 after its first text
      {"Description: " + std::string(4096, 'd'), ERROR_OVERFLOW},  // longer than any value read
      {std::string(256, 'n') + ": x", ERROR_OVERFLOW},
      {std::string(255, 'n') + ": x", 0},
  };
  // The texts run to thousands of characters, so a failure message shows just the first 40.
  for (const auto& c : cases) EXPECT_EQ(convert(c.text).result, c.result) << c.text.substr(0, 40);
}

TEST(TaskProperties, UnknownNamesStayUnder256Bytes) {
  std::string text;
  // Forty names of seven characters with commas between them would need 319 characters, more than
  // the buffer holds.
  for (int i = 0; i < 40; ++i) text += "Name" + std::to_string(100 + i) + ": v;";
  const converted c = convert(text);
  EXPECT_EQ(c.result, 0);
  EXPECT_LT(c.unknown.size(), 256u);
  EXPECT_EQ(c.unknown.substr(0, 16), "Name100,Name101,");
  // n whole names take 8n - 1 characters, which always leaves 7 after division by 8; a name cut
  // short would break that.
  EXPECT_EQ(c.unknown.size() % 8, 7u) << "only whole names: " << c.unknown;
  // Thirty names take only 239 characters, so at least 31 (247) must be listed: the conversion may
  // not give up early.
  EXPECT_GT(c.unknown.size(), 240u);
}

}  // namespace

namespace {

// Prints the cluster `p` as name=value pairs of the non-empty values.
const char* const PRINT_PAIRS =
    "  for (i = 0; i < ArrayGetAxisDepth(p); i++) {\n"
    "    if (p[i] != \"\" && ArrayGetKeyName(p, i) != \"TimeStamp\") { printf(\" %s=%s\", ArrayGetKeyName(p, i), p[i]); }\n"
    "  }\n"
    "  printf(\" (%d)\\n\", ArrayGetAxisDepth(p));\n";

TEST_F(CollabScripts, PropertiesThatDoNotFitStoreNothing) {
  // big reaches 300 * 16 = 4,800 characters, too long for the text area. The error is saved in e
  // straight after each call, before another call can change it.
  const script_run run = run_main(
      "  string big, id, list[], p[];\n  int i, r, e;\n"
      "  for (i = 0; i < 300; i++) { big = big + \"0123456789abcdef\"; }\n"
      "  id = CreateTask(\"Location: UT; Subject: \" + big);\n  e = GetLastError();\n"
      "  printf(\"text '%s' %08X '%s'\\n\", id, e, GetLastErrorMessage());\n"
      "  list[\"Location\"] = \"UT\";\n  list[\"Subject\"] = big;\n"
      "  id = CreateTask(list);\n  e = GetLastError();\n"
      "  printf(\"list '%s' %08X\\n\", id, e);\n"
      "  id = CreateTask(\"ID: UT00000000000001; Subject: x\");\n  e = GetLastError();\n"
      "  printf(\"long id '%s' %08X\\n\", id, e);\n"
      "  id = CreateTask(\"Location: UT; Subject: kept\");\n"
      "  list[\"ID\"] = id;\n"
      "  r = UpdateTask(list);\n  e = GetLastError();\n"
      "  printf(\"update %08X %08X '%s'\\n\", r, e, GetLastErrorMessage());\n"
      "  SetLastError(0);\n"
      "  p = EditTaskData(\"No Sheet\", list);\n  e = GetLastError();\n"
      "  printf(\"edit data %d %08X\\n\", ArrayGetAxisDepth(p), e);\n"
      "  p = GetTaskProperties(id);\n  printf(\"%d tasks:\", GetTaskCount());\n" +
      std::string(PRINT_PAIRS));
  EXPECT_EQ(run.result, 0) << run.log;
  // The kept task is UT00001, so the failed creations used up no serial number, and its subject
  // survives the failed update. The 22 counts the cluster's entries, including the empty ones and
  // TimeStamp, which the loop does not print.
  EXPECT_EQ(run.printed,
            "text '' 83000000 'Error on Add Task'\n"
            "list '' 83000000\n"
            "long id '' 83000000\n"
            "update 83000000 83000000 'Error on Update Task'\n"
            "edit data 0 83000000\n"
            "1 tasks: ID=UT00001 Location=2 Subject=kept (22)\n");
}

TEST_F(CollabScripts, EditTaskDataShowsTheEditorAndGivesTheEditedTask) {
  constexpr char CAPTION[] = "Script Task";
  // PRINT_PAIRS works on the script's own p and i, so a body that uses it must declare both.
  const std::string body = std::string("  string p[];\n  int i, e;\n") +
                           "  p = EditTaskData(\"" + CAPTION + "\", \"Subject: Given; Status: Waiting; UserData: u1; Colour: x\");\n"
                           "  e = GetLastError();\n  printf(\"%08X\", e);\n" + PRINT_PAIRS;
  // A lambda, because the page window exists only while the sheet is open; the steps look it up
  // when they run.
  auto page = [&] { return reinterpret_cast<HWND>(SendMessageA(window(CAPTION), PSM_INDEXTOHWND, 0, 0)); };
  script_run run = run_with_sheet(CAPTION, {[&] {
                                              EXPECT_EQ(text_of(page(), 201), "Given");
                                              set_text(page(), 201, "Edited");
                                              press_sheet(CAPTION, PSBTN_OK);
                                            }},
                                  "  SetLastError(0);\n" + body);
  // The unknown name Colour is dropped without an error, and UserData, which the step never
  // touches, comes back as given.
  EXPECT_EQ(run.printed, "00000000 Location=0 Subject=Edited Status=Waiting UserData=u1 (22)\n") << run.log;
  run = run_with_sheet(CAPTION, {[&] {
                         set_text(page(), 201, "Not kept");
                         press_sheet(CAPTION, PSBTN_CANCEL);
                       }},
                       body);
  // Cancel gives an empty cluster, so the loop prints no pairs and only the error and the count 0
  // appear.
  EXPECT_EQ(run.printed, "82000000 (0)\n") << run.log;
  EXPECT_FALSE(std::filesystem::exists(user_file)) << "nothing was stored";
}

TEST_F(CollabScripts, EditTaskEditsTheStoredTask) {
  // An ASSERT, because the caption and the scripts below depend on this exact ID.
  ASSERT_EQ(run_main("  printf(\"%s\", CreateTask(\"Location: UT; Subject: Stored\"));\n").printed, "UT00001");
  constexpr char CAPTION[] = "Edit Task UT00001";
  auto page = [&] { return reinterpret_cast<HWND>(SendMessageA(window(CAPTION), PSM_INDEXTOHWND, 0, 0)); };
  // The task is read back from the store after the editor closes, so the output shows what was
  // saved as well as what EditTask returned.
  const std::string body =
      "  string p[];\n  int i, r, e;\n  SetLastError(0);\n  r = EditTask(\"UT00001\");\n  e = GetLastError();\n"
      "  p = GetTaskProperties(\"UT00001\");\n  printf(\"%08X %08X\", r, e);\n" + std::string(PRINT_PAIRS);
  // Cancel comes first, while the store still holds "Stored"; the OK run then starts from that
  // unchanged task.
  script_run run = run_with_sheet(CAPTION, {[&] {
                                              set_text(page(), 201, "Not kept");
                                              press_sheet(CAPTION, PSBTN_CANCEL);
                                            }},
                                  body);
  EXPECT_EQ(run.printed, "82000000 82000000 ID=UT00001 Location=2 Subject=Stored (22)\n") << run.log;
  run = run_with_sheet(CAPTION, {[&] {
                         set_text(page(), 201, "Edited");
                         press_sheet(CAPTION, PSBTN_OK);
                       }},
                       body);
  EXPECT_EQ(run.printed, "00000000 00000000 ID=UT00001 Location=2 Subject=Edited (22)\n") << run.log;
  // A task that is not stored opens no editor.
  run = run_with_sheet("Edit Task UT00009", {},
                       "  int r, e;\n  SetLastError(0);\n  r = EditTask(\"UT00009\");\n  e = GetLastError();\n"
                       "  printf(\"%08X %08X\\n\", r, e);\n");
  // The step list is empty because no sheet is expected: the call fails at once and tells the user
  // in a message box.
  EXPECT_EQ(run.printed, "80000000 80000000\n") << run.log;
  EXPECT_NE(platform::ui_last_box_text().find("Task UT00009 not found."), std::string::npos);
}

}  // namespace
