#!/usr/bin/env bash
# What a note shows beyond text and fonts survives a save: a note with superscript,
# subscript, text raised or lowered by a length, highlight, shading, capitals, lists (two
# numbered ones side by side, the second from 5), tables, pictures (a centred PNG, a JPEG
# for readers of shapes with its metafile twin, a metafile, an enhanced metafile, a PNG as
# binary data), Wingdings and Webdings signs, an object's result, a right-to-left
# paragraph and hidden text (with a paragraph mark in it) is saved through Save As, and
# LibreOffice's HTML of the saved RTF has each feature that its HTML of the original has
# (hidden text as a span not displayed). Then HTML with the same kinds of things, pasted
# from the clipboard.
source "$(dirname "$0")/lib.sh"
command -v soffice >/dev/null || e2e_fail "soffice is not installed (scripts/setup.sh)"
e2e_start_x
e2e_start_note "$E2E_FIXTURES/rich-content.not"
w=$(e2e_note_window "$E2E_PID" "Rich content")
e2e_until 10 "the note painted" e2e_note_icon "$E2E_PID" # its icon comes once it has painted
echo "screenshot: $(e2e_shot shown)"
out="$E2E_HOME/saved.not"
e2e_save_as "$E2E_PID" "$w" "$out"
e2e_until 10 "the saved RTF" grep -o "par }" "$out"

# The RTF of each note file, converted in one LibreOffice run with a profile of its own.
mkdir -p "$E2E_HOME/lo"
rtf_of() { awk 'f || /^\{\\rtf/ { f = 1; print }' "$1" >"$2"; }
rtf_of "$E2E_FIXTURES/rich-content.not" "$E2E_HOME/lo/original.rtf"
rtf_of "$out" "$E2E_HOME/lo/saved.rtf"
soffice -env:UserInstallation="file://$E2E_HOME/lo/profile" --headless --convert-to html \
  --outdir "$E2E_HOME/lo" "$E2E_HOME/lo/original.rtf" "$E2E_HOME/lo/saved.rtf" >/dev/null 2>&1 ||
  e2e_fail "LibreOffice did not convert the notes"
original=$E2E_HOME/lo/original.html saved=$E2E_HOME/lo/saved.html
[[ -s $original && -s $saved ]] || e2e_fail "LibreOffice wrote no HTML"

features=(
  '<sup>' '<sub>' 'background: #ffff00' 'text-transform: uppercase' 'font-variant: small-caps'
  '<ul>' '<ol>' '<ol start="5">' '<li>' '<table' '<td' '<img ' 'align="center"' 'dir="rtl"' 'align="right"'
  'display: none' 'background: #00ffff' 'equation-result'
)
shown=0
for f in "${features[@]}"; do
  grep -qF -- "$f" "$original" || continue
  shown=$((shown + 1))
  grep -qF -- "$f" "$saved" || e2e_fail "the saved note lost '$f'"
done
# Numbered lists side by side stay as many lists.
ols() { grep -o '<ol[ >]' "$1" | wc -l; }
(($(ols "$saved") == $(ols "$original"))) ||
  e2e_fail "the saved note has $(ols "$saved") numbered lists, the original $(ols "$original")"
# HTML shows text raised by a length as it shows superscript; LibreOffice's own document tells
# them apart (a position in percent at the full size, "super" at a smaller one).
soffice -env:UserInstallation="file://$E2E_HOME/lo/profile" --headless --convert-to fodt \
  --outdir "$E2E_HOME/lo" "$E2E_HOME/lo/original.rtf" "$E2E_HOME/lo/saved.rtf" >/dev/null 2>&1 ||
  e2e_fail "LibreOffice did not convert the notes to its own documents"
positions() { grep -o 'style:text-position="[^"]*"' "$E2E_HOME/lo/$1.fodt" | sort -u; }
[[ $(positions original | grep -c ' 100%') -ge 2 ]] || e2e_fail "LibreOffice read no raised text"
[[ $(positions saved) == "$(positions original)" ]] ||
  e2e_fail "raised text changed: $(positions saved | tr '\n' ' ') for $(positions original | tr '\n' ' ')"
