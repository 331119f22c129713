// The option records of the document converters: metafile and slides, text,
// RTF and PDF to print image, and PDF to HTML. The translation front end
// keeps one stored copy of each and hands the converters theirs.
#pragma once
#include <cstdint>

// Metafile (and PowerPoint slide) to HTML.
struct mth_options_s {
  int32_t add_page_breaks;
  int32_t include_html_header;
  int32_t create_images;
  uint32_t image_type;  // file-type code: 12294 JPEG, 12293 GIF
  char image_sub_path[256];
  char image_base_filename[256];
  int32_t image_width;
  int32_t image_quality;
  int32_t use_powerpoint_jpeg;
  int32_t create_text;
  int32_t text_position;
  int32_t text_display_mode;
  uint32_t text_font_size;  // packed measure
  char text_font_color[64];
  char text_font_family[128];
  int32_t convert_single_file_only;
  uint32_t default_dtd;
};

// Text to HTML. `flags` carries the conversion flags to the converter.
struct tth_options_s {
  int32_t conversion_mode;
  int32_t tab_size;
  int32_t xml_character_entities;
  int32_t assume_utf8;
  char preformatted_font_name[64];
  uint32_t preformatted_font_size;  // packed measures from here on
  char preformatted_class[64];
  uint32_t preformatted_margin_top;
  uint32_t preformatted_margin_right;
  uint32_t preformatted_margin_bottom;
  uint32_t preformatted_margin_left;
  char simple_font_name[64];
  uint32_t simple_font_size;
  int32_t dtd_type_code;
  uint32_t flags;
};

// RTF to print image.
struct rpi_options_s {
  int32_t horizontal_scaling;
  int32_t vertical_scaling;
  int32_t table_financial_mode;  // not stored: 1 = financial treatment of table cells
  int32_t revision_mode;
  int32_t default_row_to_bottom;
  int32_t right_align_to_decimal;
  uint32_t default_page_width;  // packed measure
  int32_t insert_headers_and_footers;
  int32_t page_depth_pad_lines;
  int32_t add_soft_page_breaks;
};

// PDF to print image.
struct ppi_options_s {
  int32_t horizontal_scaling;
  int32_t vertical_scaling;
  int32_t text_snap;
  int32_t use_lexicon;
  int32_t display_clipped;
  int32_t reserved_1;
  int32_t reduce_leaders;
};

// PDF to HTML. `flags` carries the conversion flags to the converter.
struct pth_options_s {
  int32_t reserved_1[2];
  int32_t export_off_page;
  int32_t reserved_2;
  int32_t use_fixed_size_pages;
  int32_t convert_columns_to_paras;
  uint32_t maximum_margin_size;  // packed measure, -1 default
  uint32_t maximum_indent_size;  // packed measure, -1 default
  int32_t remove_negative_margins_indents;
  uint32_t image_type;  // file-type code
  int32_t jpeg_quality;
  uint16_t jpeg_dpi;
  char image_sub_path[256];
  char image_base_filename[258];
  int32_t preserve_background_colors;
  int32_t preserve_text_colors;
  int32_t reserved_3;
  uint32_t flags;
};

// The records are compared byte for byte: none may hold padding.
static_assert(sizeof(mth_options_s) == 13 * 4 + 256 + 256 + 64 + 128);
static_assert(sizeof(tth_options_s) == 12 * 4 + 3 * 64);
static_assert(sizeof(rpi_options_s) == 10 * 4);
static_assert(sizeof(ppi_options_s) == 7 * 4);
static_assert(sizeof(pth_options_s) == 15 * 4 + 2 + 256 + 258);
