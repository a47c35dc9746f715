#!/usr/bin/env python3
"""Writes the interface icons under assets/ui_icons/ (24 by 24 line drawings in white).

The kit tints them per state, so every icon is drawn in white on transparency. Each icon is
a short list of SVG shapes written here by hand; run this script again after editing it.
"""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "ui_icons")

HEAD = ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" '
        'fill="none" stroke="#ffffff" stroke-width="1.8" stroke-linecap="round" '
        'stroke-linejoin="round">\n')

ICONS = {
    "x": ['<path d="M6 6 L18 18 M18 6 L6 18"/>'],
    "check": ['<path d="M4.5 12.5 L9.5 17.5 L19.5 6.5"/>'],
    "plus": ['<path d="M12 5 V19 M5 12 H19"/>'],
    "minus": ['<path d="M5 12 H19"/>'],
    "list": ['<path d="M9 6 H20 M9 12 H20 M9 18 H20"/>',
             '<circle cx="4.5" cy="6" r="1" fill="#ffffff"/>',
             '<circle cx="4.5" cy="12" r="1" fill="#ffffff"/>',
             '<circle cx="4.5" cy="18" r="1" fill="#ffffff"/>'],
    "package": ['<path d="M12 3 L20 7.5 V16.5 L12 21 L4 16.5 V7.5 Z"/>',
                '<path d="M4 7.5 L12 12 L20 7.5 M12 12 V21 M8 5.2 L16 9.8"/>'],
    "map": ['<path d="M3.5 6 L9 4 L15 6 L20.5 4 V18 L15 20 L9 18 L3.5 20 Z"/>',
            '<path d="M9 4 V18 M15 6 V20"/>'],
    "crosshair": ['<circle cx="12" cy="12" r="7.5"/>',
                  '<path d="M12 2.5 V7 M12 17 V21.5 M2.5 12 H7 M17 12 H21.5"/>'],
    "hexagon": ['<path d="M12 3 L19.8 7.5 V16.5 L12 21 L4.2 16.5 V7.5 Z"/>'],
    "storefront": ['<path d="M4 10 V20 H20 V10"/>',
                   '<path d="M3 10 L5 4 H19 L21 10 Q18.75 12.5 16.5 10 Q14.25 12.5 12 10 '
                   'Q9.75 12.5 7.5 10 Q5.25 12.5 3 10 Z"/>',
                   '<path d="M10 20 V15 H14 V20"/>'],
    "scroll": ['<path d="M7 4 H18 A2 2 0 0 1 18 8 H17 V18 A2 2 0 0 1 15 20 H5 A2 2 0 0 1 5 16 H6 V6 A2 2 0 0 1 8 4"/>',
               '<path d="M9.5 9 H14 M9.5 12.5 H14 M5 16 H13 A2 2 0 0 1 15 20"/>'],
    "flag": ['<path d="M5 21 V4"/>', '<path d="M5 4.5 Q9 2.5 12 4.5 T19 4.5 V13 Q15 15 12 13 T5 13"/>'],
    "rocket-launch": ['<path d="M14.5 4 Q19 3.5 20 4 Q20.5 5 20 9.5 L12 17.5 L6.5 12 Z"/>',
                      '<path d="M10 8.5 H6 L3.5 11 L6.5 12 M15.5 14 V18 L13 20.5 L12 17.5"/>',
                      '<path d="M7.5 16.5 Q4.5 16.5 4 20 Q7.5 19.5 7.5 16.5 Z"/>',
                      '<circle cx="15.5" cy="8.5" r="1.4"/>'],
    "question": ['<circle cx="12" cy="12" r="9"/>',
                 '<path d="M9.3 9.5 A2.8 2.8 0 1 1 13 12.2 Q12 12.7 12 14"/>',
                 '<circle cx="12" cy="17" r="0.9" fill="#ffffff"/>'],
    "trash": ['<path d="M4 6.5 H20 M9.5 6.5 V4.5 H14.5 V6.5"/>',
              '<path d="M6 6.5 L7 20 H17 L18 6.5 M10 10 V16.5 M14 10 V16.5"/>'],
    "floppy-disk": ['<path d="M4 4 H16.5 L20 7.5 V20 H4 Z"/>',
                    '<path d="M7.5 4 V9 H15 V4 M7 20 V14 H17 V20"/>'],
    "chat-circle": ['<path d="M12 3.5 A8.5 8.5 0 1 1 7.6 19.3 L3.5 20.5 L4.7 16.4 A8.5 8.5 0 0 1 12 3.5 Z"/>'],
    "anchor": ['<circle cx="12" cy="5" r="2"/>', '<path d="M12 7 V21 M8 10.5 H16"/>',
               '<path d="M4 13.5 Q4.5 21 12 21 Q19.5 21 20 13.5"/>'],
    "magnifying-glass": ['<circle cx="10.5" cy="10.5" r="6.5"/>', '<path d="M15.3 15.3 L20.5 20.5"/>'],
    "book-open": ['<path d="M12 6.5 Q8 4 3 4.5 V18.5 Q8 18 12 20.5 Q16 18 21 18.5 V4.5 Q16 4 12 6.5 Z"/>',
                  '<path d="M12 6.5 V20.5"/>'],
    "wrench": ['<path d="M14.5 3.8 A5 5 0 0 0 19.9 10.2 A5 5 0 0 1 14 11.3 L6.5 18.8 A1.9 1.9 0 0 1 3.8 16.1 '
               'L11.3 8.6 A5 5 0 0 1 12.4 2.7 A5 5 0 0 0 14.5 3.8 Z"/>'],
    "sliders-horizontal": ['<path d="M4 7 H20 M4 17 H20"/>',
                           '',
                           '<rect x="7" y="4.5" width="4" height="5" rx="1"/>',
                           '<rect x="13" y="14.5" width="4" height="5" rx="1"/>'],
    "shield": ['<path d="M12 3 L19.5 6 V11.5 Q19.5 17.5 12 21 Q4.5 17.5 4.5 11.5 V6 Z"/>'],
    "gear": ['<circle cx="12" cy="12" r="3"/>',
             '<path d="M10.5 3 H13.5 L14.1 5.6 L16.4 6.9 L18.9 6.1 L20.4 8.7 L18.5 10.5 V13.5 '
             'L20.4 15.3 L18.9 17.9 L16.4 17.1 L14.1 18.4 L13.5 21 H10.5 L9.9 18.4 L7.6 17.1 '
             'L5.1 17.9 L3.6 15.3 L5.5 13.5 V10.5 L3.6 8.7 L5.1 6.1 L7.6 6.9 L9.9 5.6 Z"/>'],
    "gun": ['<path d="M3 8 H20 L21 11 H15 L14 13 H10.5 L9 19 H5 L6.5 12 H3 Z"/>',
            '<path d="M11 13 Q11.5 15.5 13.5 15.5"/>'],
    "caret-down": ['<path d="M6 9 L12 15 L18 9"/>'],
    "caret-right": ['<path d="M9 6 L15 12 L9 18"/>'],
    "arrow-left": ['<path d="M20 12 H4.5 M10.5 6 L4.5 12 L10.5 18"/>'],
    "dots-three": ['<circle cx="5" cy="12" r="1.4" fill="#ffffff"/>',
                   '<circle cx="12" cy="12" r="1.4" fill="#ffffff"/>',
                   '<circle cx="19" cy="12" r="1.4" fill="#ffffff"/>'],
    "swap": ['<path d="M4 8 H19 M15 4 L19 8 L15 12 M20 16 H5 M9 12 L5 16 L9 20"/>'],
    "arrow-up": ['<path d="M12 20 V4.5 M6 10.5 L12 4.5 L18 10.5"/>'],
    "users-three": ['<circle cx="12" cy="8" r="3.2"/>', '<path d="M6.5 19.5 Q7.3 14 12 14 Q16.7 14 17.5 19.5"/>',
                    '<circle cx="5.2" cy="9.6" r="2.2"/>', '<path d="M1.8 18 Q2.3 14.4 5.4 14.2"/>',
                    '<circle cx="18.8" cy="9.6" r="2.2"/>', '<path d="M22.2 18 Q21.7 14.4 18.6 14.2"/>'],
    "sign-out": ['<path d="M10.5 4 H5 V20 H10.5"/>', '<path d="M9.5 12 H20 M16 8 L20 12 L16 16"/>'],
    "factory": ['<path d="M3 20 V10.5 L8 13.5 V10.5 L13 13.5 V10.5 L17 13 V4 H20.5 V20 Z"/>',
                '<path d="M6.5 17 H8.5 M11 17 H13 M15.5 17 H17.5"/>'],
    "users": ['<circle cx="9" cy="8.5" r="3.5"/>', '<path d="M2.5 19.5 Q3.5 14 9 14 Q14.5 14 15.5 19.5"/>',
              '<path d="M15 5.2 A3.5 3.5 0 0 1 15 11.8 M17 14.3 Q20.6 15 21.5 19.5"/>'],
}

