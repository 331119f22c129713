// HTML made by Formavex marks its layout with divisions: paragraph
// divisions, empty paragraphs, page-break divisions with their headers and
// footers, and rule divisions. They become paragraphs, page-break fields
// and page-rule fields; everything else is translated like Word's blocks.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/page_rule.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Translate/exchange/hth_capture_detail.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

using namespace hth_detail;

namespace {

bool hth_formavex_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

constexpr int HTH_FORMAVEX_NBSP = 160;
constexpr int HTH_FORMAVEX_TEXT = 0x50000007;
constexpr int HTH_FORMAVEX_NESTED_PGBRK = static_cast<int>(0x80000001u);

const char* const hth_formavex_ids[] = {"PGBRK", "FTR", "GLFTR", "PN", "HDR", "GLHDR", "LIST", nullptr};

std::string hth_formavex_attribute(sgml_access* source, const char* name, int size) {
  const uint32_t token = hth_attribute_token(source->get_dtd(), name);
  if (!token) return std::string();
  std::string value(static_cast<size_t>(size) + 1, '\0');
  if (source->element.get_parameter(token, value.data(), size) < 0) return std::string();
  value.resize(std::strlen(value.c_str()));
  return value;
}

// Reads up to the /DIV that closes the current division; `nested` is called
// for each nested DIV start tag and may stop the walk with its result.
template <typename visit>
int hth_formavex_walk(sgml_access* source, visit on_tag) {
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  int depth = 1;
  for (;;) {
    const int read = source->parse.next_item(item, size);
    if (read != 0) return read < 0 ? read : ERROR_EOD;
    if (source->parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = source->element.data.element;
    if (token == tmap::HT_DIV) ++depth;
    if (token == tmap::closing(tmap::HT_DIV) && --depth == 0) return 0;
    const int result = on_tag(token);
    if (result != 0) return result;
  }
}

}  // namespace

int html_to_html::formavex_get_id_type(const char* text) {
  if (!text) return ERROR_EOD;
  for (int i = 0; hth_formavex_ids[i]; ++i)
    if (hth_equal_nc(text, hth_formavex_ids[i])) return i;
  return ERROR_EOD;
}

int html_to_html::formavex_get_token(sgml_access* source) {
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  for (;;) {
    const int read = source->parse.next_item(item, size);
    if (read < 0) return read;
    if (read != 0) return ERROR_EOD;
    const int type = source->parse.item_type;
    if (type == SPI_TYPE_SPACE) continue;
    if (type == SPI_TYPE_TAG) return static_cast<int>(source->element.data.element);
    if (std::strcmp(item, "&#160;") == 0 || std::strcmp(item, "&#nbsp;") == 0 || std::strcmp(item, "&nbsp;") == 0)
      return HTH_FORMAVEX_NBSP;
    return HTH_FORMAVEX_TEXT;
  }
}

int html_to_html::formavex_get_division_profile(sgml_access* source) {
  // 1. A page-break family division by its ID.
  const int id = formavex_get_id_type(hth_formavex_attribute(source, "id", 256).c_str());
  if (id >= 0 && id <= 5) return 0x50000 + id;
  // 2. The next six tokens.
  sgml_parse_state_s start{};
  source->parse.save_position(&start);
  int tokens[6] = {};
  int count = 0;
  for (; count < 6; ++count) {
    tokens[count] = formavex_get_token(source);
    if (tokens[count] < 0) break;
  }
  source->parse.restore_position(&start);
  const int t1 = count > 0 ? tokens[0] : 0, t2 = count > 1 ? tokens[1] : 0;
  const int div_end = static_cast<int>(tmap::closing(tmap::HT_DIV));
  if ((t1 == HTH_FORMAVEX_NBSP || t1 == static_cast<int>(tmap::HT_BR)) && t2 == div_end) return 0x20000;
  if (t1 == static_cast<int>(tmap::HT_DIV)) return 0x60000;
  int depth = 1, rules = 0, content = 0;
  bool stopped = false;
  for (int i = 0; i < count && !stopped; ++i) {
    const int t = tokens[i];
    if (t == static_cast<int>(tmap::HT_DIV)) {
      ++depth;
    } else if (t == div_end) {
      if (depth == 1) stopped = true;
      else --depth;
    } else if (t == static_cast<int>(tmap::HT_HR)) {
      ++rules;
    } else if (t != HTH_FORMAVEX_NBSP) {
      ++content;
    }
  }
  const bool table = t1 == static_cast<int>(tmap::HT_TABLE);
  if (stopped && rules > 0 && content == 0) return 0x70000;
  return table ? 0x30000 : 0x10000;
}

int html_to_html::formavex_para(sgml_access* source, xStringPool* pool) {
  if (!work_access.get_dtd()) work_access.set_dtd(source->get_dtd());
  sgml_element* element = &source->element;
  sgml_element* output = &work_access.element;
  dtd* vocabulary = source->get_dtd();
  output->reset(tmap::HT_P);
  element->normalize_to_css(0);
  element->normalize_errors();
  pickup_block_properties(element, output, 0);
  sgml_parse_state_s start{};
  source->parse.save_position(&start);
  hth_block_profile_s profile{};
  const int profiled = get_block_profile(source, &profile, 0);
  if (hth_formavex_severe(profiled)) return profiled;
  source->parse.restore_position(&start);
  int flags = 0;
  if (profile.er_count || profile.ins_count || profile.del_count ||
      (profile.revision_class_count && options.deltaview_revisions == 2))
    flags |= HTH_CAPTURE_REVISIONS;
  block_pool.reset();
  int result = block_capture_content(source, &block_pool, flags, &profile);
  if (result < 0) return result;
  if (result == 2 || result == 3) {
    block_pool.reset();
    return 0;
  }
  static const char* const sides[4][3] = {{"border-top-style", "border-top-width", "border-top-color"},
                                          {"border-right-style", "border-right-width", "border-right-color"},
                                          {"border-bottom-style", "border-bottom-width", "border-bottom-color"},
                                          {"border-left-style", "border-left-width", "border-left-color"}};
  for (int i = 0; i < 4; ++i) {
    hth_ms_border_s& border = pending_border[i];
    if (border.border_style == 0) continue;
    set_translated_style(&work_access, hth_property_token(vocabulary, sides[i][0]), border.border_style);
    if (border.width != 0xFFFFFFFFu) output->set_parameter(hth_property_token(vocabulary, sides[i][1]), border.width);
    if (border.color[0]) output->set_parameter(hth_property_token(vocabulary, sides[i][2]), border.color);
    border = hth_ms_border_s{};
  }
  delete_mso_parameters(&output->data);
  optimize_css_parameters(&output->data, 0, nullptr);
  result = write_block(&block_pool, output, pool, 0);
  if (result >= 0) result = write_block_end_code_space(pool);
  return result < 0 ? result : 0;
}

int html_to_html::formavex_para_empty(sgml_access* source, xStringPool* pool) {
  formavex_get_token(source);  // the space or BR
  formavex_get_token(source);  // and /DIV
  const char* nbsp = source->get_nbsp();
  std::string text = std::string("<P STYLE=\"margin: 0pt\">") + (nbsp ? nbsp : "&nbsp;") + "</P>";
  return write_buffer(text.c_str(), 1, pool);
}

int html_to_html::formavex_page_break(sgml_access* source, xStringPool* pool) {
  const int walked = hth_formavex_walk(source, [&](uint32_t token) {
    if (token != tmap::HT_DIV) return 0;
    return formavex_get_id_type(hth_formavex_attribute(source, "id", 256).c_str()) == 0 ? HTH_FORMAVEX_NESTED_PGBRK : 0;
  });
  if (walked == HTH_FORMAVEX_NESTED_PGBRK) return walked;
  if (hth_formavex_severe(walked)) return walked;
  if (!page_breaks) {
    page_breaks = std::make_unique<html_page_break>();
    const int made = page_breaks->set_up_local_sgml(4);
    if (made < 0) {
      page_breaks.reset();
      return made;
    }
  }
  ++page_number;
  hpb_entry_s entry{};
  entry.page_no = page_number;
  std::string text(HPB_TEXT_SIZE + 1, '\0');
  const int made = page_breaks->create_break_string(&entry, text.data(), static_cast<int>(text.size()));
  if (made < 0) return made;
  return write_buffer(text.c_str(), 1, pool);
}

int html_to_html::formavex_rule(sgml_access* source, xStringPool* pool) {
  rule_style_s rule{};
  page_rule::initialize_rule_style(&rule);
  rule.alignment = 0;
  rule.line_gap = xString::PT_PT | 100u;
  rule.width = xString::PT_PERCENT | 10000u;
  std::snprintf(rule.color, sizeof rule.color, "Black");
  rule.line_style = 0;
  rule.top_width = rule.bottom_width = 0xFFFFFFFFu;
  rule.margin_left = 0xFFFFFFFFu;
  rule.margin_top = xString::PT_PT | 300u;
  rule.margin_bottom = xString::PT_PT | 1800u;
  dtd* vocabulary = source->get_dtd();
  int rules = 0;
  const int walked = hth_formavex_walk(source, [&](uint32_t token) {
    if (token != tmap::HT_HR) return 0;
    sgml_element* element = &source->element;
    const std::string align = hth_formavex_attribute(source, "align", 32);
    const std::string size = hth_formavex_attribute(source, "size", 32);
    element->normalize_to_css(0);
    if (hth_equal_nc(align.c_str(), "center")) rule.alignment = 1;
    else if (hth_equal_nc(align.c_str(), "right")) rule.alignment = 2;
    char color[256] = {};
    const uint32_t color_token = hth_property_token(vocabulary, "color");
    if (color_token && element->get_color_string(color_token, color) >= 0 && color[0] && std::strlen(color) < 64)
      std::snprintf(rule.color, sizeof rule.color, "%s", color);
    uint32_t width = 0xFFFFFFFFu;
    const uint32_t width_token = hth_property_token(vocabulary, "width");
    if (width_token && element->get_parameter(width_token, &width) >= 0 && width != 0xFFFFFFFFu &&
        !sgml_element::is_pt_error(width))
      rule.width = width;
    uint32_t thickness = xString::PT_PT | 100u;
    if (!size.empty()) {
      int pixels = std::atoi(size.c_str());
      if (pixels > 0) sgml_element::pixels_to_pv(pixels, &thickness);
    }
    if (rules++ == 0) rule.top_width = thickness;
    else rule.bottom_width = thickness;
    return 0;
  });
  if (hth_formavex_severe(walked)) return walked;
  if (rule.bottom_width != 0xFFFFFFFFu) {
    rule.line_style = 3;
    rule.line_gap = xString::PT_PT | 200u;
  } else {
    rule.line_style = 0;
    rule.margin_bottom = xString::PT_PT | 400u;
  }
  std::string buffer(RULE_TEXT_SIZE + 1, '\0');
  page_rule writer;
  const int made = writer.create_rule_text(&rule, buffer.data(), &work_access, static_cast<int>(buffer.size()));
  if (made < 0) return made;
  return write_buffer(buffer.c_str(), 1, pool);
}

int html_to_html::formavex_to_html(sgml_access* source, xStringPool* pool) {
  if (!source) source = &access;
  if (!work_access.get_dtd()) work_access.set_dtd(source->get_dtd());
  text_pending = 0;
  options.table_widths_as_percentages = 0;  // for the rest of the conversion
  ++word_loop_depth;
  struct depth_guard {
    int32_t* depth;
    ~depth_guard() { --*depth; }
  } guard{&word_loop_depth};
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  for (;;) {
    sgml_parse_state_s before{};
    source->parse.save_position(&before);
    const int read = source->parse.next_item(item, size);
    if (read < 0) return read == ERROR_EOD ? 0 : read;
    if (read != 0) return 0;
    const int type = source->parse.item_type;
    if ((status & HTH_STATUS_EDGAR) && type == SPI_TYPE_TAG &&
        (hth_equal_nc(item, "</text>") || hth_equal_nc(item, "</document>")))
      return 0;
    if (type == SPI_TYPE_SPACE) {
      text_pending = 1;
      continue;
    }
    int result = 0;
    if (type != SPI_TYPE_TAG) {
      source->parse.restore_position(&before);
      source->element.reset(tmap::HT_P);
      result = process_general_block(0, source, pool);
    } else {
      const uint32_t token = source->element.data.element;
      char name[DTD_NAME_BUFFER] = {};
      hth_element_name(source, token, name);
      const bool closing = sgml_element::is_close_tag(token);
      const bool block = !closing && ((name[0] == 'H' && name[1] >= '1' && name[1] <= '6' && !name[2]) ||
                                      token == tmap::HT_P || std::strcmp(name, "PRE") == 0);
      if (token == tmap::HT_BR) {
        result = process_break(source, pool);
      } else if (token == tmap::HT_DIV) {
        sgml_parse_state_s division{};
        source->parse.save_position(&division);
        const int kind = formavex_get_division_profile(source);
        const int family = kind & 0xFF0000;
        if (family == 0x10000) result = formavex_para(source, pool);
        else if (family == 0x20000) result = formavex_para_empty(source, pool);
        else if (family == 0x70000) result = formavex_rule(source, pool);
        else if (family == 0x50000) {
          result = formavex_page_break(source, pool);
          if (result == HTH_FORMAVEX_NESTED_PGBRK) {
            // The inner page-break division is read again as the break.
            source->parse.restore_position(&division);
            result = 0;
            for (;;) {
              const int t = formavex_get_token(source);
              if (t < 0) break;
              if (static_cast<uint32_t>(t) == tmap::HT_DIV &&
                  formavex_get_id_type(hth_formavex_attribute(source, "id", 256).c_str()) == 0) {
                result = formavex_page_break(source, pool);
                break;
              }
            }
            // The outer division's end follows.
            if (result >= 0) formavex_get_token(source);
          }
        }
        ++block_count;
      } else if (block) {
        result = process_general_block(0, source, pool);
        ++block_count;
      } else if (!closing && std::strcmp(name, "LI") == 0) {
        result = process_general_block(hth_token(source, "LI"), source, pool);
        pending_table_align = 0;
        ++block_count;
      } else if (std::strcmp(name, "OL") == 0 || std::strcmp(name, "UL") == 0) {
        const char saved = options.default_font_name[0];
        options.default_font_name[0] = 0;
        result = word_list_tag(source, pool);
        options.default_font_name[0] = saved;
        ++block_count;
      } else if (token == tmap::HT_TABLE) {
        result = process_table(source, pool);
        ++block_count;
      }
    }
    if (result < 0) return hth_formavex_severe(result) ? result : 0;
  }
}
