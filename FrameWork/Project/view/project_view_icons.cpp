// The project view's icon list: 116 slots of 16x16 icons handed to the grid,
// the named tree marks and connectors from the module's pictures and the
// file-type icons from the file-types library, and the slot of a file type.
#include <cstddef>

#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "Platform/win/images.h"

namespace {

// The type slots: 25 + position in this table; 0 marks a slot with no type.
const uint32_t icons_type_slots[] = {
    FT_ANSI, FT_OEM, FT_UNICODE, FT_MAC, FT_TEXT, FT_HTML, FT_RTF, FT_CSS, FT_WORD, FT_PDF, FT_POSTSCRIPT,
    FT_WORDPERFECT, 0, 0, 0, FT_CSV, FT_DIF, FT_SYLK, FT_XML, FT_XSD, FT_RSS, FT_EXCEL, FT_XDS, FT_XDT, FT_XBRL, 0,
    FT_XML_SECTION_16, FT_XML_FORM_ABS, FT_XML_FORM_SDR_EXHIBIT, FT_IXBRL, 0, 0, 0, 0, 0, FT_BITMAP, FT_DIB, FT_META,
    FT_ENHMETA, FT_GIF, FT_JPEG, FT_PNG, FT_TIFF, FT_PCX, 0, FT_WAVE, FT_MP3, FT_FLASH, FT_MOVIE, FT_AVI, FT_OBJECT, 0,
    0, 0, 0, FT_FILES, FT_DROP, FT_ZIP, FT_HTTP, FT_HTTPS, FT_FTP, FT_MIME, 0, 0, 0, FT_BATCH, FT_C, FT_C_PLUSPLUS,
    FT_C_HEADER, FT_C_SHARP, FT_JAVA, FT_JAVASCRIPT, FT_CADREL, FT_PERL, FT_PHP, FT_PYTHON, FT_XULE, FT_VBSCRIPT,
    FT_ERB, FT_EXE, 0, 0, 0, 0, 0, FT_VAXEL_PROJECT, 0, 0, 0, FT_MSVS_PROJECT, FT_MP3_PLAYLIST};
constexpr int ICONS_FIRST_TYPE_SLOT = 25;
static_assert(ICONS_FIRST_TYPE_SLOT + sizeof icons_type_slots / sizeof icons_type_slots[0] == project_view::ICON_SLOTS,
              "the type slots end at the last slot");

// The named icons in the order they are loaded, with their slots.
const struct {
  const char* name;
  int slot;
} icons_named[] = {{"pi_unknown", 1},       {"pi_no_dependencies", 2}, {"pi_space", 4},        {"pi_error", 3},
                   {"pi_connect_pass", 10}, {"pi_connect_connect", 11}, {"pi_connect_bottom", 12}, {"pi_minus", 13},
                   {"pi_minus_top", 14},    {"pi_minus_middle", 15},   {"pi_minus_bottom", 16}, {"pi_plus", 17},
                   {"pi_plus_top", 18},     {"pi_plus_middle", 19},    {"pi_plus_bottom", 20},  {"pi_path", 21}};

HICON icons_table[project_view::ICON_SLOTS] = {};
bool icons_loaded = false;

}  // namespace

int project_view::load_default_icons() {
  if (icons_loaded) return 0;
  icons_loaded = true;
  int result = 0;
  int step = 0;
  for (const auto& named : icons_named) {
    ++step;
    icons_table[named.slot] = static_cast<HICON>(
        win::LoadImageA(project::instance(), named.name, win::IMAGE_ICON, 16, 16, 0));
    if (icons_table[named.slot] == nullptr) {
      mb::internal("project_load_default_icons", step, -1);
      result = ERROR_WINDOWS_API;
    }
  }
  const size_t count = sizeof icons_type_slots / sizeof icons_type_slots[0];
  for (size_t i = 0; i < count; ++i) {
    uint32_t type = icons_type_slots[i];
    if (type == 0) continue;
    // The two form types show the XML icon.
    if (type == FT_XML_FORM_ABS || type == FT_XML_FORM_SDR_EXHIBIT) type = FT_XML;
    icons_table[ICONS_FIRST_TYPE_SLOT + i] = file_types::get_type_icon_16x16(type);
  }
  return result;
}

HICON* project_view::icon_list() {
  load_default_icons();
  return icons_table;
}

int project_view::find_icon(uint32_t type) {
  const size_t count = sizeof icons_type_slots / sizeof icons_type_slots[0];
  for (size_t i = 0; i < count; ++i)
    if (icons_type_slots[i] != 0 && (icons_type_slots[i] & 0xFFFF) == (type & 0xFFFF))
      return ICONS_FIRST_TYPE_SLOT + static_cast<int>(i);
  return 1;
}
