# --into naming a link whose folder is missing is refused, saying so and
# naming that folder, not with the system's "File exists"; nothing is made.
skip_on_windows "the case makes a symbolic link, which wine's programs do not see as one"
catalog_line 1 2 3 4 5 > psc_aaa
ln -s gone/outputs out
starsift --all --into out psc_aaa
echo "status $?"
ls
