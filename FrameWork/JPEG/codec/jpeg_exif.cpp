/*
 * Walks the first image directory of the TIFF block behind an Exif identifier and copies a few of
 * its values into the caller's record. read checks the identifier, the byte order and the fixed
 * header, then visits the entries one after another, with tiff_view turning bytes into numbers in
 * the block's own order. Bounds are tested with holds before the number accessors run, since these
 * check nothing themselves.
 */
#include "FrameWork/JPEG/codec/jpeg_exif.h"

#include <algorithm>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"

namespace jpeg_exif {
namespace {

constexpr uint16_t TAG_DESCRIPTION = 270;
constexpr uint16_t TAG_MAKE = 271;
constexpr uint16_t TAG_MODEL = 272;
constexpr uint16_t TAG_ORIENTATION = 274;
constexpr uint16_t TAG_SOFTWARE = 305;
constexpr size_t ENTRY_SIZE = 12;
constexpr size_t TEXT_LIMIT = 255;

// The TIFF block after the identifier, read in its own byte order.
struct tiff_view {
  const uint8_t* data;
  size_t length;
  bool big_endian;

  uint16_t u16(size_t at) const {
    return big_endian ? uint16_t(data[at] << 8 | data[at + 1]) : uint16_t(data[at + 1] << 8 | data[at]);
  }
  uint32_t u32(size_t at) const {
    return big_endian ? uint32_t(u16(at)) << 16 | u16(at + 2) : uint32_t(u16(at + 2)) << 16 | u16(at);
  }
  // Subtracting after the first test cannot wrap, whereas at + count could. With length 50, at 40
  // and count 20 the second test is 20 <= 10, so the range is refused.
  bool holds(size_t at, size_t count) const { return at <= length && count <= length - at; }
};

// Copies a text entry: at most 255 bytes and a closing zero. A value of four
// bytes or fewer lies in the entry itself, as TIFF places short values.
bool copy_text(const tiff_view& tiff, size_t entry, uint32_t count, char* target) {
  size_t size = std::min<size_t>(count, TEXT_LIMIT);
  // For a longer text the entry holds an offset counted from the start of the TIFF header, not
  // from the identifier.
  size_t from = count <= 4 ? entry + 8 : tiff.u32(entry + 8);
  if (!tiff.holds(from, size)) return false;
  std::memcpy(target, tiff.data + from, size);
  target[size] = 0;
  return true;
}

}  // namespace

int read(const uint8_t* data, size_t length, exif_record_s* record) {
  static const uint8_t identifier[6] = {'E', 'x', 'i', 'f', 0, 0};
  if (!data || !record || length < sizeof identifier || std::memcmp(data, identifier, sizeof identifier) != 0)
    return ERROR_SYNTAX;
  tiff_view tiff{data + sizeof identifier, length - sizeof identifier, false};
  // Eight header bytes and the two-byte entry count are read below.
  if (!tiff.holds(0, 10)) return ERROR_SYNTAX;
  if (tiff.data[0] != tiff.data[1] || (tiff.data[0] != 'I' && tiff.data[0] != 'M')) return ERROR_SYNTAX;
  tiff.big_endian = tiff.data[0] == 'M';
  if (tiff.u16(2) != 42 || tiff.u32(4) != 8) return ERROR_SYNTAX;
  const uint16_t count = tiff.u16(8);
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = 10 + i * ENTRY_SIZE;
    if (!tiff.holds(entry, ENTRY_SIZE)) return ERROR_SYNTAX;
    const uint16_t tag = tiff.u16(entry);
    const uint16_t type = tiff.u16(entry + 2);
    const uint32_t values = tiff.u32(entry + 4);
    if (type < 1 || type > 12) return ERROR_SYNTAX;
    char* text = nullptr;
    switch (tag) {
      case TAG_DESCRIPTION: text = record->description; break;
      case TAG_MAKE: text = record->make; break;
      case TAG_MODEL: text = record->model; break;
      case TAG_SOFTWARE: text = record->software; break;
      // A 16-bit value fills the first two of the four value bytes in either byte order, so u16
      // reads it correctly where u32 would not.
      case TAG_ORIENTATION: record->orientation = tiff.u16(entry + 8); break;
      default: break;
    }
    if (text && !copy_text(tiff, entry, values, text)) return ERROR_SYNTAX;
  }
  return 0;
}

}  // namespace jpeg_exif
