#!/usr/bin/env python3
"""Checks the linkbase walks that scripts see against python3-lxml.

For each entry point (a schema, or an instance whose taxonomy is loaded), a
script made here (run through CadrelBasic) prints the linkbase list and,
link by link, the locators and arcs of every presentation, definition and
calculation link, walked from the link (presentation) or from its
"f_loc_index" and "f_arc_index" (definition, calculation); and the label,
reference, role reference and footnote counts with the lengths of their
tables. lxml reads the loaded linkbases (and the instance) in the same
order: every link's locators and arcs must come out in document order, the
counts must equal the resources, locators, arcs and roleRefs found (a table
of locators or arcs also holds one terminator per link that has any), but
for the known differences listed with their reasons.

Usage: xbrl_script_linkbase_check.py CADRELBASIC ENTRY...  (folders: every .xsd)
Exit 0 when all agree, 1 otherwise, 77 when lxml is missing.
"""
import os
import subprocess
import sys
import tempfile

try:
    from lxml import etree
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)

LINK = "http://www.xbrl.org/2003/linkbase"
XLINK = "http://www.w3.org/1999/xlink"
LOADED = 0x00040000
WALKED = {"presentationLink": "pre", "definitionLink": "def", "calculationLink": "cal"}

# (entry, count): why the model decides otherwise than the plain count.
KNOWN = {
    ("202-02a-HrefResolutionCounterExample.xsd", "labellocs"): "a locator with an empty href is not kept",
}

SCRIPT_HEAD = r"""// Made by tools/xbrl_script_linkbase_check.py.
string rows[][];
string links[][];
handle h;

void parts(string kind, int link, string start) {
  int i, at;
  at = TextToInteger(start);
  printf("%s\t%d\t\n", kind, link);
  if (at < 0) {
    return;
  }
  if (kind == "preloc") { rows = XBRLGetPresentationLocators(h, link); }
  if (kind == "prearc") { rows = XBRLGetPresentationArcs(h, link); }
  if (kind == "defloc") { rows = XBRLGetDefinitionLocators(h, at); }
  if (kind == "defarc") { rows = XBRLGetDefinitionArcs(h, at); }
  if (kind == "calloc") { rows = XBRLGetCalculationLocators(h, at); }
  if (kind == "calarc") { rows = XBRLGetCalculationArcs(h, at); }
  // One line a row: a long link would outgrow a line of output.
  for (i = 0; i < ArrayGetAxisDepth(rows); i++) {
    if (FindInString(kind, "loc") > 0) {
      printf("%s\t%d\t%s|%s\n", kind, link, rows[i]["href"], rows[i]["label"]);
    } else {
      printf("%s\t%d\t%s>%s\n", kind, link, rows[i]["from"], rows[i]["to"]);
    }
  }
}

void walk(string kind) {
  int i;
  if (kind == "pre") { links = XBRLGetPresentationLinks(h); }
  if (kind == "def") { links = XBRLGetDefinitionLinks(h); }
  if (kind == "cal") { links = XBRLGetCalculationLinks(h); }
  printf("%slinks\t%d\n", kind, ArrayGetAxisDepth(links));
  for (i = 0; i < ArrayGetAxisDepth(links); i++) {
    parts(kind + "loc", i, links[i]["f_loc_index"]);
    parts(kind + "arc", i, links[i]["f_arc_index"]);
  }
}

void counts() {
  int i;
  rows = XBRLGetSchemaList(h);
  for (i = 0; i < ArrayGetAxisDepth(rows); i++) {
    if (rows[i]["status"] == "Loaded") {
      printf("lb\t%s\t0x00040000\n", rows[i]["url"]);
    }
  }
  rows = XBRLGetLinkbaseList(h);
  for (i = 0; i < ArrayGetAxisDepth(rows); i++) {
    printf("lb\t%s\t%s\n", rows[i]["q_href"], rows[i]["status"]);
  }
  walk("pre");
  walk("def");
  walk("cal");
  printf("labels\t%d\n", XBRLGetLabelCount(h));
  rows = XBRLGetLabelArcs(h);
  printf("labelarcs\t%d\n", ArrayGetAxisDepth(rows));
  rows = XBRLGetLabelLocators(h);
  printf("labellocs\t%d\n", ArrayGetAxisDepth(rows));
  printf("references\t%d\n", XBRLGetReferenceCount(h));
  rows = XBRLGetReferenceArcs(h);
  printf("refarcs\t%d\n", ArrayGetAxisDepth(rows));
  rows = XBRLGetReferenceLocators(h);
  printf("reflocs\t%d\n", ArrayGetAxisDepth(rows));
  printf("rolerefs\t%d\n", XBRLGetRoleReferenceCount(h));
  printf("footnotes\t%d\n", XBRLGetFootnoteCount(h));
  rows = XBRLGetFootnoteArcs(h);
  printf("footnotearcs\t%d\n", ArrayGetAxisDepth(rows));
  rows = XBRLGetFootnoteLocators(h);
  printf("footnotelocs\t%d\n", ArrayGetAxisDepth(rows));
}

int main() {
  int r;
"""


def xl(element, name):
    return element.get(f"{{{XLINK}}}{name}") or ""


def is_link(element, local):
    name = etree.QName(element)
    return name.namespace == LINK and name.localname == local


def children(element):
    return [c for c in element if isinstance(c.tag, str)]


