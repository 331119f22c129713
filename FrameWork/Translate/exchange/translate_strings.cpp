// The translation front end's messages. Messages begin with their kind
// between bars, as the message boxes read them.
#include "FrameWork/Translate/exchange/translate_strings.h"

#include <mutex>

#include "FrameWork/Support/core/packed_texts.h"
#include "FrameWork/Support/core/string_table.h"

namespace {

// Sorted by id.
constexpr support::string_table_entry translate_table_rows[] = {
    {1001, "|X||Select either Image Version and/or Text Version for convert."},
    {1011, "|X||Destination View/Mode not compatible with conversion format."},
    {1012, "|X||An appropriate translation module could not be located.|A direct conversion for the selected file "
           "format is not available. Consult the reference manual or Technical Support for more information and "
           "options."},
    {1013, "|X||The destination window type must match the requested type."},
    {1016, "|X||Source and destination filenames must be different."},
    {1025, "|X||Error in \"%s\" on row %d."},
    {1031, "|X||Direct Microsoft Office conversion requires Microsoft %s to be installed."},
    {1032, "|X||Direct Microsoft Office-%s conversion failed on open. %s"},
    {1033, "|X||Direct Microsoft Office-%s conversion failed on save. %s"},
    {1034, "|X||Direct Microsoft Office Word page break conversion failed. %s"},
    {1101, "|X||Resulting output is too wide for the editor.|The maximum width of the editor is 65,535 characters. "
           "When converted to ASCII, one or more of the resulting rows is wider than the editor's maximum. Try "
           "reducing the width of the source material.\r\n\r\nThe CSV to ASCII conversion does not break cell data "
           "into multiple lines. Therefore, each column is the width of the largest cell size."},
    {1141, "|ID||Error or warning:\r%s"},
    {1155, "|X||A Postscript file cannot be opened directly. Press F1 to access on-line help for more "
           "information.|Open the document in Adobe Reader, copy the document to the clipboard and paste the "
           "document into an edit window. If possible, use the source document as opposed to Postscript."},
    {1156, "|X||A WordPerfect document cannot be opened directly. Press F1 to access on-line help for more "
           "information.|Save the document from WordPerfect as a Word or RTF document and open that file instead."},
    {1157, "|X||A DIF data file cannot be opened directly. Press F1 to access on-line help for more information."
           "|Save the data as comma delimited (CSV) text and open that file instead."},
    {1158, "|X||A SYLK data file cannot be opened directly. Press F1 to access on-line help for more information."
           "|Save the data as comma delimited (CSV) text and open that file instead."},
    {1159, "|X||A Generic Object cannot be opened directly. Press F1 to access on-line help for more information."},
    {1160, "|X||A zipped/compressed file cannot be opened directly. Press F1 to access on-line help for more "
           "information."},
    {1161, "|X||A cabinet or installer file list cannot be opened directly. Press F1 to access on-line help for "
           "more information."},
    {1162, "|X||A page layout (PageMaker or InDesign) document cannot be opened directly. Press F1 to access "
           "on-line help for more information.|Export the document as PDF and open the PDF instead."},
    {1163, "|X||A QuarkXPress document cannot be opened directly. Press F1 to access on-line help for more "
           "information.|Export the document as PDF and open the PDF instead."},
    {1200, "Select Destination File..."},
    {1201, "All Files (*.*)|*.*||"},
    {1210, "Select Destination HTML File..."},
    {1211, "HTML Files (*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*||"},
    {1220, "Select Destination Text File..."},
    {1221, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||"},
    {2040, "Process revisions, no imported markings"},
    {2041, "Process revisions, import markings"},
    {2042, "Pass all markings including deleted text"},
    {2056, "6in (letter portrait)"},
    {2057, "9.5in (letter landscape)"},
    {2058, "12in (legal landscape)"},
    {2072, "None"},
    {2073, "60"},
    {2074, "66"},
    {2075, "100"},
    {2136, "Do not import"},
    {2137, "Non-Specific (paras and tables)"},
    {2138, "Specific (inline)"},
    {2139, "Convert to Underline/Strike"},
    {2152, "No Processing (As Is Color)"},
    {2153, "Remove Deleted Text and Process"},
    {2154, "Process as Word Revisions"},
    {2160, "Import As Is"},
    {2161, "Remove Space Before/After"},
    {2162, "Always Add Spacing Para"},
    {2163, "Any Space Adds Spacing Para"},
    {2164, "Add Spacing Para At Threshold"},
    {2168, "(use existing)"},
    {2169, "(default, none)"},
    {2170, "Arial, Helvetica, Sans-Serif"},
    {2171, "Courier New, Courier, Monospace"},
    {2172, "Times New Roman, Times, Serif"},
    {2176, "10pt"},
    {2177, "11pt"},
    {2178, "12pt"},
    {2179, "14pt"},
    {2184, "3pt"},
    {2185, "6pt"},
    {2186, "9pt"},
    {2187, "12pt"},
    {2280, "JPEG"},
    {2281, "GIF"},
    {2282, "Use exported"},
    {2296, "100 (most)"},
    {2297, "75"},
    {2298, "60"},
    {2299, "50"},
    {2300, "40"},
    {2301, "30"},
    {2302, "20"},
    {2303, "10 (least)"},
    {2312, "(default)"},
    {2313, "700"},
    {2314, "670"},
    {2315, "600"},
    {2316, "500"},
    {2317, "300"},
    {2328, "After Image (bottom)"},
    {2329, "Before Image (top)"},
    {2344, "Colored Text"},
    {2345, "'Display: None'"},
    {2360, "(default)"},
    {2361, "1px"},
    {2362, "4pt"},
    {2363, "7pt"},
    {2364, "8pt"},
    {2365, "9pt"},
    {2366, "10pt"},
    {2392, "(default)"},
    {2393, "Arial, Helvetica, Sans-Serif"},
    {2394, "Times New Roman, Times, Serif"},
    {2536, "Off"},
    {2537, "1/4 average character width"},
    {2538, "1/2 average character width"},
    {2539, "2/3 average character width (default)"},
    {2540, "Average character width"},
    {2541, "1+1/4 average character width"},
    {2542, "1+1/2 average character width"},
    {2543, "1+2/3 average character width"},
    {2544, "2 average character width"},
    {2552, "Off"},
    {2553, "Normal"},
    {2554, "Aggressive"},
    {2555, "Very Aggressive"},
    {2792, "JPEG"},
    {2793, "GIF"},
    {2808, "100 (most)"},
    {2809, "75"},
    {2810, "60"},
    {2811, "50"},
    {2812, "40"},
    {2813, "30"},
    {2814, "20"},
    {2815, "10 (least)"},
    {2824, "(unlimited)"},
    {2825, "72pt"},
    {2826, "108pt"},
    {2840, "72"},
    {2841, "96 (default)"},
    {2842, "100"},
    {2843, "150"},
    {2844, "300"},
    {2856, "Wrap Print Image as Preformatted Text"},
    {2857, "Perform Simple Conversion to HTML"},
    {2860, "(default)"},
    {2861, "Courier New, Courier, Monospace"},
    {2866, "(default)"},
    {2867, "Arial, Helvetica, Sans-Serif"},
    {2868, "Times New Roman, Times, Serif"},
    {2872, "(default)"},
    {2873, "6pt"},
    {2874, "7pt"},
    {2875, "7.5pt"},
    {2876, "8pt"},
    {2877, "9pt"},
    {2878, "10pt"},
    {2879, "11pt"},
    {2880, "12pt"},
    {3048, "(select view type)"},
    {3049, "Text View/Edit"},
    {3050, "Code View/Edit"},
    {3051, "Page View/Edit"},
    {3052, "Data View/Edit"},
    {3053, "Special/Process"},
    {8001, "|X||Select a DTD for export.|The DTD changes some of the HTML coding characteristic. Some destination "
           "applications may be sensitive to the DTD selected."},
    {8002, "|Q||Filename has a non-standard extension, should be '.htm' or 'html'. Continue?"},
    {8200, "Export to File"},
    {8201, "Post on Clipboard"},
    {8220, "No Optimization Specified"},
    {8221, "Optimize for XBRL"},
    {8222, "Optimize for MS Word"},
    {8225, "Remove Revisions"},
    {8226, "Leave \"As Is\""},
    {8227, "Convert to HTML Style Tagging"},
    {8230, "Page Breaks \"As Is\""},
    {8231, "Page Breaks No Header/Footer"},
    {8232, "Remove Page Breaks"},
};
// Packed: the texts in one block beside the ids, no pointers to relocate.
constexpr auto translate_table = CADREL_PACKED_ID_TEXTS(translate_table_rows);

const char translate_module_mark = 0;

}  // namespace

namespace translate_strings {

const char* text(int id) { return translate_table.find(id); }

HINSTANCE module() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&translate_module_mark)); }

void register_tables() {
  static std::once_flag registered;
  std::call_once(registered, [] { support::register_string_table(module(), text); });
}

}  // namespace translate_strings
