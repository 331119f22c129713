// Diagnostic dumps of a finished taxonomy load: the XLink objects in their
// three orders, the presentation, calculation and definition tables, the
// role types and the definition trees, written to the diagnostic file
// (nothing is written unless diagnostic mode is on).
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/SGML/xbrl/xbrl_xsd_load.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Largest number of distinct root concepts that definition_dump_children remembers for one table;
// a further root ends that dump with ERROR_MEMORY.
constexpr int ROOT_LIMIT = 524286;

// One row of labels for the generic fields of an XLink object. debug_dump_xlink picks the row with
// object->type as the index, so the rows of the table must stay in the order of the type values. A
// type without its own row would get a null title, which dump_lines::add cannot append.
struct object_form {
  const char* title;
  const char* dat1;
  const char* dat2;
  const char* role;     // null: no role line
  const char* dat3;     // order
  const char* dat4;     // text field
  const char* dat5;     // text field
  // Presentation and calculation arcs hold their priority directly in dat5, while a definition arc
  // holds a text pool reference there. The flag keeps a priority from being looked up as if it
  // were a pool reference.
  bool dat5_number;     // dat5 written as a number
};

// By object type; fields without a label are not written.
const object_form forms[XLI_TYPE_COUNT] = {
    {"Label Locator:", "Element", "ID", nullptr, nullptr, nullptr, nullptr, false},
    {"Presentation Locator:", "Element", "ID", "PresRole", nullptr, nullptr, nullptr, false},
    {"Calculation Locator:", "Element", "ID", "PresRole", nullptr, nullptr, nullptr, false},
    {"Definition Locator:", "Element", "ID", "PresRole", nullptr, nullptr, nullptr, false},
    {"Reference Locator:", "Element", "ID", nullptr, nullptr, nullptr, nullptr, false},
    {"Label Resource:", "ID", "Text", nullptr, nullptr, nullptr, nullptr, false},
    {"Label Arc:", "From", "To", nullptr, nullptr, nullptr, nullptr, false},
    {"Role Type:", "ID", "Definition", "URI", nullptr, nullptr, nullptr, false},
    {"Presentation Role Reference:", "URI", "ID", nullptr, nullptr, nullptr, nullptr, false},
    {"Presentation Link:", "URI", "Title", nullptr, nullptr, nullptr, nullptr, false},
    {"Presentation Arc:", "From", "To", "PresRole", "Order", "Label", "Priority", true},
    {"Definition Role Reference:", "URI", "ID", nullptr, nullptr, nullptr, nullptr, false},
    {"Definition Link:", "URI", "Title", nullptr, nullptr, nullptr, nullptr, false},
    {"Definition Arc:", "From", "To", "Role", "Order", "Arcrole", "Target Role", false},
    {"Calculation Role Reference:", "URI", "ID", nullptr, nullptr, nullptr, nullptr, false},
    {"Calculation Link:", "URI", "Title", nullptr, nullptr, nullptr, nullptr, false},
    {"Calculation Arc:", "From", "To", "Role", "Order", nullptr, "Priority", true},
    {"Footnote Locator:", "Element", "Label", nullptr, nullptr, nullptr, nullptr, false},
    {"Footnote:", "Label", "Text", nullptr, nullptr, nullptr, nullptr, false},
    {"Footnote Arc:", "From", "To", nullptr, "Order", nullptr, nullptr, false},
    {"Arcrole Reference:", "URI", "ID", nullptr, nullptr, nullptr, nullptr, false},
    {"Reference Link:", "URI", nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {"Reference Role:", "Reference Label", "Reference Data", "Role", nullptr, nullptr, nullptr, false},
    {"Reference Arc:", "From", "To", "Role", "Order", "Arcrole", nullptr, false},
};

// The lines of one dump, written to the diagnostic file in one piece when
// the outermost dump call ends: a large taxonomy dumps many thousands of
// lines. Nothing is collected outside diagnostic mode.
class dump_lines {
 public:
  // Only the outermost collector on a thread registers itself. A nested one finds open already set
  // and stays passive, so a dump method works the same whether it is called alone or from a larger
  // dump, and its lines land in the outer text in call order.
  dump_lines() {
    if (!open && support::app()->adm_flag) open = this;
  }
  // The flush has to come before open is cleared, because flush reaches the text through open. A
  // nested collector fails both tests and leaves the outer one collecting.
  ~dump_lines() {
    if (open == this) flush();
    if (open == this) open = nullptr;
  }
  // Ownership is decided by comparing open with this, so a copy would hold text that is never
  // written.
  dump_lines(const dump_lines&) = delete;
  dump_lines& operator=(const dump_lines&) = delete;

  static void add(const char* line) {
    if (!open) return;
    open->text += line;
    open->text += "\r\n";
  }
  // Formats one line of any length. Short lines go through the stack buffer; a longer one is
  // formatted a second time straight into the collected text. The format is argument 1 in the
  // attribute because a static method has no hidden this.
  __attribute__((format(printf, 1, 2))) static void add_format(const char* format, ...) {
    if (!open) return;
    va_list args, again;
    va_start(args, format);
    // The first vsnprintf uses up args, so the second pass for a long line needs its own copy.
    // Both lists must be ended before returning.
    va_copy(again, args);
    char small[512];
    const int length = std::vsnprintf(small, sizeof small, format, args);
    // The returned length leaves out the terminating zero, so 511 characters still fit the buffer
    // and 512 do not.
    if (length >= 0 && static_cast<size_t>(length) < sizeof small) {
      open->text.append(small, static_cast<size_t>(length));
    } else if (length > 0) {
      const size_t at = open->text.size();
      // Room for the terminating zero is added here and cut off again after the write. A line of
      // 600 characters grows the text by 601 and then shrinks it to 600, so that no zero byte ends
      // up inside the dump.
      open->text.resize(at + static_cast<size_t>(length) + 1);
      std::vsnprintf(open->text.data() + at, static_cast<size_t>(length) + 1, format, again);
      open->text.resize(at + static_cast<size_t>(length));
    }
    va_end(again);
    va_end(args);
    open->text += "\r\n";
  }
  // Writes what is collected so far (before a message of another kind).
  static void flush() {
    if (!open || open->text.empty()) return;
    // Text that is not empty always ends in the two characters of a line end, since add and
    // add_format both finish with one; the subtraction therefore cannot go below zero.
    open->text.resize(open->text.size() - 2);  // the file write adds the last line end
    support::adm_message(open->text.c_str());
    // The collector stays registered after a flush, so lines added later form a new piece.
    open->text.clear();
  }

 private:
  // Points to a collector on the stack of the running thread. Being per thread, it lets dumps on
  // different threads collect apart without a lock.
  static thread_local dump_lines* open;
  std::string text;
};

thread_local dump_lines* dump_lines::open = nullptr;

// Null and empty text both give the bare label, without a space after the colon.
void text_field(const char* label, const char* text) {
  if (text && text[0])
    dump_lines::add_format("\t%s: %s", label, text);
  else
    dump_lines::add_format("\t%s:", label);
}

}  // namespace

