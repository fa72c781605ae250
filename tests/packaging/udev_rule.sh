#!/usr/bin/env bash
# The udev rule gives the reader's hidraw nodes to the user at the seat only through the probe: every
# line that grants anything matches the reader's identifiers (as the code names them, in udev's
# lowercase four-digit hex) on the hidraw subsystem and runs the probe with the node's kernel name.
# The README's group-based rule asks the same probe.
# Usage: udev_rule.sh SOURCE_DIR
set -uo pipefail
source=$1
rule="$source/packaging/70-card-setup-reader.rules"
probe_key='PROGRAM=="/usr/lib/udev/card-setup-reader-probe %k"'
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

hex_of() { grep -E "constexpr std::uint16_t $1 = 0x" "$source/src/link/reader_protocol.h" |
             sed -E 's/.*= 0x([0-9A-Fa-f]+);.*/\1/' | tr 'A-F' 'a-f'; }
vid=$(printf '%04x' "0x$(hex_of READER_VID)")
pid=$(printf '%04x' "0x$(hex_of READER_PID)")
[ "$vid" = 0801 ] && [ "$pid" = 0005 ] || fail "could not read the reader ids from the code ($vid:$pid)"

# A rule line that grants: a tag, an owner, a group or a mode.
grants='TAG\+=|OWNER=|GROUP=|MODE='
check_granting_line() {  # check_granting_line WHERE LINE
  for key in 'SUBSYSTEM=="hidraw"' "ATTRS{idVendor}==\"$vid\"" "ATTRS{idProduct}==\"$pid\"" "$probe_key"; do
    grep -qF -- "$key" <<<"$2" || fail "$1 grants without $key: $2"
  done
}

granting=$(grep -vE '^[[:space:]]*(#|$)' "$rule" | grep -E "$grants")
[ -n "$granting" ] || fail "the rule grants nothing"
grep -qF 'TAG+="uaccess"' <<<"$granting" || fail "the rule does not tag the reader's node for the seat"
while IFS= read -r line; do
  [ -n "$line" ] && check_granting_line "the rule" "$line"
done <<<"$granting"

group_rule=$(grep -F 'GROUP="cardreader"' "$source/README.md")
[ -n "$group_rule" ] || fail "the README has no group-based rule"
while IFS= read -r line; do
  [ -n "$line" ] && check_granting_line "the README's group-based rule" "$line"
done <<<"$group_rule"

[ $failures -eq 0 ] || exit 1
echo "the rule and the README's group rule grant the reader's nodes only through the probe"
