// The five values the conversion takes from one catalog line: what the
// scans fill (scan/catalog_fields.h says from which fields) and the output
// writes as one column of its matrix.
#ifndef STARSIFT_STAR_RECORD_H
#define STARSIFT_STAR_RECORD_H

// In matrix row order.
struct StarRecord {
    double ra;
    double dec;
    double j_mag;
    double h_mag;
    double k_mag;
};

#endif
