// The enhanced-metafile player. Records keep their own drawing state (map
// mode, window and viewport, world transform, objects by table index); the
// player maps every coordinate itself, from logical units through the
// world and page transforms to the reference device and from there onto
// the destination rectangle, and draws through the layer's calls in the
// destination DC's own logical units. Pens and fonts are made at the scale
// in force when they are used.
#include "Platform/win/metafile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/win/handles.h"
#include "Platform/win/little_endian.h"
#include "Platform/win/flood_fill.h"
#include "Platform/win/metafile_recorder.h"
#include "Platform/win/window.h"

namespace win {

namespace {

// The fixed part of the header record, up to and including the device size in millimetres at
// offsets 80 and 84. Once sound() has passed, code may read any header field below this offset
// without another size check.
constexpr size_t HEADER_SIZE = 88;
constexpr size_t MAX_METAFILE_BYTES = size_t{1} << 30;
// Text taller than this (in destination pixels) is drawn at this height.
constexpr double MAX_FONT_PIXELS = 4096;
// Curves made of points: segments per full ellipse.
constexpr int ELLIPSE_SEGMENTS = 96;

// Holds the bytes of one loaded metafile. make() fills them once; after that players, record
// pointers and the header query just read them, so a reference to bytes stays valid for as long as
// somebody holds the shared_ptr.
struct metafile_record : handle_object {
  std::vector<uint8_t> bytes;
};

int32_t i32(const uint8_t* p) { return static_cast<int32_t>(read_u32(p)); }
// The shift is done in int and the cast brings the sign back: the bytes FF FF give 65535 and then
// -1.
int16_t i16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }
// The bits are copied rather than the pointer cast, so the alignment of p does not matter. NaN and
// infinity read as 0, which keeps a bad float in a record from spreading through the transforms.
float f32(const uint8_t* p) {
  uint32_t bits = read_u32(p);
  float value;
  std::memcpy(&value, &bits, 4);
  return std::isfinite(value) ? value : 0.0f;
}

// The header and every record's size checked: records of at least 8 bytes,
// a multiple of 4, inside the metafile.
bool sound(const std::vector<uint8_t>& bytes) {
  // The size test comes first because the reads of the signature and of the header length below
  // rely on 88 bytes being there.
  if (bytes.size() < HEADER_SIZE) return false;
  const uint8_t* p = bytes.data();
  if (read_u32(p) != 1 || read_u32(p + 40) != ENHMETA_SIGNATURE) return false;
  const uint32_t header = read_u32(p + 4);
  if (header < HEADER_SIZE || header > bytes.size() || header % 4) return false;
  size_t at = 0;
  // Playback and enumeration step through the records by their stored size without checking it
  // again, so this walk is what keeps those loops inside the buffer and, with a minimum of 8,
  // moving forward. Bytes after an end record are not looked at, and a file whose records fill it
  // exactly passes without an end record.
  while (at < bytes.size()) {
    // Compared by subtraction so that a huge stored size cannot wrap the sum: with 20 bytes left,
    // a size of 24 fails here or in the next test instead of moving past the end.
    if (bytes.size() - at < 8) return false;
    const uint32_t size = read_u32(p + at + 4);
    if (size < 8 || size % 4 || size > bytes.size() - at) return false;
    if (read_u32(p + at) == 14) return true;  // EMR_EOF
    at += size;
  }
  return true;
}

// The one way bytes become a handle: file, memory and adopted buffers all pass through here. The
// buffer is cut to the declared length before the check, so trailing bytes cannot make a good
// metafile fail. A declared length below 88 or beyond the buffer is ignored. On failure the result
// is null and the last error is ERROR_INVALID_DATA.
HENHMETAFILE make(std::vector<uint8_t> bytes) {
  // The metafile ends where its header says when that is inside the bytes.
  if (bytes.size() >= HEADER_SIZE) {
    const uint32_t declared = read_u32(bytes.data() + 48);
    if (declared >= HEADER_SIZE && declared < bytes.size()) bytes.resize(declared);
  }
  if (!sound(bytes)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  auto record = std::make_shared<metafile_record>();
  record->bytes = std::move(bytes);
  return reinterpret_cast<HENHMETAFILE>(handles::add(handle_kind::metafile, record));
}

// Looks the handle up by kind. Callers keep the returned shared_ptr while they work, so the bytes
// survive even if a callback deletes the handle halfway through an enumeration.
std::shared_ptr<metafile_record> find_metafile(HENHMETAFILE metafile) {
  return handles::find_as<metafile_record>(reinterpret_cast<uintptr_t>(metafile), handle_kind::metafile);
}

// ---- Playback ----

struct affine {
  // The default is the identity. The fields stand in the order in which a transform record stores
  // its six floats, so record() can fill one by plain aggregate initialisation.
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;  // x' = a x + c y + e, y' = b x + d y + f
  double x(double px, double py) const { return a * px + c * py + e; }
  double y(double px, double py) const { return b * px + d * py + f; }
};
// The result applies `first` and then `then`; the order matters. With first scaling by 2 and then
// moving by 10, x = 3 gives 16; the other way round it would give 26.
affine multiply(const affine& first, const affine& then) {
  affine r;
  r.a = then.a * first.a + then.c * first.b;
  r.b = then.b * first.a + then.d * first.b;
  r.c = then.a * first.c + then.c * first.d;
  r.d = then.b * first.c + then.d * first.d;
  r.e = then.a * first.e + then.c * first.f + then.e;
  r.f = then.b * first.e + then.d * first.f + then.f;
  return r;
}

// What a table entry holds: the logical description, and the layer's object
// made from it (for pens and fonts, at the scale it was made for).
struct table_object {
  // A table entry owns `made`, but copying a table_object copies just the handle. The copy given
  // to store() passes ownership along, and the table's release() deletes it. Brushes are made when
  // their record is read, pens and fonts on first use.
  enum kind_t { none, pen, brush, font, other } kind = none;
  UINT pen_style = PS_SOLID;
  double pen_width = 0;
  COLORREF color = 0;
  LOGFONTA font_description{};
  HGDIOBJ made = nullptr;
  // Scales are never negative, so -1 matches none of them and forces the first creation.
  double made_scale = -1;
};

// Objects are named by table index; stock objects by 0x80000000 | their id.
constexpr uint32_t STOCK_BIT = 0x80000000u;

// The part of the drawing state that the player keeps for itself, and what SAVEDC copies. Objects
// are held by index, not by handle, and the position is in logical units. Modes such as text
// colour or raster operation live in the DC and are saved there instead.
struct page_state {
  int map_mode = MM_TEXT;
  double window_org_x = 0, window_org_y = 0, window_ext_x = 1, window_ext_y = 1;
  double viewport_org_x = 0, viewport_org_y = 0, viewport_ext_x = 1, viewport_ext_y = 1;
  affine world;
  uint32_t pen = STOCK_BIT | BLACK_PEN, brush = STOCK_BIT | WHITE_BRUSH, font = STOCK_BIT | SYSTEM_FONT;
  int arc_direction = 1;  // AD_COUNTERCLOCKWISE
  double position_x = 0, position_y = 0;
};

// Turns records into calls on hdc_. The calls have an order: optionally record_through(), then
// begin(), the records, finish(), and destruction last. play() runs begin to finish by itself,
// while enumeration and kept handle tables drive the same steps from outside.
class player {
 public:
  // With no rectangle the records draw at their own logical units.
  player(HDC hdc, const std::vector<uint8_t>& bytes, const RECT* rect) : hdc_(hdc), bytes_(bytes) {
    const uint8_t* h = bytes.data();
    // At least 1, because the millimetre sizes are divisors below and the pixel sizes scale the
    // metric map modes. A header with zeros then still gives finite transforms.
    device_x_ = std::max(1, i32(h + 72));
    device_y_ = std::max(1, i32(h + 76));
    mm_x_ = std::max(1, i32(h + 80));
    mm_y_ = std::max(1, i32(h + 84));
    // Entry 0 stands for the metafile itself, so there is at least one entry even when the header
    // announces no handles.
    table_.resize(std::max<size_t>(1, read_u32(h + 56) & 0xFFFF));
    if (rect == nullptr) {
      update_transform();
      return;
    }
    // The frame in reference device pixels, mapped onto the rectangle.
    const double px_x = double(device_x_) / (mm_x_ * 100.0), px_y = double(device_y_) / (mm_y_ * 100.0);
    // The frame is in hundredths of a millimetre. With a device of 1920 pixels and 480 mm, one
    // frame unit is 1920 / 48000 = 0.04 pixel, so a frame from 0 to 10000 is 400 pixels wide.
    // Played into a rectangle 200 wide, playback_.a becomes 0.5.
    const double left = i32(h + 24) * px_x, top = i32(h + 28) * px_y;
    double width = (double(i32(h + 32)) - i32(h + 24)) * px_x, height = (double(i32(h + 36)) - i32(h + 28)) * px_y;
    // An empty frame would divide by zero below. The negated comparison also catches NaN. A frame
    // turned the other way keeps its sign and mirrors the picture.
    if (!(std::abs(width) > 1e-9)) width = 1;
    if (!(std::abs(height) > 1e-9)) height = 1;
    playback_.a = (rect->right - rect->left) / width;
    playback_.d = (rect->bottom - rect->top) / height;
    playback_.e = rect->left - left * playback_.a;
    // Chosen so that the frame's top left corner lands exactly on the rectangle's: top * d + f
    // gives rect->top.
    playback_.f = rect->top - top * playback_.d;
    update_transform();
  }

  ~player() {
    // Deletes what the table made. When playback saved the DC, finish() has to come before this,
    // since it deselects these objects.
    for (auto& entry : table_) release(entry);
  }

  bool play() {
    begin();
    bool ok = true;
    size_t at = 0;
    while (at + 8 <= bytes_.size()) {
      const uint8_t* r = bytes_.data() + at;
      const uint32_t type = read_u32(r), size = read_u32(r + 4);
      if (type == 14) break;  // EMR_EOF
      // A record that fails does not stop the picture; the rest is still played and the failure
      // shows just in the result.
      if (!record(type, r, size)) ok = false;
      at += size;
    }
    finish();
    return ok;
  }

  // Playback one record at a time: the DC's state set up, each record,
  // the DC's state restored.
  // Played record by record onto a metafile DC being recorded, the DC keeps
  // the state its records set: the playback adds only the records
  // themselves (a recording rebuilt from another). PlayEnhMetaFile still
  // saves and restores the DC around a whole picture.
  void record_through() { recording_ = hdc_ != nullptr && detail::recorder_of(hdc_) != nullptr; }
  // Puts the DC into the state a metafile assumes at its start, matching the defaults of
  // page_state. MM_TEXT is set because the player has already applied the map mode to the
  // coordinates it passes on. record_through() has to be called earlier, as recording_ decides
  // here and in finish() whether the DC is touched.
  void begin() {
    if (recording_) return;
    saved_dc_ = SaveDC(hdc_);
    SetMapMode(hdc_, MM_TEXT);
    SetBkMode(hdc_, OPAQUE);
    SetBkColor(hdc_, 0xFFFFFF);
    SetTextColor(hdc_, 0);
    SetPolyFillMode(hdc_, ALTERNATE);
    SetROP2(hdc_, R2_COPYPEN);
    SetTextAlign(hdc_, 0);
    SelectObject(hdc_, GetStockObject(BLACK_PEN));
    SelectObject(hdc_, GetStockObject(WHITE_BRUSH));
  }
  // Reads type and size from the record itself, so r must point at a complete record whose stored
  // size is true, as those handed to an enumeration callback are.
  bool play_record(const uint8_t* r) { return record(read_u32(r), r, read_u32(r + 4)); }
  HDC dc() const { return hdc_; }
  void finish() {
    if (recording_) return;
    // Nothing the metafile made stays selected.
    SelectObject(hdc_, GetStockObject(BLACK_PEN));
    // Stock objects replace the metafile's own before the destructor deletes them, as an object
    // should not be deleted while a DC has it selected.
    SelectObject(hdc_, GetStockObject(WHITE_BRUSH));
    SelectObject(hdc_, GetStockObject(SYSTEM_FONT));
    // Restores by the level that SaveDC returned and not by -1, so SAVEDC records left without a
    // RESTOREDC do not change which state comes back.
    if (saved_dc_) RestoreDC(hdc_, saved_dc_);
  }

 private:
  // ---- Coordinates ----

  void update_transform() {
    const page_state& s = state_;
    double wx = s.window_ext_x, wy = s.window_ext_y, vx = s.viewport_ext_x, vy = s.viewport_ext_y;
    switch (s.map_mode) {
      case MM_TEXT: wx = wy = vx = vy = 1; break;
      case MM_LOMETRIC: fixed_scale(10, &wx, &wy, &vx, &vy); break;
      case MM_HIMETRIC: fixed_scale(100, &wx, &wy, &vx, &vy); break;
      case MM_LOENGLISH: fixed_scale(100 / 25.4, &wx, &wy, &vx, &vy); break;
      case MM_HIENGLISH: fixed_scale(1000 / 25.4, &wx, &wy, &vx, &vy); break;
      case MM_TWIPS: fixed_scale(1440 / 25.4, &wx, &wy, &vx, &vy); break;
      default: break;
    }
    // A zero window extent would divide by zero; it counts as 1.
    if (wx == 0) wx = 1;
    if (wy == 0) wy = 1;
    double sx = vx / wx, sy = vy / wy;
    if (s.map_mode == MM_ISOTROPIC) {
      // Both axes take the smaller scale and keep their own direction: 2 and -3 become 2 and -2.
      const double m = std::min(std::abs(sx), std::abs(sy));
      sx = std::copysign(m, sx);
      sy = std::copysign(m, sy);
    }
    affine page;
    page.a = sx;
    page.d = sy;
    // Solves for the offset that puts the window origin on the viewport origin. With window origin
    // 100, viewport origin 20 and scale 0.5, the offset is -30, and 100 * 0.5 - 30 is 20 again.
    page.e = s.viewport_org_x - s.window_org_x * sx;
    page.f = s.viewport_org_y - s.window_org_y * sy;
    // World first, then page, then playback; swapping them would rotate or move the picture in the
    // wrong units.
    transform_ = multiply(multiply(s.world, page), playback_);
    // Lengths (pen widths, font heights) scale by the transform's size.
    scale_ = std::sqrt(std::abs(transform_.a * transform_.d - transform_.b * transform_.c));
    // The length of a mapped vertical unit vector, so that font heights follow the vertical scale
    // even when the world transform is rotated.
    scale_y_ = std::hypot(transform_.c, transform_.d);
  }

  // Sets extents that make one logical unit a fixed length on the reference device. With 480 mm,
  // 1920 pixels and 10 units per mm, 4800 units cover 1920 pixels, or 0.4 pixel per unit. The
  // negative vertical extent makes y grow upwards, as the metric and English modes define it.
  void fixed_scale(double units_per_mm, double* wx, double* wy, double* vx, double* vy) const {
    *wx = mm_x_ * units_per_mm;
    *wy = mm_y_ * units_per_mm;
    *vx = device_x_;
    *vy = -double(device_y_);
  }

  // Every mapped coordinate ends here. The limit of 100 million either way keeps the difference of
  // two results inside 32 bits, so widths and heights can be subtracted freely afterwards. NaN,
  // which clamp could not order, becomes 0, and halves round away from zero.
  static int clamp_int(double v) {
    if (!(v == v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, -1.0e8, 1.0e8)));
  }
  POINT map(double x, double y) const { return POINT{clamp_int(transform_.x(x, y)), clamp_int(transform_.y(x, y))}; }
  // Reference device units onto the destination (regions and bounds).
  POINT map_device(double x, double y) const {
    return POINT{clamp_int(playback_.x(x, y)), clamp_int(playback_.y(x, y))};
  }
  // Tells whether a rectangle stays an upright rectangle once mapped. A quarter turn counts as not
  // aligned and goes down the polygon path.
  bool axis_aligned() const { return std::abs(transform_.b) < 1e-12 && std::abs(transform_.c) < 1e-12; }
  // Maps two opposite corners and sorts them, since a metric mode or a mirrored transform may swap
  // top with bottom or left with right. Under rotation it gives the box of those two corners, not
  // of all four.
  RECT map_rect(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    POINT a = map(left, top), b = map(right, bottom);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }

  // ---- Objects ----

  void release(table_object& entry) {
    if (entry.made) DeleteObject(entry.made);
    entry = table_object{};
  }

  // Null for stock indices and for indices outside the table; an unused entry comes back with kind
  // none. The pointer goes into table_, so it must not be kept across store(), which can grow the
  // vector and move the entries.
  table_object* entry(uint32_t index) {
    if (index & STOCK_BIT || index >= table_.size()) return nullptr;
    return &table_[index];
  }

  // Takes over object.made whether or not it succeeds: a refused object is deleted here, so
  // callers need no cleanup of their own. An object already stored under the index is released
  // first.
  bool store(uint32_t index, table_object object) {
    // Index 0 is the metafile itself; a larger index than the header
    // announced grows the table, within the record count's bounds.
    if (index == 0 || index & STOCK_BIT || index > 65535) {
      if (object.made) DeleteObject(object.made);
      return false;
    }
    if (index >= table_.size()) table_.resize(index + 1);
    release(table_[index]);
    table_[index] = object;
    return true;
  }

  // The pen, brush and font of the state selected into the DC, pens and
  // fonts made at the current scale.
  void select_pen() {
    HGDIOBJ pen = nullptr;
    if (state_.pen & STOCK_BIT) {
      pen = GetStockObject(static_cast<int>(state_.pen & ~STOCK_BIT));
    } else if (table_object* e = entry(state_.pen); e && e->kind == table_object::pen) {
      if (e->made_scale != scale_ || !e->made) {
        if (e->made) {
          // The old pen may still be selected from the last drawing call, so the DC gets a stock
          // pen before the old one is deleted.
          SelectObject(hdc_, GetStockObject(BLACK_PEN));
          DeleteObject(e->made);
        }
        const double width = e->pen_width * scale_;
        // A width of 3 at scale 0.5 gives 1.5 and rounds to 2. Very thin pens round to 0, which
        // CreatePen draws one pixel wide, so a line does not vanish when the picture shrinks.
        e->made = CreatePen(static_cast<int>(e->pen_style), clamp_int(std::min(width, 1000.0)), e->color);
        e->made_scale = scale_;
      }
      pen = e->made;
    }
    if (pen) SelectObject(hdc_, pen);
  }
  void select_brush() {
    HGDIOBJ brush = nullptr;
    if (state_.brush & STOCK_BIT) brush = GetStockObject(static_cast<int>(state_.brush & ~STOCK_BIT));
    else if (table_object* e = entry(state_.brush); e && e->kind == table_object::brush) brush = e->made;
    // An index that names no usable brush leaves the DC's present brush selected; pens and fonts
    // behave the same way.
    if (brush) SelectObject(hdc_, brush);
  }
  // Works like select_pen(), but the cached font is tied to the vertical scale. The stored
  // description keeps its logical sizes, so each rebuild starts from the unrounded values.
  void select_font() {
    HGDIOBJ font = nullptr;
    if (state_.font & STOCK_BIT) {
      font = GetStockObject(static_cast<int>(state_.font & ~STOCK_BIT));
    } else if (table_object* e = entry(state_.font); e && e->kind == table_object::font) {
      if (e->made_scale != scale_y_ || !e->made) {
        if (e->made) {
          SelectObject(hdc_, GetStockObject(SYSTEM_FONT));
          DeleteObject(e->made);
        }
        LOGFONTA lf = e->font_description;
        const double height = std::min(std::abs(lf.lfHeight * scale_y_), MAX_FONT_PIXELS);
        // The sign is kept because it chooses between character height and cell height. A nonzero
        // height stays at least 1, as 0 would ask for the default size: -12 at scale 0.02 is 0.24,
        // rounds to 0 and is raised to -1.
        lf.lfHeight = lf.lfHeight < 0 ? -std::max(1, clamp_int(height)) : lf.lfHeight == 0 ? 0 : std::max(1, clamp_int(height));
        lf.lfWidth = clamp_int(std::min(std::abs(lf.lfWidth * scale_), MAX_FONT_PIXELS));
        e->made = CreateFontIndirectA(&lf);
        e->made_scale = scale_y_;
      }
      font = e->made;
    }
    if (font) SelectObject(hdc_, font);
  }
  void select_drawing() {
    select_pen();
    select_brush();
  }

  // ---- Records ----

  // Points of a POLY* record: 16-bit or 32-bit pairs from `at`, `count` of them.
  bool read_points(const uint8_t* r, uint32_t size, size_t at, uint64_t count, bool small, std::vector<POINT>* out) {
    const size_t each = small ? 4 : 8;
    if (count > (size - std::min<size_t>(at, size)) / each) return false;
    out->clear();
    out->reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
      const uint8_t* p = r + at + i * each;
      out->push_back(small ? map(i16(p), i16(p + 2)) : map(i32(p), i32(p + 4)));
    }
    return true;
  }
  // Remembers the last point unmapped, as ARCTO maps it again with whatever transform holds by
  // then. The bounds must already have been checked by read_points().
  void last_point(const uint8_t* r, size_t at, uint64_t count, bool small) {
    if (!count) return;
    const uint8_t* p = r + at + (count - 1) * (small ? 4 : 8);
    state_.position_x = small ? i16(p) : i32(p);
    state_.position_y = small ? i16(p + 2) : i32(p + 4);
  }

