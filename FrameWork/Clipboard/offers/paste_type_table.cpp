// The list texts of the paste types, the file types of their first words
// and the built-in rows of the paste-to-window table.
#include <cstring>

#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Clipboard/offers/paste_types.h"
#include "FrameWork/Clipboard/offers/offers_detail.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"

namespace {

// The text is a source word, a tab and a description. paste_type_source_file_type parses that
// word, so rewording it can change the file type found for the entry.
struct paste_type_entry {
  int type;
  const char* text;
};

// By id; 11073 has a second text in EDGAR mode.
const paste_type_entry paste_type_texts[] = {
    {11044, "Text\tPlain Text (no coding)"},
    {11045, "CSV\tComma Separated Values (no conversion)"},
    {11046, "CSV\tComma Separated Values to Text Table"},
    {11047, "CSV\tComma Separated Values to HTML Table"},
    {11048, "DIB\tDIB Image to GIF Image (low color)"},
    {11049, "DIB\tDIB Image to JPEG Image"},
    {11050, "DIB\tDIB Image to PNG Image"},
    {11051, "GIF\tNative GIF Image (no conversion)"},
    {11052, "GIF\tGIF Image to JPEG Image"},
    {11053, "GIF\tGIF Image to PNG Image"},
    {11054, "JPEG\tNative JPEG Image (no conversion)"},
    {11055, "JPEG\tJPEG Image to GIF Image (low color)"},
    {11056, "JPEG\tJPEG Image to PNG Image"},
    {11057, "Meta\tEnhance Meta to GIF Image (low color)"},
    {11058, "Meta\tEnhance Meta to HTML"},
    {11059, "Meta\tEnhance Meta to JPEG Image"},
    {11060, "Meta\tEnhance Meta to PNG Image"},
    {11061, "Meta\tEnhance Meta to Text"},
    {11062, "(No compatible format to paste)"},
    {11063, "PNG\tNative PNG (no conversion)"},
    {11064, "PNG\tPNG Image to GIF Image (low color)"},
    {11065, "PNG\tPNG Image to JPEG Image"},
    {11066, "RTF\tRich Text Format to Text (ANSI)"},
    {11067, "RTF\tRich Text Format to Text (ASCII)"},
    {11068, "RTF\tRich Text Format then DaruZovu to HTML"},
    {11069, "RTF\tRich Text Format then AutoFormat to Text"},
    {11070, "RTF\tRich Text Format View Code"},
    {11071, "RTF\tRich Text Format to HTML"},
    {11072, "RTF\tRich Text Format to Text (UNICODE)"},
    {11073, "HTML\tNative HTML to Cleaned HTML"},
    {11074, "HTML\tNative HTML (no conversion)"},
    {11075, "Text\tPlain ANSI and DaruZovu to HTML"},
    {11076, "Text\tPlain Text to Simple Format HTML"},
    {11077, "UNICODE\tPlain Text (no conversion)"},
    {11078, "UNICODE\tPlain Text to ANSI Text"},
    {11079, "UNICODE\tPlain Text to ASCII Text"},
    {11082, "XFR\tLabels and XBRL Element Mapping"},
    {11083, "XFR\tElement Mapping"},
    {11084, "XFR\tLabels"},
    {11085, "XFR\tComplete Presentation"},
    {11086, "HTML\tHTML as XBRL Fact"},
};
// Starts with the same word as the text it replaces, so the source file type is the same in both
// modes.
const char edgar_cleaned_text[] = "HTML\tNative HTML to EDGAR HTML";

struct source_word_entry {
  const char* word;
  int file_type;
};
// Covers each word that stands before a tab in the texts above. A new source word there needs a
// row here, or its file type comes back as 0.
const source_word_entry source_words[] = {
    {"Text", FT_ANSI},   {"CSV", FT_CSV},   {"DIB", FT_DIB},         {"GIF", FT_GIF},
    {"HTML", FT_HTML},   {"JPEG", FT_JPEG}, {"META", FT_META},       {"PNG", FT_PNG},
    {"RTF", FT_RTF},     {"UNICODE", FT_UNICODE}, {"XFR", FT_XFR},
};

}  // namespace

namespace clip {

// Order is priority, since ptx_find takes the first match. HTML from the source named in the first
// row beats CSV and DIB, while HTML from elsewhere is reached only after both. The Visual Studio
// text row must likewise precede the general one, which accepts any source. The empty name ends
// the loading loop.
const ptx_record_s ptx_built_in[PTX_RECORD_COUNT + 1] = {
    {0, "cf_html", 0x10043200u, FT_HTML, EDIT_PASTE, 5},
    {0, "cf_csv", 0, FT_CSV, EDIT_PASTE, 1},
    {0, "CF_DIB", 0, FT_DIB, EDIT_PASTE, 2},
    {0, "cf_html", 0, FT_HTML, EDIT_PASTE, 5},
    {0, "CF_TEXT", SOURCE_VISUAL_STUDIO, FT_C_PLUSPLUS, EDIT_PASTE, 7},
    {0, "CF_TEXT", 0, FT_TEXT, EDIT_PASTE, 7},
    {0, "", 0, 0, 0, 0},
};

// Read afresh on each call, so offers and texts follow the application flag as it stands at that
// moment.
bool edgar_mode() { return (app()->flags & 0x01000000ull) != 0; }

// Never returns null: an unknown id gives "(error)", which has no source word and so maps to file
// type 0.
const char* paste_type_text(int type) {
  if (type == EDIT_PASTE_HTML_CLEANED && edgar_mode()) return edgar_cleaned_text;
  for (const paste_type_entry& e : paste_type_texts)
    if (e.type == type) return e.text;
  return "(error)";
}

// Takes the word up to the first space or tab. "CSV\tComma Separated Values to Text Table" gives a
// length of 3 and FT_CSV; "(No compatible format to paste)" gives "(No", which matches no row and
// returns 0. Null also returns 0.
int paste_type_source_file_type(const char* text) {
  if (!text) return 0;
  size_t length = 0;
  while (text[length] && text[length] != ' ' && text[length] != '\t') ++length;
  // The length test demands a whole word, so "Tex" does not match "Text". Ignoring case matters
  // because the list texts say "Meta" and the table says "META".
  for (const source_word_entry& e : source_words)
    if (std::strlen(e.word) == length && equal_no_case(text, e.word, length)) return e.file_type;
  return 0;
}

}  // namespace clip
