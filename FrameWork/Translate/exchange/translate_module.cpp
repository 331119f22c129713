// The record the translation front end reads its folders and flags from.
#include "FrameWork/Translate/exchange/translate_module.h"

#include "FrameWork/Support/core/app_record.h"

namespace {
dll_control_s* kept_translate_record = nullptr;
}

namespace translate_module {
dll_control_s* app() { return kept_translate_record ? kept_translate_record : support::app(); }
void keep_app(dll_control_s* record) { kept_translate_record = record; }
}  // namespace translate_module
