#!/usr/bin/env python3
"""Each enum's kLast... constant names the enum's last value.

The tables' checks walk an enum from its first value to the constant beside
it; a value added after the last one, with the constant left where it was,
would be walked past and so never checked for its row.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
last = re.compile(r"constexpr\s+(\w+)\s+(kLast\w+)\s*=\s*\1::(\w+)\s*;")
faults, seen = [], 0
folders = [d for d in sorted(root.iterdir()) if d.is_dir() and d.name not in ("build", ".git")]
for header in (h for folder in folders for h in sorted(folder.glob("**/*.h"))):
    text = re.sub(r"//[^\n]*", "", header.read_text(encoding="utf-8"))
    for match in last.finditer(text):
        enum, constant, named = match.groups()
        body = re.search(r"enum\s+class\s+" + enum + r"\b[^{;]*\{([^}]*)\}", text)
        if not body:
            faults.append(f"{header.relative_to(root)}: {constant}: enum {enum} is not declared beside it")
            continue
        values = [v.split("=")[0].strip() for v in body.group(1).split(",") if v.strip()]
        seen += 1
        if values[-1] != named:
            faults.append(f"{header.relative_to(root)}: {constant} names {named}, but {enum}'s last value is {values[-1]}")
for fault in faults:
    print(fault)
if seen == 0:
    print("no kLast... constant found: the check reads nothing")
    sys.exit(1)
sys.exit(1 if faults else 0)
