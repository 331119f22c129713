// The placeable header for the bare Windows metafiles that RTF pictures
// hold: its key, the frame found in the records, the units and the checksum.
#include "FrameWork/Translate/conversion/html_out_metafile.h"

#include <cstdint>

namespace {

constexpr uint32_t HOM_PLACEABLE_KEY = 0x9AC6CDD7u;
constexpr uint16_t HOM_SET_WINDOW_ORG = 0x020B;
constexpr uint16_t HOM_SET_WINDOW_EXT = 0x020C;
constexpr uint16_t HOM_TWIPS_PER_INCH = 1440;
constexpr int16_t HOM_DEFAULT_EXTENT = 1440;

uint16_t hom_u16(const std::string& bytes, size_t at) {
  return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

uint32_t hom_u32(const std::string& bytes, size_t at) { return hom_u16(bytes, at) | uint32_t(hom_u16(bytes, at + 2)) << 16; }

void hom_put16(std::string* out, uint16_t value) {
  out->push_back(char(value & 0xFF));
  out->push_back(char(value >> 8));
}

// A metafile header: type 1 (memory) or 2 (disk), nine words long, version 0x100 or 0x300.
bool hom_is_bare_metafile(const std::string& bytes) {
  if (bytes.size() < 18) return false;
  const uint16_t type = hom_u16(bytes, 0), words = hom_u16(bytes, 2), version = hom_u16(bytes, 4);
  return (type == 1 || type == 2) && words == 9 && (version == 0x100 || version == 0x300);
}

}  // namespace

namespace html_out_metafile {

std::string with_placeable_header(const std::string& metafile) {
  if (metafile.size() >= 4 && hom_u32(metafile, 0) == HOM_PLACEABLE_KEY) return metafile;
  if (!hom_is_bare_metafile(metafile)) return metafile;
  int16_t left = 0, top = 0, width = HOM_DEFAULT_EXTENT, height = HOM_DEFAULT_EXTENT;
  bool extent_found = false;
  // Records: a 32-bit size in words, the function, its parameters; the first
  // origin and extent set the frame. A damaged size ends the walk.
  for (size_t at = 18; at + 6 <= metafile.size();) {
    const uint32_t words = hom_u32(metafile, at);
    const uint16_t function = hom_u16(metafile, at + 4);
    if (words < 3 || function == 0 || uint64_t(words) * 2 > metafile.size() - at) break;
    if (words >= 5 && (function == HOM_SET_WINDOW_ORG || function == HOM_SET_WINDOW_EXT)) {
      const int16_t y = int16_t(hom_u16(metafile, at + 6)), x = int16_t(hom_u16(metafile, at + 8));
      if (function == HOM_SET_WINDOW_ORG) {
        left = x;
        top = y;
      } else if (!extent_found && x != 0 && y != 0) {
        width = x;
        height = y;
        extent_found = true;
      }
    }
    at += size_t(words) * 2;
  }
  const int32_t right = int32_t(left) + width, bottom = int32_t(top) + height;
  const uint16_t fields[8] = {uint16_t(HOM_PLACEABLE_KEY & 0xFFFF), uint16_t(HOM_PLACEABLE_KEY >> 16), 0,
                              uint16_t(left), uint16_t(top), uint16_t(int16_t(right)), uint16_t(int16_t(bottom)),
                              HOM_TWIPS_PER_INCH};
  std::string out;
  out.reserve(22 + metafile.size());
  uint16_t checksum = 0;
  for (uint16_t field : fields) {
    hom_put16(&out, field);
    checksum ^= field;
  }
  hom_put16(&out, 0);  // reserved, two words
  hom_put16(&out, 0);
  hom_put16(&out, checksum);
  return out + metafile;
}

}  // namespace html_out_metafile
