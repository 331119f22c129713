// The HTML writer of DaruZovu to HTML: walks the element table and writes
// "P" elements with inline styles for paragraphs and headings, "PRE" blocks
// for tables, rules and page breaks made by their tools, with the tags built
// by the SGML element record so that they follow the document's DTD.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Font/charset/charset.h"
#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Format/reformat/reformat_writer.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/page_rule.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/unicode.h"

namespace rtw = reformat_writer;

namespace {

// Packed measures: points and percent (the number times 100), keywords.
constexpr uint32_t HTML_POINTS = 0x80000000u, HTML_PERCENT = 0x18000000u, HTML_KEYWORD = 0x38000000u;
// The unit takes the top five bits and the number the low 26, in hundredths: 12 points are
// 0x80000000 with 1200 in the low bits. A larger number would run towards the unit bits and change
// the meaning of the measure.
constexpr uint32_t HTML_UNIT_MASK = 0xF8000000u, HTML_NUMBER_MASK = 0x03FFFFFFu;
// Both values have all unit bits set, so they look like measures and have to be compared whole
// before a value is taken apart or passed on as a parameter.
constexpr uint32_t HTML_NOT_SET = 0xFFFFFFFFu, HTML_DEFAULT_SIZE = 0xFFFFFFF0u;  // -1 and -16
constexpr uint32_t html_points(uint32_t hundredths) { return HTML_POINTS | hundredths; }
constexpr uint32_t html_keyword(uint32_t ordinal) { return HTML_KEYWORD | ordinal; }

// What a character HTML cannot refer to is written as.
constexpr uint32_t HTML_REPLACEMENT = 0xFFFD;

// The error of a tag that cannot be written as text.
constexpr int HTML_TAG_ERROR = static_cast<int>(0xC7000100u);

bool html_is_letter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 192 && c != 215 && c != 247);
}

uint32_t html_token(dtd* vocabulary, const char* name, bool property) {
  uint32_t token = 0;
  if (!vocabulary) return 0;
  const int found = property ? vocabulary->property_to_token(name, &token) : vocabulary->element_to_token(name, &token);
  if (found < 0) return 0;
  // A property token is returned as it is, while an element token gets 1 in its top four bits;
  // html_finish_tag puts 2 there for the closing tag. A result of 0 means that the vocabulary is
  // absent or does not know the name.
  return property ? token : (token & 0x0FFFFFFFu) | 0x10000000u;
}

// The element record the tags are written from: the caller's, or that of an
// access of the writer's own with the default HTML DTD.
sgml_element* html_record(reformat* engine) {
  if (engine->html_element) return engine->html_element;
  // The writer's own access is made once and kept in the engine, and html_element then points into
  // it, so that pointer must not outlive engine->sgml. If setting the DTD fails, the access stays,
  // and later calls are turned away by the get_dtd test below.
  if (!engine->sgml) {
    engine->sgml = std::make_unique<sgml_access>();
    if (engine->sgml->set_dtd(engine->sgml->default_kind) < 0) return nullptr;
  }
  if (!engine->sgml->get_dtd()) return nullptr;
  engine->html_element = &engine->sgml->element;
  return engine->html_element;
}

