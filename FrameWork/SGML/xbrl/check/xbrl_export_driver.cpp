// Feeds the export peer check: loads each instance named after the output
// folder, writes its schema reference, contexts, units and facts as a new
// instance (the root element takes the namespace declarations of the
// original's root), loads that again and prints the records of both loads,
// one line each, so that the check can compare them and parse the output
// with lxml.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_export.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/file_save.h"

namespace {

// Constructing a std::string from a null pointer is undefined, so absent fields become empty text
// here.
std::string s(const char* text) { return text ? text : ""; }

// Both loads print through this one function and their lines differ in the tag alone, so any other
// difference between them comes from the records.
void dump(xbrl_model& model, const char* tag) {
  for (int i = 0; i < model.get_context_count(); ++i) {
    // The record is zeroed on each pass, so no member of the previous context can show up in this
    // one.
    xm_context_p_s c{};
    model.get_context(i, &c);
    std::string line = s(c.id) + "|" + s(c.entity) + "|" + s(c.scheme) + "|" + s(c.date_a) + "|" + s(c.date_b);
    // The member list ends at the first null or empty dimension, or at the array's limit when all
    // slots are used.
    for (int m = 0; m < XM_CONTEXT_MAX_MEMBERS && c.dimension[m] && c.dimension[m][0]; ++m)
      line += "|" + s(c.dimension[m]) + "=" + s(c.domain[m]) + "=" + s(c.value[m]);
    std::printf("%s context %s\n", tag, line.c_str());
  }
  for (int i = 0; i < model.get_unit_count(); ++i) {
    xm_unit_p_s u{};
    model.get_unit(i, &u);
    std::string line = s(u.id);
    for (int m = 0; m < XM_UNIT_MAX_MEASURES && u.measure[m] && u.measure[m][0]; ++m) line += "|" + s(u.measure[m]);
    std::printf("%s unit %s/%s/%s\n", tag, line.c_str(), s(u.divide_numerator).c_str(), s(u.divide_denominator).c_str());
  }
  for (int i = 0; i < model.get_fact_count(); ++i) {
    xm_fact_p_s f{};
    model.get_fact(i, &f);
    // Decimals and precision print as the stored integers, not as decoded text, which is enough to
    // compare the two loads.
    std::printf("%s fact %s|%s|%s|%s|%s|%d|%d|%d|%s\n", tag, s(f.element).c_str(), s(f.fact_id).c_str(),
                s(f.context_id).c_str(), s(f.unit_id).c_str(), s(f.language).c_str(), f.nil, f.decimals, f.precision,
                s(f.data).c_str());
  }
}

// The namespace declarations of the document's root element.
std::string root_namespaces(const char* file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::smatch root;
  // The prefix is optional, so both "<xbrl ...>" and "<xbrli:xbrl ...>" match. The match runs to
  // the first closing bracket and so holds the root's attributes, also when they span several
  // lines.
  if (!std::regex_search(text, root, std::regex("<([A-Za-z_][\\w.-]*:)?xbrl\\b[^>]*>"))) return "";
  std::string out;
  const std::string tag = root.str();
  // Matches the default namespace as well as prefixed ones, with either kind of quote. The quotes
  // are part of the match, so it can be copied into the new root unchanged.
  const std::regex declaration("xmlns(:[\\w.-]+)?\\s*=\\s*(\"[^\"]*\"|'[^']*')");
  for (auto it = std::sregex_iterator(tag.begin(), tag.end(), declaration); it != std::sregex_iterator(); ++it)
    out += " " + it->str();
  // The prefixes the writers use, where the original names them otherwise.
  const char* const standard[][2] = {{"xbrli", "http://www.xbrl.org/2003/instance"},
                                     {"link", "http://www.xbrl.org/2003/linkbase"},
                                     {"xlink", "http://www.w3.org/1999/xlink"},
                                     {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
                                     {"xbrldi", "http://xbrl.org/2006/xbrldi"}};
  // A prefix that is already declared is skipped, since XML forbids the same attribute twice on an
  // element. The equals sign in the search keeps a longer prefix from counting: "xmlns:linkbase="
  // does not satisfy the search for "link".
  for (const auto& [prefix, uri] : standard)
    if (out.find(std::string("xmlns:") + prefix + "=") == std::string::npos)
      out += std::string(" xmlns:") + prefix + "=\"" + uri + "\"";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: xbrl_export_driver OUTPUT_FOLDER INSTANCE...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    xbrl_model model;
    class log messages;
    const int loaded = model.load_xbrl(argv[i], &messages, nullptr, MD_MAP_READ_ONLY);
    std::printf("file %s %08X\n", argv[i], static_cast<unsigned>(loaded));
    // A file that fails to load leaves just its "file" line, and the run goes on with the next.
    if (loaded < 0) continue;
    xStringPool out("export");
    out.set_new_lines_flag(2);
    // The root's start tag stays open here so that the namespace declarations can be added as
    // attributes; the bracket appended after them closes it.
    out.append_string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<xbrli:xbrl");
    out.append_string(root_namespaces(argv[i]).c_str());
    out.append_string(">\n");
    char names[4096];
    xm_export_s request{};
    // One request serves all four writers, which append to the same pool, so the order of the
    // calls is the order of the elements in the output.
    request.output = &out;
    request.indent = 2;
    request.name_buffer = names;
    request.name_buffer_size = sizeof names;
    // XBRL requires the schema references ahead of the other content of the root. The first writer
    // that fails stops the later ones, and its result is the one printed.
    int result = model.xml_export_schema_references(&request, XM_EXPORT_NO_REFERENCES);
    if (result >= 0) result = model.xml_export_contexts(&request);
    if (result >= 0) result = model.xml_export_units(&request);
    if (result >= 0) result = model.xml_export_facts(&request);
    out.append_string("</xbrli:xbrl>\n");
    std::string name = argv[i];
    // Keeps the part after the last slash: "in/a.xml" with the folder "out" gives "out/a.xml".
    // Without a slash, find_last_of returns npos, npos + 1 wraps to 0 and the whole name is kept.
    name = std::string(argv[1]) + "/" + name.substr(name.find_last_of('/') + 1);
    const char* text = out.get_pool_size() > 0 ? out.get_string_pointer(0) : "";
    // A failed save ends the whole run with exit code 1, before the export line is printed.
    if (!platform::save_whole_file(name.c_str(), text, std::strlen(text))) return 1;
    std::printf("export %08X %s\n", static_cast<unsigned>(result), name.c_str());
    dump(model, "first");
    // The reload gets a model and a log of its own, so nothing of the first load can carry over
    // into the second dump.
    xbrl_model again;
    class log again_messages;
    const int reloaded = again.load_xbrl(name.c_str(), &again_messages, nullptr, MD_MAP_READ_ONLY);
    std::printf("reload %08X\n", static_cast<unsigned>(reloaded));
    dump(again, "again");
  }
  return 0;
}
