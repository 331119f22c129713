// `meta_pdf`: pages recorded as enhanced metafiles turned into one PDF file
// on libHaru. Each metafile becomes a page: its records are played into a
// bitmap (for what has no vector form) and translated into PDF text with
// mapped fonts, paths, fills and images.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/PrintPDF/pdf/meta_state.h"
#include "Platform/win/metafile.h"

class progress;
struct dll_control_s;
struct _HPDF_Doc_Rec;
struct _HPDF_Dict_Rec;

// meta_pdf::flags
constexpr uint32_t MP_TEXT_OPEN = 0x1;
constexpr uint32_t MP_PATH_STARTED = 0x2;
constexpr uint32_t MP_PATH_FILL = 0x4;
constexpr uint32_t MP_PATH_STROKE = 0x8;
constexpr uint32_t MP_SYMBOL_PENDING = 0x10;
constexpr uint32_t MP_CUSTOM_CHARS = 0x10000;
constexpr uint32_t MP_SCREEN_REFERENCE = 0x20000;
constexpr uint32_t MP_FIRST_PASS = 0x40000;
constexpr uint32_t MP_LOADING_FONT = 0x80000;
constexpr uint32_t MP_FONT_REPLACED = 0x100000;
constexpr uint32_t MP_CUSTOM_APPLIED = 0x200000;
constexpr uint32_t MP_UNENCODED_CHAR = 0x400000;

// Page size codes of add_meta: the low four bits a page size, bit 4 landscape.
constexpr int MP_SIZE_LETTER = 0, MP_SIZE_LEGAL = 1, MP_SIZE_A3 = 2, MP_SIZE_A4 = 3, MP_SIZE_A5 = 4, MP_SIZE_B4 = 5,
              MP_SIZE_B5 = 6, MP_SIZE_EXECUTIVE = 7, MP_SIZE_COMM10 = 11, MP_SIZE_CUSTOM = 12;
constexpr int MP_LANDSCAPE = 16;

constexpr int MP_CUSTOM_MAP_SIZE = 255;
constexpr int MP_CUSTOM_CODES = 224;

// One system font file: family, path and style name (the layout of the
// font library's font file list).
struct pdf_font_file_s {
  char family[256];
  char path[4096];
  char style[256];
};

// What the document made of one font file.
struct font_map_s {
  std::string loaded_name;   // libHaru's name of the loaded file
  void* font = nullptr;      // in "WinAnsiEncoding" (or "FontSpecific")
  void* custom_font = nullptr;  // in "CusEncoding"
};

class meta_pdf {
 public:
  meta_pdf();
  ~meta_pdf();
  meta_pdf(const meta_pdf&) = delete;
  meta_pdf& operator=(const meta_pdf&) = delete;

  int start_pdf();
  int add_unicode_translation(const uint8_t* use_table);
  int add_meta(win::HENHMETAFILE metafile, int size_code);
  int write(const char* file_name, progress* progress_window);

  void translate_coordinates(double x, double y, float* out_x, float* out_y) const;
  void translate_extent(double cx, double cy, float* width, float* height) const;
  void translate_rect(const win::RECT& rect, float* left, float* top, float* right, float* bottom) const;
  int get_string_size(const char* text, int* cx, int* cy);
  int close_path();
  int close_text();
  void internal_error(const char* name, int a, int b);

  // Fonts and text.
  int get_font_data();
  int get_font_unicode();
  int check_text_out_w(const uint8_t* record, uint32_t size);
  int write_ext_text_out_a(const uint8_t* record, uint32_t size);
  int write_ext_text_out_w(const uint8_t* record, uint32_t size);
  int write_symbol_text(const uint8_t* record, uint32_t size);
  int translate_unicode(const char16_t* text, char* out, int length);

  // Paths, pens, fills and images.
  int get_pen_data();
  int move_to(const uint8_t* record, uint32_t size);
  int line_to(const uint8_t* record, uint32_t size);
  int polygon(const uint8_t* record, uint32_t size);
  int polygon_16(const uint8_t* record, uint32_t size);
  int ellipse(const uint8_t* record, uint32_t size);
  int arc(const uint8_t* record, uint32_t size);
  int fill_rgn(const uint8_t* record, uint32_t size);
  int bitblt(const uint8_t* record, uint32_t size);
  int bitblt_patcopy(const uint8_t* record, uint32_t size);
  int bitblt_srccopy(const uint8_t* record, uint32_t size);
  int stretchblt(const uint8_t* record, uint32_t size) { return bitblt_srccopy(record, size); }
  int bitblt_general(const uint8_t* record, uint32_t size);
  int stretchdibits(const uint8_t* record, uint32_t size);
  int transparentblt(const uint8_t* record, uint32_t size);
  // The bitmap selected in a DC as rows of R, G, B bytes, top row first.
  int hdc_to_raw(win::HDC dc, std::vector<uint8_t>* raw, int* width, int* height);


