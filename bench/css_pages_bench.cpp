// The CSS pages' round trip over every style attribute of a 10-K: each
// declaration read into an element, passed through every property page
// (element to page and back) and written out as text again. The peer is
// tinycss2's parse_declaration_list and serialize over the same styles
// (css_pages_vs_tinycss2.sh).
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_element.h"

namespace {

// Collects the style texts of one HTML filing and sends each through the property pages and back
// to text. The list is read from disk once and kept; a file that cannot be opened leaves it empty,
// which the "styles" counter shows as 0. round_trip() moves a style from the SGML element to an
// html_element, through the pages and back, reusing the caller's element and output buffer for
// every style.
const std::vector<std::string>& styles() {
  static const std::vector<std::string> all = [] {
    std::ifstream in(std::string(CADREL_TEST_DATA) + "/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm");
    std::stringstream text;
    text << in.rdbuf();
    const std::string html = text.str();
    std::vector<std::string> found;
    // The backslash keeps the parenthesis and quote before it from ending the raw string early;
    // the expression itself just matches a quote there.
    const std::regex style(R"(style="([^"]*)\")");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), style); it != std::sregex_iterator(); ++it)
      found.push_back((*it)[1].str());
    return found;
  }();
  return all;
}

size_t round_trip(sgml_access& access, const std::string& text, std::string* out) {
  // The element is shared by all styles, so it is emptied first; otherwise declarations of the
  // previous style could remain.
  access.element.clear_element(format::html_element_token("P"), 0);
  access.element.css_string_to_declaration(text.c_str(), nullptr, nullptr, 0);
  html_element values;
  values.load_from_sgml_element(&access.element);
  // All pages are created before the first one writes back, so each is loaded from the values as
  // parsed.
  std::unique_ptr<css_page> pages[] = {
      std::unique_ptr<css_page>(css_font_page::create_page(&values)),
      std::unique_ptr<css_page>(css_spacing_page::create_page(&values)),
      std::unique_ptr<css_page>(css_format_page::create_page(&values, 0)),
      std::unique_ptr<css_page>(css_border_page::create_page(&values)),
      std::unique_ptr<css_page>(css_backgnd_page::create_page(&values, "")),
      std::unique_ptr<css_page>(css_flex_page::create_page(&values)),
      std::unique_ptr<css_page>(css_grid_box_page::create_page(&values)),
      std::unique_ptr<css_page>(css_grid_item_page::create_page(&values)),
      std::unique_ptr<css_page>(css_box_page::create_page(&values)),
      std::unique_ptr<css_page>(css_position_page::create_page(&values)),
      std::unique_ptr<css_page>(css_us_page::create_page(&values)),
      std::unique_ptr<css_page>(css_sec_page::create_page(&values, 0)),
      std::unique_ptr<css_page>(css_element_page::create_page(&values)),
  };
  for (auto& page : pages) page->page_to_element_data(&values);
  // Emptied again, keeping its tag, so that the text written below comes from the values the pages
  // returned and not from the declarations parsed above.
  access.element.clear_element(access.element.data.element, 0);
  values.merge_to_sgml_element(&access.element);
  access.element.css_declaration_to_string(out->data(), static_cast<int>(out->size()));
  // The buffer keeps its full size, so the length of the text is found by its terminating null.
  return std::strlen(out->c_str());
}

// Every style of the document, its 13,092 attributes in document order.
void BM_css_pages_round_trip(benchmark::State& state) {
  sgml_access access;
  access.set_dtd(48);
  std::string out(0x10000, '\0');
  // Adding up the lengths gives the work a result that is used, so it cannot be optimized away.
  size_t written = 0;
  for (auto _ : state)
    for (const std::string& style : styles()) written += round_trip(access, style, &out);
  benchmark::DoNotOptimize(written);
  state.counters["styles"] = static_cast<double>(styles().size());
}
BENCHMARK(BM_css_pages_round_trip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
