// The PDF-to-HTML converter: the run over the document, the page driver that
// zones and writes every interpreted page, and the image list whose bitmaps
// become numbered files beside the output.
#include "FrameWork/Translate/conversion/pdf_to_html.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"
#include "Platform/file_save.h"

namespace {

// File-type codes of the image files.
constexpr uint32_t PTH_TYPE_GIF = 12293;
constexpr uint32_t PTH_TYPE_JPEG = 12294;
constexpr uint32_t PTH_TYPE_PNG = 12295;

// Room for `count` more elements of a list made on first use.
int pth_list_room(mem_object& list, int element_size, const char* id, const char* owner, int first, int count) {
  // Only reserves room and never moves acd.used forward. The caller raises used once its elements
  // are complete, so a slot that was filled but not counted is simply reused by the next call.
  if (!list.is_allocated()) {
    list.acd.flags |= MEM_SILENT;
    if (const int result = list.alloc(element_size, id, owner, first > count ? first : count); result < 0)
      return result;
  }
  mem_acd_s& acd = list.acd;
  // The sums are made in 64 bits so that they cannot wrap before the limit is tested. Once past
  // that test, the int arithmetic below stays in range.
  if (int64_t(acd.used) + count > acd.allocated) {
    if (int64_t(acd.used) + count > INT32_MAX / 2) return ERROR_MEMORY;
    // This is the shortfall, not the new total, raised to at least one block of `first`. With
    // 65536 bytes allocated, 65000 used and 1000 wanted, 464 are missing and, with a block of
    // 65536, 65536 more are requested.
    int grow = acd.used + count - acd.allocated;
    if (grow < first) grow = first;
    if (const int result = list.realloc(grow); result < 0) return result;
  }
  return 0;
}

}  // namespace

pdf_to_html::pdf_to_html() {
  self_size = int32_t(sizeof(pdf_to_html));
  std::memset(&options, 0, sizeof options);
  fonts_table = nullptr;
  pdf_strings::register_table();
}

pdf_to_html::~pdf_to_html() {
  // fonts_table may point at a store lent through setup_paint. That one is left alone, and only
  // the converter's own table is released.
  if (fonts_table == &fonts) fonts_table = nullptr;
  if (fonts.is_allocated()) fonts.release();
  if (image_list.is_allocated()) image_list.release();
  if (image_pool.is_allocated()) image_pool.release();
}

int pdf_to_html::set_default_options() {
  // Clearing the whole structure first gives every option not set below the value zero and ends
  // the two name buffers.
  std::memset(&options, 0, sizeof options);
  options.maximum_margin_size = 0xFFFFFFFFu;
  options.maximum_indent_size = 0xFFFFFFFFu;
  options.image_type = PTH_TYPE_JPEG;
  options.jpeg_quality = 75;
  options.jpeg_dpi = 96;
  std::snprintf(options.image_sub_path, sizeof options.image_sub_path, "%s", "graphics");
  std::snprintf(options.image_base_filename, sizeof options.image_base_filename, "%s", "image_001");
  options.preserve_background_colors = 1;
  options.preserve_text_colors = 1;
  return 0;
}

