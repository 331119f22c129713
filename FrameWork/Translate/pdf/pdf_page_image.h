// The record of one interpreted page: every text piece, painted path,
// image and shading with a copy of the graphics and text state at its
// output and the clip in force; consolidation (sorting, content bounds,
// baselines, text runs, rule pairs) and the readers of text runs. The
// converters read the record after each page, so its layouts cross
// libraries.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"

// A function of a colour space's tint transform: its type, its objects and
// the members of its type.
struct pdf_func_s {
  int32_t type, stream, domain, range, inputs, outputs;
  union {
    struct {
      int32_t size, bits_per_sample, order, encode, decode;
    } sampled;
    struct {
      int32_t c0, c1;
      double exponent;
    } exponential;
    struct {
      int32_t functions, bounds, encode;
    } stitching;
  };
};
static_assert(sizeof(pdf_func_s) == 48, "a function record is 48 bytes");

// The extension of a colour space: calibration values or an Indexed
// palette ({blue, green, red} per index), and a tint transform.
struct pdf_colext_s {
  union {
    uint8_t palette[768];
    struct {
      double white_point[3], black_point[3];
      double gamma[3];  // CalGray: the first; Lab: range (with the matrix's first)
      double matrix[9];
    } calibration;
  };
  uint8_t highest_index;
  pdf_func_s tint_transform;
  uint8_t tint_flags;
  uint8_t tint_inputs;
};
static_assert(sizeof(pdf_colext_s) == 832, "a colour extension is 832 bytes");

// The graphics state; copied whole (save, restore, output), so it holds no
// pointers.
struct pdf_gs_s {
  pdf_matrix_s ctm;
  int32_t clip_length, clip_id;
  int32_t stroke_space, fill_space;
  pdf_colext_s stroke_ext, fill_ext;
  uint32_t stroke_rgb, fill_rgb;  // red in the low byte, then green, then blue
  double char_spacing, word_spacing, horizontal_scale, leading;
  int32_t font_object, reserved_1;
  double font_size;
  int32_t render_mode, reserved_2;
  double rise;
  int32_t text_knockout, reserved_3;
  double line_width;
  int32_t line_cap, line_join;
  double miter_limit;
  int32_t dash_array, dash_source, dash_phase, rendering_intent, stroke_adjust, blend_mode, soft_mask, reserved_4;
  double stroke_alpha, fill_alpha;
  int32_t alpha_is_shape, stroke_overprint, fill_overprint, overprint_mode;
  uint8_t reserved_5[16];
  double flatness, smoothness;
};
static_assert(sizeof(pdf_gs_s) == 1928, "a graphics state is 1928 bytes");

// Segment types of pdf_line_s, with the two marks of paired rules.
constexpr int32_t PDF_LINE_MOVE = 0;
constexpr int32_t PDF_LINE_LINE = 1;
constexpr int32_t PDF_LINE_CURVE = 2;
constexpr int32_t PDF_LINE_SPACER = 3;
constexpr int32_t PDF_LINE_RULE_FIRST = 4;
constexpr int32_t PDF_LINE_RULE_SECOND = 5;

// One segment of a path, of the clip stack or of the page record.
struct pdf_line_s {
  int32_t type;
  int32_t subpath;
  uint8_t closed;
  double x, y;
  double x1, y1, x2, y2;  // a curve's control points
};
static_assert(sizeof(pdf_line_s) == 64, "a path segment is 64 bytes");

// The state stored with each entry.
struct pdf_pi_state_s {
  pdf_gs_s gs;
  uint32_t state_flags;
  char font_name[64];
  char font_face[64];
  int32_t size10;
  double width_scale;
  int32_t font_weight, font_flags, font_file, reserved_1;
  double angle;
  int32_t clip_index, reserved_2;
};
static_assert(sizeof(pdf_pi_state_s) == 2104, "an entry state is 2104 bytes");

// Entry kinds.
constexpr uint8_t PDF_PI_TEXT = 0;
constexpr uint8_t PDF_PI_TEXT_RUN = 1;
constexpr uint8_t PDF_PI_STROKE = 2;
constexpr uint8_t PDF_PI_FILL = 3;
constexpr uint8_t PDF_PI_FILL_STROKE = 4;
constexpr uint8_t PDF_PI_FILL_EO = 5;
constexpr uint8_t PDF_PI_FILL_STROKE_EO = 6;
constexpr uint8_t PDF_PI_IMAGE = 7;
constexpr uint8_t PDF_PI_IMAGE_NOT_DECODED = 8;
constexpr uint8_t PDF_PI_IMAGE_FAILED = 9;
constexpr uint8_t PDF_PI_STENCIL = 10;
constexpr uint8_t PDF_PI_MASK = 11;
constexpr uint8_t PDF_PI_SHADE = 12;

