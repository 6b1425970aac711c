"""Shared builders for the packaged lessons and flashcard banks.

Each year file (year_4am.py, ...) describes its modules with these helpers; build_content.py
turns them into data/lessons/*.json and data/flashcards/ported/*.json.
"""
import random
import re

SCIENCE_STREAMS_2AS_3AS = ["mathematics", "technical_math", "experimental_sciences"]


def step(text, rule=""):
    return {"text": text, "rule": rule}


def ex(prompt, *steps):
    """A worked example: the steps are (text, rule) pairs or bare texts."""
    return {"prompt": prompt,
            "solution_steps": [step(*s) if isinstance(s, tuple) else step(s) for s in steps]}


def sec(heading, body, key_points, examples=()):
    return {"heading": heading, "body": body, "key_points": list(key_points),
            "examples": list(examples)}


def lesson(title, minutes, objectives, sections, summary, practice_label="تدرّب الآن"):
    return {"title": title, "est_minutes": minutes, "objectives": list(objectives),
            "sections": list(sections), "summary": summary, "practice_label": practice_label}


def mcq(question, right, wrong, hint, summary, steps, tier):
    """A multiple-choice card; `right` is the correct option, `wrong` the distractors."""
    return {"kind": "mcq", "question": question, "right": right, "wrong": list(wrong),
            "hint": hint, "summary": summary, "steps": list(steps), "tier": tier}


def inp(question, spec, answer, hint, steps, tier, mistake=None):
    """A typed-answer card graded against `spec` (an answer spec). Steps are texts or (text, rule)
    pairs; `mistake` is a typical wrong answer, kept on the card so the checker sees it graded wrong."""
    card = {"kind": "input", "question": question, "spec": spec, "answer": answer,
            "hint": hint, "steps": list(steps), "tier": tier}
    if mistake is not None:
        card["mistake"] = mistake
    return card


def typed(question, spec, answer, mistake, hint, tier, *steps):
    """A typed-answer card whose solution steps are (text, rule) pairs."""
    return inp(question, spec, answer, hint, steps, tier, mistake)


def boolean(value):
    return {"type": "boolean", "value": bool(value)}


def num(value, accepted=(), tolerance=None):
    spec = {"type": "number", "value": value}
    if accepted:
        spec["accepted"] = list(accepted)
    if tolerance is not None:
        spec["tolerance"] = tolerance
    return spec


def frac(value, reduced=True, accepted=()):
    spec = {"type": "fraction", "value": value, "require_reduced": reduced}
    if accepted:
        spec["accepted"] = list(accepted)
    return spec


def expr(value, accepted=()):
    spec = {"type": "expression", "value": value}
    if accepted:
        spec["accepted"] = list(accepted)
    return spec


def sset(values, accepted=()):
    spec = {"type": "set", "value": list(values)}
    if accepted:
        spec["accepted"] = list(accepted)
    return spec


def point(values, kind="point"):
    return {"type": kind, "value": list(values)}


def interval(value, accepted=()):
    spec = {"type": "interval", "value": value}
    if accepted:
        spec["accepted"] = list(accepted)
    return spec


