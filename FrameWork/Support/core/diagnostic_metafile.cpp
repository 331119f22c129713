// The diagnostic dump of one enhanced-metafile record: its type's name and,
// for the records a drawing trace needs, their parameters. Every field is
// read within the record's own size, so a damaged record shows its name only.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/diagnostic_tables.h"

using namespace diagnostic_tables;

namespace support {

namespace {

// Builds one text for a metafile record and writes it as a single diagnostic message.
// dump_meta_record puts down the index and the selection mark, adds the type's name from the
// table, then lets details pick a decoder by type. The decoders read through a record_reader,
// whose number reads give 0 past the record's stated size, and which they also ask before
// following a count or offset found in the record. Offsets count from the start of the record,
// whose first eight bytes are its type and size.
enum record_type : uint32_t {
  EMR_SETMAPMODE = 17, EMR_SETBKMODE = 18, EMR_SETPOLYFILLMODE = 19, EMR_SETROP2 = 20,
  EMR_SETSTRETCHBLTMODE = 21, EMR_SETTEXTALIGN = 22, EMR_SETTEXTCOLOR = 24, EMR_SETBKCOLOR = 25,
  EMR_SELECTOBJECT = 37, EMR_CREATEBRUSHINDIRECT = 39, EMR_DELETEOBJECT = 40, EMR_EXTFLOODFILL = 53,
  EMR_SELECTCLIPPATH = 67, EMR_GDICOMMENT = 70, EMR_EXTSELECTCLIPRGN = 75, EMR_BITBLT = 76,
  EMR_EXTTEXTOUTW = 84, EMR_POLYGON16 = 86, EMR_SETICMMODE = 98, EMR_SETLAYOUT = 115,
};

// Limits on how much of a text or comment is shown, in characters and bytes, to keep one record's
// dump short.
constexpr int TEXT_SHOWN = 500;
constexpr int COMMENT_SHOWN = 64;

// Little-endian fields of a record, refused past its size.
class record_reader {
 public:
  // The bound is the record's own nSize, so that many bytes must be readable. The pointer must not
  // be null; dump_meta_record checks this before it makes a reader.
  explicit record_reader(const ENHMETARECORD* record)
      : bytes(reinterpret_cast<const unsigned char*>(record)), size(record->nSize) {}
  // The sum is made in 64 bits so that a huge offset cannot wrap round: 0xFFFFFFFE + 4 gives
  // 0x100000002, which is past any 32-bit size.
  bool has(uint64_t offset, uint64_t count) const { return offset + count <= size; }
  // Bytes are joined one by one, so the offset needs no alignment. The top byte is made unsigned
  // before the shift to keep it out of an int's sign bit. A result of 0 can also mean the field is
  // not there.
  uint32_t u32(uint32_t offset) const {
    return has(offset, 4) ? bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                uint32_t(bytes[offset + 3]) << 24
                          : 0;
  }
  int32_t i32(uint32_t offset) const { return static_cast<int32_t>(u32(offset)); }
  int16_t i16(uint32_t offset) const {
    return has(offset, 2) ? static_cast<int16_t>(bytes[offset] | bytes[offset + 1] << 8) : 0;
  }
  float f32(uint32_t offset) const {
    uint32_t word = u32(offset);
    float value;
    // Copying the bits gives the float they encode; a cast of the word would convert its integer
    // value instead.
    memcpy(&value, &word, 4);
    return value;
  }
  // Unlike the number reads this checks nothing, so the caller has to ask has() for the range
  // first.
  const unsigned char* at(uint32_t offset) const { return bytes + offset; }

