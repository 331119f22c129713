// The clean-up converter's output writer: single tags, texts, block ends,
// and captured blocks filled into lines no wider than the preferred code
// width with the closing tag at the end of the last line.
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/exchange/hth_capture_detail.h"
#include "FrameWork/Translate/exchange/hth_messages.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

namespace {

// Serialised single tags are at most 511 characters.
constexpr int HTH_TAG_TEXT = 512;
// A line ends before a word that would bring it within this of the buffer.
constexpr int HTH_LINE_MARGIN = 10;

bool hth_is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One word of a block's text read in SGML mode: a tag is a word of its own,
// text runs up to white space or the next tag.
struct hth_word_reader {
  const char* at;
  bool next(std::string_view* word, bool* space_before) {
    *space_before = false;
    while (*at && hth_is_space(*at)) {
      *space_before = true;
      ++at;
    }
    if (!*at) return false;
    const char* start = at;
    if (*at == '<') {
      while (*at && *at != '>') ++at;
      if (*at == '>') ++at;
    } else {
      while (*at && !hth_is_space(*at) && *at != '<') ++at;
    }
    *word = std::string_view(start, static_cast<size_t>(at - start));
    return true;
  }
};

bool hth_is_break_word(std::string_view word) {
  return word.size() >= 3 && word[0] == '<' && (word[1] == 'b' || word[1] == 'B') && (word[2] == 'r' || word[2] == 'R');
}

}  // namespace

int html_to_html::put_text(const char* text, int length, xStringPool* pool) {
  if (length < 0) length = static_cast<int>(std::strlen(text));
  if (length == 0) return 0;
  if (pool) return pool->append_string(text, length) < 0 ? ERROR_MEMORY : 0;
  if (!output_stream) return ERROR_CONDITION | HTH_DESTINATION_ERROR;
  // The line ends of an open list item come before whatever follows it.
  if (item_space_pending) {
    item_space_pending = false;
    const int spaced = write_block_end_code_space(nullptr);
    if (spaced < 0) return spaced;
  }
  int result = output_stream->put_string(text, length);
  return result < 0 ? (result | HTH_DESTINATION_ERROR) : 0;
}

int html_to_html::put_line_end(xStringPool* pool) {
  if (pool) return pool->append_string_line_ending() < 0 ? ERROR_MEMORY : 0;
  return put_text("\r", 1, nullptr);
}

int html_to_html::write_tag(uint32_t token, int end_line, xStringPool* pool) {
  if (token != 0) access.element.reset(token);
  char text[HTH_TAG_TEXT];
  int result = access.element.element_to_string(text, sizeof text);
  if (result < 0) {
    mb::internal("html_to_html::write_tag", 1, result);
    return result;
  }
  text[sizeof text - 1] = 0;
  result = put_text(text, -1, pool);
  if (result >= 0 && end_line) result = put_line_end(pool);
  return result;
}

int html_to_html::write_buffer(const char* text, int blank_line, xStringPool* pool) {
  int result = put_text(text ? text : "", -1, pool);
  if (result >= 0 && blank_line) result = put_line_end(pool);
  if (result >= 0 && blank_line) result = put_line_end(pool);
  return result;
}

int html_to_html::write_buffer(xStringPool* source, xStringPool* destination) {
  if (!source) return ERROR_PARAMETER;
  source->read_line_set_position(0);
  char line[HTH_LINE_BUFFER];
  int length = 0;
  for (;;) {
    int read = source->read_line(line, &length);
    if (read == ERROR_EOD) break;
    if (read < 0 && read != xStringPool::READ_LINE_NO_END && read != xStringPool::READ_LINE_FULL) break;
    int result = put_text(line, length, destination);
    if (result >= 0) result = put_line_end(destination);
    if (result < 0) return destination ? result : (result | HTH_DESTINATION_ERROR);
    if (read == xStringPool::READ_LINE_NO_END) break;
  }
  source->reset();
  return 0;
}

int html_to_html::write_buffer_eol(xStringPool* pool) {
  if (!pool) return put_text("\r", 1, nullptr);
  pool->trim();
  return put_line_end(pool);
}

int html_to_html::write_block_end_code_space(xStringPool* pool) {
  // A pool keeps the CR characters as text, as the stream would receive them.
  const char* ends = compact_blocks ? "\r" : "\r\r";
  return put_text(ends, -1, pool);
}

