// Windows metafiles (16-bit records) rewritten as enhanced-metafile records,
// so that one player draws both kinds. The 16-bit object table hands out
// the lowest free slot; slot n becomes enhanced index n + 1. Every record is
// checked against its size; records that draw nothing the player knows are
// left out.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Platform/win/metafile.h"
#include "Platform/win/window.h"

namespace win {

namespace {

// Nine 16-bit words, the same header length that convert insists on before it reads any record.
constexpr size_t WMF_HEADER_BYTES = 18;
// Bytes that precede the ordinary 16-bit header in a placeable file; convert_placeable_metafile
// reads the box from them and then skips them.
constexpr size_t PLACEABLE_BYTES = 22;
// More objects than this in one 16-bit table is not a sound file.
constexpr size_t MAX_OBJECTS = 65535;

// These readers build little-endian values byte by byte, so the data needs no alignment. They
// check no length; the caller must have done so.
uint16_t w16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
int16_t s16(const uint8_t* p) { return static_cast<int16_t>(w16(p)); }
uint32_t w32(const uint8_t* p) { return uint32_t(w16(p)) | uint32_t(w16(p + 2)) << 16; }

// Append-only buffer of enhanced records. Each record is a begin, its values and an end; there is
// one start position, so records cannot nest.
class emf_writer {
 public:
  std::vector<uint8_t> out;

  // The size field is written as zero here because the length is unknown until end patches it.
  void begin(uint32_t type) {
    start_ = out.size();
    put32(type);
    put32(0);
  }
  // Pads the record to a multiple of four and stores its full size, the type and size fields and
  // the padding included. A record with one value comes to 4 + 4 + 4 = 12 bytes.
  void end() {
    while ((out.size() - start_) % 4) out.push_back(0);
    set32(start_ + 4, static_cast<uint32_t>(out.size() - start_));
    ++records_;
  }
  void put32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void put16(uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  }
  // Overwrites bytes that already exist; the four bytes from this position must have been appended
  // before.
  void set32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  void zeros(size_t n) { out.insert(out.end(), n, 0); }
  size_t here() const { return out.size(); }
  size_t record_start() const { return start_; }
  // Counts finished records, one for each end. The file header is not made with begin and end, so
  // write_header adds one for it.
  uint32_t records() const { return records_; }

  // Records of one or two 32-bit arguments.
  void simple(uint32_t type, uint32_t a) {
    begin(type);
    put32(a);
    end();
  }
  void pair(uint32_t type, int32_t a, int32_t b) {
    begin(type);
    put32(static_cast<uint32_t>(a));
    put32(static_cast<uint32_t>(b));
    end();
  }
  void box(uint32_t type, int32_t l, int32_t t, int32_t r, int32_t b) {
    begin(type);
    put32(l), put32(t), put32(r), put32(b);
    end();
  }

