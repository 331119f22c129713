// The library's start-up: the record check, the module object and its menu
// functions and named datum, and the script group with its session objects.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "FrameWork/Collaboration/core/tests/collab_fixture.h"
#include "FrameWork/Collaboration/module/collab_module.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_control_detail.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "Platform/user_interface.h"

namespace {

// The menu functions' codes, as the frame module's function table defines them.
const std::pair<int, const char*> COLLABORATE_FUNCTIONS[] = {
    {10210, "COLLABORATE_CALENDAR_NEW"},        {10211, "COLLABORATE_CALENDAR"},
    {10201, "COLLABORATE_FILE_OPEN"},           {10261, "COLLABORATE_LOCK_LOCK"},
    {10262, "COLLABORATE_LOCK_UNLOCK"},         {10241, "COLLABORATE_NOTE_NEW"},
    {10244, "COLLABORATE_NOTE_LIST"},           {10221, "COLLABORATE_NOTIFY_NEW"},
    {10223, "COLLABORATE_NOTIFY_NEW_ENTERPRISE"}, {10224, "COLLABORATE_NOTIFY_NEW_ENTRY"},
    {10225, "COLLABORATE_NOTIFY_NEW_PROJECT"},  {10226, "COLLABORATE_NOTIFY_NEW_USER"},
    {10227, "COLLABORATE_NOTIFY_LIST"},         {10231, "COLLABORATE_RISK_NEW"},
    {10232, "COLLABORATE_RISK_LIST"},           {10251, "COLLABORATE_ROLES_NEW"},
    {10252, "COLLABORATE_ROLES_MANAGE"},        {10282, "COLLABORATE_TASK_NEW"},
    {10284, "COLLABORATE_TASK_NEW_ENTERPRISE"}, {10285, "COLLABORATE_TASK_NEW_ENTRY"},
    {10286, "COLLABORATE_TASK_NEW_PROJECT"},    {10287, "COLLABORATE_TASK_NEW_USER"},
    {10281, "COLLABORATE_TASK_LIST"},           {10291, "COLLABORATE_TOOLS_POPUP"},
    {10292, "COLLABORATE_TOOLS_TASK_TMP"},      {10293, "COLLABORATE_TOOLS_NOTIFY_TMP"},
    {10297, "COLLABORATE_UAC"},
};

// Builds the menu table on first use and never frees it, because the application record's menu
// pointer is set to it and may be used after the test that set it.
menu_support& menu_with_collaboration_functions() {
  static menu_support* menu = [] {
    auto* made = new menu_support;
    made->load_functions(nullptr, 0, 0, 1);  // an empty table, filled below
    for (const auto& [id, code] : COLLABORATE_FUNCTIONS) {
      // Zeroed first, so the fields not set here are empty.
      menu_function_s record{};
      record.FunctionID = id;
      std::strcpy(record.FunctionCode, code);
      std::strcpy(record.LongDescription, code);
      made->add_function_record(&record);
    }
    return made;
  }();
  return *menu;
}

// Walks the whole module table, skipping empty slots, so a second registration under the same name
// would show as 2.
int modules_named(const char* name) {
  int count = 0;
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; ++slot) {
    dll_control* module = app_control::get_dll_control_class(slot);
    if (module != nullptr && std::strcmp(module->name, name) == 0) ++count;
  }
  return count;
}

