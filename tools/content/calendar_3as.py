"""The 3AS school calendar of the science streams for 2026-2027, curriculum/3as_math_tech_2026.json,
and the placement of the 3AS focus cards in it, curriculum/3as_focus_map.json.

Rows are in teaching order; `month` and `week` say where a phase starts (week 1 = days 1-7).
The ids are shared by the three streams: a card placed by its index in the mathematics list
finds its row in every stream that teaches it. Arithmetic (M9) is taught in mathematics and
technical maths only; the experimental stream studies the plane transformations as a chapter of
their own after the complex numbers, where the other two fold them into the complex numbers.
Term 1 runs from the start of classes (20 September) to the winter holiday (17 December), term 2
from 3 January to the spring holiday (18 March), term 3 from 4 April to the Bac review in May.
"""
import json

# id, term, title, month, week; `only` names the streams that teach the phase.
# Titles stay short: the mission's scope button shows "الفصل N · <title> — تعديل" on one phone line.
ROWS = [
    ("limits", 1, "النهايات والمقاربات", 9, 3),
    ("continuity", 1, "الاستمرارية", 10, 1),
    ("derivatives", 1, "الاشتقاقية والمماس", 10, 2),
    ("function_study", 1, "دراسة الدوال", 10, 4),
    ("induction", 1, "الاستدلال بالتراجع", 11, 1),
    ("arith_geo_sequences", 1, "متتاليات حسابية وهندسية", 11, 3),
    ("sequence_limits", 1, "تقارب المتتاليات", 12, 1),
    ("divisibility", 1, "قابلية القسمة في Z", 12, 2, ("mathematics", "technical_math")),
    ("congruences", 2, "الموافقات في Z", 1, 1, ("mathematics", "technical_math")),
    ("gcd_bezout", 2, "مبرهنتا بيزو وغوص", 1, 2, ("mathematics", "technical_math")),
    ("exponential", 2, "الدالة الأسية", 1, 3),
    ("logarithm", 2, "الدالة اللوغاريتمية", 2, 1),
    ("exp_log_study", 2, "دوال أسية ولوغاريتمية", 2, 2),
    ("primitives", 2, "الدوال الأصلية", 2, 3),
    ("integrals", 2, "الحساب التكاملي", 2, 4),
    ("differential_equations", 2, "المعادلات التفاضلية", 3, 1),
    ("complex", 2, "الأعداد المركبة", 3, 2),
    ("complex_equations", 3, "الأعداد المركبة والهندسة", 4, 1),
    ("transformations", 3, "التحويلات النقطية", 4, 2, ("experimental_sciences",)),
    ("space_lines_planes", 3, "مستقيمات ومستويات الفضاء", 4, 3),
    ("space_products", 3, "الجداء السلمي في الفضاء", 4, 4),
    ("counting", 3, "العدّ والتوفيقات", 5, 1),
    ("probability", 3, "الاحتمالات الشرطية", 5, 2),
    ("binomial", 3, "قانون ثنائي الحد", 5, 3),
    ("bac_review", 3, "مراجعة البكالوريا", 5, 4),
]
STREAMS = ("mathematics", "technical_math", "experimental_sciences")
# The topics of the Bac review deck, three cards each, in its order.
MR_TOPICS = ("sequences", "derivatives", "exp_equations", "integrals", "probability")


def phases(stream):
    out = []
    for row in ROWS:
        pid, term, title, month, week = row[:5]
        only = row[5] if len(row) > 5 else STREAMS
        if stream in only:
            out.append({"id": pid, "term": term, "title": title, "month": month, "week": week})
    return out


def calendar():
    return {"school_year": "2026-2027", "streams": {s: {"phases": phases(s)} for s in STREAMS}}


def math_index(phase_id):
    """The index of a phase in the mathematics list; `transformations`, absent there, is placed at
    the complex numbers, where the mathematics stream teaches it."""
    ids = [p["id"] for p in phases("mathematics")]
    return ids.index("complex" if phase_id == "transformations" else phase_id)


def focus_map(decks):
    """A placement for every 3AS focus card that names a phase: `decks` maps a deck's written
    cards to the generator's cards (same order), which carry `phase` and `skill`."""
    out = {}
    for written, built in decks:
        for card, source in zip(written, built):
            phase = source.get("phase")
            if not phase:
                continue
            place = {"phase": math_index(phase)}
            if phase == "transformations":
                place["phase_id"] = phase
            place["streams"] = list(card["streams"])
            place["skill"] = source["skill"]
            out[card["id"]] = place
    return out


def write_all(root, write):
    """Writes the calendar and the focus cards' placements (the decks must be written already)."""
    import focus_3as
    write(root / "curriculum" / "3as_math_tech_2026.json", calendar())
    print("3AS calendar: " + ", ".join(f"{s} {len(phases(s))} phases" for s in STREAMS))
    decks = []
    for module, build in focus_3as.MODULES.items():
        path = root / "flashcards" / f"3AS_FOCUS_{module}.json"
        built = build()
        if module == "MR":
            # The Bac review's cards serve the last phase, the review weeks, by the topic of each three.
            for n, c in enumerate(built):
                c["phase"], c["skill"] = "bac_review", "review_" + MR_TOPICS[n // 3]
        decks.append((json.loads(path.read_text(encoding="utf-8")), built))
    placements = focus_map(decks)
    write(root / "curriculum" / "3as_focus_map.json", placements)
    print(f"3AS focus map: {len(placements)} cards placed")
    import school_variants_3as
    import year_3as
    school_variants_3as.write_all(root, write, {mod.module: mod for mod in year_3as.MODULES}, math_index, phase_streams)


def phase_streams(phase_id):
    """The streams whose missions use a phase's cards: the transformations serve all three (the
    mathematics streams meet them with the complex numbers)."""
    if phase_id == "transformations":
        return STREAMS
    return tuple(s for s in STREAMS if any(p["id"] == phase_id for p in phases(s)))
