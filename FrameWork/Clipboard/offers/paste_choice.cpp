// Paste Special: the remembered picks, the dialog page that lists the paste
// types and their options, and copy_paste::paste_special, which returns the
// chosen type for the view to run as a command.
#include "FrameWork/Clipboard/offers/paste_choice.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "FrameWork/Clipboard/module/clip_messages.h"
#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Clipboard/offers/offers_detail.h"
#include "FrameWork/Graphics/preview/image_preview.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/files/file_edgar.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/images.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

// Decides which paste type a Paste Special command runs. paste_special reads the clipboard map
// and, in mode 0, may answer at once from a remembered pick or for an unknown source; otherwise it
// opens a cps_dialog page. The page lists the types, shows the option group of the selected one,
// and validate() moves the controls into the shared sets of option_copies() before the dialog may
// close. The page opens and closes the clipboard through its owner for previews and reloads, so
// paste_special closes it before the dialog starts. The remembered picks and the preferred setting
// live in statics without a lock and last as long as the process.
int register_paste_special_templates(HINSTANCE module);

namespace {

constexpr int ID_SOURCE = 201, ID_PREFERRED = 202, ID_LIST = 203, ID_MORE = 204, ID_REPEAT = 205, ID_STATUS = 207;
// The controls of a group are numbered upwards from its base: 1303 to 1305 belong to 1300, 1403 to
// 1406 to 1400. Hiding and showing work on the whole set through the base number.
constexpr int GROUP_DIVIDER = 1000, GROUP_IMAGE = 1100, GROUP_TEXT = 1200, GROUP_RTF_PRINT = 1300,
              GROUP_RTF_AUTOFORMAT = 1400, GROUP_NATIVE_HTML = 1500, GROUP_CLEANED_HTML = 1600;
// Limits the text shown in the preview control; the data that gets pasted is not cut.
constexpr int HTML_PREVIEW_LIMIT = 32768;
// A bit of the clipboard's source code; when it is set, load_scaling ticks the celled tables box.
constexpr uint32_t CELLED_TABLES_SOURCE_BIT = 0x8000;
constexpr uint32_t TRACKBAR_WM_HSCROLL = 0x114;

// Kept packed from the front: an entry with source_code 0 ends the table, and find_repeat stops
// there.
clip::repeat_entry_s repeat_entries[clip::REPEAT_TABLE_SIZE];
// Carries the "preferred" box from one dialog to the next; a dialog that fails or is cancelled
// does not change it.
int preferred_flag = 1;
HICON paste_special_icon = nullptr;

struct image_type_row {
  int type;
  const char* title;
  uint32_t source;     // the clipboard data's file type
  const char* target;  // the written extension; null: the source's own
};
// A row here makes a type an image type everywhere: it gets the image group and preview, and
// validate() sends it through check_image_file. The numbers missing from the run, such as 11058
// and 11061, are not image types.
const image_type_row image_types[] = {
    {11048, "DIB to GIF", FT_DIB, ".gif"},          {11049, "DIB to JPEG", FT_DIB, ".jpg"},
    {11050, "DIB to PNG", FT_DIB, ".png"},          {11051, "Native GIF Image", FT_GIF, nullptr},
    {11052, "GIF to JPEG", FT_GIF, ".jpg"},         {11053, "GIF to PNG", FT_GIF, ".png"},
    {11054, "Native JPEG Image", FT_JPEG, nullptr}, {11055, "JPG to GIF", FT_JPEG, ".gif"},
    {11056, "JPEG to PNG", FT_JPEG, ".png"},        {11057, "Meta to GIF", FT_ENHMETA, ".gif"},
    {11059, "Meta to JPEG", FT_ENHMETA, ".jpg"},    {11060, "Meta to PNG", FT_ENHMETA, ".png"},
    {11063, "Native PNG Image", FT_PNG, nullptr},   {11064, "PNG to GIF", FT_PNG, ".gif"},
    {11065, "PNG to JPEG", FT_PNG, ".jpg"},
};

// Null means that the type is not an image; callers use the result as that test too.
const image_type_row* image_row_of(int type) {
  for (const image_type_row& r : image_types)
    if (r.type == type) return &r;
  return nullptr;
}

bool is_rtf_print_type(int type) { return type == 11066 || type == 11067 || type == 11072; }

// The paste types that show no option group.
bool has_no_group(int type) {
  // Types listed here leave the area empty. A type that neither this list nor show_group_of knows
  // gets the divider group instead.
  return (type >= 11045 && type <= 11047) || type == 11058 || type == 11061 || type == 11070 || type == 11071 ||
         (type >= 11076 && type <= 11079) || (type >= 11082 && type <= 11086);
}

// Both top bits must be set: 0xC0000001 counts as severe, 0x80000001 does not.
bool severe_code(int code) { return (static_cast<uint32_t>(code) & 0xC0000000u) == 0xC0000000u; }

// A relative name that climbs out of the document's folder ("..") or a
// rooted one: the image would be written outside the folder shown.
bool leaves_base_folder(const char* name) {
  if (name[0] == '/' || name[0] == '\\') return true;
  const char* part = name;
  // Goes through the name part by part and accepts both slashes. "a/../b" gives "a", then ".." and
  // is refused; "a..b" is a single part of four characters and passes.
  while (*part) {
    const char* end = part;
    while (*end && *end != '/' && *end != '\\') ++end;
    if (end - part == 2 && part[0] == '.' && part[1] == '.') return true;
    // Steps over the separator, but stays on the terminator so that the loop ends.
    part = *end ? end + 1 : end;
  }
  return false;
}

// An entry matches when its source code is the map's and its file type is among the formats now on
// the clipboard. If several match, the earliest in the table wins, whatever the order of the map.
int find_repeat(const cb_enum_data_s* map) {
  for (int i = 0; i < clip::REPEAT_TABLE_SIZE && repeat_entries[i].source_code; ++i) {
    if (repeat_entries[i].source_code != map->source_code) continue;
    for (int f = 0; f < CB_ENUM_MAX + 1 && map->entries[f].format; ++f)
      if (static_cast<uint32_t>(map->entries[f].file_type) == repeat_entries[i].source_format) return i;
  }
  return -1;
}

void remove_repeat(int index) {
  // Moves the later entries down instead of blanking the slot, since a gap would hide them from
  // find_repeat: removing B from A, B, C leaves A, C.
  for (int i = index; i + 1 < clip::REPEAT_TABLE_SIZE; ++i) repeat_entries[i] = repeat_entries[i + 1];
  // The last slot has been copied down, or is itself the one removed, so it must be cleared.
  repeat_entries[clip::REPEAT_TABLE_SIZE - 1] = clip::repeat_entry_s{};
}

// Returns -1 when the table is full.
int first_free_repeat() {
  for (int i = 0; i < clip::REPEAT_TABLE_SIZE; ++i)
    if (repeat_entries[i].source_code == 0) return i;
  return -1;
}

}  // namespace

