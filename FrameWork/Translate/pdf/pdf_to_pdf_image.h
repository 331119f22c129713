// The PDF page interpreter: loads a PDF file into its object store, lists
// and sizes the pages, joins each page's content streams, reads them into an
// operator list and executes it against the graphics state, the text state
// and the current path and clip. What would be painted goes to the output
// operations, which store it with a copy of the state in the page record;
// after each page the derived converter reads the record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/strings/token_table.h"
#include "FrameWork/Translate/pdf/pdf_page_image.h"
#include "FrameWork/Translate/pdf/pdf_stream_readers.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"

class iStream;
class progress;

// Bits of pdf_to_pdf_image::state_flags. The low twelve are the current
// font's.
constexpr uint32_t PDF_FONT_BITS = 0x00000FFF;
constexpr uint32_t PDF_FONT_LOADED = 0x002;
constexpr uint32_t PDF_FONT_AVG_WIDTH = 0x004;
constexpr uint32_t PDF_FONT_VERTICAL = 0x008;
constexpr uint32_t PDF_FONT_TWO_BYTE = 0x010;
constexpr uint32_t PDF_FONT_TO_UNICODE = 0x040;
constexpr uint32_t PDF_FONT_FLAGS_VALID = 0x080;
// The same bit, set by translate_glyphs: the text carries glyph indexes.
constexpr uint32_t PDF_FONT_GLYPH_INDEXES = 0x080;
constexpr uint32_t PDF_FONT_WEIGHT_VALID = 0x100;
constexpr uint32_t PDF_FONT_FILE_TYPE1 = 0x200;
constexpr uint32_t PDF_FONT_FILE_CFF = 0x400;
constexpr uint32_t PDF_FONT_FILE_TRUETYPE = 0x800;
constexpr uint32_t PDF_STATE_ANGLED_SCALE = 0x10000;
constexpr uint32_t PDF_STATE_IN_TEXT = 0x10000000;
constexpr uint32_t PDF_STATE_IN_PATH = 0x20000000;
constexpr uint32_t PDF_STATE_SUBPATH_STARTED = 0x40000000;
constexpr uint32_t PDF_STATE_DEVICE_POINTS = 0x80000000;

// Font kinds.
constexpr int PDF_FONT_TYPE0 = 0;
constexpr int PDF_FONT_TYPE1 = 1;
constexpr int PDF_FONT_MMTYPE1 = 2;
constexpr int PDF_FONT_TYPE3 = 3;
constexpr int PDF_FONT_TRUETYPE = 4;
constexpr int PDF_FONT_CIDTYPE0 = 5;
constexpr int PDF_FONT_CIDTYPE1 = 6;
constexpr int PDF_FONT_CIDTYPE2 = 7;

// Character codes reach 0xFFFF: two-byte codes, a LastChar or the high end
// of a ToUnicode range. The width and ToUnicode tables hold every one.
constexpr int PDF_FONT_CODES = 65536;

// One font of a page as the converters choose and name it.
struct pdfrc_font_s {
  char font_face[256];
  char font_name[256];
  char embedded_name[256];
  int32_t kind;
  int32_t descendant_kind;
  int32_t first_char, last_char;
  double default_width, average_width;
  int32_t widths[PDF_FONT_CODES];
  int32_t font_file;
  uint32_t state_flags;
  int32_t font_flags;
  // The converter's own (its cached fonts by size); the reader leaves them.
  void* converter_fonts[16];
};

// One entry of the encoding cache: a font object's code table.
struct pdf_encoding_cache_s {
  int32_t font_object;
  uint32_t flags;
  int32_t code_table_loaded;
  uint16_t code_table[256];
};

// A ToUnicode map as read once from its stream for the document: the codes
// `low` to `low + first.size() - 1` of to_unicode and to_unicode_second
// (all others 63 and 0), and for a simple font's map its marks.
struct pdf_tounicode_map_s {
  int32_t stream = -1;
  bool one_byte = false;
  int32_t low = 0;
  std::vector<uint16_t> first, second;
  uint8_t mapped[256] = {};
};

