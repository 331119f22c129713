// The CFF-to-OpenType writer: the offset table, a directory of ten records
// and the tables head, hhea, maxp, OS/2, name, cmap, post, CFF (the source
// unchanged), GDEF and hmtx, big-endian, each on a four-byte boundary; last
// head's checkSumAdjustment, which makes the file's checksum 0xB1B0AFBA.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Translate/conversion/cff_to_otf_converter.h"
#include "FrameWork/Translate/pdf/pdf_cff_tables.h"

namespace {

// Assembles the new font in one growing byte string, output, behind a zero-filled directory.
// convert drives everything: it reads the font, derives the shared metrics, has the character
// codes built, then runs the table writers one after another. Each writer appends its fields and
// ends in write_table_entry, which checksums the bytes since table_start, fills in that table's
// directory record and moves table_start to the next boundary. The derived metrics must therefore
// be complete before the first table, and the whole-file checksum can only be taken after the last
// one. Negative results stop the chain and reach the caller unchanged.
constexpr int CFFW_TABLES = 10;
constexpr size_t CFFW_DIRECTORY = 12;
// The first table follows the 12-byte header and ten 16-byte records: 12 + 160 = 172, already a
// multiple of four.
constexpr size_t CFFW_FIRST_TABLE = 12 + 16 * CFFW_TABLES;
// Directory records in tag order.
constexpr const char* CFFW_TAGS[CFFW_TABLES] = {"CFF ", "GDEF", "OS/2", "cmap", "head",
                                                 "hhea", "hmtx", "maxp", "name", "post"};
constexpr int CFFW_MAX_SEGMENTS = 16383;
// 303 years with 72 leap days are 110667 days, and 110667 * 86400 = 9561628800 seconds.
constexpr uint64_t CFFW_SECONDS_1601_TO_1904 = 9561628800ull;
constexpr uint32_t CFFW_CHECKSUM_MAGIC = 0xB1B0AFBAu;

// Folds ASCII letters only. The loop stops as soon as either string ends, so the last comparison
// is true only when both end together: "Bold" and "BOLD" match, "Bold" and "Boldface" do not.
bool cffw_equal_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    const char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a + 32) : *a;
    const char y = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b + 32) : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

// Matches the whole weight name, not a part of it: "BOLD" gives 700, while "Bold Italic", an
// unlisted spelling such as "DemiBold", or a null pointer gives the regular 400.
int cffw_weight_class(const char* weight) {
  if (weight == nullptr) return 400;
  struct {
    const char* name;
    int value;
  } const classes[] = {{"Thin", 100},       {"Extra-light", 200}, {"Ultra-light", 200}, {"Light", 300},
                       {"Normal", 400},     {"Regular", 400},     {"Medium", 500},      {"Semibold", 600},
                       {"Demi-bold", 600},  {"Bold", 700},        {"Extra-bold", 800},  {"Ultra-bold", 800},
                       {"Black", 900},      {"Heavy", 900}};
  for (const auto& c : classes)
    if (cffw_equal_no_case(weight, c.name)) return c.value;
  return 400;
}

// PANOSE weight digits do not rise in step with the OS/2 weight class, so each class is mapped by
// hand. 400 and any unlisted class take the default, 5.
int cffw_panose_weight(int weight_class) {
  switch (weight_class) {
    case 100: return 4;
    case 200: return 2;
    case 300: return 3;
    case 500: return 6;
    case 600: return 7;
    case 700: return 8;
    case 800: return 10;
    case 900: return 9;
    default: return 5;
  }
}

int16_t cffw_bbox_value(const cff_operand_s& operand) {
  const double value = operand.number();
  // Written as a negated range test so that NaN, which fails both comparisons, also gives 0. Both
  // limits are excluded, which keeps the casts below in range; a value such as -12.7 is cut toward
  // zero to -12.
  if (!(value > -32768.0 && value < 32767.0)) return 0;
  return static_cast<int16_t>(static_cast<int32_t>(value));
}

}  // namespace

// ---- Writers ----

