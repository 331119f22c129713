// The JPEG codec on crafted input: a stream decoded in memory (libjpeg's
// fatal errors come back through the codec's error manager), the same bytes
// as a file through the bitmap decoder and the description, and the EXIF
// reader on the bytes as an APP1 marker's data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FrameWork/JPEG/codec/jpeg_codec.h"
#include "FrameWork/JPEG/codec/jpeg_exif.h"
#include "FrameWork/Support/core/mem.h"
#include "Platform/process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  exif_record_s record{};
  jpeg_exif::read(data, size, &record);

  mem_acd_s samples{};
  decompress_jfif(reinterpret_cast<const char*>(data), static_cast<unsigned long>(size), &samples);
  if (mem::is_allocated(&samples)) mem::release(&samples);

  static const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                                  "/fuzz-jpeg-" + std::to_string(platform::current_process_id()) + ".jpg";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  mem_acd_s bitmap{};
  jpeg_to_bmp(path.c_str(), &bitmap, 0);
  if (mem::is_allocated(&bitmap)) mem::release(&bitmap);
  image_header_s header{};
  get_jpeg_info(path.c_str(), &header);
  return 0;
}
