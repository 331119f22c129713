// Data objects and meta data: allocation and size rules, sections opened
// and closed, an object made without memory growing, files written and
// loaded, and values kept with pools and text documents.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/script/script_handles.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class data_object_test : public functions_test {
 public:
  void* make(const char* descriptor, int allocation = -1) {
    start().astring(descriptor);
    if (allocation >= 0) integer(allocation);
    EXPECT_EQ(run(&script::data_object_create), 0);
    return handle_result();
  }
  uint32_t ask(handler h, void* object) {
    start().handle(object);
    EXPECT_EQ(run(h), 0);
    return code();
  }
  uint32_t two(handler h, void* object, int a, int b) {
    start().handle(object).integer(a).integer(b);
    EXPECT_EQ(run(h), 0);
    return code();
  }
  uint32_t set_size(void* object, int size) {
    start().handle(object).integer(size);
    EXPECT_EQ(run(&script::data_object_set_size), 0);
    return code();
  }
  std::string descriptor(void* object) {
    start().handle(object);
    EXPECT_EQ(run(&script::data_object_get_descriptor), 0);
    return text();
  }
};

TEST_F(data_object_test, CreationAndSizes) {
  void* data = make("abc", 100);
  EXPECT_EQ(ask(&script::data_object_get_allocation, data), 4096u);
  EXPECT_EQ(ask(&script::data_object_get_size, data), 0u);
  EXPECT_EQ(descriptor(data), "abc");
  EXPECT_EQ(descriptor(make("", 1)), "(default)");
  struct row {
    int size;
    uint32_t allocation, used;
  } rows[] = {{100, 4096, 100}, {4095, 4096, 4095}, {5000, 8192, 5000}, {-100, 4096, 100}};
  for (const row& r : rows) {
    EXPECT_EQ(set_size(data, r.size), r.allocation) << r.size;
    EXPECT_EQ(ask(&script::data_object_get_size, data), r.used) << r.size;
  }
  start().astring("0123456789abcdef");
  EXPECT_EQ(run(&script::data_object_create), SP_ERROR_TOO_LONG);
  EXPECT_EQ(ask(&script::data_object_get_size, this), 0u);
  EXPECT_EQ(last_error(), 0x85000006u);
  start().handle(data).astring("0123456789abcdef");
  ASSERT_EQ(run(&script::data_object_set_descriptor), 0);
  EXPECT_EQ(code(), 0xC6000002u);
  start().handle(data).astring("0123456789abcde");
  ASSERT_EQ(run(&script::data_object_set_descriptor), 0);
  EXPECT_EQ(descriptor(data), "0123456789abcde");
}

TEST_F(data_object_test, ObjectsWithoutMemoryReserveItWhenTheyGrow) {
  void* data = make("lazy");
  EXPECT_EQ(ask(&script::data_object_get_allocation, data), 0u);
  EXPECT_EQ(set_size(data, 20), 4096u);
  EXPECT_EQ(ask(&script::data_object_get_size, data), 20u);
  EXPECT_EQ(descriptor(data), "lazy");
  EXPECT_EQ(two(&script::data_object_insert_section, data, 0, 5), 25u);
  auto* block = static_cast<mem_acd_s*>(data);
  EXPECT_STREQ(block->class_name, "CadrelMemObject");
}

TEST_F(data_object_test, SectionsStopShortOfTheEnd) {
  void* data = make("s", 1);
  set_size(data, 10);
  auto* block = static_cast<mem_acd_s*>(data);
  std::memcpy(block->pointer, "0123456789", 10);
  EXPECT_EQ(two(&script::data_object_insert_section, data, 10, 5), 0u);
  EXPECT_EQ(last_error(), 0xC6000002u);
  EXPECT_EQ(two(&script::data_object_insert_section, data, 9, 5), 15u);
  EXPECT_EQ(std::string(static_cast<char*>(block->pointer), 15), std::string("012345678\0\0\0\0\0" "9", 15));
  EXPECT_EQ(two(&script::data_object_insert_section, data, 0, 0), 0u);
  EXPECT_EQ(last_error(), 0xC6000003u);
  set_size(data, 10);
  std::memcpy(block->pointer, "0123456789", 10);
  EXPECT_EQ(two(&script::data_object_delete_section, data, 7, 3), 0u);
  EXPECT_EQ(last_error(), 0xC6000002u);
  EXPECT_EQ(two(&script::data_object_delete_section, data, 6, 3), 7u);
  EXPECT_EQ(std::string(static_cast<char*>(block->pointer), 10), std::string("0123459\0\0\0", 10));
  EXPECT_EQ(two(&script::data_object_delete_section, data, 0, 8), 0u);
  EXPECT_EQ(last_error(), 0xC6000003u);
  // Growing past the allocation by an insert.
  set_size(data, 4000);
  EXPECT_EQ(two(&script::data_object_insert_section, data, 1, 200), 4200u);
  EXPECT_GE(ask(&script::data_object_get_allocation, data), 4200u);
}