int cff_to_otf_converter::write_bytes(const void* bytes, int count) {
  // A zero count succeeds without touching the pointer; the padding code relies on this when the
  // output is already aligned.
  if (count <= 0) return 0;
  try {
    output.append(static_cast<const char*>(bytes), static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

// Stores the low 16 bits, high byte first. Signed fields pass through as two's complement, so -200
// is written as FF 38.
int cff_to_otf_converter::write_u16(uint32_t value) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  return write_bytes(bytes, 2);
}

int cff_to_otf_converter::write_u32(uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                            static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  return write_bytes(bytes, 4);
}

// The high half goes first to keep the whole eight bytes big-endian.
int cff_to_otf_converter::write_u64(uint64_t value) {
  if (const int rc = write_u32(static_cast<uint32_t>(value >> 32)); rc < 0) return rc;
  return write_u32(static_cast<uint32_t>(value));
}

int cff_to_otf_converter::write_u16_array(const uint16_t* values, int count) {
  for (int i = 0; i < count; ++i)
    if (const int rc = write_u16(values[i]); rc < 0) return rc;
  return 0;
}

// Sums big-endian 32-bit words modulo 2^32 and reads a short last word as if zeros followed it, so
// zero padding added later does not change a table's sum. The bytes 01 02 03 04 05 give 0x01020304
// + 0x05000000 = 0x06020304.
uint32_t cff_to_otf_converter::checksum(const uint8_t* bytes, size_t length) {
  uint32_t sum = 0;
  for (size_t i = 0; i < length; i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < length ? bytes[i + k] : 0u);
    sum += word;
  }
  return sum;
}

// Pads the output to a multiple of four and makes its end the start of the next table. The outer
// "% 4" turns a padding of four into none when the size is already aligned.
int cff_to_otf_converter::align_table() {
  const uint8_t zeros[4] = {0, 0, 0, 0};
  if (const int rc = write_bytes(zeros, static_cast<int>((4 - output.size() % 4) % 4)); rc < 0) return rc;
  table_start = output.size();
  return 0;
}

// Closes the table that began at table_start. Length and checksum are taken before padding,
// because the directory must give the table's real length and because appending can move the
// output's buffer. A table of 7 bytes gets 3 zeros and then 2 more from align_table, yet its
// record still says 7.
int cff_to_otf_converter::write_table_entry(const char* tag) {
  const size_t length = output.size() - table_start;
  const uint32_t sum = checksum(reinterpret_cast<const uint8_t*>(output.data()) + table_start, length);
  // L mod 4 zero bytes, then zeros to the next multiple of four.
  const uint8_t zeros[4] = {0, 0, 0, 0};
  if (const int rc = write_bytes(zeros, static_cast<int>(length % 4)); rc < 0) return rc;
  int slot = 0;
  while (slot < CFFW_TABLES && std::strcmp(CFFW_TAGS[slot], tag) != 0) ++slot;
  // A tag that is not in CFFW_TAGS has no record to fill, so a new table needs an entry there, in
  // sorted position, and a larger CFFW_TABLES.
  if (slot == CFFW_TABLES) return ERROR_PARAMETER;
  // The slot follows the tag order, not the order of writing: "head" is written first but is slot
  // 4, so its record lies at 12 + 16 * 4 = 76.
  next_record = CFFW_DIRECTORY + 16 * static_cast<size_t>(slot);
  uint8_t record[16];
  std::memcpy(record, tag, 4);
  const uint32_t values[3] = {sum, static_cast<uint32_t>(table_start), static_cast<uint32_t>(length)};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 4; ++k) record[4 + 4 * i + k] = static_cast<uint8_t>(values[i] >> (24 - 8 * k));
  // Overwrites the zeros that convert reserved, so the output does not grow and table offsets stay
  // valid.
  std::memcpy(&output[next_record], record, sizeof record);
  return align_table();
}

// ---- Tables ----

