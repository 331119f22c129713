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
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

// Each TEST_F runs on a fresh fixture object, so a test starts with a mime_data that has mapped
// nothing. That matters because a reader takes one message only: a second map call fails with
// ERROR_CONDITION.
class Mime : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui_set_quiet(true); }
  // Uses EXPECT, not ASSERT, because a fatal assertion returns without a value and can't stand in
  // a function that returns a string. After a failed decode the caller still gets whatever reached
  // out, so its own comparison may fail as well.
  std::string decoded(int index) {
    std::string out;
    EXPECT_EQ(mime.decode_entry(index, &out), 0);
    return out;
  }
  mime_data mime;
};

// Outer holds an alternative container, a PDF and a part in x-uuencode; inner holds plain text and
// HTML. In the plain text =41=42 is hex for AB, the = that ends "soft=" joins it to the next line,
// and =ZZ is no hex pair, so it stays as written.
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
  // Parts are indexed in the order they open, a container before its children: 0 container, 1
  // plain text, 2 HTML, 3 PDF, 4 x-uuencode. The fatal check also guards the get_part pointers
  // used below.
  ASSERT_EQ(mime.get_file_count(), 5);
  const mime_part_s* container = mime.get_part(0);
  EXPECT_EQ(container->part_flags & (MIME_PART_CONTAINER | MIME_PART_ALTERNATIVE),
            MIME_PART_CONTAINER | MIME_PART_ALTERNATIVE);
  EXPECT_EQ(container->nesting, 0);
  EXPECT_EQ(mime.get_part(1)->nesting, 1);
  EXPECT_EQ(mime.get_part(2)->nesting, 1);
  // Back to 0, because --inner-- closed the container before this part opened.
  EXPECT_EQ(mime.get_part(3)->nesting, 0);
  // Text as sent: the line break before a boundary line is the boundary's.
  EXPECT_EQ(decoded(1), "AB\nsoftbreak =ZZ");
  EXPECT_EQ(decoded(2), "<p>hi</p>");
  // A file name from the disposition, its type from the extension; base64
  // stops after the line that holds "==" ("SGVsbG8=" has one only).
  EXPECT_EQ(mime.get_part(3)->file_name, "a.pdf");
  // The part has no Content-Location header, so its location comes from the disposition's file
  // name.
  EXPECT_EQ(mime.get_part(3)->location, "a.pdf");
  EXPECT_NE(mime.get_part(3)->file_type, 0);
  // SGVsbG8= gives Hello and QUJD gives ABC; the line break between them adds nothing.
  EXPECT_EQ(decoded(3), "HelloABC");
  std::string out;
  // x-uuencode isn't decoded: the part is still indexed, but decoding it reports ERROR_EOD.
  EXPECT_EQ(mime.decode_entry(4, &out), ERROR_EOD);
  EXPECT_EQ(mime.undecoded_parts, 1);
  char name[64], value[256];
  ASSERT_GE(mime.get_parameter_count(), 1);
  ASSERT_EQ(mime.get_parameter(0, name, value, sizeof name, sizeof value), 0);
  // MIME-Version stands first in the header, yet Subject is parameter 0; the version is read from
  // its own field above.
  EXPECT_STREQ(name, "Subject");
  // Folding turns the line break into one CR and drops the two spaces that begin the next line.
  EXPECT_STREQ(value, "a folded\rsubject");
}

TEST_F(Mime, EdgeCases) {
  // parts is the expected part count, part the index to decode and body its expected text.
  struct Case {
    const char* text;
    int parts;
    int part;
    const char* body;
  };
  // In the base64 row QQ== gives A; reading on through QkI= would give ABB. In the first row the
  // body keeps its last line break, since no boundary follows to claim it.
  const Case cases[] = {
      // No boundary: one part, after the blank line that ends the header.
      {"Subject: x\nContent-Transfer-Encoding: 7bit\n\nline one\nline two\n", 1, 0, "line one\nline two\n"},
      // Base64 stops at the line holding "==", even with more lines after.
      {"Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Transfer-Encoding: base64\n\nQQ==\nQkI=\n--b--\n",
       1, 0, "A"},
      // 8bit text: its lines as sent.
      {"Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Transfer-Encoding: 8bit\n\nx\ny\n--b--\n", 1, 0,
       "x\ny"},
      // Boundary lines padded with spaces or tabs are boundaries still.
      {"Content-Type: multipart/mixed; boundary=b\n\n--b   \nContent-Transfer-Encoding: 7bit\n\none\n--b\t\n"
       "Content-Transfer-Encoding: 7bit\n\ntwo\n--b-- \t\nepilogue\n",
       2, 1, "two"},
  };
  for (const Case& c : cases) {
    // A new reader for each row, as one that has mapped a message refuses the next.
    mime_data m;
    ASSERT_EQ(m.map_string(c.text), 0) << c.text;
    ASSERT_EQ(m.get_file_count(), c.parts) << c.text;
    std::string out;
    EXPECT_EQ(m.decode_entry(c.part, &out), 0) << c.text;
    EXPECT_EQ(out, c.body) << c.text;
  }
}