  // Handles the single-figure records, with the count at offset 24 and the points from 28. The
  // 16-bit types arrive here reduced by 83, so 85 becomes 2 and both widths share the switch. Too
  // few points to draw count as success.
  bool poly(uint32_t type, const uint8_t* r, uint32_t size, bool small) {
    if (size < 28) return false;
    const uint32_t count = read_u32(r + 24);
    std::vector<POINT> points;
    if (!read_points(r, size, 28, count, small, &points)) return false;
    select_drawing();
    const int n = static_cast<int>(points.size());
    switch (type) {
      case 2: return n == 0 || PolyBezier(hdc_, points.data(), n);
      case 3: return n < 2 || Polygon(hdc_, points.data(), n);
      case 4: return n < 2 || Polyline(hdc_, points.data(), n);
      case 5: {
        last_point(r, 28, count, small);
        return n == 0 || PolyBezierTo(hdc_, points.data(), n);
      }
      default: {  // POLYLINETO
        last_point(r, 28, count, small);
        for (const POINT& p : points) LineTo(hdc_, p.x, p.y);
        return true;
      }
    }
  }

  // After the figure and point totals come one count per figure and then the points of all figures
  // in one run. The first loop cuts that run into shapes, and drawing starts after all of the
  // counts have proved to fit.
  bool polypoly(const uint8_t* r, uint32_t size, bool small, bool polygons) {
    if (size < 32) return false;
    const uint32_t figures = read_u32(r + 24), total = read_u32(r + 28);
    if (figures > (size - 32) / 4) return false;
    std::vector<POINT> points;
    if (!read_points(r, size, 32 + size_t(figures) * 4, total, small, &points)) return false;
    select_drawing();
    std::vector<std::vector<POINT>> shapes;
    size_t at = 0;
    for (uint32_t i = 0; i < figures; ++i) {
      const uint32_t n = read_u32(r + 32 + i * 4);
      // `at` never passes points.size(), so the subtraction cannot wrap, and a figure claiming
      // more points than remain is refused.
      if (n > points.size() - at) return false;
      shapes.emplace_back(points.begin() + at, points.begin() + at + n);
      at += n;
    }
    if (polygons) {
      // One fill of all figures (so that holes stay holes), then the outlines.
      if (!shapes.empty()) {
        BeginPath(hdc_);
        for (const auto& shape : shapes)
          if (shape.size() >= 2) Polygon(hdc_, shape.data(), static_cast<int>(shape.size()));
        EndPath(hdc_);
        StrokeAndFillPath(hdc_);
      }
    } else {
      for (const auto& shape : shapes)
        if (shape.size() >= 2) Polyline(hdc_, shape.data(), static_cast<int>(shape.size()));
    }
    return true;
  }

