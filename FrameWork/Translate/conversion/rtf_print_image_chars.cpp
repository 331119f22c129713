// RTF to print image: character formatting into the attribute word, hidden
// and deleted text, colours and fonts, 8-bit text through the font's
// character set, special and Unicode characters, and list-number capture.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Font/charset/charset.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Translate/conversion/rtf_print_image.h"
#include "FrameWork/Translate/conversion/rtf_print_image_words.h"

namespace {

// The attribute word packs separate bit fields. These masks cover whole fields, so a new value
// replaces the old one instead of being or-ed into it.
constexpr uint32_t RPI_COLOUR_MASK = 0x1F;
constexpr uint32_t RPI_UNDERLINE = 0x700;
constexpr uint32_t RPI_STRIKE_MASK = 0x1800;
constexpr uint32_t RPI_SUPER_SUB = 0x30000;
constexpr uint32_t RPI_EFFECT = 0x1C0000;
constexpr uint32_t RPI_REVISION = 0x600000;
// A bit in the flags of a colour table entry, not in the attribute word. do_colour sets it so that
// an entry without an exact match is reported once.
constexpr uint32_t RPI_COLOUR_REPORTED = 0x4;

// The words whose switch clears some bits and sets a value.
struct rpi_switch_s {
  // A pointer to member, because the codes of the words live in the object that rpi_words()
  // returns, while this table is constant.
  uint32_t rpi_words_s::*word;
  uint32_t clear;
  uint32_t value;
  // Rows with -1 leave word_underline as it is.
  int underline;  // 1: word_underline = 0
  // True for \super and \sub, which set their value even with a parameter of 0.
  bool always;  // set whatever the parameter
};

// Searched from the top by format_word. Rows with a value of 0 just clear their field, and the
// three dashed underlines share 0x500. Highlighting uses the same field as outline, shadow, emboss
// and engrave, so the last of these words wins.
const rpi_switch_s rpi_switches[] = {
    {&rpi_words_s::b, 0x20, 0x20, -1, false},
    {&rpi_words_s::i, 0x40, 0x40, -1, false},
    {&rpi_words_s::caps, 0x4000, 0x4000, -1, false},
    {&rpi_words_s::scaps, 0x8000, 0x8000, -1, false},
    {&rpi_words_s::strike, RPI_STRIKE_MASK, 0x800, -1, false},
    {&rpi_words_s::striked, RPI_STRIKE_MASK, 0x1000, -1, false},
    {&rpi_words_s::strikedl, RPI_STRIKE_MASK, 0x1000, -1, false},
    {&rpi_words_s::ul, RPI_UNDERLINE, 0x100, 1, false},
    {&rpi_words_s::uldb, RPI_UNDERLINE, 0x200, 1, false},
    {&rpi_words_s::ulth, RPI_UNDERLINE, 0x300, 1, false},
    {&rpi_words_s::uld, RPI_UNDERLINE, 0x400, 1, false},
    {&rpi_words_s::uldash, RPI_UNDERLINE, 0x500, 1, false},
    {&rpi_words_s::uldashd, RPI_UNDERLINE, 0x500, 1, false},
    {&rpi_words_s::uldashdd, RPI_UNDERLINE, 0x500, 1, false},
    {&rpi_words_s::ulwave, RPI_UNDERLINE, 0x600, 1, false},
    {&rpi_words_s::ulnone, RPI_UNDERLINE, 0, 1, false},
    {&rpi_words_s::super, RPI_SUPER_SUB, 0x10000, -1, true},
    {&rpi_words_s::sub, RPI_SUPER_SUB, 0x20000, -1, true},
    {&rpi_words_s::up, RPI_SUPER_SUB, 0x10000, -1, false},
    {&rpi_words_s::dn, RPI_SUPER_SUB, 0x20000, -1, false},
    {&rpi_words_s::nosupersub, RPI_SUPER_SUB, 0, -1, false},
    {&rpi_words_s::outl, RPI_EFFECT, 0x40000, -1, false},
    {&rpi_words_s::shad, RPI_EFFECT, 0x80000, -1, false},
    {&rpi_words_s::embo, RPI_EFFECT, 0xC0000, -1, false},
    {&rpi_words_s::impr, RPI_EFFECT, 0x100000, -1, false},
    {&rpi_words_s::highlight, RPI_EFFECT, 0x180000, -1, false},
};

}  // namespace

