// The module's start-up: the record check, the module row as scripts see
// it, the settings and script group it registers, the new-file entries and
// the accepted formats.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "FrameWork/TextEdit/module/text_view_control.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "Platform/user_interface.h"

namespace {

// Finds the module's slot by the address of its one object; -1 means it is not registered.
int module_slot() {
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; ++slot)
    if (app_control::get_dll_control_class(slot) == &text_view_module::module_object()) return slot;
  return -1;
}

// Feeds set_app_data two refused stamps and one accepted one, and checks what each leaves behind:
// the record in use, the number of message boxes and the module table.
TEST(TextViewStartUp, TheRecordStampDecides) {
  const dll_control_s* standby = textview::standby_record();
  EXPECT_STREQ(standby->app_name, "Quorvane Default DLL");
  EXPECT_STREQ(standby->app_title, "Quorvane Default DLL");
  EXPECT_EQ(standby->hResult, INVALID_HANDLE_VALUE);
  EXPECT_EQ(standby->hfADM, INVALID_HANDLE_VALUE);
  EXPECT_NE(std::strstr(standby->app_path, "qvxtextview"), nullptr) << standby->app_path;

  // Boxes are still counted while quiet, which the loop relies on.
  platform::ui_set_quiet(true);
  // The refused stamps lie directly on either side of the accepted 84624, so the check must be for
  // equality and not for a minimum. The accepted row comes last because the refused ones expect
  // the stand-by record to be still in use.
  struct row {
    uint32_t stamp;
    int result;
  } rows[] = {{84623, ERROR_PARAMETER}, {84625, ERROR_PARAMETER}, {84624, 0}};
  // Static because the module keeps a pointer to the accepted record, not a copy, as the loop
  // checks.
  static dll_control_s record;
  // Null puts the stand-by record back, whatever an earlier test left in place.
  textview::keep_app_record(nullptr);
  // The module table has no way back: a start-up earlier in this process
  // left the module registered, and a refused record must leave the table as
  // it found it.
  const int slot_before = module_slot();
  for (const row& r : rows) {
    // A copy of the real record with only the stamp changed, so nothing else can cause a refusal.
    std::memcpy(&record, support::app(), sizeof record);
    record.cs_size = r.stamp;
    const uint64_t boxes = platform::ui_box_count();
    EXPECT_EQ(text_view_control::set_app_data(&record), r.result) << r.stamp;
    if (r.result < 0) {
      EXPECT_EQ(platform::ui_box_count(), boxes + 1) << r.stamp;
      EXPECT_EQ(textview::app(), textview::standby_record()) << "the stand-by record stays";
      EXPECT_EQ(module_slot(), slot_before) << "nothing registered";
    } else {
      EXPECT_EQ(platform::ui_box_count(), boxes);
      EXPECT_EQ(textview::app(), &record);
    }
  }
  platform::ui_set_quiet(false);
  // A second start-up registers nothing twice.
  ASSERT_EQ(text_view_control::set_app_data(&record), 0);
  // Counts matching slots over the whole of both tables, since stopping at the first match would
  // hide a duplicate.
  int modules = 0, settings = 0;
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; ++slot)
    if (app_control::get_dll_control_class(slot) == &text_view_module::module_object()) ++modules;
  for (int slot = 0; slot < app_settings::SETTINGS_TABLE_SIZE; ++slot)
    if (app_settings::get_dll_settings_class(slot) == &tv_option_sets::settings()) ++settings;
  EXPECT_EQ(modules, 1);
  EXPECT_EQ(settings, 1);
  EXPECT_STREQ(tv_option_sets::settings().name, "Text View");
  // Only the top byte is compared, so the group is found by its 0x47 prefix whatever its lower
  // bits are.
  const int group = script_name_table::process()->find_extension(0x47000000u, 0xFF000000u);
  ASSERT_GE(group, 0);
  EXPECT_STREQ(script_name_table::process()->extension(group)->display_name, "Text View");
  // Gives the process its own record back, so that later tests do not work on the local copy.
  textview::keep_app_record(support::app());
  ASSERT_EQ(text_view_control::set_app_data(support::app()), 0);
}

TEST(TextViewStartUp, TheModuleRowAsScriptsSeeIt) {
  // Starting up again is harmless when the module is already registered, and lets this test run
  // alone.
  ASSERT_EQ(text_view_control::set_app_data(support::app()), 0);
  const int slot = module_slot();
  ASSERT_GE(slot, 0);
  const tv_dll_control& module = text_view_module::module_object();
  EXPECT_STREQ(module.description,
               "Module for the creation and editing of plain text, XML, HTML Code, Cadrel and more.");
  // Only the low 16 bits are compared; higher ones such as 0x10000 are tested with the new-file
  // entries.
  EXPECT_EQ(module.flags & 0xFFFF, 8u);
  // Both type lists end with a zero entry, which is not counted.
  int opens = 0, prints = 0;
  while (module.open_types[opens] != 0) ++opens;
  while (module.print_types[prints] != 0) ++prints;
  EXPECT_EQ(opens, 23);
  EXPECT_EQ(prints, 24);
  EXPECT_EQ(module.print_types[22], 6913u);

  // The slot number is written into the script's source, since it depends on what else the process
  // has registered.
  const std::string out = script_testing::run_script(
      "int main() {\n string r[];\n r = _GetDLLControl(" + std::to_string(slot) +
      ");\n printf(\"%s|%s|%s|%s\\n\", r[\"Name\"], r[\"Version\"], r[\"ViewType\"], r[\"Module\"]);\n"
      " printf(\"%s\\n\", r[\"OpenFileTypes\"]);\n printf(\"%s\\n\", r[\"PrintFileTypes\"]);\n"
      " return 0;\n}\n");
  EXPECT_EQ(out.substr(0, out.find('\n')), "Text View|6.0b|0x00000007|libqvxtextview.so") << out;
  // The two type lists, one line each: 23 and 24 codes, 6913 only printed.
  const size_t second = out.find('\n') + 1, third = out.find('\n', second) + 1;
  // Counts codes by their "0x" prefix, stepping two characters past each hit so that none is
  // counted twice.
  auto codes = [](const std::string& line) {
    int n = 0;
    for (size_t at = line.find("0x"); at != std::string::npos; at = line.find("0x", at + 2)) ++n;
    return n;
  };
  const std::string opened = out.substr(second, third - second), printed = out.substr(third);
  EXPECT_EQ(codes(opened), 23) << opened;
  EXPECT_EQ(codes(printed), 24) << printed;
  // 0x00001B01 is 6913, the type checked at index 22 of the print list above.
  EXPECT_EQ(opened.find("0x00001B01"), std::string::npos);
  EXPECT_NE(printed.find("0x00001B01"), std::string::npos);
  EXPECT_EQ(opened.substr(0, 10), "0x00001801");
}

