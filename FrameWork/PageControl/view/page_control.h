// The page view window "page_control": one object per window, derived from
// the window base class, that shows a document laid out by its compose
// object and is driven by standard and private window messages.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/compose_view.h"
#include "FrameWork/PageControl/view/mouse_region.h"
#include "FrameWork/PageControl/view/pc_table_map.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/win_defs.h"

class compose;
class key_translate;
class progress;
class sgml_access;
class sgml_element;
class pc_edit;
struct edit_area_s;
struct md_segment_s;
struct box_state_s;
struct ro_box_s;
struct ro_display_s;
struct style_cache_s;
struct pc_paint_list_s;
struct pc_paint_state;
struct pv_border_line_s;
struct select_grip_s;
struct ro_scroll_s;
struct ro_special_s;

constexpr int PC_COLOR_COUNT = 80;
constexpr int PC_EXTRA_MARKER_COUNT = 15;
constexpr int PC_BASE_PATH_SIZE = 4096;  // 4095 characters and the terminator
constexpr int PC_NAV_URI_SIZE = 4096;
constexpr int PC_NAV_TARGET_SIZE = 2048;
constexpr int PC_MENU_CONTEXT_SIZE = 152;
// The options text's largest size, the terminator included.
constexpr int PC_OPTIONS_TEXT_SIZE = 512;
// The buffer rb_get_props_menu_string writes a label into.
constexpr int PC_PROPS_LABEL_SIZE = 128;

// Display options (pc_options_s::display_flags).
constexpr uint32_t PC_DISPLAY_BROWSER = 0x10000;
constexpr uint32_t PC_DISPLAY_TRACK_WIDTH = 0x10000000;

// view_flags.
constexpr uint32_t PC_VIEW_FOCUS = 0x10000;
constexpr uint32_t PC_VIEW_PAINTING = 0x20000;
constexpr uint32_t PC_VIEW_READ_ONLY = 0x2000000;
constexpr uint32_t PC_VIEW_TRACK_PENDING = 0x8000000;
constexpr uint32_t PC_VIEW_NAV_NOTIFY = 0x10000000;

// status_flags.
constexpr uint32_t PC_STATUS_ATTACHED = 0x1;
constexpr uint32_t PC_STATUS_DETACHED = 0x2;
constexpr uint32_t PC_STATUS_HANDED_OVER = 0x4;
constexpr uint32_t PC_STATUS_SAVE_ERROR = 0x80000000u;

// Style bits a page view reads at creation.
constexpr uint32_t PC_STYLE_READ_ONLY = 0x800;
constexpr uint32_t PC_STYLE_DIALOG = 0x400;

// The width-tracking timer.
constexpr win::UINT_PTR PC_TRACK_WIDTH_TIMER = 1;
constexpr UINT PC_TRACK_WIDTH_MS = 250;

// The view's display options; its address goes to the compose object and
// the horizontal ruler.
struct pc_options_s {
  int32_t auto_quote;
  uint32_t display_flags;
  uint32_t option_word;
  int32_t sidebar_width;
  int32_t zoom;
  uint32_t colors[PC_COLOR_COUNT];
  uint32_t option_word_2;
  uint32_t compose_width;
  int32_t compose_width_px;
  int32_t compose_width_lu;

  // Fills `colors` with the default display colours.
  static void default_display_colors(uint32_t* colors);
};

// One element of the context menu: its code, source position and kind bit
// (0 tag, 2 block, 4 list, 8 list item, 16 table, 32 row, 64 row group,
// 128 cell, 256 form, 512 rule).
constexpr int PC_MENU_ENTRY_COUNT = 16;
struct pc_menu_entry_s {
  uint32_t element;
  int32_t column, line;
  uint32_t kind;
};

// The attributes and properties of one element at the caret: 284 slots,
// 0xFFFFFFFF where nothing is given. Text is kept in the view's
// position-info pool: a text slot holds the text's pool index, a value slot
// 0xF8000000 plus it, an erroneous value 0xD8000000 plus its error text's.
constexpr int PC_PI_STYLE_SLOTS = 284;
constexpr int PC_PI_FURTHER_FIRST = 251;  // eight further parameters, four slots each
constexpr int PC_PI_FURTHER_COUNT = 8;
constexpr int PC_PI_MORE_SLOT = 283;      // 1: there were more than eight
struct pc_pi_style_s {
  uint32_t slots[PC_PI_STYLE_SLOTS];
};

// One element of the position-info array, innermost first.
constexpr int PC_PI_COUNT = 32;
struct pc_pi_entry_s {
  uint32_t element;
  int32_t x, y;  // its start tag
  int32_t kind;  // 1 inline; for blocks 2, 4, 8, 16, 32, 128, 1024 or 0
  int32_t flags;
  pc_pi_style_s style;
};

// The view's status; its address goes to the horizontal ruler.
struct pc_status_s {
  mapped_data* document;
  uint32_t status_flags;
  int32_t caret_x, caret_y;
  // Ruler metrics, in page units.
  int32_t pixel_lu, hundred_px_lu;
  int32_t scroll_y, scroll_x;
  int32_t page_left;
  int32_t view_width, view_height;
  const int32_t* content_width;
  int32_t sel_mode, sel_type;
  // The selection anchor: the fixed end of a Shift or drag extension.
  int32_t anchor_x, anchor_y;
  // The context menu's element entries (filled by the context menu) and
  // the range of the misspelt word the spelling items act on.
  pc_menu_entry_s menu_entries[PC_MENU_ENTRY_COUNT];
  int32_t menu_entry_count;
  int32_t spell_start_x, spell_start_y, spell_end_x, spell_end_y;
  // The position-info array (update_position_info).
  pc_pi_entry_s pi_entries[PC_PI_COUNT];
  int32_t pi_count;
};

// The selection as last drawn; all -1 after a reset.
struct pc_last_select_s {
  int32_t sel_mode, sel_type;
  int32_t start_column, start_line, end_column, end_line;
  int32_t count;
};

// A selection handed over by the peer view.
struct edit_select_s {
  const edx_select_s* entries;
  int32_t count;
  int32_t mode, type;
  int32_t no_redraw;
};