# A double underline is a plain one in HTML; LibreOffice's own document has its kind.
double='style:text-underline-type="double"'
grep -qF "$double" "$E2E_HOME/lo/original.fodt" || e2e_fail "LibreOffice read no double underline"
grep -qF "$double" "$E2E_HOME/lo/saved.fodt" || e2e_fail "the double underline became a single one"
# Bullets are in the symbol font, as the original's, not a smaller one in the text's font.
bullet_fonts() {
  python3 - "$E2E_HOME/lo/$1.fodt" <<'EOF'
import re, sys
fodt = open(sys.argv[1], encoding="utf-8").read()
fonts = set()
for level in re.findall(r'<text:list-level-style-bullet text:level="1".*?</text:list-level-style-bullet>', fodt, re.S):
    font = re.search(r'fo:font-family="([^"]*)"', level)
    fonts.add(font.group(1) if font else "the text's")
print(" | ".join(sorted(fonts)))
EOF
}
[[ $(bullet_fonts original) == Symbol ]] || e2e_fail "LibreOffice read the bullets in $(bullet_fonts original)"
[[ $(bullet_fonts saved) == Symbol ]] || e2e_fail "the saved note's bullets are in $(bullet_fonts saved)"
((shown >= 10)) || e2e_fail "LibreOffice showed only $shown of the original's features"
# Every picture is shown as one, the metafile twin of the JPEG not as a second.
imgs() { grep -o '<img ' "$1" | wc -l; }
(($(imgs "$original") == 5)) || e2e_fail "LibreOffice showed $(imgs "$original") of the 5 pictures"
(($(imgs "$saved") == 5)) || e2e_fail "the saved note has $(imgs "$saved") pictures, not 5"
# LibreOffice shows the signs' bytes in the Wingdings and Webdings fonts; the saved note has
# the signs themselves (a check mark and a globe).
grep -qF $'\xef\x83\xbc' "$original" || e2e_fail "LibreOffice read no Wingdings sign"
for sign in $'\xe2\x9c\x93' $'\xf0\x9f\x8c\x8d'; do
  grep -qF -- "$sign" "$saved" || e2e_fail "the saved note lost the sign $sign"
done
grep -qF '\v hidden' "$out" || e2e_fail "hidden text was not kept"
echo "$shown features kept"

# Tables: the borderless one stays without lines, the bordered one keeps its red lines, and
# the table in a cell is still a table in that cell, at the widths read.
tables_of() {
  python3 - "$1" <<'EOF'
import re, sys
html = open(sys.argv[1], encoding="utf-8", errors="replace").read()
depth = deepest = 0
for tag in re.findall(r"<(/?)table\b", html):
    depth += -1 if tag else 1
    deepest = max(deepest, depth)
borders = sorted(set(re.findall(r"<td[^>]*border: ([^;]*);", html)))
print(html.count("<table"), "tables,", deepest, "deep,", "borders:", " | ".join(borders))
EOF
}
want=$(tables_of "$original") got=$(tables_of "$saved")
echo "original: $want; saved: $got"
[[ $want == "4 tables, 2 deep,"* && $want == *"none"* && $want == *"solid #ff0000"* ]] ||
  e2e_fail "LibreOffice did not show the original's tables as expected ($want)"
[[ $got == "$want" ]] || e2e_fail "the saved note's tables differ: $got"
grep -qF '\itap2' "$out" || e2e_fail "the table in a cell was not written as one"

# HTML as a browser puts it on the clipboard, pasted with Ctrl+V into another note and
# saved: LibreOffice's HTML of the saved RTF has what the pasted HTML showed.
convert -size 24x16 gradient:orange-blue "$E2E_HOME/pasted.png"
html=$E2E_HOME/clipboard.html
printf '%s' "<p>x<sup>2</sup> H<sub>2</sub>O <span style=\"background-color:#ffff00\">marked</span></p>" \
  "<ul><li>one</li><li>two</li></ul><table border=\"1\"><tr><td>a</td><td>b</td></tr>" \
  "<tr><td>c</td><td>d</td></tr></table><p><img src=\"data:image/png;base64," \
  "$(base64 -w0 "$E2E_HOME/pasted.png")\"></p>" >"$html"
