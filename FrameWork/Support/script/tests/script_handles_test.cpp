// The handle table: registering and reusing entries, typed look-ups with
// their checks and use counts, releases (owned, borrowed, by an extension,
// at the script's end), descriptions and statuses.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/core/tests/test_files.h"

using test_files::read_file;

namespace {

// A built-in kind whose class lives elsewhere, released through its row.
std::vector<void*> released;
void count_release(script*, void* object) { released.push_back(object); }
int valid_when_marked(const void* object) { return *static_cast<const int*>(object) == 77 ? 1 : 0; }

class ScriptHandles : public ::testing::Test {
 protected:
  void SetUp() override {
    kept = sl_handles_s::kinds[SL_HANDLE_FILE];
    sl_handles_s::kinds[SL_HANDLE_FILE] = {count_release, valid_when_marked};
    released.clear();
  }
  void TearDown() override { sl_handles_s::kinds[SL_HANDLE_FILE] = kept; }

  sl_handle_kind_s kept;
  int objects[4] = {77, 77, 77, 0};
};

TEST_F(ScriptHandles, FreedEntriesAreTakenAgainFirst) {
  script s;
  ASSERT_EQ(s.register_object(&objects[0], SL_HANDLE_FILE, 5, 0), 0);
  ASSERT_EQ(s.register_object(&objects[1], SL_HANDLE_FILE, 6, 0), 0);
  EXPECT_EQ(s.find_object_index(&objects[1]), 1);
  EXPECT_EQ(s.release_object(&objects[0]), 0);
  EXPECT_EQ(released, (std::vector<void*>{&objects[0]}));
  EXPECT_EQ(s.find_object_index(&objects[0]), ERROR_EOD);
  ASSERT_EQ(s.register_object(&objects[2], SL_HANDLE_FILE, 7, 0), 0);
  EXPECT_EQ(s.find_object_index(&objects[2]), 0);
  sl_handle_s* entry = s.handles.table.at(0);
  EXPECT_EQ(entry->value, 7);
  EXPECT_EQ(entry->use_count, 1);
  EXPECT_GE(entry->age, 0);
  EXPECT_EQ(s.register_object(nullptr, SL_HANDLE_FILE, 0, 0), ERROR_PARAMETER);
}

TEST_F(ScriptHandles, ManyRegistrationsGrowTheTable) {
  script s;
  std::vector<int> many(200, 77);
  for (int& object : many) ASSERT_EQ(s.register_object(&object, SL_HANDLE_FILE, 0, 1), 0);
  EXPECT_EQ(s.find_object_index(&many[199]), 199);
  EXPECT_EQ(s.find_object(&many[150], SL_HANDLE_FILE), &many[150]);
}

TEST_F(ScriptHandles, TypedLookUpsCheckTypeAndObjectAndCountUses) {
  script s;
  auto* pool = new xStringPool("script pool");
  ASSERT_EQ(s.register_object(pool, SL_HANDLE_POOL, 0, 0), 0);
  ASSERT_EQ(s.register_object(&objects[0], SL_HANDLE_FILE, 0, 0), 0);
  ASSERT_EQ(s.register_object(&objects[3], SL_HANDLE_FILE, 0, 0), 0);  // fails its kind's check
  alignas(16) static char blank[8192] = {};
  ASSERT_EQ(s.register_object(blank, SL_HANDLE_POOL, 0, 1), 0);  // not a pool at all

  EXPECT_EQ(s.find_pool_object(pool), pool);
  EXPECT_EQ(s.find_pool_object(pool), pool);
  EXPECT_EQ(s.handles.table.at(0)->use_count, 3);
  EXPECT_EQ(s.find_log_object(pool), nullptr);
  EXPECT_EQ(s.find_object(pool, SL_HANDLE_FILE), nullptr);
  EXPECT_EQ(s.find_object(&objects[0], SL_HANDLE_FILE), &objects[0]);
  EXPECT_EQ(s.find_object(&objects[3], SL_HANDLE_FILE), nullptr);
  EXPECT_EQ(s.find_pool_object(blank), nullptr);
  EXPECT_EQ(s.handles.table.at(3)->use_count, 1);
  EXPECT_EQ(s.find_pool_object(nullptr), nullptr);
  // The default output log is found without registration.
  EXPECT_EQ(s.find_log_object(s.default_output_log()), s.default_output_log());
}

TEST_F(ScriptHandles, TypesOfUnregisteredSpecialHandles) {
  box_counter boxes;  // the extension type has no extension to release it at the end
  script s;
  EXPECT_EQ(s.get_object_type(s.default_output_log()), SL_HANDLE_LOG);
  EXPECT_EQ(s.get_object_type(reinterpret_cast<void*>(SL_APP_LOG_HANDLE)), SL_HANDLE_APPLICATION_LOG);
  EXPECT_EQ(s.get_object_type(&objects[0]), ERROR_EOD);
  ASSERT_EQ(s.register_object(&objects[0], 0x5A000003, 0, 0), 0);
  EXPECT_EQ(s.get_object_type(&objects[0]), 0x5A000003);
}

TEST_F(ScriptHandles, ReleasesOfBorrowedOwnedAndBadHandles) {
  script s;
  ASSERT_EQ(s.register_object(&objects[0], SL_HANDLE_FILE, 0, 1), 0);
  EXPECT_EQ(s.release_object(&objects[0]), 0);
  EXPECT_TRUE(released.empty());  // borrowed: only forgotten
  EXPECT_EQ(s.find_object_index(&objects[0]), ERROR_EOD);

  EXPECT_EQ(s.release_object(&objects[1]), ERROR_EOD);
  EXPECT_EQ(s.release_object(-1), ERROR_SOFT);
  EXPECT_EQ(s.release_object(5), ERROR_SOFT);

  // Owned objects of the classes the table knows are freed by it.
  auto* pool = new xStringPool("owned");
  auto* target = new class log();
  ASSERT_EQ(s.register_object(pool, SL_HANDLE_POOL, 0, 0), 0);
  ASSERT_EQ(s.register_object(target, SL_HANDLE_LOG, 0, 0), 0);
  ASSERT_EQ(s.register_object(s.default_output_log(), SL_HANDLE_LOG, 0, 0), 0);
  EXPECT_EQ(s.release_object(pool), 0);
  EXPECT_EQ(s.release_object(target), 0);
  EXPECT_EQ(s.release_object(s.default_output_log()), 0);
  // The default output log stays the script's.
  EXPECT_EQ(log::is_valid_class(s.default_output_log()), 1);
  EXPECT_GE(s.default_output_log()->add_message(LOG_INFO, "still here"), 0);
}

TEST_F(ScriptHandles, ObjectsStillOwnedGoWithTheScript) {
  {
    script s;
    ASSERT_EQ(s.register_object(&objects[0], SL_HANDLE_FILE, 0, 0), 0);
    ASSERT_EQ(s.register_object(&objects[1], SL_HANDLE_FILE, 0, 1), 0);
    ASSERT_EQ(s.register_object(&objects[2], SL_HANDLE_FILE, 0, 0), 0);
    ASSERT_EQ(s.register_object(new xStringPool("left over"), SL_HANDLE_POOL, 0, 0), 0);
  }
  EXPECT_EQ(released, (std::vector<void*>{&objects[0], &objects[2]}));
}

// ---- Extension types ----

std::vector<int> extension_releases;
script* releasing_script = nullptr;
int release_by_index(sl_dll_session_s* session, int index) {
  // The entry is still there while its extension releases it.
  extension_releases.push_back(index);
  releasing_script = session ? session->owner : nullptr;
  return 0;
}
int describe_ours(sl_dll_session_s*, int type, char* text) {
  if ((type & 0xFF) == 1) std::strcpy(text, "Letter Object");
  return 0;
}

TEST_F(ScriptHandles, ExtensionTypesGoThroughTheirExtension) {
  script_name_table table;
  sl_dll_extension_s extension{};
  extension.group_code = 0x5A000000;
  std::strcpy(extension.display_name, "Letters");
  extension.object_release = release_by_index;
  extension.object_description = describe_ours;
  ASSERT_EQ(table.register_extension(&extension), 0);
  script s;
  s.use_name_table(&table);
  s.dll_session_initialize();
  extension_releases.clear();
  ASSERT_EQ(s.register_object(&objects[0], SL_HANDLE_FILE, 0, 1), 0);
  ASSERT_EQ(s.register_object(&objects[1], 0x5A000001, 0, 0), 0);
  ASSERT_EQ(s.register_object(&objects[2], 0x5B000001, 0, 0), 0);

  char text[SL_HANDLE_TEXT_SIZE];
  EXPECT_EQ(s.get_object_description(&objects[1], text), 0);
  EXPECT_STREQ(text, "Letter Object");
  EXPECT_EQ(s.get_object_description(0x5A000002, text), ERROR_EOD);

  EXPECT_EQ(s.release_object(&objects[1]), 0);
  EXPECT_EQ(extension_releases, (std::vector<int>{1}));
  EXPECT_EQ(releasing_script, &s);
  EXPECT_EQ(s.find_object_index(&objects[1]), ERROR_EOD);

  box_counter boxes;
  EXPECT_EQ(s.release_object(&objects[2]), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(s.find_object_index(&objects[2]), 2);  // the entry stays
  s.handles.table.at(2)->object = nullptr;  // keep the script's end quiet
}

// ---- Descriptions and statuses ----

int task_probe(const void* handle) {
  uintptr_t value = reinterpret_cast<uintptr_t>(handle);
  return value == 0x5001 ? 1 : value == 0x5002 ? 2 : 0;
}
int window_probe(const void* handle) {
  uintptr_t value = reinterpret_cast<uintptr_t>(handle);
  return value == 0x6001 ? 1 : value == 0x6002 ? 2 : 0;
}

TEST_F(ScriptHandles, DescriptionsByType) {
  script s;
  struct row {
    int type;
    const char* text;
    int result;
  } rows[] = {
      {SL_HANDLE_FILE, "Basic File Object", 0},   {SL_HANDLE_XML_PARSE, "Word Parse Object", 0},
      {SL_HANDLE_WORD_PARSE, "Word Parse Object", 0}, {SL_HANDLE_PROCESS, "Process Object (handle)", 0},
      {SL_HANDLE_WORKBOOK, "Data Workbook Object", 0}, {SL_HANDLE_APPLICATION_LOG, "", ERROR_EOD},
      {22, "", ERROR_EOD},                           {0x5A000001, "", ERROR_EOD},
  };
  for (const row& r : rows) {
    char text[SL_HANDLE_TEXT_SIZE] = "x";
    EXPECT_EQ(s.get_object_description(r.type, text), r.result) << r.type;
    EXPECT_STREQ(text, r.text) << r.type;
  }
}

TEST_F(ScriptHandles, DescriptionsAndStatusesByObject) {
  sl_handle_probes_s kept_probes = sl_handles_s::probes;
  sl_handles_s::probes = {task_probe, window_probe};
  script s;
  ASSERT_EQ(s.register_object(&objects[0], SL_HANDLE_FILE, 0, 0), 0);
  ASSERT_EQ(s.register_object(&objects[1], SL_HANDLE_FILE, 0, 1), 0);
  auto handle = [](uintptr_t value) { return reinterpret_cast<const void*>(value); };
  struct row {
    const void* object;
    const char* description;
    int description_result;
    const char* status;
    int status_result;
  } rows[] = {
      {nullptr, "NULL_HANDLE", 0, "(null)", 0},
      {handle(~uintptr_t(0)), "(invalid)", 0, "(invalid)", 0},
      {&objects[0], "Basic File Object", 0, "Managed", 0},
      {&objects[1], "Basic File Object", 0, "Barrowed", 0},
      {handle(s.script_handle), "Script", 0, "External", 0},
      {handle(0x5001), "Task Active", 0, "External", 0},
      {handle(0x5002), "Task Retired", 0, "External", 0},
      {handle(0x6001), "Console Object", 0, "External", 0},
      {handle(0x6002), "Window Handle", 0, "External", 0},
      {&objects[2], "Invalid Handle", ERROR_EOD, "Invalid/Unmanaged", ERROR_EOD},
  };
  for (const row& r : rows) {
    char text[SL_HANDLE_TEXT_SIZE];
    EXPECT_EQ(s.get_object_description(r.object, text), r.description_result) << r.description;
    EXPECT_STREQ(text, r.description);
    EXPECT_EQ(s.get_object_status(r.object, text), r.status_result) << r.status;
    EXPECT_STREQ(text, r.status);
  }
  sl_handles_s::probes = kept_probes;
}

// ---- Image objects ----

struct image_calls {
  std::vector<std::string> loads;  // "bitmap path" or "icon path WxH"
  int deleted = 0;
};
image_calls calls;
HANDLE fake_bitmap(const char* path, int*) {
  calls.loads.push_back(std::string("bitmap ") + path);
  return reinterpret_cast<HANDLE>(0x100);
}
HANDLE fake_icon(const char* path, int width, int height, int*) {
  calls.loads.push_back("icon " + std::string(path) + " " + std::to_string(width) + "x" + std::to_string(height));
  return reinterpret_cast<HANDLE>(0x200);
}
void fake_free(HANDLE) { calls.deleted++; }

class ScriptImageObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    kept = sl_resource_object::system;
    sl_resource_object::system = {fake_bitmap, fake_icon, fake_free, fake_free};
    // Temporary names need the program's prefix, which start-up sets.
    std::memcpy(kept_base, support::app()->tmp_base, sizeof kept_base);
    std::strcpy(support::app()->tmp_base, "cxt");
    calls = image_calls{};
    add("IDB_LOGO", SL_RESOURCE_BITMAP, "BMdata");
    add("IDI_APP", SL_RESOURCE_ICON, "ICON");
    add("IDD_MAIN", SL_RESOURCE_DIALOG, "dialog");
  }
  void TearDown() override {
    sl_resource_object::system = kept;
    std::memcpy(support::app()->tmp_base, kept_base, sizeof kept_base);
  }
  void add(const char* name, uint32_t type, const std::string& bytes) {
    sl_resource_s entry{};
    std::snprintf(entry.name, sizeof entry.name, "%s", name);
    entry.type = type;
    entry.length = static_cast<uint32_t>(bytes.size());
    ASSERT_EQ(s.process_resources_put_data(bytes.data(), entry.length, &entry.offset), 0);
    ASSERT_GE(s.process_resources_add_entry(&entry), 0);
  }

