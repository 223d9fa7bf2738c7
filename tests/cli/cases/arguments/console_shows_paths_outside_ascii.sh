# On a Windows console the program's text shows as a file of it holds it:
# paths outside ASCII as typed, the error stream's warnings before the
# summary on the standard output, in the order they were written. A stream
# redirected from it keeps its bytes. script(1) gives wine a terminal, which
# the program sees as a console.
only_on_windows "elsewhere a terminal is sent the bytes a file gets"
need_script
mkdir données 数据
{ catalog_line 1 2 3 4 5; echo 'x'; catalog_line 2 2 3 4 5; } > données/psc_aaa
on_terminal psc_aaa données/psc_aaa 数据/输出.mat
on_terminal psc_aaa données/manque 数据/输出.mat
echo "== the error stream redirected"
on_terminal psc_aaa 数据/manque '2>errors'
od -An -c errors
ls 数据
