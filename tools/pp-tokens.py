#!/usr/bin/env python3
"""Compares two preprocessed Harbour texts as token sequences.

   pp-tokens.py A B   exit 0 when equal; else prints the first difference.

A token is what the compiler's scanner reads as one: a string (its text,
whatever quotes hold it: "x", 'x', [x] and e"x" with its escapes read),
a number, a name (compared in upper case), .T./.F., .AND./.OR./.NOT., or an operator
(longest first). Blanks and line ends separate tokens and are none; a line
that starts with #line is no token at all (the two name files differently).
"""
import re
import sys

OPS = ["...", "**=", "<<=", ">>=", ":=", "+=", "-=", "*=", "/=", "%=", "^=", "==", "!=", "<>", "<=", ">=",
       "->", "++", "--", "**", "<<", ">>", "::", "=>"]
TOKEN = re.compile(r"""
    (?P<estr>[eE]"(?:\\.|[^"\\])*") |
    (?P<str>"[^"\n]*"|'[^'\n]*') |
    (?P<logic>\.(?:T|F|Y|N|AND|OR|NOT)\.) |
    (?P<num>0[xX][0-9A-Fa-f]+|\d+(?:\.\d+)?|\.\d+) |
    (?P<name>[A-Za-z_][A-Za-z0-9_]*) |
    (?P<op>""" + "|".join(re.escape(o) for o in OPS) + r"""|.)
""", re.X | re.I)


def tokens(path):
    out = []
    with open(path, "rb") as f:
        data = f.read().decode("latin-1")
    for lineno, line in enumerate(data.split("\n"), 1):
        if re.match(r"\s*#line\b", line):
            continue
        pos = 0
        while pos < len(line):
            ch = line[pos]
            if ch in " \t\r\f\x1a":
                pos += 1
                continue
            m = TOKEN.match(line, pos)
            kind = m.lastgroup
            text = m.group(0)
            if kind == "estr":
                body = text[2:-1]
                body = re.sub(r"\\(.)", lambda e: {"n": "\n", "r": "\r", "t": "\t"}.get(e.group(1), e.group(1)), body)
                text = "S:" + body
            elif kind == "str":
                text = "S:" + text[1:-1]
            elif kind in ("logic", "name"):
                # names are the same in any case; the compiler's scanner
                # upper-cases some of them in place before the .ppo is written
                text = text.upper()
            out.append((text, pos, lineno))
            pos = m.end()
    return out


def main():
    a, b = tokens(sys.argv[1]), tokens(sys.argv[2])
    for i in range(min(len(a), len(b))):
        if a[i][0] != b[i][0]:
            print("line %d: harbour %r, vorn line %d: %r" % (a[i][2], a[i][0][:60], b[i][2], b[i][0][:60]))
            return 1
    if len(a) != len(b):
        i = min(len(a), len(b))
        extra = ("harbour", a[i]) if len(a) > len(b) else ("vorn", b[i])
        print("%s goes on at line %d: %r" % (extra[0], extra[1][2], extra[1][0][:60]))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
