"""Reads the element and attribute-list declarations of an SGML or XML DTD.

Only what the map generator needs: parameter entities (internal, and external
ones found through the SGML catalogs), marked sections, element declarations
with their tag omission, declared content, model group and exceptions, and
attribute-list declarations with each attribute's default. Names are kept in
upper case, as the compiled-in token tables hold them.
"""

import os
import re

NAME_RE = re.compile(r"[A-Za-z_:][A-Za-z0-9._:\-]*")
CATALOG_ROOT = "/etc/sgml/catalog"


class Catalog:
    """PUBLIC identifiers of the SGML catalogs, followed through CATALOG lines."""

    def __init__(self, root=CATALOG_ROOT):
        self.public = {}
        self._seen = set()
        if os.path.exists(root):
            self._read(root)

    def _read(self, path):
        if path in self._seen or not os.path.exists(path):
            return
        self._seen.add(path)
        with open(path, encoding="latin-1") as f:
            text = re.sub(r"--.*?--", " ", f.read(), flags=re.S)
        base = os.path.dirname(path)
        tokens = re.findall(r'"[^"]*"|\'[^\']*\'|\S+', text)
        i = 0
        while i < len(tokens):
            word = tokens[i].upper()
            if word == "PUBLIC" and i + 2 < len(tokens):
                pubid = " ".join(tokens[i + 1].strip("\"'").split())
                self.public.setdefault(pubid, os.path.join(base, tokens[i + 2].strip("\"'")))
                i += 3
            elif word == "CATALOG" and i + 1 < len(tokens):
                self._read(os.path.join(base, tokens[i + 1].strip("\"'")))
                i += 2
            else:
                i += 1

    def resolve(self, pubid):
        return self.public.get(" ".join(pubid.split()))


class Element:
    def __init__(self, name):
        self.name = name
        self.omit_start = False
        self.omit_end = False
        self.declared = None      # "EMPTY", "CDATA", "RCDATA", "ANY" or None for a model group
        self.model = ""           # the model group's text, entities expanded
        self.children = []        # element names of the model group, in order of first use
        self.inclusions = []
        self.exclusions = []


