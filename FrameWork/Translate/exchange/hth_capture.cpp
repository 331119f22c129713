// The clean-up converter's block content capture: the content of one block
// read token by token up to its end, each token kept, changed, replaced or
// dropped, the kept ones fed into the inline style state, and the block's
// coded text appended to a pool of lines.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_leader.h"
#include "FrameWork/Translate/exchange/hth_capture_detail.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

using namespace hth_detail;

namespace {

constexpr uint32_t HTH_CAPTURE_END = 0x1000000;  // a step's result that finishes the block

bool hth_cap_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

bool hth_is_exact_nc(const char* text, const char* word) { return hth_equal_nc(text, word); }

}  // namespace

// ---- Small classifications ----

int html_to_html::is_edgar_element(uint32_t token) { return hth_edgar_element_by_code(token); }

int html_to_html::is_delta_view_class(const char* text, int* index) {
  static const char* const names[] = {"DeltaViewInsertion", "DeltaViewDeletion", "DeltaViewMoveDestination",
                                      "DeltaViewMoveSource"};
  for (int i = 0; i < 4; ++i)
    if (text && std::strcmp(text, names[i]) == 0) {
      if (index) *index = i;
      return 1;
    }
  return 0;
}

int html_to_html::is_mso_revision_class(const char* text, int* index) {
  static const char* const names[] = {"msoIns", "msoDel"};
  for (int i = 0; i < 2; ++i)
    if (text && std::strcmp(text, names[i]) == 0) {
      if (index) *index = i;
      return 1;
    }
  return 0;
}

int html_to_html::is_ms_leader_fill(const char* text) {
  if (!text || !text[0]) return 0;
  for (const char* at = text; *at; ++at)
    if (*at != text[0]) return 0;
  return 1;
}

int html_to_html::ms_get_comment_type(const char* text) {
  if (!text || std::strncmp(text, "<!--[if ", 8) != 0) return ERROR_SOFT;
  const char* end = std::strstr(text, "]>");
  if (!end || end - text > 64) return ERROR_SOFT;
  const std::string condition(text + 8, static_cast<size_t>(end - text - 8));
  if (hth_contains_nc(condition.c_str(), "vml")) return 1;
  if (hth_contains_nc(condition.c_str(), "supportfields")) return 2;
  return ERROR_SOFT;
}

// ---- Skips ----

// Reads up to the end tag that closes the current element `token` (nested
// ones of the same name counted); the text read goes to `content` when
// given. 0 at the end tag, else the parser's result.
int html_to_html::skip_to_end_tag(sgml_access* source, uint32_t token, std::string* content) {
  const uint32_t open = (token & 0x0FFFFFFFu) | 0x10000000u;
  const uint32_t close = (token & 0x0FFFFFFFu) | 0x20000000u;
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  int depth = 1;
  for (;;) {
    const int read = source->parse.next_item(item, size);
    if (read != 0) return read < 0 ? read : ERROR_EOD;
    if (source->parse.item_type == SPI_TYPE_TAG) {
      const uint32_t met = source->element.data.element;
      if (met == open && !sgml_element::is_empty_element(&source->element.data)) ++depth;
      if (met == close && --depth == 0) return 0;
    }
    if (content && content->size() < 65536) content->append(item, static_cast<size_t>(source->parse.item_length));
  }
}

int html_to_html::process_script(sgml_access* source) { return skip_to_end_tag(source, hth_token(source, "SCRIPT"), nullptr); }

int html_to_html::process_no_script(sgml_access* source) {
  return skip_to_end_tag(source, hth_token(source, "NOSCRIPT"), nullptr);
}

int html_to_html::process_object(sgml_access* source) {
  return skip_to_end_tag(source, source->element.data.element, nullptr);
}

int html_to_html::skip_ms_conditional(sgml_access* source, char* text, int size) {
  char* item = source->get_item_buffer();
  const int item_size = source->get_item_buffer_size();
  int noted = 0;
  size_t used = text && size > 0 ? std::strlen(text) : 0;
  for (;;) {
    const int read = source->parse.next_item(item, item_size);
    if (read != 0) return (read < 0 ? read : ERROR_EOD) | noted;
    if (source->parse.item_type != SPI_TYPE_TAG) {
      if (text && size > 0) {
        const size_t length = std::strlen(item);
        if (used + length < static_cast<size_t>(size)) {
          std::memcpy(text + used, item, length + 1);
          used += length;
        }
      }
      continue;
    }
    if (std::strncmp(item, "<![if ", 6) == 0) {
      const int inner = skip_ms_conditional(source, text, size);
      if (inner < 0 && inner != 0) return inner | noted;
      continue;
    }
    if (std::strcmp(item, "<![endif]>") == 0) return 0;
    if (hth_contains_nc(item, "mso-list:ignore")) noted = 1;
  }
}

