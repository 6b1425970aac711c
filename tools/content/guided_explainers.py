"""The guided explainer labs' lessons, one file per school year: games/explainers/guided_<year>.json.

Each lesson is six steps: 0 opens with the goal, 1 reads the figure the lab draws for the topic,
2 and 4 teach and work an example, 3 asks the comprehension question, 5 sums up. The year tables
live in guided_lessons_<year>.py; this module holds the builders and the writer.
"""
import importlib

YEARS = ("3AS", "4AM", "1AS", "2AS")
MAX_TEXT = 600


def step(title, body, easy, math=None):
    out = {"title": title, "body": body, "easy": easy}
    if math:
        out["math"] = math
    return out


def question(title, body, easy, options, answer, why, math=None):
    out = step(title, body, easy, math)
    out.update({"options": list(options), "answer": answer, "why": why})
    return out


def lesson(title, goal, *steps):
    return {"title": title, "goal": goal, "steps": list(steps)}


def _shape_faults(year, topic, record):
    """What would make the lab refuse a lesson or a pupil stumble, found before the file is written."""
    faults = []
    steps = record["steps"]
    if len(steps) != 6:
        faults.append(f"{len(steps)} steps")
    for i, s in enumerate(steps):
        for key in ("title", "body", "easy"):
            if not s.get(key, "").strip() or len(s[key]) > MAX_TEXT:
                faults.append(f"step {i} {key} empty or over {MAX_TEXT} characters")
        if (i == 3) != ("options" in s):
            faults.append(f"step {i}: the question belongs to step 3")
    q = steps[3] if len(steps) > 3 else {}
    opts = q.get("options", [])
    if not 3 <= len(opts) <= 4 or not 0 <= q.get("answer", -1) < len(opts) or len(set(opts)) != len(opts):
        faults.append("step 3: 3 or 4 distinct options and an answer among them")
    return [f"{year} {topic}: {f}" for f in faults]


def build(year):
    table = importlib.import_module(f"guided_lessons_{year.lower()}").LESSONS
    faults = [f for topic, record in table.items() for f in _shape_faults(year, topic, record)]
    if faults:
        raise SystemExit("\n".join(faults))
    return table


def write_all(root, write):
    for year in YEARS:
        lessons = build(year)
        write(root / "games" / "explainers" / f"guided_{year.lower()}.json", lessons)
        print(f"guided explainers {year}: {len(lessons)} lessons")