class Dtd:
    """One DTD read from a file; `xml` selects XML rules (no tag omission,
    no comments inside declarations)."""

    def __init__(self, path, xml=False, catalog=None):
        self.path = path
        self.xml = xml
        self.catalog = catalog if catalog is not None else Catalog()
        self.entities = {}        # parameter entity name -> text, or None when unreadable
        self.elements = {}        # NAME -> Element
        self.attlists = {}        # NAME -> {ATTR: default keyword or value}
        self.order = []           # element names in order of declaration
        with open(path, encoding="latin-1") as f:
            self._run(f.read(), os.path.dirname(path), 0)

    # -- the text of a DTD --------------------------------------------------

    def _run(self, text, base, depth):
        if depth > 20:
            raise ValueError("parameter entities nest too deeply in " + self.path)
        i, n = 0, len(text)
        while i < n:
            if text.startswith("<![", i):
                i = self._marked_section(text, i, base, depth)
            elif self.xml and text.startswith("<!--", i):
                end = text.find("-->", i + 4)
                i = n if end < 0 else end + 3
            elif text.startswith("<!", i):
                i, body = self._read_declaration(text, i + 2)
                self._declare(body, base)
            elif text.startswith("<?", i):
                end = text.find(">", i)
                i = n if end < 0 else end + 1
            elif text[i] == "%":
                m = NAME_RE.match(text, i + 1)
                if not m:
                    i += 1
                    continue
                i = m.end() + (1 if text.startswith(";", m.end()) else 0)
                value, entity_base = self._entity_text(m.group(0))
                if value is not None:
                    self._run(value, entity_base or base, depth + 1)
            else:
                i += 1

    def _marked_section(self, text, i, base, depth):
        open_bracket = text.find("[", i + 3)
        keywords = self._expand(text[i + 3:open_bracket]).upper().split()
        level, k = 1, open_bracket + 1
        while level:
            a, b = text.find("<![", k), text.find("]]>", k)
            if b < 0:
                raise ValueError("unclosed marked section in " + self.path)
            if 0 <= a < b:
                level, k = level + 1, a + 3
            else:
                level, k = level - 1, b + 3
        if not ({"IGNORE", "CDATA", "RCDATA"} & set(keywords)):
            self._run(text[open_bracket + 1:k - 3], base, depth + 1)
        return k

    def _read_declaration(self, text, i):
        """Returns the end of the declaration and its text without comments."""
        out, n = [], len(text)
        while i < n:
            c = text[i]
            if c in "\"'":
                end = text.find(c, i + 1)
                end = n if end < 0 else end
                out.append(text[i:end + 1])
                i = end + 1
            elif not self.xml and text.startswith("--", i):
                end = text.find("--", i + 2)
                i = n if end < 0 else end + 2
                out.append(" ")
            elif c == ">":
                return i + 1, "".join(out)
            else:
                out.append(c)
                i += 1
        return n, "".join(out)

    def _entity_text(self, name):
        entry = self.entities.get(name)
        if entry is None:
            return None, None
        return entry

    def _expand(self, text, depth=0):
        """Replaces parameter entity references outside literals."""
        if depth > 20 or "%" not in text:
            return text
        out, i, n = [], 0, len(text)
        while i < n:
            c = text[i]
            if c in "\"'":
                end = text.find(c, i + 1)
                end = n if end < 0 else end
                out.append(text[i:end + 1])
                i = end + 1
                continue
            if c == "%":
                m = NAME_RE.match(text, i + 1)
                if m:
                    value, _ = self._entity_text(m.group(0))
                    out.append(" " + self._expand(value or "", depth + 1) + " ")
                    i = m.end() + (1 if text.startswith(";", m.end()) else 0)
                    continue
            out.append(c)
            i += 1
        return "".join(out)

    # -- declarations -------------------------------------------------------

    def _declare(self, body, base):
        m = re.match(r"\s*([A-Za-z]+)", body)
        if not m:
            return
        keyword, rest = m.group(1).upper(), body[m.end():]
        if keyword == "ENTITY":
            self._entity(rest, base)
        elif keyword == "ELEMENT":
            self._element(self._without_comments(self._expand(rest)))
        elif keyword == "ATTLIST":
            self._attlist(self._without_comments(self._expand(rest)))

    def _without_comments(self, text):
        # An entity's text may carry comments of its own into a declaration.
        if self.xml or "--" not in text:
            return text
        return self._read_declaration(text + ">", 0)[1]

    def _entity(self, rest, base):
        m = re.match(r"\s*%\s+(" + NAME_RE.pattern + r")\s*", rest)
        if not m:
            return  # general entities carry nothing for the maps
        name, rest = m.group(1), rest[m.end():]
        if name in self.entities:
            return  # the first definition holds
        literals = re.findall(r'"([^"]*)"|\'([^\']*)\'', rest)
        literals = [a or b for a, b in literals]
        word = (rest.split() or [""])[0].upper()
        if word in ("PUBLIC", "SYSTEM"):
            path = None
            if word == "PUBLIC" and literals:
                path = self.catalog.resolve(literals[0])
                if path is None and len(literals) > 1:
                    path = os.path.join(base, literals[1])
            elif word == "SYSTEM" and literals:
                path = os.path.join(base, literals[0])
            if path and os.path.exists(path):
                with open(path, encoding="latin-1") as f:
                    self.entities[name] = (f.read(), os.path.dirname(path))
            else:
                self.entities[name] = (None, None)
        else:
            value = literals[0] if literals else ""
            self.entities[name] = (self._expand_literal(value), base)

    def _expand_literal(self, value):
        # References inside an entity's literal are replaced when it is declared.
        out = []
        for piece in re.split(r"(%" + NAME_RE.pattern + r";?)", value):
            if piece.startswith("%") and len(piece) > 1:
                text, _ = self._entity_text(piece[1:].rstrip(";"))
                out.append(text or "")
            else:
                out.append(piece)
        return "".join(out)

    @staticmethod
    def _group(text, i):
        """The balanced parenthesised group starting at text[i] and the index after it."""
        level, k = 0, i
        while k < len(text):
            if text[k] == "(":
                level += 1
            elif text[k] == ")":
                level -= 1
                if level == 0:
                    return text[i:k + 1], k + 1
            k += 1
        raise ValueError("unbalanced group: " + text[i:i + 60])

    def _names(self, text):
        return [n.upper() for n in NAME_RE.findall(text.replace("#PCDATA", " "))]

    def _element(self, rest):
        rest = rest.strip()
        if rest.startswith("("):
            group, k = self._group(rest, 0)
            names = self._names(group)
        else:
            m = NAME_RE.match(rest)
            names, k = [m.group(0).upper()], m.end()
        rest = rest[k:].strip()
        omit = None
        if not self.xml:
            m = re.match(r"([-oO])\s+([-oO])\s*", rest)
            if m:
                omit = (m.group(1) in "oO", m.group(2) in "oO")
                rest = rest[m.end():]
        declared, model, after = None, "", ""
        m = re.match(r"(EMPTY|CDATA|RCDATA|ANY)\b", rest, re.I)
        if m:
            declared, after = m.group(1).upper(), rest[m.end():]
        else:
            model, k = self._group(rest, rest.index("("))
            if rest[k:k + 1] in ("?", "*", "+") and rest[k:k + 1]:
                model, k = model + rest[k], k + 1
            after = rest[k:]
        inclusions, exclusions = [], []
        for sign, group in re.findall(r"([+-])\s*(\([^)]*\))", after):
            (inclusions if sign == "+" else exclusions).extend(self._names(group))
        for name in names:
            if name in self.elements:
                continue
            e = Element(name)
            if omit:
                e.omit_start, e.omit_end = omit
            e.declared, e.model = declared, model
            e.children = list(dict.fromkeys(self._names(model)))
            e.inclusions, e.exclusions = inclusions, exclusions
            self.elements[name] = e
            self.order.append(name)

    def _attlist(self, rest):
        rest = rest.strip()
        if rest.startswith("("):
            group, k = self._group(rest, 0)
            names = self._names(group)
        else:
            m = NAME_RE.match(rest)
            if not m:
                return
            names, k = [m.group(0).upper()], m.end()
        tokens = re.findall(r'"[^"]*"|\'[^\']*\'|\([^)]*\)|#?[A-Za-z0-9._:\-]+', rest[k:])
        attributes, i = {}, 0
        while i + 2 < len(tokens) + 1 and i < len(tokens):
            name = tokens[i].upper()
            i += 1
            if i < len(tokens) and tokens[i].upper() == "NOTATION":
                i += 1
            i += 1  # declared value
            default = tokens[i] if i < len(tokens) else "#IMPLIED"
            i += 1
            if default.upper() == "#FIXED":
                i += 1
            attributes.setdefault(name, default.upper() if default.startswith("#") else default)
        for element in names:
            target = self.attlists.setdefault(element, {})
            for name, default in attributes.items():
                target.setdefault(name, default)
