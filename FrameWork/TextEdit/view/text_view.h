// The text edit window's object: one `text_view` per "text_view" window,
// created at WM_CREATE and deleted at WM_NCDESTROY, holding the document it
// shows, caret, selection, visible area, fonts, colours and guides. The
// window procedures, painting, typing and the commands of the view build on
// its fields.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Format/inline/font_arm.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/font_obj.h"
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

#include <string>
#include <vector>

class preformat;
struct tv_position_s;
struct edx_select_s;
class edit_data_exchange;
struct wm_packet_s;
struct tv_option_set_s;

// WM_EDIT_SET_EDX notice bits.
constexpr uint32_t TV_TAKE_CARET = 0x4, TV_TAKE_SELECTION = 0x8, TV_QUIET_UPDATE = 0x100;

// Select modes.
constexpr int EDO_NOT_SELECTED = 0, EDO_LINEAR_SELECT = 1, EDO_BLOCK_SELECT = 2, EDO_ARRAY_SELECT = 3,
              EDO_OBJECT_SELECT = 4;

// The selection a linked page view sends (2694) and is sent.
struct tv_linked_selection_s {
  edx_select_s* entries;
  int32_t count, mode, clue, no_repaint, native;
};

constexpr UINT WM_GET_VIEW_AREA = 2330;
constexpr UINT WM_SET_HOOK = 2720;
// Sets window_flags 0x1000001: painting stops.
constexpr UINT TVM_STOP_PAINTING = 2314;
constexpr int TV_HOOK_COUNT = 6;

// A document larger than this starts no background workers.
constexpr uint64_t TV_LARGEST_WORKED_FILE = 134217726;
constexpr int TV_GUIDE_COUNT = 64;
constexpr int TV_FONT_COUNT = 10;
constexpr int TV_HINT_REQUESTS = 150;
constexpr int TV_DEFAULT_SIDEBAR = 70;
constexpr int TV_SCREEN_MAP_MINIMUM = 16384;

// edit_flags
constexpr uint32_t TVE_SHOW_LINE_ENDINGS = 0x1;
constexpr uint32_t TVE_SHOW_GUIDES = 0x2;
constexpr uint32_t TVE_SHOW_LINE_NUMBERS = 0x10;
constexpr uint32_t TVE_SHOW_LINE_MARKERS = 0x20;
constexpr uint32_t TVE_SHOW_REVISIONS = 0x40;
constexpr uint32_t TVE_SHOW_SPACES = 0x100;
constexpr uint32_t TVE_COLOR_CODE = 0x200;
constexpr uint32_t TVE_SPELL_CHECK = 0x400;
constexpr uint32_t TVE_CARET_HIGHLIGHT = 0x800;
constexpr uint32_t TVE_SPELL_STARTED = 0x4000;

// window_flags
constexpr uint32_t TVW_FOCUSED = 0x2;
constexpr uint32_t TVW_AUTO_INDENTED = 0x40;      // Enter indented a line; Home may take it back
constexpr uint32_t TVW_BUTTON_HELD = 0x10000;     // a left-button drag may start
constexpr uint32_t TVW_PREFERRED_PINNED = 0x20000;
constexpr uint32_t TVW_NO_FRAME_NOTICES = 0x100000;

// document_flags
constexpr uint32_t TVD_ATTACHED = 0x1;
constexpr uint32_t TVD_DETACHED = 0x2;
constexpr uint32_t TVD_OWNED = 0x4;

struct view_area_s {
  int32_t size;  // 24
  int32_t spare;
  int32_t top_line, bottom_line, left_column, right_column;
};
static_assert(sizeof(view_area_s) == 24, "readers check the record's size");

struct guide_s {
  uint16_t column;  // 0: being placed
  COLORREF colour;
  uint16_t flags;  // low 4 bits the tab action; 0x8000 the guide exists
};
constexpr uint16_t GUIDE_EXISTS = 0x8000;

struct hint_request_s {
  char typed;
  int32_t column, line;
  int32_t sequence;
  int32_t match_column, match_line;
  int32_t matched;
  int32_t signature;
};