// The module registers once per process: the scripts' tests start it too,
// and may have started it before this test.
TEST(CollabModule, StartsUpRegistersAndAnswers) {
  // The refused record below must report its error on stderr, where the test captures it.
  platform::ui_set_quiet(false);
  // 0 or 1, depending on whether another test has started the module already. The refusal is
  // checked against this number, not against 0.
  const int started = modules_named("Collaboration");
  auto bad = std::make_unique<dll_control_s>();
  std::memset(bad.get(), 0, sizeof *bad);
  bad->cs_size = 84623;
  testing::internal::CaptureStderr();
  // The code has its top bit set and is negative as an int, which is what makes set_app_data stop.
  // The cast allows the comparison with the unsigned constant.
  EXPECT_EQ(static_cast<uint32_t>(collaboration::set_app_data(bad.get())), 0xC6000000u);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Internal Error #1 \"set_app_data()\""), std::string::npos) << said;
  EXPECT_NE(said.find("qvxcollab.dll"), std::string::npos) << said;
  EXPECT_EQ(modules_named("Collaboration"), started) << "a wrong record registers nothing";
  // The refused record was not kept, so app() still answers with the default record.
  EXPECT_STREQ(collaboration::app()->app_name, "Quorvane Default DLL");
  EXPECT_EQ(collaboration::app()->hResult, INVALID_HANDLE_VALUE);

  collab_testing::record_scope scope;
  const int slot = collaboration::set_app_data(scope.record.get());
  // An ASSERT, because the slot is used below to fetch the module.
  ASSERT_GE(slot, 0);
  EXPECT_EQ(collaboration::app(), scope.record.get());
  // One whether this call registered the module or found it registered.
  EXPECT_EQ(modules_named("Collaboration"), 1);
  dll_control* module = app_control::get_dll_control_class(slot);
  EXPECT_STREQ(module->description, "Collaboration to control tasks, notification and access control.");
  EXPECT_EQ(module->flags, 1u);
  // The version is 0x00620006 read from its lowest byte up: 06, 00, then 62, which is the letter
  // b.
  EXPECT_EQ(module->version[0], 6);
  EXPECT_EQ(module->version[1], 0);
  EXPECT_EQ(module->version[2], 'b');
  EXPECT_EQ(collaboration::set_app_data(scope.record.get()), slot) << "registered once";

  // After start-up: the 27 functions under the module's view code, each one
  // of the frame's COLLABORATE_ functions.
  support::app()->menu = &menu_with_collaboration_functions();
  ASSERT_EQ(module->post_startup(), 0);
  // The table is shared by all views, so the loop picks out the pairs under this module's view
  // code.
  const mem_acd_s* table = app_control::detail::view_function_table();
  const auto* pairs = static_cast<const app_control::detail::view_function_s*>(table->pointer);
  std::vector<std::string> codes;
  for (int i = 0; i < table->used; ++i) {
    if (pairs[i].view_type != collab_module::VIEW_CODE) continue;
    char code[64] = {};
    // Turns the identifier into its code through the menu table installed above. An identifier
    // missing from that table fails here.
    ASSERT_GE(menu_static::find_function(static_cast<int>(pairs[i].function_id), code, nullptr), 0);
    codes.push_back(code);
  }
  // MENU_FUNCTIONS has 28 entries with its closing 0, which must not be registered. The exact size
  // also keeps the index in the next loop within COLLABORATE_FUNCTIONS.
  ASSERT_EQ(codes.size(), 27u);
  // Compared position by position, so both lists must keep the same order.
  for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(codes[i], COLLABORATE_FUNCTIONS[i].second);

  // The named datum in any capitals: the task list.
  xStringPool pool;
  // An array and not a literal, because the request is passed as a writable char pointer.
  char request[64] = "Columns: fl";
  ASSERT_EQ(app_control::get_named_data("tasklist", request, &pool), 0);
  // The length comes from the pool, so the text is taken whole and not just up to a first zero
  // byte.
  const std::string html(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
  EXPECT_NE(html.find("(No Entries)"), std::string::npos) << html;
  EXPECT_NE(html.find("<table"), std::string::npos) << html;

  // The menu functions check code lists against the same table.
  char bad_code[128];
  // Leading, trailing and repeated blanks are skipped, and the empty list on the next line is
  // valid too.
  EXPECT_EQ(collaboration::validate_function_codes("  COLLABORATE_UAC    COLLABORATE_TASK_NEW  ", bad_code), 0);
  EXPECT_EQ(collaboration::validate_function_codes("", bad_code), 0);
  // A tab separates codes as a blank does. Two of the three codes are unknown, and the first of
  // them, FILE_NOPE, is the one reported.
  EXPECT_EQ(collaboration::validate_function_codes("COLLABORATE_UAC\tFILE_NOPE COLLABORATE_X", bad_code), ERROR_SOFT);
  EXPECT_STREQ(bad_code, "FILE_NOPE");

  // Scripts: the group's names are known; those without a handler set nothing.
  const std::string printed = script_testing::run_script(
      "int main() {\n"
      "  SetLastError(0);\n"
      "  OpenCollaborationStore();\n"
      "  printf(\"%08X|\", GetLastError());\n"
      "  GetTaskCount(0);\n"
      "  CloseCollaborationStore();\n"
      "  printf(\"%08X\\n\", GetLastError());\n"
      "  return 0;\n"
      "}\n");
  // Opening and closing the store have codes without a handler, so the last error set to 0 at the
  // start is still 0. GetTaskCount(0) asks for all locations and must not set an error either.
  EXPECT_EQ(printed, "00000000|00000000\n");
  // Must come before scope ends and takes its record with it, or app() would keep pointing at that
  // record.
  collab_app::keep_record(nullptr);
}

TEST(CollabModule, EachSessionHasItsOwnObject) {
  // The braces zero the session data, so both slots start without an object.
  sl_dll_session_s first{}, second{};
  // The owners are made-up addresses, only stored and compared. Each dispatch below passes a null
  // call and so returns before a handler could use them.
  first.owner = reinterpret_cast<script*>(0x1000);
  second.owner = reinterpret_cast<script*>(0x2000);
  EXPECT_EQ(collaboration::script_function_dispatch(&first, 0x51000010, nullptr), 0);
  // This code has a handler, but the null call keeps it from running; the object is made all the
  // same.
  EXPECT_EQ(collaboration::script_function_dispatch(&second, 0x51000025, nullptr), 0);
  collaboration* a = *reinterpret_cast<collaboration**>(first.data);
  collaboration* b = *reinterpret_cast<collaboration**>(second.data);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->script_handle, first.owner);
  EXPECT_EQ(b->script_handle, second.owner);
  EXPECT_EQ(collaboration::script_function_dispatch(&first, 0x51000021, nullptr), 0);
  EXPECT_EQ(*reinterpret_cast<collaboration**>(first.data), a) << "made once per session";
  EXPECT_EQ(collaboration::script_destroy(&first), 0);
  EXPECT_EQ(collaboration::script_destroy(&second), 0);
  EXPECT_EQ(*reinterpret_cast<collaboration**>(first.data), nullptr);
  // The first call cleared the slot, so this one finds null and has nothing to delete.
  EXPECT_EQ(collaboration::script_destroy(&first), 0) << "an empty slot is no failure";
}

}  // namespace
