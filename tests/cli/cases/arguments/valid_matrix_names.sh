# Letters, digits and underscores after a first letter, either case.
catalog_line 1 2 3 4 5 > in.txt
for name in a Z psc_aaa PSC_9_ x1234567890abcde; do
    starsift "$name" in.txt
    show_ncols "$name.mat"
done