namespace clip {

repeat_entry_s* repeat_table() { return repeat_entries; }
int& preferred_formats_only() { return preferred_flag; }

HINSTANCE resource_module() {
  // The static initialiser runs the registration once, however often the handle is asked for.
  // instance() is evaluated first, so the messages are registered before the templates.
  static const bool registered = register_paste_special_templates(instance()) == 0;
  (void)registered;
  return instance();
}

}  // namespace clip

// ---- the page ----

cps_dialog::cps_dialog(copy_paste* owner_object) : owner(owner_object) {}

// Frees what the page made on demand: the scale bitmaps, the preview object and then the temporary
// file that it was showing.
cps_dialog::~cps_dialog() {
  for (void*& bitmap : bitmaps)
    if (bitmap) win::DeleteObject(static_cast<win::HGDIOBJ>(bitmap)), bitmap = nullptr;
  delete preview;
  if (!preview_file.empty()) file::delete_file(preview_file.c_str());
}

void cps_dialog::reload_list() {
  // fill() stops at the first 0, so entries left from a longer list must not survive.
  std::memset(list, 0, sizeof list);
  owner->cps_load_list(target, list, source_name, preferred_only);
  // cps_load_list leaves the clipboard open; closing it lets other programs, and the page's own
  // previews, open it again.
  owner->close();
  fill();
}

