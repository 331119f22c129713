// The Office wrappers against LibreOffice: a workbook saved as CSV equals
// openpyxl's values, a Word document saved as RTF reopens with its text,
// a presentation gives one JPEG and one metafile per slide, soft hyphens
// become hyphens, a three-page document gets its page markers (progress 33
// and 66), and the web-archive saves are MIME archives Python's email reads
// with the page and every image. Each test starts its own office; without
// LibreOffice they skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Objects/AFXViewer/ole_office.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "Platform/office_documents.h"

namespace {

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper
// function it would leave the helper and let the test run on.
#define NEED_OFFICE()                                                                             \
  if (!platform::office::available()) GTEST_SKIP() << "LibreOffice (libreoffice-*-nogui, libreoffice-dev) is " \
                                                      "not installed, or its back end was not built"

// A small PNG made by Python's zlib, as hexadecimal for an RTF picture.
std::string png_hex() {
  // Each row starts with filter byte 0, followed by 8 pixels of 3 bytes. A chunk's CRC covers its
  // kind and data but not its length. The empty end='' keeps a line end out of the digits, and a
  // failed Python run gives an empty string, which the caller has to test for.
  return peer::python(
             "import zlib, struct\n"
             "def chunk(kind, data):\n"
             "    c = kind + data\n"
             "    return struct.pack('>I', len(data)) + c + struct.pack('>I', zlib.crc32(c))\n"
             "rows = b''.join(b'\\x00' + bytes([200, 30, 30]) * 8 for _ in range(8))\n"
             "png = b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 8, 8, 8, 2, 0, 0, 0))\n"
             "png += chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b'')\n"
             "print(png.hex(), end='')\n")
      .value_or("");
}

// The body is inserted without escaping, so callers can pass control words and groups, but must
// keep their braces balanced. Code page 1252 gives escapes such as \'e9 their meaning.
std::string rtf(const std::string& body) {
  return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 " + body + "}";
}

// Every field Python's csv reads from a CSV file in Windows-1252.
std::string csv_fields(const std::string& path) {
  // The path is pasted into a Python literal in single quotes, so it must hold no quote or
  // backslash. With newline='' the csv reader sees the file's own line ends. Each row is printed
  // as the repr of a list, the same form the workbook test prints for its expected values.
  return peer::python("import csv\n"
                      "for row in csv.reader(open('" + path + "', encoding='cp1252', newline='')):\n"
                      "    print(repr(row))\n")
      .value_or("(python failed)");
}

// Word's "SaveAs" of the open document in a format the wrapper has no
// operation for (2: text).
int save_as(ole_word& word, const std::string& path, int format_number) {
  automation::variant name;
  name.vt = automation::VT_BSTR;
  // Each byte becomes one UTF-16 unit, with no decoding, so the path has to be plain ASCII.
  name.text = std::u16string(path.begin(), path.end());
  automation::variant format;
  format.vt = automation::VT_I4;
  format.integer = format_number;
  // The call goes straight to the open document, so a document must be open, and the automation
  // code comes back as process_ole_method gives it. The failure test relies on that when it
  // expects 0x80070057.
  return word.process_ole_method(automation::DISPATCH_METHOD, word.document, nullptr, u"SaveAs", {name, format});
}

