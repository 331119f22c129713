// The CFF reader and the OpenType writer over small fonts built here: DICT
// operands, INDEX forms, charstring widths and smallest x, glyph names to
// codes, the refusals of bad fonts, and the tables written around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/conversion/cff_to_otf_converter.h"

namespace {

// Takes plain ints so that values from 0x80 to 0xFF need no cast in the tables below. Each is cut
// to one byte and appended singly, so zero bytes stay in the string.
std::string bytes(std::initializer_list<int> list) {
  std::string out;
  for (int b : list) out += static_cast<char>(b);
  return out;
}
// High byte first, the byte order of both the CFF and the OpenType data in these tests.
std::string u16(uint32_t v) { return bytes({static_cast<int>(v >> 8 & 0xFF), static_cast<int>(v & 0xFF)}); }
// A DICT or charstring integer in its shortest form.
std::string number(int v) {
  // One byte, 32 to 246, with 139 standing for 0.
  if (v >= -107 && v <= 107) return bytes({v + 139});
  // Two bytes: 500 leaves 392 after the 108 is taken off, which gives 248 and 136.
  if (v >= 108 && v <= 1131) return bytes({(v - 108) / 256 + 247, (v - 108) % 256});
  // The negative twin, worked on the magnitude: -200 leaves 92 and gives 251 and 92.
  if (v >= -1131 && v <= -108) return bytes({(-v - 108) / 256 + 251, (-v - 108) % 256});
  // Byte 28 and a 16-bit two's complement value. Only -32768 to 32767 survive the mask; larger
  // DICT values need dict_int32.
  return bytes({28}) + u16(static_cast<uint32_t>(v) & 0xFFFF);
}
// Five bytes whatever the value, so an offset can be filled in later without changing the size of
// the DICT around it. A negative value keeps its sign bits: -5 ends in FF FF FF FB.
std::string dict_int32(int v) {
  return bytes({29, v >> 24 & 0xFF, v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF});
}
// Writes the count, an offset size of 4, one offset more than there are items, then the data.
// Offsets count from 1: items "ab" and "c" give 1, 3, 4. An empty list is the two-byte count
// alone, with no offset size.
std::string index_of(const std::vector<std::string>& items) {
  if (items.empty()) return u16(0);
  std::string out = u16(static_cast<uint32_t>(items.size())) + bytes({4});
  uint32_t offset = 1;
  auto put = [&out](uint32_t o) { out += bytes({int(o >> 24), int(o >> 16 & 0xFF), int(o >> 8 & 0xFF), int(o & 0xFF)}); };
  put(offset);
  // The offset moves on before it is written, so each entry is the end of its item and the start
  // of the next.
  for (const std::string& item : items) put(offset += static_cast<uint32_t>(item.size()));
  for (const std::string& item : items) out += item;
  return out;
}

// A one-font CFF: charset format 0 over the given SIDs (glyph 1 on), one
// charstring per glyph (.notdef first), strings for SIDs 391 on.
struct cff_font {
  std::string name = "TestFont";
  // Written ahead of the offsets, so a reader going through the DICT in order meets a spoiled
  // entry here first.
  std::string top_extra;  // further Top DICT entries
  // Item i has the SID 391 + i.
  std::vector<std::string> strings;
  // Glyph 0 has no SID in a charset, so glyphs must hold one entry more than this list.
  std::vector<uint16_t> sids;       // glyphs 1..n
  std::vector<std::string> glyphs;  // charstrings, glyph 0 included
  // defaultWidthX (20) and nominalWidthX (21), both 0: a width operand in a charstring is then the
  // width itself, and a charstring without one has width 0.
  std::string private_dict = number(0) + bytes({20}) + number(0) + bytes({21});
  // Major version, minor version, header size, offset size.
  std::string header = bytes({1, 0, 4, 4});
  std::vector<std::string> extra_names;
  int extra_tops = 0;  // Top DICTs beyond one per name

