// The submission XML writer over random project contents: the bytes fill
// the filer's texts, the flags, the SRO and item codes, the e-mail list
// and an attachment; whatever they hold, the written document must parse
// as XML (libxml2, no recovery) and the attachment come back from Base64.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/strings/encoding.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/submission_xml.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"

namespace {

// Takes the next piece of the input: a length byte, then that many bytes.
std::string take(const uint8_t*& data, size_t& size) {
  // The references move the caller's position on, so the order of the calls fixes the input's
  // layout. Once the input is used up, each further call gives an empty text.
  if (size == 0) return {};
  size_t length = data[0];
  ++data;
  --size;
  // A length byte of 200 with ten bytes left yields those ten, so the length can never pass the
  // end.
  if (length > size) length = size;
  std::string piece(reinterpret_cast<const char*>(data), length);
  data += length;
  size -= length;
  // The model's texts are C strings.
  for (char& c : piece)
    if (c == 0) c = ' ';
  return piece;
}

// N is deduced from the array, so the limit always matches the field, and a plain pointer does not
// compile. Longer text is cut to N - 1 characters and ended.
template <size_t N>
void fill(char (&field)[N], const std::string& text) {
  std::snprintf(field, N, "%s", text.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    const std::string forms =
        "v\nskip\n[10-K]\nTemplate=CoReg\nbConfirmCopy=R\nbDelayAmend=O\noFiler_sCIK=R\noFiler_sCCC=R\n"
        "oFiler_sNum=O\nbEmerging=O\nbExTransition=O\nfSRO=O\nfItemIDs=O\noEmails_s=O\noFiler_fFormType=O\n";
    // The section name here has to match the form name given to set_form_name below.
    qvxedgar_man::instance().load_forms_text(forms.data(), int(forms.size()));
    return true;
  }();
  (void)ready;
  // The process id keeps fuzzers running side by side from overwriting each other's files; within
  // one process each run reuses the same names.
  static const std::string base = "/tmp/fuzz_qvxedgar_writer_" + std::to_string(platform::current_process_id());
  qvxedgar model;
  model.set_form_name("10-K");
  fill(model.oFiler.sCIK, take(data, size));
  fill(model.oFiler.sCCC, take(data, size));
  fill(model.oFiler.sNum, take(data, size));
  fill(model.oFiler.sName, take(data, size));
  fill(model.oFiler.sSIC, take(data, size));
  const std::string flags = take(data, size);
  // Each flag is set only if its byte exists; otherwise the model keeps its own default.
  if (flags.size() > 0) model.bConfirmCopy = flags[0] & 3;
  if (flags.size() > 1) model.oFiler.bEmerging = flags[1] & 1;
  if (flags.size() > 2) model.oFiler.bDuty = flags[2] & 1;
  const std::string codes = take(data, size);
  // The same bytes feed both lists. The remainder keeps the sign, so byte 0xF0, which is -16,
  // gives -4 here and -16 in the item list. A zero byte was turned into a space by take and gives
  // 8 here, so code 0 needs a byte such as 12.
  for (size_t i = 0; i < codes.size() && i < 13; ++i) model.fSRO[i] = int8_t(codes[i]) % 12;
  for (size_t i = 0; i < codes.size() && i < 33; ++i) model.fItemIDs[i] = int8_t(codes[i]) % 40;
  // A zero length byte still adds an address, an empty one.
  for (int i = 0; i < 3 && size > 0; ++i) {
    qvxedgar_text_s address{};
    fill(address.text, take(data, size));
    model.Emails.push_back(address);
  }
  // The rest of the input skips take, so zero bytes survive and the attachment is truly binary.
  const std::string attachment(reinterpret_cast<const char*>(data), size);
  {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before it is opened for encoding.
    std::ofstream(base + ".bin", std::ios::binary).write(attachment.data(), std::streamsize(attachment.size()));
  }

  oStream stream;
  stream.set_flags(int(OS_BINARY));
  if (stream.give_file((base + ".xml").c_str(), 1) < 0) return 0;
  qvxedgar_save_data_s save;
  save.stream = &stream;
  save.name_space = 0x6000000Bu;
  // The root's start tag is written by hand and declares both prefixes. From here on each step
  // runs only if the one before succeeded, so the first failure also skips the end tag.
  int result = qvxedgar::sf_data_tag(&save,
                                     "<cor:edgarSubmission xmlns:cor=\"http://www.sec.gov/edgar/coreg\" "
                                     "xmlns:com=\"http://www.sec.gov/edgar/common\">",
                                     SF_TAG_LINE_AFTER);
  save.indent = 2;
  if (result >= 0) result = model.sf_flags_data(&save);
  if (result >= 0) result = model.sf_sros_data(&save);
  if (result >= 0) result = model.sf_items_data(&save);
  // One save object serves all the calls, so the context must be set anew before each section and
  // cleared before the attachment, or the earlier value would carry over.
  save.context = elo_tag::notifications;
  if (result >= 0) result = model.sf_notifications_data(&save);
  save.context = elo_tag::filer;
  if (result >= 0) result = model.sf_filer_data(&save, model.oFiler, -1, 0, 1);
  save.context = 0;
  HANDLE file = file::open((base + ".bin").c_str(), file::FO_READ);
  if (result >= 0) result = qvxedgar::sf_encode_document(&save, elo_tag::description, file);
  file::close(file);
  save.indent = 0;
  save.element.set_element(elo_tag::end_of(elo_tag::edgarSubmission), 0x6000000Bu);
  if (result >= 0) result = qvxedgar::sf_data_tag(&save, SF_TAG_LINE_AFTER);
  // Closing comes before the result test, so it happens on failure too, and before the file is
  // read back.
  stream.close();
  // A refusal by the writer is allowed; only a document it reports as written is held to the
  // checks below.
  if (result < 0) return 0;

  std::ifstream in(base + ".xml", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Naming ISO-8859-1 gives every high byte a character, so random texts are not rejected as
  // broken UTF-8. Without the recover option, malformed XML returns null.
  xmlDocPtr doc = xmlReadMemory(text.data(), int(text.size()), "submission.xml", "ISO-8859-1",
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) std::abort();
  // The attachment element's text, decoded line by line, is the file.
  std::string decoded;
  // Only direct children of the root are visited, so a description nested deeper is not taken for
  // the attachment.
  for (xmlNodePtr node = xmlDocGetRootElement(doc)->children; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char*>(node->name), "description"))
      continue;
    // The returned content is a copy owned by the caller, so it is freed once the string holds it.
    xmlChar* content = xmlNodeGetContent(node);
    std::string lines(reinterpret_cast<const char*>(content));
    xmlFree(content);
    size_t at = 0;
    // After the last line at is npos, and a search from there finds nothing, which ends the loop.
    while ((at = lines.find_first_not_of(" \r\n", at)) != std::string::npos) {
      const size_t end = lines.find_first_of(" \r\n", at);
      const std::string line = lines.substr(at, end == std::string::npos ? std::string::npos : end - at);
      uint8_t bytes[64];
      int count = 0;
      // The length is tested first, so a longer line never reaches the decoder. Sixty Base64
      // characters make at most 45 bytes, which fit the 64-byte buffer.
      if (line.size() > 60 || encoding::base64_decode_line(line.c_str(), bytes, &count) < 0) std::abort();
      decoded.append(reinterpret_cast<const char*>(bytes), size_t(count));
      at = end;
    }
  }
  xmlFreeDoc(doc);
  // If no description element was found, decoded is empty and only an empty attachment passes.
  if (decoded != attachment) std::abort();
  return 0;
}
