"""The page on the screens players have: at each size of SCREENS the built-in player runs to the
first level's busiest moment and to its result, each kept as a screenshot, and every element of
the engine's one UI layout (Module._tf_ui_layout, app/UiLayoutReport.h) must lie whole inside the
canvas, the canvas inside the browser's safe area, and no label may be drawn smaller than
MIN_TEXT_PX. A screen too short for a readable column must show the prompt to turn upright
instead. One of browser_checks.py's CHECK_MODULES: its case 'layouts fit every screen' runs in
every engine (at the engine's own pixel ratio where it cannot be given one)."""
from browsers import CheckFailed
from cdp import expect, png_colours

# Phones from small to tall, a tablet, a phone on its side; the safe-area insets of a phone
# with a notch and a home bar where it has one (the browser is told them where it can be).
SCREENS = [
    {"name": "360x640", "width": 360, "height": 640, "ratio": 2, "insets": {}},
    {"name": "390x844", "width": 390, "height": 844, "ratio": 3,
     "insets": {"top": 47, "bottom": 34}},
    {"name": "412x915", "width": 412, "height": 915, "ratio": 2.625,
     "insets": {"top": 32, "bottom": 16}},
    {"name": "768x1024", "width": 768, "height": 1024, "ratio": 2, "insets": {"top": 24}},
    {"name": "844x390", "width": 844, "height": 390, "ratio": 3,
     "insets": {"left": 47, "right": 47, "bottom": 21}},
]
# The smallest label a player should be asked to read, in CSS pixels.
MIN_TEXT_PX = 12
# Reference pixels a rect may stand past an edge by rounding.
SLACK = 0.5


def set_insets(page, insets):
    """True when the browser took the insets: only chromium's protocol can tell a page them."""
    if not insets:
        return True
    send = getattr(page, "send", None)
    if send is None:
        return False
    full = {side: insets.get(side, 0) for side in ("top", "left", "bottom", "right")}
    full.update({side + "Max": value for side, value in list(full.items())})
    try:
        send("Emulation.setSafeAreaInsetsOverride", {"insets": full})
        return True
    except Exception:  # the protocol's error for an unknown method
        return False


def safe_area(page):
    """The viewport less the safe-area insets the page sees, in CSS pixels: [l, t, r, b]."""
    return page.js("""(() => {
      const probe = document.createElement('div');
      probe.style.cssText = 'position:fixed;visibility:hidden;padding:env(safe-area-inset-top) ' +
        'env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
      document.body.appendChild(probe);
      const s = getComputedStyle(probe);
      const inset = (side) => parseFloat(s['padding' + side]) || 0;
      const area = [inset('Left'), inset('Top'), innerWidth - inset('Right'),
                    innerHeight - inset('Bottom')];
      probe.remove();
      return area;
    })()""")


def inside(rect, box, slack=SLACK):
    return (rect[0] >= box[0] - slack and rect[1] >= box[1] - slack and rect[2] <= box[2] + slack
            and rect[3] <= box[3] + slack)


def check_layout(page, what, readable=True):
    """Every element and label of the UI laid out now fits the canvas; with `readable`, every
    label is drawn at MIN_TEXT_PX or more (a hidden game's need not be)."""
    page.js("Module._tf_ui_layout()")
    layout = page.js("JSON.parse(tf.uiLayout)")
    expect(layout and layout["elements"], f"{what}: no UI laid out")
    screen = [0, 0, layout["width"], layout["height"]]
    canvas = page.js("(() => { const r = Module.canvas.getBoundingClientRect();"
                     " return [r.left, r.top, r.right, r.bottom]; })()")
    px_per_unit = (canvas[3] - canvas[1]) / layout["height"]
    problems = []
    for e in layout["elements"]:
        if not inside(e["rect"], screen):
            problems.append(f"{e['path']} at {[round(v) for v in e['rect']]}")
        if "glyphs" in e:
            if not inside(e["glyphs"], screen):
                problems.append(f"{e['path']}'s text at {[round(v) for v in e['glyphs']]}")
            if readable and e["size"] * px_per_unit < MIN_TEXT_PX:
                problems.append(f"{e['path']}'s text is {e['size'] * px_per_unit:.1f} px")
    expect(not problems, f"{what}: outside the {round(screen[2])}x{round(screen[3])} screen or"
           f" too small: " + "; ".join(problems[:8]))
    return canvas


def run_to(page, line, frames_after, limit=3000):
    """Advances the stepped page until the trace holds `line`, then `frames_after` more."""
    while line not in page.trace():
        expect(page.frame() < limit, f"no '{line}' by frame {limit}")
        page.advance(30)
    page.advance(frames_after)


def check_screen(checks, base, screen):
    page = checks.engine.page(screen)
    try:
        told = set_insets(page, screen["insets"])
        checks.started(base + "?autoplay&trace&step", size=screen, page=page)
        shown = page.js("[innerWidth, innerHeight]")
        if shown != [screen["width"], screen["height"]]:
            # A window engine cannot always be made that small; its own size is checked instead.
            print(f"  {checks.engine.name}: {screen['name']} shown at {shown[0]}x{shown[1]}",
                  flush=True)
        area = safe_area(page)
        if told and screen["insets"]:
            expect(area[1] >= screen["insets"].get("top", 0) - SLACK
                   and area[0] >= screen["insets"].get("left", 0) - SLACK,
                   f"{screen['name']}: the page does not see its safe-area insets: {area}")
        sideways = screen["width"] > screen["height"] and screen["height"] <= 540
        # The first level's busiest moment: the first hold under way, its meter filling under
        # the goal count, the pause button, the tutorial's hand and its hint.
        run_to(page, "raise DrillScrewStart", 12)
        canvas = check_layout(page, screen["name"] + " level", readable=not sideways)
        expect(inside(canvas, area), f"{screen['name']}: the canvas {canvas} leaves the safe"
               f" area {area}")
        level = checks.shot(page, f"layout-{screen['name']}-level")
        run_to(page, "raise ScorePublished", 40)
        check_layout(page, screen["name"] + " result", readable=not sideways)
        result = checks.shot(page, f"layout-{screen['name']}-result")
        if sideways:
            expect(page.js("getComputedStyle(document.getElementById('turn')).display") == "flex",
                   f"{screen['name']}: a screen this short does not ask to turn upright")
            expect(page.js("getComputedStyle(Module.canvas).visibility") == "hidden",
                   f"{screen['name']}: the game shows beside the prompt to turn")
        else:
            for path in (level, result):
                expect(png_colours(path) >= 12, f"{path} is nearly blank")
    finally:
        page.close()


def case_layouts_fit(checks):
    base = checks.origin().base
    failures = []
    for screen in SCREENS:
        try:
            check_screen(checks, base, screen)
        except CheckFailed as e:
            failures.append(str(e))
    expect(not failures, " | ".join(failures))


def cases(checks):
    return [("layouts fit every screen", lambda: case_layouts_fit(checks), ())]