def expected_of(files, instance):
    """What lxml finds in the loaded linkbases (in load order) and the instance."""
    want = {"prelinks": 0, "deflinks": 0, "callinks": 0}
    walks = {}
    totals = {k: 0 for k in ("labels", "labelarcs", "labellocs", "references", "refarcs", "reflocs", "rolerefs",
                             "footnotes", "footnotearcs", "footnotelocs")}
    for path in dict.fromkeys(files):  # a schema may also be listed as a linkbase
        root = etree.parse(path).getroot()
        for element in root.iter():
            if not isinstance(element.tag, str):
                continue
            name = etree.QName(element)
            if name.namespace == LINK and name.localname == "roleRef":
                totals["rolerefs"] += 1
            if xl(element, "type") != "extended":
                continue
            local = name.localname
            if name.namespace != LINK:
                continue  # links of other vocabularies are not the linkbases'
            # The standard elements of each link kind: link:loc, its own arc
            # element and its resource element.
            parts = children(element)
            arc_name = local.replace("Link", "Arc")
            resource_name = local.replace("Link", "")
            locators = [f"{xl(p, 'href')}|{xl(p, 'label')}" for p in parts if is_link(p, "loc")]
            arcs = [f"{xl(p, 'from')}>{xl(p, 'to')}" for p in parts if is_link(p, arc_name)]
            resources = [p for p in parts if is_link(p, resource_name)]
            if local in WALKED:
                kind = WALKED[local]
                number = want[f"{kind}links"]
                want[f"{kind}links"] += 1
                walks[(f"{kind}loc", number)] = locators
                walks[(f"{kind}arc", number)] = arcs
            elif local in ("labelLink", "referenceLink"):
                label_kind = local == "labelLink"
                totals["labels" if label_kind else "references"] += len(resources)
                totals["labelarcs" if label_kind else "refarcs"] += len(arcs) + (1 if arcs else 0)
                totals["labellocs" if label_kind else "reflocs"] += len(locators) + (1 if locators else 0)
    if instance:
        root = etree.parse(instance).getroot()
        for link in root.iter(f"{{{LINK}}}footnoteLink"):
            parts = children(link)
            totals["footnotes"] += sum(1 for p in parts if etree.QName(p).localname == "footnote")
            totals["footnotearcs"] += sum(1 for p in parts if xl(p, "type") == "arc")
            totals["footnotelocs"] += sum(1 for p in parts if xl(p, "type") == "locator")
    return want, walks, totals


def entries(paths):
    found = []
    for path in paths:
        if os.path.isdir(path):
            found += sorted(os.path.join(path, n) for n in os.listdir(path) if n.endswith(".xsd"))
        else:
            found.append(path)
    return [os.path.abspath(p) for p in found]


def main(argv):
    missing = [p for p in argv[2:] if not os.path.exists(p)]
    if missing:
        print("missing: " + ", ".join(missing))
        return 1
    basic, points = os.path.abspath(argv[1]), entries(argv[2:])
    lines = [SCRIPT_HEAD]
    for n, point in enumerate(points):
        lines.append(f'  printf("entry\\t{n}\\n");')
        if point.endswith(".xsd"):
            lines.append(f'  h = XBRLLoadTaxonomy("{point}");')
        else:
            lines.append(f'  h = XBRLLoad("{point}");')
            lines.append("  r = XBRLLoadTaxonomy(h);")
        lines.append("  counts();")
        lines.append("  CloseHandle(h);")
    lines += ["  return 0;", "}", ""]
    with tempfile.TemporaryDirectory() as scratch:
        env = dict(os.environ)
        for variable, folder in (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"), ("TMPDIR", "tmp")):
            env[variable] = os.path.join(scratch, folder)
            os.makedirs(env[variable])
        script = os.path.join(scratch, "xbrl_linkbases.cx")
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
        run = subprocess.run([basic, script], capture_output=True, cwd=scratch, env=env)
    results, current = {}, None
    for line in run.stdout.decode(errors="replace").splitlines():
        fields = line.split("\t")
        if fields[0] == "entry":
            current = int(fields[1])
            results[current] = {"lb": [], "walks": {}, "counts": {}}
        elif current is None:
            continue
        elif fields[0] == "lb":
            results[current]["lb"].append((fields[1], int(fields[2], 16)))
        elif len(fields) == 3:
            walk = results[current]["walks"].setdefault((fields[0], int(fields[1])), [])
            if fields[2]:
                walk.append(fields[2])
        elif len(fields) == 2:
            results[current]["counts"][fields[0]] = int(fields[1])
    failures = compared = known = 0
    for n, point in enumerate(points):
        got = results.get(n)
        if got is None:
            failures += 1
            print(f"{point}: no result (script ended with {run.returncode})")
            continue
        base = os.path.dirname(point)
        files = [href if os.path.isabs(href) else os.path.join(base, href)
                 for href, status in got["lb"] if status & LOADED]
        # An entry whose linkbases do not all parse is left to the loader's own checks.
        try:
            want, walks, totals = expected_of(files, None if point.endswith(".xsd") else point)
        except (OSError, etree.XMLSyntaxError):
            continue
        compared += 1
        problems = []
        for key, value in {**want, **totals}.items():
            have = got["counts"].get(key)
            if have != value and (os.path.basename(point), key) in KNOWN:
                known += 1
            elif have != value:
                problems.append(f"{key} {have} (lxml {value})")
        for key, value in walks.items():
            have = got["walks"].get(key, [])
            if have != value:
                first = next((i for i, (a, b) in enumerate(zip(have, value)) if a != b), min(len(have), len(value)))
                problems.append(f"{key[0]} of link {key[1]}: {len(have)} rows (lxml {len(value)}), first difference "
                                f"at {first}: {have[first:first + 1]} (lxml {value[first:first + 1]})")
        if problems:
            failures += 1
            print(f"{point}: " + "; ".join(problems[:6]))
    print(f"{len(points)} entries, {compared} compared, {failures} differing, {known} known differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
