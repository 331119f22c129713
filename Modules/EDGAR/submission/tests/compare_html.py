#!/usr/bin/python3
"""Compares two HTML files as documents: both are parsed with html5lib and
their trees (elements, attributes, text with runs of white space made one
blank) must be equal. Exit 0 when equal, 1 with the first difference, 77
when html5lib is missing."""
import sys

try:
    import html5lib
except ImportError:
    sys.exit(77)


def flatten(element, out, depth=0):
    tag = element.tag.split('}')[-1] if isinstance(element.tag, str) else '#comment'
    attributes = sorted(element.attrib.items())
    out.append(('  ' * depth) + tag + ' ' + repr(attributes))
    text = ' '.join((element.text or '').split())
    if text:
        out.append(('  ' * depth) + '  "' + text + '"')
    for child in element:
        flatten(child, out, depth + 1)
        tail = ' '.join((child.tail or '').split())
        if tail:
            out.append(('  ' * depth) + '  "' + tail + '"')


def tree(path):
    with open(path, 'rb') as handle:
        document = html5lib.parse(handle.read(), transport_encoding='windows-1252')
    lines = []
    flatten(document, lines)
    return lines


def main():
    golden, actual = tree(sys.argv[1]), tree(sys.argv[2])
    for number, (left, right) in enumerate(zip(golden, actual)):
        if left != right:
            print('line %d differs:\n  golden: %s\n  actual: %s' % (number, left, right))
            return 1
    if len(golden) != len(actual):
        print('lengths differ: golden %d, actual %d' % (len(golden), len(actual)))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
