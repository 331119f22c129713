// image_cache: the image files that documents refer to, one entry per file,
// shared by every window that lays them out or draws them. An entry keeps
// the file's type and modification time, loads the picture on first use,
// reloads it when the file changes (telling its windows to lay out again),
// stays failed with its error when the file cannot be shown (drawing an
// information box instead), and is freed when its last owner lets go.
#pragma once
#include <cstdint>

#include "FrameWork/JPEG/codec/jpeg_codec.h"
#include "FrameWork/Support/core/mem.h"
#include "Platform/win/win_defs.h"

class image;

// Posted (both parameters 0) to the windows that lay out an image whose
// file changed size or was loaded again.
constexpr UINT WM_IMAGE_CACHE_RECOMPOSE = 2370;

// ic_entry_s flags.
constexpr int IC_FLAG_URL = 0x1;            // reached through a URL: no modification time
constexpr int IC_FLAG_FAILED = 0x10;        // loading failed
constexpr int IC_FLAG_FAILURE_MASK = 0xF0;
constexpr int IC_FLAG_DESCRIBED = 0x100;    // the image's header is loaded
constexpr int IC_FLAG_LOADED = 0x200;       // the image is loaded into the cache
constexpr int IC_FLAG_DISPLAYED = 0x1000;   // the entry has display windows

constexpr int IC_WINDOWS = 512;

struct ic_entry_s {
  char file[4096];  // empty: a free entry
  void* file_handle;
  FILETIME modification_time;
  int error;
  HWND owners[IC_WINDOWS];
  HWND displays[IC_WINDOWS];
  int loaded_mode;
  int type;
  int flags;
  image* picture;
};

// The image's header as the cache hands it out.
struct image_stats_s : image_header_s {};

class image_cache {
 public:
  image_cache();
  ~image_cache();
  image_cache(const image_cache&) = delete;
  image_cache& operator=(const image_cache&) = delete;

  int find_file(const char* file, int* index);
  int add_file(const char* file, int* index);
  ic_entry_s* get_ic_pointer(int index);
  int get_props(int index, image_stats_s* out, int no_update_test);
  image* get_image_data(int index);
  int load_image(int index);
  int load_image_to_cache(int index);
  int reload_image(int index, int file_changed);
  int update_test(int index);
  int recompose_clients(int index);
  int retry_image_cache_load(HWND window);
  int draw_image(int index, win::HDC dc, win::RECT destination, win::RECT* clip, int large_box);
  int add_owner(int index, HWND window);
  int add_display(int index, HWND window);
  int is_entry_owner(int index, HWND window);
  static int is_entry_in_list(const HWND* list, HWND window);
  int release_objects(HWND window);
  int release_object(int index, HWND window);
  int unload_images(HWND window);
  int unload_image(int index, HWND window);
  int destroy_image(int index);
  static int get_type_by_extension(const char* file);
  int display_info_box(win::HDC dc, win::RECT rect, const char* text, COLORREF background, int large_box);
  int display_info_box_create_fonts();
  static int translate_windows_error(int code, char* out);

  int load_mode;
  COLORREF unavailable_color;
  COLORREF details_color;
  win::HFONT info_font;
  win::HFONT large_info_font;
  mem_acd_s entry_table;
  int entry_count;
  ic_entry_s* entries;

 private:
  int record_failure(ic_entry_s* entry, int code);
  int draw_unavailable(ic_entry_s* entry, win::HDC dc, const win::RECT& destination, int large_box, int code);
  int add_window(int index, HWND window, bool owner);
};