TEST(OfficeServers, WorkbookCsvEqualsOpenpyxlsValues) {
  NEED_OFFICE();
  peer::scratch_folder folder;
  // The values are chosen for what CSV can get wrong: a comma and quotes inside a field, an
  // accented letter, empty cells at the start and end of a row, a fraction, a negative number and
  // a million without grouping. None is printed as '' because CSV has no other way to show an
  // empty cell. The sheet named Other must leave no trace in the output, as only the active sheet
  // is saved.
  const std::string book = folder.file("book.xlsx"), out = folder.file("book.csv");
  // The workbook and openpyxl's own reading of its values, as csv rows.
  const std::optional<std::string> expected = peer::python(
      "import openpyxl\n"
      "wb = openpyxl.Workbook()\n"
      "ws = wb.active\n"
      "for row in [['name', 'amount', 'note'], ['caf\\u00e9', 12, 'a, b'], ['say \"hi\"', 2.5, None],\n"
      "            [None, -7, 'line'], ['last', 1000000, 'x']]:\n"
      "    ws.append(row)\n"
      "wb.create_sheet('Other')['A1'] = 'not saved'\n"
      "wb.save('" + book + "')\n"
      "ws = openpyxl.load_workbook('" + book + "').active\n"
      "for row in ws.iter_rows(values_only=True):\n"
      "    print(repr(['' if v is None else str(v) for v in row]))\n");
  ASSERT_TRUE(expected.has_value()) << "python3-openpyxl is needed";
  ole_excel excel;
  ASSERT_EQ(excel.setup(), 0) << excel.error_text;
  ASSERT_EQ(excel.document_open(book.c_str()), 0) << excel.error_text;
  ASSERT_EQ(excel.document_save_as_csv(out.c_str()), 0) << excel.error_text;
  ASSERT_EQ(excel.document_close(), 0) << excel.error_text;
  // Both sides are the printed rows as one text, so a missing, added or reordered row fails as
  // surely as a wrong value.
  EXPECT_EQ(csv_fields(out), *expected);
}

TEST(OfficeServers, WordRtfReopensWithTheSameText) {
  NEED_OFFICE();
  peer::scratch_folder folder;
  const std::string in = folder.file("letter.rtf"), out = folder.file("again.rtf"), text = folder.file("again.txt");
  // In code page 1252 \'e9 is an accented e, and \'93 and \'94 are curly quotes; the same three
  // bytes are expected in the text file at the end.
  peer::write_file(in, rtf("Dear reader,\\par caf\\'e9 and \\'93quotes\\'94\\par {\\b bold} end\\par"));
  {
    // The wrapper lives in an inner block, so it is destroyed before the saved files are read.
    ole_word word;
    ASSERT_EQ(word.setup(), 0) << word.error_text;
    ASSERT_EQ(word.document_open(in.c_str()), 0) << word.error_text;
    ASSERT_EQ(word.document_save_as_rtf(out.c_str()), 0) << word.error_text;
    ASSERT_EQ(word.document_close(), 0) << word.error_text;
    // The saved file opened again, its text written out plainly.
    ASSERT_EQ(word.document_open(out.c_str()), 0) << word.error_text;
    // The text is taken from the reopened RTF and not from the first document, so it shows what
    // the RTF save really kept.
    ASSERT_EQ(save_as(word, text, 2), 0);
    ASSERT_EQ(word.document_close(), 0) << word.error_text;
  }
  // Searching backwards from position 0 can match only at the very start, so this tests the
  // prefix.
  EXPECT_EQ(peer::read_file(out).rfind("{\\rtf", 0), 0u);
  // Plain text keeps the words of the bold run without its formatting, and each \par ends in CR
  // LF.
  EXPECT_EQ(peer::read_file(text), "Dear reader,\r\ncaf\xE9 and \x93quotes\x94\r\nbold end\r\n");
}

