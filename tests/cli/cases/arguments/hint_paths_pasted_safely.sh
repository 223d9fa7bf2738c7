# The commands the hints suggest type a path so that, pasted into sh, it is
# that path and runs nothing: one holding a command substitution and
# backticks, one holding both quotes, in the hint for a file typed as the
# section name and in the --all ones (a folder, several sections); paths
# beginning with "-" come after a "--", where --all would read them as
# options. Each suggestion is pasted; it converts its files, and no PWNED
# file appears.
skip_on_windows "the commands are typed for cmd and PowerShell there, not for sh"
# shellcheck disable=SC2016 # the folder's name holds them as they are
hostile='d$(touch PWNED)`touch PWNED`'
quotes="q'uo\"te"
mkdir -- "$hostile" "$quotes" -d
catalog_line 1 2 3 4 5 > "$hostile/psc_aad"
catalog_line 1 2 3 4 5 > "$quotes/psc_aae"
catalog_line 1 2 3 4 5 > -d/psc_aaa
catalog_line 1 2 3 4 5 > -d/psc_aab
if ! [ -f "$hostile/psc_aad" ] || ! [ -f "$quotes/psc_aae" ] || ! [ -f -d/psc_aab ] || [ -e PWNED ]; then
    echo "the fixture is not in place"
    exit 1
fi
# The hint's command for the arguments, after `prefix`, pasted into sh as
# it is shown (the program's path as the pasted "starsift"); then the
# MAT-files it made.
paste_hint() { # prefix argument...
    prefix=$1
    shift
    starsift "$@" 5>refusal
    cat refusal >&5
    suggested=$(sed -n "s/^ $prefix: starsift //p" refusal)
    echo "suggested: $suggested"
    [ -n "$suggested" ] || { echo "no command suggested"; exit 1; }
    rm -f ./*.mat ./*.log
    sh -c "\"\$0\" $suggested" "$STARSIFT" >&4 2>pasted
    echo "pasted: status $?"
    sort pasted >&5 # the sections' lines in the order they end
    ls ./*.mat
}
paste_hint "To convert a file, give the section name first" "$hostile/psc_aad"
paste_hint "To convert a file, give the section name first" "$quotes/psc_aae"
paste_hint "To convert the sections in a folder, give --all first" "$hostile"
paste_hint "To convert them all" "$hostile/psc_aad" "$quotes/psc_aae"
paste_hint "To convert them all" -d/psc_aaa -d/psc_aab
paste_hint "Or every section in their folder" -d/psc_aaa -d/psc_aab
if [ -e PWNED ]; then echo "a pasted command ran touch PWNED"; else echo "no PWNED file"; fi
