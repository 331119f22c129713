// The script manager: its tables under concurrent use, retirement into the
// finished list, the 120-second rule, and background runs on their threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_manager.h"
#include "FrameWork/Support/script/script_manager_detail.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

std::atomic<int32_t> fake_now{1000};
int32_t fake_clock() { return fake_now.load(); }

class ScriptManager : public ::testing::Test {
 protected:
  void SetUp() override {
    script_manager_destroy();
    script_manager_create();
    fake_now = 1000;
    sm_detail::set_time_source(&fake_clock);
  }
  void TearDown() override {
    script_manager_destroy();
    sm_detail::set_time_source(nullptr);
  }
  box_counter boxes;
};

// A background slot with a short source text and the given run name.
int prepare_background(const char* text) {
  int index = script_manager_add_background_slot();
  if (index < 0) return index;
  script_manager_get_slot_source_pool(index)->append_string(text);
  sl_run_s* request = script_manager_get_slot_run_record(index);
  std::snprintf(request->run_name, sizeof request->run_name, "RunBackgroundScript");
  request->file_name = script_manager_get_slot_file_name(index);
  request->source = script_manager_get_slot_source_pool(index);
  request->parameters = script_manager_get_slot_parameters(index);
  return index;
}

TEST_F(ScriptManager, ForegroundScriptIsListedThenRetiredAsFinished) {
  auto object = std::make_unique<script>();
  uint64_t handle = object->script_handle;
  std::snprintf(object->file_path, sizeof object->file_path, "/scripts/a.cx");
  int slot = script_manager_register_running(object.get());
  ASSERT_GE(slot, 0);
  EXPECT_EQ(script_manager_register_running(object.get()), slot);  // listed once
  EXPECT_EQ(script_manager_find_running(handle), slot);

  sm_info_s info;
  ASSERT_EQ(script_manager_get_running_info(slot, &info), 0);
  EXPECT_EQ(info.kind, SM_KIND_RUNNING);
  EXPECT_EQ(info.script_handle, handle);
  EXPECT_STREQ(info.file_path, "/scripts/a.cx");
  EXPECT_STREQ(info.script_name, "Cadrel Script");
  EXPECT_EQ(info.start_time, 1000);
  EXPECT_EQ(info.end_time, 0);

  fake_now = 1005;
  object.reset();  // the destructor retires it
  EXPECT_EQ(script_manager_find_running(handle), ERROR_EOD);
  int finished = script_manager_find_finished(handle);
  ASSERT_GE(finished, 0);
  ASSERT_EQ(script_manager_get_finished_info(finished, &info), 0);
  EXPECT_EQ(info.kind, SM_KIND_FINISHED);
  EXPECT_STREQ(info.file_path, "/scripts/a.cx");
  EXPECT_EQ(info.start_time, 1000);
  EXPECT_EQ(info.end_time, 1005);
  EXPECT_EQ(script_manager_get_running_info(slot, &info), ERROR_EOD);  // the slot is free again
}

