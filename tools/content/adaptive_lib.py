"""Builders for the adaptive skill banks.

A skill names its families: each family turns a parameter tuple into one item whose right option
and distractors are computed, every distractor from the mistake (cause) that produces it. The bank
builder deals those items over the phases the engine serves, so every bank has the same depth.
"""
import hashlib
import inspect
import json
import re
import signal
from fractions import Fraction

# Questions per phase: the engine's checks need at least these (two diagnostics right lead to
# transfer, three independent answers pass a check, two support answers and two practice answers
# move a struggling learner on).
PHASES = [("diagnostic", 5), ("confirm", 3), ("support", 6), ("practice", 6), ("transfer", 5), ("delayed", 5)]
OPTION_IDS = "abcd"


def tex_num(value):
    """A number as TeX: integers plainly, fractions as \\frac with the sign in front."""
    value = Fraction(value)
    if value.denominator == 1:
        return str(value.numerator)
    sign = "-" if value < 0 else ""
    return f"{sign}\\frac{{{abs(value.numerator)}}}{{{value.denominator}}}"


def bare(latex):
    """Option text is TeX alone: the answer button draws it all as maths."""
    if latex.startswith("$") and latex.endswith("$") and latex.count("$") == 2:
        return latex[1:-1]
    return latex


def item(question, right, wrongs, hint, explanation, display=None, rank=2, domain=None, domain_note=None,
         diagram=None):
    """One adaptive item; `wrongs` lists (latex, cause) pairs. A mistake that happens to give the
    right answer or another mistake's answer, or that gives no answer (None), is left out."""
    kept, seen = [], {bare(right)}
    for w, c in wrongs:
        if w is not None and bare(w) not in seen:
            seen.add(bare(w))
            kept.append((bare(w), c))
    if len(kept) < 2:
        raise SystemExit(f"{question}: fewer than two distinct wrong options")
    out = {"question": question, "right": bare(right), "wrongs": kept, "hint": tidy(hint),
           "explanation": [tidy(line) for line in explanation], "pedagogy_rank": rank}
    if diagram:
        out["diagram"] = dict(diagram)
    if display:
        out["display_math"] = list(display)
    if domain:
        out["domain"] = domain
    if domain_note:
        out["domain_note"] = domain_note
    return out


def _sides(formula):
    """The sides of a formula's equalities, split outside braces."""
    sides, depth, start = [], 0, 0
    for i, ch in enumerate(formula):
        depth += ch == "{"
        depth -= ch == "}"
        if ch == "=" and depth == 0:
            sides.append(formula[start:i])
            start = i + 1
    return sides + [formula[start:]]


def tidy(text):
    """A worked line as a pupil writes it: no number over 1, no coefficient 1 before x, and no
    step that repeats the side before it."""
    pieces = text.split("$")
    for i in range(1, len(pieces), 2):
        f = re.sub(r"\\[dt]?frac\{(-?\d+)\}\{1\}", r"\1", pieces[i])
        f = re.sub(r"(?<![0-9.,_^}\\a-zA-Z])1x(?![a-zA-Z0-9])", "x", f)
        kept = []
        for side in _sides(f):
            if not kept or side.strip() != kept[-1].strip():
                kept.append(side)
        pieces[i] = "=".join(kept).rstrip() if len(kept) < len(_sides(f)) else f
    return "$".join(pieces)


# Fresh questions a skill keeps for its checks: three answers make a check, so twelve delayed
# questions serve four spaced reviews after mastery, and eight transfer questions a second start.
DEPTH = {"transfer": 8, "delayed": 12}


def _give_up(signum, frame):
    raise TimeoutError("the builder took too long")


signal.signal(signal.SIGALRM, _give_up)


def _scaled(value, k):
    """Every whole number of a parameter tuple times k; fractions and decimals (probabilities,
    cosines), labels and flags stay."""
    if isinstance(value, bool):
        return value
    if isinstance(value, int):
        return value * k
    if isinstance(value, (tuple, list)):
        return type(value)(_scaled(v, k) for v in value)
    return value