// ---- Passing to the style ----

int html_to_html::pass_tag_text(sgml_access* source, const char* tag) {
  const int parsed = source->element.string_to_element(tag);
  if (parsed < 0) return parsed;
  const int result = style.add_element();
  return hth_cap_severe(result) ? result : 0;
}

int html_to_html::pass_text(sgml_access*, const char* text) {
  const int result = style.add_parsed_element(text);
  return hth_cap_severe(result) ? result : 0;
}

// ---- Omission notes ----

int html_to_html::object_add_omitted(const char*) {
  int result = pass_tag_text(&access, hth_omitted_span);
  if (result >= 0) result = pass_text(&access, "OBJECT");
  if (result >= 0) result = pass_text(&access, " ");
  if (result >= 0) result = pass_text(&access, "OMITTED");
  if (result >= 0) result = pass_tag_text(&access, "</SPAN>");
  log_error(7001, "HTML <OBJECT>");
  return result < 0 ? result : 0;
}

int html_to_html::form_add_omitted(const char* text) {
  int result = 0;
  if (text && text[0]) result = pass_text(&access, text);
  if (result >= 0) result = pass_tag_text(&access, hth_omitted_span);
  // The note keeps its blanks: the style holds white space as it is given.
  const uint32_t kept = style.flags;
  style.flags |= HS_KEEP_WHITE_SPACE;
  if (result >= 0) result = pass_text(&access, " ");
  if (result >= 0) result = pass_text(&access, "FORM");
  if (result >= 0) result = pass_text(&access, " ");
  if (result >= 0) result = pass_text(&access, "ITEM");
  if (result >= 0) result = pass_text(&access, " ");
  if (result >= 0) result = pass_text(&access, "OMITTED");
  if (result >= 0) result = pass_text(&access, " ");
  style.flags = kept;
  if (result >= 0) result = pass_tag_text(&access, "</SPAN>");
  if (!(omitted_flags & 0x8)) {
    omitted_flags |= 0x8;
    log_error(7093);
  }
  return result < 0 ? result : 0;
}

// ---- Word spans ----

int html_to_html::process_ms_spacerun(sgml_access* source, int profile_mode) {
  const uint32_t close = (source->element.data.element & 0x0FFFFFFFu) | 0x20000000u;
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  int count = 0;
  std::string unexpected;
  auto collect = [&](const char* text) {
    if (unexpected.size() < 256) unexpected.append(text, std::min<size_t>(std::strlen(text), 256 - unexpected.size()));
  };
  for (;;) {
    const int read = source->parse.next_item(item, size);
    if (read != 0) return read < 0 ? read : ERROR_EOD;
    const int type = source->parse.item_type;
    if (type == SPI_TYPE_TAG) {
      if (source->element.data.element == close) break;
      collect(item);
      continue;
    }
    if (type == SPI_TYPE_SPACE) {
      ++count;
      continue;
    }
    if (std::strcmp(item, "&nbsp;") == 0 || std::strcmp(item, "&#160;") == 0) {
      ++count;
      continue;
    }
    const unsigned char* at = reinterpret_cast<const unsigned char*>(item);
    const unsigned char* start = at;
    for (;;) {
      if (at[0] == 0xA0) {
        ++count, ++at;
      } else if (at[0] == 0xC2 && at[1] == 0xA0) {
        ++count, at += 2;
      } else {
        break;
      }
    }
    const char* rest = reinterpret_cast<const char*>(at);
    if (!*rest) continue;
    if (profile_mode && at == start && is_ms_leader_fill(rest)) continue;
    collect(rest);
  }
  if (!unexpected.empty()) log_error(7061, "mso-space-run", unexpected.substr(0, 100).c_str());
  return count;
}

