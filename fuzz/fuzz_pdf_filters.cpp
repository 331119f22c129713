// Runs the stream filters, alone and in chains, over fuzzed data with
// fuzzed parameters: the first byte picks the filters, the text up to the
// first zero byte is the DecodeParms dictionary, the rest the data.
#include "fuzz/pdf_fuzz_support.h"

namespace {

const char* const filters[] = {"ASCIIHexDecode", "ASCII85Decode", "LZWDecode",  "FlateDecode",
                               "RunLengthDecode", "CCITTFaxDecode", "DCTDecode", "Crypt"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  std::string parameters, bytes;
  pdf_fuzz::split(data + 1, size - 1, &parameters, &bytes);
  iStream input;
  input.set_silent();
  const std::string text = "1 0 obj << >> stream\nX\nendstream endobj " + parameters;
  input.give_pointer(text.data(), int(text.size()));
  pdf_to_objects store;
  store.input = &input;
  store.file_size = int(text.size());
  if (store.test_realloc_obj(1) < 0) return 0;
  store.start_next_object();
  for (int words = 0; words < 10000; words++)
    if (store.load_object() < 0) break;
  const int parameters_index = store.object_count() > 2 ? 2 : -1;
  const char* first = filters[data[0] & 7];
  const char* second = filters[(data[0] >> 3) & 7];
  mem_object out;
  if (store.process_filtered_data(first, parameters_index, bytes.data(), int(bytes.size()), &out, 1) < 0) return 0;
  if (data[0] & 0x40) {
    const std::string middle(static_cast<const char*>(out.acd.pointer), size_t(out.acd.used));
    mem_object again;
    store.process_filtered_data(second, parameters_index, middle.data(), int(middle.size()), &again, 1);
  }
  return 0;
}
