// The form-family writers over random project contents: the first byte
// picks the family (one form of each kind that carries every field), the
// rest fill the model's texts, flags, answers and codes, the filers, the
// lists and the three series lists. Whatever they hold, a written document
// must parse as XML (libxml2, no recovery).
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Support/files/output_stream.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/submission_xml.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"

namespace {

// The input's first byte picks an entry modulo the 21 kinds, so 22 gives CoReg. Reordering or
// adding kinds changes what saved inputs mean.
const char* const family_kinds[] = {
    "ABS_15GFiler", "CoReg",           "CoReg_Fee",   "CoReg_SC",       "CoReg_SC_Fee",     "CoReg_Serial",
    "CORRESP",      "ModulesSegments", "Ownership",   "SD",             "Section16",        "SingleFiler",
    "SingleFiler_SC", "SingleFiler_SC_Fee", "Subject", "Subject_Fee",   "Subject_SC",       "SubjectCoreg",
    "SubjectGroup", "SubjectGroup_Fee", "SubjectGroup_SC"};

// Only the key column of the field table is kept. A key's position here is the number that
// family_decisive and family_forms use for the field.
const char* const family_field_keys[] = {
#define EDGAR_FIELD(key, name, token, parent, index) key,
#include "Modules/EDGAR/submission/edgar_field_table.inc"
#undef EDGAR_FIELD
};

// The fields that decide an element go first, in the required list.
const int family_decisive[] = {38, 40, 160, 161, 162, 175, 176, 177, 183};

// Builds the forms text that the manager loads: one section for each kind, with the kind as its
// template and every field key listed.
std::string family_forms() {
  std::vector<int> order(std::begin(family_decisive), std::end(family_decisive));
  // The decisive fields are already in the list, so skipping them here gives each field just one
  // line per section.
  for (int f = 0; f < int(std::size(family_field_keys)); ++f)
    if (std::find(order.begin(), order.end(), f) == order.end()) order.push_back(f);
  std::string text = "v\nskip\n";
  for (const char* kind : family_kinds) {
    text += std::string("[F-") + kind + "]\nTemplate=" + kind + "\nDescription=" + kind + "\n";
    // The place in the order, not the field number, sets the mark: the first 63 get R, the next 63
    // O, the rest H. Field 160 stands third and so gets R, where its own number would have given
    // H.
    for (size_t i = 0; i < order.size(); ++i)
      text += std::string(family_field_keys[order[i]]) + "=" + (i < 63 ? "R" : i < 126 ? "O" : "H") + "\n";
  }
  return text;
}

// The input, taken piece by piece; an exhausted input gives empty pieces.
struct family_input {
  // Both members move together: data points at the next unread byte and size counts what is left.
  const uint8_t* data;
  size_t size;

