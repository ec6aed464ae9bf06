# Sourced by the install checks.
# help_options PROGRAM [SUBCOMMAND]: every option that PROGRAM [SUBCOMMAND]
# --help prints, one per line, sorted.
help_options() {
    "$@" --help | grep -oE '(^|[][[:space:](,])--?[A-Za-z][A-Za-z0-9-]*' | sed -E 's/^[^-]+//' | sort -u
    [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "ERROR: $* --help failed" >&2; return 1; }
}