// Writes the page anew from list and the shared option copies, so edits that have not been stored
// are replaced. Resetting the list box drops the selection, which is why it ends with the option
// groups hidden and the divider shown.
void cps_dialog::fill() {
  clip::paste_option_copies& c = clip::option_copies();
  tc_set(ID_SOURCE, source_name[0] ? source_name : "(unknown source)");
  static const int tab_stops[] = {60, 0};
  lb_set_tab_stops(ID_LIST, tab_stops);
  lb_reset(ID_LIST);
  // The line number in the box must equal the index in list, because action() and validate() turn
  // the selected line back into a type that way. Do not sort the box or skip entries.
  for (int i = 0; i < clip::PASTE_TYPE_LIST_SIZE && list[i]; ++i) lb_add_string(ID_LIST, clip::paste_type_text(list[i]));
  tc_set_utf(1106, c.eii.image_sub_path);
  tc_set_utf(1109, c.eii.image_base_filename);
  // Reads the application settings only while nothing is loaded; a later refill must not overwrite
  // options set in this dialog or an earlier one.
  if (c.hth_state == 0) {
    translate_options::get_hth_options(&c.hth);
    c.hth_state = 1;
  }
  tc_set(1611, c.hth.image_base_filename);
  // Pairs of control id and value. store_hth_controls reads the same controls back, so a new
  // option needs a line in both places.
  const int boxes[][2] = {{1602, c.hth.process_background_colors}, {1603, c.hth.remove_all_style_data},
                          {1604, c.hth.remove_negative_margins},   {1605, c.hth.import_anchor_names},
                          {1606, c.hth.import_id_names},           {1607, c.hth.import_hyperlinks},
                          {1608, c.hth.import_picture_data},       {1609, c.hth.import_title},
                          {1502, c.hth.include_html_header},       {1503, c.hth.selected_area_only}};
  for (const auto& box : boxes) bc_set(box[0], box[1] ? 1 : 0);
  load_scaling(1303, 1304, 1305);
  load_scaling(1403, 1404, 1405);
  bc_set(1406, c.rta_flag ? 1 : 0);
  for (int group : {GROUP_DIVIDER, GROUP_CLEANED_HTML, GROUP_NATIVE_HTML, GROUP_IMAGE, GROUP_TEXT, GROUP_RTF_PRINT,
                    GROUP_RTF_AUTOFORMAT})
    ctrl_set_hide(group);
  ctrl_set_show(GROUP_DIVIDER);
  update_state();
}

void cps_dialog::show_scaling_bitmap(int bitmap_static, int position) {
  if (position < 1 || position > 5) return;  // a stored value outside the scale picks no picture
  win::SendMessageA(win::GetDlgItem(hw_page, bitmap_static), win::STM_SETIMAGE, win::IMAGE_BITMAP,
                    reinterpret_cast<LPARAM>(bitmaps[position]));
}

// Prepares one trackbar with its picture and box; called for the print group and the autoformat
// group, which share the bitmaps and the stored scaling.
void cps_dialog::load_scaling(int trackbar, int bitmap_static, int celled_box) {
  for (int i = 1; i <= 5; ++i) {
    // A picture that is already loaded is reused; one that failed to load is tried again at the
    // next call.
    if (bitmaps[i]) continue;
    char name[16];
    std::snprintf(name, sizeof name, "H_SCALING_%d", i);
    bitmaps[i] = win::LoadImageA(clip::resource_module(), name, win::IMAGE_BITMAP, 0, 0, 0);
  }
  clip::paste_option_copies& c = clip::option_copies();
  // State 0 asks for the application settings; action() sets it back to 0 to force this read.
  if (c.rpi_state == 0) translate_options::get_rpi_options(&c.rpi);
  c.rpi_state = 1;
  // A stored 0 means that no scaling was chosen and selects 3, the middle of the range 1 to 5.
  scaling = c.rpi.horizontal_scaling == 0 ? 3 : c.rpi.horizontal_scaling;
  tb_set_range(trackbar, 1, 5);
  tb_set_position(trackbar, scaling);
  show_scaling_bitmap(bitmap_static, scaling);
  // Ticks the box but does not clear it when the bit is missing, so a tick made earlier stays.
  if (source_code & CELLED_TABLES_SOURCE_BIT) bc_set(celled_box, 1);
}

