// The CFF-to-OpenType converter: a bare CFF program read far enough to
// name its glyphs and measure them (header, name, top dictionary, strings,
// charset, private dictionaries, the width of each charstring), each glyph
// given a character code, and the program wrapped as an "OTTO" font with
// head, hhea, hmtx, maxp, name, OS/2, post and cmap tables.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/pdf/pdf_cff_tables.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"

namespace {

// This class's own reading is the seam's plain form; the translation
// library's start-up puts the conversion folder's converter, which reads and
// writes the font in full, in its place.
cff_to_otf* default_cff_maker() { return new (std::nothrow) cff_to_otf; }

// String ids below this number name standard strings; the rest index the font's own string INDEX
// after subtracting it, so id 395 is own string 4.
constexpr int CFF_STANDARD_STRINGS = 391;
constexpr int CFF_MAX_SUBR_DEPTH = 10;  // as the Type 2 charstring format allows
// Limits both the operands gathered for one dictionary operator and the operands waiting in a
// charstring.
constexpr int CFF_MAX_STACK = 48;
// Charstring bytes that the width search of one program may read: nested
// subroutine calls could otherwise grow exponentially. Glyphs past it take
// the default width.
constexpr long CFF_WIDTH_BUDGET = 20000000;

// ---- Reading the program ----

struct cff_bytes {
  const uint8_t* data;
  size_t size;
  // The subtraction comes after the first test, so neither a huge position nor a huge count can
  // wrap around. With size 10, at 8 and count 3, the test is 3 <= 2 and fails.
  bool has(size_t at, size_t count) const { return at <= size && count <= size - at; }
  // Reads big-endian, so bytes 01 2C give 300. It checks no bounds: the caller must have asked
  // has() first, and width may be 4 at most.
  uint32_t number(size_t at, int width) const {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = value << 8 | data[at + static_cast<size_t>(i)];
    return value;
  }
};

// An INDEX: count items, item i from start + offsets[i] to start + offsets[i + 1].
struct cff_index {
  // Holds count + 1 entries, already reduced to start at 0, or none for an empty INDEX. The extra
  // entry closes the last item, so item_start and item_size need i < count().
  std::vector<uint32_t> offsets;
  size_t start = 0, end = 0;
  size_t count() const { return offsets.empty() ? 0 : offsets.size() - 1; }
  size_t item_start(size_t i) const { return start + offsets[i]; }
  size_t item_size(size_t i) const { return offsets[i + 1] - offsets[i]; }
};

// Leaves index->end on the first byte after the INDEX, which is how parse_cff steps from one INDEX
// to the next.
bool cff_read_index(const cff_bytes& in, size_t at, cff_index* index) {
  *index = cff_index{};
  if (!in.has(at, 2)) return false;
  const size_t count = in.number(at, 2);
  // An empty INDEX is just its two count bytes, with neither an offset width nor offsets after
  // them.
  if (count == 0) {
    index->start = index->end = at + 2;
    return true;
  }
  if (!in.has(at + 2, 1)) return false;
  const int width = in.data[at + 2];
  if (width < 1 || width > 4 || !in.has(at + 3, (count + 1) * static_cast<size_t>(width))) return false;
  index->offsets.resize(count + 1);
  for (size_t i = 0; i <= count; ++i) {
    const uint32_t offset = in.number(at + 3 + i * static_cast<size_t>(width), width);
    // Offsets in the data count from 1 and are kept less 1. They may repeat but not fall: 1, 4, 4
    // is stored as 0, 3, 3, a three-byte item followed by an empty one. A falling offset would
    // make item_size wrap around.
    if (offset < 1 || (i > 0 && offset < index->offsets[i - 1] + 1)) return false;
    index->offsets[i] = offset - 1;
  }
  index->start = at + 3 + (count + 1) * static_cast<size_t>(width);
  // The offsets never fall, so the last one is the largest and this single test covers every item.
  if (!in.has(index->start, index->offsets[count])) return false;
  index->end = index->start + index->offsets[count];
  return true;
}

// A DICT: operators (escaped ones as 1200 + the second byte) with operands.
using cff_dict = std::map<int, std::vector<double>>;

// Each byte holds two nibbles, the high one first, and nibble F ends the number. Bytes E2 A2 5F
// spell "-2.25". On success *at is just past the last byte used.
bool cff_read_real(const cff_bytes& in, size_t* at, size_t end, double* value) {
  std::string text;
  for (bool done = false; !done;) {
    if (*at >= end) return false;
    const uint8_t b = in.data[(*at)++];
    for (const int nibble : {b >> 4, b & 15}) {
      if (nibble <= 9) text += static_cast<char>('0' + nibble);
      else if (nibble == 0xA) text += '.';
      else if (nibble == 0xB) text += 'E';
      else if (nibble == 0xC) text += "E-";
      else if (nibble == 0xE) text += '-';
      else if (nibble == 0xF) {
        done = true;
        break;
      }
    }
    // Bounds the text of a number whose end nibble never comes.
    if (text.size() > 64) return false;
  }
  *value = 0;
  // from_chars ignores the locale, so '.' is the decimal point everywhere. Text that it can't
  // parse leaves the 0 set above.
  std::from_chars(text.data(), text.data() + text.size(), *value);
  return true;
}

// Operands come before their operator, so they collect until one arrives and are then stored under
// it. A repeated operator replaces the earlier entry, and operands after the last operator are
// dropped.
bool cff_read_dict(const cff_bytes& in, size_t at, size_t size, cff_dict* dict) {
  dict->clear();
  if (!in.has(at, size)) return false;
  const size_t end = at + size;
  std::vector<double> operands;
  while (at < end) {
    const uint8_t b0 = in.data[at++];
    if (b0 <= 21) {
      int op = b0;
      if (b0 == 12) {
        if (at >= end) return false;
        // The escape keeps two-byte operators apart from the one-byte ones: 12 7 becomes 1207,
        // while a plain 7 stays 7.
        op = 1200 + in.data[at++];
      }
      (*dict)[op] = operands;
      operands.clear();
    } else if (b0 == 28 || b0 == 29) {
      const int width = b0 == 28 ? 2 : 4;
      if (at + static_cast<size_t>(width) > end) return false;
      const uint32_t raw = in.number(at, width);
      // The casts restore the sign that number() doesn't know: a two-byte FFFE becomes -2, not
      // 65534.
      operands.push_back(width == 2 ? static_cast<int16_t>(raw) : static_cast<int32_t>(raw));
      at += static_cast<size_t>(width);
    } else if (b0 == 30) {
      double value = 0;
      if (!cff_read_real(in, &at, end, &value)) return false;
      operands.push_back(value);
    } else if (b0 >= 32 && b0 <= 246) {
      // One byte covers -107 to 107.
      operands.push_back(b0 - 139);
    } else if (b0 >= 247 && b0 <= 254) {
      if (at >= end) return false;
      const int b1 = in.data[at++];
      // Two bytes carry on where one byte stops: 247 0 is 108, and 254 255 is -768 - 255 - 108 =
      // -1131.
      operands.push_back(b0 <= 250 ? (b0 - 247) * 256 + b1 + 108 : -(b0 - 251) * 256 - b1 - 108);
    } else {
      return false;  // reserved bytes
    }
    if (operands.size() > CFF_MAX_STACK) return false;
  }
  return true;
}

// The fallback serves both a missing operator and one with n or fewer operands, so callers need no
// test of their own.
double cff_value(const cff_dict& dict, int op, size_t n, double fallback) {
  const auto found = dict.find(op);
  return found != dict.end() && found->second.size() > n ? found->second[n] : fallback;
}

// The width parts of a private dictionary, and its local subroutines.
struct cff_private {
  double default_width = 0, nominal_width = 0;
  cff_index subrs;
};

// The owner is the top dictionary or, in a CID-keyed font, one font dictionary. Its operator 18
// gives the size first and the offset second.
bool cff_read_private(const cff_bytes& in, const cff_dict& owner, cff_private* out) {
  *out = cff_private{};
  const auto found = owner.find(18);
  if (found == owner.end() || found->second.size() < 2) return true;  // no private dictionary: all zero
  const double size = found->second[0], offset = found->second[1];
  // Tested as doubles, because converting a negative or oversized double to size_t is undefined.
  if (size < 0 || offset < 0 || size > static_cast<double>(in.size) || offset > static_cast<double>(in.size))
    return false;
  cff_dict dict;
  const size_t at = static_cast<size_t>(offset);
  if (!cff_read_dict(in, at, static_cast<size_t>(size), &dict)) return false;
  out->default_width = cff_value(dict, 20, 0, 0);
  out->nominal_width = cff_value(dict, 21, 0, 0);
  const double subrs = cff_value(dict, 19, 0, 0);
  // The offset of the local subroutines counts from the start of the private dictionary, not from
  // the start of the program.
  if (subrs > 0 && subrs <= static_cast<double>(in.size - at)) cff_read_index(in, at + static_cast<size_t>(subrs), &out->subrs);
  return true;
}

// Subroutine numbers are stored less this bias so that the short number forms reach more of them.
// With 100 subroutines, operand -107 calls number 0.
int cff_subr_bias(size_t count) { return count < 1240 ? 107 : count < 33900 ? 1131 : 32768; }

// The advance of one Type 2 charstring: an extra first operand before the
// first stack-clearing operator is the width, relative to the nominal one.
struct cff_width_finder {
  const cff_bytes& in;
  const cff_index& globals;
  const cff_private& priv;
  // Shared by all glyphs of one program, hence a pointer: what one glyph reads is no longer there
  // for the next.
  long* budget;
  // Shared by all call levels, since a subroutine may push operands that its caller's next
  // operator uses, and the reverse.
  std::vector<double> stack;
  // Once set, the loops of every call level stop, so the first stack-clearing operator settles the
  // matter.
  bool decided = false;
  double width = 0;

