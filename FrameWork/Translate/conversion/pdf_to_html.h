// PDF to HTML: the converter, a page interpreter whose pages are cut into
// zones (paragraphs, hanging paragraphs, tables, page columns, rules and
// images) and written through the HTML writer into a string pool that goes
// to the output stream page by page; pictures become numbered image files
// beside the output.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Translate/conversion/conversion_options.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"

class gdi_object;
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
  virtual int auto_zone_table(pdfth_zone_s* zone, int no_columns, int no_rows, void* lines, int count);
  virtual int add_zone(const pdfth_zone_s* zone);
  // Export.
  virtual int page_to_html(html_code* writer, pdf_to_html* owner, int depth);
  virtual int pth_export_zones(html_code* writer, int column);
  virtual int apply_rotate();

  int auto_zone();
  int auto_zone_page();
  int calculate_margins(html_code* writer);
  int process_image(int zone);
  int process_image_is_raster(int zone);
  int load_zone_content(pdfth_zone_s* zone, int page_clip);
  int add_zone_content(int index);
  static int do_zones_overlap(const pdfth_zone_s* a, const pdfth_zone_s* b, int margin);
  int az_is_path_drawn_image(const pdf_pi_entry_s* entry);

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
  pdf_to_html* converter = nullptr;
  mem_object zones;
  mem_object zone_content;
  mem_object superscripts, subscripts, rule_marks, space_map;
  double current_y = 0;
  int32_t break_pending = 0;
  int32_t column_count = 0;
  int32_t column_index = 0;
  mem_object inline_images, zone_paths;
  // 1 while the page is turned upright; the page number written.
  int32_t rotated = 0;
  int32_t page_number = 0;
  int32_t exporting = 0;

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
  int setup_paint(gdi_object* target, int percent, mem_object* font_store);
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
