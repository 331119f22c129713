// Metafile to print image: the records played into a memory device context
// and their text and ruling lines taken as page-image objects.
#include "FrameWork/Translate/conversion/meta_to_print_image.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "FrameWork/Font/charset/charset.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_number.h"
#include "FrameWork/Translate/conversion/page_image.h"
#include "Platform/win/gdi.h"
#include "Platform/win/metafile.h"
#include "Platform/win/window.h"

namespace {

constexpr uint32_t MPI_EMR_HEADER = 1;
constexpr uint32_t MPI_EMR_MOVETOEX = 27;
constexpr uint32_t MPI_EMR_LINETO = 54;
constexpr uint32_t MPI_EMR_BITBLT = 76;
constexpr uint32_t MPI_EMR_EXTTEXTOUTA = 83;
constexpr uint32_t MPI_EMR_EXTTEXTOUTW = 84;
constexpr uint32_t MPI_PATCOPY = 0x00F00021u;
// The fixed part of a text record: head, bounds, graphics mode, scales,
// reference point, count, string offset, options, rectangle, spacing offset.
constexpr uint32_t MPI_TEXT_FIXED = 76;
// Shortest blit record that pattern_fill accepts; every field it reads (the rectangle's corner at
// 24 and 28, the raster operation at 40) lies well inside these 100 bytes.
constexpr uint32_t MPI_BITBLT_FIXED = 100;
constexpr uint32_t MPI_EMF_SIGNATURE_AT = 40;
// An inch is 1440 twips and the picture is played at 96 pixels an inch, so one pixel is 1440 / 96
// = 15 twips.
constexpr int32_t MPI_TWIPS_PER_PIXEL = 15;
constexpr uint32_t MPI_EMR_SETWINDOWEXTEX = 9;
constexpr uint32_t MPI_EMR_SETWINDOWORGEX = 10;
constexpr uint32_t MPI_EMR_SETVIEWPORTEXTEX = 11;
constexpr uint32_t MPI_EMR_SETVIEWPORTORGEX = 12;
constexpr uint32_t MPI_EMR_SETMAPMODE = 17;
constexpr uint32_t MPI_EMR_SAVEDC = 33;
constexpr uint32_t MPI_EMR_RESTOREDC = 34;
constexpr uint32_t MPI_EMR_SETWORLDTRANSFORM = 35;
constexpr uint32_t MPI_EMR_MODIFYWORLDTRANSFORM = 36;
constexpr size_t MPI_SAVED_LIMIT = 1024;
constexpr uint16_t MPI_SYMBOL_CODES = 0xF000;
constexpr uint32_t MPI_ETO_PDY = 0x2000;

// The bytes are copied rather than cast because a record gives no promise of alignment for the
// type. Infinity and NaN become 0, so a damaged transform cannot spread them through the matrices
// into every later coordinate.
float mpi_float_at(const uint8_t* bytes, size_t at) {
  float v;
  std::memcpy(&v, bytes + at, 4);
  return std::isfinite(v) ? v : 0.0f;
}

// a then b, as 2x3 matrices in XFORM order.
void mpi_multiply(const double a[6], const double b[6], double out[6]) {
  // The product is built in a local array before it is copied out, because follow_mapping passes
  // the same matrix as an input and as the output.
  const double r[6] = {a[0] * b[0] + a[1] * b[2],        a[0] * b[1] + a[1] * b[3],
                       a[2] * b[0] + a[3] * b[2],        a[2] * b[1] + a[3] * b[3],
                       a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]};
  std::memcpy(out, r, sizeof r);
}

int32_t mpi_long_at(const uint8_t* bytes, size_t at) {
  int32_t v;
  std::memcpy(&v, bytes + at, 4);
  return v;
}

uint32_t mpi_dword_at(const uint8_t* bytes, size_t at) {
  uint32_t v;
  std::memcpy(&v, bytes + at, 4);
  return v;
}

// Device pixels as twentieths of a point, held to the range of an int32.
int32_t mpi_twips(int64_t pixels) {
  // The product is formed in 64 bits and then clamped. 143165577 pixels would give 2147483655,
  // just past INT_MAX, and come back as INT_MAX instead of wrapping negative.
  return int32_t(std::clamp<int64_t>(pixels * MPI_TWIPS_PER_PIXEL, INT_MIN, INT_MAX));
}

