"""Helpers of the focus decks, flashcards/<YEAR>_FOCUS_<MODULE>.json: exact values written as a
pupil reads them, and a card of one stage whose distractors are computed from real mistakes."""
from fractions import Fraction as F

from adaptive_lib import tex_num as tex  # noqa: F401 (the decks import it from here)
from adaptive_streams import dec  # noqa: F401
from content_lib import mcq


def pi_multiple(value):
    """An exact multiple of pi in TeX: \pi, 2\pi, \frac{3\pi}{4}."""
    v = F(value)
    sign = "-" if v < 0 else ""
    n, d = abs(v.numerator), v.denominator
    top = r"\pi" if n == 1 else rf"{n}\pi"
    return sign + (top if d == 1 else rf"\frac{{{top}}}{{{d}}}")


def m(value):
    """An exact number between dollars."""
    return f"${tex(value)}$"


def card(stage, question, right, wrong, hint, summary, steps, tier=None):
    """A focus card of `stage`; the first three mistakes of `wrong` that differ from the right
    option and from each other are its distractors."""
    seen = {right}
    kept = []
    for w in wrong:
        if w not in seen and len(kept) < 3:
            seen.add(w)
            kept.append(w)
    if len(kept) != 3:
        raise ValueError(f"three distinct distractors needed: {question}: {right} {wrong}")
    c = mcq(question, right, kept, hint, summary, steps, tier or min(stage, 5))
    c["stage"] = stage
    return c