  // The points of an elliptic arc in logical units, from the ray towards
  // the start point to the ray towards the end point in the arc direction.
  std::vector<POINT> arc_points(double left, double top, double right, double bottom, double sx, double sy, double ex,
                                double ey, bool whole) {
    const double cx = (left + right) / 2, cy = (top + bottom) / 2, rx = (right - left) / 2, ry = (bottom - top) / 2;
    double a0 = 0, sweep = 2 * M_PI;
    if (!whole) {
      // Angles as seen with y growing downwards: counter-clockwise on screen.
      a0 = std::atan2(-(sy - cy), sx - cx);
      double a1 = std::atan2(-(ey - cy), ex - cx);
      // The difference is moved by whole turns until its sign fits the direction. Equal rays give
      // 0 and therefore a full turn, so such an arc is a complete ellipse.
      sweep = a1 - a0;
      if (state_.arc_direction == 1) {
        while (sweep <= 0) sweep += 2 * M_PI;
      } else {
        while (sweep >= 0) sweep -= 2 * M_PI;
      }
    }
    // Segments in proportion to the sweep: a quarter turn takes 24 of the 96. At least two keep
    // very short arcs drawable.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / (2 * M_PI) * ELLIPSE_SEGMENTS)));
    std::vector<POINT> points;
    // There are steps + 1 points; the extra place is for the centre that PIE appends.
    points.reserve(steps + 2);
    for (int i = 0; i <= steps; ++i) {
      const double t = a0 + sweep * i / steps;
      points.push_back(map(cx + rx * std::cos(t), cy - ry * std::sin(t)));
    }
    return points;
  }