# One glyph per module kind the fitting sheet offers ("slot-" and the kind, underscores as
# hyphens): the sheet draws it for a module without art of its own.
SLOT_ICONS = {
    "weapon": ['<path d="M4 15 H15 L20 12 L15 9 H4 Z"/>', '<path d="M7 15 V19 M4 12 H2"/>'],
    "drive": ['<path d="M8 6 L16 6 L19 12 L16 18 L8 18 Z"/>', '<path d="M8 9 L3 12 L8 15"/>'],
    "armor": ['<path d="M12 3 L20 7 V13 Q20 18 12 21 Q4 18 4 13 V7 Z"/>', '<path d="M8 10 H16 M8 14 H16"/>'],
    "shield": ['<path d="M12 3 Q18 6 20 6 V12 Q20 18 12 21 Q4 18 4 12 V6 Q6 6 12 3 Z"/>', '<circle cx="12" cy="12" r="3"/>'],
    "hold": ['<rect x="4" y="7" width="16" height="12" rx="1"/>', '<path d="M4 11 H20 M9 7 V4 H15 V7"/>'],
    "jam": ['<path d="M3 12 Q6 6 9 12 T15 12 T21 12"/>', '<path d="M5 5 L19 19"/>'],
    "grapple": ['<circle cx="12" cy="6" r="2.5"/>', '<path d="M12 8.5 V18 M7 14 Q7 19 12 19 Q17 19 17 14"/>'],
    "hull_brace": ['<path d="M4 20 L20 4 M4 4 L20 20"/>', '<rect x="8" y="8" width="8" height="8"/>'],
    "sensor": ['<circle cx="12" cy="14" r="2"/>', '<path d="M7 9 Q12 4 17 9 M4 6 Q12 -1 20 6"/>'],
    "scanner": ['<circle cx="11" cy="11" r="7"/>', '<path d="M11 11 L16 6 M16 16 L21 21"/>'],
    "reactor": ['<circle cx="12" cy="12" r="3"/>', '<path d="M12 3 V6 M12 18 V21 M3 12 H6 M18 12 H21 M5.6 5.6 L7.8 7.8 M16.2 16.2 L18.4 18.4"/>'],
    "mobility": ['<path d="M4 12 H18 M14 8 L18 12 L14 16"/>', '<circle cx="5" cy="12" r="2"/>'],
    "suppression": ['<circle cx="12" cy="12" r="8"/>', '<path d="M8 12 H16"/>'],
    "interception": ['<path d="M4 18 Q12 2 20 18"/>', '<path d="M12 10 V21"/>'],
    "miner": ['<path d="M5 19 L13 11 M11 5 L19 13 L15 17 L7 9 Z"/>'],
    "harvester": ['<path d="M12 3 Q18 10 12 21 Q6 10 12 3 Z"/>', '<path d="M12 9 V17"/>'],
    "salvager": ['<path d="M5 5 L19 19 M19 5 L5 19"/>', '<circle cx="12" cy="12" r="8"/>'],
    "mender": ['<path d="M12 5 V19 M5 12 H19"/>', '<path d="M17 5 L21 9"/>'],
    "shield_mender": ['<path d="M12 3 L20 6 V12 Q20 18 12 21 Q4 18 4 12 V6 Z"/>', '<path d="M12 8 V16 M8 12 H16"/>'],
    "spine": ['<path d="M12 3 V21"/>', '<path d="M8 6 H16 M7 10 H17 M8 14 H16 M9 18 H15"/>'],
    "rib": ['<path d="M6 4 Q14 12 6 20 M12 4 Q20 12 12 20"/>'],
    "hardener": ['<path d="M12 3 L20 7 V13 Q20 18 12 21 Q4 18 4 13 V7 Z"/>', '<path d="M12 3 V21"/>'],
    "shield_recharger": ['<path d="M12 3 L20 6 V12 Q20 18 12 21 Q4 18 4 12 V6 Z"/>', '<path d="M13 7 L9 13 H13 L11 17"/>'],
    "damage_amplifier": ['<path d="M4 16 L12 8 L20 16"/>', '<path d="M4 20 L12 12 L20 20"/>'],
    "battery_cell": ['<rect x="6" y="5" width="12" height="16" rx="1"/>', '<path d="M10 3 H14 M9 13 H15"/>'],
    "thruster": ['<path d="M9 4 H15 L17 14 H7 Z"/>', '<path d="M9 17 L8 21 M12 17 V21 M15 17 L16 21"/>'],
    "targeting_computer": ['<rect x="4" y="5" width="16" height="12" rx="1"/>', '<circle cx="12" cy="11" r="3"/>', '<path d="M9 21 H15"/>'],
    "designator": ['<circle cx="12" cy="12" r="7"/>', '<circle cx="12" cy="12" r="1.5" fill="#ffffff"/>', '<path d="M12 2 V5 M12 19 V22"/>'],
    "spoofer": ['<path d="M4 8 H20 M4 16 H20"/>', '<path d="M8 4 L16 20"/>'],
    "painter": ['<path d="M4 20 L14 10"/>', '<path d="M14 10 L18 6 L20 8 L16 12 Z"/>', '<circle cx="19" cy="19" r="2"/>'],
    "sapper": ['<path d="M13 3 L7 13 H12 L10 21 L17 10 H12 Z"/>'],
    "spool_damper": ['<circle cx="12" cy="12" r="8"/>', '<path d="M12 12 L12 6 M12 12 L16 15"/>'],
}
for kind, shapes in SLOT_ICONS.items():
    ICONS["slot-" + kind.replace("_", "-")] = shapes


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, shapes in sorted(ICONS.items()):
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(HEAD + "".join("  " + s + "\n" for s in shapes) + "</svg>\n")
    print(f"wrote {len(ICONS)} icons to {OUT}")


if __name__ == "__main__":
    main()
