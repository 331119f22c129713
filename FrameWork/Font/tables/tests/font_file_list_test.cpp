// The font file list: names read from the naming tables of Debian's fonts
// against python3-fonttools, and made files for the edges.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "FrameWork/Font/tables/font_file_list.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"

namespace {

// The process id in the name keeps test programs running at the same time apart. The folder is
// deleted first because an id can come round again and leave old files in the way.
std::string scratch_folder() {
  const char* base = std::getenv("TMPDIR");
  std::string folder = std::string(base ? base : "/tmp") + "/font_file_list_test_" + std::to_string(getpid());
  std::string command = "rm -rf '" + folder + "' && mkdir -p '" + folder + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  return folder;
}

// A name record of a made file.
struct name_record {
  // The numbers stand in the order in which made_font writes them. In the naming table, platform 3
  // holds UTF-16 names and platform 1 eight-bit ones; id 1 is the family, 2 the style, and
  // language 0x409 is US English.
  uint16_t platform, encoding, language, id;
  std::string bytes;
};

// Font files are big-endian: 0x0409 is written as 04 09. Bits above the low sixteen are dropped.
void put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v));
}
void put32(std::string& out, uint32_t v) {
  put16(out, v >> 16);
  put16(out, v & 0xFFFF);
}

// Writes each unit high byte first and no byte order mark, so U+4E2D becomes 4E 2D.
std::string utf16be(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text) put16(out, unit);
  return out;
}