  sl_image_system_s kept;
  char kept_base[sizeof support::app()->tmp_base];
  script s;
};

TEST_F(ScriptImageObjects, ResourcesGoThroughATemporaryFileKeptUntilRelease) {
  sl_resource_s found{};
  EXPECT_EQ(s.find_resource("IDI_APP", &found), 1);
  EXPECT_EQ(found.type, SL_RESOURCE_ICON);
  EXPECT_EQ(s.find_resource("idi_app", nullptr), ERROR_EOD);

  sl_resource_object image(&s);
  ASSERT_EQ(image.load_bitmap_resource("IDB_LOGO"), 0);
  std::string temporary = image.temp_path;
  ASSERT_FALSE(temporary.empty());
  EXPECT_EQ(read_file(temporary), "BMdata");
  EXPECT_EQ(calls.loads, (std::vector<std::string>{"bitmap " + temporary}));
  EXPECT_EQ(image.bitmap, reinterpret_cast<HANDLE>(0x100));
  EXPECT_EQ(image.release(), 0);
  EXPECT_EQ(calls.deleted, 1);
  EXPECT_FALSE(std::filesystem::exists(temporary));
  EXPECT_EQ(image.temp_path[0], 0);
}

TEST_F(ScriptImageObjects, WrongKindsAndMissingNames) {
  sl_resource_object image(&s);
  EXPECT_EQ(image.load_bitmap_resource("IDI_APP"), ERROR_CONTEXT);
  EXPECT_STREQ(s.last_error_text, "'IDI_APP' - expected bitmap");
  EXPECT_EQ(image.load_bitmap_resource("NOPE"), static_cast<int>(0x85000002u));
  EXPECT_STREQ(s.last_error_text, "'NOPE' - expected bitmap resource");
  EXPECT_EQ(image.load_icon_resource("IDB_LOGO", 16, 16), static_cast<int>(0x84001396u));
  EXPECT_STREQ(s.extended_error_text, "['IDB_LOGO' - expected icon]");
  EXPECT_EQ(image.load_image("IDD_MAIN"), ERROR_CONTEXT);
  EXPECT_STREQ(s.last_error_text, "'IDD_MAIN' - expected image type resource");
  EXPECT_EQ(image.load_image("NOPE"), static_cast<int>(0x85000002u));
  EXPECT_TRUE(calls.loads.empty());
}