// The result of a function: up to four outputs in `values`, more in an
// array the evaluation allocates (all outputs there) and the caller frees
// with delete[].
struct pdf_func_res_s {
  double values[4];
  double* more;
};

// One entry of the calculator's operand stack.
struct pdf_pscalcs_s {
  uint8_t type;  // 0 real, 1 integer, 2 boolean, 3 procedure
  union {
    double real;
    int32_t integer;
    uint8_t boolean;
    struct {
      int32_t start, end;
    } procedure;
  };
};
constexpr int PDF_PS_STACK_SIZE = 100;
// Procedures run inside procedures (if, ifelse) at most this deep.
constexpr int PDF_PS_MAX_NESTING = 64;
// Colour spaces built on colour spaces at most this deep.
constexpr int PDF_MAX_CS_NESTING = 8;
// Stitching functions inside stitching functions at most this deep.
constexpr int PDF_MAX_FUNCTION_NESTING = 16;

// A shading as sh hands it to output_shade.
struct pdf_shade_s {
  int32_t shading;
  int32_t shading_type;
  int32_t color_space;
  uint32_t initial_color;
  pdf_colext_s ext;
  uint8_t has_background;
  double background[4];
  uint8_t has_bbox;
  pdf_rectf_s bbox;
  uint8_t anti_alias;
};
static_assert(sizeof(pdf_shade_s) == 936, "a shading record is 936 bytes");

// The CFF-to-OpenType converter: it reads a bare CFF program (the
// FontFile3 of a Type1C or CIDFontType0C font), gives every glyph a
// character code and wraps the program with the tables an OpenType font
// needs, so that the drawing layer can install it. `create` stays a seam
// for tests that want a converter of their own.
class cff_to_otf {
 public:
  virtual ~cff_to_otf() = default;
  const mem_acd_s* input = nullptr;
  virtual int parse_cff();
  virtual int build_glyph_table();
  virtual int convert(const mem_acd_s* program, mem_object* out);
  // After build_glyph_table: the glyphs, each with its character code and
  // string id, and the program's own strings.
  virtual int glyph_count() const { return static_cast<int>(glyph_sids.size()); }
  virtual uint16_t glyph_code(int glyph) const;
  virtual uint16_t glyph_string_id(int glyph) const;
  virtual const char* own_string(int index) const;
  // The standard string of an id up to 390, or null.
  virtual const char* standard_string(int id) const;
  char font_name[128] = {};
  // The maker of converters.
  static cff_to_otf* (*create)();

  // What parse_cff reads of the program.
  struct metrics_s {
    int units_per_em = 1000;
    int16_t bbox[4] = {0, 0, 0, 0};  // xMin, yMin, xMax, yMax in font units
    double italic_angle = 0;
    int16_t underline_position = -100, underline_thickness = 50;
    bool fixed_pitch = false, bold = false, cid_keyed = false;
  };
  metrics_s metrics;
  std::vector<uint16_t> glyph_sids;      // string id (CID for CID-keyed fonts) per glyph
  std::vector<uint16_t> glyph_widths;    // advance per glyph, in font units
  std::vector<uint16_t> glyph_codes;     // after build_glyph_table
  std::vector<uint32_t> string_offsets;  // each own string's offset in the pool
  std::string string_pool;               // the own strings, each ended by a zero byte
  std::string family_name, weight;

 private:
  int glyph_name_character(int glyph) const;
};

// Where embedded fonts are installed for the window's process: the drawing
// object's font resources (gdid2d_object::font_add_resource), which answer
// the entry number + 1 or an error; tests put a recorder here.
extern int (*pdf_font_add_resource)(const mem_acd_s* font, HWND window);

// Kinds of output_path.
constexpr int PDF_PAINT_STROKE = 0;
constexpr int PDF_PAINT_FILL = 1;
constexpr int PDF_PAINT_FILL_EO = 2;
constexpr int PDF_PAINT_FILL_STROKE = 3;
constexpr int PDF_PAINT_FILL_STROKE_EO = 4;

