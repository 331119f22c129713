#include "FrameWork/JPEG/codec/jpeg_codec.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>
#include <memory>
#include <vector>

#include "FrameWork/JPEG/codec/jpeg_exif.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/file_io.h"
#include "Platform/file_save.h"
#include "Platform/win_error.h"

namespace {

// ---- The error manager of one call ----

// libjpeg's standard manager with three hooks replaced: messages go into the
// call's pool (nothing is printed) and a fatal error jumps back to the call.
struct codec_error_mgr {
  jpeg_error_mgr standard;
  jmp_buf leave;
  xStringPool* messages;
};

void keep_message(j_common_ptr object) {
  auto* manager = reinterpret_cast<codec_error_mgr*>(object->err);
  char text[JMSG_LENGTH_MAX];
  manager->standard.format_message(object, text);
  manager->messages->append_string(text);
}

[[noreturn]] void leave_on_error(j_common_ptr object) {
  object->err->output_message(object);
  std::longjmp(reinterpret_cast<codec_error_mgr*>(object->err)->leave, 1);
}

void reset_messages(j_common_ptr object) {
  auto* manager = reinterpret_cast<codec_error_mgr*>(object->err);
  manager->messages->reset();
  manager->standard.num_warnings = 0;
  manager->standard.msg_code = 0;
}

void set_up_errors(codec_error_mgr* manager, xStringPool* messages) {
  jpeg_std_error(&manager->standard);
  manager->standard.error_exit = leave_on_error;
  manager->standard.output_message = keep_message;
  manager->standard.reset_error_mgr = reset_messages;
  manager->standard.trace_level = 0;
  manager->messages = messages;
}

// ---- Files ----

int open_error() {
  const int error = errno;
  const uint32_t code = error ? win_error::from_errno(error) : win_error::get_last();
  return ERROR_WINDOWS_API | static_cast<int>(code & 0xFFFF);
}

FILE* open_for_reading(const char* name, int* result) {
  errno = 0;
  FILE* file = name ? file::fopen(name, "rb") : nullptr;
  *result = file ? 0 : (name ? open_error() : ERROR_WINDOWS_API | win_error::file_not_found);
  return file;
}

// ---- Blocks and bitmaps ----

uint32_t read_u32(const uint8_t* at) { return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24; }
void write_u32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

int64_t block_bytes(const mem_acd_s* block) {
  if (!block->handle || !block->pointer) return 0;
  return int64_t(block->allocated) * (block->element_size > 0 ? block->element_size : 1);
}

// A zero-filled block of `bytes` bytes with element size 1; bigger than a
// block can be is the allocation's failure.
int allocate_block(mem_acd_s* block, const char* id_name, const char* class_name, int64_t bytes) {
  if (bytes > INT32_MAX) return ERROR_MEMORY | win_error::not_enough_memory;
  const int result = mem::alloc(block, 1, id_name, class_name, static_cast<int>(bytes), 0);
  if (result < 0) return result;
  block->used = static_cast<int>(bytes);
  return 0;
}

void release_if_held(mem_acd_s* block) {
  if (mem::is_allocated(block)) mem::release(block);
}

int row_stride(int width) { return (width * 3 + 3) & ~3; }

// Checked before libjpeg sets up its buffers: a progressive picture's
// coefficients take memory for the whole picture at once.
bool too_large(const jpeg_decompress_struct* object) {
  return int64_t(object->image_width) * object->image_height > JPEG_PIXEL_LIMIT;
}

void write_bitmap_headers(uint8_t* bmp, int width, int height, uint32_t file_size) {
  bmp[0] = 'B';
  bmp[1] = 'M';
  write_u32(bmp + 2, file_size);
  write_u32(bmp + 10, JPEG_BMP_HEADER_SIZE);
  write_u32(bmp + 14, 40);
  write_u32(bmp + 18, static_cast<uint32_t>(width));
  write_u32(bmp + 22, static_cast<uint32_t>(height));
  bmp[26] = 1;
  bmp[28] = 24;
}

// ---- Orientation ----

struct orientation_row {
  const char* text;
  bool swaps;  // the output is H x W
};

const orientation_row& orientation_of(int code) {
  static const orientation_row rows[] = {
      {nullptr, false},
      {nullptr, false},
      {"Mirrored Horizontally", false},
      {"Rotated 180", false},
      {"Mirrored Vertically", false},
      {"Mirrored Horizontally and Rotated 270 CW", true},
      {"Rotated 90 CW", true},
      {"Mirrored Horizontally and Rotated 90 CW", true},
      {"Rotated 270 CW", true},
  };
  return code >= 0 && code <= 8 ? rows[code] : rows[0];
}

// The output column and row of source pixel (x, y) of a W x H picture.
void place(int code, int x, int y, int w, int h, int* column, int* row) {
  switch (code) {
    case 2: *column = w - 1 - x; *row = y; break;
    case 3: *column = w - 1 - x; *row = h - 1 - y; break;
    case 4: *column = x; *row = h - 1 - y; break;
    case 5: *column = y; *row = x; break;
    case 6: *column = h - 1 - y; *row = x; break;
    case 7: *column = h - 1 - y; *row = w - 1 - x; break;
    case 8: *column = y; *row = w - 1 - x; break;
    default: *column = x; *row = y; break;
  }
}

// Where decoded pixels go: the first output row, the bytes from one output
// row to the next (negative for a bottom-up bitmap) and the bytes a pixel
// takes (3 for a 24-bit bitmap, 4 for 32-bit pixels).
struct pixel_target {
  uint8_t* first_row;
  int64_t row_step;
  int pixel_size;

