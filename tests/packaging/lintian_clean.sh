#!/usr/bin/env bash
# Runs lintian on the package as a Debian packager would, pedantic tags included, and fails on any
# error or warning. With --hardened (the release build) the hardening tags fail it too: that build
# must have fortified functions, a read-only GOT bound at start, and so on.
# Usage: lintian_clean.sh OUT_DIR [--hardened]
set -uo pipefail
out=$1
hardened=${2:-}
deb=$(echo "$out"/*.deb)

report=$(lintian -EvIL +pedantic --color never "$deb" 2>&1)
status=$?
echo "$report"
failures=0
if [ $status -ne 0 ] && [ $status -ne 1 ]; then
  echo "FAIL: lintian could not check the package (status $status)" >&2
  exit 1
fi
if grep -E '^[EW]: ' <<<"$report" >&2; then
  echo "FAIL: lintian reports errors or warnings" >&2
  failures=1
fi
if [ "$hardened" = --hardened ] && grep -E '^[A-Z]: .* hardening-' <<<"$report" >&2; then
  echo "FAIL: the release build lacks hardening" >&2
  failures=1
fi
exit $failures