int mpi_enum(win::HDC dc, win::HANDLETABLE* table, const win::ENHMETARECORD* record, int objects, LPARAM data) {
  return meta_to_print_image::record_enum_proc(dc, table, record, objects, static_cast<intptr_t>(data));
}

}  // namespace

// Defined here and not in the header, where charset is only declared: the unique_ptr member needs
// the complete type wherever its deletion may be generated.
meta_to_print_image::meta_to_print_image() = default;

meta_to_print_image::~meta_to_print_image() {
  translator.reset();
  // The memory context belongs to this object, so each return from meta_to_page_image after its
  // creation frees it here.
  if (memory_dc) win::DeleteDC(static_cast<win::HDC>(memory_dc));
}

int meta_to_print_image::record_enum_proc(void* dc, void* table, const void* record, int objects, intptr_t data) {
  (void)dc;
  auto* self = reinterpret_cast<meta_to_print_image*>(data);
  // size_tag is compared before anything else in the object is used, so a data value that does not
  // lead to a prepared object stops the enumeration. The tag starts at 0, and a caller that
  // forgets to set it is turned away as well.
  if (!self || self->size_tag != sizeof(meta_to_print_image)) {
    mb::internal("meta_to_print_image::record_enum_proc", 1, ERROR_CONDITION);
    return 0;
  }
  const int result = self->process_record(record, table, objects);
  // Only negative results stop the playing. The error is kept in first_error because the callback
  // can return no more than 0 or 1, and meta_to_page_image reads it from there once the
  // enumeration ends.
  if (result < 0) {
    if (self->first_error == 0) self->first_error = result;
    return 0;
  }
  return 1;
}

