// The command dispatcher: which steps a command passes through, what it
// answers, what the log shows and what stays stored as the current command.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "Applications/IDE/app_functions.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/settings_storage.h"

namespace {

namespace fs = std::filesystem;

// Runs commands through the real dispatch while its outside calls are replaced by recorders, and
// compares the order of the steps, the answer, the stored command id and the log text.
// recording_dispatcher and its recording_view write into one shared list, so a single string shows
// how their calls interleave. The handlers' answers are preset in maps and fields; an id with no
// entry is not supported and moves on to the next step. The Dispatch fixture lends the global
// record and a log file in a folder of its own, and puts the record back afterwards.
constexpr int NOT_SUPPORTED = ERROR_FUNCTION_NOT_SUPPORTED;

std::string join(const std::vector<std::string>& calls) {
  std::string text;
  for (const std::string& call : calls) text += (text.empty() ? "" : ", ") + call;
  return text;
}

// A view that records what it is offered and answers from its tables.
class recording_view : public vic {
 public:
  explicit recording_view(std::vector<std::string>* log) : calls(log) {}
  int menu_function_preprocess(int id, int64_t, int) override {
    calls->push_back("view preprocess " + std::to_string(id));
    auto found = preprocess.find(id);
    // Not in the table means not taken, so dispatch goes on. 0 ends the command at this step, and
    // 0x20000000 plus an id asks for that command instead.
    return found == preprocess.end() ? NOT_SUPPORTED : found->second;
  }
  int menu_function_dispatch(int id, win::POINT*, int, int) override {
    calls->push_back("view " + std::to_string(id));
    auto found = answers.find(id);
    return found == answers.end() ? NOT_SUPPORTED : found->second;
  }
  std::vector<std::string>* calls;
  std::map<int, int> preprocess, answers;
};

// The dispatcher with its outside calls and handlers recorded.
class recording_dispatcher : public app_functions {
 public:
  // The view keeps the address of this object's list, so a copied dispatcher would still have its
  // view write to the first one; each case builds a new one.
  recording_dispatcher() : view_object(&calls) {}
  int program_function(int id, const char*, uint64_t, int64_t) override {
    calls.push_back("program " + std::to_string(id));
    // Taken while the handler runs, so a test can tell the id stored during a command from the one
    // left afterwards.
    seen_stored.push_back(bound.record->c_m_id);
    return answer(program, id);
  }
  int global_common_dispatch(int id, const char*, uint64_t, int64_t) override {
    calls.push_back("global " + std::to_string(id));
    return answer(global, id);
  }
  int post_dispatch(int id) override {
    calls.push_back("post " + std::to_string(id));
    return 0;
  }

  std::vector<std::string> calls;
  std::vector<uint32_t> seen_stored;
  std::map<int, int> program, global;
  // 0 lets the command through; ERROR_CANCEL ends it before any other step is called.
  int permission = 0;
  int preprocess_hook = 0;
  int hook_error = 0;
  int collaboration_before = 0;
  // Not supported by default, so a history id goes on to the view unless a test sets this.
  int history = NOT_SUPPORTED;
  recording_view view_object;

