#!/usr/bin/env zsh
# Prints the matches zsh's completion offers for command lines, read one a line from standard
# input: "LINE|MATCHES" with the matches (as zsh quotes them) sorted and separated by blanks. The lines are typed into
# an interactive zsh on a pseudo-terminal (with the completion functions of COMPLETION_DIR), and a
# completion widget records every match its functions add.
#
#   zsh-complete.zsh COMPLETION_DIR WORK_DIR RECORD_FILE <lines
zmodload zsh/zpty || exit 77
completion_dir="$1"
out="$3"
cd "$2" || exit 1

zpty -b shell zsh -f -i
zpty -w shell "PS1=''; fpath=('$completion_dir' \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w shell '_record() {
  local -a added
  compadd() { builtin compadd -O added "$@"; builtin compadd "$@"; print -rl -- "M: "${^added} >>'"'$out'"' }
  _main_complete
  unfunction compadd
  print END >>'"'$out'"'
}'
zpty -w shell 'zle -C record-complete complete-word _record; bindkey "^T" record-complete'

while IFS= read -r line; do
  rm -f "$out"
  # The line, then ^T to complete it; ^U clears it for the next one.
  zpty -w -n shell "$line"$'\x14'
  for i in {1..200}; do
    [[ -f $out ]] && grep -q '^END$' "$out" && break
    sleep 0.05
  done
  matches="$(sed -n 's/^M: //p' "$out" 2>/dev/null | grep -v '^$' | LC_ALL=C sort -u | tr '\n' ' ')"
  print -r -- "$line|${matches% }"
  zpty -w -n shell $'\x15'
done
zpty -d shell