// Colour kinds.
constexpr int PDF_CS_DEVICE_GRAY = 0;
constexpr int PDF_CS_DEVICE_RGB = 1;
constexpr int PDF_CS_DEVICE_CMYK = 2;
constexpr int PDF_CS_CAL_RGB = 3;
constexpr int PDF_CS_CAL_GRAY = 4;
constexpr int PDF_CS_LAB = 5;
constexpr int PDF_CS_INDEXED = 9;
constexpr int PDF_CS_PATTERN = 10;

// Limits of what one content stream may make the interpreter hold.
// Saved graphics states (q without Q): each is about 2 KB.
constexpr int PDF_MAX_GS_DEPTH = 4096;
// Form XObjects and other operator lists run from inside a list.
constexpr int PDF_MAX_LIST_DEPTH = 32;
// Points one curve gives a clip polygon, whatever its length.
constexpr int PDF_MAX_CURVE_POINTS = 4096;
// Codes of one string shown (the work buffers hold 2 MB of doubles); the
// rest of a longer string is not shown.
constexpr int PDF_MAX_STRING_CODES = 262144;
// Forms painted inside forms.
constexpr int PDF_MAX_FORM_DEPTH = 16;
// The page tree's depth.
constexpr int PDF_MAX_TREE_DEPTH = 256;

class pdf_to_pdf_image {
 public:
  pdf_to_pdf_image();
  // An interpreter on its parent's document and pages; its messages go to
  // the parent's log.
  explicit pdf_to_pdf_image(pdf_to_pdf_image* parent);
  virtual ~pdf_to_pdf_image();
  pdf_to_pdf_image(const pdf_to_pdf_image&) = delete;
  pdf_to_pdf_image& operator=(const pdf_to_pdf_image&) = delete;

  // What a derived converter supplies.
  virtual int stream_to_image(const char* title) = 0;
  virtual int pdf_page_image_to_image(int page) = 0;
  virtual int log_error(int id, ...) = 0;

  // The output operations; their own forms store into page_image.
  virtual int output_text(double x, double y, double end_x_a, double end_y_a, double end_x, double end_y,
                          const char* text, int text_length, int glyph_count, const char* clip_flags,
                          const double* advance_x, const double* width_x, const double* advance_y,
                          const double* width_y, const char* glyph_codes, int glyph_code_count);
  virtual int output_path(int kind);
  virtual int output_image(int width, int height, const char* data, int length_or_kind, unsigned char image_flags,
                           int mask_entry);
  virtual int output_mask(int width, int height, const char* data, int length, unsigned char image_flags);
  virtual int output_stencil(int width, int height, const char* data, int length, unsigned char image_flags);
  virtual int output_shade(const void* shade);

  // The run: mode 0 interprets every page, mode 1 lists and sizes them.
  int run_pdf_to_pdf_image(int mode);
  int calculate_page_sizes();
  int add_pages_from_tree(int node);
  int process_page(int page);
  // Parses what a page's readers will read (its resources and contents)
  // before they start, so that none of their lookups parses on request.
  int load_page_objects(int page);
  int process_loaded_page(int page);
  int process_page_size(int page);
  int process_page_stream(int page, int stream);
  int process_page_stream_append(int page, int stream);
  int process_page_stream(int page);
  int process_command_stream(pdfstr_to_cmds* list, int page);
  int page_count() const { return page_list_in_use->acd.pointer ? page_list_in_use->acd.used : 0; }

  static double cs_lab_g_func(double x);
  static double interpolate(double x, double x0, double x1, double y0, double y1);
  static void mat_multiply(const pdf_matrix_s& first, const pdf_matrix_s& second, pdf_matrix_s* result);
  static void mat_identity(pdf_matrix_s* m);

