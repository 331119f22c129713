// The clean-up converter's general path: HTML from any editor, a browser or
// the clipboard. Blocks become clean paragraphs, headings and list items,
// tables are copied with their tags cleaned, rules and lists normalised,
// scripts, hidden content and style sheets removed, comment-coded fields
// copied unchanged, and loose text becomes paragraphs.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Translate/exchange/hth_capture_detail.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

using namespace hth_detail;

namespace {

bool hth_general_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

struct hth_clipboard_source_s {
  uint32_t code;
  const char* progress_text;
};
const hth_clipboard_source_s hth_browsers[] = {{0x10030100u, "Translate Chrome"},
                                               {0x10050100u, "Translate Firefox"},
                                               {0x10041400u, "Translate Internet Explorer"},
                                               {0x10060100u, "Translate Opera"}};

}  // namespace

int html_to_html::ms_ie_skip_to_fragment() {
  char* item = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  for (;;) {
    const int read = access.parse.next_item(item, size);
    if (read != 0) return read;
    if (access.parse.item_type != SPI_TYPE_TAG) continue;
    if (hth_equal_nc(item, "<!--StartFragment-->") || hth_equal_nc(item, "<!-- StartFragment -->")) return 0;
  }
}

int html_to_html::quorvane_skip_to_fragment() {
  char* item = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  for (;;) {
    const int read = access.parse.next_item(item, size);
    if (read != 0) return read;
    if (access.parse.item_type == SPI_TYPE_TAG && hth_equal_nc(item, "<!-- Field: OpenElements -->")) return 0;
  }
}

int html_to_html::process_general_block(uint32_t code, sgml_access* source, xStringPool* pool) {
  if (!source) source = &access;
  if (word_loop_depth > 0) return process_word_block(code, source, pool);
  sgml_element* element = &source->element;
  if (!work_access.get_dtd()) work_access.set_dtd(source->get_dtd());
  sgml_element* output = &work_access.element;
  const uint32_t p = hth_token(source, "P");
  uint32_t out_code = code ? code : p;
  if (out_code == 0x10008000u) out_code = p;
  output->reset(out_code);
  // 2.-4. The source element cleaned and styled by the palette.
  element->normalize_attribute_context();
  element->normalize_errors();
  element->normalize_to_css(0);
  if (palette_loaded) palette.apply_palette_to_element(element, nullptr);
  // 6. Its block properties.
  pickup_block_properties(element, output, 0);
  // 13. The content.
  block_pool.reset();
  int result = block_capture_content(source, &block_pool, 0, nullptr);
  if (result < 0) return result;
  if (result == 2 || result == 3) {
    block_pool.reset();
    return 0;
  }
  // A container whose content is only blocks (a DIV around paragraphs) is
  // no blank paragraph of its own: its blocks follow.
  if (result == 1 && capture.ended_before_block && capture.text_count == 0 && code == 0) {
    block_pool.reset();
    return 0;
  }
  if (options.remove_blank_paragraphs && result == 1) {
    block_pool.reset();
    return 0;
  }
  // 17. Carried inline defaults.
  dtd* vocabulary = work_access.get_dtd();
  auto token_of = [&](const char* name) { return hth_property_token(vocabulary, name); };
  auto lacks = [&](const char* name) {
    const uint32_t t = token_of(name);
    const int slot = sgml_data::find_parameter(&output->data, t, 0);
    return slot < 0 || sgml_data::is_parameter_deleted(&output->data, slot);
  };
  if (carried_font_family[0] && lacks("font-family")) output->set_parameter(token_of("font-family"), carried_font_family);
  if (carried_color[0] && lacks("color")) output->set_parameter(token_of("color"), carried_color);
  if (carried_font_size != 0xFFFFFFFFu && lacks("font-size")) output->set_parameter(token_of("font-size"), carried_font_size);
  if (carried_font_weight != 0xFFFFFFFFu && lacks("font-weight"))
    output->set_parameter(token_of("font-weight"), carried_font_weight);
  if (carried_font_style != 0xFFFFFFFFu && lacks("font-style"))
    output->set_parameter(token_of("font-style"), carried_font_style);
  // 19. The output element's CSS; a pending ID.
  delete_mso_parameters(&output->data);
  optimize_css_parameters(&output->data, 0, nullptr);
  if (!pending_element_id.empty()) {
    uint32_t id = 0;
    if (vocabulary->attribute_to_token("ID", &id) >= 0) output->set_parameter(id, pending_element_id.c_str());
    pending_element_id.clear();
  }
  // 24. The block.
  item_end_held = false;
  result = write_block(&block_pool, output, pool, 0);
  if (result >= 0 && !pool && item_end_held)
    item_space_pending = true;
  else if (result >= 0)
    result = write_block_end_code_space(pool);
  return result < 0 ? result : 0;
}

