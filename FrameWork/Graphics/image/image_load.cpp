// Loading an image: from a file by its detected type, from a device
// context's bitmap, from packed DIBs and BMP images in memory, and the
// re-render of the reduced load modes.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Graphics/image/image_codecs.h"
#include "FrameWork/Graphics/image/image_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "Platform/win/gdi.h"
#include "Platform/win_error.h"

using namespace image_detail;

namespace {

// Case-blind test of a name's extension.
bool has_extension(const char* name, const char* extension) {
  // Only the name is folded to lower case, so the extension must be passed in lower case. With
  // "A.EMZ" and ".emz" the comparison starts at index 1, and a name shorter than the extension
  // never matches.
  const size_t length = std::strlen(name), wanted = std::strlen(extension);
  if (length < wanted) return false;
  for (size_t i = 0; i < wanted; ++i) {
    char c = name[length - wanted + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != extension[i]) return false;
  }
  return true;
}

// Returns the type code and puts 0 in *result, or returns 0 with the negative error there. Callers
// must test *result, since the code alone does not tell failure apart.
uint32_t detect_type(const char* name, int* result) {
  file_data_s data{};
  data.f_handle = reinterpret_cast<HANDLE>(intptr_t(-1));
  const int detected = file_types::get_file_type(name, &data);
  if (detected < 0) {
    *result = detected;
    return 0;
  }
  *result = 0;
  // The type recorded in the data wins over the return value. If the low 16 bits, which the loader
  // switches on, are still empty, the extension decides.
  uint32_t code = data.f_type ? data.f_type : static_cast<uint32_t>(detected);
  if ((code & 0xFFFF) == 0) code = static_cast<uint32_t>(file_types::get_file_type_by_extension(name));
  return code;
}

}  // namespace

// The old picture is dropped before the name is even checked, so a failed load leaves none behind.
// The picture is first loaded at full size by type, then redrawn if a reduced mode was asked for.
int image::load(const char* name, int load_flags) {
  release();
  if (!name || !*name) return ERROR_PARAMETER;
  int result = 0;
  uint32_t code = detect_type(name, &result);
  if (result < 0) return result;
  // By content an .emz file is plain gzip; only its extension marks it as a compressed metafile.
  // Other gzip files keep their code and end in the unsupported case.
  if ((code & 0xFFFF) == FT_GZIP && has_extension(name, ".emz")) code = FT_EMZ;
  result = load_file_by_type(name, code & 0xFFFF, load_flags);
  if (result < 0) {
    free_holder();
    return result;
  }
  if (load_flags & IMAGE_LOAD_INFO_ONLY) return 0;
  // The metafile resolution selector is an argument of the load only: in
  // `flags` its values would read as the transparent and background bits.
  const uint32_t kept = static_cast<uint32_t>(load_flags) & ~static_cast<uint32_t>(IMAGE_LOAD_RESOLUTION_MASK);
  // No mode bits means mode 1, the picture as loaded. Line of flags below then adds that 1, so the
  // stored flags name a mode even when the caller gave none.
  const int mode = (load_flags & IMAGE_LOAD_MODE_MASK) ? (load_flags & IMAGE_LOAD_MODE_MASK) : 1;
  if (mode == 1) {
    flags |= kept | (kept & IMAGE_LOAD_MODE_MASK ? 0 : 1) | IMAGE_LOADED;
    return 0;
  }
  result = rerender(mode);
  if (result < 0) {
    free_holder();
    return result;
  }
  flags |= kept | IMAGE_LOADED;
  return 0;
}

// Fills the image for one type code. With info_only no pixels are made, and a packed DIB then
// succeeds without its file being opened.
int image::load_file_by_type(const char* name, uint32_t code, int load_flags) {
  const bool info_only = (load_flags & IMAGE_LOAD_INFO_ONLY) != 0;
  int result = 0;
  switch (code) {
    case FT_BITMAP:
      result = load_bmp_info(name);
      if (result < 0 || info_only) return result;
      return load_bmp_file(name);
    case FT_DIB:
      return info_only ? 0 : load_whole_dib_file(name);
    case FT_JPEG:
    case FT_EXIF:
      // Set before decoding, so that JPEG and Exif stay distinguishable although both share one
      // loader.
      type = static_cast<int16_t>(code);
      return load_jpeg(name, load_flags, info_only);
    case FT_GIF:
      return image_codecs::load_gif(this, name, load_flags);
    case FT_PNG:
      return image_codecs::load_png(this, name, load_flags);
    case FT_META:
    case FT_ENHMETA:
    case FT_EMZ:
      return image_codecs::load_metafile(this, name, code, load_flags);
    default:
      return ERROR_FUNCTION_NOT_SUPPORTED;
  }
}