xclip -selection clipboard -t text/html -i "$html" &
E2E_PIDS+=($!)
e2e_until 10 "the HTML on the clipboard" xclip -selection clipboard -o -t TARGETS
e2e_start_note "$E2E_FIXTURES/paste-target.not"
target=$(e2e_note_window "$E2E_PID" "Paste target")
e2e_until 10 "the note painted" e2e_note_icon "$E2E_PID"
e2e_keys "$target" ctrl+v
sleep 0.5
echo "screenshot: $(e2e_shot pasted)"
pasted="$E2E_HOME/pasted.not"
e2e_save_as "$E2E_PID" "$target" "$pasted"
e2e_until 10 "the saved RTF" grep -o "par }" "$pasted"
rtf_of "$pasted" "$E2E_HOME/lo/pasted.rtf"
soffice -env:UserInstallation="file://$E2E_HOME/lo/profile" --headless --convert-to html \
  --outdir "$E2E_HOME/lo" "$E2E_HOME/lo/pasted.rtf" >/dev/null 2>&1 ||
  e2e_fail "LibreOffice did not convert the pasted note"
for f in '<sup>' '<sub>' 'background: #ffff00' '<ul>' '<li>' '<table' '<td' '<img '; do
  grep -qF -- "$f" "$E2E_HOME/lo/pasted.html" || e2e_fail "the pasted and saved note lost '$f'"
done
echo "the pasted HTML kept"

# A picture file dragged from a file manager (a text/uri-list) onto an empty note goes in as
# that picture, its bytes whole; Ctrl+C of the lone picture offers the image itself.
dropped=$E2E_HOME/dropped.png
convert -size 30x20 gradient:red-green "$dropped"
e2e_start_note "$E2E_FIXTURES/empty-on-top.not"
note=$(e2e_note_window "$E2E_PID" "Empty on top")
e2e_until 10 "the note painted" e2e_note_icon "$E2E_PID"
"$DRAG_FILE" "$dropped" >"$E2E_HOME/drag.log" 2>&1 &
E2E_PIDS+=($!)
drag=$(e2e_titled "Drag source" --onlyvisible) || e2e_fail "the drag source did not come up"
xdotool windowmove --sync "$drag" 700 100
read -r sx sy < <(e2e_client_origin "$drag")
read -r nx ny < <(e2e_client_origin "$note")
xdotool mousemove --sync $((sx + 50)) $((sy + 40)) mousedown 1
for i in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --sync $((sx + 50 + (nx + 60 - sx - 50) * i / 8)) \
    $((sy + 40 + (ny + 40 - sy - 40) * i / 8))
  sleep 0.1
done
sleep 0.3
xdotool mouseup 1
e2e_until 10 "the drop taken" grep -x dropped "$E2E_HOME/drag.log"
echo "screenshot: $(e2e_shot dropped)"
saved_drop="$E2E_HOME/dropped.not"
e2e_save_as "$E2E_PID" "$note" "$saved_drop"
e2e_until 10 "the saved RTF" grep -o "par }" "$saved_drop"
tr -d '\r\n' <"$saved_drop" | grep -qF "\\pngblip\\picw30\\pich20" ||
  e2e_fail "the dropped file is not a picture of its size in the saved note"
tr -d '\r\n' <"$saved_drop" | grep -qF "$(xxd -p "$dropped" | tr -d '\n')" ||
  e2e_fail "the dropped picture's bytes were not kept whole"
e2e_keys "$note" ctrl+Home ctrl+shift+End ctrl+c
e2e_until 10 "the picture on the clipboard" \
  bash -c 'xclip -selection clipboard -o -t TARGETS | grep -x image/png'
xclip -selection clipboard -o -t image/png | cmp -s - "$dropped" ||
  e2e_fail "Ctrl+C of the lone picture did not offer its image"
echo "the dropped picture kept and copied"
