// Rule, image and page-column zones written as HTML, and the border finder
// that turns drawn lines and fills along a zone into CSS borders and a
// background colour.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "FrameWork/SGML/core/page_rule.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/conversion/pdf_html_detail.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"

using namespace pth_detail;

namespace {

constexpr uint32_t PZW_FLOAT_LEFT = 2, PZW_FLOAT_RIGHT = 3;
constexpr uint32_t PZW_ALIGN_LEFT = 1, PZW_ALIGN_CENTER = 3;

// Percentages are held in hundredths under the PT_PERCENT tag, so 48 becomes 4800. Negative input
// becomes 0, and the mask keeps the value from spilling into the tag bits.
uint32_t pzw_percent(int64_t percent) { return xString::PT_PERCENT | (uint32_t(std::max<int64_t>(percent, 0) * 100) & xString::PT_VALUE_MASK); }

// An empty colour string marks a border that was not found.
bool pzw_has_color(const hc_border_s& border) { return border.color[0] != 0; }

// An image file's name relative to the output file's folder.
std::string pzw_image_source(pdf_to_html* converter, int image) {
  namespace fs = std::filesystem;
  // The index must already be in range; both image exporters compare the zone's owner with
  // image_count first.
  const pdfth_image_s* record = converter->image_record(image);
  std::string source = record->file_name;
  if (!converter->output_file_name.empty()) {
    const fs::path folder = fs::path(converter->output_file_name).parent_path();
    // The comparison is purely textual and reads no disk: "out/a.html" with "out/img/1.png" gives
    // "img/1.png". It yields an empty path when the two names have no common root form, and then
    // the recorded name is kept.
    const fs::path relative = fs::path(record->file_name).lexically_relative(folder);
    if (!relative.empty()) source = relative.generic_string();
  }
  return source;
}

}  // namespace

int pdf_html_page::export_image(html_code* writer, int zone_index) {
  const pdfth_zone_s* z = zone(zone_index);
  // Returning 0 here means nothing was written and is not an error; current_y also stays where it
  // was.
  if ((z->overlap_flags & 2) || z->owner < 0 || !converter || z->owner >= converter->image_count) return 0;
  double l = z->left - content_left, g = content_right - z->right;
  // Side gaps within 10 points of each other count as centred, so gaps of 100 and 105 drop both
  // margins and leave the placing to the alignment.
  const bool centred = std::fabs(l - g) <= 10;
  if (centred) l = g = 0;
  html_code::clear_style(&writer->block_style);
  if (std::fabs(l) > 20) writer->block_style.margin_left = pdf_to_pt_margin(l, zone_index);
  if (std::fabs(g) > 20) writer->block_style.margin_right = pdf_to_pt_margin(g, zone_index);
  // The gap down from the previous output changes sign on a turned page. Only gaps above 100
  // points pass the test below: 150 gives 90 and a margin, 100 gives 60 and none.
  const double e = (rotated ? z->top - current_y : current_y - z->top) * 0.6;
  if (std::fabs(e) > 60) writer->block_style.margin_top = pdf_to_pt_margin(std::max(e, 0.0), zone_index);
  // Moved on before anything is written, so the next zone measures its gap from this image even
  // when the write fails.
  current_y = z->bottom;
  const pdfth_image_s* record = converter->image_record(z->owner);
  const std::string source = pzw_image_source(converter, z->owner);
  uint32_t height = 0, width = 0;
  sgml_element::pixels_to_pv(std::max(record->display_height, 0), &height);
  sgml_element::pixels_to_pv(std::max(record->display_width, 0), &width);
  int result = writer->para_begin(xString::PT_KEYWORD | (centred ? PZW_ALIGN_CENTER : PZW_ALIGN_LEFT));
  writer->block_style.text_align = xString::PT_KEYWORD | (centred ? PZW_ALIGN_CENTER : PZW_ALIGN_LEFT);
  if (result >= 0) result = writer->image_write(source.c_str(), "", 0, height, width);
  // The paragraph is closed even after a failed image write, and the earlier error is the one
  // returned.
  const int closed = writer->para_complete();
  if (result < 0) return result;
  return closed < 0 ? closed : 0;
}

