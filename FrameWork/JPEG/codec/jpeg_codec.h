// qvxcodec: conversions between JPEG files and 24-bit bitmap images held in
// memory blocks, the description of a JPEG file (size, colour space,
// resolution, EXIF texts and orientation) and the decoding of a JPEG stream
// in memory, over libjpeg. The layer owns the bitmap layout, the quality and
// density mapping, the EXIF orientation and the error handling: libjpeg's
// fatal errors come back by longjmp, never as exceptions.
#pragma once
#include <cstdint>

struct dll_control_s;
struct mem_acd_s;

// The header of an `image` record, the part `get_jpeg_info` writes: an image
// object begins with these fields in this order.
struct image_header_s {
  int16_t type;
  uint32_t data_size;
  int32_t height;
  int32_t width;
  int32_t colors;
  float x_dpi;
  float y_dpi;
  char note[128];
  char software[128];
  char description[128];
  uint8_t transparent_color[3];  // blue, green, red
  uint8_t background_color[3];   // blue, green, red
  uint32_t flags;
};

// jpeg_to_bmp flags: keep the pixels as stored, whatever the EXIF says.
constexpr int JPEG_IGNORE_ORIENTATION = 0x1000;
// Where the EXIF orientation code lies in image_header_s::flags.
constexpr int JPEG_ORIENTATION_SHIFT = 24;
// The largest picture decoded, in pixels (2^27, for example 16384 x 8192):
// a few bytes of a crafted header could otherwise ask for gigabytes. Larger
// pictures are refused with JPEG_TOO_LARGE (not enough memory) before any
// memory is taken for them. The image library uses the same limit.
constexpr int64_t JPEG_PIXEL_LIMIT = int64_t{1} << 27;
constexpr int JPEG_TOO_LARGE = static_cast<int>(0xC1000008u);
// The bitmap image's headers before its pixel rows.
constexpr int JPEG_BMP_HEADER_SIZE = 54;

class pji_dll {
 public:
  // The library's start-up: 0, or ERROR_PARAMETER (after the box) for a
  // record that is not an application record.
  static int set_app_data(dll_control_s* record);
  // The record kept by the start-up; null before it.
  static dll_control_s* app();
};

// Writes the 24-bit bitmap image in `bitmap` as a JPEG file. The low 8 bits
// of `quality` are the quality (0: 75; above 100: the finest tables); the
// density goes into the JFIF header in dots per inch. 0, ERROR_CONDITION for
// a bitmap of another depth, ERROR_PARAMETER for a block too short for its
// rows, ERROR_FATAL for a libjpeg error, ERROR_WINDOWS_API | the system's
// code when the file cannot be written. A failure leaves no file behind.
int bmp_to_jpeg(mem_acd_s* bitmap, const char* file_name, int quality, unsigned short density);

// Writes 32-bit top-down pixels (bytes blue, green, red and an unused one:
// the layout of the image library's device bitmaps) as a JPEG file, read
// where they lie; quality, density, results and failures as bmp_to_jpeg.
int pixels_to_jpeg(const uint32_t* pixels, int width, int height, const char* file_name, int quality,
                   unsigned short density);

// Hands out room for width x height 32-bit pixels once the decoded size is
// known, or null when there is none.
using jpeg_pixel_sink = uint32_t* (*)(void* context, int width, int height);

// Decodes a JPEG file as jpeg_to_bmp does, into the 32-bit top-down pixels
// 0xFFRRGGBB that `sink` hands out (the size after the orientation), so that
// a caller's own bitmap is filled without a copy. The results of
// jpeg_to_bmp; a sink giving null is ERROR_MEMORY.
int jpeg_to_pixels(const char* file_name, int flags, jpeg_pixel_sink sink, void* context);

// Decodes a JPEG file into a 24-bit bitmap image in `bitmap` (released
// first), turned as its EXIF orientation says unless flags holds
// JPEG_IGNORE_ORIENTATION. 0, ERROR_WINDOWS_API | the system's code when the
// file cannot be opened, ERROR_SYNTAX for a libjpeg error (the block may
// still hold memory), JPEG_TOO_LARGE above JPEG_PIXEL_LIMIT, or the
// allocation's code.
int jpeg_to_bmp(const char* file_name, mem_acd_s* bitmap, int flags);

// Fills the size (after orientation), colour value, resolution, EXIF texts,
// colour-mode text and orientation bits of `header` (an image_header_s) from
// a JPEG file's header. 0, ERROR_WINDOWS_API | the system's code, or
// ERROR_FUNCTION_NOT_SUPPORTED when the header cannot be read.
int get_jpeg_info(const char* file_name, void* header);

// Decodes a whole JPEG stream in memory into `samples` (released first when
// it holds memory): packed 8-bit samples, rows from the top, one component
// for grey, three for RGB and YCbCr data, four for CMYK and YCCK data; the
// orientation is not applied. 0; ERROR_PARAMETER, ERROR_SYNTAX or the
// allocation's code on failure.
int decompress_jfif(const char* data, unsigned long length, mem_acd_s* samples);