// A rule: normalised, without "display", followed by a blank line.
int html_to_html::general_rule(sgml_access* source, xStringPool* pool) {
  element_pool.reset();
  source->element.normalize_attribute_context();
  source->element.normalize_errors();
  source->element.normalize_to_css(0);
  dtd* vocabulary = source->get_dtd();
  uint32_t display = 0;
  if (vocabulary && vocabulary->property_to_token("display", &display) >= 0) {
    char dropped[8];
    source->element.pull_parameter(display, dropped, sizeof dropped);
  }
  char tag[HTH_LINE_BUFFER];
  if (source->element.element_to_string(tag, sizeof tag) < 0) return 0;
  tag[sizeof tag - 1] = 0;
  return write_buffer(tag, 1, pool);
}

// DL, OL, UL and their end tags, normalised and written on their own.
int html_to_html::general_list_tag(sgml_access* source) {
  sgml_element* element = &source->element;
  if (!sgml_element::is_close_tag(element->data.element)) {
    element->normalize_attribute_context();
    element->normalize_errors();
    element->normalize_to_css(0);
    delete_script_parameters(&element->data);
    optimize_css_parameters(&element->data, 0, nullptr);
  }
  // A definition list's items become list items, so the list becomes an
  // unordered one around them.
  if ((element->data.element & 0x0FFFFFFFu) == (hth_token(source, "DL") & 0x0FFFFFFFu))
    element->data.element = (element->data.element & 0xF0000000u) | (hth_token(source, "UL") & 0x0FFFFFFFu);
  char tag[HTH_LINE_BUFFER];
  if (element->element_to_string(tag, sizeof tag) < 0) return 0;
  tag[sizeof tag - 1] = 0;
  return write_buffer(tag, 1, nullptr);
}

// The end tag of a list item whose end was held back.
int html_to_html::write_item_end() {
  char name[256] = {};
  dtd* vocabulary = access.get_dtd();
  if (!vocabulary || vocabulary->token_to_element((hth_token(&access, "LI") & 0x0FFFFFFFu) | 0x10000000u, name) < 0 || !name[0])
    std::snprintf(name, sizeof name, "LI");
  const std::string closing = std::string("</") + name + ">";
  item_space_pending = false;
  const int result = put_text(closing.c_str(), -1, nullptr);
  return result < 0 ? result : write_block_end_code_space(nullptr);
}

int html_to_html::process_preformatted_block(sgml_access* source, xStringPool* pool) {
  if (!source) source = &access;
  sgml_element* element = &source->element;
  element->normalize_errors();
  element->normalize_to_css(0);
  char tag[HTH_LINE_BUFFER];
  if (element->element_to_string(tag, sizeof tag) < 0) std::snprintf(tag, sizeof tag, "<PRE>");
  tag[sizeof tag - 1] = 0;
  int result = put_text(tag, -1, pool);
  if (result >= 0) result = pool ? put_line_end(pool) : put_text("\r", 1, nullptr);
  if (result >= 0) result = pool ? put_line_end(pool) : put_text("\r", 1, nullptr);
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  while (result >= 0) {
    sgml_parse_state_s before{};
    source->parse.save_position(&before);
    const int read = source->parse.next_item(item, size);
    if (read != 0) break;
    const int type = source->parse.item_type;
    if (type == SPI_TYPE_TAG) {
      const uint32_t token = source->element.data.element;
      if (token == 0 || !sgml_code::is_inline_element(token)) break;  // the first other tag ends the copy, dropped
      result = put_text(item, -1, pool);
      continue;
    }
    if (type == SPI_TYPE_SPACE) {
      std::string space;
      for (const char* at = item; *at; ++at)
        if (*at != '\r' && *at != '\n') space += *at;
      // A line end in preformatted text stays a line end.
      if (space.size() != std::strlen(item)) space = "\r";
      result = put_text(space.data(), static_cast<int>(space.size()), pool);
      continue;
    }
    std::vector<char> text(std::strlen(item) * 8 + 16, 0);
    std::memcpy(text.data(), item, std::strlen(item) + 1);
    if (type == SPI_TYPE_TEXT) {
      if (status & HTH_STATUS_UTF8)
        process_utf_data(text.data(), 0, 1);
      else if (status & HTH_STATUS_MACINTOSH)
        process_mac_data(text.data());
      else
        process_ansi_data(text.data(), 0, 1);
    }
    result = put_text(text.data(), -1, pool);
  }
  if (result >= 0) result = put_text("</PRE>", -1, pool);
  for (int i = 0; i < 4 && result >= 0; ++i) result = pool ? put_line_end(pool) : put_text("\r", 1, nullptr);
  pending_table_align = 0;
  return result;
}

