// ZIP archives against the real tools: what we write passes unzip -t and
// Python's zipfile (names, bytes, times) and opens in openpyxl as an XLSX
// package; what zip, streamed zip and Python write extracts byte-identical
// to unzip -p; hostile archives get their error results.
#include "FrameWork/Support/filetypes/pk_zip.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"

namespace {

// Builds ZIP archives with pk_zip and has unzip, Python and openpyxl read them, then reads
// archives made by those tools or assembled byte by byte. Writing goes through add_file and
// write_zip, reading through index_file, entry lookup and extraction, with the extract helper
// turning an entry into a string. Test data comes from seeded generators, so each run sees the
// same bytes. Checks that need a tool which is not installed are skipped, and each test works in
// its own scratch folder.
std::string random_text(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, ' ');
  // About two bytes in three are letters from a to f and the rest take any value, so the data
  // compresses but still holds zeros and high bytes.
  for (auto& c : s) c = gen() % 3 ? char('a' + gen() % 6) : char(gen());
  return s;
}

// Extracts one entry into a string; the result code in *result.
std::string extract(pk_zip& zip, int index, int* result) {
  mem_acd_s block{};
  *result = zip.extract_file(index, &block);
  std::string out;
  // The bytes are copied out before the block is released. A failed extraction gives an empty
  // string, just as an empty entry does, so callers must look at the result code to tell them
  // apart.
  if (*result >= 0 && block.pointer) out.assign(static_cast<char*>(block.pointer), size_t(block.used));
  if (mem::is_allocated(&block)) mem::release(&block);
  return out;
}

// Each char goes through uint8_t first; otherwise a byte above 0x7F would be sign-extended and
// spoil the upper bits. The bytes 50 4B give 0x4B50.
uint16_t le16(const std::string& s, size_t at) { return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8); }
// The low half comes first, so "PK" followed by 3 and 4 reads as 0x04034B50. The caller must make
// sure that at + 3 lies inside the string.
uint32_t le32(const std::string& s, size_t at) { return le16(s, at) | uint32_t(le16(s, at + 2)) << 16; }

