// The CFF reader: header, Name, Top DICT, String and Global Subr INDEXes,
// encoding, charstrings (each measured for its width and smallest x),
// charset and Private DICT; then every glyph's character code from its name.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/conversion/cff_to_otf_converter.h"
#include "FrameWork/Translate/pdf/pdf_cff_tables.h"


namespace {

// SIDs 0 to 390 name the standard strings, so SID 391 is the first string of the font's own String
// INDEX.
constexpr int CFFR_STANDARD_STRINGS = 391;
// The last standard string that is taken into the glyph-name table; the ones after it are version
// and weight texts, not glyph names.
constexpr int CFFR_LIST_A_LAST = 378;
// Marks a table name without a character. A glyph that finds it is treated like one whose name is
// missing and gets a private-use code.
constexpr uint16_t CFFR_NO_CODE = 0xFFFF;
// Codes handed out to glyphs without a character, 8191 in all. The upper end stops short of
// 0xFFFF, which is CFFR_NO_CODE and also lies just past the end of code_map.
constexpr uint16_t CFFR_PRIVATE_USE_FIRST = 0xE000, CFFR_PRIVATE_USE_LAST = 0xFFFE;
constexpr int CFFR_MAX_REAL_TEXT = 255;
constexpr int CFFR_ISO_ADOBE_GLYPHS = 229;
// fi, fl, ff, ffi and ffl.
constexpr std::pair<int, uint16_t> CFFR_LIGATURES[] = {
    {109, 0xFB01}, {110, 0xFB02}, {266, 0xFB00}, {267, 0xFB03}, {268, 0xFB04}};

// Reads a big-endian number of one to four bytes: 01 02 gives 258. The bounds are the caller's to
// check, since no length is passed in.
uint32_t cffr_number(const uint8_t* data, int width) {
  uint32_t value = 0;
  for (int i = 0; i < width; ++i) value = value << 8 | data[i];
  return value;
}

cff_operand_s cffr_integer(int32_t value) {
  cff_operand_s operand{};
  operand.kind = CFF_OPERAND_INTEGER;
  operand.integer = value;
  return operand;
}

int32_t cffr_int(const cff_operand_s& operand) {
  if (operand.kind == CFF_OPERAND_INTEGER) return operand.integer;
  const double value = operand.real;
  if (!(value > -2147483648.0 && value < 2147483647.0)) return 0;
  return static_cast<int32_t>(value);
}

// The last operand counts, as it is the one nearest the operator. An operator without operands
// leaves the value as it was, so a default set by parse_cff survives.
void cffr_take(const cff_dict_entry_s& entry, cff_value_s* value) {
  if (entry.count < 1) return;
  value->set = true;
  value->value = entry.operands[entry.count - 1];
}

// Replaces the whole list, so an operator that comes twice keeps the later operands and one
// without operands empties it.
void cffr_take_all(const cff_dict_entry_s& entry, std::vector<cff_operand_s>* values) {
  values->assign(entry.operands, entry.operands + entry.count);
}

// Gives -1 for a missing operand or one beyond 16 bits, and sid_text answers a negative SID with
// null.
int32_t cffr_sid(const cff_dict_entry_s& entry) {
  if (entry.count < 1) return -1;
  const int32_t value = cffr_int(entry.operands[entry.count - 1]);
  return value >= 0 && value <= 0xFFFF ? value : -1;
}

int cffr_hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "uXXXX" or "uniXXXX" whose first hexadecimal digit is a decimal digit:
// the code, else -1.
int cffr_code_from_name(const char* name) {
  // The length decides the form: "u0041" gives 0x41 and "uni20AC" gives 0x20AC, while a name of
  // any other length is left to the table lookup.
  const size_t length = std::strlen(name);
  size_t first = 0;
  if (length == 5 && name[0] == 'u')
    first = 1;
  else if (length == 7 && std::strncmp(name, "uni", 3) == 0)
    first = 3;
  else
    return -1;
  // Asking for a decimal digit first limits the result to 0x9FFF, so a name such as "uF001" is not
  // read as a code and cannot claim one in the private-use range.
  if (name[first] < '0' || name[first] > '9') return -1;
  int code = 0;
  for (size_t i = first; i < first + 4; ++i) {
    const int digit = cffr_hex_digit(name[i]);
    if (digit < 0) return -1;
    code = code * 16 + digit;
  }
  return code;
}

}  // namespace

// Gives null instead of throwing when there is no memory for the object.
cff_to_otf* make_cff_to_otf_converter() { return new (std::nothrow) cff_to_otf_converter; }

cff_to_otf_converter::cff_to_otf_converter() = default;
cff_to_otf_converter::~cff_to_otf_converter() = default;

// ---- INDEX ----