 private:
  size_t start_ = 0;
  uint32_t records_ = 0;
};

// Sizes of a packed DIB's info header with its colour table, or 0.
size_t dib_header_bytes(const uint8_t* dib, size_t size) {
  if (size < 12) return 0;
  const uint32_t header = w32(dib);
  if (header == 12) {
    // The 12-byte header has three-byte colour entries and no count of used colours, so the table
    // is taken as full: 4 bits give 16 * 3 = 48 bytes and a result of 60.
    const int bits = w16(dib + 10);
    const size_t table = bits <= 8 ? (size_t{1} << bits) * 3 : 0;
    return 12 + table <= size ? 12 + table : 0;
  }
  // This check also makes the reads up to offset 35 below stay inside the data.
  if (header < 40 || header > size) return 0;
  const int bits = w16(dib + 14);
  const uint32_t compression = w32(dib + 16), used = w32(dib + 32);
  size_t table = 0;
  // A used count of zero, or one above 256, means the full table for the depth. With 4 bits and a
  // count of zero that is 16 * 4 = 64 bytes, 104 with a 40-byte header.
  if (bits <= 8) table = (used && used <= 256 ? used : (size_t{1} << std::min(bits, 8))) * 4;
  else if (compression == 3 && header == 40) table = 12;
  else if (used <= 256) table = size_t(used) * 4;
  return header + table <= size ? header + table : 0;
}

// Turns one 16-bit metafile into enhanced bytes. The constructor reserves the header and writes
// the starting mapping, convert appends the translated records and fills in the header, and bytes
// is complete only after convert has returned true. An object serves one conversion, as the output
// only grows.
class converter {
 public:
  converter(HDC reference, const RECT& frame, bool set_window, const RECT& window) : frame_(frame) {
    // The reference device: the DC's surface at its pixels per inch.
    HDC dc = reference ? reference : GetDC(nullptr);
    // The lower bound of one here and below keeps the later divisions by resolution and
    // millimetres away from zero.
    device_x_ = std::max(1, GetDeviceCaps(dc, HORZRES));
    device_y_ = std::max(1, GetDeviceCaps(dc, VERTRES));
    const int dpi_x = std::max(1, GetDeviceCaps(dc, LOGPIXELSX)), dpi_y = std::max(1, GetDeviceCaps(dc, LOGPIXELSY));
    if (!reference) ReleaseDC(nullptr, dc);
    // Pixels to millimetres through the pixels per inch: 1920 pixels at 96 per inch give 1920 *
    // 25.4 / 96 = 508 mm.
    mm_x_ = std::max(1, static_cast<int>(std::lround(device_x_ * 25.4 / dpi_x)));
    mm_y_ = std::max(1, static_cast<int>(std::lround(device_y_ * 25.4 / dpi_y)));
    // The frame is in 0.01 mm. An empty one is replaced by the whole reference surface, hence the
    // factor of 100 on the millimetres.
    if (frame_.right <= frame_.left || frame_.bottom <= frame_.top)
      frame_ = RECT{0, 0, mm_x_ * 100, mm_y_ * 100};
    out_.zeros(88);  // the header, written last
    // The frame as the viewport; the window from the caller, until the
    // records set their own.
    out_.simple(17, MM_ANISOTROPIC);
    // From 0.01 mm to device pixels: a frame 2540 wide on a device of 1920 pixels and 508 mm gives
    // 2540 * 1920 / 50800 = 96. The extent is kept at one or more even for a tiny frame.
    const int vx = std::max(1, static_cast<int>(std::lround((frame_.right - frame_.left) * double(device_x_) / (mm_x_ * 100.0))));
    const int vy = std::max(1, static_cast<int>(std::lround((frame_.bottom - frame_.top) * double(device_y_) / (mm_y_ * 100.0))));
    out_.pair(12, 0, 0);
    out_.pair(11, vx, vy);
    window_org_x_ = window.left, window_org_y_ = window.top;
    out_.pair(10, window.left, window.top);
    // Without a window from the caller the extents equal the viewport's, so one logical unit is
    // one pixel until a record of the file changes it.
    out_.pair(9, set_window ? window.right - window.left : vx, set_window ? window.bottom - window.top : vy);
    if (!set_window) window_org_x_ = window_org_y_ = 0;
  }

  // Returns false for a wrong header or a record whose size does not fit, and the bytes written so
  // far must then not be used. Data that stops without an end record is accepted: the loop also
  // ends when fewer than six bytes are left.
  bool convert(const uint8_t* data, size_t size) {
    if (size < WMF_HEADER_BYTES) return false;
    const uint16_t kind = w16(data), header_words = w16(data + 2);
    if ((kind != 1 && kind != 2) || header_words != 9) return false;
    // The table starts at the object count declared in the header, all slots free; take_slot
    // extends it if the file creates more.
    slots_.assign(std::min<size_t>(w16(data + 10), MAX_OBJECTS), false);
    size_t at = WMF_HEADER_BYTES;
    while (at + 6 <= size) {
      const uint8_t* r = data + at;
      // Held in 64 bits so that doubling the largest 32-bit word count cannot wrap.
      const uint64_t words = w32(r);
      const uint16_t function = w16(r + 4);
      if (function == 0) break;  // META_EOF
      // Three words are the size and function fields themselves. The upper limit halves the
      // remaining bytes instead of doubling the count, and it guarantees that the parameters
      // passed to record lie inside the data.
      if (words < 3 || words > (size - at) / 2) return false;
      record(function, r + 6, static_cast<size_t>(words * 2 - 6));
      at += static_cast<size_t>(words * 2);
    }
    out_.begin(14);  // EMR_EOF
    // No palette entries, their offset, and the record's own size repeated as its last value: two
    // fields and three values make 20 bytes.
    out_.put32(0), out_.put32(16), out_.put32(20);
    out_.end();
    // Must come after the last record, since the header holds the total size, the record count and
    // the final size of the object table.
    write_header();
    return true;
  }