int html_to_html::process_ms_tab_count(sgml_access* source, char* leader) {
  const char* tag = source->get_item_buffer();
  int kind = 0;
  if (hth_contains_nc(tag, "line")) kind = 3;
  else if (hth_contains_nc(tag, "dash")) kind = 2;
  else if (hth_contains_nc(tag, "dotted")) kind = 1;
  leader[0] = 0;
  const uint32_t close = (source->element.data.element & 0x0FFFFFFFu) | 0x20000000u;
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  for (;;) {
    const int read = source->parse.next_item(item, size);
    if (read != 0) return read < 0 ? read : ERROR_EOD;
    if (source->parse.item_type == SPI_TYPE_TAG) {
      if (source->element.data.element == close) return kind;
      continue;
    }
    if (!leader[0] && (item[0] == '.' || item[0] == '-' || item[0] == '_')) std::snprintf(leader, 200, "%s", item);
  }
}

// ---- Deleted text ----

int html_to_html::process_deleted_text(sgml_access* source) {
  const uint32_t del = hth_token(source, "DEL"), ins = hth_token(source, "INS");
  std::vector<uint32_t> stack{del};
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  std::string inserted = "<INS>";
  std::string deleted_sample, altered_sample;
  bool found_inserted = false, nested = false;
  auto sample = [](std::string* into, int type, const char* text) {
    if (into->size() >= 128) return;
    if (type == SPI_TYPE_SPACE) *into += ' ';
    else if (type == SPI_TYPE_CHAR) *into += '~';
    else into->append(text, std::min<size_t>(std::strlen(text), 128 - into->size()));
  };
  while (!stack.empty()) {
    const int read = source->parse.next_item(item, size);
    if (hth_cap_severe(read)) return read;
    if (read != 0) break;
    const int type = source->parse.item_type;
    if (type == SPI_TYPE_TAG) {
      const uint32_t token = source->element.data.element;
      if (token == del || token == ins) {
        if (stack.size() >= 64) return ERROR_OVERFLOW;
        stack.push_back(token);
        nested = true;
      } else if (token == ((del & 0x0FFFFFFFu) | 0x20000000u) || token == ((ins & 0x0FFFFFFFu) | 0x20000000u)) {
        stack.pop_back();
      }
      continue;
    }
    if (stack.back() == ins) {
      if (type != SPI_TYPE_SPACE) found_inserted = true;
      if (inserted.size() < 65536) inserted.append(item, static_cast<size_t>(source->parse.item_length));
      sample(&altered_sample, type, item);
    } else {
      sample(&deleted_sample, type, item);
    }
  }
  if (found_inserted) {
    inserted += "</INS>";
    injection_text = inserted;
    source->parse.set_injection_buffer(injection_text.data());
    log_error(7054, altered_sample.substr(0, 118).c_str());
  } else if (nested) {
    log_error(7053, deleted_sample.substr(0, 118).c_str());
  }
  return stack.empty() ? 0 : ERROR_EOD;
}

// ---- Closing normalisation of a block's inline style ----

