// The file-type lookups over the constant tables, the fixed media-type
// mapping and the class predicates.
#include "FrameWork/Support/filetypes/file_types.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/filetypes/file_types_tables.h"
#include "FrameWork/Support/strings/xstring_ascii.h"

using namespace file_types_detail;

namespace {

// Translates file-type codes to and from names, extensions and MIME texts by scanning constant
// tables in row order, so the first matching row wins. The path overloads turn the extension into
// a code and hand that to the code overloads. The predicates mask the code first and then test it
// against a literal set through this helper; how much they mask decides which variants of a type
// still match. Nothing here opens a file or keeps state between calls.
bool one_of(uint32_t code, std::initializer_list<uint32_t> set) {
  for (uint32_t c : set)
    if (c == code) return true;
  return false;
}

// The predicates compare the code without its variation bits.
uint32_t without_variation(unsigned long code) { return uint32_t(code) & ~FT_VARIATION_MASK; }

// The EDGAR XML form base codes that have names: 0x2B04-0x2B09, 0x2B10,
// 0x2B12, 0x2B15-0x2B29 (FT_IXBRL 0x2B21 among them).
bool edgar_xml_form(uint32_t c) {
  return (c >= 0x2B04 && c <= 0x2B09) || c == 0x2B10 || c == 0x2B12 || (c >= 0x2B15 && c <= 0x2B29);
}

}  // namespace

int file_types::file_code_to_file_type(const char* name) {
  if (!name) return 0;
  for (size_t row = 0; row < name_count(); row++)
    if (xString::detail::equal_no_case(name, name_text(row))) return int(name_code(row));
  return 0;
}

int file_types::file_type_to_file_code(unsigned long code, char* output) {
  if (!output) return ERROR_PARAMETER;
  // Only the version bits are dropped. Other high bits stay in the comparison, so they must equal
  // those of the table row.
  uint32_t wanted = uint32_t(code) & ~FT_VERSION_MASK;
  for (size_t row = 0; row < name_count(); row++)
    if (name_code(row) == wanted) {
      // The size of output is not passed in, so the caller must provide room for the longest name
      // in the table.
      std::strcpy(output, name_text(row));
      return 0;
    }
  output[0] = 0;
  return ERROR_EOD;
}

int file_types::get_file_type_by_extension(const char* path) {
  if (!path) return 0;
  char extension[4096];
  if (file::get_extension(path, extension, sizeof extension) < 0) return 0;
  // The comparison below is exact, so the path's extension is lowered to meet table keys that have
  // to be stored in lower case.
  for (char* c = extension; *c; c++) *c = xString::detail::ascii_lower(*c);
  // An empty extension marks the end of the table, so a path with an empty extension matches
  // nothing and yields 0.
  for (const ft_extension_row_s* row = extension_table; row->extension[0]; row++)
    if (std::strcmp(row->extension, extension) == 0) return int(row->code);
  return 0;
}

unsigned long file_types::get_file_type_by_mime_type(char* mime_type) {
  if (!mime_type) return 0;
  for (char* c = mime_type; *c; c++) *c = xString::detail::ascii_lower(*c);
  // The whole text is compared, parameters included: "text/html; charset=utf-8" does not match a
  // row that holds just "text/html".
  for (const ft_mime_row_s* row = mime_table; row->mime[0]; row++)
    if (std::strcmp(row->mime, mime_type) == 0) return row->code;
  return 0;
}

int file_types::get_mime_type_by_file_type(unsigned long code, char* output) {
  if (!output) return ERROR_PARAMETER;
  // All 32 bits of the code take part here, so a code with version or variation bits needs a row
  // of its own, unlike in file_type_to_mime.
  for (const ft_mime_row_s* row = mime_table; row->mime[0]; row++)
    if (row->code == uint32_t(code)) {
      std::strcpy(output, row->mime);
      return 0;
    }
  // The fallback is written even though an error is returned, so a caller that ignores the result
  // still has a usable type.
  std::strcpy(output, "application/x-binary");
  return ERROR_EOD;
}

int file_types::get_mime_type_by_file_type(const char* path, char* output) {
  return get_mime_type_by_file_type(static_cast<unsigned long>(uint32_t(get_file_type_by_extension(path))), output);
}