// The full compose of a view's document after the view set it up: 0,
// ERROR_CANCEL when the progress window was cancelled (what was composed is
// kept), or an error.
using pc_compose_entry = int (*)(compose* object, progress* window);

class page_control;
// What a repaint registers in the view's mouse-region table.
using pc_region_painter = void (*)(page_control* view);

// One slot of the extra-marker table: a symbol code and its colour.
struct pc_extra_marker_s {
  uint16_t code;
  uint32_t color;
};

struct pc_extra_markers_s {
  int32_t counters[2];
  pc_extra_marker_s slots[PC_EXTRA_MARKER_COUNT];
};

// One guide: its measure, its x in page units and its colour (12 bytes).
struct guide_s {
  uint32_t measure;
  int32_t x;
  uint32_t color;
};
static_assert(sizeof(guide_s) == 12, "guides are exchanged as 12 bytes");

// The font armed for the next typed text: the texts that wrap it once.
// Nothing is armed while the opening text is empty.
constexpr int PC_ARMED_OPEN_SIZE = 256;
constexpr int PC_ARMED_CLOSE_SIZE = 128;
struct pc_armed_font_s {
  char open[PC_ARMED_OPEN_SIZE];
  char close[PC_ARMED_CLOSE_SIZE];
  int32_t value;  // -1 when none
  uint32_t flags;
};

// The code buffer of one typed edit, terminator included.
constexpr int PC_CODE_SIZE = 4096;

// One entry of the tag stack that breaks a block: the element code (0 ends
// the stack) and where its start tag stands.
struct enter_stack_s {
  uint32_t code;
  int32_t start_x, start_y, end_x, end_y;
};
constexpr int ENTER_STACK_SIZE = 64;

// One character-map entry: a text position of the caret object and the
// window x where it begins. x_file is 32 bits so that carets on lines longer
// than 32,767 bytes land where they should.
struct cm_entry_s {
  int32_t x_file;
  int32_t y_file;
  int32_t x_pos;
  int16_t flags;
};

// Character-map entry flags.
constexpr int16_t CM_CHARACTER = 0;
constexpr int16_t CM_OBJECT_START = 1;
constexpr int16_t CM_OBJECT_END = 2;
constexpr int16_t CM_ENTITY_END = 10;
constexpr int16_t CM_SINGLE_START = 4;
constexpr int16_t CM_WORD_SPACE = 16;
constexpr int16_t CM_LINE_END = 32;

// The character map of the caret object, in text order.
struct pc_char_map {
  std::vector<cm_entry_s> entries;
  int32_t last = 0;
};

struct caret_state_s {
  int32_t caret_y, caret_x, caret_region, caret_region_type, caret_cm_index, caret_cm_index2, caret_ox;
};

struct page_view_context_s {
  uint32_t flags;  // bit 0 preformatted, bit 1 (with bit 0) uncoded text
  int32_t caret_x, caret_y;
  int32_t table_id, table_depth, table_row, table_column;
  int32_t reserved[2];
};

// The request record of PCM_SET_CARET_POSITION.
struct pc_set_caret_s {
  int32_t size;  // 20
  int32_t x, y;
  int32_t mode;  // 4 selects the object at the position
  uint32_t flags;
};

// The system caret's place and size in page units of the window, y down.
struct pc_caret_shape_s {
  int32_t x, y, width, height;
  bool grey;
};

// set_caret_position flags beside the reposition mode (low four bits).
constexpr unsigned CARET_REPOSITION_MASK = 0xF;
constexpr unsigned CARET_ALWAYS_REPOSITION = 0x10000;
constexpr unsigned CARET_NO_FOCUS = 0x20000;

// caret_mode.
constexpr int CARET_HIDDEN = 0;
constexpr int CARET_SHOWN = 1;
constexpr int CARET_OBJECT_SELECTED = 2;
constexpr int CARET_SCROLLED_OUT = 3;
constexpr int CARET_DROP = 4;

// One highlighted range: start (included) to end (excluded), then what the
// painters carry for it.
struct edit_highlight_s {
  int32_t start_column, start_line, end_column, end_line;
  uint8_t paint[48];
};
static_assert(sizeof(edit_highlight_s) == 64, "highlight entries are exchanged as 64 bytes");

struct pc_highlight_range_s {
  int32_t start_column, start_line, end_column, end_line;
};

// edit_flags.
constexpr uint32_t PC_EDIT_OPEN = 0x1;
constexpr uint32_t PC_EDIT_PROTECT_ANSWERED = 0x1000;

struct ro_box_s;
struct box_state_s;
struct ra_entry_s;

// The result of a one-position move: where from, where to, and the MOVE_
// flags with the new entry's own flags.
struct move_s {
  int32_t from_x, from_y, to_x, to_y;
  uint32_t flags;
};

// One registered popup menu (128 bytes): where its resource lives, the
// situation it serves and how the view presents it.
struct menu_entry_s {
  HINSTANCE module;
  char menu_name[64];  // empty: a free entry
  int32_t kind;
  int32_t file_type;
  uint8_t reserved_1[12];
  int32_t sel_mode;  // with element 0: the selection mode matched (0 never)
  int32_t sel_type;
  uint8_t reserved_2[4];
  uint64_t context_mask;  // 0: no mask test
  uint64_t context_value;
  int32_t element;  // 0: match by selection mode
  uint32_t flags;
};
static_assert(sizeof(menu_entry_s) == 128, "popup menu entries are exchanged as 128 bytes");
constexpr int PC_POPUP_MENU_COUNT = 70;

// menu_entry_s::flags.
constexpr uint32_t PC_MENU_SPELLING = 0x1;
constexpr uint32_t PC_MENU_VIEW_TRACKS = 0x2;
constexpr uint32_t PC_MENU_DEFAULT_NO_SELECT = 0x10000000;
constexpr uint32_t PC_MENU_DEFAULT_SELECT = 0x20000000;
constexpr uint32_t PC_MENU_MASK_AT_ONCE = 0x80000000u;