 private:
  const unsigned char* bytes;
  uint64_t size;
};

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
  char text[512];
  va_list args;
  va_start(args, pattern);
  // One call yields at most 511 characters. Parts that may grow longer, such as lists of points or
  // hex text, are therefore appended piece by piece.
  vsnprintf(text, sizeof(text), pattern, args);
  va_end(args);
  return text;
}

const char* name_or_empty(const code_name* table, uint32_t code) {
  const char* name = find_name(table, code);
  return name ? name : "";
}

std::string mode_line(const code_name* table, uint32_t code) {
  return format("\r\n\tMode: %s", name_or_empty(table, code));
}

std::string text_align(uint32_t flags) {
  std::string text = (flags & 1) ? "TA_UPDATECP" : "TA_NOUPDATECP";
  // Centre (6) contains the bit of right (2), and baseline (24) that of bottom (8), so each group
  // is masked and compared whole. Flags 30 give 6 and 24: TA_CENTER and TA_BASELINE.
  uint32_t horizontal = flags & 6;
  text += horizontal == 6 ? " | TA_CENTER" : horizontal == 2 ? " | TA_RIGHT" : " | TA_LEFT";
  uint32_t vertical = flags & 24;
  text += vertical == 24 ? " | TA_BASELINE" : vertical == 8 ? " | TA_BOTTOM" : " | TA_TOP";
  if (flags & 256) text += " | TA_RTLREADING";
  return text;
}

std::string gdi_comment(const record_reader& r) {
  if (!r.has(8, 4)) return "";
  uint32_t size = r.u32(8);
  // The size printed is the one the comment states, even when fewer bytes are shown below it.
  std::string text = format("\r\n\tSize: %d\r\n\t", static_cast<int>(size));
  uint32_t shown = size < COMMENT_SHOWN ? size : COMMENT_SHOWN;
  while (shown && !r.has(12, shown)) shown--;
  std::string data(reinterpret_cast<const char*>(r.at(12)), shown);
  // Comments with one of these two 15-character beginnings are shown unchanged; in others, control
  // bytes and those above 0xC0 become dots. Data shorter than 15 bytes simply compares unequal.
  bool marker = data.compare(0, 15, "#QVX BEG TRANS ") == 0 || data.compare(0, 15, "#QVX END TRANS ") == 0;
  if (!marker)
    for (char& c : data)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0xC0) c = '.';
  return text + data;
}

std::string clip_region(const record_reader& r) {
  uint32_t data_size = r.u32(8);
  std::string text = format("\r\n\tMode: %s\r\n\tSize: %d", name_or_empty(region_modes, r.u32(12)),
                            static_cast<int>(data_size));
  // The region data starts at 16 with a 32-byte header; without a whole header only the mode and
  // size are shown.
  if (data_size < 32 || !r.has(16, 32)) return text;
  text += format("\r\n\tL:%d\tT:%d\tR:%d\tB:%d (Bounds)", r.i32(32), r.i32(36), r.i32(40), r.i32(44));
  uint32_t count = r.u32(24);
  // The stated count is not relied on alone: a rectangle must also lie within the record and
  // within the region data. With a data size of 64, 32 bytes remain after the header, so at most
  // two rectangles are shown.
  for (uint32_t n = 0; n < count && r.has(48 + uint64_t(n) * 16, 16) && 32 + uint64_t(n + 1) * 16 <= data_size; n++) {
    uint32_t at = 48 + n * 16;
    text += format("\r\n\tL:%d\tT:%d\tR:%d\tB:%d", r.i32(at), r.i32(at + 4), r.i32(at + 8), r.i32(at + 12));
  }
  return text;
}

std::string bit_blt(const record_reader& r) {
  if (!r.has(8, 92)) return "";
  const char* rop = find_name(raster_operations, r.u32(40));
  std::string text = format("\r\n\tX: %d\tY: %d\tW: %d\tH: %d to X: %d\tY: %d %s", r.i32(24), r.i32(28), r.i32(32),
                            r.i32(36), r.i32(44), r.i32(48), rop ? rop : "");
  text += format("\r\n\tTransform: 1[%f %f] 2[%f %f] | x:%f y:%f", r.f32(52), r.f32(56), r.f32(60), r.f32(64),
                 r.f32(68), r.f32(72));
  // The offset and size of the source bitmap's header. Its first 16 bytes are enough for the width
  // at 4, the height at 8 and the bit count at 14; an offset of 0 means there is no source.
  uint32_t info = r.u32(84), info_size = r.u32(88);
  if (info && info_size >= 16 && r.has(info, 16))
    text += format("\r\n\tSource: W:%d H:%d Col:%s Bits:%d", r.i32(info + 4), r.i32(info + 8),
                   r.u32(80) == 0 ? "RGB" : "PAL", r.i16(info + 14));
  else
    text += "\r\n\tNo Bitmap Info";
  return text;
}

std::string text_out(const record_reader& r) {
  if (!r.has(36, 20)) return "";
  // The offset to the string counts from the start of the record, and the count is in 16-bit
  // units, hence the steps of two bytes.
  uint32_t count = r.u32(44), offset = r.u32(48);
  std::string shown, hex;
  for (uint32_t n = 0; n < count && n < TEXT_SHOWN && r.has(offset + uint64_t(n) * 2, 2); n++) {
    uint16_t unit = static_cast<uint16_t>(r.i16(offset + n * 2));
    // The hex line is made from the character shown, not the original unit: 0x0041 gives A and 41,
    // while 0x20AC gives ? and 3F.
    char c = unit > 255 ? '?' : static_cast<char>(unit);
    shown += c;
    hex += format("%02X", static_cast<unsigned char>(c));
  }
  return format("\r\n\tX=%d Y=%d :", r.i32(36), r.i32(40)) + shown + ":\r\n\tHex: " + hex;
}