TEST(PkZipWriteTest, ToolsReadWhatWeWrite) {
  peer::scratch_folder folder;
  std::string small = "core properties\n", big = random_text(200000, 3);
  peer::write_file(folder.file("core.xml"), small);
  peer::write_file(folder.file("data.bin"), big);
  peer::write_file(folder.file("empty.txt"), "");
  // A winter and a summer time: each file keeps its own local time.
  auto set_time = [](const std::string& path, int64_t unix_seconds) {
    // The file clock may count from another epoch than Unix time, so the seconds are converted
    // instead of being used directly.
    auto when = std::chrono::sys_seconds(std::chrono::seconds(unix_seconds));
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(when));
  };
  // Both times are noon UTC on an even second, which the two-second steps of a ZIP time field can
  // hold exactly.
  set_time(folder.file("core.xml"), 1705320000);  // 2024-01-15
  set_time(folder.file("data.bin"), 1721044800);  // 2024-07-15

  pk_zip zip;
  // The third argument picks the method, checked below as 0 for stored and 8 for deflated. The
  // fourth defers the addition, so this test mixes deferred entries with an immediate one.
  ASSERT_EQ(zip.add_file(folder.file("core.xml").c_str(), "docProps", 0, 1), 0);
  ASSERT_EQ(zip.add_file(folder.file("data.bin").c_str(), "xl\\worksheets", 1, 1), 0);
  ASSERT_EQ(zip.add_file(folder.file("empty.txt").c_str(), nullptr, 1, 0), 0);
  box_counter quiet;
  EXPECT_LT(zip.add_file(folder.file("missing").c_str(), nullptr, 0, 0), 0);
  // The failed addition leaves no entry behind, and the deferred ones are already counted.
  EXPECT_EQ(zip.entry_count(), 3);
  // No add_file_wrapup() call comes before this, so write_zip has to cope with additions that are
  // still deferred.
  ASSERT_EQ(zip.write_zip(folder.file("out.zip").c_str()), 0);

  std::string archive = peer::read_file(folder.file("out.zip"));
  // Local headers: version 10, flags 0, no descriptors; each deflated entry's
  // data ends where the next header begins.
  size_t at = 0;
  for (int i = 0; i < 3; i++) {
    ASSERT_EQ(le32(archive, at), 0x04034B50u) << i;
    EXPECT_EQ(le16(archive, at + 4), 10);
    EXPECT_EQ(le16(archive, at + 6), 0);
    // Steps over the 30-byte header, the name and the compressed data. The first entry takes 30 +
    // 17 + 16 = 63 bytes, so the second header must start at 63. The extra field length is not
    // added, so an archive with extra fields would fail at the next signature check.
    at += 30 + le16(archive, at + 26) + le32(archive, at + 18);
  }
  EXPECT_EQ(le32(archive, at), 0x02014B50u);
  // The end record is 22 bytes long without a comment and holds this offset at its byte 16, hence
  // 22 - 16 = 6 from the end.
  EXPECT_EQ(le32(archive, archive.size() - 6), at);  // the central directory's offset

  if (peer::have("unzip")) { EXPECT_TRUE(peer::run("unzip -tq '" + folder.file("out.zip") + "'")); }
  // peer::python passes no arguments, so the script uses the path built into it. It prints one
  // line per entry and then the two source file times in local time, in the order the reads below
  // expect.
  auto listing = peer::python(
      "import zipfile,sys,time,os\n"
      "z=zipfile.ZipFile(sys.argv[1] if len(sys.argv)>1 else '" + folder.file("out.zip") + "')\n"
      "assert z.testzip() is None\n"
      "for i in z.infolist():\n"
      "  print(i.filename, i.compress_type, len(z.read(i)), '%04d%02d%02d%02d%02d%02d' % i.date_time)\n"
      "for f in ['core.xml','data.bin']:\n"
      "  print(time.strftime('%Y%m%d%H%M%S', time.localtime(os.path.getmtime('" + folder.path() + "/'+f))))\n");
  if (!listing) GTEST_SKIP() << "python3 is not available";
  std::string expected_core_time, expected_data_time;
  std::istringstream lines(*listing);
  std::string names[3], times_seen[3];
  int methods[3], lengths[3];
  // Reading by whitespace works because none of the three entry names contains a space.
  for (int i = 0; i < 3; i++) lines >> names[i] >> methods[i] >> lengths[i] >> times_seen[i];
  lines >> expected_core_time >> expected_data_time;
  EXPECT_EQ(names[0], "docProps/core.xml");
  EXPECT_EQ(names[1], "xl/worksheets/data.bin");
  EXPECT_EQ(names[2], "empty.txt");
  EXPECT_EQ(methods[0], 0);
  EXPECT_EQ(methods[1], 8);
  EXPECT_EQ(lengths[1], int(big.size()));
  // Python formats the file's own time in the local zone, so the comparison holds in whatever zone
  // the test runs.
  EXPECT_EQ(times_seen[0], expected_core_time);
  EXPECT_EQ(times_seen[1], expected_data_time);

  // Our own reader agrees.
  pk_zip reader;
  ASSERT_EQ(reader.index_file(folder.file("out.zip").c_str()), 0);
  ASSERT_EQ(reader.entry_count(), 3);
  int result = 0;
  // Lookup ignores case and takes a backslash for a slash: the entry is stored as
  // xl/worksheets/data.bin.
  EXPECT_EQ(extract(reader, reader.find_entry("XL\\Worksheets\\DATA.BIN"), &result), big);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(extract(reader, 2, &result), "");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(reader.find_entry("nothing"), ERROR_EOD);
  // With three entries, index 3 is the first one out of range, and the null block shows that the
  // index is checked before the destination is used.
  EXPECT_EQ(reader.extract_file(3, nullptr), ERROR_RANGE);
}

// Entries added one by one keep their names while the name pool grows and
// moves, with deferred additions among them.
TEST(PkZipWriteTest, NamesStayRightAsEntriesAreAdded) {
  peer::scratch_folder folder;
  std::vector<std::string> sources;
  for (int i = 0; i < 3; i++) {
    sources.push_back(folder.file("file_with_a_name_long_enough_to_fill_the_pool_" + std::to_string(i) + ".txt"));
    peer::write_file(sources.back(), "text " + std::to_string(i));
  }
  pk_zip zip;
  for (int i = 0; i < 3000; i++) {
    // Gives ten deferred additions in a row at 490 to 499, 990 to 999 and so on.
    const int defer = i % 500 >= 490 ? 1 : 0;  // now and then a run of deferred additions
    ASSERT_EQ(zip.add_file(sources[size_t(i % 3)].c_str(), "files", 1, defer), 0);
    // Names are not compared while additions are pending; the next immediate one, such as i = 500,
    // checks the deferred entries along with the others.
    if (defer) continue;
    // Every earlier name is compared again, since a pool that moves could leave any older entry
    // pointing at stale memory. At this stage name still holds the full source path, without the
    // "files" folder.
    for (int k = 0; k <= i; k++) ASSERT_STREQ(zip.entry(k)->name, sources[size_t(k % 3)].c_str()) << k << " after " << i;
  }
}

