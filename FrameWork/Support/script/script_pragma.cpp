// Reading a script file's "#pragma c" comment lines, the header that
// declares a script module to plug-in discovery.
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"

int script::pragma_get_comments(const char* file, xStringPool* lines) {
  if (!file || !lines) return ERROR_PARAMETER;
  xStringPool source("script");
  int result = source.append_from_file(file, file::FO_READ | file::FO_NO_ERROR_REPORT);
  if (result < 0) return result;
  if (source.get_pool_size() <= 0) return ERROR_EOD;
  // A crunched script's comments are read from its text.
  result = uncrunch_code(&source);
  if (result < 0) return result;
  return pragma_get_comments(&source, lines);
}
