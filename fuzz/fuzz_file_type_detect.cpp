// Fuzzes content detection: any bytes as a head in memory (with and without
// a name's hints through a working record) and as a ".eis" file, which also
// walks compressed submission records. Detection must end with a code or an
// error, never read past the head or its block, and leave every meta string
// inside the record's string area.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "Platform/user_interface.h"

namespace {

std::string eis_path() {
  static const std::string path = [] {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/qvx_fuzz_detect_" + std::to_string(std::rand()) +
           ".eis";
  }();
  return path;
}

void check_strings(const file_data_s& data) {
  for (const char* field : {data.author, data.comments, data.description, data.keywords, data.options, data.subject,
                            data.title}) {
    require(field >= data.string_area && field < data.string_area + sizeof data.string_area);
    require(std::memchr(field, 0, size_t(data.string_area + sizeof data.string_area - field)) != nullptr);
  }
  require(std::memchr(data.type_desc, 0, sizeof data.type_desc) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size > (1u << 18)) return 0;
  // The head exactly as large as the data and its NUL: no slack to hide a
  // read past it.
  mem_acd_s head{};
  if (mem::alloc(&head, 1, "fuzz", "head", int(size) + 1, 0) < 0) return 0;
  std::memcpy(head.pointer, data, size);
  head.used = int(size);
  file_data_s record{};
  int result = file_types::get_file_type(&head, &record);
  require(result < 0 || uint32_t(result) == record.f_type);
  if (result >= 0) check_strings(record);

  // The same bytes under a name that steers the text tests.
  static const char* const names[] = {"a.xml", "a.csv", "a.htm", "a.rc", "a.css", "a.xsd", "a.json", "a.eis"};
  file_data_s named{};
  file_types::init_file_data_strings(&named);
  named.f_name = const_cast<char*>(names[size % 8]);
  named.f_handle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
  head.used = int(size);
  static_cast<char*>(head.pointer)[size] = 0;
  signature_control_s control{};
  control.data = &named;
  control.head = &head;
  if (file_types::set_up_encoding_buffers(&control) >= 0) {
    file_types::get_file_type(&control);
    check_strings(named);
  }
  mem::release(&head);

  std::string path = eis_path();
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  file_data_s file{};
  result = file_types::get_file_type(path.c_str(), &file);
  if (result >= 0) check_strings(file);
  return 0;
}
