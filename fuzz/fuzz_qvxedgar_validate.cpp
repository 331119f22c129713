// The contextual validation over hostile projects: a submission read back
// from fuzzed XML, validated field by field under a form picked by the
// first two bytes (every form of the shipped library over the runs). No
// rule may crash, and the log stays bounded by the project's lists.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/submission_xml.h"
#include "Modules/EDGAR/submission/validation.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"

namespace {

size_t list_entries(const qvxedgar& m) {
  return m.CoReg.size() + m.List429.size() + m.Groups.size() + m.SN.size() + m.Emails.size() + m.Mods.size() +
         m.Offsets.size() + m.Offers.size() + m.Shares.size() + m.NewSer.size() + m.ExSer.size() +
         m.MerSer.size() + m.ABSCo.size() + m.Access.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE);
    qvxedgar_man::load_iso_states(EDGAR_REFERENCE_DIR "/ISO States.dat");
    qvxedgar_man::iso3166_1_load(EDGAR_REFERENCE_DIR "/ISO 3166-1.dat");
    return true;
  }();
  (void)ready;
  if (size < 3) return 0;
  const char* tmp = std::getenv("TMPDIR");
  static const std::string folder = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/fuzz_qvxedgar_validate_" +
                                    std::to_string(platform::current_process_id());
  mkdir(folder.c_str(), 0700);
  const std::string path = folder + "/in.xml";
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data + 2, 1, size - 2, out);
  std::fclose(out);

  mapped_data document;
  if (document.map_file(path.c_str(), MD_MAP_READ_ONLY) < 0) return 0;
  document.file_type = uint32_t(EDGAR_FT_XML);
  pdb_class project;
  pdb_class* saved = project::set_pdb_class(&project);
  {
    qvxedgar model;
    info_view_log load_log;
    model.load_eis_file(&document, &load_log, nullptr);
    const int forms = qvxedgar_man::instance().get_form_count();
    const int pick = (data[0] << 8) | data[1];
    // Now and then a form index the library does not have.
    model.fSubmissionType = pick == 0xFFFF ? 1 << 20 : (forms ? pick % forms : -1);
    info_view_log log;
    for (int field = 0; field <= 185; ++field) {
      qvxedgar_validate_s record{};
      for (int& s : record.selection) s = -1;
      record.log = &log;
      record.field = field;
      record.required = field & 1;
      model.get_form_name(record.form_name, sizeof record.form_name);
      model.validate_with_context(&record);
    }
    const size_t entries = list_entries(model) + 1;
    if (size_t(log.total_count) > 400 + 16 * entries * entries) std::abort();
  }
  project::set_pdb_class(saved);
  return 0;
}
