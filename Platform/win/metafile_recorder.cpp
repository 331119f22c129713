// The enhanced-metafile recorder: CreateEnhMetaFileA gives a DC whose
// drawing calls append records in the layouts the player reads (logical
// units, little-endian), objects written when they are first selected;
// CloseEnhMetaFile puts the header (bounds, frame, reference device) in
// front and the end record behind, and keeps the result in memory or in
// the named file.
#include "Platform/win/metafile_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/win/gdi_detail.h"
#include "Platform/win/metafile.h"
#include "Platform/win/window.h"

namespace win {

namespace detail {

namespace {

// The fixed part that write_header emits, field by field; it is also the offset at which the
// description starts, so a field added there must be added to this count.
constexpr DWORD HEADER_BYTES = 108;
// The high bit marks a stock object, so its index cannot collide with a table slot. Stock object 5
// is recorded as 0x80000005, and even stock object 0 gives a nonzero index, which leaves 0 free to
// mean no index.
constexpr uint32_t STOCK_INDEX = 0x80000000u;
constexpr int STOCK_COUNT = 20;

}  // namespace

// The state of one recording. Records are appended to body as begin, some put calls and end; the
// header is not part of it, since bounds, record count and handle count are known only at the end.
struct metafile_recorder {
  // The records after the header; a blit's pixels are written straight
  // into room made at its end (see grow_uninitialised).
  std::vector<uint8_t, pixel_allocator<uint8_t>> body;
  uint32_t records = 0;
  // Maps a handle to the slot its create record used. An entry has to go when the object is
  // deleted, or a new object given the same handle value would be taken for the old one.
  std::unordered_map<HGDIOBJ, uint32_t> objects;  // made objects by handle
  std::vector<bool> used{true};                   // table slots; 0 is the metafile itself
  // Table size for the header, slot 0 included. It does not shrink when slots are freed, because a
  // player needs room for the highest slot that was ever in use.
  uint32_t handles_high = 1;
  RECT bounds{0, 0, -1, -1};  // reference device pixels; empty while right < left
  bool has_frame = false;
  RECT frame{};  // 0.01 mm
  SIZE device{}, millimetres{};
  std::string file;
  std::u16string description;
  std::weak_ptr<dc_record> dc;

