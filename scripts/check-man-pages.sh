#!/usr/bin/env bash
# Checks the manual pages of a build (build-package/package by default): each
# command's page has the sections a reader looks for and shows every option
# of the command's --help in an example, the file format's page has its
# sections too, and man reads every page without a warning.
set -euo pipefail
dir=${1:-build-package/package}
command_sections=(NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES
                  "SEE ALSO")
format_sections=(NAME SYNOPSIS DESCRIPTION EXAMPLE FILES "SEE ALSO")
failed=0
fail() {
    echo "$page: $*"
    failed=1
}
# The page's text with roff's escaped hyphens as plain ones.
source_of() { zcat "$page" | sed 's/\\-/-/g'; }
headings() { source_of | sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p'; }
has_sections() {
    local present
    present=$(headings)
    for section in "$@"; do
        grep -qxF "$section" <<<"$present" || fail "no section $section"
    done
}
# The long options that a command's --help lists, --help and --version aside.
options_of() {
    "$1" --help | sed -nE 's/^ +(-[a-zA-Z], )?--([a-z][a-z-]*).*/\2/p' | grep -vxE 'help|version'
}

for page in "$dir"/man/*.1.gz; do
    has_sections "${command_sections[@]}"
    command=$(basename "$page" .1.gz)
    examples=$(source_of | sed -n '/^\.SH EXAMPLES/,/^\.SH /p')
    while IFS= read -r option; do
        grep -qE -- "--$option([^a-z-]|$)" <<<"$examples" || fail "no example of --$option"
    done < <(options_of "$dir/build-commands/$command")
done
for page in "$dir"/man/*.5.gz; do
    has_sections "${format_sections[@]}"
done
for page in "$dir"/man/*.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "man warns: $warnings"
done
((failed == 0))
echo "manual pages: every section and option is there"