  // Lays the parts out as header, Name INDEX, Top DICT INDEX, String INDEX, empty Global Subr
  // INDEX, charset, CharStrings, Private DICT. The Top DICT holds absolute offsets of the last
  // three, so its size is measured with zero offsets first and the real ones are put in
  // afterwards.
  std::string build() const {
    std::vector<std::string> names{name};
    names.insert(names.end(), extra_names.begin(), extra_names.end());
    const std::string name_index = index_of(names);
    const std::string string_index = index_of(strings);
    std::string charset = bytes({0});
    for (uint16_t sid : sids) charset += u16(sid);
    const std::string charstrings = index_of(glyphs);
    // The Top DICT's size does not depend on the offsets (five-byte forms).
    auto top_with = [&](int cs, int cso, int po) {
      // The operators are charset (15), CharStrings (17) and Private (18), which takes the size
      // before the offset.
      return top_extra + dict_int32(cs) + bytes({15}) + dict_int32(cso) + bytes({17}) +
             dict_int32(static_cast<int>(private_dict.size())) + dict_int32(po) + bytes({18});
    };
    const size_t top_size =
        index_of(std::vector<std::string>(names.size() + static_cast<size_t>(extra_tops), top_with(0, 0, 0))).size();
    // The closing 2 is the empty Global Subr INDEX. A part added ahead of the charset must be
    // counted here too, or all three offsets point at the wrong bytes.
    const size_t start = header.size() + name_index.size() + top_size + string_index.size() + 2;
    const int charset_at = static_cast<int>(start);
    const int charstrings_at = charset_at + static_cast<int>(charset.size());
    const int private_at = charstrings_at + static_cast<int>(charstrings.size());
    // Every Top DICT is the same copy, so a font with extra ones differs from a good font in the
    // counts alone.
    std::vector<std::string> tops(names.size() + static_cast<size_t>(extra_tops),
                                  top_with(charset_at, charstrings_at, private_at));
    return header + name_index + index_of(tops) + string_index + u16(0) + charset + charstrings + private_dict;
  }
};

// A glyph of the given width (from nominalWidthX 0) drawn as a box from x.
std::string box_glyph(int width, int x) {
  // The rmoveto (21) has three operands where it needs two, so the first is the width. Then
  // hlineto 100, vlineto 100, hlineto -100 and endchar: x runs from x to x + 100 and back, so the
  // smallest x is the argument.
  return number(width) + number(x) + number(0) + bytes({21}) + number(100) + bytes({6}) + number(100) + bytes({7}) +
         number(-100) + bytes({6}) + bytes({14});
}

// The .notdef is a bare endchar and gets the default width 0, so the four widths are 0, 600, 600,
// 600. The different x values let a test tell the glyphs' side bearings apart.
cff_font three_letters() {
  cff_font f;
  f.sids = {34, 35, 36};  // A, B, C
  f.glyphs = {bytes({14}), box_glyph(600, 10), box_glyph(600, 20), box_glyph(600, 30)};
  return f;
}

struct converted_s {
  int result = 0;
  std::string otf;
};
// Pass a converter to look at its tables after the call; otherwise a local one is used. The output
// is copied into the string before its memory is released, and otf stays empty when the result is
// not 0.
converted_s convert(const std::string& cff, cff_to_otf_converter* c = nullptr) {
  cff_to_otf_converter own;
  if (!c) c = &own;
  mem_acd_s source{};
  source.pointer = const_cast<char*>(cff.data());
  source.used = static_cast<int32_t>(cff.size());
  mem_object out;
  converted_s r;
  r.result = c->convert(&source, &out);
  if (r.result == 0) r.otf.assign(static_cast<const char*>(out.acd.pointer), static_cast<size_t>(out.acd.used));
  if (out.is_allocated()) out.release();
  return r;
}

// Runs the reading half alone, with no font written. The source record is static because the
// converter keeps a pointer to it after the return; each call overwrites it. A negative answer
// from parse_cff is handed back and the glyph table is not built.
int parse(const std::string& cff, cff_to_otf_converter* c) {
  static mem_acd_s source;
  source = mem_acd_s{};
  source.pointer = const_cast<char*>(cff.data());
  source.used = static_cast<int32_t>(cff.size());
  c->input = &source;
  const int rc = c->parse_cff();
  return rc < 0 ? rc : c->build_glyph_table();
}

// The cast to uint8_t matters: a char of 0x80 or more could otherwise extend its sign over the
// bytes already read. Nothing checks the range, so at + width must lie inside the string.
uint32_t be(const std::string& s, size_t at, int width) {
  uint32_t v = 0;
  for (int i = 0; i < width; ++i) v = v << 8 | static_cast<uint8_t>(s[at + static_cast<size_t>(i)]);
  return v;
}
// A table's offset and length from the directory.
std::pair<size_t, size_t> table(const std::string& otf, const char* tag) {
  // The table count is at offset 4 and the 16-byte records start at 12: tag, checksum, offset,
  // length. A missing tag gives {0, 0}, which no real table can have, as the directory itself
  // starts the file.
  for (size_t r = 12; r + 16 <= 12 + 16 * be(otf, 4, 2); r += 16)
    if (otf.compare(r, 4, tag) == 0) return {be(otf, r + 8, 4), be(otf, r + 12, 4)};
  return {0, 0};
}

TEST(CffDict, Operands) {
  // Reals are packed in half-bytes: E is the minus sign, A the point, B and C the exponent signs,
  // F the end, so E1 2A 5F reads -12.5. D is reserved and refused. An operator after the escape
  // byte 12 comes back as 1200 plus its second byte, so 12 7 is 1207. The long integer row takes
  // both ends of each short form, and an op of -1 means the data ended with operands still
  // waiting.
  struct {
    std::string data;
    int result, op;
    std::vector<double> values;
  } const cases[] = {
      {bytes({0x1E, 0xE1, 0x2A, 0x5F, 5}), 0, 5, {-12.5}},
      {bytes({0x1E, 0x1A, 0x2B, 0x3F, 0}), 0, 0, {1.2e3}},
      {bytes({0x1E, 0x1A, 0x2C, 0x3F, 0}), 0, 0, {1.2e-3}},
      {bytes({28, 0x80, 0x00, 29, 0x00, 0x01, 0x00, 0x00, 12, 7}), 0, 1207, {-32768, 65536}},
      {bytes({32, 139, 246, 247, 0, 250, 255, 251, 0, 254, 255, 17}), 0, 17, {-107, 0, 107, 108, 1131, -108, -1131}},
      {bytes({139, 140}), 0, -1, {0, 1}},  // the data ends the DICT
      {bytes({0x1E, 0xD1, 0x0F, 5}), ERROR_SYNTAX, 0, {}},
      {bytes({22}), ERROR_SYNTAX, 0, {}},
      {bytes({27}), ERROR_SYNTAX, 0, {}},
      {bytes({31}), ERROR_SYNTAX, 0, {}},
      {bytes({255}), ERROR_SYNTAX, 0, {}},
      {bytes({29, 0, 0}), ERROR_EOD, 0, {}},
  };
  auto entry = std::make_unique<cff_dict_entry_s>();
  for (const auto& k : cases) {
    int at = 0;
    const int rc = cff_to_otf_converter::read_dict_entry(reinterpret_cast<const uint8_t*>(k.data.data()),
                                                         static_cast<int>(k.data.size()), &at, entry.get());
    EXPECT_EQ(rc, k.result) << testing::PrintToString(k.values);
    // Rows that expect an error check the code alone; their op and values are placeholders.
    if (rc != 0) continue;
    EXPECT_EQ(entry->op, k.op);
    ASSERT_EQ(entry->count, static_cast<int>(k.values.size()));
    for (size_t i = 0; i < k.values.size(); ++i) EXPECT_NEAR(entry->operands[i].number(), k.values[i], 1e-6);
  }
  // 48 operands are taken, 49 are a syntax error; a real past 255 characters too.
  for (const auto& [count, result] : {std::pair{48, 0}, std::pair{49, ERROR_SYNTAX}}) {
    // Byte 139 is the operand 0, so the string is that many zeros before an operator.
    std::string data(static_cast<size_t>(count), static_cast<char>(139));
    data += bytes({5});
    int at = 0;
    EXPECT_EQ(cff_to_otf_converter::read_dict_entry(reinterpret_cast<const uint8_t*>(data.data()),
                                                    static_cast<int>(data.size()), &at, entry.get()),
              result)
        << count;
  }
  // 128 bytes of two digits each make 256 characters, one more than the limit, before the FF ends
  // the number.
  std::string long_real = bytes({30}) + std::string(128, static_cast<char>(0x11)) + bytes({0xFF, 5});
  int at = 0;
  EXPECT_EQ(cff_to_otf_converter::read_dict_entry(reinterpret_cast<const uint8_t*>(long_real.data()),
                                                  static_cast<int>(long_real.size()), &at, entry.get()),
            ERROR_SYNTAX);
}

TEST(CffIndex, FormsAndLimits) {
  cff_to_otf_converter c;
  // Rewinds the reader over new data, so each INDEX starts at position 0.
  auto read = [&c](const std::string& data, cff_index_s* index) {
    c.source = reinterpret_cast<const uint8_t*>(data.data());
    c.source_length = static_cast<int32_t>(data.size());
    c.position = 0;
    return c.read_index(index);
  };
  cff_index_s index;
  // An empty INDEX is two bytes.
  EXPECT_EQ(read(u16(0) + "rest", &index), 0);
  // The position must stop right after the INDEX, since what follows in a font is read from there;
  // "rest" is left alone.
  EXPECT_EQ(c.position, 2);
  EXPECT_EQ(index.count, 0u);
  // Count 2, offset size 1, offsets 1, 3, 6: the items are "ab" and "cde". The whole is 2 + 1 + 3
  // + 5 = 11 bytes, where the position must end although a "!" follows.
  const std::string two = u16(2) + bytes({1, 1, 3, 6}) + "abcde";
  ASSERT_EQ(read(two + "!", &index), 0);
  EXPECT_EQ(c.position, static_cast<int32_t>(two.size()));
  uint8_t buffer[8] = {};
  EXPECT_EQ(c.get_index_item(index, 1, buffer, sizeof buffer), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "cde");
  // The answer is the item's length when it fits; two bytes of room for three give an error code
  // instead.
  EXPECT_EQ(c.get_index_item(index, 1, buffer, 2), ERROR_OVERFLOW + 2);
  struct {
    std::string data;
    int result;
  } const bad[] = {
      {u16(1) + bytes({0, 1, 2}) + "a", ERROR_SYNTAX},  // offset size 0
      {u16(1) + bytes({5, 1, 2}) + "a", ERROR_SYNTAX},  // offset size 5
      {u16(1) + bytes({1, 1, 9}) + "a", ERROR_EOD},     // past the end
      {u16(2) + bytes({1, 1, 4, 2}) + "abc", ERROR_SYNTAX},  // offsets going back
      {u16(3) + bytes({1, 1}), ERROR_EOD},
      {bytes({0}), ERROR_EOD},
  };
  // The last two rows are cut short: three items need four offsets where one is given, and one
  // byte is not even a whole count.
  for (const auto& k : bad) EXPECT_EQ(read(k.data, &index), k.result);
}

// A width is an extra operand before the first stem, move or endchar operator, so each operator
// shows it by its own count: three for rmoveto, two for hmoveto or vmoveto, an odd number for
// hstem, one for endchar. In the line row x goes 50, -30, 0. In the curve row the control points
// reach -190, but the end point is 20, so the start at 10 stays smallest. Two stems need one mask
// byte; were 0xC0 not skipped, it would be read as the operand 53.
TEST(CffCharstring, WidthAndSmallestX) {
  // Expected when the charstring gives no width, or when it ends without placing a point.
  const int32_t none = CFF_NONE;
  struct {
    const char* name;
    std::string charstring;
    int32_t width, smallest_x;
  } const cases[] = {
      {"rmoveto with three operands", number(500) + number(-20) + number(0) + bytes({21, 14}), 500, -20},
      {"rmoveto with two", number(-20) + number(0) + bytes({21, 14}), none, -20},
      {"hmoveto with two", number(420) + number(5) + bytes({22, 14}), 420, 5},
      {"vmoveto with two", number(300) + number(40) + bytes({4, 14}), 300, 0},
      {"hstem with an odd count", number(250) + number(0) + number(20) + bytes({1}) + number(7) + bytes({22, 14}), 250,
       7},
      {"endchar with one", number(333) + bytes({14}), 333, none},
      {"endchar alone", bytes({14}), none, none},
      {"lines go left of the start",
       number(50) + number(0) + bytes({21}) + number(-80) + number(10) + bytes({5}) + number(30) + bytes({6, 14}), none,
       -30},
      {"a curve's end point counts, not its control points",
       number(10) + bytes({22}) + number(-200) + number(0) + number(150) + number(0) + number(60) + number(0) +
           bytes({8, 14}),
       none, 10},
      {"hintmask skips its mask bytes",
       number(0) + number(10) + number(20) + number(10) + bytes({18}) + bytes({19, 0xC0}) + number(-5) +
           bytes({22, 14}),
       none, -5},
      {"a 16.16 operand is its integer part", bytes({255, 0x01, 0x2C, 0x80, 0x00}) + number(3) + bytes({22, 14}), 300,
       3},
      {"a cut charstring", number(500) + bytes({28, 1}), none, none},
  };
  for (const auto& k : cases) {
    int32_t width = 0, smallest = 0;
    cff_to_otf_converter::measure_charstring(reinterpret_cast<const uint8_t*>(k.charstring.data()),
                                             static_cast<int>(k.charstring.size()), &width, &smallest);
    EXPECT_EQ(width, k.width) << k.name;
    EXPECT_EQ(smallest, k.smallest_x) << k.name;
  }
}

TEST(CffGlyphNames, CodesFromNames) {
  cff_font f;
  // The names cover a good "uni" and "u" form, hex digits that begin with a letter, one digit too
  // many, a ligature, a dingbat and a name no list knows.
  f.strings = {"uni20AC", "u0041", "uA041", "uni20AC5", "f_f", "a1", "nosuchname", "uni0041", "uniE001"};
  // Glyphs: own strings 391.., then "Asmall" (SID 274) and "A" (34).
  f.sids = {391, 392, 393, 394, 395, 396, 397, 398, 274, 34, 399};
  // One more than the SIDs, for .notdef; only names matter here, so every outline is empty.
  f.glyphs.assign(f.sids.size() + 1, bytes({14}));
  cff_to_otf_converter c;
  ASSERT_EQ(parse(f.build(), &c), 0);
  // Names without a code take private-use codes from 0xE000 up in glyph order: glyphs 3, 4, 7, 9
  // and 11 get 0xE000 to 0xE004. Adding a glyph of this kind in the middle shifts every later one.
  const std::vector<uint16_t> expected = {0,      0x20AC, 0x0041, 0xE000, 0xE001, 0xFB00,
                                          0x2701, 0xE002, 0x0041, 0xE003, 0x0041, 0xE004};
  ASSERT_EQ(c.glyph_codes.size(), expected.size());
  for (size_t g = 0; g < expected.size(); ++g) EXPECT_EQ(c.glyph_codes[g], expected[g]) << "glyph " << g;
  // "uniE001" begins with a letter: a private-use code of its own. The last
  // glyph of a code is its glyph; the SIDs stay in the second table.
  EXPECT_EQ(c.code_map[0x41], 10);
  // This code was handed out to glyph 4; glyph 11, named "uniE001", has 0xE004.
  EXPECT_EQ(c.code_map[0xE001], 4);
  EXPECT_EQ(c.glyph_string_id(9), 274);
  // Glyph 7 has the SID 397, which is item 6 of the font's own strings.
  EXPECT_STREQ(c.own_string(c.glyph_string_id(7) - 391), "nosuchname");
}

// List A: the standard strings 0 to 378 with 115 names that carry no code.
TEST(CffGlyphNames, ListAHasItsUncodedNames) {
  cff_to_otf_converter c;
  cff_font f;
  // The name table is looked at after a parse, so the smallest font that parses, a lone .notdef,
  // is enough.
  ASSERT_EQ(parse([&] { f.glyphs = {bytes({14})}; return f.build(); }(), &c), 0);
  int uncoded = 0;
  for (const cff_glyph_name_s& entry : c.glyph_name_table)
    if (entry.code == 0xFFFF) ++uncoded;
  // The count runs over both lists, so a name in list B without a code would raise it as well.
  EXPECT_EQ(uncoded, 115);
  EXPECT_EQ(c.glyph_name_table.size(), 379u + 218u);
}

// List B: each of its 218 names whole, with its character, found in the
// reader's table as it is given.
TEST(CffGlyphNames, EveryNameOfListBIsInTheTable) {
  ASSERT_EQ(cff_glyph_list_b_count, 218);
  EXPECT_STREQ(cff_glyph_list_b(0).name, "quotesingle");
  EXPECT_EQ(cff_glyph_list_b(0).code, 0x0027);
  EXPECT_STREQ(cff_glyph_list_b(217).name, "f_f_l");
  EXPECT_EQ(cff_glyph_list_b(217).code, 0xFB04);
  // An index outside 0 to 217 gives an entry with a null name, on either side.
  EXPECT_EQ(cff_glyph_list_b(-1).name, nullptr);
  EXPECT_EQ(cff_glyph_list_b(218).name, nullptr);
  cff_to_otf_converter c;
  cff_font f;
  ASSERT_EQ(parse([&] { f.glyphs = {bytes({14})}; return f.build(); }(), &c), 0);
  for (int i = 0; i < cff_glyph_list_b_count; ++i) {
    const cff_named_code_s entry = cff_glyph_list_b(i);
    ASSERT_NE(entry.name, nullptr) << i;
    ASSERT_GT(std::strlen(entry.name), 0u) << i;
    // The first row of that name is the one compared, so a name that is also in list A must have
    // the same code there.
    const auto found = std::find_if(c.glyph_name_table.begin(), c.glyph_name_table.end(),
                                    [&](const cff_glyph_name_s& row) { return std::strcmp(row.name, entry.name) == 0; });
    ASSERT_NE(found, c.glyph_name_table.end()) << entry.name;
    EXPECT_EQ(found->code, entry.code) << entry.name;
  }
}

TEST(CffFont, RefusedFonts) {
  // Each row spoils a fresh three-letter font in one way. The second name brings its own Top DICT,
  // so the two counts agree and the refusal is for the font set itself. The subroutine offset of
  // 1000 counts from the Private DICT and lies beyond the data.
  struct {
    const char* name;
    std::function<void(cff_font&)> spoil;
    int result;
  } const cases[] = {
      {"a major version above 1", [](cff_font& f) { f.header[0] = 2; }, ERROR_FUNCTION_NOT_SUPPORTED},
      {"a font set", [](cff_font& f) { f.extra_names = {"Second"}; }, ERROR_FUNCTION_NOT_SUPPORTED},
      {"a font name over 127 characters", [](cff_font& f) { f.name = std::string(128, 'N'); }, ERROR_OVERFLOW},
      {"a bad Top DICT byte", [](cff_font& f) { f.top_extra = bytes({24}); }, ERROR_SYNTAX},
      {"49 operands", [](cff_font& f) { f.top_extra = std::string(49, static_cast<char>(139)) + bytes({0}); },
       ERROR_SYNTAX},
      {"a bad Private DICT byte", [](cff_font& f) { f.private_dict = bytes({255}); }, ERROR_SYNTAX},
      {"local subroutines past the end",
       [](cff_font& f) { f.private_dict = number(1000) + bytes({19}); }, ERROR_EOD},
      {"an encoding of format 2 (the header's offset size byte)",
       [](cff_font& f) {
         // Encoding offsets 0 and 1 name predefined encodings, so 3 is a true offset. It points at
         // the last header byte, which is then read as the encoding's format.
         f.header[3] = 2;
         f.top_extra = number(3) + bytes({16});
       },
       ERROR_SYNTAX},
  };
  for (const auto& k : cases) {
    cff_font f = three_letters();
    k.spoil(f);
    EXPECT_EQ(convert(f.build()).result, k.result) << k.name;
  }
  // The Top DICT INDEX count must equal the Name INDEX count.
  cff_font two_tops = three_letters();
  // One name but two Top DICTs, with each DICT good in itself.
  two_tops.extra_tops = 1;
  EXPECT_EQ(convert(two_tops.build()).result, ERROR_SYNTAX);
  // Every cut of a font fails cleanly, but for the one that leaves out the
  // Private DICT whole (its offset then lies outside the data: not read).
  const cff_font letters = three_letters();
  const std::string whole = letters.build();
  // The Private DICT is the last part of the file, so its size gives its place from the end.
  const size_t private_at = whole.size() - letters.private_dict.size();
  for (size_t cut = 0; cut < whole.size(); ++cut)
    if (cut != private_at) EXPECT_LT(convert(whole.substr(0, cut)).result, 0) << cut;
  EXPECT_EQ(convert(whole.substr(0, private_at)).result, 0);
}

TEST(CffFont, CharsetFormats) {
  cff_font f = three_letters();
  std::string cff = f.build();
  // Format 1 over the same three glyphs: SID 34 and two more.
  cff_to_otf_converter c;
  ASSERT_EQ(parse(cff, &c), 0);
  EXPECT_EQ(c.glyph_string_id(3), 36);
  // Counted from the end: the Private DICT, the CharStrings, and the charset's 7 bytes, one for
  // the format and two for each of three SIDs. The check for a 0 byte below confirms the spot.
  const size_t charset_at = cff.size() - f.private_dict.size() - index_of(f.glyphs).size() - 7;
  ASSERT_EQ(cff[charset_at], 0);
  std::string format1 = cff;
  // First SID 34 and two more after it. Three zero bytes pad it to the old 7, so the offsets in
  // the Top DICT still hold.
  format1.replace(charset_at, 7, bytes({1, 0, 34, 2, 0, 0, 0}));
  ASSERT_EQ(parse(format1, &c), 0);
  EXPECT_EQ(c.glyph_string_id(1), 34);
  EXPECT_EQ(c.glyph_string_id(3), 36);
  std::string format2 = cff;
  // Format 2 has a two-byte count of further glyphs: 40 and two more make the third glyph 42.
  format2.replace(charset_at, 7, bytes({2, 0, 40, 0, 2, 0, 0}));
  ASSERT_EQ(parse(format2, &c), 0);
  EXPECT_EQ(c.glyph_string_id(3), 42);
  std::string format3 = cff;
  format3[charset_at] = 3;
  EXPECT_EQ(parse(format3, &c), ERROR_SYNTAX);
  // A charset offset before the data (the fuzzer's find) is refused.
  const std::string operand = dict_int32(static_cast<int>(charset_at)) + bytes({15});
  const size_t at = cff.find(operand);
  ASSERT_NE(at, std::string::npos);
  std::string before = cff;
  before.replace(at, operand.size(), dict_int32(-5) + bytes({15}));
  EXPECT_EQ(parse(before, &c), ERROR_EOD);
}

// The written tables of a font with no names: twelve name records, the
// family and full name from the Name INDEX; A B C in one cmap segment;
// equal widths give a fixed pitch; the file sums to 0xB1B0AFBA.
TEST(CffToOtfWriter, TablesOfASmallFont) {
  const converted_s r = convert(three_letters().build());
  ASSERT_EQ(r.result, 0);
  const std::string& otf = r.otf;
  EXPECT_EQ(otf.substr(0, 4), "OTTO");
  EXPECT_EQ(be(otf, 4, 2), 10u);
  // searchRange: the largest power of two within ten tables is 8, times 16 bytes for a record.
  EXPECT_EQ(be(otf, 6, 2), 128u);
  // The sum over the whole file comes out at this constant only when the adjustment in head was
  // computed after every other byte was in place.
  EXPECT_EQ(cff_to_otf_converter::checksum(reinterpret_cast<const uint8_t*>(otf.data()), otf.size()), 0xB1B0AFBAu);
  // Tags in order; tables on four-byte boundaries, head first at 172.
  const char* tags[] = {"CFF ", "GDEF", "OS/2", "cmap", "head", "hhea", "hmtx", "maxp", "name", "post"};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(otf.substr(12 + 16 * static_cast<size_t>(i), 4), tags[i]);
    const auto [at, length] = table(otf, tags[i]);
    EXPECT_EQ(at % 4, 0u) << tags[i];
    // The directory checksum of head is taken with its adjustment field at 0, so it does not match
    // the finished bytes.
    if (std::strcmp(tags[i], "head") != 0)
      EXPECT_EQ(be(otf, 12 + 16 * static_cast<size_t>(i) + 4, 4),
                cff_to_otf_converter::checksum(reinterpret_cast<const uint8_t*>(otf.data()) + at, length))
          << tags[i];
  }
  // The directory ends at 12 + 10 * 16 = 172, so head follows it directly although its tag is
  // fifth in order.
  EXPECT_EQ(table(otf, "head").first, 172u);
  EXPECT_EQ(table(otf, "head").second, 54u);
  EXPECT_EQ(table(otf, "OS/2").second, 96u);
  EXPECT_EQ(table(otf, "GDEF").second, 30u);
  // name: 12 records, storage at 150.
  const size_t name = table(otf, "name").first;
  EXPECT_EQ(be(otf, name + 2, 2), 12u);
  // A 6-byte header and twelve 12-byte records.
  EXPECT_EQ(be(otf, name + 4, 2), 150u);
  // Looks among the platform 1 records, whose text is one byte a character. A record has the name
  // id at 6, the length at 8 and the offset from the storage area at 10.
  auto mac_name = [&](int id) {
    for (size_t r = name + 6; r < name + 150; r += 12)
      if (be(otf, r, 2) == 1 && be(otf, r + 6, 2) == static_cast<uint32_t>(id))
        return otf.substr(name + 150 + be(otf, r + 10, 2), be(otf, r + 8, 2));
    return std::string("(none)");
  };
  EXPECT_EQ(mac_name(1), "TestFont");
  EXPECT_EQ(mac_name(2), "Regular");
  EXPECT_EQ(mac_name(4), "TestFont");
  EXPECT_EQ(mac_name(5), "Version 1.0");
  EXPECT_EQ(mac_name(6), "TestFont");
  EXPECT_EQ(mac_name(0), "(none)");
  // cmap format 4: segCount 2, searchRange 4, entrySelector 1, rangeShift 0.
  const size_t cmap = table(otf, "cmap").first;
  // 4 bytes of header, three 8-byte encoding records, and the 262-byte format 0 subtable come
  // first.
  const size_t f4 = cmap + 290;
  EXPECT_EQ(be(otf, f4, 2), 4u);
  // The field holds twice the segment count: one segment for A to C and the closing one at 0xFFFF.
  EXPECT_EQ(be(otf, f4 + 6, 2), 4u);
  EXPECT_EQ(be(otf, f4 + 8, 2), 4u);
  EXPECT_EQ(be(otf, f4 + 10, 2), 1u);
  EXPECT_EQ(be(otf, f4 + 12, 2), 0u);
  EXPECT_EQ(be(otf, f4 + 14, 2), 0x43u);                                   // endCode[0]
  EXPECT_EQ(be(otf, f4 + 16, 2), 0xFFFFu);                                 // endCode[1]
  EXPECT_EQ(be(otf, f4 + 20, 2), 0x41u);                                   // startCode[0]
  // The delta is added modulo 65536: 0x41 + 0xFFC0 wraps to glyph 1.
  EXPECT_EQ(be(otf, f4 + 24, 2), static_cast<uint32_t>(1 - 0x41) & 0xFFFF);  // idDelta[0]
  // The closing segment's delta of 1 takes 0xFFFF to glyph 0.
  EXPECT_EQ(be(otf, f4 + 26, 2), 1u);
  // Format 0 maps 'B' to glyph 2.
  EXPECT_EQ(static_cast<uint8_t>(otf[cmap + 28 + 6 + 0x42]), 2);
  // Fixed pitch 600: post.isFixedPitch, xAvgCharWidth, advanceWidthMax; hmtx.
  const size_t post = table(otf, "post").first, os2 = table(otf, "OS/2").first, hhea = table(otf, "hhea").first,
               hmtx = table(otf, "hmtx").first;
  EXPECT_EQ(be(otf, post + 12, 4), 0u);  // .notdef has width 0: not all alike
  // The zero width of .notdef is left out of the average: 1800 over three glyphs is 600, over four
  // it would be 450.
  EXPECT_EQ(be(otf, os2 + 2, 2), 600u);
  EXPECT_EQ(be(otf, hhea + 10, 2), 600u);
  // Each hmtx entry is four bytes, so glyph 1 is at 4: its advance, then its left side bearing,
  // which is the smallest x of the outline.
  EXPECT_EQ(be(otf, hmtx + 4, 2), 600u);
  EXPECT_EQ(be(otf, hmtx + 6, 2), 10u);
  EXPECT_EQ(be(otf, hhea + 34, 2), 4u);

