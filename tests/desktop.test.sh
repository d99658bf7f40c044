#!/bin/bash
# The installed desktop files pass their validators: the entry
# (desktop-file-validate), the AppStream data with its entry and icon
# (appstreamcli validate-tree), and the file types compile into a MIME
# database that gives .mcif and .cif files the types the entry opens.
build=$(cd "$(dirname "$1")" && pwd)
for t in desktop-file-validate appstreamcli update-mime-database; do
    command -v $t >/dev/null || { echo "skipped: no $t (tools/deps.sh installs it)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { echo "FAIL: cmake --install"; cat "$work/install.log"; exit 1; }
entry=$prefix/share/applications/org.korvelin.Korvelin.desktop
out=$(desktop-file-validate "$entry" 2>&1) || { echo "FAIL: desktop-file-validate"; echo "$out"; exit 1; }
[ -z "$out" ] || { echo "FAIL: desktop-file-validate says:"; echo "$out"; exit 1; }
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/org.korvelin.Korvelin.metainfo.xml" >"$work/as" 2>&1 ||
    { echo "FAIL: appstreamcli validate"; cat "$work/as"; exit 1; }
appstreamcli validate-tree --no-net "$prefix" >"$work/tree" 2>&1 ||
    { echo "FAIL: appstreamcli validate-tree"; cat "$work/tree"; exit 1; }
# A double-clicked mCIF opens the program with its name.
grep -qx 'Exec=korvelin %F' "$entry" || { echo "FAIL: the entry does not pass the files"; exit 1; }
mkdir -p "$work/mime/packages"
cp "$prefix/share/mime/packages/korvelin.xml" "$work/mime/packages/"
update-mime-database "$work/mime" >/dev/null 2>&1 || { echo "FAIL: update-mime-database"; exit 1; }
for pair in chemical/x-mcif:*.mcif chemical/x-cif:*.cif; do
    grep -qxF "50:$pair" "$work/mime/globs2" || { echo "FAIL: no glob $pair"; cat "$work/mime/globs2"; exit 1; }
    grep -q "^MimeType=.*${pair%%:*};" "$entry" || { echo "FAIL: the entry does not open ${pair%%:*}"; exit 1; }
done
echo "ok"