  // The width is the bottom operand, pushed before the operator's own. With a nominal width of 500
  // and a front of -20 the advance is 480; without a width operand it is the default width, and
  // the nominal one plays no part.
  void decide(bool has_width) {
    decided = true;
    width = has_width && !stack.empty() ? priv.nominal_width + stack.front() : priv.default_width;
  }

  // Reads one charstring or subroutine and calls itself for nested ones. It draws nothing and
  // stops as soon as the width is known, so the outline data after that point is never read.
  void run(size_t at, size_t end, int depth) {
    while (at < end && !decided && *budget > 0) {
      --*budget;
      const uint8_t b0 = in.data[at++];
      // Byte 28 is the one number prefix below 32; the other values there are operators.
      if (b0 >= 32 || b0 == 28) {
        double value = 0;
        if (b0 == 28) {
          if (at + 2 > end) break;
          value = static_cast<int16_t>(in.number(at, 2));
          at += 2;
        } else if (b0 <= 246) {
          value = b0 - 139;
        } else if (b0 <= 254) {
          if (at >= end) break;
          const int b1 = in.data[at++];
          value = b0 <= 250 ? (b0 - 247) * 256 + b1 + 108 : -(b0 - 251) * 256 - b1 - 108;
        } else {
          if (at + 4 > end) break;
          // Prefix 255 brings a 16.16 fixed-point number: 00018000 is 98304 / 65536 = 1.5.
          value = static_cast<int32_t>(in.number(at, 4)) / 65536.0;
          at += 4;
        }
        if (stack.size() >= CFF_MAX_STACK) break;
        stack.push_back(value);
        continue;
      }
      const size_t n = stack.size();
      switch (b0) {
        // Stem hints take their operands in pairs, so an odd count means that a width lies in
        // front. The bytes that follow a mask operator need no skipping, because the search ends
        // here.
        case 1: case 3: case 18: case 23: case 19: case 20:  // stems and masks
          decide(n % 2 == 1);
          return;
        // This move takes two operands, so a third is the width; the next case takes one, so there
        // a second is.
        case 21:  // rmoveto
          decide(n > 2);
          return;
        case 4: case 22:  // vmoveto, hmoveto
          decide(n > 1);
          return;
        case 14:  // endchar (four more operands for an accented character)
          decide(n == 1 || n == 5);
          return;
        case 10: case 29: {  // callsubr, callgsubr
          // The subroutine number is the top operand. Without one, or at the depth limit, this
          // level of the search ends.
          if (n == 0 || depth >= CFF_MAX_SUBR_DEPTH) break;
          const cff_index& subrs = b0 == 10 ? priv.subrs : globals;
          const double number = stack.back() + cff_subr_bias(subrs.count());
          // The number must leave the stack before the call, or it would be counted as an operand
          // of the next operator.
          stack.pop_back();
          // Tested before the conversion to size_t, which is undefined for a negative double.
          if (number < 0 || number >= static_cast<double>(subrs.count())) break;
          const size_t i = static_cast<size_t>(number);
          run(subrs.item_start(i), subrs.item_start(i) + subrs.item_size(i), depth + 1);
          continue;
        }
        case 11:  // return
          return;
        default:
          break;
      }
      break;  // anything else first: the default width
    }
    // Left to the outermost level: a subroutine that ends undecided goes back to its caller, which
    // may still meet the deciding operator. A spent budget also arrives here and gives the default
    // width.
    if (!decided && depth == 0) decide(false);
  }
};

// The character a glyph name stands for: a standard name's, or the value of
// a "uniXXXX" or "uXXXX" name; 0 for none.
int cff_name_character(const char* name) {
  if (name == nullptr) return 0;
  const size_t length = std::strlen(name);
  // Takes capital hex digits and gives 0 for the whole name on any other character: "uni00E9" is
  // 233, "uni00e9" is 0.
  auto hex = [&](size_t from, size_t count) {
    int value = 0;
    for (size_t i = from; i < from + count; ++i) {
      const char c = name[i];
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return 0;
      value = value * 16 + digit;
    }
    return value;
  };
  // The exact lengths keep out ligature names such as "uni00410042" and ordinary names that begin
  // with "u".
  if (length == 7 && std::strncmp(name, "uni", 3) == 0) return hex(3, 4);
  if (length == 5 && name[0] == 'u') return hex(1, 4);
  return 0;
}

// ---- Writing the font ----

struct otf_writer {
  std::string bytes;
  void u8(uint32_t v) { bytes += static_cast<char>(v & 0xFF); }
  void u16(uint32_t v) {
    u8(v >> 8);
    u8(v);
  }
  // Negative values go out in two's complement: -2 is written as FFFE.
  void s16(int v) { u16(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v)))); }
  void u32(uint32_t v) {
    u16(v >> 16);
    u16(v & 0xFFFF);
  }
  // Copies exactly four characters, so a shorter tag must come padded with spaces, as "CFF " does.
  void tag(const char* t) { bytes.append(t, 4); }
};