// Turns a packed weight into decimal text. The low 26 bits are a signed count of hundredths, and
// the bits above them are ignored. For example, 0x3FFFFCE has its sign bit set, becomes -50, is
// written as "050", then "0.50", and is returned as "-0.5".
std::string xbrl_dts::weight_text(uint32_t word) {
  int32_t value = static_cast<int32_t>(word & 0x3FFFFFFu);
  // Extends the sign by hand: bit 25 is the sign of the 26-bit value, so a set bit means 2 to the
  // power 26 has to be taken off.
  if (value & 0x2000000) value -= 0x4000000;
  const bool negative = value < 0;
  char digits[24];
  // Three digits at least, so that there is a digit before the point: 5 becomes "005" and then
  // "0.05".
  std::snprintf(digits, sizeof digits, "%03d", negative ? -value : value);
  std::string text = digits;
  text.insert(text.size() - 2, 1, '.');
  while (!text.empty() && text.back() == '0') text.pop_back();
  // The point stops the removal of zeros, so whole weights keep theirs: 1000 goes from "10.00" to
  // "10." and ends as "10".
  if (!text.empty() && text.back() == '.') text.pop_back();
  return negative ? "-" + text : text;
}

std::string xbrl_dts::dump_name(uint32_t token) {
  // The result of the lookup is not checked. The zeroed buffer makes the name empty when the
  // lookup writes nothing.
  char name[DTD_NAME_BUFFER] = {};
  token_to_element(token, name);
  return name;
}

