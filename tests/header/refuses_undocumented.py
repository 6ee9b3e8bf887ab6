#!/usr/bin/env python3
"""refuses_undocumented.py CHECKER HEADER

Takes one comment at a time out of a documented header and expects the checker to refuse the
result, naming the declaration that lost its comment. Each case is one kind of declaration.
"""
import os
import re
import subprocess
import sys
import tempfile

# (what loses its comment, the line of the declaration, how the comment is removed)
CASES = [
    ("export", "TARGO_API int TARGO_CALL TargoDLLSerKasOperacja(", "before"),
    ("export without arguments", "TARGO_API int TARGO_CALL TargoDLLTypBiblioteki(void);", "before"),
    ("callback typedef", "typedef int(TARGO_CALL* TargoCbSaveResult)", "before"),
    ("handle typedef", "typedef void* HTARGODLLLIB;", "before"),
    ("constant", "#define TARGODLL_BUFSIZE 301", "before"),
    ("version macro", "#define SKALNIX_VERSION_STRING", "before"),
    ("enum block", "enum {", "before"),
    ("enumerator", "TARGO_OP_LISTEN = -7,", "same line"),
    ("structure field", "int ResultCode;", "same line"),
]


def without_comment(lines, declaration, where):
    for i, line in enumerate(lines):
        if line.strip().startswith(declaration) or line.startswith(declaration):
            if where == "same line":
                lines[i] = re.sub(r"\s*/\*.*\*/", "", line)
                return i + 1
            # Remove the comment that ends on the line right before.
            end = i - 1
            if not lines[end].rstrip().endswith("*/"):
                raise SystemExit(f"no comment before {declaration!r}")
            start = end
            while "/*" not in lines[start]:
                start -= 1
            del lines[start:end + 1]
            return start + 1
    raise SystemExit(f"{declaration!r} is not in the header")


def run(checker, path):
    return subprocess.run([sys.executable, checker, path], capture_output=True, text=True)


def main():
    checker, header = sys.argv[1], sys.argv[2]
    with open(header, encoding="utf-8") as f:
        original = f.read().splitlines()
    if run(checker, header).returncode != 0:
        print("the documented header itself is refused")
        return 1
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for kind, declaration, where in CASES:
            lines = list(original)
            number = without_comment(lines, declaration, where)
            path = os.path.join(work, "undocumented.h")
            with open(path, "w", encoding="utf-8") as f:
                f.write("\n".join(lines) + "\n")
            result = run(checker, path)
            named = f":{number}:" in result.stdout
            if result.returncode == 1 and named:
                print(f"refused: {kind} ({result.stdout.splitlines()[0].split(':', 1)[1]})")
            else:
                failures += 1
                print(f"NOT refused: {kind} without its comment (exit {result.returncode}):")
                print(result.stdout)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