// One character of translated text as HTML: markup characters and every
// character outside printable ASCII as a reference; the reference byte with
// its code point as a numeric reference. The characters used are returned.
int html_put_character(reformat* engine, const char* text, int at, int length, uint32_t attribute) {
  const unsigned char c = static_cast<unsigned char>(text[at]);
  int used = 1;
  char entity[32] = {};
  if (c == static_cast<unsigned char>(RT_OUT_REFERENCE)) {
    // A reference is the marker byte, decimal digits and a semicolon: "8364;" after the marker
    // uses six characters. The limit in the digit loop keeps the number from overflowing. Without
    // the semicolon or without digits no reference is formed, and the marker byte goes out alone
    // as a plain character.
    int end = at + 1;
    uint32_t code = 0;
    while (end < length && text[end] >= '0' && text[end] <= '9' && code < 0x110000) code = code * 10 + (text[end++] - '0');
    if (end < length && text[end] == ';' && end > at + 1) {
      // A lone surrogate or a non-character has no reference either.
      if ((code >= 0xD800 && code <= 0xDFFF) || (code & 0xFFFE) == 0xFFFE || code > 0x10FFFF ||
          (code < 32 && code != '\t') || (code >= 127 && code < 160))
        code = HTML_REPLACEMENT;
      std::snprintf(entity, sizeof entity, "&#%u;", code);
      used = end + 1 - at;
    }
  } else if (c < 32 || c >= 127 || c == '&' || c == '<' || c == '>') {
    // Bytes above 127 are Windows-1252 (the typographic quotes among them).
    // A control character, or a byte that Windows-1252 leaves undefined, has
    // no reference HTML allows: it is written as the replacement character.
    uint32_t code = c;
    if (c >= 128 && unicode::ansi_char_to_unicode(static_cast<char>(c), &code) < 0) code = HTML_REPLACEMENT;
    if ((code < 32 && code != '\t' && code != '\n' && code != '\f' && code != '\r') || (code >= 127 && code < 160))
      code = HTML_REPLACEMENT;
    // The record is asked for an entity first. Without a record, or if it has none for this code,
    // the numeric form is used, so an ampersand would still come out as "&#38;".
    sgml_element* record = html_record(engine);
    if (!record || record->value_to_char_entity(code, entity) < 0 || !entity[0])
      std::snprintf(entity, sizeof entity, "&#%u;", code);
  }
  if (!entity[0]) {
    rtw::out_put(engine, static_cast<char>(c), attribute);
    return used;
  }
  // Only the first character of a reference carries the attribute, so one marked source character
  // does not become several marks in the output.
  for (int k = 0; entity[k]; ++k) rtw::out_put(engine, entity[k], k == 0 ? attribute : RT_OUT_PLAIN);
  return used;
}

// A word of the word pool as HTML (quotes converted when asked), its
// message marks kept on the characters that raised them.
void html_put_pool_word(reformat* engine, int start, int length, bool quotes) {
  // The word is copied, so converting the quotes leaves the pool alone. The conversion swaps one
  // byte for one byte, which keeps positions in the word in step with word_pool_attributes;
  // characters beyond the end of that table count as plain.
  std::string word = engine->word_pool.substr(static_cast<size_t>(start), static_cast<size_t>(length));
  if (quotes) reformat::html_translate_quotes(word.data());
  const size_t known = engine->word_pool_attributes.size();
  for (int at = 0; at < length;) {
    const size_t index = static_cast<size_t>(start + at);
    const uint32_t attribute = index < known ? engine->word_pool_attributes[index] : RT_OUT_PLAIN;
    at += html_put_character(engine, word.data(), at, length, attribute);
  }
}

// Text of a tool (a rule, a page break) appended to the pool with its line
// ends made the pool's own and counted.
int html_append_tool_text(reformat* engine, const char* text) {
  std::string line;
  for (const char* p = text; *p; ++p) {
    if (*p == '\r' || *p == '\n') {
      // A carriage return with its line feed is one line end, and so is either of them alone. Text
      // after the last line end is written without adding one.
      if (*p == '\r' && p[1] == '\n') ++p;
      if (const int result = engine->write_buffer(line.data(), static_cast<int>(line.size())); result < 0)
        return result;
      if (const int result = engine->write_buffer_line_end(); result < 0) return result;
      line.clear();
    } else {
      line.push_back(*p);
    }
  }
  if (!line.empty())
    if (const int result = engine->write_buffer(line.data(), static_cast<int>(line.size())); result < 0) return result;
  return 0;
}

// The text buffer of a rule or page-break tool (a megabyte), made once: a
// document with many rules would otherwise clear a megabyte for each.
std::vector<char>& tool_text_buffer(int size) {
  // Rules and page breaks share this buffer, one for each thread, so the reference holds good only
  // until the next tool runs. Only the first byte is cleared on reuse; older text may remain
  // behind it, and readers must stop at the terminating zero.
  static thread_local std::vector<char> text;
  if (text.size() < static_cast<size_t>(size) + 1) text.assign(static_cast<size_t>(size) + 1, 0);
  text[0] = 0;
  return text;
}

int html_end_unit(reformat* engine) {
  if (const int result = engine->write_buffer_line_end(); result < 0) return result;
  return engine->write_buffer_line_end();
}