// Where a context menu was asked for (PCM_GET_MENU_CONTEXT, 152 bytes).
struct pc_menu_context_s {
  HWND window;
  uint8_t zero_1[8];
  int32_t x, y;
  uint8_t zero_2[4];
  int32_t file_type;
  int32_t sel_mode, sel_type;
  int32_t context_code;  // -1, or 0 to 6
  uint8_t zero_3[4];
  uint64_t context_word;
  int32_t kind;
  int32_t element;
  uint32_t flags;
  uint8_t zero_4[4];
  HINSTANCE module;
  char menu_name[72];
};
static_assert(sizeof(pc_menu_context_s) == 152, "the menu context record is 152 bytes");

// A page view's status callback: a status text and its colour.
using pc_status_callback = void (*)(const char* text, COLORREF color);

class page_control : public wfc {
 public:
  page_control();
  ~page_control() override;

  // The window procedure of the class "page_control".
  static LRESULT message_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  // Binds an existing object to the packet's window.
  int attach_class(wm_packet_s* packet);
  // The page view bound to a window, null for any other window.
  static page_control* from_window(HWND window);

  // Operations of the window base class the view serves.
  int is_valid_virtual_class() override;
  LRESULT private_message(wm_packet_s* packet, int* code) override;
  LRESULT default_message(wm_packet_s* packet, int* code) override;
  void* get_window_class_pointer() override;
  int create_window(win::CREATESTRUCTA* create) override;
  LRESULT destroy_class_message(wm_packet_s* packet) override;
  LRESULT mouse_activate_message(wm_packet_s* packet) override;
  LRESULT set_focus_message(wm_packet_s* packet) override;
  LRESULT kill_focus_message(wm_packet_s* packet) override;
  int timer_message(wm_packet_s* packet) override;
  int window_size_set(int height, int width) override;
  int window_position_changed(win::WINDOWPOS* position) override;
  int set_position_window(HWND window) override;

  int size_set(int height, int width);
  int size_setup_width();
  int timer_set_track_width_timer();
  int activate_window();
  // A WM_COMMAND notice to the parent: the value is lParam (-1: the view's
  // window). The force flag changes nothing.
  int notify_parent(int code, int64_t value, int force);

  // The document and its compose object.
  int set_map_control_pointer(wm_packet_s* packet);
  int create_compose_class();
  int release_compose_class();
  int get_compose_class();
  int reset_control_data();
  // ---- The caret, its character map and the viewport ----
  // Places the caret at a document position (flags: CARET_ bits and a
  // reposition mode in the low four bits): 0, or 0x81000000 when the
  // position has no painted region and no mode brings one into view.
  int set_caret_position(int x, int y, unsigned flags);
  int update_caret(int x, int y);
  int get_caret_pos(int* x, int* y);
  int set_caret_position_pcm_message(wm_packet_s* packet);
  int caret_map_positions(int ox);
  int caret_map_remap();
  int cm_map_text_object(ro_box_s* box);
  int cm_map_image_object(ro_box_s* box);
  int cm_map_rule_object(ro_box_s* box);
  int cm_map_text_object_end(char ch, int x, int y, int x_pos, int space, unsigned flags);
  int cm_add_entry(int x, int y, int x_pos, short flags);
  int cm_reset();
  int cm_find_entry(int x_pos, int* index);
  int cm_find_entry_xy(int x, int y, int* index);
  int cm_locate_word_space(int* x, int* y);
  int cm_locate_word_space_rev(int* x, int* y, int ox);
  int cm_locate_entity_end(int* x, int* y);
  int cm_dump();
  int caret_show(int cm_index);
  int show_dragging_caret(int cm_index);
  int caret_hide();
  int caret_state_save(caret_state_s* state);
  int caret_state_restore(caret_state_s* state);
  int adjust_viewport_to_caret();
  int adjust_viewport(int x, int y, int mode);
  int get_viewport_reposition_mode(int x, int y, int* mode);
  int adjust_viewport_left();
  int adjust_viewport_right();
  int is_caret_pos_on_screen(int x, int y);
  int set_marker_position(int x, int y);
  int set_marker_position_messages(wm_packet_s* packet) override;
  int get_context(page_view_context_s* context);
  // The composed document height and page width (0 without a compose object).
  int32_t composed_height() const;
  int32_t composed_width() const;
  int update_position_info(unsigned flags);

  // ---- The keyboard ----
  LRESULT dialog_key_code_response(wm_packet_s* packet) override;
  LRESULT key_down_message(wm_packet_s* packet) override;
  LRESULT key_up_message(wm_packet_s* packet) override;
  LRESULT system_key_down_message(wm_packet_s* packet) override;
  int screen_up(int* index);
  int screen_down(int* index);
  int goto_bod(int* index);
  int goto_eod(int* index);
  int goto_bol(int* index);
  int goto_eol(int* index);
  int next_word_left(int* index);
  int next_word_right(int* index);
  int next_line_up(int* index);
  int next_line_down(int* index);
  int next_block_up(int* index);
  int next_block_down(int* index);
  int next_preformatted_block_down(int* index);
  int next_char_left(int* index, move_s* move);
  int next_char_right(int* index, move_s* move);
  int next_table_cell(int* index, int same_row);
  int previous_table_cell(int* index, int same_row);
  int next_thread_up(box_state_s* buffer, int32_t block, int32_t* block_out, int32_t* box_out);
  int next_thread_down(box_state_s* buffer, int32_t block, int32_t* block_out, int32_t* box_out);
  int get_first_ro_record(int* index, ra_entry_s* record, int direction);
  static int next_word_is_skip_char(const char* text, int position);
  // A beep for a key with nowhere to go.
  int next_position_error();
  // Beeps given so far.
  int32_t beep_count = 0;

