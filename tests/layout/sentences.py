#!/usr/bin/env python3
"""No sentence for the operator or the record is built below words/.

The engine, the package reader, the signature checker and the serial
component answer facts: kinds, numbers, fields and the system's own words.
A string literal of two words or more in their sources fails this, unless it
is part of a diagnostic log line (a statement that hands it to AddLog,
LogCaught or an adapter's log line) or sentences.allow names it.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
folders = ["engine", "package", "signature", "serial"]
# A diagnostic log line, or a message for the compiler alone.
log_marks = ("AddLog(", "LogCaught(", "logLine", "static_assert(")
sentence = re.compile(r"[A-Za-z]{2,}[,:;]? +[A-Za-z]{2,}")


def statements(text):
    """The statements of a source with comments dropped, each with its
    string literals and the line it starts on."""
    out, code, literals = [], [], []
    i, line, start = 0, 1, None
    while i < len(text):
        c = text[i]
        if start is None and not c.isspace():
            start = line
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = len(text) if i < 0 else i
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            line += text.count("\n", i, end)
            i = end + 2
            continue
        if c in "\"'":
            j = i + 1
            while j < len(text) and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            if c == '"' and not text[max(0, i - 8):i].rstrip().endswith("#include"):
                literals.append(text[i + 1:j])
            code.append(text[i:j + 1])
            i = j + 1
            continue
        if c == "\n":
            line += 1
        code.append(c)
        if c in ";{}":
            out.append((start, "".join(code), literals))
            code, literals, start = [], [], None
        i += 1
    out.append((start, "".join(code), literals))
    return out


def allowed_entries():
    entries = []
    for raw in (root / "tests/layout/sentences.allow").read_text(encoding="utf-8").splitlines():
        raw = raw.strip()
        if not raw or raw.startswith("#"):
            continue
        path, _, literal = raw.partition(" ")
        entries.append((path, literal.strip()[1:-1]))
    return entries


def allowed(path, literal, entries):
    for where, start in entries:
        here = path.startswith(where) if where.endswith("/") else path == where
        if here and literal.startswith(start):
            return True
    return False


entries = allowed_entries()
found = 0
for folder in folders:
    for source in sorted((root / folder).rglob("*")):
        if source.suffix not in (".cpp", ".h"):
            continue
        path = source.relative_to(root).as_posix()
        for line, code, literals in statements(source.read_text(encoding="utf-8")):
            if any(mark in code for mark in log_marks):
                continue
            for literal in literals:
                if sentence.search(literal) and not allowed(path, literal, entries):
                    print(f"{path}:{line}: a sentence below words/: \"{literal}\"")
                    found += 1
sys.exit(1 if found else 0)