int cff_to_otf_converter::read_index(cff_index_s* index) {
  // The index is emptied first and its count is set only at the very end, so after a failure it
  // still holds no items. On success position is left just behind the INDEX, which lets parse_cff
  // read adjoining INDEXes one after another.
  index->count = 0;
  index->offsets.clear();
  index->data_base = 0;
  if (position < 0 || position > source_length - 2) return ERROR_EOD;
  const uint32_t count = cffr_number(source + position, 2);
  // An empty INDEX consists of its two count bytes alone, with no offset size and no offsets.
  if (count == 0) {
    position += 2;
    return 0;
  }
  if (position > source_length - 3) return ERROR_EOD;
  const int size = source[position + 2];
  if (size < 1 || size > 4) return ERROR_SYNTAX;
  const int64_t table = position + 3;
  // There is one offset more than there are items, the last marking the end of the data. With a
  // count of 2 and one-byte offsets at position p, the table starts at p + 3 and ends at p + 6.
  // The sum is 64-bit so that it cannot wrap before it is compared.
  const int64_t table_end = table + static_cast<int64_t>(count + 1) * size;
  if (table_end > source_length) return ERROR_EOD;
  try {
    index->offsets.resize(count + 1);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  for (uint32_t i = 0; i <= count; ++i) {
    const uint32_t offset = cffr_number(source + table + static_cast<int64_t>(i) * size, size);
    // Offsets start at 1 and may not fall, which keeps item lengths from being negative. Equal
    // neighbours are allowed and make an empty item.
    if (offset < 1 || (i > 0 && offset < index->offsets[i - 1])) return ERROR_SYNTAX;
    index->offsets[i] = offset;
  }
  // Offsets count from the byte before the first data byte.
  index->data_base = static_cast<int32_t>(table_end - 1);
  // For the table ending at p + 6 the base is p + 5, so offsets 1, 4 and 6 put the items at p + 6
  // and p + 9 and the end at p + 11. As the offsets do not fall, checking the last one covers the
  // others.
  const int64_t end = static_cast<int64_t>(index->data_base) + index->offsets[count];
  if (end > source_length) return ERROR_EOD;
  index->count = count;
  position = static_cast<int32_t>(end);
  return 0;
}

// Copies as much of the item as fits and returns its full length. If the buffer is short, the
// result is ERROR_OVERFLOW plus the bytes copied: 200 bytes into a buffer of 127 give
// ERROR_OVERFLOW + 127. A negative size counts as 0.
int cff_to_otf_converter::get_index_item(const cff_index_s& index, uint32_t item, uint8_t* buffer, int size) const {
  if (item >= index.count) return ERROR_PARAMETER;
  const int length = index.item_length(item);
  const int copied = std::min(length, std::max(size, 0));
  if (copied > 0) std::memcpy(buffer, source + index.item_start(item), static_cast<size_t>(copied));
  return copied < length ? ERROR_OVERFLOW + copied : length;
}

// ---- DICT ----

int cff_to_otf_converter::read_dict_entry(const uint8_t* data, int length, int* at, cff_dict_entry_s* entry) {
  // Collects operands until an operator ends the entry. An op of -1 remains when the data stops
  // before an operator, and the DICT parsers ignore it. The caller's position moves only on
  // success.
  entry->op = -1;
  entry->count = 0;
  int p = *at;
  while (p < length) {
    const int b0 = data[p++];
    if (b0 <= 21) {
      // Byte 12 announces a two-byte operator, kept as 1200 plus the second byte: 12 7 becomes
      // 1207. That keeps it apart from the one-byte operators 0 to 21.
      if (b0 == 12) {
        if (p >= length) return ERROR_EOD;
        entry->op = 1200 + data[p++];
      } else {
        entry->op = b0;
      }
      *at = p;
      return 0;
    }
    // These byte values are reserved in a DICT. In a charstring 255 starts a fixed-point number,
    // which is why the two readers are separate.
    if (b0 <= 27 || b0 == 31 || b0 == 255) return ERROR_SYNTAX;
    if (entry->count >= CFF_MAX_OPERANDS) return ERROR_SYNTAX;
    cff_operand_s& operand = entry->operands[entry->count];
    if (b0 == 28) {
      if (p + 2 > length) return ERROR_EOD;
      // The cast to 16 bits brings the sign back: FF FE gives -2, where the plain number would be
      // 65534.
      operand = cffr_integer(static_cast<int16_t>(cffr_number(data + p, 2)));
      p += 2;
    } else if (b0 == 29) {
      if (p + 4 > length) return ERROR_EOD;
      operand = cffr_integer(static_cast<int32_t>(cffr_number(data + p, 4)));
      p += 4;
    } else if (b0 == 30) {
      char text[CFFR_MAX_REAL_TEXT + 1];
      int used = 0;
      bool ended = false;
      while (!ended) {
        if (p >= length) return ERROR_EOD;
        const int byte = data[p++];
        // A real is packed two characters to a byte, high half first, until a half-byte of F. The
        // bytes 8B 3F spell "8E3", which is 8000. When F is the high half, the low half is padding
        // and is not looked at.
        for (const int nibble : {byte >> 4, byte & 0xF}) {
          if (nibble == 0xF) {
            ended = true;
            break;
          }
          if (nibble == 0xD) return ERROR_SYNTAX;
          const char* piece = nibble <= 9 ? nullptr : nibble == 0xA ? "." : nibble == 0xB ? "E" : nibble == 0xC ? "E-" : "-";
          const int piece_length = piece ? static_cast<int>(std::strlen(piece)) : 1;
          // Checked before the copy because a piece may be two characters long; the last place in
          // the buffer stays free for the terminator.
          if (used + piece_length > CFFR_MAX_REAL_TEXT) return ERROR_SYNTAX;
          if (piece) {
            std::memcpy(text + used, piece, static_cast<size_t>(piece_length));
          } else {
            text[used] = static_cast<char>('0' + nibble);
          }
          used += piece_length;
        }
      }
      text[used] = 0;
      operand.kind = CFF_OPERAND_REAL;
      operand.real = static_cast<float>(std::atof(text));
    } else if (b0 <= 246) {
      // One byte holds the values -107 to 107, with 139 standing for 0.
      operand = cffr_integer(b0 - 139);
    } else {
      if (p >= length) return ERROR_EOD;
      const int b1 = data[p++];
      // Two bytes extend the range on both sides without overlap: 247 0 is 108 and 250 255 is
      // 1131, while 251 0 is -108 and 254 255 is -1131.
      operand = cffr_integer(b0 <= 250 ? (b0 - 247) * 256 + b1 + 108 : -(b0 - 251) * 256 - b1 - 108);
    }
    ++entry->count;
  }
  // The end of the data ends the DICT.
  *at = p;
  return 0;
}

// Reads the entries one by one and stores the known ones in the object's fields, so when an
// operator is repeated the later one wins. Operators it does not know are skipped, not refused.
// Offsets are stored as found; parse_cff checks them against the font's length when it follows
// them.
int cff_to_otf_converter::parse_top_dict(const uint8_t* data, int length) {
  int at = 0;
  auto entry = std::make_unique<cff_dict_entry_s>();
  while (at < length) {
    if (const int rc = read_dict_entry(data, length, &at, entry.get()); rc < 0) return rc;
    const cff_dict_entry_s& e = *entry;
    const int n = e.count;
    switch (e.op) {
      case 0: sid_version = cffr_sid(e); break;
      case 1: sid_notice = cffr_sid(e); break;
      case 2: sid_full_name = cffr_sid(e); break;
      case 3: sid_family_name = cffr_sid(e); break;
      case 4: sid_weight = cffr_sid(e); break;
      case 5:
        // The last four operands are taken; with fewer the box keeps its former value as a whole
        // instead of being filled in part.
        if (n >= 4) std::copy(e.operands + n - 4, e.operands + n, font_bbox);
        break;
      case 1200: sid_copyright = cffr_sid(e); break;
      case 1201: cffr_take(e, &is_fixed_pitch); break;
      case 1202: cffr_take(e, &italic_angle); break;
      case 1203: cffr_take(e, &underline_position); break;
      case 1204: cffr_take(e, &underline_thickness); break;
      case 1205: cffr_take(e, &paint_type); break;
      case 1206: cffr_take(e, &charstring_type); break;
      case 1207:
        if (n >= 6) std::copy(e.operands + n - 6, e.operands + n, font_matrix);
        break;
      case 1208: cffr_take(e, &stroke_width); break;
      case 1220: cffr_take(e, &synthetic_base); break;
      case 1221: cffr_take(e, &postscript); break;
      case 1222: cffr_take(e, &base_font_name); break;
      case 1223: cffr_take_all(e, &base_font_blend); break;
      case 1230:
        if (n >= 3) {
          ros_registry = cffr_int(e.operands[0]);
          ros_ordering = cffr_int(e.operands[1]);
          ros_supplement = e.operands[2];
        }
        // The operator's presence alone makes the font CID-keyed, even when its operands are too
        // few to store.
        cid_font = true;
        break;
      case 1236:
        if (n >= 1) fd_array_offset = cffr_int(e.operands[n - 1]);
        break;
      case 1237:
        if (n >= 1) fd_select_offset = cffr_int(e.operands[n - 1]);
        break;
      case 13: cffr_take(e, &unique_id); break;
      case 14: cffr_take_all(e, &xuid); break;
      case 15:
        if (n >= 1) charset_offset = cffr_int(e.operands[n - 1]);
        break;
      case 16:
        if (n >= 1) encoding_offset = cffr_int(e.operands[n - 1]);
        break;
      case 17:
        if (n >= 1) charstrings_offset = cffr_int(e.operands[n - 1]);
        break;
      case 18:
        // The size comes first and the offset second; both are needed to find the Private DICT, so
        // one alone is ignored.
        if (n >= 2) {
          private_size = cffr_int(e.operands[n - 2]);
          private_offset = cffr_int(e.operands[n - 1]);
        }
        break;
      default: break;
    }
  }
  return 0;
}

// Works like parse_top_dict for the Private DICT's operators. The value of operator 19 is an
// offset from the start of the Private DICT, not of the font, and parse_cff adds the two.
int cff_to_otf_converter::parse_private_dict(const uint8_t* data, int length) {
  int at = 0;
  auto entry = std::make_unique<cff_dict_entry_s>();
  while (at < length) {
    if (const int rc = read_dict_entry(data, length, &at, entry.get()); rc < 0) return rc;
    const cff_dict_entry_s& e = *entry;
    switch (e.op) {
      case 6: cffr_take_all(e, &blue_values); break;
      case 7: cffr_take_all(e, &other_blues); break;
      case 8: cffr_take_all(e, &family_blues); break;
      case 9: cffr_take_all(e, &family_other_blues); break;
      case 10: cffr_take(e, &std_hw); break;
      case 11: cffr_take(e, &std_vw); break;
      case 1209: cffr_take(e, &blue_scale); break;
      case 1210: cffr_take(e, &blue_shift); break;
      case 1211: cffr_take(e, &blue_fuzz); break;
      case 1212: cffr_take_all(e, &stem_snap_h); break;
      case 1213: cffr_take_all(e, &stem_snap_v); break;
      case 1214: cffr_take(e, &force_bold); break;
      case 1217: cffr_take(e, &language_group); break;
      case 1218: cffr_take(e, &expansion_factor); break;
      case 1219: cffr_take(e, &initial_random_seed); break;
      case 19: cffr_take(e, &subrs); break;
      case 20: cffr_take(e, &default_width_x); break;
      case 21: cffr_take(e, &nominal_width_x); break;
      default: break;
    }
  }
  return 0;
}

// ---- Charstrings ----

int cff_to_otf_converter::read_charstring_token(const uint8_t* cs, int length, int* at, int32_t* value) {
  // Returns 1 for an operator, 0 for a number and an error when the data runs out, in which case
  // the caller's position is left alone. Two-byte operators become 1200 plus the second byte, as
  // in a DICT.
  int p = *at;
  if (p >= length) return ERROR_EOD;
  const int b0 = cs[p++];
  int result = 0;
  // 28 lies among the operator values but starts a 16-bit number, so it has to be let through
  // here.
  if (b0 <= 31 && b0 != 28) {
    if (b0 == 12) {
      if (p >= length) return ERROR_EOD;
      *value = 1200 + cs[p++];
    } else {
      *value = b0;
    }
    result = 1;
  } else if (b0 == 28) {
    if (p + 2 > length) return ERROR_EOD;
    *value = static_cast<int16_t>(cffr_number(cs + p, 2));
    p += 2;
  } else if (b0 <= 246) {
    *value = b0 - 139;
  } else if (b0 <= 254) {
    if (p >= length) return ERROR_EOD;
    const int b1 = cs[p++];
    *value = b0 <= 250 ? (b0 - 247) * 256 + b1 + 108 : -(b0 - 251) * 256 - b1 - 108;
  } else {
    // The shift rounds down: 00 01 80 00 gives 1 and FF FF 80 00 gives -1.
    if (p + 4 > length) return ERROR_EOD;
    // A 16.16 fixed value: its integer part.
    *value = static_cast<int32_t>(cffr_number(cs + p, 4)) >> 16;
    p += 4;
  }
  *at = p;
  return result;
}

namespace {

// Subroutines a charstring calls: their INDEXes over the font data; null
// when they are not followed.
struct cffr_subrs_s {
  // Both INDEXes give item positions within this same data, so it must be the start of the font
  // and not of a subroutine area.
  const uint8_t* data;
  const cff_index_s* global;
  const cff_index_s* local;
};

// Subroutine numbers are stored less a bias that depends on how many there are, so that small
// operands reach more of them. With 200 subroutines, number -107 means item 0 and number 5 means
// item 112.
int32_t cffr_bias(uint32_t count) { return count < 1240 ? 107 : count < 33900 ? 1131 : 32768; }

// The walk of one glyph: the operand stack, the hints declared, the width
// and the current and smallest x. Subroutines are followed to a depth of 10
// within a budget of bytes, so that calls nested in each other end.
struct cffr_walker {
  const cffr_subrs_s* subrs = nullptr;
  // Not initialised: only the entries below count mean anything.
  int32_t stack[CFF_MAX_OPERANDS];
  int count = 0;
  int hints = 0;
  // True until the first operator other than a subroutine call has been carried out, since a width
  // can stand only before that one.
  bool first = true;
  bool ended = false;
  int64_t x = 0;
  // The starting value doubles as the mark that no point was reached, as in an empty glyph, and
  // the callers turn it into CFF_NONE.
  int64_t lowest = INT64_MAX;
  int32_t width = CFF_NONE;
  // Shared by the nested runs of one glyph. The depth limit alone would not do, as subroutines
  // that each call the next several times multiply the work at each level.
  long budget = 1 << 20;

  // Moves to an end point and takes it into the minimum. Control points of curves do not pass
  // through here, so lowest is the smallest x among end points.
  void reach(int64_t to) {
    x = to;
    lowest = std::min(lowest, x);
  }
  void run(const uint8_t* cs, int length, int depth);
};

// Carries out one charstring or subroutine. The stack, position and hint count belong to the
// walker and not to the call, so operands pushed before a call are there in the subroutine, and
// those it leaves are there after it returns. Setting ended stops the callers' loops too.
void cffr_walker::run(const uint8_t* cs, int length, int depth) {
  int at = 0;
  while (!ended) {
    int32_t value = 0;
    const int before = at;
    const int token = cff_to_otf_converter::read_charstring_token(cs, length, &at, &value);
    // Running out of data ends this level only; a caller goes on after its call, just as after a
    // return operator.
    if (token < 0) return;
    budget -= at - before;
    if (budget < 0) {
      ended = true;
      return;
    }
    if (token == 0) {
      if (count >= CFF_MAX_OPERANDS) {  // past the Type 2 limit: measured no further
        ended = true;
        return;
      }
      stack[count++] = value;
      continue;
    }
    int from = 0;  // the first operand after a width
    // An operand beyond what the operator needs is the glyph's width, and it lies at the bottom of
    // the stack. Three operands before hstem, say 50 100 20, mean width 50 and one stem, with from
    // moved to 1.
    auto width_if = [&](bool extra) {
      if (first && extra && count > 0) {
        width = stack[0];
        from = 1;
      }
    };
    const int op = value;
    switch (op) {
      case 1: case 3: case 18: case 23:  // hstem, vstem, hstemhm, vstemhm
        width_if(count % 2 == 1);
        hints += (count - from) / 2;
        break;
      case 19: case 20:  // hintmask, cntrmask: operands left are vertical stems
        width_if(count % 2 == 1);
        // The stems are counted because the mask behind the operator has one bit for each. With 9
        // stems it takes (9 + 7) / 8 = 2 bytes, which have to be stepped over or they would be
        // read as tokens.
        hints += (count - from) / 2;
        at += (hints + 7) / 8;
        break;
      case 21:  // rmoveto
        width_if(count == 3);
        if (count - from >= 2) reach(x + stack[from]);
        break;
      case 22:  // hmoveto
        width_if(count == 2);
        if (count - from >= 1) reach(x + stack[from]);
        break;
      case 4:  // vmoveto
        width_if(count == 2);
        // A vertical move leaves x alone, but the point still has to enter the minimum, as it may
        // be the first one reached.
        reach(x);
        break;
      case 14:  // endchar
        // Four operands here are the old form for an accented character, so a width makes it 1 or
        // 5.
        width_if(count == 1 || count == 5);
        ended = true;
        break;
      case 5:  // rlineto
        // Operands come in pairs of dx and dy; only the dx moves x, and a lone operand at the end
        // is ignored.
        for (int i = 0; i + 1 < count; i += 2) reach(x + stack[i]);
        break;
      case 6:  // hlineto: horizontal first
        // Directions alternate: from x = 0, the operands 10 20 -30 reach 10, stay at 10 and reach
        // -20.
        for (int i = 0; i < count; ++i) reach(i % 2 == 0 ? x + stack[i] : x);
        break;
      case 7:  // vlineto: vertical first
        for (int i = 0; i < count; ++i) reach(i % 2 == 1 ? x + stack[i] : x);
        break;
      case 8:  // rrcurveto
        // Six operands make a curve, and its end lies at the sum of the three dx values.
        for (int i = 0; i + 5 < count; i += 6) reach(x + stack[i] + stack[i + 2] + stack[i + 4]);
        break;
      case 24: {  // rcurveline
        int i = 0;
        // The last two operands are kept back for the line. With 8 operands the loop takes one
        // curve and leaves i at 6, where the line starts.
        for (; i + 5 < count - 2; i += 6) reach(x + stack[i] + stack[i + 2] + stack[i + 4]);
        if (i + 1 < count) reach(x + stack[i]);
        break;
      }
      case 25: {  // rlinecurve
        int i = 0;
        // Here the last six are kept back for the curve: 8 operands give one line and then the
        // curve from i = 2.
        for (; i + 1 < count - 6; i += 2) reach(x + stack[i]);
        if (i + 5 < count) reach(x + stack[i] + stack[i + 2] + stack[i + 4]);
        break;
      }
      case 26: {  // vvcurveto: dx1? {dya dxb dyb dyc}+
        int i = 0;
        int64_t lead = 0;
        // An odd count means a leading dx, which belongs to the first curve only and is cleared
        // after it. The tangents are vertical at both ends, so otherwise just the middle dx moves
        // x.
        if (count % 2 == 1) lead = stack[i++];
        for (; i + 3 < count; i += 4) {
          reach(x + lead + stack[i + 1]);
          lead = 0;
        }
        break;
      }
      case 27: {  // hhcurveto: dy1? {dxa dxb dyb dxc}+
        for (int i = count % 2 == 1 ? 1 : 0; i + 3 < count; i += 4) reach(x + stack[i] + stack[i + 1] + stack[i + 3]);
        break;
      }
      case 30: case 31: {  // vhcurveto, hvcurveto: alternating quarter curves
        bool horizontal = op == 31;
        for (int i = 0; i + 3 < count; i += 4) {
          // A fifth operand left at the last curve is the usually omitted part of its end tangent.
          // It moves x only if the curve began horizontally: 10 20 30 40 5 from x = 0 ends at 10 +
          // 20 + 5 = 35. For one that began vertically it is a dy.
          const int64_t extra = count - i == 5 ? stack[i + 4] : 0;
          reach(horizontal ? x + stack[i] + stack[i + 1] + extra : x + stack[i + 1] + stack[i + 3]);
          horizontal = !horizontal;
        }
        break;
      }
      case 1234:  // hflex
        if (count >= 7) {
          reach(x + stack[0] + stack[1] + stack[3]);
          reach(x + stack[4] + stack[5] + stack[6]);
        }
        break;
      case 1235:  // flex
        if (count >= 12) {
          reach(x + stack[0] + stack[2] + stack[4]);
          reach(x + stack[6] + stack[8] + stack[10]);
        }
        break;
      case 1236:  // hflex1
        if (count >= 9) {
          reach(x + stack[0] + stack[2] + stack[4]);
          reach(x + stack[5] + stack[6] + stack[8]);
        }
        break;
      case 1237:  // flex1
        if (count >= 11) {
          // The last operand of flex1 runs along whichever direction the first five steps went
          // further in, and the other coordinate returns to its start. With dx = 50 and dy = 3 it
          // is added to x; with dx = 3 and dy = 50 the curve ends at the x it began with.
          const int64_t start = x;
          int64_t dx = 0, dy = 0;
          for (int i = 0; i < 10; i += 2) {
            dx += stack[i];
            dy += stack[i + 1];
          }
          reach(start + stack[0] + stack[2] + stack[4]);
          reach(std::llabs(dx) > std::llabs(dy) ? start + dx + stack[10] : start);
        }
        break;
      case 10: case 29: {  // callsubr, callgsubr
        if (count == 0) {
          ended = true;
          return;
        }
        const int32_t number = stack[--count];
        const cff_index_s* index = subrs == nullptr ? nullptr : op == 10 ? subrs->local : subrs->global;
        // Leaving the switch by continue keeps the operands and the width chance, which the
        // clearing below the switch would remove. The subroutine number itself is already off the
        // stack.
        if (index == nullptr || depth >= 10) continue;  // not followed
        const int64_t item = static_cast<int64_t>(number) + cffr_bias(index->count);
        if (item < 0 || item >= index->count) {
          ended = true;
          return;
        }
        const uint32_t i = static_cast<uint32_t>(item);
        run(subrs->data + index->item_start(i), index->item_length(i), depth + 1);
        continue;
      }
      case 11:  // return
        return;
      default:
        break;
    }
    // Operators other than calls and returns use up the stack, and after the first of them a width
    // can no longer follow.
    first = false;
    count = 0;
  }
}

}  // namespace

int cff_to_otf_converter::measure_charstring(const uint8_t* cs, int length, int32_t* width, int32_t* smallest_x) {
  // No subroutines are set on this walker, so calls are passed over and only the charstring's own
  // operators are measured.
  cffr_walker walker;
  walker.run(cs, length, 0);
  *width = walker.width;
  *smallest_x = walker.lowest == INT64_MAX
                    ? CFF_NONE
                    : static_cast<int32_t>(std::clamp<int64_t>(walker.lowest, INT32_MIN, INT32_MAX - 1));
  return 0;
}

// ---- The whole font ----

void cff_to_otf_converter::reset_reading() {
  // Assigning a fresh object clears all fields at once, so nothing from an earlier font stays
  // behind. The input and the source view are saved around it because parse_cff sets them before
  // calling here.
  const uint8_t* kept_source = source;
  const int32_t kept_length = source_length;
  const mem_acd_s* kept_input = input;
  *this = cff_to_otf_converter();
  input = kept_input;
  source = kept_source;
  source_length = kept_length;
}

int cff_to_otf_converter::read_charset() {
  const int glyphs = glyph_total;
  // Starts all glyphs at SID 0, which is .notdef. Glyph 0 has no entry in the stored formats and
  // keeps this value.
  glyph_sids.assign(static_cast<size_t>(glyphs), 0);
  if (glyphs == 0) return 0;
  // Offsets 0 to 2 select a predefined charset instead of a place in the font. In the first a
  // glyph's SID equals its number; glyphs past the end of the chosen list get SID 0.
  if (charset_offset >= 0 && charset_offset <= 2) {
    for (int g = 0; g < glyphs; ++g) {
      uint16_t sid = 0;
      if (charset_offset == 0 && g < CFFR_ISO_ADOBE_GLYPHS) sid = static_cast<uint16_t>(g);
      if (charset_offset == 1 && g < 166) sid = pdf_cff_expert_charset[g];
      if (charset_offset == 2 && g < 87) sid = pdf_cff_expert_subset_charset[g];
      glyph_sids[static_cast<size_t>(g)] = sid;
    }
    return 0;
  }
  if (charset_offset < 0 || charset_offset >= source_length) return ERROR_EOD;
  int p = charset_offset;
  const int format = source[p++];
  int g = 1;
  if (format == 0) {
    for (; g < glyphs; ++g, p += 2) {
      if (p + 2 > source_length) return ERROR_EOD;
      glyph_sids[static_cast<size_t>(g)] = static_cast<uint16_t>(cffr_number(source + p, 2));
    }
    return 0;
  }
  if (format != 1 && format != 2) return ERROR_SYNTAX;
  const int left_size = format == 1 ? 1 : 2;
  while (g < glyphs) {
    if (p + 2 + left_size > source_length) return ERROR_EOD;
    const uint32_t first_sid = cffr_number(source + p, 2);
    const uint32_t left = cffr_number(source + p + 2, left_size);
    p += 2 + left_size;
    // A range gives its first SID and how many follow it: first 34 with left 2 covers SIDs 34, 35
    // and 36. Since at least one glyph is served per range the outer loop always ends, and a range
    // that is too long is cut at the last glyph.
    for (uint32_t i = 0; i <= left && g < glyphs; ++i, ++g)
      glyph_sids[static_cast<size_t>(g)] = static_cast<uint16_t>(first_sid + i);
  }
  return 0;
}

// A CID-keyed font's Font DICTs (each Private DICT's widths and local
// subroutines) and which of them each glyph takes (FDSelect formats 0 and 3).
int cff_to_otf_converter::read_font_dicts(std::vector<cff_index_s>* locals) {
  if (fd_array_offset <= 0 || fd_array_offset >= source_length) return ERROR_EOD;
  position = fd_array_offset;
  cff_index_s dicts;
  if (const int rc = read_index(&dicts); rc < 0) return rc;
  // A glyph's Font DICT number is kept in one byte, which can tell 256 of them apart.
  if (dicts.count > 256) return ERROR_SYNTAX;
  locals->assign(dicts.count, cff_index_s{});
  fd_default_width.assign(dicts.count, 0);
  fd_nominal_width.assign(dicts.count, 0);
  auto entry = std::make_unique<cff_dict_entry_s>();
  for (uint32_t d = 0; d < dicts.count; ++d) {
    int at = 0, size = 0, offset = 0;
    const uint8_t* dict = source + dicts.item_start(d);
    while (at < dicts.item_length(d)) {
      if (const int rc = read_dict_entry(dict, dicts.item_length(d), &at, entry.get()); rc < 0) return rc;
      if (entry->op == 18 && entry->count >= 2) {
        size = cffr_int(entry->operands[entry->count - 2]);
        offset = cffr_int(entry->operands[entry->count - 1]);
      }
    }
    // A Font DICT without a usable Private DICT keeps widths of 0 and an empty subroutine INDEX,
    // which parse_cff later takes as having none.
    if (size <= 0 || offset <= 0 || offset >= source_length) continue;
    if (size > source_length - offset) return ERROR_EOD;
    at = 0;
    int32_t local_subrs = -1;
    while (at < size) {
      if (const int rc = read_dict_entry(source + offset, size, &at, entry.get()); rc < 0) return rc;
      if (entry->count < 1) continue;
      const int32_t value = cffr_int(entry->operands[entry->count - 1]);
      if (entry->op == 19) local_subrs = value;
      if (entry->op == 20) fd_default_width[d] = value;
      if (entry->op == 21) fd_nominal_width[d] = value;
    }
    if (local_subrs >= 0) {
      // The subroutines are found from the start of this Private DICT, hence the sum, made in 64
      // bits so that it cannot overflow.
      const int64_t subrs_at = static_cast<int64_t>(offset) + local_subrs;
      if (subrs_at >= source_length) return ERROR_EOD;
      position = static_cast<int32_t>(subrs_at);
      if (const int rc = read_index(&(*locals)[d]); rc < 0) return rc;
    }
  }
  glyph_fd.assign(glyph_total, 0);
  if (fd_select_offset <= 0 || fd_select_offset >= source_length) return ERROR_EOD;
  int p = fd_select_offset;
  const int format = source[p++];
  if (format == 0) {
    if (p + glyph_total > source_length) return ERROR_EOD;
    for (int g = 0; g < glyph_total; ++g) glyph_fd[static_cast<size_t>(g)] = source[p + g];
  } else if (format == 3) {
    if (p + 2 > source_length) return ERROR_EOD;
    const int ranges = static_cast<int>(cffr_number(source + p, 2));
    p += 2;
    // A range takes three bytes, and two more follow the last as the end of its glyphs.
    if (p + 3 * ranges + 2 > source_length) return ERROR_EOD;
    for (int r = 0; r < ranges; ++r) {
      const uint32_t first = cffr_number(source + p + 3 * r, 2);
      // A range ends where the next begins. Ranges starting at 0 and 5 with an end mark of 9 give
      // glyphs 0 to 4 the first Font DICT and 5 to 8 the second.
      const uint32_t next = cffr_number(source + p + 3 * (r + 1), 2);
      const uint8_t fd = source[p + 3 * r + 2];
      for (uint32_t g = first; g < next && g < glyph_total; ++g) glyph_fd[g] = fd;
    }
  } else {
    return ERROR_SYNTAX;
  }
  // Numbers beyond the Font DICTs fall back to the first, so that parse_cff can index the local
  // subroutines with them directly.
  for (uint8_t& fd : glyph_fd)
    if (fd >= dicts.count) fd = 0;
  return 0;
}

// Follows the order in which the parts depend on each other. The Name, Top DICT, String and Global
// Subr INDEXes adjoin, so each read starts where the last one stopped; the others are found by
// offsets from the Top DICT. The charset needs the glyph count from the CharStrings, and the
// glyphs can be measured only when global, local and Font DICT subroutines are known. The first
// error ends the reading and is returned.
int cff_to_otf_converter::parse_cff() {
  if (input == nullptr || input->pointer == nullptr || input->used < 0) return ERROR_PARAMETER;
  source = static_cast<const uint8_t*>(input->pointer);
  source_length = input->used;
  reset_reading();
  // 1. Defaults.
  underline_position = {true, cffr_integer(-100)};
  underline_thickness = {true, cffr_integer(50)};
  charstring_type = {true, cffr_integer(2)};
  font_matrix[0].kind = font_matrix[3].kind = CFF_OPERAND_REAL;
  font_matrix[0].real = font_matrix[3].real = 0.001f;
  blue_scale.value.kind = CFF_OPERAND_REAL;
  blue_scale.value.real = 0.039625f;
  // For these Private DICT values only the number is filled in and the set mark is left alone, so
  // a default can still be told from a value the font states.
  blue_shift.value = cffr_integer(7);
  blue_fuzz.value = cffr_integer(1);
  expansion_factor.value.kind = CFF_OPERAND_REAL;
  expansion_factor.value.real = 0.06f;
  // 2. Header.
  if (source_length < 4) return ERROR_EOD;
  major_version = source[0];
  minor_version = source[1];
  header_size = source[2];
  offset_size = source[3];
  if (major_version > 1) return ERROR_FUNCTION_NOT_SUPPORTED;
  position = header_size;
  // 3. Name INDEX.
  cff_index_s names;
  if (const int rc = read_index(&names); rc < 0) return rc;
  name_count = names.count;
  if (names.count != 1) return ERROR_FUNCTION_NOT_SUPPORTED;
  {
    uint8_t name[128];
    const int got = get_index_item(names, 0, name, 127);
    if (got < 0) return ERROR_OVERFLOW;
    std::memcpy(font_name, name, static_cast<size_t>(got));
    font_name[got] = 0;
  }
  // 4. Top DICT INDEX.
  cff_index_s tops;
  if (const int rc = read_index(&tops); rc < 0) return rc;
  if (tops.count != names.count) return ERROR_SYNTAX;
  std::vector<uint8_t> top;
  try {
    // Sized to hold the whole item, so the copy below cannot be cut short.
    top.resize(std::max(512, tops.item_length(0)));
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  const int top_length = get_index_item(tops, 0, top.data(), static_cast<int>(top.size()));
  if (top_length < 0) return top_length;
  if (const int rc = parse_top_dict(top.data(), top_length); rc < 0) return rc;
  // 5. String INDEX.
  cff_index_s strings;
  if (const int rc = read_index(&strings); rc < 0) return rc;
  for (uint32_t i = 0; i < strings.count; ++i) {
    // The offset is noted before the text is added. Strings "AB" and "C" go to offsets 0 and 3, as
    // each is followed by a zero byte that makes it usable as a C string.
    string_offsets.push_back(static_cast<uint32_t>(string_pool.size()));
    string_pool.append(reinterpret_cast<const char*>(source + strings.item_start(i)),
                       static_cast<size_t>(strings.item_length(i)));
    string_pool.push_back('\0');
  }
  // 6. Global Subr INDEX.
  cff_index_s globals;
  if (const int rc = read_index(&globals); rc < 0) return rc;
  // 7. Encoding.
  if (encoding_offset > 1) {
    if (encoding_offset >= source_length) return ERROR_EOD;
    // The top bit only says that supplementary codes follow, so it is masked off before the format
    // is compared. Nothing else of the encoding is read, as character codes come from the glyph
    // names.
    const int format = source[encoding_offset] & 0x7F;
    if (format != 0 && format != 1) return ERROR_SYNTAX;
  }
  // 8. CharStrings (measured once the subroutines are known).
  cff_index_s charstrings;
  if (charstrings_offset != 0) {
    if (charstrings_offset < 0 || charstrings_offset >= source_length) return ERROR_EOD;
    position = charstrings_offset;
    if (const int rc = read_index(&charstrings); rc < 0) return rc;
    glyph_total = static_cast<uint16_t>(charstrings.count);
    for (uint32_t g = 0; g < charstrings.count; ++g)
      if (charstrings.item_length(g) > 65535) return ERROR_OVERFLOW;
  }
  // 9. Charset.
  if (const int rc = read_charset(); rc < 0) return rc;
  // 10. Private DICT.
  cff_index_s locals;
  if (private_size != 0 && private_offset > 0 && private_offset < source_length) {
    if (private_size < 0 || private_size > source_length - private_offset) return ERROR_EOD;
    const int length = private_size;
    if (const int rc = parse_private_dict(source + private_offset, length); rc < 0) return rc;
    // 11. The local subroutines, checked.
    if (subrs.set) {
      const int64_t at = static_cast<int64_t>(private_offset) + cffr_int(subrs.value);
      if (at < 0 || at >= source_length) return ERROR_EOD;
      position = static_cast<int32_t>(at);
      if (const int rc = read_index(&locals); rc < 0) return rc;
    }
  }
  // A CID-keyed font's Font DICTs.
  std::vector<cff_index_s> fd_locals;
  if (cid_font && fd_array_offset != 0)
    if (const int rc = read_font_dicts(&fd_locals); rc < 0) return rc;
  // Each glyph's width and smallest x, through its subroutines.
  const cffr_subrs_s called{source, &globals, subrs.set ? &locals : nullptr};
  widths.assign(charstrings.count, CFF_NONE);
  smallest_x.assign(charstrings.count, CFF_NONE);
  for (uint32_t g = 0; g < charstrings.count; ++g) {
    // A new walker for each glyph, so that position, hints and byte budget start afresh.
    cffr_walker walker;
    cffr_subrs_s own = called;
    // In a CID-keyed font the local subroutines depend on the glyph: its Font DICT's replace the
    // font-wide ones, and an empty INDEX means none.
    if (!fd_locals.empty()) {
      const cff_index_s& fd = fd_locals[glyph_fd[g]];
      own.local = fd.count ? &fd : nullptr;
    }
    walker.subrs = &own;
    walker.run(source + charstrings.item_start(g), charstrings.item_length(g), 0);
    widths[g] = walker.width;
    if (walker.lowest != INT64_MAX)
      smallest_x[g] = static_cast<int32_t>(std::clamp<int64_t>(walker.lowest, INT32_MIN, INT32_MAX - 1));
  }
  // 12. The second SID table, and what the seam's callers read.
  glyph_codes = glyph_sids;
  metrics.italic_angle = italic_angle.number(0);
  metrics.cid_keyed = cid_font;
  metrics.fixed_pitch = is_fixed_pitch.number(0) != 0;
  for (int i = 0; i < 4; ++i) metrics.bbox[i] = static_cast<int16_t>(cffr_int(font_bbox[i]));
  // The advances: defaultWidthX without a width, else the width from
  // nominalWidthX; a CID-keyed glyph takes its own Font DICT's.
  const int32_t default_width = static_cast<int32_t>(default_width_x.number(0));
  const int32_t nominal_width = static_cast<int32_t>(nominal_width_x.number(0));
  glyph_widths.clear();
  for (size_t g = 0; g < widths.size(); ++g) {
    // False for a font that is not CID-keyed, where glyph_fd is empty, and the font-wide pair is
    // then used.
    const bool own_dict = g < glyph_fd.size() && glyph_fd[g] < fd_default_width.size();
    const int32_t fd_default = own_dict ? fd_default_width[glyph_fd[g]] : default_width;
    const int32_t fd_nominal = own_dict ? fd_nominal_width[glyph_fd[g]] : nominal_width;
    // With a default of 500 and a nominal width of 600, a glyph that states -50 is 550 wide and
    // one that states nothing is 500 wide.
    glyph_widths.push_back(static_cast<uint16_t>(widths[g] == CFF_NONE ? fd_default : widths[g] + fd_nominal));
  }
  if (const char* text = sid_text(sid_family_name)) family_name = text;
  if (const char* text = sid_text(sid_weight)) weight = text;
  return 0;
}

// SID 391 becomes the font's own string 0. The result can be null, which callers have to test for.
const char* cff_to_otf_converter::sid_text(int32_t sid) const {
  if (sid < 0) return nullptr;
  if (sid < CFFR_STANDARD_STRINGS) return pdf_cff_standard_string(sid);
  return own_string(sid - CFFR_STANDARD_STRINGS);
}

int cff_to_otf_converter::compare_glyph_names(const void* a, const void* b) {
  return std::strncmp(static_cast<const cff_glyph_name_s*>(a)->name, static_cast<const cff_glyph_name_s*>(b)->name,
                      CFF_GLYPH_NAME_SIZE);
}

// Needs the SIDs that parse_cff has read. It builds a sorted table of known names, then gives each
// glyph a code from its name, the table or the private-use range, and fills code_map for the way
// back from code to glyph.
int cff_to_otf_converter::build_glyph_table() {
  // 1. Lists A and B, sorted by name.
  glyph_name_table.clear();
  try {
    glyph_name_table.reserve(CFFR_LIST_A_LAST + 1 + static_cast<size_t>(cff_glyph_list_b_count));
    // One place for each code from 0 to 0xFFFE, all pointing to glyph 0 until a glyph claims them.
    code_map.assign(0xFFFF, 0);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  auto add = [this](const char* name, uint16_t code) {
    cff_glyph_name_s entry{};
    // The entry is zeroed and one byte is held back, so a name that has to be cut still ends in a
    // zero.
    std::strncpy(entry.name, name, CFF_GLYPH_NAME_SIZE - 1);
    entry.code = code;
    glyph_name_table.push_back(entry);
  };
  for (int sid = 0; sid <= CFFR_LIST_A_LAST; ++sid) {
    // The PDF library's table leaves the ligatures without a character and
    // gives the small capitals and old-style figures private-use values:
    // these carry no code here, the ligatures their presentation forms.
    uint16_t value = pdf_cff_standard_characters[sid];
    // This has to run before the ligatures are set, because their codes, such as 0xFB01, lie
    // inside the range cleared here.
    if (value == 0 || (value >= CFFR_PRIVATE_USE_FIRST && value <= CFFR_PRIVATE_USE_LAST)) value = CFFR_NO_CODE;
    for (const auto& [ligature, code] : CFFR_LIGATURES)
      if (sid == ligature) value = code;
    add(pdf_cff_standard_string(sid), sid == 0 ? 0 : value);
  }
  for (int i = 0; i < cff_glyph_list_b_count; ++i) {
    const cff_named_code_s entry = cff_glyph_list_b(i);
    add(entry.name, entry.code);
  }
  // Keeps list A ahead of list B where both have a name, and the search below finds the first of
  // equal names.
  std::stable_sort(glyph_name_table.begin(), glyph_name_table.end(),
                   [](const cff_glyph_name_s& a, const cff_glyph_name_s& b) { return compare_glyph_names(&a, &b) < 0; });
  private_use_count = 0;
  glyph_codes.assign(glyph_sids.size(), 0);
  for (size_t g = 0; g < glyph_sids.size(); ++g) {
    // 2. The glyph's name.
    const char* name = sid_text(glyph_sids[g]);
    // A SID without a text is treated as .notdef, which the table holds with code 0.
    if (name == nullptr) name = ".notdef";
    // 3. A name that is its code. A CID-keyed font's charset holds CIDs,
    // which name no character: each takes a private-use code.
    int code = cid_font ? -1 : cffr_code_from_name(name);
    if (cid_font && glyph_sids[g] == 0) code = 0;  // CID 0 is .notdef
    if (code < 0) {
      // 4. The table, else the next private-use code.
      cff_glyph_name_s key{};
      std::strncpy(key.name, name, CFF_GLYPH_NAME_SIZE - 1);
      // The key is cut to the table's name size, so a longer name could match an entry that merely
      // shares its beginning. Such a name goes to the private-use range instead.
      const bool fits = std::strlen(name) < CFF_GLYPH_NAME_SIZE;
      auto hit = std::lower_bound(
          glyph_name_table.begin(), glyph_name_table.end(), key,
          [](const cff_glyph_name_s& a, const cff_glyph_name_s& b) { return compare_glyph_names(&a, &b) < 0; });
      if (!cid_font && fits && hit != glyph_name_table.end() && compare_glyph_names(&*hit, &key) == 0 && hit->code != CFFR_NO_CODE) {
        code = hit->code;
      } else if (CFFR_PRIVATE_USE_FIRST + private_use_count <= CFFR_PRIVATE_USE_LAST) {
        // The first glyph without a character gets 0xE000, the next 0xE001, in glyph order.
        code = CFFR_PRIVATE_USE_FIRST + private_use_count++;
      } else {
        code = 0;  // the private-use area is spent: no code
      }
    }
    // 5. The glyph's code; the code's glyph is the last one named so.
    glyph_codes[g] = static_cast<uint16_t>(code);
    if (code < 0xFFFF) code_map[static_cast<size_t>(code)] = static_cast<uint16_t>(g);
  }
  return 0;
}
