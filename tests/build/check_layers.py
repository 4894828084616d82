#!/usr/bin/env python3
"""Holds every #include of the sources to the layers of src/layers.txt.

A source of layer L may include headers of L itself and of the layers L may use (those it
names and, in turn, theirs). Tests of a layer may include what the layer may, the layer
itself and the shared test support; benchmarks may include anything. Inside the engine,
headers of a sub-folder use only the sub-folders before it. Outside libraries' headers are
seen only by the layers named for them.

    check_layers.py ROOT              check the tree; exit 1 naming each forbidden include
    check_layers.py ROOT --self-test  also plant forbidden includes and require that each
                                      one is found
    --only src,bench                  check only these folders
"""

from __future__ import annotations

import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


@dataclass
class Layers:
    uses: dict[str, list[str]] = field(default_factory=dict)        # layer -> layers it names
    outside: list[tuple[str, list[str]]] = field(default_factory=list)  # header prefix -> layers

    def closure(self, layer: str) -> set[str]:
        seen: set[str] = set()
        todo = list(self.uses.get(layer, []))
        while todo:
            lower = todo.pop()
            if lower in seen:
                continue
            seen.add(lower)
            todo.extend(self.uses.get(lower, []))
        return seen

    def layer_of(self, path: str) -> str | None:
        """The longest layer that is a folder prefix of `path` (a path under src/)."""
        best = None
        for layer in self.uses:
            if path == layer or path.startswith(layer + "/"):
                if best is None or len(layer) > len(best):
                    best = layer
        return best


def read_layers(text: str) -> Layers:
    layers = Layers()
    for raw in text.splitlines():
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        left, _, right = line.partition(":")
        names = left.split()
        users = right.split()
        if names[0].startswith("<"):
            for prefix in names:
                layers.outside.append((prefix[1:].rstrip(">"), users))
        else:
            layers.uses[names[0]] = users
    return layers


ENGINE = "platform/engine"


def engine_sublayer(layers: Layers, path: str) -> str | None:
    """The engine sub-folder layer of a path inside the engine, or None at its top."""
    layer = layers.layer_of(path)
    return layer if layer and layer.startswith(ENGINE + "/") else None


def check_file(layers: Layers, kind: str, rel: str, text: str) -> list[str]:
    """Forbidden includes of one file. `kind` is "src", "tests" or "bench"; `rel` is the
    path under that folder."""
    if kind == "bench":
        return []
    problems = []
    if kind == "src":
        own = layers.layer_of(rel)
        if own is None:
            return [f"src/{rel}: in no layer of src/layers.txt"]
        if own.startswith(ENGINE + "/"):
            own_top = ENGINE
        else:
            own_top = own
    else:  # tests/<layer>/...
        if rel.startswith("support/") or rel.startswith("build/") or rel.startswith("fuzz/"):
            own_top = None
        else:
            own_top = layers.layer_of(rel)
            if own_top and own_top.startswith(ENGINE + "/"):
                own_top = ENGINE
            if own_top is None:
                return [f"tests/{rel}: mirrors no layer of src/layers.txt"]
    allowed = set()
    if own_top is not None:
        allowed = layers.closure(own_top) | {own_top}
    is_header = Path(rel).suffix in {".h", ".hpp"}

    for match in INCLUDE.finditer(text):
        quote, name = match.group(1), match.group(2)
        line_no = text.count("\n", 0, match.start()) + 1
        where = f"{kind}/{rel}:{line_no}: #include {quote}{name}{'>' if quote == '<' else quote}"
        if quote == "<":
            for prefix, users in layers.outside:
                if name.startswith(prefix):
                    if kind == "tests" and own_top is not None and own_top in users:
                        break
                    if kind == "src" and own_top in users:
                        break
                    who = own_top or f"tests/{rel.split('/')[0]}"
                    problems.append(f"{where}: only {', '.join(users)} may use this library, not {who}")
                    break
            continue
        if "/" not in name:
            continue  # a header beside the file
        if name.startswith("support/"):
            if kind != "tests":
                problems.append(f"{where}: test support is for tests and benchmarks only")
            continue
        target = layers.layer_of(name)
        if target is None:
            problems.append(f"{where}: names no layer of src/layers.txt")
            continue
        target_top = ENGINE if target.startswith(ENGINE + "/") else target
        if own_top is None:
            continue  # shared test support: whatever its users link
        if target_top not in allowed:
            may = ", ".join(sorted(layers.closure(own_top))) or "no other layer"
            problems.append(f"{where}: {own_top} may not use {target_top} (it may use: {may})")
            continue
        # Inside the engine: a sub-folder's headers use only the sub-folders before it.
        if kind == "src" and own_top == ENGINE and target_top == ENGINE and is_header:
            mine = engine_sublayer(layers, rel)
            theirs = engine_sublayer(layers, name)
            if mine is None or theirs is None or mine == theirs:
                if mine is not None and theirs is None:
                    problems.append(f"{where}: {mine} headers may not use the engine's top folder")
                continue
            if theirs not in layers.closure(mine):
                problems.append(f"{where}: {mine} headers may not use {theirs}")
    return problems