// Puts the standard colour of the table entry into the low five bits. A missing parameter means
// entry 0, and an index outside the table leaves the bits at 0.
int rtf_to_print_image::do_colour() {
  rpi_state_s& s = state();
  const int index = reader->parameter == RTF_NO_PARAMETER ? 0 : reader->parameter;
  s.attributes &= ~RPI_COLOUR_MASK;
  if (index >= 0 && index < int(reader->colors.size())) {
    // A reference, so that the reported flag set below stays in the reader's table.
    rtf_color_s& entry = reader->colors[size_t(index)];
    // A standard index outside 0 to 15 would run past the palette, so it becomes 0.
    const int standard = entry.standard_index >= 0 && entry.standard_index < 16 ? entry.standard_index : 0;
    s.attributes |= uint32_t(standard) & RPI_COLOUR_MASK;
    if (entry.color != palette[standard] && !(entry.flags & RPI_COLOUR_REPORTED)) {
      add_message(5011);
      entry.flags |= RPI_COLOUR_REPORTED;
    }
  } else if (!invalid_colour_reported) {
    // Kept on the object, so a bad index is reported once however many follow.
    invalid_colour_reported = true;
    add_message(5012);
  }
  return 0;
}

// The character words; the paragraph and tab words go on to the layout.
int rtf_to_print_image::format_word() {
  const rpi_words_s& w = rpi_words();
  rpi_state_s& s = state();
  const uint32_t code = reader->code;
  const bool given = reader->parameter != RTF_NO_PARAMETER;
  // \b and \b1 switch on, \b0 switches off.
  const bool on = !given || reader->parameter != 0;
  // Hidden text drops its formatting words, except those that must still get through: \v and
  // \deleted can end the hiding, \plain ends \v, and \s goes on to paragraph_word.
  if (s.deleted_hidden || s.hidden) {
    if (code != w.plain && code != w.deleted && code != w.v && code != w.s) return 0;
  }
  if (code == w.plain) {
    // Assigns the whole word instead of clearing fields, so no colour, underline or revision mark
    // from before carries over. deleted_hidden is left alone.
    s.attributes = PI_PLAIN;
    s.font_size = 240;
    s.hidden = 0;
    return 0;
  }
  for (const rpi_switch_s& entry : rpi_switches) {
    if (code != w.*entry.word) continue;
    s.attributes &= ~entry.clear;
    if (on || entry.always) s.attributes |= entry.value;
    if (entry.underline == 1) s.word_underline = 0;
    return 0;
  }
  if (code == w.ulw) {
    s.attributes &= ~RPI_UNDERLINE;
    if (on) s.attributes |= 0x100;
    s.word_underline = on ? 1 : 0;
  } else if (code == w.cf) {
    return do_colour();
  } else if (code == w.f) {
    // find_font turns the font number of the document into an index of reader->fonts. Later code
    // uses s.font as that index, not as the number.
    const int found = reader->find_font(given ? reader->parameter : 0);
    if (found >= 0) {
      s.font = found;
      s.font_charset = reader->fonts[size_t(found)].charset;
      set_font_translation(found);
    } else {
      // A charset of -1 tells word_to_unicode that no font is known; it then reports this and
      // chooses no new table.
      s.font = s.font_charset = -1;
    }
  } else if (code == w.fs) {
    // Sizes of zero or below keep the default size.
    const int64_t size = given ? int64_t(reader->parameter) * 10 : 240;
    // The parameter is in half-points, so ten twips each: \fs24 gives 240 twips, or 12 points. The
    // product is taken in 64 bits because a large parameter would overflow an int.
    s.font_size = size > 0 && size < 1000000 ? int32_t(size) : 240;
    // The column arithmetic divides by this width, so it has to follow the size.
    s.char_width = char_width();
  } else if (code == w.deleted) {
    // Revision mode 2 shows deleted text and marks it 0x400000. The other modes hide it, and mode
    // 1 also sets both revision bits.
    s.attributes &= ~RPI_REVISION;
    if (on) {
      if (options.revision_mode == 2) s.attributes |= 0x400000;
      else s.deleted_hidden = 1;
      if (options.revision_mode == 1) s.attributes |= 0x600000;
    } else {
      s.deleted_hidden = 0;
    }
  } else if (code == w.revised) {
    // The same field as for \deleted, with 0x200000 in mode 2, so inserted and deleted text can be
    // told apart there; mode 1 uses 0x600000 for both.
    s.attributes &= ~RPI_REVISION;
    if (options.revision_mode == 2) s.attributes |= 0x200000;
    else if (options.revision_mode == 1) s.attributes |= 0x600000;
  } else if (code == w.v) {
    s.hidden = on ? 1 : 0;
  } else if (code == w.ltrch) {
    s.direction_flags &= ~1u;
  } else if (code == w.rtlch) {
    s.direction_flags |= 1u;
  } else if (code == w.listtext || code == w.pntext) {
    return listtext_capture(code == w.pntext);
  } else {
    // Words not known here go to paragraph_word, which returns 0 for those it does not know
    // either.
    return paragraph_word();
  }
  return 0;
}