  // Giving 0 at the end, without moving the pointer, makes the later counts 0, so a short input
  // still fills a whole model.
  int byte() {
    if (!size) return 0;
    --size;
    return *data++;
  }
  // A length byte, then that many bytes (as many as fit), NUL bytes as blanks.
  template <size_t N>
  void text(char (&field)[N]) {
    size_t length = size_t(byte());
    // The last limit keeps room for the terminator. A length byte of 200 with 50 bytes left and an
    // 11-byte field takes 10; the other 40 stay for the next pieces.
    length = std::min({length, size, N - 1});
    for (size_t i = 0; i < length; ++i) field[i] = data[i] ? char(data[i]) : ' ';
    field[length] = 0;
    data += length;
    size -= length;
  }
  // A code, sometimes out of every list's range.
  int32_t code() {
    const int b = byte();
    // 255 gives 100000, 250 to 254 give -1, and lower bytes give 0 to 11, so 249 becomes 9.
    return b == 255 ? 100000 : b >= 250 ? -1 : b % 12;
  }
};

// Starts from new_filer so that members not read here hold its defaults. Used for the main filer,
// the co-registrants and the ABSCo entries.
void family_filer(family_input& in, qvxedgar_filer_s& filer, int form) {
  filer = qvxedgar::new_filer();
  in.text(filer.sCIK);
  in.text(filer.sCCC);
  in.text(filer.sNum);
  in.text(filer.siaNum);
  in.text(filer.sName);
  in.text(filer.sSIC);
  filer.bDuty = in.byte() & 1;
  // Three states from one byte: remainders 0, 1 and 2 become -1, 0 and 1.
  filer.bEmerging = in.byte() % 3 - 1;
  filer.bExTransition = in.byte() % 3 - 1;
  // An odd byte gives both form members the submission's own form, an even one -1.
  filer.fFormType = filer.fFormType2 = in.byte() & 1 ? form : -1;
}

void family_series(family_input& in, std::vector<qvxedgar_series_s>& list) {
  const int count = in.byte() % 4;
  for (int i = 0; i < count; ++i) {
    qvxedgar_series_s s = qvxedgar::new_series();
    in.text(s.sSeriesName);
    in.text(s.sClassName);
    in.text(s.sSeriesID);
    in.text(s.sClassID);
    in.text(s.sGroupID);
    // One byte carries five flags: 19 is 16 + 2 + 1 and sets bAllClass, bUseCompanyForClass and
    // bUseSeriesForClass.
    const int flags = in.byte();
    s.bUseSeriesForClass = flags & 1;
    s.bUseCompanyForClass = (flags >> 1) & 1;
    s.bUseCompanyForSeries = (flags >> 2) & 1;
    s.bAllSeries = (flags >> 3) & 1;
    s.bAllClass = (flags >> 4) & 1;
    s.fAcqInvComp = in.code();
    in.text(s.sAcqCIK);
    s.fTarInvComp = in.code();
    in.text(s.sTarCIK);
    in.text(s.sTarSeriesID);
    in.text(s.sTarClassID);
    in.text(s.sTarSeriesName);
    in.text(s.sTarClassName);
    list.push_back(s);
  }
}

// Fits any entry type whose text member is a char array; its other members stay value-initialized.
template <typename T>
void family_texts(family_input& in, std::vector<T>& list) {
  const int count = in.byte() % 3;
  for (int i = 0; i < count; ++i) {
    T entry{};
    in.text(entry.text);
    list.push_back(entry);
  }
}

}  // namespace

// Fills one model from the input, writes it with sf_submission and parses the file that comes out.
// The order of the reads is the input format: a read added in the middle shifts the meaning of all
// bytes after it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The manager is a shared instance, so the forms are loaded on the first call and serve every
  // later input.
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    const std::string forms = family_forms();
    qvxedgar_man::instance().load_forms_text(forms.data(), int(forms.size()));
    return true;
  }();
  (void)ready;
  static const std::string path =
      "/tmp/fuzz_qvxedgar_families_" + std::to_string(platform::current_process_id()) + ".xml";
  family_input in{data, size};
  qvxedgar model;
  const char* kind = family_kinds[size_t(in.byte()) % std::size(family_kinds)];
  // Each kind has a section in the loaded text, so a refusal here means the forms setup failed,
  // whatever the input holds.
  if (model.set_form_name((std::string("F-") + kind).c_str()) != 0) std::abort();
  // Read after set_form_name, since the filers below take this number as their form.
  const int form = model.fSubmissionType;

// These macros turn each row of the model field table into a read from the input, in table order,
// so the table's order is part of the input format too.
#define TEXT(key, n, e, g) in.text(model.key);
#define FLAG(key, e, g) model.key = in.byte() & 1;
// A multiple of 3 gives -1; otherwise the low bit chooses, so 1 gives 7 and 2 gives 6.
#define ANSWER(key, e, g) model.key = (in.byte() % 3 == 0) ? -1 : 6 + (in.byte() & 1);
#define CODE(key, list, e, g) model.key = in.code();
#define CODE_SET(key, list, n, e, g) \
  for (int32_t& c : model.key) c = in.code();