int html_to_html::write_block(xStringPool* block, sgml_element* output, xStringPool* pool, int tab_mode) {
  if (!block || !output) return ERROR_PARAMETER;
  // 1. The start tag.
  char tag[HTH_LINE_BUFFER];
  int result = output->element_to_string(tag, sizeof tag);
  if (result < 0) {
    mb::internal("html_to_html::write_block", 1, result);
    return result;
  }
  tag[sizeof tag - 1] = 0;
  std::string line(tag);
  // 2. A pending anchor opens the block's text, once.
  if (!pending_anchor.empty()) {
    line += "<A NAME=\"";
    line += pending_anchor;
    line += "\"></A>";
    pending_anchor.clear();
  }
  // 3.-5. The words filled into lines, the closing tag on the last one.
  char name[256] = {};
  dtd* vocabulary = output->sgml_dtd ? output->sgml_dtd : access.get_dtd();
  if (vocabulary) vocabulary->token_to_element((output->data.element & 0x0FFFFFFFu) | 0x10000000u, name);
  const char* text = block->get_pool_size() > 0 ? block->get_string_pointer(0) : "";
  std::string closing = std::string("</") + name + ">";
  if (hold_item_end && !pool && (output->data.element & 0x0FFFFFFFu) == (hth_detail::hth_token(&access, "LI") & 0x0FFFFFFFu)) {
    closing.clear();
    hold_item_end = false;
    item_end_held = true;
  }
  result = fill_lines(&line, text ? text : "", tab_mode, closing.c_str(), pool);
  block->reset();
  return result;
}

// Fills the words of `text` after what `line` holds into lines no wider
// than the preferred code width, each written with the code indent; the
// last line takes `closing` and no line break.
int html_to_html::fill_lines(std::string* line_text, const char* text, int tab_mode, const char* closing,
                             xStringPool* pool) {
  std::string& line = *line_text;
  const std::string prefix(code_indent > 0 ? static_cast<size_t>(code_indent) : 0, ' ');
  auto end_line = [&]() -> int {
    int r = put_text(prefix.data(), static_cast<int>(prefix.size()), pool);
    if (r >= 0) r = put_text(line.data(), static_cast<int>(line.size()), pool);
    if (r >= 0) r = put_line_end(pool);
    line.clear();
    return r;
  };
  const std::string nbsp = access.get_nbsp();
  hth_word_reader reader{text};
  std::string_view word;
  bool space_before = false;
  bool word_cut = false;
  bool first_word = true;
  std::string tab_text;
  int result = 0;
  while (result >= 0 && reader.next(&word, &space_before)) {
    if (word == "&#9;") {
      if (tab_mode == 2) continue;
      if (tab_mode == 1) {
        tab_text.clear();
        for (int i = 0; i < 7; ++i) tab_text += nbsp;
        word = tab_text;
      }
    }
    const bool separated = space_before && !first_word;
    first_word = false;
    const bool is_break = hth_is_break_word(word);
    const int room = HTH_LINE_BUFFER - 1 - HTH_LINE_MARGIN;
    if (static_cast<int>(word.size()) > room) {
      word = word.substr(0, static_cast<size_t>(room));
      word_cut = true;
    }
    bool add_space = separated;
    if (separated && static_cast<int>(line.size()) > code_width) {
      if (is_break) {
        line += word;
        result = end_line();
        continue;
      }
      result = end_line();
      add_space = false;
    } else if (static_cast<int>(line.size() + word.size()) + HTH_LINE_MARGIN > HTH_LINE_BUFFER - 1) {
      result = end_line();
      add_space = false;
    }
    if (result < 0) break;
    if (add_space && !line.empty()) line += ' ';
    line += word;
    if (is_break) result = end_line();
  }
  if (result < 0) return result;
  line += closing;
  result = put_text(prefix.data(), static_cast<int>(prefix.size()), pool);
  if (result >= 0) result = put_text(line.data(), static_cast<int>(line.size()), pool);
  if (word_cut) log_error(7056);
  return result < 0 ? result : 0;
}

int html_to_html::orphan_append_word(const char* word) {
  if (!word) return ERROR_PARAMETER;
  const size_t length = std::strlen(word);
  if (length >= 1024) return ERROR_PARAMETER;
  if (text_pending) {
    if (block_pool.append_string(" ", 1) < 0) return ERROR_MEMORY;
    text_pending = 0;
  }
  return block_pool.append_string(word, static_cast<int>(length)) < 0 ? ERROR_MEMORY : 0;
}

int html_to_html::orphan_dump_buffer(xStringPool*) { return 0; }

// ---- Hanging paragraphs as three-cell tables ----

