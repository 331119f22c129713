// Icons: each keeps its own pixels (colour as 0xAARRGGBB and a mask) and is
// drawn by blits as Windows draws them: 32-bit images with an alpha channel
// are blended, the others ANDed with the mask and XORed with the colour.
// Icon files are read here, every offset checked against the data's size.
#include "Platform/win/icons.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "Platform/win/gdi.h"
#include "Platform/win/gdi_detail.h"
#include "Platform/win/handles.h"
#include "Platform/win/input.h"
#include "Platform/win/little_endian.h"
#include "Platform/win/window.h"

namespace win {

using namespace detail;

namespace {

constexpr DWORD BAD_HANDLE = 1402;  // ERROR_INVALID_CURSOR_HANDLE, as Windows answers for icons
// Bounds both sides of images read from files and of sizes they are scaled to, so an image holds
// at most 1024 * 1024 pixels and the int products in scale() cannot overflow.
constexpr int MAX_SIDE = 1024;

// The colour and mask vectors both hold width * height entries, row by row, so one index serves
// both. When alpha is false every colour has 0xFF in its top byte; code that fills a record must
// keep that, as the drawing code picks its method by this flag alone.
struct icon_record : handle_object {
  bool is_icon = true;
  DWORD hot_x = 0;
  DWORD hot_y = 0;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> color;  // 0xAARRGGBB, rows top to bottom
  std::vector<bool> mask;       // true: transparent
  bool alpha = false;           // blended by the colour's alpha channel
};

// Null for stale values and for handles of another kind. The returned pointer shares ownership, so
// the record outlives a DestroyIcon made while the caller still uses it.
std::shared_ptr<icon_record> find_icon(HICON icon) {
  return handles::find_as<icon_record>(reinterpret_cast<uintptr_t>(icon), handle_kind::icon);
}

// The one place here that stores a record under handle_kind::icon, which is what makes the static
// cast behind find_icon valid. The result is null when the handle table is full.
HICON add_icon(std::shared_ptr<icon_record> record) {
  return reinterpret_cast<HICON>(handles::add(handle_kind::icon, std::move(record)));
}

// Alpha counts when it varies or is partly transparent: pixels drawn by
// the layer are opaque, so an all-opaque colour bitmap is a masked icon.
bool has_alpha(const std::vector<uint32_t>& color) {
  bool any_transparent = false, any_visible = false;
  for (uint32_t p : color) {
    uint32_t a = p >> 24;
    any_transparent |= a != 0xFF;
    any_visible |= a != 0;
  }
  // Both tests are needed: alpha bytes all 0xFF, or all 0, give false and leave the icon to its
  // mask, while all 0x80 gives true.
  return any_transparent && any_visible;
}

// The pixels are written straight into the new bitmap's record, with no length check, so the
// vector must not hold more than width * height entries. The caller owns the bitmap and has to
// delete it.
HBITMAP bitmap_of(int width, int height, const std::vector<uint32_t>& pixels) {
  HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
  if (auto record = find_bitmap(bitmap)) std::copy(pixels.begin(), pixels.end(), record->pixels.begin());
  return bitmap;
}

// White marks transparent pixels and black opaque ones, the form SRCAND needs: white keeps the
// destination, black clears it.
std::vector<uint32_t> mask_pixels(const icon_record& icon) {
  std::vector<uint32_t> out(icon.mask.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = icon.mask[i] ? 0xFFFFFFFFu : 0xFF000000u;
  return out;
}

// Nearest-neighbour scaling of an icon to a new size.
void scale(icon_record& icon, int width, int height) {
  if (width == icon.width && height == icon.height) return;
  std::vector<uint32_t> color(static_cast<size_t>(width) * height);
  std::vector<bool> mask(color.size());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Integer division picks the source pixel: going from 32 to 16 columns, x = 5 reads column
      // 10; from 16 to 32 it reads column 2. Since x < width, the result stays below the old
      // width.
      size_t from = static_cast<size_t>(y * icon.height / height) * icon.width + static_cast<size_t>(x * icon.width / width);
      color[static_cast<size_t>(y) * width + x] = icon.color[from];
      mask[static_cast<size_t>(y) * width + x] = icon.mask[from];
    }
  // The size changes only after the loop, which still reads the old size and pixels.
  icon.width = width;
  icon.height = height;
  icon.color = std::move(color);
  icon.mask = std::move(mask);
}


bool is_png(const uint8_t* data, size_t size) {
  return size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0;
}

// One image of an icon file or icon resource: a DIB whose height counts the
// colour rows and the mask rows, then the one-bit mask.
std::shared_ptr<icon_record> read_icon_image(const uint8_t* data, size_t size) {
  if (is_png(data, size)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  // The length test comes first so that the header's fields, up to byte 35, can be read without
  // further checks.
  if (size < 40 || read_u32(data) < 40 || read_u32(data) > size) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  size_t header = read_u32(data);
  auto width = static_cast<int32_t>(read_u32(data + 4));
  auto double_height = static_cast<int32_t>(read_u32(data + 8));
  int bpp = read_u16(data + 14);
  uint32_t compression = read_u32(data + 16), used = read_u32(data + 32);
  bool top_down = double_height < 0;
  // A 32-row icon stores 64 here. Halving before abs keeps the most negative value representable,
  // and the range check then refuses it.
  int height = std::abs(double_height / 2);
  if (width <= 0 || width > MAX_SIDE || height <= 0 || height > MAX_SIDE || compression != 0 ||
      (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) || (bpp <= 8 && used > 256u)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // Rows are padded to 4 bytes. A 32 x 32 image of 4 bits with a 40-byte header has a 64-byte
  // palette and 16-byte colour rows, so the mask starts at 40 + 64 + 512 = 616 and its 4-byte rows
  // end at 744.
  size_t palette = bpp <= 8 ? (used ? used : (size_t{1} << bpp)) * 4 : 0;
  size_t stride = (static_cast<size_t>(width) * bpp + 31) / 32 * 4;
  size_t mask_stride = (static_cast<size_t>(width) + 31) / 32 * 4;
  size_t image = header + palette + stride * height;
  // Some files leave the mask out of 32-bit images; the alpha stands alone then.
  bool mask_present = image + mask_stride * height <= size;
  if (image > size) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // The colour rows as a DIB of their own height.
  std::vector<uint8_t> dib(data, data + image);
  // The stored height still counts the mask rows, which were not copied; the decoder would look
  // for twice the rows. The sign is kept, since it gives the row order.
  int32_t own_height = top_down ? -height : height;
  std::memcpy(dib.data() + 8, &own_height, 4);
  std::memset(dib.data() + 20, 0, 4);  // biSizeImage
  HBITMAP colour = read_packed_dib(dib.data(), dib.size());
  auto pixels = find_bitmap(colour);
  if (!pixels) return nullptr;
  auto icon = std::make_shared<icon_record>();
  icon->width = width;
  icon->height = height;
  icon->color.assign(pixels->pixels.begin(), pixels->pixels.end());
  DeleteObject(colour);
  icon->mask.assign(icon->color.size(), false);
  for (int row = 0; row < height; ++row) {
    // Bottom-up files store the lowest row first: with height 32, row 0 goes to y = 31. The mask
    // rows follow the same order as the colour rows.
    int y = top_down ? row : height - 1 - row;
    const uint8_t* bits = data + header + palette + stride * row;
    for (int x = 0; x < width; ++x) {
      uint32_t& p = icon->color[static_cast<size_t>(y) * width + x];
      // The decoder makes every pixel opaque; 32-bit images carry their alpha.
      p = bpp == 32 ? (p & 0x00FFFFFFu) | (uint32_t{bits[x * 4 + 3]} << 24) : (p | 0xFF000000u);
      if (mask_present) {
        const uint8_t* mask = data + image + mask_stride * row;
        // The leftmost pixel is the top bit of its byte: x = 10 reads byte 1 shifted right by 5.
        icon->mask[static_cast<size_t>(y) * width + x] = (mask[x / 8] >> (7 - x % 8)) & 1;
      }
    }
  }
  icon->alpha = bpp == 32 && has_alpha(icon->color);
  // A 32-bit image whose alpha says nothing, such as all zeros, falls back to its mask, and its
  // colours are made opaque like those of other masked icons.
  if (!icon->alpha)
    for (uint32_t& p : icon->color) p |= 0xFF000000u;
  // With neither a mask nor usable alpha, nothing tells which pixels are transparent, so the image
  // is refused.
  if (!mask_present && !icon->alpha) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // Derives a mask from the alpha so that GetIconInfo and a mask-only draw have one: only fully
  // transparent pixels are masked out.
  if (icon->alpha && !mask_present)
    for (size_t i = 0; i < icon->mask.size(); ++i) icon->mask[i] = (icon->color[i] >> 24) == 0;
  return icon;
}

struct directory_entry {
  int width;
  int height;
  int bpp;
  uint32_t size;
  uint32_t offset;
};

// Accepts type 1, icons, only. Entries are appended as they are checked, so after false the vector
// may be partly filled and must not be used.
bool read_directory(const uint8_t* data, size_t size, std::vector<directory_entry>* entries) {
  if (!data || size < 6 || read_u16(data) != 0 || read_u16(data + 2) != 1) return false;
  size_t count = read_u16(data + 4);
  if (count == 0 || 6 + 16 * count > size) return false;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = data + 6 + 16 * i;
    // A side is stored in one byte, where 0 stands for 256.
    directory_entry entry{e[0] ? e[0] : 256, e[1] ? e[1] : 256, read_u16(e + 6), read_u32(e + 8), read_u32(e + 12)};
    // The sum is taken in 64 bits because two large 32-bit values would wrap and pass the test.
    if (uint64_t{entry.offset} + entry.size > size || entry.size == 0) return false;
    entries->push_back(entry);
  }
  return true;
}

// The entry nearest the wanted size: an exact fit, else the smallest larger
// one, else the largest; more colours win among equals. PNG images come
// last, since they are not read.
size_t best_entry(const uint8_t* data, const std::vector<directory_entry>& entries, int width, int height) {
  auto rank = [&](const directory_entry& e) {
    bool png = is_png(data + e.offset, e.size);
    // Width and height differences are added into one distance. Wanting 32 x 32, a 48 x 48 entry
    // ranks 32 and a 16 x 16 one 100032, so the larger wins; among smaller entries the nearest
    // ranks lowest. The depth is negated because the lowest rank is chosen.
    int64_t distance = int64_t{e.width} - width + e.height - height;
    int64_t fit = distance == 0 ? 0 : distance > 0 ? distance : 100000 - distance;
    return std::make_tuple(png, fit, -e.bpp);
  };
  // Needs at least one entry, which read_directory ensures. Only a strictly lower rank replaces
  // the best, so the first of equal entries stays.
  size_t best = 0;
  for (size_t i = 1; i < entries.size(); ++i)
    if (rank(entries[i]) < rank(entries[best])) best = i;
  return best;
}

}  // namespace

// The pixels are copied out of the caller's bitmaps, which remain the caller's to delete.
HICON CreateIconIndirect(const ICONINFO* info) {
  auto mask = info ? find_bitmap(info->hbmMask) : nullptr;
  if (!mask) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto icon = std::make_shared<icon_record>();
  icon->is_icon = info->fIcon != FALSE;
  icon->hot_x = info->xHotspot;
  icon->hot_y = info->yHotspot;
  icon->width = mask->width;
  if (info->hbmColor) {
    auto color = find_bitmap(info->hbmColor);
    if (!color || color->width != mask->width || color->height != mask->height) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    icon->height = color->height;
    icon->color.assign(color->pixels.begin(), color->pixels.end());
    icon->alpha = color->bits_per_pixel == 32 && has_alpha(icon->color);
  } else {
    // A monochrome icon: the AND mask over the XOR image in one bitmap.
    icon->height = mask->height / 2;
    // In a 32 x 64 bitmap the first 32 rows are the mask and the colours start at pixel 1024.
    auto half = mask->pixels.begin() + static_cast<ptrdiff_t>(icon->width) * icon->height;
    icon->color.assign(half, half + static_cast<ptrdiff_t>(icon->width) * icon->height);
  }
  if (icon->width <= 0 || icon->height <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  icon->mask.resize(static_cast<size_t>(icon->width) * icon->height);
  // Any colour but black counts as transparent; the top byte is ignored. For a monochrome icon the
  // loop stops at the mask half.
  for (size_t i = 0; i < icon->mask.size(); ++i) icon->mask[i] = (mask->pixels[i] & 0x00FFFFFFu) != 0;
  if (!icon->alpha)
    for (uint32_t& p : icon->color) p |= 0xFF000000u;
  return add_icon(std::move(icon));
}

BOOL GetIconInfo(HICON handle, ICONINFO* info) {
  auto icon = find_icon(handle);
  if (!icon || !info) {
    SetLastError(icon ? ERROR_INVALID_PARAMETER : BAD_HANDLE);
    return FALSE;
  }
  info->fIcon = icon->is_icon;
  info->xHotspot = icon->hot_x;
  info->yHotspot = icon->hot_y;
  // Each call makes two new bitmaps that the caller must delete. A monochrome icon also gets a
  // separate colour bitmap, not the stacked form it may have been created from.
  info->hbmMask = bitmap_of(icon->width, icon->height, mask_pixels(*icon));
  info->hbmColor = bitmap_of(icon->width, icon->height, icon->color);
  return TRUE;
}

BOOL DestroyIcon(HICON icon) {
  // remove() frees a handle of any kind, so the kind is checked first; otherwise a window or font
  // value passed here would be released.
  if (!find_icon(icon) || !handles::remove(reinterpret_cast<uintptr_t>(icon))) {
    SetLastError(BAD_HANDLE);
    return FALSE;
  }
  return TRUE;
}

HICON CopyIcon(HICON handle) {
  auto icon = find_icon(handle);
  if (!icon) {
    SetLastError(BAD_HANDLE);
    return nullptr;
  }
  // Copies the whole record, so either handle can be destroyed without affecting the other.
  return add_icon(std::make_shared<icon_record>(*icon));
}

// Either output may be null. A bad handle gives false and leaves the last error unchanged.
bool icon_size(HICON handle, int* width, int* height) {
  auto icon = find_icon(handle);
  if (!icon) return false;
  if (width) *width = icon->width;
  if (height) *height = icon->height;
  return true;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON handle, int width, int height, UINT, HBRUSH flicker, UINT flags) {
  auto icon = find_icon(handle);
  if (!icon) {
    SetLastError(BAD_HANDLE);
    return FALSE;
  }
  if (!find_dc(hdc)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A zero side means the system icon size with DI_DEFAULTSIZE, else the icon's own; each side is
  // settled separately.
  if (width == 0) width = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : icon->width;
  if (height == 0) height = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : icon->height;
  if (flicker) {
    RECT area{x, y, x + width, y + height};
    FillRect(hdc, &area, flicker);
  }
  // DI_NORMAL is the mask and image bits together. With neither set, only the background fill, if
  // any, has been drawn.
  if (!(flags & DI_NORMAL)) return TRUE;
  HDC source = CreateCompatibleDC(hdc);
  auto blit = [&](const std::vector<uint32_t>& pixels, DWORD rop) {
    HBITMAP bitmap = bitmap_of(icon->width, icon->height, pixels);
    HGDIOBJ old = SelectObject(source, bitmap);
    StretchBlt(hdc, x, y, width, height, source, 0, 0, icon->width, icon->height, rop);
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a device context.
    SelectObject(source, old);
    DeleteObject(bitmap);
  };
  if ((flags & DI_NORMAL) == DI_NORMAL && icon->alpha) {
    // Blending takes premultiplied colours.
    std::vector<uint32_t> premultiplied(icon->color.size());
    for (size_t i = 0; i < premultiplied.size(); ++i) {
      uint32_t p = icon->color[i], a = p >> 24;
      // For example 0x80FF0000 becomes 0x80800000: red is 255 * 128 / 255 = 128.
      premultiplied[i] = (a << 24) | (((p >> 16 & 0xFF) * a / 255) << 16) | (((p >> 8 & 0xFF) * a / 255) << 8) |
                         ((p & 0xFF) * a / 255);
    }
    HBITMAP bitmap = bitmap_of(icon->width, icon->height, premultiplied);
    HGDIOBJ old = SelectObject(source, bitmap);
    AlphaBlend(hdc, x, y, width, height, source, 0, 0, icon->width, icon->height, {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
    SelectObject(source, old);
    DeleteObject(bitmap);
  } else if ((flags & DI_NORMAL) == DI_NORMAL) {
    // The order matters: the AND clears the opaque pixels to black, then the XOR puts the colour
    // there. Where the mask is white, black leaves the destination as it is and white inverts it.
    blit(mask_pixels(*icon), SRCAND);
    blit(icon->color, SRCINVERT);
  } else {
    blit(flags & DI_MASK ? mask_pixels(*icon) : icon->color, SRCCOPY);
  }
  DeleteDC(source);
  return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  // The zero sizes together with DI_DEFAULTSIZE draw at the system icon size, whatever the icon's
  // own size.
  return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

namespace detail {

// Colours are returned as stored, not premultiplied. Icons with alpha are passed on unchanged and
// their mask is not consulted.
bool icon_pixels(HICON handle, std::vector<uint32_t>* argb, int* width, int* height) {
  auto icon = find_icon(handle);
  if (!icon || !argb) return false;
  *argb = icon->color;
  // Masked icons: the mask decides; pixels it lets through (inverted ones
  // included, which a blending desktop cannot show) become transparent.
  if (!icon->alpha)
    for (size_t i = 0; i < argb->size() && i < icon->mask.size(); ++i)
      (*argb)[i] = icon->mask[i] ? 0 : ((*argb)[i] | 0xFF000000u);
  if (width) *width = icon->width;
  if (height) *height = icon->height;
  return true;
}

// Checks the directory and that each entry lies within the data; the images themselves are not
// decoded, so read_icon_file can still refuse one.
bool valid_icon_file(const void* data, size_t size) {
  std::vector<directory_entry> entries;
  return read_directory(static_cast<const uint8_t*>(data), size, &entries);
}

HICON read_icon_file(const void* data, size_t size, int width, int height) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  std::vector<directory_entry> entries;
  if (!read_directory(bytes, size, &entries)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  int want_width = width > 0 ? width : GetSystemMetrics(SM_CXICON);
  int want_height = height > 0 ? height : GetSystemMetrics(SM_CYICON);
  // Only the chosen entry is tried; if it cannot be read, the call fails without turning to
  // another.
  const directory_entry& entry = entries[best_entry(bytes, entries, want_width, want_height)];
  auto icon = read_icon_image(bytes + entry.offset, entry.size);
  if (!icon) return nullptr;
  // Scales only when the caller gave both sides; otherwise the wanted size just guides the choice
  // and the image keeps its own size.
  if (width > 0 && height > 0) scale(*icon, std::min(width, MAX_SIDE), std::min(height, MAX_SIDE));
  return add_icon(std::move(icon));
}

}  // namespace detail

}  // namespace win