class Module:
    def __init__(self, year, module, title, streams, lesson_doc, cards, lesson_file=None):
        self.year = year
        self.module = module
        self.title = title
        self.streams = list(streams)
        self.lesson = lesson_doc
        self.cards = cards
        self.lesson_file = lesson_file or f"{year}_MATH_{module}_LESSON"
        self.explainers = []

    @property
    def bank(self):
        return f"ported/{self.year}_{self.module}"

    def tags(self):
        return {"level": self.year, "streams": list(self.streams), "module": self.module,
                "module_title": self.title}

    def lesson_json(self):
        d = self.lesson
        return {
            "title": d["title"],
            "module_title": self.title,
            "est_minutes": d["est_minutes"],
            "level": self.year,
            "module": self.module,
            "streams": list(self.streams),
            "objectives": d["objectives"],
            "sections": d["sections"],
            "summary": d["summary"],
            "practice": {"file": self.bank, "module": self.module, "label": d["practice_label"]},
            **({"explainers": list(self.explainers)} if self.explainers else {}),
        }

    def cards_json(self, cards=None, prefix=None):
        """The bank's cards, or `cards` (a lesson quiz deck) with ids under `prefix`."""
        out = []
        prefix = prefix or f"{self.year}_{self.module}"
        for n, c in enumerate(self.cards if cards is None else cards, start=1):
            cid = f"{prefix}_{n:03d}"
            card = {"id": cid}
            card.update(self.tags())
            card["tier"] = c["tier"]
            card["question"] = c["question"]
            if c["kind"] == "mcq":
                options = [{"text": c["right"], "is_correct": True}]
                options += [{"text": w, "is_correct": False} for w in c["wrong"]]
                # Stable order per card, so the right answer is not always first.
                random.Random(cid).shuffle(options)
                card["options"] = options
                card["validation"] = "mcq"
                # Study advice reads stages 1 and 2 as the basics; a card's tier says how basic it is.
                card["focus_stage"] = c.get("stage", min(c["tier"], 4))
                card["hint"] = c["hint"]
                card["flashcard_summary"] = c["summary"]
                card["visual_reveal_steps"] = c["steps"]
            else:
                card["validation"] = "input"
                card["answer_spec"] = with_spellings(c["question"], c["spec"], c["answer"])
                card["answer"] = c["answer"]
                card["hint"] = c["hint"]
                card["flashcard_summary"] = c["answer"]
                card["solution_steps"] = [step(*s) if isinstance(s, tuple) else s for s in c["steps"]]
                card["visual_reveal_steps"] = [s[0] if isinstance(s, tuple) else s for s in c["steps"]]
                if "mistake" in c:
                    card["typical_mistake"] = c["mistake"]
            card["base_xp"] = 10 + 5 * (c["tier"] - 1)
            out.append(card)
        return out


def long_ex(difficulty, tier, question, hint, steps, answer, value=None, argand=None):
    """A long exercise of the series, worked on paper: `steps` are (text, rule) pairs, `value` the
    final number when there is one, `argand` a figure of points, segments and circles."""
    return {"difficulty": difficulty, "tier": tier, "question": question, "hint": hint,
            "steps": list(steps), "answer": answer, "value": value, "argand": argand}


# Spellings pupils type that the validator's words and forms do not cover, added to a typed card's
# `accepted` list on the side they mean.
TRUE_SPELLINGS = ["صح", "صحيحة"]
FALSE_SPELLINGS = ["خطا", "خاطئ", "خاطئة"]


def _number_text(value):
    """A number as the validator writes an accepted one: 3, 0.75."""
    return str(int(value)) if float(value).is_integer() else repr(float(value))


def _unknown(question):
    """The unknown a question solves for, when it asks for one value of it: x in "حل المعادلة"."""
    m = re.search(r"قيمة \$([a-z])\$", question)
    if m:
        return m.group(1)
    if re.search("حلّ? المعادلة|أعط حل المعادلة", question) and "x" in question:
        return "x"
    return None


def with_spellings(question, spec, answer):
    """The card's answer spec with the common spellings of its answer: the Arabic words of true and
    false, the degree sign after an angle, "x=2" where the answer is the value of x, and an
    interval with the other separator or with the sign of infinity."""
    spec = dict(spec)
    accepted = list(spec.get("accepted", []))

    def add(*texts):
        for t in texts:
            if t not in accepted:
                accepted.append(t)
    kind = spec.get("type")
    if kind == "boolean":
        add(*(TRUE_SPELLINGS if spec["value"] else FALSE_SPELLINGS))
    elif kind == "number" and not isinstance(spec.get("value"), bool):
        written = [_number_text(spec["value"])] + [a for a in accepted if isinstance(a, str)]
        if "^{\\circ}" in answer or "بالدرجات" in question or ("قيس" in question and "^{\\circ}" in question):
            add(*[f"{w}°" for w in written if not w.endswith("°")])
        unknown = _unknown(question)
        if unknown:
            add(*[f"{unknown}={w}" for w in written if "=" not in w and not w.endswith("°")])
    elif kind == "interval" and isinstance(spec.get("value"), str):
        forms = {spec["value"]}
        forms |= {f.replace(";", ",") for f in forms}
        forms |= {f.replace("inf", "∞") for f in forms}
        forms |= {f.replace("+∞", "∞") for f in forms}
        add(*sorted(forms - {spec["value"]}))
    if accepted:
        spec["accepted"] = accepted
    return spec