 protected:
  static int answer(const std::map<int, int>& table, int id) {
    auto found = table.find(id);
    return found == table.end() ? NOT_SUPPORTED : found->second;
  }
  int check_permission(int id) override {
    calls.push_back("permission " + std::to_string(id));
    return permission;
  }
  int run_hook(int id, const char* text) override {
    calls.push_back("hook " + std::to_string(id) + " " + text);
    // Only the preprocess call can steer the command here. After the command the text is
    // postprocess, followed by the error when it failed, as in postprocess error: 0x86000000.
    return std::strcmp(text, "preprocess") == 0 ? preprocess_hook : 0;
  }
  int hook_last_error(int) override { return hook_error; }
  int collaboration_check(int id, int phase) override {
    calls.push_back("collaboration " + std::to_string(id) + " " + std::to_string(phase));
    // Phase 0 comes before the handlers and may refuse; phase 1 follows, in the cases below, only
    // a command that did not fail.
    return phase == 0 ? collaboration_before : 0;
  }
  vic* choose_view(int, uint64_t, int64_t) override { return &view_object; }
  int open_from_history(int id) override {
    calls.push_back("history " + std::to_string(id));
    return history;
  }
};

class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    record = support::app();
    // A copy of the whole record, since the tests change the program's one shared instance;
    // TearDown copies it back and frees it.
    saved = new dll_control_s(*record);
    folder = fs::temp_directory_path() / ("ide_dispatch_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder / "Quorvane");
    platform::set_user_config_folder(folder.string().c_str());
    std::memset(record->uad_path, 0, sizeof record->uad_path);
    std::memset(record->vendor_name, 0, sizeof record->vendor_name);
    std::snprintf(record->ini_name, sizeof record->ini_name, "%s", "dispatch.ini");
    record->dev_flag = 0;
    ASSERT_EQ(0, support::log_create());
    // Empties the log after its start-up, so log_text() shows only what came later.
    std::ofstream(record->fnLog, std::ios::binary | std::ios::trunc).close();
    // Gives 11042 a name for the log; an id without a record, such as 11251, appears there as --.
    menu_function_s paste{};
    paste.FunctionID = 11042;
    std::snprintf(paste.FunctionCode, sizeof paste.FunctionCode, "%s", "EDIT_PASTE");
    menu.load_functions(nullptr, 0, 0, 0);  // an empty table to add to
    ASSERT_EQ(0, menu.add_function_record(&paste));
    app_functions::bindings_s pointers;
    pointers.record = record;
    pointers.mdi = &mdi;
    pointers.menu = &menu;
    dispatcher.bind(pointers);
    // No case dispatches 77, so finding it later shows that the stored id was left alone.
    record->c_m_id = 77;
  }
  void TearDown() override {
    *record = *saved;
    delete saved;
    platform::set_user_config_folder(nullptr);
    fs::remove_all(folder);
  }
  std::string log_text() { return test_files::read_file(record->fnLog); }

  dll_control_s* record = nullptr;
  dll_control_s* saved = nullptr;
  fs::path folder;
  mdi_mca mdi;
  menu_support menu;
  recording_dispatcher dispatcher;
};

