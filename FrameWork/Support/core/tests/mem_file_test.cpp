// Descriptor files: the object form written and read back, the data form,
// and hostile object files that must be refused without harm.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder and two empty descriptors: source is built and written, target is
// read into. written_object supplies a good file as bytes, and read_back stores a changed copy of
// them and reads it into target.
class MemFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("mem_file_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  // Runs for tests that never filled source or target too, so release has to accept a zeroed
  // descriptor.
  void TearDown() override {
    mem::release(&source);
    mem::release(&target);
    fs::remove_all(folder);
  }

  std::string path(const char* name) { return (folder / name).string(); }

  // Binary mode matters here and in write_bytes: text mode on Windows translates line ends, which
  // would shift the offsets the tests rely on.
  std::vector<unsigned char> bytes_of(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
  }
  // Truncation lets read_back reuse one file name: a short case keeps no tail of a longer one
  // before it.
  void write_bytes(const std::string& file, const std::vector<unsigned char>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  // A descriptor of 8-byte elements with free slots, two index arrays and
  // a thread, written in object form.
  std::vector<unsigned char> written_object() {
    EXPECT_EQ(mem::alloc(&source, 8, "dtd", "sgml_model", 0, 0), 0);
    int64_t value = 0;
    // Six threads of one element each, holding 1000 to 1005. The 77 inserted next joins the last
    // of them, so a walk of the current thread gives 1005, then 77, and seven elements are in use.
    for (int n = 0; n < 6; n++) {
      value = 1000 + n;
      EXPECT_EQ(mem::list_create_new_thread(&source, &value, nullptr), 0);
    }
    value = 77;
    EXPECT_EQ(mem::list_insert_item(&source, &value, 0x7FFFFFFF, nullptr), 0);
    // With slots 1 and 4 free, five of the seven elements remain, and fill_index_array lists those
    // five in array 0.
    EXPECT_EQ(mem::add_slot(&source, 1), 0);
    EXPECT_EQ(mem::add_slot(&source, 4), 0);
    EXPECT_EQ(mem::fill_index_array(&source, 0), 0);
    // Array 5 is made with room for 10 entries but uses one, which shows that only used entries
    // reach the file. The 42 checks that the reserved value is carried along.
    EXPECT_EQ(mem::create_index_array(&source, 5, 10), 0);
    source.index_arrays[5][0] = 3;
    source.index_used[5] = 1;
    source.index_reserved[5] = 42;
    EXPECT_EQ(mem::write_object_to_file(&source, path("object").c_str()), 0);
    return bytes_of(path("object"));
  }

  // target must hold no block when this is called, or the read is refused for that reason and not
  // for the bytes.
  int read_back(const std::vector<unsigned char>& bytes) {
    write_bytes(path("hostile"), bytes);
    return mem::read_object_from_file(&target, path("hostile").c_str());
  }

  fs::path folder;
  mem_acd_s source{};
  mem_acd_s target{};
};

// Stores the value lowest byte first, as the file does: 283 is 0x11B and becomes 1B 01 00 00. The
// four bytes from `at` must lie inside the vector, as nothing checks the range.
void put32(std::vector<unsigned char>& bytes, size_t at, uint32_t value) {
  for (int n = 0; n < 4; n++) bytes[at + size_t(n)] = static_cast<unsigned char>(value >> (8 * n));
}

// Offsets in the file: the marker takes 4 bytes before the header.
constexpr size_t HEADER = 4;

TEST_F(MemFileTest, ObjectFormStartsWithItsMarkerAndHeader) {
  auto bytes = written_object();
  ASSERT_GE(bytes.size(), 288u);
  // Four marker bytes, then the header size: 28 + 1 * 256 = 284. Marker and header together make
  // the 288 bytes at which the elements' marker stands.
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8),
            (std::vector<unsigned char>{0x48, 0x4F, 0x09, 0xBB, 28, 1, 0, 0}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[HEADER + 24])), "dtd");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[HEADER + 40])), "sgml_model");
  // elements, free slots, two index arrays and list records, each after a marker
  size_t expected = 288 + (4 + 7 * 8) + (4 + 2 * 4) + (4 + 2 * 5 * 4) + (4 + 2 * 1 * 4) + (4 + 7 * 16);
  // The parts add up to 288 + 60 + 12 + 44 + 12 + 116 = 532 bytes.
  EXPECT_EQ(bytes.size(), expected);
}