  bool shape(uint32_t type, const uint8_t* r, uint32_t size) {
    if (size < 24) return false;
    const int32_t l = i32(r + 8), t = i32(r + 12), rt = i32(r + 16), b = i32(r + 20);
    select_drawing();
    if (type == 43) {  // RECTANGLE
      if (axis_aligned()) {
        RECT d = map_rect(l, t, rt, b);
        return Rectangle(hdc_, d.left, d.top, d.right, d.bottom);
      }
      // A rotated or sheared rectangle is no longer one the DC can draw as a box, so its four
      // corners are mapped one by one and drawn as a polygon. The ellipse below does the same with
      // arc points.
      POINT corners[4] = {map(l, t), map(rt, t), map(rt, b), map(l, b)};
      return Polygon(hdc_, corners, 4);
    }
    if (type == 42) {  // ELLIPSE
      if (axis_aligned()) {
        RECT d = map_rect(l, t, rt, b);
        return Ellipse(hdc_, d.left, d.top, d.right, d.bottom);
      }
      auto points = arc_points(l, t, rt, b, 0, 0, 0, 0, true);
      return Polygon(hdc_, points.data(), static_cast<int>(points.size()));
    }
    if (type == 44) {  // ROUNDRECT
      if (size < 32) return false;
      RECT d = map_rect(l, t, rt, b);
      const int w = clamp_int(std::abs(i32(r + 24) * transform_.a)), h = clamp_int(std::abs(i32(r + 28) * transform_.d));
      return RoundRect(hdc_, d.left, d.top, d.right, d.bottom, w, h);
    }
    // ARC, CHORD, PIE, ARCTO: the box, then the start and end rays.
    if (size < 40) return false;
    auto points = arc_points(l, t, rt, b, i32(r + 24), i32(r + 28), i32(r + 32), i32(r + 36), false);
    if (type == 45) return Polyline(hdc_, points.data(), static_cast<int>(points.size()));
    if (type == 55) {
      // The DC's own position is set again from the logical one, because the transform may have
      // changed since the last move.
      POINT from = map(state_.position_x, state_.position_y);
      MoveToEx(hdc_, from.x, from.y, nullptr);
      for (const POINT& p : points) LineTo(hdc_, p.x, p.y);
      // ARCTO leaves the position at the arc's end, so the end ray's angle is worked out again as
      // in arc_points(), this time in logical units. The doubles keep sums and differences of
      // extreme box edges from overflowing.
      const double cx = (double(l) + rt) / 2, cy = (double(t) + b) / 2, rx = (double(rt) - l) / 2, ry = (double(b) - t) / 2;
      const double a = std::atan2(-(i32(r + 36) - cy), i32(r + 32) - cx);
      state_.position_x = cx + rx * std::cos(a);
      state_.position_y = cy - ry * std::sin(a);
      return true;
    }
    // Adding the centre makes the closed polygon a pie slice; CHORD goes without it, and the
    // polygon closes along the straight chord.
    if (type == 47) points.push_back(map((double(l) + rt) / 2, (double(t) + b) / 2));
    return Polygon(hdc_, points.data(), static_cast<int>(points.size()));
  }

  bool create_pen(const uint8_t* r, uint32_t size) {
    if (size < 28) return false;
    table_object pen;
    pen.kind = table_object::pen;
    pen.pen_style = pen_style(read_u32(r + 12));
    // Kept in logical units; select_pen() scales it at the time of use.
    pen.pen_width = std::abs(i32(r + 16));
    pen.color = read_u32(r + 24) & 0xFFFFFF;
    return store(read_u32(r + 8), pen);
  }
  static UINT pen_style(uint32_t style) {
    // Just the low four bits name the line style; the bits above them hold the pen's type, caps
    // and joins. Several dashed and dotted patterns are merged into PS_DOT, and an unlisted style
    // becomes solid.
    switch (style & 0xF) {
      case 1: return PS_DASH;
      case 2: case 3: case 4: case 8: return PS_DOT;
      case 5: return PS_NULL;
      case 6: return PS_INSIDEFRAME;
      default: return PS_SOLID;
    }
  }
  bool ext_create_pen(const uint8_t* r, uint32_t size) {
    if (size < 52) return false;
    table_object pen;
    pen.kind = table_object::pen;
    pen.pen_style = pen_style(read_u32(r + 28));
    if (read_u32(r + 36) == BS_NULL) pen.pen_style = PS_NULL;
    // A cosmetic pen is one pixel wide whatever the transform.
    const bool geometric = (read_u32(r + 28) & 0x10000) != 0;
    pen.pen_width = geometric ? std::abs(i32(r + 32)) : 0;
    pen.color = read_u32(r + 40) & 0xFFFFFF;
    return store(read_u32(r + 8), pen);
  }
  bool create_brush(const uint8_t* r, uint32_t size) {
    if (size < 24) return false;
    LOGBRUSH lb{read_u32(r + 12), read_u32(r + 16) & 0xFFFFFF, read_u32(r + 20)};
    // Styles other than solid, null and hatched are drawn solid in the colour the record gives.
    if (lb.lbStyle != BS_SOLID && lb.lbStyle != BS_NULL && lb.lbStyle != BS_HATCHED) lb.lbStyle = BS_SOLID;
    table_object brush;
    brush.kind = table_object::brush;
    brush.made = CreateBrushIndirect(&lb);
    return store(read_u32(r + 8), brush);
  }
  // A bitmap carried in a record: its info header and colour table at one
  // offset, its pixels at another.
  // A 32-bit source of an alpha blend keeps its fourth byte as alpha, which
  // the DIB reader treats as unused (record_bitmap checked the sizes).
  static void keep_source_alpha(HBITMAP source, const uint8_t* header, uint32_t header_size, const uint8_t* bits,
                                uint32_t bits_size) {
    // Applies to uncompressed 32-bit sources with a header of at least 40 bytes; for others the
    // bitmap stays as the DIB reader made it.
    if (header_size < 40 || (header[14] | header[15] << 8) != 32 || read_u32(header + 16) != BI_RGB) return;
    BITMAP description{};
    if (!GetObjectA(source, sizeof description, &description)) return;
    // Computed in 64 bits, as width * height * 4 can exceed 32 bits, and compared with the pixel
    // bytes present so that SetDIBits does not read past them.
    const uint64_t needed = uint64_t(description.bmWidth) * uint64_t(description.bmHeight) * 4;
    if (needed > bits_size) return;
    BITMAPINFO info{};
    std::memcpy(&info.bmiHeader, header, sizeof(BITMAPINFOHEADER));
    // Longer headers begin with the same 40 bytes, but their stored size would announce fields
    // that were not copied.
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    SetDIBits(nullptr, source, 0, UINT(description.bmHeight), bits, &info, DIB_RGB_COLORS);
  }
  HBITMAP record_bitmap(const uint8_t* r, uint32_t size, uint32_t off_bmi, uint32_t cb_bmi, uint32_t off_bits,
                        uint32_t cb_bits) {
    // Offsets count from the start of the record. Each length is compared with what remains after
    // its offset, so offset plus length cannot wrap around. A null result means no usable bitmap;
    // otherwise the caller must delete it.
    if (cb_bmi == 0 || off_bmi > size || cb_bmi > size - off_bmi || off_bits > size || cb_bits > size - off_bits)
      return nullptr;
    // Header and pixels may lie apart in the record, while the DIB reader wants them back to back,
    // so they are joined in a temporary buffer.
    std::vector<uint8_t> packed(r + off_bmi, r + off_bmi + cb_bmi);
    packed.insert(packed.end(), r + off_bits, r + off_bits + cb_bits);
    return read_packed_dib(packed.data(), packed.size());
  }
  bool pattern_brush(const uint8_t* r, uint32_t size) {
    if (size < 32) return false;
    HBITMAP pattern = record_bitmap(r, size, read_u32(r + 16), read_u32(r + 20), read_u32(r + 24), read_u32(r + 28));
    if (!pattern) return false;
    table_object brush;
    brush.kind = table_object::brush;
    brush.made = CreatePatternBrush(pattern);
    DeleteObject(pattern);
    return store(read_u32(r + 8), brush);
  }
  bool create_font(const uint8_t* r, uint32_t size) {
    // 104 is the 40 bytes before the face name plus 32 UTF-16 units of it, so the loop below stays
    // inside the record.
    if (size < 104) return false;
    table_object font;
    font.kind = table_object::font;
    LOGFONTA& lf = font.font_description;
    lf.lfHeight = i32(r + 12);
    lf.lfWidth = i32(r + 16);
    lf.lfEscapement = i32(r + 20);
    lf.lfOrientation = i32(r + 24);
    lf.lfWeight = i32(r + 28);
    lf.lfItalic = r[32];
    lf.lfUnderline = r[33];
    lf.lfStrikeOut = r[34];
    lf.lfCharSet = r[35];
    lf.lfOutPrecision = r[36];
    lf.lfClipPrecision = r[37];
    lf.lfQuality = r[38];
    lf.lfPitchAndFamily = r[39];
    // The face name: UTF-16 kept to its ASCII letters.
    int n = 0;
    for (int i = 0; i < LF_FACESIZE - 1; ++i) {
      const uint16_t c = static_cast<uint16_t>(r[40 + 2 * i] | r[41 + 2 * i] << 8);
      if (!c) break;
      // Characters beyond ASCII are left out rather than replaced, so n can fall behind i. The
      // terminator always fits, since at most LF_FACESIZE - 1 characters are stored.
      if (c < 0x80) lf.lfFaceName[n++] = static_cast<char>(c);
    }
    lf.lfFaceName[n] = 0;
    return store(read_u32(r + 8), font);
  }
  // Just notes the index in state_. The DC gets the object when a drawing record calls
  // select_pen(), select_brush() or select_font(), by which time the scale is known.
  bool select_object(uint32_t index) {
    if (index & STOCK_BIT) {
      const uint32_t id = index & ~STOCK_BIT;
      if (id <= 5 || id == DC_BRUSH) state_.brush = index;
      else if (id <= 8 || id == DC_PEN) state_.pen = index;
      else if (id >= 10 && id <= 17) state_.font = index;
      else return id == 15;  // the default palette
      return true;
    }
    table_object* e = entry(index);
    if (!e) return false;
    switch (e->kind) {
      case table_object::pen: state_.pen = index; return true;
      case table_object::brush: state_.brush = index; return true;
      case table_object::font: state_.font = index; return true;
      case table_object::other: return true;
      default: return false;
    }
  }
  bool delete_object(uint32_t index) {
    table_object* e = entry(index);
    if (!e || index == 0) return false;
    // The DC lets it go first.
    SelectObject(hdc_, GetStockObject(BLACK_PEN));
    SelectObject(hdc_, GetStockObject(WHITE_BRUSH));
    SelectObject(hdc_, GetStockObject(SYSTEM_FONT));
    if (state_.pen == index) state_.pen = STOCK_BIT | BLACK_PEN;
    if (state_.brush == index) state_.brush = STOCK_BIT | WHITE_BRUSH;
    // The state must not go on naming a released entry, so a deleted current object falls back to
    // the stock one of its kind.
    if (state_.font == index) state_.font = STOCK_BIT | SYSTEM_FONT;
    release(*e);
    return true;
  }