// A table copied tag by tag, its tags cleaned and its text re-encoded, up
// to the end tag that closes it (nested tables counted).
int html_to_html::process_general_table(sgml_access* source, xStringPool* pool) {
  if (!source) source = &access;
  const uint32_t table = source->element.data.element;
  const uint32_t table_end = (table & 0x0FFFFFFFu) | 0x20000000u;
  int depth = 0;
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  int result = put_text("\r", 1, pool);
  bool first = true;
  while (result >= 0) {
    if (!first) {
      const int read = source->parse.next_item(item, size);
      if (hth_general_severe(read)) return read;
      if (read != 0) break;
    }
    first = false;
    const int type = source->parse.item_type;
    if (type != SPI_TYPE_TAG) {
      if (type == SPI_TYPE_TEXT) {
        std::vector<char> text(std::strlen(item) * 8 + 16, 0);
        std::memcpy(text.data(), item, std::strlen(item) + 1);
        if (status & HTH_STATUS_UTF8)
          process_utf_data(text.data(), 0, 1);
        else if (status & HTH_STATUS_MACINTOSH)
          process_mac_data(text.data());
        else
          process_ansi_data(text.data(), 0, 1);
        result = put_text(text.data(), -1, pool);
      } else if (type == SPI_TYPE_SPACE) {
        result = put_text(" ", 1, pool);
      } else {
        result = put_text(item, -1, pool);
      }
      continue;
    }
    const uint32_t token = source->element.data.element;
    char name[DTD_NAME_BUFFER];
    hth_element_name(source, token, name);
    const bool markup = (token & 0xF0000000u) == 0x40000000u || item[1] == '!' || item[1] == '?';
    if (markup || token == 0 || (source->parse.item_result & SPI_RC_ERROR_ELEMENT_NOT_IN_DTD)) continue;
    static const char* const removed[] = {"SCRIPT", "NOSCRIPT", "STYLE", "OBJECT", "APPLET", "SELECT", nullptr};
    if (!sgml_element::is_close_tag(token) && hth_name_is_one_of(name, removed)) {
      const int skipped = skip_to_end_tag(source, token, nullptr);
      if (hth_general_severe(skipped)) return skipped;
      continue;
    }
    if (sgml_code::is_form_control_element(token)) continue;
    if (token == table) ++depth;
    if (!sgml_element::is_close_tag(token)) {
      clean_element(&source->element, sgml_code::is_table_element(token) ? 1 : 0);
    }
    char tag[HTH_LINE_BUFFER];
    if (source->element.element_to_string(tag, sizeof tag) < 0) continue;
    tag[sizeof tag - 1] = 0;
    const int table_kind = sgml_code::is_table_element(token);
    if (table_kind && std::strcmp(name, "TD") != 0 && std::strcmp(name, "TH") != 0) result = put_text("\r", 1, pool);
    else if (std::strcmp(name, "TD") == 0 || std::strcmp(name, "TH") == 0)
      result = put_text(sgml_element::is_close_tag(token) ? "" : "\r    ", -1, pool);
    if (result >= 0) result = put_text(tag, -1, pool);
    if (token == table_end && --depth <= 0) break;
  }
  // A table the data ends in is closed, so that the output stays balanced.
  for (; depth > 0 && result >= 0; --depth) result = put_text("</TABLE>", -1, pool);
  if (result >= 0) result = put_text("\r\r", 2, pool);
  return result;
}

