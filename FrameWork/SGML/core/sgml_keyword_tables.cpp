// The keyword lists: attribute lists used when reading values (by value
// type), and the attribute and CSS property lists used when writing keyword
// words. Entry 0 is "-@implied@-", ordinals count from 1, an empty text ends
// a list, and ">void<" holds a place that never matches and is never written.
#include "FrameWork/SGML/core/sgml_keyword_tables.h"

namespace sgml_keywords {

// ---- Reading lists by attribute value type ----
const char* const align_image[] = {"-@implied@-", "Left", "Right", ">void<", ">void<", "Top", "Bottom", "Middle", ""};
const char* const align_caption[] = {"-@implied@-", "Left", "Right", ">void<", ">void<", "Top", "Bottom", ""};
const char* const align_table[] = {"-@implied@-", "Left", "Right", "Center", ""};
const char* const align_cell[] = {"-@implied@-", "left", "right", "center", "justify", ">void<", ">void<", ">void<", "char", ""};
const char* const align_other[] = {"-@implied@-", "Left", "Right", "Center", "Justify", ""};
const char* const input_type[] = {"-@implied@-", ">void<", ">void<", ">void<", "Button", "Checkbox", "File", "Hidden",
                                  "Image", "Password", "Radio", "Reset", "Submit", "Text", ""};
const char* const scope[] = {"-@implied@-", "Row", "Col", "Rowgroup", "Colgroup", ""};
const char* const shape[] = {"-@implied@-", "Rect", "Circle", "Poly", "Default", ""};
const char* const list_numbering[] = {"-@implied@-", ">void<", ">void<", ">void<", ">void<", ">void<", ">void<", ">void<",
                                      ">void<", ">void<", ">void<", ">void<", ">void<", ">void<", "1", "a", "A", "i", "I", ""};
const char* const frame[] = {"-@implied@-", "Void", "Above", "Below", "HSides", "LHS", "RHS", "VSides", "Box", "Border", ""};
const char* const rules[] = {"-@implied@-", "None", "Groups", "Rows", "Cols", "All", ""};
const char* const bullet[] = {"-@implied@-", ">void<", ">void<", ">void<", ">void<", ">void<", ">void<", ">void<",
                              ">void<", ">void<", ">void<", ">void<", ">void<", ">void<", ">void<", ">void<",
                              ">void<", ">void<", ">void<", "Disc", "Square", "Circle", ""};

// ---- Writing lists (generated from the keyword tables) ----
const char* const attr_write_0[] = {"-@implied@-", "left", "right", "center", "justify", "top", "bottom", "middle", "char", ""};
const char* const attr_write_1[] = {"-@implied@-", "ON", "OFF", "NAME", "HONORIFIC-PREFIX", "GIVEN-NAME", "ADDITIONAL-NAME", "FAMILY-NAME", "HONORIFIC-SUFFIX", "NICKNAME", "ORGANIZATION-TITLE", "USERNAME", "NEW-PASSWORD", "CURRENT-PASSWORD", "ORGANIZATION", "STREET-ADDRESS", "ADDRESS-LINE1", "ADDRESS-LINE2", "ADDRESS-LINE3", "ADDRESS-LEVEL4", "ADDRESS-LEVEL3", "ADDRESS-LEVEL2", "ADDRESS-LEVEL1", "COUNTRY", "COUNTRY-NAME", "POSTAL-CODE", "CC-NAME", "CC-GIVEN-NAME", "CC-ADDITIONAL-NAME", "CC-FAMILY-NAME", "CC-NUMBER", "CC-EXP", "CC-EXP-MONTH", "CC-EXP-YEAR", "CC-CSC", "CC-TYPE", "TRANSACTION-CURRENCY", "TRANSACTION-AMOUNT", "LANGUAGE", "BDAY", "BDAY-DAY", "BDAY-MONTH", "BDAY-YEAR", "SEX", "URL", "PHOTO", "TEL", "TEL-COUNTRY-CODE", "TEL-NATIONAL", "TEL-AREA-CODE", "TEL-LOCAL", "TEL-LOCAL-PREFIX", "TEL-LOCAL-SUFFIX", "TEL-EXTENSION", "EMAIL", "IMPP", ""};
const char* const attr_write_2[] = {"-@implied@-", "None", "Left", "Right", "All", ""};
const char* const attr_write_3[] = {"-@implied@-", "true", "false", ""};
const char* const attr_write_4[] = {"-@implied@-", "LTR", "RTL", "AUTO", ""};
const char* const attr_write_5[] = {"-@implied@-", "true", "false", "auto", ""};
const char* const attr_write_6[] = {"-@implied@-", "COPY", "MOVE", "LINK", ""};
const char* const attr_write_7[] = {"-@implied@-", "application/x-www-form-urlencoded", "multipart/form-data", "text/plain", ""};
const char* const attr_write_8[] = {"-@implied@-", "GET", "POST", ""};
const char* const attr_write_9[] = {"-@implied@-", "Void", "Above", "Below", "HSides", "LHS", "RHS", "VSides", "Box", "Border", ""};
const char* const attr_write_10[] = {"-@implied@-", "content-type", "default-style", "refresh", ""};
const char* const attr_write_11[] = {"-@implied@-", "captions", "chapters", "descriptions", "metadata", "subtitles", ""};
const char* const attr_write_12[] = {"-@implied@-", "All", "Aural", "Braille", "Handheld", "Print", "Projection", "Screen", "TTY", "TV", ""};
const char* const attr_write_13[] = {"-@implied@-", "none", "metadata", "auto", ""};
const char* const attr_write_14[] = {"-@implied@-", "None", "Groups", "Rows", "Cols", "All", ""};
const char* const attr_write_15[] = {"-@implied@-", "Row", "Col", "Rowgroup", "Colgroup", ""};
const char* const attr_write_16[] = {"-@implied@-", "yes", "no", "auto", ""};
const char* const attr_write_17[] = {"-@implied@-", "Rect", "Circle", "Poly", "Default", ""};
const char* const attr_write_18[] = {"-@implied@-", "True", "False", ""};
const char* const attr_write_19[] = {"-@implied@-", "yes", "no", ""};
const char* const attr_write_20[] = {"-@implied@-", "Submit", "Reset", "Button", "Button", "Checkbox", "File", "Hidden", "Image", "Password", "Radio", "Reset", "Submit", "Text", "1", "a", "A", "i", "I", "Disc", "Square", "Circle", ""};
const char* const attr_write_21[] = {"-@implied@-", "top", "middle", "bottom", "baseline", ""};
const char* const attr_write_22[] = {"-@implied@-", "DATA", "REF", "OBJECT", ""};
const char* const attr_write_23[] = {"-@implied@-", "soft", "hard", ""};
const char* const css_write_0[] = {"-@implied@-", "Stretch", "Center", "Flex-Start", "Flex-End", "Space-Between", "Space-Around", "Space-Evenly", ""};
const char* const css_write_1[] = {"-@implied@-", "Normal", "Stretch", "Center", "Flex-Start", "Flex-End", "Start", "End", "Baseline", ""};
const char* const css_write_2[] = {"-@implied@-", "Stretch", "Center", "Flex-Start", "Flex-End", "Baseline", ""};
const char* const css_write_3[] = {"-@implied@-", "Normal", "Reverse", "Alternate", "Alternate-Reverse", ""};
const char* const css_write_4[] = {"-@implied@-", "Backwards", "Both", "Forwards", ""};
const char* const css_write_5[] = {"-@implied@-", "Auto", "None", ""};
const char* const css_write_6[] = {"-@implied@-", "Left-Side", "Far-Left", "Left", "Center-Left", "Center", "Center-Right", "Right", "Far-Right", "Right-Side", "Behind", "Leftwards", "Rightwards", ""};
const char* const css_write_7[] = {"-@implied@-", "Scroll", "Local", "Fixed", ""};
const char* const css_write_8[] = {"-@implied@-", "Padding-Box", "Border-Box", "Content-Box", ""};
const char* const css_write_9[] = {"-@implied@-", "Transparent", "CurrentColor", ""};
const char* const css_write_10[] = {"-@implied@-", "None", ""};
const char* const css_write_11[] = {"-@implied@-", "No-Repeat", "Repeat", "Repeat-X", "Repeat-Y", ""};
const char* const css_write_12[] = {"-@implied@-", "Cover", "Contain", ""};
const char* const css_write_13[] = {"-@implied@-", "Transparent", ""};
const char* const css_write_14[] = {"-@implied@-", "None", "Hidden", "Dotted", "Dashed", "Solid", "Double", "Groove", "Ridge", "Inset", "Outset", ""};
const char* const css_write_15[] = {"-@implied@-", "-@-Auto-@-", "Thin", "Medium", "Thick", ""};
const char* const css_write_16[] = {"-@implied@-", "Collapse", "Separate", ""};
const char* const css_write_17[] = {"-@implied@-", "Stretch", "Repeat", "Round", "Space", ""};
const char* const css_write_18[] = {"-@implied@-", "Fill", ""};
const char* const css_write_19[] = {"-@implied@-", "Auto", ""};
const char* const css_write_20[] = {"-@implied@-", "Clone", "Slice", ""};
const char* const css_write_21[] = {"-@implied@-", "inset", ""};
const char* const css_write_22[] = {"-@implied@-", "Content-Box", "Border-Box", ""};
const char* const css_write_23[] = {"-@implied@-", "All", "Always", "Avoid", "Avoid-Column", "Avoid-Page", "Avoid-Region", "Column", "Left", "Page", "Recto", "Region", "Right", "Verso", ""};
const char* const css_write_24[] = {"-@implied@-", ">void<", ">void<", "Avoid", "Avoid-Column", "Avoid-Page", "Avoid-Region", ""};
const char* const css_write_25[] = {"-@implied@-", "Top", "Bottom", "Left", "Right", ""};
const char* const css_write_26[] = {"-@implied@-", "None", "Left", "Right", "Both", ""};
const char* const css_write_27[] = {"-@implied@-", "Rect", ""};
const char* const css_write_28[] = {"-@implied@-", "Normal", ""};
const char* const css_write_29[] = {"-@implied@-", "Open-Quote", "Close-Quote", "No-Open-Quote", "No-Close-Quote", ""};
const char* const css_write_30[] = {"-@implied@-", "Crosshair", "Default", "Pointer", "Move", "E-Resize", "NE-Resize", "NW-Resize", "N-Resize", "SE-Resize", "SW-Resize", "S-Resize", "W-Resize", "Text", "Wait", "Help", "Progress", "Alias", "All-Scroll", "Cell", "Context-Menu", "Col-Resize", "Copy", "EW-Resize", "Grab", "Grabbing", "NESW-Resize", "NS-Resize", "NWSE-Resize", "No-Drop", "None", "Not-Allowed", "Row-Resize", "Vertical-Text", "Zoom-In", "Zoom-Out", ""};
const char* const css_write_31[] = {"-@implied@-", "Ltr", "Rtl", ""};
const char* const css_write_32[] = {"-@implied@-", "Block", "Compact", "Contents", "Flex", "Grid", "Inline", "Inline-Block", "Inline-Flex", "Inline-Grid", "Inline-List-Item", "Inline-Table", "List-Item", "Marker", "None", "Ruby", "Run-In", "Table", "Table-Caption", "Table-Cell", "Table-Column", "Table-Column-Group", "Table-Footer-Group", "Table-Header-Group", "Table-Row-Group", "Table-Row", ""};
const char* const css_write_33[] = {"-@implied@-", "Below", "Level", "Above", "Higher", "Lower", ""};
const char* const css_write_34[] = {"-@implied@-", "Show", "Hide", ""};
const char* const css_write_35[] = {"-@implied@-", "Content", ""};
const char* const css_write_36[] = {"-@implied@-", "Row", "Row-Reverse", "Column", "Column-Reverse", ""};
const char* const css_write_37[] = {"-@implied@-", "Nowrap", "Wrap", "Wrap-Reverse", ""};
const char* const css_write_38[] = {"-@implied@-", "None", "Left", "Right", ""};
const char* const css_write_39[] = {"-@implied@-", "XX-Small", "X-Small", "Small", "Medium", "Large", "X-Large", "XX-Large", "Larger", "Smaller", ""};
const char* const css_write_40[] = {"-@implied@-", "Normal", "Wider", "Narrower", "Ultra-condensed", "Extra-condensed", "Condensed", "Semi-condensed", "Semi-expanded", "Expanded", "Extra-expanded", "Ultra-expanded", ""};
const char* const css_write_41[] = {"-@implied@-", "Normal", "Italic", "Oblique", ""};
const char* const css_write_42[] = {"-@implied@-", "Normal", "Small-Caps", ""};
const char* const css_write_43[] = {"-@implied@-", "Normal", "Small-Caps", "All-Small-Caps", "Petite-Caps", "All-Petite-Caps", "Unicase", "Titling-Caps", ""};
const char* const css_write_44[] = {"-@implied@-", "Normal", "JIS78", "JIS83", "JIS90", "JIS04", "Simplified", "Traditional", "Full-Width", "Proportional-Width", "Ruby", ""};
const char* const css_write_45[] = {"-@implied@-", "Normal", "Common-Ligatures", "No-Common-Ligatures", "Discretionary-Ligatures", "No-Discretionary-Ligatures", "Historical-Ligatures", "No-Historical-Ligatures", "Contextual", "No-Contextual", ""};
const char* const css_write_46[] = {"-@implied@-", "Normal", "Lining-Nums", "Oldstyle-Nums", "Proportional-Nums", "Tabular-Nums", "Diagonal-Fractions", "Stacked-Fractions", "Ordinal", "Slashed-Zero", ""};
const char* const css_write_47[] = {"-@implied@-", "Normal", "Sub", "Super", ""};
const char* const css_write_48[] = {"-@implied@-", "Normal", "Bold", "Bolder", "Light", "Lighter", "100", "200", "300", "400", "500", "600", "700", "800", "900", ""};
const char* const css_write_49[] = {"-@implied@-", "Min-Content", "Max-Content", "Auto", "Minmax", "Fit-Content", "Repeat", "Span", "Auto-Fill", "Auto-Fit", ""};
const char* const css_write_50[] = {"-@implied@-", "Column", "Column Dense", "Dense", "Row", "Row Dense", ""};
const char* const css_write_51[] = {"-@implied@-", "Flex-Start", "Flex-End", "Center", "Space-Between", "Space-Around", "Space-Evenly", ""};
const char* const css_write_52[] = {"-@implied@-", "Auto", ""};
const char* const css_write_53[] = {"-@implied@-", "Normal", ""};
const char* const css_write_54[] = {"-@implied@-", "Normal", ""};
const char* const css_write_55[] = {"-@implied@-", "None", ""};
const char* const css_write_56[] = {"-@implied@-", "Inside", "Outside", ""};
const char* const css_write_57[] = {"-@implied@-", "None", "Disc", "Circle", "Square", "Decimal", "Decimal-Leading-Zero", "Lower-Roman", "Upper-Roman", "Lower-Alpha", "Upper-Alpha", "Lower-Latin", "Upper-Latin", "Lower-Greek", "Upper-Greek", "Hebrew", "Armenian", "Georgian", "CJK-Ideographic", "Hiragana", "Katakana", "Hiragana-Iroha", "Katakana-Iroha", ""};
const char* const css_write_58[] = {"-@implied@-", "crop", "cross", "none", ""};
const char* const css_write_59[] = {"-@implied@-", "None", "Hidden", "Dotted", "Dashed", "Solid", "Double", "Groove", "Ridge", "Inset", "Outset", ""};
const char* const css_write_60[] = {"-@implied@-", "-@-Auto-@-", "Thin", "Medium", "Thick", ""};
const char* const css_write_61[] = {"-@implied@-", "Hidden", "Scroll", "Visible", ""};
const char* const css_write_62[] = {"-@implied@-", "Anywhere", "Break-Word", "Normal", ""};
const char* const css_write_63[] = {"-@implied@-", "Auto", ""};
const char* const css_write_64[] = {"-@implied@-", ">void<", "Always", "Avoid", ">void<", ">void<", ">void<", ">void<", "Left", ">void<", ">void<", ">void<", "Right", ""};
const char* const css_write_65[] = {"-@implied@-", ">void<", ">void<", "Avoid", ""};
const char* const css_write_66[] = {"-@implied@-", "none", "x-weak", "weak", "medium", "strong", "x-strong", ""};
const char* const css_write_67[] = {"-@implied@-", "x-low", "low", "medium", "high", "x-high", ""};
const char* const css_write_68[] = {"-@implied@-", "Auto", "Mix", "None", "Repeat", ""};
const char* const css_write_69[] = {"-@implied@-", "Absolute", "Fixed", "Relative", "Static", ""};
const char* const css_write_70[] = {"-@implied@-", "Auto", ""};
const char* const css_write_71[] = {"-@implied@-", "Normal", ""};
const char* const css_write_72[] = {"-@implied@-", "landscape", "portrait", "A5", "A4", "A3", "B5", "B4", "JIS-B5", "JIS-B4", "letter", "legal", "ledger", ""};
const char* const css_write_73[] = {"-@implied@-", "Normal", "None", "Spell-Out", ""};
const char* const css_write_74[] = {"-@implied@-", "Always", "Once", ""};
const char* const css_write_75[] = {"-@implied@-", "Continuous", "Digits", ""};
const char* const css_write_76[] = {"-@implied@-", "Code", "None", ""};
const char* const css_write_77[] = {"-@implied@-", "x-slow", "slow", "medium", "fast", "x-fast", "faster", "slower", ""};
const char* const css_write_78[] = {"-@implied@-", "Auto", "Fixed", ""};
const char* const css_write_79[] = {"-@implied@-", "Left", "Right", "Center", "Justify", ""};
const char* const css_write_80[] = {"-@implied@-", "Underline", "Line-Through", "Overline", "Underline Line-Through", "Underline Overline", "Underline Line-Through Overline", "Line-Through Overline", ""};
const char* const css_write_81[] = {"-@implied@-", "Solid", "Double", "Dotted", "Dashed", "Wavy", ""};
const char* const css_write_82[] = {"-@implied@-", "Capitalize", "Uppercase", "Lowercase", "None", ""};
const char* const css_write_83[] = {"-@implied@-", "Solid", "Double", "Dotted", "Dashed", "Dot-Dash", "Dot-Dot-Dash", "Thick", "Wave", ""};
const char* const css_write_84[] = {"-@implied@-", "Auto", ""};
const char* const css_write_85[] = {"-@implied@-", "all", "background-color", "border", "border-color", "border-style", "border-width", "color", "font-size", "font-weight", "height", "width", ""};
const char* const css_write_86[] = {"-@implied@-", "cubic-bezier()", "ease", "ease-in", "ease-in-out", "ease-out", "jump-both", "jump-end", "jump-none", "jump-start", "linear", "step-end", "step-start", "steps()", ""};
const char* const css_write_87[] = {"-@implied@-", "Normal", "Embed", "Isolate", "Bidi-Override", "Isolate-Override", "Plaintext", ""};
const char* const css_write_88[] = {"-@implied@-", "Top", "Middle", "Bottom", "Baseline", "Sub", "Super", "Text-Top", "Text-Bottom", ""};
const char* const css_write_89[] = {"-@implied@-", "Visible", "Hidden", "Collapse", ""};
const char* const css_write_90[] = {"-@implied@-", "Silent", "X-Soft", "Soft", "Medium", "Loud", "X-Loud", ""};
const char* const css_write_91[] = {"-@implied@-", "Break-Spaces", "Collapse", "Normal", "Nowrap", "Pre", "Pre-Line", "Pre-Wrap", "Preserve Nowrap", "Wrap", ""};
const char* const css_write_92[] = {"-@implied@-", "Auto", ""};
const char* const css_write_93[] = {"-@implied@-", "Normal", "Keep-All", "Break-All", ""};
const char* const css_write_94[] = {"-@implied@-", "Normal", ""};
const char* const css_write_95[] = {"-@implied@-", "Auto", ""};
const char* const css_write_96[] = {"-@implied@-", "From-Font", ""};
const char* const css_write_97[] = {"-@implied@-", "Content-Box", "Border-Box", ""};
const char* const css_write_98[] = {"-@implied@-", "Content-Box", "Border-Box", ""};
const char* const css_write_99[] = {"-@implied@-", "Invert", "Transparent", ""};
const char* const css_write_100[] = {"-@implied@-", "Exhibit", "Summary", ""};
const char* const css_write_101[] = {"-@implied@-", "True", ""};
const char* const css_write_102[] = {"-@implied@-", "True", ""};

const keyword_list_row attribute_write_lists[] = {
    {0x3000006A, attr_write_0},  // ALIGN
    {0x30000072, attr_write_1},  // AUTOCOMPLETE
    {0x30000083, attr_write_2},  // CLEAR
    {0x3000008D, attr_write_3},  // CONTENTEDITABLE
    {0x30000097, attr_write_4},  // DIR
    {0x3000009B, attr_write_5},  // DRAGGABLE
    {0x3000009C, attr_write_6},  // DROPZONE
    {0x3000009D, attr_write_7},  // ENCTYPE
    {0x300000A2, attr_write_7},  // FORMENCTYPE
    {0x300000A3, attr_write_8},  // FORMMETHOD
    {0x300000A6, attr_write_9},  // FRAME
    {0x300000AF, attr_write_10},  // HTTP-EQUIV
    {0x300000BB, attr_write_11},  // KIND
    {0x300000C9, attr_write_12},  // MEDIA
    {0x300000CC, attr_write_8},  // METHOD
    {0x3000012C, attr_write_13},  // PRELOAD
    {0x30000138, attr_write_14},  // RULES
    {0x3000013B, attr_write_15},  // SCOPE
    {0x3000013D, attr_write_16},  // SCROLLING
    {0x30000140, attr_write_17},  // SHAPE
    {0x30000144, attr_write_18},  // SPELLCHECK
    {0x30000152, attr_write_19},  // TRANSLATE
    {0x30000153, attr_write_20},  // TYPE
    {0x30000156, attr_write_21},  // VALIGN
    {0x30000158, attr_write_22},  // VALUETYPE
    {0x3000015D, attr_write_23},  // WRAP
};
const keyword_list_row css_write_lists[] = {
    {0x70000001, css_write_0},  // Align-Content
    {0x70000002, css_write_1},  // Align-Items
    {0x70000003, css_write_2},  // Align-Self
    {0x70000008, css_write_3},  // Animation-Direction
    {0x7000000A, css_write_4},  // Animation-Fill-Mode
    {0x7000000F, css_write_5},  // Appearance
    {0x70000010, css_write_6},  // Azimuth
    {0x70000013, css_write_7},  // Background-Attachment
    {0x70000015, css_write_8},  // Background-Clip
    {0x70000016, css_write_9},  // Background-Color
    {0x70000017, css_write_10},  // Background-Image
    {0x70000018, css_write_8},  // Background-Origin
    {0x7000001A, css_write_11},  // Background-Repeat
    {0x7000001B, css_write_12},  // Background-Size
    {0x7000001F, css_write_13},  // Border-Bottom-Color
    {0x70000022, css_write_14},  // Border-Bottom-Style
    {0x70000023, css_write_15},  // Border-Bottom-Width
    {0x70000024, css_write_16},  // Border-Collapse
    {0x70000025, css_write_13},  // Border-Color
    {0x70000028, css_write_17},  // Border-Image-Repeat
    {0x70000029, css_write_18},  // Border-Image-Slice
    {0x7000002D, css_write_13},  // Border-Left-Color
    {0x7000002E, css_write_14},  // Border-Left-Style
    {0x7000002F, css_write_15},  // Border-Left-Width
    {0x70000032, css_write_13},  // Border-Right-Color
    {0x70000033, css_write_14},  // Border-Right-Style
    {0x70000034, css_write_15},  // Border-Right-Width
    {0x70000036, css_write_14},  // Border-Style
    {0x70000038, css_write_13},  // Border-Top-Color
    {0x7000003B, css_write_14},  // Border-Top-Style
    {0x7000003C, css_write_15},  // Border-Top-Width
    {0x7000003D, css_write_15},  // Border-Width
    {0x7000003E, css_write_19},  // Bottom
    {0x70000040, css_write_20},  // Box-Decoration-Break
    {0x70000047, css_write_21},  // Box-Shadow
    {0x70000048, css_write_22},  // Box-Sizing
    {0x70000049, css_write_23},  // Break-After
    {0x7000004A, css_write_23},  // Break-Before
    {0x7000004B, css_write_24},  // Break-Inside
    {0x7000004C, css_write_25},  // Caption-Side
    {0x7000004E, css_write_26},  // Clear
    {0x7000004F, css_write_27},  // Clip
    {0x70000056, css_write_28},  // Column-Gap
    {0x7000005D, css_write_29},  // Content
    {0x70000063, css_write_30},  // Cursor
    {0x70000064, css_write_31},  // Direction
    {0x70000065, css_write_32},  // Display
    {0x70000066, css_write_33},  // Elevation
    {0x70000067, css_write_34},  // Empty-Cells
    {0x7000006A, css_write_35},  // Flex-Basis
    {0x7000006B, css_write_36},  // Flex-Direction
    {0x7000006F, css_write_37},  // Flex-Wrap
    {0x70000070, css_write_38},  // Float
    {0x70000076, css_write_39},  // Font-Size
    {0x70000078, css_write_40},  // Font-Stretch
    {0x70000079, css_write_41},  // Font-Style
    {0x7000007A, css_write_42},  // Font-Variant
    {0x7000007C, css_write_43},  // Font-Variant-Caps
    {0x7000007D, css_write_44},  // Font-Variant-East-Asian
    {0x7000007E, css_write_45},  // Font-Variant-Ligatures
    {0x7000007F, css_write_46},  // Font-Variant-Numeric
    {0x70000080, css_write_47},  // Font-Variant-Position
    {0x70000082, css_write_48},  // Font-Weight
    {0x70000083, css_write_28},  // Gap
    {0x70000088, css_write_49},  // Grid-Auto-Columns
    {0x70000089, css_write_50},  // Grid-Auto-Flow
    {0x7000008A, css_write_49},  // Grid-Auto-Rows
    {0x7000008C, css_write_49},  // Grid-Column-End
    {0x7000008D, css_write_28},  // Grid-Column-Gap
    {0x7000008E, css_write_49},  // Grid-Column-Start
    {0x7000008F, css_write_28},  // Grid-Gap
    {0x70000091, css_write_49},  // Grid-Row-End
    {0x70000092, css_write_28},  // Grid-Row-Gap
    {0x70000093, css_write_49},  // Grid-Row-Start
    {0x70000096, css_write_49},  // Grid-Template-Columns
    {0x70000097, css_write_49},  // Grid-Template-Rows
    {0x7000009D, css_write_51},  // Justify-Content
    {0x700000A0, css_write_52},  // Left
    {0x700000A1, css_write_53},  // Letter-Spacing
    {0x700000A7, css_write_54},  // Line-Height
    {0x700000A9, css_write_55},  // List-Style-Image
    {0x700000AA, css_write_56},  // List-Style-Position
    {0x700000AB, css_write_57},  // List-Style-Type
    {0x700000B2, css_write_58},  // Marks
    {0x700000C5, css_write_99},  // Outline-Color
    {0x700000C7, css_write_59},  // Outline-Style
    {0x700000C8, css_write_60},  // Outline-Width
    {0x700000C9, css_write_61},  // Overflow
    {0x700000CA, css_write_62},  // Overflow-Wrap
    {0x700000CB, css_write_61},  // Overflow-X
    {0x700000CC, css_write_61},  // Overflow-Y
    {0x700000D2, css_write_63},  // Page
    {0x700000D3, css_write_64},  // Page-Break-After
    {0x700000D4, css_write_64},  // Page-Break-Before
    {0x700000D5, css_write_65},  // Page-Break-Inside
    {0x700000D6, css_write_66},  // Pause
    {0x700000D7, css_write_66},  // Pause-After
    {0x700000D8, css_write_66},  // Pause-Before
    {0x700000DB, css_write_67},  // Pitch
    {0x700000DD, css_write_68},  // Play-During
    {0x700000DF, css_write_69},  // Position
    {0x700000E4, css_write_70},  // Right
    {0x700000E7, css_write_71},  // Row-Gap
    {0x700000F0, css_write_72},  // Size
    {0x700000F1, css_write_73},  // Speak
    {0x700000F2, css_write_74},  // Speak-Header
    {0x700000F3, css_write_75},  // Speak-Numeral
    {0x700000F4, css_write_76},  // Speak-Punctuation
    {0x700000F5, css_write_77},  // Speech-Rate
    {0x700000F7, css_write_78},  // Table-Layout
    {0x700000F9, css_write_79},  // Text-Align
    {0x700000FE, css_write_80},  // Text-Decoration
    {0x70000100, css_write_80},  // Text-Decoration-Line
    {0x70000101, css_write_81},  // Text-Decoration-Style
    {0x70000115, css_write_82},  // Text-Transform
    {0x7000011A, css_write_83},  // Text-Underline-Style
    {0x7000011C, css_write_84},  // Top
    {0x70000123, css_write_85},  // Transition-Property
    {0x70000124, css_write_86},  // Transition-Timing-Function
    {0x70000125, css_write_87},  // Unicode-Bidi
    {0x70000127, css_write_88},  // Vertical-Align
    {0x70000128, css_write_89},  // Visibility
    {0x7000012A, css_write_90},  // Volume
    {0x7000012B, css_write_91},  // White-Space
    {0x7000012E, css_write_92},  // Width
    {0x7000012F, css_write_93},  // Word-Break
    {0x70000132, css_write_94},  // Word-Spacing
    {0x70000136, css_write_95},  // Z-Index
    {0x70000138, css_write_96},  // Text-Decoration-Thickness
    {0x700001BA, css_write_97},  // -Moz-Box-Sizing
    {0x700001C4, css_write_98},  // -WebKit-Box-Sizing
    {0x700002D0, css_write_100},  // -sec-extract
    {0x700002D2, css_write_102},  // -sec-ix-redline
    {0x700002D3, css_write_101},  // -sec-ix-redact
};
const int attribute_write_list_count = sizeof(attribute_write_lists) / sizeof(attribute_write_lists[0]);
const int css_write_list_count = sizeof(css_write_lists) / sizeof(css_write_lists[0]);

}  // namespace sgml_keywords