int cff_to_otf_converter::write_head() {
  uint32_t revision = 0;
  if (const char* version = sid_text(sid_version)) {
    for (int i = 0; i < 4; ++i) {
      const uint8_t c = version[0] && std::strlen(version) > static_cast<size_t>(i) ? static_cast<uint8_t>(version[i]) : 0;
      revision = revision << 8 | c;
    }
  }
  FILETIME now{};
  date::wapi_get_system_time_as_file_time(&now);
  int bias = 0;
  date::get_time_zone_bias(&bias);
  // The two halves form a count of 100-nanosecond ticks since 1601. Dividing by 10000000 gives
  // seconds; the epoch difference and the bias, taken as minutes, are then subtracted. Since the
  // clock goes into the table, converting the same font at two different times gives different
  // bytes.
  const uint64_t ticks = static_cast<uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
  int64_t seconds = static_cast<int64_t>(ticks / 10000000ull) - static_cast<int64_t>(CFFW_SECONDS_1601_TO_1904) -
                    static_cast<int64_t>(bias) * 60;
  // A clock set before 1904 would otherwise turn into a huge unsigned date.
  if (seconds < 0) seconds = 0;
  int rc = write_u32(0x00010000u);
  if (rc >= 0) rc = write_u32(revision);
  // The position is kept so that convert can patch the field at the end. It has to hold zero until
  // then, as both the head checksum and the whole-file checksum are computed with a zero here.
  checksum_adjustment_at = output.size();
  if (rc >= 0) rc = write_u32(0);
  if (rc >= 0) rc = write_u32(0x5F0F3CF5u);
  if (rc >= 0) rc = write_u16(0x000B);
  if (rc >= 0) rc = write_u16(1000);
  if (rc >= 0) rc = write_u64(static_cast<uint64_t>(seconds));
  if (rc >= 0) rc = write_u64(static_cast<uint64_t>(seconds));
  const uint16_t box[4] = {static_cast<uint16_t>(x_min), static_cast<uint16_t>(y_min), static_cast<uint16_t>(x_max),
                           static_cast<uint16_t>(y_max)};
  if (rc >= 0) rc = write_u16_array(box, 4);
  const uint16_t tail[5] = {0, 8, 2, 0, 0};  // macStyle, lowestRecPPEM, fontDirectionHint, indexToLocFormat, glyphDataFormat
  if (rc >= 0) rc = write_u16_array(tail, 5);
  return rc < 0 ? rc : write_table_entry("head");
}

// The last value, the number of full metrics, is glyph_total, so write_hmtx must supply an advance
// and a side bearing for that many glyphs; no shortened tail is used.
int cff_to_otf_converter::write_hhea() {
  int rc = write_u32(0x00010000u);
  const uint16_t values[16] = {static_cast<uint16_t>(y_max), static_cast<uint16_t>(y_min), 90, largest_width,
                               static_cast<uint16_t>(min_left_side_bearing),
                               static_cast<uint16_t>(min_right_side_bearing), static_cast<uint16_t>(x_max_extent),
                               1, 0, 0, 0, 0, 0, 0, 0, glyph_total};
  if (rc >= 0) rc = write_u16_array(values, 16);
  return rc < 0 ? rc : write_table_entry("hhea");
}

// Version 0.5 of maxp holds just the version and the glyph count, the form OpenType requires for
// CFF outlines.
int cff_to_otf_converter::write_maxp() {
  int rc = write_u32(0x00005000u);
  if (rc >= 0) rc = write_u16(glyph_total);
  return rc < 0 ? rc : write_table_entry("maxp");
}

int cff_to_otf_converter::write_os2() {
  const int weight_class = cffw_weight_class(sid_text(sid_weight));
  // The int16_t edges are promoted to int before subtracting, so a box wider than 32767 units does
  // not overflow; the quarter and half sizes below still fit 16 bits.
  const int width = x_max - x_min, height = y_max - y_min;
  const uint16_t head[16] = {3,
                             static_cast<uint16_t>(average_width),
                             static_cast<uint16_t>(weight_class),
                             5,
                             0,
                             static_cast<uint16_t>(width / 4),
                             static_cast<uint16_t>(height / 4),
                             0,
                             static_cast<uint16_t>(height / 2),
                             static_cast<uint16_t>(width / 4),
                             static_cast<uint16_t>(height / 4),
                             0,
                             static_cast<uint16_t>(height / 4),
                             51,
                             230,
                             0};
  int rc = write_u16_array(head, 16);
  const uint8_t panose[10] = {2, 0, static_cast<uint8_t>(cffw_panose_weight(weight_class)), 3, 0, 0, 0, 0, 0, 0};
  if (rc >= 0) rc = write_bytes(panose, 10);
  const uint32_t ranges[4] = {0x80000001u, 0, 0, 0};
  for (const uint32_t r : ranges)
    if (rc >= 0) rc = write_u32(r);
  if (rc >= 0) rc = write_bytes("qvrn", 4);
  // The last value is a distance below the baseline and is stored positive, hence the changed
  // sign: a y_min of -250 gives 250.
  const uint16_t middle[8] = {0x0040, 0x0020, 0x2026, 800, static_cast<uint16_t>(-200), 90,
                              static_cast<uint16_t>(y_max), static_cast<uint16_t>(-y_min)};
  if (rc >= 0) rc = write_u16_array(middle, 8);
  if (rc >= 0) rc = write_u32(1);
  if (rc >= 0) rc = write_u32(0);
  const uint16_t tail[5] = {514, 684, 32, 32, 1};
  if (rc >= 0) rc = write_u16_array(tail, 5);
  return rc < 0 ? rc : write_table_entry("OS/2");
}

