// The keyword tables of the three parameter-string parsers and the keys of
// section "Translate-Import", in the orders the parsers and the settings use.
#include "FrameWork/Translate/exchange/translate_options_detail.h"

#include "FrameWork/Support/core/packed_texts.h"

namespace translate_detail {

// The rows below are read when the program is compiled only: packed_rows
// keeps their texts in one block and makes each table on its first use.
namespace {

// Gives the byte offset of a member, the only link from a row to the option it sets. A reordered
// struct needs no change here, and a renamed or removed member stops the build. The offset carries
// no type, so the kind beside it has to suit the member's real type: the compiler does not compare
// the two. The records have to stay standard-layout, because offsetof is not guaranteed for other
// types.
#define TX_FIELD(record, field) offsetof(record, field)
// Expands to two initializers, the offset and the size, so a text row ends right after it while
// the other rows write their own 0 for the size. The size is that of the whole member in bytes,
// terminator included, and follows the struct when the member is resized.
#define TX_TEXT(record, field) offsetof(record, field), static_cast<int>(sizeof(record::field))

// Each row holds a keyword, the kind of its value, the member's offset in hth_options_s and, for
// texts, the member's size. The row with the null keyword has to stay last, because hth_keywords()
// hands out a pointer without a count. The members convert_typed_soft_hyphens and font_size_range
// have a settings key but no keyword, while default_dtd has a keyword but no settings key. The two
// paragraph keywords name their own members, unlike the crossed settings keys, so a pairing must
// not be copied from one table to the other.
constexpr option_keyword_s hth_keyword_rows[] = {
    {"AssumeUTF-8", fk_flag, TX_FIELD(hth_options_s, assume_utf8), 0},
    {"TranslateFontNames", fk_flag, TX_FIELD(hth_options_s, translate_font_names), 0},
    {"CSSPaletteToInline", fk_flag, TX_FIELD(hth_options_s, css_palette_to_inline), 0},
    {"ProcessBackgroundColors", fk_flag, TX_FIELD(hth_options_s, process_background_colors), 0},
    {"ProcessBackgroundImages", fk_flag, TX_FIELD(hth_options_s, process_background_images), 0},
    {"ImportPictureData", fk_flag, TX_FIELD(hth_options_s, import_picture_data), 0},
    {"ImageSubPath", fk_text, TX_TEXT(hth_options_s, image_sub_path)},
    {"ImageBaseFilename", fk_text, TX_TEXT(hth_options_s, image_base_filename)},
    {"UseMSOSourceImage", fk_flag, TX_FIELD(hth_options_s, use_mso_source_image), 0},
    {"RevisionMode", fk_int, TX_FIELD(hth_options_s, revision_mode), 0},
    {"DeltaViewRevisions", fk_int, TX_FIELD(hth_options_s, deltaview_revisions), 0},
    {"RemoveNegativeMargins", fk_flag, TX_FIELD(hth_options_s, remove_negative_margins), 0},
    {"RemoveAllStyleData", fk_flag, TX_FIELD(hth_options_s, remove_all_style_data), 0},
    {"RemoveCellHeight", fk_flag, TX_FIELD(hth_options_s, remove_cell_height), 0},
    {"RemoveCellPadding", fk_flag, TX_FIELD(hth_options_s, remove_cell_padding), 0},
    {"RemovePageBreaks", fk_flag, TX_FIELD(hth_options_s, remove_page_breaks), 0},
    {"RemoveLetterWordSpacing", fk_flag, TX_FIELD(hth_options_s, remove_letter_word_spacing), 0},
    {"RemoveLineHeightSpacing", fk_flag, TX_FIELD(hth_options_s, remove_line_height_spacing), 0},
    {"FontColorToDefault", fk_flag, TX_FIELD(hth_options_s, font_color_to_default), 0},
    {"RemoveVerticalLines", fk_flag, TX_FIELD(hth_options_s, remove_vertical_lines), 0},
    {"FillEmptyCells", fk_flag, TX_FIELD(hth_options_s, fill_empty_cells), 0},
    {"TableWidthsAsPercentages", fk_flag, TX_FIELD(hth_options_s, table_widths_as_percentages), 0},
    {"ConvertHangsToTables", fk_flag, TX_FIELD(hth_options_s, convert_hangs_to_tables), 0},
    {"ConvertListsToTables", fk_flag, TX_FIELD(hth_options_s, convert_lists_to_tables), 0},
    {"RightAlignFinancialCells", fk_flag, TX_FIELD(hth_options_s, right_align_financial_cells), 0},
    {"ParaSpacingMode", fk_int, TX_FIELD(hth_options_s, para_spacing_mode), 0},
    {"ParaSpacingValue", fk_word, TX_FIELD(hth_options_s, para_spacing_value), 0},
    {"MultipleParagraphsAfter", fk_flag, TX_FIELD(hth_options_s, multiple_paragraphs_after), 0},
    {"RemoveBlankParagraphs", fk_flag, TX_FIELD(hth_options_s, remove_blank_paragraphs), 0},
    {"AddSoftPageBreaks", fk_flag, TX_FIELD(hth_options_s, add_soft_page_breaks), 0},
    {"ImportIDNames", fk_flag, TX_FIELD(hth_options_s, import_id_names), 0},
    {"ImportAnchorNames", fk_flag, TX_FIELD(hth_options_s, import_anchor_names), 0},
    {"ImportHyperlinks", fk_flag, TX_FIELD(hth_options_s, import_hyperlinks), 0},
    {"ImportTitle", fk_flag, TX_FIELD(hth_options_s, import_title), 0},
    {"FontSizeRangeFlag", fk_flag, TX_FIELD(hth_options_s, font_size_range_flag), 0},
    {"DefaultFontName", fk_text, TX_TEXT(hth_options_s, default_font_name)},
    {"IncludeHTMLHeader", fk_flag, TX_FIELD(hth_options_s, include_html_header), 0},
    {"SelectedAreaOnly", fk_flag, TX_FIELD(hth_options_s, selected_area_only), 0},
    {"DefaultDTD", fk_word, TX_FIELD(hth_options_s, default_dtd), 0},
    {nullptr, fk_int, 0, 0},
};

// Laid out like the table above, with offsets into mth_options_s and the same null row at the end.
// Some members go by another name in the settings: create_images is "CreateImages" here and "MTH
// Meta to Image Enabled" there, and image_width is "ImageWidth" here and "MTH Scale to Width"
// there. Match the two tables by member, not by text. The members include_html_header,
// convert_single_file_only and default_dtd have a keyword only, so the settings table does not
// carry them.
constexpr option_keyword_s mth_keyword_rows[] = {
    {"AddPageBreaks", fk_flag, TX_FIELD(mth_options_s, add_page_breaks), 0},
    {"IncludeHTMLHeader", fk_flag, TX_FIELD(mth_options_s, include_html_header), 0},
    {"CreateImages", fk_flag, TX_FIELD(mth_options_s, create_images), 0},
    {"ImageType", fk_word, TX_FIELD(mth_options_s, image_type), 0},
    {"ImageSubPath", fk_text, TX_TEXT(mth_options_s, image_sub_path)},
    {"ImageBaseFilename", fk_text, TX_TEXT(mth_options_s, image_base_filename)},
    {"ImageWidth", fk_int, TX_FIELD(mth_options_s, image_width), 0},
    {"ImageQuality", fk_int, TX_FIELD(mth_options_s, image_quality), 0},
    {"UsePowerPointJPEG", fk_flag, TX_FIELD(mth_options_s, use_powerpoint_jpeg), 0},
    {"CreateText", fk_flag, TX_FIELD(mth_options_s, create_text), 0},
    {"TextPosition", fk_int, TX_FIELD(mth_options_s, text_position), 0},
    {"TextDisplayMode", fk_int, TX_FIELD(mth_options_s, text_display_mode), 0},
    {"TextFontSize", fk_word, TX_FIELD(mth_options_s, text_font_size), 0},
    {"TextFontColor", fk_text, TX_TEXT(mth_options_s, text_font_color)},
    {"TextFontFamily", fk_text, TX_TEXT(mth_options_s, text_font_family)},
    {"ConvertSingleFileOnly", fk_flag, TX_FIELD(mth_options_s, convert_single_file_only), 0},
    {"DefaultDTD", fk_word, TX_FIELD(mth_options_s, default_dtd), 0},
    {nullptr, fk_int, 0, 0},
};

// The same 14 members appear here and under the TTH settings keys, so a new option of this set
// normally needs a row in both. The kinds differ for six of them: the two font sizes and the four
// margins are fk_word here and fk_css in the settings. Both rows address the same member, so a
// change to its type touches both kinds.
constexpr option_keyword_s tth_keyword_rows[] = {
    {"ConversionMode", fk_int, TX_FIELD(tth_options_s, conversion_mode), 0},
    {"TabSize", fk_int, TX_FIELD(tth_options_s, tab_size), 0},
    {"XMLCharacterEntities", fk_flag, TX_FIELD(tth_options_s, xml_character_entities), 0},
    {"AssumeUTF-8", fk_flag, TX_FIELD(tth_options_s, assume_utf8), 0},
    {"PreformattedFontName", fk_text, TX_TEXT(tth_options_s, preformatted_font_name)},
    {"PreformattedFontSize", fk_word, TX_FIELD(tth_options_s, preformatted_font_size), 0},
    {"PreformattedClass", fk_text, TX_TEXT(tth_options_s, preformatted_class)},
    {"PreformattedMarginTop", fk_word, TX_FIELD(tth_options_s, preformatted_margin_top), 0},
    {"PreformattedMarginRight", fk_word, TX_FIELD(tth_options_s, preformatted_margin_right), 0},
    {"PreformattedMarginBottom", fk_word, TX_FIELD(tth_options_s, preformatted_margin_bottom), 0},
    {"PreformattedMarginLeft", fk_word, TX_FIELD(tth_options_s, preformatted_margin_left), 0},
    {"SimpleFontName", fk_text, TX_TEXT(tth_options_s, simple_font_name)},
    {"SimpleFontSize", fk_word, TX_FIELD(tth_options_s, simple_font_size), 0},
    {"DTDTypeCode", fk_int, TX_FIELD(tth_options_s, dtd_type_code), 0},
    {nullptr, fk_int, 0, 0},
};

// Longest texts the settings read: 255 characters unless the key says less.
constexpr int TX_TEXT_LIMIT = 255;
// Used for the font name, color and class name keys. A text of 63 characters takes 64 with its
// terminator, so the members behind these keys need at least that much room. Unlike the sizes from
// TX_TEXT, this limit is written by hand and does not follow a member that is resized.
constexpr int TX_NAME_LIMIT = 63;
// Used by "MTH Font Name" alone, whose member text_font_family gets a longer limit than the other
// font names: 127 characters, or 128 with the terminator.
constexpr int TX_FAMILY_LIMIT = 127;

// Takes the kind last but stores it third, because a settings row is ordered key, set, kind,
// offset, limit. The offset counts from the start of the record that the set stands for, so set
// and record have to belong together. A mismatched pair still compiles and would point into the
// wrong struct. The limit is 0 because only text rows use one.
#define TX_KEY(key, set, record, field, kind) {key, set, kind, offsetof(record, field), 0}
// Fixes the kind to fk_text and takes the limit from the row. There are no per-set shorthands for
// texts, so each such row names both the set and the record, and the two have to be kept in step
// by hand.
#define TX_KEY_TEXT(key, set, record, field, limit) {key, set, fk_text, offsetof(record, field), limit}
// This and the five shorthands below tie a set to its record, so that a row cannot mix them. For
// example, TX_HTH("HTH Assume UTF-8", assume_utf8, fk_int) becomes {"HTH Assume UTF-8", set_hth,
// fk_int, offsetof(hth_options_s, assume_utf8), 0}. The prefix in the key text is plain text and
// is not checked against the macro.
#define TX_HTH(key, field, kind) TX_KEY(key, set_hth, hth_options_s, field, kind)
// The member image_type exists in both mth_options_s and pth_options_s, so a row using the wrong
// one of these two shorthands would still compile and set the other record's option.
#define TX_MTH(key, field, kind) TX_KEY(key, set_mth, mth_options_s, field, kind)
// Shares the member name assume_utf8 with the HTH set, where the keys differ as well: "TTH
// Incoming Stream as UTF" here, "HTH Assume UTF-8" there.
#define TX_TTH(key, field, kind) TX_KEY(key, set_tth, tth_options_s, field, kind)
// Rows of this set have no keyword table in this file: the settings keys are the only names given
// here to the members of rpi_options_s.
#define TX_RPI(key, field, kind) TX_KEY(key, set_rpi, rpi_options_s, field, kind)
// The members horizontal_scaling and vertical_scaling are also in rpi_options_s, so for these two
// the compiler would not notice TX_RPI and TX_PPI being swapped.
#define TX_PPI(key, field, kind) TX_KEY(key, set_ppi, ppi_options_s, field, kind)
// Its rows use the widest mix of kinds: fk_int, fk_word, fk_css and, for jpeg_dpi alone, fk_u16.
// Pick the kind by the member's type when adding one, since the offset says nothing about width.
#define TX_PTH(key, field, kind) TX_KEY(key, set_pth, pth_options_s, field, kind)

// fk_word keys are the five written "0x%08X".
constexpr settings_key_s settings_key_rows[SETTINGS_KEY_COUNT] = {
    {"Upgrade Flags", set_module, fk_upgrade, 0, 0},
    TX_HTH("HTH Assume UTF-8", assume_utf8, fk_int),
    TX_HTH("HTH Translate Font Names", translate_font_names, fk_int),
    TX_HTH("HTH CSS Palette to Inline", css_palette_to_inline, fk_int),
    TX_HTH("HTH Process Background Colors", process_background_colors, fk_int),
    TX_HTH("HTH Process Background Images", process_background_images, fk_int),
    TX_HTH("HTH Import Picture Data", import_picture_data, fk_int),
    TX_KEY_TEXT("HTH Image Sub Path", set_hth, hth_options_s, image_sub_path, TX_TEXT_LIMIT),
    TX_KEY_TEXT("HTH Image Base Name Filename", set_hth, hth_options_s, image_base_filename, TX_TEXT_LIMIT),
    TX_HTH("HTH Use MSO Source Image", use_mso_source_image, fk_int),
    TX_HTH("HTH Revision Mode", revision_mode, fk_int),
    TX_HTH("HTH DeltaView Revisions", deltaview_revisions, fk_int),
    TX_HTH("HTH Remove Negative Margins", remove_negative_margins, fk_int),
    TX_HTH("HTH Remove All Style Data", remove_all_style_data, fk_int),
    TX_HTH("HTH Remove Cell Height", remove_cell_height, fk_int),
    TX_HTH("HTH Remove Cell Padding", remove_cell_padding, fk_int),
    TX_HTH("HTH Remove Page Breaks", remove_page_breaks, fk_int),
    TX_HTH("HTH Add Soft Page Breaks", add_soft_page_breaks, fk_int),
    TX_HTH("HTH Remove Letter/Word Spacing", remove_letter_word_spacing, fk_int),
    TX_HTH("HTH Remove Line Height Spacing", remove_line_height_spacing, fk_int),
    TX_HTH("HTH Font Color to Default", font_color_to_default, fk_int),
    TX_HTH("HTH Remove Vertical Lines", remove_vertical_lines, fk_int),
    TX_HTH("HTH Fill Empty Cells", fill_empty_cells, fk_int),
    TX_HTH("HTH Table Widths as Percentages", table_widths_as_percentages, fk_int),
    TX_HTH("HTH Convert Hangs to Tables", convert_hangs_to_tables, fk_int),
    TX_HTH("HTH Convert Lists to Tables", convert_lists_to_tables, fk_int),
    TX_HTH("HTH Right Align Financial Cells", right_align_financial_cells, fk_int),
    TX_HTH("HTH Para Spacing Mode", para_spacing_mode, fk_int),
    TX_HTH("HTH Para Spacing Value", para_spacing_value, fk_word),
    // The two paragraph keys are crossed: stored settings files use this pairing.
    TX_HTH("HTH Remove Blank Paragraphs", multiple_paragraphs_after, fk_int),
    TX_HTH("HTH Multiple Paragraphs After", remove_blank_paragraphs, fk_int),
    TX_HTH("HTH Convert Typed Soft Hyphens", convert_typed_soft_hyphens, fk_int),
    TX_HTH("HTH Import ID Names", import_id_names, fk_int),
    TX_HTH("HTH Import Anchor Names", import_anchor_names, fk_int),
    TX_HTH("HTH Import Hyperlinks", import_hyperlinks, fk_int),
    TX_HTH("HTH Import Title", import_title, fk_int),
    TX_HTH("HTH Font Size Range Flag", font_size_range_flag, fk_int),
    TX_HTH("HTH Size Range Table", font_size_range, fk_fsr),
    TX_KEY_TEXT("HTH Default Font Name", set_hth, hth_options_s, default_font_name, TX_NAME_LIMIT),
    TX_HTH("HTH Include HTML Header", include_html_header, fk_int),
    TX_HTH("HTH Selected Area Only", selected_area_only, fk_int),
    TX_RPI("RPI Horizontal Scaling", horizontal_scaling, fk_int),
    TX_RPI("RPI Vertical Scaling", vertical_scaling, fk_int),
    TX_RPI("RPI Revision Mode", revision_mode, fk_int),
    TX_RPI("RPI Default Row to Bottom", default_row_to_bottom, fk_int),
    TX_RPI("RPI Right Align to Decimal", right_align_to_decimal, fk_int),
    TX_RPI("RPI Default Page Width", default_page_width, fk_word),
    TX_RPI("RPI Page Depth Pad Lines", page_depth_pad_lines, fk_int),
    TX_RPI("RPI Insert Headers and Footers", insert_headers_and_footers, fk_int),
    TX_RPI("RPI Add Soft Page Breaks", add_soft_page_breaks, fk_int),
    TX_MTH("MTH Add Page Breaks", add_page_breaks, fk_int),
    TX_MTH("MTH Meta to Image Enabled", create_images, fk_int),
    TX_MTH("MTH Image Type", image_type, fk_word),
    TX_KEY_TEXT("MTH Image Sub Path", set_mth, mth_options_s, image_sub_path, TX_TEXT_LIMIT),
    TX_KEY_TEXT("MTH Image Base Filename", set_mth, mth_options_s, image_base_filename, TX_TEXT_LIMIT),
    TX_MTH("MTH Scale to Width", image_width, fk_int),
    TX_MTH("MTH JPEG Quality", image_quality, fk_int),
    TX_MTH("MTH Use PowerPoint JPG", use_powerpoint_jpeg, fk_int),
    TX_MTH("MTH Meta to Text Enabled", create_text, fk_int),
    TX_MTH("MTH Text Position Mode", text_position, fk_int),
    TX_MTH("MTH Display Mode", text_display_mode, fk_int),
    TX_MTH("MTH Font Size", text_font_size, fk_word),
    TX_KEY_TEXT("MTH Font Color", set_mth, mth_options_s, text_font_color, TX_NAME_LIMIT),
    TX_KEY_TEXT("MTH Font Name", set_mth, mth_options_s, text_font_family, TX_FAMILY_LIMIT),
    TX_PPI("PPI Horizontal Scaling", horizontal_scaling, fk_int),
    TX_PPI("PPI Vertical Scaling", vertical_scaling, fk_int),
    TX_PPI("PPI Text Snap", text_snap, fk_int),
    TX_PPI("PPI Use Lexicon", use_lexicon, fk_int),
    TX_PPI("PPI Display Clipped", display_clipped, fk_int),
    TX_PPI("PPI Reduce Leaders", reduce_leaders, fk_int),
    TX_PTH("PTH Export Off Page", export_off_page, fk_int),
    TX_PTH("PTH Use Fixed Size Pages", use_fixed_size_pages, fk_int),
    TX_PTH("PTH Convert Columns to Paras", convert_columns_to_paras, fk_int),
    TX_PTH("PTH Maximum Margin Size", maximum_margin_size, fk_css),
    TX_PTH("PTH Maximum Indent Size", maximum_indent_size, fk_css),
    TX_PTH("PTH Remove Negative Margins/Indents", remove_negative_margins_indents, fk_int),
    TX_PTH("PTH Image Type", image_type, fk_word),
    TX_PTH("PTH JPEG Quality", jpeg_quality, fk_int),
    TX_PTH("PTH JPEG DPI", jpeg_dpi, fk_u16),
    TX_KEY_TEXT("PTH Image Sub Path", set_pth, pth_options_s, image_sub_path, TX_TEXT_LIMIT),
    TX_KEY_TEXT("PTH Image Base Filename", set_pth, pth_options_s, image_base_filename, TX_TEXT_LIMIT),
    TX_PTH("PTH Preserve Background Colors", preserve_background_colors, fk_int),
    TX_PTH("PTH Preserve Text Colors", preserve_text_colors, fk_int),
    TX_TTH("TTH Text to HTML Mode", conversion_mode, fk_int),
    TX_TTH("TTH Tab Stop Spacing", tab_size, fk_int),
    TX_TTH("TTH Use XML Character Entities", xml_character_entities, fk_int),
    TX_TTH("TTH Incoming Stream as UTF", assume_utf8, fk_int),
    TX_KEY_TEXT("TTH Preformatted Font Name", set_tth, tth_options_s, preformatted_font_name, TX_NAME_LIMIT),
    TX_TTH("TTH Preformatted Font Size", preformatted_font_size, fk_css),
    TX_KEY_TEXT("TTH Preformatted Class Name", set_tth, tth_options_s, preformatted_class, TX_NAME_LIMIT),
    TX_TTH("TTH Preformatted Top Margin", preformatted_margin_top, fk_css),
    TX_TTH("TTH Preformatted Right Margin", preformatted_margin_right, fk_css),
    TX_TTH("TTH Preformatted Bottom Margin", preformatted_margin_bottom, fk_css),
    TX_TTH("TTH Preformatted Left Margin", preformatted_margin_left, fk_css),
    TX_KEY_TEXT("TTH Simple Font Name", set_tth, tth_options_s, simple_font_name, TX_NAME_LIMIT),
    TX_TTH("TTH Simple Font Size", simple_font_size, fk_css),
    TX_TTH("TTH Default DTD Type", dtd_type_code, fk_int),
};

}  // namespace

// The table is itself a template argument, so each accessor gets its own instantiation and the
// tables do not share rows. The member pointer tells packed_rows which column holds the text. Walk
// the result up to the row with the null keyword, and apply its offsets to an hth_options_s only.
const option_keyword_s* hth_keywords() { return packed_rows<hth_keyword_rows, &option_keyword_s::keyword>::rows(); }
// Ends with a null keyword too. Its offsets are valid against an mth_options_s only, even for
// keywords such as "ImageSubPath" that the HTH table also has.
const option_keyword_s* mth_keywords() { return packed_rows<mth_keyword_rows, &option_keyword_s::keyword>::rows(); }
// The rows come in the order written above, closed by the null keyword, with offsets into a
// tth_options_s.
const option_keyword_s* tth_keywords() { return packed_rows<tth_keyword_rows, &option_keyword_s::keyword>::rows(); }
// Unlike the keyword tables, this one has no closing row: its length is SETTINGS_KEY_COUNT, which
// has to change together with the rows. One row too many stops the build, but one too few compiles
// and leaves an empty row at the end. The set in each row decides which record its offset applies
// to. The first row, "Upgrade Flags", belongs to set_module and its offset of 0 names no member of
// an option record.
const settings_key_s* settings_keys() { return packed_rows<settings_key_rows, &settings_key_s::key>::rows(); }

}  // namespace translate_detail
