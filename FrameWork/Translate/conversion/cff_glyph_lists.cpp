// Glyph-name list B of the CFF reader: names outside the standard strings
// with their characters. The dingbat names a1 to a206 carry the values of
// the glyph list for the ITC Zapf Dingbats font (a80 and a113 to a116 are
// not in it): each glyph's code in the font's built-in encoding, as
// fonts-urw-base35's D050000L gives it, through the layout of the Unicode
// Dingbats block, which follows that encoding.
#include "FrameWork/Translate/conversion/cff_to_otf_converter.h"

#include <array>

#include "FrameWork/Support/core/packed_texts.h"

namespace {

// Read when the program is compiled only: the names go into one block.
constexpr cff_named_code_s cff_glyph_list_b_rows[] = {
    {"quotesingle", 0x0027}, {"grave", 0x0060}, {"asciigrave", 0x0060}, {"nbspace", 0x00A0},
    {"nonbreakingspace", 0x00A0}, {"brokenbar", 0x00A6}, {"dieresis", 0x00A8}, {"diaeresis", 0x00A8},
    {"asciidieresis", 0x00A8}, {"copyright", 0x00A9}, {"circlecopyrt", 0x00A9}, {"ordfeminine", 0x00AA},
    {"sfthyphen", 0x00AD}, {"softhyphen", 0x00AD}, {"a1", 0x2701}, {"a2", 0x2702}, {"a3", 0x2704}, {"a4", 0x260E},
    {"a5", 0x2706}, {"a6", 0x271D}, {"a7", 0x271E}, {"a8", 0x271F}, {"a9", 0x2720}, {"a10", 0x2721},
    {"a11", 0x261B}, {"a12", 0x261E}, {"a13", 0x270C}, {"a14", 0x270D}, {"a15", 0x270E}, {"a16", 0x270F},
    {"a17", 0x2711}, {"a18", 0x2712}, {"a19", 0x2713}, {"a20", 0x2714}, {"a21", 0x2715}, {"a22", 0x2716},
    {"a23", 0x2717}, {"a24", 0x2718}, {"a25", 0x2719}, {"a26", 0x271A}, {"a27", 0x271B}, {"a28", 0x271C},
    {"a29", 0x2722}, {"a30", 0x2723}, {"a31", 0x2724}, {"a32", 0x2725}, {"a33", 0x2726}, {"a34", 0x2727},
    {"a35", 0x2605}, {"a36", 0x2729}, {"a37", 0x272A}, {"a38", 0x272B}, {"a39", 0x272C}, {"a40", 0x272D},
    {"a41", 0x272E}, {"a42", 0x272F}, {"a43", 0x2730}, {"a44", 0x2731}, {"a45", 0x2732}, {"a46", 0x2733},
    {"a47", 0x2734}, {"a48", 0x2735}, {"a49", 0x2736}, {"a50", 0x2737}, {"a51", 0x2738}, {"a52", 0x2739},
    {"a53", 0x273A}, {"a54", 0x273B}, {"a55", 0x273C}, {"a56", 0x273D}, {"a57", 0x273E}, {"a58", 0x273F},
    {"a59", 0x2740}, {"a60", 0x2741}, {"a61", 0x2742}, {"a62", 0x2743}, {"a63", 0x2744}, {"a64", 0x2745},
    {"a65", 0x2746}, {"a66", 0x2747}, {"a67", 0x2748}, {"a68", 0x2749}, {"a69", 0x274A}, {"a70", 0x274B},
    {"a71", 0x25CF}, {"a72", 0x274D}, {"a73", 0x25A0}, {"a74", 0x274F}, {"a75", 0x2751}, {"a76", 0x25B2},
    {"a77", 0x25BC}, {"a78", 0x25C6}, {"a79", 0x2756}, {"a81", 0x25D7}, {"a82", 0x2758}, {"a83", 0x2759},
    {"a84", 0x275A}, {"a85", 0x276F}, {"a86", 0x2771}, {"a87", 0x2772}, {"a88", 0x2773}, {"a89", 0x2768},
    {"a90", 0x2769}, {"a91", 0x276C}, {"a92", 0x276D}, {"a93", 0x276A}, {"a94", 0x276B}, {"a95", 0x2774},
    {"a96", 0x2775}, {"a97", 0x275B}, {"a98", 0x275C}, {"a99", 0x275D}, {"a100", 0x275E}, {"a101", 0x2761},
    {"a102", 0x2762}, {"a103", 0x2763}, {"a104", 0x2764}, {"a105", 0x2710}, {"a106", 0x2765}, {"a107", 0x2766},
    {"a108", 0x2767}, {"a109", 0x2660}, {"a110", 0x2665}, {"a111", 0x2666}, {"a112", 0x2663}, {"a117", 0x2709},
    {"a118", 0x2708}, {"a119", 0x2707}, {"a120", 0x2460}, {"a121", 0x2461}, {"a122", 0x2462}, {"a123", 0x2463},
    {"a124", 0x2464}, {"a125", 0x2465}, {"a126", 0x2466}, {"a127", 0x2467}, {"a128", 0x2468}, {"a129", 0x2469},
    {"a130", 0x2776}, {"a131", 0x2777}, {"a132", 0x2778}, {"a133", 0x2779}, {"a134", 0x277A}, {"a135", 0x277B},
    {"a136", 0x277C}, {"a137", 0x277D}, {"a138", 0x277E}, {"a139", 0x277F}, {"a140", 0x2780}, {"a141", 0x2781},
    {"a142", 0x2782}, {"a143", 0x2783}, {"a144", 0x2784}, {"a145", 0x2785}, {"a146", 0x2786}, {"a147", 0x2787},
    {"a148", 0x2788}, {"a149", 0x2789}, {"a150", 0x278A}, {"a151", 0x278B}, {"a152", 0x278C}, {"a153", 0x278D},
    {"a154", 0x278E}, {"a155", 0x278F}, {"a156", 0x2790}, {"a157", 0x2791}, {"a158", 0x2792}, {"a159", 0x2793},
    {"a160", 0x2794}, {"a161", 0x2192}, {"a162", 0x27A3}, {"a163", 0x2194}, {"a164", 0x2195}, {"a165", 0x2799},
    {"a166", 0x279B}, {"a167", 0x279C}, {"a168", 0x279D}, {"a169", 0x279E}, {"a170", 0x279F}, {"a171", 0x27A0},
    {"a172", 0x27A1}, {"a173", 0x27A2}, {"a174", 0x27A4}, {"a175", 0x27A5}, {"a176", 0x27A6}, {"a177", 0x27A7},
    {"a178", 0x27A8}, {"a179", 0x27A9}, {"a180", 0x27AB}, {"a181", 0x27AD}, {"a182", 0x27AF}, {"a183", 0x27B2},
    {"a184", 0x27B3}, {"a185", 0x27B5}, {"a186", 0x27B8}, {"a187", 0x27BA}, {"a188", 0x27BB}, {"a189", 0x27BC},
    {"a190", 0x27BD}, {"a191", 0x27BE}, {"a192", 0x279A}, {"a193", 0x27AA}, {"a194", 0x27B6}, {"a195", 0x27B9},
    {"a196", 0x2798}, {"a197", 0x27B4}, {"a198", 0x27B7}, {"a199", 0x27AC}, {"a200", 0x27AE}, {"a201", 0x27B1},
    {"a202", 0x2703}, {"a203", 0x2750}, {"a204", 0x2752}, {"a205", 0x276E}, {"a206", 0x2770}, {"f_f", 0xFB00},
    {"f_f_i", 0xFB03}, {"f_f_l", 0xFB04},
};
// The row count is a compile-time constant because it sizes both column arrays below. A row added
// to the table changes the arrays and the public count with it.
constexpr size_t CFF_LIST_B_SIZE = std::size(cff_glyph_list_b_rows);

// Splits the names out of the rows into an array of their own, in row order. The code column is
// built in the same order, and that shared order is what ties a name to its character: position n
// in one column belongs to position n in the other.
constexpr std::array<const char*, CFF_LIST_B_SIZE> cff_list_b_name_column() {
  // The empty braces are needed because a constexpr function before C++20 may not leave a local
  // uninitialised, even when the loop fills it at once.
  std::array<const char*, CFF_LIST_B_SIZE> names{};
  for (size_t n = 0; n < names.size(); ++n) names[n] = cff_glyph_list_b_rows[n].name;
  return names;
}

// Takes the codes out of the same rows. Sixteen bits are enough for the list, whose largest code
// is 0xFB04 for f_f_l.
constexpr std::array<uint16_t, CFF_LIST_B_SIZE> cff_list_b_code_column() {
  std::array<uint16_t, CFF_LIST_B_SIZE> codes{};
  for (size_t n = 0; n < codes.size(); ++n) codes[n] = cff_glyph_list_b_rows[n].code;
  return codes;
}

// Being constexpr, this array is worked out by the compiler, and its one use here is as the input
// of the packing on the next line. Lookups read the packed texts instead.
constexpr auto cff_list_b_names = cff_list_b_name_column();
// Indexed by row number like the code column, so packing must not reorder or drop names.
constexpr auto cff_list_b_name_texts = CADREL_PACKED_TEXTS(cff_list_b_names);
constexpr auto cff_list_b_codes = cff_list_b_code_column();

}  // namespace

// A const object at namespace scope is private to its source file by default; extern gives it
// external linkage, so that the CFF reader can use the count for its loop and for reserving its
// table.
extern const int cff_glyph_list_b_count = static_cast<int>(CFF_LIST_B_SIZE);

// Puts a name and its code together again from the two columns and returns the pair by value.
// Valid indexes run from 0 to the count less one; index 14, for example, gives a1 with 0x2701. The
// rows are not in alphabetical order, so a caller that wants to search by name has to sort them
// first, as build_glyph_table does.
cff_named_code_s cff_glyph_list_b(int index) {
  // The test for a negative index has to come before the conversion to size_t below, which would
  // turn -1 into a huge position. An index outside the list gives a null name, which a caller can
  // tell from a real row.
  if (index < 0 || index >= cff_glyph_list_b_count) return {nullptr, 0};
  return {cff_list_b_name_texts[size_t(index)], cff_list_b_codes[size_t(index)]};
}
