#!/usr/bin/env bash
# The installed bash completion offers what the installed card-setup-cli's command table says
# (card-setup-cli --completion-words): every command first; before the command every option, after
# it those the command takes and no other; file names where a command or an option takes a FILE;
# the commands after 'help'; nothing for a number.
# Usage: completion.sh OUT_DIR
set -uo pipefail
root=$(cd "$1/root" && pwd)
cli="$root/usr/bin/card-setup-cli"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# bash-completion's own helpers (_init_completion, _filedir), then the completion under test.
source /usr/share/bash-completion/bash_completion || { echo "FAIL: bash-completion is not installed" >&2; exit 1; }
source "$root/usr/share/bash-completion/completions/card-setup-cli"
complete -p card-setup-cli >/dev/null 2>&1 || { echo "FAIL: the completion does not register card-setup-cli" >&2; exit 1; }

# What bash would offer for a command line; the last argument is the word being completed.
offers() {
  local line="card-setup-cli $*"
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMP_WORDS=(card-setup-cli "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _card_setup_cli card-setup-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}"
}
checked=0
expect() {  # expect WORD COMMAND-LINE...
  local want=$1
  shift
  grep -qxF -- "$want" <<<"$(offers "$@")" || fail "'card-setup-cli $*<TAB>' does not offer $want"
  checked=$((checked + 1))
}
refuse() {  # refuse WORD COMMAND-LINE...
  local unwanted=$1
  shift
  grep -qxF -- "$unwanted" <<<"$(offers "$@")" && fail "'card-setup-cli $*<TAB>' offers $unwanted, which the command does not take"
  checked=$((checked + 1))
}

table=$("$cli" --completion-words) || { echo "FAIL: card-setup-cli --completion-words failed" >&2; exit 1; }
words() { awk -v kind="$1" -v key="${2-}" '$1 == kind && (key == "" || $2 == key) { $1 = ""; if (key != "") $2 = ""; print }' <<<"$table"; }
commands=$(words commands)
everywhere=$(words options '*')
all_options=$(awk '$1 == "options" { for (i = 3; i <= NF; i++) print $i }' <<<"$table" | sort -u)
[ "$(wc -w <<<"$commands")" -ge 3 ] || { echo "FAIL: no commands in: $table" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/settings.txt"
cd "$scratch"

for command in $commands; do expect "$command" ''; done
for option in $all_options; do expect "$option" -; done
for command in $commands; do
  takes="$everywhere $(words options "$command")"
  for option in $all_options; do
    if grep -qw -- "$option" <<<"$takes"; then expect "$option" "$command" -; else refuse "$option" "$command" -; fi
  done
  case $(words operands "$command" | xargs) in
    FILE) expect settings.txt "$command" set ;;
    COMMAND) expect write "$command" w ;;
  esac
done
while read -r option value; do
  case $value in
    FILE) expect settings.txt read "$option" set ;;
    *) [ "$(offers "$option" '')" = "" ] || [ "$value" = DEVICE ] || fail "'card-setup-cli $option <TAB>' offers words for $value" ;;
  esac
done < <(words values)
# After 'set': the names of the settings with '=', and a flag's values after its '='.
for name in $(words settings | tr ' ' '\n' | cut -d: -f1); do expect "$name=" set ''; done
expect soundOn= set sou
expect true set soundOn=
expect false set characterDelay=9 soundOn=f
[ "$(offers set characterDelay=)" = "" ] || fail "'card-setup-cli set characterDelay=<TAB>' offers values for a number"
# An option's value is not taken for the command.
expect settings.txt --index 2 write set

echo "commands: $commands"
[ $failures -eq 0 ] || exit 1
echo "ok: the completion offers the $checked commands, options and files of card-setup-cli's command table where they go, and no option a command refuses"