// The words of a unit between its tags, broken into source lines of at
// most the HTML line width (-1: one word a line).
int html_write_words(reformat* engine, int first, int count, const rt_html_code_s& code) {
  if (const int loaded = engine->html_load_paragraph_buffer(first, count); loaded < 0) return loaded;
  // A unit without words (blank lines) writes nothing.
  if (engine->word_pool.empty()) return 0;
  engine->out_text.clear();
  engine->out_attributes.clear();
  for (const char* p = code.open; *p; ++p) rtw::out_put(engine, *p, RT_OUT_PLAIN);
  // With a width of -1 the fit test below fails for each word, so the opening tag and every word
  // get a line of their own.
  const int width = engine->options.html_line_width;
  const bool quotes = engine->options.convert_quotes != 0;
  bool line_has_words = false;
  int position = 0, start = 0, length = 0;
  // The three buffers trade places word by word and keep their room.
  std::vector<char> saved_text, word_text;
  std::vector<uint32_t> saved_attributes, word_attributes;
  while (rtw::next_pool_word(engine, &position, &start, &length)) {
    // The word as written decides whether it still fits.
    saved_text.swap(engine->out_text);
    saved_attributes.swap(engine->out_attributes);
    // html_put_pool_word also writes to out_text, so the line built so far waits in saved_text and
    // is swapped back once the finished word has a buffer of its own.
    engine->out_text.clear();
    engine->out_attributes.clear();
    html_put_pool_word(engine, start, length, quotes);
    word_text.swap(engine->out_text);
    word_attributes.swap(engine->out_attributes);
    engine->out_text.swap(saved_text);
    engine->out_attributes.swap(saved_attributes);
    const int shown = static_cast<int>(engine->out_text.size());
    // Lengths are those of the written text, references included, and the 1 stands for the blank
    // between words. At a width of 120, a line of 115 still takes a word of 4 (120) but not one of
    // 5 (121).
    if (!engine->out_text.empty() && shown + static_cast<int>(word_text.size()) + 1 > width) {
      if (const int result = rtw::out_flush_line(engine, true); result < 0) return result;
      line_has_words = false;
    }
    if (line_has_words) rtw::out_put(engine, ' ', RT_OUT_PLAIN);
    engine->out_text.insert(engine->out_text.end(), word_text.begin(), word_text.end());
    engine->out_attributes.insert(engine->out_attributes.end(), word_attributes.begin(), word_attributes.end());
    line_has_words = true;
  }
  // The closing tag is added without a width test, so the last line of a unit can run past the
  // limit.
  for (const char* p = code.close; *p; ++p) rtw::out_put(engine, *p, RT_OUT_PLAIN);
  if (const int result = rtw::out_flush_line(engine, true); result < 0) return result;
  return engine->write_buffer_line_end();
}

}  // namespace

// ---- The writer ----

int reformat::write_html() {
  rtw::text_writer_progress_phase(this, "Create new data...");
  word_pool.clear();
  word_pool_attributes.clear();
  if (!object_store && document) object_store = document->get_reference_objects();
  if (charset::get_set_count() == 0) charset::load_tables();
  // No table: every character outside 32..126 passes as itself.
  translator = std::make_unique<charset>();
  // Stopping here, before a unit is written, means that a missing DTD does not leave half a
  // document in the output.
  if (!html_record(this)) return ERROR_RESOURCE | 0x100;
  rtw::reserve_output_room(this, 160);
  int last_percent = -1;
  const int count = static_cast<int>(lines.size());
  for (int line = 0; line < count;) {
    rtw::text_writer_progress(this, line, count, &last_percent);
    const int end = rtw::unit_end(this, line);
    const rt_element_s* element = rtw::element_of(this, line);
    // Lines without an element fall into two groups: those that collect_blank_lines marked 'S'
    // write nothing, and the rest become kind 0 and are written as plain paragraphs.
    const int kind = element ? element->type : (lines[static_cast<size_t>(line)].type_letter == 'S' ? RT_SKIPPED : 0);
    int result = 0;
    switch (kind) {
      case RT_PARAGRAPH: result = write_html_paragraph(line, end - line); break;
      case RT_HEADING: result = write_html_heading(line, end - line); break;
      case RT_TABLE: result = write_html_table_raw(line, end - line); break;
      case RT_RULE: result = write_html_rule(line, end - line); break;
      case RT_PAGE_BREAK: result = write_html_page_break(line, end - line); break;
      case RT_SKIPPED: break;
      case 0:
      case RT_TABLE_LAID: result = write_html_unknown(line, end - line); break;
      default:
        mb::internal("reformat::write_print_image", 2, kind);
        return ERROR_CONDITION;
    }
    if (result < 0) return result;
    line = end;
  }
  return 0;
}