// Expands to nothing: form fields take no input and keep what the model already has.
#define FORM(key, e, g)
#include "Modules/EDGAR/submission/edgar_model_fields.inc"
#undef FORM
#undef CODE_SET
#undef CODE
#undef ANSWER
#undef FLAG
#undef TEXT
  model.fInvComp = in.code();
  family_filer(in, model.oFiler, form);
  // The count is read once, as the loop starts, and gives at most two entries.
  for (int i = in.byte() % 3; i > 0; --i) {
    qvxedgar_filer_s filer;
    family_filer(in, filer, form);
    model.CoReg.push_back(filer);
  }
  family_texts(in, model.List429);
  family_texts(in, model.Groups);
  family_texts(in, model.SN);
  family_texts(in, model.Emails);
  family_texts(in, model.Access);
  for (int i = in.byte() % 3; i > 0; --i) {
    // The braces zero the members that are not read below.
    qvxedgar_mod_ref_s ref{};
    ref.bModule = in.byte() & 1;
    in.text(ref.sName);
    in.text(ref.sCIK);
    in.text(ref.sCCC);
    in.text(ref.sType);
    in.text(ref.sLongName);
    model.Mods.push_back(ref);
  }
  for (int i = in.byte() % 3; i > 0; --i) {
    qvxedgar_filer_s filer;
    family_filer(in, filer, form);
    model.ABSCo.push_back(filer);
  }
  for (int i = in.byte() % 3; i > 0; --i) {
    qvxedgar_offer_s offer{};
    in.text(offer.sSecName);
    in.text(offer.sOffering);
    in.text(offer.sAmntPerShare);
    in.text(offer.sPrice);
    offer.fTypePayment = in.code();
    model.Offers.push_back(offer);
  }
  for (int i = in.byte() % 3; i > 0; --i) {
    qvxedgar_fee_off_s offset{};
    in.text(offset.sCIK);
    offset.fFormType = in.code();
    in.text(offset.sFileNum);
    in.text(offset.dDate);
    in.text(offset.sAmount);
    model.Offsets.push_back(offset);
  }
  for (int i = in.byte() % 3; i > 0; --i) {
    qvxedgar_shares_s shares{};
    in.text(shares.sSeries);
    in.text(shares.sSalesProceeds);
    in.text(shares.sRedeemedVal);
    in.text(shares.sRedeemedValCur);
    in.text(shares.sRedeemedValPri);
    in.text(shares.sRedeemedValCrd);
    in.text(shares.sNetValue);
    in.text(shares.sFeeAmount);
    model.Shares.push_back(shares);
  }
  family_series(in, model.ExSer);
  family_series(in, model.NewSer);
  family_series(in, model.MerSer);

  int result;
  {
    oStream stream;
    stream.set_flags(int(OS_BINARY));
    // A file that cannot be opened says nothing about the writers, so the input is passed over.
    if (stream.give_file(path.c_str(), 1) < 0) return 0;
    qvxedgar_save_data_s save;
    save.stream = &stream;
    result = model.sf_submission(&save);
    // Closed before the file is read back, so that the parser sees the complete output.
    stream.close();
  }
  // The writer may refuse a model with a negative code; only a document it reports as written has
  // to parse.
  if (result < 0) return 0;
  std::ifstream file(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (text.empty()) return 0;
  // In ISO-8859-1 each byte is one character, so high bytes from the input cannot fail as broken
  // UTF-8. XML_PARSE_HUGE lifts the parser's built-in size limits, and without the recover option
  // malformed text gives a null document.
  xmlDocPtr doc = xmlReadMemory(text.data(), int(text.size()), "submission.xml", "ISO-8859-1",
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  if (!doc) std::abort();
  xmlFreeDoc(doc);
  return 0;
}
