// Reading RTF into the text container: the token loop with its group
// states, formatting, tables, special characters, pictures and
// destinations.
#include "FrameWork/Translate/conversion/rtf_in.h"

#include <cstring>
#include <string>

#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/unicode_tables.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

// Keyword codes worked out once, so the process_ methods compare reader->code with integers
// instead of strings. The index in an array carries meaning: clbrdr and piccrop run top, right,
// bottom, left, and clvertal runs top, centre, bottom. The loops that use them turn the index
// straight into a side or an alignment value.
struct rtf_in_words_s {
  uint32_t colortbl, fonttbl, stylesheet, info;
  uint32_t par, pard, ql, qr, qc, qj, f, tab, line;
  uint32_t trowd, cellx, intbl, cell, lastrow, row;
  uint32_t clbrdr[4], clvertal[3];
  uint32_t bullet, emdash, endash, lquote, rquote, ldblquote, rdblquote, emspace, enspace, u;
  uint32_t generator, shppict, nonshppict, pict, bliptag, picbmp, picbpp;
  uint32_t picscalex, picscaley, piccrop[4];
  struct switch_s {
    uint32_t code;
    uint32_t flag;
  };
  switch_s switches[8];
  // For underlines the flag is the whole style value within TXC_CP_UNDERLINE_MASK and not a single
  // bit, so a new style replaces the old one.
  switch_s underlines[17];
  struct format_s {
    uint32_t code;
    uint32_t format;
  };
  format_s formats[8];
};

// The table is filled on the first call and shared by every later one; the initialisation of a
// function static runs only once. The callers keep a reference, which stays valid until the
// program ends.
const rtf_in_words_s& rtf_in_words() {
  static const rtf_in_words_s words = [] {
    auto c = [](const char* word) { return rtf_support::code_of(word); };
    rtf_in_words_s w{};
    w.colortbl = c("\\colortbl"), w.fonttbl = c("\\fonttbl"), w.stylesheet = c("\\stylesheet"), w.info = c("\\info");
    w.par = c("\\par"), w.pard = c("\\pard"), w.ql = c("\\ql"), w.qr = c("\\qr"), w.qc = c("\\qc"), w.qj = c("\\qj");
    w.f = c("\\f");
    w.tab = c("\\tab"), w.line = c("\\line");
    w.trowd = c("\\trowd"), w.cellx = c("\\cellx"), w.intbl = c("\\intbl"), w.cell = c("\\cell");
    w.lastrow = c("\\lastrow"), w.row = c("\\row");
    // Top, right, bottom, left.
    w.clbrdr[0] = c("\\clbrdrt"), w.clbrdr[1] = c("\\clbrdrr"), w.clbrdr[2] = c("\\clbrdrb"), w.clbrdr[3] = c("\\clbrdrl");
    w.clvertal[0] = c("\\clvertalt"), w.clvertal[1] = c("\\clvertalc"), w.clvertal[2] = c("\\clvertalb");
    w.bullet = c("\\bullet"), w.emdash = c("\\emdash"), w.endash = c("\\endash"), w.lquote = c("\\lquote");
    w.rquote = c("\\rquote"), w.ldblquote = c("\\ldblquote"), w.rdblquote = c("\\rdblquote");
    w.emspace = c("\\emspace"), w.enspace = c("\\enspace"), w.u = c("\\u");
    w.generator = c("\\generator"), w.shppict = c("\\shppict"), w.nonshppict = c("\\nonshppict"), w.pict = c("\\pict");
    w.bliptag = c("\\bliptag"), w.picbmp = c("\\picbmp"), w.picbpp = c("\\picbpp");
    w.picscalex = c("\\picscalex"), w.picscaley = c("\\picscaley");
    w.piccrop[0] = c("\\piccropt"), w.piccrop[1] = c("\\piccropr"), w.piccrop[2] = c("\\piccropb");
    w.piccrop[3] = c("\\piccropl");
    const std::pair<const char*, uint32_t> switches[] = {
        {"\\b", TXC_CP_BOLD},     {"\\i", TXC_CP_ITALIC}, {"\\caps", TXC_CP_CAPS},         {"\\scaps", TXC_CP_SMALL_CAPS},
        {"\\v", TXC_CP_HIDDEN},   {"\\shad", TXC_CP_SHADOW}, {"\\deleted", TXC_CP_DELETED}, {"\\revised", TXC_CP_REVISED}};
    // The bounds 8, 17 and 8 of the three copy loops are written out by hand. A keyword added to
    // one of the lists needs its loop bound and the array size in rtf_in_words_s raised with it.
    for (int n = 0; n < 8; ++n) w.switches[n] = {c(switches[n].first), switches[n].second};
    const std::pair<const char*, uint32_t> underlines[] = {
        {"\\ul", 0x10},        {"\\uld", 0x20},       {"\\uldb", 0x20},      {"\\uldash", 0x40},
        {"\\uldashd", 0x50},   {"\\uldashdd", 0x60},  {"\\ulldash", 0x70},   {"\\ulth", 0x80},
        {"\\ulthd", 0xA0},     {"\\ulthdash", 0xB0},  {"\\ulthdashd", 0xC0}, {"\\ulthdashdd", 0xD0},
        {"\\ulthldash", 0xE0}, {"\\ulwave", 0xF0},    {"\\ulhwave", 0x100},  {"\\ululdbwave", 0x110},
        {"\\ulnone", 0}};
    for (int n = 0; n < 17; ++n) w.underlines[n] = {c(underlines[n].first), underlines[n].second};
    const std::pair<const char*, uint32_t> formats[] = {
        {"\\wbitmap", TXC_PF_BMP}, {"\\dibitmap", TXC_PF_DIB}, {"\\wmetafile", TXC_PF_WMF}, {"\\pmmetafile", TXC_PF_WMF},
        {"\\emfblip", TXC_PF_EMF}, {"\\jpegblip", TXC_PF_JPEG}, {"\\pngblip", TXC_PF_PNG},  {"\\macpict", TXC_PF_PICT}};
    for (int n = 0; n < 8; ++n) w.formats[n] = {c(formats[n].first), formats[n].second};
    return w;
  }();
  return words;
}

