"""The focus decks, flashcards/<YEAR>_FOCUS_<MODULE>.json, and each year's union
<YEAR>_FOCUS_ALL.json (unchanged copies, for the screens that read a year at once)."""
import focus_1as
import focus_3as
import focus_4am

YEARS = {"4AM": focus_4am.MODULES, "1AS": focus_1as.MODULES, "3AS": focus_3as.MODULES}
UNIONS = ("1AS", "3AS")


def write_all(years, folder, write):
    for year, builders in YEARS.items():
        union = []
        for module in years[year]:
            build = builders.get(module.module)
            if not build:
                continue
            name = f"{year}_FOCUS_{module.module}"
            cards = module.cards_json(build(), name)
            write(folder / f"{name}.json", cards)
            union += cards
            stages = [sum(1 for c in cards if c["focus_stage"] == s) for s in range(1, 6)]
            print(f"{name}: {len(cards)} cards, stages {stages}")
        if year in UNIONS:
            write(folder / f"{year}_FOCUS_ALL.json", union)