int html_to_html::block_normalize_style(int flags) {
  css_inline_s composite{};
  const int length = style.get_buffer_size();
  if (length <= 0) return 0;
  // Plain text (no character carries a style) has the empty composite; the
  // walk over every character is needed only when one does.
  const hs_attribute_s* sets = style.get_attribute_buffer();
  static const unsigned char plain[HS_ATTRIBUTE_BYTES] = {};
  bool styled = false;
  for (int i = 0; i < length && !styled; ++i)
    styled = std::memcmp(reinterpret_cast<const unsigned char*>(&sets[i]) + 1, plain + 1, HS_ATTRIBUTE_BYTES - 1) != 0;
  if (styled)
    style.get_composite_style(&composite, 0, -1, -1);
  else
    html_style::clear_composite_style(&composite);
  sgml_element* output = &work_access.element;
  dtd* vocabulary = work_access.get_dtd();
  if (!vocabulary) return 0;
  auto token = [&](const char* name) { return hth_property_token(vocabulary, name); };
  char value[128];
  auto get = [&](const char* name) -> std::string {
    value[0] = 0;
    if (output->get_parameter(token(name), value, sizeof value) < 0) return std::string();
    return value;
  };
  bool moved = false;
  if (get("font-weight") == "bold" && composite.font_weight == 0x38000001u) {
    uint32_t dropped = 0;
    output->pull_parameter(token("font-weight"), &dropped);
  }
  if (composite.font_family[0] && composite.font_family[0] != '(' ) {
    output->set_parameter(token("font-family"), composite.font_family);
    composite.font_family[0] = 0;
    moved = true;
  }
  if (composite.font_size != 0xFFFFFFFFu && composite.font_size != 0xFFFFFFFEu && composite.font_size != 0) {
    output->set_parameter(token("font-size"), composite.font_size);
    composite.font_size = 0xFFFFFFFFu;
    moved = true;
  }
  const std::string font_style = get("font-style");
  if (font_style.empty() || font_style == "normal") style.normalize_font_style();
  const std::string decoration = get("text-decoration-line");
  if (!decoration.empty() && decoration != "none") {
    style.normalize_text_decoration(1);
  } else {
    style.normalize_text_decoration(0);
  }
  if (!decoration.empty()) {
    uint32_t dropped = 0;
    output->pull_parameter(token("text-decoration-line"), &dropped);
  }
  if (!(flags & HTH_CAPTURE_CELL) && composite.color[0] && composite.color[0] != '(') {
    output->set_parameter(token("color"), composite.color);
    composite.color[0] = 0;
    moved = true;
  }
  if (composite.line_height != 0xFFFFFFFFu && composite.line_height != 0xFFFFFFFEu && composite.line_height != 0) {
    output->set_parameter(token("line-height"), composite.line_height);
    composite.line_height = 0xFFFFFFFFu;
    moved = true;
  }
  if (moved) style.apply_composite_style(&composite, -1, -1);
  static const char* const normal_names[][2] = {{"font-style", "normal"},   {"font-weight", "normal"},
                                                {"font-variant", "normal"}, {"text-transform", "none"},
                                                {"line-height", "normal"}};
  for (const auto& pair : normal_names) {
    if (get(pair[0]) == pair[1]) {
      uint32_t dropped = 0;
      output->pull_parameter(token(pair[0]), &dropped);
    }
  }
  return 0;
}

// ---- The capture ----

namespace {

// 1 when the tag read is a hidden SPAN holding Word's soft page break (its
// content read), 2 when it is another hidden SPAN (its content read too:
// the caller reads the tag again), 0 for any other tag, or a severe error.
int hth_cap_skip_span(sgml_access* source, uint32_t token, std::string* content) {
  const uint32_t open = (token & 0x0FFFFFFFu) | 0x10000000u, close = (token & 0x0FFFFFFFu) | 0x20000000u;
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  for (int depth = 1;;) {
    const int read = source->parse.next_item(item, size);
    if (read != 0) return read < 0 ? read : ERROR_EOD;
    if (source->parse.item_type == SPI_TYPE_TAG) {
      const uint32_t met = source->element.data.element;
      if (met == open && !sgml_element::is_empty_element(&source->element.data)) ++depth;
      if (met == close && --depth == 0) return 0;
    }
    if (content->size() < 65536) content->append(item, static_cast<size_t>(source->parse.item_length));
  }
}

int hth_cap_hidden_soft_page(sgml_access* source) {
  const uint32_t token = source->element.data.element;
  if (token != hth_token(source, "SPAN") || sgml_element::is_empty_element(&source->element.data)) return 0;
  const uint32_t display = hth_property_token(source->get_dtd(), "display");
  char value[64] = {};
  if (!display || source->element.get_parameter(display, value, sizeof value) < 0 || !hth_equal_nc(value, "none"))
    return 0;
  std::string content;
  const int skipped = hth_cap_skip_span(source, token, &content);
  if (static_cast<uint32_t>(skipped) >= 0xC0000000u) return skipped;
  return skipped == 0 && content.find("##soft-page##") != std::string::npos ? 1 : 2;
}

// Appends the document's text from `from` (a read position) up to column
// `end_x` of line `end_y` to the pool as it stands, lines joined by a CR.
int hth_cap_copy_source(sgml_access* source, xStringPool* pool, const sgml_parse_state_s& from, int end_x,
                        int end_y) {
  mapped_data* document = source->parse.get_mapped_data();
  if (!document) return ERROR_CONDITION;
  if (end_y < from.y || (end_y == from.y && end_x <= from.x)) return 0;
  md_segment_s segment{};
  segment.region = {from.x, from.y, end_x, end_y};
  segment.flags = MD_SEGMENT_CR | MD_SEGMENT_OWN_BUFFERS;
  const int read = document->read_segment(&segment);
  if (read < 0) return read;
  if (segment.size <= 0 || !segment.text) return 0;
  return pool->append_string(segment.text, segment.size) < 0 ? ERROR_MEMORY : 0;
}

}  // namespace

