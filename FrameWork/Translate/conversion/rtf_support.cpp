// The RTF token reader, the shared control-word map and the table
// processors of the font table, colour table, stylesheet and information.
#include "FrameWork/Translate/conversion/rtf_support.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/ui/color_palette.h"

namespace {

// Cuts RTF input into tokens and reads the document's tables from them. get_token overwrites kind,
// code, parameter, text and flags each time, with read_control handling whatever follows a
// backslash. Characters come from injected text first and then from the stream, and push_back
// returns the last one to its source. The table processors pull tokens until the closing brace of
// the group they were called in, adding to fonts, colors, styles or the information record. create
// must run before get_token, or control words find no map and are marked unknown.
constexpr size_t RTF_NAME_LIMIT = 254;
// A piece that would bring an entry to this length is left out whole.
constexpr size_t RTF_INFO_TEXT_LIMIT = 510;

// The control words' table, read where the program holds the image, as
// add_list and a sort with case would have left it. Made on the first
// conversion's need (once for the process, even when two conversions start
// together), not at the program's start.
struct rtf_loaded_words {
  gtm table;
  // Holds the negative load error, or 0; control_word_map tests it before giving out the table.
  int result = 0;
  rtf_loaded_words() {
    const gtm::sorted_image_s& image = rtf_support::control_word_image();
    int loaded = table.load_image(image.names, image.size, image.sorted, image.count, image.token_order);
    result = loaded < 0 ? loaded : 0;
  }
};

rtf_loaded_words& rtf_word_map() {
  static rtf_loaded_words words;
  return words;
}

// A vertical tab is not in the set. One of these characters directly after a control word is
// swallowed as its delimiter.
bool rtf_is_white(char c) { return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == ' '; }

// Bytes from 0xC0 up count as letters except 0xD7 and 0xF7, which are the multiplication and
// division signs in Latin-1. The cast is needed because char may be signed.
bool rtf_is_letter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= 0xC0 && u != 0xD7 && u != 0xF7);
}

int rtf_hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 0 means the character is no control symbol, and read_control then goes on to look for a word.
uint32_t rtf_symbol_code(char c) {
  switch (c) {
    case '*': return RTF_SYM_DESTINATION;
    case '-': return RTF_SYM_OPTIONAL_HYPHEN;
    case ':': return RTF_SYM_SUBENTRY;
    case '\\': return RTF_SYM_BACKSLASH;
    case '_': return RTF_SYM_NB_HYPHEN;
    case '{': return RTF_SYM_OPEN_BRACE;
    case '|': return RTF_SYM_FORMULA;
    case '}': return RTF_SYM_CLOSE_BRACE;
    case '~': return RTF_SYM_NB_SPACE;
    default: return 0;
  }
}

// The codes the table processors act on, looked up once.
struct rtf_table_words_s {
  uint32_t family[7];
  uint32_t fcharset, fttruetype, f, red, green, blue;
  uint32_t s, fi, li, ri, sb, sa, ppscheme;
  uint32_t slot_word[11];
  uint32_t date_word[3];
  uint32_t date_part[6];
  uint32_t count_word[3];
  uint32_t tab, par;
};

