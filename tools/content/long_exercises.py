"""The exercise series: the module manifest and the long-exercise index beside the module banks.

flashcards/ported/_MODULES.json lists each year's modules in display order with their title, their
bank and the number of exercises the series screen shows for them; flashcards/ported/_LONG_EXERCISES.json
holds, per year and module, the long exam-style exercises (BEM in 4AM, Bac in secondary), solved on
paper and marked by the pupil. The exercises themselves are in long_<year>.py.
"""
import long_4am
import long_1as
import long_2as
import long_3as

# Exercises per module once a module is written: the BEM and Bac years get more.
PER_MODULE = {"4AM": 6, "1AS": 4, "2AS": 4, "3AS": 6}
SOURCES = {"4AM": long_4am.LONG, "1AS": long_1as.LONG, "2AS": long_2as.LONG, "3AS": long_3as.LONG}


def exercises_of(module):
    """The index cards of one module (a content_lib.Module), ids stable by place."""
    written = SOURCES[module.year].get(module.module, [])
    if written and len(written) != PER_MODULE[module.year]:
        raise SystemExit(f"{module.year} {module.module}: {len(written)} long exercises, "
                         f"{PER_MODULE[module.year]} wanted")
    easy = sum(1 for e in written if e["difficulty"] == "easy")
    if written and (easy < 2 or len(written) - easy < 2):
        raise SystemExit(f"{module.year} {module.module}: at least two easy and two hard exercises")
    out = []
    for n, e in enumerate(written, start=1):
        card = {"id": f"{module.year}_{module.module}_LONG_{n:02d}"}
        card.update(module.tags())
        card.update({
            "validation": "ai",
            "difficulty": e["difficulty"],
            "tier": e["tier"],
            "question": e["question"],
            "hint": e["hint"],
            "solution_steps": [{"text": t, "rule": r} for t, r in e["steps"]],
            "answer": e["answer"],
            "base_xp": 10 * (e["tier"] + 1),
        })
        if e.get("value") is not None:
            card["answer_spec"] = {"type": "number", "value": e["value"]}
        if e.get("argand"):
            card["argand"] = e["argand"]
        out.append(card)
    return out


def shown_by_bank(cards):
    """Bank cards the series screen adds to a module: the typed and open ones."""
    return [c for c in cards if c.get("validation", "mcq") in ("ai", "input")]


def build(modules_by_year, bank_cards):
    """modules_by_year: year code -> content_lib.Module list in display order; bank_cards: bank
    name -> the cards written to it. Returns (manifest, index)."""
    manifest, index = {}, {}
    for year, modules in modules_by_year.items():
        entries, per_module = [], {}
        for module in modules:
            cards = exercises_of(module)
            if cards:
                per_module[module.module] = cards
            ids = {c["id"] for c in cards}
            extra = [c for c in shown_by_bank(bank_cards.get(module.bank, [])) if c["id"] not in ids]
            entries.append({"module": module.module, "title": module.title, "deck": module.bank,
                            "long_count": len(cards) + len(extra)})
        manifest[year] = entries
        index[year] = per_module
    return manifest, index