void cps_dialog::update_state() {
  tc_set(ID_STATUS, copy_paste::has_options_changed() ? "(Options: Overriding with Paste Special Settings)"
                                                      : "(Options Using Application Settings)");
  // A list that begins with EDIT_PASTE_NONE has nothing to choose, so its line must not be
  // selectable.
  if (list[0] == clip::EDIT_PASTE_NONE) ctrl_disable(ID_LIST);
  else ctrl_enable(ID_LIST);
  // The box is asked, not selected: a refill drops the selection but leaves the old type in
  // selected.
  if (lb_get_current_selection(ID_LIST) < 0) {
    ctrl_disable(ID_MORE);
    ctrl_disable(ID_REPEAT);
    return;
  }
  ctrl_enable(ID_REPEAT);
  if (selected == clip::EDIT_PASTE_TEXT) {
    // The two fields depend on the tick in 1202. For FT_XFR they stay disabled even when ticked,
    // as show_group_of fixes the value there.
    const bool spacing = bc_get(1202) && static_cast<uint32_t>(target) != FT_XFR;
    for (int id : {1203, 1204}) spacing ? ctrl_enable(id) : ctrl_disable(id);
    ctrl_disable(ID_MORE);
  } else if (const image_type_row* row = image_row_of(selected)) {
    // Runs at every update while an image type is selected, so the preview file is written anew
    // each time.
    set_image_options(static_cast<int>(row->source));
  } else if (selected == 11066 || selected == 11067 || selected == 11069 || selected == 11072) {
    ctrl_enable(ID_MORE);
  } else if (selected == clip::EDIT_PASTE_HTML_CLEANED) {
    // Without a document folder there is no place to put the pictures, so their controls are
    // disabled.
    if (base_path.empty())
      for (int id : {1608, 1610, 1611}) ctrl_disable(id);
    ctrl_enable(ID_MORE);
  } else if (selected == clip::EDIT_PASTE_HTML_NATIVE) {
    std::string html;
    if (owner->open_existing(nullptr) == 0) {
      owner->read_html_block(&html);
      owner->close();
    }
    // Cut before it goes to the control; the clipboard's own block is untouched.
    if (html.size() > HTML_PREVIEW_LIMIT) html.resize(HTML_PREVIEW_LIMIT);
    tc_set(1504, html.c_str());
  }
}

// Writes the clipboard's image to a temporary file for the preview, then proposes a name for the
// file to be pasted. A failure before the preview leaves the name field as it was.
int cps_dialog::set_image_options(int image_type) {
  if (!preview) {
    preview = new html_image_preview();
    preview->dialog = hw_page;
    preview->preview_id = 1102;
  }
  // The page owns one preview file at a time; the previous one must go before its name is
  // overwritten.
  if (!preview_file.empty()) file::delete_file(preview_file.c_str()), preview_file.clear();
  unsigned format = 0;
  if (clipboard::file_type_to_clipboard_format(image_type, &format) < 0) {
    // Static, so the box appears once per process and not at each update of the page.
    static bool reported = false;
    if (!reported) mb::internal("cps_dialog::set_state_image_options", 1, -1), reported = true;
    return ERROR_CONDITION;
  }
  char extension[64] = "";
  file_types::get_format_file_extension(static_cast<unsigned long>(image_type), extension);
  char name[4096];
  int result = file::get_temp_filename(name, extension, "Paste Special");
  if (result < 0) return result;
  // Remembered before the data is written, so that the destructor also removes a file that
  // get_data failed to complete.
  preview_file = name;
  if (owner->open_existing(nullptr) == 0) {
    result = owner->get_data(name, format);
    owner->close();
    if (result < 0) return result;
  }
  preview->preview(name);
  if (clip::edgar_mode())
    for (int id : {1105, 1106, 1107}) ctrl_hide(id);
  ctrl_hide(1110);
  tc_set(1104, base_path.c_str());
  // The loop must pass over 1105 to 1107 in EDGAR mode, where those controls have just been
  // hidden.
  for (int id : {1103, 1104, 1105, 1106, 1107, 1108, 1109, 1111, 1112})
    if (!(clip::edgar_mode() && id >= 1105 && id <= 1107)) ctrl_enable(id);
  // Propose the first free numbered name in the document's folder.
  const image_type_row* row = image_row_of(selected);
  // A row without a target extension keeps the source's own, as no conversion takes place.
  std::string target_extension = row && row->target ? row->target : extension;
  if (!target_extension.empty() && target_extension[0] != '.') target_extension.insert(0, ".");
  char shown[4096] = "";
  // Keeps the stem that is already in the field and swaps the extension: with "chart.png" in the
  // field, a GIF type starts from "chart.gif". An empty field starts from "image_001".
  tc_get_utf(1109, shown, sizeof shown);
  file::remove_extension(shown, nullptr);
  if (!shown[0]) std::strcpy(shown, "image_001");
  auto sequence = std::make_unique<file::file_sequence_s>();
  const int length = std::snprintf(sequence->name, sizeof sequence->name, "%s%s%s", base_path.c_str(), shown,
                                   target_extension.c_str());
  // snprintf returns the length it needed, so a value not below the buffer size means a cut name.
  // That name is not used, and the field keeps its content.
  if (length > 0 && length < static_cast<int>(sizeof sequence->name) && file::sequential_create_image(sequence.get()) >= 0 &&
      file::sequential_get_next_name(sequence.get()) >= 0) {
    char file_name[4096];
    if (file::get_filename(sequence->name, file_name, sizeof file_name) >= 0) tc_set_utf(1109, file_name);
  }
  return 0;
}

