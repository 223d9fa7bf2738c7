# 16 bytes pass: input named by the section, output by section + ".mat".
catalog_line 1 2 3 4 5 > abcdefghijklmnop
starsift abcdefghijklmnop
ls
show abcdefghijklmnop.mat