// Mapping records, as the player reads them.
void meta_to_print_image::follow_mapping(uint32_t type, const uint8_t* bytes, uint32_t size) {
  mapping_s& m = mapping;
  // Type and size take the first 8 bytes and two longs the next 8, so a record under 16 bytes has
  // no complete pair and leaves the mapping as it was.
  const bool two = size >= 16;
  switch (type) {
    case MPI_EMR_HEADER:
      if (size >= 88) {
        const int32_t device_x = mpi_long_at(bytes, 72), device_y = mpi_long_at(bytes, 76);
        const int32_t mm_x = mpi_long_at(bytes, 80), mm_y = mpi_long_at(bytes, 84);
        // Pixels per millimetre of the picture's reference device, used by the metric and English
        // mapping modes. A header with zero or negative sizes leaves the default of 96 / 25.4.
        if (device_x > 0 && mm_x > 0) device_per_mm_x = double(device_x) / mm_x;
        if (device_y > 0 && mm_y > 0) device_per_mm_y = double(device_y) / mm_y;
        // The frame in reference pixels onto the playback rectangle.
        const double px_x = double(std::max(device_x, 1)) / (std::max(mm_x, 1) * 100.0);
        // The frame is in hundredths of a millimetre, hence the factor 100. The floor of 1 on both
        // sizes keeps a bad header from dividing by zero.
        const double px_y = double(std::max(device_y, 1)) / (std::max(mm_y, 1) * 100.0);
        const double left = mpi_long_at(bytes, 24) * px_x, top = mpi_long_at(bytes, 28) * px_y;
        double width = (double(mpi_long_at(bytes, 32)) - mpi_long_at(bytes, 24)) * px_x;
        double height = (double(mpi_long_at(bytes, 36)) - mpi_long_at(bytes, 28)) * px_y;
        // Written as a negated comparison so that a NaN width would also fail it. A frame without
        // extent counts as one pixel, which keeps the divisions below finite.
        if (!(std::abs(width) > 1e-9)) width = 1;
        if (!(std::abs(height) > 1e-9)) height = 1;
        // Scale from reference pixels to playback pixels. With a reference device of 6000 pixels
        // over 254 mm, a frame from 0 to 2540 is 600 pixels wide; played onto 0 to 96 it gives 96
        // / 600 = 0.16.
        playback[0] = (double(play_rect[2]) - play_rect[0]) / width;
        playback[1] = (double(play_rect[3]) - play_rect[1]) / height;
        // The offset is chosen so that the frame's left edge lands exactly on the left of the
        // playback rectangle; the next line does the same for the top.
        playback[2] = play_rect[0] - left * playback[0];
        playback[3] = play_rect[1] - top * playback[1];
      }
      break;
    case MPI_EMR_SETMAPMODE:
      if (size >= 12) m.mode = mpi_long_at(bytes, 8);
      break;
    case MPI_EMR_SETWINDOWEXTEX:
      if (two) m.window_cx = mpi_long_at(bytes, 8), m.window_cy = mpi_long_at(bytes, 12);
      break;
    case MPI_EMR_SETWINDOWORGEX:
      if (two) m.window_x = mpi_long_at(bytes, 8), m.window_y = mpi_long_at(bytes, 12);
      break;
    case MPI_EMR_SETVIEWPORTEXTEX:
      if (two) m.viewport_cx = mpi_long_at(bytes, 8), m.viewport_cy = mpi_long_at(bytes, 12);
      break;
    case MPI_EMR_SETVIEWPORTORGEX:
      if (two) m.viewport_x = mpi_long_at(bytes, 8), m.viewport_y = mpi_long_at(bytes, 12);
      break;
    case MPI_EMR_SAVEDC:
      // The limit bounds the memory that a long run of save records can take; at 1024 held states
      // a further save adds nothing.
      if (saved_mappings.size() < MPI_SAVED_LIMIT) saved_mappings.push_back(m);
      break;
    case MPI_EMR_RESTOREDC:
      if (size >= 12) {
        const int32_t relative = mpi_long_at(bytes, 8);
        // Only relative restores that reach an existing saved state are followed; zero, positive
        // and too distant values change nothing. The negation is done in 64 bits because INT_MIN
        // has no positive counterpart in 32.
        if (relative < 0 && size_t(-int64_t(relative)) <= saved_mappings.size()) {
          // Drops the states saved after the wanted one, takes that one and removes it too. With
          // three saved and a relative value of -2, the list shrinks to 2, the second state
          // becomes current and one state remains.
          saved_mappings.resize(saved_mappings.size() - size_t(-int64_t(relative)) + 1);
          m = saved_mappings.back();
          saved_mappings.pop_back();
        }
      }
      break;
    case MPI_EMR_SETWORLDTRANSFORM:
      if (size >= 32)
        for (int n = 0; n < 6; ++n) m.world[n] = mpi_float_at(bytes, 8 + 4 * size_t(n));
      break;
    case MPI_EMR_MODIFYWORLDTRANSFORM:
      // Six floats from offset 8 end at 32 and the mode word follows, so this record must be 4
      // bytes longer than the one that sets the transform outright.
      if (size >= 36) {
        double given[6];
        for (int n = 0; n < 6; ++n) given[n] = mpi_float_at(bytes, 8 + 4 * size_t(n));
        const uint32_t how = mpi_dword_at(bytes, 32);
        if (how == 1) {
          const double identity[6] = {1, 0, 0, 1, 0, 0};
          std::memcpy(m.world, identity, sizeof identity);
        } else if (how == 2) {
          // Matrix order matters here: in mode 2 the given transform acts on a point before the
          // current one, in mode 3 after it. Swapping them would misplace anything that combines a
          // scale with an offset.
          mpi_multiply(given, m.world, m.world);
        } else if (how == 3) {
          mpi_multiply(m.world, given, m.world);
        }
      }
      break;
    default: break;
  }
}