// Answers -1 for anything that is not a hexadecimal digit, which process_picture takes as the end
// of the usable digits in a token.
int rtf_in_hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A byte of the document's 8-bit character set as UTF-8.
void rtf_in_byte_to_utf8(uint8_t byte, std::string* out) {
  char32_t value = byte;
  if (byte >= 0x80) {
    // The table covers 0x80 to 0xFF only, hence the offset. Byte 0x93 reads index 0x13, gives
    // U+201C and goes out as the three bytes E2 80 9C. A position without a mapping holds 0 and
    // keeps the byte's own value.
    const char16_t mapped = unicode::tables::windows_1252[byte - 0x80];
    value = mapped ? mapped : byte;
  }
  char buffer[8];
  const int n = unicode::unicode_to_utf_8(static_cast<char16_t>(value), buffer);
  out->append(buffer, static_cast<size_t>(n > 0 ? n : 0));
}

}  // namespace

rtf_in::rtf_in() = default;
rtf_in::~rtf_in() = default;

// Turns what the container has pending into one entry that carries the current position and
// formatting. With only_when_pending set it writes nothing unless text waits, which suits a change
// of formatting. With false, the end of a paragraph or cell gets an entry even when it is empty.
// Before any content has been seen it does nothing in either case.
int rtf_in::flush_text(bool only_when_pending) {
  if (!content_seen) return 0;
  if (only_when_pending && !container->text_pending()) return 0;
  txc_entry_s& entry = context.entry;
  const rtf_in_level_s& lv = level();
  // Bit 0x10 of the level says that the paragraph lies in a table. Outside one the four fields are
  // zeroed, because context.entry is reused and would otherwise keep the position of the last
  // cell.
  if (lv.flags & 0x10) {
    entry.nesting = static_cast<int16_t>(context.level + 1);
    entry.table = static_cast<int16_t>(lv.table);
    entry.row = lv.row;
    entry.cell = lv.cell;
  } else {
    entry.nesting = 0, entry.table = 0, entry.row = 0, entry.cell = 0;
  }
  // Bit 0x10 of paragraph_flags says that this paragraph already has an entry. In "{\b x}\par" the
  // brace writes x, so \par finds nothing pending and adds no empty entry; a bare \par passes this
  // test and gets one.
  if (!container->text_pending() && !container->binary_pending() && (context.paragraph_flags & 0x10)) return 0;
  rtf_in_state_s& s = state();
  // Property records are written only when they changed since the last flush, bit 0x1 for
  // character and 0x2 for paragraph properties. Otherwise the offset in the entry stays 0.
  if (s.changed & 0x1) {
    if (const int result = container->write_data(&s.character, sizeof s.character, &entry.character_properties);
        result < 0)
      return result;
  }
  if (s.changed & 0x2) {
    if (const int result = container->write_data(&s.paragraph, sizeof s.paragraph, &entry.paragraph_properties);
        result < 0)
      return result;
  }
  entry.block_value = 0;
  int index = 0;
  if (const int result = container->add_entry(&entry, &index); result < 0) return result;
  // A paragraph can take several entries, one for each run of formatting. The index of the first
  // is kept because \par and \cell set their marks on that entry and not on the last one.
  if (!(context.paragraph_flags & 0x10)) {
    context.first_entry = index;
    context.paragraph_flags |= 0x10;
  }
  // The entry is reused for the next run, so offsets that belong to the one just added must not
  // carry over.
  entry.data = 0;
  entry.character_properties = 0;
  entry.paragraph_properties = 0;
  entry.kind &= ~TXC_KIND_MASK;
  s.changed = 0;
  return 0;
}

