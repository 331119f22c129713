#!/usr/bin/env python3
"""Writes random but valid Cadrel programs for the differential test:
integer and float arithmetic (with overflow), ANSI and wide string joins,
comparisons and switches, arrays by index, by key (fixed and made at run
time) and of two and three axes, calls and recursion (bodies of nested ifs and
returns; void functions with returns of no value, recursive and calling
one another; results stored and combined straight from the call; string
parameters; functions that call each other; globals changed from several
functions), if/elseif/else chains, switch with fall-through and shared
cases, for, while and do loops with break and continue, built-in calls with
every kind of argument (literals, variables, elements by index, by two
subscripts and by keys made at run time, user and built-in calls' results,
joins), two built-ins in one statement, texts stored by keys made at run
time from calls and joins, joins given to user functions, and now and then
a run-time error in each of them (an empty key or a row past a table's end
in a built-in's argument, a division by a built-in's result among them).
Float functions of float and int parameters and float locals return
arithmetic over calls of one another (chained, recursive, a call in
another's brackets), called from a loop of main with floats and ints.
A function of the whole language is called on every turn of a loop, so
that its code runs on the register machine after its first calls, with
integers of every width, float globals, texts kept by key and its errors
(and now and then arguments of other types) only on a late call; beside
it a function of ints and floats alone, whose whole body the register
machine runs itself once its code is made. Loops
of a function called from main's test a built-in's value, texts, a
two-axis table by key and a built-in given another's text; a function's
branches are first taken after its code is first made, some of them after
its 64th call. Every
loop ends: loops that count by steps have a bound on both sides.
Programs write their results with printf; with --messages they write them
with AddMessage (as the in-process fuzz target reads them).
Usage: generate_program.py SEED [OUT.cx] [--messages]"""
import random
import re
import sys

INTS = ["i", "j", "k", "t", "g", "h"]
FLOATS = ["x", "y", "z"]
BIG = ["2147483647", "2147483648", "4294967295", "9223372036854775807", "65536", "1000003"]


class Program:
    def __init__(self, rng):
        self.rng = rng
        self.lines = []
        self.depth = 0
        self.loop_depth = 0
        # Inside a generated function: its name, and the generated functions
        # made before it, which it may call.
        self.function = None
        self.callable = []

    def emit(self, text):
        self.lines.append("  " * self.depth + text)

    # ---- expressions ----
    def int_atom(self):
        r = self.rng.random()
        if r < 0.45:
            return self.rng.choice(INTS)
        if r < 0.75:
            return str(self.rng.randint(0, 50))
        if r < 0.82:
            return self.rng.choice(BIG)
        if r < 0.9:
            return "a[%s]" % self.index_expr()
        if r < 0.92:
            # A growing list read anywhere in its first 512 places.
            return "grow[%s & 511]" % self.rng.choice(["i", "j", "k", "t"])
        if r < 0.94:
            return "twice(%s)" % self.rng.choice(INTS)
        if r < 0.96:
            # A body of ifs and returns; the second argument now and then left out.
            if self.rng.random() < 0.3:
                return "shape(%s & 15)" % self.rng.choice(INTS)
            return "shape(%s & 15, %s)" % (self.rng.choice(INTS), self.rng.choice(INTS))
        return "keyed[\"%s\"]" % self.rng.choice("pqr")

    def index_expr(self):
        if self.rng.random() < 0.05:
            return "%s %% 8" % self.rng.choice(["i", "j", "k"])  # may be negative: a run-time error
        return "%s & 7" % self.rng.choice(["i", "j", "k"]) if self.rng.random() < 0.8 else str(self.rng.randint(0, 7))

    def int_expr(self, depth=0):
        if depth > 2 or self.rng.random() < 0.35:
            return self.int_atom()
        r = self.rng.random()
        left, right = self.int_expr(depth + 1), self.int_expr(depth + 1)
        if r < 0.6:
            op = self.rng.choice(["+", "-", "*", "+", "-", "&", "|", "^", "<<", ">>"])
            if op in ("<<", ">>"):
                right = str(self.rng.randint(0, 40))
            return "%s %s %s" % (left, op, right)
        if r < 0.7:
            # Division and remainder by a value that is never zero.
            return "%s %s (%s | 1)" % (left, self.rng.choice(["/", "%"]), right)
        if r < 0.8:
            return "(%s)" % self.int_expr(depth + 1)
        if r < 0.9:
            return "%s %s %s" % (left, self.rng.choice(["<", ">", "<=", ">=", "==", "!="]), right)
        # A unary operator right after a binary one is refused by the loader:
        # each stands in brackets of its own.
        return "(%s(%s))" % (self.rng.choice(["-", "!", "~"]), self.int_expr(depth + 1))

    def float_atom(self):
        r = self.rng.random()
        if r < 0.5:
            return self.rng.choice(FLOATS)
        if r < 0.7:
            return self.rng.choice(["1.5", "0.25", "3.0", "1.5E+2", "0.1"])
        if r < 0.85:
            return self.rng.choice(INTS)
        return "fa[%s]" % self.index_expr()

    def float_expr(self, depth=0):
        if depth > 1 or self.rng.random() < 0.35:
            return self.float_atom()
        r = self.rng.random()
        left, right = self.float_expr(depth + 1), self.float_expr(depth + 1)
        if r < 0.6:
            return "%s %s %s" % (left, self.rng.choice(["+", "-", "*"]), right)
        if r < 0.7:
            # Division by a value that is never zero.
            return "%s / (%s * %s + 0.5)" % (left, right, right)
        if r < 0.8:
            return "(%s)" % self.float_expr(depth + 1)
        if r < 0.9:
            return "%s %s %s" % (left, self.rng.choice(["<", ">", "<=", ">=", "==", "!="]), right)
        return "(%s(%s))" % (self.rng.choice(["-", "!"]), self.float_expr(depth + 1))

    def float_statement(self, v):
        r = self.rng.random()
        f = self.rng.choice(FLOATS)
        if r < 0.3:
            self.emit("%s = %s;" % (f, self.float_expr()))
        elif r < 0.45:
            self.emit("%s %s %s;" % (f, self.rng.choice(["+=", "-=", "*="]), self.float_expr()))
        elif r < 0.55:
            self.emit(self.rng.choice(["%s++;", "%s--;", "++%s;", "--%s;"]) % f)
        elif r < 0.7:
            # A float stored into an integer, cut toward zero.
            self.emit("%s = %s;" % (v, self.float_expr()))
        elif r < 0.85:
            self.emit("fa[%s] = %s;" % (self.index_expr(), self.float_expr()))
        elif r < 0.97:
            self.emit("x = x %s %s;" % (self.rng.choice(["+", "-", "*"]), self.rng.choice(["1.5", "0.25", v, "x"])))
        else:
            # Now and then a division that may fail at run time.
            self.emit("%s = %s / %s;" % (f, self.float_atom(), self.rng.choice(FLOATS)))

    def text_atom(self):
        return self.rng.choice(["s", "u", "\"\"", "\"a\"", "\"bc\"", "\"-a\"", "\"A\"", "\"Bc\"", "\"ab\"", "\"b\""])

    def keyed_text(self):
        # An element of the string list by key: literal keys it has and has
        # not, and keys made at run time.
        return "kw[%s]" % self.rng.choice(["\"p\"", "\"q\"", "\"none\"", "u", "s + \"k\"", "name_of(%s)" % self.rng.choice(INTS)])

    def call_statement(self, v):
        # Built-in functions with plain arguments, their results stored into
        # integers, floats and strings (a text read as a number warns, and
        # now and then a result of the wrong type is a run-time error).
        text = self.rng.choice(["s", "u"])
        r = self.rng.random()
        if r < 0.25:
            self.emit("%s = GetStringLength(%s);" % (v, text))
        elif r < 0.4:
            self.emit("%s = GetStringLength(%s);" % (self.rng.choice(FLOATS), text))
        elif r < 0.6:
            self.emit("u = MakeUpperCase(%s);" % text)
        elif r < 0.75:
            self.emit("u = GetStringSegment(%s, %s, %d);" % (text, self.rng.choice(INTS + ["1"]), self.rng.randint(0, 4)))
        elif r < 0.85:
            self.emit("%s = CompareStrings(%s, %s);" % (v, text, self.text_atom()))
        elif r < 0.95:
            self.emit("%s = MakeUpperCase(%s);" % (v, self.text_atom()))
        else:
            self.emit("%s = MakeUpperCase(%s);" % (self.rng.choice(FLOATS), text))

    def user_call_statement(self, v):
        # User functions' results stored and combined straight from the
        # call: texts read as numbers (by a for test too), a float or a text
        # into an integer, integers over several calls, a narrow target that
        # cuts the value, recursion storing into each frame's local, and now
        # and then a division by zero inside the callee.
        n = self.rng.choice(["i", "j", "k", "t"])
        r = self.rng.random()
        if r < 0.2:
            self.emit("%s = label(%s & 7);" % (self.rng.choice(["s", "u"]), n))
        elif r < 0.3 and self.depth < 4:
            counter = "c%d" % self.loop_depth
            self.emit("for (%s = 0; u = label(%s); %s++) {" % (counter, counter, counter))
            self.depth += 1
            self.emit("printf(\"label %%d %%s\\n\", %s, u);" % counter)
            self.depth -= 1
            self.emit("}")
        elif r < 0.4:
            self.emit("%s = %s(%s);" % (v, self.rng.choice(["halve", "label"]), n))
        elif r < 0.6:
            self.emit("%s = twice(%s) %s total(%s %% 12) - twice(%s + 1);" % (
                v, n, self.rng.choice(["+", "*", "^", "<"]), self.rng.choice(["i", "j", "k"]), n))
        elif r < 0.65:
            # An operation over calls stored into the variable it reads.
            self.emit("%s %s twice(%s) - total(%s %% 12);" % (
                v, self.rng.choice(["+=", "-=", "*=", "= %s +" % v, "= %s ^" % v]), n, self.rng.choice(["i", "j", "k"])))
        elif r < 0.7:
            self.emit("%s = twice(%s);" % (self.rng.choice(["sh", "dw", "w"]), self.int_atom()))
        elif r < 0.85:
            self.emit("u = chain(%s & 3);" % n)
        else:
            self.emit("%s = part(%s & 7);" % (v, n))

    def condition(self):
        r = self.rng.random()
        if r < 0.07:
            return "%s %s %s" % (self.rng.choice(["s", "u"]), self.rng.choice(["<", ">", "<=", ">=", "==", "!="]),
                                 self.text_atom())
        if r < 0.1:
            return "GetStringLength(%s)" % self.rng.choice(["s", "u"])
        if r < 0.15:
            return "%s %s %s" % (self.rng.choice(FLOATS), self.rng.choice(["<", ">", "<=", ">=", "==", "!="]),
                                 self.float_atom())
        if r < 0.7:
            return "%s %s %s" % (self.rng.choice(INTS), self.rng.choice(["<", ">", "<=", ">=", "==", "!="]),
                                 self.int_atom())
        if r < 0.85:
            return "(%s) && (%s)" % (self.condition(), self.condition())
        return self.rng.choice(INTS)

    # ---- statements ----
    def statement(self):
        r = self.rng.random()
        v = self.rng.choice(INTS)
        if self.rng.random() < 0.3:
            self.wider_statement(v)
        elif r < 0.25:
            self.emit("%s = %s;" % (v, self.int_expr()))
        elif r < 0.33:
            self.emit("%s %s %s;" % (v, self.rng.choice(["+=", "-=", "*=", "|=", "&=", "^="]), self.int_expr()))
        elif r < 0.38:
            self.emit(self.rng.choice(["%s++;", "%s--;", "++%s;", "--%s;"]) % v)
        elif r < 0.45:
            self.float_statement(v)
        elif r < 0.47:
            self.emit("s = s + \"%s\";" % self.rng.choice(["a", "bc", "-", "xyz"]))
        elif r < 0.485:
            if self.rng.random() < 0.5:
                self.emit("%s = %s;" % (self.rng.choice(["s", "u"]), self.text_atom()))
            else:
                # A text comparison kept as an integer.
                self.emit("%s = %s %s %s;" % (v, self.text_atom(), self.rng.choice(["<", ">", "<=", ">=", "==", "!="]),
                                              self.text_atom()))
        elif r < 0.5:
            self.call_statement(v)
        elif r < 0.55:
            self.emit("a[%s] = %s;" % (self.index_expr(), self.int_expr()))
        elif r < 0.565:
            # The growing list, stored past its first size.
            self.emit("grow[%s * 37 & 511] = %s;" % (self.rng.choice(["i", "j", "k"]), self.int_expr()))
        elif r < 0.57:
            # A NUL stored into a text ends it for what reads it.
            self.emit("%s[%d] = 0;" % (self.rng.choice(["s", "u"]), self.rng.randint(0, 2)))
        elif r < 0.6:
            self.emit("keyed[\"%s\"] = %s;" % (self.rng.choice("pqr"), self.int_expr()))
        elif r < 0.65:
            c = self.rng.random()
            if c < 0.4:
                self.emit("%s = total(%s %% 12);" % (v, self.rng.choice(["i", "j", "k"])))
            elif c < 0.6:
                # Functions whose loops run in a new frame on each call.
                self.emit("%s = %s(%s & 15);" % (v, self.rng.choice(["spin", "deep"]), self.rng.choice(["i", "j", "k"])))
            else:
                self.user_call_statement(v)
        elif r < 0.7:
            self.emit("printf(\"%s=%%d x=%%.3f s=%%s\\n\", %s, x, s);" % (v, v))
        elif r < 0.76 and self.depth < 4:
            self.tight_loop()
        elif r < 0.8 and self.depth < 4:
            self.loop()
        elif r < 0.87 and self.depth < 4:
            self.emit("if (%s) {" % self.condition())
            self.block(2)
            if self.rng.random() < 0.4:
                self.emit("} else {")
                self.block(2)
            self.emit("}")
        elif r < 0.92 and self.depth < 4:
            self.switch()
        elif r < 0.95 and self.loop_depth > 0:
            self.emit("if (%s) {" % self.condition())
            self.depth += 1
            self.emit(self.rng.choice(["break;", "continue;"]))
            self.depth -= 1
            self.emit("}")
        elif r < 0.953:
            # Now and then a division that may fail at run time.
            self.emit("%s = %s / %s;" % (v, self.int_atom(), self.rng.choice(["i", "j", "k"])))
        else:
            self.emit("%s = %s;" % (v, self.int_expr()))

    def block(self, count):
        self.depth += 1
        for _ in range(self.rng.randint(1, count)):
            self.statement()
        self.depth -= 1

    def loop(self):
        counter = "c%d" % self.loop_depth
        limit = self.rng.randint(0, 12)
        self.loop_depth += 1
        if self.rng.random() < 0.6:
            self.emit("for (%s = 0; %s < %d; %s++) {" % (counter, counter, limit, counter))
            self.block(4)
            self.emit("}")
        else:
            self.emit("%s = 0;" % counter)
            self.emit("while (%s < %d) {" % (counter, limit))
            self.depth += 1
            self.emit("%s++;" % counter)
            self.depth -= 1
            self.block(4)
            self.emit("}")
        self.loop_depth -= 1

    # ---- the wider language: chains, switches, do loops, texts, tables ----
    def fault(self, counter=None):
        """A run-time error that happens on some runs of its statement only:
        a division by zero, a subscript out of range, a missing key, a
        built-in's bad argument, an array passed to a user function."""
        n, value = counter or self.rng.choice(["i", "j", "k"]), self.rng.randint(0, 6)
        test = "%s == %d" % (n, value)
        r = self.rng.random()
        if r < 0.3:
            # The divisor is zero exactly when the test holds.
            body = "t = t / (%s - %d);" % (n, value)
        elif r < 0.45:
            body = "k = m2[%s + 9][0];" % self.rng.choice(["i", "j"])
        elif r < 0.6:
            body = "k = wc[\"%s\"];" % self.rng.choice(["nokey", "zz"])
        elif r < 0.7:
            body = "u = GetStringSegment(s, -1);"
        elif r < 0.8:
            body = "k = FindInString(ws, \"a\");"
        elif r < 0.88:
            body = "k = a[%s - 20];" % self.rng.choice(["i", "j"])
        elif r < 0.91:
            body = "x = x / (%s - %d);" % (n, value)
        elif r < 0.93:
            # An empty key or a row past the table's end in a built-in's argument.
            body = self.rng.choice(["k = GetStringLength(kw[\"\"]);", "u = GetStringSegment(t2[%s + 9][0], 0);" % n])
        elif r < 0.95:
            # A division by a built-in's result: 0 when the text is not found.
            body = "k = GetStringLength(s) / (FindInString(u, \"zq\") + 1);"
        else:
            body = "k = sum_of(a, 4);"
        self.emit("if (%s) {" % test)
        self.depth += 1
        self.emit(body)
        self.depth -= 1
        self.emit("}")

    def wide_statement(self, v):
        r = self.rng.random()
        if r < 0.25:
            self.emit("ws = ws + %s;" % self.rng.choice(["L\"a\"", "L\"bc\"", "ws", "L\"\""]))
        elif r < 0.4:
            self.emit("ws = %s;" % self.rng.choice(["L\"a\"", "L\"ab\"", "L\"\"", "L\"Zeta\"", "wide_of(%s)" % v]))
        elif r < 0.55:
            self.emit("%s = GetStringLength(ws);" % v)
        elif r < 0.7:
            self.emit("%s = ws %s %s;" % (v, self.rng.choice(["==", "!=", "<", ">="]),
                                          self.rng.choice(["L\"a\"", "L\"ab\"", "L\"\""])))
        elif r < 0.8:
            self.emit("ws = MakeUpperCase(ws);")
        elif r < 0.9:
            self.emit("%s = FindInString(ws, L\"%s\");" % (v, self.rng.choice("ab")))
        else:
            self.emit("ws = GetStringSegment(ws, %d, %d);" % (self.rng.randint(0, 2), self.rng.randint(0, 3)))
        # Wide texts are kept short.
        self.emit("if (GetStringLength(ws) > 12) {")
        self.depth += 1
        self.emit("ws = GetStringSegment(ws, 0, 3);")
        self.depth -= 1
        self.emit("}")

    def text_statement(self, v):
        """ANSI texts: joins of every kind of operand, characters read by
        subscript, user functions taking strings, a keyed count made at run
        time, kept short."""
        r = self.rng.random()
        t = self.rng.choice(["s", "u"])
        if r < 0.2:
            self.emit("%s = %s + %s;" % (t, self.text_operand(), self.text_operand()))
        elif r < 0.3:
            self.emit("%s = %s[%s];" % (v, t, self.rng.choice(["0", "1", "i & 3"])))
        elif r < 0.39:
            self.emit("%s = kind(%s);" % (t, self.text_operand()))
        elif r < 0.42:
            # (A string function of literals that calls nothing, its text
            # stored at once, whose division fails at one argument.)
            self.emit("%s = tier(%s & 15);" % (t, v))
        elif r < 0.5:
            self.emit("%s = ping(%s, %s & 7);" % (t, self.text_operand(), self.rng.choice(["i", "j", "k"])))
        elif r < 0.62:
            # An empty key is a run-time error: now and then only.
            suffix = "" if self.rng.random() < 0.05 else " + \"%s\"" % self.rng.choice("wxy")
            self.emit("count_word(%s%s);" % (self.text_operand(), suffix))
        elif r < 0.72:
            self.emit("%s = %s %s %s;" % (v, self.text_operand(), self.rng.choice(["<", ">", "==", "!=", "<=", ">="]),
                                          self.text_operand()))
        elif r < 0.78:
            if self.rng.random() < 0.4:
                # An element joined onto the string global, a string local or
                # another element.
                self.emit("%s += tl[%s & 7];" % (self.rng.choice(["trail", t, "tl[(j + 1) & 7]"]),
                                                 self.rng.choice(["i", "j", "(k + 2)"])))
            else:
                self.emit("trail = trail + %s;" % self.text_operand())
        elif r < 0.82:
            # A text stored by a key made at run time, from a call or a join.
            self.emit("kw[%s] = %s;" % (self.rng.choice(["\"p\"", "u + \"k\"", "name_of(%s) + \"k\"" % v]),
                                        self.rng.choice(["kind(%s)" % self.text_operand(), "%s + \"-\"" % self.text_atom(),
                                                         "GetStringSegment(%s, 0, 3)" % self.text_operand()])))
        elif r < 0.9:
            # Texts moved between elements of a one-axis string array.
            at = "%s & 7" % self.rng.choice(["i", "j", "k", "(i + 1)"])
            if self.rng.random() < 0.3:
                self.emit("%s = tl[%s];" % (t, at))
            else:
                self.emit("tl[%s] = %s;" % (at, self.rng.choice(["tl[(j + 3) & 7]", "tl[%s]" % at, self.text_atom(),
                                                                  "%s + \"-\"" % self.text_atom()])))
        else:
            self.emit("%s = weigh(%s, %s);" % (v, self.text_operand(), self.rng.choice(INTS)))
        self.emit("if (GetStringLength(%s) > 24) {" % t)
        self.depth += 1
        self.emit("%s = GetStringSegment(%s, %d, 6);" % (t, t, self.rng.randint(0, 3)))
        self.depth -= 1
        self.emit("}")
        self.emit("if (GetStringLength(trail) > 40) {")
        self.depth += 1
        self.emit("trail = GetStringSegment(trail, 20);")
        self.depth -= 1
        self.emit("}")

    def text_operand(self):
        r = self.rng.random()
        if r < 0.5:
            return self.text_atom()
        if r < 0.65:
            return "t2[%s & 3][%s & 3]" % (self.rng.choice(["i", "j", "k"]), self.rng.choice(["i", "j", "k"]))
        if r < 0.75:
            return "name_of(%s)" % self.rng.choice(INTS)
        if r < 0.82:
            return "MakeUpperCase(%s)" % self.text_atom()
        if r < 0.86:
            return self.keyed_text()
        if r < 0.9:
            return "%s + %s" % (self.text_atom(), self.rng.choice(["\"x\"", "s", "kw[\"q\"]"]))
        if r < 0.95:
            return "gs"
        return "trail"

    def table_statement(self, v):
        """The two-axis tables: ints by two subscripts, texts filled with
        numbers and read back through number conversion, and now and then a
        store past the filled rows that makes the table grow."""
        row, col = self.rng.choice(["i", "j", "k"]), self.rng.choice(["i", "j", "k", "t"])
        r = self.rng.random()
        if r < 0.25:
            self.emit("m2[%s & 3][%s & 3] = %s;" % (row, col, self.int_expr()))
        elif r < 0.45:
            self.emit("%s = m2[%s & 3][%s & 3] %s %s;" % (v, row, col, self.rng.choice(["+", "-", "*"]), self.int_atom()))
        elif r < 0.6:
            self.emit("t2[%s & 3][%s & 3] = FormatString(\"%%d\", %s);" % (row, col, self.int_expr()))
        elif r < 0.75:
            self.emit("%s = %s + TextToInteger(t2[%s & 3][%s & 3]);" % (v, v, row, col))
        elif r < 0.85:
            self.emit("t2[%s & 3][%s & 3] = t2[%s & 3][%s & 3] + %s;" % (row, col, col, row, self.text_atom()))
        elif r < 0.88:
            self.emit("m2[%s & 7][%d] = %s;" % (row, self.rng.randint(0, 5), self.int_atom()))
        elif r < 0.93:
            # Three axes: an element read and stored, now and then past the filled ones.
            cell = "cube[%s & 1][%s & 1][%s]" % (row, col, self.rng.choice(["1", "0", "k & 1", "j & 3"]))
            if self.rng.random() < 0.5:
                self.emit("%s = %s + %s;" % (v, cell, self.int_atom()))
            else:
                self.emit("%s = %s;" % (cell, self.int_expr()))
        else:
            self.emit("%s = ArrayGetAxisDepth(m2, %d) + ArrayGetAxisDepth(t2, %d);" % (v, self.rng.randint(0, 1),
                                                                                         self.rng.randint(0, 1)))

    def builtin_statement(self, v):
        """Built-in calls with every kind of argument: literals, variables
        of each type, array elements by index, key and two subscripts,
        expressions, user and built-in call results, whole arrays, optional
        arguments left out, and now and then one of the wrong type."""
        def text_arg():
            return self.rng.choice([self.text_atom(), "t2[%s & 3][1]" % self.rng.choice(["i", "j"]),
                                    "s + u", "name_of(%s)" % self.rng.choice(INTS), "MakeUpperCase(u)", "gs",
                                    self.keyed_text(), "GetStringSegment(%s, 1)" % self.rng.choice(["s", "u", "gs"])])

        def int_arg():
            return self.rng.choice([str(self.rng.randint(0, 4)), self.rng.choice(INTS) + " & 3", "a[%s]" % self.index_expr(),
                                    "keyed[\"%s\"] & 3" % self.rng.choice("pqr"), "m2[1][%s & 3] & 3" % self.rng.choice("ij"),
                                    "twice(%s) & 3" % self.rng.choice(INTS), "GetStringLength(u)", "w & 3", "sh & 3",
                                    "cube[0][1][%s & 1] & 3" % self.rng.choice("ij"), "u[0] & 3",
                                    "wc[%s]" % self.rng.choice(["u", "s + \"w\"", "\"zz\""])])
        r = self.rng.random()
        if r < 0.15:
            self.emit("%s = GetStringLength(%s);" % (v, text_arg()))
        elif r < 0.3:
            count = "" if self.rng.random() < 0.3 else ", %s" % int_arg()
            self.emit("u = GetStringSegment(%s, %s%s);" % (text_arg(), int_arg(), count))
        elif r < 0.42:
            start = "" if self.rng.random() < 0.5 else ", %s" % int_arg()
            self.emit("%s = FindInString(%s, %s%s);" % (v, text_arg(), self.text_atom(), start))
        elif r < 0.52:
            self.emit("u = FormatString(\"%%d/%%s/%%.2f\", %s, %s, %s);" % (int_arg(), text_arg(), self.float_atom()))
        elif r < 0.6:
            self.emit("%s = TextToInteger(%s);" % (v, self.rng.choice(["u", "t2[1][1]", "FormatString(\"%d\", i)",
                                                                         "\"0x1F\"", "\" 12\"", "label(j & 7)"])))
        elif r < 0.7:
            self.emit("%s = ArrayGetAxisDepth(%s);" % (v, self.rng.choice(["a", "grow", "keyed", "wc", "m2", "t2", "cube"])))
        elif r < 0.78:
            self.emit("%s = ArrayFindKeyName(%s, %s);" % (v, self.rng.choice(["wc", "keyed"]), text_arg()))
        elif r < 0.84:
            self.emit("%s = CompareStrings(%s, %s);" % (v, text_arg(), text_arg()))
        elif r < 0.87:
            self.emit("printf(\"%%d %%s %%.2f %%d %%s\\n\", %s, %s, %s, %s, %s);" % (
                int_arg(), text_arg(), self.rng.choice(["x", "fa[1]", "halve(i)", "1.5"]), int_arg(), text_arg()))
        elif r < 0.88:
            self.emit("%s = IsAlpha(%s);" % (v, text_arg()))
        elif r < 0.92:
            # The word and list readers, given texts where they lie: skips,
            # a list scanned again and again (of each form), a replace.
            lists = ["\"ab, cd,u,x y\"", "\"one two  three\"", "\"a\\r\\nb\\r\\nu\"", "s", "u", "gs"]
            self.emit(self.rng.choice([
                "%s = SkipWordSpaces(%s, %s);" % (v, text_arg(), int_arg()),
                "%s = SkipToWordSpace(%s, %s);" % (v, text_arg(), int_arg()),
                "%s = SkipBackWordSpaces(%s, %s);" % (v, text_arg(), int_arg()),
                "%s = ScanString(%s, %s, %d, %d);" % (v, self.rng.choice(lists), text_arg(), self.rng.randint(0, 1),
                                                      self.rng.randint(0, 3)),
                "%s = ScanString(%s, %s);" % (v, self.rng.choice(lists), text_arg()),
                "u = ReplaceInString(%s, %s, %s);" % (text_arg(), self.text_atom(), text_arg()),
                "%s = IsInString(%s, %s);" % (v, text_arg(), self.text_atom())]))
        elif r < 0.96:
            # Two built-ins in one statement, in a sum, a test or a store by key.
            first = "GetStringLength(%s)" % text_arg()
            second = self.rng.choice(["FindInString(%s, %s)" % (text_arg(), self.text_atom()),
                                      "CompareStrings(%s, %s)" % (text_arg(), text_arg()),
                                      "TextToInteger(%s)" % self.keyed_text()])
            c = self.rng.random()
            if c < 0.5:
                self.emit("%s = %s %s %s;" % (v, first, self.rng.choice(["+", "-", "*", "<"]), second))
            elif c < 0.75:
                self.emit("if (%s > %s) {" % (first, second))
                self.depth += 1
                self.emit("%s++;" % v)
                self.depth -= 1
                self.emit("}")
            else:
                self.emit("wc[%s + \"n\"] = %s + %s;" % (self.rng.choice(["u", "name_of(k)", "kw[\"p\"]"]), first, second))
        else:
            # An argument of the wrong type: a run-time error.
            self.emit(self.rng.choice(["u = GetStringSegment(s, \"x\");", "%s = GetStringLength(a);" % v,
                                       "u = MakeUpperCase(ws, s);", "%s = FindInString(s, 1.5);" % v]))

    def function_result(self):
        if self.function[1] == "int":
            return self.rng.choice(["i + t", "k * j - t", "t", "twice(k) ^ i"])
        return self.rng.choice(["s + u", "u", "s + \"|\"", "kind(s) + u"])

    def elseif_chain(self):
        tests = self.rng.randint(1, 4)
        for n in range(tests):
            if n == 0:
                self.emit("if (%s) {" % self.chain_test())
            else:
                self.emit("} elseif (%s) {" % self.chain_test())
            self.block(2)
        if self.rng.random() < 0.6:
            self.emit("} else {")
            self.block(2)
        self.emit("}")

    def chain_test(self):
        r = self.rng.random()
        if r < 0.3:
            return "%s %s %s" % (self.rng.choice(["s", "u", "gs", "trail"]), self.rng.choice(["==", "<", ">=", "!="]),
                                 self.text_atom())
        if r < 0.4:
            return "GetStringLength(%s) %s %d" % (self.rng.choice(["s", "u", "ws"]), self.rng.choice(["<", ">", "=="]),
                                                  self.rng.randint(0, 4))
        if r < 0.5:
            return "kind(%s) == \"%s\"" % (self.rng.choice(["s", "u"]), self.rng.choice(["none", "one", "stop", "late"]))
        if r < 0.6:
            return "is_odd(%s & 15)" % self.rng.choice(INTS)
        return self.condition()

    def wide_switch(self):
        # A switch on a text or a wide text: cases compared in order.
        wide = self.rng.random() < 0.3
        subject = "ws" if wide else self.rng.choice(["s", "u", "kind(u)"])
        prefix = "L" if wide else ""
        self.emit("switch (%s) {" % subject)
        self.depth += 1
        for label in self.rng.sample(["a", "b", "bc", "", "A", "one", "none", "late"], self.rng.randint(1, 4)):
            self.emit("case %s\"%s\":" % (prefix, label))
            self.block(2)
            if self.rng.random() < 0.7:
                self.depth += 1
                self.emit("break;")
                self.depth -= 1
        if self.rng.random() < 0.7:
            self.emit("default:")
            self.block(1)
        self.depth -= 1
        self.emit("}")

    def switch(self):
        """An int switch: constant cases in any order, cases that share a
        body, bodies that fall through into the next, now and then a case of
        a variable, a default (first, last or none), breaks and continues."""
        if self.rng.random() < 0.25:
            self.wide_switch()
            return
        modulus = self.rng.choice([4, 8, 16])
        self.emit("switch (%s) {" % self.rng.choice(["%s %% %d" % (self.rng.choice(INTS), modulus),
                                                      "%s & %d" % (self.rng.choice(INTS), modulus - 1),
                                                      "is_even(%s & 7) + %s %% 3" % (self.rng.choice(INTS),
                                                                                     self.rng.choice(INTS))]))
        self.depth += 1
        labels = self.rng.sample(range(-1, modulus + 1), self.rng.randint(1, min(6, modulus)))
        default_at = self.rng.choice([-1, len(labels), len(labels), 0])
        for n, case in enumerate(labels):
            if n == default_at:
                self.emit("default:")
                self.block(1)
            if self.rng.random() < 0.1:
                self.emit("case %s:" % self.rng.choice(["j", "k & 3", "twice(1)"]))
            else:
                self.emit("case %d:" % case)
            if self.rng.random() < 0.25:
                continue  # shares the next case's body
            self.block(2)
            r = self.rng.random()
            self.depth += 1
            if r < 0.6:
                self.emit("break;")
            elif r < 0.7 and self.loop_depth > 0:
                self.emit("continue;")
            elif r < 0.75:
                self.fault()
            self.depth -= 1
        if default_at == len(labels):
            self.emit("default:")
            self.block(1)
        self.depth -= 1
        self.emit("}")

    def do_loop(self):
        counter = "c%d" % self.loop_depth
        limit = self.rng.randint(0, 10)
        self.loop_depth += 1
        self.emit("%s = 0;" % counter)
        self.emit("do {")
        self.depth += 1
        self.emit("%s++;" % counter)
        self.emit("if (%s > %d) {" % (counter, limit))
        self.depth += 1
        self.emit("break;")
        self.depth -= 1
        self.emit("}")
        self.depth -= 1
        self.block(3)
        if self.rng.random() < 0.3:
            self.depth += 1
            self.emit("if (%s %% %d == 0) {" % (counter, self.rng.randint(2, 4)))
            self.depth += 1
            self.emit(self.rng.choice(["continue;", "break;"]))
            self.depth -= 1
            self.emit("}")
            if self.rng.random() < 0.3:
                self.fault(counter)
            self.depth -= 1
        self.emit("}")
        self.loop_depth -= 1

    def wider_statement(self, v):
        r = self.rng.random()
        if self.callable and self.loop_depth <= 1 and self.rng.random() < 0.12:
            # A generated function: the whole language in a frame of its own.
            name, returns = self.rng.choice(self.callable)
            call = "%s(%s, %s)" % (name, self.int_expr(1), self.text_operand())
            self.emit("%s = %s;" % (v if returns == "int" else self.rng.choice(["s", "u"]), call))
            if returns == "string":
                self.emit("%s = GetStringSegment(%s, 0, 12);" % ("s", "s"))
            return
        if self.function and self.rng.random() < 0.04:
            # A return from inside whatever block the statement is in.
            self.emit("if (%s) {" % self.condition())
            self.depth += 1
            self.emit("return %s;" % self.function_result())
            self.depth -= 1
            self.emit("}")
            return
        if r < 0.16:
            self.text_statement(v)
        elif r < 0.26:
            self.wide_statement(v)
        elif r < 0.4:
            self.table_statement(v)
        elif r < 0.58:
            self.builtin_statement(v)
        elif r < 0.66:
            self.emit("%s = %s(%s & 15) + calls;" % (v, self.rng.choice(["is_odd", "is_even"]), self.rng.choice(INTS)))
        elif r < 0.69:
            # A user function's argument of every kind: a character of a
            # string, elements of one, two and three axes and by key.
            argument = self.rng.choice(["s[0]", "u[1]", "gs[i & 3]", "a[%s]" % self.index_expr(), "m2[1][j & 3]",
                                        "cube[1][i & 1][0]", "keyed[\"q\"]", "wc[0]" if self.rng.random() < 0.2 else "k"])
            self.emit("%s = %s(%s);" % (v, self.rng.choice(["twice", "part", "total", "twice"]),
                                        argument if self.rng.random() < 0.5 else "(%s) & 7" % argument))
        elif r < 0.72:
            self.emit("%s = bump(%s) + tally;" % (v, self.rng.choice(INTS)))
        elif r < 0.75:
            # Arrays of a frame made anew on every call.
            self.emit("%s = local_rows(%s);" % (v, self.rng.choice(INTS)))
        elif r < 0.76:
            # Recursion now and then past the depth limit.
            self.emit("%s = dive(%s);" % (v, self.rng.choice(["i & 63", "94 + (j & 7)", "100000"])))
        elif r < 0.8 and self.depth < 4:
            self.elseif_chain()
        elif r < 0.88 and self.depth < 4:
            self.do_loop()
        elif r < 0.93 and self.depth < 4:
            self.switch()
        else:
            self.fault()

    # ---- loops of integer statements alone, run as one unit ----
    def tight_atom(self, counter):
        r = self.rng.random()
        if r < 0.4:
            return self.rng.choice(INTS + [counter, counter])
        if r < 0.65:
            return str(self.rng.randint(0, 50))
        if r < 0.72:
            return self.rng.choice(BIG)
        if r < 0.8:
            return "a[%s & 7]" % counter
        if r < 0.85:
            return "grow[%s * 5 & 511]" % counter
        if r < 0.9:
            return self.rng.choice(["w", "sh", "dw"])
        return "(%s - %d)" % (counter, self.rng.randint(0, 12))

    def tight_expr(self, counter, depth=0):
        if depth > 1 or self.rng.random() < 0.4:
            return self.tight_atom(counter)
        left, right = self.tight_expr(counter, depth + 1), self.tight_expr(counter, depth + 1)
        r = self.rng.random()
        if r < 0.75:
            return "%s %s %s" % (left, self.rng.choice(["+", "-", "*", "+", "&", "^", "<<"]), right)
        if r < 0.85:
            return "%s %s %s" % (left, self.rng.choice(["<", ">=", "==", "!="]), right)
        if r < 0.95:
            # A literal divisor (the fused division by a literal), the
            # dividend negative now and then.
            divisor = self.rng.choice(["2", "3", "7", "10", "16", "60", "100", "1000", "(-3)", "9", "9999"])
            return "(%s - 20) %s %s" % (left, self.rng.choice(["/", "%"]), divisor)
        # A divisor that may reach zero on a later turn.
        return "%s %s (%s)" % (left, self.rng.choice(["/", "%"]), right)

    def tight_statement(self, counter, nesting=0):
        if self.rng.random() < 0.06:
            # Elements of a two-axis float grid beside float locals stored
            # and compared, as a relaxation's sweep has them (the loop's
            # code finds the grid once a run).
            cell = "fg[%s & 3][%s]" % (counter, self.rng.choice(["0", "3", "%s & 3" % counter, "(%s + 1) & 3" % counter]))
            other = "fg[%s][%s & 3]" % (self.rng.choice(["1", "(%s + 2) & 3" % counter]), counter)
            self.emit(self.rng.choice([
                "%s = (%s + %s) * 0.5;" % (self.rng.choice(FLOATS), cell, other),
                "if (%s %s %s) { %s = %s - %s; }" % (self.rng.choice(FLOATS), self.rng.choice(["<", ">", ">="]), cell,
                                                    self.rng.choice(FLOATS), cell, self.rng.choice(FLOATS)),
                "%s = %s + 0.25 * (%s - %s);" % (cell, cell, self.rng.choice(FLOATS), other),
            ]))
            return
        if nesting < 2 and self.loop_depth <= 3 and self.rng.random() < 0.04:
            # A for loop in a branch first taken on a late turn, or never,
            # with a continue or a break of its own: the loop around it
            # runs on the machine before the branch has ever been taken.
            inner = "c%d" % self.loop_depth
            self.emit("if (%s == %d) {" % (counter, self.rng.choice([self.rng.randint(3, 60), 100000])))
            self.depth += 1
            self.loop_depth += 1
            self.emit("for (%s = 0; %s < %d; %s++) {" % (inner, inner, self.rng.randint(1, 6), inner))
            self.depth += 1
            for _ in range(self.rng.randint(1, 2)):
                self.tight_statement(inner, nesting + 1)
            if self.rng.random() < 0.5:
                self.emit("if (%s == %d) { %s }" % (inner, self.rng.randint(0, 3),
                                                     self.rng.choice(["break;", "continue;"])))
            self.depth -= 1
            self.emit("}")
            self.loop_depth -= 1
            self.depth -= 1
            self.emit("}")
            return
        r = self.rng.random()
        v = self.rng.choice(INTS + ["w", "sh", "dw"])
        if self.rng.random() < 0.18:
            # A user function's call between the unit's statements: its
            # result into an integer or a string, or a call that runs a loop.
            c = self.rng.random()
            if c < 0.25:
                self.emit("u = name_of(%s);" % counter)
            elif c < 0.45:
                # A string cut by a NUL, a wide string, an array cleared.
                self.emit(self.rng.choice(["cut_text(%s);", "ws = wide_of(%s);", "clear_a(%s);"]) % counter)
            elif c < 0.7:
                store = self.rng.choice(["=", "=", "+=", "^=", "= %s -" % v])
                self.emit("%s %s twice(%s);" % (v, store, self.tight_atom(counter)))
            elif c < 0.85:
                self.emit("t = spin(%s & 3);" % counter)
            else:
                self.emit("grow_by(%s);" % counter)
            return
        if r < 0.25 and nesting < 2:
            # An if of integer or float statements, now and then with an else.
            r = self.rng.random()
            if r < 0.65:
                test = "%s %s %s" % (self.tight_atom(counter), self.rng.choice(["<", ">", "==", "!=", ">="]),
                                     self.tight_atom(counter))
            elif r < 0.88:
                # Texts compared, as a string set by a call in the loop.
                if self.rng.random() < 0.2:
                    test = "ws %s %s" % (self.rng.choice(["==", "!="]), self.rng.choice(["L\"a\"", "L\"ab\"", "L\"\""]))
                else:
                    test = "%s %s %s" % (self.rng.choice(["s", "u", "gs"]),
                                         self.rng.choice(["<", ">", "==", "!=", "<=", "==", "!="]), self.text_atom())
            else:
                test = "%s %s %s" % (self.rng.choice(FLOATS), self.rng.choice(["<", ">", "<=", ">=", "==", "!="]),
                                     self.rng.choice(["1.5", "0.25", "x", "y", "fa[%s & 7]" % counter]))
            self.emit("if (%s) {" % test)
            self.depth += 1
            for _ in range(self.rng.randint(0, 2)):
                self.tight_statement(counter, nesting + 1)
            self.depth -= 1
            if self.rng.random() < 0.1:
                self.emit("} else {")
                self.depth += 1
                self.tight_statement(counter, nesting + 1)
                self.depth -= 1
            self.emit("}")
        elif r < 0.35:
            self.emit("%s = %s;" % (v, self.tight_expr(counter)))
        elif r < 0.5:
            self.emit("%s %s %s;" % (v, self.rng.choice(["+=", "-=", "*=", "^="]), self.tight_expr(counter)))
        elif r < 0.6:
            self.emit(self.rng.choice(["%s++;", "%s--;", "++%s;"]) % v)
        elif r < 0.75:
            # An index that may run past the fixed array's end on a later turn.
            index = "%s & 7" % counter if self.rng.random() < 0.8 else counter
            self.emit("a[%s] = %s;" % (index, self.tight_expr(counter)))
        elif r < 0.8:
            self.emit("grow[%s * %d & 511] = %s;" % (counter, self.rng.choice([1, 7, 37]), self.tight_expr(counter)))
        elif r < 0.85:
            # An element read, changed and stored back, by a fixed or a moving subscript.
            e = self.rng.choice(["a[%d]" % self.rng.randint(0, 9), "a[%s & 7]" % counter,
                                 "grow[%d]" % self.rng.randint(0, 600)])
            self.emit("%s = %s %s %s;" % (e, e, self.rng.choice(["+", "-", "*"]), self.tight_atom(counter)))
        elif r < 0.88:
            self.emit("%s[%s & 3]++;" % (self.rng.choice(["a", "grow"]), counter))
        elif r < 0.93:
            self.emit("%s = %s;" % (self.rng.choice(FLOATS + ["fa[%s & 7]" % counter]), self.tight_float(counter)))
        elif r < 0.96:
            self.emit(self.rng.choice(["%s += %s;", "%s *= %s;"]) % (self.rng.choice(FLOATS), self.tight_float(counter)))
        elif r < 0.98:
            # A float cut into an integer, a float counted up or down.
            if self.rng.random() < 0.5:
                self.emit("%s = %s;" % (v, self.tight_float(counter)))
            else:
                # The loader takes a prefix step on a plain variable only.
                target = self.rng.choice(FLOATS + ["fa[%s & 7]" % counter])
                steps = ["%s++;", "--%s;"] if target in FLOATS else ["%s++;", "%s--;"]
                self.emit(self.rng.choice(steps) % target)
        else:
            self.emit("%s = %s;" % (v, self.tight_expr(counter)))

    def tight_float(self, counter, depth=0):
        if depth > 1 or self.rng.random() < 0.4:
            r = self.rng.random()
            if r < 0.35:
                return self.rng.choice(FLOATS)
            if r < 0.55:
                return self.rng.choice(["1.5", "0.25", "0.999", "3.0", "1.5E+2"])
            if r < 0.7:
                return self.rng.choice([counter, "i", "w", "sh"])
            if r < 0.9:
                return "fa[%s & 7]" % counter
            return "fa[%s]" % counter  # past the end on a later turn
        left, right = self.tight_float(counter, depth + 1), self.tight_float(counter, depth + 1)
        r = self.rng.random()
        if r < 0.8:
            return "%s %s %s" % (left, self.rng.choice(["+", "-", "*"]), right)
        if r < 0.9:
            return "%s %s %s" % (left, self.rng.choice(["<", ">=", "!="]), right)
        # A float divisor that may reach zero on a later turn.
        return "%s / (%s - %d)" % (left, counter, self.rng.randint(0, 10))

    def tight_loop(self):
        counter = "c%d" % self.loop_depth
        limit = self.rng.choice([self.rng.randint(0, 12), self.rng.randint(20, 80)])
        self.loop_depth += 1
        statements = self.rng.randint(1, 4)
        if self.rng.random() < 0.65:
            step = self.rng.choice(["%s++", "++%s", "%s += 3"]) % counter
            self.emit("for (%s = 0; %s < %d; %s) {" % (counter, counter, limit, step))
            self.depth += 1
            for _ in range(statements):
                self.tight_statement(counter)
            self.depth -= 1
            self.emit("}")
        else:
            self.emit("%s = %d;" % (counter, limit))
            self.emit("while (%s > 0) {" % counter)
            self.depth += 1
            for _ in range(statements):
                self.tight_statement(counter)
            self.emit("%s--;" % counter)
            self.depth -= 1
            self.emit("}")
        self.loop_depth -= 1



# Integer locals of every width the hot function keeps beside main's kinds.
WIDTHS = [("bo", "boolean"), ("ch", "char"), ("wch", "wchar"), ("by", "byte"), ("wd", "word"), ("lg", "long")]


class HotProgram(Program):
    """The statements of hot(), a function main calls on every turn of a
    loop, so that its code is made for the register machine after its first
    calls and then runs there: the whole language as main's, and besides it
    integers of every width (cut, with warnings), float globals and a
    two-axis float table, texts kept by key, a wide string list, and its
    run-time errors only from one call on (fail_at, or never), after the
    code was made."""

    def __init__(self, rng, fail_at):
        Program.__init__(self, rng)
        self.fail_at = fail_at

    def fault(self, counter=None):
        if self.fail_at is None:
            self.emit("calls++;")
            return
        Program.fault(self, "i")
        # Program.fault compares with a small value: move it to the call.
        self.lines[-3] = self.lines[-3].replace(self.lines[-3].strip(), "if (i == %d) {" % self.fail_at)
        self.lines[-2] = re.sub(r"\(i - [0-9]+\)", "(i - %d)" % self.fail_at, self.lines[-2])

    def statement(self):
        if self.rng.random() < 0.35:
            self.hot_statement()
        else:
            Program.statement(self)

    def width_statement(self):
        v = self.rng.choice(WIDTHS)[0]
        r = self.rng.random()
        if r < 0.3:
            self.emit("%s = %s;" % (v, self.int_expr()))
        elif r < 0.45:
            self.emit("%s %s %s;" % (v, self.rng.choice(["+=", "-=", "*=", "|=", "^="]), self.int_expr(1)))
        elif r < 0.55:
            self.emit(self.rng.choice(["%s++;", "%s--;", "++%s;", "--%s;"]) % v)
        elif r < 0.7:
            self.emit("%s = %s * 3 + %s - %s;" % (self.rng.choice(["t", "k", "lg"]), v, self.rng.choice(WIDTHS)[0],
                                                  self.int_atom()))
        elif r < 0.8:
            self.emit("%s = %s;" % (v, self.float_expr()))
        elif r < 0.9:
            self.emit("%s = GetStringLength(%s) + %s;" % (v, self.rng.choice(["s", "u"]),
                                                         self.rng.choice(["250", "65530", "i * 40000"])))
        else:
            self.emit("%s = twice(%s);" % (v, self.rng.choice([v, "i * 1000", "2147483647"])))

    def float_global_statement(self):
        r = self.rng.random()
        cell = "fm[%s & 1][%s & 1]" % (self.rng.choice(["i", "j", "k"]), self.rng.choice(["i", "j", "k"]))
        if r < 0.3:
            self.emit("gf = gf * 0.5 + %s;" % self.float_expr())
        elif r < 0.5:
            self.emit("%s = %s;" % (cell, self.float_expr()))
        elif r < 0.65:
            self.emit("%s = %s + gf * %s;" % (self.rng.choice(FLOATS), cell, self.rng.choice(["0.5", "i", "x"])))
        elif r < 0.85:
            self.emit("if (gf %s %s) {" % (self.rng.choice(["<", ">", ">=", "!="]), self.rng.choice(["1.5", "x", cell])))
            self.depth += 1
            self.emit("gf = gf - %s;" % self.rng.choice(["1.0", "x", "0.25"]))
            self.depth -= 1
            self.emit("}")
        else:
            self.emit("%s += %s;" % (cell, self.rng.choice(["gf", "1.5", "i"])))

    def key_statement(self):
        # Keys made at run time from texts that are never empty.
        key = self.rng.choice(["u + \"k\"", "\"p\"", "name_of(i) + \"n\"", "s + \"s\"", "\"q\""])
        r = self.rng.random()
        if r < 0.35:
            self.emit("named[%s] = %s;" % (key, self.rng.choice(["s", "u + \"!\"", "name_of(j)", "FormatString(\"%d\", i)"])))
        elif r < 0.55:
            self.emit("u = named[\"%s\"] + u;" % self.rng.choice("pq"))
        elif r < 0.7:
            self.emit("k = ArrayFindKeyName(named, %s);" % key)
        elif r < 0.85:
            self.emit("wl[%s & 3] = ws + L\"%s\";" % (self.rng.choice(["i", "j", "k"]), self.rng.choice("xy")))
        else:
            self.emit("ws = wl[%s & 3];" % self.rng.choice(["i", "j", "k"]))
        self.emit("if (GetStringLength(u) > 20) {")
        self.depth += 1
        self.emit("u = GetStringSegment(u, 0, 4);")
        self.depth -= 1
        self.emit("}")

    def hot_statement(self):
        r = self.rng.random()
        if r < 0.4:
            self.width_statement()
        elif r < 0.7:
            self.float_global_statement()
        elif r < 0.9:
            self.key_statement()
        else:
            self.fault()


def hot_function(seed, made):
    """hot(), made from a generator of its own, so that the rest of each
    seed's program stays as it was, and the loop of main that calls it:
    before main's own statements or after them, now and then once with
    arguments of other types (a text or a float for the int, an int for the
    text), and with its run-time errors from a late call on, or none. Returns the function's
    lines and the loop's."""
    rng = random.Random(seed * 15485863 + 41)
    turns = rng.randint(70, 100)
    fail_at = rng.randint(66, turns - 1) if rng.random() < 0.3 else None
    # Now and then one call's arguments of other types: a run-time error.
    swapped = rng.randint(66, turns - 1) if rng.random() < 0.25 else 0
    odd_call = rng.choice(["hot(name_of(c0), c0)", "hot(c0, c0)", "hot(gf, name_of(c0))"])
    figures = numbers_function(seed, fail_at)
    p = HotProgram(rng, fail_at)
    p.function = ("hot", "int")
    p.callable = list(made)
    p.depth = 1
    lines = ["float gf;", "float fm[][];", "string named[];", "wstring wl[4];", ""] + figures + ["int hot(int i, string s) {"]
    lines += LOCALS + ["  %s %s;" % (type_, name) for name, type_ in WIDTHS]
    lines += ["  j = (i & 7) + 1;", "  k = %d;" % rng.randint(1, 5), "  x = 0.5;", "  y = 1.5;", "  z = 1.0;",
              "  u = s + \"%s\";" % rng.choice("ab"), "  lg = i * %d;" % rng.choice([3, 70000, 1000003])]
    for _ in range(rng.randint(4, 10)):
        p.statement()
    lines += p.lines
    lines += ["  return %s + by + wd + ch;" % p.function_result(), "}", ""]
    loop = [
        "  t = 0;",
        "  gf = 0.5;",
        "  named[\"p\"] = \"P\";",
        "  named[\"q\"] = \"Q\";",
        "  for (c0 = 1; c0 <= %d; c0++) {" % turns,
        "    if (c0 == %d) {" % swapped,
        "      t = t + %s;" % odd_call,
        "    } else {",
        "      t = t + hot(c0, name_of(c0 %% 5) + \"%s\");" % rng.choice("xyz"),
        "      t = t + figures(c0, t & 1023);",
        "    }",
        "  }",
        "  printf(\"hot %d %.4f %.4f %d %s\\n\", t, gf, fm[1][1], ArrayGetAxisDepth(named), named[\"p\"]);",
    ]
    return lines, loop, rng.random() < 0.25


def numbers_function(seed, fail_at):
    """figures(), from a generator of its own: int parameters and int and
    float locals only, the statements the register machine runs itself
    (int and float arithmetic over locals, globals and elements of int and
    float arrays of one to three axes, float locals stepped and set from
    themselves, one another and literals, if, elseif and else chains on int
    tests and float tests of every comparison, for and while loops with break and continue, int switches,
    calls of int functions), so that a whole call runs on its code once it
    is made; its run-time error (a division by 0, a negative subscript, a
    float division by 0) only on the call fail_at, or never."""
    rng = random.Random(seed * 7368787 + 53)
    ints = ["n", "c", "d", "e", "g", "h"]

    def index(bits):
        return "%s & %d" % (rng.choice(ints), bits)

    def element():
        return rng.choice(["a[%s]" % index(7), "m2[%s][%s]" % (index(3), index(3)),
                           "cube[%s][%s][%s]" % (index(1), index(1), index(1)), "grow[%s]" % index(31)])

    def int_expr(depth=0):
        r = rng.random()
        if depth > 1 or r < 0.35:
            return rng.choice(ints + [str(rng.randint(0, 40)), element(), element(), rng.choice(BIG)])
        left, right = int_expr(depth + 1), int_expr(depth + 1)
        if r < 0.75:
            return "%s %s %s" % (left, rng.choice(["+", "-", "*", "&", "|", "^", "+", "-"]), right)
        if r < 0.85:
            return "%s %s %s" % (left, rng.choice(["/", "%"]), rng.choice(["3", "7", "(-5)", "1000"]))
        return "%s %s %s" % (left, rng.choice(["<", ">", "<=", ">=", "==", "!="]), right)

    def float_expr(depth=0):
        r = rng.random()
        if depth > 1 or r < 0.4:
            return rng.choice(["x", "y", "gf", "0.5", "1.25", "n", "c", "fm[%s][%s]" % (index(1), index(1))])
        return "%s %s %s" % (float_expr(depth + 1), rng.choice(["+", "-", "*"]), float_expr(depth + 1))

    def block(depth, lines, loop):
        pad = "  " * (depth + 1)
        for _ in range(rng.randint(1, 4)):
            r = rng.random()
            if r < 0.12 and depth < 3:
                # Float tests of every comparison, against a literal, a
                # float local or an expression.
                test = rng.choice(["%s %s %s" % (rng.choice(ints), rng.choice(["<", ">", "==", "!=", ">="]), int_expr(1)),
                                   "%s %s %s" % (rng.choice(["x", "y"]), rng.choice(["<", ">", "<=", ">=", "==", "!="]),
                                                 rng.choice(["x", "y", "0.5", "1.25", float_expr(1)]))])
                lines.append(pad + "if (%s) {" % test)
                block(depth + 1, lines, loop)
                for _ in range(rng.randint(0, 2)):
                    lines.append(pad + "} elseif (%s %s %d) {" % (rng.choice(ints), rng.choice(["<", ">"]), rng.randint(0, 30)))
                    block(depth + 1, lines, loop)
                if rng.random() < 0.5:
                    lines.append(pad + "} else {")
                    block(depth + 1, lines, loop)
                lines.append(pad + "}")
            elif r < 0.2 and depth < 3:
                # Each nested loop counts in a local of its own depth.
                lines.append(pad + "for (l%d = 0; l%d < %d; l%d++) {" % (depth, depth, rng.randint(0, 6), depth))
                block(depth + 1, lines, True)
                lines.append(pad + "}")
            elif r < 0.26 and depth < 3:
                lines.append(pad + "l%d = %d;" % (depth, rng.randint(0, 8)))
                lines.append(pad + "while (l%d > 0) {" % depth)
                lines.append(pad + "  l%d--;" % depth)
                lines.append(pad + "  e = e + l%d;" % depth)
                block(depth + 1, lines, True)
                lines.append(pad + "}")
            elif r < 0.32 and depth < 3:
                lines.append(pad + "switch (%s & 7) {" % rng.choice(ints))
                for case in rng.sample(range(0, 9), rng.randint(1, 4)):
                    lines.append(pad + "case %d:" % case)
                    block(depth + 1, lines, loop)
                    if rng.random() < 0.7:
                        lines.append(pad + "  break;")
                if rng.random() < 0.6:
                    lines.append(pad + "default:")
                    block(depth + 1, lines, loop)
                lines.append(pad + "}")
            elif r < 0.36 and loop:
                lines.append(pad + "if (%s %s %d) {" % (rng.choice(ints), rng.choice(["<", ">", "=="]), rng.randint(0, 20)))
                lines.append(pad + "  %s;" % rng.choice(["break", "continue"]))
                lines.append(pad + "}")
            elif r < 0.55:
                lines.append(pad + "%s %s %s;" % (rng.choice(["c", "d", "g", "h"]), rng.choice(["=", "=", "+=", "-=", "^="]),
                                                  int_expr()))
            elif r < 0.7:
                lines.append(pad + "%s = %s;" % (element(), int_expr()))
            elif r < 0.75:
                lines.append(pad + "%s++;" % rng.choice(["c", "g", element()]))
            elif r < 0.87:
                target = rng.choice(["x", "y", "gf", "fm[%s][%s]" % (index(1), index(1))])
                lines.append(pad + "%s = %s;" % (target, float_expr()))
            elif r < 0.9:
                # A float local stepped from itself or another, or set from
                # one or a literal (the stores the machine ends in one step).
                target = rng.choice(["x", "y"])
                lines.append(pad + rng.choice([
                    "%s = %s %s %s;" % (target, rng.choice(["x", "y"]), rng.choice(["+", "-", "*"]),
                                        rng.choice(["x", "y", "0.5", "(-1.25)", "3.0"])),
                    "%s %s %s;" % (target, rng.choice(["+=", "-=", "*="]), rng.choice(["x", "y", "0.75"])),
                    "%s = %s;" % (target, rng.choice(["x", "y", "0.0", "2.5"]))]))
            elif r < 0.93:
                lines.append(pad + "c = %s + twice(%s);" % (rng.choice(ints), int_expr(1)))
            else:
                # A float cut into an int, an int into a float.
                lines.append(pad + rng.choice(["c = x * %s;" % rng.choice(["3.5", "y", "n"]), "y = c + d * 0.5;"]))
    lines = ["int figures(int n, int m) {", "  int c;", "  int d;", "  int e;", "  int l0;", "  int l1;", "  int l2;",
             "  float x;", "  float y;", "  c = m;", "  d = n & 7;", "  e = 0;", "  x = 0.5;", "  y = 1.5;"]
    block(0, lines, False)
    if fail_at is not None:
        lines.append("  if (n == %d) {" % fail_at)
        lines.append("    %s" % rng.choice(["c = c / (n - %d);" % fail_at, "c = a[%d - n];" % (fail_at - 1),
                                          "x = x / (n - %d);" % fail_at, "c = c %% (%d - n);" % fail_at]))
        lines.append("  }")
    block(0, lines, False)
    lines += ["  return c + d + e;", "}", ""]
    return lines


def shape_test(rng):
    r = rng.random()
    name = rng.choice(["n", "m", "n", "g", "small"])
    if r < 0.4:
        return "%s %s %d" % (name, rng.choice(["<", ">", "<=", ">=", "==", "!="]), rng.randint(-2, 12))
    if r < 0.7:
        return "%s %% %d == %d" % (name, rng.randint(2, 4), rng.randint(0, 1))
    if r < 0.85:
        return "n %s m" % rng.choice(["<", ">", "=="])
    if r < 0.95:
        return "(%s) && (m %s %d)" % (shape_test(rng), rng.choice(["<", ">"]), rng.randint(0, 9))
    return "12 / (n - %d) > 2" % rng.randint(0, 15)  # divides by zero now and then


def shape_body(rng, depth, lines):
    """The statements of a block of shape(): ifs (nested, with a return or a
    statement in them), expression statements (a value cut to a short's
    width now and then), the recursion, and a return at the end."""
    pad = "  " * (depth + 1)
    for _ in range(rng.randint(1, 3)):
        r = rng.random()
        if r < 0.5 and depth < 3:
            lines.append(pad + "if (%s) {" % shape_test(rng))
            shape_body(rng, depth + 1, lines)
            lines.append(pad + "}")
        elif r < 0.65:
            lines.append(pad + "g = g + n * %d;" % rng.randint(1, 9))
        elif r < 0.75:
            lines.append(pad + "small = n * %d + m;" % rng.choice([3, 1000, 4000]))
        elif r < 0.85:
            lines.append(pad + "m = m %s %d;" % (rng.choice(["+", "-", "*"]), rng.randint(1, 5)))
        else:
            lines.append(pad + "return %s;" % rng.choice(["n", "m + 1", "n * m", "g & 255", "small"]))
            return
    if depth == 0:
        lines.append(pad + "if (n < 1) {")
        lines.append(pad + "  return m;")
        lines.append(pad + "}")
        lines.append(pad + "return shape(n - %d, m) + %d;" % (rng.randint(1, 2), rng.randint(0, 3)))
    elif rng.random() < 0.5:
        lines.append(pad + "return %s;" % rng.choice(["n + m", "-n", "%d" % rng.randint(0, 99)]))


def reckon_expr(rng, depth=0):
    # An int expression over the parameters and literals that cannot fail:
    # division and remainder by literals alone.
    r = rng.random()
    if depth > 2 or r < 0.3:
        literal = rng.randint(-9, 50)
        return rng.choice(["a", "b", "a", "b", str(literal) if literal >= 0 else "(%d)" % literal, rng.choice(BIG)])
    left, right = reckon_expr(rng, depth + 1), reckon_expr(rng, depth + 1)
    if r < 0.6:
        op = rng.choice(["+", "-", "*", "&", "|", "^", "<<", ">>", "&&", "||"])
        if op in ("<<", ">>"):
            right = str(rng.randint(0, 40))
        return "%s %s %s" % (left, op, right)
    if r < 0.7:
        return "%s %s %s" % (left, rng.choice(["/", "%"]), rng.choice(["3", "7", "(-1)", "(-5)", "1000"]))
    if r < 0.85:
        return "%s %s %s" % (left, rng.choice(["<", ">", "<=", ">=", "==", "!="]), right)
    return "(%s(%s))" % (rng.choice(["-", "!", "~"]), reckon_expr(rng, depth + 1))


def reckon_function(rng):
    # A function of ints alone with a random body of ifs and returns, now
    # and then recursive (its first parameter counts down).
    recursive = rng.random() < 0.5
    lines = ["int reckon(int a, int b) {"]
    if recursive:
        lines += ["  if (a < 1) {", "    return %s;" % reckon_expr(rng), "  }"]
    for _ in range(rng.randint(0, 2)):
        lines.append("  if (%s) {" % reckon_expr(rng))
        if rng.random() < 0.4:
            lines += ["    if (%s) {" % reckon_expr(rng), "      return %s;" % reckon_expr(rng), "    }"]
        lines += ["    return %s;" % reckon_expr(rng), "  }"]
    tail = reckon_expr(rng)
    if recursive:
        tail = "%s + reckon(a - 1, %s)" % (tail, rng.choice(["b", "b + 1", "a * b"]))
    lines += ["  return %s;" % tail, "}", ""]
    return lines


def settle_function(rng):
    # A void function with a random body of ifs, returns of no value and
    # stores into a global, now and then recursive (its first parameter
    # counts down); a second that calls it and the third below and ends at
    # its closing brace.
    recursive = rng.random() < 0.5
    lines = ["int settled;", "", "void settle(int a, int b) {"]
    if recursive:
        lines += ["  if (a < 1) {", "    settled = settled + (%s);" % reckon_expr(rng), "    return;", "  }"]
    for _ in range(rng.randint(0, 3)):
        lines.append("  if (%s) {" % reckon_expr(rng))
        lines.append("    settled = settled ^ (%s);" % reckon_expr(rng))
        if rng.random() < 0.5:
            lines.append("    return;")
        lines.append("  }")
    lines.append("  settled = settled + (%s);" % reckon_expr(rng))
    if recursive:
        lines.append("  settle(a - 1, %s);" % rng.choice(["b", "b + 1", "a * b"]))
    if rng.random() < 0.5:
        lines.append("  return;")
    lines.append("}")
    twice = ["", "void settle_twice(int a) {", "  settle(a, a + 1);",
             "  if (a %% %d == 0) {" % rng.randint(2, 5), "    settle(a + 1, a);", "  }", "  settle_leave(a, a - 2);",
             "}", ""]
    # A third, called by the second, whose returns of no value leave a while
    # loop, nested for loops (which its next call starts again) and both
    # arms of an if/else.
    lines += ["", "void settle_leave(int a, int b) {", "  int k;", "  int m;", "  k = 0;",
              "  while (k < %d) {" % rng.randint(3, 9),
              "    if (((%s) + k) %% 5 == 0) {" % reckon_expr(rng), "      settled = settled + k;", "      return;",
              "    }", "    k++;", "  }",
              "  for (k = 0; k < 4; k++) {", "    for (m = 0; m < 4; m++) {",
              "      if (((%s) & 15) == k * 4 + m) {" % reckon_expr(rng), "        settled = settled - m;",
              "        return;", "      }", "    }", "  }",
              "  if (%s) {" % reckon_expr(rng), "    settled = settled ^ 5;", "    return;", "  } else {",
              "    settled = settled + 3;", "    return;", "  }", "}"]
    return lines + twice


def blend_functions(rng):
    # Float functions of float and int parameters with float locals, each
    # returning arithmetic over its parameters and other calls' values (a
    # chain, a recursion, a call inside another's brackets), and a loop of
    # main calling them with floats and ints of both kinds (an int given to a
    # float parameter, a float to an int one), their values stored, added
    # and cut into ints; now and then a float division by a parameter that
    # reaches 0 on a late call, or an int given to a float parameter, the
    # executor's error there.
    scale = rng.choice(["0.5", "0.25", "1.5", "(-0.75)"])
    divides = rng.random() < 0.2
    # (An int given to a float parameter: the executor's error at the call.)
    mistyped = rng.random() < 0.1
    lines = [
        "float fhalf(float a) {",
        "  return a * %s;" % scale,
        "}",
        "",
        "float fweigh(int k) {",
        "  return k * 0.125 %s;" % rng.choice(["+ 0.0", "+ 1.0", "- 2.5"]),
        "}",
        "",
        "float fmix(float a, float b, int n) {",
        "  float m;",
        "  m = a * 0.75 %s;" % rng.choice(["+ b * 0.25", "+ b * 0.5", "- b * 0.125"]),
        "  if (n %% %d == 0) {" % rng.randint(2, 5),
        "    m = m - 1.5;",
        "  }",
        "  return m;",
        "}",
        "",
        "float fdeep(float a, int n) {",
        "  if (n < 1) {",
        "    return a;",
        "  }",
        "  return fdeep(a * 0.5 + 1.0, n - 1) + 0.25;",
        "}",
        "",
        "float fchain(float acc, int i) {",
        "  int k;",
        "  k = reckon(i & 15, i) & 31;",
        "  return fmix(acc, fweigh(k), i) + fhalf(acc) * %s;" % rng.choice(["0.5", "0.125"]),
        "}",
        "",
        "float fratio(float a, float b) {",
        "  return a / b;" if divides else "  return a / (b * b + 1.0);",
        "}",
        "",
    ]
    loop = [
        "  x = 0.0;", "  y = 1.0;", "  z = 2.0;", "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(40, 90),
        "    x = x + fhalf(y);",
        "    y = fchain(y, c0);",
        "    t = t + fweigh(c0 %% %d);" % rng.randint(3, 40),
        "    z = fmix(z, fhalf(%s), c0) + fdeep(z, c0 & 3);" % ("c0" if mistyped else "c0 * 0.5"),
        "    c1 = fweigh(c0) * 8.0;",
        "    x = x - fweigh(c1 & 7) + fratio(x, (c0 %% %d - %d) * 1.0);" % (rng.randint(5, 30), rng.randint(1, 4)),
        "    if (y > 50.0) {",
        "      y = y - 40.0;",
        "    }",
        "    if (z > 1000.0 || z < -1000.0) {",
        "      z = 1.0;",
        "    }",
        "  }",
        "  printf(\"floats %.6f %.6f %.6f %d %d\\n\", x, y, z, t, c1);",
    ]
    return lines, loop


def pass_functions(rng):
    # Texts joined inside a string function's brackets (a recursion returning
    # the call alone, a join going on after the call), now and then an int
    # division reaching 0 beside the joined text on a late call, and handle
    # variables, a local's and a global's, given to int functions that walk
    # and compare them, from a loop of main and from a function's loop.
    divides = rng.random() < 0.1
    tag = rng.choice(["+", "ab", "<x>", ""])
    lines = [
        "handle gph;",
        "",
        "string pdown(string s, int n) {",
        "  if (n <= 0) {",
        "    return s;",
        "  }",
        "  return pdown(s + \"%s\", n - 1);" % tag,
        "}",
        "",
        "string pwrap(string s, int n) {",
        "  return \"[\" + s + FormatString(\":%d]\", n);",
        "}",
        "",
        "string pafter(string s, int n) {",
        ("  return pwrap(s + \"b\", 60 / (n - %d)) + s + \"c\";" % rng.randint(5, 60)) if divides
        else "  return pwrap(s + \"b\", n * 2) + s + \"c\";",
        "}",
        "",
        "int pcount(handle p, int most) {",
        "  int n;",
        "  string e;",
        "  n = 0;",
        "  while (n < most) {",
        "    e = SGMLNextElement(p);",
        "    if (GetLastError() != 0) {",
        "      break;",
        "    }",
        "    n++;",
        "  }",
        "  return n;",
        "}",
        "",
        "int psame(handle p, handle q) {",
        "  if (p == q) {",
        "    return 1;",
        "  }",
        "  return 0;",
        "}",
        "",
        "int pwalk(int n) {",
        "  handle mine;",
        "  int i;",
        "  int t;",
        "  t = 0;",
        "  for (i = 0; i < n; i++) {",
        "    mine = SGMLCreate(FormatString(\"<a>%d</a><b/><c/>\", i));",
        "    gph = mine;",
        "    t = t + pcount(mine, %d) + psame(mine, gph) * 3;" % rng.randint(1, 3),
        "    CloseHandle(mine);",
        "    t = t + pcount(gph, 2);",
        "  }",
        "  return t;",
        "}",
        "",
    ]
    loop = [
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(40, 90),
        "    s = pdown(\"p\", c0 %% %d);" % rng.randint(2, 12),
        "    u = pafter(s, c0);",
        "    t = t + GetStringLength(u) + pwalk(c0 & 3);",
        "  }",
        "  printf(\"passes %d %s\\n\", t, u);",
    ]
    return lines, loop


def wider_functions(rng):
    """Globals and the functions of the wider language: two pairs of
    functions that call each other (ints; strings, with a run-time error at
    one depth now and then), an elseif classifier of strings, a keyed count
    made at run time, a function of a string and an int with locals of both
    kinds, one that changes globals through another, and one that takes an
    array (refused at run time)."""
    fail_at = rng.randint(0, 30)
    lines = [
        "int calls;",
        "int tally;",
        "string trail;",
        "int m2[][];",
        "string t2[][];",
        "int cube[][][];",
        "int wc[];",
        "",
        "int is_even(int n);",
        "",
        "int is_odd(int n) {",
        "  calls++;",
        "  if (n == 0) {",
        "    return 0;",
        "  }",
        "  return is_even(n - 1);",
        "}",
        "",
        "int is_even(int n) {",
        "  calls++;",
        "  if (n == 0) {",
        "    return 1;",
        "  }",
        "  return is_odd(n - 1);",
        "}",
        "",
        "string ping(string s, int n);",
        "",
        "string pong(string s, int n) {",
        "  trail = trail + \"o\";",
        "  if (n <= 0) {",
        "    return s;",
        "  }",
        "  return ping(s + \"-\", n - 1);",
        "}",
        "",
        "string ping(string s, int n) {",
        "  if (calls == %d) {" % fail_at,
        "    calls = calls / (calls - %d);" % fail_at,
        "  }",
        "  if (n <= 0) {",
        "    return s + \"!\";",
        "  }",
        "  return pong(s + \"+\", n - 1);",
        "}",
        "",
        # (A built-in's text given to a string function, which returns the
        # call's text alone.)
        "string clip(string s, int n) {",
        "  if (n <= 0) {",
        "    return s;",
        "  }",
        "  return clip(GetStringSegment(s, 1, 40), n - 1);",
        "}",
        "",
        "string kind(string w) {",
        "  int n;",
        "  n = GetStringLength(w);",
    ]
    tests = [("n == 0", "none"), ("w == \"the\" || w == \"a\"", "stop"), ("n < %d" % rng.randint(1, 3), "short"),
             ("w < \"%s\"" % rng.choice("bcm"), "early"), ("n > %d" % rng.randint(2, 6), "long")]
    rng.shuffle(tests)
    for n, (test, result) in enumerate(tests[:rng.randint(2, 5)]):
        lines.append("  %sif (%s) {" % ("" if n == 0 else "} else", test))
        lines.append("    return \"%s\";" % result)
    lines += [
        "  } else {",
        "    return \"late\";",
        "  }",
        "}",
        "",
        "int count_word(string w) {",
        "  if (ArrayFindKeyName(wc, w) < 0) {",
        "    wc[w] = 1;",
        "  } else {",
        "    wc[w]++;",
        "  }",
        "  return wc[w];",
        "}",
        "",
        "int weigh(string w, int n) {",
        "  string label;",
        "  int len;",
        "  int sum;",
        "  label = w + \"-\" + FormatString(\"%d\", n);",
        "  len = GetStringLength(label);",
        "  sum = 0;",
        "  while (len > 0) {",
        "    len--;",
        "    if (label[len] == '-') {",
        "      continue;",
        "    }",
        "    sum = sum * 7 + label[len];",
        "    if (sum > 100000) {",
        "      break;",
        "    }",
        "  }",
        "  return sum;",
        "}",
        "",
        "int note(int n) {",
        "  tally = tally + n;",
        "  calls++;",
        "  return tally;",
        "}",
        "",
        "int bump(int n) {",
        "  note(n & 7);",
        "  g = g + 1;",
        "  return note(1) & 255;",
        "}",
        "",
        "int sum_of(int v[], int n) {",
        "  return n;",
        "}",
        "",
        "int local_rows(int n) {",
        "  int row[];",
        "  string names[];",
        "  int i;",
        "  int r;",
        "  for (i = 0; i < (n & 7); i++) {",
        "    row[i] = i * n;",
        "    names[i] = FormatString(\"%d\", i + n);",
        "  }",
        "  r = ArrayGetAxisDepth(row) * 100;",
        "  if (i > 0) {",
        "    r = r + TextToInteger(names[i - 1]) + row[i - 1];",
        "  }",
        "  return r;",
        "}",
        "",
        "int dive(int n) {",
        "  if (n <= 0) {",
        "    return 0;",
        "  }",
        "  return dive(n - 1) + 1;",
        "}",
        "",
    ]
    return lines


def as_messages(text):
    """The program with AddMessage in place of printf: one message per line
    written."""
    return re.sub(r'printf\("((?:[^"\\]|\\.)*?)\\n"', r'AddMessage("\1"', text)


LOCALS = [
    "  int j;", "  int k;", "  int t;",
    "  qword w;", "  short sh;", "  dword dw;",
    "  int c0;", "  int c1;", "  int c2;", "  int c3;",
    "  float x;", "  float y;", "  float z;", "  float fa[8];", "  float fg[4][4];",
    "  string u;",
]


def signed(value):
    return str(value) if value >= 0 else "(%d)" % value


def tally_expr(rng, depth=0):
    # An int expression over tally's parameters and locals; a division or
    # remainder by a parameter can be by 0.
    r = rng.random()
    if depth > 1 or r < 0.35:
        return rng.choice(["a", "b", "c", "d", "e", str(rng.randint(0, 30)), rng.choice(BIG)])
    left, right = tally_expr(rng, depth + 1), tally_expr(rng, depth + 1)
    if r < 0.7:
        return "%s %s %s" % (left, rng.choice(["+", "-", "*", "&", "|", "^", "&&", "||"]), right)
    if r < 0.8:
        return "%s %s (b - %s)" % (left, rng.choice(["/", "%"]), signed(rng.randint(-30, 60)))
    return "%s %s %s" % (left, rng.choice(["<", ">", "<=", ">=", "==", "!="]), right)


def tally_statement(rng):
    r = rng.random()
    if r < 0.3:
        return "%s = %s;" % (rng.choice("cde"), tally_expr(rng))
    if r < 0.45:
        return "%s %s %s;" % (rng.choice("cde"), rng.choice(["+=", "-=", "*=", "&=", "|=", "^=", "<<=", ">>="]),
                              tally_expr(rng, 1) if rng.random() < 0.7 else "3")
    if r < 0.5:
        return "%s %s (b - %s);" % (rng.choice("cde"), rng.choice(["/=", "%="]), signed(rng.randint(-30, 60)))
    if r < 0.62:
        return rng.choice(["c++;", "--d;", "e--;", "++c;", "e = c++ + d;", "d = --e * 2;"])
    if r < 0.7:
        # Past what an int holds: cut, with a warning.
        return "%s = %s * %s;" % (rng.choice("cde"), rng.choice("abcde"), rng.choice(["1000000000", "4000000", "(-70000)"]))
    if r < 0.85:
        # Globals, elements of a fixed and a growing global array (a subscript
        # past the fixed one's end now and then), and while loops with break
        # and continue.
        return rng.choice([
            "g = g + c;", "h++;", "g += d * 3;", "--h;",
            "row[c & 7] = d;", "e = row[d & 7] + g;", "grow[(c + d) & 31] = e;", "d = grow[c & 31] - d;",
            "row[b & 15] = c;", "e = e + row[(b + 9) & 15];",
            "while (c > 1000) {\n    c = c / 3;\n  }",
            "while (e > 5 && e < 100000) {\n    e = e - 3;\n    if (e == 9) {\n      break;\n    }\n"
            "    if (e % 2) {\n      continue;\n    }\n    d++;\n  }",
            "while (c < %d && c > -100000) {\n    c = c + 9;\n    g++;\n  }" % rng.randint(0, 500),
            "for (e = 0; e < 3; e++) {\n    d = d + e;\n  }",
            "for (e = a; e < b; e += 2) {\n    if (e == 7) {\n      continue;\n    }\n    d++;\n"
            "    if (d > 40) {\n      break;\n    }\n  }",
            "for (; c < 30 && c > -100000;) {\n    c = c + 4;\n  }",
            "for (e = 0; e < 4; e++) {\n    for (d = 0; d < e; d++) {\n      g = g + d * e;\n    }\n  }",
            # Int switches: cases sharing a body, falling through, a default
            # or none, a case met twice, inside a loop with continue.
            "switch (c & 7) {\n  case 0:\n    d++;\n    break;\n  case 1:\n  case 2:\n    e += c;\n    break;\n"
            "  case 3:\n    g++;\n  case 4:\n    d = d + 2;\n    break;\n  default:\n    e--;\n  }",
            "switch (d % 4) {\n  case -1:\n    c = c * 3;\n  case 2:\n    e = e / (b - 7);\n  case 2:\n    h++;\n  }",
            "while (e > 0 && e < 100000) {\n    e = e - 4;\n    switch (e & 3) {\n    case 1:\n      continue;\n    case 0:\n"
            "      d++;\n      break;\n    default:\n      g += e;\n    }\n    c++;\n  }",
        ])
    # Statements the register machine hands over at: a built-in, a call of
    # a function it does not run.
    return rng.choice([
        "e = GetStringLength(gs) + c;",
        "d = twice(c & 255) + a;",
    ])


def tally_block(rng, depth, lines):
    pad = "  " * (depth + 1)
    for _ in range(rng.randint(1, 4)):
        r = rng.random()
        if r < 0.3 and depth < 3:
            test = tally_expr(rng)
            if rng.random() < 0.2:
                # A test that calls a function of ints, or that steps a global.
                test = rng.choice(["twice(%s) > d" % test, "g++ > %d" % rng.randint(0, 20)])
            lines.append(pad + "if (%s) {" % test)
            tally_block(rng, depth + 1, lines)
            for _ in range(rng.randint(0, 2)):
                lines.append(pad + "} elseif (%s) {" % tally_expr(rng))
                tally_block(rng, depth + 1, lines)
            if rng.random() < 0.6:
                lines.append(pad + "} else {")
                tally_block(rng, depth + 1, lines)
            lines.append(pad + "}")
        elif r < 0.38 and depth > 0:
            lines.append(pad + "return %s;" % tally_expr(rng))
            return
        else:
            lines.extend(pad + line for line in tally_statement(rng).split("\n  "))


def tally_function(seed):
    """A function of int parameters and int locals with expression
    statements (stores cut to an int, increments, divisions by a parameter
    that may be 0), if, elseif and else chains with returns in them, now and
    then recursive or running into its closing brace, and statements the
    register machine hands over at. Made from a generator of its own, so
    that the rest of each seed's program stays as it was."""
    rng = random.Random(seed * 7919 + 17)
    lines = ["int row[8];", "", "int heft(int a, int b) {", "  int c;", "  int d;", "  int e;", "  c = a + 1;"]
    if rng.random() < 0.4:
        lines += ["  if (a > 0) {", "    d = heft(a - 1, b + 1);", "  }"]
    tally_block(rng, 0, lines)
    if rng.random() < 0.9:
        lines.append("  return %s;" % tally_expr(rng))
    lines += ["}", ""]
    return lines


def sift_function(seed):
    """A function of string and int parameters with a string local, whose
    if, elseif and else chains compare its texts with literals and with one
    another (joined by && and ||), now and then storing a text, calling
    built-ins on them, reading their characters by subscript or dividing by
    a parameter that may be 0, or joining its texts into its local. Made from
    a generator of its own, so that the rest of each seed's program stays as
    it was. The string global gs is compared, joined and read by subscript
    too."""
    rng = random.Random(seed * 104729 + 29)
    texts = ['""', '"a"', '"ab"', '"b"', '"zz"', '"Ab"']
    ops = ["==", "!=", "<", ">", "<=", ">="]

    def compared():
        left = rng.choice(["w", "v", "z", "gs"])
        right = rng.choice(["w", "v", "z", "gs"] + texts)
        made = "%s %s %s" % (left, rng.choice(ops), right)
        if rng.random() < 0.3:
            made = "(%s) %s (%s %s %s)" % (made, rng.choice(["&&", "||"]), rng.choice(["w", "v"]),
                                           rng.choice(ops), rng.choice(texts))
        return made

    lines = ["string sw[6];", "", "int sift(string w, string v, int n) {", "  string z;", "  int r;", "  r = n;"]
    for _ in range(rng.randint(2, 5)):
        lines.append("  if (%s) {" % compared())
        lines.append("    r = r + %d;" % rng.randint(1, 9))
        for _ in range(rng.randint(0, 2)):
            lines.append("  } elseif (%s) {" % compared())
            lines.append("    r = r * %d;" % rng.randint(2, 5))
        if rng.random() < 0.5:
            lines.append("  } else {")
            lines.append("    r--;")
        lines.append("  }")
        if rng.random() < 0.15:
            lines.append("  z = %s;" % rng.choice(["w", "v"] + texts))
        # Joins of the texts, stored into the string local.
        if rng.random() < 0.25:
            parts = [rng.choice(["w", "v", "z", "gs"] + texts) for _ in range(rng.randint(2, 4))]
            lines.append("  z = %s;" % " + ".join(parts))
            lines.append("  r = r + GetStringLength(z);")
        if rng.random() < 0.1:
            lines.append("  r = r + 100 / n;")
        # Built-in calls, characters by subscript and joins, which the
        # register machine runs through their forms or reads itself.
        if rng.random() < 0.3:
            lines.append("  r = r + GetStringLength(%s);" % rng.choice(["w", "v", "z"]))
        # Characters of the string global, which changes between the calls.
        if rng.random() < 0.25:
            lines.append("  r = r * 3 + gs[%s];" % rng.choice(["n & 3", "n + 2", "r & 1"]))
        if rng.random() < 0.2:
            lines.append("  if (FindInString(%s, %s) >= 0) {" % (rng.choice(["w", "v"]), rng.choice(texts[1:])))
            lines.append("    r = r + w[0] + v[1];")
            lines.append("  }")
        if rng.random() < 0.15:
            lines.append("  z = GetStringSegment(%s, %d, 2) + %s;" % (rng.choice(["w", "v"]), rng.randint(0, 2),
                                                                   rng.choice(texts)))
    ending = rng.random()
    if ending < 0.3:
        lines += ["  return r + GetStringLength(z + w);", "}", ""]
    elif ending < 0.42:
        # A lone built-in's value returned, through its call site.
        lines += ["  return %s;" % rng.choice(["GetStringLength(z)", "FindInString(w, z)", "GetStringLength(v)"]),
                  "}", ""]
    else:
        lines += ["  return r;", "}", ""]
    return lines


def generated_functions(rng):
    """One to three functions whose bodies are made of the same statements
    as main's, with main's variables as parameters and locals; each may
    call the ones before it. Returns their lines and (name, type) pairs."""
    lines, made = [], []
    for n in range(rng.randint(1, 3)):
        returns = rng.choice(["int", "string"])
        name = "made_%d" % n
        p = Program(rng)
        p.function = (name, returns)
        p.callable = list(made)
        p.depth = 1
        lines.append("%s %s(int i, string s) {" % (returns, name))
        lines += LOCALS
        lines += ["  j = i & 7;", "  k = %d;" % rng.randint(0, 5), "  x = 0.5;", "  y = 1.5;", "  z = 1.0;",
                  "  u = s + \"%s\";" % rng.choice("ab")]
        for _ in range(rng.randint(3, 12)):
            p.statement()
        lines += p.lines
        lines += ["  return %s;" % p.function_result(), "}", ""]
        made.append((name, returns))
    return lines, made


def formatted_calls_function(seed):
    """A function of ints alone (now and then with a string local, which
    gives it a frame) whose statements give an int function the text of a
    built-in that sets its text last, the call's value worked on after it,
    stored or tested. Made from a generator of its own, so that the rest of
    each seed's program stays as it was."""
    rng = random.Random(seed * 15485863 + 41)
    made = rng.choice(["FormatString(\"%d\", a * n)", "FormatString(\"w%d-%d\", a & 7, n)",
                       "GetStringSegment(\"abcdefgh\", a % 5, n % 4)", "TrimString(\"  x  \")"])
    lines = ["int wfmt(int a, int n) {", "  int t;"]
    if rng.random() < 0.5:
        lines += ["  string s;", "  s = \"q\";"]
    lines += [
        "  t = a;",
        "  t = t %s weigh(%s, n) * %d;" % (rng.choice(["+", "-"]), made, rng.randint(1, 3)),
        "  if (weigh(FormatString(\"%%d\", n), a %% %d) > %d) {" % (rng.randint(2, 9), rng.randint(2, 12)),
        "    t = t + 1;",
        "  }",
        "  return t + weigh(FormatString(\"%d.\", t & 15), 1);",
        "}",
        "",
    ]
    return lines


def elements_after_builtins_function(seed):
    """Elements read and stored in the statement of a built-in's call, which
    is made first: elements of a list of the frame (empty brackets, read now
    and then past its depth), of a global array of one axis and of a two-axis
    array of the frame, and a character of a string local, in stores, an if
    test and the return, in a function called from a loop of main. Made from
    a generator of its own, so that the rest of each seed's program stays as
    it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 47)
    builtin = rng.choice(["GetStringLength(t)", "TextToInteger(tags[i])", "GetStringLength(tags[i])",
                          "GetStringLength(\"%s\")" % rng.choice(["a", "abc", "hello"])])
    past = rng.randint(0, 6)
    op = rng.choice(["+", "-", "*"])
    lines = [
        "int eb[8];",
        "",
        "int eafter(int n) {",
        "  int own[];",
        "  string tags[];",
        "  int grid[][];",
        "  int i, s;",
        "  string t;",
        "  t = FormatString(\"e%d\", n);",
        "  s = 0;",
        "  for (i = 0; i < %d; i++) {" % rng.randint(3, 8),
        "    own[i] = n * %d + i;" % rng.randint(1, 20),
        "    tags[i] = FormatString(\"%d\", n + i);",
        "    grid[i & 1][i] = n - i;",
        "    s = s %s %s + own[i + %d] + grid[i & 1][i];" % (op, builtin, past),
        "    eb[(i + n) & 7] = %s + s %% 97;" % builtin,
        "    s = (s + %s + t[1] + eb[i & 7]) %% 100003;" % builtin,
        "    if (%s + own[i] > %d) {" % (builtin, rng.randint(0, 60)),
        "      s = s + 1;",
        "    }",
        "  }",
        "  return s + %s + eb[n & 7] + ArrayGetAxisDepth(own);" % builtin,
        "}",
        "",
    ]
    loop = [
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
        "    t = (t + eafter(c0 %% %d)) %% 1000003;" % rng.randint(3, 11),
        "  }",
        "  printf(\"eafter %d %d\\n\", t, eb[3]);",
    ]
    return lines, loop


def elements_after_calls_function(seed):
    """Elements of global arrays of one and two axes read and stored in the
    statement of an int function's call, which is made first: the call's
    value as the subscript or in arithmetic on it, in stores, compound
    stores and reads, and a two-axis element returned, now and then past
    the array's end (the script's error at that line), in a
    function called from a loop of main. Made from a generator of its own,
    so that the rest of each seed's program stays as it was. Returns its
    lines and main's loop."""
    rng = random.Random(seed * 15485863 + 59)
    reach = rng.choice([3, 7, 7, 7, 7, 11])
    op = rng.choice(["+=", "-=", "*=", "|=", "="])
    lines = [
        "int ec[8];",
        "int ep[4][%d];" % rng.choice([3] + [4] * 7),
        "",
        "int ehalf(int i) {",
        "  return i / 2;",
        "}",
        "",
        "int eat(int n) {",
        "  return ep[n & 3][(n >> 1) & %d] * %d - n;" % (rng.choice([3] + [2] * 7), rng.randint(1, 4)),
        "}",
        "",
        "int ecall(int n) {",
        "  int i, s;",
        "  s = 0;",
        "  for (i = 0; i < %d; i++) {" % rng.randint(3, 8),
        "    ec[ehalf(i + n) & %d] %s i + %d;" % (reach, op, rng.randint(0, 9)),
        "    ec[ehalf(n) %% 7 + %d] = ec[ehalf(i) & 7] + n;" % rng.randint(0, 1),
        "    s = (s + ec[ehalf(i * %d) & 7] + ehalf(s) %% 5) %% 100003;" % rng.randint(1, 5),
        "    ep[ehalf(i) & 3][i & 3] %s ehalf(n) + i;" % rng.choice(["=", "+=", "-=", "^="]),
        "    s = s + ep[n & 3][ehalf(i) & 3];",
        "  }",
        "  return s + ec[ehalf(n) & 7] + eat(n + s % 5);",
        "}",
        "",
    ]
    loop = [
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
        "    t = (t + ecall(c0 %% %d)) %% 1000003;" % rng.randint(3, 17),
        "  }",
        "  printf(\"ecall %d %d %d\\n\", t, ec[3], ep[1][2]);",
    ]
    return lines, loop


def element_arguments_function(seed):
    """User calls given elements of global int arrays as arguments: in a
    return's arithmetic, of a function called straight and of itself, of
    two axes beside another element read, and stored, in a recursive walk over a tree of child indexes (-1 for
    none), now and then by an index past the array's end (the script's
    error at the call's line). Made from a generator of its own, so that
    the rest of each seed's program stays as it was. Returns its lines and
    main's loop."""
    rng = random.Random(seed * 15485863 + 61)
    size = rng.choice([12] + [16] * 7)
    lines = [
        "int xl[16];",
        "int xu[16];",
        "int xg[3][4];",
        "",
        "int xtwice(int n) {",
        "  return n * %d;" % rng.randint(1, 3),
        "}",
        "",
        "int xpair(int n) {",
        "  if (n < 0) {",
        "    return 0;",
        "  }",
        "  return xtwice(xl[n + %d]) %s %d;" % (rng.choice([0] * 7 + [6]), rng.choice(["+", "-", "*"]),
                                               rng.randint(1, 5)),
        "}",
        "",
        "int xdepth(int node) {",
        "  int a, b;",
        "  if (node < 0) {",
        "    return 0;",
        "  }",
        "  a = xdepth(xl[node]);",
        "  b = xdepth(xu[node]);",
        "  if (a > b) {",
        "    return a + 1;",
        "  }",
        "  return b + 1;",
        "}",
        "",
        "int xleaves(int node) {",
        "  if (node < 0) {",
        "    return 0;",
        "  }",
        "  if (xl[node] < 0 && xu[node] < 0) {",
        "    return 1;",
        "  }",
        "  return xleaves(xl[node]) + xleaves(xu[node]);",
        "}",
        "",
    ]
    loop = [
        "  for (c0 = 0; c0 < 16; c0++) {",
        "    xl[c0] = -1;",
        "    xu[c0] = -1;",
        "  }",
        "  for (c0 = 1; c0 < %d; c0++) {" % size,
        "    if (c0 %% %d) {" % rng.randint(2, 3),
        "      xl[(c0 - 1) / 2] = c0;",
        "    } else {",
        "      xu[(c0 - 1) / 2] = c0;",
        "    }",
        "  }",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
        "    t = (t + xpair(c0 %% %d) + xdepth(c0 %% 5) * 3 + xleaves(c0 %% 4)) %% 1000003;" % rng.randint(3, 17),
        "    xg[c0 % 3][(c0 + 1) & 3] = c0 + t % 7;",
        "    t = (t + xl[c0 % 16] + xtwice(xg[c0 % 3][c0 & 3])) % 1000003;",
        "  }",
        "  printf(\"elements given %d\\n\", t);",
    ]
    return lines, loop


def late_reads_function(seed):
    """Calls whose arguments the caller's code reads before the call (a
    character of a string parameter, an element of a local array) to a
    function that has no code yet when the caller's is made: the caller's
    loop runs once, then not at all for a few calls while its code is
    made, then again. And calls given elements that a statement's bound
    form makes (a call's value stored into an element of a global int or
    float array), now and then a local array's element past its end (the
    script's error at the call's line). Made from a generator of its own,
    so that the rest of each seed's program stays as it was. Returns its
    lines and main's loop."""
    rng = random.Random(seed * 15485863 + 67)
    every = rng.choice([3, 4, 5, 7])
    local_turns = rng.choice([3, 5, 9] * 3 + [10])
    lines = [
        "int lrg[12];",
        "float lrf[12];",
        "int lrcalls;",
        "",
        "int lrweigh(int c) {",
        "  lrcalls++;",
        "  return c %% %d;" % rng.randint(3, 11),
        "}",
        "",
        "int lrletters(string s) {",
        "  int i, n, sum;",
        "  n = GetStringLength(s);",
        "  sum = 0;",
        "  for (i = 0; i < n; i++) {",
        rng.choice(["    sum += lrweigh(s[i]);", "    sum = sum + lrweigh(s[i]) * 2;"]),
        "  }",
        "  return sum;",
        "}",
        "",
        "int lrlocal(int n) {",
        "  int own[8];",
        "  int i, sum;",
        "  for (i = 0; i < 8; i++) {",
        "    own[i] = i * %d + 1;" % rng.randint(1, 5),
        "  }",
        "  sum = 0;",
        "  i = 0;",
        "  while (i < n) {",
        "    sum = sum + lrweigh(own[i]);",
        "    i++;",
        "  }",
        "  return sum;",
        "}",
        "",
        "int lrlarger(int a, int b) {",
        "  if (a > b) {",
        "    return a;",
        "  }",
        "  return b;",
        "}",
        "",
        "float lrblend(float a, float b) {",
        "  return a * 0.75 + b * 0.25;",
        "}",
        "",
    ]
    loop = [
        "  lrcalls = 0;",
        "  t = 0;",
        "  for (c0 = 0; c0 < 12; c0++) {",
        "    lrg[c0] = (c0 * 7) % 11;",
        "    lrf[c0] = c0 * 0.5;",
        "  }",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(12, 40),
        "    u = \"\";",
        "    if (c0 %% %d == 0) {" % every,
        "      u = \"%s\";" % rng.choice(["MCMXC", "IV", "abc", "x"]),
        "    }",
        "    t = (t + lrletters(u) + lrlocal(c0 %% %d)) %% 1000003;" % local_turns,
        "    lrg[c0 % 12] = lrlarger(lrg[c0 % 12], lrg[(c0 + 5) % 12] + c0 % 3);",
        "    lrf[c0 % 12] = lrblend(lrf[c0 % 12], lrf[(c0 + 1) % 12]);",
        "  }",
        "  u = \"b\";",
        "  printf(\"late reads %d %d %d %.4f\\n\", t, lrcalls, lrg[3], lrf[4]);",
    ]
    return lines, loop


def many_parameters_function(seed):
    """A function of nine to sixteen int and float parameters that recurses
    with them moved about, each weighed by its place, and called from
    main's loop. Made from a generator of its own, so that the rest of each
    seed's program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 71)
    count = rng.randint(9, 16)
    kinds = [rng.choice(["int", "float"]) for _ in range(count - 1)] + ["int"]
    names = ["mp%d" % k for k in range(count)]
    weighed = " + ".join("%s * %d" % (name, k + 1) if kind == "int" else "%s * %d.5" % (name, k)
                         for k, (name, kind) in enumerate(zip(names, kinds)))
    moved = names[1:-1] + [names[0]]
    lines = [
        "float mpweigh(%s) {" % ", ".join("%s %s" % pair for pair in zip(kinds, names)),
        "  if (%s <= 0) {" % names[-1],
        "    return %s;" % weighed,
        "  }",
        "  %s = %s - 1;" % (names[-1], names[-1]),
        "  return mpweigh(%s) * 0.5 + %s;" % (", ".join(moved[k] if kinds[k] == kinds[(k + 1) % (count - 1)]
                                                        else names[k] for k in range(count - 1)) + ", " + names[-1],
                                            names[0]),
        "}",
        "",
    ]
    arguments = ", ".join(("c0 %% %d" % rng.randint(2, 9)) if kind == "int" else ("%d.25" % rng.randint(0, 4))
                          for kind in kinds[:-1])
    loop = [
        "  x = 0.0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(10, 30),
        "    x = x + mpweigh(%s, c0 %% 4);" % arguments,
        "  }",
        "  printf(\"many parameters %.4f\\n\", x);",
        "  x = 1.0;",
    ]
    return lines, loop


def late_ways_function(seed):
    """A function whose switch and elseif chain meet a new way every few
    calls, more ways than its code is first made again for, and a loop in
    main whose body does the same. Made from a generator of its own, so
    that the rest of each seed's program stays as it was. Returns its lines
    and main's loop."""
    rng = random.Random(seed * 15485863 + 73)
    ways = rng.randint(6, 11)
    every = rng.randint(3, 12)
    lines = ["int lwway(int c) {", "  switch (c) {"]
    for k in range(ways):
        lines += ["  case %d:" % k, "    return %d;" % rng.randint(-50, 500)]
    lines += ["  }", "  if (c < %d) {" % (ways + 2), "    return c * 3;"]
    for k in range(ways + 2, ways + 2 + rng.randint(3, 6)):
        lines += ["  } elseif (c < %d) {" % (k + 1), "    return c %s %d;" % (rng.choice(["+", "-", "*", "%"]), rng.randint(1, 9))]
    lines += ["  }", "  return 7;", "}", ""]
    loop = [
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % (every * (ways + 8)),
        "    c1 = c0 / %d;" % every,
        "    t = (t * 3 + lwway(c1)) % 1000003;",
        "    if (c1 == 0) {",
        "      t += 1;",
    ]
    for k in range(1, rng.randint(6, 10)):
        loop += ["    } elseif (c1 == %d) {" % k, "      t = t %s %d;" % (rng.choice(["+", "-", "^", "|"]), rng.randint(1, 99))]
    loop += ["    } else {", "      t -= c1;", "    }", "  }", "  printf(\"late ways %d\\n\", t);"]
    return lines, loop


def builtin_joins_function(seed):
    """Texts of built-ins that set their text last joined with literals and
    string parameters, no user call in the statement: returned from a
    string function and stored into a string local, in a function called
    from a loop of main. Made from a generator of its own, so that the rest
    of each seed's program stays as it was. Returns its lines and main's
    loop."""
    rng = random.Random(seed * 15485863 + 53)
    texts = ["FormatString(\"%d\", n)", "FormatString(\"w%d-%d\", n & 7, n % 3)",
             "GetStringSegment(s, n % 5, 2)", "TrimString(s)", "GetStringSegment(\"abcdefgh\", n % 9, 3)",
             "MakeUpperCase(s)", "MakeLowerCase(\"Mixed Case\")"]
    first, second = rng.choice(texts), rng.choice(texts)
    lines = [
        "string bjoin(string s, int n) {",
        "  string t;",
        "  t = \"%s\" + %s + s;" % (rng.choice(["", "<", "ab"]), first),
        "  return t + \":\" + %s + \"%s\";" % (second, rng.choice([">", "", "zz"])),
        "}",
        "",
    ]
    loop = [
        "  u = \"\";",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
        "    u = bjoin(\"%s\", c0 + %d);" % (rng.choice(["  pad ", "word", ""]), rng.randint(0, 5)),
        "    t = t + GetStringLength(u);",
        "  }",
        "  printf(\"bjoin %d %s\\n\", t, u);",
    ]
    return lines, loop


def appended_calls_function(seed):
    """Joins over string functions' calls appended with "+=" onto a string
    local of main and onto a string global that the callee changes too (the
    append reads it after the calls), elements of a string global array by
    int subscripts among the parts now and then. Made from a generator of its own, so
    that the rest of each seed's program stays as it was. Returns its lines
    and main's loop."""
    rng = random.Random(seed * 15485863 + 61)
    lines = [
        "string gapp;",
        "string gaw[4];",
        "",
        "string apad(int n) {",
        "  string s;",
        "  s = \"\";",
        "  while (n > 0) {",
        "    s += \"%s\";" % rng.choice([" ", "-", ".."]),
        "    n--;",
        "  }",
        "  return s;",
        "}",
        "",
        "string atag(string s, int n) {",
        "  if (n %% %d == 0) {" % rng.randint(3, 9),
        "    gapp = \"%s\";" % rng.choice(["", "R", "reset"]),
        "  }",
        "  return \"<\" + s + FormatString(\"%d\", n) + \">\";",
        "}",
        "",
    ]
    loop = [
        "  u = \"\";",
        "  gapp = \"\";",
        "  t = 0;",
        "  gaw[0] = \"p\";",
        "  gaw[1] = \"\";",
        "  gaw[2] = \"rs\";",
        "  gaw[3] = \"t u\";",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
        "    u += apad(c0 %% %d) + %s;" % (rng.randint(2, 5), rng.choice(["\"w\"", "u", "atag(\"x\", c0)",
                                                                 "gaw[c0 % 4]", "gaw[(c0 + 1) & 3]"])),
        "    gapp += atag(\"%s\", c0 + %d) + \"%s\";" % (rng.choice(["a", "", "td"]), rng.randint(0, 5),
                                                          rng.choice(["|", ""])),
        "    t = t + GetStringLength(u);",
        # (u appended to itself doubles at each turn: cut back, else the
        # text outgrows the memory long before the loop ends.)
        "    if (GetStringLength(u) > 400) {",
        "      u = GetStringSegment(u, 0, 60);",
        "    }",
        "  }",
        "  printf(\"appends %d %d %s %s\\n\", t, GetStringLength(gapp), GetStringSegment(u, 0, 80), gapp);",
    ]
    return lines, loop


def compared_calls_function(seed):
    """Texts of string functions' calls and of built-ins that set their
    text last compared in if, elseif, while and for tests of main's loops
    (with literals, a string local, a global, an element of a global string
    array, another call's text and a join over a call; by every comparison,
    inside && and ||, whose sides are both evaluated: the calls are
    counted; an int function's value beside them), one string function's text appended alone with "+=", and a
    built-in's text last in an appended join. Made from a generator of its
    own, so that the rest of each seed's program stays as it was. Returns
    its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 73)
    ops = ["==", "!=", "<", ">", "<=", ">="]
    lines = [
        "string cg;",
        "string cs;",
        "string cw[4];",
        "int ccalls;",
        "",
        "string cpick(int i) {",
        "  ccalls++;",
        "  if (i %% %d == 0) {" % rng.randint(2, 5),
        "    return \"%s\";" % rng.choice(["", "b", "ab"]),
        "  }",
        "  if (i % 3 == 1) {",
        "    cg = \"%s\";" % rng.choice(["b", "c", ""]),
        "  }",
        "  return GetStringSegment(\"%s\", i %% 4, %d);" % (rng.choice(["abcd", "ba.c", "c.ab"]), rng.randint(1, 2)),
        "}",
        "",
        "int cweight(int n) {",
        "  ccalls++;",
        "  return n %% %d;" % rng.randint(3, 9),
        "}",
        "",
        "string cpad(int n) {",
        "  string s;",
        "  s = \"\";",
        "  while (n > 0) {",
        "    s += \"%s\";" % rng.choice([" ", "."]),
        "    n--;",
        "  }",
        "  ccalls++;",
        "  return s;",
        "}",
        "",
    ]
    def side(k):
        return rng.choice(["\"%s\"" % rng.choice(["", "a", "b", ".", "ab", "c"]), "cs", "cg", "cw[%s]" % k,
                           "cpick(c0 + %d)" % rng.randint(1, 3), "GetStringSegment(cs, 0, 1 + c0 % 3)"])
    def compared(k):
        left = rng.choice(["cpick(c0)", "cpick(c0 + 1)", "cpad(c0 % 3)", "GetStringSegment(\"a.bc\", c0 % 4, 1)",
                           "cpad(c0 % 2) + cpick(c0)"])
        made = "%s %s %s" % (left, rng.choice(ops), side(k))
        return made if rng.random() < 0.5 else "%s %s %s" % (made, rng.choice(["&&", "||"]),
                                                             rng.choice(["c1 > %d" % rng.randint(0, 9),
                                                                         "%s != %s" % ("cpick(c0 + 2)", side(k)),
                                                                         "cweight(c0 + c1) >= %d" % rng.randint(1, 5)]))
    loop = [
        "  ccalls = 0;",
        "  cg = \"b\";",
        "  cw[0] = \"b\";",
        "  cw[1] = \"\";",
        "  cw[2] = \"ab\";",
        "  cw[3] = \".\";",
        "  t = 0;",
        "  u = \"\";",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
        "    c1 = c0 %% %d;" % rng.randint(3, 11),
        "    cs = GetStringSegment(\"ab.c\", c0 % 4, 1);",
        "    if (%s) {" % compared("c0 % 4"),
        "      t += 1;",
        "    } elseif (%s) {" % compared("(c0 + 1) & 3"),
        "      t += 10;",
        "    } else {",
        "      t += 100;",
        "    }",
        "    c2 = 0;",
        "    while ((%s) && c2 < 4) {" % compared("c2 & 3"),
        "      c2++;",
        "    }",
        "    for (c3 = 0; c3 < 5 && (%s); c3++) {" % compared("c3 & 3"),
        "      t += 1000;",
        "    }",
        "    u += cpick(c0 + c2);",
        "    cg += cpad(c1 % 2);" if rng.random() < 0.5 else "    cg += cpad(0) + FormatString(\"%d\", c1);",
        "    if (GetStringLength(cg) > 60) {",
        "      cg = \"\";",
        "    }",
        "  }",
        "  printf(\"compares %d %d %s %s\\n\", t, ccalls, GetStringSegment(u, 0, 80), cg);",
    ]
    return lines, loop


def nested_builtin_texts_function(seed):
    """Built-ins given another built-in's text (one that sets its text
    last, two deep now and then): stored into int and string locals and an
    element of a global string array, measured in an if test, in a function
    called from a loop of main, and written into an HTML cell in main's loop,
    its value taken by nothing. Made from a generator of its own, so that
    the rest of each seed's program stays as it was. Returns its lines and
    main's loop."""
    rng = random.Random(seed * 15485863 + 59)
    inner = rng.choice(["FormatString(\"%d\", n)", "FormatString(\" w%d-%d \", n & 7, n % 3)",
                        "GetStringSegment(s, n % 5, 3)", "TrimString(s)"])
    middle = rng.choice([inner, "TrimString(%s)" % inner, "GetStringSegment(%s, 1, %d)" % (inner, rng.randint(1, 4))])
    lines = [
        "string nested[4];",
        "",
        "int bnest(string s, int n) {",
        "  int k;",
        "  string t;",
        "  k = GetStringLength(%s);" % middle,
        "  t = TrimString(%s);" % inner,
        "  nested[n & 3] = GetStringSegment(%s, 0, %d);" % (inner, rng.randint(1, 5)),
        "  if (FindInString(%s, \"%s\") >= 0) {" % (middle, rng.choice(["1", "w", "-", " "])),
        "    k = k + 100;",
        "  }",
        "  for (n = n %% 5; n < 30; n = n + 1 + GetStringLength(TrimString(%s))) {" % inner,
        "    k = k + n;",
        "  }",
        "  return k * 7 + GetStringLength(t);",
        "}",
        "",
    ]
    loop = [
        "  bh = HTMLCreateWriterObject();",
        "  t = HTMLTableOpen(bh) + HTMLRowOpen(bh);",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
        "    t = t + bnest(\"%s\", c0 + %d);" % (rng.choice(["  pad ", "word", "", "a b"]), rng.randint(0, 5)),
        "    HTMLAddCell(bh, FormatString(\"c%d\", c0 % 4));",
        "  }",
        "  printf(\"bnest %d %s%s%s%s %d\\n\", t, nested[0], nested[1], nested[2], nested[3],"
        " GetStringLength(HTMLWriterToString(bh)));",
    ]
    return lines, loop


def globals_after_calls_function(seed):
    """Int globals read and stored after a call of the statement that may
    hand over (a function keeping a frame, whose rare branch is first taken
    late): stores, compound stores and reads of the globals in main's loop.
    Made from a generator of its own, so that the rest of each seed's
    program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 61)
    rare = rng.randint(20, 45)
    lines = [
        "int gweigh(int i) {",
        "  string s;",
        "  s = FormatString(\"%%d\", i * %d);" % rng.randint(1, 9),
        "  if (i == %d) {" % rare,
        "    return GetStringLength(s) + 100;",
        "  }",
        "  return GetStringLength(s) + i %% %d;" % rng.randint(2, 7),
        "}",
        "",
    ]
    loop = [
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(rare + 1, 60),
        "    g = g %s gweigh(c0);" % rng.choice(["+", "-", "*"]),
        "    h += gweigh(c0 + 1) * %d;" % rng.randint(1, 4),
        "    t = gweigh(c0) + g %% %d;" % rng.randint(2, 100),
        "  }",
        "  printf(\"gweigh %d %d %d\\n\", g, h, t);",
        # (A for loop stepped by a built-in's value.)
        "  for (c0 = 0; c0 < %d; c0 = c0 + GetStringLength(FormatString(\"%%d\", c0 * %d))) {"
        % (rng.randint(50, 400), rng.randint(1, 9)),
        "    t = t + c0 %% %d;" % rng.randint(2, 9),
        "  }",
        "  printf(\"gstep %d %d\\n\", c0, t);",
    ]
    return lines, loop


def float_builtin_returns_function(seed):
    """Float functions returning one built-in's value, given a float
    parameter, a float local worked out before or a float literal, called
    from a loop of main. Made from a generator of its own, so that the rest
    of each seed's program stays as it was. Returns its lines and main's
    loop."""
    rng = random.Random(seed * 15485863 + 59)
    made = rng.choice(["Sine(b)", "Cosine(b)", "SquareRoot(b * b + 1.0)", "ArcCosine(b / (b * b + 1.0))",
                       "Power(b, n %% %d)" % rng.randint(2, 4)])
    lines = [
        "float fret(float a, int n) {",
        "  float b;",
        "  b = a * %s + n;" % rng.choice(["0.5", "1.25", "0.75"]),
        "  return %s;" % made,
        "}",
        "",
        "float fsine(float a) {",
        "  return Sine(%s);" % rng.choice(["a", "0.5", "-1.5"]),
        "}",
        "",
    ]
    loop = [
        "  x = 0.0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
        "    x = x + fret(c0 * 0.1 - 1.0, c0 %% %d) + fsine(c0 * 0.25);" % rng.randint(3, 7),
        "  }",
        "  printf(\"fret %.4f\\n\", x);",
    ]
    return lines, loop


def loop_tests_function(seed):
    """Loops whose tests are no int arithmetic: a for test on a built-in's
    value, on a text compared, on an element of a two-axis table found by
    key, and an if or while test on a built-in given another's text (which
    has no bound form), with break and continue, a for loop stepped by a
    built-in's value, and an int switch on negative cases, in a function
    called from a loop of main. Made from a generator of its own, so that the rest of
    each seed's program stays as it was."""
    rng = random.Random(seed * 15485863 + 43)
    kinds = ["a", "b", "skip"]
    lines = ["string lt[][];", "", "int ltest(int n) {", "  int i, t;", "  string s;", "  t = n;"]
    tests = [
        "i < ArrayGetAxisDepth(lt)",
        "i < GetStringLength(FormatString(\"%%d\", n * %d))" % rng.randint(1, 999),
        "lt[i %% %d][\"kind\"] != \"%s\" && i < %d" % (rng.randint(1, 6), rng.choice(kinds), rng.randint(2, 9)),
    ]
    rng.shuffle(tests)
    for test in tests[:rng.randint(1, 3)]:
        lines += [
            "  for (i = 0; %s; i++) {" % test,
            "    t = t * 3 % 100003 + i;",
            "    if (lt[i %% 6][\"kind\"] == \"%s\") {" % rng.choice(kinds),
            "      %s;" % rng.choice(["continue", "break", "t = t + 7"]),
            "    }",
            "    if (GetStringLength(FormatString(\"%%d%%d\", t, i)) > %d) {" % rng.randint(2, 7),
            "      t = t - %d;" % rng.randint(1, 50),
            "    }",
            "  }",
            "  t = t + i;",
        ]
    # A for loop stepped by a built-in's value, with a continue.
    lines += [
        "  for (i = 0; i < %d; i = i + GetStringLength(lt[i %% 6][\"kind\"])) {" % rng.randint(0, 40),
        "    if (i %% %d == 1) {" % rng.randint(2, 5),
        "      continue;",
        "    }",
        "    t = t * 5 % 100003 + i;",
        "  }",
    ]
    # An int switch on negative cases beside positive ones.
    lines += ["  switch (t %% %d - %d) {" % (rng.randint(3, 13), rng.randint(0, 8))]
    labels = rng.sample(range(-8, 5), rng.randint(2, 6))
    default_at = rng.randint(0, len(labels)) if rng.random() < 0.6 else -1
    for k, label in enumerate(labels):
        if k == default_at:
            lines += ["  default:", "    t = t + 3;"]
        lines += ["  case %d:" % label, "    t = t * %d %% 100003 + %d;" % (rng.randint(2, 5), abs(label) + 1)]
        if rng.random() < 0.6:
            lines += ["    break;"]
    lines += ["  }"]
    lines += [
        "  for (s = \"\"; s != \"%s\"; s = s + \"x\") {" % ("x" * rng.randint(0, 4)),
        "    t = t + GetStringLength(s);",
        "  }",
        "  while (GetStringLength(FormatString(\"%%d\", t)) < %d) {" % rng.randint(1, 6),
        "    t = t * 7 + 1;",
        "  }",
        "  return t % 1000003;",
        "}",
        "",
    ]
    return lines


def rare_calls_function(seed):
    """A function whose branches are first taken on calls past its code's
    first making (after its 8th call, some after its 64th), more of them
    than its code is made again for, each branch's effect read by the calls
    after it; an int, float or void function. Made from a generator of its
    own."""
    rng = random.Random(seed * 15485863 + 47)
    result = rng.choice(["int", "float", "void"])
    lines = ["int rare_seen;", "", "%s rare(int n) {" % result, "  int a;", "  a = n %% %d;" % rng.randint(2, 9)]
    turns = sorted(rng.sample(range(5, 140), rng.randint(3, 8)))
    for k, turn in enumerate(turns):
        lines += [
            "  %s (n == %d) {" % ("if" if k == 0 else "} elseif", turn),
            "    %s;" % rng.choice(["a = a + %d" % rng.randint(1, 99), "rare_seen = rare_seen * 3 + a",
                                     "a = a * rare_seen % 17", "rare_seen = rare_seen + 1"]),
        ]
    lines += ["  }"]
    if rng.random() < 0.5:
        lines += ["  if (n %% %d == 0) {" % rng.randint(11, 40), "    a = a - 1;", "  }"]
    if result == "int":
        lines += ["  return a + rare_seen;"]
    elif result == "float":
        lines += ["  return a * 0.5 + rare_seen;"]
    else:
        lines += ["  rare_seen = rare_seen + a;"]
    lines += ["}", ""]
    call = "rare(c0);" if result == "void" else "t = t + rare(c0);" if result == "int" else "x = x + rare(c0);"
    loop = [
        "  t = 0;",
        "  x = 0.0;",
        "  rare_seen = 0;",
        "  for (c0 = 0; c0 < 150; c0++) {",
        "    %s" % call,
        "  }",
        "  printf(\"rare %d %.2f %d\\n\", t, x, rare_seen);",
    ]
    return lines, loop


def text_elements_function(seed):
    """Tests comparing elements of string arrays with texts, joins of them
    and characters stored into the joined text: a two-axis table found by
    key (a literal, a string parameter, a string global), a table of the
    frame by int subscripts, elements of a list against each other, by
    every comparison operator, in if and elseif chains and while and for
    tests (beside ints under && and ||), sometimes past a table's end (which
    grows it) or by a key no row has; characters at and past the text's
    end, wrapped into a character; built-ins given string globals; an int
    function returning one built-in's value. Made
    from a generator of its own, so that the rest of each seed's program
    stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 67)
    words = ["a", "b", "skip", "", "b2"]
    ops = ["==", "!=", "<", ">", "<=", ">="]
    rows = rng.randint(3, 6)
    lines = ["string et[][];", "string ew[];", "string ekey;", "string eg;", "",
             "int ewidth(string s, int k) {", "  return %s;" % rng.choice(
                 ["GetStringLength(s)", "FindInString(s, \"b\")", "GetStringLength(GetStringSegment(s, k % 4, 2))"]),
             "}", "", "int etest(int n, string key) {",
             "  int i, j, t;", "  string js;", "  string ec[3][4];", "  t = n;"]
    lines += [
        "  for (i = 0; i < 3; i++) {",
        "    for (j = 0; j < 4; j++) {",
        "      ec[i][j] = FormatString(\"%%c\", 97 + (i * %d + j * %d + n) %% 6);" % (rng.randint(1, 7), rng.randint(1, 7)),
        "    }",
        "  }",
    ]
    key = lambda: rng.choice(["\"kind\"", "\"name\"", "key", "ekey"])
    def compared():
        return rng.choice([
            "et[i %% %d][%s] %s \"%s\"" % (rng.randint(1, rows + 2), key(), rng.choice(ops), rng.choice(words)),
            "ec[i %% 3][n %% 4] %s \"%s\"" % (rng.choice(ops), rng.choice(["a", "c", "f"])),
            "ew[i %% %d] %s ew[(i + 1) %% %d]" % (rng.randint(1, 6), rng.choice(ops), rng.randint(1, 6)),
            "\"%s\" %s et[n %% %d][%s]" % (rng.choice(words), rng.choice(ops), rows, key()),
            "ec[n %% 3][i %% 4] %s key" % rng.choice(ops),
        ])
    for k in range(rng.randint(2, 4)):
        shape = rng.choice(["if", "for", "while"])
        if shape == "if":
            lines += ["  for (i = 0; i < %d; i++) {" % rng.randint(2, 9),
                      "    if (%s) {" % compared(), "      t = t * 3 % 100003 + i;",
                      "    } elseif (%s %s i > %d) {" % (compared(), rng.choice(["&&", "||"]), rng.randint(0, 5)),
                      "      %s;" % rng.choice(["t = t + 11", "continue", "break"]),
                      "    } else {", "      t = t - 1;", "    }", "  }"]
        elif shape == "for":
            lines += ["  for (i = 0; i < %d && %s; i++) {" % (rng.randint(1, 9), compared()),
                      "    t = t + i * %d;" % rng.randint(1, 9), "  }", "  t = t + i;"]
        else:
            lines += ["  i = 0;", "  while (%s || i < %d) {" % (compared(), rng.randint(0, 4)),
                      "    i++;", "    if (i > %d) {" % rng.randint(3, 12), "      break;", "    }", "  }",
                      "  t = t * 7 % 100003 + i;"]
    # Joins of such elements, stored and measured, or the same elements
    # joined onto the text one by one ("js += ec[i % 3][j]").
    lines += ["  js = \"\";", "  for (i = 0; i < %d; i++) {" % rng.randint(1, rows + 2)]
    joined = (rng.randint(1, rows + 2), key(), rng.choice(["-", "", ","]), rng.choice(["i % 3", "2"]))
    if rng.random() < 0.5:
        lines += ["    js = js + et[i %% %d][%s] + \"%s\" + ec[i %% 3][(i + n) %% 4] + ew[%s];" % joined]
    else:
        lines += ["    js += et[i %% %d][%s];" % joined[:2], "    js += \"%s\";" % joined[2],
                  "    js += ec[i % 3][(i + n) % 4];", "    js += ew[%s];" % joined[3],
                  "    ec[i %% 3][n %% 4] += %s;" % rng.choice(["\"+\"", "ew[i % 3]", "js"])]
    lines += ["  }", "  t = t + GetStringLength(js) * %d;" % rng.randint(1, 9)]
    # Texts stored into such elements (a key made by the store).
    lines += ["  et[%d][%s] = \"%s\" + ew[n %% %d];" % (rng.randint(0, rows - 1), rng.choice(["key", "ekey", "\"tag\""]),
                                                       rng.choice(words), rows),
              "  ec[n %% 3][%s] = et[0][\"name\"] + js;" % rng.choice(["n % 4", "1"])]
    # Built-ins given string globals, one's text stored into a global.
    lines += ["  eg = GetStringSegment(ekey, n %% %d, %d);" % (rng.randint(1, 4), rng.randint(1, 3)),
              "  t = t + GetStringLength(eg) * %d + FindInString(ekey, eg);" % rng.randint(1, 9),
              "  t = t + ewidth(js, n) * %d + ewidth(key, n);" % rng.randint(1, 9)]
    # Characters stored into it (past its end too) and read back.
    lines += ["  js[%s] = %d + n %% 26;" % (rng.choice(["0", "n % 3", "GetStringLength(js)", "t % 5"]),
                                           rng.choice([0, 65, 97, 200])),
              "  js[0] %s %d;" % (rng.choice(["+=", "-=", "="]), rng.randint(0, 300)),
              "  t = t + js[0] + js[1] * 3 + GetStringLength(js);"]
    lines += ["  return t;", "}", ""]
    loop = [
        "  for (c0 = 0; c0 < %d; c0++) {" % rows,
        "    et[c0][\"kind\"] = \"%s\";" % rng.choice(words),
        "    et[c0][\"name\"] = FormatString(\"b%d\", c0 % 3);",
        "    ew[c0] = et[c0][\"name\"];",
        "  }",
        "  ekey = \"%s\";" % rng.choice(["kind", "name", "none"]),
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(70, 150),
        "    t = (t + etest(c0, \"%s\")) %% 1000003;" % rng.choice(["kind", "name", "b1", "colour"]),
        "  }",
        "  printf(\"etest %d %d\\n\", t, ArrayGetAxisDepth(et));",
    ]
    return lines, loop


def late_records_function(seed):
    """Int, dword and void functions of a text argument whose calls keep
    their value as a number: one measures the text and calls a function of
    ints on some arguments, one is a dword past an int's top, a void one
    returns early on long texts, and a late branch of one is first reached
    after many calls; the measuring one divides by zero at one argument now
    and then. Called from a loop into a local, an expression and alone in
    a statement, with elements, literals and a local. Made from a generator
    of its own, so that the rest of each seed's program stays as it was.
    Returns its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 89)
    late = rng.randint(40, 120)
    lines = [
        "int ln, lm;",
        "",
        "int lnext(int n) {",
        "  ln = ln + n %% %d;" % rng.randint(3, 9),
        "  return ln;",
        "}",
        "",
        "int lgauge(string w, int n) {",
        "  int m;",
        "  m = GetStringLength(w);",
        "  if (n > %d) {" % rng.randint(3, 12),
        "    m = m + lnext(n);",
        "  }",
        "  if (ln > %d) {" % (late * 2),
        "    lm = lm + 1;",
        "  }",
        "  return m * 3 / (%d - n);" % rng.randint(16, 60),
        "}",
        "",
        "dword lweight(string w) {",
        "  return 4000000000 + GetStringLength(w) * %d;" % rng.randint(1, 9),
        "}",
        "",
        "void lcount(string w) {",
        "  if (GetStringLength(w) > %d) {" % rng.randint(2, 6),
        "    lm = lm + 2;",
        "    return;",
        "  }",
        "  ln = ln + 1;",
        "}",
        "",
    ]
    loop = [
        "  ln = 0;",
        "  lm = 0;",
        "  t = 0;",
        "  dw = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(late + 20, 260),
        "    t = (t + lgauge(tl[c0 & 7], c0 %% %d) * %d) %% 100003;" % (rng.randint(8, 24), rng.randint(1, 5)),
        "    lgauge(\"%s\", c0 & 7);" % rng.choice(["", "ab", "words"]),
        "    dw = lweight(tl[(c0 + 3) & 7]);",
        "    lcount(tl[c0 & 7]);",
        "  }",
        "  printf(\"lgauge %d %d %d %u\\n\", t, ln, lm, dw);",
    ]
    return lines, loop


def deferred_calls_function(seed):
    """Functions of int parameters that make user calls, whose frames are
    taken only when something needs them: void and int callees that read
    the globals their caller stored just before the call, a recursion, a
    string global, a text literal and a string local given to a callee, a
    text stored into a string global and into a string local, and later in
    the same call a statement that needs the frame (a join stored, a
    built-in's text, a float), inside loops whose rare way is taken late.
    Made from a generator of its own, so that the rest of each seed's
    program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 71)
    rare = rng.randint(10, 70)
    lines = [
        "int dx, dy, dn;",
        "string dg;",
        "",
        "void dstep(int w) {",
        "  dx = dx + w * dy %% %d;" % rng.randint(3, 17),
        "}",
        "",
        "int dread(int k) {",
        "  return dx %% %d + dy * k;" % rng.randint(5, 50),
        "}",
        "",
        "int dlen(string s) {",
        "  return GetStringLength(s) + dn;",
        "}",
        "",
        "string dname(int n) {",
        "  if (n %% %d == 0) {" % rng.randint(2, 5),
        "    return \"even\";",
        "  }",
        "  return \"odd\";",
        "}",
        "",
        "int ddeep(int n) {",
        "  if (n < 1) {",
        "    return dread(n);",
        "  }",
        "  dy = dy + 1;",
        "  return n + ddeep(n - %d);" % rng.randint(1, 3),
        "}",
        "",
        "int dplace(int w) {",
        "  int i, t;",
        "  string own;",
        "  t = w;",
    ]
    body = [
        ["  dy = w %% %d;" % rng.randint(2, 9), "  dstep(w);", "  t = t + dread(w);"],
        ["  t = t + ddeep(w %% %d);" % rng.randint(2, 6)],
        ["  t = t + dlen(dg) + dlen(\"%s\");" % rng.choice(["", "ab", "word"])],
        ["  dg = dname(w);", "  t = t + GetStringLength(dg);"],
        ["  for (i = 0; i < w %% %d; i++) {" % rng.randint(2, 7), "    dstep(i);", "    t = t + dread(i) % 7;", "  }"],
    ]
    rng.shuffle(body)
    for part in body:
        lines += part
    # Late and rare: a statement that needs the frame, after calls made
    # without it.
    lines += [
        "  if (w == %d || w %% %d == 0) {" % (rare, rng.randint(20, 90)),
        "    own = dname(w + 1);",
        "    own = own + \"/\" + FormatString(\"%d\", t % 100);",
        "    t = t + dlen(own);",
        "  }",
        "  if (w %% %d == 1) {" % rng.randint(3, 11),
        "    own = \"x\";",
        "    t = t + dlen(own) * %d;" % rng.randint(2, 5),
        "  }",
        "  return t % 100003;",
        "}",
        "",
        "void dvoid(int w) {",
        "  dstep(w);",
        "  dn = dn + dread(w) % 3;",
        "  if (dx > %d) {" % rng.randint(100, 900),
        "    dx = 0;",
        "    dg = dname(dn);",
        "  }",
        "}",
        "",
    ]
    loop = [
        "  dx = 0;",
        "  dy = 1;",
        "  dn = 0;",
        "  dg = \"start\";",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(rare + 1, 120),
        "    t = (t + dplace(c0)) % 1000003;",
        "    dvoid(c0 %% %d);" % rng.randint(3, 20),
        "  }",
        "  printf(\"dplace %d %d %d %d %s\\n\", t, dx, dy, dn, dg);",
    ]
    return lines, loop


def wide_statements(rng, d, q, r, k, m, f, count):
    """Statements over a dword (d) and a qword (q) beside ints (r, k, m:
    k and m are only read, k being the loop's counter) and a float (f):
    stores that wrap at 2^32 (a negative value quietly, a
    value past the top warned of) and at 2^64, compound stores, increments,
    shifts (a qword's right shift is logical), bit operations, signed
    comparisons of qwords, conversions to and from the float and between
    the two widths, and a while loop that runs down a dword."""
    made = []
    choices = [
        "%s = ((%s ^ (%s + %s)) * 16777619) & 0xFFFFFFFF;" % (d, d, k, m),
        "%s = %s * 31 + %s;" % (d, d, k),
        "%s = %s - %s * 7;" % (d, d, k),
        "%s = %s - %d;" % (d, m, rng.randint(0, 60)),
        "%s += %s;" % (d, m),
        "%s -= %d;" % (d, rng.randint(1, 9)),
        "%s++;" % d,
        "--%s;" % d,
        "%s ^= %s;" % (d, k),
        "%s = (%s << 5) | (%s >> 27);" % (d, d, d),
        "%s = ((%s << 5) | (%s >> 27)) & 0xFFFFFFFF;" % (d, d, d),
        "%s = ~%s;" % (d, d),
        "%s = %s;" % (d, q),
        "%s = %s / 7 + %s %% 5;" % (d, d, d),
        "%s = %s ^ (%s << 13);" % (q, q, q),
        "%s = %s ^ (%s >> 7);" % (q, q, q),
        "%s = %s ^ (%s << 17);" % (q, q, q),
        "%s = %s ^ %s;" % (q, q, d),
        "%s = %s * 6364136223846793005 + 1442695040888963407;" % (q, q),
        "%s -= %s;" % (q, d),
        "%s++;" % q,
        "%s = %s >> %d;" % (q, q, rng.randint(1, 63)),
        "%s = %s * %s;" % (q, d, d),
        "%s = %s %% 1000003;" % (q, q),
        "%s = %s + (%s & 255);" % (r, r, d),
        "%s = %s ^ (%s & 65535);" % (r, r, q),
        "%s = (%s >> 40) + %s;" % (r, q, k),
        "if (%s > 0) {\n    %s++;\n  } else {\n    %s--;\n  }" % (q, r, r),
        "if (%s < %s) {\n    %s = %s + 0xF0000000;\n  }" % (d, rng.choice(["1000000000", "4000000000", m]), d, d),
        "%s = %s + (%s > %s);" % (r, r, d, q),
        "while (%s > 4000000000) {\n    %s = %s - 123456789;\n  }" % (d, d, d),
        "%s = %s * 0.5 + %s;" % (f, d, f),
        "%s = %s;" % (f, q),
        "%s = %s * 3.0;" % (d, f),
        "%s = %s + %s;" % (r, r, rng.choice([d, q])),
    ]
    for _ in range(count):
        made.append(rng.choice(choices))
    return made


def wide_bits_function(seed):
    """A qword function of a qword, a dword and an int: the bitwise
    operators and shifts over registers and literals on either side (a
    literal on the left of &, | and ^; a shift by a register, by a count
    past 63 or below 0), a qword's ">>" (logical) beside its ">>="
    (arithmetic), compound bitwise stores of each width, and a qword stored
    into the dword (wrapped). From a generator of its own, so that the rest
    of each seed's program stays as it was."""
    rng = random.Random(seed * 7919 + 149)
    choices = [
        "x = x ^ (x << %d);" % rng.randint(1, 63),
        "x = x ^ (x >> (n & 63));",
        "x >>= %d;" % rng.randint(1, 63),
        "x = (%s & x) ^ y;" % rng.choice(["0xF0F0", "255", "0x7FFFFFFFFFFFFFFF"]),
        "x = x | (1 << (n & 31));",
        "x |= y;",
        "x ^= %s;" % rng.choice(["y", "r", "0x5555555555555555"]),
        "y = (y << (n & 7)) | (y >> (32 - (n & 7)));",
        "y = %s | y;" % rng.choice(["0x80000000", "1", "0xF0"]),
        "y = y ^ x;",
        "y &= 0xFFFF;",
        "y = y >> (n - 60);",
        "r = (r + (n << 70) + (r >> (0 - n))) & 0xFFFFF;",
        "r = (%d ^ r) | (n & 3);" % rng.randint(0, 65535),
        "r ^= n;",
        "r = (r << 1) >> 1;",
        "r >>= 1;",
    ]
    lines = ["qword wbits(qword x, dword y, int n) {", "  int r;", "  r = n;"]
    lines += ["  " + rng.choice(choices) for _ in range(rng.randint(4, 9))]
    lines += ["  return x ^ y ^ r;", "}", ""]
    return lines


def wide_function(seed):
    """A function with dword and qword locals (hashes, xorshift steps,
    wrapped stores) called from a loop of main, so that it runs on register
    code after its first calls, and a loop of main over main's own dword
    and qword locals, entered on the machine in main's frame. Made from a
    generator of its own, so that the rest of each seed's program stays as
    it was."""
    rng = random.Random(seed * 7919 + 131)
    lines = ["int stir(int n, int m) {", "  dword d;", "  qword q;", "  int r;", "  int k;", "  float f;",
             "  d = %s;" % rng.choice(["2166136261", "4294967295", "0", "m"]),
             "  q = %s;" % rng.choice(["88172645463325252", "0xFFFFFFFFFFFFFFFD", "m", "0"]),
             "  r = 0;", "  f = 0.5;", "  for (k = 0; k < n; k++) {"]
    lines += ["    " + line.replace("\n", "\n  ") for line in wide_statements(rng, "d", "q", "r", "k", "m", "f",
                                                                                rng.randint(3, 8))]
    # Functions of dword and qword parameters and results, called from
    # stir's loop (register code to register code) and from main's loop:
    # each argument fitted to its parameter's type (a negative one, or a
    # qword's into a dword, wrapped quietly), each result to the
    # function's (a dword's past its top cut with a warning). From a
    # generator of their own, so that stir's statements stay as they were.
    wide_rng = random.Random(seed * 7919 + 137)
    wide_calls = ["dword wmix(dword a, qword b, int n) {", "  int r;", "  float f;", "  r = n;", "  f = 0.25;"]
    wide_calls += ["  " + line for line in wide_statements(wide_rng, "a", "b", "r", "n", "n", "f",
                                                          wide_rng.randint(2, 5))]
    # (Given to built-ins as the variables, of their types.)
    wide_calls += ["  r = r + GetStringLength(FormatString(\"%s\", a, b));" % wide_rng.choice(["%u %X", "%d-%u", "%X"])]
    wide_calls += ["  return a + %s;" % wide_rng.choice(["(b & 0xFFFF)", "r", "b", "(r & 255)"]), "}", "",
                   "qword wstep(qword x, dword y) {",
                   "  x = x ^ y;",
                   "  x = x * %s;" % wide_rng.choice(["1099511628211", "6364136223846793005", "31"]),
                   "  return x ^ (x >> %d);" % wide_rng.randint(1, 40), "}", ""]
    lines = wide_calls + wide_bits_function(seed) + lines
    lines += ["    r = r + (wmix(d, q, k) & 4095);", "    q = wstep(q, k - %d);" % wide_rng.randint(1, 9)]
    lines += ["    q = q ^ wbits(q, d, k);"]
    lines += ["  }", "  return r + (d & 65535) + (q & 1023);", "}", ""]
    loop = ["  t = 0;", "  for (c0 = 0; c0 < 70; c0++) {",
            "    t = (t * 7 + stir(c0 %% 13 + 1, c0 - %d)) %% 1000003;" % rng.randint(0, 40), "  }",
            "  printf(\"stir %d\\n\", t);",
            "  dw = %s;" % rng.choice(["2166136261", "1", "4294967290"]), "  w = %s;" % rng.choice(["88172645463325252", "1"]),
            "  c2 = 0;", "  y = 0.25;",
            "  for (c0 = 0; c0 < 50; c0++) {"]
    loop += ["    " + line.replace("\n", "\n  ") for line in wide_statements(rng, "dw", "w", "c2", "c1", "c0", "y",
                                                                               rng.randint(3, 8))]
    loop += ["    dw = wmix(dw, w, c0);", "    w = wstep(w, dw);", "    w = w ^ wbits(w, dw, c0);"]
    loop += ["  }", "  printf(\"wide %u %X %d %.1f\\n\", dw, w, c2, y);"]
    return lines, loop


def wide_elements_function(seed):
    """A function counting into a local dword array, summing into a local
    qword array and a two-axis dword array, and changing a global dword
    array ("++", "--", compound and plain stores of an element read back,
    a dword element wrapped at 2^32: a negative value quietly, a value past
    the top warned of), called from a loop of main so that it runs on
    register code after its first calls. From a generator of its own, so
    that the rest of each seed's program stays as it was."""
    rng = random.Random(seed * 7919 + 139)
    choices = [
        "wc[b]++;",
        "wc[b]--;",
        # (A prefix step of an element is no statement of its own: its
        # value is stored.)
        "h = ++wc[k & 7];",
        "wc[b] += m;",
        "wc[b] = wc[b] + h;",
        "wc[b & 3] -= k;",
        "wc[b] = wc[b] * 3;",
        "wc[b] = m - %d;" % rng.randint(30, 60),
        "wc[b] = 4294967296 + k;",
        "ws[b & 3] += h;",
        "ws[k & 3] = ws[k & 3] * 31 + wc[b];",
        "ws[b & 3]--;",
        "wt[k & 1][b & 3] += 1;",
        "wt[k & 1][b & 3] = wt[k & 1][b & 3] - m;",
        "wbins[b] += %d;" % rng.randint(1, 9),
        "wbins[b] = wbins[b] - m;",
        "h = h + wc[b];",
        "h = h ^ ws[b & 3];",
    ]
    lines = ["dword wbins[8];", "", "int tally_wide(int n, int m) {", "  dword wc[8];", "  qword ws[4];",
             "  dword wt[2][4];", "  dword h;", "  int k;", "  int b;",
             "  h = %s;" % rng.choice(["2166136261", "4294967295", "0", "m"]),
             "  for (k = 0; k < n; k++) {",
             "    h = (h * 16777619 + k + m) & 0xFFFFFFFF;", "    b = h >> 29;"]
    lines += ["    " + rng.choice(choices) for _ in range(rng.randint(3, 8))]
    # Such elements where a float is wanted (a dword's and a qword's read
    # unsigned), in a float statement and a test, from a generator of their
    # own so that the statements above stay as they were.
    float_rng = random.Random(seed * 7919 + 151)
    float_choices = [
        "f = f * 0.5 + wc[b] * %s;" % float_rng.choice(["0.25", "1.5", "0.001"]),
        "f = f + ws[k & 3] / %s;" % float_rng.choice(["1000000000000.0", "3.0"]),
        "f = wt[k & 1][b & 3] * 0.5 - wbins[b] / 7.0 + f * 0.25;",
        "f = f + wc[k & 7] - ws[b & 3] * 0.000001;",
        "if (wc[b] * 1.0 > f) {\n      f = f + 1.0;\n    }",
    ]
    lines[lines.index("  int b;") + 1:lines.index("  int b;") + 1] = ["  float f;"]
    lines[lines.index("  for (k = 0; k < n; k++) {"):lines.index("  for (k = 0; k < n; k++) {")] = ["  f = 0.5;"]
    lines += ["    " + float_rng.choice(float_choices) for _ in range(float_rng.randint(1, 3))]
    # (A comparison of floats is a float, which an int function may not
    # return as part of its value: it is taken into an int first.)
    lines += ["  }", "  k = f > 100.0;",
              "  return (wc[%d] & 65535) + (ws[%d] & 1023) + (wt[1][%d] & 255) + (wbins[%d] & 255) + k;" %
              (rng.randint(0, 7), rng.randint(0, 3), rng.randint(0, 3), rng.randint(0, 7)), "}", ""]
    loop = ["  t = 0;", "  for (c0 = 0; c0 < 40; c0++) {",
            "    t = (t * 7 + tally_wide(c0 %% 11 + 1, c0 - %d)) %% 1000003;" % rng.randint(0, 40), "  }",
            "  printf(\"wide elements %d %u\\n\", t, wbins[3]);"]
    return lines, loop


def float_calls_function(seed):
    """Float values through calls and loops: a void function of float and int
    parameters called as its statement (given float locals, literals and
    expressions, ending early now and then), float functions called in if,
    elseif, while and for tests and stored into a float global, and for
    loops over a float begun, tested and stepped in several ways ("++" and
    "--" among them). Made from a generator of its own, so that the rest of
    each seed's program stays as it was. Returns its lines and main's
    loop."""
    rng = random.Random(seed * 15485863 + 67)
    cut = rng.randint(3, 9)
    lines = [
        "float fcsum;",
        "float fcg;",
        "",
        "void fcadd(float a, int n, float b) {",
        "  if (n %% %d == 0) {" % cut,
        "    return;",
        "  }",
        "  fcsum = fcsum + a * %s - b;" % rng.choice(["0.5", "1.25", "(-0.75)"]),
        "}",
        "",
        "float fcurve(float a, float c) {",
        "  return (a - %s) * a - c;" % rng.choice(["1.5", "0.25", "2.0"]),
        "}",
        "",
        "float fcbound(int k) {",
        "  return %s + k %% %d;" % (rng.choice(["1.0", "2.5", "-0.5"]), rng.randint(2, 6)),
        "}",
        "",
    ]
    step = rng.choice(["x = x + 0.5", "x = x + y", "x++", "x = x + (fcbound(c0) + 2.0) * 0.25"])
    down = rng.choice(["x--", "x = x - 0.75", "x = x - y * 2.0"])
    test = rng.choice(["fcurve(x, y) > 0.0", "fcurve(x, y) * fcurve(y, x) < 1.0", "fcurve(fcurve(x, 0.5), y) >= 0.0"])
    loop = [
        "  y = %s;" % rng.choice(["0.5", "0.25", "1.5"]),
        "  fcg = 0.0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
        "    fcadd(c0 * 0.5, c0, y);",
        "    fcadd(%s, c0 + 1, 0.125);" % rng.choice(["y", "1.5", "y * c0 - 2.0"]),
        "    for (x = %s; x < fcbound(c0); %s) {" % (rng.choice(["-2.0", "y", "c0 * 0.1"]), step),
        "      if (%s) {" % test,
        "        fcg = fcg + fcurve(x, 0.5);",
        "      } elseif (fcurve(y, x) < %s) {" % rng.choice(["0.0", "-1.0", "2.0"]),
        "        fcg = fcurve(x, y) + fcg * 0.5;",
        "      } else {",
        "        fcsum = fcsum - 0.25;",
        "      }",
        "    }",
        "    for (x = fcbound(c0); x > -2.0; %s) {" % down,
        "      fcsum = fcsum + x * 0.125;",
        "    }",
        "    x = 0.25;",
        "    while (fcurve(x, -1.0) < %s) {" % rng.choice(["20.0", "60.0", "5.0"]),
        "      x = x * 1.5 + 0.25;",
        "    }",
        "    fcsum = fcsum + x;",
        "  }",
        "  printf(\"fcalls %.4f %.4f\\n\", fcsum, fcg);",
        "  x = 1.0;",
        "  y = 0.5;",
    ]
    return lines, loop


def resumed_calls_function(seed):
    """Statements with something that may fail after a call of theirs, which
    the operation list takes over at that rule when it does: float calls'
    values stored into elements of one and two axes (compound stores among
    them), float divisions by a call's value, a float global read after a
    call that keeps a frame; switches on calls' values; and if, elseif and
    while tests calling functions whose code may hand over (an int division,
    a frame of its own). Made from a generator of its own, so that the rest
    of each seed's program stays as it was; nothing in it fails. Returns its
    lines and main's loop."""
    rng = random.Random(seed * 15485863 + 71)
    modulus = rng.randint(3, 6)
    lines = [
        "float rsw[8];",
        "float rsg[3][4];",
        "float rsum;",
        "int rst;",
        "",
        "float rshalf(float a) {",
        "  return a * %s;" % rng.choice(["0.5", "1.25", "(-0.75)"]),
        "}",
        "",
        "float rskeep(float a) {",
        "  float own[2];",
        "  own[1] = a + %s;" % rng.choice(["0.5", "2.0", "1.25"]),
        "  return own[1];",
        "}",
        "",
        "int rskind(int i) {",
        "  return i %% %d;" % modulus,
        "}",
        "",
        "int rslow(int n, int d) {",
        "  return n / d;",
        "}",
        "",
        "int rsband(int i) {",
        "  int k;",
        "  if (rslow(i, %d) > %d) {" % (rng.randint(2, 9), rng.randint(10, 200)),
        "    return 1;",
        "  } elseif (rslow(i, 3) == %d) {" % rng.randint(0, 9),
        "    return 2;",
        "  }",
        "  k = 0;",
        "  while (rslow(i, %d) > k) {" % rng.choice([100, 300, 1000]),
        "    k = k + 2;",
        "  }",
        "  return k;",
        "}",
        "",
        "float rsratio(float a, float b) {",
        "  return rshalf(a) / rskeep(b);",
        "}",
        "",
    ]
    store = rng.choice(["rsw[c0 %% 8] = rshalf(x) + %s;", "rsw[(c0 + 1) %% 8] += rshalf(y) * %s;",
                        "rsw[c0 %% 8] = rshalf(rsw[(c0 + 1) %% 8]) - %s;"]) % rng.choice(["1.0", "0.25", "3.5"])
    cases = [
        "    switch (rskind(c0)%s) {" % rng.choice(["", " + rskind(c0 + 1)", " * 2 - 1"]),
        "      case 0:",
        "        rst = rst + 1;",
        "      case 1:",
        "        rst = rst + 10;",
        "        break;",
        "      case %d:" % rng.randint(2, 4),
        "        rst = rst - 3;",
        "        break;",
        "      default:",
        "        rst = rst + 100;",
        "    }",
    ]
    loop = [
        "  rsum = 0.0;",
        "  rst = 0;",
        "  x = %s;" % rng.choice(["0.5", "1.5", "-2.0"]),
        "  y = 0.25;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(30, 80),
        "    " + store,
        "    rsg[c0 %% 3][(c0 + 1) %% 4] %s rskeep(c0 * 0.5);" % rng.choice(["=", "+=", "-="]),
        "    y = rshalf(c0 * 0.25) / rskeep(c0 * 0.5);",
        "    y = y + rsratio(x, c0 * 0.125) + c0 / %d;" % rng.randint(2, 7),
        "    rsum = rskeep(y) + rsum;",
    ] + cases + [
        "    if (rskeep(y) > %s) {" % rng.choice(["1.0", "2.5", "4.0"]),
        "      rsum = rsum + 1.0;",
        "    } elseif (rshalf(y) * 2.0 < %s) {" % rng.choice(["0.0", "1.0", "-1.0"]),
        "      rsum = rsum - 0.5;",
        "    }",
        "    rst = rst + rsband(c0 * %d);" % rng.randint(3, 40),
        "  }",
        "  printf(\"resumed %.4f %.4f %.4f %.4f %d\\n\", rsum, rsw[3], rsg[1][2], y, rst);",
        "  x = 1.0;",
        "  y = 0.5;",
    ]
    return lines, loop


def text_moves_function(seed):
    """String array elements moved and compared in loops: pairs of a global
    list swapped through a string local in a while loop whose body is an
    if/elseif/else ending with break, elements moved between the global
    list, a list of the frame, a global table, a cube of the frame and a
    dynamic list grown by the moves, by
    literal, local and computed subscripts, compared with each other, with
    locals and with literals, texts longer than an element held before
    stored into it, and the frame's list sorted by insertion; the lists'
    depths read after. Made from a generator of its own, so that the rest
    of each seed's program stays as it was. Returns its lines and main's
    loop."""
    rng = random.Random(seed * 15485863 + 71)
    ops = ["==", "!=", "<", ">", "<=", ">="]
    limit = rng.randint(4, 9)
    sub = lambda: rng.choice(["i", "i + 1", "(i + k) %% %d" % limit, str(rng.randint(0, limit)), "k"])
    def moved():
        return rng.choice([
            "tmg[%s] = tmg[%s];" % (sub(), sub()),
            "tml[%s] = tmg[%s];" % (sub(), sub()),
            "tmg[%s] = tml[%s];" % (sub(), sub()),
            "s = tml[%s];" % sub(),
            "tml[%s] = s;" % sub(),
            "tmd[(n + i) %% %d] = tmg[%s];" % (rng.randint(5, 40), sub()),
            "tml[%s] = tmd[i];" % sub(),
            "tml[%s] = tml[%s] + \"%s\";" % (sub(), sub(), rng.choice(["x", "-a-longer-tail"])),
            "tmg[%s] = u;" % sub(),
            "tmt[(%s) %% 4][%s] = tmt[(%s) %% 4][%s];" % (sub(), sub(), sub(), sub()),
            "s = tmt[k %% 4][%s];" % sub(),
            "tmt[(%s) %% 4][%s] = s;" % (sub(), sub()),
            "tml[%s] = tmc[i %% 2][k %% 3][(%s) %% 4];" % (sub(), sub()),
            "tmc[k %% 2][i %% 3][(%s) %% 4] = tmt[i %% 4][%s];" % (sub(), sub()),
        ])
    def compared():
        return rng.choice([
            "tmg[%s] %s tmg[%s]" % (sub(), rng.choice(ops), sub()),
            "tml[%s] %s s" % (sub(), rng.choice(ops)),
            "s %s tmg[%s]" % (rng.choice(ops), sub()),
            "tml[%s] %s \"%s\"" % (sub(), rng.choice(ops), rng.choice(["m3", "", "m10"])),
            "tmt[i %% 4][%s] %s tmt[k %% 4][%s]" % (sub(), rng.choice(ops), sub()),
            "tmc[k %% 2][i %% 3][(%s) %% 4] %s s" % (sub(), rng.choice(ops)),
        ])
    lines = ["string tmg[12];", "string tmd[];", "string tmt[4][10];", "", "int tmove(int n, int r) {",
             "  int i, j, k, t;", "  string s, u;", "  string tml[10];", "  string tmc[2][3][4];", "  t = n;",
             "  k = n %% %d;" % limit,
             "  s = \"%s\";" % rng.choice(["m5", "", "zz"]),
             "  u = %s;" % rng.choice(["\"short\"", "FormatString(\"long-%d-text-past-sixteen\", n)"]),
             "  for (i = 0; i < 10; i++) {",
             "    tml[i] = tmg[(i * %d + n) %% 12];" % rng.randint(1, 7),
             "    tmc[i % 2][i % 3][i % 4] = tml[i];",
             "  }",
             "  i = 0;",
             "  while (1) {",
             "    if ((i * %d + r) %% %d == 0) {" % (rng.randint(1, 7), rng.randint(2, 4)),
             "      s = tmg[i];", "      tmg[i] = tmg[i + 1];", "      tmg[i + 1] = s;", "      i += 2;",
             "    } elseif (%s) {" % compared(),
             "      %s" % moved(), "      %s" % moved(), "      i++;",
             "    } else {",
             "      %s" % moved(), "      t = t + %s;" % rng.choice(["1", "i", "GetStringLength(s)"]), "      i++;",
             "    }",
             "    if (i >= %d) {" % limit, "      break;", "    }",
             "  }"]
    if rng.random() < 0.6:
        lines += ["  for (i = 1; i < 10; i++) {", "    s = tml[i];", "    j = i - 1;", "    while (j >= 0) {",
                  "      if (tml[j] %s s) {" % rng.choice(["<=", "<", ">="]), "        break;", "      }",
                  "      tml[j + 1] = tml[j];", "      j--;", "    }", "    tml[j + 1] = s;", "  }"]
    lines += ["  for (i = 0; i < %d; i++) {" % limit,
              "    if (%s) {" % compared(), "      t = t * 3 % 100003 + i;", "    }", "  }",
              "  return t + GetStringLength(tml[0]) + GetStringLength(tml[9]) * 3 + ArrayGetAxisDepth(tmd);",
              "}", ""]
    loop = [
        "  for (c0 = 0; c0 < 12; c0++) {",
        "    tmg[c0] = FormatString(\"m%%d\", c0 * %d %% 17);" % rng.randint(1, 16),
        "    tmt[c0 % 4][c0 % 10] = tmg[c0];",
        "  }",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(30, 90),
        "    t = (t + tmove(c0, c0 %% %d)) %% 1000003;" % rng.randint(2, 7),
        "  }",
        "  printf(\"tmove %d %s %s %s %d\\n\", t, tmg[0], tmg[11], tmd[0], ArrayGetAxisDepth(tmd));",
    ]
    return lines, loop


def appended_builtins_function(seed):
    """Built-ins' texts appended with "+=" onto a string local and a
    string global inside a string function's loop: one built-in's text
    alone, or joined with literals, variables and other built-ins' texts,
    their positions worked out from an int and a dword local by shifts and
    masks (the variable appended to among the arguments, now and then an
    empty text). Made from a generator of its own, so that the rest of each
    seed's program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 79)
    alphabet = rng.choice(["ABCDEFGHIJKLMNOP", "a.b-c d", "xyz"])
    def position():
        return rng.choice(["i %% %d" % rng.randint(1, 7), "(bg >> %d) & 15" % rng.randint(0, 28),
                           "(i * %d) & 7" % rng.randint(1, 9), "%d" % rng.randint(0, 20)])
    def text():
        return rng.choice(["GetStringSegment(ba, %s, %d)" % (position(), rng.randint(0, 2)),
                           "GetStringSegment(br, %s, 1)" % position(),
                           "FormatString(\"%%d\", %s)" % position(),
                           "MakeUpperCase(ba)"])
    def appended():
        parts = [text()]
        for _ in range(rng.randint(0, 2)):
            parts.append(rng.choice([text(), "\"%s\"" % rng.choice(["", "-", "ab"]), "ba", "bgs"]))
        rng.shuffle(parts)
        return " + ".join(parts)
    lines = [
        "string bgs;",
        "",
        "string bappend(string ba, int n) {",
        "  string br;",
        "  int i;",
        "  dword bg;",
        "  br = \"\";",
        "  for (i = 0; i < n; i++) {",
        "    bg = %s + i * %d;" % (rng.choice(["0", "0x70000000", "0xF0000000"]), rng.randint(1, 99991)),
        "    br += %s;" % appended(),
        "    bgs += %s;" % appended(),
        "    br += %s;" % text(),
        "    if (GetStringLength(br) > %d) {" % rng.randint(20, 60),
        "      br = GetStringSegment(br, %d, 12);" % rng.randint(0, 10),
        "    }",
        "    if (GetStringLength(bgs) > 40) {",
        "      bgs = GetStringSegment(bgs, 30, 10);",
        "    }",
        "  }",
        "  return br;",
        "}",
        "",
    ]
    loop = [
        "  bgs = \"\";",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(4, 12),
        "    u = bappend(\"%s\", %d + c0 %% 5);" % (alphabet, rng.randint(10, 30)),
        "    printf(\"B %d [%s] [%s]\\n\", c0, u, bgs);",
        "  }",
    ]
    return lines, loop

def searched_names_function(seed):
    """A linear search over a global string list from an int function of a
    text parameter that also counts in int globals (with ++, += and plain
    stores), its elements compared with the parameter, a literal or a
    string global by ==, != and the orders, a name not found stored past
    the list's depth (now and then past a fixed list's end, the executor's
    error then ending the run the same way each way). Made from a generator
    of its own, so that the rest of each seed's program stays as it was.
    Returns its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 83)
    ops = ["==", "!=", "<", ">", "<=", ">="]
    size = rng.choice([8] + [128] * 7)
    other = lambda: rng.choice(["sn", "\"%s\"" % rng.choice(["b", "", "ab", "abc"]), "sng"])
    counted = lambda: rng.choice(["snc++;", "sns += i;", "sns = sns + 1;", "snc = snc + i % 3;"])
    lines = [
        "string snl[%d];" % size,
        "string sng;",
        "int snn, snc, sns;",
        "",
        "int snfind(string sn) {",
        "  int i;",
        "  for (i = 0; i < snn; i++) {",
        "    %s" % counted(),
        "    if (snl[i] %s %s) {" % (rng.choice(["==", "=="] + ops), other()),
        "      return i;",
        "    }",
    ]
    if rng.random() < 0.5:
        lines += ["    if (snl[%s] %s snl[i]) {" % (rng.choice(["0", "snn - 1", "i / 2"]), rng.choice(ops)),
                  "      %s" % counted(), "    }"]
    lines += [
        "  }",
        "  snl[snn] = sn;",
        "  snn++;",
        "  %s" % counted(),
        "  return -1;",
        "}",
        "",
    ]
    words = ["a", "ab", "abc", "b", "", "ba", "abc", "a"]
    rng.shuffle(words)
    loop = [
        "  snn = 0;",
        "  sng = \"%s\";" % rng.choice(words),
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
        "    u = FormatString(\"%%s%%d\", GetStringSegment(\"%s\", c0 %% 8, 1), c0 %% %d);"
        % ("".join(w[:1] or "-" for w in words), rng.randint(2, 5)),
        "    t = t * 3 %% 100003 + snfind(u) + snfind(\"%s\") + 2;" % rng.choice(words),
        "  }",
        "  printf(\"snfind %d %d %d %d\\n\", t, snn, snc, sns);",
    ]
    return lines, loop



def joined_appends_and_descent_function(seed):
    """Joins appended with "+=" onto a string local, a text parameter and a
    string global ("s += t + u", the target itself among the parts now and
    then, elements of a global string array by an int subscript, empty
    texts), and a pair of mutually recursive matchers over text parameters
    whose eighth call lies inside their first descent, with branches (a
    star, an end anchor) their calls first run late. Made from a generator
    of its own, so that the rest of each seed's program stays as it was.
    Returns its lines and main's loop."""
    rng = random.Random(seed * 32452843 + 105)
    def part():
        return rng.choice(["\"%s\"" % rng.choice(["", "-", "ab", "x y"]), "jp", "jq",
                           "jw[i %% %d]" % rng.randint(1, 4), "jw[(i + %d) %% 4]" % rng.randint(0, 3)])
    def joined(target):
        parts = [part() for _ in range(rng.randint(2, 4))]
        if rng.random() < 0.25:
            parts[rng.randrange(len(parts))] = target
        return " + ".join(parts)
    pattern = rng.choice(["abcdefgh*i", "a.*e$", "x*y$", "ab*c", "q*$", "..*z"])
    texts = ["abcdefghhhi", "a line here", "xxy", "abbbc", "", "zz"]
    lines = [
        "string jgs;",
        "string jw[4];",
        "",
        "string jappend(string jp, int n) {",
        "  string jq, jr;",
        "  int i;",
        "  jq = \"%s\";" % rng.choice(["", "q", "qq"]),
        "  jr = \"\";",
        "  for (i = 0; i < n; i++) {",
        "    jr += %s;" % joined("jr"),
        "    jp += %s;" % joined("jp"),
        "    jgs += %s;" % joined("jgs"),
        "    if (GetStringLength(jr) > %d) {" % rng.randint(20, 60),
        "      jr = GetStringSegment(jr, %d, 12);" % rng.randint(0, 10),
        "    }",
        "    if (GetStringLength(jp) > 30) {",
        "      jp = GetStringSegment(jp, 20, 10);",
        "    }",
        "    if (GetStringLength(jgs) > 40) {",
        "      jgs = GetStringSegment(jgs, 30, 10);",
        "    }",
        "  }",
        "  return jr + \"|\" + jp;",
        "}",
        "",
        "int jhere(string re, int ri, string text, int ti);",
        "",
        "int jstar(string re, int ri, string text, int ti) {",
        "  while (1) {",
        "    if (jhere(re, ri + 2, text, ti)) {",
        "      return 1;",
        "    }",
        "    if (ti >= GetStringLength(text)) {",
        "      return 0;",
        "    }",
        "    if (re[ri] != '.' && re[ri] != text[ti]) {",
        "      return 0;",
        "    }",
        "    ti++;",
        "  }",
        "  return 0;",
        "}",
        "",
        "int jhere(string re, int ri, string text, int ti) {",
        "  int n;",
        "  n = GetStringLength(re);",
        "  if (ri == n) {",
        "    return 1;",
        "  }",
        "  if (ri + 1 < n) {",
        "    if (re[ri + 1] == '*') {",
        "      return jstar(re, ri, text, ti);",
        "    }",
        "  }",
        "  if (re[ri] == '$') {",
        "    if (ri + 1 == n) {",
        "      return ti == GetStringLength(text);",
        "    }",
        "  }",
        "  if (ti < GetStringLength(text)) {",
        "    if (re[ri] == '.' || re[ri] == text[ti]) {",
        "      return jhere(re, ri + 1, text, ti + 1);",
        "    }",
        "  }",
        "  return 0;",
        "}",
        "",
    ]
    loop = [
        "  jgs = \"\";",
        "  jw[0] = \"ann\";", "  jw[1] = \"\";", "  jw[2] = \"bo\";", "  jw[3] = \"cy d\";",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(4, 12),
        "    u = jappend(\"%s\", %d + c0 %% 5);" % (rng.choice(["", "p", "pq"]), rng.randint(5, 20)),
        "    printf(\"J %d [%s] [%s]\\n\", c0, u, jgs);",
        "  }",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
    ]
    for k, text in enumerate(texts):
        loop.append("    t = t * 3 + jhere(\"%s\", 0, \"%s\", c0 %% %d);" % (pattern, text, len(text) + 1))
    loop += [
        "    t = t % 1000003;",
        "  }",
        "  printf(\"jhere %d\\n\", t);",
    ]
    return lines, loop


def joined_arguments_function(seed):
    """User functions given joined texts as arguments in statements of
    their own: a void function's call, an int function's value stored,
    added or left unused, and a recursive void function handing each call
    a longer code, with element arguments beside the joins. Made from a
    generator of its own, so that the rest of each seed's program stays as
    it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 49979687 + 105)
    def joined():
        parts = [rng.choice(["ka", "\"%s\"" % rng.choice(["", "0", "1", "x y"]), "kgs"])
                 for _ in range(rng.randint(2, 3))]
        return " + ".join(parts)
    lines = [
        "string kgs;",
        "int kleft[16];",
        "int ktotal;",
        "",
        "void ktake(int n, string code) {",
        "  ktotal = (ktotal * 7 + n + GetStringLength(code) * %d) %% 1000003;" % rng.randint(1, 9),
        "}",
        "",
        "int kgive(int n, string code) {",
        "  return n + GetStringLength(code) * %d;" % rng.randint(1, 99),
        "}",
        "",
        "void kwalk(int node, string code) {",
        "  if (kleft[node] < 0) {",
        "    ktake(node, code);",
        "    return;",
        "  }",
        "  kwalk(kleft[node], code + \"%s\");" % rng.choice(["0", "", "ab"]),
        "  kwalk(kleft[node] + 1, code + \"1\");",
        "}",
        "",
        "int kcalls(string ka, int n) {",
        "  int i, k;",
        "  k = 0;",
        "  for (i = 0; i < n; i++) {",
        "    ktake(i %% %d, %s);" % (rng.randint(1, 7), joined()),
        "    k = kgive(i %% %d, %s);" % (rng.randint(1, 7), joined()),
        "    k = k + kgive(i, %s);" % joined(),
        "    kgive(i, %s);" % joined(),
        "  }",
        "  return k;",
        "}",
        "",
    ]
    depth = rng.randint(1, 3)
    loop = [
        "  kgs = \"%s\";" % rng.choice(["", "g", "gg"]),
        "  ktotal = 0;",
        "  for (c0 = 0; c0 < 16; c0++) {",
        "    kleft[c0] = -1;",
        "  }",
        "  for (c0 = 0; c0 < %d; c0++) {" % ((1 << depth) - 1),
        "    kleft[c0] = 2 * c0 + 1;",
        "  }",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 70),
        "    t = kcalls(\"%s\", %d + c0 %% 4);" % (rng.choice(["", "a", "abc"]), rng.randint(1, 5)),
        "    kwalk(0, \"%s\");" % rng.choice(["", "r"]),
        "  }",
        "  printf(\"K %d %d\\n\", t, ktotal);",
    ]
    return lines, loop


def held_appends_function(seed):
    """A string function that builds its text with "+=" before anything
    takes its frame: literals, its text parameter, a string global and
    another local appended in a loop, now and then two locals built by
    turns, one appended onto itself, or set afresh partway; and a string
    function returning a built-in's text over its parameters; each called
    from a join, a test, an append, a store and a built-in's argument. Made from a
    generator of its own, so that the rest of each seed's program stays as
    it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 83)
    def piece():
        return rng.choice(["\" \"", "\"-\"", "\"\"", "\"ab\"", "hw", "hgs", "ht"])
    body = ["    hs += %s;" % piece() for _ in range(rng.randint(1, 3))]
    extra = rng.choice(["", "turns", "self", "afresh"])
    if extra == "turns":
        body += ["    ht += %s;" % piece(), "    hs += ht;"]
    elif extra == "self":
        body += ["    if (n %% %d == 0) {" % rng.randint(2, 4), "      hs += hs;", "    }"]
    elif extra == "afresh":
        body += ["    if (n == %d) {" % rng.randint(1, 4), "      hs = \"%s\";" % rng.choice(["", "z", "12"]), "    }"]
    lines = [
        "string hgs;",
        "",
        "string hbuild(string hw, int n) {",
        "  string hs, ht;",
        "  ht = \"%s\";" % rng.choice(["", "t", "3"]),
        "  hs = \"%s\";" % rng.choice(["", "<", "7"]),
        "  while (n > 0) {",
    ] + body + [
        "    n--;",
        "  }",
        "  return hs;",
        "}",
        "",
        "string hlast(string hw, int n) {",
        "  return %s;" % rng.choice(["GetStringSegment(hw, n %% 3, %d)" % rng.randint(1, 3), "MakeUpperCase(hw)",
                                     "FormatString(\"%%s%%d\", hw, n %% %d)" % rng.randint(2, 9),
                                     "GetStringSegment(hw, GetStringLength(hw) - 1, 1)"]),
        "}",
        "",
    ]
    limit = rng.randint(3, 7)
    loop = [
        "  hgs = \"%s\";" % rng.choice(["", "g", " "]),
        "  u = \"\";",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 50),
        "    u += hbuild(\"%s\", c0 %% %d);" % (rng.choice(["w", "", "xy"]), limit),
        "    if (hbuild(\"w\", c0 %% 3) == hbuild(\"w\", %d)) {" % rng.randint(0, 2),
        "      t++;",
        "    }",
        "    t += GetStringLength(hbuild(\"ab\", c0 %% %d) + \"|\");" % limit,
        "    u += hlast(\"abcdef\", c0) + hbuild(\"\", c0 % 2);",
        "    if (hlast(\"%s\", c0) == \"%s\") {" % (rng.choice(["abcdef", "b"]), rng.choice(["b", "B", "b1", "f"])),
        "      t += 2;",
        "    }",
        "    t += GetStringLength(hlast(\"xyz\", c0));",
        "    hgs = hlast(\"q\", c0);",
        "    if (GetStringLength(u) > 60) {",
        "      u = GetStringSegment(u, 50, 10);",
        "    }",
        "  }",
        "  printf(\"H %%d [%%s] [%%s]\\n\", t, u, hbuild(\"q\", %d));" % limit,
    ]
    return lines, loop


def float_divisions_function(seed):
    """Float divisions in a float function called from main's loop: by a
    literal, by a parameter or local (kept from 0), a literal on the left,
    "/=" on a local and a float global, a literal's -, * or + on a local,
    the quotient returned, compared in an if test and stored. Made from a generator of its own, so that the
    rest of each seed's program stays as it was. Returns its lines and
    main's loop."""
    rng = random.Random(seed * 15485863 + 83)
    def divisor():
        return rng.choice(["2.0", "(-0.5)", "b", "(b * b + 0.25)", "m", "3.0"])
    lines = [
        "float fdg;",
        "",
        "float fdsplit(float a, float b) {",
        "  float m, q;",
        "  m = (a + b) / %s;" % rng.choice(["2.0", "4.0", "(-8.0)"]),
        "  if (m == 0.0) {",
        "    m = 0.125;",
        "  }",
        "  q = %s / %s;" % (rng.choice(["1.0", "a", "(a - b)"]), divisor()),
        "  q /= %s;" % divisor(),
        "  q = %s %s q;" % (rng.choice(["2.0", "(-0.5)", "1.0"]), rng.choice(["-", "*", "+"])),
        "  fdg /= %s;" % rng.choice(["1.5", "m", "b"]),
        "  if (q / %s > m) {" % divisor(),
        "    return q / %s;" % divisor(),
        "  }",
        "  return %s / %s + q;" % (rng.choice(["m", "1.0", "q"]), divisor()),
        "}",
        "",
    ]
    loop = [
        "  fdg = %s;" % rng.choice(["1000.0", "-3.5", "7.25"]),
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
        "    x = fdsplit(c0 * 0.5 - %s, c0 %% 5 + 0.75);" % rng.choice(["1.0", "3.0", "0.0"]),
        "    y = x / %s;" % rng.choice(["3.0", "(c0 + 1.0)", "(x * x + 1.0)"]),
        "    printf(\"fdiv %d %.6f %.6f %.6f\\n\", c0, x, y, fdg);",
        "  }",
        "  x = 1.0;",
        "  y = 0.5;",
    ]
    return lines, loop


def compared_elements_function(seed):
    """Texts of string functions' calls compared, in if, elseif, while and
    for tests of main's loops, with elements of two- and three-axis string
    arrays and of an array by key (a literal or a string global; a key not
    there now and then), such elements given to the calls, and two joins
    compared in one test, several waiting at once inside && and || (both
    sides evaluated: the calls are counted). Made from a generator of its
    own, so that the rest of each seed's program stays as it was. Returns
    its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 83)
    ops = ["==", "!=", "<", ">", "<=", ">="]
    lines = [
        "string xg2[3][4];",
        "string xg3[2][2][3];",
        "string xk[];",
        "string xkey;",
        "int xcalls;",
        "",
        "string xpick(int i) {",
        "  xcalls++;",
        "  if (i %% %d == 0) {" % rng.randint(2, 5),
        "    return \"%s\";" % rng.choice(["", "b", "ab"]),
        "  }",
        "  if (i %% %d == 1) {" % rng.randint(3, 6),
        "    xg2[i %% 3][%d] = \"%s\";" % (rng.randint(0, 3), rng.choice(["b", "c", ""])),
        "  }",
        "  return GetStringSegment(\"%s\", i %% 4, %d);" % (rng.choice(["abcd", "ba.c", "c.ab"]), rng.randint(1, 2)),
        "}",
        "",
        "string xtag(string s) {",
        "  xcalls++;",
        "  return s + \"%s\";" % rng.choice(["", ".", "b"]),
        "}",
        "",
    ]
    def element(k):
        return rng.choice(["xg2[%s %% 3][%s & 3]" % (k, k), "xg2[1][(%s + 1) & 3]" % k,
                           "xg3[%s & 1][1][%s %% 3]" % (k, k), "xk[\"%s\"]" % rng.choice(["p", "q", "zz"]),
                           "xk[xkey]"])
    def call(k):
        return rng.choice(["xpick(e0 + %d)" % rng.randint(0, 3), "xtag(%s)" % element(k),
                           "GetStringSegment(\"a.bc\", e0 % 4, 1)"])
    def side(k):
        return rng.choice([element(k), call(k), "\"%s\"" % rng.choice(["", "a", "b", "ab"])])
    def joined(k):
        return "%s + %s" % (rng.choice([call(k), element(k), "\"a\""]),
                            rng.choice([call(k), element(k), "\"%s\"" % rng.choice(["", "b", "."])]))
    def compared(k):
        if rng.random() < 0.5:
            made = "%s %s %s" % (call(k), rng.choice(ops), side(k))
        else:
            made = "%s %s %s" % (joined(k), rng.choice(ops), joined(k))
        if rng.random() < 0.5:
            return made
        return "%s %s %s %s %s" % (made, rng.choice(["&&", "||"]), joined(k), rng.choice(ops), joined(k))
    loop = [
        "  xcalls = 0;",
        "  xk[\"p\"] = \"b\";",
        "  xk[\"q\"] = \"ab\";",
        "  for (e0 = 0; e0 < 12; e0++) {",
        "    xg2[e0 % 3][e0 & 3] = GetStringSegment(\"ab.c\", e0 % 4, 1 + e0 % 2);",
        "    xg3[e0 & 1][(e0 >> 1) & 1][e0 % 3] = GetStringSegment(\"ba\", e0 % 3, 1);",
        "  }",
        "  t = 0;",
        "  for (e0 = 0; e0 < %d; e0++) {" % rng.randint(20, 60),
        "    xkey = GetStringSegment(\"pqz\", e0 % 3, 1);",
        "    if (%s) {" % compared("e0"),
        "      t += 1;",
        "    } elseif (%s) {" % compared("(e0 + 1)"),
        "      t += 10;",
        "    }",
        "    e1 = 0;",
        "    while ((%s) && e1 < 4) {" % compared("e1"),
        "      e1++;",
        "    }",
        "    for (e2 = 0; e2 < 5 && (%s); e2++) {" % compared("e2"),
        "      t += 1000;",
        "    }",
        "  }",
        "  printf(\"elements %d %d\\n\", t, xcalls);",
    ]
    return lines, loop


def nested_appends_function(seed):
    """Built-ins' texts given to other built-ins inside texts appended with
    "+=" onto a string local and a string global of a string function's
    loop (two or three deep, alone or joined with literals, a variable and
    a user call's text), their int arguments worked out from dword and
    qword globals and from built-ins' int values too. Made from a
    generator of its own, so that the rest of each seed's program stays as
    it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 89)
    def position():
        return rng.choice(["i %% %d" % rng.randint(1, 7), "(ydg >> %d) & 15" % rng.randint(0, 28),
                           "yqg & %d" % rng.choice([3, 7, 15]), "%d" % rng.randint(0, 12),
                           "(GetStringLength(ya) * 3 + i) %% %d" % rng.randint(1, 5),
                           "FindInString(ya, \"%s\", 0) + 1 + i %% 3" % rng.choice(["a", "z", " "])])
    def inner():
        return rng.choice(["GetStringSegment(ya, %s, %d)" % (position(), rng.randint(0, 3)),
                           "FormatString(\"%%u\", ydg + %s)" % position(),
                           "TrimString(GetStringSegment(ya, %s, %d))" % (position(), rng.randint(1, 3))])
    def nested():
        return "%s(%s)" % (rng.choice(["MakeUpperCase", "MakeLowerCase", "TrimString"]), inner())
    def appended():
        parts = [nested()]
        for _ in range(rng.randint(0, 2)):
            parts.append(rng.choice([nested(), inner(), "\"%s\"" % rng.choice(["", "-", "Ab"]), "ya",
                                     "ywrap(%s)" % inner()]))
        rng.shuffle(parts)
        return " + ".join(parts)
    lines = [
        "string ygs;",
        "dword ydg;",
        "qword yqg;",
        "",
        "string ywrap(string s) {",
        "  return \"[\" + s + \"]\";",
        "}",
        "",
        "string ynest(string ya, int n) {",
        "  string yr;",
        "  int i;",
        "  yr = \"\";",
        "  for (i = 0; i < n; i++) {",
        "    ydg = ydg + %d;" % rng.choice([1, 0x10000001, 0x7FFFFFFF]),
        "    yr += %s;" % appended(),
        "    ygs += %s;" % appended(),
        "    if (GetStringLength(yr) > %d) {" % rng.randint(20, 60),
        "      yr = GetStringSegment(yr, %d, 12);" % rng.randint(0, 10),
        "    }",
        "    if (GetStringLength(ygs) > 40) {",
        "      ygs = GetStringSegment(ygs, 30, 10);",
        "    }",
        "  }",
        "  return yr;",
        "}",
        "",
    ]
    loop = [
        "  ygs = \"\";",
        "  ydg = %s;" % rng.choice(["0", "0xF0000000", "123"]),
        "  yqg = %s;" % rng.choice(["0", "0x123456789", "-5"]),
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(4, 12),
        "    u = ynest(\"%s\", %d + c0 %% 5);" % (rng.choice([" aB cd", "xyz", "Q r-s T"]), rng.randint(10, 30)),
        "    printf(\"Y %d [%s] [%s]\\n\", c0, u, ygs);",
        "  }",
    ]
    return lines, loop


def builtin_initialisers_function(seed):
    """For loops whose initialiser is int arithmetic over built-ins' values
    (a text's length less one counting down, a number read from a text, an
    int global stored), stepped and left by break, in a function's own code
    and in main's loop that calls it. Made from a generator of its own, so
    that the rest of each seed's program stays as it was. Returns its lines
    and main's loop."""
    rng = random.Random(seed * 15485863 + 97)
    def initialiser(target):
        return rng.choice(["%s = GetStringLength(zs) - %d" % (target, rng.randint(0, 2)),
                           "%s = TextToInteger(zn) + GetStringLength(zs) %% %d" % (target, rng.randint(2, 5)),
                           "%s = GetStringLength(GetStringSegment(zs, %d, %d)) * %d" % (
                               target, rng.randint(0, 3), rng.randint(1, 4), rng.randint(1, 3))])
    lines = [
        "int zg;",
        "",
        "int zinit(string zs, string zn) {",
        "  int i, n;",
        "  n = 0;",
        "  for (%s; i >= %d; i--) {" % (initialiser("i"), rng.randint(-2, 1)),
        "    n = n * 3 % 10007 + i;",
        "  }",
        "  for (%s; i < %d; i += %d) {" % (initialiser("i"), rng.randint(3, 12), rng.randint(1, 3)),
        "    n++;",
        "    if (n %% %d == 0) {" % rng.randint(3, 9),
        "      break;",
        "    }",
        "  }",
        "  for (%s; zg > 0; zg--) {" % initialiser("zg"),
        "    n += 2;",
        "  }",
        "  return n;",
        "}",
        "",
    ]
    loop = [
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
        "    t = (t * 7 + zinit(GetStringSegment(\"%s\", 0, c0 %% 9), \"%s\")) %% 100003;" % (
            rng.choice(["abcdefgh", "x y z", "level"]), rng.choice(["3", "-2", "x1", "12"])),
        "    for (%s; c1 > 0; c1 -= %d) {" % (
            rng.choice(["c1 = GetStringLength(FormatString(\"%d\", c0 * 37)) + 1",
                        "c1 = TextToInteger(FormatString(\"%d\", c0 % 7))"]), rng.randint(1, 3)),
        "      t++;",
        "    }",
        "  }",
        "  printf(\"initialisers %d\\n\", t);",
    ]
    return lines, loop


def f_element_switch_function(seed):
    """Switches on int values read from elements: by a key of a global or
    a local keyed array, of two and three axes, a string's character, and
    int arithmetic over them, with cases falling through, break and
    default, in a function's own code and in main's loop. Made from a
    generator of its own, so that the rest of each seed's program stays as
    it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 211)
    cases = sorted(rng.sample(range(-2, 8), rng.randint(2, 4)))
    def switch(value, target, indent):
        made = ["%sswitch (%s) {" % (indent, value)]
        for case in cases:
            made.append("%s  case %d:" % (indent, case))
            made.append("%s    %s += %d;" % (indent, target, rng.randint(1, 99)))
            if rng.random() < 0.6:
                made.append("%s    break;" % indent)
        if rng.random() < 0.7:
            made.append("%s  default:" % indent)
            made.append("%s    %s -= %d;" % (indent, target, rng.randint(1, 9)))
        made.append("%s}" % indent)
        return made
    keys = ["go", "take", "get", "drop", "look"]
    values = [rng.randint(-2, 8) for _ in keys]
    lines = ["int fsverb[];", "int fsgrid[4][3];", "int fscube[2][2][3];", "string fswords[5];", ""]
    lines += ["int fspick(string w, int i) {", "  int k, own[];", "  k = %d;" % rng.randint(0, 9),
              "  own[w] = i %% %d;" % rng.randint(2, 7)]
    value = rng.choice(["fsverb[w]", "fsverb[w] + fsgrid[i %% 4][i %% 3] %% %d" % rng.randint(2, 5),
                        "own[w] * 2 - fsverb[w]", "fscube[i % 2][(i / 2) % 2][i % 3] + fsverb[w]",
                        "w[0] %% %d" % rng.randint(3, 9)])
    lines += switch(value, "k", "  ") + ["  return k;", "}", ""]
    loop = ["  fsverb[\"%s\"] = %d;" % (key, v) for key, v in zip(keys, values)]
    loop += ["  fswords[%d] = \"%s\";" % (n, key) for n, key in enumerate(keys)]
    loop += ["  for (c0 = 0; c0 < 12; c0++) {", "    fsgrid[c0 %% 4][c0 %% 3] = c0 * %d %% 9;" % rng.randint(1, 7),
             "    fscube[c0 % 2][(c0 / 2) % 2][c0 % 3] = c0 % 5;", "  }", "  t = 0;",
             "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
             "    t = t + fspick(fswords[c0 % 5], c0);"]
    # (A subscript read from an element, `fsverb[fswords[c0]]`, is refused.)
    loop += switch(rng.choice(["fsgrid[c0 % 4][c0 % 3]", "fsverb[\"%s\"] - c0 %% 3" % rng.choice(keys),
                               "fscube[c0 % 2][1][c0 % 3] * 3 + fsgrid[c0 % 4][1]"]), "t", "    ")
    loop += ["  }", "  printf(\"element switches %d\\n\", t);"]
    return lines, loop


def w_call_element_switch_function(seed):
    """Switches on int elements whose subscript is a user call's value: a
    global's and a local's, a call's value with arithmetic after it, two
    calls in the value, callees that store a global or divide, with cases
    falling through, break and default, in a function's own code and in
    main's loop. Made from a generator of its own, so that the rest of each
    seed's program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 3267000013 + 37)
    cases = sorted(rng.sample(range(-1, 7), rng.randint(2, 4)))
    def switch(value, target, indent):
        made = ["%sswitch (%s) {" % (indent, value)]
        for case in cases:
            made.append("%s  case %d:" % (indent, case))
            made.append("%s    %s += %d;" % (indent, target, rng.randint(1, 99)))
            if rng.random() < 0.6:
                made.append("%s    break;" % indent)
        if rng.random() < 0.7:
            made.append("%s  default:" % indent)
            made.append("%s    %s -= %d;" % (indent, target, rng.randint(1, 9)))
        made.append("%s}" % indent)
        return made
    lines = ["int wskinds[8];", "int wsseed;", ""]
    lines += ["int wsnext(int range) {", "  wsseed = (wsseed * 1103515245 + 12345) & 2147483647;",
              "  return (wsseed >> 8) % range;", "}", ""]
    lines += ["int wsdiv(int a, int b) {", "  return a / b;", "}", ""]
    lines += ["int wspick(int i) {", "  int k, own[4];", "  k = %d;" % rng.randint(0, 9),
              "  own[0] = %d; own[1] = %d; own[2] = i %% 3; own[3] = 1;" % (rng.randint(-1, 6), rng.randint(-1, 6))]
    value = rng.choice(["wskinds[wsnext(8)]", "wskinds[wsnext(8)] * 2 - 1", "own[wsnext(4)] + wskinds[wsnext(8)]",
                        "own[wsdiv(i * 3, i % 4 + 1) % 4]", "wskinds[wsnext(8)] %% %d" % rng.randint(2, 5)])
    lines += switch(value, "k", "  ") + ["  return k;", "}", ""]
    loop = ["  for (c0 = 0; c0 < 8; c0++) {", "    wskinds[c0] = (c0 * %d) %% 7 - 1;" % rng.randint(1, 6), "  }",
            "  wsseed = %d;" % rng.randint(1, 999), "  t = 0;",
            "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60), "    t = t + wspick(c0);"]
    loop += switch(rng.choice(["wskinds[wsnext(8)]", "wskinds[wsdiv(c0 * 5, c0 % 3 + 1) % 8] + 1",
                               "wskinds[wsnext(4) + wsnext(4)]"]), "t", "    ")
    loop += ["  }", "  printf(\"call element switches %d %d\\n\", t, wsseed);"]
    return lines, loop


def u_nested_builtin_calls_function(seed):
    """A built-in's text (a segment, sometimes past its text's end, or a
    case change) given to a user call whose int another user call is
    given, the outer call's int stored or added into a local: callees that
    make keys, read GetLastError, grow a text and keep an order of their
    calls in a global. Made from a generator of its own, so that the rest
    of each seed's program stays as it was. Returns its lines and main's
    loop."""
    rng = random.Random(seed * 2654435761 + 105)
    words = "".join(rng.choice("abcdeXYZ") for _ in range(rng.randint(12, 20)))
    lines = ["int unids[];", "int uncount, unorder;", "string ungrown;", ""]
    # (A segment past its text's end may be empty: its key is prefixed.)
    lines += ["int unintern(string name) {", "  string key;", "  int e;", "  e = GetLastError();",
              "  unorder = (unorder * 3 + 1) % 1000003;", "  key = \"k\" + name;",
              "  if (ArrayFindKeyName(unids, key) < 0) {", "    unids[key] = uncount;", "    uncount++;", "  }",
              "  return unids[key] * 10 + e;", "}", ""]
    lines += ["int ungrow(string name) {", "  string t;", "  int k;", "  unorder = (unorder * 3 + 2) % 1000003;",
              "  t = name;", "  for (k = 0; k < %d; k++) {" % rng.randint(2, 6), "    t = t + \"-\" + name + t;", "  }",
              "  ungrown = GetStringSegment(t, 0, %d);" % rng.randint(3, 12), "  return GetStringLength(t) %% %d;" % rng.randint(50, 99),
              "}", ""]
    lines += ["int unnode(int kind, int value) {", "  unorder = (unorder * 5 + kind) % 1000003;",
              "  return kind * 1000 + value;", "}", ""]
    lines += ["int unone(int value) {", "  unorder = (unorder * 7 + 1) % 1000003;", "  return value * %d;" % rng.randint(2, 9),
              "}", ""]
    body = ["int unrun() {", "  string s;", "  int c0, h, t;", "  unorder = 0;", "  t = 0;", "  h = 0;",
            "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60)]
    loop = body
    loop.append("    s = GetStringSegment(\"%s\", c0 %% %d, %d);" % (words, len(words), rng.randint(2, 5)))
    loop.append("    h = c0;")
    for _ in range(rng.randint(2, 4)):
        inner = rng.choice(["unintern", "unintern", "ungrow"])
        builtin = rng.choice(["GetStringSegment(\"%s\", c0 %% %d, %d)" % (words, rng.randint(3, len(words) + 4), rng.randint(1, 6)),
                              "GetStringSegment(s, %d, %d)" % (rng.randint(0, 2), rng.randint(1, 4)),
                              "MakeLowerCase(s)", "MakeUpperCase(s)"])
        outer = rng.choice(["unnode(%d, %%s)" % rng.randint(1, 9), "unone(%s)"])
        call = outer % ("%s(%s)" % (inner, builtin))
        loop.append(rng.choice(["    h = %s;" % call, "    h += %s;" % call, "    t += %s;" % call]))
        loop.append("    t = (t * 31 + h + unorder) % 1000003;")
    loop += ["  }", "  printf(\"nested builtin calls %d %d %d %s\\n\", t, uncount, unorder, ungrown);", "  return t;",
             "}", ""]
    return lines + loop, ["  printf(\"unrun %d\\n\", unrun());"]


def y_builtin_call_arguments_function(seed):
    """A built-in's argument worked out of two or more user calls and
    numbers ("FormatString(\"%c\", 'a' + yadraw(6) + yadraw(6) * 3)"),
    its text appended onto a string local or stored, beside string callees'
    texts given to it, and a string function given another's text appended
    ("w += yawrap(yatag(k), yadraw(5))"): callees that keep the order of their calls in a
    global, grow a trail (now and then on a rare branch, which hands over
    the first times it is taken) and read GetLastError. Made from a generator of its
    own, so that the rest of each seed's program stays as it was. Returns
    its lines and main's loop."""
    rng = random.Random(seed * 7727 + 41)
    lines = ["int yaseed, yaorder;", "string yatrail;", ""]
    lines += ["int yadraw(int range) {", "  yaseed = (yaseed * 1103515245 + 12345) & 0x7FFFFFFF;",
              "  yaorder = (yaorder * 7 + range) % 1000003;",
              "  if (yaseed %% %d == 3) {" % rng.randint(20, 90), "    yatrail = yatrail + \"r\";", "  }",
              "  return (yaseed >> 8) % range;", "}", ""]
    lines += ["int yaerr(int k) {", "  int e;", "  e = GetLastError();", "  yaorder = (yaorder * 5 + k + e) % 1000003;",
              "  return k * %d + e;" % rng.randint(2, 9), "}", ""]
    lines += ["string yawrap(string s, int k) {", "  yatrail = yatrail + \"w\";",
              "  return \"[\" + s + FormatString(\"%d\", k) + \"]\";", "}", ""]
    lines += ["string yatag(int k) {", "  yatrail = yatrail + \"t\";", "  yaorder = (yaorder * 3 + k) % 1000003;",
              "  return FormatString(\"<%d>\", k);", "}", ""]
    def term():
        return rng.choice(["yadraw(%d)" % rng.randint(2, 9), "yadraw(%d) * %d" % (rng.randint(2, 9), rng.randint(2, 5)),
                           "yaerr(c0)", "yaerr(%d) - c0" % rng.randint(0, 9), "c0", "%d" % rng.randint(0, 30)])
    def number():
        parts = ["yadraw(%d)" % rng.randint(2, 9)] + [term() for _ in range(rng.randint(1, 3))]
        rng.shuffle(parts)
        return " + ".join(parts)
    body = ["int yarun() {", "  string w, v;", "  int c0, t;", "  yaseed = %d;" % rng.randint(1, 99), "  yaorder = 0;",
            "  yatrail = \"\";", "  t = 0;", "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
            "    w = \"%s\";" % rng.choice(["", "ab", "x-"])]
    for _ in range(rng.randint(3, 6)):
        shape = rng.choice(["char", "two", "tags", "mixed", "wrapped"])
        if shape == "char":
            made = "FormatString(\"%%c\", 'a' + (%s) %% 26)" % number()
        elif shape == "two":
            made = "FormatString(\"%%d.%%d\", %s, %s)" % (number(), term())
        elif shape == "tags":
            made = "FormatString(\"%%s%%s\", yatag(%s), yatag(c0))" % number()
        elif shape == "mixed":
            made = "FormatString(\"%%s=%%d\", yatag(yadraw(%d)), %s)" % (rng.randint(2, 9), number())
        else:
            made = "yawrap(%s, %s)" % (rng.choice(["yatag(%s)" % number(), "w", "\"x\" + yatag(c0)"]), number())
        target = rng.choice(["w", "w", "v"])
        body.append("    %s %s %s;" % (target, rng.choice(["+=", "+=", "="]), made))
    body += ["    v = GetStringSegment(v + w, 0, %d);" % rng.randint(8, 40),
             "    t = (t * 31 + GetStringLength(w) + GetStringLength(v) + yaorder) % 1000003;",
             "    w = GetStringSegment(w, 0, %d);" % rng.randint(20, 60), "  }",
             "  printf(\"builtin call arguments %d %d %s %s %d\\n\", t, yaorder, w, v, GetStringLength(yatrail));",
             "  return t;", "}", ""]
    return lines + body, ["  printf(\"yarun %d\\n\", yarun());"]


def o_case_switch_function(seed):
    """MakeLowerCase and MakeUpperCase of literals, locals, text parameters
    and elements given to user functions (void, int and string ones whose
    text is stored) and to built-ins, or stored into a local; and switches
    on GetStringLength, TextToInteger and FindInString with cases falling
    through, break and default, in a function's own code and in main's
    loop. Made from a generator of its own, so that the rest of each
    seed's program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 2750159 + 409)
    words = ["Take Lamp", "e", "", "ATTACK Troll", "go North", "12", "x7", "08", "-3"]
    rng.shuffle(words)
    cases = sorted(rng.sample(range(-1, 10), rng.randint(2, 4)))
    def switch(value, target, indent):
        made = ["%sswitch (%s) {" % (indent, value)]
        for case in cases:
            made.append("%s  case %d:" % (indent, case))
            made.append("%s    %s += %d;" % (indent, target, rng.randint(1, 99)))
            if rng.random() < 0.6:
                made.append("%s    break;" % indent)
        if rng.random() < 0.7:
            made.append("%s  default:" % indent)
            made.append("%s    %s -= %d;" % (indent, target, rng.randint(1, 9)))
        made.append("%s}" % indent)
        return made
    case = rng.choice(["MakeLowerCase", "MakeUpperCase"])
    other = "MakeUpperCase" if case == "MakeLowerCase" else "MakeLowerCase"
    lines = ["string ocwords[%d];" % len(words), "string ockept;", "int ocseen;", ""]
    lines += ["void ocnote(string s) {", "  ocseen = ocseen + GetStringLength(s) + FindInString(s, \"a\", 0);",
              "  ockept = s;", "}", ""]
    lines += ["int ocweigh(string s, int k) {", "  return FindInString(s, \"T\", 0) * %d + GetStringLength(s) + k;"
              % rng.randint(2, 9), "}", ""]
    lines += ["string ocwrap(string s) {", "  return \"<\" + s + \">\";", "}", ""]
    lines += ["int ocsw(string s, int i) {", "  int k;", "  k = %d;" % rng.randint(0, 9)]
    lines += switch(rng.choice(["GetStringLength(s)", "TextToInteger(s)", "FindInString(s, \"o\", 0)",
                                "GetStringLength(ocwords[i %% %d])" % len(words)]), "k", "  ")
    lines += ["  return k + ocweigh(%s(s), i);" % case, "}", ""]
    loop = []
    loop += ["  ocwords[%d] = \"%s\";" % (n, w) for n, w in enumerate(words)]
    loop += ["  ocseen = 0;", "  t = 0;", "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
             "    ocnote(%s(ocwords[c0 %% %d]));" % (case, len(words)),
             "    t = t + ocsw(ocwords[c0 %% %d], c0) + GetStringLength(%s(ocwords[c0 %% %d]));"
             % (len(words), other, len(words)),
             "    ockept = ocwrap(%s(ockept));" % other]
    loop += switch(rng.choice(["TextToInteger(ocwords[c0 %% %d])" % len(words),
                               "GetStringLength(ocwords[(c0 + 1) %% %d])" % len(words)]), "t", "    ")
    loop += ["  }", "  printf(\"case switches %d %d %s\\n\", t, ocseen, ockept);"]
    return lines, loop


def o_returns_over_calls_function(seed):
    """Returns over user calls: a string function's return of a built-in's
    text given a call's int, an int function's return of an element keyed
    by a call's text (some keys missing, one added by the callee), of joins
    compared, and of int arithmetic over calls given built-ins' texts, one
    calling itself. Made from a generator of its own, so that the rest of
    each seed's program stays as it was. Returns its lines and main's
    loop."""
    rng = random.Random(seed * 3016963 + 211)
    keys = ["r1", "r10", "k8", "six", "ok", "zz"]
    rng.shuffle(keys)
    texts = ["12.34", "-0.07", "--5.5", "100.00", "8.9", "07.08"]
    rng.shuffle(texts)
    lines = ["string orspaces;", "string orkeys[%d];" % len(keys), "string ortexts[%d];" % len(texts),
             "int orweights[];", "int orseed;", ""]
    lines += ["int orpick(int range) {", "  orseed = (orseed * 1103515245 + 12345) & 2147483647;",
              "  if (orseed %% %d == 0) {" % rng.randint(7, 13), "    orspaces = orspaces + \"%s\";"
              % rng.choice(["+", "ab", ""]), "  }", "  return (orseed >> 8) % range;", "}", ""]
    lines += ["string orgap(int n) {", "  return GetStringSegment(orspaces, %s, orpick(%d));"
              % (rng.choice(["0", "n % 3", "1"]), rng.randint(2, 6)), "}", ""]
    lines += ["string orfmt(int n) {", "  return FormatString(\"%s\", orpick(n + 1) * %d);"
              % (rng.choice(["%d-", "<%03d>", "%x"]), rng.randint(1, 99)), "}", ""]
    lines += ["string orkey(int i) {", "  string k;", "  k = orkeys[i %% %d];" % len(keys),
              "  if (i %% %d == 3) {" % rng.randint(5, 9), "    orweights[k] = i;", "  }", "  return k;", "}", ""]
    lines += ["int orweight(int i) {", "  return orweights[orkey(i)];", "}", ""]
    cases = sorted(rng.sample(range(0, 12), rng.randint(2, 4)))
    lines += ["int orkind(int i) {", "  int k;", "  k = 0;", "  switch (orweights[orkey(i)]) {"]
    for case in cases:
        lines += ["    case %d:" % case, "      k = k + %d;" % rng.randint(1, 9)]
        if rng.random() < 0.5:
            lines.append("      break;")
    lines += ["  }", "  return k;", "}", ""]
    op = rng.choice(["==", "!="])
    lines += ["int orjoined(string a, string b, string c) {", "  return a + b %s c;" % op, "}", ""]
    lines += ["int orkeyed_is(int i) {", "  return orkey(i) + \"%s\" == \"%s\";"
              % (rng.choice(["", "0"]), rng.choice(keys) + rng.choice(["", "0"])), "}", ""]
    lines += ["int ordigits(string text) {", "  int i, n, v;", "  v = 0;", "  n = GetStringLength(text);",
              "  for (i = 0; i < n; i++) {", "    v = v * 10 + text[i] - 48;", "  }", "  return v;", "}", ""]
    lines += ["int orcents(string text) {", "  int dot;", "  if (text[0] == 45) {",
              "    return -orcents(GetStringSegment(text, 1, GetStringLength(text) - 1));", "  }",
              "  dot = FindInString(text, \".\", 0);",
              "  return ordigits(GetStringSegment(text, 0, dot)) * %d + ordigits(GetStringSegment(text, dot + 1, 2));"
              % rng.choice([100, 7, 1]), "}", ""]
    loop = ["  orspaces = \"%s\";" % ("." * rng.randint(4, 12)), "  orseed = %d;" % rng.randint(1, 99)]
    loop += ["  orkeys[%d] = \"%s\";" % (n, k) for n, k in enumerate(keys)]
    loop += ["  ortexts[%d] = \"%s\";" % (n, k) for n, k in enumerate(texts)]
    loop += ["  orweights[\"%s\"] = %d;" % (k, rng.randint(1, 12)) for k in rng.sample(keys, 3)]
    loop += ["  t = 0;", "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
             "    s = orgap(c0) + orfmt(c0 %% %d);" % rng.randint(2, 9),
             "    t = (t * 7 + GetStringLength(s) + orweight(c0) + orkeyed_is(c0) * 3) % 1000003;",
             "    t = t + orjoined(orkeys[c0 %% %d], orkeys[(c0 + 1) %% %d], orkeys[(c0 + 2) %% %d]);"
             % (len(keys), len(keys), len(keys)),
             "    t = (t + orcents(ortexts[c0 %% %d]) + orkind(c0 + 1)) %% 1000003;" % len(texts),
             "  }", "  printf(\"returns over calls %d %d %d %s\\n\", t, orseed, ArrayGetAxisDepth(orweights), s);"]
    return lines, loop


def handing_switch_function(seed):
    """Switches on the values of calls whose code may hand over (a function
    keeping a frame for a text local and a built-in's call, one dividing,
    int code calling the first), with
    cases falling through, break and default, in a function's own code and
    in main's loop. Made from a generator of its own, so that the rest of
    each seed's program stays as it was. Returns its lines and main's
    loop."""
    rng = random.Random(seed * 15485863 + 101)
    cases = sorted(rng.sample(range(-2, 7), rng.randint(2, 4)))
    def switch(value, target, indent):
        made = ["%sswitch (%s) {" % (indent, value)]
        for case in cases:
            made.append("%s  case %d:" % (indent, case))
            made.append("%s    %s += %d;" % (indent, target, rng.randint(1, 99)))
            if rng.random() < 0.6:
                made.append("%s    break;" % indent)
        if rng.random() < 0.7:
            made.append("%s  default:" % indent)
            made.append("%s    %s -= %d;" % (indent, target, rng.randint(1, 9)))
        made.append("%s}" % indent)
        return made
    lines = [
        "string wk[4];",
        "",
        "int wkind(int i) {",
        "  string s;",
        "  s = wk[i & 3];",
        "  if (GetStringLength(s) > %d) {" % rng.randint(1, 3),
        "    return %d;" % rng.choice(cases),
        "  }",
        "  return i %% %d;" % rng.randint(3, 8),
        "}",
        "",
        "int wlow(int n, int d) {",
        "  return n / d %% %d;" % rng.randint(3, 9),
        "}",
        "",
        "int wmid(int n) {",
        "  return wkind(n + %d) + 0;" % rng.randint(0, 5),
        "}",
        "",
        "int wsort(int n) {",
        "  int k;",
        "  k = %d;" % rng.randint(0, 9),
    ] + switch(rng.choice(["wmid(n)", "wlow(n, %d) + wkind(n)" % rng.randint(1, 9), "wkind(n * 3)"]), "k", "  ") + [
        "  return k;",
        "}",
        "",
    ]
    loop = [
        "  wk[0] = \"%s\";" % rng.choice(["", "ab", "abcd"]),
        "  wk[1] = \"abc\";",
        "  wk[2] = \"\";",
        "  wk[3] = \"%s\";" % rng.choice(["x", "wxyz"]),
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
        "    t = t + wsort(c0);",
    ] + switch(rng.choice(["wkind(c0)", "wlow(c0 * 7, %d + c0 %% %d)" % (rng.randint(3, 9), rng.randint(3, 12)),
                           "wmid(c0) % 4"]), "t", "    ") + [
        "  }",
        "  printf(\"handing switches %d\\n\", t);",
    ]
    return lines, loop


def for_test_calls_function(seed):
    """For loops whose tests call float functions through the call record
    (one keeping an array of its own), alone or beside int tests inside &&
    and ||, in a function's own code and in main's loop. Made from a
    generator of its own, so that the rest of each seed's program stays as
    it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 103)
    def test(i, n):
        made = "vhalf(%s * %s) %s %s" % (i, rng.choice(["1.0", "0.5", "(-0.25)"]), rng.choice(["<", "<=", ">", "!="]),
                                         rng.choice(["2.0", "0.75", "vhalf(%s * 0.5)" % n]))
        if rng.random() < 0.5:
            made = "%s %s %s < %d" % (made, rng.choice(["&&", "||"]), i, rng.randint(2, 9))
        return made if "||" not in made else "(%s) && %s < 12" % (made, i)
    lines = [
        "int vcalls;",
        "",
        "float vhalf(float a) {",
        "  float own[2];",
        "  vcalls++;",
        "  own[0] = a * %s;" % rng.choice(["0.5", "1.5", "(-1.0)"]),
        "  return own[0];",
        "}",
        "",
        "int vcount(int n) {",
        "  int i, k;",
        "  k = 0;",
        "  for (i = n %% %d; %s; i++) {" % (rng.randint(2, 5), test("i", "n")),
        "    k++;",
        "    if (k > 20) {",
        "      break;",
        "    }",
        "  }",
        "  return k;",
        "}",
        "",
    ]
    loop = [
        "  vcalls = 0;",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
        "    t = t + vcount(c0);",
        "    for (c1 = 0; %s; c1 += %d) {" % (test("c1", "c0"), rng.randint(1, 3)),
        "      t += 3;",
        "      if (t %% %d == 0 || c1 > 20) {" % rng.randint(5, 13),
        "        break;",
        "      }",
        "    }",
        "  }",
        "  printf(\"for tests %d %d\\n\", t, vcalls);",
    ]
    return lines, loop


def held_chars_function(seed):
    """Int functions reading characters of their text parameters (in range,
    at and past the end, at a position worked out), in tests, && and || and
    a loop, one of them recursing over the text, called from main's loop
    with literals and a string local. Made from a generator of its own, so
    that the rest of each seed's program stays as it was. Returns its lines
    and main's loop."""
    rng = random.Random(seed * 15485863 + 107)
    letter = lambda: "'%s'" % rng.choice("abcxyz 09")
    lines = [
        "int hcat(string s, int i) {",
        "  int c;",
        "  c = s[i %s %d];" % (rng.choice(["+", "*"]), rng.randint(1, 3)),
        "  if (c == %s %s c > %s) {" % (letter(), rng.choice(["||", "&&"]), letter()),
        "    return c + %d;" % rng.randint(1, 9),
        "  }",
        "  return c;",
        "}",
        "",
        "int hcwalk(string s, int i) {",
        "  if (s[i] == 0) {",
        "    return %d;" % rng.randint(0, 5),
        "  }",
        "  return (s[i] %s %s) + %d * hcwalk(s, i + 1);" % (rng.choice(["==", "<", ">="]), letter(), rng.randint(1, 3)),
        "}",
        "",
    ]
    texts = ['"%s"' % "".join(rng.choice("abcxyz 09") for _ in range(rng.randint(0, 9))) for _ in range(3)]
    loop = [
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
        "    t = (t * 3 + hcat(%s, c0 %% %d) + hcwalk(%s, c0 %% 4)) %% 1000003;" % (texts[0], rng.randint(3, 12), texts[1]),
        "    if (hcat(%s, c0 %% 5) > %s) {" % (texts[2], letter()),
        "      t += 7;",
        "    }",
        "  }",
        "  printf(\"held chars %d\\n\", t);",
    ]
    return lines, loop


def handed_texts_function(seed):
    """String and int functions given texts by value: a callee that stores
    to or appends onto its parameter, one that changes the global (or the
    element of a global list) it was given while its parameter holds that
    text, one given the same variable twice, one recursing on a shorter
    text, called from main's loop with a global, a local, an element, a
    literal, the empty text, a long text and a built-in's text. Made from a
    generator of its own, so that the rest of each seed's program stays as
    it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 109)
    tail = lambda: rng.choice(["\"-\"", "\"\"", "htg", "FormatString(\"%d\", n)"])
    lines = [
        "string htg;",
        "string htl[4];",
        "",
        "string htstore(string a, string b, int n) {",
        "  %s" % rng.choice(["a = b + %s;" % tail(), "a += %s;" % tail(), "b = a;", "a = \"\";"]),
        "  return a + \"|\" + b;",
        "}",
        "",
        "string htglobal(string a, int n) {",
        "  %s" % rng.choice(["htg = %s;" % tail(), "htg += %s;" % tail(), "htl[n %% 4] = a + %s;" % tail(),
                             "htl[n %% 4] = %s;" % tail()]),
        "  return a + \":\" + htg + \":\" + htl[n % 4];",
        "}",
        "",
        "int htlen(string a, string b) {",
        "  if (a %s b) {" % rng.choice(["==", "!=", "<", ">="]),
        "    return GetStringLength(a) - GetStringLength(b) + %d;" % rng.randint(0, 9),
        "  }",
        "  return GetStringLength(b) * %d;" % rng.randint(1, 3),
        "}",
        "",
        "string htdown(string a, int n) {",
        "  if (n <= 0 || GetStringLength(a) < 2) {",
        "    return a;",
        "  }",
        "  return htdown(GetStringSegment(a, 1, GetStringLength(a) - 1), n - 1) + GetStringSegment(a, 0, 1);",
        "}",
        "",
    ]
    given = lambda: rng.choice(["htg", "s", "htl[c0 % 4]", "\"ab\"", "\"\"", "htl[0]",
                                "FormatString(\"k%d\", c0 % 7)"])
    loop = [
        "  htg = \"%s\";" % rng.choice(["g", "", "global text"]),
        "  htl[0] = \"\";",
        "  htl[1] = \"one\";",
        "  htl[2] = \"%s\";" % ("x" * rng.choice([2, 20, 130])),
        "  htl[3] = \"three\";",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(30, 60),
        "    u = htstore(%s, %s, c0);" % (given(), given()),
        "    t = (t * 7 + GetStringLength(u) + htlen(%s, %s)) %% 1000003;" % (given(), given()),
        "    u = htglobal(%s, c0);" % rng.choice(["htg", "htl[c0 % 4]", "s", "htl[(c0 + 1) % 4]"]),
        "    t = (t + GetStringLength(u) + htlen(htg, htg)) % 1000003;",
        "    u = htstore(htg, htg, c0) + htdown(%s, c0 %% 5);" % given(),
        "    t = (t * 3 + GetStringLength(u)) % 1000003;",
        "    if (GetStringLength(htg) > 200) {",
        "      htg = \"g\";",
        "    }",
        "  }",
        "  printf(\"handed %d %s %s %s\\n\", t, htg, htl[1], u);",
    ]
    return lines, loop


def record_sizes_function(seed):
    """A recursion of random depth whose every level makes user calls of no,
    one, a few and many int arguments and built-in calls of several, in a
    random order, before and after the recursive call: each level's call
    record serves calls of every size in turn, on the executor's first
    calls and on register code after them. Made from a generator of its own,
    so that the rest of each seed's program stays as it was. Returns its
    lines and main's loop."""
    rng = random.Random(seed * 15485863 + 109)
    wide = rng.randint(5, 12)
    names = ["ra%d" % i for i in range(wide)]
    lines = [
        "int rz0() {",
        "  return %d;" % rng.randint(1, 9),
        "}",
        "",
        "int rz1(int a) {",
        "  return a * %d + 1;" % rng.randint(2, 5),
        "}",
        "",
        "int rzw(%s) {" % ", ".join("int %s" % n for n in names),
        "  return %s;" % " + ".join("%s * %d" % (n, rng.randint(1, 4)) for n in names),
        "}",
        "",
    ]
    parts = [
        "rz0()",
        "rz1(n %% %d)" % rng.randint(2, 9),
        "rzw(%s)" % ", ".join(rng.choice(["n", "t % 7", str(rng.randint(0, 9))]) for _ in names),
        "GetStringLength(FormatString(\"%d.%d.%d\", n, t % 5, n * 3))",
        "rz1(rzw(%s) %% 11)" % ", ".join(rng.choice(["n", "1"]) for _ in names),
    ]
    before = rng.sample(parts, rng.randint(1, len(parts)))
    after = rng.sample(parts, rng.randint(1, len(parts)))
    lines += [
        "int rzwalk(int n) {",
        "  int t;",
        "  t = n;",
        "  t = (t + %s) %% 1000003;" % " + ".join(before),
        "  if (n > 0) {",
        "    t = t + rzwalk(n - 1);",
        "  }",
        "  t = (t + %s) %% 1000003;" % " + ".join(after),
        "  return t;",
        "}",
        "",
    ]
    loop = [
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 70),
        "    t = (t + rzwalk(c0 %% %d)) %% 1000003;" % rng.randint(10, 90),
        "  }",
        "  printf(\"record sizes %d\\n\", t);",
    ]
    return lines, loop


def number_text_calls_function(seed):
    """Int, dword and float functions given texts (literals, main's string
    local u and a string global) called in if, elseif, while and switch
    tests, in compares and int arithmetic, with && and || (both sides
    evaluated: the counter shows it), nested and through recursion, and one
    whose value may be missing, alone in its test (false then). Made from a generator
    of its own, so that the rest of each seed's program stays as it was.
    Returns its lines and main's loop."""
    rng = random.Random(seed * 32452843 + 109)
    letter = lambda: "'%s'" % rng.choice("abx 9")
    text = lambda: '"%s"' % "".join(rng.choice("abx 9") for _ in range(rng.randint(0, 6)))
    lines = [
        "string ntg;",
        "int ntcount;",
        "",
        "int ntfind(string s, int c) {",
        "  int i;",
        "  ntcount++;",
        "  while (s[i] != 0) {",
        "    if (s[i] == c) {",
        "      return i + 1;",
        "    }",
        "    i++;",
        "  }",
        "  return 0;",
        "}",
        "",
        "float ntpart(string s, float f) {",
        "  if (s[0] == %s) {" % letter(),
        "    return f * 0.5;",
        "  }",
        "  return f + %d.25;" % rng.randint(0, 3),
        "}",
        "",
        "dword ntweigh(string a, string b) {",
        "  return ntfind(a, %s) * %d + ntfind(b, %s);" % (letter(), rng.randint(1, 4), letter()),
        "}",
        "",
        "int ntdeep(string s, int i) {",
        "  if (s[i] == 0) {",
        "    return i;",
        "  }",
        "  return ntdeep(s, i + 1) %s %d;" % (rng.choice(["+", "*", "-"]), rng.randint(1, 3)),
        "}",
        "",
        "int ntmaybe(string s) {",
        "  if (s[0] == %s) {" % letter(),
        "    return %d;" % rng.randint(1, 3),
        "  }",
        "}",
        "",
    ]
    loop = [
        "  ntg = %s;" % text(),
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
        "    if (ntfind(ntg, 'a' + c0 %% 3) %s ntfind(u, %s)) {" % (rng.choice(["&&", "||"]), letter()),
        "      t += 3;",
        "    }",
        "    if (ntweigh(%s, ntg) > %d) {" % (text(), rng.randint(0, 6)),
        "      t += 5;",
        "    } elseif (ntpart(ntg, c0 * 0.5) > %d.0) {" % rng.randint(0, 9),
        "      t += 7;",
        "    }",
        "    c1 = 0;",
        "    while (ntfind(%s, 'a' + c1) && c1 < 4) {" % text(),
        "      c1++;",
        "    }",
        "    t = (t * 3 + c1 + ntdeep(ntg, c0 % 3)) % 1000003;",
        "    if (ntmaybe(%s)) {" % rng.choice([text(), "ntg", "u"]),
        "      t += 11;",
        "    }",
        "    if (ntfind(ntg, ntfind(u, 'b') + %s) %s ntpart(u, c0 * 1.5) < %d.5) {" % (letter(), rng.choice(["&&", "||"]), rng.randint(0, 9)),
        "      t += 13;",
        "    }",
        "    switch (ntfind(ntg, %s)) {" % letter(),
        "      case 0:",
        "        t++;",
        "        break;",
        "      default:",
        "        t += 2;",
        "    }",
        "  }",
        "  printf(\"number text calls %d %d\\n\", t, ntcount);",
    ]
    return lines, loop


def lean_sites_function(seed):
    """Functions of text parameters whose built-in calls run before their
    frame is taken (an int returned, a text handed back, a test, an int
    stored) and built-ins given another built-in's text (TextToInteger and
    FindInString of a segment, a segment of a segment), driven by a
    function of string locals from main's loop with literals and joined
    texts. Made from a generator of its own, so that the rest of each
    seed's program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 109)
    char = lambda: rng.choice("abc:9 -")
    texts = ['"%s"' % "".join(rng.choice("abc:09 -x") for _ in range(rng.randint(0, 10))) for _ in range(3)]
    lines = [
        "int lcolon(string s) {",
        "  return FindInString(s, \"%s\", %d);" % (char(), rng.randint(0, 2)),
        "}",
        "",
        "string lpart(string s, int n) {",
        "  return GetStringSegment(s, n %% %d, %d);" % (rng.randint(1, 5), rng.randint(0, 4)),
        "}",
        "",
        "int lhas(string s) {",
        "  if (FindInString(s, \"%s\", 0) %s %d) {" % (char(), rng.choice([">=", "<", "=="]), rng.randint(-1, 3)),
        "    return %d;" % rng.randint(1, 9),
        "  }",
        "  return 0;",
        "}",
        "",
        "int lafter(string s) {",
        "  int k;",
        "  k = FindInString(s, \"%s\", 0);" % char(),
        "  return k * %d + 1;" % rng.randint(2, 11),
        "}",
        "",
        "int ldrive(int n) {",
        "  string a, b;",
        "  int v;",
        "  a = %s;" % texts[0],
        "  if (n %% %d == 0) {" % rng.randint(2, 4),
        "    a = a + %s;" % texts[1],
        "  }",
        "  v = lcolon(a) + lhas(a) * 3 + lafter(a) + lcolon(%s) + GetStringLength(lpart(a, n));" % texts[2],
        "  b = lpart(a, n + 1) + lpart(%s, n);" % texts[1],
        "  v = v + TextToInteger(GetStringSegment(a, n %% 3, %d)) * 2 + 1;" % rng.randint(1, 6),
        "  if (TextToInteger(GetStringSegment(FormatString(\"%%d%%s\", n, b), 0, %d)) > %d) {" % (rng.randint(1, 4), rng.randint(0, 40)),
        "    v = v + 100;",
        "  }",
        "  v = v + FindInString(GetStringSegment(a, 1, %d), \"%s\", 0) * 7;" % (rng.randint(2, 12), char()),
        "  b = GetStringSegment(GetStringSegment(a, 1, %d), %d, %d);" % (rng.randint(2, 9), rng.randint(0, 2), rng.randint(1, 5)),
        "  return v + GetStringLength(b) * 11;",
        "}",
        "",
    ]
    loop = [
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
        "    t = (t * 3 + ldrive(c0)) % 1000003;",
        "  }",
        "  printf(\"lean sites %d\\n\", t);",
    ]
    return lines, loop


def join_handed_function(seed):
    """String functions handing their texts back as they are (a built-in's
    text returned, a join's builder, a lone literal), called in joins that
    read a text after a later call of the join has run (two such texts
    compared, a call between) and in a join that goes on at its operation
    list after two calls (a string local that holds no text on some
    turns). Made from a generator of its own, so that the rest of each
    seed's program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 109)
    word = lambda: '"%s"' % "".join(rng.choice("abxy z") for _ in range(rng.randint(0, 6)))
    lines = [
        "string htwo(string w, int at) {",
        "  return GetStringSegment(w, at, %d);" % rng.randint(1, 3),
        "}",
        "",
        "string htag(string w) {",
        "  return %s + w + %s;" % (word(), word()),
        "}",
        "",
        "string hlit(int i) {",
        "  if (i %% %d == 0) {" % rng.randint(2, 4),
        "    return %s;" % word(),
        "  }",
        "  return %s;" % word(),
        "}",
        "",
        "string hjoin(int i) {",
        "  string late;",
        "  string r;",
        "  if (i %% %d != 0) {" % rng.randint(2, 5),
        "    late = hlit(i) + %s;" % word(),
        "  }",
        "  r = htwo(%s, i %% 4) + htag(%s) + late + hlit(i + 1);" % (word(), word()),
        "  return r;",
        "}",
        "",
    ]
    loop = [
        "  t = 0;",
        "  u = \"b\";",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 50),
        "    s = %s + hlit(c0);" % word(),
        "    if (htwo(s, c0 %% 3) %s htwo(s, (c0 + 1) %% 4)) {" % rng.choice(["==", "!=", "<", ">="]),
        "      t += 3;",
        "    }",
        "    if (htag(s) %s htag(u) %s hlit(c0) != htwo(u, 0)) {" % (rng.choice(["<", ">", "=="]), rng.choice(["&&", "||"])),
        "      t += 5;",
        "    }",
        "    t = (t * 7 + GetStringLength(hlit(c0) + htwo(s, 1) + hlit(c0 + 1) + htag(s) + hjoin(c0))) % 1000003;",
        "    u = hjoin(c0) + htwo(s, c0 % 2);",
        "  }",
        "  printf(\"handed texts %d %s\\n\", t, u);",
    ]
    return lines, loop


def given_texts_function(seed):
    """String functions given other user functions' texts as arguments (a
    literal handed back, a join, a built-in's text, an empty text), chained
    two and three deep, in tests of int functions, joins, stores and
    returns, a callee dividing by a length now and then. Made from a
    generator of its own, so that the rest of each seed's program stays as
    it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 109)
    cut = rng.randint(3, 7)
    lines = [
        "string gttag(int i) {",
        "  if (i %% %d == 0) {" % rng.randint(3, 6),
        "    return \"%s\";" % rng.choice(["", "ab", "four", "xyz"]),
        "  }",
        "  if (i %% %d == 1) {" % rng.randint(2, 4),
        "    return FormatString(\"%s%%d\", i);" % rng.choice(["g", "tag", ""]),
        "  }",
        "  return \"%s\" + FormatString(\"%%d\", i %% %d);" % (rng.choice(["t", "<", "uv"]), rng.randint(5, 30)),
        "}",
        "",
        "string gtpad(string s, int n) {",
        "  string r;",
        "  r = s;",
        "  while (GetStringLength(r) < n) {",
        "    r += \"%s\";" % rng.choice([".", "-", "ab"]),
        "  }",
        "  return r;",
        "}",
        "",
        "int gtweigh(string s, int k) {",
        "  return GetStringLength(s) * %d + k;" % rng.randint(1, 5),
        "}",
        "",
        "string gtwrap(string s) {",
        "  return \"%s\" + s + \"%s\";" % (rng.choice(["[", "(", ""]), rng.choice(["]", ")", "!"])),
        "}",
        "",
        "string gtframed(string s, int n) {",
        "  return gtwrap(gtpad(s, n));",
        "}",
        "",
    ]
    # (Now and then a weighing that divides by a length, failing when the
    # text has that length.)
    weigh = "gtweigh(gttag(c0), c0 %% %d)" % rng.randint(2, 5)
    if rng.random() < 0.2:
        weigh = "100 / (gtweigh(gtwrap(gttag(c0)), 0) - %d)" % (cut * rng.randint(1, 3))
    lines += [
        "int gtrun(int n) {",
        "  int c0, t;",
        "  string e0, e1, e2;",
        "  string own[%d];" % rng.randint(2, 4),
        "  string grid[2][3];",
        "  t = 0;",
        "  e0 = \"\";",
        "  own[0] = \"%s\";" % rng.choice(["", "o", "own"]),
        "  own[1] = gttag(n);",
        "  grid[1][2] = \"%s\";" % rng.choice(["g", "", "12"]),
        "  for (c0 = 0; c0 < n; c0++) {",
        "    e1 = gtwrap(own[c0 % 2]) + grid[c0 % 2][2] + gtwrap(grid[1][c0 % 3]);",
        "    if (own[c0 %% 2] == gtwrap(grid[1][2]) || gtweigh(own[(c0 + 1) %% 2], 1) > %d) {" % rng.randint(1, 5),
        "      t += 5;",
        "    }",
        "    own[c0 %% 2] = gtpad(own[c0 %% 2], c0 %% %d);" % rng.randint(2, 6),
        "    if (%s > %d %s gtweigh(gtwrap(gttag(c0 + 1)), 0) < %d) {" % (
            "gtweigh(gttag(c0), 0)", rng.randint(2, 12), rng.choice(["&&", "||"]), rng.randint(4, 20)),
        "      t += 3;",
        "    }",
        "    e1 = gtwrap(gtpad(gttag(c0), %d));" % rng.randint(0, 8),
        "    e2 = \"%s\" + gtwrap(gttag(c0)) + gtframed(gttag(c0 * 2), c0 %% %d);" % (
            rng.choice(["", "<", "x"]), rng.randint(2, 9)),
        "    t = (t * 7 + GetStringLength(e1) + GetStringLength(e2) + %s) %% 1000003;" % weigh,
        "    if (c0 %% %d == 0) {" % rng.randint(5, 15),
        "      e0 = e0 + e1;",
        "    }",
        "  }",
        "  printf(\"given texts %d %s %s\\n\", t, e0, e2);",
        "  return t;",
        "}",
        "",
    ]
    loop = [
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(2, 5),
        "    t = t + gtrun(%d + c0);" % rng.randint(10, 60),
        "  }",
        "  printf(\"given texts run %d\\n\", t);",
    ]
    return lines, loop


def self_elements_function(seed):
    """Int functions recursing over a tree kept in global int arrays, each
    call of itself given an element of them (by a local or a literal)
    after the statement's first call, in returns and stores; one of them
    changing the arrays as it goes now and then, so that its elements are
    read after the calls before them. Made from a generator of its own, so
    that the rest of each seed's program stays as it was. Returns its lines
    and main's loop."""
    rng = random.Random(seed * 15485863 + 113)
    size = rng.randint(8, 30)
    changes = rng.random() < 0.4
    lines = [
        "int selow[32];",
        "int sehigh[32];",
        "",
        "int secount(int n) {",
        "  int m;",
        "  if (n < 0) {",
        "    return 0;",
        "  }",
        "  m = n;",
    ]
    if changes:
        lines += [
            "  if (n == %d) {" % rng.randint(1, size - 1),
            "    sehigh[0] = %d;" % rng.choice([-1, 1, 2]),
            "  }",
        ]
    lines += [
        "  if (selow[n] < 0 && sehigh[n] < 0) {",
        "    return %d;" % rng.randint(1, 3),
        "  }",
        "  return secount(selow[n]) %s secount(sehigh[m])%s;" % (
            rng.choice(["+", "-", "*"]), rng.choice(["", " + secount(sehigh[0]) * 0", " + 1"])),
        "}",
        "",
        "int sedepth(int n) {",
        "  int a;",
        "  if (n < 0) {",
        "    return 0;",
        "  }",
        "  a = secount(selow[n]) + sedepth(selow[n]) + sedepth(sehigh[n]);",
        "  return a %% %d;" % rng.randint(50, 1000),
        "}",
        "",
    ]
    loop = [
        "  for (c0 = 0; c0 < 32; c0++) {",
        "    selow[c0] = -1;",
        "    sehigh[c0] = -1;",
        "  }",
        "  for (c0 = 1; c0 < %d; c0++) {" % size,
        "    if (c0 % 2 == 1) {",
        "      selow[(c0 - 1) / 2] = c0;",
        "    } else {",
        "      sehigh[(c0 - 1) / 2] = c0;",
        "    }",
        "  }",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 80),
        "    sehigh[0] = 2;",
        "    t = (t * 3 + secount(c0 %% %d) + sedepth(c0 %% 3)) %% 1000003;" % rng.randint(2, 9),
        "  }",
        "  printf(\"self elements %d\\n\", t);",
    ]
    return lines, loop


def hoisted_steps_function(seed):
    """Joins over calls of string functions whose int arithmetic over int
    locals, parameters and literals (chains of it, unary operators, shifts,
    bitwise and logical operators, comparisons, products that wrap, dword
    and qword locals) comes before or between the calls, beside arithmetic
    that waits for them (a global a callee changes, a division, an int
    call's value): stores, appends, a string function's return, calls'
    arguments and if and while tests, in functions' code and main's loop;
    and void and int functions given joins in statements of their own, an
    int one's value left unused or taken through arithmetic or a compound
    store into a local.
    Made from a generator of its own, so that the rest of each seed's
    program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 109)
    def leaf(names):
        pick = rng.random()
        if pick < 0.45:
            return rng.choice(names)
        if pick < 0.55:
            return "hstg"
        if pick < 0.58:
            return "hstweigh(%s)" % rng.choice(names)
        return str(rng.randint(0, 99))
    def expr(names, depth=2):
        if depth == 0 or rng.random() < 0.3:
            return leaf(names)
        pick = rng.random()
        if pick < 0.12:
            return "(%s(%s))" % (rng.choice(["-", "~", "!"]), expr(names, depth - 1))
        if pick < 0.2:
            return "(%s %s %d)" % (expr(names, depth - 1), rng.choice(["<<", ">>"]), rng.randint(0, 5))
        if pick < 0.25:
            return "(%s / (%s %% 3 + 3))" % (expr(names, depth - 1), rng.choice(names))
        if pick < 0.3:
            return "(%s * 1000000007)" % expr(names, depth - 1)
        op = rng.choice(["+", "-", "*", "&", "|", "^", "==", "!=", "<", ">", "<=", ">=", "&&", "||"])
        return "(%s %s %s)" % (expr(names, depth - 1), op, expr(names, depth - 1))
    own = ["n", "m", "k"]
    lines = [
        "int hstcalls;",
        "int hstg;",
        "",
        "string hstnum(int n) {",
        "  hstcalls++;",
        "  hstg = hstg + %d;" % rng.randint(1, 5),
        "  return FormatString(\"%d\", n % 1000);",
        "}",
        "",
        "int hstweigh(int n) {",
        "  return n %% %d;" % rng.randint(2, 7),
        "}",
        "",
        "string hstret(int n, int m) {",
        "  int k;",
        "  k = n - m;",
        "  return hstnum(%s) + \":\" + hstnum(%s);" % (expr(own), expr(own)),
        "}",
        "",
        "void hstput(int n, string s) {",
        "  hstg = hstg + n %% %d + GetStringLength(s);" % rng.randint(2, 9),
        "}",
        "",
        "int hstlen(int n, string s) {",
        "  hstcalls++;",
        "  return n * %d + GetStringLength(s);" % rng.randint(1, 5),
        "}",
        "",
        "int hstwalk(int n) {",
        "  int k, m;",
        "  k = 0;",
        "  m = n * 2;",
        "  while (hstnum(%s) != \"%d\" && k < n %% 5 + 4) {" % (expr(own), rng.randint(0, 9)),
        "    k++;",
        "  }",
        "  return k;",
        "}",
        "",
    ]
    main_names = ["c0", "c1", "e0", "dw", "w"]
    loop = [
        "  hstcalls = 0;",
        "  t = 0;",
        "  c3 = %d;" % rng.randint(0, 9),
        "  u = \"\";",
        "  e0 = %d;" % rng.randint(-5, 5),
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
        "    c1 = c0 %% %d;" % rng.randint(3, 9),
        "    s = hstnum(%s) + \",\" + hstnum(%s) + hstret(%s, %s);" % tuple(expr(main_names) for _ in range(4)),
        "    u += hstnum(%s) + \";\";" % expr(main_names),
        "    if (hstnum(%s) == \"1\" %s %s) {" % (expr(main_names), rng.choice(["&&", "||"]), expr(main_names)),
        "      t += 3;",
        "    }",
        "    t = (t * 7 + GetStringLength(s) + hstwalk(c0)) % 1000003;",
        "    hstput(%s, s + \"x\");" % expr(main_names),
        "    hstlen(%s, u + hstnum(%s));" % (expr(main_names), expr(main_names)),
        "    c2 = hstlen(%s, \"a\" + s) %s %s;" % (expr(main_names), rng.choice(["+", "-", "*", "^"]), expr(main_names)),
        "    c3 %s hstlen(%s, s + \"y\");" % (rng.choice(["+=", "-=", "*=", "^=", "|=", "&=", "="]), expr(main_names)),
        "    t = (t + c2 + c3) % 1000003;",
        "  }",
        "  printf(\"hoisted %d %d %d %d %d %s %s\\n\", t, hstcalls, hstg, c2, GetStringLength(u), s, u);",
    ]
    return lines, loop


def literal_sides_function(seed):
    """Tests of a function's loop (if, while and for) comparing a user
    call's text with a literal beside a built-in's text joined and compared,
    under && and ||, each call's literal one of its own, so that the
    literals' places among the function's texts run past the numbers the
    register machine gives a join's own kinds of side (a literal there must
    not spend the join made before it). Made from a generator of its own,
    so that the rest of each seed's program stays as it was. Returns its
    lines and main's loop."""
    rng = random.Random(seed * 15485863 + 127)
    ops = ["==", "!=", "<", ">", "<=", ">="]
    made = iter(range(1000))
    def literal():
        # A literal of its own: the first letters of the call's texts, then
        # a number.
        return '"%s%d"' % (rng.choice(["a", "b", ".", "c"]), next(made))
    def test(k):
        first = "qpick(%s) %s %s" % (k, rng.choice(ops), literal())
        joined = "GetStringSegment(\"%s\", (%s) %% 4, %d) + \"%s\" %s \"%s\"" % (
            rng.choice(["a.bc", "c.ab", "ba.c"]), k, rng.randint(1, 2), rng.choice(["", "b", "."]),
            rng.choice(ops), rng.choice(["b", "ab", "."]))
        # (The call's side first, mostly: the join is then made before the
        # call's text is compared.)
        sides = [first, joined] if rng.random() < 0.75 else [joined, first]
        return "%s %s %s" % (sides[0], rng.choice(["&&", "||"]), sides[1])
    lines = [
        "int qcalls;",
        "",
        "string qpick(int i) {",
        "  qcalls++;",
        "  return GetStringSegment(\"%s\", i %% 4, %d);" % (rng.choice(["c.ab", "ab.c", "b.ca"]), rng.randint(1, 2)),
        "}",
        "",
        "int qsides(int n) {",
        "  int i;",
        "  int j;",
        "  int t;",
        "  t = 0;",
        "  for (i = 0; i < n; i++) {",
    ]
    for step in range(rng.randint(12, 20)):
        kind = rng.choice(["if", "while", "for"])
        if kind == "if":
            lines += ["    if (%s) {" % test("i + %d" % step), "      t += %d;" % (step + 1), "    }"]
        elif kind == "while":
            lines += ["    j = 0;", "    while (j < 3 && (%s)) {" % test("i + j"), "      j++;", "    }",
                      "    t += j * %d;" % (step + 1)]
        else:
            lines += ["    for (j = 0; j < 3 && (%s); j++) {" % test("i + j + %d" % step),
                      "      t += %d;" % (step + 1), "    }"]
    lines += [
        "  }",
        "  return t;",
        "}",
        "",
    ]
    loop = [
        "  qcalls = 0;",
        "  printf(\"qsides %%d %%d\\n\", qsides(%d), qcalls);" % rng.randint(6, 12),
    ]
    return lines, loop


def cut_text_elements(rng, array, count, length):
    """A loop storing texts of growing lengths (length, with one %d for a
    random step, taken modulo 19) into array's first count elements, some
    then cut short by a NUL put into them."""
    return ["  for (c0 = 0; c0 < %d; c0++) {" % count,
            "    %s[c0] = GetStringSegment(\"abcdefghijklmnopqrs\", 0, %s %% 19);" % (array, length % rng.randint(1, 18)),
            "    if (c0 %% %d == 0 && GetStringLength(%s[c0]) > 2) {" % (rng.randint(2, 4), array),
            "      %s[c0][%d] = 0;" % (array, rng.randint(0, 2)),
            "    }",
            "  }"]

def cut_texts_calls(rng, array, function):
    """cut_text_elements' loop over array's first six elements, then a loop
    summing function's calls given a segment of the letters and the turn,
    printed under the function's name."""
    return cut_text_elements(rng, array, 6, "(c0 * %d + 1)") + [
            "  t = 0;",
            "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(10, 30),
            "    t = (t + %s(GetStringSegment(\"abcdefghijklmnopqrs\", 0, c0 %% 19), c0)) %% 1000003;" % function,
            "  }",
            "  printf(\"%s %%d\\n\", t);" % function]


def t_nul_places_function(seed):
    """Texts compared and moved where they lie: a global string list whose
    words are cut by a NUL set inside them now and then (each read up to
    it), compared by every operator with a text parameter of a function
    that stores no string local (its frame not taken), with a literal and
    with one another, and moved into a string local, a local list and back,
    at lengths around the word sizes. Made from a generator of its own, so
    that the rest of each seed's program stays as it was. Returns its lines
    and main's loop."""
    rng = random.Random(seed * 15485863 + 131)
    ops = ["==", "!=", "<", ">", "<=", ">="]
    words = ["", "a", "ab", "abc", "abcd", "abcdefg", "abcdefgh", "abcdefghijklmnop", "abcdefghijklmnopq", "b"]
    rng.shuffle(words)
    side = lambda: rng.choice(["tn", "tnl[i]", "tnl[(i + 1) % 8]", "\"%s\"" % rng.choice(words)])
    lines = ["string tnl[8];", "", "int tnfind(string tn, int n) {", "  int i, t;", "  t = 0;",
             "  for (i = 0; i < n; i++) {"]
    for step in range(rng.randint(3, 6)):
        lines += ["    if (tnl[i] %s %s) {" % (rng.choice(ops), side()), "      t = t * 3 %% 100003 + %d;" % (step + 1),
                  "    }"]
    lines += ["  }", "  return t;", "}", "", "int tnmove(int r) {", "  string s;", "  string own[8];", "  int i, t;",
              "  t = 0;", "  for (i = 0; i < 8; i++) {", "    own[(i + r) % 8] = tnl[i];", "  }",
              "  for (i = 0; i < 8; i++) {"]
    lines += rng.choice([
        ["    s = own[i];", "    tnl[i] = s;"],
        ["    tnl[i] = own[i];", "    s = tnl[i];"],
        ["    s = own[(i + 1) % 8];", "    own[i] = s;", "    tnl[i] = own[i];"],
    ])
    lines += ["    t = t * 5 %% 100003 + GetStringLength(s) + (s %s own[i]);" % rng.choice(ops), "  }", "  return t;",
              "}", ""]
    loop = cut_text_elements(rng, "tnl", 8, "c0 * %d") + [
            "  t = 0;",
            "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(10, 40),
            "    t = (t + tnfind(GetStringSegment(\"abcdefghijklmnopqrs\", 0, c0 % 19), 8) + tnmove(c0 % 8)) % 1000003;",
            "  }",
            "  printf(\"tnul %d %d\\n\", t, GetStringLength(tnl[0]) + GetStringLength(tnl[7]));"]
    return lines, loop


def b_element_lengths_function(seed):
    """GetStringLength of string elements (one and two axes, a global array
    and a main's, by int subscripts and arithmetic on them) and of a string
    global, stored, tested, compared and worked on, some in a function of a
    text parameter whose frame is not taken yet; and built-ins' texts
    stored into elements (GetStringSegment, FormatString), of a global
    array and of the function's own. Made from a
    generator of its own, so that the rest of each seed's program stays as
    it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 2750159 + 211)
    size = rng.randint(4, 9)
    cols = rng.randint(2, 4)
    ops = ["==", "!=", "<", ">", "<=", ">="]
    texts = ["", "a", "ab", "abcdefgh", "abcdefghijklmnop", "abcdefghijklmnopq", "a\\0b", "x y z w v u t s r q p"]
    lines = [
        "string bwords[%d];" % size,
        "string bgrid[%d][%d];" % (size, cols),
        "string bglobal;",
        "",
        "int bmeasure(string w, int k) {",
        "  int n;",
        "  n = GetStringLength(w) * %d;" % rng.randint(2, 9),
        "  n = n + GetStringLength(bglobal);",
        "  n = n * 3 + GetStringLength(bwords[k %% %d]);" % size,
        "  if (GetStringLength(bgrid[k %% %d][(k + 1) %% %d]) %s %d) {" % (size, cols, rng.choice(ops), rng.randint(0, 6)),
        "    n++;",
        "  }",
        "  return n;",
        "}",
        "",
        "int belements(int n) {",
        "  string mine[%d];" % size,
        "  int i, j, t, at;",
        "  t = 0;",
        "  for (i = 0; i < n; i++) {",
        "    at = i %% %d;" % size,
    ]
    for step in range(rng.randint(6, 10)):
        kind = rng.choice(["seg", "fmt", "len", "test", "grid", "measure", "mine"])
        if kind == "seg":
            lines.append("    bwords[at] = GetStringSegment(\"%s\", i %% %d, %d + at %% 3);" % (
                rng.choice(texts[3:6]), rng.randint(2, 8), rng.randint(0, 4)))
        elif kind == "fmt":
            lines.append("    bgrid[at][i %% %d] = FormatString(\"%%d-%s\", i * %d);" % (
                cols, rng.choice(["", "x", "abcdefghijklmnopq"]), rng.randint(1, 99)))
        elif kind == "len":
            lines.append("    t = t + GetStringLength(bwords[(at + %d) %% %d]) * %d;" % (rng.randint(0, 5), size, step + 1))
        elif kind == "test":
            lines += ["    if (GetStringLength(bwords[at]) %s %d) {" % (rng.choice(ops), rng.randint(0, 8)),
                      "      t += %d;" % (step + 2), "    }"]
        elif kind == "grid":
            lines.append("    j = GetStringLength(bgrid[at][(i + %d) %% %d]);" % (step, cols))
            lines.append("    t = t * 3 % 1000003 + j;")
        elif kind == "measure":
            lines.append("    t = (t + bmeasure(bwords[at], i + %d)) %% 1000003;" % step)
        else:
            lines.append("    mine[at] = GetStringSegment(bwords[at], 0, %d);" % rng.randint(0, 5))
            lines.append("    t = t + GetStringLength(mine[(at + 1) %% %d]) + GetStringLength(bglobal);" % size)
            lines.append("    bglobal = bglobal + GetStringSegment(\"xy\", i % 2, 1);")
            lines.append("    if (GetStringLength(bglobal) > %d) {" % rng.randint(5, 30))
            lines.append("      bglobal = \"\";")
            lines.append("    }")
    lines += [
        "  }",
        "  return t;",
        "}",
        "",
    ]
    loop = ["  bglobal = \"%s\";" % rng.choice(texts[:5])]
    for k in range(size):
        loop.append("  bwords[%d] = \"%s\";" % (k, rng.choice(texts)))
    loop.append("  printf(\"belements %%d\\n\", belements(%d));" % rng.randint(20, 60))
    return lines, loop


def e_found_places_function(seed):
    """FindInString of texts read where they lie (literals, a string local,
    elements of a global array and a main's, a string global and a text
    parameter of a function whose frame is not taken yet) for literals and
    locals of one character and more, from starts before, inside and past
    the text and negative, with and without case and the search back;
    the place stored, tested, compared and worked on, with the last error
    each call leaves; and GetStringSegment of a literal or a local stored
    into a local (itself among them), given to TextToInteger and
    FindInString or joined and appended, from positions and counts inside
    the text, at its end and past it. Made from a generator of its own, so that the rest of
    each seed's program stays as it was. Returns its lines and main's
    loop."""
    rng = random.Random(seed * 4093 + 577)
    size = rng.randint(3, 7)
    ops = ["==", "!=", "<", ">", "<=", ">="]
    texts = ["", "a", "a,b", "Alpha Beta", "one two three", "x;y;z;w", "a\\0,b", "abcdefghijklmnopq,r"]
    patterns = ["\",\"", "\" \"", "\"a\"", "\"B\"", "\"two\"", "\"\"", "\";\"", "\"q,\""]
    starts = ["0", "1", "i % 5", "at", "i - 2", "k", "40"]
    lines = [
        "string efound[%d];" % size,
        "string eglobal;",
        "",
        "int eplace(string w, int k) {",
        "  int n;",
        "  n = FindInString(w, %s, k %% 4);" % rng.choice(patterns),
        "  if (FindInString(eglobal, %s) %s %d) {" % (rng.choice(patterns), rng.choice(ops), rng.randint(-1, 3)),
        "    n = n * 3 + 1;",
        "  }",
        "  return n * 7 + FindInString(w, eglobal) + FindInString(efound[k %% %d], w);" % size,
        "}",
        "",
        "int efinds(int n) {",
        "  string mine[%d];" % size,
        "  string s, p, q;",
        "  int i, k, t, at;",
        "  t = 0;",
        "  at = 0;",
        "  s = \"%s\";" % rng.choice(texts),
        "  p = %s;" % rng.choice(patterns),
        "  for (i = 0; i < n; i++) {",
        "    k = i %% %d;" % size,
        "    mine[k] = efound[(k + 1) %% %d];" % size,
    ]
    for step in range(rng.randint(6, 10)):
        kind = rng.choice(["store", "test", "sum", "local", "mine", "error", "flags", "call", "cut", "self", "given", "joined"])
        where = rng.choice(["efound[k]", "s", "mine[k]", "eglobal", "\"%s\"" % rng.choice(texts)])
        what = rng.choice(patterns + ["p", "s", "efound[(k + 2) %% %d]" % size])
        start = rng.choice(starts)
        if kind == "store":
            lines.append("    at = FindInString(%s, %s, %s);" % (where, what, start))
            lines.append("    t = t * 3 %% 1000003 + at + %d;" % step)
        elif kind == "test":
            lines += ["    if (FindInString(%s, %s) %s %d) {" % (where, what, rng.choice(ops), rng.randint(-1, 6)),
                      "      t += %d;" % (step + 2), "    }"]
        elif kind == "sum":
            lines.append("    t = t + FindInString(%s, %s, %s) * %d;" % (where, what, start, step + 1))
        elif kind == "local":
            lines.append("    p = GetStringSegment(\"%s\", i %% 3, 1 + i %% 2);" % rng.choice(texts[3:]))
        elif kind == "mine":
            lines.append("    mine[k] = GetStringSegment(\"%s\", 0, i %% 6);" % rng.choice(texts[3:]))
        elif kind == "error":
            lines.append("    at = FindInString(%s, %s, %s);" % (where, what, start))
            lines.append("    t = t * 2 % 1000003 + (GetLastError() != 0);")
        elif kind == "flags":
            lines.append("    t = t + FindInString(%s, %s, %s, %s);" % (where, what, start, rng.choice(["0", "1", "65536", "65537"])))
        elif kind == "cut":
            lines.append("    p = GetStringSegment(%s, %s%s);" % (rng.choice(["s", "p", "\"%s\"" % rng.choice(texts)]),
                         rng.choice(["0", "1", "i % 5", "k", "at % 3"]),
                         rng.choice(["", ", 0", ", 1", ", i % 4", ", 20", ", -1"])))
            lines.append("    t = t * 5 %% 1000003 + GetStringLength(p) + (GetLastError() != 0) + %d;" % step)
        elif kind == "given":
            lines.append("    t = t * 3 %% 1000003 + TextToInteger(GetStringSegment(%s, %s, %s)) + FindInString(GetStringSegment(s, k, 9), %s);" % (
                rng.choice(["s", "p", "\"12;-34;5;678\""]), rng.choice(["0", "i % 9", "k", "at % 4"]),
                rng.choice(["1", "3", "i % 5", "12"]), rng.choice(patterns)))
        elif kind == "joined":
            lines.append("    q += GetStringSegment(%s, %s, 1) + \"-\" + GetStringSegment(%s, %s%s);" % (
                rng.choice(["s", "eglobal", "\"%s\"" % rng.choice(texts)]), rng.choice(["i % 7", "k", "0", "12"]),
                rng.choice(["s", "p", "eglobal"]), rng.choice(["0", "k", "i % 3"]), rng.choice(["", ", 2", ", 9"])))
            lines += ["    if (GetStringLength(q) > %d) {" % rng.randint(10, 40), "      t = t * 7 % 1000003 + GetStringLength(q);", "      q = \"\";", "    }"]
        elif kind == "self":
            lines.append("    s = GetStringSegment(s, %s, %s);" % (rng.choice(["0", "1", "i % 2"]), rng.choice(["3", "i % 9", "30"])))
            lines.append("    s = s + \"%s\";" % rng.choice(texts[2:6]))
        else:
            lines.append("    t = (t + eplace(%s, i + %d)) %% 1000003;" % (rng.choice(["efound[k]", "s", "mine[k]"]), step))
    lines += [
        "    if (i % 4 == 3) {",
        "      eglobal = GetStringSegment(\"%s\", i %% 5, 3);" % rng.choice(texts[3:]),
        "    }",
        "  }",
        "  return t;",
        "}",
        "",
    ]
    loop = ["  eglobal = \"%s\";" % rng.choice(texts)]
    for k in range(size):
        loop.append("  efound[%d] = \"%s\";" % (k, rng.choice(texts)))
    loop.append("  printf(\"efinds %%d\\n\", efinds(%d));" % rng.randint(20, 60))
    return lines, loop


def b_returned_builtin_texts_function(seed):
    """A string function returning a built-in's text given another built-in's
    int alone, joins over calls given an element picked by an int function's
    value (called straight, storing a global) and a built-in given an
    element of an int array by a key (now and then one not there, after a
    call) or by two axes, appended, stored and returned, in a function
    called from a loop of main. Made from a generator of its own, so that
    the rest of each seed's program stays as it was. Returns its lines and
    main's loop."""
    rng = random.Random(seed * 7411 + 523)
    keys = ["\"p\"", "\"q\"", "\"zz\"", "key"]
    made = rng.choice(["FormatString(\"%d\", GetStringLength(w))",
                       "FormatString(\"%d-%d\", FindInString(w, \"a\", 0), GetStringLength(w))",
                       "FormatString(\"<%x>\", TextToInteger(w))"])
    lines = [
        "int bretg;",
        "int bretstock[];",
        "int bretgrid[3][3];",
        "string bretnames[4];",
        "",
        "int bretpick(int n) {",
        "  bretg = (bretg * 75 + %d) %% 65537;" % rng.randint(1, 99),
        "  return bretg % n;",
        "}",
        "",
        "string bretfmt(string w) {",
        "  return %s;" % made,
        "}",
        "",
        "string bretpad(string s, int width) {",
        "  while (GetStringLength(s) < width) {",
        "    s += \".\";",
        "  }",
        "  return s;",
        "}",
        "",
        "int bretreport(int n) {",
        "  string out, key, one;",
        "  int i;",
        "  out = \"\";",
        "  for (i = 0; i < %d; i++) {" % rng.randint(2, 5),
        "    key = FormatString(\"%s\", bretnames[i % 4]);",
        "    out += bretpad(FormatString(\"%%d\", bretstock[%s]), %d) + bretnames[bretpick(4)] + \"|\";" % (rng.choice(keys), rng.randint(1, 5)),
        "    one = bretfmt(bretnames[bretpick(3)]) + FormatString(\"%d\", bretgrid[i % 3][n % 3]);",
        "    out += one + bretfmt(FormatString(\"%d\", n + i));",
        "  }",
        "  return GetStringLength(out) * 7 + TextToInteger(one);",
        "}",
        "",
    ]
    loop = [
        "  bretnames[0] = \"p\"; bretnames[1] = \"q\"; bretnames[2] = \"a1\"; bretnames[3] = \"%d\";" % rng.randint(0, 99),
        "  bretstock[\"p\"] = %d;" % rng.randint(0, 999),
        "  bretstock[\"q\"] = %d;" % rng.randint(-99, 99),
        "  for (c0 = 0; c0 < 9; c0++) {",
        "    bretgrid[c0 %% 3][c0 / 3] = c0 * %d;" % rng.randint(1, 9),
        "  }",
        "  t = 0;",
        "  for (c0 = 0; c0 < 80; c0++) {",
        "    t = (t * 3 + bretreport(c0)) % 1000003;",
        "  }",
        "  printf(\"bret %d %d\\n\", t, bretg);",
    ]
    return lines, loop


def y_builtin_joins_function(seed):
    """Built-ins given a join over a user call ("TrimString(ytag(i) + \"  \")"),
    stored and returned, and statements of two user calls each given a
    built-in's text, one of the callees now and then storing what register
    code hands over, in functions called from a loop of main. Made from a
    generator of its own, so that the rest of each seed's program stays as
    it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 6113 + 71)
    builtin = rng.choice(["TrimString", "MakeUpperCase", "MakeLowerCase", "TrimPadding"])
    other = rng.choice(["MakeUpperCase", "MakeLowerCase", "TrimString", "ReverseString"])
    tail = rng.choice(["\"  \"", "\" x \"", "\"\"", "w"])
    lines = [
        "string ynames[4];",
        "string ygrid[][];",
        "",
        "string ytag(int i) {",
        "  return ynames[i % 4];",
        "}",
        "",
        "int ycodes(string s) {",
        "  int i, n;",
        "  n = GetStringLength(s) * %d;" % rng.randint(1, 9),
        "  for (i = 0; i < GetStringLength(s); i++) {",
        "    n = n + s[i];",
        "  }",
        "  return n;",
        "}",
        "",
        "int yspill(string s, int i) {",
        "  string k;",
        "  k = \"k\";",
        "  if (i %% %d == 0) {" % rng.randint(2, 5),
        "    ygrid[i % 2][k] = s;",
        "  }",
        "  return ycodes(s) + i;",
        "}",
        "",
        "string ymade(int i, string w) {",
        "  return %s(ytag(i) + %s);" % (builtin, tail),
        "}",
        "",
        "int yreport(int n) {",
        "  int i, t, e;",
        "  string s, w;",
        "  t = 0;",
        "  for (i = 0; i < %d; i++) {" % rng.randint(2, 6),
        "    w = ynames[(n + i) % 4];",
        "    s = %s(ytag(n + i) + %s);" % (builtin, tail),
        "    e = GetLastError();",
        "    t = t + ycodes(%s(w)) + ycodes(%s(s));" % (other, builtin),
        "    t = t + yspill(%s(w), n + i) + ycodes(%s(ymade(i, w)));" % (other, other),
        "    t = (t + e * %d) %% 1000003;" % rng.randint(1, 7),
        "  }",
        "  return t;",
        "}",
        "",
    ]
    loop = [
        "  ynames[0] = \" ab\"; ynames[1] = \"%s \"; ynames[2] = \"\"; ynames[3] = \"\\tQ r  \";" % rng.choice(["cd", "Ef", "g"]),
        "  t = 0;",
        "  for (c0 = 0; c0 < 60; c0++) {",
        "    t = (t * 3 + yreport(c0)) % 1000003;",
        "  }",
        "  printf(\"yjoin %d %d\\n\", t, ArrayGetAxisDepth(ygrid));",
    ]
    return lines, loop


def j_given_joins_function(seed):
    """Joins of texts appended onto elements of string arrays ("jfollow[k]
    += \" \" + w;", by keys there and not there yet, cleared now and then,
    the element's own text among the parts now and then) and given to
    built-ins that only read their texts ("FindInString(jseen, \"|\" + w +
    \"|\", 0)", "GetStringLength(w + s)"), in functions called from a loop
    of main. Made from a generator of its own, so that the rest of each
    seed's program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 7027 + 19)
    words = rng.sample(["ab", "c", "", "de|f", "gh", "ij k", "l"], 4)
    sep = rng.choice(["\"|\"", "\",\"", "\"\""])
    own = rng.choice(["\" \" + w", "w + \"/\" + k", "\"<\" + jfollow[k] + \">\"", "k + w + k"])
    clear = rng.randint(5, 23)
    lines = [
        "string jfollow[];",
        "string jcells[5];",
        "string jseen;",
        "string jwords[4];",
        "",
        "int jlearn(int i, string w) {",
        "  string k, s;",
        "  int n;",
        "  k = \"k\" + FormatString(\"%d\", i % 3);",
        "  s = %s;" % sep,
        "  jfollow[k] += %s;" % own,
        "  jcells[i % 5] += s + w;",
        "  if (GetStringLength(jcells[i %% 5]) > %d) {" % rng.randint(8, 30),
        "    jcells[i % 5] = \"\";",
        "  }",
        "  n = FindInString(jseen, s + w + s, 0);",
        "  if (FindInString(jseen, s + w + s, 0) < 0) {",
        "    jseen = jseen + w + s;",
        "  }",
        "  n = n + GetStringLength(w + s + k) * %d;" % rng.randint(1, 5),
        "  if (GetStringLength(jfollow[k] + w) > %d) {" % rng.randint(20, 60),
        "    jfollow[k] = w;",
        "  }",
        "  return n + GetStringLength(jfollow[k]);",
        "}",
        "",
    ]
    loop = [
        "  jwords[0] = \"%s\"; jwords[1] = \"%s\"; jwords[2] = \"%s\"; jwords[3] = \"%s\";" % tuple(words),
        "  jseen = %s;" % sep,
        "  t = 0;",
        "  for (c0 = 0; c0 < 90; c0++) {",
        "    if (c0 %% %d == 0) {" % clear,
        "      ArrayClear(jfollow);",
        "    }",
        "    t = (t * 7 + jlearn(c0, jwords[c0 % 4])) % 1000003;",
        "  }",
        "  printf(\"jjoin %d %d %s|%s\\n\", t, ArrayGetAxisDepth(jfollow), jseen, jcells[2]);",
    ]
    return lines, loop


def d_held_element_moves_function(seed):
    """One element's text copied into a string local of a function whose
    frame is not taken yet ("w = dwords[i % 6];", by a key and by two axes
    too), the local then returned, compared, measured or built on; now and
    then a text too long for the frame to hold, or a second local copied
    while the first is held. Made from a generator of its own, so that the
    rest of each seed's program stays as it was. Returns its lines and
    main's loop."""
    rng = random.Random(seed * 9173 + 41)
    words = rng.sample(["ab", "", "12", "x y", "-7", "north", "a rather long word", "3z"], 6)
    use = rng.choice([
        ["  return w;"],
        ["  return w + \".\";"],
        ["  if (w == \"12\") {", "    return \"twelve\";", "  }", "  return w;"],
        ["  w += \"+\";", "  return w;"],
        ["  return FormatString(\"%d\", GetStringLength(w));"],
    ])
    long_at = rng.randint(5, 30)
    lines = [
        "string dwords[6];",
        "string dgrid[2][3];",
        "string dnamed[];",
        "",
        "string dpick(int i) {",
        "  string w;",
        "  w = dwords[i % 6];",
    ] + use + [
        "}",
        "",
        "string dkeyed(string k) {",
        "  string w;",
        "  w = dnamed[k];",
        "  return \"<\" + w + \">\";",
        "}",
        "",
        "string dcell(int i) {",
        "  string w;",
        "  w = dgrid[i % 2][i % 3];",
        "  return w;",
        "}",
        "",
        "string dtwo(int i) {",
        "  string a, b;",
        "  a = dwords[i % 6];",
        "  b = dwords[(i + %d) %% 6];" % rng.randint(1, 5),
        "  return a + b;",
        "}",
        "",
        "int dnum(int i) {",
        "  string w;",
        "  w = dwords[(i + 2) % 6];",
        "  return TextToInteger(w) + GetStringLength(w);",
        "}",
        "",
    ]
    loop = [
        "  dwords[0] = \"%s\"; dwords[1] = \"%s\"; dwords[2] = \"%s\";" % tuple(words[:3]),
        "  dwords[3] = \"%s\"; dwords[4] = \"%s\"; dwords[5] = \"%s\";" % tuple(words[3:]),
        "  for (c0 = 0; c0 < 6; c0++) {",
        "    dgrid[c0 %% 2][c0 %% 3] = FormatString(\"%%d\", c0 * %d);" % rng.randint(1, 9),
        "  }",
        "  dnamed[\"a\"] = \"1\"; dnamed[\"b\"] = \"%s\";" % rng.choice(["", "bee", "22"]),
        "  u = \"\";",
        "  t = 0;",
        "  for (c0 = 0; c0 < 40; c0++) {",
        "    if (c0 == %d) {" % long_at,
        "      dwords[%d] = \"%s\";" % (rng.randint(0, 5), "0123456789" * rng.choice([9, 10, 11, 12])),
        "    }",
        "    u += dpick(c0);",
        "    t += dnum(c0);",
        "    if (dkeyed(%s) == \"<1>\") {" % rng.choice(["\"a\"", "\"b\"", "\"c\""]),
        "      t++;",
        "    }",
        "    u += dcell(c0) + dtwo(c0);",
        "    if (GetStringLength(u) > 80) {",
        "      u = GetStringSegment(u, 60, 20);",
        "    }",
        "  }",
        "  printf(\"dheld %d [%s]\\n\", t, u);",
    ]
    return lines, loop


def n_picked_element_stores_function(seed):
    """Texts stored, appended and joined from elements of a string array
    picked by an int function's value (the call made before the element is
    read, in main's loop and in a function's): into locals, a global, an
    element and a list that grows, the callee storing a global the join
    reads after it and renaming the element it picks. Made from a generator
    of its own, so that the rest of each seed's program stays as it was.
    Returns its lines and main's loop."""
    rng = random.Random(seed * 6529 + 311)
    lines = [
        "int npkg;",
        "string npkseen;",
        "string npknames[6];",
        "string npkout[4];",
        "string npkgrow[];",
        "",
        "int npkpick(int n) {",
        "  npkg = (npkg * 75 + %d) %% 65537;" % rng.randint(1, 99),
        "  return npkg % n;",
        "}",
        "",
        "int npkrename(int i) {",
        "  npknames[i %% 6] = \"%s\" + npknames[i %% 6];" % rng.choice(["r", "", "xy"]),
        "  if (GetStringLength(npknames[i % 6]) > 12) {",
        "    npknames[i % 6] = \"n\";",
        "  }",
        "  npkseen = FormatString(\"%d\", i);",
        "  return i % 6;",
        "}",
        "",
        "int npkbuild(int n) {",
        "  string s, t;",
        "  int i;",
        "  t = \"\";",
        "  for (i = 0; i < %d; i++) {" % rng.randint(2, 6),
        "    s = npknames[npkpick(6)];",
        "    t += npknames[npkpick(%d)];" % rng.randint(1, 6),
        "    s = npkseen + \"-\" + npknames[npkrename(n + i)];",
        "    npkout[i % 4] = npknames[npkpick(6) % 4];",
        "  }",
        "  return GetStringLength(s) * 13 + GetStringLength(t);",
        "}",
        "",
    ]
    loop = [
        "  for (c0 = 0; c0 < 6; c0++) {",
        "    npknames[c0] = FormatString(\"w%%d\", c0 * %d);" % rng.randint(1, 9),
        "  }",
        "  t = 0;",
        "  for (c0 = 0; c0 < 90; c0++) {",
        "    t = (t * 3 + npkbuild(c0)) % 1000003;",
        "    npkseen = npknames[npkpick(6)];",
        "    npkgrow[c0] = npknames[npkrename(c0)];",
        "    npkseen += npkout[npkpick(4)];",
        "  }",
        "  printf(\"npk %%d %%d %%s %%s %%s\\n\", t, npkg, npkseen, npkgrow[%d], npkout[%d]);" % (rng.randint(0, 89), rng.randint(0, 3)),
    ]
    return lines, loop


def b_picked_returns_function(seed):
    """String functions returning an element of a string array picked by an
    int function's value (a fixed array, a list read past its end, an array
    of the frame, a callee renaming the element it picks), called alone, in
    joins, with their text dropped, and beside an int call's value given to
    FormatString in a join. Made from a generator of its own, so that the
    rest of each seed's program stays as it was. Returns its lines and
    main's loop."""
    rng = random.Random(seed * 7411 + 523)
    lines = [
        "int bprg;",
        "int bprnotes;",
        "string bprnames[5];",
        "string bprgrow[];",
        "",
        "int bprpick(int n) {",
        "  bprg = (bprg * 75 + %d) %% 65537;" % rng.randint(1, 99),
        "  return bprg % n;",
        "}",
        "",
        "int bprrename(int i) {",
        "  bprnames[i %% 5] = \"%s\";" % rng.choice(["r", "", "xy"]),
        "  return i % 5;",
        "}",
        "",
        "string bprlast() {",
        "  return bprnames[bprpick(5)];",
        "}",
        "",
        "string bprgrown(int n) {",
        "  return bprgrow[bprpick(n)];",
        "}",
        "",
        "string bprrenamed(int i) {",
        "  return bprnames[bprrename(i)];",
        "}",
        "",
        "string bprown(int n) {",
        "  string own[3];",
        "  own[0] = \"x\"; own[1] = \"y\"; own[2] = \"z\";",
        "  return own[bprpick(n)];",
        "}",
        "",
        "string bprnote(string s) {",
        "  bprnotes++;",
        "  return s;",
        "}",
        "",
    ]
    loop = [
        "  for (c0 = 0; c0 < 5; c0++) {",
        "    bprnames[c0] = FormatString(\"p%%d\", c0 * %d);" % rng.randint(1, 9),
        "  }",
        "  bprgrow[0] = \"g\";",
        "  bprgrow[1] = \"h\";",
        "  s = \"\";",
        "  for (c0 = 0; c0 < 150; c0++) {",
        "    s = bprlast();",
        "    s = bprnames[c0 %% 5] + \"%s\" + bprlast() + bprgrown(%d);" % (rng.choice([" ", "-", ""]), rng.randint(2, 4)),
        "    s = s + bprown(%d) + bprrenamed(c0 + %d);" % (rng.randint(1, 3), rng.randint(0, 4)),
        "    bprnote(s + \"!\");",
        "    s = \"n\" + FormatString(\"%d\", bprpick(100)) + s;",
        "  }",
        "  printf(\"bpr %d %d %s\\n\", bprg, bprnotes, s);",
    ]
    return lines, loop


def n_dropped_joins_function(seed):
    """String functions returning joins (of one part, of many, with elements
    of a fixed array and of a list read past its end) called with their
    texts dropped, beside calls of the same functions whose texts are taken
    and a dropped function whose join reads a global its own taken call
    changed. Made from a generator of its own, so that the rest of each
    seed's program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 9137 + 307)
    sep = rng.choice(["", "-", " and a part past sixteen bytes "])
    lines = [
        "string ndrlast;",
        "string ndrnames[4];",
        "string ndrgrow[];",
        "int ndrsum;",
        "",
        "string ndrone(string s) {",
        "  ndrsum = (ndrsum + GetStringLength(s)) % 1000003;",
        "  ndrlast = s;",
        "  return ndrlast;",
        "}",
        "",
        "string ndrmany(string s, int k) {",
        "  ndrsum = (ndrsum + k) % 1000003;",
        "  return \"[\" + s + \"%s\" + ndrlast + \"|\" + s + \"]\";" % sep,
        "}",
        "",
        "string ndrparts(int k) {",
        "  ndrsum = (ndrsum + k * %d) %% 1000003;" % rng.randint(2, 9),
        "  return ndrnames[k %% 4] + \"%s\" + ndrgrow[k %% %d];" % (sep, rng.randint(2, 6)),
        "}",
        "",
        "string ndrouter(string s) {",
        "  ndrlast = ndrmany(s, 1) + \"!\";",
        "  return ndrlast + s;",
        "}",
        "",
    ]
    loop = [
        "  ndrnames[0] = \"ann\"; ndrnames[1] = \"\"; ndrnames[2] = \"cy\"; ndrnames[3] = \"dee garcia\";",
        "  ndrgrow[0] = \"g\"; ndrgrow[1] = \"h\";",
        "  s = \"\";",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(120, 200),
        "    ndrone(ndrnames[c0 % 4]);",
        "    ndrmany(ndrlast, c0);",
        "    ndrparts(c0);",
        "    ndrouter(ndrnames[(c0 + 1) % 4]);",
        "    if (c0 %% %d == 0) {" % rng.randint(7, 40),
        "      s = ndrparts(c0) + ndrone(s) + ndrmany(\"t\", c0);",
        "      s = GetStringSegment(s, 0, 40);",
        "    }",
        "  }",
        "  printf(\"ndr %d %s|%s\\n\", ndrsum, ndrlast, s);",
    ]
    return lines, loop


def w_swaps_function(seed):
    """Swaps of string elements through a string variable ("t = a[x]; a[x]
    = b[y]; b[y] = t;") in loops that call nothing: in one array and
    between two, of the globals, of the frame and across the two, by
    subscripts worked out between the moves, beside shapes close to a swap
    (a third subscript, a subscript changed between); texts empty, long
    and holding a NUL. Made from a generator of its own, so that the rest
    of each seed's program stays as it was. Returns its lines and main's
    loop."""
    rng = random.Random(seed * 104729 + 331)
    limit = rng.randint(3, 10)
    def sub():
        return rng.choice(["i", "(i + 1) %% %d" % limit, "(i + k) %% %d" % limit, "k", str(rng.randint(0, limit - 1)),
                           "(i * %d + r) %% %d" % (rng.randint(1, 7), limit), "%d - i" % (limit - 1)])
    arrays = ["wsa", "wsb", "wsl"]
    def swap():
        a, b = rng.choice(arrays), rng.choice(arrays)
        x, y = sub(), sub()
        v = rng.choice(["t", "t", "wst"])
        third = y if rng.random() < 0.8 else sub()
        shape = ["    %s = %s[%s];" % (v, a, x), "    %s[%s] = %s[%s];" % (a, x, b, y)]
        if rng.random() < 0.15:
            shape.append("    k = (k + 1) %% %d;" % limit)
        shape.append("    %s[%s] = %s;" % (b, third, v))
        return shape
    lines = ["string wsa[10];", "string wsb[10];", "string wst;", "",
             "int wswap(int n, int r) {",
             "  int i, k, c;",
             "  string t;",
             "  string wsl[10];",
             "  for (i = 0; i < 10; i++) {",
             "    wsl[i] = wsa[(i + n) %% 10] + \"%s\";" % rng.choice(["", "l", "-a-longer-tail-past-sixteen"]),
             "  }",
             "  k = n %% %d;" % limit,
             "  t = \"%s\";" % rng.choice(["", "t0"]),
             "  for (c = 0; c < %d; c++) {" % rng.randint(3, 12),
             "  for (i = 0; i < %d; i++) {" % limit]
    for _ in range(rng.randint(1, 4)):
        lines += swap()
    lines += ["  }", "  }",
              "  c = 0;",
              "  for (i = 0; i < 10; i++) {",
              "    c = (c * 7 + GetStringLength(wsl[i]) + GetStringLength(wsa[i]) * 3) % 1000003;",
              "  }",
              "  return c + GetStringLength(t);",
              "}", ""]
    loop = [
        "  for (c0 = 0; c0 < 10; c0++) {",
        "    wsa[c0] = FormatString(\"a%%d\", c0 * %d %% 13);" % rng.randint(1, 12),
        "    wsb[c0] = FormatString(\"b%d-%s\", c0, GetStringSegment(\"long-text-for-the-b-list\", 0, c0 * 2));",
        "  }",
        "  wsa[%d] = \"\";" % rng.randint(0, 9),
        "  wsb[%d] = \"xy\";" % rng.randint(0, 9),
        "  wsb[%d][1] = 0;" % rng.randint(0, 9),
        "  wst = \"g\";",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
        "    t = (t + wswap(c0, c0 %% %d)) %% 1000003;" % rng.randint(2, 7),
        "  }",
        "  printf(\"wswap %d %s %s %s %s %s\\n\", t, wsa[0], wsa[9], wsb[0], wsb[9], wst);",
    ]
    return lines, loop


def w2_keyed_swaps_function(seed):
    """Keyed string elements moved one text at a time and swapped through a
    string variable ("t = kv[a]; kv[a] = kv[b]; kv[b] = t;"), a global
    array's and a frame's, by keys found, missing (read as the empty text,
    made by a store), made between swaps and cleared between rounds, a key
    the text just read among them ("a = kv[a];"). Made from a generator of
    its own. Returns its lines and main's loop."""
    rng = random.Random(seed * 7919 + 877)
    keys = rng.randint(3, 7)
    def key():
        return rng.choice(["w2n[i %% %d]" % keys, "w2n[(i + r) %% %d]" % keys, "w2n[(i * 3 + r) %% %d]" % (keys + 1),
                           "\"k%d\"" % rng.randint(0, keys)])
    arrays = ["w2kv", "w2kv", "w2l"]
    def step():
        a = rng.choice(arrays)
        b = a if rng.random() < 0.8 else rng.choice(arrays)
        kind = rng.random()
        if kind < 0.55:
            v = rng.choice(["t", "t", "ka"])
            return ["    ka = %s;" % key(), "    kb = %s;" % key(),
                    "    %s = %s[ka];" % (v, a), "    %s[ka] = %s[kb];" % (a, b), "    %s[kb] = %s;" % (b, v)]
        if kind < 0.7:
            return ["    ka = %s;" % key(), "    %s[ka] = \"%s\";" % (a, rng.choice(["", "x", "a-text-longer-than-sixteen"]))]
        if kind < 0.85:
            return ["    ka = %s;" % key(), "    kb = %s;" % key(), "    %s[kb] = %s[ka];" % (a, b)]
        if kind < 0.93:
            return ["    %s[FormatString(\"m%%d\", i + r * 7)] = \"made\";" % a]
        return ["    if (i == %d) {" % rng.randint(0, 5), "      ArrayClear(%s);" % a, "    }"]
    lines = ["string w2kv[];", "string w2n[8];", "string w2k;", "",
             "int w2swap(int r) {",
             "  int i, c;",
             "  string t, ka, kb;",
             "  string w2l[];",
             "  for (i = 0; i < %d; i++) {" % keys,
             "    ka = w2n[i];",
             "    kb = w2n[(i + r) %% %d];" % keys,
             "    w2l[ka] = w2kv[kb];",
             "  }",
             "  for (i = 0; i < %d; i++) {" % rng.randint(4, 12)]
    for _ in range(rng.randint(2, 5)):
        lines += step()
    lines += ["  }",
              "  c = ArrayGetAxisDepth(w2kv) * 7 + ArrayGetAxisDepth(w2l);",
              "  for (i = 0; i < %d; i++) {" % keys,
              "    ka = w2n[i];",
              "    c = (c * 7 + GetStringLength(w2kv[ka]) * 3 + GetStringLength(w2l[ka])) % 1000003;",
              "  }",
              "  return c + GetStringLength(t);",
              "}", ""]
    loop = [
        "  for (c0 = 0; c0 < 8; c0++) {",
        "    w2n[c0] = FormatString(\"k%d\", c0);",
        "    w2k = w2n[c0];",
        "    w2kv[w2k] = FormatString(\"v%%d-%%s\", c0 * %d %% 11, GetStringSegment(\"some-longer-tail\", 0, c0 * 2));" % rng.randint(1, 10),
        "  }",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(10, 40),
        "    t = (t + w2swap(c0)) % 1000003;",
        "  }",
        "  printf(\"w2swap %d %d %s %s\\n\", t, ArrayGetAxisDepth(w2kv), w2kv[\"k0\"], w2kv[\"k3\"]);",
    ]
    return lines, loop


def w_keyed_int_appends_function(seed):
    """A built-in's int stored into int elements (by a joined key made after
    the call, a string local's key, int subscripts, one past the end, which
    grows the list, a dword array beside them), values past 31 bits and ones
    the store fits among them, and joins stored into keyed string elements
    that start from the element's own text (string variables and literals
    after it, the element itself among them, texts grown past their storage
    and cut back). Made from a generator of its own. Returns its lines and
    main's loop."""
    rng = random.Random(seed * 6007 + 389)
    values = ["48", "-7", "0x1F", "3000000000", "4294967296", "12abc", "", "010"]
    rng.shuffle(values)
    count = rng.randint(3, len(values))
    def value():
        return rng.choice(["TextToInteger(wqv)", "GetStringLength(wqk)", "FindInString(wqk, \"%s\")" % rng.choice(["k", "2", "x"]),
                           "TextToInteger(wqvs[i %% %d])" % count])
    def step():
        kind = rng.random()
        if kind < 0.2:
            return ["    wqif[GetStringSegment(wqk, 2, GetStringLength(wqk) - 2)] = %s;" % value()]
        if kind < 0.35:
            return ["    wqif[wqk] = %s;" % value()]
        if kind < 0.5:
            return ["    wqic[i %% %d] = %s;" % (rng.randint(2, 8), value())]
        if kind < 0.58:
            return ["    wqig[i] = %s;" % value()]
        if kind < 0.65:
            return ["    wqid[i %% 4] = %s;" % value()]
        if kind < 0.85:
            part = rng.choice(["\"x\"", "wqv", "wqsep + wqv", "\"%s\"" % ("y" * rng.randint(1, 40))])
            return ["    wqst[wqk] = wqst[wqk] + %s;" % part]
        if kind < 0.92:
            return ["    wqst[wqk] = wqst[wqk] + wqst[wqk];",
                    "    if (GetStringLength(wqst[wqk]) > %d) {" % rng.randint(40, 300),
                    "      wqst[wqk] = GetStringSegment(wqst[wqk], 0, i % 5);",
                    "    }"]
        return ["    if (GetStringLength(wqst[wqk]) > %d) {" % rng.randint(20, 200), "      wqst[wqk] = \"\";", "    }"]
    lines = ["int wqif[];", "int wqic[8];", "int wqig[];", "dword wqid[4];", "string wqst[];", "string wqvs[8];",
             "string wqsep;", "",
             "int wqkeyed(int r) {",
             "  int i, c;",
             "  string wqk, wqv;",
             "  for (i = 0; i < %d; i++) {" % rng.randint(20, 70),
             "    wqk = FormatString(\"k.%%d\", (i + r) %% %d);" % rng.randint(2, 7),
             "    wqv = wqvs[(i * 3 + r) %% %d];" % count]
    for _ in range(rng.randint(2, 6)):
        lines += step()
    lines += ["  }",
              "  c = ArrayGetAxisDepth(wqif) * 7 + ArrayGetAxisDepth(wqig) + ArrayGetAxisDepth(wqst);",
              "  for (i = 0; i < ArrayGetAxisDepth(wqif); i++) {",
              "    c = (c * 7 + wqif[i]) % 1000003;",
              "  }",
              "  for (i = 0; i < 8; i++) {",
              "    c = (c * 7 + wqic[i] + wqid[i % 4] % 1000) % 1000003;",
              "  }",
              "  for (i = 0; i < ArrayGetAxisDepth(wqst); i++) {",
              "    c = (c * 7 + GetStringLength(wqst[i])) % 1000003;",
              "  }",
              "  return c;",
              "}", ""]
    loop = ["  wqsep = \",\";"]
    for k, text in enumerate(values):
        loop.append("  wqvs[%d] = \"%s\";" % (k, text))
    loop += [
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(5, 30),
        "    t = (t + wqkeyed(c0)) % 1000003;",
        "  }",
        "  printf(\"wqkeyed %d %d %d\\n\", t, ArrayGetAxisDepth(wqif), ArrayGetAxisDepth(wqst));",
    ]
    return lines, loop


def n_quiet_joins_function(seed):
    """Joins over calls of string functions that call nothing (literals and
    a text parameter returned, a branch, an int list read past its end,
    which hands over, a global stored into: the join's own target among
    them), stored into a local and a global, and a void function given such
    a join alone in its statement. Made from a generator of its own, so that
    the rest of each seed's program stays as it was. Returns its lines and
    main's loop."""
    rng = random.Random(seed * 7331 + 211)
    lit = rng.choice(["q", "", "a longer literal past sixteen bytes"])
    lines = [
        "int nqjgrow[];",
        "int nqjsum;",
        "string nqjfull;",
        "",
        "string nqjlit() {",
        "  return \"%s\";" % lit,
        "}",
        "",
        "string nqjecho(string t) {",
        "  return t;",
        "}",
        "",
        "string nqjpick(int n) {",
        "  if (n %% %d == 0) {" % rng.randint(2, 5),
        "    return \"even\";",
        "  }",
        "  return \"odd\";",
        "}",
        "",
        "string nqjpast(int n) {",
        "  int v;",
        "  v = nqjgrow[n];",
        "  if (v > 1) {",
        "    return \"big\";",
        "  }",
        "  return \"small\";",
        "}",
        "",
        "string nqjclobber(int n) {",
        "  nqjfull = \"x\";",
        "  if (n > %d) {" % rng.randint(1, 6),
        "    return \"hi\";",
        "  }",
        "  return \"lo\";",
        "}",
        "",
        "void nqjtally(string t) {",
        "  nqjsum = (nqjsum + GetStringLength(t)) % 1000003;",
        "}",
        "",
    ]
    loop = [
        "  nqjgrow[0] = 1; nqjgrow[1] = 2; nqjgrow[2] = 3;",
        "  s = \"\";",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(100, 180),
        "    s = nqjlit() + \"<\" + nqjecho(s) + nqjpick(c0) + nqjpast(c0 %% %d);" % rng.randint(3, 6),
        "    if (GetStringLength(s) > 50) {",
        "      s = nqjecho(\"\") + nqjlit();",
        "    }",
        "    nqjfull = nqjfull + nqjclobber(c0 % 9) + nqjlit();",
        "    nqjtally(nqjpick(c0 + 1) + s + nqjpast(c0 % 5));",
        "  }",
        "  printf(\"nqj %d %s|%s\\n\", nqjsum, nqjfull, s);",
    ]
    return lines, loop


def r_global_returns_function(seed):
    """String functions returning a string global, an element of a global
    string array by a subscript or by a key, to callers that store the text
    (into the same array, the very element, a new key), join it (with a
    later call in the join changing what was returned) or drop it. Made from
    a generator of its own. Returns its lines and main's loop."""
    rng = random.Random(seed * 5521 + 13)
    size = rng.choice([3, 5, 8])
    lines = [
        "string rgrwords[%d];" % size,
        "string rgrkeyed[];",
        "string rgrg;",
        "",
        "string rgrpick(int i) {",
        "  return rgrwords[i %% %d];" % size,
        "}",
        "",
        "string rgrkey(string k) {",
        "  return rgrkeyed[k];",
        "}",
        "",
        "string rgrglobal() {",
        "  return rgrg;",
        "}",
        "",
        "string rgrchange(int i) {",
        "  rgrwords[i %% %d] = rgrwords[i %% %d] + \"%s\";" % (size, size, "z" * rng.choice([1, 9, 20])),
        "  rgrg = rgrg + \"+\";",
        "  return \"c\";",
        "}",
        "",
    ]
    loop = [
        "  for (c0 = 0; c0 < %d; c0++) {" % size,
        "    rgrwords[c0] = FormatString(\"w%%d\", c0 * %d);" % rng.randint(1, 999),
        "  }",
        "  rgrg = \"g\";",
        "  rgrkeyed[\"a\"] = \"ay\";",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
        "    s = rgrpick(c0);",
        "    rgrwords[(c0 + %d) %% %d] = rgrpick(c0);" % (rng.randint(1, 3), size),
        "    rgrwords[c0 %% %d] = rgrpick(c0) + \"\";" % size,
        "    rgrkeyed[FormatString(\"k%d\", c0 % 4)] = rgrkey(\"a\") + rgrpick(c0 + 1);",
        "    rgrkeyed[\"a\"] = rgrkey(FormatString(\"k%d\", c0 % 5));",
        "    s = rgrpick(c0) + rgrchange(c0) + rgrpick(c0) + rgrglobal();",
        "    if (GetStringLength(rgrg) > %d) {" % rng.choice([5, 30]),
        "      rgrg = rgrkey(\"none\") + \"g\";",
        "    }",
        "    rgrg = rgrglobal();",
        "    rgrpick(c0);",
        "    t = (t + GetStringLength(s) + GetStringLength(rgrkeyed[\"a\"])) % 1000003;",
        "  }",
        "  printf(\"rgr %d %s %s\\n\", t, rgrg, rgrpick(1));",
    ]
    return lines, loop


def n_handed_joins_function(seed):
    """String functions returning joins over calls, handed back to callers
    that store them at once: into a local, a global, an element, the very
    variable or element the join read, from a recursion, from a callee with
    a local array and from one past the storage a level keeps, or dropped.
    Made from a generator of its own. Returns its lines and main's loop."""
    rng = random.Random(seed * 6047 + 31)
    long_size = rng.choice([10, 300, 2100])
    lines = [
        "string nhjlong;",
        "string nhjg;",
        "string nhjcells[4];",
        "",
        "string nhjtag(int n) {",
        "  return \"t\" + FormatString(\"%%d\", n %% %d);" % rng.choice([3, 10, 100]),
        "}",
        "",
        "string nhjwrap(string s, int n) {",
        "  return \"<\" + nhjtag(n) + s + \">\";",
        "}",
        "",
        "string nhjdeep(int n) {",
        "  if (n <= 0) {",
        "    return \"x\" + nhjtag(n);",
        "  }",
        "  return \"(\" + nhjdeep(n - 1) + nhjtag(n) + \")\";",
        "}",
        "",
        "string nhjframed(int n) {",
        "  string w[3];",
        "  w[0] = \"a\";",
        "  w[1] = nhjtag(n);",
        "  w[2] = \"ccc\";",
        "  return w[n % 3] + nhjtag(n + 1) + w[(n + 1) % 3];",
        "}",
        "",
        "string nhjhuge(int n) {",
        "  return nhjlong + nhjtag(n) + nhjlong;",
        "}",
        "",
    ]
    loop = [
        "  nhjlong = \"\";",
        "  for (c0 = 0; c0 < %d; c0++) {" % long_size,
        "    nhjlong = nhjlong + \"h\";",
        "  }",
        "  nhjg = \"g\";",
        "  t = 0;",
        "  s = \"\";",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(30, 80),
        "    s = nhjwrap(s, c0);",
        "    if (GetStringLength(s) > %d) {" % rng.choice([30, 200]),
        "      s = nhjtag(c0) + nhjtag(c0 + 1);",
        "    }",
        "    nhjg = nhjwrap(nhjg, c0);",
        "    if (GetStringLength(nhjg) > 40) {",
        "      nhjg = nhjdeep(c0 %% %d);" % rng.choice([2, 5, 9]),
        "    }",
        "    nhjcells[c0 % 4] = nhjwrap(nhjcells[(c0 + 1) % 4], c0);",
        "    nhjcells[c0 % 4] = nhjwrap(nhjcells[c0 % 4], c0 + 2);",
        "    if (GetStringLength(nhjcells[c0 % 4]) > 50) {",
        "      nhjcells[c0 % 4] = nhjframed(c0);",
        "    }",
        "    nhjwrap(s, c0);",
        "    t = (t + GetStringLength(nhjhuge(c0)) + GetStringLength(nhjwrap(s, c0) + nhjframed(c0))) % 1000003;",
        "    if (nhjdeep(c0 % 3) == nhjdeep(2)) {",
        "      t = t + 11;",
        "    }",
        "  }",
        "  printf(\"nhj %d %s %s %s %s\\n\", t, s, nhjg, nhjcells[1], nhjframed(4));",
    ]
    return lines, loop


def n_builder_levels_function(seed):
    """Joins over calls that callees return to joins of their own, a level
    below, with texts of varied lengths (empty, short, past sixteen bytes,
    past the storage a level kept from its last join), a join given to a
    call and to a built-in, joins compared (one set aside while the other
    is built) and joins appended onto a local and onto an element. Made from
    a generator of its own, so that the rest of each seed's program stays
    as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 4409 + 97)
    long_size = rng.choice([20, 90, 700])
    lines = [
        "string nbllong;",
        "string nblcells[3];",
        "",
        "string nblpart(int n) {",
        "  if (n %% %d == 0) {" % rng.randint(2, 5),
        "    return \"\";",
        "  }",
        "  if (n %% %d == 1) {" % rng.randint(3, 7),
        "    return nbllong;",
        "  }",
        "  return \"p\" + FormatString(\"%d\", n);",
        "}",
        "",
        "string nblwrap(int n) {",
        "  return \"<\" + nblpart(n) + \">\";",
        "}",
        "",
        "string nblecho(string t) {",
        "  return t;",
        "}",
        "",
        "string nblouter(int n) {",
        "  return nblwrap(n) + \"|\" + nblecho(\"(\" + nblwrap(n + 1) + \")\") + nblpart(n + 2);",
        "}",
        "",
    ]
    loop = [
        "  nbllong = \"\";",
        "  for (c0 = 0; c0 < %d; c0++) {" % long_size,
        "    nbllong = nbllong + \"ab\";",
        "  }",
        "  t = 0;",
        "  s = \"\";",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(60, 120),
        "    t = (t + GetStringLength(nblouter(c0) + nblwrap(c0 + 3))) % 1000003;",
        "    if (nblwrap(c0) + \"x\" == nblpart(c0 + 1) + \"x\") {",
        "      t = t + 7;",
        "    }",
        "    s += nblpart(c0) + \"-\";",
        "    if (GetStringLength(s) > %d) {" % rng.choice([40, 300]),
        "      s = nblecho(\"\") + nblpart(c0 + 1);",
        "    }",
        "    nblcells[c0 % 3] += nblwrap(c0) + \";\";",
        "    t = (t + GetStringLength(nblcells[c0 % 3])) % 1000003;",
        "  }",
        "  printf(\"nbl %d %d %s\\n\", t, GetStringLength(nblcells[1]), s);",
    ]
    return lines, loop


def g_built_locals_function(seed):
    """String functions whose loops build two or more string locals: an
    element, a global or a text parameter moved into one local and appended
    onto another, the appends made on some turns only, texts grown past 64
    and 96 bytes, a loop that may not turn, and a recursion building its own
    locals around its calls. Made from a generator of its own, so that the
    rest of each seed's program stays as it was. Returns its lines and
    main's loop."""
    rng = random.Random(seed * 5303 + 211)
    size = rng.randint(3, 8)
    words = ["lamp", "", "42x", "a sixteen bytes!", "book", "seventeen bytes!!", "w" * rng.randint(60, 70)]
    lines = [
        "string gblnames[%d];" % size,
        "string gblg;",
        "int gblhere;",
        "",
        "string gbldescribe(int turns) {",
        "  string out, name;",
        "  int i;",
        "  out = \"%s\";" % rng.choice(["", "Hall:", "You are in the Hall."]),
        "  for (i = 0; i < turns; i++) {",
        "    name = gblnames[i %% %d];" % size,
        "    if (i %% %d == gblhere) {" % rng.randint(1, 3),
        "      out += name;",
        "    }",
        "  }",
        "  return out;",
        "}",
        "",
        "string gblgather(string given, int turns) {",
        "  string out, last, kept;",
        "  int i;",
        "  out = \"\";",
        "  i = 0;",
        "  while (i < turns) {",
        "    last = gblnames[(i + %d) %% %d];" % (rng.randint(0, 5), size),
        "    kept = %s;" % rng.choice(["given", "gblg"]),
        "    out += last;",
        "    out += kept;",
        "    i++;",
        "  }",
        "  return out + \"|\" + last;",
        "}",
        "",
        "string gblnest(int depth) {",
        "  string out, part;",
        "  int i;",
        "  out = \"(\";",
        "  if (depth <= 0) {",
        "    return gblnames[0];",
        "  }",
        "  for (i = 0; i < 2; i++) {",
        "    part = gblnest(depth - 1);",
        "    out += part;",
        "    part = gblnames[depth %% %d];" % size,
        "    out += part;",
        "  }",
        "  return out + \")\";",
        "}",
        "",
    ]
    loop = [
        "  for (c0 = 0; c0 < %d; c0++) {" % size,
        "    gblnames[c0] = \"%s\";" % rng.choice(words),
        "  }",
        "  gblnames[%d] = \"%s\";" % (rng.randint(0, size - 1), rng.choice(words)),
        "  gblg = \"%s\";" % rng.choice(words[:4]),
        "  t = 0;",
        "  for (c0 = 0; c0 < 120; c0++) {",
        "    gblhere = c0 %% %d;" % rng.randint(2, 9),
        "    s = gbldescribe(c0 %% %d);" % rng.randint(1, 12),
        "    t = (t * 7 + GetStringLength(s)) % 1000003;",
        "    s = gblgather(s, c0 %% %d);" % rng.randint(1, 6),
        "    t = (t * 7 + GetStringLength(s)) % 1000003;",
        "  }",
        "  s = gblnest(%d);" % rng.randint(0, 4),
        "  printf(\"gbl %d %d %s\\n\", t, GetStringLength(s), GetStringSegment(s, 0, 40));",
    ]
    return lines, loop


def s_small_text_calls_function(seed):
    """Small functions of a few string locals called many times: locals read
    before any store (measured, searched, compared, joined, passed on,
    returned), stored on some calls only, a text parameter copied into a
    local and copied on, the parameter stored into after its copy, a text
    that starts a number, a recursion of such locals. Made from a generator
    of its own, so that the rest of each seed's program stays as it was.
    Returns its lines and main's loop."""
    rng = random.Random(seed * 6007 + 317)
    words = ["ab", "", "42", " 7", "sixteen bytes!!!", "x" * rng.randint(20, 40), "dd"]
    every = rng.randint(2, 5)
    lines = [
        "string sstkept;",
        "",
        "int sstmeasure(string w, int n) {",
        "  string a, b, c;",
        "  if (n %% %d == 0) {" % every,
        "    b = \"%s\";" % rng.choice(words),
        "  }",
        "  a = w;",
        "  c = %s;" % rng.choice(["a", "b", "w"]),
        "  if (n %% %d == 1) {" % rng.randint(2, 4),
        "    w = \"%s\";" % rng.choice(words),
        "  }",
        "  return GetStringLength(a) * 1000 + GetStringLength(b) * 100 + GetStringLength(c) * 10 +",
        "         FindInString(%s, \"%s\") + GetStringLength(w);" % (rng.choice(["a", "b", "c", "w"]), rng.choice(["a", "d", "4"])),
        "}",
        "",
        "string sstpick(string w, int n) {",
        "  string a, b;",
        "  if (n %% %d == 0) {" % every,
        "    a = w;",
        "  }",
        "  if (%s == \"\") {" % rng.choice(["a", "b"]),
        "    b = \"none\";",
        "  }",
        "  return %s;" % rng.choice(["a", "b", "\"[\" + a + \"|\" + b + \"]\"", "a + b"]),
        "}",
        "",
        "int sstdeep(string w, int n) {",
        "  string a, b;",
        "  int inner;",
        "  a = w;",
        "  if (n <= 0) {",
        "    return GetStringLength(b) + GetStringLength(a);",
        "  }",
        "  inner = sstdeep(%s, n - 1);" % rng.choice(["a", "b", "w", "\"q\""]),
        "  if (n % 2 == 0) {",
        "    b = a;",
        "    a = \"%s\";" % rng.choice(words),
        "  }",
        "  sstkept = %s;" % rng.choice(["a", "b"]),
        "  return inner * 3 + GetStringLength(a) + GetStringLength(b);",
        "}",
        "",
    ]
    loop = [
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(80, 160),
        "    t = (t * 7 + sstmeasure(\"%s\", c0)) %% 1000003;" % rng.choice(words),
        "    s = sstpick(\"%s\", c0);" % rng.choice(words),
        "    t = (t * 7 + GetStringLength(s) + sstdeep(s, c0 %% %d)) %% 1000003;" % rng.randint(1, 6),
        "  }",
        "  printf(\"sst %d %s %s\\n\", t, s, sstkept);",
    ]
    return lines, loop


def r_moved_appends_function(seed):
    """Elements of a global array and of a local one moved into string
    locals in loops that append joins onto a local (so no array record
    holds across a turn), the element changed, cut at a NUL or stored
    longer after its move, the target among its own join's parts, parts of
    every length about 16 and 64 bytes, and a global target. Made from a
    generator of its own, so that the rest of each seed's program stays as
    it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 6101 + 389)
    size = rng.randint(3, 7)
    words = ["lamp", "", "42", " 7x", "a sixteen bytes!", "seventeen bytes!!", "w" * rng.randint(62, 66)]
    body = []
    for step in range(rng.randint(3, 6)):
        kind = rng.choice(["append", "self", "change", "cut", "longer", "global", "mine"])
        if kind == "append":
            body.append("    out += \"%s\" + name + \"%s\";" % (rng.choice(["", " ", "There is a "]), rng.choice(["", ".", " here."])))
        elif kind == "self":
            body += ["    if (GetStringLength(out) < %d) {" % rng.choice([20, 70, 200]),
                     "      out += out + name;", "    }"]
        elif kind == "change":
            body.append("    rmnames[i %% %d] = name + \"%s\";" % (size, rng.choice(["!", "", "longer than sixteen bytes"])))
        elif kind == "cut":
            body += ["    if (GetStringLength(rmnames[i %% %d]) > 2) {" % size,
                     "      rmnames[i %% %d][1] = 0;" % size, "    }"]
        elif kind == "longer":
            body.append("    rmnames[(i + 1) %% %d] = \"%s\";" % (size, rng.choice(words)))
        elif kind == "global":
            body.append("    rmg += name + other + \",\";")
        else:
            body.append("    mine[i % 4] = name + other;")
        body.append("    t = (t * 5 + GetStringLength(name) + GetStringLength(other)) % 1000003;")
    lines = [
        "string rmnames[%d];" % size,
        "string rmg;",
        "",
        "int rmoved(int turns) {",
        "  string out, name, other;",
        "  string mine[4];",
        "  int i, t;",
        "  t = 0;",
        "  out = \"%s\";" % rng.choice(["", "You are in the Hall."]),
        "  for (i = 0; i < 4; i++) {",
        "    mine[i] = \"%s\";" % rng.choice(words),
        "  }",
        "  for (i = 0; i < turns; i++) {",
        "    name = rmnames[i %% %d];" % size,
        "    other = mine[i % 4];",
    ] + body + [
        "  }",
        "  return (t * 7 + GetStringLength(out)) % 1000003;",
        "}",
        "",
    ]
    loop = [
        "  for (c0 = 0; c0 < %d; c0++) {" % size,
        "    rmnames[c0] = \"%s\";" % rng.choice(words),
        "  }",
        "  rmg = \"\";",
        "  t = 0;",
        "  for (c0 = 0; c0 < 40; c0++) {",
        "    t = (t * 3 + rmoved(c0 %% %d)) %% 1000003;" % (size + 3),
        "    if (GetStringLength(rmg) > 300) {",
        "      rmg = \"\";",
        "    }",
        "  }",
        "  printf(\"rmoved %d %d\\n\", t, GetStringLength(rmg));",
    ]
    return lines, loop


def t_returned_segments_function(seed):
    """String functions returning GetStringSegment of a text parameter (on a
    frame not taken yet), a string local changed first, a literal holding a
    NUL or a string global, from positions and counts inside the text, at
    its end and past it (the last error each return leaves), and a count
    left out; their texts stored into locals and elements, compared,
    joined, measured, given to another such function and to a recursion of
    one. Made from a generator of its own, so that the rest of each seed's
    program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 6271 + 389)
    size = rng.randint(2, 5)
    texts = ["a", "ab", "Alpha Beta", "one two three", "x;y;z", "a\\0bc", "0123456789abcdef"]
    positions = ["0", "1", "k", "k % 3", "GetStringLength(w) - 1", "GetStringLength(w)", "k + 9"]
    counts = ["", ", 1", ", 2", ", k % 4", ", 0", ", 30"]
    lines = [
        "string tretg;",
        "string tretw[%d];" % size,
        "",
        "string tretcut(string w, int k) {",
        "  return GetStringSegment(w, %s%s);" % (rng.choice(positions), rng.choice(counts)),
        "}",
        "",
        "string tretlocal(string w, int k) {",
        "  string t;",
        "  t = w + \"%s\";" % rng.choice(texts),
        "  return GetStringSegment(t, %s%s);" % (rng.choice(["0", "k % 5", "1"]), rng.choice(counts)),
        "}",
        "",
        "string tretfixed(int k) {",
        "  if (k %% %d == 1) {" % rng.randint(2, 5),
        "    return GetStringSegment(tretg, k %% 3%s);" % rng.choice(counts),
        "  }",
        "  return GetStringSegment(\"%s\", k %% 7%s);" % (rng.choice(texts), rng.choice(counts)),
        "}",
        "",
        "string tretpeel(string w, int n) {",
        "  if (n < 1 || GetStringLength(w) < 2) {",
        "    return w;",
        "  }",
        "  return GetStringSegment(tretpeel(GetStringSegment(w, 1), n - 1), 0, 2);",
        "}",
        "",
        "int trets(int n) {",
        "  string s, out;",
        "  int i, k, t;",
        "  t = 0;",
        "  out = \"\";",
        "  for (i = 0; i < n; i++) {",
        "    k = i %% %d;" % size,
    ]
    for step in range(rng.randint(4, 8)):
        kind = rng.choice(["store", "element", "compare", "join", "length", "nested", "peel", "error", "of"])
        given = rng.choice(["tretw[k]", "s", "\"%s\"" % rng.choice(texts), "tretg"])
        if kind == "store":
            lines.append("    s = tretcut(%s, i + %d);" % (given, step))
            lines.append("    t = t * 3 %% 1000003 + GetStringLength(s) + %d;" % step)
        elif kind == "element":
            lines.append("    tretw[(k + 1) %% %d] = tretlocal(%s, i) + tretfixed(i);" % (size, given))
        elif kind == "compare":
            lines += ["    if (tretcut(%s, k) == tretfixed(i + %d)) {" % (given, step), "      t += %d;" % (step + 1), "    }"]
        elif kind == "join":
            lines.append("    out += tretcut(%s, i) + \"|\" + tretlocal(%s, k);" % (given, rng.choice(["s", "tretw[k]"])))
            lines += ["    if (GetStringLength(out) > %d) {" % rng.randint(10, 40), "      t = t * 7 % 1000003 + GetStringLength(out);", "      out = \"\";", "    }"]
        elif kind == "length":
            lines.append("    t = t * 5 %% 1000003 + GetStringLength(tretfixed(i)) + FindInString(tretlocal(%s, i), \"a\");" % given)
        elif kind == "nested":
            lines.append("    s = tretcut(tretlocal(%s, i), k);" % given)
        elif kind == "peel":
            lines.append("    s = tretpeel(%s, k + 1) + s;" % given)
            lines.append("    s = GetStringSegment(s, 0, 12);")
        elif kind == "of":
            lines.append("    s = GetStringSegment(tretw[%s], %s%s);" % (rng.choice(["k", "(k + 1) %% %d" % size, "i %% %d" % (size + 1)]),
                         rng.choice(["0", "k", "i % 4", "1"]), rng.choice(counts)))
            lines.append("    t = t * 3 % 1000003 + GetStringLength(s) + (GetLastError() != 0);")
        else:
            lines.append("    s = tretcut(%s, i);" % given)
            lines.append("    t = t * 2 % 1000003 + (GetLastError() != 0);")
    lines += [
        "    if (i % 5 == 4) {",
        "      tretg = tretcut(\"%s\", i);" % rng.choice(texts),
        "    }",
        "  }",
        "  printf(\"trets %s\\n\", out);",
        "  return t;",
        "}",
        "",
    ]
    loop = ["  tretg = \"%s\";" % rng.choice(texts)]
    for k in range(size):
        loop.append("  tretw[%d] = \"%s\";" % (k, rng.choice(texts)))
    loop.append("  printf(\"trets %%d\\n\", trets(%d));" % rng.randint(10, 40))
    return lines, loop


def s_value_texts_function(seed):
    """Statements whose value is an int given a string function's text: an
    int function's call left alone, stored, taken through int arithmetic
    (beside an int call given nothing and a global its callee changes) or
    a compound store; a void function given a text and an int call's
    value; an int built-in's length of a call's text stored or appended;
    a string function given a join, its text stored; joins given to calls
    set aside while the next is built; a recursion whose arithmetic reads
    elements after its calls of itself; int calls given no text beside int
    built-ins over string variables;
    and calls given an element of a global int array beside a join (a
    recursion over a tree of them, subscripts by a literal, a local and
    arithmetic, one that may run past the array's end: an error the three
    ways report alike). Made from a generator of its own, so that the rest
    of each seed's program stays as it was. Returns its lines and main's
    loop."""
    rng = random.Random(seed * 15485863 + 131)
    size = rng.randint(6, 12)
    texts = lambda: rng.choice(['stag(i)', 'swrap(stag(i))', 'stag(i + %d)' % rng.randint(1, 5),
                                'swrap(swrap(stag(k)))', 'stag(k %% %d)' % rng.randint(2, 7)])
    ints = lambda: rng.choice(['i', 'k', 'i %% %d' % rng.randint(2, 9), '%d' % rng.randint(0, 50), 'sg'])
    compound = ['=', '+=', '-=', '*=', '^=', '|=', '&=']
    def statement():
        kind = rng.randint(0, 13)
        target = rng.choice(['c0', 'c1', 'c2'])
        if kind == 13:
            return '%s %s ssize(%s) * 2 + GetStringLength(sname) + sg + sweigh("w", %s);' % (
                target, rng.choice(['=', '+=', '^=']), ints(), ints())
        if kind == 12:
            return '%s = (%s + ssum(%s)) %% 1000003;' % (target, target, rng.choice(['0', 'k %% %d' % size, '1']))
        if kind == 11:
            return 'sname = sjoin(%s + "a", %s) + "%s" + sjoin(%s + "b", %s);' % (
                rng.choice(['sname', 'stag(i)', '"q"']), ints(), rng.choice(['', '=', '--']),
                rng.choice(['sname', 'swrap(stag(k))', 'FormatString("%d", i)']), ints())
        if kind == 10:
            return 'sname = sjoin(%s + %s, %s);' % (rng.choice(['"j"', 'sname', 'stag(i)']),
                                                    rng.choice(['FormatString("%d", k)', '"-" + sname', 'swrap(stag(k))']),
                                                    ints())
        if kind == 0:
            return 'sweigh(%s, %s);' % (texts(), ints())
        if kind == 1:
            return '%s %s sweigh(%s, %s);' % (target, rng.choice(compound), texts(), ints())
        if kind == 2:
            return '%s = %s + sweigh(%s, %s) %s %s;' % (target, rng.choice(['c0', 'c1', 'sg']), texts(), ints(),
                                                      rng.choice(['+', '-', '*', '^']), ints())
        if kind == 3:
            return '%s = %s + ssize(%s) + sweigh(%s, %s) + sg;' % (target, target, ints(), texts(), ints())
        if kind == 4:
            return 'semit(%s);' % texts()
        if kind == 5:
            return 'sput(sweigh(%s, %s), %s);' % (texts(), ints(), texts())
        if kind == 6:
            return '%s %s GetStringLength(%s);' % (target, rng.choice(['=', '+=', '-=']), texts())
        if kind == 7:
            return '%s = %s + GetStringLength(%s) * %d;' % (target, target, texts(), rng.randint(1, 5))
        if kind == 8:
            at = rng.choice(['k %% %d' % size, '%d' % rng.randint(0, size - 1), '(i + %d) %% %d' % (rng.randint(1, 4), size),
                             'i %% %d' % (size + rng.randint(0, 1))])
            return 'sput(sleft[%s], "e" + %s);' % (at, rng.choice(['"x"', 'FormatString("%d", i)', 'sname']))
        return '%s = %s + sdepth(0, sname + "%s");' % (target, target, rng.choice(['', '-', 'ab']))
    lines = [
        'int sg;',
        'int sleft[%d];' % size,
        'int sright[%d];' % size,
        'string sname;',
        '',
        'string stag(int i) {',
        '  if (i %% %d == 0) {' % rng.randint(3, 11),
        '    return "";',
        '  }',
        '  return "t" + FormatString("%d", i);',
        '}',
        '',
        'string swrap(string s) {',
        '  return "[" + s + "]";',
        '}',
        '',
        'int sweigh(string s, int k) {',
        '  sg = sg + 1;',
        '  return GetStringLength(s) * %d + k;' % rng.randint(1, 9),
        '}',
        '',
        'int ssize(int n) {',
        '  return n %% %d;' % rng.randint(2, 7),
        '}',
        '',
        'string sjoin(string s, int n) {',
        '  return GetStringSegment(s, n %% %d, %d);' % (rng.randint(2, 5), rng.randint(3, 9)),
        '}',
        '',
        'void semit(string s) {',
        '  sg = sg + GetStringLength(s);',
        '  sname = GetStringSegment(s, 0, 6);',
        '}',
        '',
        'void sput(int n, string s) {',
        '  sg = (sg + n * 3 + GetStringLength(s)) % 1000003;',
        '}',
        '',
        'int sdepth(int node, string code) {',
        '  int a;',
        '  if (node < 0) {',
        '    return GetStringLength(code);',
        '  }',
        '  a = sdepth(sleft[node], code + "<");',
        '  return a + sdepth(sright[node], ">" + code) % 7;',
        '}',
        '',
        'int ssum(int node) {',
        '  if (node < 0) {',
        '    return 0;',
        '  }',
        '  return ssum(sleft[node]) * %d + sleft[node] - ssum(sright[node]) + sright[%d] * sleft[node];' % (
            rng.randint(1, 4), rng.randint(0, size - 1)),
        '}',
        '',
        'int svalues(int n) {',
        '  int i;',
        '  int k;',
        '  int c0;',
        '  int c1;',
        '  int c2;',
        '  c0 = 0;',
        '  c1 = 1;',
        '  c2 = 2;',
        '  k = 0;',
        '  for (i = 0; i < %d; i++) {' % size,
        '    sleft[i] = -1;',
        '    sright[i] = -1;',
        '  }',
        '  for (i = 0; i * 2 + 2 < %d; i++) {' % size,
        '    sleft[i] = i * 2 + 1;',
        '    sright[i] = i * 2 + 2;',
        '  }',
        '  for (i = 0; i < n; i++) {',
        '    k = (k + i * 7) % 23;',
    ]
    for _ in range(rng.randint(6, 12)):
        lines.append('    ' + statement())
    lines += [
        '  }',
        '  return (c0 + c1 * 3 + c2 * 7) % 1000003;',
        '}',
        '',
    ]
    loop = [
        '  sg = 0;',
        '  sname = "s";',
        '  printf("svalues %%d %%d %%s\\n", svalues(%d), sg, sname);' % rng.randint(20, 60),
    ]
    return lines, loop


def u_call_shapes_function(seed):
    """Int, string and void functions given texts, of each kind a call from
    register code enters straight: a string function of literals alone, int
    functions of a few or many locals (up to ten), one holding a string
    array (its frame made at its entry), dword and qword parameters beside a
    text, a void function alone in its statement; called from main's loop
    with a global, a local, an element, a literal and the empty text. Made
    from a generator of its own, so that the rest of each seed's program
    stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 49979687 + 113)
    locals_count = rng.randint(1, 10)
    names = ["um%d" % k for k in range(locals_count)]
    lines = [
        "string usg;",
        "string usl[4];",
        "int usseen;",
        "",
        "string uskind(string w) {",
        "  if (w == \"\") {",
        "    return \"none\";",
        "  } elseif (w %s \"%s\") {" % (rng.choice(["<", ">=", "!="]), rng.choice(["m", "b", "zz"])),
        "    return \"low\";",
        "  }",
        "  return \"high\";",
        "}",
        "",
        "int usmany(string w, int a) {",
        "  int %s;" % ", ".join(names),
        "  %s = GetStringLength(w) + a;" % names[0],
    ]
    for k in range(1, locals_count):
        lines.append("  %s = %s %s %d;" % (names[k], names[k - 1], rng.choice(["+", "-", "*"]), rng.randint(1, 5)))
    lines += [
        "  return %s %% 100003;" % names[-1],
        "}",
        "",
        "int usheld(string w, string v) {",
        "  string parts[3];",
        "  parts[0] = w;",
        "  parts[1] = %s;" % rng.choice(["v", "v + w", "w + \"-\""]),
        "  parts[2] = parts[0] + parts[1];",
        "  return GetStringLength(parts[2]) * 10 + GetStringLength(parts[%d]);" % rng.randint(0, 2),
        "}",
        "",
        "qword uswide(string w, dword d, qword q) {",
        "  return q + d + GetStringLength(w);",
        "}",
        "",
        "void usnote(string w, int n) {",
        "  usseen = (usseen + GetStringLength(w) * %d + n) %% 100003;" % rng.randint(1, 4),
        "}",
        "",
    ]
    given = lambda: rng.choice(["usg", "s", "usl[c0 % 4]", "\"ab\"", "\"\"", "usl[2]"])
    loop = [
        "  usg = \"%s\";" % rng.choice(["g", "", "a global text"]),
        "  usl[0] = \"\";",
        "  usl[1] = \"one\";",
        "  usl[2] = \"%s\";" % ("y" * rng.choice([3, 17, 40])),
        "  usl[3] = \"mid\";",
        "  usseen = 0;",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(30, 60),
        "    u = uskind(%s);" % given(),
        "    t = (t * 7 + GetStringLength(u) + usmany(%s, c0)) %% 1000003;" % given(),
        "    t = (t + usheld(%s, %s)) %% 1000003;" % (given(), given()),
        "    t = (t + uswide(%s, %s, %s) %% 1000) %% 1000003;" % (
            given(), rng.choice(["-1", "c0", "4294967295"]), rng.choice(["4294967296 * c0", "-c0", "c0"])),
        "    usnote(%s, c0);" % given(),
        "  }",
        "  printf(\"ushapes %d %d %s\\n\", t, usseen, u);",
    ]
    return lines, loop


def t_compare_values_function(seed):
    """Text comparisons whose values are taken as numbers (stored, added
    up, joined by && and ||) rather than branched on, every operator, with
    sides of every kind a comparison reads: a literal, a text parameter, a
    string local, the elements of a global and a local list, of a two-axis
    table and of a three-axis array (which has no record), texts cut by a
    NUL now and then. Made from a generator of its own, so that the rest of
    each seed's program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 32452843 + 149)
    ops = ["==", "!=", "<", ">", "<=", ">="]
    words = ["", "a", "ab", "abc", "abcdefgh", "abcdefghi", "abcdefghijklmnopq", "b", "ba"]
    side = lambda: rng.choice(["tv", "sv", "tvl[i]", "own[(i + 1) % 6]", "tvt[i % 2][i % 3]", "tvc[1][i % 2][i % 3]",
                               "\"%s\"" % rng.choice(words)])
    lines = ["string tvl[6];", "string tvc[2][2][3];", "", "int tvalues(string tv, int n) {", "  string sv;",
             "  string own[6];", "  string tvt[2][3];", "  int i, t, v;", "  t = 0;", "  sv = tvl[n % 6];",
             "  for (i = 0; i < 6; i++) {", "    own[i] = tvl[(i + n) % 6];", "    tvt[i % 2][i % 3] = tvl[i];",
             "    tvc[1][i % 2][i % 3] = own[i];", "  }", "  for (i = 0; i < 6; i++) {"]
    for step in range(rng.randint(3, 6)):
        if rng.random() < 0.3:
            made = "(%s %s %s) %s (%s %s %s)" % (side(), rng.choice(ops), side(), rng.choice(["&&", "||"]), side(),
                                               rng.choice(ops), side())
        else:
            made = "%s %s %s" % (side(), rng.choice(ops), side())
        lines += ["    v = %s;" % made, "    t = (t * 3 + v * %d + %d) %% 100003;" % (step + 2, step)]
    lines += ["  }", "  return t;", "}", ""]
    loop = cut_texts_calls(rng, "tvl", "tvalues")
    return lines, loop


def n_cut_texts_function(seed):
    """Texts whose length is known without measuring them again, then cut
    short by a NUL put into their middle (a character store into a string
    element or a local, a byte written by Put8Word into a string global) or
    stored with a NUL from the start, then read by the readers that stop at
    the first NUL: GetStringLength, compares, joins, moves and a user call
    of a text parameter. Made from a generator of its own, so that the rest
    of each seed's program stays as it was. Returns its lines and main's
    loop."""
    rng = random.Random(seed * 1299709 + 313)
    size = rng.randint(3, 7)
    ops = ["==", "!=", "<", ">", "<=", ">="]
    texts = ["", "a", "abc", "abcdefgh", "abcdefghijklmnop", "abcdefghijklmnopqrstu", "ab\\0cdef",
             "abcdefghijklmnopqrstuvwxyz0123456789"]
    lines = [
        "string nwords[%d];" % size,
        "string nglobal;",
        "",
        "int nmeasure(string w) {",
        "  return GetStringLength(w) * 7 + (w %s \"abc\");" % rng.choice(ops),
        "}",
        "",
        "int ncuts(int n) {",
        "  string mine;",
        "  int i, at, p, t;",
        "  t = 0;",
        "  mine = \"%s\";" % rng.choice(texts[3:]),
        "  for (i = 0; i < n; i++) {",
        "    at = i %% %d;" % size,
        "    p = i %% %d;" % rng.randint(2, 9),
    ]
    for step in range(rng.randint(6, 11)):
        kind = rng.choice(["store", "join", "cut", "put", "mine", "len", "compare", "call", "move"])
        if kind == "store":
            lines.append("    nwords[at] = \"%s\";" % rng.choice(texts))
        elif kind == "join":
            lines.append("    nwords[(at + 1) %% %d] = nwords[at] + \"%s\";" % (size, rng.choice(texts[:6])))
        elif kind == "cut":
            lines += ["    if (GetStringLength(nwords[at]) > p) {",
                      "      nwords[at][p] = 0;",
                      "    }"]
        elif kind == "put":
            lines += ["    nglobal = nglobal + nwords[at] + \"%s\";" % rng.choice(texts[1:5]),
                      "    if (GetStringLength(nglobal) > %d) {" % rng.randint(10, 40),
                      "      Put8Word(nglobal, p, 0);",
                      "    }"]
        elif kind == "mine":
            lines += ["    mine = mine + nwords[at];",
                      "    if (GetStringLength(mine) > %d) {" % rng.randint(3, 30),
                      "      mine[p] = 0;",
                      "    }"]
        elif kind == "len":
            lines.append("    t = (t * 3 + GetStringLength(nwords[at]) + GetStringLength(mine) + GetStringLength(nglobal)) % 1000003;")
        elif kind == "compare":
            lines += ["    if (nwords[at] %s nwords[(at + 1) %% %d]) {" % (rng.choice(ops), size),
                      "      t += %d;" % (step + 1),
                      "    }",
                      "    if (mine %s \"%s\") {" % (rng.choice(ops), rng.choice(texts[:6])),
                      "      t += %d;" % (step + 3),
                      "    }"]
        elif kind == "call":
            lines.append("    t = (t + nmeasure(nwords[at]) + nmeasure(mine) + nmeasure(nglobal)) % 1000003;")
        else:
            lines.append("    mine = nwords[(at + %d) %% %d];" % (rng.randint(1, 4), size))
    lines += [
        "    if (GetStringLength(nglobal) > 60) {",
        "      nglobal = \"\";",
        "    }",
        "  }",
        "  printf(\"ncuts [%s] [%s] [%s]\\n\", mine, nglobal, nwords[0]);",
        "  return t;",
        "}",
        "",
    ]
    loop = ["  nglobal = \"%s\";" % rng.choice(texts)]
    for k in range(size):
        loop.append("  nwords[%d] = \"%s\";" % (k, rng.choice(texts)))
    loop.append("  printf(\"ncuts %%d\\n\", ncuts(%d));" % rng.randint(15, 50))
    return lines, loop


def u_plan_calls_function(seed):
    """String and int functions of two or three parameters, each argument
    drawn from every kind a call reads by its plan (an int, a built-in's
    text, a literal, a string global, a string local, an element of a global
    string array and of a local one), called from main's loop with the text
    stored at once, its int value added up, into callees whose frame waits,
    is made at their entry, or who keep none. Made from a generator of its
    own, so that the rest of each seed's program stays as it was. Returns
    its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 127)
    lines = [
        "string upg;",
        "string upl[4];",
        "",
        "string uppick(string a, string b) {",
        "  if (a %s b) {" % rng.choice(["<", ">=", "=="]),
        "    return \"x\";",
        "  } elseif (GetStringLength(a) %s %d) {" % (rng.choice(["<", ">"]), rng.randint(0, 5)),
        "    return \"y\";",
        "  }",
        "  return \"z\";",
        "}",
        "",
        "int upweigh(string a, int n, string b) {",
        "  return GetStringLength(a) * %d + GetStringLength(b) + n;" % rng.randint(2, 9),
        "}",
        "",
        "int upheld(int n, string a) {",
        "  string parts[2];",
        "  parts[0] = a;",
        "  parts[1] = %s;" % rng.choice(["a + \"!\"", "FormatString(\"%d\", n)", "\"\""]),
        "  return GetStringLength(parts[0] + parts[1]) + n;",
        "}",
        "",
    ]
    given = lambda: rng.choice(["upg", "s", "upl[c0 % 4]", "ups[c0 % 3]", "\"ab\"", "\"\"",
                                "FormatString(\"%d\", c0)", "upl[1]", "ups[2]"])
    number = lambda: rng.choice(["c0", "c0 * 3 - 7", "t % 11"])
    body = [
        "  upg = \"%s\";" % rng.choice(["g", "", "a global text longer than sixteen"]),
        "  upl[0] = \"\";",
        "  upl[1] = \"one\";",
        "  upl[2] = \"%s\";" % ("q" * rng.choice([2, 9, 30])),
        "  upl[3] = \"mid\";",
        "  ups[0] = \"m\";",
        "  ups[1] = \"%s\";" % rng.choice(["", "zed", "alphabet"]),
        "  ups[2] = s;",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 50),
        "    u = uppick(%s, %s);" % (given(), given()),
        "    t = (t * 3 + GetStringLength(u)) % 1000003;",
        "    u = uppick(%s, %s);" % (given(), given()),
        "    t = (t + upweigh(%s, %s, %s)) %% 1000003;" % (given(), number(), given()),
        "    t = (t + upheld(%s, %s)) %% 1000003;" % (number(), given()),
        "  }",
        "  return t * 10 + GetStringLength(u);",
    ]
    lines += ["int uprun(string s) {", "  string ups[3];", "  string u;", "  int t, c0;"] + body + ["}", ""]
    loop = [
        "  t = uprun(\"%s\");" % rng.choice(["", "b", "a local text"]),
        "  printf(\"uplans %d\\n\", t);",
    ]
    return lines, loop


def a_held_calls_function(seed):
    """Int and void functions of one or two parameters given texts they
    only read (a literal, a string global, a local, a parameter, an element
    of a global and of a local string array) and ints, called from a
    function's loop as statements and in int arithmetic: one stores into
    the global its argument lies in before reading the argument, one reads
    a keyed element by its text (every key there) and one calls itself
    handing its text on. Made
    from a generator of its own, so that the rest of each seed's program
    stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 32452843 + 211)
    lines = [
        "string ahg;",
        "string ahl[4];",
        "int ahw[];",
        "int ahsum;",
        "",
        "int ahmeasure(string s) {",
        "  return GetStringLength(s) * %d;" % rng.randint(1, 5),
        "}",
        "",
        "void ahtally(string s, int k) {",
        "  ahsum = (ahsum + GetStringLength(s) * %d + k) %% 1000003;" % rng.randint(2, 7),
        "}",
        "",
        "int ahswap(string s) {",
        "  ahg = \"%s\";" % rng.choice(["x", "", "a text longer than the one it replaces"]),
        "  return GetStringLength(s);",
        "}",
        "",
        "void ahswapped(string s, int k) {",
        "  ahg = \"%s\";" % rng.choice(["yy", "", "another text longer than sixteen"]),
        "  ahsum = (ahsum + GetStringLength(s) + k) % 1000003;",
        "}",
        "",
        "int ahweight(string s) {",
        "  return ahw[s];",
        "}",
        "",
        "int ahdeep(string s, int n) {",
        "  if (n <= 0) {",
        "    return GetStringLength(s);",
        "  }",
        "  return ahdeep(s, n - 1) + %d;" % rng.randint(1, 3),
        "}",
        "",
    ]
    given = lambda: rng.choice(["ahg", "s", "p", "ahl[c0 % 4]", "ahs[c0 % 3]", "\"ab\"", "\"\"",
                                "ahl[2]", "ahs[1]"])
    number = lambda: rng.choice(["c0", "c0 * 3 - 7", "t % 11"])
    calls = [
        lambda: "    t = (t + ahmeasure(%s)) %% 1000003;" % given(),
        lambda: "    ahtally(%s, %s);" % (given(), number()),
        lambda: "    ahg = \"%s\";\n    t = (t + ahswap(ahg)) %% 1000003;" % rng.choice(["g", "a global text"]),
        lambda: "    ahg = \"%s\";\n    ahswapped(ahg, %s);" % (rng.choice(["h", "held global text"]), number()),
        lambda: "    t = (t * 3 + ahweight(%s)) %% 1000003;" % rng.choice(["ahl[c0 % 4]", "\"one\"", "s"]),
        lambda: "    t = (t + ahdeep(%s, c0 %% %d)) %% 1000003;" % (given(), rng.randint(2, 7)),
    ]
    body = [
        "  ahg = \"%s\";" % rng.choice(["g", "", "a global text longer than sixteen"]),
        "  ahl[0] = \"zero\";",
        "  ahl[1] = \"one\";",
        "  ahl[2] = ahg + \"%s\";" % ("q" * rng.choice([2, 9, 30])),
        "  ahl[3] = \"mid\";",
        "  ahw[\"zero\"] = %d;" % rng.randint(1, 9),
        "  ahw[\"one\"] = %d;" % rng.randint(1, 9),
        "  ahw[\"mid\"] = %d;" % rng.randint(1, 9),
        "  s = ahl[2];",
        "  ahw[s] = 2;",
        "  ahw[p] = 3;",
        "  ahs[0] = \"m\";",
        "  ahs[1] = \"%s\";" % rng.choice(["", "zed", "alphabet"]),
        "  ahs[2] = p;",
        "  s = p + \"-\";",
        "  ahw[s] = 4;",
        "  t = 0;",
        "  ahsum = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 50),
    ]
    for _ in range(rng.randint(3, 6)):
        body.append(rng.choice(calls)())
    body += [
        "  }",
        "  return t * 7 + ahsum;",
    ]
    lines += ["int ahrun(string p) {", "  string ahs[3];", "  string s;", "  int t, c0;"] + body + ["}", ""]
    loop = [
        "  t = ahrun(\"%s\");" % rng.choice(["b", "a local text"]),
        "  printf(\"aheld %d\\n\", t);",
    ]
    return lines, loop


def a_straight_names_function(seed):
    """Int and void functions given texts, called straight on their
    caller's record, that ask for the function running: its name through
    GetScriptFunction (in a built-in's call, a join, after a callee of its
    own), its depth through GetScriptStackLevel, in a recursion handing its
    text on too. Made from a generator of its own, so that the rest of each
    seed's program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 307)
    lines = [
        "string asnname;",
        "int asnsum;",
        "",
        "int asnnamed(string s) {",
        "  return GetStringLength(GetScriptFunction()) * %d + GetStringLength(s);" % rng.randint(2, 9),
        "}",
        "",
        "void asnnote(string s, int k) {",
        "  asnname = GetScriptFunction() + \"%s\" + s;" % rng.choice([":", "", "--"]),
        "  asnsum = (asnsum + GetStringLength(asnname) + k) % 1000003;",
        "}",
        "",
        "int asnouter(string s, int k) {",
        "  int n;",
        "  n = asnnamed(s) + k;",
        "  asnnote(s, n);",
        "  return n + GetScriptStackLevel() * %d + GetStringLength(GetScriptFunction());" % rng.randint(2, 5),
        "}",
        "",
        "int asndeep(string s, int n) {",
        "  if (n <= 0) {",
        "    asnname = GetScriptFunction() + s;",
        "    return GetScriptStackLevel() * 100 + GetStringLength(s);",
        "  }",
        "  return asndeep(s, n - 1) + %d;" % rng.randint(1, 4),
        "}",
        "",
    ]
    given = lambda: rng.choice(["asnname", "s", "p", "\"ab\"", "\"\""])
    calls = [
        lambda: "    t = (t + asnnamed(%s)) %% 1000003;" % given(),
        lambda: "    asnnote(%s, c0);" % given(),
        lambda: "    t = (t * 3 + asnouter(%s, c0 %% 7)) %% 1000003;" % given(),
        lambda: "    t = (t + asndeep(%s, c0 %% %d)) %% 1000003;" % (given(), rng.randint(2, 6)),
    ]
    body = [
        "  asnname = \"%s\";" % rng.choice(["n", "", "a name longer than sixteen"]),
        "  s = p + \"%s\";" % rng.choice(["-", "q" * 20]),
        "  t = 0;",
        "  asnsum = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 50),
    ]
    for _ in range(rng.randint(3, 6)):
        body.append(rng.choice(calls)())
    body += [
        "  }",
        "  return t * 7 + asnsum + GetStringLength(asnname);",
    ]
    lines += ["int asnrun(string p) {", "  string s;", "  int t, c0;"] + body + ["}", ""]
    loop = [
        "  t = asnrun(\"%s\");" % rng.choice(["b", "a local text"]),
        "  printf(\"astraight %d %s\\n\", t, asnname);",
    ]
    return lines, loop


def q_held_text_stores_function(seed):
    """String functions of one or two parameters whose text is stored at
    once into a string local or global: one hands its parameter back (the
    caller's own variable given and stored into, a global the caller then
    overwrites, an element), one returns a literal by a branch, one its own
    local, one a join, and one calls itself handing its text on. Made from a
    generator of its own, so that the rest of each seed's program stays as
    it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 49979687 + 419)
    long_text = "a text longer than sixteen characters"
    lines = [
        "string qhg;",
        "string qhl[3];",
        "",
        "string qhsame(string s, int k) {",
        "  return s;",
        "}",
        "",
        "string qhother(string a, string b) {",
        "  return b;",
        "}",
        "",
        "string qhpick(int k) {",
        "  if (k %% %d == 0) {" % rng.randint(2, 4),
        "    return \"%s\";" % rng.choice(["", "w", long_text]),
        "  }",
        "  return \"%s\";" % rng.choice(["word", "", long_text]),
        "}",
        "",
        "string qhown(string s, int k) {",
        "  string t;",
        "  t = s;",
        "  if (k % 2 == 1) {",
        "    t = s + \"%s\";" % rng.choice(["+", "tail"]),
        "  }",
        "  return t;",
        "}",
        "",
        "string qhdeep(string s, int n) {",
        "  string t;",
        "  if (n <= 0) {",
        "    return s;",
        "  }",
        "  t = qhdeep(s, n - 1);",
        "  return t;",
        "}",
        "",
    ]
    given = lambda: rng.choice(["qhg", "s", "p", "qhl[c0 % 3]", "\"ab\"", "\"\"", "qhl[2]"])
    target = lambda: rng.choice(["s", "r", "qhg"])
    calls = [
        lambda: "    %s = qhsame(%s, c0);" % (target(), given()),
        lambda: "    s = qhsame(s, c0);",
        lambda: "    qhg = qhsame(qhg, c0);",
        lambda: "    r = qhsame(qhg, c0);\n    qhg = \"%s\";" % rng.choice(["g", "", long_text]),
        lambda: "    %s = qhother(%s, %s);" % (target(), given(), given()),
        lambda: "    %s = qhpick(c0);" % target(),
        lambda: "    %s = qhown(%s, c0);" % (target(), given()),
        lambda: "    %s = qhdeep(%s, c0 %% %d);" % (target(), given(), rng.randint(2, 6)),
        lambda: "    s = s + \"%s\";" % rng.choice(["x", "0123456789"]),
    ]
    body = [
        "  qhg = \"%s\";" % rng.choice(["g", "", long_text]),
        "  qhl[0] = \"zero\";",
        "  qhl[1] = \"\";",
        "  qhl[2] = \"%s\";" % long_text,
        "  s = p;",
        "  r = \"\";",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 50),
    ]
    for _ in range(rng.randint(3, 7)):
        body.append(rng.choice(calls)())
    body += [
        "    t = (t * 7 + GetStringLength(s) + GetStringLength(r) * 3 + GetStringLength(qhg)) % 1000003;",
        "  }",
        "  printf(\"qheld %s %s %s\\n\", s, r, qhg);",
        "  return t;",
    ]
    lines += ["int qhrun(string p) {", "  string s, r;", "  int t, c0;"] + body + ["}", ""]
    loop = [
        "  t = qhrun(\"%s\");" % rng.choice(["b", "a local text"]),
        "  printf(\"qheld %d\\n\", t);",
    ]
    return lines, loop


def e_call_stores_function(seed):
    """String functions' texts stored into elements of string arrays (the
    subscript a local the call is also given, a global the callee moves,
    the text handed back from another element of the same array, a local
    array), a void function appending onto a string global, and for loops
    whose initialiser and increment are float arithmetic over a built-in
    given an element. Made from a generator of its own, so that the rest
    of each seed's program stays as it was. Returns its lines and main's
    loop."""
    rng = random.Random(seed * 32452843 + 577)
    long_text = "a literal longer than sixteen"
    lines = [
        "string eks[6];",
        "string ekg;",
        "int ekat;",
        "",
        "string eksame(string s, int k) {",
        "  k = k + %d;" % rng.randint(1, 9),
        "  return s;",
        "}",
        "",
        "string ekpick(int k) {",
        "  if (k %% %d == 0) {" % rng.randint(2, 4),
        "    return \"%s\";" % rng.choice(["", "7", long_text]),
        "  }",
        "  return \"%s\";" % rng.choice(["1.25", "", long_text]),
        "}",
        "",
        "string ekmove(string s) {",
        "  ekat = (ekat + %d) %% 6;" % rng.randint(1, 5),
        "  return s + \"%s\";" % rng.choice([".", "5", ""]),
        "}",
        "",
        "void eklog(string line) {",
        "  ekg += line + \"%s\";" % rng.choice(["|", "\\n", ""]),
        "}",
        "",
        "float ekwalk(int k) {",
        "  float x, sum;",
        "  for (x = DecimalToFloat(eks[k %% 6]) * %s; x < %d; x = x + DecimalToFloat(eks[(k + 1) %% 6]) * 0.5 + 0.25) {"
        % (rng.choice(["0.5", "2", "1.5"]), rng.randint(10, 40)),
        "    sum = sum + x;",
        "  }",
        "  return sum;",
        "}",
        "",
    ]
    stores = [
        lambda: "    eks[i % 6] = eksame(s, i);",
        lambda: "    eks[i %% 6] = eksame(eks[(i + %d) %% 6], i);" % rng.randint(1, 5),
        lambda: "    eks[ekat] = ekmove(%s);" % rng.choice(["p", "s", "eks[ekat]", "\"3\""]),
        lambda: "    loc[i % 4] = ekpick(i);",
        lambda: "    loc[(i + 1) % 4] = eksame(loc[i % 4], i);",
        lambda: "    eks[(i + 2) % 6] = ekpick(i + 1);",
        lambda: "    eklog(%s);" % rng.choice(["eks[i % 6]", "loc[i % 4]", "p"]),
        lambda: "    s = s + \"%s\";" % rng.choice(["1", "x"]),
    ]
    body = [
        "  ekg = \"\";",
        "  ekat = 0;",
        "  for (i = 0; i < 6; i++) {",
        "    eks[i] = FormatString(\"%d.5\", i);",
        "  }",
        "  s = p;",
        "  t = 0;",
        "  f = 0;",
        "  for (i = 0; i < %d; i++) {" % rng.randint(20, 50),
    ]
    for _ in range(rng.randint(3, 7)):
        body.append(rng.choice(stores)())
    body += [
        "    if (GetStringLength(s) > 30) {",
        "      s = p;",
        "    }",
        "    if (GetStringLength(ekg) > 200) {",
        "      t = (t + GetStringLength(ekg)) % 1000003;",
        "      ekg = \"\";",
        "    }",
        "    f = f + ekwalk(i);",
        "    t = (t * 7 + GetStringLength(eks[i % 6]) + GetStringLength(loc[i % 4]) * 3) % 1000003;",
        "  }",
        "  printf(\"ekstores %s|%s|%s|%s %.3f\\n\", eks[0], eks[5], loc[1], ekg, f);",
        "  return t;",
    ]
    lines += ["int ekrun(string p) {", "  string loc[4];", "  string s;", "  int i, t;", "  float f;"] + body + ["}", ""]
    loop = [
        "  t = 0;",
        "  for (c0 = 0; c0 < 3; c0++) {",
        "    t = (t * 3 + ekrun(\"%s\")) %% 1000003;" % rng.choice(["2.5", "b", "0.75x"]),
        "  }",
        "  printf(\"ekstores %d\\n\", t);",
    ]
    return lines, loop


def a2_dropped_texts_function(seed):
    """String functions called for their side effects alone, their texts
    taken by nothing: one hands its parameter back, one a literal, one its
    own local, one a join, one changes the global its argument lies in
    before handing the argument back, and one calls itself dropping its own
    texts. Made from a generator of its own, so that the rest of each seed's
    program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 811)
    lines = [
        "string adtlast;",
        "int adtsum;",
        "",
        "string adtgiven(string s, int k) {",
        "  adtsum = (adtsum + GetStringLength(s) * %d + k) %% 1000003;" % rng.randint(2, 9),
        "  return s;",
        "}",
        "",
        "string adtlit(int k) {",
        "  adtsum = (adtsum + k) % 1000003;",
        "  return \"%s\";" % rng.choice(["lit", "", "a literal longer than sixteen"]),
        "}",
        "",
        "string adtlocal(string s) {",
        "  string m;",
        "  m = s + \"%s\";" % rng.choice(["!", "", "-tail"]),
        "  adtlast = m;",
        "  return m;",
        "}",
        "",
        "string adtjoin(string s, int k) {",
        "  adtsum = (adtsum + k * 3) % 1000003;",
        "  return s + FormatString(\"%d\", k);",
        "}",
        "",
        "string adtrelay(string s) {",
        "  adtlast = \"%s\";" % rng.choice(["x", "changed in the callee past sixteen"]),
        "  adtsum = (adtsum + GetStringLength(s)) % 1000003;",
        "  return s;",
        "}",
        "",
        "string adtdeep(string s, int n) {",
        "  if (n <= 0) {",
        "    adtlast = adtlast + s;",
        "    return adtlast;",
        "  }",
        "  adtdeep(s, n - 1);",
        "  adtsum = (adtsum + n) % 1000003;",
        "  return s;",
        "}",
        "",
    ]
    given = lambda: rng.choice(["adtlast", "s", "p", "\"ab\""])
    calls = [
        lambda: "    adtgiven(%s, c0);" % given(),
        lambda: "    adtlit(c0 %% %d);" % rng.randint(2, 9),
        lambda: "    adtlocal(%s);" % given(),
        lambda: "    adtjoin(%s, c0);" % given(),
        lambda: "    adtrelay(adtlast);",
        lambda: "    adtdeep(%s, c0 %% %d);" % (given(), rng.randint(2, 5)),
    ]
    body = [
        "  adtlast = \"%s\";" % rng.choice(["n", "", "a name longer than sixteen"]),
        "  s = p + \"%s\";" % rng.choice(["-", "q" * 20]),
        "  adtsum = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 50),
        "    if (GetStringLength(adtlast) > 60) {",
        "      adtlast = \"r\";",
        "    }",
    ]
    for _ in range(rng.randint(3, 7)):
        body.append(rng.choice(calls)())
    body += [
        "  }",
        "  return adtsum * 7 + GetStringLength(adtlast);",
    ]
    lines += ["int adtrun(string p) {", "  string s;", "  int c0;"] + body + ["}", ""]
    loop = [
        "  t = adtrun(\"%s\");" % rng.choice(["b", "a local text"]),
        "  printf(\"adropped %d %s\\n\", t, adtlast);",
    ]
    return lines, loop


def s_straight_string_callees_function(seed):
    """String functions given texts whose text is stored at once, called
    straight on their caller's record: built-ins' texts returned (a
    segment, a formatted text, a changed case), the function's name and
    depth joined into its text, a callee that changes the global its
    argument lies in before handing the argument back, one that stores
    another's text before returning a join of it, texts stored into
    elements and dropped, and a branch first taken late, which the executor
    takes over in the middle of the callee. Made from a generator of its
    own, so that the rest of each seed's program stays as it was. Returns
    its lines and main's loop."""
    rng = random.Random(seed * 32452843 + 577)
    long_text = "a text longer than sixteen characters"
    late = rng.randint(15, 40)
    lines = [
        "string ssg;",
        "string ssl[3];",
        "",
        "string sspart(string s, int k) {",
        "  return GetStringSegment(s, %d, k %% %d);" % (rng.randint(0, 2), rng.randint(3, 20)),
        "}",
        "",
        "string ssform(string s, int k) {",
        "  return FormatString(\"%s<%d>\", s, k);",
        "}",
        "",
        "string ssupper(string s, int k) {",
        "  return MakeUpperCase(s);",
        "}",
        "",
        "string ssnamed(string s, int k) {",
        "  return s + \"@\" + GetScriptFunction() + FormatString(\"%d\", GetScriptStackLevel());",
        "}",
        "",
        "string ssrelay(string s, int k) {",
        "  ssg = \"%s\";" % rng.choice(["x", long_text]),
        "  return s;",
        "}",
        "",
        "string sswrap(string s, int k) {",
        "  string t;",
        "  t = sspart(s, k + %d);" % rng.randint(1, 9),
        "  return \"[\" + t + \"]\";",
        "}",
        "",
        "string sslate(string s, int k) {",
        "  if (k == %d) {" % late,
        "    return FormatString(\"late %s %d\", GetScriptFunction(), GetScriptStackLevel());",
        "  }",
        "  return s;",
        "}",
        "",
    ]
    given = lambda: rng.choice(["ssg", "s", "p", "ssl[c0 % 3]", "\"ab\"", "\"\""])
    target = lambda: rng.choice(["s", "r", "ssg", "ssl[c0 % 3]", "ssl[1]"])
    calls = [
        lambda: "    %s = sspart(%s, c0);" % (target(), given()),
        lambda: "    %s = ssform(%s, c0);" % (target(), given()),
        lambda: "    %s = ssupper(%s, c0);" % (target(), given()),
        lambda: "    %s = ssnamed(%s, c0);" % (target(), given()),
        lambda: "    r = ssrelay(ssg, c0);",
        lambda: "    s = ssrelay(s, c0);",
        lambda: "    %s = sswrap(%s, c0);" % (target(), given()),
        lambda: "    %s = sslate(%s, c0);" % (target(), given()),
        lambda: "    sspart(%s, c0);" % given(),
        lambda: "    s = \"%s\";" % rng.choice(["w", long_text]),
    ]
    body = [
        "  ssg = \"%s\";" % rng.choice(["g", "", long_text]),
        "  ssl[0] = \"zero\";",
        "  ssl[1] = \"\";",
        "  ssl[2] = \"%s\";" % long_text,
        "  s = p;",
        "  r = \"\";",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(late + 5, 60),
    ]
    for _ in range(rng.randint(3, 7)):
        body.append(rng.choice(calls)())
    body += [
        "    t = (t * 7 + GetStringLength(s) + GetStringLength(r) * 3 + GetStringLength(ssg) + GetStringLength(ssl[c0 % 3])) % 1000003;",
        "  }",
        "  return t;",
    ]
    lines += ["int ssrun(string p) {", "  string s, r;", "  int c0, t;"] + body + ["}", ""]
    loop = [
        "  t = ssrun(\"%s\");" % rng.choice(["b", "a local text"]),
        "  printf(\"sstraight %d %s %s|%s|%s\\n\", t, ssg, ssl[0], ssl[1], ssl[2]);",
    ]
    return lines, loop


def s_given_back_function(seed):
    """String functions that hand a text parameter back, stored at once:
    the parameter changed first on some calls (a literal stored, an append,
    a join) and not on others, texts longer than a target's storage and
    short again, the very variable given stored into, a global the callee
    writes while the caller's text lies there, and a built-in's text given.
    Made from a generator of its own, so that the rest of each seed's
    program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 49979687 + 613)
    long_text = "a text well past sixteen characters"
    lines = [
        "string sgg;",
        "string sgl[3];",
        "",
        "string sgsame(string s, int k) {",
        "  return s;",
        "}",
        "",
        "string sgchanged(string s, int k) {",
        "  if (k %% %d == 1) {" % rng.randint(2, 5),
        "    s = \"%s\";" % rng.choice(["lit", long_text]),
        "  }",
        "  if (k %% %d == 2) {" % rng.randint(3, 6),
        "    s += \"%s\";" % rng.choice(["+", "+tail", long_text]),
        "  }",
        "  if (k %% %d == 0) {" % rng.randint(4, 7),
        "    s = s + \"/\" + s;",
        "  }",
        "  return s;",
        "}",
        "",
        "string sgwrites(string s, int k) {",
        "  sgg = FormatString(\"%%s%%d\", \"%s\", k);" % rng.choice(["g", long_text]),
        "  return s;",
        "}",
        "",
    ]
    given = lambda: rng.choice(["s", "r", "sgg", "sgl[c0 % 3]", "\"ab\"", "MakeUpperCase(s)"])
    target = lambda: rng.choice(["s", "r", "sgg", "sgl[c0 % 3]"])
    calls = [
        lambda: "    %s = sgsame(%s, c0);" % (target(), given()),
        lambda: "    %s = sgchanged(%s, c0);" % (target(), given()),
        lambda: "    %s = sgwrites(%s, c0);" % (target(), given()),
        lambda: "    s = sgchanged(s, c0);",
        lambda: "    sgg = sgsame(sgg, c0);",
        lambda: "    sgchanged(%s, c0);" % given(),
        lambda: "    s = \"%s\";" % rng.choice(["w", long_text]),
    ]
    body = [
        "  sgg = \"%s\";" % rng.choice(["g", "", long_text]),
        "  sgl[0] = \"zero\";",
        "  sgl[1] = \"\";",
        "  sgl[2] = \"%s\";" % long_text,
        "  s = p;",
        "  r = \"\";",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 60),
    ]
    for _ in range(rng.randint(3, 7)):
        body.append(rng.choice(calls)())
    body += [
        "    if (GetStringLength(s) > 200) {",
        "      s = p;",
        "    }",
        "    if (GetStringLength(r) > 200) {",
        "      r = \"\";",
        "    }",
        "    t = (t * 7 + GetStringLength(s) + GetStringLength(r) * 3 + GetStringLength(sgg) + GetStringLength(sgl[c0 % 3])) % 1000003;",
        "  }",
        "  return t;",
    ]
    lines += ["int sgrun(string p) {", "  string s, r;", "  int c0, t;"] + body + ["}", ""]
    loop = [
        "  t = sgrun(\"%s\");" % rng.choice(["b", "a local text"]),
        "  printf(\"sgiven %d %s %s|%s|%s\\n\", t, sgg, sgl[0], sgl[1], sgl[2]);",
    ]
    return lines, loop


def t_unchanged_keys_function(seed):
    """Loops whose turns read keyed elements by a key no turn changes (a
    string local rewritten in place between the loops' runs, a literal),
    for and while loops, beside turns that add keys by another key, read a
    key not there, step an element by the kept key, change the key by a
    character or store the other key; the arrays cleared between some runs. Made from a generator
    of its own, so that the rest of each seed's program stays as it was.
    Returns its lines and main's loop."""
    rng = random.Random(seed * 7368787 + 419)
    lines = [
        "int tkv[][];",
        "int tkc[];",
        "string tkn[4];",
        "",
        "int tkrun(int p) {",
        "  string row, other;",
        "  int r, k, t;",
        "  t = p;",
        "  tkn[0] = \"k1\";",
        "  tkn[1] = \"k2\";",
        "  tkn[2] = \"k3\";",
        "  tkn[3] = \"kk\";",
        "  for (r = 0; r < %d; r++) {" % rng.randint(6, 14),
    ]
    if rng.random() < 0.6:
        lines += [
            "    if (r %% %d == 0) {" % rng.randint(2, 5),
            "      ArrayClear(tkv);",
            "      ArrayClear(tkc);",
            "    }",
        ]
    lines += [
        "    row = tkn[(r * %d) %% 4];" % rng.randint(1, 3),
        "    other = tkn[(r + %d) %% 4];" % rng.randint(0, 3),
    ]
    if rng.random() < 0.5:
        lines.append("    tkc[row] = tkc[row] + 1;")
    turns = rng.randint(2, 9)
    shapes = [
        "t = (t * 3 + tkv[row][k %% %d] + tkc[row]) %% 1000003;" % rng.randint(1, 3),
        "tkv[row][k %% %d] = tkv[row][k %% %d] + k;" % ((rng.randint(1, 3),) * 2),
        "tkv[other][k % 2] = k + r;",
        "t = (t + tkc[\"lit\"] * 7 + tkv[\"kk\"][0]) % 1000003;",
        "tkc[other] = tkc[other] + 1;",
        "t = (t * 5 + tkc[other] + tkv[row][0]) % 1000003;",
    ]
    rare = ["row[1] = row[1] + 1;", "row = other;", "t = t + GetStringLength(row);",
            "other = tkn[(k + r) % 4];"]
    body = [rng.choice(shapes) for _ in range(rng.randint(2, 5))]
    if rng.random() < 0.3:
        body.insert(rng.randint(0, len(body)), rng.choice(rare))
    if rng.random() < 0.5:
        lines.append("    for (k = 0; k < %d; k++) {" % turns)
        lines += ["      " + one for one in body]
        lines.append("    }")
    else:
        lines += ["    k = 0;", "    while (k < %d) {" % turns, "      k++;"]
        lines += ["      " + one for one in body]
        lines.append("    }")
    lines += [
        "  }",
        "  return t;",
        "}",
        "",
    ]
    loop = [
        "  t = tkrun(%d);" % rng.randint(0, 9),
        "  printf(\"tkeys %d %d %d\\n\", t, ArrayGetAxisDepth(tkc), ArrayGetAxisDepth(tkv));",
    ]
    return lines, loop


def e2_wide_calls_function(seed):
    """Dword and qword variables given to user functions beside an element
    an int call picks (to parameters of their own type and of another
    width), string functions' texts stored into elements of one axis by a
    literal, a local, a value worked out before the call and a list's next
    place, and a for loop whose initialiser stores DecimalToFloat's value. Made from a generator of its own, so that the rest of each
    seed's program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 15485863 + 911)
    lines = [
        "string e2src[5];",
        "string e2list[];",
        "qword e2big;",
        "dword e2mask;",
        "int e2seed;",
        "",
        "int e2next(int range) {",
        "  e2seed = (e2seed * %d + %d) %% 65537;" % (rng.randint(3, 99), rng.randint(1, 99)),
        "  return e2seed % range;",
        "}",
        "",
        "string e2line(qword stamp, string source, int k) {",
        "  stamp = stamp + %d;" % rng.randint(1, 9),
        "  return FormatString(\"%d:%s:%d\", stamp, source, k);",
        "}",
        "",
        "string e2masked(dword m, string source) {",
        "  m = m >> %d;" % rng.randint(1, 30),
        "  return FormatString(\"%u/%s\", m, source);",
        "}",
        "",
        "string e2narrow(int n, string source) {",
        "  return FormatString(\"%d.%s\", n, source);",
        "}",
        "",
        "string e2same(string s, int k) {",
        "  k = k + 1;",
        "  return s;",
        "}",
        "",
        "float e2walk(int k) {",
        "  float x, sum;",
        "  for (x = DecimalToFloat(e2src[k %% 5]); x < %d; x = x + %s) {" % (rng.randint(3, 20), rng.choice(["1.5", "2", "0.75"])),
        "    sum = sum + x;",
        "  }",
        "  return sum;",
        "}",
        "",
    ]
    calls = [
        lambda: "    line = e2line(%s, e2src[e2next(5)], e2next(%d));" % (rng.choice(["clock", "e2big"]), rng.randint(2, 9)),
        lambda: "    line = e2masked(%s, e2src[e2next(5)]);" % rng.choice(["flags", "e2mask"]),
        lambda: "    line = e2line(clock, e2src[e2next(5)], i) + e2masked(flags, e2src[e2next(5)]);",
        lambda: "    line = e2narrow(%s, e2src[e2next(5)]);" % rng.choice(["clock", "flags"]),
        lambda: "    line = e2masked(%s, e2src[e2next(5)]);" % rng.choice(["clock", "e2big"]),
        lambda: "    e2src[%s] = e2same(line, i);" % rng.choice(["i % 5", "(i + 3) % 5", "2", "e2next(5)"]),
        lambda: "    e2src[e2next(5)] = e2same(e2src[%s], i);" % rng.choice(["i % 5", "0"]),
        lambda: "    e2list[n] = e2same(line, n);",
    ]
    body = [
        "  e2src[0] = \"disk\";",
        "  e2src[1] = \"net\";",
        "  e2src[2] = \"%s\";" % rng.choice(["", "2.5", "-1", "7x"]),
        "  e2src[3] = \"a text longer than sixteen\";",
        "  e2src[4] = \"db\";",
        "  e2seed = %d;" % rng.randint(1, 999),
        "  clock = %d;" % rng.choice([7, 4294967290, 9007199254740990]),
        "  flags = %d;" % rng.choice([1, 2147483648, 4294967200]),
        "  e2big = %d;" % rng.choice([8589934592, 5]),
        "  e2mask = %d;" % rng.choice([3221225472, 12]),
        "  line = \"\";",
        "  n = 0;",
        "  t = 0;",
        "  for (i = 0; i < %d; i++) {" % rng.randint(20, 60),
        "    clock += %d + e2next(7);" % rng.randint(1, 5),
        "    flags += 1;",
    ]
    for _ in range(rng.randint(3, 7)):
        body.append(rng.choice(calls)())
    body += [
        "    f = f + e2walk(i);",
        "    if (GetStringLength(line) > 40) {",
        "      line = GetStringSegment(line, 0, 8);",
        "    }",
        "    if (n < 30) {",
        "      e2list[n] = e2same(line, n);",
        "      n++;",
        "    }",
        "    t = (t * 7 + GetStringLength(line) + GetStringLength(e2src[i % 5]) * 3) % 1000003;",
        "  }",
        "  printf(\"e2wide %s|%s|%s|%s %d %u %.3f\\n\", line, e2src[0], e2src[3], e2list[n / 2], clock, flags, f);",
        "  return t;",
    ]
    lines += ["int e2run() {", "  qword clock;", "  dword flags;", "  string line;", "  int i, n, t;", "  float f;"] + body + ["}", ""]
    loop = [
        "  t = 0;",
        "  for (c0 = 0; c0 < 3; c0++) {",
        "    t = (t * 3 + e2run()) % 1000003;",
        "  }",
        "  printf(\"e2wide %d\\n\", t);",
    ]
    return lines, loop


def a2_compared_segments_function(seed):
    """Int functions that compare a built-in's text (a segment of a text
    parameter) with a literal, a text parameter, a string global, a global
    element or a literal they stored, after a branch, and string functions
    that return a segment of a parameter joined with another: given texts
    from a literal, a global, a local, a parameter, a global element and
    a built-in's text; one stores over the global its argument came from
    between its compares, one changes its own parameter, one calls itself
    over a table of suffixes. Made from a generator of its own, so that the
    rest of each seed's program stays as it was. Returns its lines and
    main's loop."""
    rng = random.Random(seed * 15485863 + 331)
    lines = [
        "string acg;",
        "string acw[4];",
        "int acsum;",
        "",
        "int acends(string term, string suffix) {",
        "  int n, k;",
        "  n = GetStringLength(term);",
        "  k = GetStringLength(suffix);",
        "  if (k >= n) {",
        "    return 0;",
        "  }",
        "  if (GetStringSegment(term, n - k, k) %s suffix) {" % rng.choice(["==", "!=", "<", ">="]),
        "    return 1;",
        "  }",
        "  return 0;",
        "}",
        "",
        "int ackinds(string term, int k) {",
        "  string held;",
        "  int r;",
        "  if (k <= 0 || k > GetStringLength(term)) {",
        "    return -1;",
        "  }",
        "  held = \"%s\";" % rng.choice(["re", "a", "ing", ""]),
        "  r = GetStringSegment(term, 0, k) == held;",
        "  if (GetStringSegment(term, 0, k) == acg) {",
        "    r = r + 10;",
        "  }",
        "  if (acw[%d] < GetStringSegment(term, 0, k)) {" % rng.randint(0, 3),
        "    r = r + 100;",
        "  }",
        "  return r;",
        "}",
        "",
        "int acswap(string term) {",
        "  int r;",
        "  if (GetStringLength(term) < 1) {",
        "    return -1;",
        "  }",
        "  r = GetStringSegment(term, 0, 1) == \"%s\";" % rng.choice(["g", "a", "x"]),
        "  acg = \"%s\";" % rng.choice(["x", "", "a text longer than the one it replaces"]),
        "  term = term + \"%s\";" % rng.choice(["", "z"]),
        "  if (GetStringSegment(term, 0, 1) == \"%s\") {" % rng.choice(["g", "a", "x"]),
        "    r = r + 10;",
        "  }",
        "  return r + GetStringLength(term) * 100;",
        "}",
        "",
        "string accut(string term, int k, string put) {",
        "  int n;",
        "  n = GetStringLength(term);",
        "  if (n - k < %d) {" % rng.randint(1, 4),
        "    return term;",
        "  }",
        "  return GetStringSegment(term, 0, n - k) + put;",
        "}",
        "",
        "int account(string term, int i) {",
        "  if (i >= 4) {",
        "    return 0;",
        "  }",
        "  return acends(term, acw[i]) + account(term, i + 1);",
        "}",
        "",
    ]
    given = lambda: rng.choice(["acg", "s", "p", "acw[c0 % 4]", "acw[1]", "\"reading\"", "\"\"",
                                "GetStringSegment(p, 0, 2)"])
    calls = [
        lambda: "    t = (t + acends(%s, %s)) %% 1000003;" % (given(), given()),
        lambda: "    t = (t * 3 + ackinds(%s, c0 %% 5)) %% 1000003;" % given(),
        lambda: "    acg = \"%s\";\n    t = (t + acswap(acg)) %% 1000003;" % rng.choice(["g", "a global text"]),
        lambda: "    u = accut(%s, c0 %% 4, %s);\n    t = (t + GetStringLength(u)) %% 1000003;" % (given(), given()),
        lambda: "    t = (t + account(%s, c0 %% 3)) %% 1000003;" % given(),
    ]
    body = [
        "  acg = \"%s\";" % rng.choice(["re", "", "a global text longer than sixteen"]),
        "  acw[0] = \"ing\";",
        "  acw[1] = \"re\";",
        "  acw[2] = \"%s\";" % rng.choice(["s", "", "ed"]),
        "  acw[3] = p + \"%s\";" % rng.choice(["", "q", "ing"]),
        "  s = p + \"ing\";",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 50),
    ]
    for _ in range(rng.randint(3, 6)):
        body.append(rng.choice(calls)())
    body += [
        "  }",
        "  return t;",
    ]
    lines += ["int acrun(string p) {", "  string s, u;", "  int t, c0;"] + body + ["}", ""]
    loop = [
        "  t = acrun(\"%s\");" % rng.choice(["reading", "a local text", "re"]),
        "  printf(\"a2compared %d\\n\", t);",
    ]
    return lines, loop


def b_element_stores_function(seed):
    """Built-ins' texts stored into string elements by sites whose arguments
    are ints, literals and string locals (the element way): arrays of one,
    two and three axes, a function's own and the globals, by int locals and
    arithmetic on them; texts that fit the element's storage and texts that
    outgrow it, empty, short, longer than 16 characters and holding a NUL;
    elements never set; an earlier built-in's int among the arguments; and
    built-ins given string and int elements (the elements way), their values
    stored, compared, tested and stored into elements, the one read among
    them. Made
    from a generator of its own, so that the rest of each seed's program
    stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 3010349 + 127)
    size = rng.randint(3, 8)
    cols = rng.randint(2, 4)
    texts = ["", "q", "abcdefgh", "abcdefghijklmnopq", "a\\0bcdef", "one two three four five six seven eight"]
    lines = [
        "string bsnames[%d];" % size,
        "string bstable[%d][%d];" % (size, cols),
        "string bscube[2][%d][2];" % cols,
        "int bscounts[%d];" % size,
        "",
        "string bscut(string w, int k) {",
        "  return %s;" % rng.choice(["GetStringSegment(w, k, %d)" % rng.randint(0, 5), "FormatString(\"%%s.%%d\", w, k)",
                                     "MakeUpperCase(GetStringSegment(w, k, 2))"]),
        "}",
        "",
        "int bstores(string given, int n) {",
        "  string mine[%d];" % size,
        "  string local, made;",
        "  int i, at, w, t;",
        "  local = \"%s\";" % rng.choice(texts),
        "  t = 0;",
        "  for (i = 0; i < n; i++) {",
        "    at = i %% %d;" % size,
        "    w = (i * %d) %% %d;" % (rng.randint(1, 9), rng.randint(3, 25)),
    ]
    for step in range(rng.randint(5, 9)):
        kind = rng.choice(["local", "given", "literal", "table", "cube", "mine", "found", "format",
                           "number", "search", "test", "copy", "made", "counts", "cut"])
        if kind == "local":
            lines.append("    bsnames[at] = GetStringSegment(local, i %% %d, w);" % rng.randint(2, 9))
        elif kind == "given":
            lines.append("    mine[(at + %d) %% %d] = GetStringSegment(given, %s, %s);" % (
                step, size, rng.choice(["0", "i % 5", "w"]), rng.choice(["w", "1", "3 + i % 20"])))
        elif kind == "literal":
            lines.append("    bsnames[(at + %d) %% %d] = GetStringSegment(\"%s\", i %% 7, %d);" % (
                step, size, rng.choice(texts[1:]), rng.randint(0, 18)))
        elif kind == "table":
            lines.append("    bstable[at][(i + %d) %% %d] = GetStringSegment(given, w %% 4, 1 + w);" % (step, cols))
        elif kind == "cube":
            lines.append("    bscube[i %% 2][(i / 2) %% %d][(i + %d) %% 2] = GetStringSegment(local, i %% 3, w + %d);" % (
                cols, step, rng.randint(0, 9)))
        elif kind == "mine":
            lines.append("    mine[at] = GetStringSegment(local, 0, %d + at);" % rng.randint(0, 12))
            lines.append("    local = local + GetStringSegment(\"xyz\", i % 3, 1);")
            lines.append("    if (GetStringLength(local) > %d) {" % rng.randint(8, 40))
            lines.append("      local = \"\";")
            lines.append("    }")
        elif kind == "found":
            lines.append("    bsnames[at] = GetStringSegment(given, FindInString(given, \" \", i %% 4) + 1, %d);" % rng.randint(1, 9))
        elif kind == "format":
            lines.append("    bstable[(at + 1) %% %d][i %% %d] = FormatString(\"%%d\", i * %d);" % (size, cols, rng.randint(1, 999)))
        elif kind == "number":
            lines.append("    t = t + TextToInteger(bstable[(at + %d) %% %d][i %% %d]);" % (step, size, cols))
        elif kind == "search":
            lines.append("    w = FindInString(bsnames[(at + %d) %% %d], \"%s\", 0) + 1;" % (step, size, rng.choice(["e", " ", "q"])))
        elif kind == "test":
            lines += ["    if (FindInString(mine[(at + %d) %% %d], local, 0) %s %d) {" % (
                          step, size, rng.choice(["==", "!=", ">=", "<"]), rng.randint(-1, 2)),
                      "      t += %d;" % (step + 3), "    }"]
        elif kind == "copy":
            lines.append("    bsnames[(at + %d) %% %d] = GetStringSegment(bsnames[(at + %d) %% %d], %d, w + 1);" % (
                rng.randint(0, 1), size, rng.randint(0, 1), size, rng.randint(0, 2)))
        elif kind == "made":
            lines.append("    made = FormatString(\"%%s:%%d:%%s\", bsnames[at], bscounts[(at + %d) %% %d], bscube[i %% 2][at %% %d][1]);" % (
                step, size, cols))
            lines.append("    t = (t + GetStringLength(made)) % 1000003;")
        elif kind == "cut":
            lines.append("    made = bscut(local, i %% %d) + bscut(bsnames[at], %d);" % (rng.randint(2, 9), rng.randint(0, 2)))
            lines += ["    if (bscut(given, w %% 4) == bscut(local, %d)) {" % rng.randint(0, 3),
                      "      t += %d;" % (step + 5), "    }"]
            lines.append("    t = (t + GetStringLength(made)) % 1000003;")
        else:
            lines.append("    bscounts[at] = bscounts[at] + TextToInteger(mine[(at + %d) %% %d]) + i;" % (step, size))
            lines.append("    bstable[at][(i + 1) %% %d] = FormatString(\"%%d\", bscounts[(at + %d) %% %d]);" % (cols, step, size))
        lines.append("    t = (t * 7 + GetStringLength(bsnames[at]) + GetStringLength(mine[(at + %d) %% %d]) * 3 + "
                     "GetStringLength(bstable[at][i %% %d])) %% 1000003;" % (step, size, cols))
    lines += [
        "  }",
        "  return t + GetStringLength(mine[0]) + GetStringLength(mine[%d]);" % (size - 1),
        "}",
        "",
    ]
    loop = []
    for k in range(size):
        if rng.random() < 0.6:
            loop.append("  bsnames[%d] = \"%s\";" % (k, rng.choice(texts)))
    loop.append("  printf(\"bstores %%d [%%s] [%%s] [%%s]\\n\", bstores(\"%s\", %d), bsnames[0], bstable[%d][%d], bscube[1][%d][0]);" % (
        rng.choice(texts), rng.randint(20, 70), size - 1, cols - 1, cols - 1))
    return lines, loop


def a_grown_appends_function(seed):
    """Texts grown by appends onto themselves past their storage, many
    times over: a local, a global, elements of a local and a global string
    array and a keyed element, given literals (white space alone, numbers,
    a NUL among them), variables, elements, a built-in's text, joins
    starting from the target ("s = s + t + u") and the text itself; their
    lengths, a character and a segment of each printed. Made from a
    generator of its own. Returns its lines and main's loop."""
    rng = random.Random(seed * 2750159 + 131)
    size = rng.randint(2, 5)
    texts = ["", " ", "   ", "12", "-", "+3", "0x1F", "7 kb", "ab", "x\\0y", "one two"]
    lines = [
        "string agtext;",
        "string agparts[%d];" % size,
        "string agnamed[];",
        "",
        "int agrow(string given, int n) {",
        "  string s, t, mine[%d];" % size,
        "  int i, k, h;",
        "  s = \"%s\";" % rng.choice(texts),
        "  t = given;",
        "  h = 0;",
        "  agnamed[\"k\"] = \"\";",
        "  for (i = 0; i < n; i++) {",
        "    k = i %% %d;" % size,
    ]
    for step in range(rng.randint(4, 8)):
        kind = rng.choice(["literal", "variable", "element", "builtin", "join", "global", "mine", "parts", "keyed", "itself"])
        if kind == "literal":
            lines.append("    s += \"%s\";" % rng.choice(texts))
        elif kind == "variable":
            lines.append("    s += t;")
        elif kind == "element":
            lines.append("    t += mine[(k + %d) %% %d];" % (step, size))
        elif kind == "builtin":
            lines.append("    s += FormatString(\"%%d%s\", i * %d);" % (rng.choice(["", " ", ","]), rng.randint(1, 99)))
        elif kind == "join":
            lines.append("    s = s + \"%s\" + t;" % rng.choice(texts))
        elif kind == "global":
            lines.append("    agtext += %s;" % rng.choice(["s", "\"%s\"" % rng.choice(texts), "mine[k] + \"|\""]))
        elif kind == "mine":
            lines.append("    mine[k] += \"%s\";" % rng.choice(texts))
        elif kind == "parts":
            lines.append("    agparts[k] += %s;" % rng.choice(["t", "\"%s\"" % rng.choice(texts)]))
        elif kind == "keyed":
            lines.append("    agnamed[\"k\"] += %s;" % rng.choice(["mine[k]", "\"%s\"" % rng.choice(texts)]))
        else:
            lines += ["    if (GetStringLength(t) < %d) {" % rng.randint(50, 400), "      t += t;", "    }"]
        lines.append("    h = (h * 31 + GetStringLength(s) + GetStringLength(t) * 3 + GetStringLength(mine[k])) % 1000003;")
    lines += [
        "  }",
        "  return h + GetStringLength(s) + GetStringLength(agnamed[\"k\"]);",
        "}",
        "",
    ]
    loop = ["  printf(\"agrow %%d %%d %%d [%%s]\\n\", agrow(\"%s\", %d), GetStringLength(agtext), GetStringLength(agparts[%d]), GetStringSegment(agtext, %d, 12));" % (
        rng.choice(texts), rng.randint(30, 160), size - 1, rng.randint(0, 40))]
    return lines, loop


def e_segment_appends_function(seed):
    """Built-ins' texts appended onto string locals and stored into string
    globals, and a built-in's int stored into int, dword and qword globals
    after a user call it is given: GetStringSegment of a text parameter (a
    literal or a global given), of the local itself and of a literal, at
    positions inside, at the end of and past the text (the last error each
    leaves), its count left out; FormatString's and MakeUpperCase's texts;
    elements of a global and a local string array by an int, two axes and
    a key appended; texts growing past their storage. Made from a generator
    of its own. Returns its lines and main's loop."""
    rng = random.Random(seed * 3571 + 977)
    texts = ["a", "ab", "Alpha Beta", "x;y;z", "a\\0bc", "0123456789abcdef", "  12 kb"]
    positions = ["0", "1", "i % 5", "i % 3 + 2", "GetStringLength(w) - 1", "GetStringLength(w)", "i + 7"]
    counts = ["", ", 1", ", 2", ", i % 4", ", 0", ", 40"]
    sources = ["w", "s", "\"%s\"" % rng.choice(texts)]
    lines = [
        "string esgtext;",
        "int esgseen;",
        "dword esgsmall;",
        "qword esgwide;",
        "string esgwords[4];",
        "string esggrid[2][3];",
        "string esgnamed[];",
        "",
        "string esgpiece(string w, int k) {",
        "  return GetStringSegment(w, k %% %d, %d);" % (rng.randint(2, 6), rng.randint(1, 5)),
        "}",
        "",
        "int esgrow(string w, int n) {",
        "  string s, own[3];",
        "  int i, h;",
        "  s = \"%s\";" % rng.choice(texts),
        "  own[0] = \"%s\";" % rng.choice(texts),
        "  own[1] = w;",
        "  own[2] = \"\";",
        "  h = 0;",
        "  for (i = 0; i < n; i++) {",
    ]
    for step in range(rng.randint(4, 9)):
        kind = rng.choice(["segment", "segment", "global", "format", "upper", "element", "axes", "keyed", "own",
                           "seen", "small", "wide", "shrink"])
        if kind == "segment":
            # (Of the local itself by a short count: a text that doubles
            # at every turn would end in the memory's error.)
            source = rng.choice(sources)
            lines.append("    s += GetStringSegment(%s, %s%s);" % (
                source, rng.choice(positions), rng.choice(counts if source != "s" else [", 1", ", 2", ", i % 4"])))
        elif kind == "global":
            lines.append("    esgtext = GetStringSegment(%s, %s%s);" % (rng.choice(sources), rng.choice(positions),
                                                                       rng.choice(counts)))
        elif kind == "format":
            lines.append("    s += FormatString(\"%%d%s\", i * %d);" % (rng.choice(["", ",", " "]), rng.randint(1, 99)))
        elif kind == "upper":
            lines.append("    s += MakeUpperCase(GetStringSegment(%s, i %% 4, 2));" % rng.choice(sources))
        elif kind == "element":
            lines.append("    s += esgwords[(i + %d) %% 4];" % step)
        elif kind == "axes":
            lines.append("    s += esggrid[i %% 2][(i + %d) %% 3];" % step)
        elif kind == "keyed":
            lines.append("    s += esgnamed[\"%s\"];" % rng.choice("pq"))
        elif kind == "own":
            lines.append("    s += own[i % 3];")
        elif kind == "seen":
            lines.append("    esgseen %s GetStringLength(esgpiece(%s, i));" % (rng.choice(["=", "+=", "-="]),
                                                                          rng.choice(["w", "s"])))
        elif kind == "small":
            lines.append("    esgsmall = TextToInteger(esgpiece(\"%s\", i)) - %d;" % (
                rng.choice(["12345678", "-42", "4294967299", "77"]), rng.randint(0, 9)))
        elif kind == "wide":
            lines.append("    esgwide = GetStringLength(esgpiece(w, i)) * %s;" % rng.choice(["3", "4294967296"]))
        else:
            lines += ["    if (GetStringLength(s) > %d) {" % rng.randint(40, 600),
                      "      s = GetStringSegment(s, %d, %d);" % (rng.randint(0, 5), rng.randint(5, 30)), "    }"]
        lines.append("    h = (GetLastError() + h * 31 + GetStringLength(s) + GetStringLength(esgtext) * 3 + esgseen) % 1000003;")
    lines += [
        "    if (GetStringLength(s) > 2000) {",
        "      s = GetStringSegment(s, %d, 100);" % rng.randint(0, 9),
        "    }",
        "  }",
        "  return h + GetStringLength(s);",
        "}",
        "",
    ]
    loop = [
        "  esgwords[0] = \"%s\";" % rng.choice(texts),
        "  esgwords[1] = \"%s\";" % rng.choice(texts),
        "  esgwords[3] = gs;",
        "  esggrid[1][2] = \"%s\";" % rng.choice(texts),
        "  esggrid[0][0] = \"%s\";" % rng.choice(texts),
        "  esgnamed[\"p\"] = \"%s\";" % rng.choice(texts),
        "  esgnamed[\"q\"] = \"\";",
        "  printf(\"esgrow %%d %%d %%u %%d [%%s]\\n\", esgrow(%s, %d), esgseen, esgsmall, esgwide, esgtext);" % (
            rng.choice(["\"%s\"" % rng.choice(texts), "gs", "esgtext"]), rng.randint(20, 150)),
    ]
    return lines, loop


def c_call_subscripts_function(seed):
    """Elements read by subscripts worked out of calls and by keys: int,
    dword and string functions returning an element by a key parameter, a
    literal key, a key found after a call, a call's value (of one and two
    axes, past the end of a fixed array now and then, which is the return's
    error, and of a list that grows) and int arithmetic over keyed
    elements; an element by a
    call's value copied and appended into string locals and globals (a
    function's own array among them) and given to built-ins and to string
    functions; joins over calls stored into elements; a built-in's
    text given calls' values stored; and string functions called as
    statements, their texts dropped. Made from a generator of its own.
    Returns its lines and main's loop."""
    rng = random.Random(seed * 3301 + 977)
    size = rng.randint(3, 8)
    cols = rng.randint(2, 4)
    texts = ["", "c", "abcdef", "a\\0b", "one two three", "x" * 40]
    def past():
        # (Now and then past the end of the array: the statement's error.)
        return " + %d" % size if rng.random() < 0.03 else ""
    key = lambda: rng.choice(["\"a\"", "\"b\"", "\"missing\""])
    lines = [
        "int cki[];",
        "dword ckd[];",
        "int cai[%d];" % size,
        "string cas[%d];" % size,
        "string cg2[%d][%d];" % (size, cols),
        "string cdyn[];",
        "string cglobal;",
        "int cseed;",
        "",
        "int cspick(int n) {",
        "  cseed = (cseed * 75 + 74) % 65537;",
        "  return cseed % n;",
        "}",
        "",
        "int cr_key(string k) {",
        "  return cki[k];",
        "}",
        "",
        "int cr_literal() {",
        "  return cki[%s];" % key(),
        "}",
        "",
        "int cr_call(int n) {",
        "  return cai[cspick(n)%s]%s;" % (past(), rng.choice(["", " * 2 + 1", " - cspick(3)"])),
        "}",
        "",
        "dword cr_dword(string k) {",
        "  return ckd[k];",
        "}",
        "",
        "int cr_after(string k) {",
        "  return %s;" % rng.choice(["cki[k] * 2 + cspick(5)", "cspick(3) - cki[k]", "cki[k] + cai[cspick(%d)]" % size]),
        "}",
        "",
        "int cr_mixed(int n, string k) {",
        "  return cai[n %% %d] * 3 - cki[k] + cki[%s];" % (size, key()),
        "}",
        "",
        "string cs_call(int n) {",
        "  return cas[cspick(n)%s];" % past(),
        "}",
        "",
        "string cs_two(int n) {",
        "  return cg2[cspick(%d)][%s];" % (size, rng.choice(["cspick(%d)" % cols, "n %% %d" % cols, "0"])),
        "}",
        "",
        "string cs_dyn(int n) {",
        "  return cdyn[cspick(n) + %d];" % rng.randint(0, 3),
        "}",
        "",
        "string cs_num(int n) {",
        "  return FormatString(\"<%d>\", n);",
        "}",
        "",
        "string cnote(int n) {",
        "  cas[n %% %d] = \"%s\" + FormatString(\"%%d\", n);" % (size, rng.choice(texts)),
        "  return cas[(n + 1) %% %d];" % size,
        "}",
        "",
        "int celements(int n) {",
        "  int i, t;",
        "  string s, own[%d];" % size,
        "  t = 0;",
        "  s = \"\";",
        "  for (i = 0; i < n; i++) {",
        "    own[i %% %d] = \"%s\";" % (size, rng.choice(texts)),
    ]
    for step in range(rng.randint(4, 9)):
        kind = rng.choice(["ints", "copy", "append", "two", "own", "global", "dropped", "returns", "dyn", "builtin",
                           "stored", "argument", "into"])
        if kind == "ints":
            lines.append("    t = (t + cr_key(%s) + cr_literal() + cr_call(%d) + cr_mixed(i, \"a\")) %% 1000003;" % (
                key(), size))
            lines.append("    t = (t + (cr_dword(%s) & 65535) + cr_after(%s)) %% 1000003;" % (key(), key()))
        elif kind == "copy":
            lines.append("    s = cas[cspick(%d)%s];" % (size, past()))
        elif kind == "append":
            lines.append("    s += cas[cspick(%d)];" % size)
        elif kind == "two":
            lines.append("    s = cg2[cspick(%d)][cspick(%d)];" % (size, cols))
        elif kind == "own":
            lines.append("    s = own[cspick(%d)];" % size)
        elif kind == "global":
            lines.append("    cglobal %s cas[cspick(%d) %% %d];" % (rng.choice(["=", "+="]), size + 2, size))
            lines += ["    if (GetStringLength(cglobal) > %d) {" % rng.randint(30, 90), "      cglobal = \"\";", "    }"]
        elif kind == "dropped":
            lines.append("    cnote(i + %d);" % step)
        elif kind == "returns":
            lines.append("    s = cs_call(%d) + cs_two(i);" % size)
        elif kind == "into":
            lines.append("    cas[cspick(%d)%s] = cs_num(i) + \"|\";" % (size, past()))
            lines.append("    cdyn[i %% 5 + %d] = \"<\" + cs_call(%d);" % (rng.randint(0, 4), size))
            lines.append("    cg2[i %% %d][cspick(%d)] = cs_num(i) + cas[0];" % (size, cols))
        elif kind == "argument":
            lines.append("    s = cs_num(cai[cspick(%d)%s]) + s;" % (size, past()))
        elif kind == "stored":
            lines.append("    s = FormatString(\"%%d:%%s\", cspick(%d), cas[cspick(%d)]);" % (rng.randint(2, 9), size))
            lines.append("    cglobal = GetStringSegment(\"abcdefgh\", cspick(%d)%s, cspick(3) + 1);" % (
                rng.randint(2, 8), " - 6" if rng.random() < 0.03 else ""))
        elif kind == "builtin":
            lines.append("    s += FormatString(\"%%d,\", cai[cspick(%d)%s]);" % (size, past()))
            lines.append("    t = t + GetStringLength(cg2[cspick(%d)][cspick(%d)]) + GetStringLength(own[cspick(%d)]);" % (
                size, cols, size))
        else:
            lines.append("    s = cs_dyn(%d);" % rng.randint(2, 6))
        lines += ["    if (GetStringLength(s) > %d) {" % rng.randint(40, 120), "      s = \"\";", "    }"]
        lines.append("    t = (t * 7 + GetStringLength(s) + GetStringLength(cglobal)) % 1000003;")
    lines += [
        "  }",
        "  printf(\"celements [%s] [%s] %d\\n\", s, cglobal, ArrayGetAxisDepth(cdyn));",
        "  return t;",
        "}",
        "",
    ]
    loop = ["  cseed = %d;" % rng.randint(0, 999)]
    for k in range(size):
        loop.append("  cai[%d] = %d;" % (k, rng.randint(-999, 999)))
        if rng.random() < 0.8:
            loop.append("  cas[%d] = \"%s\";" % (k, rng.choice(texts)))
        if rng.random() < 0.5:
            loop.append("  cg2[%d][%d] = \"%s\";" % (k, rng.randint(0, cols - 1), rng.choice(texts)))
    loop.append("  cki[\"a\"] = %d;" % rng.randint(-99, 99))
    if rng.random() < 0.7:
        loop.append("  cki[\"b\"] = %d;" % rng.randint(-99, 99))
    loop.append("  ckd[\"a\"] = %d;" % rng.choice([0, 7, 4294967295, 2147483648]))
    loop.append("  printf(\"celements %%d\\n\", celements(%d));" % rng.randint(20, 80))
    return lines, loop


def d_keyed_updates_function(seed):
    """Keyed elements read, changed and stored back by the same key (int,
    float and dword lists of the frame and a global one, keys from a local,
    a global and a literal, new at many turns, by +, -, * and a compound
    store), keys made after an int subscript that is not a literal (numbers
    and joins into tables), and keyed int elements given to a user function
    and to a built-in inside a join over calls, found or not there; sums,
    depths and key names printed. Made from a generator of its own. Returns
    its lines and main's loop."""
    rng = random.Random(seed * 1500007 + 23)
    lines = [
        "int duglobal[];",
        "string dukey;",
        "",
        "int dutwice(int v) {",
        "  return v * 2 + 1;",
        "}",
        "",
        "string dupad(string s, int width) {",
        "  while (GetStringLength(s) < width) {",
        "    s += \".\";",
        "  }",
        "  return s;",
        "}",
        "",
        "int duupdate(int n) {",
        "  int own[], rows[][];",
        "  float part[];",
        "  dword seen[];",
        "  string cells[][], k, line;",
        "  int i, h;",
        "  h = 0;",
        "  line = \"\";",
        "  k = \"u0\";",
        "  for (i = 0; i < n; i++) {",
        "    k = FormatString(\"u%%d\", (i * %d) %% %d);" % (rng.randint(1, 7), rng.randint(2, 30)),
        "    dukey = FormatString(\"g%%d\", i %% %d);" % rng.randint(2, 9),
    ]
    for step in range(rng.randint(5, 10)):
        kind = rng.choice(["add", "sub", "mul", "float", "dword", "global", "literal", "compound", "rows", "cells",
                           "user", "builtin"])
        if kind == "add":
            lines.append("    own[k] = own[k] + i %% %d;" % rng.randint(2, 9))
        elif kind == "sub":
            lines.append("    own[k] = own[k] - %d;" % rng.randint(1, 5))
        elif kind == "mul":
            lines.append("    own[k] = own[k] * %d;" % rng.randint(2, 3))
        elif kind == "float":
            lines.append("    part[k] = part[k] %s;" % rng.choice(["+ 0.5", "+ i * 0.25", "- 1.5"]))
        elif kind == "dword":
            lines.append("    seen[k] = seen[k] + 1;")
        elif kind == "global":
            lines.append("    duglobal[dukey] = duglobal[dukey] + i;")
        elif kind == "literal":
            lines.append("    duglobal[\"%s\"] = duglobal[\"%s\"] * 2 + 1;" % ((rng.choice(["a", "b"]),) * 2))
        elif kind == "compound":
            lines.append("    own[k] += %d;" % rng.randint(1, 4))
        elif kind == "rows":
            lines.append("    rows[i %% %d][k] = i + %d;" % (rng.randint(1, 4), rng.randint(0, 9)))
        elif kind == "cells":
            lines.append("    cells[(i + %d) %% %d][k] = k + \"-\" + dukey;" % (rng.randint(0, 3), rng.randint(1, 4)))
        elif kind == "user":
            lines.append("    h = (h + dutwice(own[k]) + dutwice(duglobal[dukey])) % 100003;")
        else:
            lines.append("    line = dupad(k, %d) + dupad(FormatString(\"%%d\", own[k]), 4) + FormatString(\"/%%d\", rows[%d][k]);"
                         % (rng.randint(2, 5), rng.randint(0, 1)))
        lines.append("    h = (h * 7 + own[k] + seen[k] + ArrayGetAxisDepth(own)) % 100003;")
    lines += [
        "  }",
        "  printf(\"dupdate %d %d %d %d %.2f %s %s\\n\", n, h, ArrayGetAxisDepth(own), ArrayGetAxisDepth(rows, 1),",
        "         part[k], line, ArrayGetKeyName(own, 0));",
        "  return h;",
        "}",
        "",
    ]
    loop = [
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(8, 20),
        "    t = (t + duupdate(c0 * %d)) %% 1000003;" % rng.randint(2, 6),
        "  }",
        "  printf(\"dupdates %d %d\\n\", t, ArrayGetAxisDepth(duglobal));",
    ]
    return lines, loop


def d_call_keys_function(seed):
    """Keys that are string functions' texts (an int element given to a
    call, in int arithmetic, a string element joined, compared and stored
    into, the key made by the store), reads of keys an int or float list
    does not have in sums and tests, and joins compared in tests that call
    nothing; sums, depths and texts printed. Made from a generator of its
    own. Returns its lines and main's loop."""
    rng = random.Random(seed * 1000033 + 29)
    width = rng.randint(3, 12)
    lines = [
        "int dcweights[];",
        "string dclabels[];",
        "",
        "string dckey(int i) {",
        "  return FormatString(\"w%%d\", i %% %d);" % width,
        "}",
        "",
        "string dcwrap(string s) {",
        "  return \"(\" + s + \")\";",
        "}",
        "",
        "int dctwice(int v) {",
        "  return v * 2 + 1;",
        "}",
        "",
        "int dccalls(int n) {",
        "  int own[];",
        "  float part[];",
        "  int i, h, x;",
        "  string k, s, t;",
        "  h = 0;",
        "  s = \"\";",
        "  for (i = 0; i < n; i++) {",
        "    k = FormatString(\"m%%d\", (i * %d) %% %d);" % (rng.randint(1, 7), rng.randint(2, 40)),
    ]
    for step in range(rng.randint(5, 10)):
        kind = rng.choice(["arg", "sum", "join", "test", "store", "intstore", "append", "missing", "fmissing",
                           "mtest", "jtest"])
        at = rng.randint(0, 9)
        if kind == "arg":
            lines.append("    s = dcwrap(FormatString(\"%%d\", dcweights[dckey(i + %d)]));" % at)
        elif kind == "sum":
            lines.append("    h = h + dcweights[dckey(i * %d)] * %d;" % (rng.randint(1, 3), rng.randint(1, 5)))
        elif kind == "join":
            lines.append("    s = dclabels[dckey(i + %d)] + \"/\" + dclabels[dckey(i)];" % at)
        elif kind == "test":
            lines += ["    if (dclabels[dckey(i + %d)] == \"(w%d)\") {" % (at, rng.randint(0, width - 1)),
                      "      h = h + 3;", "    }"]
        elif kind == "store":
            lines.append("    dclabels[dckey(i + %d)] = dcwrap(dckey(i));" % at)
        elif kind == "intstore":
            lines.append("    dcweights[dckey(i + %d)] = dctwice(i);" % at)
        elif kind == "append":
            lines.append("    s += dclabels[dckey(i + %d)];" % at)
        elif kind == "missing":
            lines.append("    x = own[k] + %d;" % rng.randint(1, 9))
            lines.append("    h = h + x;")
            if rng.random() < 0.5:
                lines += ["    if (i %% %d == 0) {" % rng.randint(2, 5), "      own[k] = i;", "    }"]
        elif kind == "fmissing":
            lines += ["    if (part[k] * 2.0 > 1.0) {", "      h++;", "    }",
                      "    part[\"p%d\"] = 0.75;" % rng.randint(0, 3)]
        elif kind == "mtest":
            lines += ["    if (own[k] > %d) {" % rng.randint(0, 50), "      h = h + 2;", "    }"]
        else:
            lines += ["    t = FormatString(\"%d\", i % 3);",
                      "    if (k + t == \"m1%d\" || t + \"x\" == \"%dx\") {" % (rng.randint(0, 2), rng.randint(0, 2)),
                      "      h = h + 5;", "    }"]
        lines.append("    h = (h * 7 + GetStringLength(s) + ArrayGetAxisDepth(own)) % 100003;")
    lines += [
        "  }",
        "  printf(\"dcalls %d %d %d %d %s\\n\", n, h, ArrayGetAxisDepth(own), ArrayGetAxisDepth(dclabels), s);",
        "  return h;",
        "}",
        "",
    ]
    loop = [
        "  for (c0 = 0; c0 < %d; c0++) {" % width,
        "    dclabels[dckey(c0)] = dcwrap(dckey(c0 + 1));",
        "    dcweights[dckey(c0)] = c0 * 10;",
        "  }",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(8, 16),
        "    t = (t + dccalls(c0 * %d)) %% 1000003;" % rng.randint(2, 6),
        "  }",
        "  printf(\"dcalls %d %d\\n\", t, ArrayGetAxisDepth(dcweights));",
    ]
    return lines, loop


def d2_missing_keys_function(seed):
    """Reads of keys that int and float lists and tables do not have, the
    key read once or more in its statement, string elements compared by
    keys not there, beside keys they have, by int
    subscripts after the key that are in the table's depth or past it, in
    sums and tests, with now and then a store by the key; sums and depths
    printed. Made from a generator of its own. Returns its lines and main's
    loop."""
    rng = random.Random(seed * 1000037 + 41)
    width = rng.randint(3, 12)
    lines = [
        "int dmlist[];",
        "int dmtable[][];",
        "string dmnames[];",
        "",
        "int d2missing(int n) {",
        "  float own[];",
        "  float part[][];",
        "  int i, h, x, j;",
        "  float f;",
        "  string k;",
        "  h = 0;",
        "  f = 0.0;",
        "  for (i = 0; i < n; i++) {",
        "    k = FormatString(\"m%%d\", (i * %d) %% %d);" % (rng.randint(1, 7), rng.randint(2, 40)),
        "    j = i %% %d;" % rng.randint(1, 5),
    ]
    for step in range(rng.randint(5, 10)):
        kind = rng.choice(["twice", "thrice", "table", "tabletwice", "ftable", "flist", "test", "store", "names"])
        at = rng.randint(0, 9)
        if kind == "twice":
            lines.append("    x = dmlist[k] + dmlist[k] * %d;" % rng.randint(1, 5))
        elif kind == "thrice":
            lines.append("    x = dmlist[k] * dmlist[k] - dmlist[k] + %d;" % at)
        elif kind == "table":
            lines.append("    x = dmtable[k][%d] + %d;" % (rng.choice([0, 1, 2, 40000]), at))
        elif kind == "tabletwice":
            lines.append("    x = dmtable[k][j] + dmtable[k][%d] * 2;" % rng.randint(0, 3))
        elif kind == "ftable":
            lines.append("    f = f + part[k][j] * 0.5 + part[k][%d];" % rng.randint(0, 3))
        elif kind == "flist":
            lines.append("    f = f + own[k] + own[k] * 2.0;")
        elif kind == "test":
            lines += ["    if (dmtable[k][j] + dmlist[k] > %d) {" % rng.randint(0, 30), "      h = h + 3;", "    }"]
        elif kind == "names":
            lines += ["    if (dmnames[k] %s \"%s\") {" % (rng.choice(["==", "!=", "<", ">="]), rng.choice(["", "n1", "b"])),
                      "      h = h + 5;", "    }"]
        else:
            lines += ["    if (i %% %d == 0) {" % rng.randint(2, 7),
                      rng.choice(["      dmlist[k] = i %% %d;" % width, "      dmtable[k][j] = i;",
                                  "      own[k] = 0.25;", "      part[k][1] = 1.5;",
                                  "      dmnames[k] = \"n%d\";" % rng.randint(0, 3)]),
                      "    }"]
        lines.append("    h = (h * 7 + x + ArrayGetAxisDepth(own)) % 100003;")
    lines += [
        "  }",
        "  printf(\"d2missing %d %d %.2f %d %d\\n\", n, h, f, ArrayGetAxisDepth(own), ArrayGetAxisDepth(part));",
        "  return h;",
        "}",
        "",
    ]
    loop = [
        "  dmlist[\"m1\"] = 4;",
        "  dmtable[\"m2\"][1] = 9;",
        "  dmnames[\"m3\"] = \"n1\";",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(8, 16),
        "    t = (t + d2missing(c0 * %d)) %% 1000003;" % rng.randint(2, 6),
        "  }",
        "  printf(\"d2missing %d %d %d\\n\", t, ArrayGetAxisDepth(dmlist), ArrayGetAxisDepth(dmtable));",
    ]
    return lines, loop


def k_query_reads_function(seed):
    """Key queries (ArrayFindKeyName, ArrayIsKeyName) and the keyed reads
    after them, at once, in a test's two ways and given to a call, over a
    global and a frame's keyed array, the keys taken in turn from a few
    words, with keys made, arrays cleared and a word changed in place
    between the turns; the queries' values and GetLastError summed. Made
    from a generator of its own. Returns its lines and main's loop."""
    rng = random.Random(seed * 7368787 + 29)
    words = rng.sample(["ab", "ac", "b", "bee", "cat", "ca", "dog", "k1", "k10", "north"], rng.randint(3, 6))
    lines = [
        "int kqcounts[];",
        "string kqnames[];",
        "",
        "int kqgiven(int v) {",
        "  return v * 3 + 1;",
        "}",
        "",
        "int kqrun(int n) {",
        "  int own[];",
        "  string ws[%d], w, s;" % len(words),
        "  int i, h, p;",
    ]
    lines += ["  ws[%d] = \"%s\";" % (i, w) for i, w in enumerate(words)]
    lines += [
        "  h = 0;",
        "  for (i = 0; i < n; i++) {",
        "    w = ws[(i * %d) %% %d];" % (rng.randint(1, 5), len(words)),
    ]
    for step in range(rng.randint(4, 8)):
        kind = rng.choice(["found", "missing", "stored", "given", "is", "make", "clear", "change", "text", "text"])
        array = rng.choice(["kqcounts", "own"])
        if kind == "found":
            lines += ["    if (ArrayFindKeyName(%s, w) >= 0) {" % array, "      h = h * 3 + %s[w];" % array, "    }"]
        elif kind == "missing":
            lines += ["    if (ArrayFindKeyName(%s, w) < 0) {" % array, "      h = h + GetLastError() % 97;",
                      "    } else {", "      h = h + %s[w] * 2;" % array, "    }"]
        elif kind == "stored":
            lines += ["    p = ArrayFindKeyName(%s, w);" % array, "    if (p >= 0) {", "      %s[w]++;" % array,
                      "    } else {", "      %s[w] = i %% 5;" % array, "    }", "    h = h + p;"]
        elif kind == "given":
            lines += ["    if (ArrayFindKeyName(%s, w) >= 0) {" % array, "      h = h + kqgiven(%s[w]);" % array, "    }"]
        elif kind == "is":
            lines += ["    h = h + ArrayIsKeyName(%s, w) * 5 + GetLastError() %% 13;" % array]
        elif kind == "text":
            # (A string list's element by a key it may not have: moved,
            # joined or appended, now and then stored.)
            lines += [rng.choice(["    s = kqnames[w];", "    s = kqnames[w] + \"-\" + kqnames[w];",
                                  "    s = \"<\" + kqnames[w];", "    s = w;\n    s += kqnames[w];"]),
                      "    h = h * 3 + GetStringLength(s);",
                      "    if (i %% %d == 1) {" % rng.randint(5, 30), "      kqnames[w] = w + \"n\";", "    }"]
        elif kind == "make":
            lines += ["    if (i %% %d == 0) {" % rng.randint(2, 9), "      %s[w] = i;" % array, "    }"]
        elif kind == "clear":
            lines += ["    if (i %% %d == %d) {" % (rng.randint(20, 60), rng.randint(0, 9)), "      ArrayClear(%s);" % array,
                      "    }"]
        else:
            lines += ["    if (i %% %d == 0) {" % rng.randint(3, 11), "      w[0] = '%s';" % rng.choice("abck"), "    }"]
        lines.append("    h = h % 1000003;")
    lines += [
        "  }",
        "  printf(\"kqrun %d %d %d %d %d\\n\", n, h, ArrayGetAxisDepth(own), ArrayGetAxisDepth(kqcounts),",
        "         ArrayGetAxisDepth(kqnames));",
        "  return h;",
        "}",
        "",
    ]
    loop = [
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(6, 12),
        "    t = (t + kqrun(c0 * %d)) %% 1000003;" % rng.randint(20, 60),
        "  }",
        "  printf(\"kqrun %d\\n\", t);",
    ]
    return lines, loop


def k_rest_keys_function(seed):
    """GetStringSegment with counts past its text's end ("the rest", last
    error 2), starts at or past it (nothing, last error 1), negative counts
    and counts inside it: as keys read, stored, stepped and of a table
    (each key's start inside its word, so that no key is empty), joined,
    given to a user function, returned, stored into an element, appended
    and compared, each followed by the last error it leaves. Made from a
    generator of its own. Returns its lines and main's loop."""
    rng = random.Random(seed * 7727 + 613)
    words = rng.sample(["ab", "cat", "dog", "k10", "Ash-Bel", "xy"], rng.randint(2, 4))
    starts = ["0", "1", "i % 2"]
    counts = ["99", "-1", "i % 5 + 1", "2147483647", "GetStringLength(w)", "2"]
    anywhere = ["0", "1", "i % 9", "GetStringLength(v)", "GetStringLength(v) + 2"]
    lines = [
        "int krcounts[];",
        "string krnames[];",
        "string krwords[%d];" % len(words),
        "",
        "string krecho(string s) {",
        "  return s;",
        "}",
        "",
        "string krcut(string s, int at, int n) {",
        "  return GetStringSegment(s, at, n);",
        "}",
        "",
        "int krrun(int n) {",
        "  string w, v, s, u;",
        "  int i, h;",
        "  h = 0;",
        "  s = \"\";",
        "  for (i = 0; i < n; i++) {",
        "    w = krwords[i %% %d];" % len(words),
        "    v = krwords[(i / 2) %% %d];" % len(words),
    ]
    def key():
        return "GetStringSegment(w, %s, %s)" % (rng.choice(starts), rng.choice(counts))
    def cut():
        return "GetStringSegment(v, %s, %s)" % (rng.choice(anywhere), rng.choice(counts + ["0"]))
    for step in range(rng.randint(4, 9)):
        kind = rng.choice(["read", "store", "step", "name", "join", "given", "returned", "element", "append",
                           "compared"])
        k = key()
        if kind == "read":
            lines += ["    h = h * 3 + krcounts[%s];" % k, "    h = h + GetLastError();"]
        elif kind == "store":
            lines += ["    krcounts[%s] = i + %d;" % (k, step), "    h = h + GetLastError();"]
        elif kind == "step":
            lines += ["    krcounts[%s] = i;" % k, "    krcounts[%s] += %d;" % (k, rng.randint(1, 5)),
                      "    h = h * 2 + krcounts[%s] + GetLastError();" % k]
        elif kind == "name":
            lines += ["    krnames[%s] = v;" % k, "    s = krnames[%s];" % k,
                      "    h = h * 3 + GetStringLength(s) + GetLastError();"]
        elif kind == "join":
            lines += ["    s = \"<\" + %s + \">\";" % cut(), "    h = h * 3 + GetStringLength(s) + GetLastError();"]
        elif kind == "given":
            lines += ["    s = krecho(%s);" % cut(), "    h = h * 3 + GetStringLength(s) + GetLastError();"]
        elif kind == "returned":
            lines += ["    s = krcut(v, %s, %s);" % (rng.choice(anywhere), rng.choice(counts)),
                      "    h = h * 3 + GetStringLength(s) + GetLastError();"]
        elif kind == "element":
            lines += ["    krwords[(i + 1) %% %d] = %s;" % (len(words), k), "    h = h * 3 + GetLastError();",
                      "    krwords[(i + 1) %% %d] = \"%s\";" % (len(words), rng.choice(words))]
        elif kind == "append":
            lines += ["    u = \"x\";", "    u += %s;" % cut(), "    h = h * 3 + GetStringLength(u) + GetLastError();"]
        else:
            lines += ["    if (%s == \"%s\") {" % (cut(), rng.choice(["b", "at", "Bel", ""])), "      h = h + 5;", "    }",
                      "    h = h + GetLastError();"]
        lines.append("    h = h % 1000003;")
    lines += [
        "  }",
        "  printf(\"krrun %d %d %d %s\\n\", n, h, ArrayGetAxisDepth(krcounts), s);",
        "  return h;",
        "}",
        "",
    ]
    loop = ["  krwords[%d] = \"%s\";" % (i, w) for i, w in enumerate(words)]
    loop.append("  printf(\"krrun %%d\\n\", krrun(%d));" % rng.randint(20, 60))
    return lines, loop


def k_joined_keys_function(seed):
    """Keys that are joins of texts (literals, string locals, a text
    parameter and a string global), case changes' and segments' texts, in
    statements that call nothing else: int
    and float elements read, stored, stepped and changed by compound
    stores, keys an array does not have read, string elements copied,
    joined, compared and stored into, tables keyed on either axis, over a
    global and a frame's array, with keys made, arrays cleared and a word
    changed in place between the turns; sums, depths and texts printed.
    Made from a generator of its own. Returns its lines and main's loop."""
    rng = random.Random(seed * 4256249 + 31)
    words = rng.sample(["ab", "b", "cat", "ca", "dog", "k1", "k10", "n"], rng.randint(2, 5))
    lines = [
        "int kjcounts[];",
        "float kjweights[];",
        "string kjnames[];",
        "string kjgrid[][];",
        "string kjg;",
        "",
        "int kjrun(string p, int n) {",
        "  int own[];",
        "  string ws[%d], w, v, s;" % len(words),
        "  int i, h;",
    ]
    lines += ["  ws[%d] = \"%s\";" % (i, w) for i, w in enumerate(words)]
    lines += [
        "  h = 0;",
        "  s = \"\";",
        "  kjg = \"%s\";" % rng.choice(["g", "", "G."]),
        "  for (i = 0; i < n; i++) {",
        "    w = ws[(i * %d) %% %d];" % (rng.randint(1, 5), len(words)),
        "    v = ws[(i / %d) %% %d];" % (rng.randint(1, 3), len(words)),
    ]
    def key():
        return rng.choice(["w + \":\" + v", "v + w", "w + kjg", "p + w", "\"k\" + w + v", "w + \"\""])
    for step in range(rng.randint(4, 9)):
        kind = rng.choice(["update", "compound", "step", "missing", "float", "store", "copy", "join", "test",
                           "table", "make", "clear", "change", "case", "segment"])
        array = rng.choice(["kjcounts", "own"])
        k = key()
        if kind == "update":
            lines.append("    %s[%s] = %s[%s] + %d;" % (array, k, array, k, rng.randint(1, 9)))
        elif kind == "compound":
            lines.append("    %s[%s] %s %d;" % (array, k, rng.choice(["+=", "-=", "*="]), rng.randint(1, 4)))
        elif kind == "step":
            # (A key not there yet is "++"'s error: made first.)
            lines += ["    %s[%s] = i;" % (array, k), "    %s[%s]++;" % (array, k)]
        elif kind == "missing":
            lines.append("    h = h + %s[%s + \"?\"] + %s[%s];" % (array, k, array, key()))
        elif kind == "float":
            lines += ["    kjweights[%s] = kjweights[%s] + 0.5;" % (k, k),
                      "    if (kjweights[%s] > %d.0) {" % (key(), rng.randint(1, 6)), "      h++;", "    }"]
        elif kind == "store":
            lines.append("    kjnames[%s] = v + \"/\" + w;" % k)
        elif kind == "copy":
            lines += ["    s = kjnames[%s];" % k, "    h = h * 3 + GetStringLength(s);"]
        elif kind == "join":
            lines += ["    s = \"<\" + kjnames[%s] + \">\" + kjnames[%s];" % (k, key()),
                      "    h = h * 3 + GetStringLength(s);"]
        elif kind == "test":
            lines += ["    if (kjnames[%s] == \"%s/%s\") {" % (k, rng.choice(words), rng.choice(words)),
                      "      h = h + 7;", "    }"]
        elif kind == "table":
            lines += ["    kjgrid[%s][i %% 3] = w;" % k, "    kjgrid[\"r\"][%s] = v;" % key(),
                      "    s = kjgrid[%s][i %% 3] + kjgrid[\"r\"][%s];" % (k, key()),
                      "    h = h * 3 + GetStringLength(s);"]
        elif kind == "make":
            lines += ["    if (i %% %d == 0) {" % rng.randint(2, 9), "      %s[%s] = i;" % (array, k), "    }"]
        elif kind == "case":
            # (A case change's text as the key, the last error after it.)
            call = "%s(%s)" % (rng.choice(["MakeLowerCase", "MakeUpperCase"]), rng.choice(["w", "v", "p", "kjg"]))
            lines += ["    %s[%s] = %s[%s] + %d;" % (array, call, array, call, rng.randint(1, 5)),
                      "    h = h + kjcounts[%s] * 2 + GetLastError();" % call]
        elif kind == "segment":
            lines += ["    kjnames[GetStringSegment(w, 0, 1)] = v;",
                      "    h = h * 3 + own[GetStringSegment(v, 0, 1)];",
                      "    h = h + GetStringLength(kjnames[GetStringSegment(w, 0, 1)]);"]
        elif kind == "clear":
            lines += ["    if (i %% %d == %d) {" % (rng.randint(20, 60), rng.randint(0, 9)),
                      "      ArrayClear(%s);" % array, "    }"]
        else:
            lines += ["    if (i %% %d == 0) {" % rng.randint(3, 11), "      w[0] = '%s';" % rng.choice("abck"), "    }"]
        lines.append("    h = h % 1000003;")
    lines += [
        "  }",
        "  printf(\"kjrun %d %d %d %d %d %d\\n\", n, h, ArrayGetAxisDepth(own), ArrayGetAxisDepth(kjcounts),",
        "         ArrayGetAxisDepth(kjnames), ArrayGetAxisDepth(kjgrid));",
        "  printf(\"kjrun %s\\n\", s);",
        "  return h;",
        "}",
        "",
    ]
    loop = [
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(4, 10),
        "    t = (t + kjrun(\"%s\", c0 * %d)) %% 1000003;" % (rng.choice(["p", "q.", "x"]), rng.randint(20, 60)),
        "  }",
        "  printf(\"kjrun %d\\n\", t);",
    ]
    return lines, loop


def d_keyed_stores_function(seed):
    """Built-ins' values stored into elements by keys: string, int and
    float arrays, global and local, of one axis (a literal key, a key held
    in a string local or global, keys new at many turns) and two (an int
    row beside a key, a key beside a literal), a call given the array it
    stores into (its key not made before the call), and texts that read as
    numbers or not (white space first, signs, digits) stored by sites and
    joins; counts, lengths and a few elements printed. Made from a
    generator of its own. Returns its lines and main's loop."""
    rng = random.Random(seed * 1299709 + 17)
    formats = ["%d", "%5d", " %d", "-%d", "k%d", "%03d", "+%d x"]
    lines = [
        "string dkvals[];",
        "int dkcounts[];",
        "float dkprices[];",
        "string dkkey;",
        "",
        "int dkfill(int n) {",
        "  string own[], table[][], k, cell, line;",
        "  int i, h;",
        "  h = 0;",
        "  k = \"a\";",
        "  for (i = 0; i < n; i++) {",
    ]
    for step in range(rng.randint(4, 9)):
        kind = rng.choice(["literal", "local", "global", "fresh", "rows", "found", "int", "float", "cell"])
        form = rng.choice(formats)
        if kind == "literal":
            lines.append("    dkvals[\"%s\"] = FormatString(\"%s\", i * %d);" % (rng.choice(["x", "y", "order"]), form, rng.randint(1, 99)))
        elif kind == "local":
            lines.append("    own[k] = GetStringSegment(\"  12ab-3 x\", i %% %d, %d);" % (rng.randint(2, 6), rng.randint(1, 4)))
        elif kind == "global":
            lines.append("    dkvals[dkkey] = FormatString(\"%s\", i);" % form)
        elif kind == "fresh":
            lines += ["    k = FormatString(\"f%%d\", i %% %d);" % rng.randint(3, 40),
                      "    own[k] = FormatString(\"%s\", i);" % form]
        elif kind == "rows":
            lines.append("    table[i %% %d][k] = FormatString(\"%s\", i);" % (rng.randint(1, 4), form))
        elif kind == "found":
            lines.append("    dkcounts[k] = ArrayFindKeyName(dkcounts, k);")
        elif kind == "int":
            lines.append("    dkcounts[\"%s\"] = GetStringLength(own[k]);" % rng.choice(["n", "m"]))
        elif kind == "float":
            lines.append("    dkprices[k] = DecimalToFloat(\"%s\");" % rng.choice(["2.5", "-0.25", "12"]))
        else:
            lines += ["    cell = FormatString(\"%s\", i);" % form, "    line = cell + \" \" + cell;",
                      "    h = h + GetStringLength(line);"]
        lines.append("    h = (h * 7 + ArrayGetAxisDepth(own) + ArrayGetAxisDepth(dkcounts)) % 1000003;")
    lines += [
        "  }",
        "  return h + ArrayGetAxisDepth(own) + ArrayGetAxisDepth(table);",
        "}",
        "",
    ]
    loop = ["  dkkey = \"%s\";" % rng.choice(["g", "gk", "order"]),
            "  printf(\"dkfill %%d %%d %%d [%%s] %%d\\n\", dkfill(%d), ArrayGetAxisDepth(dkvals), ArrayGetAxisDepth(dkcounts), dkvals[dkkey], dkcounts[\"a\"]);" % rng.randint(20, 120)]
    return lines, loop


def m_kept_keys_function(seed):
    """Keyed elements read again and again by a key held in a string local,
    a global and a text parameter while the key changes (a new text, one
    of the same length, a character stored into it) and while the arrays'
    keys change (more keys made, ArrayClear and the keys made again in
    another order), and a local keyed array made afresh at each call: the
    position a keyed subscript keeps from its last look-up must follow
    every change. Made from a generator of its own. Returns its lines and
    main's loop."""
    rng = random.Random(seed * 4256249 + 131)
    names = rng.randint(3, 7)
    lines = [
        "int mkc[];",
        "float mkv[][];",
        "string mkg;",
        "",
        "int mkrow(string row, int n) {",
        "  int k, s;",
        "  for (k = 0; k < n; k++) {",
        "    s = s + mkc[row] * 3 + mkv[row][k % 2] * 2;",
        "  }",
        "  return s;",
        "}",
        "",
        "int mkept(int turns) {",
        "  int own[];",
        "  string key, other;",
        "  int i, k, h, flip;",
        "  flip = turns % 2;",
        "  for (k = 0; k < %d; k++) {" % names,
        "    key = FormatString(\"m%d\", k);",
        "    if (flip) {",
        "      key = FormatString(\"m%%d\", %d - k);" % (names - 1),
        "    }",
        "    own[key] = k + turns;",
        "    mkc[key] = mkc[key] + k;",
        "    mkv[key][k % 2] = k * 0.5;",
        "  }",
        "  h = 0;",
        "  key = \"m0\";",
        "  mkg = \"m1\";",
        "  for (i = 0; i < turns; i++) {",
        "    for (k = 0; k < %d; k++) {" % rng.randint(2, 5),
        "      h = (h * 7 + own[key] + mkc[key] + mkc[mkg] + mkv[key][k % 2] * 4) % 1000003;",
        "    }",
    ]
    for step in range(rng.randint(3, 6)):
        kind = rng.choice(["new", "same", "char", "global", "clear", "more", "call"])
        lines.append("    if (i %% %d == %d) {" % (rng.randint(2, 5), rng.randint(0, 1)))
        if kind == "new":
            lines.append("      key = FormatString(\"m%%d\", (i + %d) %% %d);" % (step, names))
        elif kind == "same":
            lines.append("      key = \"m%d\";" % rng.randint(0, names - 1))
        elif kind == "char":
            lines.append("      key[1] = '0' + (i + %d) %% %d;" % (step, min(names, 10)))
        elif kind == "global":
            lines.append("      mkg = key;")
        elif kind == "clear":
            lines += [
                "      ArrayClear(own);",
                "      for (k = %d; k >= 0; k--) {" % (names - 1),
                "        other = FormatString(\"m%%d\", (k + i) %% %d);" % names,
                "        own[other] = k * 10 + i;",
                "      }",
            ]
        elif kind == "more":
            lines.append("      mkc[FormatString(\"x%d\", i % 40)] = i;")
        else:
            lines.append("      h = (h + mkrow(key, %d)) %% 1000003;" % rng.randint(1, 4))
        lines.append("    }")
    lines += [
        "  }",
        "  return h + ArrayGetAxisDepth(own) * 1000;",
        "}",
        "",
    ]
    loop = ["  printf(\"mkept %%d %%d %%d\\n\", mkept(%d), mkept(%d), ArrayGetAxisDepth(mkc));" % (
        rng.randint(20, 90), rng.randint(5, 40))]
    return lines, loop


def r_element_returns_function(seed):
    """String functions that return one element of a string array: global
    arrays of one and two axes and a function's own, by an int parameter, a
    literal, arithmetic on the parameters and a key (a literal, a string
    local, one never stored); texts empty, short, long and holding a NUL,
    elements never set; the returned text stored, joined, compared and
    stored into an element, the element changed after the call; and int,
    float, dword and qword functions returning their arrays' elements; string
    locals given elements, appended to, moved and returned. Made
    from a generator of its own, so that the rest of each seed's program
    stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 4100023 + 131)
    size = rng.randint(3, 9)
    cols = rng.randint(2, 4)
    texts = ["", "r", "abcdefgh", "abcdefghijklmnopqrs", "a\\0bcd", "one two three four five six seven",
             "a text long enough that a function's frame does not hold it by itself: ninety-six characters or more"]
    def sub(var):
        # (Now and then the parameter alone, which runs past the array's end:
        # the return's error.)
        if rng.random() < 0.03:
            return var
        return rng.choice(["%s %% %d" % (var, size), "(%s * %d + %d) %% %d" % (var, rng.randint(1, 7), rng.randint(0, 5), size),
                           str(rng.randint(0, size - 1))])
    lines = [
        "string rnames[%d];" % size,
        "string rtable[%d][%d];" % (size, cols),
        "string rkeyed[];",
        "int rints[%d];" % size,
        "float rfloats[%d];" % size,
        "dword rdwords[%d];" % size,
        "qword rqwords[%d];" % size,
        "",
        "string rpick(int i) {",
        "  return rnames[%s];" % sub("i"),
        "}",
        "",
        "string rcell(int i, int j) {",
        "  return rtable[%s][j %% %d];" % (sub("i"), cols),
        "}",
        "",
        "string rkey(int i) {",
        "  string k;",
        "  k = \"%s\";" % rng.choice(["b", "none", "a"]),
        "  if (i %% %d == 0) {" % rng.randint(2, 4),
        "    return rkeyed[k];",
        "  }",
        "  return rkeyed[\"%s\"];" % rng.choice(["a", "b", "missing"]),
        "}",
        "",
        "string rown(int i) {",
        "  string mine[%d];" % size,
        "  mine[i %% %d] = \"%s\";" % (size, rng.choice(texts)),
        "  return mine[%s];" % rng.choice(["i %% %d" % size, "(i + 1) %% %d" % size]),
        "}",
        "",
        "string rheld(int i) {",
        "  string t, u;",
        "  t = rnames[%s];" % sub("i"),
        rng.choice(["  u = rtable[%s][i %% %d];" % (sub("i"), cols), "  u = rkeyed[\"a\"];", "  u = t;",
                    "  t += \"%s\";" % rng.choice(texts), "  u = t + \"%s\" + t;" % rng.choice(texts),
                    "  t = \"%s\" + rnames[%s];" % (rng.choice(texts), sub("i"))]),
        rng.choice(["  rnames[%s] = \"%s\";" % (sub("i"), rng.choice(texts)), "  u = u + t;", ""]),
        "  t = rnames[%s];" % sub("i") if rng.random() < 0.4 else "",
        "  return %s;" % rng.choice(["t", "u + t", "t + \"%s\"" % rng.choice(texts)]),
        "}",
        "",
        "int rint(int i) {",
        "  return rints[%s];" % sub("i"),
        "}",
        "",
        "float rfloat(int i) {",
        "  return rfloats[%s];" % sub("i"),
        "}",
        "",
        "dword rdword(int i) {",
        "  return rdwords[%s];" % sub("i"),
        "}",
        "",
        "qword rqword(int i) {",
        "  return rqwords[%s];" % sub("i"),
        "}",
        "",
        "int relements(int n) {",
        "  int i, t;",
        "  string s, kept;",
        "  float f;",
        "  t = 0;",
        "  f = 0.0;",
        "  for (i = 0; i < n; i++) {",
    ]
    for step in range(rng.randint(4, 8)):
        kind = rng.choice(["store", "join", "compare", "element", "changed", "numbers", "key", "own", "held"])
        if kind == "store":
            lines.append("    s = rpick(i + %d);" % step)
        elif kind == "join":
            lines.append("    s = rpick(i) + \"-\" + rcell(i, %d) + rkey(i);" % step)
        elif kind == "compare":
            lines += ["    if (rpick(i) == rcell(i + %d, i)) {" % step, "      t += %d;" % (step + 1), "    }"]
        elif kind == "element":
            lines.append("    rtable[i %% %d][%d] = rpick(i + %d);" % (size, step % cols, step))
        elif kind == "changed":
            lines.append("    kept = rpick(i);")
            lines.append("    rnames[%s] = \"%s\";" % (sub("i"), rng.choice(texts)))
            lines.append("    s = kept + rpick(i);")
        elif kind == "numbers":
            lines.append("    t = (t + rint(i) + rdword(i + %d) + rqword(i)) %% 1000003;" % step)
            lines.append("    f = f + rfloat(i + %d);" % step)
        elif kind == "key":
            lines.append("    s = rkey(i + %d);" % step)
        elif kind == "held":
            lines.append("    s = rheld(i + %d) + rheld(i);" % step)
        else:
            lines.append("    s = rown(i + %d) + s;" % step)
            lines += ["    if (GetStringLength(s) > %d) {" % rng.randint(20, 60), "      s = \"\";", "    }"]
        lines.append("    t = (t * 7 + GetStringLength(s) + GetStringLength(kept)) % 1000003;")
    lines += [
        "  }",
        "  printf(\"relements [%s] [%s] %f\\n\", s, kept, f);",
        "  return t;",
        "}",
        "",
    ]
    loop = []
    for k in range(size):
        if rng.random() < 0.7:
            loop.append("  rnames[%d] = \"%s\";" % (k, rng.choice(texts)))
        if rng.random() < 0.5:
            loop.append("  rtable[%d][%d] = \"%s\";" % (k, rng.randint(0, cols - 1), rng.choice(texts)))
        loop.append("  rints[%d] = %d;" % (k, rng.randint(-99999, 99999)))
        loop.append("  rfloats[%d] = %d.%d;" % (k, rng.randint(-50, 50), rng.randint(0, 99)))
        loop.append("  rdwords[%d] = %d;" % (k, rng.choice([0, 7, 4294967295, 2147483648])))
        loop.append("  rqwords[%d] = %d;" % (k, rng.choice([0, -5, 9223372036854775807, 4294967296])))
    loop.append("  rkeyed[\"a\"] = \"%s\";" % rng.choice(texts))
    if rng.random() < 0.6:
        loop.append("  rkeyed[\"b\"] = \"%s\";" % rng.choice(texts))
    loop.append("  printf(\"relements %%d\\n\", relements(%d));" % rng.randint(20, 80))
    return lines, loop


def e_recursive_joins_function(seed):
    """A recursive string function whose text is joined over its own calls
    and over calls of int and string functions: its first statement calls
    an int function (which keeps the function on register code), its parts
    literals, string locals and globals, elements of a string array, int
    functions' values given to built-ins and to calls ("FormatString(\"%d\",
    1 + ejpick(9))"), a float function's value given to FormatString,
    calls given joins (an int function's among them) and its own call
    nested in a join;
    stored, appended ("s += ...") and returned; called from a loop often
    enough for its code to be made, to a depth of a few levels. Made from a
    generator of its own, so that the rest of each seed's program stays as
    it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 3010349 + 131)
    words = ["", "x", "ab", "(", "])", "longer than sixteen"]
    parts = [
        "\"%s\"" % rng.choice(words),
        "w",
        "ejname",
        "ejwords[k %% %d]" % 4,
        "FormatString(\"%%d\", %d + ejpick(%d))" % (rng.randint(0, 9), rng.randint(2, 9)),
        "ejtag(w + \"%s\", ejpick(%d) * 2)" % (rng.choice(words), rng.randint(2, 7)),
        "ejtag(\"%s\", k)" % rng.choice(words),
        "FormatString(\"%%.2f\", ejhalf(k, %d))" % rng.randint(1, 9),
        "ejtag(\"%s\", ejsize(w + \"%s\", k))" % (rng.choice(words), rng.choice(words)),
    ]
    def joined(count):
        return " + ".join(rng.choice(parts) for _ in range(count))
    lines = [
        "int ejseed;",
        "string ejname;",
        "string ejwords[4];",
        "",
        "int ejpick(int range) {",
        "  ejseed = (ejseed * 1103515245 + 12345) % 2147483648;",
        "  return (ejseed >> 16) % range;",
        "}",
        "",
        "float ejhalf(int n, int m) {",
        "  return n * 0.5 + m;",
        "}",
        "",
        "int ejsize(string s, int n) {",
        "  return GetStringLength(s) + n;",
        "}",
        "",
        "string ejtag(string s, int n) {",
        "  return \"<\" + s + FormatString(\"%d\", n) + \">\";",
        "}",
        "",
        "string ejgen(int depth, string w) {",
        "  string s;",
        "  int terms, k, r;",
        "  terms = %d + ejpick(%d);" % (rng.randint(1, 2), rng.randint(2, 4)),
        "  s = \"%s\";" % rng.choice(words),
        "  for (k = 0; k < terms; k++) {",
        "    r = ejpick(%d);" % rng.randint(2, 4),
        "    if (depth > 0 && r == 0) {",
    ]
    recursive = [
        "      s += \"(\" + ejgen(depth - 1, w) + \")\";",
        "      s += %s + ejgen(depth - 1, %s) + %s;" % (rng.choice(parts), rng.choice(["w", "w + \"-\"", "ejname"]),
                                                    rng.choice(parts)),
        "      s = s + ejtag(ejgen(depth - 1, w), depth) + %s;" % rng.choice(parts),
    ]
    lines.append(rng.choice(recursive))
    lines.append("    } else {")
    for _ in range(rng.randint(1, 3)):
        lines.append(rng.choice([
            "      s += %s;" % joined(rng.randint(1, 3)),
            "      s = s + %s;" % joined(rng.randint(1, 3)),
            "      ejname = ejtag(%s, k);" % joined(rng.randint(1, 2)),
        ]))
    # (The global may be given as w and joined onto itself: kept short.)
    lines += [
        "      if (GetStringLength(ejname) > %d) {" % rng.randint(20, 60),
        "        ejname = GetStringSegment(ejname, %d, 12);" % rng.randint(0, 9),
        "      }",
    ]
    lines += [
        "    }",
        "  }",
        "  if (GetStringLength(s) > %d) {" % rng.randint(60, 200),
        "    s = GetStringSegment(s, 0, %d);" % rng.randint(10, 60),
        "  }",
        "  return %s;" % rng.choice(["s", "s", "s + %s" % rng.choice(parts)]),
        "}",
        "",
        "int ejoins(int n) {",
        "  int i, t;",
        "  string e;",
        "  t = 0;",
        "  for (i = 0; i < n; i++) {",
        "    e = ejgen(%d, \"%s\");" % (rng.randint(1, 4), rng.choice(words)),
        "    t = (t * 31 + GetStringLength(e)) % 1000003;",
        "  }",
        "  printf(\"ejoins [%s]\\n\", e);",
        "  return t;",
        "}",
        "",
    ]
    loop = ["  ejseed = %d;" % rng.randint(1, 99999), "  ejname = \"%s\";" % rng.choice(words)]
    for k in range(4):
        if rng.random() < 0.7:
            loop.append("  ejwords[%d] = \"%s\";" % (k, rng.choice(words)))
    loop.append("  printf(\"ejoins %%d [%%s]\\n\", ejoins(%d), ejname);" % rng.randint(40, 90))
    return lines, loop


def l_compared_call_texts_function(seed):
    """A built-in's text compared straight with another text in if,
    elseif, while and for tests and in int stores, every operator, the call
    on either side: against a literal, a text parameter, a string local or
    global, the elements of a global and a local list and of a two-axis
    table (texts cut by a NUL now and then), and now and then another
    call's text. The
    calls' texts are segments of the sides' own texts, of every length, and
    formatted texts that may hold a NUL. Made from a generator of its own,
    so that the rest of each seed's program stays as it was. Returns its
    lines and main's loop."""
    rng = random.Random(seed * 32452843 + 151)
    ops = ["==", "!=", "<", ">", "<=", ">="]
    words = ["", "a", "ab", "abc", "abcdefgh", "abcdefghi", "b", "ba"]
    call = lambda: rng.choice([
        "GetStringSegment(%s, %s, %d)" % (rng.choice(["lp", "ls", "\"abcdefghi\""]), rng.choice(["0", "i", "i % 3"]),
                                          rng.randint(0, 9)),
        "FormatString(\"%s%%c%s\", %s)" % (rng.choice(["", "a", "ab"]), rng.choice(["", "b"]),
                                         rng.choice(["0", "97 + i % 3", "i % 2 * 98"]))])
    side = lambda: rng.choice(["lp", "ls", "lgs", "lcl[i]", "own[(i + 1) % 6]", "ltab[i % 2][i % 3]",
                               "\"%s\"" % rng.choice(words)] + ([call()] if rng.random() < 0.15 else []))
    compared = lambda: ("%s %s %s" % (call(), rng.choice(ops), side()) if rng.random() < 0.5
                        else "%s %s %s" % (side(), rng.choice(ops), call()))
    lines = ["string lcl[6];", "string lgs;", "", "int lcompared(string lp, int n) {", "  string ls;",
             "  string own[6];", "  string ltab[2][3];", "  int i, j, t, v;", "  t = 0;", "  ls = lcl[n % 6];",
             "  lgs = lcl[(n + 2) % 6];",
             "  for (i = 0; i < 6; i++) {", "    own[i] = lcl[(i + n) % 6];", "    ltab[i % 2][i % 3] = lcl[i];",
             "  }", "  for (i = 0; i < 6; i++) {"]
    for step in range(rng.randint(3, 6)):
        kind = rng.choice(["if", "elseif", "while", "for", "store"])
        if kind == "store":
            lines += ["    v = (%s);" % compared(), "    t = t * 3 + v;"]
        elif kind == "if":
            lines += ["    if (%s) {" % compared(), "      t = t * 3 + %d;" % (step + 1), "    }"]
        elif kind == "elseif":
            lines += ["    if (%s) {" % compared(), "      t = t * 5 + %d;" % (step + 1),
                      "    } elseif (%s) {" % compared(), "      t = t * 7 + %d;" % (step + 2),
                      "    } else {", "      t = t + 1;", "    }"]
        elif kind == "while" and rng.random() < 0.5:
            lines += ["    j = 0;", "    while (j < 4) {", "      if (%s) {" % compared(), "        break;",
                      "      }", "      j++;", "    }", "    t = t * 3 + j;"]
        elif kind == "while":
            lines += ["    j = 0;", "    while (%s) {" % compared(), "      j++;", "      if (j > 3) {",
                      "        break;", "      }", "    }", "    t = t * 3 + j;"]
        elif rng.random() < 0.5:
            lines += ["    for (j = 0; j < 3 && (%s); j++) {" % compared(), "      t++;", "    }"]
        else:
            lines += ["    for (j = 0; %s; j++) {" % compared(), "      t++;", "      if (j > 3) {",
                      "        break;", "      }", "    }"]
        lines += ["    t = t % 100003;"]
    lines += ["  }", "  return t;", "}", ""]
    loop = cut_texts_calls(rng, "lcl", "lcompared")
    return lines, loop


def f_text_calls_function(seed):
    """String functions whose bodies call int, float, dword, qword, void and
    string functions (stores, tests, a return and argument lists; with text
    locals and without, in loops and straight lines), and joins of many
    string functions' calls in one statement, nested calls among them:
    from a handful up to past the most a form keeps. Made from a generator
    of its own, so that the rest of each seed's program stays as it was.
    Returns its lines and main's loop."""
    rng = random.Random(seed * 4000037 + 131)
    modulus = rng.choice([7, 11, 101, 65537])
    lines = [
        "int ftseed;",
        "int fttally;",
        "",
        "int ftnext(int range) {",
        "  ftseed = (ftseed * %d + %d) %% %d;" % (rng.randint(3, 99), rng.randint(1, 99), modulus),
        "  return ftseed % range;",
        "}",
        "",
        "float fthalf(float fa) {",
        "  return fa * %s;" % rng.choice(["0.5", "1.25", "2.5"]),
        "}",
        "",
        "dword ftwrap(dword d) {",
        "  return d * %d + 1;" % rng.randint(2, 9),
        "}",
        "",
        "qword ftbig(qword q) {",
        "  return q * %d;" % rng.choice([1000, 1000000, 3000000000]),
        "}",
        "",
        "void ftcount(int n) {",
        "  fttally = fttally + n;",
        "}",
        "",
        "string fttag(int n) {",
        "  return \"%s\" + FormatString(\"%%d\", n);" % rng.choice(["<", "", "n="]),
        "}",
        "",
        "string ftplain(int n) {",
        "  int i, sum;",
        "  sum = 0;",
    ]
    body = []
    for step in range(rng.randint(2, 5)):
        kind = rng.choice(["int", "void", "test", "float", "dword", "qword"])
        if kind == "int":
            body.append("    sum = sum + ftnext(%d);" % rng.randint(2, 20))
        elif kind == "void":
            body.append("    ftcount(i + %d);" % step)
        elif kind == "test":
            body += ["    if (ftnext(%d) == %d) {" % (rng.randint(2, 5), rng.randint(0, 2)),
                     "      sum = sum + %d;" % (step + 1), "    }"]
        elif kind == "float":
            body.append("    sum = sum + fthalf(i + %d.0);" % step)
        elif kind == "dword":
            body.append("    sum = sum + ftwrap(i);")
        else:
            body.append("    sum = sum + ftbig(i) %% %d;" % rng.randint(7, 999))
    lines += ["  for (i = 0; i < n; i++) {"] + body + ["  }"]
    lines += [
        "  if (sum %% %d == 0) {" % rng.randint(2, 4),
        "    return \"even\";",
        "  }",
        "  return \"%s\";" % rng.choice(["odd", "", "x"]),
        "}",
        "",
        "string ftmixed(int n) {",
        "  string s;",
        "  int i, v;",
        "  s = \"\";",
        "  for (i = 0; i < n; i++) {",
        "    v = ftnext(%d);" % rng.randint(5, 50),
        "    ftcount(v);",
        "    s = s + fttag(v);",
        "  }",
        "  return s;",
        "}",
        "",
    ]
    # (Within the most items a statement holds: a nested call takes about
    # twice a plain one's.)
    parts = rng.randint(3, 40)
    terms = []
    items = 0
    for k in range(parts):
        shape = rng.choice(["tag", "tag", "plain", "nested", "literal"])
        items += 16 if shape == "nested" else 8
        if items > 200:
            break
        if shape == "tag":
            terms.append("fttag(i + %d)" % k)
        elif shape == "plain":
            terms.append("ftplain(%d)" % rng.randint(0, 3))
        elif shape == "nested":
            terms.append("fttag(GetStringLength(fttag(i * %d)))" % (k + 1))
        else:
            terms.append("\"%s\"" % rng.choice(["|", ",", " "]))
    lines += [
        "int ftjoins(int n) {",
        "  string s, r;",
        "  int i, t;",
        "  t = 0;",
        "  r = \"\";",
        "  for (i = 0; i < n; i++) {",
        "    s = %s;" % " + ".join(terms),
        "    t = (t * 31 + GetStringLength(s)) % 1000003;",
        "    r = ftmixed(i %% %d) + ftplain(i %% 4);" % rng.randint(2, 5),
        "    t = (t * 7 + GetStringLength(r)) % 1000003;",
        "  }",
        "  return t;",
        "}",
        "",
    ]
    loop = [
        "  ftseed = %d;" % rng.randint(1, 99),
        "  printf(\"ftjoins %%d %%d %%d %%s\\n\", ftjoins(%d), fttally, ftseed, ftplain(3));" % rng.randint(10, 40),
    ]
    return lines, loop


def s_number_sites_function(seed):
    """Built-ins' values of each kind (int, float, text) stored into
    elements of int, dword, qword and float arrays (a function's own and
    the globals, one and two axes), converted as the assignment converts
    them (a float cut into an int or a dword, a text read as a number, a
    negative value wrapped into a dword); and float arithmetic of float and
    int locals, a float global and literals as a built-in's arguments, its
    text stored into a local, a string global or an element. Made from a
    generator of its own, so that the rest of each seed's program stays as
    it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 3010349 + 131)
    size = rng.randint(2, 6)
    decimals = ["\"1.25\"", "\"-7.75\"", "\"0\"", "\"3.5e2\"", "\"abc\"", "\"-0.5\""]
    numbers = ["\"12\"", "\"-2\"", "\"4000000000\"", "\"x\"", "\"7up\""]
    lines = [
        "float nsxf[%d];" % size,
        "int nsxi[%d];" % size,
        "dword nsxd[%d];" % size,
        "qword nsxq[%d];" % size,
        "float nsxf2[%d][2];" % size,
        "string nsxs[%d];" % size,
        "float nsxrate;",
        "string nsxlast;",
        "",
        "int snsites(int n) {",
        "  float mf[%d];" % size,
        "  int mi[%d][2];" % size,
        "  dword md[%d];" % size,
        "  int i, at, t;",
        "  float x, y;",
        "  string w;",
        "  t = 0;",
        "  x = %d.25;" % rng.randint(-3, 3),
        "  y = 0.0;",
        "  for (i = 0; i < n; i++) {",
        "    at = i %% %d;" % size,
    ]
    for step in range(rng.randint(5, 10)):
        kind = rng.choice(["float", "int", "dword", "qword", "float2", "mine", "mine2", "mined",
                           "format", "global", "element", "mixed"])
        if kind == "float":
            lines.append("    nsxf[at] = %s;" % rng.choice(["DecimalToFloat(%s)" % rng.choice(decimals),
                                                          "GetStringLength(w)", "TextToInteger(%s)" % rng.choice(numbers)]))
        elif kind == "int":
            lines.append("    nsxi[(at + %d) %% %d] = %s;" % (step, size, rng.choice([
                "DecimalToFloat(%s)" % rng.choice(decimals), "FormatString(\"%%d\", i * %d)" % rng.randint(1, 99),
                "GetStringLength(w)"])))
        elif kind == "dword":
            lines.append("    nsxd[at] = %s;" % rng.choice(["DecimalToFloat(%s)" % rng.choice(decimals),
                                                          "TextToInteger(%s)" % rng.choice(numbers)]))
        elif kind == "qword":
            lines.append("    nsxq[at] = %s;" % rng.choice(["GetStringLength(w) - %d" % rng.randint(0, 3),
                                                          "TextToInteger(%s)" % rng.choice(numbers)]))
        elif kind == "float2":
            lines.append("    nsxf2[at][i %% 2] = DecimalToFloat(%s);" % rng.choice(decimals))
        elif kind == "mine":
            lines.append("    mf[(at + %d) %% %d] = DecimalToFloat(%s);" % (step, size, rng.choice(decimals)))
        elif kind == "mine2":
            lines.append("    mi[at][(i + %d) %% 2] = DecimalToFloat(%s);" % (step, rng.choice(decimals)))
        elif kind == "mined":
            lines.append("    md[at] = TextToInteger(%s);" % rng.choice(numbers))
        elif kind == "format":
            lines.append("    w = FormatString(\"%s\", %s);" % rng.choice([
                ("%.2f", "0.05 + i / 100.0"), ("%.3f", "x * y + i"), ("%.1f", "-x"), ("%d|%.2f", "i * 3, x - at"),
                ("%.4f", "nsxrate * i - %d.5" % rng.randint(0, 4))]))
        elif kind == "global":
            lines.append("    nsxlast = FormatString(\"%%s %%.2f\", w, nsxrate + x * %d.0);" % rng.randint(1, 5))
        elif kind == "element":
            lines.append("    nsxs[at] = FormatString(\"%.3f\", mf[at] / 3.0 + y);")
        else:
            lines.append("    t = t + GetStringLength(FormatString(\"%%.1f\", i / %d.0));" % rng.randint(1, 9))
        lines.append("    y = y + 0.125;")
        lines.append("    t = (t * 3 + nsxi[at] + nsxd[at] + nsxq[at] + mi[at][i % 2] + md[at] + GetStringLength(w)) % 1000003;")
    lines += [
        "    x = x + nsxf[at] * 0.5 + nsxf2[at][1] - mf[at];",
        "    if (x > 1000.0 || x < -1000.0) {",
        "      x = 0.5;",
        "    }",
        "  }",
        "  printf(\"snsites [%s] [%s] %.2f %u\\n\", w, nsxlast, x, nsxd[0]);",
        "  return t;",
        "}",
        "",
    ]
    loop = ["  nsxrate = %d.75;" % rng.randint(0, 3),
            "  printf(\"snsites %%d\\n\", snsites(%d));" % rng.randint(10, 60)]
    return lines, loop


def s_builtin_compare_joins_function(seed):
    """A built-in's int value and a text comparison joined under && and ||
    (both sides evaluated), the call first or last, in if and while tests
    and int stores: the comparison of a text parameter, a string local or
    global, a literal, an element of a global and a local list by int
    subscripts, and of a keyed list by keys present and missing; two
    built-ins' values added, the later given a keyed element; and calls'
    texts appended onto elements of a two-axis global and a local list and
    onto keyed elements. Made from a generator of its own, so that the
    rest of each seed's program stays as it was. Returns its lines and
    main's loop."""
    rng = random.Random(seed * 49979687 + 157)
    ops = ["==", "!=", "<", ">", "<=", ">="]
    words = ["", "a", "ab", "abc", "abcdefgh", "b", "minus "]
    call = lambda: rng.choice(["GetStringLength(%s)" % rng.choice(["sp", "ss", "sbl[i % 5]"]),
                               "FindInString(%s, \"b\", 0)" % rng.choice(["sp", "ss", "sbgs"]),
                               "GetStringLength(sbk[sk])"])
    side = lambda: rng.choice(["sp", "ss", "sbgs", "sbl[i % 5]", "own[(i + n) % 5]", "sbk[sk]",
                               "\"%s\"" % rng.choice(words)])
    compared = lambda: "%s %s %s" % (side(), rng.choice(ops), side())
    number = lambda: "%s %s %d" % (call(), rng.choice(["> ", "< ", ">=", "=="]), rng.randint(-1, 4))
    joined = lambda: (("%s %s %s" % (number(), rng.choice(["&&", "||"]), compared())) if rng.random() < 0.6
                      else ("%s %s %s" % (compared(), rng.choice(["&&", "||"]), number())))
    appended = lambda: rng.choice(["sbg2[i %% 2][(i + n) %% 3] += sbmark(i + %d);" % rng.randint(0, 3),
                                   "sbg2[n %% 2][i %% 3] += sbmark(n) + \"%s\";" % rng.choice(words[1:5]),
                                   "own[(i + %d) %% 5] += sbmark(i) + sbmark(n);" % rng.randint(0, 4),
                                   "sbk[sk] += sbmark(i);"])
    lines = ["string sbl[5];", "string sbk[];", "string sbgs;", "string sbg2[2][3];", "",
             "string sbmark(int b) {", "  if (b %% %d == 0) {" % rng.randint(2, 5), "    return \"\";", "  }",
             "  return FormatString(\"%d\", b);", "}", "", "int sbjoin(string sp, int n) {",
             "  string ss, sk;", "  string own[5];", "  int i, j, t, v;", "  t = 0;", "  ss = sbl[n % 5];",
             "  sbgs = sbl[(n + 2) % 5];", "  for (i = 0; i < 5; i++) {", "    own[i] = sbl[(i + n) % 5];", "  }",
             "  for (i = 0; i < 5; i++) {",
             "    sk = \"k\" + FormatString(\"%d\", (i + n) % 4);"]
    for step in range(rng.randint(3, 6)):
        kind = rng.choice(["if", "while", "store", "calls"])
        if kind == "store":
            lines += ["    v = (%s);" % joined(), "    t = t * 3 + v;"]
        elif kind == "calls":
            # (Two built-ins' values, a keyed element given to the later.)
            lines += ["    v = %s + %s * 2;" % (call(), call()), "    t = t * 3 + v;"]
        elif kind == "if":
            lines += ["    if (%s) {" % joined(), "      t = t * 3 + %d;" % (step + 1), "    }"]
        else:
            lines += ["    j = 0;", "    while (%s) {" % joined(), "      j++;", "      if (j > 3) {",
                      "        break;", "      }", "    }", "    t = t * 3 + j;"]
        if rng.random() < 0.4:
            lines += ["    %s" % appended(), "    t = t + GetStringLength(sbg2[i % 2][n % 3]) + GetStringLength(own[i]);"]
        lines += ["    t = t % 100003;"]
    lines += ["  }", "  return t;", "}", ""]
    loop = ["  for (c0 = 0; c0 < 5; c0++) {",
            "    sbl[c0] = GetStringSegment(\"abcabcdefgh\", c0 %% 3, c0 * %d %% 9);" % rng.randint(1, 5),
            "  }",
            "  sbk[\"k0\"] = \"ab\";", "  sbk[\"k2\"] = \"%s\";" % rng.choice(words[:-1]),
            "  t = 0;",
            "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(10, 30),
            "    t = (t + sbjoin(GetStringSegment(\"abcabcdefgh\", c0 % 3, c0 % 9), c0)) % 1000003;",
            "  }",
            "  printf(\"sbjoin %d\\n\", t);"]
    return lines, loop


def g_kept_arrays_function(seed):
    """Loops over int arrays (a local one of one axis, a local one of two,
    a global one) whose turns call small int functions: some touch no
    array (a larger of two, a chain of them, a recursion, one stepping an
    int global, one dividing by a parameter), one stores into the global
    array the loop reads, one grows a dynamic global array the loop reads
    and stores, so that its storage moves under the loop. The arrays a
    loop reads must be read afresh after every call that may change them.
    Made from a generator of its own. Returns its lines and main's loop."""
    rng = random.Random(seed * 3021377 + 59)
    size = rng.randint(12, 40)
    rows = rng.randint(3, 6)
    pure = [
        ("gkmax(%s, %s)", 2),
        ("gkclamp(%s, %s)", 2),
        ("gkgcd(%s, %s)", 2),
        ("gkstep(%s, %s)", 2),
        ("gkshare(%s, %s)", 2),
    ]
    lines = [
        "int gkg[%d];" % size,
        "int gkgrow[];",
        "int gkn;",
        "",
        "int gkmax(int a, int b) {",
        "  if (a > b) {",
        "    return a;",
        "  }",
        "  return b;",
        "}",
        "",
        "int gkclamp(int a, int b) {",
        "  return gkmax(0 - %d, 0 - gkmax(0 - a, 0 - b - %d));" % (rng.randint(1, 9), rng.randint(1, 30)),
        "}",
        "",
        "int gkgcd(int a, int b) {",
        "  if (b == 0) {",
        "    return a;",
        "  }",
        "  return gkgcd(b, a % b);",
        "}",
        "",
        "int gkstep(int a, int b) {",
        "  gkn++;",
        "  return a + b %% %d;" % rng.randint(2, 7),
        "}",
        "",
        "int gkshare(int a, int b) {",
        "  return a / (b %% %d + 10);" % rng.randint(2, 9),
        "}",
        "",
        "int gkpoke(int i) {",
        "  gkg[(i + 1) %% %d] = gkg[(i + 1) %% %d] + %d;" % (size, size, rng.randint(1, 50)),
        "  return i;",
        "}",
        "",
        "int gkgrown(int n) {",
        "  gkgrow[n] = n;",
        "  return n;",
        "}",
        "",
        "int gkrun(int turn) {",
        "  int own[%d];" % size,
        "  int sq[%d][%d];" % (rows, size),
        "  int i, j, t, last;",
        "  for (i = 0; i < %d; i++) {" % size,
        "    own[i] = (i * %d + turn) %% %d;" % (rng.randint(3, 17), rng.randint(20, 90)),
        "    gkg[i] = gkg[i] % 1000 + i;",
        "  }",
    ]
    for k in range(rng.randint(2, 4)):
        call, _ = rng.choice(pure)
        a = rng.choice(["own[i]", "gkg[i]", "own[i - 1]", "i"])
        b = rng.choice(["gkg[i - 1]", "own[i - 1] + 1", "gkg[i]", "turn"])
        lines += [
            "  for (i = 1; i < %d; i++) {" % size,
            "    own[i] = %s + own[i - 1] %% %d;" % (call % (a, b), rng.randint(2, 9)),
            "    t = t + own[i] + gkg[i];",
            "  }",
        ]
    call, _ = rng.choice(pure)
    lines += [
        "  for (j = 0; j < %d; j++) {" % rows,
        "    for (i = 0; i < %d; i++) {" % size,
        "      if (j == 0) {",
        "        sq[j][i] = own[i];",
        "      } else {",
        "        sq[j][i] = %s + 1;" % (call % ("sq[j - 1][i]", "own[i]")),
        "      }",
        "      t = t + sq[j][i];",
        "    }",
        "  }",
        "  for (i = 0; i < %d; i++) {" % (size - 1),
        "    j = gkg[i + 1];",
        "    last = gkpoke(i);",
        "    t = t + j + gkg[(i + 1) %% %d] + last;" % size,
        "  }",
        "  gkgrow[0] = turn;",
        "  for (i = 1; i < %d; i++) {" % rng.randint(40, 200),
        "    gkgrow[i] = gkgrow[i - 1] + 1;",
        "    last = gkgrown(turn * %d + i * 5 + 100);" % rng.randint(50, 300),
        "    gkgrow[i] = gkgrow[i] + %d;" % rng.randint(1, 9),
        "    t = t + gkgrow[i - 1] + gkgrow[last];",
        "  }",
        "  return t % 1000003;",
        "}",
        "",
    ]
    loop = [
        "  t = 0;",
        "  gkn = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 70),
        "    t = (t * 7 + gkrun(c0)) % 1000003;",
        "  }",
        "  printf(\"gkrun %d %d %d\\n\", t, gkn, gkg[0]);",
    ]
    return lines, loop


def g_axes_globals_function(seed):
    """Int, dword and qword globals assigned (plainly and compounded) from
    int arithmetic over elements of int, dword, qword and float arrays of
    two and three axes (globals and the function's own) by literal, local,
    global and worked-out subscripts; and string statements whose value is
    a user string function given such elements (one to three axes) and
    ints: stored into a string local, a string global or an element,
    appended, or joined with other calls (a later call's element read
    after the calls before it). Made from a generator of its
    own, so that the rest of each seed's program stays as it was. Returns
    its lines and main's loop."""
    rng = random.Random(seed * 2750159 + 173)
    rows, cols, deep = rng.randint(2, 5), rng.randint(2, 4), rng.randint(2, 3)
    lines = [
        "int gxi2[%d][%d];" % (rows, cols),
        "int gxi3[%d][%d][%d];" % (rows, cols, deep),
        "dword gxd2[%d][%d];" % (rows, cols),
        "qword gxq2[%d][%d];" % (rows, cols),
        "float gxf2[%d][%d];" % (rows, cols),
        "int gxi1[%d];" % rows,
        "int gxw, gxv, gxat;",
        "dword gxdw;",
        "qword gxqw;",
        "string gxs;",
        "string gxe[%d];" % rows,
        "",
        "string gxmark(int pins) {",
        "  if (pins %% %d == 0) {" % rng.randint(2, 5),
        "    return \"X\";",
        "  }",
        "  return FormatString(\"%d\", pins % 10);",
        "}",
        "",
        "string gxpair(int a, int pins) {",
        "  if (pins > a) {",
        "    return \"<\";",
        "  }",
        "  return \">\";",
        "}",
        "",
        "void gxstep(int i) {",
        "  int r, c, t;",
        "  int own[%d][%d];" % (rows, cols),
        "  string s;",
        "  r = i %% %d;" % rows,
        "  c = (i + %d) %% %d;" % (rng.randint(0, 3), cols),
        "  own[r][c] = i * %d - %d;" % (rng.randint(1, 9), rng.randint(0, 40)),
        "  s = \"\";",
    ]
    def element(kinds):
        kind = rng.choice(kinds)
        r = rng.choice(["r", "%d" % rng.randint(0, rows - 1), "gxat", "(r + 1) %% %d" % rows])
        c = rng.choice(["c", "%d" % rng.randint(0, cols - 1), "(c + i) %% %d" % cols])
        if kind == "i3":
            return "gxi3[%s][%s][%s]" % (r, c, rng.choice(["i %% %d" % deep, "%d" % rng.randint(0, deep - 1)]))
        if kind == "i1":
            return "gxi1[%s]" % r
        name = {"i2": "gxi2", "d2": "gxd2", "q2": "gxq2", "f2": "gxf2", "own": "own"}[kind]
        return "%s[%s][%s]" % (name, r, c)
    ints = ["i2", "i3", "d2", "q2", "own"]
    for _ in range(rng.randint(4, 9)):
        shape = rng.choice(["store", "compound", "wide", "text", "append", "join", "pair", "into", "later"])
        if shape == "store":
            lines.append("  gxw = gxw %% 9973 + %s %s %s;" % (element(ints), rng.choice(["+", "-", "*", "^"]),
                                                          rng.choice([element(ints), "i", "%d" % rng.randint(1, 9)])))
        elif shape == "compound":
            lines.append("  gxv %s %s + %s;" % (rng.choice(["+=", "-=", "^=", "|="]), element(ints + ["f2"]),
                                                 element(ints)))
            lines.append("  gxv = gxv % 100003;")
        elif shape == "wide":
            lines.append("  %s = %s - %d;" % (rng.choice(["gxdw", "gxqw"]), element(ints), rng.randint(0, 50)))
        elif shape == "text":
            lines.append("  s = gxmark(%s);" % element(ints + ["i1"]))
        elif shape == "append":
            lines.append("  s += gxmark(%s);" % element(ints + ["i1"]))
        elif shape == "join":
            lines.append("  s = s + gxmark(%s) + gxmark(i) + \"|\";" % element(ints))
        elif shape == "pair":
            lines.append("  %s = gxpair(%s, %s);" % (rng.choice(["s", "gxs"]), rng.choice(["i", "c"]), element(ints)))
        elif shape == "later":
            # (A later call's element, read after the calls before it.)
            lines.append("  s += gxmark(i) + gxpair(%s, %s) + gxmark(%s);" % (
                rng.choice(["i", "c"]), element(ints + ["i1"]), element(ints + ["i1"])))
        else:
            lines.append("  gxe[r] = gxmark(%s);" % element(ints))
    lines += [
        "  gxs = gxs + s;",
        "  if (GetStringLength(gxs) > 40) {",
        "    gxs = GetStringSegment(gxs, 20, 20);",
        "  }",
        "}",
        "",
    ]
    loop = [
        "  for (c0 = 0; c0 < %d; c0++) {" % rows,
        "    gxi1[c0] = c0 * 3 - 1;",
        "    for (c1 = 0; c1 < %d; c1++) {" % cols,
        "      gxi2[c0][c1] = c0 * 10 + c1 - %d;" % rng.randint(0, 20),
        "      gxd2[c0][c1] = c0 * 3000000000 + c1;",
        "      gxq2[c0][c1] = c0 * 7000000000 - c1;",
        "      gxf2[c0][c1] = c0 * 1.5 - c1;",
        "      for (t = 0; t < %d; t++) {" % deep,
        "        gxi3[c0][c1][t] = c0 - c1 * t;",
        "      }",
        "    }",
        "  }",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 80),
        "    gxat = c0 %% %d;" % rows,
        "    gxstep(c0);",
        "  }",
        "  printf(\"gxstep %d %d %u %X [%s] [%s]\\n\", gxw, gxv, gxdw, gxqw, gxs, gxe[0]);",
    ]
    return lines, loop


def b_handed_parameters_function(seed):
    """String functions handing a text parameter back (alone, or on some
    calls only, after an int local given to FindInString, or after storing
    into it), int functions returning GetStringLength of a parameter and
    reading built-ins given int locals, called with locals, globals,
    literals, elements, built-ins' texts and joins, their texts stored back
    into the variable given, joined, compared and given on to other calls.
    Made from a generator of its own, so that the rest of each seed's
    program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 1299709 + 223)
    word = lambda: '"%s"' % "".join(rng.choice("ab xy") for _ in range(rng.randint(0, 5)))
    long_word = '"%s"' % ("abxy " * rng.randint(3, 6))
    lines = [
        "string bhg;",
        "string bhw[4];",
        "",
        "string bhsame(string w, int k) {",
        "  return w;",
        "}",
        "",
        "string bhsome(string w, int k) {",
        "  if (k %% %d == 0) {" % rng.randint(2, 5),
        "    return %s;" % word(),
        "  }",
        "  return w;",
        "}",
        "",
        "string bhafter(string w, int at) {",
        "  int p;",
        "  p = FindInString(w, \"%s\", at);" % rng.choice(["a", "x", " ", "ab"]),
        "  if (p < 0) {",
        "    return w;",
        "  }",
        "  return GetStringSegment(w, p, %d);" % rng.randint(1, 4),
        "}",
        "",
        "string bhstored(string w, int k) {",
        "  if (k % 3 == 1) {",
        "    w = %s;" % word(),
        "  }",
        "  return w;",
        "}",
        "",
        "int bhlen(string w) {",
        "  return GetStringLength(w);",
        "}",
        "",
        "int bhfind(string w, int at) {",
        "  int p;",
        "  p = FindInString(w, \"%s\", at);" % rng.choice(["a", "b", " "]),
        "  return p * %d + at;" % rng.randint(1, 5),
        "}",
        "",
    ]
    sources = ["s", "bhg", word(), "bhw[c0 % 4]", "GetStringSegment(%s, c0 %% 5, 3)" % long_word, "s + %s" % word(),
               long_word]
    loop = [
        "  t = 0;",
        "  s = %s;" % word(),
        "  bhg = %s;" % long_word,
    ]
    for k in range(4):
        loop.append("  bhw[%d] = %s;" % (k, word()))
    loop.append("  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(30, 80))
    for step in range(rng.randint(6, 10)):
        f = rng.choice(["bhsame", "bhsome", "bhafter", "bhstored"])
        source = rng.choice(sources)
        kind = rng.choice(["store", "self", "global", "join", "test", "length", "nested", "find"])
        if kind == "store":
            loop.append("    u = %s(%s, c0 + %d);" % (f, source, step))
        elif kind == "self":
            loop.append("    s = %s(s, c0);" % f)
            loop.append("    if (GetStringLength(s) > %d) {" % rng.randint(8, 30))
            loop.append("      s = %s;" % word())
            loop.append("    }")
        elif kind == "global":
            loop.append("    bhg = %s(%s, c0);" % (f, source))
        elif kind == "join":
            loop.append("    u = \"[\" + %s(%s, c0) + \"]\" + %s(u, %d);" % (f, source, rng.choice(["bhsame", "bhsome"]), step))
        elif kind == "test":
            loop.append("    if (%s(%s, c0) %s %s) {" % (f, source, rng.choice(["==", "!=", "<"]), word()))
            loop.append("      t += %d;" % (step + 1))
            loop.append("    }")
        elif kind == "length":
            loop.append("    t = (t * 3 + bhlen(%s) + bhlen(%s(%s, c0))) %% 1000003;" % (source, f, source))
        elif kind == "nested":
            loop.append("    u = %s(%s(%s, c0), c0 + 1);" % (f, rng.choice(["bhsame", "bhsome"]), source))
        else:
            loop.append("    t = (t + bhfind(%s, c0 %% %d)) %% 1000003;" % (source, rng.randint(2, 12)))
        loop.append("    t = (t * 7 + GetStringLength(u) + GetStringLength(bhg)) % 1000003;")
        loop.append("    if (GetStringLength(u) > 60) {")
        loop.append("      u = \"b\";")
        loop.append("    }")
    loop += [
        "  }",
        "  printf(\"handed parameters %d %s %s %s\\n\", t, s, u, bhg);",
    ]
    return lines, loop


def k_changing_keys_function(seed):
    """Keyed reads and stores whose key changes every turn, among more keys
    than a table finds without its hash: one family of keys differing in
    their last characters alone (short, word-long and up to 79 characters),
    keys held in a string local, a global, a text parameter and literals,
    on a global list, a frame's own list and a global table by key and int;
    keys not there read as 0 now and then. Made from a generator of its
    own. Returns its lines and main's loop."""
    rng = random.Random(seed * 3300017 + 71)
    count = rng.randint(9, 60)
    prefix = rng.choice(["", "k", "word", "abcdefg", "customer-number-", "z" * 40, "y" * 73])
    number = rng.choice(["%d", "%06d"])
    def key_of(index):
        return "FormatString(\"%s%s\", %s)" % (prefix, number, index)
    literal = prefix + (number % rng.randint(0, count - 1))
    lines = [
        "int kcg[];",
        "int kct[][];",
        "string kcs;",
        "",
        "int kcread(string key, int by) {",
        "  kcg[key] = kcg[key] + by;",
        "  return kcg[key] + kct[key][by % 2];",
        "}",
        "",
        "int kchg(int turns) {",
        "  int own[];",
        "  string key;",
        "  int i, k, h;",
        "  for (k = 0; k < %d; k++) {" % count,
        "    key = %s;" % key_of("k * %d" % rng.randint(1, 7)),
        "    own[key] = k;",
        "    kcg[key] = kcg[key] + k;",
        "    kct[key][k % 2] = k * 3;",
        "  }",
        "  h = 0;",
        "  for (i = 0; i < turns; i++) {",
        "    key = %s;" % key_of("(i * %d) %% %d" % (rng.randint(1, 13), count * rng.randint(1, 2))),
        "    kcs = %s;" % key_of("(i * %d + 1) %% %d" % (rng.randint(1, 5), count)),
        "    h = (h * 7 + own[key] + kcg[key] + kcg[kcs] + kct[key][i %% 2] + kcg[\"%s\"]) %% 1000003;" % literal,
    ]
    for step in range(rng.randint(1, 3)):
        kind = rng.choice(["store", "update", "call", "table"])
        if kind == "store":
            lines.append("    own[kcs] = i;")
        elif kind == "update":
            lines.append("    kcg[key] = kcg[key] + %d;" % rng.randint(1, 9))
        elif kind == "call":
            lines.append("    h = (h + kcread(%s, i)) %% 1000003;" % rng.choice(["key", "kcs"]))
        else:
            lines.append("    kct[kcs][i % 2] = kct[kcs][i % 2] + i;")
    lines += [
        "  }",
        "  return h + ArrayGetAxisDepth(own) * 1000 + ArrayGetAxisDepth(kcg) * 100000;",
        "}",
        "",
    ]
    loop = ["  printf(\"kchg %%d %%d\\n\", kchg(%d), kchg(%d));" % (rng.randint(20, 120), rng.randint(5, 40))]
    return lines, loop


def k_late_loops_function(seed):
    """Functions whose first calls leave their loop at once (a global bound
    kept small), so that their code is first made with the loop's body
    handed over, and whose later calls turn it: a while loop left by break
    or a for loop, with a user call in a test or an expression of the body
    or none, a void or an int function, called from main, from another
    function's code made before the callee's and from one made after it,
    through a chain of two. Made from a generator of its own, so that the
    rest of each seed's program stays as it was. Returns its lines and
    main's loop."""
    rng = random.Random(seed * 5100047 + 131)
    size = rng.randint(16, 64)
    early = rng.randint(8, 40)
    call_in = rng.choice(["test", "expression", "none"])
    lines = [
        "int kllv[%d];" % size,
        "int kllsize;",
        "int kllsum;",
        "",
        "int kllless(int a, int b) {",
        "  return kllv[a] < kllv[b];",
        "}",
        "",
    ]
    if call_in == "test":
        body = ["    if (kllless(c, k)) {", "      moved++;", "    }"]
    elif call_in == "expression":
        body = ["    moved = moved + kllless(c, k) * %d;" % rng.randint(1, 5)]
    else:
        body = ["    moved = moved + kllv[c] %% %d;" % rng.randint(2, 9)]
    void = rng.random() < 0.5
    lines.append(("void" if void else "int") + " kllwalk(int k) {")
    lines.append("  int c, moved;")
    if rng.random() < 0.5:
        lines += ["  while (1) {", "    c = %d * k + 1;" % rng.randint(2, 3),
                  "    if (c >= kllsize) {", "      break;", "    }"]
        lines += body
        lines += ["    kllsum = (kllsum * 3 + moved + c) % 1000003;", "    k = c;", "  }"]
    else:
        lines += ["  for (c = k + 1; c < kllsize; c += %d) {" % rng.randint(1, 4)]
        lines += body
        lines += ["    kllsum = (kllsum * 3 + moved + c) % 1000003;", "  }"]
    lines += ["  " + ("return;" if void else "return moved % 97 + k;"), "}", ""]
    called = "kllwalk(@);" if void else "kllsum = (kllsum + kllwalk(@)) % 1000003;"
    lines += [
        "int kllmid(int k) {",
        "  " + called.replace("@", "k % 3"),
        "  return kllsum % 5;",
        "}",
        "",
        "int klltop(int k) {",
        "  return kllmid(k + 1) + 1;",
        "}",
        "",
    ]
    # Who calls first: main (the callee's early code made before its
    # callers'), or the callers (made before it).
    main_first = rng.random() < 0.5
    loop = [
        "  for (c0 = 0; c0 < %d; c0++) {" % size,
        "    kllv[c0] = (c0 * %d + %d) %% %d;" % (rng.randint(3, 41), rng.randint(0, 9), size),
        "  }",
        "  kllsum = 0;",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % (early + rng.randint(60, 200)),
        "    kllsize = 1;",
        "    if (c0 >= %d) {" % early,
        "      kllsize = %d;" % size,
        "    }",
    ]
    if main_first:
        loop += ["    if (c0 < %d) {" % (early // 2 + 4), "      " + called.replace("@", "0"), "    }"]
    loop += [
        "    t = (t * 7 + kllmid(c0) + klltop(c0)) % 1000003;",
        "  }",
        "  printf(\"klate %d %d\\n\", t, kllsum);",
    ]
    return lines, loop


def k_float_stores_function(seed):
    """A built-in's value stored straight into a float variable: a float
    local of a function (its other floats in registers), of main's loop,
    and a float global; int values (lengths, numbers read from texts,
    negative and past an int's range) and float values, each read back by
    float arithmetic after it. Made from a generator of its own, so that
    the rest of each seed's program stays as it was. Returns its lines and
    main's loop."""
    rng = random.Random(seed * 6100051 + 131)
    texts = ["\"\"", "\"ab\"", "\"12\"", "\"-7\"", "\"4000000000\"", "\"0x1F\"", "\"3.25\"", "\"x9\""]
    values = ["GetStringLength(s)", "TextToInteger(%s)" % rng.choice(texts), "DecimalToFloat(%s)" % rng.choice(texts),
              "GetStringLength(%s)" % rng.choice(texts), "TextToInteger(s)", "DecimalToFloat(s)"]
    lines = ["float kfsrate;", "", "float kfsmix(string s, int n) {", "  float a, b;", "  int i;", "  b = 0.5;",
             "  for (i = 0; i < n; i++) {"]
    for _ in range(rng.randint(2, 5)):
        target = rng.choice(["a", "kfsrate"])
        lines.append("    %s = %s;" % (target, rng.choice(values)))
        lines.append("    b = b * 0.5 + %s * %d.25;" % (target, rng.randint(0, 3)))
    lines += ["  }", "  return b;", "}", ""]
    loop = ["  x = 0.0;", "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 90),
            "    s = FormatString(\"%%d\", c0 * %d - %d);" % (rng.randint(1, 999), rng.randint(0, 500))]
    for _ in range(rng.randint(1, 3)):
        loop.append("    y = %s;" % rng.choice(values))
        loop.append("    x = x * 0.5 + y;")
    loop += ["    x = x + kfsmix(s, c0 %% %d);" % rng.randint(2, 6), "  }",
             "  printf(\"kfloat %.4f %.4f\\n\", x, kfsrate);", "  s = \"\";", "  x = 1.0;", "  y = 0.5;"]
    return lines, loop


def k_call_element_stores_function(seed):
    """A user call's int result stored straight into an element where the
    callee stores a global (called through its record): int, dword and
    qword arrays, global and a function's own, of one and two axes, by a
    local, a literal, a global the callee moves and arithmetic, plain and
    compound stores; now and then the callee moves the global subscript
    past the array's end (the store's error). Made from a generator of its
    own, so that the rest of each seed's program stays as it was. Returns
    its lines and main's loop."""
    rng = random.Random(seed * 7100063 + 131)
    size = rng.randint(3, 9)
    past = rng.random() < 0.1
    lines = [
        "int kcei[%d];" % size,
        "dword kced[%d];" % size,
        "qword kceq[%d];" % size,
        "int kceg[%d][3];" % size,
        "int kceseed;",
        "int kceat;",
        "",
        "int kcenext(int range) {",
        "  kceseed = (kceseed * %d + %d) %% 65537;" % (rng.randint(3, 99), rng.randint(1, 99)),
        "  return kceseed %% range - %d;" % rng.randint(0, 3),
        "}",
        "",
        "int kcemove(int by) {",
        "  kceat = (kceat + by) %% %d;" % (size + (3 if past else 0)),
        "  return kceat * 10 + kceseed % 7;",
        "}",
        "",
        "int kcefill(int n) {",
        "  int own[%d];" % size,
        "  int i, t;",
        "  t = 0;",
        "  for (i = 0; i < n; i++) {",
    ]
    for _ in range(rng.randint(3, 7)):
        target = rng.choice(["kcei[i %% %d]" % size, "kced[(i + 1) %% %d]" % size, "kceq[%d]" % rng.randint(0, size - 1),
                             "kceg[i %% %d][i %% 3]" % size, "own[(i * 3) %% %d]" % size, "kcei[kceat]",
                             "own[i %% %d]" % size])
        op = rng.choice(["=", "=", "=", "+="])
        call = rng.choice(["kcenext(%d)" % rng.randint(2, 50), "kcemove(%d)" % rng.randint(1, 4)])
        lines.append("    %s %s %s;" % (target, op, call))
        lines.append("    t = (t * 3 + %s) %% 1000003;" % target)
    lines += ["  }", "  return t;", "}", ""]
    loop = ["  kceseed = %d;" % rng.randint(0, 99), "  kceat = 0;", "  t = 0;",
            "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 80),
            "    t = (t + kcefill(c0 %% %d)) %% 1000003;" % rng.randint(3, 9), "  }",
            "  printf(\"kcall %d %d %u\\n\", t, kcei[0], kced[1]);"]
    return lines, loop


def c_float_builtins_function(seed):
    """Built-ins' values as operands of float arithmetic (ints, a place
    found, a number read from a text another built-in cut out, a dword's
    and a qword's, a float's, one that sets the last error), in stores into
    float locals, a float global and float elements and in tests; user
    calls' int, dword, qword and float values stored straight into float
    and int elements and locals of the other type; and FormatString's texts
    given floats (locals, the global, literals, arithmetic over them)
    appended onto a text. Now and then a float divided by a length that
    comes to 0 (the division's error). Made from a generator of its own, so
    that the rest of each seed's program stays as it was. Returns its lines
    and main's loop."""
    rng = random.Random(seed * 9100019 + 173)
    zero = rng.random() < 0.1
    texts = ["\"cash|bank|%d|till\"" % rng.randint(0, 99999), "\"rent|loan|-%d|fee\"" % rng.randint(0, 999),
             "\"a|b|0x1F|c\"", "\"x|y|12z|w\""]
    values = ["GetStringLength(e)", "FindInString(e, \"|\", 0)", "TextToInteger(GetStringSegment(e, b + 1, c - b - 1))",
              "Swap32Word(0x80 + n)", "Make64Word(0x80000000 + n, %d)" % rng.randint(0, 9), "DecimalToFloat(\"%d.25\")" % rng.randint(0, 9),
              "SquareRoot(r * r + %d.0)" % rng.randint(1, 9), "TextToInteger(\"12z\")"]
    ops = ["+", "-"]
    lines = ["float cfgl;", "float cfel[8];", "float cfkeyed[];", "int cfint[8];", "",
             "int cfi(int x) {", "  return x * %d - %d;" % (rng.randint(1, 9), rng.randint(0, 50)), "}", "",
             "float cff(float x) {", "  return x * 0.5 - %d.25;" % rng.randint(0, 3), "}", "",
             "dword cfd(int x) {", "  return 0xFFFFFFF0 + x %% %d;" % rng.randint(2, 15), "}", "",
             "qword cfq(int x) {", "  return 0x8000000000000000 + x;", "}", "",
             "float cfmix(string e, int n) {", "  float r, own[8];", "  string out;", "  int b, c, k;",
             "  r = 0.5;", "  b = FindInString(e, \"|\", FindInString(e, \"|\", 0) + 1);",
             "  c = FindInString(e, \"|\", b + 1);", "  for (k = 0; k < %d; k++) {" % rng.randint(3, 12)]
    for _ in range(rng.randint(3, 7)):
        target = rng.choice(["r", "cfgl", "cfel[k % 8]", "own[(k + n) % 8]", "cfkeyed[\"k\"]"])
        lines.append("    %s = %s %s %s * 0.5 %s %d.5;" % (target, rng.choice(values), rng.choice(["+", "-"]), target,
                                                         rng.choice(ops), rng.randint(0, 4)))
        lines.append("    r = r * 0.5 + %s / %d.0;" % (target, rng.randint(1, 1000)))
    for _ in range(rng.randint(2, 5)):
        target = rng.choice(["own[k % 8]", "cfel[(k + 1) % 8]", "cfint[k % 8]", "b", "r", "cfkeyed[\"q\"]"])
        call = rng.choice(["cfi(k + n)", "cff(k * 1.5)", "cfd(k)", "cfq(n)"])
        if target in ("b", "cfint[k % 8]") and call == "cfq(n)":
            call = "cfi(n)"
        if target == "b":
            lines.append("    b = %s %% 9 + 1;" % call if call != "cff(k * 1.5)" else "    b = cff(k * 1.5);")
            lines.append("    b = b % 9 + 1;")
            lines.append("    c = b + 2;")
        else:
            lines.append("    %s = %s;" % (target, call))
        lines.append("    r = r * 0.25 + %s;" % target)
    lines.append("    if (GetStringLength(e) / %d.0 > %d.5) {" % (rng.randint(1, 4), rng.randint(1, 9)))
    lines.append("      r = r + 0.5;")
    lines.append("    }")
    for _ in range(rng.randint(1, 3)):
        lines.append("    out += FormatString(\"%s\", %s);" % rng.choice([
            ("%.2f|%d", "r * 0.5 + 1.0, k"), ("%-6s %8.3f", "e, cfgl"), ("%.1f %.2f", "r, 2.5"),
            ("%.3f;", "r / 4.0 - cfgl"), ("%g", "own[0]")]))
    lines.append("    r = r + GetStringLength(out) * 0.001;")
    if zero:
        lines.append("    r = r + 1.0 / (GetStringLength(e) - %d);" % rng.randint(0, 30))
    lines += ["  }", "  return r + cfel[1] + own[2] + cfint[3];", "}", ""]
    loop = ["  x = 0.0;", "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(20, 70),
            "    x = x * 0.5 + cfmix(%s, c0 %% %d);" % (rng.choice(texts), rng.randint(2, 9)),
            "    y = cfmix(%s, c0);" % rng.choice(texts), "    x = x + y * 0.001;", "  }",
            "  printf(\"cfloat %.4f %.4f %.3f %d\\n\", x, cfgl, cfel[1], cfint[3]);", "  x = 1.0;", "  y = 0.5;"]
    return lines, loop


def n_element_chars_function(seed):
    """Characters of string array elements ("nnames[at][p]") read in int
    statements, if and while tests and compound stores: of a global array of
    one axis and of two and of a local one, at positions inside the texts,
    past their ends and of elements never set, while the texts change in the
    loop; and texts stored into and read from elements whose subscript is an
    int global. Made from a generator of its own, so that the rest of each
    seed's program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 7368787 + 419)
    size = rng.randint(2, 6)
    texts = ["", "a", "xyz", "alpha", "Zebra-12", "0123456789"]
    ops = ["==", "!=", "<", ">", "<=", ">="]
    lines = [
        "string nnames[%d];" % size,
        "string ngrid[2][%d];" % size,
        "int nat;",
        "",
        "int nchars(int n) {",
        "  string mine[%d];" % size,
        "  int i, at, p, t;",
        "  t = 0;",
        "  for (i = 0; i < n; i++) {",
        "    at = i %% %d;" % size,
        "    p = i %% %d;" % rng.randint(2, 12),
    ]
    for step in range(rng.randint(5, 10)):
        kind = rng.choice(["sum", "test", "while", "compound", "store", "grid", "mine", "global"])
        if kind == "sum":
            lines.append("    t = (t * %d + nnames[at][p] + mine[(at + 1) %% %d][%d] + i) %% 1000003;"
                         % (rng.randint(2, 37), size, rng.randint(0, 9)))
        elif kind == "test":
            lines += ["    if (nnames[at][%d] %s %d) {" % (rng.randint(0, 4), rng.choice(ops), rng.choice([0, 48, 97, 108])),
                      "      t += %d;" % (step + 1),
                      "    }"]
        elif kind == "while":
            lines += ["    while (ngrid[%d][at][p] > %d && t < %d) {" % (rng.randint(0, 1), rng.choice([0, 60, 100]), rng.randint(1, 5000)),
                      "      t += %d;" % rng.randint(1, 900),
                      "    }"]
        elif kind == "compound":
            lines.append("    t %s ngrid[1][at][%d] * %d;" % (rng.choice(["+=", "-=", "^="]), rng.randint(0, 6), rng.randint(1, 5)))
        elif kind == "store":
            lines.append("    nnames[(at + %d) %% %d] = \"%s\" + nnames[at];" % (rng.randint(1, 3), size, rng.choice(texts[:4])))
            lines += ["    if (GetStringLength(nnames[at]) > %d) {" % rng.randint(8, 30),
                      "      nnames[at] = \"%s\";" % rng.choice(texts),
                      "    }"]
        elif kind == "global":
            lines += ["    nat = (at + %d) %% %d;" % (rng.randint(0, 3), size),
                      rng.choice(["    nnames[nat] = mine[at];",
                                  "    nnames[nat] = \"%s\" + nnames[at];" % rng.choice(texts[:4]),
                                  "    mine[at] = nnames[nat] + \"-\";",
                                  "    ngrid[1][at] = nnames[nat];"]),
                      "    if (GetStringLength(nnames[at]) > 20) {",
                      "      nnames[at] = \"\";",
                      "    }"]
        elif kind == "grid":
            lines.append("    ngrid[i %% 2][at] = nnames[(at + 1) %% %d];" % size)
        else:
            lines.append("    mine[at] = ngrid[1][(at + %d) %% %d];" % (rng.randint(0, 2), size))
    lines += [
        "  }",
        "  printf(\"nchars [%s] [%s]\\n\", nnames[0], mine[0]);",
        "  return t;",
        "}",
        "",
    ]
    loop = []
    for k in range(size):
        loop.append("  nnames[%d] = \"%s\";" % (k, rng.choice(texts)))
        if rng.random() < 0.7:
            loop.append("  ngrid[%d][%d] = \"%s\";" % (rng.randint(0, 1), k, rng.choice(texts)))
    loop.append("  printf(\"nchars %%d\\n\", nchars(%d));" % rng.randint(20, 90))
    return lines, loop


def h_compare_returns_function(seed):
    """Comparisons of texts returned from int, dword and qword functions
    (alone, or in int arithmetic of the return), every operator, the sides
    a text parameter, a string local or global, a literal, elements of a
    global list by a parameter's subscript, a join and a built-in's text
    (a segment of a parameter, a formatted text); and a line cut at its
    commas into a global list by an int global subscript, each field a
    built-in's text. Made from a generator of its own, so that the rest of
    each seed's program stays as it was. Returns its lines and main's
    loop."""
    rng = random.Random(seed * 104729 + 211)
    ops = ["==", "!=", "<", ">", "<=", ">="]
    words = ["", "a", "ab", "abc", "b", "ba", "abcdefgh"]
    call = lambda: rng.choice([
        "GetStringSegment(hp, %s, %s)" % (rng.choice(["0", "1", "k % 3"]), rng.choice(["1", "2", "k % 4", "9"])),
        "FormatString(\"%s%%d\", k %% 3)" % rng.choice(["", "a", "ab"]),
        "MakeLowerCase(hq)"])
    side = lambda: rng.choice(["hp", "hq", "hl", "hg", "hlist[k % 4]", "\"%s\"" % rng.choice(words),
                               "hp + \"%s\"" % rng.choice(words), call(), call()])
    compared = lambda: "%s %s %s" % (side(), rng.choice(ops), side())
    lines = ["string hg;", "string hlist[4];", "string hfields[6];", "int hcount;", ""]
    names = []
    for n in range(rng.randint(3, 6)):
        kind = rng.choice(["int", "int", "dword", "qword"])
        name = "hret%d" % n
        names.append(name)
        value = compared()
        if kind == "int" and rng.random() < 0.3:
            value = "(%s) + (%s) * 2" % (compared(), compared())
        lines += ["%s %s(string hp, string hq, int k) {" % (kind, name), "  string hl;",
                  "  hl = \"%s\";" % rng.choice(words)]
        if rng.random() < 0.4:
            lines += ["  if (k %% %d == 1) {" % rng.randint(2, 4), "    return %s;" % compared(), "  }"]
        lines += ["  return %s;" % value, "}", ""]
    lines += ["void hsplit(string line) {", "  int start, at;", "  hcount = 0;", "  start = 0;", "  while (hcount < 5) {",
              "    at = FindInString(line, \",\", start);", "    if (at < 0) {",
              "      hfields[hcount] = GetStringSegment(line, start, GetStringLength(line) - start);",
              "      hcount++;", "      return;", "    }",
              "    hfields[hcount] = %s;" % rng.choice(["GetStringSegment(line, start, at - start)",
                                                    "FormatString(\"<%s>\", GetStringSegment(line, start, at - start))"]),
              "    hcount++;", "    start = at + 1;", "  }", "}", ""]
    loop = ["  hg = \"%s\";" % rng.choice(words)]
    for i in range(4):
        loop.append("  hlist[%d] = \"%s\";" % (i, rng.choice(words)))
    loop += ["  t = 0;", "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(10, 30)]
    for name in names:
        loop.append("    t = (t * 3 + %s(GetStringSegment(\"abcab\", c0 %% 3, c0 %% 4), \"%s\", c0)) %% 1000003;"
                    % (name, rng.choice(words)))
    loop += ["    hsplit(FormatString(\"%d,a%d,,bc,%d\", c0, c0 % 3, c0 * 7));",
             "    t = (t + hcount + GetStringLength(hfields[c0 % 4])) % 1000003;", "  }",
             "  printf(\"hret %d %s %s\\n\", t, hfields[0], hfields[3]);"]
    return lines, loop


def l_tree_walker_function(seed):
    """A recursive walker over a small tree of int lists with a switch on
    each node's kind and calls of itself in if, elseif and while tests and
    in returns dividing by them, and two functions calling each other in
    their tests; the walks start from roots in an order of the seed's, so
    that the walker's branches are first taken by shallow calls or inside a
    deep descent. Made from a generator of its own, so that the rest of each
    seed's program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 7368787 + 89)
    size = rng.randint(12, 30)
    lines = ["int lwkind[%d];" % size, "int lwval[%d];" % size, "int lwleft[%d];" % size, "int lwright[%d];" % size,
             "int lwcalls;", "",
             "int lwwalk(int n) {", "  int v;", "  lwcalls++;", "  switch (lwkind[n]) {", "  case 0:",
             "    return lwval[n];", "  case 1:",
             "    if (lwwalk(lwleft[n]) %s %d) {" % (rng.choice([">", "<", "=="]), rng.randint(0, 9)),
             "      return lwwalk(lwright[n]) + %d;" % rng.randint(1, 5), "    }", "    return 0 - lwval[n];",
             "  case 2:", "    v = lwwalk(lwleft[n]);",
             "    if (lwwalk(lwright[n]) %% 3 == %d) {" % rng.randint(0, 2), "      return v * 2 % 1000;",
             "    } elseif (lwwalk(lwright[n]) != v) {", "      return v - 1;", "    }", "    return v;",
             "  case 3:", "    v = 0;", "    while (lwwalk(lwleft[n]) > v) {", "      v = v * 2 + 1;", "    }",
             "    return v %% %d;" % rng.randint(5, 50), "  case 4:", "    v = lwval[n] + %d;" % rng.randint(50, 99),
             "    return v %% ((lwwalk(lwleft[n]) %% 9 + 9) %% 9 + %d);" % rng.randint(1, 3), "  }",
             "  return lwval[n] % 7;", "}", "",
             "int lwodd(int n);", "",
             "int lweven(int n) {", "  if (n <= 0) {", "    return 1;", "  }",
             "  if (lwodd(n - 1) != 0) {", "    return 1;", "  }", "  return 0;", "}", "",
             "int lwodd(int n) {", "  if (n <= 0) {", "    return 0;", "  }",
             "  if (lweven(n - 1) == 1) {", "    return 1;", "  }", "  return 0;", "}", ""]
    loop = ["  for (c0 = 0; c0 < %d; c0++) {" % size, "    lwkind[c0] = (c0 * %d + %d) %% 5;" % (rng.randint(1, 7), rng.randint(0, 4)),
            "    lwval[c0] = c0 * %d %% 11;" % rng.randint(1, 9), "    lwleft[c0] = c0 * 2 + 1;", "    lwright[c0] = c0 * 2 + 2;",
            "    if (c0 * 2 + 2 >= %d) {" % size, "      lwkind[c0] = 0;", "    }", "  }"]
    roots = list(range(size))
    rng.shuffle(roots)
    if rng.random() < 0.5:
        roots = [0] + roots
    lines[0:0] = ["int lwroot[%d];" % len(roots)]
    loop += ["  lwroot[%d] = %d;" % (at, root) for at, root in enumerate(roots)]
    loop += ["  t = 0;", "  for (c0 = 0; c0 < %d; c0++) {" % (len(roots) * rng.randint(6, 12)),
             "    k = lwroot[c0 %% %d];" % len(roots),
             "    t = (t * 7 + lwwalk(k) + lweven(c0 %% %d)) %% 1000003;" % rng.randint(3, 60),
             "  }", "  printf(\"tree walks %d %d\\n\", t, lwcalls);"]
    # (Its own function, so that main grows by one statement alone.)
    lines += ["void lwrun() {", "  int t, k, c0;"] + loop + ["}", ""]
    return lines, ["  lwrun();"]


def x_self_operands_function(seed):
    """A recursive walker over a small tree of int lists whose returns take
    its own calls' values as any operand: a remainder or quotient by an
    expression between two calls of itself, a call's value given to another
    call of itself, comparisons over the calls; a float walker dividing
    likewise. A node's kind changes late in the walks, so that the way out
    past the switch's cases is first taken long after the code is made.
    Made from a generator of its own, so that the rest of each seed's
    program stays as it was. Returns its lines and main's loop."""
    rng = random.Random(seed * 1299709 + 61)
    size = rng.randint(12, 30)
    ops = [rng.choice(["%", "/"]) for _ in range(3)]
    lines = ["int xwkind[%d];" % size, "int xwval[%d];" % size, "int xwleft[%d];" % size, "int xwright[%d];" % size, "",
             "int xwwalk(int n) {", "  switch (xwkind[n]) {", "  case 0:", "    return xwval[n];", "  case 1:",
             "    return xwwalk(xwleft[n]) %s (xwval[n] %% %d + 1) + xwwalk(xwright[n]);" % (ops[0], rng.randint(3, 9)),
             "  case 2:",
             "    return xwwalk(%d - (xwwalk(xwleft[n]) %% 3 + 3) %% 3) * %d - xwwalk(xwright[n]) %s (n + 1);"
             % (size - 1, rng.randint(1, 4), ops[1]),
             "  case 3:",
             "    return (xwwalk(xwleft[n]) < xwwalk(xwright[n])) + (xwwalk(xwright[n]) %s (xwval[n] + 2) == %d);"
             % (ops[2], rng.randint(0, 3)),
             "  }", "  return xwval[n] - %d;" % rng.randint(1, 9), "}", "",
             "float xwf(int n) {", "  switch (xwkind[n]) {", "  case 0:", "    return xwval[n] * 0.5;", "  case 1:",
             "    return xwf(xwleft[n]) / (xwval[n] + 1.0) + xwf(xwright[n]);", "  }",
             "  return (xwf(xwleft[n]) < xwf(xwright[n])) * 1.5 - 0.25;", "}", ""]
    late = rng.randint(10, 60)
    loop = ["  for (c0 = 0; c0 < %d; c0++) {" % size, "    xwkind[c0] = (c0 * %d + %d) %% 4;" % (rng.randint(1, 7), rng.randint(0, 3)),
            "    xwval[c0] = c0 * %d %% 13;" % rng.randint(1, 9), "    xwleft[c0] = c0 * 2 + 1;", "    xwright[c0] = c0 * 2 + 2;",
            "    if (c0 * 2 + 2 >= %d) {" % size, "      xwkind[c0] = 0;", "    }", "  }",
            "  t = 0;", "  x = 0.0;", "  for (c0 = 0; c0 < %d; c0++) {" % (late + rng.randint(20, 60)),
            "    if (c0 == %d) {" % late, "      xwkind[%d] = 7;" % rng.randint(0, size // 2 - 2), "    }",
            "    t = (t * 7 + xwwalk(c0 %% %d)) %% 1000003;" % size, "    x = x + xwf(c0 %% %d);" % size,
            "  }", "  printf(\"self operands %d %.4f\\n\", t, x);"]
    lines += ["void xwrun() {", "  int t, c0;", "  float x;"] + loop + ["}", ""]
    return lines, ["  xwrun();"]


def q_call_ways_function(seed):
    """The ways a call or a built-in's site is chosen: segments of a string
    global stored into a local or given to a later built-in (the global
    changed between reads); int calls in if and while tests compared with
    ints and floats, at main's top level and in functions, of a callee that
    hands over at a statement first reached long after its code is made
    (and changes the global the segments read); and int functions given
    floats for their float parameters. Made from a generator of its own,
    so that the rest of each seed's program stays as it was. Returns its
    lines and main's loop."""
    rng = random.Random(seed * 104729 + 173)
    late = rng.randint(40, 200)
    words = ["abcdefghij", "xy", "", "0123456789abcdef", "q"]
    lines = ["string qwalpha;", "int qwseed;", "int qwcalls;", "",
             "int qwrand(int range) {", "  qwcalls++;",
             "  qwseed = (qwseed * 1103515245 + 12345) & 0x7FFFFFFF;",
             "  if (qwcalls > %d && qwseed %% %d == 0) {" % (late, rng.randint(3, 9)),
             "    qwalpha = \"%s\" + GetStringSegment(qwalpha, 1, %d);" % (rng.choice(words), rng.randint(0, 12)),
             "  }", "  return (qwseed >> 8) % range;", "}", ""]
    compare = lambda: rng.choice(["<", ">", "<=", ">=", "==", "!="])
    lines += ["int qwscore(float lead, int home) {", "  float chance;", "  int k, n;",
              "  chance = 0.3 + lead / %d.0;" % rng.choice([100, 400, 4000]),
              "  if (home) {", "    chance += 0.05;", "  }", "  n = 0;",
              "  for (k = 0; k < %d; k++) {" % rng.randint(2, 6),
              "    if (qwrand(1000) %s chance * 1000.0) {" % compare(), "      n++;", "    }",
              "    if (qwrand(%d) %s %d) {" % (rng.randint(2, 9), compare(), rng.randint(0, 5)), "      n += 2;", "    }",
              "  }", "  return n;", "}", "",
              "int qwpair(int a, float b) {", "  if (b %s 0.0) {" % compare(), "    return a * 2;", "  }",
              "  return a - 1;", "}", "",
              "string qwcut(int at, int count) {", "  string piece;",
              "  piece = GetStringSegment(qwalpha, at, count);", "  return piece + \"|\";", "}", ""]
    loop = ["  qwalpha = \"%s\";" % rng.choice(words[:2] + words[3:]), "  qwseed = %d;" % rng.randint(1, 999),
            "  t = 0;", "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(60, 300),
            "    u = GetStringSegment(qwalpha, c0 %% %d, %s);" % (rng.randint(1, 20), rng.choice(["1", "3", "c0 % 5", "-1"])),
            "    t = (t * 3 + GetStringLength(u) + GetStringLength(GetStringSegment(qwalpha, c0 % 7, 2))) % 1000003;",
            "    if (qwrand(%d) %s %s) {" % (rng.randint(1, 50), compare(), rng.choice(["10", "c0 % 9", "4.5", "x * 3.0"])),
            "      t = (t + qwscore((c0 %% 11 - 5) * %s, c0 & 1)) %% 1000003;" % rng.choice(["7.5", "0.25", "x"]),
            "    }",
            "    while (qwrand(4) > %d) {" % rng.randint(1, 3), "      t++;", "    }",
            "    t = (t + qwpair(c0, c0 * 0.5 - %d.0) + GetStringLength(qwcut(c0 %% 9, c0 %% 4))) %% 1000003;"
            % rng.randint(0, 80),
            "  }", "  printf(\"qways %d %d %s %s\\n\", t, qwcalls, u, qwalpha);"]
    return lines, loop


def k_later_axis_keys_function(seed):
    """Keys read again on a later axis of int and string tables in one
    statement (the key there or not, its int subscripts worked out or
    literal), and ArrayGetKeyName's text in joins, at positions past the
    keys too, the last error read after; keys made and dropped between.
    Returns its lines and main's loop."""
    rng = random.Random(seed * 1000039 + 47)
    lines = [
        "int klcounts[][];",
        "string klnames[][];",
        "int klstock[];",
        "",
        "int klater(int n) {",
        "  int i, j, x, h;",
        "  string k, s;",
        "  h = 0;",
        "  for (i = 0; i < n; i++) {",
        "    j = i %% %d;" % rng.randint(1, 3),
        "    k = FormatString(\"q%%d\", (i * %d) %% %d);" % (rng.randint(1, 5), rng.randint(2, 9)),
    ]
    for step in range(rng.randint(4, 8)):
        kind = rng.choice(["twice", "arith", "test", "names", "keyname", "keyjoin", "store", "clear", "nested"])
        if kind == "twice":
            lines.append("    x = klcounts[j][k] + klcounts[%s][k];" % rng.choice(["j", "1 - j % 2", "0", "i % 2"]))
        elif kind == "arith":
            lines.append("    x = klcounts[j][k] * %d - klcounts[j][k] + klcounts[0][k];" % rng.randint(1, 4))
        elif kind == "test":
            lines += ["    if (klcounts[j][k] + klcounts[%d][k] > %d) {" % (rng.randint(0, 2), rng.randint(0, 6)),
                      "      h = h + 3;", "    }"]
        elif kind == "names":
            lines += ["    if (klnames[j][k] %s klnames[%d][k]) {" % (rng.choice(["==", "!=", "<"]), rng.randint(0, 2)),
                      "      h = h + 5;", "    }"]
        elif kind == "keyname":
            lines.append("    s = \"%s\" + ArrayGetKeyName(klstock, i %% %d);" % (rng.choice(["k:", "", "<"]), rng.randint(1, 7)))
            lines.append("    h = h + GetStringLength(s) + GetLastError() % 13;")
        elif kind == "nested":
            lines.append("    x = klstock[%s] + GetLastError();" % rng.choice([
                "MakeLowerCase(GetStringSegment(k, 0, %d))" % rng.randint(1, 4),
                "MakeUpperCase(GetStringSegment(k, 0, 9))",
                "GetStringSegment(MakeLowerCase(k), 0, %d)" % rng.randint(1, 3)]))
        elif kind == "keyjoin":
            lines.append("    s = ArrayGetKeyName(klcounts, j) + \"/\" + ArrayGetKeyName(klcounts, j, 1) + s;")
            lines.append("    h = h + GetStringLength(s) + GetLastError() % 11;")
        elif kind == "store":
            lines += ["    if (i %% %d == 0) {" % rng.randint(2, 7),
                      rng.choice(["      klcounts[j][k] = i;", "      klnames[j][k] = \"n%d\";" % rng.randint(0, 3),
                                  "      klstock[k] = i;"]),
                      "    }"]
        else:
            lines += ["    if (i %% %d == %d) {" % (rng.randint(10, 30), rng.randint(0, 9)),
                      "      ArrayClear(%s);" % rng.choice(["klstock", "klcounts"]), "    }"]
        lines.append("    h = (h * 7 + x + GetStringLength(s)) % 100003;")
    lines += [
        "  }",
        "  printf(\"klater %d %d %d %d\\n\", n, h, ArrayGetAxisDepth(klcounts, 1), ArrayGetAxisDepth(klstock));",
        "  return h;",
        "}",
        "",
    ]
    loop = [
        "  klcounts[0][\"q1\"] = 4;",
        "  klcounts[1][\"q2\"] = 9;",
        "  klnames[1][\"q1\"] = \"n1\";",
        "  klstock[\"q3\"] = 2;",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(8, 14),
        "    t = (t + klater(c0 * %d)) %% 1000003;" % rng.randint(2, 6),
        "  }",
        "  printf(\"klater %d %d\\n\", t, ArrayGetAxisDepth(klcounts, 1));",
    ]
    return lines, loop


def c_held_callee_ends_function(seed):
    """Held int and void calls (texts they only read, ints) whose callees
    end otherwise than by their plain return at late calls: branches first
    taken one at a time at late turns, whose statements go to the executor
    in the middle of the callee and enter a loop of it on the machine again
    (its code made anew each time, a sweep of older code among them); a
    callee holding held calls of its own; a recursion through held calls;
    a void callee storing into a global. Made from a generator of its own,
    so that the rest of each seed's program stays as it was. Returns its
    lines and main's loop."""
    rng = random.Random(seed * 49979687 + 401)
    late = [rng.randint(8, 20), rng.randint(21, 34), rng.randint(35, 48)]
    lines = [
        "int chsum;",
        "string chg;",
        "string chl;",
        "",
        "int chlate(string s, int i) {",
        "  int k, w;",
        "  k = GetStringLength(s) + i %% %d;" % rng.randint(2, 7),
    ]
    for n, turn in enumerate(late):
        lines += [
            "  if (i == %d || i > %d) {" % (turn, turn + rng.randint(2, 9)),
            "    w = 0;",
            "    while (w < %d) {" % rng.randint(2, 5),
            "      k = k + GetStringLength(FormatString(\"%%d%s\", w * i));" % ("-" * n),
            "      w++;",
            "    }",
            "  }",
        ]
    lines += [
        "  return k;",
        "}",
        "",
        "int chinner(string s, int i) {",
        "  return GetStringLength(s) * (i %% %d);" % rng.randint(3, 9),
        "}",
        "",
        "int chouter(string s, int i) {",
        "  return chinner(s, i) + chinner(s, i + 1) - chlate(s, i) %% %d;" % rng.randint(3, 11),
        "}",
        "",
        "void chnote(string s, int k) {",
        "  chsum = (chsum * 3 + GetStringLength(s) + k) % 1000003;",
        "}",
        "",
        "int chdeep(string s, int n) {",
        "  if (n <= 0) {",
        "    return GetStringLength(s);",
        "  }",
        "  return chdeep(s, n - 1) + %d;" % rng.randint(1, 4),
        "}",
        "",
    ]
    given = lambda: rng.choice(["chg", "chl", "\"ab\"", "\"\""])
    calls = [
        lambda: "    t = (t + chlate(%s, c0)) %% 1000003;" % given(),
        lambda: "    t = (t + chouter(%s, c0)) %% 1000003;" % given(),
        lambda: "    chnote(%s, t %% %d);" % (given(), rng.randint(5, 50)),
        lambda: "    t = (t + chdeep(%s, c0 %% %d)) %% 1000003;" % (given(), rng.randint(2, 7)),
    ]
    loop = [
        "  chg = \"%s\";" % rng.choice(["g", "", "a global text longer than sixteen"]),
        "  chl = \"%s\";" % rng.choice(["abc", "another text past sixteen"]),
        "  chsum = 0;",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(50, 70),
        "    t = (t + chlate(chl, c0)) % 1000003;",
    ]
    for _ in range(rng.randint(2, 4)):
        loop.append(rng.choice(calls)())
    loop += [
        "  }",
        "  printf(\"cheld %d %d\\n\", t, chsum);",
    ]
    return lines, loop


def u_float_call_texts_function(seed):
    """Float and int functions of a statement of numbers given built-ins'
    texts (two of them, one beside a variable, around an int, a separator
    found or not), with other built-ins between, and string functions given
    float and int arithmetic worked out by their statement, their texts
    stored into a local and a global. Now and then the second built-in is
    given a start that turns negative (its error, after the first has kept
    its text), or a divisor of float arithmetic comes to 0.0 in the callee.
    Made from a generator of its own. Returns its lines, main's loop and
    whether the loop may end the program (main runs it last then, else
    first: most programs end in an error of another loop)."""
    rng = random.Random(seed * 9100043 + 211)
    failing = rng.random() < 0.1
    dividing = rng.random() < 0.1
    words = ["\"km/h\"", "\"m/s\"", "\"mile\"", "\"/s\"", "\"yd/\"", "\"ft/min\"", "\"\""]
    statements = [
        "    top = ufr(GetStringSegment(from, 0, a), GetStringSegment(to, 0, b));",
        "    top = ufr(GetStringSegment(from, a + 1, 99), to);",
        "    top = ufr(GetStringSegment(from, 0, %d), FormatString(\"%%d:%%s\", i, to));" % rng.randint(0, 4),
        "    top = top * 0.5 + ufr(TrimString(from), GetStringSegment(to, 0, GetStringLength(to) - 1));",
        "    n = ufi(GetStringSegment(from, 0, a), i %% %d, GetStringSegment(to, 0, b));" % rng.randint(2, 9),
        "    top = top + ufi(GetStringSegment(to, 0, 2), i, GetStringSegment(from, 1, 2)) * 0.25;",
        "    answer = ufs(i / %d.0 + top, n, to);" % rng.randint(2, 9),
        "    ufgs = ufs(top * 0.5 - i, i * 3 + n, from);",
        "    answer = ufs(i * 0.25, i, GetStringSegment(to, 0, 1));",
    ]
    lines = ["string ufgs;", "",
             "float ufr(string from, string to) {",
             "  return GetStringLength(from) * 1.5 + GetStringLength(to) - %d.25;" % rng.randint(0, 3), "}", "",
             "int ufi(string a, int n, string b) {",
             "  if (a == b) {", "    return n;", "  }",
             "  return GetStringLength(a) * n + GetStringLength(b);", "}", "",
             "string ufs(float x, int n, string t) {",
             ("  return FormatString(\"%%.3f/%%d/%%s\", n / (x - %d.0), n, t);" % rng.randint(5, 40)) if dividing else
             "  return FormatString(\"%.3f/%d/%s\", x * 0.5, n, t);", "}", "",
             "float ufrun(int count) {",
             "  int i, a, b, n;", "  float top, total;", "  string from, to, answer;",
             "  total = 0.0;", "  top = 0.0;", "  n = 1;", "  answer = \"\";", "  ufgs = \"\";",
             "  for (i = 0; i < count; i++) {"]
    picks = [rng.choice(words) for _ in range(4)]
    lines += ["    from = %s;" % picks[0], "    to = %s;" % picks[1],
              "    if (i %% %d == 0) {" % rng.randint(2, 5), "      from = %s;" % picks[2], "    }",
              "    if (i %% %d == 1) {" % rng.randint(2, 5), "      to = %s;" % picks[3], "    }",
              "    a = FindInString(from, \"/\");", "    b = FindInString(to, \"/\");"]
    for _ in range(rng.randint(3, 6)):
        lines.append(rng.choice(statements))
    if failing:
        lines.append("    top = top + ufr(GetStringSegment(from, 0, 1), GetStringSegment(to, %d - i, 1));"
                     % rng.randint(20, 120))
    lines += ["    total = total * 0.5 + top + n + GetStringLength(answer) * 0.01 + GetStringLength(ufgs) * 0.001;",
              "  }", "  return total;", "}", ""]
    loop = ["  x = ufrun(%d);" % rng.randint(70, 160),
            "  printf(\"ufloat %.4f %s\\n\", x, ufgs);", "  x = 1.0;"]
    return lines, loop, failing or dividing


def k_keyed_stores_function(seed):
    """A string function's text stored into a keyed element, joins stored
    into the keyed element they start from (or from another element of the
    array), long texts cut back, ArrayClear and ArrayGetKeyName between, in
    a global keyed array beside one of many keys. Returns its lines and
    main's loop."""
    rng = random.Random(seed * 1000033 + 91)
    lines = [
        "string kkstore[];",
        "int kkmany[];",
        "string kknames[6];",
        "",
        "string kkmake(int n) {",
        "  return FormatString(\"v%%d\", n %% %d);" % rng.randint(3, 17),
        "}",
        "",
        "int kkeyed(int n) {",
        "  int i, h;",
        "  string k, o, s;",
        "  h = 0;",
        "  s = \"\";",
        "  for (i = 0; i < n; i++) {",
        "    k = kknames[(i * %d) %% 6];" % rng.randint(1, 5),
        "    o = kknames[(i + %d) %% 6];" % rng.randint(1, 5),
    ]
    for step in range(rng.randint(4, 8)):
        kind = rng.choice(["store", "self", "other", "clear", "name", "cut", "many"])
        if kind == "store":
            lines.append("    kkstore[%s] = kkmake(i);" % rng.choice(["k", "o", "\"lit\""]))
        elif kind == "self":
            lines.append("    kkstore[k] = kkstore[k] + %s;" % rng.choice(["\"x\"", "k", "o + \".\"", "s"]))
        elif kind == "other":
            lines.append("    kkstore[k] = kkstore[o] + \"y\";")
        elif kind == "clear":
            lines += ["    if (i %% %d == %d) {" % (rng.randint(5, 20), rng.randint(0, 4)),
                      "      ArrayClear(%s);" % rng.choice(["kkstore", "kkstore", "kkmany"]), "    }"]
        elif kind == "name":
            lines.append("    s = ArrayGetKeyName(kkstore, i %% %d);" % rng.randint(1, 8))
            lines.append("    h = h + GetStringLength(s) + GetLastError() % 7;")
        elif kind == "cut":
            lines += ["    if (GetStringLength(kkstore[k]) > %d) {" % rng.randint(5, 40),
                      "      kkstore[k] = \"\";", "      h = h + 1;", "    }"]
        else:
            lines.append("    kkmany[FormatString(\"m%%d\", i %% %d)] = i;" % rng.randint(10, 60))
        lines.append("    h = (h * 7 + GetStringLength(kkstore[k])) % 100003;")
    lines += [
        "  }",
        "  printf(\"kkeyed %d %d %d %s\\n\", n, h, ArrayGetAxisDepth(kkstore), kkstore[\"lit\"]);",
        "  return h;",
        "}",
        "",
    ]
    names = ["red", "green", "blue", "gold", "a b", "z" * rng.randint(1, 79)]
    loop = ["  kknames[%d] = \"%s\";" % (n, name) for n, name in enumerate(names)] + [
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(8, 14),
        "    t = (t + kkeyed(c0 * %d)) %% 1000003;" % rng.randint(2, 6),
        "  }",
        "  printf(\"kkeyed %d %d\\n\", t, ArrayGetAxisDepth(kkstore));",
    ]
    return lines, loop


def r_frame_floats_function(seed):
    """String, int and float functions whose float parameters live in the
    frame their code takes at its entry (a built-in reads them after a user
    call), called from plain statements, statements of numbers, joins and
    themselves, and statements of numbers with two or three user calls, each
    given built-ins' texts. Now and then a callee divides by a float
    parameter that comes to 0.0. Made from a generator of its own. Returns
    its lines, main's loop and whether the loop may end the program."""
    rng = random.Random(seed * 9100057 + 223)
    dividing = rng.random() < 0.1
    words = ["\"km\"", "\"m/s\"", "\"mile\"", "\"\"", "\"ft\"", "\"a:b\""]
    statements = [
        "    answer = rffs(top, from, to);",
        "    answer = rffs(i / %d.0, to, from) + \"|\" + rffs(top * 0.5, from, \"x\");" % rng.randint(2, 9),
        "    answer = rffd(top + i, i %% %d);" % rng.randint(2, 5),
        "    n += rffi(i * 0.25, from) + 1;",
        "    top = top * 0.5 + rfff(top - i, to);",
        "    top += rffc(FormatString(\"%d\", i)) + rffr(TrimString(from), FormatString(\"%d:%s\", i, to));",
        "    n = n + rffm(GetStringSegment(from, 0, 2), to) - rffc(GetStringSegment(to, 0, 1)) +"
        " rffm(TrimString(to), GetStringSegment(from, 1, %d));" % rng.randint(1, 4),
    ]
    lines = ["float rffr(string from, string to) {",
             "  return GetStringLength(from) * 1.5 + GetStringLength(to) + %d.25;" % rng.randint(0, 3), "}", "",
             "int rffc(string t) {", "  return TextToInteger(GetStringSegment(t, 0, 1));", "}", "",
             "int rffm(string a, string b) {", "  return GetStringLength(a) * 10 + GetStringLength(b);", "}", "",
             "string rffs(float amount, string from, string to) {", "  float top;",
             "  top = rffr(from, to);",
             ("  return FormatString(\"%%.6g %%s\", top / (amount - %d.0), to);" % rng.randint(3, 30)) if dividing else
             "  return FormatString(\"%.6g %s\", amount * top, to);", "}", "",
             "string rffd(float amount, int depth) {", "  float top;", "  string inner;",
             "  top = rffr(\"ab\", \"c\");", "  if (depth <= 0) {",
             "    return FormatString(\"%.2f\", amount * top);", "  }",
             "  inner = rffd(amount / 2.0, depth - 1);",
             "  return FormatString(\"%.1f:\", amount) + inner;", "}", "",
             "int rffi(float amount, string unit) {", "  float top;", "  top = rffr(unit, unit);",
             "  return GetStringLength(FormatString(\"%.5g\", amount * top));", "}", "",
             "float rfff(float amount, string unit) {", "  float top;", "  top = rffr(unit, \"\");",
             "  amount = amount * 0.5 + top;",
             "  return DecimalToFloat(FormatString(\"%.3f\", amount), 1);", "}", "",
             "float rffrun(int count) {",
             "  int i, n;", "  float top, total;", "  string from, to, answer;",
             "  total = 0.0;", "  top = 0.5;", "  n = 1;", "  answer = \"\";",
             "  for (i = 0; i < count; i++) {"]
    picks = [rng.choice(words) for _ in range(3)]
    lines += ["    from = %s;" % picks[0], "    to = %s;" % picks[1],
              "    if (i %% %d == 0) {" % rng.randint(2, 5), "      to = %s;" % picks[2], "    }"]
    for _ in range(rng.randint(3, 6)):
        lines.append(rng.choice(statements))
    lines += ["    total = total * 0.5 + top + n + GetStringLength(answer) * 0.01;",
              "    top = top - (top / 8.0) * 8.0 + i % 7;",
              "  }", "  return total;", "}", ""]
    loop = ["  x = rffrun(%d);" % rng.randint(70, 160), "  printf(\"rframe %.4f\\n\", x);", "  x = 1.0;"]
    return lines, loop, dividing


def v2_keyed_last_errors_function(seed):
    """Keyed stores and reads whose key is a segment's or a case change's
    text beside readers (GetStringLength, FindInString, TextToInteger)
    before the key's call, after it, or as the value stored, the last error
    summed after each. Made from a generator of its own. Returns its lines
    and main's loop."""
    rng = random.Random(seed * 7000003 + 41)
    shapes = [
        "    vlk[GetStringSegment(k, 5, %s)] = i + FindInString(k, \"z\");",
        "    vlk[GetStringSegment(k, 5, %s)] = i + GetStringLength(k);",
        "    vlk[GetStringSegment(k, 5, %s)] += FindInString(k, \"z\");",
        "    vlk[MakeUpperCase(GetStringSegment(k, 5, %s))] = FindInString(k, \"a\") + TextToInteger(v);",
        "    vlf[GetStringSegment(k, 5, %s)] = FindInString(k, \"z\") * 0.5;",
        "    vlk[GetStringSegment(k, 5, %s)] = TextToInteger(v);",
        "    vlk[GetStringSegment(k, 5, FindInString(k, \"z\") + 3)] = i + 0 * %s;",
        "    vlk[GetStringSegment(k, 5, GetStringLength(k) - 5)] = i + 0 * %s;",
    ]
    lines = [
        "int vlk[];",
        "float vlf[];",
        "string vlnames[4];",
        "",
        "int vlast(int n) {",
        "  int i, h;",
        "  float f;",
        "  string k, v;",
        "  h = 0;",
        "  f = 0.0;",
        "  for (i = 0; i < n; i++) {",
        "    k = vlnames[(i * %d) %% 4];" % rng.randint(1, 3),
        "    v = GetStringSegment(\"7x1\", 0, 1 + i %% %d);" % rng.randint(2, 3),
    ]
    for step in range(rng.randint(3, 7)):
        count = rng.choice(["2", "99", "1", "i % 3 + 1"])
        lines.append(rng.choice(shapes) % count)
        lines.append("    h = (h * 31 + GetLastError()) % 1000003;")
        if rng.random() < 0.4:
            # (Read back by the same key, which the store above made.)
            lines.append("    h = (h + vlk[GetStringSegment(k, 5, 2)] + FindInString(k, \"m\")) % 1000003;")
            lines.append("    h = (h * 31 + GetLastError()) % 1000003;")
    lines += [
        "  }",
        "  printf(\"vlast %d %d %d\\n\", n, h, ArrayGetAxisDepth(vlk));",
        "  return h;",
        "}",
        "",
    ]
    names = ["item.lamp", "item.lz", "flag.door=open", "item.x"]
    loop = ["  vlnames[%d] = \"%s\";" % (n, name) for n, name in enumerate(names)] + [
        "  vlk[\"la\"] = 0;", "  vlk[\"lz\"] = 0;", "  vlk[\"do\"] = 0;", "  vlk[\"x\"] = 0;",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(6, 10),
        "    t = (t + vlast(c0 * %d)) %% 1000003;" % rng.randint(2, 6),
        "  }",
        "  printf(\"vlast %d\\n\", t);",
    ]
    return lines, loop


def x_keyed_call_orders_function(seed):
    """Statements of two or more keys made by segments' or case changes'
    calls (two axes of one element, elements of two arrays, a store's
    target and its value), beside readers before, between and after the
    keys' calls, the last error hashed after each: the last call in the
    statement's order leaves it. Made from a generator of its own. Returns
    its lines and main's loop."""
    rng = random.Random(seed * 7000003 + 43)
    shapes = [
        "    xk2[GetStringSegment(k, 0, 4)][GetStringSegment(k, 5, %s)] = i + FindInString(k, \"z\");",
        "    xk2[GetStringSegment(k, 5, %s)][GetStringSegment(k, 0, 4)] = i;",
        "    xk2[GetStringSegment(k, 0, 4)][GetStringSegment(k, FindInString(k, \".\"), %s)] = TextToInteger(v);",
        "    xk1[GetStringSegment(k, 5, %s)] = xk1[GetStringSegment(k, 0, 2)] + FindInString(k, \"m\");",
        "    h = (h + xk1[GetStringSegment(k, 0, 2)] + xk1[MakeLowerCase(GetStringSegment(k, 5, %s))]) %% 1000003;",
        "    xk1[GetStringSegment(k, 0, 2)] = xk1[GetStringSegment(k, 5, %s)] - 1;",
        "    xkf[GetStringSegment(k, 5, %s)] = DecimalToFloat(v) + xk1[GetStringSegment(k, 0, 2)];",
        "    xk1[MakeUpperCase(GetStringSegment(k, 5, %s))] += TextToInteger(v) + GetStringLength(k);",
        "    xkt[GetStringSegment(k, 5, %s)] = xkn[(FindInString(k, \"z\") + 1) %% 4];",
        "    h = (h + xk2[GetStringSegment(k, 0, 4)][GetStringSegment(k, 5, %s)] + TextToInteger(v)) %% 1000003;",
    ]
    lines = [
        "int xk1[];",
        "int xk2[][];",
        "float xkf[];",
        "string xkt[];",
        "string xkn[4];",
        "",
        "int xkorder(int n) {",
        "  int i, h;",
        "  string k, v;",
        "  h = 0;",
        "  for (i = 0; i < n; i++) {",
        "    k = xkn[(i * %d) %% 4];" % rng.randint(1, 3),
        "    v = GetStringSegment(\"7x1\", 0, 1 + i %% %d);" % rng.randint(2, 3),
    ]
    for step in range(rng.randint(3, 7)):
        count = rng.choice(["2", "99", "1", "i % 3 + 1"])
        lines.append(rng.choice(shapes) % count)
        lines.append("    h = (h * 31 + GetLastError()) % 1000003;")
        if rng.random() < 0.3:
            lines.append("    if (xk1[GetStringSegment(k, 5, %s)] + FindInString(k, \"a\") > 0) {" % count)
            lines.append("      h = (h * 31 + GetLastError()) % 1000003;")
            lines.append("    }")
    lines += [
        "  }",
        "  printf(\"xkorder %d %d %d %d\\n\", n, h, ArrayGetAxisDepth(xk1), ArrayGetAxisDepth(xkt));",
        "  return h;",
        "}",
        "",
    ]
    names = ["item.lamp", "item.lz", "flag.door=open", "item.x"]
    loop = ["  xkn[%d] = \"%s\";" % (n, name) for n, name in enumerate(names)] + [
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(6, 10),
        "    t = (t + xkorder(c0 * %d)) %% 1000003;" % rng.randint(2, 6),
        "  }",
        "  printf(\"xkorder %d %d\\n\", t, xk1[\"it\"]);",
    ]
    return lines, loop


def x_string_for_loops_function(seed):
    """For loops over a string variable: an initialiser and an increment
    that join texts or append a built-in's text onto it (a local, a global,
    an element), through a continue too, their turns and texts hashed.
    Made from a generator of its own. Returns its lines and main's loop."""
    rng = random.Random(seed * 7000003 + 47)
    targets = ["s", "xsg", "xsr[j % 3]"]
    inits = ["%s = \"\"", "%s = w", "%s = w + \":\"", "%s = GetStringSegment(w, 0, 1)"]
    steps = ["%s = %s + \"+\"", "%s += \"-\"", "%s += FormatString(\"%%d\", j)", "%s = %s + w",
             "%s += GetStringSegment(\"abc\", j %% 3, 2)", "%s = \"<\" + %s"]
    lines = [
        "string xsg;",
        "string xsr[3];",
        "",
        "int xsfor(string w, int n) {",
        "  int i, j, h;",
        "  string s;",
        "  h = 0;",
        "  s = \"\";",
        "  for (i = 0; i < n; i++) {",
        "    j = i;",
    ]
    for step in range(rng.randint(2, 4)):
        target = rng.choice(targets)
        init = rng.choice(inits) % target
        increment = rng.choice(steps)
        increment = increment % ((target, target) if increment.count("%s") == 2 else (target,))
        limit = rng.randint(2, 9)
        lines.append("    for (%s; GetStringLength(%s) < i %% %d + %d; %s) {" % (init, target, limit, limit, increment))
        lines.append("      j++;")
        if rng.random() < 0.4:
            lines.append("      if (j %% %d == 0) {" % rng.randint(2, 4))
            lines.append("        continue;")
            lines.append("      }")
        lines.append("      h = (h * 7 + j) % 1000003;")
        lines.append("    }")
        lines.append("    h = (h * 31 + GetStringLength(%s) + FindInString(%s, \"-\")) %% 1000003;" % (target, target))
    lines += [
        "  }",
        "  printf(\"xsfor %d %d %s %s %s\\n\", n, h, s, xsg, xsr[1]);",
        "  return h;",
        "}",
        "",
    ]
    loop = [
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(6, 10),
        "    t = (t + xsfor(GetStringSegment(\"wxyz\", c0 %% 3, 1 + c0 %% 2), c0 * %d)) %% 1000003;" % rng.randint(2, 6),
        "  }",
        "  printf(\"xsfor %d\\n\", t);",
    ]
    return lines, loop


def x2_found_float_arguments_function(seed):
    """User calls given float elements by a key a query has just found (one
    axis, a second axis by its own query, a literal key, the frame's
    array), the array changed and cleared between turns, the texts hashed.
    Made from a generator of its own. Returns its lines and main's loop."""
    rng = random.Random(seed * 7000003 + 61)
    lines = [
        "float x2w[];",
        "float x2t[3][];",
        "string x2n[5];",
        "",
        "string x2show(float x) {",
        "  return FormatString(\"%.2f\", x);",
        "}",
        "",
        "string x2one(string w) {",
        "  if (ArrayFindKeyName(x2w, w) >= 0) {",
        "    return x2show(x2w[w]);",
        "  }",
        "  return \"-\";",
        "}",
        "",
        "string x2second(string w, int row) {",
        "  if (ArrayFindKeyName(x2t, w, 1) >= 0) {",
        "    return x2show(x2t[row][w]);",
        "  }",
        "  return \"=\";",
        "}",
        "",
        "string x2own(string w, int i) {",
        "  float kept[];",
        "  kept[w] = i * %s;" % rng.choice(["0.5", "1.25", "0.75"]),
        "  if (ArrayFindKeyName(kept, w) >= 0) {",
        "    return x2show(kept[w]);",
        "  }",
        "  return \"!\";",
        "}",
        "",
        "int x2found(int n) {",
        "  int i, h;",
        "  string w, s;",
        "  h = 0;",
        "  x2n[0] = \"a\"; x2n[1] = \"bb\"; x2n[2] = \"c\"; x2n[3] = \"dd\"; x2n[4] = \"e\";",
        "  for (i = 0; i < %d; i++) {" % rng.randint(2, 5),
        "    w = x2n[i];",
        "    x2w[w] = i * 1.5;",
        "    x2t[i % 3][w] = i * 0.25;",
        "  }",
        "  for (i = 0; i < n; i++) {",
        "    w = x2n[(i * %d) %% 5];" % rng.randint(1, 4),
        "    s = x2one(w) + \":\" + x2second(w, i % 3) + \":\" + x2own(w, i);",
        "    h = (h * 31 + GetStringLength(s) + FindInString(s, \".5\")) % 1000003;",
        "    if (ArrayFindKeyName(x2w, w) >= 0) {",
        "      x2w[w] = x2w[w] + %s;" % rng.choice(["0.5", "2.0", "1.25"]),
        "    }",
        "    if (i %% %d == 0) {" % rng.randint(5, 13),
        "      ArrayClear(x2w);",
        "      w = x2n[i % 5];",
        "      x2w[w] = i * 0.5;",
        "    }",
        "  }",
        "  printf(\"x2found %d %d %s\\n\", n, h, s);",
        "  return h;",
        "}",
        "",
    ]
    loop = [
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(4, 8),
        "    t = (t + x2found(c0 * %d)) %% 1000003;" % rng.randint(5, 30),
        "  }",
        "  printf(\"x2found %d\\n\", t);",
    ]
    return lines, loop


def x_join_float_elements_function(seed):
    """Joins over user calls given elements of float arrays (by a key found
    by a query, by a key that may be missing, by ints of one and two axes,
    of a global or the frame's array), some after a call that changes the
    array, the texts hashed. Made from a generator of its own. Returns its
    lines and main's loop."""
    rng = random.Random(seed * 7000003 + 53)
    parts = [
        "xfshow(xfk[w])",
        "xfboth(i, xfk[w])",
        "xfshow(xfg[i %% 3][j %% 2])",
        "xfshow(xfl[i %% 4])",
        "xfshow(own[j %% 3])",
        "xfbump(w) + xfshow(xfk[w])",
        "xfboth(j, xfg[j %% 3][i %% 2])",
    ]
    lines = [
        "float xfk[];",
        "float xfg[3][2];",
        "float xfl[4];",
        "string xfn[4];",
        "",
        "string xfshow(float x) {",
        "  if (x > %d.5) {" % rng.randint(1, 3),
        "    return \"big\";",
        "  }",
        "  return FormatString(\"%.2f\", x);",
        "}",
        "",
        "string xfboth(int k, float y) {",
        "  return xfn[k % 4] + FormatString(\"%.1f\", y * 2.0);",
        "}",
        "",
        "string xfbump(string w) {",
        "  xfk[w] = xfk[w] + 0.5;",
        "  return w;",
        "}",
        "",
        "int xfjoin(int n) {",
        "  int i, j, h;",
        "  float own[3];",
        "  string w, s;",
        "  h = 0;",
        "  for (i = 0; i < n; i++) {",
        "    j = i * %d + 1;" % rng.randint(1, 5),
        "    w = xfn[(i * %d) %% 4];" % rng.randint(1, 3),
        "    own[i % 3] = i * 0.25;",
        "    xfl[i % 4] = i * 0.5;",
        "    xfg[i % 3][j % 2] = j * 0.75;",
    ]
    for step in range(rng.randint(2, 4)):
        chosen = [rng.choice(parts) % () for _ in range(rng.randint(1, 3))]
        text = " + \":\" + ".join(chosen)
        if rng.random() < 0.5:
            lines.append("    if (ArrayFindKeyName(xfk, w) >= 0) {")
            lines.append("      s = %s + \"/\" + w;" % text)
            lines.append("    }")
        else:
            lines.append("    s = %s;" % text)
        lines.append("    h = (h * 31 + GetStringLength(s) + FindInString(s, \"big\")) % 1000003;")
    lines += [
        "    if (i %% %d == 0) {" % rng.randint(5, 11),
        "      ArrayClear(xfk);",
        "      w = xfn[i % 4];",
        "      xfk[w] = 1.5;",
        "    }",
        "  }",
        "  printf(\"xfjoin %d %d %s\\n\", n, h, s);",
        "  return h;",
        "}",
        "",
    ]
    names = ["n", "e", "s", "w"]
    loop = ["  xfn[%d] = \"%s\";" % (n, name) for n, name in enumerate(names)] + [
        "  xfk[\"n\"] = 0.5;", "  xfk[\"s\"] = 2.5;",
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(6, 10),
        "    t = (t + xfjoin(c0 * %d)) %% 1000003;" % rng.randint(2, 6),
        "  }",
        "  printf(\"xfjoin %d\\n\", t);",
    ]
    return lines, loop


def l_appended_int_calls_function(seed):
    """A built-in's text appended onto a string local or global after two
    or three int functions' calls given to it as ints (a callee appending
    onto that global itself among them), the texts cut back now and then.
    Now and then a callee divides by a value that comes to 0. Made from a
    generator of its own. Returns its lines, main's loop and whether the
    loop may end the program."""
    rng = random.Random(seed * 9100103 + 347)
    dividing = rng.random() < 0.1
    calls = ["lapick(%d)" % rng.randint(2, 9), "lapick(i %% %d + 1)" % rng.randint(2, 7), "lanote(i % 4)",
             "lacut(i)" if dividing else "lapick(3)"]
    formats = [("%c", "'a' + %s + %s * 3"), ("%d.%d", "%s, %s"), ("[%d]", "%s - %s + %s"), ("%x|", "%s * %s")]
    lines = ["int laseed;", "string lalog;", "",
             "int lapick(int range) {", "  laseed = (laseed * 1103515245 + 12345) & 0x7FFFFFFF;",
             "  return (laseed >> 8) % range;", "}", "",
             "int lanote(int n) {", "  lalog += FormatString(\"<%d>\", n);", "  return n + 1;", "}", "",
             "int lacut(int n) {", "  return 100 / (n - %d);" % rng.randint(5, 40), "}", "",
             "int laruns(int n) {", "  int i, h;", "  string w;", "  h = 0;", "  for (i = 0; i < n; i++) {",
             "    w = \"ab\";"]
    for _ in range(rng.randint(2, 5)):
        text, shape = rng.choice(formats)
        picked = tuple(rng.choice(calls) for _ in range(shape.count("%s")))
        target = rng.choice(["w", "w", "lalog"])
        lines.append("    %s += FormatString(\"%s\", %s);" % (target, text, shape % picked))
        lines.append("    h = (h * 31 + GetStringLength(%s) + w[2]) %% 1000003;" % target)
    lines += ["    if (GetStringLength(lalog) > %d) {" % rng.randint(20, 80), "      lalog = \"\";", "    }",
              "  }", "  printf(\"laruns %d %d %s\\n\", n, h, w);", "  return h;", "}", ""]
    loop = ["  laseed = %d;" % rng.randint(1, 999), "  lalog = \"\";", "  t = 0;",
            "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(5, 9),
            "    t = (t + laruns(c0 * %d)) %% 1000003;" % rng.randint(3, 9), "  }",
            "  printf(\"laruns %d %s\\n\", t, lalog);"]
    return lines, loop, dividing


def program(seed):
    rng = random.Random(seed)
    p = Program(rng)
    made_lines, made = generated_functions(rng)
    p.callable = made
    blend_lines, blend_loop = blend_functions(random.Random(seed * 7919 + 106))
    pass_lines, pass_loop = pass_functions(random.Random(seed * 7919 + 107))
    hot_lines, hot_loop, hot_first = hot_function(seed, made)
    rare_lines, rare_loop = rare_calls_function(seed)
    elements_lines, elements_loop = elements_after_builtins_function(seed)
    calls_lines, calls_loop = elements_after_calls_function(seed)
    given_lines, given_loop = element_arguments_function(seed)
    late_lines, late_loop = late_reads_function(seed)
    many_lines, many_loop = many_parameters_function(seed)
    ways_lines, ways_loop = late_ways_function(seed)
    joins_lines, joins_loop = builtin_joins_function(seed)
    appends_lines, appends_loop = appended_calls_function(seed)
    compares_lines, compares_loop = compared_calls_function(seed)
    floats_lines, floats_loop = float_builtin_returns_function(seed)
    nests_lines, nests_loop = nested_builtin_texts_function(seed)
    globals_lines, globals_loop = globals_after_calls_function(seed)
    texts_lines, texts_loop = text_elements_function(seed)
    deferred_lines, deferred_loop = deferred_calls_function(seed)
    records_lines, records_loop = late_records_function(seed)
    wide_lines, wide_loop = wide_function(seed)
    wide_elements_lines, wide_elements_loop = wide_elements_function(seed)
    fcalls_lines, fcalls_loop = float_calls_function(seed)
    resumed_lines, resumed_loop = resumed_calls_function(seed)
    moves_lines, moves_loop = text_moves_function(seed)
    bappends_lines, bappends_loop = appended_builtins_function(seed)
    jappends_lines, jappends_loop = joined_appends_and_descent_function(seed)
    kjoined_lines, kjoined_loop = joined_arguments_function(seed)
    held_lines, held_loop = held_appends_function(seed)
    searched_lines, searched_loop = searched_names_function(seed)
    fdiv_lines, fdiv_loop = float_divisions_function(seed)
    celements_lines, celements_loop = compared_elements_function(seed)
    nappends_lines, nappends_loop = nested_appends_function(seed)
    zinit_lines, zinit_loop = builtin_initialisers_function(seed)
    wswitch_lines, wswitch_loop = handing_switch_function(seed)
    fswitch_lines, fswitch_loop = f_element_switch_function(seed)
    ocase_lines, ocase_loop = o_case_switch_function(seed)
    oret_lines, oret_loop = o_returns_over_calls_function(seed)
    vtests_lines, vtests_loop = for_test_calls_function(seed)
    hchars_lines, hchars_loop = held_chars_function(seed)
    ntcalls_lines, ntcalls_loop = number_text_calls_function(seed)
    rsizes_lines, rsizes_loop = record_sizes_function(seed)
    handed_lines, handed_loop = handed_texts_function(seed)
    jhanded_lines, jhanded_loop = join_handed_function(seed)
    lsites_lines, lsites_loop = lean_sites_function(seed)
    gtexts_lines, gtexts_loop = given_texts_function(seed)
    selements_lines, selements_loop = self_elements_function(seed)
    hoisted_lines, hoisted_loop = hoisted_steps_function(seed)
    qsides_lines, qsides_loop = literal_sides_function(seed)
    tnul_lines, tnul_loop = t_nul_places_function(seed)
    svalues_lines, svalues_loop = s_value_texts_function(seed)
    belengths_lines, belengths_loop = b_element_lengths_function(seed)
    ushapes_lines, ushapes_loop = u_call_shapes_function(seed)
    tvalues_lines, tvalues_loop = t_compare_values_function(seed)
    uplans_lines, uplans_loop = u_plan_calls_function(seed)
    aheld_lines, aheld_loop = a_held_calls_function(seed)
    astraight_lines, astraight_loop = a_straight_names_function(seed)
    adropped_lines, adropped_loop = a2_dropped_texts_function(seed)
    sstraight_lines, sstraight_loop = s_straight_string_callees_function(seed)
    sgiven_lines, sgiven_loop = s_given_back_function(seed)
    tkeys_lines, tkeys_loop = t_unchanged_keys_function(seed)
    qheld_lines, qheld_loop = q_held_text_stores_function(seed)
    ekstores_lines, ekstores_loop = e_call_stores_function(seed)
    e2wide_lines, e2wide_loop = e2_wide_calls_function(seed)
    a2cmp_lines, a2cmp_loop = a2_compared_segments_function(seed)
    ncut_lines, ncut_loop = n_cut_texts_function(seed)
    bstores_lines, bstores_loop = b_element_stores_function(seed)
    ejoins_lines, ejoins_loop = e_recursive_joins_function(seed)
    relements_lines, relements_loop = r_element_returns_function(seed)
    ftcalls_lines, ftcalls_loop = f_text_calls_function(seed)
    lcompared_lines, lcompared_loop = l_compared_call_texts_function(seed)
    snsites_lines, snsites_loop = s_number_sites_function(seed)
    sbjoin_lines, sbjoin_loop = s_builtin_compare_joins_function(seed)
    agrow_lines, agrow_loop = a_grown_appends_function(seed)
    gaxes_lines, gaxes_loop = g_axes_globals_function(seed)
    gkept_lines, gkept_loop = g_kept_arrays_function(seed)
    csubs_lines, csubs_loop = c_call_subscripts_function(seed)
    dkeyed_lines, dkeyed_loop = d_keyed_stores_function(seed)
    dupdates_lines, dupdates_loop = d_keyed_updates_function(seed)
    dcalls_lines, dcalls_loop = d_call_keys_function(seed)
    d2miss_lines, d2miss_loop = d2_missing_keys_function(seed)
    kquery_lines, kquery_loop = k_query_reads_function(seed)
    kjoined_keys_lines, kjoined_keys_loop = k_joined_keys_function(seed)
    krest_lines, krest_loop = k_rest_keys_function(seed)
    bhanded_lines, bhanded_loop = b_handed_parameters_function(seed)
    efound_lines, efound_loop = e_found_places_function(seed)
    mkept_lines, mkept_loop = m_kept_keys_function(seed)
    klate_lines, klate_loop = k_late_loops_function(seed)
    kchg_lines, kchg_loop = k_changing_keys_function(seed)
    kfloat_lines, kfloat_loop = k_float_stores_function(seed)
    kcall_lines, kcall_loop = k_call_element_stores_function(seed)
    yjoin_lines, yjoin_loop = y_builtin_joins_function(seed)
    jgiven_lines, jgiven_loop = j_given_joins_function(seed)
    cfloat_lines, cfloat_loop = c_float_builtins_function(seed)
    nchars_lines, nchars_loop = n_element_chars_function(seed)
    tret_lines, tret_loop = t_returned_segments_function(seed)
    hret_lines, hret_loop = h_compare_returns_function(seed)
    esg_lines, esg_loop = e_segment_appends_function(seed)
    bret_lines, bret_loop = b_returned_builtin_texts_function(seed)
    npk_lines, npk_loop = n_picked_element_stores_function(seed)
    bpr_lines, bpr_loop = b_picked_returns_function(seed)
    gbl_lines, gbl_loop = g_built_locals_function(seed)
    sst_lines, sst_loop = s_small_text_calls_function(seed)
    ndr_lines, ndr_loop = n_dropped_joins_function(seed)
    rmoved_lines, rmoved_loop = r_moved_appends_function(seed)
    wcsw_lines, wcsw_loop = w_call_element_switch_function(seed)
    klater_lines, klater_loop = k_later_axis_keys_function(seed)
    ufloat_lines, ufloat_loop, ufloat_fails = u_float_call_texts_function(seed)
    kkeyed_lines, kkeyed_loop = k_keyed_stores_function(seed)
    rframe_lines, rframe_loop, rframe_fails = r_frame_floats_function(seed)
    vlast_lines, vlast_loop = v2_keyed_last_errors_function(seed)
    dheld_lines, dheld_loop = d_held_element_moves_function(seed)
    lfargs_lines, lfargs_loop, lfargs_fails = l_float_element_arguments_function(seed)
    lappend_lines, lappend_loop, lappend_fails = l_appended_int_calls_function(seed)
    out = [
        "// Generated program %d." % seed,
        "int g;",
        "int h;",
        "int a[8];",
        "int keyed[];",
        "int grow[];",
        "string gs;",
        "wstring ws;",
        "string kw[];",
        "string tl[8];",
        "",
        "int twice(int n) {",
        "  return n + n;",
        "}",
        "",
        "int total(int n) {",
        "  if (n < 1) {",
        "    return 0;",
        "  }",
        "  return n + total(n - 1);",
        "}",
        "",
        "int spin(int n) {",
        "  int r;",
        "  int q;",
        "  r = n;",
        "  for (q = 0; q < n * 3; q++) {",
        "    r = r * 3 + q % (n - 4);" if rng.random() < 0.3 else "    r = r * 3 + q;",
        "    g += r & 15;",
        "  }",
        "  return r;",
        "}",
        "",
        "short small;",
        "",
        "int shape(int n, int m) {",
    ]
    shape_body(rng, 0, out)
    out += [
        "}",
        "",
        "string name_of(int n) {",
        "  if (n % 3 == 0) {",
        "    return \"a\";",
        "  }",
        "  if (n % 3 == 1) {",
        "    return \"bc\";",
        "  }",
        "  if (n % 4 == 2) {",
        "    return \"abc\";",
        "  }",
        "  return \"\";",
        "}",
        "",
        "int cut_text(int n) {",
        "  gs = \"abc\";",
        "  gs[n % 4] = 0;",
        "  return n;",
        "}",
        "",
        "wstring wide_of(int n) {",
        "  if (n % 3 == 0) {",
        "    return L\"a\";",
        "  }",
        "  if (n % 3 == 1) {",
        "    return L\"ab\";",
        "  }",
        "  return L\"\";",
        "}",
        "",
        "int clear_a(int n) {",
        "  if (n % 5 == 2) {",
        "    ArrayClear(a);",
        "  }",
        "  return n;",
        "}",
        "",
        "string label(int n) {",
        "  if (n < 2) {",
        "    return \"12ab\";",
        "  }",
        "  if (n < 3) {",
        "    return \"-3\";",
        "  }",
        "  if (n < 4) {",
        "    return \"0x1F\";",
        "  }",
        "  if (n < 5) {",
        "    return \" 5\";",
        "  }",
        "  if (n < 6) {",
        "    return \"ab\";",
        "  }",
        "  return \"\";",
        "}",
        "",
        "float halve(int n) {",
        "  return n / 2.0;",
        "}",
        "",
        "string chain(int n) {",
        "  string r;",
        "  if (n < 1) {",
        "    return \"x\";",
        "  }",
        "  r = chain(n - 1);",
        "  return r + \"y\";",
        "}",
        "",
        "string tier(int n) {",
        "  if (60 / (11 - n) > 9) {",
        "    return \"top\";",
        "  } elseif (n < 4) {",
        "    return \"low\";",
        "  }",
        "  return \"mid\";",
        "}",
        "",
        "int part(int n) {",
        "  return 60 / (%d - n);" % rng.randint(7, 40),
        "}",
        "",
        "int grow_by(int n) {",
        "  grow[n * 11 & 1023] = n;",
        "  g++;",
        "  return n;",
        "}",
        "",
        "int deep(int n) {",
        "  int r;",
        "  int q;",
        "  r = n;",
        "  q = 0;",
        "  while (q < n) {",
        "    r += q * n;",
        "    q++;",
        "  }",
        "  if (n > 0) {",
        "    r = r + deep(n - 1);",
        "  }",
        "  return r;",
        "}",
        "",
    ] + reckon_function(rng) + settle_function(random.Random(seed * 7919 + 105)) + blend_lines + pass_lines + wider_functions(rng) + made_lines + tally_function(seed) + sift_function(seed) + formatted_calls_function(seed) + loop_tests_function(seed) + elements_lines + calls_lines + given_lines + late_lines + many_lines + ways_lines + joins_lines + appends_lines + compares_lines + floats_lines + nests_lines + globals_lines + texts_lines + deferred_lines + records_lines + rare_lines + wide_lines + wide_elements_lines + fcalls_lines + moves_lines + resumed_lines + bappends_lines + jappends_lines + kjoined_lines + held_lines + searched_lines + fdiv_lines + hot_lines + celements_lines + nappends_lines + zinit_lines + wswitch_lines + vtests_lines + hchars_lines + handed_lines + rsizes_lines + ntcalls_lines + lsites_lines + jhanded_lines + gtexts_lines + selements_lines + hoisted_lines + qsides_lines + tnul_lines + belengths_lines + svalues_lines + ushapes_lines + tvalues_lines + ncut_lines + uplans_lines + aheld_lines + astraight_lines + bstores_lines + relements_lines + ejoins_lines + lcompared_lines + ftcalls_lines + snsites_lines + agrow_lines + gaxes_lines + csubs_lines + dkeyed_lines + bhanded_lines + efound_lines + mkept_lines + klate_lines + kfloat_lines + kcall_lines + nchars_lines + tret_lines + sbjoin_lines + gkept_lines + hret_lines + esg_lines + dupdates_lines + dcalls_lines + d2miss_lines + kquery_lines + kjoined_keys_lines + krest_lines + cfloat_lines + bret_lines + a2cmp_lines + npk_lines + qheld_lines + kchg_lines + bpr_lines + ekstores_lines + gbl_lines + sst_lines + rmoved_lines + ndr_lines + e2wide_lines + fswitch_lines + ocase_lines + oret_lines + adropped_lines + sstraight_lines + sgiven_lines + tkeys_lines + wcsw_lines + yjoin_lines + klater_lines + jgiven_lines + kkeyed_lines + vlast_lines + dheld_lines + ufloat_lines + rframe_lines + lfargs_lines + lappend_lines + [
        "int main() {",
        "  int i;", "  int j;", "  int k;", "  int t;",
        "  qword w;", "  short sh;", "  dword dw;",
        "  int c0;", "  int c1;", "  int c2;", "  int c3;", "  int e0;", "  int e1;", "  int e2;",
        "  float x;", "  float y;", "  float z;", "  float fa[8];", "  float fg[4][4];",
        "  string s;", "  string u;", "  handle bh;",
        "  i = %d;" % rng.randint(0, 9),
        "  j = %d;" % rng.randint(1, 9),
        "  k = 1;",
        "  x = 1.0;", "  y = 0.5;", "  z = -2.0;",
        "  s = \"\";", "  u = \"b\";",
        "  keyed[\"p\"] = 1;", "  keyed[\"q\"] = 2;", "  keyed[\"r\"] = 3;",
        "  kw[\"p\"] = \"P1\";", "  kw[\"q\"] = \"22\";",
        "  for (c0 = 0; c0 < 4; c0++) {",
        "    for (c1 = 0; c1 < 4; c1++) {",
        "      m2[c0][c1] = c0 * 4 + c1;",
        "      t2[c0][c1] = FormatString(\"%d\", c0 + c1);",
        "      cube[c0 & 1][c1 & 1][c0 >> 1] = c0 - c1;",
        "    }",
        "  }",
    ]
    loops_at = len(out)
    # The loops of the functions made from generators of their own come
    # first, before anything may stop the program.
    out += e2wide_loop + [
        "  lt[0][\"kind\"] = \"a\";",
        "  lt[1][\"kind\"] = \"skip\";",
        "  lt[2][\"kind\"] = \"b\";",
        "  lt[3][\"kind\"] = \"a\";",
        "  lt[4][\"kind\"] = \"b\";",
        "  lt[5][\"kind\"] = \"skip\";",
        "  t = 0;",
        "  for (c0 = 0; c0 < 60; c0++) {",
        "    t = (t * 5 + ltest(c0)) % 1000003;",
        "  }",
        "  printf(\"ltest %d\\n\", t);",
    ] + ([] if ufloat_fails else ufloat_loop) + ([] if lfargs_fails else lfargs_loop) + ([] if lappend_fails else lappend_loop) + vlast_loop + dheld_loop + ([] if rframe_fails else rframe_loop) + yjoin_loop + jgiven_loop + oret_loop + ocase_loop + wcsw_loop + d2miss_loop + klater_loop + kkeyed_loop + kquery_loop + kjoined_keys_loop + krest_loop + gaxes_loop + bappends_loop + moves_loop + fcalls_loop + resumed_loop + elements_loop + calls_loop + given_loop + late_loop + many_loop + ways_loop + joins_loop + appends_loop + compares_loop + floats_loop + nests_loop + globals_loop + texts_loop + deferred_loop + records_loop + rare_loop + wide_loop + wide_elements_loop + jappends_loop + kjoined_loop + held_loop + fdiv_loop + celements_loop + nappends_loop + zinit_loop + wswitch_loop + vtests_loop + hchars_loop + handed_loop + rsizes_loop + ntcalls_loop + lsites_loop + jhanded_loop + gtexts_loop + selements_loop + hoisted_loop + qsides_loop + tnul_loop + belengths_loop + svalues_loop + ushapes_loop + tvalues_loop + ncut_loop + uplans_loop + aheld_loop + astraight_loop + bstores_loop + relements_loop + ejoins_loop + lcompared_loop + ftcalls_loop + snsites_loop + agrow_loop + csubs_loop + dkeyed_loop + bhanded_loop + efound_loop + mkept_loop + klate_loop + kfloat_loop + kcall_loop + nchars_loop + tret_loop + sbjoin_loop + gkept_loop + hret_loop + esg_loop + dupdates_loop + dcalls_loop + cfloat_loop + bret_loop + a2cmp_loop + npk_loop + qheld_loop + kchg_loop + bpr_loop + ekstores_loop + gbl_loop + sst_loop + rmoved_loop + fswitch_loop + adropped_loop + ndr_loop + sstraight_loop + sgiven_loop + tkeys_loop + (ufloat_loop if ufloat_fails else []) + (rframe_loop if rframe_fails else []) + (lfargs_loop if lfargs_fails else []) + (lappend_loop if lappend_fails else [])
    qways_lines, qways_loop = q_call_ways_function(seed)
    out[loops_at:loops_at] = qways_loop
    main_at = out.index("int main() {")
    out[main_at:main_at] = qways_lines
    lwalk_lines, lwalk_loop = l_tree_walker_function(seed)
    # (Main's loops moved down by the lines put before main.)
    lwalk_at = loops_at + len(qways_lines)
    out[lwalk_at:lwalk_at] = lwalk_loop
    main_at = out.index("int main() {")
    out[main_at:main_at] = lwalk_lines
    nqj_lines, nqj_loop = n_quiet_joins_function(seed)
    out += nqj_loop
    main_at = out.index("int main() {")
    out[main_at:main_at] = nqj_lines
    nbl_lines, nbl_loop = n_builder_levels_function(seed)
    out += nbl_loop
    main_at = out.index("int main() {")
    out[main_at:main_at] = nbl_lines
    unb_lines, unb_loop = u_nested_builtin_calls_function(seed)
    # (Early in main, where most seeds still run: after the loops put there.)
    unb_at = loops_at + len(qways_lines) + len(lwalk_lines) + len(nqj_lines)
    out[unb_at:unb_at] = unb_loop
    main_at = out.index("int main() {")
    out[main_at:main_at] = unb_lines
    wsw_lines, wsw_loop = w_swaps_function(seed)
    # (Early in main too, just after that loop.)
    wsw_at = unb_at + len(unb_lines) + len(unb_loop)
    out[wsw_at:wsw_at] = wsw_loop
    main_at = out.index("int main() {")
    out[main_at:main_at] = wsw_lines
    xsw_lines, xsw_loop = x_self_operands_function(seed)
    # (Just after that loop too.)
    xsw_at = wsw_at + len(wsw_lines) + len(wsw_loop)
    out[xsw_at:xsw_at] = xsw_loop
    main_at = out.index("int main() {")
    out[main_at:main_at] = xsw_lines
    w2_lines, w2_loop = w2_keyed_swaps_function(seed)
    # (Just after that loop too.)
    w2_at = xsw_at + len(xsw_lines) + len(xsw_loop)
    out[w2_at:w2_at] = w2_loop
    main_at = out.index("int main() {")
    out[main_at:main_at] = w2_lines
    xko_lines, xko_loop = x_keyed_call_orders_function(seed)
    # (Just after that loop too.)
    xko_at = w2_at + len(w2_lines) + len(w2_loop)
    out[xko_at:xko_at] = xko_loop
    main_at = out.index("int main() {")
    out[main_at:main_at] = xko_lines
    xsf_lines, xsf_loop = x_string_for_loops_function(seed)
    # (Just after that loop too.)
    xsf_at = xko_at + len(xko_lines) + len(xko_loop)
    out[xsf_at:xsf_at] = xsf_loop
    main_at = out.index("int main() {")
    out[main_at:main_at] = xsf_lines
    xfe_lines, xfe_loop = x_join_float_elements_function(seed)
    # (Just after that loop too.)
    xfe_at = xsf_at + len(xsf_lines) + len(xsf_loop)
    out[xfe_at:xfe_at] = xfe_loop
    main_at = out.index("int main() {")
    out[main_at:main_at] = xfe_lines
    # (Last, so that no place found above moves.)
    rgr_lines, rgr_loop = r_global_returns_function(seed)
    out += rgr_loop
    main_at = out.index("int main() {")
    out[main_at:main_at] = rgr_lines
    nhj_lines, nhj_loop = n_handed_joins_function(seed)
    out += nhj_loop
    main_at = out.index("int main() {")
    out[main_at:main_at] = nhj_lines
    chd_lines, chd_loop = c_held_callee_ends_function(seed)
    out += chd_loop
    main_at = out.index("int main() {")
    out[main_at:main_at] = chd_lines
    wki_lines, wki_loop = w_keyed_int_appends_function(seed)
    out += wki_loop
    main_at = out.index("int main() {")
    out[main_at:main_at] = wki_lines
    yarg_lines, yarg_loop = y_builtin_call_arguments_function(seed)
    out += yarg_loop
    main_at = out.index("int main() {")
    out[main_at:main_at] = yarg_lines
    x2i_lines, x2i_loop = x2_call_increments_function(seed)
    out += x2i_loop
    main_at = out.index("int main() {")
    out[main_at:main_at] = x2i_lines
    x2f_lines, x2f_loop = x2_found_float_arguments_function(seed)
    out += x2f_loop
    main_at = out.index("int main() {")
    out[main_at:main_at] = x2f_lines
    if hot_first:
        out += hot_loop
    p.depth = 1
    for _ in range(rng.randint(5, 25)):
        p.statement()
    out += p.lines
    out += [
        "  t = 0;",
        "  for (c0 = 0; c0 < 40; c0++) {",
        "    t = t + reckon(c0 & 15, c0 * 7 - %d);" % rng.randint(0, 99),
        "  }",
        "  printf(\"reckon %d\\n\", t);",
        "  for (c0 = 0; c0 < 40; c0++) {",
        "    settle_twice(c0 & 15);",
        "  }",
        "  printf(\"settled %d\\n\", settled);",
    ] + blend_loop + pass_loop + [
        "  printf(\"end %d %d %d %d %d %d %.4f %s\\n\", i, j, k, t, g, h, x, s);",
        "  k = 0;",
        "  for (i = 0; i < 24; i++) {",
        "    k = k + shape(i & 15, i % 5);",
        "  }",
        "  printf(\"shape %d %d %d\\n\", k, shape(7), g);",
        "  printf(\"a %d %d %d %d\\n\", a[0], a[3], a[7], keyed[\"q\"]);",
        "  t = w % 1000003;",
        "  printf(\"w %d %d %d\\n\", t, sh, dw);",
        "  printf(\"grow %d %d %d\\n\", grow[0], grow[300], ArrayGetAxisDepth(grow));",
        "  printf(\"f %.4f %.4f %.4f %.4f %s\\n\", y, z, fa[0], fa[3], u);",
        "  printf(\"wider %d %d %s %d %d %d %s %d %d\\n\", calls, tally, trail, GetStringLength(ws), m2[1][2],",
        "         ArrayGetAxisDepth(wc), t2[3][3], cube[1][1][1], cube[0][1][0]);",
        "  for (i = 0; i < ArrayGetAxisDepth(wc); i++) {",
        "    printf(\"word %s %d\\n\", ArrayGetKeyName(wc, i), wc[i]);",
        "  }",
        "  for (i = 0; i < ArrayGetAxisDepth(kw); i++) {",
        "    printf(\"kw %s %s\\n\", ArrayGetKeyName(kw, i), kw[i]);",
        "  }",
        "  t = 0;",
        "  for (c0 = 0; c0 < 150; c0++) {",
        "    t = t + heft(c0 % 9, c0 % 31 - 4);",
        "  }",
        "  printf(\"heft %d %d %d\\n\", t, g, h);",
        "  sw[0] = \"\";",
        "  sw[1] = \"a\";",
        "  sw[2] = \"ab\";",
        "  sw[3] = \"b\";",
        "  sw[4] = \"zz\";",
        "  sw[5] = \"Ab\";",
        "  t = 0;",
        "  for (c0 = 0; c0 < 120; c0++) {",
        "    gs = sw[(c0 / 7) % 6];",
        "    t = t + sift(sw[c0 % 6], sw[c0 % 4 + 1], c0 % 9 - 2);",
        # (A built-in's int value given to the function, which keeps a frame.)
        "    t = t + sift(sw[c0 % 3], gs, GetStringLength(gs) - 1);",
        "    t = t + GetStringLength(clip(FormatString(\"%d:%s\", c0, gs), c0 % 4));",
        # (A built-in's text given to an int function from a function's code.)
        "    t = t + wfmt(c0, c0 % 5);",
        "  }",
        "  printf(\"sift %d\\n\", t);",
    ] + ([] if hot_first else hot_loop) + searched_loop + [
        "  return 0;",
        "}",
    ]
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    messages = "--messages" in sys.argv
    args = [a for a in sys.argv[1:] if a != "--messages"]
    text = program(int(args[0]))
    if messages:
        text = as_messages(text)
    if len(args) > 1:
        with open(args[1], "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
def l_float_element_arguments_function(seed):
    """Float elements given alone to built-ins (FormatString, SquareRoot):
    of a keyed global array by a key in a local or a literal (now and then
    one not there yet, which the read makes), of a fixed and a two-axis
    global by int subscripts, of a growing one past its depth, and of a
    frame's own fixed and keyed arrays, each call's text or value summed
    with the last error. Now and then an index past the fixed array's end
    (the read's error). Made from a generator of its own. Returns its
    lines, main's loop and whether the loop may end the program."""
    rng = random.Random(seed * 9100079 + 331)
    past = rng.random() < 0.1
    formats = ["%.2f", "%g", "%e", "%8.3f", "%d", "%s", "%-7.1f|"]
    own = ["lfhigh[k]", "lfhigh[\"m%d\"]" % rng.randint(0, 7), "lffixed[i %% %d]" % rng.randint(1, 6),
           "lfgrid[i %% 3][(i + %d) %% 4]" % rng.randint(0, 3), "lfgrow[i %% %d]" % rng.randint(3, 9),
           "mine[i % 4]", "mykeys[k]"]
    if past:
        own.append("lffixed[i %% 6 + i / %d]" % rng.randint(20, 60))
    lines = ["float lfhigh[];", "float lffixed[6];", "float lfgrid[3][4];", "float lfgrow[];", "",
             "int lfargs(int n) {", "  int i, h;", "  float r, mine[4];", "  float mykeys[];", "  string k, line;",
             "  h = 0;", "  for (i = 0; i < 4; i++) {", "    mine[i] = i * %d.5 - n;" % rng.randint(0, 4),
             "    k = FormatString(\"m%d\", i);", "    mykeys[k] = i * 0.125;", "  }",
             "  for (i = 0; i < n; i++) {",
             "    k = FormatString(\"m%%d\", (i * %d) %% %d);" % (rng.randint(1, 3), rng.randint(3, 7))]
    for _ in range(rng.randint(3, 7)):
        element = rng.choice(own)
        if element == "mykeys[k]":
            lines.append("    k = FormatString(\"m%d\", i % 4);")
        if rng.random() < 0.75:
            lines.append("    line = FormatString(\"%s\", %s);" % (rng.choice(formats), element))
            lines.append("    h = (h * 31 + GetStringLength(line) + line[0]) % 1000003;")
        else:
            lines.append("    r = SquareRoot(%s);" % element)
            lines.append("    h = (h * 31 + GetStringLength(FormatString(\"%.4f\", r))) % 1000003;")
        lines.append("    h = (h * 31 + GetLastError()) % 1000003;")
    lines += ["  }", "  printf(\"lfargs %d %d %d\\n\", n, h, ArrayGetAxisDepth(lfhigh));", "  return h;", "}", ""]
    loop = ["  for (c0 = 0; c0 < 6; c0++) {", "    lfhigh[FormatString(\"m%d\", c0)] = c0 * 1.25 - 2.0;",
            "    lffixed[c0] = 1.0 / (c0 + 1);", "    lfgrow[c0] = c0 * 0.5;", "  }",
            "  for (c0 = 0; c0 < 12; c0++) {", "    lfgrid[c0 / 4][c0 % 4] = c0 * 0.75;", "  }",
            "  t = 0;", "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(6, 10),
            "    t = (t + lfargs(c0 * %d)) %% 1000003;" % rng.randint(2, 9), "  }", "  printf(\"lfargs %d\\n\", t);"]
    return lines, loop, past


def x2_call_increments_function(seed):
    """For loops whose increment appends one built-in's text onto a string
    (a local, a global, the target among the call's texts), through a
    continue too, with segments that run past their text, the texts and the
    last error after each loop hashed. Made from a generator of its own.
    Returns its lines and main's loop."""
    rng = random.Random(seed * 7000003 + 59)
    targets = ["s", "x2g"]
    calls = ["FormatString(\"%d\", j)", "FormatString(\"<%x>\", j * 7 + i)",
             "GetStringSegment(w, j % 5, 2)", "GetStringSegment(@, j, 1)", "MakeUpperCase(w)",
             "GetStringSegment(\"abcdef\", j * 2, 3)"]
    lines = [
        "string x2g;",
        "",
        "int x2inc(string w, int n) {",
        "  int i, j, h;",
        "  string s;",
        "  h = 0;",
        "  for (i = 0; i < n; i++) {",
    ]
    for step in range(rng.randint(2, 4)):
        target = rng.choice(targets)
        call = rng.choice(calls).replace("@", target)
        limit = rng.randint(2, 7)
        lines.append("    %s = \"%s\";" % (target, rng.choice(["", "ab", "q"])))
        lines.append("    for (j = 0; j < i %% %d + 1; %s += %s) {" % (limit, target, call))
        lines.append("      j++;")
        if rng.random() < 0.4:
            lines.append("      if (j %% %d == 0) {" % rng.randint(2, 3))
            lines.append("        continue;")
            lines.append("      }")
        lines.append("    }")
        lines.append("    h = (h * 31 + GetStringLength(%s) * 3 + GetLastError()) %% 1000003;" % target)
    lines += [
        "  }",
        "  printf(\"x2inc %d %d %s %s\\n\", n, h, s, x2g);",
        "  return h;",
        "}",
        "",
    ]
    loop = [
        "  t = 0;",
        "  for (c0 = 0; c0 < %d; c0++) {" % rng.randint(6, 10),
        "    t = (t + x2inc(GetStringSegment(\"mnopq\", c0 %% 3, 1 + c0 %% 3), c0 * %d)) %% 1000003;" % rng.randint(2, 5),
        "  }",
        "  printf(\"x2inc %d\\n\", t);",
    ]
    return lines, loop


