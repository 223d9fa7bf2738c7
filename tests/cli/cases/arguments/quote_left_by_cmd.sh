# cmd hands "Données\" over as Données" (a backslash before a closing
# quote keeps the quote), and "C:\My Data\" --into out as one argument,
# C:\My Data" --into out: a path that holds a quote and is not found gets
# the hint of how to type it, with the path up to the quote; as the input
# of a single run, as a section name, and as a path of a catalog run.
starsift psc_aaa 'Données"'
echo "status $?"
starsift 'Données"'
echo "status $?"
starsift --all 'Données"'
echo "status $?"
starsift --all 'C:\My Data" --into out'
echo "status $?"
ls