  std::vector<uint8_t>& bytes() { return out_.out; }

 private:
  // Fills the 88 bytes reserved by the constructor, by fixed offset. The pixel bounds are
  // inclusive, so a frame 96 pixels wide ends at 95. The object count is one above the table size
  // because enhanced index 0 is not available to objects.
  void write_header() {
    std::vector<uint8_t>& o = out_.out;
    auto set = [&](size_t at, uint32_t v) { out_.set32(at, v); };
    const int px_x = static_cast<int>(std::lround((frame_.right - frame_.left) * double(device_x_) / (mm_x_ * 100.0)));
    const int px_y = static_cast<int>(std::lround((frame_.bottom - frame_.top) * double(device_y_) / (mm_y_ * 100.0)));
    set(0, 1), set(4, 88);
    set(8, 0), set(12, 0), set(16, static_cast<uint32_t>(std::max(0, px_x - 1))), set(20, static_cast<uint32_t>(std::max(0, px_y - 1)));
    set(24, static_cast<uint32_t>(frame_.left)), set(28, static_cast<uint32_t>(frame_.top));
    set(32, static_cast<uint32_t>(frame_.right)), set(36, static_cast<uint32_t>(frame_.bottom));
    set(40, ENHMETA_SIGNATURE), set(44, 0x10000);
    set(48, static_cast<uint32_t>(o.size()));
    set(52, out_.records() + 1);
    set(56, static_cast<uint32_t>(std::min<size_t>(slots_.size() + 1, 0xFFFF)));
    set(60, 0), set(64, 0), set(68, 0);
    set(72, static_cast<uint32_t>(device_x_)), set(76, static_cast<uint32_t>(device_y_));
    set(80, static_cast<uint32_t>(mm_x_)), set(84, static_cast<uint32_t>(mm_y_));
  }

  // The lowest free slot, taken; the table grows when it is full.
  int take_slot() {
    // The file names objects only by slot number, so this search must hand out the same numbers
    // the file expects. With slots 0 to 2 taken and slot 1 deleted, the next object gets slot 1
    // and enhanced index 2.
    for (size_t i = 0; i < slots_.size(); ++i)
      if (!slots_[i]) {
        slots_[i] = true;
        return static_cast<int>(i);
      }
    // The caller gets -1 and leaves the object out; the conversion itself goes on.
    if (slots_.size() >= MAX_OBJECTS) return -1;
    slots_.push_back(true);
    return static_cast<int>(slots_.size() - 1);
  }

  // EMR_BITBLT without a source bitmap: the brush through the raster operation.
  void pattern_blit(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop) {
    out_.begin(76);
    bounds();
    out_.put32(x), out_.put32(y), out_.put32(w), out_.put32(h), out_.put32(rop);
    // The record has a fixed 100 bytes, of which 8 + 16 + 20 = 44 are written by now. The zeros
    // cover the source fields, and zero offsets and sizes there mean that no bitmap follows.
    out_.zeros(100 - 44);
    out_.end();
  }

  // Copies x and y pairs at their 16-bit width, for the record types that keep short points. The
  // caller has checked that count * 4 bytes are present.
  void points(const uint8_t* p, size_t count) {
    for (size_t i = 0; i < count; ++i) out_.put16(w16(p + 4 * i)), out_.put16(w16(p + 4 * i + 2));
  }
  // An empty bounding rectangle; the drawing records here carry no computed bounds.
  void bounds() { out_.zeros(16); }

