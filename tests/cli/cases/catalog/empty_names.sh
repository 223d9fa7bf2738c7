# Empty names in --all: an empty --into is a folder that cannot be made, as
# the system's mkdir says of that name; an empty path among the paths is
# neither a file nor a folder, as a missing one. Either refuses the run
# before any section starts: nothing is made.
for i in $(seq 5); do catalog_line "$i" 2 3 4 5; done > psc_aaa
while read -r label arguments; do
    eval "starsift --all $arguments"
    echo "$label: status $?"
    ls -A
done <<'TABLE'
empty_into --into '' psc_aaa
empty_path --into out '' psc_aaa
empty_path_alone --into out ''
TABLE
