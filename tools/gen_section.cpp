// Writes a realistic, deterministic 2MASS Point Source Catalog section to
// standard output: the catalog's 60 "|"-separated fields per line, numbers
// printed as the distributed files print them (no trailing zeros in the
// decimals: "-89.91861", "12.47", "70"), a given share of null magnitudes
// per band and many null optical-association fields.
//
// Usage: gen_section [lines] [seed] [null_percent]
//   defaults: 1500000 lines, seed 1, 0.3 % null magnitudes per band (as
//   rare as in the real catalog, where a band is null only for a detection
//   without any brightness estimate; 2 makes the stress case)
//
// The same arguments give the same bytes on every host: the random numbers
// come from a fixed 64-bit generator, not from <random>'s distributions.
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Rng {
    std::uint64_t state;
};

std::uint64_t next_u64(Rng& rng)
{
    // splitmix64
    std::uint64_t z = (rng.state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Uniform in [0, 1).
double uniform(Rng& rng) { return static_cast<double>(next_u64(rng) >> 11) * 0x1.0p-53; }

double uniform(Rng& rng, double low, double high) { return low + (high - low) * uniform(rng); }

long pick(Rng& rng, long low, long high)
{
    return low + static_cast<long>(next_u64(rng) % static_cast<std::uint64_t>(high - low + 1));
}

bool chance(Rng& rng, double probability) { return uniform(rng) < probability; }

constexpr char NULL_FIELD[] = "\\N";

struct Line {
    std::string text;
};

void add_raw(Line& line, const char* text)
{
    if (!line.text.empty()) line.text += '|';
    line.text += text;
}

// `value` with at most `decimals` decimals, trailing zeros dropped, and the
// point with them when no decimal is left.
void add_fixed(Line& line, int decimals, double value)
{
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    int end = length;
    if (decimals > 0) {
        while (buffer[end - 1] == '0') --end;
        if (buffer[end - 1] == '.') --end;
    }
    buffer[end] = '\0';
    add_raw(line, buffer);
}

void add_int(Line& line, long value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld", value);
    add_raw(line, buffer);
}

// One band's magnitude, its two errors and its signal-to-noise ratio; all
// four are null when the band has no detection.
void add_band(Line& line, Rng& rng, double magnitude, bool detected)
{
    if (!detected) {
        for (int i = 0; i < 4; ++i) add_raw(line, NULL_FIELD);
        return;
    }
    const double error = 0.015 + 0.01 * std::exp((magnitude - 13.0) * 0.8) * uniform(rng, 0.8, 1.2);
    add_fixed(line, 3, magnitude);
    add_fixed(line, 3, error);
    add_fixed(line, 3, error * uniform(rng, 1.0, 1.1));
    add_fixed(line, 1, 1.0 / (error * 0.921));
}

char quality_letter(Rng& rng, bool detected)
{
    if (!detected) return 'U';
    static constexpr char letters[] = "AAAAAAABBCDE";
    return letters[pick(rng, 0, sizeof letters - 2)];
}

void add_designation(Line& line, double ra, double dec)
{
    const double ra_hours = ra / 15.0;
    const long ra_centi = static_cast<long>(ra_hours * 360000.0);
    const double dec_abs = std::fabs(dec);
    const long dec_deci = static_cast<long>(dec_abs * 36000.0);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%02ld%02ld%04ld%c%02ld%02ld%03ld", ra_centi / 360000, (ra_centi / 6000) % 60,
                  ra_centi % 6000, dec < 0 ? '-' : '+', dec_deci / 36000, (dec_deci / 600) % 60, dec_deci % 600);
    add_raw(line, buffer);
}

void add_date(Line& line, Rng& rng)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04ld-%02ld-%02ld", pick(rng, 1997, 2001), pick(rng, 1, 12),
                  pick(rng, 1, 28));
    add_raw(line, buffer);
}

