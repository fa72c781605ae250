#!/usr/bin/env bash
# The installed manual pages say what the installed programs' --help says, line by line, and give
# the program's version, and groff renders them without a complaint; the GUI answers --help and
# --version with no display at all.
# Usage: man_pages.sh OUT_DIR
set -uo pipefail
root=$1/root
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
squeeze() { tr -s ' \t\n' ' '; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# render PAGE: sets `text` to the page as plain text, no hyphenation and no line breaks to join,
# so that every phrase appears as written; a character a plain terminal lacks (the o with umlaut
# of an example) stands as man shows it there. What groff says on standard error is kept apart
# from the text, where it would land wherever the two streams happened to meet, and fails the page.
render() {
  zcat "$1" | groff -mtty-char -man -Tascii -P-cbou -rLL=2000n -rHY=0 >"$work/text" 2>"$work/groff"
  [ -s "$work/groff" ] && fail "groff complains about $1: $(cat "$work/groff")"
  text=$(squeeze <"$work/text")
}

# Every status a command's own --help names ("exit status 5", "ends with status 2") has its entry
# under EXIT STATUS (".TP", ".B STATUS"), and that entry's "Commands:" line names the command (or
# says "every one"); every command is named by some entry.
check_exit_statuses() {  # check_exit_statuses PROGRAM PAGE
  local section command commands_of help_statuses status named
  section=$(zcat "$2" | sed -n '/^\.SH "EXIT STATUS"/,/^\.SH [^"]/p')
  # "STATUS<TAB>the commands line" for each entry.
  commands_of=$(awk '
    /^\.TP/ { status = ""; next }
    /^\.B [0-9]+$/ { status = $2; next }
    status != "" && /^Commands:/ { sub(/^Commands: */, ""); print status "\t" $0; status = "" }' <<<"$section")
  for command in $("$1" --completion-words | awk '$1 == "commands" { $1 = ""; print }'); do
    named=no
    while IFS=$'\t' read -r status line; do
      if [[ "$line" == *"every one"* ]] || grep -qw -- "$command" <<<"$line"; then named=yes; fi
    done <<<"$commands_of"
    [ $named = yes ] || fail "card-setup-cli(1) gives no exit status for $command"
    help_statuses=$("$1" "$command" --help | tr '\n' ' ' |
      grep -oE '[Ss]tatus (is )?[0-9]+( when [^,.]*)?(, [0-9]+ when)?' | grep -oE '\b[0-9]+\b' | sort -u)
    for status in $help_statuses; do
      line=$(awk -F'\t' -v s="$status" '$1 == s { print $2 }' <<<"$commands_of")
      [ -n "$line" ] || { fail "card-setup-cli(1) has no entry for status $status, which '$command --help' names"; continue; }
      [[ "$line" == *"every one"* ]] || grep -qw -- "$command" <<<"$line" ||
        fail "card-setup-cli(1) does not give status $status for $command, which '$command --help' names: $line"
    done
  done
}

for program in card-setup card-setup-cli; do
  # No display, no platform choice: --help must not need a window system.
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/$program" --help 2>&1)
  status=$?
  [ $status -eq 0 ] || { fail "$program --help ends with status $status: $help"; continue; }
  page="$root/usr/share/man/man1/$program.1.gz"
  failures_before=$failures
  render "$page"
  [ -n "$text" ] || { fail "$page renders to nothing"; continue; }
  checked=0
  while IFS= read -r line; do
    line=${line#Usage: }
    # A heading ("Options:") becomes a section of the page (OPTIONS): case and colon go.
    [[ $line =~ ^[A-Za-z].*:$ ]] && line=${line%:}
    # A help line is a term and its explanation, two or more spaces apart; each must be in the page.
    while IFS= read -r piece; do
      piece=$(squeeze <<<"$piece" | sed -e 's/^ //' -e 's/ $//')
      [ -n "$piece" ] || continue
      checked=$((checked + 1))
      grep -qiF -- "$piece" <<<"$text" || fail "$program(1) lacks \"$piece\" from its --help"
    done < <(sed -E 's/ {2,}/\n/g' <<<"$line")
  done <<<"$help"
  [ $checked -ge 5 ] || fail "$program --help gave only $checked phrases to look for: $help"

  if [ "$program" = card-setup ]; then
    version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/$program" --version 2>&1)
    [[ $version =~ ^card-setup\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "card-setup --version says '$version'"
  else
    version="$program $(dpkg-deb -f "$1"/*.deb Version | sed 's/-[^-]*$//')"
  fi
  # What the help does not carry comes from the include files.
  for section in "EXIT STATUS" ENVIRONMENT FILES "SEE ALSO"; do
    zcat "$page" | grep -qE "^\.SH \"?$section\"?\$" || fail "$program(1) has no $section section"
  done
  grep -qF "card-setup/card-setup.conf" <<<"$text" || fail "$program(1) does not name the configuration file"
  if [ "$program" = card-setup-cli ]; then
    zcat "$page" | grep -qE '^\.SH EXAMPLES$' || fail "$program(1) has no EXAMPLES section"
    grep -qF "card-setup-profile(5)" <<<"$text" || fail "$program(1) does not refer to card-setup-profile(5)"
    check_exit_statuses "$root/usr/bin/$program" "$page"
  fi
  footer=$(zcat "$page" | sed -nE 's/^\.TH [^ ]+ "?1"? "[^"]*" "([^"]*)".*/\1/p')
  [ "$footer" = "$version" ] || fail "$program(1) is for '$footer', the program is '$version'"
  [ $failures -eq $failures_before ] && echo "ok: $program(1) carries all $checked phrases of its --help, for $version"
done
# The profile format has a page of its own, naming every member of the schema.
profile_page="$root/usr/share/man/man5/card-setup-profile.5.gz"
if [ -f "$profile_page" ]; then
  failures_before=$failures
  render "$profile_page"
  schema="$root/usr/share/card-setup/card-setup-profile.schema.json"
  for member in $(python3 -c 'import json,sys; print(" ".join(json.load(open(sys.argv[1]))["properties"]))' "$schema"); do
    grep -qF -- "$member" <<<"$text" || fail "card-setup-profile(5) does not describe \"$member\""
  done
  [ $failures -eq $failures_before ] && echo "ok: card-setup-profile(5) describes every member of the schema"
else
  fail "no card-setup-profile(5) installed"
fi
exit $((failures > 0))
