// The MIME reader: part index, header folding, the decoders and the export
// of parts into a folder (nothing written outside it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameWork/SGML/structure/mime_data.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"

namespace {

class Mime : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui_set_quiet(true); }
  std::string decoded(int index) {
    std::string out;
    EXPECT_EQ(mime.decode_entry(index, &out), 0);
    return out;
  }
  mime_data mime;
};

const char* const related =
    "MIME-Version: 1.0\n"
    "Subject: a folded\n"
    "  subject\n"
    "Content-Type: multipart/related; boundary=\"outer\"\n"
    "\n"
    "preamble line\n"
    "--outer\n"
    "Content-Type: multipart/alternative;\n"
    "  boundary=\"inner\"\n"
    "\n"
    "--inner\n"
    "Content-Type: text/plain\n"
    "Content-Transfer-Encoding: quoted-printable\n"
    "\n"
    "=41=42\n"
    "soft=\n"
    "break =ZZ\n"
    "--inner\n"
    "Content-Type: text/html\n"
    "Content-Transfer-Encoding: 7bit\n"
    "\n"
    "<p>hi</p>\n"
    "--inner--\n"
    "\n"
    "--outer\n"
    "Content-Type: application/pdf\n"
    "Content-Disposition: attachment; filename=\"a.pdf\"\n"
    "Content-Transfer-Encoding: base64\n"
    "\n"
    "SGVsbG8=\n"
    "QUJD\n"
    "--outer\n"
    "Content-Type: application/octet-stream\n"
    "Content-Transfer-Encoding: x-uuencode\n"
    "\n"
    "junk\n"
    "--outer--\n";

TEST_F(Mime, NestedPartsGiveContainerAndSubPartsWithTheirBodies) {
  ASSERT_EQ(mime.map_string(related), 0);
  EXPECT_EQ(mime.version, "1.0");
  EXPECT_EQ(mime.boundary, "outer");
  EXPECT_EQ(mime.preamble, "\r\npreamble line\r\n");  // from the blank line that ends the header
  ASSERT_EQ(mime.get_file_count(), 5);
  const mime_part_s* container = mime.get_part(0);
  EXPECT_EQ(container->part_flags & (MIME_PART_CONTAINER | MIME_PART_ALTERNATIVE),
            MIME_PART_CONTAINER | MIME_PART_ALTERNATIVE);
  EXPECT_EQ(container->nesting, 0);
  EXPECT_EQ(mime.get_part(1)->nesting, 1);
  EXPECT_EQ(mime.get_part(2)->nesting, 1);
  EXPECT_EQ(mime.get_part(3)->nesting, 0);
  EXPECT_EQ(decoded(1), "AB\rsoftbreak =ZZ\r");
  EXPECT_EQ(decoded(2), "<p>hi</p>\r\n");
  // A file name from the disposition, its type from the extension; base64
  // stops after the line that holds "==" ("SGVsbG8=" has one only).
  EXPECT_EQ(mime.get_part(3)->file_name, "a.pdf");
  EXPECT_EQ(mime.get_part(3)->location, "a.pdf");
  EXPECT_NE(mime.get_part(3)->file_type, 0);
  EXPECT_EQ(decoded(3), "HelloABC");
  std::string out;
  EXPECT_EQ(mime.decode_entry(4, &out), ERROR_EOD);
  EXPECT_EQ(mime.undecoded_parts, 1);
  char name[64], value[256];
  ASSERT_GE(mime.get_parameter_count(), 1);
  ASSERT_EQ(mime.get_parameter(0, name, value, sizeof name, sizeof value), 0);
  EXPECT_STREQ(name, "Subject");
  EXPECT_STREQ(value, "a folded\rsubject");
}

TEST_F(Mime, EdgeCases) {
  struct Case {
    const char* text;
    int parts;
    int part;
    const char* body;
  };
  const Case cases[] = {
      // No boundary: one part, after the blank line that ends the header.
      {"Subject: x\nContent-Transfer-Encoding: 7bit\n\nline one\nline two\n", 1, 0, "line one\r\nline two\r\n"},
      // Base64 stops at the line holding "==", even with more lines after.
      {"Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Transfer-Encoding: base64\n\nQQ==\nQkI=\n--b--\n",
       1, 0, "A"},
      // 8bit text: each body line followed by CR LF.
      {"Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Transfer-Encoding: 8bit\n\nx\ny\n--b--\n", 1, 0,
       "x\r\ny\r\n"},
      // Boundary lines padded with spaces or tabs are boundaries still.
      {"Content-Type: multipart/mixed; boundary=b\n\n--b   \nContent-Transfer-Encoding: 7bit\n\none\n--b\t\n"
       "Content-Transfer-Encoding: 7bit\n\ntwo\n--b-- \t\nepilogue\n",
       2, 1, "two\r\n"},
  };
  for (const Case& c : cases) {
    mime_data m;
    ASSERT_EQ(m.map_string(c.text), 0) << c.text;
    ASSERT_EQ(m.get_file_count(), c.parts) << c.text;
    std::string out;
    EXPECT_EQ(m.decode_entry(c.part, &out), 0) << c.text;
    EXPECT_EQ(out, c.body) << c.text;
  }
}

