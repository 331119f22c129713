#!/usr/bin/env python3
"""Commit and removal on a real filing against python3-lxml and xmllint.

Commit: the driver adds one hidden fact and commits; the new document must
parse as XML and hold every context, unit, linkbase reference, hidden fact
and root namespace declaration of the filing, plus the new fact.
Removal: the plain HTML holds no ix tag, passes `xmllint --html --noout`, and
its white-space-normalised text is the filing's less the hidden header.
Exit 0 when all hold, 1 on a fault, 77 when lxml is missing (or xmllint,
after the other checks have run)."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

try:
    from lxml import etree, html
except ImportError:
    print("python3-lxml is missing")
    sys.exit(77)

# The checks left out because a peer is missing: the run then ends skipped.
SKIPPED = []

IX = 'http://www.xbrl.org/2013/inlineXBRL'
NS = {'ix': IX, 'xbrli': 'http://www.xbrl.org/2003/instance', 'link': 'http://www.xbrl.org/2003/linkbase',
      'xlink': 'http://www.w3.org/1999/xlink'}


def header_items(tree):
    root = tree.getroot()
    hidden = [(e.get('name'), e.get('contextRef'), e.get('id'))
              for e in tree.xpath('//ix:hidden/ix:nonFraction|//ix:hidden/ix:nonNumeric', namespaces=NS)]
    return {
        'contexts': sorted(e.get('id') for e in tree.xpath('//xbrli:context', namespaces=NS)),
        'units': sorted(e.get('id') for e in tree.xpath('//xbrli:unit', namespaces=NS)),
        'linkbases': sorted(e.get('{%s}href' % NS['xlink']) for e in tree.xpath('//link:linkbaseRef', namespaces=NS)),
        'schemas': sorted(e.get('{%s}href' % NS['xlink']) for e in tree.xpath('//link:schemaRef', namespaces=NS)),
        'hidden': sorted(hidden, key=repr),
        'namespaces': dict(root.nsmap),
        'shown': len(tree.xpath('//ix:nonFraction|//ix:nonNumeric', namespaces=NS)) - len(hidden),
    }


def check_commit(driver, path, folder):
    out = os.path.join(folder, 'committed.htm')
    subprocess.run([driver, '--commit', path, out], check=True)
    parser = etree.XMLParser(huge_tree=True)
    before = header_items(etree.parse(path, parser))
    after = header_items(etree.parse(out, parser))
    faults = []
    for key in ('contexts', 'units', 'linkbases', 'schemas', 'shown'):
        if before[key] != after[key]:
            faults.append('%s differ' % key)
    added = [h for h in after['hidden'] if h[0] == 'dei:AddedByCommit']
    if len(added) != 1 or sorted(after['hidden'], key=repr) != sorted(before['hidden'] + added, key=repr):
        faults.append('hidden facts: %d before, %d after, %d added' %
                      (len(before['hidden']), len(after['hidden']), len(added)))
    for prefix, uri in before['namespaces'].items():
        if after['namespaces'].get(prefix) != uri:
            faults.append('namespace %s lost' % prefix)
    return faults, '%d contexts, %d units, %d linkbases, %d hidden facts kept' % (
        len(after['contexts']), len(after['units']), len(after['linkbases']), len(before['hidden']))


def normalised(text):
    return ' '.join(text.split())


def check_remove(driver, path, folder):
    out = os.path.join(folder, 'removed.htm')
    subprocess.run([driver, '--remove', path, out], check=True)
    faults = []
    with open(out, 'rb') as f:
        plain = f.read().decode('utf-8', 'replace')
    tags = re.findall(r'</?ix:[A-Za-z]+', plain)
    if tags:
        faults.append('%d ix tags left, first %s' % (len(tags), tags[0]))
    if shutil.which('xmllint'):
        lint = subprocess.run(['xmllint', '--html', '--noout', out], capture_output=True, text=True)
        if lint.returncode != 0:
            faults.append('xmllint: %s' % lint.stderr.strip().splitlines()[:3])
    else:
        SKIPPED.append('the removed copy through xmllint: libxml2-utils is missing')
    tree = etree.parse(path, etree.XMLParser(huge_tree=True))
    for header in tree.xpath('//ix:header', namespaces=NS):
        holder = header.getparent()
        if holder is not None and holder.tag.endswith('div') and 'none' in (holder.get('style') or ''):
            header = holder
        tail = header.tail
        parent = header.getparent()
        parent.remove(header)
        if tail:
            previous = parent[-1] if len(parent) else None
            if previous is not None:
                previous.tail = (previous.tail or '') + tail
            else:
                parent.text = (parent.text or '') + tail
    want = normalised(''.join(tree.xpath('//*[local-name()="body"]')[0].itertext()))
    document = html.document_fromstring(plain, parser=html.HTMLParser(huge_tree=True))
    body = document.xpath('//body')
    got = normalised(''.join(body[0].itertext())) if body else ''
    if got != want:
        at = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
        faults.append('text differs at %d: %r against %r' % (at, got[at - 40:at + 40], want[at - 40:at + 40]))
    return faults, '%d characters of text kept' % len(want)


def main():
    driver, path = sys.argv[1], sys.argv[2]
    folder = tempfile.mkdtemp()
    try:
        failed = False
        for name, check in (('commit', check_commit), ('remove', check_remove)):
            faults, summary = check(driver, path, folder)
            print('%s: %s' % (name, '; '.join(faults) if faults else summary))
            failed = failed or bool(faults)
        for skipped in SKIPPED:
            print('skipped: %s' % skipped)
        if failed:
            return 1
        return 77 if SKIPPED else 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
