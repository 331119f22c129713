#!/usr/bin/env python3
"""Checks the generated map sets against real validators.

The DTD-derived sets are put to onsgmls -s (HTML 2.0, 3.2, 4.01) and to
xmllint --dtdvalid (XHTML 1.0) on probe documents made here:
- per element of an element-attribute set, one probe with every attribute the
  set allows plus one that no DTD has (each allowed one must be accepted by a
  source DTD, the bogus one refused) and one probe with no attribute at all
  (the validator's "required" complaints must be the rows with value 1); the
  deprecated bit must match what the strict DTD refuses;
- per row of an element-context set, one probe with the element under that
  parent, which the validator must accept.

  check_maps.py TABLES.cpp GENERATED.cpp     exit 0 when all agree, 1 when
                                              not, 77 when a tool is missing
"""

import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # leave no cache in the source tree
sys.path.insert(0, HERE)
import gen_maps  # noqa: E402

DOCTYPES = {
    "html20": '<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML 2.0//EN">',
    "html32": '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 3.2 Final//EN">',
    "html401_strict": '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01//EN">',
    "html401_loose": '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">',
    "html401_frameset": '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Frameset//EN">',
}
XHTML_NS = "http://www.w3.org/1999/xhtml"
BOGUS = "QVXBOGUS"

# What each checked set is made from (the generator's rules) and the strict
# DTDs that decide its deprecated bit.
ATTRIBUTE_SETS = {
    "predef_eal_html32": (["html32", "html20"], []),
    "predef_eal_html401_strict": (["html401_frameset", "xhtml1_frameset"], ["html401_strict", "xhtml1_strict"]),
    "predef_eal_html401_loose": (["html401_frameset"], ["html401_strict"]),
}
CONTEXT_SETS = {
    "predef_ecl_html32": ["html32"],
    "predef_ecl_xhtml": ["xhtml1_transitional", "xhtml1_strict", "xhtml1_frameset"],
}


# -- content models -----------------------------------------------------------


def parse_model(text):
    """A model group as a tree: ("name", N, occ) or (connector, [items], occ)."""
    tokens = re.findall(r"\(|\)|[,|&]|[?*+]|#PCDATA|[A-Za-z_:][A-Za-z0-9._:\-]*", text)
    pos = 0

    def occurrence():
        nonlocal pos
        if pos < len(tokens) and tokens[pos] in "?*+":
            pos += 1
            return tokens[pos - 1]
        return ""

    def group():
        nonlocal pos
        pos += 1  # "("
        items, connector = [], ","
        while tokens[pos] != ")":
            if tokens[pos] in ",|&":
                connector = tokens[pos]
                pos += 1
                continue
            if tokens[pos] == "(":
                items.append(group())
            else:
                name = tokens[pos]
                pos += 1
                items.append(("name", name.upper(), occurrence()))
        pos += 1
        return (connector, items, occurrence())

    return group() if tokens else None


INFINITE = float("inf")


def _cheapest(words, cost):
    words = [w for w in words if w is not None]
    return min(words, key=lambda w: sum(cost.get(n, INFINITE) for n in w)) if words else None


def min_word(node, cost):
    """The cheapest sequence of element names the model accepts; an
    element's cost is the size of its own minimal content."""
    if node is None:
        return []
    if node[0] == "name":
        base = [] if node[1] == "#PCDATA" else [node[1]]
    elif node[0] == "|":
        base = _cheapest((min_word(item, cost) for item in node[1]), cost) or []
    else:
        base = [name for item in node[1] for name in min_word(item, cost)]
    return [] if node[2] in ("?", "*") else base


def word_with(node, child, cost):
    """The cheapest accepted sequence that holds `child`, or None."""
    if node is None:
        return None
    if node[0] == "name":
        return [child] if node[1] == child else None
    if node[0] == "|":
        return _cheapest((word_with(item, child, cost) for item in node[1]), cost)
    candidates = []
    for i, item in enumerate(node[1]):
        inner = word_with(item, child, cost)
        if inner is not None:
            before = [n for other in node[1][:i] for n in min_word(other, cost)]
            after = [n for other in node[1][i + 1:] for n in min_word(other, cost)]
            candidates.append(before + inner + after)
    return _cheapest(candidates, cost)