std::string make_line(Rng& rng, long index, long total, double null_share)
{
    Line line;
    line.text.reserve(360);
    // A section is a band in declination, swept in right ascension.
    const double ra = 360.0 * (static_cast<double>(index) + uniform(rng)) / static_cast<double>(total);
    const double dec = uniform(rng, -90.0, -89.5);
    const bool detected[3] = {!chance(rng, null_share), !chance(rng, null_share), !chance(rng, null_share)};
    const double base = uniform(rng, 8.0, 16.8);

    add_fixed(line, 6, ra);                                           // ra
    add_fixed(line, 6, dec);                                          // decl
    add_fixed(line, 2, uniform(rng, 0.06, 0.35));                     // err_maj
    add_fixed(line, 2, uniform(rng, 0.06, 0.30));                     // err_min
    add_int(line, pick(rng, 0, 179));                                 // err_ang
    add_designation(line, ra, dec);                                   // designation
    add_band(line, rng, base + uniform(rng, 0.2, 1.0), detected[0]);  // j_m .. j_snr
    add_band(line, rng, base + uniform(rng, -0.1, 0.5), detected[1]); // h_m .. h_snr
    add_band(line, rng, base, detected[2]);                           // k_m .. k_snr
    const char ph_qual[4] = {quality_letter(rng, detected[0]), quality_letter(rng, detected[1]),
                             quality_letter(rng, detected[2]), '\0'};
    add_raw(line, ph_qual); // ph_qual
    char flags[4] = {'2', '2', '2', '\0'};
    for (int band = 0; band < 3; ++band) {
        if (!detected[band]) flags[band] = '0';
    }
    add_raw(line, flags);                                                     // rd_flg
    add_raw(line, detected[0] && detected[1] && detected[2] ? "111" : "110"); // bl_flg
    add_raw(line, chance(rng, 0.95) ? "000" : "00c");                         // cc_flg
    char ndet[8];
    std::snprintf(ndet, sizeof ndet, "%ld%ld%ld%ld%ld%ld", pick(rng, 0, 6), pick(rng, 0, 6), pick(rng, 0, 6),
                  pick(rng, 0, 6), pick(rng, 0, 6), pick(rng, 0, 6));
    add_raw(line, ndet);                                    // ndet
    add_fixed(line, 1, uniform(rng, 2.0, 60.0));            // prox
    add_int(line, pick(rng, 0, 359));                       // pxpa
    add_int(line, pick(rng, 100000000, 999999999));         // pxcntr
    add_int(line, 0);                                       // gal_contam
    add_int(line, 0);                                       // mp_flg
    add_int(line, 100000000 + index);                       // pts_key
    add_raw(line, "s");                                     // hemis
    add_date(line, rng);                                    // date
    add_int(line, pick(rng, 1, 120));                       // scan
    add_fixed(line, 3, uniform(rng, 0.0, 360.0));           // glon
    add_fixed(line, 3, uniform(rng, -30.0, -27.0));         // glat
    add_fixed(line, 1, uniform(rng, -260.0, 260.0));        // x_scan
    add_fixed(line, 6, uniform(rng, 2450600.0, 2451900.0)); // jdate
    for (int band = 0; band < 3; ++band) {                  // j_psfchi, h_psfchi, k_psfchi
        if (detected[band])
            add_fixed(line, 2, uniform(rng, 0.3, 3.0));
        else
            add_raw(line, NULL_FIELD);
    }
    for (int band = 0; band < 3; ++band) { // *_m_stdap, *_msig_stdap
        if (detected[band] && chance(rng, 0.9)) {
            add_fixed(line, 3, base + uniform(rng, -0.1, 1.0));
            add_fixed(line, 3, uniform(rng, 0.01, 0.3));
        } else {
            add_raw(line, NULL_FIELD);
            add_raw(line, NULL_FIELD);
        }
    }
    add_int(line, pick(rng, 0, 900));              // dist_edge_ns
    add_int(line, pick(rng, 0, 250));              // dist_edge_ew
    add_raw(line, chance(rng, 0.5) ? "ne" : "sw"); // dist_edge_flg
    add_int(line, pick(rng, 0, 1));                // dup_src
    add_int(line, 1);                              // use_src
    const bool optical = chance(rng, 0.3);
    add_raw(line, optical ? "U" : "0"); // a
    if (optical) {
        add_fixed(line, 1, uniform(rng, 0.1, 5.0));        // dist_opt
        add_int(line, pick(rng, 0, 359));                  // phi_opt
        add_fixed(line, 1, base + uniform(rng, 1.0, 4.0)); // b_m_opt
        add_fixed(line, 1, base + uniform(rng, 0.5, 3.0)); // vr_m_opt
        add_int(line, pick(rng, 1, 3));                    // nopt_mchs
    } else {
        for (int i = 0; i < 4; ++i) add_raw(line, NULL_FIELD);
        add_int(line, 0);
    }
    add_raw(line, NULL_FIELD);                  // ext_key
    add_int(line, pick(rng, 50000, 70000));     // scan_key
    add_int(line, pick(rng, 1000000, 1500000)); // coadd_key
    add_int(line, pick(rng, 1, 300));           // coadd
    line.text += '\n';
    return line.text;
}

bool parse_share(const char* text, double* percent)
{
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(parsed >= 0 && parsed <= 100)) return false;
    *percent = parsed;
    return true;
}

bool parse_count(const char* text, long* value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < 0) return false;
    *value = parsed;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    long lines = 1500000;
    long seed = 1;
    double null_percent = 0.3;
    if ((argc > 1 && !parse_count(argv[1], &lines)) || (argc > 2 && !parse_count(argv[2], &seed))
        || (argc > 3 && !parse_share(argv[3], &null_percent))) {
        std::fprintf(stderr, "usage: %s [lines] [seed] [null_percent]\n", argv[0]);
        return 2;
    }
    Rng rng{static_cast<std::uint64_t>(seed) * 0x2545F4914F6CDD1DULL};
    for (long index = 0; index < lines; ++index) {
        const std::string text = make_line(rng, index, lines, null_percent / 100);
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
            std::perror("gen_section: write");
            return 1;
        }
    }
    if (std::fflush(stdout) != 0) {
        std::perror("gen_section: write");
        return 1;
    }
    return 0;
}