  // Returns the record's offset rather than a pointer, because later appends can move body. The
  // size field stays 0 until end fills it in.
  size_t begin(DWORD type) {
    const size_t at = body.size();
    put(type);
    put(0u);
    return at;
  }
  // Pads to a multiple of four, then writes the size into the second word. As each finished record
  // is padded, the next one starts aligned. A comment of 5 bytes takes 8 + 4 + 5 = 17 bytes and is
  // recorded as 20.
  void end(size_t at) {
    while (body.size() % 4) body.push_back(0);
    const uint32_t size = static_cast<uint32_t>(body.size() - at);
    std::memcpy(body.data() + at + 4, &size, 4);
    ++records;
  }
  void put(uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    body.insert(body.end(), b, b + 4);
  }
  void put_i(int32_t v) { put(static_cast<uint32_t>(v)); }
  void put16(uint16_t v) {
    body.push_back(uint8_t(v));
    body.push_back(uint8_t(v >> 8));
  }
  void put_rect(const RECT& r) {
    put_i(r.left), put_i(r.top), put_i(r.right), put_i(r.bottom);
  }
  // A large block (a blit's pixels) leaves room behind it, so that the
  // small records after it do not move the whole recording again.
  void make_room(size_t n) {
    // Reserves half as much again as the new total: with 1000 bytes held and 3000 to come, the
    // capacity becomes 6000. Small appends stay under n here and leave growth to the vector.
    if (body.capacity() - body.size() < n) body.reserve(body.size() + n + (body.size() + n) / 2);
  }
  void put_bytes(const void* data, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    make_room(n);
    body.insert(body.end(), p, p + n);
  }
  // n bytes at the end left as the memory comes, for a caller that writes
  // every one of them.
  uint8_t* grow_uninitialised(size_t n) {
    // Room is made first, so the resize itself does not reallocate. The pointer returned holds
    // only until the next append that moves body.
    make_room(n);
    const size_t at = body.size();
    body.resize(at + n);
    return body.data() + at;
  }
  void word_record(DWORD type, uint32_t value) {
    const size_t at = begin(type);
    put(value);
    end(at);
  }
  // Hands out the lowest free slot, so a deleted object's number is used again before the table
  // grows. The first object takes slot 1 and sets handles_high to 2; if it is deleted, the next
  // one takes slot 1 and handles_high stays 2.
  uint32_t free_slot() {
    for (uint32_t i = 1; i < used.size(); ++i)
      if (!used[i]) {
        used[i] = true;
        return i;
      }
    used.push_back(true);
    handles_high = std::max<uint32_t>(handles_high, static_cast<uint32_t>(used.size()));
    return static_cast<uint32_t>(used.size() - 1);
  }
};

namespace {

// The recorders by DC. The lock guards the map; a recorder found in it is held by shared_ptr, so
// it outlives the removal of its entry for as long as a call still uses it.
struct recorder_table {
  std::mutex lock;
  std::unordered_map<HDC, std::shared_ptr<metafile_recorder>> live;
};
recorder_table& recorder_tables() {
  // Allocated once and not freed, so the table can still be used while static objects are
  // destroyed at exit.
  static auto* t = new recorder_table;
  return *t;
}

// Null means the DC is not recording, which the emf_ functions below treat as nothing to do or as
// FALSE.
std::shared_ptr<metafile_recorder> find(HDC hdc) {
  auto& t = recorder_tables();
  std::lock_guard guard(t.lock);
  auto it = t.live.find(hdc);
  return it == t.live.end() ? nullptr : it->second;
}

// The bounds grow by logical points of the DC, in reference device pixels.
void grow_bounds(HDC hdc, metafile_recorder& rec, const POINT* points, size_t count, int pad = 0) {
  auto dc = find_dc(hdc);
  if (!dc) return;
  for (size_t i = 0; i < count; ++i) {
    const POINT p = to_device(*dc, points[i].x, points[i].y);
    // An empty box must be replaced, not extended, or its 0 and -1 would pull the bounds to the
    // origin. A first point at (10, 20) with pad 1 gives 9, 19, 11, 21.
    if (rec.bounds.right < rec.bounds.left) {
      rec.bounds = RECT{p.x - pad, p.y - pad, p.x + pad, p.y + pad};
      continue;
    }
    rec.bounds.left = std::min(rec.bounds.left, p.x - pad);
    rec.bounds.top = std::min(rec.bounds.top, p.y - pad);
    rec.bounds.right = std::max(rec.bounds.right, p.x + pad);
    rec.bounds.bottom = std::max(rec.bounds.bottom, p.y + pad);
  }
}
// For boxes that are already in device pixels: no mapping is applied, and the box must have left
// <= right and top <= bottom.
void grow_device_box(metafile_recorder& rec, const RECT& box) {
  if (rec.bounds.right < rec.bounds.left) {
    rec.bounds = box;
    return;
  }
  rec.bounds.left = std::min(rec.bounds.left, box.left);
  rec.bounds.top = std::min(rec.bounds.top, box.top);
  rec.bounds.right = std::max(rec.bounds.right, box.right);
  rec.bounds.bottom = std::max(rec.bounds.bottom, box.bottom);
}
void grow_box(HDC hdc, metafile_recorder& rec, int left, int top, int right, int bottom) {
  // The corners may come in either order once mapped, as with an upward y axis; grow_bounds takes
  // the minimum and maximum per point.
  POINT corners[2] = {{left, top}, {right, bottom}};
  grow_bounds(hdc, rec, corners, 2);
}

// The table index of an object, written the first time it is selected.
uint32_t stock_index(HGDIOBJ object) {
  for (int i = 0; i < STOCK_COUNT; ++i)
    if (i != 9 && i != 15 && i != 16 && GetStockObject(i) == object) return STOCK_INDEX | uint32_t(i);
  return 0;
}

void write_pen(metafile_recorder& rec, uint32_t index, HGDIOBJ pen) {
  LOGPEN lp{};
  // A size other than that of LOGPEN is how an extended pen is told from a plain one.
  if (GetObjectA(pen, sizeof lp, &lp) != sizeof lp) {
    // A pen from ExtCreatePen reads only as an EXTLOGPEN and is recorded
    // with its style, width and colour (no bitmap, no user dashes).
    EXTLOGPEN ep{};
    GetObjectA(pen, sizeof ep, &ep);
    const size_t at = rec.begin(95);  // EMR_EXTCREATEPEN
    rec.put(index);
    rec.put(0), rec.put(0), rec.put(0), rec.put(0);  // offBmi, cbBmi, offBits, cbBits
    rec.put(ep.elpPenStyle);
    rec.put(ep.elpWidth);
    rec.put(ep.elpBrushStyle);
    rec.put(ep.elpColor);
    rec.put(0);  // hatch
    rec.put(0);  // no style entries
    rec.end(at);
    return;
  }
  const size_t at = rec.begin(38);  // EMR_CREATEPEN
  rec.put(index);
  rec.put(lp.lopnStyle);
  rec.put_i(lp.lopnWidth.x);
  // The width is a POINT of which GDI uses x alone; y is written as 0 to keep the layout.
  rec.put_i(0);
  rec.put(lp.lopnColor);
  rec.end(at);
}

void write_brush(metafile_recorder& rec, uint32_t index, HGDIOBJ brush) {
  LOGBRUSH lb{};
  GetObjectA(brush, sizeof lb, &lb);
  const size_t at = rec.begin(39);  // EMR_CREATEBRUSHINDIRECT
  rec.put(index);
  // This record has no place for a pattern's bitmap, so a pattern brush is recorded as a solid one
  // of lbColor.
  rec.put(lb.lbStyle == BS_PATTERN ? BS_SOLID : lb.lbStyle);
  rec.put(lb.lbColor);
  rec.put(static_cast<uint32_t>(lb.lbHatch));
  rec.end(at);
}

void write_font(metafile_recorder& rec, uint32_t index, HGDIOBJ font) {
  LOGFONTA lf{};
  GetObjectA(font, sizeof lf, &lf);
  const size_t at = rec.begin(82);  // EMR_EXTCREATEFONTINDIRECTW
  rec.put(index);
  rec.put_i(lf.lfHeight), rec.put_i(lf.lfWidth), rec.put_i(lf.lfEscapement), rec.put_i(lf.lfOrientation);
  rec.put_i(lf.lfWeight);
  // The eight one-byte fields in LOGFONT order; they fill two words, which keeps the face name
  // after them aligned.
  const uint8_t bytes[8] = {lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet,
                            lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily};
  rec.put_bytes(bytes, 8);
  // The face as UTF-16; the code page's upper half as its Latin-1 units.
  for (int i = 0; i < LF_FACESIZE; ++i) {
    // The last unit is forced to 0, so the name is terminated even if it fills the array. Exactly
    // LF_FACESIZE units are written: for "Arial", five letters, the zero that ends the loop and 26
    // more zeros.
    const unsigned char c = i < LF_FACESIZE - 1 ? static_cast<unsigned char>(lf.lfFaceName[i]) : 0;
    rec.put16(c);
    if (!c) {
      for (int j = i + 1; j < LF_FACESIZE; ++j) rec.put16(0);
      break;
    }
  }
  rec.end(at);
}

// Looks for a stock object first, then for one already written, and otherwise appends a create
// record. Because of that append it must be called before begin opens the caller's own record. A
// result of 0 means the object cannot be recorded.
uint32_t object_index(metafile_recorder& rec, HGDIOBJ object) {
  if (const uint32_t stock = stock_index(object)) return stock;
  auto it = rec.objects.find(object);
  if (it != rec.objects.end()) return it->second;
  const uint32_t index = rec.free_slot();
  switch (GetObjectType(object)) {
    case OBJ_PEN: write_pen(rec, index, object); break;
    case OBJ_BRUSH: write_brush(rec, index, object); break;
    case OBJ_FONT: write_font(rec, index, object); break;
    // The slot is given back, since no create record was written for it.
    default: rec.used[index] = false; return 0;
  }
  rec.objects.emplace(object, index);
  return index;
}

// The most source pixels a record carries (256 MB of them): a blit asking
// for more is refused rather than copied.
constexpr uint64_t MAX_RECORDED_PIXELS = uint64_t(1) << 26;

// The 40-byte header of a top-down 32-bit DIB of width x height.
BITMAPINFOHEADER recorded_dib_header(int width, int height) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  // The negative height marks the rows as top-down, the order in which dib_of_dc delivers them.
  header.biHeight = -height;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  return header;
}

bool recordable_size(int width, int height) {
  // The signs are checked before the casts, and the product is formed in 64 bits: 65536 x 65536
  // would wrap to 0 in 32 bits and pass. 8192 x 8192 is exactly the limit and is accepted.
  return width > 0 && height > 0 && uint64_t(width) * uint64_t(height) <= MAX_RECORDED_PIXELS;
}

// Reads width x height pixels of the source at (sx, sy) as top-down 32-bit
// rows into bits (width * height * 4 bytes).
bool dib_of_dc(HDC source, int sx, int sy, int width, int height, uint8_t* bits) {
  if (!recordable_size(width, height)) return false;
  // A blit of a memory DC's whole bitmap reads its rows as they are; any
  // other part is first copied out.
  HBITMAP whole = static_cast<HBITMAP>(GetCurrentObject(source, OBJ_BITMAP));
  BITMAP shape{};
  const bool all = whole != nullptr && sx == 0 && sy == 0 && GetObjectA(whole, sizeof shape, &shape) == sizeof shape &&
                   shape.bmWidth == width && shape.bmHeight == height;
  HBITMAP copy = all ? whole : nullptr;
  if (!all) {
    HDC copy_dc = CreateCompatibleDC(source);
    copy = CreateCompatibleBitmap(source, width, height);
    // The copy is taken out of its DC again before DeleteObject, because GDI does not delete a
    // bitmap that is still selected.
    HGDIOBJ old = SelectObject(copy_dc, copy);
    const BOOL ok = BitBlt(copy_dc, 0, 0, width, height, source, sx, sy, SRCCOPY);
    SelectObject(copy_dc, old);
    DeleteDC(copy_dc);
    if (!ok) {
      DeleteObject(copy);
      return false;
    }
  }
  BITMAPINFO info{};
  info.bmiHeader = recorded_dib_header(width, height);
  const int lines = GetDIBits(source, copy, 0, UINT(height), bits, &info, DIB_RGB_COLORS);
  if (!all) DeleteObject(copy);
  // Fewer lines than asked for count as failure, though some of bits may have been written by
  // then; the caller has to discard them.
  return lines == height;
}

void write_header(const metafile_recorder& rec, std::vector<uint8_t>* out) {
  std::vector<uint8_t>& h = *out;
  auto put = [&](uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    h.insert(h.end(), b, b + 4);
  };
  // Any empty state is written in one form, 0, 0, -1, -1.
  RECT bounds = rec.bounds.right < rec.bounds.left ? RECT{0, 0, -1, -1} : rec.bounds;
  RECT frame = rec.frame;
  if (!rec.has_frame) {
    // The picture's bounds in 0.01 mm of the reference device.
    const RECT b = rec.bounds.right < rec.bounds.left ? RECT{0, 0, 0, 0} : rec.bounds;
    // The product is formed in 64 bits so that large coordinates do not overflow. On a device 1920
    // pixels and 508 mm wide, pixel 960 becomes 960 * 508 * 100 / 1920 = 25400, that is 254 mm.
    // The divisor is kept at 1 or more.
    auto mm_x = [&](int px) { return int(int64_t(px) * rec.millimetres.cx * 100 / std::max<LONG>(1, rec.device.cx)); };
    auto mm_y = [&](int py) { return int(int64_t(py) * rec.millimetres.cy * 100 / std::max<LONG>(1, rec.device.cy)); };
    frame = RECT{mm_x(b.left), mm_y(b.top), mm_x(b.right), mm_y(b.bottom)};
  }
  // Two bytes a unit, with one more unit for the closing zero. Seven units stored give 16 bytes,
  // so the header is 108 + 16 = 124 bytes, already a multiple of four.
  const size_t description_bytes = rec.description.empty() ? 0 : (rec.description.size() + 1) * 2;
  const uint32_t header_size = uint32_t((HEADER_BYTES + description_bytes + 3) / 4 * 4);
  // The 20 bytes are the end record that finished_bytes appends; the two numbers must change
  // together.
  const uint32_t total = header_size + uint32_t(rec.body.size()) + 20;
  put(1), put(header_size);
  put(uint32_t(bounds.left)), put(uint32_t(bounds.top)), put(uint32_t(bounds.right)), put(uint32_t(bounds.bottom));
  put(uint32_t(frame.left)), put(uint32_t(frame.top)), put(uint32_t(frame.right)), put(uint32_t(frame.bottom));
  // The record count adds two for the header and the end record, which do not pass through end.
  put(ENHMETA_SIGNATURE), put(0x10000), put(total), put(rec.records + 2);
  // One 32-bit word covers both 16-bit fields: the mask keeps the handle count in the low half and
  // leaves the reserved half 0.
  put(rec.handles_high & 0xFFFF);  // nHandles and the reserved word
  put(uint32_t(rec.description.empty() ? 0 : rec.description.size() + 1));
  put(rec.description.empty() ? 0 : HEADER_BYTES);
  put(0);  // palette entries
  put(uint32_t(rec.device.cx)), put(uint32_t(rec.device.cy));
  put(uint32_t(rec.millimetres.cx)), put(uint32_t(rec.millimetres.cy));
  put(0), put(0), put(0);  // no pixel format, no OpenGL
  // The same device size in micrometres: 508 mm is written as 508000.
  put(uint32_t(rec.millimetres.cx * 1000)), put(uint32_t(rec.millimetres.cy * 1000));
  for (char16_t c : rec.description) h.push_back(uint8_t(c)), h.push_back(uint8_t(c >> 8));
  if (description_bytes) h.push_back(0), h.push_back(0);
  while (h.size() < header_size) h.push_back(0);
}

}  // namespace

// The pointer owns nothing. It is good only while the DC stays in the live table, so it must not
// be kept past emf_drop or the end of the recording.
metafile_recorder* recorder_of(HDC hdc) { return find(hdc).get(); }

void emf_word(HDC hdc, DWORD type, uint32_t value) {
  if (auto rec = find(hdc)) rec->word_record(type, value);
}

void emf_plain(HDC hdc, DWORD type) {
  if (auto rec = find(hdc)) rec->end(rec->begin(type));
}

void emf_save_dc(HDC hdc) {
  if (auto rec = find(hdc)) rec->end(rec->begin(33));
}

void emf_restore_dc(HDC hdc, int relative) {
  // A negative level is stored as its two's complement, -1 as 0xFFFFFFFF, and reads back as the
  // same signed value.
  if (auto rec = find(hdc)) rec->word_record(34, static_cast<uint32_t>(relative));
}

void emf_select(HDC hdc, HGDIOBJ object) {
  auto rec = find(hdc);
  if (!rec) return;
  // The first selection of an object writes its create record here, ahead of the select record
  // that refers to it. An object that cannot be recorded gives 0 and leaves no select record.
  const uint32_t index = object_index(*rec, object);
  if (index) rec->word_record(37, index);
}

// Must run when an object is deleted, for every live recording that has used it. Each one gets a
// delete record and frees the slot for reuse, so the player's table follows the same sequence of
// slots.
void emf_forget_object(HGDIOBJ object) {
  auto& t = recorder_tables();
  // The lock is held for the whole loop. The body must therefore not call find, which takes the
  // same non-recursive mutex.
  std::lock_guard guard(t.lock);
  for (auto& [hdc, rec] : t.live) {
    auto it = rec->objects.find(object);
    if (it == rec->objects.end()) continue;
    rec->word_record(40, it->second);
    rec->used[it->second] = false;
    rec->objects.erase(it);
  }
}

void emf_clip_rect(HDC hdc, DWORD type, int left, int top, int right, int bottom) {
  auto rec = find(hdc);
  if (!rec) return;
  const size_t at = rec->begin(type);
  rec->put_rect(RECT{left, top, right, bottom});
  rec->end(at);
}

namespace {

// A region's rectangles as RGNDATA: header {32, RDH_RECTANGLES, count,
// bytes, bounding box}, then the rectangles.
void put_region_data(metafile_recorder& rec, const std::vector<RECT>& rects) {
  RECT box{0, 0, 0, 0};
  for (size_t i = 0; i < rects.size(); ++i) {
    const RECT& r = rects[i];
    // The box starts from the first rectangle, not from zeros, or a region away from the origin
    // would have its box stretched to (0, 0).
    if (i == 0) box = r;
    box.left = std::min(box.left, r.left), box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right), box.bottom = std::max(box.bottom, r.bottom);
  }
  // The last value counts the rectangle bytes without the 32-byte header. Three rectangles give 48
  // here, while the callers give 32 + 48 = 80 as the size of the whole block.
  rec.put(32), rec.put(1), rec.put(uint32_t(rects.size())), rec.put(uint32_t(16 * rects.size()));
  rec.put_rect(box);
  for (const RECT& r : rects) rec.put_rect(r);
}

}  // namespace