def _shifted(value, d):
    """Every whole number of a parameter tuple moved by d (labels and flags stay)."""
    if isinstance(value, bool) or not isinstance(value, (int, tuple, list)):
        return value
    if isinstance(value, int):
        return value + d
    return type(value)(_shifted(v, d) for v in value)


# Families whose numbers were chosen to fit a premise that new numbers break (a coprime pair, a
# particular solution, a perfect square, a fully factored form, a modulus that stays a whole power):
# they give no fresh questions.
FIXED_FAMILIES = {"arith_gcd_bezout": {"particular", "general", "gauss"}, "p_quadratic": {"square_equals"},
                  "as1_reference_functions": {"sqrt_range"}, "p_factor": {"common"},
                  "complex_exponential": {"power"}}

_PROBABILITY = re.compile(r"P(?:_\{(?:[^{}]|\{[^{}]*\})*\})?\([^()]*\)\s*=\s*(-?[0-9]+(?:\{,\}[0-9]+)?)|"
                          r"p\s*=\s*(-?[0-9]+(?:\{,\}[0-9]+)?)")
_RATIO = re.compile(r"\\(?:cos|sin)\s*\\widehat\{[A-Z]+\}\s*=\s*(-?[0-9]+(?:\{,\}[0-9]+)?)")


def _number(text):
    return float(text.replace("{,}", "."))


# What the content checker refuses in a pupil's text: a coefficient or a first power of 1, a
# zero numerator, a number over 1.
_CLUMSY = re.compile(r"(?<![0-9.,_^}\\a-zA-Z])1\s*x(?![a-zA-Z0-9])|\\[dt]?frac\{0\}|"
                     r"\\[dt]?frac\{-?\d+\}\{1\}|(?<![\\_a-zA-Z])[a-zA-Z]\^\{1\}")


def _plausible(it):
    """A changed item still reads as a school exercise: written as a pupil writes it, marks within
    20, angles below a full turn."""
    figure = it.get("diagram") or {}
    if figure.get("type") == "graph" and any(abs(figure.get(k, 0)) > 4 for k in ("a", "b", "at")):
        return False  # the graph figure draws within -4 ... 4
    shown = [it["question"], it["right"]] + [w for w, _ in it["wrongs"]] + it["explanation"] + it.get("display_math", [])
    if any(_CLUMSY.search(t) for t in shown):
        return False
    text = it["question"] + "".join(it.get("display_math", []))
    # probabilities, cosines and sines given in the statement stay within [0, 1], and a list of
    # probabilities adds up to 1
    for m in _PROBABILITY.finditer(text):
        value = _number(next(g for g in m.groups() if g))
        if not 0 <= value <= 1:
            return False
    # the cosine or sine of an acute angle of a right triangle lies strictly between 0 and 1
    if any(not 0 < _number(m.group(1)) < 1 for m in _RATIO.finditer(text)):
        return False
    listed = re.search(r"باحتمالات ((?:\$[0-9{},]+\$(?: و )?)+)", text)
    if listed and abs(sum(_number(v) for v in re.findall(r"\$([0-9{},]+)\$", listed.group(1))) - 1) > 1e-9:
        return False
    if "احتمال" in it["question"] and re.fullmatch(r"-?(\\frac\{\d+\}\{\d+\}|[0-9]+(\{,\}[0-9]+)?)", it["right"]):
        value = it["right"]
        m = re.fullmatch(r"(-?)\\frac\{(\d+)\}\{(\d+)\}", value)
        number = (-1 if m.group(1) else 1) * int(m.group(2)) / int(m.group(3)) if m else _number(value)
        if not 0 <= number <= 1:
            return False
    numbers = [float(x) for x in re.findall(r"\d+(?:\.\d+)?", text.replace("{,}", "."))]
    if re.search("علام|معدل", text) and any(x > 20 for x in numbers):
        return False
    if any(float(a) >= 360 for a in re.findall(r"(\d+)\s*\^\{\\circ\}", text)):
        return False
    # a root left on a perfect square, an angle of a half turn or more, an age above a hundred
    for root in re.findall(r"\\sqrt\{(\d+)\}", it["question"] + it["right"]):
        if int(root) > 1 and int(int(root) ** 0.5) ** 2 == int(root):
            return False
    if any(int(a) >= 180 for a in re.findall(r"=\s*(\d+)\s*\^\{\\circ\}", text + it["right"])):
        return False
    if "أعمار" in text and any(x > 100 for x in numbers):
        return False
    return True


