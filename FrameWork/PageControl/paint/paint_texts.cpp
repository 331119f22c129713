// The page library's messages that the painters show.
#include "FrameWork/PageControl/paint/paint_detail.h"
#include "FrameWork/Support/core/string_table.h"

namespace {

// Sorted by id.
const support::string_table_entry paint_text_table[] = {
    {PC_MSG_RENDERING_ERROR, "A serious error occurred during the rendering of the document"},
};

}  // namespace

const char* pc_paint::text(int id) {
  const char* found = support::find_table_string(paint_text_table, id);
  return found ? found : "";
}
