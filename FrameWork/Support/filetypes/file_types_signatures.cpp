// Content tests that know a file by fixed bytes at fixed places: archives,
// shortcuts, images, PDF and publishing formats, Office binary formats, the
// family's binary header and crunched scripts; and the byte-order-mark tests.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/filetypes/file_types_detect_detail.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/xstring_ascii.h"

using namespace file_types_detect;

namespace {

bool begins(const signature_control_s* control, const char* bytes, int count = -1) {
  return raw_equals(control, 0, bytes, count < 0 ? int(std::strlen(bytes)) : count);
}

bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }

// ---- The shell-link read-out ----

// A reader of the link's fields that stops at the end of the head.
struct link_reader {
  const signature_control_s* control;
  int position;
  int end;
  bool fits(int count) const { return position >= 0 && count >= 0 && position + count <= end; }
};

// A counted UTF-16 string of the link as 8-bit text (characters above 255
// become '?', at most 509 characters); false when it does not lie within the head.
bool read_link_string(link_reader& reader, std::string& text) {
  if (!reader.fits(2)) return false;
  int count = raw_u16(reader.control, reader.position);
  if (!reader.fits(2 + 2 * count)) return false;
  text.clear();
  for (int i = 0; i < count; i++) {
    uint16_t unit = raw_u16(reader.control, reader.position + 2 + 2 * i);
    if (int(text.size()) < 509) text += unit > 255 ? '?' : char(unit);
  }
  reader.position += 2 + 2 * count;
  return true;
}

// A NUL-terminated 8-bit string at an offset of the head, at most 509 characters.
std::string head_string(const signature_control_s* control, int offset, int end) {
  std::string text;
  for (int i = offset; i >= 0 && i < end && int(text.size()) < 509; i++) {
    uint8_t c = raw_byte(control, i);
    if (!c) break;
    text += char(c);
  }
  return text;
}

const char* drive_type_text(uint32_t type) {
  switch (type) {
    case 1: return "No Root Directory\r";
    case 2: return "Removable\r";
    case 3: return "Fixed (Hard Disk)\r";
    case 4: return "Remote (Network Drive)\r";
    case 5: return "CD-ROM\r";
    case 6: return "RAM Drive\r";
    default: return "Unknown\r";
  }
}

// Step 2 of the read-out: the link information block at reader.position.
// False when the read-out stops here.
bool read_link_information(signature_control_s* control, link_reader& reader) {
  if (!reader.fits(28)) return false;
  int base = reader.position;
  uint32_t size = raw_u32(control, base);
  uint32_t header_size = raw_u32(control, base + 4);
  if (header_size != 0x1C) return false;
  uint32_t flags = raw_u32(control, base + 8);
  uint32_t volume_offset = raw_u32(control, base + 12);
  uint32_t local_path_offset = raw_u32(control, base + 16);
  uint32_t network_offset = raw_u32(control, base + 20);
  uint32_t suffix_offset = raw_u32(control, base + 24);
  int end = reader.end;
  std::string suffix = suffix_offset ? head_string(control, base + int(suffix_offset & 0xFFFFFF), end) : "";
  if (flags & 0x01) {
    std::string subject = head_string(control, base + int(local_path_offset & 0xFFFFFF), end) + suffix;
    store_meta(control, &control->data->subject, subject.c_str());
    int volume = base + int(volume_offset & 0xFFFFFF);
    uint32_t drive_type = raw_u32(control, volume + 4);
    uint32_t serial = raw_u32(control, volume + 8);
    uint32_t label_offset = raw_u32(control, volume + 12);
    char line[64];
    std::snprintf(line, sizeof line, "Local Volume Serial: %04X-%04X\r", serial >> 16, serial & 0xFFFF);
    std::string comments = line;
    comments += "Type of Volume:      ";
    comments += drive_type_text(drive_type);
    comments += "Volume Label:        ";
    comments += head_string(control, volume + int(label_offset & 0xFFFF), end);
    store_meta(control, &control->data->comments, comments.c_str());
  } else if (flags & 0x02) {
    int network = base + int(network_offset & 0xFFFFFF);
    uint32_t net_name_offset = raw_u32(control, network + 8);
    uint32_t device_offset = raw_u32(control, network + 12);
    std::string net_name = head_string(control, network + int(net_name_offset & 0xFFFF), end);
    std::string device = device_offset ? head_string(control, network + int(device_offset & 0xFFFF), end) : "";
    std::string subject = (device.empty() ? net_name : device) + "\\" + suffix;
    store_meta(control, &control->data->subject, subject.c_str());
    std::string comments = "Network Share Name:  " + net_name;
    store_meta(control, &control->data->comments, comments.c_str());
  }
  if (size < 28 || uint64_t(reader.position) + size > uint64_t(reader.end)) return false;
  reader.position += int(size);
  return true;
}

