// The CSS names the writer's style records are filled by, how each value
// text is read, and the look-up of a name. (Kept apart from the writer's
// header: the list look-ups' header names a namespace like the data sheet.)
#include <vector>

#include "FrameWork/SGML/css/css_keyword_lists.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/html/html_writer_detail.h"
#include "FrameWork/Support/strings/xstring_list.h"

namespace hc {

// The names set_style_by_name knows, in their order; the index picks the field.
const style_property style_properties[] = {
    {"Color", reading::copied, nullptr, nullptr},
    {"Font-Family", reading::copied, nullptr, nullptr},
    {"Font-Size", reading::validator, nullptr, css_validate::font_size},
    {"Font-Style", reading::keyword, css_lists::font_style, nullptr},
    {"Font-Weight", reading::keyword, css_lists::font_weight, nullptr},
    {"Font-Variant", reading::keyword, css_lists::font_variant, nullptr},
    {"Text-Decoration", reading::validator, nullptr, css_validate::text_decoration_line},
    {"Text-Transform", reading::keyword, css_lists::text_transform, nullptr},
    // Line-Height is read by the vertical-align validator, as the system always has.
    {"Line-Height", reading::validator, nullptr, css_validate::vertical_align},
    {"Vertical-Align", reading::validator, nullptr, css_validate::vertical_align},
    {"Text-Align", reading::keyword, css_lists::text_align, nullptr},
    {"Text-Indent", reading::validator, nullptr, css_validate::margin},
    {"Margin-Top", reading::validator, nullptr, css_validate::margin},
    {"Margin-Right", reading::validator, nullptr, css_validate::margin},
    {"Margin-Bottom", reading::validator, nullptr, css_validate::margin},
    {"Margin-Left", reading::validator, nullptr, css_validate::margin},
    {"Padding-Top", reading::validator, nullptr, css_validate::padding},
    {"Padding-Right", reading::validator, nullptr, css_validate::padding},
    {"Padding-Bottom", reading::validator, nullptr, css_validate::padding},
    {"Padding-Left", reading::validator, nullptr, css_validate::padding},
    {"Background-Color", reading::copied, nullptr, nullptr},
    {"Border-Top-Color", reading::copied, nullptr, nullptr},
    {"Border-Top-Style", reading::keyword, css_lists::border_style, nullptr},
    {"Border-Top-Width", reading::validator, nullptr, css_validate::border_width},
    {"Border-Right-Color", reading::copied, nullptr, nullptr},
    {"Border-Right-Style", reading::keyword, css_lists::border_style, nullptr},
    {"Border-Right-Width", reading::validator, nullptr, css_validate::border_width},
    {"Border-Bottom-Color", reading::copied, nullptr, nullptr},
    {"Border-Bottom-Style", reading::keyword, css_lists::border_style, nullptr},
    {"Border-Bottom-Width", reading::validator, nullptr, css_validate::border_width},
    {"Border-Left-Color", reading::copied, nullptr, nullptr},
    {"Border-Left-Style", reading::keyword, css_lists::border_style, nullptr},
    {"Border-Left-Width", reading::validator, nullptr, css_validate::border_width},
};
const int style_property_count = sizeof style_properties / sizeof style_properties[0];

int style_property_index(const char* name) {
  // The names as a list for the look-up, built once from the table.
  static const std::vector<const char*> names = [] {
    std::vector<const char*> list;
    for (const style_property& p : style_properties) list.push_back(p.name);
    list.push_back("");
    return list;
  }();
  return xString::scan_list_nc(names.data(), name);
}

}  // namespace hc
