#!/usr/bin/env bash
# Builds the Debian package from a built tree with cpack, as the README says, and unpacks it for
# the packaging tests that follow: OUT/*.deb, OUT/cpack.log and OUT/root (the unpacked files).
# Usage: build_deb.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
if ! cpack --config "$build/CPackConfig.cmake" -B "$out/cpack" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
fi
# cpack's own warnings (a bad variable, a failed strip) would otherwise pass unseen.
if grep -E '^CMake Warning|^CPack Warning|WARNING' "$out/cpack.log" >&2; then
  echo "FAIL: cpack warned while building the package" >&2
  exit 1
fi
debs=("$out"/cpack/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: expected one .deb, got: ${debs[*]}" >&2; exit 1; }
mv "${debs[0]}" "$out/"
dpkg-deb -x "$out"/*.deb "$out/root"
echo "built $(basename "$out"/*.deb)"