namespace {

// Where the first cell's text ends: a tab within the first 20 characters,
// else the end of the leading word group (a list marker such as "(a)").
size_t hth_hang_split(const std::string& text, size_t* rest_start) {
  const size_t tab = text.find("&#9;");
  if (tab != std::string::npos && tab <= 20) {
    *rest_start = tab + 4;
    return tab;
  }
  hth_word_reader reader{text.c_str()};
  std::string_view word;
  bool space_before = false;
  size_t split = text.size();
  bool first = true;
  while (reader.next(&word, &space_before)) {
    if (!first && space_before) break;
    first = false;
    split = static_cast<size_t>(word.data() + word.size() - text.c_str());
  }
  *rest_start = split;
  return split;
}

std::string hth_trim(const std::string& text, bool leading, bool trailing) {
  size_t begin = 0, end = text.size();
  while (leading && begin < end && hth_is_space(text[begin])) ++begin;
  while (trailing && end > begin && hth_is_space(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

// The measure of a taken property as text, empty when it was not set.
std::string html_to_html::measure_text(sgml_element* output, uint32_t word, uint32_t property) {
  char text[64] = {};
  if (word == 0 || output->pv_to_string(word, text, sizeof text, property) < 0) return std::string();
  return text;
}

int html_to_html::write_table(xStringPool* block, sgml_element* output, xStringPool* pool, int list_marker) {
  // 1. The block's styled text.
  if (!hang_text || !output) {
    mb::internal("html_to_html::write_table", 1, -1);
    return ERROR_CONDITION;
  }
  dtd* vocabulary = output->sgml_dtd ? output->sgml_dtd : access.get_dtd();
  if (!vocabulary) return ERROR_CONDITION;
  // 2.-3. The split point.
  std::string text = hang_text;
  if (list_marker) text = hth_trim(text, true, false);
  size_t rest_start = 0;
  const size_t split = hth_hang_split(text, &rest_start);
  // 4. The hang, margins and alignment leave the element.
  uint32_t p_indent = 0, p_left = 0, p_right = 0, p_align = 0;
  vocabulary->property_to_token("text-indent", &p_indent);
  vocabulary->property_to_token("margin-left", &p_left);
  vocabulary->property_to_token("margin-right", &p_right);
  vocabulary->property_to_token("text-align", &p_align);
  uint32_t indent = 0, left = 0, right = 0, align = 0;
  auto take = [output](uint32_t property, uint32_t* word) {
    if (property == 0 || output->pull_parameter(property, word) < 0) *word = 0;
  };
  take(p_indent, &indent);
  take(p_left, &left);
  take(p_right, &right);
  take(p_align, &align);
  int left_twips = 0, indent_twips = 0;
  if (left) sgml_element::pv_to_twips(left, &left_twips, 0, 0);
  if (indent) sgml_element::pv_to_twips(indent, &indent_twips, 0, 0);
  int first_twips = left_twips + indent_twips;
  if (first_twips < 0) first_twips = 0;
  const int second_twips = left_twips - first_twips;
  std::string first_width = "0.5in", second_width = "0.5in";
  if (second_twips > 0) {
    // In the margin's own unit when the hang has the same one, else points.
    const uint32_t unit = (left & 0xF8000000u) == (indent & 0xF8000000u) ? (left & 0xF8000000u) : 0x80000000u;
    first_width = measure_text(output, sgml_element::twips_to_pv(first_twips, unit, 1), p_left);
    second_width = measure_text(output, sgml_element::twips_to_pv(second_twips, unit, 1), p_left);
  }
  // 5. The element becomes the table.
  uint32_t a_align = 0, a_padding = 0, a_spacing = 0, a_width = 0;
  vocabulary->attribute_to_token("ALIGN", &a_align);
  vocabulary->attribute_to_token("CELLPADDING", &a_padding);
  vocabulary->attribute_to_token("CELLSPACING", &a_spacing);
  vocabulary->attribute_to_token("WIDTH", &a_width);
  uint32_t dropped = 0;
  take(a_align, &dropped);
  output->set_element(0x1000006Du /* TABLE */, output->data.name_space);
  output->set_parameter(a_padding, "0");
  output->set_parameter(a_spacing, "0");
  output->set_parameter(a_width, "100%");
  char tag[HTH_LINE_BUFFER];
  int result = output->element_to_string(tag, sizeof tag);
  if (result < 0) {
    mb::internal("html_to_html::write_table", 5, result);
    return result;
  }
  tag[sizeof tag - 1] = 0;
  // 6. The table, the row, the empty hang cell and the marker cell.
  std::string piece = tag;
  piece += "<TR VALIGN=\"top\">";
  result = put_text(piece.data(), static_cast<int>(piece.size()), pool);
  if (result >= 0) result = put_line_end(pool);
  piece = "<TD STYLE=\"width: " + first_width + "\"></TD><TD STYLE=\"width: " + second_width + "\">" +
          hth_trim(text.substr(0, split), false, true) + "</TD>";
  if (result >= 0) result = put_text(piece.data(), static_cast<int>(piece.size()), pool);
  if (result < 0) return result;
  // 7. The text cell, filled into lines, and the closing tags.
  std::string style;
  const std::string align_text = measure_text(output, align, p_align);
  if (!align_text.empty()) style += "text-align: " + align_text;
  const std::string right_text = measure_text(output, right, p_right);
  if (!right_text.empty()) style += (style.empty() ? "" : "; ") + std::string("padding-right: ") + right_text;
  std::string line = style.empty() ? std::string("<TD>") : "<TD STYLE=\"" + style + "\">";
  const std::string rest = hth_trim(text.substr(rest_start), true, false);
  result = fill_lines(&line, rest.c_str(), 0, "</TD></TR></TABLE>", pool);
  if (block) block->reset();
  return result;
}
