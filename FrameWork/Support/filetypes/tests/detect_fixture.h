// Test helpers for content detection: run it on bytes written to a scratch
// file under a chosen name, or on a head in memory through a working record.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"

namespace detect_test {

// The result of one detection by file name.
struct detected {
  int result = 0;
  file_data_s data{};
};

inline detected detect_file(const std::string& bytes, const std::string& name = "sample") {
  peer::scratch_folder folder;
  std::string path = folder.file(name);
  peer::write_file(path, bytes);
  detected d;
  d.result = file_types::get_file_type(path.c_str(), &d.data);
  // the meta strings point into the record, which outlives the folder
  return d;
}

inline uint32_t type_of(const std::string& bytes, const std::string& name = "sample") {
  return detect_file(bytes, name).data.f_type;
}

// A working record over a head in memory, for calling one content test.
class head_control {
 public:
  explicit head_control(const std::string& bytes, const char* name = "", uint32_t ext_type = 0) {
    mem::alloc(&acd, 1, "test", "head", int(bytes.size()) + 8192, 0);
    std::memcpy(acd.pointer, bytes.data(), bytes.size());
    acd.used = int(bytes.size());
    file_types::init_file_data_strings(&data);
    name_ = name;
    data.f_name = name_.data();
    data.f_handle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
    data.ext_type = ext_type ? ext_type : uint32_t(file_types::get_file_type_by_extension(name));
    control.data = &data;
    control.head = &acd;
    file_types::set_up_encoding_buffers(&control);
    pool_.set_pool_pointer(data.string_area, 1, sizeof data.string_area);
    control.pool = &pool_;
  }
  ~head_control() { mem::release(&acd); }
  signature_control_s* operator->() { return &control; }
  signature_control_s* get() { return &control; }
  file_data_s data{};
  signature_control_s control{};

 private:
  mem_acd_s acd{};
  std::string name_;
  xStringPool pool_{"test"};
};

}  // namespace detect_test