// ---- XLink objects ----

int xbrl_dts::debug_dump_xlink(xsd_load_s* r, const xli_object_s* object) {
  // Declared before anything is written, as in the other dump methods: called alone, this one
  // writes its own piece; called for a list, it adds to the caller's. The caller must pass a valid
  // r, since only the object and the pool are tested.
  dump_lines collect;
  if (!object || !r->link_pool) return 0;
  const xli_text_pool& pool = *r->link_pool;
  // Tested before the type is used as an index into forms. An unknown type still shows its number
  // and flags.
  if (object->type >= XLI_TYPE_COUNT) {
    dump_lines::add_format("Unknown Type %d:", static_cast<int>(object->type));
    dump_lines::add_format("\tFlags: 0x%08X", object->flags);
    return 0;
  }
  const object_form& form = forms[object->type];
  dump_lines::add(form.title);
  if (form.dat1) text_field(form.dat1, pool.get(object->dat1));
  if (form.dat2) text_field(form.dat2, pool.get(object->dat2));
  if (form.role) text_field(form.role, pool.get(object->role));
  if (form.dat3) text_field(form.dat3, pool.get(object->dat3));
  if (form.dat4) text_field(form.dat4, pool.get(object->dat4));
  if (form.dat5) {
    if (form.dat5_number)
      dump_lines::add_format("\t%s: %d", form.dat5, object->dat5);
    else
      text_field(form.dat5, pool.get(object->dat5));
  }
  dump_lines::add_format("\tFlags: 0x%08X", object->flags);
  return 0;
}

int xbrl_dts::debug_dump_xlink(xsd_load_s* r) {
  dump_lines collect;
  if (!r || !r->links) return 0;
  const std::vector<xli_object_s>& links = *r->links;
  dump_lines::add("");
  dump_lines::add_format("Dumping %d XLink Objects...", static_cast<int>(links.size()));
  dump_lines::add("");
  dump_lines::add("*** UNSORTED Objects ***");
  for (const xli_object_s& object : links) debug_dump_xlink(r, &object);
  // The sorted lists hold positions in links. A list whose length differs from the number of
  // objects is out of date, and sorting comes after the unsorted pass so that this pass shows the
  // objects as they were found.
  if (r->links_by_dat1.size() != links.size()) xlinks_sort(r);
  dump_lines::add("");
  dump_lines::add("*** Sorted Dat 1 Objects ***");
  for (int32_t i : r->links_by_dat1) debug_dump_xlink(r, &links[static_cast<size_t>(i)]);
  dump_lines::add("");
  dump_lines::add("*** Sorted Dat 2 Objects ***");
  for (int32_t i : r->links_by_dat2) debug_dump_xlink(r, &links[static_cast<size_t>(i)]);
  dump_lines::add("");
  dump_lines::add("Dump complete.");
  dump_lines::add("");
  return 0;
}

// ---- Presentation ----