class Skill:
    def __init__(self, skill_id, title, placement, scope, rule, correct_example, common_error,
                 misconceptions, families, mode=None, foundation_routes=None, extra=None, phases=None,
                 beginner=None):
        self.id = skill_id
        self.title = title
        self.placement = placement  # catalog keys: level/streams/module or contexts
        self.scope = scope
        self.rule = rule
        self.correct_example = correct_example
        self.common_error = common_error
        self.misconceptions = dict(misconceptions)
        self.families = families  # list of (family id, intent, builder, [params])
        self.mode = mode
        self.foundation_routes = dict(foundation_routes or {})
        self.extra = dict(extra or {})
        self.phases = phases or PHASES
        # (phase, beginner_levels, builder, params): simple items served only in beginner sessions.
        self.beginner = list(beginner or [])

    @property
    def bank_file(self):
        return f"curriculum/adaptive_v2/banks/{self.id}.json"

    def entry(self):
        e = {"id": self.id, "title": self.title}
        e.update(self.placement)
        e["bank_file"] = self.bank_file
        if self.mode:
            e["mode"] = self.mode
        if self.foundation_routes:
            e["foundation_routes"] = self.foundation_routes
        e.update({"misconceptions": self.misconceptions, "scope": self.scope, "rule": self.rule,
                  "correct_example": self.correct_example, "common_error": self.common_error})
        e.update(self.extra)
        return e

    def _rows(self, family, intent, build, params):
        rows = []
        for p in params:
            it = build(*p)
            renderings = [it["right"]] + [w for w, _ in it["wrongs"]]
            if len(set(renderings)) != len(renderings):
                raise SystemExit(f"{self.id}/{family}{p}: two options read the same")
            for _, cause in it["wrongs"]:
                if cause not in self.misconceptions:
                    raise SystemExit(f"{self.id}/{family}{p}: cause {cause} has no label")
            rows.append((family, intent, it))
        return rows

    def bank(self, **question_extra):
        """Deals the items: application items of different families alternate in every phase;
        method and error-analysis items go to the guided phases only."""
        if self.id.startswith("as1_"):
            # 1AS items are written for the revision whose radicals the session screen draws clear.
            question_extra = {"content_revision": 5, **question_extra}
        applied, guided = [], []
        for family, intent, build, params in self.families:
            rows = self._rows(family, intent, build, params)
            (applied if intent == "application" else guided).append(rows)
        pool = []
        longest = max(len(r) for r in applied)
        for i in range(longest):
            for rows in applied:
                if i < len(rows):
                    pool.append(rows[i])
        guided_pool = [row for rows in guided for row in rows]
        out = []
        for kind, count in self.phases:
            take_guided = kind in ("support", "practice")
            for _ in range(count):
                if take_guided and guided_pool and sum(1 for q in out if q["kind"] == kind) % 3 == 1:
                    row = guided_pool.pop(0)
                elif pool:
                    row = pool.pop(0)
                else:
                    raise SystemExit(f"{self.id}: too few items for {kind}")
                out.append(self._question(len(out) + 1, kind, row, question_extra))
        for kind, levels, build, params in self.beginner:
            for row in self._rows("beginner", "application", build, [params]):
                q = self._question(len(out) + 1, kind, row, question_extra)
                q.update({"beginner_only": True, "beginner_levels": list(levels)})
                out.append(q)
        self._deepen(out, question_extra)
        return {"skill_id": self.id, "questions": out}

    def _deepen(self, out, extra):
        """Fresh transfer and delayed questions after every dealt one (so no id moves): the
        application families again with their numbers scaled, taken in turn, each kept only when
        its statement is new to the bank and still reads as a school exercise."""
        main = [q for q in out if not q.get("beginner_only")]
        need = {kind: DEPTH[kind] - sum(1 for q in main if q["kind"] == kind) for kind in DEPTH}
        seen = set()
        for q in out:
            seen |= {fingerprint(q), q.get("evidence_source_fingerprint"), q["question"]}
        fixed = FIXED_FAMILIES.get(self.id, set())
        streams = [self._fresh(family, intent, build, params, seen)
                   for family, intent, build, params in self.families
                   if intent == "application" and family not in fixed]
        for kind in ("transfer", "delayed"):
            made = 0
            while made < need[kind] and streams:
                for stream in list(streams):
                    if made >= need[kind]:
                        break
                    row = next(stream, None)
                    if row is None:
                        streams.remove(stream)
                        continue
                    out.append(self._question(len(out) + 1, kind, row, extra))
                    made += 1
            if made < need[kind]:
                raise SystemExit(f"{self.id}: only {made} fresh {kind} questions")

    def _fresh(self, family, intent, build, params, seen):
        # Scaling keeps every ratio and product a statement relies on; shifting, tried after, gives
        # new numbers to the families whose statements scaling leaves as they were (fractions).
        changes = [lambda p, k=k: _scaled(p, k) for k in (2, 3, 4, 5, 6)]
        changes += [lambda p, d=d: _shifted(p, d) for d in (1, -1, 2, 3)]
        # A parameter that labels rather than counts (the item's rank, which club) stays.
        try:
            names = list(inspect.signature(build).parameters)
        except (TypeError, ValueError):
            names = []
        kept = [i for i, name in enumerate(names) if name in ("rank", "r", "which", "i", "index")]

        def keep_labels(change):
            def changed(p):
                out = list(change(p))
                for i in kept:
                    if i < len(p):
                        out[i] = p[i]
                return tuple(out)
            return changed
        changes = [keep_labels(c) for c in changes]
        for change in changes:
            for p in params:
                try:
                    # A builder whose premise the change broke may search forever (a period of
                    # powers modulo a number that shares a factor with them): it is given up.
                    signal.setitimer(signal.ITIMER_REAL, 0.5)
                    [row] = self._rows(family, intent, build, [change(p)])
                except (SystemExit, Exception):
                    continue
                finally:
                    signal.setitimer(signal.ITIMER_REAL, 0)
                it = row[2]
                marks = {fingerprint(it), it["question"]}
                if marks & seen or it["pedagogy_rank"] not in (1, 2, 3) or not _plausible(it):
                    continue
                seen |= marks
                yield row

    def _question(self, number, kind, row, extra):
        family, intent, it = row
        options = [{"id": "a", "latex": it["right"]}]
        for i, (latex, cause) in enumerate(it["wrongs"]):
            options.append({"id": OPTION_IDS[i + 1], "latex": latex, "misconception_id": cause})
        # The right option moves so it is not always first.
        shift = number % len(options)
        options = options[shift:] + options[:shift]
        for i, option in enumerate(options):
            if option["id"] == "a":
                right = OPTION_IDS[i]
            option["id"] = OPTION_IDS[i]
        q = {"id": f"{self.id}_{number:02d}", "skill_id": self.id, "kind": kind, "family": family,
             "pedagogy_intent": intent, "pedagogy_rank": it["pedagogy_rank"], "question": it["question"]}
        for key in ("display_math", "domain", "domain_note", "diagram", "evidence_source_fingerprint"):
            if key in it:
                q[key] = it[key]
        q.update({"options": options, "correct_option_id": right, "hint": it["hint"],
                  "explanation": it["explanation"]})
        if self.mode == "foundation" and kind == "support":
            q["foundation_title"] = self.title
        q.update(extra)
        return q


