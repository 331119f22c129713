// File-type codes and their media types.
#include <cstdio>

#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/core/result_codes.h"

namespace file_types {

namespace {
struct mime_entry {
  int type;
  const char* mime;
};
const mime_entry mime_types[] = {
    {0x1211, "application/pdf"},  // FT_PDF
    {0x1801, "text/plain"},       // FT_ANSI
    {0x1803, "text/plain"},       // FT_UNICODE
    {0x1804, "text/plain"},       // FT_ASCII
    {0x1805, "text/plain"},       // FT_UTF_8
    {0x1812, "text/plain"},       // FT_TEXT
    {0x1901, "text/html"},        // FT_HTML
    {0x1904, "application/rtf"},  // FT_RTF
    {0x1905, "text/css"},         // FT_CSS
    {0x2801, "text/csv"},         // FT_CSV
    {0x2806, "application/json"}, // FT_JSON
    {0x2901, "text/xml"},         // FT_XML
    {0x2902, "text/xml"},         // FT_XSD
    {0x3005, "image/gif"},        // FT_GIF
    {0x3006, "image/jpeg"},       // FT_JPEG
    {0x3007, "image/png"},        // FT_PNG
    {0x3008, "image/tiff"},       // FT_TIFF
    {0x5003, "application/zip"},  // FT_ZIP
    {0x6807, "text/javascript"},  // FT_JAVASCRIPT
};
}  // namespace

int file_type_to_mime(int file_type, char* output) {
  if (!output) return ERROR_PARAMETER;
  int type = file_type & FT_TYPE_MASK;
  const char* mime = (type & FT_TYPE_CLASS_MASK) == FT_TYPE_TEXT ? "text/plain" : "application/octet-stream";
  for (const auto& entry : mime_types)
    if (entry.type == type) mime = entry.mime;
  std::snprintf(output, 64, "%s", mime);
  return 0;
}

}  // namespace file_types