TEST_F(data_object_test, FilesWrittenAndLoaded) {
  fs::path folder = test_support::scratch_folder("data_objects_");
  void* data = make("img", 1);
  set_size(data, 300);
  auto* block = static_cast<mem_acd_s*>(data);
  for (int i = 0; i < 300; ++i) static_cast<unsigned char*>(block->pointer)[i] = static_cast<unsigned char>(i);
  struct row {
    const char* name;
    const char* descriptor;
  } rows[] = {{"photo.png", "PNGDataObject"}, {"a.JPEG", "JPGDataObject"}, {"b.gif", "GIFDataObject"},
              {"c.ico", "ICODataObject"},     {"d.dib", "DIBDataObject"}};
  for (const row& r : rows) {
    std::string name = (folder / r.name).string();
    start().handle(data).astring(name);
    ASSERT_EQ(run(&script::data_object_write_file), 0);
    EXPECT_EQ(code(), 0u);
    start().astring(name);
    ASSERT_EQ(run(&script::data_object_load_file), 0);
    void* loaded = handle_result();
    ASSERT_NE(loaded, nullptr) << r.name;
    EXPECT_EQ(descriptor(loaded), r.descriptor);
    auto* copy = static_cast<mem_acd_s*>(loaded);
    ASSERT_EQ(copy->used, 300);
    EXPECT_EQ(std::memcmp(copy->pointer, block->pointer, 300), 0);
    EXPECT_STREQ(copy->class_name, "(default)");
  }
  std::ofstream((folder / "data.bin").string()) << "x";
  start().astring((folder / "data.bin").string());
  ASSERT_EQ(run(&script::data_object_load_file), 0);
  EXPECT_EQ(handle_result(), nullptr);
  EXPECT_EQ(last_error(), 0x87000002u);
  EXPECT_STREQ(s.last_error_text, "No default descriptor");
  start().astring((folder / "missing.png").string());
  ASSERT_EQ(run(&script::data_object_load_file), 0);
  EXPECT_EQ(handle_result(), nullptr);
  EXPECT_LT(s.last_error_code, 0);
  fs::remove_all(folder);
}

TEST_F(data_object_test, MetaDataOnPoolsAndDocuments) {
  auto* pool = new xStringPool;
  ASSERT_EQ(s.register_object(pool, SL_HANDLE_POOL, 0, 0), 0);
  auto* document = new mapped_data;
  ASSERT_EQ(s.register_object(document, SL_HANDLE_MAPPED_TEXT, 0, 0), 0);
  for (void* object : {static_cast<void*>(pool), static_cast<void*>(document)}) {
    start().handle(object).astring("Key");
    ASSERT_EQ(run(&script::get_object_meta_data), 0);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(last_error(), static_cast<uint32_t>(object == pool ? ERROR_EOD : ERROR_FUNCTION_NOT_SUPPORTED));
    start().handle(object).astring("T").astring("S").astring("Key").astring("value");
    ASSERT_EQ(run(&script::set_object_meta_data), 0);
    EXPECT_EQ(code(), 0u);
    start().handle(object).astring("T").astring("S").astring("Key");
    ASSERT_EQ(run(&script::get_object_meta_data), 0);
    EXPECT_EQ(text(), "value");
    // A title that does not exist is added, and holds no key.
    start().handle(object).astring("New").astring("S").astring("Key");
    ASSERT_EQ(run(&script::get_object_meta_data), 0);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(last_error(), static_cast<uint32_t>(ERROR_EOD));
    start().handle(object).astring("Plain").astring("v2");
    ASSERT_EQ(run(&script::set_object_meta_data), 0);
    start().handle(object).astring("Plain");
    ASSERT_EQ(run(&script::get_object_meta_data), 0);
    EXPECT_EQ(text(), "v2");
    start().handle(object).astring("").astring("x");
    ASSERT_EQ(run(&script::set_object_meta_data), 0);
    EXPECT_EQ(code(), static_cast<uint32_t>(ERROR_RANGE));
  }
  EXPECT_NE(document->get_named_item_pool(), nullptr);
  start().handle(this).astring("Key");
  ASSERT_EQ(run(&script::get_object_meta_data), 0);
  EXPECT_EQ(code(), 0x85000006u);
  void* data = make("d", 1);
  start().handle(data).astring("Key").astring("v");
  ASSERT_EQ(run(&script::set_object_meta_data), 0);
  EXPECT_EQ(code(), 0x86000000u);
}

}  // namespace