def poly(coefficients, var="x"):
    """A polynomial as TeX from its coefficients, highest degree first: [4, -12, 9] -> 4x^{2} - 12x + 9."""
    degree = len(coefficients) - 1
    out = ""
    for i, c in enumerate(coefficients):
        power = degree - i
        if c == 0:
            continue
        c = Fraction(c)
        mag = abs(c)
        if power == 0:
            body = tex_num(mag)
        else:
            head = "" if mag == 1 else tex_num(mag)
            body = head + (var if power == 1 else f"{var}^{{{power}}}")
        if not out:
            out = ("-" if c < 0 else "") + body
        else:
            out += (" - " if c < 0 else " + ") + body
    return out or "0"


def paren(value):
    """A number as TeX, in brackets when negative: what is written after an operation sign."""
    text = tex_num(value)
    return f"({text})" if Fraction(value) < 0 else text


def pair(a, b):
    """Coordinates or a solution pair, written (a ; b)."""
    return f"({tex_num(a)}\\,;\\,{tex_num(b)})"


def roots(values):
    """A solution set, sorted, or the empty set."""
    values = sorted(set(values))
    return "S = \\varnothing" if not values else "S = \\{" + "; ".join(tex_num(v) for v in values) + "\\}"


def fingerprint(it):
    """The engine's question fingerprint (see LearningEvidence): the display lines, else the statement,
    then the figure as compact key-sorted JSON and the domain, with blanks removed, hashed."""
    stem = "".join(it.get("display_math", []))
    if not stem.strip():
        stem = it.get("function_latex", "")
    if not stem.strip():
        stem = it.get("question", "")
    if it.get("diagram"):
        stem += "|diagram:" + json.dumps(it["diagram"], sort_keys=True, separators=(",", ":"), ensure_ascii=False)
    if it.get("domain"):
        stem += "|domain:" + it["domain"]
    stem = "".join(ch for ch in stem if ch not in " \n\t\r")
    return hashlib.sha256(stem.encode("utf-8")).hexdigest() if stem else ""


