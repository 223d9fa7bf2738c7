// The two kinds of section input a catalog run meets: text, or gzip (the
// download's <section>.gz). A byte of gzip costs several times a byte of
// text and gives fewer bytes of output.
#ifndef STARSIFT_INPUT_KIND_H
#define STARSIFT_INPUT_KIND_H

enum class InputKind { TEXT, GZIP };

#endif
