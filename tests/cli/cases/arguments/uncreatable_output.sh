# An output that cannot be created is reported with its path.
catalog_line 1 2 3 4 5 > psc_aaa
starsift psc_aaa psc_aaa no/such/folder/out.mat
