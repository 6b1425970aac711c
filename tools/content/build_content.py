#!/usr/bin/env python3
"""Writes the packaged lessons, flashcard banks and exercise-series files: python3 tools/content/build_content.py

The JSON it writes is committed; run it again after changing a year file.
"""
import json
import pathlib
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import year_4am  # noqa: E402
import year_1as  # noqa: E402
import year_2as  # noqa: E402
import year_3as  # noqa: E402
import guided_steps  # noqa: E402
import typed_cards  # noqa: E402
import explainers  # noqa: E402
import quiz_decks  # noqa: E402
import adaptive_skills  # noqa: E402
import long_exercises  # noqa: E402
import adaptive_3as_more  # noqa: E402
import adaptive_lib  # noqa: E402
import true_false_sprint  # noqa: E402
import exam_banks  # noqa: E402
import annales  # noqa: E402
import tm_banks  # noqa: E402
import olympiad_banks  # noqa: E402
import focus_decks  # noqa: E402
import dream_deck  # noqa: E402
import guided_explainers  # noqa: E402
import calendar_3as  # noqa: E402
import school_4am  # noqa: E402

# The second skills of the final-year science modules join the catalog after the published entries.
adaptive_skills.SKILLS += adaptive_3as_more.SKILLS
adaptive_skills.MODULES.update(adaptive_3as_more.MODULES)
adaptive_skills.TEACHER.update(adaptive_3as_more.TEACHER)

ROOT = HERE.parents[1]
LESSONS = ROOT / "data" / "lessons"
BANKS = ROOT / "data" / "flashcards" / "ported"
GUIDED = ROOT / "data" / "curriculum" / "guided_steps"
TASK_IDS = HERE / "guided_task_ids.json"
CURRICULUM = ROOT / "data" / "curriculum"


def write(path, value):
    path.parent.mkdir(parents=True, exist_ok=True)
    text = json.dumps(value, ensure_ascii=False, indent=1) + "\n"
    path.write_text(text, encoding="utf-8")


def write_guided():
    """Writes the guided modules; a published task id may never disappear (saved progress names it)."""
    published = json.loads(TASK_IDS.read_text(encoding="utf-8")) if TASK_IDS.exists() else {}
    for module_id, build in guided_steps.MODULES.items():
        doc = build()
        ids = [t["id"] for t in doc["tasks"]]
        lost = [i for i in published.get(module_id, []) if i not in ids]
        if lost:
            sys.exit(f"{module_id}: published task ids removed: {', '.join(lost)}")
        published[module_id] = published.get(module_id, []) + [i for i in ids if i not in published.get(module_id, [])]
        write(GUIDED / f"{module_id}.json", doc)
        print(f"guided {module_id}: {len(ids)} tasks")
    write(TASK_IDS, published)


def kept_fingerprints(path, bank):
    """A question whose statement changed since it shipped keeps the fingerprint it shipped with, so
    a learner's saved exposure and last mistake still name it; ids never move."""
    # What shipped is the file on main where this branch left it (else the last commit); a working
    # copy may already hold this run's changes.
    base = subprocess.run(["git", "merge-base", "HEAD", "main"], cwd=ROOT, capture_output=True, text=True)
    ref = base.stdout.strip() if base.returncode == 0 and base.stdout.strip() else "HEAD"
    shown = subprocess.run(["git", "show", f"{ref}:{path.relative_to(ROOT).as_posix()}"], cwd=ROOT,
                           capture_output=True, text=True)
    if shown.returncode != 0:
        return bank
    before = {q["id"]: q.get("evidence_source_fingerprint") or adaptive_lib.fingerprint(q)
              for q in json.loads(shown.stdout)["questions"]}
    out = []
    for q in bank["questions"]:
        shipped = before.get(q["id"])
        if shipped and (q.get("evidence_source_fingerprint") or adaptive_lib.fingerprint(q)) != shipped:
            items = [(k, v) for k, v in q.items() if k != "evidence_source_fingerprint"]
            at = [k for k, _ in items].index("options")
            q = dict(items[:at] + [("evidence_source_fingerprint", shipped)] + items[at:])
        out.append(q)
    return {**bank, "questions": out}


