// The printing options that travel with the option sets: the section
// "Text Print" of the settings text over the two records of tv_options
// (print_options[0] code pages, print_options[1] text pages).
#pragma once

#include "FrameWork/TextEdit/options/tv_options.h"

class xStringPool;

namespace tv_print_options {

constexpr const char* SECTION = "Text Print";
constexpr int CODE_PAGES = 0, TEXT_PAGES = 1;

// 0, or the section search's code when the text has no "Text Print" (then
// nothing changes).
int set_option_parameters(const char* text, tv_print_option_s (&records)[2]);
// The heading and the 12 entries; 0 or the first failing append's code.
int get_option_parameters(xStringPool* pool, const tv_print_option_s (&records)[2]);

}  // namespace tv_print_options