  cff_font fixed = three_letters();
  // With .notdef at 600 too, all four widths agree and the fixed pitch flag is set.
  fixed.glyphs[0] = box_glyph(600, 0);
  const converted_s all = convert(fixed.build());
  ASSERT_EQ(all.result, 0);
  EXPECT_EQ(be(all.otf, table(all.otf, "post").first + 12, 4), 1u);
  EXPECT_EQ(be(all.otf, table(all.otf, "OS/2").first + 2, 2), 600u);
}

// The names of a font that has them all; Weight "Normal" is "Regular".
TEST(CffToOtfWriter, NamesFromTheTopDict) {
  cff_font f = three_letters();
  f.strings = {"1.002", "Notice text", "Copyright text", "Test Font Full", "Test Family", "NORMAL"};
  f.top_extra = number(391) + bytes({0}) + number(392) + bytes({1}) + number(393) + bytes({12, 0}) + number(394) +
                bytes({2}) + number(395) + bytes({3}) + number(396) + bytes({4});
  const converted_s r = convert(f.build());
  ASSERT_EQ(r.result, 0);
  const std::string& otf = r.otf;
  const size_t name = table(otf, "name").first;
  EXPECT_EQ(be(otf, name + 2, 2), 16u);
  const size_t storage = name + be(otf, name + 4, 2);
  auto named = [&](int platform, int id) {
    for (size_t r = name + 6; r < storage; r += 12)
      if (be(otf, r, 2) == static_cast<uint32_t>(platform) && be(otf, r + 6, 2) == static_cast<uint32_t>(id)) {
        std::string text = otf.substr(storage + be(otf, r + 10, 2), be(otf, r + 8, 2));
        if (platform == 3) {
          std::string narrow;
          // Platform 3 text is UTF-16 with the high byte first, so for these plain letters the odd
          // bytes are the characters.
          for (size_t i = 1; i < text.size(); i += 2) narrow += text[i];
          text = narrow;
        }
        return text;
      }
    return std::string("(none)");
  };
  for (int platform : {1, 3}) {
    EXPECT_EQ(named(platform, 0), "Copyright text");
    EXPECT_EQ(named(platform, 1), "Test Family");
    EXPECT_EQ(named(platform, 2), "Regular");
    EXPECT_EQ(named(platform, 4), "Test Font Full");
    EXPECT_EQ(named(platform, 5), "1.002");
    EXPECT_EQ(named(platform, 7), "Notice text");
  }
  const size_t head = table(otf, "head").first;
  EXPECT_EQ(otf.substr(head + 4, 4), "1.00");
}