// Hides all groups before showing one, so the options of the previously selected type cannot stay
// visible.
void cps_dialog::show_group_of(int type) {
  for (int group : {GROUP_DIVIDER, GROUP_CLEANED_HTML, GROUP_NATIVE_HTML, GROUP_IMAGE, GROUP_TEXT, GROUP_RTF_PRINT,
                    GROUP_RTF_AUTOFORMAT})
    ctrl_set_hide(group);
  if (type == clip::EDIT_PASTE_TEXT) {
    ctrl_set_show(GROUP_TEXT);
    // For this target the spacing choice is fixed: the box is ticked, the value is "1", and both
    // are disabled.
    if (static_cast<uint32_t>(target) == FT_XFR) {
      bc_set(1202, 1);
      ctrl_disable(1202);
      tc_set(1204, "1");
      ctrl_disable(1204);
    }
  } else if (const image_type_row* row = image_row_of(type)) {
    ctrl_set_show(GROUP_IMAGE);
    tc_set(GROUP_IMAGE, row->title);
  } else if (is_rtf_print_type(type)) {
    ctrl_set_show(GROUP_RTF_PRINT);
  } else if (type == clip::EDIT_PASTE_RTF_AUTOFORMAT) {
    ctrl_set_show(GROUP_RTF_AUTOFORMAT);
  } else if (type == clip::EDIT_PASTE_HTML_CLEANED) {
    ctrl_set_show(GROUP_CLEANED_HTML);
  } else if (type == clip::EDIT_PASTE_HTML_NATIVE) {
    ctrl_set_show(GROUP_NATIVE_HTML);
  } else if (!has_no_group(type)) {
    ctrl_set_show(GROUP_DIVIDER);
  }
}

int cps_dialog::load() {
  if (clip::edgar_mode()) tc_set(GROUP_CLEANED_HTML, "EDGAR HTML Options");
  fill();
  // Joining the viewer chain delivers WM_DRAWCLIPBOARD at once, which
  // reloads the list.
  next_viewer = win::SetClipboardViewer(hw_page);
  bc_set(ID_PREFERRED, preferred_only ? 1 : 0);
  return 1;
}

int cps_dialog::destroy() {
  // The page must leave the viewer chain before its window goes, handing on its successor;
  // otherwise later clipboard messages would be sent to a dead window.
  win::ChangeClipboardChain(hw_page, next_viewer);
  return 0;
}