  // The graphics state.
  int gss_intialize();
  int gs_save(int first);
  int gs_restore(int first);
  int gs_concat(int first);
  int gs_line_width(int first);
  int gs_line_cstyle(int first);
  int gs_line_jstyle(int first);
  int gs_set_miter(int first);
  int gs_line_dash(int first);
  int gs_set_flat_tol(int first);
  int gs_set_ri(int first);
  int gs_color_cmyk_s(int first);
  int gs_color_cmyk_o(int first);
  int gs_color_gray_s(int first);
  int gs_color_gray_o(int first);
  int gs_color_rgb_s(int first);
  int gs_color_rgb_o(int first);
  int gs_color_cs_s(int first);
  int gs_color_cs_o(int first);
  int gs_color_g_s(int first);
  int gs_color_g_o(int first);
  int gs_color_icc_s(int first);
  int gs_color_icc_o(int first);
  int gs_set(int first);
  int ext_gs_line_width(int value);
  int ext_gs_line_cstyle(int value);
  int ext_gs_line_jstyle(int value);
  int ext_gs_set_miter(int value);
  int ext_gs_line_dash(int value);
  int ext_gs_set_ri(int value);
  int ext_gs_set_flat_tol(int value);
  int ext_gs_set_smooth_tol(int value);
  int ext_gs_set_overprint(int value, int dictionary);
  int ext_gs_set_overprint_mode(int value);
  int ext_gs_set_font(int value);
  int ext_gs_set_blend_mode(int value);
  int ext_gs_set_soft_mask(int value);
  int ext_gs_set_alpha_const_s(int value);
  int ext_gs_set_alpha_const_o(int value);
  int ext_gs_set_alpha_source(int value);
  int ext_gs_set_strk_adj(int value);
  int ext_gs_set_text_knock(int value);

  // Colour spaces: the device spaces and Pattern by name; spaces given as
  // arrays and resource names come with the colour-space loaders.
  int load_cs_name(const char* name, int* kind, uint32_t* initial, pdf_colext_s* ext);
  int load_cs_array(int array, int* kind, uint32_t* initial, pdf_colext_s* ext);
  int cs_color_to_rgb(int kind, uint32_t* rgb, pdf_colext_s* ext, double c1, double c2, double c3, double c4,
                      const double* more);

  int cs_xyz_to_rgb(int kind, uint32_t* rgb, pdf_colext_s* ext, double x, double y, double z);

  // Functions.
  int load_function(int object, pdf_func_s* func);
  int run_function(pdf_func_s* func, pdf_func_res_s* result, ...);
  // As run_function with the inputs in an array of func->inputs numbers.
  int run_function_array(pdf_func_s* func, pdf_func_res_s* result, const double* inputs);
  int run_function_sampled(pdf_func_s* func, double* inputs, double* outputs);
  int run_function_exp_int(pdf_func_s* func, double* inputs, double* outputs);
  int run_function_stitched(pdf_func_s* func, double* inputs, double* outputs);
  int run_function_ps(pdf_func_s* func, double* inputs, double* outputs);
  int rfsample_get_samples(pdf_func_s* func, int* sizes, double* encoded, double* outputs);
  static int rfsample_get_offset(int m, const int* strides, const int* coordinates);
  int rfsample_get_value(pdf_func_s* func, int64_t bit_base, int output);
  int rfps_find_proc_end(int position, int* end);
  int rfps_process_proc(int start, int end, pdf_pscalcs_s* stack, int* depth);
  static int rfps_push_stack(pdf_pscalcs_s* stack, int* depth, int32_t value);
  static int rfps_push_stack(pdf_pscalcs_s* stack, int* depth, double value);
  static int rfps_push_stack(pdf_pscalcs_s* stack, int* depth, bool value);
  static int rfps_push_stack(pdf_pscalcs_s* stack, int* depth, const pdf_pscalcs_s& entry);
  static int rfps_pop_stack(pdf_pscalcs_s* stack, int* depth, pdf_pscalcs_s* entry);

  // XObjects and shadings.
  int xobj_paint(int first);
  int xobj_paint_image(int stream);
  int xobj_paint_mask(int stream);
  int xobj_paint_form(int stream);
  int xobj_paint_ps(int object);
  int area_paint(int first);

