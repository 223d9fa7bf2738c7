# An option of --all typed before it, or without it, is answered with the
# command that has --all first, the option's value as typed (or as the
# usage names it); nothing is converted. A word that is no option of
# --all stays an unknown option.
catalog_line 1 2 3 4 5 > psc_aaa
for args in '--jobs 8 --all' '--into out --all psc_aaa' '--force' '--jobs=2 --all' '--into' '--forced'; do
    echo "== $args"
    # shellcheck disable=SC2086 # the words as typed
    starsift $args
    echo "status $?"
done
echo "== --into 'my out' --all"
starsift --into 'my out' --all
echo "status $?"
ls