// Sums big-endian words modulo 2^32. A short last word is filled with zeros, so a table gives the
// same sum before and after the padding that convert adds.
uint32_t otf_checksum(const std::string& table) {
  uint32_t sum = 0;
  for (size_t i = 0; i < table.size(); i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k)
      word = word << 8 | (i + k < table.size() ? static_cast<uint8_t>(table[i + k]) : 0u);
    sum += word;
  }
  return sum;
}

// Records and text grow in two writers, because a record stores where its text lies within the
// storage behind all the records. That storage starts after 6 header bytes and 12 per record, so
// at 78 for six names. The ids must come in rising order.
std::string otf_name_table(const std::vector<std::pair<int, std::string>>& names) {
  otf_writer w, strings;
  w.u16(0);
  w.u16(static_cast<uint32_t>(names.size()));
  w.u16(static_cast<uint32_t>(6 + 12 * names.size()));
  for (const auto& [id, text] : names) {
    const size_t offset = strings.bytes.size();
    for (const char c : text) strings.u16(static_cast<uint8_t>(c));  // ASCII and Latin-1 as UTF-16
    // Platform 3, encoding 1 and language 0x409: Windows, Unicode, US English.
    w.u16(3);
    w.u16(1);
    w.u16(0x409);
    w.u16(static_cast<uint32_t>(id));
    w.u16(static_cast<uint32_t>(text.size() * 2));
    w.u16(static_cast<uint32_t>(offset));
  }
  return w.bytes + strings.bytes;
}

