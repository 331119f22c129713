// Printing pictures: the process's print options, where a picture sits on
// the page for them, and the module's print map of one picture.
#pragma once
#include <cstdint>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Support/core/mem.h"
#include "Platform/win/gdi.h"

// Bits of the options word.
constexpr uint32_t IP_CENTRE = 0x10000, IP_FIT = 0x20000, IP_CUSTOM = 0x40000, IP_POSITION = 0x70000;
constexpr uint32_t IP_BOUNDING_BOX = 0x1, IP_IGNORE_MARGINS = 0x2, IP_ROTATE = 0x4;
// The frame of the bounding box, in twips.
constexpr int IP_BOX_FRAME = 20;

// The options shared by every image view; the custom box in twips.
struct image_print_options_s {
  uint32_t word;
  int32_t left, top, width, height;
};
image_print_options_s& image_print_options();

// The page as the print engine describes it, in twips.
struct image_print_area_s {
  int32_t content_width, content_height;  // inside the margins
  int32_t paper_width, paper_height;
  int32_t device_width, device_height;    // margins ignored
  int32_t offset_x, offset_y;             // the printer's physical offsets
};

// Where the picture is printed: its top left (x, y below the page origin)
// and its extents across and down; turned by a quarter when asked.
struct image_print_place_s {
  int32_t x, y;
  double across, down;
  bool turned;
};

// The placement of a picture of width by height twips (aspect: its pixel
// width over height) for the options word (without a position: centre).
image_print_place_s image_print_place(const image_print_options_s& options, double width, double height,
                                      double aspect, const image_print_area_s& area);

// The module's map of one print job's picture.
constexpr uint32_t IMG_PRINT_STAMP = 1680;
struct img_print {
  uint32_t stamp = IMG_PRINT_STAMP;
  image picture;
  win::HDC* dc = nullptr;
  image_print_area_s area{};
  mem_acd_s pages{};
  int page_count = 1;
};
