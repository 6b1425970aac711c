#!/usr/bin/env python3
"""Writes the packaged lessons and flashcard banks: python3 tools/content/build_content.py

The JSON it writes is committed; run it again after changing a year file.
"""
import json
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import year_4am  # noqa: E402
import year_1as  # noqa: E402
import year_2as  # noqa: E402
import year_3as  # noqa: E402

ROOT = HERE.parents[1]
LESSONS = ROOT / "data" / "lessons"
BANKS = ROOT / "data" / "flashcards" / "ported"


def write(path, value):
    path.parent.mkdir(parents=True, exist_ok=True)
    text = json.dumps(value, ensure_ascii=False, indent=1) + "\n"
    path.write_text(text, encoding="utf-8")


def main():
    everything = []
    for year in (year_4am, year_1as, year_2as, year_3as):
        for module in year.MODULES:
            write(LESSONS / f"{module.lesson_file}.json", module.lesson_json())
            cards = module.cards_json()
            write(BANKS / f"{module.year}_{module.module}.json", cards)
            everything += cards
            print(f"{module.bank}: {len(cards)} cards, lesson {module.lesson_file}")
    write(BANKS / "ALL.json", everything)
    print(f"ported/ALL: {len(everything)} cards")


if __name__ == "__main__":
    main()