int pdf_to_html::log_string(const char* format, ...) {
  char buffer[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // The finished text goes in as an argument of "%s", so a percent sign inside it is not read as a
  // format again. Text over 2047 characters is cut by the buffer.
  const int result = messages.add_message(LOG_STRING_ONLY, "%s", buffer);
  return result < 0 ? result : 0;
}

int pdf_to_html::log_error(int id, ...) {
  // The id is looked up before the argument list is opened, so an unknown id returns without
  // adding anything to the log.
  if (!pdf_strings::text(id)) return ERROR_RESOURCE;
  va_list args;
  va_start(args, id);
  const int result = pdf_strings::add_to_log(&messages, id, args, 0);
  va_end(args);
  return result;
}

int pdf_to_html::setup_paint(gdi_object* target, int percent, mem_object* font_store) {
  paint_target = target;
  paint_percent = percent;
  // The store is borrowed and must outlive its use here. Passing null makes stream_to_image fall
  // back to the converter's own table.
  fonts_table = font_store;
  return 0;
}

// Sends the pooled HTML to the output stream and empties the pool in either case: a failed write
// is not repeated with the next page, and without a stream the text is dropped.
int pdf_to_html::flush_pool() {
  oStream* out = static_cast<oStream*>(output_stream);
  const int size = html_pool.get_pool_size();
  int result = 0;
  if (out && size > 0) {
    result = out->put_string(html_pool.get_string_pointer(0), size);
    // The destination code is merged into the stream's own error. The sign bit survives the OR, so
    // the result stays negative.
    if (result < 0) result |= ERROR_DT_DESTINATION;
  }
  html_pool.reset();
  return result < 0 ? result : 0;
}

// Runs the whole conversion. The pages are zoned and written by pdf_page_image_to_image while the
// document is interpreted; the pictures still waiting are saved after the last page, and the foot
// closes the output.
int pdf_to_html::stream_to_image(const char*) {
  if (!fonts_table) {
    fonts_table = &fonts;
    if (!fonts.is_allocated()) {
      fonts.acd.flags |= MEM_SILENT;
      if (const int result = fonts.alloc(sizeof(pdfrc_font_s), "Fonts", "PDF to HTML", 1); result < 0) return result;
    }
  }
  int result = run_pdf_to_pdf_image(0);
  if (result < 0) {
    // The pages written so far stay in the output, closed.
    flush_pool();
    return result;
  }
  export_images(0);
  html_pool.reset();
  html.set_silent_mode();
  // The foot needs a head to match: a document that yielded no page has neither, and a body
  // fragment omits both.
  if (head_written && !(options.flags & PTH_FLAG_NO_HEAD_FOOT)) {
    if ((result = html.write_foot()) < 0) return result;
  }
  return flush_pool();
}

// Zones a private copy of the interpreted page, then passes it to the overload that writes it. The
// page number is zero-based, so page 0 is logged as "Page 1...".
int pdf_to_html::pdf_page_image_to_image(int page) {
  if (pages_logged == 0) log_string("%s", "Parsing File...");
  ++pages_logged;
  log_string("Page %d...", page + 1);
  pdf_html_page* object = new (std::nothrow) pdf_html_page(&page_image);
  if (!object) return ERROR_MEMORY;
  object->options = &options;
  // The apply_rotate calls come in pairs around the zoning. The second one runs even when zoning
  // failed, and only then is the result examined.
  object->apply_rotate();
  int result = object->auto_zone_page();
  object->apply_rotate();
  if (result >= 0) result = pdf_page_image_to_image(page, object);
  delete object;
  return result;
}

int pdf_to_html::pdf_page_image_to_image(int page, pdf_html_page* object) {
  int result = 0;
  // The first page sets up the writer, and each later page starts with a page break instead.
  // head_written is set only after every setup step has succeeded.
  if (!head_written) {
    html.set_silent_mode();
    if ((result = html.default_html_setup(&html_pool)) < 0) return result;
    html.text_mode = 0;
    html.text_utf8 = 1;
    if ((result = html.add_dtd(dtd)) < 0) return result;
    if (!(options.flags & PTH_FLAG_NO_HEAD_FOOT)) {
      // The text goes out as references (ASCII only), but the head still
      // names its character set: without it a reader guesses one from the
      // bytes, and TeX's "~{" sends some guessers into HZ.
      if ((result = html.add_encoding_type(HC_ENCODING_UTF_8)) < 0) return result;
      if ((result = html.write_head(nullptr, nullptr, 0)) < 0) return result;
      if ((result = flush_pool()) < 0) return result;
    }
    // This must follow the head, which was written under UTF-8; from here on the body text goes
    // out as references. A fragment without a head needs the switch too.
    if ((result = html.add_encoding_type(HC_ENCODING_REFERENCES)) < 0) return result;
    head_written = 1;
  } else if ((result = html.write_page_break_simple()) < 0) {
    return result;
  }
  object->page_number = page + 1;
  object->options = &options;
  object->apply_rotate();
  object->exporting = 1;
  result = object->page_to_html(&html, this, 0);
  // The flag is cleared and the page turned back before the result is tested, so an error leaves
  // neither state behind. The failed page's text stays in the pool for a later flush.
  object->exporting = 0;
  object->apply_rotate();
  if (result < 0) return result;
  return flush_pool();
}

int pdf_to_html::export_images(int mode) {
  for (int n = 0; n < image_count; ++n) {
    pdfth_image_s* record = image_record(n);
    if (record->flags & 1) continue;
    // Mode 1 writes only the large bitmaps and leaves the rest for a later call: 131072 bytes are
    // written now, 131071 wait. Mode 0 writes everything pending.
    if (mode == 1 && record->length <= PTH_LARGE_IMAGE_BYTES) continue;
    image picture;
    int result = picture.load_dib(static_cast<const unsigned char*>(image_pool.acd.pointer) + record->pool_offset,
                                  record->length);
    if (result >= 0) {
      // Every export is told its settings, so none asks for them, and runs
      // without a progress window of its own.
      if (options.image_type == PTH_TYPE_GIF) {
        result = picture.export_gif(record->file_name, 0x400 | IMAGE_EXPORT_NO_PROGRESS, 256);
      } else if (options.image_type == PTH_TYPE_PNG) {
        result = picture.export_png(record->file_name, 6 | IMAGE_EXPORT_NO_PROGRESS, 0);
      } else {
        // Quality is held within 1 to 100, so a setting of 0 exports at 1 and 150 at 100.
        const int quality = options.jpeg_quality < 1 ? 1 : options.jpeg_quality > 100 ? 100 : options.jpeg_quality;
        result = picture.export_jpeg(record->file_name, quality | IMAGE_EXPORT_NO_PROGRESS, record->dpi);
      }
    }
    if (result < 0) log_error(6500, record->file_name, static_cast<unsigned>(result));
    // The record counts as done even after a failure. The error is logged, the picture is not
    // tried again, its bytes leave the pool below, and the call still returns 0.
    record->flags |= 1;
  }
  // The bytes of the images still to be written move down in record order.
  char* pool = static_cast<char*>(image_pool.acd.pointer);
  // Offsets rise in record order, so bytes only move down, and memmove copes with overlapping
  // ranges. With lengths 100, 200 and 50 and the first one written, the second moves to 0, the
  // third to 200, and used becomes 250. The records themselves stay, so image indexes remain
  // valid.
  int length = 0;
  for (int n = 0; n < image_count; ++n) {
    pdfth_image_s* record = image_record(n);
    if (record->flags & 1) continue;
    if (record->pool_offset != length) std::memmove(pool + length, pool + record->pool_offset, size_t(record->length));
    record->pool_offset = length;
    length += record->length;
  }
  if (image_pool.is_allocated()) image_pool.acd.used = length;
  return 0;
}

std::string pdf_to_html::image_sequence_name() const {
  // The lengths are bounded by the array sizes, so a name that fills its buffer without a
  // terminator is still read within it. The default options give "graphics/image_001.jpg".
  std::string name(options.image_sub_path, strnlen(options.image_sub_path, sizeof options.image_sub_path));
  if (!name.empty() && name.back() != '/' && name.back() != '\\') name += '/';
  const std::string base(options.image_base_filename,
                         strnlen(options.image_base_filename, sizeof options.image_base_filename));
  name += base.empty() ? std::string("image_001") : base;
  name += options.image_type == PTH_TYPE_PNG ? ".png" : options.image_type == PTH_TYPE_GIF ? ".gif" : ".jpg";
  return name;
}

// Returns the index of the picture's record, reusing a pending one with the same bytes. When no
// file can be had for it, the reason is logged and ERROR_EOD returned.
int pdf_to_html::add_image(int width, int height, const unsigned char* bytes, int length) {
  if (!bytes || length <= 0 || width <= 0 || height <= 0) return ERROR_PARAMETER;
  const char* pool = static_cast<const char*>(image_pool.acd.pointer);
  for (int n = 0; n < image_count; ++n) {
    const pdfth_image_s* record = image_record(n);
    // Written records are skipped because their bytes have left the pool and their offsets no
    // longer mean anything.
    if ((record->flags & 1) || record->width != width || record->height < height || record->length != length)
      continue;
    if (std::memcmp(pool + record->pool_offset, bytes, size_t(length)) == 0) return n;
  }
  int result = pth_list_room(image_list, sizeof(pdfth_image_s), "IMAGE LIST", "PDFTOHTML", 8, 1);
  if (result < 0) return result;
  if ((result = pth_list_room(image_pool, 1, "IMAGE POOL", "PDFTOHTML", 65536, length)) < 0) return result;
  // Growing the lists may move their memory, so the pointers are read again from here on. Both
  // counters keep their old values until the file exists, which makes every error return below
  // leave the lists as they were.
  const int offset = image_pool.acd.used;
  std::memcpy(static_cast<char*>(image_pool.acd.pointer) + offset, bytes, size_t(length));
  pdfth_image_s* record = image_record(image_count);
  std::memset(record, 0, sizeof *record);
  record->pool_offset = offset;
  record->length = length;
  record->width = width;
  record->height = height;

  // The folder of the output file, the sub-folder, the base name.
  std::string name = output_file_name;
  const size_t slash = name.find_last_of("/\\");
  name = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
  if (options.image_sub_path[0]) {
    // The sub-folder lies inside the output's folder: no absolute path and
    // no step up.
    std::string forward = options.image_sub_path;
    // Backslashes become slashes first, so that ".." is found as a path part on platforms where a
    // backslash is an ordinary character.
    for (char& c : forward)
      if (c == '\\') c = '/';
    const std::filesystem::path sub(forward);
    // The colon test also refuses a drive-relative name such as "c:pics", which has no leading
    // slash. A name like "a/../b" is refused as well, although it would end up inside.
    bool inside = !sub.has_root_path() && !(forward.size() > 1 && forward[1] == ':');
    for (const auto& part : sub)
      if (part == "..") inside = false;
    if (!inside) {
      log_error(6501, static_cast<unsigned>(ERROR_PARAMETER));
      return ERROR_EOD;
    }
    const size_t used = std::strlen(options.image_sub_path);
    const char last = options.image_sub_path[used - 1];
    // The separator is stored in the options, so later pictures find it there: "graphics" becomes
    // "graphics/". The size test leaves room for the slash and the terminator.
    if (last != '/' && last != '\\' && used + 1 < sizeof options.image_sub_path) {
      options.image_sub_path[used] = '/';
      options.image_sub_path[used + 1] = 0;
    }
    name += options.image_sub_path;
  }
  if (!options.image_base_filename[0])
    std::snprintf(options.image_base_filename, sizeof options.image_base_filename, "%s", "image_001");
  name += options.image_base_filename;
  name += options.image_type == PTH_TYPE_PNG ? ".png" : options.image_type == PTH_TYPE_GIF ? ".gif" : ".jpg";

  // The image folder is made when it is missing.
  const std::filesystem::path folder = std::filesystem::path(name).parent_path();
  std::error_code ignored;
  // With an error code passed in, these calls report failure without throwing. A folder that could
  // not be made shows up in the steps below.
  if (!folder.empty() && !std::filesystem::exists(folder, ignored)) std::filesystem::create_directories(folder, ignored);
  file::file_sequence_s* sequence = new (std::nothrow) file::file_sequence_s{};
  if (!sequence) return ERROR_MEMORY;
  // A name too long for the sequence buffer is refused, since a cut one would point to a different
  // file.
  if (name.size() >= sizeof sequence->name) {
    delete sequence;
    log_error(6501, static_cast<unsigned>(ERROR_RANGE));
    return ERROR_EOD;
  }
  std::snprintf(sequence->name, sizeof sequence->name, "%s", name.c_str());
  result = file::sequential_create_image(sequence);
  if (result >= 0) result = file::sequential_get_next_name(sequence);
  if (result < 0) {
    delete sequence;
    log_error(6501, static_cast<unsigned>(result));
    return ERROR_EOD;
  }
  std::snprintf(record->file_name, sizeof record->file_name, "%s", sequence->name);
  delete sequence;
  // The name is reserved by saving the file empty at once.
  if (!platform::save_whole_file(record->file_name, "", 0)) {
    log_error(6502, record->file_name, static_cast<unsigned>(ERROR_FILE_IO));
    return ERROR_EOD;
  }
  // Only now do the bytes and the record count, both together, so that later calls and
  // export_images see the picture.
  image_pool.acd.used = offset + length;
  image_list.acd.used = ++image_count;
  return image_count - 1;
}
