// meta_to_print_image: a metafile picture read record by record into a
// page_image. The records are played into a memory device context, so that
// fonts, pens, brushes and the mapping are the picture's own; text records
// become text objects and horizontal and vertical line segments become rule
// objects, all in twentieths of a point (device pixels times 15), which the
// page image then snaps to its character grid.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class charset;
class page_image;

constexpr int MPI_TEXT_SIZE = 2000;

class meta_to_print_image {
 public:
  meta_to_print_image();
  ~meta_to_print_image();
  meta_to_print_image(const meta_to_print_image&) = delete;
  meta_to_print_image& operator=(const meta_to_print_image&) = delete;

  // The enumeration callback (the layer's ENHMFENUMPROC) with the record as
  // its data: 1 when the record was handled, 0 to stop.
  static int record_enum_proc(void* dc, void* table, const void* record, int objects, intptr_t data);
  // Plays one record and handles it by type: 0 or the first error of the
  // page image.
  int process_record(const void* record, void* table, int objects);
  int line_to(const void* record);
  int pattern_fill(const void* record);
  int text_out_ansi(const void* record);
  int text_out_wide(const void* record);
  void get_font_attributes();
  void choose_table();
  static bool record_spacing(const uint8_t* bytes, uint32_t size, uint32_t count, int64_t* sum);

  // One whole metafile, enhanced or Windows (with or without its placeable
  // header), read into `image` as objects: the image's objects are emptied
  // first and `*total` receives the characters taken. 0 when text was
  // found, ERROR_EOD when none, ERROR_SOFT with the system's error when the
  // bytes are no metafile, ERROR_CONDITION without an image or a device
  // context, or the first error of the page image.
  // A bare Windows metafile may come with its mapping mode and extents in
  // 0.01 mm (an RTF picture's \wmetafileN, \picw and \pich): they give its
  // frame, as a METAFILEPICT does.
  static int meta_to_page_image(const uint8_t* bytes, size_t size, page_image* image, int32_t* total,
                                int32_t mapping_mode = 0, int32_t x_extent = 0, int32_t y_extent = 0);

  // The caller fills these before the enumeration.
  uint32_t size_tag = 0;  // sizeof(meta_to_print_image): the callback checks it
  const uint8_t* data = nullptr;
  size_t data_size = 0;
  page_image* image = nullptr;
  // "ANSI_to_UNICODE", or the table of a symbol face (Symbol, Wingdings)
  std::unique_ptr<charset> translator;
  int32_t total = 0;  // characters taken from text records
  void* memory_dc = nullptr;  // owned: deleted with the record
  int32_t character_set = 0;  // of the remembered face
  uint32_t attributes = 0;  // of the current font
  int32_t font_height = 0;  // the current font's height, logical units (0: not given)
  char face_name[32] = {};
  bool face_table = false;  // the translator holds the remembered face's own table
  int32_t alignment = -1;  // -1: currency amounts are right-aligned
  int32_t x = 0, y = 0;  // the current point
  int32_t rule_width = 0;  // every rule's thickness
  int first_error = 0;  // the page image's error that stopped the enumeration
  char16_t text[MPI_TEXT_SIZE] = {};
  uint32_t text_attributes[MPI_TEXT_SIZE] = {};

 private:
  // The picture's own mapping, followed from its records: the layer's
  // player keeps it to itself and draws into a device context that stays
  // in pixels, so record coordinates are mapped here before LPtoDP.
  struct mapping_s {
    int32_t mode = 1;  // MM_TEXT
    double window_x = 0, window_y = 0, window_cx = 1, window_cy = 1;
    double viewport_x = 0, viewport_y = 0, viewport_cx = 1, viewport_cy = 1;
    double world[6] = {1, 0, 0, 1, 0, 0};  // eM11 eM12 eM21 eM22 eDx eDy
  };
  int text_out(const void* record, bool wide);
  void follow_mapping(uint32_t type, const uint8_t* bytes, uint32_t size);
  void to_device(int32_t px, int32_t py, int32_t* out_x, int32_t* out_y) const;
  mapping_s mapping;
  std::vector<mapping_s> saved_mappings;
  double device_per_mm_x = 96 / 25.4, device_per_mm_y = 96 / 25.4;
  // The frame onto the playback rectangle (scale and offset), as the player
  // maps it.
  double playback[4] = {1, 1, 0, 0};
  int32_t play_rect[4] = {0, 0, 1, 1};
};
