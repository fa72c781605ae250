#!/usr/bin/env bash
# Builds the Debian package from a built tree, unpacks it into a scratch folder and checks that
# everything a user needs is in it, at the paths where the system looks for it.
# Usage: check_deb.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack could not build the package"; }
deb=$(ls "$scratch"/out/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no .deb was produced"
echo "package: $(basename "$deb")"

dpkg-deb -x "$deb" "$scratch/root"
app_id=org.cardsetup.CardSetup
for f in \
  usr/bin/card-setup \
  usr/bin/card-setup-cli \
  usr/lib/udev/rules.d/70-card-setup-reader.rules \
  usr/share/applications/$app_id.desktop \
  usr/share/icons/hicolor/16x16/apps/$app_id.png \
  usr/share/icons/hicolor/32x32/apps/$app_id.png \
  usr/share/icons/hicolor/scalable/apps/$app_id.svg; do
  [ -f "$scratch/root/$f" ] || fail "missing /$f"
  echo "ok: /$f"
done
for f in usr/bin/card-setup usr/bin/card-setup-cli; do
  [ -x "$scratch/root/$f" ] || fail "/$f is not executable"
done

# The rule must name the reader the code looks for, in udev's lowercase four-digit hex.
hex_of() { grep -E "constexpr std::uint16_t $1 = 0x" "$source/src/link/reader_protocol.h" |
             sed -E 's/.*= 0x([0-9A-Fa-f]+);.*/\1/' | tr 'A-F' 'a-f'; }
vid=$(printf '%04x' "0x$(hex_of READER_VID)")
pid=$(printf '%04x' "0x$(hex_of READER_PID)")
[ "$vid" = 0801 ] && [ "$pid" = 0005 ] || fail "could not read the reader ids from the code ($vid:$pid)"
rule="$scratch/root/usr/lib/udev/rules.d/70-card-setup-reader.rules"
grep -E "^[^#]*SUBSYSTEM==\"hidraw\"" "$rule" | grep -F "ATTRS{idVendor}==\"$vid\"" |
  grep -F "ATTRS{idProduct}==\"$pid\"" | grep -qF 'TAG+="uaccess"' ||
  fail "the udev rule does not give the seat access to hidraw $vid:$pid"
echo "ok: udev rule matches $vid:$pid"

desktop="$scratch/root/usr/share/applications/$app_id.desktop"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
grep -qx "Exec=card-setup" "$desktop" || fail "the desktop entry does not start card-setup"
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry names another icon"
echo "ok: desktop entry"

depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
for lib in libqt6widgets6 libhidapi-hidraw0; do
  grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib"
done
echo "1 passed, 0 failed"