// Entry flag bits: text whose baseline consolidation moved; an image with
// a mask index.
constexpr uint8_t PDF_PI_MOVED = 0x01;
constexpr uint8_t PDF_PI_HAS_MASK = 0x08;
// The state flag of two-byte text codes.
constexpr uint32_t PDF_PI_TWO_BYTE_TEXT = 0x10;

struct pdf_pi_entry_s {
  uint8_t kind;
  uint8_t flags;
  double unaligned_y;
  double x, y, width, height;
  double value_6, value_7;  // text: advance in x and y; images: pixels; paths: the extent again
  int32_t data_offset;      // paths: the first point in the path point table
  int32_t data_length;      // text: bytes of text; paths: points; images and shadings: bytes
  int32_t glyph_count;      // text: glyphs; images: mask index or -1
  int32_t glyph_data_length;
  pdf_pi_state_s state;
};
static_assert(sizeof(pdf_pi_entry_s) == 2184, "a page entry is 2184 bytes");

// A clip region in force for some entries, with its path in the data area:
// the segments, then one fill-rule byte per segment.
struct pdf_pi_clip_s {
  win::RECT box;
  int32_t region_type;
  int32_t clip_id;
  int32_t data_offset;
  int32_t point_count;
};
static_assert(sizeof(pdf_pi_clip_s) == 32, "a clip record is 32 bytes");

// A horizontal rule found by consolidation.
struct pdf_pi_rule_s {
  int32_t point;
  double left, bottom, right, top;
  double line_width;
  int32_t line_cap;
  uint32_t stroke_rgb;
};
static_assert(sizeof(pdf_pi_rule_s) == 56, "a rule record is 56 bytes");

// Region types of the clip box query.
constexpr int32_t PDF_REGION_NONE = 1;
constexpr int32_t PDF_REGION_SIMPLE = 2;
constexpr int32_t PDF_REGION_COMPLEX = 3;
// The clip box without a region: 36 inches of points each way, times 1000.
constexpr int32_t PDF_NO_CLIP_EXTENT = 2592000;

// The data area of one page holds at most this much: every clip record
// copies the clip path in force, so a page that clips again and again
// without restoring would otherwise grow it without end.
constexpr int64_t PDF_PI_MAX_DATA_BYTES = 256 * 1024 * 1024;

// The limit of what a run reader copies, its two closing zero bytes
// included.
constexpr int PDF_PI_RUN_BYTES = 2097151;

class big_buffer;
class text_unicode;

class pdf_page_image {
 public:
  pdf_page_image();
  pdf_page_image(const pdf_page_image& other);
  pdf_page_image& operator=(const pdf_page_image&) = delete;
  ~pdf_page_image();

  int start_page(const win::RECT& page_box, int page_scale);
  void set_clipping_source(mem_object* clip_path, const win::RECT& box, int type);

  int add_text_object(double x, double y, double advance_x, double advance_y, double width, double height,
                      const char* text, int text_length, int glyph_count, const uint8_t* clip_bytes,
                      const double* widths, const double* char_widths, const double* heights,
                      const double* char_heights, const void* glyph_data, int glyph_data_length,
                      const pdf_pi_state_s* state);
  int add_path_object(int kind, int point_count, const pdf_line_s* points, const pdf_pi_state_s* state);
  int add_image_object(int kind, double x, double y, int pixel_width, int pixel_height, double width, double height,
                       const void* data, int data_length, const pdf_pi_state_s* state, int image_flags,
                       int mask_index);
  int add_shade_object(double x, double y, double width, double height, const void* shade, int shade_length,
                       const pdf_pi_state_s* state);
  int add_clipping_data(const pdf_pi_state_s* state, int* clip_index);

  int consolidate_page(int level);

