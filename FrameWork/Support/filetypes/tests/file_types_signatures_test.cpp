// Binary signatures: the fixed bytes each format is known by, the fields the
// tests read out of images, PDF, the family's header and shell links, and
// heads that stop short or lie about their sizes.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/filetypes/tests/detect_fixture.h"

using detect_test::detect_file;
using detect_test::head_control;
using detect_test::type_of;

namespace {

// Builds binary text from numbers so that zero bytes stay inside the string; a plain literal
// turned into a std::string would end at its first NUL. Each value is narrowed to one byte, so
// 0x89 keeps its bit pattern whether char is signed or not.
std::string byte_text(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += char(b);
  return s;
}

// Least significant byte first: 0x12345678 becomes 78 56 34 12. The top byte needs no mask because
// v is unsigned and the shift leaves at most 0xFF.
std::string u32le(uint32_t v) { return byte_text({int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24)}); }
// Most significant byte first, the order PNG uses for its chunk lengths and image sizes.
std::string u32be(uint32_t v) { return byte_text({int(v >> 24), int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)}); }
// The shift binds tighter than the mask, so this is (v >> 8) & 0xFF: 300, or 0x012C, becomes 2C
// 01.
std::string u16le(int v) { return byte_text({v & 0xFF, v >> 8 & 0xFF}); }

// A local file header with a name, as every ZIP archive begins.
std::string zip_head() {
  // Four signature bytes and 22 filler bytes put the name length at offset 26 and the extra-field
  // length at 28, so the eight characters of "word/doc" start at offset 30. The length must be
  // changed along with the name.
  return "PK\x03\x04" + std::string(22, '\x01') + u16le(8) + u16le(0) + "word/doc" + std::string(40, '\x02');
}

// Length, type, data, then four bytes in the place of the CRC. These are zero whatever the data,
// so the PNG cases hold only while the reader does not verify checksums.
std::string png_chunk(const std::string& type, const std::string& data) {
  return u32be(uint32_t(data.size())) + type + data + u32be(0);
}

std::string png(const std::string& chunks) { return byte_text({0x89, 'P', 'N', 'G', 13, 10, 26, 10}) + chunks; }

// The stored size and the real length are separate arguments so that a test can make them
// disagree. The fields take 30 bytes (2 + 4 + 8 + 4 + 4 + 4 + 2 + 2); a total below that would cut
// them off, and a larger one is filled up with 0x03.
std::string bmp(uint32_t stored_size, int bits, int total) {
  std::string b = "BM" + u32le(stored_size) + std::string(8, '\0') + u32le(40) + u32le(7) + u32le(5) + u16le(1) +
                  u16le(bits);
  b.resize(size_t(total), '\x03');
  return b;
}

// Three fixed bytes are followed by version bytes 3 and 2 and a kind field of exactly eight bytes.
// A shorter kind is padded with NULs and a longer one is cut, so "PDFZONE" keeps one NUL and an
// empty kind gives eight.
std::string qvx_binary(const std::string& kind) {
  std::string h = byte_text({0x50, 0xBF, 0x13, 3, 2});
  std::string k = kind;
  k.resize(8, '\0');
  return h + k + std::string(2, '\0') + std::string(30, '\x05');
}

