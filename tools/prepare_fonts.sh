#!/usr/bin/env bash
# Prepares the shipped fonts under assets/fonts/ and their licence texts under assets/licenses/.
# Barlow, Barlow Condensed and Chakra Petch come from the npm registry's @fontsource packages
# (latin and latin-ext .woff subsets, merged into one TTF per weight); the symbol fonts and
# Inter come from Debian (fonts-noto-core, fonts-inter-variable). Needs npm and python3-fonttools.
# Run by hand when the fonts change; the results are committed, nothing runs at build time.
#
# Every source is pinned: the npm packages by version, the Debian packages by version, and what
# was fetched and what is written by SHA-256 (SUMS below). Fonts are written with
# fixed timestamps, so a run over the pinned sources writes the committed files byte for byte;
# any other outcome stops the run before assets/ is touched.
#   tools/prepare_fonts.sh          fetch, check, build, check, install
#   tools/prepare_fonts.sh --sums   fetch and build without checking; print the sums to pin
set -euo pipefail

NPM_PINS=(barlow@5.3.1 barlow-condensed@5.3.1 chakra-petch@5.3.0)
DEBIAN_PINS=(fonts-noto-core=20201225-1 fonts-inter-variable=4.0~beta7+ds-1
             python3-fonttools=4.38.0-1+deb12u1)
# The head table's modified time of every font written, and the created time of every merged
# one (seconds since 1904).
FONT_STAMP=3881527099
SUMS='
# fetched
3d83afd956abe8a194d66af0d922b2e732e497c3bc65299c1382798c8b2ebaad  fontsource-barlow-5.3.1.tgz
dadafaf74d68488fe8ff67b914ccab9db3813817edc97c243972acb7ea725b1f  fontsource-barlow-condensed-5.3.1.tgz
6a98a7d53cc1daedd1ff69490e96efd5c832c0889fc2353b178dcc56004503c8  fontsource-chakra-petch-5.3.0.tgz
459fb40d1d555bc6cbc944de94a8c400fdb5126fc325753dfa027d5555583bbd  /usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf
876598db5f1e3bef2bc77c4d94c5b0d5d2c1620be4878a06f18fb5434e331688  /usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf
24b615ceb7d50a2c09060664ca9e24a160c9beb6bfca0563e8359369a4bc0993  /usr/share/fonts/truetype/noto/NotoSansSymbols-Regular.ttf
075f91382875da1c4b491f1facf2586f55448705133264d98ce15cab6211b125  /usr/share/doc/fonts-noto-core/copyright
953925ebc2803fe274edec636e2dbcd882bdac36b753f620e2944fab8eb2a80b  /usr/share/doc/fonts-inter-variable/copyright
# written
3ce35639a9f6cc7d99d2b01d8623c0bab3602fbfcac673006f61e031b5c423ce  out/fonts/Barlow-Medium-Tabular.ttf
9f1454ebf785b480bb2ce3bc013c1207b57112699206242a202901bff856ebe0  out/fonts/Barlow-Medium.ttf
10cc69965ec8fa3dab829deabe344c9eaa6c0b815a74ddeaeec37f442184f7a7  out/fonts/Barlow-Regular-Tabular.ttf
d361a51db44f27584a4843de1721dfefceea0c3ae3a4185e101106c2e763efa9  out/fonts/Barlow-Regular.ttf
6e273da89c940c08989887d11794be2de6ba78cff245928591cf637d1c903163  out/fonts/Barlow-SemiBold-Tabular.ttf
5dc4230aabc8afb610b3fd55501884e20702294819c95bf86583d2ecb82da21a  out/fonts/Barlow-SemiBold.ttf
d19b1ce16f401d5538b2bd9227184d38908f6306aca1cdfb838ff9b12cf4bc82  out/fonts/BarlowCondensed-Bold-Tabular.ttf
72369212b8fea2cdcc2746d417e3485cb78423e740e08ba16534cb7b9534f3f1  out/fonts/BarlowCondensed-Bold.ttf
e69a770830a8bf3326c096ea4cc848d89e1f949d2e0d9bfa50f26f665d02c063  out/fonts/BarlowCondensed-Medium-Tabular.ttf
b987785d5efa5cbb44c0bc5a7e15e6ff0af83e9842f0bb02847fa8cb72f5745c  out/fonts/BarlowCondensed-Medium.ttf
0065ec73ed3d72b2d3ea1c6ade442ed70e8191943aa6a0b46d6b2b88e309b3bd  out/fonts/BarlowCondensed-SemiBold-Tabular.ttf
1be410665ea8c034b0f24821c7f31b52b5476ecb4111f461eb7b522de7333ba9  out/fonts/BarlowCondensed-SemiBold.ttf
f527bcd274f3b3851849bddaede2447893acafec7128af56ae04f539d075ec80  out/fonts/ChakraPetch-Regular.ttf
638fff990079781b7f3aad743164519c11e48d4179e2aa47cffb9bade44426b8  out/fonts/ChakraPetch-SemiBold.ttf
17f0650b120660ed7423fad581acac23d3f8d8f4cafc5ba78fae1480b998903f  out/fonts/InterVariable-Tabular.ttf
3ab120ac544ba1fe09e41b9a857a8ba27db2f96b9e2d16dab2c3f5f48a4d12bc  out/fonts/InterVariable.ttf
cab67cb489751a1434214f4744ca7996801dcc9028a5ca3e6a5110d7ee29dac3  out/fonts/NotoSansSymbols-Regular.otf
a503b183574bee7022f0366f2b32cc580a98161e80badbcab487ec4ee2b1d9d8  out/fonts/NotoSansSymbols2-Regular.otf
4877e0c1b66f0b16cc3ebc4801c4def24c06252f618b9229428b20c7387aa0c0  out/licenses/Barlow-OFL.txt
046ee27d8bddc6b6ee08eee53c96dbf3ec1f6df561644e018507dd8ffcb11d31  out/licenses/BarlowCondensed-OFL.txt
8f32c96ea465c5916489845361238b31b365414228bc2e4e45e3ae98ba1d311a  out/licenses/ChakraPetch-OFL.txt
953925ebc2803fe274edec636e2dbcd882bdac36b753f620e2944fab8eb2a80b  out/licenses/Inter-OFL.txt
075f91382875da1c4b491f1facf2586f55448705133264d98ce15cab6211b125  out/licenses/NotoSansSymbols-OFL.txt
'