// Offsets count from the start of the string storage, not from the table, and lengths are in
// bytes, also for UTF-16 text.
int cff_to_otf_converter::write_name_record(int platform, int encoding, int language, int name_id, int length,
                                            int offset) {
  const uint16_t record[6] = {static_cast<uint16_t>(platform), static_cast<uint16_t>(encoding),
                              static_cast<uint16_t>(language), static_cast<uint16_t>(name_id),
                              static_cast<uint16_t>(length),   static_cast<uint16_t>(offset)};
  return write_u16_array(record, 6);
}

// Collects the names with fallbacks for absent strings, lays out their text while noting where
// each form starts, then writes the header, the records and the storage. The names are added in
// ascending id order, and the records must keep that order within each platform.
int cff_to_otf_converter::write_name() {
  const char* copyright = sid_text(sid_copyright);
  const char* notice = sid_text(sid_notice);
  const char* family = sid_text(sid_family_name);
  const char* full = sid_text(sid_full_name);
  const char* weight_text = sid_text(sid_weight);
  const char* version = sid_text(sid_version);
  char unique[300];
  std::snprintf(unique, sizeof unique, "%s : CFF to OTF", support::app()->app_name);
  struct name_s {
    int id;
    std::string text;
  };
  std::vector<name_s> names;
  if (copyright)
    names.push_back({0, copyright});
  else if (notice)
    names.push_back({0, notice});
  // The family falls back to the full name and then to font_name, so this record is always
  // present.
  names.push_back({1, family ? family : full ? full : font_name});
  std::string subfamily = weight_text ? weight_text : "Regular";
  // "Normal" in any case is replaced by "Regular", the customary name for the plain style.
  if (cffw_equal_no_case(subfamily.c_str(), "Normal")) subfamily = "Regular";
  names.push_back({2, subfamily});
  names.push_back({3, unique});
  names.push_back({4, full ? full : font_name});
  names.push_back({5, version ? version : "Version 1.0"});
  names.push_back({6, font_name});
  if (copyright && notice) names.push_back({7, notice});
  // The storage: each name's UTF-16BE form and two zero bytes, then its
  // 8-bit form and one zero byte.
  std::string storage;
  std::vector<int> wide_at, wide_length, narrow_at, narrow_length;
  for (name_s& name : names) {
    // Doubling 0x7FFF gives 65534, the largest even byte length that still fits the record's
    // 16-bit length field.
    if (name.text.size() > 0x7FFF) name.text.resize(0x7FFF);
    std::vector<char16_t> wide(name.text.size() + 1);
    unicode::ansi_to_unicode(name.text.c_str(), wide.data());
    // Positions are taken before the text is appended and lengths leave out the closing zeros. If
    // "Ab" comes first, its wide form is at 0 with length 4, its narrow form at 6 with length 2,
    // and the next name starts at 9.
    wide_at.push_back(static_cast<int>(storage.size()));
    wide_length.push_back(static_cast<int>(2 * name.text.size()));
    for (size_t i = 0; i < name.text.size(); ++i) {
      storage += static_cast<char>(wide[i] >> 8);
      storage += static_cast<char>(wide[i] & 0xFF);
    }
    storage.append(2, '\0');
    narrow_at.push_back(static_cast<int>(storage.size()));
    narrow_length.push_back(static_cast<int>(name.text.size()));
    storage += name.text;
    storage += '\0';
  }
  const int count = 2 * static_cast<int>(names.size());
  int rc = write_u16(0);
  if (rc >= 0) rc = write_u16(static_cast<uint32_t>(count));
  // The storage follows the 6-byte header and the 12-byte records. With seven names there are 14
  // records, and it starts at 6 + 12 * 14 = 174.
  if (rc >= 0) rc = write_u16(static_cast<uint32_t>(6 + 12 * count));
  // Records must be sorted by platform first, so the 8-bit platform 1 records all come before the
  // UTF-16 platform 3 ones.
  for (size_t i = 0; i < names.size() && rc >= 0; ++i)
    rc = write_name_record(1, 0, 0, names[i].id, narrow_length[i], narrow_at[i]);
  for (size_t i = 0; i < names.size() && rc >= 0; ++i)
    rc = write_name_record(3, 1, 0x409, names[i].id, wide_length[i], wide_at[i]);
  if (rc >= 0) rc = write_bytes(storage.data(), static_cast<int>(storage.size()));
  return rc < 0 ? rc : write_table_entry("name");
}