int xbrl_dts::debug_dump_pre(xsd_load_s* r, int node) {
  dump_lines collect;
  if (node < 0 || static_cast<size_t>(node) >= r->present.size()) return 0;
  const xli_present_s& n = r->present[static_cast<size_t>(node)];
  dump_lines::add_format("Element: %s", dump_name(n.element).c_str());
  dump_lines::add_format("\tTable: %d", n.table);
  // A root has no parent index in range, and its parent line is then left without a name.
  const std::string parent =
      n.parent >= 0 && static_cast<size_t>(n.parent) < r->present.size()
          ? dump_name(r->present[static_cast<size_t>(n.parent)].element)
          : std::string();
  dump_lines::add_format("\tParent: %s", parent.c_str());
  if (n.preferred_label)
    dump_lines::add_format("\tPrefered Label: %s", r->rel_pool.get(n.preferred_label));
  else
    dump_lines::add("\tPrefered Label:");
  // Offset 0 means that the arc gave no order, which is shown as "1".
  dump_lines::add_format("\tOrder: %s", n.order ? r->rel_pool.get(n.order) : "1");
  dump_lines::add_format("\tTable ID: %d", n.table);
  dump_lines::add_format("\tIndex: %d", node);
  return 0;
}

// The one-line form for the display list: the depth as tabs, then the name, the token in
// hexadecimal and the order.
int xbrl_dts::debug_dump_pre(xsd_load_s* r, int node, int depth) {
  dump_lines collect;
  if (node < 0 || static_cast<size_t>(node) >= r->present.size()) return 0;
  const xli_present_s& n = r->present[static_cast<size_t>(node)];
  // A negative depth is treated as none; converted to size_t it would ask for an enormous string.
  const std::string tabs(static_cast<size_t>(depth > 0 ? depth : 0), '\t');
  dump_lines::add_format("%s%s(%08x) - %s", tabs.c_str(), dump_name(n.element).c_str(), n.element,
                      n.order ? r->rel_pool.get(n.order) : "1");
  return 0;
}

int xbrl_dts::debug_dump_pre(xsd_load_s* r) {
  dump_lines collect;
  if (!r) return 0;
  // A node count that differs from present_sorted triggers the sort before the three index lists
  // are walked.
  if (static_cast<int32_t>(r->present.size()) != r->present_sorted) presentation_sort(r);
  dump_lines::add("");
  dump_lines::add("*** UNSORTED Presentation Objects ***");
  for (size_t i = 0; i < r->present.size(); ++i) debug_dump_pre(r, static_cast<int>(i));
  dump_lines::add("");
  dump_lines::add("*** Sorted by Token Presentation Objects ***");
  for (int32_t i : r->present_by_element) debug_dump_pre(r, i);
  dump_lines::add("");
  dump_lines::add("*** Ordered Presentation Objects ***");
  for (int32_t i : r->present_by_order) debug_dump_pre(r, i);
  dump_lines::add("");
  dump_lines::add("*** Display Presentation Objects ***");
  // The node's level as third argument selects the indented one-line form instead of the block of
  // fields.
  for (int32_t i : r->present_display) debug_dump_pre(r, i, r->present[static_cast<size_t>(i)].level);
  return 0;
}

// ---- Calculation ----

int xbrl_dts::debug_dump_cal(xsd_load_s* r, int record) {
  dump_lines collect;
  if (record < 0 || static_cast<size_t>(record) >= r->calc.size()) return 0;
  const xli_calculation_s& c = r->calc[static_cast<size_t>(record)];
  dump_lines::add_format("Element: %s", dump_name(c.from).c_str());
  dump_lines::add_format("\tTable: %d", c.table);
  dump_lines::add_format("\tContributing: %s", dump_name(c.to).c_str());
  dump_lines::add_format("\tWeight: %s", weight_text(c.weight).c_str());
  return 0;
}

int xbrl_dts::debug_dump_cal(xsd_load_s* r) {
  dump_lines collect;
  if (!r) return 0;
  // The length of calc_by_order alone decides whether to sort, although calc_by_token is walked
  // below as well; a change to the sort must keep filling both lists together.
  if (r->calc_by_order.size() != r->calc.size()) calculation_sort(r);
  dump_lines::add("");
  dump_lines::add("*** UNSORTED Calculation Objects ***");
  for (size_t i = 0; i < r->calc.size(); ++i) debug_dump_cal(r, static_cast<int>(i));
  dump_lines::add("");
  dump_lines::add("*** Sorted by Token Calculation Objects ***");
  for (int32_t i : r->calc_by_token) debug_dump_cal(r, i);
  dump_lines::add("");
  dump_lines::add("*** Sorted by Order Calculation Objects ***");
  for (int32_t i : r->calc_by_order) debug_dump_cal(r, i);
  return 0;
}