TEST_F(Dispatch, StepsAndResults) {
  struct dispatch_case {
    const char* name;
    int id;
    void (*arrange)(recording_dispatcher&);
    int result;
    const char* calls;
  };
  const dispatch_case cases[] = {
      {"nobody takes it", 12345, [](recording_dispatcher&) {}, NOT_SUPPORTED,
       "permission 12345, hook 12345 preprocess, collaboration 12345 0, view preprocess 12345, program 12345, "
       "global 12345, view 12345, post 12345, hook 12345 postprocess error: 0x86000000"},
      {"the IDE takes it", 11251, [](recording_dispatcher& d) { d.program[11251] = 0; }, 0,
       "permission 11251, hook 11251 preprocess, collaboration 11251 0, view preprocess 11251, program 11251, "
       "post 11251, hook 11251 postprocess, collaboration 11251 1"},
      {"the application takes it", 11344, [](recording_dispatcher& d) { d.global[11344] = 0; }, 0,
       "permission 11344, hook 11344 preprocess, collaboration 11344 0, view preprocess 11344, program 11344, "
       "global 11344, post 11344, hook 11344 postprocess, collaboration 11344 1"},
      {"the view takes it", 11042, [](recording_dispatcher& d) { d.view_object.answers[11042] = 5; }, 5,
       "permission 11042, hook 11042 preprocess, collaboration 11042 0, view preprocess 11042, program 11042, "
       "global 11042, view 11042, post 11042, hook 11042 postprocess, collaboration 11042 1"},
      {"a file history entry", 9003, [](recording_dispatcher& d) { d.history = 0; }, 0,
       "permission 9003, hook 9003 preprocess, collaboration 9003 0, program 9003, global 9003, history 9003, "
       "post 9003, hook 9003 postprocess, collaboration 9003 1"},
      {"a history entry nobody opens reaches the view", 9011, [](recording_dispatcher&) {}, NOT_SUPPORTED,
       "permission 9011, hook 9011 preprocess, collaboration 9011 0, program 9011, global 9011, history 9011, "
       "view 9011, post 9011, hook 9011 postprocess error: 0x86000000"},
      {"the quiet range runs no hooks", 10150, [](recording_dispatcher& d) { d.program[10150] = 0; }, 0,
       "permission 10150, view preprocess 10150, program 10150, post 10150"},
      {"a refused permission", 11251, [](recording_dispatcher& d) { d.permission = ERROR_CANCEL; }, ERROR_CANCEL,
       "permission 11251"},
      {"a preprocess hook that ends the command", 11251,
       [](recording_dispatcher& d) {
         // ERROR_EXIT ends the command before collaboration and handlers, and hook_error is the
         // answer. The next case leaves it at 0 and gets 0.
         d.preprocess_hook = ERROR_EXIT;
         d.hook_error = static_cast<int>(0x80001234u);
       },
       static_cast<int>(0x80001234u), "permission 11251, hook 11251 preprocess"},
      {"a hook ending the command without an error", 11251,
       [](recording_dispatcher& d) { d.preprocess_hook = ERROR_EXIT; }, 0, "permission 11251, hook 11251 preprocess"},
      {"a collaboration refusal", 11251, [](recording_dispatcher& d) { d.collaboration_before = ERROR_CANCEL; },
       ERROR_CANCEL, "permission 11251, hook 11251 preprocess, collaboration 11251 0"},
      {"the view's preprocess asks for another command", 11042,
       [](recording_dispatcher& d) {
         // 0x20000000 + 11251 replaces the command: 11251 runs all its steps from the permission
         // on and its 3 is the answer, while 11042 gets no handler, post or postprocess call.
         d.view_object.preprocess[11042] = 0x20000000 + 11251;
         d.program[11251] = 3;
       },
       3,
       "permission 11042, hook 11042 preprocess, collaboration 11042 0, view preprocess 11042, permission 11251, "
       "hook 11251 preprocess, collaboration 11251 0, view preprocess 11251, program 11251, post 11251, "
       "hook 11251 postprocess, collaboration 11251 1"},
      {"the view's preprocess takes it", 11042, [](recording_dispatcher& d) { d.view_object.preprocess[11042] = 0; },
       0, "permission 11042, hook 11042 preprocess, collaboration 11042 0, view preprocess 11042"},
      {"a handler asks for a follow-up", 11344,
       [](recording_dispatcher& d) {
         // Here the handler itself asks, so the follow-up 9001 runs nested and 11344 still gets
         // its post and postprocess calls afterwards. The follow-up's ERROR_CANCEL, 0x82000000 in
         // the hook text, becomes the answer of both.
         d.global[11344] = 0x20000000 + 9001;
         d.history = ERROR_CANCEL;
       },
       ERROR_CANCEL,
       "permission 11344, hook 11344 preprocess, collaboration 11344 0, view preprocess 11344, program 11344, "
       "global 11344, permission 9001, hook 9001 preprocess, collaboration 9001 0, program 9001, global 9001, "
       "history 9001, post 9001, hook 9001 postprocess error: 0x82000000, post 11344, "
       "hook 11344 postprocess error: 0x82000000"},
      {"a command outside the menu range skips the view's preprocess", 21000,
       [](recording_dispatcher& d) { d.global[21000] = 0; }, 0,
       "permission 21000, hook 21000 preprocess, collaboration 21000 0, program 21000, global 21000, post 21000, "
       "hook 21000 postprocess, collaboration 21000 1"},
  };
  for (const dispatch_case& c : cases) {
    // A new dispatcher for each case keeps answers and calls apart; the fixture's own one only
    // lends its bindings.
    recording_dispatcher fresh;
    fresh.bind(dispatcher.bindings());
    c.arrange(fresh);
    EXPECT_EQ(c.result, fresh.dispatch(c.id, nullptr, 0, 0)) << c.name;
    EXPECT_EQ(c.calls, join(fresh.calls)) << c.name;
  }
}

TEST_F(Dispatch, CurrentCommandIsStoredOutsideTheQuietAndPseudoIds) {
  struct stored_case {
    int id;
    uint32_t during;
    uint32_t after;
  };
  const stored_case cases[] = {
      {11251, 11251, 11251},
      {10150, 77, 77},   // quiet
      {16500, 77, 77},   // PSEUDO_OPENED_DOCUMENT
      {16501, 77, 77},   // PSEUDO_OPENED_PROJECT
  };
  for (const stored_case& c : cases) {
    // Set again each time, because the case for 11251 leaves its own id behind.
    record->c_m_id = 77;
    recording_dispatcher fresh;
    fresh.bind(dispatcher.bindings());
    fresh.program[c.id] = 0;
    // A local buffer: a pointer to it left in the record would dangle, hence the null check after
    // the command.
    char parameters[] = "Filename: a.txt";
    EXPECT_EQ(0, fresh.dispatch(c.id, parameters, 0, 0)) << c.id;
    ASSERT_EQ(1u, fresh.seen_stored.size()) << c.id;
    EXPECT_EQ(c.during, fresh.seen_stored[0]) << c.id;
    EXPECT_EQ(c.after, record->c_m_id) << c.id;
    EXPECT_EQ(nullptr, record->c_function_params) << c.id;
  }
}