TEST(PkZipWriteTest, MinimalXlsxOpensInOpenpyxl) {
  peer::scratch_folder folder;
  struct part {
    const char* folder;
    const char* name;
    const char* text;
  } parts[] = {
      {nullptr, "[Content_Types].xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
       "content-types\"><Default Extension=\"rels\" ContentType=\"application/"
       "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
       "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
       "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/><Override "
       "PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
       "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/><Override PartName=\"/docProps/core.xml\" "
       "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/></Types>"},
      {"_rels", ".rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
       "Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl", "workbook.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
       "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet "
       "name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl\\_rels", "workbook.xml.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
       "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl\\worksheets", "sheet1.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
       "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\"><c r=\"A1\" "
       "t=\"inlineStr\"><is><t>Cadrel</t></is></c><c r=\"B1\"><v>42</v></c></row></sheetData></worksheet>"},
      {"docProps", "core.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cp:coreProperties "
       "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
       "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator>test</dc:creator></cp:coreProperties>"},
  };
  pk_zip zip;
  int n = 0;
  for (auto& p : parts) {
    std::string source = folder.file(std::to_string(n++) + "_" + p.name);
    // The source's own name is what goes in: keep it as the part's name.
    std::string sub = folder.file(std::to_string(n));
    // Each part gets a numbered folder of its own, so its file can carry exactly the name the
    // package needs.
    std::filesystem::create_directory(sub);
    source = sub + "/" + p.name;
    peer::write_file(source, p.text);
    ASSERT_EQ(zip.add_file(source.c_str(), p.folder, 1, 1), 0);
  }
  // Completes the deferred additions explicitly, where the first write test leaves that to
  // write_zip.
  zip.add_file_wrapup();
  ASSERT_EQ(zip.write_zip(folder.file("book.xlsx").c_str()), 0);
  auto cell = peer::python("import openpyxl\nwb=openpyxl.load_workbook('" + folder.file("book.xlsx") +
                           "')\nws=wb['Data']\nprint(ws['A1'].value, ws['B1'].value)\n");
  if (!cell) GTEST_SKIP() << "python3-openpyxl is not installed";
  // print puts one space between the inline string of A1 and the number of B1, which comes back as
  // an integer.
  EXPECT_EQ(*cell, "Cadrel 42\n");
}

// Archives from the tools extract byte-identical to unzip -p.
TEST(PkZipReadTest, ArchivesFromTheToolsMatchUnzip) {
  if (!peer::have("zip") || !peer::have("unzip")) GTEST_SKIP() << "zip and unzip are not installed";
  peer::scratch_folder folder;
  std::string tree = folder.file("tree");
  std::filesystem::create_directories(tree + "/sub");
  peer::write_file(tree + "/a.txt", random_text(100000, 1));
  peer::write_file(tree + "/sub/b.bin", random_text(70000, 2));
  peer::write_file(tree + "/sub/empty", "");
  peer::write_file(tree + "/same.txt", std::string(50000, 'x'));
  // Changing into the tree first makes the archived names relative, such as sub/b.bin.
  std::string in_tree = "cd '" + tree + "' && ";
  ASSERT_TRUE(peer::run(in_tree + "zip -qr '" + folder.file("r.zip") + "' ."));
  ASSERT_TRUE(peer::run(in_tree + "zip -qr0 '" + folder.file("stored.zip") + "' ."));
  auto streamed = peer::run("(" + in_tree + "zip -qr - . | cat)");  // through a pipe: data descriptors
  ASSERT_TRUE(streamed);
  peer::write_file(folder.file("stream.zip"), *streamed);
  // The slice [2:] removes the leading "./". The parity of the name length mixes both methods in
  // one archive: a.txt with 5 characters is deflated, same.txt with 8 is stored.
  peer::python("import zipfile,os\nos.chdir('" + tree + "')\nz=zipfile.ZipFile('" + folder.file("py.zip") +
               "','w')\nfor r,d,f in os.walk('.'):\n for n in f:\n  p=os.path.join(r,n)[2:]\n  "
               "z.write(p,p,zipfile.ZIP_DEFLATED if len(p)%2 else zipfile.ZIP_STORED)\nz.close()\n");
  for (const char* archive : {"r.zip", "stored.zip", "stream.zip", "py.zip"}) {
    std::string path = folder.file(archive);
    // Only py.zip can be absent, when Python did not run; the other three were asserted above.
    if (!std::filesystem::exists(path)) continue;
    pk_zip zip;
    ASSERT_EQ(zip.index_file(path.c_str()), 0) << archive << " " << zip.last_error;
    int files = 0;
    for (int i = 0; i < zip.entry_count(); i++) {
      std::string name = zip.entry(i)->name;
      // zip -r also records directories, with names ending in a slash, and these have no content
      // to compare.
      if (name.empty() || name.back() == '/') continue;
      int result = 0;
      std::string ours = extract(zip, i, &result);
      ASSERT_EQ(result, 0) << archive << " " << name;
      auto theirs = peer::run("unzip -p '" + path + "' '" + name + "'");
      ASSERT_TRUE(theirs) << archive << " " << name;
      EXPECT_EQ(ours, *theirs) << archive << " " << name;
      files++;
    }
    // The tree holds four files, so this catches a reader that silently indexes only some of them.
    EXPECT_EQ(files, 4) << archive;
  }
}