int pdf_html_page::export_image_inline(html_code* writer, int zone_index, int float_flag, double left_bound,
                                       double right_bound) {
  if (zone_index < 0 || zone_index >= zone_count()) return 0;
  const pdfth_zone_s* z = zone(zone_index);
  if (z->owner < 0 || !converter || z->owner >= converter->image_count) return 0;
  const std::string source = pzw_image_source(converter, z->owner);
  uint32_t align = 0;
  // A floated image goes by the wider gap: 200 on the left and 50 on the right picks 2. Equal gaps
  // pick 1.
  if (float_flag == 1) align = xString::PT_KEYWORD | ((z->left - left_bound) > (right_bound - z->right) ? 2 : 1);
  const int result = writer->image_write(source.c_str(), "", align, 0, 0);
  return result < 0 ? result : 0;
}

int pdf_html_page::export_rule(html_code* writer, int zone_index) {
  // A copy, so the values stay good through the calls that load paths and look for borders.
  const pdfth_zone_s z = *zone(zone_index);
  if (const int loaded = load_zone_paths(zone_index); loaded < 0) return loaded;
  html_code::clear_style(&writer->block_style);
  hc_style_s& style = writer->block_style;
  // The border search works in tenths of a point, while the zone is in points.
  const pdfth_rect10_s box{10 * int64_t(z.left), 10 * int64_t(z.bottom), 10 * int64_t(z.right), 10 * int64_t(z.top)};
  const int64_t area = std::llabs((box.right - box.left) * (box.bottom - box.top));
  pdfth_rect10_s fill = box;
  // The first search asks for three quarters of the zone's area. A zone of 200 by 2 points is
  // 40000 square tenths, so the limit is 30000, and 13200 in the second try.
  int result = get_borders_for_rect(&style, box, int64_t(0.75 * double(area)), 1, &fill);
  if (result < 0) return result;
  auto any_color = [&]() {
    if (style.background_color[0]) return true;
    for (const hc_border_s& b : style.borders)
      if (pzw_has_color(b)) return true;
    return false;
  };
  if (!any_color()) {
    // The first search may have changed the fill, so it starts again from the whole box.
    fill = box;
    if ((result = get_borders_for_rect(&style, box, int64_t(0.33 * double(area)), 1, &fill)) < 0) return result;
  }
  const double cw = content_right - content_left;
  const int64_t p = cw > 0 ? int64_t((std::llabs(box.right - box.left) / 10.0) * 100 / cw) : 100;
  // Narrow rules are raised to 25 percent and those from 91 up are stretched to 100; 300 points in
  // a 500 point column stay at 60. Without a content width the rule takes the full 100.
  const int64_t width = p < 20 ? 25 : p < 91 ? p : 100;
  current_y = z.bottom;
  rule_style_s rule{};
  page_rule::initialize_rule_style(&rule);
  // Must follow the initialisation, which would otherwise overwrite these marks.
  rule.margin_left = rule.margin_right = rule.margin_top = rule.margin_bottom = RULE_NOT_GIVEN;
  rule.width = pzw_percent(width);
  const double lead = z.left - content_left, trail = content_right - z.right;
  // Gaps within 10 points give 1. Otherwise the left gap must be more than twice the right one to
  // give 2, so 300 against 100 gives 2 and 150 against 100 gives 0.
  rule.alignment = std::fabs(lead - trail) <= 10 ? 1 : lead > 2 * trail ? 2 : 0;
  const hc_border_s& top = style.borders[0];
  const hc_border_s& bottom = style.borders[2];
  const hc_border_s* used = pzw_has_color(top) ? &top : pzw_has_color(bottom) ? &bottom : nullptr;
  auto line_style = [](uint32_t keyword) {
    switch (keyword & xString::PT_KEYWORD_MASK) {
      case 4: return 2;
      case 6: return 3;
      default: return 0;
    }
  };
  const int s = scale > 0 ? scale : 20;
  if (used) {
    std::snprintf(rule.color, sizeof rule.color, "%.63s", used->color);
    rule.top_width = rule.bottom_width = used->width;
    rule.line_style = line_style(used->style);
    // With both edges coloured the rule keeps a width for each, takes its colour from the top one,
    // and style 3 replaces the one derived from the keyword.
    if (used == &top && pzw_has_color(bottom)) {
      rule.bottom_width = bottom.width;
      rule.line_style = 3;
    }
  } else if (style.background_color[0]) {
    std::snprintf(rule.color, sizeof rule.color, "%.63s", style.background_color);
    rule.line_style = 0;
    // The fill may be thinner than its zone, so the smaller height wins: a zone 12 points high
    // with a fill of 30 tenths gives 3 points, or 60 at a scale of 20.
    const double height = std::min(std::fabs(z.top - z.bottom), std::llabs(fill.bottom - fill.top) / 10.0);
    rule.top_width = rule.bottom_width = pth_point_value(int64_t(height * s));
  } else {
    std::snprintf(rule.color, sizeof rule.color, "black");
    rule.line_style = 0;
    rule.top_width = rule.bottom_width = pth_point_value(20);
  }
  // Placed after all three branches so that black replaces whatever colour they chose, while
  // widths and line style remain.
  if (options->preserve_text_colors == 0) std::snprintf(rule.color, sizeof rule.color, "black");
  result = writer->write_page_rule(&rule);
  return result < 0 ? result : 0;
}

