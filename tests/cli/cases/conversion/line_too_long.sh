# 1018 characters and a newline are scanned; 1019 and a newline stop the
# conversion: an early stop exits 1, with the columns before it counted.
field16=$(printf '%*s' 982 '' | tr ' ' x)
long=$(printf '%*s' 983 '' | tr ' ' x)
{
    printf '1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|%s\n' "$field16"
    printf '1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|%s\n' "$long"
    catalog_line 1 2 3 4 5
} > psc_aaa
wc -L psc_aaa
starsift psc_aaa
show_ncols psc_aaa.mat
