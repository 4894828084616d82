#!/usr/bin/env python3
"""Holds the build's target graph to src/layers.txt.

Configures the project afresh in a scratch folder with `cmake --graphviz`, then requires
that the graph of targets has no cycle and that every link between two of the game's
layer libraries goes from a layer to one it may use.

    check_build_graph.py SOURCE_DIR SCRATCH_DIR [CMAKE]
"""

from __future__ import annotations

import re
import shutil
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from check_layers import read_layers  # noqa: E402

NODE = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)"', re.M)
EDGE = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"', re.M)


def read_graph(dot: str) -> tuple[dict[str, str], list[tuple[str, str]]]:
    names = {node: label.split("\\n")[0] for node, label in NODE.findall(dot)}
    # CMake 3.25 draws each test program linking itself (gtest_discover_tests' step after
    # the link); a target cannot link itself, so such an edge says nothing.
    edges = [(names[a], names[b]) for a, b in EDGE.findall(dot) if a in names and b in names and a != b]
    return names, edges


def find_cycle(edges: list[tuple[str, str]]) -> list[str] | None:
    after: dict[str, list[str]] = {}
    for a, b in edges:
        after.setdefault(a, []).append(b)
    state: dict[str, int] = {}  # 1: on the path, 2: done
    path: list[str] = []

    def visit(n: str) -> list[str] | None:
        state[n] = 1
        path.append(n)
        for m in after.get(n, []):
            if state.get(m) == 1:
                return path[path.index(m):] + [m]
            if m not in state:
                found = visit(m)
                if found:
                    return found
        path.pop()
        state[n] = 2
        return None

    for n in list(after):
        if n not in state:
            found = visit(n)
            if found:
                return found
    return None


def layer_folders(build: Path) -> dict[str, str]:
    """Library target -> the folder it exposes, read off the include links of the build."""
    folders = {}
    root = build / "include"
    for target_dir in root.iterdir() if root.is_dir() else []:
        for link in target_dir.rglob("*"):
            if link.is_symlink():
                folders[target_dir.name] = link.relative_to(target_dir).as_posix()
    return folders


def main(argv: list[str]) -> int:
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    # The check itself: a planted loop is found, a chain is not one.
    assert find_cycle([("a", "b"), ("b", "c"), ("c", "a")]) == ["a", "b", "c", "a"]
    assert find_cycle([("a", "b"), ("b", "c"), ("a", "c")]) is None
    source, scratch = Path(argv[1]), Path(argv[2])
    cmake = argv[3] if len(argv) > 3 else "cmake"
    shutil.rmtree(scratch, ignore_errors=True)
    scratch.mkdir(parents=True)
    dot = scratch / "targets.dot"
    done = subprocess.run([cmake, "-S", str(source), "-B", str(scratch / "build"), f"--graphviz={dot}",
                           "-DVELMORA_BUILD_BENCHMARKS=ON", "-DBUILD_TESTING=ON"],
                          capture_output=True, text=True)
    if done.returncode != 0:
        print(done.stdout + done.stderr, file=sys.stderr)
        print("the project does not configure", file=sys.stderr)
        return 1
    _, edges = read_graph(dot.read_text())
    problems = []
    cycle = find_cycle(edges)
    if cycle:
        problems.append("the targets link in a cycle: " + " -> ".join(cycle))

    layers = read_layers((source / "src" / "layers.txt").read_text())
    folders = layer_folders(scratch / "build")
    for a, b in edges:
        la, lb = folders.get(a), folders.get(b)
        if la is None or lb is None or la not in layers.uses or lb not in layers.uses:
            continue
        if lb != la and lb not in layers.closure(la):
            problems.append(f"{a} ({la}) links {b} ({lb}): {la} may not use {lb}")
    for p in problems:
        print(p, file=sys.stderr)
    shutil.rmtree(scratch, ignore_errors=True)
    if problems:
        return 1
    libraries = sum(1 for t in folders if t.startswith("velmora_"))
    print(f"build graph holds: {len(edges)} links, no cycle, {libraries} layer libraries in order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