int pdf_html_page::export_page_column(html_code* writer, int zone_index) {
  const pdfth_zone_s z = *zone(zone_index);
  html_code::clear_style(&writer->block_style);
  const bool divisions = !options->convert_columns_to_paras;
  int opened = 0;
  int result = 0;
  if (divisions) {
    // Kept at 1 or more because it is a divisor below.
    const int64_t pw = std::max<int64_t>(1, (page_box.right - page_box.left) / (scale > 0 ? scale : 20));
    int64_t p = int64_t(std::fabs(z.right - z.left) * 100 / double(pw));
    // Two is taken off again when the division opens, so nearly full columns end at 100 percent
    // and those near half at exactly 50.
    if (p > 90) p = 102;
    else if (p >= 46 && p <= 54) p = 52;
    if (column_count <= 2 || column_index == 0) {
      result = writer->div_open(pzw_percent(p - 2), 0,
                                xString::PT_KEYWORD | (column_index % 2 == 0 ? PZW_FLOAT_LEFT : PZW_FLOAT_RIGHT));
      opened = 1;
    } else if (column_index % 2 == 1) {
      // An odd column of a wide page needs an outer division for the rest of the row: with four
      // columns, index 1 gets 95 - 25 = 70 percent and index 3 gets 20. The column itself is the
      // inner half.
      result = writer->div_open(pzw_percent(95 - int64_t(column_index) * 100 / column_count), 0,
                                xString::PT_KEYWORD | PZW_FLOAT_RIGHT);
      html_code::clear_style(&writer->block_style);
      if (result >= 0) result = writer->div_open(pzw_percent(48), 0, xString::PT_KEYWORD | PZW_FLOAT_LEFT);
      opened = 2;
    } else {
      result = writer->div_open(pzw_percent(48), 0, xString::PT_KEYWORD | PZW_FLOAT_RIGHT);
      opened = 1;
    }
    if (result < 0) return result;
  }
  // The nested export measures against the content box, so the column stands in for it and the
  // page's box is put back before the result is looked at.
  const double left = content_left, right = content_right, top = content_top, bottom = content_bottom;
  content_left = z.left;
  content_right = z.right;
  content_top = z.top;
  content_bottom = z.bottom;
  current_y = z.top;
  result = pth_export_zones(writer, zone_index);
  content_left = left;
  content_right = right;
  content_top = top;
  content_bottom = bottom;
  // Back to the column's top, since the next column starts beside this one and not below it.
  current_y = z.top;
  ++column_index;
  // Only codes above 0xBFFFFFFF stop the page; other negative results go on to close the
  // divisions.
  if (result < 0 && uint32_t(result) > 0xBFFFFFFFu) return result;
  if (divisions) {
    // Each column closes what it opened: the outer division of an odd
    // column of a wide page holds that column only, so every division
    // closes once and each column's content stays inside its own.
    for (int n = 0; n < opened; ++n)
      if ((result = writer->div_close()) < 0) return result;
    break_pending = 1;
  }
  return 0;
}