def minimal_costs(models):
    """Size of each element's smallest valid instance, by iterating to a fixed point."""
    cost = {name: INFINITE for name in models}
    changed = True
    while changed:
        changed = False
        for name, model in models.items():
            word = min_word(model, cost)
            value = 1 + sum(cost.get(n, INFINITE) for n in word)
            if value < cost[name]:
                cost[name], changed = value, True
    return cost


# -- probe documents ------------------------------------------------------------


class ProbeWriter:
    """Writes probe documents for one DTD: paths from the document element to
    a target, with minimal valid content around them."""

    def __init__(self, name, dtd):
        self.name, self.dtd = name, dtd
        self.xml = dtd.xml
        self.models = {e: parse_model(el.model) if el.model else None for e, el in dtd.elements.items()}
        self.cost = minimal_costs(self.models)
        self._paths = {}

    def tag(self, element):
        return element.lower() if self.xml else element

    def required(self, element):
        return [a for a, d in self.dtd.attlists.get(element, {}).items() if d == "#REQUIRED"]

    def start_tag(self, element, attributes):
        parts = [self.tag(element)]
        if self.xml and element == "HTML":
            parts.append(f'xmlns="{XHTML_NS}"')
        for a in attributes:
            if not (self.xml and a == "XMLNS"):
                parts.append(f'{a.lower() if self.xml else a}="x1"')
        empty = self.dtd.elements[element].declared == "EMPTY"
        if self.xml and empty:
            return "<" + " ".join(parts) + "/>", ""
        end = "" if empty else f"</{self.tag(element)}>"
        return "<" + " ".join(parts) + ">", end

    def minimal(self, element, depth=0):
        if depth > 12:
            raise RuntimeError(f"{self.name}: no finite minimal content for {element}")
        start, end = self.start_tag(element, self.required(element))
        inner = "".join(self.minimal(c, depth + 1) for c in min_word(self.models.get(element), self.cost))
        return start + inner + end

    def content_with(self, parent, child):
        """Child names of `parent` that hold `child`, by the model or an inclusion."""
        word = word_with(self.models.get(parent), child, self.cost)
        if word is None and child in self.dtd.elements[parent].inclusions:
            word = [child] + min_word(self.models.get(parent), self.cost)
        return word

    def path_to(self, target):
        """Element names from the document element down to `target`, or None.
        A way through BODY is preferred, so that probes share one document."""
        if target not in self._paths:
            path = None
            to_body = self._search(["HTML"], "BODY")
            if to_body and target != "BODY":
                path = self._search(to_body, target)
            self._paths[target] = path or self._search(["HTML"], target)
        return self._paths[target]

    def _search(self, start, target):
        """Breadth-first search from the end of `start` down to `target`,
        never through an element that an ancestor excludes."""
        excluded = frozenset(x for name in start[:-1] for x in self.dtd.elements[name].exclusions)
        frontier = [(start[-1], tuple(start), excluded)]
        seen = {(start[-1], excluded)}
        while frontier:
            next_frontier = []
            for element, path, excluded in frontier:
                if element == target:
                    return list(path)
                e = self.dtd.elements.get(element)
                if e is None or e.declared:
                    continue
                excluded_here = excluded | set(e.exclusions)
                for child in e.children + e.inclusions:
                    if child in excluded_here or child not in self.dtd.elements:
                        continue
                    state = (child, excluded_here)
                    if state not in seen:
                        seen.add(state)
                        next_frontier.append((child, path + (child,), excluded_here))
            frontier = next_frontier
        return None

    def subtree(self, path, innermost):
        """Renders path[0] holding path[1] ... down to the last, whose own
        text is `innermost` (start tag, content, end tag)."""
        if len(path) == 1:
            return innermost
        parent, child = path[0], path[1]
        start, end = self.start_tag(parent, self.required(parent))
        out, placed = [start], False
        for name in self.content_with(parent, child) or [child]:
            if name == child and not placed:
                out.append(self.subtree(path[1:], innermost))
                placed = True
            else:
                out.append(self.minimal(name))
        out.append(end)
        return "".join(out)

    def element_probe(self, element, attributes):
        """The element with these attributes and minimal content, in place."""
        path = self.path_to(element)
        if path is None:
            return None
        start, end = self.start_tag(element, attributes)
        inner = "".join(self.minimal(c) for c in min_word(self.models.get(element), self.cost))
        return path, start + inner + end

    def context_probe(self, child, parent):
        path = self.path_to(parent)
        if path is None or self.dtd.elements[parent].declared:
            return None
        word = self.content_with(parent, child)
        if word is None:
            word = [child]  # not allowed by the DTD as read here: let the validator say so
        start, end = self.start_tag(parent, self.required(parent))
        inner, placed = [], False
        for name in word:
            if name == child and not placed:
                inner.append(self.minimal(child))
                placed = True
            else:
                inner.append(self.minimal(name))
        return path[:-1] + [parent], start + "".join(inner) + end

    def document(self, probes):
        """One document holding the probes, each on a line of its own where
        they share the way to BODY (whose content repeats), else alone.
        Returns [(text, [line of each probe])]."""
        shared, alone = [], []
        for index, (path, text) in enumerate(probes):
            if "BODY" in path[:-1] and self._body_repeats():
                shared.append((index, path, text))
            else:
                alone.append((index, path, text))
        docs = []
        if shared:
            lines, where = [], {}
            body_path = None
            for index, path, text in shared:
                cut = path.index("BODY")
                body_path = path[:cut + 1]
                lines.append(self.subtree(path[cut + 1:], text) if cut + 1 < len(path) else text)
                where[index] = len(lines)  # line within the body block
            docs.append((body_path, lines, where))
        for index, path, text in alone:
            docs.append((None, [self.subtree(path, text)], {index: 1}))
        return docs

    def _body_repeats(self):
        body = self.dtd.elements.get("BODY")
        return body is not None and body.model.rstrip().endswith(("*", "+"))

    def render(self, body_path, lines):
        """The text of a document and the line number of its first probe line."""
        head = ['<?xml version="1.0"?>' if self.xml else DOCTYPES[self.name]]
        if body_path is None:
            return "\n".join(head + lines) + "\n", 2
        marker = "\x00"
        outer = self.subtree(body_path, self.start_tag("BODY", [])[0] + marker + "</" + self.tag("BODY") + ">")
        before, after = outer.split(marker)
        text = "\n".join(head + [before] + lines + [after]) + "\n"
        return text, 3