// A record's point in device pixels, times 15.
void meta_to_print_image::to_device(int32_t px, int32_t py, int32_t* out_x, int32_t* out_y) const {
  const mapping_s& m = mapping;
  // The world transform comes first, then the window and viewport mapping, then the playback
  // rectangle. The steps do not commute, so the order has to stay as the player applies it.
  const double wx = px * m.world[0] + py * m.world[2] + m.world[4];
  const double wy = px * m.world[1] + py * m.world[3] + m.world[5];
  double sx = 1, sy = 1, ox = 0, oy = 0;
  auto fixed = [&](double units_per_mm) {
    // Units per millimetre cancel against device pixels per millimetre. In MM_TWIPS at 96 pixels
    // an inch the scale is 96 / 1440, so 1440 units become 96 pixels. The y scale is negative
    // because y grows upwards in these modes and downwards on the device.
    sx = device_per_mm_x / units_per_mm;
    sy = -device_per_mm_y / units_per_mm;
  };
  switch (m.mode) {
    case 2: fixed(10); break;  // MM_LOMETRIC
    case 3: fixed(100); break;  // MM_HIMETRIC
    case 4: fixed(100 / 25.4); break;  // MM_LOENGLISH
    case 5: fixed(1000 / 25.4); break;  // MM_HIENGLISH
    case 6: fixed(1440 / 25.4); break;  // MM_TWIPS
    case 7:  // MM_ISOTROPIC
    case 8: {  // MM_ANISOTROPIC
      // A zero window extent would divide by zero, so that axis falls back to a scale of 1. The
      // extents are doubles, so 1 / 3 is not cut to 0.
      sx = m.window_cx ? m.viewport_cx / m.window_cx : 1;
      sy = m.window_cy ? m.viewport_cy / m.window_cy : 1;
      // Isotropic mode takes the smaller magnitude for both axes, while each keeps its own
      // direction: scales of 2 and -3 become 2 and -2.
      if (m.mode == 7) {
        const double least = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(least, sx);
        sy = std::copysign(least, sy);
      }
      break;
    }
    default: break;
  }
  if (m.mode != 1) {
    ox = m.viewport_x - m.window_x * sx;
    oy = m.viewport_y - m.window_y * sy;
  } else {
    ox = m.viewport_x - m.window_x;
    oy = m.viewport_y - m.window_y;
  }
  // Onto the playback rectangle; the fraction of a pixel is kept.
  const double limit = 1.0e8;
  // The limit keeps the floor below inside an int32, and even 1.0e8 times 15 still fits one.
  const double dx = std::clamp((wx * sx + ox) * playback[0] + playback[2], -limit, limit);
  const double dy = std::clamp((wy * sy + oy) * playback[1] + playback[3], -limit, limit);
  // LPtoDP takes whole pixels, so the floor goes through it and the fraction is added back
  // afterwards. With the context left in pixels, 10.4 becomes 156 twips; dropping the fraction
  // would give 150 and shift text on the character grid.
  win::POINT point{int32_t(std::floor(dx)), int32_t(std::floor(dy))};
  win::LPtoDP(static_cast<win::HDC>(memory_dc), &point, 1);
  *out_x = int32_t(std::clamp<double>(std::lround((point.x + (dx - std::floor(dx))) * MPI_TWIPS_PER_PIXEL), INT_MIN,
                                      INT_MAX));
  *out_y = int32_t(std::clamp<double>(std::lround((point.y + (dy - std::floor(dy))) * MPI_TWIPS_PER_PIXEL), INT_MIN,
                                      INT_MAX));
}

int meta_to_print_image::process_record(const void* record_pointer, void* table, int objects) {
  auto dc = static_cast<win::HDC>(memory_dc);
  const auto* record = static_cast<const win::ENHMETARECORD*>(record_pointer);
  if (!dc || !record) return ERROR_CONDITION;
  // The record is played before it is examined, so the handlers below find the picture's current
  // pen, brush and font selected in the context.
  win::PlayEnhMetaFileRecord(dc, static_cast<win::HANDLETABLE*>(table), record, static_cast<UINT>(objects));
  const auto* bytes = reinterpret_cast<const uint8_t*>(record);
  // Runs ahead of the switch so that to_device works with the mapping as it stands after this
  // record.
  follow_mapping(record->iType, bytes, record->nSize);
  switch (record->iType) {
    case MPI_EMR_MOVETOEX:
      // The current point is stored already converted to twips. A mapping change between this move
      // and the next line therefore does not move the line's start.
      if (record->nSize >= 16) to_device(mpi_long_at(bytes, 8), mpi_long_at(bytes, 12), &x, &y);
      return 0;
    case MPI_EMR_LINETO: return line_to(record);
    case MPI_EMR_BITBLT: return pattern_fill(record);
    case MPI_EMR_EXTTEXTOUTA: return text_out_ansi(record);
    case MPI_EMR_EXTTEXTOUTW: return text_out_wide(record);
    default: return 0;
  }
}