// Turns code_map into format 4 segments and glyph_codes into a 256-byte format 0 table, then
// writes both behind three encoding records. build_glyph_table must have run first. An empty
// code_map leaves just the closing segment.
int cff_to_otf_converter::write_cmap() {
  // Segments of consecutive codes that map to consecutive glyphs.
  std::vector<uint16_t> ends, starts, deltas;
  for (int code = 0; code < 0xFFFF; ++code) {
    const uint16_t glyph = code_map.empty() ? 0 : code_map[static_cast<size_t>(code)];
    if (glyph == 0) continue;
    // One place is kept for the closing segment added after the loop.
    if (static_cast<int>(ends.size()) >= CFFW_MAX_SEGMENTS - 1) return ERROR_OVERFLOW;
    const int first = code;
    // A run grows while both the code and the glyph rise by one. Codes 65, 66, 67 on glyphs 3, 4,
    // 5 form one segment; if 67 had glyph 9 instead, a second segment would start there.
    while (code + 1 < 0xFFFF && code_map[static_cast<size_t>(code) + 1] == code_map[static_cast<size_t>(code)] + 1 &&
           code_map[static_cast<size_t>(code)] != 0xFFFF)
      ++code;
    starts.push_back(static_cast<uint16_t>(first));
    ends.push_back(static_cast<uint16_t>(code));
    // The delta is modulo 65536. For code 65 and glyph 3 it is -62, stored as 0xFFC2, and a reader
    // gets the glyph back by adding the code with 16-bit wraparound.
    deltas.push_back(static_cast<uint16_t>(glyph - first));
  }
  // Format 4 must end with a segment for 0xFFFF. A delta of 1 wraps that code to glyph 0, the
  // missing glyph.
  starts.push_back(0xFFFF);
  ends.push_back(0xFFFF);
  deltas.push_back(1);
  const int segments = static_cast<int>(ends.size());
  // Finds the largest power of two not above the segment count, and its exponent, for the header's
  // binary search fields. With 5 segments the power is 4 and the selector 2; the search range is
  // then 8 and the range shift 2 * 5 - 8 = 2.
  int search = 1;
  while (search * 2 <= segments) search *= 2;
  int selector = 0;
  while ((1 << (selector + 1)) <= search) ++selector;
  search *= 2;
  int rc = write_u16(0);
  if (rc >= 0) rc = write_u16(3);
  // The 4-byte header and three 8-byte records put format 0 at 28, and its 262 bytes put format 4
  // at 290. The first and third records share that one format 4 table. Changing the number of
  // records or the format 0 size means changing these offsets.
  const uint32_t records[3][3] = {{0, 3, 290}, {1, 0, 28}, {3, 1, 290}};
  for (const auto& r : records) {
    if (rc >= 0) rc = write_u16(r[0]);
    if (rc >= 0) rc = write_u16(r[1]);
    if (rc >= 0) rc = write_u32(r[2]);
  }
  // Format 0: the first glyph of each code below 256; 0 for a glyph whose
  // index does not fit a byte.
  uint8_t bytes[256] = {};
  // A separate flag is needed because a zero in bytes can mean either an unused code or one
  // already claimed by a glyph stored as 0.
  bool taken[256] = {};
  for (size_t g = 0; g < glyph_codes.size(); ++g) {
    const uint16_t code = glyph_codes[g];
    if (code < 256 && !taken[code]) {
      taken[code] = true;
      bytes[code] = g <= 255 ? static_cast<uint8_t>(g) : 0;
    }
  }
  if (rc >= 0) rc = write_u16(0);
  if (rc >= 0) rc = write_u16(262);
  if (rc >= 0) rc = write_u16(0);
  if (rc >= 0) rc = write_bytes(bytes, 256);
  // Format 4.
  if (rc >= 0) rc = write_u16(4);
  if (rc >= 0) rc = write_u16(static_cast<uint32_t>(16 + 8 * segments));
  if (rc >= 0) rc = write_u16(0);
  if (rc >= 0) rc = write_u16(static_cast<uint32_t>(2 * segments));
  if (rc >= 0) rc = write_u16(static_cast<uint32_t>(search));
  if (rc >= 0) rc = write_u16(static_cast<uint32_t>(selector));
  if (rc >= 0) rc = write_u16(static_cast<uint32_t>(2 * segments - search));
  if (rc >= 0) rc = write_u16_array(ends.data(), segments);
  // The format requires this zero word between the end codes and the start codes.
  if (rc >= 0) rc = write_u16(0);
  if (rc >= 0) rc = write_u16_array(starts.data(), segments);
  if (rc >= 0) rc = write_u16_array(deltas.data(), segments);
  // A zero range offset tells readers to use code plus delta directly, so no glyph index array
  // follows.
  for (int i = 0; i < segments && rc >= 0; ++i) rc = write_u16(0);
  return rc < 0 ? rc : write_table_entry("cmap");
}

