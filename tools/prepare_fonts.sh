#!/usr/bin/env bash
# Prepares the shipped fonts under assets/fonts/ and their licence texts under assets/licenses/.
# Barlow, Barlow Condensed and Chakra Petch come from the npm registry's @fontsource packages
# (latin and latin-ext .woff subsets, merged into one TTF per weight); the symbol fonts and
# Inter come from Debian (fonts-noto-core, fonts-inter-variable). Needs npm and python3-fonttools.
# Run by hand when the fonts change; the results are committed, nothing runs at build time.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
FONTS="$ROOT/assets/fonts"
LICENSES="$ROOT/assets/licenses"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$FONTS" "$LICENSES"

cd "$WORK"
for pkg in barlow barlow-condensed chakra-petch; do
  npm pack --silent "@fontsource/$pkg" >/dev/null
  mkdir -p "$pkg"
  tar xzf fontsource-"$pkg"-*.tgz -C "$pkg"
done

/usr/bin/python3 - "$WORK" "$FONTS" <<'PY'
import sys, os
from fontTools.ttLib import TTFont
from fontTools.merge import Merger
from fontTools import subset

work, out = sys.argv[1], sys.argv[2]

def woff_to_ttf(src, dst):
    f = TTFont(src)
    f.flavor = None
    f.save(dst)

def merged(pkg, stem, weight, dst, family, style):
    parts = []
    for sub in ("latin", "latin-ext"):
        src = os.path.join(work, pkg, "package", "files", f"{stem}-{sub}-{weight}-normal.woff")
        ttf = os.path.join(work, f"{stem}-{sub}-{weight}.ttf")
        woff_to_ttf(src, ttf)
        parts.append(ttf)
    try:
        font = Merger().merge(parts)
    except Exception as err:  # fall back to the latin subset alone
        print(f"merge of {dst} failed ({err}); using latin only")
        font = TTFont(parts[0])
    # Name the face the way the kit asks for it: family plus a style of its own.
    name = font["name"]
    for rec in list(name.names):
        if rec.nameID in (1, 2, 4, 6, 16, 17):
            name.removeNames(nameID=rec.nameID)
    full = f"{family} {style}"
    for nid, text in ((1, family), (2, style), (4, full), (6, full.replace(" ", "-")),
                      (16, family), (17, style)):
        name.setName(text, nid, 3, 1, 0x409)
    font.save(os.path.join(out, dst))
    print("wrote", dst)

for weight, style in ((400, "Regular"), (500, "Medium"), (600, "SemiBold")):
    merged("barlow", "barlow", weight, f"Barlow-{style}.ttf", "Barlow", style)
for weight, style in ((500, "Medium"), (600, "SemiBold"), (700, "Bold")):
    merged("barlow-condensed", "barlow-condensed", weight, f"BarlowCondensed-{style}.ttf",
           "Barlow Condensed", style)
for weight, style in ((400, "Regular"), (600, "SemiBold")):
    merged("chakra-petch", "chakra-petch", weight, f"ChakraPetch-{style}.ttf", "Chakra Petch", style)

# Inter (variable weight axis kept), cut down to latin and latin-ext.
opts = subset.Options()
opts.layout_features = ["*"]
opts.name_IDs = ["*"]
opts.notdef_outline = True
font = TTFont("/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf")
sub = subset.Subsetter(opts)
sub.populate(unicodes=list(range(0x20, 0x250)) + list(range(0x1E00, 0x1F00)) +
             list(range(0x2000, 0x2070)) + [0x20AC, 0x2122, 0x2190, 0x2191, 0x2192, 0x2193, 0x2212])
sub.subset(font)
font.save(os.path.join(out, "InterVariable.ttf"))
print("wrote InterVariable.ttf")

# The symbol fallbacks ship whole; they are TrueType outlines under the .otf names the kit
# asks for (Qt reads the face from the file's contents, not from its extension).
for src, dst in (("NotoSansSymbols2-Regular.ttf", "NotoSansSymbols2-Regular.otf"),
                 ("NotoSansSymbols-Regular.ttf", "NotoSansSymbols-Regular.otf")):
    TTFont(os.path.join("/usr/share/fonts/truetype/noto", src)).save(os.path.join(out, dst))
    print("wrote", dst)
PY

# Qt 6.4 cannot switch on OpenType features, so the faces used with tabular figures get a
# baked copy ("<file>-Tabular.ttf", family "<family> Tabular") whose character map points the
# figures at the glyphs of the font's own "tnum" substitution.
/usr/bin/python3 - "$FONTS" <<'PY'
import sys, os
from fontTools.ttLib import TTFont
out = sys.argv[1]
for stem in ("Barlow-Regular", "Barlow-Medium", "Barlow-SemiBold", "BarlowCondensed-Medium",
             "BarlowCondensed-SemiBold", "BarlowCondensed-Bold", "InterVariable"):
    font = TTFont(os.path.join(out, stem + ".ttf"))
    gsub = font["GSUB"].table
    swap = {}
    for rec in gsub.FeatureList.FeatureRecord:
        if rec.FeatureTag != "tnum":
            continue
        for index in rec.Feature.LookupListIndex:
            for st in gsub.LookupList.Lookup[index].SubTable:
                if st.__class__.__name__ == "ExtensionSubst":
                    st = st.ExtSubTable
                swap.update(getattr(st, "mapping", {}) or {})
    for table in font["cmap"].tables:
        if table.isUnicode():
            for code, glyph in list(table.cmap.items()):
                if glyph in swap:
                    table.cmap[code] = swap[glyph]
    name = font["name"]
    family = name.getDebugName(16) or name.getDebugName(1)
    style = name.getDebugName(17) or name.getDebugName(2)
    tab = family + " Tabular"
    for nid in (1, 4, 6, 16):
        name.removeNames(nameID=nid)
    for nid, text in ((1, tab), (16, tab), (4, f"{tab} {style}"), (6, f"{tab} {style}".replace(" ", "-"))):
        name.setName(text, nid, 3, 1, 0x409)
    font.save(os.path.join(out, stem + "-Tabular.ttf"))
    adv = {font["hmtx"][font.getBestCmap()[ord(c)]][0] for c in "0123456789"}
    print("wrote", stem + "-Tabular.ttf", "figures", "tabular" if len(adv) == 1 else "NOT tabular")
PY

cp "$WORK/barlow/package/LICENSE" "$LICENSES/Barlow-OFL.txt"
cp "$WORK/barlow-condensed/package/LICENSE" "$LICENSES/BarlowCondensed-OFL.txt"
cp "$WORK/chakra-petch/package/LICENSE" "$LICENSES/ChakraPetch-OFL.txt"
cp /usr/share/doc/fonts-noto-core/copyright "$LICENSES/NotoSansSymbols-OFL.txt"
cp /usr/share/doc/fonts-inter-variable/copyright "$LICENSES/Inter-OFL.txt"
ls -la "$FONTS"