// A horizontal or vertical segment from the current point is a rule.
int meta_to_print_image::line_to(const void* record_pointer) {
  const auto* bytes = static_cast<const uint8_t*>(record_pointer);
  // A record too short to hold an end point is passed over without an error, and the current point
  // stays where it was.
  if (mpi_dword_at(bytes, 4) < 16) return 0;
  auto dc = static_cast<win::HDC>(memory_dc);
  int32_t end_x = 0, end_y = 0;
  to_device(mpi_long_at(bytes, 8), mpi_long_at(bytes, 12), &end_x, &end_y);
  const int32_t left = std::min(x, end_x), right = std::max(x, end_x);
  const int32_t top = std::min(y, end_y), bottom = std::max(y, end_y);
  pi_rule_data_s extra{};
  int32_t width = 0;
  uint32_t colour = 0;
  int32_t style = 0;
  // Room for either form: the pen says which one it is by its size.
  alignas(win::EXTLOGPEN) uint8_t pen[sizeof(win::EXTLOGPEN) + 16] = {};
  // The bytes returned tell an ordinary pen from an extended one. If neither size matches, width,
  // colour and style stay 0 and the width rule below still applies.
  const int got = win::GetObjectA(win::GetCurrentObject(dc, win::OBJ_PEN), int(sizeof pen), pen);
  if (got == int(sizeof(win::LOGPEN))) {
    win::LOGPEN logical{};
    std::memcpy(&logical, pen, sizeof logical);
    width = mpi_twips(std::abs(int64_t(logical.lopnWidth.x)));
    colour = logical.lopnColor;
    style = int32_t(logical.lopnStyle);
  } else if (got == int(sizeof(win::EXTLOGPEN))) {
    win::EXTLOGPEN extended{};
    std::memcpy(&extended, pen, sizeof extended);
    width = mpi_twips(extended.elpWidth);
    colour = extended.elpColor;
  }
  // A pen of width 0 still draws a line one pixel wide, so the rule gets 15 twips.
  if (width == 0) width = MPI_TWIPS_PER_PIXEL;
  extra.converter_use = style;
  extra.thickness = width;
  extra.colour = colour;
  extra.draw_char = 0;
  int result = 0;
  // The ends are compared after rounding to twips, so both must agree exactly in one direction. A
  // slanted segment adds no object but still moves the current point below.
  if (left == right) {
    result = image->add_rule_object(left, top, rule_width, int32_t(std::min<int64_t>(int64_t(bottom) - top, INT_MAX)),
                                    &extra);
  } else if (top == bottom) {
    result = image->add_rule_object(left, top, rule_width, int32_t(std::min<int64_t>(int64_t(right) - left, INT_MAX)),
                                    &extra);
  }
  x = end_x;
  y = end_y;
  return result;
}

// A hatched pattern fill that starts exactly where the last rule starts
// (a dotted line drawn over it) takes that rule away.
int meta_to_print_image::pattern_fill(const void* record_pointer) {
  const auto* bytes = static_cast<const uint8_t*>(record_pointer);
  // Blits that copy or combine pixels are ignored; only a plain pattern copy can be the dotted
  // line meant here.
  if (mpi_dword_at(bytes, 4) < MPI_BITBLT_FIXED || mpi_dword_at(bytes, 40) != MPI_PATCOPY) return 0;
  auto dc = static_cast<win::HDC>(memory_dc);
  win::LOGBRUSH brush{};
  if (win::GetObjectA(win::GetCurrentObject(dc, win::OBJ_BRUSH), int(sizeof brush), &brush) != int(sizeof brush) ||
      brush.lbHatch == 0)
    return 0;
  int32_t at_x = 0, at_y = 0;
  // The corner goes through the same conversion as the line ends, which is what lets it match a
  // rule's start exactly.
  to_device(mpi_long_at(bytes, 24), mpi_long_at(bytes, 28), &at_x, &at_y);
  image->cancel_last_rule_at(at_x, at_y);
  return 0;
}

