#!/usr/bin/env bash
# The installed AppStream metadata is valid (appstreamcli, no network; pedantic notes shown) and
# agrees with the rest of the package: its id and launchable are the desktop entry, its modalias
# is the reader the udev rule opens, its newest release is the package's version.
# Usage: metainfo.sh OUT_DIR
set -uo pipefail
out=$1
root=$out/root
app_id=org.cardsetup.CardSetup
xml="$root/usr/share/metainfo/$app_id.metainfo.xml"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

report=$(appstreamcli validate --no-net --pedantic --no-color "$xml" 2>&1)
status=$?
echo "$report"
[ $status -eq 0 ] || fail "appstreamcli finds the metadata invalid"
grep -E '^[EW]: ' <<<"$report" >&2 && fail "appstreamcli reports errors or warnings"

value() { sed -nE "s|.*<$1[^>]*>([^<]*)</$1>.*|\1|p" "$xml" | head -n 1; }
[ "$(value id)" = "$app_id" ] || fail "the component id is not $app_id"
[ -f "$root/usr/share/applications/$(value launchable)" ] ||
  fail "the launchable names no desktop entry in the package"

rule="$root/usr/lib/udev/rules.d/70-card-setup-reader.rules"
vid=$(grep -v '^#' "$rule" | sed -nE 's/.*ATTRS\{idVendor\}=="([0-9a-f]{4})".*/\1/p' | head -n 1)
pid=$(grep -v '^#' "$rule" | sed -nE 's/.*ATTRS\{idProduct\}=="([0-9a-f]{4})".*/\1/p' | head -n 1)
[ -n "$vid" ] && [ -n "$pid" ] || fail "no reader ids in the udev rule"
grep -qF "<modalias>usb:v${vid^^}p${pid^^}d*</modalias>" "$xml" ||
  fail "the metadata does not provide the modalias of the reader the udev rule matches ($vid:$pid)"

version=$(dpkg-deb -f "$out"/*.deb Version)
release=$(grep -m 1 -oE '<release version="[^"]+"' "$xml" | cut -d'"' -f2)
[ "$release" = "${version%-*}" ] || fail "the newest release in the metadata is $release, the package is $version"

[ $failures -eq 0 ] || exit 1
echo "ok: metadata valid, for $app_id, usb:v${vid}p${pid}, release $release"