TEST_F(ScriptManager, BadIndexesAndUnknownHandles) {
  sm_info_s info;
  script stranger;  // never registered
  struct {
    const char* what;
    int result;
    int expected;
  } cases[] = {
      {"running info, negative index", script_manager_get_running_info(-1, &info), ERROR_RANGE},
      {"running info, past the table", script_manager_get_running_info(50, &info), ERROR_RANGE},
      {"finished info, past the list", script_manager_get_finished_info(0, &info), ERROR_RANGE},
      {"free a finished record", script_manager_free_finished_record(3), ERROR_RANGE},
      {"free a running slot", script_manager_free_background_slot(-2), ERROR_RANGE},
      {"retire a null pointer", script_manager_retire_script(nullptr), ERROR_RANGE},
      {"retire an unlisted script", script_manager_retire_script(&stranger), ERROR_EOD},
      {"find an unknown handle", script_manager_find_running(0x7EEFFFFF), ERROR_EOD},
      {"find a finished unknown", script_manager_find_finished(0x7EEFFFFF), ERROR_EOD},
      {"thread start, bad slot", script_manager_thread_start(7), ERROR_RANGE},
      {"start a thread, bad slot", script_manager_start_thread(7, nullptr), ERROR_RANGE},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  EXPECT_EQ(script_manager_get_slot_script(9), nullptr);
  EXPECT_EQ(script_manager_get_slot_file_name(-1), nullptr);
  EXPECT_EQ(script_manager_take_finished_log(0x7EEFFFFF, true), nullptr);
}

TEST_F(ScriptManager, WithoutTheManagerEverythingAnswersNotSupported) {
  script_manager_destroy();
  script object;
  EXPECT_EQ(script_manager_register_running(&object), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(script_manager_add_background_slot(), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(script_manager_find_running(object.script_handle), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(script_manager_get_slot_source_pool(0), nullptr);
}

TEST_F(ScriptManager, FinishedRecordsDropOnlyAfterALaterEndPastTheirTime) {
  auto first = std::make_unique<script>();
  auto second = std::make_unique<script>();
  auto third = std::make_unique<script>();
  uint64_t a = first->script_handle, b = second->script_handle;
  for (script* s : {first.get(), second.get(), third.get()}) script_manager_register_running(s);
  first.reset();  // ends at 1000
  fake_now = 1300;
  EXPECT_GE(script_manager_find_finished(a), 0) << "no later end yet: kept";
  second.reset();  // ends at 1300: the first is dropped
  EXPECT_EQ(script_manager_find_finished(a), ERROR_EOD);
  fake_now = 1420;  // exactly 120 seconds: kept
  third.reset();
  EXPECT_GE(script_manager_find_finished(b), 0);
}

TEST_F(ScriptManager, ScriptThatEndsTheApplicationLeavesNoRecord) {
  auto object = std::make_unique<script>();
  uint64_t handle = object->script_handle;
  script_manager_register_running(object.get());
  object->run_flags |= script::RF_END_APPLICATION;
  object.reset();
  EXPECT_EQ(script_manager_find_running(handle), ERROR_EOD);
  EXPECT_EQ(script_manager_find_finished(handle), ERROR_EOD);
}

TEST_F(ScriptManager, FreedSlotsAreHandedOutAgain) {
  int first = script_manager_add_background_slot();
  ASSERT_GE(first, 0);
  EXPECT_NE(script_manager_get_slot_script(first), nullptr);
  EXPECT_NE(script_manager_get_slot_function_name(first), nullptr);
  int second = script_manager_add_background_slot();
  EXPECT_NE(second, first);
  EXPECT_EQ(script_manager_free_background_slot(first), 0);
  EXPECT_EQ(script_manager_get_slot_script(first), nullptr);
  EXPECT_EQ(script_manager_add_background_slot(), first);
}

TEST_F(ScriptManager, SeveralThreadsRegisterAndRetireAtOnce) {
  constexpr int THREADS = 6, EACH = 60;
  std::vector<std::vector<uint64_t>> handles(THREADS);
  std::atomic<int> failures{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < THREADS; ++t)
    workers.emplace_back([t, &handles, &failures] {
      for (int i = 0; i < EACH; ++i) {
        auto object = std::make_unique<script>();
        handles[t].push_back(object->script_handle);
        int slot = script_manager_register_running(object.get());
        if (slot < 0 || script_manager_find_running(object->script_handle) != slot) ++failures;
        sm_info_s info;
        if (script_manager_get_running_info(slot, &info) != 0 || info.script_handle != object->script_handle)
          ++failures;
      }
    });
  for (auto& w : workers) w.join();
  EXPECT_EQ(failures.load(), 0);
  for (const auto& list : handles)
    for (uint64_t handle : list) {
      EXPECT_EQ(script_manager_find_running(handle), ERROR_EOD);
      EXPECT_GE(script_manager_find_finished(handle), 0);
    }
}

TEST_F(ScriptManager, BackgroundRunEndsInAFinishedRecordWithItsLogs) {
  int slot = prepare_background("int main()\n{\n  return 7;\n}\n");
  ASSERT_GE(slot, 0);
  uint64_t script_handle = script_manager_get_slot_script(slot)->script_handle;
  HANDLE thread = nullptr;
  ASSERT_EQ(script_manager_start_thread(slot, &thread), 0);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(script_manager_is_thread(thread), 1);
  EXPECT_EQ(script_manager_wait_thread(thread, INFINITE), 0);
  EXPECT_EQ(script_manager_wait_thread(thread, 0), 0) << "an ended thread stays signalled";

  uint64_t by_thread = reinterpret_cast<uint64_t>(thread);
  EXPECT_EQ(script_manager_find_running(by_thread), ERROR_EOD);
  int finished = script_manager_find_finished(by_thread);
  ASSERT_GE(finished, 0);
  EXPECT_EQ(script_manager_find_finished(script_handle), finished);
  sm_info_s info;
  ASSERT_EQ(script_manager_get_finished_info(finished, &info), 0);
  EXPECT_STREQ(info.run_name, "RunBackgroundScript");
  EXPECT_EQ(info.thread_handle, by_thread);
  EXPECT_NE(info.error_log, nullptr);
  EXPECT_NE(info.default_output_log, nullptr);

  // Each log can be taken once.
  class log* taken = script_manager_take_finished_log(by_thread, true);
  EXPECT_EQ(taken, info.error_log);
  EXPECT_EQ(script_manager_take_finished_log(by_thread, true), nullptr);
  script::delete_log_class(taken);
}

TEST_F(ScriptManager, WaitingTimesOutWhileTheRunIsHeld) {
  int slot = prepare_background("int main()\n{\n  return 0;\n}\n");
  ASSERT_GE(slot, 0);
  HANDLE thread = nullptr;
  script_manager_lock();  // the thread's first step waits for this lock
  ASSERT_EQ(script_manager_start_thread(slot, &thread), 0);
  EXPECT_EQ(script_manager_start_thread(slot, nullptr), ERROR_CONTEXT) << "one thread per slot";
  EXPECT_EQ(script_manager_wait_thread(thread, 30), 258);
  int running = script_manager_find_running(reinterpret_cast<uint64_t>(thread));
  EXPECT_EQ(running, slot) << "found by its thread handle while it runs";
  script_manager_unlock();
  EXPECT_EQ(script_manager_wait_thread(thread, INFINITE), 0);
  EXPECT_EQ(script_manager_wait_thread(reinterpret_cast<HANDLE>(0x1234), 0), -1);
}

TEST_F(ScriptManager, SlotWithAMissingPartDoesNotRun) {
  script object;
  int slot = script_manager_register_running(&object);  // a foreground slot owns no run parts
  EXPECT_EQ(script_manager_thread_start(slot), static_cast<int>(0xC0000001u));
}

TEST_F(ScriptManager, DestroyWaitsForRunningThreads) {
  for (int i = 0; i < 4; ++i) {
    int slot = prepare_background("int main()\n{\n  return 1;\n}\n");
    ASSERT_EQ(script_manager_start_thread(slot, nullptr), 0);
  }
  EXPECT_EQ(script_manager_destroy(), 0);
  EXPECT_EQ(script_manager_exists(), 0);
}

}  // namespace
