# tools/player-readme.awk: the players' readme of the release archives, made from the section of
# README.md between the lines "<!-- players: begin -->" and "<!-- players: end -->": the same
# words as plain text. Run by tools/package, and by tools/verify-package to compare:
#   awk -v version=1.0.0 -f tools/player-readme.awk README.md
# Headings "### Title" become the title underlined with dashes, `code` loses its backticks,
# pictures (lines that start with "![") are left out, and runs of blank lines become one.
BEGIN {
  title = "soundsetup " version ": readme for players"
  print title
  print underline(title, "=")
  blank = 1  # the blank line after the title comes with the first text
  inside = 0
}
function underline(text, mark,    line, i) {
  line = ""
  for (i = 0; i < length(text); i++) line = line mark
  return line
}
function emit(line) {
  if (line == "") {
    blank = 1
    return
  }
  if (blank) print ""
  blank = 0
  print line
}
/^<!-- players: begin -->$/ { inside = 1; next }
/^<!-- players: end -->$/ { inside = 0; next }
!inside { next }
/^!\[/ { next }
/^### / {
  heading = substr($0, 5)
  gsub(/`/, "", heading)
  emit(heading)
  print underline(heading, "-")
  next
}
{
  line = $0
  gsub(/`/, "", line)
  sub(/[ \t]+$/, "", line)
  emit(line)
}
