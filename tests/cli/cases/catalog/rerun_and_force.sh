# The same command after a failed section is fetched again converts only
# that one; --force converts every section again.
catalog_line 1 2 3 4 5 > psc_aaa
printf '<html>gateway timeout</html>\n' > psc_aab
starsift --all --jobs 1 5>/dev/null
echo "first run: status $?"
{ catalog_line 1 2 3 4 5; catalog_line 2 2 3 4 5; } > psc_aab
starsift --all --jobs 1 5>/dev/null
echo "rerun: status $?"
starsift --all --force --jobs 1 5>/dev/null
echo "forced: status $?"
ls
