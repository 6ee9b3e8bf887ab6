#!/usr/bin/env bash
# check_completion.sh BIN_DIR COMPLETION_FILE
# Loads the bash completion of skalnix-host the way bash-completion does and asks it for the
# completions of a table of command lines; the parameter names come from the driver in BIN_DIR.
set -uo pipefail
bin=$(realpath "$1") completion=$(realpath "$2")
loader=/usr/share/bash-completion/bash_completion
[ -f "$loader" ] || { echo "bash-completion is not installed ($loader)"; exit 1; }

# complete LINE: the completions of LINE (completing its last word), space-separated, sorted.
cat >"${TMPDIR:-/tmp}/skalnix-completion.$$" <<SCRIPT
source "$loader"
source "$completion"
export PATH="$bin:\$PATH"
complete -p skalnix-host
complete_line() {
    COMP_LINE=\$1
    COMP_POINT=\${#COMP_LINE}
    read -r -a COMP_WORDS <<<"\$COMP_LINE"
    [[ \$COMP_LINE == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=\$((\${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _skalnix_host skalnix-host "\${COMP_WORDS[COMP_CWORD]}" "\${COMP_WORDS[COMP_CWORD-1]}"
    printf '%s\n' "\${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ \$//'
}
SCRIPT
script=${TMPDIR:-/tmp}/skalnix-completion.$$
trap 'rm -f "$script"' EXIT

failures=0
check() {  # check LINE EXPECTED
    local got
    got=$(bash -c "source '$script' >/dev/null; complete_line '$1'")
    if [ "$got" = "$2" ]; then
        echo "ok: '$1' -> $2"
    else
        echo "WRONG: '$1' -> '$got', expected '$2'"
        failures=$((failures + 1))
    fi
}

registered=$(bash -c "source '$script'" 2>&1 | head -n 1)
[[ $registered == "complete -F _skalnix_host skalnix-host" ]] ||
  { echo "not registered: $registered"; exit 1; }

check "skalnix-host " "check demo export function help info op test"
check "skalnix-host export --j" "--journal --json"
check "skalnix-host export --dr" "--driver --dry-run"
check "skalnix-host ex" "export"
check "skalnix-host --config shop.ini ex" "export"
check "skalnix-host export --re" "--refuse-save"
check "skalnix-host export --a" "--auto"
check "skalnix-host --v" "--version"
check "skalnix-host help d" "demo"
check "skalnix-host export x" ""
check "skalnix-host export --set DibalB" "DibalBaudRate="
check "skalnix-host export --set DibalKat" "DibalKatalogDrv="
check "skalnix-host --set Poj" "Pojemnosc="

# Every parameter the driver declares, none twice.
all=$(bash -c "source '$script' >/dev/null; complete_line 'skalnix-host export --set '")
declared=$("$bin/skalnix-host" info | grep -c '(typ[a-z]* [0-9]*)')
count=$(wc -w <<<"$all")
if [ "$count" -ne "$declared" ] || [ "$declared" -lt 20 ]; then
  echo "WRONG: --set offers $count names, the driver declares $declared: $all"
  failures=$((failures + 1))
else
  echo "ok: --set offers all $count parameters"
fi
exit $((failures > 0))