  // Shared by the narrow and wide text records. A string reaching outside the record fails, but an
  // advance array that does so is merely ignored, and the text then uses the font's own advances.
  bool text(const uint8_t* r, uint32_t size, bool wide) {
    if (size < 76) return false;
    const uint32_t chars = read_u32(r + 44), offset = read_u32(r + 48), options = read_u32(r + 52), off_dx = read_u32(r + 72);
    const size_t unit = wide ? 2 : 1;
    if (offset > size || chars > (size - offset) / unit || chars > 65536) return false;
    POINT at = map(i32(r + 36), i32(r + 40));
    RECT box{};
    // Options other than an opaque background and clipping are dropped, and the rectangle is read
    // and passed on just when one of these two is set.
    const UINT kept = options & (ETO_OPAQUE | ETO_CLIPPED);
    if (kept) box = map_rect(i32(r + 56), i32(r + 60), i32(r + 64), i32(r + 68));
    std::vector<int> dx;
    if (off_dx && chars && off_dx <= size && chars <= (size - off_dx) / 4) {
      // Advances in destination units, rounded along the run so that the
      // errors do not add up.
      dx.resize(chars);
      double sum = 0;
      int placed = 0;
      for (uint32_t i = 0; i < chars; ++i) {
        sum += i32(r + off_dx + i * 4) * std::abs(transform_.a);
        // Advances of 3 at scale 0.5 run to 1.5, 3 and 4.5, rounded to 2, 3 and 5, so dx holds 2,
        // 1, 2 and the run is 5 long. Rounding each advance by itself would give 6.
        const int next = clamp_int(sum);
        dx[i] = next - placed;
        placed = next;
      }
    }
    select_font();
    const int* advances = dx.empty() ? nullptr : dx.data();
    if (wide) {
      std::u16string string(chars, u'\0');
      // Each unit is put together from two bytes, as nothing requires the string's offset to be
      // aligned for char16_t.
      for (uint32_t i = 0; i < chars; ++i) string[i] = static_cast<char16_t>(r[offset + 2 * i] | r[offset + 2 * i + 1] << 8);
      return ExtTextOutW(hdc_, at.x, at.y, kept, kept ? &box : nullptr, string.data(), chars, advances);
    }
    return ExtTextOutA(hdc_, at.x, at.y, kept, kept ? &box : nullptr, reinterpret_cast<const char*>(r + offset), chars,
                       advances);
  }

