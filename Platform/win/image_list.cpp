// Image lists: each image is kept as its own 32-bit pixels, top-down.
#include "Platform/win/image_list.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/win/handles.h"
#include "Platform/win/window.h"

namespace win {

namespace {

// Keeps each image list as a shared state object in the handle table, holding equal-sized blocks
// of 32-bit pixels. Every call but ImageList_Create turns its handle back into that state through
// state_of. ImageList_Add reads a bitmap as 32-bit pixels and cuts it into blocks; ImageList_Draw
// sends one block to a device context in the same top-down layout. An image's index is its place
// in the vector, so it holds only until an earlier image is removed.
struct image_list_state : handle_object {
  int width = 0, height = 0;
  UINT flags = 0;
  int grow = 0;
  std::vector<std::vector<uint32_t>> images;
};

std::shared_ptr<image_list_state> state_of(HIMAGELIST list) {
  auto state = handles::find_as<image_list_state>(reinterpret_cast<uintptr_t>(list), handle_kind::image_list);
  if (!state) SetLastError(ERROR_INVALID_HANDLE);
  return state;
}

// The negative height makes the rows run from top to bottom, and 32-bit pixels need no row
// padding, so pixel x, y lies at y * width + x.
BITMAPINFO top_down(int width, int height) {
  BITMAPINFO layout{};
  layout.bmiHeader.biSize = sizeof layout.bmiHeader;
  layout.bmiHeader.biWidth = width;
  layout.bmiHeader.biHeight = -height;
  layout.bmiHeader.biPlanes = 1;
  layout.bmiHeader.biBitCount = 32;
  layout.bmiHeader.biCompression = BI_RGB;
  return layout;
}

}  // namespace

HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow) {
  // With both sides at most 4096, one image has at most 16,777,216 pixels, so the int index y * w
  // + x in ImageList_Add cannot overflow.
  if (width < 1 || height < 1 || width > 4096 || height > 4096) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto state = std::make_shared<image_list_state>();
  state->width = width;
  state->height = height;
  state->flags = flags;
  state->grow = grow;
  // Only a reservation: the list still starts empty, and a value outside 1 to 4095 is ignored
  // rather than refused.
  if (initial > 0 && initial < 4096) state->images.reserve(static_cast<size_t>(initial));
  return reinterpret_cast<HIMAGELIST>(handles::add(handle_kind::image_list, state));
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  if (!state_of(list)) return FALSE;
  return handles::remove(reinterpret_cast<uintptr_t>(list)) ? TRUE : FALSE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP) {
  auto state = state_of(list);
  if (!state) return -1;
  BITMAP info{};
  if (!image || GetObjectA(image, sizeof info, &info) != static_cast<int>(sizeof info) || info.bmWidth <= 0 ||
      info.bmHeight <= 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  const int source_width = info.bmWidth, source_height = info.bmHeight;
  BITMAPINFO layout = top_down(source_width, source_height);
  std::vector<uint32_t> pixels(static_cast<size_t>(source_width) * static_cast<size_t>(source_height));
  HDC dc = CreateCompatibleDC(nullptr);
  const int read = GetDIBits(dc, image, 0, static_cast<UINT>(source_height), pixels.data(), &layout, DIB_RGB_COLORS);
  DeleteDC(dc);
  if (read <= 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  const int w = state->width, h = state->height;
  // Only whole slices count: a bitmap 100 wide in a list 32 wide gives 3 images and drops the last
  // 4 columns, while one 20 wide gives 0 and is raised to 1.
  const int slices = source_width / w > 0 ? source_width / w : 1;
  const int first = static_cast<int>(state->images.size());
  for (int slice = 0; slice < slices; ++slice) {
    std::vector<uint32_t> one(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    // Both loops stop at the source's edge, so what it does not cover keeps the zeros of `one`.
    // For w = 32 and a source 100 wide, slice 2, x = 5, y = 1 reads pixel 100 + 64 + 5 = 169.
    for (int y = 0; y < h && y < source_height; ++y)
      for (int x = 0; x < w && slice * w + x < source_width; ++x)
        one[static_cast<size_t>(y * w + x)] = pixels[static_cast<size_t>(y) * source_width + slice * w + x];
    state->images.push_back(std::move(one));
  }
  return first;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
  auto state = state_of(list);
  if (!state) return FALSE;
  if (index == -1) {
    state->images.clear();
    return TRUE;
  }
  if (index < 0 || index >= static_cast<int>(state->images.size())) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The images after this one move down by one, so indexes the caller kept for them must be
  // lowered too.
  state->images.erase(state->images.begin() + index);
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) {
  auto state = state_of(list);
  return state ? static_cast<int>(state->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height) {
  auto state = state_of(list);
  if (!state || !width || !height) return FALSE;
  *width = state->width;
  *height = state->height;
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT) {
  auto state = state_of(list);
  if (!state) return FALSE;
  if (index < 0 || index >= static_cast<int>(state->images.size())) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  BITMAPINFO layout = top_down(state->width, state->height);
  return StretchDIBits(dc, x, y, state->width, state->height, 0, 0, state->width, state->height,
                       state->images[static_cast<size_t>(index)].data(), &layout, DIB_RGB_COLORS, SRCCOPY) > 0
             ? TRUE
             : FALSE;
}

}  // namespace win
