#!/usr/bin/env bash
# What a note shows beyond text and fonts survives a save: a note with superscript,
# subscript, highlight, capitals, lists, a table, a centred picture, a right-to-left
# paragraph and hidden text is saved through Save As, and LibreOffice's HTML of the saved
# RTF has each feature that its HTML of the original has (hidden text as a span not
# displayed).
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
  '<ul>' '<ol>' '<li>' '<table' '<td' '<img ' 'align="center"' 'dir="rtl"' 'align="right"'
  'display: none'
)
shown=0
for f in "${features[@]}"; do
  grep -qF -- "$f" "$original" || continue
  shown=$((shown + 1))
  grep -qF -- "$f" "$saved" || e2e_fail "the saved note lost '$f'"
done
((shown >= 8)) || e2e_fail "LibreOffice showed only $shown of the original's features"
grep -qF '\v hidden' "$out" || e2e_fail "hidden text was not kept"
echo "$shown features kept"
