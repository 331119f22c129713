// Shared by the image fuzz targets: the crafted bytes written to a scratch
// file of the target's own under TMPDIR, and an image loaded from it in
// full, reduced and information-only modes, then drawn and exported raw.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Support/core/mem.h"
#include "Platform/process.h"

inline std::string fuzz_scratch_file(const char* extension) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder ? folder : "/tmp") + "/fuzz-image-" + std::to_string(platform::current_process_id()) +
         extension;
}

inline void fuzz_write(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

inline void fuzz_load_file(const std::string& path) {
  for (int flags : {0, 2, int(0xF0000000u)}) {
    image picture;
    if (picture.load(path.c_str(), flags) < 0) continue;
    mem_acd_s raw{};
    // Small pictures only: the export renders the whole picture again.
    if (int64_t(picture.width) * picture.height <= (1 << 20)) picture.export_raw(&raw, 0x02);
    if (mem::is_allocated(&raw)) mem::release(&raw);
  }
}