// Decoded text is the body as it was sent: its own line breaks (LF, CR LF
// or both), the empty lines it begins with, no break before the boundary;
// CR LF only when the caller asks for it in quoted-printable text.
TEST_F(Mime, DecodedTextIsTheBodyAsSent) {
  struct Case {
    const char* name;
    const char* text;
    uint32_t flags;
    const char* body;
  };
  // In the first row the soft break swallows a whole CR LF and =3D becomes a plain equals sign. In
  // the second, two line feeds follow ef: the last belongs to the boundary, the other stays and
  // comes out as CR LF. In the third, the first empty line ends the header and the next two are
  // body.
  const Case cases[] = {
      {"quoted-printable, CR LF", "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
       "Content-Transfer-Encoding: quoted-printable\r\n\r\nab=\r\ncd=3D\r\nef\r\n--b--\r\n", 0, "abcd=\r\nef"},
      {"quoted-printable, LF, CR LF asked", "Content-Type: multipart/mixed; boundary=b\n\n--b\n"
       "Content-Transfer-Encoding: quoted-printable\n\nab=\ncd\nef\n\n--b--\n", MIME_QP_CR_LF, "abcd\r\nef\r\n"},
      {"leading empty lines", "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Transfer-Encoding: 7bit\n"
       "\n\n\nfirst\n--b--\n", 0, "\n\nfirst"},
      {"mixed breaks, no encoding", "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\n"
       "a\r\nb\nc\r\n\r\n--b--\n", 0, "a\r\nb\nc\r\n"},
      {"single part without a final break", "Subject: x\r\n\r\n\r\none\r\ntwo", 0, "\r\none\r\ntwo"},
  };
  for (const Case& c : cases) {
    mime_data m;
    // Or-ed in before mapping, so the reader's own default flags stay and both mapping and
    // decoding see the added one.
    m.flags |= c.flags;
    ASSERT_EQ(m.map_string(c.text), 0) << c.name;
    ASSERT_EQ(m.get_file_count(), 1) << c.name;
    std::string out;
    EXPECT_EQ(m.decode_entry(0, &out), 0) << c.name;
    EXPECT_EQ(out, c.body) << c.name;
  }
}

TEST_F(Mime, AttachedMessageOpensAsAMessage) {
  ASSERT_EQ(mime.map_string("Content-Type: multipart/mixed; boundary=outer\n\n--outer\n"
                            "Content-Type: message/rfc822\n\nSubject: inner\n"
                            "Content-Type: multipart/mixed; boundary=inner\n\n--inner\n"
                            "Content-Transfer-Encoding: base64\n\nSGVsbG8=\n--inner\n\nplain\n--inner--\n"
                            "--outer--\n"),
            0);
  // The inner boundary lines don't split the outer message: the attached message stays one part,
  // and its body is the whole inner text, headers included.
  ASSERT_EQ(mime.get_file_count(), 1);
  // Kept in a named string that outlives the reader below, so the text stays valid through both
  // decodes.
  const std::string message = decoded(0);
  mime_data inner;
  ASSERT_EQ(inner.map_string(message.c_str()), 0);
  ASSERT_EQ(inner.get_file_count(), 2);
  std::string out;
  EXPECT_EQ(inner.decode_entry(0, &out), 0);
  EXPECT_EQ(out, "Hello");
  // This part has no headers at all; the empty line right after its boundary already ends them.
  EXPECT_EQ(inner.decode_entry(1, &out), 0);
  EXPECT_EQ(out, "plain");
}

// A document handed over by the caller has no bytes beside it: its lines
// end as the line reader's forms (CR for quoted-printable, CR LF for 7bit).
TEST_F(Mime, GivenDocumentEndsLinesInTheReadersForms) {
  mapped_data doc;
  uint64_t map_flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(doc.map_string("Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Transfer-Encoding: "
                           "quoted-printable\n\nx=\ny\nz\n--b\nContent-Transfer-Encoding: 7bit\n\none\n--b--\n",
                           &map_flags, nullptr),
            0);
  ASSERT_EQ(mime.map_message(&doc), 0);
  ASSERT_EQ(mime.get_file_count(), 2);
  // The soft break still joins x and y. Unlike text mapped with map_string, the last line keeps
  // its ending here, even though a boundary follows.
  EXPECT_EQ(decoded(0), "xy\rz\r");
  EXPECT_EQ(decoded(1), "one\r\n");
}

// A closing line that comes first is no error: mapping returns 0 with no parts, and the --b part
// after it is not indexed.
TEST_F(Mime, ClosingBoundaryWithoutOpeningEndsTheMapping) {
  ASSERT_EQ(mime.map_string("Content-Type: multipart/mixed; boundary=b\n\n--b--\n--b\n\nlost\n--b--\n"), 0);
  EXPECT_EQ(mime.get_file_count(), 0);
}