// A small stored archive written by hand, damaged in one way per case.
std::string stored_archive(const std::string& name, const std::string& data, uint16_t flags = 0,
                           uint32_t crc_value = 0, bool set_crc = true) {
  // Fields left at zero have a meaning here: method 0 is stored, and the extra field length is 0.
  std::string h(30, '\0');
  auto p16 = [&](std::string& s, size_t at, uint32_t v) { s[at] = char(v), s[at + 1] = char(v >> 8); };
  auto p32 = [&](std::string& s, size_t at, uint32_t v) { p16(s, at, v), p16(s, at + 2, v >> 16); };
  p32(h, 0, 0x04034B50);
  p16(h, 4, 10);
  p16(h, 6, flags);
  p32(h, 14, set_crc ? crc_value : 0);
  p32(h, 18, uint32_t(data.size()));
  p32(h, 22, uint32_t(data.size()));
  p16(h, 26, uint32_t(name.size()));
  // There is no central directory and no end record, yet the "good" case below must index, so
  // index_file has to work from the local headers.
  return h + name + data;
}

// Damage shows up at two stages. Bad names and unknown records already fail in index_file, while a
// wrong CRC, the encryption flag and cut-off data index cleanly and fail only on extraction. A
// name is refused for a whole ".." component, so "a..b/c.." passes.
TEST(PkZipReadTest, HostileAndDamagedArchives) {
  peer::scratch_folder folder;
  // "abc" has the CRC-32 0x352441C2.
  struct {
    const char* label;
    std::string bytes;
    // For syntax errors the low bits tell the reasons apart: 1 for no header at the start, 2 for
    // an unknown record, 6 for a refused name.
    int index_result;
    int extract_result;
  } cases[] = {
      {"empty file", "", 0, ERROR_RANGE},
      {"not a zip", "hello", int(ERROR_SYNTAX | 1), 0},
      {"climbing name", stored_archive("../evil", "abc", 0, 0x352441C2), int(ERROR_SYNTAX | 6), 0},
      {"rooted name", stored_archive("/etc/x", "abc", 0, 0x352441C2), int(ERROR_SYNTAX | 6), 0},
      {"backslash root", stored_archive("\\x", "abc", 0, 0x352441C2), int(ERROR_SYNTAX | 6), 0},
      {"drive letter", stored_archive("C:x", "abc", 0, 0x352441C2), int(ERROR_SYNTAX | 6), 0},
      {"inner climb", stored_archive("a/../../b", "abc", 0, 0x352441C2), int(ERROR_SYNTAX | 6), 0},
      {"good", stored_archive("ok.txt", "abc", 0, 0x352441C2), 0, 0},
      {"dots in a name", stored_archive("a..b/c..", "abc", 0, 0x352441C2), 0, 0},
      {"wrong crc", stored_archive("ok.txt", "abc", 0, 0x12345678), 0, ERROR_SYNTAX},
      {"encrypted", stored_archive("ok.txt", "abc", 1, 0x352441C2), 0, ERROR_FUNCTION_NOT_SUPPORTED},
      {"trailing bytes after the end record",
       stored_archive("ok.txt", "abc", 0, 0x352441C2) + std::string("PK\x05\x06", 4) + std::string(18, '\0') + "junk",
       0, 0},
      {"unknown record", stored_archive("ok.txt", "abc", 0, 0x352441C2) + std::string("PK\x06\x06", 4) +
                             std::string(60, '\0'),
       int(ERROR_SYNTAX | 2), 0},
      {"truncated data", stored_archive("ok.txt", "abc", 0, 0x352441C2).substr(0, 37), 0, ERROR_EOD},
  };
  for (auto& c : cases) {
    peer::write_file(folder.file("a.zip"), c.bytes);
    pk_zip zip;
    box_counter quiet;
    int result = zip.index_file(folder.file("a.zip").c_str());
    EXPECT_EQ(result, c.index_result) << c.label << " " << zip.last_error;
    // Once indexing is refused there is nothing to extract, so extract_result has no effect in
    // those cases.
    if (result < 0) continue;
    int extracted = 0;
    // Only the empty file gets here: it indexes without error but has no entry, so even index 0 is
    // out of range.
    if (zip.entry_count() == 0) {
      EXPECT_EQ(zip.extract_file(0, nullptr), c.extract_result) << c.label;
      continue;
    }
    std::string out = extract(zip, 0, &extracted);
    EXPECT_EQ(extracted, c.extract_result) << c.label;
    if (extracted == 0) { EXPECT_EQ(out, "abc") << c.label; }
  }
  pk_zip zip;
  peer::write_file(folder.file("a.zip"), "hello");
  zip.index_file(folder.file("a.zip").c_str());
  EXPECT_STREQ(zip.last_error, "No matching header signature. Fail at offset 0, indexed 0 files");
}

