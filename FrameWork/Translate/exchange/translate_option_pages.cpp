// The pages of the conversion options dialog: HTML clean-up (two pages and
// the font-size bands), metafile, PDF to HTML, PDF and RTF print images and
// text to HTML, the "Size for All" choice, and options_query.
#include "FrameWork/Translate/exchange/translate_option_pages.h"

#include <cstdio>
#include <cstring>
#include <array>
#include <memory>
#include <strings.h>
#include <utility>

#include "FrameWork/Dialog/controls/color_combo.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Translate/exchange/translate_strings.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/images.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

// Lets the user edit the conversion option sets in a dialog of seven pages under one container.
// The container holds a working copy of each set; a page fills its controls from that copy in load
// and writes them back in validate, mostly through a local copy stored only when every field has
// passed. The scaling trackbars are the exception and write to the container as they move. At the
// end wrapup saves the sets as settings, unless options_query was given a set of the caller's,
// which then receives the edited copy instead. The container is built by create and must be freed
// with its pages by release_all.
HINSTANCE translate_dialog_module();

namespace {

using namespace win;

// Tokens that tell sgml_dialog which kind of value a text holds. A field has to be shown and read
// with the same token, or its text would be checked as another kind of value.
constexpr uint32_t XLO_FONT_SIZE = 0x70000076u, XLO_FONT_FAMILY = 0x70000072u, XLO_COLOR = 0x70000051u,
                   XLO_MARGIN = 0x700000B0u;
// The default for read_measure, which makes a blank text an error. Callers pass 0 instead where a
// blank may go on to validate_value.
constexpr int XLO_MEASURE = static_cast<int>(SD_REQUIRED);
constexpr int XLO_REQUIRED_TEXT = static_cast<int>(0x80000000u);
constexpr int XLO_SELECTION_CHANGE = 1;
constexpr int XLO_NO_VERSION = static_cast<int>(0x80000517u);
constexpr int XLO_BAD_CELL = static_cast<int>(0x800004BBu);
// Image type codes as the option sets store them. The dialog's lists work with item positions, so
// load and validate translate between the two.
constexpr int XLO_JPEG = 12294, XLO_GIF = 12293;
constexpr int XLO_HSCROLL = 276;

// The cast is unchecked, so these pages may only be placed in an xl_options_page.
xl_options_page* xlo_container_of(opt_list_dlg* owner) { return static_cast<xl_options_page*>(owner); }

// A page of the container: checkboxes bound to fields by a table.
struct xlo_check_s {
  int id;
  // Points into the option set the table was built from, so the table must not outlive that set.
  int32_t* field;
};

// Shared base of the seven pages. Its read helpers put the focus on the failing control and return
// ERROR_SOFT, which is why a page's validate can simply pass a negative result on.
class xlo_page : public opt_page_dlg {
 public:
  xlo_page(const char* resource) {
    std::snprintf(template_name, sizeof template_name, "%s", resource);
    module = translate_dialog_module();
  }
  xl_options_page* options() { return xlo_container_of(owner); }

