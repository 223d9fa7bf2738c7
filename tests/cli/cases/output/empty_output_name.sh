# An empty output name is an output that cannot be opened, as opening a
# file of that name fails: the failed open's report, whose empty name
# leaves the system's text alone, exit status 1, and nothing made (no
# hidden .partial, no lock file). It is told before the input is opened or
# read: neither a missing input nor an xz file, refused when the output
# has a name, is named then.
for i in $(seq 5); do catalog_line "$i" 2 3 4 5; done > psc_aaa
printf '\375\067zXZ\000\000\004' > packed.xz
starsift psc_aaa packed.xz named.mat
echo "xz input, output named: status $?"
for input in psc_aaa missing packed.xz; do
    starsift psc_aaa "$input" ''
    echo "input $input, output '': status $?"
    ls -A
done