// The colour map of a markup document: class words of the parsed lines
// first to last, built at the document's change count.
struct tv_colour_map_s {
  const mapped_data* document = nullptr;
  int first = -1, last = -1;
  uint64_t change_count = 0;
  std::vector<uint32_t> words;
  // Per parsed line the offset of its first word; one more at the end.
  std::vector<size_t> line_start;
};

struct colour_class_s {
  int32_t kind, value, spare;
};

class copy_paste;
class progress;

class text_view : public vic {
 public:
  text_view();
  ~text_view() override;
  text_view(const text_view&) = delete;
  text_view& operator=(const text_view&) = delete;

  // The procedure of both window classes; registers and unregisters them.
  static LRESULT window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT container_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static int register_classes();
  static int unregister_classes();
  static bool classes_registered();
  // The view object of a "text_view" window, or null.
  static text_view* from_window(HWND window);

  // ---- Lifecycle (window messages) ----
  int wm_create(HWND window, const win::CREATESTRUCTA* create);
  int wm_ncdestroy();
  int wm_size(int width, int height);
  // WM_SET_MAP_CLASS: 1 shows own_document, 2 attaches and owns, any other
  // attaches (a null document detaches).
  int set_map_control_pointer(int mode, mapped_data* attached);
  // Whether an attached document is small enough for background workers.
  bool workers_allowed() const;
  // The ribbon tab of a view of this file type (13 code, 10 text, 7 HTML, 1).
  static int ribbon_page_for_type(int file_type);
  // The guide pointers, made once per process: over a guide, and placing one.
  static void load_guide_cursors();
  static win::HCURSOR guide_cursor(bool placing);

  // ---- Fonts and display options ----
  // -1 releases the fonts; 0 or less keeps font_size; more sets it.
  int create_fonts(int size);
  // -1: the set whose code equals the document's file type, else set 0.
  int apply_display_options(int option_set);

  // 1.
  int32_t object_size;
  HWND parent_window = nullptr;
  HWND edit_window = nullptr;
  HWND own_window = nullptr;
  uint32_t window_flags = 0;
  uint32_t edit_flags = 0;
  HWND vertical_scroll_bar = nullptr, horizontal_scroll_bar = nullptr, size_box = nullptr;
  HWND linked_page_view = nullptr;
  int32_t link_mode = 0, link_visible = 0, link_search_failed = 0;
  int32_t visible_lines = 0, visible_columns = 0;
  view_area_s view_area{24, 0, 0, 0, 0, 0};
  int32_t client_height = 0, client_width = 0;
  int32_t sidebar_width = 0;
  void* paint_context = nullptr;
  guide_s guides[TV_GUIDE_COUNT]{};
  int32_t selected_guide = -1;
  guide_s new_guide{0, 0xFF4040, GUIDE_EXISTS};
  int32_t guides_sorted = 0;
  mapped_data own_document;
  mapped_data* document = nullptr;
  uint32_t document_flags = 0;
  int32_t save_options = 3;
  font_obj fonts[TV_FONT_COUNT];
  int32_t line_height = 0, text_height = 0, char_width = 0, small_char_offset = 0, small_ascent_offset = 0;
  char font_face[64] = {};
  int32_t font_size = 80;
  COLORREF background_colour = 0xFFFFFF, sidebar_colour = 0x606060;
  COLORREF colours[5] = {0xC04040, 0xC08040, 0x804080, 0xC0C0C0, 0xE0E0E0};
  COLORREF palette[32] = {};
  colour_class_s colour_classes[32]{};
  sgml_access sgml_bundle;
  int32_t sgml_paint_mode = 0;
  tv_colour_map_s colour_map;
  mem_object work_memory;
  int32_t paint_cache[2] = {-1, -1};
  uint8_t paint_block[64] = {};
  int32_t select_mode = 0, select_sub_mode = 0;
  mem_acd_s select_areas_memory{};
  int32_t select_area_count = 0;
  void* select_area = nullptr;
  int32_t anchor_column = 0, anchor_line = 0;
  mem_object scratch_memory;
  int32_t caret_column = 0, caret_line = 0;
  int32_t preferred_column = 0;
  uint32_t caret_state = 0;
  int32_t marker_line = 0, marker_column = 0, marker_shown = 0;
  mem_acd_s screen_map_memory{};
  int32_t click_column = 0, click_line = 0;
  int32_t drag_shift = 0, drag_control = 0, drag_alt = 0;
  int* insert_state = nullptr;
  int32_t script_state = 0;
  void* debug_session = nullptr;
  // The format library's preformatted text object; null until this library
  // links the format library.
  preformat* preformat_object = nullptr;
  char spell_word[256] = {};
  char spell_suggestions[4096] = {};
  int32_t spell_start_column = 0, spell_line = 0, spell_end_column = 0, spell_line_end = 0;
  hint_request_s hint_requests[TV_HINT_REQUESTS]{};
  int32_t hint_count = 0, hint_sequence = 0;
  void* hint_thread = nullptr;
  uint32_t hint_thread_id = 0;
  mutex hint_lock;
  int32_t brace_match[4] = {-1, -1, -1, -1};
  xStringPool function_names;
  void* function_table = nullptr;
  int32_t drag_point[2] = {-12354, -12354};
  int32_t drop_line = 0, drop_column = 0, drag_start_line = 0, drag_start_column = 0;
  void* hooks[TV_HOOK_COUNT] = {};
  int32_t availability_mask = 0;
  // 2 when a left click activated the window while another had the focus.
  int32_t mouse_activation = 0;
  // Repeated-click tracking and the system's double-click limits, taken at
  // the first press.
  int32_t click_count = 0;
  uint64_t last_click_time = 0;
  win::POINT last_click_point{0, 0};
  int32_t double_click_time = 0, double_click_width = 0, double_click_height = 0;
  // The cursor the hand replaced while the view is dragged.
  win::HCURSOR saved_cursor = nullptr;
  // Typing asks the background spell checker for a look; it clears the mark.
  int32_t spell_request = 0;
  // The source selection a drop into this view saved for the move's
  // deletion (the drop handler fills it; mode 0 when none).
  edx_select_s* drop_saved_area = nullptr;
  int32_t drop_saved_mode = 0, drop_saved_clue = 0;
  // The drop target's state between the drag callbacks: the effect (0
  // refuse, 1 copy, 2 move inside the same file), whether the drag came from
  // this document, and whether the drag went to the base class.
  int32_t drop_effect = 0, drop_same_file = 0, drop_to_base = 0, drop_answer = 0;
  // The record of the edit transaction the keys and typing open.
  md_change_s edit_change{};