// ---- Unit writers ----

int reformat::write_html_paragraph(int first, int count) {
  // The element index that add_eam_record stamped on the first line selects the tags for the whole
  // unit. An index of -1 is refused by html_get_code_para.
  const int index = lines[static_cast<size_t>(first)].element;
  rt_html_code_s code{};
  if (const int result = html_get_code_para(index, &code); result < 0) return result;
  return html_write_words(this, first, count, code);
}

int reformat::write_html_heading(int first, int count) {
  const int index = lines[static_cast<size_t>(first)].element;
  rt_html_code_s code{};
  if (const int result = html_get_code_head(index, &code); result < 0) return result;
  return html_write_words(this, first, count, code);
}

int reformat::write_html_unknown(int first, int count) {
  // Units without a usable layout get bare tags, with no style, width or indent. The tags are
  // fixed text, so they do not depend on the DTD as the other paragraph tags do.
  rt_html_code_s code{};
  std::strcpy(code.open, "<P>");
  std::strcpy(code.close, "</P>");
  return html_write_words(this, first, count, code);
}

int reformat::write_html_table_raw(int first, int count) {
  if (const int result = write_buffer("<PRE>", 5); result < 0) return result;
  if (const int result = html_end_unit(this); result < 0) return result;
  std::vector<char> underline;
  for (int line = first; line < first + count; ++line) {
    out_text.clear();
    out_attributes.clear();
    if (rtw::line_is_blank(this, line)) {
      if (const int result = write_buffer_line_end(); result < 0) return result;
      continue;
    }
    const int length = rtw::read_translated_line(this, line, rtw::TEXT_MODE_TABLE, &underline);
    if (length < 0) return length;
    // The translated line is copied first: a reference may need the buffer.
    const std::string text(translated_line->text, static_cast<size_t>(length));
    const std::vector<uint32_t> attributes(translated_line->attributes, translated_line->attributes + length);
    for (int at = 0; at < length;)
      at += html_put_character(this, text.data(), at, length, attributes[static_cast<size_t>(at)]);
    if (const int result = rtw::out_flush_line(this, false); result < 0) return result;
    // A translated line can come with a second row for its underlines. That row follows as a line
    // of its own, and is left out when empty so that the table does not gain blank lines.
    if (!underline.empty() && underline[0]) {
      if (const int result = write_buffer(underline.data(), static_cast<int>(std::strlen(underline.data())));
          result < 0)
        return result;
      if (const int result = write_buffer_line_end(); result < 0) return result;
    }
  }
  if (const int result = write_buffer("</PRE>", 6); result < 0) return result;
  return html_end_unit(this);
}

int reformat::write_html_rule(int first, int /*count*/) {
  const rt_element_s* element = rtw::element_of(this, first);
  if (!element || !html_record(this)) return ERROR_RESOURCE | 0x100;
  const int m = average_right_margin ? average_right_margin : 80;
  rule_style_s style{};
  page_rule::initialize_rule_style(&style);
  // The standard style is for a short rule that is set in: with m at 80, one from column 10 to 40
  // is 30 long and qualifies. A rule that starts at column 0 takes the other branch however short
  // it is.
  if (element->first_indent != 0 && element->body_indent - element->first_indent < m / 2 &&
      element->first_indent < m / 2) {
    page_rule::load_standard_style(5, &style);
  } else {
    std::snprintf(style.color, sizeof style.color, "%s", "Black");
    // Measures are in hundredths, so this is 100 percent, and the lines below give a thickness of
    // 1 point with margins of 3 points above and 18 below.
    style.width = HTML_PERCENT | 10000;
    style.top_width = html_points(100);
    style.margin_top = html_points(300);
    style.margin_bottom = html_points(1800);
  }
  std::vector<char>& text = tool_text_buffer(RULE_TEXT_SIZE);
  page_rule tool;
  // The size passed is that of the shared buffer, which may be larger than RULE_TEXT_SIZE if the
  // page-break tool has grown it.
  if (const int made = tool.create_rule_text(&style, text.data(), sgml.get(), static_cast<int>(text.size()));
      made < 0)
    return made;
  if (const int result = html_append_tool_text(this, text.data()); result < 0) return result;
  return html_end_unit(this);
}

