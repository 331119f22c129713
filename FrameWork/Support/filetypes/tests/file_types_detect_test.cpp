// The detection engine: the head it reads (the 8,188 rule), the text views of
// byte-order-marked heads, the order of the chain, the record forms and
// their errors, and project files found by content.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/filetypes/tests/detect_fixture.h"

using detect_test::detect_file;
using detect_test::type_of;

namespace {

TEST(FileTypeDetectTest, HeadIsCutSoItEndsWithNul) {
  // Bytes 8,188 and 8,189 of a full head are cleared: a control byte there
  // does not stop the file being text; one byte earlier it does.
  std::string full(8192, 'a');
  full[8188] = '\x01';
  full[8189] = '\x01';
  EXPECT_EQ(type_of(full), FT_ANSI);
  std::string short_head(8191, 'a');
  short_head[8189] = '\x01';
  EXPECT_EQ(type_of(short_head), 0u) << "a head of 8,191 bytes is kept whole";
  auto d = detect_file(std::string(9000, 'b'));
  EXPECT_EQ(d.data.f_size, 9000u);
}

TEST(FileTypeDetectTest, ByteOrderMarksSetTheTextView) {
  std::string xml = "<?xml version=\"1.0\"?><root/>";
  auto utf8 = detect_file("\xEF\xBB\xBF" + xml);
  EXPECT_EQ(utf8.data.encoding, 4);
  EXPECT_EQ(utf8.data.f_type, FT_XML);
  auto utf16 = [](const std::string& text, bool big) {
    std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : text) out += big ? std::string(1, '\0') + c : std::string(1, c) + std::string(1, '\0');
    return out;
  };
  auto little = detect_file(utf16(xml, false));
  EXPECT_EQ(little.data.encoding, 1);
  EXPECT_EQ(little.data.f_type, FT_XML);
  auto big = detect_file(utf16(xml, true));
  EXPECT_EQ(big.data.encoding, 2) << "big-endian is told apart";
  EXPECT_EQ(big.data.f_type, FT_XML);
  // A full UTF-16 head converts without running past its area.
  auto large = detect_file(utf16(std::string(9000, 'x'), false));
  EXPECT_EQ(large.data.f_type, FT_ANSI);
}

TEST(FileTypeDetectTest, RecordFormsAndErrors) {
  // Null record: only the result tells the type.
  peer::scratch_folder folder;
  std::string path = folder.file("page.htm");
  peer::write_file(path, "<html><head><title>x</title></head><body><p>hi</p></body></html>");
  EXPECT_EQ(file_types::get_file_type(path.c_str(), nullptr), int(FT_HTML));

  file_data_s data{};
  EXPECT_LT(file_types::get_file_type(folder.file("missing").c_str(), &data), 0);
  EXPECT_EQ(data.f_handle, reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)));

  // An open handle stays open and gets the name's hints.
  HANDLE handle = file::open(path.c_str(), file::FO_READ);
  ASSERT_NE(handle, reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)));
  EXPECT_EQ(file_types::get_file_type(handle, &data, "page.htm"), int(FT_HTML));
  EXPECT_EQ(data.ext_type, FT_HTML);
  char byte = 0;
  EXPECT_EQ(file::read(handle, &byte, 1, nullptr, uint64_t(0)), 0) << "still open";
  file::close(handle);

  // Memory: the data must end with a NUL inside its block.
  mem_acd_s acd{};
  ASSERT_EQ(mem::alloc(&acd, 1, "t", "t", 16, 0), 0);
  std::memcpy(acd.pointer, "{\"a\": 1}", 9);
  acd.used = 8;
  EXPECT_EQ(file_types::get_file_type(&acd, &data), int(FT_JSON));
  EXPECT_EQ(data.f_size, 8u);
  acd.used = acd.allocated;
  EXPECT_EQ(file_types::get_file_type(&acd, &data), ERROR_PARAMETER);
  mem::release(&acd);

  signature_control_s empty{};
  EXPECT_EQ(file_types::get_file_type(&empty), ERROR_CONTEXT);
}

TEST(FileTypeDetectTest, ChainOrderAndEmptyFiles) {
  EXPECT_EQ(type_of(""), 0u);
  EXPECT_EQ(type_of("", "empty.txt"), 0u);
  // Unrecognised text keeps the code the text test chose.
  EXPECT_EQ(type_of("body { color: red; }\n", "site.css"), FT_CSS);
  EXPECT_EQ(type_of("a (\xD2quoted\xD3 ) text\n"), FT_MAC);
  auto log = detect_file("12:00 started\n12:01 stopped\n", "run.log");
  EXPECT_EQ(log.data.f_type, FT_LOG);
  EXPECT_STREQ(log.data.type_desc, "Log/Information File");
  // CSV-shaped text named .txt stays text; without an extension it is CSV.
  std::string csv = "a,b,c\n1,2,3\n4,5,6\n";
  EXPECT_EQ(type_of(csv, "table.txt"), FT_ANSI);
  EXPECT_EQ(type_of(csv, "table"), FT_CSV);
  EXPECT_EQ(type_of("print(\"hi\");\n", "hello.cx"), FT_CADREL);
}

TEST(FileTypeDetectTest, ProjectsByExtensionOrContent) {
  peer::scratch_folder folder;
  std::string project = folder.file("filing.xml");
  peer::write_file(project,
                   "<?xml version=\"1.0\"?>\n<!DOCTYPE project PUBLIC \"-//Quorvane//DTD PQP Public 13F//EN\" \"pqp.dtd\">\n"
                   "<project>\n</project>\n");
  std::string plain = folder.file("plain.xml");
  peer::write_file(plain, "<?xml version=\"1.0\"?><root/>");
  EXPECT_EQ(file_types::is_project(project.c_str()), 1);
  EXPECT_EQ(file_types::is_project(plain.c_str()), 0);
  EXPECT_EQ(file_types::is_project(folder.file("absent.xml").c_str()), 0);
  EXPECT_EQ(file_types::is_project("never/opened.pqp"), 1);
  EXPECT_EQ(file_types::is_project("never/opened.txt"), 0);
}

}  // namespace