  // ---- Keyboard and typing (input/) ----
  // WM_KEYDOWN: 0 when the key was used, 0x80000000 when not.
  int wm_keydown(wm_packet_s* packet);
  // WM_CHAR with the repeat count in lparam's low word: 0 or an error.
  int wm_char(wm_packet_s* packet);
  // A column on a tab's fill cells moved: mode 0 back to the tab, 1 past the
  // fill, 2 to the nearer end.
  int snap_to_tab_stop(int line, tv_position_s* position, int mode);
  // Opens the document's transaction for this window with the undo
  // selection record.
  int edit_open_action();
  // The option set of the attached document (by its file type, else set 0).
  int current_option_set(tv_option_set_s* set) const;

  // ---- Mouse pointer, drag tools and guides (input/) ----
  int wm_mousemove(wm_packet_s* packet);
  // The index of the shown guide at client x, or -1.
  int guide_hit_test(int x);
  // A guide drag from (x, y): an index, or -1 for a new guide; 0 when the
  // guide changed, else 0x80000000.
  int guide_drag(int index, int x, int y);
  // The library's other pointers, made once per process.
  static void load_input_cursors();

  // ---- Mouse selection and the wheel (input/) ----
  int wm_lbuttondown(wm_packet_s* packet);
  int wm_mousewheel(wm_packet_s* packet);
  int single_click(win::POINT point);
  int double_click();
  // 1 when the word at the caret lies outside markup and got selected, 0 in
  // a tag, or the selection's error.
  int select_word_outside_tag();

  // ---- Private messages and scrolling ----
  // Answers a private message of the edit window; false when it is not one.
  bool private_message(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* answer);
  // WM_VSCROLL (vertical) or WM_HSCROLL with the scroll-bar request.
  int scroll(bool vertical, int request);
  // Positions of both bars, with ranges and pages when asked (the bars are
  // fetched from the container the first time).
  void reset_scroll_bars(bool ranges);
  int line_total() const;
  int widest_line() const;

