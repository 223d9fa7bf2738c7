# A path where the section name goes: the refusal says how to give a file,
# with the section the path names where it names one (also for a path too
# long to be a section name).
for name in data/psc_abc data/psc_abc.gz 'C:\data\psc_abd' /home/someone/data/psc_aaa.gz ./x-y.txt; do
    echo "== '$name'"
    starsift "$name"
    echo "status $?"
done
