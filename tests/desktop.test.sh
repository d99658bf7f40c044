#!/bin/bash
# The installed desktop files pass their validators: the entry
# (desktop-file-validate), the AppStream data with its entry and icon
# (appstreamcli validate-tree), and the file types compile into a MIME
# database that gives .mcif and .cif files the types the entry opens.
build=$(cd "$(dirname "$1")" && pwd)
. "$(dirname "$0")/support/installed.sh"
need desktop-file-validate appstreamcli update-mime-database
temp_work
prefix=$work/prefix
install_into "$prefix"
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