TEST(FileTypeSignaturesTest, FormatsByTheirBytes) {
  // The record that marks the workbook starts at offset 512, behind filler, so the head that is
  // read has to reach beyond its first 512 bytes.
  std::string excel = std::string(512, '\xD0') + byte_text({0x09, 0x08, 0x10, 0, 0, 0x06, 0x05, 0}) + std::string(64, '\x01');
  std::string indesign = byte_text({0x06, 0x06, 0xED, 0xF5, 0xD8, 0x1D, 0x46, 0xE5, 0xBD, 0x31, 0xEF, 0xE7, 0xFE, 0x74,
                                0xB7, 0x1D}) +
                         "DOCUMENT" + std::string(20, '\x01');
  // Most rows use the name "a", which has no extension, so the bytes alone must decide. The ZIP
  // rows do the opposite: the same bytes become a Word, Excel or PowerPoint type or stay a plain
  // archive depending on the extension. Several refusals sit next to an accepted neighbour, such
  // as "GIF88a" beside "GIF89a", or RTF with only \ansi beside RTF that also has \deff0 and
  // \fonttbl.
  struct {
    const char* what;
    // A std::string, because many rows contain NUL bytes that a char pointer could not carry.
    std::string bytes;
    const char* name;
    // Zero means that nothing recognised the bytes, and the description is then empty. A failed
    // signature can still end as text, as the PDF with version "1.x" does. 0x000C1201 is the base
    // code 0x1201 with bits 18 and 19 set.
    uint32_t code;
    const char* description;
  } cases[] = {
      {"docx", zip_head(), "report.docx", 0x000C1201, "Microsoft Word (DOCX)"},
      {"zip", zip_head(), "report.zip", FT_ZIP, "Compressed PK Zip File"},
      {"xlsm", zip_head(), "report.xlsm", 0x000C2201, "Microsoft Excel (XLSX)"},
      {"pptx", zip_head(), "deck.pptx", 0x000C1202, "Microsoft PowerPoint (PPTX)"},
      {"zip named xml", zip_head(), "data.xml", FT_ZIP, "Compressed PK Zip File"},
      {"zip without a name", "PK\x03\x04" + std::string(40, '\0'), "a.zip", 0, ""},
      {"gzip", byte_text({0x1F, 0x8B, 0x08, 0, 1, 2, 3}), "a.gz", FT_GZIP, "Compressed GZip File"},
      {"gif 89a", "GIF89a" + std::string(20, '\x01'), "a", FT_GIF, "Graphics Interchange Format (GIF)"},
      {"gif 88a", "GIF88a" + std::string(20, '\x01'), "a", 0, ""},
      {"jpeg", byte_text({0xFF, 0xD8, 0xFF, 0xE0, 0, 16}) + "JFIF" + std::string(1, '\0') + std::string(20, '\x01'), "a",
       FT_JPEG, "Joint Photographic Experts Group (JPEG) Image File"},
      {"jpeg, second byte not D8", byte_text({0xFF, 0x00, 0xFF, 0xE0, 0, 16}) + "JFIF" + std::string(1, '\0') +
                                       std::string(20, '\x01'),
       "a", FT_JPEG, "Joint Photographic Experts Group (JPEG) Image File"},
      {"exif", byte_text({0xFF, 0xD8, 0xFF, 0xE1, 0, 16}) + "Exif" + std::string(1, '\0') + std::string(20, '\x01'), "a",
       FT_EXIF, "Exchangeable Image File Format (EXIF)"},
      {"pdf", "%PDF-1.7\n%\xE2\xE3\n", "a", FT_PDF, "Portable Document Format (PDF)"},
      {"pdf, version not a digit", "%PDF-1.x\n", "a", FT_ANSI, "Text (ASCII)"},
      {"png of 14 bytes", byte_text({0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 0, 1, 2}), "a", 0, ""},
      {"indesign", indesign, "a", FT_INDD, "Adobe InDesign"},
      {"quarkxpress", byte_text({0, 0, 'I', 'I', 'X', 'P', 'R', 1}) + std::string(20, '\x01'), "a", FT_QUARKXPRESS,
       "QuarkXPress"},
      {"excel", excel, "old.xls", FT_EXCEL, "Microsoft Excel (XLS)"},
      {"rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}Hello}", "a", FT_RTF, "Rich Text Format"},
      {"rtf with one marker", "{\\rtf1\\ansi Hello}", "a", FT_ANSI, "Text (ASCII)"},
      {"pdf zone", qvx_binary("PDFZONE"), "a", FT_PDFZONE, "PDF Conversion File"},
      {"family binary", qvx_binary("DATA"), "a", FT_PQBINARY, "QVX Binary - DATA"},
      {"family binary unnamed", qvx_binary(""), "a", FT_PQBINARY, "QVX Binary"},
  };
  for (auto& c : cases) {
    auto d = detect_file(c.bytes, c.name);
    EXPECT_EQ(d.data.f_type, c.code) << c.what;
    // The return value repeats the code stored in the record, so callers may use either; the cast
    // only matches the signed result.
    EXPECT_EQ(d.result, int(c.code)) << c.what;
    EXPECT_STREQ(d.data.type_desc, c.description) << c.what;
  }
}