  // ---- Caret, cells into view, linked page view ----
  void show_caret();
  void hide_caret();
  void update_caret_if_focused();
  // The cell {column, line} (null or -1: the caret's) brought into view;
  // the scroll-out bits, 0 when nothing moved.
  int scroll_into_view(const tv_position_s* cell);
  // A caret off the shown area goes that many lines below the top.
  void scroll_to_caret(int lines_above);
  // Invalidates the whole window and paints it at once.
  void repaint();
  void recalc_layout();
  void notify_position();
  // "Font Size Set to %2.1fpt" in the status bar's left pane.
  int show_font_size_status();
  int set_marker_position(int column, int line);
  int sync_linked_view(int column, int line, int mode);
  int scroll_out_bits(int column, int line) const;
  // The caret's width: a third of a cell inserting, the cell overwriting.
  int caret_width() const;
  LRESULT position_from_partner(const tv_position_s* position);
  void wm_setfocus();

  // ---- Selection ----
  int normalize_select_area(edx_select_s* area);
  // 0 not selected, 1 linear, 2 block, 3 array; edge 1 on a zero-width block.
  int select_hit_test(int column, int line, int* edge);
  int select_word(int column, int line);
  int select_sentence();
  int select_block();
  int select_line(int line, int repaint_flag);
  int select_all();
  int select_linear_area(const edx_select_s* area, int repaint_flag);
  int clear_selection(int repaint_flag);
  // WM_EDIT_SET_CARET_POS: scroll mode 1 into view, 2 the line centred.
  int move_caret(int column, int line, int scroll_mode);
  LRESULT edit_select(WPARAM wparam, LPARAM lparam);
  int set_linked_selection(const tv_linked_selection_s* record);
  int select_areas_to_realized();
  int select_status_text(const char* name, char* out, size_t size) const;
  int show_select_status(const char* name);
  // The line with tabs expanded (0x08 after each tab up to its stop).
  int read_realized(int line, std::string* text);
  int realized_length(int line);
  edx_select_s* areas();

  // ---- Edit exchange ----
  // Fills the exchange; its size stamp or ERROR_MEMORY.
  int emx_get_edx(edit_data_exchange* exchange);
  // Takes back caret and selection by the notice bits.
  int emx_set_edx(WPARAM notice, edit_data_exchange* exchange);