TEST_F(ScriptImageObjects, LoadImageChoosesByExtensionThenByResource) {
  sl_resource_object image(&s);
  EXPECT_EQ(image.load_image("/pictures/a.BMP"), 0);
  EXPECT_EQ(image.load_image("/pictures/b.ico"), 0);
  EXPECT_EQ(image.load_bitmap_resource("/pictures/c.bmp"), 0);  // no entry, but a file name
  EXPECT_EQ(image.load_icon_resource("IDI_APP", 32, 48), 0);
  EXPECT_EQ(image.load_icon_resource("/pictures/d.ico", 32, 48), 0);  // files at the system's size
  ASSERT_EQ(calls.loads.size(), 5u);
  EXPECT_EQ(calls.loads[0], "bitmap /pictures/a.BMP");
  EXPECT_EQ(calls.loads[1], "icon /pictures/b.ico 0x0");
  EXPECT_EQ(calls.loads[2], "bitmap /pictures/c.bmp");
  EXPECT_EQ(calls.loads[3], "icon " + std::string(image.temp_path) + " 32x48");
  EXPECT_EQ(calls.loads[4], "icon /pictures/d.ico -1x-1");
}

TEST_F(ScriptImageObjects, WithoutAnImageSystemLoadsFailAsTheSystemsError) {
  sl_resource_object::system = sl_image_system_s{};
  sl_resource_object image(&s);
  EXPECT_EQ(image.load_image("/pictures/a.bmp"), ERROR_WINDOWS_API | 120);
}

