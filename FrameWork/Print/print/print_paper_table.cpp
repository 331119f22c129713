// The paper table of the print library: the Windows paper codes 1 to 68 with
// their names and their sizes in tenths of a millimetre ("width height"),
// and the paper source names; the string table serves them as entries
// 7500 + code, 7600 + code and 7700 + bin.
#include "FrameWork/Print/print/print_strings.h"

namespace {

// Answers string table requests for paper names, paper sizes and paper sources from two fixed
// arrays. paper_text picks the array by the range an id falls in and indexes it with the id less
// the range's base. The order of the rows is therefore part of the data: a row moved or inserted
// shifts the codes after it. The texts are static literals that callers must not free, and null
// means there is no text for the id.
struct paper_entry {
  const char* name;
  const char* size;
};

// Index = paper code. Code 0 (custom) has no size of its own.
const paper_entry paper_table[] = {
    {"(Custom)", ""},
    {"Letter 8 1/2 x 11 in", "2159 2794"},
    {"Letter Small 8 1/2 x 11 in", "2159 2794"},
    {"Tabloid 11 x 17 in", "2794 4318"},
    {"Ledger 17 x 11 in", "4318 2794"},
    {"Legal 8 1/2 x 14 in", "2159 3556"},
    {"Statement 5 1/2 x 8 1/2 in", "1397 2159"},
    {"Executive 7 1/4 x 10 1/2 in", "1842 2667"},
    {"A3 297 x 420 mm", "2970 4200"},
    {"A4 210 x 297 mm", "2100 2970"},
    {"A4 Small 210 x 297 mm", "2100 2970"},
    {"A5 148 x 210 mm", "1480 2100"},
    {"B4 (JIS) 250 x 354 mm", "2500 3540"},
    {"B5 (JIS) 182 x 257 mm", "1820 2570"},
    {"Folio 8 1/2 x 13 in", "2159 3302"},
    {"Quarto 215 x 275 mm", "2150 2750"},
    {"10 x 14 in", "2540 3556"},
    {"11 x 17 in", "2794 4318"},
    {"Note 8 1/2 x 11 in", "2159 2794"},
    {"Envelope #9 3 7/8 x 8 7/8 in", "0984 2254"},
    {"Envelope #10 4 1/8 x 9 1/2 in", "1048 2413"},
    {"Envelope #11 4 1/2 x 10 3/8 in", "1143 2635"},
    {"Envelope #12 4 3/4 x 11 in", "1206 2794"},
    {"Envelope #14 5 x 11 1/2 in", "1270 2921"},
    {"C size sheet 17 x 22 in", "4318 5588"},
    {"D size sheet 22 x 34 in", "5588 8636"},
    {"E size sheet 34 x 44 in", "8636 11176"},
    {"Envelope DL 110 x 220 mm", "1100 2200"},
    {"Envelope C5 162 x 229 mm", "1620 2290"},
    {"Envelope C3 324 x 458 mm", "3240 4580"},
    {"Envelope C4 229 x 324 mm", "2290 3240"},
    {"Envelope C6 114 x 162 mm", "1140 1620"},
    {"Envelope C65 114 x 229 mm", "1140 2290"},
    {"Envelope B4 250 x 353 mm", "2500 3530"},
    {"Envelope B5 176 x 250 mm", "1760 2500"},
    {"Envelope B6 176 x 125 mm", "1760 1250"},
    {"Envelope 110 x 230 mm", "1100 2300"},
    {"Envelope Monarch 3 7/8 x 7 1/2 in", "0984 1905"},
    {"06 3/4 Envelope 3 5/8 x 6 1/2 in", "0921 1651"},
    {"US Std Fanfold 14 7/8 x 11 in", "3778 2794"},
    {"German Std Fanfold 8 1/2 x 12 in", "2159 3048"},
    {"German Legal Fanfold 8 1/2 x 13 in", "2159 3302"},
    {"B4 (ISO) 250 x 353 mm", "2500 3530"},
    {"Japanese Postcard 100 x 148 mm", "1000 1480"},
    {"09 x 11 in", "2286 2794"},
    {"10 x 11 in", "2540 2794"},
    {"15 x 11 in", "3810 2794"},
    {"Envelope Invite 220 x 220 mm", "2200 2200"},
    {"--", "0000 0000"},
    {"--", "0000 0000"},
    {"Letter Extra 9 1/2 x 12 in", "2413 3048"},
    {"Legal Extra 9 1/2 x 15 in", "2413 3810"},
    {"Tabloid Extra 11.69 x 18 in", "2969 4572"},
    {"A4 Extra 9.27 x 12.69 in", "2355 3223"},
    {"Letter Transverse 8 1/2 x 11 in", "2159 2794"},
    {"A4 Transverse 210 x 297 mm", "2100 2970"},
    {"Letter Extra Transverse 9 1/2 x 12 in", "2413 3048"},
    {"Super A 227 x 356 mm", "2270 3560"},
    {"Super B 305 x 487 mm", "3050 4870"},
    {"Letter Plus 8 1/2 x 12.69 in", "2159 3223"},
    {"A4 Plus 210 x 330 mm", "2100 3300"},
    {"A5 Transverse 148 x 210 mm", "1480 2100"},
    {"B5 (JIS) Transverse 182 x 257 mm", "1820 2570"},
    {"A3 Extra 322 x 445 mm", "3220 4450"},
    {"A5 Extra 174 x 235 mm", "1740 2350"},
    {"B5 (ISO) Extra 201 x 276 mm", "2010 2760"},
    {"A2 420 x 594 mm", "4200 5940"},
    {"A3 Transverse 297 x 420 mm", "2970 4200"},
    {"A3 Extra Transverse 322 x 445 mm", "3220 4450"},
};
// Bounds both the name and the size range in paper_text, so a code that has a name entry also has
// a size entry.
constexpr int PAPER_CODES = sizeof(paper_table) / sizeof(paper_table[0]);
// Stops the build when a row is added or lost, because the codes after it would take a neighbour's
// size. It checks the number of rows, not their order.
static_assert(PAPER_CODES == 69, "the paper table holds the codes 0 to 68");

// Index = paper bin code, so the order matters here too: bin 4 gives "Manual" and bin 7
// "Automatic".
const char* const source_table[] = {
    "Default (printer settings)", "Upper", "Lower", "Middle", "Manual", "Envelope", "Envelope Manual", "Automatic",
    "Tractor", "Small Format", "Large Format", "Large Capacity", "Special A", "Special B", "Cassette", "Form Source",
};
// Follows the array, so a source appended at its end is served without another change.
constexpr int SOURCE_COUNT = sizeof(source_table) / sizeof(source_table[0]);

}  // namespace

namespace print_strings {

// Tests the three id ranges in turn. Size id 7609 lies in the second, gives index 9 and returns
// "2100 2970"; source id 7702 gives bin 2, "Lower". An id outside them, such as 7569, falls
// through to null.
const char* paper_text(int id) {
  if (id >= PAPER_NAME_BASE && id < PAPER_NAME_BASE + PAPER_CODES) return paper_table[id - PAPER_NAME_BASE].name;
  if (id >= PAPER_SIZE_BASE && id < PAPER_SIZE_BASE + PAPER_CODES) {
    const char* size = paper_table[id - PAPER_SIZE_BASE].size;
    // The custom paper's empty size becomes null, so a null test is enough to notice it. Codes 48
    // and 49 hold "0000 0000", which is not empty: that text is returned and reads as zero by
    // zero.
    return size[0] ? size : nullptr;
  }
  if (id >= PAPER_SOURCE_BASE && id < PAPER_SOURCE_BASE + SOURCE_COUNT) return source_table[id - PAPER_SOURCE_BASE];
  return nullptr;
}

}  // namespace print_strings
