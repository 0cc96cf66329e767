#!/usr/bin/env python3
"""Checks that the source folders depend on each other one way only.

A folder is engine/<name> or game/<name>. Folder A depends on folder B when a file of A
includes a header of B. The check fails when
  - a file under engine/ includes a header under game/, or
  - folders under engine/ (or under game/) depend on each other in a cycle, directly or
    through other folders.
Every failure names the folders involved and one include that makes each step.
Usage: check_layers.py [--root DIR]   (default: the checkout this script lives in)
"""
import argparse
import os
import re
import sys
from collections import defaultdict

LAYERS = ("engine", "game")
SOURCE_SUFFIXES = (".hpp", ".cpp", ".h", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(rel_path):
    """engine/core/World.cpp -> engine/core; files straight under a layer have none."""
    parts = rel_path.split("/")
    if len(parts) < 3 or parts[0] not in LAYERS:
        return None
    return parts[0] + "/" + parts[1]


def resolve(root, including_rel, target):
    """The checkout-relative path an include names: from the checkout root when it starts
    with a layer, else relative to the including file."""
    if target.split("/", 1)[0] in LAYERS:
        return os.path.normpath(target).replace(os.sep, "/")
    joined = os.path.normpath(os.path.join(os.path.dirname(including_rel), target))
    return joined.replace(os.sep, "/")


def collect_edges(root):
    """{(from_folder, to_folder): first 'file:line' that makes the step}"""
    edges = {}
    for layer in LAYERS:
        for dirpath, _, files in os.walk(os.path.join(root, layer)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                source = folder_of(rel)
                if source is None:
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = folder_of(resolve(root, rel, match.group(1)))
                        if target and target != source:
                            edges.setdefault((source, target), f"{rel}:{number}")
    return edges


def strongly_connected(nodes, graph):
    """Tarjan's algorithm; returns the components with more than one folder."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return found


def shortest_cycle(start, component, graph):
    """A shortest loop from start back to itself inside one component, as the list of
    folders it passes, start first and last."""
    members = set(component)
    previous = {start: None}
    queue = [start]
    while queue:
        v = queue.pop(0)
        for w in sorted(graph[v]):
            if w == start:
                path = [v]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                return [start] + list(reversed(path))[1:] + [start]
            if w in members and w not in previous:
                previous[w] = v
                queue.append(w)
    raise AssertionError(f"{start} is on no loop of its component")


def check(root):
    """The failure lines for the tree at root; empty when the layering holds."""
    edges = collect_edges(root)
    failures = []
    for (source, target), where in sorted(edges.items()):
        if source.startswith("engine/") and target.startswith("game/"):
            failures.append(f"{source} includes {target}: the engine must not know the game ({where})")
    for layer in LAYERS:
        graph = defaultdict(set)
        nodes = set()
        for (source, target) in edges:
            if source.startswith(layer + "/") and target.startswith(layer + "/"):
                graph[source].add(target)
                nodes.update((source, target))
        for component in strongly_connected(nodes, graph):
            # Every pair that includes each other directly, then a shortest loop through
            # each folder of the component that no such pair names.
            cycles = [[a, b, a] for a in component for b in component
                      if a < b and b in graph[a] and a in graph[b]]
            for folder in component:
                if not any(folder in cycle for cycle in cycles):
                    cycles.append(shortest_cycle(folder, component, graph))
            for cycle in cycles:
                steps = [f"{a} -> {b} ({edges[(a, b)]})" for a, b in zip(cycle, cycle[1:])]
                failures.append(
                    f"{cycle[0]} and {cycle[1]} include each other"
                    + ("" if len(cycle) == 3 else " through " + ", ".join(cycle[2:-1]))
                    + ": " + "; ".join(steps))
    return failures


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Checks the one-way layering of engine/ and game/.")
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")),
                        help="the checkout to check (default: this one)")
    args = parser.parse_args()
    for layer in LAYERS:
        if not os.path.isdir(os.path.join(args.root, layer)):
            print(f"check_layers: {args.root} has no {layer}/ folder", file=sys.stderr)
            return 2
    failures = check(args.root)
    for line in failures:
        print(f"layering: {line}", file=sys.stderr)
    if failures:
        return 1
    print("layering: engine/ and game/ folders depend on each other one way only")
    return 0


if __name__ == "__main__":
    sys.exit(main())