TEST_F(ScriptImageObjects, RegisteredImagesAreReleasedWithTheScript) {
  std::string temporary;
  {
    script owner;
    sl_resource_s entry{};
    std::strcpy(entry.name, "IDB");
    entry.type = SL_RESOURCE_BITMAP;
    entry.length = 2;
    ASSERT_EQ(owner.process_resources_put_data("BM", 2, &entry.offset), 0);
    ASSERT_GE(owner.process_resources_add_entry(&entry), 0);
    auto* image = new sl_resource_object(&owner);
    ASSERT_EQ(image->load_bitmap_resource("IDB"), 0);
    temporary = image->temp_path;
    ASSERT_EQ(owner.register_object(image, SL_HANDLE_IMAGE, 0, 0), 0);
    EXPECT_EQ(owner.find_resource_object(image), image);
  }
  EXPECT_EQ(calls.deleted, 1);
  EXPECT_FALSE(std::filesystem::exists(temporary));
}

// ---- Records and logs ----

TEST(ScriptStructures, SizeStampAndClassNameBothCount) {
  struct record {
    uint32_t size;
    char name[28];
  };
  struct row {
    record value;
    int valid;
  } rows[] = {
      {{64, "sl_csv_s"}, 1},
      {{65, "sl_csv_s"}, 0},
      {{64, "sl_csv"}, 0},
      {{64, "sl_csv_s_too"}, 0},
  };
  for (const row& r : rows)
    EXPECT_EQ(script::is_valid_structure(&r.value, SL_CSV_SIZE, "sl_csv_s"), r.valid) << r.value.name;
  EXPECT_EQ(script::is_valid_structure(nullptr, SL_CSV_SIZE, "sl_csv_s"), 0);
}