int image::load_bmp_info(const char* name) {
  std::vector<uint8_t> bytes;
  errno = 0;
  FILE* file = file::fopen(name, "rb");
  if (!file) return open_error_code();
  uint8_t head[DIB_HEADERS_SIZE] = {};
  const int got = file::fread(head, 1, sizeof head, file);
  file::fclose(file);
  // Without the BM signature the type stays untouched; a file that has it but ends inside the
  // headers is typed as a bitmap and still fails.
  if (got < 2 || head[0] != 'B' || head[1] != 'M') return ERROR_EOD;
  type = static_cast<int16_t>(FT_BITMAP);
  if (got < DIB_HEADERS_SIZE) return ERROR_EOD;
  width = static_cast<int32_t>(get32(head + 18));
  height = static_cast<int32_t>(get32(head + 22));
  const uint32_t used = get32(head + 46);
  // A positive value is the header's count of used colours; when that is zero the bit depth is
  // stored negated, so a 24-bit file without a count gives -24.
  colors = used ? static_cast<int32_t>(used) : -static_cast<int32_t>(get16(head + 28));
  // The header holds pixels per metre, and a metre has 39.37008 inches: 3780 becomes about 96 dpi.
  x_dpi = static_cast<float>(static_cast<int32_t>(get32(head + 38)) / 39.37008);
  y_dpi = static_cast<float>(static_cast<int32_t>(get32(head + 42)) / 39.37008);
  return 0;
}

// A plain file is read in slices into the bitmap; any other straight into
// the work block the bitmap is made from.
int image::load_bmp_file(const char* name) {
  release();
  int result = load_plain_bmp_file(name);
  // The value 1 means the file was not a plain one and the whole-file path must take over. Zero
  // and errors are final.
  if (result != 1) return result;
  result = read_whole_file(name, &dib, "Load(BMP)");
  if (result < 0) return result;
  const uint8_t* data = block_bytes(&dib);
  if (dib.used < DIB_HEADERS_SIZE || data[0] != 'B' || data[1] != 'M') {
    release_block(&dib);
    return ERROR_EOD;
  }
  const uint32_t declared = get32(data + 2);
  // Bytes after the declared end are cut off: 1000 bytes declaring 900 leave 900 in use. A
  // declared size smaller than the headers or beyond the data is ignored.
  if (declared >= DIB_HEADERS_SIZE && declared < uint32_t(dib.used)) dib.used = static_cast<int>(declared);
  return realise_work_block();
}

int image::load_whole_dib_file(const char* name) {
  std::vector<uint8_t> bytes;
  int result = read_whole_file(name, &bytes);
  if (result < 0) return result;
  // load_dib copies the bytes into the work block, so the local buffer may go when this returns.
  // An empty file is refused there as too short.
  return load_dib(bytes.data(), static_cast<int>(bytes.size()));
}

int image::load_jpeg(const char* name, int load_flags, bool info_only) {
  errno = 0;
  FILE* probe = file::fopen(name, "rb");
  if (!probe) return ERROR_FILE | static_cast<int>(win_error::from_errno(errno) & 0xFFFF);
  std::fseek(probe, 0, SEEK_END);
  const long size = std::ftell(probe);
  file::fclose(probe);
  // ftell gives -1 on failure, and data_size then keeps its value.
  if (size > 0) data_size = static_cast<uint32_t>(size);
  int result = get_jpeg_info(name, static_cast<image_header_s*>(this));
  if (result < 0 || info_only) return result;
  if (over_pixel_limit(width, height)) return IMAGE_TOO_LARGE;
  // The codec decodes into the bitmap's own pixels: no packed DIB between.
  struct section_sink {
    win::HBITMAP made = nullptr;
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    static uint32_t* make(void* context, int w, int h) {
      auto* sink = static_cast<section_sink*>(context);
      // One bitmap per decode: a second request, or a size over the limit, gets null instead of
      // pixels. This checks the size the codec really asks for, apart from the earlier check on
      // the header's size.
      if (sink->made || over_pixel_limit(w, h)) return nullptr;
      note_allocation(int64_t(w) * h * 4);
      sink->made = new_pixel_section(w, h, &sink->pixels);
      sink->width = w;
      sink->height = h;
      return sink->made ? sink->pixels : nullptr;
    }
  } sink;
  result = jpeg_to_pixels(name, load_flags, &section_sink::make, &sink);
  if (result < 0) {
    // Until realise_section is reached the sink's bitmap belongs to this function, so a decode
    // that fails halfway must delete it here.
    if (sink.made) win::DeleteObject(sink.made);
    return result;
  }
  realise_section(sink.made, sink.pixels);
  // The size the pixels were made for replaces the one read from the JPEG header.
  width = sink.width;
  height = sink.height;
  return 0;
}