std::string polygon(const record_reader& r) {
  std::string text;
  uint32_t count = r.u32(24);
  // Points are pairs of 16-bit values from offset 28. A record of 36 bytes that claims ten points
  // shows two.
  for (uint32_t n = 0; n < count && r.has(28 + uint64_t(n) * 4, 4); n++)
    text += format("\r\n\tX:%d\tY:%d", r.i16(28 + n * 4), r.i16(30 + n * 4));
  return text;
}

// Bytes a record needs for its fixed detail fields; shorter ones show the
// name alone.
uint32_t detail_size(uint32_t type) {
  switch (type) {
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_EXTFLOODFILL: return 24;
    case EMR_EXTSELECTCLIPRGN: return 16;
    case EMR_POLYGON16: return 28;
    case EMR_GDICOMMENT: return 12;
    case EMR_BITBLT: return 100;
    case EMR_EXTTEXTOUTW: return 76;
    default: return 12;
  }
}

std::string details(const record_reader& r, uint32_t type) {
  // Checked before any decoder runs, so that a missing field is not printed as a real 0.
  if (!r.has(0, detail_size(type))) return "";
  switch (type) {
    case EMR_SETMAPMODE: return mode_line(map_modes, r.u32(8));
    case EMR_SETBKMODE: return mode_line(background_modes, r.u32(8));
    case EMR_SETPOLYFILLMODE: return mode_line(fill_modes, r.u32(8));
    case EMR_SETROP2: return mode_line(mix_modes, r.u32(8));
    case EMR_SETSTRETCHBLTMODE: return mode_line(stretch_modes, r.u32(8));
    case EMR_SELECTCLIPPATH: return mode_line(region_modes, r.u32(8));
    case EMR_SETICMMODE: return mode_line(icm_modes, r.u32(8));
    case EMR_SETLAYOUT: return mode_line(layouts, r.u32(8));
    case EMR_SETTEXTALIGN: return "\r\n\tMode: " + text_align(r.u32(8));
    case EMR_SETTEXTCOLOR:
    case EMR_SETBKCOLOR: return format("\r\n\tC: 0x%08X", r.u32(8));
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT: return format("\r\n\tID: 0x%08X", r.u32(8));
    case EMR_CREATEBRUSHINDIRECT:
      return format("\r\n\tID: 0x%08X\r\n\tType: %s\r\n\tC: 0x%08X\r\n\tHatch: 0x%08X", r.u32(8),
                    name_or_empty(brush_styles, r.u32(12)), r.u32(16), r.u32(20));
    case EMR_EXTFLOODFILL:
      return format("\r\n\tPT: (%d, %d)\r\n\tC: 0x%08X\r\n\tMode: %s", r.i32(8), r.i32(12), r.u32(16),
                    name_or_empty(flood_modes, r.u32(20)));
    case EMR_GDICOMMENT: return gdi_comment(r);
    case EMR_EXTSELECTCLIPRGN: return clip_region(r);
    case EMR_BITBLT: return bit_blt(r);
    case EMR_EXTTEXTOUTW: return text_out(r);
    case EMR_POLYGON16: return polygon(r);
    default: return "";
  }
}

}  // namespace

int dump_meta_record(const ENHMETARECORD* record, int index, int selected) {
  if (!app()->adm_flag) return 0;
  std::string text = format("%04d: %c ", index, selected ? 'S' : 'P');
  // A record too short to hold its type and size still gets a line, with its index and mark alone.
  if (!record || record->nSize < 8) return adm_message(text.c_str());
  uint32_t type = record->iType;
  // Types count from 1 and the table from 0, so type 17 is entry 16. A type outside the table, or
  // with a null entry, gets no name.
  if (type >= 1 && type <= METAFILE_RECORD_TYPES && metafile_records[type - 1]) text += metafile_records[type - 1];
  text += details(record_reader(record), type);
  // The text goes out as it is, not as a format, so a percent sign in a record's text is printed
  // literally.
  return adm_message(text.c_str());
}

}  // namespace support