int rtf_in::add_token_text() {
  rtf_in_level_s& lv = level();
  // Bit 0x1 says that lv.cell has to start again. The \cellx definitions counted it up, and the
  // first text after them belongs to cell 0.
  if (lv.flags & 0x1) {
    lv.flags &= ~0x1;
    lv.cell = 0;
  }
  content_seen = true;
  // Control characters are dropped; 8-bit bytes are read in the document's
  // character set, so that the container holds UTF-8 only.
  const char* t = reader->text;
  // Tokens of plain ASCII, which need no conversion, go to the container as they are; the string
  // is built only when a byte has to be dropped or converted.
  bool plain = true;
  for (int n = 0; n < reader->length; ++n)
    if (static_cast<uint8_t>(t[n]) < 32 || static_cast<uint8_t>(t[n]) >= 0x80) plain = false;
  if (plain) {
    container->append_text(t, reader->length);
    return 0;
  }
  std::string out;
  for (int n = 0; n < reader->length; ++n) {
    const auto byte = static_cast<uint8_t>(t[n]);
    if (byte < 32) continue;
    if (byte < 0x80) out += static_cast<char>(byte);
    else rtf_in_byte_to_utf8(byte, &out);
  }
  container->append_text(out.data(), static_cast<int>(out.size()));
  return 0;
}

int rtf_in::add_character(uint32_t byte) {
  const char c = static_cast<char>(byte);
  container->append_text(&c, 1);
  return 0;
}

int rtf_in::process_format() {
  const rtf_in_words_s& w = rtf_in_words();
  const uint32_t code = reader->code;
  rtf_in_state_s& s = state();
  if (code == w.par) {
    // The flush comes first, with false, so that even an empty paragraph has a first entry to
    // carry the end marks set below.
    if (const int result = flush_text(false); result < 0) return result;
    if (context.paragraph_flags & 0x10) {
      container->entry(context.first_entry).kind |= TXC_BLOCK_PARAGRAPH | TXC_END_PARAGRAPHS;
      context.paragraph_flags &= ~0xFFu;
    }
    return 0;
  }
  if (code == w.pard) {
    s.paragraph = txc_para_props_s{};
    // A paragraph without \intbl is outside any table.
    rtf_in_level_s& lv = level();
    if ((lv.flags & 0x10) && !(lv.flags & 0x2)) {
      if (const int result = flush_text(true); result < 0) return result;
      lv.flags &= ~0x10;
    }
    return 0;
  }
  if (code == w.ql || code == w.qr || code == w.qc || code == w.qj) {
    s.paragraph.alignment = code == w.ql ? 1 : code == w.qr ? 2 : code == w.qc ? 3 : 4;
    // No flush is needed here: paragraph properties are written with the next entry, so text still
    // pending takes the new alignment as well.
    s.changed |= 0x2;
    return 0;
  }
  if (code == w.f) {
    s.font = reader->parameter;
    return 0;
  }
  // A tab or a line break keeps its words apart.
  if (code == w.tab || code == w.line) return add_character(' ');
  // Only an explicit zero switches a property off: \b0 ends bold, while \b or \b1 starts it.
  const bool off = reader->parameter == 0;
  for (const auto& sw : w.switches) {
    if (code != sw.code) continue;
    // Pending text was read under the old formatting and has to become an entry before the flags
    // change, or it would take on the new ones.
    if (const int result = flush_text(true); result < 0) return result;
    rtf_in_state_s& now = state();
    if (off) now.character.flags &= ~sw.flag;
    else now.character.flags |= sw.flag;
    now.changed |= 0x1;
    return 0;
  }
  for (const auto& ul : w.underlines) {
    if (code != ul.code) continue;
    if (const int result = flush_text(true); result < 0) return result;
    rtf_in_state_s& now = state();
    now.character.flags &= ~TXC_CP_UNDERLINE_MASK;
    if (!off) now.character.flags |= ul.flag;
    now.changed |= 0x1;
    return 0;
  }
  return 0;
}