// A comment-coded field: it and everything up to its closing field, as written.
int html_to_html::general_pass_field(sgml_access* source) {
  sgml_field field;
  field.set_sgml_access(source);
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  std::string first = item;
  // The field's name is the word after "Field:".
  const char* at = std::strstr(item, "Field:");
  std::string name;
  if (at) {
    at += 6;
    while (*at == ' ') ++at;
    while (*at && *at != ' ' && *at != ';' && *at != '-') name += *at++;
  }
  int result = put_text(item, -1, nullptr);
  if (name.empty() || name[0] == '/') return result;
  const std::string closing = "/" + name;
  while (result >= 0) {
    const int read = source->parse.next_item(item, size);
    if (read != 0) return read < 0 && !hth_general_severe(read) ? ERROR_EOD : read;
    result = put_text(item, source->parse.item_length, nullptr);
    if (source->parse.item_type == SPI_TYPE_TAG && std::strncmp(item, "<!--", 4) == 0) {
      const char* other = std::strstr(item, "Field:");
      if (!other) continue;
      other += 6;
      while (*other == ' ') ++other;
      std::string met;
      while (*other && *other != ' ' && *other != ';' && *other != '-') met += *other++;
      if (met == name || met == closing) break;
    }
  }
  return result;
}

// An inline element outside a block: a paragraph when text follows before
// any other tag, else nothing (the main loop reads that tag next).
int html_to_html::general_inline_start(sgml_access* source, const sgml_parse_state_s& before) {
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  for (;;) {
    sgml_parse_state_s here{};
    source->parse.save_position(&here);
    const int read = source->parse.next_item(item, size);
    if (read != 0) return read < 0 ? read : ERROR_EOD;
    const int type = source->parse.item_type;
    if (type == SPI_TYPE_SPACE) continue;
    if (type == SPI_TYPE_TAG) {
      const uint32_t token = source->element.data.element;
      if (token != 0 && sgml_code::is_inline_style_element(token)) continue;
      source->parse.restore_position(&here);
      return 0;
    }
    source->parse.restore_position(&before);
    source->element.reset(hth_token(source, "P"));
    const int result = process_general_block(0, source, nullptr);
    return result < 0 ? result : 1;
  }
}

