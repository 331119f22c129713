// The built-in conversions and the format tables of the conversion list.
#include "FrameWork/Translate/exchange/conversion_tables.h"

#include "FrameWork/Support/filetypes/file_type_codes.h"

namespace translate_tables {

// Index 0 is the placeholder: a conversion index of 0 means none chosen.
const built_in_entry_s built_in_conversions[XLCL_BUILT_IN_COUNT + 2] = {
    {0x00, "\x2D\xFF\x2D\xFF\x2D", 0, 0, 0, ""},
    {0x11, "CSVtoCSV", FT_CSV, FT_CSV, 1,
     "Passes through comma delimited data to Data View for further editing and conversion."},
    {0x12, "CSVtoHTML", FT_CSV, FT_HTML, 1, "Converts a comma delimited list to an HTML table."},
    {0x13, "CSVtoText", FT_CSV, FT_ANSI, 1, "Converts a comma delimited list to a text table."},
    {0x23, "DOCtoHTML", FT_WORD, FT_HTML, 0, "Converts MS Word (doc/docx) document to HTML (via HTML)."},
    {0x22, "DOCtoASCII", FT_WORD, FT_ASCII, 1, "Converts MS Word (doc/docx) document to ASCII text (via RTF)."},
    {0x21, "DOCtoANSI", FT_WORD, FT_ANSI, 1, "Converts MS Word (doc/docx) document to ANSI text (via RTF)."},
    {0x24, "DOCtoUNICODE", FT_WORD, FT_UNICODE, 1,
     "Converts MS Word (doc/docx) document to UNICODE text (via RTF)."},
    {0x31, "EMFtoHTML", FT_META, FT_HTML, 0, "Converts Basic Meta format to HTML."},
    {0x31, "EMFtoHTML", FT_ENHMETA, FT_HTML, 0, "Converts Enhanced Meta format to HTML."},
    {0x41, "HTMLtoHTML", FT_HTML, FT_HTML, 0,
     "Translates complex HTML to create basic HTML (including CSS styles with detection for Word, Excel and "
     "other applications)."},
    {0x42, "HTMLtoTidy", FT_HTML, FT_HTML, 0,
     "Performs cleanup on incoming code but does not perform complex translation."},
    {0x51, "MHTtoHTML", FT_MHT, FT_HTML, 0,
     "Extracts Multi-part HTML and translates complex HTML to create basic HTML (including CSS styles)."},
    {0x52, "MHTtoFiles", FT_MHT, FT_MHT_EXTRACTED, 0, "Extracts Multi-part HTML into individual files."},
    {0x61, "PDFtoASCII", FT_PDF, FT_ASCII, 1, "Converts PDF to ASCII text."},
    {0x62, "PDFtoANSI", FT_PDF, FT_ANSI, 1, "Converts PDF to ANSI text."},
    {0x64, "PDFtoHTML", FT_PDF, FT_HTML, 0,
     "Converts PDF to HTML (automatic mode, use File | Open for manual zoning)."},
    {0x72, "RTFtoASCII", FT_RTF, FT_ASCII, 1, "Converts Rich Text Format to ASCII text."},
    {0x71, "RTFtoANSI", FT_RTF, FT_ANSI, 1, "Converts Rich Text Format to ANSI text."},
    {0x73, "RTFtoUNICODE", FT_RTF, FT_UNICODE, 1, "Converts Rich Text Format to UNICODE text."},
    {0x83, "XLStoHTML", FT_EXCEL, FT_HTML, 0, "Converts Excel (xls/xlsx) to HTML via the complex HTML translate."},
    {0x81, "XLStoANSI", FT_EXCEL, FT_ANSI, 1, "Converts Excel (xls/xlsx) to ANSI text via CSV translation."},
    {0x91, "PPTtoHTML", FT_POWERPOINT, FT_HTML, 0, "Converts PowerPoint (ppt/pptx) to HTML via meta file."},
    {0xA1, "TexttoHTML", FT_ANSI, FT_HTML, 0, "Converts Text to HTML (preformatted or simple)."},
    {0x00, "", 0, 0, 0, ""},
};

// Default views of destination formats, first match. 95 to 99 are shown as 0.
const format_view_s format_views[] = {
    {4096, 1}, {FT_ANSI, 1}, {FT_OEM, 1}, {FT_UNICODE, 1}, {FT_ASCII, 1}, {FT_MAC, 1}, {FT_TEXT, 1},
    {FT_CSS, 1}, {FT_SASS, 1}, {FT_SCSS, 1}, {FT_XML, 1}, {FT_XSD, 1}, {FT_C, 1}, {FT_C_PLUSPLUS, 1},
    {FT_C_HEADER, 1}, {FT_C_SHARP, 1}, {FT_JAVA, 1}, {FT_JAVASCRIPT, 1}, {FT_CADREL, 1}, {FT_PERL, 1},
    {FT_PHP, 1}, {FT_VBSCRIPT, 1}, {FT_ERB, 1},
    {FT_HTML, 3}, {FT_HTML_CLEANED, 3}, {FT_RTF, 3},
    {FT_CSV, 4}, {FT_DIF, 4}, {FT_SYLK, 4}, {FT_XDS, 4}, {FT_XDT, 4},
    {FT_MHT, 5}, {FT_MHT_EXTRACTED, 5}, {FT_MIME, 5},
    {12288, 95}, {FT_BITMAP, 95}, {FT_DIB, 95}, {FT_META, 95}, {FT_ENHMETA, 95}, {FT_GIF, 95}, {FT_JPEG, 95},
    {FT_PNG, 95}, {FT_TIFF, 95}, {FT_PCX, 95},
    {FT_PDF, 96}, {FT_AVI, 96}, {FT_FLASH, 96}, {FT_MP3, 96}, {FT_WAVE, 96}, {FT_WMA, 96}, {FT_FLAC, 96},
    {FT_OBJECT, 96},
    {FT_XBRL, 97}, {FT_XFR, 97},
    {FT_PENMARQ_PROJECT_3X, 98},
    {28672, 99}, {FT_VAXEL_PROJECT, 99}, {FT_MSVS_PROJECT, 99}, {FT_MP3_PLAYLIST, 99},
    {FT_WORD, 0}, {FT_POSTSCRIPT, 0}, {FT_WORDPERFECT, 0}, {8192, 0}, {FT_EXCEL, 0}, {16384, 0}, {FT_MIDI, 0},
    {FT_MOVIE, 0}, {20480, 0}, {FT_FILES, 0}, {FT_DROP, 0}, {FT_ZIP, 0}, {FT_GZIP, 0}, {FT_HTTP, 0},
    {FT_HTTPS, 0}, {FT_FTP, 0}, {24576, 0}, {FT_BATCH, 0}, {FT_EXE, 0},
    {0, 0},
};

// The pairs check_format_and_view accepts; a pair without a row is refused. A format may have
// several rows: FT_HTML passes with view 2 and with view 3, and fails with view 1. The numbers are
// those translate::view_name turns into names, 1 for TextView up to 5 for Special. This table is
// kept apart from format_views, and neither is derived from the other: FT_CSS has the default view
// 1 there and is listed with view 2 here, so a change to one calls for a look at the other. New
// rows go before the zero row, where the scan stops.
const format_view_s allowed_views[] = {
    {FT_ANSI, 1}, {FT_OEM, 1}, {FT_UNICODE, 1}, {FT_ASCII, 1},
    {FT_HTML, 2}, {FT_HTML_CODE, 2}, {FT_HTML_CLEANED, 2}, {FT_POSTSCRIPT, 2}, {FT_CSS, 2}, {FT_SASS, 2},
    {FT_SCSS, 2}, {FT_RTF, 2}, {FT_XML, 2}, {FT_XSD, 2}, {FT_NETSCAPE_BOOKMARK, 2}, {FT_RSD, 2}, {FT_RSS, 2},
    {FT_DTD, 2}, {FT_XBRL, 2}, {FT_XFR, 2}, {FT_XML_SECTION_16, 2}, {FT_XML_FORM_13H, 2}, {FT_XML_FORM_D, 2},
    {FT_XML_FORM_N_MFP, 2}, {FT_XML_EDGAR, 2}, {FT_XDS, 2}, {FT_XDT, 2}, {FT_MHT, 2}, {FT_BATCH, 2},
    {FT_C, 2}, {FT_C_PLUSPLUS, 2}, {FT_C_HEADER, 2}, {FT_C_SHARP, 2}, {FT_JAVA, 2}, {FT_JAVASCRIPT, 2},
    {FT_CADREL, 2}, {FT_PERL, 2}, {FT_PHP, 2}, {FT_VBSCRIPT, 2}, {FT_ERB, 2},
    {FT_SQL, 2}, {FT_RESOURCE_SCRIPT, 2}, {FT_VAXEL_PROJECT, 2}, {FT_PENMARQ_PROJECT_3X, 2},
    {FT_MSVS_PROJECT, 2}, {FT_MP3_PLAYLIST, 2}, {FT_SEC_COMPOSITE_EDGAR, 2}, {FT_SEC_RETURN_COPY, 2},
    {FT_HTML, 3}, {FT_HTML_CODE, 3}, {FT_HTML_CLEANED, 3},
    {FT_CSV, 4}, {FT_XDS, 4}, {FT_XDS_II, 4},
    {FT_MHT_EXTRACTED, 5},
    {0, 0},
};

// The pairs for which set_has_options answers 0. Direction counts: FT_RTF to FT_ANSI is listed,
// and that says nothing about FT_ANSI to FT_RTF. The rows are not checked against the conversion
// list, so the two are kept in step by hand. FT_WORD to FT_HTML has options, while FT_WORD to
// FT_ANSI is a built-in conversion without a row here and yields ERROR_EOD. FT_PDF to FT_UNICODE
// is the other case, a row without a built-in conversion. Row order does not matter, but the zero
// row must stay last because the scan has no other limit.
const format_pair_s option_pairs[] = {
    {FT_HTML, FT_HTML},
    {FT_RTF, FT_ANSI}, {FT_RTF, FT_ASCII}, {FT_RTF, FT_UNICODE},
    {FT_CSV, FT_HTML}, {FT_META, FT_HTML}, {FT_ENHMETA, FT_HTML}, {FT_MHT, FT_HTML}, {FT_WORD, FT_HTML},
    {FT_EXCEL, FT_HTML}, {FT_POWERPOINT, FT_HTML},
    {FT_PDF, FT_ANSI}, {FT_PDF, FT_ASCII}, {FT_PDF, FT_UNICODE}, {FT_PDF, FT_HTML},
    {0, 0},
};

// Formats refused for import, each with the number of the message that tells the user why.
// check_for_non_import_type comes here only after finding no conversion entry with the format as
// its source, so adding such an entry makes the row here ineffective. Related formats share a
// message: FT_INDB, FT_INDD and FT_IDML all show 1162. For FT_ZIP the user sees 1160 and the
// caller gets ERROR_CANCEL; with quiet set the result is the same without the box. A format found
// in neither table passes with 0. The numbers are looked up in translate_strings::module(), so a
// new one needs its text there.
const non_import_s non_import_formats[] = {
    {FT_POSTSCRIPT, 1155}, {FT_WORDPERFECT, 1156}, {FT_PAGEMAKER, 1162}, {FT_INDB, 1162}, {FT_INDD, 1162},
    {FT_IDML, 1162}, {FT_QUARKXPRESS, 1163}, {FT_DIF, 1157}, {FT_SYLK, 1158}, {FT_AVI, 1159}, {FT_MIDI, 1159},
    {FT_MOVIE, 1159}, {FT_MP3, 1159}, {FT_WAVE, 1159}, {FT_WMA, 1159}, {FT_FLAC, 1159}, {FT_OBJECT, 1159},
    {FT_ZIP, 1160}, {FT_GZIP, 1160}, {FT_CAB_FILELIST, 1161}, {FT_MSI_FILELIST, 1161},
    {0, 0},
};

}  // namespace translate_tables