TEST_F(Mime, SecondMapAndBadIndexAreRefused) {
  ASSERT_EQ(mime.map_string("Subject: x\n\nbody\n"), 0);
  EXPECT_EQ(mime.map_string("Subject: y\n\n"), ERROR_CONDITION);
  mime.flags |= MIME_SILENT;
  std::string out;
  // The message has one part, so 0 is the only valid index; 5 lies above the range and -1 below
  // it.
  EXPECT_EQ(mime.decode_entry(5, &out), ERROR_PARAMETER | 1);
  EXPECT_EQ(mime.export_file(-1, "/tmp/x"), ERROR_PARAMETER | 1);
}

TEST_F(Mime, MetaGeneratorNamesTheProgram) {
  ASSERT_EQ(mime.map_string("Content-Type: multipart/related; boundary=b\n\n--b\nContent-Type: text/html\n\n"
                            "<meta name=Generator content=\"Microsoft Word 15\">\n--b\nContent-Type: text/html\n\n"
                            "<meta name=Generator content=\"Microsoft Excel 15\">\n--b--\n"),
            0);
  // No decode comes first: the generator is already known once map_string returns.
  EXPECT_EQ(mime.get_part(0)->generator, 4609);
  EXPECT_EQ(mime.get_part(1)->generator, 8705);
  // The parts name different programs, so the value for the whole message is -2 and neither part's
  // number.
  EXPECT_EQ(mime.generator, -2);
}

class MimeFolder : public Mime {
 protected:
  void SetUp() override {
    // This override replaces the base SetUp, so quiet mode is set only if it is called here.
    Mime::SetUp();
    // The process id keeps test programs running side by side apart. Tests within one process
    // share the path, hence the removal before the folders are made.
    root = std::filesystem::temp_directory_path() / ("mime_data_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    // out lies one level below root, so a file that climbs out of it by one step lands in root,
    // where the tests can see it and TearDown removes it.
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
  // Numbering starts at 001 and follows part order.
  std::ifstream first(root / "out" / "untitled_001"), second(root / "out" / "untitled_002");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "one");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(second), {}), "two");
  EXPECT_TRUE(mime.get_part(0)->part_flags & MIME_PART_NAME_MADE_UP);
  // Removes the exported files but not the folder, which the next line still opens.
  EXPECT_EQ(mime.delete_files(folder.c_str()), 0);
  EXPECT_TRUE(std::filesystem::is_empty(root / "out"));
}

TEST_F(MimeFolder, AMappedFileDecodesToItsBytesAsSent) {
  const std::filesystem::path path = root / "message.eml";
  // Binary mode keeps the mix of CR LF and LF as written. The temporary stream closes at the end
  // of the statement, so the file is complete before map_file opens it.
  std::ofstream(path, std::ios::binary) << "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
                                           "Content-Type: text/plain\r\n\r\n\r\na\tb\r\nc\n--b--\r\n";
  ASSERT_EQ(mime.map_file(path.string().c_str()), 0);
  ASSERT_EQ(mime.get_file_count(), 1);
  EXPECT_EQ(decoded(0), "\r\na\tb\r\nc");
}

TEST_F(MimeFolder, NamesThatLeaveTheFolderAreRefused) {
  // The file-name part of a location never climbs out; a name of ".." or
  // one with a control character is refused and nothing is written.
  const char* const names[] = {"../escape.txt", "..", "a%0Ab.txt", "sub%2F..%2F..%2Fx"};
  // %0A stands for a line feed and %2F for a slash, so the last name reads sub/../../x, which
  // taken from out would be x in root.
  for (const char* name : names) {
    mime_data m;
    m.flags |= MIME_SILENT;
    std::string text = std::string("Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Location: ") + name +
                       "\nContent-Transfer-Encoding: 7bit\n\nbody\n--b--\n";
    ASSERT_EQ(m.map_string(text.c_str()), 0);
    std::string folder = (root / "out").string();
    char message[512] = "";
    // The result isn't checked, since a name may be refused or cut down to its last part; what
    // counts is where files end up.
    m.export_files(folder.c_str(), message);
    // Walks from root, not from out, so a file beside out shows up too. Only out and its direct
    // entries pass; a file in a subfolder of out would fail.
    for (auto& entry : std::filesystem::recursive_directory_iterator(root))
      EXPECT_TRUE(entry.path().parent_path() == root / "out" || entry.path() == root / "out") << name << " wrote "
                                                                                             << entry.path();
    EXPECT_FALSE(std::filesystem::exists(root / "escape.txt")) << name;
    m.delete_files(folder.c_str());
    // Gives the next name an empty folder, so an entry found there comes from that name alone.
    std::filesystem::remove_all(root / "out");
    std::filesystem::create_directories(root / "out");
  }
}

}  // namespace