int cps_dialog::action() {
  if (c_id == ID_LIST && c_ac == win::LBN_SELCHANGE) {
    const int line = lb_get_current_selection(ID_LIST);
    // No selection, or a line beyond the offers, becomes 0, which none of the option groups
    // claims.
    selected = line >= 0 && line < clip::PASTE_TYPE_MAX_OFFERS ? list[line] : 0;
    show_group_of(selected);
    update_state();
  } else if (c_id == ID_LIST && c_ac == win::LBN_DBLCLK) {
    // A double click counts as OK, so it passes through validate() as well.
    post_ok();
  } else if (c_id == ID_PREFERRED) {
    preferred_only = bc_get(ID_PREFERRED) ? 1 : 0;
    reload_list();
  } else if (c_id == ID_MORE && lb_get_current_selection(ID_LIST) >= 0) {
    clip::paste_option_copies& c = clip::option_copies();
    int result;
    if (selected == clip::EDIT_PASTE_HTML_CLEANED) {
      // The query works on a copy that first takes the current state of the page. If it fails or
      // is cancelled, the shared set is unchanged.
      hth_options_s copy = c.hth;
      store_hth_controls(&copy);
      result = translate_options::options_query(1, &copy, "Paste Special Settings");
      if (result >= 0) {
        c.hth = copy;
        fill();
      }
    } else {
      result = translate_options::options_query(-1, nullptr, "Paste Special Settings");
    }
    if (result < 0) return result;
    // The query may have changed the stored settings, so the loaded scaling counts as stale and
    // load_scaling has to read it again.
    c.rpi_state = 0;
    load_scaling(1303, 1304, 1305);
    update_state();
  } else if (c_id == 1202) {
    update_state();
  }
  return 0;
}

// The reverse of the box table in fill(). Callers pass a copy of the current set, because fields
// without a control here keep what the caller put in.
void cps_dialog::store_hth_controls(hth_options_s* o) {
  tc_get(1611, o->image_base_filename, 257);
  o->image_sub_path[0] = 0;
  o->process_background_colors = bc_get(1602);
  o->remove_all_style_data = bc_get(1603);
  o->remove_negative_margins = bc_get(1604);
  o->import_anchor_names = bc_get(1605);
  o->import_id_names = bc_get(1606);
  o->import_hyperlinks = bc_get(1607);
  o->import_picture_data = bc_get(1608);
  o->import_title = bc_get(1609);
  o->include_html_header = bc_get(1502);
  o->selected_area_only = bc_get(1503);
}

// Checks folder, subfolder, name and existing file in that order, and returns 0 or a code for the
// place of the refusal. The answers collect in a local record, so a refusal at any step leaves the
// shared image options as they were.
int cps_dialog::check_image_file() {
  if (base_path.empty()) {
    mb::ok(clip::instance(), 1086);
    return clip::REFUSE_AT_LIST;
  }
  eii_options_s record{};
  tc_get_utf(1106, record.image_sub_path, sizeof record.image_sub_path);
  // The colon test refuses names with a drive, such as "C:pics", which leaves_base_folder does not
  // look for.
  if (record.image_sub_path[0] && (std::strchr(record.image_sub_path, ':') || leaves_base_folder(record.image_sub_path))) {
    mb::ok(clip::instance(), 1082, record.image_sub_path);
    return clip::REFUSE_AT_SUBFOLDER;
  }
  tc_get_utf(1109, record.image_base_filename, sizeof record.image_base_filename);
  if (!record.image_base_filename[0]) {
    mb::ok(clip::instance(), 1083);
    return clip::REFUSE_AT_FILE_NAME;
  }
  if (leaves_base_folder(record.image_base_filename)) {
    mb::ok(clip::instance(), 1082, record.image_base_filename);
    return clip::REFUSE_AT_FILE_NAME;
  }
  // Joined as folder, subfolder, "/", name: "/docs/", "img" and "a.png" give "/docs/img/a.png". No
  // separator is added after base_path, so it has to end with one.
  std::string full = base_path;
  if (record.image_sub_path[0]) full += std::string(record.image_sub_path) + "/";
  full += record.image_base_filename;
  // Keeps the strcpy below within its area: 4095 characters and the terminator still fit, 4096 do
  // not.
  if (full.size() >= static_cast<size_t>(clip::EII_FULL_PATH_SIZE)) {
    mb::ok(clip::instance(), 1083);
    return clip::REFUSE_AT_FILE_NAME;
  }
  std::strcpy(clip::eii_full_path(&record), full.c_str());
  if (clip::edgar_mode()) {
    // In EDGAR mode the name itself may not hold a folder, so "img/a.png" is refused here although
    // it stays inside the document's folder.
    char folder[4096] = "";
    file::get_path(record.image_base_filename, folder, sizeof folder);
    if (folder[0]) {
      mb::ok(clip::instance(), 1044, folder);
      return clip::REFUSE_AT_FILE_NAME;
    }
    char file_name[4096] = "", reason[1024] = "";
    file::get_filename(full.c_str(), file_name, sizeof file_name);
    if (file::check_edgar_file_name(file_name, reason, 1) != 0) {
      const int answer = mb::ok_cancel(clip::instance(), 1043, file_name, reason);
      // Besides Cancel, answers with 0x82 in the top byte count as a refusal, so the name is not
      // accepted without a clear yes.
      if (answer == 2 || (static_cast<uint32_t>(answer) & 0xFF000000u) == 0x82000000u) return clip::REFUSE_AT_FILE_NAME;
    }
  }
  int opened = 0;
  // Opened just to learn whether the file exists; the handle is closed at once.
  HANDLE handle = file::open(full.c_str(), 0, &opened);
  if (handle != INVALID_HANDLE_VALUE) {
    file::close(handle);
    if (mb::ok_cancel(clip::instance(), 1084, record.image_base_filename) == 2) return clip::REFUSE_AT_FILE_NAME;
    // The reserved word is the overwrite flag, set after the user has agreed.
    record.reserved = 1;
  } else if ((opened & 0xFFFF) == 2 || (opened & 0xFFFF) == 3) {
    record.reserved = 0;
  } else {
    char text[1024] = "";
    support::translate_windows_error(opened & 0xFFFF, text, 0);
    mb::ok(clip::instance(), 1085, record.image_base_filename, text);
    return clip::REFUSE_AT_FILE_NAME;
  }
  tc_get(1112, clip::eii_description(&record), clip::EII_DESCRIPTION_SIZE);
  // The one place where the record reaches the shared options, after all checks have passed.
  clip::option_copies().eii = record;
  return 0;
}