void emf_clip_region(HDC hdc, HRGN region, int mode) {
  auto rec = find(hdc);
  if (!rec) return;
  // EMR_EXTSELECTCLIPRGN: the region in device units, every rectangle of it.
  std::vector<RECT> rects;
  // A region that cannot be read is recorded like a null one: no data and RGN_COPY, which on
  // playback means no clip region.
  if (region && !region_rects(region, &rects)) region = nullptr;
  const size_t at = rec->begin(75);
  rec->put(uint32_t(region ? 32 + 16 * rects.size() : 0));
  rec->put(uint32_t(region ? mode : RGN_COPY));
  if (region) put_region_data(*rec, rects);
  rec->end(at);
}

void emf_pair(HDC hdc, DWORD type, int32_t x, int32_t y) {
  auto rec = find(hdc);
  if (!rec) return;
  const size_t at = rec->begin(type);
  rec->put_i(x), rec->put_i(y);
  rec->end(at);
}

void emf_transform(HDC hdc, DWORD type, const XFORM& xform, DWORD mode) {
  auto rec = find(hdc);
  if (!rec) return;
  const size_t at = rec->begin(type);
  const float values[6] = {xform.eM11, xform.eM12, xform.eM21, xform.eM22, xform.eDx, xform.eDy};
  rec->put_bytes(values, sizeof values);
  // Just this record type ends in a mode word; the others stop after the six floats.
  if (type == 36) rec->put(mode);
  rec->end(at);
}