TEST_F(Mime, ClosingBoundaryWithoutOpeningEndsTheMapping) {
  ASSERT_EQ(mime.map_string("Content-Type: multipart/mixed; boundary=b\n\n--b--\n--b\n\nlost\n--b--\n"), 0);
  EXPECT_EQ(mime.get_file_count(), 0);
}

TEST_F(Mime, SecondMapAndBadIndexAreRefused) {
  ASSERT_EQ(mime.map_string("Subject: x\n\nbody\n"), 0);
  EXPECT_EQ(mime.map_string("Subject: y\n\n"), ERROR_CONDITION);
  mime.flags |= MIME_SILENT;
  std::string out;
  EXPECT_EQ(mime.decode_entry(5, &out), ERROR_PARAMETER | 1);
  EXPECT_EQ(mime.export_file(-1, "/tmp/x"), ERROR_PARAMETER | 1);
}

TEST_F(Mime, MetaGeneratorNamesTheProgram) {
  ASSERT_EQ(mime.map_string("Content-Type: multipart/related; boundary=b\n\n--b\nContent-Type: text/html\n\n"
                            "<meta name=Generator content=\"Microsoft Word 15\">\n--b\nContent-Type: text/html\n\n"
                            "<meta name=Generator content=\"Microsoft Excel 15\">\n--b--\n"),
            0);
  EXPECT_EQ(mime.get_part(0)->generator, 4609);
  EXPECT_EQ(mime.get_part(1)->generator, 8705);
  EXPECT_EQ(mime.generator, -2);
}

class MimeFolder : public Mime {
 protected:
  void SetUp() override {
    Mime::SetUp();
    root = std::filesystem::temp_directory_path() / ("mime_data_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "out");
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  std::filesystem::path root;
};

TEST_F(MimeFolder, UnnamedPartsAreNumberedAndDeletedAgain) {
  ASSERT_EQ(mime.map_string("Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Transfer-Encoding: 7bit\n\n"
                            "one\n--b\nContent-Transfer-Encoding: 7bit\n\ntwo\n--b--\n"),
            0);
  std::string folder = (root / "out").string();
  char message[512];
  ASSERT_EQ(mime.export_files(folder.c_str(), message), 0) << message;
  std::ifstream first(root / "out" / "untitled_001"), second(root / "out" / "untitled_002");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "one\r\n");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(second), {}), "two\r\n");
  EXPECT_TRUE(mime.get_part(0)->part_flags & MIME_PART_NAME_MADE_UP);
  EXPECT_EQ(mime.delete_files(folder.c_str()), 0);
  EXPECT_TRUE(std::filesystem::is_empty(root / "out"));
}

TEST_F(MimeFolder, NamesThatLeaveTheFolderAreRefused) {
  // The file-name part of a location never climbs out; a name of ".." or
  // one with a control character is refused and nothing is written.
  const char* const names[] = {"../escape.txt", "..", "a%0Ab.txt", "sub%2F..%2F..%2Fx"};
  for (const char* name : names) {
    mime_data m;
    m.flags |= MIME_SILENT;
    std::string text = std::string("Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Location: ") + name +
                       "\nContent-Transfer-Encoding: 7bit\n\nbody\n--b--\n";
    ASSERT_EQ(m.map_string(text.c_str()), 0);
    std::string folder = (root / "out").string();
    char message[512] = "";
    m.export_files(folder.c_str(), message);
    for (auto& entry : std::filesystem::recursive_directory_iterator(root))
      EXPECT_TRUE(entry.path().parent_path() == root / "out" || entry.path() == root / "out") << name << " wrote "
                                                                                             << entry.path();
    EXPECT_FALSE(std::filesystem::exists(root / "escape.txt")) << name;
    m.delete_files(folder.c_str());
    std::filesystem::remove_all(root / "out");
    std::filesystem::create_directories(root / "out");
  }
}

}  // namespace
