// What can be pasted where: the paste types offered for a target document
// and the clipboard's formats, and the view chosen for pasting into a new
// window.
#include <cstring>

#include "FrameWork/Clipboard/module/clip_messages.h"
#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Clipboard/offers/paste_types.h"
#include "FrameWork/Clipboard/offers/offers_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"

namespace {

// Appends to a list of at most PASTE_TYPE_MAX_OFFERS entries.
struct offer_list {
  int* list;
  int count = 0;
  // Further types are dropped silently once the list is full, so the order of the calls decides
  // what survives. The cap excludes the closing 0, which means the caller's array needs
  // PASTE_TYPE_MAX_OFFERS + 1 slots.
  void add(int type) {
    if (count < clip::PASTE_TYPE_MAX_OFFERS) list[count++] = type;
  }
};

// False when control data is present but its type cannot be read.
bool offer_for_xfr(offer_list* out, int preferred_only) {
  const int control = clipboard::control_available();
  // Preferred-only hides text and CSV only while control data is present. With text alone on the
  // clipboard, the text entry is offered whatever the flag says.
  if (clipboard::ansi_available() && (!preferred_only || !control)) out->add(clip::EDIT_PASTE_TEXT);
  if (clipboard::csv_available() && (!preferred_only || !control)) out->add(clip::EDIT_PASTE_CSV);
  if (clipboard::html_available() && !control) out->add(clip::EDIT_PASTE_XBRL_HTML_IN_CELL);
  if (!control) return true;
  const int type = clipboard::get_control_type(nullptr);
  // Text and CSV entries added above stay in the list on this exit.
  if (type < 0) return false;
  // Only the low 16 bits choose the case. A readable type other than 18 or 24 adds nothing here,
  // yet still counts as success.
  if ((type & 0xFFFF) == 18) {
    out->add(clip::EDIT_PASTE_XBRL_ALL);
    out->add(clip::EDIT_PASTE_XBRL_CONTROL);
    out->add(clip::EDIT_PASTE_XBRL_DATA);
  } else if ((type & 0xFFFF) == 24) {
    out->add(clip::EDIT_PASTE_XBRL_PRESENTATION);
  }
  return true;
}

// The order of the blocks is the order of the list. Preferred-only removes the RTF entries and
// native HTML but leaves CSV, text and pictures alone. EDGAR mode removes each PNG result: a
// clipboard holding just a PNG gives GIF and JPEG there, and native PNG, GIF and JPEG otherwise.
void offer_for_html(offer_list* out, const cb_enum_data_s* map, int preferred_only) {
  const bool edgar = clip::edgar_mode();
  // When Office supplies a GIF, the whole text group below is skipped and only picture types are
  // offered. A null map counts as not Office.
  const bool image_only = clipboard::gif_available() && map &&
                          (map->source_code & clip::SOURCE_CODE_MASK) == clip::SOURCE_OFFICE;
  if (!image_only) {
    if (clipboard::rtf_available() && !preferred_only) {
      out->add(clip::EDIT_PASTE_RTF_ANSI);
      out->add(clip::EDIT_PASTE_RTF_AUTOFORMAT);
    }
    if (clipboard::html_available()) {
      out->add(clip::EDIT_PASTE_HTML_CLEANED);
      if (!preferred_only) out->add(clip::EDIT_PASTE_HTML_NATIVE);
    }
    if (clipboard::csv_available()) {
      out->add(clip::EDIT_PASTE_CSV_HTML);
      out->add(clip::EDIT_PASTE_CSV_ANSI);
    }
    if (clipboard::ansi_available()) {
      out->add(clip::EDIT_PASTE_TEXT);
      out->add(clip::EDIT_PASTE_TEXT_HTML);
    }
  }
  if (clipboard::dib_available()) {
    out->add(clip::EDIT_PASTE_DIB_GIF);
    out->add(clip::EDIT_PASTE_DIB_JPEG);
    if (!edgar) out->add(clip::EDIT_PASTE_DIB_PNG);
  }
  if (clipboard::gif_available()) {
    out->add(clip::PASTE_GIF_NATIVE);
    out->add(clip::PASTE_GIF_JPEG);
    if (!edgar) out->add(clip::PASTE_GIF_PNG);
  }
  if (clipboard::jpg_available()) {
    out->add(clip::PASTE_JPEG_NATIVE);
    out->add(clip::PASTE_JPEG_GIF);
    if (!edgar) out->add(clip::PASTE_JPEG_PNG);
  }
  if (clipboard::meta_available()) {
    if (!edgar) out->add(clip::EDIT_PASTE_META_PNG);
    out->add(clip::EDIT_PASTE_META_GIF);
    out->add(clip::EDIT_PASTE_META_JPEG);
  }
  if (clipboard::png_available()) {
    if (!edgar) out->add(clip::PASTE_PNG_NATIVE);
    out->add(clip::PASTE_PNG_GIF);
    out->add(clip::PASTE_PNG_JPEG);
  }
}

void offer_for_other(offer_list* out) {
  if (clipboard::rtf_available()) {
    out->add(clip::EDIT_PASTE_RTF_ANSI);
    out->add(clip::EDIT_PASTE_RTF_ASCII);
    out->add(clip::EDIT_PASTE_RTF_AUTOFORMAT);
  }
  if (clipboard::ansi_available()) out->add(clip::EDIT_PASTE_TEXT);
  if (clipboard::csv_available()) {
    out->add(clip::EDIT_PASTE_CSV);
    out->add(clip::EDIT_PASTE_CSV_ANSI);
  }
}

// The table resolved once for the process.
clip::ptx_record_s ptx_loaded[clip::PTX_RECORD_COUNT + 1];

// Both top bits must be set. 0xC0000005 passes, while 0x800000CB masks to 0x80000000 and does not.
bool is_severe_map_code(int code) { return (static_cast<uint32_t>(code) & 0xC0000000u) == 0xC0000000u; }

}  // namespace