void read_shell_link(signature_control_s* control) {
  uint32_t flags = raw_u32(control, 20);
  link_reader reader{control, 76, head_length(control)};
  std::string options;
  auto append_times = [&] {
    static const struct {
      const char* label;
      int offset;
    } times[] = {{"Target Create Time:  ", 28}, {"Modified Time:       ", 44}, {"Last Access Time:    ", 36}};
    for (const auto& t : times) {
      FILETIME time{raw_u32(control, t.offset), raw_u32(control, t.offset + 4)};
      char text[128] = "";
      date::file_time_to_string(time, text, 0x05010028);
      options += t.label;
      options += text;
      options += "\r";
    }
    store_meta(control, &control->data->options, options.c_str());
  };
  // Steps 1 to 4; any field that would start beyond the head ends the read-out.
  if (flags & 0x01) {
    if (!reader.fits(2)) return;
    reader.position += 2 + raw_u16(control, reader.position);
  }
  if (flags & 0x02) {
    if (!reader.fits(1)) return;
    if (!read_link_information(control, reader)) return;
  }
  std::string text;
  if (flags & 0x04) {
    if (!read_link_string(reader, text)) return;
    store_meta(control, &control->data->description, text.c_str());
  }
  static const struct {
    uint32_t flag;
    const char* label;
  } strings[] = {{0x08, "Relative Path:       "},
                 {0x10, "Working Directory:   "},
                 {0x20, "Command Line:        "},
                 {0x40, "Link for Icon:       "}};
  for (const auto& s : strings) {
    if (!(flags & s.flag)) continue;
    if (!read_link_string(reader, text)) {
      store_meta(control, &control->data->options, options.c_str());
      return;
    }
    options += s.label;
    options += text;
    options += "\r";
  }
  append_times();
}

}  // namespace

int file_types::is_zip(signature_control_s* control) {
  static const uint8_t signature[] = {0x50, 0x4B, 0x03, 0x04};
  uint16_t name_length = raw_u16(control, 26);
  if (!raw_equals(control, 0, signature, 4) || name_length < 1 || name_length > 4096) return 0;
  switch (control->data->ext_type) {
    case FT_WORD: found(control, 0x000C1201, "Microsoft Word (DOCX)"); break;
    case FT_POWERPOINT: found(control, 0x000C1202, "Microsoft PowerPoint (PPTX)"); break;
    case FT_EXCEL: found(control, 0x000C2201, "Microsoft Excel (XLSX)"); break;
    case FT_IDML: found(control, FT_IDML, "Adobe InDesign Markup Language (IDML)"); break;
    default: found(control, FT_ZIP, "Compressed PK Zip File");
  }
  return 1;
}

int file_types::is_gzip(signature_control_s* control) {
  if (!begins(control, "\x1F\x8B\x08")) return 0;
  found(control, FT_GZIP, "Compressed GZip File");
  return 1;
}

int file_types::is_windows_shortcut(signature_control_s* control) {
  static const uint8_t class_id[] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                     0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  if (head_length(control) < 76 || raw_u32(control, 0) != 0x4C || !raw_equals(control, 4, class_id, 16)) return 0;
  found(control, FT_WINDOWS_LINK, "Windows Shortcut (.lnk)");
  read_shell_link(control);
  return 1;
}

int file_types::is_rtf(signature_control_s* control) {
  const char* text = control->text;
  if (!text || std::strncmp(text, "{\\rtf", 5) != 0) return 0;
  int markers = 0;
  for (const char* marker : {"\\mac", "\\ansi", "\\colortbl", "\\fonttbl"})
    if (contains(text, marker)) markers++;
  if (markers < 2) return 0;
  found(control, FT_RTF, "Rich Text Format");
  return 1;
}