int html_to_html::general_to_html() {
  text_pending = 0;
  hold_item_end = item_end_held = item_space_pending = false;
  if (!work_access.get_dtd()) work_access.set_dtd(access.get_dtd());
  bool fragment = false;
  int skip = 0;
  sgml_parse_state_s start{};
  access.parse.save_position(&start);
  // Clipboard HTML starts at its StartHTML offset. A CF_HTML description
  // header still in front of it ("Version:0.9" and its offsets) means the
  // header gave no usable StartHTML: the data is refused rather than its
  // header lines cleaned as text.
  if (clipboard_source != 0) {
    char* first = access.get_item_buffer();
    if (access.parse.next_non_space_item(first, access.get_item_buffer_size()) == 0 &&
        access.parse.item_type == SPI_TYPE_TEXT && hth_starts_with_nc(first, "version:") &&
        first[8] >= '0' && first[8] <= '9') {
      clipboard_header_left = 1;
      return ERROR_SYNTAX;
    }
    access.parse.restore_position(&start);
  }
  for (const hth_clipboard_source_s& browser : hth_browsers) {
    if (clipboard_source != browser.code) continue;
    status |= HTH_STATUS_UTF8;
    show_progress(browser.progress_text);
    skip = ms_ie_skip_to_fragment();
    if (skip == 0)
      fragment = true;
    else
      access.parse.restore_position(&start);
  }
  if (clipboard_source == 0x10000100u || clipboard_source == 0x10000300u) {
    show_progress("Translate Quorvane");
    skip = quorvane_skip_to_fragment();
    if (skip != 0) {
      access.parse.restore_position(&start);
      skip = ms_ie_skip_to_fragment();
      if (skip != 0) access.parse.restore_position(&start);
    }
    fragment = skip == 0;
  }
  if (skip > 0) return 0;
  const int blocks_before = block_count;
  int paragraphs = 0;
  // One entry per open list: whether its last item's end tag is held.
  std::vector<bool> open_items;
  int result = 0;
  char* item = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  const uint32_t script = hth_token(&access, "SCRIPT"), noscript = hth_token(&access, "NOSCRIPT");
  for (;;) {
    sgml_parse_state_s before{};
    access.parse.save_position(&before);
    const int read = access.parse.next_item(item, size);
    if (hth_general_severe(read)) return read;
    if (read != 0) break;
    const int type = access.parse.item_type;
    if ((status & HTH_STATUS_EDGAR) && type == SPI_TYPE_TAG &&
        (hth_equal_nc(item, "</text>") || hth_equal_nc(item, "</document>")))
      break;
    if (type == SPI_TYPE_TAG) {
      if (hth_equal_nc(item, "<!-- Field: /OpenElements -->")) continue;
      if (fragment && (hth_equal_nc(item, "<!-- Field: CloseElements -->") || hth_equal_nc(item, "<!--EndFragment-->")))
        break;
      if (hth_equal_nc(item, "<!-- Field: /CloseElements -->")) break;
    }
    if (type != SPI_TYPE_TAG) {
      if (type == SPI_TYPE_CHAR && (std::strcmp(item, "&lt") == 0 || std::strcmp(item, "&ltR") == 0)) {
        // A revision mark of clipboard text is handled by the capture.
        access.parse.restore_position(&before);
        access.element.reset(hth_token(&access, "P"));
        result = process_general_block(0, &access, nullptr);
        if (result < 0) return result;
        ++paragraphs;
        continue;
      }
      if (type == SPI_TYPE_SPACE) {
        text_pending = 1;
        continue;
      }
      access.parse.restore_position(&before);
      access.element.reset(hth_token(&access, "P"));
      result = process_general_block(0, &access, nullptr);
      if (result < 0) return result;
      ++paragraphs;
      continue;
    }
    const uint32_t token = access.element.data.element;
    const bool markup = (token & 0xF0000000u) == 0x40000000u || item[1] == '!' || item[1] == '?';
    char name[DTD_NAME_BUFFER];
    hth_element_name(&access, token, name);
    // Hidden content.
    if (!markup && name[0] && !sgml_element::is_close_tag(token)) {
      const uint32_t display = hth_property_token(access.get_dtd(), "display");
      char value[32] = {};
      if (display && access.element.get_parameter(display, value, sizeof value) >= 0 && hth_equal_nc(value, "none")) {
        if (!(omitted_flags & 0x2)) {
          omitted_flags |= 0x2;
          log_error(7055);
        }
        // An element without content (INPUT, IMG) goes alone.
        if (sgml_element::is_empty_element(&access.element.data) || sgml_code::is_self_contained_element(token))
          continue;
        const int skipped = skip_to_end_tag(&access, token, nullptr);
        if (hth_general_severe(skipped)) return skipped;
        if (skipped < 0) {
          log_error(7057);
          access.parse.restore_position(&before);
          access.parse.next_item(item, size);
          break;
        }
        continue;
      }
    }
    int step = 0;
    if (markup) {
      if (std::strncmp(item, "<!--", 4) == 0 && std::strstr(item, "Field:")) {
        step = general_pass_field(&access);
        if (step < 0) break;
      }
      continue;
    }
    static const char* const blocks[] = {"DIV", "H1", "H2", "H3", "H4", "H5", "H6", "P", "CENTER", "BLOCKQUOTE",
                                         "ADDRESS", nullptr};
    static const char* const items[] = {"DD", "DT", "LI", nullptr};
    static const char* const lists[] = {"DL", "OL", "UL", "MENU", "DIR", nullptr};
    const bool closing = sgml_element::is_close_tag(token);
    if (!closing && hth_name_is_one_of(name, blocks)) {
      step = process_general_block(0, &access, nullptr);
      ++block_count;
      text_pending = 0;
    } else if (!closing && hth_name_is_one_of(name, items)) {
      // Inside a list the item stays open for the blocks after it; the
      // next item or the list's end closes it.
      if (!open_items.empty() && open_items.back()) {
        step = write_item_end();
        open_items.back() = false;
      }
      hold_item_end = !open_items.empty();
      item_end_held = false;
      if (step == 0) step = process_general_block(hth_token(&access, "LI"), &access, nullptr);
      hold_item_end = false;
      if (!open_items.empty() && item_end_held) open_items.back() = true;
      item_end_held = false;
      pending_table_align = 0;
      text_pending = 0;
      ++block_count;
    } else if (!closing && std::strcmp(name, "TABLE") == 0) {
      step = process_general_table(&access, nullptr);
      ++block_count;
      ++table_count;
      text_pending = 0;
    } else if (!closing && std::strcmp(name, "HR") == 0) {
      step = general_rule(&access);
      ++block_count;
      text_pending = 0;
    } else if (hth_name_is_one_of(name, lists)) {
      if (closing && !open_items.empty()) {
        if (open_items.back()) step = write_item_end();
        open_items.pop_back();
      } else if (!closing) {
        open_items.push_back(false);
      }
      if (step == 0) step = general_list_tag(&access);
      text_pending = 0;
      ++block_count;
    } else if (!closing && std::strcmp(name, "PRE") == 0) {
      step = process_preformatted_block(&access, nullptr);
      ++block_count;
    } else if (!closing && (token == script || token == noscript)) {
      if (!(omitted_flags & 0x2)) {
        omitted_flags |= 0x2;
        log_error(7091);
      }
      if (skip_to_end_tag(&access, token, nullptr) != 0) break;
    } else if (!closing && std::strcmp(name, "STYLE") == 0) {
      if (skip_to_end_tag(&access, token, nullptr) != 0) break;
    } else if (!closing && std::strcmp(name, "A") == 0) {
      if (pending_anchor.empty()) {
        std::string anchor;
        uint32_t attribute = 0;
        char value[257] = {};
        dtd* vocabulary = access.get_dtd();
        if (vocabulary->attribute_to_token("NAME", &attribute) >= 0 &&
            access.element.get_parameter(attribute, value, 256) >= 0)
          anchor = value;
        if (anchor.empty() && vocabulary->attribute_to_token("ID", &attribute) >= 0 &&
            access.element.get_parameter(attribute, value, 256) >= 0)
          anchor = value;
        pending_anchor = anchor.substr(0, 256);
      }
    } else if (!closing && token != 0 && sgml_code::is_inline_style_element(token) &&
               sgml_element::is_empty_element(&access.element.data)) {
      // An empty B, FONT or I carries its style to the next blocks.
      access.element.normalize_to_css(0);
      dtd* vocabulary = access.get_dtd();
      uint32_t t = 0;
      char value[128] = {};
      if (vocabulary->property_to_token("font-family", &t) >= 0 && access.element.get_parameter(t, value, 128) >= 0)
        std::snprintf(carried_font_family, sizeof carried_font_family, "%s", value);
      if (vocabulary->property_to_token("color", &t) >= 0 && access.element.get_parameter(t, value, 64) >= 0)
        std::snprintf(carried_color, sizeof carried_color, "%s", value);
      uint32_t word = 0;
      if (vocabulary->property_to_token("font-size", &t) >= 0 && access.element.get_parameter(t, &word) >= 0 && word)
        carried_font_size = word;
      if (vocabulary->property_to_token("font-weight", &t) >= 0 && access.element.get_parameter(t, &word) >= 0 && word)
        carried_font_weight = word;
      if (vocabulary->property_to_token("font-style", &t) >= 0 && access.element.get_parameter(t, &word) >= 0 && word)
        carried_font_style = word;
    } else if (!closing && token != 0 && sgml_code::is_inline_style_element(token)) {
      const int inline_result = general_inline_start(&access, before);
      if (inline_result > 0) ++paragraphs;
      else if (inline_result < 0 && inline_result != ERROR_EOD) return inline_result;
    }
    if (step != 0) {
      if (hth_general_severe(step) || (step & HTH_DESTINATION_ERROR) == HTH_DESTINATION_ERROR) return step;
      break;
    }
  }
  // Items left open by lists that the data ends in are closed.
  while (!open_items.empty()) {
    if (open_items.back() && write_item_end() < 0) break;
    open_items.pop_back();
  }
  if (fragment && block_count - blocks_before == 1) block_count = blocks_before;
  block_count += paragraphs;
  return 0;
}
