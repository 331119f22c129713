// PDF to HTML: the converter, a page interpreter whose pages are cut into
// zones (paragraphs, hanging paragraphs, tables, page columns, rules and
// images) and written through the HTML writer into a string pool that goes
// to the output stream page by page; pictures become numbered image files
// beside the output.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Translate/conversion/conversion_options.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"

class gdi_object;
class gdid2d_object;
class oStream;
class pdf_to_html;

// Zone kinds.
constexpr uint8_t PTH_ZONE_REMOVED = 0;
constexpr uint8_t PTH_ZONE_PARA = 1;
constexpr uint8_t PTH_ZONE_HANG = 2;
constexpr uint8_t PTH_ZONE_TABLE = 3;
constexpr uint8_t PTH_ZONE_ROW = 4;
constexpr uint8_t PTH_ZONE_LEAD_COLUMN = 5;
constexpr uint8_t PTH_ZONE_COLUMN = 6;
constexpr uint8_t PTH_ZONE_TABLE_ROW = 7;
constexpr uint8_t PTH_ZONE_PAGE_COLUMN = 8;
constexpr uint8_t PTH_ZONE_RULE = 9;
constexpr uint8_t PTH_ZONE_IMAGE = 10;

// The conversion flag of a body fragment: no document head and foot.
constexpr uint32_t PTH_FLAG_NO_HEAD_FOOT = 0x100000;
// Images whose bitmaps are larger are written at the end of their page.
constexpr int PTH_LARGE_IMAGE_BYTES = 0x1FFFF;
// Table zones are added to a page again and again at most this deep.
constexpr int PTH_MAX_EXPORT_DEPTH = 10;
// Most zones one page may hold; past it a region adds no more.
constexpr int PTH_MAX_ZONES = 65536;

struct pdfth_rect_s {
  double left, right, top, bottom;
};

// A rectangle in tenths of a point.
struct pdfth_rect10_s {
  int64_t left, top, right, bottom;
};

// A drawn path as an integer region in tenths of a point: its outline
// rings (a stroke widened to its outline, a fill its own figures) and the
// box around them.
struct pdfth_region_s {
  std::vector<std::vector<std::pair<int64_t, int64_t>>> rings;
  int64_t left = 0, bottom = 0, right = 0, top = 0;
  bool empty() const { return rings.empty(); }
  // The box of the part inside `r` (x0 <= x1, y0 <= y1), false when none.
  bool clip_box(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t out[4]) const;
};

// One zone path: the zone it was loaded for (-1: zoning's region), its
// region in the page's region list and its page entry.
struct pdfth_path_s {
  int32_t zone;
  int32_t region;
  int32_t entry;
};

struct pdfth_zone_s {
  double left;
  double right;
  double top;
  double bottom;
  uint8_t kind;
  int32_t parent;
  int32_t table_part;
  uint32_t resolution_flags;
  uint16_t resolution;
  pdfth_rect_s exclusions[4];
  uint8_t exclusion_count;
  int32_t content_first;
  int32_t content_end;
  uint32_t overlap_flags;
  int32_t owner;
};

// One text line of a zone. The item runs are indexes into the page's work
// lists, -1 for none.
struct pdfth_tl_s {
  int32_t first;
  int32_t last;
  int32_t consumed;
  double left;
  double right;
  double bottom;
  double height;
  double space_above;
  double space_below;
  int32_t underlines;
  int32_t strikes;
  int32_t superscripts;
  int32_t subscripts;
  int32_t inline_images;
  int32_t gaps;
  int16_t char_count;
  int16_t space_count;
  int16_t digit_count;
  int16_t paren_count;
  int16_t point_count;
  int32_t leading_space;
};

// A blank span across a text line.
struct pdfth_gap_s {
  double x0, x1;
  int32_t last;
};