  // ---- Command overrides without a tool (defined in commands/) ----
#define TV_MESSAGE_OVERRIDE(name, form, message, icon) VIC_RETURN_##form name VIC_PARAMETERS_##form override;
#define TV_QUIET_OVERRIDE(name, form) VIC_RETURN_##form name VIC_PARAMETERS_##form override;
#define TV_POPUP_OVERRIDE(name, kind, menu) int name(win::POINT* point) override;
#include "FrameWork/TextEdit/view/tv_frame_overrides.inc"
#undef TV_MESSAGE_OVERRIDE
#undef TV_QUIET_OVERRIDE
#undef TV_POPUP_OVERRIDE
  // ---- The hint thread (defined in hints/) ----
  // Starts the bracket and call-tip worker for a code document (loading the
  // language's call tips) unless one runs for it; 0 or an error.
  int hint_start();
  // Stops the worker within its bounded wait (a thread still busy is left
  // to end on its own, holding nothing of the view's).
  void hint_stop();
  // Hands a typed bracket to the worker; false when none runs or its queue
  // is full.
  bool hint_submit(char typed, int column, int line);
  // The worker's results, posted to the edit window, shown on this thread.
  void hint_show_results();
  bool hint_running() const { return hint_thread != nullptr; }
  // ---- Script editor commands (defined in commands/tv_command_frame.cpp) ----
  int script_run(int id) override;
  int script_run_file() override;
  int script_run_options() override;
  int script_run_stop(int id) override;
  int script_break_toggle() override;
  int script_view_debug() override;
  int script_preprocess() override;
  int script_crunch() override;
  int script_go_to_declaration() override;
  int script_go_to_definition() override;
  int script_open_include() override;
  // The debugger's messages to the view (script/): 2800 the breakpoint
  // request, 3585 a line of the debug information window activated.
  bool script_message(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* answer);
  // ---- HTML command overrides (defined in commands/html/) ----
#define TV_HTML_OVERRIDE(name, form) VIC_RETURN_##form name VIC_PARAMETERS_##form override;
#include "FrameWork/TextEdit/view/tv_html_overrides.inc"
#undef TV_HTML_OVERRIDE
  // ---- Editing tool commands, undo and redo (defined in commands/) ----
#define TV_TOOL_OVERRIDE(name, form) VIC_RETURN_##form name VIC_PARAMETERS_##form override;
#include "FrameWork/TextEdit/view/tv_tool_overrides.inc"
#undef TV_TOOL_OVERRIDE
  // The custom reflow `code` over the exchange the view fills.
  int text_reflow_custom(int code);
  // ---- Availability and the ribbon (defined in menus/) ----
  int is_function_available_setup() override;
  int is_function_available(int id) override;
  int ribbon_setup(int present) override;
  // ---- Context menus (defined in menus/) ----
  // WM_RBUTTONDOWN and WM_CONTEXTMENU; the menus at a client point.
  int wm_rbuttondown(wm_packet_s* packet);
  int wm_contextmenu();
  int popup_menu_html(win::POINT* point);
  int popup_menu_text(win::POINT* point);
  // 0x80000000 when the caret is on no misspelt word.
  int popup_menu_spell(win::POINT* point);
  int popup_guide_menu(win::POINT* point);
  int popup_menu_script(win::POINT* point);
  // The double click in CSS files: the declaration at the caret's
  // properties, ERROR_EOD when the caret is on none.
  int css_declaration_at_caret();
  // The style the next typed text gets, armed by a font style command with
  // only a caret.
  font_arm_s armed_font = [] {
    font_arm_s cleared{};
    cleared.column = cleared.line = -1;
    return cleared;
  }();

  // ---- Clipboard commands (commands/tv_clipboard.cpp) ----
  int edit_clipboard_copy(int cut) override;
  int edit_clipboard_copy_special(int id) override;
  int edit_clipboard_copy_special_popup(win::POINT* point) override;
  // The drop target (commands/tv_drop_target.cpp).
  int ddw_drag_target_enter() override;
  int ddw_drag_target_over() override;
  int ddw_drag_target_leave() override;
  int ddw_drag_target_drop() override;
  int edit_clear(int value) override;
  int edit_clipboard_paste(win::POINT* point) override;
  int edit_clipboard_paste_popup(win::POINT* point) override;
  int edit_clipboard_paste_special(int id) override;
  // Clipboard text at the caret as one transaction; null fills an exchange.
  int paste_ansi_at_caret(edit_data_exchange* exchange);
  // The HTML conversions of Paste Special (11073, 11074, 11076) from the
  // clipboard into the destination file.
  int html_paste_special(void* unused, int id, copy_paste* object, progress* window, const std::string& source,
                         const std::string& destination);

  // ---- File commands (commands/tv_file_*.cpp, commands/tv_insert_file.cpp) ----
  int file_save(int flags) override;
  int file_save_as(int flags, char* name) override;
  int file_versions() override;
  int file_print() override;
  int file_print_to_pdf() override;
  int file_properties() override;
  int file_launch(int id) override;
  int file_launch_popup(win::POINT* point) override;
  int insert_file(char* name) override;
  // A file that is not plain text, converted by the translation front end
  // and spliced in; a cancel ends quietly.
  int insert_file_import(const char* name);
  // The converted file at the caret (HTML closing and reopening the
  // elements around it) as one transaction.
  int insert_converted_file(const char* converted, progress* window);