const rtf_table_words_s& rtf_table_words() {
  static const rtf_table_words_s words = [] {
    rtf_table_words_s w{};
    const char* const families[] = {"\\fbidi", "\\fdecor", "\\fmodern", "\\froman", "\\fscript", "\\fswiss", "\\ftech"};
    for (int n = 0; n < 7; ++n) w.family[n] = rtf_support::code_of(families[n]);
    w.fcharset = rtf_support::code_of("\\fcharset");
    w.fttruetype = rtf_support::code_of("\\fttruetype");
    w.f = rtf_support::code_of("\\f");
    w.red = rtf_support::code_of("\\red");
    w.green = rtf_support::code_of("\\green");
    w.blue = rtf_support::code_of("\\blue");
    w.s = rtf_support::code_of("\\s");
    w.fi = rtf_support::code_of("\\fi");
    w.li = rtf_support::code_of("\\li");
    w.ri = rtf_support::code_of("\\ri");
    w.sb = rtf_support::code_of("\\sb");
    w.sa = rtf_support::code_of("\\sa");
    w.ppscheme = rtf_support::code_of("\\ppscheme");
    // In slot order: author .. title.
    const char* const slots[] = {"\\author",  "\\comment",  "\\doccomm",  "\\category", "\\company", "\\keywords",
                                 "\\hlinkbase", "\\manager", "\\operator", "\\subject",  "\\title"};
    // info_processor uses n directly as the slot number, so this order must follow the numbering
    // of the information slots.
    for (int n = 0; n < 11; ++n) w.slot_word[n] = rtf_support::code_of(slots[n]);
    w.date_word[0] = rtf_support::code_of("\\buptim");
    w.date_word[1] = rtf_support::code_of("\\creatim");
    w.date_word[2] = rtf_support::code_of("\\revtim");
    const char* const parts[] = {"\\yr", "\\mo", "\\dy", "\\hr", "\\min", "\\sec"};
    for (int n = 0; n < 6; ++n) w.date_part[n] = rtf_support::code_of(parts[n]);
    w.count_word[0] = rtf_support::code_of("\\nofpages");
    w.count_word[1] = rtf_support::code_of("\\nofwords");
    w.count_word[2] = rtf_support::code_of("\\nofchars");
    w.tab = rtf_support::code_of("\\tab");
    w.par = rtf_support::code_of("\\par");
    return w;
  }();
  return words;
}

// Joins the pieces of a name, which the reader splits at spaces, with one space between them:
// "Times", "New" and "Roman" give "Times New Roman". A piece that would bring the total to 254 is
// refused whole and the name left as it was. With the joining space the terminator can land at
// index 254, so the buffer needs 255 bytes.
void rtf_append_name(char* name, const char* piece, size_t piece_length, bool* dropped) {
  const size_t have = std::strlen(name);
  if (have + piece_length >= RTF_NAME_LIMIT) {
    *dropped = true;
    return;
  }
  *dropped = false;
  size_t at = have;
  if (have && piece_length) name[at++] = ' ';
  std::memcpy(name + at, piece, piece_length);
  name[at + piece_length] = 0;
}

}  // namespace

// Offset 0 marks an empty slot, because info_processor keeps the start of the area for itself. The
// pointer leads into this record and lives no longer than it does.
const char* rtf_doc_info_s::text(int slot) const {
  if (slot < 0 || slot >= RDI_SLOT_COUNT || slots[slot] <= 0 || slots[slot] >= RTF_DOC_INFO_AREA) return nullptr;
  return area + slots[slot];
}

rtf_support::rtf_support() = default;
rtf_support::~rtf_support() = default;

int rtf_support::create(iStream* stream) {
  input = stream;
  return load_control_words();
}

// Gives null when the load failed; the reason then stays in the shared record's result.
gtm* rtf_support::control_word_map() {
  rtf_loaded_words& words = rtf_word_map();
  return words.result < 0 ? nullptr : &words.table;
}

int rtf_support::load_control_words() {
  if (map) return 0;
  map = control_word_map();
  return map ? 0 : rtf_word_map().result;
}

// Returns 0 both for an unknown word and for a failed load, so callers can't tell the two apart.
uint32_t rtf_support::code_of(const char* word) {
  gtm* words = control_word_map();
  uint32_t token = 0;
  if (!words || words->string_to_token(word, &token) < 0) return 0;
  return token;
}

int rtf_support::read_char(char* c) {
  if (injected_position < injected.size()) {
    *c = injected[injected_position++];
    last_from_injected = true;
    return 0;
  }
  // Used-up text is dropped at the next read and not with its last character, so that push_back
  // can still step back into it.
  if (!injected.empty()) {
    injected.clear();
    injected_position = 0;
  }
  last_from_injected = false;
  if (!input) return ERROR_EOD;
  return input->get_next_char(c, &last_position);
}

// Undoes one read only. For the stream it returns to last_position, so a second call in a row gets
// no further back.
void rtf_support::push_back() {
  if (last_from_injected) {
    if (injected_position > 0) --injected_position;
  } else if (input) {
    input->set_position(last_position);
  }
}