// The characters of a text entry as the line tools read them.
struct pdfth_chars_s {
  const unsigned char* text;
  int count;           // characters
  int two_byte;        // 1: big-endian pairs
  // The width tables stand at any byte offset in the page's data: their
  // values are copied out.
  const char* advances;
  const char* glyph_widths;
  int widths;          // width values available
  double advance(int n) const { return read_double(advances, n); }
  double glyph(int n) const { return read_double(glyph_widths, n); }
  static double read_double(const char* table, int n) {
    double v;
    std::memcpy(&v, table + size_t(n) * sizeof(double), sizeof v);
    return v;
  }
  bool space(int n) const {
    return two_byte ? text[2 * n] == 0 && text[2 * n + 1] == ' ' : text[n] == ' ';
  }
  unsigned code(int n) const { return two_byte ? unsigned(text[2 * n]) << 8 | text[2 * n + 1] : text[n]; }
};

// A superscript or subscript item: an entry of a folded line, written after
// the receiving line's entry at `position` (-1: before its first).
struct pdfth_subsup_s {
  int32_t entry;
  int32_t position;
  int32_t last;
};

// An image zone placed in a line: written before the line's entry at
// `position`, floated beside the text when `after_line`.
struct pdfth_ii_s {
  int32_t zone;
  int32_t position;
  int32_t last;
  int32_t after_line;
};

// The work list of text lines that zoning grows by 512 on overflow.
constexpr int PTH_LINE_BLOCK = 512;
// Most lines a table is analysed from and one table column or row is
// written from.
constexpr int PTH_TABLE_LINES = 768;
constexpr int PTH_TABLE_EXPORT_LINES = 512;
// Most boundaries between table columns.
constexpr int PTH_MAX_BOUNDARIES = 255;
// Most lines one zone is built into.
constexpr int PTH_MAX_LINES = 65536;

struct pdfth_image_s {
  int32_t pool_offset;
  int32_t length;
  char file_name[4096];
  int32_t width;
  int32_t height;
  int32_t display_width;
  int32_t display_height;
  uint16_t dpi;
  int32_t flags;
};

// One page of the conversion: a copy of the interpreted page with its zones.
// Moves the text pieces of a page record by the TJ shifts noted before
// their first strings, and the pieces that go on from their pens with them.
void pdf_place_lead_shifts(pdf_page_image* page);

class pdf_html_page : public pdf_page_image {
 public:
  pdf_html_page();
  explicit pdf_html_page(const pdf_page_image* record);
  explicit pdf_html_page(const pdf_html_page* other);
  pdf_html_page(const pdf_html_page& other);
  pdf_html_page& operator=(const pdf_html_page&) = delete;
  virtual ~pdf_html_page();

  // Zoning.
  virtual int auto_zone_region(pdfth_zone_s* region, bool reset, bool clip);
  virtual int auto_zone_guess_zone(pdfth_zone_s* zone);
  virtual int auto_zone_table(pdfth_zone_s* zone, int find_columns, int find_rows, void* lines, int count);
  virtual int add_zone(const pdfth_zone_s* zone);
  // Export.
  virtual int page_to_html(html_code* writer, pdf_to_html* owner, int depth);
  virtual int pth_export_zones(html_code* writer, int column);
  virtual int apply_rotate();

  int auto_zone();
  int auto_zone_page();
  int calculate_margins(html_code* writer);
  int process_image(int zone);
  // Copies the part of the painted page (in `source`) under a zone of a
  // page turned upright into `copy` (width × height pixels), turned
  // upright with the page's text.
  int copy_turned(win::HDC source, win::HDC copy, const pdfth_zone_s& upright, int width, int height);
  int process_image_is_raster(int zone);

  // Painting: cached pens and brushes (index, or ERROR_OVERFLOW when the
  // object was left in spare_handle for the caller to delete after use).
  int get_pen(int style, int width, COLORREF color, int style_count, const DWORD* styles);
  int get_pen_simple(int width, COLORREF color);
  int get_brush(COLORREF color);
  void release_paint_objects();
  void release_page_bitmap();
  int load_zone_content(pdfth_zone_s* zone, int page_clip);
  int add_zone_content(int index);
  static int do_zones_overlap(const pdfth_zone_s* a, const pdfth_zone_s* b, int margin);
  int az_is_path_drawn_image(const pdf_pi_entry_s* entry);
  // Moves the zone's bottom down onto the first drawn path within `depth`
  // points below it.
  int az_expand_zone_to_path(pdfth_zone_s* zone, double depth);

