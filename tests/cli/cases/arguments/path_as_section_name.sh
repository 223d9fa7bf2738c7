# A path where the section name goes: the refusal says how to give the file
# it names, with the section the path names where it names one (also for a
# path too long to be a section name). A path that names no file there gets
# no such command, which would fail on its missing input: a switch of
# another program's (/X), a file not there, a folder not there.
mkdir -p data some/longer/folder
# 'data\psc_abd' is data/psc_abd on Windows, a file of that name elsewhere.
for file in data/psc_abc data/psc_abc.gz data/psc_abd 'data\psc_abd' some/longer/folder/psc_aaa.gz x-y.txt; do
    catalog_line 1 2 3 4 5 > "$file"
done
missing=(/X data/psc_abe 'sub\psc_aaa.GZ' sub/psc_aaa.gz /home/nobody-here/data/psc_aaa.gz)
for name in "${missing[@]}"; do
    if [ -e "$name" ]; then
        echo "skipped: $name, meant to be missing, is there" >&2
        exit 77
    fi
done
for name in data/psc_abc data/psc_abc.gz 'data\psc_abd' some/longer/folder/psc_aaa.gz ./x-y.txt "${missing[@]}"; do
    echo "== '$name'"
    starsift "$name"
    echo "status $?"
done
ls
