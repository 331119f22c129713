// A declaration through every CSS property page as an unchanged dialog
// passes it: loaded into an element, element to page and back, written out
// again. The peer check and the fuzz target share it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_element.h"

inline std::string css_pages_round_trip(sgml_access& access, const std::string& text) {
  access.element.clear_element(format::html_element_token("P"), 0);
  access.element.css_string_to_declaration(text.c_str(), nullptr, nullptr, 0);
  html_element values;
  values.load_from_sgml_element(&access.element);
  std::vector<std::unique_ptr<css_page>> pages;
  pages.emplace_back(css_font_page::create_page(&values));
  pages.emplace_back(css_spacing_page::create_page(&values));
  pages.emplace_back(css_format_page::create_page(&values, 0));
  pages.emplace_back(css_border_page::create_page(&values));
  pages.emplace_back(css_backgnd_page::create_page(&values, ""));
  pages.emplace_back(css_flex_page::create_page(&values));
  pages.emplace_back(css_grid_box_page::create_page(&values));
  pages.emplace_back(css_grid_item_page::create_page(&values));
  pages.emplace_back(css_box_page::create_page(&values));
  pages.emplace_back(css_position_page::create_page(&values));
  pages.emplace_back(css_us_page::create_page(&values));
  pages.emplace_back(css_sec_page::create_page(&values, 0));
  pages.emplace_back(css_element_page::create_page(&values));
  for (auto& page : pages) page->page_to_element_data(&values);
  access.element.clear_element(access.element.data.element, 0);
  values.merge_to_sgml_element(&access.element);
  std::string out(0x10000, '\0');
  access.element.css_declaration_to_string(out.data(), static_cast<int>(out.size()));
  return out.c_str();
}