namespace clip {

const ptx_record_s* ptx_table() { return ptx_loaded; }

// Returns the first matching row, so specific rows must stand before general ones. A row with
// source code 0 accepts any source. Before load_ptx_list has succeeded, the first format is 0 and
// the result is -1.
int ptx_find(const cb_enum_data_s* map) {
  const uint32_t source = map->source_code & SOURCE_CODE_MASK;
  for (int i = 0; i < PTX_RECORD_COUNT && ptx_loaded[i].format; ++i) {
    const ptx_record_s& r = ptx_loaded[i];
    if (clipboard::is_format_enumerated(r.format, map) && (r.source_code == 0 || r.source_code == source)) return i;
  }
  return -1;
}

}  // namespace clip

// The list is always closed with a 0. The map is consulted only for HTML targets and may be null
// there.
int copy_paste::cps_get_formats(int target, cb_enum_data_s* map, int* list, int preferred_only) {
  offer_list out{list};
  if (static_cast<uint32_t>(target) == FT_XFR) {
    // Control data that cannot be read leaves the list as it stands.
    if (!offer_for_xfr(&out, preferred_only)) {
      list[out.count] = 0;
      return 0;
    }
  } else if (file_types::is_type_html(static_cast<unsigned long>(target))) {
    offer_for_html(&out, map, preferred_only);
  } else {
    offer_for_other(&out);
  }
  // An unreadable control type returns before this point, so that list can be empty without the
  // placeholder entry.
  if (out.count == 0) out.add(clip::EDIT_PASTE_NONE);
  list[out.count] = 0;
  return 0;
}

int copy_paste::cps_load_list(int target, int* list, char* source_name, int preferred_only) {
  cb_enum_data_s map;
  const int read = get_clipboard_map(&map);
  // Severe codes reach the caller unchanged; any other failure to read the clipboard is reported
  // as a cancel.
  if (read < 0) return is_severe_map_code(read) ? read : ERROR_CANCEL;
  // A null source_name skips the copy; otherwise the buffer must hold the map's whole name.
  if (source_name) std::strcpy(source_name, map.source_name);
  return cps_get_formats(target, &map, list, preferred_only);
}

int copy_paste::load_ptx_list(clipboard* object) {
  // A nonzero format in the first row marks the table as loaded, which makes repeated calls cheap.
  if (ptx_loaded[0].format != 0 || clip::ptx_built_in[0].name[0] == 0) return 0;
  for (int i = 0; i < clip::PTX_RECORD_COUNT && clip::ptx_built_in[i].name[0]; ++i) {
    // Works on a copy because the built-in rows are constant and carry format 0 until their name
    // is resolved.
    clip::ptx_record_s record = clip::ptx_built_in[i];
    record.format = object->string_to_cf_type(record.name);
    if (record.format == 0) {
      mb::internal("copy_paste::load_ptx_list", record.name, i, -1);
      // Clearing everything keeps a half-filled table from passing the loaded test above, so the
      // next call starts again from the first row.
      std::memset(ptx_loaded, 0, sizeof ptx_loaded);
      return ERROR_CONDITION;
    }
    ptx_loaded[i] = record;
  }
  return 0;
}

int copy_paste::get_paste_to_window_format(int* view_type, int* function, unsigned* file_type, int flag) {
  clipboard local;
  // Must come before ptx_find, which searches only the loaded rows.
  const int loaded = load_ptx_list(&local);
  if (loaded < 0) return loaded;
  cb_enum_data_s map;
  const int read = local.get_clipboard_map(&map);
  if (read < 0) return read;
  // A nonzero flag ends here without the message box, and the three outputs stay untouched. They
  // are written only when a row matches.
  if (flag != 0) return ERROR_EOD;
  const int found = clip::ptx_find(&map);
  if (found >= 0) {
    const clip::ptx_record_s& r = ptx_loaded[found];
    *view_type = static_cast<int>(r.view_type);
    *function = static_cast<int>(r.function);
    *file_type = r.file_type;
    return 0;
  }
  mb::ok(clip::instance(), clip::MESSAGE_NO_VIEW_FOR_PASTE);
  return ERROR_EOD;
}
