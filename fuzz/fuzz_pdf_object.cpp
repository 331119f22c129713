// Parses fragments of PDF syntax word by word as the body of a file, then
// reads every entry back through the value readers.
#include "FrameWork/Support/core/result_codes.h"
#include "fuzz/pdf_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  iStream input;
  input.set_silent();
  if (input.give_pointer(bytes.data(), int(bytes.size())) < 0) return 0;
  pdf_to_objects store;
  store.input = &input;
  store.file_size = int(bytes.size());
  if (store.test_realloc_obj(1) < 0) return 0;
  store.start_next_object();
  for (int words = 0; words < 100000; words++)
    if (store.load_object() < 0) break;
  char buffer[256];
  for (int n = 0; n < store.object_count(); n++) {
    store.get_string_obj_value(n, buffer, sizeof(buffer));
    store.get_name_obj_name(n, buffer, sizeof(buffer));
    double value = 0;
    store.get_number_obj_value_auto(n, &value);
    pdf_rectf_s rect{};
    store.get_rect_obj(n, &rect);
    int out = 0;
    store.find_name_in_dictionary(n, "Type", &out);
    store.get_array_value(n, 0, &out);
  }
  return 0;
}