int file_types::is_bmp(signature_control_s* control) {
  if (!begins(control, "BM")) return 0;
  file_data_s* data = control->data;
  bool has_file = data->f_handle && data->f_handle != INVALID_HANDLE_VALUE;
  uint64_t expected = has_file ? data->f_size : uint64_t(head_length(control));
  if (raw_u32(control, 2) != expected) return 0;
  uint16_t bits = raw_u16(control, 28);
  const char* description;
  switch (bits) {
    case 0: description = "BMP Image (JPEG/PNG)"; break;
    case 1: description = "BMP Image (monochrome)"; break;
    case 4: description = "BMP Image (16-color)"; break;
    case 8: description = "BMP Image (256-color)"; break;
    case 16: description = "BMP Image (16-bit High Color)"; break;
    case 24: description = "BMP Image (24-bit True Color)"; break;
    case 32: description = "BMP Image (32-bit True Color)"; break;
    default: description = "BMP Image";
  }
  found(control, FT_BITMAP, description);
  data->height = raw_u32(control, 22);
  data->width = raw_u32(control, 18);
  data->colors = bits;
  return 1;
}

int file_types::is_gif(signature_control_s* control) {
  uint8_t version = raw_byte(control, 4);
  if (!begins(control, "GIF8") || (version != '7' && version != '9')) return 0;
  found(control, FT_GIF, "Graphics Interchange Format (GIF)");
  file_data_s* data = control->data;
  data->v_major = version == '7' ? 87 : 89;
  data->width = raw_u16(control, 6);
  data->height = raw_u16(control, 8);
  data->colors = 1u << ((((raw_byte(control, 10) >> 4) & 7) + 1));
  return 1;
}