// Follows a row through its keywords by means of the level flags. \trowd sets 0x2 (row defined,
// \intbl not yet met) and 0x1 (cell count must restart), and \intbl trades 0x2 for 0x10 (in the
// table). In "\trowd\cellx1000\cellx2000\intbl A\cell B\cell" the count reaches 2 during the
// definitions, returns to 0 at \intbl, and A and B land in cells 0 and 1.
int rtf_in::process_table() {
  const rtf_in_words_s& w = rtf_in_words();
  const uint32_t code = reader->code;
  rtf_in_level_s& lv = level();
  if (code == w.trowd) {
    if (const int result = flush_text(true); result < 0) return result;
    if (!(context.paragraph_flags & 0x100)) {
      lv.table = ++table_counter;
      context.paragraph_flags |= 0x100;
    }
    lv.flags &= ~0x10;
    lv.flags |= 0x2 | 0x1;
    lv.cell = 0;
    ++lv.row;
  } else if (code == w.cellx) {
    // \cellx closes a column definition. Borders named before it have gathered in column, which is
    // stored and then emptied so that the next cell does not inherit them.
    column.right = reader->parameter;
    column.cell = lv.cell;
    column.row = static_cast<int16_t>(lv.row);
    columns.push_back(column);
    column = rtf_in_column_s{};
    ++lv.cell;
  } else if (code == w.intbl) {
    if (lv.flags & 0x1) {
      lv.flags &= ~0x1;
      lv.cell = 0;
    }
    lv.flags |= 0x10;
    lv.flags &= ~0x2;
  } else if (code == w.cell) {
    // Flushing with false gives an empty cell an entry too, and the count moves on only after that
    // entry has taken its number.
    if (const int result = flush_text(false); result < 0) return result;
    if (context.paragraph_flags & 0x10) {
      container->entry(context.first_entry).kind |= TXC_END_PARAGRAPHS;
      context.paragraph_flags &= ~0xFFu;
      ++lv.cell;
    }
  } else if (code == w.lastrow) {
    lv.flags |= 0x8;
  } else if (code == w.row) {
    // The row is complete: the next paragraph without \intbl leaves the table.
    if (const int result = flush_text(true); result < 0) return result;
    lv.flags &= ~(0x10 | 0x8);
    // Asks for a restart of the cell count at the next content, for a following row that may come
    // without its own \trowd.
    lv.flags |= 0x1;
    lv.cell = 0;
    ++lv.row;
  } else {
    for (int n = 0; n < 4; ++n)
      if (code == w.clbrdr[n]) column.borders[n][0] = 0, column.borders[n][1] = 0xFF000000u;
    for (int n = 0; n < 3; ++n)
      if (code == w.clvertal[n]) {
        state().paragraph.vertical_alignment = static_cast<uint8_t>(n + 1);
        state().changed |= 0x2;
      }
  }
  return 0;
}