void emf_comment(HDC hdc, UINT size, const BYTE* data) {
  auto rec = find(hdc);
  if (!rec) return;
  const size_t at = rec->begin(70);
  // The exact byte count is stored, because the record's own size includes the padding that end
  // adds.
  rec->put(size);
  rec->put_bytes(data, size);
  rec->end(at);
}

BOOL emf_flood_fill(HDC hdc, int x, int y, COLORREF color, UINT mode) {
  auto rec = find(hdc);
  if (!rec) return FALSE;
  const size_t at = rec->begin(53);  // EMR_EXTFLOODFILL
  rec->put_i(x), rec->put_i(y);
  // Keeps the three colour bytes and clears the top one, which a COLORREF may use for flags. The
  // bounds are left alone, as how far a fill spreads depends on the pixels it meets.
  rec->put(color & 0xFFFFFF);
  rec->put(mode);
  rec->end(at);
  return TRUE;
}

BOOL emf_set_pixel(HDC hdc, int x, int y, COLORREF color) {
  auto rec = find(hdc);
  if (!rec) return FALSE;
  const size_t at = rec->begin(15);  // EMR_SETPIXELV
  rec->put_i(x), rec->put_i(y);
  rec->put(color & 0xFFFFFF);
  rec->end(at);
  grow_box(hdc, *rec, x, y, x + 1, y + 1);
  return TRUE;
}