  // A DIB carried in a record as EMR_STRETCHDIBITS.
  void stretch_dib(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                   uint32_t rop, const uint8_t* dib, size_t size) {
    // A bitmap whose header or colour table does not fit leaves the whole record out, before
    // anything has been written.
    const size_t head = dib_header_bytes(dib, size);
    if (!head) return;
    out_.begin(81);
    bounds();
    out_.put32(x), out_.put32(y), out_.put32(sx), out_.put32(sy), out_.put32(sw), out_.put32(sh);
    // The fixed part of this record is 80 bytes, so the bitmap header starts right behind it.
    out_.put32(80), out_.put32(static_cast<uint32_t>(head));
    // The pixels start at the next multiple of four after the header, and the padding loop below
    // has to agree with this offset. A header and table of 18 bytes put them at 80 + 20 = 100,
    // after two bytes of padding.
    out_.put32(static_cast<uint32_t>(80 + ((head + 3) & ~size_t{3}))), out_.put32(static_cast<uint32_t>(size - head));
    out_.put32(0), out_.put32(rop), out_.put32(w), out_.put32(h);
    out_.out.insert(out_.out.end(), dib, dib + head);
    while ((out_.here() - out_.record_start()) % 4) out_.out.push_back(0);
    out_.out.insert(out_.out.end(), dib + head, dib + size);
    out_.end();
  }

  void text(int32_t x, int32_t y, const uint8_t* string, size_t count, uint32_t options, const int16_t* rect,
            const uint8_t* dx) {
    out_.begin(83);  // EMR_EXTTEXTOUTA
    bounds();
    out_.put32(1), out_.put32(0), out_.put32(0);  // compatible mode, no scale
    out_.put32(x), out_.put32(y), out_.put32(static_cast<uint32_t>(count));
    // The fixed part takes 76 bytes. The spacing array follows the string rounded up to four
    // bytes, so 5 characters place it at 76 + 8 = 84, where the padding loop below also ends.
    const size_t string_at = 76, dx_at = string_at + ((count + 3) & ~size_t{3});
    out_.put32(static_cast<uint32_t>(string_at));
    out_.put32(options & 6);
    for (int i = 0; i < 4; ++i) out_.put32(static_cast<uint32_t>(rect ? rect[i] : 0));
    // An offset of zero marks a text without a spacing array.
    out_.put32(dx ? static_cast<uint32_t>(dx_at) : 0);
    out_.out.insert(out_.out.end(), string, string + count);
    while ((out_.here() - out_.record_start()) % 4) out_.out.push_back(0);
    if (dx)
      for (size_t i = 0; i < count; ++i) out_.put32(static_cast<uint32_t>(int32_t(s16(dx + 2 * i))));
    out_.end();
  }