int reformat::write_html_page_break(int /*first*/, int /*count*/) {
  if (!html_record(this)) return ERROR_RESOURCE | 0x100;
  html_page_break tool;
  if (const int set = tool.set_sgml_access(sgml.get()); set < 0) return set;
  hpb_entry_s record{};
  std::vector<char>& text = tool_text_buffer(HPB_TEXT_SIZE);
  if (const int made = tool.create_break_string(&record, text.data(), static_cast<int>(text.size())); made < 0)
    return made;
  if (const int result = html_append_tool_text(this, text.data()); result < 0) return result;
  return html_end_unit(this);
}

// ---- Tags ----

int reformat::html_factor_indent(float fraction, uint32_t* out) {
  if (!out) return ERROR_PARAMETER;
  const uint32_t width = options.text_width;
  uint32_t step = options.indent_step;
  // A step whose number is zero would end up as a divisor further down, so it is replaced by 10
  // points.
  if ((step & HTML_NUMBER_MASK) == 0) step = html_points(1000);
  const uint32_t unit = width & HTML_UNIT_MASK;
  double step_number = static_cast<double>(step & HTML_NUMBER_MASK);
  if ((step & HTML_UNIT_MASK) != unit) {
    // A step in another unit is brought to the width's unit through twips.
    int step_twips = 0, unit_twips = 0;
    // The step and one whole unit of the width (100 hundredths) are both turned into twips, and
    // their ratio gives the step in the width's unit. One inch against points is 1440 / 20 = 72,
    // held as 7200. A unit that cannot be converted ends in an error and leaves out unset.
    if (sgml_element::pv_to_twips(step, &step_twips) < 0 || sgml_element::pv_to_twips(unit | 100, &unit_twips) < 0 ||
        unit_twips == 0)
      return ERROR_PARAMETER;
    step_number = 100.0 * step_twips / unit_twips;
  }
  // With the default width of 456 points and step of 20, an indent of 8 columns out of 80 gives
  // 45600 * 0.1 = 4560, or 2.28 steps. That rounds to 2 steps and a result of 40 points.
  const double value = static_cast<double>(width & HTML_NUMBER_MASK) * fraction;
  // The nearest multiple of the step; an exact half goes down.
  const double steps = value / step_number;
  double whole = std::floor(steps);
  if (steps - whole > 0.5) whole += 1;
  // The lower bound turns a negative indent into 0. The upper one keeps the number inside its 26
  // bits, so that joining it with the unit below cannot alter the unit.
  const double number = std::clamp(whole * step_number, 0.0, static_cast<double>(HTML_NUMBER_MASK));
  *out = unit | static_cast<uint32_t>(std::lround(number));
  return 0;
}

int reformat::html_get_code_set_style(const rt_h_style_s* style) {
  sgml_element* record = html_record(this);
  if (!style || !record) return ERROR_PARAMETER;
  dtd* vocabulary = record->sgml_dtd;
  const char* face = style->face;
  // "(track)" stands for the font chosen in the options. If none is chosen the name becomes empty,
  // and the tag gets no font-family at all.
  if (std::strcmp(face, "(track)") == 0) face = options.font_face[0] ? options.font_face : "";
  if (face[0]) record->set_parameter(html_token(vocabulary, "font-family", true), face, -1);
  const uint32_t size = style->font_size == HTML_DEFAULT_SIZE ? options.default_font_size : style->font_size;
  const struct {
    const char* name;
    uint32_t value;
  } measures[] = {{"font-size", size},
                  {"font-style", style->font_style},
                  {"font-weight", style->font_weight},
                  {"margin-top", style->margin_top},
                  {"margin-bottom", style->margin_bottom},
                  {"text-align", style->text_align}};
  for (const auto& measure : measures) {
    // Both sentinels are left out of the tag. The second test also covers a default_font_size that
    // is itself set to the default marker, since size has been replaced only once.
    if (measure.value == HTML_NOT_SET || measure.value == HTML_DEFAULT_SIZE) continue;
    if (const uint32_t token = html_token(vocabulary, measure.name, true))
      record->set_parameter(token, measure.value);
  }
  return 0;
}

