// The workbook writer's rich text: the HTML text of an HTML-text cell read
// item by item (words, white space, character references, tags) into runs
// of one font each, written as the runs of a shared string.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/xstring_measure.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Translate/exchange/export_xlsx.h"
#include "FrameWork/Translate/exchange/export_xlsx_detail.h"

using namespace xlsx_detail;

namespace {

// The sum tested against this counts bytes, not characters: the source length of the next item,
// tags included, plus the run text gathered and written so far. The test uses >=, so an item that
// would bring the sum to exactly 31267 already ends the conversion.
constexpr size_t XLSX_RICH_TEXT_LIMIT = 31267;

// A reference is reported only when it could be decoded; an "&" that starts none is read as part
// of a word. HTML comments come back as tags.
enum class rich_item_kind { word, space, reference, tag, end };

// One step of the scan. `at` points into the caller's HTML and owns nothing, so an item may be
// used only while that text lives; `length` is the source bytes to skip, which for a reference
// differs from the bytes it yields.
struct rich_item {
  rich_item_kind kind;
  const char* at;
  size_t length;
  uint32_t code;   // a reference's character
  bool end_tag;    // a tag's
  std::string name;  // a tag's element name, upper case
};

// The next item of the HTML text at `at`.
rich_item next_rich_item(const char* at) {
  // The end item has length 0. Other kinds cover at least one byte, which is what keeps the loop
  // in write_html_string moving.
  rich_item item{rich_item_kind::end, at, 0, 0, false, std::string()};
  if (*at == 0) return item;
  if (*at == '<') {
    const char* end = nullptr;
    // A comment needs its own end test because it may hold a ">": "<!-- a > b -->" is one item.
    // Its name stays empty, since "!" is no letter or digit, and rich_writer::tag then ignores it.
    if (std::strncmp(at, "<!--", 4) == 0) {
      const char* close = std::strstr(at + 4, "-->");
      end = close != nullptr ? close + 3 : at + std::strlen(at);
    } else {
      // Without a closing ">" the tag takes the rest of the text, so the length never passes the
      // terminator.
      const char* close = std::strchr(at, '>');
      end = close != nullptr ? close + 1 : at + std::strlen(at);
    }
    item.kind = rich_item_kind::tag;
    item.length = static_cast<size_t>(end - at);
    const char* name = at + 1;
    if (*name == '/') {
      item.end_tag = true;
      ++name;
    }
    // Only ASCII letters and digits belong to the name, so "<br/>" gives "BR" and "<h1 class=x>"
    // gives "H1". Upper case is what is_rich_block and rich_writer::tag compare with.
    while (name < end && ((*name >= 'A' && *name <= 'Z') || (*name >= 'a' && *name <= 'z') || (*name >= '0' && *name <= '9')))
      item.name.push_back(static_cast<char>(*name >= 'a' && *name <= 'z' ? *name - 32 : *name)), ++name;
    return item;
  }
  if (*at == '&') {
    uint32_t code = 0;
    int length = 0;
    // When decoding fails, control falls through to the word scan below with the "&" still at the
    // front.
    if (character_entities::entity_to_dchar(at, &code, 0, &length) >= 0 && length > 1) {
      item.kind = rich_item_kind::reference;
      item.length = static_cast<size_t>(length);
      item.code = code;
      return item;
    }
  }
  const bool space = is_word_space(static_cast<unsigned char>(*at));
  // The scan starts one byte on, so an undecoded "&" is accepted as a word's first byte although
  // "&" ends a word further along. Otherwise the item would be empty and the caller would never
  // advance.
  const char* end = at + 1;
  if (space) {
    while (*end != 0 && is_word_space(static_cast<unsigned char>(*end))) ++end;
  } else {
    while (*end != 0 && *end != '<' && *end != '&' && !is_word_space(static_cast<unsigned char>(*end))) ++end;
  }
  item.kind = space ? rich_item_kind::space : rich_item_kind::word;
  item.length = static_cast<size_t>(end - at);
  return item;
}

// An exact match against upper-case names. OL is absent because the writer treats it separately,
// and names such as UL or TABLE count as no block at all.
bool is_rich_block(const std::string& name) {
  static const char* const blocks[] = {"ADDRESS", "BLOCKQUOTE", "CAPTION", "CENTER", "DD", "DIV", "DT", "H1",
                                       "H2",      "H3",         "H4",      "H5",     "H6", "LI",  "P",  "PRE",
                                       "TD",      "TH"};
  for (const char* block : blocks)
    if (name == block) return true;
  return false;
}

// ---- An element's font.

std::string lower_text(std::string text) {
  // Changes ASCII letters only and keeps the byte count, so a position found in the lowered copy
  // is valid in the original; tag_attribute depends on that.
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

// Text made only of word spaces gives an empty string; the second loop stops at `begin`, so the
// length cannot go negative.
std::string trimmed_value(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && is_word_space(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && is_word_space(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// The value of attribute `name` (lower case) of a tag, with its quotes gone.
bool tag_attribute(const rich_item& tag, const char* name, std::string* value) {
  const std::string text(tag.at, tag.length);
  // The name is searched in the lowered copy but the value is cut from the original, so a font
  // face keeps its capitals.
  const std::string lower = lower_text(text);
  const size_t name_length = std::strlen(name);
  for (size_t at = lower.find(name); at != std::string::npos; at = lower.find(name, at + 1)) {
    // A name must follow white space; this keeps "color" from matching inside "bgcolor".
    if (at == 0 || !is_word_space(static_cast<unsigned char>(lower[at - 1]))) continue;
    size_t p = at + name_length;
    while (p < lower.size() && is_word_space(static_cast<unsigned char>(lower[p]))) ++p;
    // A longer name with the same start, or a name without "=", is passed over and the search goes
    // on one byte later.
    if (p >= lower.size() || lower[p] != '=') continue;
    ++p;
    while (p < lower.size() && is_word_space(static_cast<unsigned char>(lower[p]))) ++p;
    // In <font size="3"> the name is found at 6, the quote at 11 and its partner at 13, so one
    // byte is taken from 12: "3". With no closing quote the rest of the tag is the value.
    if (p < text.size() && (text[p] == '"' || text[p] == '\'')) {
      const size_t close = text.find(text[p], p + 1);
      *value = text.substr(p + 1, close == std::string::npos ? std::string::npos : close - p - 1);
    } else {
      size_t end = p;
      while (end < text.size() && text[end] != '>' && !is_word_space(static_cast<unsigned char>(text[end]))) ++end;
      *value = text.substr(p, end - p);
    }
    return true;
  }
  // On false `*value` is left as it was, so callers must test the result before using it.
  return false;
}

// Accepts "#rgb", "#rrggbb", "rgb(r, g, b)" and the names listed. On failure `*color` is not
// touched, so the font keeps the colour it had. The result has red in the low byte: orange,
// 0xFFA500, comes out as 0x00A5FF.
bool parse_color(std::string value, uint32_t* color) {
  value = lower_text(trimmed_value(value));
  static const struct {
    const char* name;
    uint32_t rgb;
  } names[] = {{"black", 0x000000}, {"silver", 0xC0C0C0}, {"gray", 0x808080},   {"grey", 0x808080},
               {"white", 0xFFFFFF}, {"maroon", 0x800000}, {"red", 0xFF0000},    {"purple", 0x800080},
               {"fuchsia", 0xFF00FF}, {"green", 0x008000}, {"lime", 0x00FF00},  {"olive", 0x808000},
               {"yellow", 0xFFFF00}, {"navy", 0x000080},  {"blue", 0x0000FF},   {"teal", 0x008080},
               {"aqua", 0x00FFFF},  {"orange", 0xFFA500}};
  uint32_t rgb = 0;
  bool found = false;
  if (!value.empty() && value[0] == '#') {
    std::string hex = value.substr(1);
    // Each short digit is doubled: "f80" becomes "ff8800".
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    char* end = nullptr;
    if (hex.size() == 6) {
      rgb = static_cast<uint32_t>(std::strtoul(hex.c_str(), &end, 16));
      // The number must use up all six characters; a stray letter such as the "g" in "12345g"
      // leaves `end` short of the terminator.
      found = end != nullptr && *end == 0;
    }
  } else if (value.compare(0, 4, "rgb(") == 0) {
    unsigned r = 0, g = 0, b = 0;
    // A blank in the pattern matches any amount of white space, even none. Percentages fail
    // because "%" stands where the comma is expected, and components above 255 are refused, as
    // they would spill into the next byte.
    if (std::sscanf(value.c_str() + 4, "%u , %u , %u", &r, &g, &b) == 3 && r < 256 && g < 256 && b < 256) {
      rgb = r << 16 | g << 8 | b;
      found = true;
    }
  } else {
    for (const auto& entry : names)
      if (value == entry.name) {
        rgb = entry.rgb;
        found = true;
      }
  }
  if (!found) return false;
  *color = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;  // as COLORREF
  return true;
}

// Whole points only, with 20 twips to the point: 250 twips give 12. Values that cannot be
// converted, or come to less than one point, return false and leave `*points` alone.
bool parse_font_size(const std::string& value, int* points) {
  uint32_t word = 0;
  int twips = 0;
  if (xString::string_to_pvalue(trimmed_value(value).c_str(), &word) < 0) return false;
  if (xString::pv_to_twips(word, &twips) < 0 || twips / 20 <= 0) return false;
  *points = twips / 20;
  return true;
}

// Expects `property` trimmed and in lower case. Keywords are tested on a lowered copy, while the
// font family comes from `raw` to keep its spelling. An unknown property or value leaves the font
// as it is.
void apply_css_property(const std::string& property, const std::string& raw, etx_font_s* font) {
  const std::string value = lower_text(trimmed_value(raw));
  if (property == "font-family") {
    // Only the first family of a list is used; with no comma, find gives npos and substr takes
    // everything.
    std::string family = raw.substr(0, raw.find(','));
    std::string clean;
    for (char c : family)
      if (c != '&' && c != '<' && c != '>' && c != '"' && c != '\'') clean.push_back(c);
    clean = trimmed_value(clean);
    // A name that is empty or longer than 30 bytes is ignored and the earlier font name stays.
    if (!clean.empty() && clean.size() <= 30) std::snprintf(font->font_name, sizeof font->font_name, "%s", clean.c_str());
  } else if (property == "font-size") {
    parse_font_size(value, &font->font_size);
  } else if (property == "font-style") {
    if (value == "italic") font->is_italic = 1;
  } else if (property == "font-weight") {
    // atoi gives 0 for words such as "normal", so the range test applies to numeric weights alone:
    // 400 is not bold, 500 to 900 are.
    const int weight = std::atoi(value.c_str());
    if (value == "bold" || value == "bolder" || (weight >= 500 && weight <= 900)) font->is_bold = 1;
  } else if (property == "color") {
    parse_color(value, &font->font_color);
  } else if (property == "text-decoration-line" || property == "text-decoration") {
    // A search rather than a comparison, since the value may hold several words: "underline
    // line-through" sets both flags.
    if (value.find("underline") != std::string::npos) font->is_underline = 1;
    if (value.find("line-through") != std::string::npos) font->is_strike = 1;
  } else if (property == "vertical-align") {
    if (value == "sub") font->is_subscript = 1;
    if (value == "super") font->is_superscript = 1;
  }
}

// The element's font over `font`: its presentational FONT attributes, then
// its style declarations.
void read_element_font(const rich_item& tag, etx_font_s* font) {
  std::string value;
  if (tag.name == "FONT") {
    if (tag_attribute(tag, "face", &value)) apply_css_property("font-family", value, font);
    if (tag_attribute(tag, "color", &value)) apply_css_property("color", value, font);
    if (tag_attribute(tag, "size", &value)) {
      // The sizes 1 to 7 of FONT in points: size="3" picks sizes[2], which is 12. Text without a
      // number gives 0 and changes nothing.
      static const int sizes[] = {8, 10, 12, 14, 18, 24, 36};
      const int size = std::atoi(value.c_str());
      if (size >= 1 && size <= 7) font->font_size = sizes[size - 1];
    }
  }
  // Read after the FONT attributes, so a style declaration wins where both set the same thing.
  if (!tag_attribute(tag, "style", &value)) return;
  size_t at = 0;
  while (at < value.size()) {
    size_t end = value.find(';', at);
    // The last declaration needs no ";". For "color:red;font-size:12pt" the first pass takes bytes
    // 0 to 8 and the next starts at 10.
    if (end == std::string::npos) end = value.size();
    const std::string declaration = value.substr(at, end - at);
    // Split at the first colon, so a value may contain colons. A piece without one, such as the
    // gap in ";;", is skipped.
    const size_t colon = declaration.find(':');
    if (colon != std::string::npos)
      apply_css_property(lower_text(trimmed_value(declaration.substr(0, colon))), declaration.substr(colon + 1), font);
    at = end + 1;
  }
}

etx_font_s empty_run_font() {
  etx_font_s font{};
  // Zero would mean black, so "no colour" has to be set explicitly. write_html_string_segment
  // compares with this font to recognise text without formatting.
  font.font_color = ETX_NO_COLOR;
  return font;
}

// The state of one HTML text's conversion into runs.
struct rich_writer {
  // Not owned; it must be set before the first flush.
  std::string* pool;
  // Text gathered in `font` and not yet written. Whoever changes `font` must flush this first, or
  // the text would appear in the new font.
  std::string run;
  etx_font_s font = empty_run_font();
  // The font in force before the last change_font, which a closing FONT or SPAN brings back.
  etx_font_s prior = empty_run_font();
  int runs = 0, blocks = 0;
  size_t written = 0;
  // pending_blank owes one space before the next word, just_broke stops a second block break in a
  // row, and after_ol drops white space that directly follows an OL tag.
  bool pending_blank = false, just_broke = false, after_ol = false;

  int flush() {
    // An empty run is not written, so tags in a row leave no empty runs in the string.
    if (run.empty()) return 0;
    const int result = export_xlsx::write_html_string_segment(run, &font, pool);
    written += run.size();
    run.clear();
    ++runs;
    return result;
  }
  bool nothing_yet() const { return run.empty() && written == 0; }
  int change_font(const etx_font_s& next) {
    int result = 0;
    // Text is written only when the font really changes, so neighbouring elements with equal fonts
    // share one run. The flush comes before the assignment because it writes with the old font.
    if (!run.empty() && !(next == font)) result = flush();
    prior = font;
    font = next;
    return result;
  }
  int tag(const rich_item& item) {
    if (item.name == "BR") {
      if (!item.end_tag) {
        run += "\r\n";
        // The line break takes the place of a blank still owed.
        pending_blank = false;
      }
      return 0;
    }
    if (item.end_tag) {
      if ((item.name == "FONT" || item.name == "SPAN") && !run.empty() && !(prior == font)) {
        // The gathered text belongs to the closing element, so it is written before the earlier
        // font returns.
        const int result = flush();
        font = prior;
        return result;
      }
      return 0;
    }
    if (item.name == "OL") {
      // At the very start there is nothing to break from, so a leading OL adds no empty line.
      if (!(nothing_yet() && blocks == 0 && runs == 0)) run += "\r\n";
      after_ol = true;
      return 0;
    }
    // Starts as a copy, so whatever the element does not set is inherited.
    etx_font_s next = font;
    if (is_rich_block(item.name)) {
      pending_blank = true;
      // A table cell is separated from the text before it by a blank; the other blocks get an
      // empty line.
      if (item.name != "TD") {
        if (nothing_yet()) {
          // Nested or empty blocks break once: "a<div><p>b" gives "a", one empty line and "b",
          // because the DIV sets just_broke and only a word or a visible reference clears it.
          ++blocks;
        } else if (!just_broke) {
          run += "\r\n\r\n";
          just_broke = true;
          ++blocks;
        } else {
          ++blocks;
        }
        pending_blank = false;
      }
    } else if (item.name != "FONT" && item.name != "SPAN") {
      return 0;
    }
    read_element_font(item, &next);
    // Any break added above is already in the run, so it is written in the old font.
    return change_font(next);
  }
};

}  // namespace

// Pulls items one by one and lets rich_writer turn them into runs appended to `pool`. A null text
// counts as empty and writes nothing. On a negative result the runs written before it stay in the
// pool.
int export_xlsx::write_html_string(const char* html, std::string* pool) {
  rich_writer writer;
  writer.pool = pool;
  const char* at = html != nullptr ? html : "";
  for (;;) {
    const rich_item item = next_rich_item(at);
    // 1. The runs of a shared string stay under Excel's length limit.
    if (item.kind == rich_item_kind::end ||
        item.length + writer.written + writer.run.size() >= XLSX_RICH_TEXT_LIMIT)
      return writer.flush();
    at += item.length;
    // Saved and cleared before the item is handled, so the mark lasts for one item only; an OL tag
    // handled below sets it anew.
    const bool after_ol = writer.after_ol;
    writer.after_ol = false;
    int result = 0;
    switch (item.kind) {
      case rich_item_kind::word:
        if (writer.pending_blank) writer.run.push_back(' ');
        writer.run.append(item.at, item.length);
        writer.pending_blank = writer.just_broke = false;
        break;
      case rich_item_kind::space:
        if (!after_ol) writer.run.append(item.at, item.length);
        break;
      case rich_item_kind::reference: {
        const uint32_t code = item.code;
        // A reference to a space replaces the owed blank instead of adding to it, and it does not
        // count as visible text, so just_broke stays set.
        const bool spacing = code == 0xA0 || (code < 0x80 && is_word_space(static_cast<unsigned char>(code)));
        if (!spacing) {
          if (writer.pending_blank) writer.run.push_back(' ');
          writer.just_broke = false;
        }
        writer.pending_blank = false;
        // A zero, a surrogate half or a value beyond Unicode has no valid UTF-8 form and is
        // written as a space.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
          writer.run.push_back(' ');
        else
          append_utf8(&writer.run, code);
        break;
      }
      case rich_item_kind::tag: result = writer.tag(item); break;
      case rich_item_kind::end: break;
    }
    if (result < 0) return result;
  }
}

int export_xlsx::write_html_string_segment(const std::string& text, const etx_font_s* font, std::string* pool) {
  // Defaults go into a copy; the caller's font stays unresolved and goes on being compared with
  // later fonts.
  etx_font_s fixed = *font;
  if (fixed.font_name[0] == 0 || std::strcmp(fixed.font_name, "(default)") == 0)
    std::snprintf(fixed.font_name, sizeof fixed.font_name, "Calibri");
  if (fixed.font_size == 0) fixed.font_size = 11;
  etx_font_s plain = empty_run_font();
  std::snprintf(plain.font_name, sizeof plain.font_name, "Calibri");
  plain.font_size = 11;
  pool->append("<r>");
  // The properties are left out when the font sets nothing, or when it resolves to the default of
  // Calibri 11 without a colour.
  if (!(*font == empty_run_font()) && !(fixed == plain)) {
    char rgb[12];
    color_to_rgb_string(fixed.font_color, rgb);
    append_format(pool, "<rPr><sz val=\"%d\" /><color rgb=\"%s\" /><rFont val=\"", fixed.font_size, rgb);
    append_escaped(pool, valid_utf8(fixed.font_name), true);
    pool->append("\" /><family val=\"2\" />");
    if (fixed.is_bold) pool->append("<b />");
    if (fixed.is_italic) pool->append("<i />");
    if (fixed.is_strike) pool->append("<strike />");
    if (fixed.is_underline) pool->append("<u />");
    // Only one vertical position is written per run; superscript wins when both flags are set.
    if (fixed.is_superscript)
      pool->append("<vertAlign val=\"superscript\" />");
    else if (fixed.is_subscript)
      pool->append("<vertAlign val=\"subscript\" />");
    pool->append("</rPr>");
  }
  // Splitting by font can leave spaces and line breaks at the edges of a run; without this
  // attribute a reader may drop them.
  pool->append("<t xml:space=\"preserve\">");
  append_escaped(pool, valid_utf8(text), false);
  pool->append("</t></r>");
  return 0;
}