 protected:
  void load_checks(const xlo_check_s* checks, size_t n) {
    for (size_t i = 0; i < n; ++i) bc_set(checks[i].id, *checks[i].field ? BST_CHECKED : BST_UNCHECKED);
  }
  void read_checks(const xlo_check_s* checks, size_t n) {
    // Stored values are reduced to 0 or 1: a field holding 5 loads as checked and is written back
    // as 1.
    for (size_t i = 0; i < n; ++i) *checks[i].field = bc_get(checks[i].id) ? 1 : 0;
  }
  // The selected item is a position in the list, so the order of the strings must follow the
  // numbering of the option shown.
  void load_list(int id, int first, int selected) {
    cb_reset(id);
    cb_load_list(translate_strings::module(), id, first);
    cb_select_lb_item(id, selected);
  }
  int selection(int id) {
    const int item = cb_get_lb_current_selection(id);
    // A list with no selection reads as its first item, so callers never store a negative choice.
    return item < 0 ? 0 : item;
  }
  // The text of a list: its edit, or its selected item.
  void list_text(int id, char* text, int size) {
    text[0] = 0;
    cb_get_edit_text(id, text, size);
    if (!text[0]) {
      const int item = cb_get_lb_current_selection(id);
      if (item >= 0) cb_get_lb_item(id, item, text);
    }
  }
  void show_measure(int id, uint32_t value, uint32_t token) {
    sgml_dialog values;
    // Measures are kept as packed 32-bit values; pv_to_string needs the token to turn one into
    // text, and the defaults are set on the object first.
    values.set_defaults(translate_strings::module(), hw_page);
    char text[128] = {};
    values.pv_to_string(value, text, sizeof text, token);
    cb_set_edit_text(id, text);
  }
  // A measure read from a list's text; the field's message on failure.
  int read_measure(int id, const char* name, uint32_t token, uint32_t* value, int options = XLO_MEASURE) {
    char text[256];
    list_text(id, text, sizeof text);
    sgml_dialog values;
    values.set_defaults(translate_strings::module(), hw_page);
    // The blank case is caught before validate_value so that the message can name the field. With
    // options of 0 this step is skipped.
    if (!text[0] && (options & SD_REQUIRED)) {
      mb::ok(nullptr, 7061, name);
      ctrl_focus(id);
      return ERROR_SOFT;
    }
    if (values.validate_value(token, text, value, name, options) != 0) {
      ctrl_focus(id);
      return ERROR_SOFT;
    }
    return 0;
  }
  // Text checked as a value of the token (a font family, a colour).
  int read_value_text(int id, const char* name, uint32_t token, char* out, size_t size) {
    char text[256];
    list_text(id, text, sizeof text);
    // Blank or default text is stored as an empty name without further checks. The pages that read
    // fonts this way show an empty name as "(default)" when they load.
    if (!text[0] || sgml_dialog::is_default(text)) {
      out[0] = 0;
      return 0;
    }
    sgml_dialog values;
    values.set_defaults(translate_strings::module(), hw_page);
    if (values.validate_value(token, text, name, 0) != 0) {
      ctrl_focus(id);
      return ERROR_SOFT;
    }
    // Validation only judges the text; what is stored is the text as typed or chosen, cut to the
    // size of the field.
    std::snprintf(out, size, "%s", text);
    return 0;
  }
  // A whole number in a range; the text before a parenthesis counts.
  int read_number(int id, const char* name, int minimum, int maximum, int* out) {
    char text[64];
    list_text(id, text, sizeof text);
    // List items may carry a remark: "75 (good)" is cut to "75 " and then trimmed to "75". A text
    // that starts with a parenthesis ends up blank and gets the message for a missing value, so
    // callers must handle such choices first.
    if (char* paren = std::strchr(text, '(')) *paren = 0;
    size_t n = std::strlen(text);
    while (n && text[n - 1] == ' ') text[--n] = 0;
    if (!text[0]) {
      mb::ok(nullptr, 7061, name);
      ctrl_focus(id);
      return ERROR_SOFT;
    }
    return tc_range_check(id, name, text, minimum, maximum, out) < 0 ? ERROR_SOFT : 0;
  }
  // Every control of the page on or off.
  void enable_all(bool on) {
    // Walks the direct children of the page window, so labels and frames are switched along with
    // the input controls.
    for (HWND child = GetWindow(hw_page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      EnableWindow(child, on ? TRUE : FALSE);
  }
  void enable(int id, bool on) {
    if (on)
      ctrl_enable(id);
    else
      ctrl_disable(id);
  }
};

// ---- HTML to HTML (A) ----
class xl_opththa_page : public xlo_page {
 public:
  xl_opththa_page() : xlo_page("TRANSLATEOPTIONS01HTHADLG") {}
  int load() override {
    hth_options_s& o = options()->hth;
    const auto checks = bound(o);
    load_checks(checks.data(), checks.size());
    tc_set(1106, o.image_base_filename);
    load_list(1109, 2136, o.revision_mode);
    load_list(1125, 2152, o.deltaview_revisions);
    load_list(1120, 2160, o.para_spacing_mode);
    // This list only offers suggestions; the value itself is shown as text, since it need not
    // match an item.
    cb_load_list(translate_strings::module(), 1122, 2184);
    show_measure(1122, o.para_spacing_value, XLO_FONT_SIZE);
    enabling();
    return 1;
  }
  int action() override {
    // Only the paragraph spacing choice affects which controls are on, so other notifications need
    // no work.
    if (c_id == 1120 && c_ac == XLO_SELECTION_CHANGE) enabling();
    return 0;
  }
  int validate() override {
    // Works on a copy: if a later field fails, the container still holds the set as it was before
    // this page was validated.
    hth_options_s o = options()->hth;
    const auto checks = bound(o);
    read_checks(checks.data(), checks.size());
    int result = tc_get_field(1106, "Image Base Filename", o.image_base_filename, 256, 0, nullptr);
    if (result < 0) return result;
    o.revision_mode = selection(1109);
    o.deltaview_revisions = selection(1125);
    o.para_spacing_mode = selection(1120);
    // The threshold counts only in mode 4. In the other modes its control is off, so its text is
    // not checked and the stored value stays.
    if (o.para_spacing_mode == 4) {
      result = read_measure(1122, "Space After Threshold", XLO_FONT_SIZE, &o.para_spacing_value);
      if (result < 0) return result;
    }
    options()->hth = o;
    return 0;
  }

 private:
  // Takes the set by reference so that one table serves both load, on the container's set, and
  // validate, on the local copy. The array size must equal the number of rows: a larger size would
  // leave entries with a null field, which load_checks would then follow.
  static std::array<xlo_check_s, 15> bound(hth_options_s& o) {
    return {{{1102, &o.assume_utf8},
             {1103, &o.process_background_colors},
             {1126, &o.remove_vertical_lines},
             {1104, &o.import_picture_data},
             {1107, &o.use_mso_source_image},
             {1112, &o.remove_negative_margins},
             {1113, &o.remove_cell_height},
             {1114, &o.remove_cell_padding},
             {1115, &o.fill_empty_cells},
             {1116, &o.table_widths_as_percentages},
             {1117, &o.remove_page_breaks},
             {1127, &o.add_soft_page_breaks},
             {1118, &o.convert_hangs_to_tables},
             {1128, &o.multiple_paragraphs_after},
             {1123, &o.remove_blank_paragraphs}}};
  }
  void enabling() {
    // A page whose set is not being edited is switched off as a whole, and nothing after this may
    // turn a control on again.
    if (options()->hth_disabled) {
      enable_all(false);
      return;
    }
    const bool threshold = selection(1120) == 4;
    for (int id : {1121, 1122, 1128}) enable(id, threshold);
  }
};

// ---- "Size for All" ----
class xl_hth_fsr_page : public dialog_page {
 public:
  // This page stands alone in a small dialog of its own, not under the container, so it derives
  // from dialog_page and has none of the xlo_page helpers.
  xl_hth_fsr_page() {
    std::snprintf(template_name, sizeof template_name, "%s", "TRANSLATEOPTIONS02DLG");
    module = translate_dialog_module();
  }
  int load() override {
    cb_load_list(translate_strings::module(), 201, 2176);
    cb_select_lb_item(201, 0);
    return 1;
  }
  int validate() override {
    char text[64] = {};
    cb_get_edit_text(201, text, sizeof text);
    // Typed text wins; the selected item is used only when the edit is blank, as list_text does
    // for the other pages.
    if (!text[0]) {
      const int item = cb_get_lb_current_selection(201);
      if (item >= 0) cb_get_lb_item(201, item, text);
    }
    sgml_dialog values;
    values.set_defaults(translate_strings::module(), hw_page);
    if (values.validate_value(XLO_FONT_SIZE, text, &size, "Font Size", XLO_MEASURE) != 0) return ERROR_SOFT;
    return 0;
  }
  // Holds the chosen size once validate has succeeded; the opener reads it after the dialog has
  // closed with 0.
  uint32_t size = 0;
};

// A release hook that does nothing, for pages whose lifetime the caller controls: the "Size for
// All" page on the stack and the container that options_query holds in a unique_ptr.
void xlo_keep(dialog_page*) {}

// ---- HTML to HTML (B) ----
class xl_opththb_page : public xlo_page {
 public:
  xl_opththb_page() : xlo_page("TRANSLATEOPTIONS01HTHBDLG") {}
  static constexpr int GRID = 1211;
  int load() override {
    hth_options_s& o = options()->hth;
    const auto checks = bound(o);
    load_checks(checks.data(), checks.size());
    cb_load_list(translate_strings::module(), 1208, 2168);
    // The checkbox has no field of its own. It is on exactly when a font name is stored, and
    // validate clears the name when it is off.
    if (o.default_font_name[0]) {
      bc_set(1207, BST_CHECKED);
      cb_set_edit_text(1208, o.default_font_name);
    } else {
      bc_set(1207, BST_UNCHECKED);
      cb_select_lb_item(1208, 0);
    }
    // The buttons change this copy and redraw the grid from it. The container's bands stay
    // untouched until validate, so leaving the dialog without validating drops the changes.
    bands = o.font_size_range;
    set_up_grid();
    fill_grid();
    enabling();
    return 1;
  }
  int action() override {
    if ((c_id == 1203 || c_id == 1207) && c_ac == 0) enabling();
    // The buttons below act only on notification code 0; other codes from the same controls are
    // ignored.
    if (c_ac != 0) return 0;
    if (c_id == 1212) {
      translate_options::set_default_fsr(&bands);
      fill_grid();
    } else if (c_id == 1213) {
      bands = hth_font_size_s{};
      fill_grid();
    } else if (c_id == 1214) {
      xl_hth_fsr_page size_page;
      // The page is a local variable, so the dialog must not free it.
      size_page.release = &xlo_keep;
      ::dialog d;
      d.mode = ::dialog::MODAL;
      d.hinstance = size_page.module;
      d.parent = hw_page;
      d.pages[0] = &size_page;
      if (d.open() == 0) {
        bands = hth_font_size_s{};
        // One band with both limits at 0 covers every size. With the other bands cleared, the
        // first row shows "(any)", "(any)" and the chosen size, and the remaining rows show "--".
        bands.band[0].size = size_page.size;
        fill_grid();
      }
    }
    return 0;
  }
  int validate() override {
    hth_options_s o = options()->hth;
    const auto checks = bound(o);
    read_checks(checks.data(), checks.size());
    if (!bc_get(1207)) {
      o.default_font_name[0] = 0;
    } else {
      char text[128] = {};
      list_text(1208, text, sizeof text);
      if (!text[0]) {
        mb::ok(nullptr, 7061, "Non-Symbol Font Name");
        ctrl_focus(1208);
        return ERROR_SOFT;
      }
      // These two choices are handled before read_value_text, which stores default text as an
      // empty name. Here the two must differ: "(use existing)" becomes empty, like an unchecked
      // box, while any text starting with "(default" is kept as the literal "(default)".
      if (std::strcmp(text, "(use existing)") == 0) {
        o.default_font_name[0] = 0;
      } else if (std::strncmp(text, "(default", 8) == 0) {
        std::snprintf(o.default_font_name, sizeof o.default_font_name, "%s", "(default)");
      } else {
        const int result =
            read_value_text(1208, "Non-Symbol Font Name", XLO_FONT_FAMILY, o.default_font_name, sizeof o.default_font_name);
        if (result < 0) return result;
      }
    }
    static const char* const columns[] = {"Low", "High", "New Size"};
    // The bands are read afresh from the grid, because cells edited by hand are not in the member
    // copy. They are collected apart so that a bad cell changes nothing.
    hth_font_size_s read{};
    sgml_dialog values;
    values.set_defaults(translate_strings::module(), hw_page);
    for (int row = 0; row < HTH_FONT_SIZE_BANDS; ++row) {
      uint32_t* cells[] = {&read.band[row].lower, &read.band[row].upper, &read.band[row].size};
      for (int column = 0; column < 3; ++column) {
        char text[512] = {};
        // Grid column 0 holds the row number, so the three values are in columns 1 to 3. A cell
        // that cannot be read is reported as an internal error and not as a mistake in the input.
        if (dc_ctrl::get_cell_text(hw_page, GRID, row, column + 1, text) < 0) {
          mb::internal("xl_options_page::html_to_html_B_get_cell", 1, static_cast<int>(0xC8000000u));
          return static_cast<int>(0xC8000000u);
        }
        // The reverse of fill_grid: blank, "(any)" and "--" all mean 0, which is an open limit in
        // the first two columns and an unused band in the last.
        if (!text[0] || std::strcmp(text, "(any)") == 0 || std::strcmp(text, "--") == 0) {
          *cells[column] = 0;
          continue;
        }
        // The check runs quietly so that the page can show its own message with the column and the
        // row counted from 1, after moving the grid to the cell.
        if (values.validate_value(XLO_FONT_SIZE, text, cells[column], columns[column], static_cast<int>(SD_QUIET)) != 0) {
          dc_ctrl::set_position(hw_page, GRID, row, column + 1);
          mb::ok(translate_strings::module(), 1025, columns[column], row + 1);
          return XLO_BAD_CELL;
        }
      }
    }
    // Reached only when every cell has passed; the container and the page's copy are then updated
    // together.
    o.font_size_range = read;
    options()->hth = o;
    bands = read;
    return 0;
  }

  // The bands last loaded, set by a button or read from the grid; cells typed since then are only
  // in the grid.
  hth_font_size_s bands{};

 private:
  static std::array<xlo_check_s, 11> bound(hth_options_s& o) {
    return {{{1206, &o.translate_font_names},
             {1202, &o.css_palette_to_inline},
             {1203, &o.remove_all_style_data},
             {1204, &o.remove_letter_word_spacing},
             {1205, &o.remove_line_height_spacing},
             {1221, &o.font_color_to_default},
             {1209, &o.font_size_range_flag},
             {1217, &o.import_id_names},
             {1218, &o.import_anchor_names},
             {1219, &o.import_hyperlinks},
             {1220, &o.import_title}}};
  }
  void fill_grid() {
    sgml_dialog values;
    values.set_defaults(translate_strings::module(), hw_page);
    // The grid is emptied first because the rows are appended, one for each band, so the row index
    // stays equal to the band index that validate relies on.
    dc_ctrl::reset_content(hw_page, GRID, 0);
    for (int row = 0; row < HTH_FONT_SIZE_BANDS; ++row) {
      const hth_font_size_band_s& b = bands.band[row];
      char line[512];
      // A new size of 0 marks an unused band. Its limits are hidden as "--" too, so a limit left
      // in such a band is read back as 0.
      if (b.size == 0) {
        std::snprintf(line, sizeof line, "%d\t--\t--\t--", row + 1);
      } else {
        char shown[3][128] = {};
        const uint32_t words[] = {b.lower, b.upper, b.size};
        for (int column = 0; column < 3; ++column) {
          // Only the two limits can be open. The size in the third column is known to be non-zero
          // at this point and is always written as a measure.
          if (column < 2 && words[column] == 0)
            std::snprintf(shown[column], sizeof shown[column], "%s", "(any)");
          else
            values.pv_to_string(words[column], shown[column], sizeof shown[column], XLO_FONT_SIZE);
        }
        std::snprintf(line, sizeof line, "%d\t%s\t%s\t%s", row + 1, shown[0], shown[1], shown[2]);
      }
      dc_ctrl::add_string(hw_page, GRID, line);
    }
  }
  void set_up_grid() {
    // The headings end with a null pointer and the positions with 0, so both lists need their
    // terminator when a column is added.
    static const char* const headings[] = {"No.", "Min", "Max", "New", nullptr};
    static const int positions[] = {15, 44, 71, 100, 0};
    dc_ctrl::set_column_headings(hw_page, GRID, headings);
    dc_ctrl::set_column_positions(hw_page, GRID, positions, 0);
    dc_ctrl::set_row_default_height(hw_page, GRID, 14);
    dc_ctrl::set_grid_mode(hw_page, GRID, 3);
    dc_ctrl::set_local_edit_mode(hw_page, GRID, 18);
    dc_ctrl::set_select_mode(hw_page, GRID, 2);
  }
  void enabling() {
    if (options()->hth_disabled) {
      enable_all(false);
      return;
    }
    const bool no_style = bc_get(1203) != 0;
    // Controls that have no use once all style data is removed; they are switched together with
    // the grid.
    const int styled[] = {1202, 1206, 1207, 1208, 1209, 1212, 1213, 1214};
    for (int id : styled) enable(id, !no_style);
    enable(GRID, !no_style);
    // Has to follow the loop, which turns both controls on. A chosen font name then shuts off the
    // font name translation, and without one the list of names is shut off.
    if (!no_style) {
      if (bc_get(1207))
        ctrl_disable(1206);
      else
        ctrl_disable(1208);
    }
  }
};

// ---- Meta to HTML ----
class xl_optmth_page : public xlo_page {
  // The colour control's colour name, or the name of its RGB value when it
  // has no name; automatic and no colour give an empty name.
  int read_color(char* out, size_t size) {
    // The entry starts with its top byte set, which the code below treats as no colour, so an
    // entry the control leaves alone yields an empty name.
    csc_color_s entry{0xFF000000u, "", ""};
    cc_ctrl::get_select_color(hw_page, 1317, &entry);
    char text[64] = {};
    // A colour counts only when its top byte is 0. The RGB value keeps red in the lowest byte, so
    // 0x00336699 is written as "#996633", and a colour with a name uses the name instead.
    if (entry.name[0] && (entry.color >> 24) == 0)
      std::snprintf(text, sizeof text, "%s", entry.name);
    else if ((entry.color >> 24) == 0)
      std::snprintf(text, sizeof text, "#%02X%02X%02X", entry.color & 0xFF, (entry.color >> 8) & 0xFF,
                    (entry.color >> 16) & 0xFF);
    if (!text[0]) {
      out[0] = 0;
      return 0;
    }
    sgml_dialog values;
    values.set_defaults(translate_strings::module(), hw_page);
    if (values.validate_value(XLO_COLOR, text, "Font Color", 0) != 0) {
      ctrl_focus(1317);
      return ERROR_SOFT;
    }
    std::snprintf(out, size, "%s", text);
    return 0;
  }

 public:
  xl_optmth_page() : xlo_page("TRANSLATEOPTIONS01MTHDLG") {}
  int load() override {
    mth_options_s& o = options()->mth;
    bc_set(1302, o.add_page_breaks ? BST_CHECKED : BST_UNCHECKED);
    bc_set(1303, o.create_images ? BST_CHECKED : BST_UNCHECKED);
    bc_set(1313, o.create_text ? BST_CHECKED : BST_UNCHECKED);
    // The list has three items for two fields: 0 is JPEG, 1 is GIF and 2 is PowerPoint's own JPEG
    // export. The export flag wins over the image type, and a type other than JPEG shows as GIF.
    load_list(1305, 2280, o.use_powerpoint_jpeg == 1 ? 2 : (static_cast<int>(o.image_type) == XLO_JPEG ? 0 : 1));
    tc_set(1309, o.image_base_filename);
    cb_load_list(translate_strings::module(), 1311, 2312);
    if (o.image_width > 0)
      cb_set_edit_text(1311, o.image_width);
    else
      cb_select_lb_item(1311, 0);
    cb_load_list(translate_strings::module(), 1307, 2296);
    char quality[16];
    std::snprintf(quality, sizeof quality, "%d", o.image_quality);
    // The quality is found by its text, and a value that is not in the list falls back to the
    // first item.
    if (cb_select_lb_string(1307, -1, quality) < 0) cb_select_lb_item(1307, 0);
    load_list(1321, 2328, o.text_position);
    load_list(1323, 2344, o.text_display_mode);
    cb_load_list(translate_strings::module(), 1315, 2360);
    show_measure(1315, o.text_font_size, XLO_FONT_SIZE);
    // Uses the same top-byte marker that read_color takes as no colour, so an untouched automatic
    // colour is stored as an empty name.
    cc_ctrl::set_auto_state(hw_page, 1317, 3, 0xFF000000u);
    if (o.text_font_color[0]) cc_ctrl::set_select_color(hw_page, 1317, o.text_font_color);
    cb_load_list(translate_strings::module(), 1319, 2392);
    cb_set_edit_text(1319, o.text_font_family[0] ? o.text_font_family : "(default)");
    enabling();
    return 1;
  }
  int action() override {
    if (c_id == 1303 || c_id == 1313 || (c_id == 1305 && c_ac == XLO_SELECTION_CHANGE)) enabling();
    return 0;
  }
  int validate() override {
    mth_options_s o = options()->mth;
    o.add_page_breaks = bc_get(1302) ? 1 : 0;
    o.create_images = bc_get(1303) ? 1 : 0;
    o.create_text = bc_get(1313) ? 1 : 0;
    // A conversion with neither images nor text would produce nothing, so this is refused before
    // any other field is looked at.
    if (!o.create_images && !o.create_text) {
      mb::ok(translate_strings::module(), 1001);
      return XLO_NO_VERSION;
    }
    // With images off, the image fields are neither checked nor changed, so the earlier choices
    // are still there when images are turned on again. The text fields further down work the same
    // way.
    if (o.create_images) {
      const int type = selection(1305);
      // Item 2 stores JPEG as the type as well as setting the export flag, which load checks
      // first.
      o.image_type = static_cast<uint32_t>(type == 1 ? XLO_GIF : XLO_JPEG);
      o.use_powerpoint_jpeg = type == 2 ? 1 : 0;
      int result = tc_get_field(1309, "Base Filename", o.image_base_filename, 255, XLO_REQUIRED_TEXT, nullptr);
      if (result < 0) return result;
      if (type != 2) {
        char width[32];
        list_text(1311, width, sizeof width);
        if (std::strcmp(width, "(default)") == 0) {
          // A width of -1 stands for the default. load shows any width of 0 or less as the first
          // item, and typed widths start at 10, so the two cannot be confused.
          o.image_width = -1;
        } else {
          result = read_number(1311, "Image Width", 10, 4000, &o.image_width);
          if (result < 0) return result;
        }
        // Compression applies to item 0 only; GIF and the PowerPoint export leave the stored
        // quality alone.
        if (type == 0) {
          result = read_number(1307, "Compression", 10, 100, &o.image_quality);
          if (result < 0) return result;
        }
      }
    }
    if (o.create_text) {
      o.text_position = selection(1321);
      o.text_display_mode = selection(1323);
      int result = read_measure(1315, "Font Size", XLO_FONT_SIZE, &o.text_font_size, 0);
      if (result < 0) return result;
      result = read_color(o.text_font_color, sizeof o.text_font_color);
      if (result < 0) return result;
      result = read_value_text(1319, "Font Name", XLO_FONT_FAMILY, o.text_font_family, sizeof o.text_font_family);
      if (result < 0) return result;
    }
    options()->mth = o;
    return 0;
  }

 private:
  void enabling() {
    if (options()->mth_disabled) {
      enable_all(false);
      return;
    }
    const bool images = bc_get(1303) != 0, text = bc_get(1313) != 0;
    const int type = selection(1305);
    // Turns the whole block of ids on or off first, then takes away what the chosen image type
    // does not use. The exceptions match the fields validate skips: width and compression for the
    // PowerPoint export, compression alone for GIF.
    for (int id = 1304; id <= 1312; ++id) enable(id, images);
    if (images && type == 2)
      for (int id : {1306, 1307, 1310, 1311, 1312}) ctrl_disable(id);
    if (images && type == 1)
      for (int id : {1306, 1307}) ctrl_disable(id);
    for (int id = 1314; id <= 1323; ++id) enable(id, text);
  }
};

// ---- PDF to HTML ----
class xl_optpth_page : public xlo_page {
 public:
  xl_optpth_page() : xlo_page("TRANSLATEOPTIONS01PTHDLG") {}
  int load() override {
    pth_options_s& o = options()->pth;
    const auto checks = bound(o);
    load_checks(checks.data(), checks.size());
    for (auto [id, value] : {std::pair<int, uint32_t>{1504, o.maximum_margin_size}, {1505, o.maximum_indent_size}}) {
      cb_load_list(translate_strings::module(), id, 2824);
      // All bits set means that there is no limit, and is shown as the first item since it is not
      // a measure to print.
      if (value == 0xFFFFFFFFu)
        cb_select_lb_item(id, 0);
      else
        show_measure(id, value, XLO_MARGIN);
    }
    load_list(1507, 2792, static_cast<int>(o.image_type) == XLO_GIF ? 1 : 0);
    cb_load_list(translate_strings::module(), 1508, 2808);
    char number[16];
    std::snprintf(number, sizeof number, "%d", o.jpeg_quality);
    // As on the metafile page, a quality missing from the list selects the first item.
    if (cb_select_lb_string(1508, -1, number) < 0) cb_select_lb_item(1508, 0);
    cb_load_list(translate_strings::module(), 1510, 2840);
    cb_set_edit_text(1510, static_cast<int>(o.jpeg_dpi));
    tc_set(1509, o.image_base_filename);
    enabling();
    return 1;
  }
  int action() override {
    if (c_id == 1507 && c_ac == XLO_SELECTION_CHANGE) enabling();
    return 0;
  }
  int validate() override {
    pth_options_s o = options()->pth;
    const auto checks = bound(o);
    read_checks(checks.data(), checks.size());
    const struct {
      int id;
      const char* name;
      uint32_t* value;
    } limits[] = {{1504, "Maximum Margin", &o.maximum_margin_size}, {1505, "Maximum Indent", &o.maximum_indent_size}};
    for (const auto& limit : limits) {
      char text[64];
      list_text(limit.id, text, sizeof text);
      // A blank text or an item starting with a parenthesis means no limit. This must come before
      // read_measure, which would try to read the text as a measure.
      if (!text[0] || text[0] == '(') {
        *limit.value = 0xFFFFFFFFu;
        continue;
      }
      const int result = read_measure(limit.id, limit.name, XLO_MARGIN, limit.value, 0);
      if (result < 0) return result;
    }
    const bool gif = selection(1507) == 1;
    o.image_type = static_cast<uint32_t>(gif ? XLO_GIF : XLO_JPEG);
    int result = 0;
    // GIF has no compression setting, so its disabled list is not checked and the stored JPEG
    // quality is kept.
    if (!gif) {
      result = read_number(1508, "Compression", 10, 100, &o.jpeg_quality);
      if (result < 0) return result;
    }
    // read_number needs an int, while the field has 16 bits; the upper limit of 1600 makes the
    // narrowing below lose nothing.
    int dpi = 0;
    result = read_number(1510, "PPI", 1, 1600, &dpi);
    if (result < 0) return result;
    o.jpeg_dpi = static_cast<uint16_t>(dpi);
    result = tc_get_field(1509, "Base Filename", o.image_base_filename, 256, XLO_REQUIRED_TEXT, nullptr);
    if (result < 0) return result;
    options()->pth = o;
    return 0;
  }

 private:
  static std::array<xlo_check_s, 6> bound(pth_options_s& o) {
    return {{{1501, &o.export_off_page},
             {1502, &o.use_fixed_size_pages},
             {1503, &o.convert_columns_to_paras},
             {1506, &o.remove_negative_margins_indents},
             {1511, &o.preserve_background_colors},
             {1512, &o.preserve_text_colors}}};
  }
  void enabling() {
    if (options()->pth_disabled) {
      enable_all(false);
      return;
    }
    enable(1508, selection(1507) != 1);
  }
};

// The scaling trackbars of the print-image pages: horizontal 1 to 5 (0 is
// shown as 3), vertical 0 to 4; a move is stored at once.
class xlo_scaling_page : public xlo_page {
 public:
  xlo_scaling_page(const char* resource, int horizontal, int vertical)
      : xlo_page(resource), horizontal_id(horizontal), vertical_id(vertical) {}
  int64_t pre_message() override {
    // Trackbar moves reach the page as horizontal scroll messages. They are dealt with here and
    // not passed on; every other message goes to the base class.
    if (message == XLO_HSCROLL) {
      store_scaling();
      show_pictures();
      return 0;
    }
    return opt_page_dlg::pre_message();
  }

 protected:
  void load_scaling(int horizontal, int vertical) {
    tb_set_range(horizontal_id, 1, 5);
    // A stored 0 is shown as the middle position, 3. Reading the trackbar back gives 3, so the 0
    // does not survive a move or a validation of the page.
    tb_set_position(horizontal_id, horizontal == 0 ? 3 : horizontal);
    tb_set_range(vertical_id, 0, 4);
    tb_set_position(vertical_id, vertical);
    show_pictures();
  }
  // The picture beside each trackbar shows its position.
  void show_pictures() {
    // The picture control must have the id right after its trackbar: 1401 is paired with 1402, and
    // 1403 with 1404. A new template has to keep this numbering.
    ss_set_image(horizontal_id + 1, options()->scaling_picture(true, tb_get_position(horizontal_id)));
    ss_set_image(vertical_id + 1, options()->scaling_picture(false, tb_get_position(vertical_id)));
  }
  // Each page writes the two positions into its own option set, because this base does not know
  // which one is being edited.
  virtual void store_scaling() = 0;
  int horizontal_id, vertical_id;
};

// ---- PDF to Print Image ----
class xl_optppi_page : public xlo_scaling_page {
 public:
  xl_optppi_page() : xlo_scaling_page("TRANSLATEOPTIONS01PPIDLG", 1401, 1403) {}
  int load() override {
    ppi_options_s& o = options()->ppi;
    load_scaling(o.horizontal_scaling, o.vertical_scaling);
    load_list(1405, 2536, o.text_snap);
    bc_set(1406, o.use_lexicon ? BST_CHECKED : BST_UNCHECKED);
    bc_set(1407, o.display_clipped ? BST_CHECKED : BST_UNCHECKED);
    load_list(1408, 2552, o.reduce_leaders);
    if (options()->ppi_disabled) enable_all(false);
    return 1;
  }
  int validate() override {
    // Edits the container's set directly, without a copy, because no step here can fail and leave
    // it half changed.
    ppi_options_s& o = options()->ppi;
    store_scaling();
    o.text_snap = selection(1405);
    o.use_lexicon = bc_get(1406) ? 1 : 0;
    o.display_clipped = bc_get(1407) ? 1 : 0;
    o.reduce_leaders = selection(1408);
    return 0;
  }

 private:
  void store_scaling() override {
    options()->ppi.horizontal_scaling = tb_get_position(horizontal_id);
    options()->ppi.vertical_scaling = tb_get_position(vertical_id);
  }
};

// ---- RTF to Print Image ----
class xl_optrpi_page : public xlo_scaling_page {
 public:
  xl_optrpi_page() : xlo_scaling_page("TRANSLATEOPTIONS01RPIDLG", 1004, 1007) {}
  int load() override {
    rpi_options_s& o = options()->rpi;
    load_scaling(o.horizontal_scaling, o.vertical_scaling);
    load_list(1011, 2040, o.revision_mode);
    bc_set(1013, o.default_row_to_bottom ? BST_CHECKED : BST_UNCHECKED);
    bc_set(1014, o.right_align_to_decimal ? BST_CHECKED : BST_UNCHECKED);
    cb_load_list(translate_strings::module(), 1017, 2056);
    show_measure(1017, o.default_page_width, XLO_MARGIN);
    bc_set(1018, o.insert_headers_and_footers ? BST_CHECKED : BST_UNCHECKED);
    bc_set(1021, o.add_soft_page_breaks ? BST_CHECKED : BST_UNCHECKED);
    cb_load_list(translate_strings::module(), 1020, 2072);
    // Zero pad lines means no padding and is shown as a word; the number range accepted by
    // validate starts at 20.
    if (o.page_depth_pad_lines == 0)
      cb_set_edit_text(1020, "None");
    else
      cb_set_edit_text(1020, o.page_depth_pad_lines);
    enabling();
    return 1;
  }
  int action() override {
    if (c_id == 1018 && c_ac == 0) enabling();
    return 0;
  }
  int validate() override {
    // The copy already has the trackbar positions stored by earlier moves; they are read again so
    // that an untouched trackbar is covered too.
    rpi_options_s o = options()->rpi;
    o.horizontal_scaling = tb_get_position(horizontal_id);
    o.vertical_scaling = tb_get_position(vertical_id);
    o.revision_mode = selection(1011);
    o.default_row_to_bottom = bc_get(1013) ? 1 : 0;
    o.right_align_to_decimal = bc_get(1014) ? 1 : 0;
    int result = read_measure(1017, "Default Page Width", XLO_MARGIN, &o.default_page_width);
    if (result < 0) return result;
    o.insert_headers_and_footers = bc_get(1018) ? 1 : 0;
    o.add_soft_page_breaks = bc_get(1021) ? 1 : 0;
    char text[32];
    list_text(1020, text, sizeof text);
    // "None" in any case is the way to enter 0, and it has to be tested before read_number, which
    // accepts only 20 to 200. The text is read even when headers are off, since the disabled
    // control keeps its text.
    if (strcasecmp(text, "none") == 0) {
      o.page_depth_pad_lines = 0;
    } else {
      result = read_number(1020, "Pad Page Depth", 20, 200, &o.page_depth_pad_lines);
      if (result < 0) return result;
    }
    options()->rpi = o;
    return 0;
  }

 private:
  void store_scaling() override {
    options()->rpi.horizontal_scaling = tb_get_position(horizontal_id);
    options()->rpi.vertical_scaling = tb_get_position(vertical_id);
  }
  void enabling() {
    if (options()->rpi_disabled) {
      enable_all(false);
      return;
    }
    // Padding the page depth is offered only together with headers and footers.
    const bool headers = bc_get(1018) != 0;
    enable(1019, headers);
    enable(1020, headers);
  }
};

// ---- Text to HTML ----
class xl_opttth_page : public xlo_page {
 public:
  xl_opttth_page() : xlo_page("TRANSLATEOPTIONS01TTHDLG") {}
  int load() override {
    tth_options_s& o = options()->tth;
    load_list(1600, 2856, o.conversion_mode);
    tc_set(1601, o.tab_size);
    bc_set(1602, o.xml_character_entities ? BST_CHECKED : BST_UNCHECKED);
    bc_set(1603, o.assume_utf8 ? BST_CHECKED : BST_UNCHECKED);
    cb_load_list(translate_strings::module(), 1604, 2860);
    cb_set_edit_text(1604, o.preformatted_font_name[0] ? o.preformatted_font_name : "(default)");
    cb_load_list(translate_strings::module(), 1605, 2872);
    show_measure(1605, o.preformatted_font_size, XLO_FONT_SIZE);
    cb_load_list(translate_strings::module(), 1611, 2866);
    cb_set_edit_text(1611, o.simple_font_name[0] ? o.simple_font_name : "(default)");
    cb_load_list(translate_strings::module(), 1612, 2872);
    show_measure(1612, o.simple_font_size, XLO_FONT_SIZE);
    if (options()->tth_disabled) enable_all(false);
    return 1;
  }
  int validate() override {
    tth_options_s o = options()->tth;
    o.conversion_mode = selection(1600);
    char text[32] = {};
    // The tab size is a plain edit and not a list, so its text is fetched directly and then
    // checked to be from 0 to 64.
    GetDlgItemTextA(hw_page, 1601, text, sizeof text);
    int result = tc_range_check(1601, "Tab Size", text, 0, 64, &o.tab_size);
    if (result < 0) return result;
    o.xml_character_entities = bc_get(1602) ? 1 : 0;
    o.assume_utf8 = bc_get(1603) ? 1 : 0;
    result = read_value_text(1604, "Font Name", XLO_FONT_FAMILY, o.preformatted_font_name, sizeof o.preformatted_font_name);
    if (result < 0) return result;
    // An options value of 0 leaves a blank font size for validate_value to judge, where the
    // default options would refuse it here.
    result = read_measure(1605, "Font Size", XLO_FONT_SIZE, &o.preformatted_font_size, 0);
    if (result < 0) return result;
    result = read_value_text(1611, "Font Name", XLO_FONT_FAMILY, o.simple_font_name, sizeof o.simple_font_name);
    if (result < 0) return result;
    result = read_measure(1612, "Font Size", XLO_FONT_SIZE, &o.simple_font_size, 0);
    if (result < 0) return result;
    options()->tth = o;
    return 0;
  }
};

// The pointer travels as void*, so the receiver must cast it back to xl_options_page* before using
// it as any base type.
void* xlo_settings_page() { return xl_options_page::create(); }

}  // namespace

// The container created last, or null. The pages do not use it; they reach their container through
// owner.
xl_options_page* xl_options_page::shown = nullptr;

xl_options_page::~xl_options_page() {
  // A newer container may have taken the place by now, and its entry must not be cleared by an
  // older one going away.
  if (shown == this) shown = nullptr;
  for (HBITMAP& picture : scaling)
    if (picture) {
      // The bitmaps were loaded without sharing, so the container owns them and has to delete
      // them.
      DeleteObject(picture);
      picture = nullptr;
    }
}

HBITMAP xl_options_page::scaling_picture(bool horizontal, int position) {
  // Ten slots hold both sets of pictures: horizontal 1 to 5 use slots 0 to 4, vertical 0 to 4 use
  // slots 5 to 9. Horizontal 3 is slot 2, vertical 0 is slot 5. Only the slot is checked, so the
  // trackbar ranges are what keep the two halves apart.
  const int slot = horizontal ? position - 1 : 5 + position;
  if (slot < 0 || slot >= 10) return nullptr;
  // A picture is loaded on first use and kept until the container is destroyed. A failed load
  // leaves the slot null and is tried again on the next call.
  if (!scaling[slot]) {
    char name[32];
    std::snprintf(name, sizeof name, horizontal ? "H_SCALING_%d" : "V_SCALING_%d", position);
    scaling[slot] = static_cast<HBITMAP>(LoadImageA(translate_dialog_module(), name, IMAGE_BITMAP, 0, 0, 0));
  }
  return scaling[slot];
}

xl_options_page* xl_options_page::create() {
  translate_strings::register_tables();
  auto* container = new xl_options_page;
  std::snprintf(container->template_name, sizeof container->template_name, "%s", "TRANSLATEOPTIONS01DLG");
  container->module = translate_dialog_module();
  // The working copies start from the current settings; options_query may then replace one of them
  // with the caller's set.
  translate_options::get_hth_options(&container->hth);
  translate_options::get_mth_options(&container->mth);
  translate_options::get_ppi_options(&container->ppi);
  translate_options::get_pth_options(&container->pth);
  translate_options::get_rpi_options(&container->rpi);
  translate_options::get_tth_options(&container->tth);
  // The order here fixes the page numbers assigned below, and is_page_enabled depends on them.
  // Moving or adding a page means changing the array, the count and the numbers together.
  opt_page_dlg* made[] = {new xl_opththa_page, new xl_opththb_page, new xl_optmth_page, new xl_optpth_page,
                          new xl_optppi_page,  new xl_optrpi_page,  new xl_opttth_page};
  for (int i = 0; i < 7; ++i) container->pages[i] = made[i];
  container->page_count = 7;
  container->hth_page_a = 0;
  container->hth_page_b = 1;
  container->mth_page = 2;
  container->pth_page = 3;
  container->ppi_page = 4;
  container->rpi_page = 5;
  container->tth_page = 6;
  // The pages are separate heap objects, so the container must be released through this function;
  // deleting it alone would leave them behind.
  container->release = &release_all;
  shown = container;
  return container;
}

void xl_options_page::release_all(dialog_page* page) {
  auto* container = static_cast<xl_options_page*>(page);
  // The page pointers are copied out first because the array holding them goes away with the
  // container, which is deleted before its pages.
  opt_page_dlg* made[MAX_PAGES] = {};
  const int count = container->page_count;
  for (int i = 0; i < count && i < MAX_PAGES; ++i) made[i] = container->pages[i];
  delete container;
  for (int i = 0; i < count && i < MAX_PAGES; ++i) delete made[i];
}

int xl_options_page::load() {
  // The start position names a page that is not listed (a passed-in set
  // offers only its own pages): the first listed page opens instead.
  if (initial_page < 0 || initial_page >= page_count || !is_page_enabled(initial_page))
    for (int i = 0; i < page_count; ++i)
      if (is_page_enabled(i)) {
        initial_page = i;
        break;
      }
  // Comes last so that the base class starts from the page settled above. If no page is enabled,
  // the starting page is left as it was.
  return opt_list_dlg::load();
}

int xl_options_page::is_page_enabled(int page) {
  // Both HTML clean-up pages edit the same set, so one flag governs the two. A number that matches
  // no page counts as disabled.
  if (page == hth_page_a || page == hth_page_b) return hth_disabled == 0;
  if (page == mth_page) return mth_disabled == 0;
  if (page == pth_page) return pth_disabled == 0;
  if (page == ppi_page) return ppi_disabled == 0;
  if (page == rpi_page) return rpi_disabled == 0;
  if (page == tth_page) return tth_disabled == 0;
  return 0;
}

int xl_options_page::wrapup() {
  // With a caller's set the edits belong to that set alone, and the stored settings must not
  // change.
  if (edited_set) return 0;
  translate_options::set_hth_options(&hth);
  translate_options::set_mth_options(&mth);
  translate_options::set_ppi_options(&ppi);
  translate_options::set_pth_options(&pth);
  translate_options::set_rpi_options(&rpi);
  translate_options::set_tth_options(&tth);
  return 0;
}

int translate_options::options_query(int kind, void* set, const char* caption) {
  xl_options_page* container = xl_options_page::create();
  // The container has to outlive the dialog, since its sets are read after open returns. The
  // unique_ptr then frees it and its pages on every way out.
  container->release = &xlo_keep;
  std::unique_ptr<dialog_page, void (*)(dialog_page*)> owned(container, &xl_options_page::release_all);
  // The kind also serves as the starting page number; when that page is not enabled, load moves to
  // the first one that is.
  container->initial_page = kind;
  container->kind = kind;
  container->edited_set = set;
  if (set) {
    // Everything is turned off first, then the one set that was passed in is turned on. An unknown
    // kind therefore leaves all pages disabled and copies nothing.
    container->hth_disabled = container->mth_disabled = container->ppi_disabled = 1;
    container->pth_disabled = container->rpi_disabled = container->tth_disabled = 1;
    switch (kind) {
      case xl_options_page::KIND_RPI:
        // The set is an untyped pointer copied by size, so it must point to the structure that
        // belongs to the kind.
        std::memcpy(&container->rpi, set, sizeof container->rpi);
        container->rpi_disabled = 0;
        break;
      case xl_options_page::KIND_HTH:
      case xl_options_page::KIND_HTH_B:
        std::memcpy(&container->hth, set, sizeof container->hth);
        container->hth_disabled = 0;
        break;
      case xl_options_page::KIND_MTH:
        std::memcpy(&container->mth, set, sizeof container->mth);
        container->mth_disabled = 0;
        break;
      case xl_options_page::KIND_PPI:
        std::memcpy(&container->ppi, set, sizeof container->ppi);
        container->ppi_disabled = 0;
        break;
      case xl_options_page::KIND_PTH:
        std::memcpy(&container->pth, set, sizeof container->pth);
        container->pth_disabled = 0;
        break;
      case xl_options_page::KIND_TTH:
        std::memcpy(&container->tth, set, sizeof container->tth);
        container->tth_disabled = 0;
        break;
      default: break;
    }
  }
  std::snprintf(container->caption, sizeof container->caption, "%s",
                caption ? caption : "Temporary Application Settings");
  ::dialog d;
  d.mode = ::dialog::MODAL;
  d.hinstance = container->module;
  d.pages[0] = container;
  const int result = d.open();
  // Errors pass through and any other non-zero result becomes ERROR_CANCEL. Returning here leaves
  // both the caller's set and the settings untouched.
  if (result != 0) return result < 0 ? result : ERROR_CANCEL;
  // A modal dialog has no sheet to wrap its pages up.
  container->wrapup();
  // Only an accepted dialog gets this far, so the caller's set is written whole or not at all.
  if (set) {
    switch (kind) {
      case xl_options_page::KIND_RPI: std::memcpy(set, &container->rpi, sizeof container->rpi); break;
      case xl_options_page::KIND_HTH:
      case xl_options_page::KIND_HTH_B: std::memcpy(set, &container->hth, sizeof container->hth); break;
      case xl_options_page::KIND_MTH: std::memcpy(set, &container->mth, sizeof container->mth); break;
      case xl_options_page::KIND_PPI: std::memcpy(set, &container->ppi, sizeof container->ppi); break;
      case xl_options_page::KIND_PTH: std::memcpy(set, &container->pth, sizeof container->pth); break;
      case xl_options_page::KIND_TTH: std::memcpy(set, &container->tth, sizeof container->tth); break;
      default: break;
    }
  }
  return 0;
}

// The value is a constant address, so the factory is in place before any code runs and needs no
// registration call.
translate_query_page_factory translate_dll_options::query_page_factory = &xlo_settings_page;
