// The keyword lists of the CSS property validators. Entry 0 is the place
// holder "-@implied@-", the list ends with an empty text, and a keyword's
// word holds its index, so the order of every list is stored data.
#pragma once

namespace css_lists {

using list = const char* const[];

extern list align_content, align_items, align_self, animation_direction, animation_fill_mode, appearance;
extern list background_attachment, background_repeat, background_clip, border_style, border_collapse;
extern list box_decoration_break, box_sizing, break_after, break_inside, caption_side, clear;
extern list qvs_block_behavior, sec_extract, sec_ix_true, border_width, outline_color, flex_direction, flex_wrap;
extern list speak, speak_header, speak_numeral, speak_punctuation, unicode_bidi, size_keywords;
extern list list_style_position, list_style_type, overflow, overflow_wrap, page_break, page_break_inside;
extern list position, table_layout, text_align, text_decoration_style, text_line_style, text_line_mode;
extern list text_line_position, text_transform, white_space, word_break, visibility;
extern list direction, display, empty_cells, float_, font_stretch, font_style, font_variant, font_variant_caps;
extern list font_variant_east_asian, font_variant_ligatures, font_variant_numeric, font_variant_position;
extern list font_weight, justify_content, grid_auto_flow;
extern list azimuth, elevation, font_size, height, vertical_align, z_index, volume, pitch, speech_rate, pause;
extern list normal, content_keyword, color_keywords, content, cursor, rect, background_size, image_repeat;
extern list background_position;

}  // namespace css_lists