TEST_F(MemFileTest, ObjectFormReadsBackAsWritten) {
  written_object();
  ASSERT_EQ(mem::read_object_from_file(&target, path("object").c_str()), 0);
  // The descriptor in memory is larger than its 284-byte header in the file, so the size must be
  // set on reading and not copied from there.
  EXPECT_EQ(target.acd_size, 384u);
  EXPECT_STREQ(target.id_name, "dtd");
  EXPECT_STREQ(target.class_name, "sgml_model");
  EXPECT_EQ(target.used, source.used);
  EXPECT_EQ(target.allocated, source.allocated);
  EXPECT_EQ(target.lock_count, 1);
  EXPECT_EQ(memcmp(target.pointer, source.pointer, size_t(source.used) * 8), 0);
  EXPECT_EQ(target.free_slot_count, 2);
  EXPECT_EQ(mem::is_in_slot_table(&target, 4), 1);
  EXPECT_EQ(target.index_used[0], 5);
  EXPECT_EQ(memcmp(target.index_arrays[0], source.index_arrays[0], 5 * 4), 0);
  EXPECT_EQ(target.index_arrays[5][0], 3);
  EXPECT_EQ(target.index_reserved[5], 42);
  // Array 3 was never made in source, so reading must not invent a handle for it.
  EXPECT_EQ(target.index_handles[3], nullptr);
  EXPECT_EQ(memcmp(target.list_records, source.list_records, size_t(source.used) * 16), 0);
  EXPECT_EQ(target.list_current, source.list_current);
  EXPECT_EQ(target.list_ordinal, source.list_ordinal);
  int64_t value = 0;
  EXPECT_EQ(mem::list_first_item(&target, static_cast<void*>(&value)), 0);
  EXPECT_EQ(value, 1005);
  EXPECT_EQ(mem::list_next_item(&target, static_cast<void*>(&value)), 0);
  EXPECT_EQ(value, 77);
  box_counter boxes;
  // Release without a box shows that the blocks made by the read are ones mem can free like its
  // own.
  EXPECT_EQ(mem::release(&target), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

// Through an open handle, a read must stop exactly at the end of its descriptor, or the next one
// would not find its marker.
TEST_F(MemFileTest, SeveralDescriptorsFollowOneAnother) {
  mem_acd_s second{}, second_read{};
  ASSERT_EQ(mem::alloc(&source, 1, "one", "t", 0, 0), 0);
  ASSERT_EQ(mem::alloc(&second, 2, "two", "t", 0, 0), 0);
  source.used = 3;
  memcpy(source.pointer, "abc", 3);
  second.used = 1;
  int result = 0;
  HANDLE file = file::create(path("two").c_str(), 0x20001, &result);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(mem::write_object_to_file(&source, file), 0);
  EXPECT_EQ(mem::write_object_to_file(&second, file), 0);
  EXPECT_EQ(file::close(file), 0);
  file = file::open(path("two").c_str(), 16, &result);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(mem::read_object_from_file(&target, file), 0);
  EXPECT_EQ(mem::read_object_from_file(&second_read, file), 0);
  EXPECT_EQ(file::close(file), 0);
  EXPECT_EQ(memcmp(target.pointer, "abc", 3), 0);
  EXPECT_STREQ(second_read.id_name, "two");
  EXPECT_EQ(second_read.element_size, 2);
  mem::release(&second);
  mem::release(&second_read);
}

// The data form is bare elements with no header: 1500 * 4 = 6000 bytes. A fresh target therefore
// takes them as 6000 one-byte elements, while a descriptor of 4-byte elements counts 1500.
TEST_F(MemFileTest, DataFormReadsIntoAFreshDescriptor) {
  ASSERT_EQ(mem::alloc(&source, 4, "d", "t", 0, 0), 0);
  for (int n = 0; n < 1500; n++) ASSERT_EQ(mem::get_slot(&source, nullptr), 0);
  for (int n = 0; n < 1500; n++) static_cast<int32_t*>(source.pointer)[n] = n * 3;
  ASSERT_EQ(mem::write_data_to_file(&source, path("data").c_str()), 0);
  EXPECT_EQ(fs::file_size(path("data")), 6000u);
  ASSERT_EQ(mem::read_data_from_file(&target, path("data").c_str()), 0);
  EXPECT_EQ(target.element_size, 1);
  EXPECT_EQ(target.used, 6000);
  EXPECT_STREQ(target.id_name, "(default)");
  EXPECT_EQ(memcmp(target.pointer, source.pointer, 6000), 0);
  // Into a descriptor of 4-byte elements that must grow for it.
  mem_acd_s small{};
  ASSERT_EQ(mem::alloc(&small, 4, "s", "t", 0, 0), 0);
  ASSERT_EQ(mem::read_data_from_file(&small, path("data").c_str()), 0);
  EXPECT_EQ(small.used, 1500);
  EXPECT_EQ(static_cast<int32_t*>(small.pointer)[1499], 1499 * 3);
  mem::release(&small);
  box_counter boxes;
  mem_acd_s missing{};
  // The low part is the Windows error code, 2 for a file not found.
  EXPECT_EQ(mem::read_data_from_file(&missing, path("none").c_str()), ERROR_FILE_EXTERNAL | 2);
}

// The block already in target would be lost if the read replaced it, so the call fails with one
// box.
TEST_F(MemFileTest, ReadingIntoADescriptorWithABlockIsRefused) {
  written_object();
  box_counter boxes;
  ASSERT_EQ(mem::alloc(&target, 1, "x", "t", 0, 0), 0);
  EXPECT_EQ(mem::read_object_from_file(&target, path("object").c_str()), ERROR_PARAMETER | 1);
  EXPECT_EQ(boxes.count(), 1u);
}

// Each case spoils one 32-bit value of a good file or cuts it short. Bad header values give
// ERROR_PARAMETER, missing bytes ERROR_EOD, and wrong markers, slots or links ERROR_SYNTAX.
TEST_F(MemFileTest, HostileFilesAreRefused) {
  auto good = written_object();
  // The offsets come to 288, 348 and 420. The first two point at a marker, so the first free slot
  // is at slots_at + 4; list_at is already past its marker.
  size_t elements_at = 288;
  size_t slots_at = elements_at + 4 + 7 * 8;
  size_t list_at = good.size() - 7 * 16;
  // Some values sit just past a limit: seven elements have numbers 0 to 6, so a free slot of 7 is
  // refused. A count of 500 gets through the header checks but needs 4000 bytes, more than the
  // whole file. The cut at list_at + 20 leaves one 16-byte list record and part of the next.
  struct hostile {
    const char* what;
    size_t at;  // where the change goes; SIZE_MAX truncates to `value` bytes
    uint32_t value;
    int result;
  } cases[] = {
      {"wrong first marker", 0, 0xBB094F49, ERROR_SYNTAX | 0x4F48},
      {"header size", HEADER, 283, ERROR_PARAMETER | 1},
      {"truncated header", SIZE_MAX, 100, ERROR_EOD},
      {"empty file", SIZE_MAX, 0, ERROR_EOD},
      {"used beyond allocated", HEADER + 64, 100000, ERROR_PARAMETER | 1},
      {"negative used", HEADER + 64, 0xFFFFFFFF, ERROR_PARAMETER | 1},
      {"negative element size", HEADER + 12, 0xFFFFFFF8, ERROR_PARAMETER | 1},
      {"local kind", HEADER + 8, 2, ERROR_PARAMETER | 1},
      {"huge capacity", HEADER + 68, 0x7FFFFFFF, ERROR_PARAMETER | 1},
      {"huge growth step", HEADER + 72, 0x7FFFFFFF, ERROR_PARAMETER | 1},
      {"negative growth step", HEADER + 72, 0xFFFFFFFE, ERROR_PARAMETER | 1},
      {"free slots beyond capacity", HEADER + 88, 5000, ERROR_PARAMETER | 1},
      {"index entries beyond capacity", HEADER + 160, 0x7FFFFFF0, ERROR_PARAMETER | 1},
      {"used beyond list records", HEADER + 264, 3, ERROR_PARAMETER | 1},
      {"current beyond elements", HEADER + 276, 7, ERROR_PARAMETER | 1},
      {"more elements than the file holds", HEADER + 64, 500, ERROR_EOD},
      {"truncated list records", SIZE_MAX, uint32_t(list_at + 20), ERROR_EOD},
      {"element marker", elements_at, 0, ERROR_SYNTAX | 0x4D4D},
      {"free slot beyond elements", slots_at + 4, 7, ERROR_SYNTAX},
      {"list link beyond elements", list_at, 9, ERROR_SYNTAX},
      {"list link far negative", list_at + 4, 0x80000000, ERROR_SYNTAX},
  };
  for (auto& c : cases) {
    // A fresh copy keeps the cases independent, so the expected result belongs to this change
    // alone.
    std::vector<unsigned char> bytes = good;
    if (c.at == SIZE_MAX)
      bytes.resize(c.value);
    else
      put32(bytes, c.at, c.value);
    box_counter boxes;
    EXPECT_EQ(read_back(bytes), c.result) << c.what;
    // A refused read must leave target releasable and empty; the next case also depends on it,
    // since a leftover block would be refused first.
    EXPECT_EQ(mem::release(&target), 0) << c.what;
    EXPECT_EQ(target.acd_size, 0u) << c.what;
  }
}

TEST(FileIo, ResultsOfTheFileLayer) {
  box_counter boxes;
  std::string name = (fs::temp_directory_path() / "file_io_test_results").string();
  // Starts at a non-zero value, so a later 0 proves that create stored its result.
  int result = 1;
  EXPECT_EQ(file::open((name + ".missing").c_str(), 0, &result), INVALID_HANDLE_VALUE);
  EXPECT_EQ(result, ERROR_FILE | ERROR_CT_WINDOWS | 2);
  HANDLE file = file::create(name.c_str(), 1, &result);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(file::write(file, "hello world", 11), 0);
  // The fourth argument is a byte offset: position 6 holds the w of "world", which is overwritten,
  // and the size stays 11.
  EXPECT_EQ(file::write(file, "W", 1, 6), 0);
  uint32_t size = 0;
  EXPECT_EQ(file::get_size(file, &size), 0);
  EXPECT_EQ(size, 11u);
  EXPECT_EQ(file::set_position(file, 0), 0);
  char text[16] = {};
  int done = 0;
  // Asking for 16 bytes of 11 gives ERROR_EOD, yet the 11 are delivered and counted. The zeroed
  // buffer ends the text for the comparison below. Reaching the end shows no box.
  EXPECT_EQ(file::read(file, text, 16, &done), ERROR_EOD);
  EXPECT_EQ(done, 11);
  EXPECT_STREQ(text, "hello World");
  EXPECT_EQ(file::close(file), 0);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(file::close(INVALID_HANDLE_VALUE), ERROR_WINDOWS_API);
  // The 6 is the Windows code for an invalid handle.
  EXPECT_EQ(file::read(INVALID_HANDLE_VALUE, text, 4), ERROR_FILE_IO | 6);
  EXPECT_EQ(file::set_position(INVALID_HANDLE_VALUE, 0, 1), ERROR_FILE_IO | 6);
  EXPECT_EQ(boxes.count(), 2u);  // the quiet positioning shows nothing
  fs::remove(name);
}

}  // namespace