// Reads one token; a negative result means there is none. "Hello world" comes as text, space and
// text, because spaces form tokens of their own.
int rtf_support::get_token() {
  text[0] = 0;
  length = 0;
  char c = 0;
  int result = read_char(&c);
  code = 0;
  parameter = RTF_NO_PARAMETER;
  kind = RTF_TOKEN_NONE;
  flags = 0;
  if (result < 0) return result;
  // Bare line breaks carry no meaning in RTF and are passed over.
  while (c == '\r' || c == '\n') {
    result = read_char(&c);
    if (result < 0) return result;
  }
  if (c == 0) return ERROR_EOD;
  injected_token = last_from_injected;
  // Injected text has no place in the stream, hence -1.
  token_start = last_from_injected ? -1 : last_position;
  if (c == '\t') {
    kind = RTF_TOKEN_CONTROL;
    // A raw tab character acts as \tab, though text stays empty for it.
    code = rtf_table_words().tab;
    return 0;
  }
  if (c == ' ') {
    kind = RTF_TOKEN_SPACE;
    append(c);
    // A longer run is split: the rest arrives as another token of the same kind.
    while (length < RTF_TOKEN_TEXT_SIZE) {
      // End of input still completes the token in hand; the next call reports the end.
      if (read_char(&c) < 0) return 0;
      if (c != ' ') {
        push_back();
        break;
      }
      append(c);
    }
    return 0;
  }
  if (c == '{' || c == '}') {
    kind = c == '{' ? RTF_TOKEN_GROUP_OPEN : RTF_TOKEN_GROUP_CLOSE;
    append(c);
    return 0;
  }
  if (c != '\\') {
    kind = RTF_TOKEN_TEXT;
    append(c);
    while (length < RTF_TOKEN_TEXT_SIZE) {
      if (read_char(&c) < 0) return 0;
      if (c == 0 || rtf_is_white(c) || c == '\\' || c == '{' || c == '}') {
        push_back();
        break;
      }
      append(c);
    }
    return 0;
  }
  kind = RTF_TOKEN_CONTROL;
  append(c);
  return read_control();
}

// Finishes a token whose backslash is already in text. Malformed input sets a flag and still
// returns 0, so the caller can go on with the next token.
int rtf_support::read_control() {
  char c = 0;
  int result = read_char(&c);
  if (result < 0) {
    flags |= RTF_TF_MALFORMED_CONTROL;
    return result <= ERROR_FATAL && result != ERROR_EOD ? result : 0;
  }
  append(c);
  // A backslash before a line break means the same as \par.
  if (c == '\r' || c == '\n') {
    code = rtf_table_words().par;
    return 0;
  }
  if (c == '\'') {
    int value = 0;
    for (int n = 0; n < 2; ++n) {
      if (read_char(&c) < 0) {
        flags |= RTF_TF_MALFORMED_CONTROL;
        return 0;
      }
      append(c);
      const int digit = rtf_hex_value(c);
      if (digit < 0) {
        flags |= RTF_TF_MALFORMED_CONTROL;
        return 0;
      }
      // For \'e9 this gives 14 * 16 + 9 = 233.
      value = value * 16 + digit;
    }
    code = RTF_SYM_HEX_CHAR;
    parameter = value;
    return 0;
  }
  if (const uint32_t symbol = rtf_symbol_code(c)) {
    code = symbol;
    return 0;
  }
  if (!rtf_is_letter(c)) {
    flags |= RTF_TF_MALFORMED_CONTROL;
    return 0;
  }
  // The word's letters.
  int letters = 1;
  bool ended = false;
  for (;;) {
    if (read_char(&c) < 0) {
      ended = true;
      break;
    }
    if (!rtf_is_letter(c)) break;
    append(c);
    ++letters;
  }
  // A word that is too long or cut off by the end of input is not looked up and keeps code 0.
  if (ended || letters > RTF_WORD_LETTER_LIMIT) {
    flags |= RTF_TF_MALFORMED_CONTROL;
    if (!ended) push_back();
    return 0;
  }
  // An unknown word goes on to the delimiter and parameter, so that its number isn't taken for
  // text.
  if (!map || map->string_to_token(text, &code) < 0) {
    code = 0;
    flags |= RTF_TF_UNKNOWN_WORD;
  }
  // The delimiter.
  if (rtf_is_white(c)) {
    flags |= RTF_TF_DELIMITER_CONSUMED;
    return 0;
  }
  bool negative = false;
  if (c == '-') {
    append(c);
    negative = true;
    if (read_char(&c) < 0) {
      flags |= RTF_TF_MALFORMED_PARAMETER;
      return 0;
    }
    if (c < '0' || c > '9') {
      push_back();
      return 0;
    }
  }
  if (c >= '0' && c <= '9') {
    int digits = 0;
    int64_t value = 0;
    for (;;) {
      append(c);
      ++digits;
      // Digits beyond 2^40 are still read but no longer counted in, which keeps the 64-bit value
      // from overflowing before it is cut to 32 bits.
      if (value < INT64_C(1) << 40) value = value * 10 + (c - '0');
      if (read_char(&c) < 0) {
        flags |= RTF_TF_MALFORMED_PARAMETER;
        ended = true;
        break;
      }
      if (c < '0' || c > '9') break;
    }
    if (digits > RTF_PARAMETER_DIGIT_LIMIT) flags |= RTF_TF_MALFORMED_PARAMETER;
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    // The lower limit is -INT32_MAX, so a parameter can be negated within 32 bits.
    if (value < INT32_MIN + 1) value = INT32_MIN + 1;
    parameter = static_cast<int32_t>(value);
    if (ended) return 0;
    if (rtf_is_white(c)) {
      flags |= RTF_TF_DELIMITER_CONSUMED;
      return 0;
    }
    // In \fs24Hello the "H" ended the number but belongs to the text, so it is given back.
    push_back();
    return 0;
  }
  // A backslash, a brace or anything else starts the next token.
  push_back();
  return 0;
}

