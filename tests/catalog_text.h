// Catalog-like text for the tests: numbers in the shapes the catalog's
// files use, over the ranges its fields take, and whole good lines built
// from them, so that fixtures carry values that vary from line to line.
#ifndef STARSIFT_CATALOG_TEXT_H
#define STARSIFT_CATALOG_TEXT_H

#include "test_rng.h"

#include <cstdint>
#include <string>

// A number with `decimals` decimals drawn from [min_units, min_units +
// span_units) in units of the last decimal. `trimmed`: trailing zeros of
// the decimals dropped, and the point with them when none is left, as the
// distributed files print numbers ("-89.91861", "12.47", "70").
inline std::string catalog_number(Rng& rng, int decimals, std::int64_t min_units, std::uint64_t span_units,
                                  bool trimmed)
{
    const std::int64_t units = min_units + static_cast<std::int64_t>(rng.next() % span_units);
    const std::uint64_t magnitude = static_cast<std::uint64_t>(units < 0 ? -units : units);
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    std::string fraction = std::to_string(magnitude % scale);
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    if (trimmed) {
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    }
    std::string text = units < 0 ? "-" : "";
    text.append(std::to_string(magnitude / scale));
    if (!fraction.empty()) text.append(".").append(fraction);
    return text;
}

// A complete catalog line (22 fields) whose ra, dec and three magnitudes are
// drawn at random: positions with 6 decimals, magnitudes with 3, over
// ra [0, 360), dec [-90, 90], magnitudes [-2, 30). `trimmed` as above.
inline std::string varied_catalog_line(Rng& rng, bool trimmed)
{
    const std::string ra = catalog_number(rng, 6, 0, 360000000, trimmed);
    const std::string dec = catalog_number(rng, 6, -90000000, 180000001, trimmed);
    const std::string j = catalog_number(rng, 3, -2000, 32000, trimmed);
    const std::string h = catalog_number(rng, 3, -2000, 32000, trimmed);
    const std::string k = catalog_number(rng, 3, -2000, 32000, trimmed);
    return ra + "|" + dec + "|0.06|0.06|90|00000010-7218103|" + j + "|0.043|0.044|38.3|" + h + "|0.058|0.059|24.1|" + k
         + "|0.089|0.09|16.3|AAA|222|111|000\n";
}

#endif