// ---- Definition ----

std::string xbrl_dts::table_title(xsd_load_s* r, int table) {
  // Table numbers come from two ranges. Ordinary ones index tables directly; the others count from
  // XLI_DEF_ONLY_TABLE, so that constant plus 2 is def_tables[2]. The ordinary range is tried
  // first, and a number in neither gives an empty title.
  if (table >= 0 && static_cast<size_t>(table) < r->tables.size())
    return r->rel_pool.get(r->tables[static_cast<size_t>(table)].title);
  const int only = table - XLI_DEF_ONLY_TABLE;
  if (only >= 0 && static_cast<size_t>(only) < r->def_tables.size())
    return r->rel_pool.get(r->def_tables[static_cast<size_t>(only)].title);
  return std::string();
}

int xbrl_dts::debug_dump_def(xsd_load_s* r, int record) {
  dump_lines collect;
  if (record < 0 || static_cast<size_t>(record) >= r->def.size()) return 0;
  const xli_definition_s& d = r->def[static_cast<size_t>(record)];
  dump_lines::add_format("  Link from %s to %s", dump_name(d.from).c_str(), dump_name(d.to).c_str());
  return 0;
}

int xbrl_dts::debug_dump_def(xsd_load_s* r) {
  dump_lines collect;
  if (!r) return 0;
  if (r->def_by_token.size() != r->def.size()) definition_sort(r);
  dump_lines::add("");
  dump_lines::add("*** Definitions Objects by Tokens ***");
  int table = -1;
  // Makes the first record write its heading even if its table number equals the starting value of
  // table. After that a heading appears whenever the table number changes from one record to the
  // next.
  bool first = true;
  for (int32_t i : r->def_by_token) {
    const xli_definition_s& d = r->def[static_cast<size_t>(i)];
    if (first || d.table != table) {
      dump_lines::add_format("Table: %s", table_title(r, d.table).c_str());
      table = d.table;
      first = false;
    }
    debug_dump_def(r, i);
  }
  return 0;
}

// Writes a presentation node as a comma-separated row: element, parent, order, priority. A node
// without a valid parent is a root and leaves the last three columns empty.
int xbrl_dts::debug_dump_tree(xsd_load_s* r, int node) {
  dump_lines collect;
  if (node < 0 || static_cast<size_t>(node) >= r->present.size()) return 0;
  const xli_present_s& n = r->present[static_cast<size_t>(node)];
  if (n.parent < 0 || static_cast<size_t>(n.parent) >= r->present.size()) {
    dump_lines::add_format("%s,,,", dump_name(n.element).c_str());
    return 0;
  }
  dump_lines::add_format("%s,%s,%s,%d", dump_name(n.element).c_str(),
                      dump_name(r->present[static_cast<size_t>(n.parent)].element).c_str(),
                      n.order ? r->rel_pool.get(n.order) : "", n.priority);
  return 0;
}

// The same row layout for a definition record, with the target as the child and the source as its
// parent. The order text comes from link_pool here, not from rel_pool as for presentation nodes,
// and the priority column is a constant 0.
int xbrl_dts::debug_dump_tree(xsd_load_s* r, const xli_definition_s* record) {
  dump_lines collect;
  if (!record) return 0;
  const char* order = record->order && r->link_pool ? r->link_pool->get(record->order) : "";
  dump_lines::add_format("%s,%s,%s,0", dump_name(record->to).c_str(), dump_name(record->from).c_str(), order);
  return 0;
}