// Puts text in front of everything still unread: with "cd" waiting, injecting "ab" gives "abcd". A
// negative count means the data ends with a null character.
int rtf_support::inject_text(const char* data, int count) {
  if (!data) return ERROR_PARAMETER;
  const size_t n = count < 0 ? std::strlen(data) : static_cast<size_t>(count);
  if (injected_position >= injected.size()) {
    injected.clear();
    injected_position = 0;
  }
  injected.insert(injected_position, data, n);
  return 0;
}

// Called inside a group, it reads through that group's closing brace, which is then the current
// token. In "{a}b}" the first closing brace only ends the inner group. End of input also returns
// 0.
int rtf_support::skip_group() {
  int depth = 0;
  for (;;) {
    if (get_token() < 0) return 0;
    if (kind == RTF_TOKEN_GROUP_OPEN) ++depth;
    if (kind == RTF_TOKEN_GROUP_CLOSE && depth-- == 0) return 0;
  }
}

// Takes apart a known word that ran into the text after it: "\tabTotal" is injected again as "\tab
// Total" and read as a tab and a word. ERROR_EOD means nothing was split and nothing injected.
int rtf_support::split_control_word() {
  if (kind == RTF_TOKEN_CONTROL && std::strcmp(text, "\\`") == 0) {
    inject_text("\\'");
    return RTF_SPLIT_GRAVE;
  }
  static const char* const words[] = {"\\tab", "\\line", "\\column", "\\rquote", "\\lquote", "\\rdblquote",
                                      "\\ldblquote"};
  const int limit = length < 64 ? length : 64;
  // The prefix stays shorter than the token, so a word that matches in full is not split and can't
  // be injected over and over.
  for (int prefix = 2; prefix < limit; ++prefix) {
    for (const char* word : words) {
      if (static_cast<int>(std::strlen(word)) != prefix || std::strncmp(text, word, prefix) != 0) continue;
      std::string again(word);
      again += ' ';
      again.append(text + prefix, static_cast<size_t>(length - prefix));
      // The delimiter swallowed with the run-on word was really a space in the text, so it is put
      // back.
      if (flags & RTF_TF_DELIMITER_CONSUMED) again += ' ';
      const int result = inject_text(again.data(), static_cast<int>(again.size()));
      return result < 0 ? result : RTF_SPLIT_WORD;
    }
  }
  return ERROR_EOD;
}

// Returns an index into fonts, not the font number; of two fonts with the same number the first is
// found.
int rtf_support::find_font(int number) const {
  for (size_t n = 0; n < fonts.size(); ++n)
    if (fonts[n].number == number) return static_cast<int>(n);
  return ERROR_EOD;
}

