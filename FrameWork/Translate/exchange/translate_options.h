// The conversion option sets of the translation front end: the HTML clean-up
// and Excel import records beside the converters' own, and translate_options,
// which keeps the process's current set of each kind and reads them from
// parameter strings; translate_dll_options keeps them in the settings.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/dll_settings.h"
#include "FrameWork/Translate/conversion/conversion_options.h"

// The font-size mapping of the HTML clean-up: four bands of {lower bound,
// upper bound (0 unbounded), size to use}, all packed measures.
struct hth_font_size_band_s {
  uint32_t lower;
  uint32_t upper;
  uint32_t size;
};
constexpr int HTH_FONT_SIZE_BANDS = 4;
struct hth_font_size_s {
  hth_font_size_band_s band[HTH_FONT_SIZE_BANDS];
};

// HTML to HTML clean-up. `flags` carries the conversion flags.
struct hth_options_s {
  int32_t assume_utf8;
  int32_t translate_font_names;
  int32_t css_palette_to_inline;
  int32_t process_background_colors;
  int32_t process_background_images;
  int32_t import_picture_data;
  char image_sub_path[256];
  char image_base_filename[260];
  int32_t use_mso_source_image;
  int32_t revision_mode;
  int32_t deltaview_revisions;
  int32_t remove_negative_margins;
  int32_t remove_all_style_data;
  int32_t remove_cell_height;
  int32_t remove_cell_padding;
  int32_t remove_page_breaks;
  int32_t remove_letter_word_spacing;
  int32_t remove_line_height_spacing;
  int32_t font_color_to_default;
  int32_t remove_vertical_lines;
  int32_t fill_empty_cells;
  int32_t table_widths_as_percentages;
  int32_t convert_hangs_to_tables;
  int32_t convert_lists_to_tables;
  int32_t right_align_financial_cells;
  int32_t para_spacing_mode;
  uint32_t para_spacing_value;  // packed measure
  int32_t multiple_paragraphs_after;
  int32_t remove_blank_paragraphs;
  int32_t add_soft_page_breaks;
  int32_t convert_typed_soft_hyphens;
  int32_t import_id_names;
  int32_t import_anchor_names;
  int32_t import_hyperlinks;
  int32_t import_title;
  int32_t font_size_range_flag;
  hth_font_size_s font_size_range;
  char default_font_name[64];
  int32_t include_html_header;
  int32_t selected_area_only;
  uint32_t reserved[7];
  uint32_t default_dtd;
  uint32_t flags;
};

// Excel import: lives for the process only, never in the settings.
struct eii_options_s {
  char image_sub_path[4096];
  char image_base_filename[4096];
  int32_t reserved;
  char text[4608];
};

static_assert(sizeof(hth_options_s) == 45 * 4 + 12 * 4 + 256 + 260 + 64);
static_assert(sizeof(eii_options_s) == 4096 + 4096 + 4 + 4608);

// The text form of the font-size bands: "v1.0-4" and twelve ",0x%08X",
// 138 characters and the NUL.
constexpr int FSR_TEXT_SIZE = 144;

// The stored sets. Every operation answers 0 unless it says otherwise.
class translate_options {
 public:
  static int set_hth_defaults(hth_options_s* options);
  static int set_mth_defaults(mth_options_s* options);
  static int set_tth_defaults(tth_options_s* options);
  static int set_default_fsr(hth_font_size_s* bands);

  static int get_hth_options(hth_options_s* options);
  static int get_mth_options(mth_options_s* options);
  static int get_tth_options(tth_options_s* options);
  static int get_rpi_options(rpi_options_s* options);
  static int get_ppi_options(ppi_options_s* options);
  static int get_pth_options(pth_options_s* options);
  static int get_eii_options(eii_options_s* options);

  static int set_hth_options(const hth_options_s* options);
  static int set_mth_options(const mth_options_s* options);
  static int set_tth_options(const tth_options_s* options);
  static int set_rpi_options(const rpi_options_s* options);
  static int set_ppi_options(const ppi_options_s* options);
  static int set_pth_options(const pth_options_s* options);
  static int set_eii_options(const eii_options_s* options);

  // 0 when the record equals the stored set, else ERROR_SOFT.
  static int compare_hth_options(const hth_options_s* options);
  static int compare_mth_options(const mth_options_s* options);
  static int compare_rpi_options(const rpi_options_s* options);
  static int compare_ppi_options(const ppi_options_s* options);
  static int compare_pth_options(const pth_options_s* options);
  static int compare_eii_options(const eii_options_s* options);

  // A parameter string applied to the caller's record ("Defaults: true"
  // first resets it); the stored set is not touched.
  static int set_hth_options(const char* text, hth_options_s* options);
  static int set_mth_options(const char* text, mth_options_s* options);
  static int set_tth_options(const char* text, tth_options_s* options);

  // ERROR_SYNTAX unless the text is "v1.0-4" and twelve numbers; the bands
  // are written only on success.
  static int string_to_fsr(const char* text, hth_font_size_s* bands);
  // The text form into a buffer of at least FSR_TEXT_SIZE bytes.
  static int fsr_to_string(const hth_font_size_s* bands, char* text);

  // The options dialog: kinds 0 RPI, 1 and 2 HTH, 3 MTH, 4 PPI, 5 PTH, 6 TTH
  // with a set edit only that set; any other kind without one edits every
  // stored set. 0 after OK, the dialog's code after a cancel.
  static int options_query(int kind, void* set, const char* caption);

  // The one-time settings upgrades done; bit 0: the PDF print image's
  // vertical scaling has been reset.
  static uint32_t upgrade_flags;
};

// Builds the "Translate" options page of the settings dialog (the option
// pages' container).
using translate_query_page_factory = void* (*)();

// The module's settings: the stored sets as section "Translate-Import".
class translate_dll_options : public dll_settings {
 public:
  translate_dll_options();
  int set_defaults() override;
  int set_parameters(const char* text) override;
  int get_parameters(xStringPool* pool) override;
  void* get_query_page(int index, uint32_t mode, int option) override;

  static translate_query_page_factory query_page_factory;
};

// The module's one settings object.
translate_dll_options* translate_settings();