// Character code to glyph, as format 4 runs (one segment per run of
// consecutive codes and glyphs) or, when that outgrows its 16-bit length,
// format 12 groups.
std::string otf_cmap_table(const std::vector<std::pair<uint16_t, uint16_t>>& pairs) {
  // The glyph belongs to the first code; the others in the run follow by the same step.
  struct run {
    uint32_t first, last, glyph;
  };
  std::vector<run> runs;
  // The pairs must be sorted by code, without repeats. (65, 1), (66, 2), (68, 3) make two runs: 65
  // to 66 from glyph 1, and 68 alone, since 67 is absent.
  for (const auto& [code, glyph] : pairs) {
    if (!runs.empty() && runs.back().last + 1 == code && runs.back().glyph + (code - runs.back().first) == glyph)
      runs.back().last = code;
    else
      runs.push_back({code, code, glyph});
  }
  otf_writer w;
  // One more than the runs, for the closing segment at 0xFFFF that format 4 requires.
  const size_t segments = runs.size() + 1;
  // Sixteen fixed bytes and four 16-bit values per segment: two runs make three segments and 40
  // bytes. The length field holds up to 8189 segments.
  const size_t length = 16 + 8 * segments;
  if (length <= 0xFFFF) {
    w.u16(0);
    w.u16(1);
    w.u16(3);
    w.u16(1);
    w.u32(12);
    w.u16(4);
    w.u16(static_cast<uint32_t>(length));
    w.u16(0);
    w.u16(static_cast<uint32_t>(segments * 2));
    uint32_t power = 1, log = 0;
    // Finds the largest power of two not above the segment count, for the binary-search fields.
    // Three segments give power 2 and log 1, written as 4, 1 and 2.
    while (power * 2 <= segments) {
      power *= 2;
      ++log;
    }
    w.u16(power * 2);
    w.u16(log);
    w.u16(static_cast<uint32_t>(segments * 2 - power * 2));
    for (const run& r : runs) w.u16(r.last);
    w.u16(0xFFFF);
    // The format's padding word between the end codes and the start codes.
    w.u16(0);
    for (const run& r : runs) w.u16(r.first);
    w.u16(0xFFFF);
    // The delta is added to the code modulo 65536. For code 65 and glyph 1 it is 1 - 65, written
    // as FFC0, and 65 + FFC0 wraps to 1.
    for (const run& r : runs) w.u16((r.glyph - r.first) & 0xFFFF);
    // Takes the closing segment's 0xFFFF to glyph 0, again by wrapping.
    w.u16(1);
    // A zero range offset means that the delta alone gives the glyph.
    for (size_t i = 0; i < segments; ++i) w.u16(0);
    return w.bytes;
  }
  w.u16(0);
  w.u16(1);
  w.u16(3);
  // Encoding 10 is the one for 32-bit codes, which goes with format 12. Its groups need no closing
  // entry.
  w.u16(10);
  w.u32(12);
  w.u16(12);
  w.u16(0);
  w.u32(static_cast<uint32_t>(16 + 12 * runs.size()));
  w.u32(0);
  w.u32(static_cast<uint32_t>(runs.size()));
  for (const run& r : runs) {
    w.u32(r.first);
    w.u32(r.last);
    w.u32(r.glyph);
  }
  return w.bytes;
}

// A PostScript name: printable ASCII without the delimiters, 63 at most.
std::string otf_postscript_name(const char* name) {
  std::string out;
  for (const char* p = name; *p && out.size() < 63; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // Unfit characters are dropped, not replaced: "My Font (A)" becomes "MyFontA". The test c > 32
    // also keeps strchr from matching its own terminator.
    if (c > 32 && c < 127 && !std::strchr("[](){}<>/%", c)) out += static_cast<char>(c);
  }
  return out.empty() ? "Untitled" : out;
}

}  // namespace

// A replaceable function pointer. The default gives null when memory runs out, since it uses the
// nothrow new.
cff_to_otf* (*cff_to_otf::create)() = default_cff_maker;

// 0 stands for a glyph number out of range, for a glyph left without a code, and for every glyph
// until build_glyph_table has run.
uint16_t cff_to_otf::glyph_code(int glyph) const {
  return glyph >= 0 && static_cast<size_t>(glyph) < glyph_codes.size() ? glyph_codes[static_cast<size_t>(glyph)] : 0;
}

uint16_t cff_to_otf::glyph_string_id(int glyph) const {
  return glyph >= 0 && static_cast<size_t>(glyph) < glyph_sids.size() ? glyph_sids[static_cast<size_t>(glyph)] : 0;
}

