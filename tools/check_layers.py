#!/usr/bin/env python3
"""Fails when a source under src/ includes a header of a folder above its own.

The foundation is ordered (engine, then shell and math, then look, learner, then home and cloud);
the feature folders stand above it side by side and may include another feature only where the
table below says their subsystem builds on it; app/ is on top.
"""
import pathlib
import re
import sys

RANK = {"engine": 0, "shell": 1, "math": 1, "look": 2, "learner": 3, "home": 4, "cloud": 4}
FEATURES = {
    "quiz": {"missions"},  # study advice applies the dream plan's card validity rule
    "lessons": {"quiz"},
    "adaptive": {"quiz", "lessons"},
    "teacher": {"lessons"},
    "community": {"quiz", "lessons"},
    "missions": {"quiz", "adaptive"},  # the mastery map shows the chain-rule label
    "exams": {"quiz", "lessons"},
    "arcade": {"quiz"},
    "explainers": {"quiz"},
    "graph": {"quiz"},
    "geometry": {"quiz"},
    "runner": {"quiz"},
    "escape": {"quiz"},
}
FEATURE_RANK = 5
APP_RANK = 9
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def rank(folder):
    if folder in RANK:
        return RANK[folder]
    if folder in FEATURES:
        return FEATURE_RANK
    if folder == "app":
        return APP_RANK
    return None


def allowed(own, target):
    """Whether a file of folder own may include a header of folder target."""
    if own == target:
        return True
    own_rank, target_rank = rank(own), rank(target)
    if own_rank is None or target_rank is None:
        return True  # not a layered folder (a header beside the file, the build's own)
    if own_rank == FEATURE_RANK and target_rank == FEATURE_RANK:
        return target in FEATURES[own]
    if own_rank == target_rank:
        return False  # side by side: through the service registry and screen paths
    return target_rank < own_rank


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src")
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or len(path.relative_to(src).parts) < 2:
            continue
        own = path.relative_to(src).parts[0]
        if rank(own) is None:
            faults.append(f"{path.relative_to(src.parent)}: folder '{own}' is not in the layer table")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or "/" not in match.group(1):
                continue
            target = match.group(1).split("/")[0]
            if not allowed(own, target):
                faults.append(f"{path.relative_to(src.parent)}:{number}: {line.strip()}  ({own} may not include {target})")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