PRINT_SUMS=0
case "${1:-}" in
  "") ;;
  --sums) PRINT_SUMS=1 ;;
  *) echo "usage: $0 [--sums]" >&2; exit 2 ;;
esac

fail() {
  echo "prepare_fonts: FAILED: $*" >&2
  exit 1
}

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
FONTS="$ROOT/assets/fonts"
LICENSES="$ROOT/assets/licenses"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
OUT="$WORK/out"
mkdir -p "$OUT/fonts" "$OUT/licenses"

# The pinned sums, one section at a time ("fetched" or "written"), as sha256sum lines; paths
# are relative to $WORK or absolute (files from the Debian packages).
sums_of() {
  awk -v want="$1" '/^# /{section=$2; next} section==want && NF==2' <<<"$SUMS"
}

check_sums() {
  local section="$1"
  [ "$PRINT_SUMS" = 1 ] && return 0
  local list
  list="$(sums_of "$section")"
  [ -n "$list" ] || fail "no $section sums pinned"
  if ! (cd "$WORK" && sha256sum --check --strict --quiet <<<"$list"); then
    fail "the $section files differ from the SHA-256 sums pinned in $0; nothing was installed.
If a new font version is meant, move its pin and run '$0 --sums' to get the sums to pin."
  fi
}

for pin in "${DEBIAN_PINS[@]}"; do
  name="${pin%%=*}"
  want="${pin#*=}"
  have="$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null || true)"
  [ "$have" = "$want" ] ||
    fail "Debian package $name is ${have:-not installed}, pinned $want (apt-get install $name=$want)"
done

cd "$WORK"
for pin in "${NPM_PINS[@]}"; do
  pkg="${pin%@*}"
  npm pack --silent "@fontsource/$pin" >/dev/null
  [ -f "fontsource-$pkg-${pin#*@}.tgz" ] || fail "npm pack @fontsource/$pin wrote no fontsource-$pkg-${pin#*@}.tgz"
done
check_sums fetched
for pin in "${NPM_PINS[@]}"; do
  pkg="${pin%@*}"
  mkdir -p "$pkg"
  tar xzf "fontsource-$pkg-${pin#*@}.tgz" -C "$pkg"
done

/usr/bin/python3 - "$WORK" "$OUT/fonts" "$FONT_STAMP" <<'PY'
import sys, os
from fontTools.ttLib import TTFont
from fontTools.merge import Merger
from fontTools import subset

work, out, stamp = sys.argv[1], sys.argv[2], int(sys.argv[3])

