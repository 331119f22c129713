#!/usr/bin/env bash
# Times the DTS loader (xbrl_dts::load_xsd and its relationships) against
# lxml plus a Python XLink builder of the same rules (the reference of
# tools/xbrl_dts_relations_check.py), and reports bare lxml parsing of the
# same files: the Clorox 10-K's taxonomy (its public imports stubbed into a
# cache) and generated linkbases of 50k, 100k and 200k calculation and
# definition arcs (half each), whose times show that adding relationships
# stays near linear. Prints seconds and the ratios.
# Usage: bench/xbrl_dts_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
driver="$build/FrameWork/SGML/xbrl/xbrl_dts_relations_driver"
[ -x "$driver" ] || { echo "build $driver first (cmake --build $build --target xbrl_dts_relations_driver)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$driver" "$work" <<'PY'
import os, subprocess, sys, time
sys.path.insert(0, "tools")
import xbrl_dts_relations_check as check
from lxml import etree

driver, work = sys.argv[1], sys.argv[2]
env = check.offline_environment(work)


def generated(arcs):
    folder = os.path.join(work, f"gen{arcs}")
    os.makedirs(folder, exist_ok=True)
    concepts, per_link = 20000, 1000
    links = arcs // 2 // per_link
    roles = "".join(f'<link:roleType roleURI="http://g.example/role/r{i}" id="r{i}"><link:definition>{i} - Table {i}'
                    f'</link:definition></link:roleType>\n' for i in range(links))
    elements = "".join(f'<xs:element name="C{i}" id="g_C{i}" type="xbrli:monetaryItemType" '
                       f'substitutionGroup="xbrli:item" xbrli:periodType="instant"/>\n' for i in range(concepts))
    refs = "".join(f'<link:linkbaseRef xlink:type="simple" xlink:href="{k}.xml" '
                   f'xlink:role="http://www.xbrl.org/2003/role/{k}LinkbaseRef"/>\n' for k in ("calculation", "definition"))
    with open(os.path.join(folder, "g.xsd"), "w") as out:
        out.write('<?xml version="1.0" encoding="utf-8"?>\n<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" '
                  'xmlns:xbrli="http://www.xbrl.org/2003/instance" xmlns:link="http://www.xbrl.org/2003/linkbase" '
                  'xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:g="http://g.example" targetNamespace="http://g.example">\n'
                  f'<xs:annotation><xs:appinfo>{roles}{refs}</xs:appinfo></xs:annotation>\n{elements}</xs:schema>\n')
    for kind, extra in (("calculation", 'weight="1"'),
                        ("definition", 'xlink:arcrole="http://xbrl.org/int/dim/arcrole/domain-member"')):
        body = []
        if kind == "definition":
            body.append('<link:arcroleRef arcroleURI="http://xbrl.org/int/dim/arcrole/domain-member" xlink:type="simple" '
                        'xlink:href="http://xbrl.org/2005/xbrldt-2005.xsd#domain-member"/>\n')
        for link in range(links):
            body.append(f'<link:roleRef roleURI="http://g.example/role/r{link}" xlink:type="simple" xlink:href="g.xsd#r{link}"/>\n')
        for link in range(links):
            body.append(f'<link:{kind}Link xlink:type="extended" xlink:role="http://g.example/role/r{link}">\n')
            used = set()
            for a in range(per_link):
                parent, child = (link * 7 + a) % concepts, (link * 131 + a * 17 + 1) % concepts
                for c in (parent, child):
                    if c not in used:
                        used.add(c)
                        body.append(f'<link:loc xlink:type="locator" xlink:href="g.xsd#g_C{c}" xlink:label="l{c}"/>\n')
                body.append(f'<link:{kind}Arc xlink:type="arc" xlink:from="l{parent}" xlink:to="l{child}" {extra} order="{a}"/>\n')
            body.append(f'</link:{kind}Link>\n')
        with open(os.path.join(folder, f"{kind}.xml"), "w") as out:
            out.write('<?xml version="1.0" encoding="utf-8"?>\n<link:linkbase xmlns:link="http://www.xbrl.org/2003/linkbase" '
                      'xmlns:xlink="http://www.w3.org/1999/xlink">\n' + "".join(body) + "</link:linkbase>\n")
    return os.path.join(folder, "g.xsd")


def best(run, times=2):
    return min(run() for _ in range(times))


def ours(path):
    def run():
        start = time.perf_counter()
        subprocess.run([driver, work, path, "--counts"], check=True, capture_output=True, env=env)
        return time.perf_counter() - start
    return best(run)


def peer(path):
    def run():
        start = time.perf_counter()
        check.expected_of(path, work)
        return time.perf_counter() - start
    return best(run)


def bare(path):
    ref = check.Reference(os.path.join(work, "Quorvane", "Taxonomy Cache"))
    ref.load(path, 0)
    files = []
    for name in ref.read:
        if "://" in name:
            parts = check.urllib.parse.urlsplit(name)
            name = os.path.join(ref.cache, parts.netloc.lower(), *parts.path.lstrip("/").split("/"))
        if os.path.isfile(name):
            files.append(name)
    def run():
        start = time.perf_counter()
        for name in files:
            etree.parse(name)
        return time.perf_counter() - start
    return best(run)


clorox = os.path.abspath("tests/data/ixbrl/clorox-2022-10-K/clx-20220630.xsd")
cases = []
if os.path.isfile(clorox):
    check.xbrl_dts_stubs(clorox, work)
    cases.append(("Clorox 10-K taxonomy", clorox))
for arcs in (50000, 100000, 200000):
    cases.append((f"generated, {arcs // 1000}k arcs", generated(arcs)))
print(f"{'case':28} {'ours s':>8} {'lxml+py s':>10} {'lxml s':>8} {'peer/ours':>10} {'ours/lxml':>10}")
for name, path in cases:
    o, p, b = ours(path), peer(path), bare(path)
    print(f"{name:28} {o:8.3f} {p:10.3f} {b:8.3f} {p / o:10.2f} {o / b:10.2f}")
PY
