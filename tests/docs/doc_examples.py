#!/usr/bin/python3
"""Runs every command of the README and docs/ as written.

Usage: doc_examples.py SOURCE_DIR BIN_DIR

Commands are the lines of the documents' shell examples: fenced ```sh blocks, and blocks indented
by four spaces whose first word is a command of the suite or of the shell. A line ending in a
backslash goes on on the next one. A synopsis (a line with a placeholder such as FILE, [...] or
<...>) is not a command. Each document's commands run in order, each in `bash -c`, in a fresh copy
of sample/ (with a copy of sample/ inside it, for the examples that start from the repository's
root), with BIN_DIR first on PATH; each must end with status 0. Commands that cannot run here are
listed in doc_examples_skipped.txt beside this file, each with its reason; a listed command that
no document holds any more is an error too, so the list stays true.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

COMMANDS = ("tav ", "climate ", "mkdir ", "cd ", "jid=", "sbatch ", "parallel ", "export ",
            "printf ", "./", "for ", "cat ")
PLACEHOLDER = re.compile(r"\[|<|\.\.\.|\b(FILE|LIST|DIR|PIECE|PIECES|TABLE|OUTDIR|MANIFEST|RASTER|"
                         r"CSV|BATCH-ARGS|K|M|N|NAME|WHICH|U|DIR/slurm)\b")


def commands_of(text):
    """The command lines of a document, in order: continuation lines (a backslash, or a line ending
    in && or |) joined, a loop kept whole to its done. A fenced block that starts with #! is a
    script file, not commands (the test named beside it runs it)."""
    lines = text.split("\n")
    out = []
    i = 0
    fence = None
    script = False
    while i < len(lines):
        line = lines[i]
        stripped = line.strip()
        if stripped.startswith("```"):
            if fence is None:
                fence = stripped[3:].strip()
                script = fence == "sh" and i + 1 < len(lines) and lines[i + 1].startswith("#!")
            else:
                fence = None
            i += 1
            continue
        block = None
        if fence == "sh" and not script:
            block = line
        elif fence is None and line.startswith("    ") and (i == 0 or not lines[i - 1].strip()
                                                           or lines[i - 1].startswith("    ")):
            if line[4:].startswith(COMMANDS):
                block = line[4:]
        if block is None:
            i += 1
            continue
        command = block.rstrip()
        if command.startswith(("for ", "while ")):
            while i + 1 < len(lines) and lines[i].strip() != "done":
                i += 1
                command += "\n" + lines[i]
            i += 1
            out.append(command.strip())
            continue
        while (command.endswith("\\") or command.endswith("&&") or command.endswith("|")) and \
                i + 1 < len(lines):
            i += 1
            command = (command[:-1].rstrip() if command.endswith("\\") else command) + " " + \
                lines[i].strip()
        i += 1
        if fence == "sh" and (not command.strip() or command.lstrip().startswith("#")):
            continue
        if fence == "sh" and not command.startswith(COMMANDS):
            continue
        out.append(" ".join(command.split()))
    return out


def main(argv):
    source, bindir = argv[1], os.path.abspath(argv[2])
    docs = ["README.md"] + sorted("docs/" + n for n in os.listdir(os.path.join(source, "docs"))
                                  if n.endswith(".md"))
    skipped = {}
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                           "doc_examples_skipped.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            doc, command, reason = line.split(" | ")
            skipped[(doc, " ".join(command.split()))] = reason
    failures = 0
    seen = set()
    ran = 0
    env = dict(os.environ, PATH=bindir + os.pathsep + os.environ.get("PATH", ""),
               TAV_CLOCK="12-22-2026 10:30:00")
    for doc in docs:
        with open(os.path.join(source, doc), encoding="utf-8") as f:
            commands = [c for c in commands_of(f.read()) if not PLACEHOLDER.search(c)]
        if not commands:
            continue
        work = tempfile.mkdtemp(prefix="tav-doc-")
        try:
            shutil.copytree(os.path.join(source, "sample"), os.path.join(work, "w"))
            shutil.copytree(os.path.join(source, "sample"), os.path.join(work, "w", "sample"))
            for command in commands:
                if (doc, command) in skipped:
                    seen.add((doc, command))
                    continue
                r = subprocess.run(["bash", "-o", "pipefail", "-c", command],
                                   cwd=os.path.join(work, "w"), env=env, stdin=subprocess.DEVNULL,
                                   capture_output=True, timeout=120)
                ran += 1
                if r.returncode != 0:
                    failures += 1
                    print(f"FAILED: {doc}: {command}\n  status {r.returncode}: "
                          f"{r.stderr.decode(errors='replace')[-600:]}")
        finally:
            shutil.rmtree(work, ignore_errors=True)
    for key in sorted(set(skipped) - seen):
        failures += 1
        print(f"FAILED: {key[0]}: the skipped command is in no document any more: {key[1]}")
    print(f"{ran - failures if failures <= ran else 0} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