  // Text lines.
  // A line's runs sorted across it, its left and right edges again.
  void order_line_runs(pdfth_tl_s* line);
  bool run_holds_ink(int index);
  int get_text_lines(pdfth_zone_s* zone, pdfth_tl_s* lines, int* count, double* average_pitch,
                     double* average_width, int capacity, double tolerance, int mode);
  static double get_text_lines_left_avg(const pdfth_tl_s* lines, int count, int mode);
  static double get_text_lines_right_avg(const pdfth_tl_s* lines, int count, int mode);
  static double get_text_lines_spacing_avg(const pdfth_tl_s* lines, int count, int mode);
  // Builds the zone's lines into a growing list: 0 or an error.
  int build_lines(pdfth_zone_s* zone, std::vector<pdfth_tl_s>* lines, int* count, double* pitch, double* width,
                  int mode);
  int load_space_map(const pdfth_zone_s* zone, pdfth_tl_s* line, double* average_width);
  int find_supersub_lines(pdfth_tl_s* lines, int count, double average_pitch, double average_width);
  static int fsl_add_items(mem_object* list, int chain_start, int position, int first, int last);
  int write_line_subsup(html_code* writer, const pdfth_tl_s* line, int position);
  // Marks the entries of the lines that stand on an underline or under a
  // strike-through drawn in the zone.
  int translate_underlines(const pdfth_zone_s* zone, pdfth_tl_s* lines, int count);
  // 1 when the line's entry `k` (a zone content index) is underlined, 2
  // when struck through, else 0.
  int line_rule_mark(const pdfth_tl_s* line, int k) const;
  // Places the small image zones that overlap the zone in its lines.
  int find_inline_images(const pdfth_zone_s* zone, pdfth_tl_s* lines, int count, double average_pitch);
  int export_image_inline(html_code* writer, int zone, int float_flag, double left_bound, double right_bound);
  pdfth_gap_s* gap(int index) { return static_cast<pdfth_gap_s*>(space_map.acd.pointer) + index; }
  int gap_count() const { return space_map.acd.pointer ? space_map.acd.used : 0; }
  // The characters of a page entry.
  pdfth_chars_s entry_chars(int entry_index);
  static int az_get_text_probabilities(const char16_t* text, int* paragraph, int* table, int* hanging);
  int az_get_raw_text(const pdfth_tl_s* lines, int a, int b, std::u16string* out, double space_width);
  int az_get_raw_text(const pdfth_tl_s* line, std::u16string* out, double space_width);
  int az_expand_image_to_text(pdfth_zone_s* zone, pdfth_tl_s* lines, int count);
  // `wide`, when given, gets the number of the line's gaps at least one
  // and a half average characters wide.
  int score_line(const pdfth_zone_s& zone, pdfth_tl_s* lines, int n, int* p, int* t, int* h, int* big,
                 int* wide = nullptr);
  int zone_text_lines(pdfth_zone_s* region, pdfth_tl_s* lines, int count, double pitch, double glyph,
                      double spacing, int first);