  // ---- The edit-control messages and the options text (page_control_text.cpp) ----
  LRESULT set_text_message(wm_packet_s* packet) override;
  // Replaces the whole document (dialog views only).
  int set_text_message(const char* text);
  LRESULT get_text_message(wm_packet_s* packet) override;
  LRESULT get_text_length_message(wm_packet_s* packet) override;
  // Writes the text at the caret, first moved to (x, y) when both are 0 or more.
  int insert_text_message(const char* text, int x, int y);
  int em_set_select(int start, int end);
  int dialog_control_message(wm_packet_s* packet);
  int dialog_control_menu_function(int function);
  // Writes at most PC_OPTIONS_TEXT_SIZE bytes, the terminator included.
  int edit_get_options(char* out) override;
  int edit_set_options(char* options) override;

  // ---- The mouse (page_control_mouse.cpp, page_control_clicks.cpp) ----
  LRESULT left_button_down_message(wm_packet_s* packet) override;
  LRESULT left_button_up_message(wm_packet_s* packet) override;
  LRESULT right_button_down_message(wm_packet_s* packet) override;
  LRESULT right_button_up_message(wm_packet_s* packet) override;
  LRESULT mouse_move_message(wm_packet_s* packet) override;
  // The same from the cursor's place and the keys held now.
  int mouse_move_message();
  LRESULT mouse_wheel_move_message(wm_packet_s* packet) override;
  int middle_button_down_message(wm_packet_s* packet);
  int click_single(win::POINT point);
  int click_double();
  int click_triple();
  int click_multiple(win::POINT point, int extra);
  int click_single_nav_notify(int type, int32_t ox);
  int click_single_browse(int type, int32_t ox);
  int click_select_table_map(box_state_s* box);
  int click_select_table_row(box_state_s* box, int column, int line, int mode);
  int click_select_table_cell(box_state_s* box, int column, int line, int mode);
  int click_select_table_column(int column, int line, int mode);
  int rb_get_props_menu_string(int entry, char* text);
  int rb_block_props(int entry);
  int rb_spell_menu(win::HMENU menu);
  // Frees the pool a browse-mode link click posted to the view.
  int browse_link_message(wm_packet_s* packet);
  // The pools of browse-mode link clicks not yet received.
  std::vector<std::unique_ptr<xStringPool>> browse_pools;
  // The click series all page views share starts again.
  static void click_series_reset();
  // The last button press, in client pixels.
  win::POINT last_mouse_point{};
  // The table the last table selection mapped, and what keeps it current.
  std::unique_ptr<pc_table_map, pc_table_map_deleter> table_map;
  int32_t table_map_key_x = -1, table_map_key_y = -1;
  int32_t table_map_serial = -1;
  // The table selection's anchor: the table's start and the anchor cell.
  int32_t table_anchor_x = -1, table_anchor_y = -1, table_anchor_row = -1, table_anchor_column = -1;
  // The last page x sent to the ruler by any view.
  static int32_t ruler_marker_x;
  win::HMENU debug_menu = nullptr;

  // ---- Context menus, copy, select all and undo (page_control_menus.cpp) ----
  // Null frees every entry.
  int add_popup_menu(const menu_entry_s* entry);
  int setup_dialog_context_menus();
  LRESULT context_menu_message(wm_packet_s* packet) override;
  // origin 2 for WM_CONTEXTMENU, another value for a right click; client pixels.
  int present_context_menu(int origin, int x, int y);
  LRESULT draw_item(wm_packet_s* packet) override;
  LRESULT measure_item(wm_packet_s* packet) override;
  LRESULT command_message(wm_packet_s* packet) override;
  int edit_copy(int cut);
  int edit_select_all();
  int edit_undo();
  pc_menu_context_s* menu_context_record() { return reinterpret_cast<pc_menu_context_s*>(menu_context); }
  std::vector<menu_entry_s> popup_menus = std::vector<menu_entry_s>(PC_POPUP_MENU_COUNT);
  // The document's line count when the menu's element entries were recorded.
  int32_t menu_entry_lines = 0;