TEST(PkZipReadTest, ClaimedSizesAreCheckedBeforeAllocating) {
  peer::scratch_folder folder;
  // A deflated entry claiming 4 GB out of 10 bytes, and a stored one whose
  // two sizes differ.
  std::string deflated = stored_archive("big", std::string(10, '\0'));
  // Offset 8 holds the method, and 8 means deflate.
  deflated[8] = 8;
  deflated[22] = deflated[23] = deflated[24] = deflated[25] = char(0xFF);
  // The uncompressed size at offsets 22 to 25 now reads FF FF FF 7F, that is 0x7FFFFFFF, the
  // largest value that is still positive as a signed 32-bit number.
  deflated[25] = 0x7F;
  std::string uneven = stored_archive("x", "abcdef");
  // The uncompressed size becomes 100 while the compressed size stays 6, though a stored entry
  // needs both to be equal.
  uneven[22] = 100;
  for (const std::string& bytes : {deflated, uneven}) {
    peer::write_file(folder.file("a.zip"), bytes);
    pk_zip zip;
    // Indexing accepts both claims; they are judged only when the entry is extracted.
    ASSERT_EQ(zip.index_file(folder.file("a.zip").c_str()), 0);
    int result = 0;
    extract(zip, 0, &result);
    EXPECT_EQ(result, ERROR_SYNTAX);
  }
}

TEST(PkZipReadTest, DescriptorsAndEmptyEntries) {
  if (!peer::have("zip")) GTEST_SKIP() << "zip is not installed";
  peer::scratch_folder folder;
  std::string tree = folder.file("t");
  std::filesystem::create_directory(tree);
  peer::write_file(tree + "/empty", "");
  // Data that holds a false descriptor signature: only a matching size counts.
  peer::write_file(tree + "/tricky", std::string("PK\x07\x08", 4) + std::string(12, '\x01') + random_text(3000, 9));
  // Naming the files on the command line fixes their order, empty as entry 0 and tricky as entry
  // 1. Stored data does not mark its own end, so the reader depends on the descriptor to find it.
  auto streamed = peer::run("(cd '" + tree + "' && zip -q0 - empty tricky | cat)");
  ASSERT_TRUE(streamed);
  peer::write_file(folder.file("s.zip"), *streamed);
  pk_zip zip;
  ASSERT_EQ(zip.index_file(folder.file("s.zip").c_str()), 0) << zip.last_error;
  ASSERT_EQ(zip.entry_count(), 2);
  EXPECT_EQ(zip.entry(0)->compressed_size, 0u);
  int result = 0;
  EXPECT_EQ(extract(zip, 0, &result), "");
  EXPECT_EQ(result, 0);
  // The false signature is at the very start of the data, and the size after it reads 0x01010101,
  // which cannot match the 0 bytes before it. Stopping there would lose all 3016 bytes.
  EXPECT_EQ(extract(zip, 1, &result), peer::read_file(tree + "/tricky"));
  EXPECT_EQ(result, 0);
}

}  // namespace