  uint8_t* at(int column, int row) const { return first_row + row_step * row + int64_t(column) * pixel_size; }
};

// Where source row y of a W x H picture goes: the address of its first
// pixel and the step from one pixel to the next (every transform is affine
// in x).
void row_placement(const pixel_target& target, int code, int y, int w, int h, uint8_t** first, int64_t* step) {
  auto address = [&](int x) {
    int column = 0, row = 0;
    place(code, x, y, w, h, &column, &row);
    return target.at(column, row);
  };
  *first = address(0);
  *step = w > 1 ? address(1) - *first : target.pixel_size;
}

// ---- Reading a file's header ----

constexpr unsigned APP1_LIMIT = 0xFFFF;

// The EXIF record from the first APP1 marker; XMP or anything else there
// leaves it empty.
void read_first_app1(j_decompress_ptr object, exif_record_s* exif) {
  std::memset(exif, 0, sizeof *exif);
  for (jpeg_saved_marker_ptr marker = object->marker_list; marker; marker = marker->next) {
    if (marker->marker != JPEG_APP0 + 1) continue;
    jpeg_exif::read(marker->data, marker->data_length, exif);
    return;
  }
}

// One decompression with its error manager, source file and blocks; every
// field stays in memory, so what a longjmp leaves is what the cleanup sees.
struct decode_call {
  jpeg_decompress_struct object;
  codec_error_mgr errors;
  xStringPool messages{"qvxcodec"};
  FILE* file = nullptr;
  bool created = false;
  exif_record_s exif;
  mem_acd_s scan{};

