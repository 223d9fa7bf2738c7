# An option typed as Windows programs take them (/all, /v) or with one dash
# (-all, -into), first or among --all's options, is answered with the
# option meant, with its two dashes, rather than taken for a section name,
# a path or an unknown option; nothing is converted. (/h, /?, -h and the
# like print the help: help_switch_of_windows.) A word that is no option
# of starsift's stays what it was.
catalog_line 1 2 3 4 5 > psc_aaa
for args in /all /ALL /into /v /version /jobs -help -all -into -version -force -jobs=4 \
    '--all /into out' '--all -into out' '--all -force' '--all /jobs:2' '--all psc_aaa -all'; do
    echo "== $args"
    # shellcheck disable=SC2086 # the words as typed
    starsift $args
    echo "status $?"
done
echo "== -x"
starsift -x psc_aaa
echo "status $?"
ls