  // Table analysis: the boundaries between columns (ascending, ended by a
  // value below the zone's left edge).
  int azt_get_text_columns(pdfth_tl_s* lines, int count, const pdfth_zone_s* zone, double* boundaries, double step);
  static int azt_get_line_columns(const pdfth_zone_s*, double*) { return 0; }
  int azt_get_text_cols_p1(pdfth_tl_s* lines, int count, const pdfth_zone_s* zone, double* boundaries, double step,
                           float fraction, int line_count);
  int azt_get_text_cols_p2(pdfth_tl_s* lines, int count, const pdfth_zone_s* zone, double* boundaries, double step);
  int azt_get_text_cols_p2(pdfth_tl_s* lines, int count, double start, double end, double zone_left,
                           double* boundaries, double step, float fraction, int line_count);
  // Table export.
  int export_table(html_code* writer, int zone);
  int export_table_cleanup(html_code* writer);
  int export_table_get_colspan(double x, int column, const int* columns, int column_count, const pdfth_tl_s* line);
  int export_table_get_bordersfills(const pdfth_zone_s* table, html_code* writer, const int* columns, int first,
                                    int span, const int* rows, int row, int column_count, int row_count);
  static int exp_tab_sort_cols(void* context, const void* first, const void* second);
  static int exp_tab_sort_rows(void* context, const void* first, const void* second);

  // Rules, images and page columns.
  int export_rule(html_code* writer, int zone);
  int export_image(html_code* writer, int zone);
  int export_page_column(html_code* writer, int zone);
  // Zone paths.
  int load_zone_paths(const pdfth_zone_s* zone, int index);
  int load_zone_paths(int index);
  int cleanup_zone_paths();
  int zone_path_count() const { return zone_paths.acd.pointer ? zone_paths.acd.used : 0; }
  pdfth_path_s* zone_path(int n) { return static_cast<pdfth_path_s*>(zone_paths.acd.pointer) + n; }
  int get_border_for_rect(hc_border_s* border, const pdf_pi_entry_s* path, int64_t position, int64_t* last_position,
                          int* state, int64_t thickness, const pdfth_rect10_s& rect);
  // Borders and background of a rectangle in tenths of a point (y upward:
  // top holds the lower edge) from the zone paths.
  int get_borders_for_rect(hc_style_s* style, const pdfth_rect10_s& rect, int64_t minimum_area, int page_fill,
                           pdfth_rect10_s* found);

  // Paragraph export.
  int export_para(html_code* writer, int zone);
  int export_para_hang(html_code* writer, int zone);
  // A run's text with its continuations, spaces where the glyphs leave a
  // word gap.
  // With `starts`, the pen position of each character written.
  int run_text(int index, std::u16string* out, std::vector<double>* starts = nullptr);
  int write_line_entries(html_code* writer, const pdfth_tl_s* line, bool hanging, std::u16string* last_text);
  int get_style_for_text(const pdf_pi_entry_s* entry, std::string* css);
  uint32_t pdf_to_pt_margin(double length, int zone);
  uint32_t pdf_to_pt_margin_top(double length, int zone);
  uint32_t pdf_to_pt_indent(double length, int zone);

  uint32_t pdf_to_pt(double length) const;
  uint32_t pdftu_to_pt(double length, const pdf_gs_s* state) const;

  // The sort orders (context first).
  static int sort_zones(void* context, const void* first, const void* second);
  static int sort_zone_data(void* context, const void* first, const void* second);
  static int sort_zone_data_az(void* context, const void* first, const void* second);
  static int sort_zone_data_ln(void* context, const void* first, const void* second);
  static int compare_doubles(void* context, const void* first, const void* second);
  static int compare_doubles_delta(void* context, const void* first, const void* second);

  pdfth_zone_s* zone(int index) { return static_cast<pdfth_zone_s*>(zones.acd.pointer) + index; }
  int zone_count() const { return zones.acd.pointer ? zones.acd.used : 0; }
  int32_t* content_index(int index) { return static_cast<int32_t*>(zone_content.acd.pointer) + index; }
  int content_count() const { return zone_content.acd.pointer ? zone_content.acd.used : 0; }
  // Removes the zones of kind 0 from `first` on, keeping the order.
  void delete_removed_zones(int first);
  void delete_zone(int index);