  void finish() {
    if (created) jpeg_destroy_decompress(&object);
    created = false;
    if (file) file::fclose(file);
    file = nullptr;
    release_if_held(&scan);
  }
};

// Steps shared by the decoder and the description: open, keep APP1 markers,
// read the header and the EXIF record. Runs under the caller's setjmp.
int open_and_read_header(decode_call* call, const char* file_name) {
  int result = 0;
  call->file = open_for_reading(file_name, &result);
  if (!call->file) return result;
  jpeg_stdio_src(&call->object, call->file);
  jpeg_save_markers(&call->object, JPEG_APP0 + 1, APP1_LIMIT);
  jpeg_read_header(&call->object, TRUE);
  read_first_app1(&call->object, &call->exif);
  return 0;
}

void begin_decode(decode_call* call) {
  set_up_errors(&call->errors, &call->messages);
  call->object.err = &call->errors.standard;
  jpeg_create_decompress(&call->object);
  call->created = true;
}

// Header texts keep what fits and always end with a zero.
void append_bounded(char* target, size_t capacity, const char* text) {
  const size_t used = strnlen(target, capacity - 1);
  const size_t length = std::min(std::strlen(text), capacity - 1 - used);
  std::memcpy(target + used, text, length);
  target[used + length] = 0;
}

void copy_bounded(char* target, size_t capacity, const char* text) {
  target[0] = 0;
  append_bounded(target, capacity, text);
}

const char* colour_mode_text(J_COLOR_SPACE space) {
  switch (space) {
    case JCS_GRAYSCALE: return "Grayscale";
    case JCS_RGB: return "RGB Color";
    case JCS_YCbCr: return "YCbCr Color";
    case JCS_CMYK: return "CMYK Color";
    case JCS_YCCK: return "YCbCrK Color";
    default: return nullptr;
  }
}

// ---- Encoding ----

// A local file takes the compressed bytes as libjpeg makes them, a block at
// a time, through one save (nothing is put in place unless the whole file
// was written); a cloud name gets them whole from memory when they are done.
struct file_destination {
  jpeg_destination_mgr manager;
  platform::file_save save;
  std::vector<JOCTET> block;
  uint32_t write_error = 0;  // the Windows error of a failed write, 0 if none
};

// How much the destination hands libjpeg at a time.
constexpr size_t JPEG_OUTPUT_BLOCK = size_t{1} << 17;
// Windows' "cannot write to the device", for a failed write that left no
// error of its own.
constexpr uint32_t WRITE_FAULT = 29;

file_destination* destination_of(j_compress_ptr object) {
  return reinterpret_cast<file_destination*>(object->dest);
}

void start_block(j_compress_ptr object) {
  file_destination* to = destination_of(object);
  to->manager.next_output_byte = to->block.data();
  to->manager.free_in_buffer = to->block.size();
}

void write_bytes(j_compress_ptr object, size_t size) {
  file_destination* to = destination_of(object);
  if (size == 0 || to->save.write(to->block.data(), size)) return;
  to->write_error = win_error::get_last();
  if (to->write_error == 0) to->write_error = WRITE_FAULT;
  ERREXIT(object, JERR_FILE_WRITE);
}

boolean write_full_block(j_compress_ptr object) {
  write_bytes(object, destination_of(object)->block.size());
  start_block(object);
  return TRUE;
}

void write_last_block(j_compress_ptr object) {
  file_destination* to = destination_of(object);
  write_bytes(object, to->block.size() - to->manager.free_in_buffer);
}

struct encode_call {
  jpeg_compress_struct object;
  codec_error_mgr errors;
  xStringPool messages{"qvxcodec"};
  bool created = false;
  unsigned char* output = nullptr;
  unsigned long output_size = 0;
  std::unique_ptr<file_destination> file;

