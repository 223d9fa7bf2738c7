# "-" as dest_file is refused: the standard output carries the summary.
# Nothing is opened.
catalog_line 1 2 3 4 5 > psc_aaa
starsift psc_aaa psc_aaa -
echo "status $?"
ls
