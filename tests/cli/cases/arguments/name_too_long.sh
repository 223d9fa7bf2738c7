# 17 bytes are refused before any file is opened, even with both paths.
catalog_line 1 2 3 4 5 > in.txt
starsift abcdefghijklmnopq in.txt out.mat
ls