BOOL emf_move_to(HDC hdc, int x, int y) {
  auto rec = find(hdc);
  if (!rec) return FALSE;
  const size_t at = rec->begin(27);
  rec->put_i(x), rec->put_i(y);
  rec->end(at);
  return TRUE;
}

BOOL emf_line_to(HDC hdc, int x, int y) {
  auto rec = find(hdc);
  auto dc = find_dc(hdc);
  if (!rec || !dc) return FALSE;
  const size_t at = rec->begin(54);
  rec->put_i(x), rec->put_i(y);
  rec->end(at);
  // The line starts at the DC's current position, which this function reads but does not move. The
  // caller must update it afterwards, or the start point would be missing from the bounds.
  POINT points[2] = {dc->state.position, {x, y}};
  grow_bounds(hdc, *rec, points, 2, 1);
  return TRUE;
}

// Records a run of points in the 16-bit form when every coordinate fits, and in the 32-bit form
// otherwise. A single x of 40000 switches the whole record. Three points take 40 bytes in the
// short form and 52 in the long one.
BOOL emf_points(HDC hdc, DWORD type32, const POINT* points, int count) {
  auto rec = find(hdc);
  if (!rec || !points || count < 0) return FALSE;
  bool small = true;
  for (int i = 0; i < count; ++i)
    if (points[i].x < -32768 || points[i].x > 32767 || points[i].y < -32768 || points[i].y > 32767) small = false;
  RECT box{0, 0, 0, 0};
  // With no points the box stays zero, the record carries a count of 0 and the bounds do not
  // change.
  if (count) {
    box = RECT{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
      box.left = std::min(box.left, points[i].x), box.top = std::min(box.top, points[i].y);
      box.right = std::max(box.right, points[i].x), box.bottom = std::max(box.bottom, points[i].y);
    }
  }
  const size_t at = rec->begin(small ? type32 + 83 : type32);  // POLYGON 3 -> POLYGON16 86, POLYLINE 4 -> 87
  rec->put_rect(box);
  rec->put(uint32_t(count));
  for (int i = 0; i < count; ++i) {
    if (small) rec->put16(uint16_t(points[i].x)), rec->put16(uint16_t(points[i].y));
    else rec->put_i(points[i].x), rec->put_i(points[i].y);
  }
  rec->end(at);
  grow_bounds(hdc, *rec, points, size_t(count), 1);
  return TRUE;
}

BOOL emf_box(HDC hdc, DWORD type, int left, int top, int right, int bottom) {
  auto rec = find(hdc);
  if (!rec) return FALSE;
  const size_t at = rec->begin(type);
  rec->put_rect(RECT{left, top, right, bottom});
  rec->end(at);
  grow_box(hdc, *rec, left, top, right, bottom);
  return TRUE;
}

BOOL emf_arc(HDC hdc, int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) {
  auto rec = find(hdc);
  if (!rec) return FALSE;
  const size_t at = rec->begin(45);
  rec->put_rect(RECT{left, top, right, bottom});
  rec->put_i(x3), rec->put_i(y3), rec->put_i(x4), rec->put_i(y4);
  rec->end(at);
  // The bounds take in the whole ellipse's box, which also covers an arc that draws just part of
  // it.
  grow_box(hdc, *rec, left, top, right, bottom);
  return TRUE;
}

// A fill is recorded as a blit without a source, which paints with the selected brush. The brush
// is selected in the recording alone; the DC's state keeps its own.
BOOL emf_fill_rect(HDC hdc, const RECT* rect, HBRUSH brush) {
  auto dc = find_dc(hdc);
  if (!dc || !rect || !brush) return FALSE;
  // The brush selected around a pattern blit, as the system records it.
  const HGDIOBJ previous = dc->state.brush;
  emf_select(hdc, brush);
  const BOOL ok = emf_blit(hdc, 76, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                           nullptr, 0, 0, 0, 0, PATCOPY);
  // Puts the recorded selection back in step with the DC, so that shapes recorded later are not
  // played with the fill's brush.
  emf_select(hdc, previous);
  return ok;
}

