# One kept line 1.0 .. 5.0 under psc_aaa: exactly the documented 68 bytes.
catalog_line 1.0 2.0 3.0 4.0 5.0 > psc_aaa
starsift psc_aaa
show psc_aaa.mat