// Reports a character that the table could not give exactly. Status A passes silently, P and N
// have a message each, and other letters count as an internal error, so callers must filter out E
// first.
int rtf_to_print_image::word_add_character_error(uint16_t character, char status, const char* name) {
  char described[300];
  if (name && *name) std::snprintf(described, sizeof described, "%d (U+%04X, %s)", character, character, name);
  else std::snprintf(described, sizeof described, "%d (U+%04X)", character, character);
  switch (status) {
    case 'A': return 0;
    case 'P': return add_message(5090, described);
    case 'N': return add_message(5091, described);
    default: mb::internal("rtf_to_print_image::word_add_character_error", 1, ERROR_PARAMETER | 2); return 0;
  }
}

// 8-bit text into UTF-16 through the current font's table; the count of
// units written (the output holds at least length * 24 + 1 units).
int rtf_to_print_image::word_to_unicode(const char* text, int length, char16_t* out) {
  rpi_state_s& s = state();
  // The translator is shared, so its current set is noted here and put back once the text is
  // converted.
  const int previous = translator->get_current_set();
  bool straight_for_letters = false;
  // Charset 1 follows the document: with \mac as its code page it takes the Mac table. This test
  // must come before the next one, which would send charset 1 to the ANSI table.
  if (s.font_charset == 77 || (s.font_charset == 1 && code_page == int32_t(rpi_words().mac))) {
    if (translator->set_font("Mac_ASCII_to_UNICODE", -1) < 0) {
      mb::internal("rtf_to_print_image::word_to_unicode", 1, ERROR_CONDITION);
      return ERROR_CONDITION;
    }
    straight_for_letters = true;
  } else if (s.font_charset == 0 || s.font_charset == 1) {
    if (translator->set_font("ANSI_to_UNICODE", -1) < 0) {
      mb::internal("rtf_to_print_image::word_to_unicode", 2, ERROR_CONDITION);
      return ERROR_CONDITION;
    }
    straight_for_letters = true;
  } else {
    const char* font_name =
        s.font >= 0 && s.font < int(reader->fonts.size()) && reader->fonts[size_t(s.font)].name[0]
            ? reader->fonts[size_t(s.font)].name
            : "Unknown";
    // No table is chosen in this case; the text goes through the set already in use.
    if (s.font_charset == -1) {
      add_message(5092, font_name);
    } else {
      // The font's own name is passed for charset 2 if it is known, since symbol fonts differ from
      // one another; otherwise the charset number decides.
      const char* name = s.font_charset == 2 && strcmp(font_name, "Unknown") != 0 ? font_name : "";
      const int result = translator->set_font(name, s.font_charset);
      // Codes from 0xC0000000 up, read as unsigned, end the conversion. Other negative results are
      // reported and the text is still converted.
      if (result < 0 && uint32_t(result) >= 0xC0000000u) return result;
      if (result < 0) add_message(5092, font_name);
    }
  }
  int count = 0;
  for (int n = 0; n < length; ++n) {
    const uint8_t byte = uint8_t(text[n]);
    // Bytes with bit 0x20 or 0x40 set are copied unchanged. 0x41 has one of them; 0x95 & 0x60 is
    // 0, so a curly bullet goes through the table.
    if (straight_for_letters && (byte & 0x60)) {
      out[count++] = byte;
      continue;
    }
    uint16_t unit = byte;
    char alternative[32] = {};
    char status = 'E';
    char name[charset::DESCRIPTION_SIZE] = {};
    if (translator->translate_char(byte, &unit, alternative, &status, name) < 0) {
      // A failed lookup may have changed these, so the byte itself is used, and status E keeps it
      // from being reported.
      unit = byte;
      status = 'E';
    }
    if (status != 'E') word_add_character_error(unit ? unit : byte, status, name);
    if (status != 'E' && alternative[0]) {
      // A replacement text can turn one byte into several units, which is why the output must be
      // larger than the input.
      for (const char* a = alternative; *a; ++a) out[count++] = char16_t(uint8_t(*a));
    } else {
      out[count++] = unit;
    }
  }
  out[count] = 0;
  translator->set_current_set(previous);
  return count;
}