TEST(OfficeServers, SlidesBecomeOneJpegAndOneMetafileEach) {
  NEED_OFFICE();
  peer::scratch_folder folder;
  const std::string in = folder.file("talk.fodp");
  std::string pages;
  // The title serves both as the page's name and as the text in its frame, so each slide has
  // something to draw.
  for (const char* title : {"First slide", "Second slide", "Third slide"})
    pages += std::string("<draw:page draw:name=\"") + title +
             "\"><draw:frame svg:x=\"2cm\" svg:y=\"2cm\" svg:width=\"12cm\" svg:height=\"3cm\"><draw:text-box><text:p>" +
             title + "</text:p></draw:text-box></draw:frame></draw:page>";
  // A flat OpenDocument file is one XML document, so the presentation can be written as text, with
  // no zip container.
  peer::write_file(in,
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                   "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                   "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                   "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
                   "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" office:version=\"1.2\" "
                   "office:mimetype=\"application/vnd.oasis.opendocument.presentation\"><office:body><office:presentation>" +
                       pages + "</office:presentation></office:body></office:document>\n");
  ole_powp slides;
  ASSERT_EQ(slides.setup(), 0) << slides.error_text;
  ASSERT_EQ(slides.document_open(in.c_str()), 0) << slides.error_text;
  // The name passed in is turned into a folder: pictures.jpg gives pictures/Slide1.jpg, Slide2.jpg
  // and so on, and meta.emf gives meta/Slide1.emf in the same way.
  ASSERT_EQ(slides.export_jpgs(folder.file("pictures.jpg").c_str()), 0) << slides.error_text;
  ASSERT_EQ(slides.export_meta(folder.file("meta.emf").c_str()), 0) << slides.error_text;
  ASSERT_EQ(slides.document_close(), 0) << slides.error_text;
  for (int n = 1; n <= 3; ++n) {
    const std::string jpeg = peer::read_file(folder.file("pictures/Slide" + std::to_string(n) + ".jpg"));
    // The size is asserted first, because a file that is missing or empty has no signature to
    // compare; the slide number is printed with a failure.
    ASSERT_GT(jpeg.size(), 4u) << n;
    EXPECT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF") << n;
    // An enhanced metafile: a header record (type 1) with " EMF" at 40.
    const std::string emf = peer::read_file(folder.file("meta/Slide" + std::to_string(n) + ".emf"));
    // substr throws when its start lies beyond the end of the string, so the size has to be proved
    // before offset 40 is read.
    ASSERT_GT(emf.size(), 44u) << n;
    // The record type is a little-endian 32-bit 1. The length 4 is needed because the literal
    // holds NUL bytes and would otherwise end after the first byte.
    EXPECT_EQ(emf.substr(0, 4), std::string("\x01\x00\x00\x00", 4)) << n;
    EXPECT_EQ(emf.substr(40, 4), " EMF") << n;
  }
  // Three slides must not give a fourth picture.
  EXPECT_FALSE(std::filesystem::exists(folder.file("pictures/Slide4.jpg")));
}

// Word's preparation passes on a real document: the soft hyphens replaced,
// and the markers at the top of pages 3 and 2 with the progress between.
TEST(OfficeServers, SoftHyphensAndPageMarkers) {
  NEED_OFFICE();
  peer::scratch_folder folder;
  const std::string in = folder.file("pages.rtf"), out = folder.file("pages.txt");
  // In RTF \- is an optional hyphen, which is the byte 0xAD in code page 1252. The \page breaks
  // fix the page count at three, whatever fonts and paper size the office uses.
  peer::write_file(in, rtf("Page one with a hy\\-phen\\par\\page Page two\\par\\page Page three\\par"));
  ole_word word;
  ASSERT_EQ(word.setup(), 0) << word.error_text;
  ASSERT_EQ(word.document_open(in.c_str()), 0) << word.error_text;
  std::vector<int> seen;
  // A lambda without captures converts to a plain function pointer, so the vector has to travel
  // through the context argument.
  auto record = [](void* context, int percent) {
    static_cast<std::vector<int>*>(context)->push_back(percent);
    return 0;
  };
  // The two passes run in separate calls, the soft hyphens first without a callback. That way the
  // recorded numbers can come only from the marker pass.
  ASSERT_EQ(word.run_edit_operations(0, 1, nullptr, nullptr), 0) << word.error_text;
  ASSERT_EQ(word.run_edit_operations(1, 0, &seen, record), 0) << word.error_text;
  // These are one third and two thirds of 100, rounded down: one report for each of the two
  // markers. No report of 0 or 100 is expected.
  EXPECT_EQ(seen, (std::vector<int>{33, 66}));
  ASSERT_EQ(save_as(word, out, 2), 0);
  ASSERT_EQ(word.document_close(), 0) << word.error_text;
  const std::string text = peer::read_file(out);
  EXPECT_NE(text.find("Page one with a hy-phen"), std::string::npos) << text;
  // Finding the plain hyphen is not enough, since a soft one could remain beside it; no 0xAD byte
  // may be left.
  EXPECT_EQ(text.find("\xAD"), std::string::npos) << text;
  // If there is no marker at all, first is npos and first + 1 wraps to 0, so the second search
  // covers the whole text and gives npos too. The single assertion on second therefore covers both
  // positions.
  const size_t first = text.find(ole_word::PAGE_MARKER), second = text.find(ole_word::PAGE_MARKER, first + 1);
  ASSERT_NE(second, std::string::npos) << text;
  // With the two found above, this makes the count exactly two: page one gets no marker.
  EXPECT_EQ(text.find(ole_word::PAGE_MARKER, second + 1), std::string::npos) << text;
  // The page's text must follow its marker directly, with no space or line end between them.
  EXPECT_EQ(text.substr(first + std::strlen(ole_word::PAGE_MARKER), 8), "Page two") << text;
  EXPECT_EQ(text.substr(second + std::strlen(ole_word::PAGE_MARKER), 10), "Page three") << text;
}