  // Fonts.
  int load_fonts_on_page(int page);
  int load_fonts_from_dictionary(int dictionary);
  int load_fonts_from_xobject(int dictionary);
  int load_single_font(int font);
  int load_font_information();
  int load_font_widths(int array);
  int load_font_widths_base14(int index);
  int correct_font_name(const char* name, char* face);
  static int correct_embedded_font_name(const char* name, char* out);
  int load_embedded_font(int record, HWND window);
  pdfrc_font_s* font_record(int n) { return static_cast<pdfrc_font_s*>(fonts_table->acd.pointer) + n; }
  int font_record_count() const { return fonts_table && fonts_table->acd.pointer ? fonts_table->acd.used : 0; }

  // Encodings and character codes.
  int load_font_encoding(int encoding);
  int load_font_encoding_type0(int encoding);
  int load_font_encoding_std();
  int load_font_encoding_win();
  int load_font_encoding_macr();
  int load_font_encoding_mace();
  int load_font_encoding_pdf();
  // Not in the loader family: the own encoding of an embedded Type 1 program.
  int load_font_encoding_builtin();
  int load_font_glyphs_cff();
  int load_font_glyph_to_cc(const char* name, char16_t* value);
  // one_byte reads the map of a simple font: source codes of two hex digits
  // (or four, up to 00FF), each mapped code marked in to_unicode_mapped
  // (1: one character, 2: several).
  int load_font_tounicode(int stream, bool one_byte = false);
  // Sets to_unicode and to_unicode_second to 63 and 0 and the marks to 0.
  void clear_to_unicode();
  int load_font_cid_to_gid(int object);
  int decode_string(const char* codes, char* out, int* length);
  int translate_string(const char* codes, char* out, int* length);
  int translate_glyphs(const char* codes, char* out, int* length);

  // Text.
  int text_begin(int first);
  int text_end(int first);
  int text_move_tpos(int first);
  int text_move_tpos_sl(int first);
  int text_move_sol(int first);
  int text_text_matrix(int first);
  int gs_set_font(int first);
  int gs_text_charsp(int first);
  int gs_text_ws(int first);
  int gs_text_hscale(int first);
  int gs_text_leading(int first);
  int gs_text_rend(int first);
  int gs_text_rise(int first);
  int text_text(int first);
  int text_text_nl(int first);
  int text_text_ws_cs_nl(int first);
  int text_text_gl(int first);
  int text_string_out(int string, double adjustment);
  double get_char_width(int code);
  void user_to_device(double* x, double* y);
  static void apply_transform(double* x, double* y, const pdf_matrix_s* m);
  // Loads the font of the graphics state into the font state.
  int load_font_info();

  // Paths and clipping.
  int path_intialize();
  int path_move_to(int first);
  int path_line_to(int first);
  int path_curve(int first);
  int path_curve_to_s(int first);
  int path_curve_to_e(int first);
  int path_add_rect(int first);
  int path_close(int first);
  int path_end(int first);
  int path_stroke(int first);
  int path_fill(int first);
  int path_fill_eo(int first);
  int path_fill_stroke(int first);
  int path_fill_stroke_eo(int first);
  int path_close_stroke(int first);
  int path_close_fill_stroke(int first);
  int path_close_fill_stroke_eo(int first);
  int path_close_leave_spacer();
  int path_close_spacers();
  void path_convert_to_device();
  int path_clip();
  int path_clip_e();
  int path_to_clip_stack(int rule);
  void gs_set_clip();
  void gs_restore_clip();
  int clip_to_region();
  int is_clipped(double x, double y);
  int output_clipping();
  // Empties the clip stack and drops the cached region.
  void clip_reset();
  // Room for `count` more path entries; one entry appended to the path.
  int path_room(int count);
  int path_append(int type, double x, double y, uint8_t closed = 0);