def sources(root: Path, kind: str) -> dict[str, str]:
    base = root / kind
    found = {}
    if not base.is_dir():
        return found
    for p in sorted(base.rglob("*")):
        if p.suffix in SOURCE_SUFFIXES and p.is_file():
            found[p.relative_to(base).as_posix()] = p.read_text(encoding="utf-8", errors="replace")
    return found


def check_tree(layers: Layers, trees: dict[str, dict[str, str]]) -> list[str]:
    problems = []
    for kind, files in trees.items():
        for rel, text in files.items():
            problems += check_file(layers, kind, rel, text)
    return problems


PLANTED = {
    # A layer reaching up: the engine into the run.
    ("src", "platform/engine/objects/PlantedUp.h"): '#include "run/LoopTrackCs.h"\n',
    # Two subsystems the wrong way round.
    ("src", "remoteconfig/PlantedSideways.cpp"): '#pragma once\n#include "menus/Loading.h"\n',
    # Inside the engine: the object model into presentation.
    ("src", "platform/engine/base/PlantedInner.h"): '#include "platform/engine/present/Gui.h"\n',
    # An outside library outside its layer.
    ("src", "core/PlantedLibrary.cpp"): "#include <btBulletDynamicsCommon.h>\n",
    # A component test loading the real scenes.
    ("tests", "run/PlantedTest.cpp"): '#include "content/RunContent.h"\n',
}


def self_test(layers: Layers, trees: dict[str, dict[str, str]]) -> list[str]:
    failures = []
    for (kind, rel), text in PLANTED.items():
        planted = {k: dict(v) for k, v in trees.items()}
        planted.setdefault(kind, {})[rel] = text
        found = [p for p in check_tree(layers, planted) if p.startswith(f"{kind}/{rel}:")]
        if len(found) != 1:
            failures.append(f"planted {kind}/{rel} ({text.strip()!r}) gave {found or 'no problem'}")
        else:
            print(f"planted and found: {found[0]}")
    return failures


def main(argv: list[str]) -> int:
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = Path(argv[1])
    layers = read_layers((root / "src" / "layers.txt").read_text(encoding="utf-8"))
    kinds = ("src", "tests", "bench")
    for i, arg in enumerate(argv):
        if arg == "--only" and i + 1 < len(argv):
            kinds = tuple(k for k in argv[i + 1].split(",") if k)
    trees = {kind: sources(root, kind) for kind in kinds}
    problems = check_tree(layers, trees)
    for p in problems:
        print(p, file=sys.stderr)
    if "--self-test" in argv[2:]:
        failures = self_test(layers, trees)
        for f in failures:
            print(f"self-test: {f}", file=sys.stderr)
        if failures:
            return 1
    if problems:
        print(f"{len(problems)} forbidden include(s)", file=sys.stderr)
        return 1
    print(f"layers hold: {sum(len(f) for f in trees.values())} sources checked")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
