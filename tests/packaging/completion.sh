#!/usr/bin/env bash
# The installed bash completion offers what the installed card-setup-cli says it has: every
# command its help lists, every option its help and each command's --help list, and file names
# where a command or an option takes a FILE. The lists come from the program, so a command or an
# option added there and not to the completion fails here.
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
expect() {  # expect WORD COMMAND-LINE...
  local want=$1
  shift
  local offered
  offered=$(offers "$@")
  grep -qxF -- "$want" <<<"$offered" || fail "'card-setup-cli $*<TAB>' does not offer $want"
}
# The options a help text offers: those in its usage line and those its option lines start with
# (a mention inside the prose, such as "('read --save')", is not an option of that command).
options_in() {
  grep -iE '^(usage:|[[:space:]]+-)' | sed -E 's/^([[:space:]]+-[^[:space:]]*).*/\1/' |
    grep -oE '(^|[[:space:],[|])--?[A-Za-z][A-Za-z0-9-]*' | sed -E 's/^[[:space:],[|]//' | sort -u
}
file_options_in() { grep -oE -- '--[A-Za-z][A-Za-z0-9-]*[ =]FILE' | sed -E 's/[ =]FILE$//' | sort -u; }

general=$("$cli" help) || { echo "FAIL: card-setup-cli help failed" >&2; exit 1; }
commands=$(awk 'tolower($0) ~ /^(sub)?commands:/ { inside = 1; next }
                inside && /^[^[:space:]]/ { inside = 0 }
                inside && /^  [a-z]/ { print $1 }' <<<"$general" | sort -u)
[ "$(wc -w <<<"$commands")" -ge 3 ] || { echo "FAIL: no command list found in: $general" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/settings.txt"
cd "$scratch"

checked=0
for command in $commands; do
  expect "$command" ''
  checked=$((checked + 1))
done
for option in $(options_in <<<"$general"); do
  expect "$option" -
  checked=$((checked + 1))
done
for command in $commands; do
  help=$("$cli" "$command" --help) || { fail "card-setup-cli $command --help failed"; continue; }
  for option in $(options_in <<<"$help"); do
    expect "$option" "$command" -
    checked=$((checked + 1))
  done
  # "write FILE" takes a file; "read [--save FILE]" does not, but its option does.
  usage=$(grep -m 1 -i '^usage:' <<<"$help" | sed -E 's/\[[^]]*\]//g')
  if grep -qE "(^|[[:space:]])$command([[:space:]].*)?[[:space:]]FILE\b" <<<"$usage"; then
    expect settings.txt "$command" set
    checked=$((checked + 1))
  fi
  for option in $(file_options_in <<<"$help"); do
    expect settings.txt "$command" "$option" set
    checked=$((checked + 1))
  done
done
# After 'help', the commands; an option's value is not taken for the command.
expect write help w
expect settings.txt --index 2 write set
[ "$(offers --index '')" = "" ] || fail "'card-setup-cli --index <TAB>' offers words for a number"

echo "commands: $(tr '\n' ' ' <<<"$commands")"
[ $failures -eq 0 ] || exit 1
echo "ok: the completion offers all $checked commands, options and files card-setup-cli's help names"
