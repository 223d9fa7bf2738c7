// An independent reader: libmatio loads the output of a realistic run and
// must find one variable named after the section, a 5 x N real double
// matrix whose values have the bits strtod gives for the catalog's fields.
#include "first_difference.h"
#include "output/matfile.h"
#include "scan/convert.h"
#include "test_streams.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if STARSIFT_HAVE_MATIO
#include <matio.h>
#endif

namespace {

#if STARSIFT_HAVE_MATIO
std::vector<std::string> split_fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '|')) fields.push_back(field);
    return fields;
}

// The sample's columns as a user would pick them out by hand: the generator
// writes nulls only as "\N", so a line is kept when none of its five fields
// holds one.
std::vector<double> expected_columns(const std::string& path, int* kept, std::vector<int>* kept_lines)
{
    std::ifstream input(path, std::ios::binary);
    std::vector<double> values;
    std::string line;
    *kept = 0;
    for (int number = 1; std::getline(input, line); ++number) {
        const std::vector<std::string> fields = split_fields(line);
        bool good = fields.size() >= 16;
        for (const int field : {1, 2, 7, 11, 15}) {
            good = good && fields[static_cast<std::size_t>(field - 1)] != "\\N";
        }
        if (!good) continue;
        for (const int field : {1, 2, 7, 11, 15}) {
            values.push_back(std::strtod(fields[static_cast<std::size_t>(field - 1)].c_str(), nullptr));
        }
        ++*kept;
        kept_lines->push_back(number);
    }
    return values;
}

#endif

TEST(IndependentReader, MatioLoadsTheSampleSection)
{
#if !STARSIFT_HAVE_MATIO
    GTEST_SKIP() << "libmatio is not installed (Debian: libmatio-dev); the independent reader check is skipped";
#else
    const std::string sample = STARSIFT_SAMPLE_SECTION;
    const std::string output = testing::TempDir() + "starsift_matio_test.mat";
    std::FILE* in = std::fopen(sample.c_str(), "rb");
    std::FILE* out = std::fopen(output.c_str(), "wb");
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    // As the program writes a section's output, in its large pieces.
    ProgramConversion how = as_program();
    how.section_name = "psc_aaa";
    how.piece = std::size_t{1} << 20;
    const Conversion conversion = convert_streams(in, out, how);
    const std::int32_t saved = conversion.lines_saved;
    ASSERT_EQ(conversion.status, ConversionStatus::OK);
    std::fclose(in);
    ASSERT_EQ(std::fclose(out), 0);

    int kept = 0;
    std::vector<int> kept_lines;
    const std::vector<double> expected = expected_columns(sample, &kept, &kept_lines);
    ASSERT_GT(kept, 1000);
    ASSERT_EQ(saved, kept);

    mat_t* file = Mat_Open(output.c_str(), MAT_ACC_RDONLY);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Mat_GetVersion(file), MAT_FT_MAT4);
    matvar_t* variable = Mat_VarReadNext(file);
    ASSERT_NE(variable, nullptr);
    EXPECT_STREQ(variable->name, "psc_aaa");
    EXPECT_EQ(variable->class_type, MAT_C_DOUBLE);
    EXPECT_EQ(variable->isComplex, 0);
    ASSERT_EQ(variable->rank, 2);
    EXPECT_EQ(variable->dims[0], 5u);
    EXPECT_EQ(variable->dims[1], static_cast<std::size_t>(kept));
    const auto* data = static_cast<const double*>(variable->data);
    ASSERT_NE(data, nullptr);
    const std::vector<double> loaded(data, data + expected.size());
    const std::string difference = first_value_difference(expected, loaded, &kept_lines);
    EXPECT_TRUE(difference.empty()) << "libmatio's matrix against the fields: " << difference;
    Mat_VarFree(variable);
    EXPECT_EQ(Mat_VarReadNext(file), nullptr) << "exactly one variable";
    Mat_Close(file);
    std::remove(output.c_str());
#endif
}

} // namespace