  pth_options_s options_copy{};
  pth_options_s* options = &options_copy;
  // The painted page and the painting's object caches; never copied.
  win::HBITMAP page_bitmap = nullptr;
  int32_t page_bitmap_width = 0, page_bitmap_height = 0;
  struct pen_key_s {
    int32_t style, width;
    COLORREF color;
  };
  win::HPEN pen_handles[10]{};
  pen_key_s pen_keys[10]{};
  int32_t pen_count = 0;
  win::HBRUSH brush_handles[10]{};
  COLORREF brush_keys[10]{};
  int32_t brush_count = 0;
  win::HGDIOBJ spare_handle = nullptr;
  pdf_to_html* converter = nullptr;
  mem_object zones;
  mem_object zone_content;
  mem_object superscripts, subscripts, rule_marks, space_map;
  double current_y = 0;
  int32_t break_pending = 0;
  int32_t column_count = 0;
  int32_t column_index = 0;
  mem_object inline_images, zone_paths;
  std::vector<pdfth_region_s> path_regions;
  // 1 while the page is turned upright; the page number written.
  int32_t rotated = 0;
  int32_t page_number = 0;
  int32_t exporting = 0;
  // A space is owed before the next text written.
  bool space_pending = false;
  // The average glyph width of the zone being written.
  double export_glyph_width = 0;
  // The bounds inline images of the zone being written float against.
  double inline_left = 0, inline_right = 0;
  // Where the ink of the run read last by run_text ends.
  double last_ink_end = 0;
  double last_ink_em = 1;  // the size of the glyph whose ink ends there

 private:
  int write_break_paragraph(html_code* writer);
  void clear_zone_marks();
  void release_work_lists();
  void content_box(double* left, double* right, double* top, double* bottom);
  html_code* export_writer = nullptr;
};

class pdf_to_html : public pdf_to_pdf_image {
 public:
  pdf_to_html();
  ~pdf_to_html() override;
  pdf_to_html(const pdf_to_html&) = delete;
  pdf_to_html& operator=(const pdf_to_html&) = delete;

  int stream_to_image(const char* title) override;
  int pdf_page_image_to_image(int page) override;
  int log_error(int id, ...) override;
  int pdf_page_image_to_image(int page, pdf_html_page* page_object);

  int set_default_options();
  int export_images(int mode);
  int add_image(int width, int height, const unsigned char* bytes, int length);
  // The name the converter's image files are numbered from (sub-folder,
  // base name and extension), for messages about a picture that got none.
  std::string image_sequence_name() const;
  int setup_paint(gdi_object* target, int percent, mem_object* font_store);