// Version 3.0 carries no glyph names, so the table ends after its fixed 32 bytes. The pitch flag
// comes from convert's comparison of the advances.
int cff_to_otf_converter::write_post() {
  int rc = write_u32(0x00030000u);
  if (rc >= 0) rc = write_u32(0);
  if (rc >= 0) rc = write_u16(static_cast<uint16_t>(-125));
  if (rc >= 0) rc = write_u16(50);
  if (rc >= 0) rc = write_u32(static_cast<uint32_t>(fixed_pitch));
  for (int i = 0; i < 4 && rc >= 0; ++i) rc = write_u32(0);
  return rc < 0 ? rc : write_table_entry("post");
}

// Copies from the pointer found during reading, so the input's bytes must still be valid at this
// point.
int cff_to_otf_converter::write_cff() {
  const int rc = write_bytes(source, source_length);
  return rc < 0 ? rc : write_table_entry("CFF ");
}

// The offsets match this exact layout: a 12-byte header, a class definition of 10 bytes at 12, and
// an empty ligature caret list at 22 whose empty coverage lies 4 bytes further on. The single
// class range puts glyphs from 1 up to the last in class 1, base glyphs, and leaves glyph 0
// unclassified.
int cff_to_otf_converter::write_gdef() {
  const uint16_t values[15] = {1, 0, 12, 0, 22, 0,
                               2, 1, 1, static_cast<uint16_t>(glyph_total - 1), 1,
                               4, 0,
                               2, 0};
  const int rc = write_u16_array(values, 15);
  return rc < 0 ? rc : write_table_entry("GDEF");
}

int cff_to_otf_converter::write_hmtx() {
  int rc = 0;
  for (size_t g = 0; g < advance.size() && rc >= 0; ++g) {
    rc = write_u16(static_cast<uint32_t>(advance[g]) & 0xFFFF);
    // A glyph without a measured x gets bearing 0, as the CFF_NONE marker would otherwise be cut
    // to 0xFFFF, which reads as -1.
    const int32_t lsb = smallest_x[g] == CFF_NONE ? 0 : smallest_x[g];
    if (rc >= 0) rc = write_u16(static_cast<uint32_t>(lsb) & 0xFFFF);
  }
  return rc < 0 ? rc : write_table_entry("hmtx");
}

// ---- The conversion ----