int rtf_in::process_special() {
  const rtf_in_words_s& w = rtf_in_words();
  const uint32_t code = reader->code;
  if (code == w.bullet) return add_character(0x95);
  if (code == w.emdash) return add_character(0x97);
  if (code == w.endash) return add_character(0x96);
  if (code == w.lquote) return add_character(0x91);
  if (code == w.rquote) return add_character(0x92);
  if (code == w.ldblquote) return add_character(0x93);
  if (code == w.rdblquote) return add_character(0x94);
  if (code == w.emspace) {
    for (int n = 0; n < 4; ++n) add_character(0xA0);
    return 0;
  }
  if (code == w.enspace) {
    add_character(0xA0);
    return add_character(0xA0);
  }
  if (code == RTF_SYM_NB_SPACE) return add_character(0xA0);
  if (code == RTF_SYM_NB_HYPHEN) return add_character(0xAD);
  if (code == RTF_SYM_OPEN_BRACE) return add_character('{');
  if (code == RTF_SYM_CLOSE_BRACE) return add_character('}');
  if (code == RTF_SYM_BACKSLASH) return add_character('\\');
  if (code == RTF_SYM_HEX_CHAR && reader->parameter != RTF_NO_PARAMETER) {
    const auto byte = static_cast<uint8_t>(reader->parameter);
    if (byte < 32) return 0;
    std::string out;
    rtf_in_byte_to_utf8(byte, &out);
    container->append_text(out.data(), static_cast<int>(out.size()));
    return 0;
  }
  if (code == w.u && reader->parameter != RTF_NO_PARAMETER) {
    // RTF writes the unit as a signed 16-bit number, so values above 32767 arrive negative. The
    // mask restores them: -3913 becomes 61623, which is U+F0B7.
    const auto unit = static_cast<char16_t>(static_cast<uint32_t>(reader->parameter) & 0xFFFF);
    char buffer[8];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      high_surrogate = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF && high_surrogate) {
      const char16_t pair[3] = {high_surrogate, unit, 0};
      const int n = unicode::unicode_to_utf_8(pair, buffer, sizeof buffer);
      if (n > 0) container->append_text(buffer, n);
      high_surrogate = 0;
    } else if (unit >= 32) {
      high_surrogate = 0;
      const int n = unicode::unicode_to_utf_8(unit, buffer);
      if (n > 0) container->append_text(buffer, n);
    }
    // The fallback character.
    const int result = reader->get_token();
    if (result < 0) return result;
    // A closing brace in place of the fallback still ends its group. Swallowing it would leave the
    // group's state on the stack for the rest of the document.
    if (reader->kind == RTF_TOKEN_GROUP_CLOSE) return group_close();
    // Only one character stands for the fallback.
    if (reader->kind == RTF_TOKEN_GROUP_OPEN) return reader->inject_text("{", 1);
    if (reader->kind == RTF_TOKEN_TEXT && reader->length > 1) return reader->inject_text(reader->text + 1, reader->length - 1);
    return 0;
  }
  return 0;
}

// Handles the group opened by \*. Apart from \shppict, which holds a picture, such a group is
// skipped whole. On success its closing brace has been consumed, so the caller must drop the state
// pushed for it.
int rtf_in::process_destination() {
  const rtf_in_words_s& w = rtf_in_words();
  if (reader->code != RTF_SYM_DESTINATION) return 0;
  if (const int result = reader->get_token(); result < 0) return result;
  if (reader->kind == RTF_TOKEN_CONTROL && reader->code == w.shppict) return process_picture();
  if (reader->kind == RTF_TOKEN_GROUP_CLOSE) return 0;
  // The token just read opened an inner group. That one is skipped first, then the rest of the
  // destination around it.
  if (reader->kind == RTF_TOKEN_GROUP_OPEN) reader->skip_group();
  return reader->skip_group();
}