  // ---- Find, go-to and view commands (commands/tv_find_commands.cpp,
  // tv_go_to.cpp, tv_view_toggles.cpp) ----
  int edit_find(char* text, win::POINT* point) override;
  int edit_find_again() override;
  int edit_find_and_replace(char* text, char* other) override;
  int edit_find_popup(win::POINT* point) override;
  int go_to_position(int column, int line) override;
  int go_to_anchor(char* text) override;
  int go_to_id(char* text) override;
  int go_to_image(char* text) override;
  int go_to_link(char* text) override;
  int go_to_object(char* text) override;
  int go_to_script() override;
  int go_to_page(int value) override;
  int go_to_next() override;
  int go_to_previous() override;
  int go_to_popup(win::POINT* point) override;
  int edit_select_all(int reset) override;
  int edit_select_block() override;
  int edit_select_division() override;
  int edit_select_line() override;
  int edit_select_page() override;
  int edit_select_page_field() override;
  int edit_select_popup(win::POINT* point) override;
  int edit_select_sentence() override;
  int edit_select_table() override;
  int edit_select_table_cell() override;
  int edit_select_table_column() override;
  int edit_select_table_row() override;
  int edit_select_word() override;
  int view_caret_highlight(int value) override;
  int view_color_coding(int value) override;
  int view_line_endings(int value) override;
  int view_line_markers(int value) override;
  int view_line_numbers(int value) override;
  int view_line_revisions(int value) override;
  int view_spell_highlight(int value) override;
  int view_tabs_and_spaces(int value) override;
  int view_guides(int value) override;
  int view_line_markers_clear() override;
  int view_sidebar(int mode, int width) override;
  int view_guide_default() override;
  int view_guide_properties() override;
  int view_guide_remove() override;
  int view_guide_remove_all() override;
  int view_refresh(int value) override;
  int view_switch_window(int id) override;
  int view_zoom(int percent) override;
  int view_zoom_down() override;
  int view_zoom_up() override;

  // ---- Painting ----
  // Paints into the off-screen bitmap and copies it to the window's DC;
  // 0, 0x80000000 when the document cannot be painted, or an error.
  int wm_paint(win::HDC window_dc);
  // `length`: the line's realized length, which may go past the text read.
  void paint_line(win::HDC dc, int line, int row, const std::u16string& text, const std::vector<uint32_t>& attributes,
                  int length, int x, int y, uint8_t* map);
  // A line as painting reads it: wide text and one normalised attribute word
  // per character, tabs expanded; a line outside the document is empty.
  int read_paint_line(int line, std::u16string* text, std::vector<uint32_t>* attributes);
  // The same up to `columns` realized columns at least (the whole line when
  // shorter); `length` is the line's realized length when it was read to
  // its end, else a length past `columns`.
  int read_paint_line(int line, int columns, std::u16string* text, std::vector<uint32_t>* attributes, int* length);
  // A line's stored text and attribute words (null: not read) as they are;
  // with `limit` at most that many units, `count` the line's whole length.
  int read_native_line(int line, std::u16string* text, std::vector<uint32_t>* attributes);
  int read_native_line(int line, int limit, std::u16string* text, std::vector<uint32_t>* attributes, int* count);
  // The document's error state: a white window with text 1011 in its middle.
  void paint_error_state(win::HDC dc);
  // The colour map of a markup document over lines first to last, built
  // with VIEW_COLOR_CODES; a memory error ends the paint.
  int build_colour_map(int first, int last);
  // Bits 24 to 27 of each word replaced by the map's class word.
  void apply_colour_map(int line, std::vector<uint32_t>* attributes) const;
  // Lets go of the document the map was built over (detached or closed).
  void release_colour_map();
  void paint_page_line(win::HDC dc, int line, int x, int y);
  void paint_sidebar(win::HDC dc, int line, int y);
  void release_paint_bitmap();
  // The line-number field: char_width x 3 to 7 digits by the line count.
  int line_number_field_width() const;
  win::HDC paint_dc = nullptr;
  win::HBITMAP paint_bitmap = nullptr;
  win::HGDIOBJ paint_old_bitmap = nullptr;
  void wm_killfocus();

 private:
  int create_screen_map();
  void invalidate();
  int ensure_areas(int count);
  void set_linear(int start_line, int start_column, int end_line, int end_column);
  int horizontal_shift(int column, int bits, int left_margin) const;
  void apply_shift(int64_t top, int64_t left);
  LRESULT edit_flag_request(WPARAM wparam, LPARAM lparam);
  LRESULT query_close(WPARAM wparam);
  LRESULT file_changed(WPARAM wparam, const md_change_s* change);
  LRESULT set_marker(const tv_position_s* position);
  LRESULT set_top_left(WPARAM wparam, const tv_position_s* position);
};
