#!/usr/bin/env python3
"""Checks the DTS loader (xbrl_dts::load_xsd and its relationships) against
lxml and a Python reference written from the loader's rules.

Every schema and linkbase of the given folders is loaded as the outermost
document, offline (an application-data folder of the check's own, the
proxies at a closed port). lxml walks the same files as the loader does:
imports by schemaLocation (the XBRL and W3C base namespaces are vocabularies
the loader installs, not files it reads), linkbase and schema references by
role, each file once. Compared per file:

- concepts declared (the loader's rule: every named xs:element met while
  reading, the content of a declaration passed up to its first nested
  declaration);
- XLink objects per type (locators by link kind, resources, arcs, links,
  role and arcrole references, role types), kept when their texts are set;
- labels per concept (label arcs whose resource and locator are found);
- calculation (from, to, weight) and definition (from, to, arcrole) tuples
  and presentation (parent, child, order, preferred label) tuples, built by
  the same rules: tables by role title, duplicate relationships refused.

A file the loader cannot finish, a crash or a difference fails the check;
known divergences (DIVERGENCES below) are listed and allowed.

With --filing SCHEMA the check seeds the cache with stub schemas (see
xbrl_dts_stubs in this file) for every remote schema the filing imports,
declaring the names its linkbases locate, and checks the filing the same way.

Usage: xbrl_dts_relations_check.py DRIVER FOLDER... [--filing SCHEMA]
Exit 0 when all agree, 1 otherwise, 77 when lxml is missing.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse
from decimal import Decimal

try:
    from lxml import etree
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)

XS = "http://www.w3.org/2001/XMLSchema"
LINK = "http://www.xbrl.org/2003/linkbase"
XLINK = "http://www.w3.org/1999/xlink"
XBRLI = "http://www.xbrl.org/2003/instance"
# Imports the loader answers with a vocabulary of its own (no file read).
BASE_NAMESPACES = {
    "http://www.w3.org/XML/1998/namespace", "http://www.w3.org/2001/XMLSchema",
    "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/1999/xlink", "http://xbrl.org/2005/xbrldt",
    "http://xbrl.org/2006/xbrldi", XBRLI, LINK, "http://www.xbrl.org/2003/XLink", "http://www.xbrl.org/2004/ref",
    "http://xbrl.org/2014/extensible-enumerations", "http://xbrl.org/2020/extensible-enumerations-2.0",
}
REF_ROLES = ["--instance-", "-schema-"] + [f"http://www.xbrl.org/2003/role/{k}LinkbaseRef" for k in
                                         ("label", "presentation", "definition", "calculation", "reference")]
LINK_STATES = {"labelLink": 2, "presentationLink": 3, "definitionLink": 4, "calculationLink": 5, "referenceLink": 6}
ARCROLES = ["--unknown-", "hypercube-dimension", "dimension-domain", "domain-member", "all", "notAll",
            "dimension-default"]
# File (relative to its folder) -> why the loader and the reference differ.
DIVERGENCES = {
    "230-02-Custom-linkbase.xsd":
        "declares loc in a target namespace that no prefix names: the loader looks such a name up in the whole DTD, "
        "where the linkbase vocabulary's loc stands, and logs it as already defined",
}


def local(element):
    return etree.QName(element).localname if isinstance(element.tag, str) else None


def namespace(element):
    return etree.QName(element).namespace if isinstance(element.tag, str) else None


def xattr(element, name):
    value = element.get(f"{{{XLINK}}}{name}")
    return value if value else None


def attr(element, name):
    """An attribute by local name, whatever its namespace (as the loader reads them)."""
    for key, value in element.attrib.items():
        if etree.QName(key).localname == name and not key.startswith("{http://www.w3.org/2000/xmlns/}"):
            return value if value else None
    return None


def element_part(href):
    if not href or "#" not in href:
        return None
    part = href.split("#", 1)[1]
    if part.startswith("element("):
        part = part[8:].split(")", 1)[0]
    return part or None


def weight_text(value):
    hundredths = int((Decimal(value) * 100).to_integral_value()) if value else 0
    hundredths = ((hundredths + 2**25) % 2**26) - 2**25
    text = f"{abs(hundredths):03d}"
    text = (text[:-2] + "." + text[-2:]).rstrip("0").rstrip(".")
    return ("-" if hundredths < 0 else "") + text


class Reference:
    """The loader's rules over lxml trees."""

    def __init__(self, cache=None):
        self.cache = cache
        self.read = set()
        self.concepts = []       # local names, in declaration order
        self.names = set()
        self.objects = []        # (type, dat1, dat2, role, dat3, dat4, dat5, flags)
        self.link_id = ""

    def resolve(self, base, reference):
        if re.match(r"^[a-zA-Z][a-zA-Z0-9+.-]*://", reference) or reference.startswith("/"):
            return reference
        if "://" in base:
            return urllib.parse.urljoin(base, reference)
        return os.path.normpath(os.path.join(os.path.dirname(base), reference))

    def load(self, path, kind):
        path = os.path.normpath(path) if "://" not in path else path
        if path in self.read:
            return
        self.read.add(path)
        source = path
        if "://" in path:
            if not self.cache:
                return
            parts = urllib.parse.urlsplit(path)
            source = os.path.join(self.cache, parts.netloc.lower(), *parts.path.lstrip("/").split("/"))
        if not os.path.isfile(source):
            return
        try:
            root = etree.parse(source).getroot()
        except etree.XMLSyntaxError:
            return
        self.walk(path, root, kind)

    def add(self, kept, *fields):
        if kept:
            self.objects.append(fields)

    def text(self, value, suffix=True):
        return (value + (self.link_id if suffix else "")) if value else None

    def walk(self, path, root, kind):
        state, footnotes, link_role = 1, False, None
        events = list(etree.iterwalk(root, events=("start", "end")))
        skip_until = None  # the declaration whose content is passed
        target = root.get("targetNamespace")
        for position, (event, element) in enumerate(events):
            name, ns = local(element), namespace(element)
            if name is None:
                continue
            if skip_until is not None:
                if event == "end" and element is skip_until:
                    skip_until = None
                elif event == "start" and ns == XS and name == "element":
                    skip_until = None  # the first nested declaration ends the scan; it is consumed
                continue
            if event == "end":
                if ns == LINK and name in LINK_STATES:
                    state, self.link_id = 1, ""
                if ns == LINK and name == "footnoteLink":
                    footnotes = False
                continue
            if ns == XS and name == "element":
                if attr(element, "name"):
                    declared = (target, element.get("name"))
                    if declared not in self.names:
                        self.names.add(declared)
                        self.concepts.append(element.get("name"))
                if len(element):
                    skip_until = element
            elif ns == XS and name == "import":
                space, location = element.get("namespace"), element.get("schemaLocation")
                if space and location and space not in BASE_NAMESPACES:
                    self.load(self.resolve(path, location), 1)
            elif ns == LINK or (ns == XBRLI and name == "footnote"):
                link_role = self.link_element(path, element, name, kind, state, footnotes, link_role)
                if name in LINK_STATES:
                    state = LINK_STATES[name]
                if name == "footnoteLink" and kind == 0:
                    footnotes = True

    def link_element(self, path, e, name, kind, state, footnotes, link_role):
        count = len(self.objects)
        if name == "labelLink":
            self.link_id = str(count)
        elif name in ("presentationLink", "definitionLink", "calculationLink", "referenceLink"):
            self.link_id = str(count)
            role = xattr(e, "role")
            kind_type = {"presentationLink": 9, "definitionLink": 12, "calculationLink": 15, "referenceLink": 21}[name]
            title = xattr(e, "title") if kind_type != 21 else None
            self.add(role is not None, kind_type, role, title, None, None, None, None, 0)
            return role
        elif name == "loc":
            by_kind = {2: 0, 3: 1, 4: 3, 5: 2, 6: 4}
            loc_type = by_kind.get(kind) if kind >= 2 else by_kind.get(state) if kind == 1 else (17 if footnotes else None)
            if loc_type is not None:
                d1, d2 = element_part(xattr(e, "href")), self.text(xattr(e, "label"))
                self.add(d1 or d2, loc_type, d1, d2, link_role, None, None, None, 0)
        elif name == "label":
            d1 = self.text(xattr(e, "label"))
            self.add(d1, 5, d1, e.text or None if len(e) == 0 else (e.text or None), xattr(e, "role"), None, None,
                     None, 0)
        elif name == "labelArc":
            d1, d2 = self.text(xattr(e, "from")), self.text(xattr(e, "to"))
            self.add(d1 or d2, 6, d1, d2, None, None, None, None, 0)
        elif name == "roleType":
            definition = None
            for child in e:
                if local(child) == "definition" and child.text:
                    definition = " ".join(child.text.split()) or None
            self.add(attr(e, "id"), 7, attr(e, "id"), definition, attr(e, "roleURI"), None, None, None, 0)
        elif name == "roleRef":
            types = []
            if kind == 1:
                types = [8, 11, 14, 20] if state == 1 else {3: [8], 4: [11], 5: [14], 6: [20]}.get(state, [])
            if 3 <= kind <= 5:
                types.append({3: 8, 4: 11, 5: 14}[kind])
            elif "role/changeNote" in (xattr(e, "href") or "") + (attr(e, "roleURI") or ""):
                types.append(20)
            d1, d2 = attr(e, "roleURI"), element_part(xattr(e, "href"))
            for t in types:
                self.add(d1 or d2, t, d1, d2, None, None, None, None, 0)
        elif name == "arcroleRef":
            d1, d2 = attr(e, "arcroleURI"), element_part(xattr(e, "href"))
            self.add(d1 or d2, 20, d1, d2, None, None, None, None, 0)
        elif name in ("presentationArc", "definitionArc", "calculationArc", "referenceArc"):
            d1, d2 = self.text(xattr(e, "from")), self.text(xattr(e, "to"))
            prohibited = (attr(e, "use") or "").lower() == "prohibited" and name != "referenceArc"
            t = {"presentationArc": 10, "definitionArc": 13, "calculationArc": 16, "referenceArc": 23}[name]
            d4 = {10: attr(e, "preferredLabel"), 13: xattr(e, "arcrole"), 16: attr(e, "weight"),
                  23: xattr(e, "arcrole")}[t]
            d5 = attr(e, "targetRole") if t == 13 else None
            self.add(d1 or d2, t, d1, d2, link_role, attr(e, "order"), d4, d5, 1 if prohibited else 0)
        elif name == "reference":
            if len(e) or e.text:
                d1 = self.text(xattr(e, "label"))
                self.add(d1, 22, d1, "x", xattr(e, "role"), None, None, None, 0)
        elif name == "footnote" and footnotes:
            self.add(xattr(e, "label"), 18, xattr(e, "label"), e.text, None, None, None, None, 0)
        elif name == "footnoteArc" and footnotes:
            d1, d2 = xattr(e, "from"), xattr(e, "to")
            self.add(d1 or d2, 19, d1, d2, None, attr(e, "order"), None, None, 0)
        elif name in ("linkbaseRef", "schemaRef"):
            href = xattr(e, "href")
            if href:
                role = xattr(e, "role")
                ref_kind = 1
                if name == "linkbaseRef" and role:
                    ref_kind = REF_ROLES.index(role) if role in REF_ROLES else 1
                self.load(self.resolve(path, href), ref_kind)
        return link_role

    # ---- relationships ----

    def element(self, fragment):
        if getattr(self, "_local_names", None) is None or len(self._local_names) != len(self.concepts):
            self._local_names = {n for _, n in self.names}
        names = self._local_names
        if fragment in names:
            return fragment
        if fragment and "_" in fragment and fragment.split("_", 1)[1] in names:
            return fragment.split("_", 1)[1]
        return None

    def relationships(self):
        objs = self.objects
        by1, by2, arcs = {}, {}, {}
        for o in objs:
            by1.setdefault((o[0], o[1]), []).append(o)
            by2.setdefault((o[0], o[2]), []).append(o)
            if o[0] in (10, 13, 16):
                arcs.setdefault((o[0], o[3]), []).append(o)
        labels = {}
        for arc in (o for o in objs if o[0] == 6):
            resources, locators = by1.get((5, arc[2]), []), by2.get((0, arc[1]), [])
            if not resources or not locators:
                continue
            concept = self.element(locators[0][1])
            if concept:
                labels[concept] = labels.get(concept, 0) + len(resources)
        role_types = {o[1]: o for o in reversed(objs) if o[0] == 7}

        def definition_of(link, ref_type):
            refs = by1.get((ref_type, link[1]), [])
            if not refs or not refs[0][2]:
                return None
            role_type = role_types.get(refs[0][2])
            return role_type[2] if role_type and role_type[2] else None

        tables, pre = [], []
        nodes = {}  # (table, element) -> [parent, order, preferred]
        order_of_nodes = []
        for link in (o for o in objs if o[0] == 9):
            definition = definition_of(link, 8)
            if definition is None or len(tables) >= 512:
                continue
            title = definition
            m = re.fullmatch(r"([0-9.]+) - (.+)", definition) or re.fullmatch(r"\[([0-9.]+)\] (.+)", definition)
            if m:
                cut = definition.index("-") if definition[0] != "[" else definition.index("]")
                title = definition[cut + 1:]
                title = title[1:] if title.startswith(" ") else title
            if title not in tables:
                tables.append(title)
            table = tables.index(title)
            for arc in arcs.get((10, link[1]), []):
                f, t = by2.get((1, arc[1])), by2.get((1, arc[2]))
                if not f or not t:
                    continue
                fe, te = self.element(f[0][1]), self.element(t[0][1])
                if not fe or not te:
                    continue
                if (table, fe) not in nodes:
                    nodes[(table, fe)] = [None, None, None]
                    order_of_nodes.append((table, fe, len(order_of_nodes)))
                node = nodes.get((table, te))
                if node is not None and node[1] is None:
                    node[0], node[1], node[2] = fe, arc[4], arc[5]
                    continue
                order_of_nodes.append((table, te, len(order_of_nodes)))
                nodes.setdefault((table, te), [fe, arc[4], arc[5]])
                pre.append((fe, te, arc[4] or "-", arc[5] or "-"))
        calc, seen, orphans = [], set(), 0
        for link in (o for o in objs if o[0] == 15):
            definition = definition_of(link, 14)
            if definition is None:
                continue
            title = definition.split("-", 1)[1] if "-" in definition else definition
            title = title[1:] if "-" in definition and title.startswith(" ") else title
            if title in tables:
                table = tables.index(title)
            else:
                table, orphans = 1024 + orphans, orphans + 1
            for arc in (o for o in arcs.get((16, link[1]), []) if not o[7]):
                f, t = by2.get((2, arc[1])), by2.get((2, arc[2]))
                if not f or not t:
                    continue
                fe, te = self.element(f[0][1]), self.element(t[0][1])
                if fe and te and (table, fe, te) not in seen:
                    seen.add((table, fe, te))
                    calc.append((fe, te, weight_text(arc[5])))
        definitions, dseen, def_tables = [], set(), []
        for link in (o for o in objs if o[0] == 12):
            definition = definition_of(link, 11)
            if definition is None:
                continue
            title = definition.split("-", 1)[1] if "-" in definition else definition
            title = title[1:] if "-" in definition and title.startswith(" ") else title
            if title in tables:
                table = tables.index(title)
            else:
                if title not in def_tables:
                    def_tables.append(title)
                table = 4096 + def_tables.index(title)
            for arc in (o for o in arcs.get((13, link[1]), []) if not o[7]):
                f, t = by2.get((3, arc[1])), by2.get((3, arc[2]))
                if not f or not t:
                    continue
                fe, te = self.element(f[0][1]), self.element(t[0][1])
                refs = by1.get((20, arc[5]))
                if not fe or not te or not refs:
                    continue
                ids = [a.lower() for a in ARCROLES]
                code = ids.index(refs[0][2].lower()) if refs[0][2] and refs[0][2].lower() in ids else -1
                if code < 0 or (table, te, fe) in dseen:
                    continue
                dseen.add((table, te, fe))
                definitions.append((fe, te, str(code)))
        return labels, pre, calc, definitions


