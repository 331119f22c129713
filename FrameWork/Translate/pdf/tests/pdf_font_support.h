// Helpers of the font, colour, function and XObject tests: a document of one
// page whose objects from 5 on are given, the interpreter run over it, and
// its objects found by number.
#pragma once
#include <string>
#include <vector>

#include "FrameWork/Translate/pdf/tests/pdf_interpreter_support.h"

// A stream object's text.
inline std::string stream_object(const std::string& dictionary_inside, const std::string& data) {
  return "<< " + dictionary_inside + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

// Objects 1 to 4 are the catalog, the page tree, the page (with these
// resources) and its content; `objects` are numbered from 5.
inline std::string document_with(const std::string& content, const std::string& resources,
                                  const std::vector<std::string>& objects) {
  std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources " + resources + " /Contents 4 0 R >>",
      stream_object("", content)};
  bodies.insert(bodies.end(), objects.begin(), objects.end());
  return build_pdf(bodies, "/Root 1 0 R");
}

// A recorder that has run over a document; objects are addressed by number.
struct document_run : recorder_run {
  document_run(const std::string& content, const std::string& resources, const std::vector<std::string>& objects)
      : recorder_run(document_with(content, resources, objects)) {
    result = run();
    r = recorder.get();
  }
  // The object table index of object `number`.
  int object(int number) {
    int index = 0;
    r->store->find_reference(number, 0, &index);
    return index;
  }
  // The text of the page's entries, joined, as UTF-16 values.
  std::u16string page_text(int page = 0) {
    std::u16string out;
    pdf_page_image& p = this->page(page);
    for (int n = 0; n < p.entry_count(); n++) {
      const pdf_pi_entry_s* e = p.entry(n);
      if (e->kind != PDF_PI_TEXT) continue;
      const auto* bytes = reinterpret_cast<const unsigned char*>(p.data() + e->data_offset);
      if (e->state.state_flags & PDF_PI_TWO_BYTE_TEXT) {
        for (int k = 0; k + 1 < e->data_length; k += 2) out += char16_t(bytes[k] * 256 + bytes[k + 1]);
      } else {
        for (int k = 0; k < e->data_length; k++) out += char16_t(bytes[k]);
      }
    }
    return out;
  }
  int result = 0;
  pdf_page_recorder* r = nullptr;
};