namespace {

// The P record with the paragraph style and width, ready for its indents.
int html_start_p(reformat* engine, sgml_element** out) {
  sgml_element* record = html_record(engine);
  if (!record) return HTML_TAG_ERROR;
  const uint32_t p = html_token(record->sgml_dtd, "P", false);
  // One record serves all tags, so it is reset to P before parameters are added. A vocabulary
  // without P gives token 0, and the function fails before the record is touched.
  if (!p || record->reset(p, 0) < 0) return HTML_TAG_ERROR;
  // The last of the seven styles is the one used for body paragraphs, and for headings too, since
  // both kinds of tag start here.
  engine->html_get_code_set_style(&engine->options.styles[6]);
  const uint32_t width = engine->options.paragraph_width;
  if (width != HTML_NOT_SET && width != 0)
    record->set_parameter(html_token(record->sgml_dtd, "width", true), width);
  *out = record;
  return 0;
}

// The opening tag as text, then the closing one from the same record, so
// that both have the DTD's case.
int html_finish_tag(sgml_element* record, rt_html_code_s* code) {
  const uint32_t p = record->data.element;
  // The order of the three calls matters: the opening text has to be taken before the reset, which
  // turns the record into the closing tag. The element token was saved above for the same reason.
  // On failure both strings are emptied, so a caller does not see an opening tag without its
  // closing one.
  if (record->element_to_string(code->open, static_cast<int>(sizeof code->open)) < 0 ||
      record->reset(sgml_element::is_close_tag(p) ? p : (p & 0x0FFFFFFFu) | 0x20000000u, 0) < 0 ||
      record->element_to_string(code->close, static_cast<int>(sizeof code->close)) < 0) {
    code->open[0] = code->close[0] = 0;
    return HTML_TAG_ERROR;
  }
  return 0;
}

}  // namespace

int reformat::html_get_code_para(int element, rt_html_code_s* code) {
  if (!code || element < 0 || element >= static_cast<int>(elements.size())) return HTML_TAG_ERROR;
  const rt_element_s& unit = elements[static_cast<size_t>(element)];
  const float m = static_cast<float>(average_right_margin ? average_right_margin : 80);
  sgml_element* record = nullptr;
  if (const int started = html_start_p(this, &record); started < 0) return started;
  dtd* vocabulary = record->sgml_dtd;
  uint32_t measure = 0;
  // A zero indent adds no parameter, and an indent that html_factor_indent cannot convert is left
  // out in the same way, without failing the tag.
  if (unit.body_indent != 0 && html_factor_indent(static_cast<float>(unit.body_indent) / m, &measure) >= 0)
    record->set_parameter(html_token(vocabulary, "margin-left", true), measure);
  if (unit.first_indent != 0 && html_factor_indent(static_cast<float>(unit.first_indent) / m, &measure) >= 0)
    record->set_parameter(html_token(vocabulary, "text-indent", true), measure);
  return html_finish_tag(record, code);
}

int reformat::html_get_code_head(int element, rt_html_code_s* code) {
  if (!code || element < 0 || element >= static_cast<int>(elements.size())) return HTML_TAG_ERROR;
  const rt_element_s& unit = elements[static_cast<size_t>(element)];
  sgml_element* record = nullptr;
  if (const int started = html_start_p(this, &record); started < 0) return started;
  // The alignment values 2 and 3 serve directly as keyword ordinals, so the two numberings have to
  // stay in step. This is set after html_start_p, which has already applied the style's own
  // alignment; other values leave that one in place.
  if (unit.value_5 == 3 || unit.value_5 == 2)
    record->set_parameter(html_token(record->sgml_dtd, "text-align", true),
                          html_keyword(static_cast<uint32_t>(unit.value_5)));
  return html_finish_tag(record, code);
}

// ---- Text ----