int file_types::is_png(signature_control_s* control) {
  static const uint8_t signature[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  int length = head_length(control);
  if (length < 15 || !raw_equals(control, 0, signature, 8)) return 0;
  found(control, FT_PNG, "Portable Network Graphic (PNG)");
  uint32_t width = 0, height = 0;
  int colors = -1;
  std::string creator;
  // The chunk walk ends at the head's end, at a chunk header cut by it, and
  // at a length that would not carry it forward.
  for (int64_t offset = 8; offset + 8 <= length;) {
    int at = int(offset);
    uint32_t chunk_length = raw_u32_be(control, at);
    int data_at = at + 8;
    if (raw_equals(control, at + 4, "IHDR", 4)) {
      width = raw_u32_be(control, data_at);
      height = raw_u32_be(control, data_at + 4);
    } else if (raw_equals(control, at + 4, "PLTE", 4)) {
      colors = int(chunk_length / 3);
    } else if (raw_equals(control, at + 4, "tEXt", 4)) {
      int n = int(chunk_length < 511 ? chunk_length : 511);
      if (data_at + n > length) n = length - data_at;
      std::string chunk;
      for (int i = 0; i < n; i++) chunk += char(raw_byte(control, data_at + i));
      size_t nul = chunk.find('\0');
      if (nul != std::string::npos && xString::detail::equal_no_case(chunk.substr(0, nul).c_str(), "software"))
        creator = chunk.substr(nul + 1).c_str();
    }
    offset += 12 + int64_t(chunk_length);
  }
  char options[128] = "";
  if (width) std::snprintf(options, sizeof options, "Height: %d; Width: %d", int(height), int(width));
  if (colors >= 0) {
    size_t used = std::strlen(options);
    std::snprintf(options + used, sizeof options - used, "%sColors: %d", used ? "; " : "", colors);
  }
  if (options[0]) store_meta(control, &control->data->options, options);
  if (!creator.empty()) store_meta(control, &control->data->description, ("Creator: " + creator).c_str());
  return 1;
}

int file_types::is_jpeg(signature_control_s* control) {
  if (head_length(control) < 15 || raw_byte(control, 0) != 0xFF || raw_byte(control, 2) != 0xFF ||
      raw_byte(control, 3) != 0xE0 || !raw_equals(control, 6, "JFIF", 5))
    return 0;
  found(control, FT_JPEG, "Joint Photographic Experts Group (JPEG) Image File");
  return 1;
}

int file_types::is_exif(signature_control_s* control) {
  if (!begins(control, "\xFF\xD8\xFF\xE1", 4) || !raw_equals(control, 6, "Exif", 5)) return 0;
  found(control, FT_EXIF, "Exchangeable Image File Format (EXIF)");
  return 1;
}

int file_types::is_pdf(signature_control_s* control) {
  uint8_t major = raw_byte(control, 5), minor = raw_byte(control, 7);
  if (!begins(control, "%PDF-") || !is_digit(major) || raw_byte(control, 6) != '.' || !is_digit(minor)) return 0;
  found(control, FT_PDF, "Portable Document Format (PDF)");
  control->data->v_major = major;
  control->data->v_minor = minor;
  return 1;
}

int file_types::is_indesign(signature_control_s* control) {
  static const uint8_t header[] = {0x06, 0x06, 0xED, 0xF5, 0xD8, 0x1D, 0x46, 0xE5,
                                   0xBD, 0x31, 0xEF, 0xE7, 0xFE, 0x74, 0xB7, 0x1D};
  if (!raw_equals(control, 0, header, 16) || !raw_equals(control, 16, "DOCUMENT", 8)) return 0;
  found(control, FT_INDD, "Adobe InDesign");
  return 1;
}

int file_types::is_quarkxpress(signature_control_s* control) {
  if (head_length(control) < 7 || raw_byte(control, 0) > 9 || raw_byte(control, 1) > 9 ||
      !raw_equals(control, 4, "XPR", 3))
    return 0;
  found(control, FT_QUARKXPRESS, "QuarkXPress");
  return 1;
}

namespace {

bool qvx_binary_header(const signature_control_s* control) {
  return head_length(control) >= 19 && raw_byte(control, 0) == 0x50 && raw_byte(control, 1) == 0xBF &&
         raw_byte(control, 2) >= 0x13 && raw_byte(control, 13) == 0 && raw_byte(control, 14) == 0;
}

}  // namespace

int file_types::is_qvx_binary(signature_control_s* control) {
  if (!qvx_binary_header(control)) return 0;
  char description[32] = "QVX Binary";
  if (raw_byte(control, 5)) {
    char kind[9] = {0};
    for (int i = 0; i < 8; i++) kind[i] = char(raw_byte(control, 5 + i));
    std::snprintf(description, sizeof description, "QVX Binary - %s", kind);
  }
  found(control, FT_PQBINARY, description);
  control->data->v_major = raw_byte(control, 3);
  control->data->v_minor = raw_byte(control, 4);
  return 1;
}

int file_types::is_pdf_zone(signature_control_s* control) {
  if (!qvx_binary_header(control) || !raw_equals(control, 5, "PDFZONE", 8)) return 0;
  found(control, FT_PDFZONE, "PDF Conversion File");
  return 1;
}

int file_types::is_cadrel_compressed(signature_control_s* control) {
  static const char marker[] = "//\x02" "Cadrel~~EFX/\x0D";
  if (head_length(control) < 52 || !raw_equals(control, 0, marker, 17)) return 0;
  found(control, FT_CADREL_C, "Cadrel Script Crunched (binary)");
  control->data->v_major = raw_byte(control, 22);
  control->data->v_minor = raw_byte(control, 20);
  return 1;
}

int file_types::is_ms_excel(signature_control_s* control) {
  if (raw_byte(control, 512) != 0x09 || raw_byte(control, 513) != 0x08 || raw_byte(control, 515) != 0 ||
      raw_byte(control, 516) != 0 || raw_byte(control, 518) != 0x05 || raw_byte(control, 519) != 0)
    return 0;
  found(control, FT_EXCEL, "Microsoft Excel (XLS)");
  return 1;
}

int file_types::is_word_perfect(signature_control_s* control) {
  if (!begins(control, "\xFFWPC", 4)) return 0;
  control->data->f_type = FT_WORDPERFECT;
  if (raw_byte(control, 10) == 2) {
    uint8_t release = raw_byte(control, 11);
    if (release <= 1) {
      control->data->v_major = 6;
      control->data->v_minor = release;
    } else if (release <= 4) {
      control->data->v_major = uint8_t(5 + release);
      control->data->v_minor = 0;
    }
  }
  return 1;
}

int file_types::is_unicode(signature_control_s* control) {
  uint16_t mark = raw_u16(control, 0);
  if (head_length(control) < 2 || (mark != 0xFEFF && mark != 0xFFFE)) return 0;
  found(control, FT_UNICODE, "UNICODE");
  return 1;
}

int file_types::is_unicode(const char16_t* text) {
  return text && (text[0] == 0xFEFF || text[0] == 0xFFFE) ? 1 : 0;
}

int file_types::is_utf_8(signature_control_s* control) {
  if (!begins(control, "\xEF\xBB\xBF")) return 0;
  found(control, FT_UTF_8, "UNICODE Transformation Format (UTF-8)");
  return 1;
}

int file_types::is_utf_8(const char* text) {
  return text && std::strncmp(text, "\xEF\xBB\xBF", 3) == 0 ? 1 : 0;
}