def write_adaptive():
    """The skill catalog, one bank per skill and the chain-rule bank."""
    for skill in adaptive_skills.SKILLS:
        bank = kept_fingerprints(ROOT / "data" / skill.bank_file, skill.bank())
        write(ROOT / "data" / skill.bank_file, bank)
        print(f"adaptive {skill.id}: {len(bank['questions'])} questions")
        if skill.id in adaptive_skills.TEACHER:
            write(CURRICULUM / "teacher" / f"{skill.id}.json",
                  adaptive_skills.teacher_notes(skill.id, bank["questions"], skill.common_error))
    write(CURRICULUM / "adaptive_v2" / "catalog.json", adaptive_skills.catalog())
    chain = kept_fingerprints(CURRICULUM / "adaptive" / "chain_rule_v1.json", adaptive_skills.chain_rule_bank())
    write(CURRICULUM / "adaptive" / "chain_rule_v1.json", chain)
    write(CURRICULUM / "teacher" / "chain_rule.json",
          adaptive_skills.teacher_notes("chain_rule", chain["questions"], adaptive_skills.CHAIN_RULE_ENTRY["common_error"]))
    print(f"adaptive chain_rule: {len(chain['questions'])} questions")


def write_exams():
    """The sprint's statements, the written exam's banks (kept out of ported/ALL) and the exam papers."""
    sprint = true_false_sprint.build()
    write(ROOT / "data" / "games" / "true_false_sprint" / "questions.json", sprint)
    print("true_false_sprint: " + ", ".join(f"{y} {len(e)}" for y, e in sprint.items()))
    for name, cards in exam_banks.build().items():
        write(BANKS / f"{name}.json", cards)
        print(f"ported/{name}: {len(cards)} exercises")
    for name, cards in {**tm_banks.build(), **olympiad_banks.build()}.items():
        write(BANKS / f"{name}.json", cards)
    print("Bac and olympiad card banks: 3AS_TM_M1 … M9, 3AS_TM_OLYMP_M1 … M7, 3AS_TM_OLYMP")
    index, papers, figures = annales.build()
    write(BANKS.parent / "annales" / "_INDEX.json", index)
    for name, paper in papers.items():
        write(BANKS.parent / "annales" / name, paper)
    for path, svg in figures.items():
        (ROOT / "data" / path).parent.mkdir(parents=True, exist_ok=True)
        (ROOT / "data" / path).write_text(svg, encoding="utf-8")
    print(f"annales: {len(papers)} papers, {len(figures)} figures")


def main():
    write_exams()
    write_guided()
    write_adaptive()
    guided_explainers.write_all(ROOT / "data", write)
    everything = []
    bank_cards = {}
    for year in (year_4am, year_1as, year_2as, year_3as):
        for module in year.MODULES:
            # Appended, so the ids of the cards already published stay as they are.
            module.cards = module.cards + typed_cards.CARDS.get(module.bank, [])
            module.explainers = explainers.TOPICS.get(module.year, {}).get(module.module, [])
            write(LESSONS / f"{module.lesson_file}.json", module.lesson_json())
            cards = module.cards_json()
            for card in cards:
                if card["id"] in typed_cards.FIRST_WAVE_MISTAKES:
                    card["typical_mistake"] = typed_cards.FIRST_WAVE_MISTAKES[card["id"]]
            write(BANKS / f"{module.year}_{module.module}.json", cards)
            bank_cards[module.bank] = cards
            everything += cards
            deck = quiz_decks.DECKS.get((module.year, module.module))
            if deck:
                # The lesson's own quiz deck, flashcards/<YEAR>_MATH_<MODULE>.json; it joins the general deck.
                name = f"{module.year}_MATH_{module.module}"
                deck_cards = module.cards_json(deck, f"{name}_Q")
                write(BANKS.parent / f"{name}.json", deck_cards)
                everything += deck_cards
                print(f"{name}: {len(deck_cards)} quiz cards")
            print(f"{module.bank}: {len(cards)} cards, lesson {module.lesson_file}")
    write(BANKS / "ALL.json", everything)
    print(f"ported/ALL: {len(everything)} cards")
    focus_decks.write_all({y.MODULES[0].year: y.MODULES for y in (year_4am, year_1as, year_2as, year_3as)},
                          BANKS.parent, write)
    calendar_3as.write_all(ROOT / "data", write)
    dream = dream_deck.cards()
    write(BANKS.parent / "DREAM_FOUNDATIONS.json", dream)
    print(f"DREAM_FOUNDATIONS: {len(dream)} cards")
    school_4am.write_all(year_4am.MODULES, CURRICULUM, BANKS.parent, write)
    # The series files begin with "_", so no one reads them as module banks.
    years = {y.MODULES[0].year: y.MODULES for y in (year_4am, year_1as, year_2as, year_3as)}
    manifest, index = long_exercises.build(years, bank_cards)
    write(BANKS / "_MODULES.json", manifest)
    write(BANKS / "_LONG_EXERCISES.json", index)
    for year, modules in index.items():
        print(f"series {year}: " + ", ".join(f"{m} {len(c)}" for m, c in modules.items()))


if __name__ == "__main__":
    main()
