// The keyword tables of the simple style record; the index found is stored
// ORed with PT_KEYWORD.
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_css.h"

namespace xString::detail {

namespace {

// Turns CSS keywords into numbers by their position in null-terminated tables. css_keyword_index
// gets the table from table_of and returns the first entry that matches without regard to case.
// Callers store that position in the style record, so inserting or reordering entries changes the
// meaning of stored words; a new keyword belongs just before the closing nullptr.
constexpr const char* placeholder = "-@implied@-";

// Combinations match only as whole texts in this word order: "underline overline" gives 5,
// "overline underline" gives -1.
const char* const text_decorations[] = {placeholder,
                                        "Underline",
                                        "Line-Through",
                                        "Overline",
                                        "Underline Line-Through",
                                        "Underline Overline",
                                        "Underline Line-Through Overline",
                                        "Line-Through Overline",
                                        nullptr};
const char* const text_alignments[] = {placeholder, "Left", "Right", "Center", "Justify", nullptr};
const char* const vertical_alignments[] = {placeholder, "Top", "Middle", "Bottom", "Baseline", "Sub",
                                           "Super", "Text-Top", "Text-Bottom", nullptr};
const char* const border_styles[] = {placeholder, "none",  "hidden", "dotted", "dashed", "solid",
                                     "double",    "groove", "ridge", "inset",  "outset", nullptr};
// The second entry holds position 1, so "thin" is 2 and "thick" is 4.
const char* const border_widths[] = {placeholder, "-@-Auto-@-", "thin", "medium", "thick", nullptr};

const char* const* table_of(css_table table) {
  switch (table) {
    case css_table::text_decoration: return text_decorations;
    case css_table::text_align: return text_alignments;
    case css_table::vertical_align: return vertical_alignments;
    case css_table::border_style: return border_styles;
    case css_table::border_width: return border_widths;
  }
  // Reached only by a value outside the enumerators.
  return text_alignments;
}

}  // namespace

int css_keyword_index(css_table table, const char* value) {
  const char* const* entries = table_of(table);
  // The closing nullptr is the only bound of this loop.
  for (int i = 0; entries[i]; ++i)
    if (equal_no_case(value, entries[i])) return i;
  return -1;
}

}  // namespace xString::detail