// More segments than the format 4 scratch space holds give ERROR_OVERFLOW;
// a glyph index past 255 is stored as 0 in the format 0 subtable.
TEST(CffToOtfWriter, LargeFonts) {
  cff_font f;
  f.glyphs.push_back(bytes({14}));
  for (int i = 0; i < 16384; ++i) {
    char name[16];
    // Codes 2, 4, 6 up to 0x8000: no two are neighbours, so each needs a segment of its own. All
    // of them begin with a digit, so none is turned into a private-use code.
    std::snprintf(name, sizeof name, "uni%04X", 2 + 2 * i);
    f.strings.push_back(name);
    f.sids.push_back(static_cast<uint16_t>(391 + i));
    f.glyphs.push_back(bytes({14}));
  }
  EXPECT_EQ(convert(f.build()).result, ERROR_OVERFLOW);

  cff_font wide;
  wide.glyphs.push_back(bytes({14}));
  for (int i = 0; i < 300; ++i) {
    // The last glyph, number 300, is the standard "A"; the others have consecutive codes from
    // 0x4E00.
    wide.sids.push_back(static_cast<uint16_t>(i < 299 ? 391 + i : 34));
    char name[16];
    std::snprintf(name, sizeof name, "uni%04X", 0x4E00 + i);
    wide.strings.push_back(name);
    wide.glyphs.push_back(bytes({14}));
  }
  const converted_s r = convert(wide.build());
  ASSERT_EQ(r.result, 0);
  const size_t cmap = table(r.otf, "cmap").first;
  // The format 0 array has one byte a glyph. Cutting 300 to a byte would give 44, a wrong glyph,
  // so 0 is expected.
  EXPECT_EQ(static_cast<uint8_t>(r.otf[cmap + 28 + 6 + 'A']), 0);  // glyph 300
}

