# Paths outside ASCII, a folder named "données" and CJK file names, open
# and are reported as typed, on every platform (Windows: the program runs
# in the UTF-8 code page).
mkdir données 数据
for i in 1 2 3; do catalog_line "$i" 2 3 4 5; done > données/psc_aaa
cp données/psc_aaa 数据/星表
starsift psc_aaa données/psc_aaa données/sortie.mat
starsift psc_aaa 数据/星表 数据/输出.mat
ls données 数据
show_ncols données/sortie.mat
cmp données/sortie.mat 数据/输出.mat && echo "the same matrix from both"
starsift psc_aaa données/manque
echo "status $?"
