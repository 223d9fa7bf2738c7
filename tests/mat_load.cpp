// Loads a MAT-file with libmatio, the independent reader, and prints what a
// user would find in it: each variable's name, class and size. For the
// command-line cases that check that a file left behind still loads.
#include <matio.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mat_load FILE\n");
        return 2;
    }
    mat_t* file = Mat_Open(argv[1], MAT_ACC_RDONLY);
    if (file == nullptr) {
        std::printf("libmatio cannot open %s\n", argv[1]);
        return 1;
    }
    int variables = 0;
    bool whole = true;
    while (matvar_t* variable = Mat_VarReadNext(file)) {
        ++variables;
        const bool real_double = variable->class_type == MAT_C_DOUBLE && variable->isComplex == 0;
        std::printf("%s: %s, %zu x %zu\n", variable->name != nullptr ? variable->name : "(no name)",
                    real_double ? "real double" : "other class", variable->rank == 2 ? variable->dims[0] : 0,
                    variable->rank == 2 ? variable->dims[1] : 0);
        whole = whole && variable->data != nullptr;
        Mat_VarFree(variable);
    }
    Mat_Close(file);
    if (variables == 0 || !whole) std::printf("libmatio found no whole variable in %s\n", argv[1]);
    return variables == 1 && whole ? 0 : 1;
}
