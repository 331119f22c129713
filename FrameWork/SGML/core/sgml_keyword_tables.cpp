// The keyword lists: attribute lists used when reading values (by value
// type), and the attribute and CSS property lists used when writing keyword
// words. Entry 0 is "-@implied@-", ordinals count from 1, an empty text ends
// a list, and ">void<" holds a place that never matches and is never written.
#include "FrameWork/SGML/core/sgml_keyword_tables.h"

#include "FrameWork/Support/core/packed_texts.h"

namespace sgml_keywords {

// ---- Reading lists by attribute value type ----
constexpr const char* align_image_rows[] = {"-@implied@-", "Left", "Right", ">void<", ">void<", "Top", "Bottom", "Middle", ""};
// Center and Justify have no place among the caption words, but ordinals 3 and 4 stay occupied so
// that Top is 5 and Bottom is 6, as in the ALIGN writing list.
constexpr const char* align_caption_rows[] = {"-@implied@-", "Left", "Right", ">void<", ">void<", "Top", "Bottom", ""};
// Needs no placeholders, because its three words are the first three of the ALIGN writing list.
constexpr const char* align_table_rows[] = {"-@implied@-", "Left", "Right", "Center", ""};
// Three placeholders cover Top, Bottom and Middle, which puts "char" at 8. Without them it would
// be read as 5 and written back as "top".
constexpr const char* align_cell_rows[] = {"-@implied@-", "left", "right", "center", "justify", ">void<", ">void<", ">void<", "char", ""};
// Shares ordinals 1 to 4 with the cell list but ends there, so "char" is not a word of this list.
constexpr const char* align_other_rows[] = {"-@implied@-", "Left", "Right", "Center", "Justify", ""};
// Ordinals 1 to 3 are blocked because the TYPE writing list holds another Submit, Reset and Button
// there. An input's words start at Button 4, and Submit is 12 here, not 1.
constexpr const char* input_type_rows[] = {"-@implied@-", ">void<", ">void<", ">void<", "Button", "Checkbox", "File", "Hidden",
                                  "Image", "Password", "Radio", "Reset", "Submit", "Text", ""};
// Order must stay equal to attr_write_15_rows, which turns the ordinal back into a word: Rowgroup
// is 3 in both.
constexpr const char* scope_rows[] = {"-@implied@-", "Row", "Col", "Rowgroup", "Colgroup", ""};
// Paired by position with attr_write_17_rows, so a shape added to one has to be added at the same
// place in the other.
constexpr const char* shape_rows[] = {"-@implied@-", "Rect", "Circle", "Poly", "Default", ""};
// Thirteen placeholders skip the button and input words of the shared TYPE numbering, so "1" is 14
// and "I" is 18. The pairs a/A and i/I differ only in case, so a comparison that ignores case
// would return 15 for "A" instead of 16.
constexpr const char* list_numbering_rows[] = {"-@implied@-", ">void<", ">void<", ">void<", ">void<", ">void<", ">void<", ">void<",
                                      ">void<", ">void<", ">void<", ">void<", ">void<", ">void<", "1", "a", "A", "i", "I", ""};
// Matches attr_write_9_rows word for word. "Void" at ordinal 1 is a real frame value and has
// nothing to do with the ">void<" placeholder.
constexpr const char* frame_rows[] = {"-@implied@-", "Void", "Above", "Below", "HSides", "LHS", "RHS", "VSides", "Box", "Border", ""};
// Matches attr_write_14_rows position by position: Groups is 2 and All is 5 in both.
constexpr const char* rules_rows[] = {"-@implied@-", "None", "Groups", "Rows", "Cols", "All", ""};
// Continues the TYPE numbering after the list numbering words: eighteen placeholders put Disc at
// 19, Square at 20 and Circle at 21, where attr_write_20_rows has them.
constexpr const char* bullet_rows[] = {"-@implied@-", ">void<", ">void<", ">void<", ">void<", ">void<", ">void<", ">void<",
                              ">void<", ">void<", ">void<", ">void<", ">void<", ">void<", ">void<", ">void<",
                              ">void<", ">void<", ">void<", "Disc", "Square", "Circle", ""};

// ---- Writing lists (generated from the keyword tables) ----
constexpr const char* attr_write_0_rows[] = {"-@implied@-", "left", "right", "center", "justify", "top", "bottom", "middle", "char", ""};
// Ordinals follow this order and not the alphabet. The address levels run downwards, so
// ADDRESS-LEVEL4 is 19 and ADDRESS-LEVEL1 is 22. A new word belongs just before the closing empty
// text, because inserting one earlier renumbers the words after it.
constexpr const char* attr_write_1_rows[] = {"-@implied@-", "ON", "OFF", "NAME", "HONORIFIC-PREFIX", "GIVEN-NAME", "ADDITIONAL-NAME", "FAMILY-NAME", "HONORIFIC-SUFFIX", "NICKNAME", "ORGANIZATION-TITLE", "USERNAME", "NEW-PASSWORD", "CURRENT-PASSWORD", "ORGANIZATION", "STREET-ADDRESS", "ADDRESS-LINE1", "ADDRESS-LINE2", "ADDRESS-LINE3", "ADDRESS-LEVEL4", "ADDRESS-LEVEL3", "ADDRESS-LEVEL2", "ADDRESS-LEVEL1", "COUNTRY", "COUNTRY-NAME", "POSTAL-CODE", "CC-NAME", "CC-GIVEN-NAME", "CC-ADDITIONAL-NAME", "CC-FAMILY-NAME", "CC-NUMBER", "CC-EXP", "CC-EXP-MONTH", "CC-EXP-YEAR", "CC-CSC", "CC-TYPE", "TRANSACTION-CURRENCY", "TRANSACTION-AMOUNT", "LANGUAGE", "BDAY", "BDAY-DAY", "BDAY-MONTH", "BDAY-YEAR", "SEX", "URL", "PHOTO", "TEL", "TEL-COUNTRY-CODE", "TEL-NATIONAL", "TEL-AREA-CODE", "TEL-LOCAL", "TEL-LOCAL-PREFIX", "TEL-LOCAL-SUFFIX", "TEL-EXTENSION", "EMAIL", "IMPP", ""};
// Begins with None, so Left is 2 here but 1 in the ALIGN list. An ordinal has meaning only
// together with the list it was read for.
constexpr const char* attr_write_2_rows[] = {"-@implied@-", "None", "Left", "Right", "All", ""};
// Same words and ordinals as attr_write_18_rows, but in lower case. The two stay separate because
// each holds its own spelling.
constexpr const char* attr_write_3_rows[] = {"-@implied@-", "true", "false", ""};
// LTR and RTL have the same ordinals as in css_write_31_rows, while AUTO at 3 exists only on the
// attribute side.
constexpr const char* attr_write_4_rows[] = {"-@implied@-", "LTR", "RTL", "AUTO", ""};
// Extends the true/false order with "auto" at 3, so the first two ordinals agree with
// attr_write_3_rows.
constexpr const char* attr_write_5_rows[] = {"-@implied@-", "true", "false", "auto", ""};
constexpr const char* attr_write_6_rows[] = {"-@implied@-", "COPY", "MOVE", "LINK", ""};
// Serves both ENCTYPE and FORMENCTYPE, so a change of order or spelling affects both attributes.
constexpr const char* attr_write_7_rows[] = {"-@implied@-", "application/x-www-form-urlencoded", "multipart/form-data", "text/plain", ""};
// Shared by METHOD and FORMMETHOD. GET is 1 and POST is 2 for both.
constexpr const char* attr_write_8_rows[] = {"-@implied@-", "GET", "POST", ""};
// Writing partner of frame_rows: an ordinal read there is looked up here, so LHS must stay 5 and
// Border 9 in both.
constexpr const char* attr_write_9_rows[] = {"-@implied@-", "Void", "Above", "Below", "HSides", "LHS", "RHS", "VSides", "Box", "Border", ""};
constexpr const char* attr_write_10_rows[] = {"-@implied@-", "content-type", "default-style", "refresh", ""};
constexpr const char* attr_write_11_rows[] = {"-@implied@-", "captions", "chapters", "descriptions", "metadata", "subtitles", ""};
// "All" holds ordinal 1 as an ordinary word. A medium left unstated is the implied entry 0
// instead.
constexpr const char* attr_write_12_rows[] = {"-@implied@-", "All", "Aural", "Braille", "Handheld", "Print", "Projection", "Screen", "TTY", "TV", ""};
constexpr const char* attr_write_13_rows[] = {"-@implied@-", "none", "metadata", "auto", ""};
// Writing partner of rules_rows. Here None is 1 and All is 5, whereas the CLEAR list has All at 4.
constexpr const char* attr_write_14_rows[] = {"-@implied@-", "None", "Groups", "Rows", "Cols", "All", ""};
// Writing partner of scope_rows, and must keep the same order.
constexpr const char* attr_write_15_rows[] = {"-@implied@-", "Row", "Col", "Rowgroup", "Colgroup", ""};
// The first two ordinals agree with attr_write_19_rows. "auto" is 3, as it is in the DRAGGABLE and
// PRELOAD lists.
constexpr const char* attr_write_16_rows[] = {"-@implied@-", "yes", "no", "auto", ""};
// Writing partner of shape_rows, so Poly must stay at 3 in both.
constexpr const char* attr_write_17_rows[] = {"-@implied@-", "Rect", "Circle", "Poly", "Default", ""};
constexpr const char* attr_write_18_rows[] = {"-@implied@-", "True", "False", ""};
constexpr const char* attr_write_19_rows[] = {"-@implied@-", "yes", "no", ""};
// One numbering for several reading lists: 1 to 3 are a first set of button words, 4 to 13 belong
// to input_type_rows, 14 to 18 to list_numbering_rows and 19 to 21 to bullet_rows. Submit, Reset
// and Button each occur twice, so a word doesn't identify one ordinal here, although an ordinal
// still identifies one word. Moving any entry means moving the placeholders in those reading lists
// as well.
constexpr const char* attr_write_20_rows[] = {"-@implied@-", "Submit", "Reset", "Button", "Button", "Checkbox", "File", "Hidden", "Image", "Password", "Radio", "Reset", "Submit", "Text", "1", "a", "A", "i", "I", "Disc", "Square", "Circle", ""};
// Vertical words have their own order: middle is 2 here but 7 in the ALIGN list. The first four
// entries of css_write_88_rows follow the same order.
constexpr const char* attr_write_21_rows[] = {"-@implied@-", "top", "middle", "bottom", "baseline", ""};
constexpr const char* attr_write_22_rows[] = {"-@implied@-", "DATA", "REF", "OBJECT", ""};
constexpr const char* attr_write_23_rows[] = {"-@implied@-", "soft", "hard", ""};
// Starts with Stretch, so Center is 2, whereas Justify-Content uses css_write_51_rows, where
// Center is 3.
constexpr const char* css_write_0_rows[] = {"-@implied@-", "Stretch", "Center", "Flex-Start", "Flex-End", "Space-Between", "Space-Around", "Space-Evenly", ""};
// Normal comes first and shifts the words shared with css_write_2_rows by one: Stretch is 2 here
// and 1 there. Baseline moves further, 8 against 5, because Start and End stand before it.
constexpr const char* css_write_1_rows[] = {"-@implied@-", "Normal", "Stretch", "Center", "Flex-Start", "Flex-End", "Start", "End", "Baseline", ""};
// Has neither Normal nor Start and End, so an Align-Items ordinal must not be looked up in this
// list.
constexpr const char* css_write_2_rows[] = {"-@implied@-", "Stretch", "Center", "Flex-Start", "Flex-End", "Baseline", ""};
constexpr const char* css_write_3_rows[] = {"-@implied@-", "Normal", "Reverse", "Alternate", "Alternate-Reverse", ""};
// None is not among the words, so Backwards and not None holds ordinal 1.
constexpr const char* css_write_4_rows[] = {"-@implied@-", "Backwards", "Both", "Forwards", ""};
constexpr const char* css_write_5_rows[] = {"-@implied@-", "Auto", "None", ""};
// Ordinals 1 to 9 go round from the left side to the right side. Behind, which CSS lets stand
// beside a position, is 10, and the two relative moves are 11 and 12.
constexpr const char* css_write_6_rows[] = {"-@implied@-", "Left-Side", "Far-Left", "Left", "Center-Left", "Center", "Center-Right", "Right", "Far-Right", "Right-Side", "Behind", "Leftwards", "Rightwards", ""};
constexpr const char* css_write_7_rows[] = {"-@implied@-", "Scroll", "Local", "Fixed", ""};
// Shared by Background-Clip and Background-Origin. Content-Box is 3 here but 1 in the Box-Sizing
// lists.
constexpr const char* css_write_8_rows[] = {"-@implied@-", "Padding-Box", "Border-Box", "Content-Box", ""};
// Holds only the colour keywords that name no fixed colour. It serves Background-Color, Color and
// Text-Decoration-Color.
constexpr const char* css_write_9_rows[] = {"-@implied@-", "Transparent", "CurrentColor", ""};
constexpr const char* css_write_10_rows[] = {"-@implied@-", "None", ""};
// No-Repeat comes before Repeat, so ordinal 1 turns repetition off and 2 to 4 turn it on for both
// axes, x or y.
constexpr const char* css_write_11_rows[] = {"-@implied@-", "No-Repeat", "Repeat", "Repeat-X", "Repeat-Y", ""};
constexpr const char* css_write_12_rows[] = {"-@implied@-", "Cover", "Contain", ""};
// Used by the border colours. Transparent is 1, as in css_write_9_rows, but CurrentColor has no
// entry here.
constexpr const char* css_write_13_rows[] = {"-@implied@-", "Transparent", ""};
// Serves the Border-Style property and the four single sides. Solid is 5 here but 1 in the text
// decoration styles.
constexpr const char* css_write_14_rows[] = {"-@implied@-", "None", "Hidden", "Dotted", "Dashed", "Solid", "Double", "Groove", "Ridge", "Inset", "Outset", ""};
// Ordinal 1 is occupied by a marked word that differs from the plain "Auto" of other lists, so the
// named widths start at Thin 2 and end at Thick 4.
constexpr const char* css_write_15_rows[] = {"-@implied@-", "-@-Auto-@-", "Thin", "Medium", "Thick", ""};
constexpr const char* css_write_16_rows[] = {"-@implied@-", "Collapse", "Separate", ""};
// These words say how a border image fills its edges. Repeat is 2, as in the background list, but
// the words around it differ.
constexpr const char* css_write_17_rows[] = {"-@implied@-", "Stretch", "Repeat", "Round", "Space", ""};
// Only the keyword is listed. The numbers and percentages that CSS allows in the same value are
// not keywords and have no ordinal.
constexpr const char* css_write_18_rows[] = {"-@implied@-", "Fill", ""};
// Used by Bottom. Left, Right, Top, Width, Page and Z-Index have lists of their own with the same
// single word, so a word added here reaches Bottom alone.
constexpr const char* css_write_19_rows[] = {"-@implied@-", "Auto", ""};
constexpr const char* css_write_20_rows[] = {"-@implied@-", "Clone", "Slice", ""};
// The one keyword that may accompany the lengths and colour of a shadow. It is stored in lower
// case, unlike the Inset of the border styles.
constexpr const char* css_write_21_rows[] = {"-@implied@-", "inset", ""};
// Same two words in the same order as the -Moz- and -WebKit- lists 97 and 98, so Border-Box is 2
// under all three property names.
constexpr const char* css_write_22_rows[] = {"-@implied@-", "Content-Box", "Border-Box", ""};
// Common numbering for the break properties, in alphabetical order from All 1 to Verso 13. The
// lists for Break-Inside and for the older Page-Break properties keep these positions by means of
// placeholders, so an insertion here has to be repeated in those lists.
constexpr const char* css_write_23_rows[] = {"-@implied@-", "All", "Always", "Avoid", "Avoid-Column", "Avoid-Page", "Avoid-Region", "Column", "Left", "Page", "Recto", "Region", "Right", "Verso", ""};
// Two placeholders stand for All and Always, which keeps Avoid at 3 and Avoid-Region at 6 as in
// css_write_23_rows.
constexpr const char* css_write_24_rows[] = {"-@implied@-", ">void<", ">void<", "Avoid", "Avoid-Column", "Avoid-Page", "Avoid-Region", ""};
// Bottom is 2 here but 6 in the ALIGN attribute's numbering, so a caption's attribute ordinal
// doesn't carry over to this property.
constexpr const char* css_write_25_rows[] = {"-@implied@-", "Top", "Bottom", "Left", "Right", ""};
// Ordinals 1 to 3 agree with the CLEAR attribute list, and 4 is the same idea under another word:
// Both in CSS, All in the attribute.
constexpr const char* css_write_26_rows[] = {"-@implied@-", "None", "Left", "Right", "Both", ""};
// Names only the shape. Its four offsets are not part of the keyword.
constexpr const char* css_write_27_rows[] = {"-@implied@-", "Rect", ""};
// Shared by Column-Gap, Gap and the three Grid gap names. Row-Gap uses css_write_71_rows instead.
constexpr const char* css_write_28_rows[] = {"-@implied@-", "Normal", ""};
// The opening and closing words alternate: 1 and 2 print a quotation mark, and in CSS 3 and 4 only
// change the nesting level.
constexpr const char* css_write_29_rows[] = {"-@implied@-", "Open-Quote", "Close-Quote", "No-Open-Quote", "No-Close-Quote", ""};
// The first sixteen words are in no alphabetical order, with the eight one-way resize words at 5
// to 12. The words from Alias at 17 on are alphabetical.
constexpr const char* css_write_30_rows[] = {"-@implied@-", "Crosshair", "Default", "Pointer", "Move", "E-Resize", "NE-Resize", "NW-Resize", "N-Resize", "SE-Resize", "SW-Resize", "S-Resize", "W-Resize", "Text", "Wait", "Help", "Progress", "Alias", "All-Scroll", "Cell", "Context-Menu", "Col-Resize", "Copy", "EW-Resize", "Grab", "Grabbing", "NESW-Resize", "NS-Resize", "NWSE-Resize", "No-Drop", "None", "Not-Allowed", "Row-Resize", "Vertical-Text", "Zoom-In", "Zoom-Out", ""};
// Agrees with LTR 1 and RTL 2 of the DIR attribute but in other letter case.
constexpr const char* css_write_31_rows[] = {"-@implied@-", "Ltr", "Rtl", ""};
// None is 14, not 1, since the words are nearly alphabetical. The end is the exception:
// Table-Row-Group is 24 and Table-Row is 25.
constexpr const char* css_write_32_rows[] = {"-@implied@-", "Block", "Compact", "Contents", "Flex", "Grid", "Inline", "Inline-Block", "Inline-Flex", "Inline-Grid", "Inline-List-Item", "Inline-Table", "List-Item", "Marker", "None", "Ruby", "Run-In", "Table", "Table-Caption", "Table-Cell", "Table-Column", "Table-Column-Group", "Table-Footer-Group", "Table-Header-Group", "Table-Row-Group", "Table-Row", ""};
// Three fixed levels come first, then the relative words Higher 4 and Lower 5.
constexpr const char* css_write_33_rows[] = {"-@implied@-", "Below", "Level", "Above", "Higher", "Lower", ""};
constexpr const char* css_write_34_rows[] = {"-@implied@-", "Show", "Hide", ""};
constexpr const char* css_write_35_rows[] = {"-@implied@-", "Content", ""};
// The reversed form always follows its plain form, so 1 and 2 are rows while 3 and 4 are columns.
constexpr const char* css_write_36_rows[] = {"-@implied@-", "Row", "Row-Reverse", "Column", "Column-Reverse", ""};
constexpr const char* css_write_37_rows[] = {"-@implied@-", "Nowrap", "Wrap", "Wrap-Reverse", ""};
// Same ordinals as the first three words of the CSS Clear list, but Left is 2 where the ALIGN
// attribute has 1.
constexpr const char* css_write_38_rows[] = {"-@implied@-", "None", "Left", "Right", ""};
// Seven absolute sizes rise from XX-Small 1 to XX-Large 7. Larger 8 and Smaller 9 are relative to
// the parent, so the ordinal can't be used to compare sizes beyond 7.
constexpr const char* css_write_39_rows[] = {"-@implied@-", "XX-Small", "X-Small", "Small", "Medium", "Large", "X-Large", "XX-Large", "Larger", "Smaller", ""};
// Normal and the two relative words take 1 to 3. The fixed widths then rise from Ultra-condensed 4
// to Ultra-expanded 11, with Normal missing between Semi-condensed 7 and Semi-expanded 8 because
// it already stands at 1.
constexpr const char* css_write_40_rows[] = {"-@implied@-", "Normal", "Wider", "Narrower", "Ultra-condensed", "Extra-condensed", "Condensed", "Semi-condensed", "Semi-expanded", "Expanded", "Extra-expanded", "Ultra-expanded", ""};
constexpr const char* css_write_41_rows[] = {"-@implied@-", "Normal", "Italic", "Oblique", ""};
// The two words have the same ordinals as at the start of css_write_43_rows, the fuller list for
// Font-Variant-Caps.
constexpr const char* css_write_42_rows[] = {"-@implied@-", "Normal", "Small-Caps", ""};
constexpr const char* css_write_43_rows[] = {"-@implied@-", "Normal", "Small-Caps", "All-Small-Caps", "Petite-Caps", "All-Petite-Caps", "Unicase", "Titling-Caps", ""};
// Several of these may stand together in one CSS value, for example a JIS form with a width and
// Ruby. Each word therefore has an ordinal of its own, and combinations have no row.
constexpr const char* css_write_44_rows[] = {"-@implied@-", "Normal", "JIS78", "JIS83", "JIS90", "JIS04", "Simplified", "Traditional", "Full-Width", "Proportional-Width", "Ruby", ""};
// After Normal the words come in on/off pairs: an even ordinal enables a feature and the next odd
// one disables it, as with Contextual 8 and No-Contextual 9.
constexpr const char* css_write_45_rows[] = {"-@implied@-", "Normal", "Common-Ligatures", "No-Common-Ligatures", "Discretionary-Ligatures", "No-Discretionary-Ligatures", "Historical-Ligatures", "No-Historical-Ligatures", "Contextual", "No-Contextual", ""};
// Ordinals 2 and 3, 4 and 5, 6 and 7 are pairs of alternatives. Ordinal 8 and Slashed-Zero 9 stand
// alone.
constexpr const char* css_write_46_rows[] = {"-@implied@-", "Normal", "Lining-Nums", "Oldstyle-Nums", "Proportional-Nums", "Tabular-Nums", "Diagonal-Fractions", "Stacked-Fractions", "Ordinal", "Slashed-Zero", ""};
constexpr const char* css_write_47_rows[] = {"-@implied@-", "Normal", "Sub", "Super", ""};
// Numeric weights are words here too, starting at 6: weight n is at n / 100 + 5, so "700" is 12.
// "400" at 9 and Normal at 1 mean the same weight in CSS but remain distinct, as do "700" and Bold
// at 2.
constexpr const char* css_write_48_rows[] = {"-@implied@-", "Normal", "Bold", "Bolder", "Light", "Lighter", "100", "200", "300", "400", "500", "600", "700", "800", "900", ""};
// One list for eight grid properties, covering both track sizes and line positions. It therefore
// contains words that suit only some of them, such as Span for lines and Minmax for tracks, and a
// match alone doesn't show that the word fits the property.
constexpr const char* css_write_49_rows[] = {"-@implied@-", "Min-Content", "Max-Content", "Auto", "Minmax", "Fit-Content", "Repeat", "Span", "Auto-Fill", "Auto-Fit", ""};
// Two of the rows contain a space and count as one keyword: "Column Dense" is 2 and "Row Dense" is
// 5. Comparing single words would find only Column, Dense or Row.
constexpr const char* css_write_50_rows[] = {"-@implied@-", "Column", "Column Dense", "Dense", "Row", "Row Dense", ""};
// Has no Stretch, and Flex-Start is 1, so the ordinals differ from those of Align-Content
// throughout.
constexpr const char* css_write_51_rows[] = {"-@implied@-", "Flex-Start", "Flex-End", "Center", "Space-Between", "Space-Around", "Space-Evenly", ""};
constexpr const char* css_write_52_rows[] = {"-@implied@-", "Auto", ""};
constexpr const char* css_write_53_rows[] = {"-@implied@-", "Normal", ""};
// Line-Height has this word to itself. Numbers and lengths are not keywords and have no row.
constexpr const char* css_write_54_rows[] = {"-@implied@-", "Normal", ""};
constexpr const char* css_write_55_rows[] = {"-@implied@-", "None", ""};
constexpr const char* css_write_56_rows[] = {"-@implied@-", "Inside", "Outside", ""};
// Disc, Circle and Square are 2, 3 and 4 here but 19, 21 and 20 in the TYPE attribute, so the two
// numberings need a translation by word. Synonyms such as Lower-Alpha 9 and Lower-Latin 11 have
// separate rows, which keeps their spellings apart.
constexpr const char* css_write_57_rows[] = {"-@implied@-", "None", "Disc", "Circle", "Square", "Decimal", "Decimal-Leading-Zero", "Lower-Roman", "Upper-Roman", "Lower-Alpha", "Upper-Alpha", "Lower-Latin", "Upper-Latin", "Lower-Greek", "Upper-Greek", "Hebrew", "Armenian", "Georgian", "CJK-Ideographic", "Hiragana", "Katakana", "Hiragana-Iroha", "Katakana-Iroha", ""};
// None comes last at 3 here, unlike the many lists where it is 1.
constexpr const char* css_write_58_rows[] = {"-@implied@-", "crop", "cross", "none", ""};
// Same words and order as css_write_14_rows, kept as a separate list for Outline-Style.
constexpr const char* css_write_59_rows[] = {"-@implied@-", "None", "Hidden", "Dotted", "Dashed", "Solid", "Double", "Groove", "Ridge", "Inset", "Outset", ""};
// Same layout as the border widths, including the marked word at 1, so Medium is 3 in both lists.
constexpr const char* css_write_60_rows[] = {"-@implied@-", "-@-Auto-@-", "Thin", "Medium", "Thick", ""};
// Shared by Overflow, Overflow-X and Overflow-Y. Hidden is 1 and Visible is 3, while the
// Visibility list has Visible 1 and Hidden 2.
constexpr const char* css_write_61_rows[] = {"-@implied@-", "Hidden", "Scroll", "Visible", ""};
constexpr const char* css_write_62_rows[] = {"-@implied@-", "Anywhere", "Break-Word", "Normal", ""};
constexpr const char* css_write_63_rows[] = {"-@implied@-", "Auto", ""};
// Uses the numbering of css_write_23_rows with only four words left: Always 2, Avoid 3, Left 8 and
// Right 12. The placeholders between them let one ordinal mean the same break under the old and
// the new property names.
constexpr const char* css_write_64_rows[] = {"-@implied@-", ">void<", "Always", "Avoid", ">void<", ">void<", ">void<", ">void<", "Left", ">void<", ">void<", ">void<", "Right", ""};
// Keeps Avoid at 3 behind two placeholders, the same ordinal as in the Break-Inside list.
constexpr const char* css_write_65_rows[] = {"-@implied@-", ">void<", ">void<", "Avoid", ""};
// Strength rises with the ordinal from none 1 to x-strong 6. Pause, Pause-After and Pause-Before
// share the list.
constexpr const char* css_write_66_rows[] = {"-@implied@-", "none", "x-weak", "weak", "medium", "strong", "x-strong", ""};
constexpr const char* css_write_67_rows[] = {"-@implied@-", "x-low", "low", "medium", "high", "x-high", ""};
constexpr const char* css_write_68_rows[] = {"-@implied@-", "Auto", "Mix", "None", "Repeat", ""};
// Alphabetical, so Static, the CSS default, is 4 and not 1.
constexpr const char* css_write_69_rows[] = {"-@implied@-", "Absolute", "Fixed", "Relative", "Static", ""};
constexpr const char* css_write_70_rows[] = {"-@implied@-", "Auto", ""};
constexpr const char* css_write_71_rows[] = {"-@implied@-", "Normal", ""};
// Orientations are 1 and 2, and paper names start at 3. The A sizes run from the smaller sheet to
// the larger, so A5 is 3, A4 is 4 and A3 is 5.
constexpr const char* css_write_72_rows[] = {"-@implied@-", "landscape", "portrait", "A5", "A4", "A3", "B5", "B4", "JIS-B5", "JIS-B4", "letter", "legal", "ledger", ""};
constexpr const char* css_write_73_rows[] = {"-@implied@-", "Normal", "None", "Spell-Out", ""};
constexpr const char* css_write_74_rows[] = {"-@implied@-", "Always", "Once", ""};
constexpr const char* css_write_75_rows[] = {"-@implied@-", "Continuous", "Digits", ""};
constexpr const char* css_write_76_rows[] = {"-@implied@-", "Code", "None", ""};
// Five fixed rates rise from 1 to 5, followed by the relative words faster 6 and slower 7.
constexpr const char* css_write_77_rows[] = {"-@implied@-", "x-slow", "slow", "medium", "fast", "x-fast", "faster", "slower", ""};
constexpr const char* css_write_78_rows[] = {"-@implied@-", "Auto", "Fixed", ""};
// Same order as the first four words of the ALIGN attribute, so an ordinal such as Center 3 means
// the same in both lists.
constexpr const char* css_write_79_rows[] = {"-@implied@-", "Left", "Right", "Center", "Justify", ""};
// CSS lets several lines be combined, so each listed combination is a row of its own: "Underline
// Overline" is 5 and all three together are 6. The words inside a row have a fixed order, and
// "Overline Underline" as plain text equals none of the rows.
constexpr const char* css_write_80_rows[] = {"-@implied@-", "Underline", "Line-Through", "Overline", "Underline Line-Through", "Underline Overline", "Underline Line-Through Overline", "Line-Through Overline", ""};
// The first four ordinals agree with css_write_83_rows, but 5 is Wavy here and Dot-Dash there.
constexpr const char* css_write_81_rows[] = {"-@implied@-", "Solid", "Double", "Dotted", "Dashed", "Wavy", ""};
constexpr const char* css_write_82_rows[] = {"-@implied@-", "Capitalize", "Uppercase", "Lowercase", "None", ""};
// Styles for Text-Underline-Style, with eight words against the five of Text-Decoration-Style. The
// waved line is Wave 8, not Wavy 5.
constexpr const char* css_write_83_rows[] = {"-@implied@-", "Solid", "Double", "Dotted", "Dashed", "Dot-Dash", "Dot-Dot-Dash", "Thick", "Wave", ""};
constexpr const char* css_write_84_rows[] = {"-@implied@-", "Auto", ""};
// These are property names used as values. Only the listed ones have an ordinal, with "all" at 1
// ahead of the alphabetical rest.
constexpr const char* css_write_85_rows[] = {"-@implied@-", "all", "background-color", "border", "border-color", "border-style", "border-width", "color", "font-size", "font-weight", "height", "width", ""};
// The two functions are stored with empty parentheses, so the row names the function without its
// arguments. The jump words at 6 to 9 are arguments of steps() and not timing functions by
// themselves.
constexpr const char* css_write_86_rows[] = {"-@implied@-", "cubic-bezier()", "ease", "ease-in", "ease-in-out", "ease-out", "jump-both", "jump-end", "jump-none", "jump-start", "linear", "step-end", "step-start", "steps()", ""};
constexpr const char* css_write_87_rows[] = {"-@implied@-", "Normal", "Embed", "Isolate", "Bidi-Override", "Isolate-Override", "Plaintext", ""};
// Top to Baseline take 1 to 4 in the same order as the VALIGN attribute, and the words known only
// to CSS follow from 5.
constexpr const char* css_write_88_rows[] = {"-@implied@-", "Top", "Middle", "Bottom", "Baseline", "Sub", "Super", "Text-Top", "Text-Bottom", ""};
constexpr const char* css_write_89_rows[] = {"-@implied@-", "Visible", "Hidden", "Collapse", ""};
constexpr const char* css_write_90_rows[] = {"-@implied@-", "Silent", "X-Soft", "Soft", "Medium", "Loud", "X-Loud", ""};
// "Preserve Nowrap" at 8 is one row made of two words, so the whole text has to be compared, not
// its parts.
constexpr const char* css_write_91_rows[] = {"-@implied@-", "Break-Spaces", "Collapse", "Normal", "Nowrap", "Pre", "Pre-Line", "Pre-Wrap", "Preserve Nowrap", "Wrap", ""};
constexpr const char* css_write_92_rows[] = {"-@implied@-", "Auto", ""};
constexpr const char* css_write_93_rows[] = {"-@implied@-", "Normal", "Keep-All", "Break-All", ""};
constexpr const char* css_write_94_rows[] = {"-@implied@-", "Normal", ""};
constexpr const char* css_write_95_rows[] = {"-@implied@-", "Auto", ""};
constexpr const char* css_write_96_rows[] = {"-@implied@-", "From-Font", ""};
constexpr const char* css_write_97_rows[] = {"-@implied@-", "Content-Box", "Border-Box", ""};
// Kept apart from list 97 although the words are equal: each vendor-prefixed property has its own
// list number.
constexpr const char* css_write_98_rows[] = {"-@implied@-", "Content-Box", "Border-Box", ""};
// Invert comes first, so Transparent is 2 for Outline-Color but 1 for the other colour lists.
constexpr const char* css_write_99_rows[] = {"-@implied@-", "Invert", "Transparent", ""};
constexpr const char* css_write_100_rows[] = {"-@implied@-", "Exhibit", "Summary", ""};
constexpr const char* css_write_101_rows[] = {"-@implied@-", "True", ""};
// Serves -sec-ix-redline, while the equal list 101 serves -sec-ix-redact. The list numbers run
// opposite to the property codes here.
constexpr const char* css_write_102_rows[] = {"-@implied@-", "True", ""};

// Every list above in one block, in the order of `list_number`.
constexpr auto lists = CADREL_PACKED_TEXT_LISTS(
    align_image_rows,
    align_caption_rows,
    align_table_rows,
    align_cell_rows,
    align_other_rows,
    input_type_rows,
    scope_rows,
    shape_rows,
    list_numbering_rows,
    frame_rows,
    rules_rows,
    bullet_rows,
    attr_write_0_rows,
    attr_write_1_rows,
    attr_write_2_rows,
    attr_write_3_rows,
    attr_write_4_rows,
    attr_write_5_rows,
    attr_write_6_rows,
    attr_write_7_rows,
    attr_write_8_rows,
    attr_write_9_rows,
    attr_write_10_rows,
    attr_write_11_rows,
    attr_write_12_rows,
    attr_write_13_rows,
    attr_write_14_rows,
    attr_write_15_rows,
    attr_write_16_rows,
    attr_write_17_rows,
    attr_write_18_rows,
    attr_write_19_rows,
    attr_write_20_rows,
    attr_write_21_rows,
    attr_write_22_rows,
    attr_write_23_rows,
    css_write_0_rows,
    css_write_1_rows,
    css_write_2_rows,
    css_write_3_rows,
    css_write_4_rows,
    css_write_5_rows,
    css_write_6_rows,
    css_write_7_rows,
    css_write_8_rows,
    css_write_9_rows,
    css_write_10_rows,
    css_write_11_rows,
    css_write_12_rows,
    css_write_13_rows,
    css_write_14_rows,
    css_write_15_rows,
    css_write_16_rows,
    css_write_17_rows,
    css_write_18_rows,
    css_write_19_rows,
    css_write_20_rows,
    css_write_21_rows,
    css_write_22_rows,
    css_write_23_rows,
    css_write_24_rows,
    css_write_25_rows,
    css_write_26_rows,
    css_write_27_rows,
    css_write_28_rows,
    css_write_29_rows,
    css_write_30_rows,
    css_write_31_rows,
    css_write_32_rows,
    css_write_33_rows,
    css_write_34_rows,
    css_write_35_rows,
    css_write_36_rows,
    css_write_37_rows,
    css_write_38_rows,
    css_write_39_rows,
    css_write_40_rows,
    css_write_41_rows,
    css_write_42_rows,
    css_write_43_rows,
    css_write_44_rows,
    css_write_45_rows,
    css_write_46_rows,
    css_write_47_rows,
    css_write_48_rows,
    css_write_49_rows,
    css_write_50_rows,
    css_write_51_rows,
    css_write_52_rows,
    css_write_53_rows,
    css_write_54_rows,
    css_write_55_rows,
    css_write_56_rows,
    css_write_57_rows,
    css_write_58_rows,
    css_write_59_rows,
    css_write_60_rows,
    css_write_61_rows,
    css_write_62_rows,
    css_write_63_rows,
    css_write_64_rows,
    css_write_65_rows,
    css_write_66_rows,
    css_write_67_rows,
    css_write_68_rows,
    css_write_69_rows,
    css_write_70_rows,
    css_write_71_rows,
    css_write_72_rows,
    css_write_73_rows,
    css_write_74_rows,
    css_write_75_rows,
    css_write_76_rows,
    css_write_77_rows,
    css_write_78_rows,
    css_write_79_rows,
    css_write_80_rows,
    css_write_81_rows,
    css_write_82_rows,
    css_write_83_rows,
    css_write_84_rows,
    css_write_85_rows,
    css_write_86_rows,
    css_write_87_rows,
    css_write_88_rows,
    css_write_89_rows,
    css_write_90_rows,
    css_write_91_rows,
    css_write_92_rows,
    css_write_93_rows,
    css_write_94_rows,
    css_write_95_rows,
    css_write_96_rows,
    css_write_97_rows,
    css_write_98_rows,
    css_write_99_rows,
    css_write_100_rows,
    css_write_101_rows,
    css_write_102_rows);


// Maps an attribute code to the number of its writing list, not to a pointer: ALIGN gives list 12,
// and list(12)[3] is "center". Attributes with the same words may name the same list. The 26 rows
// are in ascending order of code, with no code twice, and a new row should keep that order.
const keyword_list_row attribute_write_lists[] = {
    {0x3000006A, attr_write_0_list},  // ALIGN
    {0x30000072, attr_write_1_list},  // AUTOCOMPLETE
    {0x30000083, attr_write_2_list},  // CLEAR
    {0x3000008D, attr_write_3_list},  // CONTENTEDITABLE
    {0x30000097, attr_write_4_list},  // DIR
    {0x3000009B, attr_write_5_list},  // DRAGGABLE
    {0x3000009C, attr_write_6_list},  // DROPZONE
    {0x3000009D, attr_write_7_list},  // ENCTYPE
    {0x300000A2, attr_write_7_list},  // FORMENCTYPE
    {0x300000A3, attr_write_8_list},  // FORMMETHOD
    {0x300000A6, attr_write_9_list},  // FRAME
    {0x300000AF, attr_write_10_list},  // HTTP-EQUIV
    {0x300000BB, attr_write_11_list},  // KIND
    {0x300000C9, attr_write_12_list},  // MEDIA
    {0x300000CC, attr_write_8_list},  // METHOD
    {0x3000012C, attr_write_13_list},  // PRELOAD
    {0x30000138, attr_write_14_list},  // RULES
    {0x3000013B, attr_write_15_list},  // SCOPE
    {0x3000013D, attr_write_16_list},  // SCROLLING
    {0x30000140, attr_write_17_list},  // SHAPE
    {0x30000144, attr_write_18_list},  // SPELLCHECK
    {0x30000152, attr_write_19_list},  // TRANSLATE
    {0x30000153, attr_write_20_list},  // TYPE
    {0x30000156, attr_write_21_list},  // VALIGN
    {0x30000158, attr_write_22_list},  // VALUETYPE
    {0x3000015D, attr_write_23_list},  // WRAP
};
// The same mapping for CSS properties, also in ascending order of code without duplicates.
// Border-Style, for example, names css_write_14_list, whose number is 36 + 14 = 50, and
// list(50)[5] is "Solid". Several properties may share a list, so look for the other rows that
// name it before changing its words.
const keyword_list_row css_write_lists[] = {
    {0x70000001, css_write_0_list},  // Align-Content
    {0x70000002, css_write_1_list},  // Align-Items
    {0x70000003, css_write_2_list},  // Align-Self
    {0x70000008, css_write_3_list},  // Animation-Direction
    {0x7000000A, css_write_4_list},  // Animation-Fill-Mode
    {0x7000000F, css_write_5_list},  // Appearance
    {0x70000010, css_write_6_list},  // Azimuth
    {0x70000013, css_write_7_list},  // Background-Attachment
    {0x70000015, css_write_8_list},  // Background-Clip
    {0x70000016, css_write_9_list},  // Background-Color
    {0x70000017, css_write_10_list},  // Background-Image
    {0x70000018, css_write_8_list},  // Background-Origin
    {0x7000001A, css_write_11_list},  // Background-Repeat
    {0x7000001B, css_write_12_list},  // Background-Size
    {0x7000001F, css_write_13_list},  // Border-Bottom-Color
    {0x70000022, css_write_14_list},  // Border-Bottom-Style
    {0x70000023, css_write_15_list},  // Border-Bottom-Width
    {0x70000024, css_write_16_list},  // Border-Collapse
    {0x70000025, css_write_13_list},  // Border-Color
    {0x70000028, css_write_17_list},  // Border-Image-Repeat
    {0x70000029, css_write_18_list},  // Border-Image-Slice
    {0x7000002D, css_write_13_list},  // Border-Left-Color
    {0x7000002E, css_write_14_list},  // Border-Left-Style
    {0x7000002F, css_write_15_list},  // Border-Left-Width
    {0x70000032, css_write_13_list},  // Border-Right-Color
    {0x70000033, css_write_14_list},  // Border-Right-Style
    {0x70000034, css_write_15_list},  // Border-Right-Width
    {0x70000036, css_write_14_list},  // Border-Style
    {0x70000038, css_write_13_list},  // Border-Top-Color
    {0x7000003B, css_write_14_list},  // Border-Top-Style
    {0x7000003C, css_write_15_list},  // Border-Top-Width
    {0x7000003D, css_write_15_list},  // Border-Width
    {0x7000003E, css_write_19_list},  // Bottom
    {0x70000040, css_write_20_list},  // Box-Decoration-Break
    {0x70000047, css_write_21_list},  // Box-Shadow
    {0x70000048, css_write_22_list},  // Box-Sizing
    {0x70000049, css_write_23_list},  // Break-After
    {0x7000004A, css_write_23_list},  // Break-Before
    {0x7000004B, css_write_24_list},  // Break-Inside
    {0x7000004C, css_write_25_list},  // Caption-Side
    {0x7000004E, css_write_26_list},  // Clear
    {0x7000004F, css_write_27_list},  // Clip
    {0x70000051, css_write_9_list},  // Color: its validation's keywords
    {0x70000056, css_write_28_list},  // Column-Gap
    {0x7000005D, css_write_29_list},  // Content
    {0x70000063, css_write_30_list},  // Cursor
    {0x70000064, css_write_31_list},  // Direction
    {0x70000065, css_write_32_list},  // Display
    {0x70000066, css_write_33_list},  // Elevation
    {0x70000067, css_write_34_list},  // Empty-Cells
    {0x7000006A, css_write_35_list},  // Flex-Basis
    {0x7000006B, css_write_36_list},  // Flex-Direction
    {0x7000006F, css_write_37_list},  // Flex-Wrap
    {0x70000070, css_write_38_list},  // Float
    {0x70000076, css_write_39_list},  // Font-Size
    {0x70000078, css_write_40_list},  // Font-Stretch
    {0x70000079, css_write_41_list},  // Font-Style
    {0x7000007A, css_write_42_list},  // Font-Variant
    {0x7000007C, css_write_43_list},  // Font-Variant-Caps
    {0x7000007D, css_write_44_list},  // Font-Variant-East-Asian
    {0x7000007E, css_write_45_list},  // Font-Variant-Ligatures
    {0x7000007F, css_write_46_list},  // Font-Variant-Numeric
    {0x70000080, css_write_47_list},  // Font-Variant-Position
    {0x70000082, css_write_48_list},  // Font-Weight
    {0x70000083, css_write_28_list},  // Gap
    {0x70000088, css_write_49_list},  // Grid-Auto-Columns
    {0x70000089, css_write_50_list},  // Grid-Auto-Flow
    {0x7000008A, css_write_49_list},  // Grid-Auto-Rows
    {0x7000008C, css_write_49_list},  // Grid-Column-End
    {0x7000008D, css_write_28_list},  // Grid-Column-Gap
    {0x7000008E, css_write_49_list},  // Grid-Column-Start
    {0x7000008F, css_write_28_list},  // Grid-Gap
    {0x70000091, css_write_49_list},  // Grid-Row-End
    {0x70000092, css_write_28_list},  // Grid-Row-Gap
    {0x70000093, css_write_49_list},  // Grid-Row-Start
    {0x70000096, css_write_49_list},  // Grid-Template-Columns
    {0x70000097, css_write_49_list},  // Grid-Template-Rows
    {0x7000009D, css_write_51_list},  // Justify-Content
    {0x700000A0, css_write_52_list},  // Left
    {0x700000A1, css_write_53_list},  // Letter-Spacing
    {0x700000A7, css_write_54_list},  // Line-Height
    {0x700000A9, css_write_55_list},  // List-Style-Image
    {0x700000AA, css_write_56_list},  // List-Style-Position
    {0x700000AB, css_write_57_list},  // List-Style-Type
    {0x700000B2, css_write_58_list},  // Marks
    {0x700000C5, css_write_99_list},  // Outline-Color
    {0x700000C7, css_write_59_list},  // Outline-Style
    {0x700000C8, css_write_60_list},  // Outline-Width
    {0x700000C9, css_write_61_list},  // Overflow
    {0x700000CA, css_write_62_list},  // Overflow-Wrap
    {0x700000CB, css_write_61_list},  // Overflow-X
    {0x700000CC, css_write_61_list},  // Overflow-Y
    {0x700000D2, css_write_63_list},  // Page
    {0x700000D3, css_write_64_list},  // Page-Break-After
    {0x700000D4, css_write_64_list},  // Page-Break-Before
    {0x700000D5, css_write_65_list},  // Page-Break-Inside
    {0x700000D6, css_write_66_list},  // Pause
    {0x700000D7, css_write_66_list},  // Pause-After
    {0x700000D8, css_write_66_list},  // Pause-Before
    {0x700000DB, css_write_67_list},  // Pitch
    {0x700000DD, css_write_68_list},  // Play-During
    {0x700000DF, css_write_69_list},  // Position
    {0x700000E4, css_write_70_list},  // Right
    {0x700000E7, css_write_71_list},  // Row-Gap
    {0x700000F0, css_write_72_list},  // Size
    {0x700000F1, css_write_73_list},  // Speak
    {0x700000F2, css_write_74_list},  // Speak-Header
    {0x700000F3, css_write_75_list},  // Speak-Numeral
    {0x700000F4, css_write_76_list},  // Speak-Punctuation
    {0x700000F5, css_write_77_list},  // Speech-Rate
    {0x700000F7, css_write_78_list},  // Table-Layout
    {0x700000F9, css_write_79_list},  // Text-Align
    {0x700000FE, css_write_80_list},  // Text-Decoration
    {0x700000FF, css_write_9_list},  // Text-Decoration-Color: its validation's keywords
    {0x70000100, css_write_80_list},  // Text-Decoration-Line
    {0x70000101, css_write_81_list},  // Text-Decoration-Style
    {0x70000115, css_write_82_list},  // Text-Transform
    {0x7000011A, css_write_83_list},  // Text-Underline-Style
    {0x7000011C, css_write_84_list},  // Top
    {0x70000123, css_write_85_list},  // Transition-Property
    {0x70000124, css_write_86_list},  // Transition-Timing-Function
    {0x70000125, css_write_87_list},  // Unicode-Bidi
    {0x70000127, css_write_88_list},  // Vertical-Align
    {0x70000128, css_write_89_list},  // Visibility
    {0x7000012A, css_write_90_list},  // Volume
    {0x7000012B, css_write_91_list},  // White-Space
    {0x7000012E, css_write_92_list},  // Width
    {0x7000012F, css_write_93_list},  // Word-Break
    {0x70000132, css_write_94_list},  // Word-Spacing
    {0x70000136, css_write_95_list},  // Z-Index
    {0x70000138, css_write_96_list},  // Text-Decoration-Thickness
    {0x700001BA, css_write_97_list},  // -Moz-Box-Sizing
    {0x700001C4, css_write_98_list},  // -WebKit-Box-Sizing
    {0x700002D0, css_write_100_list},  // -sec-extract
    {0x700002D2, css_write_102_list},  // -sec-ix-redline
    {0x700002D3, css_write_101_list},  // -sec-ix-redact
};
// Counted here because the array's length is taken from its initializer: 26 rows at present, and a
// new row is included without further edits.
const int attribute_write_list_count = sizeof(attribute_write_lists) / sizeof(attribute_write_lists[0]);
// Counts the 136 rows of the CSS table in the same way. The number of lists is smaller, because
// properties share them.
const int css_write_list_count = sizeof(css_write_lists) / sizeof(css_write_lists[0]);

// The block holds 12 reading lists, 24 attribute lists and 103 CSS lists, 139 together, so the
// last number must be 138. This stops a build in which a list was added on one side only. It
// compares the totals but not the order: two swapped lists would still pass, and their numbers
// would then select each other's words.
static_assert(lists.size() == css_write_102_list + 1, "one list number per list");

// Entry 0 of the returned list is the implied marker, so an ordinal can be used directly as the
// index, and the empty text marks where to stop. A negative number gives a null pointer, which a
// caller has to test before indexing. Other numbers should come from `list_number`, that is, from
// 0 to 138.
const char* const* list(int number) { return number < 0 ? nullptr : packed_list_pointers<lists>(size_t(number)); }

}  // namespace sgml_keywords