TEST(FileTypeSignaturesTest, VersionsAndImageFields) {
  // Size fields follow the six signature bytes in little-endian order, width first. The flag byte
  // 0x70 comes next and determines the colour count.
  auto gif = detect_file("GIF87a" + u16le(300) + u16le(200) + byte_text({0x70}) + std::string(20, '\x01'));
  EXPECT_EQ(gif.data.v_major, 87);
  EXPECT_EQ(gif.data.width, 300u);
  EXPECT_EQ(gif.data.height, 200u);
  EXPECT_EQ(gif.data.colors, 256u);  // ((0x70 >> 4) & 7) + 1 = 8 bits
  EXPECT_EQ(detect_file("GIF89a" + std::string(20, '\x01')).data.v_major, 89);

  auto pdf = detect_file("%PDF-1.7\n");
  // PDF versions are kept as the characters read, so '1' is 49 and not 1, while the GIF version
  // above is the number 87. Code that prints v_major has to know the format first.
  EXPECT_EQ(pdf.data.v_major, '1');
  EXPECT_EQ(pdf.data.v_minor, '7');

  auto family = detect_file(qvx_binary("DATA"));
  EXPECT_EQ(family.data.v_major, 3);
  EXPECT_EQ(family.data.v_minor, 2);

  // The literal is split after \x02 because the C of "Cadrel" is a hexadecimal digit and would
  // otherwise be drawn into the escape. It is 16 characters long, the NUL lands at offset 16, the
  // 7 at offset 20 and the 9 at offset 22.
  std::string crunched = std::string("//\x02" "Cadrel~~EFX/\r", 16) + std::string(1, '\0') + "abc" + byte_text({7}) +
                         "d" + byte_text({9}) + std::string(40, '\x11');
  auto script = detect_file(crunched);
  EXPECT_EQ(script.data.f_type, FT_CADREL_C);
  EXPECT_EQ(script.data.v_major, 9);
  // The minor version stands before the major one in the bytes: 7 at offset 20, 9 at offset 22.
  EXPECT_EQ(script.data.v_minor, 7);

  // No byte in this head has the value 8, so the major version expected below is derived from the
  // stored bytes and not copied from one of them.
  std::string wp = byte_text({0xFF, 'W', 'P', 'C', 0, 0, 0, 0, 1, 10, 2, 3}) + std::string(20, '\x01');
  auto perfect = detect_file(wp);
  EXPECT_EQ(perfect.data.f_type, FT_WORDPERFECT);
  EXPECT_EQ(perfect.data.v_major, 8);
  EXPECT_EQ(perfect.data.v_minor, 0);
}

TEST(FileTypeSignaturesTest, BitmapSizeMustMatch) {
  auto exact = detect_file(bmp(120, 24, 120));
  EXPECT_EQ(exact.data.f_type, FT_BITMAP);
  EXPECT_STREQ(exact.data.type_desc, "BMP Image (24-bit True Color)");
  EXPECT_EQ(exact.data.width, 7u);
  EXPECT_EQ(exact.data.height, 5u);
  // For bitmaps this field holds the bits per pixel, not a number of colours as it does for the
  // GIF above.
  EXPECT_EQ(exact.data.colors, 24u);
  // One byte of difference between the stored size and the file's length is enough to refuse the
  // bitmap.
  EXPECT_NE(type_of(bmp(121, 24, 120)), FT_BITMAP);
  // Without a file the head's length stands in for the file size.
  head_control memory(bmp(100, 8, 100));
  EXPECT_EQ(file_types::is_bmp(memory.get()), 1);
  EXPECT_STREQ(memory.data.type_desc, "BMP Image (256-color)");
}

TEST(FileTypeSignaturesTest, PngChunkWalk) {
  // Width and height take eight bytes and the five filler bytes complete the 13 that a PNG header
  // chunk holds.
  std::string ihdr = u32be(640) + u32be(480) + std::string(5, '\x08');
  // The palette's 48 bytes make 16 colours at three bytes each, which is the count expected in
  // options. The explicit length 16 keeps the NUL between "Software" and "Paint 4" (8 + 1 + 7);
  // without it the text would end after the keyword.
  auto full = detect_file(png(png_chunk("IHDR", ihdr) + png_chunk("PLTE", std::string(48, '\x01')) +
                              png_chunk("tEXt", std::string("Software\0Paint 4", 16)) + png_chunk("IEND", "")));
  EXPECT_EQ(full.data.f_type, FT_PNG);
  EXPECT_STREQ(full.data.options, "Height: 480; Width: 640; Colors: 16");
  EXPECT_STREQ(full.data.description, "Creator: Paint 4");
  EXPECT_EQ(full.data.width, 0u) << "the image fields are left alone";

  // A palette right after the header does not change the size; a chunk
  // whose length runs past the head ends the walk without harm.
  auto cut = detect_file(png(png_chunk("IHDR", ihdr) + u32be(0xFFFFFFF0u) + "tEXt" + "Software"));
  EXPECT_EQ(cut.data.f_type, FT_PNG);
  // No colour count appears because no palette was reached, while the size read from the header
  // chunk before the bad length is kept.
  EXPECT_STREQ(cut.data.options, "Height: 480; Width: 640");
  EXPECT_STREQ(cut.data.description, "");
}

