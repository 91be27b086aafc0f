# help_to_man.awk -- the manual page relievo.6 from what `relievo --help` prints:
#   relievo --help | awk -v version=1.0.0 -f help_to_man.awk > relievo.6
#
# The help's shape: a usage line (and its continuations), a paragraph of what the program
# does, then sections, each a heading at the left ending with ":" ("Options:"; "Files, in the
# working directory:" is the section FILES with "In the working directory:" under it), whose
# entries are "  TERM  TEXT" with TEXT's later lines indented under it, or "  TERM" alone with
# its text on the lines below.

function escape(text) {
    gsub(/\\/, "\\e", text)
    return text
}

# A line of running text: roff takes a leading dot or quote as a request.
function text_line(text) {
    text = escape(text)
    if (text ~ /^[.']/) text = "\\&" text
    print text
}

# A term in bold; its minus signs are minus signs, not hyphens, so that a search finds options.
function term_line(term) {
    term = escape(term)
    gsub(/-/, "\\-", term)
    gsub(/"/, "\\(dq", term)
    print ".TP"
    print ".B \"" term "\""
}

BEGIN {
    section = ""
    summary = ""
}

NR == 1 && /^Usage: / {
    print ".TH RELIEVO 6 \"\" \"Relievo " version "\" \"Games and Demos\""
    usage[++usages] = substr($0, 8)
    next
}

# The usage's continuation lines, aligned under its first; one indented further goes on the
# line above it (a usage wrapped to fit the terminal).
section == "" && !described && /^        +[^ ]/ {
    sub(/^ +/, "")
    usage[usages] = usage[usages] " " $0
    next
}
section == "" && !described && /^       [^ ]/ {
    usage[++usages] = substr($0, 8)
    next
}

/^$/ { blank = 1; next }

# A heading: a new section.
/^[^ ].*:$/ {
    heading = substr($0, 1, length($0) - 1)
    under = ""
    if (index(heading, ", ")) {
        under = substr(heading, index(heading, ", ") + 2)
        heading = substr(heading, 1, index(heading, ", ") - 1)
    }
    print ".SH " toupper(heading)
    if (under != "") text_line(toupper(substr(under, 1, 1)) substr(under, 2) ":")
    section = heading
    blank = 0
    next
}

# The paragraph of what the program does: NAME's summary is its first clause.
section == "" {
    if (!described) {
        print ".SH NAME"
        summary = $0
        sub(/:.*/, "", summary)
        sub(/\.$/, "", summary)
        print "relievo \\- " escape(tolower(substr(summary, 1, 1)) substr(summary, 2))
        print ".SH SYNOPSIS"
        for (i = 1; i <= usages; ++i) {
            if (i > 1) print ".br"
            line = escape(usage[i])
            gsub(/-/, "\\-", line)
            print line
        }
        print ".SH DESCRIPTION"
        described = 1
    } else if (blank) {
        print ".PP"
    }
    blank = 0
    text_line($0)
    next
}

# An entry: "  TERM  TEXT", or "  TERM" alone.
/^  [^ ]/ {
    line = substr($0, 3)
    gap = index(line, "  ")
    if (gap) {
        term_line(substr(line, 1, gap - 1))
        rest = substr(line, gap)
        sub(/^ +/, "", rest)
        gsub(/  +/, " ", rest)
        text_line(rest)
    } else {
        term_line(line)
    }
    blank = 0
    next
}

# An entry's text continued.
/^   / {
    line = $0
    sub(/^ +/, "", line)
    gsub(/  +/, " ", line)
    text_line(line)
    next
}

{ text_line($0) }