  // The number of an integer or real operand.
  static bool number_of(const pdf_obj_s* entry, double* out);
  // One number operand: 0, 0x81000001 past the list's end, 0x81000002 for
  // another kind.
  static int number_operand(const pdf_obj_s* entry, double* out);
  // The operand list of the running operator list: the entry at an index,
  // or null past its end.
  const pdf_obj_s* operand(int index) const {
    return index >= 0 && index < command_count ? command_objects + index : nullptr;
  }
  pdf_line_s* path_entry(int index) { return static_cast<pdf_line_s*>(path.acd.pointer) + index; }
  int path_length() const { return path.acd.pointer ? path.acd.used : 0; }
  pdf_line_s* clip_entry(int index) { return static_cast<pdf_line_s*>(clip_stack.acd.pointer) + index; }
  int clip_stack_length() const { return clip_stack.acd.pointer ? clip_stack.acd.used : 0; }
  int gs_depth() const { return gs_stack.acd.pointer ? gs_stack.acd.used : 0; }

  int32_t self_size = int32_t(sizeof(pdf_to_pdf_image));
  int32_t self_zero = 0;
  pdf_page_image page_image;
  iStream* input = nullptr;
  void* output_stream = nullptr;
  uint64_t output_param = 0;
  progress* progress_window = nullptr;
  pdf_to_objects own_store;
  pdf_to_objects* store = &own_store;
  // The store's object table, looked up at each call: a parse on request
  // may move the table, so no address of it is kept.
  pdf_obj_s* object_table() { return store && store->object_count() > 0 ? store->obj(0) : nullptr; }
  // Objects parsed on request while a page was being read, after its
  // objects had been loaded: 0 unless a reader went past what
  // load_page_objects reached.
  int32_t late_parses = 0;
  // TJ numbers that followed no string (and those after empty strings),
  // in thousandths of text space, since the last string shown or line
  // placed: the text matrix does not take them, the next string's record
  // notes them as its lead shift (lead_shift_ems while output_text runs).
  double skipped_tj_shift = 0;
  double lead_shift_ems = 0;
  mem_object page_list;
  mem_object* page_list_in_use = &page_list;
  pdf_page_s* pages = nullptr;
  int32_t subclass_mode = 0;
  int32_t ignore_clipping = 0;
  int32_t skip_image_data = 0;
  // Made only when something draws on it; nothing of the interpreter does.
  win::HDC memory_dc = nullptr;
  mem_object* fonts_table = nullptr;
  class log own_log;
  class log* message_log = &own_log;
  uint32_t warned = 0;
  mem_object content;
  mem_object stream_data;
  pdfstr_to_cmds* commands = nullptr;
  pdf_obj_s* command_objects = nullptr;
  int32_t command_count = 0;
  pdf_resources_s resources{-1, -1, -1, -1, -1, -1, -1, -1};
  uint32_t state_flags = 0;
  pdf_gs_s gs{};
  mem_object gs_stack;
  pdf_matrix_s text_matrix{1, 0, 0, 1, 0, 0}, line_matrix{1, 0, 0, 1, 0, 0}, rendering_matrix{1, 0, 0, 1, 0, 0};

  // The current font.
  char font_name[256] = {};
  char font_face[256] = {};
  char font_family[256] = {};
  int32_t font_kind = 0;
  int32_t descendant_kind = 0;
  int32_t first_char = 0, last_char = 65534;
  double default_width = 0;
  double average_width = 1.0;
  int32_t descendant_font = -1;
  int32_t widths[PDF_FONT_CODES];
  int32_t font_weight = 0, font_flags = 0, font_file = -1;
  int32_t font_object = -1;

