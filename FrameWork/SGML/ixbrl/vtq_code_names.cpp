// The names of VTQ code kinds and parameter kinds as users see them.
#include "FrameWork/SGML/ixbrl/vtq_names.h"

namespace vtq_names {

// Level codes name themselves by number (style 0 or 3) or by high, mid and
// low level (any other style): "a" is the first style, "b" the second.
const code_name code_names[] = {
    {0x00, "VTQ Control", "Control", nullptr, nullptr},
    {0x01, "VTQ Version", "Version", nullptr, nullptr},
    {0x02, "Taxonomy Version", "Taxonomy", nullptr, nullptr},
    {0x03, "Namespace Information", "Namespace", nullptr, nullptr},
    {0x04, "Reporting Period", "Report Date", nullptr, nullptr},
    {0x05, "Document and Entity Fact", "DEI Fact", nullptr, nullptr},
    {0x06, "Unit Definition", "Unit Define", nullptr, nullptr},
    {0x07, "File Link", "Link", nullptr, nullptr},
    {0x08, "Embedded Data", "Embedded", nullptr, nullptr},
    {0x10, "Risk/Return Date", "RR Date", nullptr, nullptr},
    {0x11, "Additional Dimension", "Addl. Dim.", nullptr, nullptr},
    {0x20, "Root Element", "Root", nullptr, nullptr},
    {0x21, "Table Element", "Table", nullptr, nullptr},
    {0x22, "Line Items Element", "Line Items", nullptr, nullptr},
    {0x23, "Exclude Block", "Exclude", nullptr, nullptr},
    {0x30, "Presentation", "Presentation", nullptr, nullptr},
    {0x40, "Table Row Element", "Row Element", nullptr, nullptr},
    {0x41, "Row Context", "Row Context", nullptr, nullptr},
    {0x42, "Row Label (override)", "Row Label", nullptr, nullptr},
    {0x43, "Date Row", "Date Row", nullptr, nullptr},
    {0x48, "Column Element", "Col Element", nullptr, nullptr},
    {0x49, "Column Context", "Col Context", nullptr, nullptr},
    {0x4A, "Column Label", "Col Label", nullptr, nullptr},
    {0x4B, "Column Dimension", "Col Dimension", nullptr, nullptr},
    {0x80, "Level 1 Text", "Level 1 Text", "High Level Disclosure", "High Level Text"},
    {0x81, "Level 1 End", "Level 1 End", "High Level End", "High Level End"},
    {0x82, "Level 1 Label", "Level 1 Label", "High Level Label", "High Level Label"},
    {0x84, "Level 2 (policy)", "Level 2 Text", "Mid Level Disclosure", "Mid Level Text"},
    {0x85, "Level 2 End", "Level 2 End", "Mid Level End", "Mid Level End"},
    {0x86, "Level 2 Label", "Level 2 Label", "Mid Level Label", "Mid Level Label"},
    {0x88, "Level 3 Table", "Level 3 Table", "Low Level Table", "Low Level Table"},
    {0x89, "Level 3 Block", "Level 3 Block", "Low Level Disclosure", "Low Level Text"},
    {0x8A, "Level 3 Block End", "Level 3 End", "Low Level End", "Low Level End"},
    {0x8B, "Level 3 Label", "Level 3 Label", nullptr, nullptr},
    {0x90, "Inline Fact", "Inline Fact", nullptr, nullptr},
    {0x91, "Inline Label", "Inline Label", nullptr, nullptr},
    {0x98, "Block Fact", "Block Fact", nullptr, nullptr},
    {0xA0, "Series Begin", "Series Begin", nullptr, nullptr},
    {0xA1, "Series End", "Series End", nullptr, nullptr},
    {0xA2, "Series Label", "Series Label", nullptr, nullptr},
    {0xA5, "Risk/Return Table", "RR Table", nullptr, nullptr},
    {0xA8, "Risk/Return Block", "RR Block", nullptr, nullptr},
    {0xA9, "Risk/Return Block End", "RR Block End", nullptr, nullptr},
    {0xB0, "XFR Sheet Reference", "XFR Reference", nullptr, nullptr},
    {0xC0, "Continuation Part", "Cont. Part", nullptr, nullptr},
    {0xF0, "Footnote ID", "Footnote ID", nullptr, nullptr},
    {0xF1, "Footnote Text", "Footnote Text", nullptr, nullptr},
    {0xF2, "Footnote Reference", "Footnote Ref", nullptr, nullptr},
    {0xF4, "Footnote Row", "Footnote Row", nullptr, nullptr},
    {0xF5, "Footnote Column", "Footnote Col", nullptr, nullptr},
    {0xF6, "Footnote Table", "Footnote Tbl", nullptr, nullptr},
};
// Taken from the array itself, so a new row needs no second edit. The codes ascend but have gaps,
// so a row's index is not its code: 0x10 stands at index 9, right behind 0x08. A lookup has to
// compare the code field of the rows up to this count. The last two names are null in rows without
// high, mid or low level wording, so they must be tested before use.
const int code_name_count = sizeof code_names / sizeof *code_names;

// Indexed directly by parameter kind, in the same order as the marker letters of the id text: 1 is
// "Precision" with "p", 6 is "Unique ID" with "z" and 11 is "Continuation" with "g". Entry 0 is
// null because a plain parameter has no kind name, so callers must handle null there. Valid
// indexes are 0 to 11, and no end mark follows, so the index has to be checked beforehand. A new
// or moved kind must change here and in the marker letters together, or names and letters drift
// apart.
const char* const parameter_names[] = {nullptr,       "Precision", "Context", "Display",
                                       "Element",     "Row Display", "Unique ID", "Calculation",
                                       "Unit",        "Footnotes",   "Dimension", "Continuation"};

}  // namespace vtq_names