def save(font, path):
    # A fixed timestamp, so the same sources give the same bytes.
    font.recalcTimestamp = False
    font["head"].modified = stamp
    font.save(path)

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
    font["head"].created = stamp  # the merge dates a new face by the clock
    # Name the face the way the kit asks for it: family plus a style of its own.
    name = font["name"]
    for rec in list(name.names):
        if rec.nameID in (1, 2, 4, 6, 16, 17):
            name.removeNames(nameID=rec.nameID)
    full = f"{family} {style}"
    for nid, text in ((1, family), (2, style), (4, full), (6, full.replace(" ", "-")),
                      (16, family), (17, style)):
        name.setName(text, nid, 3, 1, 0x409)
    save(font, os.path.join(out, dst))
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
save(font, os.path.join(out, "InterVariable.ttf"))
print("wrote InterVariable.ttf")

# The symbol fallbacks ship whole; they are TrueType outlines under the .otf names the kit
# asks for (Qt reads the face from the file's contents, not from its extension).
# The first symbol font (the arrows, which Barlow lacks) takes Barlow's line metrics, so that
# a line holding one stands as tall as any other.
for src, dst in (("NotoSansSymbols2-Regular.ttf", "NotoSansSymbols2-Regular.otf"),
                 ("NotoSansSymbols-Regular.ttf", "NotoSansSymbols-Regular.otf")):
    font = TTFont(os.path.join("/usr/share/fonts/truetype/noto", src))
    if src == "NotoSansSymbols-Regular.ttf":
        body = TTFont(os.path.join(out, "Barlow-Regular.ttf"))
        k = font["head"].unitsPerEm / body["head"].unitsPerEm
        for table, fields in (("hhea", ("ascent", "descent", "lineGap")),
                              ("OS/2", ("sTypoAscender", "sTypoDescender", "sTypoLineGap", "usWinAscent", "usWinDescent"))):
            for field in fields:
                setattr(font[table], field, round(getattr(body[table], field) * k))
        font["OS/2"].fsSelection |= 1 << 7  # use the typographic metrics
    save(font, os.path.join(out, dst))
    print("wrote", dst)
PY

# Qt 6.4 cannot switch on OpenType features, so the faces used with tabular figures get a
# baked copy ("<file>-Tabular.ttf", family "<family> Tabular") whose character map points the
# figures at the glyphs of the font's own "tnum" substitution.
/usr/bin/python3 - "$OUT/fonts" "$FONT_STAMP" <<'PY'
import sys, os
from fontTools.ttLib import TTFont
out, stamp = sys.argv[1], int(sys.argv[2])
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
    font.recalcTimestamp = False
    font["head"].modified = stamp
    font.save(os.path.join(out, stem + "-Tabular.ttf"))
    adv = {font["hmtx"][font.getBestCmap()[ord(c)]][0] for c in "0123456789"}
    print("wrote", stem + "-Tabular.ttf", "figures", "tabular" if len(adv) == 1 else "NOT tabular")
PY

cp "$WORK/barlow/package/LICENSE" "$OUT/licenses/Barlow-OFL.txt"
cp "$WORK/barlow-condensed/package/LICENSE" "$OUT/licenses/BarlowCondensed-OFL.txt"
cp "$WORK/chakra-petch/package/LICENSE" "$OUT/licenses/ChakraPetch-OFL.txt"
cp /usr/share/doc/fonts-noto-core/copyright "$OUT/licenses/NotoSansSymbols-OFL.txt"
cp /usr/share/doc/fonts-inter-variable/copyright "$OUT/licenses/Inter-OFL.txt"

if [ "$PRINT_SUMS" = 1 ]; then
  echo "# fetched"
  sha256sum fontsource-*.tgz
  sha256sum /usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf \
    /usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf \
    /usr/share/fonts/truetype/noto/NotoSansSymbols-Regular.ttf \
    /usr/share/doc/fonts-noto-core/copyright /usr/share/doc/fonts-inter-variable/copyright
  echo "# written"
  (cd "$WORK" && find out -type f | LC_ALL=C sort | xargs sha256sum)
  exit 0
fi

# Exactly the pinned files, each with its pinned bytes; only then into assets/.
written="$(cd "$WORK" && find out -type f | LC_ALL=C sort)"
pinned="$(sums_of written | awk '{print $2}' | LC_ALL=C sort)"
[ "$written" = "$pinned" ] || fail "the run wrote other files than the pinned ones:
$(diff <(echo "$pinned") <(echo "$written") || true)"
check_sums written

mkdir -p "$FONTS" "$LICENSES"
cp "$OUT"/fonts/* "$FONTS/"
cp "$OUT"/licenses/* "$LICENSES/"
ls -la "$FONTS"
echo "prepare_fonts: every fetched and written file matches its pinned SHA-256"