// The pointer leads into string_pool, so it holds only until the next parse_cff.
const char* cff_to_otf::own_string(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= string_offsets.size()) return nullptr;
  return string_pool.c_str() + string_offsets[static_cast<size_t>(index)];
}

const char* cff_to_otf::standard_string(int id) const {
  return id >= 0 && id < CFF_STANDARD_STRINGS ? pdf_cff_standard_string(id) : nullptr;
}

// Clears all results first, so one object can convert several programs in turn. It needs input to
// be set, and it fills what build_glyph_table and convert read afterwards.
int cff_to_otf::parse_cff() {
  metrics = metrics_s{};
  glyph_sids.clear();
  glyph_widths.clear();
  glyph_codes.clear();
  string_offsets.clear();
  string_pool.clear();
  family_name.clear();
  weight.clear();
  font_name[0] = 0;
  if (input == nullptr || input->pointer == nullptr || input->used < 4) return ERROR_SYNTAX;
  const cff_bytes in{static_cast<const uint8_t*>(input->pointer), static_cast<size_t>(input->used)};

  // Header, then the name, top dictionary, string and global subroutine indexes.
  if (in.data[0] != 1 || in.data[2] < 4) return ERROR_SYNTAX;
  cff_index names, tops, strings, globals, charstrings;
  // The third header byte is the header's size, and the first INDEX starts there. The other three
  // follow without gaps, so they must be read in this order.
  if (!cff_read_index(in, in.data[2], &names) || names.count() == 0) return ERROR_SYNTAX;
  if (!cff_read_index(in, names.end, &tops) || tops.count() == 0) return ERROR_SYNTAX;
  if (!cff_read_index(in, tops.end, &strings) || !cff_read_index(in, strings.end, &globals)) return ERROR_SYNTAX;
  // A longer name is cut to leave room for the terminator.
  const size_t name_length = std::min<size_t>(names.item_size(0), sizeof font_name - 1);
  std::memcpy(font_name, in.data + names.item_start(0), name_length);
  font_name[name_length] = 0;
  for (size_t i = 0; i < strings.count(); ++i) {
    // Offsets are kept rather than pointers, because the pool may move as it grows.
    string_offsets.push_back(static_cast<uint32_t>(string_pool.size()));
    string_pool.append(reinterpret_cast<const char*>(in.data + strings.item_start(i)), strings.item_size(i));
    string_pool += '\0';
  }
  cff_dict top;
  if (!cff_read_dict(in, tops.item_start(0), tops.item_size(0), &top)) return ERROR_SYNTAX;
  // Turns a string id into text, empty for an id that is out of range or unknown. The range test
  // comes before the cast to int.
  auto sid_text = [&](double sid) -> std::string {
    if (sid < 0 || sid > 65535) return "";
    const int id = static_cast<int>(sid);
    const char* text = id < CFF_STANDARD_STRINGS ? standard_string(id) : own_string(id - CFF_STANDARD_STRINGS);
    return text != nullptr ? text : "";
  };
  if (top.count(3)) family_name = sid_text(cff_value(top, 3, 0, -1));
  if (top.count(4)) weight = sid_text(cff_value(top, 4, 0, -1));

  // Metrics of the top dictionary.
  const double scale = cff_value(top, 1207, 0, 0.001);
  // The matrix scale is the inverse of the em: 0.001 gives 1000, and 1/2048 gives 2048. A result
  // outside 16 to 16384 falls back to 1000.
  metrics.units_per_em = scale > 0 && 1 / scale >= 16 && 1 / scale <= 16384 ? static_cast<int>(std::lround(1 / scale)) : 1000;
  // Clamped before the cast, since a double out of range for int16_t has no defined conversion.
  for (size_t i = 0; i < 4; ++i)
    metrics.bbox[i] = static_cast<int16_t>(std::clamp(cff_value(top, 5, i, 0), -32768.0, 32767.0));
  metrics.italic_angle = std::clamp(cff_value(top, 1202, 0, 0), -90.0, 90.0);
  metrics.underline_position = static_cast<int16_t>(std::clamp(cff_value(top, 1203, 0, -100), -32768.0, 32767.0));
  metrics.underline_thickness = static_cast<int16_t>(std::clamp(cff_value(top, 1204, 0, 50), -32768.0, 32767.0));
  metrics.fixed_pitch = cff_value(top, 1201, 0, 0) != 0;
  // Needs the weight text read above.
  metrics.bold = weight.find("Bold") != std::string::npos || weight.find("Black") != std::string::npos;
  // The mere presence of the operator decides; its operands are not looked at.
  metrics.cid_keyed = top.count(1230) > 0;

  // The glyphs.
  const double charstring_offset = cff_value(top, 17, 0, -1);
  if (charstring_offset <= 0 || charstring_offset >= static_cast<double>(in.size) ||
      !cff_read_index(in, static_cast<size_t>(charstring_offset), &charstrings) || charstrings.count() == 0)
    return ERROR_SYNTAX;
  // An INDEX count has 16 bits, so glyph numbers fit the uint16_t that convert gives them.
  const size_t glyphs = charstrings.count();

  // The charset: glyph to string id (CID in a CID-keyed font).
  glyph_sids.assign(glyphs, 0);
  const double charset = cff_value(top, 15, 0, 0);
  // The values 0, 1 and 2 select predefined charsets; larger ones are offsets into the program. In
  // the first, a glyph's string id equals its number up to 228.
  if (charset == 0 || charset == 1 || charset == 2) {
    for (size_t g = 1; g < glyphs; ++g) {
      if (charset == 0) glyph_sids[g] = g < 229 ? static_cast<uint16_t>(g) : 0;
      else if (charset == 1) glyph_sids[g] = g < 166 ? pdf_cff_expert_charset[g] : 0;
      else glyph_sids[g] = g < 87 ? pdf_cff_expert_subset_charset[g] : 0;
    }
  } else {
    if (charset < 0 || charset >= static_cast<double>(in.size)) return ERROR_SYNTAX;
    size_t at = static_cast<size_t>(charset);
    const int format = in.data[at++];
    for (size_t g = 1; g < glyphs;) {
      if (format == 0) {
        if (!in.has(at, 2)) return ERROR_SYNTAX;
        glyph_sids[g++] = static_cast<uint16_t>(in.number(at, 2));
        at += 2;
      } else if (format == 1 || format == 2) {
        const int width = format == 1 ? 1 : 2;
        if (!in.has(at, 2 + static_cast<size_t>(width))) return ERROR_SYNTAX;
        const uint32_t first = in.number(at, 2), left = in.number(at + 2, width);
        at += 2 + static_cast<size_t>(width);
        // A range stores its first id and how many follow: first 34, left 2 gives 34, 35, 36. The
        // test on g stops a range that runs past the last glyph.
        for (uint32_t k = 0; k <= left && g < glyphs; ++k) glyph_sids[g++] = static_cast<uint16_t>(first + k);
      } else {
        return ERROR_SYNTAX;
      }
    }
  }

  // Private dictionaries: the font's own, or one per font dictionary of a
  // CID-keyed font with the glyphs' choice of them.
  std::vector<cff_private> privates(1);
  std::vector<uint8_t> choice(glyphs, 0);
  if (metrics.cid_keyed) {
    // At most 256 font dictionaries, since a glyph's choice is a single byte.
    cff_index fd_array;
    const double fd_offset = cff_value(top, 1236, 0, -1);
    if (fd_offset <= 0 || fd_offset >= static_cast<double>(in.size) ||
        !cff_read_index(in, static_cast<size_t>(fd_offset), &fd_array) || fd_array.count() == 0 ||
        fd_array.count() > 256)
      return ERROR_SYNTAX;
    privates.resize(fd_array.count());
    for (size_t i = 0; i < fd_array.count(); ++i) {
      cff_dict fd;
      if (!cff_read_dict(in, fd_array.item_start(i), fd_array.item_size(i), &fd) || !cff_read_private(in, fd, &privates[i]))
        return ERROR_SYNTAX;
    }
    // The selection is optional here: if it is missing or its format is not known, every glyph
    // stays with dictionary 0.
    const double select = cff_value(top, 1237, 0, -1);
    if (select > 0 && select < static_cast<double>(in.size)) {
      size_t at = static_cast<size_t>(select);
      const int format = in.data[at++];
      if (format == 0 && in.has(at, glyphs)) {
        for (size_t g = 0; g < glyphs; ++g) choice[g] = in.data[at + g];
      } else if (format == 3 && in.has(at, 2)) {
        const size_t ranges = in.number(at, 2);
        at += 2;
        // Each range takes three bytes, the first glyph and the dictionary, and a two-byte end
        // mark follows the last one.
        if (in.has(at, ranges * 3 + 2)) {
          for (size_t r = 0; r < ranges; ++r) {
            // A range ends where the next begins. Firsts 0 and 10 with end mark 30 give glyphs 0
            // to 9 the first range's dictionary and 10 to 29 the second's.
            const size_t first = in.number(at + r * 3, 2), last = in.number(at + r * 3 + 3, 2);
            for (size_t g = first; g < last && g < glyphs; ++g) choice[g] = in.data[at + r * 3 + 2];
          }
        }
      }
    }
  } else if (!cff_read_private(in, top, &privates[0])) {
    return ERROR_SYNTAX;
  }

  // The advance of every glyph.
  glyph_widths.assign(glyphs, 0);
  long budget = CFF_WIDTH_BUDGET;
  for (size_t g = 0; g < glyphs; ++g) {
    // A choice beyond the dictionaries read falls back to the first one.
    const cff_private& priv = privates[choice[g] < privates.size() ? choice[g] : 0];
    // A new finder for each glyph starts with an empty stack; just the budget carries over.
    cff_width_finder finder{in, globals, priv, &budget, {}, false, 0};
    finder.run(charstrings.item_start(g), charstrings.item_start(g) + charstrings.item_size(g), 0);
    glyph_widths[g] = static_cast<uint16_t>(std::clamp(std::lround(finder.width), 0L, 65535L));
  }
  return 0;
}