  void finish() {
    if (created) jpeg_destroy_compress(&object);
    created = false;
    std::free(output);
    output = nullptr;
  }
};

// Sets the call's destination: the save of a local file, else memory. 0 or
// the save's error as a result code.
int set_destination(encode_call* call, const char* file_name) {
  if (file_cloud::is_cloud_file(file_name)) {
    jpeg_mem_dest(&call->object, &call->output, &call->output_size);
    return 0;
  }
  call->file = std::make_unique<file_destination>();
  file_destination* to = call->file.get();
  if (!to->save.begin(file_name)) return ERROR_WINDOWS_API | static_cast<int>(win_error::get_last() & 0xFFFF);
  to->block.resize(JPEG_OUTPUT_BLOCK);
  to->manager.init_destination = start_block;
  to->manager.empty_output_buffer = write_full_block;
  to->manager.term_destination = write_last_block;
  call->object.dest = &to->manager;
  return 0;
}

// Puts the compressed file in place: the save committed, or the bytes kept
// in memory written whole.
int put_in_place(encode_call* call, const char* file_name) {
  if (!call->file) return file_cloud::save_whole_file(file_name, call->output, call->output_size);
  if (!call->file->save.commit()) return ERROR_WINDOWS_API | static_cast<int>(win_error::get_last() & 0xFFFF);
  return 0;
}

// libjpeg's quality scaling with baseline forced, over the quality byte.
int quality_scale(int quality) {
  int q = quality & 0xFF;
  if (q == 0) q = 75;
  if (q < 50) return 5000 / q;
  if (q <= 100) return 200 - 2 * q;
  return 0;
}

// Rows handed to the encoder where they lie: the first row from the top,
// the bytes to the next one (negative for a bottom-up bitmap) and their
// layout (blue, green, red; 32-bit pixels with an unused fourth byte).
struct pixel_source {
  const uint8_t* first_row;
  int64_t row_step;
  int pixel_size;
};

int encode_rows(encode_call* call, const pixel_source& source, int width, int height, int quality,
                unsigned short density) {
  jpeg_compress_struct* object = &call->object;
  object->image_width = static_cast<JDIMENSION>(width);
  object->image_height = static_cast<JDIMENSION>(height);
  object->input_components = source.pixel_size;
  object->in_color_space = source.pixel_size == 4 ? JCS_EXT_BGRX : JCS_EXT_BGR;
  jpeg_set_defaults(object);
  object->density_unit = 1;
  object->X_density = density;
  object->Y_density = density;
  jpeg_set_linear_quality(object, quality_scale(quality), TRUE);
  jpeg_start_compress(object, TRUE);
  // A row group of the largest sampling at a time (16 rows for 4:2:0).
  constexpr int GROUP = 16;
  JSAMPROW rows[GROUP];
  for (int r = 0; r < height;) {
    const int count = std::min(GROUP, height - r);
    for (int k = 0; k < count; ++k) rows[k] = const_cast<uint8_t*>(source.first_row + source.row_step * (r + k));
    const JDIMENSION taken = jpeg_write_scanlines(object, rows, static_cast<JDIMENSION>(count));
    if (taken == 0) break;  // never with these destinations; finishing then reports the missing rows
    r += static_cast<int>(taken);
  }
  jpeg_finish_compress(object);
  return 0;
}

// One whole encoding into a file, under its own error manager.
int encode_to_file(const pixel_source& source, int width, int height, const char* file_name, int quality,
                   unsigned short density) {
  encode_call call;
  set_up_errors(&call.errors, &call.messages);
  call.object.err = &call.errors.standard;
  if (!file_name || !*file_name) return ERROR_PARAMETER;
  if (setjmp(call.errors.leave)) {
    call.finish();
    // The save is abandoned with the call: the old file stays as it was.
    const uint32_t write_error = call.file ? call.file->write_error : 0;
    return write_error ? ERROR_WINDOWS_API | static_cast<int>(write_error & 0xFFFF) : ERROR_FATAL;
  }
  jpeg_create_compress(&call.object);
  call.created = true;
  int result = set_destination(&call, file_name);
  if (result == 0) result = encode_rows(&call, source, width, height, quality, density);
  if (result == 0) result = put_in_place(&call, file_name);
  call.finish();
  return result;
}

// ---- Decoding ----

// Orientations that keep each source row a whole output row, in order:
// libjpeg writes those rows straight into the bitmap.
bool keeps_rows(int code) { return code < 2 || code == 4 || code > 8; }

// The output size of a started decompression after the orientation.
void oriented_size(const jpeg_decompress_struct* object, int code, int* out_width, int* out_height) {
  const int w = static_cast<int>(object->output_width);
  const int h = static_cast<int>(object->output_height);
  const bool swaps = orientation_of(code).swaps;
  *out_width = swaps ? h : w;
  *out_height = swaps ? w : h;
}

// Three-component pictures come out of libjpeg in the target's own byte
// order (blue, green, red, and 0xFF for 32-bit pixels); CMYK and YCCK as
// CMYK, converted here.
void choose_output_space(jpeg_decompress_struct* object, int pixel_size) {
  if (object->jpeg_color_space == JCS_CMYK || object->jpeg_color_space == JCS_YCCK)
    object->out_color_space = JCS_CMYK;
  else
    object->out_color_space = pixel_size == 4 ? JCS_EXT_BGRA : JCS_EXT_BGR;
}

// Reads every row of a started decompression into the target, turned by
// the orientation code. Rows that stay whole rows in order are read where
// they go; the others go through the scan block.
int read_rows_into(decode_call* call, const pixel_target& target, int code) {
  jpeg_decompress_struct* object = &call->object;
  const int w = static_cast<int>(object->output_width);
  const int h = static_cast<int>(object->output_height);
  const int lines = std::min(object->rec_outbuf_height > 0 ? object->rec_outbuf_height : 1, 16);
  const int components = object->output_components;
  const bool cmyk = object->out_color_space == JCS_CMYK;
  if (const int result = allocate_block(&call->scan, "LJPEG", "JPG2BMPScan", int64_t(w) * lines * 4); result < 0)
    return result;
  auto* scan = static_cast<uint8_t*>(call->scan.pointer);
  const bool direct = !cmyk && keeps_rows(code);
  JSAMPROW rows[16];
  while (object->output_scanline < object->output_height) {
    const int first_row = static_cast<int>(object->output_scanline);
    const int want = std::min(lines, h - first_row);
    for (int i = 0; i < want; ++i) {
      const int y = first_row + i;
      rows[i] = direct ? target.at(0, code == 4 ? h - 1 - y : y) : scan + int64_t(i) * w * 4;
    }
    const int got = static_cast<int>(jpeg_read_scanlines(object, rows, static_cast<JDIMENSION>(want)));
    if (direct) continue;
    for (int i = 0; i < got; ++i) {
      uint8_t* at = nullptr;
      int64_t step = 0;
      row_placement(target, code, first_row + i, w, h, &at, &step);
      const uint8_t* pixel = rows[i];
      if (cmyk) {
        for (int x = 0; x < w; ++x, pixel += 4, at += step) {
          const unsigned k = pixel[3];
          at[2] = uint8_t(pixel[0] * k / 255);
          at[1] = uint8_t(pixel[1] * k / 255);
          at[0] = uint8_t(pixel[2] * k / 255);
          if (target.pixel_size == 4) at[3] = 0xFF;
        }
      } else {
        for (int x = 0; x < w; ++x, pixel += components, at += step) std::memcpy(at, pixel, size_t(target.pixel_size));
      }
    }
  }
  release_if_held(&call->scan);
  jpeg_finish_decompress(object);
  return 0;
}

int decode_rows(decode_call* call, mem_acd_s* bitmap, int flags) {
  jpeg_decompress_struct* object = &call->object;
  const int code = (flags & JPEG_IGNORE_ORIENTATION) ? 1 : call->exif.orientation;
  choose_output_space(object, 3);
  if (too_large(object)) return JPEG_TOO_LARGE;
  jpeg_start_decompress(object);
  int out_width = 0, out_height = 0;
  oriented_size(object, code, &out_width, &out_height);
  const int stride = row_stride(out_width);
  const int64_t size = JPEG_BMP_HEADER_SIZE + int64_t(out_height) * stride;
  int result = allocate_block(bitmap, "LJPEG", "JPG2BMP", size);
  if (result < 0) return result;
  auto* bmp = static_cast<uint8_t*>(bitmap->pointer);
  write_bitmap_headers(bmp, out_width, out_height, static_cast<uint32_t>(size));
  // The bitmap is bottom-up: output row 0 is its last row.
  const pixel_target target{bmp + JPEG_BMP_HEADER_SIZE + int64_t(out_height - 1) * stride, -int64_t(stride), 3};
  result = read_rows_into(call, target, code);
  if (result < 0) mem::release(bitmap);
  return result;
}

int decode_pixels(decode_call* call, int flags, jpeg_pixel_sink sink, void* context) {
  jpeg_decompress_struct* object = &call->object;
  const int code = (flags & JPEG_IGNORE_ORIENTATION) ? 1 : call->exif.orientation;
  choose_output_space(object, 4);
  if (too_large(object)) return JPEG_TOO_LARGE;
  jpeg_start_decompress(object);
  int out_width = 0, out_height = 0;
  oriented_size(object, code, &out_width, &out_height);
  uint32_t* pixels = sink(context, out_width, out_height);
  if (pixels == nullptr) return ERROR_MEMORY | win_error::not_enough_memory;
  const pixel_target target{reinterpret_cast<uint8_t*>(pixels), int64_t(out_width) * 4, 4};
  return read_rows_into(call, target, code);
}

// The header fields a description writes.
void describe(decode_call* call, image_header_s* header) {
  const jpeg_decompress_struct& object = call->object;
  const int code = call->exif.orientation;
  const orientation_row& orientation = orientation_of(code);
  const int w = static_cast<int>(object.image_width);
  const int h = static_cast<int>(object.image_height);
  header->width = orientation.swaps ? h : w;
  header->height = orientation.swaps ? w : h;
  header->colors = -8 * object.num_components;
  if (const char* text = colour_mode_text(object.jpeg_color_space))
    copy_bounded(header->description, sizeof header->description, text);
  if (object.density_unit == 1) {
    header->x_dpi = static_cast<float>(object.X_density);
    header->y_dpi = static_cast<float>(object.Y_density);
  } else if (object.density_unit == 0) {
    header->x_dpi = 72.0f;
    header->y_dpi = 72.0f;
  }
  copy_bounded(header->note, sizeof header->note, call->exif.description);
  char software[3 * sizeof call->exif.make + 3];
  std::snprintf(software, sizeof software, "%s %s %s", call->exif.make, call->exif.model, call->exif.software);
  copy_bounded(header->software, sizeof header->software, software);
  header->flags |= uint32_t(code) << JPEG_ORIENTATION_SHIFT;
  if (code >= 2 && orientation.text) {
    append_bounded(header->description, sizeof header->description, " ");
    append_bounded(header->description, sizeof header->description, orientation.text);
  }
}

// ---- Decoding a stream in memory ----

int decode_samples(decode_call* call, const char* data, unsigned long length, mem_acd_s* samples) {
  jpeg_decompress_struct* object = &call->object;
  jpeg_mem_src(object, reinterpret_cast<const unsigned char*>(data), length);
  jpeg_read_header(object, TRUE);
  if (too_large(object)) return JPEG_TOO_LARGE;
  jpeg_start_decompress(object);
  const int64_t row_bytes = int64_t(object->output_width) * object->output_components;
  int result = allocate_block(samples, "LJPEG", "JFIF", row_bytes * object->output_height);
  if (result < 0) return result;
  auto* out = static_cast<uint8_t*>(samples->pointer);
  while (object->output_scanline < object->output_height) {
    JSAMPROW row = out + row_bytes * object->output_scanline;
    jpeg_read_scanlines(object, &row, 1);
  }
  jpeg_finish_decompress(object);
  return 0;
}

}  // namespace