BOOL emf_blit(HDC hdc, DWORD type, int x, int y, int width, int height, HDC source, int sx, int sy, int swidth,
              int sheight, DWORD rop_or_color) {
  auto rec = find(hdc);
  auto dc = find_dc(hdc);
  if (!rec || !dc) return FALSE;
  // The source's pixels in its own device units, read straight into the
  // record once its fixed part is written.
  POINT source_at{};
  BITMAPINFOHEADER header{};
  size_t header_size = 0, bits_size = 0;
  if (source) {
    auto src = find_dc(source);
    if (!src) return FALSE;
    const POINT a = to_device(*src, sx, sy);
    // Type 76 has no source extent of its own and reads as much as it draws, so the destination's
    // size is used; the other types pass their own source size.
    const POINT b = to_device(*src, sx + (type == 76 ? width : swidth), sy + (type == 76 ? height : sheight));
    const int w = std::abs(b.x - a.x), h = std::abs(b.y - a.y);
    if (!recordable_size(w, h)) return FALSE;
    // A mirrored mapping can put the second corner before the first. The pixels are read from the
    // top left corner, with w and h taken as absolute values.
    source_at = POINT{std::min(a.x, b.x), std::min(a.y, b.y)};
    header = recorded_dib_header(w, h);
    header_size = sizeof header;
    bits_size = size_t(w) * size_t(h) * 4;
    // The stored bitmap begins at the pixels wanted, so the recorded source origin is 0 and the
    // source size is that of the bitmap.
    sx = sy = 0;
    swidth = w, sheight = h;
  }
  // The bytes before the bitmap header, counted from the record's start; other types have 8 more
  // for the source size. A 10 x 10 source in a type 76 record has its header at 100, its pixels at
  // 140 and a total of 540 bytes.
  const DWORD fixed = type == 76 ? 100 : 108;
  const size_t at = rec->begin(type);
  rec->put_rect(RECT{x, y, x + width, y + height});
  rec->put_i(x), rec->put_i(y), rec->put_i(width), rec->put_i(height);
  rec->put(rop_or_color);
  rec->put_i(sx), rec->put_i(sy);
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  rec->put_bytes(identity, sizeof identity);
  rec->put(dc->state.bk_color);
  rec->put(DIB_RGB_COLORS);
  // Offsets and sizes are all 0 without a source, which tells the player that the record has no
  // bitmap.
  rec->put(header_size == 0 ? 0 : fixed), rec->put(uint32_t(header_size));
  rec->put(header_size == 0 ? 0 : fixed + uint32_t(header_size)), rec->put(uint32_t(bits_size));
  if (type != 76) rec->put_i(swidth), rec->put_i(sheight);
  if (source) {
    rec->put_bytes(&header, header_size);
    // grow_uninitialised leaves the bytes unset, so a failed read must not leave them in the
    // recording. Cutting body back to at removes the whole record; as end has not run, the record
    // count is still right.
    if (!dib_of_dc(source, source_at.x, source_at.y, swidth, sheight, rec->grow_uninitialised(bits_size))) {
      rec->body.resize(at);
      return FALSE;
    }
  }
  rec->end(at);
  grow_box(hdc, *rec, x, y, x + width, y + height);
  return TRUE;
}

BOOL emf_fill_region(HDC hdc, HRGN region, HBRUSH brush) {
  auto rec = find(hdc);
  auto dc = find_dc(hdc);
  std::vector<RECT> logical;
  if (!rec || !dc || !brush || !region_rects(region, &logical)) return FALSE;
  if (GetObjectType(brush) != OBJ_BRUSH) return FALSE;
  // Regions are device objects: the rectangles go through the DC's mapping
  // now, so that playing them needs no state of the recording.
  std::vector<RECT> device;
  device.reserve(logical.size());
  for (const RECT& r : logical) {
    const RECT d = to_device_rect(*dc, r.left, r.top, r.right, r.bottom);
    // Rectangles that shrink to nothing in device pixels are dropped, so the count and sizes below
    // use device and not logical.
    if (d.right > d.left && d.bottom > d.top) device.push_back(d);
  }
  // Has to come before begin: a brush not yet written appends its create record, which would
  // otherwise land inside this one.
  const uint32_t index = object_index(*rec, brush);
  const size_t at = rec->begin(71);  // EMR_FILLRGN
  RECT box{0, 0, 0, 0};
  if (!logical.empty()) GetRgnBox(region, &box);
  rec->put_rect(box);
  rec->put(uint32_t(32 + 16 * device.size()));
  rec->put(index);
  put_region_data(*rec, device);
  rec->end(at);
  // These are device pixels already; grow_box would map them a second time.
  for (const RECT& d : device) grow_device_box(*rec, d);
  return TRUE;
}

