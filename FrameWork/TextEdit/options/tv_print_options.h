// The printing options that travel with the option sets: the section
// "Text Print" of the settings text over the two records of tv_options
// (print_options[0] code pages, print_options[1] text pages).
#pragma once

#include "FrameWork/TextEdit/options/tv_options.h"

class xStringPool;

namespace tv_print_options {

constexpr const char* SECTION = "Text Print";
constexpr int CODE_PAGES = 0, TEXT_PAGES = 1;

// The two records' fields by what they mean.
inline int32_t edgar_tags(const tv_print_option_s& text) { return text.words[0]; }
inline int32_t revision_mode(const tv_print_option_s& text) { return text.words[1]; }
inline int32_t table_font_size(const tv_print_option_s& text) { return text.second_size; }
inline int32_t eject_on_page_tag(const tv_print_option_s& text) { return text.more[0]; }
inline int32_t hide_tags(const tv_print_option_s& text) { return text.more[1]; }
inline int32_t break_before_page_tag(const tv_print_option_s& text) { return text.more[2]; }
inline int32_t keywords_in_colour(const tv_print_option_s& code) { return code.words[0]; }
inline int32_t wrap_long_lines(const tv_print_option_s& code) { return code.words[1]; }

// Revision modes of text pages.
constexpr int REVISION_IGNORE = 0, REVISION_UNDERLINE = 1, REVISION_DOUBLE_UNDERLINE = 2, REVISION_MARGIN = 3,
              REVISION_SHADING = 4;

// The defaults of both records: "Courier New" at 8 points, EDGAR tags,
// margin bars, tables at 7 points, a new page at each page tag, keywords in
// colour and long code lines wrapped.
void set_defaults(tv_print_option_s (&records)[2]);

// 0, or the section search's code when the text has no "Text Print" (then
// nothing changes).
int set_option_parameters(const char* text, tv_print_option_s (&records)[2]);
// The heading and the 12 entries; 0 or the first failing append's code.
int get_option_parameters(xStringPool* pool, const tv_print_option_s (&records)[2]);

}  // namespace tv_print_options