int bmp_to_jpeg(mem_acd_s* bitmap, const char* file_name, int quality, unsigned short density) {
  if (!bitmap || !file_name) return ERROR_PARAMETER;
  const int64_t available = block_bytes(bitmap);
  if (available < JPEG_BMP_HEADER_SIZE) return ERROR_PARAMETER;
  const auto* bmp = static_cast<const uint8_t*>(bitmap->pointer);
  const int bits = bmp[28] | bmp[29] << 8;
  if (bits != 24) {
    mb::internal("bmp_to_jpeg", 1, bits);
    return ERROR_CONDITION;
  }
  const int width = static_cast<int32_t>(read_u32(bmp + 18));
  const int height = static_cast<int32_t>(read_u32(bmp + 22));
  // Rows the block does not hold are never read.
  if (width > 0 && height > 0 &&
      (width > INT32_MAX / 3 - 3 || JPEG_BMP_HEADER_SIZE + int64_t(height) * row_stride(width) > available))
    return ERROR_PARAMETER;
  // The rows are bottom-up; libjpeg reads them where they lie.
  const int stride = row_stride(width);
  const pixel_source source{bmp + JPEG_BMP_HEADER_SIZE + int64_t(std::max(height, 1) - 1) * stride, -int64_t(stride), 3};
  return encode_to_file(source, width, height, file_name, quality, density);
}

