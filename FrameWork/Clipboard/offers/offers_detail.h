// Shared inside this folder: the built-in paste-to-window rows and
// the EDGAR flag of the application record.
#pragma once
#include "FrameWork/Clipboard/offers/paste_types.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Translate/conversion/conversion_options.h"
#include "FrameWork/Translate/exchange/translate_options.h"

namespace clip {

// The first loaded paste-to-window row for the map's formats and source,
// or -1.
int ptx_find(const cb_enum_data_s* map);

// Ended by a record with an empty name.
extern const ptx_record_s ptx_built_in[PTX_RECORD_COUNT + 1];
bool edgar_mode();

}  // namespace clip


namespace clip {

// The module's copies of the sets Paste Special can change. State 0: not
// loaded; 1: following the application settings; 2: overridden.
struct paste_option_copies {
  hth_options_s hth;
  rpi_options_s rpi;
  eii_options_s eii;
  int hth_state;
  int rpi_state;
  int eii_state;
  int rta_flag;
};
paste_option_copies& option_copies();

// The image-insertion set keeps the full path of the image to write and its
// alternative text in its text area; its reserved word is the overwrite flag.
constexpr int EII_FULL_PATH_SIZE = 4096;
constexpr int EII_DESCRIPTION_SIZE = 256;
inline char* eii_full_path(eii_options_s* options) { return options->text; }
inline char* eii_description(eii_options_s* options) { return options->text + EII_FULL_PATH_SIZE; }

}  // namespace clip
