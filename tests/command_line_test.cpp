// The command line read once: what each argument vector asks for, which
// word a refusal names, and what a run is given.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// An argument vector as the platform hands it over: the program's name
// first, the strings kept alive beside it.
struct Arguments {
    std::vector<std::string> words;
    std::vector<char*> vector;

    explicit Arguments(std::initializer_list<const char*> given) : words(given.begin(), given.end())
    {
        for (std::string& word : words) vector.push_back(word.data());
        vector.push_back(nullptr);
    }
    int count() const { return static_cast<int>(words.size()); }
};

std::string text(const char* word) { return word == nullptr ? "(none)" : word; }

} // namespace

TEST(CommandLine, EachArgumentVectorAsksForOneThing)
{
    struct Case {
        std::initializer_list<const char*> arguments;
        Request request;
        LineFault fault;
        const char* word; // the word a refusal names
    };
    const Case cases[] = {
        {{"starsift"}, Request::USAGE, LineFault::NONE, nullptr},
        {{"starsift", "/?"}, Request::HELP, LineFault::NONE, nullptr},
        // A Windows switch in any case; a GNU option only as it is written.
        {{"starsift", "/H"}, Request::HELP, LineFault::NONE, nullptr},
        {{"starsift", "/Help"}, Request::HELP, LineFault::NONE, nullptr},
        {{"starsift", "--all", "/HELP"}, Request::HELP, LineFault::NONE, nullptr},
        {{"starsift", "-H"}, Request::REFUSED, LineFault::UNKNOWN_OPTION, "-H"},
        {{"starsift", "--HELP"}, Request::REFUSED, LineFault::UNKNOWN_OPTION, "--HELP"},
        // A longer word is no switch but a path, refused as a section name later.
        {{"starsift", "/Helps"}, Request::SECTION, LineFault::NONE, nullptr},
        {{"starsift", "/h?"}, Request::SECTION, LineFault::NONE, nullptr},
        // The help after --all wins over the options that follow it.
        {{"starsift", "--all", "-h", "--bogus"}, Request::HELP, LineFault::NONE, nullptr},
        {{"starsift", "--version", "--bogus"}, Request::VERSION, LineFault::NONE, nullptr},
        {{"starsift", "psc_aaa", "in", "out.mat", "more"}, Request::SECTION, LineFault::NONE, nullptr},
        // Two names of one section stay its run; two sections are refused.
        {{"starsift", "psc_aaa", "psc_aaa.gz"}, Request::SECTION, LineFault::NONE, nullptr},
        {{"starsift", "psc_aaa", "psc_aab.gz"}, Request::REFUSED, LineFault::SEVERAL_SECTIONS, nullptr},
        {{"starsift", "--bogus", "x"}, Request::REFUSED, LineFault::UNKNOWN_OPTION, "--bogus"},
        {{"starsift", "-all"}, Request::REFUSED, LineFault::ONE_DASH_OPTION, "--all"},
        {{"starsift", "--all", "--force", "-Into=out"}, Request::REFUSED, LineFault::CATALOG_ONE_DASH_OPTION, "--into"},
        {{"starsift", "--all", "--jobs=0"}, Request::REFUSED, LineFault::CATALOG_BAD_JOBS, "0"},
        {{"starsift", "--all", "--jobs", "4097"}, Request::REFUSED, LineFault::CATALOG_BAD_JOBS, "4097"},
        // An option at the end has no value to take.
        {{"starsift", "--all", "--into"}, Request::REFUSED, LineFault::CATALOG_UNKNOWN_OPTION, "--into"},
        {{"starsift", "--all", "-x"}, Request::REFUSED, LineFault::CATALOG_UNKNOWN_OPTION, "-x"},
        {{"starsift", "--all", "--", "-x", "-into"}, Request::CATALOG, LineFault::NONE, nullptr},
    };
    for (const Case& test : cases) {
        Arguments arguments(test.arguments);
        const std::string shown = arguments.words.size() > 1 ? arguments.words[1] : "(no arguments)";
        const CommandLine line = read_command_line(arguments.count(), arguments.vector.data());
        EXPECT_EQ(line.request, test.request) << shown;
        EXPECT_EQ(line.refusal.fault, test.fault) << shown;
        EXPECT_EQ(text(line.refusal.word), text(test.word)) << shown;
        EXPECT_EQ(lies_after_all(line.refusal.fault),
                  arguments.count() > 1 && arguments.words[1] == "--all" && line.request == Request::REFUSED)
            << shown;
    }
}

TEST(CommandLine, RunsAreGivenTheirArguments)
{
    Arguments single({"starsift", "psc_aab", "in.gz"});
    const CommandLine one = read_command_line(single.count(), single.vector.data());
    ASSERT_EQ(one.request, Request::SECTION);
    EXPECT_EQ(text(one.section.section_name), "psc_aab");
    EXPECT_EQ(text(one.section.input_path), "in.gz");
    EXPECT_EQ(one.section.output_path, nullptr);

    Arguments catalog({"starsift", "--all", "--jobs", "3", "a", "--into", "out dir", "--force", "--", "--jobs=9", "-"});
    const CommandLine all = read_command_line(catalog.count(), catalog.vector.data());
    ASSERT_EQ(all.request, Request::CATALOG);
    EXPECT_EQ(all.catalog.jobs, 3u);
    EXPECT_EQ(all.catalog.into, "out dir");
    EXPECT_TRUE(all.catalog.force);
    EXPECT_EQ(all.catalog.paths, (std::vector<std::string>{"a", "--jobs=9", "-"}));

    Arguments plain({"starsift", "--all"});
    const CommandLine defaults = read_command_line(plain.count(), plain.vector.data());
    ASSERT_EQ(defaults.request, Request::CATALOG);
    EXPECT_EQ(defaults.catalog.jobs, 0u);
    EXPECT_EQ(defaults.catalog.into, ".");
    EXPECT_FALSE(defaults.catalog.force);
    EXPECT_TRUE(defaults.catalog.paths.empty());

    Arguments several({"starsift", "in/psc_aaa.gz", "in/psc_aab.gz", "in/psc_aac"});
    const CommandLine refused = read_command_line(several.count(), several.vector.data());
    ASSERT_EQ(refused.refusal.fault, LineFault::SEVERAL_SECTIONS);
    ASSERT_EQ(refused.refusal.files.size(), 3u);
    EXPECT_EQ(text(refused.refusal.files[0]), "in/psc_aaa.gz");
    EXPECT_EQ(text(refused.refusal.files[2]), "in/psc_aac");
}