// Standard ids look up their character in a table; the font's own names are parsed for a hex
// value.
int cff_to_otf::glyph_name_character(int glyph) const {
  if (metrics.cid_keyed) return 0;  // a CID names no character
  const int id = glyph_string_id(glyph);
  if (id < CFF_STANDARD_STRINGS) return pdf_cff_standard_characters[id];
  return cff_name_character(own_string(id - CFF_STANDARD_STRINGS));
}

// Needs a successful parse_cff first. The codes it gives are unique, which the cmap runs rely on.
int cff_to_otf::build_glyph_table() {
  if (glyph_sids.empty()) return ERROR_CONDITION;
  glyph_codes.assign(glyph_sids.size(), 0);
  std::vector<bool> used(0x10000, false);
  // Code 0 means "no code", so it must never be given out.
  used[0] = true;
  // Named glyphs keep their characters; the first glyph of a name wins.
  for (size_t g = 1; g < glyph_sids.size(); ++g) {
    const int code = glyph_name_character(static_cast<int>(g));
    // A repeated character leaves the later glyph without a code here, and the second pass gives
    // it a private one.
    if (code <= 0 || used[static_cast<size_t>(code)]) continue;
    glyph_codes[g] = static_cast<uint16_t>(code);
    used[static_cast<size_t>(code)] = true;
  }
  // The others take private-use codes while there are some.
  uint32_t next = 0xE000;
  for (size_t g = 1; g < glyph_sids.size(); ++g) {
    if (glyph_codes[g] != 0) continue;
    while (next <= 0xF8FF && used[next]) ++next;
    // The range holds 6400 codes. Glyphs beyond that keep 0 and so get no cmap entry, though they
    // stay in the font.
    if (next > 0xF8FF) break;
    glyph_codes[g] = static_cast<uint16_t>(next);
    used[next] = true;
  }
  return 0;
}

