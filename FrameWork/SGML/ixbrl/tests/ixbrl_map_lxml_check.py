#!/usr/bin/env python3
"""The Inline XBRL map of a filing against python3-lxml: entry counts by
XPath, every continuation chain by a small resolver, and the digits of each
nonFraction's numeric content against the digit runs of its lxml text."""
import re
import subprocess
import sys

try:
    from lxml import etree
except ImportError:
    print("python3-lxml is missing")
    sys.exit(77)

NS = {'ix': 'http://www.xbrl.org/2013/inlineXBRL', 'xbrli': 'http://www.xbrl.org/2003/instance',
      'xbrldi': 'http://xbrl.org/2006/xbrldi'}
IX = '{%s}' % NS['ix']


def expected(path):
    tree = etree.parse(path, etree.XMLParser(huge_tree=True))
    lines = []
    for name, xpath in [('context', '//xbrli:context'), ('unit', '//xbrli:unit'), ('nonFraction', '//ix:nonFraction'),
                        ('nonNumeric', '//ix:nonNumeric'), ('continuation', '//ix:continuation'),
                        ('footnote', '//ix:footnote'), ('exclude', '//ix:exclude'),
                        ('member', '//xbrldi:explicitMember|//xbrldi:typedMember')]:
        lines.append('count %s %d' % (name, len(tree.xpath(xpath, namespaces=NS))))
    continuations = {c.get('id'): c for c in tree.iter(IX + 'continuation')}
    for element in tree.iter(IX + 'nonFraction', IX + 'nonNumeric', IX + 'footnote'):
        if element.tag == IX + 'nonFraction':
            lines.append('numeric ' + ''.join(re.findall(r'[0-9]+', ''.join(element.itertext()))))
            continue
        following = element.get('continuedAt')
        if not following:
            continue
        chain, seen = [], set()
        while following in continuations and following not in seen:
            seen.add(following)
            chain.append(following)
            following = continuations[following].get('continuedAt')
        lines.append('chain %s%s' % (element.get('id') or element.get('name'), ''.join(' ' + c for c in chain)))
    return lines


def main():
    driver, path = sys.argv[1], sys.argv[2]
    got = subprocess.run([driver, path], capture_output=True, text=True, check=True).stdout.splitlines()
    got = ['numeric ' + ''.join(re.findall(r'[0-9]+', line[8:])) if line.startswith('numeric ') else line
           for line in got]
    want = expected(path)
    # Chains come in map order (nonNumeric and footnote entries), facts in document order on both sides.
    if sorted(got) != sorted(want) or [l for l in got if l.startswith('numeric')] != \
            [l for l in want if l.startswith('numeric')]:
        missing = [l for l in want if l not in got][:5]
        extra = [l for l in got if l not in want][:5]
        print('differs; missing %s; extra %s' % (missing, extra))
        return 1
    print('%d lines agree' % len(got))
    return 0


if __name__ == '__main__':
    sys.exit(main())