def expected_of(path, work):
    ref = Reference(os.path.join(work, "Quorvane", "Taxonomy Cache"))
    ref.load(path, 0)
    labels, pre, calc, definitions = ref.relationships()
    counts = [0] * 24
    for o in ref.objects:
        counts[o[0]] += 1
    return {"concepts": len(ref.concepts), "objects": counts, "labels": labels, "pre": sorted(pre),
            "cal": sorted(calc), "def": sorted(definitions)}


def got_of(output):
    got = {"labels": {}, "pre": [], "cal": [], "def": [], "messages": []}
    for line in output.splitlines():
        key, _, value = line.partition(" ")
        if key == "result":
            got["result"] = int(value)
        elif key == "concepts":
            got["concepts"] = int(value)
        elif key == "objects":
            got["objects"] = [int(v) for v in value.split()]
        elif key == "labels":
            name, _, n = value.rpartition(" ")
            got["labels"][name] = int(n)
        elif key in ("pre", "cal", "def"):
            got[key].append(tuple(value.split(" ")))
        elif key == "message":
            got["messages"].append(value)
    for key in ("pre", "cal", "def"):
        got[key].sort()
    return got


def offline_environment(work):
    environment = dict(os.environ, http_proxy="http://127.0.0.1:1", https_proxy="http://127.0.0.1:1",
                       XDG_CONFIG_HOME=work, XDG_DATA_HOME=work)
    environment.pop("no_proxy", None)
    environment.pop("NO_PROXY", None)
    return environment