  // One 16-bit record; `p` its parameters, `n` their bytes.
  void record(uint16_t function, const uint8_t* p, size_t n) {
    // Parameters are signed 16-bit words and one beyond the record reads as zero. Most records
    // store them in the reverse order of the drawing call, y before x and bottom before left,
    // which is why the indexes below usually run downwards.
    auto arg = [&](size_t i) -> int32_t { return 2 * i + 2 <= n ? s16(p + 2 * i) : 0; };
    auto has = [&](size_t words) { return n >= words * 2; };
    switch (function) {
      case 0x0103: if (has(1)) out_.simple(17, static_cast<uint32_t>(arg(0))); break;      // SETMAPMODE
      case 0x0102: if (has(1)) out_.simple(18, static_cast<uint32_t>(arg(0))); break;      // SETBKMODE
      case 0x0106: if (has(1)) out_.simple(19, static_cast<uint32_t>(arg(0))); break;      // SETPOLYFILLMODE
      case 0x0104: if (has(1)) out_.simple(20, static_cast<uint32_t>(arg(0))); break;      // SETROP2
      case 0x0107: if (has(1)) out_.simple(21, static_cast<uint32_t>(arg(0))); break;      // SETSTRETCHBLTMODE
      // Read unsigned, unlike the modes above, so that a set top bit is not spread over the upper
      // half of the value.
      case 0x012E: if (has(1)) out_.simple(22, w16(p)); break;                             // SETTEXTALIGN
      // The colour fills two words; the mask keeps its three colour bytes and clears the fourth.
      case 0x0209: if (has(2)) out_.simple(24, w32(p) & 0xFFFFFF); break;                  // SETTEXTCOLOR
      case 0x0201: if (has(2)) out_.simple(25, w32(p) & 0xFFFFFF); break;                  // SETBKCOLOR
      case 0x020B:                                                                          // SETWINDOWORG
        // The origin is remembered as well as written, because a later offset record is relative
        // and is turned into an absolute origin.
        if (has(2)) window_org_x_ = arg(1), window_org_y_ = arg(0), out_.pair(10, arg(1), arg(0));
        break;
      case 0x020F:                                                                          // OFFSETWINDOWORG
        // With the origin at 100, an offset of 20 writes an origin of 120. Clamping applies to the
        // written value only, so the running sum stays exact.
        if (has(2))
          window_org_x_ += arg(1), window_org_y_ += arg(0), out_.pair(10, clamped(window_org_x_), clamped(window_org_y_));
        break;
      case 0x020C: if (has(2)) out_.pair(9, arg(1), arg(0)); break;                        // SETWINDOWEXT
      case 0x020D:                                                                          // SETVIEWPORTORG
        if (has(2)) viewport_org_x_ = arg(1), viewport_org_y_ = arg(0), out_.pair(12, arg(1), arg(0));
        break;
      case 0x0211:                                                                          // OFFSETVIEWPORTORG
        if (has(2))
          viewport_org_x_ += arg(1), viewport_org_y_ += arg(0),
              out_.pair(12, clamped(viewport_org_x_), clamped(viewport_org_y_));
        break;
      case 0x020E: if (has(2)) out_.pair(11, arg(1), arg(0)); break;                       // SETVIEWPORTEXT
      case 0x0410: case 0x0412:                                                             // SCALEWINDOWEXT, SCALEVIEWPORTEXT
        if (has(4)) {
          out_.begin(function == 0x0410 ? 32 : 31);
          // Written as x numerator, x denominator, y numerator, y denominator, the reverse of the
          // stored order.
          out_.put32(arg(3)), out_.put32(arg(2)), out_.put32(arg(1)), out_.put32(arg(0));
          out_.end();
        }
        break;
      case 0x001E: out_.begin(33), out_.end(); break;                                      // SAVEDC
      // A negative count passes through unchanged; zero or a positive one becomes -1, the most
      // recent save.
      case 0x0127: if (has(1)) out_.simple(34, static_cast<uint32_t>(arg(0) < 0 ? arg(0) : -1)); break;  // RESTOREDC
      case 0x0214: if (has(2)) out_.pair(27, arg(1), arg(0)); break;                       // MOVETO
      case 0x0213: if (has(2)) out_.pair(54, arg(1), arg(0)); break;                       // LINETO
      case 0x041B: case 0x0418: case 0x0416: case 0x0415:  // RECTANGLE, ELLIPSE, INTERSECT/EXCLUDECLIPRECT
        if (has(4)) {
          const uint32_t type = function == 0x041B ? 43 : function == 0x0418 ? 42 : function == 0x0416 ? 30 : 29;
          // The four kinds share one layout, stored as bottom, right, top, left and passed here as
          // left, top, right, bottom.
          out_.box(type, arg(3), arg(2), arg(1), arg(0));
        }
        break;
      case 0x061C:  // ROUNDRECT
        if (has(6)) {
          out_.begin(44);
          out_.put32(arg(5)), out_.put32(arg(4)), out_.put32(arg(3)), out_.put32(arg(2));
          out_.put32(arg(1)), out_.put32(arg(0));
          out_.end();
        }
        break;
      case 0x0817: case 0x081A: case 0x0830:  // ARC, PIE, CHORD
        if (has(8)) {
          out_.begin(function == 0x0817 ? 45 : function == 0x081A ? 47 : 46);
          out_.put32(arg(7)), out_.put32(arg(6)), out_.put32(arg(5)), out_.put32(arg(4));
          out_.put32(arg(3)), out_.put32(arg(2)), out_.put32(arg(1)), out_.put32(arg(0));
          out_.end();
        }
        break;
      case 0x0324: case 0x0325: {  // POLYGON, POLYLINE
        if (!has(1)) break;
        // Counts are unsigned: the cast turns a word that arg read as negative back into a value
        // from 32768 up.
        const size_t count = static_cast<uint16_t>(arg(0));
        // The subtraction cannot wrap, as the count word is known to be present. Three points need
        // 12 bytes after it.
        if (count * 4 > n - 2) break;
        out_.begin(function == 0x0324 ? 86 : 87);
        bounds();
        out_.put32(static_cast<uint32_t>(count));
        points(p + 2, count);
        out_.end();
        break;
      }
      case 0x0538: {  // POLYPOLYGON
        if (!has(1)) break;
        const size_t figures = static_cast<uint16_t>(arg(0));
        // The counts must be known to fit before the loop below reads them; this also keeps the
        // next subtraction from wrapping.
        if (figures * 2 > n - 2) break;
        size_t total = 0;
        for (size_t i = 0; i < figures; ++i) total += w16(p + 2 + 2 * i);
        // Figures of 3 and 4 points need 7 * 4 = 28 bytes after the two count words.
        if (total * 4 > n - 2 - figures * 2) break;
        out_.begin(91);
        bounds();
        out_.put32(static_cast<uint32_t>(figures)), out_.put32(static_cast<uint32_t>(total));
        // The counts widen to 32 bits while the points stay at 16.
        for (size_t i = 0; i < figures; ++i) out_.put32(w16(p + 2 + 2 * i));
        points(p + 2 + figures * 2, total);
        out_.end();
        break;
      }
      case 0x041F:  // SETPIXEL
        if (has(4)) {
          out_.begin(15);
          out_.put32(arg(3)), out_.put32(arg(2)), out_.put32(w32(p) & 0xFFFFFF);
          out_.end();
        }
        break;
      case 0x0521: {  // TEXTOUT: count, string (even length), y, x
        if (!has(1)) break;
        // The string is stored in whole words and the position comes after it. A count of 5
        // occupies 6 bytes, so y is at offset 8, x at offset 10 and the record needs 12 bytes.
        const size_t count = static_cast<uint16_t>(arg(0)), padded = (count + 1) & ~size_t{1};
        if (n < 2 + padded + 4) break;
        text(s16(p + 2 + padded + 2), s16(p + 2 + padded), p + 2, count, 0, nullptr, nullptr);
        break;
      }
      case 0x0A32: {  // EXTTEXTOUT: y, x, count, options, [rect], string, [dx]
        if (!has(4)) break;
        const size_t count = static_cast<uint16_t>(arg(2));
        const uint32_t options = static_cast<uint16_t>(arg(3));
        size_t at = 8;
        int16_t rect[4];
        // The rectangle is stored only when one of these two option bits is set, so they decide
        // where the string begins.
        const bool with_rect = (options & 6) != 0;
        if (with_rect) {
          if (n < at + 8) break;
          for (int i = 0; i < 4; ++i) rect[i] = s16(p + at + 2 * i);
          at += 8;
        }
        if (n < at + count) break;
        const uint8_t* string = p + at;
        at += (count + 1) & ~size_t{1};
        // The spacing array is used only if it is complete for every character; otherwise the text
        // is written without one. The test also covers an odd string whose padding byte is absent,
        // where the position may already be past the end.
        const uint8_t* dx = n >= at + count * 2 && count ? p + at : nullptr;
        text(arg(1), arg(0), string, count, options, with_rect ? rect : nullptr, dx);
        break;
      }
      case 0x02FA: {  // CREATEPENINDIRECT: style, width x, width y, colour
        // Here and in the other creation records the slot is taken before the size is checked. A
        // record that is then left out still holds its number, so later select and delete records
        // keep pointing at the right objects.
        const int slot = take_slot();
        if (slot < 0 || !has(5)) break;
        out_.begin(38);
        out_.put32(static_cast<uint32_t>(slot + 1)), out_.put32(w16(p)), out_.put32(arg(1)), out_.put32(0);
        out_.put32(w32(p + 6) & 0xFFFFFF);
        out_.end();
        break;
      }
      case 0x02FC: {  // CREATEBRUSHINDIRECT: style, colour, hatch
        const int slot = take_slot();
        if (slot < 0 || !has(4)) break;
        out_.begin(39);
        out_.put32(static_cast<uint32_t>(slot + 1)), out_.put32(w16(p)), out_.put32(w32(p + 2) & 0xFFFFFF);
        out_.put32(w16(p + 6));
        out_.end();
        break;
      }
      case 0x02FB: {  // CREATEFONTINDIRECT
        const int slot = take_slot();
        if (slot < 0 || !has(9)) break;
        out_.begin(82);
        out_.put32(static_cast<uint32_t>(slot + 1));
        // Height, width, escapement, orientation and weight widen to 32 bits; the eight
        // single-byte font fields after them are copied unchanged.
        for (int i = 0; i < 5; ++i) out_.put32(static_cast<uint32_t>(arg(i)));
        out_.out.insert(out_.out.end(), p + 10, p + 18);
        // The face name always fills 32 two-byte units, and a name cut off by the record's end is
        // closed with a zero. For a five-letter name the zero comes at i = 5, six units are
        // written and 26 more are zeroed.
        for (size_t i = 0; i < 32; ++i) {
          const uint8_t c = 18 + i < n ? p[18 + i] : 0;
          out_.put16(c);
          if (!c) {
            out_.zeros((31 - i) * 2);
            break;
          }
        }
        out_.end();
        break;
      }
      case 0x0142: {  // DIBCREATEPATTERNBRUSH: style, usage, DIB
        const int slot = take_slot();
        if (slot < 0 || !has(2)) break;
        // The style and usage words come first, so the bitmap starts at offset 4. If its header is
        // unusable, the slot stays taken without a record.
        const size_t head = dib_header_bytes(p + 4, n - 4);
        if (!head) break;
        out_.begin(94);
        out_.put32(static_cast<uint32_t>(slot + 1)), out_.put32(0), out_.put32(32), out_.put32(static_cast<uint32_t>(head));
        // The fixed part is 32 bytes and the pixels are aligned as in stretch_dib: a header of 18
        // bytes puts them at offset 52.
        out_.put32(static_cast<uint32_t>(32 + ((head + 3) & ~size_t{3}))), out_.put32(static_cast<uint32_t>(n - 4 - head));
        out_.out.insert(out_.out.end(), p + 4, p + 4 + head);
        while ((out_.here() - out_.record_start()) % 4) out_.out.push_back(0);
        out_.out.insert(out_.out.end(), p + 4 + head, p + n);
        out_.end();
        break;
      }
      case 0x00F7: case 0x01F9: case 0x06FF:  // palettes, old pattern brushes, regions: a slot, no drawing
        // Taken only to keep the numbering in step: if such an object holds slot 2, the next pen
        // must get slot 3.
        take_slot();
        break;
      case 0x012D:  // SELECTOBJECT
        // A slot number outside the table is ignored.
        if (has(1) && size_t(static_cast<uint16_t>(arg(0))) < slots_.size())
          out_.simple(37, static_cast<uint32_t>(static_cast<uint16_t>(arg(0)) + 1));
        break;
      case 0x01F0:  // DELETEOBJECT
        if (has(1) && size_t(static_cast<uint16_t>(arg(0))) < slots_.size()) {
          const size_t slot = static_cast<uint16_t>(arg(0));
          // From here on the next creation record may get this slot again, as it would in the
          // file's own table.
          slots_[slot] = false;
          out_.simple(40, static_cast<uint32_t>(slot + 1));
        }
        break;
      case 0x061D:  // PATBLT: rop, height, width, y, x
        // The raster operation fills the first two words, so the height is parameter 2.
        if (has(6)) pattern_blit(arg(5), arg(4), arg(3), arg(2), w32(p));
        break;
      case 0x0940: {  // DIBBITBLT: rop, ySrc, xSrc, [reserved], height, width, yDest, xDest, [DIB]
        if (!has(8)) break;
        // The form without a bitmap has one more word, the reserved one, which moves the size and
        // destination up by one. Nine words are 18 bytes, so anything longer is read as carrying a
        // bitmap at offset 16.
        if (n <= 18) {  // without a bitmap: a pattern blit
          if (has(9)) pattern_blit(arg(8), arg(7), arg(6), arg(5), w32(p));
          break;
        }
        // The destination size is passed as the source size too, so the copy is not scaled.
        stretch_dib(arg(7), arg(6), arg(5), arg(4), arg(3), arg(2), arg(5), arg(4), w32(p), p + 16, n - 16);
        break;
      }
      case 0x0B41: {  // DIBSTRETCHBLT: rop, srcH, srcW, ySrc, xSrc, [reserved], destH, destW, yDest, xDest, [DIB]
        if (!has(10)) break;
        // As above, with eleven words instead of nine: the reserved word is there only when no
        // bitmap follows.
        if (n <= 22) {
          if (has(11)) pattern_blit(arg(10), arg(9), arg(8), arg(7), w32(p));
          break;
        }
        stretch_dib(arg(9), arg(8), arg(7), arg(6), arg(5), arg(4), arg(3), arg(2), w32(p), p + 20, n - 20);
        break;
      }
      case 0x0F43:  // STRETCHDIB: rop, usage, srcH, srcW, ySrc, xSrc, destH, destW, yDest, xDest, DIB
        // The usage word after the raster operation shifts every later parameter by one compared
        // with the record above, and the bitmap starts at offset 22.
        if (has(11)) stretch_dib(arg(10), arg(9), arg(8), arg(7), arg(6), arg(5), arg(4), arg(3), w32(p), p + 22, n - 22);
        break;
      case 0x0D33:  // SETDIBTODEV: usage, scans, start, ySrc, xSrc, height, width, yDest, xDest, DIB
        if (has(9))
          stretch_dib(arg(8), arg(7), arg(6), arg(5), arg(4), arg(3), arg(6), arg(5), SRCCOPY, p + 18, n - 18);
        break;
      default: break;  // escapes, palettes and the rest draw nothing here
    }
  }