bool html_to_html::soft_page_marker_wanted(int flags) const {
  return (status & HTH_GENERATOR_MASK) == HTH_GENERATOR_WORD && options.add_soft_page_breaks &&
         !(flags & HTH_CAPTURE_CELL) && word_loop_depth > 0;
}

void html_to_html::split_at_soft_page_break(sgml_access* source) {
  page_break_pending = 1;
  page_break_pool.reset();
  pending_inline_tag = pending_outer_tag = 0;
  // The block's own start tag, without its first-line indent, continues it
  // after the break.
  sgml_element& output = work_access.element;
  const uint32_t indent_token = hth_property_token(work_access.get_dtd(), "text-indent");
  uint32_t indent = 0xFFFFFFFFu;
  const bool had_indent = indent_token && output.get_parameter(indent_token, &indent) >= 0;
  if (had_indent) {
    uint32_t dropped = 0;
    output.pull_parameter(indent_token, &dropped);
  }
  std::vector<char> tag(HTH_LINE_BUFFER, 0);
  // Each tag is kept with its NUL, so that the pool holds them one after another.
  if (output.element_to_string(tag.data(), static_cast<int>(tag.size())) >= 0)
    page_break_pool.append_string(tag.data(), static_cast<int>(std::strlen(tag.data())) + 1);
  if (had_indent) output.set_parameter(indent_token, indent);
  // The inline style open at the marker (font, size, weight, colour...)
  // goes on after the break as a FONT tag read at the start of the next
  // capture, so the continued text keeps it.
  // The style in force outside the innermost open element follows it, for
  // the text after that element's end tag.
  if (style.attribute_is_empty(nullptr) || page_break_pool.get_pool_size() == 0) return;
  hs_add_stack_s top{};
  style.get_stack_record(&top);
  const hs_attribute_s open = style.current_attributes;
  auto font_tag = [&](const hs_attribute_s& set, int* at) {
    *at = 0;
    if (style.attribute_is_empty(&set)) return;
    source->element.reset(hth_token(source, "FONT"));
    if (style.style_to_element(&set, source) < 0) return;
    std::fill(tag.begin(), tag.end(), '\0');
    if (source->element.element_to_string(tag.data(), static_cast<int>(tag.size())) < 0) return;
    if (std::strchr(tag.data(), '=') == nullptr) return;  // nothing the tag could carry
    if (page_break_pool.append_string(tag.data(), static_cast<int>(std::strlen(tag.data())) + 1, at) < 0) *at = 0;
  };
  font_tag(open, &pending_inline_tag);
  if (pending_inline_tag && top.element) font_tag(top.previous, &pending_outer_tag);
}