  // Readers of a text piece and the pieces that continue its run (the
  // entry must be of kind 0, else ERROR_PARAMETER): each part of the run's
  // pieces one after the other with two zero bytes after the end, the
  // number of bytes copied, or ERROR_OVERFLOW past PDF_PI_RUN_BYTES. When
  // the record is vertical and no_swap is 0, widths and heights trade
  // places.
  int get_text_data(int index, big_buffer& out);
  int get_clip_data(int index, big_buffer& out);
  int get_width_data(int index, big_buffer& out, int no_swap = 0);
  int get_cwidth_data(int index, big_buffer& out, int no_swap = 0);
  int get_height_data(int index, big_buffer& out, int no_swap = 0);
  int get_cheight_data(int index, big_buffer& out, int no_swap = 0);
  // The piece's glyph data, or null.
  const char* get_glyph_pointer(int index);
  int get_text_size(int index, double* width, double* height);
  // The run's length in characters; the counts asked for (any pointer may
  // be null) and the average character width (height when vertical).
  int get_text_length(int index, int* word_spaces, int* digits, int* brackets, int* periods, double* average_width,
                      int* leading_space);
  int is_text_wordspace(int index);
  // The run's text as 16-bit characters, those at or below 32 as spaces:
  // the number of characters, or ERROR_EOD past the buffer. Other kinds
  // give an empty text and 0.
  int get_text_actual(int index, text_unicode& out);

  static int sort_entries(const pdf_pi_entry_s* first, const pdf_pi_entry_s* second);
  // The same order for two indexes into the entry table of a record.
  static int sort_entries_ia(int first, int second, pdf_page_image* record);
  static int sort_lines(const pdf_pi_rule_s* first, const pdf_pi_rule_s* second);

  static bool double_equals(double a, double b, double tolerance);
  static bool double_lesseq(double a, double b, double tolerance);
  static bool double_greatereq(double a, double b, double tolerance);
  static bool double_less(double a, double b, double tolerance);
  static bool double_greater(double a, double b, double tolerance);

  pdf_pi_entry_s* entry(int index) { return static_cast<pdf_pi_entry_s*>(entries.acd.pointer) + index; }
  int entry_count() const { return entries.acd.pointer ? entries.acd.used : 0; }
  pdf_line_s* point(int index) { return static_cast<pdf_line_s*>(path_points.acd.pointer) + index; }
  pdf_pi_clip_s* clip(int index) { return static_cast<pdf_pi_clip_s*>(clips.acd.pointer) + index; }
  int clip_count() const { return clips.acd.pointer ? clips.acd.used : 0; }
  pdf_pi_rule_s* rule(int index) { return static_cast<pdf_pi_rule_s*>(lines.acd.pointer) + index; }
  int rule_count() const { return lines.acd.pointer ? lines.acd.used : 0; }
  const char* data() const { return static_cast<const char*>(data_area.acd.pointer); }

  // A shift the file asks for before the text entry added last, which the
  // interpreter does not apply (TJ numbers that follow no string), in ems
  // along the text: the page text reads it as a word space. Kept beside the
  // entries, keyed by their data offset, so the records keep their layout.
  void note_lead_shift(double ems);
  // The shift noted for a text entry, 0 for none.
  double lead_shift(const pdf_pi_entry_s& e) const;

  int32_t size = int32_t(sizeof(pdf_page_image));
  mem_object* clipping_source = nullptr;
  win::RECT clip_box{-PDF_NO_CLIP_EXTENT, PDF_NO_CLIP_EXTENT, PDF_NO_CLIP_EXTENT, -PDF_NO_CLIP_EXTENT};
  int32_t region_type = PDF_REGION_NONE;
  mem_object entries;
  mem_object data_area;
  mem_object clips;
  win::RECT page_box{0, 15840, 12240, 0};
  int32_t scale = 20;
  double content_left = 0, content_top = 0, content_right = 0, content_bottom = 0;
  int32_t text_rotation = -1;
  int32_t vertical = 0;
  mem_object path_points;
  mem_object lines;

 private:
  int run_end(int index);
  int copy_run_part(int index, int part, big_buffer& out);
  int new_entry(int kind, const pdf_pi_state_s* state, pdf_pi_entry_s** out);
  int append_data(const void* bytes, int count, int* offset);
  void note_text_rotation(double angle);
  // The clip record of each clip id on the page.
  std::unordered_map<int32_t, int32_t> clip_lookup;
  // Text entries' data offsets (rising as entries are added) with their
  // lead shifts.
  std::vector<std::pair<int32_t, float>> lead_shifts;
  void sort_page();
  int find_rules();
};
