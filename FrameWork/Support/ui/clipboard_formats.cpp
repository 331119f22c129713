// The clipboard's format tables, and the conversions between format codes,
// code names, registered names, descriptions and file types.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/clipboard_detail.h"
#include "Platform/win/clipboard.h"

namespace clipboard_detail {

const registered_format registered_formats[25] = {
    {"QVS Control", "cf_control", "Quorvane Application", 0, 1},
    {"QVS Data", "cf_data", "Quorvane Data", 0, 2},
    {"QVS Delay Control", "cf_ddcon", "Quorvane Delayed", 0, 3},
    {"QVS Exchange", "cf_exchange", "Quorvane Exchange Data", 6404, 4},
    {"QVS Objects", "cf_objects", "Quorvane Objects", 0, 5},
    {"QVS UTF-8", "cf_utf", "Quorvane UTF-8", 6404, 6},
    {"CSV", "cf_csv", "Comma Separated Values (CSV)", 10241, 11},
    {"DataObject", "cf_data_object", "Data Object", 6404, 12},
    {"HTML Format", "cf_html", "HTML Structured Data", 6401, 13},
    {"HTML Native", "cf_html_native", "HTML Native", 6401, 14},
    {"GIF", "cf_gif", "Graphic Interchange Format (GIF)", 12293, 15},
    {"HyperLink", "cf_hyper_link", "Hyperlink", 6404, 16},
    {"JFIF", "cf_jpg", "Joint Photographic Experts Group (JPEG)", 12294, 17},
    {"Link Source", "cf_link_src", "Link Source", 6404, 18},
    {"Link Source Descriptor", "cf_link_src_desc", "Link Source Descriptor", 6404, 19},
    {"msSourceUrl", "cf_ms_src_url", "Source URL (MS)", 6404, 20},
    {"Object Descriptor", "cf_object_desc", "Object Descriptor", 6404, 21},
    {"ObjectLink", "cf_object_link", "Object Link", 6404, 22},
    {"OwnerLink", "cf_owner_link", "Ownerlink", 6404, 23},
    {"Ole Private Data", "cf_ole", "OLE Data", 6404, 24},
    {"PNG", "cf_png", "Portable Network Graphic (PNG)", 12295, 25},
    {"Rich Text Format", "cf_rtf", "Rich Text Format (RTF)", 6404, 26},
    {"MSDEVColumnSelect", "cf_col_select", "MVS Column Select", 6404, 51},
    {"Embed Source", "cf_embed_src", "Embedded Source", 6404, 52},
    {"Native", "cf_native", "Application Native", 6404, 53},
};

// Format 17 (DIB version 5) has no code name of its own in the system's
// tables; "CF_DIBV5" is the system's own spelling.
const standard_format standard_formats[] = {
    {1, "CF_TEXT", "ANSI Text", 6145},
    {2, "CF_BITMAP", "Bitmap", 12289},
    {3, "CF_METAFILEPICT", "Meta File (image)", 12291},
    {4, "CF_SYLK", "SYLK", 8195},
    {5, "CF_DIF", "Data Interchange Format", 8194},
    {6, "CF_TIFF", "TIFF", 12296},
    {7, "CF_OEMTEXT", "OEM Text", 6146},
    {8, "CF_DIB", "Device Independent Bitmap", 12290},
    {9, "CF_PALETTE", "Palette", 0},
    {10, "CF_PENDATA", "Pen Data", 0},
    {11, "CF_RIFF", "RIFF", 0},
    {12, "CF_WAVE", "Wave (Sound)", 16390},
    {13, "CF_UNICODETEXT", "Unicode Text", 6147},
    {14, "CF_ENHMETAFILE", "Enhanced Meta File (image)", 12292},
    {15, "CF_HDROP", "Drag-n-Drop", 20482},
    {16, "CF_LOCALE", "Locale (language)", 0},
    {17, "CF_DIBV5", "Device Independent Bitmap w/Color", 6404},
    {128, nullptr, "Owner Display Data", 6404},
    {129, nullptr, "Text (associated with private)", 6404},
    {130, nullptr, "Bitmap (associated with private)", 6404},
    {131, nullptr, "Enhanced Meta Picture (associated with private)", 6404},
    {142, nullptr, "Enhanced Meta File (associated with private)", 6404},
};
const int standard_format_count = sizeof standard_formats / sizeof standard_formats[0];

}  // namespace clipboard_detail

