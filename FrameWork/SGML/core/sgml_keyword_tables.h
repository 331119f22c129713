// The keyword list tables (library-internal): reading lists by attribute
// value type and writing lists by token, sorted by token.
#pragma once
#include <cstdint>

namespace sgml_keywords {

// The lists lie in one packed block (no relocation at load): a list is
// named by its number and read through `list`, which gives its texts as
// pointers (made on first use), or null for a number out of range.
enum list_number : uint16_t {
    align_image_list, align_caption_list, align_table_list, align_cell_list, align_other_list, input_type_list,
    scope_list, shape_list, list_numbering_list, frame_list, rules_list, bullet_list, attr_write_0_list,
    attr_write_1_list, attr_write_2_list, attr_write_3_list, attr_write_4_list, attr_write_5_list,
    attr_write_6_list, attr_write_7_list, attr_write_8_list, attr_write_9_list, attr_write_10_list,
    attr_write_11_list, attr_write_12_list, attr_write_13_list, attr_write_14_list, attr_write_15_list,
    attr_write_16_list, attr_write_17_list, attr_write_18_list, attr_write_19_list, attr_write_20_list,
    attr_write_21_list, attr_write_22_list, attr_write_23_list, css_write_0_list, css_write_1_list,
    css_write_2_list, css_write_3_list, css_write_4_list, css_write_5_list, css_write_6_list, css_write_7_list,
    css_write_8_list, css_write_9_list, css_write_10_list, css_write_11_list, css_write_12_list, css_write_13_list,
    css_write_14_list, css_write_15_list, css_write_16_list, css_write_17_list, css_write_18_list,
    css_write_19_list, css_write_20_list, css_write_21_list, css_write_22_list, css_write_23_list,
    css_write_24_list, css_write_25_list, css_write_26_list, css_write_27_list, css_write_28_list,
    css_write_29_list, css_write_30_list, css_write_31_list, css_write_32_list, css_write_33_list,
    css_write_34_list, css_write_35_list, css_write_36_list, css_write_37_list, css_write_38_list,
    css_write_39_list, css_write_40_list, css_write_41_list, css_write_42_list, css_write_43_list,
    css_write_44_list, css_write_45_list, css_write_46_list, css_write_47_list, css_write_48_list,
    css_write_49_list, css_write_50_list, css_write_51_list, css_write_52_list, css_write_53_list,
    css_write_54_list, css_write_55_list, css_write_56_list, css_write_57_list, css_write_58_list,
    css_write_59_list, css_write_60_list, css_write_61_list, css_write_62_list, css_write_63_list,
    css_write_64_list, css_write_65_list, css_write_66_list, css_write_67_list, css_write_68_list,
    css_write_69_list, css_write_70_list, css_write_71_list, css_write_72_list, css_write_73_list,
    css_write_74_list, css_write_75_list, css_write_76_list, css_write_77_list, css_write_78_list,
    css_write_79_list, css_write_80_list, css_write_81_list, css_write_82_list, css_write_83_list,
    css_write_84_list, css_write_85_list, css_write_86_list, css_write_87_list, css_write_88_list,
    css_write_89_list, css_write_90_list, css_write_91_list, css_write_92_list, css_write_93_list,
    css_write_94_list, css_write_95_list, css_write_96_list, css_write_97_list, css_write_98_list,
    css_write_99_list, css_write_100_list, css_write_101_list, css_write_102_list,
};
const char* const* list(int number);

struct keyword_list_row {
  uint32_t token;
  uint16_t list;
};

extern const keyword_list_row attribute_write_lists[];
extern const int attribute_write_list_count;
extern const keyword_list_row css_write_lists[];
extern const int css_write_list_count;

}  // namespace sgml_keywords
