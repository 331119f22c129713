// Object records: appending objects and their data, reading them back by
// number or reference, normalising and synchronising attribute words, the
// file form, the diagnostic dump, and refusals of bad numbers and files.
#include "FrameWork/Support/core/xobject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/module_path.h"

namespace {

// An object of c_size bytes (head included) whose bytes after the head are
// a fill character.
std::vector<unsigned char> make_object(uint32_t c_size, uint32_t d_size, uint32_t type, char fill = 'o') {
  std::vector<unsigned char> bytes(c_size, static_cast<unsigned char>(fill));
  // The whole head is copied over the front of the vector, so c_size must be at least sizeof head.
  // A test that wants a smaller c_size builds a valid object first and patches its bytes
  // afterwards.
  object_head_s head{c_size, d_size, type};
  std::memcpy(bytes.data(), &head, sizeof head);
  return bytes;
}

// The fixture gives each test its own empty store, so record numbers start at 0 in every test.
class XObjectTest : public ::testing::Test {
 protected:
  std::string path(const char* name) const {
    // The running test's name is part of the path, so tests running side by side do not overwrite
    // each other's files.
    return platform::temp_folder() + "xobject_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
           name;
  }
  void TearDown() override {
    // Removing a file that does not exist is no error here, so tests that write nothing need no
    // special case.
    for (const char* name : {".obj", ".bad"}) std::filesystem::remove(path(name));
  }
  xObject store;
};

TEST_F(XObjectTest, RecordsAndDataAppendInOrder) {
  auto a = make_object(12, 5, 7);
  auto b = make_object(20, 0, 9, 'b');
  EXPECT_EQ(store.add_object(a.data(), "data!", 0x41), 0);
  // A null data pointer is accepted because d_size is 0. The link 0x80000000 is a reference: the
  // top bit marks it and the low bits give the record number, here 0.
  EXPECT_EQ(store.add_object(b.data(), nullptr, 0x80000000), 1);
  object_entry_s entry;
  ASSERT_EQ(store.get_object_entry(0, &entry), 0);
  // o_size covers the object and its data: 12 + 5 = 17.
  EXPECT_EQ(entry.o_size, 17u);
  EXPECT_EQ(entry.o_type, 7u);
  EXPECT_EQ(entry.ra_link, 0x41u);
  ASSERT_EQ(store.get_object_entry(1, &entry), 0);
  // Records lie back to back without padding, so the second starts where the 17 bytes of the first
  // end.
  EXPECT_EQ(entry.o_offset, 17u);
  // A reference value reads the record it names.
  std::vector<unsigned char> object(20), data(8, 0);
  ASSERT_EQ(store.get_object(0x80000001, object.data(), nullptr), 0);
  EXPECT_EQ(object, b);
  std::vector<unsigned char> small(12);
  ASSERT_EQ(store.get_object(0, small.data(), data.data()), 0);
  EXPECT_EQ(small, a);
  // Five bytes of data are stored with no terminator, so the string is built with an explicit
  // length.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data.data()), 5), "data!");
  int type = 0;
  uint32_t link = 0;
  EXPECT_EQ(store.set_object_link(1, 0x12), 0);
  EXPECT_EQ(store.get_object_link(0x80000001, &link), 0);
  EXPECT_EQ(link, 0x12u);
  EXPECT_EQ(store.get_object_type(1, &type), 0);
  EXPECT_EQ(type, 9);
}

TEST_F(XObjectTest, StoresGrowPastTheirFirstBlocks) {
  auto big = make_object(3000, 0, 1, 'g');
  // 400 objects of 3000 bytes make 1,200,000 bytes in one store. Each link equals its record
  // number, so a record lost or shifted while the store grows shows up in the checks below.
  for (int n = 0; n < 400; n++) ASSERT_EQ(store.add_object(big.data(), nullptr, static_cast<uint32_t>(n)), n);
  std::vector<unsigned char> back(3000);
  ASSERT_EQ(store.get_object(399, back.data(), nullptr), 0);
  EXPECT_EQ(back, big);
  uint32_t link = 0;
  EXPECT_EQ(store.get_object_link(250, &link), 0);
  EXPECT_EQ(link, 250u);
}

TEST_F(XObjectTest, BadNumbersAndObjectsAreRefused) {
  box_counter boxes;
  uint32_t link = 0;
  // In an empty store even number 0 is out of range. A bad record number gives ERROR_PARAMETER
  // with the low bit set, which tells it apart from the bad pointers and objects further down.
  EXPECT_EQ(store.get_object_link(0, &link), ERROR_PARAMETER | 1);
  auto a = make_object(12, 0, 1);
  ASSERT_EQ(store.add_object(a.data(), nullptr, 0), 0);
  EXPECT_EQ(store.set_object_link(1, 5), ERROR_PARAMETER | 1);
  EXPECT_EQ(store.get_object(0x80000005, a.data(), nullptr), ERROR_PARAMETER | 1);
  // The count stands at three after the three refused numbers: one on the empty store, one plain
  // number and one reference.
  EXPECT_EQ(boxes.count(), 3u);
  EXPECT_EQ(store.add_object(nullptr, nullptr, 0), ERROR_PARAMETER);
  auto headless = make_object(12, 0, 1);
  // Changes the low byte of c_size from 12 to 8; the vector itself keeps its 12 bytes.
  headless[0] = 8;  // c_size shorter than the head
  EXPECT_EQ(store.add_object(headless.data(), nullptr, 0), ERROR_PARAMETER);
  // A d_size of 4 promises data, so the null data pointer that the other objects may pass is
  // refused here.
  auto needs_data = make_object(12, 4, 1);
  EXPECT_EQ(store.add_object(needs_data.data(), nullptr, 0), ERROR_PARAMETER);
  // The refused objects left no partial record behind; the one valid object is still the only one.
  EXPECT_EQ(store.record_count(), 1);
  EXPECT_EQ(store.get_object(0, nullptr, nullptr), ERROR_PARAMETER);
}

TEST_F(XObjectTest, NormalizingFollowsLinksToPlainValues) {
  auto a = make_object(12, 0, 1);
  store.add_object(a.data(), nullptr, 0);                          // record 0 over nothing
  store.add_object(a.data(), nullptr, 0x80000000);                 // record 1 over record 0
  store.add_object(a.data(), nullptr, 0x12);                       // record 2 over 0x12
  store.add_object(a.data(), nullptr, 0x80000002);                 // record 3 over record 2
  // Each list ends with 0 and is rewritten in place. In the second case 0x80000003 goes through
  // records 3 and 2 to 0x12, while 0x80000001 goes through records 1 and 0 to a link of 0, which
  // becomes 0x40000000. In the third, record 9 does not exist: the walk stops there, and the valid
  // 0x80000000 after it stays unresolved.
  struct {
    std::vector<uint32_t> in, out;
    int result;
  } cases[] = {
      {{0x80000000, 0x41, 0}, {0x40000000, 0x41, 0}, 0},
      {{0x80000003, 0x80000001, 0x7, 0}, {0x12, 0x40000000, 0x7, 0}, 0},
      {{0x41, 0x80000009, 0x80000000, 0}, {0x41, 0x80000009, 0x80000000, 0}, ERROR_EOD},
      {{0}, {0}, 0},
  };
  for (auto& c : cases) {
    EXPECT_EQ(store.normalize_attributes(c.in.data()), c.result);
    EXPECT_EQ(c.in, c.out);
  }
  // A link back to itself ends with an error, not a hang.
  store.set_object_link(0, 0x80000001);
  // Record 1 already links to record 0, and record 0 now links back to record 1, so no plain value
  // is ever reached.
  std::vector<uint32_t> looped{0x80000001, 0};
  EXPECT_EQ(store.normalize_attributes(looped.data()), ERROR_EOD);
  EXPECT_EQ(store.normalize_attributes(nullptr), ERROR_PARAMETER);
}

TEST_F(XObjectTest, SynchronisingStampsEveryRecordOfAChain) {
  auto a = make_object(12, 0, 1);
  store.add_object(a.data(), nullptr, 0x12);        // record 0
  store.add_object(a.data(), nullptr, 0x80000000);  // record 1 over record 0
  store.add_object(a.data(), nullptr, 0x40000000);  // record 2
  mapped_data document;
  ASSERT_EQ(document.map_new(0, 0, 0), 0);
  // One attribute word per character, then a closing 0: three words for "abc", four for "wxyz"
  // below.
  uint32_t plain[] = {0x41, 0x41, 0x41, 0};
  uint32_t marked[] = {0x41, 0x41, 0x80000001, 0x80000002, 0};
  ASSERT_EQ(document.insert_line(0, "abc", plain), 0);
  ASSERT_EQ(document.insert_line(1, "wxyz", marked), 0);
  EXPECT_EQ(store.synchronize_reference_positions(&document, -1, -1), 0);
  object_entry_s entries[3];
  for (uint32_t n = 0; n < 3; n++) store.get_object_entry(n, &entries[n]);
  EXPECT_EQ(entries[0].line, 1u);
  EXPECT_EQ(entries[0].column, 2u);
  EXPECT_EQ(entries[1].line, 1u);
  EXPECT_EQ(entries[1].column, 2u);
  // Record 2 is named by the fourth word of the line, and its link 0x40000000 is no reference, so
  // its chain ends at once.
  EXPECT_EQ(entries[2].column, 3u);
  // A reference past the records is reported.
  uint32_t stray[] = {0x80000007, 0};
  ASSERT_EQ(document.insert_line(2, "s", stray), 0);
  box_counter boxes;
  EXPECT_EQ(store.synchronize_reference_positions(&document, 2, 3), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(store.synchronize_reference_positions(nullptr, 0, 1), ERROR_PARAMETER);
  // A chain that comes back on itself ends with a report, not a hang.
  store.set_object_link(0, 0x80000001);
  EXPECT_EQ(store.synchronize_reference_positions(&document, 1, 2), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 2u);
}

TEST_F(XObjectTest, FilesReadBackAsWritten) {
  auto a = make_object(16, 3, 5, 'a');
  auto b = make_object(24, 0, 6, 'b');
  store.add_object(a.data(), "xyz", 0x40000000);
  store.add_object(b.data(), nullptr, 0x80000000);
  mapped_data document;
  ASSERT_EQ(document.map_new(0, 0, 0), 0);
  uint32_t marked[] = {0x41, 0x80000001, 0};
  ASSERT_EQ(document.insert_line(0, "ab", marked), 0);
  // Stamps the positions before the store is written; the copy's column 1 checked below comes from
  // the second word of "ab".
  store.synchronize_reference_positions(&document, -1, -1);
  ASSERT_EQ(store.write_to_file(path(".obj").c_str()), 0);

  xObject copy;
  ASSERT_EQ(copy.read_from_file(path(".obj").c_str()), 0);
  EXPECT_EQ(copy.record_count(), 2);
  object_entry_s entry;
  ASSERT_EQ(copy.get_object_entry(1, &entry), 0);
  EXPECT_EQ(entry.ra_link, 0x80000000u);
  EXPECT_EQ(entry.column, 1u);  // positions of the last synchronisation
  std::vector<unsigned char> object(16);
  // Three bytes are read into four zeroed ones, so the last serves as the terminator for the
  // string comparison.
  char data[4] = {};
  ASSERT_EQ(copy.get_object(0, object.data(), data), 0);
  EXPECT_EQ(object, a);
  EXPECT_STREQ(data, "xyz");
  // The copy keeps growing from where the file left it.
  EXPECT_EQ(copy.add_object(b.data(), nullptr, 0), 2);
}

TEST_F(XObjectTest, EmptyStoresAndDamagedFiles) {
  // Writing an empty store returns ERROR_EOD but still creates the file, with no bytes in it. The
  // read below then meets that empty file.
  EXPECT_EQ(store.write_to_file(path(".obj").c_str()), ERROR_EOD);
  EXPECT_TRUE(std::filesystem::exists(path(".obj")));
  EXPECT_EQ(std::filesystem::file_size(path(".obj")), 0u);
  box_counter boxes;
  EXPECT_LT(store.read_from_file(path(".obj").c_str()), 0);
  EXPECT_LT(store.read_from_file("/nonexistent-folder/x.obj"), 0);
  EXPECT_EQ(store.read_from_file(static_cast<const char*>(nullptr)), ERROR_PARAMETER);
  // A written store cut short, or with a byte changed, is refused or, once
  // read, never reads outside its data.
  xObject full;
  auto a = make_object(12, 4, 1);
  full.add_object(a.data(), "abcd", 0);
  ASSERT_EQ(full.write_to_file(path(".obj").c_str()), 0);
  std::ifstream in(path(".obj"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  for (size_t cut : {bytes.size() / 2, bytes.size() - 1}) {
    // The temporary stream closes at the end of this statement, so the shortened file is complete
    // on disk before it is read.
    std::ofstream(path(".bad"), std::ios::binary | std::ios::trunc) << bytes.substr(0, cut);
    xObject damaged;
    EXPECT_LT(damaged.read_from_file(path(".bad").c_str()), 0) << cut;
  }
  // A record whose offset points past the data reads nothing.
  const std::string link("\x78\x56\x34\x12", 4);
  // An easily found link value: stored low byte first it is 78 56 34 12, the pattern searched for
  // to locate the record inside the file.
  full.set_object_link(0, 0x12345678);
  ASSERT_EQ(full.write_to_file(path(".obj").c_str()), 0);
  std::ifstream again(path(".obj"), std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(again), {});
  size_t at = bytes.find(link);
  ASSERT_NE(at, std::string::npos);
  // The record's offset lies eight bytes after its link. The new bytes read as 0x00FFFF00, or
  // 16776960, far past the 16 bytes of data. The length 4 is needed because the literal begins
  // with a zero byte.
  bytes.replace(at + 8, 4, std::string("\x00\xFF\xFF\x00", 4));
  std::ofstream(path(".bad"), std::ios::binary | std::ios::trunc) << bytes;
  xObject hostile;
  // The file still loads; the bad offset is caught when the object is asked for.
  ASSERT_EQ(hostile.read_from_file(path(".bad").c_str()), 0);
  std::vector<unsigned char> object(12);
  EXPECT_EQ(hostile.get_object(0, object.data(), nullptr), ERROR_CONDITION);
}

TEST_F(XObjectTest, DumpDescribesLogEntries) {
  std::string name = platform::temp_folder() + "xobject_dump.log";
  dll_control_s saved;
  // The application record is shared by the whole process, so it is copied before the log name is
  // changed and put back before the text is compared.
  std::memcpy(&saved, support::app(), sizeof saved);
  std::snprintf(support::app()->fnADM, sizeof(support::app()->fnADM), "%s", name.c_str());
  support::adm_force_start();
  auto plain = make_object(12, 2, 3);
  // The fill of 0 leaves every field not set below at zero.
  auto log = make_object(820, 0, XOBJECT_LOG_ENTRY, 0);
  // Pairs of byte offset and value: the flags at 16, then the start and end coordinates from 24 to
  // 36, as the dump prints them.
  uint32_t fields[][2] = {{16, 0xAB}, {24, 1}, {28, 2}, {32, 3}, {36, 4}};
  for (auto& f : fields) std::memcpy(log.data() + f[0], &f[1], 4);
  // Six bytes take in the terminator and end at 818, inside the 820 of the object.
  std::memcpy(log.data() + 812, "Saved", 6);
  store.add_object(plain.data(), "zz", 0x40000000);
  store.add_object(log.data(), nullptr, 0x80000000);
  EXPECT_EQ(store.object_dump(), 0);
  // Binary mode keeps the \r\n line ends that the comparison expects.
  std::ifstream in(name, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  std::memcpy(support::app(), &saved, sizeof saved);
  std::filesystem::remove(name);
  // The first record's size, 12 + 2 = 14, is also the second one's offset. Type 3 has no
  // description and prints as Unknown.
  EXPECT_EQ(text,
            "\t--Index-  ra_link   o_type o_offset o_size   c_size d_size   o_type - Data\r\n"
            "\t00000000 40000000 00000003        0     14 -     12      2 00000003 - Unknown\r\n"
            "\t00000001 80000000 10000001       14    820 -    820      0 10000001 - "
            "Log entry: s_x=1, s_y=2, e_x=3, e_y=4, flags=000000AB : Saved\r\n");
}

}  // namespace