// Takes entries in groups of their own as well as entries standing directly in the table and ended
// by a semicolon. added records that the current font is stored, so the closing brace doesn't
// store it twice.
int rtf_support::font_table_processor() {
  const rtf_table_words_s& w = rtf_table_words();
  int depth = 0;
  rtf_font_s font{};
  bool added = false;
  for (;;) {
    if (get_token() < 0) return 0;
    switch (kind) {
      case RTF_TOKEN_GROUP_OPEN:
        if (depth == 0) font = rtf_font_s{}, added = false;
        ++depth;
        break;
      case RTF_TOKEN_GROUP_CLOSE:
        if (depth == 0) return 0;
        // Catches an entry whose name had no closing semicolon.
        if (--depth == 0 && font.name[0] && !added) {
          fonts.push_back(font);
          added = true;
        }
        break;
      case RTF_TOKEN_TEXT: {
        size_t n = static_cast<size_t>(length);
        const bool ends = n && text[n - 1] == ';';
        if (ends) --n;
        // Without a group per entry, the next name begins here. Only the name is cleared, because
        // the new entry's \f and family words were read before it.
        if (added && n) font.name[0] = 0, added = false;
        bool dropped = false;
        rtf_append_name(font.name, text, n, &dropped);
        if (ends && !dropped && font.name[0]) {
          fonts.push_back(font);
          added = true;
        }
        break;
      }
      case RTF_TOKEN_SPACE: break;
      case RTF_TOKEN_CONTROL:
        if (code == 0) break;
        if (code == RTF_SYM_DESTINATION) {
          skip_group();
          // skip_group consumed the closing brace of this group, so the depth is lowered by hand.
          // Below 0 it was the table's own group that ended.
          --depth;
          if (depth < 0) return 0;
          break;
        }
        for (uint32_t family : w.family)
          if (code == family) font.family = static_cast<int32_t>(code);
        if (code == w.fcharset) font.charset = parameter;
        if (code == w.fttruetype) font.flags |= 1u;
        if (code == w.f) font.number = parameter;
        break;
      default: mb::internal("rtf_support::font_table_processor", 1, -1); return ERROR_CONDITION;
    }
  }
}

// Gathers red, green and blue into one value, red in the lowest byte, and stores it at each
// semicolon. \red255\green128\blue0; gives 255 + 128 * 256 = 33023.
int rtf_support::color_table_processor() {
  const rtf_table_words_s& w = rtf_table_words();
  int depth = 0;
  uint32_t value = 0;
  for (;;) {
    if (get_token() < 0) return 0;
    if (kind == RTF_TOKEN_GROUP_OPEN) {
      ++depth;
    } else if (kind == RTF_TOKEN_GROUP_CLOSE) {
      if (depth == 0) return 0;
      --depth;
    } else if (kind == RTF_TOKEN_TEXT && text[0] == ';') {
      // Every semicolon of the piece ends one entry.
      for (int n = 0; n < length && text[n] == ';'; ++n) {
        colors.push_back({value, color_palette::color_to_standard_index(value), 0});
        value = 0;
      }
    } else if (kind == RTF_TOKEN_CONTROL && parameter != RTF_NO_PARAMETER) {
      const uint32_t part = static_cast<uint32_t>(parameter) & 0xFF;
      if (code == w.red) value |= part;
      if (code == w.green) value |= part << 8;
      if (code == w.blue) value |= part << 16;
    }
  }
}