  // Page painting into the page object's page_bitmap.
  int set_map_mode(win::HDC dc);
  int set_map_mode_trans(win::HDC dc);
  int paint_page_contents(int page, pdf_html_page* page_object);
  // The drawing object a painting draws through (a fresh gdid2d_object).
  virtual std::unique_ptr<gdid2d_object> paint_make_target();
  int paint_page_text(pdf_html_page* page_object, const win::RECT& rect, int entry);
  int paint_page_line(pdf_html_page* page_object, const win::RECT& rect, int entry);
  int paint_page_shape(pdf_html_page* page_object, const win::RECT& rect, int entry, bool nested);
  int paint_page_image(pdf_html_page* page_object, const win::RECT& rect, int entry);
  // A picture or stencil under a turning or slanting matrix: drawn upright,
  // then each page pixel of its parallelogram takes the pixel it falls on
  // (the window layer stretches bitmaps only along the axes).
  int paint_page_image_turned(pdf_html_page* page_object, const win::RECT& rect, int entry, BYTE* bits);
  int paint_page_setup_clip(pdf_html_page* page_object, const win::RECT& rect, int entry);
  int paint_page_setup_transform(pdf_html_page* page_object, int entry);
  int paint_page_setup_pen(pdf_html_page* page_object, int entry, win::HPEN* pen);
  int paint_page_setup_brush(pdf_html_page* page_object, int entry, win::HBRUSH* brush);
  // The entry's font: 0, or ERROR_OVERFLOW for a font not cached (deleted
  // by the caller after use); a font not among the records is the stock
  // fixed-pitch font.
  int paint_page_setup_font(pdf_html_page* page_object, int entry, win::HFONT* font, int* record_index);
  static int paint_page_setup_font(gdi_object* target, pdfrc_font_s* record, int size, int weight,
                                   win::HFONT* font);
  void paint_release_fonts();
  // Shadings (function-based, axial, radial; the mesh types 4 to 7 are not
  // painted).
  int paint_page_shade(pdf_html_page* page_object, const win::RECT& rect, int entry);
  int paint_page_shade_func(pdf_html_page* page_object, const win::RECT& rect, int entry);
  int paint_page_shade_axial(pdf_html_page* page_object, const win::RECT& rect, int entry);
  int paint_page_shade_radial(pdf_html_page* page_object, const win::RECT& rect, int entry);
  // Draws columns from..to of a w × h grid of BGRA pixels (first row the
  // lowest) into the unit square of the matrix (by default the entry's).
  int paint_page_shade_image(pdf_html_page* page_object, const win::RECT& rect, int entry,
                             const std::vector<uint32_t>& grid, int w, int h, int from, int to,
                             const pdf_matrix_s* matrix = nullptr);
  // The rectangle (u0, v0, u1, v1) of a shading's space the page shows
  // within the entry's clip and the shading's BBox, and the size on the
  // page (points) of the part shown; ERROR_EOD when nothing is shown.
  int paint_shade_area(pdf_html_page* page_object, const win::RECT& rect, int entry, double* area,
                       double* page_width, double* page_height);
  // Up to count numbers (or booleans as 0 and 1) of a dictionary's array;
  // found gets how many (0 when the key is missing).
  int paint_shade_numbers(int dictionary, const char* key, double* out, int count, int* found);
  int paint_shade_functions(int dictionary, std::vector<pdf_func_s>* functions);
  // Draws a w × h grid of page pixels (0x00RRGGBB, top row first) whose
  // upper-left pixel is (x0, y0), where `covered` is not 0.
  int paint_shade_pixels(const win::RECT& rect, const std::vector<uint32_t>& colours,
                         const std::vector<uint8_t>& covered, int x0, int y0, int w, int h);
  // The Coords (count of them), Domain, Extend and Function entries of an
  // axial or radial shading; ERROR_EOD when its coordinates are missing.
  int paint_shade_axis(int dictionary, double* coords, int count, double* domain, double* extend,
                       std::vector<pdf_func_s>* functions);
  // The face a font of this base name is asked for under ("Courier" is
  // asked for as "Courier New"), cut to 31 characters.
  static std::string paint_face_name(const char* base_name);
  int log_string(const char* format, ...);
  int _psval(int value) const { return value * twips_per_point; }
  int _psval(double value) const { return static_cast<int>(value * twips_per_point); }

  pdfth_image_s* image_record(int index) { return static_cast<pdfth_image_s*>(image_list.acd.pointer) + index; }

  class log messages;
  pth_options_s options{};
  html_code html;
  xStringPool html_pool;
  gdi_object* paint_target = nullptr;
  int32_t paint_percent = 100;
  int32_t twips_per_pixel = 1;
  int32_t twips_per_100_pixels = 100;
  int32_t twips_per_point = 20;
  int32_t transform_active = 0;
  int32_t clip_state = -1;
  // Clips applied while painting (a clip is set only when the index changes).
  int32_t clip_changes = 0;
  // The blend level of the last shape painted through a buffer, -1 for none.
  int32_t last_blend_level = -1;
  // Text drawing calls made while painting.
  int32_t text_draw_calls = 0;
  // Circles drawn by the last radial shading.
  int32_t radial_circles = 0;
  // The result of the last shading painted.
  int32_t last_shade_result = 0;
  mem_object fonts;
  mem_object image_list;
  int32_t image_count = 0;
  mem_object image_pool;
  int32_t head_written = 0;
  // The output file's name: its folder receives the image files. The
  // front end sets it with the output stream.
  std::string output_file_name;
  // The DTD the writer declares (from the front end).
  int32_t dtd = 0;

 private:
  int flush_pool();
  int pages_logged = 0;
};
