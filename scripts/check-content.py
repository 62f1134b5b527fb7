#!/usr/bin/env python3
"""Checks the game's data tables and language file against the rules the code relies on.

Usage: scripts/check-content.py [REPO_ROOT]

Prints one line per fault as FILE:LINE: message and exits 1 when there is any fault.
Standard library only.
"""

import math
import os
import re
import sys
import xml.parsers.expat

# --------------------------------------------------------------------------- reporting

FAULTS = []


def fault(path, line, message):
    FAULTS.append(f"{path}:{line}: {message}")


# --------------------------------------------------------------------------- small XML tree with line numbers


class Node:
    def __init__(self, tag, attrs, line):
        self.tag = tag
        self.attrs = attrs  # list of (name, value) in document order
        self.line = line
        self.children = []  # element children
        self.stray = []  # (line, what) for non-element content inside this element

    def attr(self, name):
        for k, v in self.attrs:
            if k == name:
                return v
        return None

    def child(self, tag):
        for c in self.children:
            if c.tag == tag:
                return c
        return None


def parse(path):
    """Parses a file into a Node tree; reports and returns None when it is not well-formed."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        fault(path, 0, f"cannot read: {e}")
        return None
    parser = xml.parsers.expat.ParserCreate("utf-8")
    parser.ordered_attributes = True
    stack = []
    root = []

    def start(tag, attrs):
        pairs = list(zip(attrs[0::2], attrs[1::2]))
        node = Node(tag, pairs, parser.CurrentLineNumber)
        if stack:
            stack[-1].children.append(node)
        else:
            root.append(node)
        stack.append(node)

    def end(tag):
        stack.pop()

    def text(data):
        if stack and data.strip():
            stack[-1].stray.append((parser.CurrentLineNumber, "text " + repr(data.strip()[:20])))

    def comment(data):
        if stack:
            stack[-1].stray.append((parser.CurrentLineNumber, "comment"))

    def pi(target, data):
        if stack:
            stack[-1].stray.append((parser.CurrentLineNumber, "processing instruction"))

    parser.StartElementHandler = start
    parser.EndElementHandler = end
    parser.CharacterDataHandler = text
    parser.CommentHandler = comment
    parser.ProcessingInstructionHandler = pi
    try:
        parser.Parse(data, True)
    except xml.parsers.expat.ExpatError as e:
        fault(path, e.lineno, f"not well-formed XML: {xml.parsers.expat.ErrorString(e.code)}")
        return None
    return root[0]


def number(path, node, name, integer=False):
    """Reads an attribute as a number; reports and returns None when it is missing or bad."""
    raw = node.attr(name)
    if raw is None:
        fault(path, node.line, f"<{node.tag}> has no attribute '{name}'")
        return None
    try:
        value = int(raw) if integer else float(raw)
    except ValueError:
        fault(path, node.line, f"<{node.tag}> {name}='{raw}' is not {'an integer' if integer else 'a number'}")
        return None
    if not integer and not math.isfinite(value):
        fault(path, node.line, f"<{node.tag}> {name}='{raw}' is not finite")
        return None
    return value


def list_rows(path, root, root_tag, list_tag, count):
    """The rows of a table list; checks root, list, element-only content and the row count."""
    if root is None:
        return None
    if root.tag != root_tag:
        fault(path, root.line, f"root element is <{root.tag}>, expected <{root_tag}>")
        return None
    lst = root.child(list_tag)
    if lst is None:
        fault(path, root.line, f"<{root_tag}> has no <{list_tag}> list")
        return None
    for line, what in lst.stray:
        fault(path, line, f"<{list_tag}> holds a {what}; the loader accepts elements only")
    if len(lst.children) != count:
        fault(path, lst.line, f"<{list_tag}> has {len(lst.children)} rows, expected {count}")
    return lst.children


# --------------------------------------------------------------------------- language file

LISTS = [
    ("CoName", 16), ("ClientName", 7), ("Notice", 62), ("Building", 8), ("Content", 54),
    ("BuildingContent", 8), ("Research", 36), ("ResearchContent", 9), ("Gunparts", 8),
    ("GunpartsDetail", 40), ("GunpartsInfo", 10), ("GunResearch", 10), ("GunResearchContent", 10),
    ("Event", 20), ("EventChoice", 20), ("EventChoice2", 20), ("Dialogue", 52), ("SceneDialogue", 4),
    ("PolicyType", 3), ("Policy", 16), ("PolicyContent", 16), ("PolicyCondition", 5),
]

# Widest display text of one entry, in Latin-letter widths (a Hangul syllable counts 1.8):
# the lists shown in narrow widgets only.
MAX_WIDTH = {
    "CoName": 22, "ClientName": 22, "Building": 14, "Gunparts": 12, "GunpartsDetail": 20,
    "GunpartsInfo": 12, "GunResearch": 18, "PolicyType": 12, "Policy": 20, "PolicyCondition": 20,
    "Research": 24,
}

PLACEHOLDERS = "@#$"
TAG = re.compile(r"<[^<>]*>")


def display_width(text):
    plain = TAG.sub("", text)
    return sum(1.8 if "\uac00" <= ch <= "\ud7a3" else 1.0 for ch in plain)


def read_required_placeholders(doc_path):
    """(list, entry) -> set of placeholders, from the 'Must contain' column of the entry table."""
    required = {}
    names = {n for n, _ in LISTS}
    try:
        with open(doc_path, encoding="utf-8") as f:
            lines = f.readlines()
    except OSError as e:
        fault(doc_path, 0, f"cannot read: {e}")
        return required
    seen = 0
    for number_, line in enumerate(lines, 1):
        if not line.startswith("| "):
            continue
        cells = [c.strip() for c in re.split(r"(?<!\\)\|", line.strip())[1:-1]]
        if len(cells) != 5 or cells[0] not in names:
            continue
        try:
            entry = int(cells[1])
        except ValueError:
            fault(doc_path, number_, f"entry number '{cells[1]}' is not an integer")
            continue
        seen += 1
        marks = set(re.findall(r"`([@#$])`", cells[4]))
        required[(cells[0], entry)] = (marks, number_)
    if seen == 0:
        fault(doc_path, 0, "no entry table found")
    return required


def check_language(path, doc_path):
    root = parse(path)
    required = read_required_placeholders(doc_path)
    if root is None:
        return {}
    if root.tag != "Language":
        fault(path, root.line, f"root element is <{root.tag}>, expected <Language>")
        return {}
    texts = {}
    for lang in ("English", "Korean"):
        el = root.child(lang)
        if el is None:
            fault(path, root.line, f"<Language> has no <{lang}> element")
            continue
        texts[lang] = {}
        for name, minimum in LISTS:
            lst = el.child(name)
            if lst is None:
                fault(path, el.line, f"<{lang}> has no <{name}> list")
                continue
            for line, what in lst.stray:
                fault(path, line, f"<{lang}>/<{name}> holds a {what}; only entry elements are allowed")
            entries = lst.children
            if len(entries) < minimum:
                fault(path, lst.line, f"<{lang}>/<{name}> has {len(entries)} entries, needs at least {minimum}")
            values = []
            for i, e in enumerate(entries):
                con = e.attr("con")
                if con is None or not con.strip():
                    fault(path, e.line, f"<{lang}>/<{name}> entry {i} has no text (attribute 'con')")
                    con = con or ""
                values.append((con, e.line))
                limit = MAX_WIDTH.get(name)
                if limit and display_width(con) > limit:
                    fault(path, e.line, f"<{lang}>/<{name}> entry {i} is too wide for its widget "
                                        f"({display_width(con):.0f} > {limit}): '{con}'")
                marks, _ = required.get((name, i), (set(), 0))
                for mark in PLACEHOLDERS:
                    n = con.count(mark)
                    if mark in marks:
                        if n != 1:
                            fault(path, e.line, f"<{lang}>/<{name}> entry {i} must hold '{mark}' exactly once "
                                                f"(found {n}): '{con}'")
                    elif mark != "#" and n:
                        fault(path, e.line, f"<{lang}>/<{name}> entry {i} holds '{mark}' where nothing replaces it: '{con}'")
            texts[lang][name] = values
        extra = {c.tag for c in el.children} - {n for n, _ in LISTS}
        for tag in sorted(extra):
            fault(path, el.child(tag).line, f"<{lang}> holds an unknown list <{tag}>")
    for (name, i), (marks, doc_line) in required.items():
        for lang in texts:
            if name in texts[lang] and i >= len(texts[lang][name]):
                fault(doc_path, doc_line, f"{name} entry {i} is documented but missing in <{lang}>")
    # every entry the file holds should be documented for translators
    if "English" in texts:
        for name, values in texts["English"].items():
            for i, (_, line) in enumerate(values):
                if (name, i) not in required:
                    fault(doc_path, 0, f"{name} entry {i} (Language.xml line {line}) has no row in the entry table")
    return texts


# --------------------------------------------------------------------------- building prices

RESOURCES = ["stone", "coal", "copper", "iron", "food", "research", "money"]
BUILDINGS = ["stone mine", "coal mine", "copper mine", "iron mine", "power plant", "farm", "house", "lab"]
PRODUCER = {0: 0, 1: 1, 2: 2, 3: 3, 4: 5, 5: 7}  # resource -> building that makes it
START_MONEY = 1000


def check_building_price(path):
    rows = list_rows(path, parse(path), "BuildingPrice", "Normal", 8)
    if rows is None:
        return
    prices = []
    for n, row in enumerate(rows[:8]):
        names = [k for k, _ in row.attrs]
        if names != RESOURCES:
            fault(path, row.line, f"building {n} row has attributes {names}, expected {RESOURCES} in that order")
        p = [number(path, row, r, integer=True) for r in RESOURCES]
        if any(v is None for v in p):
            prices.append(None)
            continue
        for r, v in zip(RESOURCES, p):
            if v < 0:
                fault(path, row.line, f"{BUILDINGS[n]} costs a negative amount of {r}")
        if sum(p) <= 0:
            fault(path, row.line, f"{BUILDINGS[n]} costs nothing")
        prices.append((p, row.line))
    if len(prices) < 8 or any(p is None for p in prices):
        return
    at_start = {n for n, (p, _) in enumerate(prices) if all(v == 0 for v in p[:6]) and p[6] <= START_MONEY}
    if not at_start:
        fault(path, rows[0].line, "no building is affordable at the start (1000 money, no stocks)")
    for n, (p, line) in enumerate(prices):
        if p[6] > START_MONEY:
            fault(path, line, f"{BUILDINGS[n]} costs {p[6]} money, more than the starting {START_MONEY}")
        if p[5] > 0:
            fault(path, line, f"{BUILDINGS[n]} costs research points, which nobody has at the start")
    # "Soon after": a building is reachable when every resource it needs is made by a reachable building,
    # starting from those that money alone pays for.
    reachable = set(at_start)
    grew = True
    while grew:
        grew = False
        for n, (p, _) in enumerate(prices):
            if n not in reachable and p[6] <= START_MONEY and p[5] == 0 and \
                    all(p[r] == 0 or PRODUCER[r] in reachable for r in range(5)):
                reachable.add(n)
                grew = True
    for n, (p, line) in enumerate(prices):
        if n not in reachable:
            missing = [RESOURCES[r] for r in range(5) if p[r] > 0 and PRODUCER[r] not in reachable]
            fault(path, line, f"{BUILDINGS[n]} can never be paid from a fresh start (needs {', '.join(missing) or 'too much'})")
    # The tutorial has the player build 10 stone mines, demolish one (full refund), then a coal mine,
    # a house, 3 copper mines and 2 iron mines, all before the first sale.
    plan = {0: 9, 1: 1, 6: 1, 2: 3, 3: 2}
    money = sum(prices[n][0][6] * k for n, k in plan.items())
    if max(10 * prices[0][0][6], money) > START_MONEY:
        fault(path, rows[0].line, f"the tutorial's opening build costs {money} money, more than {START_MONEY}")


# --------------------------------------------------------------------------- research prices


FIRST_LEVEL_MAX = 45
FIRST_LEVELS_TOTAL_MAX = 200


def check_research(path):
    root = parse(path)
    prod = list_rows(path, root, "Research", "Production", 36)
    gun = list_rows(path, root, "Research", "Gun", 10)
    if prod is not None:
        p = [number(path, r, "price", integer=True) for r in prod]
        for i, (row, v) in enumerate(zip(prod, p)):
            if v is not None and v <= 0:
                fault(path, row.line, f"production research {i} has price {v}; every item must cost something")
        # Items 4t .. 4t+3 are the four levels of research type t: each level costs more than the one below.
        for t in range(min(9, len(p) // 4)):
            for level in range(1, 4):
                a, b = p[4 * t + level - 1], p[4 * t + level]
                if a is not None and b is not None and b <= a:
                    fault(path, prod[4 * t + level].line,
                          f"research type {t} level {level + 1} costs {b}, not more than level {level} ({a})")
        # The first ten minutes: a company that builds no lab still earns the free 0.15 points a second
        # (90 in ten minutes), so every first level must be within five minutes of it and all nine
        # first levels within about twenty.
        firsts = [(prod[4 * t], p[4 * t]) for t in range(min(9, len(p) // 4)) if p[4 * t] is not None]
        for row, v in firsts:
            if v > FIRST_LEVEL_MAX:
                fault(path, row.line, f"a first research level costs {v}; more than {FIRST_LEVEL_MAX} "
                                      f"(five minutes of the free research points) leaves a new company nothing to buy")
        total = sum(v for _, v in firsts)
        if total > FIRST_LEVELS_TOTAL_MAX:
            fault(path, prod[0].line, f"the nine first research levels cost {total} together; keep them under "
                                      f"{FIRST_LEVELS_TOTAL_MAX} so every type is worth a look early")
    if gun is not None:
        for i, row in enumerate(gun):
            v = number(path, row, "price", integer=True)
            if v is not None and v <= 0:
                fault(path, row.line, f"firearm research kind {i} has price {v}; it must be positive")


# --------------------------------------------------------------------------- gun parts

STATS = ["damage", "firerate", "range", "accuracy", "recoil", "sighted", "hipfire", "magazine", "reload",
         "weight", "iron", "copper"]
TYPE_ROWS = [(0, 18), (18, 18), (36, 12), (48, 15), (63, 18), (81, 9), (90, 12), (102, 18)]
TYPE_NAMES = ["receiver", "barrel", "butt", "magazine", "optics", "grip", "muzzle", "auxiliary"]
BASE_MAG, BASE_RELOAD, BASE_WEIGHT = 10.0, 10.0, 3.0


def row_type(r):
    for t, (first, count) in enumerate(TYPE_ROWS):
        if first <= r < first + count:
            return t
    return -1


def check_gun_parts(path):
    root = parse(path)
    stat_rows = list_rows(path, root, "GunParts", "stat", 120)
    req_rows = list_rows(path, root, "GunParts", "required", 120)
    if stat_rows is None or req_rows is None or len(stat_rows) != 120 or len(req_rows) != 120:
        return
    values, levels = [], []
    for r, row in enumerate(stat_rows):
        names = [k for k, _ in row.attrs]
        missing = [s for s in STATS if s not in names]
        if missing:
            fault(path, row.line, f"stat row {r} lacks {missing}")
        values.append([number(path, row, s) if s in names else None for s in STATS])
    for r, row in enumerate(req_rows):
        num = number(path, row, "num", integer=True)
        level = number(path, row, "level", integer=True)
        t = row_type(r)
        if num is not None and num != t:
            fault(path, row.line, f"row {r} is a {TYPE_NAMES[t]} grade but requires research kind {num} (should be {t})")
        if level is not None and not 0 <= level <= 10:
            fault(path, row.line, f"row {r} requires level {level}, outside 0..10")
        levels.append(level)
    if any(v is None for row in values for v in row) or any(v is None for v in levels):
        return

    def line(r):
        return stat_rows[r].line

    # Costs: every grade costs some iron and copper, so every gun made of real parts has a positive cost.
    for r, v in enumerate(values):
        if v[10] <= 0 or v[11] <= 0:
            fault(path, line(r), f"row {r} costs iron {v[10]} and copper {v[11]}; both must be positive")
    # The grades of one part need ascending levels.
    for k in range(40):
        a, b, c = levels[3 * k:3 * k + 3]
        if not a <= b <= c:
            fault(path, req_rows[3 * k].line, f"part {k} grade levels {a}, {b}, {c} are not ascending")

    def rows_of(t):
        first, count = TYPE_ROWS[t]
        return range(first, first + count)

    # Rivals always need a magazine grade in [t - 3, t]; they also search butt, optics and grip there.
    for t in range(11):
        for kind in (3, 2, 4, 5):
            if not any(t - 3 <= levels[r] <= t for r in rows_of(kind)):
                fault(path, req_rows[TYPE_ROWS[kind][0]].line,
                      f"no {TYPE_NAMES[kind]} grade with a required level in [{t - 3}, {t}] for a rival at level {t}")
    # Orders pick every main part type from [c - 2, c].
    for c in range(11):
        for kind in range(6):
            if not any(c - 2 <= levels[r] <= c for r in rows_of(kind)):
                fault(path, req_rows[TYPE_ROWS[kind][0]].line,
                      f"no {TYPE_NAMES[kind]} grade with a required level in [{c - 2}, {c}] for an order at tech {c}")

    # Only the type that sets a requirement may lower that stat; every other part keeps it, so a design
    # with the required parts plus extras still meets the order.
    setters = {0: {0}, 1: {0}, 2: {1}, 3: {4}}
    for r, v in enumerate(values):
        t = row_type(r)
        for s, types in setters.items():
            if v[s] < 0 and t not in types:
                fault(path, line(r), f"row {r} ({TYPE_NAMES[t]}) lowers {STATS[s]}, which only the "
                                     f"{TYPE_NAMES[min(types)]} sets in an order")
        for s in (5, 6):
            if v[s] < 0:
                fault(path, line(r), f"row {r} lowers {STATS[s]}; the order minimum is 0.8 x the required parts' sum")
        if t >= 2 and v[4] > 0:
            fault(path, line(r), f"row {r} ({TYPE_NAMES[t]}) adds recoil; only receivers and barrels may")
        if v[9] <= 0:
            fault(path, line(r), f"row {r} weighs {v[9]}; every part must weigh something")
    for r in rows_of(3):
        if values[r][7] < BASE_MAG:
            fault(path, line(r), f"magazine row {r} holds {values[r][7]} rounds, below every order's {BASE_MAG:g}")
    worst_reload = max(values[r][8] for r in rows_of(3)) + sum(
        max(0.0, max(values[r][8] for r in rows_of(t))) for t in range(8) if t != 3)
    if worst_reload > BASE_RELOAD:
        fault(path, line(TYPE_ROWS[3][0]), f"a design can reach reload {worst_reload:g}, above every order's {BASE_RELOAD:g}")
    # A recoil maximum between 0 and 1 could never be met (a design's recoil is at least 1).
    low = sum(min(values[r][4] for r in rows_of(t)) for t in range(6))
    if low < 1:
        fault(path, line(0), f"the required parts' recoil can sum to {low:g}; an order maximum below 1 cannot be met")
    # The automatic design swaps in the first magazine row and the first row of the free type.
    min_mag_weight = min(values[r][9] for r in rows_of(3))
    for free in (2, 4, 5):
        extra = values[TYPE_ROWS[free][0]][9] + values[TYPE_ROWS[3][0]][9] - min_mag_weight
        if extra > BASE_WEIGHT:
            fault(path, line(TYPE_ROWS[free][0]),
                  f"the automatic design can exceed the weight allowance by {extra - BASE_WEIGHT:g} when the {TYPE_NAMES[free]} is free")
    first = TYPE_ROWS[3][0]
    if levels[first] != 0:
        fault(path, req_rows[first].line, "the first magazine row (used by the automatic design) must need level 0")


# --------------------------------------------------------------------------- events


def effect_layout(nums):
    """None when the list follows the effect layout, else the reason."""
    n = len(nums)
    if n < 2:
        return "an effect needs at least a code and a value"
    if n >= 8:
        return "lists of 8 or more numbers are not allowed"
    codes = [nums[0]] + ([nums[2]] if n >= 4 else [])
    for c in codes:
        if c != int(c) or not 0 <= c <= 9:
            return f"effect code {c:g} is not one of 0..9"
    if nums[0] == 7:
        return None if n == 3 else "a buff in first place must be the only effect (3 numbers)"
    if n == 3:
        return "3 numbers only fit a buff (code 7, duration, strength)"
    if n >= 4:
        want = 5 if nums[2] == 7 else 4
        if n != want:
            return f"two effects with second code {nums[2]:g} take {want} numbers, not {n}"
    return None


def check_events(path, texts):
    root = parse(path)
    lists = {}
    for tag in ("Choice1", "Choice2"):
        rows = list_rows(path, root, "Event", tag, 20)
        if rows is None:
            return
        lists[tag] = []
        for e, row in enumerate(rows):
            nums = []
            for k, raw in row.attrs:
                try:
                    v = float(raw)
                    if not math.isfinite(v):
                        raise ValueError
                    nums.append(v)
                except ValueError:
                    fault(path, row.line, f"event {e} {tag}: {k}='{raw}' is not a number")
            lists[tag].append((nums, row.line))
    for tag, rows in lists.items():
        for e, (nums, ln) in enumerate(rows):
            why = effect_layout(nums)
            if why:
                fault(path, ln, f"event {e} {tag}: {why}: {nums}")
                continue
            positions = [0] + ([2] if len(nums) >= 4 else [])
            for p in positions:
                code = int(nums[p])
                if code == 7:
                    duration, strength = nums[p + 1], nums[p + 2]
                    if duration <= 0:
                        fault(path, ln, f"event {e} {tag}: buff duration {duration:g} must be positive")
                    if not -1 <= strength <= 1 or strength == 0:
                        fault(path, ln, f"event {e} {tag}: buff strength {strength:g} should be in [-1, 1] and not 0")
                if code == 8 and e != 9:
                    fault(path, ln, f"event {e} {tag}: free research belongs to event 9 only, "
                                    f"the one event not drawn once all research is complete")
    if len(lists) == 2 and len(lists["Choice1"]) > 9:
        if not any(int(nums[0]) == 8 or (len(nums) >= 4 and int(nums[2]) == 8)
                   for nums, _ in (lists["Choice1"][9], lists["Choice2"][9]) if len(nums) >= 2):
            fault(path, lists["Choice1"][9][1], "event 9 is the free-research event but no choice gives research (code 8)")
    # Every event has a choice with text; a choice with text carries effects.
    for lang, lists_ in texts.items():
        c1, c2 = lists_.get("EventChoice", []), lists_.get("EventChoice2", [])
        for e in range(20):
            t1 = c1[e][0] if e < len(c1) else ""
            t2 = c2[e][0] if e < len(c2) else ""
            if not t1 and not t2:
                fault(path, 0, f"event {e} has no choice with text in {lang}")


# --------------------------------------------------------------------------- main


def main():
    repo = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    data = os.path.join(repo, "assets", "data")
    rel = lambda p: os.path.relpath(p, repo)
    texts = check_language(os.path.join(data, "Language.xml"), os.path.join(repo, "docs", "text-entries.md"))
    check_building_price(os.path.join(data, "BuildingPrice.xml"))
    check_research(os.path.join(data, "Research.xml"))
    check_gun_parts(os.path.join(data, "GunParts.xml"))
    check_events(os.path.join(data, "Event.xml"), texts)
    for f in FAULTS:
        path, _, rest = f.partition(":")
        print(f"{rel(path)}:{rest}")
    if FAULTS:
        print(f"{len(FAULTS)} fault(s)", file=sys.stderr)
        return 1
    print("content ok: language lists, building prices, research, gun parts and events")
    return 0


if __name__ == "__main__":
    sys.exit(main())
