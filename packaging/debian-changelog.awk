# SPDX-License-Identifier: MIT
# Turns CHANGELOG.md into a Debian changelog: each "## VERSION — YYYY-MM-DD" heading opens an
# entry, each "- " item becomes a "  * " item, and its indented lines continue it. Anything else
# after the first heading is an error, so the Markdown file cannot take a form that is silently
# lost. Variables: package, maintainer, output (the file to write; standard output if unset).

BEGIN {
    if (output == "")
        output = "/dev/stdout"
}

function sign_off() {
    if (version == "")
        return
    command = "date -u -R -d " date
    command | getline stamp
    close(command)
    printf "\n -- %s  %s\n", maintainer, stamp > output
}

function fail(message) {
    printf "%s:%d: %s\n", FILENAME, FNR, message > "/dev/stderr"
    failed = 1
    exit 1
}

/^## / {
    sign_off()
    if (version != "")
        print "" > output
    version = $2
    date = $NF
    if (NF != 4 || version !~ /^[0-9][0-9.]*$/ || date !~ /^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$/)
        fail("a version heading is \"## VERSION — YYYY-MM-DD\"")
    printf "%s (%s) unstable; urgency=medium\n\n", package, version > output
    next
}
version == "" { next }
/^$/ { next }
/^- / { print "  * " substr($0, 3) > output; next }
/^  [^ ]/ { print "    " substr($0, 3) > output; next }
{ fail("an entry holds only \"- \" items and their indented continuation lines") }

END {
    if (failed)
        exit 1
    if (version == "")
        fail("no version heading")
    sign_off()
}
