// The drawing state of a metafile's records, in the records' own units.
#include "FrameWork/PrintPDF/pdf/meta_state.h"

#include <cstring>

#include "FrameWork/PrintPDF/pdf/meta_record.h"

namespace {

using meta_record::i32;
using meta_record::u32;

// The top bit of a handle index marks a stock object: 0x80000007 is stock id 7, while 7 alone is
// entry 7 of the table.
constexpr uint32_t STOCK = 0x80000000u;
// Creations at this index or above are dropped, so a single record with a huge index cannot make
// the table grow without bound.
constexpr size_t MAX_TABLE = 65536;

// The stock objects a record may select.
meta_object stock_object(uint32_t id) {
  meta_object o;
  switch (id) {
    case win::WHITE_BRUSH: o.kind = meta_object::brush, o.color = 0xFFFFFF; break;
    case win::LTGRAY_BRUSH: o.kind = meta_object::brush, o.color = 0xC0C0C0; break;
    case win::GRAY_BRUSH: o.kind = meta_object::brush, o.color = 0x808080; break;
    case win::DKGRAY_BRUSH: o.kind = meta_object::brush, o.color = 0x404040; break;
    case win::BLACK_BRUSH: o.kind = meta_object::brush, o.color = 0; break;
    case win::NULL_BRUSH: o.kind = meta_object::brush, o.brush_style = win::BS_NULL; break;
    case win::WHITE_PEN: o.kind = meta_object::pen, o.color = 0xFFFFFF; break;
    case win::BLACK_PEN: o.kind = meta_object::pen, o.color = 0; break;
    case win::NULL_PEN: o.kind = meta_object::pen, o.pen_style = win::PS_NULL; break;
    default:
      // An id matched by no case and outside this range keeps the kind none, and selecting it then
      // changes nothing.
      if (id >= 10 && id <= 17) {
        o.kind = meta_object::font;
        o.height = 16;
        o.weight = 700;
        std::strcpy(o.face, id == 10 || id == 11 ? "Courier" : "Arial");
      }
      break;
  }
  return o;
}

}  // namespace

// Objects and saves go along with the current state, because indexes from one metafile mean
// nothing in the next.
void meta_state::reset() {
  current = meta_dc_state{};
  table_.clear();
  saved_.clear();
}

// Answers an object of kind none for an unknown index instead of failing. The reference may point
// into table_, so do not hold it across an apply, which can resize the table.
const meta_object& meta_state::lookup(uint32_t index) const {
  static meta_object stock[20];
  static bool made = false;
  if (!made) {
    for (uint32_t i = 0; i < 20; ++i) stock[i] = stock_object(i);
    made = true;
  }
  static const meta_object empty;
  if (index & STOCK) {
    const uint32_t id = index & ~STOCK;
    return id < 20 ? stock[id] : empty;
  }
  return index < table_.size() ? table_[index] : empty;
}

// The type is read before size is checked, so at least four bytes must be readable. Fields start
// at byte 8, and a record too short for its case changes nothing.
void meta_state::apply(const uint8_t* r, uint32_t size) {
  const uint32_t type = u32(r);
  auto store = [&](uint32_t index, const meta_object& object) {
    if (index == 0 || index & STOCK || index >= MAX_TABLE) return;
    // Gaps become empty objects: index 5 in an empty table makes six entries, the first five of
    // kind none.
    if (index >= table_.size()) table_.resize(index + 1);
    table_[index] = object;
  };
  switch (type) {
    case 17: if (size >= 12) current.map_mode = i32(r + 8); break;
    case 18: if (size >= 12) current.bk_mode = i32(r + 8); break;
    case 22: if (size >= 12) current.text_align = u32(r + 8); break;
    case 24: if (size >= 12) current.text_color = u32(r + 8) & 0xFFFFFF; break;
    case 25: if (size >= 12) current.bk_color = u32(r + 8) & 0xFFFFFF; break;
    case 33:
      if (saved_.size() < 4096) saved_.push_back(current);
      break;
    case 34: {
      if (size < 12) break;
      const int32_t relative = i32(r + 8);
      // Only negative counts within the saved states are taken; widening to 64 bits lets the
      // lowest int32 be negated. With three saved, -2 gives keep 1: state 1 becomes current, and
      // states 1 and 2 are dropped.
      if (relative >= 0 || size_t(-int64_t(relative)) > saved_.size()) break;
      const size_t keep = saved_.size() + relative;
      current = saved_[keep];
      saved_.resize(keep);
      break;
    }
    case 37: {  // SELECTOBJECT
      if (size < 12) break;
      const uint32_t index = u32(r + 8);
      // The object's kind picks the slot, and only the index is kept, so a later creation at that
      // index changes what is selected.
      switch (lookup(index).kind) {
        case meta_object::pen: current.pen = index; break;
        case meta_object::brush: current.brush = index; break;
        case meta_object::font: current.font = index; break;
        default: break;
      }
      break;
    }
    case 38: {  // CREATEPEN
      if (size < 28) break;
      meta_object pen;
      pen.kind = meta_object::pen;
      pen.pen_style = u32(r + 12);
      pen.pen_width = i32(r + 16);
      pen.color = u32(r + 24) & 0xFFFFFF;
      store(u32(r + 8), pen);
      break;
    }
    case 95: {  // EXTCREATEPEN
      if (size < 52) break;
      meta_object pen;
      pen.kind = meta_object::pen;
      pen.pen_style = u32(r + 28);
      pen.pen_width = i32(r + 32);
      pen.color = u32(r + 40) & 0xFFFFFF;
      // A pen with a null brush paints nothing, so it is kept as a null pen whatever its style
      // says.
      if (u32(r + 36) == win::BS_NULL) pen.pen_style = win::PS_NULL;
      store(u32(r + 8), pen);
      break;
    }
    case 39: {  // CREATEBRUSHINDIRECT
      if (size < 24) break;
      meta_object brush;
      brush.kind = meta_object::brush;
      brush.brush_style = u32(r + 12);
      brush.color = u32(r + 16) & 0xFFFFFF;
      brush.hatch = u32(r + 20);
      store(u32(r + 8), brush);
      break;
    }
    case 82: {  // EXTCREATEFONTINDIRECTW
      // 104 is byte 40, where the face starts, plus 32 units of two bytes.
      if (size < 104) break;
      meta_object font;
      font.kind = meta_object::font;
      font.height = i32(r + 12);
      font.weight = i32(r + 28);
      font.italic = r[32] != 0;
      font.underline = r[33] != 0;
      font.strike_out = r[34] != 0;
      font.charset = r[35];
      // The face in UTF-16: its units below 256 as ANSI bytes.
      size_t n = 0;
      for (int i = 0; i < 32 && n < sizeof font.face - 1; ++i) {
        const uint16_t c = uint16_t(r[40 + 2 * i] | r[41 + 2 * i] << 8);
        if (!c) break;
        // Units of 256 and above are left out, not replaced, so a face written wholly in them ends
        // up empty.
        if (c < 256) font.face[n++] = static_cast<char>(c);
      }
      font.face[n] = 0;
      store(u32(r + 8), font);
      break;
    }
    case 40: {  // DELETEOBJECT
      if (size < 12) break;
      const uint32_t index = u32(r + 8);
      // The entry is emptied, not erased, so the other indexes stay valid. If it was selected, the
      // selection now answers an object of kind none.
      if (!(index & STOCK) && index < table_.size()) table_[index] = meta_object{};
      break;
    }
    default: break;
  }
}