# -- running the validators -------------------------------------------------------

ONSGMLS_LINE = re.compile(r"^onsgmls:[^:]*:(\d+):\d+:[EW]:\s*(.*)$")
XMLLINT_LINE = re.compile(r"^[^:]*:(\d+):\s*element ([^:]+): validity error : (.*)$")


def run_validator(name, path, folder):
    if name in DOCTYPES:
        result = subprocess.run(["onsgmls", "-s", "-E0", path], capture_output=True, text=True, cwd=folder)
        messages = []
        for line in result.stderr.splitlines():
            m = ONSGMLS_LINE.match(line)
            if m:
                messages.append((int(m.group(1)), m.group(2)))
        return messages
    dtd_path = gen_maps.SOURCES[name][0]
    result = subprocess.run(["xmllint", "--noout", "--dtdvalid", dtd_path, path],
                            capture_output=True, text=True, cwd=folder)
    messages = []
    for line in result.stderr.splitlines():
        m = XMLLINT_LINE.match(line)
        if m:
            messages.append((int(m.group(1)), f"element {m.group(2)}: {m.group(3)}"))
    return messages


def is_structural(message):
    return ("does not allow element" in message or "content does not follow" in message
            or "not declared in" in message)


class Runner:
    def __init__(self, sources, folder, jobs=3):
        self.sources, self.folder = sources, folder
        self.writers = {}
        self.pool = concurrent.futures.ThreadPoolExecutor(max_workers=jobs)
        self.counter = 0

    def writer(self, name):
        if name not in self.writers:
            self.writers[name] = ProbeWriter(name, self.sources.dtd(name))
        return self.writers[name]

    def _run_doc(self, name, body_path, lines):
        w = self.writer(name)
        text, first = w.render(body_path, lines)
        self.counter += 1
        path = os.path.join(self.folder, f"probe{self.counter}-{name}.{'xml' if w.xml else 'html'}")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return first, run_validator(name, path, self.folder)

    def run(self, name, probes):
        """Messages per probe (index into `probes`); None marks a probe that
        cannot be placed in this DTD."""
        w = self.writer(name)
        placed = [(i, p) for i, p in enumerate(probes) if p is not None]
        results = {i: None for i, p in enumerate(probes) if p is None}
        docs = w.document([p for _, p in placed])
        futures = []
        for body_path, lines, where in docs:
            futures.append((self.pool.submit(self._run_doc, name, body_path, lines), body_path, lines, where))
        retry = []
        for future, body_path, lines, where in futures:
            first, messages = future.result()
            by_line = {}
            for line, message in messages:
                by_line.setdefault(line - first + 1, []).append(message)
            for index, line in where.items():
                results[placed[index][0]] = by_line.get(line, [])
            # The SGML parser may close elements it cannot fit in, which upsets
            # the probes after a refused one: those are run again alone. XML
            # parsers imply nothing, so their verdicts stand.
            refused = [line for line, ms in by_line.items() if any(is_structural(m) for m in ms)]
            if refused and not w.xml and len(lines) > 1:
                retry.extend(i for i, line in where.items() if line > min(refused))
        futures = {i: self.pool.submit(self._run_doc, name, None,
                                       [w.subtree(placed[i][1][0], placed[i][1][1])])
                   for i in retry}
        for i, future in futures.items():
            first, messages = future.result()
            results[placed[i][0]] = [m for line, m in messages if line == first]
        return results


