// What the PDF reader's fuzz targets share: loading bytes into an object
// store and reading everything a caller would read of it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"

namespace pdf_fuzz {

// Decodes every stream and reads the pages of the tree below the root.
inline void read_everything(pdf_to_objects& store) {
  for (int n = 0; n < store.object_count(); n++) {
    if (store.obj(n)->kind != PDF_STREAM) continue;
    mem_object out;
    store.get_stream_obj_data(n, &out);
  }
  int root = 0;
  store.find_reference(store.trailer.root_number, store.trailer.root_generation, &root);
  int pages = -1;
  if (store.find_name_in_dictionary(root, "Pages", &pages, PDF_DICTIONARY) < 0) return;
  pdf_ptree_s node{};
  store.read_page_tree_obj(pages, &node);
  if (node.kids <= 0) return;
  for (int n = 0; n < store.obj(node.kids)->child_count && n < 64; n++) {
    int kid = -1;
    if (store.get_array_value(node.kids, n, &kid) < 0) continue;
    pdf_page_s page{};
    store.read_page_obj(kid, &page);
    pdf_resources_s resources{};
    if (page.resources > 0) store.read_resource_obj(page.resources, &resources);
    win::RECT box{};
    if (page.media_box > 0) store.get_rect_obj(page.media_box, &box);
  }
}

// Loads the bytes as a whole file and reads it.
inline void load_bytes(const std::string& bytes) {
  iStream input;
  input.set_silent();
  if (input.give_pointer(bytes.data(), int(bytes.size())) < 0) return;
  pdf_to_objects store;
  store.input = &input;
  if (store.load() < 0) return;
  read_everything(store);
}

// A file whose objects are the given bodies, with its table computed.
inline std::string build_file(const std::string* bodies, int count, const std::string& trailer_inside,
                              const char* version = "1.5") {
  std::string out = std::string("%PDF-") + version + "\n";
  std::string table;
  for (int n = 0; n < count; n++) {
    char line[32];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", out.size());
    table += line;
    out += std::to_string(n + 1) + " 0 obj\n" + bodies[n] + "\nendobj\n";
  }
  const size_t xref = out.size();
  out += "xref\n0 " + std::to_string(count + 1) + "\n0000000000 65535 f \n" + table;
  out += "trailer\n<< /Size " + std::to_string(count + 1) + " " + trailer_inside + " >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

// Splits the input at its first zero byte.
inline void split(const uint8_t* data, size_t size, std::string* head, std::string* tail) {
  const auto* end = data + size;
  const auto* zero = data;
  while (zero < end && *zero) zero++;
  head->assign(reinterpret_cast<const char*>(data), size_t(zero - data));
  if (zero < end) zero++;
  tail->assign(reinterpret_cast<const char*>(zero), size_t(end - zero));
}

}  // namespace pdf_fuzz
