#!/usr/bin/env python3
"""Derives the element-attribute and element-context map sets of qvxsgml.

The rows come from the W3C DTDs that Debian's sgml-data and w3c-sgml-lib
install (HTML 2.0, 3.2, 4.01 and XHTML 1.0), from the exported lists of the
npm package html-element-attributes (HTML 5) and from edgar_overlay.txt (the
EDGAR sets). Token words are read from the compiled-in token tables.

  gen_maps.py TABLES.cpp OUT.cpp      write the generated source
  gen_maps.py --check TABLES.cpp OUT.cpp
                                      regenerate and compare; exit 1 on a
                                      difference, 77 when the DTDs are missing
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # leave no cache in the source tree
sys.path.insert(0, HERE)
import sgml_dtd  # noqa: E402

SGML = "/usr/share/sgml/html/dtd"
XHTML = "/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-xhtml1-20020801"

# The DTDs by the names the overlay and the checks use: (file, XML rules).
SOURCES = {
    "html20": (SGML + "/html.dtd", False),
    "html32": (SGML + "/html-3.2.dtd", False),
    "html401_strict": (SGML + "/4.01/strict.dtd", False),
    "html401_loose": (SGML + "/4.01/loose.dtd", False),
    "html401_frameset": (SGML + "/4.01/frameset.dtd", False),
    "xhtml1_strict": (XHTML + "/xhtml1-strict.dtd", True),
    "xhtml1_transitional": (XHTML + "/xhtml1-transitional.dtd", True),
    "xhtml1_frameset": (XHTML + "/xhtml1-frameset.dtd", True),
}
# The strict form of each DTD: a row it lacks is deprecated (value 4).
STRICT_OF = {
    "html401_loose": "html401_strict",
    "html401_frameset": "html401_strict",
    "xhtml1_transitional": "xhtml1_strict",
    "xhtml1_frameset": "xhtml1_strict",
}
REQUIRED, ONE_OF, DEPRECATED = 1, 2, 4
# "One of" groups of the HTML 4.01 sets: a link must have NAME or HREF. (The
# EDGAR sets take the same rows from the overlay.)
ONE_OF_ROWS = (("A", "NAME"), ("A", "HREF"))
END_OPTIONAL, EMPTY, TOP_ONLY = 0x10, 0x20, 0x01


def missing_sources():
    return [path for path, _ in SOURCES.values() if not os.path.exists(path)]


class Tokens:
    """Names to token words, from the rows {"NAME", 0x..., 0x...} of the tables file."""

    ROW = re.compile(r'\{"([^"]*)",\s*(0x[0-9A-Fa-f]+),\s*(0x[0-9A-Fa-f]+)\}')

    def __init__(self, path):
        self.elements, self.attributes, self.element_flags = {}, {}, {}
        with open(path, encoding="utf-8") as f:
            for name, token, flags in self.ROW.findall(f.read()):
                token, flags = int(token, 16), int(flags, 16)
                kind = token >> 28
                if kind in (1, 4):
                    self.elements.setdefault(name.upper(), token)
                    self.element_flags.setdefault(token, flags)
                elif kind == 3:
                    self.attributes.setdefault(name.upper(), token)  # the first of duplicate rows
        if not self.elements or not self.attributes:
            raise SystemExit(path + ": no token rows found")

    def element(self, name):
        return self._word(name, self.elements)

    def attribute(self, name):
        return self._word(name, self.attributes)

    @staticmethod
    def _word(name, table):
        if name.lower().startswith("0x"):
            return int(name, 16)
        return table.get(name.upper())


class MapSet:
    """Rows of one set: {element token: {second token: value}}, plus the
    source names that have no token (listed in the generated file)."""

    def __init__(self, name, title):
        self.name, self.title = name, title
        self.rows = {}
        self.head = {}
        self.unknown_elements, self.unknown_attributes = set(), set()

    def add_element(self, tokens, name, head_value=0):
        token = tokens.element(name)
        if token is None:
            self.unknown_elements.add(name)
            return None
        self.rows.setdefault(token, {})
        self.head[token] = self.head.get(token, 0) | head_value
        return token

    def add_row(self, tokens, element, attribute, value, attribute_is_element=False):
        token = self.add_element(tokens, element)
        if token is None:
            return
        second = tokens.element(attribute) if attribute_is_element else tokens.attribute(attribute)
        if second is None:
            (self.unknown_elements if attribute_is_element else self.unknown_attributes).add(attribute)
            return
        self.rows[token][second] = self.rows[token].get(second, 0) | value

    def sorted_rows(self):
        out = []
        for element in sorted(self.rows):
            out.append((element, 0, self.head.get(element, 0)))
            for second in sorted(self.rows[element]):
                out.append((element, second, self.rows[element][second]))
        return out

    def element_count(self):
        return len(self.rows)


class Sources:
    def __init__(self):
        self.catalog = sgml_dtd.Catalog()
        self._dtds = {}

    def dtd(self, name):
        if name not in self._dtds:
            path, xml = SOURCES[name]
            self._dtds[name] = sgml_dtd.Dtd(path, xml, self.catalog)
        return self._dtds[name]

    def attribute_rows(self, name):
        """(element, attribute, value) of a DTD, value 1 for #REQUIRED and 4
        for what its strict form lacks."""
        dtd = self.dtd(name)
        strict = self.dtd(STRICT_OF[name]) if name in STRICT_OF else None
        for element in dtd.order:
            for attribute, default in dtd.attlists.get(element, {}).items():
                value = REQUIRED if default == "#REQUIRED" else 0
                if strict is not None and attribute not in strict.attlists.get(element, {}):
                    value |= DEPRECATED
                yield element, attribute, value


# -- element-attribute sets from the DTDs ---------------------------------------


def union_of_dtds(tokens, sources, set_name, title, names):
    """A set from several DTDs: an element or attribute found in any of them;
    a row takes its value from the first DTD that has it."""
    result = MapSet(set_name, title)
    seen = set()
    for name in names:
        dtd = sources.dtd(name)
        for element in dtd.order:
            result.add_element(tokens, element)
        for element, attribute, value in sources.attribute_rows(name):
            if (element, attribute) not in seen:
                seen.add((element, attribute))
                result.add_row(tokens, element, attribute, value)
    return result


def strict_and_xhtml(tokens, sources):
    # Frameset and XHTML documents load this set too, so it holds every
    # element of HTML 4.01 and XHTML 1.0; what the strict forms lack is marked
    # deprecated. A row is deprecated only when neither strict form has it.
    result = union_of_dtds(tokens, sources, "predef_eal_html401_strict",
                           "HTML 4.01 strict and XHTML",
                           ["html401_frameset", "xhtml1_frameset"])
    html_strict, xhtml_strict = sources.dtd("html401_strict"), sources.dtd("xhtml1_strict")
    for element_name in set(sources.dtd("html401_frameset").order) | set(sources.dtd("xhtml1_frameset").order):
        token = tokens.element(element_name)
        if token is None:
            continue
        for attribute_name in (set(html_strict.attlists.get(element_name, {}))
                               | set(xhtml_strict.attlists.get(element_name, {}))):
            second = tokens.attribute(attribute_name)
            if second in result.rows[token]:
                result.rows[token][second] &= ~DEPRECATED
    return result


def mark_one_of(result, tokens):
    for element, attribute in ONE_OF_ROWS:
        result.add_row(tokens, element, attribute, ONE_OF)
    return result


def html5(tokens, path):
    """The HTML 5 set: every standard element of the element table, each with
    the package's global attributes and its own; an attribute that HTML 4.01
    had only in its loose form stays marked deprecated."""
    lists = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                words = line.split()
                lists[words[0]] = words[1:]
    result = MapSet("predef_eal_html5", "HTML 5")
    standard = [name for name, token in tokens.elements.items()
                if token >> 28 == 1 and tokens.element_flags.get(token, 0) & 0x1
                and not tokens.element_flags.get(token, 0) & 0x800]
    elements = sorted(set(standard) | {e.upper() for e in lists if e != "*"})
    globals_ = lists.get("*", [])
    for element in elements:
        result.add_element(tokens, element)
        for attribute in globals_ + lists.get(element.lower(), []):
            result.add_row(tokens, element, attribute, 0)
    return result


def mark_html5_deprecated(result, tokens, sources):
    loose = list(sources.attribute_rows("html401_loose"))
    for element, attribute, value in loose:
        if value & DEPRECATED:
            token, second = tokens.element(element), tokens.attribute(attribute)
            if token in result.rows and second in result.rows[token]:
                result.rows[token][second] |= DEPRECATED


# -- the EDGAR overlay ------------------------------------------------------------


def read_overlay(path):
    defines, sections, current = {}, [], None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("[") and line.endswith("]"):
                current = {"name": line[1:-1], "keep": [], "borrow": [], "elements": [],
                           "rows": [], "flags": set(), "base": None, "title": ""}
                sections.append(current)
                continue
            words = line.split()
            if words[0] == "define":
                defines[words[1]] = words[2:]
            elif current is None:
                raise SystemExit(f"{path}:{number}: a line before the first section")
            elif words[0] == "base":
                current["base"] = words[1]
            elif words[0] == "keep":
                for w in words[1:]:
                    current["keep"] += defines[w[1:]] if w.startswith("@") else [w]
            elif words[0] == "borrow":
                current["borrow"].append((words[1], words[2:]))
            elif words[0] in ("no-events", "no-deprecated"):
                current["flags"].add(words[0])
            elif words[0] == "element":
                current["elements"] += words[1:]
            elif words[0] == "row" and len(words) == 4:
                current["rows"].append((words[1], words[2], int(words[3], 0)))
            else:
                raise SystemExit(f"{path}:{number}: cannot read '{line}'")
    return sections


def edgar_set(tokens, sources, section, title):
    result = MapSet(section["name"], title)
    keep = set(name.upper() for name in section["keep"])
    no_events = "no-events" in section["flags"]
    no_deprecated = "no-deprecated" in section["flags"]

    def wanted(element, attribute, value):
        if element not in keep:
            return False
        if no_events and attribute.startswith("ON"):
            return False
        return not (no_deprecated and value & DEPRECATED)

    for element in sources.dtd(section["base"]).order:
        if element in keep:
            result.add_element(tokens, element)
    for element, attribute, value in sources.attribute_rows(section["base"]):
        if wanted(element, attribute, value):
            result.add_row(tokens, element, attribute, value)
    for dtd_name, attributes in section["borrow"]:
        borrowed = set(a.upper() for a in attributes)
        for element, attribute, value in sources.attribute_rows(dtd_name):
            if attribute in borrowed and element in keep:
                result.add_row(tokens, element, attribute, value & ~DEPRECATED)
    for element in section["elements"]:
        result.add_element(tokens, element)
    for element, attribute, value in section["rows"]:
        result.add_row(tokens, element, attribute, value)
    return result


# -- element-context sets ---------------------------------------------------------


def context_set(tokens, sources, set_name, title, names, head_bits):
    """Permitted parents by inverting content models: C may stand under P when
    P's model group or inclusions name C and P does not exclude it. With
    head_bits, the head row tells tag omission and EMPTY, and the document
    element (no parent at all) may only stand at the top."""
    result = MapSet(set_name, title)
    parents = {}
    declared = {}
    for name in names:
        dtd = sources.dtd(name)
        for element in dtd.order:
            e = dtd.elements[element]
            declared.setdefault(element, e)
            parents.setdefault(element, set())
            for child in e.children + e.inclusions:
                if child not in e.exclusions:
                    parents.setdefault(child, set()).add(element)
    for element in sorted(parents):
        e = declared.get(element)
        head = 0
        if head_bits and e is not None:
            if not parents[element]:
                head = TOP_ONLY
            elif e.declared == "EMPTY":
                head = EMPTY | END_OPTIONAL
            elif e.omit_end:
                head = END_OPTIONAL
        result.add_element(tokens, element, head)
        for parent in sorted(parents[element]):
            result.add_row(tokens, element, parent, 0, attribute_is_element=True)
    return result


# -- all sets and the generated source ------------------------------------------


def build_sets(tables_path):
    tokens = Tokens(tables_path)
    sources = Sources()
    sets = []
    titles = {
        "predef_eal_html32_edgar": "EDGAR HTML 3.2 hybrid",
        "predef_eal_xhtml_edgar": "XHTML/XBRL EDGAR",
        "predef_eal_ixbrl": "iXBRL EDGAR",
    }
    overlay = {s["name"]: s for s in read_overlay(os.path.join(HERE, "edgar_overlay.txt"))}
    for name in ("predef_eal_html32_edgar", "predef_eal_xhtml_edgar", "predef_eal_ixbrl"):
        sets.append(edgar_set(tokens, sources, overlay[name], titles[name]))
    sets.append(union_of_dtds(tokens, sources, "predef_eal_html32", "HTML 3.2 and 2.0",
                              ["html32", "html20"]))
    sets.append(mark_one_of(strict_and_xhtml(tokens, sources), tokens))
    sets.append(mark_one_of(union_of_dtds(tokens, sources, "predef_eal_html401_loose",
                                          "HTML 4.01 transitional", ["html401_frameset"]), tokens))
    h5 = html5(tokens, os.path.join(HERE, "html5_element_attributes.txt"))
    mark_html5_deprecated(h5, tokens, sources)
    sets.append(h5)
    sets.append(context_set(tokens, sources, "predef_ecl_html32", "HTML 3.2", ["html32"], True))
    sets.append(context_set(tokens, sources, "predef_ecl_xhtml", "XHTML",
                            ["xhtml1_strict", "xhtml1_transitional", "xhtml1_frameset"], False))
    return sets


def render(sets):
    out = [
        "// Generated by tools/sgml_maps/gen_maps.py from the W3C HTML and XHTML DTDs,",
        "// the exported html-element-attributes lists and tools/sgml_maps/edgar_overlay.txt.",
        "// Do not edit: change the inputs and run the generator (see tools/sgml_maps/README.md).",
        '#include "FrameWork/SGML/core/dtd_predef_tables.h"',
        "",
    ]
    for s in sets:
        rows = s.sorted_rows()
        out.append(f"// {s.title}: {len(rows)} rows for {s.element_count()} elements.")
        if s.unknown_elements:
            out.append("// Elements without a token, left out: " + " ".join(sorted(s.unknown_elements)) + ".")
        if s.unknown_attributes:
            out.append("// Attributes without a token, left out: " + " ".join(sorted(s.unknown_attributes)) + ".")
        out.append(f"const predef_map_row_s {s.name}[] = {{")
        for element, second, value in rows:
            out.append(f"    {{0x{element:08X}, 0x{second:08X}, 0x{value:X}}},")
        out.append("    {0, 0, 0},  // ends the set for a load that counts its rows")
        out.append("};")
        out.append(f"const int {s.name}_count = {len(rows)};")
        out.append("")
    return "\n".join(out)


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    tables, target = args
    missing = missing_sources()
    if missing:
        print("gen_maps: skipped, the W3C DTDs are not installed (Debian packages sgml-data and "
              "w3c-sgml-lib; tools/install-deps.sh installs them): " + ", ".join(missing))
        return 77
    text = render(build_sets(tables))
    if check:
        with open(target, encoding="utf-8") as f:
            current = f.read()
        if current != text:
            import difflib
            diff = difflib.unified_diff(current.splitlines(), text.splitlines(),
                                        target, "regenerated", lineterm="", n=1)
            print("\n".join(list(diff)[:80]))
            print("gen_maps: the committed map sets differ from what the generator makes")
            return 1
        print("gen_maps: the committed map sets are up to date")
        return 0
    with open(target, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