// The parts of a web archive as Python's email package sees them.
std::string archive_parts(const std::string& path) {
  // Runs of white space are joined into one blank, because the office may break lines inside the
  // sought words. Latin-1 can decode any byte, so the page's real encoding cannot make the script
  // fail. Image parts print their first four bytes, others whether one of the two sought texts is
  // there.
  return peer::python("import email, email.policy\n"
                      "m = email.message_from_bytes(open('" + path + "', 'rb').read(), policy=email.policy.default)\n"
                      "print(m.get_content_type())\n"
                      "for p in m.iter_parts():\n"
                      "    body = p.get_payload(decode=True)\n"
                      "    words = ' '.join(body.decode('latin-1').split())\n"
                      "    print(p.get_content_type(), body[:4].hex() if p.get_content_maintype() == 'image' else\n"
                      "          ('Archived text' in words or '>archived<' in words))\n")
      .value_or("(python failed)");
}

TEST(OfficeServers, WebArchivesHoldThePageAndEveryImage) {
  NEED_OFFICE();
  const std::string hex = png_hex();
  // An empty result means that Python failed; without this stop the picture in the RTF would have
  // no data and the failure would look like a fault of the archive.
  ASSERT_FALSE(hex.empty());
  peer::scratch_folder folder;
  const std::string in = folder.file("picture.rtf"), html = folder.file("picture.htm"), mht = folder.file("picture.mht");
  // The picture's bytes are written as hexadecimal digits inside the \pict group, and \pngblip
  // declares their format. The goal sizes are in twips, so 600 asks for 30 points.
  peer::write_file(in, rtf("Archived text\\par{\\pict\\pngblip\\picw8\\pich8\\picwgoal600\\pichgoal600 " + hex +
                           "}\\par The end\\par"));
  {
    ole_word word;
    ASSERT_EQ(word.setup(), 0) << word.error_text;
    ASSERT_EQ(word.document_open(in.c_str()), 0) << word.error_text;
    ASSERT_EQ(word.document_save_as_html(html.c_str()), 0) << word.error_text;
    ASSERT_EQ(word.document_save_as_mht(mht.c_str()), 0) << word.error_text;
  }
  // The HTML save and the web-archive save are one operation.
  EXPECT_EQ(archive_parts(html), "multipart/related\ntext/html True\nimage/png 89504e47\n");
  EXPECT_EQ(archive_parts(mht), "multipart/related\ntext/html True\nimage/png 89504e47\n");

  // The sheet has no picture, so its archive must be multipart/related all the same, with the page
  // as its one part.
  const std::string book = folder.file("sheet.xlsx"), sheet = folder.file("sheet.mht");
  ASSERT_TRUE(peer::python("import openpyxl\n"
                           "wb = openpyxl.Workbook()\n"
                           "wb.active['A1'] = 'archived'\n"
                           "wb.active['B2'] = 42\n"
                           "wb.save('" + book + "')\n")
                  .has_value());
  ole_excel excel;
  ASSERT_EQ(excel.setup(), 0) << excel.error_text;
  ASSERT_EQ(excel.document_open(book.c_str()), 0) << excel.error_text;
  ASSERT_EQ(excel.document_save_as_mht(sheet.c_str()), 0) << excel.error_text;
  EXPECT_EQ(archive_parts(sheet), "multipart/related\ntext/html True\n");
}