int html_to_html::block_capture_content(sgml_access* source, xStringPool* pool, int flags,
                                        hth_block_profile_s* profile) {
  if (!source) source = &access;
  if (!pool) pool = &element_pool;
  // 1.-3. A fresh style bound to the access, the capture state cleared.
  style.reset();
  style.set_sgml_access_class(source);
  style.flags |= HS_QUIET;
  capture = capture_state_s{};
  // 4. The inline style a soft page break left open goes on here.
  if (pending_inline_tag > 0) {
    const char* tag = page_break_pool.get_string_pointer(pending_inline_tag);
    pending_inline_tag = 0;
    if (tag && *tag) {
      inject_text(source, tag);
      capture.carried_inline = 1;
      capture.carried_outer = pending_outer_tag;
    }
  }
  pending_outer_tag = 0;
  if (options.revision_mode == 1 && (in_revision || (flags & HTH_CAPTURE_REVISIONS))) {
    if (pass_tag_text(source, "<R>") >= 0) capture.r_open = 1;
  } else if (options.revision_mode == 2 && in_revision) {
    if (pass_tag_text(source, "<R>") >= 0) capture.r_open = 1;
  }
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  // Where the block's content starts in the document and where it ends (the
  // start of the tag that ends it, else where the reading stopped): a block
  // whose attributes do not all fit the style's atom table is copied from
  // there as it stands.
  sgml_parse_state_s content_start{}, content_end{};
  source->parse.save_position(&content_start);
  bool ended_at_tag = false;
  int result = 0;
  for (;;) {
    sgml_parse_state_s before{};
    source->parse.save_position(&before);
    content_end = before;
    const int read = source->parse.next_item(item, size);
    if (hth_cap_severe(read)) return read;
    if (read != 0) break;
    int finished = 0;
    if (source->parse.item_type == SPI_TYPE_TAG && soft_page_marker_wanted(flags)) {
      // 6. A soft page break Word hid in a SPAN; any other hidden SPAN is
      // read again as the tag it is.
      const int hidden = hth_cap_hidden_soft_page(source);
      if (hth_cap_severe(hidden)) return hidden;
      if (hidden == 1) {
        if (profile && !(profile->soft_page & 0x2u)) continue;
        split_at_soft_page_break(source);
        ended_at_tag = true;
        break;
      }
      if (hidden == 2) {
        source->parse.restore_position(&before);
        if (source->parse.next_item(item, size) != 0) break;
      }
    }
    if (source->parse.item_type == SPI_TYPE_TAG && capture.carried_inline &&
        sgml_element::is_close_tag(source->element.data.element)) {
      // The end tag of the inline element a soft page break split ends
      // the FONT that carried its style over the break (while nothing
      // opened after it is still open).
      const uint32_t t_font = hth_token(source, "FONT");
      hs_add_stack_s top{};
      style.get_stack_record(&top);
      if (top.element == t_font && source->element.data.element != ((t_font & 0x0FFFFFFFu) | 0x20000000u)) {
        // The style outside the split element goes on to the next end tag.
        const char* outer = capture.carried_outer ? page_break_pool.get_string_pointer(capture.carried_outer) : nullptr;
        capture.carried_inline = outer && *outer ? 1 : 0;
        capture.carried_outer = 0;
        // The end tag itself closes nothing open in this block: it goes.
        inject_text(source, std::string("</FONT>") + (capture.carried_inline ? outer : ""));
        continue;
      }
      if (top.element == 0) capture.carried_inline = 0;
    }
    if (source->parse.item_type == SPI_TYPE_TAG) {
      result = capture_tag(source, flags, profile, &finished);
      if (finished == 2) source->parse.restore_position(&before);  // the next block's start tag
      if (finished == 3) {
        style.reset();
        return 2;
      }
    } else if (soft_page_marker_wanted(flags) && std::strcmp(item, "##soft-page##") == 0) {
      // 4. Word's soft page break: the block is split there unless the
      // marker stood before its second word (the block breaks before).
      if (profile && !(profile->soft_page & 0x2u)) continue;
      split_at_soft_page_break(source);
      ended_at_tag = true;
      break;
    } else {
      result = capture_text(source, flags);
    }
    if (hth_cap_severe(result)) return result;
    if (finished || static_cast<uint32_t>(result) >= HTH_CAPTURE_END) {
      ended_at_tag = finished != 0;
      break;
    }
  }
  if (style.flags & HS_ATOMS_REFUSED) {
    // Coded, the block would lose the attributes its atoms could not hold.
    if (!ended_at_tag) source->parse.save_position(&content_end);
    style.reset();
    heading_flag = 0;
    result = hth_cap_copy_source(source, pool, content_start, content_end.x, content_end.y);
    return result < 0 ? result : 0;
  }
  if (profile && capture.support_lists) profile->support_lists[0] = 1;
  // Finishing: open elements closed, the style normalised, the coded text.
  if (capture.anchor_open) pass_tag_text(source, "</A>");
  if (capture.r_open) pass_tag_text(source, "</R>");
  if (flags & HTH_CAPTURE_CELL)
    style.normalize_text_decoration(0);
  else
    block_normalize_style(flags);
  if (capture.deleted_seen && capture.text_count == 0 && !(flags & HTH_CAPTURE_CELL) && options.revision_mode == 0)
    return 3;
  heading_flag = 0;
  const int length = style.get_buffer_size();
  std::string text(style.get_text_buffer(), static_cast<size_t>(length > 0 ? length : 0));
  if (hth_is_exact_nc(text.c_str(), "<br>") || hth_is_exact_nc(text.c_str(), "<br />")) {
    style.reset();
    style.set_sgml_access_class(source);
    pass_text(source, source->get_nbsp());
    text = source->get_nbsp();
  } else if (text == "&nbsp;" || text == "&#160;") {
    style.normalize_remove_background();
  }
  hs_coding_s coding{};
  coding.code_width = 4096;
  result = style.get_coded_block(pool, nullptr, &coding, capture.text_count ? 0 : 1, -1, -1);
  if (result < 0) return result;
  return text.empty() || text == "&nbsp;" || text == "&#160;" || text == source->get_nbsp() ? 1 : 0;
}
