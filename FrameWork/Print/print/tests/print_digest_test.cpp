// The print digest: its file name, the configuration, version and kind
// checks, byte counts that must be the rest of the file, and writing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/print/print_digest.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/global_memory.h"
#include "Platform/user_interface.h"

namespace {

// Writes digest files, changes their bytes and loads them again, checking the result code, the
// flags and the record count. The fixture names a document after the running test and sets the
// settings name in the shared application object; fill copies that name into the header as the
// identity. A file holds the identity, the version at 128, the kind, a four-byte count at 135 and
// the records from 139. The settings name must therefore be in place before fill runs.
class PrintDigest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    const char* folder = std::getenv("TMPDIR");
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    document_name = std::string(folder ? folder : "/tmp") + "/" + name + ".htm";
    // The document keeps a pointer into document_name, so that string must not change while the
    // document is in use.
    document.current_name = document_name.c_str();
    std::snprintf(print_dll::app()->ini_name, sizeof print_dll::app()->ini_name, "Cadrel Settings.ini");
  }
  void TearDown() override {
    std::remove(print_digest::digest_name(document_name.c_str()).c_str());
    platform::ui_set_quiet(false);
  }

  // A digest of `count` records written under the current configuration.
  void fill(print_digest* digest, uint32_t count, uint8_t kind = 1) {
    digest->document = &document;
    std::memset(digest->write_header, 0, sizeof digest->write_header);
    // The identity field holds 127 characters and its end; a longer settings name is cut as a writer cuts it.
    std::snprintf(reinterpret_cast<char*>(digest->write_header), PD_IDENTITY_SIZE, "%.*s", PD_IDENTITY_SIZE - 1,
                  print_dll::app()->ini_name);
    std::memcpy(digest->write_header + PD_VERSION_AT, PD_VERSION, 4);
    digest->write_header[PD_KIND_AT] = kind;
    // The extra byte keeps the request above zero when count is 0, as the test with nothing to
    // write needs.
    digest->write_memory = platform::global_alloc(count * 16 + 1, true);
    digest->write_records = static_cast<uint8_t*>(digest->write_memory);
    // The bytes count up and wrap at 256, so a record read from the wrong place shows up as a
    // wrong value.
    for (uint32_t i = 0; i < count * 16; ++i) digest->write_records[i] = uint8_t(i);
    digest->write_count = digest->write_capacity = count;
  }

  // A missing file gives an empty string, because a stream that failed to open has nothing to
  // iterate over. One test uses this to show that no file was written.
  std::string file_bytes() {
    std::ifstream in(print_digest::digest_name(document_name.c_str()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void put_bytes(const std::string& bytes) {
    std::ofstream(print_digest::digest_name(document_name.c_str()), std::ios::binary) << bytes;
  }

  std::string document_name;
  mapped_data document;
};

TEST(PrintDigestName, NamesTheExtensionBeforeTheSuffix) {
  EXPECT_EQ(print_digest::digest_name("/docs/report.htm"), "/docs/report_htm.~pd");
  // A name without an extension still gets the underscore, so the suffix has the same form for
  // both.
  EXPECT_EQ(print_digest::digest_name("/docs/readme"), "/docs/readme_.~pd");
  EXPECT_EQ(print_digest::digest_name("/v1.2/readme"), "/v1.2/readme_.~pd");  // a dot of the folder
  // The backslash counts as a separator too, and only the last dot is replaced.
  EXPECT_EQ(print_digest::digest_name("C:\\v1.2\\a.b.txt"), "C:\\v1.2\\a.b_txt.~pd");
}

TEST_F(PrintDigest, WrittenAndReadBackWithItsKind) {
  print_digest writer;
  fill(&writer, 3);
  ASSERT_EQ(writer.create(), 0);
  const std::string bytes = file_bytes();
  // The header takes 139 bytes and three records of 16 take 48.
  ASSERT_EQ(bytes.size(), 139u + 48u);
  EXPECT_EQ(uint8_t(bytes[135]), 48);  // the byte count
  print_digest reader;
  reader.document = &document;
  // The reader's own header states the kind it wants, so this has to be set before load.
  reader.write_header[PD_KIND_AT] = 1;
  ASSERT_EQ(reader.load(), 0);
  EXPECT_EQ(reader.read_count, 3u);
  EXPECT_EQ(reader.flags, PD_KIND_ONE);
  EXPECT_EQ(reader.read_records[47], 47);
}

TEST_F(PrintDigest, RefusedDigestsSetTheirFlags) {
  print_digest writer;
  fill(&writer, 1, 2);
  ASSERT_EQ(writer.create(), 0);
  const std::string good = file_bytes();
  // The good file has one record, so its count is 16 and its size 155. Each case breaks one thing.
  // The huge count is 0xFFFFFFF0, a multiple of 16, so it passes as whole records and must fail on
  // the file size; adding 139 to it in 32 bits would wrap to 123. The short header ends inside the
  // identity and so also counts as foreign.
  const struct {
    const char* what;
    std::string bytes;
    uint8_t kind;
    uint32_t flags;
  } cases[] = {
      {"another kind than wanted", good, 1, PD_NONE_READ},
      {"another version", std::string(good).replace(128, 4, "1.0b"), 2, PD_NONE_READ},
      {"a count past the file", std::string(good).replace(135, 1, "\x20"), 2, PD_NONE_READ},
      {"a count short of the file", good + std::string(16, 'x'), 2, PD_NONE_READ},
      {"a count of no whole records", std::string(good).replace(135, 1, "\x08").substr(0, 139 + 8), 2, PD_NONE_READ},
      {"a huge count", std::string(good).replace(135, 4, "\xF0\xFF\xFF\xFF"), 2, PD_NONE_READ},
      {"a short header", good.substr(0, 100), 2, PD_NONE_READ | PD_FOREIGN},
  };
  for (const auto& c : cases) {
    put_bytes(c.bytes);
    print_digest reader;
    reader.document = &document;
    reader.write_header[PD_KIND_AT] = c.kind;
    EXPECT_EQ(reader.load(), ERROR_EOD) << c.what;
    EXPECT_EQ(reader.flags, c.flags) << c.what;
    EXPECT_EQ(reader.read_count, 0u) << c.what;
  }
  put_bytes(good);
  print_digest reader;
  reader.document = &document;
  reader.write_header[PD_KIND_AT] = 2;
  EXPECT_EQ(reader.load(), 0);
  // The same file that was refused for kind 1 loads when kind 2 is wanted, and the flag tells the
  // two kinds apart.
  EXPECT_EQ(reader.flags, PD_OTHER_KIND);
}

TEST_F(PrintDigest, ADigestOfAnotherConfigurationIsNeverOverwritten) {
  print_digest writer;
  fill(&writer, 2);
  ASSERT_EQ(writer.create(), 0);
  const std::string before = file_bytes();
  // The name changes before fill, so the second digest carries the new identity while the file
  // keeps the old one.
  std::snprintf(print_dll::app()->ini_name, sizeof print_dll::app()->ini_name, "Other Settings.ini");
  print_digest other;
  fill(&other, 5);
  other.write_header[PD_KIND_AT] = 1;
  // load comes before create here, as it is the call that recognises the other configuration and
  // sets PD_FOREIGN.
  EXPECT_EQ(other.load(), ERROR_EOD);
  EXPECT_EQ(other.flags, PD_NONE_READ | PD_FOREIGN);
  EXPECT_EQ(other.create(), ERROR_EOD);
  EXPECT_EQ(file_bytes(), before);
}

TEST_F(PrintDigest, EdgesOfTheRecordsAndTheIdentity) {
  // A zero-length record block loads with no records.
  print_digest empty;
  fill(&empty, 1);
  // The header is taken from memory because create writes no file for zero records. fill cleared
  // the count bytes and they are still 0.
  std::string header(reinterpret_cast<const char*>(empty.write_header), 139);
  put_bytes(header);  // byte count 0
  print_digest reader;
  reader.document = &document;
  reader.write_header[PD_KIND_AT] = 1;
  EXPECT_EQ(reader.load(), 0);
  EXPECT_EQ(reader.read_count, 0u);
  // Nothing to write writes nothing.
  print_digest none;
  fill(&none, 0);
  std::remove(print_digest::digest_name(document_name.c_str()).c_str());
  EXPECT_EQ(none.create(), 0);
  EXPECT_TRUE(file_bytes().empty());
  // Loading again with a larger block holds every record of the second file.
  print_digest small, large;
  fill(&small, 2);
  ASSERT_EQ(small.create(), 0);
  ASSERT_EQ(reader.load(), 0);
  EXPECT_EQ(reader.read_count, 2u);
  fill(&large, 40);
  ASSERT_EQ(large.create(), 0);
  // The reader is used again on purpose: its records must grow from 32 bytes to 640. The last
  // byte, 639, is stored as 127.
  ASSERT_EQ(reader.load(), 0);
  EXPECT_EQ(reader.read_count, 40u);
  EXPECT_EQ(reader.read_records[639], uint8_t(639));
  // An identity of 128 characters or more never matches.
  std::string long_identity(130, 'i');
  std::snprintf(print_dll::app()->ini_name, sizeof print_dll::app()->ini_name, "%s", long_identity.c_str());
  print_digest writer_long;
  fill(&writer_long, 1);
  ASSERT_EQ(writer_long.create(), 0);
  print_digest reader_long;
  reader_long.document = &document;
  reader_long.write_header[PD_KIND_AT] = 1;
  EXPECT_EQ(reader_long.load(), ERROR_EOD);
  EXPECT_TRUE(reader_long.flags & PD_FOREIGN);
  // Without a file there is nothing to read.
  std::remove(print_digest::digest_name(document_name.c_str()).c_str());
  print_digest missing;
  missing.document = &document;
  EXPECT_EQ(missing.load(), ERROR_EOD);
  // A missing file is not foreign, unlike a file whose header is cut short.
  EXPECT_EQ(missing.flags, PD_NONE_READ);
}

}  // namespace