int file_types::file_type_to_mime(int code, char* output) {
  if (!output) return ERROR_PARAMETER;
  uint32_t type = uint32_t(code) & FT_TYPE_MASK;
  // The class picks the default: a text-class code absent from the list below becomes text/plain,
  // any other becomes application/octet-stream.
  const char* mime = (type & FT_CLASS_MASK) == FT_TYPE_TEXT ? "text/plain" : "application/octet-stream";
  struct fixed_s {
    std::initializer_list<uint32_t> codes;
    const char* mime;
  };
  // Aggregate initialization of a static array extends the storage behind the code lists to static
  // lifetime, so later calls can still read them.
  static const fixed_s fixed[] = {
      {{FT_WORD}, "application/msword"},
      {{FT_PDF}, "application/pdf"},
      {{FT_WORDPERFECT}, "application/wordperfect5.1"},
      {{FT_POSTSCRIPT}, "application/postscript"},
      {{FT_ANSI, FT_OEM, FT_UNICODE, FT_MAC, FT_TEXT, FT_DIF, FT_SYLK, FT_BATCH, FT_C, FT_C_PLUSPLUS, FT_C_HEADER,
        FT_C_SHARP, FT_JAVA, FT_PERL, FT_VBSCRIPT, FT_CADREL, FT_MSVS_PROJECT, FT_MP3_PLAYLIST},
       "text/plain"},
      {{FT_HTML}, "text/html"},
      {{FT_RTF}, "text/rtf"},
      {{FT_CSS}, "text/css"},
      {{FT_SASS}, "text/x-sass"},
      {{FT_SCSS}, "text/x-scss"},
      {{FT_EXCEL}, "application/vnd.ms-excel"},
      {{FT_CSV}, "text/csv"},
      {{FT_XML, FT_XSD, FT_XBRL, FT_XFR, FT_IXBRL, FT_XDS, FT_XDT, FT_VAXEL_PROJECT, FT_PENMARQ_PROJECT_3X}, "text/xml"},
      {{FT_BITMAP, FT_DIB}, "image/x-bitmap"},
      {{FT_META, FT_ENHMETA, FT_EMZ}, "image/x-emf"},
      {{FT_GIF}, "image/gif"},
      {{FT_JPEG}, "image/jpeg"},
      {{FT_PNG}, "image/png"},
      {{FT_TIFF}, "image/tiff"},
      {{FT_PCX}, "image/x-pcx"},
      {{FT_EPS}, "image/x-eps"},
      {{FT_ICON}, "image/x-icon"},
      {{FT_AVI}, "video/x-msvideo"},
      {{FT_FLASH}, "application/x-shockwave-flash"},
      {{FT_MOVIE}, "video/quicktime"},
      {{FT_MP3}, "audio/mpeg"},
      {{FT_WAVE}, "audio/x-wav"},
      {{FT_WMA}, "audio/x-ms-wma"},
      {{FT_FLAC}, "audio/flac"},
      {{FT_OBJECT, FT_EXE}, "application/octet-stream"},
      {{FT_ZIP}, "application/x-compressed"},
      {{FT_GZIP}, "application/x-gzip"},
      {{FT_JAVASCRIPT}, "application/javascript"},
      {{FT_PHP}, "application/x-httpd-php"},
  };
  // The loop does not stop at a match, so a code entered in two rows would take the later one.
  for (const fixed_s& f : fixed)
    if (one_of(type, f.codes)) mime = f.mime;
  // The longest text above, application/x-shockwave-flash, needs 30 bytes with its NUL, well
  // inside the 64 the caller must supply.
  std::snprintf(output, 64, "%s", mime);
  return 0;
}

// The full code is compared, variation bits included, whereas is_type_sgml and is_type_html accept
// FT_MHT_EXTRACTED with any variation.
int file_types::is_type_multi_file(unsigned long code) { return uint32_t(code) == FT_MHT_EXTRACTED ? 1 : 0; }

int file_types::is_type_xml(unsigned long code) {
  uint32_t c = without_variation(code);
  if (one_of(c, {FT_XML, FT_XSD, FT_RSD, FT_RSS, FT_XBRL, FT_XFR, FT_XDS, FT_XDT, FT_XFT})) return 1;
  // FT_IXBRL (0x2B21) falls inside the range 0x2B15-0x2B29 and has to be taken out again;
  // is_type_html claims it instead.
  return edgar_xml_form(c) && c != FT_IXBRL ? 1 : 0;
}

int file_types::is_type_sgml(unsigned long code) {
  uint32_t c = without_variation(code);
  // Whatever is_type_xml or is_type_html accepts passes here as well. A code added to either of
  // them must be added here too to keep that true.
  if (one_of(c, {FT_HTML, FT_HTML_CODE, FT_HTML_CLEANED, FT_XML, FT_XSD, FT_RSD, FT_RSS, FT_DTD, FT_XBRL, FT_XFR,
                 FT_IXBRL, FT_XDS, FT_XDT, FT_XFT, FT_MHT_EXTRACTED, FT_MHT, FT_XML_LOG_DATA, FT_PHP, FT_ERB,
                 FT_VAXEL_PROJECT, FT_PENMARQ_PROJECT_3X, FT_MSVS_PROJECT}))
    return 1;
  return edgar_xml_form(c) ? 1 : 0;
}

int file_types::is_type_html(unsigned long code) {
  return one_of(without_variation(code), {FT_HTML, FT_HTML_CODE, FT_HTML_CLEANED, FT_IXBRL, FT_MHT_EXTRACTED, FT_MHT,
                                          FT_PHP, FT_ERB})
             ? 1
             : 0;
}

int file_types::is_type_css(unsigned long code) {
  return one_of(without_variation(code), {FT_CSS, FT_SASS, FT_SCSS}) ? 1 : 0;
}

int file_types::is_type_xds(unsigned long code) {
  return one_of(without_variation(code), {FT_XDS, FT_XDT, FT_XFT, FT_XFR}) ? 1 : 0;
}

int file_types::is_type_code(unsigned long code) {
  return one_of(without_variation(code), {FT_BATCH, FT_C, FT_C_PLUSPLUS, FT_C_HEADER, FT_C_SHARP, FT_JAVA,
                                          FT_JAVASCRIPT, FT_PERL, FT_PHP, FT_VBSCRIPT, FT_SQL, FT_RESOURCE_SCRIPT,
                                          FT_ERB, FT_CADREL, FT_PYTHON, FT_XULE})
             ? 1
             : 0;
}

int file_types::is_type_project(unsigned long code) {
  return one_of(without_variation(code), {FT_VAXEL_PROJECT, FT_PENMARQ_PROJECT_3X}) ? 1 : 0;
}

int file_types::is_ms_office(unsigned long code) {
  // This mask keeps just the type bits, so a code that carries version bits still counts as its
  // base type.
  return one_of(uint32_t(code) & FT_TYPE_MASK, {FT_WORD, FT_POWERPOINT, FT_EXCEL}) ? 1 : 0;
}

int file_types::is_ms_office(const char* path) {
  return is_ms_office(static_cast<unsigned long>(uint32_t(get_file_type_by_extension(path))));
}