// ---- Memory sources ----

int image::load_dib(mem_acd_s* block) {
  if (!block || !mem::is_allocated(block)) return ERROR_PARAMETER;
  // A block with no used length counts as full, and that length is written back into the caller's
  // block.
  if (block->used == 0) block->used = static_cast<int>(block_size(block));
  return load_dib(block_bytes(block), block->used);
}

// Turns a packed DIB into a BMP image by putting a file header in front, so that realise_dib can
// handle both alike. The checks run before release, so refused data leaves the current picture
// alone.
int image::load_dib(const unsigned char* data, int size) {
  if (!data || size < INFO_HEADER_SIZE) return ERROR_PARAMETER;
  const uint32_t header_size = get32(data);
  if (header_size < 12 || header_size > uint32_t(size)) return ERROR_EOD;
  // Bytes between the info header and the pixels, needed for the pixel offset. An 8-bit DIB with
  // no colour count has 4 << 8 = 1024 bytes of table, so its pixels start at 14 + 40 + 1024 =
  // 1078. Bit-field masks (compression 3) take 12 bytes after a 40-byte header; larger headers
  // hold them inside.
  int table = 0;
  if (header_size >= INFO_HEADER_SIZE) {
    const int bits = get16(data + 14);
    const uint32_t compression = get32(data + 16);
    const uint32_t used = get32(data + 32);
    if (bits == 1 && used == 0) table = 8;
    else if ((bits == 16 || bits == 32) && compression == 3) table = header_size == INFO_HEADER_SIZE ? 12 : 0;
    else if (used == 0 && (bits == 1 || bits == 4 || bits == 8)) table = 4 << bits;
    else table = static_cast<int>(std::min<uint32_t>(used, 256) * 4);
  }
  release();
  // Summed in 64 bits, as adding the file header to a size near the int limit would overflow.
  const int64_t total = int64_t(size) + FILE_HEADER_SIZE;
  int result = allocate_block(&dib, "Load(DIB)", "Images", total);
  if (result < 0) return result;
  uint8_t* p = block_bytes(&dib);
  p[0] = 'B';
  p[1] = 'M';
  put32(p + 2, static_cast<uint32_t>(total));
  put32(p + 10, static_cast<uint32_t>(FILE_HEADER_SIZE + header_size + table));
  std::memcpy(p + FILE_HEADER_SIZE, data, size_t(size));
  result = realise_dib(&dib);
  release_block(&dib);
  if (result < 0) {
    free_holder();
    return result;
  }
  type = static_cast<int16_t>(FT_DIB);
  flags |= IMAGE_LOADED;
  return 0;
}

int image::load_bmp(const unsigned char* data) {
  if (!data) return ERROR_PARAMETER;
  return load_bmp(data, static_cast<int>(get32(data + 2)));
}

int image::load_bmp(const unsigned char* data, int size) {
  if (!data || size < DIB_HEADERS_SIZE || data[0] != 'B' || data[1] != 'M') return ERROR_EOD;
  const uint32_t declared = get32(data + 2);
  // The smaller of the given and declared sizes counts; a declared size below the headers is
  // disregarded. With 1000 bytes given, declaring 900 copies 900, while declaring 2000 or 0 copies
  // 1000.
  const int64_t length = std::min<int64_t>(size, declared >= DIB_HEADERS_SIZE ? declared : size);
  release();
  int result = allocate_block(&dib, "Load(BMP)", "Images", length);
  if (result < 0) return result;
  std::memcpy(block_bytes(&dib), data, size_t(length));
  return realise_work_block();
}

