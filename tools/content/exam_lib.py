"""Exact helpers shared by the sprint, exam-bank and paper generators: numbers written as TeX from
Python fractions, so every value a pupil reads is computed, never typed."""
import re
from fractions import Fraction as F

from guided_steps import q as q_text, tq


# A rational as TeX (3, -2, \dfrac{3}{4}) and as a pupil types it (3, -2, 3/4).
tf = tq
typed = q_text


def dec(q):
    """A rational with a finite decimal form, written with a point: 2.5."""
    q = F(q)
    if q.denominator == 1:
        return str(q.numerator)
    text = f"{float(q):.6f}".rstrip("0").rstrip(".")
    assert F(text) == q, q
    return text


def signed(q, first=False):
    """A term after another one: "+ 3", "- 2" (or "3", "-2" when it comes first)."""
    q = F(q)
    if first:
        return tf(q)
    return f"+ {tf(q)}" if q >= 0 else f"- {tf(-q)}"


def terms(pairs):
    """A sum of coefficient-variable terms as TeX, units and zeros left out: [(1, "x"), (-2, "y")]
    gives "x - 2y"; a constant is written with the variable ""."""
    out = []
    for c, var in pairs:
        c = F(c)
        if c == 0:
            continue
        body = var if (abs(c) == 1 and var) else f"{tf(abs(c))}{var}"
        out.append(("-" if c < 0 else "") + body if not out else ("- " if c < 0 else "+ ") + body)
    return " ".join(out) if out else "0"


def lin(a, b, var="x"):
    """a·x + b as TeX, with the unit coefficient and a zero term left out."""
    a, b = F(a), F(b)
    if a == 0:
        return tf(b)
    head = var if a == 1 else (f"-{var}" if a == -1 else f"{tf(a)}{var}")
    return head if b == 0 else f"{head} {signed(b)}"


def quad(a, b, c, var="x"):
    """a·x² + b·x + c as TeX."""
    parts = []
    for coef, power in ((F(a), f"{var}^{{2}}"), (F(b), var), (F(c), "")):
        if coef == 0:
            continue
        if power and abs(coef) == 1:
            body = power
        else:
            body = f"{tf(abs(coef))}{power}"
        if not parts:
            parts.append(("-" if coef < 0 else "") + body)
        else:
            parts.append(("- " if coef < 0 else "+ ") + body)
    return " ".join(parts) if parts else "0"


def shares(weights, total=20, step=F(1, 4)):
    """The written exam's points: each weight's share of the total to the nearest step (halves
    up), the drift added to the first largest. The banks' weights are chosen so it sums exactly."""
    whole = sum(weights) or 1
    pts = [int(F(w, 1) / whole * total / step + F(1, 2)) * step for w in weights]
    drift = total - sum(pts)
    top = pts.index(max(pts))
    pts[top] += drift
    return pts


def numbered_lines(text):
    """Each numbered part "1) … 2) …" of a statement on a line of its own, so the reader does not
    run a part's number into the formula before it."""
    return re.sub(r" (?=[1-9]\) )", "\n", text)