TEST(FileTypeSignaturesTest, ShellLinkReadOut) {
  // 0x4C is 76, the length of the link header, and the 16 bytes after it are the shell link class
  // identifier. Together they take 20 bytes; the flags follow at offset 20.
  std::string header = u32le(0x4C) + byte_text({0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46});
  // No link information: only the times reach options.
  std::string plain = header + u32le(0x20) + u32le(0) + std::string(24, '\0') + std::string(24, '\0');
  // The fields already add up to 76 bytes (20 + 4 + 4 + 24 + 24), so this states the header length
  // without changing it. The zero bytes appended next give the argument string announced by flag
  // 0x20 a length of zero.
  plain.resize(76, '\0');
  plain += std::string(8, '\0');
  auto bare = detect_file(plain, "a.lnk");
  EXPECT_EQ(bare.data.f_type, FT_WINDOWS_LINK);
  EXPECT_STREQ(bare.data.type_desc, "Windows Shortcut (.lnk)");
  // Only the labels are searched for; the text of the times themselves is not pinned down.
  EXPECT_NE(std::string(bare.data.options).find("Target Create Time:  "), std::string::npos);
  EXPECT_NE(std::string(bare.data.options).find("Last Access Time:    "), std::string::npos);

  // Link information with a local path, then a name and arguments.
  std::string info;
  // Four 32-bit fields come before the label, which is why the label offset is 16. The third is
  // the serial number and the second, 3, is the drive type reported below as a fixed disk.
  std::string volume = u32le(17) + u32le(3) + u32le(0x12345678) + u32le(16) + "DATA" + std::string(1, '\0');
  // Offsets count from the start of the link information, whose own seven fields take 28 bytes.
  // The volume block is 21 bytes long, so the path starts at 49.
  int volume_at = 28, path_at = volume_at + int(volume.size());
  std::string path = "C:\\tools\\run.exe";
  // The path is 16 characters plus its NUL, which puts the suffix at 49 + 17 = 66. That is the
  // last byte of the 67-byte block, a lone NUL, so the suffix is empty and the local path is the
  // whole target.
  int suffix_at = path_at + int(path.size()) + 1;
  std::string body = volume + path + std::string(1, '\0') + std::string(1, '\0');
  uint32_t info_size = uint32_t(28 + body.size());
  info = u32le(info_size) + u32le(0x1C) + u32le(1) + u32le(uint32_t(volume_at)) + u32le(uint32_t(path_at)) +
         u32le(0) + u32le(uint32_t(suffix_at)) + body;
  // Writes a count of characters, not bytes, followed by two bytes per character: "Runner" becomes
  // 6 and then 12 bytes. This widening is right only for ASCII input.
  auto wide = [](const std::string& s) {
    std::string w = u16le(int(s.size()));
    for (char c : s) w += std::string(1, c) + std::string(1, '\0');
    return w;
  };
  std::string link = header + u32le(0x02 | 0x04 | 0x20) + u32le(0);
  // Here the header stops after 28 bytes, so the resize really adds the 48 zero bytes up to offset
  // 76, where the link information must begin.
  link.resize(76, '\0');
  // The strings carry no tag, only their position: link information first, then the name, then the
  // arguments. Another order would swap their meanings.
  link += info + wide("Runner") + wide("--fast");
  auto full = detect_file(link, "run.lnk");
  EXPECT_EQ(full.data.f_type, FT_WINDOWS_LINK);
  EXPECT_STREQ(full.data.subject, "C:\\tools\\run.exe");
  // The serial 0x12345678 is shown as two groups of four hexadecimal digits, and the lines are
  // separated by a bare carriage return.
  EXPECT_STREQ(full.data.comments,
               "Local Volume Serial: 1234-5678\rType of Volume:      Fixed (Hard Disk)\rVolume Label:        DATA");
  EXPECT_STREQ(full.data.description, "Runner");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: the
  // command line must come before whatever else options holds.
  EXPECT_EQ(std::string(full.data.options).rfind("Command Line:        --fast\r", 0), 0u);

  // A name string that claims more characters than the head holds stops the
  // read-out; the test still succeeds.
  std::string cut = header + u32le(0x04) + u32le(0);
  cut.resize(76, '\0');
  cut += u16le(5000) + "ab";
  auto stopped = detect_file(cut, "cut.lnk");
  EXPECT_EQ(stopped.data.f_type, FT_WINDOWS_LINK);
  // The two characters that are present are not kept as a partial name.
  EXPECT_STREQ(stopped.data.description, "");
}

TEST(FileTypeSignaturesTest, ByteOrderMarkTests) {
  head_control utf8("\xEF\xBB\xBFhello");
  EXPECT_EQ(file_types::is_utf_8(utf8.get()), 1);
  EXPECT_EQ(utf8.data.f_type, FT_UTF_8);
  // The length 4 is given because the text ends in a NUL, the high byte of the UTF-16 letter h,
  // which would otherwise be dropped.
  head_control utf16(std::string("\xFF\xFEh\0", 4));
  EXPECT_EQ(file_types::is_unicode(utf16.get()), 1);
  EXPECT_STREQ(utf16.data.type_desc, "UNICODE");
  // Overloads that take text directly test it without a control block. The mark here is the single
  // 16-bit unit 0xFEFF, not the byte pair used above.
  EXPECT_EQ(file_types::is_unicode(u"\xFEFFx"), 1);
  EXPECT_EQ(file_types::is_unicode(u"x"), 0);
  EXPECT_EQ(file_types::is_utf_8("plain"), 0);
}

}  // namespace
