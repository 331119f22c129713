// Detection checked against the peers on a corpus made at test time: the kind
// agrees with `file -b --mime-type`, and image sizes agree with Pillow.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"

namespace {

// Writes the corpus into the folder and prints "name width height" for each
// image as Pillow reads it back.
const char* const corpus_program = R"PY(
import sys, os, zipfile, gzip
from PIL import Image
folder = sys.stdin.read().strip()
os.chdir(folder)
for fmt, ext, size in [('PNG', 'png', (37, 23)), ('GIF', 'gif', (40, 9)), ('JPEG', 'jpg', (64, 48)),
                       ('BMP', 'bmp', (31, 17))]:
    mode = 'P' if fmt == 'GIF' else 'RGB'
    Image.new(mode, size, 1 if mode == 'P' else (10, 20, 30)).save('image.' + ext, fmt)
with zipfile.ZipFile('archive.zip', 'w') as z:
    z.writestr('folder/x.txt', 'hello')
open('packed.gz', 'wb').write(gzip.compress(b'hello world ' * 20))
open('doc.pdf', 'wb').write(b'%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n'
                            b'2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n')
open('letter.rtf', 'w').write('{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}\\f0 Hello}\n')
open('data.xml', 'w').write('<?xml version="1.0" encoding="UTF-8"?>\n<root><a>1</a></root>\n')
open('page.html', 'w').write('<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>x</p></body></html>\n')
open('table.csv', 'w').write('name,age,city\nann,3,x\nbob,4,y\ncid,5,z\n')
open('values.json', 'w').write('{"a": [1, 2, {"b": null}]}\n')
open('notes.txt', 'w').write('Just some plain text.\nA second line.\n')
open('marked.txt', 'w', encoding='cp1252').write('She said \u201chello\u201d and left.\n')
open('form13f.xml', 'w').write('<?xml version="1.0" encoding="UTF-8"?>\n<edgarSubmission '
    'xmlns="http://www.sec.gov/edgar/thirteenffiler"><headerData><submissionType>13F-HR</submissionType>'
    '</headerData><formData><name>ACME</name></formData></edgarSubmission>\n')
open('composite.txt', 'w').write('<SEC-DOCUMENT>0001.txt : 20240101\n<SEC-HEADER>0001.hdr.sgml : 20240101\n'
    '<ACCEPTANCE-DATETIME>20240101120000\nCONFORMED SUBMISSION TYPE:\t10-K\nFILER:\n\n\tCOMPANY DATA:\t\n'
    '\t\tCOMPANY CONFORMED NAME:\t\t\tACME CORP\n\n\tFILING VALUES:\n\t\tFORM TYPE:\t\t10-K\n</SEC-HEADER>\n')
for name in ['image.png', 'image.gif', 'image.jpg', 'image.bmp']:
    with Image.open(name) as im:
        print(name, im.size[0], im.size[1])
)PY";

// The kind of a code, in the words of the media types that `file` gives.
std::string kind_of(uint32_t code) {
  // The map is keyed by the base type, so the bits outside FT_TYPE_MASK are dropped before the
  // lookup. The XML test below starts again from the full code.
  uint32_t base = code & FT_TYPE_MASK;
  static const std::map<uint32_t, std::string> kinds = {
      {FT_PNG, "image/png"},   {FT_GIF, "image/gif"},       {FT_JPEG, "image/jpeg"},     {FT_BITMAP, "image/bmp"},
      {FT_ZIP, "application/zip"}, {FT_GZIP, "application/gzip"}, {FT_PDF, "application/pdf"},
      {FT_RTF, "text/rtf"},    {FT_HTML, "text/html"},      {FT_CSV, "text/csv"},        {FT_JSON, "application/json"},
      {FT_ANSI, "text/plain"}, {FT_SEC_COMPOSITE_EDGAR, "text/plain"}};
  // XML is settled before the map is searched, because the form codes have no rows there:
  // form13f.xml gets a code of its own, while its peer kind is still the general XML one. The
  // variation and version bits are cleared first so that they cannot hide an XML code from
  // is_type_xml.
  if (file_types::is_type_xml(code & ~FT_VARIATION_MASK & ~FT_VERSION_MASK)) return "text/xml";
  auto found = kinds.find(base);
  // A code without a row becomes "unknown", which is no media type, so the comparison fails and
  // its message shows the code in hex.
  return found == kinds.end() ? "unknown" : found->second;
}

TEST(FileTypeCorpusTest, AgreesWithFileAndPillow) {
  if (!peer::have("file")) GTEST_SKIP() << "file is not installed";
  peer::scratch_folder folder;
  // The folder path reaches the program on its standard input, and what it prints comes back in
  // sizes. The corpus files exist only once this call has succeeded, so it must come before the
  // loop over the names.
  auto sizes = peer::python(corpus_program, folder.path());
  if (!sizes) GTEST_SKIP() << "python3-pil is not available";
  const char* names[] = {"image.png", "image.gif", "image.jpg", "image.bmp", "archive.zip", "packed.gz",
                         "doc.pdf",   "letter.rtf", "data.xml", "page.html", "table.csv",   "values.json",
                         "notes.txt", "marked.txt", "form13f.xml", "composite.txt"};
  for (const char* name : names) {
    std::string path = folder.file(name);
    // The single quotes keep the shell from splitting or expanding the path.
    auto mime = peer::run("file -b --mime-type '" + path + "'");
    // This must be an ASSERT, since the next line dereferences mime.
    ASSERT_TRUE(mime) << name;
    // Cuts the line ending that the command prints after the media type. With no line ending,
    // find_first_of gives npos and the whole text is kept.
    std::string peer_kind = mime->substr(0, mime->find_first_of("\r\n"));
    file_data_s data{};
    int result = file_types::get_file_type(path.c_str(), &data);
    EXPECT_GT(result, 0) << name;
    EXPECT_EQ(kind_of(data.f_type), peer_kind) << name << " is " << std::hex << data.f_type;
  }

  std::istringstream lines(*sizes);
  std::string name;
  unsigned width, height;
  int images = 0;
  // Reads three fields at a time, for example "image.png 37 23", and stops at the end of the
  // output or at the first field that does not parse.
  while (lines >> name >> width >> height) {
    images++;
    file_data_s data{};
    file_types::get_file_type(folder.file(name).c_str(), &data);
    if (data.f_type == FT_PNG) {
      // For PNG the size is checked in the options text, height first: the 37 by 23 image must
      // start with "Height: 23; Width: 37". Calling rfind with position 0 tests for a prefix, so
      // more text may follow the width.
      EXPECT_EQ(std::string(data.options).rfind("Height: " + std::to_string(height) + "; Width: " +
                                                     std::to_string(width), 0),
                0u)
          << data.options;
    } else if (data.f_type == FT_GIF || data.f_type == FT_BITMAP) {
      // GIF and bitmap sizes are compared through the numeric fields of the record instead of its
      // text.
      EXPECT_EQ(data.width, width) << name;
      EXPECT_EQ(data.height, height) << name;
    }
  }
  // Without this count, empty output from the program would skip the loop and the test would pass
  // with no size compared.
  EXPECT_EQ(images, 4);
}

}  // namespace