# -- the checks -----------------------------------------------------------------


def read_generated(path):
    sets = {}
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for name, body in re.findall(r"const predef_map_row_s (\w+)\[\] = \{(.*?)\n\};", text, re.S):
        sets[name] = [tuple(int(x, 16) for x in row)
                      for row in re.findall(r"\{(0x[0-9A-F]+), (0x[0-9A-F]+), (0x[0-9A-F]+)\}", body)
                      if int(row[0], 16)]
    return sets


def rows_by_element(rows):
    out = {}
    for element, second, value in rows:
        out.setdefault(element, {})
        if second:
            out[element][second] = value
    return out


def names_in(messages, pattern):
    found = set()
    for m in messages or []:
        hit = re.search(pattern, m)
        if hit:
            found.add(hit.group(1).upper())
    return found


REFUSED = (r'there is no attribute "([^"]+)"', r"No declaration for attribute (\S+) of element")
REQUIRED = (r'required attribute "([^"]+)" not specified', r"does not carry attribute (\S+)")


def check_attribute_set(runner, set_name, rows, names, problems):
    sources, stricts = ATTRIBUTE_SETS[set_name]
    elements = rows_by_element(rows)
    verdicts = {}  # (dtd, element) -> (refused, required) or None when the DTD lacks the element
    for dtd_name in sources + stricts:
        writer = runner.writer(dtd_name)
        probes, keys = [], []
        for element, attributes in elements.items():
            name = names.element_name(element)
            if name not in writer.dtd.elements:
                continue
            allowed = [names.attribute_name(a) for a in attributes if a >> 28 == 3]
            keys.append(name)
            probes.append(writer.element_probe(name, allowed + [BOGUS]))
            probes.append(writer.element_probe(name, []))
        results = runner.run(dtd_name, probes)
        xml = writer.xml
        for k, name in enumerate(keys):
            full, bare = results[2 * k], results[2 * k + 1]
            if full is None:
                problems.append(f"{set_name}: {name} cannot be placed in a {dtd_name} probe")
                continue
            refused = names_in(full, REFUSED[xml])
            required = names_in(bare, REQUIRED[xml])
            verdicts[(dtd_name, name)] = (refused, required)
    for element, attributes in elements.items():
        name = names.element_name(element)
        probed = [d for d in sources if (d, name) in verdicts]
        if not probed:
            problems.append(f"{set_name}: {name} is in no source DTD")
            continue
        for d in probed:
            if BOGUS not in verdicts[(d, name)][0]:
                problems.append(f"{set_name}: {d} did not refuse a bogus attribute on {name}")
        for attribute, value in attributes.items():
            if attribute >> 28 != 3:
                continue
            a = names.attribute_name(attribute)
            accepting = [d for d in probed if a not in verdicts[(d, name)][0]]
            if not accepting:
                problems.append(f"{set_name}: {name} {a} is refused by {', '.join(probed)}")
                continue
            if bool(value & 1) != (a in verdicts[(accepting[0], name)][1]):
                problems.append(f"{set_name}: {name} {a} required bit {value & 1} disagrees with {accepting[0]}")
            if stricts:
                strict_accepts = any((s, name) in verdicts and a not in verdicts[(s, name)][0] for s in stricts)
                if bool(value & 4) == strict_accepts:
                    problems.append(f"{set_name}: {name} {a} deprecated bit {value & 4} disagrees with the strict DTDs")
    return len(elements)