  int32_t custom_height = 0, custom_width = 0;
  win::HDC reference_dc = nullptr;
  float offset_x = 0, offset_y = 0;
  int32_t status = 0;
  uint32_t flags = 0;
  _HPDF_Doc_Rec* document = nullptr;
  std::vector<font_map_s> font_cache;
  char ansi_encoding[32] = "WinAnsiEncoding";
  char custom_encoding[32] = "CusEncoding";
  uint16_t custom_map[MP_CUSTOM_MAP_SIZE] = {};
  int32_t custom_count = 0;
  char comment_text[512] = {};
  void* page = nullptr;
  float page_height = 0, page_width = 0;
  win::HDC play_dc = nullptr;
  win::HBITMAP play_bitmap = nullptr;
  int32_t map_mode = win::MM_TEXT;
  void* current_font = nullptr;
  void* custom_font = nullptr;
  char face_name[64] = {};
  int32_t style = 0x40000000;
  int32_t font_size = 0;
  int32_t ascent = 0, descent = 0;
  uint32_t pen_color = 0;
  int32_t pen_style = 0;
  float pen_width = 0;
  float current_x = 0, current_y = 0;
  int32_t arc_direction = 1;

  // The logical state of the records (objects, colours, alignment).
  meta_state state;

 private:
  friend struct meta_pdf_walk;
  int dispatch_first_pass(const uint8_t* record, uint32_t size);
  int dispatch_second_pass(const uint8_t* record, uint32_t size);
  // Makes the played picture the page's size; white again when `clear`.
  int prepare_play_surface(bool clear = true);
  void* standard_font(const char* name, bool symbol);
  void* times_fallback(int bits);
  void* make_custom_font(const std::string& loaded_name);
  int set_custom_encoder();
  int draw_raw_image(const std::vector<uint8_t>& raw, int width, int height, float x, float y, float w, float h,
                     const uint32_t* mask);
  int copy_from_play_bitmap(float x, float y, float w, float h);
  struct record_image_s {
    int extent_at, bitmap_at;
    bool rounded;
    uint32_t fill;
    bool filled;
    const uint32_t* mask;
    int source_extent_at;  // the source's width and height; -1: never mirrored
  };
  // A destination (x, y) with extent (cx, cy) in logical units as a box on
  // the page, the area from (x, y) to (x + cx, y + cy) as the records play,
  // and whether it runs up or leftward on the page.
  struct destination_box_s {
    float left, bottom, width, height;
    bool upward, leftward;
  };
  destination_box_s destination_box(double x, double y, double cx, double cy) const;
  int record_image(const uint8_t* record, uint32_t size, const record_image_s& form);
  int bitmap_of_record(const uint8_t* record, uint32_t size, uint32_t off_bmi, uint32_t cb_bmi, uint32_t off_bits,
                       uint32_t cb_bits, std::vector<uint8_t>* raw, int* width, int* height, uint32_t fill,
                       bool filled);
  void fill_color_of_brush(const meta_object* brush);
  void count_untranslated();
  // Fills the ToUnicode maps of the custom-encoded fonts with the final map.
  void write_unicode_maps();

  void* custom_encoder_ = nullptr;
  std::vector<_HPDF_Dict_Rec*> unicode_maps_;  // ToUnicode streams of custom fonts
  int play_width_ = 0, play_height_ = 0;
  // A record of the page copies from the played picture (set by the first
  // pass); without one the page's text is not drawn into it.
  bool picture_read_ = true;
};

// The font files of the process (the font library's list), and their count.
const pdf_font_file_s* pdf_export_font_files(int* count);

namespace pdf_export_dll {

// The family's start-up: checks the record, registers the module object
// "PDF Export". 0 or ERROR_PARAMETER.
int set_app_data(dll_control_s* record);
// Gives the writer font files of its own instead of the system's, which
// it otherwise reads from the font library's list at first need (a copy
// is kept); a null list gives it the system's again.
void set_font_files(const pdf_font_file_s* files, int count);
// The library's module handle, under which its string table is registered.
HINSTANCE module();

}  // namespace pdf_export_dll