TEST_F(Dispatch, PreprocessFollowUpClearsTheCurrentCommand) {
  dispatcher.view_object.preprocess[11042] = 0x20000000 + 11251;
  dispatcher.program[11251] = 0;
  EXPECT_EQ(0, dispatcher.dispatch(11042, nullptr, 0, 0));
  // The stored id ends as 0, not as the 77 of SetUp, nor as either of the two commands.
  EXPECT_EQ(0u, record->c_m_id);
}

TEST_F(Dispatch, LogLines) {
  dispatcher.view_object.answers[11042] = 0;
  dispatcher.history = 0;
  dispatcher.permission = ERROR_CANCEL;
  EXPECT_EQ(ERROR_CANCEL, dispatcher.dispatch(11251, nullptr, 0, 0));
  dispatcher.permission = 0;
  // The high word of the third argument is 1 and shows as 0001 in the log; the low word repeats
  // the command id, 11042 or 0x2B22.
  EXPECT_EQ(0, dispatcher.dispatch(11042, nullptr, 0x00010000 | 11042, 0));
  // Logged as entry 3 of the history list, counted from 9001 as 0: 9004 - 9001 = 3.
  EXPECT_EQ(0, dispatcher.dispatch(9004, nullptr, 0, 0));
  EXPECT_EQ(NOT_SUPPORTED, dispatcher.dispatch(12345, nullptr, 0, 0));
  dispatcher.program[10150] = 0;
  EXPECT_EQ(0, dispatcher.dispatch(10150, nullptr, 0, 0));
  dispatcher.global[16500] = 0;
  EXPECT_EQ(0, dispatcher.dispatch(16500, nullptr, 0, 0));
  const std::string log = log_text();
  // The name column is 32 wide: -- with 30 blanks, EDIT_PASTE with 22, and the history name with
  // its index, 22 characters, with 10.
  EXPECT_TRUE(std::regex_search(log, std::regex("Function: 00002BF3 0000 0000 .* -- {30} : .*Insufficient privileges"))) << log;
  EXPECT_TRUE(std::regex_search(log, std::regex("Function: 00002B22 0000 0001 .* EDIT_PASTE {22} : .*OK"))) << log;
  EXPECT_TRUE(std::regex_search(log, std::regex("Function: 0000232C 0000 0000 .* FILE_HISTORY_LIST \\[ 3\\] {10} : "))) << log;
  EXPECT_TRUE(std::regex_search(log, std::regex("Function: 00003039 0000 0000 .* -- {30} : "))) << log;
  // 16500 is 0x4074: it is not stored as the current command but does get a log line.
  EXPECT_TRUE(std::regex_search(log, std::regex("Function: 00004074 "))) << log;
  EXPECT_EQ(std::string::npos, log.find("Function: 00002796")) << log;  // the quiet range
}

TEST_F(Dispatch, MissingObjectsAreAnInternalError) {
  // Never bound, so dispatch has no objects to work with; it fails before even the permission is
  // asked.
  recording_dispatcher unbound;
  EXPECT_EQ(ERROR_CONDITION, unbound.dispatch(11251, nullptr, 0, 0));
  EXPECT_TRUE(unbound.calls.empty());
}

TEST_F(Dispatch, EndlessFollowUpsStop) {
  // A view that answers every command with a request for itself.
  dispatcher.view_object.preprocess[11042] = 0x20000000 + 11042;
  // Each request starts the next dispatch, so without a limit this call would not come back; the
  // chain has to end with ERROR_OVERFLOW.
  int result = dispatcher.dispatch(11042, nullptr, 0, 0);
  EXPECT_EQ(ERROR_OVERFLOW, result);
}

}  // namespace