  emf_writer out_;
  RECT frame_;
  int device_x_ = 1, device_y_ = 1, mm_x_ = 1, mm_y_ = 1;
  // Offsets add up over the records: kept wide, written clamped.
  int64_t window_org_x_ = 0, window_org_y_ = 0, viewport_org_x_ = 0, viewport_org_y_ = 0;
  // Limits a running origin to what a 32-bit record value can hold.
  static int32_t clamped(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
  // One flag for each 16-bit object slot, true while it is taken. It never shrinks, so its final
  // size gives the header's object count.
  std::vector<bool> slots_;
};

// Shared end of both entry points. The converter owns the bytes, so it has to live until the
// metafile handle has been made from them.
HENHMETAFILE finish(converter& c, const uint8_t* data, size_t size) {
  if (!c.convert(data, size)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  std::vector<uint8_t>& bytes = c.bytes();
  return SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
}

}  // namespace

HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE* data, HDC reference, const METAFILEPICT* picture) {
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  RECT frame{};
  // Only in these two mapping modes are the picture's extents used, as a size in 0.01 mm. For
  // another mode, or an extent of zero or less, the frame stays empty and the converter takes the
  // whole reference surface.
  if (picture && (picture->mm == MM_ANISOTROPIC || picture->mm == MM_ISOTROPIC) && picture->xExt > 0 &&
      picture->yExt > 0)
    frame = RECT{0, 0, picture->xExt, picture->yExt};
  converter c(reference, frame, false, RECT{});
  return finish(c, data, size);
}

HENHMETAFILE convert_placeable_metafile(const BYTE* data, size_t size, HDC reference) {
  // The data must hold both headers, 22 + 18 = 40 bytes, before the key or the box is read.
  if (!data || size < PLACEABLE_BYTES + WMF_HEADER_BYTES || w32(data) != PLACEABLE_METAFILE_KEY) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  const int32_t left = s16(data + 6), top = s16(data + 8), right = s16(data + 10), bottom = s16(data + 12);
  const int inch = w16(data + 14);
  // The units per inch are a divisor below, and a box without width or height gives no usable
  // extents.
  if (inch == 0 || right == left || bottom == top) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // The box in 0.01 mm: metafile units over units per inch, 2540 a inch.
  const RECT frame{0, 0, static_cast<LONG>(std::lround(std::abs(right - left) * 2540.0 / inch)),
                   static_cast<LONG>(std::lround(std::abs(bottom - top) * 2540.0 / inch))};
  // The box is passed with its signs, so a right edge left of the left one gives a negative window
  // extent and keeps the axis flipped, while the frame uses absolute sizes. A box 1440 wide at
  // 1440 units per inch makes a frame 2540 wide.
  converter c(reference, frame, true, RECT{left, top, right, bottom});
  return finish(c, data + PLACEABLE_BYTES, size - PLACEABLE_BYTES);
}

}  // namespace win