// The first definition record of a table (token order) whose source is
// nobody's target; its two names.
bool xbrl_dts::definition_root(xsd_load_s* r, int table, std::string* from, std::string* to) {
  // The search follows def_by_token, so that list has to cover all records first. If no root is
  // found, from and to keep what the caller put in them.
  if (r->def_by_token.size() != r->def.size()) definition_sort(r);
  for (int32_t i : r->def_by_token) {
    const xli_definition_s& d = r->def[static_cast<size_t>(i)];
    if (d.table != table) continue;
    int index = -1;
    // A result of 0 or more means that the source also occurs as a target in this table, so it is
    // not a root.
    if (definition_lookup_by_src(r, &index, table, d.from) >= 0) continue;
    *from = dump_name(d.from);
    *to = dump_name(d.to);
    return true;
  }
  return false;
}

// Writes one comma-separated row for each role type object. A role whose URI contains "Only" gets
// the flags 0,1 instead of 1,0, and its table is searched by title to add the names of a root
// record.
int xbrl_dts::debug_dump_roles(xsd_load_s* r) {
  dump_lines collect;
  if (!r || !r->links || !r->link_pool) return 0;
  const xli_text_pool& pool = *r->link_pool;
  const std::string ext = r->ext_uri;
  int year = 25;
  if (ext.size() >= 5) {
    // The last four characters of the extension URI are read as a year: "2024" gives 24 and "1999"
    // gives 99. Text that does not start with a number gives 0 and keeps the default.
    const int n = std::atoi(ext.substr(ext.size() - 4).c_str());
    if (n != 0) {
      year = n > 2000 ? n - 2000 : n;
      if (year > 1900) year -= 1900;
    }
  }
  dump_lines::add("");
  dump_lines::add("Begin Roles");
  dump_lines::add("");
  for (const xli_object_s& object : *r->links) {
    if (object.type != XLI_ROLE_TYPE) continue;
    const std::string role = pool.get(object.role);
    const std::string id = pool.get(object.dat1);
    const std::string definition = pool.get(object.dat2);
    int first = 1, second = 0;
    std::string from, to;
    if (role.find("Only") != std::string::npos) {
      first = 0;
      second = 1;
      const size_t dash = definition.find(" - ");
      if (dash != std::string::npos) {
        // The title is what follows the first " - ", a separator of three characters. "0001 -
        // Statement - Sales" gives "Statement - Sales", so later separators remain part of the
        // title.
        const std::string title = definition.substr(dash + 3);
        int table = -1;
        // Both loops stop once table is set: the first matching title wins, and an ordinary table
        // is preferred to a definition-only one.
        for (size_t t = 0; t < r->tables.size() && table < 0; ++t)
          if (title == r->rel_pool.get(r->tables[t].title)) table = static_cast<int>(t);
        for (size_t t = 0; t < r->def_tables.size() && table < 0; ++t)
          if (title == r->rel_pool.get(r->def_tables[t].title)) table = XLI_DEF_ONLY_TABLE + static_cast<int>(t);
        // Without a matching table or a root the two names stay empty, and the row still has all
        // its columns.
        if (table >= 0) definition_root(r, table, &from, &to);
      }
    }
    dump_lines::add_format("%s,%s,\"%s\",,%d,%d,0,%d,-1,%s,%s", role.c_str(), id.c_str(), definition.c_str(), first,
                        second, year, from.c_str(), to.c_str());
  }
  dump_lines::add("");
  dump_lines::add("End Roles");
  dump_lines::add("");
  return 0;
}

// ---- Definition trees ----