using namespace clipboard_detail;

namespace {

const standard_format* find_standard(unsigned format) {
  for (int i = 0; i < standard_format_count; ++i)
    if (standard_formats[i].code == format) return &standard_formats[i];
  return nullptr;
}

// The description of a format by the tables ("Unknown" when in neither).
void describe(const unsigned* ids, unsigned format, char* out) {
  if (const standard_format* s = find_standard(format)) {
    std::strcpy(out, s->description);
    return;
  }
  for (int i = 0; i < CB_REGISTERED_FORMATS; ++i)
    if (ids[i] && ids[i] == format) {
      std::strcpy(out, registered_formats[i].description);
      return;
    }
  if (format >= win::CF_PRIVATEFIRST && format <= win::CF_PRIVATELAST)
    std::sprintf(out, "Private Format (%08X)", format);
  else if (format >= win::CF_GDIOBJFIRST && format <= win::CF_GDIOBJLAST)
    std::sprintf(out, "GDI Format (%08X)", format);
  else
    std::strcpy(out, "Unknown");
}

int hex_value(const char* text, unsigned* value) {
  const char* p = text;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
  if (!*p) return 0;
  uint64_t v = 0;
  for (; *p; ++p) {
    int d = *p >= '0' && *p <= '9' ? *p - '0' : *p >= 'a' && *p <= 'f' ? *p - 'a' + 10
                                                : *p >= 'A' && *p <= 'F' ? *p - 'A' + 10 : -1;
    if (d < 0) return 0;
    v = v * 16 + static_cast<uint64_t>(d);
    if (v > 0xFFFFFFFFull) return 0;
  }
  *value = static_cast<unsigned>(v);
  return 1;
}

}  // namespace

unsigned clipboard::string_to_cf_type(const char* name) {
  if (!name) return 0;
  unsigned value = 0;
  if (std::strlen(name) == 7 && std::strncmp(name, "cf_", 3) == 0 && hex_value(name + 3, &value)) return value;
  for (int i = 0; i < standard_format_count; ++i)
    if (standard_formats[i].code_name && std::strcmp(standard_formats[i].code_name, name) == 0)
      return standard_formats[i].code;
  for (int i = 0; i < CB_REGISTERED_FORMATS; ++i)
    if (std::strcmp(registered_formats[i].code_name, name) == 0) return format_ids_[i];
  return 0;
}

int clipboard::get_format_code(unsigned format, char* out) {
  const standard_format* s = find_standard(format);
  if (s && s->code_name) {
    std::strcpy(out, s->code_name);
    return 0;
  }
  for (int i = 0; i < CB_REGISTERED_FORMATS; ++i)
    if (format_ids_[i] && format_ids_[i] == format) {
      std::strcpy(out, registered_formats[i].code_name);
      return 0;
    }
  std::sprintf(out, "cf_%04X", format);
  return s ? 0 : ERROR_EOD;
}

int clipboard::get_format_name(unsigned long format, char* out) {
  char name[256];
  if (win::GetClipboardFormatNameA(static_cast<unsigned>(format), name, sizeof name) > 0)
    std::strcpy(out, name);
  else
    describe(format_ids_, static_cast<unsigned>(format), out);
  return !out[0] || std::strcmp(out, "Unknown") == 0 ? ERROR_SOFT : 0;
}

int clipboard::get_format_description(unsigned long format, char* out) {
  describe(format_ids_, static_cast<unsigned>(format), out);
  if (!out[0] || std::strcmp(out, "Unknown") == 0) {
    std::strcpy(out, "Not Known");
    return ERROR_SOFT;
  }
  return 0;
}

int clipboard::display_no_formats() {
  mb::ok(support::base_module(), 7091);
  return 0;
}

int clipboard::get_format_file_type(unsigned format) {
  if (const standard_format* s = find_standard(format)) return s->file_type;
  for (int i = 0; i < CB_REGISTERED_FORMATS; ++i)
    if (registered_id(static_cast<cb_format_index>(i)) == format && format) return registered_formats[i].file_type;
  return 6404;
}