// A font file holding only a naming table (and a "head" record before it).
std::string made_font(const std::vector<name_record>& records, uint32_t version = 0x00010000,
                      uint32_t name_length_adjust = 0) {
  std::string names;
  put16(names, 0);
  put16(names, static_cast<uint32_t>(records.size()));
  // Where the strings start, counted from the table's first byte: 6 bytes of header and 12 for
  // each record, so 30 for two records.
  put16(names, static_cast<uint32_t>(6 + 12 * records.size()));
  std::string storage;
  for (const name_record& r : records) {
    put16(names, r.platform);
    put16(names, r.encoding);
    put16(names, r.language);
    put16(names, r.id);
    put16(names, static_cast<uint32_t>(r.bytes.size()));
    // The offset counts from the start of the strings and is the size before this record's bytes
    // are appended, so the append has to come after it.
    put16(names, static_cast<uint32_t>(storage.size()));
    storage += r.bytes;
  }
  names += storage;
  std::string file;
  put32(file, version);
  put16(file, 2);
  put16(file, 0);
  put16(file, 0);
  put16(file, 0);
  // The first byte after the directory: 12 bytes of header and two records of 16, so 44.
  const uint32_t offset = 12 + 2 * 16;
  file += "head";
  put32(file, 0);
  put32(file, offset);
  // The "head" table is empty and only makes the reader pass over a record to reach "name".
  put32(file, 0);
  file += "name";
  put32(file, 0);
  put32(file, offset);
  // The adjustment shrinks only the length the directory states; all bytes are still written. The
  // row cut_table.ttf uses 4, so its last string ends beyond the stated table.
  put32(file, static_cast<uint32_t>(names.size()) - name_length_adjust);
  return file + names;
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

TEST(FontFileList, NamesOfDebiansFontsEqualFonttools) {
  // The script gets no arguments and falls back on its own list of folders, so a change here has
  // to be made there too.
  const char* folders[] = {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/dejavu"};
  std::string peer = peer::output(
      "/usr/bin/python3 - 2>/dev/null <<'EOF'\n"
      "import glob, sys\n"
      "from fontTools.ttLib import TTFont\n"
      "for folder in sys.argv[1:] or ['/usr/share/fonts/truetype/liberation2', '/usr/share/fonts/truetype/dejavu']:\n"
      "    for path in sorted(glob.glob(folder + '/*.ttf')):\n"
      "        font = TTFont(path, lazy=True)\n"
      "        if font.sfntVersion != '\\x00\\x01\\x00\\x00':\n"
      "            continue\n"
      "        name = font['name']\n"
      "        family = name.getName(1, 3, 1, 0x409)\n"
      "        style = name.getName(2, 3, 1, 0x409)\n"
      "        if family and style:\n"
      "            print(path + '|' + family.toUnicode() + '|' + style.toUnicode())\n"
      "EOF");
  if (peer.empty()) GTEST_SKIP() << "python3-fonttools or the fonts are not installed";
  // Sets make the comparison independent of the order in which either side walks the folders.
  std::set<std::string> expected;
  for (size_t at = 0, end; (end = peer.find('\n', at)) != std::string::npos; at = end + 1)
    expected.insert(peer.substr(at, end - at));

  font_file_list list;
  // Both folders go into one list: a second load_folder adds to the first.
  for (const char* folder : folders) ASSERT_EQ(list.load_folder(folder), 0);
  std::set<std::string> ours;
  for (int i = 0; i < list.get_count(); ++i) {
    const font_file_entry_s* entry = list.get_entry(i);
    ours.insert(std::string(entry->path) + "|" + entry->family + "|" + entry->style);
  }
  // Keeps the comparison from passing on a nearly empty list.
  EXPECT_GT(ours.size(), 20u);
  EXPECT_EQ(ours, expected);
}

TEST(FontFileList, LoadFindsTheSystemsFonts) {
  font_file_list list;
  // Needs DejaVu Sans on the machine; unlike the comparison with fonttools, this test does not
  // skip without it.
  ASSERT_EQ(list.load(), 0);
  bool sans = false;
  for (int i = 0; i < list.get_count(); ++i)
    if (!std::strcmp(list.get_entry(i)->family, "DejaVu Sans") && !std::strcmp(list.get_entry(i)->style, "Book"))
      sans = true;
  EXPECT_TRUE(sans);
}

TEST(FontFileList, MadeFilesAndTheirEdges) {
  std::string folder = scratch_folder();
  // Covers the three cases of conversion to eight bits: U+00E9 keeps its number as E9, U+0153 maps
  // to 8C, and U+4E2D has no place and becomes a question mark.
  const std::u16string wide_family = u"Caf\u00E9 \u0152uvre \u4E2D";
  // A null family with result 0 means the file was read but lacks an English family or style,
  // which is no error. The refusals differ in their low number: 1 for the five-byte file, 2 for
  // another version number, 6 for a name of 257 letters, 7 for the shortened table.
  struct row {
    const char* name;
    std::string bytes;
    int result;
    const char* family;  // null: no entry
    const char* style;
  } rows[] = {
      {"wide.ttf", made_font({{3, 1, 0x409, 1, utf16be(wide_family)}, {3, 1, 0x409, 2, utf16be(u"Bold")}}), 0,
       "Caf\xE9 \x8Cuvre ?", "Bold"},
      // Eight-bit names (the family's first byte is not zero), and records
      // of other languages passed by.
      {"plain.ttf",
       made_font({{3, 1, 0x407, 1, utf16be(u"Deutsch")}, {1, 0, 0x409, 1, "Mac Name"}, {1, 0, 0x409, 2, "Regular"}}),
       0, "Mac Name", "Regular"},
      // An empty style string (the fuzz target's find: nothing to copy).
      {"empty_style.ttf", made_font({{1, 0, 0x409, 1, "Fam"}, {1, 0, 0x409, 2, ""}}), 0, "Fam", ""},
      {"no_english.ttf", made_font({{3, 1, 0x407, 1, utf16be(u"X")}, {3, 1, 0x407, 2, utf16be(u"Y")}}), 0, nullptr,
       nullptr},
      {"no_style.ttf", made_font({{3, 1, 0x409, 1, utf16be(u"Only Family")}}), 0, nullptr, nullptr},
      {"cff.ttf", made_font({{3, 1, 0x409, 1, utf16be(u"Cff")}, {3, 1, 0x409, 2, utf16be(u"R")}}, 0x4F54544F),
       ERROR_FILE | 2, nullptr, nullptr},
      {"long.ttf",
       made_font({{3, 1, 0x409, 1, utf16be(std::u16string(257, u'a'))}, {3, 1, 0x409, 2, utf16be(u"R")}}),
       ERROR_FILE | 6, nullptr, nullptr},
      {"cut_table.ttf", made_font({{3, 1, 0x409, 1, utf16be(u"Cut")}, {3, 1, 0x409, 2, utf16be(u"R")}}, 0x00010000, 4),
       ERROR_FILE | 7, nullptr, nullptr},
      {"short.ttf", std::string("\0\1\0\0\0", 5), ERROR_FILE | 1, nullptr, nullptr},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::string path = folder + "/" + r.name;
    write_file(path, r.bytes);
    // A new list for each row, so the count can only be 0 or 1.
    font_file_list list;
    EXPECT_EQ(list.load_file(path.c_str()), r.result);
    if (!r.family) {
      EXPECT_EQ(list.get_count(), 0);
      continue;
    }
    ASSERT_EQ(list.get_count(), 1);
    EXPECT_STREQ(list.get_entry(0)->family, r.family);
    EXPECT_STREQ(list.get_entry(0)->style, r.style);
    // Compares the characters, as one side is a std::string.
    EXPECT_EQ(path, list.get_entry(0)->path);
  }
  // Every truncation of a good file is refused or read, never read past.
  std::string good = rows[0].bytes;
  // Stops one short of the whole file. It has 44 + 30 + 32 = 106 bytes, so lengths 0 to 105 are
  // tried, and each cuts at least the last string.
  for (size_t length = 0; length < good.size(); ++length) {
    std::string path = folder + "/truncated.ttf";
    write_file(path, good.substr(0, length));
    font_file_list list;
    int result = list.load_file(path.c_str());
    // A cut file may give 0 without an entry or a file error, but no other class of error.
    EXPECT_TRUE(result == 0 || GetErrorClass(result) == ERROR_FILE) << length;
    EXPECT_EQ(list.get_count(), 0) << length;
  }
  EXPECT_EQ(GetErrorClass(font_file_list().load_file((folder + "/missing.ttf").c_str())), ERROR_FILE);

  // The folder walk takes *.ttf in any case, in subfolders, nothing else.
  std::string sub = folder + "/walk/deeper";
  ASSERT_EQ(std::system(("mkdir -p '" + sub + "'").c_str()), 0);
  write_file(folder + "/walk/A.TTF", rows[1].bytes);
  write_file(sub + "/b.ttf", rows[0].bytes);
  // The bytes are those of a good font, so only the extension can keep this file out, and likewise
  // the next one.
  write_file(sub + "/c.otf", rows[0].bytes);
  write_file(sub + "/d.ttf.bak", rows[0].bytes);
  font_file_list walked;
  ASSERT_EQ(walked.load_folder((folder + "/walk").c_str()), 0);
  ASSERT_EQ(walked.get_count(), 2);
  // The folder's own file comes before the one in its subfolder.
  EXPECT_STREQ(walked.get_entry(0)->family, "Mac Name");
  EXPECT_STREQ(walked.get_entry(1)->family, "Caf\xE9 \x8Cuvre ?");
  EXPECT_EQ(std::system(("rm -rf '" + folder + "'").c_str()), 0);
}

TEST(FontFileList, ReallocWantsAnAllocatedList) {
  font_file_list list;
  // Before init there is nothing to enlarge, and realloc says so with ERROR_MEMORY. A second init
  // on the same list is accepted.
  EXPECT_EQ(list.realloc(), ERROR_MEMORY);
  ASSERT_EQ(list.init(), 0);
  EXPECT_EQ(list.realloc(), 0);
  EXPECT_EQ(list.init(), 0);
}

}  // namespace