int rtf_to_print_image::special_character() {
  const rpi_words_s& w = rpi_words();
  rpi_state_s& s = state();
  if (s.deleted_hidden || s.hidden) return 0;
  const uint32_t code = reader->code;
  std::string ansi;
  // Codes of Windows code page 1252. An em space becomes two no-break spaces, an en space one.
  if (code == w.bullet) ansi = "\x95";
  else if (code == w.emdash) ansi = "\x97";
  else if (code == w.endash) ansi = "\x96";
  else if (code == w.emspace) ansi = "\xA0\xA0";
  else if (code == w.enspace || code == RTF_SYM_NB_SPACE) ansi = "\xA0";
  else if (code == w.lquote) ansi = "\x91";
  else if (code == w.rquote) ansi = "\x92";
  else if (code == w.ldblquote) ansi = "\x93";
  else if (code == w.rdblquote) ansi = "\x94";
  else if (code == RTF_SYM_FORMULA) ansi = "|";
  else if (code == RTF_SYM_NB_HYPHEN) ansi = "-";
  else if (code == RTF_SYM_OPEN_BRACE) ansi = "{";
  else if (code == RTF_SYM_CLOSE_BRACE) ansi = "}";
  else if (code == RTF_SYM_BACKSLASH) ansi = "\\";
  else if (code == RTF_SYM_HEX_CHAR) {
    if (reader->parameter <= 0) return 0;
    // A hexadecimal character is text of the current font.
    const char byte = char(reader->parameter);
    // One byte needs at most 24 units and the closing zero by the rule of word_to_unicode, so 32
    // are enough.
    char16_t units[32];
    const int count = word_to_unicode(&byte, 1, units);
    if (count < 0) return count;
    return count > 0 ? word_add(units, count) : 0;
  } else if (code == w.uc) {
    const int count = reader->parameter == RTF_NO_PARAMETER ? 1 : reader->parameter;
    s.unicode_skip = count < 0 ? 0 : count > 255 ? 255 : count;
    return 0;
  } else if (code == w.rtlmark) {
    s.direction_flags |= 1u;
    return 0;
  } else if (code == w.u) {
    int32_t value = reader->parameter == RTF_NO_PARAMETER ? 0 : reader->parameter;
    if (value < 0) value += 65536;
    const char16_t unit = char16_t(value & 0xFFFF);
    // The value is taken before this call, because skipping reads new tokens into the reader. A
    // unit of 0 places nothing, but its fallback is skipped all the same.
    if (const int result = skip_unicode_fallback(); result < 0) return result;
    return unit ? word_add(&unit, 1) : 0;
  } else {
    return 0;
  }
  std::u16string units;
  for (char c : ansi) {
    const uint8_t b = uint8_t(c);
    char16_t unit = b;
    char narrow[2] = {c, 0};
    char16_t wide[2] = {};
    unicode::ansi_to_unicode(narrow, wide);
    // If the conversion gives 0, the byte value itself stands.
    unit = wide[0] ? wide[0] : unit;
    units += unit;
  }
  return word_add(units.data(), int(units.size()));
}

// Skips the fallback characters that follow \u, as many as \uc says: text
// units and hexadecimal characters count one each; what is left of a text
// run, or anything else met first, is read again.
int rtf_to_print_image::skip_unicode_fallback() {
  int left = state().unicode_skip;
  while (left > 0) {
    if (reader->get_token() < 0) return 0;
    if (reader->kind == RTF_TOKEN_TEXT) {
      // A run no longer than the count is used up whole. With a count of 1 the run "?abc" is
      // longer, so "abc" is handed back to be read as ordinary text.
      if (reader->length <= left) {
        left -= reader->length;
        continue;
      }
      const std::string rest(reader->text + left, size_t(reader->length - left));
      return reader->inject_text(rest.c_str(), int(rest.size())) < 0 ? 0 : 0;
    }
    if (reader->kind == RTF_TOKEN_CONTROL && reader->code == RTF_SYM_HEX_CHAR && !reader->flags) {
      --left;
      continue;
    }
    // A brace, a space or another word ends the fallback early.
    return reinject_token();
  }
  return 0;
}

int rtf_to_print_image::text_add(const char16_t* text) {
  if (!text) return 0;
  while (*text) {
    const bool space = *text == u' ';
    // word_add decides on line breaks once per call, so spaces and words must arrive apart: "a  b"
    // is added as "a", two spaces and "b".
    int n = 0;
    while (text[n] && (text[n] == u' ') == space && n < RPI_WORD_SIZE - 1) ++n;
    if (const int result = word_add(text, n); result < 0) return result;
    text += n;
  }
  return 0;
}

