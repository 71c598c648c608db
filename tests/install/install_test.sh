#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what lands there: the program, its manual
# page (rendered by man when man is there), the logo file and the bash completions; that the
# sources configure without the tests' packages when the tests are off; that the installed
# program answers --help and --version on standard output; and that, started in a directory
# without a logo file, it finds the installed one and shows the size menu, as the program of
# the build finds the sources' one (in tmux, when tmux is there).
# Arguments: the cmake program, the build directory, the source directory.
set -euo pipefail
cmake=$1 build=$2 source=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/tabry-install-XXXXXX")
tmux_socket="$work/tmux.sock"
cleanup() {
    if [ -S "$tmux_socket" ]; then tmux -S "$tmux_socket" kill-server 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" ||
    { cat "$work/install.log" >&2; fail "cmake --install"; exit 1; }

tabry="$prefix/bin/tabry"
[ -x "$tabry" ] || fail "bin/tabry is not installed as a program"
[ -f "$prefix/share/man/man1/tabry.1" ] || fail "share/man/man1/tabry.1 is not installed"
cmp -s "$prefix/share/tabry/WIDELOGO.TXT" "$source/examples/WIDELOGO.TXT" ||
    fail "share/tabry/WIDELOGO.TXT is not the logo file of the sources"

# The bash completions, each of which must define its function when sourced.
for program in tabry tabry-preview; do
    completion="$prefix/share/bash-completion/completions/$program"
    if [ ! -f "$completion" ]; then
        fail "share/bash-completion/completions/$program is not installed"
    elif ! bash -c "source '$completion' && complete -p $program" >/dev/null 2>&1; then
        fail "the completion of $program does not load"
    fi
done

# With the tests off, the build needs nothing of theirs: it configures without GoogleTest and
# nlohmann-json.
if ! "$cmake" -S "$source" -B "$work/no-tests" -DBUILD_TESTING=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON \
    >"$work/no-tests.log" 2>&1; then
    fail "a build without the tests asks for the tests' packages: $(tail -5 "$work/no-tests.log")"
fi

if command -v man >/dev/null; then
    if MANWIDTH=80 man -l -P cat "$prefix/share/man/man1/tabry.1" >"$work/man.txt" 2>"$work/man.err"; then
        grep -q "print labels for 5.25-inch floppy disks" "$work/man.txt" ||
            fail "man -l shows no NAME line: $(head -c 300 "$work/man.txt")"
        [ -s "$work/man.err" ] && fail "man -l complains: $(cat "$work/man.err")"
    else
        fail "man -l cannot render the page: $(cat "$work/man.err")"
    fi
else
    echo "man is not installed: the page is not rendered"
fi

# --help and --version: status 0, the answer on standard output, nothing on standard error.
answers() {
    local option=$1 first_line=$2 status=0
    "$tabry" "$option" >"$work/out" 2>"$work/err" </dev/null || status=$?
    [ "$status" -eq 0 ] || fail "tabry $option ends with status $status"
    head -n 1 "$work/out" | grep -Eq "$first_line" ||
        fail "tabry $option says: $(head -n 1 "$work/out")"
    [ -s "$work/err" ] && fail "tabry $option writes to standard error: $(cat "$work/err")"
    return 0
}
answers --help '^Usage: tabry '
answers --version '^tabry [0-9]+\.[0-9]+\.[0-9]+$'

# tabry-catalogue beside it, with its page, answering --version.
catalogue="$prefix/bin/tabry-catalogue"
if [ -e "$build/src/collection/tabry-catalogue" ]; then
    [ -x "$catalogue" ] || fail "bin/tabry-catalogue is not installed as a program"
    [ -f "$prefix/share/man/man1/tabry-catalogue.1" ] || fail "share/man/man1/tabry-catalogue.1 is not installed"
    "$catalogue" --version 2>&1 | grep -Eq '^tabry-catalogue [0-9]+\.[0-9]+\.[0-9]+$' ||
        fail "tabry-catalogue --version says: $("$catalogue" --version 2>&1 | head -n 1)"
fi

# Started in an empty directory, the installed program must reach the size menu, and so must
# the program where it was built (it takes the logo file of the sources).
reaches_size_menu() {
    local name=$1 program=$2 session=$3
    local empty="$work/empty-$session"
    mkdir "$empty"
    local run="cd '$empty' && exec env -i PATH=/usr/bin:/bin HOME='$work' TERM=tmux-256color \
LC_ALL=C.UTF-8 TABRY_LPT1='$work/lpt1.prn' TABRY_DRIVE_A='$work/none' TABRY_DRIVE_B='$work/none' \
'$program'"
    tmux -S "$tmux_socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 "$run; sleep 60"
    local shown="" pane=""
    for _ in $(seq 100); do
        pane=$(tmux -S "$tmux_socket" capture-pane -t "$session" -p 2>/dev/null || true)
        case "$pane" in
            *"5.0 x 1.5  Label"*) shown=menu; break ;;
            *"WIDELOGO.TXT is missing"*) shown=notice; break ;;
        esac
        sleep 0.1
    done
    case "$shown" in
        menu) ;;
        notice) fail "$name does not find its WIDELOGO.TXT" ;;
        *) fail "$name shows no size menu:"$'\n'"$pane" ;;
    esac
}
if command -v tmux >/dev/null; then
    reaches_size_menu "the installed tabry" "$tabry" installed
    reaches_size_menu "the tabry of the build" "$build/tabry" built
else
    echo "tmux is not installed: the installed program is not started"
fi

[ "$failures" -eq 0 ] && echo "install: all checks passed"
exit $((failures > 0))