// The font's attribute word; a new face name brings its character set.
void meta_to_print_image::get_font_attributes() {
  auto dc = static_cast<win::HDC>(memory_dc);
  win::LOGFONTA font{};
  // Cleared before the font is read: if the read fails, 0 makes text_out take the height from the
  // text metrics instead of from an earlier font.
  font_height = 0;
  if (win::GetObjectA(win::GetCurrentObject(dc, win::OBJ_FONT), int(sizeof font), &font) != int(sizeof font)) return;
  attributes = 0;
  if (font.lfItalic) attributes |= PI_ITALIC;
  // Weight 700 counts as bold, while semibold at 600 does not.
  if (font.lfWeight > 600) attributes |= PI_BOLD;
  if (font.lfUnderline) attributes += 0x100;
  if (font.lfStrikeOut) attributes |= 0x800;
  // A negative height is the usual way to ask for a character height, so the sign is dropped.
  // INT_MIN is singled out because its absolute value overflows.
  font_height = font.lfHeight == INT_MIN ? 0 : std::abs(font.lfHeight);
  char face[sizeof face_name] = {};
  // One byte less than the buffer is copied, so the zeroed last byte always ends the name for
  // strcmp.
  std::memcpy(face, font.lfFaceName, sizeof face - 1);
  // The table is chosen again only when the name changes, which spares a lookup for each text
  // record in the same face.
  if (std::strcmp(face, face_name) != 0) {
    std::memcpy(face_name, face, sizeof face_name);
    character_set = font.lfCharSet;
    choose_table();
  }
}

// A symbol face (a character set other than ANSI and the default) is read
// through its own table when the translator has one (Symbol's "a" is an
// alpha, Wingdings' "J" a smiling face); any other face through the ANSI one.
void meta_to_print_image::choose_table() {
  face_table = false;
  if (!translator) return;
  // A negative result from set_font means no table for this face, and control then falls through
  // to the ANSI table, so the translator does not depend on the failed choice.
  if (character_set != 0 && character_set != 1 && face_name[0] && translator->set_font(face_name, -1) >= 0) {
    face_table = true;
    return;
  }
  translator->set_font("ANSI_to_UNICODE", -1);
}

// The sum of a text record's advances in its logical units, when the record
// carries them for all of its characters within its size (pairs of x and y
// advances with ETO_PDY).
bool meta_to_print_image::record_spacing(const uint8_t* bytes, uint32_t size, uint32_t count, int64_t* sum) {
  const uint32_t offset = mpi_dword_at(bytes, 72);
  const uint32_t options = mpi_dword_at(bytes, 52);
  const uint32_t each = (options & MPI_ETO_PDY) ? 8 : 4;
  // Dividing the space left avoids the overflow that count * each could give. With offset 80 and
  // size 100, five 4-byte advances fit but only two 8-byte pairs. On false, the caller's sum is
  // left untouched.
  if (offset == 0 || count == 0 || offset > size || (size - offset) / each < count) return false;
  int64_t total = 0;
  // With pairs, the step of 8 bytes lands on the x advance each time and passes over the y
  // advance.
  for (uint32_t n = 0; n < count; ++n) total += mpi_long_at(bytes, offset + size_t(n) * each);
  *sum = total;
  return true;
}

int meta_to_print_image::text_out_ansi(const void* record) { return text_out(record, false); }

int meta_to_print_image::text_out_wide(const void* record) { return text_out(record, true); }

