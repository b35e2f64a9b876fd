#!/usr/bin/env python3
"""Compares two state dumps of the game (cranequay --dump PATH) object by object.

Use it to show that a change to scene or prefab data leaves what gets built as it was, for
example after rewriting a prefab as a variant of another:

    build/dev/cranequay --headless --scene drive_test --frames 1 --dump /tmp/before.json
    (change the data)
    build/dev/cranequay --headless --scene drive_test --frames 1 --dump /tmp/after.json
    tools/compare_dumps.py /tmp/before.json /tmp/after.json

Objects are matched in the order they were dumped, so a changed order of children counts as
a difference. Numbers may differ by --tolerance (float noise); everything else must be equal.
Exits 0 when the dumps agree, 1 with the differences listed when they do not.
"""
import argparse
import json
import sys


def differences(a, b, where, tolerance, out):
    if isinstance(a, bool) or isinstance(b, bool):
        if a is not b:
            out.append(f"{where}: {json.dumps(a)} != {json.dumps(b)}")
    elif isinstance(a, (int, float)) and isinstance(b, (int, float)):
        if abs(a - b) > tolerance:
            out.append(f"{where}: {a} != {b}")
    elif isinstance(a, dict) and isinstance(b, dict):
        for key in sorted(set(a) | set(b)):
            if key not in a or key not in b:
                out.append(f"{where}.{key}: only in the {'second' if key in b else 'first'}")
            else:
                differences(a[key], b[key], f"{where}.{key}", tolerance, out)
    elif isinstance(a, list) and isinstance(b, list):
        if len(a) != len(b):
            out.append(f"{where}: {len(a)} items != {len(b)} items")
        for i, (x, y) in enumerate(zip(a, b)):
            differences(x, y, f"{where}[{i}]", tolerance, out)
    elif a != b:
        out.append(f"{where}: {json.dumps(a)} != {json.dumps(b)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("first")
    parser.add_argument("second")
    parser.add_argument("--tolerance", type=float, default=1e-6)
    args = parser.parse_args()
    with open(args.first) as f:
        first = json.load(f)
    with open(args.second) as f:
        second = json.load(f)
    out = []
    scenes_a, scenes_b = first.get("scenes", []), second.get("scenes", [])
    if [s["name"] for s in scenes_a] != [s["name"] for s in scenes_b]:
        out.append("the dumps hold different scenes")
    objects = 0
    for sa, sb in zip(scenes_a, scenes_b):
        paths_a = [o["path"] for o in sa["objects"]]
        paths_b = [o["path"] for o in sb["objects"]]
        if paths_a != paths_b:
            only_a = [p for p in paths_a if p not in paths_b]
            only_b = [p for p in paths_b if p not in paths_a]
            out.append(f"scene {sa['name']}: the object trees differ (only in the first: "
                       f"{only_a[:5]}, only in the second: {only_b[:5]}, or in another order)")
            continue
        for oa, ob in zip(sa["objects"], sb["objects"]):
            differences(oa, ob, f"{sa['name']}:'{oa['path']}'", args.tolerance, out)
        objects += len(paths_a)
    for line in out:
        print(line)
    if out:
        print(f"{len(out)} difference(s)")
        return 1
    print(f"the dumps agree: {objects} objects in {len(scenes_a)} scene(s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
