// Prints what the PDF reader makes of a file, in the forms qpdf prints:
//   pdf_peer load FILE         the load's result and, on failure, its messages
//   pdf_peer xref FILE         the current cross-reference entries (qpdf --show-xref)
//   pdf_peer streams FILE      every stream's object number, result and decoded size and MD5
//   pdf_peer stream FILE N [G] the decoded bytes of object N (qpdf --filtered-stream-data)
//   pdf_peer decode FILE       decodes every stream and prints their count and bytes
//   pdf_peer filter NAME FILE [PARMS]  one filter step over a file's bytes, to stdout
// Exit code 0 when the file loads, 1 when it does not, 2 for a usage error.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/filetypes/md5.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: pdf_peer load|xref|streams|stream|decode FILE [N [G]]\n"
                       "       pdf_peer filter NAME FILE [DECODEPARMS]\n");
  return 2;
}

void print_messages(class log& messages) {
  for (int n = 0; n < messages.get_message_count(0); n++) {
    log_entry_s entry{};
    messages.get_message_entry(n, &entry);
    char text[4096];
    messages.get_message(n, text, sizeof(text));
    std::printf("  %d %s\n", entry.message, text);
  }
}

void print_xref(pdf_to_objects& store) {
  std::map<std::pair<uint32_t, uint32_t>, const pdf_iobj_s*> current;
  for (int n = 0; n < store.xref_count(); n++) {
    const pdf_iobj_s* e = store.iobj(n);
    if (e->superseded || e->free) continue;
    current.emplace(std::make_pair(uint32_t(e->number), uint32_t(e->generation)), e);
  }
  for (const auto& [key, e] : current) {
    if (e->stream_number != 0)
      std::printf("%u/%u: compressed; stream = %d, index = %d\n", key.first, key.second, e->stream_number,
                  e->stream_index);
    else
      std::printf("%u/%u: uncompressed; offset = %d\n", key.first, key.second, e->offset);
  }
}

// One filter step over the bytes of a file, its parameters parsed from
// the text given.
int run_filter(int argc, char** argv) {
  if (argc < 4) return usage();
  mem_object bytes;
  if (bytes.read_data_from_file(argv[3]) < 0) {
    std::fprintf(stderr, "cannot read %s\n", argv[3]);
    return 1;
  }
  const std::string parameters = argc >= 5 ? argv[4] : "";
  iStream text;
  text.set_silent();
  if (!parameters.empty()) text.give_pointer(parameters.data(), int(parameters.size()));
  pdf_to_objects store;
  store.input = &text;
  store.file_size = int(parameters.size());
  store.test_realloc_obj(1);
  store.start_next_object();
  if (!parameters.empty()) store.load_object();
  mem_object out;
  const int result = store.process_filtered_data(argv[2], store.object_count() > 1 ? 1 : -1,
                                                 static_cast<const char*>(bytes.acd.pointer), bytes.acd.used, &out, -1);
  if (result < 0) {
    std::fprintf(stderr, "0x%08X\n", unsigned(result));
    return 1;
  }
  std::fwrite(out.acd.pointer, 1, size_t(out.acd.used), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string mode = argv[1];
  pdf_strings::register_table();
  if (mode == "filter") return run_filter(argc, argv);
  iStream input;
  input.set_silent();
  if (input.give_file(argv[2], 1) < 0) {
    std::printf("cannot open %s\n", argv[2]);
    return 1;
  }
  class log messages;
  pdf_to_objects store;
  store.input = &input;
  store.message_log = &messages;
  const int result = store.load();
  if (mode == "load") {
    std::printf("%s 0x%08X flags 0x%X objects %d\n", result < 0 ? "refused" : "loaded", unsigned(result), store.flags,
                store.object_count());
    if (result < 0) print_messages(messages);
    return result < 0 ? 1 : 0;
  }
  if (result < 0) {
    std::printf("refused 0x%08X\n", unsigned(result));
    print_messages(messages);
    return 1;
  }
  if (mode == "xref") {
    print_xref(store);
    return 0;
  }
  if (mode == "streams") {
    for (int n = 0; n < store.object_count(); n++) {
      if (store.obj(n)->kind != PDF_STREAM || store.obj(n)->number == 0) continue;
      mem_object out;
      const int decoded = store.get_stream_obj_data(n, &out);
      unsigned char digest[16] = {};
      std::string hex;
      if (decoded >= 0) {
        md5_context_s context;
        md5::init_code(&context);
        md5::update_code(&context, out.acd.pointer, size_t(out.acd.used));
        md5::finish_code(&context, digest);
        char part[3];
        for (unsigned char b : digest) {
          std::snprintf(part, sizeof(part), "%02x", b);
          hex += part;
        }
      }
      std::printf("%d %d 0x%08X %d %s\n", store.obj(n)->number, store.obj(n)->generation, unsigned(decoded),
                  decoded >= 0 ? out.acd.used : 0, hex.c_str());
    }
    return 0;
  }
  if (mode == "decode") {
    int64_t streams = 0, bytes = 0, failed = 0;
    for (int n = 0; n < store.object_count(); n++) {
      if (store.obj(n)->kind != PDF_STREAM) continue;
      mem_object out;
      if (store.get_stream_obj_data(n, &out) < 0) {
        failed++;
        continue;
      }
      streams++;
      bytes += out.acd.used;
    }
    std::printf("%lld streams, %lld bytes, %lld refused\n", (long long)streams, (long long)bytes, (long long)failed);
    return 0;
  }
  if (mode == "stream" && argc >= 4) {
    const int number = std::atoi(argv[3]);
    const int generation = argc >= 5 ? std::atoi(argv[4]) : 0;
    int index = 0;
    store.find_reference(number, generation, &index);
    mem_object out;
    const int decoded = store.get_stream_obj_data(index, &out);
    if (decoded < 0) {
      std::fprintf(stderr, "0x%08X\n", unsigned(decoded));
      return 1;
    }
    std::fwrite(out.acd.pointer, 1, size_t(out.acd.used), stdout);
    return 0;
  }
  return usage();
}