def refigured(it, diagram, before=None):
    """An item that shipped with the figure `before` (none when absent) now shows `diagram` (none to
    drop it). It keeps the fingerprint it had, so a learner's saved exposure and last mistake still
    name it."""
    if not diagram and not before:
        return it
    it = dict(it)
    it.pop("diagram", None)
    if before:
        it["diagram"] = dict(before)
    it["evidence_source_fingerprint"] = fingerprint(it)
    it.pop("diagram", None)
    if diagram:
        it["diagram"] = dict(diagram)
    return it


# A counted noun: (one, 11 and more, 3 to 10, two as subject, two after a verb or preposition).
NOUNS = {"pupil": ("تلميذ واحد", "تلميذًا", "تلاميذ", "تلميذان", "تلميذين"),
         "ball": ("كرية واحدة", "كرية", "كريات", "كريتان", "كريتين"),
         "time": ("مرة واحدة", "مرة", "مرات", "مرتان", "مرتين"),
         "year": ("سنة واحدة", "سنة", "سنوات", "سنتان", "سنتين")}


def counted(k, noun, governed=True):
    """`k` things as Arabic counts them: 3 to 10 take the plural, 11 and more the singular, one
    and two are said by the noun alone (`governed`: after a verb or a preposition)."""
    one, many, plural, dual, dual_governed = NOUNS[noun]
    if k == 1:
        return one
    if k == 2:
        return dual_governed if governed else dual
    return f"${k}$ {plural if 3 <= k <= 10 else many}"


def chain(*sides):
    """Sides of an equality written once each: a step that changes nothing is left out."""
    out = []
    for side in sides:
        if side is not None and (not out or side.replace(" ", "") != out[-1].replace(" ", "")):
            out.append(side)
    return " = ".join(out)
