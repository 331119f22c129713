// Run-length coded attributes, data records of the line-record stream,
// attributes laid over a region, wide lines rewritten as UTF-8 and the
// released source's change check.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/xobject.h"
#include "FrameWork/Support/documents/tests/mapped_data_model.h"

namespace {

namespace fs = std::filesystem;

// The name is built from the random seed and the running test's name, so a second call within one
// test gives the same path and replaces what the first wrote. The stream closes on return, so the
// bytes are on disk before the caller opens the file. Removing it is left to the caller.
std::string scratch(const std::string& bytes) {
  const std::string name =
      (fs::temp_directory_path() / ("md_records_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                    "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
          .string();
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return name;
}

// A run is coded as 0xC0000000 plus its count, then the value: five 7s become 0xC0000005, 7. Three
// equal values are coded this way, but two stay plain, since a pair of words would save nothing. A
// zero ends both forms, and neither returned count includes it.
TEST(MappedDataRecords, RunLengthCodedAttributes) {
  struct {
    std::vector<uint32_t> values;
    std::vector<uint32_t> coded;
  } cases[] = {
      {{7, 7, 7, 7, 7}, {0xC0000005, 7}},
      {{7, 7}, {7, 7}},
      {{1, 2, 2, 2, 3}, {1, 0xC0000003, 2, 3}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    // The 99s make leftovers visible: the zero checked after the coded words must have been
    // written by ta_compress.
    std::vector<uint32_t> source = c.values, coded(16, 99), back(16, 99);
    // The terminator also gives the empty case one element, so the coder has a list to read.
    source.push_back(0);
    const int n = mapped_data::ta_compress(source.data(), coded.data());
    EXPECT_EQ(std::vector<uint32_t>(coded.begin(), coded.begin() + n), c.coded);
    EXPECT_EQ(coded[size_t(n)], 0u);
    const int m = mapped_data::ta_decompress(coded.data(), back.data());
    EXPECT_EQ(std::vector<uint32_t>(back.begin(), back.begin() + m), c.values);
  }
  // A run that would pass the line buffer is refused.
  std::vector<uint32_t> out(0x100000 + 8);
  std::vector<uint32_t> many;
  // Each pair stands for 0xFFFF values. Sixteen make 1,048,560, just under 0x100000 (1,048,576);
  // the seventeenth brings the total to 1,114,095 and must be refused.
  for (int k = 0; k < 17; ++k) many.insert(many.end(), {0xC000FFFF, 1});
  many.push_back(0);
  EXPECT_EQ(mapped_data::ta_decompress(many.data(), out.data()), ERROR_FATAL | 1);
}

TEST(MappedDataRecords, DataRecordsOfTheLineRecordStream) {
  std::string bytes(148, '\0');
  const unsigned char mark[8] = {0xFF, 0x5E, 0x5F, 0x5E, 'Q', 'V', 'X', '^'};
  std::memcpy(bytes.data(), mark, 8);
  // Each record starts with its whole length, the 8-byte head included: 0x10 is 8 + 8 bytes of
  // text, and 0x0C is 8 + 4. Together they give 28 bytes of data for the line.
  const std::string extra = std::string("\x10\0\0\0\x01\0\0\xAE", 8) + "12345678" + std::string("\x0C\0\0\0\x02\0\0\xAE", 8) + "abcd";
  // The line's head holds its text length, its attribute count and its data byte count. Text,
  // attributes and data then follow in that order.
  const uint32_t head[3] = {2, 1, uint32_t(extra.size())};
  bytes.append(reinterpret_cast<const char*>(head), 12);
  bytes += "ab";
  bytes.append("\x05\0\0\0", 4);
  bytes += extra;
  const std::string name = scratch(bytes);
  mapped_data md;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", name.c_str());
  request.map_flags = MD_MAP_READ_ONLY;
  ASSERT_EQ(md.map_file(&request), 0);
  // Eight bytes hold the head but not the 16-byte record. The refused call reports the size needed
  // and leaves the cursor where it was, so the next call still gets the first record.
  int cursor = 0, size = 8;
  char buffer[32];
  EXPECT_EQ(md.get_data_record(0, &cursor, buffer, &size), ERROR_OVERFLOW);
  EXPECT_EQ(size, 16);
  size = sizeof buffer;
  EXPECT_EQ(md.get_data_record(0, &cursor, buffer, &size), 0);
  EXPECT_EQ(std::string(buffer + 8, 8), "12345678");
  EXPECT_EQ(md.get_data_record(0, &cursor, buffer, &size), 0);
  EXPECT_EQ(std::string(buffer + 8, 4), "abcd");
  // The cursor has passed both records, so a third call reports the end of the data.
  EXPECT_EQ(md.get_data_record(0, &cursor, buffer, &size), ERROR_EOD);
  fs::remove(name);
}

// A line-record stream of the given lines (text, attributes) followed by a
// section of reference objects when one is given.
std::string record_stream(const std::vector<std::pair<std::string, std::vector<uint32_t>>>& records,
                          const std::string& objects) {
  std::string bytes(148, '\0');
  const unsigned char mark[8] = {0xFF, 0x5E, 0x5F, 0x5E, 'Q', 'V', 'X', '^'};
  std::memcpy(bytes.data(), mark, 8);
  for (const auto& record : records) {
    // The attribute count is separate from the text length, so a line may have text and no
    // attributes, as "plain" does below. No line here carries data records.
    const uint32_t head[3] = {uint32_t(record.first.size()), uint32_t(record.second.size()), 0};
    bytes.append(reinterpret_cast<const char*>(head), 12);
    bytes += record.first;
    bytes.append(reinterpret_cast<const char*>(record.second.data()), record.second.size() * 4);
  }
  if (!objects.empty()) {
    // Taken before the objects are appended, so it is the position of their first byte. It fills
    // the last four bytes of the 148-byte header; without objects they stay zero.
    const uint32_t offset = uint32_t(bytes.size());
    std::memcpy(bytes.data() + 144, &offset, 4);
    bytes += objects;
  }
  return bytes;
}

TEST(MappedDataRecords, ReferenceObjectsLearnWhereTheirReferencesStand) {
  // Two objects; line 1 refers to object 0 at column 1, line 2 to object 1
  // at column 0.
  xObject store;
  std::vector<unsigned char> object(16, 'o');
  const object_head_s head{16, 0, 7};
  std::memcpy(object.data(), &head, sizeof head);
  ASSERT_EQ(store.add_object(object.data(), nullptr, MD_DEFAULT_ATTRIBUTE), 0);
  // The same bytes added again get an index of their own, so the two references below lead to
  // separate entries.
  ASSERT_EQ(store.add_object(object.data(), nullptr, MD_DEFAULT_ATTRIBUTE), 1);
  // The empty file only provides a path for the store to write to. Its bytes are read back as the
  // object section, and the file is removed before scratch() uses the same path for the stream.
  const std::string object_file = scratch("");
  ASSERT_EQ(store.write_to_file(object_file.c_str()), 0);
  std::ifstream in(object_file, std::ios::binary);
  const std::string objects((std::istreambuf_iterator<char>(in)), {});
  fs::remove(object_file);

  const uint32_t d = MD_DEFAULT_ATTRIBUTE;
  const std::string name = scratch(record_stream(
      {{"plain", {}}, {"ab", {d, XOBJECT_REFERENCE | 0}}, {"cd", {XOBJECT_REFERENCE | 1, d}}}, objects));
  mapped_data md;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", name.c_str());
  request.map_flags = MD_MAP_READ_ONLY;
  ASSERT_EQ(md.map_file(&request), 0);
  // The object section is not read as lines.
  EXPECT_EQ(md_model::read_all(&md), (md_model::lines{"plain", "ab", "cd"}));
  xObject* references = md.get_reference_objects();
  ASSERT_NE(references, nullptr);
  ASSERT_EQ(references->record_count(), 2);
  object_entry_s entry{};
  ASSERT_EQ(references->get_object_entry(0, &entry), 0);
  EXPECT_EQ(entry.line, 1u);
  EXPECT_EQ(entry.column, 1u);
  ASSERT_EQ(references->get_object_entry(1, &entry), 0);
  EXPECT_EQ(entry.line, 2u);
  EXPECT_EQ(entry.column, 0u);

  // A stream without an object section has no reference objects, also
  // after one that had them.
  const std::string plain = scratch(record_stream({{"x", {}}}, ""));
  std::snprintf(request.file_name, sizeof request.file_name, "%s", plain.c_str());
  ASSERT_EQ(md.map_file(&request), 0);
  EXPECT_EQ(md.get_reference_objects(), nullptr);
  fs::remove(name);
  fs::remove(plain);
}

TEST(MappedDataRecords, AttributesOverARegion) {
  mapped_data md;
  ASSERT_EQ(md.map_new(0, 0, 0), 0);
  ASSERT_EQ(md.insert_line(0, "abcd"), 0);
  ASSERT_EQ(md.insert_line(1, "ef"), 0);
  ASSERT_EQ(md.insert_line(2, "ghij"), 0);
  // From column 2 of line 0 to column 1 of line 2: c d | e f | g, with one
  // value for each line break that is skipped.
  const uint32_t values[] = {1, 2, 0xEE, 3, 4, 0xEE, 5};
  ASSERT_EQ(md.overlay_segment_attribute(2, 0, 1, 2, values), 0);
  const uint32_t d = MD_DEFAULT_ATTRIBUTE;
  const std::vector<std::vector<uint32_t>> expected = {{d, d, 1, 2}, {3, 4}, {5, d, d, d}};
  for (int line = 0; line < 3; ++line) {
    uint32_t got[8] = {};
    char text[8];
    int length = 0;
    ASSERT_EQ(md.read_line(line, text, got, &length), 0);
    EXPECT_EQ(std::vector<uint32_t>(got, got + length), expected[size_t(line)]) << line;
  }
}

TEST(MappedDataRecords, WideLinesBecomeUtf8) {
  // UTF-16, low byte first, after its byte order mark. The literal is split after \xFE because the
  // letter a is a hex digit and would be read as part of the escape.
  const std::string name = scratch(std::string("\xFF\xFE" "a\0\xE9\0\r\0\n\0\xAC\x20", 12));
  mapped_data md;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", name.c_str());
  request.map_flags = MD_MAP_READ_ONLY;
  ASSERT_EQ(md.map_file(&request), 0);
  EXPECT_EQ(md.make_unicode_to_utf(), 2);
  EXPECT_EQ(md.does_file_contain_unicode(), 0);
  // U+00E9 takes two bytes in UTF-8 and U+20AC three; the line break between them is not part of
  // either line.
  EXPECT_EQ(md_model::read_all(&md), (md_model::lines{"a\xC3\xA9", "\xE2\x82\xAC"}));
  fs::remove(name);
}

TEST(MappedDataRecords, AReleasedSourceChangedOnDisk) {
  dll_control_s* app = support::app();
  const uint32_t kept = app->open_flags;
  // The share setting is the low four bits of a process-wide field, so the other bits are kept. It
  // has to be in place before map_file, which is told to use it by MD_MAP_SHARE_SETTING.
  app->open_flags = (kept & ~0xFu) | 2;  // share setting 2: the source is released
  const std::string name = scratch("one\ntwo");
  mapped_data md;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", name.c_str());
  request.map_flags = MD_MAP_SHARE_SETTING;
  ASSERT_EQ(md.map_file(&request), 0);
  app->open_flags = kept;
  EXPECT_TRUE(md.state & MD_STATE_SOURCE_RELEASED);
  // Starting from -1 shows that the check writes a zero itself when nothing has changed.
  int detail = -1;
  EXPECT_EQ(md.has_source_file_changed(&detail), 0);
  EXPECT_EQ(detail, 0);
  {
    // The inner block closes the stream, so the longer text, 13 bytes in place of 7, is on disk
    // before the next check.
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << "one\ntwo\nthree";
  }
  EXPECT_EQ(md.has_source_file_changed(&detail), 1);
  EXPECT_EQ(detail, 0x20000000);
  EXPECT_EQ(md_model::read_all(&md), (md_model::lines{"one", "two"}));  // the text stayed with the document
  fs::remove(name);
}

}  // namespace