int meta_to_print_image::text_out(const void* record_pointer, bool wide) {
  const auto* bytes = static_cast<const uint8_t*>(record_pointer);
  const uint32_t size = mpi_dword_at(bytes, 4);
  if (size < MPI_TEXT_FIXED) return 0;
  auto dc = static_cast<win::HDC>(memory_dc);
  // 1. The reference point.
  int32_t at_x = 0, at_y = 0;
  to_device(mpi_long_at(bytes, 36), mpi_long_at(bytes, 40), &at_x, &at_y);
  // 2. The font.
  get_font_attributes();
  // 3. The characters, never read past the record.
  const int32_t given = mpi_long_at(bytes, 44);
  const uint32_t offset = mpi_dword_at(bytes, 48);
  const uint32_t unit = wide ? 2 : 1;
  // A negative count is treated as no characters; converted directly to unsigned it would turn
  // into a huge one.
  uint32_t count = given > 0 ? uint32_t(given) : 0;
  if (offset > size) count = 0;
  else count = std::min(count, (size - offset) / unit);
  int stored = 0;
  // One place is held back for the terminator, so at most 1999 characters are stored and the rest
  // of a longer record is dropped.
  for (uint32_t n = 0; n < count && stored < MPI_TEXT_SIZE - 1; ++n) {
    uint16_t c = 0;
    if (wide) {
      std::memcpy(&c, bytes + offset + 2 * n, 2);
    } else {
      c = bytes[offset + n];
    }
    // Wide text in the default character set is taken as Unicode already, and in the ANSI set only
    // its ASCII part is. Single-byte text skips the table only for ASCII in the ANSI set, so byte
    // 0x92 is translated.
    const bool unchanged = wide ? (character_set == 1 || (character_set == 0 && c < 128))
                                : (character_set == 0 && c < 128);
    if (unchanged || !translator) {
      text[stored] = char16_t(c);
      text_attributes[stored++] = attributes;
      continue;
    }
    // Symbol faces' codes also come in the private-use block at U+F000.
    if (face_table && c >= MPI_SYMBOL_CODES && c <= MPI_SYMBOL_CODES + 0xFF) c = uint16_t(c - MPI_SYMBOL_CODES);
    uint16_t translated = c;
    char alternative[32] = {};
    char status = 'E';
    char description[charset::DESCRIPTION_SIZE] = {};
    // If the translation fails, the original code is kept, so the character still holds its place
    // in the text.
    if (translator->translate_char(c, &translated, alternative, &status, description) < 0) {
      translated = c;
      status = 'E';
    }
    if (status != 'E' && alternative[0]) {
      // One source character may become several here. Each gets its own attribute entry, because
      // text and text_attributes are read side by side.
      for (const char* a = alternative; *a && stored < MPI_TEXT_SIZE - 1; ++a) {
        text[stored] = char16_t(uint8_t(*a));
        text_attributes[stored++] = attributes;
      }
    } else {
      text[stored] = char16_t(translated);
      text_attributes[stored++] = attributes;
    }
  }
  text[stored] = 0;
  text_attributes[stored] = 0;
  if (stored == 0) return 0;
  // Counts what was stored, not what the record announced, so an alternative of three characters
  // adds 3.
  total += stored;
  // 4. Its extent and the font's height. The record's own spacing, when it
  // has it, is where the picture's font put the characters: the faces here
  // are not always the picture's (Calibri is drawn with another face), and
  // a right-aligned amount must end where the picture ends it.
  int32_t width_twips = 0;
  int64_t spaced = 0;
  // The count passed is that of the source characters, since the advances belong to them; stored
  // may differ after translation.
  if (record_spacing(bytes, size, count, &spaced)) {
    int32_t end_x = 0, end_y = 0;
    // The end point is mapped like the start, and the width is their distance in twips. In an
    // unscaled mapping, five advances of 8 from x = 100 end at 140, and 40 pixels give 600 twips.
    const int64_t end = std::clamp<int64_t>(int64_t(mpi_long_at(bytes, 36)) + spaced, INT_MIN, INT_MAX);
    to_device(int32_t(end), mpi_long_at(bytes, 40), &end_x, &end_y);
    width_twips = int32_t(std::min<int64_t>(std::abs(int64_t(end_x) - at_x), INT_MAX));
  } else {
    // The player draws with device fonts into a device context in pixels,
    // so the extent is device pixels already.
    win::SIZE extent{};
    win::GetTextExtentPoint32W(dc, text, stored, &extent);
    width_twips = mpi_twips(std::abs(int64_t(extent.cx)));
  }
  int32_t height_twips = mpi_twips(font_height);
  // Without a height from the font, the selected face's own metrics serve, and failing those 16
  // pixels, or 240 twips.
  if (font_height == 0) {
    win::TEXTMETRICA metrics{};
    height_twips = mpi_twips(win::GetTextMetricsA(dc, &metrics) ? metrics.tmHeight : 16);
  }
  // 5. A currency amount ends at its right edge.
  const int placement = alignment == -1 && xString::is_currency_formatted(text) ? PI_PLACE_RIGHT : PI_PLACE_FLOW;
  // 6.
  return image->add_text_object(at_x, at_y, height_twips, width_twips, text, text_attributes, placement);
}