BOOL emf_dib(HDC hdc, int x, int y, int width, int height, int sx, int sy, int swidth, int sheight, const void* bits,
             const BITMAPINFO* info, UINT usage, DWORD rop) {
  auto rec = find(hdc);
  if (!rec || !bits || !info) return FALSE;
  const BITMAPINFOHEADER& bh = info->bmiHeader;
  if (bh.biSize < sizeof(BITMAPINFOHEADER) || bh.biWidth <= 0 || bh.biHeight == 0 || bh.biWidth > 65535 ||
      std::abs(bh.biHeight) > 65535 || (bh.biBitCount != 24 && bh.biBitCount != 32 && bh.biBitCount != 8 &&
                                        bh.biBitCount != 4 && bh.biBitCount != 1))
    return FALSE;
  // A palette is present up to 8 bits a pixel, and a biClrUsed of 0 means the full one: 16 colours
  // at 4 bits, 256 at 8. Deeper formats are recorded without a palette.
  const uint32_t colours = bh.biBitCount <= 8 ? (bh.biClrUsed ? bh.biClrUsed : 1u << bh.biBitCount) : 0;
  if (colours > 256) return FALSE;
  const uint32_t header_size = uint32_t(sizeof(BITMAPINFOHEADER) + colours * 4);
  // Rows are padded to 32 bits: 3 pixels of 24 bits are 72 bits, which gives a stride of 12 bytes.
  // The caller's bits must hold this stride for every row.
  const uint64_t stride = (uint64_t(bh.biWidth) * bh.biBitCount + 31) / 32 * 4;
  const uint64_t bits_size = stride * uint64_t(std::abs(bh.biHeight));
  // Keeps the size well within the record's 32-bit fields.
  if (bits_size > (uint64_t{1} << 30)) return FALSE;
  const size_t at = rec->begin(81);  // EMR_STRETCHDIBITS
  rec->put_rect(RECT{x, y, x + width, y + height});
  rec->put_i(x), rec->put_i(y), rec->put_i(sx), rec->put_i(sy), rec->put_i(swidth), rec->put_i(sheight);
  // The fixed part is 80 bytes. An 8-bit image with a full palette has a header_size of 40 + 1024
  // = 1064, so its pixels start at 1144.
  rec->put(80), rec->put(header_size), rec->put(80 + header_size), rec->put(uint32_t(bits_size));
  rec->put(usage), rec->put(rop), rec->put_i(width), rec->put_i(height);
  rec->put_bytes(&bh, sizeof(BITMAPINFOHEADER));
  rec->put_bytes(info->bmiColors, colours * 4);
  rec->put_bytes(bits, size_t(bits_size));
  rec->end(at);
  grow_box(hdc, *rec, x, y, x + width, y + height);
  return TRUE;
}

namespace {

template <typename Unit>
BOOL text_record(HDC hdc, DWORD type, int x, int y, UINT options, const RECT* rect, const Unit* text, UINT length,
                 const int* dx) {
  auto rec = find(hdc);
  auto dc = find_dc(hdc);
  // Null text is accepted with a length of 0, and the limit keeps the arrays below small.
  if (!rec || !dc || (!text && length) || length > 65536) return FALSE;
  // Advances in logical units: the caller's, else the measured ones (the
  // text is shaped once; its partial extents give each character's advance).
  std::vector<int> advances(length, 0);
  SIZE extent{};
  std::u16string units(text, text + length);
  if (sizeof(Unit) == 1)
    for (UINT i = 0; i < length; ++i) units[i] = static_cast<unsigned char>(text[i]);
  std::vector<int> partial(length, 0);
  GetTextExtentExPointW(hdc, units.data(), int(length), 0, nullptr, partial.data(), &extent);
  if (dx) {
    std::copy(dx, dx + length, advances.begin());
  } else {
    // Partial extents are running totals, so each advance is the difference from the one before:
    // 7, 12, 20 give 7, 5, 8.
    for (UINT i = 0; i < length; ++i) advances[i] = partial[i] - (i ? partial[i - 1] : 0);
  }
  const size_t fixed = 76;
  // The string is padded so that the advances after it are aligned. Five 8-bit characters take 8
  // bytes and put the advances at 84; five 16-bit ones take 12 and put them at 88.
  const size_t string_bytes = (length * sizeof(Unit) + 3) / 4 * 4;
  const size_t at = rec->begin(type);
  RECT box = rect ? *rect : RECT{0, 0, -1, -1};
  rec->put_rect(RECT{0, 0, -1, -1});  // bounds: not kept per record
  rec->put(GM_COMPATIBLE);
  const float scale[2] = {0, 0};
  rec->put_bytes(scale, sizeof scale);
  rec->put_i(x), rec->put_i(y);
  rec->put(length);
  rec->put(uint32_t(fixed));
  rec->put(options);
  rec->put_rect(box);
  rec->put(uint32_t(fixed + string_bytes));
  for (UINT i = 0; i < length; ++i) {
    if (sizeof(Unit) == 1) rec->body.push_back(static_cast<uint8_t>(text[i]));
    else rec->put16(static_cast<uint16_t>(text[i]));
  }
  while ((rec->body.size() - at) % 4) rec->body.push_back(0);
  // Advances are written even when the caller gave none, so the spacing measured now goes with the
  // text.
  for (int a : advances) rec->put_i(a);
  rec->end(at);
  // The text's cell in device pixels, placed from its point by the
  // alignment (down the device whatever the mapping; a baseline cell holds
  // the ascent above the point and the descent below it).
  const POINT point = to_device(*dc, x, y), far = to_device(*dc, x + extent.cx, y + extent.cy);
  const int w = std::abs(far.x - point.x), h = std::abs(far.y - point.y);
  const UINT align = dc->state.text_align;
  int left = point.x, top = point.y, bottom = point.y + h;
  // TA_CENTER contains the bit of TA_RIGHT, so it is tested first and against its full mask; a
  // plain bit test would take right-aligned text for centred. TA_BASELINE and TA_BOTTOM below are
  // related in the same way.
  if ((align & TA_CENTER) == TA_CENTER) left -= w / 2 + 1;
  else if (align & TA_RIGHT) left -= w;
  // For a baseline, a full height is allowed above the point and half of one below: with h = 16 at
  // y = 100 the cell runs from 84 to 108.
  if ((align & TA_BASELINE) == TA_BASELINE) top = point.y - h, bottom = point.y + h / 2;
  else if (align & TA_BOTTOM) top = point.y - h, bottom = point.y;
  grow_device_box(*rec, RECT{left, top, left + w + 1, bottom});
  // A background or clip rectangle can reach beyond the text, so it is added to the bounds as
  // well.
  if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) grow_box(hdc, *rec, rect->left, rect->top, rect->right, rect->bottom);
  return TRUE;
}

}  // namespace

BOOL emf_text_a(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text, UINT length, const int* dx) {
  return text_record(hdc, 83, x, y, options, rect, text, length, dx);
}