int cff_to_otf_converter::convert(const mem_acd_s* program, mem_object* out) {
  if (program == nullptr || out == nullptr) return ERROR_PARAMETER;
  // parse_cff takes no arguments and reads the font through this member, so it has to be set
  // first.
  input = program;
  // 1. Reading.
  if (const int rc = parse_cff(); rc < 0) return rc;
  // 2. Bounding box.
  const int16_t b0 = cffw_bbox_value(font_bbox[0]), b1 = cffw_bbox_value(font_bbox[1]),
                b2 = cffw_bbox_value(font_bbox[2]), b3 = cffw_bbox_value(font_bbox[3]);
  // The corners are ordered here, so a box given with its corners swapped still yields a minimum
  // not above the maximum.
  x_min = std::min(b0, b2);
  x_max = std::max(b0, b2);
  y_min = std::min(b1, b3);
  y_max = std::max(b1, b3);
  // 3. Widths and side bearings.
  advance.assign(widths.size(), 0);
  fixed_pitch = 1;
  int64_t sum = 0, counted = 0;
  int32_t widest = 0;
  const int16_t box_width = static_cast<int16_t>(x_max - x_min);
  min_left_side_bearing = 32767;
  min_right_side_bearing = 32767;
  x_max_extent = 0;
  // The count comes from widths, but glyph_widths and smallest_x are read with the same index and
  // must be at least as long.
  for (size_t g = 0; g < widths.size(); ++g) {
    const int32_t w = glyph_widths[g];
    advance[g] = w;
    // Comparing each advance with the one before is enough: one difference clears the flag for
    // good, and without one all are equal.
    if (g > 0 && w != advance[g - 1]) fixed_pitch = 0;
    widest = std::max(widest, w);
    // Zero-width glyphs are left out of the average: widths 500, 0 and 700 average 600, not 400.
    if (w != 0) {
      sum += w;
      ++counted;
    }
    if (smallest_x[g] != CFF_NONE) {
      // No right edge is measured per glyph, so the font box's width stands in for the glyph's
      // own. With a box 1000 wide, an advance of 600 and a bearing of 50, the right bearing is 600
      // - 50 - 1000 = -450 and the extent 1050.
      const int16_t lsb = static_cast<int16_t>(smallest_x[g]);
      min_left_side_bearing = std::min(min_left_side_bearing, lsb);
      min_right_side_bearing =
          std::min(min_right_side_bearing, static_cast<int16_t>(static_cast<int16_t>(w) - lsb - box_width));
      x_max_extent = std::max(x_max_extent, static_cast<int16_t>(lsb + box_width));
    }
  }
  largest_width = static_cast<uint16_t>(std::clamp<int32_t>(widest, 0, 0xFFFF));
  // The guard avoids dividing by zero when there are no glyphs or all widths are 0.
  average_width = counted ? static_cast<int32_t>(sum / counted) : 0;
  // 4. Character codes.
  if (const int rc = build_glyph_table(); rc < 0) return rc;
  // 5. The file.
  output.clear();
  try {
    // The extra 2048 bytes are only a first estimate for the added tables; the string still grows
    // if they need more.
    output.reserve(static_cast<size_t>(source_length) + 2048);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  int rc = write_bytes("OTTO", 4);
  // The table count and the directory's binary search fields: the largest power of two within 10
  // is 8, so the range is 8 * 16 = 128, the selector 3 and the shift 160 - 128 = 32. They must
  // change along with CFFW_TABLES.
  const uint16_t offsets[4] = {CFFW_TABLES, 128, 3, 32};
  if (rc >= 0) rc = write_u16_array(offsets, 4);
  // Reserves the directory as zeros, because offsets, lengths and checksums are known only once
  // each table is written.
  if (rc >= 0) rc = write_bytes(std::string(16 * CFFW_TABLES, '\0').data(), 16 * CFFW_TABLES);
  table_start = CFFW_FIRST_TABLE;
  if (rc >= 0) rc = write_head();
  if (rc >= 0) rc = write_hhea();
  if (rc >= 0) rc = write_maxp();
  if (rc >= 0) rc = write_os2();
  if (rc >= 0) rc = write_name();
  if (rc >= 0) rc = write_cmap();
  if (rc >= 0) rc = write_post();
  if (rc >= 0) rc = write_cff();
  if (rc >= 0) rc = write_gdef();
  if (rc >= 0) rc = write_hmtx();
  // The caller's object has not been touched yet, so a failed table leaves it as it was.
  if (rc < 0) return rc;
  // 6. The whole file's checksum.
  const uint32_t adjustment =
      CFFW_CHECKSUM_MAGIC - checksum(reinterpret_cast<const uint8_t*>(output.data()), output.size());
  // Patching the field after the sum raises the file's total by exactly this amount, bringing it
  // to the constant. The head record keeps the checksum computed with the field at zero, as the
  // format expects.
  for (int k = 0; k < 4; ++k)
    output[checksum_adjustment_at + static_cast<size_t>(k)] = static_cast<char>(adjustment >> (24 - 8 * k));
  // Keeps the size within a positive int before the cast below.
  if (output.size() > 0x7FFFFFF0u) return ERROR_MEMORY;
  const int size = static_cast<int>(output.size());
  if (const int alloc_rc = out->alloc(1, "OTF", "CFF to OTF", size); alloc_rc < 0) return alloc_rc;
  std::memcpy(out->acd.pointer, output.data(), output.size());
  out->acd.used = size;
  return 0;
}