def xbrl_dts_stubs(schema, work):
    """Stub schemas in the cache for the filing's remote imports, each under
    its real host and path with its import's namespace, declaring every name
    the filing's linkbases locate in it."""
    root = etree.parse(schema).getroot()
    remote = {}
    for imported in root.iter(f"{{{XS}}}import"):
        location, space = imported.get("schemaLocation"), imported.get("namespace")
        if location and location.startswith("http") and space not in BASE_NAMESPACES:
            remote[location] = (space, set())
    folder = os.path.dirname(schema)
    for reference in root.iter(f"{{{LINK}}}linkbaseRef"):
        tree = etree.parse(os.path.join(folder, reference.get(f"{{{XLINK}}}href"))).getroot()
        for loc in tree.iter(f"{{{LINK}}}loc"):
            address, _, fragment = loc.get(f"{{{XLINK}}}href", "").partition("#")
            if address in remote:
                remote[address][1].add(fragment)
    cache = os.path.join(work, "Quorvane", "Taxonomy Cache")
    for address, (space, fragments) in remote.items():
        parts = urllib.parse.urlsplit(address)
        path = os.path.join(cache, parts.netloc.lower(), *parts.path.lstrip("/").split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        elements = "".join(
            f'<xs:element id="{f}" name="{f.split("_", 1)[-1]}" type="xbrli:stringItemType" '
            f'substitutionGroup="xbrli:item" xbrli:periodType="duration"/>\n' for f in sorted(fragments))
        with open(path, "w", encoding="utf-8") as out:
            out.write(f'<?xml version="1.0" encoding="utf-8"?>\n<xs:schema xmlns:xs="{XS}" xmlns:xbrli="{XBRLI}" '
                      f'targetNamespace="{space}">\n{elements}</xs:schema>\n')
    return remote


def check(driver, path, work, failures):
    run = subprocess.run([driver, work, path], capture_output=True, text=True, errors="replace",
                         env=offline_environment(work), timeout=300)
    name = os.path.basename(path)
    if run.returncode != 0:
        failures.append(f"{name}: driver exit {run.returncode} {run.stderr[-300:]}")
        return
    got, expected = got_of(run.stdout), expected_of(path, work)
    if got.get("result", -1) != 0:
        failures.append(f"{name}: load result {got.get('result')}")
    problems = [key for key in ("concepts", "objects", "labels", "pre", "cal", "def") if got.get(key) != expected[key]]
    if problems and name not in DIVERGENCES:
        for key in problems:
            failures.append(f"{name}: {key} {got.get(key)} != {expected[key]}")


def main():
    args = sys.argv[1:]
    filing = None
    if "--filing" in args:
        at = args.index("--filing")
        filing = args[at + 1]
        del args[at:at + 2]
    driver, folders = args[0], args[1:]
    missing = [f for f in folders if not os.path.isdir(f)] + ([filing] if filing and not os.path.isfile(filing) else [])
    if missing:
        print("missing: " + ", ".join(missing))
        return 1
    work = tempfile.mkdtemp(prefix="cadrel_dts_check_")
    failures, files = [], 0
    try:
        for folder in folders:
            for name in sorted(os.listdir(folder)):
                if name.endswith((".xsd", ".xml")):
                    files += 1
                    check(driver, os.path.join(folder, name), work, failures)
        if filing:
            xbrl_dts_stubs(os.path.abspath(filing), work)
            files += 1
            check(driver, os.path.abspath(filing), work, failures)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for name, why in DIVERGENCES.items():
        print(f"divergence {name}: {why}")
    for failure in failures:
        print(failure)
    print(f"{files} files, {len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