BOOL emf_text_w(HDC hdc, int x, int y, UINT options, const RECT* rect, const char16_t* text, UINT length,
                const int* dx) {
  return text_record(hdc, 84, x, y, options, rect, text, length, dx);
}

// Abandons a recording: no metafile is made from it, and the DC itself is not touched.
void emf_drop(HDC hdc) {
  auto& t = recorder_tables();
  std::lock_guard guard(t.lock);
  t.live.erase(hdc);
}

HDC make_metafile_dc(HDC reference, const char* file, const RECT* frame, const char* description);

}  // namespace detail

namespace detail {

namespace {

// A recorder for a DC, measured from the DC's own device.
std::shared_ptr<metafile_recorder> new_recorder(HDC measure, const RECT* frame) {
  auto rec = std::make_shared<metafile_recorder>();
  rec->device = SIZE{GetDeviceCaps(measure, HORZRES), GetDeviceCaps(measure, VERTRES)};
  rec->millimetres = SIZE{GetDeviceCaps(measure, HORZSIZE), GetDeviceCaps(measure, VERTSIZE)};
  // One missing measure replaces all four, so that pixels and millimetres belong together. 508 mm
  // is 20 inches, and 1920 / 20 = 96; without usable sizes the frame could not be derived from the
  // bounds.
  if (rec->device.cx <= 0 || rec->device.cy <= 0 || rec->millimetres.cx <= 0 || rec->millimetres.cy <= 0) {
    // A screen without a known size: a common one at 96 pixels an inch.
    rec->device = SIZE{1920, 1080};
    rec->millimetres = SIZE{508, 286};
  }
  if (frame) {
    rec->has_frame = true;
    rec->frame = *frame;
  }
  return rec;
}

// The recorded bytes with their header and end record.
std::vector<uint8_t> finished_bytes(const metafile_recorder& rec) {
  std::vector<uint8_t> bytes;
  write_header(rec, &bytes);
  bytes.reserve(bytes.size() + rec.body.size() + 20);
  bytes.insert(bytes.end(), rec.body.begin(), rec.body.end());
  const uint8_t eof[20] = {14, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 20, 0, 0, 0};
  bytes.insert(bytes.end(), eof, eof + sizeof eof);
  return bytes;
}

// Finds and removes under one lock, so a recording can be finished by one caller and a second one
// gets null.
std::shared_ptr<metafile_recorder> take(HDC hdc) {
  auto& t = recorder_tables();
  std::lock_guard guard(t.lock);
  auto it = t.live.find(hdc);
  if (it == t.live.end()) return nullptr;
  auto rec = it->second;
  t.live.erase(it);
  return rec;
}

}  // namespace

bool emf_begin_recording(HDC hdc, const RECT* frame) {
  auto rec = new_recorder(hdc, frame);
  auto& t = recorder_tables();
  std::lock_guard guard(t.lock);
  // False when the DC is already recording; the running recorder is kept and the new one dropped.
  return t.live.emplace(hdc, rec).second;
}

// Ends what emf_begin_recording started and leaves the DC alive, unlike CloseEnhMetaFile.
HENHMETAFILE emf_end_recording(HDC hdc) {
  auto rec = take(hdc);
  if (!rec) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  std::vector<uint8_t> bytes = finished_bytes(*rec);
  // Frees the records before the bytes are handed on, so that a large picture is not held twice
  // for longer than needed.
  rec.reset();
  return emf_adopt_bytes(std::move(bytes));
}

}  // namespace detail

HDC CreateEnhMetaFileA(HDC reference, const char* file, const RECT* frame, const char* description) {
  // Without a reference the screen is measured, and its DC is released as soon as the sizes are
  // taken.
  HDC measure = reference ? reference : GetDC(nullptr);
  auto rec = detail::new_recorder(measure, frame);
  if (!reference) ReleaseDC(nullptr, measure);
  if (file) rec->file = file;
  if (description) {
    // "application\0picture\0\0": both parts, each ended.
    const char* p = description;
    // The string must end in two zeros even with one part, because the character after each part
    // is read to see whether another follows.
    for (int part = 0; part < 2; ++part) {
      const size_t n = std::strlen(p);
      for (size_t i = 0; i < n; ++i) rec->description.push_back(static_cast<unsigned char>(p[i]));
      rec->description.push_back(0);
      p += n + 1;
      if (!*p) break;
    }
    // The last zero is dropped because write_header adds it again: "app\0pic\0\0" is kept as 7
    // units and written as 8.
    if (!rec->description.empty()) rec->description.pop_back();
  }
  HDC hdc = detail::make_metafile_dc(reference, file, frame, description);
  // The recorder enters the table only once the DC exists, so a failure here leaves no entry
  // behind.
  if (!hdc) return nullptr;
  auto& t = detail::recorder_tables();
  std::lock_guard guard(t.lock);
  t.live.emplace(hdc, rec);
  return hdc;
}

HENHMETAFILE CloseEnhMetaFile(HDC hdc) {
  // The recorder leaves the table before DeleteDC, so nothing that happens while the DC goes away
  // can add to it or drop it. It also means that a failed write below cannot be tried again with
  // this DC.
  auto rec = detail::take(hdc);
  if (!rec) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  DeleteDC(hdc);
  std::vector<uint8_t> bytes = detail::finished_bytes(*rec);
  const std::string file = std::move(rec->file);
  rec.reset();  // the records are in the bytes now
  if (!file.empty()) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
      SetLastError(errno == EACCES ? 5 : errno == ENOENT ? 3 : 29);  // denied, path not found, write fault
      return nullptr;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // own result counts too, since buffered bytes may reach the disk only then.
    if (std::fclose(out) != 0 || !written) {
      SetLastError(29);
      return nullptr;
    }
  }
  return detail::emf_adopt_bytes(std::move(bytes));
}

}  // namespace win