// Turns the selected line into the chosen type and stores the options that belong to it. A result
// other than 0 refuses the OK.
int cps_dialog::validate() {
  const int line = lb_get_current_selection(ID_LIST);
  if (line < 0 || line >= clip::PASTE_TYPE_MAX_OFFERS || list[line] == 0) {
    mb::ok(clip::instance(), 1081);
    return clip::REFUSE_AT_LIST;
  }
  chosen = list[line];
  // The source format is looked up through the display text of the type, so changing such a text
  // can affect this result as well.
  chosen_format = clip::paste_type_source_file_type(clip::paste_type_text(chosen));
  if (chosen_format == 0) {
    mb::internal("cps_dialog::validate", 1, -1);
    return ERROR_SOFT;
  }
  clip::paste_option_copies& c = clip::option_copies();
  if (chosen == clip::EDIT_PASTE_HTML_CLEANED) {
    hth_options_s updated = c.hth;
    store_hth_controls(&updated);
    std::memcpy(&c.hth, &updated, sizeof updated);
  } else if (chosen == clip::EDIT_PASTE_HTML_NATIVE) {
    c.hth.include_html_header = bc_get(1502);
    c.hth.selected_area_only = bc_get(1503);
  }
  if (is_rtf_print_type(chosen) || chosen == clip::EDIT_PASTE_RTF_AUTOFORMAT) {
    const bool autoformat = chosen == clip::EDIT_PASTE_RTF_AUTOFORMAT;
    // Both RTF groups write to the same stored scaling and table mode, so the controls must be
    // read from the group that is on view.
    scaling = tb_get_position(autoformat ? 1403 : 1303);
    celled_tables = bc_get(autoformat ? 1405 : 1305);
    c.rpi.horizontal_scaling = scaling;
    c.rpi.table_financial_mode = celled_tables;
    if (autoformat) c.rta_flag = bc_get(1406);
  }
  if (image_row_of(chosen)) {
    // An image type takes none of the branches above, so a refusal here leaves no options half
    // stored.
    const int checked = check_image_file();
    if (checked != 0) return checked;
  }
  repeat = bc_get(ID_REPEAT);
  return 0;
}

int64_t cps_dialog::pre_message() {
  if (message == TRACKBAR_WM_HSCROLL) {
    // For a trackbar's scroll message lparam is the control's window, which tells the two
    // trackbars apart.
    HWND from = reinterpret_cast<HWND>(lparam);
    for (int trackbar : {1303, 1403})
      if (from == win::GetDlgItem(hw_page, trackbar)) {
        scaling = tb_get_position(trackbar);
        // The picture's id is the trackbar's plus one: 1303 goes with 1304, 1403 with 1404.
        show_scaling_bitmap(trackbar + 1, scaling);
      }
  } else if (message == win::WM_DRAWCLIPBOARD) {
    reload_list();
    // Each viewer has to pass the message on, or the windows behind it in the chain miss the
    // change.
    if (next_viewer) win::SendMessageA(next_viewer, message, static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam));
  } else if (message == win::WM_CHANGECBCHAIN) {
    // wparam is the window that leaves and lparam its successor. If our neighbour leaves, the link
    // is mended here; otherwise the message travels on to the viewer concerned.
    if (reinterpret_cast<HWND>(wparam) == next_viewer) next_viewer = reinterpret_cast<HWND>(lparam);
    else if (next_viewer)
      win::SendMessageA(next_viewer, message, static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam));
  }
  return 0;
}