// Runs parse_cff, then build_glyph_table, then builds every table in memory. The output object is
// not touched until the font is complete, so an earlier failure leaves it as it was.
int cff_to_otf::convert(const mem_acd_s* program, mem_object* out) {
  if (program == nullptr || out == nullptr) return ERROR_PARAMETER;
  input = program;
  if (const int result = parse_cff(); result < 0) return result;
  if (const int result = build_glyph_table(); result < 0) return result;
  const size_t glyphs = glyph_sids.size();
  const int em = metrics.units_per_em;
  const int16_t* box = metrics.bbox;
  // Without a usable box the heights come from the em: 1000 gives 800 and -200.
  const bool has_box = box[3] > box[1];
  const int ascender = has_box ? box[3] : em * 8 / 10, descender = has_box ? box[1] : -em * 2 / 10;
  const bool italic = metrics.italic_angle != 0;
  uint32_t widest = 0, width_sum = 0, width_count = 0;
  for (const uint16_t w : glyph_widths) {
    widest = std::max<uint32_t>(widest, w);
    // Zero advances are left out of the average: 0, 500 and 700 average 600, not 400.
    if (w > 0) {
      width_sum += w;
      ++width_count;
    }
  }
  std::vector<std::pair<uint16_t, uint16_t>> pairs;
  for (size_t g = 1; g < glyphs; ++g)
    if (glyph_codes[g] != 0) pairs.push_back({glyph_codes[g], static_cast<uint16_t>(g)});
  // otf_cmap_table needs this order, and the first and last characters are read from the ends.
  std::sort(pairs.begin(), pairs.end());
  const uint16_t first_char = pairs.empty() ? 0 : pairs.front().first;
  const uint16_t last_char = pairs.empty() ? 0 : pairs.back().first;

  std::map<std::string, std::string> tables;
  tables["CFF "].assign(static_cast<const char*>(program->pointer), static_cast<size_t>(program->used));
  {
    otf_writer w;  // head; the checksum adjustment is filled in at the end
    w.u32(0x00010000);
    w.u32(0x00010000);
    // The adjustment field, eight bytes into the table. It must be zero while the checksums are
    // taken.
    w.u32(0);
    w.u32(0x5F0F3CF5);
    w.u16(0x0003);
    w.u16(static_cast<uint32_t>(em));
    // Created and modified: not known, so a fixed 1 January 2000 (seconds
    // since 1904), which keeps the output the same from run to run.
    for (int i = 0; i < 2; ++i) w.u32(0), w.u32(3029529600u);
    for (int i = 0; i < 4; ++i) w.s16(box[i]);
    // These style bits must agree with the style name and with the selection flags in OS/2.
    w.u16((metrics.bold ? 1u : 0u) | (italic ? 2u : 0u));
    w.u16(8);
    w.s16(2);
    w.s16(0);
    w.s16(0);
    tables["head"] = w.bytes;
  }
  {
    otf_writer w;
    w.u32(0x00010000);
    w.s16(ascender);
    w.s16(descender);
    w.s16(0);
    w.u16(widest);
    w.s16(box[0]);
    w.s16(0);
    w.s16(box[2]);
    w.s16(1);
    w.s16(0);
    w.s16(0);
    for (int i = 0; i < 4; ++i) w.s16(0);
    w.s16(0);
    // Equal to the glyph count, so hmtx holds a full advance and bearing pair for each glyph.
    w.u16(static_cast<uint32_t>(glyphs));
    tables["hhea"] = w.bytes;
  }
  {
    otf_writer w;
    for (const uint16_t width : glyph_widths) {
      w.u16(width);
      w.s16(0);
    }
    tables["hmtx"] = w.bytes;
  }
  {
    otf_writer w;
    // Version 0.5, the form for CFF outlines, which holds just the glyph count.
    w.u32(0x00005000);
    w.u16(static_cast<uint32_t>(glyphs));
    tables["maxp"] = w.bytes;
  }
  {
    const std::string style = metrics.bold ? (italic ? "Bold Italic" : "Bold") : (italic ? "Italic" : "Regular");
    tables["name"] = otf_name_table({{1, font_name},
                                     {2, style},
                                     {3, std::string("Cadrel: ") + font_name},
                                     {4, font_name},
                                     {5, "Version 1.000"},
                                     {6, otf_postscript_name(font_name)}});
  }
  {
    otf_writer w;
    w.u16(4);
    w.s16(width_count > 0 ? static_cast<int>(width_sum / width_count) : em / 2);
    w.u16(metrics.bold ? 700 : 400);
    w.u16(5);
    w.u16(0);
    const int sub = em * 65 / 100, sub_offset = em * 14 / 100, sup_offset = em * 48 / 100;
    w.s16(sub), w.s16(sub), w.s16(0), w.s16(sub_offset);
    w.s16(sub), w.s16(sub), w.s16(0), w.s16(sup_offset);
    w.s16(em / 20);
    w.s16(em * 26 / 100);
    w.s16(0);
    for (int i = 0; i < 10; ++i) w.u8(0);  // panose: any
    w.u32(1), w.u32(0), w.u32(0), w.u32(0);  // Basic Latin
    w.tag("NONE");
    // Bit 0x40 means regular, so it is set only when neither bold nor italic is.
    w.u16(metrics.bold ? (italic ? 0x21u : 0x20u) : (italic ? 0x01u : 0x40u));
    w.u16(first_char);
    w.u16(last_char);
    w.s16(ascender);
    w.s16(descender);
    w.s16(0);
    w.u16(static_cast<uint32_t>(std::max(ascender, 0)));
    // This descent is unsigned and counts downwards, so -200 is written as 200; a box that lies
    // wholly above the baseline gives 0.
    w.u16(static_cast<uint32_t>(std::max(-descender, 0)));
    w.u32(1), w.u32(0);  // Latin 1
    w.s16(em / 2);
    w.s16(em * 7 / 10);
    w.u16(0);
    w.u16(32);
    w.u16(0);
    tables["OS/2"] = w.bytes;
  }
  {
    otf_writer w;
    // Version 3 carries no glyph names.
    w.u32(0x00030000);
    // The angle in 16.16 fixed point: -12 degrees is -786432.
    w.u32(static_cast<uint32_t>(static_cast<int32_t>(std::lround(metrics.italic_angle * 65536))));
    w.s16(metrics.underline_position);
    w.s16(metrics.underline_thickness);
    w.u32(metrics.fixed_pitch ? 1 : 0);
    w.u32(0), w.u32(0), w.u32(0), w.u32(0);
    tables["post"] = w.bytes;
  }
  tables["cmap"] = otf_cmap_table(pairs);

  // The table directory, tags in byte order (std::map's), each table on a
  // four-byte boundary.
  otf_writer font;
  const uint32_t count = static_cast<uint32_t>(tables.size());
  uint32_t power = 1, log = 0;
  // The same search fields as in cmap, with 16 bytes per entry: nine tables give power 8 and log
  // 3, written as 128, 3 and 16.
  while (power * 2 <= count) {
    power *= 2;
    ++log;
  }
  font.tag("OTTO");
  font.u16(count);
  font.u16(power * 16);
  font.u16(log);
  font.u16(count * 16 - power * 16);
  // Offsets count from the start of the file, so the first table comes after the 12-byte header
  // and the whole directory.
  size_t offset = 12 + 16 * tables.size(), head_offset = 0;
  std::string body;
  for (const auto& [tag, table] : tables) {
    if (tag == "head") head_offset = offset;
    font.tag(tag.c_str());
    font.u32(otf_checksum(table));
    font.u32(static_cast<uint32_t>(offset));
    // The length without padding; only the offsets count the padded size.
    font.u32(static_cast<uint32_t>(table.size()));
    std::string padded = table;
    // Rounds up to a multiple of four: the 54 bytes of head become 56.
    padded.resize((table.size() + 3) / 4 * 4, '\0');
    body += padded;
    offset += padded.size();
  }
  font.bytes += body;
  // Taken over the finished file with the field still zero, so that the whole sums to the constant
  // once the field is filled. Any change to the bytes after this would break that.
  const uint32_t adjustment = 0xB1B0AFBAu - otf_checksum(font.bytes);
  for (int i = 0; i < 4; ++i) font.bytes[head_offset + 8 + static_cast<size_t>(i)] = static_cast<char>(adjustment >> (24 - 8 * i));

  // Keeps the size within the int that alloc and acd.used take.
  if (font.bytes.size() > 0x7FFFFFF0u) return ERROR_MEMORY;
  const int size = static_cast<int>(font.bytes.size());
  if (const int result = out->alloc(1, "OTF", "PDF", size); result < 0) return result;
  std::memcpy(out->acd.pointer, font.bytes.data(), font.bytes.size());
  out->acd.used = size;
  return 0;
}
