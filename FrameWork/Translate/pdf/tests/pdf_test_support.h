// Helpers of the PDF reader's tests: documents written by hand with their
// cross-reference table computed, fixtures rewritten by qpdf, and an object
// store loaded over a file or a string.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"

// Joins numbered object bodies into a PDF file with a correct classic
// cross-reference table; `trailer` is the trailer dictionary's inside.
inline std::string build_pdf(const std::vector<std::string>& bodies, const std::string& trailer_inside,
                             const std::string& version = "1.4") {
  std::string out = "%PDF-" + version + "\n%\xE2\xE3\xCF\xD3\n";
  std::vector<size_t> offsets;
  for (size_t n = 0; n < bodies.size(); n++) {
    offsets.push_back(out.size());
    out += std::to_string(n + 1) + " 0 obj\n" + bodies[n] + "\nendobj\n";
  }
  const size_t xref = out.size();
  out += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " " + trailer_inside + " >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

inline std::string minimal_pdf() {
  return build_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
                    "<< /Length 11 >>\nstream\nBT ET q Q\n\nendstream"},
                   "/Root 1 0 R");
}

// qpdf is installed: the tests that rewrite fixtures with it skip without it.
inline bool have_qpdf() { return std::system("qpdf --version > /dev/null 2>&1") == 0; }

// A scratch file's path, its name marked with a number drawn once per run:
// test programs of several builds run at once on one machine, and a fixed
// name let one overwrite the file another was reading.
inline std::string scratch_path(const std::string& name) {
  static const std::string run = std::to_string(std::random_device{}());
  const char* base = std::getenv("TMPDIR");
  return std::string(base && *base ? base : "/tmp") + "/pdfread_" + run + "_" + name;
}

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// A copy of an entry's fields, aligned: the entry itself is packed, and the
// test macros bind their arguments to references.
struct entry_view {
  uint8_t kind, flags;
  int32_t integer;
  double real;
  int32_t data_offset, data_length;
  int32_t* children;
  int32_t child_count, number, generation, container, position;
};

inline entry_view view(pdf_to_objects& store, int index) {
  const pdf_obj_s& e = *store.obj(index);
  return {e.kind,     e.flags,          e.value.integer, e.value.real, e.value.data.data_offset,
          e.value.data.data_length, e.children, e.child_count, e.number,      e.generation,
          e.container, e.position};
}

// How many messages of the library's table with this id a log holds.
inline int count_log_messages(class log& messages, int id) {
  // The text before the first argument identifies the message.
  std::string wanted = pdf_strings::text(id) + 2;
  wanted = wanted.substr(0, wanted.find('%'));
  int count = 0;
  for (int n = 0; n < messages.get_message_count(0); n++) {
    char text[4096];
    messages.get_message(n, text, sizeof(text));
    if (std::string(text).find(wanted) != std::string::npos) count++;
  }
  return count;
}

// An object store over bytes held by the fixture, with a message log.
struct pdf_fixture {
  explicit pdf_fixture(std::string bytes) : data(std::move(bytes)) {
    pdf_strings::register_table();
    stream.set_silent();
    stream.give_pointer(data.data(), int(data.size()));
    store.input = &stream;
    store.message_log = &messages;
  }
  int load() { return store.load(); }
  // How many messages with this id were logged.
  int count_messages(int id) { return count_log_messages(messages, id); }
  // The object table index of object number/generation, or 0.
  int find(int number, int generation = 0) {
    int index = 0;
    store.find_reference(number, generation, &index);
    return index;
  }
  std::string decoded(int index, int* result = nullptr) {
    mem_object out;
    const int r = store.get_stream_obj_data(index, &out);
    if (result) *result = r;
    if (r < 0) return {};
    return std::string(static_cast<const char*>(out.acd.pointer), size_t(out.acd.used));
  }
  std::string data;
  iStream stream;
  class log messages;
  pdf_to_objects store;
};

// An object store reading a fragment with load_object, as the body of a
// file is read: entry 0 is the null entry, then what the words give.
struct pdf_fragment : pdf_fixture {
  explicit pdf_fragment(std::string bytes) : pdf_fixture(std::move(bytes)) {
    store.file_size = int(data.size());
    store.test_realloc_obj(1);
    store.start_next_object();
  }
  // Parses words until the input ends; the first error, or 0.
  int parse_all() {
    for (;;) {
      const int result = store.load_object();
      if (result == int(0x81000000u)) return 0;
      if (result < 0) return result;
    }
  }
  entry_view at(int index) { return view(store, index); }
  std::string bytes_of(int index) {
    return std::string(store.data_of(index), size_t(store.obj(index)->value.data.data_length));
  }
  int count() { return store.object_count(); }
};
