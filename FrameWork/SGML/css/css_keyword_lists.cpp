// The keyword lists of the CSS property validators, in ordinal order.
// ">void<" keeps the ordinals of a list aligned with a related list.
#include "FrameWork/SGML/css/css_keyword_lists.h"

namespace css_lists {

#define LIST(name, ...) list name = {"-@implied@-", __VA_ARGS__, ""}

LIST(align_content, "Stretch", "Center", "Flex-Start", "Flex-End", "Space-Between", "Space-Around", "Space-Evenly");
LIST(align_items, "Normal", "Stretch", "Center", "Flex-Start", "Flex-End", "Start", "End", "Baseline");
LIST(align_self, "Stretch", "Center", "Flex-Start", "Flex-End", "Baseline");
LIST(animation_direction, "Normal", "Reverse", "Alternate", "Alternate-Reverse");
LIST(animation_fill_mode, "Backwards", "Both", "Forwards");
LIST(appearance, "Auto", "None");
LIST(background_attachment, "Scroll", "Local", "Fixed");
LIST(background_repeat, "No-Repeat", "Repeat", "Repeat-X", "Repeat-Y", "Round", "Space");
LIST(background_clip, "Padding-Box", "Border-Box", "Content-Box");
LIST(border_style, "None", "Hidden", "Dotted", "Dashed", "Solid", "Double", "Groove", "Ridge", "Inset", "Outset");
LIST(border_collapse, "Collapse", "Separate");
LIST(box_decoration_break, "Clone", "Slice");
LIST(box_sizing, "Content-Box", "Border-Box");
LIST(break_after, "All", "Always", "Avoid", "Avoid-Column", "Avoid-Page", "Avoid-Region", "Column", "Left", "Page",
     "Recto", "Region", "Right", "Verso");
LIST(break_inside, ">void<", ">void<", "Avoid", "Avoid-Column", "Avoid-Page", "Avoid-Region", ">void<", ">void<",
     ">void<", ">void<", ">void<", ">void<", ">void<");
LIST(caption_side, "Top", "Bottom", "Left", "Right");
LIST(clear, "None", "Left", "Right", "Both");
LIST(qvs_block_behavior, "Soft");
LIST(sec_extract, "Exhibit", "Summary");
LIST(sec_ix_true, "True");
LIST(border_width, "-@-Auto-@-", "Thin", "Medium", "Thick");
LIST(outline_color, "Invert", "Transparent");
LIST(flex_direction, "Row", "Row-Reverse", "Column", "Column-Reverse");
LIST(flex_wrap, "Nowrap", "Wrap", "Wrap-Reverse");
LIST(speak, "Normal", "None", "Spell-Out");
LIST(speak_header, "Always", "Once");
LIST(speak_numeral, "Continuous", "Digits");
LIST(speak_punctuation, "Code", "None");
LIST(unicode_bidi, "Normal", "Embed", "Isolate", "Bidi-Override", "Isolate-Override", "Plaintext");
LIST(size_keywords, "landscape", "portrait", "A5", "A4", "A3", "B5", "B4", "JIS-B5", "JIS-B4", "letter", "legal",
     "ledger");

LIST(list_style_position, "Inside", "Outside");
LIST(list_style_type, "None", "Disc", "Circle", "Square", "Decimal", "Decimal-Leading-Zero", "Lower-Roman",
     "Upper-Roman", "Lower-Alpha", "Upper-Alpha", "Lower-Latin", "Upper-Latin", "Lower-Greek", "Upper-Greek", "Hebrew",
     "Armenian", "Georgian", "CJK-Ideographic", "Hiragana", "Katakana", "Hiragana-Iroha", "Katakana-Iroha");
LIST(overflow, "Hidden", "Scroll", "Visible");
LIST(overflow_wrap, "Anywhere", "Break-Word", "Normal");
LIST(page_break, ">void<", "Always", "Avoid", ">void<", ">void<", ">void<", ">void<", "Left", ">void<", ">void<",
     ">void<", "Right");
LIST(page_break_inside, ">void<", ">void<", "Avoid");
LIST(position, "Absolute", "Fixed", "Relative", "Static");
LIST(table_layout, "Auto", "Fixed");
LIST(text_align, "Left", "Right", "Center", "Justify");
LIST(text_decoration_style, "Solid", "Double", "Dotted", "Dashed", "Wavy");
LIST(text_line_style, "Solid", "Double", "Dotted", "Dashed", "Dot-Dash", "Dot-Dot-Dash", "Thick", "Wave");
LIST(text_line_mode, "continuous", "skip-white-space");
LIST(text_line_position, "before-edge", "alphabetic", "after-edge");
LIST(text_transform, "Capitalize", "Uppercase", "Lowercase", "None");
LIST(white_space, "Break-Spaces", "Collapse", "Normal", "Nowrap", "Pre", "Pre-Line", "Pre-Wrap", "Preserve Nowrap",
     "Wrap");
LIST(word_break, "Normal", "Keep-All", "Break-All");
LIST(visibility, "Visible", "Hidden", "Collapse");
LIST(direction, "Ltr", "Rtl");
LIST(display, "Block", "Compact", "Contents", "Flex", "Grid", "Inline", "Inline-Block", "Inline-Flex", "Inline-Grid",
     "Inline-List-Item", "Inline-Table", "List-Item", "Marker", "None", "Ruby", "Run-In", "Table", "Table-Caption",
     "Table-Cell", "Table-Column", "Table-Column-Group", "Table-Footer-Group", "Table-Header-Group", "Table-Row-Group",
     "Table-Row");
LIST(empty_cells, "Show", "Hide");
LIST(float_, "None", "Left", "Right");
LIST(font_stretch, "Normal", "Wider", "Narrower", "Ultra-condensed", "Extra-condensed", "Condensed", "Semi-condensed",
     "Semi-expanded", "Expanded", "Extra-expanded", "Ultra-expanded");
LIST(font_style, "Normal", "Italic", "Oblique");
LIST(font_variant, "Normal", "Small-Caps");
LIST(font_variant_caps, "Normal", "Small-Caps", "All-Small-Caps", "Petite-Caps", "All-Petite-Caps", "Unicase",
     "Titling-Caps");
LIST(font_variant_east_asian, "Normal", "JIS78", "JIS83", "JIS90", "JIS04", "Simplified", "Traditional", "Full-Width",
     "Proportional-Width", "Ruby");
LIST(font_variant_ligatures, "Normal", "Common-Ligatures", "No-Common-Ligatures", "Discretionary-Ligatures",
     "No-Discretionary-Ligatures", "Historical-Ligatures", "No-Historical-Ligatures", "Contextual", "No-Contextual");
LIST(font_variant_numeric, "Normal", "Lining-Nums", "Oldstyle-Nums", "Proportional-Nums", "Tabular-Nums",
     "Diagonal-Fractions", "Stacked-Fractions", "Ordinal", "Slashed-Zero");
LIST(font_variant_position, "Normal", "Sub", "Super");
LIST(font_weight, "Normal", "Bold", "Bolder", "Light", "Lighter", "100", "200", "300", "400", "500", "600", "700",
     "800", "900");
LIST(justify_content, "Flex-Start", "Flex-End", "Center", "Space-Between", "Space-Around", "Space-Evenly");
LIST(grid_auto_flow, "Column", "Column Dense", "Dense", "Row", "Row Dense");

LIST(azimuth, "Left-Side", "Far-Left", "Left", "Center-Left", "Center", "Center-Right", "Right", "Far-Right",
     "Right-Side", "Behind", "Leftwards", "Rightwards");
LIST(elevation, "Below", "Level", "Above", "Higher", "Lower");
LIST(font_size, "XX-Small", "X-Small", "Small", "Medium", "Large", "X-Large", "XX-Large", "Larger", "Smaller");
LIST(height, "Fit-Content", "Max-Content", "Min-Content");
LIST(vertical_align, "Top", "Middle", "Bottom", "Baseline", "Sub", "Super", "Text-Top", "Text-Bottom");
LIST(z_index, "Auto");
LIST(volume, "Silent", "X-Soft", "Soft", "Medium", "Loud", "X-Loud");
LIST(pitch, "x-low", "low", "medium", "high", "x-high");
LIST(speech_rate, "x-slow", "slow", "medium", "fast", "x-fast", "faster", "slower");
LIST(pause, "none", "x-weak", "weak", "medium", "strong", "x-strong");

LIST(normal, "Normal");
LIST(content_keyword, "Content");
LIST(color_keywords, "Transparent", "CurrentColor");
LIST(content, "Open-Quote", "Close-Quote", "No-Open-Quote", "No-Close-Quote");
LIST(cursor, "Crosshair", "Default", "Pointer", "Move", "E-Resize", "NE-Resize", "NW-Resize", "N-Resize", "SE-Resize",
     "SW-Resize", "S-Resize", "W-Resize", "Text", "Wait", "Help", "Progress", "Alias", "All-Scroll", "Cell",
     "Context-Menu", "Col-Resize", "Copy", "EW-Resize", "Grab", "Grabbing", "NESW-Resize", "NS-Resize", "NWSE-Resize",
     "No-Drop", "None", "Not-Allowed", "Row-Resize", "Vertical-Text", "Zoom-In", "Zoom-Out");
LIST(rect, "Rect");
LIST(background_size, "Cover", "Contain");
LIST(image_repeat, "Stretch", "Repeat", "Round", "Space");
LIST(background_position, "Left", "Center", "Right", "Top", "Bottom");

#undef LIST

}  // namespace css_lists