int reformat::html_translate_quotes(char* word) {
  if (!word) return ERROR_PARAMETER;
  const int length = static_cast<int>(std::strlen(word));
  for (int i = 0; i < length; ++i) {
    const char c = word[i];
    if (c != '"' && c != '\'') continue;
    const bool is_double = c == '"';
    const char opening = static_cast<char>(is_double ? 0x93 : 0x91), closing = static_cast<char>(is_double ? 0x94 : 0x92);
    // Position decides first: a quote at the start opens, even in a word of one character, and one
    // at the end closes. Inside a word the letter before it is tested first, so the mark in
    // "don't" closes, while one after a bracket and before a letter opens. In 5'6 neither
    // neighbour is a letter and the mark stays straight.
    if (i == 0)
      word[i] = opening;
    else if (i == length - 1)
      word[i] = closing;
    else if (html_is_letter(static_cast<unsigned char>(word[i - 1])))
      word[i] = closing;
    else if (html_is_letter(static_cast<unsigned char>(word[i + 1])))
      word[i] = opening;
  }
  return 0;
}

int reformat::html_add_to_text_buffer(const char* word, int* position) {
  if (!word) return ERROR_PARAMETER;
  std::string text = word;
  if (options.convert_quotes) html_translate_quotes(text.data());
  const int length = static_cast<int>(text.size());
  for (int at = 0; at < length;) at += html_put_character(this, text.data(), at, length, RT_OUT_PLAIN);
  // The position reported is the length of the whole output line so far, references included, not
  // the number of characters this word added.
  if (position) *position = static_cast<int>(out_text.size());
  return 0;
}

int reformat::html_translate_pcdata(const char* in, char* out, int size) {
  sgml_element* record = html_record(this);
  if (!in || !out || !record) return ERROR_PARAMETER;
  return record->string_to_html_pcdata(in, out, size, 0);
}

// ---- Options ----

int reformat::html_defaults(rt_options_s* options) {
  if (options == nullptr) return ERROR_PARAMETER;
  // Left at -1 this means one word a line. html_apply_application_defaults turns it into 120, so
  // it has to be called after this function, and it leaves an explicit width as it is.
  options->html_line_width = -1;
  options->paragraph_width = HTML_NOT_SET;
  options->text_width = html_points(45600);
  options->indent_step = html_points(2000);
  options->convert_quotes = 1;
  std::snprintf(options->font_face, sizeof options->font_face, "%s", "Times New Roman, Times, Serif");
  options->default_font_size = html_points(1000);
  options->spare_measure = html_points(2000);
  struct slot {
    // The margins are in hundredths of a point, so 600 is 6 points, and the alignment is a keyword
    // ordinal. The row at index 6 is the one html_start_p uses.
    uint32_t margin_top, margin_bottom, alignment;
  } slots[7] = {{600, 600, 2}, {600, 600, 3}, {300, 600, 1}, {0, 300, 1}, {0, 300, 1}, {0, 300, 1}, {0, 600, 4}};
  for (int n = 0; n < 7; ++n) {
    rt_h_style_s& style = options->styles[n];
    style = rt_h_style_s{};
    std::snprintf(style.face, sizeof style.face, "%s", "(track)");
    style.font_size = html_points(1000);
    // Style and weight stay unset, so html_get_code_set_style leaves both out of the tag until a
    // caller fills them in.
    style.font_style = HTML_NOT_SET;
    style.font_weight = HTML_NOT_SET;
    style.margin_top = html_points(slots[n].margin_top);
    style.margin_bottom = html_points(slots[n].margin_bottom);
    style.text_align = html_keyword(slots[n].alignment);
  }
  return 0;
}

int reformat::html_apply_application_defaults(rt_options_s* options) {
  if (options == nullptr) return ERROR_PARAMETER;
  if (options->html_line_width == -1) options->html_line_width = 120;
  return 0;
}

int reformat::setup_default_html_styles() {
  // The three strings go into the pool in this order: the name, the opening template, the closing
  // tag. If one cannot be stored the function stops there, and those before it stay in the pool.
  static const char* const parts[] = {"Para Level 1", "<P %class STYLE=\"%f_i%font\">", "</P>"};
  for (const char* part : parts)
    if (const int stored = style_pool.put_string(part, -1, static_cast<int*>(nullptr)); stored < 0) return stored;
  return 0;
}
