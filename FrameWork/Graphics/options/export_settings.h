// The export settings of the process: what the export option pages chose
// last, which the next export starts from. Shared by every image and used
// from the user-interface thread only, so they take no lock.
#pragma once
#include <cstdint>

// The JPEG settings: the quality (0 shows as 75), the dots per inch (0 shows
// as 96) and whether the quality is used each time without the page.
struct image_jpeg_settings_s {
  int quality;
  unsigned short dpi;
  bool each_time;
};
image_jpeg_settings_s* image_jpeg_settings();

// The PNG compression level (1 to 9, initially 6) and the GIF palette mode
// (0x100 web, 0x200 3-3-2, 0x400 adaptive; initially 0x100).
struct image_export_settings_s {
  int png_level;
  int gif_mode;
};
image_export_settings_s* image_export_settings();