  // The current font's code tables.
  int32_t code_table_loaded = 0;
  uint16_t code_table[256] = {};
  uint16_t to_unicode[PDF_FONT_CODES];
  uint16_t to_unicode_second[PDF_FONT_CODES];
  uint8_t to_unicode_mapped[256] = {};
  // The codes of to_unicode and to_unicode_second that may hold other than
  // 63 and 0 (none when the low is past the high).
  int32_t to_unicode_low = PDF_FONT_CODES, to_unicode_high = -1;
  // The maps read so far from the ToUnicode streams of the store's document.
  std::vector<pdf_tounicode_map_s> tounicode_cache;
  const pdf_to_objects* tounicode_cache_store = nullptr;
  size_t tounicode_cache_bytes = 0;
  int32_t cid_to_gid_loaded = 0;
  mem_object cid_to_gid;
  gtm glyph_names;
  gtm embedded_glyph_names;
  mem_object encoding_cache;
  pdfstr_to_cmap cmap_reader;
  mem_object cmap_data;

  // The decoded data of the function stream read last.
  mem_object function_data;
  int32_t function_data_object = -1;

  // The current path.
  mem_object path;
  double current_x = 0, current_y = 0;
  int32_t subpath_count = 0;
  int32_t pending_clip = 0;

  // The clip.
  mem_object clip_stack;
  win::HRGN clip_region = nullptr;
  mem_object clip_points;
  int32_t clip_counter = 0;
  int32_t clip_region_id = -1;
  // The clip stack entries the cached region was built from; a clip added
  // on top of them is intersected into it, -1 when it must be built anew.
  int32_t clip_region_length = -1;

 protected:
  // The bytes of a string or name entry of the operator list.
  const char* command_data(const pdf_obj_s* entry) const;
  // Reads `count` number operands from `first`: 0, or the operand code.
  int read_numbers(int first, int count, double* out);
  // The value of a dictionary entry or array element of the object store,
  // references followed.
  int store_value(int index);
  int list_depth = 0;
  // Forms painted inside one another; stitching functions inside one
  // another; calculator procedures inside one another.
  int form_depth = 0;
  int function_depth = 0;
  int ps_depth = 0;
  int cs_depth = 0;

 private:
  int dispatch(int code, int first);
  int set_colour(bool stroke, int kind, int count, int first);
  int set_colour_space(bool stroke, int first);
  int set_colour_components(bool stroke, int first, bool extended);
  int subpath_start_index();
  int start_subpath_if_needed();
  int paint(int kind, bool close);
  int add_clip_polygon(int first_point, int count, int rule, win::HRGN* union_region);
  int show_with_adjustment(int string, double adjustment);
  int next_line();
  int load_fonts_from_xobject(int dictionary, std::vector<int>* visited);
  int load_cs_calibrated(int array, const char* family, int* kind, uint32_t* initial, pdf_colext_s* ext);
  int load_cs_indexed(int array, int* kind, uint32_t* initial, pdf_colext_s* ext);
  int load_cs_element(int element, int* kind, uint32_t* initial, pdf_colext_s* ext, int not_space_code);
  int load_image_space(int stream, int* kind, pdf_colext_s* ext);
  int separation_samples(int width, int height, int bits, pdf_colext_s* ext, mem_object* data);
  pdf_to_pdf_image* parent_interpreter = nullptr;
};

// A converter that keeps every page record and message: what a run of the
// interpreter yields, for checks and for the command-line peer.
class pdf_page_recorder : public pdf_to_pdf_image {
 public:
  pdf_page_recorder();
  ~pdf_page_recorder() override;
  int stream_to_image(const char* title) override;
  int pdf_page_image_to_image(int page) override;
  int log_error(int id, ...) override;

  struct page_copy {
    int index;
    pdf_page_s page;
    pdf_page_image* record;
  };
  // Copies of the records of the interpreted pages, in order.
  page_copy* recorded(int n) { return static_cast<page_copy*>(records.acd.pointer) + n; }
  int recorded_count() const { return records.acd.pointer ? records.acd.used : 0; }
  // When 0, only the counts of the entries' kinds are kept.
  int keep_records = 1;
  // Counts over all pages: of each entry kind, and of distinct clips.
  int64_t kind_counts[13] = {};
  int64_t clip_records = 0;
  // The run's mode for stream_to_image.
  int run_mode = 0;
  class log messages;

 private:
  mem_object records;
};
