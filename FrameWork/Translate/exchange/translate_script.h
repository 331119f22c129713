// The codes of the "Translate" script group (group code 0x5B) and of its
// object type.
#pragma once
#include <cstdint>

namespace translate_script {

enum : uint32_t {
  ConvertFile = 0x5B000011,
  ExcelAddSheet = 0x5B000021,
  ExcelAddWorkbook = 0x5B000022,
  ExcelCreateObject = 0x5B000023,
  ExcelExport = 0x5B000024,
  ExcelExportDataSheet = 0x5B000025,
  ExcelExportDataView = 0x5B000026,
  TranslateAddHook = 0x5B000051,
  TranslateGetHook = 0x5B000052,
  TranslateGetPreProcessHook = 0x5B000061,
  TranslateGetPostProcessHook = 0x5B000062,
  TranslateSetPreProcessHook = 0x5B000063,
  TranslateSetPostProcessHook = 0x5B000064,
  ConvertCFFtoOTF = 0x5B000081,
  GetPDFStats = 0x5B000101,
};

}  // namespace translate_script
