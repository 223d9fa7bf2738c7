# The commands the refusal of a path as the section name suggests type each
# path as one argument: a path with a space between double quotes, so that
# the command pasted converts that file (unquoted, "my data/psc_abf" would
# be the input "my" and the output "data/psc_abf"). A path that names no
# regular file (a device, a FIFO) gets no command: it is no section file.
skip_on_windows "a FIFO and /dev/null are POSIX's"
mkdir -p "my data"
catalog_line 1 2 3 4 5 > "my data/psc_abf"
mkfifo pipe.x
if ! [ -p pipe.x ] || ! [ -c /dev/null ]; then
    echo "skipped: no FIFO or no /dev/null device here" >&2
    exit 77
fi
run() {
    echo "== $*"
    starsift "$@"
    echo "status $?"
}
run "my data/psc_abf"
run "my data/psc_abf" "my out.mat"
run "my data"
run /dev/null
run pipe.x
# The suggested command, pasted as it is shown, converts the file.
suggested=$(starsift "my data/psc_abf" 5>&1 | sed -n 's/^ To convert a file, give the section name first: starsift //p')
echo "suggested: $suggested"
[ -n "$suggested" ] || { echo "no command suggested"; exit 1; }
eval "starsift $suggested"
echo "status $?"
ls "my data"
ls ./*.mat