// Reads a picture group up to and including its closing brace, collects each rendition in a slot,
// and adds one image entry or joins the slots to an earlier image. The caller drops the group's
// state afterwards. Depth counts from the group of the starting keyword: in "{\*\shppict{\pict
// ...}}" the slot opens at depth 1, the first closing brace ends it, and the second, at depth 0,
// ends the loop.
int rtf_in::process_picture() {
  const rtf_in_words_s& w = rtf_in_words();
  const uint32_t reader_start = reader->code;
  const bool preferred = reader_start == w.shppict;
  const bool lone = reader_start == w.pict;
  // The text before the picture is its own entry.
  if (const int result = flush_text(true); result < 0) return result;
  // append_binary gathers the picture bytes in the container's pending buffer, so nothing older
  // may remain in it.
  container->clear_pending();
  txc_image_s image{};
  int slots = 0;
  int open = -1;   // the slot being read
  int depth = 0;   // inside the group the picture started in
  int pict_depth = -1;
  int nibble = -1;
  auto open_slot = [&] {
    if (open >= 0 || slots >= TXC_PICTURE_SLOTS) return;
    open = slots++;
    if (preferred) image.slots[open].flags |= TXC_PIC_PREFERRED;
    pict_depth = depth;
    nibble = -1;
  };
  auto close_slot = [&]() -> int {
    if (open < 0) return 0;
    txc_picture_s& slot = image.slots[open];
    if (container->binary_pending()) {
      const auto& bytes = container->binary();
      slot.length = static_cast<int32_t>(bytes.size());
      const int result = container->write_data(bytes.data(), slot.length, &slot.data);
      container->clear_pending();
      if (result < 0) return result;
    }
    // A slot without data is given back, which keeps the filled slots adjacent. The joining step
    // further down relies on this when it stops counting at the first slot of length 0.
    if (slot.length == 0) {
      image.slots[open] = txc_picture_s{};
      --slots;
    }
    open = -1;
    pict_depth = -1;
    return 0;
  };
  // For a bare \pict the keyword is already consumed, so the slot opens now. The two wrapper forms
  // wait for the \pict inside them.
  if (lone) open_slot();
  uint8_t piece[2048];
  for (;;) {
    int result = reader->get_token();
    if (result < 0) {
      // When the input ends inside a picture, the bytes read so far are kept and the record is
      // still added.
      close_slot();
      break;
    }
    bool finished = false;
    switch (reader->kind) {
      case RTF_TOKEN_GROUP_OPEN: ++depth; break;
      case RTF_TOKEN_GROUP_CLOSE:
        if (depth == pict_depth) {
          if ((result = close_slot()) < 0) return result;
        }
        if (depth == 0) finished = true;
        --depth;
        break;
      case RTF_TOKEN_TEXT:
      case RTF_TOKEN_SPACE: {
        // Text in a deeper group, such as the identifier in "{\*\blipuid ...}", is also
        // hexadecimal and would corrupt the picture if it were taken as data.
        if (open < 0 || depth != pict_depth) break;
        int count = 0;
        for (int n = 0; n < reader->length; ++n) {
          const int digit = rtf_in_hex(reader->text[n]);
          if (digit < 0) break;
          // The first digit of a pair may end one token and its partner begin the next, so nibble
          // lives outside the loop. Digits 4 and D give 4 * 16 + 13 = 0x4D.
          if (nibble < 0) {
            nibble = digit;
          } else {
            piece[count++] = static_cast<uint8_t>(nibble * 16 + digit);
            nibble = -1;
          }
        }
        if (count) container->append_binary(piece, count);
        break;
      }
      case RTF_TOKEN_CONTROL: {
        const uint32_t code = reader->code;
        if (code == w.pict) {
          open_slot();
        } else if (code == RTF_SYM_DESTINATION) {
          // The destination's own data is not picture data.
          if (reader->get_token() < 0) break;
          if (reader->kind == RTF_TOKEN_GROUP_CLOSE) {
            if (depth == pict_depth && (result = close_slot()) < 0) return result;
            if (depth == 0) finished = true;
            --depth;
          } else if (depth == pict_depth) {
            // A destination written straight inside the picture group.
            reader->skip_group();
            // skip_group has consumed the brace that ends the picture group, so the work of the
            // group close case is done here: close the slot, test for the end, and step out one
            // level.
            if ((result = close_slot()) < 0) return result;
            if (depth == 0) finished = true;
            --depth;
          }
        } else if (open >= 0) {
          txc_picture_s& slot = image.slots[open];
          for (const auto& f : w.formats)
            if (code == f.code) slot.format = f.format;
          const int32_t p = reader->parameter == RTF_NO_PARAMETER ? 0 : reader->parameter;
          if (code == w.picbmp) slot.flags |= TXC_PIC_BITMAP;
          // The depth keeps six bits from bit 16 up: \picbpp24 sets 0x180000.
          if (code == w.picbpp) slot.flags |= (static_cast<uint32_t>(p) & 0x3F) << 16;
          // The percentage is stored in hundredths under fixed high bits: \picscalex50 gives 5000,
          // or 0x1388, and so 0x18001388.
          if (code == w.picscalex) image.scale_x = (static_cast<uint32_t>(p) * 100) | 0x18000000u;
          if (code == w.picscaley) image.scale_y = (static_cast<uint32_t>(p) * 100) | 0x18000000u;
          for (int n = 0; n < 4; ++n)
            if (code == w.piccrop[n]) {
              // Twips become hundredths of a point, five to a twip: 144 gives 720, stored as
              // 0x800002D0. The mask keeps a negative crop, which RTF allows, within the low 26
              // bits.
              const uint32_t crop = ((static_cast<uint32_t>(p) * 5) & 0x3FFFFFF) | 0x80000000u;
              (n == 0 ? image.crop_top : n == 1 ? image.crop_right : n == 2 ? image.crop_bottom : image.crop_left) = crop;
            }
          if (code == w.bliptag) image.blip_tag = p;
        }
        break;
      }
      default: mb::internal("rtf_in::process_picture", 1, -1); return ERROR_CONDITION;
    }
    if (finished) break;
  }
  if (slots == 0) return 0;
  // flush_text ignores everything until this is set, and a picture that came through \* may be the
  // first content of the document.
  content_seen = true;
  // An alternative rendition of a picture already read joins its record.
  // Without a tag only the \nonshppict form right after its picture does, so
  // that two untagged pictures stay two.
  const bool alternative = reader_start == w.nonshppict;
  if (image.blip_tag != 0 || alternative) {
    int found = -1;
    const int count = container->entry_count();
    if (count && (container->entry(count - 1).kind & TXC_KIND_MASK) == TXC_KIND_IMAGE) found = count - 1;
    for (int n = 0; n < count && found < 0 && image.blip_tag != 0; ++n) {
      const txc_entry_s& e = container->entry(n);
      if ((e.kind & TXC_KIND_MASK) != TXC_KIND_IMAGE || !e.data) continue;
      int32_t tag = 0;
      // Only the first four bytes of each record are read, so the comparison relies on blip_tag
      // leading txc_image_s.
      if (container->read_data(e.data, &tag, sizeof tag) >= 0 && tag == image.blip_tag) found = n;
    }
    if (found >= 0) {
      txc_entry_s& e = container->entry(found);
      txc_image_s old{};
      if (const int result = container->read_data(e.data, &old, sizeof old); result < 0) return result;
      if (old.blip_tag == image.blip_tag) {
        int used = 0;
        while (used < TXC_PICTURE_SLOTS && old.slots[used].length) ++used;
        // The new renditions follow those already held, and any beyond TXC_PICTURE_SLOTS are
        // dropped. The record is rewritten in place, so its entry stays valid and no second one is
        // added.
        for (int n = 0; n < slots && used < TXC_PICTURE_SLOTS; ++n) old.slots[used++] = image.slots[n];
        return container->rewrite_data(e.data, &old, sizeof old);
      }
    }
  }
  container->append_binary(&image, sizeof image);
  context.entry.kind = (context.entry.kind & ~TXC_KIND_MASK) | TXC_KIND_IMAGE;
  const int result = flush_text(false);
  // flush_text resets the kind only when it succeeds; this covers its error returns, so that later
  // text is not marked as an image.
  context.entry.kind &= ~TXC_KIND_MASK;
  return result;
}