// A list number's group, captured as filtered RTF to be read in front of
// the next text.
int rtf_to_print_image::listtext_capture(bool pntext) {
  // There is room for one number. While an earlier one still waits, this one is reported and its
  // group is not read here.
  if (pending_text[0]) return add_message(5076);
  // Words outside this list are dropped, so paragraph formatting inside the number cannot disturb
  // the paragraph that it is read into.
  static const char* const kept_words[] = {
      "\\plain",   "\\b",       "\\caps",       "\\cchs",     "\\cf",      "\\deleted", "\\dn",      "\\embo",
      "\\expnd",   "\\expndtw", "\\f",          "\\fs",       "\\highlight", "\\i",     "\\impr",    "\\nosupersub",
      "\\revised", "\\scaps",   "\\shad",       "\\sub",      "\\super",   "\\strike",  "\\striked", "\\strikedl",
      "\\ul",      "\\uld",     "\\uldash",     "\\uldashd",  "\\uldashdd", "\\uldb",   "\\ulnone",  "\\ulth",
      "\\ulw",     "\\ulwave",  "\\up",         "\\v",        "\\bullet",  "\\chdate", "\\chdpl",   "\\chdpa",
      "\\chtime",  "\\emdash",  "\\emspace",    "\\endash",   "\\enspace", "\\ldblquote", "\\lquote", "\\rdblquote",
      "\\rquote",  "\\u",       "\\uc",         "\\ud",       "\\upr"};
  std::string captured = "{";
  int depth = 0;
  for (;;) {
    if (reader->get_token() < 0) break;
    if (reader->kind == RTF_TOKEN_GROUP_OPEN) {
      ++depth;
      continue;
    }
    if (reader->kind == RTF_TOKEN_GROUP_CLOSE) {
      // Tested before it is lowered: at depth 0 this is the close of the captured group itself.
      // Inner braces are counted but not copied.
      if (depth-- == 0) break;
      continue;
    }
    if (reader->kind == RTF_TOKEN_TEXT || reader->kind == RTF_TOKEN_SPACE) {
      if (reader->length == 1 && uint8_t(reader->text[0]) >= 0x80) {
        char hex[8];
        // A single high byte is written as a hexadecimal character, so 0xE9 becomes \'E9.
        std::snprintf(hex, sizeof hex, "\\'%02X", uint8_t(reader->text[0]));
        captured += hex;
      } else {
        captured.append(reader->text, size_t(reader->length));
      }
      continue;
    }
    if (reader->kind != RTF_TOKEN_CONTROL) continue;
    // The reader has swallowed the space after the word. It must be written again, or "\b 1" would
    // come back as "\b1".
    const bool consumed = (reader->flags & RTF_TF_DELIMITER_CONSUMED) != 0;
    std::string word_text(reader->text, size_t(reader->length));
    // The word without its parameter, for the comparison with the list: \fs24 becomes \fs. The
    // copy that is kept still has the number.
    std::string letters = word_text;
    while (letters.size() > 1 && (std::isdigit(uint8_t(letters.back())) || letters.back() == '-')) letters.pop_back();
    bool kept = false;
    if (reader->code == rpi_words().tab) {
      // A tab goes out under a word of its own, so that it can be treated differently from a tab
      // in the text.
      captured += "\\QVXListTab";
      kept = true;
    } else if (reader->code == RTF_SYM_BACKSLASH || reader->code == RTF_SYM_HEX_CHAR ||
               reader->code == RTF_SYM_NB_HYPHEN || reader->code == RTF_SYM_OPEN_BRACE ||
               reader->code == RTF_SYM_CLOSE_BRACE || reader->code == RTF_SYM_NB_SPACE ||
               reader->code == RTF_SYM_FORMULA) {
      captured += word_text;
      kept = true;
    } else {
      for (const char* listed : kept_words)
        if (letters == listed) {
          captured += word_text;
          kept = true;
          break;
        }
    }
    // For \pntext the space is kept even where its word was dropped.
    if (consumed && (kept || pntext)) captured += ' ';
  }
  captured += "}";
  // Leaves one place for the closing zero.
  if (captured.size() >= sizeof pending_text) captured.resize(sizeof pending_text - 1);
  std::memcpy(pending_text, captured.data(), captured.size());
  pending_text[captured.size()] = 0;
  // The group's close was taken here: the state opened for it goes.
  reader->kind = RTF_TOKEN_GROUP_CLOSE;
  return 0;
}