int xbrl_dts::definition_dump_children(xsd_load_s* r, int table, uint32_t from) {
  dump_lines collect;
  // The walk reads runs of neighbouring records with the same table and source from def_by_dst, so
  // this index must be complete before the first lookup.
  if (r->def_by_dst.size() != r->def.size()) definition_prepare(r);
  // Depth first without recursion: each frame walks the records of one
  // source in order. A concept already on the path (a cycle) is not
  // walked again.
  struct frame {
    int table;
    uint32_t from;
    // A position in def_by_dst, not a record number.
    size_t at;
  };
  // The table fills the upper 32 bits and the concept the lower ones: table 2 with concept 5 gives
  // 0x0000000200000005. The same concept in another table is thus a different key and can still be
  // entered.
  auto key_of = [](int t, uint32_t f) { return (static_cast<uint64_t>(static_cast<uint32_t>(t)) << 32) | f; };
  // The lookup yields a record number, which is searched for in def_by_dst to get its position.
  // The walk only moves forward from there, so it relies on the lookup naming the first record of
  // the run. Without a record the position is the end of the index, and the frame finishes at
  // once.
  auto first_of = [&](int t, uint32_t f) -> size_t {
    int index = -1;
    if (definition_lookup_by_dst(r, &index, t, f) < 0) return r->def_by_dst.size();
    size_t position = 0;
    while (position < r->def_by_dst.size() && r->def_by_dst[position] != index) ++position;
    return position;
  };
  std::vector<frame> stack{{table, from, first_of(table, from)}};
  // Holds the key of each frame on the stack, including those still waiting below the top. Every
  // push and pop has to update both.
  std::unordered_set<uint64_t> path{key_of(table, from)};
  std::vector<frame> pending;
  while (!stack.empty()) {
    frame& top = stack.back();
    if (top.at >= r->def_by_dst.size() ||
        r->def[static_cast<size_t>(r->def_by_dst[top.at])].table != top.table ||
        r->def[static_cast<size_t>(r->def_by_dst[top.at])].from != top.from) {
      // The run of this source is finished. Its key is released so that the concept can be walked
      // again under another branch, and this happens before the pop because top refers to the
      // frame being removed.
      path.erase(key_of(top.table, top.from));
      stack.pop_back();
      continue;
    }
    // The position moves on before any child is pushed, so the frame resumes at its next record
    // when the children are done. Pushing may also move the frames in memory, after which top must
    // not be used.
    const xli_definition_s& d = r->def[static_cast<size_t>(r->def_by_dst[top.at++])];
    debug_dump_tree(r, &d);
    // The subtree in this table first, then in each definition-only table
    // of the record's target role.
    pending.clear();
    // The position 0 is only a placeholder; it is looked up below for the frames that are really
    // pushed.
    pending.push_back({top.table, d.to, 0});
    if (d.target_role && r->link_pool) {
      const std::string role = r->link_pool->get(d.target_role);
      for (size_t t = 0; t < r->def_tables.size(); ++t)
        if (role == r->rel_pool.get(r->def_tables[t].role))
          pending.push_back({XLI_DEF_ONLY_TABLE + static_cast<int>(t), d.to, 0});
    }
    // Pushed in reverse because the last frame pushed is walked first: with this table and
    // definition-only tables 0 and 1 pending, the pushes go 1, 0, this table.
    for (size_t i = pending.size(); i-- > 0;) {
      if (!path.insert(key_of(pending[i].table, pending[i].from)).second) continue;
      pending[i].at = first_of(pending[i].table, pending[i].from);
      stack.push_back(pending[i]);
    }
  }
  return 0;
}

// Writes the trees of one table: each root gets a row with empty parent columns, followed by the
// rows below it from the other overload.
int xbrl_dts::definition_dump_children(xsd_load_s* r, int table) {
  dump_lines collect;
  if (r->def_by_token.size() != r->def.size()) definition_sort(r);
  // A root with several records is met several times in def_by_token; the set makes sure its tree
  // is written once.
  std::unordered_set<uint32_t> roots;
  for (int32_t i : r->def_by_token) {
    const xli_definition_s& d = r->def[static_cast<size_t>(i)];
    if (d.table != table || roots.count(d.from)) continue;
    int index = -1;
    if (definition_lookup_by_src(r, &index, table, d.from) >= 0) continue;
    if (roots.size() >= static_cast<size_t>(ROOT_LIMIT)) {
      // Puts the rows collected so far into the file ahead of the error message.
      dump_lines::flush();
      mb::memory("xbrl_dts::definition_dump_children", ERROR_MEMORY);
      return ERROR_MEMORY;
    }
    roots.insert(d.from);
    dump_lines::add_format("%s,,,", dump_name(d.from).c_str());
    definition_dump_children(r, table, d.from);
  }
  return 0;
}