TEST(ScriptStructures, SheetsAndWorkbooksAreCheckedByTheirStamps) {
  struct stamped {
    uint32_t size;
    char name[28];
  };
  // The stamps serve until the data functions fill in their class checks,
  // which an earlier test of the program may have made them do.
  struct stamps_only {
    decltype(sl_handle_kind_s::is_valid) kept[2] = {sl_handles_s::kinds[SL_HANDLE_DATA_SHEET].is_valid,
                                                    sl_handles_s::kinds[SL_HANDLE_WORKBOOK].is_valid};
    stamps_only() { sl_handles_s::kinds[SL_HANDLE_DATA_SHEET].is_valid = sl_handles_s::kinds[SL_HANDLE_WORKBOOK].is_valid = nullptr; }
    ~stamps_only() {
      sl_handles_s::kinds[SL_HANDLE_DATA_SHEET].is_valid = kept[0];
      sl_handles_s::kinds[SL_HANDLE_WORKBOOK].is_valid = kept[1];
    }
  } stamps;
  stamped sheet{SL_DATA_SHEET_STAMP, "data_sheet"}, workbook{SL_DATA_WORKBOOK_STAMP, "data_workbook"};
  stamped sheet_named_wrong{SL_DATA_SHEET_STAMP, "data_workbook"};
  script s;
  for (stamped* object : {&sheet, &sheet_named_wrong}) ASSERT_EQ(s.register_object(object, SL_HANDLE_DATA_SHEET, 0, 1), 0);
  ASSERT_EQ(s.register_object(&workbook, SL_HANDLE_WORKBOOK, 0, 1), 0);
  EXPECT_EQ(static_cast<void*>(s.find_data_sheet_object(&sheet)), static_cast<void*>(&sheet));
  EXPECT_EQ(s.find_data_sheet_object(&sheet_named_wrong), nullptr);
  EXPECT_EQ(s.find_data_sheet_object(&workbook), nullptr);
  EXPECT_EQ(static_cast<void*>(s.find_data_workbook_object(&workbook)), static_cast<void*>(&workbook));
}

TEST(ScriptCallerLog, OnlyOneCallersDefaultLog) {
  class log first, second;
  script s;
  EXPECT_EQ(s.set_caller_default_log_class(&first), 0);
  EXPECT_EQ(s.default_output_log(), &first);
  EXPECT_EQ(s.set_caller_default_log_class(&second), ERROR_SOFT);
  EXPECT_EQ(s.default_output_log(), &first);
}

TEST_F(ScriptHandles, HandleVariablesReleaseTheirObjectsThroughTheRegistry) {
  script s;
  ASSERT_EQ(s.register_object(&objects[0], SL_HANDLE_FILE, 0, 0), 0);
  ASSERT_GE(s.global_pool()->add_variable("h", static_cast<void*>(&objects[0])), 0);
  ASSERT_GE(s.global_pool()->add_variable("stranger", static_cast<void*>(&objects[1])), 0);
  EXPECT_EQ(s.global_pool()->destroy_objects(0), 0);
  // The registered object went through its kind's release; the one the
  // registry never held is only forgotten.
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0], &objects[0]);
  EXPECT_EQ(s.find_object_index(&objects[0]), ERROR_EOD);
}

}  // namespace