// Failures a caller sees: a missing document, a format the program does not
// write, and calls after Quit.
// Without a usable private temporary folder no office starts: its profile
// would otherwise be a relative folder in the working folder, which the
// session's end then deletes.
TEST(OfficeServers, NoPrivateTemporaryFolderStartsNoOffice) {
  NEED_OFFICE();
  peer::scratch_folder folder;
  // A plain file stands where a folder is expected, so nothing can be created below it.
  const std::string not_a_folder = folder.file("plain.txt");
  peer::write_file(not_a_folder, "x");
  const char* kept = std::getenv("TMPDIR");
  // The value is copied because changing the environment may invalidate the pointer getenv
  // returned; afterwards kept is used only to tell whether the variable was set.
  const std::string old = kept ? kept : "";
  ::setenv("TMPDIR", not_a_folder.c_str(), 1);
  // The entries of the working folder are counted before and after, which would show a profile
  // created there. Advancing a directory iterator uses it up, so the second count builds a new
  // one.
  const auto before = std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator());
  std::unique_ptr<platform::office::session> made;
  std::string why;
  const int32_t code = platform::office::session::start(&made, &why);
  // The variable is restored before any check, so later tests in the process get their usual
  // temporary folder even when this one fails. A variable that was unset is removed, not left
  // empty.
  if (kept) ::setenv("TMPDIR", old.c_str(), 1); else ::unsetenv("TMPDIR");
  EXPECT_EQ(code, platform::office::SERVER_EXEC_FAILURE);
  EXPECT_EQ(why, "the private temporary folder cannot be used");
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), before);
}

TEST(OfficeServers, FailuresAnswerWithTheirCodes) {
  NEED_OFFICE();
  peer::scratch_folder folder;
  ole_word word;
  ASSERT_EQ(word.setup(), 0) << word.error_text;
  // The returned code keeps the low 24 bits of the automation error and has C4 in the top byte:
  // 0x80030002, file not found, becomes 0xC4030002. The error text names the original code. The
  // cast is needed because such codes are negative as int.
  EXPECT_EQ(static_cast<uint32_t>(word.document_open(folder.file("missing.doc").c_str())), 0xC4030002u);
  EXPECT_NE(std::string(word.error_text).find("(Code: 0x80030002)"), std::string::npos) << word.error_text;
  const std::string in = folder.file("a.rtf");
  peer::write_file(in, rtf("text\\par"));
  // A failed open must leave the wrapper usable, so the same object opens the next document.
  ASSERT_EQ(word.document_open(in.c_str()), 0) << word.error_text;
  // This code still starts with 80, because save_as calls the automation layer directly and skips
  // the wrapper's own translation.
  EXPECT_EQ(static_cast<uint32_t>(save_as(word, "/nowhere/x.doc", 99)), 0x80070057u);
  EXPECT_EQ(word.quit(), 0);
  // After quit the wrapper object still exists, but its calls fail: 0x80010108, object
  // disconnected, comes back with C4 in the top byte.
  EXPECT_EQ(static_cast<uint32_t>(word.document_save_as_rtf(folder.file("late.rtf").c_str())), 0xC4010108u);
}

}  // namespace