// Ends a group and returns to the formatting around it. Groups past the stack limit were only
// counted, and being the innermost they close first. A closing brace with no open group left
// answers ERROR_EOD, which ends the document.
int rtf_in::group_close() {
  if (flat_groups > 0) {
    --flat_groups;
    return 0;
  }
  if (states.size() <= 1) return ERROR_EOD;
  rtf_in_state_s& closing = states.back();
  rtf_in_state_s& below = states[states.size() - 2];
  uint32_t changed = 0;
  if (std::memcmp(&closing.character, &below.character, sizeof closing.character) != 0) changed |= 0x1;
  if (std::memcmp(&closing.paragraph, &below.paragraph, sizeof closing.paragraph) != 0) changed |= 0x2;
  // The outer state is marked before the flush, which writes under the closing state still on top
  // and clears only that one's marks. After "{\b x} y" the entry for y therefore writes the outer
  // character properties again. Groups with equal formatting cause no split in the text.
  below.changed |= changed;
  if (changed) {
    if (const int result = flush_text(true); result < 0) return result;
  }
  states.pop_back();
  return 0;
}

// Runs the token loop: text goes to the container, braces push and pop states, and control words
// are sent on by code group. A method that reads a whole destination also takes its closing brace,
// so drop_consumed_group must follow it to keep the stack in step.
int rtf_in::stream_to_txc() {
  if (!input_stream || !container) return ERROR_PARAMETER;
  reader = std::make_unique<rtf_support>();
  if (const int result = reader->create(input_stream); result < 0) return result;
  const rtf_in_words_s& w = rtf_in_words();
  states.clear();
  states.push_back(rtf_in_state_s{&context, 0, {}, {}, -1});
  int size = 0;
  input_stream->get_size(&size);
  int last_percent = -1;
  long tokens = 0;
  // A destination read whole by a processor leaves the state its brace pushed.
  auto drop_consumed_group = [this] {
    if (flat_groups > 0) --flat_groups;
    else if (states.size() > 1) states.pop_back();
  };
  for (;;) {
    if (reader->get_token() < 0) break;
    if (progress_window && (++tokens & 255) == 0 && size > 0) {
      int at = 0;
      input_stream->get_position(&at);
      // The product needs 64 bits: at 30,000,000 bytes it is 3,000,000,000, more than a 32-bit int
      // can hold.
      const int percent = static_cast<int>(static_cast<int64_t>(at) * 100 / size);
      if (percent != last_percent) {
        last_percent = percent;
        const int answer = progress_window->update(percent);
        // A negative answer from the progress window stops the reading and becomes the result.
        if (answer < 0) return answer;
      }
    }
    int result = 0;
    switch (reader->kind) {
      case RTF_TOKEN_TEXT:
      case RTF_TOKEN_SPACE: result = add_token_text(); break;
      case RTF_TOKEN_GROUP_OPEN:
        context.entry.source_position = reader->token_position();
        // The new group starts as a copy of its surroundings, which is how it inherits formatting.
        // Beyond the limit only a counter grows, so changes made in such a group act on the last
        // state that was pushed.
        if (states.size() < RTF_IN_GROUP_LIMIT) states.push_back(states.back());
        else ++flat_groups;
        break;
      case RTF_TOKEN_GROUP_CLOSE:
        result = group_close();
        if (result == ERROR_EOD) goto done;
        break;
      case RTF_TOKEN_CONTROL: {
        const uint32_t code = reader->code;
        if (code == 0) break;
        int step = 0;
        switch (rtf_code_group(code)) {
          case 1:
            if (code == w.colortbl) step = reader->color_table_processor();
            else if (code == w.fonttbl) step = reader->font_table_processor();
            else if (code == w.stylesheet) step = reader->style_table_processor();
            else if (code == w.info) {
              rtf_doc_info_s info;
              step = reader->info_processor(&info);
              if (step >= 0) {
                if ((result = flush_text(true)) < 0) return result;
                container->clear_pending();
                container->append_binary(&info, sizeof info);
                // A separate entry is used so that the running one in context keeps its properties
                // and position.
                txc_entry_s entry{};
                entry.kind = TXC_KIND_DOC_INFO;
                if ((result = container->add_entry(&entry)) < 0) return result;
                result = 0;
              }
            } else {
              // Leaves the switch before drop_consumed_group: no processor ran, so the closing
              // brace is still to come and will pop the state itself.
              break;
            }
            drop_consumed_group();
            break;
          case 2: content_seen = true; result = process_format(); break;
          case 3: content_seen = true; result = process_table(); break;
          case 4: content_seen = true; result = process_special(); break;
          case 5: case 6: case 8: case 9: case 10: case 11: case 12: break;
          case 7:
            content_seen = true;
            if (code == w.shppict || code == w.nonshppict || code == w.pict) {
              step = process_picture();
              drop_consumed_group();
            }
            break;
          case 13:
            if (code == RTF_SYM_DESTINATION) {
              step = process_destination();
              drop_consumed_group();
            }
            break;
          default: mb::internal("rtf_in::stream_to_txc", 2, -1); return ERROR_CONDITION;
        }
        if (step < 0) {
          // Only fatal codes discard the conversion. Any other failure inside a destination ends
          // the reading there and keeps what the container already holds.
          if (step <= ERROR_FATAL) return step;
          goto done;
        }
        break;
      }
      default: mb::internal("rtf_in::stream_to_txc", 1, -1); return ERROR_CONDITION;
    }
    if (result < 0 && result != ERROR_EOD) return result;
  }
done:
  // Text after the last \par, or cut off by an early end of the input, is still pending and gets
  // its entry here.
  if (const int result = flush_text(false); result < 0) return result;
  support::adm_printf("Table Column Dump:");
  for (size_t n = 0; n < columns.size(); ++n)
    support::adm_printf("\t%3d t_n=%2d r_n=%2d c_n=%2d t_pos=%4d v_width=%08X", static_cast<int>(n), columns[n].table,
                        columns[n].row, columns[n].cell, columns[n].right, columns[n].width);
  return 0;
}