// Runs post_startup with the EDGAR flag off and then on in the same process, so the second pass
// also shows that the entries are rewritten and not kept from the first.
TEST(TextViewStartUp, NewFileEntriesFollowEdgarMode) {
  tv_dll_control& module = text_view_module::module_object();
  // The flags belong to the record shared by all tests; they are put back at the end.
  const uint64_t saved = textview::app()->flags;
  struct row {
    bool edgar;
    const char* title;
    const char* description;
  } rows[] = {
      {false, "Plain text (.txt)", "Create a Print Image text document, HTML, XML or script."},
      {true, "EDGAR ASCII (.txt)", "Create an EDGAR ASCII text document or a Print Image text document."},
  };
  for (const row& r : rows) {
    if (r.edgar) textview::app()->flags |= textview::APP_EDGAR_MODE;
    else textview::app()->flags &= ~textview::APP_EDGAR_MODE;
    ASSERT_EQ(module.post_startup(), 0);
    EXPECT_STREQ(module.new_views[0].sort_code, "C50 TV");
    EXPECT_EQ(module.new_views[0].file_type, 6145u);
    EXPECT_EQ(module.new_views[0].command_id, 11271u);
    EXPECT_STREQ(module.new_views[0].title, r.title);
    EXPECT_STREQ(module.new_views[0].description, r.description);
    EXPECT_STREQ(module.new_views[1].sort_code, "Z00 CX");
    EXPECT_EQ(module.new_views[1].file_type, 26640u);
    EXPECT_EQ(module.new_views[1].command_id, 11264u);
    EXPECT_STREQ(module.new_views[1].title, "Cadrel Script (.cx, .ms)");
    // The entries at 2, 3 and 4 carry a file type but no title, and a zero type at 5 ends the
    // list.
    const uint32_t only_types[] = {6162, 26626, 26627};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(module.new_views[2 + i].file_type, only_types[i]);
      EXPECT_EQ(module.new_views[2 + i].title, nullptr);
    }
    EXPECT_EQ(module.new_views[5].file_type, 0u);
    EXPECT_TRUE(module.flags & 0x10000);
  }
  textview::app()->flags = saved;
}

TEST(TextViewStartUp, AcceptedFormatsAndClassNames) {
  // A position is an index into the accepted formats, so 0 is a valid answer and not a failure.
  // 6402, one above the accepted 6401, shows that the match is exact.
  struct row {
    int format, position;
  } rows[] = {{4096, 0}, {6145, 1}, {6401, 3}, {26640, 28}, {26632, 29}, {31489, 39}, {6402, ERROR_EOD}, {0, ERROR_EOD},
              {-1, ERROR_EOD}};
  for (const row& r : rows) EXPECT_EQ(text_view_control::find_accepted_format(r.format), r.position) << r.format;
  char name[64];
  EXPECT_EQ(text_view_control::get_container_class(name), 0);
  EXPECT_STREQ(name, "text_view_control");
  EXPECT_EQ(text_view_control::get_edit_class(name), 0);
  EXPECT_STREQ(name, "text_view");
}

TEST(TextViewStartUp, TheViewFunctionListsHaveTheirLengths) {
  // Ranges count as one entry here; the base list names 156 ids.
  int lengths[4] = {};
  // Each function list ends with a null pointer.
  for (int i = 0; i < 4; ++i)
    for (const char* const* f = text_view_module::view_function_lists[i].functions; *f; ++f) ++lengths[i];
  EXPECT_EQ(lengths[0], 156);
  EXPECT_EQ(lengths[2], 27);
  EXPECT_EQ(lengths[3], 33);
}

TEST(TextViewScript, TheOpenFunctionWithoutAFrame) {
  ASSERT_EQ(text_view_control::set_app_data(support::app()), 0);
  HWND saved = support::app()->hwFrame;
  // Without a frame window the script function has to fail by returning a null handle and setting
  // the error code, which the script prints as 1 and 0x8A000000.
  support::app()->hwFrame = nullptr;
  const std::string out = script_testing::run_script(
      "int main() {\n handle h;\n h = TextViewOpenFile(\"/tmp/none.txt\");\n"
      " printf(\"%d 0x%08X\\n\", h == NULL, GetLastError());\n return 0;\n}\n");
  EXPECT_EQ(out, "1 0x8A000000\n");
  // The record is shared with the other tests, so its frame handle is restored.
  support::app()->hwFrame = saved;
}

}  // namespace