  // BITBLT and STRETCHBLT (with or without a source bitmap), STRETCHDIBITS,
  // SETDIBITSTODEVICE and ALPHABLEND.
  bool blit(uint32_t type, const uint8_t* r, uint32_t size) {
    int32_t x, y, w, h, sx, sy, sw, sh;
    uint32_t rop, off_bmi, cb_bmi, off_bits, cb_bits;
    if (type == 81 || type == 80) {  // STRETCHDIBITS, SETDIBITSTODEVICE
      if (size < 76) return false;
      x = i32(r + 24), y = i32(r + 28), sx = i32(r + 32), sy = i32(r + 36), sw = i32(r + 40), sh = i32(r + 44);
      off_bmi = read_u32(r + 48), cb_bmi = read_u32(r + 52), off_bits = read_u32(r + 56), cb_bits = read_u32(r + 60);
      if (type == 81) {
        if (size < 80) return false;
        rop = read_u32(r + 68), w = i32(r + 72), h = i32(r + 76);
      } else {
        rop = SRCCOPY, w = sw, h = sh;
      }
    } else {
      if (size < 100) return false;
      x = i32(r + 24), y = i32(r + 28), w = i32(r + 32), h = i32(r + 36), rop = read_u32(r + 40);
      sx = i32(r + 44), sy = i32(r + 48);
      off_bmi = read_u32(r + 84), cb_bmi = read_u32(r + 88), off_bits = read_u32(r + 92), cb_bits = read_u32(r + 96);
      // BITBLT has no source size and so copies at the logical size of the destination; the other
      // types of this layout store theirs at 100 and 104.
      sw = w, sh = h;
      if (type != 76) {
        if (size < 108) return false;
        sw = i32(r + 100), sh = i32(r + 104);
      }
    }
    // The far corner is added in double, since x + w of two extreme 32-bit values would overflow.
    POINT a = map(x, y), b = map(double(x) + w, double(y) + h);
    select_brush();
    // No source bitmap means a pure pattern operation, done with the brush just selected. Alpha
    // and transparent blends cannot work without a source and fail.
    if (cb_bmi == 0) {
      if (type == 114 || type == 116) return false;
      RECT d{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
      return PatBlt(hdc_, d.left, d.top, d.right - d.left, d.bottom - d.top, rop);
    }
    HBITMAP source = record_bitmap(r, size, off_bmi, cb_bmi, off_bits, cb_bits);
    if (!source) return false;
    if (type == 114) keep_source_alpha(source, r + off_bmi, cb_bmi, r + off_bits, cb_bits);
    // Packed DIBs read top-down: a bottom-up source counts its rows from
    // the bottom.
    BITMAP description{};
    GetObjectA(source, sizeof description, &description);
    if (type == 81 || type == 80) {
      const int32_t header_height = i32(r + off_bmi + 8);
      // Counted in 64 bits: a hostile row and height may lie anywhere; a
      // source so far off the bitmap copies nothing either way.
      if (header_height > 0 && cb_bmi >= 12)
        sy = int32_t(std::clamp<int64_t>(int64_t(description.bmHeight) - sy - sh, INT32_MIN, INT32_MAX));
    }
    HDC memory = CreateCompatibleDC(hdc_);
    HGDIOBJ old = SelectObject(memory, source);
    BOOL ok;
    if (type == 114) {
      // An alpha blend record keeps the four bytes of its blend function where other records have
      // the raster operation: operation, flags, constant alpha and alpha format, lowest byte
      // first.
      BLENDFUNCTION blend{BYTE(rop), BYTE(rop >> 8), BYTE(rop >> 16), BYTE(rop >> 24)};
      RECT d{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
      ok = AlphaBlend(hdc_, d.left, d.top, d.right - d.left, d.bottom - d.top, memory, sx, sy, sw, sh, blend);
    } else if (type == 116) {  // TRANSPARENTBLT: the field of the raster operation holds the colour key
      RECT d{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
      ok = TransparentBlt(hdc_, d.left, d.top, d.right - d.left, d.bottom - d.top, memory, sx, sy, sw, sh, rop);
    } else {
      // The extents keep their signs, unlike the sorted rectangles above, so a mirrored mapping
      // mirrors the image.
      ok = StretchBlt(hdc_, a.x, a.y, b.x - a.x, b.y - a.y, memory, sx, sy, sw, sh, rop);
    }
    // The bitmap has to leave the memory DC before either is deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(source);
    return ok;
  }

  // Region data: the header, then rectangles in reference device units.
  HRGN region_of(const uint8_t* data, size_t size) {
    if (size < 32) return nullptr;
    const uint32_t count = read_u32(data + 8);
    if (count > (size - 32) / 16) return nullptr;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* p = data + 32 + i * 16;
      POINT a = map_device(i32(p), i32(p + 4)), b = map_device(i32(p + 8), i32(p + 12));
      HRGN part = CreateRectRgn(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
      CombineRgn(region, region, part, RGN_OR);
      DeleteObject(part);
    }
    return region;
  }

  bool select_clip_region(const uint8_t* r, uint32_t size) {
    if (size < 16) return false;
    const uint32_t length = read_u32(r + 8);
    const int mode = i32(r + 12);
    if (length > size - 16) return false;
    if (length == 0) {
      // Only a copy may name no region: the clip is removed.
      if (mode != RGN_COPY) return false;
      SelectClipRgn(hdc_, nullptr);
      return true;
    }
    HRGN region = region_of(r + 16, length);
    if (!region) return false;
    // Mapped to device pixels of the destination when it has its own
    // mapping.
    const bool ok = ExtSelectClipRgn(hdc_, region, mode) != ERROR_REGION;
    DeleteObject(region);
    return ok;
  }

  bool fill_region(uint32_t type, const uint8_t* r, uint32_t size) {
    // Where the region data starts depends on the type: FILLRGN has a brush index before it,
    // FRAMERGN a brush index and the frame's width and height, INVERTRGN and PAINTRGN neither.
    const size_t data_at = type == 71 ? 32 : type == 72 ? 40 : 28;
    if (size < data_at) return false;
    const uint32_t length = read_u32(r + 24);
    if (length > size - data_at) return false;
    HRGN region = region_of(r + data_at, length);
    if (!region) return false;
    HBRUSH brush = nullptr;
    if (type == 71 || type == 72) {
      // These two types name their brush in the record and leave the state's current brush alone.
      // If the index names no brush, nothing is drawn and the record still counts as played.
      const uint32_t index = read_u32(r + 28);
      if (index & STOCK_BIT) brush = GetStockObject(static_cast<int>(index & ~STOCK_BIT));
      else if (table_object* e = entry(index); e && e->kind == table_object::brush) brush = e->made;
    } else {
      select_brush();
    }
    // The region's rectangles, filled, inverted or framed one by one.
    RECT box{};
    GetRgnBox(region, &box);
    const uint8_t* data = r + data_at;
    // This count needs no second check, because region_of() returned a region and so has verified
    // it against the length.
    const uint32_t count = read_u32(data + 8);
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* p = data + 32 + i * 16;
      POINT a = map_device(i32(p), i32(p + 4)), b = map_device(i32(p + 8), i32(p + 12));
      RECT d{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
      if (type == 73) InvertRect(hdc_, &d);
      else if (type == 72) { if (brush) FrameRect(hdc_, &d, brush); }
      else if (type == 71) { if (brush) FillRect(hdc_, &d, brush); }
      else PatBlt(hdc_, d.left, d.top, d.right - d.left, d.bottom - d.top, PATCOPY);
    }
    DeleteObject(region);
    return true;
  }

  // The vertices, 16 bytes each from offset 36, are followed by the mesh: three indices per
  // triangle or two per rectangle. For 4 vertices and 2 triangles the record needs 36 + 64 + 24 =
  // 124 bytes.
  bool gradient(const uint8_t* r, uint32_t size) {
    if (size < 36) return false;
    const uint32_t vertices = read_u32(r + 24), meshes = read_u32(r + 28), mode = read_u32(r + 32);
    if (vertices > (size - 36) / 16) return false;
    const size_t mesh_size = mode == GRADIENT_FILL_TRIANGLE ? 12 : 8;
    if (meshes > (size - 36 - vertices * 16) / mesh_size) return false;
    std::vector<TRIVERTEX> points(vertices);
    for (uint32_t i = 0; i < vertices; ++i) {
      const uint8_t* p = r + 36 + i * 16;
      POINT d = map(i32(p), i32(p + 4));
      points[i] = TRIVERTEX{d.x, d.y, uint16_t(p[8] | p[9] << 8), uint16_t(p[10] | p[11] << 8),
                            uint16_t(p[12] | p[13] << 8), uint16_t(p[14] | p[15] << 8)};
    }
    std::vector<uint32_t> mesh(meshes * (mesh_size / 4));
    for (size_t i = 0; i < mesh.size(); ++i) {
      mesh[i] = read_u32(r + 36 + vertices * 16 + i * 4);
      // GradientFill uses the indices to pick from points, so an index past the vertices refuses
      // the whole record before anything is drawn.
      if (mesh[i] >= vertices) return false;
    }
    if (points.empty() || mesh.empty()) return true;
    return GradientFill(hdc_, points.data(), vertices, mesh.data(), meshes, mode);
  }

  bool poly_draw(const uint8_t* r, uint32_t size, bool small) {
    if (size < 28) return false;
    const uint32_t count = read_u32(r + 24);
    std::vector<POINT> points;
    if (!read_points(r, size, 28, count, small, &points)) return false;
    const size_t types_at = 28 + size_t(count) * (small ? 4 : 8);
    // One type byte per point follows the points. read_points() has shown that the points fit, so
    // types_at cannot exceed size here.
    if (count > size - types_at) return false;
    select_drawing();
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t kind = r[types_at + i];
      switch (kind & ~1) {
        case 6: MoveToEx(hdc_, points[i].x, points[i].y, nullptr); break;
        case 2: LineTo(hdc_, points[i].x, points[i].y); break;
        case 4:
          if (i + 2 < count) {
            PolyBezierTo(hdc_, &points[i], 3);
            // The curve uses this point and the next two; the loop's own step then moves past the
            // third.
            i += 2;
          }
          break;
        default: return false;
      }
      if (kind & 1) CloseFigure(hdc_);
    }
    last_point(r, 28, count, small);
    return true;
  }

  // Sends one record to its handler. True means played or deliberately ignored; false means
  // malformed, unknown or refused by a drawing call. The size is what the record states, and each
  // handler tests it before reading its fields.
  bool record(uint32_t type, const uint8_t* r, uint32_t size) {
    // Gives 0 for a field beyond the record's end, so a short record cannot cause a read outside
    // it.
    auto arg = [&](size_t at) -> int32_t { return size >= at + 4 ? i32(r + at) : 0; };
    const bool has8 = size >= 12, has16 = size >= 16;
    switch (type) {
      case 1: return true;  // the header
      case 2: case 3: case 4: case 5: case 6: return poly(type, r, size, false);
      case 85: case 86: case 87: case 88: case 89: return poly(type - 83, r, size, true);
      case 7: return polypoly(r, size, false, false);
      case 8: return polypoly(r, size, false, true);
      case 90: return polypoly(r, size, true, false);
      case 91: return polypoly(r, size, true, true);
      case 56: return poly_draw(r, size, false);
      case 92: return poly_draw(r, size, true);
      case 9: case 10: case 11: case 12: {  // window and viewport extents and origins
        if (!has16) return false;
        const double x = arg(8), y = arg(12);
        page_state& s = state_;
        if (type == 9) {
          // In map modes with fixed scales extents have no effect, and the record succeeds without
          // changing anything. Origins count in every mode and so are not filtered.
          if (s.map_mode != MM_ISOTROPIC && s.map_mode != MM_ANISOTROPIC) return true;
          if (x == 0 || y == 0) return false;
          s.window_ext_x = x, s.window_ext_y = y;
        } else if (type == 11) {
          if (s.map_mode != MM_ISOTROPIC && s.map_mode != MM_ANISOTROPIC) return true;
          if (x == 0 || y == 0) return false;
          s.viewport_ext_x = x, s.viewport_ext_y = y;
        } else if (type == 10) {
          s.window_org_x = x, s.window_org_y = y;
        } else {
          s.viewport_org_x = x, s.viewport_org_y = y;
        }
        update_transform();
        return true;
      }
      case 31: case 32: {  // SCALEVIEWPORTEXTEX, SCALEWINDOWEXTEX
        if (size < 24) return false;
        const double xn = arg(8), xd = arg(12), yn = arg(16), yd = arg(20);
        if (xd == 0 || yd == 0 || xn == 0 || yn == 0) return false;
        page_state& s = state_;
        if (s.map_mode != MM_ISOTROPIC && s.map_mode != MM_ANISOTROPIC) return true;
        if (type == 31) s.viewport_ext_x = s.viewport_ext_x * xn / xd, s.viewport_ext_y = s.viewport_ext_y * yn / yd;
        else s.window_ext_x = s.window_ext_x * xn / xd, s.window_ext_y = s.window_ext_y * yn / yd;
        update_transform();
        return true;
      }
      case 17: {  // SETMAPMODE
        if (!has8) return false;
        const int mode = arg(8);
        if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return false;
        // Extents set under MM_ANISOTROPIC survive the switch to MM_ISOTROPIC; coming from other
        // modes they are replaced.
        if (mode == MM_ISOTROPIC && state_.map_mode != MM_ANISOTROPIC) {
          // Isotropic starts from the metric page, as Windows does.
          state_.window_ext_x = mm_x_ * 10.0, state_.window_ext_y = mm_y_ * 10.0;
          state_.viewport_ext_x = device_x_, state_.viewport_ext_y = -double(device_y_);
        }
        state_.map_mode = mode;
        update_transform();
        return true;
      }
      case 35: case 36: {  // SETWORLDTRANSFORM, MODIFYWORLDTRANSFORM
        if (size < 32) return false;
        affine x{f32(r + 8), f32(r + 12), f32(r + 16), f32(r + 20), f32(r + 24), f32(r + 28)};
        if (type == 35) {
          state_.world = x;
        } else {
          if (size < 36) return false;
          switch (read_u32(r + 32)) {
            case MWT_IDENTITY: state_.world = affine{}; break;
            // Left multiplication applies the record's matrix before the present world transform,
            // right multiplication after it. With a world scaling by 2 and a matrix moving by 10,
            // the point 0 goes to 20 on the left and to 10 on the right.
            case MWT_LEFTMULTIPLY: state_.world = multiply(x, state_.world); break;
            case MWT_RIGHTMULTIPLY: state_.world = multiply(state_.world, x); break;
            case 4: state_.world = x; break;  // MWT_SET
            default: return false;
          }
        }
        update_transform();
        return true;
      }
      case 33: {  // SAVEDC
        if (saved_.size() >= 4096) return false;
        // The player's stack and the DC's grow and shrink together, because each holds half of the
        // state. The limit of 4096 bounds the memory that a file of nothing but SAVEDC records can
        // take.
        saved_.push_back(state_);
        SaveDC(hdc_);
        return true;
      }
      case 34: {  // RESTOREDC: relative, -1 the last saved state
        if (!has8) return false;
        const int32_t relative = arg(8);
        // The negation is done in 64 bits, as the lowest 32-bit value has no positive counterpart.
        // The test also keeps the sum below from going under zero.
        if (relative >= 0 || size_t(-int64_t(relative)) > saved_.size()) return false;
        // With three saved states and -2, keep is 1: the second state returns, and it and the
        // newer one are dropped.
        const size_t keep = saved_.size() + relative;
        state_ = saved_[keep];
        saved_.resize(keep);
        RestoreDC(hdc_, relative);
        update_transform();
        return true;
      }
      case 53: {  // EXTFLOODFILL
        if (size < 24) return false;
        POINT p = map(arg(8), arg(12));
        select_brush();
        return ExtFloodFill(hdc_, p.x, p.y, read_u32(r + 16) & 0xFFFFFF, read_u32(r + 20)) != FALSE;
      }
      case 70: {  // GDICOMMENT: kept when played onto a metafile DC
        if (size < 12 || read_u32(r + 8) > size - 12) return false;
        return GdiComment(hdc_, read_u32(r + 8), r + 12) != FALSE;
      }
      case 13: case 16: case 23: case 48: case 49: case 50: case 51: case 52: case 58: case 98: case 99:
      case 100: case 101: case 102: case 110: case 115: case 120: case 121: case 122:
        return true;  // brush origin, mapper flags, colour adjustment, palettes, miter limit, comments, ICM, layout
      case 15: {  // SETPIXELV
        if (size < 20) return false;
        POINT p = map(arg(8), arg(12));
        SetPixel(hdc_, p.x, p.y, read_u32(r + 16) & 0xFFFFFF);
        return true;
      }
      case 18: return has8 && SetBkMode(hdc_, arg(8)) != 0;
      case 19: return has8 && SetPolyFillMode(hdc_, arg(8)) != 0;
      case 20: return has8 && SetROP2(hdc_, arg(8)) != 0;
      case 21: return has8 && SetStretchBltMode(hdc_, arg(8)) != 0;
      case 22: return has8 && SetTextAlign(hdc_, static_cast<UINT>(arg(8))) != 0xFFFFFFFFu;
      case 24: return has8 && SetTextColor(hdc_, read_u32(r + 8) & 0xFFFFFF) != CLR_INVALID;
      case 25: return has8 && SetBkColor(hdc_, read_u32(r + 8) & 0xFFFFFF) != CLR_INVALID;
      case 57: {  // SETARCDIRECTION
        if (!has8 || (arg(8) != 1 && arg(8) != 2)) return false;
        state_.arc_direction = arg(8);
        return true;
      }
      case 27: case 54: {  // MOVETOEX, LINETO
        if (!has16) return false;
        // The logical position is kept beside the DC's mapped one. The line itself starts from the
        // DC's position, which was mapped when that earlier point was set.
        state_.position_x = arg(8), state_.position_y = arg(12);
        POINT p = map(arg(8), arg(12));
        if (type == 27) return MoveToEx(hdc_, p.x, p.y, nullptr);
        select_pen();
        return LineTo(hdc_, p.x, p.y);
      }
      case 29: case 30: {  // EXCLUDECLIPRECT, INTERSECTCLIPRECT
        if (size < 24) return false;
        RECT d = map_rect(arg(8), arg(12), arg(16), arg(20));
        if (type == 30) return IntersectClipRect(hdc_, d.left, d.top, d.right, d.bottom) != ERROR_REGION;
        HRGN cut = CreateRectRgn(d.left, d.top, d.right, d.bottom);
        const bool ok = ExtSelectClipRgn(hdc_, cut, RGN_DIFF) != ERROR_REGION;
        DeleteObject(cut);
        return ok;
      }
      case 26: return true;  // OFFSETCLIPRGN: rare; the clip stays
      case 75: return select_clip_region(r, size);
      case 37: return has8 && select_object(read_u32(r + 8));
      case 40: return has8 && delete_object(read_u32(r + 8));
      case 38: return create_pen(r, size);
      case 95: return ext_create_pen(r, size);
      case 39: return create_brush(r, size);
      case 93: case 94: return pattern_brush(r, size);
      case 82: return create_font(r, size);
      case 42: case 43: case 44: case 45: case 46: case 47: case 55: return shape(type, r, size);
      case 41: {  // ANGLEARC: a line to the arc's start, then the arc
        if (size < 28) return false;
        const double cx = arg(8), cy = arg(12), radius = read_u32(r + 16), start = f32(r + 20), sweep = f32(r + 24);
        // Angles a file cannot mean (not finite) draw nothing; a sweep of many
        // turns is drawn with at most four turns' segments.
        if (!std::isfinite(start) || !std::isfinite(sweep)) return true;
        select_pen();
        // A sweep of 90 degrees takes 24 segments. The limit of 384 applies before the cast, so a
        // huge sweep neither overflows int nor loops for long.
        const double segments = std::min(std::ceil(std::abs(sweep) / 360.0 * ELLIPSE_SEGMENTS), 4.0 * ELLIPSE_SEGMENTS);
        const int steps = std::max(2, static_cast<int>(segments));
        for (int i = 0; i <= steps; ++i) {
          const double t = (start + sweep * i / steps) * M_PI / 180;
          // The vertical part is subtracted because y grows downwards, which makes positive sweeps
          // run counter-clockwise. The first pass draws the line from the old position to the
          // arc's start, and the last leaves the position at its end.
          state_.position_x = cx + radius * std::cos(t), state_.position_y = cy - radius * std::sin(t);
          POINT p = map(state_.position_x, state_.position_y);
          LineTo(hdc_, p.x, p.y);
        }
        return true;
      }
      case 59: return BeginPath(hdc_);
      case 60: return EndPath(hdc_);
      case 61: return CloseFigure(hdc_);
      // Pens and brushes reach the DC just when needed, so they are selected here, when the path
      // is painted, and not when it was built.
      case 62: select_drawing(); return FillPath(hdc_);
      case 63: select_drawing(); return StrokeAndFillPath(hdc_);
      case 64: select_drawing(); return StrokePath(hdc_);
      case 65: return true;  // FLATTENPATH: paths are points already
      case 66: select_pen(); return WidenPath(hdc_);
      case 67: return has8 && SelectClipPath(hdc_, arg(8));
      case 68: return AbortPath(hdc_);
      case 71: case 72: case 73: case 74: return fill_region(type, r, size);
      case 76: case 77: case 80: case 81: case 114: case 116: return blit(type, r, size);
      case 83: return text(r, size, false);
      case 84: return text(r, size, true);
      case 118: return gradient(r, size);
      default: return false;
    }
  }

  HDC hdc_;
  bool recording_ = false;
  int saved_dc_ = 0;
  // A reference, not a copy: whoever makes a player must keep the metafile record alive for longer
  // than the player.
  const std::vector<uint8_t>& bytes_;
  int device_x_ = 1, device_y_ = 1, mm_x_ = 1, mm_y_ = 1;
  // playback_ is fixed by the constructor; transform_ and the two scales below are derived from it
  // and state_ by update_transform().
  affine playback_, transform_;
  double scale_ = 1, scale_y_ = 1;
  page_state state_;
  std::vector<page_state> saved_;
  std::vector<table_object> table_;
};

}  // namespace

namespace detail {
// Takes over a finished buffer, with the same checks as a file gets; null when they fail.
HENHMETAFILE emf_adopt_bytes(std::vector<uint8_t>&& bytes) { return make(std::move(bytes)); }
}  // namespace detail

HENHMETAFILE GetEnhMetaFileA(const char* name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::FILE* file = std::fopen(name, "rb");
  if (!file) {
    SetLastError(errno == ENOENT ? 2 : errno == EACCES ? 5 : 31);  // not found, access denied, general failure
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  size_t got;
  // Reading stops once the limit is reached. What has been read by then goes through make() like
  // any other buffer, which decides whether it is usable.
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && bytes.size() < MAX_METAFILE_BYTES)
    bytes.insert(bytes.end(), buffer, buffer + got);
  // The error flag must be read before fclose, after which the stream no longer exists. It tells a
  // read error from the plain end of the file, as fread returns 0 for both.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    SetLastError(30);  // ERROR_READ_FAULT
    return nullptr;
  }
  return make(std::move(bytes));
}

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data) {
  if (!data || size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return make(std::vector<uint8_t>(data, data + size));
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) {
  // The lookup by kind keeps a handle of another type from being removed through this call.
  if (!find_metafile(metafile)) return FALSE;
  return handles::remove(reinterpret_cast<uintptr_t>(metafile));
}

// Without a buffer it returns the size needed; with a short one it fills the part that fits and
// returns that length. The fields come from the first 88 bytes, and any later field of the
// structure stays zero.
UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header) {
  auto record = find_metafile(metafile);
  if (!record) return 0;
  if (!header) return sizeof(ENHMETAHEADER);
  ENHMETAHEADER h{};
  const uint8_t* p = record->bytes.data();
  h.iType = read_u32(p);
  h.nSize = read_u32(p + 4);
  h.rclBounds = RECT{i32(p + 8), i32(p + 12), i32(p + 16), i32(p + 20)};
  h.rclFrame = RECT{i32(p + 24), i32(p + 28), i32(p + 32), i32(p + 36)};
  h.dSignature = read_u32(p + 40);
  h.nVersion = read_u32(p + 44);
  // The length actually held, since make() accepts files whose header states another one.
  h.nBytes = static_cast<DWORD>(record->bytes.size());
  h.nRecords = read_u32(p + 52);
  h.nHandles = static_cast<WORD>(p[56] | p[57] << 8);
  h.nDescription = read_u32(p + 60);
  h.offDescription = read_u32(p + 64);
  h.nPalEntries = read_u32(p + 68);
  h.szlDevice = SIZE{i32(p + 72), i32(p + 76)};
  h.szlMillimeters = SIZE{i32(p + 80), i32(p + 84)};
  const UINT n = std::min<UINT>(size, sizeof h);
  std::memcpy(header, &h, n);
  return n;
}

UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* data) {
  auto record = find_metafile(metafile);
  if (!record) return 0;
  const UINT total = static_cast<UINT>(record->bytes.size());
  if (!data) return total;
  // A buffer that is too small gets nothing, not a part; the caller sees 0.
  if (size < total) return 0;
  std::memcpy(data, record->bytes.data(), total);
  return total;
}

// Hands each record, the end record included, to the callback, which may play it by passing the
// table on to PlayEnhMetaFileRecord. The table is in truth the player. Records point straight into
// the metafile's bytes and must not be changed. A callback returning 0 ends the loop and makes the
// result FALSE.
BOOL EnumEnhMetaFile(HDC hdc, HENHMETAFILE metafile, ENHMFENUMPROC callback, LPARAM data, const RECT* rect) {
  auto record = find_metafile(metafile);
  if (!record || !callback || (hdc && GetDeviceCaps(hdc, BITSPIXEL) == 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const RECT whole{0, 0, 1, 1};
  std::unique_ptr<player> p;
  if (hdc) {
    p = std::make_unique<player>(hdc, record->bytes, rect);
    p->record_through();
    p->begin();
  } else {
    // Enumeration without a DC still needs a table to hand over. This player gets a unit
    // rectangle, and begin() and finish() are skipped because there is no DC to prepare or
    // restore.
    p = std::make_unique<player>(nullptr, record->bytes, &whole);
  }
  const std::vector<uint8_t>& bytes = record->bytes;
  const int objects = std::max(1, int(read_u32(bytes.data() + 56) & 0xFFFF));
  BOOL ok = TRUE;
  size_t at = 0;
  while (at + 8 <= bytes.size()) {
    const uint8_t* r = bytes.data() + at;
    const uint32_t size = read_u32(r + 4);
    if (!callback(hdc, reinterpret_cast<HANDLETABLE*>(p.get()), reinterpret_cast<const ENHMETARECORD*>(r), objects,
                  data)) {
      ok = FALSE;
      break;
    }
    if (read_u32(r) == 14) break;  // EMR_EOF
    at += size;
  }
  // Has to run before p goes out of scope, so that the DC has let go of the table's objects when
  // the player deletes them.
  if (hdc) p->finish();
  return ok;
}

namespace {

// The tables made by create_handle_table, each with the metafile it reads.
struct kept_table {
  // Keeps the bytes alive for the player, which just refers to them; the handle itself may be
  // deleted while the table is in use. Declared first, so it is destroyed after the player.
  std::shared_ptr<metafile_record> metafile;
  std::unique_ptr<player> playback;
};
std::vector<kept_table>& kept_tables() {
  static std::vector<kept_table> tables;
  return tables;
}

}  // namespace

// Makes a player that outlives the call, so that records can be played singly, and prepares the DC
// at once. Each table must be given back through delete_handle_table(), which is what restores the
// DC and frees the objects.
HANDLETABLE* create_handle_table(HDC hdc, HENHMETAFILE metafile, const RECT* rect) {
  auto record = find_metafile(metafile);
  if (!record || !hdc || GetDeviceCaps(hdc, BITSPIXEL) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  kept_table table{record, std::make_unique<player>(hdc, record->bytes, rect)};
  table.playback->record_through();
  table.playback->begin();
  // The address of the player on the heap, not of its vector element, so it stays valid when the
  // vector grows or another table is erased.
  player* made = table.playback.get();
  kept_tables().push_back(std::move(table));
  return reinterpret_cast<HANDLETABLE*>(made);
}

BOOL delete_handle_table(HANDLETABLE* table) {
  auto& tables = kept_tables();
  for (auto it = tables.begin(); it != tables.end(); ++it) {
    // Compares addresses without looking into the table, so a pointer that is not in the list just
    // yields FALSE.
    if (reinterpret_cast<HANDLETABLE*>(it->playback.get()) != table) continue;
    it->playback->finish();
    tables.erase(it);
    return TRUE;
  }
  return FALSE;
}

BOOL PlayEnhMetaFileRecord(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, UINT) {
  if (!hdc || !table || !record) return FALSE;
  // The cast is unchecked: the table must come from create_handle_table() or from a running
  // enumeration, and must not have been deleted since.
  auto* playback = reinterpret_cast<player*>(table);
  // The player draws on the DC it was made for, so another DC is refused rather than silently
  // replaced.
  if (playback->dc() != hdc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return playback->play_record(reinterpret_cast<const uint8_t*>(record)) ? TRUE : FALSE;
}

BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE metafile, const RECT* rect) {
  auto record = find_metafile(metafile);
  if (!record || !rect || GetDeviceCaps(hdc, BITSPIXEL) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A local player is enough here: play() saves and restores the DC, and the destructor then
  // deletes the objects. Unlike enumeration, this call insists on a rectangle.
  player p(hdc, record->bytes, rect);
  return p.play();
}

}  // namespace win
