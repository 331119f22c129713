// The print digest file: "<name>_<extension>.~pd" beside the document, a
// 139-byte header (the settings file name that wrote it, the version
// "1.0a", the kind, the byte count of the records) and 16-byte records.
// A digest is read only when its byte count is the rest of the file, and
// written through a new file that replaces the old one whole.
#include "FrameWork/Print/print/print_digest.h"


#include <cstdio>
#include <cstring>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/file_save.h"
#include "Platform/global_memory.h"

namespace {

uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// The records' byte count may claim up to 4 GiB; what is read is what the
// file holds.
constexpr uint64_t MAX_RECORD_BYTES = uint64_t(1) << 32;

// The size of an open file, read where the file stands now; 0 when it
// cannot be told.
uint64_t open_file_size(std::FILE* file) {
  const long at = std::ftell(file);
  if (at < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
  const long end = std::ftell(file);
  if (std::fseek(file, at, SEEK_SET) != 0 || end < 0) return 0;
  return uint64_t(end);
}

}  // namespace

print_digest::~print_digest() { cleanup(); }

std::string print_digest::digest_name(const char* document_name) {
  std::string name = document_name ? document_name : "";
  const size_t dot = name.rfind('.');
  const size_t slash = name.find_last_of("/\\");
  std::string extension;
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    extension = name.substr(dot + 1);
    name.erase(dot);
  }
  return name + "_" + extension + ".~pd";
}

int print_digest::load() {
  const char* file_name = document ? document->get_filename() : nullptr;
  // 1. The file.
  std::FILE* file = file_name && file_name[0] ? std::fopen(digest_name(file_name).c_str(), "rb") : nullptr;
  if (!file) {
    flags |= PD_NONE_READ;
    return ERROR_EOD;
  }
  // 2. The header and the configuration that wrote it.
  const char* identity = print_dll::app()->ini_name;
  const bool read = std::fread(read_header, 1, PD_HEADER_SIZE, file) == size_t(PD_HEADER_SIZE);
  const bool same = read && std::strlen(identity) < size_t(PD_IDENTITY_SIZE) &&
                    std::strncmp(reinterpret_cast<const char*>(read_header), identity, PD_IDENTITY_SIZE) == 0;
  if (!same) {
    std::fclose(file);
    flags |= PD_NONE_READ | PD_FOREIGN;
    return ERROR_EOD;
  }
  // 3. Version and kind.
  char version[PD_VERSION_SIZE + 1] = {};
  std::memcpy(version, read_header + PD_VERSION_AT, PD_VERSION_SIZE);
  if (std::strcmp(version, PD_VERSION) != 0 || read_header[PD_KIND_AT] != write_header[PD_KIND_AT]) {
    std::fclose(file);
    flags |= PD_NONE_READ;
    return ERROR_EOD;
  }
  // The byte count must be the rest of the file, in whole records.
  const uint64_t claimed = u32(read_header + PD_COUNT_AT);
  const uint64_t size = open_file_size(file);
  if (size < uint64_t(PD_HEADER_SIZE) || claimed != size - PD_HEADER_SIZE || claimed % PD_RECORD_SIZE ||
      claimed >= MAX_RECORD_BYTES) {
    std::fclose(file);
    flags |= PD_NONE_READ;
    return ERROR_EOD;
  }
  // 4. The read buffer.
  if (read_memory) platform::global_free(read_memory);
  read_memory = platform::global_alloc(claimed ? claimed : 1, true);
  read_records = static_cast<uint8_t*>(read_memory);
  read_count = read_capacity = 0;
  if (!read_memory) {
    mb::memory("print_digest::load", 1);
    std::fclose(file);
    flags |= PD_NONE_READ;
    return ERROR_FATAL;
  }
  read_capacity = uint32_t(claimed / PD_RECORD_SIZE);
  // 5. The records.
  if (claimed && std::fread(read_records, 1, size_t(claimed), file) != size_t(claimed)) {
    std::fclose(file);
    flags |= PD_NONE_READ;
    return ERROR_EOD;
  }
  // 6. What was read.
  std::fclose(file);
  read_count = uint32_t(claimed / PD_RECORD_SIZE);
  flags |= read_header[PD_KIND_AT] == 1 ? PD_KIND_ONE : PD_OTHER_KIND;
  return 0;
}

int print_digest::create() {
  // 1. A digest of another configuration is never overwritten.
  if (flags & PD_FOREIGN) return ERROR_EOD;
  // 2. Nothing to write.
  if (write_count == 0) return 0;
  const char* file_name = document ? document->get_filename() : nullptr;
  if (!file_name || !file_name[0] || !write_records || write_count > write_capacity ||
      uint64_t(write_count) * PD_RECORD_SIZE >= MAX_RECORD_BYTES)
    return ERROR_EOD;
  // 3. and 4. The header with its byte count, then the records, written
  // whole: a failure leaves the old digest as it was.
  const uint32_t bytes = write_count * PD_RECORD_SIZE;
  for (int i = 0; i < 4; ++i) write_header[PD_COUNT_AT + i] = uint8_t(bytes >> (8 * i));
  platform::file_save save;
  if (!save.begin(digest_name(file_name).c_str(), 0644) || !save.write(write_header, PD_HEADER_SIZE) ||
      !save.write(write_records, bytes) || !save.commit())
    return ERROR_EOD;
  return 0;
}

int print_digest::cleanup() {
  if (write_memory) platform::global_free(write_memory);
  if (read_memory) platform::global_free(read_memory);
  write_memory = read_memory = nullptr;
  write_records = read_records = nullptr;
  write_capacity = read_capacity = 0;
  flags = 0;
  return 0;
}