int pixels_to_jpeg(const uint32_t* pixels, int width, int height, const char* file_name, int quality,
                   unsigned short density) {
  if (!pixels || !file_name || width <= 0 || height <= 0) return ERROR_PARAMETER;
  const pixel_source source{reinterpret_cast<const uint8_t*>(pixels), int64_t(width) * 4, 4};
  return encode_to_file(source, width, height, file_name, quality, density);
}

int jpeg_to_bmp(const char* file_name, mem_acd_s* bitmap, int flags) {
  if (!bitmap) return ERROR_PARAMETER;
  release_if_held(bitmap);
  decode_call call;
  if (setjmp(call.errors.leave)) {
    call.finish();
    return ERROR_SYNTAX;
  }
  begin_decode(&call);
  int result = open_and_read_header(&call, file_name);
  if (result == 0) result = decode_rows(&call, bitmap, flags);
  call.finish();
  return result;
}

int jpeg_to_pixels(const char* file_name, int flags, jpeg_pixel_sink sink, void* context) {
  if (!sink) return ERROR_PARAMETER;
  decode_call call;
  if (setjmp(call.errors.leave)) {
    call.finish();
    return ERROR_SYNTAX;
  }
  begin_decode(&call);
  int result = open_and_read_header(&call, file_name);
  if (result == 0) result = decode_pixels(&call, flags, sink, context);
  call.finish();
  return result;
}

int get_jpeg_info(const char* file_name, void* header) {
  if (!header) return ERROR_PARAMETER;
  decode_call call;
  if (setjmp(call.errors.leave)) {
    call.finish();
    return ERROR_FUNCTION_NOT_SUPPORTED;
  }
  begin_decode(&call);
  int result = open_and_read_header(&call, file_name);
  if (result == 0) describe(&call, static_cast<image_header_s*>(header));
  call.finish();
  return result;
}

int decompress_jfif(const char* data, unsigned long length, mem_acd_s* samples) {
  if (!data || !samples) return ERROR_PARAMETER;
  release_if_held(samples);
  decode_call call;
  if (setjmp(call.errors.leave)) {
    call.finish();
    return ERROR_SYNTAX;
  }
  begin_decode(&call);
  const int result = decode_samples(&call, data, length, samples);
  call.finish();
  return result;
}
