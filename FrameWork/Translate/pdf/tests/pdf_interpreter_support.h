// Helpers of the interpreter's tests: a recorder run over a document held
// in memory, documents of one page around a content stream, and the texts
// of the messages a run logged.
#pragma once
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"
#include "FrameWork/Translate/pdf/tests/pdf_test_support.h"

// A document of one page per content stream (each a stream object of its
// own), with a MediaBox of 612 by 792 and empty resources unless given.
inline std::string pages_pdf(const std::vector<std::string>& streams, const std::string& page_extra = "",
                             const std::string& resources = "<< >>") {
  std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
  std::string kids;
  for (size_t n = 0; n < streams.size(); n++) {
    const int page = int(bodies.size()) + 1;
    kids += std::to_string(page) + " 0 R ";
    bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources " + resources +
                     " /Contents " + std::to_string(page + 1) + " 0 R " + page_extra + ">>");
    bodies.push_back("<< /Length " + std::to_string(streams[n].size()) + " >>\nstream\n" + streams[n] +
                     "\nendstream");
  }
  bodies[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(streams.size()) + " >>";
  return build_pdf(bodies, "/Root 1 0 R");
}

inline std::string page_pdf(const std::string& content, const std::string& resources = "<< >>") {
  return pages_pdf({content}, "", resources);
}

// The 6036 text of an operator refused on page 0.
inline std::string refusal(const char* word, uint32_t code) {
  char text[256];
  std::snprintf(text, sizeof(text), "Could not process operator \"%s\" on page 0 - 0x%08X.", word, code);
  return text;
}

// A recorder over bytes held by the fixture.
struct recorder_run {
  explicit recorder_run(std::string bytes) : data(std::move(bytes)) {
    stream.set_silent();
    stream.give_pointer(data.data(), int(data.size()));
    recorder = std::make_unique<pdf_page_recorder>();
    recorder->input = &stream;
  }
  int run(int mode = 0) {
    recorder->run_mode = mode;
    return recorder->stream_to_image("test");
  }
  int count(int id) { return count_log_messages(recorder->own_log, id); }
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (int n = 0; n < recorder->own_log.get_message_count(0); n++) {
      char text[4096];
      recorder->own_log.get_message(n, text, sizeof(text));
      out.emplace_back(text);
    }
    return out;
  }
  bool logged(const std::string& text) {
    const auto all = messages();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
  // A recorded page's record.
  pdf_page_image& page(int n = 0) { return *recorder->recorded(n)->record; }
  std::string data;
  iStream stream;
  std::unique_ptr<pdf_page_recorder> recorder;
};
