#!/usr/bin/env python3
"""Reads a headless run's trace (--trace) on stdin and tells the demo as a newcomer reads it:
each level the autoplayer played, the verdicts the game showed and the stars it gave."""
import re
import sys

# The result screen fills one star more than the published score (0 fails the level).
STARS_FOR_SCORE = {"0": 1, "1": 2, "2": 3}


def main():
    levels = []
    level = None
    frames = 0
    # The result screen's verdict; the trace writes a text again only when it changes.
    verdict = None
    for line in sys.stdin:
        m = re.match(r"(\d+) (\S+) ?(.*)", line.rstrip("\n"))
        if not m:
            continue
        frame, kind, text = int(m.group(1)), m.group(2), m.group(3)
        frames = max(frames, frame)
        if kind == "scene" and text.startswith("load "):
            name = text[len("load "):]
            if name not in ("Boot", "Main"):
                level = {"scene": name, "number": None, "parts": "", "ideal": 0,
                         "verdict": None, "stars": None}
                levels.append(level)
        elif level is None:
            continue
        elif kind == "text" and text.startswith("UI/Goal/Label "):
            done = text[len("UI/Goal/Label "):]
            if done:
                level["parts"] = done
        elif kind == "raise" and text == "JudgedIdeal":
            level["ideal"] += 1
        elif kind == "text" and text.startswith("UI/Result/Panel/Level "):
            level["number"] = text[len("UI/Result/Panel/Level "):]
        elif kind == "text" and text.startswith("UI/Result/Panel/Verdict "):
            verdict = text[len("UI/Result/Panel/Verdict "):]
            level["verdict"] = verdict
        elif kind == "raise" and text.startswith("ScorePublished "):
            level["stars"] = STARS_FOR_SCORE.get(text.split()[-1])
            level["verdict"] = verdict

    print(f"The autoplayer's run, {frames / 60:.0f} s of game time:")
    if not levels:
        print("  no level started.")
    for lv in levels:
        title = f"{lv['number']} ({lv['scene']})" if lv["number"] else lv["scene"]
        parts = f"{lv['parts']} parts made" if lv["parts"] else "no part made yet"
        shown = f", {lv['ideal']} perfect judgements" if lv["ideal"] else ""
        if lv["stars"] is None:
            print(f"  {title}: {parts}{shown}; still playing when the demo ended.")
            continue
        stars = "*" * lv["stars"] + "." * (3 - lv["stars"])
        said = f"\"{lv['verdict']}\", " if lv["verdict"] else ""
        print(f"  {title}: {parts}{shown}; {said}{stars} ({lv['stars']} of 3 stars).")
    return 0


if __name__ == "__main__":
    sys.exit(main())
