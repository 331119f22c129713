// The glyphs of the symbol faces the painters draw by code (the Wingdings
// companion and the enlarged companion), as characters of the symbol face:
// one fixed table, so that the marks look alike wherever the page is shown.
#include "FrameWork/PageControl/paint/paint_detail.h"

namespace {

struct symbol_glyph_entry {
  uint16_t code;
  char16_t glyph;
};

// Sorted by code.
constexpr symbol_glyph_entry symbol_glyph_table[] = {
    {38, u'\u2693'},   // anchor
    {88, u'\u2720'},   // extra marker: Maltese cross
    {118, u'\u2756'},  // the default extra marker
    {139, u'\u24FF'},  {140, u'\u2776'}, {141, u'\u2777'}, {142, u'\u2778'}, {143, u'\u2779'},
    {144, u'\u277A'},  {145, u'\u277B'}, {146, u'\u277C'}, {147, u'\u277D'}, {148, u'\u277E'},
    {149, u'\u277F'},  // extra markers: the numbers in circles
    {164, u'\u00A4'},  // end of a table cell
    {176, u'\u2316'},  {177, u'\u2727'}, {178, u'\u2726'},  // extra markers
    {182, u'\u00B6'},  // end of a paragraph
    {195, u'\u21B5'},  // block mark
};

}  // namespace

char16_t pc_paint::symbol_glyph(uint16_t code) {
  for (const symbol_glyph_entry& entry : symbol_glyph_table)
    if (entry.code == code) return entry.glyph;
  return 0;
}
