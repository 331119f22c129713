// The clean-up converter as the web-archive conversion reaches it: one set
// of settings for the archive, a converter run per chosen part into the
// archive's one output file.
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/conversion/mht_to_html.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Translate/exchange/translate_options.h"

namespace {

class hth_mht_cleanup final : public mht_cleanup {
 public:
  void read_options(const hth_options_s* given, int* include_header, uint32_t* part_flags) override {
    hth_options_s set{};
    if (given)
      set = *given;
    else
      translate_options::get_hth_options(&set);
    *include_header = set.include_html_header;
    *part_flags = set.flags;
  }

  int set_up(const setup_s& given) override {
    setup = given;
    if (given.options)
      options = *given.options;
    else
      translate_options::get_hth_options(&options);
    source_path = given.source_path ? given.source_path : "";
    source_file = given.source_file ? given.source_file : "";
    return setup.output ? 0 : ERROR_PARAMETER;
  }

  int convert_part(iStream* input, const char* part_file, uint32_t part_flags, const char* worksheet) override {
    // A converter of its own per part: each part is a document of its own,
    // parsed from its start, written after the parts before it.
    std::unique_ptr<::html_to_html> converter(new (std::nothrow)::html_to_html);
    if (!converter) return ERROR_MEMORY;
    converter->input_stream = input;
    converter->output_stream = setup.output;
    converter->progress_window = setup.window;
    converter->message_log = setup.message_log;
    converter->options = options;
    converter->mode = setup.mode;
    converter->part_flags = part_flags;
    converter->source_path = source_path.c_str();
    converter->source_file = source_file.c_str();
    // Pictures go where the output goes, as for a page converted alone.
    converter->destination_path = setup.destination_path;
    converter->worksheet_name = worksheet;
    converter->multi_part = setup.multi_part;
    const std::string title = std::string("HTML to HTML for \"") + (part_file ? part_file : "") + "\"";
    return converter->stream_to_html(title.c_str());
  }

 private:
  setup_s setup;
  hth_options_s options{};
  std::string source_path;
  std::string source_file;
};

mht_cleanup* make_hth_mht_cleanup() { return new (std::nothrow) hth_mht_cleanup; }

}  // namespace

void hth_register_mht_cleanup() { mht_cleanup::create = make_hth_mht_cleanup; }