int meta_to_print_image::meta_to_page_image(const uint8_t* bytes, size_t size, page_image* image, int32_t* total,
                                            int32_t mapping_mode, int32_t x_extent, int32_t y_extent) {
  // Cleared before any check, so the early returns also report no characters.
  if (total) *total = 0;
  if (!image || !bytes || size == 0) {
    mb::internal("meta_to_print_image::meta_to_page_image", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // The metafile calls below take a 32-bit length, and a larger size would be cut short by the
  // cast.
  if (size > UINT_MAX) return ERROR_SOFT | 13;
  meta_to_print_image record;
  record.size_tag = sizeof(meta_to_print_image);
  record.data = bytes;
  record.data_size = size;
  record.image = image;
  record.translator = std::make_unique<charset>();
  record.translator->set_font("ANSI_to_UNICODE", -1);
  record.alignment = -1;
  // A memory context like the screen's.
  win::HDC screen = win::GetDC(nullptr);
  if (screen) {
    record.memory_dc = win::CreateCompatibleDC(screen);
    win::ReleaseDC(nullptr, screen);
  } else {
    record.memory_dc = win::CreateCompatibleDC(nullptr);
  }
  if (!record.memory_dc) {
    mb::internal("meta_to_print_image::meta_to_page_image", 2, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // The old objects go only once the arguments and the context are good; the earlier errors leave
  // the image as it was.
  image->reset_objects();
  // An enhanced metafile as it is; a Windows one converted, with or without
  // its placeable header.
  win::HENHMETAFILE picture = nullptr;
  // The size test must come first, since the signature is read from bytes 40 to 43. Type 1 alone
  // would not do, as a bare Windows metafile can begin with similar small numbers.
  if (size >= MPI_EMF_SIGNATURE_AT + 4 && mpi_dword_at(bytes, 0) == MPI_EMR_HEADER &&
      mpi_dword_at(bytes, MPI_EMF_SIGNATURE_AT) == win::ENHMETA_SIGNATURE)
    picture = win::SetEnhMetaFileBits(UINT(size), bytes);
  else if (size >= 4 && mpi_dword_at(bytes, 0) == win::PLACEABLE_METAFILE_KEY)
    picture = win::convert_placeable_metafile(bytes, size, nullptr);
  else {
    const win::METAFILEPICT given{mapping_mode, x_extent, y_extent, nullptr};
    // The mapping mode and extents are passed only when both extents are positive; otherwise the
    // system gets no frame hint.
    picture = win::SetWinMetaFileBits(UINT(size), bytes, nullptr, x_extent > 0 && y_extent > 0 ? &given : nullptr);
  }
  if (!picture) {
    const int error = int(win::GetLastError() & 0xFFFF);
    return ERROR_SOFT | (error ? error : 13);
  }
  // Played onto its frame at 96 pixels an inch, the pixels the positions
  // are counted in; an absurd frame plays onto a unit square (positions
  // then only keep their order).
  win::ENHMETAHEADER header{};
  // The header starts zeroed, so if this call fails the frame is empty and the unit square below
  // is used.
  win::GetEnhMetaFileHeader(picture, sizeof header, &header);
  // The frame is in hundredths of a millimetre, 2540 to the inch, so a frame 2540 wide becomes 96
  // pixels.
  const double per = 96.0 / 2540.0;
  const double left = header.rclFrame.left * per, top = header.rclFrame.top * per;
  const double right = header.rclFrame.right * per, bottom = header.rclFrame.bottom * per;
  const double limit = double(1 << 24);
  win::RECT bounds{0, 0, 1, 1};
  // Reversed frames and frames under one pixel fail here too, and the size limit keeps the rounded
  // edges well within a LONG.
  if (right - left >= 1 && bottom - top >= 1 && std::abs(left) < limit && std::abs(top) < limit &&
      std::abs(right) < limit && std::abs(bottom) < limit)
    bounds = win::RECT{LONG(std::lround(left)), LONG(std::lround(top)), LONG(std::lround(right)),
                       LONG(std::lround(bottom))};
  // Must be filled before the enumeration: the metafile's header record comes first, and
  // follow_mapping derives the playback scale from this rectangle there.
  record.play_rect[0] = bounds.left, record.play_rect[1] = bounds.top;
  record.play_rect[2] = bounds.right, record.play_rect[3] = bounds.bottom;
  win::EnumEnhMetaFile(static_cast<win::HDC>(record.memory_dc), picture, mpi_enum,
                       static_cast<LPARAM>(reinterpret_cast<intptr_t>(&record)), &bounds);
  win::DeleteEnhMetaFile(picture);
  // Written even when an error stopped the playing, so the caller learns how many characters were
  // taken up to then.
  if (total) *total = record.total;
  if (record.first_error < 0) return record.first_error;
  // A picture with ruling lines but no text also ends in ERROR_EOD, though its rule objects stay
  // in the image.
  return record.total ? 0 : ERROR_EOD;
}