// Each group directly inside the table becomes one style, stored at its closing brace. {\s1\li720
// Heading 1;} gives number 1, left indent 720 and the name "Heading 1".
int rtf_support::style_table_processor() {
  const rtf_table_words_s& w = rtf_table_words();
  int depth = 0;
  rtf_style_s style{};
  for (;;) {
    if (get_token() < 0) return 0;
    switch (kind) {
      case RTF_TOKEN_GROUP_OPEN:
        if (depth == 0) style = rtf_style_s{};
        ++depth;
        break;
      case RTF_TOKEN_GROUP_CLOSE:
        if (depth == 0) return 0;
        if (--depth == 0) styles.push_back(style);
        break;
      case RTF_TOKEN_TEXT: {
        size_t n = static_cast<size_t>(length);
        if (n && text[n - 1] == ';') --n;
        bool dropped = false;
        rtf_append_name(style.name, text, n, &dropped);
        break;
      }
      case RTF_TOKEN_SPACE: break;
      case RTF_TOKEN_CONTROL: {
        const int32_t value = parameter == RTF_NO_PARAMETER ? 0 : parameter;
        if (code == 0) break;
        if (code == w.s) style.number = value;
        if (code == w.fi) style.first_indent = value;
        if (code == w.li) style.left_indent = value;
        if (code == w.ri) style.right_indent = value;
        if (code == w.sb) style.space_before = value;
        if (code == w.sa) style.space_after = value;
        if (code == w.ppscheme) style.scheme = value;
        break;
      }
      default: mb::internal("rtf_support::style_table_processor", 1, -1); return ERROR_CONDITION;
    }
  }
}

// Stores the texts one after another in area and their offsets in slots. An entry is kept only
// when its group closes, and a repeated entry replaces the earlier offset.
int rtf_support::info_processor(rtf_doc_info_s* info) {
  if (!info) return ERROR_PARAMETER;
  const rtf_table_words_s& w = rtf_table_words();
  std::memset(info, 0, sizeof *info);
  // Fills offsets 0 to 2, terminator included, so that no stored text can have offset 0, the mark
  // of an empty slot.
  std::memcpy(info->area, "--", 3);
  int used = 3;
  int depth = 0;
  std::string collected;
  int slot = -1;
  bool is_date = false;
  int date[6] = {};
  for (;;) {
    if (get_token() < 0) return 0;
    switch (kind) {
      case RTF_TOKEN_GROUP_OPEN:
        if (depth == 0) {
          collected.clear();
          slot = -1;
          is_date = false;
          std::memset(date, 0, sizeof date);
        }
        ++depth;
        break;
      case RTF_TOKEN_GROUP_CLOSE:
        if (depth == 0) return 0;
        if (--depth == 0 && slot >= 0) {
          if (is_date) {
            char stamp[64];
            // Parts that weren't given are 0: \yr2004\mo3\dy9 becomes 2004-03-09T00:00:00.
            std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d", date[0], date[1], date[2], date[3],
                          date[4], date[5]);
            collected = stamp;
          }
          const int need = static_cast<int>(collected.size()) + 1;
          // need counts the terminator. A text that doesn't fit is left out and its slot stays as
          // it was, while a shorter one after it may still fit.
          if (!collected.empty() && need < RTF_DOC_INFO_AREA - used) {
            std::memcpy(info->area + used, collected.c_str(), static_cast<size_t>(need));
            info->slots[slot] = used;
            used += need;
          }
          slot = -1;
        }
        break;
      case RTF_TOKEN_TEXT:
      case RTF_TOKEN_SPACE:
        if (collected.size() + static_cast<size_t>(length) < RTF_INFO_TEXT_LIMIT) collected.append(text, length);
        break;
      case RTF_TOKEN_CONTROL: {
        if (code == 0) break;
        for (int n = 0; n < 11; ++n)
          if (code == w.slot_word[n]) slot = n, is_date = false;
        // The order must match date_word: backup, creation, revision.
        const int date_slots[] = {RDI_BACKUP_TIME, RDI_CREATION_TIME, RDI_REVISION_TIME};
        for (int n = 0; n < 3; ++n)
          if (code == w.date_word[n]) slot = date_slots[n], is_date = true;
        for (int n = 0; n < 6; ++n)
          if (code == w.date_part[n] && parameter != RTF_NO_PARAMETER) date[n] = parameter & 0xFFFF;
        const int count_slots[] = {RDI_PAGES, RDI_WORDS, RDI_CHARACTERS};
        for (int n = 0; n < 3; ++n)
          if (code == w.count_word[n]) {
            // Counts carry their value as the word's parameter and not as text, so {\nofpages12}
            // is stored as "12".
            collected = std::to_string(parameter == RTF_NO_PARAMETER ? 0 : parameter);
            slot = count_slots[n];
            is_date = false;
          }
        break;
      }
      default: mb::internal("rtf_support::info_processor", 1, -1); return ERROR_CONDITION;
    }
  }
}