// ---- copy_paste ----

HICON copy_paste::paste_special_get_icon() {
  // The handle is kept for the process and shared by later callers; a failed load is tried again
  // at the next call.
  if (!paste_special_icon)
    paste_special_icon =
        static_cast<HICON>(win::LoadImageA(clip::resource_module(), "PASTE_SPECIAL_ICON", win::IMAGE_ICON, 16, 16, 0));
  return paste_special_icon;
}

// The map is used from start to end, so the pick is stored for the data that was on the clipboard
// at the call, even if the page has reloaded its list since.
int copy_paste::paste_special(edit_data_exchange* edx, int mode, cb_enum_data_s* given_map) {
  // 1. The clipboard map.
  cb_enum_data_s read_map;
  cb_enum_data_s* map = given_map;
  if (!map) {
    const int read = get_clipboard_map(&read_map);
    // Severe errors go back to the caller unchanged; other failures to read the clipboard are
    // treated as a cancel.
    if (read < 0) return severe_code(read) ? read : ERROR_CANCEL;
    map = &read_map;
  }
  // 2. A remembered pick.
  const int remembered = find_repeat(map);
  // 3. No source detected: plain text will do.
  if (mode == 0 && map->source_code == 0 && ansi_available()) return ERROR_SOFT;
  // 4. The document's folder.
  std::string base_path;
  mapped_data* document = edx ? edx->document : nullptr;
  const char* name = document ? document->get_filename() : nullptr;
  // An untitled document or a web address gives no folder, while a cloud file does. With an empty
  // base_path, check_image_file refuses the image types.
  if (document && name && name[0] && (!file::is_uri_scheme(name) || file::is_file_cloud(name))) {
    char folder[4096] = "";
    document->get_path(folder);
    base_path = folder;
  }
  // 5.
  if (mode == 0 && remembered >= 0) return static_cast<int>(repeat_entries[remembered].paste_type);
  // 6. The dialog.
  close();
  dialog d;
  auto* page = new cps_dialog(this);
  page->target = document ? static_cast<int>(document->file_type) : 0;
  page->base_path = base_path;
  page->source_code = map->source_code;
  std::snprintf(page->source_name, sizeof page->source_name, "%s", map->source_name);
  // Fills the first list without the preferred filter; joining the viewer chain in load() then
  // reloads it with the page's own setting.
  cps_get_formats(page->target, map, page->list, 0);
  page->preferred_only = preferred_flag;
  std::snprintf(page->template_name, sizeof page->template_name, "%s", clip::PASTE_SPECIAL_TEMPLATE);
  page->module = clip::resource_module();
  d.hinstance = clip::resource_module();
  d.pages[0] = page;
  // The page's fields are read after this returns, so the page must still exist then.
  const int opened = d.open();
  // 7.
  if (opened < 0) return opened;
  // 8. and 9.
  preferred_flag = page->preferred_only;
  // Searched again instead of reusing remembered, because repeat_table() gives other code access
  // to the entries while the dialog is open.
  const int matched = find_repeat(map);
  if (page->repeat) {
    // A new pick for the same data replaces the old one. With a full table and no match the pick
    // is not remembered, but it still applies to this paste.
    const int slot = matched >= 0 ? matched : first_free_repeat();
    if (slot >= 0)
      repeat_entries[slot] = {map->source_code, static_cast<uint32_t>(page->chosen_format),
                              static_cast<uint32_t>(page->chosen)};
  } else if (matched >= 0) {
    // Accepting the dialog with the repeat box cleared is how a user forgets a remembered pick.
    remove_repeat(matched);
  }
  // 10. and 11.
  perform_option_compare();
  return page->chosen;
}