// The bitmap made from the BMP image in the work block, which is freed.
int image::realise_work_block() {
  // The work block is freed whether or not the bitmap was made, and IMAGE_LOADED is set only on
  // success.
  const int result = realise_dib(&dib);
  release_block(&dib);
  if (result < 0) {
    free_holder();
    return result;
  }
  flags |= IMAGE_LOADED;
  return 0;
}

// Copies the whole bitmap selected into the device context, and also saves it as a BMP file if a
// name is given.
int image::load(win::HDC dc, const char* name) {
  win::HBITMAP source = static_cast<win::HBITMAP>(win::GetCurrentObject(dc, win::OBJ_BITMAP));
  win::BITMAP description{};
  if (!source || !win::GetObjectA(source, sizeof description, &description)) {
    mb::internal("image::load(DC)", 1, ERROR_SOFT);
    return ERROR_SOFT;
  }
  const int w = description.bmWidth, h = description.bmHeight;
  // At 32 bits a pixel each row is already a multiple of four bytes, so no padding is needed.
  const int64_t stride = int64_t(w) * 4;
  const int64_t total = stride * h + DIB_HEADERS_SIZE;
  release();
  int result = allocate_block(&dib, "Load(DC)", "Images", total);
  if (result < 0) return result;
  uint8_t* p = block_bytes(&dib);
  write_dib_headers(p, w, h, 32, 0, static_cast<uint32_t>(total), DIB_HEADERS_SIZE);
  const int lines = win::GetDIBits(dc, source, 0, static_cast<UINT>(h), p + DIB_HEADERS_SIZE,
                                   reinterpret_cast<win::BITMAPINFO*>(p + FILE_HEADER_SIZE), win::DIB_RGB_COLORS);
  if (lines < h) {
    // The error code is fetched before the message calls, which could overwrite it.
    const int code = static_cast<int>(win_error::get_last() & 0xFFFF);
    if (code == win_error::not_enough_memory) mb::memory("image::load(DC)", code);
    else mb::internal("image::load(DC)", 1, code);
    release_block(&dib);
    return ERROR_WINDOWS_API | code;
  }
  if (name && *name) {
    // The block is a complete BMP image, so it is written out unchanged. A failed write ends the
    // load before any bitmap is made.
    result = write_whole_file(name, p, size_t(total));
    if (result < 0) {
      release_block(&dib);
      return result;
    }
  }
  result = realise_dib(&dib);
  release_block(&dib);
  if (result < 0) {
    free_holder();
    return result;
  }
  flags |= IMAGE_LOADED;
  return 0;
}

// ---- The reduced modes ----

int image::rerender(int mode) {
  // The shorter side is brought to 200 in mode 2 or 50 in mode 4: 800 by 400 becomes 400 by 200,
  // or 100 by 50. If either side is already below the limit the scale stays 1, yet the picture is
  // still redrawn.
  double scale = 1.0;
  const int shorter = std::min(width, height);
  if (mode == 2 && width >= 200 && height >= 200) scale = 200.0 / shorter;
  if (mode == 4 && width >= 50 && height >= 50) scale = 50.0 / shorter;
  const int w = std::max(1, static_cast<int>(width * scale));
  const int h = std::max(1, static_cast<int>(height * scale));
  win::HDC screen = win::GetDC(nullptr);
  win::HDC memory = win::CreateCompatibleDC(screen);
  // Made from the screen's context, because a new memory context holds a monochrome bitmap and
  // would yield a monochrome target.
  win::HBITMAP target = win::CreateCompatibleBitmap(screen, w, h);
  win::ReleaseDC(nullptr, screen);
  if (!memory || !target) {
    const int code = static_cast<int>(win_error::get_last() & 0xFFFF);
    if (memory) win::DeleteDC(memory);
    if (target) win::DeleteObject(target);
    mb::internal("image::load", 1, code);
    return ERROR_WINDOWS_API | code;
  }
  win::HGDIOBJ old = win::SelectObject(memory, target);
  // The whole picture, scaled: the reduced modes make previews.
  draw_holder(memory, win::RECT{0, 0, w, h}, false, true);
  // The target must be deselected before the context goes and the image takes it over.
  win::SelectObject(memory, old);
  win::DeleteDC(memory);
  // The old holder is the source of the drawing above, so it can be freed only now; the new one
  // then receives the target.
  free_holder();
  new_holder();
  bitmap->hbitmap = target;
  width = w;
  height = h;
  return 0;
}