// A CID-keyed font: each glyph takes the widths of its Font DICT (FDSelect
// format 3 over two of them), and its CIDs name no character.
TEST(CffFont, CidKeyedFontsTakeTheirFontDictsWidths) {
  const std::string header = bytes({1, 0, 4, 1}), names = index_of({"CidTest"});
  // Format 2 from CID 1 with two more: glyphs 1 to 3 have the CIDs 1 to 3.
  const std::string charset = bytes({2, 0, 1, 0, 2});
  // Two ranges: glyphs from 0 use Font DICT 0, glyphs from 2 use Font DICT 1, and the closing 4 is
  // the glyph count.
  const std::string fd_select = bytes({3, 0, 2, 0, 0, 0, 0, 2, 1, 0, 4});
  // Each sets only defaultWidthX; nominalWidthX is then 0 by default.
  const std::string private_0 = number(500) + bytes({20}), private_1 = number(700) + bytes({20});
  const std::string charstrings = index_of({bytes({14}), bytes({14}), number(50) + bytes({14}), bytes({14})});
  auto top_dict = [&](int at_charset, int at_charstrings, int at_fd_array, int at_fd_select) {
    // The ROS operator (12 30) comes first and marks the font as CID-keyed. FDArray (12 36) and
    // FDSelect (12 37) take the place of the Private entry.
    return number(0) + number(0) + number(0) + bytes({12, 30}) + dict_int32(at_charset) + bytes({15}) +
           dict_int32(at_charstrings) + bytes({17}) + dict_int32(at_fd_array) + bytes({12, 36}) +
           dict_int32(at_fd_select) + bytes({12, 37});
  };
  const int top_size = static_cast<int>(index_of({top_dict(0, 0, 0, 0)}).size());
  // The two 2s are the empty String and Global Subr INDEXes. From here each offset is the one
  // before plus the size of that part, in the order the font is joined below.
  const int at_charset = static_cast<int>(header.size() + names.size()) + top_size + 2 + 2;
  const int at_fd_select = at_charset + static_cast<int>(charset.size());
  const int at_private_0 = at_fd_select + static_cast<int>(fd_select.size());
  const int at_private_1 = at_private_0 + static_cast<int>(private_0.size());
  const int at_fd_array = at_private_1 + static_cast<int>(private_1.size());
  // Each Font DICT holds the size and the offset of its Private DICT from the start of the file,
  // so both Private DICTs are placed before this INDEX is built.
  const std::string fd_array = index_of({number(static_cast<int>(private_0.size())) + dict_int32(at_private_0) + bytes({18}),
                                         number(static_cast<int>(private_1.size())) + dict_int32(at_private_1) + bytes({18})});
  const int at_charstrings = at_fd_array + static_cast<int>(fd_array.size());
  const std::string font = header + names + index_of({top_dict(at_charset, at_charstrings, at_fd_array, at_fd_select)}) +
                           u16(0) + u16(0) + charset + fd_select + private_0 + private_1 + fd_array + charstrings;
  cff_to_otf_converter c;
  const converted_s r = convert(font, &c);
  ASSERT_EQ(r.result, 0);
  EXPECT_TRUE(c.cid_font);
  // Glyphs 0 and 1 take the default 500 of the first DICT, glyph 2 gives its own 50, and glyph 3
  // takes the default 700 of the second.
  EXPECT_EQ(c.glyph_widths, (std::vector<uint16_t>{500, 500, 50, 700}));
  EXPECT_EQ(c.glyph_codes, (std::vector<uint16_t>{0, 0xE000, 0xE001, 0xE002}));
  const size_t hmtx = table(r.otf, "hmtx").first;
  EXPECT_EQ(be(r.otf, hmtx + 12, 2), 700u);
}

}  // namespace
