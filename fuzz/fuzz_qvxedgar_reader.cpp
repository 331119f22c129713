// Hostile submissions read back: the first byte picks the kind (project
// file, submission XML or decompressed project), the rest is the document.
// The reader must end with 0, the lock's refusal, a cancellation or a
// severe code, keep its model's texts ended within their fields, and write
// files only inside the loaded file's own folder.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "Modules/EDGAR/submission/embedded_documents.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/submission_xml.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"

namespace {

int answer_for_fuzz = 0;

// The dialog's answers in turn: the copy on disk, the submission's, the
// newer, each for all conflicts or not, and now and then Cancel.
int fuzz_conflict_runner(qvxedgar_cf_dlg* page) {
  const int step = answer_for_fuzz++ % 7;
  if (step == 6) return int(0x82000000u);
  page->choice = uint32_t(1 + step % 3);
  page->for_all = step >= 3;
  return 0;
}

// The names in a folder, "." and ".." left out.
int entries_in(const std::string& folder, std::string* only) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return -1;
  int count = 0;
  while (dirent* e = readdir(dir)) {
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
    ++count;
    if (only) *only = e->d_name;
  }
  closedir(dir);
  return count;
}

void empty_folder(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (dirent* e = readdir(dir)) {
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
    std::remove((folder + "/" + e->d_name).c_str());
  }
  closedir(dir);
}

template <size_t N>
void check_ended(const char (&text)[N]) {
  if (strnlen(text, N) == N) std::abort();
}

void check_model(const qvxedgar& m) {
#define TEXT(key, n, e, g) check_ended(m.key);
#define FLAG(key, e, g)
#define ANSWER(key, e, g)
#define CODE(key, list, e, g)
#define CODE_SET(key, list, n, e, g)
#define FORM(key, e, g)
#include "Modules/EDGAR/submission/edgar_model_fields.inc"
#undef FORM
#undef CODE_SET
#undef CODE
#undef ANSWER
#undef FLAG
#undef TEXT
  for (const auto& f : m.CoReg) check_ended(f.sName), check_ended(f.sCCC), check_ended(f.sSIC);
  for (const auto& s : m.MerSer) check_ended(s.sTarClassName), check_ended(s.sSeriesName);
  for (const auto& s : m.ExSer) check_ended(s.sClassName), check_ended(s.sSeriesID);
  for (const auto& s : m.NewSer) check_ended(s.sClassName);
  for (int code : m.fItemIDs)
    if (code < -1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    embedded_documents::set_conflict_runner(fuzz_conflict_runner);
    const std::string forms =
        "v\nskip\n[10-K]\nTemplate=CoReg\nDescription=Annual\n[N-1A]\nTemplate=SingleFiler_SC\nDescription=Fund\n"
        "[S-1]\nTemplate=CoReg_Fee\nDescription=Registration\n[8-K]\nTemplate=SingleFiler\nDescription=Current\n";
    qvxedgar_man::instance().load_forms_text(forms.data(), int(forms.size()));
    return true;
  }();
  (void)ready;
  if (size < 1) return 0;
  const char* tmp = std::getenv("TMPDIR");
  static const std::string base =
      std::string(tmp && tmp[0] ? tmp : "/tmp") + "/fuzz_qvxedgar_reader_" + std::to_string(platform::current_process_id());
  static const std::string folder = base + "/scratch";
  mkdir(base.c_str(), 0700);
  mkdir(folder.c_str(), 0700);
  empty_folder(folder);

  static const int types[] = {EDGAR_FT_PROJECT, EDGAR_FT_XML, EDGAR_FT_XML_COMPRESSED};
  const int type = types[data[0] % 3];
  const std::string path = folder + "/in.xml";
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data + 1, 1, size - 1, out);
  std::fclose(out);

  mapped_data document;
  if (document.map_file(path.c_str(), MD_MAP_READ_ONLY) < 0) return 0;
  document.file_type = uint32_t(type);
  pdb_class project;
  pdb_class* saved = project::set_pdb_class(data[0] & 4 ? nullptr : &project);
  int result = 0;
  {
    qvxedgar model;
    info_view_log log;
    result = model.load_eis_file(&document, data[0] & 8 ? nullptr : &log, nullptr);
    check_model(model);
  }
  project::set_pdb_class(saved);
  const uint32_t code = uint32_t(result);
  if (!(result == 0 || code == 0x82100000u || (code >> 24) == 0x82u || code >= 0xC0000000u)) std::abort();
  // Nothing beside the scratch folder.
  std::string only;
  if (entries_in(base, &only) != 1 || only != "scratch") std::abort();
  return 0;
}
