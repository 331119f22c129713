// The anchor map of a document (show mode 0: every ID and every NAME but
// META's), in EDGAR mode or not, printed one entry a line as "ID value" or
// "NAME value" in document order, for the lxml check.
#include <cstdio>
#include <cstring>

#include <string>

#include "FrameWork/Format/links/linking.h"
#include "FrameWork/Format/links/links_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: anchor_map_peer document.htm edgar(0|1)\n");
    return 2;
  }
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
  if (std::strcmp(argv[2], "1") == 0) support::app()->flags |= format::APP_EDGAR_MODE;
  mapped_data document;
  if (document.map_file(argv[1], 0) < 0) return 3;
  edit_data_exchange exchange;
  exchange.setup_from_mapped_data(&document);
  linking tool;
  if (tool.setup_sgml_stuff(&exchange) < 0) return 3;
  const int built = tool.anchor_build_map(0);
  if (built < 0 && built != static_cast<int>(0x81000000u)) return 4;
  for (const anchor_entry_s& e : tool.anchors) {
    // Elements of another vocabulary carry their own attribute tokens.
    std::string id;
    const bool is_id = e.attribute == links_tokens::A_ID ||
                       (e.attribute != links_tokens::A_NAME && links_tokens::raw_attribute(e.tag, "id", &id, nullptr) &&
                        id == e.name);
    std::printf("%s %s\n", is_id ? "ID" : "NAME", e.name);
  }
  return 0;
}