  // ---- Position information and the status bar (page_control_status.cpp) ----
  int load_position_info_array(ro_box_s* caret_object);
  int load_position_info_array_style(sgml_element* element, pc_pi_style_s* style);
  int upi_select_info(int mode, ro_box_s* object, char* text);
  int upi_select_info_data(int info, char* text);
  int upi_select_object_data(ro_box_s* object, char* text);
  int upi_select_get_link(ro_box_s* object, char* text);
  int status_bar_ready();
  int status_bar_clear();
  int status_bar_write(const char* text);
  int status_bar_print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int status_bar_print(COLORREF color, const char* format, ...) __attribute__((format(printf, 3, 4)));
  int status_bar_warning(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int status_bar_set_message(const char* text, COLORREF color);
  int status_window_set_message(const char* text);
  int get_support_status(unsigned what);
  // The text a position-info slot's pool index stands for ("" for none).
  const char* pi_text(uint32_t slot) const;
  // The position-info pool's texts; each rebuild starts it with "--".
  std::vector<std::string> pi_pool;
  // What the array keeps beside it.
  int32_t pi_table_x = -1, pi_table_y = -1;
  int32_t pi_header = 0;
  int32_t pi_table_depth = 0, pi_table_row = 0, pi_table_column = 0;
  int32_t pi_column_width[2] = {-1, -1};
  // The values a rebuild compares to skip itself.
  int32_t pi_saved_lines = -1, pi_saved_changes = -1, pi_saved_ox = -1;
  // and the caret's place: a field or a control inside one run changes the
  // chain without changing the caret object.
  int32_t pi_saved_x = -1, pi_saved_y = -1;
  bool pi_saved_break = false;
  // The status text last written by update_position_info.
  std::string position_text;

  // ---- Drag tools and drag and drop (page_control_drag.cpp) ----
  int drag_image(win::POINT* point, mouse_region_s* region);
  int drag_table_grid_line(win::POINT* point, int ox);
  int drag_select(win::POINT* start, win::POINT* point);
  int drag_screen(win::POINT* point);
  int drag_guide(win::POINT* point, int guide);
  int drag_partition(win::POINT* point);
  int drag_object();
  // The drag a held button's move starts from its region (true: one ran).
  bool start_drag_from(win::POINT at);
  int drag_form_control();
  int drag_ruler();
  int ddw_drag_target_enter();
  int ddw_drag_target_over();
  int ddw_drag_target_drop();
  int ddw_drag_target_scroll();
  int ddw_drag_target_leave();
  void* ddw_drag_render_clip_format(unsigned format);
  static int ddw_hook_clip_available(unsigned format, void* view);
  static void* ddw_hook_get_data(unsigned format, void* view);
  static void* ddw_hook_set_data(unsigned format, void* data, void* view);
  static void* ddw_hook_set_data_delayed(unsigned format, void* data, void* view);
  int ddw_set_clip_formats();
  int begin_ole_drag(win::POINT point, int mode);
  int check_for_internal_drag();
  int is_drop_before_selection();
  // The resize outline the painters draw (page units) and the grid drag line.
  struct pc_outline_s {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool visible = false;
  } outline;
  int32_t grid_drag_x = 0;
  // The guides are shown (switched on by a guide drag).
  bool guides_shown = false;
  // The drag tools' tooltip text, as last shown ("" closed).
  std::string drag_tip;
  // A drag is over the view; the render requests' captured formats.
  bool drop_target_active = false;
  bool drag_formats_captured = false;
  struct captured_format_s {
    unsigned format;
    void* data;
  };
  std::vector<captured_format_s> captured_formats;
  // The clock the selection drag's auto-scroll reads; tests set their own.
  static uint64_t (*drag_clock)();

  // ---- Rulers, the peer view, guides and the new-file template ----
  // (page_control_rulers.cpp, page_control_peer.cpp)
  // Hands the rulers the scroll position and repaints them (now: at once).
  int update_rulers(int now);
  int update_ruler_caret_marker(int x);
  // Sent when x is -1 or differs from the last x any view sent.
  int update_ruler_cursor_marker(int x);
  // flag 0 switches the peer's marker off; -1 takes the caret's column or line.
  int update_peer_view(int column, int line, int flag);
  int get_peer_view_handle();
  int guide_allocate();
  int guide_add(int32_t x, uint32_t measure, uint32_t color);
  // -1 takes current_guide; 0x87000000 for no such guide.
  int guide_delete(int index);
  int guide_delete_all();
  // The text of a new page-view document into the pool (flags: the
  // translation mode in the low byte, 0x10000 the built-in paragraph only).
  static int get_new_file_template(xStringPool* pool, uint32_t flags);

  // ---- Box and object walking, the layout's debug dump ----
  // (page_control_boxes.cpp, page_control_debug.cpp)
  // Reads record `index` into `record`, whose first word holds its size.
  int get_object(void* record, int32_t index);
  // The nearest block box with a parent, from the box at `index` (or from
  // the parent of `box`) upward, into `state`: >= 0 found, 0x81000000 none.
  int get_parent_block(int32_t index, box_state_s* state);
  int get_parent_block(const box_state_s& box, box_state_s* state);
  // 1 for a TD or TH box.
  static int is_table_cell_level(const box_state_s& box);
  // From display object `object`, past zero-size objects (backward with
  // by_end) to the one starting (ending) at (column, line), or the first
  // that is not zero-size when line < 0.
  int move_to_non_zero_object(int32_t object, int by_end, int column, int line);
  // The next block box after `box` (into `state` when given); mask bit 0
  // marks table cells with 0x80000000, a level other than `value` (when not
  // 0) with 0x81000000.
  int move_to_next_block(int32_t box, box_state_s* state, uint32_t mask, int value);
  // Checks and lists the layout into the debug log.
  int debug_check_thread();

  // ---- Character entry (page_control_entry.cpp) ----
  int char_make_char_entity(char* buffer);
  int char_make_autoquote(char* buffer);
  int char_make_autoquote_look_back(const char* line, int x);
  int char_rewrap_block(box_state_s* block);
  int char_make_return_code(char* code, char* message, edit_area_s* area, int* dx, int* dy);
  int enter_break_block(const box_state_s& block, int32_t block_ox, bool list_item, char* code, char* message,
                        int* dx);
  int enter_table_cell(const box_state_s& cell, int32_t cell_ox, char* code, char* message, edit_area_s* area,
                       int* dx, int* dy);
  int enter_split_cell(const box_state_s& cell, const std::string& p_tag, char* code, char* message,
                       edit_area_s* area);
  int char_create_closing_stack(sgml_access* reader, int x1, int y1, int x2, int y2, enter_stack_s* stack);
  int char_create_closing_tags(sgml_access* reader, const enter_stack_s* stack, char* out);
  int char_create_opening_tags(sgml_access* reader, const enter_stack_s* stack, char* out);
  int char_test_stack_breakable(const enter_stack_s* stack, char* message);
  static int char_ccs_is_inline_style(unsigned code);
  static int char_ccs_is_block_style(unsigned code);
  int get_open_space(edit_area_s* area);
  int get_field_marker(int kind, char* out);
  int font_armed_test();
  int font_armed_get_open(char* out);
  int font_armed_get_close(char* out);
  int font_armed_set(const char* open, const char* close, int value, unsigned flags);
  int font_armed_reset();

  // ---- Typing (page_control_typing.cpp) ----
  LRESULT key_char_message(wm_packet_s* packet) override;
  int key_char_process(char typed, uint16_t repeat, uint16_t key_data);
  int char_processing(const char* text);
  int char_process_control(int code);
  int return_caret_place(const edit_area_s& area, int dx, int dy, int result, int* x, int* y);
  // The spell-check request the background spell checker reads and clears:
  // typing sets it.
  int32_t spell_check_request = 0;

  // ---- Deleting (page_control_delete.cpp) ----
  int delete_processor(pc_edit* edit, int flags);
  int edit_delete_message(int flags, progress* window);
  int delete_character(pc_edit* edit, int flags);
  int delete_backward(pc_edit* edit);
  int delete_selected_text(pc_edit* edit, int flags, progress* window);
  int delete_object(pc_edit* edit, int flags);
  int delete_linear(int keep_open);
  int delete_array(int keep_open, progress* window);
  int delete_overtype();
  int delete_field(int x, int y);
  int delete_find_forward_text(edit_area_s* area, int* index);
  int delete_find_backward_text(edit_area_s* area, int* index);
  int delete_check_section(edit_area_s* area, uint32_t* flags);
  int delete_check_content(const edit_area_s* area, int mode, int* x, int* y);
  int delete_orphan_spaces(pc_edit* edit, int* x, int* y, int mode);
  int is_current_block_placeholder(int* start_x, int* end_x, int line);
  static int is_non_breaking_space(const char* text);
  int replace_nbsp_character(md_segment_s* segment);
  int normalize_block_style(int x, int y);


  // ---- Edit transactions and the highlight array ----
  int edit_open_action(int merge);
  int edit_split_action();
  int edit_close_action(int place_caret);
  int edit_file_change_message(wm_packet_s* packet) override;
  int set_highlight_array_messages(wm_packet_s* packet) override;
  int ham_create(int initial_count);
  int ham_reset();
  int ham_add_entry(const edit_highlight_s* entry);
  int ham_add_array(const edit_highlight_s* entries, int count);
  int ham_is_x_y_highlight(int column, int line, int* cursor);
  int debug_function();
  // Opens a transaction on the document for this view: the protected-area
  // question, the transaction and the undo selection record. The caller's
  // name goes into the internal error.
  int open_transaction(md_change_s* change, const char* caller);
  // Closes the open transaction, then places the caret once.
  int close_transaction(bool place_caret);
  uint32_t edit_flags = 0;
  int32_t protect_check = 0;
  md_change_s own_change{};
  std::vector<edit_highlight_s> highlights;
  int32_t highlight_count = 0;
  pc_highlight_range_s highlight_range{-1, -1, -1, -1};
  bool highlights_unsorted = false;
  // The composed height when the transaction opened.
  int32_t height_at_open = 0;
  // Between a document's open and close notices: the busy mark to restore
  // and whether changes were announced.
  int32_t edit_busy_saved = 0;
  bool edit_changes_seen = false;

  // ---- Scrolling ----
  LRESULT vertical_scroll_message(wm_packet_s* packet) override;
  LRESULT horizontal_scroll_message(wm_packet_s* packet) override;
  int vscroll_update_pos();
  int hscroll_update_pos();
  int scrollbar_update();

  // The editing tools' exchange and the caret and selection messages.
  int get_caret_position_message(wm_packet_s* packet) override;
  int set_caret_position_message(wm_packet_s* packet) override;
  int get_edx_message(wm_packet_s* packet) override;
  int set_edx_message(wm_packet_s* packet) override;
  int edit_get_select_area_message(wm_packet_s* packet) override;
  int edit_get_select_mode_message(wm_packet_s* packet) override;
  int edit_select_message(wm_packet_s* packet) override;
  int get_edx(edit_data_exchange* exchange);

  // Mapping and zoom.
  int set_map_mode(int mode);
  int set_map_mode(win::HDC hdc, int mode);
  int lp_rect_to_dp(win::RECT* rect);
  int zoom_window(int zoom) override;

  // Invalidation. invalidate_all flags: 1 recompose, 2 reload failed
  // images, 4 restore the caret, 8 no cancel button, 16 clear the error.
  int invalidate_all(uint32_t flags);
  int invalidate_object(int32_t ox, int erase);
  int invalidate_lines(int first, int last);
  int invalidate_window();
  int update_window(int type, const win::RECT* rect);
  int update_window(int now) override;
  int update_status();
  // Empties the mouse-region table and repaints, erasing or not.
  int repaint_view(bool erase);
  int set_compose_width(uint32_t width, int skip_recompose);

  // The selection.
  int get_object_select_state(int start_column, int start_line, int end_column, int end_line);
  int is_x_y_in_select_region(int column, int line, int* index);
  static int is_x_y_in_linear_region(int start_column, int start_line, int end_column, int end_line, int column,
                                     int line);
  static int is_x_y_in_linear_region(const edx_select_s* entry, int column, int line);
  static int is_x_y_in_linear_region(const edit_area_s* area, int column, int line);
  int select_find_entry(int column, int line, edx_select_s* array, int count);
  int select_delete_entry(int index, edx_select_s* array, int32_t* count);
  int select_sort_array(edx_select_s* array, int count);
  static int select_sort_array(const void* a, const void* b);
  int select_realloc();
  int select_transpose(edx_select_s* entry);
  int select_compare_last();
  int select_update();
  int select_reset(int redraw);
  int select_all_linear(int redraw);
  int select_array(const edx_select_s* array, int count, int redraw);
  int select_linear_area(int start_column, int start_line, int end_column, int end_line, int redraw);
  int select_linear_area(const edx_select_s* entry, int redraw);
  int select_change(const edit_select_s* change);
  // The word at a position (-1: the caret's column or line).
  int select_word(int column, int line, int redraw);
  int select_update_status_bar(const char* name);
  int select_dump();
  // A status text to the position window and the status callback.
  int status_bar_write(const char* text, COLORREF color);

  // The mouse-region table, refilled by every paint.
  using wfc::mrt_add_region;
  using wfc::mrt_find_region;
  int mrt_add_region(const mouse_region_s* region);
  int mrt_find_region(int x, int y, int text_only);
  int mrt_find_region(win::POINT* point, int text_only);
  int mrt_find_closest_cell_region(win::POINT* point, int* x_out, int index);
  int mrt_find_closest_x_region(win::POINT* point, int* x_out);
  int mrt_find_closest_y_region(win::POINT* point, int* y_out);
  int mrt_find_edit_position(int x, int y);
  int mrt_remove_object(int ox);
  int mrt_remove_grip_regions(int ox);
  int mrt_invalidate_position();
  int mrt_reset() override;
  int mrt_dump();
  int mrt_dump_record(const mouse_region_s* region, int n);
  int set_cursor(int index);
  int mrt_count() const { return mrt_last; }
  const mouse_region_s& mrt_entry(int index) const { return mrt_table[static_cast<size_t>(index)]; }

  // The exported destruction steps, which the window procedure never calls.
  int wm_destroy();
  int wm_ncdestroy();

  // Modes.
  bool is_edit_enabled() const;
  bool is_browse_mode_enabled() const { return (options.display_flags & PC_DISPLAY_BROWSER) != 0; }
  bool is_dialog_read_only() const;
  bool is_track_width() const { return (options.display_flags & PC_DISPLAY_TRACK_WIDTH) != 0; }

  static void default_extra_markers(pc_extra_markers_s* markers);

  // ---- Painting (paint/) ----
  LRESULT paint_message(wm_packet_s* packet) override;
  int paint_vscroll(int mode);
  int paint_in_error_mode();
  int paint_normal();
  int paint_dispatch_object(uint32_t type, int32_t index);
  static int paint_color_to_gray(uint32_t color, uint32_t* out, int type);
  int round_to_pixel_boundary(int32_t* first, int32_t* second);
  int round_to_pixel_boundary(win::POINT* points, int count);
  int paint_dump_paint_array(const pc_paint_list_s* list, int count);
  int paint_debug(win::HDC dc, int32_t x, int32_t y, const char* text);
  int paint_debug_block(int32_t index, int32_t* previous);
  int paint_border_box_debug(int32_t index);
  int paint_text_box(ro_box_s* run);
  int paint_list_item_box(ro_box_s* marker);
  int paint_text_set_color(int state, uint32_t view_state, uint32_t color);
  static uint32_t paint_text_invert_color(uint32_t color);
  int paint_text_draw_line(ro_box_s* run);
  int paint_text_draw_styled_line(const style_cache_s* style, int32_t y, int32_t x1, int32_t x2);
  int paint_text_draw_revised(ro_box_s* run);
  int paint_text_marker(int32_t x, int32_t y, int32_t height, int32_t width);
  int paint_tag(int32_t x, int32_t y, box_state_s* box);
  int paint_tag_create_font();
  int paint_tag_release_font();
  static int paint_text_locate_word_space(const char* text, int32_t* position);
  int paint_border_box(int32_t index);
  int paint_border_line(pv_border_line_s* line);
  int paint_table_grid_line(pv_border_line_s* line);
  int paint_hr_line(ro_display_s* rule);
  int paint_image_box(ro_display_s* image);
  int paint_background_image(win::RECT* painted, win::RECT* positioning, int32_t image, int32_t x, int32_t y,
                             uint8_t flags);
  int paint_object_select_box(select_grip_s* grips);
  // Form controls, inline frames and embedded objects (paint_controls.cpp).
  int paint_form_control_box(ro_display_s* control);
  int paint_fcb_draw_edit_box(ro_display_s* control, win::RECT* rect, const char* text);
  int paint_fcb_draw_button(ro_display_s* control, win::RECT* rect, const char* text);
  int paint_fcb_draw_check_box(ro_display_s* control, win::RECT* rect);
  int paint_fcb_draw_radio_box(ro_display_s* control, win::RECT* rect);
  int paint_fcb_draw_list_box(ro_display_s* control, win::RECT* rect);
  int paint_fcb_draw_text_box(ro_display_s* control, win::RECT* rect);
  int paint_fcb_draw_combo_box(ro_display_s* control, win::RECT* rect, ro_special_s* selected);
  int paint_fcb_draw_scroll_box(ro_scroll_s* bar);
  int paint_fcb_def_scroll(ro_scroll_s* bar);
  int paint_fcb_set_font(int webdings_height);
  int paint_fcb_clear_fonts();
  int paint_iframe_control_box(ro_display_s* frame);
  int paint_object_control_box(ro_display_s* object);
  // The information box of an inline frame or embedded object, and its text.
  int paint_info_box(ro_display_s* record, uint32_t kind);
  std::string paint_info_text(ro_display_s* record, uint32_t kind);
  // The guides, the sidebar and its partition strips (paint_sidebar.cpp).
  int paint_user_guides();
  int paint_user_guide_add_edge();
  int paint_column_drag_guide();
  int paint_sidebar();
  // A run's window y (page units below the window's top edge), height and
  // document line, noted on the sidebar's row: 0 or the memory error.
  int paint_sidebar_add_line(int32_t y, int32_t height, int32_t line);
  int paint_partition_add();
  int paint_partition_guide();
  int paint_legend_create_font();
  // The sidebar's width in page units while the paint shows it (0 without
  // it), and the content origin: the page's left offset plus that width.
  int32_t sidebar_lu = 0;
  int32_t content_origin() const { return page_left + sidebar_lu; }
  // The painters' scratch records, fonts and paint list (paint/paint_records.h).
  std::shared_ptr<pc_paint_state> paint_state;
  // The document's own background image, given by the compose object after
  // a section in which BODY was seen: its image-cache index (-1 none),
  // position, flags byte (the style records' BG_ bits) and the body's cursor.
  struct page_background_s {
    int32_t image = -1;
    int32_t x = 0, y = 0;
    uint8_t flags = 0;
    uint8_t cursor = 0;
  } page_background;

  // Members, in the order of the view's record.
  pc_options_s options;
  HWND peer_view;
  uint32_t peer_link;
  uint32_t peer_sync;
  HWND position_window;
  pc_status_callback status_callback;
  mapped_data own_document;
  mapped_data* document;
  char base_path[PC_BASE_PATH_SIZE];
  compose* compose_object;
  // The parser over `document` (comment mode 2) the editing operations read.
  std::unique_ptr<sgml_access> access;
  int32_t dtd_type;
  pc_status_s status;
  std::vector<edx_select_s> sm;  // the selection array; status.sel_mode says how many count
  int32_t sm_last;
  pc_extra_markers_s extra_markers;
  std::vector<guide_s> guides;
  uint32_t guide_default_measure;
  uint32_t guide_default_color;
  int32_t current_guide;
  int32_t map_mode;
  int32_t pixel_lu, hundred_px_lu;
  int32_t view_width_lu, view_width_px, view_height_lu, view_height_px;
  int32_t page_left, page_top, viewport_margin;
  // Page units per scroll-bar unit: 0 stops the direction from scrolling.
  int32_t scroll_step_y, scroll_step_x;
  int32_t scroll_y, scroll_x;
  alignas(8) uint8_t menu_context[PC_MENU_CONTEXT_SIZE];
  HWND horizontal_ruler_window, vertical_ruler_window;
  HWND corner_window;
  char nav_uri[PC_NAV_URI_SIZE];
  char nav_target[PC_NAV_TARGET_SIZE];
  int32_t peer_marker_x, peer_marker_y;
  bool peer_marker_on;
  int32_t code_width, code_indent;
  int32_t is_destroyed;
  int32_t error_mode;
  uint32_t view_flags;
  uint8_t armed_css_cursor;
  COLORREF frame_color;
  pc_armed_font_s armed_font;
  int32_t caret_mode, saved_caret_mode;
  int32_t marked_ox;
  int64_t keyboard_state;
  std::unique_ptr<key_translate> key_translator;
  int32_t click_activated;
  // Full recomposes asked of the compose object so far.
  int32_t recompose_count;
  // The caret: its display object with its previous, next and parent
  // objects (-1: none; a caret_ox of -1 means nothing is mapped), the
  // object's type word, height and top in the window, the mouse region and
  // character-map entries that hold it, and the character map itself.
  int32_t caret_ox, caret_l_ox, caret_n_ox, caret_p_ox;
  uint32_t caret_type;
  int32_t caret_height, caret_top;
  int32_t caret_region, caret_region_type, caret_cm_index, caret_cm_index2;
  pc_char_map cm;
  // The system caret as last shown, in page units relative to the window.
  pc_caret_shape_s caret_shape;
  // The marker the view paints.
  int32_t marker_x, marker_y;
  bool marker_on;
  // Document x kept across vertical moves: -1 take it from the caret entry,
  // INT_MAX line end.
  int32_t goal_x;
  int32_t click_level;
  pc_last_select_s last_select;
  // The lines the last paint showed (-1: none yet).
  int32_t painted_first_line, painted_last_line;
  // The mouse-region table: its entries, count and the scroll_y it was
  // built for (-1: stale).
  std::vector<mouse_region_s> mrt_table;
  int32_t mrt_last;
  int32_t mrt_position;
  // The full compose behind invalidate_all; tests set their own.
  static pc_compose_entry compose_entry;
  // Called after every repaint of a view to register its mouse regions,
  // which the painters of the paint driver do; null registers none.
  static pc_region_painter region_painter;

 private:
  // What the compose object asks of this view, kept apart from the window
  // base class whose mouse-region operations have other signatures.
  class compose_link : public compose_view {
   public:
    explicit compose_link(page_control* view) : view_(view) {}
    bool is_valid_view() const override;
    bool is_page_view() const override;
    int32_t visible_top() const override;
    int32_t visible_height() const override;
    void mrt_reset() override;
    void mrt_remove_object(int32_t ox) override;
    void set_default_background(uint32_t color, int32_t image, int32_t x, int32_t y, uint32_t bits,
                                uint8_t cursor) override;

   private:
    page_control* view_;
  };

  // Empties the compose object's store and palette before a new text.
  int clear_layout();
  // The single click's parts.
  int click_text(int region, int x, bool shift, bool control, int previous_x, int previous_y);
  int click_image(int region);
  int click_select_object(int region, int mode, int type);
  int click_selector(int region, bool shift, bool control);
  int click_cell_border(int region, win::POINT point, bool shift, bool control, int previous_x, int previous_y);
  // The HREF and TARGET of the A element around an object into nav_uri and
  // nav_target: 0, 1 for an object without a source position, or an error.
  int find_link_of(int32_t ox);
  // Rows (rows true) or cells of click_select_table_row and _cell.
  int click_select_table_rows_or_cells(box_state_s* box, int column, int line, int mode, bool rows);
  LRESULT recompose_all_message(wm_packet_s* packet);
  LRESULT set_base_path_message(wm_packet_s* packet);
  LRESULT set_dtd_type_message(wm_packet_s* packet);
  LRESULT insert_text_message(wm_packet_s* packet, int* code);
  LRESULT peer_set_position_message(wm_packet_s* packet);
  LRESULT guide_message(wm_packet_s* packet, int* code);
  LRESULT nav_text_message(wm_packet_s* packet, const char* text, bool copy_when_empty, int* code);
  LRESULT window_slot_message(wm_packet_s* packet, int* code);
  int fall_back_to_own_document();
  // Sets `access` up over the whole document.
  int setup_access();
  int attach_document(mapped_data* given);
  // Steps 6.1 to 6.9 of invalidate_all: the full compose with its progress window.
  int recompose_document(uint32_t flags, int was_busy);
  // The caret's helpers.
  bool caret_allowed() const;
  bool region_in_view(int region) const;
  int find_usable_region(int* x, int* y, unsigned flags);
  int place_system_caret(int index, bool dragging);
  int scroll_horizontally_to_caret(int32_t delta);
  // The movements' helpers.
  int move_by_key(int key, bool shift, bool control, int* index);
  bool collapse_selection_by_key(int key);
  void extend_selection(int old_x, int old_y, int x, int y);
  int read_run(int32_t ox, ro_box_s* record);
  int read_block(int32_t ox, box_state_s* record);
  void scroll_to_box(const ro_box_s& box);
  int land_on_box(const ro_box_s& box);
  int land_at_goal(const ro_box_s& box);
  int start_from_caret_box(int* index);
  int goal_from_caret(int index);
  bool caret_on_separator(int index);
  int next_line(int* index, bool up);
  int line_end_box(bool end, ro_box_s* box);
  int goto_line_end(int* index, bool end);
  int table_cell(int* index, int same_row, bool forward);
  int block_down(int* index, bool cell_rule);
  int document_end(int* index, bool end);
  int screen_move(int* index, bool up);
  // The scroll bar of a direction: its window and bar code, false without one.
  bool scroll_bar_of(bool vertical, HWND* window, int* bar) const;
  void pixels_to_page(int width_px, int height_px, int32_t* width_lu, int32_t* height_lu) const;
  int32_t pixels_to_lu(int pixels) const;

  compose_link link_;
};