def check_context_set(runner, set_name, rows, names, problems):
    sources = CONTEXT_SETS[set_name]
    pairs = [(names.element_name(e), names.element_name(s)) for e, s, _ in rows if s]
    pending = list(range(len(pairs)))
    for dtd_name in sources:
        writer = runner.writer(dtd_name)
        probes = []
        for i in pending:
            child, parent = pairs[i]
            if child in writer.dtd.elements and parent in writer.dtd.elements:
                probes.append(writer.context_probe(child, parent))
            else:
                probes.append(None)
        results = runner.run(dtd_name, probes)
        still = []
        for k, i in enumerate(pending):
            messages = results[k]
            bad = messages is None or any(is_structural(m) for m in messages)
            if bad:
                still.append(i)
        pending = still
    for i in pending:
        child, parent = pairs[i]
        problems.append(f"{set_name}: {child} under {parent} is refused by {', '.join(sources)}")
    return len(pairs)


class Names:
    def __init__(self, tokens):
        self.elements = {v: k for k, v in tokens.elements.items()}
        self.attributes = {v: k for k, v in tokens.attributes.items()}

    def element_name(self, token):
        return self.elements.get(token, f"0x{token:08X}")

    def attribute_name(self, token):
        return self.attributes.get(token, f"0x{token:08X}")


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    missing = gen_maps.missing_sources() + [t for t in ("onsgmls", "xmllint") if shutil.which(t) is None]
    if missing:
        print("check_maps: skipped, missing (Debian packages sgml-data, w3c-sgml-lib, opensp, "
              "libxml2-utils; tools/install-deps.sh installs them): " + ", ".join(missing))
        return 77
    tables, generated = argv
    names = Names(gen_maps.Tokens(tables))
    sets = read_generated(generated)
    problems = []
    with tempfile.TemporaryDirectory(prefix="sgml-maps-") as folder:
        runner = Runner(gen_maps.Sources(), folder)
        for set_name in ATTRIBUTE_SETS:
            count = check_attribute_set(runner, set_name, sets[set_name], names, problems)
            print(f"check_maps: {set_name}: {count} elements probed")
        for set_name in CONTEXT_SETS:
            count = check_context_set(runner, set_name, sets[set_name], names, problems)
            print(f"check_maps: {set_name}: {count} parent rows probed")
        runner.pool.shutdown()
    for p in problems:
        print(p)
    print(f"check_maps: {len(problems)} disagreements")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
